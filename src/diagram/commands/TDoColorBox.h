#pragma once

#include "diagram/commands/TMultiCmd.h"
#include "diagram/model/DiagramDocHeader.h"

#include <array>
#include <cstdint>

// The Default Color command (1809): opens the "Default Color" dialog of the document's kind and
// notation. OK keeps the new colours for new shapes; Apply Globally also recolours every shape of
// the document by the kind's colour rule; Cancel puts the old colours back. Undoable unless
// cancelled.
class TDoColorBox : public TMultiCmd {
public:
    TDoColorBox(CommandNumber number, TView *view);
    TDoColorBox(CommandNumber number, TView *view, TMultiDoc *document);

    void Doit() override;
    void Undoit() override;
    void Redoit() override;

    std::array<RGBColor, kDefaultColorSlots> BeforeColors{};
    std::array<RGBColor, kDefaultColorSlots> AfterColors{};
    std::int16_t DialogResult = 0; // 1 OK, 6 Apply Globally
};

// Recolours every shape of the document by its kind's colour rule (shapes the rule does not name
// keep their colour) and redraws.
void ApplyDefaultColors(TMultiCmd &command);
