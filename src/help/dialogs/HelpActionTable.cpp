/*
 * Works on a document's numbered actions and on the texts they store. Scans run from 1 to a
 * clamped count, which leaves 0 free to mean no action. Adding fills the first gap or extends the
 * count, and trimming lowers the count again past empty titles at its end. The text helpers turn a
 * stored form into the shown one and back.
 */
#include "help/dialogs/HelpActionTable.h"

#include "help/model/HelpDocument.h"
#include "help/storage/HelpCodecs.h"
#include "help/storage/HelpFile.h"
#include "help/utilities/HelpMessages.h"
#include "platform/CodePage.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <memory>

namespace {

// Bounds the scans of ActionArray: a negative count reads as 0 and one above kMaxActions as
// kMaxActions.
int actionCount(const HelpDocument &doc)
{
    return std::clamp(doc.ActionCount, 0, kMaxActions);
}

// A file in the open document's folder is named alone; any other keeps its full path.
QString fileAsStored(const QString &file, const QString &documentFolder)
{
    const QFileInfo info(file);
    // Both folders are cleaned before they are compared, so a ".." or a trailing slash does not
    // hide a match.
    if (!documentFolder.isEmpty() && info.isAbsolute()
        && QDir::cleanPath(info.absolutePath()) == QDir::cleanPath(documentFolder))
        return info.fileName();
    return file;
}

} // namespace

QStringList TitledActions(const HelpDocument &doc)
{
    QStringList titles;
    const int count = actionCount(doc);
    for (int n = 1; n <= count; ++n)
        if (!doc.ActionArray[n].Title.isEmpty())
            titles << doc.ActionArray[n].Title;
    return titles;
}

int ActionNumberOfTitle(const HelpDocument &doc, const QString &title)
{
    // Free numbers have empty titles, so without this check an empty title would match one of
    // them.
    if (title.isEmpty())
        return 0;
    for (int n = actionCount(doc); n >= 1; --n)
        if (doc.ActionArray[n].Title == title)
            return n;
    return 0;
}

int AddUntitledAction(HelpDocument &doc)
{
    const int count = actionCount(doc);
    int number = 0;
    // With titles A, empty, C this stops at 2 and leaves the count at 3; with no gap the number
    // becomes 4.
    for (int n = 1; n <= count && number == 0; ++n)
        if (doc.ActionArray[n].Title.isEmpty())
            number = n;
    if (number == 0) {
        if (count >= kMaxActions)
            return 0;
        number = count + 1;
        doc.ActionCount = number;
        ClearAction(doc, number);
    }
    doc.ActionArray[number].Title = QStringLiteral("Untitled-%1").arg(number);
    return number;
}

void ReleaseTrailingActions(HelpDocument &doc)
{
    // Titles A, empty, C, empty, empty give 3. The gap at 2 stays, since tags and hotspots name
    // actions by number.
    int last = actionCount(doc);
    while (last > 0 && doc.ActionArray[last].Title.isEmpty())
        --last;
    doc.ActionCount = last;
}

QString ActionEdit1Shown(const QString &stored)
{
    return QString(stored).replace(QLatin1Char('|'), QLatin1Char('\n'));
}

QString ActionEdit1Stored(std::int16_t kind, const QString &typed)
{
    QString text = typed;
    // "\r\n" goes first; replacing a lone "\r" before it would turn one line break into two.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    if (kind == 2)
        return text.replace(QLatin1Char('\n'), QLatin1Char('|'));
    const qsizetype end = text.indexOf(QLatin1Char('\n'));
    return end < 0 ? text : text.left(end);
}

void SplitActionTag(const QString &tag, QString &text, int &action)
{
    const qsizetype at = tag.indexOf(QStringLiteral("//"));
    if (at < 0) {
        text = tag;
        action = 0;
        return;
    }
    text = tag.left(at);
    // "Next//12" gives the text "Next" and action 12; the 2 steps over the slashes.
    action = tbnl::StrToIntOrZero(tag.mid(at + 2));
}

QString JoinActionTag(const QString &text, int action)
{
    return text + QStringLiteral("//") + QString::number(action);
}

QString ActionTopicText(const QString &file, const QString &title, const QString &documentFolder)
{
    if (file.isEmpty())
        return title;
    return QLatin1Char('[') + fileAsStored(file, documentFolder) + QLatin1Char(']') + title;
}

QString ActionTopicFile(const QString &text, const QString &documentFolder, QString &title)
{
    const qsizetype close = text.indexOf(QLatin1Char(']'));
    if (close < 0) {
        title = text;
        return QString();
    }
    // In "[b.hlp]Intro" the bracket is at 6, so five characters from 1 give "b.hlp" and the title
    // starts at 7.
    QString file = text.mid(1, close - 1);
    title = text.mid(close + 1);
    // A name without a folder lies beside the open document; Windows folders read as this system's.
    if (!file.contains(QLatin1Char('\\')) && !file.contains(QLatin1Char('/')))
        return QDir(documentFolder).filePath(file);
    // QDir::fromNativeSeparators changes backslashes on Windows only, so they are replaced by hand
    // first.
    return QDir::fromNativeSeparators(file.replace(QLatin1Char('\\'), QLatin1Char('/')));
}

QStringList ExternalHelpTitles(const QString &path)
{
    QStringList titles;
    if (!QFileInfo(path).isFile())
        return titles;
    // Read as the help program reads a document, so that its version word is judged the same way
    // (an older word over a later version's texts shows the texts, not their digits). What that
    // reading would tell the user is no concern of this list.
    const std::int32_t keptError = HelpError;
    const QString keptMessage = HelpCustomMessage;
    auto doc = std::make_unique<HelpDocument>();
    ResetHelpDocument(*doc);
    // ReadHelpFile receives nothing but the document, so the path must be in it before the call.
    doc->FileName = path;
    ReadHelpFile(*doc);
    // Puts back both globals saved above, so an error set by the read does not reach the caller.
    HelpError = keptError;
    HelpCustomMessage = keptMessage;
    for (int n = 1; n <= std::clamp(doc->TopicCount, 0, kMaxTopics); ++n) {
        if (!doc->TopicArray[n].Title.isEmpty())
            titles << doc->TopicArray[n].Title;
    }
    return titles;
}
