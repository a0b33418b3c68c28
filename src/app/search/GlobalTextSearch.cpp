/*
 * Runs a text search across files and turns each hit into a one-line result that can later be read
 * back into a path and line number. The folder functions and the filter yield the list of files;
 * SearchFiles reads them one by one and hands each text to SearchTextForHits. That function
 * normalises line ends and letter case, steps through the text with FindText, and formats hits
 * with GlobalSearchResultLine. ParseGlobalSearchResult goes the other way, from a result line to
 * its place. The functions keep no state between calls; a running search is stopped through the
 * caller's atomic flag.
 */
#include "app/search/GlobalTextSearch.h"

#include "platform/CharacterReferences.h"
#include "platform/CodePage.h"
#include "runtime/files/ExchangeText.h"
#include "runtime/text/CharClasses.h"
#include "runtime/files/FileBytes.h"
#include "runtime/text/TextSearch.h"
#include "runtime/dialogs/FilePickers.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

#include <algorithm>
#include <cctype>

namespace {

// ASCII letters and digits alone count, so an underscore or an accented letter ends a word: a
// whole-word search for "max" hits "max_size". The range test comes first, which keeps the locale
// from deciding about bytes of 128 and above.
bool isWordByte(char c)
{
    const auto u = static_cast<unsigned char>(c);
    return u < 128 && std::isalnum(u);
}

// Every line end (CR LF, lone CR, lone LF) becomes CR LF, so lines count alike whatever system
// wrote the file.
std::string withCrLf(const std::string &text)
{
    std::string out;
    out.reserve(text.size() + text.size() / 32);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r') {
            out += "\r\n";
            // The LF of a CR LF pair is consumed with its CR; otherwise the next round would write
            // a second line end and shift later line numbers.
            if (i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
        } else if (c == '\n') {
            out += "\r\n";
        } else {
            out += c;
        }
    }
    return out;
}

std::string trimmedLine(const std::string &line)
{
    const char *blanks = " \t\r\n";
    const auto first = line.find_first_not_of(blanks);
    if (first == std::string::npos)
        return {};
    return line.substr(first, line.find_last_not_of(blanks) - first + 1);
}

} // namespace

int FindText(const std::string &text, const std::string &sought, int start, bool wildcards, bool caseSensitive,
             bool wholeWords, int &hitEnd)
{
    hitEnd = 0;
    if (sought.empty() || start < 0 || std::size_t(start) >= text.size())
        return 0;
    // WildcardFind takes and gives 1-based places, hence start + 1 and no conversion on return. An
    // empty or out-of-range match is treated as no hit.
    if (wildcards) {
        int matchStart = 0, matchEnd = 0;
        if (!WildcardFind(sought, text, wholeWords, false, caseSensitive, start + 1, matchStart, matchEnd))
            return 0;
        if (matchEnd < matchStart || matchStart < 1)
            return 0;
        hitEnd = matchEnd;
        return matchStart;
    }
    // The plain search compares bytes exactly and does not look at caseSensitive; for a search
    // without case the caller must pass both strings already lowered. Whole words: "cat" in
    // "concat cat" is found at 3, rejected for the "n" before it, and sought again from 4; the hit
    // at 7 gives place 8 and hitEnd 10.
    std::size_t from = std::size_t(start);
    while (true) {
        const std::size_t at = text.find(sought, from);
        if (at == std::string::npos)
            return 0;
        const std::size_t after = at + sought.size();
        const bool touches = wholeWords
                             && ((at > 0 && isWordByte(text[at - 1]))
                                 || (after < text.size() && isWordByte(text[after])));
        if (!touches) {
            hitEnd = int(after);
            return int(at) + 1;
        }
        // Moves on by one byte, not by the length of the rejected hit, since a valid hit may
        // overlap it.
        from = at + 1;
    }
}

std::string SearchFilterOf(const std::string &extensions)
{
    std::string filter = extensions;
    for (char &c : filter) {
        c = char(std::toupper(static_cast<unsigned char>(c)));
        // Each rejected character is replaced, not removed, so the filter keeps the length of the
        // typed text.
        if (!IsFilterChar(static_cast<unsigned char>(c)))
            c = '*';
    }
    return filter;
}

QStringList CollectSearchFiles(const QStringList &folders, const std::string &filter)
{
    QStringList files;
    for (const QString &folder : folders) {
        // Results follow the order of `folders`, sorted by name within each one.
        const QDir dir(folder);
        const QStringList names = dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                                QDir::Name);
        for (const QString &name : names) {
            if (name.size() <= 2)
                continue;
            if (!HasListedExtension(platform::FilePath::fromQString(name), filter))
                continue;
            files << dir.filePath(name);
        }
    }
    return files;
}

QStringList FolderTreeOf(const QString &folder)
{
    QStringList tree;
    const QDir dir(folder);
    const QStringList names = dir.entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString &name : names) {
        const QString path = dir.filePath(name);
        // A link back up the tree would never end.
        if (QFileInfo(path).isSymLink())
            continue;
        // The folder passed in is not part of the result. With b and c inside a, and d inside b,
        // the list is a/b, a/b/d, a/c.
        tree << path;
        tree << FolderTreeOf(path);
    }
    return tree;
}

std::string GlobalSearchResultLine(const std::string &path, int lineNumber, const std::string &line)
{
    std::string result = path + " [" + std::to_string(lineNumber) + "]   " + trimmedLine(line);
    // A character takes at least one byte, so a result within the limit in bytes is within it in
    // characters too and needs no decoding.
    if (result.size() <= kResultLineLimit)
        return result;
    // Characters, not bytes: a letter beyond Windows-1252 is stored as a reference, which a cut
    // by bytes would halve (and a Cyrillic folder alone would take the file's name and line).
    const QList<uint> characters = platform::fromCp1252(result).toUcs4();
    if (characters.size() <= qsizetype(kResultLineLimit))
        return result;
    return platform::toCp1252(
        QString::fromUcs4(reinterpret_cast<const char32_t *>(characters.constData()), qsizetype(kResultLineLimit)));
}

// For "/Backup [2]/a.txt [7]   x" the first candidate is "/Backup" with 2; a folder is no file, so
// it is merely remembered. The next, "/Backup [2]/a.txt" with 7, wins if that file exists. When
// the result is false, `path` and `lineNumber` are left as they were.
bool ParseGlobalSearchResult(const std::string &resultLine, std::string &path, int &lineNumber)
{
    // Every " [<digits>]" may end the path, since a folder can be named "Backup [2]". The first
    // that leaves the name of an existing file wins; failing that, the first of all.
    std::string firstPath;
    int firstLine = 0;
    for (std::size_t at = resultLine.find(" ["); at != std::string::npos; at = resultLine.find(" [", at + 1)) {
        std::size_t end = at + 2;
        // At most nine digits are taken, so that std::stoi cannot overflow an int. A longer number
        // then has a digit where the bracket should be and is passed over.
        while (end < resultLine.size() && end - at - 2 < 9 && std::isdigit(static_cast<unsigned char>(resultLine[end])))
            ++end;
        if (end == at + 2 || end >= resultLine.size() || resultLine[end] != ']' || at == 0)
            continue;
        const int number = std::stoi(resultLine.substr(at + 2, end - at - 2));
        if (number <= 0)
            continue;
        std::string candidate = resultLine.substr(0, at);
        if (QFileInfo(platform::fromCp1252(candidate)).isFile()) {
            path = std::move(candidate);
            lineNumber = number;
            return true;
        }
        if (firstPath.empty()) {
            firstPath = std::move(candidate);
            firstLine = number;
        }
    }
    if (firstPath.empty())
        return false;
    path = std::move(firstPath);
    lineNumber = firstLine;
    return true;
}

namespace {

// LowerCaseText, and letters written as references lowered too ("&#1057;" to "&#1089;") where the
// lower letter's reference is as long, so that a place in the lowered copy is a place in the text.
std::string lowerForGlobalSearch(const std::string &text)
{
    std::string lowered = LowerCaseText(text);
    for (std::size_t i = 0; i < lowered.size();) {
        const std::size_t n = platform::cp1252ReferenceAt(lowered, i);
        if (n == 0) {
            ++i;
            continue;
        }
        const std::string low = platform::toCp1252(
            platform::fromCp1252(std::string_view(lowered).substr(i, n)).toLower());
        // A lower form of another length is left out, because it would shift the places after it.
        // The Kelvin sign "&#8490;", whose lower form is a plain "k", keeps its reference.
        if (low.size() == n)
            lowered.replace(i, n, low);
        i += n;
    }
    return lowered;
}

} // namespace

void SearchTextForHits(const std::string &path, std::string text, const GlobalSearchSettings &settings,
                       std::vector<std::string> &results, const std::atomic<bool> *cancel)
{
    text = withCrLf(text);
    std::string sought = settings.findText;
    if (sought.empty())
        return;
    // The original text gives the result line; the lowered copy is searched.
    std::string searched = settings.caseSensitive ? text : lowerForGlobalSearch(text);
    if (!settings.caseSensitive)
        sought = lowerForGlobalSearch(sought);
    // A search text without wildcards takes the plain path in FindText even when the setting is
    // on.
    const bool wildcards = settings.wildcards && HasWildcards(sought);

    int lineNumber = 1;
    std::size_t counted = 0; // CRs counted in text[0, counted)
    std::size_t lineStart = 0;
    int start = 0;
    while (!(cancel && cancel->load())) {
        int hitEnd = 0;
        const int place = FindText(searched, sought, start, wildcards, settings.caseSensitive, settings.wholeWords,
                                   hitEnd);
        if (place == 0)
            break;
        // The line of the hit's last character.
        const std::size_t last = std::size_t(std::max(hitEnd, place) - 1);
        // `counted` carries on from the previous hit, so the text is scanned for line ends once,
        // however many hits there are. For "bc" in "a\r\nbc" the hit ends at index 4; the CR at
        // index 1 makes the line number 2 and, past its LF, lineStart 3.
        for (; counted < last; ++counted) {
            if (text[counted] == '\r') {
                ++lineNumber;
                lineStart = counted + 1;
                if (lineStart < text.size() && text[lineStart] == '\n')
                    ++lineStart;
            }
        }
        std::size_t lineEnd = text.find('\r', lineStart);
        if (lineEnd == std::string::npos)
            lineEnd = text.size();
        results.push_back(GlobalSearchResultLine(path, lineNumber, text.substr(lineStart, lineEnd - lineStart)));
        // The 1-based last character is also the 0-based offset after it, so hits do not overlap:
        // "aa" in "aaaa" gives two. Several hits on one line give a result line each.
        start = std::max(hitEnd, place);
    }
}

// Runs on the calling thread, and so does `onFileDone`. The flag is also passed down to the search
// within a file; hits found there before the stop are still handed over.
GlobalSearchOutcome SearchFiles(const QStringList &files, const GlobalSearchSettings &settings,
                                const std::atomic<bool> &cancel,
                                const std::function<void(std::vector<std::string> &&hits, int done)> &onFileDone)
{
    GlobalSearchOutcome outcome;
    int done = 0;
    for (const QString &file : files) {
        if (cancel.load()) {
            outcome.cancelled = true;
            break;
        }
        std::vector<std::string> hits;
        const QFileInfo info(file);
        std::string bytes;
        // The size is tested before the read, so that an oversized file is not loaded.
        if (!info.isFile() || info.size() > kLargestSearchedFile || !ReadFileBytes(file, bytes)) {
            outcome.unreadable.push_back(platform::toCp1252(file));
        } else if (bytes.find('\0') != std::string::npos) {
            // UTF-16 text ends up here as well, since its ASCII letters each carry a zero byte.
            ++outcome.skippedBinaryFiles;
        } else {
            ++outcome.searchedFiles;
            // Searched as the text it holds, in the encoding it is in (UTF-8 or Windows-1252).
            SearchTextForHits(platform::toCp1252(file), ExchangeTextFromFile(bytes), settings, hits, &cancel);
        }
        // Unreadable and binary files count as done too, so the number can serve as progress
        // against the length of `files`.
        ++done;
        if (onFileDone)
            onFileDone(std::move(hits), done);
    }
    return outcome;
}
