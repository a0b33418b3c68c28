#pragma once

#include "shapes/lines/TLine.h"

#include <cstdint>
#include <string>

// The line that joins class and entity boxes and relationships: an association, aggregation or
// attribute link. Per end it keeps an export control, a property code and a UML role (name,
// cardinality, constraint, qualifier); it also keeps a second cardinality and a stereotype, and
// the rectangles where all these texts stand. UML draws role texts, qualifier boxes and the
// stereotype; the other notations draw cardinalities; Booch adds export ticks and property
// triangles; an end with property 6 makes an attribute link.
class TConnection : public TLineWithTermination {
public:
    void IConnection(const SRect &itsExtent);

    std::int16_t GetDictionaryType() const override;
    void MoveNames(SPoint delta) override;
    std::unique_ptr<TDgmShape> CloneShape() const override;
    void Draw() override;
    void Document() override;
    void CalcExtent() override;
    void CenterName() override;
    // Class notation (UML): each end's role text beside the line where it leaves that end's class,
    // the name and stereotype over the middle of the longest stretch, clear of the line.
    void PlaceEndTexts();
    void WriteToXML(TXMLNode *&DataNode) override;
    void WriteToFile(BinaryStream &aFile) override;
    // The record in the layout that a file of `version` held (see TEntity).
    void WriteToFileForVersion(BinaryStream &aFile, std::int16_t version);
    void ReadFromXML(const std::string &NodeName, const TXMLNode *DataNode) override;
    void ReadFromFile(BinaryStream &aFile) override;

    bool IsAttributeConnection() const { return fNode1Property == 6 || fNode2Property == 6; }
    std::string GetDisplayedAttributeName() const;

    // The values of the end that lies left (node 1 unless the line runs right to left), decided
    // from the points at every call.
    bool Node1IsLeft() const;
    void GetNodeExportControl(std::int16_t &left, std::int16_t &right) const;
    void GetNodeProperty(std::int16_t &left, std::int16_t &right) const;
    void GetRoleName(std::string &left, std::string &right) const;
    void GetRoleCardinality(std::string &left, std::string &right) const;
    void GetRoleConstraint(std::string &left, std::string &right) const;
    void GetRoleQualifier(std::string &left, std::string &right) const;
    void SetNodeExportControl(std::int16_t left, std::int16_t right);
    void SetNodeProperty(std::int16_t left, std::int16_t right);
    void SetRoleName(const std::string &left, const std::string &right);
    void SetRoleCardinality(const std::string &left, const std::string &right);
    void SetRoleConstraint(const std::string &left, const std::string &right);
    void SetRoleQualifier(const std::string &left, const std::string &right);

    // The texts drawn at the two ends, by the display switches.
    void GetRoleStr(std::string &Role1Str, std::string &Role2Str) const;
    void AdjustExtentForText(std::int16_t Name1Width, std::int16_t Name2Width, std::int16_t TerminationNameWidth);
    // Where the line leaves the qualifier box of end 1 or 2; {0, 0} when the end point lies on none
    // of the box's edges.
    SPoint PtOnQualifierRect(std::int16_t WhichNode) const;
    void DrawExportControl(bool FirstNode, std::int16_t NumberOfLines);
    void DrawBoochProperty(bool FirstNode, std::int16_t aProperty);
    void DrawJacobsonProperty(bool FirstNode);
    void DocumentUML();

    std::string SecondCardinality() const;
    void SetSecondCardinality(const std::string &text);
    std::string Stereotype() const { return StereoTypeText(); }

    TypedBlock fCardinality2Name; // string block
    SRect fCardinality2Rect;
    std::int16_t fNode1ExportControl = 0;
    std::int16_t fNode2ExportControl = 0;
    std::int16_t fNode1Property = 1;
    std::int16_t fNode2Property = 1;
    TypedBlock fRole1Name, fRole1Cardinality, fRole1Constraint, fRole1Qualifier;
    TypedBlock fRole2Name, fRole2Cardinality, fRole2Constraint, fRole2Qualifier;
    SRect fRole1NameRect, fRole1QualifierRect, fRole2NameRect, fRole2QualifierRect, fStereoTypeRect;
    bool fShowRoleCardinality = false;
    bool fShowRoleExportControl = false;
    bool fShowRoleName = false;
    bool fShowRoleConstraint = false;
    bool fShowRoleQualifier = false;
    bool fShowStereotype = false;
    bool fShowProperty = false;

protected:
    SPoint EndMarkShift(bool firstEnd) const override;

private:
    // The end point P, the next point inward Q and the angle toward the far point, of one end.
    bool endGeometry(bool firstNode, SPoint &P, SPoint &F, double &angle) const;
};
