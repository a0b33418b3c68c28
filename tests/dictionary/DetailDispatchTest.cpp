/*
 * Checks which details dialog an entry gets and what happens around showing it.
 * ChooseEntryDetailDialog builds a request from the entry's kind, its name and the language, and
 * ShowEntryDetails hands such a request to a replaceable hook. The tests put lambdas into the
 * hooks instead of windows, record or edit what they are given, and then look at the document, the
 * form and the message boxes. Hooks and CurrentLanguage are global, so scope objects restore them
 * at the end of a test.
 */
#include "DictFormTestSupport.h"
#include "DictionaryTestSupport.h"

#include "app/core/AppGlobals.h"
#include "app/options/AppOptions.h"
#include "dictionary/DictionaryParts.h"
#include "dictionary/current/EntryKinds.h"
#include "dictionary/commands/DetailDispatch.h"
#include "dictionary/document/EntrySections.h"
#include "runtime/messages/MsgB.h"
#include "runtime/messages/ScriptedMessageBoxes.h"
#include "runtime/dialogs/TMemberPreviousNext.h"

#include <gtest/gtest.h>

namespace detail_dispatch_test {

// The destructor restores the language even when a failed ASSERT leaves the test early.
struct LanguageScope {
    explicit LanguageScope(std::int16_t language) : saved(CurrentLanguage) { CurrentLanguage = language; }
    ~LanguageScope() { CurrentLanguage = saved; }
    std::int16_t saved;
};

// Resets at both ends: the test starts without another test's hooks, and its own lambdas, several
// of which capture locals by reference, are gone before they could be called with dead references.
struct HookScope {
    HookScope() { ResetDictionaryCommandHooks(); }
    ~HookScope() { ResetDictionaryCommandHooks(); }
};

// With a null kind the Type stays as AddEntry left it, so the name alone has to decide the dialog.
TDDEntry *entryOf(TDataDoc &doc, const std::string &name, const char *kind)
{
    TDDEntry *e = doc.AddEntry(name);
    if (kind)
        e->Type = static_cast<std::int32_t>(EntryKindBit(kind));
    return e;
}

TEST(DetailDispatch, DialogByKindQualifierAndLanguage)
{
    struct Case {
        const char *name;
        const char *kind; // null: no kind bits
        std::int16_t language;
        DetailDialog dialog;
        bool constructor;
        bool destructor;
    };
    // Without a kind the first separator in the name decides: a dot means an operation, an
    // apostrophe an attribute, a dollar sign a property, a minus an event or trigger.
    // "Account.Open$x" is therefore an operation. A constructor needs the same text on both sides
    // of the dot, so "Bank:Account.Account" is none. Where a kind is given, the language may still
    // change the answer: MODULE gives StdOperation for 1 and SQLProcedure for 8.
    const Case cases[] = {
        {"Account.Account", nullptr, 1, DetailDialog::CPlusOperation, true, false},
        {"Account.~Account", nullptr, 1, DetailDialog::CPlusOperation, false, true},
        {"Bank:Account.Account", nullptr, 1, DetailDialog::CPlusOperation, false, false},
        {"Account.Open$x", nullptr, 11, DetailDialog::CSharpOperation, false, false},
        {"Fired", "EVENT", 1, DetailDialog::CausalTransition, false, false},
        {"Fired", "EVENT", 8, DetailDialog::Trigger, false, false},
        {"Fired", "EVENT", 11, DetailDialog::CSharpEvent, false, false},
        {"Main", "MODULE", 1, DetailDialog::StdOperation, false, false},
        {"Main", "MODULE", 8, DetailDialog::SQLProcedure, false, false},
        {"Money", "TYPE", 1, DetailDialog::None, false, false},
        {"Order", "CLASS", 1, DetailDialog::EditClass, false, false},
        {"Order", "ENTITY", 1, DetailDialog::EditEntity, false, false},
        {"Paid", "FLOW", 1, DetailDialog::Flow, false, false},
        {"Links", "RELATION", 1, DetailDialog::None, false, false},
        {"Links", "RELATION", 8, DetailDialog::Relation, false, false},
        {"Idle", "STATE", 1, DetailDialog::CausalState, false, false},
        {"Order'total", nullptr, 6, DetailDialog::AdaAttribute, false, false},
        {"Order'total", nullptr, 2, DetailDialog::StdAttribute, false, false},
        {"Order$size", nullptr, 11, DetailDialog::CSharpProperty, false, false},
        {"Order$size", nullptr, 1, DetailDialog::PropertyEvent, false, false},
        {"Order-changed", nullptr, 8, DetailDialog::Trigger, false, false},
    };
    for (const Case &c : cases) {
        // A new document for each row, because several rows use the same entry name.
        TDataDoc doc;
        TDDEntry *e = entryOf(doc, c.name, c.kind);
        const DetailDialogRequest r = ChooseEntryDetailDialog(doc, e->ID, c.language);
        EXPECT_EQ(r.Dialog, c.dialog) << c.name << " " << (c.kind ? c.kind : "") << " " << c.language;
        EXPECT_EQ(r.Constructor, c.constructor) << c.name;
        EXPECT_EQ(r.Destructor, c.destructor) << c.name;
    }
}

TEST(DetailDispatch, TheLoadedEntryComesBackWithWhatTheDialogWrote)
{
    HookScope hooks;
    ScriptedMessageBoxes boxes;
    LanguageScope language(1);
    dictformtest::FakeForm form;
    TDataDoc doc;
    doc.SetWindowApi(&form);
    TDDEntry *module = entryOf(doc, "Main", "MODULE");
    module->Definition = "Starts the run.";
    const std::int32_t id = module->ID;
    doc.ClearSelectionChain();
    doc.AddToSelection(id);
    // Loads the entry into the form before the dialog opens, so the form holds the old text when
    // the dialog changes the entry.
    ShowSelectedEntry(doc);
    ASSERT_EQ(form.texts.Definition, "Starts the run.");
    // Writes to the entry directly, behind the form's back, and reports that the dialog was
    // accepted.
    DictionaryCommandHooks.ShowDetailDialog.Replace([](TDataDoc &dictionary, const DetailDialogRequest &r) {
        dictionary.EntryAt(r.EntryID)->Definition = "Starts the run.\r#Notes\rChecked.\r##";
        return DetailDialogResult{true, {}};
    });
    // Set so that the false expected below proves that the reload switched it off.
    form.saveEnabled = true;
    EXPECT_TRUE(ShowEntryDetails(doc, id));
    EXPECT_EQ(doc.CurrentEntryID, id);
    EXPECT_EQ(form.name, "Main");
    EXPECT_NE(form.texts.Definition.find("Checked."), std::string::npos)
        << "the form shows the dialog's edits, so saving it cannot put the old text back";
    EXPECT_FALSE(form.saveEnabled);
    // Reloading counts as loading, not as an edit by the user.
    EXPECT_FALSE(doc.EntryEditPending);
}

TEST(DetailDispatch, ModuleOpensThroughTheDispatcherButTheMenuKeepsItOff)
{
    HookScope hooks;
    ScriptedMessageBoxes boxes;
    LanguageScope language(1);
    TDataDoc doc;
    TDDEntry *module = entryOf(doc, "Main", "MODULE");
    std::vector<DetailDialogRequest> shown;
    DictionaryCommandHooks.ShowDetailDialog.Replace([&](TDataDoc &, const DetailDialogRequest &r) {
        shown.push_back(r);
        return DetailDialogResult{true, {}};
    });
    // Only the ID is set, which makes the module the current entry without loading a form.
    doc.CurrentEntryID = module->ID;
    // The two command numbers get different answers for the same module: 886 is off and 903 is on.
    // ShowEntryDetails makes no such check and opens the dialog.
    EXPECT_FALSE(CanShowEntryDetails(doc, 886));
    EXPECT_TRUE(CanShowEntryDetails(doc, 903));
    EXPECT_TRUE(ShowEntryDetails(doc, module->ID));
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].Dialog, DetailDialog::StdOperation);
    EXPECT_EQ(doc.CurrentEntryID, module->ID) << "the loaded entry is shown again";
    // The flag must be down again once the dialog has closed, or autosaving would stay off.
    EXPECT_FALSE(AutoSaveSuspended);
}

TEST(DetailDispatch, UnregisteredDialogsSayNotAvailable)
{
    HookScope hooks;
    ScriptedMessageBoxes boxes;
    TDataDoc doc;
    TDDEntry *cls = entryOf(doc, "Order", "CLASS");
    // HookScope has just reset the hooks, so the request for the class finds no dialog and ends in
    // one message.
    EXPECT_FALSE(ShowEntryDetails(doc, cls->ID));
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_NE(boxes.requests()[0].text.find("not available"), std::string::npos);
    // Nothing fits a TYPE entry without a template: nothing is shown and nothing said.
    boxes.clear();
    // The choice here is DetailDialog::None, so the call ends before any hook or message is
    // reached.
    EXPECT_FALSE(ShowEntryDetails(doc, entryOf(doc, "Money", "TYPE")->ID));
    EXPECT_EQ(boxes.count(), 0u);
}

TEST(DetailDispatch, UpAndDownStepThroughTheClassMembers)
{
    RegisterDictionaryParts();
    HookScope hooks;
    ScriptedMessageBoxes boxes;
    LanguageScope language(1);
    TDataDoc doc;
    TDDEntry *cls = entryOf(doc, "Acct", "CLASS");
    // The order in the Composition sets the order of the steps.
    cls->Composition = "Acct'a +\rAcct'b +\rAcct'c";
    entryOf(doc, "Acct'a", nullptr);
    entryOf(doc, "Acct'b", nullptr);
    entryOf(doc, "Acct'c", nullptr);
    std::vector<DetailDialogRequest> shown;
    int steps = 2; // Down twice, then OK
    DictionaryCommandHooks.ShowDetailDialog.Replace([&](TDataDoc &, const DetailDialogRequest &r) {
        shown.push_back(r);
        // There is no real form in this test, so the navigator is given none before it is asked to
        // move.
        MemberNavigator->AttachForm(nullptr);
        // The counter runs 2, 1, 0: the first two calls ask for the next member and the third just
        // accepts. Each move makes the dispatcher call the hook again, which gives three requests.
        if (steps-- > 0)
            MemberNavigator->GoNext(TMemberPreviousNext::kGeneralPage);
        return DetailDialogResult{true, {}};
    });
    // The name is given in lower case, but the requests carry the stored spelling, Acct'a.
    ShowAttributeDetails(doc, "acct'a");
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[0].EntryName, "Acct'a");
    EXPECT_EQ(shown[1].EntryName, "Acct'b");
    EXPECT_EQ(shown[2].EntryName, "Acct'c");
    EXPECT_EQ(shown[2].Dialog, DetailDialog::CPlusAttribute);
    // The navigator lives only while the members are being shown.
    EXPECT_EQ(MemberNavigator, nullptr);

    // An operation name that is no entry: 138 with the name.
    ShowOperationDetails(doc, "Acct.Missing");
    EXPECT_NE(boxes.requests().back().text.find("Acct.Missing"), std::string::npos);
}

TEST(DetailDispatch, NotesAreStoredOnOkAndThePlaceIsKept)
{
    HookScope hooks;
    ScriptedMessageBoxes boxes;
    TDataDoc doc;
    TDDEntry *e = entryOf(doc, "Order", "CLASS");
    // Sets a known window place, with a top edge above the screen that the request must correct to
    // 0.
    Options().NotesDlgHeight = 100;
    Options().NotesDlgWidth = 200;
    Options().NotesDlgTop = -5;
    Options().NotesDlgLeft = 10;
    bool accept = true;
    // The request is passed by reference: the dialog reads the caption and place from it and
    // writes the new text and place back.
    DictionaryCommandHooks.ShowNotesDialog.Replace([&](TDataDoc &, NotesDialogRequest &notes) {
        EXPECT_EQ(notes.Caption, "Notes: Order");
        EXPECT_EQ(notes.Top, 0) << "never above the desktop";
        // A # also starts section headings in a Definition, so the text shows that one inside a
        // note is stored and read back unchanged.
        notes.Text = "remember # this";
        notes.Left = 30;
        return accept;
    });
    EditEntryNotes(doc, e->ID);
    bool found = false;
    EXPECT_EQ(GetEntrySection(doc, e->ID, "Notes", found), "remember # this");
    // The left edge moved from 10 to 30 in the dialog, and the options keep it for the next time.
    EXPECT_EQ(Options().NotesDlgLeft, 30);
    accept = false;
    DictionaryCommandHooks.ShowNotesDialog.Replace([&](TDataDoc &, NotesDialogRequest &notes) {
        notes.Text = "dropped";
        return accept;
    });
    EditEntryNotes(doc, e->ID);
    // The dialog was not accepted, so its text is thrown away and the earlier note remains.
    EXPECT_EQ(GetEntrySection(doc, e->ID, "Notes", found), "remember # this");
}

} // namespace detail_dispatch_test
