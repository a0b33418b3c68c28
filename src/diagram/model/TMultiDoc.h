#pragma once

#include "app/core/TCommand.h"
#include "app/core/TDocument.h"
#include "app/core/TView.h"
#include "app/options/TitleBlock.h"
#include "diagram/model/DgmRec.h"
#include "diagram/model/DiagramViewLink.h"
#include "diagram/model/DiagramDocHeader.h"
#include "diagram/model/MultiDocDiagramApi.h"
#include "diagram/model/MultiDocShapeApi.h"
#include "diagram/services/DiagramKindHooks.h"
#include "runtime/records/QvTypes.h"
#include "runtime/files/TypedBlock.h"
#include "runtime/draw/MyBitmap.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

class BinaryStream;
class DiagramEditRules;
class DiagramPaneLink;
class DiagramViewLink;
class PendingShapeCommand;
class StateTableNames;
class TDgmShape;

constexpr std::int16_t kMaxShapeID = 32000; // the shape table never holds more entries
constexpr std::int16_t kFirstShapeTableSize = 10;
constexpr std::int16_t kShapeTableGrowth = 100;
constexpr std::int16_t kMaxDiagramDepth = 50; // a new diagram is at most 49 deep
constexpr std::int16_t kFirstUserIcon = 10000;
constexpr std::int16_t kFirstPicture = 11000;
constexpr std::int16_t kImageTableSlots = 1000;
constexpr std::size_t kWorkTableBytes = 64000;
constexpr std::int16_t kMinPages = 1;
constexpr std::int16_t kMaxPages = 30;
// The width of the Table of Contents pane a document is written with when its window has none.
constexpr std::int16_t kDefaultContentsWidth = 190;

// The base of every diagram document: up to 1000 levelled diagrams linked into a tree by their
// parent numbers, every shape of every diagram in one table by identifier, the document-wide
// settings (DiagramDocHeader), the user icons and pictures. The kinds (structure charts, data
// flows, class models, state models, task, object and screen models) derive from it, call
// IMultiDoc first in their initialisers and add their own tables in AllocateTables.
//
// Every number that reaches a table (diagram, identifier, icon, picture) is checked first: a bad
// one is "not found" (null, false or 0), never a read outside the table.
class TMultiDoc : public TDocument, public DiagramDocHeader, public DiagramKindHooks {
public:
    explicit TMultiDoc(std::string fileType);
    ~TMultiDoc() override; // FreeDiagrams, then the document

    // Sets the defaults of a new document, initialises the document, the title block and the
    // tables (AllocateTables, so the kind's are made too). Kinds call it first.
    void IMultiDoc();
    // The drawing settings new task, state, class and data models start with where they differ
    // from the diagram document's: a double click does not open the description, the grid is on,
    // lines run at right angles, line ends are not centred on a node's side and names do not cling
    // to their shapes.
    void TakeRightAngleDrawingDefaults();

    // The edit commands a kind makes through MakeClipboardCommand: Copy (104) and Paste (105),
    // Clear (106) on the selection, and Delete, the selection taken away when shapes move to
    // another diagram (the kind's Clear, or its Cut/Copy in delete mode, 106).
    enum class ClipboardCommand { Copy, Paste, Clear, Delete };

    // The virtual operations, in slot order --------------------------------------------------------
    // 1. The kind's Clear command on the selection, at once; then nothing is selected.
    virtual void ClearSelectedShapes();
    // 2. The tables of a new or emptied document; kinds call it and add their own.
    virtual void AllocateTables();
    // 3., 4. The defaults group: reads its keys (the kind's through ReadKindSettingFromXML, the
    // rest as document settings) and writes it into the document's group element (the
    // document settings, then WriteKindSettingsToXML).
    virtual void ReadDefaultsFromXML(TXMLNode &defaults);
    virtual void WriteDefaultsToXML(TXMLNode &group);
    // 5. Takes the first free record into use under `parent` and answers its number. On failure
    // LastError is 130 (too deep) or 40 (all records used) and the answer is the current
    // diagram's number.
    virtual std::int16_t AddDiagram(std::int16_t parent, const std::string &title, std::int16_t childNumber);
    // 6. Takes a shape out of the shape table and its diagram without freeing it: the caller
    // (a command, for undo) owns it now. Null when the shape was not in the document.
    virtual std::unique_ptr<TDgmShape> RemoveShape(TDgmShape *shape);
    // 7. Frees the diagram's shapes and releases its record.
    virtual void ClearDiagramRecord(std::int16_t diagram);
    // 8. to 10. The document's own transfers between diagrams (Duplicate Diagram, Collapse, a
    // diagram picture): the kind's Copy into the private clipboard, its Delete of the selection and
    // its Paste into the current diagram, each made as a transfer and run at once. Nothing without
    // a view or where the kind makes no such command; errors stay in the last-error word.
    virtual void CopySelectedShapes();
    virtual void DeleteSelectedShapes();
    virtual void PasteShapes();
    // 11. Ends point-by-point line drawing: the view's line keeps its points but the one that
    // followed the mouse (with Shift the figure closes), or goes when it has 2 points or fewer.
    virtual void FinishLineDrawing();

    // Commands, menus and life cycle (diagram/window/TMultiDocMenus.cpp) ------------------------
    void DoMenuCommand(CommandNumber number) override;
    void DoSetupMenus() override;
    // False when the user cancelled the closing.
    bool SaveBeforeClosing() override;
    // A document opened read-only is protected: its edits are refused as those of a document
    // whose file says it is protected.
    void ProtectDocument() override;
    void LiftReadOnlyProtection() override;
    void StuffTitle() override;
    // The title of the first diagram, which names the model.
    std::string UntitledFileStem() const override;
    // 30 saves, anything else saves under a new name.
    void SaveDocument(CommandNumber number);
    // Whether a line-style command applies to the shape (the polygon test only for one shape).
    bool TakesLineStyle(const TDgmShape &shape, bool polygonTest) const;
    void SetLineStyle(std::int16_t style);
    // Asks (message 270) and deletes the current diagram; 547 when it is the last one.
    void DeleteCurrentDiagram();
    // Runs the Diagram Parameters command on the current diagram; false when the user did not
    // complete it (or it is not available).
    bool ApplyDiagramParams(std::int32_t value);
    // The lowest page number no subdiagram shape of the current diagram uses.
    std::int16_t NextPageNumber();
    void ToggleDiagramLock();
    void ApplyNamespace();
    void ApplyNamespaceToShape(TDgmShape &shape, const std::string &nameSpace);
    // Copies the current diagram's picture to the clipboard through the kind's copy and answers
    // its title; false (nothing to export) when no picture reached the clipboard.
    bool PrepareDiagramPicture(std::string &title);
    bool CopyDiagramPicture(std::int16_t diagram, std::string &title);
    void ManageIcons();
    void ToggleTableOfContents();
    // The page size of the printer (or the options' paper size) as PageHigh and PageWide.
    void SetupPrinterPage();

    // Organize (diagram/window/TMultiDocOrganize.cpp) --------------------------------------------
    // Tidies the current diagram; with `ask` it asks first and reports what went wrong.
    void CleanUpDiagram(bool ask);
    bool CheckCleanUpAllowed();
    void RouteConnection(TDgmShape &line, bool route);
    void RouteOrthogonal(TDgmShape &line);
    void SeparateSharedSides();
    void AttachEndsToNodes();
    // The texts a kind hangs on a line it routed: UML role texts of class connections, the
    // messages of Booch object connections. Nothing by default.
    virtual void PlaceOrganizedLineTexts(TDgmShape &) {}

    // The current dictionary (requirement document) lists this document among its references;
    // kept by the application through the kinds' reference flags.
    bool ListedInDictionary = false;
    bool ListedInRequirements = false;

    // State documents answer their state tables, whose names share the name space of diagrams.
    virtual StateTableNames *StateTables() { return nullptr; }
    // The kind's rules for the shared mouse commands (outlines, attachment, what else moves); null
    // gives the defaults (DefaultEditRules).
    virtual DiagramEditRules *EditRules() { return nullptr; }
    // The kind's switches of the two reference verifications (every finding on for a kind that
    // has none); the undefined-namespace finding follows the document-wide ErrUndefinedNamespace.
    struct ReferenceVerifySwitches {
        bool MissingEntry = true;
        bool MissingReference = true;
        bool MismatchingObjectType = true;
        bool InvalidObjectReference = true;
        bool MismatchingInheritance = true;
        bool InvalidRequirementReference = true;
        bool UnallocatedTarget = true;
    };
    // Kinds with a settings record answer from it; the others from the filter they registered
    // (VerifyFindings.h), or every finding.
    virtual ReferenceVerifySwitches ReferenceSwitches() const;
    // The switches of a kind whose settings record keeps them under the findings' names; the
    // mismatching-inheritance finding stays on (only class models have a switch for it).
    template <class Record>
    static ReferenceVerifySwitches RecordReferenceSwitches(const Record &rec)
    {
        ReferenceVerifySwitches switches;
        switches.MissingEntry = rec.ErrMissingEntry;
        switches.MissingReference = rec.ErrMissingReference;
        switches.MismatchingObjectType = rec.ErrMismatchingObjectType;
        switches.InvalidObjectReference = rec.ErrInvalidObjectReference;
        switches.InvalidRequirementReference = rec.ErrInvalidRequirementReference;
        switches.UnallocatedTarget = rec.ErrUnallocatedTarget;
        return switches;
    }
    // Whether the kind's Customize Reports switches let Verify Diagram write the finding of the
    // message (the kinds whose rules live with their records answer there).
    virtual bool VerifyFindingEnabled(MessageNumber message) const;

    // Document ---------------------------------------------------------------------------------------
    // A clipboard document takes the settings of the document it is copied from: its header but
    // the counts that describe its own tables (file version, identifiers, icons, pictures), one
    // diagram, unprotected. The kind copies its own record after it.
    void TakeClipboardHeader(const TMultiDoc &source);
    // The header and the standard text font (name and size) of the source.
    void TakeClipboardSettings(const TMultiDoc &source);
    // One more change; the Table of Contents follows.
    void BumpChangeCount() override;
    // Releases every diagram, shape, table, icon and picture.
    void FreeDiagrams();

    // Diagrams ---------------------------------------------------------------------------------------
    // The record of diagram d (1 to 1000); null for any other number.
    DgmRec *Diagram(std::int16_t d);
    const DgmRec *Diagram(std::int16_t d) const;
    // The record of d when it holds a diagram; null otherwise.
    DgmRec *UsedDiagram(std::int16_t d);
    const DgmRec *UsedDiagram(std::int16_t d) const;
    // The current diagram's shape list; null while no diagram is current.
    TDgmShapeList *CurrentShapeList();
    const TDgmShapeList *CurrentShapeList() const;

    void GetDiagramNumberText(std::int16_t diagram, std::int16_t childNumber);
    // Deletes a diagram: its children get new parents, explosions to it are dropped.
    void UnlinkAndDeleteDiagram(std::int16_t d);
    // Gives an orphaned diagram a new parent: the diagram of a node elsewhere that explodes to it.
    void FindNewParent(std::int16_t deleted, std::int16_t keptIdentifier, std::int16_t diagram);
    std::int16_t CountDiagrams() const;
    // Start with index 0; true with index on the next used record.
    bool NextUsedDiagram(std::int16_t &index) const;
    // Both start at 0: the last diagram (and, in a state document, state table) of that name,
    // compared ignoring case.
    void FindDiagramOrTableByName(const std::string &name, std::int16_t &diagram, std::int16_t &table);
    void ResetDiagramMarks();
    void ResetSequenceMarks();
    // The number of diagrams followed up from d (d included) to a top diagram; a cycle of parent
    // links, possible in a damaged file, ends the walk. 0 for a number that is no diagram.
    std::int16_t DiagramDepth(std::int16_t d) const;

    void SetCurrentLevel(std::int16_t d);
    // Sizes the current diagram: LastError 136 for counts outside 1 to 30 (clamped), 17 when
    // shapes lie outside, 7 when the image cannot take the size.
    void SetPageCount(std::int16_t across, std::int16_t down);
    // The program-wide zoom factors from ScaleFactor; any code but 1 to 8 leaves them.
    void ApplyScaleFactor();

    // Shapes and identifiers -----------------------------------------------------------------------
    bool HasShapeTable() const { return fHasShapeTable; }
    // Entry i - 1 holds the shape of identifier i, or null; MaxID entries.
    const std::vector<TDgmShape *> &ShapeTable() const { return RelIDTable; }
    // The shape of an identifier; null for an empty entry or a number outside the table.
    TDgmShape *ShapeByID(std::int16_t id) const;
    // Enters a shape read from a file or the clipboard under its own identifier. False (nothing
    // entered) when the identifier lies outside the table or its entry holds another shape.
    bool SetShapeTableEntry(TDgmShape *shape);

    // The identifier the next shape will get, kept in ReservedID; 0 when none can be had.
    std::int16_t NewObjectID();
    // Adds a shape to the current diagram, taking it over. With giveIdentifier the shape gets its
    // identifier and its table entry here; readers pass false and enter it themselves. False when
    // it cannot be added (no current diagram, the table cannot grow: LastError 36 or 7, shown):
    // the shape then stays with the caller.
    bool AddShapeToDiagram(std::unique_ptr<TDgmShape> &shape, bool giveIdentifier);
    // Enlarges the shape table by n entries. False (LastError 36 or 7, shown as a warning; the
    // table keeps its size) when it would pass 32,000 entries or memory runs out.
    bool GrowIDTable(std::int16_t n);
    // Makes the table hold exactly `entries` (readers, from the stored MaxID). False when that is
    // outside 1 to 32,000 or would drop a shape.
    bool SetShapeTableSize(std::int16_t entries);
    // Takes every shape of diagram d out of the document (their table entries emptied), in
    // diagram order; the record stays as it is with an empty list. For whole-document undo.
    std::vector<std::unique_ptr<TDgmShape>> TakeDiagramShapes(std::int16_t d);

    // Selection ----------------------------------------------------------------------------------------
    void UpdateSelectionState();
    bool SingleSelectionOfType(std::int16_t type) const;
    void GetSelectionExtent(bool onlySelected, std::int16_t &count, SRect &extent);

    // Icons and pictures ---------------------------------------------------------------------------
    // The icon of 10000 to 10999 and the picture of 11000 to 11999; null for an empty slot or a
    // number outside.
    const TypedBlock *UserIcon(std::int16_t number) const;
    TypedBlock *UserIcon(std::int16_t number);
    const TMyBitmap *Picture(std::int16_t number) const;
    // Puts an icon or picture in its slot (a null one empties it). False for a number outside.
    bool SetUserIcon(std::int16_t number, TypedBlock icon);
    bool SetPicture(std::int16_t number, std::unique_ptr<TMyBitmap> picture);

    // Shape names and lookups ----------------------------------------------------------------------
    // The last shape whose name matches, on the current diagram or anywhere in the document.
    TDgmShape *FindShapeByDisplayName(const std::string &name);
    TDgmShape *FindShapeByEntryName(const std::string &name);
    TDgmShape *FindDocumentShapeByEntryName(const std::string &name);
    TDgmShape *FindDocumentShapeOfType(const std::string &name, std::int16_t type);
    // which: 0 entry name, 1 display name. identifier: the shape being named, or 0 or minus the
    // type code of a shape about to be made on the current diagram. found: the name is in use.
    bool FindNameConflict(std::int16_t which, const std::string &name, bool &found, std::int16_t identifier);
    bool IsDiagramNameUnique(std::int16_t d);
    void MakeLineEntryName(const TDgmShape &line, std::string &name);
    // The name an unnamed line is merged under: its automatic name, in the namespace of the node
    // at its second end (else its first) when the name has none, cut to an entry name's length.
    // Empty where the notation names no lines.
    std::string AutomaticLineEntryName(const TDgmShape &line);
    bool ShareExplosionWithSameNamed(std::int16_t mode, TDgmShape &node);
    bool IsContextDiagram(std::int16_t d);

    // Couples and captions of the kinds that have them; answered by the view geometry and caption
    // parts of the framework.
    virtual void PositionCouple(TDgmShape &couple);
    virtual void ApplyCaptionDefaults(TDgmShape &caption);

    // Default colours (DefaultShapeColours.cpp): the line colour of a new shape from DefaultColor
    // and the fill of a shape about to be drawn from BackgroundColor, by the shape's role in this
    // kind of document; a shape the kind names no colour for keeps its own.
    void SetDefaultColors(TDgmShape &shape);
    void SetDefaultBackgroundColor(TDgmShape &shape);
    // A kind's own colours for new shapes, set by its initialiser: the line colours (DefaultColor)
    // and fills (BackgroundColor) of the slots it names (1 to 30), in 8-bit components.
    struct SlotColor {
        int Slot;
        int Red, Green, Blue;
    };
    void SetKindColors(std::span<const SlotColor> lines, std::span<const SlotColor> fills);

    // Commits the in-place text editor of the view (saving, menu set-up and zoom changes call it
    // first); nothing without a view or while no text is edited.
    void EndTextEdit(bool openNextLine)
    {
        if (fViewLink)
            fViewLink->EndTextEdit(openNextLine);
    }

    // The shapes' view of this document (settings, shapes by ID, diagram titles, images).
    ShapeDocumentApi &ShapeApi() { return fShapeApi; }
    // What the framework asks of every diagram document (clipboard picture, printing, links).
    DiagramDocumentApi *DiagramApi() override { return &fDiagramApi; }
    // The kind's edit command for a view of this document; null where the kind has none. With
    // `transfer` the command serves a transfer: the copy names the ends of lines it leaves behind
    // where the kind does, the paste keeps the shapes' names and places ("as they lie"). The
    // clipboard document files paste as a transfer too.
    virtual std::unique_ptr<TCommand> MakeClipboardCommand(TView &, ClipboardCommand, bool transfer)
    {
        (void)transfer;
        return nullptr;
    }
    // A view of the kind for a document read without a window; null where the kind has none.
    virtual std::unique_ptr<TView> MakeModelView() { return nullptr; }

    // Files (diagram/storage) ----------------------------------------------------------------------
    // The binary file: the common head, the header, the kind's record, the diagrams with their
    // shapes, the note, the reserved blocks, icons, pictures and the title block (TMultiDocFile.cpp).
    // A damaged file raises MyException ("Read Failed"); a file of a newer program is refused
    // with LastError 501.
    void DoRead() override;
    void DoWrite() override;
    // The levelled kinds' DoWrite: the in-place text is committed, the margins kept minimal and
    // the window's Table of Contents width written with the document (kDefaultContentsWidth
    // while the pane has none, `withoutWindow` without a window).
    void WriteKeepingPaneWidth(const DiagramPaneLink *window, std::int16_t withoutWindow = kDefaultContentsWidth);
    // Reads every diagram record with its shapes and the tail blocks from `file`.
    void ReadShapes(BinaryStream &file);
    // Repairs references, then writes every diagram record with its shapes and the tail blocks.
    void WriteShapes(BinaryStream &file);
    // The current diagram's record and texts; answers the stored shape count.
    std::int16_t ReadDiagramRecord(BinaryStream &file);
    void WriteDiagramRecord(BinaryStream &file);
    // One shape into the current diagram.
    void ReadShape(BinaryStream &file);
    void ReadExtraBlocks(BinaryStream &file);
    void WriteExtraBlocks(BinaryStream &file);
    void ReadPictures(BinaryStream &file);
    void WritePictures(BinaryStream &file);
    void ReadTitleBlock(BinaryStream &file);
    void WriteTitleBlock(BinaryStream &file);
    // Before every write: what points nowhere is repaired and reported once (message 2671).
    // Answers whether anything was repaired.
    bool RepairReferences();

    // The XML form (TMultiDocXML.cpp).
    void WriteToXML(const std::string &fileName) override;
    // An empty name asks through the "Document To XML" dialog; "NODETREE" builds the tree and
    // leaves it for TakeDiagramXMLTree() instead of writing a file.
    void DoWriteToXML(const std::string &fileName) override;
    // Fills this new document from its group element. A damaged form leaves the document empty
    // with LastError set (2743 for unexpected data, which reading passes over).
    void ReadFromXML(TXMLNode &group) override;
    void CheckDeprecatedFeatures() override;
    void WriteDocSettingsToXML(TXMLNode &defaults);
    void ReadDocSettingsFromXML(const TXMLNode &key);
    void WriteDiagramsToXML(TXMLNode &diagrams, std::int16_t &count);
    void WriteDiagramToXML(TXMLNode &diagram);
    void ReadDiagramsFromXML(const TXMLNode &diagrams);
    void ReadDiagramFromXML(const TXMLNode &diagram);
    void ReadDiagramObjectsFromXML(const TXMLNode &objects);
    void WriteUserIconsToXML(TXMLNode &icons);
    void ReadUserIconsFromXML(const TXMLNode &icons);

    // What the kinds add to the files. Until a kind overrides them its parts are simply absent.
    // The kind's own document record after the header (binary file).
    virtual void ReadKindRecord(BinaryStream &) {}
    virtual void WriteKindRecord(BinaryStream &) {}
    // A record the kind writes in front of each diagram record (the structure chart's).
    virtual void ReadDiagramPrefix(BinaryStream &, std::int16_t) {}
    virtual void WriteDiagramPrefix(BinaryStream &, std::int16_t) {}
    // The repair of the kinds' own references (couples of links and object connections, the
    // line lists of object operations). Answers whether something was repaired; a couple whose
    // line is gone is handed back in `danglingCouple` and taken out of the document.
    virtual bool RepairKindReferences(TDgmShape &, TDgmShape *&danglingCouple)
    {
        (void)danglingCouple;
        return false;
    }
    // The kind's keys in its defaults group, after the document settings; answers whether it
    // knew the key.
    virtual void WriteKindSettingsToXML(TXMLNode &) {}
    virtual bool ReadKindSettingFromXML(const TXMLNode &) { return false; }
    // The kind's per-diagram elements: after "Fields" (before "Locked") and after
    // "DiagramObjects"; a child of a "Diagram" the base does not know goes to the kind.
    enum class DiagramXmlPlace { AfterFields, AfterObjects };
    virtual void WriteKindDiagramXML(TXMLNode &, std::int16_t, DiagramXmlPlace) {}
    virtual bool ReadKindDiagramXML(const TXMLNode &, std::int16_t) { return false; }
    // The kind's groups after "UserSymbolIcons" ("Tables", "PresentationRules"), and reading them.
    // With `madeOnWrite` (a file being written, not a tree kept) the kind may leave an element
    // of its groups as a placeholder marked made on write, which MakeKindElementXML makes while
    // the file is written, so that a large document is never held as one tree.
    virtual void WriteKindGroupsToXML(TXMLNode &, bool madeOnWrite) { (void)madeOnWrite; }
    virtual void MakeKindElementXML(const TXMLNode &placeholder, TXMLNode &element)
    {
        (void)placeholder;
        (void)element;
    }
    virtual bool ReadKindGroupFromXML(const TXMLNode &) { return false; }
    // The group element ("SCDocument" ...), its defaults group ("SCDefaults" ...) and the
    // ending of the default file name ("_sc.xml"), by type code.
    std::string XMLGroupName() const;
    std::string XMLDefaultsName() const;
    platform::FilePath DefaultXMLFileName() const;

    // Tables ---------------------------------------------------------------------------------------
    std::vector<DgmRec> DgmArray;                     // records 1 to 1000 at 0 to 999
    std::vector<std::uint8_t> WorkTable;              // scratch of renumbering and rearranging
    std::vector<TypedBlock> UserIcons;                // 10000 + i at i
    std::vector<std::unique_ptr<TMyBitmap>> Pictures; // 11000 + i at i
    CharBlock ExtraBlock1;
    CharBlock ExtraBlock2;
    CharBlock ExtraBlock3;
    TitleBlockRec TitleBlock;

    // Working state, not stored -------------------------------------------------------------------
    std::int16_t ReservedID = 0;
    bool ReadFromFile = false;
    bool AnySelected = false;
    bool SingleSelected = false;
    TDgmShape *SelectedShape = nullptr;
    PendingShapeCommand *PendingCommand = nullptr;
    DiagramViewLink *fViewLink = nullptr;
    // The page the title block is being drawn on (its PAGENUMBER and PAGEPOSITION fields).
    std::int16_t PageAcross = 1;
    std::int16_t PageDown = 1;
    // The picture transparency the shapes draw the document's pictures with (0 none, 1 white,
    // 2 black, 3 the top-left pixel's colour).
    std::int16_t IconTransparency = 0;

private:
    // The file's own Protected setting while the reading's protection stands in for it.
    bool fProtectedForReading = false;
    bool fStoredProtected = false;
    // Shortens a title longer than 99 characters for diagram `number`.
    std::string ShortenTitle(const std::string &title, std::int16_t number) const;
    bool DiagramOrTableNamed(const std::string &title, std::int16_t except);
    // The lowest identifier whose entry is empty, or MaxID + 1 when every entry is used.
    std::int16_t LowestFreeID() const;
    // The identifier a new shape takes (ReservedID when it is still free).
    std::int16_t PickIdentifier() const;
    void ForgetSelectionOf(const TDgmShape *shape);
    // No shape selected; the program-wide references let go of this document's shape.
    void DropSelection();
    // Empties the shape's entry when the entry holds it.
    void EmptyTableEntryOf(const TDgmShape *shape);

    // Changed only through the operations above, so that the free-entry hint stays true.
    std::vector<TDgmShape *> RelIDTable;
    // Every entry below this index is in use.
    mutable std::size_t fFreeHint = 0;

    bool fHasShapeTable = false;
    MultiDocShapeApi fShapeApi{*this};
    MultiDocDiagramApi fDiagramApi{*this};
};

// A new view of a kind's document, for its window or for reading the document without one, with
// its first highlight on.
template <class View, class Document>
std::unique_ptr<View> MakeKindView(Document &document)
{
    auto view = std::make_unique<View>(&document);
    view->fActiveHL = 1;
    return view;
}

// The tree the last export named "NODETREE" built, handed to its caller (null when none).
std::unique_ptr<TXMLNode> TakeDiagramXMLTree();

// The one selected shape of the active diagram window and its document, or null.
extern TDgmShape *SingleSelectedShape;
extern TMultiDoc *SingleSelectedDocument;

// The diagram document behind a document, or null for any other kind.
inline TMultiDoc *AsMultiDoc(TDocument *document)
{
    return dynamic_cast<TMultiDoc *>(document);
}
