/*
 * Edits the description and the code of a dictionary entry, provided a bit in the entry's type
 * marks it as a module. LoadGeneral settles this in fModule at each load, and the read-only state
 * of the boxes, the OK button and CanStore all follow that flag. Storing is split in two:
 * StoreGeneral sets the description and language as details, while WriteSections writes the code
 * as a section of its own.
 */
#include "entrydialogs/sql/TSQLProcedureDlog.h"

#include "app/core/AppGlobals.h"
#include "dictionary/details/DetailFields.h"
#include "dictionary/document/EntrySections.h"
#include "dictionary/document/TDictDoc.h"
#include "entrydialogs/sql/SQLDetailSupport.h"
#include "runtime/records/CodeTables.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

using namespace sqldetail;

namespace {
constexpr std::uint32_t kModuleBit = 1;
}

TSQLProcedureDlog::TSQLProcedureDlog(QWidget *parent) : TMemberDetailDlg(parent)
{
    setObjectName("TSQLProcedureDlog");
    Setup setup;
    setup.captionPrefix = "SQL Procedure: ";
    setup.notes = kOperationNotes;
    setup.markOwner = false;
    setup.stereotype = false;
    setup.dataType = false;
    setup.description = false;
    setup.templateReplacesAll = false;
    Configure(setup);
    DescriptionEdit->setObjectName("FrameDescriptionEdit");
    setWindowTitle("SQL Procedure");

    QGridLayout *grid = GeneralGrid();
    int row = NextGeneralRow();
    NotStoredLabel = new QLabel(General);
    NotStoredLabel->setObjectName("NotStoredLabel");
    NotStoredLabel->setWordWrap(true);
    NotStoredLabel->setStyleSheet("color: #a00000;");
    // Stays hidden until LoadGeneral finds an entry that cannot be stored.
    NotStoredLabel->hide();
    grid->addWidget(NotStoredLabel, row, 0, 1, 3);

    row = NextGeneralRow();
    auto *describeLabel = new QLabel("Description:", General);
    describeLabel->setObjectName("ProcedureDescriptionLabel");
    grid->addWidget(describeLabel, row, 0, 1, 3);
    row = NextGeneralRow();
    ProcedureDescriptionMemo = new QPlainTextEdit(General);
    ProcedureDescriptionMemo->setObjectName("ProcedureDescriptionMemo");
    ProcedureDescriptionMemo->setFixedHeight(60);
    grid->addWidget(ProcedureDescriptionMemo, row, 0, 1, 3);
    row = NextGeneralRow();
    auto *codeLabel = new QLabel("Code:", General);
    codeLabel->setObjectName("ProcedureCodeLabel");
    grid->addWidget(codeLabel, row, 0, 1, 3);
    row = NextGeneralRow();
    ProcedureCodeMemo = new QPlainTextEdit(General);
    ProcedureCodeMemo->setObjectName("ProcedureCodeMemo");
    ProcedureCodeMemo->setMinimumHeight(220);
    grid->addWidget(ProcedureCodeMemo, row, 0, 1, 3);
    AttachEditMenu(ProcedureCodeMemo, "CodePopupMenu", true);
    resize(560, 520);
}

void TSQLProcedureDlog::LoadGeneral()
{
    TDataDoc &doc = *fDocument;
    const TDDEntry *entry = doc.EntryAt(fID);
    // A missing entry counts as no module. Only the lowest bit matters: a Type of 5 gives 5 & 1 =
    // 1, a module, while 6 gives 0 whatever its other bits say.
    fModule = entry && (static_cast<std::uint32_t>(entry->Type) & kModuleBit) != 0;
    SetBoxText(ProcedureDescriptionMemo, Detail(detailfield::Describe));
    bool found = false;
    // For an entry that is no module the box is filled with an empty text, so it cannot go on
    // showing the code of an entry loaded earlier.
    SetBoxText(ProcedureCodeMemo, fModule ? GetEntrySection(doc, fID, "RoutineCode", found) : std::string());
    // Only a module keeps routine code: for an operation entry OK would store nothing, so the
    // dialog says so and offers only Cancel.
    NotStoredLabel->setText(fModule ? QString()
                                    : QStringLiteral("This entry is no module (stored procedure or function): "
                                                     "nothing entered here can be stored. Give the entry the "
                                                     "Module type to keep its routine code."));
    NotStoredLabel->setVisible(!fModule);
    // Set from the flag in both directions, as are the label and the boxes, so that loading a
    // module after another kind of entry makes editing possible again.
    OKBtn->setEnabled(fModule);
    for (QPlainTextEdit *box : {ProcedureDescriptionMemo, ProcedureCodeMemo})
        box->setReadOnly(!fModule);
}

void TSQLProcedureDlog::StoreGeneral()
{
    SetDetail(detailfield::Describe, BoxLine(ProcedureDescriptionMemo));
    // No control stands behind this value: each store marks the entry with the language current at
    // that moment, not with the one it was loaded with.
    SetDetail(detailfield::Language, LanguageName(CurrentLanguage));
}

void TSQLProcedureDlog::WriteSections(TDataDoc &document)
{
    // Unlike the details above, the code is written straight into the document handed in, under
    // the ID of the loaded entry.
    SetEntrySection(document, fID, "RoutineCode", BoxText(ProcedureCodeMemo), true);
}

std::vector<QWidget *> TSQLProcedureDlog::GeneralFocusOrder() const
{
    return {ProcedureDescriptionMemo};
}
