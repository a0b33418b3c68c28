#pragma once

#include "runtime/records/QvTypes.h"

#include <cstdint>

// What a diagram document asks of its view while it changes diagrams, sizes them and walks their
// shapes. The diagram view implements it and hands it to its document when it is made; a
// document without a view (a new document before its window, a hidden model, a test) has none,
// and every call is then skipped.
class DiagramViewLink {
public:
    virtual ~DiagramViewLink() = default;

    // A cut or clear is in effect: the shapes it took away (fWasSelected) are hidden.
    virtual bool CutInEffect() const = 0;
    virtual void DeselectAll() = 0;
    virtual void Redraw() = 0;

    // Scroll bars, in image pixels. HasScrollBars is false while the window has none.
    virtual bool HasScrollBars() const = 0;
    virtual SPoint ScrollBarPositions() const = 0;
    virtual void SetScrollBarPositions(SPoint position) = 0;
    virtual void SetScrollRanges(std::int32_t width, std::int32_t height) = 0;

    // The drawing image: its size in pixels, and the change to a new size (false when the bitmap
    // cannot take it; the old one is kept).
    virtual std::int32_t ImageWidth() const = 0;
    virtual std::int32_t ImageHeight() const = 0;
    virtual bool ResizeImage(std::int32_t width, std::int32_t height) = 0;

    // The Table of Contents pane and the lock buttons of the window (no-ops while not shown).
    virtual void RebuildContents() = 0;
    virtual void ShowCurrentDiagramInContents() = 0;
    virtual void UpdateLockButtons() = 0;
    // Puts the window at the top of the window history.
    virtual void RecordWindowHistory() = 0;
    // Stores (or discards, when empty) the text of the in-place editor and closes it; saving,
    // menu set-up and zoom changes call it first. Nothing while no text is being edited.
    virtual void EndTextEdit(bool openNextLine) { (void)openNextLine; }
    // The document is being freed while the view still exists: the view lets go of it, so that
    // nothing it does afterwards (its own destruction included) reads the freed document.
    virtual void DocumentGone() {}
};
