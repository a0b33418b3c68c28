/*
 * Implements two dialogs whose rows come from the caller: one shows counts taken from a document,
 * the other edits its background colours. The counts dialog is built showing zeros and filled by
 * Init, which walks the document's shapes once and finds each value label again by its object
 * name. The colour dialog goes through a small adapter, so a swatch click reads and writes the
 * document's colour table directly. There is no Cancel button in either, and colour changes are
 * not held back until OK.
 */
#include "diagram/dialogs/DocumentCountsDialogs.h"

#include "diagram/model/ShapeIterators.h"
#include "diagram/model/TMultiDoc.h"
#include "platform/FilePath.h"
#include "runtime/dialogs/ColorSwatch.h"
#include "shapes/base/TDgmShape.h"

#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QPushButton *addOkButton(QDialog *dialog, QVBoxLayout *layout)
{
    auto *ok = new QPushButton(QStringLiteral("OK"), dialog);
    ok->setObjectName(QStringLiteral("OKBtn"));
    ok->setDefault(true);
    QObject::connect(ok, &QPushButton::clicked, dialog, &QDialog::accept);
    layout->addWidget(ok, 0, Qt::AlignRight);
    return ok;
}

QString swatchName(int slot)
{
    return QStringLiteral("Swatch%1").arg(slot);
}

} // namespace

TDocumentSizeDlg::TDocumentSizeDlg(const char *objectName, std::vector<DocumentCountRow> rows, QWidget *parent)
    : QDialog(parent), fRows(std::move(rows))
{
    setObjectName(QString::fromLatin1(objectName));
    setWindowTitle(QStringLiteral("Size & Location"));
    auto *layout = new QVBoxLayout(this);
    auto *grid = new QGridLayout;
    int row = 0;
    for (const DocumentCountRow &r : fRows) {
        grid->addWidget(new QLabel(QString::fromLatin1(r.label), this), row, 0);
        auto *value = new QLabel(QStringLiteral("0"), this);
        // The row's label text doubles as the value's object name, by which Init, SetCountShown
        // and CountShown find it. Labels must therefore differ within a dialog, and the caption
        // beside it is left unnamed so that it is not found instead.
        value->setObjectName(QString::fromLatin1(r.label));
        grid->addWidget(value, row, 1);
        ++row;
    }
    layout->addLayout(grid);
    LocationStr = new QPlainTextEdit(this);
    LocationStr->setObjectName(QStringLiteral("LocationStr"));
    LocationStr->setReadOnly(true);
    LocationStr->setMaximumHeight(60);
    layout->addWidget(LocationStr);
    addOkButton(this, layout);
}

void TDocumentSizeDlg::Init(TMultiDoc &document)
{
    LocationStr->setPlainText(document.fFilename.toQString());
    // Runs parallel to fRows. With row types 0, 5 and -1 and shapes of types 5, 5 and 7, the first
    // row counts 3 and the second 2; the -1 row takes its number from CountDiagrams instead.
    std::vector<int> counts(fRows.size(), 0);
    ShapeWalk walk;
    TDgmShape *shape = nullptr;
    while (EachDocumentShapeDo(document, walk, shape)) {
        for (std::size_t i = 0; i < fRows.size(); ++i)
            if (fRows[i].type == 0 || fRows[i].type == shape->Typ)
                ++counts[i];
    }
    for (std::size_t i = 0; i < fRows.size(); ++i) {
        const int value = fRows[i].type == -1 ? document.CountDiagrams() : counts[i];
        if (auto *label = findChild<QLabel *>(QString::fromLatin1(fRows[i].label)))
            label->setText(QString::number(value));
    }
}

// Call it after Init, which rewrites the value of every row and would replace this one.
void TDocumentSizeDlg::SetCountShown(const char *label, int value)
{
    if (auto *shown = findChild<QLabel *>(QString::fromLatin1(label)))
        shown->setText(QString::number(value));
}

int TDocumentSizeDlg::CountShown(const QString &label) const
{
    const auto *value = findChild<QLabel *>(label);
    return value ? value->text().toInt() : -1;
}

// Gives the swatch functions access to the document's colours. Slots count from 1 and the array
// from 0, so slot 1 is BackgroundColor[0]. Reading a slot out of range gives a default RGBColor,
// and writing one does nothing. It holds a reference, so the document must outlive the dialog.
class TDefaultBackgroundDlg::Table : public SwatchColorTable {
public:
    explicit Table(TMultiDoc &document) : fDocument(document) {}
    RGBColor SwatchColor(int slot) const override
    {
        return slot >= 1 && slot <= kDefaultColorSlots ? fDocument.BackgroundColor[static_cast<std::size_t>(slot - 1)]
                                                       : RGBColor{};
    }
    void SetSwatchColor(int slot, const RGBColor &color) override
    {
        if (slot >= 1 && slot <= kDefaultColorSlots)
            fDocument.BackgroundColor[static_cast<std::size_t>(slot - 1)] = color;
    }
    void BumpChangeCount() override { fDocument.BumpChangeCount(); }

private:
    TMultiDoc &fDocument;
};

TDefaultBackgroundDlg::TDefaultBackgroundDlg(TMultiDoc &document, const char *objectName,
                                             std::vector<BackgroundSwatchRow> rows, QWidget *parent)
    : QDialog(parent), fTable(new Table(document))
{
    setObjectName(QString::fromLatin1(objectName));
    setWindowTitle(QStringLiteral("Default Background Color"));
    auto *layout = new QVBoxLayout(this);
    auto *grid = new QGridLayout;
    int row = 0;
    for (const BackgroundSwatchRow &s : rows) {
        auto *image = new QLabel(this);
        image->setObjectName(swatchName(s.slot));
        // The slot travels with the label: eventFilter reads this property back to know which
        // swatch was clicked.
        image->setProperty("tag", s.slot);
        image->setFixedSize(32, 20);
        image->setFrameShape(QFrame::Box);
        image->setCursor(Qt::PointingHandCursor);
        // QLabel has no clicked signal, so the dialog watches the label's mouse events itself.
        image->installEventFilter(this);
        grid->addWidget(image, row, 0);
        grid->addWidget(new QLabel(QString::fromLatin1(s.caption), this), row, 1);
        ++row;
    }
    layout->addLayout(grid);
    addOkButton(this, layout);
    // Comes after the loop because the swatch labels must already exist as children of the dialog.
    PaintColorSwatches(this, *fTable);
}

// Defined here because Table is complete only in this source file; the dialog owns it through a
// raw pointer.
TDefaultBackgroundDlg::~TDefaultBackgroundDlg()
{
    delete fTable;
}

QWidget *TDefaultBackgroundDlg::Swatch(int slot) const
{
    return findChild<QLabel *>(swatchName(slot));
}

void TDefaultBackgroundDlg::ImageClick(int slot)
{
    if (auto *image = findChild<QLabel *>(swatchName(slot)))
        PickSwatchColor(image, *fTable);
}

// A mouse release on a watched swatch opens the colour choice and is consumed by returning true;
// other events take the normal path.
bool TDefaultBackgroundDlg::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonRelease) {
        if (auto *image = qobject_cast<QLabel *>(watched)) {
            ImageClick(image->property("tag").toInt());
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
