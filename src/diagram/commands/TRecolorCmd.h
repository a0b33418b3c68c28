#pragma once

#include "diagram/commands/TMultiCmd.h"

#include <cstdint>
#include <vector>

// Gives the selected shapes of the document a line colour. Pictures keep theirs (message 505).
// Undo and redo act on the shapes this command changed, whatever is selected by then.
class TRecolorCmd : public TMultiCmd {
public:
    TRecolorCmd(SystemColor colour, TView *view);
    TRecolorCmd(SystemColor colour, TView *view, TMultiDoc *document);

    void Doit() override;
    void Undoit() override;
    void Redoit() override;

    SystemColor fColor = 0;

private:
    void restoreSelection();
    std::vector<std::int16_t> fChanged; // identifiers of the recoloured shapes
};

// Gives the selected shapes of the current diagram a fill (palette index, 0 the default) chosen in
// "Choose Background Color". Cancelled, it changes nothing and leaves nothing to undo.
class TBackgroundColorCmd : public TMultiCmd {
public:
    explicit TBackgroundColorCmd(TView *view);
    TBackgroundColorCmd(TView *view, TMultiDoc *document);

    void Doit() override;
    void Undoit() override;
    void Redoit() override;

    // Applies a chosen fill without asking (the dialog's answer; also for scripts and tests).
    void ApplyFill(std::int16_t fill);

private:
    void swapFills();
    std::vector<std::int16_t> fChanged;
};
