/*
 * Loads the dictionary's DROP options and drop rules into edit fields and a grid, and writes them
 * back on OK. Init must come first: it remembers the dictionary and fills the controls, and
 * without it OKBtnClick stores nothing. The kOptions table ties each option's field to its
 * setting, so building, loading and storing walk the same list. The grid's rows go through
 * StoreDropRules, which rebuilds the document's whole rule array.
 */
#include "entrydialogs/codesettings/TCustomizeDropDlg.h"

#include "dictionary/document/TDictDoc.h"
#include "platform/CodePage.h"
#include "runtime/dialogs/DialogButtons.h"

#include <QFormLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <array>

namespace {

constexpr std::size_t kOptionChars = 20;
constexpr std::size_t kKeywordChars = 40;
constexpr std::size_t kStatementChars = 100;

// Counts bytes. The callers pass Windows-1252 text, where a character is one byte, so a limit of
// 20 means 20 characters and none can be split.
std::string cut(std::string text, std::size_t chars)
{
    if (text.size() > chars)
        text.resize(chars);
    return text;
}

struct DropOption {
    QLineEdit *TCustomizeDropDlg::*edit;
    std::string DDDefaultsRec::*setting;
    const char *name;
    const char *label;
};

const std::array<DropOption, 6> kOptions{{
    {&TCustomizeDropDlg::DropTableEdit, &DDDefaultsRec::SQLDropTableOption, "DropTableEdit", "DROP TABLE $NAME$"},
    {&TCustomizeDropDlg::DropViewEdit, &DDDefaultsRec::SQLDropViewOption, "DropViewEdit", "DROP VIEW $NAME$"},
    {&TCustomizeDropDlg::DropDomainEdit, &DDDefaultsRec::SQLDropDomainOption, "DropDomainEdit", "DROP DOMAIN $NAME$"},
    {&TCustomizeDropDlg::DropCollationEdit, &DDDefaultsRec::SQLDropCollationOption, "DropCollationEdit",
     "DROP COLLATION $NAME$"},
    {&TCustomizeDropDlg::DropIndexEdit, &DDDefaultsRec::SQLDropIndexOption, "DropIndexEdit", "DROP INDEX $NAME$"},
    {&TCustomizeDropDlg::DropRoutineEdit, &DDDefaultsRec::SQLDropRoutineOption, "DropRoutineEdit",
     "DROP ROUTINE $NAME$"},
}};

} // namespace

TCustomizeDropDlg::TCustomizeDropDlg(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("CustomizeDropDlg"));
    setWindowTitle(QStringLiteral("Customize Drop Statements"));
    auto *layout = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    for (const DropOption &option : kOptions) {
        auto *edit = new QLineEdit(this);
        edit->setObjectName(QString::fromLatin1(option.name));
        edit->setMaxLength(static_cast<int>(kOptionChars));
        // Sets the dialog's own member through the table, so DropTableEdit and the others are null
        // until this loop has run.
        this->*option.edit = edit;
        form->addRow(QString::fromLatin1(option.label), edit);
    }
    layout->addLayout(form);
    layout->addWidget(new QLabel(QStringLiteral("Note: Statements above may add RESTRICT or CASCADE"), this));
    layout->addWidget(new QLabel(QStringLiteral("Misc Start and End Drops:"), this));
    MiscDrops = new QTableWidget(static_cast<int>(kSQLDropCount), 2, this);
    MiscDrops->setObjectName(QStringLiteral("MiscDrops"));
    MiscDrops->setHorizontalHeaderLabels({QStringLiteral("Matching Keywords"), QStringLiteral("Use Drop Statement")});
    MiscDrops->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    MiscDrops->setMinimumSize(560, 260);
    layout->addWidget(MiscDrops, 1);
    AddOkCancelButtonRow(*this, *layout, OKBtn, CancelBtn);
    connect(OKBtn, &QPushButton::clicked, this, [this] {
        OKBtnClick();
        done(1);
    });
    // Cancel ends with 2, not 0, so a caller must compare the result with 1 to recognise OK.
    connect(CancelBtn, &QPushButton::clicked, this, [this] { done(2); });
    DropTableEdit->setFocus();
}

void TCustomizeDropDlg::Init(TDataDoc &dataDoc)
{
    fDataDoc = &dataDoc;
    for (const DropOption &option : kOptions)
        (this->*option.edit)->setText(platform::fromCp1252(dataDoc.fDefaults.*option.setting));
    for (std::size_t row = 0; row < kSQLDropCount; ++row) {
        const SQLDropRec &rule = dataDoc.fSQLDrops[row];
        // The grid owns its items and deletes the one it replaces, so Init can be run again.
        MiscDrops->setItem(static_cast<int>(row), 0, new QTableWidgetItem(platform::fromCp1252(rule.MatchKeywords)));
        MiscDrops->setItem(static_cast<int>(row), 1, new QTableWidgetItem(platform::fromCp1252(rule.DropStatement)));
    }
}

void TCustomizeDropDlg::OKBtnClick()
{
    if (!fDataDoc)
        return;
    for (const DropOption &option : kOptions)
        fDataDoc->fDefaults.*option.setting = cut(platform::toCp1252((this->*option.edit)->text()), kOptionChars);
    std::vector<std::pair<std::string, std::string>> rows;
    for (int row = 0; row < MiscDrops->rowCount(); ++row) {
        auto cell = [this, row](int column) {
            // A cell without an item gives null here and reads as empty text.
            const QTableWidgetItem *item = MiscDrops->item(row, column);
            return item ? platform::toCp1252(item->text()) : std::string();
        };
        rows.emplace_back(cell(0), cell(1));
    }
    StoreDropRules(*fDataDoc, rows);
}

void StoreDropRules(TDataDoc &dataDoc, const std::vector<std::pair<std::string, std::string>> &rows)
{
    // Emptying every rule first leaves no old ones behind when fewer rows come in than before.
    dataDoc.fSQLDrops.fill(SQLDropRec{});
    std::size_t next = 0;
    for (const auto &[keywords, statement] : rows) {
        // A row without keywords loses its statement too and does not advance next: rows (A, x),
        // (empty, y), (B, z) put A in rule 0 and B in rule 1. Once kSQLDropCount rules are stored,
        // further rows are ignored.
        if (keywords.empty() || next >= kSQLDropCount)
            continue;
        dataDoc.fSQLDrops[next++] = {cut(keywords, kKeywordChars), cut(statement, kStatementChars)};
    }
}
