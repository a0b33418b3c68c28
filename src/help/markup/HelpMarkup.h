#pragma once

#include "help/model/HelpViewState.h"

#include <QString>

#include <stdexcept>
#include <vector>

class HelpTopicServices;

// A topic body read into the text that is laid out and the tags that say where each run begins and
// ends. The tag list grows with the body.
struct ParsedTopic {
    QString visible;
    std::vector<TagRec> tags;
};

// An action tag whose number is not a decimal number: the topic cannot be drawn. The message names
// the tag.
class HelpMarkupError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The tag code of a tag letter, 0 for a character that is none.
int TagCodeOfLetter(QChar letter);

// Reads the markup of a (filtered, parameter-replaced) body. Without `keepAll` the services decide
// whether link and action runs stay; a bad action number then throws HelpMarkupError.
ParsedTopic ParseTopicMarkup(const QString &body, bool contentsPage, bool keepAll, HelpTopicServices &services);

// While longer than one character and ending in two carriage returns, the last one goes.
QString TrimDoubleReturns(const QString &text);
// Without one leading "[" and one trailing "]".
QString StripBrackets(const QString &text);
