#pragma once

#include "runtime/records/QvTypes.h"
#include "runtime/files/TypedBlock.h"

#include <array>
#include <cstdint>
#include <string>

// The operations of an object shape (kind 5, records of 422 bytes) and the transition rows of
// state tables (kind 8, records of 862 bytes). Positions are 1-based.

struct ObjOperationRec {
    std::string Name;
    std::string OldName;       // the name before the last rename
    SRect OperationRect;       // where the operation is drawn inside its object
    std::uint32_t LineLst = 0; // reference to the IDlst of attached lines (LineListOf); 0 = none
    std::int16_t ID = 0;
    bool Placement = false; // on the right-hand side of the object
    bool isPublic = false;
    bool Exception = false;
    std::uint8_t pad3 = 0;
};

// The line lists of operations live here and are referred to from the records by number: a
// record is plain bytes, and the number on file means nothing (the object's reader sets it again).
std::uint32_t StoreLineList(TypedBlock &&list);
TypedBlock *LineListOf(std::uint32_t reference);
void FreeLineList(std::uint32_t &reference);

std::int16_t ObjOperationCount(const TypedBlock &list);
bool NextObjOperation(std::int16_t &position, const TypedBlock &list, ObjOperationRec &record);
// n = −1 is the last record; any other position outside the list raises MyException; nothing
// happens for a null list.
void GetObjOperation(const TypedBlock &list, std::int16_t n, ObjOperationRec &record);
void SetObjOperation(TypedBlock &list, std::int16_t n, const ObjOperationRec &record);
// The ID of the last operation of that name, 0 when none. Without exact the caller's name is
// turned to capitals (a to z) first.
std::int16_t FindObjOperation(const TypedBlock &list, std::string &name, bool exact);
std::int16_t NewOperationID(const TypedBlock &list);
bool FindOperationByID(const TypedBlock &list, std::int16_t id, ObjOperationRec &record);
void ReplaceOperationByID(TypedBlock &list, std::int16_t id, const ObjOperationRec &record);
void AddObjOperation(TypedBlock &list, const ObjOperationRec &record);
void InsertObjOperation(TypedBlock &list, const ObjOperationRec &record, std::int16_t p);
void DeleteObjOperation(TypedBlock &list, std::int16_t &p, bool freeLineList);
std::int16_t OperationDropIndex(const TypedBlock &list, const SRect &objectRect, SPoint dropPoint);
bool OperationAtPoint(const TypedBlock &list, SPoint point, SRect &rect, std::int16_t &position);
bool OperationEdgeAtPoint(const TypedBlock &list, SPoint point, SRect &rect, std::int16_t &position);

// 860 bytes of row content (the state tables' own fields) and a 16-bit number, copied whole.
using TransitionRecord = std::array<std::uint8_t, 862>;
void AddTransitionRecord(TypedBlock &list, const TransitionRecord &record);
bool NextTransitionRecord(std::int16_t &position, const TypedBlock &list, TransitionRecord &record);
std::int16_t transitionRecordCount(const TypedBlock &list);

// After reading an operation list from a file: clears the line-list numbers, which were only
// meaningful in the program that wrote the file.
void ClearOperationLineLists(TypedBlock &list);
