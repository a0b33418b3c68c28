#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

class TDictDoc;
class TMultiDoc;

// Moving entries into a namespace (or out of every namespace) with their member entries, and the
// names of the diagram objects and state-table cells that show them.

// An entry name under a namespace: "<< No Namespace >>" takes the prefix away; cut to 201.
std::string NamespacedName(const std::string &oldName, const std::string &nameSpace);

// Renames entries with their member entries (the entry N and every entry whose key continues N's
// key with "$", "'", "-" or "."), member names keeping their tails. One renamer serves a whole pass:
// it keeps a sorted index of the keys, uses each entry's Referenced flag as its done-mark, and
// replaces the old names in every entry's Composition and Definition in one sweep (Finish), so that
// renaming thousands of entries does not read every entry once per name.
class EntryGroupRenamer {
public:
    explicit EntryGroupRenamer(TDictDoc &document);
    // Renames the entry named oldName and its members. False when nothing matched (message 2606 is
    // then shown by RenameEntryGroup, not here). A member whose new name another entry has keeps its
    // name (message 57 with the name); an empty new name is refused (453).
    bool Rename(const std::string &newName, const std::string &oldName);
    // Puts the new names into the texts of every entry (whole names, and the owner part of member
    // names). Entries whose texts change count a change; the document counts one.
    void Finish();
    // How many entries got a new name.
    std::size_t RenamedCount() const { return fRenamed.size(); }

private:
    void replaceNamesIn(std::string &text, bool &changed) const;

    TDictDoc &fDocument;
    std::map<std::string, std::int32_t> fKeys;
    std::unordered_map<std::string, std::string> fRenamed; // old key -> new name
};

// Renames the entry named oldName and its member entries to newName, and the old names in every
// entry's texts; message 2606 when no entry matched.
void RenameEntryGroup(TDictDoc &document, const std::string &newName, const std::string &oldName);

// In a diagram document: every shape named oldName (as written or upper-cased) takes its new name
// under the namespace, and in a state model the state-table cells naming it (directly or "DD:"),
// through the state models' hook. True when anything changed (the document counts a change).
bool ApplyNamespaceToDocument(TDictDoc &dictionary, TMultiDoc &diagram, const std::string &oldName,
                              const std::string &nameSpace);
// The same in every open diagram document that the dictionary references.
void ApplyNamespaceToOpenDocuments(TDictDoc &dictionary, const std::string &oldName, const std::string &nameSpace);
// The names and, for class-like entries, their attribute and operation member names.
void ApplyNamespaceToDiagrams(TDictDoc &dictionary, const std::vector<std::string> &names,
                              const std::string &nameSpace);

// How the pass reports its progress: a message, and whether the user asked to stop.
struct ApplyNamespaceProgress {
    std::function<void(const std::string &message)> Show;
    std::function<bool()> Cancelled;
};

enum class ApplyNamespaceOutcome { Applied, Conflict, Cancelled };

// The work of Apply Namespace on the selected entries, once a namespace was chosen: collects the
// names (and in a data dictionary the names a plain entry's Composition uses) that are not in the
// namespace yet, stops with message 2807 and the name at the first new name that is taken, and
// otherwise renames them (with the diagrams when asked). Afterwards nothing is selected.
ApplyNamespaceOutcome ApplyNamespaceToSelection(TDictDoc &document, const std::string &nameSpace, bool diagrams,
                                                const ApplyNamespaceProgress &progress);

// The command "Apply Namespace...": the dialog, the progress window, the work. Without the
// dictionary tools' dialog it says that the command is not available.
void ApplyNamespace(TDictDoc &document);
bool ApplyNamespaceAvailable();

// The command "Namespace Visibility": the namespaces whose entries the entry lists show (for the
// current data dictionary its own list, for other documents the requirement lists).
void ShowNamespaceVisibility(TDictDoc &document);
bool NamespaceVisibilityAvailable();
