#pragma once

#include <functional>
#include <string>
#include <vector>

class TDataDoc;
class TDictDoc;
class TMultiDoc;

// Carrying a renamed or deleted namespace into the names that use it: the entries (and the
// members their Composition lists) of a dictionary or requirement document, and the shapes and
// state-table cells of a diagram document. An empty new namespace takes the namespace away.

struct NamespaceRenameRequest {
    std::string OldNamespace;
    std::string NewNamespace;
    bool DoRenameEntries = true;
    bool DoRenameRqts = true;
    bool DoRenameObjects = true;
};

// Progress messages ("...Renaming dictionary entries." and so on); may be empty.
using NamespaceRenameProgress = std::function<void(const std::string &message)>;

// Whether a name's namespace is `nameSpace` (exactly, or ignoring the case of a-z).
bool NameInNamespace(const std::string &name, const std::string &nameSpace, bool caseSensitive);
// The name under the new namespace, or without one when it is empty.
std::string NameUnderNamespace(const std::string &name, const std::string &newNamespace);

// Renames the document's entries of the old namespace, with their members and every reference
// to them, in one pass over the entries' texts. Gives the old names that were renamed.
std::vector<std::string> RenameEntriesInNamespace(TDictDoc &document, const std::string &oldNamespace,
                                                  const std::string &newNamespace,
                                                  const NamespaceRenameProgress &progress = {});
// Renames the shapes of a diagram document whose entry names use the old namespace (by the
// diagram's own case rule) and, in a state model, the cells naming those entries or any of
// `entryNames`. True when anything changed.
bool RenameObjectsInNamespace(TMultiDoc &diagram, const std::string &oldNamespace, const std::string &newNamespace,
                              const std::vector<std::string> &entryNames);
// The whole change as the "Namespace Change" dialog chose it: the dictionary's entries, then the
// open requirement documents and diagram documents (other open dictionaries are left alone).
void RenameNamespace(TDataDoc &dictionary, const NamespaceRenameRequest &request,
                     const NamespaceRenameProgress &progress = {});
