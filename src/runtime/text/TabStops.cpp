#include "runtime/text/TabStops.h"

#include <algorithm>
#include <cstddef>

// A stop that does not rise past the one before it (a stray character in a tab-stop field
// stores 0) is passed over, so bad stops cannot pile up tabs; rising stops are all used.
int NextTabStop(int column, const TabStops &stops)
{
    int last = 0;
    for (std::int16_t stop : stops) {
        if (stop <= last)
            continue;
        if (stop > column)
            return stop;
        last = stop;
    }
    return last > 0 ? last : column;
}

int IndentWidth(std::string_view line, const TabStops &stops)
{
    int width = 0;
    for (std::size_t i = 0; i + 1 < line.size(); ++i) {
        if (line[i] == ' ')
            ++width;
        else if (line[i] == '\t')
            width = NextTabStop(width, stops);
        else
            break;
    }
    return width;
}

std::string IndentText(int width, const TabStops &stops)
{
    std::string text;
    int reached = 0;
    for (std::int16_t stop : stops) {
        if (stop <= reached)
            continue;
        if (stop > width)
            break;
        text += '\t';
        reached = stop;
    }
    text.append(static_cast<std::size_t>(std::max(width - reached, 0)), ' ');
    return text;
}

std::string ReindentLine(std::string_view line, CommandNumber command, int alignWidth, const TabStops &stops)
{
    std::size_t body = 0;
    while (body < line.size() && (line[body] == ' ' || line[body] == '\t'))
        ++body;
    int width = alignWidth;
    if (command == kShiftRightCommand)
        width = IndentWidth(line, stops) + 1;
    else if (command == kShiftLeftCommand)
        width = std::max(IndentWidth(line, stops) - 1, 0);
    return IndentText(width, stops) + std::string(line.substr(body));
}
