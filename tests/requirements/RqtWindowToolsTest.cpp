// The requirement window reaches the tools the dictionary window has: following a Parent or Child
// line, Document References (delete and retype) and Find Entry.
#include "dicttools/DictWindowTestSupport.h"

#include "codegen/browse/TFindEntry.h"
#include "dictionary/form/EntryFormCommands.h"
#include "dictionary/services/DictionaryCommandServices.h"
#include "dictionary/services/DictionaryNamespaceServices.h"
#include "dicttools/docrefs/DocRefTypes.h"
#include "dicttools/docrefs/TDocumentReferences.h"
#include "requirements/RequirementsParts.h"
#include "requirements/document/TRqtDoc.h"

#include <QApplication>
#include <QCheckBox>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTextBlock>
#include <QTextCursor>
#include <QTimer>

using namespace dictwindowtest;

namespace rqtwindowtoolstest {

// Joins target and name with a slash, so a reference to "Context" and "Pay" in the first listed
// document reads {1, "Context/Pay"}, and one with neither reads "/". The number is the document's
// position in fDocumentReferences, counted from 1.
std::vector<std::pair<std::int16_t, std::string>> targetRefs(const TypedBlock &list)
{
    std::vector<std::pair<std::int16_t, std::string>> out;
    for (std::int64_t i = 1, n = entryrefs::Count(list, false); i <= n; ++i) {
        const entryrefs::TargetRef ref = entryrefs::GetTargetRef(list, i);
        out.emplace_back(ref.DocRefID, ref.TargetStr + "/" + ref.Name);
    }
    return out;
}

// Parent references sit in Composition as bytes; they are copied into a block here because
// entryrefs reads blocks. An entry without parents gives a default block.
TypedBlock parentRefs(const TDDEntry &entry)
{
    TypedBlock block;
    const std::string bytes = entry.Composition;
    if (!bytes.empty())
        AllocBlockCopy(block, bytes.data(), static_cast<std::int64_t>(bytes.size()));
    return block;
}

class RqtWindowTools : public DictWindowFixture {
protected:
    void SetUp() override
    {
        DictWindowFixture::SetUp();
        RegisterRequirementsParts();
    }
    void TearDown() override
    {
        // Drops unsaved edits while the windows still exist, before the base fixture tears them
        // down; the reference-following test ends with one pending.
        for (QMdiSubWindow *sub : frame->MdiArea()->subWindowList())
            if (auto *window = qobject_cast<TDictForm *>(sub->widget()); window && window->DictDocument())
                window->DictDocument()->EntryEditPending = false;
        // Only the Find test registers this hook, but it is removed after each test so that it
        // cannot leak into the next.
        DictionaryCommandHooks.FindEntry.Unregister();
        DictWindowFixture::TearDown();
        ResetDictionaryNamespaceHooks();
    }
    // A new requirement document in its window, listing a process model and a specification.
    TDictForm *newRequirements()
    {
        frame->NewChild("NewRqtCmd");
        const std::vector<TDictForm *> all = windows();
        if (all.empty() || !CurrentRqtDoc())
            return nullptr;
        // The order fixes the numbers the tests expect: Shop.DFD is 1, Spec.SPC is 2, and a
        // document pushed later becomes 3. The list is changed directly, so the document is told
        // afterwards.
        CurrentRqtDoc()->fDocumentReferences = {{"Shop.DFD", "MDFD"}, {"Spec.SPC", "SPEC"}};
        CurrentRqtDoc()->DocumentReferencesChanged();
        // With the name dialog off, saveNew can type the name straight into NameEdit.
        CurrentRqtDoc()->fState.EntryNameDialogOnNew = false;
        return all.back();
    }
    // Works through the window's fields and the entry commands, so the reference lines are parsed
    // as typed text. The saved entry stays loaded, which the tests use as their starting point.
    static void saveNew(TDictForm &window, const char *name, const char *parents, const char *children)
    {
        TDictDoc &doc = *window.DictDocument();
        DoEntryCommand(doc, kEntryNewCommand);
        window.NameEdit->setText(QString::fromLatin1(name));
        window.CompositionMemo->setPlainText(QString::fromLatin1(parents));
        window.ReferencesMemo->setPlainText(QString::fromLatin1(children));
        // Marks the entry as edited by hand instead of relying on the setters above to do it.
        doc.EntryEditPending = true;
        DoEntryCommand(doc, kEntrySaveCommand);
    }
    // Puts the caret on a line of the field, enters the field and presses "Go to Reference".
    static void goToReference(TDictForm &window, EntryTextField *field, int line)
    {
        // Lines count from 0 here, so 1 means the second line of the field.
        QTextCursor cursor(field->document()->findBlockByNumber(line));
        field->setTextCursor(cursor);
        // The focus event is sent directly, so the step does not depend on the window really
        // having keyboard focus. It comes before the button check because entering the field is
        // part of what makes the button usable.
        QFocusEvent entered(QEvent::FocusIn, Qt::MouseFocusReason);
        QCoreApplication::sendEvent(field, &entered);
        ASSERT_TRUE(window.ReferenceBtn->isEnabled());
        window.ReferenceBtn->click();
    }
    static std::int32_t loaded(const TDictDoc &doc) { return doc.CurrentEntryID; }
};

} // namespace rqtwindowtoolstest

using namespace rqtwindowtoolstest;

// A Child line naming an entry of this document goes to it; from there a Parent line naming
// another requirement document opens that document at its entry.
TEST_F(RqtWindowTools, ReferencesAreFollowedTwoLevelsDeep)
{
    TDictForm *other = newRequirements();
    ASSERT_TRUE(other);
    // Bound now, because CurrentRqtDoc gives the second document once that is opened.
    TRqtDoc &leafDoc = *CurrentRqtDoc();
    saveNew(*other, "Leaf", "", "");
    // Saved last so that Leaf is not the loaded entry; otherwise the later check on Leaf would
    // hold without any jump.
    saveNew(*other, "Spare", "", "");
    // Gives the document the file name that the Parent line of Mid refers to.
    leafDoc.SaveAsFile(platform::FilePath::fromFileSystem(path("Other.RQT")), false);
    ASSERT_EQ(LastError, 0);

    TDictForm *window = newRequirements();
    ASSERT_TRUE(window);
    TRqtDoc &doc = *CurrentRqtDoc();
    // Must be listed before Mid is saved, since a line naming an unlisted document would not
    // resolve.
    doc.fDocumentReferences.push_back({"Other.RQT", "MRQT"});
    doc.DocumentReferencesChanged();
    // Mid comes before Top because the INCLUDE line of Top names it.
    saveNew(*window, "Mid", "RQT \"Other.RQT\" \"Leaf\" \"\"", "");
    saveNew(*window, "Top", "", "SPEC \"Spec.SPC\" \"\" \"\"\nINCLUDE \"Mid\" \"\" \"\"");
    ASSERT_EQ(messages(), "");
    ASSERT_EQ(loaded(doc), doc.TDictDoc::FindEntryID("TOP"));

    goToReference(*window, window->ReferencesMemo, 1);
    EXPECT_EQ(loaded(doc), doc.TDictDoc::FindEntryID("MID"));
    EXPECT_EQ(window->NameEdit->text(), QStringLiteral("Mid"));
    EXPECT_EQ(text(window->CompositionMemo), "RQT \"Other.RQT\" \"Leaf\" \"\"\n");

    // The window now shows Mid, whose only Parent line leads to the other document.
    goToReference(*window, window->CompositionMemo, 0);
    EXPECT_EQ(loaded(leafDoc), leafDoc.TDictDoc::FindEntryID("LEAF"));
    EXPECT_EQ(other->NameEdit->text(), QStringLiteral("Leaf"));
    EXPECT_EQ(messages(), "");

    // An edited entry is saved before it is left, as in a dictionary: here it is refused.
    window->DefinitionMemo->setPlainText(QStringLiteral("changed"));
    doc.EntryEditPending = true;
    goToReference(*window, window->CompositionMemo, 0);
    EXPECT_NE(messages().find("Changes made to entry must be saved"), std::string::npos) << messages();
}

// Document References of a requirement document: a deleted reference leaves every entry's lists
// and the later ones are renumbered; a reference in use keeps its kind unless the new type is of
// the same family.
TEST_F(RqtWindowTools, DocumentReferencesAreDeletedAndRetyped)
{
    TDictForm *window = newRequirements();
    ASSERT_TRUE(window);
    TRqtDoc &doc = *CurrentRqtDoc();
    // Becomes reference 3, behind Shop.DFD and Spec.SPC, so deleting the first one has two to
    // renumber.
    doc.fDocumentReferences.push_back({"Flow.DFD", "MDFD"});
    doc.DocumentReferencesChanged();
    saveNew(*window, "Pay", "DFD \"Shop.DFD\" \"Context\" \"Pay\"\nDFD \"Flow.DFD\" \"Main\" \"Card\"",
            "SPEC \"Spec.SPC\" \"\" \"\"");
    ASSERT_EQ(messages(), "");

    TDocumentReferences dialog;
    dialog.Init(doc);
    // Rows count from 1, so this selects Shop.DFD.
    dialog.ClickRow(1, Qt::NoModifier);
    // The answer is queued before the click because the box is asked for during it.
    boxes.answers = {BoxAnswer::Ok};
    dialog.DeleteBtn->click();
    ASSERT_EQ(doc.fDocumentReferences.size(), 2u);
    EXPECT_EQ(doc.fDocumentReferences[0].FileName, "Spec.SPC");
    EXPECT_EQ(doc.fDocumentReferences[1].FileName, "Flow.DFD");
    const TDDEntry *entry = doc.EntryAt(doc.TDictDoc::FindEntryID("PAY"));
    ASSERT_TRUE(entry);
    // The parents were {1, "Context/Pay"} and {3, "Main/Card"}. The first goes with its document
    // and the second moves from 3 to 2; the child reference below moves from 2 to 1.
    EXPECT_EQ(targetRefs(parentRefs(*entry)), (std::vector<std::pair<std::int16_t, std::string>>{{2, "Main/Card"}}));
    EXPECT_EQ(targetRefs(entry->References), (std::vector<std::pair<std::int16_t, std::string>>{{1, "/"}}));
    // Looks for one phrase only, since the delete question itself is among the recorded messages.
    EXPECT_EQ(messages().find("not available"), std::string::npos) << messages();

    boxes.seen.clear();
    // Row 2 is now Flow.DFD, which a Parent line of Pay still uses, so the change to a text type
    // has to be turned down.
    dialog.ClickRow(2, Qt::NoModifier);
    dialog.TypeButtons[static_cast<std::size_t>(DocRefTypeButtonOf("TEXT"))]->click();
    // Moves off the row just retyped and also selects Spec.SPC for the next step.
    dialog.ClickRow(1, Qt::NoModifier);
    EXPECT_EQ(doc.fDocumentReferences[1].FileType, "MDFD");
    EXPECT_NE(messages().find("Entries reference this non-text document type"), std::string::npos) << messages();

    boxes.seen.clear();
    // Spec.SPC is in use as well, but SPEC and TEST are both text kinds, so this change goes
    // through without a message.
    dialog.TypeButtons[static_cast<std::size_t>(DocRefTypeButtonOf("TEST"))]->click();
    dialog.OKBtnClick();
    EXPECT_EQ(doc.fDocumentReferences[0].FileType, "TEST") << "a text kind may become another";
    EXPECT_EQ(messages(), "");
}

// Find in a requirement window: the Composition text searches the Parent references as the
// window shows them, and By Type is not offered.
TEST_F(RqtWindowTools, FindSearchesTheParentReferences)
{
    RegisterFindEntry();
    TDictForm *window = newRequirements();
    ASSERT_TRUE(window);
    TRqtDoc &doc = *CurrentRqtDoc();
    saveNew(*window, "Alpha", "DFD \"Shop.DFD\" \"Context\" \"Order\"", "");
    saveNew(*window, "Beta", "DFD \"Shop.DFD\" \"Context\" \"Refund\"", "");
    // Gamma has "Refund" too, but among its Child references, so a search that mixed up the two
    // fields could stop here. It is also the entry left loaded, so Beta can only become current
    // through the search.
    saveNew(*window, "Gamma", "", "SPEC \"Spec.SPC\" \"Refund\" \"\"");
    ASSERT_EQ(messages(), "");

    // Starts as true so that the check below fails if the dialog code never runs.
    bool byTypeShown = true;
    QString compositionLabel;
    // Queued before the command because the dialog is modal: DoMenuCommand does not return until
    // it closes, and the timer fires inside its event loop. The locals captured by reference are
    // still alive then.
    QTimer::singleShot(0, [&] {
        auto *dialog = dynamic_cast<TFindEntry *>(QApplication::activeModalWidget());
        ASSERT_TRUE(dialog);
        // Asks whether the box would show within the dialog, whatever the state of the dialog
        // itself.
        byTypeShown = dialog->ByTypeCheckBox->isVisibleTo(dialog);
        compositionLabel = dialog->CompositionLabel->text();
        // The other fields are emptied so that the Composition text alone decides the match.
        dialog->NameEdit->clear();
        dialog->DefinitionEdit->clear();
        dialog->ReferencesEdit->clear();
        dialog->CompositionEdit->setText(QStringLiteral("Refund"));
        dialog->FindNextBtn->click();
        // Ends the modal loop, which lets the test go on to its checks.
        dialog->CloseBtn->click();
    });
    doc.DoMenuCommand(406);
    EXPECT_EQ(loaded(doc), doc.TDictDoc::FindEntryID("BETA"));
    EXPECT_FALSE(byTypeShown);
    EXPECT_EQ(compositionLabel, QStringLiteral("Parent:"));
    EXPECT_EQ(messages(), "");
}
