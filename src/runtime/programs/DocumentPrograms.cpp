#include "runtime/programs/DocumentPrograms.h"

#include "platform/CodePage.h"
#include "platform/FileOps.h"
#include "platform/SaveFile.h"
#include "platform/ShellOpen.h"
#include "runtime/files/Folders.h"
#include "runtime/messages/MsgB.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <map>
#include <utility>
#include <vector>

namespace {

// The answers file: this line, then one line per document: "allow" or "refuse", the SHA-256 of the
// document's content in hex, and its path, UTF-8 in percent form (so a blank or a line end in a
// name cannot break the line).
constexpr const char *kHeader = "Quorvane document programs 1";
constexpr std::int64_t kLargestAnswersFile = 4 << 20;
// The oldest answers go first; a document asked about again then is asked once more.
constexpr std::size_t kKeptAnswers = 2000;

struct Answer {
    QString path;
    QByteArray hash;
    bool allowed = false;
};

// A document is known by where it really lies: a link to it and a path with ".." in it are the same
// document.
QString identityPath(const QString &path)
{
    if (path.isEmpty())
        return {};
    const QFileInfo info(path);
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
}

// What the file holds now, and what its commands read besides, as a hash; empty when it is no
// regular file or cannot be read (opened without waiting, so a pipe in its place blocks nothing).
// A document that reads nothing besides keeps the hash of its file alone, so answers kept before
// still hold.
QByteArray contentHash(const QString &path, const QByteArray &alsoRead)
{
    QFile file;
    if (path.isEmpty() || platform::openRegularFile(path, file) != platform::RegularFileResult::Opened)
        return {};
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!hash.addData(&file))
        return {};
    if (!alsoRead.isEmpty()) {
        // The file's length first, so no file content can pass for a file with other values beside it.
        static const QByteArray separator("\0also read\0", 11);
        hash.addData(separator + QByteArray::number(file.size()) + '\0');
        hash.addData(alsoRead);
    }
    return hash.result().toHex();
}

bool isHashText(const QByteArray &text)
{
    return text.size() == 64 && std::all_of(text.begin(), text.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
           });
}

// Lines that do not read are passed over: a damaged file loses only what it lost.
std::vector<Answer> readAnswers(const QString &file)
{
    std::vector<Answer> answers;
    QByteArray bytes;
    if (platform::readRegularFile(file, kLargestAnswersFile, bytes) != platform::RegularFileResult::Opened)
        return answers;
    const QList<QByteArray> lines = bytes.split('\n');
    if (lines.isEmpty() || lines.first().trimmed() != kHeader)
        return answers;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QList<QByteArray> fields = lines[i].trimmed().split(' ');
        if (fields.size() != 3 || (fields[0] != "allow" && fields[0] != "refuse") || !isHashText(fields[1]))
            continue;
        const QString path = QString::fromUtf8(QByteArray::fromPercentEncoding(fields[2]));
        if (!path.isEmpty())
            answers.push_back({path, fields[1], fields[0] == "allow"});
    }
    return answers;
}

bool writeAnswers(const QString &file, const std::vector<Answer> &answers)
{
    QByteArray text = QByteArray(kHeader) + '\n';
    for (const Answer &a : answers)
        text += QByteArray(a.allowed ? "allow " : "refuse ") + a.hash + ' ' + a.path.toUtf8().toPercentEncoding("/")
                + '\n';
    platform::SaveFile out(file);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    if (out.write(text) != text.size())
        out.cancelWriting();
    return platform::commitSaveFile(out);
}

struct SessionAnswer {
    bool allowed = false;
    // Kept in the file: the file then holds it, and a line the user removed there is asked again.
    bool stored = false;
};

// The answers of this session that the file could not keep.
std::map<std::pair<QString, QByteArray>, SessionAnswer> &sessionAnswers()
{
    static std::map<std::pair<QString, QByteArray>, SessionAnswer> answers;
    return answers;
}

QString questionText(const QString &path, bool known, bool readsMore, const QString &commandLine)
{
    const QString document = path.isEmpty() ? QStringLiteral("A document that has not been saved")
                                            : QStringLiteral("The document\n%1\n").arg(QDir::toNativeSeparators(path));
    const QString keeping = !known ? QStringLiteral("The question comes again each time until the document is saved.")
                            : readsMore
                                ? QStringLiteral("The answer holds until the document or its parameter file changes.")
                                : QStringLiteral("The answer holds until the document changes.");
    return QStringLiteral("START A PROGRAM?\n\n%1%2wants to start a program:\n\n%3\n\nA document can start any "
                          "program it names. Allow this document to start programs? %4")
        .arg(document, path.isEmpty() ? QStringLiteral(" ") : QString(), commandLine, keeping);
}

} // namespace

QString DocumentProgramAnswersFile()
{
    return QFileInfo(GetOptionFileLocalPath()).absolutePath() + QStringLiteral("/Document Programs.txt");
}

QString MissingTargetText(const QString &target)
{
    return QStringLiteral("There is no file or folder\n\n%1\n\nso nothing was opened.")
        .arg(QDir::toNativeSeparators(target));
}

QString ProgramCommandLine(const QString &program, const QString &argument)
{
    // An address the desktop would be handed: what it is stands under it, as every other question
    // about a path says, so that a launcher named like a document is known for one.
    if (program == QLatin1String(kOpenAddressCommand)) {
        const QString what = platform::judgeDesktopTarget(argument).what;
        const QString line = program + QStringLiteral(" \"") + argument + QLatin1Char('"');
        return what.isEmpty() ? line : line + QStringLiteral("\n(") + what + QLatin1Char(')');
    }
    const QString shown = program.contains(QLatin1Char(' ')) ? QLatin1Char('"') + program + QLatin1Char('"') : program;
    return argument.isEmpty() ? shown : shown + QStringLiteral(" \"") + argument + QLatin1Char('"');
}

DocumentProgramAnswer AskDocumentProgram(const QString &documentPath, const QString &commandLine,
                                         const QByteArray &alsoRead)
{
    const QString path = identityPath(documentPath);
    const QByteArray hash = contentHash(path, alsoRead);
    // Only a document with a file that reads has a content to remember an answer for.
    const bool known = !hash.isEmpty();
    const auto key = std::make_pair(path, hash);
    const QString answersFile = DocumentProgramAnswersFile();
    auto earlier = [](bool allowed) {
        return allowed ? DocumentProgramAnswer::Allowed : DocumentProgramAnswer::RefusedEarlier;
    };
    if (known) {
        // The file first: the other program's answers are there, and a line removed from it undoes
        // an answer of this session too.
        for (const Answer &a : readAnswers(answersFile))
            if (a.path == path && a.hash == hash)
                return earlier(a.allowed);
        if (const auto found = sessionAnswers().find(key); found != sessionAnswers().end()) {
            if (!found->second.stored)
                return earlier(found->second.allowed);
            sessionAnswers().erase(found);
        }
    }
    // Nobody to ask: nothing starts.
    if (!Interactive)
        return DocumentProgramAnswer::Refused;
    const QString text = questionText(path, known, !alsoRead.isEmpty(), commandLine);
    // Without a box handler the answer is Cancel: nobody answered, so nothing is remembered.
    const BoxAnswer answer = AskThroughSeam({BoxKind::YesNo, {}, platform::toCp1252(text), text.toStdString(), true},
                                            BoxAnswer::Cancel);
    const bool allowed = answer == BoxAnswer::Yes;
    const DocumentProgramAnswer given = allowed ? DocumentProgramAnswer::Allowed : DocumentProgramAnswer::Refused;
    if (!known || answer == BoxAnswer::Cancel)
        return given;
    // Read again just before writing: the other program may have added an answer meanwhile.
    std::vector<Answer> answers = readAnswers(answersFile);
    std::erase_if(answers, [&](const Answer &a) { return a.path == path; });
    answers.push_back({path, hash, allowed});
    if (answers.size() > kKeptAnswers)
        answers.erase(answers.begin(), answers.begin() + std::ptrdiff_t(answers.size() - kKeptAnswers));
    // A file that cannot be written costs only the next session's question.
    sessionAnswers()[key] = {allowed, writeAnswers(answersFile, answers)};
    return given;
}

bool MayDocumentStartProgram(const QString &documentPath, const QString &commandLine, const QByteArray &alsoRead)
{
    const DocumentProgramAnswer answer = AskDocumentProgram(documentPath, commandLine, alsoRead);
    if (answer == DocumentProgramAnswer::RefusedEarlier && Interactive) {
        const QString text = RefusedProgramText(documentPath, commandLine);
        AskThroughSeam({BoxKind::Information, {}, platform::toCp1252(text), text.toStdString()}, BoxAnswer::Ok);
    }
    return answer == DocumentProgramAnswer::Allowed;
}

QString RefusedProgramText(const QString &documentPath, const QString &commandLine)
{
    const QString path = identityPath(documentPath);
    return QStringLiteral(
               "PROGRAM NOT STARTED\n\nThe document\n%1\nwas refused leave to start programs, so it did "
               "not start:\n\n%2\n\nTo be asked again, delete the document's line (it begins with \"refuse\") "
               "from the file\n%3\nThe question also comes again once the document changes.")
        .arg(QDir::toNativeSeparators(path), commandLine, QDir::toNativeSeparators(DocumentProgramAnswersFile()));
}
