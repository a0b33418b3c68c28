#pragma once

#include <string>
#include <vector>

class TCouple;
class TOBJDoc;

// What the object dialogs take from the current dictionary: the entries of an object's operations
// ("Class.Operation") and the names offered for messages and couples, read from the class entries'
// Definitions. Without a current dictionary every list is empty and nothing is made.

// Whether the current dictionary has the operation's entry.
bool ObjectOperationEntryExists(const std::string &className, const std::string &operation);
// The operation's entry: made when missing (the Definition template, a reference to the document),
// and listed in the class entry's Definition when the class is an entry. Nothing when either
// name is empty or the dictionary does not list the document.
void EnsureObjectOperationEntry(TOBJDoc &document, const std::string &className, const std::string &operation);

// The names a Sequence message to an object of the class may bear: the operations (or events) the
// class inherits, with an "(Add All Operations)" item per interface, then its own, without their
// class prefix; sorted as the dictionary compares names. Empty when the class is no entry.
std::vector<std::string> MessageNameList(const std::string &className, bool operations);

// The names a couple of the Communication view may bear: the operations of the classes at the
// ends of its message (end 2 first), a simple module's own name, and for an end attached to
// nothing whatever its termination name names (a class's operations, or the entry itself); sorted.
std::vector<std::string> CoupleNameList(TOBJDoc &document, const TCouple &couple);
