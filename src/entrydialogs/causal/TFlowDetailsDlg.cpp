/*
 * Edits one entry's Composition in an extra memo on the General page and stores it through the
 * dictionary's entry window. FlowInit clears that window's pending edit and then runs the
 * inherited Init; LoadGeneral fills the memo from the entry. On OK, FlowOKBtnClick runs the
 * inherited write-back, shows the entry in the window, swaps the memo's text into the window's
 * fields and runs the Save command. The global LastError tells whether that worked, and the
 * returned bool decides whether the dialog closes.
 */
#include "entrydialogs/causal/TFlowDetailsDlg.h"

#include "app/core/DocumentHelpers.h"
#include "dictionary/DictionaryFormApi.h"
#include "dictionary/details/EntryDetails.h"
#include "dictionary/form/EntryFormCommands.h"
#include "dictionary/document/TDictDoc.h"
#include "entrydialogs/sql/SQLDetailSupport.h"
#include "runtime/messages/MsgB.h"

#include <QGridLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>
#include <QToolButton>

using namespace sqldetail;

TFlowDetailsDlg::TFlowDetailsDlg(QWidget *parent) : TMemberDetailDlg(parent)
{
    setObjectName("TFlowDetailsDlg");
    Setup setup;
    setup.notes = kNoNotesTemplate;
    setup.markOwner = false;
    setup.stereotype = false;
    setup.dataType = false;
    setup.notesOptions = false;
    setup.focusOnGeneral = false;
    Configure(setup);
    HideStepping();
    setWindowTitle("Flow Details");

    QGridLayout *grid = GeneralGrid();
    int row = NextGeneralRow();
    auto *label = new QLabel("Composition:", General);
    label->setObjectName("CompositionLabel");
    DDSpeedButton = new QToolButton(General);
    DDSpeedButton->setObjectName("DDSpeedButton");
    DDSpeedButton->setText("DD");
    DDSpeedButton->setToolTip("Insert a dictionary entry name");
    grid->addWidget(label, row, 0);
    grid->addWidget(DDSpeedButton, row, 2, Qt::AlignRight);
    row = NextGeneralRow();
    CompositionMemo = new QPlainTextEdit(General);
    CompositionMemo->setObjectName("CompositionMemo");
    CompositionMemo->setMinimumHeight(160);
    grid->addWidget(CompositionMemo, row, 0, 1, 3);
    AttachEditMenu(CompositionMemo, "CompositionPopupMenu", true);

    // The OK of the frame always closes; here a refused Composition keeps the dialog open.
    OKBtn->disconnect(this);
    connect(OKBtn, &QPushButton::clicked, this, [this] {
        if (FlowOKBtnClick())
            accept();
    });
    connect(DDSpeedButton, &QToolButton::clicked, this, &TFlowDetailsDlg::DDSpeedButtonClick);
    resize(520, 460);
}

void TFlowDetailsDlg::FlowInit(TDataDoc &itsDocument, std::int32_t EntryID)
{
    // Loading this entry into the window on OK must not offer to save the entry shown there.
    itsDocument.EntryEditPending = false;
    if (DictionaryFormApi *form = itsDocument.FormApi())
        form->ClearChangedMark();
    Init(itsDocument, EntryID);
}

void TFlowDetailsDlg::LoadGeneral()
{
    const TDDEntry *entry = fDocument->EntryAt(fID);
    SetBoxText(CompositionMemo, entry ? entry->Composition.str() : std::string());
}

void TFlowDetailsDlg::DDSpeedButtonClick()
{
    std::string name;
    if (!PickDictionaryEntry(name) || name.empty())
        return;
    // The name goes in at the cursor and replaces a selected stretch of text, if there is one.
    CompositionMemo->textCursor().insertText(toQ(name));
    CompositionMemo->setFocus();
}

bool TFlowDetailsDlg::FlowOKBtnClick()
{
    if (!fDocument)
        return true;
    TDataDoc &doc = *fDocument;
    // The test after the Save command reads whatever was reported since this point, so an error
    // left from earlier work would keep the dialog open.
    LastError = 0;
    // A repeated OK after a refused Composition redoes the whole write-back from the entry.
    ParseEntryDetails(doc, fID);
    OKBtnClick();
    // With no entry left under this ID there is nothing to hold a Composition, so the dialog may
    // close.
    if (!doc.EntryAt(fID))
        return true;

    DictionaryFormApi *form = doc.FormApi();
    EntryFormTexts before;
    if (form)
        form->GetEntryFormTexts(before);
    doc.ClearSelectionChain();
    doc.AddToSelection(fID);
    ShowSelectedEntry(doc);
    if (form) {
        EntryFormTexts texts;
        // All fields are read back from the window first, so that only Composition changes and the
        // others return as the window just loaded them.
        form->GetEntryFormTexts(texts);
        texts.Composition = BoxText(CompositionMemo);
        form->SetEntryFormTexts(texts);
    }
    DoEntryCommand(doc, kEntrySaveCommand);
    if (!form)
        return false;
    if (LastError == 0)
        return true;
    // The window was filled with the refused text, so its Composition field is put back and both
    // pending marks are cleared; otherwise the refused text would still count there as an unsaved
    // edit.
    EntryFormTexts texts;
    form->GetEntryFormTexts(texts);
    texts.Composition = before.Composition;
    form->SetEntryFormTexts(texts);
    doc.EntryEditPending = false;
    form->ClearChangedMark();
    return false;
}
