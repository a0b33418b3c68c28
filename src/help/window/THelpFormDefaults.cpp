#include "help/window/HelpAuthoring.h"
#include "platform/FilePath.h"
#include "help/dialogs/HelpDialogs.h"
#include "help/dialogs/TDefaultDlg.h"
#include "help/model/HelpDocument.h"
#include "help/navigation/HelpNavigation.h"
#include "help/render/HelpRender.h"
#include "help/storage/HelpFile.h"
#include "help/utilities/HelpMessages.h"
#include "help/utilities/HelpOptions.h"
#include "help/window/HelpPrinting.h"
#include "help/window/THelpForm.h"
#include "platform/CodePage.h"

#include <QCheckBox>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QTreeWidget>

#include <algorithm>
#include <memory>

namespace {

// Writes the open document with the editor's pending changes. A document read only in part is left
// alone, as by every save the author did not ask for: writing it would drop what was not read.
void writeSettings(THelpForm &form)
{
    form.authoring().CommitTopicEdits();
    form.authoring().ReadGlobalLinkGrid();
    HelpSaveOptions options;
    options.kind = HelpSaveKind::Automatic;
    if (WriteHelpFile(form.editableDocument(), options) == HelpSaveOutcome::Failed)
        ShowHelpErrorOnce();
}

} // namespace

void THelpForm::ApplyDocumentFont()
{
    const QFont font = DocumentFonts(*m_document).base;
    for (ReadingPage &p : m_pages) {
        p.tree->setFont(font);
        QFont title = p.titleLabel->font();
        title.setFamily(font.family());
        p.titleLabel->setFont(title);
        p.titleLabel->adjustSize();
    }
    m_indexSearch->setFont(font);
    m_documentFontApplied = true;
    ApplyEditorFont();
}

void THelpForm::ApplyEditorFont()
{
    if (!m_documentFontApplied)
        return;
    const QFont font = DocumentFonts(*m_document).base;
    HelpAuthoring &a = *m_authoring;
    for (QWidget *control : std::initializer_list<QWidget *>{a.NameEdit, a.KeywordMemo, a.BodyMemo, a.IDEdit,
                                                             a.ConditionEdit, a.TopicTreeView})
        if (control)
            control->setFont(font);
    // The link grids' cells take the font and rows high enough for it; their headings stay as they
    // are, so the column captions keep fitting.
    for (QTableWidget *grid : {a.StringGrid, a.GlobalStringGrid}) {
        if (!grid)
            continue;
        for (QHeaderView *header : {grid->horizontalHeader(), grid->verticalHeader()})
            if (!header->testAttribute(Qt::WA_SetFont)) {
                // Named in full, so that nothing of the grid's font reaches it.
                QFont kept = header->font();
                kept.setFamily(kept.family());
                kept.setPointSizeF(kept.pointSizeF());
                kept.setWeight(kept.weight());
                kept.setStyle(kept.style());
                header->setFont(kept);
            }
        grid->setFont(font);
        grid->verticalHeader()->setDefaultSectionSize(std::max(20, QFontMetrics(font).height() + 4));
    }
}

void THelpForm::FontBtnClick()
{
    HelpDocument &doc = *m_document;
    QString name = platform::fromCp1252(doc.WindowsFont);
    std::int16_t size = doc.WindowsSize;
    if (!ChooseDefaultFont(size, name))
        return;
    doc.WindowsFont = platform::toCp1252(name);
    doc.WindowsSize = size;
    ApplyDocumentFont();
    // Both pages take the font; the page in front is drawn last, so the hot areas are its own.
    const bool contentsActive = m_pageControl->currentIndex() != 1;
    redrawPage(!contentsActive);
    redrawPage(contentsActive);
    // A ReadOnly document keeps its file as it is: the reader's font is kept with the program's
    // options instead, and the document opens in it again.
    if (doc.FileName.isEmpty())
        return;
    if (doc.ReadOnly)
        KeepReadingFont(AppOptions, {platform::toCp1252(doc.FileName), doc.WindowsFont, doc.WindowsSize});
    else
        writeSettings(*this);
}

void THelpForm::PrintBtnClick()
{
    ReadingPage &p = pageOf(m_pageControl->currentIndex() != 1);
    if (p.topic->keptText.isEmpty())
        return;
    QPrinter printer;
    if (!RunHelpPrintDialog(printer))
        return;
    if (!PrintTopicPicture(printer, *p.topic, p.titleLabel->text()))
        ShowInformation(QStringLiteral("PRINT FAILED.  The printer could not be opened for the topic: ")
                        + p.titleLabel->text());
}

void THelpForm::DefaultsBtnClick()
{
    HelpDocument &doc = *m_document;
    if (doc.FileName.isEmpty()) {
        ShowInformation(QStringLiteral("NO HELP DOCUMENT.  Open a help document first."));
        return;
    }
    TDefaultDlg *dlg = nullptr;
    std::unique_ptr<TDefaultDlg> owner(CreateFixedDialog(dlg, this));
    dlg->HelpWindow = this;
    dlg->fill(doc, !AppOptions.LastOpenedDocument.empty());
    if (dlg->exec() != QDialog::Accepted)
        return;
    m_edited = true;
    const bool wasReadOnly = doc.ReadOnly;
    dlg->readSettings(doc);
    if (dlg->ReopenLastProjectCheckBox->isChecked())
        RecordLastOpenedDocument(AppOptions, WithoutExtension(doc.FileName));
    else
        AppOptions.LastOpenedDocument.clear();
    m_authoring->UpdateSaveButtons();
    // Written once every setting is read back: a document turned ReadOnly is not saved again by
    // itself, so what was changed with it would otherwise be lost.
    if (doc.ReadOnly != wasReadOnly)
        writeSettings(*this);
    FormResize();
}
