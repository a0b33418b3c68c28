/*
 * Computes the rectangles of a dictionary window's controls from plain numbers, touching no
 * widget. The button panel takes the bottom strip, the entry list the left side, and the name line
 * and three fields share what remains. Sizes taken from the client area are held at 0 or more, so
 * a tiny window gives empty rectangles rather than negative ones.
 */
#include "dicttools/window/DictFormLayout.h"

#include <algorithm>

int ClampEntryListWidth(int splitterPosition)
{
    return std::clamp(splitterPosition, 50, 600);
}

DictFormLayout ComputeDictFormLayout(const DictFormLayoutInput &in)
{
    DictFormLayout out;
    const int panelTop = in.ClientHeight - DictFormLayout::kPanelHeight;
    out.Panel = QRect(0, panelTop, in.ClientWidth, DictFormLayout::kPanelHeight);
    const int paletteHeight = std::max(0, panelTop - 3);
    const int imageHeight = std::max(0, paletteHeight - 3);
    out.Palette = QRect(0, 0, in.PaletteWidth, paletteHeight);
    out.Image = QRect(1, 1, std::max(1, in.PaletteWidth - 1), std::max(imageHeight, 1));
    out.Splitter = QRect(in.PaletteWidth, 0, 8, paletteHeight);
    // One row less than fits, so a row stays in sight: 271 pixels at 18 a row hold 15, giving a
    // step of 14.
    if (in.HasDocument)
        out.LargeScrollStep = std::max(1, imageHeight / std::max(1, in.RowHeight) - 1);

    const int x = in.PaletteWidth + 12;
    out.NameLabel = QRect(x, 12, 40, 16);
    const int nameLeft = x + 42;

    // The buttons of the panel.
    out.NewEntryBtn = QRect(4, 4, 49, 23);
    out.SaveEntryBtn = QRect(62, 4, 49, 23);
    out.DeleteBtn = QRect(120, 4, 45, 23);
    out.BackBtn = QRect(176, 5, 23, 22);
    out.ShowBtn = QRect(204, 5, 23, 22);
    out.ForwardBtn = QRect(232, 5, 23, 22);
    int referenceLeft = out.DeleteBtn.left() + out.DeleteBtn.width() + 11;
    out.HistoryButtonsVisible = in.HasDocument && in.IsDictionary;
    // Makes room for the three history buttons, moving the start from 176 to 264.
    if (out.HistoryButtonsVisible)
        referenceLeft += 88;
    // Keeps the reference buttons from starting left of the fields; at the default width, x is 285
    // and wins over 264.
    referenceLeft = std::max(x, referenceLeft);
    out.ReferenceBtn = QRect(referenceLeft, 4, 100, 23);
    out.AddReference = QRect(referenceLeft + 108, 4, 100, 23);
    out.DeleteReference = QRect(referenceLeft + 216, 4, 109, 23);

    int nameWidth = 169;
    if (in.HasDocument) {
        if (in.IsDictionary) {
            nameWidth = std::max(0, in.ClientWidth - nameLeft - 18);
        } else {
            // Takes 16 pixels more than for a dictionary, the width of the button beside the edit.
            nameWidth = std::max(0, in.ClientWidth - nameLeft - 34);
            out.EntryNameBtnVisible = true;
        }
    }
    out.NameEdit = QRect(nameLeft, 8, nameWidth, 23);
    out.EntryNameBtn = QRect(nameLeft + nameWidth + 2, 9, 16, 21);

    const int fieldWidth = std::max(0, in.ClientWidth - x - 16);
    const int checked = int(std::count(in.Checked.begin(), in.Checked.end(), true));
    // At the default size with three checked, (277 - 54 - 39) / 3 gives 61 each. The zero test
    // avoids a division by zero.
    const int share = checked == 0 ? 0 : std::max(0, (panelTop - DictFormLayout::kCompositionTop - 39) / checked);
    int labelTop = 36;
    int fieldTop = DictFormLayout::kCompositionTop;
    for (std::size_t i = 0; i < 3; ++i) {
        const int height = in.Checked[i] ? share : 0;
        out.Labels[i] = QRect(x, labelTop, 97, 16);
        out.Fields[i] = QRect(x, fieldTop, fieldWidth, height);
        // Each label starts where the field above ends, so a collapsed field still leaves 20
        // pixels for the next label. With heights of 61, the fields start at 54, 135 and 216.
        labelTop = fieldTop + height;
        fieldTop = labelTop + 20;
    }
    return out;
}
