#pragma once

// The numbers of an entry's parsed detail fields, as the detail dialogs and the generators name
// them: general fields 1 to 20 and the current language's fields 41 to 62 (their labels are
// DetailFieldLabel's).
namespace detailfield {
constexpr int Describe = 1;
constexpr int Stereotype = 2;
constexpr int Language = 3;
constexpr int Generate = 4;
constexpr int Object1 = 5;
constexpr int Object2 = 6;
constexpr int Relation1 = 7;
constexpr int Relation2 = 8;
constexpr int Export1 = 9;
constexpr int Export2 = 10;
constexpr int Property1 = 11;
constexpr int Property2 = 12;
constexpr int Role1 = 13;
constexpr int Role2 = 14;
constexpr int Multiplic1 = 15;
constexpr int Multiplic2 = 16;
constexpr int Constrain1 = 17;
constexpr int Constrain2 = 18;
constexpr int Qualifier1 = 19;
constexpr int Qualifier2 = 20;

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
constexpr int AltKey = 52;
constexpr int IndexKey = 53;
constexpr int Action = 54;
constexpr int TrigName = 55;
constexpr int Alias = 56;
constexpr int Parent = 57;
constexpr int Child = 58;
constexpr int Computed = 59;
constexpr int Reference = 60;
constexpr int When = 61;
constexpr int Property = 62;
} // namespace detailfield
