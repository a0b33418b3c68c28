/*
 * Loads name and value pairs from a document's parameter file into the view's table, then uses
 * them to set conditions and to fill in marked words in texts. ReadParameterFile checks the file
 * name, has ParseParameterLines refill the table and applies the values to the conditions.
 * ReplaceParameters later looks words up in the same table through GetParameterValue, so it sees
 * whatever the last read left there. Table and conditions are both counted from 1.
 */
#include "help/control/HelpParameters.h"

#include "platform/FilePath.h"
#include "help/model/HelpDocument.h"
#include "help/model/HelpViewState.h"
#include "help/utilities/HelpMessages.h"
#include "help/utilities/HelpTextFiles.h"
#include "platform/CodePage.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <cctype>

namespace {

// The blanks are part of the separator: "a=b" is not a parameter line.
const std::string kSeparator = " = ";

std::string lowerCase(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

} // namespace

// Two dots are refused anywhere in the name, so "notes..txt" fails too, while "notes.txt" passes.
bool IsPlainParameterFileName(const std::string &name)
{
    if (name.empty() || name == "." || name == "..")
        return false;
    return name.find('/') == std::string::npos && name.find('\\') == std::string::npos
           && name.find(':') == std::string::npos && name.find("..") == std::string::npos;
}

void ParseParameterLines(const std::string &text, HelpViewState &view)
{
    // Only the count is reset. Older strings stay in the arrays, so readers must stop at
    // ParameterCount.
    view.ParameterCount = 0;
    std::size_t start = 0;
    while (start < text.size() && view.ParameterCount < kMaxParameters) {
        std::size_t end = text.find('\r', start);
        if (end == std::string::npos)
            end = text.size();
        const std::string line = text.substr(start, end - start);
        start = end + 1;
        const std::size_t first = line.find(kSeparator);
        // A line without the separator is skipped and takes no slot in the table.
        if (first == std::string::npos)
            continue;
        const std::size_t valueStart = first + kSeparator.size();
        const std::size_t second = line.find(kSeparator, valueStart);
        // Counting up first makes slot 1 the first one used and kMaxParameters the last. "a = b =
        // c" is stored as the name "a" and the value "b".
        const int n = ++view.ParameterCount;
        view.ParameterNames[std::size_t(n)] = line.substr(0, first);
        view.ParameterValues[std::size_t(n)] = line.substr(valueStart, second == std::string::npos
                                                                           ? std::string::npos
                                                                           : second - valueStart);
    }
}

bool ReadParameterFile(HelpDocument &doc, HelpViewState &view, const QString &programFolder)
{
    // Emptied before any check, so a refused, missing or unreadable file leaves no values from the
    // previous document.
    view.ParameterCount = 0;
    const std::string &name = doc.ParameterFile;
    if (!name.empty() && !IsPlainParameterFileName(name)) {
        ShowInformation(QStringLiteral("The parameter file \"%1\" is not read: a help document may name only a "
                                       "file in the program's folder, without folders or \"..\".")
                            .arg(platform::fromCp1252(name)));
    } else if (!name.empty()) {
        const QString path = QDir(programFolder).filePath(platform::FilePath::fromRecorded(name).toQString());
        std::string text;
        // The line ends asked for have to suit ParseParameterLines, which splits at carriage
        // returns only.
        if (QFileInfo(path).isFile() && ReadTextFile(path, kMacintoshLineEnds, text))
            ParseParameterLines(text, view);
    }
    bool changed = false;
    for (int n = 1; n <= std::min(doc.ConditionalCount, kMaxConditions); ++n) {
        const std::string &condition = doc.ConditionalNameArray[std::size_t(n)];
        std::string value;
        // The size test leaves out a bare "$$". A condition without a value keeps its present
        // state; it is not switched off.
        if (condition.size() <= 2 || condition.compare(0, 2, "$$") != 0 || !GetParameterValue(view, condition, value))
            continue;
        // "TRUE" and "True" switch the condition on; anything else, such as "yes", "1" or an empty
        // value, switches it off.
        const bool state = lowerCase(value) == "true";
        if (doc.ConditionalStates[std::size_t(n)] != state) {
            doc.ConditionalStates[std::size_t(n)] = state;
            changed = true;
        }
    }
    if (changed)
        doc.PreCompiledIndexWindows.text.clear();
    return changed;
}

bool GetParameterValue(const HelpViewState &view, const std::string &name, std::string &value)
{
    // The scan does not stop at the first match, which is how a later line overrides an earlier
    // one of the same name. `value` is untouched when nothing matches.
    bool found = false;
    for (int n = 1; n <= std::min(view.ParameterCount, kMaxParameters); ++n) {
        if (view.ParameterNames[std::size_t(n)] == name) {
            value = view.ParameterValues[std::size_t(n)];
            found = true;
        }
    }
    return found;
}

QString ReplaceParameters(const QString &text, const HelpViewState &view, const ParameterSources &sources)
{
    const QString mark = QStringLiteral("$$");
    QString result = text;
    qsizetype a = result.indexOf(mark);
    while (a >= 0) {
        const qsizetype b = result.indexOf(mark, a + 2);
        if (b < 0)
            break;
        // The word includes both marks and is looked up that way, so names in the parameter file
        // must carry them too, as in "$$City$$ = Oslo".
        const QString word = result.mid(a, b + 2 - a);
        bool found = true;
        QString value;
        if (word == QStringLiteral("$$TobrinelFolder$$")) {
            value = sources.programFolder;
            if (!value.endsWith(QLatin1Char('/')))
                value += QLatin1Char('/');
        } else if (word == QStringLiteral("$$PromptForApplication$$")) {
            // The user is asked once for each occurrence of the word. Without a handler the word
            // is replaced by nothing.
            value = sources.promptForApplication ? sources.promptForApplication() : QString();
        } else {
            std::string stored;
            found = GetParameterValue(view, platform::toCp1252(word), stored);
            value = platform::fromCp1252(stored);
        }
        // An unknown word is passed over with its closing mark, which cannot then open another
        // word: in "$$a$$b$$" with no value for "$$a$$", the last mark has no partner and the text
        // stays as it is.
        qsizetype next = b + 2;
        if (found) {
            result.replace(a, word.size(), value);
            // The position is counted in the changed text. In "Hi $$N$$!" the word starts at 3;
            // with the value "Bo" the search goes on at 5, the "!".
            next = a + value.size();
        }
        a = result.indexOf(mark, next);
    }
    return result;
}
