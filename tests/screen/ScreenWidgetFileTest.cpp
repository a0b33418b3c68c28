// Fields and menus in a screen file and in the document's XML: saved, read back equal, and a file
// cut inside a widget record refused.

#include "diagram/DiagramFileSupport.h"

#include "diagram/import/ImportDefaults.h"
#include "diagram/import/TDgmImportCmd.h"
#include "diagram/model/ShapeIterators.h"
#include "runtime/messages/MyException.h"
#include "runtime/text/ReportBuffer.h"
#include "shapes/ShapeDocumentApi.h"
#include "runtime/xml/XMLNode.h"
#include "screen/view/TScreenAttrCmd.h"
#include "screen/document/TScreenDoc.h"
#include "screen/properties/ScreenWidgets.h"
#include "screen/widgets/TField.h"
#include "screen/widgets/TMenuShape.h"
#include "runtime/services/ServiceTable.h"

#include <memory>

namespace screenwidgetfiletest {

// Sends one field and one menu through the three ways a screen document can leave and come back:
// the binary file, the XML and the report text. Each test builds its source with withWidgets,
// reads the result into a fresh document from newScreen, and lets expectSame compare the two. The
// file with a cut record is the exception: there the load itself must throw. The widget classes
// are registered before the prototypes are built, since the shapes are cloned by type.
class ScreenWidgetFileTest : public diagramtest::DiagramFileFixture {
protected:
    void SetUp() override
    {
        DiagramFileFixture::SetUp();
        widgets.Replacing([] { RegisterScreenWidgets(); });
        BuildShapePrototypes();
    }
    void TearDown() override
    {
        widgets.Restore();
        DiagramFileFixture::TearDown();
    }

    ServiceReplacement widgets;

    static std::unique_ptr<TScreenDoc> newScreen()
    {
        auto doc = std::make_unique<TScreenDoc>();
        doc->IScreenDoc(kScreenDocumentKind);
        doc->SetPageCount(1, 1);
        return doc;
    }

    // Returns a pointer for setting values, while the document keeps the shape. The raw pointer is
    // taken before the shape is handed over. If the clone is not a Widget, it is never added and
    // is freed on return; that case and a refused add both give null.
    template <typename Widget>
    static Widget *add(TScreenDoc &doc, std::int16_t type, SRect extent)
    {
        std::unique_ptr<TDgmShape> shape = CloneShapeOfType(type);
        shape->fExtentRect = extent;
        shape->CalcCenter();
        auto *raw = dynamic_cast<Widget *>(shape.get());
        return raw && doc.AddShapeToDiagram(shape, true) ? raw : nullptr;
    }

    // Looks through the ids 1 to 99 and stops at the lowest one of the given type. It gives null
    // when there is none, or when that shape is of another class than Widget.
    template <typename Widget>
    static Widget *first(TScreenDoc &doc, std::int16_t type)
    {
        for (std::int16_t id = 1; id < 100; ++id)
            if (TDgmShape *shape = doc.ShapeByID(id); shape && shape->Typ == type)
                return dynamic_cast<Widget *>(shape);
        return nullptr;
    }

    // A document with a combo box field and a pull-down menu with distinctive values.
    std::unique_ptr<TScreenDoc> withWidgets()
    {
        auto doc = newScreen();
        auto *field = add<TField>(*doc, kFieldType, {20, 20, 140, 44});
        auto *menu = add<TMenuShape>(*doc, kMenuType, {200, 20, 300, 47});
        // If either add failed, the document goes back without the values set below, and the
        // checks of the calling test report it.
        if (!field || !menu)
            return doc;
        field->SetEntryName("Colour");
        field->fStyleValue = 4;
        field->fChoice = "Red,Green,Blue";
        field->fNumber = 3;
        field->fPassword = true;
        field->fComment = "pick one";
        menu->SetEntryName("FileMenu");
        menu->fStyleValue = 0;
        // The bar separates two commands here, "File:Open" and "Help", which is the count of 2 the
        // XML test looks for.
        menu->fCommandList = "File:Open;2;Second|Help;1;Shows help";
        menu->fMenuIsOpen = true;
        menu->fCalculations = "x = 1|y = 2";
        return doc;
    }

    // ASSERT_NE needs a function returning void, and it leaves only this helper, not the calling
    // test.
    static void expectSame(TScreenDoc &read, TScreenDoc &written, bool binary)
    {
        auto *field = first<TField>(read, kFieldType);
        auto *menu = first<TMenuShape>(read, kMenuType);
        ASSERT_NE(field, nullptr);
        ASSERT_NE(menu, nullptr);
        auto *wroteField = first<TField>(written, kFieldType);
        auto *wroteMenu = first<TMenuShape>(written, kMenuType);
        EXPECT_EQ(field->EntryName(), "Colour");
        EXPECT_EQ(field->fChoice, wroteField->fChoice);
        EXPECT_EQ(field->fComment, wroteField->fComment);
        EXPECT_EQ(menu->EntryName(), "FileMenu");
        EXPECT_EQ(menu->fCommandList, wroteMenu->fCommandList);
        EXPECT_EQ(menu->fCalculations, wroteMenu->fCalculations);
        EXPECT_EQ(menu->fStyleValue, 0);
        // The binary file must bring back the whole packed record. XML and report text are held
        // only to the values named here and above.
        if (binary) {
            EXPECT_EQ(field->PackRecord(), wroteField->PackRecord());
            EXPECT_EQ(menu->PackRecord(), wroteMenu->PackRecord());
        } else {
            EXPECT_EQ(field->fStyleValue, 4);
            EXPECT_EQ(field->fNumber, 3);
            EXPECT_TRUE(field->fPassword);
        }
    }
};

TEST_F(ScreenWidgetFileTest, FieldsAndMenusSaveAndReopenEqual)
{
    auto doc = withWidgets();
    const std::string file = path("widgets.srn");
    ASSERT_TRUE(save(*doc, file));
    auto read = newScreen();
    load(*read, file);
    expectSame(*read, *doc, true);
    // Whether the menu is open is checked by itself here, since expectSame, which the other routes
    // use too, does not look at it directly.
    EXPECT_TRUE(first<TMenuShape>(*read, kMenuType)->fMenuIsOpen);
}

TEST_F(ScreenWidgetFileTest, AFileCutInsideAWidgetRecordIsRefused)
{
    auto doc = withWidgets();
    const std::string file = path("widgets.srn");
    ASSERT_TRUE(save(*doc, file));
    QByteArray data = bytes(file);
    // The menu's command list is the last thing but a few blocks: cut inside the menu's part.
    const int at = data.lastIndexOf("FileMenu");
    // A name that is not found gives -1, and the cut would then keep just 19 bytes. The load could
    // fail on so short a file without ever reaching the menu's record, so the test stops here.
    ASSERT_GT(at, 0);
    // The name takes 8 of the 20 bytes, so 12 bytes after it are kept and the rest of the file is
    // dropped.
    writeBytes(file, data.left(at + 20));
    auto read = newScreen();
    EXPECT_THROW(load(*read, file), MyException);
}

TEST_F(ScreenWidgetFileTest, FieldsAndMenusGoThroughTheDocumentXml)
{
    auto doc = withWidgets();
    // The document writes itself into a node tree, which TakeDiagramXMLTree then hands over to the
    // test, so the write has to come first.
    doc->DoWriteToXML("NODETREE");
    std::unique_ptr<TXMLNode> tree = TakeDiagramXMLTree();
    ASSERT_NE(tree, nullptr);
    const std::string text = tree->WriteXMLToText();
    EXPECT_NE(text.find("<MenuCommandList Count=\"2\">"), std::string::npos) << text;
    const std::string file = path("widgets.xml");
    ASSERT_TRUE(tree->WriteXML(file));

    auto read = newScreen();
    TXMLNode again;
    again.ReadXML(file);
    // The document's group lies below the root's child, not at the root. If either is absent, the
    // pointer is null and the test stops before using it.
    TXMLNode *group = again.ChildAt(1) ? again.ChildAt(1)->FindChild("ScreenDocument") : nullptr;
    ASSERT_NE(group, nullptr);
    read->ReadFromXML(*group);
    expectSame(*read, *doc, false);
}

TEST_F(ScreenWidgetFileTest, TheReportLinesOfFieldsAndMenusAreImportedIntoAScreen)
{
    auto src = withWidgets();
    std::string text;
    {
        // The source is the current shape document only inside this block, while its shapes write
        // their lines. The scope ends before the import into the other document starts.
        CurrentShapeDocumentScope scope(&src->ShapeApi());
        AppendDiagramHeaderText(*src, src->CurrentLevel, text);
        // ReportBuffer is shared, so it is emptied before the walk to keep earlier text out, and
        // again once its lines are copied behind the header.
        FreeReportBuffer();
        ShapeWalk walk;
        TDgmShape *shape = nullptr;
        while (EachDiagramShapeDo(*src, walk, shape))
            shape->Document();
        text += ReportBuffer;
        FreeReportBuffer();
    }
    auto read = newScreen();
    TDgmImportCmd command(kImportDiagramsCommand, nullptr, read.get());
    // On failure the command's report and the full text are printed, to show which line was not
    // taken.
    EXPECT_EQ(command.RunImport(text), kImportComplete) << command.Report() << text;
    expectSame(*read, *src, false);
}

} // namespace screenwidgetfiletest
