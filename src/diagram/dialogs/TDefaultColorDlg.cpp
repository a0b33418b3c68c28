/*
 * Holds the swatch lists of the default colour dialogs and runs the form that edits a document's
 * colour table. DefaultColorVariantFor maps a document type and method code to a name and looks it
 * up in the list that makeVariants builds once. The dialog lays out one clickable picture per
 * swatch of that variant. A click travels from SwatchLabel through its callback to Image1Click,
 * which writes the colour into the document's table and has PaintColorSwatches repaint the slot.
 * The slot number links label, picture and table entry throughout.
 */
#include "diagram/dialogs/TDefaultColorDlg.h"

#include "diagram/dialogs/TChooseBackgroundColorDlg.h"
#include "diagram/model/TMultiDoc.h"
#include "runtime/dialogs/ColorPaletteDlg.h"
#include "runtime/dialogs/DialogForm.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>

// Nothing here resets it, so a nonzero value answers each later click until it is set back to 0. A
// nonzero value outside 1 to 32 suppresses the palette and leaves the colour as it was.
int TDefaultColorDlg::ScriptedPaletteIndex = 0;

namespace {

// The swatches shared by the entity-relationship and class variants.
std::vector<ColorSwatch> erdCommon()
{
    // Slots 1 to 6 mean the same in the variants built from this list. The notations add their own
    // slots from 7 to 25, and erdTail continues at 26.
    return {{1, "Caption"}, {2, "Entity"}, {3, "Relation"}, {4, "Subdiagram"}, {5, "Connection"}, {6, "Path"}};
}

std::vector<ColorSwatch> erdTail()
{
    return {{26, "Text"}, {27, "Polygon"}, {28, "Symbol"}};
}

// Takes the first list by value and returns that copy, so calls can be nested and the shared lists
// stay unchanged. The order of joining is the order in which the dialog shows the swatches.
std::vector<ColorSwatch> join(std::vector<ColorSwatch> a, const std::vector<ColorSwatch> &b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// These lists are filled during static initialisation and makeVariants reads them on the first
// call of AllDefaultColorVariants, so that first call has to come later than this file's static
// initialisation.
const std::vector<ColorSwatch> kOmt = {{16, "OMT Gen-Spec"},
                                       {17, "OMT Gen-Spec (nondisjoint)"},
                                       {18, "OMT Ternary Association"},
                                       {19, "OMT Binary Link Attribute"},
                                       {20, "OMT Ternary Link Attribute"}};
const std::vector<ColorSwatch> kIe = {{21, "IE Generalization"}, {22, "IE Composition"}, {23, "IE Exclusivity"}};
const std::vector<ColorSwatch> kFusion = {{24, "Fusion Gen-Spec"}, {25, "Fusion Gen-Spec (nondisjoint)"}};

// The names are the keys that named() searches for, and they also become the dialogs' object
// names. A slot is a fixed place in the document's colour table, so renumbering one would make
// existing documents show the colour of another element.
std::vector<DefaultColorVariant> makeVariants()
{
    std::vector<DefaultColorVariant> v;
    v.push_back({"TDefaultColorDFD",
                 {{1, "Caption"},
                  {2, "Data Process"},
                  {3, "Control Process"},
                  {4, "Data Store"},
                  {5, "Control Store"},
                  {6, "External"},
                  {7, "Data Flow"},
                  {8, "Control Flow"},
                  {9, "Control Bar"},
                  {10, "Path"},
                  {11, "Text"},
                  {12, "Polygon"},
                  {13, "Symbol"}}});
    // Slot numbers hold only within a document kind: Text is slot 11 in the data flow list above,
    // 13 here and 6 in the state list below.
    v.push_back({"TDefaultColorSC",
                 {{1, "Caption"},
                  {2, "Function Module"},
                  {3, "Library Module"},
                  {4, "Class Module"},
                  {5, "Stub"},
                  {6, "Link"},
                  {7, "Data Couple"},
                  {8, "Control Couple"},
                  {9, "Exception Couple"},
                  {10, "Symbol"},
                  {11, "Polygon"},
                  {12, "Path"},
                  {13, "Text"},
                  {14, "Subsystem Module"},
                  {15, "Global Data Module"},
                  {16, "ISR Module"},
                  {17, "Main Program Module"},
                  {18, "Specification Module"},
                  {19, "Body Module"},
                  {20, "Body & Spec Module"},
                  {21, "Loop"},
                  {22, "Decision"}}});
    v.push_back({"TDefaultColorSTD",
                 {{1, "Caption"},
                  {2, "State"},
                  {3, "Transition"},
                  {4, "Subdiagram"},
                  {5, "Path"},
                  {6, "Text"},
                  {7, "Polygon"},
                  {8, "Symbol"}}});
    v.push_back({"TDefaultColorTask",
                 {{1, "Caption"},
                  {2, "Task"},
                  {3, "Subdiagram"},
                  {4, "Connection"},
                  {5, "Path"},
                  {6, "Module"},
                  {7, "Device"},
                  {8, "Processor"},
                  {9, "ISR"},
                  {10, "Resource"},
                  {11, "Text"},
                  {12, "Polygon"},
                  {13, "Symbol"}}});
    v.push_back({"TDefaultColorScreen",
                 {{1, "Caption"},
                  {2, "Field"},
                  {3, "Button"},
                  {4, "Menu"},
                  {5, "Organizer"},
                  {6, "Path"},
                  {7, "Text"},
                  {8, "Polygon"},
                  {9, "Symbol"}}});
    // The nested joins give slots 1 to 6, then 7, then 26 to 28: ten swatches, with the notation's
    // own slot in the middle.
    v.push_back({"TShlaerMellorDefaultColorERD", join(join(erdCommon(), {{7, "Shlaer/Mellor IsA"}}), erdTail())});
    v.push_back({"TCoadYourdonDefaultColorERD",
                 join(join(erdCommon(), {{8, "Coad/Yourdon Gen-Spec"}, {9, "Coad/Yourdon Whole-Part"}}), erdTail())});
    v.push_back({"TOMTDefaultColorERD", join(join(erdCommon(), kOmt), erdTail())});
    // Written out instead of using erdCommon because slot 3, Relation, is left out; the other
    // entries keep their numbers, so the gap is intended to stay.
    v.push_back({"TBoochDefaultColorERD",
                 join({{1, "Caption"}, {2, "Entity"}, {4, "Subdiagram"}, {5, "Connection"}, {6, "Path"}}, erdTail())});
    v.push_back({"TChenDefaultColorERD", join(erdCommon(), erdTail())});
    v.push_back({"TIEDefaultColorERD", join(join(erdCommon(), kIe), erdTail())});
    {
        // The variant with the slots of all the notations together: 6 common, 3 here, 5 OMT, 3 IE,
        // 2 Fusion, 3 from the tail and 1 for UML make 23 swatches. Slots 10 to 15 do not occur.
        std::vector<ColorSwatch> all =
            join(erdCommon(), {{7, "Shlaer/Mellor IsA"}, {8, "Coad/Yourdon Gen-Spec"}, {9, "Coad/Yourdon Whole-Part"}});
        all = join(join(join(all, kOmt), kIe), kFusion);
        all = join(join(all, erdTail()), {{29, "UML Structure"}});
        v.push_back({"TDefaultColorERD", all});
    }
    v.push_back({"TFusionDefaultColorERD", join(join(erdCommon(), kFusion), erdTail())});
    v.push_back({"TUMLDefaultColorERD", join(join(erdCommon(), erdTail()), {{29, "UML Structure"}})});
    v.push_back({"TDefaultColorOBJ",
                 {{1, "Caption"},
                  {2, "Object"},
                  {3, "Subdiagram"},
                  {4, "Connection"},
                  {5, "Path"},
                  {6, "Data Couple"},
                  {7, "Control Couple"},
                  {8, "Exception Couple"},
                  {9, "Module"},
                  {10, "Text"},
                  {11, "Polygon"},
                  {12, "Symbol"}}});
    // This and the next two lists are cut-down forms of TDefaultColorOBJ and keep its slot
    // numbers. Here slots 3 and 6 to 9 are left out, so Text is still 10.
    v.push_back({"TInteractionObjectColorDlog",
                 {{1, "Caption"},
                  {2, "Object"},
                  {4, "Connection"},
                  {5, "Path"},
                  {10, "Text"},
                  {11, "Polygon"},
                  {12, "Symbol"}}});
    // Slot 6 carries one label for couples here, and slots 7 and 8 have no swatch.
    v.push_back({"TBoochObjectColorDlog",
                 {{1, "Caption"},
                  {2, "Object"},
                  {3, "Subdiagram"},
                  {4, "Connection"},
                  {5, "Path"},
                  {6, "Couple"},
                  {9, "Module"},
                  {10, "Text"},
                  {11, "Polygon"},
                  {12, "Symbol"}}});
    v.push_back({"TFusionObjectColorDlog",
                 {{1, "Caption"},
                  {2, "Object"},
                  {3, "Subdiagram"},
                  {4, "Connection"},
                  {5, "Path"},
                  {9, "Module"},
                  {10, "Text"},
                  {11, "Polygon"},
                  {12, "Symbol"}}});
    return v;
}

// Finds a variant by its name and returns a pointer into the static list, which stays valid for
// the rest of the program. A name that matches nothing gives null, which callers cannot tell from
// a document kind without a dialog, so the names here and in makeVariants must agree exactly.
const DefaultColorVariant *named(const char *name)
{
    for (const DefaultColorVariant &variant : AllDefaultColorVariants())
        if (std::string(variant.name) == name)
            return &variant;
    return nullptr;
}

// A swatch: a filled picture that reports its clicks.
class SwatchLabel : public QLabel {
public:
    // The click is reported through a stored function and not a signal, so the class needs no
    // Q_OBJECT. The function captures the dialog, which therefore has to live as long as the
    // label; as the label's parent it does.
    SwatchLabel(std::int16_t slot, std::function<void(std::int16_t)> clicked)
        : fSlot(slot), fClicked(std::move(clicked))
    {
        // PaintColorSwatches sizes its pixmap from the label, and the first painting happens in
        // the dialog's constructor before a layout has run, so the size must be settled here.
        setFixedSize(24, 16);
    }

protected:
    // Fires on the release of any mouse button.
    void mouseReleaseEvent(QMouseEvent *) override { fClicked(fSlot); }

private:
    std::int16_t fSlot;
    std::function<void(std::int16_t)> fClicked;
};

} // namespace

const std::vector<DefaultColorVariant> &AllDefaultColorVariants()
{
    // Built on the first call and never changed afterwards, so pointers to its elements can be
    // handed out.
    static const std::vector<DefaultColorVariant> variants = makeVariants();
    return variants;
}

// The method code counts only for MERD, CLAS and MOBJ; the other known types have a single
// variant. The same code can lead to different lists: 5 gives TBoochDefaultColorERD for MERD but
// TBoochObjectColorDlog for MOBJ. An unknown type gives null.
const DefaultColorVariant *DefaultColorVariantFor(const std::string &fileType, std::int16_t method)
{
    if (fileType == "MDFD")
        return named("TDefaultColorDFD");
    if (fileType == "DESD")
        return named("TDefaultColorSC");
    if (fileType == "MSTD")
        return named("TDefaultColorSTD");
    if (fileType == "MTSK")
        return named("TDefaultColorTask");
    if (fileType == "MFRM")
        return named("TDefaultColorScreen");
    if (fileType == "MERD" || fileType == "CLAS") {
        // Codes without a case, such as 3 or 9, have no dialog for these types, though 9 does have
        // one under MOBJ below.
        switch (method) {
        case 1:
            return named("TShlaerMellorDefaultColorERD");
        case 2:
            return named("TCoadYourdonDefaultColorERD");
        case 4:
            return named("TOMTDefaultColorERD");
        case 5:
        case 12:
            return named("TBoochDefaultColorERD");
        case 6:
            return named("TChenDefaultColorERD");
        case 7:
            return named("TIEDefaultColorERD");
        case 8:
            return named("TDefaultColorERD");
        case 11:
            return named("TFusionDefaultColorERD");
        case 26:
            return named("TUMLDefaultColorERD");
        default:
            return nullptr;
        }
    }
    if (fileType == "MOBJ") {
        switch (method) {
        case 9:
            return named("TDefaultColorOBJ");
        case 10:
            return named("TInteractionObjectColorDlog");
        case 5:
        case 26:
            return named("TBoochObjectColorDlog");
        case 1:
        case 11:
            return named("TFusionObjectColorDlog");
        default:
            return nullptr;
        }
    }
    return nullptr;
}

TDefaultColorDlg::TDefaultColorDlg(TMultiDoc &document, const DefaultColorVariant &variant, QWidget *parent)
    : QDialog(parent), fDoc(document)
{
    setObjectName(QString::fromLatin1(variant.name));
    setWindowTitle(QStringLiteral("Default Color"));
    auto *layout = new QVBoxLayout(this);
    auto *grid = new QGridLayout;
    // Rounded up so that two columns hold all the swatches: 13 of them give 7 rows. Index 6 lands
    // in row 6 of the first column and index 7 in row 0 of the second. An empty list gives 0 rows,
    // but then the loop that divides by it does not run.
    const int rows = (static_cast<int>(variant.swatches.size()) + 1) / 2;
    int index = 0;
    for (const ColorSwatch &swatch : variant.swatches) {
        auto *image = new SwatchLabel(swatch.slot, [this](std::int16_t slot) { Image1Click(slot); });
        image->setObjectName(QStringLiteral("Image%1").arg(index + 1));
        // PaintColorSwatches finds its pictures through this property, not through their position
        // in Images.
        image->setProperty("tag", swatch.slot);
        Images.push_back(image);
        // Every swatch takes two grid columns, picture and label, so the second column of swatches
        // starts at grid column 2.
        const int row = index % rows, column = (index / rows) * 2;
        grid->addWidget(image, row, column);
        grid->addWidget(new QLabel(QString::fromLatin1(swatch.label)), row, column + 1);
        ++index;
    }
    layout->addLayout(grid);
    auto *buttons = new QHBoxLayout;
    GlobalBtn = new QPushButton(QStringLiteral("Apply Globally"));
    GlobalBtn->setObjectName(QStringLiteral("GlobalBtn"));
    OKBtn = new QPushButton(QStringLiteral("OK"));
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    OKBtn->setDefault(true);
    CancelBtn = new QPushButton(QStringLiteral("Cancel"));
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    buttons->addWidget(GlobalBtn);
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);
    layout->addLayout(buttons);
    // The three results let the caller tell a plain OK from Apply Globally. The colours are
    // already in the document by then, whichever button closes the dialog.
    connect(GlobalBtn, &QPushButton::clicked, this, [this] { done(kModalYes); });
    connect(OKBtn, &QPushButton::clicked, this, [this] { done(kModalOk); });
    connect(CancelBtn, &QPushButton::clicked, this, [this] { done(kModalCancel); });
    // Runs after Images is filled, because painting searches that list. Slots without a swatch
    // simply match nothing.
    for (std::int16_t slot = 1; slot <= kDefaultColorSlots; ++slot)
        PaintColorSwatches(slot);
}

void TDefaultColorDlg::PaintColorSwatches(std::int16_t slot)
{
    if (slot < 1 || slot > kDefaultColorSlots)
        return;
    // Slots count from 1 and the table from 0, so slot 26 reads DefaultColor[25]; the range check
    // above keeps the index inside the table.
    const QColor colour = ToQColor(FromRGBColor(fDoc.DefaultColor[static_cast<std::size_t>(slot - 1)]));
    for (QLabel *image : Images) {
        if (image->property("tag").toInt() != slot)
            continue;
        QPixmap picture(image->size());
        picture.fill(colour);
        image->setPixmap(picture);
    }
}

// Resolves a palette index, stores its colour under the slot and repaints. The table changes at
// once, so nothing is left to collect when the dialog closes.
void TDefaultColorDlg::Image1Click(std::int16_t slot)
{
    if (slot < 1 || slot > kDefaultColorSlots)
        return;
    int index = ScriptedPaletteIndex;
    if (index == 0) {
        TColorPaletteDlg *raw = nullptr;
        std::unique_ptr<TColorPaletteDlg> palette(CreateDialogForm(raw, this));
        // After Cancel the index is still 0, and the range test below then leaves the slot's
        // colour alone.
        if (palette->exec() == QDialog::Accepted)
            index = palette->fColorID;
    }
    // Only 1 to 32 are palette entries. The table holds the colour itself and not the index, hence
    // the conversion before storing.
    if (index >= 1 && index <= 32)
        fDoc.DefaultColor[static_cast<std::size_t>(slot - 1)] = ToRGBColor(PaletteSystemColor(index));
    PaintColorSwatches(slot);
}
