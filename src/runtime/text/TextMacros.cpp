#include "runtime/text/TextMacros.h"

#include "platform/CodePage.h"
#include "runtime/text/TextChars.h"
#include "runtime/text/TextSearch.h"
#include "runtime/options/RuntimeOptions.h"

#include <QDateTime>
#include <QLocale>

#include <vector>

namespace {

// The text still to be read, as a stack (its next character last). A "]" that closes a VALUE
// text is struck out where it lies, so that the text before it is read again as it stands, with
// no copying: every character is then read a bounded number of times and the expansion is linear.
class PendingText {
public:
    explicit PendingText(const std::string &text)
    {
        fChars.reserve(text.size());
        fClose.reserve(text.size());
        for (auto it = text.rbegin(); it != text.rend(); ++it) {
            const int below = fChars.empty() ? -1 : fClose.back();
            fClose.push_back(*it == ']' ? int(fChars.size()) : below);
            fChars.push_back(*it);
        }
        fDeleted.assign(fChars.size(), false);
    }
    bool empty() const { return fChars.empty(); }
    char top() const { return fChars.back(); }
    void pop()
    {
        fChars.pop_back();
        fClose.pop_back();
        fDeleted.pop_back();
        while (!fChars.empty() && fDeleted.back()) {
            fChars.pop_back();
            fClose.pop_back();
            fDeleted.pop_back();
        }
    }
    // Strikes out the nearest "]" still to be read; false when there is none.
    bool strikeNextClose()
    {
        if (fChars.empty())
            return false;
        const int found = nearestClose(int(fChars.size()) - 1);
        if (found < 0)
            return false;
        fDeleted[std::size_t(found)] = true;
        while (!fChars.empty() && fDeleted.back()) {
            fChars.pop_back();
            fClose.pop_back();
            fDeleted.pop_back();
        }
        return true;
    }

private:
    int nearestClose(int at)
    {
        int k = fClose[std::size_t(at)];
        while (k >= 0 && fDeleted[std::size_t(k)])
            k = k > 0 ? fClose[std::size_t(k - 1)] : -1;
        fClose[std::size_t(at)] = k; // shortens the next search
        return k;
    }

    std::vector<char> fChars;
    std::vector<int> fClose; // the nearest "]" at or below each place, when it was read in
    std::vector<bool> fDeleted;
};

bool isLetter(char c)
{
    return textchars::isLetter(static_cast<unsigned char>(c));
}

// Removes each "$$" with the word, or the [..], <..> or {..} text, right after it. The text is read
// once: a marker is always the first "$$" of the text as it stands, which is either the last
// character kept with the next one, or further on.
void removeMarkers(std::string &text)
{
    PendingText in(text);
    std::string out;
    out.reserve(text.size());
    while (!in.empty()) {
        const char c = in.top();
        in.pop();
        if (c != '$' || out.empty() || out.back() != '$') {
            out.push_back(c);
            continue;
        }
        out.pop_back();
        if (in.empty())
            break;
        const char next = in.top();
        if (isLetter(next)) {
            while (!in.empty() && isLetter(in.top()))
                in.pop();
        } else if (next == '[' || next == '<' || next == '{') {
            const char close = next == '[' ? ']' : next == '<' ? '>' : '}';
            in.pop();
            while (!in.empty() && in.top() != close)
                in.pop();
            if (!in.empty())
                in.pop();
        }
    }
    text = std::move(out);
}

} // namespace

void ExpandTextMacros(std::string &text)
{
    removeMarkers(text);
    const QLocale locale;
    PendingText in(text);
    std::string out;
    out.reserve(text.size());
    // Whether the last character kept may begin a "%%" with the next one: not the place where an
    // empty literal replacement stood.
    bool joins = true;
    while (!in.empty()) {
        const char c = in.top();
        in.pop();
        if (c != '%' || !joins || out.empty() || out.back() != '%') {
            out.push_back(c);
            joins = true;
            continue;
        }
        out.pop_back();
        std::string word;
        while (!in.empty() && isLetter(in.top())) {
            word.push_back(in.top());
            in.pop();
        }
        word = textchars::upperAscii(word);
        // A literal replacement is passed over, though its last character may still begin a "%%"
        // with the text after it.
        std::string literal;
        bool isLiteral = true;
        if (word == "DATE") {
            literal = platform::toCp1252(locale.toString(QDate::currentDate(), QLocale::ShortFormat));
        } else if (word == "TIME") {
            // The long time format with its seconds, but without the time zone Qt adds to it.
            QString format = locale.timeFormat(QLocale::LongFormat);
            format.remove(QStringLiteral(" t")).remove(QLatin1Char('t'));
            literal = platform::toCp1252(locale.toString(QTime::currentTime(), format.trimmed()));
        } else if (word == "USER") {
            literal = UserNameOption();
        } else {
            isLiteral = false;
            // A VALUE text stays where it is and is read again, its "]" struck out; any other
            // word is removed with its marker.
            if (word == "VALUE" && !in.empty() && in.top() == '[') {
                in.pop();
                in.strikeNextClose();
            }
        }
        if (isLiteral) {
            out += literal;
            joins = !literal.empty();
        } else {
            joins = true;
        }
    }
    text = std::move(out);
}

void ExpandBlockMacros(CharBlock &block)
{
    ExpandTextMacros(block);
}

void ReplaceNameMacro(const std::string &name, std::string &text)
{
    text = ReplaceAllText(text, "$NAME$", name);
}

void ReplaceTableMacro(const std::string &tableName, std::string &text)
{
    text = ReplaceAllText(text, "$TABLE$", tableName);
}
