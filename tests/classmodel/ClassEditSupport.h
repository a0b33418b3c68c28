/*
 * Backs tests of the class model's property dialogs with a class document and a property host that
 * answers from public fields. A test sets those fields before the dialog code runs and reads the
 * counters and recorded calls afterwards. SetUp prepares the drawing state, then makes the
 * document, then points the host at it. The shape helpers give new shapes to the document and
 * return plain pointers to them, or null when the document refuses one.
 */
#pragma once

#include "diagram/DiagramTestSupport.h"

#include "classmodel/dialogs/ERDPropertyHost.h"
#include "diagram/model/TMultiDoc.h"
#include "runtime/messages/MsgB.h"
#include "runtime/draw/DrawingState.h"
#include "shapes/base/ShapeTypes.h"
#include "shapes/classes/TConnection.h"
#include "shapes/classes/TEntity.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace classedit {

// A property host that records what the dialogs asked of it.
class RecordingHost : public ERDPropertyHost {
public:
    bool CanChooseStereotype() const override { return stereotypes; }
    bool ChooseStereotype(std::string &text) override
    {
        ++stereotypeRuns;
        // An empty chosenStereotype plays a cancelled choice: the run is still counted, but text
        // stays as it was.
        if (chosenStereotype.empty())
            return false;
        text = chosenStereotype;
        return true;
    }
    void PlaceRoleTexts(TConnection &) override { ++rolePlacings; }
    void SyncDictionaryEntry() override { ++syncs; }
    std::int16_t AskRenameScope(bool newUsed, bool oldUsed) override
    {
        // The pair keeps the argument order, so {true, false} means newUsed without oldUsed.
        scopeAsked.push_back({newUsed, oldUsed});
        return scope;
    }
    void RenameSameNamedShapes() override { ++renamesAll; }
    std::int16_t NextStructureNumber() override { return nextNumber; }
    bool WriteStructure(const std::string &name, std::int16_t type, bool typeChanged) override
    {
        // StructureName and StructureType read these fields back, so whatever asks after a write
        // sees the written values.
        structureName = name;
        structureType = type;
        writes.push_back(typeChanged);
        return true;
    }
    std::int16_t StructureType() const override { return structureType; }
    std::string StructureName() const override { return structureName; }

    bool stereotypes = true;
    std::string chosenStereotype;
    int stereotypeRuns = 0;
    int rolePlacings = 0;
    int syncs = 0;
    std::int16_t scope = 1;
    std::vector<std::pair<bool, bool>> scopeAsked;
    int renamesAll = 0;
    std::int16_t nextNumber = 1;
    std::string structureName;
    std::int16_t structureType = 1;
    std::vector<bool> writes;
};

// A class document of a notation with boxes and connections on its first diagram.
class ClassEditFixture : public diagramtest::DiagramFixture {
protected:
    void SetUp() override
    {
        DiagramFixture::SetUp();
        // Text is measured on the program's default canvas, never on one a freed view left.
        InitDrawingState();
        doc = std::make_unique<diagramtest::TestDiagramDoc>("CLAS");
        doc->Method = 26;
        host.Doc = doc.get();
    }

    TEntity *addClass(const std::string &name, std::int16_t x, std::int16_t y)
    {
        auto box = std::make_unique<TEntity>();
        box->IEntity(SRect{x, y, static_cast<std::int16_t>(x + 100), static_cast<std::int16_t>(y + 60)});
        box->Typ = kEntityType;
        box->fMethod = doc->Method;
        box->CalcCenter();
        box->SetEntryName(name);
        TEntity *raw = box.get();
        // AddShapeToDiagram takes the pointer by reference, so the box first moves into a named
        // base class pointer; raw was fetched before, as box is empty from here on.
        std::unique_ptr<TDgmShape> shape = std::move(box);
        return doc->AddShapeToDiagram(shape, true) ? raw : nullptr;
    }

    // A connection from left to right (node 1 on the left), attached to the given nodes by ID.
    TConnection *addConnection(std::int16_t node1 = 0, std::int16_t node2 = 0)
    {
        auto line = std::make_unique<TConnection>();
        line->IConnection(SRect{0, 0, 10, 10});
        line->Typ = kConnectionType;
        line->fMethod = doc->Method;
        line->SetPoints({SPoint{100, 100}, SPoint{300, 100}});
        line->fNode1ID = node1;
        line->fNode2ID = node2;
        // The rectangle given to IConnection does not cover the points from 100 to 300, so the
        // extent is worked out again once they are set.
        line->CalcExtent();
        TConnection *raw = line.get();
        std::unique_ptr<TDgmShape> shape = std::move(line);
        return doc->AddShapeToDiagram(shape, true) ? raw : nullptr;
    }

    std::unique_ptr<diagramtest::TestDiagramDoc> doc;
    // Declared after doc and so destroyed before it.
    RecordingHost host;
};

} // namespace classedit
