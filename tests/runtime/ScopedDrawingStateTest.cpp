/*
 * Checks that a ScopedDrawingState puts the global drawing state back when its scope ends, whether
 * normally, through an exception or inside another scope. SetUp fills the globals and keeps a
 * snapshot of them, switchEverything changes them while a guard is alive, and a fresh snapshot is
 * then compared with the kept one. The globals outlive a test, so TearDown initialises them again.
 */
#include "runtime/draw/ScopedDrawingState.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// Every value of the drawing state, so that one comparison covers them all.
struct StateValues {
    DrawingImage *target;
    Canvas *canvas;
    Canvas *printerCanvas;
    bool printing;
    bool printerPrinting;
    std::int32_t scaleX, scaleY, offsetX, offsetY;
    std::int16_t zoomLevel;
    float zoomFactor, unzoomFactor;
    std::int16_t baseTextSize, zoomedTextSize;
    SystemColor background;

    static StateValues now()
    {
        // The initialiser is positional, so a new value must go to the same place here and in the
        // member list.
        return {DrawTarget,  CurrentCanvas, PrinterCanvas, Printing,       PrinterPrinting,
                PrintScaleX, PrintScaleY,   PrintOffsetX,  PrintOffsetY,   ZoomLevel,
                ZoomFactor,  UnzoomFactor,  BaseTextSize,  ZoomedTextSize, ShapeBackgroundColor};
    }
    friend bool operator==(const StateValues &, const StateValues &) = default;
};

class ScopedDrawingStateTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        InitDrawingState();
        screen.setPicture(QImage(8, 8, QImage::Format_RGB32));
        SetDrawingTarget(&screen);
        SetZoomLevel(6);
        ZoomedTextSize = 15;
        // The four print values differ from one another, so a restore that swapped two of them
        // would fail the comparison.
        PrintScaleX = 3;
        PrintScaleY = 5;
        PrintOffsetX = -7;
        PrintOffsetY = 11;
        ShapeBackgroundColor = 0x123456;
        before = StateValues::now();
    }
    void TearDown() override { InitDrawingState(); }

    // Switches every value, as a print or picture run does.
    void switchEverything()
    {
        PrinterCanvas = &paper.canvas();
        PrinterPrinting = true;
        Printing = true;
        SetDrawingTarget(&paper);
        PrintScaleX = PrintScaleY = 8;
        PrintOffsetX = PrintOffsetY = -577;
        SetZoomLevel(2);
        BaseTextSize = 40;
        ZoomedTextSize = 20;
        ShapeBackgroundColor = 0x00FF00;
    }

    // The globals point at these images during a test. As fixture members they outlive both the
    // test body and TearDown.
    DrawingImage screen;
    DrawingImage paper;
    StateValues before{};
};

TEST_F(ScopedDrawingStateTest, PutsEveryValueBackWhenTheDrawingEnds)
{
    {
        ScopedDrawingState saved;
        switchEverything();
        // Without this check the test would also pass if switchEverything changed nothing.
        EXPECT_FALSE(StateValues::now() == before);
    }
    EXPECT_TRUE(StateValues::now() == before);
    EXPECT_EQ(CurrentCanvas, &screen.canvas());
}

TEST_F(ScopedDrawingStateTest, PutsEveryValueBackWhenTheDrawingThrows)
{
    // The guard lives inside the tested statement, so unwinding destroys it before the exception
    // is caught and the state can be compared afterwards.
    EXPECT_THROW(
        {
            ScopedDrawingState saved;
            switchEverything();
            throw std::runtime_error("figure failed");
        },
        std::runtime_error);
    EXPECT_TRUE(StateValues::now() == before);
    EXPECT_FALSE(Printing);
}

TEST_F(ScopedDrawingStateTest, NestedScopesEachRestoreTheirOwnState)
{
    // The outer guard is still alive at the comparison, so just the inner one has restored. The
    // middle state has Printing set and PrintScaleX 2 instead of 3, so falling back to the outer
    // guard's state would fail.
    ScopedDrawingState outer;
    Printing = true;
    PrintScaleX = 2;
    const StateValues middle = StateValues::now();
    {
        ScopedDrawingState inner;
        switchEverything();
    }
    EXPECT_TRUE(StateValues::now() == middle);
}

} // namespace
