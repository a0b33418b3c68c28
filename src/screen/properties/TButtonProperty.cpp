/*
 * Builds and runs the dialog that edits one button of a screen. The constructor lays out the
 * pages, calls fill to load the button and the command's before and after names, and only then
 * connects the signals. While the dialog is open, the chosen font and goto target wait in the
 * After members and the rest waits in the controls. Apply checks the input, writes the button,
 * hands the target to SetNodeExplosion and marks the command as changed. ShowButtonProperties is
 * the entry point and reports that mark to its caller.
 */
#include "screen/properties/TButtonProperty.h"
#include "platform/CharacterReferences.h"

#include "dictionary/current/EntryCombos.h"
#include "platform/CodePage.h"
#include "platform/FilePath.h"
#include "runtime/messages/NameRefusal.h"
#include "runtime/files/Folders.h"
#include "runtime/messages/MsgB.h"
#include "runtime/records/NameList.h"
#include "runtime/text/ShortStrings.h"
#include "runtime/dialogs/DialogButtons.h"
#include "runtime/dialogs/DialogForm.h"
#include "runtime/dialogs/FilePickers.h"
#include "runtime/dialogs/TFontDlg.h"
#include "diagram/commands/TMultiCmd.h"
#include "screen/view/TScreenAttrCmd.h"
#include "screen/dialogs/ScreenScriptEditor.h"
#include "screen/document/TScreenDoc.h"
#include "screen/widgets/TButtonShape.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <optional>

namespace {

constexpr int kEditChars = 225;
constexpr std::int16_t kScreenExplosionKind = 12;
// Runs parallel to kButtonTimerPeriods: the caption at an index describes the period at the same
// index, so both lists must keep the same length and order. Index 3, for instance, is "1 Second"
// here and 10 ticks there.
const char *const kPeriodCaptions[] = {"1/10 Second", "1/5 Second", "1/2 Second", "1 Second", "2 Second",
                                       "5 Second",    "10 Second",  "30 Second",  "1 Minute"};
// Object names for the style radios, matched by index to kButtonStyles and to the button's
// fStyleValue. A new style also means a larger StyleRadios array and a wider range check in fill,
// and the image style must stay at index 9, which TakeChosenImage selects.
const char *const kStyleNames[] = {"TransparentRadio",     "RectangleRadio", "ShadowedRadio", "RoundRectRadio",
                                   "CheckboxRadio",        "RadioRadio",     "OpaqueRadio",   "RoundRadio",
                                   "SemiTransparentRadio", "ImageRadio",     "GradientRadio"};

// The edit is made without a parent. Qt gives it one when its layout is attached to the page, and
// it is then deleted with the dialog.
QLineEdit *numberEdit(const char *name, std::int16_t value)
{
    auto *edit = new QLineEdit(QString::number(value));
    edit->setObjectName(QString::fromLatin1(name));
    edit->setMaxLength(kEditChars);
    return edit;
}

// Tells a bad entry apart from a real zero: " 12 " gives 12 and "0" gives 0, while "", "12.5" and
// "abc" give no value. The result is a full int, so 40000 passes here and is brought into range
// later by Apply.
std::optional<int> wholeNumber(const QLineEdit *edit)
{
    bool ok = false;
    const int value = edit->text().trimmed().toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

// Forces a width or height into the range a button may have, so a size that is too small or too
// large is adjusted and not refused. The limits are cast to int because std::clamp needs all three
// arguments to be of one type.
std::int16_t side(int value)
{
    return static_cast<std::int16_t>(
        std::clamp(value, static_cast<int>(TButtonShape::kMinSide), static_cast<int>(TButtonShape::kMaxSide)));
}

} // namespace

// The position found is also the item index in the timer list. A period of 10 is the fourth entry
// and gives 3; a period of 7 is not listed and gives -1, which makes the combo box show no choice.
int ButtonPeriodItem(std::int16_t period)
{
    const auto *found = std::find(kButtonTimerPeriods.begin(), kButtonTimerPeriods.end(), period);
    return found == kButtonTimerPeriods.end() ? -1 : static_cast<int>(found - kButtonTimerPeriods.begin());
}

// The cast is unchecked, so command.fShape must already be known to be a TButtonShape;
// ShowButtonProperties tests this first. The command and the shape are held by reference and must
// outlive the dialog.
TButtonProperty::TButtonProperty(QWidget *parent, TScreenAttrCmd &command)
    : QDialog(parent), fCommand(command), fButton(static_cast<TButtonShape &>(*command.fShape))
{
    setObjectName(QStringLiteral("ButtonProperty"));
    setWindowTitle(QStringLiteral("Button Properties"));
    // With the minimum and maximum width equal, the dialog can grow only in height, and the pages
    // take up that growth through their stretch factor.
    setMinimumSize(590, 358);
    setMaximumWidth(590);
    auto *layout = new QVBoxLayout(this);
    Pages = new QTabWidget(this);
    layout->addWidget(Pages, 1);

    // General
    auto *general = new QWidget;
    auto *grid = new QGridLayout(general);
    auto *names = new QFormLayout;
    EntryName = new QComboBox;
    EntryName->setObjectName(QStringLiteral("EntryName"));
    EntryName->setEditable(true);
    DisplayEdit = new QLineEdit;
    DisplayEdit->setObjectName(QStringLiteral("DisplayEdit"));
    DisplayEdit->setMaxLength(kEditChars);
    names->addRow(QStringLiteral("Name:"), EntryName);
    names->addRow(QStringLiteral("Displayed As:"), DisplayEdit);
    grid->addLayout(names, 0, 0, 1, 2);

    const SRect &r = fButton.fExtentRect;
    auto *place = new QFormLayout;
    place->addRow(QStringLiteral("Left:"), LeftEdit = numberEdit("LeftEdit", r.Left));
    place->addRow(QStringLiteral("Top:"), TopEdit = numberEdit("TopEdit", r.Top));
    place->addRow(QStringLiteral("Width:"),
                  WidthEdit = numberEdit("WidthEdit", static_cast<std::int16_t>(r.Right - r.Left)));
    // The extent stores edges, but the dialog shows sizes: a button from Top 40 to Bottom 100
    // appears with a height of 60. Apply turns the sizes back into edges.
    place->addRow(QStringLiteral("Height:"),
                  HeightEdit = numberEdit("HeightEdit", static_cast<std::int16_t>(r.Bottom - r.Top)));
    VisibleCheckBox = new QCheckBox(QStringLiteral("Visible"));
    VisibleCheckBox->setObjectName(QStringLiteral("VisibleCheckBox"));
    place->addRow(VisibleCheckBox);
    grid->addLayout(place, 1, 0);

    auto *styleBox = new QGroupBox(QStringLiteral("Style"));
    auto *styleGrid = new QGridLayout(styleBox);
    auto *styleGroup = new QButtonGroup(this);
    for (std::size_t i = 0; i < StyleRadios.size(); ++i) {
        StyleRadios[i] = new QRadioButton(QString::fromLatin1(kButtonStyles[i].caption));
        StyleRadios[i]->setObjectName(QString::fromLatin1(kStyleNames[i]));
        styleGroup->addButton(StyleRadios[i], static_cast<int>(i));
        // Fills six rows downwards, then starts a second column: style 5 lands in row 5 of column
        // 0, and style 6 in row 0 of column 1. The eleven styles leave row 5 of column 1 free, and
        // the Checked box goes there.
        styleGrid->addWidget(StyleRadios[i], static_cast<int>(i % 6), static_cast<int>(i / 6));
    }
    CheckedCheckBox = new QCheckBox(QStringLiteral("Checked"));
    CheckedCheckBox->setObjectName(QStringLiteral("CheckedCheckBox"));
    styleGrid->addWidget(CheckedCheckBox, 5, 1);
    grid->addWidget(styleBox, 1, 1);

    auto *timerRow = new QHBoxLayout;
    TimerModePopup = new QComboBox;
    TimerModePopup->setObjectName(QStringLiteral("TimerModePopup"));
    TimerModePopup->addItems(
        {QStringLiteral("Timer Off"), QStringLiteral("Timer Single"), QStringLiteral("Timer Repeat")});
    TimerPeriodPopup = new QComboBox;
    TimerPeriodPopup->setObjectName(QStringLiteral("TimerPeriodPopup"));
    for (const char *caption : kPeriodCaptions)
        TimerPeriodPopup->addItem(QString::fromLatin1(caption));
    timerRow->addWidget(TimerModePopup);
    timerRow->addWidget(TimerPeriodPopup);
    ImageEdit = new QLineEdit;
    ImageEdit->setObjectName(QStringLiteral("ImageEdit"));
    SelectBtn = new QPushButton(QStringLiteral("Select"));
    SelectBtn->setObjectName(QStringLiteral("SelectBtn"));
    // A push button in a QDialog is auto-default unless told otherwise, so Enter could press it.
    // The Font and Icon buttons are treated the same way.
    SelectBtn->setAutoDefault(false);
    timerRow->addWidget(ImageEdit, 1);
    timerRow->addWidget(SelectBtn);
    grid->addLayout(timerRow, 2, 0, 1, 2);

    auto *justBox = new QGroupBox(QStringLiteral("Text Justification"));
    auto *justRow = new QHBoxLayout(justBox);
    justRow->addWidget(CenterRadio = new QRadioButton(QStringLiteral("Center")));
    justRow->addWidget(RightRadio = new QRadioButton(QStringLiteral("Right")));
    justRow->addWidget(LeftRadio = new QRadioButton(QStringLiteral("Left")));
    CenterRadio->setObjectName(QStringLiteral("CenterRadio"));
    RightRadio->setObjectName(QStringLiteral("RightRadio"));
    LeftRadio->setObjectName(QStringLiteral("LeftRadio"));
    grid->addWidget(justBox, 3, 0, 1, 2);

    auto *fontRow = new QHBoxLayout;
    CustomFontCheckBox = new QCheckBox(QStringLiteral("Custom Font"));
    CustomFontCheckBox->setObjectName(QStringLiteral("CustomFontCheckBox"));
    FontBtn = new QPushButton(QStringLiteral("Font"));
    FontBtn->setObjectName(QStringLiteral("FontBtn"));
    FontBtn->setAutoDefault(false);
    FontStyleGroup = new QGroupBox(QStringLiteral("Style"));
    auto *fontStyles = new QHBoxLayout(FontStyleGroup);
    fontStyles->addWidget(BoldCheckBox = new QCheckBox(QStringLiteral("Bold")));
    fontStyles->addWidget(ItalicCheckBox = new QCheckBox(QStringLiteral("Italic")));
    fontStyles->addWidget(UnderlineCheckBox = new QCheckBox(QStringLiteral("Underline")));
    BoldCheckBox->setObjectName(QStringLiteral("BoldCheckBox"));
    ItalicCheckBox->setObjectName(QStringLiteral("ItalicCheckBox"));
    UnderlineCheckBox->setObjectName(QStringLiteral("UnderlineCheckBox"));
    fontRow->addWidget(CustomFontCheckBox);
    fontRow->addWidget(FontBtn);
    fontRow->addWidget(FontStyleGroup);
    fontRow->addStretch(1);
    grid->addLayout(fontRow, 4, 0, 1, 2);
    Pages->addTab(general, QStringLiteral("General"));

    // Goto Screen
    auto *gotoPage = new QWidget;
    auto *gotoLayout = new QVBoxLayout(gotoPage);
    DgmListBox = new QListWidget;
    DgmListBox->setObjectName(QStringLiteral("DgmListBox"));
    gotoLayout->addWidget(DgmListBox);
    Pages->addTab(gotoPage, QStringLiteral("Goto Screen"));

    // Script
    auto *scriptPage = new QWidget;
    auto *scriptLayout = new QVBoxLayout(scriptPage);
    scriptLayout->addWidget(new QLabel(QStringLiteral("Calculations and Script:")));
    CalculationsEdit = MakeScreenScriptEditor(scriptPage);
    scriptLayout->addWidget(CalculationsEdit, 1);
    RunScriptOnHoverCheckbox = new QCheckBox(QStringLiteral("Run Script On Hover"));
    RunScriptOnHoverCheckbox->setObjectName(QStringLiteral("RunScriptOnHoverCheckbox"));
    scriptLayout->addWidget(RunScriptOnHoverCheckbox);
    Pages->addTab(scriptPage, QStringLiteral("Script"));

    // Comments
    auto *commentPage = new QWidget;
    auto *commentLayout = new QVBoxLayout(commentPage);
    CommentsEdit = new QPlainTextEdit;
    CommentsEdit->setObjectName(QStringLiteral("CommentsEdit"));
    commentLayout->addWidget(CommentsEdit);
    Pages->addTab(commentPage, QStringLiteral("Comments"));

    // Below the pages: the icon, its place, OK and Cancel.
    QHBoxLayout *bottom = AddOkCancelButtonRow(*this, *layout, OKBtn, CancelBtn);
    IconBtn = new QPushButton(QStringLiteral("Icon"));
    IconBtn->setObjectName(QStringLiteral("IconBtn"));
    IconBtn->setAutoDefault(false);
    // Inserted at the front of the row the helper made, with the four position radios at 1 to 4,
    // so that what the helper put there stays to their right.
    bottom->insertWidget(0, IconBtn);
    const char *const positions[] = {"Top", "Left", "Bottom", "Right"};
    auto *positionGroup = new QButtonGroup(this);
    for (std::size_t i = 0; i < IconPositionRadios.size(); ++i) {
        IconPositionRadios[i] = new QRadioButton(QString::fromLatin1(positions[i]));
        IconPositionRadios[i]->setObjectName(QStringLiteral("Icon") + QString::fromLatin1(positions[i])
                                             + QStringLiteral("Radio"));
        positionGroup->addButton(IconPositionRadios[i]);
        bottom->insertWidget(static_cast<int>(i) + 1, IconPositionRadios[i]);
    }

    // Runs before the connections below, so loading the values does not set off the handlers as if
    // the user had typed or clicked.
    fill();

    connect(CustomFontCheckBox, &QCheckBox::toggled, this, [this] { customFontChanged(); });
    connect(FontBtn, &QPushButton::clicked, this, [this] {
        // The font dialog works on copies, which are kept only if it is confirmed. Even then they
        // go to the After members, and the button itself changes in Apply.
        std::int16_t size = AfterFontSize;
        std::string name = AfterFontName;
        if (AskDefaultFont(size, name)) {
            AfterFontSize = size;
            AfterFontName = name;
        }
    });
    connect(IconBtn, &QPushButton::clicked, this, [this] { fCommand.EditIcon(false); });
    connect(SelectBtn, &QPushButton::clicked, this, [this] { selectImage(); });
    connect(DgmListBox, &QListWidget::itemClicked, this, [this] { screenChosen(); });
    connect(EntryName, &QComboBox::editTextChanged, this, [this](const QString &text) {
        // The shown name follows the typed name only if it was blank when the dialog opened; a
        // shown name that already existed is never overwritten by typing.
        if (fOpened && fBlankDisplayName)
            DisplayEdit->setText(platform::fromCp1252(DisplayNameOf(platform::toCp1252(text))));
    });
    connect(OKBtn, &QPushButton::clicked, this, [this] {
        if (Apply())
            accept();
    });
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    VisibleCheckBox->setFocus();
    fOpened = true;
}

// Loads the controls and starts the command's after names equal to its before names. Values the
// controls cannot show are left unselected or mapped to a default, and Apply is written to match.
void TButtonProperty::fill()
{
    TButtonShape &b = fButton;
    AttrSet &before = fCommand.Before;
    before.EntryName = b.Name(false);
    before.DisplayName = b.Name(true);
    fCommand.After.EntryName = before.EntryName;
    fCommand.After.DisplayName = before.DisplayName;
    fBlankDisplayName = before.DisplayName.empty();
    VisibleCheckBox->setChecked(b.fBrowseVisible);
    // A style outside 0 to 10 checks no radio, and Apply then keeps the stored style unless the
    // user picks one.
    if (b.fStyleValue >= 0 && b.fStyleValue <= 10)
        StyleRadios[static_cast<std::size_t>(b.fStyleValue)]->setChecked(true);
    // Anything other than 1 to 3 counts as 0, the Top radio, which is also the value Apply starts
    // from.
    const std::size_t position = b.fIconPosition >= 1 && b.fIconPosition <= 3
                                     ? static_cast<std::size_t>(b.fIconPosition)
                                     : 0;
    IconPositionRadios[position]->setChecked(true);
    (b.fJustification == -2 ? LeftRadio : b.fJustification == 1 ? CenterRadio : RightRadio)->setChecked(true);
    CustomFontCheckBox->setChecked(b.fCustomFont);
    CheckedCheckBox->setChecked(b.fChecked);
    ImageEdit->setText(platform::fromCp1252(b.fImageFilename));
    // An unknown mode leaves the list without a selection (-1), and Apply then does not touch
    // fMode. The period below works the same way.
    TimerModePopup->setCurrentIndex(b.fMode >= 0 && b.fMode <= 2 ? b.fMode : -1);
    TimerPeriodPopup->setCurrentIndex(ButtonPeriodItem(b.fPeriod));
    AfterFontName = b.fWindowsTextFont;
    AfterFontSize = b.fWindowsTextSize;
    BoldCheckBox->setChecked(b.fWindowsBold);
    ItalicCheckBox->setChecked(b.fWindowsItalic);
    UnderlineCheckBox->setChecked(b.fWindowsUnderline);
    RunScriptOnHoverCheckbox->setChecked(b.fRunScriptOnHover);
    // Called by hand because the toggled signal is not connected yet; without it the font controls
    // would not match the check box on opening.
    customFontChanged();
    DisplayEdit->setText(platform::fromCp1252(before.DisplayName));
    CommentsEdit->setPlainText(BarsToLines(b.fComment));
    CalculationsEdit->setPlainText(BarsToLines(b.fCalculations));
    FillEntryNameList(32, EntryName);
    // Set after the list is filled, because a Qt combo box selects the first item added to it and
    // shows that item's text. Only the edit field loses the namespace prefix; the before name
    // keeps it.
    EntryName->setEditText(platform::fromCp1252(StripNamespacePrefix(before.EntryName)));
    // Seeded from the button so that OK without a visit to the Goto Screen page keeps the present
    // target.
    AfterTarget = b.fChildDgm;
    AfterLastActive = b.fLastActiveForm;
    FillExplosionTargetList(fCommand, DgmListBox, true, b.fLastActiveForm);
    // A protected document can still be looked at here, but OK stays disabled, so Apply cannot be
    // reached from that button.
    OKBtn->setEnabled(!fCommand.ScreenDoc().Protected);
}

void TButtonProperty::customFontChanged()
{
    const bool on = CustomFontCheckBox->isChecked();
    FontStyleGroup->setEnabled(on);
    BoldCheckBox->setEnabled(on);
    ItalicCheckBox->setEnabled(on);
    UnderlineCheckBox->setEnabled(on);
    FontBtn->setEnabled(on);
}

// Turns the clicked line into a target: the number of a diagram with that name, -1 for "New
// Diagram", or 0 for no fixed target. The name lookup comes first, so an existing diagram with the
// same name as a special line wins.
void TButtonProperty::screenChosen()
{
    const QListWidgetItem *item = DgmListBox->currentItem();
    if (!item)
        return;
    const std::string text = platform::toCp1252(item->text());
    std::int16_t diagram = 0;
    std::int16_t table = 0;
    fCommand.ScreenDoc().FindDiagramOrTableByName(text, diagram, table);
    if (diagram > 0)
        AfterTarget = diagram;
    else
        AfterTarget = text == "New Diagram" ? -1 : 0;
    // Kept apart from the target: choosing "Last Active Screen" normally leaves AfterTarget at 0
    // and sets only this flag, and any other choice clears it.
    AfterLastActive = text == "Last Active Screen";
}

void TButtonProperty::selectImage()
{
    TakeChosenImage(ChooseOpenFile(platform::FilePath(),
                                   "Bitmap (*.bmp)|*.bmp|GIF (*.gif)|*.gif|JPEG (*.jpg)|*.jpg|PNG (*.png)|*.png"));
}

void TButtonProperty::TakeChosenImage(const platform::FilePath &path)
{
    // A cancelled choice keeps the picture and the style as they were.
    if (path.empty())
        return;
    const platform::FilePath folder = FolderOfPath(path);
    const platform::FilePath documentFolder = FolderOfPath(fCommand.ScreenDoc().fFilename);
    // A picture beside the document is named alone, so that it moves with the document.
    const bool sameFolder = !folder.empty() && folder == documentFolder;
    ImageEdit->setText((sameFolder ? path.fileName() : path).toQString());
    // Index 9 is the image style, so choosing a picture also makes the button show one once Apply
    // stores the style.
    StyleRadios[9]->setChecked(true);
}

bool TButtonProperty::Apply()
{
    // The numbers first, so that a refusal changes nothing.
    const std::optional<int> left = wholeNumber(LeftEdit), top = wholeNumber(TopEdit);
    const std::optional<int> width = wholeNumber(WidthEdit), height = wholeNumber(HeightEdit);
    if (!left || !top || !width || !height) {
        CustomMessage = "Left, Top, Width and Height must be whole numbers.";
        LastError = kCustomMessage;
        ShowLastError();
        // Cleared once the message has been shown, so that later code testing LastError does not
        // take this refusal for its own.
        LastError = 0;
        return false;
    }

    TButtonShape &b = fButton;
    TScreenDoc &doc = fCommand.ScreenDoc();
    AttrSet &after = fCommand.After;
    // Tested on the Unicode text, before the conversion to the code page below, while characters
    // the code page lacks can still be detected.
    if (RefuseNameBeyondCodePage(EntryName->currentText(), "A button name",
                                 "Nothing was changed; change the name to keep it."))
        return false;
    // Cut to 255 bytes before cleaning. If nothing is left, the name is made from the identifier:
    // a button with identifier 17 becomes "Button17".
    std::string name = platform::toCp1252(EntryName->currentText()).substr(0, 255);
    CleanName(name);
    if (name.empty())
        name = "Button" + std::to_string(b.fIdentifier);
    after.EntryName = name;
    after.DisplayName = platform::cutCp1252(platform::toCp1252(DisplayEdit->text()), 255);

    bool found = false;
    // Reset so that the test after the name check sees only what that check raised.
    LastError = 0;
    if (doc.FindNameConflict(0, after.EntryName, found, b.fIdentifier))
        ShowDuplicateNameWarning();
    else if (found)
        ShowCompatibleNameNotice();
    if (LastError != 0)
        return true;

    b.SetEntryName(after.EntryName);
    b.SetDisplayName(after.DisplayName);
    // Undoes the conversion that fill made with BarsToLines, so both texts go back in their stored
    // form.
    b.fComment = LinesToBars(CommentsEdit->toPlainText());
    b.fCalculations = LinesToBars(CalculationsEdit->toPlainText());
    b.fRunScriptOnHover = RunScriptOnHoverCheckbox->isChecked();
    for (std::size_t i = 0; i < StyleRadios.size(); ++i)
        if (StyleRadios[i]->isChecked())
            b.fStyleValue = static_cast<std::int16_t>(i);

    // Coordinates are 16-bit, and the sums below are worked out in int and clamped before they are
    // narrowed. With Left 32700 and an accepted width of 200 the sum is 32900, so Right becomes
    // 32767 instead of wrapping to a negative number.
    const auto clampShort = [](int v) { return static_cast<std::int16_t>(std::clamp(v, -32768, 32767)); };
    const std::int16_t L = clampShort(*left), T = clampShort(*top);
    b.fExtentRect = {L, T, clampShort(L + side(*width)), clampShort(T + side(*height))};

    // Uses the same codes as fill: -2 left, 1 center, -1 right. Since fill shows every other value
    // as Right, OK stores such a value as -1.
    b.fJustification = LeftRadio->isChecked() ? -2 : CenterRadio->isChecked() ? 1 : -1;
    if (TimerModePopup->currentIndex() >= 0)
        b.fMode = static_cast<std::int16_t>(TimerModePopup->currentIndex());
    const int period = TimerPeriodPopup->currentIndex();
    if (period >= 0 && period < static_cast<int>(kButtonTimerPeriods.size()))
        b.fPeriod = kButtonTimerPeriods[static_cast<std::size_t>(period)];
    // Top is the fallback, so the loop starts at 1 and looks only at the other three radios.
    b.fIconPosition = 0;
    for (std::size_t i = 1; i < IconPositionRadios.size(); ++i)
        if (IconPositionRadios[i]->isChecked())
            b.fIconPosition = static_cast<std::int16_t>(i);
    b.fCustomFont = CustomFontCheckBox->isChecked();
    b.fChecked = CheckedCheckBox->isChecked();
    b.fBrowseVisible = VisibleCheckBox->isChecked();
    b.fImageFilename = platform::toCp1252(ImageEdit->text());
    b.fWindowsTextFont = AfterFontName;
    b.fWindowsTextSize = AfterFontSize;
    b.fWindowsBold = BoldCheckBox->isChecked();
    b.fWindowsItalic = ItalicCheckBox->isChecked();
    b.fWindowsUnderline = UnderlineCheckBox->isChecked();
    b.fLastActiveForm = AfterLastActive;

    // Any target other than 0 counts, including -1 for a new diagram; with 0 the kind is cleared
    // too, so that kind and target agree.
    const std::int16_t kind = AfterTarget != 0 ? kScreenExplosionKind : 0;
    SetNodeExplosion(fCommand, kind, AfterTarget);
    b.CalcCenter();
    // Set only after the button has been written; this flag is what ShowButtonProperties returns.
    fCommand.Changed = true;
    fCommand.SyncDictionaryEntry();
    return true;
}

// Without a shape, or with one that is not a button, no dialog appears and the result is false.
// The test also makes the unchecked cast in the constructor valid.
bool ShowButtonProperties(TScreenAttrCmd &command)
{
    if (!command.fShape || !dynamic_cast<TButtonShape *>(command.fShape))
        return false;
    TButtonProperty *dialog = nullptr;
    CreateDialogForm(dialog, nullptr, command);
    dialog->exec();
    // Taken from the command and not from the result of exec, which tells only how the dialog was
    // closed.
    const bool changed = command.Changed;
    delete dialog;
    return changed;
}
