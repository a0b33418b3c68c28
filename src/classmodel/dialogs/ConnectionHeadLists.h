#pragma once

#include <cstdint>
#include <span>

// The choices of the connection property dialogs as data: each list item stands for a line-end
// head code (and, where said, a line style), and the rules by which a stored head selects an item.

// One item of the generic dialog's "Left:" and "Right:" lists: the right list shows the mirror
// image of the left one, with the same head code. Style 0 leaves the line style alone.
struct HeadChoice {
    const char *Left;
    const char *Right;
    std::int16_t Head;
    std::int16_t Style;
};

// The generic dialog's items for a notation code.
std::span<const HeadChoice> GenericHeadChoices(std::int16_t method);
// The row a stored head selects (with the line style, which tells "<====" from "<----" under
// Coad/Yourdon); -1 selects nothing (a head beyond the list under the notations that select by
// position).
int GenericHeadRow(std::int16_t method, std::int16_t head, std::int16_t style);
// The line style the generic dialog writes: Coad/Yourdon starts from the plain line and takes the
// grey-shadow line when either side chose "<===="; the other notations keep the style.
std::int16_t GenericLineStyle(std::int16_t method, int leftRow, int rightRow, std::int16_t oldStyle);

// A choice of the Booch "Relationship" lists, the UML relationship groups, the Jacobson lists and
// the Ada relationship group: the head it writes and the style it sets (0 none).
struct RelationshipChoice {
    const char *Caption;
    std::int16_t Head;
    std::int16_t Style;
    std::int16_t Property; // Jacobson: the end's property code; 0 elsewhere
};

std::span<const RelationshipChoice> BoochRelationships();
int BoochRelationshipRow(std::int16_t head, std::int16_t style);
std::span<const char *const> BoochExportControls(); // codes 1 to 4 by position
std::span<const char *const> BoochProperties();     // codes 1 to 4 by position

std::span<const RelationshipChoice> JacobsonLeftChoices();
std::span<const RelationshipChoice> JacobsonRightChoices();
int JacobsonRow(std::int16_t head, std::int16_t style, std::int16_t property);

std::span<const RelationshipChoice> UMLRelationships();
int UMLRelationshipRow(std::int16_t head, std::int16_t style);
std::span<const char *const> UMLExportControls(); // codes 0 to 4 by position
std::span<const char *const> UMLProperties();     // codes 1 to 4 by position

std::span<const RelationshipChoice> AdaRelationships();
int AdaRelationshipRow(std::int16_t head);

// Row of a code in a list of codes that start at `first`; -1 outside.
int CodeRow(std::int16_t code, std::int16_t first, std::size_t count);
