/*
 * Checks the arithmetic of the dictionary window's layout and the rule for double presses, both
 * without opening a window. The layout tests fill a DictFormLayoutInput with sizes and state, pass
 * it to ComputeDictFormLayout and read rectangles and flags from the result. DoublePressDetector,
 * in contrast, remembers earlier presses between calls, so each block starts with a fresh one.
 */
#include "dicttools/window/DictFormLayout.h"
#include "dicttools/window/DoublePress.h"

#include <gtest/gtest.h>

namespace dictformlayouttest {

TEST(DictFormLayout, TheSplitterKeepsTheEntryListBetween50And600Pixels)
{
    // One position beyond each end, both limits themselves and one in between, which must come
    // back unchanged.
    const struct {
        int position;
        int width;
    } cases[] = {{20, 50}, {50, 50}, {273, 273}, {600, 600}, {900, 600}};
    for (const auto &c : cases)
        EXPECT_EQ(ClampEntryListWidth(c.position), c.width) << c.position;
}

TEST(DictFormLayout, CheckedFieldsShareTheRoomAboveThePanel)
{
    // Client 800 x 600: the panel starts at 569; the room is 569 - 54 - 39 = 476.
    const struct {
        std::array<bool, 3> checked;
        // Checked fields divide the 476 pixels evenly and unchecked ones get 0. Two fields take
        // 238 each; three take 158 each, and the 2 pixels left over by the whole-number division
        // stay unused.
        std::array<int, 3> heights;
    } cases[] = {
        {{false, false, false}, {0, 0, 0}},   {{true, false, false}, {476, 0, 0}},
        {{false, true, false}, {0, 476, 0}},  {{false, false, true}, {0, 0, 476}},
        {{true, false, true}, {238, 0, 238}}, {{true, true, true}, {158, 158, 158}},
    };
    for (const auto &c : cases) {
        DictFormLayoutInput in;
        in.ClientWidth = 800;
        in.ClientHeight = 600;
        in.Checked = c.checked;
        const DictFormLayout layout = ComputeDictFormLayout(in);
        SCOPED_TRACE(testing::Message() << c.checked[0] << c.checked[1] << c.checked[2]);
        EXPECT_EQ(layout.Panel.top(), 569);
        for (std::size_t i = 0; i < 3; ++i)
            EXPECT_EQ(layout.Fields[i].height(), c.heights[i]) << i;
        // Each label stands directly under the field before it and its field 20 pixels lower.
        EXPECT_EQ(layout.Fields[0].top(), 54);
        // QRect's bottom() is the last pixel inside, so the next free one is bottom() + 1. For a
        // field of height 0, bottom() is top() - 1, and the label below starts at that field's own
        // top: 54 when the first field is unchecked.
        EXPECT_EQ(layout.Labels[1].top(), layout.Fields[0].bottom() + 1);
        EXPECT_EQ(layout.Fields[1].top(), layout.Labels[1].top() + 20);
        EXPECT_EQ(layout.Labels[2].top(), layout.Fields[1].bottom() + 1);
        EXPECT_EQ(layout.Fields[2].top(), layout.Labels[2].top() + 20);
    }
}

TEST(DictFormLayout, FieldColumnAndNameWidthFollowTheListAndTheDocumentKind)
{
    const struct {
        int paletteWidth;
        bool hasDocument;
        bool dictionary;
        // The left edges follow the list width: the name starts 54 pixels after it and the fields
        // 12, so 273 gives 327 and 285. Go to Reference stands at the field column but never left
        // of 264 with history buttons or 176 without, which is what the rows with width 50 show.
        int nameLeft, nameWidth, fieldLeft, fieldWidth, referenceLeft;
        bool entryNameButton, historyButtons;
    } cases[] = {
        // Dictionary: name field 18 short of the right edge, history buttons before Go to Reference.
        {273, true, true, 327, 800 - 327 - 18, 285, 800 - 285 - 16, 285, false, true},
        // Requirement: 34 short, the entry name button in the gap, no history buttons.
        {273, true, false, 327, 800 - 327 - 34, 285, 800 - 285 - 16, 285, true, false},
        // A narrow list: Go to Reference keeps its place after the Delete and history buttons.
        {50, true, true, 104, 800 - 104 - 18, 62, 800 - 62 - 16, 264, false, true},
        {50, true, false, 104, 800 - 104 - 34, 62, 800 - 62 - 16, 176, true, false},
        // Without a document the name field keeps its first width.
        {273, false, true, 327, 169, 285, 800 - 285 - 16, 285, false, false},
    };
    for (const auto &c : cases) {
        DictFormLayoutInput in;
        in.ClientWidth = 800;
        in.ClientHeight = 500;
        in.PaletteWidth = c.paletteWidth;
        in.HasDocument = c.hasDocument;
        in.IsDictionary = c.dictionary;
        const DictFormLayout layout = ComputeDictFormLayout(in);
        SCOPED_TRACE(testing::Message() << c.paletteWidth << " " << c.hasDocument << c.dictionary);
        EXPECT_EQ(layout.NameEdit.left(), c.nameLeft);
        EXPECT_EQ(layout.NameEdit.width(), c.nameWidth);
        EXPECT_EQ(layout.Fields[0].left(), c.fieldLeft);
        EXPECT_EQ(layout.Fields[1].width(), c.fieldWidth);
        EXPECT_EQ(layout.ReferenceBtn.left(), c.referenceLeft);
        EXPECT_EQ(layout.AddReference.left(), c.referenceLeft + 108);
        EXPECT_EQ(layout.DeleteReference.left(), c.referenceLeft + 216);
        EXPECT_EQ(layout.EntryNameBtnVisible, c.entryNameButton);
        EXPECT_EQ(layout.HistoryButtonsVisible, c.historyButtons);
        if (c.entryNameButton) {
            // right() is the last pixel inside, so + 1 is the edge and + 2 the gap. With a list of
            // 273 the name field ends at 766 and the button covers 768 to 784, 16 short of the
            // client width.
            EXPECT_EQ(layout.EntryNameBtn.left(), layout.NameEdit.right() + 1 + 2);
            EXPECT_EQ(layout.EntryNameBtn.width(), 16);
        }
    }
}

TEST(DictFormLayout, ListHeightAndScrollStepFollowThePanel)
{
    DictFormLayoutInput in;
    in.ClientWidth = 652;
    in.ClientHeight = 308;
    in.RowHeight = 18;
    const DictFormLayout layout = ComputeDictFormLayout(in);
    EXPECT_EQ(layout.Palette.height(), 308 - 31 - 3);
    EXPECT_EQ(layout.Image.height(), 308 - 31 - 6);
    // The step is one row less than the full rows that fit: 271 / 18 gives 15, so it is 14.
    EXPECT_EQ(layout.LargeScrollStep, 271 / 18 - 1);
    // A window too low for its panel never gives negative sizes.
    in.ClientHeight = 20;
    // A height of 20 less the 31 for the panel would be negative. The list and the fields stop at
    // 0, but the image and the scroll step stop at 1.
    const DictFormLayout tiny = ComputeDictFormLayout(in);
    EXPECT_EQ(tiny.Palette.height(), 0);
    EXPECT_EQ(tiny.Image.height(), 1);
    EXPECT_EQ(tiny.LargeScrollStep, 1);
    for (const QRect &field : tiny.Fields)
        EXPECT_EQ(field.height(), 0);
}

TEST(DoublePress, PressesCountAsDoubleWithinTheSameWholeSecondOnTheSameField)
{
    // Both variables hold 0, so only their addresses tell the two fields apart.
    int first = 0;
    int second = 0;
    // 10:00:00.9 and 10:00:01.1 fall into different seconds; 10:00:01.0 and 10:00:01.8 do not.
    const int tenOClock = 10 * 3600;
    {
        DoublePressDetector presses;
        EXPECT_EQ(presses.Pressed(&first, tenOClock), DoublePressDetector::Press::Single);
        EXPECT_EQ(presses.Pressed(&first, tenOClock + 1), DoublePressDetector::Press::Single);
    }
    {
        DoublePressDetector presses;
        EXPECT_EQ(presses.Pressed(&first, tenOClock + 1), DoublePressDetector::Press::Single);
        EXPECT_EQ(presses.Pressed(&first, tenOClock + 1), DoublePressDetector::Press::Double);
        // A third press in the same second is a repeated double press.
        EXPECT_EQ(presses.Pressed(&first, tenOClock + 1), DoublePressDetector::Press::RepeatedDouble);
    }
    {
        DoublePressDetector presses;
        EXPECT_EQ(presses.Pressed(&first, tenOClock), DoublePressDetector::Press::Single);
        // Another field starts over, and coming back does too.
        EXPECT_EQ(presses.Pressed(&second, tenOClock), DoublePressDetector::Press::Single);
        EXPECT_EQ(presses.Pressed(&first, tenOClock), DoublePressDetector::Press::Single);
        // The press that came back to this field counts as a first one, which makes this the
        // second.
        EXPECT_EQ(presses.Pressed(&first, tenOClock), DoublePressDetector::Press::Double);
    }
    {
        DoublePressDetector presses;
        int now = tenOClock;
        // Pressed without a time asks this clock. The lambda holds now by reference, so raising it
        // below moves the clock on, and now must outlive the calls.
        presses.SetClock([&now] { return now; });
        EXPECT_EQ(presses.Pressed(&first), DoublePressDetector::Press::Single);
        ++now;
        EXPECT_EQ(presses.Pressed(&first), DoublePressDetector::Press::Single);
        // This is the third press but only the second in its second, so it counts as Double and
        // not as RepeatedDouble.
        EXPECT_EQ(presses.Pressed(&first), DoublePressDetector::Press::Double);
    }
}

} // namespace dictformlayouttest
