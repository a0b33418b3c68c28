/*
 * Edits a flow chart state: its symbol, colours, icon, names and a style packed into one decimal
 * number. FlowChartStyleCode packs text place, border width, icon place and shadow into that
 * number, and FlowChartChoicesOf unpacks it for the radios. Colour picks go into the command's New
 * values at once, while symbol, style and names stay in the controls until OKBtnClick reads them.
 * Cloning and icon editing reach the shape itself before OK. OKBtnClick then completes the shape,
 * copies the results into New, reattaches the state's lines and updates the dictionary entry.
 */
#include "statemodel/properties/FlowChartDialogs.h"

#include "diagram/properties/PropertyDialogParts.h"
#include "diagram/model/ShapeIterators.h"
#include "diagram/model/TMultiDoc.h"
#include "runtime/records/CodeTables.h"
#include "runtime/text/StringLists.h"
#include "runtime/dialogs/ColorPaletteDlg.h"
#include "runtime/dialogs/DialogButtons.h"
#include "shapes/base/ShapeTypes.h"
#include "shapes/states/TState.h"
#include "statemodel/window/TSTDAttrCmd.h"
#include "statemodel/document/TSTDDoc.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>
#include <tuple>

namespace {

// The position plus one is the state type, in showSymbol as well as in OKBtnClick. "On Page
// Connector" and "Delay" at indexes 3 and 4 therefore have to match the constants 4 and 5 below.
const char *const kSymbols[12] = {"Terminal",    "Process",      "Decision", "On Page Connector",
                                  "Delay",       "Input/Output", "Document", "Off Page Connector",
                                  "Alternative", "Manual Input", "Database", "Subroutine"};
// Listed row by row, so that three columns mirror the places in the shape. The position plus one
// is the units digit of the style code, which makes "Center-Center" 5.
const char *const kTextPlaces[9] = {"Top-Left",     "Top-Center",  "Top-Right",     "Center-Left", "Center-Center",
                                    "Center-Right", "Bottom-Left", "Bottom-Center", "Bottom-Right"};
// The position is the hundreds digit of the style code, with 0 for no shadow.
const char *const kShadows[5] = {"None", "Top-Left", "Top-Right", "Bottom-Left", "Bottom-Right"};
const char *const kBorders[4] = {"0", "1", "2", "3"};
constexpr std::int16_t kOnPageConnector = 4;
constexpr std::int16_t kDelay = 5;

// N is deduced from both the captions and the radio array, so a list whose length differs from its
// array does not compile. With four columns, symbol n = 6 goes to row 1, column 2 and is named
// SymbolRadio7.
template <std::size_t N>
QGroupBox *radioGroup(const QString &caption, const char *prefix, const char *const (&captions)[N],
                      std::array<QRadioButton *, N> &radios, int columns)
{
    auto *group = new QGroupBox(caption);
    auto *grid = new QGridLayout(group);
    for (std::size_t n = 0; n < N; ++n) {
        auto *radio = new QRadioButton(QString::fromLatin1(captions[n]));
        radio->setObjectName(QString::fromLatin1(prefix) + QString::number(n + 1));
        grid->addWidget(radio, static_cast<int>(n) / columns, static_cast<int>(n) % columns);
        radios[n] = radio;
    }
    return group;
}

// The walk does not stop at a match, so among states of the same name the last one visited wins.
// The result can be the very state being edited, which the caller has to rule out, or null when no
// state has the name.
TState *lastStateNamed(TMultiDoc &document, const std::string &name)
{
    TState *found = nullptr;
    ShapeWalk walk;
    TDgmShape *shape = nullptr;
    while (EachDocumentShapeDo(document, walk, shape))
        if (shape->Typ == kStateType && shape->EntryName() == name)
            found = dynamic_cast<TState *>(shape);
    return found;
}

} // namespace

std::int16_t FlowChartStyleCode(const FlowChartChoices &c)
{
    // Values out of range fall back: the text to the centre, the shadow to none. Width 0 and the
    // unset width -1 are both coded as 4, because a tens digit of 0 is read back as width 1.
    const int text = c.textPlace >= 1 && c.textPlace <= 9 ? c.textPlace : 5;
    const int border = c.borderWidth >= 1 && c.borderWidth <= 3 ? c.borderWidth : 4;
    const int shadow = c.shadow >= 1 && c.shadow <= 4 ? c.shadow : 0;
    // Shadow 3, width 2, icon at the top and text place 5 give 300 + (2 + 5) * 10 + 5 = 375; with
    // the icon in the middle it is 325. The largest code is 499.
    return static_cast<std::int16_t>(shadow * 100 + (c.iconAtTop ? border + 5 : border) * 10 + text);
}

FlowChartChoices FlowChartChoicesOf(std::int16_t entryType)
{
    // This drops multiples of kTransparentEntryType. In C++ the remainder of a negative number is
    // negative or zero, so the divisor is added and the remainder taken again to keep the digits
    // from going below zero.
    const int digits = ((entryType % kTransparentEntryType) + kTransparentEntryType) % kTransparentEntryType;
    FlowChartChoices c;
    const int text = digits % 10;
    c.textPlace = text >= 1 ? text : 5;
    const int tens = (digits / 10) % 10;
    c.iconAtTop = tens >= 5;
    // Tens digits from 5 up mean the icon is at the top, with the width 5 lower: 7 is top with
    // width 2, and 9 is top with 4, that is width 0. A digit of 5 carries no width and becomes -1,
    // which checks no border radio.
    const int border = tens >= 5 ? tens - 5 : (tens == 0 ? 1 : tens);
    c.borderWidth = tens == 5 ? -1 : (border == 4 ? 0 : border);
    // Shadow digits from 5 to 9 have no radio and count as none, so the result can be used as an
    // index into ShadowRadios.
    c.shadow = (digits / 100) % 10;
    if (c.shadow > 4)
        c.shadow = 0;
    return c;
}

// The edited shape is left out by address, not by name, so its name is still listed when another
// state shares it. Empty names are skipped and repeated ones appear once.
std::vector<std::string> CloneNames(TMultiDoc &document, const TDgmShape &edited)
{
    std::vector<std::string> names;
    ShapeWalk walk;
    TDgmShape *shape = nullptr;
    while (EachDocumentShapeDo(document, walk, shape)) {
        if (shape == &edited || shape->Typ != kStateType)
            continue;
        const std::string name = shape->EntryName();
        if (!name.empty() && std::find(names.begin(), names.end(), name) == names.end())
            names.push_back(name);
    }
    // SortStrings works on a QStringList, so the names are converted to display text for sorting
    // and converted back afterwards.
    QStringList sorted;
    for (const std::string &name : names)
        sorted.append(ToDisplay(name));
    SortStrings(sorted, false);
    names.clear();
    for (const QString &name : sorted)
        names.push_back(FromDisplay(name));
    return names;
}

TFlowChartStateDlg::TFlowChartStateDlg(QWidget *parent)
    : TSTDNameDialog("FlowChartStateDlg", QStringLiteral("Flow Chart State Properties"), true, parent)
{
    auto *hint = new QLabel(
        QStringLiteral("Create multiple fragments in Text field separating each with | character."));
    hint->setWordWrap(true);
    Body()->addWidget(hint);
    Body()->addWidget(radioGroup(QStringLiteral("Symbol"), "SymbolRadio", kSymbols, SymbolRadios, 4));
    auto *colours = new QHBoxLayout;
    // Each tuple carries the addresses of two member pointers, so one loop body can build both
    // groups and still set the dialog's own fields.
    for (const auto &[caption, gridName, sampleName, grid, sample] :
         {std::tuple{"Border", "BorderColorGrid", "BorderColorBtn", &BorderColorGrid, &BorderColorBtn},
          std::tuple{"Fill", "FillColorGrid", "FillColorBtn", &FillColorGrid, &FillColorBtn}}) {
        auto *group = new QGroupBox(QString::fromLatin1(caption));
        auto *row = new QHBoxLayout(group);
        row->addWidget(*grid = MakeColorGrid(gridName));
        row->addWidget(*sample = MakeColorSample(sampleName));
        colours->addWidget(group);
    }
    Body()->addLayout(colours);
    auto *styles = new QHBoxLayout;
    styles->addWidget(radioGroup(QStringLiteral("Text Position"), "TextPosition", kTextPlaces, TextPositionRadios, 3));
    styles->addWidget(radioGroup(QStringLiteral("Shadow"), "Shadow", kShadows, ShadowRadios, 1));
    styles->addWidget(radioGroup(QStringLiteral("Border Width"), "BorderWidth", kBorders, BorderRadios, 1));
    Body()->addLayout(styles);
    auto *iconRow = new QHBoxLayout;
    auto *iconGroup = new QGroupBox(QStringLiteral("Icon Position:"));
    auto *iconPlaces = new QHBoxLayout(iconGroup);
    iconPlaces->addWidget(IconTopRadio = MakeNamedControl<QRadioButton>("IconTopRadio", QStringLiteral("Top")));
    iconPlaces->addWidget(
        IconMiddleRadio = MakeNamedControl<QRadioButton>("IconMiddleRadio", QStringLiteral("Middle")));
    iconRow->addWidget(iconGroup);
    iconRow->addWidget(IconBtn = MakeNamedControl<QPushButton>("IconBtn", QStringLiteral("Icon")));
    iconRow->addWidget(
        TransparentCheckBox = MakeNamedControl<QCheckBox>("TransparentCheckBox", QStringLiteral("No Fill")));
    CloneListBox = new QComboBox;
    CloneListBox->setObjectName(QStringLiteral("CloneListBox"));
    iconRow->addWidget(CloneListBox, 1);
    Body()->addLayout(iconRow);
    AddButtons();

    auto *state = dynamic_cast<TState *>(fShape);
    if (fCommand && state) {
        const STDShapeValues &old = fCommand->Old;
        // Row 0 is a prompt, not a state; CloneListBoxChange ignores it.
        CloneListBox->addItem(QStringLiteral("Clone..."));
        for (const std::string &name : CloneNames(fCommand->fStateDoc, *state))
            CloneListBox->addItem(ToDisplay(name));
        CloneListBox->setCurrentIndex(0);
        // Color already holds a system colour, whereas Fill holds a palette index that must be
        // converted before it can be shown.
        ShowSampleColor(BorderColorBtn, old.Color);
        ShowSampleColor(FillColorBtn, PaletteSystemColor(old.Fill));
        showSymbol(old.StateType);
        showChoices(FlowChartChoicesOf(old.EntryType));
        TransparentCheckBox->setChecked(state->GetTransparent());
    }
    // The handlers are connected after the controls are filled. The list uses activated, which Qt
    // emits for a user's choice and not for setCurrentIndex.
    connect(BorderColorGrid, &TColorGrid::released, this, &TFlowChartStateDlg::BorderColorGridMouseUp);
    connect(FillColorGrid, &TColorGrid::released, this, &TFlowChartStateDlg::FillColorGridMouseUp);
    connect(CloneListBox, &QComboBox::activated, this, &TFlowChartStateDlg::CloneListBoxChange);
    connect(IconBtn, &QPushButton::clicked, this, &TFlowChartStateDlg::IconBtnClick);
    OpenNames(ObjectKindFlag(kStateType));
}

// OKBtnClick reads the radio back, so a state with a type outside the table leaves with type 1
// unless another symbol is picked.
void TFlowChartStateDlg::showSymbol(std::int16_t stateType)
{
    // A type outside the twelve shows the first symbol.
    const int row = stateType >= 1 && stateType <= 12 ? stateType - 1 : 0;
    SymbolRadios[static_cast<std::size_t>(row)]->setChecked(true);
}

void TFlowChartStateDlg::showChoices(const FlowChartChoices &c)
{
    // The indexes rely on FlowChartChoicesOf, which yields a text place from 1 to 9 and a shadow
    // from 0 to 4.
    TextPositionRadios[static_cast<std::size_t>(c.textPlace - 1)]->setChecked(true);
    ShadowRadios[static_cast<std::size_t>(c.shadow)]->setChecked(true);
    // Qt will not uncheck the checked radio of an exclusive group, so exclusivity is lifted while
    // each one is cleared. Without this, a clone whose width is -1 would leave the previous width
    // checked.
    for (QRadioButton *radio : BorderRadios) {
        radio->setAutoExclusive(false);
        radio->setChecked(false);
        radio->setAutoExclusive(true);
    }
    if (c.borderWidth >= 0 && c.borderWidth <= 3)
        BorderRadios[static_cast<std::size_t>(c.borderWidth)]->setChecked(true);
    (c.iconAtTop ? IconTopRadio : IconMiddleRadio)->setChecked(true);
}

// The defaults cover groups with nothing checked: text in the centre, no shadow, and width -1,
// which FlowChartStyleCode codes like width 0.
FlowChartChoices TFlowChartStateDlg::checkedChoices() const
{
    FlowChartChoices c;
    c.textPlace = 5;
    for (std::size_t n = 0; n < TextPositionRadios.size(); ++n)
        if (TextPositionRadios[n]->isChecked())
            c.textPlace = static_cast<int>(n) + 1;
    c.borderWidth = -1;
    for (std::size_t n = 0; n < BorderRadios.size(); ++n)
        if (BorderRadios[n]->isChecked())
            c.borderWidth = static_cast<int>(n);
    c.shadow = 0;
    for (std::size_t n = 0; n < ShadowRadios.size(); ++n)
        if (ShadowRadios[n]->isChecked())
            c.shadow = static_cast<int>(n);
    c.iconAtTop = IconTopRadio->isChecked();
    return c;
}

void TFlowChartStateDlg::BorderColorGridMouseUp(int x, int y)
{
    if (!fCommand)
        return;
    fCommand->New.Color = PaletteSystemColor(PaletteCellAt(x, y));
    ShowSampleColor(BorderColorBtn, fCommand->New.Color);
}

void TFlowChartStateDlg::FillColorGridMouseUp(int x, int y)
{
    if (!fCommand)
        return;
    // The fill is kept as the palette index, unlike the border, which is kept as the converted
    // colour. The shape receives either one on OK.
    fCommand->New.Fill = static_cast<std::int16_t>(PaletteCellAt(x, y));
    ShowSampleColor(FillColorBtn, PaletteSystemColor(fCommand->New.Fill));
}

// Copies size, colours, symbol, icon and style from the chosen state, but not its names. Size and
// icon are written to the edited state at once; the rest waits in New or in the controls for OK.
void TFlowChartStateDlg::CloneListBoxChange(int row)
{
    auto *state = dynamic_cast<TState *>(fShape);
    if (row <= 0 || !fCommand || !state)
        return;
    TSTDAttrCmd &c = *fCommand;
    TState *source = lastStateNamed(c.fStateDoc, FromDisplay(CloneListBox->itemText(row)));
    if (!source || source == state)
        return;
    // The source's size around this state's own centre.
    const SRect &own = c.New.Extent;
    // The centre must be worked out before New.Extent is assigned, because own refers to that same
    // rectangle. An extent from 100 to 200 has its centre at 150; a source 60 wide then gives 120
    // to 180. Halves are whole numbers, so a source 61 wide also gives 60.
    const int cx = (own.Left + own.Right) / 2, cy = (own.Top + own.Bottom) / 2;
    const int halfWidth = (source->fExtentRect.Right - source->fExtentRect.Left) / 2;
    const int halfHeight = (source->fExtentRect.Bottom - source->fExtentRect.Top) / 2;
    c.New.Extent = SRect{static_cast<std::int16_t>(cx - halfWidth), static_cast<std::int16_t>(cy - halfHeight),
                         static_cast<std::int16_t>(cx + halfWidth), static_cast<std::int16_t>(cy + halfHeight)};
    state->fExtentRect = c.New.Extent;
    state->CalcCenter();
    c.New.Color = source->fColor;
    c.New.Fill = source->fFill;
    ShowSampleColor(BorderColorBtn, c.New.Color);
    ShowSampleColor(FillColorBtn, PaletteSystemColor(c.New.Fill));
    showSymbol(source->fStateType);
    // The icon is set in the state as well as in New because OKBtnClick does not carry it over.
    state->fIconNum = source->fIconNum;
    state->fIsLargeIcon = source->fIsLargeIcon;
    c.New.IconNumber = source->fIconNum;
    c.New.LargeIcon = source->fIsLargeIcon;
    showChoices(FlowChartChoicesOf(source->fEntryType));
    // FlowChartChoices has no field for transparency, so it is copied separately.
    TransparentCheckBox->setChecked(source->GetTransparent());
}

void TFlowChartStateDlg::IconBtnClick()
{
    if (!fCommand || !fShape)
        return;
    // EditIcon leaves its result in the shape, and New is refreshed from there.
    fCommand->EditIcon(true);
    fCommand->New.IconNumber = fShape->fIconNum;
    fCommand->New.LargeIcon = fShape->fIsLargeIcon;
}

void TFlowChartStateDlg::OKBtnClick()
{
    auto *state = dynamic_cast<TState *>(fShape);
    if (!fCommand || !state)
        return;
    TSTDAttrCmd &c = *fCommand;
    c.Old.Extent = state->fExtentRect;
    // Type 1 stands if no symbol radio is checked.
    c.New.StateType = 1;
    for (std::size_t n = 0; n < SymbolRadios.size(); ++n)
        if (SymbolRadios[n]->isChecked())
            c.New.StateType = static_cast<std::int16_t>(n + 1);
    SRect extent = state->fExtentRect;
    if (c.New.StateType == kOnPageConnector || c.New.StateType == kDelay) {
        // Connectors and delays are square around their position.
        const int width = extent.Right - extent.Left, height = extent.Bottom - extent.Top;
        // The longer side sets the size. With width 80, height 50 and a position at Y 200, the top
        // becomes 160 and the bottom 240, while left and right stay as they are.
        if (width > height) {
            extent.Top = static_cast<std::int16_t>(state->fPos.Y - width / 2);
            extent.Bottom = static_cast<std::int16_t>(state->fPos.Y + width / 2);
        } else {
            extent.Left = static_cast<std::int16_t>(state->fPos.X - height / 2);
            extent.Right = static_cast<std::int16_t>(state->fPos.X + height / 2);
        }
        state->fExtentRect = extent;
    }
    c.New.Extent = state->fExtentRect;
    state->fColor = c.New.Color;
    state->fFill = c.New.Fill;
    state->fStateType = c.New.StateType;
    c.New.EntryName = TypedEntryName(true);
    c.New.DisplayName = TypedDisplayName();
    state->SetEntryName(c.New.EntryName);
    state->SetDisplayName(c.New.DisplayName);
    // The assignment replaces the whole entry type, so SetTransparent has to follow it, and
    // New.EntryType is read last to include whatever that call changes.
    state->fEntryType = FlowChartStyleCode(checkedChoices());
    state->SetTransparent(TransparentCheckBox->isChecked());
    c.New.EntryType = state->fEntryType;
    // The lines are reattached once the state has its new symbol and extent, so that they are
    // fitted to the final shape.
    c.ReattachLinesOfNode(*state, false, true);
    c.Changed = true;
    c.SyncDictionaryEntry();
}
