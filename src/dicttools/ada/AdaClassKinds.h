#pragma once

#include <array>

// The kinds of an Ada class as its Class page offers them: the word shown and the word the entry
// stores (the same, except "Form", stored as "FORM"). Code generation reads the stored word back
// through the same list.
struct AdaClassKindName {
    const char *shown;
    const char *stored;
};

inline constexpr std::array<AdaClassKindName, 9> kAdaClassKinds{{{"Simple", "Simple"},
                                                                 {"Formal Parameterized", "Formal Parameterized"},
                                                                 {"Actual Parameterized", "Actual Parameterized"},
                                                                 {"Aggregate", "Aggregate"},
                                                                 {"Meta", "Meta"},
                                                                 {"Utility", "Utility"},
                                                                 {"Interface", "Interface"},
                                                                 {"Component", "Component"},
                                                                 {"Form", "FORM"}}};
