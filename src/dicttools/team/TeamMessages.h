#pragma once

#include "runtime/messages/MsgB.h"

#include <cstdint>
#include <string>

// The boxes and the clock of the team layer.
namespace teammsg {

// Shows a box ("CAPTION" + MessageSeparator + text) without disturbing the caller's error word.
void ShowText(const std::string &text, bool warning);
void ShowNumbered(MessageNumber number, bool warning);
std::string Text(MessageNumber number);
// The program's time stamp now.
std::int32_t Now();
// Replaces the clock (tests: stamps that move when asked); null puts the program's clock back.
void SetClock(std::int32_t (*clock)());
// A date and time as the team window and its reports show them; empty for 0.
std::string StampText(std::int32_t stamp);

} // namespace teammsg
