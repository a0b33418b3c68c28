#pragma once

#include "shapes/base/TDgmShape.h"

// The base of the shapes that lines attach to: it keeps the IDs of the attached lines (the
// document's line commands maintain the list) and whether its border is drawn. Neither this class
// nor TExplodeNode draws or stores itself; each subclass puts these fields into its own records.
class TNode : public TDgmShape {
public:
    void INode(const SRect &itsExtent);
    std::unique_ptr<TDgmShape> CloneShape() const override;

    // The parts that many nodes store alike, for their own records: the entry name, the displayed
    // name and the line list as blocks in that order, and as the XML elements "EntryName",
    // "DisplayName" and "LineListIDs" (the reader answers false for any other key).
    void WriteNameBlocks(BinaryStream &aFile);
    void ReadNameBlocks(BinaryStream &aFile);
    void WriteNamesToXML(TXMLNode *element);
    bool ReadNameKeyFromXML(const std::string &NodeName, const TXMLNode *DataNode);

    TypedBlock fLinelst; // ID list (kind 7); null when no line is attached
    bool fBorder = true;
};

// Explosion types: what a node explodes into. 1, 4 to 8 and 12 are the diagram kinds.
enum ExplosionType : std::int16_t {
    kNoExplosion = 0,
    kDFDExplosion = 1,
    kDescriptionExplosion = 3,
    kDesignExplosion = 4,
    kERDExplosion = 5,
    kSTDExplosion = 6,
    kTaskExplosion = 7,
    kObjectExplosion = 8,
    kPathExplosion = 9,
    kExternalExplosion = 11,
    kScreenExplosion = 12,
};

// The report keyword of an explosion type (term number); 0 for 2, 10 and unknown values, which
// are reported with an empty keyword.
MessageNumber ExplosionKeyword(std::int16_t explosionType);

// A node that explodes into a child diagram of the same document, its description, a path, or an
// external file or document; with the node's number.
class TExplodeNode : public TNode {
public:
    void IExplodeNode(const SRect &itsExtent);
    std::unique_ptr<TDgmShape> CloneShape() const override;
    std::int16_t GetNumber() const override { return fNumber; }
    bool IsExplodeNode() const override { return true; }
    void Document() override;

    // Whether the node links to an external target: a file name with a general file type
    // ("0001" to "0009"), or with a key.
    bool HasExplosionTarget() const;

    std::string FileName() const;
    std::string Key() const;
    void SetFileName(const std::string &name);
    void SetKey(const std::string &key);
    std::string FileType() const { return std::string(fFileType, 4); }
    void SetFileType(const std::string &type);

    std::int16_t fExplosionType = kNoExplosion;
    std::int16_t fChildDgm = 0;
    TypedBlock fFileName; // string block; null for none
    std::int16_t fFileNumber = 0;
    TypedBlock fKey; // string block; null for none
    std::int16_t fNumber = 0;
    char fFileType[4] = {0, 0, 0, 0};

protected:
    // The report lines of an exploding node with the explosion type given, so that a class whose
    // report names another type than it keeps (paths) need not change the node to write it.
    void DocumentExplosion(std::int16_t explosionType);
};
