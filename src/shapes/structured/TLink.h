#pragma once

#include "shapes/lines/TLine.h"

// The line of a structure chart from a calling module to a called one, with the couples that sit
// on it. A link to a library module is shown only while the chart shows library links, or while it
// is highlighted.
class TLink : public TLine {
public:
    void ILink(const SRect &itsExtent);

    std::unique_ptr<TDgmShape> CloneShape() const override;
    void Draw() override;
    void Document() override;
    void WriteToXML(TXMLNode *&DataNode) override;
    void WriteToFile(BinaryStream &aFile) override;
    void ReadFromXML(const std::string &NodeName, const TXMLNode *DataNode) override;
    void ReadFromFile(BinaryStream &aFile) override;

    // Whether Draw shows the link now (the document's ShowLibLinks setting, off without one).
    bool IsShown() const;

    TypedBlock fCoupleLst; // ID list (kind 7) of its couples; null when it never had one
    bool fLibraryLink = false;
};
