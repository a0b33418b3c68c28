#pragma once

#include "runtime/records/QvTypes.h"

class TDgmShape;
class TMultiDoc;
struct ImportValues;
class TypedBlock;

// Reference pass: "CoupleList" of a line that carries couples (a structure chart's link, an
// object diagram's message): each named couple of the current diagram at its point, not yet on a
// line, goes into `coupleList` and onto the line. Answers 0 or 2008.
MessageNumber ResolveImportedCoupleList(TMultiDoc &document, TDgmShape &line, TypedBlock &coupleList,
                                        const ImportValues &values);
