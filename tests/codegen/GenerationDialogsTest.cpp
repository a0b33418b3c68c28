// The Generate Code and Generate SQL Code dialogs and the Customize dispatch: what they show for
// a dictionary, what they store and when.

#include "CodeGenTestSupport.h"

#include "classmodel/generation/ModelDialogRunner.h"
#include "codegen/dialogs/CustomizeCodeGeneration.h"
#include "codegen/dialogs/GenerateCodeDialogs.h"
#include "dictionary/services/DictionaryCommandServices.h"
#include "runtime/messages/ScriptedMessageBoxes.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

#include <deque>

namespace generationdialogstest {

using codegentest::CodeGenTest;

// Runs the dialogs without a user. Dialogs opened through the model dialog runner are handed to
// the next function in steps, and message boxes are answered with Ok, while their titles and texts
// are recorded. Both handlers capture this fixture, so they have to be taken out again before it
// is destroyed.
class GenerationDialogs : public CodeGenTest {
protected:
    void SetUp() override
    {
        CodeGenTest::SetUp();
        // The setter returns the runner that was installed before, which TearDown puts back.
        keptRunner = SetModelDialogRunner([this](QDialog &dialog) {
            shown.push_back(dialog.windowTitle().toStdString());
            // Without a prepared step the dialog counts as cancelled: 2 is returned and none of
            // its controls are touched.
            if (steps.empty())
                return 2;
            // The step leaves the queue before it runs, so a dialog opened from inside a step
            // would take the following step and not the same one again.
            auto step = std::move(steps.front());
            steps.pop_front();
            return step(dialog);
        });
        keptBoxes = SetMessageBoxHandler([this](const BoxRequest &request) {
            said.push_back(request.text);
            return BoxAnswer::Ok;
        });
        keptInteractive = Interactive;
        Interactive = true;
    }
    void TearDown() override
    {
        // The global state is restored before the base class takes down its own part, so later
        // tests find the handlers they had before.
        Interactive = keptInteractive;
        SetMessageBoxHandler(keptBoxes);
        SetModelDialogRunner(keptRunner);
        CodeGenTest::TearDown();
    }
    void addNamespace(const std::string &name)
    {
        // Namespace records count from 1, and NumberOfCodeFolders is the index of the last one in
        // use. With a count of 0, "Sales" goes into record 1, the vector grows to two elements and
        // the count becomes 1; "Billing" then goes into record 2.
        const auto record = static_cast<std::size_t>(doc.fDefaults.NumberOfCodeFolders + 1);
        if (doc.fNamespaces.size() <= record)
            doc.fNamespaces.resize(record + 1);
        doc.fNamespaces[record].Name = name;
        doc.fDefaults.NumberOfCodeFolders = static_cast<std::int16_t>(record);
    }
    // Static, so that steps without a capture can call it. It uses EXPECT because the ASSERT
    // macros need a function returning void; a missing control is thus reported by its name, and
    // the result is then null.
    template <class Control>
    static Control *find(QDialog &dialog, const char *name)
    {
        auto *control = dialog.findChild<Control *>(QString::fromLatin1(name));
        EXPECT_TRUE(control) << name;
        return control;
    }

    // One function per dialog expected to open, in opening order. Its return value becomes the
    // result of that dialog.
    std::deque<std::function<int(QDialog &)>> steps;
    std::vector<std::string> shown;
    std::vector<std::string> said;

private:
    ModelDialogRunner keptRunner;
    MessageBoxHandler keptBoxes;
    bool keptInteractive = false;
};

TEST_F(GenerationDialogs, HeaderButtonFollowsSameClassAndBodyFileAlsoAfterCustomize)
{
    // Set before Init, which reads the switch to decide on the header button and the caption of
    // the body button.
    settings().SameClassAndBodyFile = true;
    TGenerateCodeDlg dialog;
    dialog.Init(doc);
    EXPECT_TRUE(dialog.GenerateHeaderButton->isHidden());
    EXPECT_EQ(dialog.GenerateBodyButton->text(), QStringLiteral("Generate Code"));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Generate C/C++ Code"));
    // Customize turns the switch off; the dialog follows without being opened again.
    steps.push_back([](QDialog &customize) {
        // The step works on the Customize dialog, not on the one under test. Its OK click has to
        // store the setting before the step returns, since the outer dialog refreshes after that.
        customize.findChild<QCheckBox *>(QStringLiteral("InterfaceInBodyCheckBox"))->setChecked(false);
        customize.findChild<QPushButton *>(QStringLiteral("OKBtn"))->click();
        return customize.result();
    });
    // Taken just before the click, so that only the Customize round is counted.
    const std::int16_t changes = doc.fChangeCount;
    dialog.CustomizeBtn->click();
    EXPECT_EQ(shown, (std::vector<std::string>{"Customize C++ Code Generation"}));
    EXPECT_FALSE(settings().SameClassAndBodyFile);
    EXPECT_EQ(doc.fChangeCount, changes + 1) << "OK counts one change";
    EXPECT_FALSE(dialog.GenerateHeaderButton->isHidden());
    EXPECT_EQ(dialog.GenerateBodyButton->text(), QStringLiteral("Generate Body"));
}

TEST_F(GenerationDialogs, NamespaceControlsHideWithoutNamespacesAndFallBackWhenTheStoredOneIsGone)
{
    // A name is stored although the dictionary has no namespaces yet. Init must replace it in the
    // document as well, not just hide the controls.
    doc.fDefaults.GenCodeForNamespace = "Sales";
    {
        TGenerateCodeDlg dialog;
        dialog.Init(doc);
        EXPECT_TRUE(dialog.NamespaceRadioButton->isHidden());
        EXPECT_TRUE(dialog.NamespaceComboBox->isHidden());
        EXPECT_EQ(doc.fDefaults.GenCodeForNamespace, "All Namespaces");
    }
    addNamespace("Sales");
    addNamespace("Billing");
    // Namespaces exist now, but not this one: the box falls back to its first item, while the
    // choice to generate by namespace stays on.
    doc.fDefaults.GenCodeForNamespace = "Gone";
    doc.fDefaults.GenerateCodeByNamespace = true;
    TGenerateSQLDlg dialog;
    dialog.Init(doc);
    EXPECT_FALSE(dialog.NamespaceComboBox->isHidden());
    EXPECT_EQ(dialog.NamespaceComboBox->itemText(0), QStringLiteral("All Namespaces"));
    EXPECT_EQ(dialog.NamespaceComboBox->currentText(), QStringLiteral("All Namespaces"));
    // Index 0 belongs to "All Namespaces", so a real namespace must stand at 1 or later.
    EXPECT_GE(dialog.NamespaceComboBox->findText(QStringLiteral("Billing")), 1);
    EXPECT_TRUE(dialog.NamespaceRadioButton->isChecked());
    dialog.NamespaceComboBox->setCurrentText(QStringLiteral("Sales"));
    dialog.GenerateCodeButton->click();
    // Generating ends the dialog with 7, whereas Done ends it with 1. The chosen namespace is
    // stored on this way out.
    EXPECT_EQ(dialog.result(), 7);
    EXPECT_EQ(doc.fDefaults.GenCodeForNamespace, "Sales");
}

TEST_F(GenerationDialogs, DoneStoresInTheSQLDialogButNotInTheCodeDialog)
{
    doc.fDefaults.GenerateCodeNewDoc = true;
    doc.fDefaults.GenerateCodeSelected = false;
    {
        TGenerateCodeDlg dialog;
        dialog.Init(doc);
        dialog.ExistingRadioButton->setChecked(true);
        dialog.SelectedRadioButton->setChecked(true);
        dialog.OKBtn->click();
        EXPECT_EQ(dialog.result(), 1);
        // The choices made above are dropped. This also means the SQL dialog below starts with
        // GenerateCodeNewDoc still true, so finding it false later is that dialog's doing.
        EXPECT_TRUE(doc.fDefaults.GenerateCodeNewDoc);
        EXPECT_FALSE(doc.fDefaults.GenerateCodeSelected);
    }
    // Language 8 is SQL, the one for which the physical models button is offered.
    CurrentLanguage = 8;
    TGenerateSQLDlg dialog;
    dialog.Init(doc);
    dialog.ExistingRadioButton->setChecked(true);
    dialog.PhysicalModelsRadioButton->setChecked(true);
    dialog.OKBtn->click();
    EXPECT_EQ(dialog.result(), 1);
    EXPECT_FALSE(doc.fDefaults.GenerateCodeNewDoc);
    EXPECT_TRUE(doc.fDefaults.GeneratePhysicalModels);
}

TEST_F(GenerationDialogs, PhysicalModelsOnlyForSQLAndCaptionsByLanguage)
{
    struct Case {
        std::int16_t language;
        const char *caption;
        bool physical;
    };
    for (const Case c : {Case{8, "Generate SQL Code", true}, Case{4, "Generate PHP Code", false},
                         Case{9, "Generate Fortran Code", false}, Case{10, "Generate Basic Code", false}}) {
        // The language is set before the dialog is built, and each case gets a new dialog, because
        // caption and buttons depend on it.
        CurrentLanguage = c.language;
        TGenerateSQLDlg dialog;
        dialog.Init(doc);
        EXPECT_EQ(dialog.windowTitle().toStdString(), c.caption);
        EXPECT_EQ(!dialog.PhysicalModelsRadioButton->isHidden(), c.physical) << c.language;
    }
}

TEST_F(GenerationDialogs, CustomizeOpensTheDialogOfTheLanguageOrSaysItIsNotThereYet)
{
    // The hook is checked first, as the loop below calls it for each language.
    ASSERT_TRUE(DictionaryCommandHooks.CustomizeCodeGeneration.Available());
    struct Case {
        std::int16_t language;
        bool ada;
        const char *dialog; // empty: not available yet
    };
    // Languages 1 and 5 lead to the same C++ dialog. Ada is the one case that passes true as the
    // second argument of the hook.
    for (const Case c :
         {Case{1, false, "Customize C++ Code Generation"}, Case{5, false, "Customize C++ Code Generation"},
          Case{2, false, "Customize Pascal/Delphi Code Generation"},
          Case{9, false, "Customize Fortran Code Generation"}, Case{10, false, "Customize Basic Code Generation"},
          Case{8, false, "Customize SQL Code Generation"}, Case{3, false, "Customize Java Code Generation"},
          Case{11, false, "Customize C# Code Generation"}, Case{4, false, "Customize PHP Code Generation"},
          Case{13, false, "Customize REALbasic Code Generation"}, Case{6, true, "Customize Ada Code Generation"}}) {
        CurrentLanguage = c.language;
        // The records grow across the loop; clearing them lets each case expect exactly one title.
        shown.clear();
        said.clear();
        const std::int16_t changes = doc.fChangeCount;
        DictionaryCommandHooks.CustomizeCodeGeneration(doc, c.ada);
        // No step is queued in this test, so the runner returns 2 for each dialog, and that must
        // leave the change count alone.
        EXPECT_EQ(doc.fChangeCount, changes) << "Cancel counts no change";
        if (*c.dialog) {
            EXPECT_EQ(shown, (std::vector<std::string>{c.dialog})) << c.language;
        } else {
            EXPECT_TRUE(shown.empty()) << c.language;
            ASSERT_EQ(said.size(), 1u) << c.language;
            EXPECT_NE(said[0].find("not available yet"), std::string::npos) << said[0];
        }
    }
}

TEST_F(GenerationDialogs, CustomizeOKInTheCSharpDialogStoresAndCountsOneChange)
{
    CurrentLanguage = codelanguage::CSharp;
    // The wrong suffix and the namespace switch are planted here. The step below touches neither,
    // yet OK must set the suffix to ".cs" and turn the switch off.
    settings().ClassFileSuffix = ".txt";
    doc.fDefaults.GenerateCodeByNamespace = true;
    steps.push_back([](QDialog &dialog) {
        find<QCheckBox>(dialog, "AddDescriptionCommentsCheckBox")->setChecked(true);
        find<QPushButton>(dialog, "OKBtn")->click();
        return dialog.result();
    });
    const std::int16_t changes = doc.fChangeCount;
    DictionaryCommandHooks.CustomizeCodeGeneration(doc, false);
    EXPECT_EQ(shown, (std::vector<std::string>{"Customize C# Code Generation"}));
    // Several values change, but OK counts as a single change.
    EXPECT_EQ(doc.fChangeCount, changes + 1);
    EXPECT_EQ(settings().ClassFileSuffix, ".cs");
    EXPECT_TRUE(settings().AddDescriptionComments);
    EXPECT_FALSE(doc.fDefaults.GenerateCodeByNamespace);
}

TEST_F(GenerationDialogs, CustomizeCStoresItsControlsAndOKWithoutChangesOnlyFillsNotesTemplates)
{
    settings().NotesTemplates.clear();
    // Copies of both records are taken, so the comparison covers their fields and not just the
    // ones with a control in the dialog.
    const LanguageSettingsRec before = settings();
    const DDDefaultsRec beforeDefaults = doc.fDefaults;
    {
        TCustomCDlg dialog;
        dialog.Init(doc);
        dialog.OKBtn->click();
    }
    LanguageSettingsRec expected = before;
    // An empty template list is written back as three zeros; that is the one difference an
    // untouched OK may make.
    expected.NotesTemplates = "0,0,0";
    EXPECT_EQ(settings(), expected);
    EXPECT_TRUE(doc.fDefaults == beforeDefaults);

    TCustomCDlg dialog;
    dialog.Init(doc);
    // The edit's own limit is raised so that the long text gets past it and the cut has to happen
    // on storing: ".hpp-much-too-long" ends up as its first ten characters, ".hpp-much-".
    dialog.HeaderSuffixEdit->setMaxLength(100);
    dialog.HeaderSuffixEdit->setText(QStringLiteral(".hpp-much-too-long"));
    dialog.ClassTemplateEdit->setValue(3);
    // The three templates are stored as one list. With 3 for the class, 12 for the operation and
    // the middle one left at 0, the result is "3,0,12".
    dialog.OperationTemplateEdit->setValue(12);
    dialog.CodeAndBrowseReferencesCheckBox->click();
    // Set to the opposite of the stored value, so that the check after OK can tell a stored box
    // from an ignored one.
    dialog.CodeKeyCheckBox->setChecked(!doc.fDefaults.GenerateCodeKey);
    const bool codeKey = dialog.CodeKeyCheckBox->isChecked();
    dialog.CodeAndBrowseReferencesCheckBox->setChecked(false);
    // setChecked does not emit clicked(), so the handler that hides the Code Key box is called
    // directly.
    dialog.CodeAndBrowseReferencesCheckBoxClick();
    EXPECT_TRUE(dialog.CodeKeyCheckBox->isHidden());
    dialog.FileHeaderEdit->setText(QStringLiteral("Head.txt"));
    // The caption follows the text as it changes: a file name offers to open it, an empty field to
    // make a new one.
    EXPECT_EQ(dialog.NewFileHeaderBtn->text(), QStringLiteral("Open"));
    dialog.FileHeaderEdit->clear();
    EXPECT_EQ(dialog.NewFileHeaderBtn->text(), QStringLiteral("New"));
    dialog.PromptForFolderBtn->setChecked(true);
    dialog.BatchRadio->setChecked(true);
    dialog.OKBtn->click();
    EXPECT_EQ(settings().ClassFileSuffix, ".hpp-much-");
    EXPECT_EQ(settings().NotesTemplates, "3,0,12");
    EXPECT_EQ(doc.fDefaults.GenerateCodeKey, codeKey) << "a hidden Code Key is stored all the same";
    EXPECT_FALSE(doc.fDefaults.GenerateCodeReferences);
    EXPECT_TRUE(settings().PromptForFolder);
    EXPECT_TRUE(settings().CodeBtnBatch);
}

TEST_F(GenerationDialogs, CustomizeCShowsTheCSettingsForLanguagesWithoutADialog)
{
    CurrentLanguage = 5;
    // The two suffixes differ so that the edit shows which record was read. For language 5 the
    // dialog takes the record of language 1.
    doc.LanguageSettings(1)->BodyFileSuffix = ".cc";
    doc.LanguageSettings(5)->BodyFileSuffix = ".bas";
    TCustomCDlg dialog;
    dialog.Init(doc);
    EXPECT_EQ(dialog.BodySuffixEdit->text(), QStringLiteral(".cc"));
}

} // namespace generationdialogstest
