/*
 * Sets the tooltip delay and reads it back through the application's style, checking that other
 * metrics pass through, that later changes keep the same style object, and that a negative delay
 * becomes zero.
 */
#include "platform/ToolTipDelay.h"

#include <QApplication>
#include <QStyle>

#include <gtest/gtest.h>

TEST(ToolTipDelay, TheApplicationStyleAnswersTheDelaySet)
{
    // Read before the first delay is set, while the earlier style is still installed, to have a
    // value to compare with.
    const int scrollBarExtent = QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    platform::setToolTipDelay(900);
    QStyle *style = QApplication::style();
    EXPECT_EQ(style->styleHint(QStyle::SH_ToolTip_WakeUpDelay), 900);
    // Everything else is still the style underneath.
    EXPECT_EQ(style->pixelMetric(QStyle::PM_ScrollBarExtent), scrollBarExtent);

    // A later change reuses the style already installed.
    platform::setToolTipDelay(250);
    // Same pointer as before: repeated changes must not pile one style on top of another.
    EXPECT_EQ(QApplication::style(), style);
    EXPECT_EQ(style->styleHint(QStyle::SH_ToolTip_WakeUpDelay), 250);
    platform::setToolTipDelay(-5);
    EXPECT_EQ(style->styleHint(QStyle::SH_ToolTip_WakeUpDelay), 0);
}
