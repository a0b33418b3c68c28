/*
 * Shows how many shapes of each kind a document holds, along with its diagram count and file path.
 * One table of rows drives everything: the constructor builds a label pair per row, and Init walks
 * the document's shapes once and fills in the values. The row's label text also serves as the
 * value label's object name, which is how Init and CountShown find it again.
 */
#include "classmodel/window/TERDDocSize.h"

#include "classmodel/model/TERDDoc.h"
#include "diagram/model/ShapeIterators.h"
#include "platform/CodePage.h"
#include "platform/FileNameText.h"
#include "runtime/dialogs/DialogForm.h"
#include "shapes/base/ShapeTypes.h"
#include "shapes/base/TDgmShape.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <array>

namespace {

struct CountRow {
    const char *label;
    std::int16_t type; // 0: every object; -1: the number of diagrams
};

// Rows appear in this order. A shape whose type has no row here counts only under "Objects in
// Document:", so the kinds need not add up to that total.
constexpr std::array<CountRow, 13> kRows{{
    {"Captions in Document:", 1},
    {"Entities/Classes in Document:", 13},
    {"Relations in Document:", 14},
    {"Structures in Document:", 17},
    {"Conections in Document:", 16},
    {"Paths in Document:", 21},
    {"Pictures in Document:", 27},
    {"Subdiagrams in Document:", 15},
    {"Texts in Document:", 26},
    {"Polygons in Document:", 8},
    {"Symbols in Document:", 7},
    {"Objects in Document:", 0},
    {"Number of Diagrams:", -1},
}};

} // namespace

TERDDocSize::TERDDocSize(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("ERDDocSize"));
    setWindowTitle(QStringLiteral("Size & Location"));
    auto *layout = new QVBoxLayout(this);
    auto *grid = new QGridLayout;
    int row = 0;
    for (const CountRow &r : kRows) {
        grid->addWidget(new QLabel(QString::fromLatin1(r.label), this), row, 0);
        auto *value = new QLabel(QStringLiteral("0"), this);
        // Changing a label's text also changes the key that CountShown expects.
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
    auto *ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("OKBtn"));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    layout->addWidget(ok, 0, Qt::AlignRight);
}

void TERDDocSize::Init(TERDDoc &document)
{
    LocationStr->setPlainText(platform::fileNameToQString(document.fFilename));
    std::array<int, kRows.size()> counts{};
    ShapeWalk walk;
    TDgmShape *shape = nullptr;
    // The walk object carries the position from one call to the next, so it must outlive the loop.
    while (EachDocumentShapeDo(document, walk, shape)) {
        for (std::size_t i = 0; i < kRows.size(); ++i) {
            // A shape can raise two counters: one of type 13 adds to the Entities/Classes row and
            // to the Objects row.
            if (kRows[i].type == 0 || kRows[i].type == shape->Typ)
                ++counts[i];
        }
    }
    for (std::size_t i = 0; i < kRows.size(); ++i) {
        // The diagram count comes from the document, not from the shape walk.
        const int value = kRows[i].type == -1 ? document.CountDiagrams() : counts[i];
        if (auto *label = findChild<QLabel *>(QString::fromLatin1(kRows[i].label)))
            label->setText(QString::number(value));
    }
}

int TERDDocSize::CountShown(const QString &label) const
{
    const auto *value = findChild<QLabel *>(label);
    // Reads the number back from the displayed text, so before Init each row's label gives 0.
    return value ? value->text().toInt() : -1;
}

void ShowERDDocSize(TERDDoc &document)
{
    TERDDocSize *dialog = nullptr;
    CreateDialogForm(dialog, document.fMainForm);
    // The values must be filled in before exec, which blocks until the dialog closes.
    dialog->Init(document);
    dialog->exec();
    delete dialog;
}
