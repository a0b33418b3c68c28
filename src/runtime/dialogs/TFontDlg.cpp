#include "runtime/dialogs/TFontDlg.h"

#include "platform/CodePage.h"
#include "runtime/dialogs/DialogButtons.h"
#include "runtime/dialogs/DialogForm.h"
#include "runtime/draw/FontSubstitutes.h"

#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QVBoxLayout>

#include <algorithm>

#include <memory>

namespace {

// The largest size typed into the size edit that the sample takes.
constexpr int kMaxTypedSize = 999;
constexpr const char *kSizes[] = {"7", "8", "9", "10", "11", "12", "14", "16", "18", "20", "22", "24", "28"};
constexpr const char *kFixedPitchFonts[] = {"Fixedsys",       "Terminal",    "Courier",
                                            "Lucida Console", "Courier New", "Lucida Sans Typewriter",
                                            "OCR A Extended"};

bool askFont(bool fixedPitch, std::int16_t &size, std::string &name)
{
    TFontDlg *dlg = nullptr;
    std::unique_ptr<TFontDlg> owner(CreateDialogForm(dlg));
    const QString given = platform::fromCp1252(name.substr(0, 31));
    if (fixedPitch)
        dlg->ProportionalFontInit(size, given);
    else
        dlg->Init(size, given);
    if (dlg->exec() != QDialog::Accepted)
        return false;
    size = dlg->fSampleSize;
    name = platform::toCp1252(dlg->fSampleName);
    return true;
}

// True when the desktop lacks the family but draws it with one of its stand-ins.
bool DrawnThroughStandIn(const QString &family)
{
    EnsureFontSubstitutes();
    const QStringList available = QFontDatabase::families();
    const QStringList standIns = QFont::substitutes(family);
    return std::any_of(standIns.begin(), standIns.end(),
                       [&](const QString &s) { return available.contains(s, Qt::CaseInsensitive); });
}

} // namespace

TFontDlg::TFontDlg(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FontDlg"));
    setWindowTitle(QStringLiteral("Default Font"));
    auto *layout = new QVBoxLayout(this);
    auto *grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("Font:")), 0, 0);
    grid->addWidget(new QLabel(QStringLiteral("Size:")), 0, 1);
    FontEdit = new QLineEdit;
    FontEdit->setObjectName(QStringLiteral("FontEdit"));
    SizeEdit = new QLineEdit;
    SizeEdit->setObjectName(QStringLiteral("SizeEdit"));
    FontListBox = new QListWidget;
    FontListBox->setObjectName(QStringLiteral("FontListBox"));
    SizeListBox = new QListWidget;
    SizeListBox->setObjectName(QStringLiteral("SizeListBox"));
    for (const char *s : kSizes)
        SizeListBox->addItem(QString::fromLatin1(s));
    grid->addWidget(FontEdit, 1, 0);
    grid->addWidget(SizeEdit, 1, 1);
    grid->addWidget(FontListBox, 2, 0);
    grid->addWidget(SizeListBox, 2, 1);
    layout->addLayout(grid);
    auto *sample = new QGroupBox(QStringLiteral("Sample"));
    auto *sampleLayout = new QVBoxLayout(sample);
    SampleLabel = new QLabel(QStringLiteral("AaBbYyZz"));
    SampleLabel->setObjectName(QStringLiteral("SampleLabel"));
    sampleLayout->addWidget(SampleLabel);
    layout->addWidget(sample);
    AddOkCancelButtons(this, layout);

    connect(FontListBox, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) {
        fSampleName = item->text();
        FontEdit->setText(fSampleName);
        QFont f = SampleLabel->font();
        f.setFamily(fSampleName);
        SampleLabel->setFont(f);
    });
    connect(SizeListBox, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) {
        fSampleSize = static_cast<std::int16_t>(item->text().toInt());
        SizeEdit->setText(item->text());
        QFont f = SampleLabel->font();
        f.setPointSize(fSampleSize);
        SampleLabel->setFont(f);
    });
    // Typing a listed font's name, or a size, chooses it as a click on the list would: the sample
    // follows, so that OK hands back what the user typed. A name the list does not hold leaves the
    // sample as it was.
    connect(FontEdit, &QLineEdit::textEdited, this, [this](const QString &typed) {
        const auto found = FontListBox->findItems(typed.trimmed(), Qt::MatchFixedString);
        if (found.isEmpty())
            return;
        FontListBox->setCurrentItem(found.first());
        fSampleName = found.first()->text();
        QFont f = SampleLabel->font();
        f.setFamily(fSampleName);
        SampleLabel->setFont(f);
    });
    connect(SizeEdit, &QLineEdit::textEdited, this, [this](const QString &typed) {
        bool number = false;
        const int size = typed.trimmed().toInt(&number);
        if (!number || size < 1 || size > kMaxTypedSize)
            return;
        fSampleSize = static_cast<std::int16_t>(size);
        const auto line = SizeListBox->findItems(QString::number(size), Qt::MatchExactly);
        if (line.isEmpty())
            SizeListBox->clearSelection();
        else
            SizeListBox->setCurrentItem(line.first());
        QFont f = SampleLabel->font();
        f.setPointSize(fSampleSize);
        SampleLabel->setFont(f);
    });
    resize(360, 380);
}

void TFontDlg::fill(const QStringList &fonts, std::int16_t size, const QString &name, bool fallbackToFirst)
{
    FontListBox->clear();
    FontListBox->addItems(fonts);
    fSampleSize = size;
    fSampleName = name;
    QFont f = SampleLabel->font();
    f.setFamily(name);
    if (size > 0)
        f.setPointSize(size);
    SampleLabel->setFont(f);
    const auto found = FontListBox->findItems(name, Qt::MatchFixedString);
    if (!found.isEmpty())
        FontListBox->setCurrentItem(found.first());
    else if (fallbackToFirst && FontListBox->count() > 0)
        FontListBox->setCurrentRow(0);
    if (FontListBox->currentItem())
        FontEdit->setText(FontListBox->currentItem()->text());
    SizeEdit->setText(QString::number(size));
    const auto sizeLine = SizeListBox->findItems(QString::number(size), Qt::MatchExactly);
    if (!sizeLine.isEmpty())
        SizeListBox->setCurrentItem(sizeLine.first());
}

QStringList InstalledFontFamilies(bool fixedPitchOnly)
{
    QStringList fonts;
    for (const QString &family : QFontDatabase::families()) {
        if (QFontDatabase::isPrivateFamily(family))
            continue;
        if (fixedPitchOnly && !QFontDatabase::isFixedPitch(family))
            continue;
        // A family two foundries both supply is listed by Qt with the foundry ("C059 [UKWN]"); the
        // name a document stores and a font is chosen by is the family alone.
        QString plain = family;
        const qsizetype bracket = plain.lastIndexOf(QStringLiteral(" ["));
        if (bracket > 0 && plain.endsWith(QLatin1Char(']')))
            plain.truncate(bracket);
        if (!fonts.contains(plain, Qt::CaseInsensitive))
            fonts << plain;
    }
    return fonts;
}

void TFontDlg::Init(std::int16_t size, const QString &name)
{
    // A document's font that this desktop draws through a stand-in (Times New Roman, Arial) is
    // listed under its own name, so that the dialog opens on it rather than on the first family.
    QStringList fonts = InstalledFontFamilies(false);
    if (!name.isEmpty() && !fonts.contains(name, Qt::CaseInsensitive) && DrawnThroughStandIn(name)) {
        const auto at = std::lower_bound(fonts.begin(), fonts.end(), name, [](const QString &a, const QString &b) {
            return a.compare(b, Qt::CaseInsensitive) < 0;
        });
        fonts.insert(at, name);
    }
    fill(fonts, size, name, true);
}

void TFontDlg::ProportionalFontInit(std::int16_t size, const QString &name)
{
    // A name counts as offered when the screen has it or draws it with one of its stand-ins.
    const QStringList available = QFontDatabase::families();
    auto offered = [&](const QString &family) {
        return available.contains(family, Qt::CaseInsensitive) || DrawnThroughStandIn(family);
    };
    QStringList fonts;
    for (const char *fixed : kFixedPitchFonts)
        if (offered(QString::fromLatin1(fixed)))
            fonts << QString::fromLatin1(fixed);
    // Then the fixed-pitch families this desktop has (Liberation Mono, DejaVu Sans Mono, ...).
    for (const QString &family : InstalledFontFamilies(true))
        if (!fonts.contains(family, Qt::CaseInsensitive))
            fonts << family;
    fill(fonts, size, name, false);
}

bool AskDefaultFont(std::int16_t &size, std::string &name)
{
    return askFont(false, size, name);
}

bool AskProportionalFont(std::int16_t &size, std::string &name)
{
    return askFont(true, size, name);
}
