#pragma once

#include <QRect>

#include <array>

// Where the controls of a dictionary window stand for a client size, an entry list width and the
// checked field boxes. The fields share the room between the name line and the button panel
// equally among the checked ones; an unchecked field collapses to height 0.
struct DictFormLayoutInput {
    int ClientWidth = 652;
    int ClientHeight = 308;
    int PaletteWidth = 273; // the entry list's width
    bool HasDocument = true;
    bool IsDictionary = true;                      // false: a requirement document
    std::array<bool, 3> Checked{true, true, true}; // Composition, Definition, References
    int RowHeight = 18;                            // of the entry list
};

struct DictFormLayout {
    static constexpr int kPanelHeight = 31;
    static constexpr int kCompositionTop = 54;
    QRect Panel;
    QRect Palette;
    QRect Image;
    QRect Splitter;
    QRect NameLabel;
    QRect NameEdit;
    QRect EntryNameBtn;
    bool EntryNameBtnVisible = false;
    bool HistoryButtonsVisible = false;
    std::array<QRect, 3> Labels;                                              // the check boxes
    std::array<QRect, 3> Fields;                                              // Composition, Definition, References
    QRect NewEntryBtn, SaveEntryBtn, DeleteBtn, BackBtn, ShowBtn, ForwardBtn; // inside Panel
    QRect ReferenceBtn, AddReference, DeleteReference;                        // inside Panel
    int LargeScrollStep = 1;
};

DictFormLayout ComputeDictFormLayout(const DictFormLayoutInput &input);

// The entry list width a splitter position gives: kept between 50 and 600 pixels.
int ClampEntryListWidth(int splitterPosition);
