/*
 * Answers other parts' questions about the current dictionary and the current requirement
 * document, and tests document types. The dictionary functions fetch the current dictionary, ask
 * it for its DictionaryDocumentApi and give up when either is absent. Both pick functions share
 * one dialog routine, while expansion runs through a recursive helper that collects primitive
 * names in the caller's list. Problems met while expanding become lines of the report being built,
 * so they leave no line when there is no report.
 */
#include "app/core/DocumentHelpers.h"

#include "app/core/AppGlobals.h"
#include "app/core/TApp.h"
#include "app/core/TCommand.h"
#include "app/core/TDocument.h"
#include "app/documents/DocumentPaths.h"
#include "app/documents/DocumentSlots.h"
#include "app/services/DictionaryDocumentApi.h"
#include "app/services/EntryDocumentApi.h"
#include "app/services/NotAvailable.h"
#include "app/services/RequirementServices.h"
#include "runtime/messages/MsgB.h"
#include "runtime/text/ReportBuffer.h"
#include "runtime/xml/XMLNode.h"

#include <algorithm>
#include <array>
#include <utility>
#include <memory>
#include <string_view>

namespace {

// Only the letters a to z change; accented Windows-1252 letters keep their bytes, so names that
// differ in the case of such a letter stay different even where case is ignored.
std::string upper(std::string s)
{
    for (char &c : s)
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
    return s;
}

// A document without an EntryApi counts as not case-sensitive, so its names are compared in
// capitals.
bool caseSensitive(TDocument &dictionary)
{
    EntryDocumentApi *api = dictionary.EntryApi();
    return api && api->VerifyRange().CaseSensitive;
}

bool showEntries(const std::string *preselect, std::string &chosen)
{
    TDocument *dictionary = CurrentDictionaryDocument();
    if (!dictionary)
        return false;
    DictionaryDocumentApi *api = dictionary->DictionaryApi();
    if (!api) {
        ReportNotAvailable("The Dictionary Entries dialog");
        return false;
    }
    std::string wanted;
    if (preselect)
        wanted = caseSensitive(*dictionary) ? *preselect : upper(*preselect);
    const bool ok = api->ShowEntriesDialog(preselect ? &wanted : nullptr, chosen);
    // The cut comes before the result is returned, so `chosen` keeps to 200 bytes on Cancel too.
    if (chosen.size() > 200)
        chosen.resize(200);
    return ok;
}

void reportLine(MessageNumber number, const std::string &name)
{
    if (!FastReport)
        return;
    std::string text;
    GetMessageText(number, text);
    FastReport->AddShortStringValue("   " + text + name + LineSeparator);
}

// State of one expansion. `failed` is only ever set, so one bad part makes the whole answer false
// while the other parts are still expanded.
struct Expansion {
    std::vector<std::string> &list;
    int depth = 0;
    bool failed = false;
    bool notAvailableShown = false;
    // The entries being expanded, from the one asked for down to the current one: an entry that
    // comes back among its own parts is a loop. Without this a loop through an entry made of two
    // or more parts would be followed 50 levels deep in every branch, which never ends.
    std::vector<std::pair<const TDocument *, std::string>> path;

    // Adds a primitive once, by the case rule of the dictionary it was found in: "Name" after
    // "NAME" is dropped unless that dictionary is case-sensitive. Names the caller already had in
    // the list count as well.
    void add(TDocument &dictionary, const std::string &name)
    {
        const bool exact = caseSensitive(dictionary);
        const auto same = [&](const std::string &listed) {
            return exact ? listed == name : upper(listed) == upper(name);
        };
        if (std::none_of(list.begin(), list.end(), same))
            list.push_back(name);
    }

    void expand(TDocument &dictionary, const std::string &name)
    {
        // `depth` is 0 for the entry asked for, so 50 nested levels are expanded and the next one
        // is refused.
        if (depth >= 50) {
            failed = true;
            reportLine(2888, name);
            return;
        }
        // These marks can stand among an entry's parts without being entries; looking them up
        // could report them as undefined, so they are passed over silently.
        static constexpr std::array<std::string_view, 5> kMarks{"@", "*", "^", "!", "&"};
        if (std::find(kMarks.begin(), kMarks.end(), name) != kMarks.end())
            return;
        const std::string key = caseSensitive(dictionary) ? name : upper(name);
        // The dictionary is part of the key, so an alias to the same name in another dictionary is
        // no loop. With A made of B and B made of A, the path holds A and B when A comes again,
        // and that is reported.
        if (std::find(path.begin(), path.end(), std::make_pair(static_cast<const TDocument *>(&dictionary), key))
            != path.end()) {
            failed = true;
            reportLine(2888, name);
            return;
        }
        DictionaryDocumentApi *api = dictionary.DictionaryApi();
        if (!api) {
            // An alias into a document that is no dictionary.
            failed = true;
            reportLine(138, name);
            return;
        }
        ++depth;
        path.emplace_back(&dictionary, key);
        const EntryMakeup makeup = api->EntryMakeupOf(name);
        switch (makeup.kind) {
        case EntryMakeup::Kind::Undefined:
            failed = true;
            reportLine(138, name);
            break;
        case EntryMakeup::Kind::Alias:
            if (makeup.aliasDictionary) {
                // An alias without a name of its own means the same name in the other dictionary.
                expand(*makeup.aliasDictionary, makeup.aliasName.empty() ? name : makeup.aliasName);
            } else {
                failed = true;
                reportLine(157, makeup.aliasName);
            }
            break;
        case EntryMakeup::Kind::Entry:
            // An entry without parts is itself a primitive. If A is made of B and C, and B of D,
            // the list receives D and then C.
            if (makeup.names.empty())
                add(dictionary, name);
            for (const std::string &part : makeup.names)
                expand(dictionary, part);
            break;
        case EntryMakeup::Kind::NotAvailable:
            failed = true;
            if (!notAvailableShown)
                ReportNotAvailable("Expanding dictionary entries into primitives");
            notAvailableShown = true;
            break;
        }
        // Every case above leaves by break, so this undoes the push. An entry shared by two
        // branches is therefore expanded in both and not taken for a loop.
        path.pop_back();
        --depth;
    }
};

} // namespace

bool IsDiagramFileType(const std::string &type)
{
    static constexpr std::array<std::string_view, 8> kinds{"DESD", "MDFD", "MERD", "CLAS",
                                                           "MTSK", "MOBJ", "MFRM", "MSTD"};
    return std::find(kinds.begin(), kinds.end(), type) != kinds.end();
}

bool PickDictionaryEntry(std::string &name)
{
    // The dialog may post and commit commands of its own; the one the user can undo now stays.
    std::unique_ptr<TCommand> kept = App ? std::move(App->fLastCommand) : nullptr;
    // The flag is saved apart from the command and written back after the dialog, so the user's
    // Undo is offered just as before.
    const bool canUndo = kept && kept->fCanUndo;
    std::string chosen;
    const bool ok = showEntries(nullptr, chosen);
    if (App) {
        // What the dialog left as last command is committed first; only then does the kept command
        // take its place.
        App->CommitLastCommand();
        if (kept) {
            kept->fCanUndo = canUndo;
            App->fLastCommand = std::move(kept);
        }
    }
    if (ok)
        name = chosen;
    return ok;
}

bool PickDictionaryEntryPreselected(std::string &name)
{
    std::string chosen;
    const std::string given = name.substr(0, 200);
    if (!showEntries(&given, chosen))
        return false;
    name = chosen;
    return true;
}

bool IsDocListedInRqt(const platform::FilePath &fileName, const std::string &type)
{
    TDocument *requirements = CurrentRqtDocument();
    if (!requirements || !RequirementHooks.RequirementIsProtected.Available()
        || RequirementHooks.RequirementIsProtected(*requirements))
        return false;
    const TypedBlock *list = RqtSlots.Taken(CurrentRqtSlot) ? RqtSlots[CurrentRqtSlot].references : nullptr;
    if (!list)
        return false;
    for (int i = 0, n = DocumentReferenceCount(*list); i < n; ++i) {
        if (!RecordedNameIsFile(DocumentReferenceName(*list, i), fileName))
            continue;
        const std::string listed = DocumentReferenceType(*list, i);
        // The match goes one way: a file listed as CLAS answers for MERD, but one listed as MERD
        // does not answer for CLAS.
        if (listed == type || (listed == "CLAS" && type == "MERD"))
            return true;
    }
    return false;
}

void LoadEntryDetailsText(const std::string &name)
{
    TDocument *dictionary = CurrentDictionaryDocument();
    DictionaryDocumentApi *api = dictionary ? dictionary->DictionaryApi() : nullptr;
    if (!api)
        return;
    const std::string text = api->EntryDetailsText(name.substr(0, 200));
    if (!text.empty())
        AppendToReportBlock(text);
}

// False can still come with a longer `list`: primitives found before or after the failing part
// stay in it.
bool ExpandEntryToPrimitives(const std::string &name, std::vector<std::string> &list)
{
    TDocument *dictionary = CurrentDictionaryDocument();
    if (!dictionary || !dictionary->DictionaryApi())
        return false;
    Expansion expansion{list, 0, false, false, {}};
    expansion.expand(*dictionary, name);
    return !expansion.failed;
}
