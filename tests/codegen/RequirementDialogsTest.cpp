/*
 * Drives the dialog that removes references to one document from requirement entries, and the two
 * small dialogs that ask for a requirement's name or key. The tests build a TDictDoc in memory
 * whose document list gives the files their numbers, and store numbered references in two forms:
 * parents as raw bytes in Composition, children as a block in References. A click is queued, the
 * modal dialog is run, and the lists are decoded again to see what is left. The summary text is
 * read from the scripted message boxes.
 */
#include "codegen/codewindows/RequirementDialogs.h"

#include "dictionary/model/TDDEntry.h"
#include "dictionary/document/TDictDoc.h"
#include "platform/CodePage.h"
#include "runtime/messages/MsgB.h"
#include "runtime/messages/ScriptedMessageBoxes.h"
#include "runtime/files/TypedBlock.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace requirementdialogstest {

using Refs = std::vector<entryrefs::TargetRef>;

// List items are numbered from 1 while the vector starts at 0, so refs[0] becomes item 1. The list
// is created for the full count before the loop fills it.
TypedBlock targetList(const Refs &refs)
{
    TypedBlock list = entryrefs::NewList(static_cast<std::int64_t>(refs.size()), false);
    for (std::size_t i = 0; i < refs.size(); ++i)
        entryrefs::SetTargetRef(list, static_cast<std::int64_t>(i + 1), refs[i]);
    return list;
}

// The length is passed explicitly, so zero bytes inside the block survive in the string. The
// result has the form in which an entry keeps its parents.
std::string listBytes(const TypedBlock &list)
{
    return std::string(reinterpret_cast<const char *>(list.data()), static_cast<std::size_t>(list.allocatedSize()));
}

// Null blocks are passed here too, for instance a list that DeleteRefs has freed, and the tests
// count on an empty result for them.
Refs refsOf(const TypedBlock &list)
{
    Refs refs;
    for (std::int64_t i = 1; i <= entryrefs::Count(list, false); ++i)
        refs.push_back(entryrefs::GetTargetRef(list, i));
    return refs;
}

// Reverses listBytes: the bytes in Composition are copied into a temporary block so that refsOf
// can decode them. With an empty Composition the block stays null and the result has no items.
Refs parentsOf(const TDDEntry &entry)
{
    TypedBlock list;
    if (!entry.Composition.empty() && AllocBlock(list, static_cast<std::int64_t>(entry.Composition.size())))
        list.writeBytes(0, entry.Composition.data(), static_cast<std::int64_t>(entry.Composition.size()));
    return refsOf(list);
}

// "doc/title/name" per item, to compare lists at a glance.
std::vector<std::string> shown(const Refs &refs)
{
    // An empty part keeps its slash, so {1, "", ""} is shown as "1//" and {2, "Main", ""} as
    // "2/Main/".
    std::vector<std::string> out;
    for (const entryrefs::TargetRef &ref : refs)
        out.push_back(std::to_string(ref.DocRefID) + "/" + ref.TargetStr + "/" + ref.Name);
    return out;
}

// Clicks the named button of the next modal dialog of type D, after `fill` had its say.
template <typename D>
void clickInNextDialog(const char *buttonName, std::function<void(D &)> fill = {})
{
    // The shot must be queued before the dialog opens, because the modal call does not return
    // until the dialog closes; its own event loop then fires the timer. Name and callback are
    // captured by value, as this function has returned by that time.
    QTimer::singleShot(0, [buttonName, fill] {
        auto *dialog = qobject_cast<D *>(QApplication::activeModalWidget());
        ASSERT_TRUE(dialog) << "no dialog";
        if (fill)
            fill(*dialog);
        // The word template is required here because the type of dialog depends on D; without it
        // the compiler would read the angle bracket as a comparison.
        auto *button = dialog->template findChild<QPushButton *>(QString::fromLatin1(buttonName));
        ASSERT_TRUE(button);
        button->click();
    });
}

// A requirement document that lists a code file (reference 1), a data flow diagram (2) and a
// state table (3).
class RemoveRqtReferences : public ::testing::Test {
protected:
    void SetUp() override
    {
        doc.fFilename = platform::FilePath::fromFileSystem("/work/Needs.rqt");
        doc.fDocumentReferences.push_back({"Pay.cpp", "CODE"});
        doc.fDocumentReferences.push_back({"FLOWS.DFD", "MDFD"});
        doc.fDocumentReferences.push_back({"Modes.stt", "MSTT"});
    }
    void TearDown() override { ResetMessageGlobals(); }

    // An empty list is not stored at all, so the entry keeps the Composition or References that
    // AddEntry gave it.
    TDDEntry *entry(const std::string &name, const Refs &parents, const Refs &children)
    {
        TDDEntry *e = doc.AddEntry(name);
        if (!parents.empty())
            e->Composition = listBytes(targetList(parents));
        if (!children.empty())
            e->References = targetList(children);
        return e;
    }
    // The dialog starts with SelectedRqtRadio checked, so a test that leaves that choice alone has
    // to select an entry first if anything is to be removed.
    void select(const TDDEntry *e)
    {
        doc.AddToSelection(e->ID);
        doc.UpdateSelectionFlags();
    }
    // Runs the dialog for the target, setting it up with `choose`, and answers OK; the summary.
    std::string removeWith(const RqtReferenceTarget &target, std::function<void(TRemoveRqtRefDlg &)> choose = {})
    {
        // Some tests call this more than once; clearing first makes the count of one below apply
        // to this run alone.
        boxes.clear();
        clickInNextDialog<TRemoveRqtRefDlg>("OKBtn", std::move(choose));
        ShowRemoveRqtRefDialog(doc, target);
        EXPECT_EQ(boxes.count(), 1u);
        return boxes.last().text;
    }
    // Folder and letter case differ from the listed "Pay.cpp", yet the dialog has to resolve this
    // target to document 1.
    static RqtReferenceTarget codeFile()
    {
        return {platform::FilePath::fromFileSystem("/src/pay.CPP"), RqtReferenceTarget::kTextWindow, {}, {}};
    }

    TDictDoc doc{"MRQT"};
    ScriptedMessageBoxes boxes;
};

// One call of DeleteRefs with its expected outcome. Granularity 1 takes the whole document, 2
// narrows to the diagram in title, and 3 narrows further to the object within that diagram.
struct DeleteRefsCase {
    const char *what;
    Refs list;
    int granularity;
    std::string object;
    std::string title;
    std::vector<std::string> left; // empty: the list is freed
    std::int32_t removed;
};

TEST_F(RemoveRqtReferences, DeleteRefsTakesTheMatchingItemsAndKeepsTheOthersInOrder)
{
    // The target is document 2, so {1, "Main", "Pay"} survives all the cases although its title
    // and name match. Granularity 1 removes the other three, granularity 2 with "Main" removes
    // two, and granularity 3 with "Pay" in "Main" removes one.
    const Refs mixed = {{2, "Main", "Pay"}, {1, "Main", "Pay"}, {2, "Main", "Bill"}, {2, "Detail", "Pay"}};
    const std::vector<DeleteRefsCase> cases = {
        {"whole document", mixed, 1, "", "", {"1/Main/Pay"}, 3},
        {"this diagram", mixed, 2, "", "Main", {"1/Main/Pay", "2/Detail/Pay"}, 2},
        {"titles compare exactly",
         mixed,
         2,
         "",
         "main",
         {"2/Main/Pay", "1/Main/Pay", "2/Main/Bill", "2/Detail/Pay"},
         0},
        {"one object", mixed, 3, "Pay", "Main", {"1/Main/Pay", "2/Main/Bill", "2/Detail/Pay"}, 1},
        {"an object of another diagram",
         mixed,
         3,
         "Bill",
         "Detail",
         {"2/Main/Pay", "1/Main/Pay", "2/Main/Bill", "2/Detail/Pay"},
         0},
        {"every item matches", {{2, "Main", "Pay"}, {2, "Main", ""}}, 1, "", "", {}, 2},
    };
    RqtReferenceTarget flows{platform::FilePath::fromFileSystem("Flows.dfd"), RqtReferenceTarget::kDiagram, {}, {}};
    TRemoveRqtRefDlg dialog(doc, flows);
    // DeleteRefs gets no document number as an argument; it works with the one the dialog found.
    // If that were not 2, the expected counts below would mean nothing.
    ASSERT_EQ(dialog.DocID(), 2);
    for (const DeleteRefsCase &c : cases) {
        SCOPED_TRACE(c.what);
        // DeleteRefs edits the list in place, so each case needs a fresh one.
        TypedBlock list = targetList(c.list);
        EXPECT_EQ(dialog.DeleteRefs(list, c.granularity, c.object, c.title), c.removed);
        EXPECT_EQ(shown(refsOf(list)), c.left);
        EXPECT_EQ(list.isNull(), c.left.empty()) << "a list left with no item is freed";
    }
    TypedBlock none;
    EXPECT_EQ(dialog.DeleteRefs(none, 1, "", ""), 0);
    EXPECT_TRUE(none.isNull());
}

TEST_F(RemoveRqtReferences, TheDocumentKindDecidesWhatTheDialogOffers)
{
    TRemoveRqtRefDlg text(doc, codeFile());
    EXPECT_EQ(text.windowTitle(), QStringLiteral("Remove Requirement Reference"));
    EXPECT_EQ(text.DocID(), 1) << "found by file name without folder, in any case";
    // This dialog is not shown in the test, so isVisible would be false for its widgets anyway.
    // For a child widget isHidden tells whether it was hidden explicitly.
    EXPECT_TRUE(text.ObjectsGroupBox->isHidden());
    EXPECT_TRUE(text.SelectedRqtRadio->isChecked());
    EXPECT_TRUE(text.ParentRefCheckBox->isChecked() && text.ChildRefCheckBox->isChecked());
    text.DiagramRadio->setChecked(true);
    EXPECT_EQ(text.Granularity(), TRemoveRqtRefDlg::kWholeDocument) << "a text window has only the whole file";

    TRemoveRqtRefDlg diagram(
        doc, {platform::FilePath::fromFileSystem("Flows.dfd"), RqtReferenceTarget::kDiagram, "Main", {}});
    EXPECT_FALSE(diagram.ObjectsGroupBox->isHidden());
    EXPECT_TRUE(diagram.SelectedObjectRadio->isChecked());
    EXPECT_EQ(diagram.Granularity(), TRemoveRqtRefDlg::kSelectedObjects);
    diagram.AllDiagramsRadio->setChecked(true);
    EXPECT_EQ(diagram.Granularity(), TRemoveRqtRefDlg::kWholeDocument);

    // A state table offers no choice of objects, so the starting granularity is the diagram one
    // instead of the selected objects.
    TRemoveRqtRefDlg table(
        doc, {platform::FilePath::fromFileSystem("Modes.stt"), RqtReferenceTarget::kStateTable, "Modes", {}});
    EXPECT_EQ(table.DocID(), 3);
    EXPECT_TRUE(table.DiagramRadio->isChecked());
    EXPECT_TRUE(table.SelectedObjectRadio->isHidden());
    EXPECT_EQ(table.Granularity(), TRemoveRqtRefDlg::kThisDiagram);

    TRemoveRqtRefDlg unlisted(
        doc, {platform::FilePath::fromFileSystem("Other.cpp"), RqtReferenceTarget::kTextWindow, {}, {}});
    // Listed documents count from 1, which leaves 0 to mean that the file is not in the list.
    EXPECT_EQ(unlisted.DocID(), 0);
}

TEST_F(RemoveRqtReferences, FromACodeWindowEveryReferenceToTheFileGoesFromTheChosenRequirements)
{
    // Fast loses both parents and one child, Safe loses one child: four references in two
    // requirements. The names "key" and "other" do not protect an item, and Idle refers to
    // document 3, so it is not counted.
    TDDEntry *fast = entry("Fast", {{1, "", ""}, {1, "", "key"}}, {{2, "Main", "Pay"}, {1, "", ""}});
    TDDEntry *safe = entry("Safe", {{2, "Main", ""}}, {{1, "", "other"}});
    TDDEntry *idle = entry("Idle", {{3, "Modes", ""}}, {});
    const std::int16_t changesBefore = safe->ChangeCount;

    EXPECT_EQ(removeWith(codeFile(), [](TRemoveRqtRefDlg &d) { d.AllRqtRadio->setChecked(true); }),
              "Modified Requirements: 2\r\rRemoved References: 4");
    // An emptied parent list shows as an empty string, an emptied child list as a null block, as
    // with Safe below.
    EXPECT_TRUE(fast->Composition.empty()) << "a parent list that all referred to the file ends empty";
    EXPECT_EQ(shown(refsOf(fast->References)), std::vector<std::string>{"2/Main/Pay"});
    EXPECT_EQ(shown(parentsOf(*safe)), std::vector<std::string>{"2/Main/"});
    EXPECT_TRUE(safe->References.isNull());
    EXPECT_GT(safe->ChangeCount, changesBefore) << "a changed requirement is marked changed";
    EXPECT_EQ(shown(parentsOf(*idle)), std::vector<std::string>{"3/Modes/"});
    EXPECT_TRUE(doc.NewEntryMode) << "the requirement window is emptied for a new entry";
}

TEST_F(RemoveRqtReferences, ChoicesThatMatchNothingRemoveNothing)
{
    struct Case {
        const char *what;
        RqtReferenceTarget target;
        std::function<void(TRemoveRqtRefDlg &)> choose;
    };
    const std::vector<Case> cases = {
        {"no requirement selected", codeFile(), {}},
        {"both reference kinds unchecked", codeFile(),
         [](TRemoveRqtRefDlg &d) {
             d.AllRqtRadio->setChecked(true);
             d.ParentRefCheckBox->setChecked(false);
             d.ChildRefCheckBox->setChecked(false);
         }},
        {"a document the requirement document does not list",
         {platform::FilePath::fromFileSystem("Other.cpp"), RqtReferenceTarget::kTextWindow, {}, {}},
         [](TRemoveRqtRefDlg &d) { d.AllRqtRadio->setChecked(true); }},
    };
    TDDEntry *fast = entry("Fast", {{1, "", ""}}, {{1, "", ""}});
    // A damaged item carrying no document index is not taken for an unlisted document's.
    entry("Odd", {{0, "", ""}}, {});
    const std::string parentsBefore = fast->Composition;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The zero counts also cover the entry "Odd", whose item number 0 equals the DocID of an
        // unlisted file.
        EXPECT_EQ(removeWith(c.target, c.choose), "Modified Requirements: 0\r\rRemoved References: 0");
        EXPECT_EQ(fast->Composition, parentsBefore);
        EXPECT_EQ(shown(refsOf(fast->References)), std::vector<std::string>{"1//"});
    }
}

TEST_F(RemoveRqtReferences, DiagramGranularitiesReachTheSelectedRequirementsOnly)
{
    const Refs refs = {{2, "Main", "Pay"}, {2, "Main", "Bill"}, {2, "Main", "Post"}, {2, "Detail", "Pay"}};
    TDDEntry *chosen = entry("Chosen", refs, refs);
    TDDEntry *other = entry("Other", refs, refs);
    select(chosen);
    const RqtReferenceTarget flows{platform::FilePath::fromFileSystem("flows.dfd"),
                                   RqtReferenceTarget::kDiagram,
                                   "Main",
                                   {"Pay", "Bill"}};

    // The default granularity takes "Pay" and "Bill" under "Main", and with children unchecked
    // that is two parents. "Post" stays because it is not among the target's names.
    EXPECT_EQ(removeWith(flows, [](TRemoveRqtRefDlg &d) { d.ChildRefCheckBox->setChecked(false); }),
              "Modified Requirements: 1\r\rRemoved References: 2");
    EXPECT_EQ(shown(parentsOf(*chosen)), (std::vector<std::string>{"2/Main/Post", "2/Detail/Pay"}));
    EXPECT_EQ(refsOf(chosen->References).size(), 4u) << "child references were not chosen";
    EXPECT_EQ(refsOf(other->References).size(), 4u);

    // This run builds on the one before: one parent under "Main" is left, plus three children,
    // which makes four.
    EXPECT_EQ(removeWith(flows, [](TRemoveRqtRefDlg &d) { d.DiagramRadio->setChecked(true); }),
              "Modified Requirements: 1\r\rRemoved References: 4");
    EXPECT_EQ(shown(parentsOf(*chosen)), std::vector<std::string>{"2/Detail/Pay"});
    EXPECT_EQ(shown(refsOf(chosen->References)), std::vector<std::string>{"2/Detail/Pay"});
    EXPECT_EQ(parentsOf(*other).size(), 4u);
}

TEST_F(RemoveRqtReferences, CancelChangesNothing)
{
    TDDEntry *fast = entry("Fast", {{1, "", ""}}, {{1, "", ""}});
    select(fast);
    const std::string parentsBefore = fast->Composition;
    clickInNextDialog<TRemoveRqtRefDlg>("CancelBtn");
    ShowRemoveRqtRefDialog(doc, codeFile());
    EXPECT_EQ(boxes.count(), 0u);
    EXPECT_EQ(fast->Composition, parentsBefore);
    EXPECT_EQ(refsOf(fast->References).size(), 1u);
}

TEST(RequirementNameDialogs, OkReturnsTheTypedTextAndCancelNothing)
{
    clickInNextDialog<TRqtEntryDlg>("OKBtn", [](TRqtEntryDlg &d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Requirement Entry"));
        EXPECT_EQ(d.Label1->text(), QStringLiteral("Requirement Name:"));
        EXPECT_TRUE(d.NameEdit->text().isEmpty());
        EXPECT_EQ(d.NameEdit->maxLength(), 100);
        d.NameEdit->setText(QString::fromUtf8("Caf\u00e9 limit"));
    });
    // The accented letter comes back as the single byte E9, although the field was filled from
    // UTF-8.
    EXPECT_EQ(AskRequirementEntryName(), std::optional<std::string>("Caf\xe9 limit"));

    // Text typed before Cancel must not come back; nullopt keeps a cancel apart from an empty
    // answer.
    clickInNextDialog<TRqtEntryDlg>("CancelBtn", [](TRqtEntryDlg &d) { d.NameEdit->setText(QStringLiteral("X")); });
    EXPECT_EQ(AskRequirementEntryName(), std::nullopt);

    clickInNextDialog<TRqtKeyDlg>("OKBtn", [](TRqtKeyDlg &d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Requirement Key"));
        EXPECT_EQ(d.NameEdit->text(), QString::fromUtf8("Pr\u00e9sence"));
        EXPECT_EQ(d.NameEdit->maxLength(), 100);
    });
    // The key passed in is converted for display and back again, so accepting it unchanged has to
    // return the same bytes.
    EXPECT_EQ(AskRequirementKey("Pr\xe9sence"), std::optional<std::string>("Pr\xe9sence"));

    clickInNextDialog<TRqtKeyDlg>("OKBtn", [](TRqtKeyDlg &d) { d.NameEdit->clear(); });
    EXPECT_EQ(AskRequirementKey("Speed"), std::optional<std::string>("")) << "an emptied key is still an answer";

    clickInNextDialog<TRqtKeyDlg>("CancelBtn");
    EXPECT_EQ(AskRequirementKey("Speed"), std::nullopt);
}

} // namespace requirementdialogstest
