/*
 * Shows and edits every setting of one TTable shape in a tabbed dialog, with a tab for each kind
 * of organizer and a 200-row grid on each tab but Background. The constructor builds the widgets,
 * fill loads the shape into them, and only then are most signals connected and fCtrlEnabled set,
 * so loading does not set off the handlers. Row edits change only grid cells and fLastSelectedRow,
 * the 1-based row shared by the buttons and clicks. On OK, Apply takes the front tab as the new
 * kind, joins its grid into one field list and writes everything back to the shape.
 * ShowOrganizerProperties runs the dialog and reports the command's Changed flag.
 */
#include "screen/properties/TOrganizerProperty.h"
#include "platform/CharacterReferences.h"

#include "dictionary/current/EntryCombos.h"
#include "diagram/model/ShapeIterators.h"
#include "platform/CodePage.h"
#include "platform/FilePath.h"
#include "runtime/files/Folders.h"
#include "runtime/messages/MsgB.h"
#include "runtime/records/NameList.h"
#include "runtime/text/ShortStrings.h"
#include "runtime/dialogs/DialogButtons.h"
#include "runtime/dialogs/DialogForm.h"
#include "runtime/dialogs/FilePickers.h"
#include "screen/view/TScreenAttrCmd.h"
#include "screen/dialogs/ScreenScriptEditor.h"
#include "screen/document/TScreenDoc.h"
#include "screen/widgets/TOrganizerShape.h"
#include "runtime/draw/Canvas.h"
#include "runtime/draw/DrawingState.h"
#include "shapes/ShapeDocumentApi.h"
#include "shapes/common/ShapeImages.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int kEditChars = 255;

// Layout of one tab's grid. The titles set the number of columns, and widths needs one entry for
// each. The number of titles must equal fieldCount, plus one when numbered, because the fields are
// read and written from the first editable column on.
struct GridShape {
    const char *name;
    std::vector<const char *> titles;
    std::vector<int> widths;
    bool numbered;     // the first column shows the row numbers and is not edited
    int fieldCount;    // fields of a field-list row
    const char *fresh; // the entry name of a row cloned from an empty one ("" for none)
};

// The index is the Tab value, so the entries must stay in the order of the tabs. Each name is also
// the grid's object name, by which Grid finds the widget again.
const GridShape &gridShape(int tab)
{
    static const GridShape shapes[] = {
        {"ColumnListbox",
         {"Entry Name", "Column Name", "Column Size", "Description"},
         {140, 140, 140, 140},
         false,
         4,
         "NewName"},
        {"ListListBox",
         {"Index", "Entry Name", "Displayed Name", "Description"},
         {80, 160, 160, 160},
         true,
         3,
         "NewListItem"},
        {"ToolListBox",
         {"ID", "Entry Name", "Action", "Screen or Description", "Icon"},
         {60, 150, 150, 168, 60},
         true,
         4,
         ""},
        {"ImageListBox", {"Index", "External Image"}, {80, 480}, true, 1, ""},
        {"URLListBox", {"Index", "External URL"}, {80, 480}, true, 1, ""},
        {"VideoListBox", {"Index", "External Video"}, {80, 480}, true, 1, ""},
        {"PanelListBox", {"Index", "Panel Name", "Description"}, {80, 240, 240}, true, 2, "NewPanel"},
    };
    // Background has no grid of its own and would be clamped to the last entry; callers ask Grid
    // first, which gives null for that tab.
    return shapes[std::clamp(tab, 0, 6)];
}

QLineEdit *numberEdit(const char *name, int value)
{
    auto *edit = new QLineEdit(QString::number(value));
    edit->setObjectName(QString::fromLatin1(name));
    edit->setMaxLength(kEditChars);
    return edit;
}

// Blank text, text that is not a whole number and a value too large for int all count as 0; " 42 "
// gives 42 and "12a" gives 0.
int numberOf(const QLineEdit *edit)
{
    bool ok = false;
    const int value = edit->text().trimmed().toInt(&ok);
    return ok ? value : 0;
}

// Saturates instead of wrapping: 40000 becomes 32767 and -40000 becomes -32768. The shape's fields
// are 16 bits wide while the edits can hold larger numbers.
std::int16_t c16(long v)
{
    return static_cast<std::int16_t>(std::clamp<long>(v, -32768, 32767));
}

QCheckBox *checkBox(const char *caption, const char *name)
{
    auto *box = new QCheckBox(QString::fromLatin1(caption));
    box->setObjectName(QString::fromLatin1(name));
    return box;
}

QPushButton *button(const char *caption, const QString &name)
{
    auto *b = new QPushButton(QString::fromLatin1(caption));
    b->setObjectName(name);
    // Push buttons in a QDialog are auto-default unless told otherwise, so pressing Enter in an
    // edit could otherwise trigger a row button.
    b->setAutoDefault(false);
    return b;
}

// First column the user's data occupies. Row copying, clearing and swapping start here, so the
// fixed numbers in column 0 of a numbered grid never move with the data.
int firstColumn(int tab)
{
    return gridShape(tab).numbered ? 1 : 0;
}

// Rows are created without items, so a cell that was never written has none and reads as empty
// text.
QString cell(const QTableWidget *grid, int row, int column)
{
    const QTableWidgetItem *item = grid->item(row, column);
    return item ? item->text() : QString();
}

// Reuses an existing item, which keeps its flags and icon; this is how the toolbar's menu-driven
// cells stay closed to typing. A new item belongs to the grid once it is set.
void setCell(QTableWidget *grid, int row, int column, const QString &text)
{
    QTableWidgetItem *item = grid->item(row, column);
    if (!item) {
        item = new QTableWidgetItem;
        grid->setItem(row, column, item);
    }
    item->setText(text);
}

// The toolbar grid shows each entry's icon, always in black, beside its number.
void showIcon(QTableWidget *grid, int row, TTable &table, TScreenDoc &doc)
{
    // Column 4 holds the icon number. The constructor gives every toolbar row an item there, so
    // the early return covers only a grid without them.
    QTableWidgetItem *item = grid->item(row, 4);
    if (!item)
        return;
    const int number = item->text().toInt();
    // A blank or non-numeric cell reads as 0, which means no icon, so a picture left from an
    // earlier number is removed.
    if (number == 0) {
        item->setIcon(QIcon());
        return;
    }
    QImage picture(32, 32, QImage::Format_RGB32);
    picture.fill(Qt::white);
    {
        Canvas canvas(&picture);
        // Drawing goes through shared state: the current canvas, the zoom level and the shape's
        // own colour. All three are saved here and put back at the end of the block, before the
        // local canvas goes away and leaves CurrentCanvas pointing at nothing.
        Canvas *kept = CurrentCanvas;
        const SystemColor colour = table.fColor;
        const std::int16_t zoom = ZoomLevel;
        CurrentShapeDocumentScope scope(&doc.ShapeApi());
        CurrentCanvas = &canvas;
        // The drawing uses the shape itself, so its colour is changed to black for this one call
        // and restored afterwards; otherwise the edited shape would keep the black.
        table.fColor = 0;
        SetZoomLevel(kDefaultZoomLevel);
        DrawIconInRect(table, static_cast<std::int16_t>(number), SRect{0, 0, 32, 32}, false, false);
        // Painting has to be finished before the picture is turned into a pixmap below.
        canvas.end();
        table.fColor = colour;
        CurrentCanvas = kept;
        SetZoomLevel(zoom);
    }
    item->setIcon(QIcon(QPixmap::fromImage(picture)));
}

} // namespace

// Maps a stored style to its tab. Both toolbar styles fall to the default, as does a style not
// listed here; the orientation radios tell the two toolbars apart.
TOrganizerProperty::Tab TOrganizerProperty::tabOfStyle(std::int16_t style)
{
    switch (style) {
    case TTable::TableStyle:
        return TableTab;
    case TTable::ListStyle:
        return ListTab;
    case TTable::ImageStyle:
        return ImageTab;
    case TTable::InternetStyle:
        return InternetTab;
    case TTable::VideoStyle:
        return VideoTab;
    case TTable::PanelStyle:
        return OrganizerTab;
    case TTable::BackgroundStyle:
        return BackgroundTab;
    default:
        return ToolbarTab;
    }
}

// fTable refers to the command's own shape, not a copy, so Apply changes the shape directly. The
// static cast needs that shape to be a TTable, which ShowOrganizerProperties checks before it
// creates the dialog.
TOrganizerProperty::TOrganizerProperty(QWidget *parent, TScreenAttrCmd &command)
    : QDialog(parent), fCommand(command), fTable(static_cast<TTable &>(*command.fShape))
{
    setObjectName(QStringLiteral("OrganizerProperty"));
    setWindowTitle(QStringLiteral("Organizer Properties"));
    resize(760, 520);
    auto *layout = new QVBoxLayout(this);

    auto *top = new QGridLayout;
    NameEdit = new QComboBox;
    NameEdit->setObjectName(QStringLiteral("NameEdit"));
    NameEdit->setEditable(true);
    DisplayName = new QLineEdit;
    DisplayName->setObjectName(QStringLiteral("DisplayName"));
    DisplayName->setMaxLength(kEditChars);
    top->addWidget(new QLabel(QStringLiteral("Name:")), 0, 0);
    top->addWidget(NameEdit, 0, 1, 1, 3);
    top->addWidget(new QLabel(QStringLiteral("Displayed:")), 1, 0);
    top->addWidget(DisplayName, 1, 1, 1, 3);
    // The shape stores edges while the dialog shows a size: a left edge of 100 and a right edge of
    // 340 appear as Left 100 and Width 240. Apply adds them up again.
    const SRect &r = fTable.fExtentRect;
    LeftEdit = numberEdit("LeftEdit", r.Left);
    TopEdit = numberEdit("TopEdit", r.Top);
    WidthEdit = numberEdit("WidthEdit", r.Right - r.Left);
    HeightEdit = numberEdit("HeightEdit", r.Bottom - r.Top);
    const std::pair<const char *, QLineEdit *> places[] = {{"Left:", LeftEdit},
                                                           {"Top:", TopEdit},
                                                           {"Width:", WidthEdit},
                                                           {"Height:", HeightEdit}};
    auto *placeRow = new QHBoxLayout;
    for (const auto &[caption, edit] : places) {
        placeRow->addWidget(new QLabel(QString::fromLatin1(caption)));
        edit->setMaximumWidth(70);
        placeRow->addWidget(edit);
    }
    top->addLayout(placeRow, 2, 0, 1, 4);
    auto *flagRow = new QHBoxLayout;
    VisibleCheckBox = checkBox("Visible", "VisibleCheckBox");
    HScrollbarCheckBox = checkBox("Horizontal Scrollbar", "HScrollbarCheckBox");
    VScrollbarCheckBox = checkBox("Vertical Scrollbar", "VScrollbarCheckBox");
    ScrollerStylePopup = new QComboBox;
    ScrollerStylePopup->setObjectName(QStringLiteral("ScrollerStylePopup"));
    ScrollerStylePopup->addItems({QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")});
    flagRow->addWidget(VisibleCheckBox);
    flagRow->addWidget(HScrollbarCheckBox);
    flagRow->addWidget(VScrollbarCheckBox);
    flagRow->addWidget(new QLabel(QStringLiteral("Scroller Style:")));
    flagRow->addWidget(ScrollerStylePopup);
    flagRow->addStretch(1);
    top->addLayout(flagRow, 3, 0, 1, 4);
    layout->addLayout(top);

    PageControl1 = new QTabWidget;
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    layout->addWidget(PageControl1, 1);

    // General: one tab per kind.
    StyleTabPanel = new QTabWidget;
    StyleTabPanel->setObjectName(QStringLiteral("StyleTabPanel"));
    const char *const tabNames[] = {"Table",    "List",  "Toolbar",   "Image",
                                    "Internet", "Video", "Organizer", "Background"};
    // The pages must be added in the order of the Tab values, since a page's index is used as its
    // Tab by Grid, FrontTab and SetFrontTab, and tabNames is indexed the same way.
    for (int tab = TableTab; tab <= BackgroundTab; ++tab) {
        auto *page = new QWidget;
        auto *pageLayout = new QVBoxLayout(page);
        auto *controls = new QHBoxLayout;
        pageLayout->addLayout(controls);
        switch (tab) {
        case TableTab:
            controls->addWidget(new QLabel(QStringLiteral("Number of Rows:")));
            controls->addWidget(RowsEdit = numberEdit("RowsEdit", fTable.fNumRows));
            controls->addWidget(new QLabel(QStringLiteral("Tab#:")));
            controls->addWidget(TabNumberEdit = numberEdit("TabNumberEdit", fTable.fNumber));
            break;
        case ToolbarTab: {
            HorizontalScrollerRadio = new QRadioButton(QStringLiteral("Horizontal"));
            HorizontalScrollerRadio->setObjectName(QStringLiteral("HorizontalScrollerRadio"));
            VerticalScrollerRadio = new QRadioButton(QStringLiteral("Vertical"));
            VerticalScrollerRadio->setObjectName(QStringLiteral("VerticalScrollerRadio"));
            auto *group = new QButtonGroup(page);
            group->addButton(HorizontalScrollerRadio);
            group->addButton(VerticalScrollerRadio);
            // Default for an organizer that is not a toolbar yet: switching it to this tab and
            // pressing OK makes a horizontal one. For an existing toolbar, fill sets the radio
            // from the stored style.
            HorizontalScrollerRadio->setChecked(true);
            controls->addWidget(HorizontalScrollerRadio);
            controls->addWidget(VerticalScrollerRadio);
            controls->addWidget(FrameIconCheckBox = checkBox("Frame Icon", "FrameIconCheckBox"));
            controls->addWidget(ColorIconCheckBox = checkBox("Color Icon", "ColorIconCheckBox"));
            break;
        }
        case ImageTab:
            controls->addWidget(FrameImageCheckBox = checkBox("Frame Image", "FrameImageCheckBox"));
            controls->addWidget(ScaleImageCheckBox = checkBox("Scale Image", "ScaleImageCheckBox"));
            TransitionPopupMenu = new QComboBox;
            TransitionPopupMenu->setObjectName(QStringLiteral("TransitionPopupMenu"));
            for (const char *name : kOrganizerTransitions)
                TransitionPopupMenu->addItem(QString::fromLatin1(name));
            controls->addWidget(TransitionPopupMenu);
            controls->addWidget(TransparentWhiteCheckBox = checkBox("Transparent White", "TransparentWhiteCheckBox"));
            break;
        case InternetTab:
            controls->addWidget(FramePageCheckBox = checkBox("Frame Page", "FramePageCheckBox"));
            controls->addWidget(ShowInBrowserCheckBox = checkBox("Show In Browse", "ShowInBrowserCheckBox"));
            break;
        case VideoTab:
            controls->addWidget(FrameVideoCheckBox = checkBox("Frame Video", "FrameVideoCheckBox"));
            break;
        case OrganizerTab:
            controls->addWidget(new QLabel(QStringLiteral("Organizer Type:")));
            OrganizerPopup = new QComboBox;
            OrganizerPopup->setObjectName(QStringLiteral("OrganizerPopup"));
            for (const char *name : kPanelOrganizerTypes)
                OrganizerPopup->addItem(QString::fromLatin1(name));
            controls->addWidget(OrganizerPopup);
            break;
        case BackgroundTab: {
            auto *grid = new QGridLayout;
            grid->addWidget(new QLabel(QStringLiteral("Image File:")), 0, 0);
            BackgroundImageEdit = new QLineEdit;
            BackgroundImageEdit->setObjectName(QStringLiteral("BackgroundImageEdit"));
            grid->addWidget(BackgroundImageEdit, 0, 1);
            grid->addWidget(SelectBtn = button("Select", QStringLiteral("SelectBtn")), 0, 2);
            BackgroundFramePopup = new QComboBox;
            BackgroundFramePopup->setObjectName(QStringLiteral("BackgroundFramePopup"));
            for (const char *name : kBackgroundFrames)
                BackgroundFramePopup->addItem(QString::fromLatin1(name));
            grid->addWidget(BackgroundFramePopup, 1, 1);
            grid->addWidget(FrameBackgroundCheckBox = checkBox("Frame Background", "FrameBackgroundCheckBox"), 2, 0);
            grid->addWidget(BackgroundScaleImageCheckBox = checkBox("Background Scale Image",
                                                                    "BackgroundScaleImageCheckBox"),
                            2, 1);
            grid->addWidget(HideOutsideAreaCheckBox = checkBox("Hide Outside Area for Browse",
                                                               "HideOutsideAreaCheckBox"),
                            3, 0);
            grid->addWidget(AllScreensCheckBox = checkBox("All Screens", "AllScreensCheckBox"), 3, 1);
            pageLayout->addLayout(grid);
            auto *note = new QLabel(QStringLiteral(
                "A Background image is unlike other objects in that it can only be selected by clicking on its "
                "border.  Place other ojbect on top of that image.  Use it to represent the device (computer, "
                "tablet, phone) on which your screen prototype is running."));
            note->setWordWrap(true);
            pageLayout->addWidget(note);
            pageLayout->addStretch(1);
            break;
        }
        default:
            break;
        }
        // Background describes a single image, so it gets neither grid nor row buttons. Loops over
        // the button arrays have to stop before BackgroundTab for that reason.
        if (tab != BackgroundTab) {
            const bool adds = tab == ImageTab || tab == InternetTab || tab == VideoTab;
            const QString suffix = QString::fromLatin1(tabNames[tab]);
            CloneBtns[tab] = button(adds ? "Add Row" : "Clone Row", QStringLiteral("Clone") + suffix + "Btn");
            DeleteBtns[tab] = button("Delete Row", QStringLiteral("Delete") + suffix + "Btn");
            UpBtns[tab] = button("Up", QStringLiteral("Up") + suffix + "Btn");
            DownBtns[tab] = button("Down", QStringLiteral("Down") + suffix + "Btn");
            controls->addStretch(1);
            for (QPushButton *b : {CloneBtns[tab], DeleteBtns[tab], UpBtns[tab], DownBtns[tab]})
                controls->addWidget(b);
            // The handlers need no tab argument, because a row button can be clicked only while
            // its own page is in front, and the row methods work on FrontTab.
            connect(CloneBtns[tab], &QPushButton::clicked, this, [this] { CloneRow(); });
            connect(DeleteBtns[tab], &QPushButton::clicked, this, [this] { DeleteRow(); });
            connect(UpBtns[tab], &QPushButton::clicked, this, [this] { MoveRow(true); });
            connect(DownBtns[tab], &QPushButton::clicked, this, [this] { MoveRow(false); });

            const GridShape &shape = gridShape(tab);
            auto *grid = new QTableWidget(kGridRows, static_cast<int>(shape.titles.size()));
            grid->setObjectName(QString::fromLatin1(shape.name));
            grid->verticalHeader()->hide();
            // Toolbar rows are 32 pixels high to match the 32 by 32 picture that showIcon draws.
            grid->verticalHeader()->setDefaultSectionSize(tab == ToolbarTab ? 32 : 20);
            QStringList titles;
            for (const char *title : shape.titles)
                titles << QString::fromLatin1(title);
            grid->setHorizontalHeaderLabels(titles);
            for (std::size_t c = 0; c < shape.widths.size(); ++c)
                grid->setColumnWidth(static_cast<int>(c), shape.widths[c]);
            if (shape.numbered)
                for (int row = 0; row < kGridRows; ++row) {
                    auto *number = new QTableWidgetItem(QString::number(row + 1));
                    // Enabled but neither selectable nor editable: the numbers label positions and
                    // stay put while the data moves between rows.
                    number->setFlags(Qt::ItemIsEnabled);
                    grid->setItem(row, 0, number);
                }
            if (tab == ToolbarTab)
                for (int row = 0; row < kGridRows; ++row) {
                    // Action and Icon are chosen through cellClicked rather than typed, so these
                    // items are selectable but not editable. Creating them for all rows up front
                    // also gives showIcon an item to put its picture on.
                    for (int column : {2, 4}) {
                        auto *item = new QTableWidgetItem;
                        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
                        grid->setItem(row, column, item);
                    }
                }
            // The grid reports rows from 0, while fLastSelectedRow and SelectRow count from 1;
            // cellClicked does the conversion.
            connect(grid, &QTableWidget::cellClicked, this,
                    [this, tab](int row, int column) { cellClicked(static_cast<Tab>(tab), row, column); });
            pageLayout->addWidget(grid, 1);
        }
        StyleTabPanel->addTab(page, QString::fromLatin1(tabNames[tab]));
    }
    PageControl1->addTab(StyleTabPanel, QStringLiteral("General"));

    auto *scriptPage = new QWidget;
    auto *scriptLayout = new QVBoxLayout(scriptPage);
    auto *scriptLabel = new QLabel(QStringLiteral("Calculations and Script:"));
    scriptLabel->setObjectName(QStringLiteral("Scriptlabel"));
    scriptLayout->addWidget(scriptLabel);
    CalculationsEdit = MakeScreenScriptEditor(scriptPage);
    scriptLayout->addWidget(CalculationsEdit, 1);
    RunScriptOnHoverCheckbox = checkBox("Run Script On Hover", "RunScriptOnHoverCheckbox");
    scriptLayout->addWidget(RunScriptOnHoverCheckbox);
    PageControl1->addTab(scriptPage, QStringLiteral("Script"));

    auto *commentPage = new QWidget;
    auto *commentLayout = new QVBoxLayout(commentPage);
    CommentsEdit = new QPlainTextEdit;
    CommentsEdit->setObjectName(QStringLiteral("CommentsEdit"));
    commentLayout->addWidget(CommentsEdit);
    PageControl1->addTab(commentPage, QStringLiteral("Comments"));

    AddOkCancelButtonRow(*this, *layout, OKBtn, CancelBtn);

    // Must come after all widgets exist and before the connections below. Otherwise setting the
    // front tab would run tabChanged, and setting the name could overwrite the stored display
    // name.
    fill();

    connect(StyleTabPanel, &QTabWidget::currentChanged, this, [this] { tabChanged(); });
    connect(ScaleImageCheckBox, &QCheckBox::toggled, this, [this] { enableBtns(); });
    connect(SelectBtn, &QPushButton::clicked, this, [this] {
        const platform::FilePath chosen = chooseFile(false);
        // An empty path means no file was chosen, and the image already entered is kept.
        if (!chosen.empty())
            BackgroundImageEdit->setText(chosen.toQString());
    });
    // The displayed name follows the typed name only if it was blank when the dialog opened. fill
    // decides that once, so a display name that was already stored is not overwritten by renaming.
    connect(NameEdit, &QComboBox::editTextChanged, this, [this](const QString &text) {
        if (fCtrlEnabled && fBlankDisplayName)
            DisplayName->setText(platform::fromCp1252(DisplayNameOf(platform::toCp1252(text))));
    });
    // The dialog stays open when Apply returns false, which it does for a protected document.
    connect(OKBtn, &QPushButton::clicked, this, [this] {
        if (Apply())
            accept();
    });
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    // From here on user actions take effect; the handlers that test this flag return at once while
    // it is false.
    fCtrlEnabled = true;
}

// Finds the grid by object name within the tab's page. Null for Background, so callers have to
// test the result unless they name a tab that has a grid.
QTableWidget *TOrganizerProperty::Grid(Tab tab) const
{
    if (tab == BackgroundTab)
        return nullptr;
    return StyleTabPanel->widget(tab)->findChild<QTableWidget *>(QString::fromLatin1(gridShape(tab).name));
}

TOrganizerProperty::Tab TOrganizerProperty::FrontTab() const
{
    // A tab widget without a current page reports -1, which is taken as the first tab.
    return static_cast<Tab>(std::clamp(StyleTabPanel->currentIndex(), 0, 7));
}

void TOrganizerProperty::SetFrontTab(Tab tab)
{
    StyleTabPanel->setCurrentIndex(tab);
}

// Loads the shape into the widgets and records its names as the command's before and after values.
// The after names start out equal to the before names and are replaced only when Apply runs.
void TOrganizerProperty::fill()
{
    TTable &t = fTable;
    AttrSet &before = fCommand.Before;
    before.EntryName = t.Name(false);
    before.DisplayName = t.Name(true);
    fCommand.After.EntryName = before.EntryName;
    fCommand.After.DisplayName = before.DisplayName;
    OKBtn->setEnabled(!fCommand.ScreenDoc().Protected);

    VisibleCheckBox->setChecked(t.fBrowseVisible);
    RunScriptOnHoverCheckbox->setChecked(t.fRunScriptOnHover);
    ShowInBrowserCheckBox->setChecked(t.fShowInBrowser);
    HScrollbarCheckBox->setChecked(t.fHScrollbar);
    VScrollbarCheckBox->setChecked(t.fVScrollbar);
    // The five kinds share one stored flag, fFrameIcon, so all five boxes start with its value.
    // Apply reads back only the box on the front tab, and the Table and List tabs leave the flag
    // as it was.
    for (QCheckBox *frame :
         {FrameIconCheckBox, FrameImageCheckBox, FramePageCheckBox, FrameVideoCheckBox, FrameBackgroundCheckBox})
        frame->setChecked(t.fFrameIcon);
    // Image and Background likewise share fScaleImage. Each has its own box, and Apply takes the
    // one belonging to the tab in front.
    ScaleImageCheckBox->setChecked(t.fScaleImage);
    BackgroundScaleImageCheckBox->setChecked(t.fScaleImage);
    ColorIconCheckBox->setChecked(t.fColorIcon);
    TransparentWhiteCheckBox->setChecked(t.fTransparentWhite);
    HideOutsideAreaCheckBox->setChecked(t.fHideOutsideArea);
    AllScreensCheckBox->setChecked(t.fAllScreens);
    // A value outside 0 to 8 shows as no selection. Apply skips an empty selection, so such a
    // value survives OK instead of being replaced by the first choice. The scroller style below
    // works the same way, but is stored from 1: style 2 is index 1.
    TransitionPopupMenu->setCurrentIndex(t.fTransition >= 0 && t.fTransition <= 8 ? t.fTransition : -1);
    ScrollerStylePopup->setCurrentIndex(t.fScrollerStyle >= 1 && t.fScrollerStyle <= 3 ? t.fScrollerStyle - 1 : -1);
    BackgroundImageEdit->setText(platform::fromCp1252(t.fImageFilename));

    const Tab front = tabOfStyle(t.fTableStyle);
    if (front == ToolbarTab)
        (t.fTableStyle == TTable::HorizontalToolbarStyle ? HorizontalScrollerRadio : VerticalScrollerRadio)
            ->setChecked(true);
    StyleTabPanel->setCurrentIndex(front);
    const bool panel = t.fTableStyle == TTable::PanelStyle;
    const bool background = t.fTableStyle == TTable::BackgroundStyle;
    // fOrganizerType holds the panel type for a panel and the frame for a background, so each
    // popup reads it only when the style is its own. Values count from 1: panel type 3 selects
    // index 2, and Apply adds the 1 again. For any other kind the popup starts on its second
    // entry.
    OrganizerPopup->setCurrentIndex(panel && t.fOrganizerType >= 1 && t.fOrganizerType <= 10 ? t.fOrganizerType - 1
                                                                                             : 1);
    // For a background, a number outside 1 to 6 shows as no selection; for other kinds the popup
    // starts on its first entry.
    BackgroundFramePopup->setCurrentIndex(
        background && t.fOrganizerType >= 1 && t.fOrganizerType <= 6 ? t.fOrganizerType - 1 : (background ? -1 : 0));
    fLastSelectedRow = 1;

    // Only the grid of the organizer's own kind is filled; rows beyond the grid are kept aside.
    if (QTableWidget *grid = Grid(front)) {
        const std::vector<std::string> rows = t.Rows();
        const int first = firstColumn(front);
        const GridShape &shape = gridShape(front);
        for (std::size_t k = 0; k < rows.size(); ++k) {
            // Rows from the 201st on go to fRowsBeyondGrid in their order, as raw text, and
            // BuildFieldList adds them back. With 203 rows, the grid takes 200 and three are kept
            // aside.
            if (k >= static_cast<std::size_t>(kGridRows)) {
                fRowsBeyondGrid.push_back(rows[k]);
                continue;
            }
            const std::vector<std::string> fields = TTable::Fields(rows[k].substr(0, 255));
            // Field n goes to column first + n, so in a numbered grid the first field lands in
            // column 1. A row with fewer fields than the grid has columns leaves the remaining
            // cells empty.
            for (int n = 0; n < shape.fieldCount && static_cast<std::size_t>(n) < fields.size(); ++n) {
                setCell(grid, static_cast<int>(k), first + n,
                        platform::fromCp1252(fields[static_cast<std::size_t>(n)]));
            }
        }
    }
    // The icon numbers are only text so far; the pictures are drawn once all rows are in.
    if (front == ToolbarTab)
        refreshIcons();
    enableBtns();
    fBlankDisplayName = before.DisplayName.empty();
    DisplayName->setText(platform::fromCp1252(before.DisplayName));
    // Stored text is converted to lines for editing here, and Apply converts it back with
    // LinesToBars; the two must stay a pair for comments and script alike.
    CommentsEdit->setPlainText(BarsToLines(t.fComment));
    CalculationsEdit->setPlainText(BarsToLines(t.fCalculations));
    FillEntryNameList(32, NameEdit);
    NameEdit->setEditText(platform::fromCp1252(StripNamespacePrefix(before.EntryName)));
}

// Redraws the icons of all 200 rows. It is needed after any change that moves rows, because
// setCell moves only the text and leaves each item's old picture in place.
void TOrganizerProperty::refreshIcons()
{
    QTableWidget *grid = Grid(ToolbarTab);
    for (int row = 0; row < kGridRows; ++row)
        showIcon(grid, row, fTable, fCommand.ScreenDoc());
}

// Brings the scrollbar boxes and row buttons in line with the front tab and the selected row. Run
// it after every change to either of them.
void TOrganizerProperty::enableBtns()
{
    const Tab front = FrontTab();
    // Disabling also unchecks, so Apply stores no scrollbar for a kind that cannot have one.
    // Enabling does not restore the mark: going from Table to Video and back leaves both boxes
    // clear.
    const auto both = [this](bool enabled) {
        for (QCheckBox *box : {HScrollbarCheckBox, VScrollbarCheckBox}) {
            box->setEnabled(enabled);
            if (!enabled)
                box->setChecked(false);
        }
    };
    switch (front) {
    case TableTab:
        both(true);
        break;
    case ListTab:
        HScrollbarCheckBox->setEnabled(false);
        HScrollbarCheckBox->setChecked(false);
        VScrollbarCheckBox->setEnabled(true);
        break;
    case ImageTab:
        // A scaled image takes no scrollbars, which is why the constructor connects the Scale
        // Image box to this method.
        both(!ScaleImageCheckBox->isChecked());
        break;
    default:
        both(false);
        break;
    }
    // The row buttons act on the front grid's row; those of the other tabs wait for theirs.
    for (int tab = TableTab; tab < BackgroundTab; ++tab) {
        // Row 0 stands for no selection and disables all four buttons. With row 1 selected Up is
        // off; with row 200 Clone and Down are off, since there is no row below to use.
        const int r = tab == front ? fLastSelectedRow : 0;
        CloneBtns[tab]->setEnabled(r > 0 && r < kGridRows);
        DeleteBtns[tab]->setEnabled(r > 0);
        UpBtns[tab]->setEnabled(r > 1);
        DownBtns[tab]->setEnabled(r > 0 && r < kGridRows);
    }
    // Only hidden, not cleared: the script text remains in the editor and Apply still saves it.
    CalculationsEdit->setVisible(front != BackgroundTab);
}

void TOrganizerProperty::tabChanged()
{
    if (!fCtrlEnabled)
        return;
    // The selection does not carry over between tabs. Background has no grid and stays at 0, while
    // any other tab starts on its first row.
    fLastSelectedRow = 0;
    if (QTableWidget *grid = Grid(FrontTab())) {
        grid->setCurrentCell(0, firstColumn(FrontTab()));
        fLastSelectedRow = 1;
    }
    enableBtns();
}

// Takes a 1-based row, with 0 for none, and selects it in the front grid. With 0 the grid's
// current cell stays where it is, but the row buttons are disabled.
void TOrganizerProperty::SelectRow(int row)
{
    fLastSelectedRow = std::clamp(row, 0, kGridRows);
    if (QTableWidget *grid = Grid(FrontTab()); grid && row >= 1)
        grid->setCurrentCell(row - 1, firstColumn(FrontTab()));
    enableBtns();
}

// Completes a row from its name and leaves cells that already have text alone, so repeated clicks
// do no harm. On the Table tab a row holding only "City" becomes City, City, 10, City. A row
// without a name can still receive the size 10, but BuildFieldList leaves it out because its first
// field is empty.
void TOrganizerProperty::FillDefaultCells(Tab tab, int row)
{
    QTableWidget *grid = Grid(tab);
    if (!grid || row < 1 || row > kGridRows)
        return;
    const int r = row - 1;
    switch (tab) {
    case TableTab: {
        const QString name = cell(grid, r, 0);
        if (cell(grid, r, 1).isEmpty())
            setCell(grid, r, 1, name);
        if (cell(grid, r, 2).isEmpty())
            setCell(grid, r, 2, QStringLiteral("10"));
        if (cell(grid, r, 3).isEmpty())
            setCell(grid, r, 3, name);
        break;
    }
    case ListTab: {
        const QString name = cell(grid, r, 1);
        if (cell(grid, r, 2).isEmpty())
            setCell(grid, r, 2, name);
        if (cell(grid, r, 3).isEmpty())
            setCell(grid, r, 3, name);
        break;
    }
    case OrganizerTab:
        if (cell(grid, r, 2).isEmpty())
            setCell(grid, r, 2, cell(grid, r, 1));
        break;
    default:
        break;
    }
}

void TOrganizerProperty::cellClicked(Tab tab, int row, int column)
{
    if (!fCtrlEnabled)
        return;
    fLastSelectedRow = row + 1;
    QTableWidget *grid = Grid(tab);
    // The defaults are filled in by a click anywhere in a Table row, but only by a click on the
    // name in a List row and on the description in an Organizer row.
    if (tab == TableTab || (tab == ListTab && column == 1) || (tab == OrganizerTab && column == 2))
        FillDefaultCells(tab, row + 1);
    if (tab == ToolbarTab && grid) {
        const QRect cellRect = grid->visualRect(grid->model()->index(row, column));
        // Popup menus open 30 pixels below the top of the clicked cell, so most of the 32-pixel
        // row stays visible above them.
        const QPoint below = grid->viewport()->mapToGlobal(cellRect.topLeft() + QPoint(0, 30));
        if (column == 2) {
            QMenu menu(this);
            // The chosen caption itself is stored in the cell and later in the field list. The
            // screen menu below compares against "Goto Screen", so the two texts have to match
            // exactly.
            for (const char *action : {"Perform Command", "Goto Screen", "Last Active Screen"})
                menu.addAction(QString::fromLatin1(action));
            // Closing the menu without a choice returns null, and the cell keeps its text.
            if (const QAction *chosen = menu.exec(below))
                setCell(grid, row, 2, chosen->text());
        } else if (column == 3 && cell(grid, row, 2) == QStringLiteral("Goto Screen")) {
            QMenu menu(this);
            TScreenDoc &doc = fCommand.ScreenDoc();
            // NextUsedDiagram moves the index on from 0 until it returns false. The screen being
            // edited is left out of the choices.
            std::int16_t index = 0;
            while (doc.NextUsedDiagram(index))
                if (index != doc.CurrentLevel && doc.Diagram(index))
                    menu.addAction(platform::fromCp1252(doc.Diagram(index)->DiagramTitle));
            // With no other screen to go to, no menu is opened.
            if (!menu.isEmpty())
                if (const QAction *chosen = menu.exec(below))
                    setCell(grid, row, 3, chosen->text().remove(QLatin1Char('&')));
        } else if (column == 4) {
            // EditIcon is given no number, so the cell's value passes through the shape's
            // fIconNum: it is set before the call and read back after it. A result of 0 is shown
            // as a blank cell, which showIcon treats as no icon.
            fTable.fIconNum = c16(cell(grid, row, 4).toInt());
            fCommand.EditIcon(false);
            setCell(grid, row, 4, fTable.fIconNum != 0 ? QString::number(fTable.fIconNum) : QString());
            showIcon(grid, row, fTable, fCommand.ScreenDoc());
        }
    }
    enableBtns();
}

// Shortens the path of a file that lies next to the document to its bare name: for a document in
// C:\Work, C:\Work\a.png becomes a.png, while C:\Pics\a.png stays whole. An empty path, as from a
// cancelled choice, stays empty.
platform::FilePath TOrganizerProperty::fileForDocument(const platform::FilePath &path) const
{
    if (path.empty())
        return {};
    const platform::FilePath folder = FolderOfPath(path);
    const platform::FilePath documentFolder = FolderOfPath(fCommand.ScreenDoc().fFilename);
    return !folder.empty() && folder == documentFolder ? path.fileName() : path;
}

platform::FilePath TOrganizerProperty::chooseFile(bool video) const
{
    return fileForDocument(
        ChooseOpenFile(platform::FilePath(), video ? "Video (*.wmv,*.avi,*.wav)|*.wmv;*.avi;*.wav"
                                                   : "Image (*.bmp,*.gif,*.jpg,*.png)|*.bmp;*.gif;*.jpg;*.png"));
}

// Inserts a row below the selected one and selects it. With A, B, C and row 2 selected, a List
// becomes A, B, B-Copy, C with row 3 selected. Does nothing without a selection or on row 200,
// where no row below is left.
void TOrganizerProperty::CloneRow()
{
    const Tab tab = FrontTab();
    QTableWidget *grid = Grid(tab);
    int s = fLastSelectedRow;
    if (!grid || s < 1 || s >= kGridRows)
        return;
    // Keeps the handlers that test this flag idle while rows are half moved; it is set again
    // before enableBtns runs at the end.
    fCtrlEnabled = false;
    const int first = firstColumn(tab);
    const int columns = grid->columnCount();
    const auto copyRow = [&](int from, int to) {
        for (int c = first; c < columns; ++c)
            setCell(grid, to, c, cell(grid, from, c));
    };
    const auto clearRow = [&](int row) {
        for (int c = first; c < columns; ++c)
            setCell(grid, row, c, QString());
    };
    const auto shiftDown = [&](int from) { // rows from..199 move down one; row 200 is lost
        // Runs from the bottom up so that each row is copied before it is overwritten. The
        // starting row itself is not changed, so afterwards it stands twice, at from and from + 1;
        // that second one is the clone.
        for (int row = kGridRows - 1; row > from; --row)
            copyRow(row - 1, row);
    };
    const int r = s - 1;
    const QString key = cell(grid, r, first);
    switch (tab) {
    case ImageTab:
    case VideoTab: {
        // For image and video files the new row starts blank instead of as a copy. If the selected
        // row is still empty, it is filled in place and nothing moves.
        if (!key.isEmpty()) {
            shiftDown(r);
            ++s;
            clearRow(s - 1);
        }
        // A cancelled choice leaves the path empty, and BuildFieldList later skips such a row.
        const platform::FilePath chosen = chooseFile(tab == VideoTab);
        setCell(grid, s - 1, first, chosen.toQString());
        break;
    }
    default:
        // The shift already leaves a full copy of the row below it, so only the name has to be
        // changed, to keep the two entries apart. Toolbar rows keep the copied name as it is.
        shiftDown(r);
        ++s;
        if (tab == InternetTab)
            setCell(grid, s - 1, first, key + QStringLiteral("-Copy"));
        else if (tab != ToolbarTab)
            setCell(grid, s - 1, first,
                    key.isEmpty() ? QString::fromLatin1(gridShape(tab).fresh) : key + QStringLiteral("-Copy"));
        break;
    }
    fLastSelectedRow = std::min(s, kGridRows);
    grid->setCurrentCell(fLastSelectedRow - 1, first);
    if (tab == ToolbarTab)
        refreshIcons();
    fCtrlEnabled = true;
    enableBtns();
}

// Moves the rows below up by one and clears row 200. The selected number stays the same, so the
// buttons now act on the row that followed; pressing again deletes that one. Rows kept beyond the
// grid are not drawn in to fill the space.
void TOrganizerProperty::DeleteRow()
{
    const Tab tab = FrontTab();
    QTableWidget *grid = Grid(tab);
    const int s = fLastSelectedRow;
    if (!grid || s < 1)
        return;
    fCtrlEnabled = false;
    const int first = firstColumn(tab);
    for (int row = s - 1; row < kGridRows - 1; ++row)
        for (int c = first; c < grid->columnCount(); ++c)
            setCell(grid, row, c, cell(grid, row + 1, c));
    for (int c = first; c < grid->columnCount(); ++c)
        setCell(grid, kGridRows - 1, c, QString());
    if (tab == ToolbarTab)
        refreshIcons();
    fCtrlEnabled = true;
    enableBtns();
}

// Swaps the selected row with its neighbour and lets the selection follow, so repeated presses
// carry the same row along. At row 1 going up, or row 200 going down, there is no neighbour and
// nothing happens.
void TOrganizerProperty::MoveRow(bool up)
{
    const Tab tab = FrontTab();
    QTableWidget *grid = Grid(tab);
    const int s = fLastSelectedRow;
    const int other = up ? s - 1 : s + 1;
    if (!grid || s < 1 || other < 1 || other > kGridRows)
        return;
    fCtrlEnabled = false;
    for (int c = firstColumn(tab); c < grid->columnCount(); ++c) {
        const QString kept = cell(grid, s - 1, c);
        setCell(grid, s - 1, c, cell(grid, other - 1, c));
        setCell(grid, other - 1, c, kept);
    }
    fLastSelectedRow = other;
    grid->setCurrentCell(other - 1, firstColumn(tab));
    if (tab == ToolbarTab)
        refreshIcons();
    fCtrlEnabled = true;
    enableBtns();
}

// Joins the front grid into the stored form, with ";" between fields and "|" between rows: two
// List rows give "A;Alpha;First|B;Beta;Second". A row whose first field is empty is dropped, even
// if its other cells have text, so gaps between rows close up.
std::string TOrganizerProperty::BuildFieldList() const
{
    const Tab tab = FrontTab();
    const QTableWidget *grid = Grid(tab);
    if (!grid)
        return {};
    const int first = firstColumn(tab);
    const GridShape &shape = gridShape(tab);
    std::string list;
    for (int row = 0; row < kGridRows; ++row) {
        if (cell(grid, row, first).isEmpty())
            continue;
        std::string line;
        for (int n = 0; n < shape.fieldCount; ++n) {
            const int column = first + n;
            // The separators cannot stand inside a field.
            std::string field = platform::toCp1252(cell(grid, row, column));
            field.erase(std::remove_if(field.begin(), field.end(), [](char c) { return c == ';' || c == '|'; }),
                        field.end());
            // The toolbar's last field is the icon number and is always written as a number: a
            // blank cell or other text becomes 0.
            if (tab == ToolbarTab && n == 3)
                field = std::to_string(QString::fromStdString(field).toInt());
            // The separator is written even before an empty field, so later fields keep their
            // position: a name with nothing else gives "A;;" on the List tab.
            line += (n ? ";" : "") + field;
        }
        list += (list.empty() ? "" : "|") + line;
    }
    // Rows the grid could not show stay in the list after the grid's rows, when the kind is
    // still the one they were read for.
    const bool sameKind = tab == tabOfStyle(fTable.fTableStyle);
    if (sameKind)
        for (const std::string &row : fRowsBeyondGrid)
            list += (list.empty() ? "" : "|") + row;
    return list;
}

// Writes the dialog into the shape and returns true when the dialog may close. The front tab
// decides the kind, and only that tab's grid is saved; rows entered on other tabs are not.
bool TOrganizerProperty::Apply()
{
    TTable &t = fTable;
    TScreenDoc &doc = fCommand.ScreenDoc();
    if (doc.Protected)
        return false;
    AttrSet &after = fCommand.After;
    std::string name = platform::toCp1252(NameEdit->currentText()).substr(0, 255);
    CleanName(name);
    // A name left empty after cleaning is replaced by one built from the shape's identifier:
    // identifier 12 gives "Organizer12".
    if (name.empty())
        name = "Organizer" + std::to_string(t.fIdentifier);
    after.EntryName = name;
    after.DisplayName = platform::cutCp1252(platform::toCp1252(DisplayName->text()), 255);

    bool found = false;
    // Whatever the name check and its messages leave in LastError is replaced by the earlier
    // number, so a duplicate name shows a message but does not by itself stop the write.
    const MessageNumber keptError = LastError;
    if (doc.FindNameConflict(0, after.EntryName, found, t.fIdentifier))
        ShowDuplicateNameWarning();
    else if (found)
        ShowCompatibleNameNotice();
    LastError = keptError;
    if (LastError != 0)
        return true;

    t.SetEntryName(after.EntryName);
    t.SetDisplayName(after.DisplayName);
    t.fComment = LinesToBars(CommentsEdit->toPlainText());
    t.fCalculations = LinesToBars(CalculationsEdit->toPlainText());
    t.fRunScriptOnHover = RunScriptOnHoverCheckbox->isChecked();

    std::int16_t style = t.fTableStyle;
    switch (FrontTab()) {
    case TableTab:
        style = TTable::TableStyle;
        break;
    case ListTab:
        style = TTable::ListStyle;
        break;
    case ImageTab:
        style = TTable::ImageStyle;
        t.fFrameIcon = FrameImageCheckBox->isChecked();
        t.fScaleImage = ScaleImageCheckBox->isChecked();
        t.fTransparentWhite = TransparentWhiteCheckBox->isChecked();
        break;
    case InternetTab:
        style = TTable::InternetStyle;
        t.fFrameIcon = FramePageCheckBox->isChecked();
        break;
    case VideoTab:
        style = TTable::VideoStyle;
        t.fFrameIcon = FrameVideoCheckBox->isChecked();
        break;
    case OrganizerTab:
        style = TTable::PanelStyle;
        // The popup counts from 0 and the stored type from 1, the reverse of what fill does.
        t.fOrganizerType = c16(OrganizerPopup->currentIndex() + 1L);
        break;
    case BackgroundTab:
        style = TTable::BackgroundStyle;
        t.fFrameIcon = FrameBackgroundCheckBox->isChecked();
        t.fScaleImage = BackgroundScaleImageCheckBox->isChecked();
        t.fOrganizerType = c16(BackgroundFramePopup->currentIndex() + 1L);
        t.fHideOutsideArea = HideOutsideAreaCheckBox->isChecked();
        t.fAllScreens = AllScreensCheckBox->isChecked();
        break;
    case ToolbarTab:
        style = HorizontalScrollerRadio->isChecked() ? TTable::HorizontalToolbarStyle : TTable::VerticalToolbarStyle;
        t.fFrameIcon = FrameIconCheckBox->isChecked();
        break;
    }
    // Has to be built before the new style is stored: BuildFieldList compares the front tab with
    // the shape's present style to decide whether the rows beyond the grid still belong to the
    // list.
    const std::string fieldList = BuildFieldList();
    t.fTableStyle = style;
    // No selection means fill met a value it could not show, and that value is left as it is.
    if (TransitionPopupMenu->currentIndex() >= 0)
        t.fTransition = c16(TransitionPopupMenu->currentIndex());
    t.fBrowseVisible = VisibleCheckBox->isChecked();
    if (ScrollerStylePopup->currentIndex() >= 0)
        t.fScrollerStyle = c16(ScrollerStylePopup->currentIndex() + 1L);
    // enableBtns has already unchecked the boxes that do not apply to the front tab, so they can
    // be stored without looking at the kind.
    t.fVScrollbar = VScrollbarCheckBox->isChecked();
    t.fHScrollbar = HScrollbarCheckBox->isChecked();
    t.fColorIcon = ColorIconCheckBox->isChecked();
    t.fNumRows = c16(numberOf(RowsEdit));
    t.fNumber = c16(numberOf(TabNumberEdit));
    t.fShowInBrowser = ShowInBrowserCheckBox->isChecked();
    t.fImageFilename = platform::toCp1252(BackgroundImageEdit->text());

    // A newly placed background stays where it was drawn: the numbers shown are that place.
    const SRect was = t.fExtentRect;
    const std::int16_t L = c16(numberOf(LeftEdit)), T = c16(numberOf(TopEdit));
    // The size is limited first and the edges are computed from it, each held to 16 bits. With
    // Left 32700 and a width of 100, the right edge becomes 32767 instead of wrapping to a
    // negative number.
    const int width = std::clamp(numberOf(WidthEdit), int(TTable::kMinSide), int(TTable::kMaxSide));
    const int height = std::clamp(numberOf(HeightEdit), int(TTable::kMinSide), int(TTable::kMaxSide));
    t.fExtentRect = {L, T, c16(long(L) + width), c16(long(T) + height)};
    if (style == TTable::PanelStyle) {
        // A panel takes its contents along: shapes that name it as their parent organizer move by
        // the same distance. With the left edge going from 100 to 130, each moves 30 to the right.
        // The old rectangle is saved above because fExtentRect already holds the new one.
        const SPoint offset{c16(long(L) - was.Left), c16(long(T) - was.Top)};
        if (offset.X != 0 || offset.Y != 0) {
            ShapeWalk walk;
            TDgmShape *shape = nullptr;
            // The walk covers the whole document, so the panel itself is left out; its rectangle
            // has already been set.
            while (EachDocumentShapeDo(doc, walk, shape))
                if (shape != &t && shape->fParentOrganizerID == t.fIdentifier)
                    shape->Move(offset);
        }
    }
    t.fFieldList = fieldList;
    // The rows may have changed, so the current and last positions and the transition step all go
    // back to 1.
    t.fIndex = t.fLastIndex = t.fTransitionStep = 1;
    // Needs the new rectangle, so it comes after the edges are set.
    t.CalcCenter();
    // Set on every completed write, whether or not a value differs, and returned by
    // ShowOrganizerProperties. The dictionary is synchronized last, when names and field list are
    // final.
    fCommand.Changed = true;
    fCommand.SyncDictionaryEntry();
    return true;
}

// Returns false without opening a dialog if the command has no shape or its shape is not a TTable;
// the constructor relies on this check. The result comes from the command's Changed flag and not
// from the way the dialog was closed.
bool ShowOrganizerProperties(TScreenAttrCmd &command)
{
    if (!command.fShape || !dynamic_cast<TTable *>(command.fShape))
        return false;
    TOrganizerProperty *dialog = nullptr;
    CreateDialogForm(dialog, nullptr, command);
    dialog->exec();
    const bool changed = command.Changed;
    // The dialog is created without a parent, so nothing else would delete it.
    delete dialog;
    return changed;
}
