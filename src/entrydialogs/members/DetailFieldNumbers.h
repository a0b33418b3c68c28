#pragma once

// The numbers of the parsed detail fields the member dialogs read and write.
namespace detailfield {
constexpr int Describe = 1;
constexpr int Stereotype = 2;
constexpr int Language = 3;
constexpr int DataType = 41;
constexpr int Arguments = 42;
constexpr int Access = 43;
constexpr int Qualify = 44;
constexpr int Implement = 45;
constexpr int Directives = 46;
constexpr int Initialize = 47;
constexpr int Default = 48;
constexpr int Constraint = 49;
constexpr int Parameters = 50;
constexpr int Physical = 51;
constexpr int Computed = 59;
} // namespace detailfield
