/*
 * Lays a FeedbackOverlay over a plain widget and checks that drawing the same figure twice removes
 * it, that mouse events pass through, and that the overlay keeps the size of its view.
 */
#include "runtime/draw/FeedbackOverlay.h"

#include <QImage>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

TEST(FeedbackOverlay, FiguresToggleAndLeaveTheViewUntouched)
{
    QWidget view;
    view.resize(200, 100);
    view.show();
    FeedbackOverlay overlay(&view);
    EXPECT_EQ(overlay.geometry(), view.rect());
    EXPECT_TRUE(overlay.testAttribute(Qt::WA_TransparentForMouseEvents));

    overlay.toggleRect(QRect(10, 10, 50, 30));
    overlay.toggleLine({0, 0}, {100, 50});
    ASSERT_EQ(overlay.figures().size(), 2u);
    QImage drawn(200, 100, QImage::Format_ARGB32);
    // Starting from full transparency means a pixel other than 0 can only come from the overlay.
    drawn.fill(Qt::transparent);
    overlay.render(&drawn, QPoint(), QRegion(), QWidget::DrawChildren);
    EXPECT_NE(drawn.pixel(10, 10), 0u);

    // The old outline drawn again disappears, as with inverted drawing.
    overlay.toggleRect(QRect(10, 10, 50, 30));
    EXPECT_EQ(overlay.figures().size(), 1u);
    overlay.clearFigures();
    EXPECT_TRUE(overlay.figures().empty());

    // A visible widget gets its resize event at once, so no event loop is needed here.
    view.resize(300, 150);
    EXPECT_EQ(overlay.geometry(), QRect(0, 0, 300, 150));
}

} // namespace
