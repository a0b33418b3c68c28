// Text measures alike on every device: the width of a text at 100 % is the same on the screen, in
// a picture and on the printed page, so a name that fits its box on paper fits it on screen.
#include "runtime/draw/Canvas.h"

#include <QImage>
#include <gtest/gtest.h>

#include <string>

namespace {

struct Device {
    QImage image{16, 16, QImage::Format_RGB32};
    Canvas canvas{&image};
    Device(int pixelsPerInch, const char *font, int size, bool bold)
    {
        canvas.FontPixelsPerInch = pixelsPerInch;
        canvas.Font.Name = font;
        canvas.Font.Size = size;
        canvas.Font.Bold = bold;
    }
    ~Device() { canvas.end(); }
};

TEST(CanvasMeasure, ScreenAndPrintedPageGiveATextTheSameWidth)
{
    // The printed page is measured at four device pixels to a screen pixel, as printing scales.
    constexpr int kScale = 4;
    const char *const names[] = {"VipCustomer",      "Order",         "OrderLine", "links",
                                 "Customer Account", "getTotalPrice", "WWWWWWWW",  "iiiiiiiiiiii"};
    struct Face {
        const char *font;
        int size;
        bool bold;
    };
    const Face faces[] = {{"Arial", 10, false},
                          {"Arial", 10, true},
                          {"Times New Roman", 12, false},
                          {"Courier New", 9, false},
                          {"Arial", 8, false}};
    for (const Face &face : faces) {
        Device screen(96, face.font, face.size, face.bold);
        Device page(96 * kScale, face.font, face.size, face.bold);
        for (const char *name : names) {
            const int onScreen = screen.canvas.textWidth(name);
            const int onPage = page.canvas.textWidth(name);
            const int pageAtScreenSize = (onPage + kScale - 1) / kScale;
            EXPECT_LE(onScreen, pageAtScreenSize)
                << name << " in " << face.font << " " << face.size << (face.bold ? " bold" : "")
                << ": wider on screen than on paper, so it wraps on screen only";
            EXPECT_GE(onScreen + 1, pageAtScreenSize) << name << " in " << face.font << " " << face.size;
        }
        EXPECT_EQ(screen.canvas.textHeight("Xg"), (page.canvas.textHeight("Xg") + kScale - 1) / kScale)
            << face.font << " " << face.size;
    }
}

} // namespace
