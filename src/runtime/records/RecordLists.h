#pragma once

#include "runtime/files/TypedBlock.h"

#include <cstdint>

// Comparisons of buffers and of reference lists, used to tell whether an edit changed anything.

bool BuffersDiffer(const void *bytes1, std::int64_t length1, const void *bytes2, std::int64_t length2);

// Both null: false; one null: true. With `entryReferences` the lists are kind 10 (reference ID,
// object type, target text), otherwise kind 12 (DocRefID, TargetStr, Name). True when the counts
// or, position by position, any of these fields differ.
bool RecordListsDiffer(const TypedBlock &list1, const TypedBlock &list2, bool entryReferences);
