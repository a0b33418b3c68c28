#pragma once

#include "diagram/commands/TMultiCmd.h"
#include "diagram/services/DiagramCommandServices.h"

#include <cstdint>
#include <string>
#include <vector>

// "Diagram Parameters" (860): the current diagram's number, title and namespace, size in pages,
// title-block field values and comment. Run at once (fRunAtOnce) it applies the values without
// showing the form, with the title "Main". fDoneIt tells whether the values were applied. Not
// undoable.
class TDgmParams : public TMultiCmd {
public:
    TDgmParams(CommandNumber number, TView *view, bool runAtOnce);
    TDgmParams(CommandNumber number, TView *view, TMultiDoc *document, bool runAtOnce);

    void Doit() override;

    // The form's values for the current diagram.
    DiagramParameterValues CurrentValues() const;
    // Stores confirmed values into the current diagram (the read-only, numeric-title and
    // duplicate-title rules included). False for a protected document.
    bool Apply(const DiagramParameterValues &values);

    bool fRunAtOnce = false;
};

// What the form shows for title-block field n (1 to 9) with the stored value: the choices of a
// format "<a|b|c>" (the value, when it is one of them, else the first, is shown), or the value,
// or the format's "%%" fields expanded when the value is empty.
void PrepareFieldEdit(const TMultiDoc &document, std::int16_t field, const std::string &value, std::string &shown,
                      std::vector<std::string> &choices);
