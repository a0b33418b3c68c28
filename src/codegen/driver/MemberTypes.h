#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class TDataDoc;

// A member's type is kept per language (the "DataType" of its language details section), so a
// project whose language changes has members typed only for the language they were made in. These
// carry such a type over to the language being generated, where the language has a form of it.

// The type written in another language as the target language writes it: the plain types that
// every class language has (integers, reals, characters, truth values, text), the sequences of the
// standard libraries (a vector, list or array of any language is std::vector, java.util.List,
// System.Collections.Generic.List, a Pascal "array of", a Xojo array or a PHP array of its
// elements), and the names of the dictionary's own types: a pointer or reference to one is the type
// itself in the languages that hold objects by reference, and an object of another language is a
// pointer to it in C++. Empty when the language has no form of it.
std::string TypeInLanguage(TDataDoc &dictionary, const std::string &type, std::int16_t language);

// The type for `language` of an attribute whose own details for that language give none (or
// "void", which no attribute can have), taken from the first other language's details that give
// one the target language can write; empty when there is none.
std::string CarriedAttributeType(TDataDoc &dictionary, std::int32_t attributeID, std::int16_t language);

// The language as the user knows it ("C/C++", "C#", "Pascal/Delphi", "Java" ...).
std::string CodeLanguageName(std::int16_t language);

// Why an attribute that TypeClassAttributes left without a type has none in `language`: the type
// another language's details give it that `language` cannot write, or that no language gives one.
std::string AttributeTypeProblem(TDataDoc &dictionary, std::int32_t attributeID, std::int16_t language);

// Before a class's code is written in `language`: every attribute of the class without a type of
// its own for the language gets the type carried from another language, written into its details
// for the language (and its access, where it has none of its own, so a private field stays private). Returns the full
// names of the attributes left without a type (the code would not compile: a field cannot be void). Only the languages
// whose fields need a type (C/C++, Java, C#, Pascal/Delphi, Xojo) are checked; PHP's attributes take only the access,
// and any other language gives an empty list.
std::vector<std::string> TypeClassAttributes(TDataDoc &dictionary, std::int32_t classID, std::int16_t language);

// A parameter list ("int quantity, const std::string &name") as `language` writes it ("int
// quantity, String name"; Pascal's "quantity: Integer; const name: String", Xojo's "quantity As
// Integer, name As String", PHP's "int $quantity, string $name"): each parameter's type as
// TypeInLanguage gives it, without what only says how it is passed ("const", a reference in Java
// and C#), with its default value as the language writes one (none in Java, none for a parameter
// passed to be changed); an object of a class goes to C++ by reference. `written` is
// false (and the result empty) when a parameter's type has no form in the language.
std::string ArgumentsInLanguage(TDataDoc &dictionary, const std::string &arguments, std::int16_t language,
                                bool &written);

// PHP has no overloads: the parameter lists of the overloads of one name (as PHP writes them) as
// the one method's list: the longest, its parameters that other overloads lack optional (null
// when left out) and untyped where the overloads give them different types.
std::string PhpMergedArguments(const std::vector<std::string> &lists);

// Whether a C++ type is one of the integral types (a static constant of one may take its value
// inside the class).
bool IntegralType(const std::string &type);

// A C++ parameter list without its default values ("Shape *s, bool redraw = true" gives
// "Shape *s, bool redraw"): what a definition repeats of its declaration.
std::string ArgumentsWithoutDefaults(const std::string &arguments);

// Before a class's code is written in `language`: every operation of the class whose details for
// the language give neither a return type nor parameters takes the return type and parameters of
// the first other language whose details give them, written as the language writes them; one
// without an access of its own takes the first another language gives. Returns
// the full names of the operations whose signature the language cannot write (left unchanged).
// Only the class languages (C/C++, Java, C#, PHP, Pascal/Delphi, Xojo) are checked; any other language gives an
// empty list. A member Pascal would leave out for want of an access is public.
std::vector<std::string> TypeClassOperations(TDataDoc &dictionary, std::int32_t classID, std::int16_t language);

// Before a module (a function entry of a structure chart) is written in `language`: its return
// type and parameters follow the model as the class members' do (the details the user edited
// last, in whichever language), carried into the language's own form; Fortran and Basic name
// only the parameters, and their untyped parameters take the types their rules give. Empty, or
// why the language cannot write the module's signature (its details are then left as they were).
std::string CarryModuleSignature(TDataDoc &dictionary, std::int32_t moduleID, std::int16_t language);

// Before the classes of a run are written in `language`: what the details of every language say of
// how an operation is bound is said as `language` says it. An operation without a body (C++'s pure
// virtual, another language's abstract) is abstract in Java, C#, PHP and Pascal (virtual; abstract)
// and pure virtual in C++; one that redefines an operation of an ancestor overrides it in C# and
// Pascal; one that a class of the run redefines, or that another language binds at run time, is
// virtual in C++, C# and Pascal. A class with an abstract operation, or drawn abstract (the flag
// beside its ID), is an abstract class in Java, C# and PHP. Static operations are left alone.
void CarryBindings(TDataDoc &dictionary, const std::vector<std::pair<std::int32_t, bool>> &classes,
                   std::int16_t language);

// The members of a class whose names (or whose parameters' names in the language's details) are
// reserved words of `language` (C/C++, Java, C#, Pascal), a line each ("Order.label: \"label\" is
// a reserved word of Pascal"); the code would not compile.
std::vector<std::string> ReservedMemberNames(TDataDoc &dictionary, std::int32_t classID, std::int16_t language);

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

// After a member's Details dialog stored its details in `language` (`before`: the Definition it
// opened with; `storedWords`: the qualifier words the dialog's own controls store): each field of
// the member's record whose view the dialog changed takes the new value, converted from the
// language's form (PHP's float is a double); the rest of the record stays, and the language's
// details show the record again. An Ada edit marks the member's Ada form as the user's own.
void TakeMemberDetailsEdit(TDataDoc &dictionary, std::int32_t id, std::int16_t language, const std::string &before,
                           const std::vector<std::string> &storedWords);

// Writes the details of `language` as the member's record has them (what its Details dialog shows);
// false when the language has no form of a type of the member (its details are left as they were).
bool ShowMemberView(TDataDoc &dictionary, std::int32_t id, std::int16_t language);
