#pragma once

#include "shapes/nodes/TNode.h"

#include <array>
#include <cstdint>
#include <string>
#include <unordered_map>

// Class types of a class or entity box (fClassType).
enum ClassType : std::int16_t {
    kSimpleClass = 1,
    kParameterizedClass = 2,
    kAggregateClass = 3,
    kMetaClass = 4,
    kUtilityClass = 5,
    kFusionClass = 6,
    kFusionAggregateClass = 7,
    kInterfaceUpClass = 8,
    kDesignElementClass = 14,
    kClassAndObjects = 15,
    kClassOnly = 16,
    kInterfaceClass = 17,
    kComponentClass = 18,
    kFormClass = 19,
    kViewClass = 20,
    kActiveClass = 21,
    kUMLComponentClass = 22,
};

// Method (notation) codes the class shapes draw differently for.
constexpr std::int16_t kBoochMethod = 5;
constexpr std::int16_t kInfoEngineeringMethod = 7;
constexpr std::int16_t kJacobsonMethod = 12;
constexpr std::int16_t kUMLMethod = 26;

// Presentation codes (fClassPresentation).
constexpr std::int16_t kPresentationSuppressed = 1;
constexpr std::int16_t kPresentationNormal = 2;
constexpr std::int16_t kPresentationCustomized = 3;
constexpr std::int16_t kPresentationDescription = 4;
constexpr std::int16_t kPresentationKeys = 5;
constexpr std::int16_t kPresentationKeysAndAttributes = 6;

// Dictionary types that the member hit test answers.
constexpr std::int16_t kEventDictType = 19;
constexpr std::int16_t kClassDictType = 102;
constexpr std::int16_t kOperationDictType = 103;
constexpr std::int16_t kAttributeDictType = 105;
constexpr std::int16_t kPropertyDictType = 106;
constexpr std::int16_t kInterfaceDictType = 107;
constexpr std::int16_t kComponentDictType = 108;
constexpr std::int16_t kFormDictType = 109;
constexpr std::int16_t kViewDictType = 110;

// A box holds at most this many interfaces: the record the class editor edits them in has room for
// no more, so every reader cuts what it is given to this.
constexpr std::int16_t kMaxInterfaces = 100;

// The interfaces of a box as the class editor edits them.
struct InterfaceItem {
    std::string Name; // at most 200 characters
    SRect Rect;       // the circle, in diagram coordinates
    std::int16_t Side = 4;
};
struct InterfaceRec {
    std::int16_t NumInterface = 0;
    std::array<InterfaceItem, kMaxInterfaces> Items;
};

// The box of a class (class diagrams) or an entity (entity-relationship diagrams), drawn in the
// notation of its document: a name band and up to four member compartments, the marks of the
// notation, key marks, interface lollipops and ports. The member lists it shows are given to it
// by the class editor before each drawing; only the user's choices are stored.
class TEntity : public TExplodeNode {
public:
    void IEntity(const SRect &itsExtent);

    SRect GetExtent() const override;
    std::int16_t GetDictionaryType() const override;
    void Move(SPoint delta) override;
    std::unique_ptr<TDgmShape> CloneShape() const override;
    void Draw() override;
    SRect CalcBodyRect() const override;
    void Document() override;
    void CalcExtent() override;
    void WriteToXML(TXMLNode *&DataNode) override;
    void WriteToFile(BinaryStream &aFile) override;
    // The record in the layout that a file of `version` held; documents are written in the
    // current one, older layouts make the fixtures and seeds that the readers are tried on.
    void WriteToFileForVersion(BinaryStream &aFile, std::int16_t version);
    void ReadFromXML(const std::string &NodeName, const TXMLNode *DataNode) override;
    void ReadFromFile(BinaryStream &aFile) override;
    void Resize(SPoint delta, std::int16_t WhichKnob) override;
    bool SupportsAutosize() const override;

    void AdjustExtentToName();
    bool ShowAttrCompartment() const;
    bool ShowOperCompartment() const;
    bool ShowPropertyCompartment() const;
    bool ShowEventCompartment() const;

    // The member, interface or class under a point: the name (with FullName the class name, the
    // member's kind mark and the member, as Order'attr) and its dictionary type.
    std::string GetItemName(SPoint Pt, bool FullName, std::int16_t &ShapeType);
    std::int16_t PtOnLollipop(SPoint aPt) const;
    std::int16_t PtOnLollipopStr(SPoint aPt) const;
    SRect GetLollipopRect(std::int16_t Item, std::int16_t Side) const;
    void SetInterfaceRec(const InterfaceRec &anInterfaceRec);
    void GetInterfaceRec(InterfaceRec &anInterfaceRec) const;
    void DrawLollipops();
    void DrawPorts();

    // Interfaces as stored: names, circles and sides are three lists; an interface is one whose
    // name, circle and side are all present.
    std::int16_t InterfaceCount() const;
    std::string InterfaceName(std::int16_t n) const;
    SRect InterfaceRect(std::int16_t n) const;
    std::int16_t InterfaceSide(std::int16_t n) const;
    void AddInterface(const std::string &name, const SRect &circle, std::int16_t side);

    // Where a port of the box stands and where its label goes (lower left corner), for a port entry
    // "name|position|side"; false for an unknown position word.
    bool PortPlace(const std::string &port, SPoint &point, SPoint &labelCorner) const;

    bool fRoundedClass = false;
    bool fShowAttributes = false;
    bool fShowOperations = false;
    TypedBlock fAttributeStrs;
    TypedBlock fOperationStrs;
    TypedBlock fAttributeDetails;
    TypedBlock fOperationDetails;
    SRect fCalculatedExtentRect;
    bool fAutoSized = false;
    bool fClassFormalParameter = false;
    std::int16_t fClassProperty = 1;
    std::int16_t fClassType = kSimpleClass;
    TypedBlock fClassParameters;
    TypedBlock fClassCardinality;
    TypedBlock fClassSpace;
    std::int16_t fClassExportControl = 1;
    std::int16_t fClassPersistence = 2;
    std::int16_t fClassConcurrency = 1;
    bool fShowAttrDetails = false;
    bool fShowOperDetails = false;
    bool fShowLeftJustified = false;
    bool fShowStereotype = false;
    bool fShowNamespaceOnLollipops = false;
    std::int16_t fAttributeColor = 0;
    std::int16_t fOperationColor = 0;
    std::int16_t fPropertyColor = 0;
    std::int16_t fEventColor = 0;
    std::int16_t fClassPresentation = kPresentationNormal;
    TypedBlock fAttrCompartmentStr;
    TypedBlock fOperCompartmentStr;
    TypedBlock fInterfaceStrs;
    TypedBlock fInterfaceRects;
    TypedBlock fInterfaceSides;
    std::string fPhysicalName;
    std::string fDescription; // at most 250 characters
    TypedBlock fPortStrs;
    std::int16_t fMultiplicity = 0;
    bool fAutoSizeOverride = false;
    bool fShowProperties = false;
    bool fShowEvents = false;
    bool fShowPropertyDetails = false;
    bool fShowEventDetails = false;
    TypedBlock fPropertyStrs;
    TypedBlock fEventStrs;
    TypedBlock fPropertyDetails;
    TypedBlock fEventDetails;
    TypedBlock fPropertyCompartmentStr;
    TypedBlock fEventCompartmentStr;

    std::string ClassParameters() const;
    void SetClassParameters(const std::string &text);
    void SetClassCardinality(const std::string &text);
    void SetClassSpace(const std::string &text);

private:
    // One member compartment as drawn: attributes (0), operations, properties, events (3).
    struct Compartment {
        bool shown = false;
        const TypedBlock *list = nullptr;    // the names shown
        const TypedBlock *derived = nullptr; // the list the class editor filled
        const TypedBlock *details = nullptr; // parallel to `derived`
        bool showDetails = false;
        bool chosen = false; // `list` holds the user's choices (presentation 3)
        std::int16_t color = 0;
        char mark = '\'';
        std::int16_t dictType = 0;
    };
    struct DrawContext;
    Compartment compartment(int which) const;
    void drawCompartment(DrawContext &dc, int which);
    void drawMemberLine(DrawContext &dc, const std::string &name, const std::string &detail, bool details);
    void drawDescription(DrawContext &dc);
    void drawParameterBox(const SRect &E, const SRect &B, SRect &P);
    void drawPlugs(const SRect &R);
    void setInterfaceRect(std::int16_t n, const SRect &r);
    // Binary record readers of the older layouts.
    void readOldRecord(BinaryStream &aFile, int recordBytes);
    void readInterfacesBlock(BinaryStream &aFile, bool longNames);
    void settleInterfaces();
    void readInterfacesXml(const TXMLNode *element);
    // Text widths of member lines by text, kept while the font stays the same, so a redraw with
    // nothing changed measures nothing again.
    std::int32_t memberWidth(const std::string &text) const;
    // The name as drawn in a band `width` wide: "|" between the lines it is broken into.
    std::string nameLines(const std::string &name, long width) const;
    mutable std::string fWidthFont;
    mutable std::unordered_map<std::string, std::int32_t> fWidths;
};
