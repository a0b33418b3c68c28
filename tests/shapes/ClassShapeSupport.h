/*
 * Gives the class shape tests a document whose display settings are plain fields, and a fixture
 * that adds the class shapes to the shared ones. A test sets a field on ClassDocument and the
 * override hands it to the shape that asks. Set-up registers the shared shapes first and tear-down
 * drops them last, so the two registrations nest.
 */
#pragma once

#include "CommonShapeSupport.h"

#include "runtime/records/ItemList.h"
#include "runtime/records/NameList.h"
#include "shapes/classes/ClassShapeClasses.h"
#include "shapes/classes/TConnection.h"
#include "shapes/classes/TEntity.h"
#include "shapes/classes/TPageShape.h"
#include "shapes/classes/TRelation.h"

// A class or entity-relationship document for the class shapes under test.
class ClassDocument : public FakeShapeDocument {
public:
    bool ShowLogicalNames() const override { return logicalNames; }
    std::int16_t SQLKeyNotation() const override { return keyNotation; }
    bool ShortLineHeight() const override { return shortLines; }
    std::string DiagramNumberPrefix() const override { return prefix; }
    bool OpaqueLineNames() const override { return opaque; }

    bool logicalNames = true;
    std::int16_t keyNotation = 1;
    bool shortLines = false;
    bool opaque = false;
    std::string prefix;
};

class ClassShapeTest : public CommonShapeTest {
protected:
    void SetUp() override
    {
        CommonShapeTest::SetUp();
        RegisterClassShapeClasses();
    }
    void TearDown() override
    {
        UnregisterClassShapeClasses();
        CommonShapeTest::TearDown();
    }

    // Builds a list block in order, so the first item is position 1 for GetListName.
    static TypedBlock names(std::initializer_list<const char *> items)
    {
        TypedBlock list;
        itemlist::create(list, listlayout::names);
        for (const char *item : items)
            AddListName(list, item);
        return list;
    }
};
