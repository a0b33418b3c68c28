#pragma once

#include "shapes/nodes/TNode.h"

#include <cstdint>

// The node shapes of task diagrams. They share one pattern: an entry and a displayed name, the
// attached lines, a figure of their own, a size limited by their class, and a record whose fixed
// part holds their few switches.

// Resource styles 1 to 9, each with its glyph and report word (TTask.cpp's table).
enum ResourceStyle : std::int16_t {
    kFlagResource = 1,
    kSemaphoreResource = 2,
    kQueueResource = 3,
    kMailboxResource = 4,
    kInPortResource = 5,
    kOutPortResource = 6,
    kInOutPortResource = 7,
    kLockResource = 8,
    kInterfaceResource = 9,
};

// The report and import word of a resource style (term number); 0 outside 1 to 9.
MessageNumber ResourceStyleWord(std::int16_t style);

// A task: a rounded box with its name; it explodes into its description by default.
class TTask : public TExplodeNode {
public:
    void ITask(const SRect &itsExtent);
    std::unique_ptr<TDgmShape> CloneShape() const override;
    void Draw() override;
    void Document() override;
    void WriteToXML(TXMLNode *&DataNode) override;
    void WriteToFile(BinaryStream &aFile) override;
    void ReadFromXML(const std::string &NodeName, const TXMLNode *DataNode) override;
    void ReadFromFile(BinaryStream &aFile) override;
    // At least 18 high and 36 wide, at most 576 either way.
    void Resize(SPoint delta, std::int16_t WhichKnob) override;
};

// An interrupt service routine: a circle that stays a circle when sized.
class TISR : public TExplodeNode {
public:
    void IISR(const SRect &itsExtent);
    std::unique_ptr<TDgmShape> CloneShape() const override;
    void Draw() override;
    void Document() override;
    void WriteToXML(TXMLNode *&DataNode) override;
    void WriteToFile(BinaryStream &aFile) override;
    void ReadFromXML(const std::string &NodeName, const TXMLNode *DataNode) override;
    void ReadFromFile(BinaryStream &aFile) override;
    // Grows or shrinks by the larger (in magnitude) of the two deltas on all four sides; a
    // diameter below 36 or above 576 is refused.
    void Resize(SPoint delta, std::int16_t WhichKnob) override;
};

// A module of a task diagram: a procedure, a local procedure (no entry) or an object instance.
class TSimpleModule : public TExplodeNode {
public:
    void ISimpleModule(const SRect &itsExtent);
    // 0 for a local procedure, 30 for an object instance, 2 (module) otherwise.
    std::int16_t GetDictionaryType() const override;
    std::unique_ptr<TDgmShape> CloneShape() const override;
    void Draw() override;
    void Document() override;
    void WriteToXML(TXMLNode *&DataNode) override;
    void WriteToFile(BinaryStream &aFile) override;
    void ReadFromXML(const std::string &NodeName, const TXMLNode *DataNode) override;
    void ReadFromFile(BinaryStream &aFile) override;

    bool fLocalprocedure = false;
    bool fObjectInstance = false;
};

// A device: a shadowed box, or an icon with or without its box.
class TDevice : public TNode {
public:
    void IDevice(const SRect &itsExtent);
    std::unique_ptr<TDgmShape> CloneShape() const override;
    void Draw() override;
    void Document() override;
    void WriteToXML(TXMLNode *&DataNode) override;
    void WriteToFile(BinaryStream &aFile) override;
    void ReadFromXML(const std::string &NodeName, const TXMLNode *DataNode) override;
    void ReadFromFile(BinaryStream &aFile) override;
    // At least 27 by 27, at most 576 either way.
    void Resize(SPoint delta, std::int16_t WhichKnob) override;
};

// A processor: a shadowed rounded box or an icon, or a UML node (a box in perspective); it may
// explode into a task diagram.
class TProcessor : public TExplodeNode {
public:
    void IProcessor(const SRect &itsExtent);
    std::unique_ptr<TDgmShape> CloneShape() const override;
    void Draw() override;
    void Document() override;
    void WriteToXML(TXMLNode *&DataNode) override;
    void WriteToFile(BinaryStream &aFile) override;
    void ReadFromXML(const std::string &NodeName, const TXMLNode *DataNode) override;
    void ReadFromFile(BinaryStream &aFile) override;
    void Resize(SPoint delta, std::int16_t WhichKnob) override;
    // Files before version 744: no explosion type and child diagram in the record.
    void ReadFromFile740(BinaryStream &aFile);
    // The record in the layout a file of `version` held (tests and fuzz seeds).
    void WriteToFileForVersion(BinaryStream &aFile, std::int16_t version);

    bool fUMLNode = false;
};

// A resource: a box with the glyph of its style above its name.
class TResource : public TNode {
public:
    void IResource(const SRect &itsExtent);
    std::unique_ptr<TDgmShape> CloneShape() const override;
    void Draw() override;
    void Document() override;
    void WriteToXML(TXMLNode *&DataNode) override;
    void WriteToFile(BinaryStream &aFile) override;
    void ReadFromXML(const std::string &NodeName, const TXMLNode *DataNode) override;
    void ReadFromFile(BinaryStream &aFile) override;
    // At least 36 by 36, at most 576 either way.
    void Resize(SPoint delta, std::int16_t WhichKnob) override;

    std::int16_t fResourceStyle = kQueueResource;
};
