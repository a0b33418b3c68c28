#pragma once

#include "CommonShapeSupport.h"

#include "runtime/RecordingCanvas.h"
#include "shapes/base/ShapeDrawing.h"
#include "shapes/objecttask/ObjectTaskShapeClasses.h"
#include "shapes/objecttask/ObjectTaskSupport.h"

// The shapes of object and task diagrams registered for each test.
class ObjectTaskShapeTest : public CommonShapeTest {
protected:
    void SetUp() override
    {
        CommonShapeTest::SetUp();
        RegisterObjectTaskShapeClasses();
        ColorDrawing = true;
    }
    void TearDown() override
    {
        UnregisterObjectTaskShapeClasses();
        ColorDrawing = true;
        DocumentFileVersion = 1400;
        CommonShapeTest::TearDown();
    }

    // Written and read back as a document of `method` loads it: the loader's clone carries the
    // document's method before it reads.
    template <typename T>
    static std::unique_ptr<T> binaryRoundTripIn(T &shape, std::int16_t method, QByteArray *bytes = nullptr)
    {
        ShapeMemoryStream out;
        shape.WriteToFile(out.stream);
        if (bytes)
            *bytes = out.data;
        ShapeMemoryStream in(out.data);
        const std::int16_t code = in.stream.readInt16();
        auto copy = make<T>(code);
        copy->fMethod = method;
        copy->ReadFromFile(in.stream);
        EXPECT_EQ(in.stream.bytesLeft(), 0) << "the reader takes what the writer wrote";
        return copy;
    }
};

// A document of object diagrams: the class-append switch and the line name settings.
class ObjectDocument : public FakeShapeDocument {
public:
    bool AppendClassToInstance() const override { return appendClass; }
    bool OpaqueLineNames() const override { return opaqueNames; }
    bool appendClass = false;
    bool opaqueNames = false;
};
