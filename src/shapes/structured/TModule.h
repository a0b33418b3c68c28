#pragma once

#include "shapes/nodes/TNode.h"

#include <cstdint>

// Module types of structure charts, 1 to 12; the report word and the symbol of each are in
// TModule.cpp's table.
enum ModuleType : std::int16_t {
    kFunctionModule = 1,
    kLibraryModule = 2,
    kClassModule = 3,
    kSubsystemModule = 4,
    kGlobalDataModule = 5,
    kISRModule = 6,
    kMainProgramModule = 7,
    kSpecificationModule = 8,
    kBodyModule = 9,
    kBodyAndSpecificationModule = 10,
    kFunctionLoopModule = 11,
    kFunctionDecisionModule = 12,
};

// The report and import word of a module type (term number); 0 outside 1 to 12.
MessageNumber ModuleTypeWord(std::int16_t moduleType);
// The built-in icon of types 7 to 10; 0 for the types drawn as figures.
std::int16_t ModuleTypeIcon(std::int16_t moduleType);

// A module of a structure chart: a box of one of twelve module types with an optional header box
// above it, a number and an explosion. The structure chart editor keeps its parent and child
// lists, its number and its boxes; the module draws and stores them.
class TModule : public TExplodeNode {
public:
    void IModule(const SRect &itsExtent);

    void Move(SPoint delta) override;
    std::unique_ptr<TDgmShape> CloneShape() const override;
    void Draw() override;
    void Document() override;
    void WriteToXML(TXMLNode *&DataNode) override;
    void WriteToFile(BinaryStream &aFile) override;
    void ReadFromXML(const std::string &NodeName, const TXMLNode *DataNode) override;
    void ReadFromFile(BinaryStream &aFile) override;
    // The application's module prototype starts without header and with numbering on.
    void PreparePrototype(const PrototypeSpec &spec) override;

    std::string HeadName() const;
    void SetHeadName(const std::string &text);

    TypedBlock fChldlst;     // ID list (kind 7) of the modules it calls; null when none
    TypedBlock fPrntlst;     // ID list of the modules that call it
    TypedBlock fStubLinklst; // ID list of the links that lead to stubs; copied, never stored
    SRect fModuleRect;
    SRect fHeadRect;
    bool fNumberingOn = false;
    std::int16_t fModuleType = kFunctionModule;
    bool fHeadType = false;
    TypedBlock fHeadName; // string block; null for none
    SPoint fGridPosition; // column and row in the import's module grid; neither copied nor stored

private:
    void DrawOutlineOfType(const SRect &moduleRect);
};
