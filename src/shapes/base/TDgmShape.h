#pragma once

#include "app/services/ShapeServices.h"
#include "runtime/records/QvTypes.h"
#include "runtime/files/TypedBlock.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

class BinaryStream;
class TXMLNode;

// The root of every object a diagram holds: boxes, bubbles, lines, captions, pictures and the
// screen widgets. A shape knows its type code, its extent and position in pixels at 100 % zoom,
// its ID and diagram within its document, its names, colour and fill, and four links to files.
//
// Shapes are never built from scratch: a tool, loader, import or paste clones the application's
// prototype of the wanted type code (CloneShape), which gives a deep copy that keeps the source's
// ID. The shape owns its name and stereotype blocks and its strings; a subclass owns the blocks
// it adds, and copies each in its CloneShape, so a clone never shares a block with its source.
//
// Every subclass extends the three stored forms alike: WriteToFile, WriteToXML and Document write
// the base part first and then the class part; ReadFromXML handles the class's own child tags and
// passes every other tag to its base, ending here.
class TDgmShape : public PrototypeShape {
public:
    TDgmShape() = default;
    ~TDgmShape() override;
    TDgmShape(const TDgmShape &) = delete;
    TDgmShape &operator=(const TDgmShape &) = delete;

    // Shapes of every class come from pools by size: a document holds up to 32,000 of them.
    static void *operator new(std::size_t size);
    static void operator delete(void *block, std::size_t size);

    std::int16_t TypeCode() const override { return Typ; }

    // Sets the extent and the start values of a new shape (every class's initialiser calls its
    // base's first). ID, type code, method and the fields not named start at zero.
    void IShape(const SRect &itsExtent);

    // The virtual operations, in slot order ------------------------------------------------------
    // 1. Deletes the shape, for owners that keep it by plain pointer (the document's tables).
    virtual void Free();
    // 2.
    virtual SRect GetExtent() const;
    // 3. The kind of dictionary entry the shape names: the type code.
    virtual std::int16_t GetDictionaryType() const;
    // 4. Exploding nodes answer their number; the base shape has none (0).
    virtual std::int16_t GetNumber() const;
    // 5.
    virtual void MoveNames(SPoint delta);
    // 6. Moves the extent (when its corners stay in the valid range) and the position.
    virtual void Move(SPoint delta);
    // 7. A new, independent copy that the caller owns. Raises MyException "Undefined Type in
    // CloneShape" for a code without class, and ShapeNotAvailable for a class not yet built.
    virtual std::unique_ptr<TDgmShape> CloneShape() const;
    // 8.
    virtual void Draw();
    // 9. Frames the extent with the current pen (tracking feedback).
    virtual void DrawOutline();
    // 10. Position := centre of the extent.
    virtual void CalcCenter();
    // 11.
    virtual SRect CalcBodyRect() const;
    // 12. Appends the shape's lines of the diagram import language to the report.
    virtual void Document();
    // 13. The displayed name when NameType is true, else the entry name.
    virtual std::string Name(bool NameType) const;
    // The same text as Name, without a copy where the shape keeps it in its name blocks (lookups
    // over every shape of a document read it). A class that overrides Name overrides this too,
    // answering its Name through `scratch`.
    virtual std::string_view NameView(bool NameType, std::string &scratch) const;
    // 14.
    virtual void CalcExtent();
    // 15.
    virtual void AlignText();
    // 16.
    virtual void CalcArrows(bool Smoothing);
    // 17.
    virtual void CenterName();
    // 18. Appends the shape's element to DataNode and hands the new element back in DataNode.
    virtual void WriteToXML(TXMLNode *&DataNode);
    // 19. The 34-byte base record and the four link strings.
    virtual void WriteToFile(BinaryStream &aFile);
    // 20. Called for the shape's own element and again for each child; sets LastError 2743 for a
    // name no class knows. A missing or non-numeric attribute raises XmlConversionError.
    virtual void ReadFromXML(const std::string &NodeName, const TXMLNode *DataNode);
    // 21. Reads the base part after the document's loader read the type code; branches on
    // DocumentFileVersion. A short read raises MyException "Read Failed".
    virtual void ReadFromFile(BinaryStream &aFile);
    // 22. Moves one side: knob 1 top, 2 right, 3 bottom, 4 left; then CalcCenter.
    virtual void Resize(SPoint delta, std::int16_t WhichKnob);
    // 23.
    virtual bool IsExplodeNode() const;
    // 24., 25. Browse mode of the screen prototypes.
    virtual void Browse(SPoint theMouse);
    virtual void BrowseHover(SPoint theMouse);
    // 26. Lines place their termination name; nothing for other shapes.
    virtual void PosTermination();

    // Further virtual queries that base rules depend on ---------------------------------------
    // Polygon type of a line segment (code 8): 0 a plain line, else a closed figure or a frame.
    virtual std::int16_t GetPolygonType() const { return 0; }
    // A class box whose notation sizes itself.
    virtual bool SupportsAutosize() const { return false; }
    // The operation list of an object shape (kind 5); null for every other shape.
    virtual const TypedBlock *OperationList() const { return nullptr; }
    // Called once on each prototype the application makes (module defaults and the like).
    virtual void PreparePrototype(const PrototypeSpec &spec);

    // Names and colours ----------------------------------------------------------------------
    std::string EntryName() const;
    std::string DisplayName() const;
    std::string StereoTypeText() const;
    // Replace the blocks; the empty text gives no block. Names are cut to 200 characters.
    void SetEntryName(const std::string &name);
    void SetDisplayName(const std::string &name);
    void SetStereoType(const std::string &stereotype);
    // "<<" + stereotype + ">>" with one leading "_" dropped; empty without a stereotype.
    std::string GetStereoType() const;
    // Drops an entry name that begins with the temporary name of new shapes ("$Unnamed$-").
    void ClearTemporaryName();
    // The palette colour of fills 1 to 32, else fBkgdColor; also left in ShapeBackgroundColor
    // (near-white in place of white) for pictures printed over it.
    SystemColor GetBkgdColor() const;

    // Geometry -------------------------------------------------------------------------------
    void SetExtentRect(std::int16_t HalfHeight, std::int16_t HalfWidth);
    SRect SetBodyRect(std::int16_t HalfHeight, std::int16_t HalfWidth) const;
    void AddToExtent(const SRect &r);
    bool CanAlign() const;
    bool CanResize(bool AutoSizeEntities) const;

    // Family tests by type code.
    bool DecendentOfNode() const;
    bool DecendentOfUnattachableNode() const;
    bool DecendentOfLine() const;

    // Fields, in the order of the design ------------------------------------------------------
    SRect fExtentRect;
    bool fIsSelected = false;
    bool fWasSelected = false;
    bool fInvisible = false;
    bool fWasInvisible = false;
    std::int16_t fIdentifier = 0;
    SPoint fPos;
    SPoint fWasPos;
    std::int16_t Typ = 0;
    std::int16_t fMyLevel = 0;
    bool fFirstTime = false;
    TypedBlock fEntryName;   // string block (kind 1); null for none
    TypedBlock fDisplayName; // string block; null for none
    SystemColor fColor = 0;
    SystemColor fOldColor = 0;
    std::int16_t fFill = 0;
    std::int16_t fOldFill = 0;
    bool fCancelNewShape = false;
    std::int16_t fSequenceNumber = 0;
    std::int16_t fIconNum = 0;
    std::int16_t fMethod = 0;
    SystemColor fBkgdColor = 0;
    std::int16_t fCounter = 0;
    TypedBlock fStereoType; // string block; null for none
    SRect fWasExtentRect;
    std::string fCodeLink;
    std::string fSpecLink;
    std::string fHTMLLink;
    std::string fTestLink;
    bool fIsLargeIcon = false;
    std::int16_t fParentOrganizerID = 0;
    std::int16_t fParentOrganizerPanel = 0;
    bool fParentOrganizerPanelInvisible = false;
    bool fBrowseVisible = false;
    bool fBrowseVisibleOriginal = false;
    std::string fBrowseSample;
    std::int16_t fOriginalTop = 0;
    std::int16_t fOriginalLeft = 0;
    bool fRunScriptOnHover = false;

protected:
    // The base part of CloneShape: copies the fields a clone takes into `clone`, which the class
    // table has just made and initialised. Subclasses call CloneShape of their base, which ends
    // here, and then copy their own fields.
    void CopyBaseFieldsTo(TDgmShape &clone) const;
};
