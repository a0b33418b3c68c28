/*
 * Moves names from one namespace prefix to another, in the dictionary, in open requirement
 * documents and in open diagrams. RenameNamespace directs the work: it renames the dictionary's
 * entries first and passes the old names that were renamed on to each diagram, where state table
 * cells may use them. Entry names are gathered completely before the first one changes. The same
 * two helpers decide whether a name belongs to the namespace and what it becomes, so entries,
 * shapes and cells follow one naming rule.
 */
#include "dicttools/defaults/NamespaceRenaming.h"

#include "app/core/AppGlobals.h"
#include "app/core/TApp.h"
#include "diagram/model/ShapeIterators.h"
#include "diagram/model/TMultiDoc.h"
#include "dictionary/DictionaryWindowAndTeamApi.h"
#include "dictionary/form/DictionaryFormState.h"
#include "dictionary/composition/MemberLists.h"
#include "dictionary/files/CodeWindowBinding.h"
#include "dictionary/model/EntryWalk.h"
#include "dictionary/document/TDictDoc.h"
#include "dictionary/namespaces/ApplyNamespace.h"
#include "dictionary/services/DictionaryNamespaceServices.h"
#include "runtime/records/CodeTables.h"
#include "runtime/text/ShortStrings.h"
#include "runtime/text/TextChars.h"
#include "shapes/base/TDgmShape.h"

#include <QApplication>

#include <unordered_set>

namespace {

// Longest name a rename may produce; NameUnderNamespace cuts the end off anything longer.
constexpr std::size_t kNameLength = 201;

bool isRequirementDocument(const TDocument &document)
{
    return document.itsFileType == "MRQT" || document.itsFileType == "TRQT";
}

} // namespace

bool NameInNamespace(const std::string &name, const std::string &nameSpace, bool caseSensitive)
{
    // A name without a colon belongs to no namespace, and an empty namespace matches nothing, so
    // unprefixed names are never picked up by a rename.
    if (nameSpace.empty() || name.find(':') == std::string::npos)
        return false;
    const std::string prefix = NamespacePrefix(name);
    return caseSensitive ? prefix == nameSpace : textchars::lowerAscii(prefix) == textchars::lowerAscii(nameSpace);
}

std::string NameUnderNamespace(const std::string &name, const std::string &newNamespace)
{
    const std::string bare = StripNamespacePrefix(name);
    // "Old:Customer" moved to "New" becomes "New:Customer"; with an empty new namespace the prefix
    // simply goes and "Customer" remains.
    std::string renamed = newNamespace.empty() ? bare : newNamespace + ":" + bare;
    if (renamed.size() > kNameLength)
        renamed.resize(kNameLength);
    return renamed;
}

std::vector<std::string> RenameEntriesInNamespace(TDictDoc &document, const std::string &oldNamespace,
                                                  const std::string &newNamespace,
                                                  const NamespaceRenameProgress &progress)
{
    const bool caseSensitive = document.fState.CaseSensitive;
    const bool dictionary = document.IsDataDictionary();
    std::vector<std::string> names;
    std::unordered_set<std::string> listed;
    const auto add = [&](const std::string &name) {
        // The key follows the dictionary's case rule, so an entry met both in the walk and as a
        // member of another is listed once, in the spelling found first.
        if (!name.empty() && listed.insert(MakeEntryKey(name, caseSensitive)).second)
            names.push_back(name);
    };
    {
        // The walk has a block of its own and only collects names, so it is over before any rename
        // changes the entries it steps through.
        EntryWalk walk;
        TDDEntry *entry = nullptr;
        while (document.BinaryEach(walk, document.fState.StartID, entry)) {
            if (!NameInNamespace(entry->Name, oldNamespace, caseSensitive))
                continue;
            // An owner goes into the list before the members of its Composition, so it is also
            // renamed before those it brings in.
            add(entry->Name);
            // The members an entity's Composition lists move with it only when they are in the
            // namespace too: a shared attribute of another namespace is not this namespace's to
            // rename (the change is promised to touch only names that use the old namespace).
            if (dictionary && !IsClassLikeEntry(static_cast<std::uint32_t>(entry->Type)))
                for (const std::string &member : ParseAttributeNames(entry->Composition, false, true))
                    if (NameInNamespace(member, oldNamespace, caseSensitive))
                        add(member);
        }
    }

    std::vector<std::string> renamed;
    if (!names.empty()) {
        // The marks are cleared on both sides of the renaming: here so that none from earlier work
        // reaches the renamer, and after Finish so that none stays behind. Ids without an entry
        // are passed over.
        for (std::int32_t id = 1; id <= document.MaxID(); ++id)
            if (TDDEntry *entry = document.EntryAt(id))
                entry->Referenced = false;
        EntryGroupRenamer renamer(document);
        for (std::size_t i = 0; i < names.size(); ++i) {
            // Reports the first name, every hundredth after it and the last: 250 names give 1,
            // 101, 201 and 250. Names skipped below count as well.
            if (progress && (i % 100 == 0 || i + 1 == names.size()))
                progress("...Renaming entry " + std::to_string(i + 1) + " of " + std::to_string(names.size()));
            // A listed name that no longer names an entry (a member renamed with its owner) is
            // skipped.
            if (document.FindEntryID(names[i]) == 0)
                continue;
            // The old name is kept, not the new one, and only when the rename succeeded;
            // RenameObjectsInNamespace needs the old spelling to find cells.
            if (renamer.Rename(NameUnderNamespace(names[i], newNamespace), names[i]))
                renamed.push_back(names[i]);
        }
        // Called once after the whole group, while the Referenced marks are still as the renames
        // left them.
        renamer.Finish();
        for (std::int32_t id = 1; id <= document.MaxID(); ++id)
            if (TDDEntry *entry = document.EntryAt(id))
                entry->Referenced = false;
    }

    // No entry stays current and the form is emptied, so it cannot go on showing an entry under
    // its old name. This part runs even when no name matched.
    document.CurrentEntryID = 0;
    if (DictionaryWindowApi *window = document.WindowApi())
        window->EmptyEntryForm();
    // Only a data dictionary has code windows to update here; for a requirement document the cast
    // gives null and the step is skipped.
    if (auto *data = dynamic_cast<TDataDoc *>(&document))
        UpdateCodeWindows(*data, false);
    RedrawDictionaryList(document);
    document.BumpChangeCount();
    return renamed;
}

bool RenameObjectsInNamespace(TMultiDoc &diagram, const std::string &oldNamespace, const std::string &newNamespace,
                              const std::vector<std::string> &entryNames)
{
    const bool caseSensitive = diagram.CaseSensitive;
    bool changed = false;
    // Starts with the names renamed in the dictionary, because a cell can use an entry that no
    // shape of this diagram shows; the walk adds the names found on shapes.
    std::vector<std::string> cellNames = entryNames;
    ShapeWalk walk;
    TDgmShape *shape = nullptr;
    while (EachDocumentShapeDo(diagram, walk, shape)) {
        const std::string name = shape->EntryName();
        if (!NameInNamespace(name, oldNamespace, caseSensitive))
            continue;
        shape->SetEntryName(NameUnderNamespace(name, newNamespace));
        shape->fSequenceNumber = -1;
        cellNames.push_back(name);
        changed = true;
    }
    // Cells exist only in state table diagrams, and the service that renames them must be
    // available; otherwise the shapes alone are renamed.
    if (diagram.itsFileType == "MSTD" && DictionaryNamespaceHooks.RenameStateTableCells.Available()) {
        std::unordered_set<std::string> done;
        for (const std::string &name : cellNames) {
            // Case is ignored here whatever the diagram's setting, since some names come from the
            // dictionary, which has its own case rule. `done` compares exactly, so two spellings
            // of a name are each handed on, but identical ones once.
            if (!NameInNamespace(name, oldNamespace, false) || !done.insert(name).second)
                continue;
            // The call stands to the left of || so that it runs for each name; with `changed`
            // first, the cells after the first success would be left alone.
            changed = DictionaryNamespaceHooks.RenameStateTableCells(diagram, name,
                                                                     NameUnderNamespace(name, newNamespace))
                      || changed;
        }
    }
    if (changed)
        diagram.BumpChangeCount();
    return changed;
}

void RenameNamespace(TDataDoc &dictionary, const NamespaceRenameRequest &request,
                     const NamespaceRenameProgress &progress)
{
    const auto say = [&](const std::string &message) {
        if (progress)
            progress(message);
    };
    // Without an old namespace there is nothing to match, so no document is touched or has its
    // change count raised.
    if (request.OldNamespace.empty())
        return;
    std::vector<std::string> renamed;
    if (request.DoRenameEntries) {
        say("...Renaming dictionary entries.");
        // Done before the diagrams because they take this list. If entries are not to be renamed
        // it stays empty, and a diagram works from the names on its own shapes.
        renamed = RenameEntriesInNamespace(dictionary, request.OldNamespace, request.NewNamespace, progress);
    }
    if (!App || (!request.DoRenameRqts && !request.DoRenameObjects))
        return;
    std::vector<TDocument *> documents;
    std::int16_t cursor = 0;
    TDocument *document = nullptr;
    // The open documents are listed first, so the cursor has finished its round before any of them
    // is changed.
    while (App->ForAllDocumentsDo(cursor, document))
        documents.push_back(document);
    for (TDocument *open : documents) {
        // The dictionary had its turn above, if that was asked for, and must not be handled again
        // as one of the open documents.
        if (open == &dictionary)
            continue;
        // A requirement document is settled in this branch even when its renaming was not asked
        // for, so it never reaches the diagram test. The names it returns are not used: diagrams
        // receive only those from the dictionary.
        if (auto *requirements = dynamic_cast<TDictDoc *>(open); requirements && isRequirementDocument(*open)) {
            if (request.DoRenameRqts) {
                say("...Renaming requirement entries.");
                RenameEntriesInNamespace(*requirements, request.OldNamespace, request.NewNamespace, progress);
            }
        } else if (TMultiDoc *diagram = AsMultiDoc(open); diagram && request.DoRenameObjects) {
            say("...Renaming diagram objects: " + diagram->fFilename.inMessage());
            RenameObjectsInNamespace(*diagram, request.OldNamespace, request.NewNamespace, renamed);
        }
    }
}
