#pragma once

#include <stdexcept>
#include <string>

// The program's one exception class: raised with a short text ("Read Failed") on a short or
// damaged read and on internal consistency failures. Opening a document catches it and reports
// the read error with the file's path.
class MyException : public std::runtime_error {
public:
    explicit MyException(const std::string &text) : std::runtime_error(text) {}
};

[[noreturn]] inline void RaiseMyException(const std::string &text)
{
    throw MyException(text);
}
