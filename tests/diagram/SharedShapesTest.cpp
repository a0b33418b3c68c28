// The shared shapes (captions, user symbols, paths, lines ...) in a real diagram document: made from
// the class table, given identifiers, walked, looked up, drawn with the document's own images.

#include "DiagramTestSupport.h"

#include "runtime/RecordingCanvas.h"
#include "shapes/base/ShapeClasses.h"
#include "shapes/base/ShapeTypes.h"
#include "shapes/common/CommonShapeClasses.h"
#include "shapes/common/TUserSymbol.h"
#include "shapes/storage/ShapeReport.h"

#include <QImage>

using namespace diagramtest;

namespace {

class SharedShapes : public DiagramFixture {
protected:
    void SetUp() override
    {
        DiagramFixture::SetUp();
        RegisterCommonShapeClasses();
    }
    // Other suites expect the class table as the program starts.
    void TearDown() override
    {
        for (std::int16_t code :
             {kCaptionType, kUserSymbolType, kLineSegmentType, kCBarType, kPathType, kTextType, kPictType})
            UnregisterShapeClass(code);
        DiagramFixture::TearDown();
    }

    static TDgmShape *add(TMultiDoc &doc, std::int16_t code, const std::string &entry)
    {
        std::unique_ptr<TDgmShape> shape = MakeShapeOfType(code, SRect{20, 20, 52, 52});
        shape->SetEntryName(entry);
        shape->SetDisplayName(entry); // paths, captions and texts are named by what they show
        TDgmShape *raw = shape.get();
        return doc.AddShapeToDiagram(shape, true) ? raw : nullptr;
    }

    // Draws the current diagram of the document into a white image.
    static QImage draw(TMultiDoc &doc)
    {
        QImage image(100, 100, QImage::Format_RGB32);
        image.fill(Qt::white);
        {
            Canvas canvas(&image);
            DrawingStateScope scope(&canvas);
            CurrentShapeDocumentScope document(&doc.ShapeApi());
            ShapeWalk walk;
            TDgmShape *shape = nullptr;
            while (EachDiagramShapeDo(doc, walk, shape))
                shape->Draw();
            canvas.end();
        }
        return image;
    }
};

} // namespace

TEST_F(SharedShapes, LiveInTheDocumentsTablesAndWalks)
{
    TestDiagramDoc doc;
    TDgmShape *caption = add(doc, kCaptionType, "Note");
    TDgmShape *path = add(doc, kPathType, "Route");
    TDgmShape *line = add(doc, kLineSegmentType, "Edge");
    ASSERT_TRUE(caption && path && line);
    EXPECT_EQ(caption->fIdentifier, 1);
    EXPECT_EQ(line->fIdentifier, 3);
    EXPECT_TRUE(path->IsExplodeNode());
    EXPECT_EQ(doc.FindDocumentShapeOfType("route", kPathType), path);
    {
        CurrentShapeDocumentScope document(&doc.ShapeApi());
        EXPECT_EQ(ShapeNameByID(2), "Route");
    }
    // A clone keeps its source's identifier; the document gives it a new one.
    std::unique_ptr<TDgmShape> copy = path->CloneShape();
    EXPECT_EQ(copy->fIdentifier, 2);
    ASSERT_TRUE(doc.AddShapeToDiagram(copy, true));
    EXPECT_EQ(doc.ShapeByID(4)->EntryName(), "Route");
    std::unique_ptr<TDgmShape> removed = doc.RemoveShape(path);
    EXPECT_EQ(removed.get(), path);
    EXPECT_EQ(doc.FindDocumentShapeOfType("Route", kPathType), doc.ShapeByID(4));
}

TEST_F(SharedShapes, UserSymbolDrawsTheDocumentsIcon)
{
    TestDiagramDoc doc;
    TypedBlock icon;
    ASSERT_TRUE(ResizeTypedBlock(icon, 128, 9));
    for (int i = 0; i < 128; ++i)
        icon.setByteAt(i, 0xFF);
    ASSERT_TRUE(doc.SetUserIcon(10000, std::move(icon)));
    doc.NumberOfIcons = 1;

    auto *symbol = static_cast<TUserSymbol *>(add(doc, kUserSymbolType, "Symbol"));
    ASSERT_NE(symbol, nullptr);
    symbol->fIconNum = 10000;
    symbol->fPos = {50, 50};
    symbol->SetExtent();
    EXPECT_EQ(draw(doc).pixel(50, 50), qRgb(0, 0, 0));

    // An icon number with no slot in the document's table draws nothing, never a read outside.
    symbol->fIconNum = 10500;
    EXPECT_EQ(draw(doc).pixel(50, 50), qRgb(255, 255, 255));
}
