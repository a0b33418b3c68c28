// The class and data model view: presses, hit tests, name handles, the view's menu and its idle
// work. The member lists are in ERDViewMembers.cpp.

#include "classmodel/view/TERDView.h"

#include "diagram/view/DiagramCommandNumbers.h"
#include "app/core/AppGlobals.h"
#include "app/core/MenuEnabling.h"
#include "app/core/TApp.h"
#include "app/core/TFrameForm.h"
#include "app/documents/DocumentPaths.h"
#include "app/options/AppOptions.h"
#include "classmodel/lollipops/TDragLollipop.h"
#include "classmodel/model/TERDDoc.h"
#include "classmodel/services/ERDCommandHooks.h"
#include "classmodel/dialogs/TBackgroundColorERD.h"
#include "diagram/commands/TDgmShapeDragger.h"
#include "diagram/commands/TDgmShapeSelector.h"
#include "diagram/commands/TDgmShapeSizer.h"
#include "diagram/view/DiagramNavigation.h"
#include "diagram/links/ShapeEntries.h"
#include "diagram/commands/TNamePos.h"
#include "diagram/commands/TNameSizer.h"
#include "diagram/model/ShapeIterators.h"
#include "classmodel/model/RelationshipEnds.h"
#include "dictionary/composition/CompositionParser.h"
#include "dictionary/composition/ForeignKeyColumns.h"
#include "dictionary/details/ProposedDetails.h"
#include "dictionary/details/DetailFields.h"
#include "dictionary/details/EntryDetails.h"
#include "dictionary/document/TDictDoc.h"
#include "dictionary/model/TDDEntry.h"
#include "runtime/text/DelimitedFields.h"
#include "runtime/text/ShortStrings.h"
#include "runtime/dialogs/InputState.h"
#include "runtime/messages/MsgB.h"
#include "runtime/messages/MyException.h"
#include "runtime/dialogs/EditCommandNumbers.h"
#include "runtime/draw/Geometry.h"
#include "shapes/base/ShapeTypes.h"
#include "shapes/classes/TConnection.h"
#include "shapes/classes/TEntity.h"
#include "shapes/classes/TRelation.h"
#include "shapes/common/TCaption.h"
#include "shapes/common/TPath.h"
#include "shapes/lines/TLine.h"
#include "shapes/nodes/TNode.h"

#include <QAction>
#include <QPoint>

#include <algorithm>

namespace {

constexpr MessageNumber kCannotResize = 2511;
// The numbers just after this one are the presentation commands: 1854 to 1859 stand for codes 1 to
// 6, which SetClassPresentation gets by subtracting 1853. This one is a switch of its own and
// gives no code.
constexpr CommandNumber kPhysicalModel = 1853;

// Message 2511 names a check box of the Presentation dialog; the way to it that works is named
// too, or, where a class has no Presentation dialog, the setting that lets it be resized.
void explainCannotResize(const TERDDoc &doc, const TEntity &entity)
{
    std::string text;
    GetMessageText(kCannotResize, text);
    const bool enhanced = doc.EnhancedDataModelCase();
    // Protection, notation and availability are tested as DoSetupMenus tests them for the
    // Presentation command. Keep the two in step, or the message will send the user to a menu item
    // that is disabled.
    const bool presentation = !doc.Protected
                              && (entity.fMethod == Notation::UML
                                  || (enhanced && entity.fMethod == Notation::InformationEngineering))
                              && ERDViewCommandAvailable(kPresentationCommand);
    CustomMessage = text
                    + (presentation
                           ? "\r\nSelect the class and choose Edit > Object > Presentation... (Ctrl+U) to reach it."
                           : "\r\nThis class has no Presentation dialog: to resize it, turn autosize off "
                             "with Option > Document Defaults....");
    // Nothing is shown here. The text waits in CustomMessage, and LastError marks it as the error
    // to be reported.
    LastError = kCustomMessage;
}

bool emptyRect(const SRect &r)
{
    // A rectangle of no width or no height counts as empty too, so Left 10 and Right 10 is empty.
    return r.Right <= r.Left || r.Bottom <= r.Top;
}

bool inRect(const SRect &r, SPoint p)
{
    return PointInRect(r, p);
}

// The handle of a text rectangle: 6 left and 6 above to 2 right and 6 below the middle of its
// right edge.
bool onHandle(const SRect &text, SPoint p)
{
    // For a text with Right 100, Top 20 and Bottom 40 the middle is 30, so the handle covers X 94
    // to 102 and Y 24 to 36. Most of it lies over the text itself, which is why nameHandleCommand
    // tests handles before texts.
    const int midY = (text.Top + text.Bottom) / 2;
    return p.X >= text.Right - 6 && p.X <= text.Right + 2 && p.Y >= midY - 6 && p.Y <= midY + 6;
}

bool lineEndUnattached(const TLine &line)
{
    // A node id of 0 means that the end is attached to nothing; one such end is enough. The
    // termination name can be hit, and its handle used, in this state.
    return line.fNode1ID == 0 || line.fNode2ID == 0;
}

struct NameText {
    // The number handed to TNameSizer or TNamePos to tell them which text of the shape is meant.
    std::int16_t which;
    SRect rect;
    // A text without content can be neither sized nor moved, even if its rectangle still holds old
    // coordinates.
    bool hasText;
    bool handle; // the handle may be used
};

const AppOptionsRecType &options()
{
    return Options();
}

// The member of the class under the point (its attribute or operation, else the class) and the
// entry kind it is kept under.
std::string memberUnderPoint(const TERDDoc &document, TEntity &entity, SPoint p, std::int16_t &kind)
{
    // A plain data model's dictionary keeps attributes under their short names.
    const bool fullNames = document.DictionaryFileType() != "MERD" || document.EnhancedDataModel();
    // Set before the call, so that the kind is that of the class itself unless GetItemName puts a
    // member's kind there.
    kind = kEntityType;
    return entity.GetItemName(p, fullNames, kind);
}

// Ctrl, Alt (with an entry) and the option that keeps double-clicks away from the dictionary each
// choose their own action for the name; false when none of them applies.
bool modifiedDoubleClick(TERDView &view, TERDDoc &document, const std::string &name, std::int16_t kind)
{
    // The order sets the priority: Ctrl wins over Alt, and Alt over the option. Alt on a shape
    // without an entry is not an end in itself; it falls through to the option.
    if (EventControlDown) {
        view.DoControlDoubleClickAction(name);
        return true;
    }
    if (EventAltDown && SelectedHasEntry(document)) {
        EditShapeEntry(document, name, kind);
        return true;
    }
    if (options().NoDoubleclickToDictionary) {
        view.DoDoubleClickAction(name, 0);
        return true;
    }
    // The caller then does what a plain double-click means for its shape.
    return false;
}

// The name on an attribute connection is the attribute it stands for: its entry is shown, or
// offered for creation, as an attribute.
void openAttributeEntry(TERDDoc &document, const std::string &name)
{
    // Cleared first so that the test after the call sees only an error raised by that call.
    LastError = 0;
    const DgmRec *diagram = document.UsedDiagram(document.CurrentLevel);
    // Without a used diagram the title is empty rather than a failure. Title and name are both cut
    // before they are handed on, to 220 and 201 characters.
    const std::string title = diagram ? diagram->DiagramTitle.substr(0, 220) : std::string();
    OpenOrCreateDictionaryEntry(name.substr(0, 201), kAttributeDictType, title,
                                RecordedDocumentName(document.fFilename), document);
    if (LastError != 0) {
        ShowLastError();
        // Once shown, the error is cleared so that it is not reported a second time by later code
        // that looks at LastError.
        LastError = 0;
    }
}

} // namespace

// A double-click of the Connection tool with no line under way starts a connection.
TERDView::TERDView(TERDDoc *document)
    : TDiagramKindView(document, {ERDTool::Selection, ERDTool::Caption, ERDTool::Shape, ERDTool::Polygon, ERDTool::Text,
                                  ERDTool::Connection, kConnectionType, false, true}),
      fERDDoc(document)
{
    // A size-to-fit caption keeps the size of its text; a Shift-click that deselects still drags
    // the rest of the selection, whose counts the selecting itself keeps.
    fPressRules.fittedCaptionSizes = false;
    fPressRules.dragAfterDeselect = true;
    fPressRules.recountSelection = false;
}

TERDView::~TERDView() = default;

void TERDView::runAtOnce(CommandNumber number)
{
    // DoIdle comes here for a pending Presentation dialog, after it has made sure that no undoable
    // command is left to commit. The menu goes through runShapeDialog instead, which posts its
    // command.
    RunCommandAtOnce(MakeERDViewCommand(*this, number, false));
}

std::unique_ptr<TDgmShape> TERDView::ChooseShape(std::int16_t tool)
{
    std::unique_ptr<TDgmShape> shape;
    // For the tools of the first group the tool number is passed on as the shape type, so those
    // ERDTool values must stay equal to the type numbers that CreateShape knows.
    switch (tool) {
    case ERDTool::Caption:
    case ERDTool::Symbol:
    case ERDTool::Polygon:
    case ERDTool::Entity:
    case ERDTool::Relation:
    case ERDTool::Subdiagram:
    case ERDTool::Connection:
    case ERDTool::Structure:
    case ERDTool::Path:
    case ERDTool::Text:
        shape = CreateShape(tool);
        break;
    // This tool has no shape type of its own: it draws a line segment whose polygon type is set to
    // 1.
    case ERDTool::Shape:
        shape = CreateShape(kLineSegmentType);
        if (auto *line = dynamic_cast<TLine *>(shape.get()))
            line->fPolygonType = 1;
        break;
    default:
        // The code below relies on this call not returning, because shape is still null here and
        // is dereferenced when the colors are set.
        RaiseMyException("NOT DEFINED IN CHOOSESHAPE");
    }
    if (tool == ERDTool::Caption)
        fERDDoc->ApplyCaptionDefaults(*shape);
    // Runs for every tool, and after the caption defaults, so for a caption this call has the last
    // word on anything both of them set.
    fERDDoc->SetDefaultColors(*shape);
    return shape;
}

// Pressing -----------------------------------------------------------------------------------------------

std::unique_ptr<TCommand> TERDView::MakeSketch(std::unique_ptr<TDgmShape> shape)
{
    return MakeERDSketch(*this, std::move(shape));
}

bool TERDView::DoubleClickSelected(TDgmShape &single, SPoint p)
{
    // True means that the double-click is used up, false that the caller may go on with it. A
    // relation always uses it up: if no modifier or option applies, its entry is shown.
    if (single.Typ == kRelationType) {
        if (!modifiedDoubleClick(*this, *fERDDoc, single.EntryName(), single.GetDictionaryType()))
            ShowShapeEntry();
        return true;
    }
    if (single.Typ == kConnectionType) {
        auto &connection = static_cast<TConnection &>(single);
        // Only the displayed name of an attribute connection leads to the attribute's entry. A
        // double-click elsewhere on the line, or on an ordinary connection, is left to the caller.
        if (!connection.IsAttributeConnection() || !inRect(connection.fDisplayNameRect, p))
            return false;
        const std::string name = connection.EntryName();
        if (!modifiedDoubleClick(*this, *fERDDoc, name, single.GetDictionaryType()))
            openAttributeEntry(*fERDDoc, name);
        return true;
    }
    if (single.Typ != kEntityType)
        return false;
    auto *entity = dynamic_cast<TEntity *>(&single);
    // This sequence resembles modifiedDoubleClick but cannot be replaced by it: Ctrl and Alt act
    // on the member under the point, while the option below passes the name of the whole class.
    std::int16_t itemKind = kEntityType;
    const std::string item = entity ? memberUnderPoint(*fERDDoc, *entity, p, itemKind) : single.EntryName();
    if (EventControlDown) {
        DoControlDoubleClickAction(item);
        return true;
    }
    if (EventAltDown && SelectedHasEntry(*fERDDoc)) {
        EditShapeEntry(*fERDDoc, item, itemKind);
        return true;
    }
    if (options().NoDoubleclickToDictionary) {
        DoDoubleClickAction(single.EntryName(), 0);
        return true;
    }
    // No modifier and no option applied, so the class is left to the caller's further handling.
    return false;
}

std::unique_ptr<TCommand> TERDView::MakePlacedShapeProperties()
{
    // A null result means that the newly placed shape gets no properties dialog.
    if (!ERDViewCommandAvailable(kPropertiesCommand))
        return nullptr;
    return MakeERDViewCommand(*this, kPropertiesCommand, false);
}

namespace {

bool insideEndNode(const TMultiDoc &document, const TConnection &connection, SPoint p)
{
    // An end without a node has id 0 and is skipped, and so is an id for which no shape is found.
    for (std::int16_t id : {connection.fNode1ID, connection.fNode2ID}) {
        if (id == 0)
            continue;
        TDgmShape *node = document.ShapeByID(id);
        // A connection may itself end on another connection. Such an end is left out, because the
        // extent is a rectangle and that of a slanting line takes in much space where there is no
        // line to see.
        if (node && node->Typ != kConnectionType && inRect(node->GetExtent(), p))
            return true;
    }
    return false;
}

} // namespace

bool TERDView::HitsKindShape(TDgmShape &target, SPoint p, bool &hit)
{
    // The return value tells only whether this kind of shape is decided here; the answer itself
    // goes into hit. For other kinds hit is left as it was and the result is false.
    TDgmShape *shape = &target;
    const bool confine = fERDDoc->Rec.ConfineRelations;
    switch (shape->Typ) {
    case kEntityType: {
        auto *entity = static_cast<TEntity *>(shape);
        // The box is widened by 4 on each side, so a press just outside the outline still finds
        // the class. The lollipop tests return a number above 0 for the one found, and
        // PressSelectedShape uses that number to drag it.
        hit = inRect(grown(entity->GetExtent(), 4), p) || entity->PtOnLollipop(p) > 0 || entity->PtOnLollipopStr(p) > 0;
        break;
    }
    case kRelationType: {
        auto *relation = static_cast<TRelation *>(shape);
        // With confined relations the whole extent counts as one target. Otherwise the relation
        // and its two texts are tested one by one, so the empty space between them does not catch
        // the press.
        hit = confine ? inRect(relation->GetExtent(), p)
                      : inRect(relation->fRelationRect, p) || inRect(relation->fTextRect, p)
                            || inRect(relation->fInverseTextRect, p);
        break;
    }
    case kConnectionType: {
        auto *connection = static_cast<TConnection *>(shape);
        std::string role1, role2;
        // The role strings are fetched only to see whether they are empty: the rectangle of a role
        // without text must not catch a press.
        connection->GetRoleStr(role1, role2);
        // The part of a line inside a box is not what the user sees there: the box is. A
        // line end may be kept where the press was, inside the box, while the line shows
        // only up to the outline.
        hit = (connection->PtOnLine(p) && !insideEndNode(*fERDDoc, *connection, p))
              || inRect(connection->fDisplayNameRect, p) || inRect(connection->fCardinality2Rect, p)
              || (lineEndUnattached(*connection) && inRect(connection->fTerminationNameRect, p))
              || inRect(connection->fStereoTypeRect, p) || (!role1.empty() && inRect(connection->fRole1NameRect, p))
              || (!role2.empty() && inRect(connection->fRole2NameRect, p));
        break;
    }
    default:
        return false;
    }
    return true;
}

std::unique_ptr<TCommand> TERDView::nameHandleCommand(TDgmShape &shape, SPoint p, bool &handled)
{
    // The texts are gathered first and tested afterwards, so that one pair of loops serves both
    // relations and connections. Where two texts overlap, the one added earlier wins.
    std::vector<NameText> texts;
    if (auto *relation = dynamic_cast<TRelation *>(&shape)) {
        // Names in a confined relation are not moved or sized by themselves; a press can only size
        // the relation as a whole, and null is returned when it is not on a sizing handle.
        if (fERDDoc->Rec.ConfineRelations)
            return WantsSizer(p, shape) ? std::make_unique<TDgmShapeSizer>(this, &shape) : nullptr;
        texts.push_back({0, relation->fTextRect, !relation->EntryName().empty(), true});
        // Whether there is an inverse text is judged by its rectangle, not by a string as for the
        // other texts.
        texts.push_back({1, relation->fInverseTextRect, !emptyRect(relation->fInverseTextRect), true});
    } else if (auto *connection = dynamic_cast<TConnection *>(&shape)) {
        texts.push_back({0, connection->fDisplayNameRect, !connection->DisplayName().empty(), true});
        // With both ends attached the termination name loses only its handle. The second loop does
        // not look at that flag, so a name that has text can still be dragged here.
        texts.push_back({2, connection->fTerminationNameRect, !connection->TerminationName().empty(),
                         lineEndUnattached(*connection)});
        texts.push_back({3, connection->fCardinality2Rect, !connection->SecondCardinality().empty(), true});
        // Stereotype and role names can be grabbed only in UML. In other notations their
        // rectangles are not added, so a press on them gives no command here.
        if (fERDDoc->Method == Notation::UML) {
            std::string role1, role2;
            connection->GetRoleStr(role1, role2);
            texts.push_back({6, connection->fStereoTypeRect, !connection->Stereotype().empty(),
                             fERDDoc->Rec.ShowConnectionStereotype});
            texts.push_back({7, connection->fRole1NameRect, !role1.empty(), true});
            texts.push_back({8, connection->fRole2NameRect, !role2.empty(), true});
        }
    }
    // Every handle is tried before any text. A handle lies partly over its own text and may lie
    // over a neighbour's, so a single loop would start a move where the user meant to change the
    // size.
    for (const NameText &t : texts) {
        if (t.hasText && t.handle && onHandle(t.rect, p))
            return std::make_unique<TNameSizer>(this, &shape, t.which);
    }
    for (const NameText &t : texts) {
        if (t.hasText && inRect(t.rect, p))
            return std::make_unique<TNamePos>(this, &shape, t.which);
    }
    (void)handled;
    // No name was pressed. The handled flag is left alone, so the caller sees a press that is
    // still open.
    return nullptr;
}

bool TERDView::classDoubleClick(TDgmShape &shape, SPoint p)
{
    auto *node = dynamic_cast<TExplodeNode *>(&shape);
    // Shift suppresses the descent, which leaves a way to the description or the properties of a
    // class that has a subdiagram behind it.
    if (!EventShiftDown && node && node->fExplosionType == 5) {
        fERDDoc->DoMenuCommand(kDescendCmd);
        return true;
    }
    // With this document setting on, a double-click passes on the name of the member under the
    // point, or of the class when no member is there.
    if (shape.Typ == kEntityType && fERDDoc->DoubleClickDescriptions) {
        std::int16_t itemKind = kEntityType;
        auto *entity = dynamic_cast<TEntity *>(&shape);
        DoDoubleClickAction(entity ? memberUnderPoint(*fERDDoc, *entity, p, itemKind) : shape.EntryName(), 0);
        return true;
    }
    // DoubleClickShape answers false by making the properties command.
    return false;
}

bool TERDView::DoubleClickShape(TDgmShape &shape, SPoint p, std::unique_ptr<TCommand> &command)
{
    switch (shape.Typ) {
    case kIsAType:
    case kConnectionType:
    case kLineSegmentType:
    case kCaptionType:
    case kUserSymbolType:
        // In a protected document a symbol swallows the double-click and does nothing: true is
        // returned with no command set.
        if (shape.Typ == kUserSymbolType && fERDDoc->Protected)
            return true;
        // Both options are needed to divert the double-click. With action 5 the properties open
        // even though the dictionary is kept out of double-clicks.
        if (options().NoDoubleclickToDictionary && options().DoubleclickAction != 5)
            DoDoubleClickAction(shape.EntryName(), 0);
        else
            command = MakeERDViewCommand(*this, kPropertiesCommand, false);
        return true;
    case kPageShapeType:
        // Without a descent to make, or with Shift held, the double-click does nothing but still
        // counts as used, so no other handling follows.
        if (auto *node = dynamic_cast<TExplodeNode *>(&shape); !EventShiftDown && node && node->fExplosionType == 5)
            fERDDoc->DoMenuCommand(kDescendCmd);
        return true;
    case kEntityType:
        if (!classDoubleClick(shape, p))
            command = MakeERDViewCommand(*this, kPropertiesCommand, false);
        return true;
    case kPathType:
        // A path leads to its target when it has one; otherwise its dictionary entry is shown.
        if (auto *path = dynamic_cast<TExplodeNode *>(&shape); path && path->HasExplosionTarget())
            OpenExplosionTarget(*path);
        else
            ShowShapeEntry();
        return true;
    default:
        return false;
    }
}

bool TERDView::PressableWhenProtected(const TDgmShape &shape) const
{
    // Captions, symbols and line segments are among the kinds missing here, so this test refuses
    // them in a protected document.
    return shape.Typ == kEntityType || shape.Typ == kRelationType || shape.Typ == kConnectionType
           || shape.Typ == kPathType || shape.Typ == kPageShapeType || shape.Typ == kIsAType;
}

std::unique_ptr<TCommand> TERDView::PressSelectedShape(TDgmShape &shape, SPoint p, bool &handled)
{
    switch (shape.Typ) {
    case kEntityType: {
        auto *entity = static_cast<TEntity *>(&shape);
        // Lollipops and their names come before the sizing handles, so where they overlap the
        // lollipop is the one taken.
        if (const std::int16_t n = entity->PtOnLollipop(p); n > 0)
            return std::make_unique<TDragLollipop>(this, entity, n);
        if (const std::int16_t m = entity->PtOnLollipopStr(p); m > 0)
            return std::make_unique<TLollipopSide>(this, entity, m);
        if (!WantsSizer(p, shape))
            return nullptr;
        // While autosize governs the class, a drag of its handle is refused with an explanation.
        // Setting handled tells the caller that the press is finished although no command comes
        // back; a plain null would leave it open.
        if (fERDDoc->Rec.AutoSizeEntities && entity->SupportsAutosize()) {
            explainCannotResize(*fERDDoc, *entity);
            handled = true;
            return nullptr;
        }
        return std::make_unique<TDgmShapeSizer>(this, &shape);
    }
    case kRelationType:
    case kConnectionType:
        return nameHandleCommand(shape, p, handled);
    case kPageShapeType:
    case kPictType:
        // These kinds have no names to grab, so only their sizing handles matter.
        return SizerAt(shape, p);
    default:
        return TDiagramKindView::PressSelectedShape(shape, p, handled);
    }
}

std::unique_ptr<TCommand> TERDView::MakeCutCommand()
{
    return MakeERDViewCommand(*this, kCutCmd, false);
}

bool TERDView::EditCommandAvailable(CommandNumber number) const
{
    return ERDViewCommandAvailable(number);
}

// Menus --------------------------------------------------------------------------------------------------

void TERDView::SetClassPresentation(CommandNumber number)
{
    // Code 0 means that the number is no presentation command, and nothing is changed. 1854 gives
    // 1 and 1859 gives 6; the rules start at 1901, which gives 101, and end at 1909 with 109.
    std::int16_t code = 0;
    if (number >= 1854 && number <= 1859)
        code = static_cast<std::int16_t>(number - 1853);
    else if (number >= 1901 && number <= 1909)
        code = static_cast<std::int16_t>(number - 1800);
    DgmRec *current = CurrentDiagram();
    if (code == 0 || !current)
        return;
    ShapeWalk walk;
    TDgmShape *shape = nullptr;
    // The walk goes over the shapes of the diagram, selected or not, so the presentation changes
    // for all its classes at once.
    while (EachDiagramShapeDo(*fERDDoc, walk, shape)) {
        if (auto *entity = dynamic_cast<TEntity *>(shape)) {
            entity->fClassPresentation = code;
            // This mark and the diagram's WorkMark are both set to -1 before UpdateClassMembers is
            // called. Keep that order, so that the call already finds the new code and the reset
            // marks.
            entity->fSequenceNumber = -1;
        }
    }
    // The diagram keeps the code as well, because DoSetupMenus reads it from there to check the
    // matching menu item.
    current->DiagramPresentation = code;
    fERDDoc->BumpChangeCount();
    current->WorkMark = -1;
    UpdateClassMembers();
    ForceRedraw();
    if (FrameForm)
        FrameForm->MenuClick();
}

void TERDView::DoSetupMenus()
{
    // The inherited setup goes first, so that the settings below have the last word on the
    // commands they share.
    TMultiView::DoSetupMenus();
    TERDDoc &doc = *fERDDoc;
    const DgmRec *current = CurrentDiagram();
    SetupEditMenus(false);
    const bool enhanced = doc.EnhancedDataModelCase();
    const bool presentation = enhanced || (doc.itsFileType == "CLAS" && doc.Method == Notation::UML);
    // Without a current diagram the code is 0, which matches none of the items, so no presentation
    // is checked.
    const std::int16_t shown = current ? current->DiagramPresentation : 0;
    // Codes 5 and 6 are offered for enhanced data models only, while codes 1 to 4 below are also
    // offered for UML class diagrams.
    EnableCheckCommand(1858, enhanced && presentation, shown == 5);
    EnableCheckCommand(1859, enhanced && presentation, shown == 6);
    // The item names the opposite of the stored flag: it is checked when ShowLogical is off.
    EnableCheckCommand(kPhysicalModel, enhanced, current && !current->ShowLogical);
    // The checked item is the one whose number less 1853 equals the code: code 2 checks 1855.
    for (CommandNumber n = 1854; n <= 1857; ++n)
        EnableCheckCommand(n, presentation, shown == n - 1853);
    const PresentationRuleArray &rules = doc.Rules();
    for (int i = 0; i < kPresentationRuleCount; ++i) {
        const std::string &name = rules[static_cast<std::size_t>(i)].RuleName;
        // Rule i has command 1901 + i and code 101 + i, so the third rule has 1903 and 103.
        // SetClassPresentation and DoMenuCommand stop at 1909, so a tenth rule would need both
        // ranges widened.
        const CommandNumber n = static_cast<CommandNumber>(1901 + i);
        std::string caption;
        // Qt takes a single ampersand in a menu caption as the mark of a shortcut letter. Doubling
        // it makes a rule named "R&D" appear as written, from the caption "R&&D".
        for (char c : name) {
            caption += c;
            if (c == '&')
                caption += '&';
        }
        SetCommandCaption(n, caption.empty() ? "Presentation Rule " + std::to_string(i + 1) : caption);
        // A rule without a name is not offered at all.
        if (QAction *item = FrameForm ? FrameForm->MenuItemForCommand(n) : nullptr)
            item->setVisible(!name.empty());
        EnableCheckCommand(n, presentation, shown == 101 + i);
    }
    // Class diagrams and data models copy into one clipboard kind.
    EnableCommand(kPasteCmd, ERDViewCommandAvailable(kPasteCmd) && PasteAvailable("MERD"));
    bool presentationCommand = false;
    if (doc.SingleSelected && doc.SelectedShape) {
        const TDgmShape &s = *doc.SelectedShape;
        // Beyond the notation of the document, that of the class itself decides, since it is the
        // class whose dialog would open.
        if (s.Typ == kEntityType && !doc.Protected)
            presentationCommand = s.fMethod == Notation::UML
                                  || (enhanced && s.fMethod == Notation::InformationEngineering);
    }
    EnableCommand(kPresentationCommand, presentationCommand && ERDViewCommandAvailable(kPresentationCommand));
}

bool TERDView::HasProperties(const TDgmShape &single) const
{
    bool properties = false;
    switch (single.Typ) {
    case kEntityType:
    case kRelationType:
    case kPageShapeType:
    case kPathType:
    case kCaptionType:
    case kUserSymbolType:
    case kLineSegmentType:
    case kConnectionType:
        properties = true;
        break;
    case kIsAType:
        // Every other kind listed has properties in any notation; this one has none in Booch.
        properties = fERDDoc->Method != Notation::Booch;
        break;
    default:
        break;
    }
    return properties && ERDViewCommandAvailable(kPropertiesCommand);
}

// Properties and Presentation of the selected shape open the dialogs the class editor registered.
void TERDView::RunPropertiesCommand()
{
    runShapeDialog(kPropertiesCommand);
}

void TERDView::runShapeDialog(CommandNumber number)
{
    // The flag is cleared before the command is posted, so the dialog never meets the shape as a
    // new one. DoIdle does the same before it opens Presentation.
    if (fERDDoc->SelectedShape)
        fERDDoc->SelectedShape->fFirstTime = false;
    post(MakeERDViewCommand(*this, number, false));
}

// The entry alone: a class's entry shows no error of its own here.
void TERDView::ShowSelectedEntry()
{
    ShowShapeEntry();
}

bool TERDView::ParentAttachmentsAvailable() const
{
    return ERDViewCommandAvailable(kParentAttachmentsCommand);
}

bool TERDView::RunParentAttachments()
{
    post(MakeERDViewCommand(*this, kParentAttachmentsCommand, false));
    return true;
}

bool TERDView::CollapseAvailable() const
{
    // Collapsing is not offered in this view, and RunCollapse accordingly reports that it did
    // nothing.
    return false;
}

bool TERDView::RunCollapse()
{
    return false;
}

bool TERDView::ShowDefaultBackground()
{
    ShowDefaultBackgroundColor(*fERDDoc);
    return true;
}

namespace terdview {

// DoMenuCommand catches this number itself when a single connection or relation is selected;
// otherwise it takes the usual way.
constexpr CommandNumber kEditEntryCommand = 886;
constexpr std::int16_t kSQLLanguage = 8;

// The relationship a named connection or diamond of an SQL data model stands for joins the tables
// at its ends. While its Relation Details are empty the dialog proposes them from there: the
// referenced table (the end marked so) with its primary key columns, the dependent table with the
// columns that hold them, or no columns where it has none. The dependent table's other
// relationships count: a column that another relationship between the same two tables names or is
// given is not proposed again (MatchTableForeignKeys). Nothing is written before the user's OK.
void proposeRelationFromEnds(TERDDoc &document, const TDgmShape &relationship, const std::string &entryName)
{
    TDataDoc *dictionary = CurrentDictionary();
    if (!dictionary || CurrentLanguage != kSQLLanguage)
        return;
    // An id of 0 or less means that the name has no entry. Without an entry for the relationship
    // there is nothing to attach a proposal to.
    const std::int32_t relation = dictionary->FindEntryID(entryName);
    if (relation <= 0)
        return;
    const RelationshipEnds ends = RelationshipEndsOf(document, relationship);
    if (!ends)
        return;
    // Both tables must have entries of their own, because the key columns are worked out from the
    // dictionary and not from the shapes.
    TDDEntry *dependentEntry = dictionary->EntryAt(dictionary->FindEntryID(ends.Dependent->EntryName()));
    if (!dependentEntry || !dictionary->EntryAt(dictionary->FindEntryID(ends.Referenced->EntryName())))
        return;
    // One request for each relationship of the dependent table, in the order found. The result is
    // read back by position, so no relationship may be skipped here once own has been noted.
    std::vector<ForeignKeyRequest> requests;
    std::size_t own = 0;
    for (const DependentRelationship &other : DependentRelationshipsOf(document, *ends.Dependent)) {
        ForeignKeyRequest request;
        request.Referenced = dictionary->EntryAt(dictionary->FindEntryID(other.Referenced->EntryName()));
        request.Relationship = other.Relationship->EntryName();
        // The relationship being edited is found by its address, not its name, and goes in without
        // recorded columns, since those are what is to be proposed. The others carry the columns
        // their details already name; one without a name or an entry goes in with empty lists.
        if (other.Relationship == &relationship)
            own = requests.size();
        else if (const std::int32_t id = request.Relationship.empty() ? 0
                                                                      : dictionary->FindEntryID(request.Relationship);
                 id > 0) {
            request.Parent = KeyMappingNames(GetEntryDetailValue(*dictionary, id, detailfield::Parent));
            request.Child = KeyMappingNames(GetEntryDetailValue(*dictionary, id, detailfield::Child));
        }
        requests.push_back(std::move(request));
    }
    // own starts at 0, which is also a valid position, so the value alone does not show that the
    // relationship was found. The name comparison stops the work when the request at that position
    // bears another name.
    if (requests.empty() || own >= requests.size() || requests[own].Relationship != relationship.EntryName())
        return;
    const std::string referencedName = requests[own].Referenced ? requests[own].Referenced->Name.str() : std::string();
    const ForeignKeyColumns columns = MatchTableForeignKeys(*dictionary, *dependentEntry, requests)[own];
    // Members Id and Region of a table Customer give "Customer(Id,Region)"; with no columns the
    // result is "Customer()".
    std::string parentList, childList;
    for (const std::string &column : columns.Parent)
        parentList += (parentList.empty() ? "" : ",") + ForeignKeyColumnMember(column);
    for (const std::string &column : columns.Child)
        childList += (childList.empty() ? "" : ",") + ForeignKeyColumnMember(column);
    ProposeEntryDetails(*dictionary, relation,
                        {{detailfield::Parent, referencedName + "(" + parentList + ")"},
                         {detailfield::Child, dependentEntry->Name + "(" + childList + ")"}});
}

} // namespace terdview

void TERDView::DoMenuCommand(CommandNumber number)
{
    // Caught ahead of DoCommonCommand, so that the entry of a relationship opens with the proposal
    // callback attached.
    if (number == terdview::kEditEntryCommand && fERDDoc->SingleSelected && fERDDoc->SelectedShape
        && (fERDDoc->SelectedShape->Typ == kConnectionType || fERDDoc->SelectedShape->Typ == kRelationType)) {
        // Details of a relationship: its dialog proposes the tables and columns of its ends.
        TDgmShape &shape = *fERDDoc->SelectedShape;
        LastError = 0;
        EditShapeEntry(*fERDDoc, shape.EntryName(), ShapeEntryKind(*fERDDoc, shape),
                       [this, &shape](const std::string &entryName) {
                           terdview::proposeRelationFromEnds(*fERDDoc, shape, entryName);
                       });
        // Done whether the user accepted or cancelled, so that a proposal left over from this
        // dialog cannot turn up in a later one.
        WithdrawProposedEntryDetails();
        if (LastError != 0)
            ShowLastError();
        LastError = 0;
        return;
    }
    if (DoCommonCommand(number))
        return;
    switch (number) {
    case kPresentationCommand:
        runShapeDialog(number);
        return;
    case kPhysicalModel:
        if (DgmRec *current = CurrentDiagram()) {
            // A change of the document like any other, so it is counted. The sequence marks are
            // reset before the redraw, as the choice affects what the classes show.
            current->ShowLogical = !current->ShowLogical;
            fERDDoc->BumpChangeCount();
            PrepareToDraw();
            fERDDoc->ResetSequenceMarks();
            ForceRedraw();
        }
        return;
    default:
        break;
    }
    // The same two ranges that SetClassPresentation turns into codes; change them together.
    if ((number >= 1854 && number <= 1859) || (number >= 1901 && number <= 1909)) {
        SetClassPresentation(number);
        return;
    }
    // Whatever neither the common commands nor the cases above have taken goes to the inherited
    // handling.
    TMultiView::DoMenuCommand(number);
}

// Idle, drawing and printing --------------------------------------------------------------------------

void TERDView::DoIdle()
{
    const bool commandPending = App && App->fLastCommand && App->fLastCommand->fCanUndo;
    if (fOpenDetailsPending) {
        // An undoable command is committed first and this pass ends there. The flag stays set, so
        // the next idle pass comes back and opens the entry once nothing is pending.
        if (commandPending) {
            App->CommitLastCommand();
            return;
        }
        // Cleared before the dialog opens: if idle work runs while it is up, a flag still set
        // would open it again.
        fOpenDetailsPending = false;
        ShowShapeEntry();
        ForceRedraw();
    }
    if (fOpenPresentationPending) {
        if (commandPending) {
            App->CommitLastCommand();
            return;
        }
        // Cleared ahead of the dialog for the same reason as the flag above. When both are set,
        // the entry comes first and Presentation after it.
        fOpenPresentationPending = false;
        if (fERDDoc->SelectedShape)
            fERDDoc->SelectedShape->fFirstTime = false;
        runAtOnce(kPresentationCommand);
        ForceRedraw();
    }
    // The member lists are brought up to date before the sizing, because the size of a class has
    // to fit the list it shows.
    UpdateClassMembers();
    AutoSizeClasses();
    TMultiView::DoIdle();
}

void TERDView::Draw()
{
    // The width is taken from the document at each drawing, so a changed width takes effect with
    // the next redraw.
    fSize.X = fERDDoc->Rec.SubdiagramWidth;
    TMultiView::Draw();
}

void TERDView::PrintDiagram(bool showDialog, bool mergedJob)
{
    // Autosize is off while printing, so that the job uses the class sizes as they stand on the
    // diagram. The user's setting is put back at the end.
    const bool kept = fERDDoc->Rec.AutoSizeEntities;
    fERDDoc->Rec.AutoSizeEntities = false;
    TMultiView::PrintDiagram(showDialog, mergedJob);
    ForceRedraw();
    fERDDoc->Rec.AutoSizeEntities = kept;
}
