#pragma once

#include "app/services/DictionaryDocumentApi.h"
#include "dictionary/model/DDDefaultsRec.h"
#include "dictionary/model/DetailBuffers.h"
#include "dictionary/model/DictDocState.h"
#include "dictionary/model/DocumentReferenceTable.h"
#include "dictionary/model/EntryWalk.h"
#include "dictionary/model/KeyGroupTable.h"
#include "dictionary/model/MemberRecord.h"
#include "dictionary/model/NamespaceRec.h"
#include "dictionary/model/NamespaceTable.h"
#include "dictionary/model/TBinaryDoc.h"
#include "dictionary/model/TDDEntry.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

namespace ddbody {
class BodyReader;
class BodyWriter;
} // namespace ddbody
class DictionaryFormApi;
class EntryDocumentApi;
class DictionaryInheritanceWindowApi;
class DictionaryTeamApi;
class DictionaryTeamSessionApi;
class DictionaryWindowApi;
class QWidget;
class TDictView;
class TXMLNode;
struct ParsedEntryReference;

// The enabling of one menu item of a dictionary window (DoSetupMenus applies them).
struct DictMenuItemState {
    CommandNumber number = 0;
    bool enabled = false;
    bool checkable = false;
    bool checked = false;
};

// A dictionary document: the data dictionary and the requirement document, own and team. Its
// entries live twice: in a table by ID (slot ID-1) and in a weight-balanced name tree whose links
// are fields of the entries themselves, so that lookups, insertions and deletions stay
// logarithmic and a list position follows from the subtree weights.
class TDictDoc : public TBinaryDoc {
public:
    explicit TDictDoc(std::string fileType);
    ~TDictDoc() override;

    // Data dictionaries (MDIC, TDIC) keep entry references; requirement documents target lists.
    bool IsDataDictionary() const;
    bool IsTeamDocument() const;
    // Its entries as the framework's verification range, entry links and New Project see them.
    EntryDocumentApi *EntryApi() override;

    // Entry table -----------------------------------------------------------------------------
    TDDEntry *NewEntry() override;
    bool GrowEntryTable(std::int32_t count) override;
    std::int32_t AllocateEntryID() override;
    std::int32_t ReserveEntryID() override;
    // Puts an entry with its own ID, links and weight straight into its slot (a team file carries
    // the tree); false when the ID cannot be had or the slot is taken. CheckEntryTreeAfterRead follows.
    bool StoreEntryInSlot(std::unique_ptr<TDDEntry> entry);
    // Features the other edition lacks: sets fDeprecated and tells the user.
    void CheckDeprecatedFeatures() override;

    std::int32_t MaxID() const { return fState.MaxID; }
    // The entry with that ID; null for 0, a free slot or an ID outside the table.
    TDDEntry *EntryAt(std::int32_t id) const;
    std::int32_t EntryWeight(std::int32_t id) const;
    // Tree links of a used slot, from the index (0 for none).
    std::int32_t LeftOf(std::int32_t id) const { return fLinks[static_cast<std::size_t>(id - 1)].Left; }
    std::int32_t RightOf(std::int32_t id) const { return fLinks[static_cast<std::size_t>(id - 1)].Right; }
    std::string EntryNameByID(std::int32_t id) const;

    // Name tree -------------------------------------------------------------------------------
    // Inserts a new entry with `key` (already a key: cut and, unless case sensitive, upper-cased)
    // below the subtree held in `link`. Null when nothing was inserted: a duplicate (message 57)
    // or no ID to be had (message 63 or 2832, or 7). The caller fills Name, texts and Type.
    TDDEntry *InsertEntry(const std::string &key, std::int32_t &link, std::int32_t &count);
    // Removes and frees the entry with `key`; false with message 56 when there is none.
    bool DeleteEntry(const std::string &key, std::int32_t &link, std::int32_t &count);
    // Convenience over the document's own tree: inserts `name` (keeps it as typed in Name).
    TDDEntry *AddEntry(const std::string &name);
    bool RemoveEntry(const std::string &name);

    void RotateLeft(std::int32_t &link);
    void RotateRight(std::int32_t &link);
    void BalanceEntryTree(std::int32_t &link);

    std::int32_t SearchEntryTree(const std::string &key, std::int32_t startID, bool countPosition, bool tryInherited,
                                 bool caseSensitive, std::int32_t &position) const;
    std::int32_t FindInheritedMember(const std::string &key, std::int32_t startID, bool countPosition,
                                     bool tryInherited, bool caseSensitive, std::int32_t &position) const;
    std::int32_t FindEntryID(const std::string &name) const;
    // The target takes over the source's texts and references; the source is freed.
    void MoveEntryContent(TDDEntry &target, std::unique_ptr<TDDEntry> source);
    // Gives the entry with ID `from` the free ID `to` (within the table): the tree's link to it,
    // the root, the selection chain and the single selection follow. False when `from` has no
    // entry or `to` is taken or outside the table.
    bool MoveEntryToID(std::int32_t from, std::int32_t to);

    // Checks the tree against the table: every link in range and used, no entry reached twice,
    // weights and key order right, every entry of the table in the tree. A tree read from a file
    // that fails is rebuilt from the table (RebuildEntryTree).
    bool EntryTreeIsSound() const;
    // Builds a balanced tree of every entry in the table, in key order; drops the selection. An
    // entry whose key another entry already has is left out of the table and freed. Returns how
    // many entries were dropped that way.
    std::int32_t RebuildEntryTree();
    // Takes the tree's links and weights again from the entries (after a reader or a repair set
    // their fields directly).
    void RefreshTreeIndex();

    // Walks -----------------------------------------------------------------------------------
    bool BinaryEach(EntryWalk &walk, std::int32_t startID, TDDEntry *&entry) const;
    bool EachVisible(EntryWalk &walk, std::int32_t startID, TDDEntry *&entry, std::uint32_t kindMask,
                     std::int32_t firstPosition, std::int32_t lastPosition) const;
    bool EachVisibleByType(EntryWalk &walk, std::int32_t startID, TDDEntry *&entry, std::uint32_t kindMask,
                           std::int32_t firstPosition, std::int32_t lastPosition) const;
    std::int32_t PositionOfEntryByType(std::int32_t startID, std::uint32_t kindMask, std::int32_t id) const;
    // 1-based position of the entry in key order (its rank); 0 when it is not in the tree.
    std::int32_t PositionOfEntry(std::int32_t id) const;

    // List visibility -------------------------------------------------------------------------
    bool NamespaceHidden(const std::string &nameSpace, std::int32_t &namespaceIndex) const;
    bool HasMemberEntries(const TDDEntry &entry) const;
    bool IsMemberEntry(const TDDEntry &entry) const;
    void UpdateEntryVisibility(std::int32_t id);
    void UpdateAllEntryVisibility();
    // The list status of entries just read, none of them collapsed yet: what UpdateEntryVisibility
    // would give each, in one pass over the slots.
    void ResetEntryVisibility();
    // The status ResetEntryVisibility gives one entry; `namespacesApply` is whether hidden
    // namespaces count at all (a current dictionary and the tree structure switched on).
    std::uint8_t FreshListStatus(const TDDEntry &entry, bool namespacesApply) const;
    bool NamespacesApply() const;
    void RefreshNamespaceVisibility();
    void ApplyCollapsedOwners();
    void ToggleExpanded(std::int32_t id);
    // The entry list filters (owners as a tree) when its window says so and TreeStructure is on.
    bool IsFiltered() const;

    // Sections and change bookkeeping ----------------------------------------------------------
    // Sets the line "field: value" in the section (a field line begins a line of the body).
    void SetSectionField(std::int32_t entryID, const std::string &section, const std::string &field,
                         const std::string &value);
    bool HasSQLCodeSection(std::int32_t entryID) const;
    // The walk of the entries a Composition names; the data dictionary has one (empty here).
    virtual void WalkComposition(std::int32_t /*start*/, const std::string & /*startName*/, bool /*checkEntities*/,
                                 const TypedBlock & /*references*/, const std::string & /*text*/)
    {}
    // The value of the entry's detail field with that label; the kinds with details override it.
    virtual std::string GetEntryDetails(std::int32_t /*entryID*/, const std::string & /*label*/) const { return {}; }
    // One more change of the entry (its counter, the team record) and of the document.
    void MarkEntryChanged(std::int32_t entryID);
    // The same for the entry that owns a member entry.
    void MarkOwnerChanged(std::int32_t entryID);
    // A team document records that the entry changed.
    void NoteEntryChangedForTeam(std::int32_t entryID);
    // A team document records that the entry is new.
    void NoteEntryAddedForTeam(std::int32_t entryID);
    // A team document records that the entry is gone (before it is deleted).
    void NoteEntryDeletedForTeam(std::int32_t entryID);

    // Entry and document references -------------------------------------------------------------
    // Adds one reference to an entry, filling a blank one of the same kind and never doubling one.
    void AddEntryReference(TDDEntry &entry, std::int16_t referenceID, std::int16_t objectKind,
                           const std::string &target);
    // Leaves 89 or 97 in LastError when the list is inconsistent.
    void CheckReferenceList(const TypedBlock &list) const;
    static void MarkEntryReferenced(TDDEntry &entry);
    // Appends a document reference; number is its index. A refused one (80, 450) empties name.
    void AddDocRef(std::int32_t &number, std::string &name, const std::string &fileType);
    void FindDocumentReference(std::int32_t &number, std::string &name, std::string &fileType) const;
    void GetDocumentReference(std::int32_t number, std::string &name, std::string &fileType) const;
    void SetDocumentReference(std::int32_t number, const std::string &name, const std::string &fileType);
    // References added since the document was opened (the team layer reads them), by number.
    std::vector<bool> NewReferenceMarks;
    // The list in the stored byte form that the application's dictionary (requirement) slot
    // holds, so that the choice of the current dictionary reads this document's own references.
    // Whoever changes fDocumentReferences calls DocumentReferencesChanged.
    const TypedBlock &DocumentReferenceList() const { return fDocumentReferenceList; }
    void DocumentReferencesChanged();
    // Takes a free dictionary (requirement) slot for the document; false when all ten are taken.
    bool InitDocRef();
    // A type change of document reference `number`: refused (the old type back in newType, the
    // refusal shown) when entries use the reference and the kind of document would change. The
    // kinds hold their references differently, so each checks its own entries.
    virtual bool CheckDocRefTypeChange(std::int32_t number, const std::string &oldType, std::string &newType);
    // Removes document reference `number` and repairs every entry's references; gives the
    // reference that now stands at that number (number 0 when it was the last).
    virtual void DeleteDocumentReference(std::int32_t &number, std::string &name, std::string &fileType);
    // One line of a reference field as a double click follows it: false (with LastError) when it
    // does not parse. Each kind writes its references in its own language.
    virtual bool ParseFollowedReference(const std::string &line, ParsedEntryReference &reference) const;

    // Selection chain ---------------------------------------------------------------------------
    // Links the entry at the end of the chain; nothing when it is already on it. The chain's last
    // entry is remembered, so that selecting many entries one by one stays linear.
    void AddToSelection(std::int32_t id);
    // Unlinks every entry of the chain and empties it (the selection flags become false).
    void ClearSelectionChain();
    // HasSelection, SingleSelection and SelectedEntryID from the chain.
    void UpdateSelectionFlags();
    // Selects every listed entry whose key lies between those of the two entries (both included),
    // in ID order.
    void SelectRange(std::int32_t fromID, std::int32_t toID);
    // Select All over the entries: the chain runs from the highest ID down.
    void SelectAllEntries();
    // The chain's IDs from its head (bounded by the entry count; stops on a repeated ID).
    std::vector<std::int32_t> SelectedIDs() const;
    // The entry list shows the entry (it is not hidden by a namespace or a collapsed owner).
    bool EntryListed(const TDDEntry &entry) const;
    void RemoveFromSelection(std::int32_t id);
    // The chain from the document's SelectionID runs through existing entries to -1, without a
    // loop, and holds every entry marked as selected.
    bool SelectionChainIsSound() const;
    void ClearSelection();

    // Settings and XML ------------------------------------------------------------------------
    void SetInfoDefaults();
    void WriteInfoXML(TXMLNode &node) const;
    void ReadInfoKey(const TXMLNode &node, const std::string &key);
    void WriteDetailTemplatesXML(TXMLNode &node) const;
    void WriteColorsXML(TXMLNode &node);
    void WriteTextTemplatesXML(TXMLNode &node) const;
    void WriteDocRefsXML(TXMLNode &node) const;
    void ReadDetailTemplatesXML(const TXMLNode &node);
    void ReadColorsXML(const TXMLNode &node);
    void ReadTextTemplatesXML(const TXMLNode &node);
    void ReadDocRefsXML(const TXMLNode &node);
    void WriteEntriesXML(TXMLNode &group) const;
    void ReadEntriesXML(const TXMLNode &node);
    // The kind's defaults element; the dictionary kinds write their own keys after the common ones.
    virtual void WriteDefaultsToXML(TXMLNode &group);
    virtual void ReadDefaultsFromXML(const TXMLNode &node);
    virtual std::string DefaultsElementName() const;
    // A child of the group element that only this kind knows; false when it is not one of them.
    virtual bool ReadKindElementXML(const TXMLNode & /*element*/, const std::string & /*tag*/) { return false; }
    // After a read: a tree or selection that does not hold together is rebuilt or dropped.
    void CheckEntryTreeAfterRead();
    // The same for a reader that put every entry into the slot of its ID with the links and weight
    // its file carries: the tree is judged from the index alone (StoredTreeIsSound) and, while no
    // owner is collapsed, every list status follows from its entry in one pass over the slots. The
    // outcome is the one CheckEntryTreeAfterRead gives. Returns how many entries a rebuilt tree had
    // to leave out (two of one key); what that means for its file is the caller's to say.
    std::int32_t CheckStoredTreeAfterRead();
    // After a file's entries were put into their slots: whether the stored tree holds together
    // (every link in range, no entry reached twice, weights right, keys in order, every entry in
    // the tree), judged from the compact index alone but for the keys of neighbours.
    bool StoredTreeIsSound() const;
    // The file body both kinds share after their fixed blocks: the entries in slot order, the
    // document references, the notes and the template texts. The writer answers false when the
    // stream refused a piece; the reader raises "Read Failed" for anything the file cannot hold
    // (an entry ID outside the table or taken twice, a count or length beyond the file).
    bool WriteEntryBody(ddbody::BodyWriter &out);
    void ReadEntryBody(ddbody::BodyReader &reader, bool tableWasEmpty);
    // Whether the stored entry slots and entry count are ones a document of this kind can hold;
    // false with the file's "DAMAGED DOCUMENT" message set (LastError), which both kinds give.
    bool StoredEntryCountsSound(std::int32_t storedMaxID, std::int32_t numberOfEntries);
    std::string GroupElementName() const;
    platform::FilePath DefaultXMLFileName() const;
    // Builds the whole XML tree of the document under `root`.
    void BuildXML(TXMLNode &root);

    // An empty name asks through the "Document To XML" dialog; "NODETREE" builds the tree and
    // leaves it for TakeDictionaryXMLTree() instead of writing a file.
    void DoWriteToXML(const std::string &fileName) override;
    void WriteToXML(const std::string &fileName) override;
    void ReadFromXML(TXMLNode &group) override;

    // Text template texts: template i (1 to 100) has TextTemplateText(i) of State.TextTemplate[i-1].Len bytes.
    const std::string &TextTemplateText(int i) const;
    void SetTextTemplate(int i, const std::string &name, const std::string &text);

    // Upward interfaces (null: no window, no team file).
    void SetWindowApi(DictionaryWindowApi *api) { fWindowApi = api; }
    void SetTeamApi(DictionaryTeamApi *api) { fTeamApi = api; }
    // The same, the document owning the team object from now on (it lives as long as the document).
    void AdoptTeamApi(std::unique_ptr<DictionaryTeamApi> api);
    // The window's entry form, when the window has one; the team object's shared state.
    DictionaryFormApi *FormApi() const;
    DictionaryTeamSessionApi *TeamSession() const;

    // Life cycle and window ---------------------------------------------------------------------
    // The entry list of the dictionary window, made as a child of `parent` (the window lays it
    // out); the document keeps the view. DoMakeViews makes one without a parent.
    TDictView *MakeEntryListView(QWidget *parent);
    TView *DoMakeViews() override;
    TDictView *DictView() const { return fDictView.get(); }
    // The window's caption: the kind and file name, "[READONLY]", and the filter's counts.
    void StuffTitle() override;
    const std::string &WindowTitle() const { return fWindowTitle; }
    void AppendToTitle(const std::string &text);
    bool SaveBeforeClosing() override;
    // A dictionary opened read-only is protected, as one whose file says so.
    void ProtectDocument() override;
    void LiftReadOnlyProtection() override;
    // Command 30 saves, any other number saves under a new name.
    void SaveDictionaryDocument(CommandNumber number);
    // The nesting lock on a team document's file: the first acquisition takes the lock file,
    // nested ones only count; the last release removes it.
    bool AcquireDocumentLock(bool ignoreErrors);
    void ReleaseDocumentLock();
    // Around a write of the document's file: saves a pending entry edit, and for a team document
    // on disk takes its lock. False (WriteFailed set, the reason shown) when the file must not be
    // written now; the document then keeps its changes.
    bool BeginDocumentWrite();
    void EndDocumentWrite();
    InPlaceSave SaveInPlace() override;
    // The form's unsaved entry edits are saved (asking first when UnsavedEntryWarning is on).
    void SavePendingEntryEdit();
    // A read document holds no lock of its own (its reader released it).
    void DocumentWasRead() { EntryLockCount = 0; }

    // Menus -------------------------------------------------------------------------------------
    void DoSetupMenus() override;
    void DoMenuCommand(CommandNumber number) override;
    // True, after the read-only message, for a command that would change a document opened
    // read-only (Replace, Apply Namespace, Document Defaults, Default Colors).
    bool RefusedWhileReadOnly(CommandNumber number);
    // The enabling rule of the dictionary window's items, given the focused field of its form.
    std::vector<DictMenuItemState> MenuItemStates(bool editField, bool canUndo, bool hasSelection, bool canPaste) const;
    void ExpandAllEntries();
    void CollapseAllEntries();
    void ToggleTreeStructure();

    // Operations the kinds give their bodies ----------------------------------------------------
    // Fills the entry form from the entry.
    virtual void ShowEntryInForm(TDDEntry & /*entry*/) {}
    // Deleting a class entry deletes its members; deleting a member edits its class's texts.
    virtual void DeleteClassMembers(TDDEntry & /*classEntry*/) {}
    virtual void RemoveMemberFromClass(const std::string & /*memberName*/) {}
    // Leaves a message number (0 for none, 89 only warns) in LastError.
    virtual void ValidateEntry(const std::string & /*name*/) {}
    virtual std::string ReferencesToText(const TypedBlock & /*list*/, bool /*kindsOnly*/) const { return {}; }
    virtual TypedBlock TextToReferences(const std::string & /*text*/, bool /*noCheck*/) const { return {}; }
    // The data dictionary's code windows.
    virtual void UpdateCodeWindows(bool /*redraw*/) {}
    virtual void ClearCodeWindowSelections() {}
    virtual void DropDeletedCodeWindowEntries() {}

    // Entries for diagram objects ---------------------------------------------------------------
    // Finds or creates the entry of an object and records its reference to the document. LastError
    // 55 (no name), 231 (the document is not referenced) or 16 (protected) on refusal.
    void DefineObjectEntry(const std::string &objectName, std::int16_t objectKind, const std::string &targetName,
                           const std::string &documentFileName, std::int32_t &entryID, bool tryInherited);
    bool HasEntryReference(const TypedBlock &list, std::int16_t documentNumber, std::int16_t objectKind,
                           const std::string &target) const;
    // Lists an operation (103) or event (19) in a class entry's Definition unless it is there.
    void AddMemberToDefinition(std::int32_t entryID, const std::string &memberName, std::int16_t kind);
    // The document's file name (without folder) is among the document references.
    bool ReferencesDocument(const TDocument &document) const;
    // Loads the first entry into the form and makes the second the list selection.
    void GotoEntryByName(const std::string &showName, const std::string &selectName);
    // The form's Load: the single selected entry fills the form (a pending edit of another entry
    // is saved first); nothing without a single selection.
    void LoadSelectedEntry();

    // Form state ----------------------------------------------------------------------------------
    std::int32_t EntryLockCount = 1;
    bool EntryEditPending = false;
    bool SuppressEditTracking = true;
    bool NewEntryMode = false;
    std::string TypedName;
    // The single selected entry (SingleSelection), 0 otherwise.
    std::int32_t SelectedEntryID = 0;
    // Pixels per row of the entry list: the standard text size plus 6.
    std::int16_t RowHeight = 18;
    DictionaryWindowApi *WindowApi() const { return fWindowApi; }
    DictionaryTeamApi *TeamApi() const { return fTeamApi; }

    DictDocState fState;
    std::array<std::string, kTextTemplateCount> fTextTemplateTexts;
    DocumentReferenceTable fDocumentReferences;
    std::int32_t ReservedEntryID = 0;
    std::int32_t CurrentEntryID = 0;
    std::string CurrentEntryKey;
    // The entry list's has-selection and single-selection flags.
    bool HasSelection = false;
    bool SingleSelection = false;
    // Raised by every change of the tree's shape; name-order walks use it to find their place.
    std::uint64_t fTreeVersion = 0;

protected:
    // The file's own isProtected setting while the reading's protection stands in for it.
    bool fProtectedForReading = false;
    bool fStoredProtected = false;
    void DeleteFromSubtree(const std::string &key, std::int32_t &link, std::int32_t &count, bool &found);
    std::int32_t TakeRightmost(std::int32_t &link);
    void collectInOrder(std::int32_t startID, std::vector<std::int32_t> &ids, std::size_t limit) const;
    bool startOrResumeWalk(EntryWalk &walk, std::int32_t startID) const;
    // Pushes `link` and its left descendants on the walk's path.
    void pushLeftSpine(EntryWalk &walk, std::int32_t link) const;
    struct TreeLinks;
    void pushStep(EntryWalk &walk, std::int32_t id, const TreeLinks &links) const;
    // Class entries met while looking for an inherited member, so that a "^" or "!" cycle ends.
    using VisitedClasses = std::unordered_set<std::int32_t>;
    std::int32_t searchTree(const std::string &key, std::int32_t startID, bool countPosition, bool tryInherited,
                            bool caseSensitive, std::int32_t &position, VisitedClasses &visited) const;
    std::int32_t findInherited(const std::string &key, std::int32_t startID, bool countPosition, bool tryInherited,
                               bool caseSensitive, std::int32_t &position, VisitedClasses &visited) const;
    // Every ID below it is in use.
    std::int32_t fLowestFreeHint = 1;
    // Copies the entry's links and weight, and with syncNode also its key code, into the index.
    void syncNode(const TDDEntry &entry);
    void syncLinks(const TDDEntry &entry);
    // The order of the key of used slot `id` against `key` (whose code is `code`), as
    // CompareEntryKeys gives it. False when a tie of the codes needs the entry and the slot has none.
    bool compareNodeKey(std::int32_t id, std::string_view key, const EntryKeyCode &code, int &order) const;

    std::vector<std::unique_ptr<TDDEntry>> fEntryTable;
    // The tree's links and weights by ID, beside the entries' own fields: balancing and walks read
    // them here, in a few megabytes, instead of touching every entry on the way.
    // With the key's first forty-eight bytes and its length beside them, nearly every comparison
    // is decided here without touching the entry. One record fills one cache line.
    struct alignas(64) TreeLinks {
        std::int32_t Left = 0;
        std::int32_t Right = 0;
        std::int32_t Weight = 0;
        std::uint32_t KeyLength = 0;
        EntryKeyCode Code; // the key's first forty-eight bytes, big-endian, zero-padded
    };
    static_assert(sizeof(TreeLinks) == 64);
    std::vector<TreeLinks> fLinks;
    DictionaryWindowApi *fWindowApi = nullptr;
    DictionaryTeamApi *fTeamApi = nullptr;
    std::shared_ptr<DictionaryTeamApi> fOwnedTeamApi;
    TypedBlock fDocumentReferenceList;
    std::unique_ptr<TDictView> fDictView;
    std::unique_ptr<EntryDocumentApi> fEntryApi;
    std::string fWindowTitle;
    // The chain's last entry as far as known (0: walk the chain to find it).
    std::int32_t fSelectionTail = 0;
    void defineObjectEntryStep(TDDEntry &entry, bool isNew, const std::string &name, const std::string &givenName,
                               std::int16_t referenceNumber, const std::string &target, std::int16_t objectKind);
};

// The data dictionary. Requirement documents use TDictDoc itself.
class TDataDoc : public TDictDoc, public DictionaryDocumentApi {
public:
    explicit TDataDoc(std::string fileType = "MDIC");
    ~TDataDoc() override;

    // The dictionary's settings blocks (all zero in a fresh object; SetNewDocumentDefaults gives a
    // new dictionary its factory values, a file or an XML import its own).
    DDDefaultsRec fDefaults;
    std::vector<NamespaceRec> fNamespaces; // records 0 to 5,000
    std::array<RootPathRec, kRootPathCount> fRootPaths;
    std::array<LanguageSettingsRec, kLanguageCount> fLanguages; // language code i is fLanguages[i-1]
    std::array<SQLDropRec, kSQLDropCount> fSQLDrops;
    // Used by the Ada code generator: its package of predefined types, and whether it asks for an
    // integrity validation before it generates.
    std::string AdaPredefinedPackage;
    bool AdaValidationPending = false;

    // The language settings of a language code; null outside 1 to 13.
    LanguageSettingsRec *LanguageSettings(std::int16_t code);

    // Factory values of a new own or team dictionary (the document factory calls it first).
    void SetNewDocumentDefaults();
    // The built-in data types of the target languages, from slot 1 of each.
    void SetDefaultDataTypes();

    // The binary file: the common head, then the body (the six fixed blocks and the entries,
    // document references, notes and template texts; a team dictionary's data comes from its
    // team file).
    void DoWrite() override;
    void DoRead() override;
    void WriteBody();

    // The defaults in the XML form, and the four tables' elements.
    void WriteDefaultsToXML(TXMLNode &group) override;
    void ReadDefaultsFromXML(const TXMLNode &node) override;
    bool ReadKindElementXML(const TXMLNode &element, const std::string &tag) override;
    void ReadNamespacesXML(const TXMLNode &element);
    void ReadRootPathsXML(const TXMLNode &element);
    void ReadLanguagesXML(const TXMLNode &element);
    void ReadSQLDropsXML(const TXMLNode &element);
    // Whether the verify check that reports `message` is switched on (a number no switch governs
    // always is).
    bool VerifyCheckEnabled(std::int32_t message) const;

    DictionaryDocumentApi *DictionaryApi() override { return this; }
    // The data dictionary's own commands (window/DataDocMenus); the others go to the dictionary
    // document.
    void DoMenuCommand(CommandNumber number) override;
    void DoSetupMenus() override;

    // Namespaces: records 0 (the root) to NumberOfCodeFolders() ----------------------------------
    // The highest record in use (the defaults' NumberOfCodeFolders, never beyond the table).
    std::int32_t NumberOfCodeFolders() const;
    // The first record of that name (cut to 20; the dictionary's case rule); -1 when none
    // (FindNamespaceIndex of the dictionary interface answers the same).
    std::int32_t NamespaceIndexOf(const std::string &name) const;
    // The code folder of a record, as stored (Windows form or local), ending in a separator.
    std::string GetNamespaceFolder(std::int32_t record) const;
    // The code folder and access mode (1 to 4) of an entry's namespace. An entry whose namespace
    // is not in the table gets message 2673 naming it, no folder and access 4.
    EntryCodeFolder EntryCodeFolderOf(std::int32_t entryID) const;
    std::int16_t GetEntryNamespaceAccess(std::int32_t entryID) const;
    // The entry's namespace prefix is the filter ("" and "All Namespaces" take every entry).
    bool EntryInNamespace(std::int32_t entryID, const std::string &filter) const;
    // Adds or updates the record of a namespace merged from another dictionary; false when the
    // table is full (5,001 records) and the namespace is not in it.
    bool StoreNamespaceRecord(const std::string &name, const std::string &description, const std::string &accessWord,
                              const std::string &linuxPath, const std::string &macintoshPath,
                              const std::string &windowsPath);
    // Whether the entry refers to another dictionary document: its name and, when it is open, the
    // document (null: not open).
    bool FindReferencedDictionary(std::int32_t entryID, TDocument *&other, std::string &documentName) const;
    // A class name for the qualified name that no entry and no shape of an open diagram uses yet.
    std::string MakeUniqueClassName(const std::string &qualified);

    // Language settings ---------------------------------------------------------------------------
    // The settings of CurrentLanguage; null outside 1 to 13.
    const LanguageSettingsRec *CurrentLanguageSettings() const;
    // The comment brackets of generated keys: two characters of the prefix and a blank; a blank and
    // the last two characters of a suffix of three or more characters (else nothing).
    std::string GetCommentStart() const;
    std::string GetCommentEnd() const;

    // Entry details (the buffers describe the entry parsed last) --------------------------------
    DetailBuffers fDetailBuffers;
    DetailBuffers fDetailBackup;
    // The Ada code sections 8 to 19 of the entry loaded last (slot n - 8).
    std::array<std::string, 12> fAdaSectionBuffers;
    // The key groups of the entity the SQL dialogs or generator work on.
    KeyGroupTable fKeyGroups;
    std::string GetDetailValue(int number) const;
    void SetDetailValue(int number, const std::string &value);
    // The first custom-field template (1 to 10) whose kinds meet typeBits; 0 when none or disabled.
    int MatchTemplateByType(std::uint32_t typeBits) const;
    // One line "label: value" per field set, for the entry parsed last (custom fields of the template).
    void AppendDetailsText(std::string &text, int templateNumber) const;
    std::string GetEntryDetails(std::int32_t entryID, const std::string &label) const override;

    // DictionaryDocumentApi -----------------------------------------------------------------------
    std::vector<std::string> NamespaceFolders() override;
    std::int16_t FindNamespaceIndex(const std::string &prefix) override;
    bool NamespaceReadOnly(std::int16_t ns) override;
    std::int32_t CurrentEntry() override { return CurrentEntryID; }
    EntryCodeFolder GetEntryCodeFolder(std::int32_t entry) override;
    void SelectObjectsNamed(TDocument &diagram, const std::string &name, std::int16_t kind) override;
    void SelectCellsNamed(TDocument &stateModel, const std::string &name) override;
    bool ShowEntriesDialog(const std::string *preselect, std::string &chosen) override;
    std::string EntryDetailsText(const std::string &name) override;
    EntryMakeup EntryMakeupOf(const std::string &name) override;
    void ConfigureNewDictionary(std::int16_t language, bool dataModels, bool classModels) override;

    // The References text of a reference list and back.
    std::string ReferencesToText(const TypedBlock &list, bool kindsOnly) const override;
    // One line; false with LastError (83, 84, 85, 2112, 2122) when it does not parse.
    bool ParseReferenceLine(const std::string &line, entryrefs::EntryReference &reference) const;
    // A whole text; the empty block when it is empty or any line failed (89 only warns).
    TypedBlock TextToReferences(const std::string &text, bool noCheck) const override;
    // Walks the entries a Composition names, recursively, for a structure that refers back to its
    // start or nests deeper than 50 levels (and, with checkEntities, the entity checks 234 to 236).
    // start is an entry ID, or -1 for the given text and references of an entry not yet stored.
    // Does nothing while LastError is set; leaves what it finds there.
    void WalkComposition(std::int32_t start, const std::string &startName, bool checkEntities,
                         const TypedBlock &references, const std::string &text) override;
    // Checks what the entry form holds before the entry is stored: the name, the References, the
    // Composition and a class's operation names. LastError is 0 or the warning 89 when the entry
    // may be stored.
    void ValidateEntry(const std::string &name) override;
    // Class member deletion and the inheritance windows (slots 1 to 10).
    void DeleteClassMembers(TDDEntry &classEntry) override;
    void RemoveMemberFromClass(const std::string &memberName) override;
    void ShowEntryInForm(TDDEntry &entry) override;
    void BumpChangeCount() override;
    bool HasClassMembers(const TDDEntry &classEntry) const;
    std::int32_t FreeInheritanceSlot() const;
    // Takes slot `slot` for the window; false when the slot is out of range or taken.
    bool TakeInheritanceSlot(std::int32_t slot, DictionaryInheritanceWindowApi *window);
    void ForgetInheritanceWindow(DictionaryInheritanceWindowApi *window);
    std::array<DictionaryInheritanceWindowApi *, 10> InheritanceWindows{};

    // Refuses a type change of a document reference that entries use (2092), restoring the old type.
    bool CheckDocRefTypeChange(std::int32_t number, const std::string &oldType, std::string &newType) override;
    // Entry references to later documents are renumbered; a class or table keeps its kind.
    void DeleteDocumentReference(std::int32_t &number, std::string &name, std::string &fileType) override;
    bool ParseFollowedReference(const std::string &line, ParsedEntryReference &reference) const override;
};

// The first eight bytes of a key as one number whose order is the keys' order where they differ.
std::uint64_t KeyPrefix(std::string_view key);

// How many settings keys the XML form carries.
std::size_t DictionarySettingsKeyCount();

// An entry of a data dictionary is a class member by its kinds (an event only with a "-").
bool IsMemberKind(const TDDEntry &entry);

// The tree the last dictionary or requirement export named "NODETREE" built, handed to its caller
// (null when none).
std::unique_ptr<TXMLNode> TakeDictionaryXMLTree();

// The data dictionary of the current dictionary slot, through which every lookup of an entry by
// name goes; null when that slot is empty or holds no data dictionary.
TDataDoc *CurrentDictionary();
