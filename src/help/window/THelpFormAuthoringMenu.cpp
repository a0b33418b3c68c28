/*
 * Builds the Author menu of the help window and carries out its four commands. Each command first
 * makes sure that a document path is set, then hands the window's document to the matching dialog
 * function. The image, action and table commands afterwards mark the document edited and redraw
 * both reading pages, while the book command does neither.
 */
#include "help/dialogs/TActionListDlg.h"
#include "help/dialogs/TImageLibraryDlg.h"
#include "help/dialogs/TTableListDlg.h"
#include "help/dialogs/TPrintPDFDlg.h"
#include "help/model/HelpDocument.h"
#include "help/navigation/HelpNavigation.h"
#include "help/utilities/HelpMessages.h"
#include "help/window/THelpForm.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QTabWidget>

void THelpForm::buildAuthoringMenu()
{
    QMenu *author = menuBar()->addMenu(QStringLiteral("&Author"));
    author->setObjectName(QStringLiteral("AuthorMenu"));
    QAction *images = author->addAction(QStringLiteral("&Image Library..."));
    images->setObjectName(QStringLiteral("ImagesItem"));
    connect(images, &QAction::triggered, this, &THelpForm::showImageLibrary);
    QAction *actions = author->addAction(QStringLiteral("&Action List..."));
    actions->setObjectName(QStringLiteral("ActionsItem"));
    connect(actions, &QAction::triggered, this, &THelpForm::showActionList);
    QAction *tables = author->addAction(QStringLiteral("&Table List..."));
    tables->setObjectName(QStringLiteral("TablesItem"));
    connect(tables, &QAction::triggered, this, &THelpForm::showTableList);
    QAction *book = author->addAction(QStringLiteral("Print PDF &Book..."));
    book->setObjectName(QStringLiteral("BookItem"));
    connect(book, &QAction::triggered, this, &THelpForm::showPrintBook);
}

namespace {

// Goes by the path alone. With an empty path the message has already been shown when false comes
// back, so a caller has only to return.
bool documentIsOpen(const QString &path)
{
    if (!path.isEmpty())
        return true;
    ShowInformation(QStringLiteral("NO HELP DOCUMENT.  Open a help document first."));
    return false;
}

} // namespace

void THelpForm::showImageLibrary()
{
    if (!documentIsOpen(m_documentPath))
        return;
    int selection = 0;
    ShowImageLibrary(*m_document, selection);
    // The library changes the document at once, whatever ends it: the pages and the status line
    // show the pictures as they now are, and the document is saved with them.
    setEdited();
    showStatus();
    // Page 1 is Index; whatever other page is in front, an authoring page included, counts as
    // Contents. The active page is drawn last because the link and action areas belong to the
    // topic drawn last, and clicks must meet those of the page in view.
    const bool contentsActive = m_pageControl->currentIndex() != 1;
    redrawPage(!contentsActive);
    redrawPage(contentsActive);
}

void THelpForm::showPrintBook()
{
    if (!documentIsOpen(m_documentPath))
        return;
    ShowPrintPDFBook(*m_document, *m_services);
}

void THelpForm::showActionList()
{
    if (!documentIsOpen(m_documentPath))
        return;
    ShowActionList(*m_document, QString());
    // The list changes the action table at once; the pages show the actions as they now are.
    setEdited();
    const bool contentsActive = m_pageControl->currentIndex() != 1;
    redrawPage(!contentsActive);
    redrawPage(contentsActive);
}

void THelpForm::showTableList()
{
    if (!documentIsOpen(m_documentPath))
        return;
    ShowTableList(*m_document, QString());
    // Set however the list was closed, so leaving it without a change also counts as an edit.
    setEdited();
    const bool contentsActive = m_pageControl->currentIndex() != 1;
    redrawPage(!contentsActive);
    redrawPage(contentsActive);
}

HelpTopicServices *THelpForm::topicServices() const
{
    // The window keeps ownership; the pointer is good only as long as the window holds these
    // services.
    return m_services.get();
}
