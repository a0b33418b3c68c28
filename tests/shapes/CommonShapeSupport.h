#pragma once

#include "ShapeTestSupport.h"

#include "runtime/xml/XMLNode.h"
#include "runtime/files/BlockIO.h"
#include "runtime/records/IDList.h"
#include "runtime/messages/MsgB.h"
#include "shapes/base/ShapeClasses.h"
#include "shapes/base/ShapeTypes.h"
#include "shapes/common/CommonShapeClasses.h"

#include <gtest/gtest.h>

// The shared shapes registered for each test (other suites register and drop test classes).
class CommonShapeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterCommonShapeClasses();
        DocumentFileVersion = 1400;
    }
    // Other suites expect the class table as the program starts, before the shapes register.
    void TearDown() override
    {
        for (std::int16_t code :
             {kCaptionType, kUserSymbolType, kLineSegmentType, kCBarType, kPathType, kTextType, kPictType})
            UnregisterShapeClass(code);
    }

    template <typename T>
    static std::unique_ptr<T> make(std::int16_t code, const SRect &extent = {0, 0, 100, 100})
    {
        std::unique_ptr<TDgmShape> shape = MakeShapeOfType(code, extent);
        return std::unique_ptr<T>(static_cast<T *>(shape.release()));
    }

    // Written to a file and read back as a document's loader does: type code, then the shape.
    template <typename T>
    static std::unique_ptr<T> binaryRoundTrip(T &shape, QByteArray *bytes = nullptr)
    {
        ShapeMemoryStream out;
        shape.WriteToFile(out.stream);
        if (bytes)
            *bytes = out.data;
        ShapeMemoryStream in(out.data);
        const std::int16_t code = in.stream.readInt16();
        auto copy = make<T>(code);
        copy->ReadFromFile(in.stream);
        EXPECT_EQ(in.stream.bytesLeft(), 0) << "the reader takes what the writer wrote";
        return copy;
    }

    // Written into an XML element and read back as the document's XML loader does.
    template <typename T>
    static std::unique_ptr<T> xmlRoundTrip(T &shape, std::string *text = nullptr)
    {
        TXMLNode root(kXmlDocument);
        TXMLNode *node = &root;
        shape.WriteToXML(node);
        if (text)
            *text = root.WriteXMLToText();
        auto copy = make<T>(shape.Typ);
        readXml(*copy, node);
        return copy;
    }

    static void readXml(TDgmShape &shape, const TXMLNode *element)
    {
        shape.ReadFromXML(element->Tag(), element);
        std::int32_t position = 0;
        TXMLNode *child = nullptr;
        while (element->IterateChildren(position, child))
            shape.ReadFromXML(child->Tag(), child);
    }
};

// A document whose label placement settings tests can set.
class ClingDocument : public FakeShapeDocument {
public:
    bool ClingAboveHorizontal() const override { return clingAbove; }
    bool clingAbove = false;
};
