#pragma once

#include "runtime/files/BinaryStream.h"
#include "runtime/records/PointList.h"
#include "runtime/text/ReportBuffer.h"
#include "shapes/ShapeDocumentApi.h"
#include "runtime/services/ServiceTable.h"
#include "shapes/base/ShapeClasses.h"
#include "shapes/base/TDgmShape.h"

#include <QBuffer>
#include <QByteArray>

#include <initializer_list>
#include <map>
#include <vector>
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

// A shape class of the tests: the base part plus one block of its own (a point list), copied by
// its CloneShape as every real class copies its blocks.
class TTestShape : public TDgmShape {
public:
    std::unique_ptr<TDgmShape> CloneShape() const override
    {
        std::unique_ptr<TDgmShape> clone = TDgmShape::CloneShape();
        auto &copy = static_cast<TTestShape &>(*clone);
        copy.fPoints = CopyTypedBlock(fPoints, kPointlst);
        copy.fPolygonType = fPolygonType;
        copy.fAutosize = fAutosize;
        return clone;
    }
    std::int16_t GetPolygonType() const override { return fPolygonType; }
    bool SupportsAutosize() const override { return fAutosize; }
    const TypedBlock *OperationList() const override { return fOperations.isNull() ? nullptr : &fOperations; }

    TypedBlock fPoints;
    TypedBlock fOperations;
    std::int16_t fPolygonType = 0;
    bool fAutosize = false;
};

inline std::unique_ptr<TDgmShape> MakeTestShape(const SRect &extent)
{
    auto shape = std::make_unique<TTestShape>();
    shape->IShape(extent);
    return shape;
}

// Registers the test class for some codes while it lives.
class ScopedTestShapeClasses {
public:
    explicit ScopedTestShapeClasses(std::initializer_list<std::int16_t> codes)
    {
        for (std::int16_t code : codes)
            fStandIns.Replace(RegisterShapeClass, code, MakeTestShape);
    }

private:
    ServiceReplacement fStandIns;
};

// A shape of the test class with the type code set, as a loader's clone would be.
inline std::unique_ptr<TTestShape> NewTestShape(std::int16_t code, const SRect &extent = {10, 20, 50, 40})
{
    auto shape = std::make_unique<TTestShape>();
    shape->IShape(extent);
    shape->Typ = code;
    return shape;
}

// A memory buffer to write into and read back from.
struct ShapeMemoryStream {
    QByteArray data;
    QBuffer buffer{&data};
    BinaryStream stream{&buffer};

    ShapeMemoryStream() { buffer.open(QIODevice::ReadWrite); }
    explicit ShapeMemoryStream(const QByteArray &bytes) : data(bytes) { buffer.open(QIODevice::ReadOnly); }
    void rewind() { buffer.seek(0); }
};

// Runs `write` with the report buffer empty and gives what it appended.
template <typename Write>
std::string CapturedReport(Write write)
{
    FreeReportBuffer();
    write();
    std::string text = ReportBuffer;
    FreeReportBuffer();
    return text;
}
