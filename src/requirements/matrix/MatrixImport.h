#pragma once

#include "requirements/matrix/MatrixExchange.h"
#include "requirements/matrix/MatrixRecords.h"

#include <string>

class TDictDoc;

// Applying an imported table to a requirement document. Every change goes through the document's
// window as an ordinary edit: the entry is loaded into the entry form, its Definition set, and the
// form's Save runs, so that checks, team records and change counts are those of editing by hand.
namespace rqtmatrix {

struct ImportOutcome {
    // The file names no entry (no column headed "Name"): nothing was changed.
    bool Refused = false;
    // The change report with CR LF line ends: invalid names, new, modified and other entries.
    std::string Report;
    int Added = 0;
    int Modified = 0;
    int Deleted = 0;
};

// The document needs its window (the entry form); without one nothing is changed and the outcome
// is refused.
ImportOutcome ApplyImportTable(TDictDoc &document, const ImportTable &table, const MatrixConfig &choices);

} // namespace rqtmatrix
