#include "diagram/commands/TGotoCommand.h"

#include "app/core/TApp.h"
#include "app/services/NotAvailable.h"
#include "diagram/commands/DiagramWideCommands.h"
#include "diagram/model/DiagramViewLink.h"
#include "diagram/model/ShapeIterators.h"
#include "diagram/model/TMultiDoc.h"
#include "diagram/services/DiagramCommandServices.h"
#include "diagram/view/TMultiView.h"
#include "runtime/messages/MsgB.h"
#include "runtime/text/NumberConversions.h"
#include "runtime/records/ObjOperationList.h"
#include "runtime/text/ShortStrings.h"
#include "runtime/text/TextSearch.h"
#include "shapes/base/ShapeTypes.h"
#include "shapes/common/TCaption.h"
#include "shapes/common/TText.h"
#include "shapes/lines/TLine.h"
#include "shapes/states/TTransition.h"
#include "shapes/structured/TStub.h"

#include <algorithm>

std::string DiagramFindText;
std::int16_t LastFoundID = 0;

namespace {

constexpr MessageNumber kTextNotFound = 2567;
constexpr std::int16_t kTransitionNameFilter = 100;
constexpr std::int16_t kTransitionActionFilter = 101;

struct FindSettings {
    bool wholeMatch = false;
    bool exact = false;
};

bool textMatches(const FindSettings &settings, const std::string &pattern, const std::string &text)
{
    if (HasWildcards(pattern)) {
        int matchStart = 0, matchEnd = 0;
        return WildcardFind(pattern, text, settings.wholeMatch, false, settings.exact, 1, matchStart, matchEnd);
    }
    return TextMatches(pattern, text, settings.wholeMatch, settings.exact);
}

bool neverSearched(std::int16_t type)
{
    switch (type) {
    case kNoShapeType:
    case 5:
    case kLinkType:
    case kUserSymbolType:
    case kLineSegmentType:
    case kIsAType:
    case kRectangleType:
    case kPictType:
        return true;
    default:
        return type > kLastShapeTypeCode;
    }
}

void clearSelection(TMultiDoc &doc)
{
    ShapeWalk walk;
    TDgmShape *shape = nullptr;
    while (EachDocumentShapeDo(doc, walk, shape))
        shape->fIsSelected = false;
    doc.UpdateSelectionState();
}

} // namespace

TGotoCommand::TGotoCommand(CommandNumber number, TView *view) : TMultiCmd(number, view)
{
    fCanUndo = false;
}

TGotoCommand::TGotoCommand(CommandNumber number, TView *view, TMultiDoc *document) : TMultiCmd(number, view, document)
{
    fCanUndo = false;
}

bool TGotoCommand::ShapeMatches(const TMultiDoc &doc, const TDgmShape &shape, const std::string &pattern)
{
    const std::int16_t type = shape.Typ;
    if (neverSearched(type))
        return false;
    const std::int16_t filter = doc.GotoShapeType;
    const FindSettings settings{doc.WholeMatch, doc.CaseSensitive};
    if (type == kTransitionType) {
        if (filter != 0 && filter != kTransitionNameFilter && filter != kTransitionActionFilter)
            return false;
        if (textMatches(settings, pattern, shape.Name(doc.GotoType)))
            return true;
        const auto *transition = dynamic_cast<const TTransition *>(&shape);
        return filter == kTransitionActionFilter && transition
               && textMatches(settings, pattern, transition->ActionName());
    }
    if (filter != 0 && filter != type)
        return false;
    switch (type) {
    case kCaptionType:
        if (const auto *caption = dynamic_cast<const TCaption *>(&shape))
            return textMatches(settings, pattern, caption->fCaptionText);
        return false;
    case kStubType: {
        const auto *stub = dynamic_cast<const TStub *>(&shape);
        return stub && IsIntegerText(pattern) && SafeAnsiStrToInt(pattern) == stub->fStubNumber;
    }
    case kConnectionType:
    case kTaskConnectType:
    case kObjConnectType: {
        if (textMatches(settings, pattern, shape.EntryName()))
            return true;
        const std::string shown = shape.Name(true);
        if (!shown.empty() && textMatches(settings, pattern, shown))
            return true;
        if (const auto *line = dynamic_cast<const TLineWithTermination *>(&shape)) {
            const std::string termination = line->TerminationName();
            if (!termination.empty() && textMatches(settings, pattern, termination))
                return true;
        }
        return false;
    }
    case kTextType:
        if (const auto *text = dynamic_cast<const TText *>(&shape))
            return textMatches(settings, pattern, text->fTextStr);
        return false;
    case kObjType: {
        const std::string name = shape.Name(doc.GotoType);
        const bool plain = textMatches(settings, pattern, name);
        if (QualifierKind(pattern) != kDotQualifier)
            return plain;
        String200 head = pattern;
        StripQualifierTail(head);
        if (!head.empty() && !textMatches(settings, head, name))
            return plain;
        const TypedBlock *operations = shape.OperationList();
        if (!operations)
            return false;
        std::int16_t position = 1;
        ObjOperationRec operation;
        while (NextObjOperation(position, *operations, operation))
            if (textMatches(settings, pattern, name + "." + operation.Name))
                return true;
        return false;
    }
    default:
        return textMatches(settings, pattern, shape.Name(doc.GotoType));
    }
}

TDgmShape *TGotoCommand::FindAfter(TMultiDoc &doc, std::int16_t after, const std::string &pattern)
{
    // Straight to the identifiers after the last one found: Find Next never looks at the shapes
    // before it again.
    const std::int32_t last = std::min<std::int32_t>(doc.LastID, static_cast<std::int32_t>(doc.ShapeTable().size()));
    for (std::int32_t id = std::max<std::int32_t>(after, 0) + 1; id <= last; ++id) {
        TDgmShape *shape = doc.ShapeTable()[static_cast<std::size_t>(id - 1)];
        if (shape && ShapeMatches(doc, *shape, pattern))
            return shape;
    }
    return nullptr;
}

void TGotoCommand::Doit()
{
    if (!fMultiDoc)
        return;
    TMultiDoc &doc = *fMultiDoc;
    if (fCommandNumber == kFindCommand) {
        if (!DiagramCommandHooks.FindDiagramObject.Available()) {
            ReportNotAvailable("Find Diagram Object");
            fDoneIt = false;
            return;
        }
        if (!DiagramCommandHooks.FindDiagramObject(doc, DiagramFindText)) {
            fDoneIt = false;
            return;
        }
        LastFoundID = 0;
    }
    if (doc.fViewLink)
        doc.fViewLink->DeselectAll();
    TDgmShape *found = FindAfter(doc, LastFoundID, DiagramFindText);
    if (found) {
        LastFoundID = found->fIdentifier;
        showFound(*found);
    } else {
        LastFoundID = 0;
        clearSelection(doc);
        LastError = kTextNotFound;
        ShowLastInfo();
        LastError = 0;
    }
    RedrawView();
}

void TGotoCommand::showFound(TDgmShape &shape)
{
    TMultiDoc &doc = *fMultiDoc;
    if (shape.fMyLevel != doc.CurrentLevel)
        doc.SetCurrentLevel(shape.fMyLevel);
    DisableUndo();
    doc.StuffTitle();
    if (auto *view = dynamic_cast<TMultiView *>(fView))
        view->ScrollToShape(&shape);
    clearSelection(doc);
    shape.fIsSelected = true;
    doc.UpdateSelectionState();
    if (doc.fViewLink)
        doc.fViewLink->ShowCurrentDiagramInContents();
}
