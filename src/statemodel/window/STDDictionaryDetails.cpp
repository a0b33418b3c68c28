// The idle refresh of the action lists that states and transitions show from their dictionary
// entries.
#include "diagram/model/ShapeIterators.h"
#include "dictionary/composition/MemberLists.h"
#include "dictionary/model/TDDEntry.h"
#include "dictionary/document/TDictDoc.h"
#include "runtime/records/NameList.h"
#include "shapes/states/TState.h"
#include "shapes/states/TTransition.h"
#include "statemodel/document/TSTDDoc.h"
#include "statemodel/window/TSTDView.h"

namespace {

bool transitionsFollow(std::int16_t method)
{
    return method == 14 || method == 18;
}

bool statesFollow(std::int16_t method)
{
    return method == 16 || method == 18 || method == 20;
}

// The action list of a shape that shows one by the method; null for any other shape.
TypedBlock *actionListOf(TDgmShape &shape, std::int16_t method)
{
    if (transitionsFollow(method))
        if (auto *transition = dynamic_cast<TTransition *>(&shape))
            return &transition->fActionStrs;
    if (statesFollow(method))
        if (auto *state = dynamic_cast<TState *>(&shape))
            return &state->fActionStrs;
    return nullptr;
}

TypedBlock nameList(const std::vector<std::string> &names)
{
    TypedBlock list;
    AddListName(list, "x");
    DeleteListName(list, 1);
    for (const std::string &name : names)
        AddListName(list, name);
    return list;
}

} // namespace

void TSTDView::DoIdle()
{
    UpdateDictionaryDetails();
    TMultiView::DoIdle();
}

bool TSTDView::UpdateDictionaryDetails()
{
    TSTDDoc &doc = *fStateDoc;
    const std::int16_t method = doc.Method;
    if (!transitionsFollow(method) && !statesFollow(method))
        return false;
    DgmRec *current = doc.UsedDiagram(doc.CurrentLevel);
    if (!current)
        return false;
    TDataDoc *dictionary = doc.ListedInDictionary ? CurrentDictionary() : nullptr;
    bool changed = false;
    if (dictionary) {
        if (dictionary != fDetailsDictionary) {
            // Another dictionary: the stamps of the last say nothing about this one.
            fDetailsDictionary = dictionary;
            doc.ResetSequenceMarks();
        }
        if (current->WorkMark != dictionary->fChangeCount) {
            ShapeWalk walk;
            TDgmShape *shape = nullptr;
            while (EachDiagramShapeDo(doc, walk, shape)) {
                TypedBlock *list = actionListOf(*shape, method);
                if (!list)
                    continue;
                const std::string name = shape->EntryName();
                const TDDEntry *entry = name.empty() ? nullptr : dictionary->EntryAt(dictionary->FindEntryID(name));
                if (!entry) {
                    if (!list->isNull() || shape->fSequenceNumber != 0) {
                        list->reset();
                        shape->fSequenceNumber = 0;
                        changed = true;
                    }
                } else if (shape->fSequenceNumber != entry->ChangeCount || list->isNull()) {
                    *list = nameList(SplitNameList(entry->Definition));
                    shape->fSequenceNumber = entry->ChangeCount;
                    changed = true;
                }
            }
            // The count is remembered even when no shape changed: the next tick has nothing to do.
            current->WorkMark = dictionary->fChangeCount;
            fDetailsMayExist = true;
        }
    } else if (fDetailsMayExist || fStripChangeCount != doc.fChangeCount) {
        // Without a dictionary the lists go once; the walk runs again only when the document
        // changed (a paste may bring lists along), not at every tick.
        ShapeWalk walk;
        TDgmShape *shape = nullptr;
        while (EachDocumentShapeDo(doc, walk, shape))
            if (TypedBlock *list = actionListOf(*shape, method); list && !list->isNull()) {
                list->reset();
                changed = true;
            }
        doc.ResetSequenceMarks();
        fDetailsDictionary = nullptr;
        fDetailsMayExist = false;
        fStripChangeCount = doc.fChangeCount;
    }
    if (changed)
        ForceRedraw();
    return changed;
}
