#pragma once

#include "runtime/records/QvTypes.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class TDgmShape;
class TMultiDoc;
class TMultiView;
class TNode;
struct DgmRec;

// Cut and Copy of the levelled diagram kinds: every selected shape of the source's current
// diagram is cloned (unselected, shown) into `clip`, a clipboard document of the source's kind
// with its view; `adjust` then repairs each copy (the references it keeps to shapes that stay
// behind) and may bring icons along. The copies move so that the selection starts at the
// clipboard's drawing origin, the clipboard takes the source diagram's number, title and pages and
// is as large as what it holds (the paper with Shift held), and the application gets it as its
// private clipboard of `typeCode` (there must be an application). Answers the offset the copies were moved by; a paste
// in place moves them back by it. `wanted`, when given, leaves out the selected shapes it refuses.
using CopiedShapeRepair = std::function<void(const TDgmShape &original, TDgmShape &copy)>;
using CopiedShapeFilter = std::function<bool(const TDgmShape &original)>;
SPoint CopySelectionToClipboard(TMultiDoc &source, TMultiView &sourceView, std::unique_ptr<TMultiDoc> clip,
                                std::unique_ptr<TMultiView> clipView, const std::string &typeCode,
                                const CopiedShapeRepair &adjust, const CopiedShapeFilter &wanted = {});

// The steps of that copy, for the kinds whose copy adds to them.

// While it lives, a copy made with Shift held (read as the keyboard is now, beside the modifiers of
// the last mouse event) is a paper-size picture with the title block; the picture switches come
// back as they were, an image command's included.
class CopyPictureSwitches {
public:
    CopyPictureSwitches();
    ~CopyPictureSwitches();
    CopyPictureSwitches(const CopyPictureSwitches &) = delete;
    CopyPictureSwitches &operator=(const CopyPictureSwitches &) = delete;

private:
    bool fPaperSize;
    bool fTitleBlock;
};

// The clipboard's diagram takes the source diagram's number, title and pages; answers the two
// diagrams (both null when either is missing) for a kind that carries more of them.
std::pair<const DgmRec *, DgmRec *> CopyDiagramHeading(TMultiDoc &source, TMultiDoc &clip);
// The offset that moves the selection's extent to the clipboard's drawing origin; the print offset
// it passes through comes back as it was.
SPoint ClipboardOrigin(TMultiView &clipView, const SRect &extent);
// The paper of a paper-size picture: the source diagram's pages (false when there is no diagram).
bool CopyPaperSize(const TMultiDoc &source, SPoint &paper);
// Clones the shapes (unselected, shown) into the clipboard, each repaired by `adjust` and moved
// by `origin`.
void CloneIntoClipboard(const std::vector<TDgmShape *> &chosen, TMultiDoc &clip, SPoint origin,
                        const CopiedShapeRepair &adjust);
// Without a paper-size picture the clipboard is as large as what it holds.
void SizeClipboardToContents(TMultiDoc &clip);
// The application takes the clipboard's view (and with it the document) as its private clipboard
// of `typeCode`; the source view lends its title block while the picture is made.
void HandClipboardToApp(std::unique_ptr<TMultiDoc> clip, std::unique_ptr<TMultiView> clipView, TMultiView &sourceView,
                        const std::string &typeCode);

// Whether the document's shape of that identifier is selected (false when there is none).
bool IsShapeSelected(const TMultiDoc &document, std::int16_t id);
// A copied node keeps only the lines that are copied with it: the selected ones of `source`.
void KeepCopiedLines(const TMultiDoc &source, TNode &node);
