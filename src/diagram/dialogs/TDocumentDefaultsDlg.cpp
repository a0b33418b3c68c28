/*
 * Supplies the common parts from which the document defaults dialogs of the different document
 * kinds are put together. A dialog adds pages, switches, size fields and font buttons with the add
 * and make methods, which record widgets by name, and finishes with linkDependentBoxes and
 * addOkCancelRow. The show methods then load the document, and the store methods write back what
 * changed. Sizes and the grid are shown in eighths of an inch but stored in pixels. The standard
 * font waits in fTextFont and fTextSize until it is stored.
 */
#include "diagram/dialogs/TDocumentDefaultsDlg.h"

#include "diagram/dialogs/TCaptionDefaultsDlg.h"
#include "diagram/model/DiagramViewLink.h"
#include "diagram/model/TMultiDoc.h"
#include "platform/CodePage.h"
#include "runtime/dialogs/DialogButtons.h"
#include "runtime/dialogs/TFontDlg.h"
#include "runtime/messages/MsgB.h"
#include "runtime/text/NumberConversions.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <iterator>
#include <string_view>

namespace {

// 72 / 8 = 9. Converting to eighths divides and drops the rest: 100 pixels show as 11, and 11
// typed in means 99 pixels.
constexpr int kEighth = 9; // pixels at 72 per inch

// The switches of the document record the kinds show, by the name of their box. The line names'
// box is called after what the kind's lines are.
struct DocumentSwitch {
    const char *name;
    const char *caption;
    // A pointer to member lets one table serve both loading and storing: showSwitches and
    // storeSwitches apply it to whichever document they are given.
    bool DiagramDocHeader::*setting;
};

// Three rows with different names lead to the same OpaqueLineNames setting. A dialog should add
// just one of them, because storeSwitches writes in the order of adding and the last box would
// win.
constexpr DocumentSwitch kSwitches[] = {
    {"AutoEntryCheckBox", "Automatic Dictionary Entry", &DiagramDocHeader::AutoEntry},
    {"PromptForAttributesCheckBox", "Prompt For Properties", &DiagramDocHeader::AttrPrompts},
    {"ConfineObjectSizeCheckBox", "Confine Object's Size", &DiagramDocHeader::ConfineObjects},
    {"CaseSensitiveCheckBox", "Case Sensitive", &DiagramDocHeader::CaseSensitive},
    {"CenterAttachmentsCheckBox", "Center Attachments", &DiagramDocHeader::CenterAttachments},
    {"NamesClingToLinesCheckBox", "Names Cling To Lines", &DiagramDocHeader::NamesCling},
    {"ClingAboveHorizontalCheckBox", "Cling Above Horizontal Segment", &DiagramDocHeader::ClingAboveHorizontal},
    {"PerpendicularLinesCheckBox", "Perpendicular Lines", &DiagramDocHeader::PerpendicularLines},
    {"HorizontalLinesCheckBox", "Horizontal Lines", &DiagramDocHeader::HorizontalLines},
    {"GlobalRenameCheckBox", "Prompt For Global Rename", &DiagramDocHeader::PromptGlobalRename},
    {"FullNumberingCheckBox", "Full Numbering", &DiagramDocHeader::FullNumbering},
    {"OpaqueConnectionNamesCheckBox", "Opaque Connection Names", &DiagramDocHeader::OpaqueLineNames},
    {"OpaqueFlowNamesCheckBox", "Opaque Flow Names", &DiagramDocHeader::OpaqueLineNames},
    {"OpaqueTransitionNamesCheckBox", "Opaque Transition Names", &DiagramDocHeader::OpaqueLineNames},
    {"SortContentsByDiagramNumberCheckBox", "Sort Contents By Diagram Number",
     &DiagramDocHeader::SortContentsByDiagramNumber},
    {"FormatContentsCheckBox", "Format Contents 1.1...Name", &DiagramDocHeader::FormatContents},
};

// The row's position is its place in the combo box, and the code is what a document stores; the
// two are unrelated, as Fortran in row 4 has code 9.
struct LanguageRow {
    const char *item;
    std::int16_t code;
};

constexpr std::array<LanguageRow, 12> kLanguages{{
    {"Default", 0},
    {"C/C++", 1},
    {"Pascal/Delphi", 2},
    {"Java", 3},
    {"Fortran", 9},
    {"Basic", 10},
    {"SQL", 8},
    {"Visual Basic", 5},
    {"C#", 11},
    {"Ada", 6},
    {"PHP", 4},
    {"REALbasic", 13},
}};

} // namespace

// Turns a combo box row into the stored code. The -1 that Qt reports for no selection gives -1
// back, as does a row past the end.
std::int16_t TDocumentDefaultsDlg::LanguageOfRow(int row)
{
    if (row < 0 || static_cast<std::size_t>(row) >= kLanguages.size())
        return -1;
    return kLanguages[static_cast<std::size_t>(row)].code;
}

// The reverse of LanguageOfRow: code 9 gives row 4. A code without a row, such as 7, gives -1,
// which clears the selection when passed to a combo box.
int TDocumentDefaultsDlg::RowOfLanguage(std::int16_t code)
{
    for (std::size_t row = 0; row < kLanguages.size(); ++row)
        if (kLanguages[row].code == code)
            return static_cast<int>(row);
    return -1;
}

// Unlike RowOfLanguage, an unknown code falls back to the first row's text, "Default".
std::string TDocumentDefaultsDlg::LanguageItemOfCode(std::int16_t code)
{
    const int row = RowOfLanguage(code);
    return row < 0 ? kLanguages[0].item : kLanguages[static_cast<std::size_t>(row)].item;
}

// The text must match exactly, including case. Anything else gives 0, the same code as "Default",
// so a caller cannot tell the two apart.
std::int16_t TDocumentDefaultsDlg::LanguageCodeOfItem(const std::string &item)
{
    for (const LanguageRow &row : kLanguages)
        if (item == row.item)
            return row.code;
    return 0;
}

// Creates only the frame with its empty tab widget. The button row is added to the same layout
// later, so addOkCancelRow places it below the pages.
TDocumentDefaultsDlg::TDocumentDefaultsDlg(const char *objectName, QWidget *parent) : QDialog(parent)
{
    setObjectName(QString::fromLatin1(objectName));
    setWindowTitle(QStringLiteral("Document Defaults"));
    fLayout = new QVBoxLayout(this);
    Pages = new QTabWidget(this);
    fLayout->addWidget(Pages);
}

QWidget *TDocumentDefaultsDlg::addPage(const QString &title)
{
    auto *page = new QWidget;
    Pages->addTab(page, title);
    return page;
}

QCheckBox *TDocumentDefaultsDlg::addBox(QBoxLayout *layout, const char *name, const QString &caption)
{
    auto *box = MakeNamedControl<QCheckBox>(name, caption);
    layout->addWidget(box);
    // Box finds the check box through this entry, which is how the dependent-box rules learn
    // whether a dialog has a given box.
    fBoxes[name] = box;
    return box;
}

// Adds the check box for a row of kSwitches and remembers which setting it edits. A name missing
// from the table adds nothing and returns null.
QCheckBox *TDocumentDefaultsDlg::addSwitch(QBoxLayout *layout, const char *name)
{
    // Wrapping the name in a string_view compares the characters; two const char pointers would
    // compare addresses.
    const auto row = std::find_if(std::begin(kSwitches), std::end(kSwitches),
                                  [name](const DocumentSwitch &s) { return std::string_view(s.name) == name; });
    if (row == std::end(kSwitches))
        return nullptr;
    QCheckBox *box = addBox(layout, name, QString::fromLatin1(row->caption));
    fSwitches.emplace_back(box, row->setting);
    return box;
}

void TDocumentDefaultsDlg::showSwitches(const TMultiDoc &document)
{
    for (const auto &[box, setting] : fSwitches)
        box->setChecked(document.*setting);
}

// Writes every added switch, disabled boxes included, so a dependent box keeps its setting while
// its master is off.
void TDocumentDefaultsDlg::storeSwitches(TMultiDoc &document) const
{
    for (const auto &[box, setting] : fSwitches)
        document.*setting = box->isChecked();
}

QCheckBox *TDocumentDefaultsDlg::Box(const char *name) const
{
    const auto found = fBoxes.find(name);
    return found == fBoxes.end() ? nullptr : found->second;
}

QLineEdit *TDocumentDefaultsDlg::SizeField(const char *name) const
{
    const auto found = fSizes.find(name);
    return found == fSizes.end() ? nullptr : found->second;
}

// Greys out the dependent box but does not uncheck it, so its choice is back when names cling
// again. Dialogs without both boxes are left alone.
void TDocumentDefaultsDlg::NamesClingToLinesCheckBoxClick()
{
    QCheckBox *cling = Box("NamesClingToLinesCheckBox");
    QCheckBox *above = Box("ClingAboveHorizontalCheckBox");
    if (cling && above)
        above->setEnabled(cling->isChecked());
}

void TDocumentDefaultsDlg::SortContentsByDiagramNumberCheckBoxClick()
{
    QCheckBox *sorted = Box("SortContentsByDiagramNumberCheckBox");
    QCheckBox *format = Box("FormatContentsCheckBox");
    if (sorted && format)
        format->setEnabled(sorted->isChecked());
}

// Connects each master box to the rule that enables its dependent. It must run after the boxes
// were added, because a pair with either box missing is skipped.
void TDocumentDefaultsDlg::linkDependentBoxes(BoxLinks links)
{
    const auto link = [this, links](const char *master, const char *dependent, void (TDocumentDefaultsDlg::*rule)()) {
        QCheckBox *box = Box(master);
        if (!box || !Box(dependent))
            return;
        // toggled also fires when code changes the box, so loading a document updates the
        // dependent one. clicked fires only for the user, and a dialog linked that way needs
        // enableDependentBoxes after showSwitches.
        if (links == BoxLinks::EveryChange)
            connect(box, &QCheckBox::toggled, this, rule);
        else
            connect(box, &QCheckBox::clicked, this, rule);
    };
    link("NamesClingToLinesCheckBox", "ClingAboveHorizontalCheckBox",
         &TDocumentDefaultsDlg::NamesClingToLinesCheckBoxClick);
    link("SortContentsByDiagramNumberCheckBox", "FormatContentsCheckBox",
         &TDocumentDefaultsDlg::SortContentsByDiagramNumberCheckBoxClick);
}

// Applies both rules to the current state. It is also needed with toggled links, since setting a
// box to the state it already has emits no signal.
void TDocumentDefaultsDlg::enableDependentBoxes()
{
    NamesClingToLinesCheckBoxClick();
    SortContentsByDiagramNumberCheckBoxClick();
}

QSpinBox *TDocumentDefaultsDlg::makeGridSizeEdit(int largest)
{
    GridSizeEdit = new QSpinBox;
    GridSizeEdit->setObjectName(QStringLiteral("GridSizeEdit"));
    // The limit is in eighths. It has to stay at 3640 or below for gridSizePixels, as 3641 * 9 =
    // 32769 no longer fits 16 bits.
    GridSizeEdit->setRange(1, largest);
    return GridSizeEdit;
}

void TDocumentDefaultsDlg::showGridSize(int pixels)
{
    // The grid box must exist by now. Less than 9 pixels divides to 0 and is raised to the minimum
    // of 1, while a large grid is held at the box's maximum.
    GridSizeEdit->setValue(std::clamp(pixels / kEighth, GridSizeEdit->minimum(), GridSizeEdit->maximum()));
}

std::int16_t TDocumentDefaultsDlg::gridSizePixels() const
{
    return static_cast<std::int16_t>(std::clamp(GridSizeEdit->value(), GridSizeEdit->minimum(), GridSizeEdit->maximum())
                                     * kEighth);
}

// Builds a table of size fields with one line per row. A null width or height name leaves that
// cell empty, and a maxLength or maxWidth of 0 or less means no limit.
QGroupBox *TDocumentDefaultsDlg::makeSizeGroup(const QString &title, std::initializer_list<SizeRow> rows, int maxLength,
                                               int maxWidth)
{
    auto *sizes = new QGroupBox(title);
    auto *grid = new QGridLayout(sizes);
    grid->addWidget(new QLabel(QStringLiteral("Width")), 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Height")), 0, 2);
    int line = 1;
    for (const SizeRow &row : rows) {
        grid->addWidget(new QLabel(QString::fromLatin1(row.caption)), line, 0);
        for (const char *name : {row.width, row.height}) {
            if (!name)
                continue;
            auto *edit = new QLineEdit;
            edit->setObjectName(QString::fromLatin1(name));
            if (maxLength > 0)
                edit->setMaxLength(maxLength);
            if (maxWidth > 0)
                edit->setMaximumWidth(maxWidth);
            // Comparing pointers is enough here because name is a copy of one of the row's two
            // pointers; it decides the column and, below, which member receives the field.
            grid->addWidget(edit, line, name == row.width ? 1 : 2);
            fSizes[name] = edit;
            // The row may give the address of a pointer that should receive the new field; a null
            // address skips this, and the field is still reachable through SizeField.
            if (QLineEdit **field = name == row.width ? row.widthField : row.heightField)
                *field = edit;
        }
        ++line;
    }
    return sizes;
}

// Displays a size without remembering it, so sizeTyped reports it as typed even if the user leaves
// it alone. showSize is the variant that remembers.
void TDocumentDefaultsDlg::showSizeOnly(const char *name, std::int16_t pixels)
{
    if (QLineEdit *edit = SizeField(name))
        edit->setText(QString::number(pixels / kEighth));
}

void TDocumentDefaultsDlg::showSize(const char *name, std::int16_t pixels)
{
    showSizeOnly(name, pixels);
    // Remembers the text as the field holds it, after a possible cut to its maximum length, so an
    // untouched field compares equal later.
    if (const QLineEdit *edit = SizeField(name))
        fShownSizes[name] = edit->text();
}

bool TDocumentDefaultsDlg::sizeTyped(const char *name) const
{
    // A size is shown rounded down to whole eighths; written back untouched it would lose the rest
    // (an XML group may hold any number of pixels), so only a typed size counts.
    const QLineEdit *edit = SizeField(name);
    const auto shown = fShownSizes.find(name);
    // A size counts as untouched only if showSize recorded it and the text is still the same.
    // Retyping the same number therefore also counts as untouched.
    return !edit || shown == fShownSizes.end() || shown->second != edit->text();
}

// Takes one size from its field into `stored`. It returns 0 when the size was accepted or there
// was nothing to take, and otherwise the message to show, with `stored` unchanged. `changed` is
// only ever raised, so one flag can be passed through calls for several sizes.
MessageNumber TDocumentDefaultsDlg::storeTypedSize(const char *name, std::int16_t &stored, std::int16_t minimum,
                                                   std::int16_t maximum, MessageNumber message, bool &changed)
{
    const QLineEdit *edit = SizeField(name);
    std::int16_t value = 0;
    // A missing field or text that is not a number leaves the stored size as it is, without a
    // message.
    if (!edit || !ParseSmallInt(platform::toCp1252(edit->text()), value))
        return 0;
    if (!sizeTyped(name))
        return 0;
    // Nine times a number of eighths past 3640 does not fit a size: out of range like any other.
    if (value > 32766 / kEighth || value < -32766 / kEighth)
        return message;
    // CheckRangeValue reports a refusal through LastError, so an older error left there would be
    // taken for a refusal of this size.
    LastError = 0;
    bool sizeChanged = false;
    // The typed eighths become pixels before the range check, so minimum and maximum are in
    // pixels: 12 is checked as 108. The test above ensures that the product fits 16 bits.
    const std::int16_t taken = CheckRangeValue(stored, static_cast<std::int16_t>(value * kEighth), minimum, sizeChanged,
                                               message, maximum);
    if (LastError != 0) {
        // The refusal is handed back as the return value and the global cleared, leaving it to the
        // caller when to show it, for instance with showRefusal.
        const MessageNumber refused = LastError;
        LastError = 0;
        return refused;
    }
    stored = taken;
    changed = changed || sizeChanged;
    return 0;
}

// Shows the message that storeTypedSize returned; 0 means no refusal. LastError is set only for
// the call that displays it and cleared again so that later checks start clean.
void TDocumentDefaultsDlg::showRefusal(MessageNumber refused)
{
    if (refused == 0)
        return;
    LastError = refused;
    ShowLastError();
    LastError = 0;
}

QComboBox *TDocumentDefaultsDlg::makeLanguageBox()
{
    auto *languages = new QComboBox;
    languages->setObjectName(QStringLiteral("DefaultLanguageComboBox"));
    // The items follow the order of kLanguages, which is what makes the current index valid for
    // LanguageOfRow and RowOfLanguage.
    for (const LanguageRow &row : kLanguages)
        languages->addItem(QString::fromLatin1(row.item));
    return languages;
}

QPushButton *TDocumentDefaultsDlg::makeFontButton()
{
    FontButton = MakeNamedControl<QPushButton>("FontButton", QStringLiteral("Standard Font"));
    // Push buttons in a dialog are auto-default in Qt, so Enter could open the font dialog instead
    // of confirming.
    FontButton->setAutoDefault(false);
    return FontButton;
}

QPushButton *TDocumentDefaultsDlg::makeCaptionDefaultsButton()
{
    CaptionDefaultsBtn = MakeNamedControl<QPushButton>("CaptionDefaultsBtn", QStringLiteral("Caption Defaults"));
    CaptionDefaultsBtn->setAutoDefault(false);
    return CaptionDefaultsBtn;
}

// Only creates and places the two buttons; their clicks are connected in addOkCancelRow.
QHBoxLayout *TDocumentDefaultsDlg::makeFontAndCaptionRow()
{
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(makeFontButton());
    buttons->addWidget(makeCaptionDefaultsButton());
    return buttons;
}

// Changes only the dialog's own copy of the font. The document gets it through storeStandardFont,
// so closing with Cancel can drop the choice.
void TDocumentDefaultsDlg::FontButtonClick()
{
    std::int16_t size = fTextSize;
    std::string name = fTextFont;
    if (AskDefaultFont(size, name)) {
        fTextSize = size;
        fTextFont = name;
    }
}

void TDocumentDefaultsDlg::CaptionDefaultsBtnClick()
{
    // The pointer is set by showShared; before that a click does nothing. The caption dialog
    // writes to the document itself, independently of this dialog's OK.
    if (fDefaultsDoc)
        ShowCaptionDefaults(*fDefaultsDoc);
}

// Keeps a pointer to the document, which must stay alive while the dialog is open, and copies the
// font for editing. It has to run before storeSwitches, so that fOldConfineObjects holds the
// setting from before the edit.
void TDocumentDefaultsDlg::showShared(TMultiDoc &document)
{
    fDefaultsDoc = &document;
    fOldConfineObjects = document.ConfineObjects;
    fTextFont = document.fDocInfo.WindowsStdTextFont;
    fTextSize = document.fDocInfo.WindowsStdTextSize;
}

bool TDocumentDefaultsDlg::storeStandardFont(TMultiDoc &document, std::size_t longest) const
{
    // Comparing before cutting means that an untouched font name longer than `longest` stays
    // whole; the result tells the caller whether anything was written.
    if (fTextFont == document.fDocInfo.WindowsStdTextFont && fTextSize == document.fDocInfo.WindowsStdTextSize)
        return false;
    document.fDocInfo.WindowsStdTextFont = fTextFont.substr(0, longest);
    document.fDocInfo.WindowsStdTextSize = fTextSize;
    return true;
}

// Marks the document as changed and repaints it; a document without a view is only marked.
void TDocumentDefaultsDlg::redrawChanged(TMultiDoc &document)
{
    document.BumpChangeCount();
    if (document.fViewLink)
        document.fViewLink->Redraw();
}

// Finishes the dialog: it connects the font and caption buttons if they exist, so they have to be
// made first, then adds OK and Cancel. cancelResult is the value exec returns after the Cancel
// button.
void TDocumentDefaultsDlg::addOkCancelRow(OkButton ok, int cancelResult)
{
    if (FontButton)
        connect(FontButton, &QPushButton::clicked, this, &TDocumentDefaultsDlg::FontButtonClick);
    if (CaptionDefaultsBtn)
        connect(CaptionDefaultsBtn, &QPushButton::clicked, this, &TDocumentDefaultsDlg::CaptionDefaultsBtnClick);
    AddOkCancelButtonRow(*this, *fLayout, OKBtn, CancelBtn);
    if (ok == OkButton::Closes) {
        // The command stores the settings once the dialog closed with OK.
        connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    } else {
        CancelBtn->setAutoDefault(false);
        connect(OKBtn, &QPushButton::clicked, this, [this] {
            // Stores while the dialog is still open, and accept follows whatever OKBtnClick did.
            OKBtnClick();
            accept();
        });
    }
    // A custom result needs done. Escape goes through QDialog's reject and gives Rejected instead,
    // so a caller should test for acceptance and not only for cancelResult.
    if (cancelResult == QDialog::Rejected)
        connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    else
        connect(CancelBtn, &QPushButton::clicked, this, [this, cancelResult] { done(cancelResult); });
}
