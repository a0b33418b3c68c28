// The window's parameter-file members, kept beside the control file they belong with.
#include "help/control/HelpParameters.h"
#include "help/dialogs/HelpDialogs.h"
#include "help/model/HelpDocument.h"
#include "help/model/HelpViewState.h"
#include "help/navigation/HelpNavigation.h"
#include "help/window/HelpTreeViews.h"
#include "help/window/THelpForm.h"
#include "runtime/files/Folders.h"

#include <QFileInfo>
#include <QTreeWidget>

namespace {

QString helpProgramFolder()
{
    return QFileInfo(ProgramFilePath()).absolutePath();
}

} // namespace

bool THelpForm::ReadParameterFile()
{
    return ::ReadParameterFile(*m_document, *m_view, helpProgramFolder());
}

QString THelpForm::ParameterReplacement(const QString &text)
{
    if (!text.contains(QStringLiteral("$$")))
        return text;
    ParameterSources sources;
    sources.programFolder = helpProgramFolder();
    // Programs here have no extension: the second filter lets the reader pick one.
    sources.promptForApplication = [] {
        return ChooseOpenFile(QString(), QStringLiteral("Programs (*.exe;*.bat;*.com)|*.exe;*.bat;*.com|All Files|*"));
    };
    return ReplaceParameters(text, *m_view, sources);
}

void THelpForm::ReloadParameters()
{
    ReadParameterFile();
    QTreeWidget *contents = pageOf(true).tree;
    QTreeWidget *index = pageOf(false).tree;
    contents->hide();
    index->hide();
    BuildTopicTree(contents);
    // The Index is built from the index words here, whatever precompiled index the document holds.
    m_view->TreesReady = false;
    m_view->IndexHistory.Recording = false;
    pageOf(false).nodes = FillIndexTree(index, IndexFromKeywords(*m_document));
    m_view->IndexHistory.Recording = true;
    m_view->TreesReady = true;
    m_view->IndexTreeStale = false;
    contents->show();
    index->show();
}
