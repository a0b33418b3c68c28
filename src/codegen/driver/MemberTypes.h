#pragma once

#include <cstdint>
#include <string>
#include <vector>

class TDataDoc;

// A member's type is kept per language (the "DataType" of its language details section), so a
// project whose language changes has members typed only for the language they were made in. These
// carry such a type over to the language being generated, where the language has a form of it.

// The type written in another language as the target language writes it: the plain types that
// every class language has (integers, reals, characters, truth values, text), and the names of
// the dictionary's own types (a pointer or reference to one is the type itself in Java and C#).
// Empty when the language has no form of it.
std::string TypeInLanguage(TDataDoc &dictionary, const std::string &type, std::int16_t language);

// The type for `language` of an attribute whose own details for that language give none (or
// "void", which no attribute can have), taken from the first other language's details that give
// one the target language can write; empty when there is none.
std::string CarriedAttributeType(TDataDoc &dictionary, std::int32_t attributeID, std::int16_t language);

// Before a class's code is written in `language`: every attribute of the class without a type of
// its own for the language gets the type carried from another language, written into its details
// for the language (and its access, where it has none of its own, so a private field stays private). Returns the full
// names of the attributes left without a type (the code would not compile: a field cannot be void). Only the languages
// whose fields need a type (C/C++, Java, C#) are checked; any other language gives an empty list.
std::vector<std::string> TypeClassAttributes(TDataDoc &dictionary, std::int32_t classID, std::int16_t language);

// A parameter list ("int quantity, const std::string &name") as `language` writes it ("int
// quantity, String name"): each parameter's type as TypeInLanguage gives it, without what only says
// how it is passed ("const", a reference in Java and C#) and without default values. `written` is
// false (and the result empty) when a parameter's type has no form in the language.
std::string ArgumentsInLanguage(TDataDoc &dictionary, const std::string &arguments, std::int16_t language,
                                bool &written);

// Before a class's code is written in `language`: every operation of the class whose details for
// the language give neither a return type nor parameters takes the return type and parameters of
// the first other language whose details give them, written as the language writes them; one
// without an access of its own takes the first another language gives. Returns
// the full names of the operations whose signature the language cannot write (left unchanged).
// Only C/C++, Java and C# are checked; any other language gives an empty list.
std::vector<std::string> TypeClassOperations(TDataDoc &dictionary, std::int32_t classID, std::int16_t language);

// The statement that ends an operation's generated body when the user gave it none, so that the
// code compiles: the return of the type's default value (Java: false, '\0', 0 or null; C#:
// default of the type). Empty for "void" (or no type) and for the other languages.
std::string DefaultReturnStatement(const std::string &type, std::int16_t language);

// Before a class's Ada package is written: every attribute and operation of the class without an
// Ada kind gets Ada details from the language it was made in: an attribute becomes a variable of
// its type as Ada writes it (text an unbounded string), an operation a "Standard" subprogram with
// its return type and its parameters ("quantity : in Integer"); what was not public is private.
// Returns a line per member that Ada cannot write ("Order.find: Ada has no form of ..."): its types
// have no Ada form, its name is no Ada name, its Ada details name no kind or access of Ada, or an
// attribute's name is also another member's.
std::vector<std::string> CarryMembersToAda(TDataDoc &dictionary, std::int32_t classID);
