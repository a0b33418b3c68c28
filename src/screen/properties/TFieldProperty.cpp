#include "screen/properties/TFieldProperty.h"
#include "platform/CharacterReferences.h"

#include "dictionary/current/EntryCombos.h"
#include "platform/CodePage.h"
#include "runtime/messages/NameRefusal.h"
#include "runtime/messages/MsgB.h"
#include "runtime/records/NameList.h"
#include "runtime/text/NumberConversions.h"
#include "runtime/text/ShortStrings.h"
#include "runtime/dialogs/DialogButtons.h"
#include "runtime/dialogs/DialogForm.h"
#include "screen/view/TScreenAttrCmd.h"
#include "screen/dialogs/ScreenScriptEditor.h"
#include "screen/document/TScreenDoc.h"
#include "screen/widgets/TField.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int kEditChars = 225;

QLineEdit *lineEdit(const char *name, const QString &text = {})
{
    auto *edit = new QLineEdit(text);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setMaxLength(kEditChars);
    return edit;
}

QComboBox *styleList(const char *name, const QStringList &items)
{
    auto *list = new QComboBox;
    list->setObjectName(QString::fromLatin1(name));
    list->addItems(items);
    return list;
}

QCheckBox *checkBox(const char *name, const char *caption)
{
    auto *box = new QCheckBox(QString::fromLatin1(caption));
    box->setObjectName(QString::fromLatin1(name));
    return box;
}

std::int16_t toShort(int v)
{
    return static_cast<std::int16_t>(std::clamp(v, -32768, 32767));
}

std::int16_t side(int value)
{
    return static_cast<std::int16_t>(
        std::clamp(value, static_cast<int>(TField::kMinSide), static_cast<int>(TField::kMaxSide)));
}

// Index of a 1-based style in a list of "1", "2", "3"; none for a style outside it.
int styleItem(std::int16_t style)
{
    return style >= 1 && style <= 3 ? style - 1 : -1;
}

} // namespace

TFieldProperty::TFieldProperty(QWidget *parent, TScreenAttrCmd &command)
    : QDialog(parent), fCommand(command), fField(static_cast<TField &>(*command.fShape))
{
    setObjectName(QStringLiteral("FieldProperty"));
    setWindowTitle(QStringLiteral("Field Properties"));
    setMinimumSize(594, 291);
    setMaximumWidth(594);
    auto *layout = new QVBoxLayout(this);
    Pages = new QTabWidget(this);
    layout->addWidget(Pages, 1);

    // General
    auto *general = new QWidget;
    auto *grid = new QGridLayout(general);
    auto *names = new QFormLayout;
    NameEdit = new QComboBox;
    NameEdit->setObjectName(QStringLiteral("NameEdit"));
    NameEdit->setEditable(true);
    DisplayName = lineEdit("DisplayName");
    names->addRow(QStringLiteral("Name:"), NameEdit);
    names->addRow(QStringLiteral("Sample:"), DisplayName);
    grid->addLayout(names, 0, 0, 1, 2);

    const SRect &r = fField.fExtentRect;
    auto *place = new QFormLayout;
    place->addRow(QStringLiteral("Left:"), LeftEdit = lineEdit("LeftEdit", QString::number(r.Left)));
    place->addRow(QStringLiteral("Top:"), TopEdit = lineEdit("TopEdit", QString::number(r.Top)));
    place->addRow(QStringLiteral("Width:"), WidthEdit = lineEdit("WidthEdit", QString::number(r.Right - r.Left)));
    place->addRow(QStringLiteral("Height:"), HeightEdit = lineEdit("HeightEdit", QString::number(r.Bottom - r.Top)));
    place->addRow(VisibleCheckBox = checkBox("VisibleCheckBox", "Visible"));
    place->addRow(EditableCheckBox = checkBox("EditableCheckBox", "Editable"));
    grid->addLayout(place, 1, 0);

    FieldTabPanel = new QTabWidget;
    FieldTabPanel->setObjectName(QStringLiteral("FieldTabPanel"));
    grid->addWidget(FieldTabPanel, 1, 1);
    grid->setColumnStretch(1, 1);

    // Kind pages, page k - 1 for kind k.
    auto *textPage = new QWidget;
    auto *textGrid = new QGridLayout(textPage);
    auto *tabRow = new QFormLayout;
    tabRow->addRow(QStringLiteral("Tab#"), TabNumberEdit = lineEdit("TabNumberEdit"));
    tabRow->addRow(QStringLiteral("Scroller Style:"),
                   ScrollerStylePopup = styleList("ScrollerStylePopup", {"1", "2", "3"}));
    BorderStylePopup = styleList("BorderStylePopup", {"Rectangle", "Round Rect", "Bracket"});
    tabRow->addRow(BorderStylePopup);
    textGrid->addLayout(tabRow, 0, 0);
    auto *boxes = new QVBoxLayout;
    boxes->addWidget(BorderCheckBox = checkBox("BorderCheckBox", "Border"));
    boxes->addWidget(IntegerCheckBox = checkBox("IntegerCheckBox", "Integer"));
    boxes->addWidget(ShowRulingsCheckBox = checkBox("ShowRulingsCheckBox", "Show Rulings"));
    boxes->addWidget(PasswordCheckBox = checkBox("PasswordCheckBox", "Password"));
    boxes->addWidget(ScrollbarCheckBox = checkBox("ScrollbarCheckBox", "Scrollbar"));
    textGrid->addLayout(boxes, 0, 1);
    auto *justBox = new QGroupBox(QStringLiteral("Justification"));
    auto *justRow = new QHBoxLayout(justBox);
    justRow->addWidget(CenterRadio = new QRadioButton(QStringLiteral("Center")));
    justRow->addWidget(RightRadio = new QRadioButton(QStringLiteral("Right")));
    justRow->addWidget(LeftRadio = new QRadioButton(QStringLiteral("Left")));
    CenterRadio->setObjectName(QStringLiteral("CenterRadio"));
    RightRadio->setObjectName(QStringLiteral("RightRadio"));
    LeftRadio->setObjectName(QStringLiteral("LeftRadio"));
    textGrid->addWidget(justBox, 1, 0, 1, 2);
    FieldTabPanel->addTab(textPage, QStringLiteral("Text"));

    const auto sliderPage = [this](const char *caption, QLineEdit *&minEdit, QLineEdit *&maxEdit, QComboBox *&style,
                                   const char *prefix) {
        auto *page = new QWidget;
        auto *form = new QFormLayout(page);
        const std::string p(prefix);
        form->addRow(QStringLiteral("Min Value:"), minEdit = lineEdit((p + "MinValueEdit").c_str()));
        form->addRow(QStringLiteral("Max Value:"), maxEdit = lineEdit((p + "MaxValueEdit").c_str()));
        form->addRow(QStringLiteral("Slider Style:"),
                     style = styleList((p + "SliderStylePopup").c_str(), {"1", "2", "3"}));
        FieldTabPanel->addTab(page, QString::fromLatin1(caption));
    };
    sliderPage("Horizontal Slider", HMinValueEdit, HMaxValueEdit, HSliderStylePopup, "H");
    sliderPage("Vertical Slider", VMinValueEdit, VMaxValueEdit, VSliderStylePopup, "V");

    auto *comboPage = new QWidget;
    auto *comboForm = new QFormLayout(comboPage);
    comboForm->addRow(QStringLiteral("Tab#:"), ComboBoxTabNumberEdit = lineEdit("ComboBoxTabNumberEdit"));
    comboForm->addRow(new QLabel(QStringLiteral("Enter comma separated choice values below.")));
    comboForm->addRow(QStringLiteral("Choice:"), ChoiceEdit = lineEdit("ChoiceEdit"));
    FieldTabPanel->addTab(comboPage, QStringLiteral("ComboBox"));

    auto *switchPage = new QWidget;
    (new QVBoxLayout(switchPage))
        ->addWidget(new QLabel(QStringLiteral("The switch is on when its value is \"on\", off otherwise.")));
    FieldTabPanel->addTab(switchPage, QStringLiteral("Switch"));

    auto *segmentedPage = new QWidget;
    auto *segmentedForm = new QFormLayout(segmentedPage);
    segmentedForm->addRow(QStringLiteral("Choice:"), SegmentedChoiceEdit = lineEdit("SegmentedChoiceEdit"));
    FieldTabPanel->addTab(segmentedPage, QStringLiteral("Segmented"));

    auto *stepperPage = new QWidget;
    (new QVBoxLayout(stepperPage))
        ->addWidget(new QLabel(QStringLiteral("A click sets the value to \"minus\" or \"plus\"; the script steps.")));
    FieldTabPanel->addTab(stepperPage, QStringLiteral("Stepper"));
    Pages->addTab(general, QStringLiteral("General"));

    // Script
    auto *scriptPage = new QWidget;
    auto *scriptLayout = new QVBoxLayout(scriptPage);
    scriptLayout->addWidget(new QLabel(QStringLiteral("Calculations and Script:")));
    CalculationsEdit = MakeScreenScriptEditor(scriptPage);
    scriptLayout->addWidget(CalculationsEdit, 1);
    scriptLayout->addWidget(RunScriptOnHoverCheckbox = checkBox("RunScriptOnHoverCheckbox", "Run Script On Hover"));
    Pages->addTab(scriptPage, QStringLiteral("Script"));

    // Comments
    auto *commentPage = new QWidget;
    auto *commentLayout = new QVBoxLayout(commentPage);
    CommentsEdit = new QPlainTextEdit;
    CommentsEdit->setObjectName(QStringLiteral("CommentsEdit"));
    commentLayout->addWidget(CommentsEdit);
    Pages->addTab(commentPage, QStringLiteral("Comments"));

    AddOkCancelButtonRow(*this, *layout, OKBtn, CancelBtn);

    fill();

    connect(NameEdit, &QComboBox::editTextChanged, this, [this](const QString &text) {
        if (fBlankDisplayName && fFirstTimeEdit && fCtrlEnabled)
            DisplayName->setText(platform::fromCp1252(DisplayNameOf(platform::toCp1252(text))));
    });
    // A key typed in any other edit ends the sample's following of the name.
    for (QLineEdit *edit :
         {DisplayName, LeftEdit, TopEdit, WidthEdit, HeightEdit, TabNumberEdit, HMinValueEdit, HMaxValueEdit,
          VMinValueEdit, VMaxValueEdit, ComboBoxTabNumberEdit, ChoiceEdit, SegmentedChoiceEdit})
        connect(edit, &QLineEdit::textEdited, this, [this] { fFirstTimeEdit = false; });
    const auto ok = [this] {
        // Enter in the name box is OK too, and as unavailable as the button in a protected document.
        if (OKBtn->isEnabled() && Apply())
            accept();
    };
    if (NameEdit->lineEdit())
        connect(NameEdit->lineEdit(), &QLineEdit::returnPressed, this, ok);
    connect(OKBtn, &QPushButton::clicked, this, ok);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    NameEdit->setFocus();
}

void TFieldProperty::fill()
{
    TField &f = fField;
    AttrSet &before = fCommand.Before;
    OKBtn->setEnabled(!fCommand.ScreenDoc().Protected);
    before.EntryName = f.Name(false);
    before.DisplayName = f.Name(true);
    DisplayName->setText(platform::fromCp1252(before.DisplayName));
    BorderCheckBox->setChecked(f.fBorder);
    ScrollbarCheckBox->setChecked(f.fScrollbars);
    ShowRulingsCheckBox->setChecked(f.fShowRulings);
    IntegerCheckBox->setChecked(f.fInteger);
    PasswordCheckBox->setChecked(f.fPassword);
    VisibleCheckBox->setChecked(f.fBrowseVisible);
    EditableCheckBox->setChecked(f.fEditable);
    RunScriptOnHoverCheckbox->setChecked(f.fRunScriptOnHover);
    (f.fJustification == -2 ? LeftRadio : f.fJustification == 1 ? CenterRadio : RightRadio)->setChecked(true);
    CommentsEdit->setPlainText(BarsToLines(f.fComment));
    CalculationsEdit->setPlainText(BarsToLines(f.fCalculations));
    (f.fStyleValue == 4 ? ChoiceEdit : SegmentedChoiceEdit)->setText(platform::fromCp1252(f.fChoice));
    for (QLineEdit *edit : {HMinValueEdit, VMinValueEdit})
        edit->setText(QString::number(f.fMinValue));
    for (QLineEdit *edit : {HMaxValueEdit, VMaxValueEdit})
        edit->setText(QString::number(f.fMaxValue));
    HSliderStylePopup->setCurrentIndex(styleItem(f.fSliderStyle));
    VSliderStylePopup->setCurrentIndex(styleItem(f.fSliderStyle));
    ScrollerStylePopup->setCurrentIndex(styleItem(f.fScrollerStyle));
    BorderStylePopup->setCurrentIndex(f.fBorderStyle >= 0 && f.fBorderStyle <= 2 ? f.fBorderStyle : -1);
    const int page = std::clamp<int>(f.fStyleValue - 1, 0, FieldTabPanel->count() - 1);
    FieldTabPanel->setCurrentIndex(page);
    (page != 0 ? ComboBoxTabNumberEdit : TabNumberEdit)->setText(QString::number(f.fNumber));
    fCommand.After.EntryName = before.EntryName;
    fCommand.After.DisplayName = before.DisplayName;
    fBlankDisplayName = before.DisplayName.empty();
    FillEntryNameList(8192, NameEdit);
    NameEdit->setEditText(platform::fromCp1252(StripNamespacePrefix(before.EntryName)));
    fFirstTimeEdit = true;
    fCtrlEnabled = true;
}

bool TFieldProperty::Apply()
{
    TField &f = fField;
    TScreenDoc &doc = fCommand.ScreenDoc();
    AttrSet &after = fCommand.After;
    if (RefuseNameBeyondCodePage(NameEdit->currentText(), "A field name",
                                 "Nothing was changed; change the name to keep it."))
        return false;
    std::string name = platform::toCp1252(NameEdit->currentText()).substr(0, 255);
    CleanName(name);
    after.EntryName = name;
    after.DisplayName = platform::cutCp1252(platform::toCp1252(DisplayName->text()), 255);

    bool found = false;
    LastError = 0;
    if (doc.FindNameConflict(0, after.EntryName, found, f.fIdentifier))
        ShowDuplicateNameWarning();
    else if (found)
        ShowCompatibleNameNotice();
    if (LastError != 0)
        return true;

    const std::int16_t kind = static_cast<std::int16_t>(FieldTabPanel->currentIndex() + 1);
    std::int16_t minimum = f.fMinValue, maximum = f.fMaxValue, slider = f.fSliderStyle;
    if (kind == 2 || kind == 3) {
        minimum = toShort(SafeStrToInt((kind == 2 ? HMinValueEdit : VMinValueEdit)->text()));
        maximum = toShort(SafeStrToInt((kind == 2 ? HMaxValueEdit : VMaxValueEdit)->text()));
        const int item = (kind == 2 ? HSliderStylePopup : VSliderStylePopup)->currentIndex();
        if (item >= 0)
            slider = static_cast<std::int16_t>(item + 1);
    }
    f.SetEntryName(after.EntryName);
    // A slider's sample is its starting value: a text that is no number becomes the middle.
    if ((kind == 2 || kind == 3) && !IsIntegerText(after.DisplayName))
        after.DisplayName = std::to_string((minimum + maximum) / 2);
    f.fRunScriptOnHover = RunScriptOnHoverCheckbox->isChecked();
    f.SetDisplayName(after.DisplayName);
    f.fComment = LinesToBars(CommentsEdit->toPlainText());
    f.fCalculations = LinesToBars(CalculationsEdit->toPlainText());
    f.fChoice = platform::toCp1252((kind == 4 ? ChoiceEdit : SegmentedChoiceEdit)->text());
    f.fBorder = BorderCheckBox->isChecked();
    f.fScrollbars = ScrollbarCheckBox->isChecked();
    f.fShowRulings = ShowRulingsCheckBox->isChecked();
    f.fInteger = IntegerCheckBox->isChecked();
    f.fPassword = PasswordCheckBox->isChecked();
    f.fNumber = toShort(SafeStrToInt((kind != 1 ? ComboBoxTabNumberEdit : TabNumberEdit)->text()));
    if (ScrollerStylePopup->currentIndex() >= 0)
        f.fScrollerStyle = static_cast<std::int16_t>(ScrollerStylePopup->currentIndex() + 1);

    const std::int16_t L = toShort(SafeStrToInt(LeftEdit->text())), T = toShort(SafeStrToInt(TopEdit->text()));
    f.fExtentRect = {L, T, toShort(L + side(SafeStrToInt(WidthEdit->text()))),
                     toShort(T + side(SafeStrToInt(HeightEdit->text())))};
    f.fJustification = LeftRadio->isChecked() ? -2 : CenterRadio->isChecked() ? 1 : -1;
    f.fBrowseVisible = VisibleCheckBox->isChecked();
    f.fEditable = EditableCheckBox->isChecked();
    if (BorderStylePopup->currentIndex() >= 0)
        f.fBorderStyle = static_cast<std::int16_t>(BorderStylePopup->currentIndex());
    f.fMinValue = minimum;
    f.fMaxValue = maximum;
    f.fStyleValue = kind;
    f.fSliderStyle = slider;
    f.CalcCenter();
    fCommand.Changed = true;
    fCommand.SyncDictionaryEntry();
    return true;
}

bool ShowFieldProperties(TScreenAttrCmd &command)
{
    if (!command.fShape || !dynamic_cast<TField *>(command.fShape))
        return false;
    TFieldProperty *dialog = nullptr;
    CreateDialogForm(dialog, nullptr, command);
    dialog->exec();
    const bool changed = command.Changed;
    delete dialog;
    return changed;
}
