#pragma once

#include "runtime/records/QvTypes.h"

#include <cstdint>

class TDgmShape;
class TSCDoc;
class TSCView;

// Couples on structure chart links.

// The link of the current diagram a couple press at `p` lands on (the last one found wins), with
// the relative position down it: 1 on a level link. Links a pending cut or clear took away, and
// hidden library links, are passed over. False when the press is away from every link.
bool FindCoupleLink(TSCDoc &document, SPoint p, std::int16_t &linkID, float &position);

// The Couple tool's press: a new couple of the chart's default colour on the link under the
// point, added with a new identifier, entered in the link's couple list, placed and made the single
// selection. Null when the press is away from the links.
TDgmShape *AddCoupleAt(TSCView &view, SPoint p);

// Places every couple of the link again (after its points moved).
void RepositionLinkCouples(TSCDoc &document, TDgmShape &link);
