/*
 * Builds the Defaults dialog in code and carries a help document's settings into its controls and
 * back again. The constructor creates, names and lays out the controls; fill copies the document
 * into them and readSettings copies them back. Those two are mirror images: they must agree on the
 * style index shift and on the order of the joined titles. The caller runs fill before the dialog
 * is shown and readSettings once it is accepted, and acceptance goes through a check of the
 * parameter file name. The font and edit buttons work through HelpWindow instead and do nothing
 * while it is null.
 */
#include "help/dialogs/TDefaultDlg.h"

#include "help/control/HelpParameters.h"
#include "help/dialogs/HelpDialogs.h"
#include "help/dialogs/TParameterFileDlg.h"
#include "help/model/HelpDocument.h"
#include "help/system/HelpSystem.h"
#include "help/utilities/HelpMessages.h"
#include "platform/CodePage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Stands between the three custom titles in the single string the document keeps. fill splits on
// it and customTitles joins with it, so changing it would make titles already stored in documents
// unreadable as three fields.
const QString kTitleSeparator = QStringLiteral("$|~");

// Hands the widget back with its own type, so that creating, naming and storing a control fit in
// one expression. The object name is what findChild and style sheets go by.
template <class W>
W *named(W *widget, const QString &name)
{
    widget->setObjectName(name);
    return widget;
}

// The caption is read as Latin-1, so it must not hold UTF-8 text beyond ASCII. The parent owns the
// box and deletes it.
QCheckBox *checkBox(QWidget *parent, const char *caption, const QString &name)
{
    return named(new QCheckBox(QString::fromLatin1(caption), parent), name);
}

// QSpinBox clamps whatever it is given to this range: with 400 to 2000, a stored height of 300
// shows as 400, and readSettings then writes 400 back. The upper bounds used in this dialog, at
// most 2000, also keep the 16-bit casts in readSettings lossless.
QSpinBox *spinEdit(QWidget *parent, const char *name, int low, int high)
{
    auto *spin = named(new QSpinBox(parent), QString::fromLatin1(name));
    spin->setRange(low, high);
    spin->setFixedWidth(62);
    return spin;
}

// The list is not editable, so its current text is one of the names from ColorNames, in that
// order. selectColor relies on the first entry as its fallback.
QComboBox *colorList(QWidget *parent, const QString &name)
{
    auto *list = named(new QComboBox(parent), name);
    for (const std::string &color : ColorNames())
        list->addItem(platform::fromCp1252(color));
    list->setFixedWidth(96);
    return list;
}

// The entry equal to the stored colour, else the first ("Black").
void selectColor(QComboBox *list, const std::string &color)
{
    // findText gives -1 for a colour that is not listed, and max lifts that to index 0. After OK,
    // readSettings stores the name of that first entry in place of the unlisted colour.
    list->setCurrentIndex(std::max(0, list->findText(platform::fromCp1252(color), Qt::MatchExactly)));
}

} // namespace

// Creates every control the other methods use, so none of them needs a null test except the name
// edit of style row 0. Parents own the widgets, and the member pointers are only references to
// them. The values are left to fill.
TDefaultDlg::TDefaultDlg(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("DefaultDlg"));
    setWindowTitle(QStringLiteral("Defaults"));
    auto *layout = new QGridLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setHorizontalSpacing(4);

    // Left column: the switches, the window's size and place, the fonts.
    auto *left = new QVBoxLayout;
    SaveRevisionsCheckBox = checkBox(this, "Save Old Revisions", QStringLiteral("SaveRevisionsCheckBox"));
    UnderlineLinksCheckBox = checkBox(this, "Underline Links", QStringLiteral("UnderlineLinksCheckBox"));
    UnderlineActionsCheckBox = checkBox(this, "Underline Actions", QStringLiteral("UnderlineActionsCheckBox"));
    ReadOnlyCheckBox = checkBox(this, "Read Only", QStringLiteral("ReadOnlyCheckBox"));
    HideIndexCheckBox = checkBox(this, "Hide Index Panel", QStringLiteral("HideIndexCheckBox"));
    MacOSXIndexCheckBox = checkBox(this, "Pre-Compiled Index for Mac OSX", QStringLiteral("MacOSXIndexCheckBox"));
    WindowsIndexCheckBox = checkBox(this, "Pre-Compiled Index for Windows", QStringLiteral("WindowsIndexCheckBox"));
    NoResizeCheckBox = checkBox(this, "Open No Resize", QStringLiteral("NoResizeCheckBox"));
    NoMinimizeCheckBox = checkBox(this, "Open No Minimize", QStringLiteral("NoMinimizeCheckBox"));
    auto *switches = new QGridLayout;
    switches->setVerticalSpacing(2);
    switches->setHorizontalSpacing(4);
    int at = 0;
    for (QCheckBox *box : {SaveRevisionsCheckBox, UnderlineLinksCheckBox, UnderlineActionsCheckBox, ReadOnlyCheckBox,
                           HideIndexCheckBox, NoResizeCheckBox, NoMinimizeCheckBox}) {
        // Fills downwards, four boxes to a column: NoResizeCheckBox is at index 5 and lands in row
        // 5 % 4 = 1, column 5 / 4 = 1.
        switches->addWidget(box, at % 4, at / 4);
        ++at;
    }
    // The two long captions span both columns in rows 4 and 5, just below the four rows the loop
    // uses.
    switches->addWidget(MacOSXIndexCheckBox, 4, 0, 1, 2);
    switches->addWidget(WindowsIndexCheckBox, 5, 0, 1, 2);
    left->addLayout(switches);

    auto *sizeGroup = named(new QGroupBox(QStringLiteral("Open Window Size"), this), QStringLiteral("SizeGroup"));
    auto *sizeLayout = new QGridLayout(sizeGroup);
    sizeLayout->setContentsMargins(6, 4, 6, 4);
    // The radio buttons have the group box as parent because Qt makes radio buttons exclusive
    // among siblings. If the dialog were their parent, the size and position choices would form
    // one set and checking one would clear the other.
    FullScreenBtn = named(new QRadioButton(QStringLiteral("Full Screen"), sizeGroup), QStringLiteral("FullScreenBtn"));
    SizeBtn = named(new QRadioButton(QStringLiteral("Size"), sizeGroup), QStringLiteral("SizeBtn"));
    HeightEdit = spinEdit(sizeGroup, "HeightEdit", 400, 2000);
    WidthEdit = spinEdit(sizeGroup, "WidthEdit", 400, 2000);
    sizeLayout->addWidget(FullScreenBtn, 0, 0, 1, 2);
    sizeLayout->addWidget(SizeBtn, 1, 0, 1, 2);
    sizeLayout->addWidget(new QLabel(QStringLiteral("Height:"), sizeGroup), 2, 0);
    sizeLayout->addWidget(HeightEdit, 2, 1);
    sizeLayout->addWidget(new QLabel(QStringLiteral("Width:"), sizeGroup), 3, 0);
    sizeLayout->addWidget(WidthEdit, 3, 1);

    auto *placeGroup = named(new QGroupBox(QStringLiteral("Open Window Position"), this),
                             QStringLiteral("PositionGroup"));
    auto *placeLayout = new QGridLayout(placeGroup);
    placeLayout->setContentsMargins(6, 4, 6, 4);
    // A second exclusive set, separate from the size choice through its own group box.
    CenterBtn = named(new QRadioButton(QStringLiteral("Center"), placeGroup), QStringLiteral("CenterBtn"));
    TopRightBtn = named(new QRadioButton(QStringLiteral("Top Right"), placeGroup), QStringLiteral("TopRightBtn"));
    AtPositionBtn = named(new QRadioButton(QStringLiteral("At Position:"), placeGroup),
                          QStringLiteral("AtPositionBtn"));
    TopEdit = spinEdit(placeGroup, "TopEdit", 0, 1000);
    LeftEdit = spinEdit(placeGroup, "LeftEdit", 0, 1000);
    placeLayout->addWidget(CenterBtn, 0, 0, 1, 2);
    placeLayout->addWidget(TopRightBtn, 1, 0, 1, 2);
    placeLayout->addWidget(AtPositionBtn, 2, 0, 1, 2);
    placeLayout->addWidget(new QLabel(QStringLiteral("Top:"), placeGroup), 3, 0);
    placeLayout->addWidget(TopEdit, 3, 1);
    placeLayout->addWidget(new QLabel(QStringLiteral("Left:"), placeGroup), 4, 0);
    placeLayout->addWidget(LeftEdit, 4, 1);
    auto *windowGroups = new QHBoxLayout;
    windowGroups->setSpacing(4);
    windowGroups->addWidget(sizeGroup);
    windowGroups->addWidget(placeGroup);
    left->addLayout(windowGroups);

    auto *fonts = new QGridLayout;
    WindowsFontBtn = named(new QPushButton(QStringLiteral("Windows Font"), this), QStringLiteral("WindowsFontBtn"));
    // Push buttons in a QDialog are auto-default, so one that has the focus would take over the
    // Enter key. Switching this off leaves Enter with OK.
    WindowsFontBtn->setAutoDefault(false);
    MacFontEdit = named(new QLineEdit(this), QStringLiteral("MacFontEdit"));
    // A plain text edit, unlike the spin boxes, so readSettings has to parse and range-check what
    // it holds.
    MacSizeEdit = named(new QLineEdit(this), QStringLiteral("MacSizeEdit"));
    ImageSizeLimitEdit = spinEdit(this, "ImageSizeLimitEdit", 9, 999);
    fonts->addWidget(WindowsFontBtn, 0, 0, 1, 2);
    fonts->addWidget(new QLabel(QStringLiteral("Macintosh Font:"), this), 1, 0);
    fonts->addWidget(MacFontEdit, 1, 1);
    fonts->addWidget(new QLabel(QStringLiteral("Macintosh Size:"), this), 2, 0);
    fonts->addWidget(MacSizeEdit, 2, 1);
    fonts->addWidget(new QLabel(QStringLiteral("Image Scale/Trim Size:"), this), 3, 0);
    fonts->addWidget(ImageSizeLimitEdit, 3, 1);
    left->addLayout(fonts);
    auto *bar = named(new QGroupBox(QStringLiteral("Control Bar Buttons"), this), QStringLiteral("ButtonGroup"));
    auto *barLayout = new QGridLayout(bar);
    barLayout->setVerticalSpacing(2);
    BackCheckBox = checkBox(bar, "Back", QStringLiteral("BackCheckBox"));
    ForwardCheckBox = checkBox(bar, "Forward", QStringLiteral("ForwardCheckBox"));
    FindCheckBox = checkBox(bar, "Find", QStringLiteral("FindCheckBox"));
    FontCheckBox = checkBox(bar, "Font", QStringLiteral("FontCheckBox"));
    OpenCheckBox = checkBox(bar, "Open", QStringLiteral("OpenCheckBox"));
    PrintCheckBox = checkBox(bar, "Print", QStringLiteral("PrintCheckBox"));
    AboutCheckBox = checkBox(bar, "About", QStringLiteral("AboutCheckBox"));
    // The counter is shared with the switches above and stands at 7 here; without the reset the
    // first bar button would start in row 1.
    at = 0;
    for (QCheckBox *box :
         {BackCheckBox, ForwardCheckBox, FindCheckBox, FontCheckBox, OpenCheckBox, PrintCheckBox, AboutCheckBox}) {
        // Fills across, the other way round from the switches: AboutCheckBox at index 6 lands in
        // row 6 / 4 = 1, column 6 % 4 = 2.
        barLayout->addWidget(box, at / 4, at % 4);
        ++at;
    }
    left->addWidget(bar);
    left->addStretch(1);
    layout->addLayout(left, 0, 0);

    // Right column: the styles, the bar buttons, the titles and the parameter file.
    auto *right = new QVBoxLayout;
    auto *header = named(new QGroupBox(QStringLiteral("Header Style Tag"), this), QStringLiteral("HeaderGroup"));
    auto *headerLayout = new QHBoxLayout(header);
    auto *styles = named(new QGroupBox(QStringLiteral("Custom Style Tags"), this), QStringLiteral("StyleGroup"));
    auto *stylesLayout = new QGridLayout(styles);
    stylesLayout->setVerticalSpacing(1);
    stylesLayout->setHorizontalSpacing(3);
    stylesLayout->setContentsMargins(6, 4, 6, 4);
    headerLayout->setContentsMargins(6, 4, 6, 4);
    // Row 0 builds the header style in its own group, rows 1 to 9 the named styles in the grid.
    // Both kinds go into the same arrays, which lets fill and readSettings treat them in one loop.
    for (int k = 0; k < kStyleRows; ++k) {
        QWidget *group = k == 0 ? static_cast<QWidget *>(header) : styles;
        // The row becomes part of the object names: row 0 gives "BoldHeaderCheckBox", row 3 gives
        // "Bold3CheckBox".
        const QString row = k == 0 ? QStringLiteral("Header") : QString::number(k);
        BoldCheckBoxes[std::size_t(k)] = checkBox(group, "Bold", QStringLiteral("Bold%1CheckBox").arg(row));
        ItalicCheckBoxes[std::size_t(k)] = checkBox(group, "Italic", QStringLiteral("Italic%1CheckBox").arg(row));
        UnderlineCheckBoxes[std::size_t(k)] = checkBox(group, "Underline",
                                                       QStringLiteral("Underline%1CheckBox").arg(row));
        ColorComboBoxes[std::size_t(k)] = colorList(group, QStringLiteral("Color%1ComboBox").arg(row));
        // The order here is label, colour, bold, italic, underline; the index numbers used below
        // to place the cells depend on it.
        const std::array<QWidget *, 5> cells = {new QLabel(QStringLiteral("Color:"), group),
                                                ColorComboBoxes[std::size_t(k)], BoldCheckBoxes[std::size_t(k)],
                                                ItalicCheckBoxes[std::size_t(k)], UnderlineCheckBoxes[std::size_t(k)]};
        if (k == 0) {
            // Shows bold, italic and underline first, then the colour label with its list, the
            // same sequence the grid rows get.
            for (QWidget *cell : {cells[2], cells[3], cells[4], cells[0], cells[1]})
                headerLayout->addWidget(cell);
            // Leaves before a name edit is made, so NameEdits[0] stays null; fill and readSettings
            // test for that.
            continue;
        }
        auto *name = named(new QLineEdit(styles), QStringLiteral("Name%1").arg(k));
        // The limit holds for setText as well as for typing, so a longer stored name is cut to 14
        // characters when fill shows it.
        name->setMaxLength(kStyleNameLength);
        name->setFixedWidth(74);
        NameEdits[std::size_t(k)] = name;
        // Style rows count from 1 and grid rows from 0, so style 1 stands in grid row 0 and style
        // 9 in row 8.
        stylesLayout->addWidget(name, k - 1, 0);
        // Cells 2 to 4, the three check boxes, go to columns 1 to 3, between the name in column 0
        // and the colour in columns 4 and 5.
        for (int c = 0; c < 3; ++c)
            stylesLayout->addWidget(cells[std::size_t(c + 2)], k - 1, c + 1);
        stylesLayout->addWidget(cells[0], k - 1, 4);
        stylesLayout->addWidget(cells[1], k - 1, 5);
    }
    right->addWidget(header);
    right->addWidget(styles);

    auto *titles = named(new QGroupBox(QStringLiteral("Custom Titles"), this), QStringLiteral("TitleGroup"));
    auto *titlesLayout = new QGridLayout(titles);
    CustomContents = named(new QLineEdit(titles), QStringLiteral("CustomContents"));
    CustomIndex = named(new QLineEdit(titles), QStringLiteral("CustomIndex"));
    CustomSearch = named(new QLineEdit(titles), QStringLiteral("CustomSearch"));
    titlesLayout->setVerticalSpacing(1);
    titlesLayout->addWidget(new QLabel(QStringLiteral("Contents"), titles), 0, 0);
    titlesLayout->addWidget(CustomContents, 1, 0);
    titlesLayout->addWidget(new QLabel(QStringLiteral("Index"), titles), 0, 1);
    titlesLayout->addWidget(CustomIndex, 1, 1);
    titlesLayout->addWidget(new QLabel(QStringLiteral("Type Search Text:"), titles), 0, 2);
    titlesLayout->addWidget(CustomSearch, 1, 2);
    right->addWidget(titles);

    auto *parameters = new QHBoxLayout;
    ParameterFileEdit = named(new QLineEdit(this), QStringLiteral("ParameterFileEdit"));
    EditParameterFileBtn = named(new QPushButton(QStringLiteral("Edit"), this), QStringLiteral("EditParameterFileBtn"));
    // Keeps Enter with OK, as for the font button.
    EditParameterFileBtn->setAutoDefault(false);
    parameters->addWidget(new QLabel(QStringLiteral("Parameter File:"), this));
    parameters->addWidget(ParameterFileEdit, 1);
    parameters->addWidget(EditParameterFileBtn);
    right->addLayout(parameters);

    // What the program remembers to reopen is shown, not chosen here.
    ReopenLastProjectCheckBox = checkBox(this, "Reopen Last Project", QStringLiteral("ReopenLastProjectCheckBox"));
    // The box is hidden yet still set by fill; readSettings does not look at it, so its state
    // never reaches the document.
    ReopenLastProjectCheckBox->hide();
    PreferencesLabel = named(new QLabel(QStringLiteral("Preferences:"), this), QStringLiteral("PreferencesLabel"));
    PreferencesLabel->hide();

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    OKBtn = named(new QPushButton(QStringLiteral("OK"), this), QStringLiteral("OKBtn"));
    // Enter in one of the line edits therefore presses OK and runs the same name check as a click.
    OKBtn->setDefault(true);
    CancelBtn = named(new QPushButton(QStringLiteral("Cancel"), this), QStringLiteral("CancelBtn"));
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);
    right->addStretch(1);
    right->addLayout(buttons);
    layout->addLayout(right, 0, 1);
    resize(751, 511);

    // OK is wired to the checking slot and not to accept, or a refused file name could close the
    // dialog. Cancel needs no check and rejects directly.
    connect(OKBtn, &QPushButton::clicked, this, &TDefaultDlg::OKBtnClick);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(WindowsFontBtn, &QPushButton::clicked, this, &TDefaultDlg::FontBtnClick);
    connect(EditParameterFileBtn, &QPushButton::clicked, this, &TDefaultDlg::EditParameterFileBtnClick);
}

// Changes controls only, never the document. One radio button is checked in each group, which
// clears its siblings. For the position, OpenCenter wins over OpenTopRight, and with neither set
// the dialog shows At Position, the case readSettings stores as two false flags.
void TDefaultDlg::fill(const HelpDocument &doc, bool rememberLast)
{
    SaveRevisionsCheckBox->setChecked(doc.SaveRevisions);
    UnderlineLinksCheckBox->setChecked(doc.UnderlineLinks);
    UnderlineActionsCheckBox->setChecked(doc.UnderlineActions);
    ReadOnlyCheckBox->setChecked(doc.ReadOnly);
    HideIndexCheckBox->setChecked(doc.HideIndex);
    MacOSXIndexCheckBox->setChecked(doc.PreCompiledIndexMacOSX.present);
    WindowsIndexCheckBox->setChecked(doc.PreCompiledIndexWindows.present);
    NoResizeCheckBox->setChecked(doc.OpenNoResize);
    NoMinimizeCheckBox->setChecked(doc.OpenNoMinimize);
    (doc.OpenFullScreen ? FullScreenBtn : SizeBtn)->setChecked(true);
    HeightEdit->setValue(doc.WindowHeight);
    WidthEdit->setValue(doc.WindowWidth);
    (doc.OpenCenter ? CenterBtn : doc.OpenTopRight ? TopRightBtn : AtPositionBtn)->setChecked(true);
    TopEdit->setValue(doc.WindowTop);
    LeftEdit->setValue(doc.WindowLeft);
    MacFontEdit->setText(platform::fromCp1252(doc.MacintoshFont));
    MacSizeEdit->setText(QString::number(doc.MacintoshSize));
    ImageSizeLimitEdit->setValue(doc.ImageSizeLimit);
    // Dialog row k shows document entry k + 1: the header is entry 1 and style 9 is entry 10, so
    // CustomTagArray must have at least 11 elements. Entry 0 is not touched.
    for (int k = 0; k < kStyleRows; ++k) {
        const CustomTagData &style = doc.CustomTagArray[std::size_t(k + 1)];
        // Row 0 has no name edit, so the header's tag name is not shown.
        if (NameEdits[std::size_t(k)])
            NameEdits[std::size_t(k)]->setText(platform::fromCp1252(style.TagName));
        BoldCheckBoxes[std::size_t(k)]->setChecked(style.Bold);
        ItalicCheckBoxes[std::size_t(k)]->setChecked(style.Italic);
        UnderlineCheckBoxes[std::size_t(k)]->setChecked(style.Underline);
        selectColor(ColorComboBoxes[std::size_t(k)], style.Color);
    }
    BackCheckBox->setChecked(doc.IncludeBack);
    ForwardCheckBox->setChecked(doc.IncludeForward);
    FindCheckBox->setChecked(doc.IncludeFind);
    FontCheckBox->setChecked(doc.IncludeFont);
    OpenCheckBox->setChecked(doc.IncludeOpen);
    PrintCheckBox->setChecked(doc.IncludePrint);
    AboutCheckBox->setChecked(doc.IncludeAbout);
    // Fields count from 1 and must be read in the order customTitles writes them: contents, index,
    // search.
    CustomContents->setText(tobrinel::GetField(doc.CustomTitles, kTitleSeparator, 1));
    CustomIndex->setText(tobrinel::GetField(doc.CustomTitles, kTitleSeparator, 2));
    CustomSearch->setText(tobrinel::GetField(doc.CustomTitles, kTitleSeparator, 3));
    ParameterFileEdit->setText(platform::fromCp1252(doc.ParameterFile));
    ReopenLastProjectCheckBox->setChecked(rememberLast);
}

// Overwrites each field it handles without comparing old and new values, so a caller that must
// react to a change has to keep the old value beforehand. It also checks no file name; that is
// done in OKBtnClick before the dialog is accepted.
void TDefaultDlg::readSettings(HelpDocument &doc) const
{
    doc.SaveRevisions = SaveRevisionsCheckBox->isChecked();
    doc.ImageSizeLimit = static_cast<std::int16_t>(ImageSizeLimitEdit->value());
    doc.UnderlineLinks = UnderlineLinksCheckBox->isChecked();
    doc.UnderlineActions = UnderlineActionsCheckBox->isChecked();
    doc.ParameterFile = platform::toCp1252(ParameterFileEdit->text());
    doc.HideIndex = HideIndexCheckBox->isChecked();
    doc.ReadOnly = ReadOnlyCheckBox->isChecked();
    doc.OpenFullScreen = FullScreenBtn->isChecked();
    doc.WindowHeight = static_cast<std::int16_t>(HeightEdit->value());
    doc.WindowWidth = static_cast<std::int16_t>(WidthEdit->value());
    doc.OpenCenter = CenterBtn->isChecked();
    // Reads the OpenCenter value stored one line earlier, so the two lines must stay in this
    // order. At most one of the flags ends up true, and both false means At Position.
    doc.OpenTopRight = TopRightBtn->isChecked() && !doc.OpenCenter;
    doc.WindowTop = static_cast<std::int16_t>(TopEdit->value());
    doc.WindowLeft = static_cast<std::int16_t>(LeftEdit->value());
    doc.OpenNoResize = NoResizeCheckBox->isChecked();
    doc.OpenNoMinimize = NoMinimizeCheckBox->isChecked();
    // Only the present flag of each index entry is written; whatever else the entry holds stays as
    // it was.
    doc.PreCompiledIndexMacOSX.present = MacOSXIndexCheckBox->isChecked();
    doc.PreCompiledIndexWindows.present = WindowsIndexCheckBox->isChecked();
    // A size that is not a whole number (or does not fit the field) is stored as 0.
    bool number = false;
    // " 12 " gives 12. "12pt" fails to parse, and "40000" parses but exceeds 32767, so both of
    // these store 0.
    const int macSize = MacSizeEdit->text().trimmed().toInt(&number);
    doc.MacintoshSize = number && macSize >= INT16_MIN && macSize <= INT16_MAX ? static_cast<std::int16_t>(macSize) : 0;
    doc.MacintoshFont = platform::toCp1252(MacFontEdit->text());
    for (int k = 0; k < kStyleRows; ++k) {
        // The same shift by one as in fill; the two must change together.
        CustomTagData &style = doc.CustomTagArray[std::size_t(k + 1)];
        // The header row has no edit, so the document keeps its tag name for entry 1.
        if (NameEdits[std::size_t(k)])
            style.TagName = platform::toCp1252(NameEdits[std::size_t(k)]->text());
        style.Bold = BoldCheckBoxes[std::size_t(k)]->isChecked();
        style.Italic = ItalicCheckBoxes[std::size_t(k)]->isChecked();
        style.Underline = UnderlineCheckBoxes[std::size_t(k)]->isChecked();
        style.Color = platform::toCp1252(ColorComboBoxes[std::size_t(k)]->currentText());
    }
    doc.IncludeBack = BackCheckBox->isChecked();
    doc.IncludeForward = ForwardCheckBox->isChecked();
    doc.IncludeFind = FindCheckBox->isChecked();
    doc.IncludeFont = FontCheckBox->isChecked();
    doc.IncludeOpen = OpenCheckBox->isChecked();
    doc.IncludePrint = PrintCheckBox->isChecked();
    doc.IncludeAbout = AboutCheckBox->isChecked();
    doc.CustomTitles = customTitles();
}

// Both separators are written even around empty titles, so the field numbers hold: "Topics", an
// empty index title and "Find" give "Topics$|~$|~Find", and fill still finds "Find" as field 3.
QString TDefaultDlg::customTitles() const
{
    return CustomContents->text() + kTitleSeparator + CustomIndex->text() + kTitleSeparator + CustomSearch->text();
}

void TDefaultDlg::OKBtnClick()
{
    // The document may name only a file of the program's folder; the author corrects any other.
    const QString name = ParameterFileEdit->text();
    // An empty name passes, since a parameter file is optional. The name is tested in its code
    // page 1252 form, the same form readSettings stores.
    if (!name.isEmpty() && !IsPlainParameterFileName(platform::toCp1252(name))) {
        ShowInformation(QStringLiteral("INVALID PARAMETER FILE NAME.  \"%1\" cannot be the parameter file: it must "
                                       "be a file name in the program's folder, without folders or \"..\".")
                            .arg(name));
        // Returns to the edit without calling accept, so the dialog stays open with all other
        // entries as the user left them.
        ParameterFileEdit->setFocus();
        return;
    }
    accept();
}

void TDefaultDlg::EditParameterFileBtnClick()
{
    // Tested before the edit is touched, so without a window no default name appears in it.
    if (!HelpWindow)
        return;
    // The suggested name stays in the edit after the editor closes, so a later OK stores it in the
    // document as well.
    if (ParameterFileEdit->text().isEmpty())
        ParameterFileEdit->setText(QStringLiteral("Tobrinel.prm"));
    EditParameterFile(HelpWindow->editableDocument(), ParameterFileEdit->text());
}

// Passes the click to the help window. The dialog holds no copy of that font, and readSettings
// writes only the Macintosh font, so OK does not overwrite the choice made there.
void TDefaultDlg::FontBtnClick()
{
    if (HelpWindow)
        HelpWindow->FontBtnClick();
}
