#pragma once

#include <functional>
#include <string>

// The name a pasted shape gets when its own is in use: "Copy<n>of<name>" (the texts of messages
// 332 and 333, "Copy" and "of" when the catalogue lacks them) with the lowest n from 1 for which
// `inUse` says no, or the first candidate that reaches 200 characters. With `clean` each
// candidate is cleaned as an entry name first.
std::string CopyOfName(const std::string &name, bool clean, const std::function<bool(const std::string &)> &inUse);
