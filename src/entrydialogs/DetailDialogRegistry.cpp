/*
 * Connects requests for an entry's details with the dialogs that show them. Dialog parts register
 * one function per kind in a shared table, and a request from the dictionary commands is looked up
 * there and either passed on or answered with a "not available" message. A request from a diagram
 * shape takes another way in: it names an entry, which is handed to the dictionary's own detail
 * commands on the current dictionary. RegisterDetailDialogDispatch installs both entry points in
 * their hooks, so neither is reached through the hooks before it has run.
 */
#include "entrydialogs/DetailDialogRegistry.h"

#include "app/services/NotAvailable.h"
#include "diagram/services/DiagramLinkServices.h"
#include "dictionary/commands/DetailDispatch.h"
#include "dictionary/document/TDictDoc.h"
#include "runtime/services/ServiceTable.h"

#include <array>
#include <cstddef>

namespace {

// Derived from CustomDetail, which must therefore stay the last kind: one added behind it would be
// treated as unknown. The title table has this size and is indexed by the kind's value, so a new
// kind needs its title at the same position; a missing one would leave a null pointer at the end.
constexpr std::size_t kDialogKinds = static_cast<std::size_t>(DetailDialog::CustomDetail) + 1;

// One function per dialog kind; a second registration for a kind is refused and recorded, so
// which dialog opens never depends on the order the parts are wired in.
ServiceTable<DetailDialog, DetailDialogFunction> &registry()
{
    // Built on the first call, so a part that registers during static initialization still finds a
    // constructed table.
    static ServiceTable<DetailDialog, DetailDialogFunction> functions;
    return functions;
}

bool knownDialog(DetailDialog dialog)
{
    // None is a valid index for the titles but not a dialog, so it is refused here. A negative
    // value becomes a very large one in the cast and fails the range test.
    return dialog != DetailDialog::None && static_cast<std::size_t>(dialog) < kDialogKinds;
}

std::size_t slotOf(DetailDialog dialog)
{
    const auto index = static_cast<std::size_t>(dialog);
    // Falls back to the slot of None, so an out-of-range kind gets the title "Entry Details"
    // instead of reading past the table.
    return index < kDialogKinds ? index : 0;
}

// The dialog's title as the user knows it, for the "not available" message.
constexpr std::array<const char *, kDialogKinds> kTitles = {
    "Entry Details",                  // None
    "Entity Attributes",              // EditEntity
    "Entity Attributes",              // EnhancedEntity
    "View Attributes",                // ViewAttributes
    "Class Attributes & Operations",  // EditClass
    "Flow Details",                   // Flow
    "Store Details",                  // Store
    "External Details",               // External
    "C++ Attribute Details",          // CPlusAttribute
    "C# Attribute Details",           // CSharpAttribute
    "Java Attribute Details",         // JavaAttribute
    "Xojo Attribute Details",         // REALbasicAttribute
    "PHP Attribute Details",          // PhpAttribute
    "SQL Column Details",             // SQLAttribute
    "Ada Attribute Details",          // AdaAttribute
    "Attribute Details",              // StdAttribute
    "C++ Operation Details",          // CPlusOperation
    "C# Operation Details",           // CSharpOperation
    "Java Operation Details",         // JavaOperation
    "Xojo Operation Details",         // REALbasicOperation
    "PHP Operation Details",          // PhpOperation
    "Ada Operation Details",          // AdaOperation
    "Operation Details",              // StdOperation
    "SQL Procedure",                  // SQLProcedure
    "C# Property Details",            // CSharpProperty
    "C# Event Details",               // CSharpEvent
    "Trigger Details",                // Trigger
    "Generic Property/Event Details", // PropertyEvent
    "Relation Details",               // Relation
    "Causal Transition Details",      // CausalTransition
    "Causal State Details",           // CausalState
    "Custom Details",                 // CustomDetail
};

std::int32_t entryNamed(TDataDoc &dictionary, const std::string &name)
{
    return dictionary.FindEntryID(name);
}

// A shape's Details: the same dialogs as the dictionary's own Details command, on the current
// dictionary's entry of that name.
void openEntryDetails(EntryDetailDialog dialog, const std::string &name)
{
    // With no current dictionary the request ends silently, without a message.
    TDataDoc *dictionary = CurrentDictionary();
    if (!dictionary)
        return;
    TDataDoc &d = *dictionary;
    // The first group of commands takes the entry's name as it is; Class, Entity, CustomFields and
    // the two causal kinds work on an id, so the name is looked up first. There is no default
    // branch, and a value not listed does nothing.
    switch (dialog) {
    case EntryDetailDialog::Attribute:
        ShowAttributeDetails(d, name);
        break;
    case EntryDetailDialog::Operation:
        ShowOperationDetails(d, name);
        break;
    case EntryDetailDialog::Property:
        ShowPropertyDetails(d, name);
        break;
    case EntryDetailDialog::Event:
        ShowEventDetails(d, name);
        break;
    case EntryDetailDialog::Relation:
        ShowRelationDetails(d, name);
        break;
    case EntryDetailDialog::Flow:
        ShowFlowDetails(d, name);
        break;
    case EntryDetailDialog::Store:
        ShowStoreDetails(d, name);
        break;
    case EntryDetailDialog::ExternalEntity:
        ShowExternalEntityDetails(d, name);
        break;
    case EntryDetailDialog::Class:
        // The id is also the condition: 0 means no such entry, and no dialog opens. The id cases
        // below work the same way.
        if (const std::int32_t id = entryNamed(d, name))
            ShowClassDetails(d, id, true);
        break;
    case EntryDetailDialog::Entity:
        if (const std::int32_t id = entryNamed(d, name))
            ShowEntityDetails(d, id);
        break;
    case EntryDetailDialog::CustomFields:
        if (const std::int32_t id = entryNamed(d, name))
            ShowCustomFieldNames(d, id);
        break;
    case EntryDetailDialog::CausalState:
        if (const std::int32_t id = entryNamed(d, name))
            ShowCausalStateDetails(d, id);
        break;
    case EntryDetailDialog::CausalTransition:
        if (const std::int32_t id = entryNamed(d, name))
            ShowCausalTransitionDetails(d, id);
        break;
    }
}

} // namespace

// An unknown kind, None included, is dropped without a message. As a kind's first function is
// kept, replacing it means unregistering it first.
void RegisterDetailDialog(DetailDialog dialog, DetailDialogFunction show)
{
    if (knownDialog(dialog))
        registry().Register(dialog, std::move(show));
}

void UnregisterDetailDialog(DetailDialog dialog)
{
    registry().Unregister(dialog);
}

bool DetailDialogRegistered(DetailDialog dialog)
{
    // The range test comes first, so None and out-of-range values answer false without a table
    // lookup.
    return knownDialog(dialog) && registry().Available(dialog);
}

std::string DetailDialogTitle(DetailDialog dialog)
{
    // Flow, for example, gives "The Flow Details dialog", and None gives "The Entry Details
    // dialog".
    return std::string("The ") + kTitles[slotOf(dialog)] + " dialog";
}

DetailDialogResult ShowRegisteredDetailDialog(TDataDoc &dictionary, const DetailDialogRequest &request)
{
    // The pointer is null for an unknown kind as well as for a known one nobody registered, so
    // both end in the same message.
    const DetailDialogFunction *show = knownDialog(request.Dialog) ? registry().Find(request.Dialog) : nullptr;
    if (!show) {
        ReportNotAvailable(DetailDialogTitle(request.Dialog));
        // The caller gets a default-constructed result, as no dialog ran to fill one.
        return {};
    }
    return (*show)(dictionary, request);
}

void RegisterDetailDialogDispatch()
{
    DictionaryCommandHooks.ShowDetailDialog.Register(ShowRegisteredDetailDialog);
    DiagramLinkHooks.OpenEntryDetails.Register(openEntryDetails);
}
