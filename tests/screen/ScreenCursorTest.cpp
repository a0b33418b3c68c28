// The screen view's coordinate cursor: with the selection arrow, Meta and Shift held, the cursor
// shows the point under it.

#include "ScreenTestSupport.h"

#include "diagram/view/DiagramWidget.h"

#include <QCoreApplication>
#include <QCursor>
#include <QImage>
#include <QMouseEvent>
#include <QPixmap>

using namespace screentest;

namespace screencursortest {

class ScreenCursorTest : public ScreenFrameFixture {
protected:
    void SetUp() override
    {
        ScreenFrameFixture::SetUp();
        widget = std::make_unique<DiagramWidget>();
        view->AttachWidget(widget.get());
        doc->SetPageCount(1, 1);
        widget->resize(600, 400);
        widget->show();
    }
    void TearDown() override
    {
        view->AttachWidget(nullptr);
        widget.reset();
        EventMetaDown = EventShiftDown = false;
        ScreenFrameFixture::TearDown();
    }

    void move(QPoint at, Qt::KeyboardModifiers keys)
    {
        QWidget *picture = widget->Picture();
        QMouseEvent event(QEvent::MouseMove, QPointF(at), QPointF(picture->mapToGlobal(at)), Qt::NoButton, Qt::NoButton,
                          keys);
        QCoreApplication::sendEvent(picture, &event);
    }

    static int inkColumns(const QImage &image)
    {
        int columns = 0;
        for (int x = 5; x < image.width() - 1; ++x)
            for (int y = 1; y < image.height() - 1; ++y)
                if (qGray(image.pixel(x, y)) < 128) {
                    ++columns;
                    break;
                }
        return columns;
    }

    std::unique_ptr<DiagramWidget> widget;
};

TEST_F(ScreenCursorTest, MetaAndShiftShowThePointsCoordinates)
{
    view->Tool = ScreenTool::Selection;
    move({40, 30}, Qt::MetaModifier | Qt::ShiftModifier);
    EXPECT_EQ(view->CursorNumber(), 99);
    const QPixmap shown = widget->Picture()->cursor().pixmap();
    ASSERT_FALSE(shown.isNull());
    EXPECT_EQ(shown.size(), QSize(60, 20));
    EXPECT_EQ(widget->Picture()->cursor().hotSpot(), QPoint(0, 0));
    // The numbers are written inside the frame; a longer point takes more room.
    const int shortText = inkColumns(MakeCoordinateCursor({4, 3}).toImage());
    const int longText = inkColumns(MakeCoordinateCursor({400, 300}).toImage());
    EXPECT_GT(shortText, 0);
    EXPECT_GT(longText, shortText);

    // Without Meta, or with another tool, the cursor is the usual one.
    move({40, 30}, Qt::ShiftModifier);
    EXPECT_NE(view->CursorNumber(), 99);
    view->Tool = ScreenTool::Caption;
    move({40, 30}, Qt::MetaModifier | Qt::ShiftModifier);
    EXPECT_NE(view->CursorNumber(), 99);
}

} // namespace screencursortest
