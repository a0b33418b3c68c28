/*
 * Keeps a second state of a diagram document and exchanges it with the live one. Take clones the
 * shapes and copies the diagram records and counters, while KeepImageSlot adds single icon and
 * picture slots and has to run before a slot changes. SwapWith does nothing until Take has
 * succeeded. Each swap leaves the replaced state in the same members, so a further call reverses
 * it.
 */
#include "diagram/import/ImportDocumentSnapshot.h"

#include "diagram/model/TMultiDoc.h"
#include "runtime/draw/MyBitmap.h"
#include "shapes/base/TDgmShape.h"

#include <algorithm>
#include <utility>

namespace {

// Every field of a diagram record but its shape list.
void copyRecordFields(const DgmRec &from, DgmRec &to)
{
    // Both directions of the swap and Take go through this list, so a field added to DgmRec must
    // be added here too, or it keeps the document's present value after a swap.
    to.Used = from.Used;
    to.ImportMark = from.ImportMark;
    to.ParentDiagramID = from.ParentDiagramID;
    to.DiagramNumber = from.DiagramNumber;
    to.DiagramTitle = from.DiagramTitle;
    to.HPages = from.HPages;
    to.VPages = from.VPages;
    to.ScrollPosition = from.ScrollPosition;
    to.WorkMark = from.WorkMark;
    to.DiagramPresentation = from.DiagramPresentation;
    to.ShowLogical = from.ShowLogical;
    to.Locked = from.Locked;
    to.Comment = from.Comment;
    to.Fields = from.Fields;
}

} // namespace

// Defined here rather than in the header because the unique_ptr members need the complete shape
// and bitmap types, which the header only declares.
ImportDocumentSnapshot::ImportDocumentSnapshot() = default;
ImportDocumentSnapshot::~ImportDocumentSnapshot() = default;

void ImportDocumentSnapshot::Clear()
{
    fDiagrams.clear();
    fIcons.clear();
    fPictures.clear();
    fKind.reset();
    fTaken = false;
}

bool ImportDocumentSnapshot::Take(TMultiDoc &doc)
{
    fDiagrams.clear();
    fDiagrams.resize(doc.DgmArray.size());
    try {
        for (std::size_t i = 0; i < doc.DgmArray.size(); ++i) {
            const DgmRec &record = doc.DgmArray[i];
            copyRecordFields(record, fDiagrams[i].record);
            if (record.ShapeList)
                for (const std::unique_ptr<TDgmShape> &shape : record.ShapeList->Shapes())
                    fDiagrams[i].shapes.push_back(shape->CloneShape());
        }
    } catch (...) {
        fDiagrams.clear();
        fTaken = false;
        return false;
    }
    fKind.reset();
    // A document that is no KindSnapshotSource leaves fKind null, and SwapWith then skips that
    // step.
    if (auto *source = dynamic_cast<KindSnapshotSource *>(&doc))
        fKind = source->TakeKindSnapshot();
    fCurrentLevel = doc.CurrentLevel;
    fNumberOfLevels = doc.NumberOfLevels;
    fTableSize = static_cast<std::int16_t>(doc.ShapeTable().size());
    fLastID = doc.LastID;
    fNumberOfIcons = doc.NumberOfIcons;
    fNumberOfPictures = doc.NumberOfPictures;
    fTaken = true;
    return true;
}

void ImportDocumentSnapshot::KeepImageSlot(TMultiDoc &doc, std::int16_t number)
{
    if (number >= kFirstUserIcon && number < kFirstUserIcon + kImageTableSlots) {
        if (fIcons.count(number))
            return;
        const TypedBlock *icon = doc.UserIcon(number);
        // A slot without an icon is kept as an empty block, so that the swap can empty it again.
        // Pictures use a null pointer likewise.
        fIcons.emplace(number, icon ? CopyTypedBlock(*icon, kIconType) : TypedBlock{});
    } else if (number >= kFirstPicture && number < kFirstPicture + kImageTableSlots) {
        if (fPictures.count(number))
            return;
        const TMyBitmap *picture = doc.Picture(number);
        fPictures.emplace(number, picture ? std::make_unique<TMyBitmap>(*picture) : nullptr);
    }
}

void ImportDocumentSnapshot::SwapWith(TMultiDoc &doc)
{
    if (!fTaken)
        return;
    // Every shape leaves the document before any comes back, so no identifier is held twice.
    std::vector<Diagram> current(doc.DgmArray.size());
    for (std::size_t i = 0; i < doc.DgmArray.size(); ++i) {
        copyRecordFields(doc.DgmArray[i], current[i].record);
        // Diagram numbers count from 1 while DgmArray counts from 0, so index 0 is diagram 1.
        current[i].shapes = doc.TakeDiagramShapes(static_cast<std::int16_t>(i + 1));
    }
    const std::int16_t currentTableSize = static_cast<std::int16_t>(doc.ShapeTable().size());
    if (fTableSize >= 1)
        doc.SetShapeTableSize(fTableSize);

    // AddShapeToDiagram takes no diagram number, so CurrentLevel is set to each diagram in turn
    // and put back before it is itself swapped below.
    const std::int16_t keptLevel = doc.CurrentLevel;
    for (std::size_t i = 0; i < doc.DgmArray.size() && i < fDiagrams.size(); ++i) {
        DgmRec &record = doc.DgmArray[i];
        Diagram &kept = fDiagrams[i];
        copyRecordFields(kept.record, record);
        if (!record.Used) {
            record.ShapeList.reset();
            continue;
        }
        if (!record.ShapeList)
            record.ShapeList = std::make_unique<TDgmShapeList>();
        doc.CurrentLevel = static_cast<std::int16_t>(i + 1);
        for (std::unique_ptr<TDgmShape> &shape : kept.shapes) {
            // The plain pointer is taken first, because the call may move the shape out of the
            // unique_ptr.
            TDgmShape *added = shape.get();
            if (doc.AddShapeToDiagram(shape, false))
                doc.SetShapeTableEntry(added);
        }
        kept.shapes.clear();
    }
    doc.CurrentLevel = keptLevel;
    fDiagrams = std::move(current);

    // The keys stay and only the contents change places: icon 10003 belongs to UserIcons[3].
    for (auto &[number, icon] : fIcons) {
        TypedBlock &slot = doc.UserIcons[static_cast<std::size_t>(number - kFirstUserIcon)];
        std::swap(slot, icon);
    }
    for (auto &[number, picture] : fPictures) {
        std::unique_ptr<TMyBitmap> &slot = doc.Pictures[static_cast<std::size_t>(number - kFirstPicture)];
        std::swap(slot, picture);
    }

    if (fKind)
        fKind->SwapWith(doc);
    std::swap(doc.CurrentLevel, fCurrentLevel);
    std::swap(doc.NumberOfLevels, fNumberOfLevels);
    std::swap(doc.LastID, fLastID);
    std::swap(doc.NumberOfIcons, fNumberOfIcons);
    std::swap(doc.NumberOfPictures, fNumberOfPictures);
    fTableSize = currentTableSize;
    // When the level swapped in is no used diagram, the first used one becomes current, or 1 if
    // there is none.
    if (!doc.UsedDiagram(doc.CurrentLevel)) {
        std::int16_t first = 0;
        doc.CurrentLevel = doc.NextUsedDiagram(first) ? first : 1;
    }
    doc.ReservedID = 0;
}
