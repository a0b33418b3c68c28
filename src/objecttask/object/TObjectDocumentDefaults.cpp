/*
 * Fills, runs and stores the settings dialog of an object document. The defaults command creates
 * the dialog, lets Init copy the document's values into the widgets, runs it modally and calls
 * OKBtnClick only when the run ends with 1; otherwise nothing is stored. The tables at the top
 * drive both directions, so a setting shown by Init is read back by OKBtnClick through the same
 * row. Storing follows a fixed order, because later steps rely on the view and sizes settled by
 * earlier ones.
 */
#include "objecttask/object/TObjectDocumentDefaults.h"

#include "diagram/view/DiagramCommandNumbers.h"
#include "app/core/AppGlobals.h"
#include "diagram/commands/TMultiCmd.h"
#include "diagram/model/ShapeIterators.h"
#include "objecttask/object/ObjectCommands.h"
#include "objecttask/object/ObjectWindowDialogs.h"
#include "objecttask/object/TOBJDoc.h"
#include "objecttask/object/TOBJView.h"
#include "runtime/messages/MsgB.h"
#include "runtime/dialogs/DialogForm.h"
#include "shapes/base/ShapeTypes.h"
#include "shapes/objecttask/TObj.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>
#include <array>

namespace {

constexpr int kLargestGridEighths = 12;
constexpr std::size_t kFontNameChars = 31;
constexpr MessageNumber kAutomaticBarsQuestion = 2632;
constexpr MessageNumber kManualBarsQuestion = 2633;

struct MethodRow {
    const char *caption;
    std::int16_t method;
};
// A list row is an index into this table, so the order here is the order on screen.
// ObjectRowOfMethod falls back to index 1, which therefore has to stay the Sequence row.
constexpr MethodRow kMethods[] = {{"Standard", 9}, {"Sequence", 10}, {"Communication", 5}, {"Timing", 30}};

// The boxes page by page (Operation, then Presentation); a box without a caption here is one of
// the document's switches.
struct BoxRow {
    const char *name;
    const char *caption;
    bool operation;
};

// Within a page the boxes appear in this order. The doubled && shows as one ampersand, since Qt
// takes a single one as a shortcut mark.
constexpr std::array<BoxRow, 23> kBoxRows{{
    {"AutoEntryCheckBox", nullptr, true},
    {"PromptForAttributesCheckBox", nullptr, true},
    {"ConfineObjectSizeCheckBox", nullptr, true},
    {"CenterAttachmentsCheckBox", nullptr, true},
    {"NamesClingToLinesCheckBox", nullptr, true},
    {"ClingAboveHorizontalCheckBox", nullptr, true},
    {"PerpendicularLinesCheckBox", nullptr, true},
    {"HorizontalLinesCheckBox", nullptr, true},
    {"GlobalRenameCheckBox", nullptr, true},
    {"AutoTimingBarsCheckBox", "Automatic Activation Bars (Applies To Active Diagram Only)", true},
    {"CaseSensitiveCheckBox", nullptr, true},
    {"SmoothingCheckBox", "Connection Smoothing", false},
    {"FullNumberingCheckBox", nullptr, false},
    {"CoupleNameToDescriptionCheckBox", "Couple Name && Description", false},
    {"UnderlineNameCheckBox", "Underline Object Name", false},
    {"SolidBoxCheckBox", "Solid Box For Object", false},
    {"ConnectionNameToDescriptionCheckBox", "Connection Name && Description", false},
    {"OpaqueConnectionNamesCheckBox", nullptr, false},
    {"ShowStereotypeCheckBox", "Show Stereotypes", false},
    {"AppendClassToInstanceCheckBox", "Append Class To Instance Name", false},
    {"SortContentsByDiagramNumberCheckBox", nullptr, false},
    {"FormatContentsCheckBox", nullptr, false},
    {"CenterJustifyNamesCheckBox", "Center Justify Movable Names", false},
}};

struct RecBox {
    const char *name;
    bool OBJSettingsRec::*setting;
};
// Ties a box to a plain bool of the document's Rec. Init and OKBtnClick loop over the same rows,
// so a setting added here is both shown and stored; its name must also stand in kBoxRows, from
// which the constructor makes the box.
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
constexpr DefaultSize<OBJSettingsRec> kSizeFields[] = {
    {"ObjectWidth", &OBJSettingsRec::ObjectWidth, 18, 144, 434},
    {"ObjectHeight", &OBJSettingsRec::ObjectHeight, 18, 144, 435},
    {"SubdiagramWidth", &OBJSettingsRec::SubdiagramWidth, 18, 144, 201},
    {"SubdiagramHeight", &OBJSettingsRec::SubdiagramHeight, 18, 144, 202},
    {"ModuleWidth", &OBJSettingsRec::ModuleWidth, 36, 144, 454},
    {"ModuleHeight", &OBJSettingsRec::ModuleHeight, 36, 144, 455},
};

constexpr MessageNumber kDeprecatedObjectMethod = 2873;

bool isOfferedView(std::int16_t method)
{
    return std::any_of(std::begin(kMethods), std::end(kMethods),
                       [method](const auto &row) { return row.method == method; });
}

// Code 30 alone gets the "Left" caption; every other code, including those no longer offered, gets
// "Top".
QString topCaption(std::int16_t method)
{
    return method == 30 ? QStringLiteral("Timing Object Left:") : QStringLiteral("Sequence Object Top:");
}

class TObjDefaults : public TObjCommand {
public:
    // Undo is off because OKBtnClick writes straight into the document and keeps no old values to
    // go back to.
    explicit TObjDefaults(TOBJView &view) : TObjCommand(kDocumentDefaultsCmd, view) { fCanUndo = false; }
    void Doit() override
    {
        // A document of a view that is no longer offered is told so first; the dialog then opens
        // on the Sequence view, which OK makes its view.
        if (!isOfferedView(fOBJDoc.Method)) {
            // LastError is borrowed just to show the message and cleared again, so that the notice
            // does not stay behind as a pending error.
            LastError = kDeprecatedObjectMethod;
            ShowLastError();
            LastError = 0;
        }
        TObjectDocumentDefaults *dialog = nullptr;
        CreateDialogForm(dialog, fOBJDoc.fMainForm);
        dialog->Init(fOBJDoc, *this);
        // The OK button merely closes the form. Storing starts after the modal run, while the
        // widgets still hold the input, which is why the dialog is deleted last.
        if (RunObjectDialog(*dialog) == 1)
            dialog->OKBtnClick();
        delete dialog;
    }
};

} // namespace

// Row -1, Qt's value for no selection, and rows past the end give 1, a code that no row of the
// table holds.
std::int16_t ObjectMethodOfRow(int row)
{
    if (row < 0 || static_cast<std::size_t>(row) >= std::size(kMethods))
        return 1;
    return kMethods[row].method;
}

// Code 30 gives row 3. A code in no row, say 7, gives row 1, so OK on such a document stores 10.
int ObjectRowOfMethod(std::int16_t method)
{
    for (std::size_t row = 0; row < std::size(kMethods); ++row)
        if (kMethods[row].method == method)
            return static_cast<int>(row);
    return 1;
}

std::int16_t ObjectLanguageOfRow(int row)
{
    return TDocumentDefaultsDlg::LanguageOfRow(row);
}

int ObjectRowOfLanguage(std::int16_t code)
{
    return TDocumentDefaultsDlg::RowOfLanguage(code);
}

std::unique_ptr<TCommand> MakeObjectDefaultsCommand(TOBJView &view)
{
    return std::make_unique<TObjDefaults>(view);
}

TObjectDocumentDefaults::TObjectDocumentDefaults(QWidget *parent)
    : TDocumentDefaultsDlg("ObjectDocumentDefaults", parent)
{
    auto *operationLayout = new QVBoxLayout(addPage(QStringLiteral("Operation")));
    auto *presentationLayout = new QVBoxLayout(addPage(QStringLiteral("Presentation")));

    auto *lists = new QFormLayout;
    lists->addRow(QStringLiteral("Method:"), MethodListBox = new QListWidget);
    MethodListBox->setObjectName(QStringLiteral("MethodListBox"));
    for (const MethodRow &row : kMethods)
        MethodListBox->addItem(QString::fromLatin1(row.caption));
    // sizeHintForRow needs an existing item, so the height is set after the rows were added. The
    // factor 4 is the number of rows in kMethods and has to grow with it, or the list starts to
    // scroll.
    MethodListBox->setFixedHeight(MethodListBox->sizeHintForRow(0) * 4 + 2 * MethodListBox->frameWidth() + 4);
    lists->addRow(QStringLiteral("Default Language:"), DefaultLanguageComboBox = makeLanguageBox());
    operationLayout->addLayout(lists);

    for (const BoxRow &row : kBoxRows) {
        QBoxLayout *page = row.operation ? operationLayout : presentationLayout;
        if (row.caption)
            addBox(page, row.name, QString::fromLatin1(row.caption));
        else
            addSwitch(page, row.name);
    }

    auto *spins = new QFormLayout;
    spins->addRow(QStringLiteral("Grid Size (1/8 inch):"), makeGridSizeEdit(kLargestGridEighths));
    SequenceObjectTopLabel = new QLabel(topCaption(10));
    SequenceObjectTopLabel->setObjectName(QStringLiteral("SequenceObjectTopLabel"));
    spins->addRow(SequenceObjectTopLabel, ObjectInteractionTopEdit = new QSpinBox);
    ObjectInteractionTopEdit->setObjectName(QStringLiteral("ObjectInteractionTopEdit"));
    // A QSpinBox stops at 99 unless told otherwise: without this range a stored 150 would open as
    // 99 and be written back as 99.
    ObjectInteractionTopEdit->setRange(1, 200);
    presentationLayout->addLayout(spins);
    presentationLayout->addWidget(makeSizeGroup(QStringLiteral("Sizes (1/8 inch)"),
                                                {{"Object Instance:", "ObjectWidth", "ObjectHeight"},
                                                 {"Subdiagram:", "SubdiagramWidth", "SubdiagramHeight"},
                                                 {"Module:", "ModuleWidth", "ModuleHeight"}},
                                                6, 0));
    presentationLayout->addLayout(makeFontAndCaptionRow());
    operationLayout->addStretch(1);
    presentationLayout->addStretch(1);

    // The signal also comes when Init selects a different row, not just on a user's click.
    connect(MethodListBox, &QListWidget::currentRowChanged, this, &TObjectDocumentDefaults::MethodListBoxClick);
    // Uses clicked, which setChecked does not send. Init can fill the box, and a No can put it
    // back, without the question being asked again.
    connect(Box("AutoTimingBarsCheckBox"), &QCheckBox::clicked, this,
            &TObjectDocumentDefaults::AutoTimingBarsCheckBoxMouseUp);
    linkDependentBoxes(BoxLinks::EveryChange);
    addOkCancelRow(OkButton::Closes);
}

// Both arguments are kept as plain pointers and used by OKBtnClick after the modal run, so
// document and command must live until then.
void TObjectDocumentDefaults::Init(TOBJDoc &document, TMultiCmd &command)
{
    fDocument = &document;
    fCommand = &command;
    LastError = 0;
    SequenceObjectTopLabel->setText(topCaption(document.Method));
    showSwitches(document);
    for (const RecBox &box : kRecBoxes)
        Box(box.name)->setChecked(document.Rec.*box.setting);
    Box("SmoothingCheckBox")->setChecked(document.Smoothing);
    Box("CenterJustifyNamesCheckBox")->setChecked(document.CenterJustifyNames);
    // Automatic bars are kept per diagram: the box shows the setting of CurrentLevel, and
    // OKBtnClick writes it to CurrentLevel as well.
    Box("AutoTimingBarsCheckBox")->setChecked(document.AutoBarsOn(document.CurrentLevel));
    showShared(document);
    enableDependentBoxes();

    MethodListBox->setCurrentRow(ObjectRowOfMethod(document.Method));
    // The view changes what shapes are and where they stand: only an empty document changes it.
    ShapeWalk walk;
    TDgmShape *shape = nullptr;
    // One step of the walk is enough, since it returns true as soon as it finds a shape.
    const bool empty = !EachDocumentShapeDo(document, walk, shape);
    // A disabled list keeps its row and OKBtnClick still reads it. For an offered view that gives
    // back the same code and nothing changes; for any other code it gives Sequence.
    MethodListBox->setEnabled(empty);
    SequenceObjectTopLabel->setText(topCaption(document.Method));

    DefaultLanguageComboBox->setCurrentIndex(ObjectRowOfLanguage(document.DefaultLanguage));
    showGridSize(document.GridSize);
    showSizes(document.Rec, kSizeFields);
    // The value is brought into the box's range first: a stored 0 opens as 1, and OK then stores
    // 1.
    ObjectInteractionTopEdit->setValue(std::clamp<int>(document.Rec.ObjectInteractionTop, 1, 200));
}

void TObjectDocumentDefaults::MethodListBoxClick()
{
    SequenceObjectTopLabel->setText(topCaption(ObjectMethodOfRow(MethodListBox->currentRow())));
}

void TObjectDocumentDefaults::AutoTimingBarsCheckBoxMouseUp()
{
    QCheckBox *box = Box("AutoTimingBarsCheckBox");
    // The box has already changed when clicked arrives, so this is the new state, and the question
    // is chosen by it.
    const bool now = box->isChecked();
    if (!AskYesNo(now ? kAutomaticBarsQuestion : kManualBarsQuestion))
        box->setChecked(!now);
}

void TObjectDocumentDefaults::OKBtnClick()
{
    // Without a preceding Init there is no document to store into, so the call does nothing.
    if (!fDocument || !fCommand)
        return;
    TOBJDoc &doc = *fDocument;
    // 1. The view.
    const int methodRow = MethodListBox->currentRow();
    const std::int16_t method = ObjectMethodOfRow(methodRow);
    if (method != doc.Method) {
        // Runs for a real change of view only, so an OK that leaves the view alone keeps the
        // current connection defaults. Object numbering starts switched off for Sequence (10) and
        // on for the other views.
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
    // A document without a language, code 0, leaves CurrentLanguage as it was.
    if (doc.DefaultLanguage != 0)
        CurrentLanguage = doc.DefaultLanguage;
    // 3. to 5. The switches.
    storeSwitches(doc);
    doc.CenterJustifyNames = Box("CenterJustifyNamesCheckBox")->isChecked();
    // The setting goes in before UpdateActivationBars, so that the update already finds the new
    // state.
    doc.SetAutoBars(doc.CurrentLevel, Box("AutoTimingBarsCheckBox")->isChecked());
    doc.UpdateActivationBars();
    // The call flips the state rather than setting it, so it is made only when box and document
    // differ; otherwise each OK would turn smoothing round.
    if (Box("SmoothingCheckBox")->isChecked() != doc.Smoothing)
        doc.ToggleConnectionSmoothing();
    // 6. to 8. Grid, sizes and top.
    doc.GridSize = gridSizePixels();
    bool sizesChanged = false;
    // A refusal does not stop the storing. A width that comes to 150 pixels, above the limit of
    // 144, is refused with message 434, which waits in this variable until showRefusal near the
    // end, while LastError is cleared for the steps between.
    const MessageNumber refused = storeTypedSizes(doc.Rec, kSizeFields, sizesChanged);
    LastError = 0;
    doc.Rec.ObjectInteractionTop = static_cast<std::int16_t>(ObjectInteractionTopEdit->value());
    // 9. The font.
    if (storeStandardFont(doc, kFontNameChars))
        RefitAllShapeText(*fCommand);
    // 10. Confined sizes.
    if (doc.ConfineObjects != fOldConfineObjects)
        ResizeShapesToDefaults(*fCommand);
    // 11. Sequence objects stand at the default height around their centre.
    if (doc.Method == 10) {
        ShapeWalk walk;
        TDgmShape *shape = nullptr;
        // Integer division drops the odd pixel: height 45 gives 22, so an object centred at 100
        // reaches from 78 to 122. This happens on each OK in the Sequence view, even with an
        // unchanged height, so a differing height of a single object is replaced. Left and right
        // stay untouched.
        const int half = doc.Rec.ObjectHeight / 2;
        while (EachDocumentShapeDo(doc, walk, shape)) {
            // The class alone does not decide: a TObj whose Typ is not kObjType is passed over as
            // well.
            auto *object = dynamic_cast<TObj *>(shape);
            if (!object || shape->Typ != kObjType)
                continue;
            // The sum is formed as int and limited before the cast; near the edge of the 16-bit
            // range it would otherwise wrap to the opposite side.
            object->fExtentRect.Top = static_cast<std::int16_t>(std::clamp(object->fPos.Y - half, -32768, 32767));
            object->fExtentRect.Bottom = static_cast<std::int16_t>(std::clamp(object->fPos.Y + half, -32768, 32767));
            object->fBodyRect = object->fExtentRect;
        }
    }
    // 12. and 13. Display options.
    for (const RecBox &box : kRecBoxes)
        doc.Rec.*box.setting = Box(box.name)->isChecked();
    // Has to follow the loop above, so that the options are applied from the values just stored.
    doc.ApplyObjectDiagramOptions();
    showRefusal(refused);
    redrawChanged(doc);
}
