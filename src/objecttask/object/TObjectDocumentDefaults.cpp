#include "objecttask/object/TObjectDocumentDefaults.h"

#include "app/core/AppGlobals.h"
#include "app/dialogs/TFontDlg.h"
#include "diagram/commands/TMultiCmd.h"
#include "diagram/dialogs/TCaptionDefaultsDlg.h"
#include "diagram/model/ShapeIterators.h"
#include "objecttask/object/ObjectCommands.h"
#include "objecttask/object/ObjectWindowDialogs.h"
#include "objecttask/object/TOBJDoc.h"
#include "objecttask/object/TOBJView.h"
#include "platform/CodePage.h"
#include "runtime/messages/MsgB.h"
#include "runtime/text/NumberConversions.h"
#include "runtime/dialogs/DialogButtons.h"
#include "runtime/dialogs/DialogForm.h"
#include "shapes/base/ShapeTypes.h"
#include "shapes/objecttask/TObj.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <array>

namespace {

constexpr int kEighth = 9;
constexpr int kLargestGridEighths = 12;
constexpr std::size_t kFontNameChars = 31;
constexpr MessageNumber kAutomaticBarsQuestion = 2632;
constexpr MessageNumber kManualBarsQuestion = 2633;
constexpr CommandNumber kDocumentDefaultsCommand = 854;

struct MethodRow {
    const char *caption;
    std::int16_t method;
};
constexpr MethodRow kMethods[] = {{"Standard", 9}, {"Sequence", 10}, {"Communication", 5}, {"Timing", 30}};

struct LanguageRow {
    const char *caption;
    std::int16_t code;
};
constexpr LanguageRow kLanguages[] = {{"Default", 0}, {"C/C++", 1},  {"Pascal/Delphi", 2}, {"Java", 3},
                                      {"Fortran", 9}, {"Basic", 10}, {"SQL", 8},           {"Visual Basic", 5},
                                      {"C#", 11},     {"Ada", 6},    {"PHP", 4},           {"REALbasic", 13}};

struct BoxRow {
    const char *name;
    const char *caption;
    bool operation; // on the Operation page, else Presentation
};

constexpr std::array<BoxRow, 23> kBoxRows{{
    {"AutoEntryCheckBox", "Automatic Dictionary Entry", true},
    {"PromptForAttributesCheckBox", "Prompt For Properties", true},
    {"ConfineObjectSizeCheckBox", "Confine Object's Size", true},
    {"CenterAttachmentsCheckBox", "Center Attachments", true},
    {"NamesClingToLinesCheckBox", "Names Cling To Lines", true},
    {"ClingAboveHorizontalCheckBox", "Cling Above Horizontal Segment", true},
    {"PerpendicularLinesCheckBox", "Perpendicular Lines", true},
    {"HorizontalLinesCheckBox", "Horizontal Lines", true},
    {"GlobalRenameCheckBox", "Prompt For Global Rename", true},
    {"AutoTimingBarsCheckBox", "Automatic Activation Bars (Applies To Active Diagram Only)", true},
    {"CaseSensitiveCheckBox", "Case Sensitive", true},
    {"SmoothingCheckBox", "Connection Smoothing", false},
    {"FullNumberingCheckBox", "Full Numbering", false},
    {"CoupleNameToDescriptionCheckBox", "Couple Name && Description", false},
    {"UnderlineNameCheckBox", "Underline Object Name", false},
    {"SolidBoxCheckBox", "Solid Box For Object", false},
    {"ConnectionNameToDescriptionCheckBox", "Connection Name && Description", false},
    {"OpaqueConnectionNamesCheckBox", "Opaque Connection Names", false},
    {"ShowStereotypeCheckBox", "Show Stereotypes", false},
    {"AppendClassToInstanceCheckBox", "Append Class To Instance Name", false},
    {"SortContentsByDiagramNumberCheckBox", "Sort Contents By Diagram Number", false},
    {"FormatContentsCheckBox", "Format Contents 1.1...Name", false},
    {"CenterJustifyNamesCheckBox", "Center Justify Movable Names", false},
}};

// The document switch of each box but smoothing (toggled through the document) and the bars.
struct DocBox {
    const char *name;
    bool TOBJDoc::*setting;
};
const std::array<DocBox, 14> &docBoxes()
{
    static const std::array<DocBox, 14> boxes{{
        {"AutoEntryCheckBox", &TOBJDoc::AutoEntry},
        {"PromptForAttributesCheckBox", &TOBJDoc::AttrPrompts},
        {"ConfineObjectSizeCheckBox", &TOBJDoc::ConfineObjects},
        {"CenterAttachmentsCheckBox", &TOBJDoc::CenterAttachments},
        {"NamesClingToLinesCheckBox", &TOBJDoc::NamesCling},
        {"ClingAboveHorizontalCheckBox", &TOBJDoc::ClingAboveHorizontal},
        {"PerpendicularLinesCheckBox", &TOBJDoc::PerpendicularLines},
        {"HorizontalLinesCheckBox", &TOBJDoc::HorizontalLines},
        {"GlobalRenameCheckBox", &TOBJDoc::PromptGlobalRename},
        {"CaseSensitiveCheckBox", &TOBJDoc::CaseSensitive},
        {"FullNumberingCheckBox", &TOBJDoc::FullNumbering},
        {"OpaqueConnectionNamesCheckBox", &TOBJDoc::OpaqueLineNames},
        {"SortContentsByDiagramNumberCheckBox", &TOBJDoc::SortContentsByDiagramNumber},
        {"FormatContentsCheckBox", &TOBJDoc::FormatContents},
    }};
    return boxes;
}

struct RecBox {
    const char *name;
    bool OBJSettingsRec::*setting;
};
constexpr RecBox kRecBoxes[] = {
    {"UnderlineNameCheckBox", &OBJSettingsRec::UnderlineName},
    {"ConnectionNameToDescriptionCheckBox", &OBJSettingsRec::ConnectionNameToDescription},
    {"SolidBoxCheckBox", &OBJSettingsRec::SolidBox},
    {"CoupleNameToDescriptionCheckBox", &OBJSettingsRec::CoupleNameToDescription},
    {"ShowStereotypeCheckBox", &OBJSettingsRec::ShowStereotype},
    {"AppendClassToInstanceCheckBox", &OBJSettingsRec::AppendClassToInstance},
};

// The sizes in the order OK reads them: ranges in pixels and their messages. The messages' texts
// name other ranges than these; the ranges are what the dialog keeps to.
struct SizeRange {
    const char *setting;
    std::int16_t OBJSettingsRec::*field;
    std::int16_t minimum;
    std::int16_t maximum;
    MessageNumber message;
};
constexpr SizeRange kSizeFields[] = {
    {"ObjectWidth", &OBJSettingsRec::ObjectWidth, 18, 144, 434},
    {"ObjectHeight", &OBJSettingsRec::ObjectHeight, 18, 144, 435},
    {"SubdiagramWidth", &OBJSettingsRec::SubdiagramWidth, 18, 144, 201},
    {"SubdiagramHeight", &OBJSettingsRec::SubdiagramHeight, 18, 144, 202},
    {"ModuleWidth", &OBJSettingsRec::ModuleWidth, 36, 144, 454},
    {"ModuleHeight", &OBJSettingsRec::ModuleHeight, 36, 144, 455},
};

struct SizeRow {
    const char *caption;
    const char *width;
    const char *height;
};
constexpr SizeRow kSizeRows[] = {{"Object Instance:", "ObjectWidth", "ObjectHeight"},
                                 {"Subdiagram:", "SubdiagramWidth", "SubdiagramHeight"},
                                 {"Module:", "ModuleWidth", "ModuleHeight"}};

constexpr MessageNumber kDeprecatedObjectMethod = 2873;

bool isOfferedView(std::int16_t method)
{
    return std::any_of(std::begin(kMethods), std::end(kMethods),
                       [method](const auto &row) { return row.method == method; });
}

QString topCaption(std::int16_t method)
{
    return method == 30 ? QStringLiteral("Timing Object Left:") : QStringLiteral("Sequence Object Top:");
}

class TObjDefaults : public TObjCommand {
public:
    explicit TObjDefaults(TOBJView &view) : TObjCommand(kDocumentDefaultsCommand, view) { fCanUndo = false; }
    void Doit() override
    {
        // A document of a view that is no longer offered is told so first; the dialog then opens
        // on the Sequence view, which OK makes its view.
        if (!isOfferedView(fOBJDoc.Method)) {
            LastError = kDeprecatedObjectMethod;
            ShowLastError();
            LastError = 0;
        }
        TObjectDocumentDefaults *dialog = nullptr;
        CreateDialogForm(dialog, fOBJDoc.fMainForm);
        dialog->Init(fOBJDoc, *this);
        if (RunObjectDialog(*dialog) == 1)
            dialog->OKBtnClick();
        delete dialog;
    }
};

} // namespace

std::int16_t ObjectMethodOfRow(int row)
{
    if (row < 0 || static_cast<std::size_t>(row) >= std::size(kMethods))
        return 1;
    return kMethods[row].method;
}

int ObjectRowOfMethod(std::int16_t method)
{
    for (std::size_t row = 0; row < std::size(kMethods); ++row)
        if (kMethods[row].method == method)
            return static_cast<int>(row);
    return 1;
}

std::int16_t ObjectLanguageOfRow(int row)
{
    if (row < 0 || static_cast<std::size_t>(row) >= std::size(kLanguages))
        return -1;
    return kLanguages[row].code;
}

int ObjectRowOfLanguage(std::int16_t code)
{
    for (std::size_t row = 0; row < std::size(kLanguages); ++row)
        if (kLanguages[row].code == code)
            return static_cast<int>(row);
    return -1;
}

std::unique_ptr<TCommand> MakeObjectDefaultsCommand(TOBJView &view)
{
    return std::make_unique<TObjDefaults>(view);
}

TObjectDocumentDefaults::TObjectDocumentDefaults(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("ObjectDocumentDefaults"));
    setWindowTitle(QStringLiteral("Document Defaults"));
    auto *layout = new QVBoxLayout(this);
    Pages = new QTabWidget(this);
    auto *operation = new QWidget;
    auto *presentation = new QWidget;
    auto *operationLayout = new QVBoxLayout(operation);
    auto *presentationLayout = new QVBoxLayout(presentation);
    Pages->addTab(operation, QStringLiteral("Operation"));
    Pages->addTab(presentation, QStringLiteral("Presentation"));
    layout->addWidget(Pages);

    auto *lists = new QFormLayout;
    lists->addRow(QStringLiteral("Method:"), MethodListBox = new QListWidget);
    MethodListBox->setObjectName(QStringLiteral("MethodListBox"));
    for (const MethodRow &row : kMethods)
        MethodListBox->addItem(QString::fromLatin1(row.caption));
    MethodListBox->setFixedHeight(MethodListBox->sizeHintForRow(0) * 4 + 2 * MethodListBox->frameWidth() + 4);
    lists->addRow(QStringLiteral("Default Language:"), DefaultLanguageComboBox = new QComboBox);
    DefaultLanguageComboBox->setObjectName(QStringLiteral("DefaultLanguageComboBox"));
    for (const LanguageRow &row : kLanguages)
        DefaultLanguageComboBox->addItem(QString::fromLatin1(row.caption));
    operationLayout->addLayout(lists);

    for (const BoxRow &row : kBoxRows) {
        auto *box = new QCheckBox(QString::fromLatin1(row.caption));
        box->setObjectName(QString::fromLatin1(row.name));
        (row.operation ? operationLayout : presentationLayout)->addWidget(box);
        fBoxes[row.name] = box;
    }

    auto *spins = new QFormLayout;
    spins->addRow(QStringLiteral("Grid Size (1/8 inch):"), GridSizeEdit = new QSpinBox);
    GridSizeEdit->setObjectName(QStringLiteral("GridSizeEdit"));
    GridSizeEdit->setRange(1, kLargestGridEighths);
    SequenceObjectTopLabel = new QLabel(topCaption(10));
    SequenceObjectTopLabel->setObjectName(QStringLiteral("SequenceObjectTopLabel"));
    spins->addRow(SequenceObjectTopLabel, ObjectInteractionTopEdit = new QSpinBox);
    ObjectInteractionTopEdit->setObjectName(QStringLiteral("ObjectInteractionTopEdit"));
    ObjectInteractionTopEdit->setRange(1, 200);
    presentationLayout->addLayout(spins);

    auto *sizes = new QGroupBox(QStringLiteral("Sizes (1/8 inch)"));
    auto *grid = new QGridLayout(sizes);
    grid->addWidget(new QLabel(QStringLiteral("Width")), 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Height")), 0, 2);
    int line = 1;
    for (const SizeRow &row : kSizeRows) {
        grid->addWidget(new QLabel(QString::fromLatin1(row.caption)), line, 0);
        for (const char *setting : {row.width, row.height}) {
            auto *edit = new QLineEdit;
            edit->setObjectName(QString::fromLatin1(setting));
            edit->setMaxLength(6);
            grid->addWidget(edit, line, setting == row.width ? 1 : 2);
            fSizes[setting] = edit;
        }
        ++line;
    }
    presentationLayout->addWidget(sizes);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(FontButton = new QPushButton(QStringLiteral("Standard Font")));
    FontButton->setObjectName(QStringLiteral("FontButton"));
    FontButton->setAutoDefault(false);
    buttons->addWidget(CaptionDefaultsBtn = new QPushButton(QStringLiteral("Caption Defaults")));
    CaptionDefaultsBtn->setObjectName(QStringLiteral("CaptionDefaultsBtn"));
    CaptionDefaultsBtn->setAutoDefault(false);
    presentationLayout->addLayout(buttons);
    operationLayout->addStretch(1);
    presentationLayout->addStretch(1);

    connect(MethodListBox, &QListWidget::currentRowChanged, this, &TObjectDocumentDefaults::MethodListBoxClick);
    connect(Box("AutoTimingBarsCheckBox"), &QCheckBox::clicked, this,
            &TObjectDocumentDefaults::AutoTimingBarsCheckBoxMouseUp);
    connect(Box("NamesClingToLinesCheckBox"), &QCheckBox::toggled, this,
            &TObjectDocumentDefaults::NamesClingToLinesCheckBoxClick);
    connect(Box("SortContentsByDiagramNumberCheckBox"), &QCheckBox::toggled, this,
            &TObjectDocumentDefaults::SortContentsByDiagramNumberCheckBoxClick);
    connect(FontButton, &QPushButton::clicked, this, [this] {
        std::int16_t size = fTextSize;
        std::string name = fTextFont;
        if (AskDefaultFont(size, name)) {
            fTextSize = size;
            fTextFont = name;
        }
    });
    connect(CaptionDefaultsBtn, &QPushButton::clicked, this, [this] {
        if (fDocument)
            ShowCaptionDefaults(*fDocument);
    });
    AddOkCancelButtonRow(*this, *layout, OKBtn, CancelBtn);
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

QCheckBox *TObjectDocumentDefaults::Box(const char *name) const
{
    const auto found = fBoxes.find(name);
    return found == fBoxes.end() ? nullptr : found->second;
}

QLineEdit *TObjectDocumentDefaults::SizeField(const char *setting) const
{
    const auto found = fSizes.find(setting);
    return found == fSizes.end() ? nullptr : found->second;
}

void TObjectDocumentDefaults::Init(TOBJDoc &document, TMultiCmd &command)
{
    fDocument = &document;
    fCommand = &command;
    LastError = 0;
    SequenceObjectTopLabel->setText(topCaption(document.Method));
    for (const DocBox &box : docBoxes())
        Box(box.name)->setChecked(document.*box.setting);
    for (const RecBox &box : kRecBoxes)
        Box(box.name)->setChecked(document.Rec.*box.setting);
    Box("SmoothingCheckBox")->setChecked(document.Smoothing);
    Box("CenterJustifyNamesCheckBox")->setChecked(document.CenterJustifyNames);
    Box("AutoTimingBarsCheckBox")->setChecked(document.AutoBarsOn(document.CurrentLevel));
    fOldConfineObjects = document.ConfineObjects;
    NamesClingToLinesCheckBoxClick();
    SortContentsByDiagramNumberCheckBoxClick();

    MethodListBox->setCurrentRow(ObjectRowOfMethod(document.Method));
    // The view changes what shapes are and where they stand: only an empty document changes it.
    ShapeWalk walk;
    TDgmShape *shape = nullptr;
    const bool empty = !EachDocumentShapeDo(document, walk, shape);
    MethodListBox->setEnabled(empty);
    SequenceObjectTopLabel->setText(topCaption(document.Method));

    DefaultLanguageComboBox->setCurrentIndex(ObjectRowOfLanguage(document.DefaultLanguage));
    GridSizeEdit->setValue(std::clamp(document.GridSize / kEighth, 1, kLargestGridEighths));
    for (const SizeRange &size : kSizeFields) {
        QLineEdit *edit = SizeField(size.setting);
        edit->setText(QString::number(document.Rec.*size.field / kEighth));
        fShownSizes[size.setting] = edit->text();
    }
    ObjectInteractionTopEdit->setValue(std::clamp<int>(document.Rec.ObjectInteractionTop, 1, 200));
    fTextFont = document.fDocInfo.WindowsStdTextFont;
    fTextSize = document.fDocInfo.WindowsStdTextSize;
}

void TObjectDocumentDefaults::MethodListBoxClick()
{
    SequenceObjectTopLabel->setText(topCaption(ObjectMethodOfRow(MethodListBox->currentRow())));
}

void TObjectDocumentDefaults::AutoTimingBarsCheckBoxMouseUp()
{
    QCheckBox *box = Box("AutoTimingBarsCheckBox");
    const bool now = box->isChecked();
    if (!AskYesNo(now ? kAutomaticBarsQuestion : kManualBarsQuestion))
        box->setChecked(!now);
}

void TObjectDocumentDefaults::NamesClingToLinesCheckBoxClick()
{
    Box("ClingAboveHorizontalCheckBox")->setEnabled(Box("NamesClingToLinesCheckBox")->isChecked());
}

void TObjectDocumentDefaults::SortContentsByDiagramNumberCheckBoxClick()
{
    Box("FormatContentsCheckBox")->setEnabled(Box("SortContentsByDiagramNumberCheckBox")->isChecked());
}

void TObjectDocumentDefaults::OKBtnClick()
{
    if (!fDocument || !fCommand)
        return;
    TOBJDoc &doc = *fDocument;
    // 1. The view.
    const int methodRow = MethodListBox->currentRow();
    const std::int16_t method = ObjectMethodOfRow(methodRow);
    if (method != doc.Method) {
        doc.Method = method;
        doc.EnableViewTools();
        doc.Head1Default = 1;
        doc.Head2Default = 2;
        doc.LineStyleDefault = 1511;
        doc.ObjectNumbering = method != 10;
        doc.BumpChangeCount();
    }
    // 2. The language; no row keeps the code.
    if (const std::int16_t code = ObjectLanguageOfRow(DefaultLanguageComboBox->currentIndex()); code >= 0)
        doc.DefaultLanguage = code;
    if (doc.DefaultLanguage != 0)
        CurrentLanguage = doc.DefaultLanguage;
    // 3. to 5. The switches.
    for (const DocBox &box : docBoxes())
        doc.*box.setting = Box(box.name)->isChecked();
    doc.CenterJustifyNames = Box("CenterJustifyNamesCheckBox")->isChecked();
    doc.SetAutoBars(doc.CurrentLevel, Box("AutoTimingBarsCheckBox")->isChecked());
    doc.UpdateActivationBars();
    if (Box("SmoothingCheckBox")->isChecked() != doc.Smoothing)
        doc.ToggleConnectionSmoothing();
    // 6. to 8. Grid, sizes and top.
    doc.GridSize = static_cast<std::int16_t>(std::clamp(GridSizeEdit->value(), 1, kLargestGridEighths) * kEighth);
    MessageNumber refused = 0;
    bool sizesChanged = false;
    for (const SizeRange &size : kSizeFields) {
        const QLineEdit *edit = SizeField(size.setting);
        std::int16_t value = 0;
        if (!edit || !ParseSmallInt(platform::toCp1252(edit->text()), value))
            continue;
        // A size is shown rounded down to whole eighths: only a typed size is stored.
        if (const auto shown = fShownSizes.find(size.setting);
            shown != fShownSizes.end() && shown->second == edit->text())
            continue;
        if (value > 32766 / kEighth || value < -32766 / kEighth) {
            refused = size.message;
            continue;
        }
        LastError = 0;
        bool changed = false;
        const std::int16_t stored = CheckRangeValue(doc.Rec.*size.field, static_cast<std::int16_t>(value * kEighth),
                                                    size.minimum, changed, size.message, size.maximum);
        if (LastError != 0) {
            refused = LastError;
            continue;
        }
        doc.Rec.*size.field = stored;
        sizesChanged = sizesChanged || changed;
    }
    LastError = 0;
    doc.Rec.ObjectInteractionTop = static_cast<std::int16_t>(ObjectInteractionTopEdit->value());
    // 9. The font.
    if (fTextFont != doc.fDocInfo.WindowsStdTextFont || fTextSize != doc.fDocInfo.WindowsStdTextSize) {
        doc.fDocInfo.WindowsStdTextFont = fTextFont.substr(0, kFontNameChars);
        doc.fDocInfo.WindowsStdTextSize = fTextSize;
        RefitAllShapeText(*fCommand);
    }
    // 10. Confined sizes.
    if (doc.ConfineObjects != fOldConfineObjects)
        ResizeShapesToDefaults(*fCommand);
    // 11. Sequence objects stand at the default height around their centre.
    if (doc.Method == 10) {
        ShapeWalk walk;
        TDgmShape *shape = nullptr;
        const int half = doc.Rec.ObjectHeight / 2;
        while (EachDocumentShapeDo(doc, walk, shape)) {
            auto *object = dynamic_cast<TObj *>(shape);
            if (!object || shape->Typ != kObjType)
                continue;
            object->fExtentRect.Top = static_cast<std::int16_t>(std::clamp(object->fPos.Y - half, -32768, 32767));
            object->fExtentRect.Bottom = static_cast<std::int16_t>(std::clamp(object->fPos.Y + half, -32768, 32767));
            object->fBodyRect = object->fExtentRect;
        }
    }
    // 12. and 13. Display options.
    for (const RecBox &box : kRecBoxes)
        doc.Rec.*box.setting = Box(box.name)->isChecked();
    doc.ApplyObjectDiagramOptions();
    if (refused != 0) {
        LastError = refused;
        ShowLastError();
        LastError = 0;
    }
    (void)sizesChanged;
    doc.BumpChangeCount();
    if (doc.fViewLink)
        doc.fViewLink->Redraw();
}
