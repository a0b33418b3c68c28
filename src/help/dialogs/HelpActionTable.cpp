#include "help/dialogs/HelpActionTable.h"

#include "help/model/HelpDocument.h"
#include "help/storage/HelpCodecs.h"
#include "platform/CodePage.h"
#include "runtime/xml/XMLNode.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace {

int actionCount(const HelpDocument &doc)
{
    return std::clamp(doc.ActionCount, 0, kMaxActions);
}

const TXMLNode *childNamed(const TXMLNode &parent, std::string_view tag)
{
    for (int i = 1; i <= parent.ChildCount(); ++i) {
        const TXMLNode *child = parent.ChildAt(i);
        if (child != nullptr && child->fNodeType == kXmlElement && child->TagView() == tag)
            return child;
    }
    return nullptr;
}

// A file in the open document's folder is named alone; any other keeps its full path.
QString fileAsStored(const QString &file, const QString &documentFolder)
{
    const QFileInfo info(file);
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
    QString file = text.mid(1, close - 1);
    title = text.mid(close + 1);
    // A name without a folder lies beside the open document; Windows folders read as this system's.
    if (!file.contains(QLatin1Char('\\')) && !file.contains(QLatin1Char('/')))
        return QDir(documentFolder).filePath(file);
    return QDir::fromNativeSeparators(file.replace(QLatin1Char('\\'), QLatin1Char('/')));
}

QStringList ExternalHelpTitles(const QString &path)
{
    QStringList titles;
    if (!QFileInfo(path).isFile())
        return titles;
    TXMLNode tree;
    try {
        tree.ReadXMLFile(path);
    } catch (...) {
        return titles;
    }
    const TXMLNode *root = childNamed(tree, "Tobrinel");
    const TXMLNode *topics = root != nullptr ? childNamed(*root, "Topics") : nullptr;
    if (topics == nullptr)
        return titles;
    // Titles are hexadecimal digits from version 3 on and plain text before.
    const TXMLNode *general = childNamed(*root, "General");
    const TXMLNode *version = general != nullptr ? childNamed(*general, "Version") : nullptr;
    const bool hex = version != nullptr && tbnl::StrToIntOrZero(version->GetValue()) >= 3;
    for (int i = 1; i <= topics->ChildCount(); ++i) {
        const TXMLNode *topic = topics->ChildAt(i);
        if (topic == nullptr || topic->fNodeType != kXmlElement || topic->TagView() != "Topic")
            continue;
        const TXMLNode *title = childNamed(*topic, "Title");
        if (title == nullptr)
            continue;
        QString text;
        if (!hex || !tbnl::HexToWide(title->GetValue(), text))
            text = platform::fromCp1252(title->GetValue());
        titles << text;
    }
    return titles;
}
