// The picture of a class model's copy: what the Clipboard window shows, the system clipboard
// receives and the picture export commands write.
#include "ClassFrameSupport.h"

#include "app/clipboard/PrivateClipboard.h"
#include "app/clipboard/TClipboardForm.h"
#include "app/core/TFrameForm.h"
#include "app/options/AppOptions.h"
#include "app/services/DiagramDocumentApi.h"
#include "app/services/ToolWindowServices.h"
#include "classmodel/ClassModelParts.h"
#include "classmodel/commands/TERDCutCopyCmd.h"
#include "classmodel/model/TERDDoc.h"
#include "classmodel/services/ERDCommandHooks.h"
#include "classmodel/view/TERDView.h"
#include "diagram/view/DiagramPictureSwitches.h"
#include "diagram/commands/TDgmPasteCmd.h"
#include "diagram/model/DgmRec.h"
#include "runtime/dialogs/InputState.h"
#include "runtime/draw/DrawingState.h"
#include "shapes/ShapeParts.h"
#include "shapes/base/ShapeTypes.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QTimer>
#include <QImage>
#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace classpicturetest {

class ClassPicture : public ::testing::Test {
protected:
    void SetUp() override
    {
        frame = classframetest::StartClassModelFrame();
        EventShiftDown = EventControlDown = false;
        AppOptionsRecType &options = CreateAppOptions();
        options.ClipboardDPI = std::int16_t(ScreenPixelsPerInch > 0 ? ScreenPixelsPerInch : 96);
        options.ClipboardInBlack = false;
        options.ClipboardAt100Scale = true;
        CopyPictureToClipboard = true;
        PaperSizedPicture = false;
        PictureMargin = SPoint{8, 8};
        form = new TClipboardForm;
        ClipboardWindow = form;
        classframetest::MakeUMLClassModel(doc, view);
    }
    void TearDown() override
    {
        DropPrivateClipboard();
        delete form;
        ClipboardWindow = nullptr;
        view.reset();
        doc.reset();
        ResetERDCommandHooks();
        frame.reset();
        apptest::ResetFramework();
    }

    TDgmShape *add(const std::string &name, SRect extent)
    {
        return classframetest::AddNamedShape(*doc, *view, kEntityType, name, extent);
    }

    void copyAll()
    {
        view->SelectAll();
        TERDCutCopyCmd copy(104, *view);
        copy.Doit();
        copy.Commit();
    }

    static int inkPixels(const QImage &picture)
    {
        int ink = 0;
        const QImage rgb = picture.convertToFormat(QImage::Format_RGB32);
        for (int y = 0; y < rgb.height(); ++y)
            for (int x = 0; x < rgb.width(); ++x)
                if (qGray(rgb.pixel(x, y)) < 128)
                    ++ink;
        return ink;
    }

    std::unique_ptr<TFrameForm> frame;
    TClipboardForm *form = nullptr;
    std::unique_ptr<TERDDoc> doc;
    std::unique_ptr<TERDView> view;
};

} // namespace classpicturetest

using classpicturetest::ClassPicture;

// The copy's picture was made at the size of an empty view (16 by 16 pixels of margin): the
// Clipboard window, the system clipboard and every exported picture file were blank.
TEST_F(ClassPicture, TheCopysPictureShowsTheCopiedClasses)
{
    ASSERT_NE(add("Customer", SRect{100, 100, 200, 160}), nullptr);
    ASSERT_NE(add("Order", SRect{300, 250, 400, 310}), nullptr);
    copyAll();

    TMultiDoc *clip = PrivateClipboardDocument();
    ASSERT_NE(clip, nullptr);
    DiagramDocumentApi *api = clip->DiagramApi();
    ASSERT_NE(api, nullptr);
    // The drawing is the copied shapes' extent; the picture adds the margin on each side.
    const SPoint size = api->ClipSize();
    EXPECT_GE(size.X, 300);
    EXPECT_GE(size.Y, 210);
    const QImage picture = form->Picture().picture();
    EXPECT_EQ(picture.size(), QSize(size.X + 16, size.Y + 16));
    EXPECT_GT(inkPixels(picture), 200) << "the classes' frames and names are drawn";
    const QImage system = QGuiApplication::clipboard()->image();
    EXPECT_EQ(system.size(), picture.size());
}

// A zoomed diagram is copied at 100 % when the option asks for it, and keeps its own zoom.
TEST_F(ClassPicture, ACopyOfAZoomedDiagramIsDrawnAtFullSize)
{
    ASSERT_NE(add("Customer", SRect{100, 100, 200, 160}), nullptr);
    doc->ScaleFactor = 2;
    doc->ApplyScaleFactor();
    copyAll();
    const QImage picture = form->Picture().picture();
    EXPECT_EQ(picture.size(), QSize(100 + 16, 60 + 16));
    EXPECT_EQ(doc->ScaleFactor, 2);
}

// With Shift held the copy's picture is the diagram's paper with its title block; the picture
// switches are back as they were afterwards.
TEST_F(ClassPicture, AShiftCopyIsAPictureOfThePaperWithTheTitleBlock)
{
    ASSERT_NE(add("Customer", SRect{100, 100, 200, 160}), nullptr);
    doc->TitleBlock.RowCount = 1;
    doc->TitleBlock.EachPage = true;
    doc->TitleBlock.FramePage = true;

    copyAll();
    const QImage plain = form->Picture().picture();
    EXPECT_EQ(plain.size(), QSize(100 + 16, 60 + 16)) << "without Shift only the selection";
    const SRect shownBefore = view->TitleBlockRect;

    EventShiftDown = true;
    copyAll();
    EventShiftDown = false;
    TMultiDoc *clip = PrivateClipboardDocument();
    ASSERT_NE(clip, nullptr);
    const DgmRec *diagram = doc->UsedDiagram(doc->CurrentLevel);
    ASSERT_NE(diagram, nullptr);
    const SPoint paper{static_cast<std::int16_t>(doc->PageWide * diagram->HPages),
                       static_cast<std::int16_t>(doc->PageHigh * diagram->VPages)};
    EXPECT_EQ(clip->DiagramApi()->ClipSize(), paper);
    const QImage picture = form->Picture().picture();
    ASSERT_EQ(picture.size(), QSize(paper.X + 16, paper.Y + 16));
    // The page's frame runs down the left of the paper.
    int framed = 0;
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < rgb.height(); ++y)
        for (int x = 6; x <= 10; ++x)
            if (qGray(rgb.pixel(x, y)) < 128) {
                ++framed;
                break;
            }
    EXPECT_GT(framed, doc->PageHigh / 2) << "the title block's page frame is drawn";
    EXPECT_FALSE(ImageCmdMakePaperSize);
    EXPECT_FALSE(ImageCmdTitleBlock);
    EXPECT_EQ(view->TitleBlockRect, shownBefore) << "the source window's title block place is its own";
}
