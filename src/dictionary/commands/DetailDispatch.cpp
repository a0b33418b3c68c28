/*
 * Turns a dictionary entry, given by ID or by name, into a request for one dialog and shows it
 * through DictionaryCommandHooks. The chooser functions fill the request from the entry's kind
 * bits, the qualifier in its name and the language; the caller adds the entry ID and
 * RunDetailDialog shows it. Member dialogs share a navigator through the global MemberNavigator,
 * which lets one call walk through several members. Functions whose dialog may change the entry on
 * display note that entry first and show it again afterwards. When a hook is not available, the
 * user gets a message and no dialog opens.
 */
#include "dictionary/commands/DetailDispatch.h"

#include "app/core/AppGlobals.h"
#include "app/core/CommandNumbers.h"
#include "app/options/AppOptions.h"
#include "dictionary/form/DictionaryFormState.h"
#include "dictionary/current/EntryKinds.h"
#include "dictionary/details/EntryDetails.h"
#include "dictionary/files/CodeWindowBinding.h"
#include "dictionary/files/EntryFiles.h"
#include "dictionary/document/EntrySections.h"
#include "dictionary/document/TDictDoc.h"
#include "runtime/messages/MsgB.h"
#include "runtime/records/NameList.h"
#include "runtime/text/ShortStrings.h"
#include "runtime/dialogs/TMemberPreviousNext.h"

#include <QGuiApplication>
#include <QScreen>
#include <algorithm>

// ChooseDataType overwrites this on each call, before it checks for the picker, so the value
// changes even when no picker opens.
std::string DataTypeStartValue;

namespace {

// Language numbers, compared with the language argument or CurrentLanguage. A language without a
// row in a dialog table gets that table's standard dialog.
constexpr std::int16_t kCPlus = 1;
constexpr std::int16_t kJava = 3;
constexpr std::int16_t kPhp = 4;
constexpr std::int16_t kAda = 6;
constexpr std::int16_t kSQL = 8;
constexpr std::int16_t kCSharp = 11;
constexpr std::int16_t kXojo = 13;
constexpr MessageNumber kUndefinedEntry = 138;
// Longest name, in characters, used for a lookup or handed back by the stereotype and Ada package
// pickers; longer text is cut, not refused.
constexpr std::size_t kNameLength = 201;

std::uint32_t bit(const char *keyword)
{
    return EntryKindBit(keyword);
}

// The dialog by language, from a table per member kind.
struct LanguageDialog {
    std::int16_t Language;
    DetailDialog Dialog;
};

// Takes the first row whose language matches, so a second row for the same language would have no
// effect. Without a match it returns the fallback: with the attribute table, language 8 gives
// SQLAttribute and language 2 gives StdAttribute.
DetailDialog byLanguage(std::initializer_list<LanguageDialog> table, std::int16_t language, DetailDialog otherwise)
{
    for (const LanguageDialog &row : table) {
        if (row.Language == language)
            return row.Dialog;
    }
    return otherwise;
}

// Leaves EntryID unset, so the caller must fill it in before RunDetailDialog, which loads the
// members from it. A memberKind of 0 means a dialog without stepping.
DetailDialogRequest request(DetailDialog dialog, const std::string &name, std::int16_t memberKind = 0)
{
    DetailDialogRequest r;
    r.Dialog = dialog;
    r.EntryName = name;
    r.MemberKind = memberKind;
    return r;
}

// The caption text carries its own colon and space: "Flow Details: " with the entry Orders gives
// "Flow Details: Orders".
DetailDialogRequest flowRequest(DetailDialog dialog, const char *caption, const std::string &name)
{
    DetailDialogRequest r = request(dialog, name);
    r.Caption = std::string(caption) + name;
    return r;
}

// Views get their own dialog only while the enhanced data model is on; with it off, tables and
// views alike open in EditEntity.
DetailDialogRequest entityRequest(TDataDoc &dictionary, const TDDEntry &entry)
{
    DetailDialog dialog = DetailDialog::EditEntity;
    if (dictionary.fDefaults.EnhancedDataModel)
        dialog = (static_cast<std::uint32_t>(entry.Type) & entrykind::View) ? DetailDialog::ViewAttributes
                                                                            : DetailDialog::EnhancedEntity;
    return request(dialog, entry.Name);
}

// Looks up at most the first 201 characters of the name. The callers here take a result of 0 to
// mean that there is no such entry.
std::int32_t entryNamed(const TDataDoc &dictionary, const std::string &name)
{
    return dictionary.FindEntryID(name.substr(0, std::min(name.size(), kNameLength)));
}

// Keeps what the dictionary window shows across a dialog that may change or rename entries.
class LoadedEntryKeeper {
public:
    // Must be built before the dialog opens, because it reads the names as they are then. It holds
    // a reference to the dictionary, so it must not outlive it.
    LoadedEntryKeeper(TDataDoc &dictionary, std::int32_t entryID) : fDictionary(dictionary)
    {
        // The test for 0 matters: without it an entry ID of 0 would match a CurrentEntryID of 0
        // and count as loaded.
        fWasLoaded = entryID != 0 && dictionary.CurrentEntryID == entryID;
        if (fWasLoaded) {
            fName = EntryDisplayName(dictionary, entryID);
            // The selection may be another entry than the loaded one, so its name is kept
            // separately; a selection ID of 0 or less is kept as an empty name.
            const std::int32_t selected = dictionary.fState.SelectionID;
            fSelectionName = selected > 0 ? EntryDisplayName(dictionary, selected) : std::string();
        }
    }
    // Called explicitly and not from a destructor, so each caller decides where it falls among the
    // redraws. It does nothing when the entry was not the loaded one.
    void Restore()
    {
        if (fWasLoaded)
            ShowEntryAgain(fDictionary, fName, fSelectionName);
    }

private:
    TDataDoc &fDictionary;
    bool fWasLoaded = false;
    std::string fName;
    std::string fSelectionName;
};

// Reports the missing dialogs itself, so a caller just returns on false. Callers that test this
// before RunDetailDialog do so to avoid saving, refreshing or counting a change when no dialog can
// open.
bool detailsAvailable()
{
    if (DictionaryCommandHooks.ShowDetailDialog.Available())
        return true;
    ReportNotAvailable("Entry Details");
    return false;
}

// Does not look at the dialog's result: the change count goes up by one however the dialog was
// closed.
void afterClassDialog(TDataDoc &dictionary)
{
    UpdateCodeWindows(dictionary, false);
    RedrawDictionaryList(dictionary);
    dictionary.BumpChangeCount();
}

} // namespace

// The request always carries the attribute member kind, so RunDetailDialog offers stepping through
// the attributes whatever the language.
DetailDialogRequest AttributeDialogFor(const std::string &name, std::int16_t language)
{
    const DetailDialog dialog = byLanguage({{kCPlus, DetailDialog::CPlusAttribute},
                                            {kCSharp, DetailDialog::CSharpAttribute},
                                            {kJava, DetailDialog::JavaAttribute},
                                            {kXojo, DetailDialog::REALbasicAttribute},
                                            {kPhp, DetailDialog::PhpAttribute},
                                            {kSQL, DetailDialog::SQLAttribute},
                                            {kAda, DetailDialog::AdaAttribute}},
                                           language, DetailDialog::StdAttribute);
    return request(dialog, name, TMemberPreviousNext::kAttributes);
}

// Qualifier kind 3 marks an operation that belongs to a class. Only such a name gets stepping and
// the constructor and destructor flags; a plain routine name takes the shorter table at the end.
DetailDialogRequest OperationDialogFor(const std::string &name, std::int16_t language)
{
    if (QualifierKind(name) == 3) {
        const std::size_t q = FirstQualifier(name);
        const std::string classPart = name.substr(0, q);
        std::string memberPart = name.substr(q + 1);
        // Text from the first $ on is dropped before the class name is compared; with no $ the
        // whole member part stays. Shape.Shape$2 gives the class Shape and the member Shape, so it
        // counts as a constructor.
        memberPart = memberPart.substr(0, memberPart.find('$'));
        DetailDialogRequest r = request(byLanguage({{kCPlus, DetailDialog::CPlusOperation},
                                                    {kCSharp, DetailDialog::CSharpOperation},
                                                    {kJava, DetailDialog::JavaOperation},
                                                    {kXojo, DetailDialog::REALbasicOperation},
                                                    {kPhp, DetailDialog::PhpOperation},
                                                    {kAda, DetailDialog::AdaOperation}},
                                                   language, DetailDialog::StdOperation),
                                        name, TMemberPreviousNext::kOperations);
        // The comparison is exact, including upper and lower case. For Shape.~Shape the member
        // part is ~Shape, which sets Destructor and leaves Constructor false.
        r.Constructor = classPart == memberPart;
        // The test for an empty member part must come first, since front() on an empty string is
        // undefined.
        r.Destructor = !memberPart.empty() && memberPart.front() == '~';
        return r;
    }
    // There is no class to step through here, so the member kind stays 0 and the dialog is shown
    // once. SQL has its procedure dialog in this table but no row in the one above, where a class
    // operation falls back to StdOperation.
    return request(byLanguage({{kSQL, DetailDialog::SQLProcedure}, {kPhp, DetailDialog::PhpOperation}}, language,
                              DetailDialog::StdOperation),
                   name);
}

DetailDialogRequest PropertyDialogFor(const std::string &name, std::int16_t language)
{
    if (language == kCSharp)
        return request(DetailDialog::CSharpProperty, name, TMemberPreviousNext::kProperties);
    // Properties and events share one dialog outside C#, so a $ anywhere in the name decides which
    // list the stepping uses: Shape$Width steps through properties, Shape-Click through events.
    const bool property = name.find('$') != std::string::npos;
    return request(DetailDialog::PropertyEvent, name,
                   property ? TMemberPreviousNext::kProperties : TMemberPreviousNext::kEvents);
}

DetailDialogRequest EventDialogFor(const std::string &name, std::int16_t language)
{
    if (language == kCSharp)
        return request(DetailDialog::CSharpEvent, name, TMemberPreviousNext::kEvents);
    if (language == kSQL)
        return request(DetailDialog::Trigger, name, TMemberPreviousNext::kEvents);
    // C# has already returned above, and language 0 keeps the call on the shared PropertyEvent
    // dialog. The name still decides between property and event stepping.
    return PropertyDialogFor(name, 0);
}

// The order of the tests is the rule: an entry that fits several gets the first. Tables and
// classes come before all else, and an operation qualifier or bit wins over an attribute one. The
// custom-field template is tried last, so it never replaces a built-in dialog.
DetailDialogRequest ChooseEntryDetailDialog(TDataDoc &dictionary, std::int32_t entryID, std::int16_t language)
{
    const TDDEntry *entry = dictionary.EntryAt(entryID);
    if (!entry)
        return {};
    const auto type = static_cast<std::uint32_t>(entry->Type);
    const std::string &name = entry->Name;
    const std::int16_t qualifier = QualifierKind(name);
    DetailDialogRequest r;
    if (type & entrykind::TableLike) {
        r = entityRequest(dictionary, *entry);
    } else if (type & entrykind::ClassLike) {
        r = request(DetailDialog::EditClass, name);
    } else if (type & bit("FLOW")) {
        r = flowRequest(DetailDialog::Flow, "Flow Details: ", name);
    } else if (type & bit("STORE")) {
        r = flowRequest(DetailDialog::Store, "Store Details: ", name);
    } else if (type & bit("EXTERNAL")) {
        r = flowRequest(DetailDialog::External, "External Details: ", name);
    } else if (type & bit("MODULE")) {
        // Modules are caught before the qualifier tests, but OperationDialogFor still looks at the
        // name, so a module with a plain name opens without stepping.
        r = OperationDialogFor(name, language);
    } else if ((type & bit("RELATION")) && language == kSQL) {
        // Outside SQL a relation is not caught here and goes on to the later tests, so it may
        // still match a custom-field template.
        r = request(DetailDialog::Relation, name);
    } else if (type & bit("EVENT")) {
        // Only SQL and C# have an event dialog of their own at this point; in other languages an
        // entry with the event bit is shown as a causal transition.
        r = (language == kSQL || language == kCSharp) ? EventDialogFor(name, language)
                                                      : request(DetailDialog::CausalTransition, name);
    } else if (type & bit("STATE")) {
        r = request(DetailDialog::CausalState, name);
    } else if (qualifier == 3 || (type & entrykind::Operation)) {
        r = OperationDialogFor(name, language);
    } else if (qualifier == 2 || (type & entrykind::Attribute)) {
        r = AttributeDialogFor(name, language);
    } else if (qualifier == 4) {
        r = PropertyDialogFor(name, language);
    } else if (qualifier == 5) {
        r = EventDialogFor(name, language);
    } else if (const int tmpl = MatchDetailTemplate(dictionary, *entry); tmpl > 0) {
        r = request(DetailDialog::CustomDetail, name);
        r.TemplateNumber = tmpl;
    }
    // The ID is filled in once for all branches, and only when a dialog was found.
    if (r.Dialog != DetailDialog::None)
        r.EntryID = entryID;
    return r;
}

// Takes the request by value because the loop rewrites it for each member. The result returned is
// that of the last dialog shown; with no dialog to show it is an empty result.
DetailDialogResult RunDetailDialog(TDataDoc &dictionary, DetailDialogRequest r)
{
    if (r.Dialog == DetailDialog::None || !detailsAvailable())
        return {};
    auto &show = DictionaryCommandHooks.ShowDetailDialog;
    if (r.MemberKind == 0)
        return show(dictionary, r);
    TMemberPreviousNext navigator;
    navigator.LoadMembers(&dictionary, r.EntryID, r.MemberKind);
    // The previous navigator is kept because a detail dialog can be opened from within another
    // one. The global then points to a local object, so it must be put back before this function
    // returns.
    TMemberPreviousNext *outer = MemberNavigator;
    MemberNavigator = &navigator;
    DetailDialogResult result;
    // Each member is shown at most once per step; a dialog that does not step ends the loop. The
    // page a step left from stays in the navigator, so that the next member opens on it; a dialog
    // that took the navigator (AttachForm) has set its current position.
    for (std::size_t shown = 0; shown <= navigator.fMembers.size(); ++shown) {
        // Zero stands for no step. Without this reset, the position left from the previous member
        // would be read as a new step when the dialog is simply closed.
        navigator.fCurrent = 0;
        result = show(dictionary, r);
        if (navigator.fCurrent == 0 || navigator.fPosition == 0)
            break;
        const std::int32_t next = navigator.CurrentMember();
        if (next == 0)
            break;
        const DetailDialog dialog = r.Dialog;
        const std::int16_t kind = r.MemberKind;
        const std::string name = EntryDisplayName(dictionary, next);
        // Operations need a new request for each member, because the constructor and destructor
        // flags depend on the name. For the other kinds the old request is reused with a new ID
        // and name.
        if (kind == TMemberPreviousNext::kOperations)
            r = OperationDialogFor(name, CurrentLanguage);
        // Puts back the dialog and member kind of the first request, which OperationDialogFor may
        // have replaced, so that stepping stays in the same dialog and the same member list.
        r.Dialog = dialog;
        r.MemberKind = kind;
        r.EntryID = next;
        r.EntryName = name;
    }
    MemberNavigator = outer;
    navigator.FreeMembers();
    return result;
}

// Both early returns come before anything is saved or suspended, so a command with no dialog
// leaves the entry form alone. True means that a dialog was run, not that the user changed
// something.
bool ShowEntryDetails(TDataDoc &dictionary, std::int32_t entryID)
{
    DetailDialogRequest r = ChooseEntryDetailDialog(dictionary, entryID, CurrentLanguage);
    if (r.Dialog == DetailDialog::None)
        return false;
    if (!detailsAvailable())
        return false;
    LoadedEntryKeeper keeper(dictionary, entryID);
    SavePendingEntryEdits(dictionary);
    // Must be paired with ResumeAutoSave below; a return added between the two would leave
    // auto-save suspended.
    SuspendAutoSave();
    const bool classLike = r.Dialog == DetailDialog::EditClass || r.Dialog == DetailDialog::EditEntity
                           || r.Dialog == DetailDialog::EnhancedEntity || r.Dialog == DetailDialog::ViewAttributes;
    RunDetailDialog(dictionary, r);
    if (classLike)
        afterClassDialog(dictionary);
    keeper.Restore();
    ResumeAutoSave();
    return true;
}

void ShowAttributeDetails(TDataDoc &dictionary, const std::string &name)
{
    const std::int32_t id = entryNamed(dictionary, name);
    if (id == 0)
        return;
    // The dialog gets the name read from the entry that was found, not the caller's text, which
    // may have been cut for the lookup.
    DetailDialogRequest r = AttributeDialogFor(EntryDisplayName(dictionary, id), CurrentLanguage);
    r.EntryID = id;
    RunDetailDialog(dictionary, r);
}

void ShowOperationDetails(TDataDoc &dictionary, const std::string &name)
{
    const std::int32_t id = entryNamed(dictionary, name);
    if (id == 0) {
        // The message is put together in CustomMessage before ShowLastError runs, with the missing
        // name added at the end. LastError is cleared afterwards so that later code does not take
        // this error for its own.
        GetMessageText(kUndefinedEntry, CustomMessage);
        CustomMessage += name;
        LastError = kCustomMessage;
        ShowLastError();
        LastError = 0;
        return;
    }
    DetailDialogRequest r = OperationDialogFor(EntryDisplayName(dictionary, id), CurrentLanguage);
    r.EntryID = id;
    RunDetailDialog(dictionary, r);
}

void ShowPropertyDetails(TDataDoc &dictionary, const std::string &name)
{
    const std::int32_t id = entryNamed(dictionary, name);
    if (id == 0)
        return;
    DetailDialogRequest r = PropertyDialogFor(EntryDisplayName(dictionary, id), CurrentLanguage);
    r.EntryID = id;
    RunDetailDialog(dictionary, r);
}

void ShowEventDetails(TDataDoc &dictionary, const std::string &name)
{
    const std::int32_t id = entryNamed(dictionary, name);
    if (id == 0)
        return;
    DetailDialogRequest r = EventDialogFor(EntryDisplayName(dictionary, id), CurrentLanguage);
    r.EntryID = id;
    RunDetailDialog(dictionary, r);
}

namespace {

// A dialog without stepping for the entry of that ID (nothing for 0 or a free slot).
void showPlain(TDataDoc &dictionary, std::int32_t entryID, DetailDialog dialog, const char *caption = nullptr)
{
    if (!dictionary.EntryAt(entryID))
        return;
    const std::string name = EntryDisplayName(dictionary, entryID);
    // Both forms leave the member kind at 0, so RunDetailDialog shows the dialog once and creates
    // no navigator.
    DetailDialogRequest r = caption ? flowRequest(dialog, caption, name) : request(dialog, name);
    r.EntryID = entryID;
    RunDetailDialog(dictionary, r);
}

} // namespace

void ShowPropEventDetails(TDataDoc &dictionary, const std::string &name)
{
    const std::int32_t id = entryNamed(dictionary, name);
    if (id == 0)
        return;
    // Language 0 selects the shared PropertyEvent dialog even in a C# dictionary, unlike
    // ShowPropertyDetails and ShowEventDetails, which pass the current language.
    DetailDialogRequest r = PropertyDialogFor(EntryDisplayName(dictionary, id), 0);
    r.EntryID = id;
    RunDetailDialog(dictionary, r);
}

void ShowFlowDetails(TDataDoc &dictionary, const std::string &name)
{
    showPlain(dictionary, entryNamed(dictionary, name), DetailDialog::Flow, "Flow Details: ");
}

void ShowStoreDetails(TDataDoc &dictionary, const std::string &name)
{
    showPlain(dictionary, entryNamed(dictionary, name), DetailDialog::Store, "Store Details: ");
}

void ShowExternalEntityDetails(TDataDoc &dictionary, const std::string &name)
{
    showPlain(dictionary, entryNamed(dictionary, name), DetailDialog::External, "External Details: ");
}

// Checks neither the entry's kind nor the language, whereas ChooseEntryDetailDialog offers this
// dialog only for a relation in SQL.
void ShowRelationDetails(TDataDoc &dictionary, const std::string &name)
{
    showPlain(dictionary, entryNamed(dictionary, name), DetailDialog::Relation);
}

void ShowCausalTransitionDetails(TDataDoc &dictionary, std::int32_t entryID)
{
    showPlain(dictionary, entryID, DetailDialog::CausalTransition);
}

void ShowCausalStateDetails(TDataDoc &dictionary, std::int32_t entryID)
{
    showPlain(dictionary, entryID, DetailDialog::CausalState);
}

void ShowCustomFieldNames(TDataDoc &dictionary, std::int32_t entryID)
{
    const TDDEntry *entry = dictionary.EntryAt(entryID);
    // A missing entry is treated like one without a fitting template, so both end at the same
    // return.
    const int tmpl = entry ? MatchDetailTemplate(dictionary, *entry) : 0;
    if (tmpl == 0)
        return;
    DetailDialogRequest r = request(DetailDialog::CustomDetail, EntryDisplayName(dictionary, entryID));
    r.EntryID = entryID;
    r.TemplateNumber = tmpl;
    RunDetailDialog(dictionary, r);
}

std::string ShowClassDetails(TDataDoc &dictionary, std::int32_t entryID, bool editable)
{
    // The entry is tested first, so an unknown ID returns an empty name without a message about
    // missing dialogs.
    if (!dictionary.EntryAt(entryID) || !detailsAvailable())
        return {};
    LoadedEntryKeeper keeper(dictionary, entryID);
    DetailDialogRequest r = request(DetailDialog::EditClass, EntryDisplayName(dictionary, entryID));
    r.EntryID = entryID;
    r.Editable = editable;
    const DetailDialogResult result = RunDetailDialog(dictionary, r);
    keeper.Restore();
    afterClassDialog(dictionary);
    return result.OldName;
}

std::string ShowEntityDetails(TDataDoc &dictionary, std::int32_t entryID)
{
    const TDDEntry *entry = dictionary.EntryAt(entryID);
    if (!entry || !detailsAvailable())
        return {};
    LoadedEntryKeeper keeper(dictionary, entryID);
    // Copies the name and the choice of dialog out of the entry; the entry pointer is not used
    // after the dialog, which may have changed the entries.
    DetailDialogRequest r = entityRequest(dictionary, *entry);
    r.EntryID = entryID;
    const DetailDialogResult result = RunDetailDialog(dictionary, r);
    keeper.Restore();
    afterClassDialog(dictionary);
    return result.OldName;
}

std::string ChooseDataType(TDataDoc &dictionary, const std::string &current)
{
    // A longer type loses its end: "unsigned long long int" becomes "unsigned long long i".
    DataTypeStartValue = current.substr(0, std::min<std::size_t>(current.size(), 20));
    if (!DictionaryCommandHooks.SelectDataType.Available()) {
        ReportNotAvailable("Select Data Type");
        return {};
    }
    return DictionaryCommandHooks.SelectDataType(dictionary, DataTypeStartValue);
}

void ChooseStereotype(std::string &name)
{
    if (!DictionaryCommandHooks.SelectStereotype.Available()) {
        ReportNotAvailable("Select Stereotype");
        return;
    }
    // The picker works on a copy, so the caller's name stays as it was when the picker returns
    // false.
    std::string chosen = name;
    if (DictionaryCommandHooks.SelectStereotype(chosen))
        name = chosen.substr(0, std::min(chosen.size(), kNameLength));
}

std::string ChooseAdaPackage(TDataDoc &dictionary, const std::string &className)
{
    const std::string given = className.substr(0, std::min(className.size(), kNameLength));
    if (!DictionaryCommandHooks.SelectAdaPackage.Available()) {
        ReportNotAvailable("Select Ada Package");
        return given;
    }
    // Saving and restoring the detail buffers belong together around the picker; a return between
    // them would skip the restore.
    SaveDetailBuffers(dictionary);
    std::string chosen = DictionaryCommandHooks.SelectAdaPackage(dictionary, given);
    RestoreDetailBuffers(dictionary);
    // An empty choice keeps the given class name, so the result is empty only if the caller passed
    // an empty name.
    return chosen.empty() ? given : chosen.substr(0, std::min(chosen.size(), kNameLength));
}

void EditEntryNotes(TDataDoc &dictionary, std::int32_t entryID)
{
    if (!dictionary.EntryAt(entryID))
        return;
    if (!DictionaryCommandHooks.ShowNotesDialog.Available()) {
        ReportNotAvailable("Notes");
        return;
    }
    LoadedEntryKeeper keeper(dictionary, entryID);
    SavePendingEntryEdits(dictionary);
    AppOptionsRecType &options = Options();
    NotesDialogRequest notes;
    notes.Caption = "Notes: " + EntryDisplayName(dictionary, entryID);
    bool found = false;
    notes.Text = GetEntrySection(dictionary, entryID, "Notes", found);
    // A stored height of 0 or less means there is no place to reuse, and the request keeps its own
    // default position and size.
    if (options.NotesDlgHeight > 0) {
        // Used when there is no primary screen: 32768 is one more than the largest size stored
        // below, so the size limits then cut nothing.
        int deskWidth = 1 << 15, deskHeight = 1 << 15;
        if (const QScreen *screen = QGuiApplication::primaryScreen()) {
            deskWidth = screen->availableGeometry().width();
            deskHeight = screen->availableGeometry().height();
        }
        notes.Height = std::min<int>(options.NotesDlgHeight, deskHeight);
        notes.Width = std::min<int>(std::max<int>(options.NotesDlgWidth, 0), deskWidth);
        notes.Top = std::max<int>(options.NotesDlgTop, 0);
        // A dialog that would run past the bottom moves to the top edge: top 700 and height 600 on
        // a desktop 1080 high give 1300, so the top becomes 0.
        if (notes.Top + notes.Height > deskHeight)
            notes.Top = 0;
        notes.Left = std::max<int>(options.NotesDlgLeft, 0);
        // Sideways it moves only as far as needed: left 1500 and width 800 on a desktop 1920 wide
        // give 2300, so the left becomes 1120.
        if (notes.Left + notes.Width > deskWidth)
            notes.Left = std::max(deskWidth - notes.Width, 0);
    }
    // The text is stored only when the dialog returns true; the position and size below are kept
    // either way.
    if (DictionaryCommandHooks.ShowNotesDialog(dictionary, notes))
        SetEntrySection(dictionary, entryID, "Notes", notes.Text, false);
    // Limits a value to the 16-bit range before the cast; otherwise 40000 would turn into -25536.
    const auto clip16 = [](int v) { return static_cast<std::int16_t>(std::clamp(v, -32768, 32767)); };
    options.NotesDlgTop = clip16(notes.Top);
    options.NotesDlgLeft = clip16(notes.Left);
    options.NotesDlgHeight = clip16(notes.Height);
    options.NotesDlgWidth = clip16(notes.Width);
    keeper.Restore();
    RedrawDictionaryList(dictionary);
}

// Looks at the loaded entry only, and with none loaded it answers false for every command.
bool CanShowEntryDetails(TDataDoc &dictionary, CommandNumber command)
{
    const TDDEntry *entry = dictionary.EntryAt(dictionary.CurrentEntryID);
    if (!entry)
        return false;
    switch (command) {
    // These tests are separate from those in ChooseEntryDetailDialog, so a new kind of entry must
    // be added in both places to be offered here and shown there.
    case cmdDetails: {
        const auto type = static_cast<std::uint32_t>(entry->Type);
        const std::int16_t qualifier = QualifierKind(entry->Name);
        if (type
            & (entrykind::ClassLike | entrykind::TableLike | bit("FLOW") | bit("STORE") | bit("EXTERNAL")
               | entrykind::Event | entrykind::Attribute | entrykind::Operation))
            return true;
        if ((type & bit("RELATION")) && CurrentLanguage == kSQL)
            return true;
        // An SQL dictionary's modules are its stored routines, whose code the SQL Procedure dialog
        // edits: without Details the dictionary window would offer no way to it.
        if ((type & bit("MODULE")) && CurrentLanguage == kSQL)
            return true;
        if ((type & entrykind::Property) && CurrentLanguage == kCSharp)
            return true;
        if (qualifier == 3 || qualifier == 2)
            return true;
        return MatchDetailTemplate(dictionary, *entry) > 0;
    }
    case cmdCode:
        // Only an access value of 1 turns the Code command off.
        return dictionary.GetEntryNamespaceAccess(entry->ID) != 1;
    case cmdNotes: // every entry has notes
    case cmdSpecification:
    case cmdHTML:
    case cmdTest:
        return true;
    default:
        return false;
    }
}

// True means that the number is one of these commands, not that anything opened: the result of
// ShowEntryDetails is dropped. CanShowEntryDetails is not asked here, so a caller that wants that
// check makes it first.
bool RunEntryCommand(TDataDoc &dictionary, std::int32_t entryID, CommandNumber number)
{
    switch (number) {
    case cmdDetails:
        ShowEntryDetails(dictionary, entryID);
        return true;
    case cmdCode:
        OpenEntryCode(dictionary, entryID);
        return true;
    case cmdSpecification:
        OpenEntrySpec(dictionary, entryID);
        return true;
    case cmdHTML:
        OpenEntryHTML(dictionary, entryID);
        return true;
    case cmdNotes:
        EditEntryNotes(dictionary, entryID);
        return true;
    case cmdTest:
        OpenEntryTest(dictionary, entryID);
        return true;
    default:
        return false;
    }
}
