#include "entrydialogs/ada/AdaArgumentList.h"

namespace {

constexpr std::size_t kCellLimit = 255;

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

bool balanced(const std::string &part)
{
    int depth = 0;
    for (char c : part) {
        if (c == '(')
            ++depth;
        else if (c == ')' && --depth < 0)
            return false;
    }
    return depth == 0;
}

std::string trimmedEnd(std::string text)
{
    while (!text.empty() && isBlank(text.back()))
        text.pop_back();
    return text;
}

} // namespace

AdaArgumentList ReadAdaArguments(const std::string &text)
{
    AdaArgumentList list;
    std::size_t from = 0;
    while (from <= text.size()) {
        std::size_t end = text.find(';', from);
        if (end == std::string::npos)
            end = text.size();
        const std::string part = text.substr(from, end - from);
        from = end + 1;
        std::size_t i = 0;
        // Every leading blank goes: a name read from after a third blank would be empty, and the
        // parameter would be lost on OK.
        while (i < part.size() && isBlank(part[i]))
            ++i;
        if (i == part.size())
            continue;
        if (!balanced(part)) {
            list.Complete = false;
            return list;
        }
        AdaArgument row;
        const auto wordEnd = [&part](std::size_t at) {
            while (at < part.size() && part[at] != ' ' && part[at] != ':' && !isBlank(part[at]))
                ++at;
            return at;
        };
        std::size_t stop = wordEnd(i);
        row.Name = part.substr(i, stop - i);
        i = stop;
        for (;;) {
            while (i < part.size() && (part[i] == ':' || isBlank(part[i])))
                ++i;
            if (i == part.size())
                break;
            stop = wordEnd(i);
            const std::string word = part.substr(i, stop - i);
            i = stop;
            if (word == "in") {
                row.In = true;
            } else if (word == "out") {
                row.Out = true;
            } else if (word == "access") {
                row.Access = true;
            } else {
                row.DataType = word;
                break;
            }
        }
        while (i < part.size() && (part[i] == ':' || part[i] == '=' || isBlank(part[i])))
            ++i;
        row.Default = trimmedEnd(part.substr(i));
        if ((!row.Name.empty() && row.DataType.empty()) || row.Name.size() > kCellLimit
            || row.DataType.size() > kCellLimit || row.Default.size() > kCellLimit) {
            list.Complete = false;
            return list;
        }
        list.Rows.push_back(std::move(row));
    }
    return list;
}

std::string BuildAdaArguments(const std::vector<AdaArgument> &rows)
{
    std::string text;
    for (const AdaArgument &row : rows) {
        if (row.Name.empty())
            continue;
        if (!text.empty())
            text += ";\r";
        text += row.Name + " :";
        if (row.In)
            text += " in";
        if (row.Out)
            text += " out";
        if (row.Access)
            text += " access";
        text += " " + row.DataType;
        if (!row.Default.empty())
            text += " := " + row.Default;
    }
    return text;
}
