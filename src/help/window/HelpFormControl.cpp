#include "help/window/HelpFormControl.h"

#include "help/model/HelpDocument.h"
#include "help/window/THelpForm.h"
#include "help/navigation/HelpNavigation.h"
#include "help/utilities/HelpOptions.h"
#include "runtime/files/Folders.h"

#include <QFileInfo>

namespace {

// The command line and the control file open a document that is there; a missing one is reported
// with its path and never made (a mistyped name must leave no file behind: New makes documents).
void openNamed(THelpForm &form, const QString &name, const std::string &topicID)
{
    if (!form.OpenHelpFile(name, topicID))
        return;
    // A document named without a topic opens at its first Contents topic, as the Contents page
    // shows when it is entered, rather than on a blank page.
    if (topicID.empty())
        form.ShowFirstContentsTopic();
}

} // namespace

void ParseCommandLine(THelpForm &form, const QStringList &arguments)
{
    const CommandLineStart start = ResolveCommandLine(arguments, QFileInfo(ProgramFilePath()).absolutePath(),
                                                      AppOptions.LastOpenedDocument);
    form.setStartedEmbedded(start.embedded);
    if (start.embedded)
        return;
    // Started without a name and with no document to reopen (a first start): the window opens
    // empty, for New or Open, and says nothing of a document nobody named.
    if (arguments.isEmpty()
        && !QFileInfo(HelpDocumentFile(start.document, QFileInfo(ProgramFilePath()).absolutePath())).isFile())
        return;
    openNamed(form, start.document, start.topicID);
}

// --- The window as control texts drive it ---------------------------------------------------------

void HelpFormControl::showWindow()
{
    m_form.show();
}

void HelpFormControl::hideWindow()
{
    m_form.hide();
}

void HelpFormControl::setCaption(const QString &caption)
{
    m_form.setWindowTitle(caption);
}

void HelpFormControl::setCoordinate(Coordinate which, int pixels)
{
    switch (which) {
    case Coordinate::Top:
        m_form.move(m_form.x(), pixels);
        break;
    case Coordinate::Left:
        m_form.move(pixels, m_form.y());
        break;
    case Coordinate::Width:
        m_form.resize(pixels, m_form.height());
        break;
    case Coordinate::Height:
        m_form.resize(m_form.width(), pixels);
        break;
    }
}

void HelpFormControl::openHelpFile(const QString &name, const std::string &topicID)
{
    openNamed(m_form, name, topicID);
}

void HelpFormControl::selectTopicByID(const std::string &id)
{
    m_form.SelectTopicByID(id);
}

void HelpFormControl::reloadParameters()
{
    m_form.ReloadParameters();
}

QString HelpFormControl::fileName() const
{
    return m_form.document().FileName;
}

std::string HelpFormControl::currentTopicID() const
{
    return m_form.CurrentTopicID();
}
