#pragma once

#include <array>

// The on/off state of each check a data dictionary's verify reports make, in the order of the
// dialog's rows. It stands with the services, whose Customize Verify Reports slot carries it.
constexpr int kVerifyChecks = 18;
using VerifyChoices = std::array<bool, kVerifyChecks>;
