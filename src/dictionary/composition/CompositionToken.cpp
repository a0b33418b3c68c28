#include "dictionary/composition/CompositionToken.h"

#include "runtime/text/CharClasses.h"

namespace {

// Blanks and line ends separate tokens. Texts pasted from elsewhere may still carry line feeds or
// tabs; they separate too rather than make a name invalid.
bool isSeparator(unsigned char c)
{
    return c == ' ' || c == '\r' || c == '\n' || c == '\t';
}

bool isLenientNameChar(unsigned char c)
{
    return !isSeparator(c) && c != '<' && comptoken::SymbolCode(c) == comptoken::End;
}

} // namespace

std::int16_t comptoken::SymbolCode(unsigned char c)
{
    switch (c) {
    case '+':
        return Plus;
    case '{':
        return OpenRepeat;
    case '}':
        return CloseRepeat;
    case '[':
        return OpenChoice;
    case ']':
        return CloseChoice;
    case '(':
        return OpenOption;
    case ')':
        return CloseOption;
    case '|':
        return ChoiceSeparator;
    case ',':
        return OptionSeparator;
    case '*':
        return Identifier;
    case '@':
        return Referential;
    case '#':
        return EndMark;
    case '^':
        return Inherited;
    case '!':
        return Implemented;
    case '&':
        return Related;
    default:
        return End;
    }
}

void GetCompositionToken(CompositionToken &token, bool strict)
{
    const std::int64_t length = static_cast<std::int64_t>(token.Text.size());
    token.Code = comptoken::End;
    token.Name.clear();
    if (token.Position > length) {
        token.Error = comperror::EndedPrematurely;
        return;
    }
    auto at = [&](std::int64_t position) { return static_cast<unsigned char>(token.Text[position - 1]); };
    while (token.Position <= length) {
        const unsigned char c = at(token.Position);
        if (isSeparator(c)) {
            ++token.Position;
            continue;
        }
        if (const std::int16_t symbol = comptoken::SymbolCode(c); symbol != comptoken::End) {
            token.Code = symbol;
            ++token.Position;
            return;
        }
        if (c == '<') {
            const std::size_t close = token.Text.find('>', static_cast<std::size_t>(token.Position));
            token.Position = close == std::string_view::npos ? length + 1 : static_cast<std::int64_t>(close) + 2;
            continue;
        }
        if (strict && !IsNameChar(c)) {
            // The character is passed over, so that a reader that goes on after the error moves.
            token.Error = comperror::InvalidName;
            ++token.Position;
            return;
        }
        token.Code = comptoken::Name;
        const std::size_t limit = strict ? kCompositionNameMax : kCompositionNameMax + 1;
        while (token.Position <= length) {
            const unsigned char n = at(token.Position);
            if (strict ? !IsNameChar(n) : !isLenientNameChar(n))
                break;
            // An overlong name is read to its end, so that its tail does not become a name of its own.
            if (token.Name.size() < limit)
                token.Name.push_back(static_cast<char>(n));
            else if (strict)
                token.Error = comperror::InvalidName;
            ++token.Position;
        }
        while (token.Position <= length && isSeparator(at(token.Position)))
            ++token.Position;
        return;
    }
}
