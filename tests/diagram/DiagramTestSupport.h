#pragma once

#include "app/options/AppOptions.h"
#include "diagram/model/DiagramViewLink.h"
#include "diagram/model/PendingShapeCommand.h"
#include "diagram/model/ShapeIterators.h"
#include "diagram/model/TMultiDoc.h"
#include "diagram/services/DiagramModelServices.h"
#include "runtime/messages/MsgB.h"
#include "runtime/messages/MyException.h"
#include "shapes/base/TDgmShape.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace diagramtest {

// A small diagram kind: the base document with its file type and, for state documents, a list of
// state table names.
class TestDiagramDoc : public TMultiDoc, public StateTableNames {
public:
    explicit TestDiagramDoc(std::string fileType = "MDFD") : TMultiDoc(std::move(fileType)) { IMultiDoc(); }

    StateTableNames *StateTables() override { return itsFileType == "MSTD" ? this : nullptr; }
    std::int16_t StateTableCount() const override { return static_cast<std::int16_t>(tables.size()); }
    bool StateTableUsed(std::int16_t t) const override { return !tables[static_cast<std::size_t>(t - 1)].empty(); }
    std::string StateTableName(std::int16_t t) const override { return tables[static_cast<std::size_t>(t - 1)]; }

    std::vector<std::string> tables;
};

// A view that records what the document asked of it.
class FakeView : public DiagramViewLink {
public:
    FakeView() = default;
    FakeView(const FakeView &) = delete;
    FakeView &operator=(const FakeView &) = delete;
    // Whichever of the two goes first, the other does not reach it afterwards.
    ~FakeView() override
    {
        if (linked && linked->fViewLink == this)
            linked->fViewLink = nullptr;
    }
    void attach(TMultiDoc &document)
    {
        document.fViewLink = this;
        linked = &document;
    }
    void DocumentGone() override { linked = nullptr; }

    bool CutInEffect() const override { return cut; }
    void DeselectAll() override { ++deselects; }
    void Redraw() override { ++redraws; }
    bool HasScrollBars() const override { return true; }
    SPoint ScrollBarPositions() const override { return scroll; }
    void SetScrollBarPositions(SPoint p) override { scroll = p; }
    void SetScrollRanges(std::int32_t w, std::int32_t h) override
    {
        rangeW = w;
        rangeH = h;
    }
    std::int32_t ImageWidth() const override { return width; }
    std::int32_t ImageHeight() const override { return height; }
    bool ResizeImage(std::int32_t w, std::int32_t h) override
    {
        if (refuseResize)
            return false;
        width = w;
        height = h;
        return true;
    }
    void RebuildContents() override { ++contents; }
    void ShowCurrentDiagramInContents() override {}
    void UpdateLockButtons() override {}
    void RecordWindowHistory() override {}

    bool cut = false;
    bool refuseResize = false;
    int deselects = 0;
    int redraws = 0;
    int contents = 0;
    SPoint scroll;
    std::int32_t width = 0, height = 0, rangeW = 0, rangeH = 0;
    TMultiDoc *linked = nullptr;
};

// A paste or replace command with new shapes.
class FakePending : public PendingShapeCommand {
public:
    const TDgmShapeList *NewShapes() const override { return &shapes; }
    TDgmShapeList shapes;
};

// A base shape of a type code with an entry and display name, 20 by 20 at (x, y).
inline std::unique_ptr<TDgmShape> MakeShape(std::int16_t type, const std::string &entry = {},
                                            const std::string &display = {}, std::int16_t x = 10, std::int16_t y = 10)
{
    auto shape = std::make_unique<TDgmShape>();
    shape->IShape(SRect{x, y, static_cast<std::int16_t>(x + 20), static_cast<std::int16_t>(y + 20)});
    shape->Typ = type;
    shape->SetEntryName(entry);
    shape->SetDisplayName(display);
    return shape;
}

// Adds a shape to the current diagram with an identifier and answers it (null when refused).
inline TDgmShape *AddShape(TMultiDoc &doc, std::int16_t type, const std::string &entry = {},
                           const std::string &display = {})
{
    std::unique_ptr<TDgmShape> shape = MakeShape(type, entry, display);
    TDgmShape *raw = shape.get();
    return doc.AddShapeToDiagram(shape, true) ? raw : nullptr;
}

// Fresh options and message state, boxes recorded.
class DiagramFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        CreateAppOptions();
        *AppOptions = AppOptionsRecType();
        LastError = 0;
        SetMessageBoxHandler([this](const BoxRequest &request) {
            boxes.push_back(request.text);
            return BoxAnswer::Ok;
        });
    }
    void TearDown() override
    {
        SetMessageBoxHandler(nullptr);
        LastError = 0;
    }

    std::vector<std::string> boxes;
};

} // namespace diagramtest
