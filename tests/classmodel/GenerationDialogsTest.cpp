// The model generation dialogs: what they show from the dictionary and the document, what they
// store, and the work they do themselves (class clusters, class stubs, selection by code file).

#include "ClassModelTestSupport.h"

#include "app/documents/DocumentSlots.h"
#include "classmodel/generation/ClassModelDialogs.h"
#include "classmodel/generation/CodeGenerationDialogs.h"
#include "classmodel/generation/TClassModelFromDictionaryDlg.h"
#include "classmodel/generation/ModelDialogRunner.h"
#include "dictionary/DictionaryParts.h"
#include "dictionary/composition/CompositionParser.h"
#include "dictionary/details/EntryDetails.h"
#include "dictionary/document/TDictDoc.h"
#include "runtime/services/RuntimeDictionaryServices.h"

#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QTableWidget>

#include <deque>
#include <functional>

using namespace classmodeltest;

namespace generationdialogstest {

namespace DS = RuntimeDictionaryServices;

// Gives each test a UML class model and an in-memory dictionary, and replaces the function that
// shows dialogs by one that answers from a queue. A test pushes lambdas into `answers`, then calls
// a button method. When that method opens a further dialog, the next lambda receives it, can read
// or change its controls, and returns the result code the caller sees. Dialogs that a test
// constructs itself do not pass through the queue.
class GenerationDialogsTest : public ClassModelFixture {
protected:
    void SetUp() override
    {
        ClassModelFixture::SetUp();
        make("CLAS", Notation::UML);
        // The name matches the document reference "model.cls" added below. `make` has to run first
        // because it supplies `doc`.
        doc->fFilename = platform::FilePath::fromFileSystem(path("model.cls"));
        dictionary = std::make_unique<TDataDoc>("MDIC");
        ResetDocumentSlots();
        FindFreeDictionarySlot();
        ASSERT_TRUE(RegisterDictionarySlot(dictionary.get(), nullptr));
        dictionary->fDocumentReferences.push_back({"model.cls", doc->itsFileType});
        // `Replace` returns the hooks that were in force, so they are read by swapping in an empty
        // set and at once putting the old ones back. The copy has to be taken before
        // `RegisterDictionaryParts`, or `TearDown` could not restore the earlier state.
        keptHooks = DS::Replace({});
        DS::Replace(keptHooks);
        RegisterDictionaryParts();
        // With an empty queue the runner returns 2, the code these tests use for Cancel, so an
        // unexpected dialog ends instead of waiting for a user. The answer is taken off the queue
        // before it runs; if it opens another dialog in turn, that one gets the next answer and
        // not the same one.
        keptRunner = SetModelDialogRunner([this](QDialog &dialog) {
            if (answers.empty())
                return 2;
            auto answer = std::move(answers.front());
            answers.pop_front();
            return answer(dialog);
        });
    }
    void TearDown() override
    {
        // The installed lambda holds `this`, so the former runner has to be back before the
        // fixture is gone. Likewise the slot is released before `reset`, because it was registered
        // with a raw pointer to the dictionary.
        SetModelDialogRunner(keptRunner);
        ReleaseDocumentSlot(dictionary.get());
        dictionary.reset();
        DS::Replace(keptHooks);
        ClassModelFixture::TearDown();
    }
    // Adds one entry. `composition` is the text from which parents and references are parsed, for
    // example "^A"; `type` is an unsigned bit mask stored in a signed field, hence the cast.
    TDDEntry *entry(const std::string &name, std::uint32_t type, const std::string &composition = {})
    {
        TDDEntry *e = dictionary->AddEntry(name);
        e->Composition = composition;
        e->Type = static_cast<std::int32_t>(type);
        return e;
    }
    void addNamespace(const std::string &name)
    {
        // Namespace records are counted from 1 and index 0 stays unnamed. With a count of 0 the
        // first name goes to record 1 and the vector grows to two elements; the count then becomes
        // 1.
        const auto record = static_cast<std::size_t>(dictionary->fDefaults.NumberOfCodeFolders + 1);
        if (dictionary->fNamespaces.size() <= record)
            dictionary->fNamespaces.resize(record + 1);
        dictionary->fNamespaces[record].Name = name;
        dictionary->fDefaults.NumberOfCodeFolders = static_cast<std::int16_t>(record);
    }

    std::unique_ptr<TDataDoc> dictionary;
    DS::Hooks keptHooks;
    ModelDialogRunner keptRunner;
    // Consumed from the front, so answers must be pushed in the order in which the dialogs will
    // open.
    std::deque<std::function<int(QDialog &)>> answers;
};

TEST_F(GenerationDialogsTest, AdaCodeDialogWithoutNamespacesAndWithAVanishedOne)
{
    {
        // With no namespaces the choice is hidden and `Init` itself already replaces the saved
        // "Old" by the item for all namespaces. OK then leaves that value as it is.
        TGenerateAdaCodeDlg dialog;
        dictionary->fDefaults.GenCodeForNamespace = "Old";
        dialog.Init(*dictionary);
        EXPECT_TRUE(dialog.NamespaceComboBox->isHidden());
        EXPECT_TRUE(dialog.NamespaceRadioButton->isHidden());
        EXPECT_EQ(dictionary->fDefaults.GenCodeForNamespace, kAllNamespacesItem);
        dialog.OKBtnClick();
        EXPECT_EQ(dictionary->fDefaults.GenCodeForNamespace, kAllNamespacesItem);
    }
    addNamespace("Zeta");
    addNamespace("Alpha");
    // "Gone" is neither of the two namespaces, so the list falls back to its first item. That item
    // stays on top and the names follow sorted: "Alpha" is at 1 although "Zeta" was added first.
    dictionary->fDefaults.GenCodeForNamespace = "Gone";
    dictionary->fDefaults.GenerateCodeByNamespace = true;
    TGenerateAdaCodeDlg dialog;
    dialog.Init(*dictionary);
    EXPECT_EQ(dialog.NamespaceComboBox->itemText(0), QStringLiteral("All Namespaces"));
    EXPECT_EQ(dialog.NamespaceComboBox->itemText(1), QStringLiteral("Alpha"));
    EXPECT_EQ(dialog.NamespaceComboBox->currentText(), QStringLiteral("All Namespaces"));
    EXPECT_TRUE(dialog.NamespaceRadioButton->isChecked());
    dialog.NamespaceComboBox->setCurrentText(QStringLiteral("Zeta"));
    dialog.OKBtnClick();
    EXPECT_EQ(dictionary->fDefaults.GenCodeForNamespace, "Zeta");
    EXPECT_TRUE(dictionary->fDefaults.GenerateCodeByNamespace);
    EXPECT_FALSE(dictionary->fDefaults.GenerateCodeSelected);
}

TEST_F(GenerationDialogsTest, JavaDialogCaptionFollowsTheLanguage)
{
    // Language codes 3 and 13 share one caption, while 11 and 4 have their own.
    const struct {
        std::int16_t language;
        const char *caption;
    } cases[] = {{3, "Generate Java Code"},
                 {13, "Generate Java Code"},
                 {11, "Generate C# Code"},
                 {4, "Generate PHP Code"}};
    for (const auto &c : cases) {
        CurrentLanguage = c.language;
        TGenerateJavaCodeDlg dialog;
        // Has to be set again for each language, because OK in the previous pass stored false.
        dictionary->fDefaults.GenerateCodeSelected = true;
        dialog.Init(*dictionary);
        EXPECT_EQ(dialog.windowTitle(), QString::fromLatin1(c.caption)) << c.language;
        EXPECT_TRUE(dialog.SelectedRadioButton->isChecked());
        dialog.InDiagramRadioButton->setChecked(true);
        dialog.OKBtnClick();
        EXPECT_FALSE(dictionary->fDefaults.GenerateCodeSelected);
        EXPECT_FALSE(dialog.CustomizeBtn->isEnabled());
    }
}

TEST_F(GenerationDialogsTest, ClassClustersCountDescendantsAndKeepTiesInListOrder)
{
    entry("A", entrykind::Class);
    entry("B", entrykind::Class, "^A");
    entry("C", entrykind::Class, "^B");
    // A "!" mark makes D a descendant of A just as "^" does for B.
    entry("D", entrykind::Class, "!A");
    // A cycle of marks ends.
    entry("X", entrykind::Class, "^Y");
    entry("Y", entrykind::Class, "^X");
    TClassModelFromDictionaryDlg dialog;
    // Before `BuildClassList` there are no classes to count, so both numbers are 0.
    EXPECT_EQ(dialog.SelectedClassesLabel->text(), QStringLiteral("Selected Classes To Include: 0 of 0"));
    dialog.BuildClassList();
    QStringList names;
    QStringList counts;
    answers.push_back([&](QDialog &d) {
        auto *grid = static_cast<TSelectBaseClassDlg &>(d).StringGrid;
        for (int r = 0; r < grid->rowCount(); ++r) {
            names << grid->item(r, 0)->text();
            counts << grid->item(r, 1)->text();
        }
        // Row 3 is B in the expected order A, X, Y, B, C, D. The result 1 makes the dialog take
        // the current row.
        grid->setCurrentCell(3, 0);
        return 1;
    });
    dialog.FindBaseClassBtnClick();
    // A counts D, B and C through B; the circle of X and Y stops after one turn each way.
    EXPECT_EQ(names, (QStringList{"A", "X", "Y", "B", "C", "D"}));
    EXPECT_EQ(counts, (QStringList{"3", "2", "2", "1", "0", "0"}));
    // The row taken is checked and names the diagram.
    EXPECT_EQ(dialog.PackageCheckListBox->item(dialog.ClassRow("B"))->checkState(), Qt::Checked);
    EXPECT_EQ(dialog.DiagramEdit->currentText(), QStringLiteral("B"));
    // The label is brought up to date by the timer's method, called directly here because no event
    // loop runs. B is the one checked class out of six.
    dialog.Timer1Timer();
    EXPECT_EQ(dialog.SelectedClassesLabel->text(), QStringLiteral("Selected Classes To Include: 1 of 6"));
}

// Names parsed by any earlier use (a verify, a generator) are parsed afresh, not counted as none.
TEST_F(GenerationDialogsTest, ClassClustersCountTheSameWhenTheNamesWereParsedBefore)
{
    // Parses the compositions ahead of the dialog, so that the names are already cached when the
    // clusters are counted. C descends from A only through B, so A has to reach 2.
    for (const auto &[name, composition] : {std::pair{"A", ""}, {"B", "^A"}, {"C", "^B"}})
        CachedCompositionNames(*dictionary, *entry(name, entrykind::Class, composition));
    TClassModelFromDictionaryDlg dialog;
    dialog.BuildClassList();
    QStringList counts;
    answers.push_back([&](QDialog &d) {
        auto *grid = static_cast<TSelectBaseClassDlg &>(d).StringGrid;
        for (int r = 0; r < grid->rowCount(); ++r)
            counts << grid->item(r, 1)->text();
        // Cancelling is enough here, since the grid is filled before the answer runs.
        return 2;
    });
    dialog.FindBaseClassBtnClick();
    EXPECT_EQ(counts, (QStringList{"2", "1", "0"}));
}

TEST_F(GenerationDialogsTest, UndefinedClassesAreCountedAcrossCaseAndBecomeExternalStubs)
{
    entry("A", entrykind::Class, "^Missing");
    entry("B", entrykind::Class, "!MISSING");
    entry("C", entrykind::Class, "&Missing + ^Other");
    std::vector<std::string> classes;
    std::vector<int> references;
    // The three spellings of "Missing" fall together under the first one and give 3 references;
    // "A" is defined and drops out. The call adds no entry to the dictionary, as the dialog below
    // still finds "Missing" undefined.
    TClassModelFromDictionaryDlg::AddUndefinedClasses(*dictionary, {"Missing", "A", "MISSING", "Missing"}, classes,
                                                      references);
    EXPECT_EQ(classes, (std::vector<std::string>{"Missing"}));
    EXPECT_EQ(references, (std::vector<int>{3}));

    TClassModelFromDictionaryDlg dialog;
    dialog.BuildClassList();
    QStringList offered;
    answers.push_back([&](QDialog &d) {
        auto &stubs = static_cast<TUndefinedClassesDlg &>(d);
        for (int i = 0; i < stubs.ClassCheckListBox->count(); ++i)
            offered << stubs.ClassCheckListBox->item(i)->text();
        // Checks each stub offered, so that OK creates both of them.
        stubs.SelectAllBtnClick();
        return 1;
    });
    dialog.UndefinedClassesBtnClick();
    EXPECT_EQ(offered, (QStringList{"Missing (3)", "Other (1)"}));
    const std::int32_t id = dictionary->FindEntryID("Missing");
    ASSERT_NE(id, 0);
    // Field 62 of the new entry is what marks it as external.
    EXPECT_EQ(GetEntryDetailValue(*dictionary, id, 62), "External");
    // Three classes from the start plus the stubs "Missing" and "Other".
    EXPECT_EQ(dialog.PackageCheckListBox->count(), 5);
}

TEST_F(GenerationDialogsTest, SelectByFileCountsEveryReferenceAndNamesAnEmptyTitle)
{
    TDDEntry *a = entry("A", entrykind::Class);
    TDDEntry *b = entry("B", entrykind::Class);
    entry("C", entrykind::Class);
    dictionary->fDocumentReferences.push_back({"src/a.java", "CODE"});
    dictionary->fDocumentReferences.push_back({"b.java", "BROW"});
    // References address a document by its position counted from 1, not by its index. The last one
    // pushed is therefore `size()` and the one before it `size() - 1`.
    const auto code = static_cast<std::int16_t>(dictionary->fDocumentReferences.size() - 1);
    const auto browse = static_cast<std::int16_t>(dictionary->fDocumentReferences.size());
    a->References = entryrefs::NewList(2, true);
    // Two references from A to the same file: the number shown with a file counts references and
    // not classes, hence "src/a.java (2)".
    entryrefs::SetEntryReference(a->References, 1, {code, 102, "A"});
    entryrefs::SetEntryReference(a->References, 2, {code, 102, "A"});
    b->References = entryrefs::NewList(1, true);
    entryrefs::SetEntryReference(b->References, 1, {browse, 102, "B"});

    TClassModelFromDictionaryDlg dialog;
    dialog.BuildClassList();
    QStringList files;
    answers.push_back([&](QDialog &d) {
        auto &byFile = static_cast<TSelectByFileDlg &>(d);
        for (int i = 0; i < byFile.FileList->count(); ++i) {
            files << byFile.FileList->item(i)->text();
            if (byFile.FileList->item(i)->text().startsWith(QStringLiteral("src/")))
                byFile.FileList->item(i)->setCheckState(Qt::Checked);
        }
        return 1;
    });
    dialog.SelectByFileBtnClick();
    // The files come sorted by name, not in the order in which they were added to the dictionary.
    EXPECT_EQ(files, (QStringList{"b.java (1)", "src/a.java (2)"}));
    EXPECT_EQ(dialog.PackageCheckListBox->item(dialog.ClassRow("A"))->checkState(), Qt::Checked);
    EXPECT_EQ(dialog.PackageCheckListBox->item(dialog.ClassRow("B"))->checkState(), Qt::Unchecked);
    // The title was empty, so it is taken from the chosen file with its extension removed:
    // "src/a.java" gives "src/a".
    EXPECT_EQ(dialog.DiagramEdit->currentText(), QStringLiteral("src/a"));

    // A title that is already there must survive a second selection. Item 0 is "b.java", whose
    // only class is B.
    dialog.DiagramEdit->setEditText(QStringLiteral("Mine"));
    answers.push_back([](QDialog &d) {
        auto &byFile = static_cast<TSelectByFileDlg &>(d);
        byFile.FileList->item(0)->setCheckState(Qt::Checked);
        return 1;
    });
    dialog.SelectByFileBtnClick();
    EXPECT_EQ(dialog.DiagramEdit->currentText(), QStringLiteral("Mine"));
    EXPECT_EQ(dialog.PackageCheckListBox->item(dialog.ClassRow("B"))->checkState(), Qt::Checked);
}

TEST_F(GenerationDialogsTest, PresentationChoicesAndTheAdaDialogsResults)
{
    TClassModelFromDictionaryDlg dialog;
    // "Keys" stands at index 1 of the rule names and gives code 102, while the built-in
    // presentations keep small fixed codes. `PresentationCode` goes by the current text of the
    // combo box, so the item has to be added first.
    const std::vector<std::string> rules{"", "Keys", ""};
    dialog.PresentationComboBox->addItem(QStringLiteral("Keys"));
    const struct {
        const char *item;
        std::int16_t code;
    } cases[] = {{"Normal", 2}, {"Suppressed", 1}, {"Description", 4}, {"Keys", 102}};
    for (const auto &c : cases) {
        dialog.PresentationComboBox->setCurrentText(QString::fromLatin1(c.item));
        EXPECT_EQ(dialog.PresentationCode(rules), c.code) << c.item;
    }
    EXPECT_EQ(dialog.SuppressionLimitSpinEdit->minimum(), 0);

    TClassModelForAdaDlg ada;
    EXPECT_EQ(TClassModelForAdaDlg::kSelectNonExternal, 8);
    EXPECT_EQ(ada.SelectedClassesLabel->text(), QStringLiteral("Selected Classes: 0 of 0"));
    EXPECT_EQ(ada.WhitespaceTrackBar->value(), 4);

    TGenerateERDDlg inheritance;
    doc->Rec.RootClass = "Root";
    // For a document that is not listed in the dictionary, the dictionary button is disabled, yet
    // the root class can still be typed.
    doc->ListedInDictionary = false;
    inheritance.Init(*doc, dictionary.get());
    EXPECT_FALSE(inheritance.DDSpeedButton->isEnabled());
    EXPECT_EQ(inheritance.EntryName->currentText(), QStringLiteral("Root"));
    inheritance.EntryName->setEditText(QStringLiteral("NewRoot"));
    inheritance.CollapseLimitSpinEdit->setValue(12);
    // `Store` writes the edited name and limit back into the document record; the name need not
    // belong to an entry.
    inheritance.Store(*doc, dictionary.get());
    EXPECT_EQ(doc->Rec.RootClass, "NewRoot");
    EXPECT_EQ(doc->Rec.CollapseLimit, 12);
}

} // namespace generationdialogstest
