#pragma once

#include <string>
#include <vector>

// The formal parameters of an Ada subprogram as its entry keeps them ("ArgumentsCode"): one
// parameter per line, lines separated by ";" and a carriage return, each
// "Name : [in] [out] [access] Type [:= Default]".

struct AdaArgument {
    bool In = false;
    bool Out = false;
    bool Access = false;
    std::string Name;
    std::string DataType;
    std::string Default;
    friend bool operator==(const AdaArgument &, const AdaArgument &) = default;
};

struct AdaArgumentList {
    std::vector<AdaArgument> Rows;
    // False when the text could not be read to its end (message 2773); Rows holds what was read.
    bool Complete = true;
};

// Reads the parameters. A parameter with unbalanced parentheses, a named parameter without a
// data type, or a value longer than a cell holds (255 characters) stops the reading there.
AdaArgumentList ReadAdaArguments(const std::string &text);
// The text of the rows that have a name, in order.
std::string BuildAdaArguments(const std::vector<AdaArgument> &rows);
