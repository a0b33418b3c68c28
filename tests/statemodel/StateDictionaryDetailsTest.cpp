// The idle refresh of the action lists that transitions and states show from their dictionary
// entries: built from the entry's definition, rebuilt when the entry changes, dropped once when
// the dictionary goes, and no work at all on the ticks in between.

#include "AppTestSupport.h"

#include "app/core/TFrameForm.h"
#include "app/documents/DocumentSlots.h"
#include "dictionary/model/TDDEntry.h"
#include "dictionary/document/TDictDoc.h"
#include "runtime/records/NameList.h"
#include "runtime/records/PointList.h"
#include "runtime/draw/DrawingState.h"
#include "shapes/ShapeParts.h"
#include "shapes/base/ShapeClasses.h"
#include "shapes/base/ShapeTypes.h"
#include "shapes/states/TState.h"
#include "shapes/states/TTransition.h"
#include "statemodel/StateModelParts.h"
#include "statemodel/document/TSTDDoc.h"
#include "statemodel/window/TSTDView.h"

#include <QTimer>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace statedictionarydetailstest {

// Unpacks a packed name list into a vector so that expectations can compare whole lists, order
// included. NextListName is the only thing that moves the cursor, which starts at 1, and its false
// return ends the loop.
std::vector<std::string> namesOf(const TypedBlock &list)
{
    std::vector<std::string> names;
    std::int16_t position = 1;
    std::string name;
    while (NextListName(position, list, name))
        names.push_back(name);
    return names;
}

// Holds one document with one view on it. The dictionary is optional and exists only after a test
// calls useDictionary.
class StateDictionaryDetailsTest : public apptest::FrameFixture {
protected:
    void SetUp() override
    {
        InitDrawingState();
        apptest::ResetFramework();
        RegisterShapeParts();
        RegisterStateModelParts();
        frame = std::make_unique<TFrameForm>();
        // With the timer stopped, no tick can slip in between the explicit UpdateDictionaryDetails
        // calls, whose return values the tests check one by one.
        frame->Timer1()->stop();
        doc = std::make_unique<TSTDDoc>();
        doc->ISTDDoc(kStateModelKind);
        doc->Method = 18; // Mealy-Moore, actions from the dictionary: transitions and states follow
        view = std::make_unique<TSTDView>(doc.get());
        doc->SetPageCount(1, 1);
    }
    void TearDown() override
    {
        // The slot is released before the dictionary is destroyed, so the slot table is not left
        // pointing at a dead object. A test that has already released the slot itself passes
        // through here a second time.
        if (dictionary) {
            ReleaseDocumentSlot(dictionary.get());
            dictionary.reset();
        }
        // The view was built on a raw pointer to the document, so it has to go first.
        view.reset();
        doc.reset();
        frame.reset();
        apptest::ResetFramework();
    }

    void useDictionary()
    {
        dictionary = std::make_unique<TDataDoc>("MDIC");
        // The reset comes before the registration, because afterwards it would undo it.
        ResetDocumentSlots();
        FindFreeDictionarySlot();
        ASSERT_TRUE(RegisterDictionarySlot(dictionary.get(), nullptr));
        doc->ListedInDictionary = true;
    }

    // Clones a shape of the given type, names it, places it and hands it to the document. The
    // returned pointer does not own the shape; it is null when the document refuses the shape or
    // the clone is not a Shape.
    template <class Shape>
    Shape *add(std::int16_t type, const std::string &name)
    {
        std::unique_ptr<TDgmShape> shape = CloneShapeOfType(type);
        shape->SetEntryName(name);
        if (auto *line = dynamic_cast<TTransition *>(shape.get())) {
            line->fPointlst = NewPointlstPair(SPoint{100, 100}, SPoint{200, 100});
            // The extent depends on the end points, so it is computed after they are set.
            line->CalcExtent();
        } else {
            shape->Move(SPoint{300, 300});
        }
        // Taken before the call below, which receives the owning pointer by reference and may
        // empty it.
        auto *raw = dynamic_cast<Shape *>(shape.get());
        if (!doc->AddShapeToDiagram(shape, true))
            return nullptr;
        return raw;
    }

    std::unique_ptr<TSTDDoc> doc;
    std::unique_ptr<TSTDView> view;
    std::unique_ptr<TDataDoc> dictionary;
};

TEST_F(StateDictionaryDetailsTest, ActionListsFollowTheEntriesAndIdleTicksBetweenChangesDoNothing)
{
    useDictionary();
    auto *event = add<TTransition>(kTransitionType, "Start");
    auto *state = add<TState>(kStateType, "Idle");
    auto *unknown = add<TTransition>(kTransitionType, "Ghost");
    ASSERT_TRUE(event && state && unknown);
    TDDEntry *start = dictionary->AddEntry("Start");
    // Each action ends with a carriage return, so this definition gives two names and no empty
    // third.
    start->Definition = "Open\rLog\r";
    dictionary->AddEntry("Idle")->Definition = "Wait\r";
    dictionary->fChangeCount++;

    EXPECT_TRUE(view->UpdateDictionaryDetails());
    EXPECT_EQ(namesOf(event->fActionStrs), (std::vector<std::string>{"Open", "Log"}));
    EXPECT_EQ(namesOf(state->fActionStrs), (std::vector<std::string>{"Wait"}));
    EXPECT_TRUE(unknown->fActionStrs.isNull());
    EXPECT_FALSE(view->UpdateDictionaryDetails()) << "nothing changed since the last tick";

    start->Definition = "Close\r";
    // A changed definition is announced twice, on the entry and on the dictionary.
    start->ChangeCount++;
    dictionary->fChangeCount++;
    EXPECT_TRUE(view->UpdateDictionaryDetails());
    EXPECT_EQ(namesOf(event->fActionStrs), (std::vector<std::string>{"Close"}));

    // The dictionary goes: the lists are dropped once, and later ticks leave the shapes alone.
    ReleaseDocumentSlot(dictionary.get());
    EXPECT_TRUE(view->UpdateDictionaryDetails());
    EXPECT_TRUE(event->fActionStrs.isNull());
    EXPECT_TRUE(state->fActionStrs.isNull());
    // Any value that a reset would not leave behind serves as a marker here.
    event->fSequenceNumber = 7;
    EXPECT_FALSE(view->UpdateDictionaryDetails());
    EXPECT_EQ(event->fSequenceNumber, 7) << "the marks are not reset at every tick";
}

TEST_F(StateDictionaryDetailsTest, MethodsWithoutDictionaryActionsKeepTheirLists)
{
    doc->Method = 13;
    auto *event = add<TTransition>(kTransitionType, "Start");
    ASSERT_NE(event, nullptr);
    // Filled by hand with no dictionary in place, so a refresh that ignored the method would show
    // up as a lost name.
    AddListName(event->fActionStrs, "Kept");
    EXPECT_FALSE(view->UpdateDictionaryDetails());
    EXPECT_EQ(namesOf(event->fActionStrs), (std::vector<std::string>{"Kept"}));
}

} // namespace statedictionarydetailstest
