// The code generation settings dialogs of Pascal/Delphi, Fortran/Basic and SQL, the drop
// statements dialog and Script Edit.

#include "AppTestSupport.h"

#include "app/core/AppGlobals.h"
#include "classmodel/generation/ModelDialogRunner.h"
#include "dictionary/document/TDictDoc.h"
#include "entrydialogs/codesettings/CustomCodeDialogs.h"
#include "entrydialogs/codesettings/TCustomCSharpJavaDlg.h"
#include "entrydialogs/codesettings/TCustomizeDropDlg.h"
#include "entrydialogs/codesettings/TScriptEditDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTextBlock>
#include <QTextCursor>

#include <gtest/gtest.h>

#include <memory>

namespace codesettingsdialogstest {

class CodeSettingsDialogs : public ::testing::Test {
protected:
    void SetUp() override
    {
        keptLanguage = CurrentLanguage;
        doc.SetNewDocumentDefaults();
    }
    void TearDown() override { CurrentLanguage = keptLanguage; }

    TDataDoc doc{"MDIC"};
    std::int16_t keptLanguage = 1;
};

TEST_F(CodeSettingsDialogs, OKWithoutChangesKeepsEverySettingButEmptyNotesTemplates)
{
    for (const std::int16_t language : {2, 9, 10, 8}) {
        CurrentLanguage = language;
        doc.SetNewDocumentDefaults();
        doc.LanguageSettings(language)->NotesTemplates.clear();
        doc.fDefaults.SQLTriggerTerm = '$';
        const DDDefaultsRec defaults = doc.fDefaults;
        LanguageSettingsRec expected = *doc.LanguageSettings(language);
        if (language == 2) {
            TCustomPascalDlg dialog;
            dialog.Init(doc);
            dialog.OKBtn->click();
            expected.NotesTemplates = "0,0,0";
        } else if (language == 8) {
            TCustomSQLDlg dialog;
            dialog.Init(doc);
            EXPECT_EQ(dialog.TriggerTermEdit->text(), QStringLiteral("$"));
            dialog.OKBtn->click();
            expected.NotesTemplates = "0,0,0";
        } else {
            TCustomBFDlg dialog;
            dialog.Init(doc);
            EXPECT_EQ(dialog.windowTitle(), language == 10 ? QStringLiteral("Customize Basic Code Generation")
                                                           : QStringLiteral("Customize Fortran Code Generation"));
            dialog.OKBtn->click();
        }
        EXPECT_TRUE(doc.fDefaults == defaults) << language;
        EXPECT_EQ(*doc.LanguageSettings(language), expected) << language;
    }
}

TEST_F(CodeSettingsDialogs, PascalStoresAndReloadsItsChoicesAndCancelStoresNothing)
{
    CurrentLanguage = 2;
    {
        TCustomPascalDlg dialog;
        dialog.Init(doc);
        dialog.BodySuffixEdit->setText(QStringLiteral(".dpr"));
        dialog.InterfaceInBodyCheckBox->setChecked(false);
        dialog.PromptForFileBtn->setChecked(true);
        dialog.CodeRefRadio->setChecked(true);
        dialog.AttributeTemplateEdit->setValue(7);
        dialog.OperationBlockStyle2Btn->setChecked(true);
        dialog.CancelBtn->click();
    }
    EXPECT_EQ(doc.LanguageSettings(2)->BodyFileSuffix, ".pas");
    {
        TCustomPascalDlg dialog;
        dialog.Init(doc);
        dialog.BodySuffixEdit->setText(QStringLiteral(".dpr"));
        dialog.InterfaceInBodyCheckBox->setChecked(false);
        dialog.PromptForFileBtn->setChecked(true);
        dialog.CodeRefRadio->setChecked(true);
        dialog.AttributeTemplateEdit->setValue(7);
        dialog.OKBtn->click();
    }
    const LanguageSettingsRec &s = *doc.LanguageSettings(2);
    EXPECT_EQ(s.BodyFileSuffix, ".dpr");
    EXPECT_FALSE(s.SameClassAndBodyFile);
    EXPECT_TRUE(s.PromptForFile);
    EXPECT_FALSE(s.UseBrowse);
    EXPECT_EQ(s.NotesTemplates, "0,7,0");
    TCustomPascalDlg reopened;
    reopened.Init(doc);
    EXPECT_EQ(reopened.BodySuffixEdit->text(), QStringLiteral(".dpr"));
    EXPECT_TRUE(reopened.PromptForFileBtn->isChecked());
    EXPECT_TRUE(reopened.CodeRefRadio->isChecked());
    EXPECT_EQ(reopened.AttributeTemplateEdit->value(), 7);
}

// PHP keeps its suffixes and its header name cut to 20 characters, and OK alone turns namespace
// generation off.
TEST_F(CodeSettingsDialogs, PhpOKTurnsNamespaceGenerationOffAndCutsTheHeaderName)
{
    CurrentLanguage = 4;
    LanguageSettingsRec &php = *doc.LanguageSettings(4);
    php.ClassFileSuffix = ".inc";
    for (const bool ok : {false, true}) {
        doc.fDefaults.GenerateCodeByNamespace = true;
        TCustomPhpDlg dialog;
        dialog.Init(doc);
        dialog.FileHeaderEdit->setText(QStringLiteral("TwentyOneCharacters.x"));
        (ok ? dialog.OKBtn : dialog.CancelBtn)->click();
        EXPECT_EQ(doc.fDefaults.GenerateCodeByNamespace, !ok);
        EXPECT_EQ(php.FileHeaderName, ok ? "TwentyOneCharacters." : "");
    }
    EXPECT_EQ(php.ClassFileSuffix, ".inc");
}

TEST_F(CodeSettingsDialogs, CSharpOKResetsTheSuffixesAndTurnsNamespaceGenerationOffCancelKeepsBoth)
{
    CurrentLanguage = 11;
    LanguageSettingsRec &cs = *doc.LanguageSettings(11);
    for (const bool ok : {false, true}) {
        cs.ClassFileSuffix = ".cxx";
        cs.BodyFileSuffix = ".txt";
        doc.fDefaults.GenerateCodeByNamespace = true;
        TCustomCSharpDlg dialog;
        dialog.Init(doc);
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Customize C# Code Generation"));
        EXPECT_EQ(dialog.NoPromptForFileBtn->text(), QStringLiteral("Diagram Object + .cs"));
        (ok ? dialog.OKBtn : dialog.CancelBtn)->click();
        EXPECT_EQ(cs.ClassFileSuffix, ok ? ".cs" : ".cxx");
        EXPECT_EQ(cs.BodyFileSuffix, ok ? ".cs" : ".txt");
        EXPECT_EQ(doc.fDefaults.GenerateCodeByNamespace, !ok);
    }
    // Java keeps its suffixes but gives up namespace generation too.
    CurrentLanguage = 3;
    doc.LanguageSettings(3)->ClassFileSuffix = ".jav";
    doc.fDefaults.GenerateCodeByNamespace = true;
    TCustomJavaDlg java;
    java.Init(doc);
    java.OKBtn->click();
    EXPECT_EQ(doc.LanguageSettings(3)->ClassFileSuffix, ".jav");
    EXPECT_FALSE(doc.fDefaults.GenerateCodeByNamespace);
}

TEST_F(CodeSettingsDialogs, CSharpJavaAndPhpStoreEveryControlAndShowItAgain)
{
    const auto make = [](std::int16_t language) -> std::unique_ptr<TCustomClassCodeDlg> {
        if (language == 11)
            return std::make_unique<TCustomCSharpDlg>();
        if (language == 4)
            return std::make_unique<TCustomPhpDlg>();
        return std::make_unique<TCustomJavaDlg>();
    };
    for (const std::int16_t language : {11, 3, 13, 4}) {
        CurrentLanguage = language;
        doc.SetNewDocumentDefaults();
        LanguageSettingsRec &s = *doc.LanguageSettings(language);
        s.NotesTemplates = "7";
        const bool blockStyle = s.OperationBlockStyle;
        std::unique_ptr<TCustomClassCodeDlg> dialog = make(language);
        TCustomClassCodeDlg &d = *dialog;
        d.Init(doc);
        EXPECT_EQ(d.ClassTemplateEdit->value(), 7);
        EXPECT_EQ(d.AttributeTemplateEdit->value(), 0);
        EXPECT_EQ(d.OperationTemplateEdit->value(), 0);
        EXPECT_EQ(d.ClassUnitRadio != nullptr, language == 11 || language == 4)
            << "only C# and PHP have the toolbar button group";
        if (language == 13) {
            EXPECT_EQ(d.windowTitle(), QStringLiteral("Customize REALbasic Code Generation"));
            EXPECT_TRUE(d.OperationBlockGroup->isHidden());
            EXPECT_EQ(d.NoPromptForFileBtn->text(), QStringLiteral("Diagram Object + .rbcode"));
        } else if (language == 3) {
            EXPECT_EQ(d.windowTitle(), QStringLiteral("Customize Java Code Generation"));
            EXPECT_EQ(d.NoPromptForFileBtn->text(), QStringLiteral("Diagram Object + .Java"));
        } else if (language == 4) {
            EXPECT_EQ(d.windowTitle(), QStringLiteral("Customize PHP Code Generation"));
            EXPECT_EQ(d.NoPromptForFileBtn->text(), QStringLiteral("Diagram Object + .php"));
        }
        // Code Key follows Code and Browse References, and is stored while hidden.
        d.BrowseReferencesCheckBox->setChecked(true);
        d.BrowseReferencesCheckBoxClick();
        EXPECT_FALSE(d.CodeKeyCheckBox->isHidden());
        d.CodeKeyCheckBox->setChecked(false);
        d.BrowseReferencesCheckBox->setChecked(false);
        d.BrowseReferencesCheckBoxClick();
        EXPECT_TRUE(d.CodeKeyCheckBox->isHidden());
        d.FileHeaderEdit->clear();
        EXPECT_EQ(d.NewFileHeaderBtn->text(), QStringLiteral("New"));
        d.FileHeaderEdit->setText(QStringLiteral("AVeryLongHeaderName.txt"));
        EXPECT_EQ(d.NewFileHeaderBtn->text(), QStringLiteral("Open"));
        d.FileHeaderCheckBox->setChecked(true);
        d.OperationTemplateEdit->setValue(5);
        d.BrowseRefRadio->setChecked(true);
        d.PromptForFileBtn->setChecked(true);
        d.PromptForFolderBtn->setChecked(true);
        if (language != 13)
            (blockStyle ? d.OperationBlockStyle1Btn : d.OperationBlockStyle2Btn)->setChecked(true);
        d.AddExternalCommentsCheckBox->setChecked(true);
        d.AddInterfaceDeclarationsCheckBox->setChecked(true);
        d.AddDescriptionCommentsCheckBox->setChecked(true);
        d.InsertOperationNotesCheckBox->setChecked(true);
        d.ConfirmCodeReplacementCheckBox->setChecked(true);
        d.OpenGeneratedCodeCheckBox->setChecked(false);
        d.ReplaceTabsCheckBox->setChecked(false);
        if (d.BatchRadio)
            d.BatchRadio->setChecked(true);
        d.OKBtn->click();

        EXPECT_EQ(s.NotesTemplates, "7,0,5");
        EXPECT_EQ(s.FileHeaderName, "AVeryLongHeaderName.");
        EXPECT_TRUE(s.FileHeader);
        EXPECT_TRUE(s.UseBrowse);
        EXPECT_TRUE(s.PromptForFile);
        EXPECT_TRUE(s.PromptForFolder);
        EXPECT_EQ(s.OperationBlockStyle, language == 13 ? blockStyle : !blockStyle) << language;
        EXPECT_TRUE(s.AddExternalComments && s.AddInterfaceDeclarations && s.AddDescriptionComments);
        EXPECT_FALSE(s.AddInternalComments);
        EXPECT_TRUE(s.InsertOperationNotes);
        EXPECT_EQ(s.CodeBtnBatch, language == 11 || language == 4);
        EXPECT_FALSE(doc.fDefaults.GenerateCodeReferences);
        EXPECT_FALSE(doc.fDefaults.GenerateCodeKey);
        EXPECT_TRUE(doc.fDefaults.ConfirmCodeReplacement);
        EXPECT_FALSE(doc.fDefaults.OpenGeneratedCode);
        EXPECT_FALSE(doc.fDefaults.ReplaceTabsWithSpaces);

        // Shown again as stored.
        std::unique_ptr<TCustomClassCodeDlg> again = make(language);
        again->Init(doc);
        EXPECT_EQ(again->FileHeaderEdit->text(), QStringLiteral("AVeryLongHeaderName."));
        EXPECT_EQ(again->NewFileHeaderBtn->text(), QStringLiteral("Open"));
        EXPECT_TRUE(again->BrowseRefRadio->isChecked());
        EXPECT_TRUE(again->PromptForFileBtn->isChecked());
        // PHP's Code Key shows when its dialog opens; only the references box's clicks hide it.
        EXPECT_EQ(again->CodeKeyCheckBox->isHidden(), language != 4) << language;
        EXPECT_EQ(again->OperationTemplateEdit->value(), 5);
        EXPECT_EQ(again->OperationBlockStyle2Btn->isChecked(), s.OperationBlockStyle);
        if (again->BatchRadio) {
            EXPECT_TRUE(again->BatchRadio->isChecked());
        }
    }
}

TEST_F(CodeSettingsDialogs, NotesTemplatesTextForms)
{
    struct Case {
        const char *text;
        int c, a, o;
    };
    for (const Case c : {Case{"", 0, 0, 0}, Case{"3,0,12", 3, 0, 12}, Case{"5", 5, 0, 0}, Case{"x,4,", 0, 4, 0},
                         Case{" 2 , 9 ,1,8", 2, 9, 1}}) {
        const NotesTemplateNumbers n = ParseNotesTemplates(c.text);
        EXPECT_EQ(n.Class, c.c) << c.text;
        EXPECT_EQ(n.Attribute, c.a) << c.text;
        EXPECT_EQ(n.Operation, c.o) << c.text;
    }
    EXPECT_EQ(FormatNotesTemplates({3, 0, 12}), "3,0,12");
}

TEST_F(CodeSettingsDialogs, SQLStoresRadioGroupsTheTriggerTerminatorAndTheDialect)
{
    CurrentLanguage = 8;
    TCustomSQLDlg dialog;
    dialog.Init(doc);
    dialog.GoRadioButton->setChecked(true);
    dialog.TriggerTermEdit->clear();
    dialog.UseSchemaRadioButton->setChecked(true);
    dialog.SchemaPrefixEdit->setText(QStringLiteral("SALES"));
    dialog.DialectComboBox->setCurrentIndex(5);
    dialog.BracketDelimitersRadioButton->setChecked(true);
    dialog.Check("DropViewsCheckBox")->setChecked(true);
    dialog.KeyPrefix->setText(QStringLiteral("// "));
    dialog.OKBtn->click();
    const DDDefaultsRec &d = doc.fDefaults;
    EXPECT_EQ(d.SQLTerminator, 2);
    EXPECT_EQ(d.SQLTriggerTerm, 0);
    EXPECT_EQ(d.SchemaPrefixOption, 3);
    EXPECT_EQ(d.SchemaPrefix, "SALES");
    EXPECT_EQ(d.SQLDialect, 5);
    EXPECT_EQ(d.SQLDelimitIdentifiers, 3);
    EXPECT_TRUE(d.SQLDropViews);
    EXPECT_EQ(doc.LanguageSettings(8)->KeyPrefix, "// ");
    TCustomSQLDlg reopened;
    reopened.Init(doc);
    EXPECT_TRUE(reopened.TriggerTermEdit->text().isEmpty());
    EXPECT_TRUE(reopened.GoRadioButton->isChecked());
    EXPECT_EQ(reopened.DialectComboBox->currentText(), QStringLiteral("SQL Server"));
}

// The ALTER boxes stand beside the keys they move under their "ALTER" label, and the index boxes
// are in their "Index For" group, so that neither reads as something else.
TEST_F(CodeSettingsDialogs, SQLAlterAndIndexBoxesSayWhatTheyDo)
{
    CurrentLanguage = 8;
    TCustomSQLDlg dialog;
    dialog.Init(doc);
    auto *alter = dialog.findChild<QLabel *>(QStringLiteral("AlterLabel"));
    ASSERT_TRUE(alter);
    EXPECT_EQ(alter->text(), QStringLiteral("ALTER"));
    const struct {
        const char *alterBox, *key, *caption;
    } rows[] = {{"AlterPKCheckBox", "Include Primary Key", "ALTER Primary Key"},
                {"AlterFKCheckBox", "Include Foreign Key", "ALTER Foreign Key"},
                {"AlterAKCheckBox", "Include Alternate Key", "ALTER Alternate Key"},
                {"AlterConstraintCheckBox", "Include Constraints", "ALTER Constraints"}};
    for (const auto &row : rows) {
        QCheckBox *box = dialog.Check(row.alterBox);
        ASSERT_TRUE(box) << row.alterBox;
        // Each box has a caption of its own, not only the column's label and a tooltip.
        EXPECT_EQ(box->text(), QLatin1String(row.caption)) << row.alterBox;
        EXPECT_TRUE(box->accessibleName().contains(QLatin1String(row.key))) << row.alterBox;
        EXPECT_TRUE(box->accessibleName().contains(QLatin1String("ALTER"))) << row.alterBox;
    }
    auto *indexFor = dialog.findChild<QGroupBox *>(QStringLiteral("IndexForGroupBox"));
    ASSERT_TRUE(indexFor);
    EXPECT_EQ(indexFor->title(), QStringLiteral("Index For"));
    for (const char *name : {"IndexForPKCheckBox", "IndexForAKCheckBox", "IndexForPICheckBox"})
        EXPECT_EQ(dialog.Check(name)->parentWidget(), indexFor) << name;
    // Still stored as before.
    dialog.Check("AlterFKCheckBox")->setChecked(true);
    dialog.Check("IndexForAKCheckBox")->setChecked(true);
    dialog.OKBtn->click();
    EXPECT_TRUE(doc.fDefaults.SQLAlterFK);
    EXPECT_TRUE(doc.fDefaults.SQLIndexForAK);
}

TEST_F(CodeSettingsDialogs, DropsConfirmedInTheirOwnDialogStayWhenTheSQLDialogIsCancelled)
{
    CurrentLanguage = 8;
    const ModelDialogRunner kept = SetModelDialogRunner([](QDialog &drops) {
        auto *edit = drops.findChild<QLineEdit *>(QStringLiteral("DropTableEdit"));
        edit->setText(QStringLiteral("CASCADE"));
        drops.findChild<QPushButton *>(QStringLiteral("OKBtn"))->click();
        return drops.result();
    });
    TCustomSQLDlg dialog;
    dialog.Init(doc);
    dialog.CustomizeDropBtn->click();
    dialog.CancelBtn->click();
    SetModelDialogRunner(kept);
    EXPECT_EQ(doc.fDefaults.SQLDropTableOption, "CASCADE");
}

TEST_F(CodeSettingsDialogs, DropRulesCloseUpAndAreCut)
{
    EXPECT_EQ(doc.fSQLDrops[0].MatchKeywords, "CREATE CLUSTER");
    EXPECT_EQ(doc.fSQLDrops[0].DropStatement, "DROP CLUSTER $NAME$ INCLUDING TABLES");
    EXPECT_EQ(doc.fSQLDrops[49].MatchKeywords, "CREATE EXTERNLOGIN");
    const SQLDropRec fourth = doc.fSQLDrops[3];
    const SQLDropRec last = doc.fSQLDrops[49];

    TCustomizeDropDlg dialog;
    dialog.Init(doc);
    ASSERT_EQ(dialog.MiscDrops->rowCount(), 50);
    dialog.MiscDrops->item(2, 0)->setText(QString());
    dialog.MiscDrops->item(1, 0)->setText(QString(50, QLatin1Char('K')));
    dialog.MiscDrops->item(1, 1)->setText(QString(120, QLatin1Char('D')));
    dialog.DropIndexEdit->setMaxLength(100);
    dialog.DropIndexEdit->setText(QStringLiteral("ONLINE AND MUCH TOO LONG"));
    dialog.OKBtn->click();
    EXPECT_EQ(doc.fSQLDrops[1].MatchKeywords, std::string(40, 'K'));
    EXPECT_EQ(doc.fSQLDrops[1].DropStatement, std::string(100, 'D'));
    EXPECT_EQ(doc.fSQLDrops[2], fourth) << "rule 4 moved up after the emptied rule 3";
    EXPECT_EQ(doc.fSQLDrops[48], last);
    EXPECT_EQ(doc.fSQLDrops[49], SQLDropRec{});
    EXPECT_EQ(doc.fDefaults.SQLDropIndexOption, "ONLINE AND MUCH TOO ");

    // A statement without keywords is dropped.
    StoreDropRules(doc, {{"", "DROP X $NAME$"}, {"CREATE X", "DROP X $NAME$"}});
    EXPECT_EQ(doc.fSQLDrops[0].MatchKeywords, "CREATE X");
    EXPECT_EQ(doc.fSQLDrops[1], SQLDropRec{});
}

class ScriptEdit : public ::testing::Test {
protected:
    void select(int from, int to)
    {
        QTextCursor cursor(dialog.ScriptMemo->document());
        cursor.setPosition(from);
        cursor.setPosition(to, QTextCursor::KeepAnchor);
        dialog.ScriptMemo->setTextCursor(cursor);
    }
    QString selected() const { return dialog.ScriptMemo->textCursor().selectedText(); }
    TScriptEditDlg dialog;
};

TEST_F(ScriptEdit, FindGoesForwardIgnoringCaseWithoutWrapping)
{
    dialog.SetText("Total = total + TOTAL\rend");
    dialog.FindEdit->setText(QStringLiteral("total"));
    select(0, 0);
    ASSERT_TRUE(dialog.FindBtnClick());
    EXPECT_EQ(dialog.ScriptMemo->textCursor().selectionStart(), 0);
    ASSERT_TRUE(dialog.FindBtnClick());
    EXPECT_EQ(dialog.ScriptMemo->textCursor().selectionStart(), 8);
    ASSERT_TRUE(dialog.FindBtnClick());
    EXPECT_EQ(selected(), QStringLiteral("TOTAL"));
    EXPECT_FALSE(dialog.FindBtnClick()) << "no wrap-around to the start";
    EXPECT_EQ(selected(), QStringLiteral("TOTAL"));
}

TEST_F(ScriptEdit, ShiftAndAlignActOnWholeLines)
{
    dialog.SetText("a\r\tb\rc");
    select(0, 3); // from the start of the first line into the second
    dialog.CmdClick(902);
    const QString text = dialog.ScriptMemo->toPlainText();
    const QStringList lines = text.split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), 3);
    EXPECT_NE(lines[0], QStringLiteral("a")) << "the first line moved right";
    EXPECT_NE(lines[1], QStringLiteral("\tb")) << "the second line, entered partly, moved as well";
    EXPECT_EQ(lines[2], QStringLiteral("c")) << "a line outside the selection stays";
}

TEST_F(ScriptEdit, TextRoundTripsWithCRLineEnds)
{
    dialog.SetText("first\r\r\tsecond\r");
    EXPECT_EQ(dialog.Text(), "first\r\r\tsecond\r");
}

TEST_F(ScriptEdit, CancelLeavesTheTextAndOKGivesTheEditedOne)
{
    for (const int result : {2, 1}) {
        const ModelDialogRunner kept = SetModelDialogRunner([result](QDialog &shown) {
            auto *memo = shown.findChild<QPlainTextEdit *>(QStringLiteral("ScriptMemo"));
            memo->setPlainText(QStringLiteral("changed"));
            return result;
        });
        CharBlock text = "original\r";
        EXPECT_EQ(EditTextInScriptEdit("File Header: x", text), result == 1);
        EXPECT_EQ(text, result == 1 ? "changed" : "original\r");
        SetModelDialogRunner(kept);
    }
}

} // namespace codesettingsdialogstest
