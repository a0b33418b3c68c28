#pragma once

#include "shapes/ShapeDocumentApi.h"
#include "shapes/base/TDgmShape.h"

#include <map>
#include <memory>
#include <string>

// A document for the shapes under test: settings as fields, a table of shapes by ID that the
// test fills, and diagram titles by number.
class FakeShapeDocument : public ShapeDocumentApi {
public:
    bool Verbose() const override { return verbose; }
    bool NamesCling() const override { return namesCling; }
    bool ClingAboveHorizontal() const override { return false; }
    bool OpaqueLineNames() const override { return false; }
    bool CenterJustifyNames() const override { return false; }
    bool ShowObjectIDs() const override { return false; }
    bool ShowAttachmentKnobs() const override { return false; }
    bool Smoothing() const override { return false; }
    bool Protected() const override { return false; }
    std::int16_t Method() const override { return method; }
    std::int16_t IconTransparency() const override { return 0; }
    TDgmShape *ShapeByID(std::int16_t id) const override
    {
        auto it = shapes.find(id);
        return it == shapes.end() ? nullptr : it->second;
    }
    std::string DiagramTitle(std::int16_t number) const override
    {
        auto it = titles.find(number);
        return it == titles.end() ? std::string() : it->second;
    }
    void PositionCouple(TDgmShape &) override { ++couplesPlaced; }
    void ApplyCaptionDefaults(TDgmShape &) override {}
    const std::uint8_t *UserIcon(std::int16_t) const override { return nullptr; }
    const TMyBitmap *UserPicture(std::int16_t) const override { return nullptr; }

    bool verbose = false;
    bool namesCling = false;
    std::int16_t method = 0;
    int couplesPlaced = 0;
    std::map<std::int16_t, TDgmShape *> shapes;
    std::map<std::int16_t, std::string> titles;
};
