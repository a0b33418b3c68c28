/*
 * Turns short texts from other programs into actions on the help window, and works out which
 * document and topic to start with. A timer polls the control file; when its date has changed, the
 * text goes to ProcessControlText, which treats it as a document or topic or passes it on to
 * RunControlCommand. The reply text ends on the clipboard, and the quit flag goes back up to the
 * poll, which ends the program. CheckControlFileMode has to come first, since it starts the timer,
 * and an empty ControlText means that the mode is off.
 */
#include "help/control/HelpControl.h"

#include "platform/FilePath.h"
#include "help/model/HelpDocument.h"
#include "help/navigation/HelpNavigation.h"
#include "help/utilities/HelpMessages.h"
#include "help/utilities/HelpOptions.h"
#include "help/utilities/HelpTextFiles.h"
#include "platform/CodePage.h"
#include "platform/LocalPath.h"
#include "runtime/files/Folders.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <cctype>
#include <vector>

namespace {

// The cast to unsigned char matters: std::toupper is undefined for the negative values that
// accented letters have where char is signed. The length stays the same, so an offset found in the
// result also fits the original text.
std::string upperCase(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

bool beginsWith(const std::string &text, const std::string &prefix)
{
    // A text shorter than the prefix compares as unequal, so no length check is needed first.
    return text.compare(0, prefix.size(), prefix) == 0;
}

// The fields of `text` between the separators; a text without one is one field.
std::vector<std::string> splitFields(const std::string &text, char separator)
{
    // Starting with one empty field keeps front() valid even for an empty text. Two separators in
    // a row give an empty field between them: "a==b" becomes "a", "" and "b".
    std::vector<std::string> fields(1);
    for (const char c : text) {
        if (c == separator)
            fields.emplace_back();
        else
            fields.back() += c;
    }
    return fields;
}

std::string fieldOf(const std::vector<std::string> &fields, std::size_t n)
{
    // A missing field reads as empty, so "Title" and "Title=" both give an empty caption.
    return n < fields.size() ? fields[n] : std::string();
}

// A decimal number as the run time reads one: blanks before it, a sign, digits and nothing else.
bool readDecimal(const std::string &text, int &value)
{
    // Only leading blanks are skipped. " -12" gives -12, while "12 " is refused because the
    // trailing blank is not a digit. When the text is refused, `value` keeps what it held.
    std::size_t at = text.find_first_not_of(' ');
    if (at == std::string::npos)
        return false;
    const bool negative = text[at] == '-';
    if (text[at] == '-' || text[at] == '+')
        ++at;
    if (at >= text.size())
        return false;
    long long number = 0;
    for (; at < text.size(); ++at) {
        if (text[at] < '0' || text[at] > '9')
            return false;
        number = number * 10 + (text[at] - '0');
        // Testing after each digit stops long inputs well before the 64-bit sum could overflow.
        // The limit applies before the sign, so the range is -2147483647 to 2147483647.
        if (number > 0x7fffffffLL)
            return false;
    }
    value = static_cast<int>(negative ? -number : number);
    return true;
}

const char *const kValidCommands[] = {
    "  TobrinelWindow:Show",
    "  TobrinelWindow:Hide",
    "  TobrinelWindow:Quit",
    "  TobrinelWindow:Title=YourText",
    "  TobrinelWindow:Top=PixelNumber",
    "  TobrinelWindow:Left=PixelNumber",
    "  TobrinelWindow:Width=PixelNumber",
    "  TobrinelWindow:Height=PixelNumber",
    "  TobrinelFile:Filename",
    "  TobrinelFile:Filename=Topic",
    "  TobrinelTopic:Topic",
    "  TobrinelGetFile",
    "  TobrinelGetTopic",
};

void showInvalidCommand(const std::string &line)
{
    std::string text = "Invalid Tobrinel Command\r\r" + line + "\r\rValid Commands:\r";
    for (std::size_t k = 0; k < std::size(kValidCommands); ++k) {
        if (k > 0)
            text += '\r';
        text += kValidCommands[k];
    }
    ShowInformation(platform::fromCp1252(text));
}

// A document named in a control text: a ".tbnl" the writer already put on is not doubled.
QString documentNamed(const std::string &name)
{
    QString document = platform::fromCp1252(name);
    // The five characters cut off are the length of ".tbnl"; another extension is kept as part of
    // the name.
    if (document.endsWith(QStringLiteral(".tbnl"), Qt::CaseInsensitive))
        document.chop(5);
    return document;
}

} // namespace

// Each prefix is looked for in the capitals copy, but arguments are cut from `line` itself, so
// captions, file names and topic IDs keep their case. The prefix alone marks a line as applied;
// the invalid-command box is for lines that match no prefix and neither of the two queries.
ControlReply RunControlCommand(HelpControlWindow &window, const std::string &line)
{
    ControlReply reply;
    const std::string upper = upperCase(line);
    bool applied = false;
    const std::string windowPrefix = "TOBRINELWINDOW:";
    if (beginsWith(upper, windowPrefix)) {
        applied = true;
        const std::string rest = line.substr(windowPrefix.size());
        const std::string restUpper = upperCase(rest);
        if (restUpper == "SHOW") {
            window.showWindow();
        } else if (restUpper == "HIDE") {
            window.hideWindow();
        } else if (restUpper == "QUIT") {
            reply.quit = true;
        } else {
            // Only the first two fields are used: "Top=40" gives the name "Top" and the value
            // "40".
            const std::vector<std::string> fields = splitFields(rest, '=');
            const std::string what = upperCase(fields.front());
            const std::string value = fieldOf(fields, 1);
            using C = HelpControlWindow::Coordinate;
            const std::pair<const char *, C> coordinates[] = {{"TOP", C::Top},
                                                              {"LEFT", C::Left},
                                                              {"WIDTH", C::Width},
                                                              {"HEIGHT", C::Height}};
            if (what == "TITLE")
                window.setCaption(platform::fromCp1252(value));
            // The four names differ, so at most one coordinate is set for each line, and a TITLE
            // line passes through without a match.
            for (const auto &[name, which] : coordinates) {
                if (what != name)
                    continue;
                int pixels = 0;
                if (!readDecimal(value, pixels)) {
                    ShowInformation(
                        QStringLiteral("'%1' is not a valid integer value").arg(platform::fromCp1252(value)));
                    // The early return leaves the coordinate as it was and tells
                    // ProcessControlText to keep its hands off the clipboard.
                    reply.replied = false;
                    return reply;
                }
                window.setCoordinate(which, pixels);
            }
        }
    }
    const std::string filePrefix = "TOBRINELFILE:";
    if (beginsWith(upper, filePrefix)) {
        applied = true;
        const std::vector<std::string> fields = splitFields(line.substr(filePrefix.size()), '=');
        // Without a "=" the topic ID passed on is empty.
        window.openHelpFile(WithoutExtension(platform::FilePath::fromRecorded(fields.front()).toQString()),
                            fieldOf(fields, 1));
    }
    const std::string topicPrefix = "TOBRINELTOPIC:";
    if (beginsWith(upper, topicPrefix)) {
        applied = true;
        const std::string topic = line.substr(topicPrefix.size());
        // Here the word must match in exact case, since the topic is taken from the uncapitalised
        // line; any other spelling is looked up as a topic ID.
        if (topic == "ReadParameterFile")
            window.reloadParameters();
        else
            window.selectTopicByID(topic);
    }
    // The two queries must be the whole line, so anything after the word, even a blank, makes it
    // an invalid command.
    if (upper == "TOBRINELGETFILE") {
        applied = true;
        reply.text = platform::FilePath::fromQString(window.fileName()).inMessage();
    }
    if (upper == "TOBRINELGETTOPIC") {
        applied = true;
        reply.text = window.currentTopicID();
    }
    if (!applied)
        showInvalidCommand(line);
    return reply;
}

bool ProcessControlText(HelpControlWindow &window, const std::string &text)
{
    // A carriage return anywhere takes precedence over a line feed. With neither, `end` is npos
    // and substr returns the whole text as the first line.
    std::size_t end = text.find('\r');
    if (end == std::string::npos)
        end = text.find('\n');
    const std::string first = text.substr(0, end);
    // This test minds case although RunControlCommand does not: "TobrinelWindow:SHOW" is a
    // command, but "tobrinelwindow:show" is taken as a topic ID. A topic whose ID begins with
    // "Tobrinel" can be reached through "TobrinelTopic:".
    if (beginsWith(first, "Tobrinel")) {
        const ControlReply reply = RunControlCommand(window, first);
        if (reply.replied) {
            if (QClipboard *clipboard = QGuiApplication::clipboard())
                clipboard->setText(platform::fromCp1252(reply.text));
        }
        return reply.quit;
    }
    // The reload word is tested before the topic and document forms, so it cannot serve as a topic
    // ID here, and a second line after it is ignored.
    if (upperCase(first) == "READPARAMETERFILE")
        window.reloadParameters();
    else if (end == std::string::npos)
        window.selectTopicByID(text);
    else
        window.openHelpFile(documentNamed(first), text.substr(end + 1));
    return false;
}

// --- The command line -----------------------------------------------------------------------------

namespace {

// A name with folders that is not absolute is taken from the current folder, as a shell user means
// it; a bare name stays bare, for the program's folder.
QString documentFromArgument(const QString &name)
{
    // Both kinds of slash count as a folder. With the current folder /home/work, "docs/guide"
    // becomes /home/work/docs/guide, while "guide" is passed on without a folder.
    QString document = name;
    const bool hasFolder = document.contains(QLatin1Char('/')) || document.contains(QLatin1Char('\\'));
    if (hasFolder && !platform::isAbsoluteStoredPath(document))
        document = QDir::current().absoluteFilePath(document);
    return WithoutExtension(document);
}

bool helpDocumentExists(const QString &document, const QString &programFolder)
{
    return QFileInfo(HelpDocumentFile(document, programFolder)).isFile();
}

} // namespace

CommandLineStart ResolveCommandLine(const QStringList &arguments, const QString &programFolder,
                                    const std::string &lastOpened)
{
    CommandLineStart start;
    // A closing slash is added only when it is absent, so the names appended below never get a
    // double one.
    const QString folder = programFolder.endsWith(QLatin1Char('/')) ? programFolder : programFolder + QLatin1Char('/');
    if (arguments.isEmpty()) {
        start.topicID = "Contents";
        const QString recorded = platform::fromCp1252(lastOpened);
        // "Ruded Ed" is tried only when no last document is recorded. A recorded one whose file is
        // gone leads straight to "Tobrinel".
        if (!recorded.isEmpty())
            start.document = helpDocumentExists(recorded, programFolder) ? recorded
                                                                         : folder + QStringLiteral("Tobrinel");
        else if (helpDocumentExists(folder + QStringLiteral("Ruded Ed"), programFolder))
            start.document = folder + QStringLiteral("Ruded Ed");
        else
            start.document = folder + QStringLiteral("Tobrinel");
        return start;
    }
    const QString text = arguments.join(QLatin1Char(' '));
    // The switch is found anywhere in the joined text and wins over any document named beside it.
    if (text.contains(QStringLiteral("-Embedding"))) {
        start.embedded = true;
        return start;
    }
    const qsizetype slash = text.lastIndexOf(QLatin1Char('/'));
    // A slash at position 0 has no document name before it, so "/guide" is taken whole. For
    // "Guide/Start", the topic is "Start" if the document "Guide" exists; otherwise "Guide/Start"
    // itself is the document.
    if (slash > 0) {
        const QString document = documentFromArgument(text.left(slash));
        if (helpDocumentExists(document, programFolder)) {
            start.document = document;
            start.topicID = platform::toCp1252(text.mid(slash + 1));
            return start;
        }
    }
    start.document = documentFromArgument(text);
    return start;
}

// --- The control file -----------------------------------------------------------------------------

HelpControlFile::HelpControlFile(QObject *owner, HelpControlWindow &window, QString programFolder)
    : QObject(owner), m_window(window), m_folder(std::move(programFolder))
{
    setObjectName(QStringLiteral("ControlFile"));
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, &HelpControlFile::PollControlFile);
    // The default handler closes the owner first when it is a widget, then leaves the event loop.
    // Capturing the bare owner pointer relies on this object being its child and so not outliving
    // it.
    m_quit = [owner] {
        if (auto *widget = qobject_cast<QWidget *>(owner))
            widget->close();
        QCoreApplication::quit();
    };
}

QString HelpControlFile::path() const
{
    return QDir(m_folder).filePath(fileName());
}

void HelpControlFile::CheckControlFileMode()
{
    // modeOn() looks only at whether ControlText is empty, so the text set below merely switches
    // the mode on. The file's real content is read at the first tick, because ControlFileAge
    // starts at 0 and differs from its date.
    ControlText.clear();
    m_startedWithFile = QFileInfo(path()).isFile();
    if (m_startedWithFile) {
        ControlText = "TobrinelControlFile";
        Timer1->start();
    }
}

void HelpControlFile::PollControlFile()
{
    // A box that a command shows keeps the window's events flowing: ticks meanwhile do nothing.
    if (!modeOn() || m_ending || m_polling)
        return;
    const QFileInfo info(path());
    if (!info.isFile()) {
        quit();
        return;
    }
    const std::int64_t age = info.lastModified().toMSecsSinceEpoch();
    // Any different date counts as new, an older one included. It is stored before the file is
    // read, so one date is not handled twice, even when the read fails.
    if (age == ControlFileAge)
        return;
    ControlFileAge = age;
    std::string text;
    if (!ReadTextFile(path(), kWindowsLineEnds, text))
        return;
    // Programs here end what they write with a line end ("echo"); it closes the text rather than
    // beginning an empty second line.
    while (!text.empty() && (text.back() == '\r' || text.back() == '\n'))
        text.pop_back();
    ControlText = text;
    // An emptied file switches the mode off for good: the timer stops, and later writing to the
    // file or deleting it has no effect.
    if (ControlText.empty()) {
        Timer1->stop();
        return;
    }
    // The flag covers just the command, the one step that may show a box and let the timer tick
    // again inside this call.
    m_polling = true;
    const bool end = ProcessControlText(m_window, text);
    m_polling = false;
    if (end)
        quit();
}

void HelpControlFile::windowClosing()
{
    // This depends on how the program started, not on modeOn(), so the file is removed even after
    // an empty text ended the polling.
    if (m_startedWithFile)
        QFile::remove(path());
}

void HelpControlFile::quit()
{
    // Set before the handler runs, so that a poll during the closing, when the file may already be
    // deleted, does not quit a second time.
    m_ending = true;
    Timer1->stop();
    if (m_quit)
        m_quit();
}
