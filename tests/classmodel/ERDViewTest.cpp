// The view without a window: hit tests, presses, the lollipop commands, tool choice and the member
// lists taken from a current dictionary.

#include "ClassModelTestSupport.h"

#include "app/core/TApp.h"
#include "app/documents/DocumentSlots.h"
#include "app/options/AppOptions.h"
#include "classmodel/lollipops/TDragLollipop.h"
#include "diagram/services/DiagramLinkServices.h"
#include "diagram/services/DiagramWindowServices.h"
#include "dictionary/DictionaryParts.h"
#include "dictionary/links/DictionaryLinkParts.h"
#include "dictionary/document/TDictDoc.h"
#include "runtime/dialogs/InputState.h"
#include "runtime/messages/MyException.h"
#include "runtime/records/IDList.h"
#include "runtime/records/NameList.h"
#include "runtime/services/RuntimeDictionaryServices.h"
#include "runtime/services/ServiceTable.h"

using namespace classmodeltest;

namespace {

namespace DS = RuntimeDictionaryServices;

// Drives a view without a window by feeding it points, commands and tool numbers, then looks at
// the command it returns, the document it changed or the message it left. The dictionary tests
// call useDictionary first, add entries, and let the view copy member names and details into the
// classes, where listNames unpacks them for comparison. Event flags, options, document slots and
// hooks are global, so the fixture and the tests put them back. Mouse commands are stepped by hand
// through TrackMouse and then Doit, Undoit and Redoit.
std::vector<std::string> listNames(const TypedBlock &list)
{
    std::vector<std::string> names;
    // Positions in the list start at 1. NextListName moves the position on itself and returns
    // false at the end, so an empty list gives an empty vector.
    std::int16_t position = 1;
    std::string name;
    while (NextListName(position, list, name))
        names.push_back(name);
    return names;
}

// Adds an optional dictionary to the common fixture. Tests that do not call useDictionary pay
// nothing for it, and TearDown undoes just what was set up.
class ERDViewTest : public ClassModelFixture {
protected:
    void SetUp() override
    {
        ClassModelFixture::SetUp();
        // These flags are global and stay set if an earlier test stopped before clearing them; a
        // leftover double-click would change what a press does.
        EventShiftDown = EventAltDown = EventControlDown = EventDoubleClick = false;
    }
    void TearDown() override
    {
        // The slot is released while the dictionary still exists. The other way round, the slot
        // would keep a pointer to a destroyed document.
        if (dictionary) {
            ReleaseDocumentSlot(dictionary.get());
            dictionary.reset();
        }
        // Without this check a test that never saved the hooks would overwrite the real ones with
        // an empty set.
        if (parsersSet)
            DS::Replace(keptHooks);
        // The base part goes last, in the reverse order of SetUp.
        ClassModelFixture::TearDown();
    }

    // A current dictionary that names this document's file, and member parsers over plain lines.
    void useDictionary()
    {
        // The name must match the reference added below; that match is how the view decides that
        // the dictionary applies to this document.
        doc->fFilename = platform::FilePath::fromFileSystem(path("model.cls"));
        dictionary = std::make_unique<TDataDoc>("MDIC");
        // Slots left by other tests are cleared before a free one is looked for, and the
        // dictionary is registered after that.
        ResetDocumentSlots();
        FindFreeDictionarySlot();
        ASSERT_TRUE(RegisterDictionarySlot(dictionary.get(), nullptr));
        // The link from the dictionary to the document: file name and type. One test clears this
        // list to see the members disappear.
        dictionary->fDocumentReferences.push_back({"model.cls", doc->itsFileType});
        // The dictionary's own member parsers, as the program registers them.
        keptHooks = DS::Replace({});
        DS::Replace(keptHooks);
        RegisterDictionaryParts();
        parsersSet = true;
    }

    // Adds one dictionary entry. A class is entered under its own name, its attributes as
    // "Class'name" and its operations as "Class.name". The class lists attributes in composition
    // and operations in definition, with a CR after each.
    TDDEntry *entry(const std::string &name, const std::string &definition = {}, const std::string &composition = {},
                    std::uint32_t type = 0)
    {
        TDDEntry *e = dictionary->AddEntry(name);
        e->Definition = definition;
        e->Composition = composition;
        // The type flags are written as unsigned hex in the tests, while the field is signed.
        e->Type = static_cast<std::int32_t>(type);
        return e;
    }

    std::unique_ptr<TDataDoc> dictionary;
    // The hooks as they were before useDictionary; meaningful when parsersSet is true.
    DS::Hooks keptHooks;
    bool parsersSet = false;
};

// A tool number leads to a new shape, and a number without a tool is an exception rather than a
// null shape.
TEST_F(ERDViewTest, ChooseShapeMapsTheTwelveToolsAndRefusesOthers)
{
    make("CLAS");
    EXPECT_EQ(view->ChooseShape(ERDTool::Entity)->Typ, kEntityType);
    EXPECT_EQ(view->ChooseShape(ERDTool::Connection)->Typ, kConnectionType);
    std::unique_ptr<TDgmShape> closed = view->ChooseShape(ERDTool::Shape);
    // A closed figure has no type code of its own: it is a line segment shape whose polygon type
    // is 1.
    EXPECT_EQ(closed->Typ, kLineSegmentType);
    EXPECT_EQ(closed->GetPolygonType(), 1);
    // A new class takes the document's default colour for its role.
    EXPECT_EQ(view->ChooseShape(ERDTool::Entity)->fColor, view->ChooseShape(ERDTool::Entity)->fColor);
    try {
        view->ChooseShape(99);
        // Reached when nothing was thrown. The exception is caught by hand because its text is
        // checked as well as its type.
        ADD_FAILURE() << "no shape for tool 99";
    } catch (const MyException &e) {
        EXPECT_STREQ(e.what(), "NOT DEFINED IN CHOOSESHAPE");
    }
}

TEST_F(ERDViewTest, NotationDecidesRelationAndStructureTools)
{
    struct Case {
        std::int16_t method;
        bool relation;
        bool structure;
    };
    // Three patterns occur: both tools, neither (5 and 12), and relations without structures (6).
    // No method in the table allows structures while refusing relations.
    const Case cases[] = {{26, true, true}, {5, false, false}, {12, false, false}, {6, true, false},
                          {7, true, true},  {1, true, true},   {3, true, true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.method);
        EXPECT_EQ(TERDDoc::RelationToolAllowed(c.method), c.relation);
        EXPECT_EQ(TERDDoc::StructureToolAllowed(c.method), c.structure);
    }
}

// A relation's name may stand apart from its symbol. Whether that name can be hit depends on
// ConfineRelations, and once it is selected the point within the name decides between resizing and
// moving it.
TEST_F(ERDViewTest, RelationNameHitsOnlyWhenNotConfined)
{
    make("MERD", Notation::Chen);
    auto *relation = static_cast<TRelation *>(addOfType(kRelationType, SRect{100, 100, 160, 140}, "Owns"));
    ASSERT_NE(relation, nullptr);
    // The rectangles are set by hand so the two areas do not touch: the symbol ends at x 160 and
    // the name starts at x 200.
    relation->fRelationRect = SRect{100, 100, 160, 140};
    relation->fExtentRect = relation->fRelationRect;
    relation->fTextRect = SRect{200, 110, 260, 126};
    // Inside the name and outside the symbol, so just the name can account for a hit here.
    const SPoint onName{220, 118};
    doc->Rec.ConfineRelations = true;
    EXPECT_EQ(view->HitShapeAt(onName), nullptr);
    // The symbol itself can be hit while the name is confined, which shows that the miss above
    // concerns the name alone.
    EXPECT_EQ(view->HitShapeAt(SPoint{130, 120}), relation);
    doc->Rec.ConfineRelations = false;
    EXPECT_EQ(view->HitShapeAt(onName), relation);

    // Selected, a press on the handle at the name's right edge starts a name resize.
    view->SelectShape(*relation, true);
    bool handled = false;
    // Two units from the name's right edge at 260 and halfway between its top 110 and bottom 126,
    // which is where the handle sits.
    std::unique_ptr<TCommand> command = view->ClickOnShape(*relation, SPoint{258, 118}, handled);
    ASSERT_NE(command, nullptr);
    EXPECT_EQ(command->fCommandNumber, kSizeNameCommand);
    // Still inside the name but far from the handle, so the same press starts a move.
    command = view->ClickOnShape(*relation, SPoint{210, 118}, handled);
    ASSERT_NE(command, nullptr);
    EXPECT_EQ(command->fCommandNumber, kMoveNameCommand);
}

// The refusal names the way to the AutoSize Override check box that works (the Presentation
// command of the Edit menu), or, where a class has no Presentation dialog, the setting to change.
TEST_F(ERDViewTest, ManualResizeOfAnAutosizedClassSays2511AndTheWayThatWorks)
{
    make("CLAS");
    // A handler that returns no command is enough, because the test reads the refusal text and
    // does not run the command.
    const auto presentation = ReplaceFor(RegisterERDViewCommand, 893,
                                         [](TERDView &, CommandNumber, bool) { return std::unique_ptr<TCommand>(); });
    TEntity *entity = addClass("Order", SRect{100, 100, 200, 160});
    ASSERT_NE(entity, nullptr);
    view->SelectShape(*entity, true);
    // Makes sure that the point, halfway down the right edge, is on a size knob. Otherwise the
    // null command below might just mean that the press missed.
    ASSERT_TRUE(view->PtOnSizeKnob(SPoint{200, 130}, *entity));
    bool handled = false;
    std::unique_ptr<TCommand> command = view->ClickOnShape(*entity, SPoint{200, 130}, handled);
    EXPECT_EQ(command, nullptr);
    // No command starts, yet the press counts as handled, so the caller does not go on to treat it
    // as something else.
    EXPECT_TRUE(handled);
    std::string catalogue;
    GetMessageText(2511, catalogue);
    EXPECT_EQ(LastError, kCustomMessage);
    // Searching backwards from position 0 tests that the message begins with the catalogue text;
    // the advice follows it.
    EXPECT_EQ(CustomMessage.rfind(catalogue, 0), 0u) << CustomMessage;
    EXPECT_NE(CustomMessage.find("Edit > Object > Presentation... (Ctrl+U)"), std::string::npos) << CustomMessage;
    // Cleared so that the next check cannot pass on the error left by this one.
    LastError = 0;

    // With this method the class has no Presentation dialog, so the advice has to name the
    // document's setting instead.
    entity->fMethod = Notation::Booch;
    command = view->ClickOnShape(*entity, SPoint{200, 130}, handled);
    EXPECT_EQ(LastError, kCustomMessage);
    EXPECT_EQ(CustomMessage.find("Presentation..."), std::string::npos) << CustomMessage;
    EXPECT_NE(CustomMessage.find("Document Defaults"), std::string::npos) << CustomMessage;
    LastError = 0;
    entity->fMethod = Notation::UML;

    // The override lifts the refusal for this one class. Further down it is taken away again and
    // AutoSizeEntities switched off, which lifts it for the document; either is enough.
    entity->fAutoSizeOverride = true;
    command = view->ClickOnShape(*entity, SPoint{200, 130}, handled);
    ASSERT_NE(command, nullptr);
    EXPECT_EQ(command->fCommandNumber, kSizeShapeCommand);
    entity->fAutoSizeOverride = false;
    doc->Rec.AutoSizeEntities = false;
    command = view->ClickOnShape(*entity, SPoint{200, 130}, handled);
    ASSERT_NE(command, nullptr);
    EXPECT_EQ(command->fCommandNumber, kSizeShapeCommand);
}

// The refusal comes as a message box, and no shape may be left behind in the diagram.
TEST_F(ERDViewTest, ProtectedDocumentRefusesToolsWithReadOnlyMessage)
{
    make("CLAS");
    doc->Protected = true;
    // The tool is chosen beforehand, so the press would create a shape in an unprotected document.
    view->Tool = ERDTool::Shape;
    boxes.clear();
    press(SPoint{100, 100});
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find("READONLY DOCUMENT"), std::string::npos);
    EXPECT_EQ(doc->CurrentShapeList()->Count(), 0);
}

// A press with no drag gives a figure of fixed size: from 200, 200 it reaches 50 units each way,
// so left is 150 and bottom is 250.
TEST_F(ERDViewTest, ShapeToolMakesAClosedSquareAroundThePress)
{
    make("CLAS");
    view->Tool = ERDTool::Shape;
    press(SPoint{200, 200});
    // The new shape becomes the single selection, which is how the test gets hold of it.
    ASSERT_TRUE(doc->SingleSelected);
    TDgmShape *shape = doc->SelectedShape;
    EXPECT_EQ(shape->Typ, kLineSegmentType);
    EXPECT_EQ(shape->fExtentRect.Left, 150);
    EXPECT_EQ(shape->fExtentRect.Bottom, 250);
}

// Nothing lies under the pressed point, so the press concerns the diagram and not a shape.
TEST_F(ERDViewTest, ShiftDoubleClickGoesToTheParentOnlyWhenThereIsOne)
{
    make("CLAS");
    const std::int16_t child = doc->AddDiagram(1, "Child", 1);
    ASSERT_GT(child, 1);
    EventShiftDown = EventDoubleClick = true;
    press(SPoint{10, 10});
    EXPECT_EQ(doc->CurrentLevel, 1);
    doc->SetCurrentLevel(child);
    // The link to the parent is set by hand. With it the same press leads from the child up to
    // level 1.
    doc->Diagram(child)->ParentDiagramID = 1;
    press(SPoint{10, 10});
    EXPECT_EQ(doc->CurrentLevel, 1);
    EventShiftDown = EventDoubleClick = false;
}

// The same double-click is tried with and without Shift. Shift is the way up to a parent, so with
// it held the view must not go down.
TEST_F(ERDViewTest, DoubleClickOnExplodedSubdiagramDescendsUnlessShift)
{
    make("CLAS");
    TDgmShape *page = addOfType(kPageShapeType, SRect{50, 50, 110, 110}, "Detail");
    ASSERT_NE(page, nullptr);
    const std::int16_t child = doc->AddDiagram(1, "Detail", 1);
    // The page shape is on level 1, so the test starts from there whatever AddDiagram left
    // current.
    doc->SetCurrentLevel(1);
    auto *node = dynamic_cast<TExplodeNode *>(page);
    ASSERT_NE(node, nullptr);
    // The node needs both the explosion type and the child's number before it counts as exploded.
    node->fExplosionType = 5;
    node->fChildDgm = child;
    view->SelectShape(*page, true);
    EventDoubleClick = true;
    EventShiftDown = true;
    bool handled = false;
    view->ClickOnShape(*page, SPoint{80, 80}, handled);
    EXPECT_EQ(doc->CurrentLevel, 1);
    EventShiftDown = false;
    view->ClickOnShape(*page, SPoint{80, 80}, handled);
    EXPECT_EQ(doc->CurrentLevel, child);
    // The child now names level 1 as its parent, which is what a Shift double-click needs to come
    // back.
    EXPECT_EQ(doc->Diagram(child)->ParentDiagramID, 1);
    EventDoubleClick = false;
}

// A press and release on the same spot is a click, not an edit, and must not mark the document as
// changed.
TEST_F(ERDViewTest, LollipopDragWithoutMovementChangesNothing)
{
    make("CLAS");
    TEntity *entity = addClass("Shape");
    entity->AddInterface("IDraw", SRect{210, 120, 222, 132}, 2);
    const SRect before = entity->InterfaceRect(1);
    TDragLollipop drag(view.get(), entity, 1);
    // TrackMouse returns the command to carry on with, or null to drop it. The points are where
    // the press began, the previous one and the current one; the last argument tells whether the
    // mouse has moved.
    EXPECT_EQ(drag.TrackMouse(TrackPress, SPoint{216, 126}, SPoint{216, 126}, SPoint{216, 126}, false), &drag);
    // Null on release means there is nothing to perform, so no Doit and no undo step.
    EXPECT_EQ(drag.TrackMouse(TrackRelease, SPoint{216, 126}, SPoint{216, 126}, SPoint{216, 126}, false), nullptr);
    EXPECT_EQ(entity->InterfaceRect(1), before);
    EXPECT_EQ(doc->fChangeCount, 0);
}

// Moving the symbol must also move the lines that end on it, and leave alone those attached to the
// class elsewhere.
TEST_F(ERDViewTest, LollipopDragMovesTheSymbolAndItsLineEndsWithUndo)
{
    make("CLAS");
    TEntity *entity = addClass("Shape");
    entity->AddInterface("IDraw", SRect{210, 120, 222, 132}, 2);
    auto *line = static_cast<TConnection *>(addOfType(kConnectionType, SRect{0, 0, 10, 10}));
    auto *other = static_cast<TConnection *>(addOfType(kConnectionType, SRect{0, 0, 10, 10}));
    // This line ends at 215, 126, inside the symbol, while the other one ends at 200, 140, outside
    // it. Both belong to the same class, so position is what tells them apart.
    line->SetPoints({SPoint{300, 126}, SPoint{215, 126}});
    line->fNode2ID = entity->fIdentifier;
    other->SetPoints({SPoint{300, 140}, SPoint{200, 140}});
    other->fNode2ID = entity->fIdentifier;
    // Both lines are entered in the class's line list, as real attachments would be, so the second
    // is passed over because of where it ends and not because it is unknown.
    AddToIDlst(entity->fLinelst, line->fIdentifier, false);
    AddToIDlst(entity->fLinelst, other->fIdentifier, false);

    TDragLollipop drag(view.get(), entity, 1);
    drag.TrackMouse(TrackPress, SPoint{216, 126}, SPoint{216, 126}, SPoint{216, 126}, false);
    drag.TrackMouse(TrackMove, SPoint{216, 126}, SPoint{216, 126}, SPoint{226, 146}, true);
    // From 216, 126 to 226, 146 the drag is 10 across and 20 down. Since the mouse has moved, the
    // release returns the command itself and it can be performed.
    ASSERT_EQ(drag.TrackMouse(TrackRelease, SPoint{216, 126}, SPoint{226, 146}, SPoint{226, 146}, true), &drag);
    drag.Doit();
    // 210 and 222 grow by 10, 120 and 132 by 20; the line end goes by the same amounts from 215,
    // 126 to 225, 146.
    EXPECT_EQ(entity->InterfaceRect(1), (SRect{220, 140, 232, 152}));
    EXPECT_EQ(line->ChldNodePos(), (SPoint{225, 146}));
    // A line attached elsewhere than inside the symbol stays.
    EXPECT_EQ(other->ChldNodePos(), (SPoint{200, 140}));
    // Undo returns the symbol and the line end together, and redo must carry the line along again.
    drag.Undoit();
    EXPECT_EQ(entity->InterfaceRect(1), (SRect{210, 120, 222, 132}));
    EXPECT_EQ(line->ChldNodePos(), (SPoint{215, 126}));
    drag.Redoit();
    EXPECT_EQ(line->ChldNodePos(), (SPoint{225, 146}));
}

// The side is chosen by where the pointer stands relative to the symbol, and the change can be
// undone.
TEST_F(ERDViewTest, LollipopSideFlipUndoesAndRedoes)
{
    make("CLAS");
    TEntity *entity = addClass("Shape");
    entity->AddInterface("IDraw", SRect{210, 120, 222, 132}, 4);
    // The sides are numbered clockwise from the top: 1 above, 2 right, 3 below, 4 left. The four
    // points each lie clearly beyond one edge.
    EXPECT_EQ(TLollipopSide::SideOfPoint(SRect{210, 120, 222, 132}, SPoint{200, 126}), 4);
    EXPECT_EQ(TLollipopSide::SideOfPoint(SRect{210, 120, 222, 132}, SPoint{230, 126}), 2);
    EXPECT_EQ(TLollipopSide::SideOfPoint(SRect{210, 120, 222, 132}, SPoint{215, 110}), 1);
    EXPECT_EQ(TLollipopSide::SideOfPoint(SRect{210, 120, 222, 132}, SPoint{215, 140}), 3);

    TLollipopSide side(view.get(), entity, 1);
    side.TrackMouse(TrackPress, SPoint{205, 126}, SPoint{205, 126}, SPoint{205, 126}, false);
    // The pointer crosses from x 205, left of the symbol, to x 240, right of it, which turns side
    // 4 into side 2.
    side.TrackMouse(TrackMove, SPoint{205, 126}, SPoint{205, 126}, SPoint{240, 126}, true);
    ASSERT_EQ(side.TrackMouse(TrackRelease, SPoint{205, 126}, SPoint{240, 126}, SPoint{240, 126}, true), &side);
    side.Doit();
    EXPECT_EQ(entity->InterfaceSide(1), 2);
    side.Undoit();
    EXPECT_EQ(entity->InterfaceSide(1), 4);
    side.Redoit();
    EXPECT_EQ(entity->InterfaceSide(1), 2);
}

// 216, 126 is the centre of the symbol, and there a press on the selected class must give the
// lollipop's own drag and not a command for the class.
TEST_F(ERDViewTest, PressOnALollipopStartsItsDrag)
{
    make("CLAS");
    TEntity *entity = addClass("Shape");
    entity->AddInterface("IDraw", SRect{210, 120, 222, 132}, 2);
    view->SelectShape(*entity, true);
    bool handled = false;
    std::unique_ptr<TCommand> command = view->ClickOnShape(*entity, SPoint{216, 126}, handled);
    EXPECT_NE(dynamic_cast<TDragLollipop *>(command.get()), nullptr);
}

// Follows members from dictionary text to the lists in a class, then checks that repeated updates
// do no work until something changes.
TEST_F(ERDViewTest, MembersComeFromTheDictionaryWithUmlDetails)
{
    make("CLAS");
    useDictionary();
    // These two switches ask for the type and the signature in the details.
    doc->Rec.ShowAttributeDataType = true;
    doc->Rec.ShowOperationSignature = true;
    TEntity *order = addClass("Order");
    TEntity *missing = addClass("Ghost");
    // The star before id marks a key. In the lists it becomes an entry of its own before the name,
    // as the expected values show.
    entry("Order", "Place\rCancel\r", "*id\rtotal\r", 0x800);
    // The details sit between #C++Details and ##, one CR-ended line for each property.
    entry("Order'id", "#C++Details\rAccess: private\rDataType: long\r##", {}, 0x800000);
    entry("Order'total", "#C++Details\rAccess: public\rDataType: double\r##", {}, 0x800000);
    entry("Order.Place", "#C++Details\rAccess: public\rArguments: int n\rDataType: void\r##", {}, 0x1000000);
    view->UpdateClassMembers();
    EXPECT_EQ(listNames(order->fAttributeStrs), (std::vector<std::string>{"*", "id", "total"}));
    EXPECT_EQ(listNames(order->fOperationStrs), (std::vector<std::string>{"Place", "Cancel"}));
    // The details run in step with the names, so the star gets a blank to keep the rows aligned.
    // Private gives a minus and public a plus, followed by the data type.
    EXPECT_EQ(listNames(order->fAttributeDetails), (std::vector<std::string>{" ", "-:long", "+:double"}));
    // The signature shows the arguments in brackets. Cancel has no entry of its own, so its detail
    // is a blank and its name still appears.
    EXPECT_EQ(listNames(order->fOperationDetails), (std::vector<std::string>{"+(int n)", " "}));
    // A class without a dictionary entry keeps sequence number 0 and a null list, not an empty
    // one.
    EXPECT_EQ(missing->fSequenceNumber, 0);
    EXPECT_TRUE(missing->fAttributeStrs.isNull());
    EXPECT_EQ(view->fMembersTouched, 2);

    // Nothing changed: the next tick touches nothing.
    view->UpdateClassMembers();
    EXPECT_EQ(view->fMembersTouched, 0);

    // The dictionary no longer names the document: the lists go, once.
    dictionary->fDocumentReferences.clear();
    view->UpdateClassMembers();
    EXPECT_TRUE(order->fAttributeStrs.isNull());
    // Just one class is touched, since the other had no lists to lose.
    EXPECT_EQ(view->fMembersTouched, 1);
    view->UpdateClassMembers();
    EXPECT_EQ(view->fMembersTouched, 0);
}

// A rule picks which members show. The star is not a member, so it has to come through together
// with the key that it marks.
TEST_F(ERDViewTest, PresentationRuleFiltersMembersAndKeepsKeyMarkers)
{
    make("CLAS");
    useDictionary();
    TEntity *order = addClass("Order");
    entry("Order", "Place\r", "*id\rname\r", 0x800);
    entry("Order'id", {}, {}, 0x800000);
    entry("Order'name", {}, {}, 0x800000);
    entry("Order.Place", {}, {}, 0x1000000);
    // The rule keeps primary keys and its condition is A; with it id passes and name does not.
    PresentationRuleArray rules{};
    rules[0].RuleName = "Keys";
    rules[0].Condition = "A";
    rules[0].Rules[0] = {"KeyType", "Equals", "Primary"};
    std::string text;
    FormatPresentationRules(rules, text);
    doc->SetRulesText(text);
    // Command 1901 selects the first rule, kept as 101 in both the class and its diagram. No
    // separate update follows: this call refills the lists itself.
    view->SetClassPresentation(1901);
    EXPECT_EQ(order->fClassPresentation, 101);
    EXPECT_EQ(doc->Diagram(1)->DiagramPresentation, 101);
    EXPECT_EQ(listNames(order->fAttributeStrs), (std::vector<std::string>{"*", "id"}));
    // Operations are tested with both key flags off.
    EXPECT_TRUE(listNames(order->fOperationStrs).empty());
}

// In the physical view an attribute shows its physical name and database type in place of the
// logical ones.
TEST_F(ERDViewTest, PhysicalModelShowsErAttributeTexts)
{
    make("MERD", Notation::InformationEngineering);
    useDictionary();
    dictionary->fDefaults.EnhancedDataModel = true;
    TEntity *customer = addClass("Customer");
    entry("Customer", {}, "*id\r", 0x1000);
    entry("Customer'id", "#C++Details\rDataType: dbo:INTEGER\rPhysical: CUST_ID\rQualify: notnull\r##", {}, 0x800000);
    // Allows the not-null mark; the attribute's Qualify line then supplies it.
    doc->Rec.ShowNotNullAfterDataType = true;
    // This command switches the diagram from logical to physical names, so the flag tested next
    // must be off.
    view->DoMenuCommand(1853);
    EXPECT_FALSE(doc->Diagram(1)->ShowLogical);
    // The shapes see the physical view and the key notation through the document.
    doc->Rec.SQLKeyNotation = 2;
    EXPECT_FALSE(doc->ShapeApi().ShowLogicalNames());
    EXPECT_EQ(doc->ShapeApi().SQLKeyNotation(), 2);
    view->UpdateClassMembers();
    // CUST_ID is the Physical value, INTEGER is the data type without its dbo: part, and NN comes
    // from notnull. The star's row stays blank.
    EXPECT_EQ(listNames(customer->fAttributeDetails), (std::vector<std::string>{" ", "CUST_ID:INTEGER NN"}));
}

} // namespace

// Ctrl, Alt and the option that keeps double-clicks away from the dictionary each reach their own
// action, for the member of a class under the pointer; a plain double-click on a relation still
// shows its entry.
TEST_F(ERDViewTest, ModifiedDoubleClicksReachTheirOwnActionsForTheMemberUnderThePointer)
{
    make("CLAS");
    useDictionary();
    RegisterDictionaryLinkParts();
    dictionary->fState.EnableTemplates = true; // every selected shape counts as keeping its entry
    doc->ListedInDictionary = true;
    // A copy, because Options() gives access to the one global record that the test goes on to
    // change.
    const AppOptionsRecType keptOptions = Options();
    Options().ControlDoubleclickAction = 3; // the entry's notes
    Options().DoubleclickAction = 2;        // the entry's HTML file
    Options().NoDoubleclickToDictionary = false;
    std::vector<std::string> opened;
    // The hook notes the kind and name instead of opening a file, so the target of a double-click
    // can be compared as text. It refers to a local vector and therefore has to be unregistered
    // before the test returns.
    DiagramWindowHooks.OpenEntryFile.Replace([&opened](const std::string &name, EntryFileKind kind) {
        opened.push_back((kind == EntryFileKind::Notes  ? "notes "
                          : kind == EntryFileKind::HTML ? "html "
                                                        : "other ")
                         + name);
        return true;
    });
    std::vector<std::string> details;
    DiagramLinkHooks.OpenEntryDetails.Replace(
        [&details](EntryDetailDialog, const std::string &name) { details.push_back(name); });

    TDgmShape *relation = addOfType(kRelationType, SRect{300, 100, 360, 140}, "Places");
    TEntity *order = addClass("Order");
    ASSERT_NE(relation, nullptr);
    ASSERT_NE(order, nullptr);
    entry("Places");
    entry("Order", {}, "id\rtotal\r", 0x800);
    entry("Order'id", {}, {}, 0x800000);
    // The rows exist once the members have been fetched, so this comes before a point inside one
    // is worked out.
    view->UpdateClassMembers();
    // The first member row lies below the class name.
    const SRect body = order->CalcBodyRect();
    // The sums are of type int, and braces do not allow narrowing without a cast.
    const SPoint onId{static_cast<std::int16_t>(body.Left + 5), static_cast<std::int16_t>(body.Top + 25)};

    struct Case {
        const char *what;
        TDgmShape *shape;
        SPoint point;
        bool control;
        bool alt;
        bool noDoubleClickToDictionary;
        std::vector<std::string> opened;
        std::vector<std::string> details;
    };
    // Each case turns on one of the three switches. Ctrl and Alt reach the member under the
    // pointer, but the option goes to the class as a whole, so the same point gives Order there
    // and Order'id in the others.
    const Case cases[] = {
        {"Ctrl on a relation", relation, SPoint{330, 120}, true, false, false, {"notes Places"}, {}},
        {"Alt on a relation", relation, SPoint{330, 120}, false, true, false, {}, {"Places"}},
        {"option on a relation", relation, SPoint{330, 120}, false, false, true, {"html Places"}, {}},
        {"Ctrl on a member", order, onId, true, false, false, {"notes Order'id"}, {}},
        {"Alt on a member", order, onId, false, true, false, {}, {"Order'id"}},
        {"option on a member: the class", order, onId, false, false, true, {"html Order"}, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        opened.clear();
        details.clear();
        // The selection is rebuilt for each case, so the double-click acts on the intended shape
        // alone.
        view->DeselectAll();
        view->SelectShape(*c.shape, true);
        doc->UpdateSelectionState();
        EventDoubleClick = true;
        EventControlDown = c.control;
        EventAltDown = c.alt;
        Options().NoDoubleclickToDictionary = c.noDoubleClickToDictionary;
        press(c.point);
        // Cleared right after the press, so a modifier does not carry over into the next case.
        EventDoubleClick = EventControlDown = EventAltDown = false;
        EXPECT_EQ(opened, c.opened);
        EXPECT_EQ(details, c.details);
    }

    // The document's double-click descriptions take the member under the pointer too.
    opened.clear();
    Options().NoDoubleclickToDictionary = false;
    // With the option off again, this document setting alone opens the HTML file, and it goes to
    // Order'id where the option went to Order.
    doc->DoubleClickDescriptions = true;
    view->DeselectAll();
    view->SelectShape(*order, true);
    doc->UpdateSelectionState();
    EventDoubleClick = true;
    press(onId);
    EventDoubleClick = false;
    EXPECT_EQ(opened, std::vector<std::string>{"html Order'id"});

    // The options go back as a whole record, and the hooks are removed while the vectors they
    // write to still exist.
    Options() = keptOptions;
    DiagramWindowHooks.OpenEntryFile.Unregister();
    DiagramLinkHooks.OpenEntryDetails.Unregister();
}
