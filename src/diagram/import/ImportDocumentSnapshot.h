#pragma once

#include "diagram/model/DgmRec.h"
#include "diagram/model/KindStateSnapshot.h"
#include "runtime/files/TypedBlock.h"

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

class TDgmShape;
class TMultiDoc;
class TMyBitmap;

// The diagrams, shapes, icons and pictures of a diagram document as they were before an import,
// so that the import is one undoable step and a failed import leaves the document as it was.
// Taking it clones every shape; swapping it with the document moves shapes both ways without
// copying, so Undo and Redo are the same swap.
class ImportDocumentSnapshot {
public:
    ImportDocumentSnapshot();
    ~ImportDocumentSnapshot();
    ImportDocumentSnapshot(const ImportDocumentSnapshot &) = delete;
    ImportDocumentSnapshot &operator=(const ImportDocumentSnapshot &) = delete;

    // Copies the document's diagrams with clones of their shapes. False when a shape could not be
    // copied (the snapshot is then empty and must not be swapped in).
    bool Take(TMultiDoc &document);
    bool Taken() const { return fTaken; }
    // Lets go of everything kept.
    void Clear();
    // Keeps an icon (10000 to 10999) or picture (11000 to 11999) slot as it is now, before the
    // import changes it; a slot kept once stays as first kept.
    void KeepImageSlot(TMultiDoc &document, std::int16_t number);
    // Exchanges what the document holds with what the snapshot holds.
    void SwapWith(TMultiDoc &document);

private:
    struct Diagram {
        DgmRec record; // without its shape list
        std::vector<std::unique_ptr<TDgmShape>> shapes;
    };
    std::vector<Diagram> fDiagrams;
    std::unique_ptr<KindStateSnapshot> fKind; // the kind's own tables, when it has any
    std::map<std::int16_t, TypedBlock> fIcons;
    std::map<std::int16_t, std::unique_ptr<TMyBitmap>> fPictures;
    std::int16_t fCurrentLevel = 1;
    std::int16_t fNumberOfLevels = 1;
    std::int16_t fTableSize = 0;
    std::int16_t fLastID = 0;
    std::int16_t fNumberOfIcons = 0;
    std::int16_t fNumberOfPictures = 0;
    bool fTaken = false;
};
