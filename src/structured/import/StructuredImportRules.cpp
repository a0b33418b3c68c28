// The import rules of the data flow diagram's and the structure chart's shapes.

#include "structured/import/StructuredImportRules.h"

#include "diagram/commands/TMultiCmd.h"
#include "diagram/import/ImportDefaults.h"
#include "diagram/import/ImportedCoupleList.h"
#include "diagram/import/ImportStatementRows.h"
#include "diagram/model/TMultiDoc.h"
#include "runtime/records/IDList.h"
#include "shapes/base/ShapeTypes.h"
#include "shapes/structured/TCouple.h"
#include "shapes/structured/TExtEntity.h"
#include "shapes/structured/TFlow.h"
#include "shapes/structured/TLink.h"
#include "shapes/structured/TModule.h"
#include "shapes/structured/TProcessShape.h"
#include "shapes/structured/TStore.h"
#include "shapes/structured/TStub.h"
#include "structured/sc/SCEditRules.h"
#include "structured/sc/TSCDoc.h"

#include <algorithm>
#include <cmath>

using namespace importrows;

namespace {

// Module ---------------------------------------------------------------------------------------------

constexpr WordCode kModuleTypes[] = {{pwFunctionModule, 1},    {pwLibraryModule, 2},
                                     {pwClassModule, 3},       {pwSubsystemModule, 4},
                                     {pwGlobalDataModule, 5},  {pwISRModule, 6},
                                     {pwMainProgramModule, 7}, {pwSpecificationModule, 8},
                                     {pwBodyModule, 9},        {pwBodyAndSpecification, 10},
                                     {pwFunctionLoop, 11},     {pwFunctionDecision, 12}};

constexpr ImportStatementRule kModuleRows[] = {
    {kwTextRectangle, Rect<&TModule::fModuleRect>},
    {kwHeaderRectangle, Rect<&TModule::fHeadRect>},
    {kwHeaderName, BlockText<&TModule::fHeadName, kMaxName, true>},
    {kwGridPosition,
     [](TMultiDoc &, TDgmShape &shape, const ImportValues &v, ImportGroupState &) {
         static_cast<TModule &>(shape).fGridPosition = {v.ints[0], v.ints[1]};
         return kOk;
     }},
    {kwModuleType, Code<&TModule::fModuleType, kModuleTypes>},
    {kwComment, Accept},
    {kwParameter, Accept},
};

// A module given a grid position is centred on that cell of the document's grid.
void completeModule(TMultiDoc &doc, TDgmShape &shape)
{
    auto &module = static_cast<TModule &>(shape);
    if (module.fGridPosition.X != 0 || module.fGridPosition.Y != 0) {
        // The chart's module grid, as the listing wrote the cell.
        const SPoint grid = ModuleGridSpacing(doc);
        const std::int16_t gw = grid.X, gh = grid.Y;
        const std::int32_t x = std::int32_t(module.fGridPosition.X) * gw - gw / 2;
        const std::int32_t y = std::int32_t(module.fGridPosition.Y) * gh - gh / 2;
        const SPoint centre{static_cast<std::int16_t>(std::clamp(x, -32000, 32000)),
                            static_cast<std::int16_t>(std::clamp(y, -32000, 32000))};
        if (auto *chart = dynamic_cast<TSCDoc *>(&doc)) {
            SnapModuleToGrid(*chart, module, centre);
            shape.CalcCenter();
            return;
        }
        shape.CalcCenter();
        const SPoint delta{static_cast<std::int16_t>(centre.X - shape.fPos.X),
                           static_cast<std::int16_t>(centre.Y - shape.fPos.Y)};
        shape.Move(delta);
    }
    shape.CalcCenter();
}

// Only a design explosion makes a module the parent of its child diagram.
constexpr ImportReferenceRule kModuleReferences[] = {
    {kwExplosionType, [](TMultiCmd &command, TDgmShape &shape, const ImportValues &v, ImportNodeIndex &index) {
         return static_cast<TModule &>(shape).fExplosionType == kDesignExplosion
                    ? ResolveExplosionTarget(command, shape, v, index)
                    : kOk;
     }}};

// Link, couple, stub -----------------------------------------------------------------------------------

constexpr ImportStatementRule kLinkRows[] = {{kwCoupleList, Accept}};

constexpr ImportReferenceRule kLinkReferences[] = {
    {kwCoupleList, [](TMultiCmd &command, TDgmShape &shape, const ImportValues &v, ImportNodeIndex &) {
         return ResolveImportedCoupleList(*command.fMultiDoc, shape, static_cast<TLink &>(shape).fCoupleLst, v);
     }}};

constexpr WordCode kCoupleData[] = {
    {pwData, 0}, {pwObjectInstance, 1}, {pwProcedure, 2}, {pwLocalProcedure, 3}, {pwObjectOperation, 4}};
constexpr WordCode kCoupleTypes[] = {{pwData, 0},        {pwControl, 1}, {pwException, 3}, {pwSimple, 4},
                                     {pwSynchronous, 5}, {pwBalking, 6}, {pwTimeout, 7},   {pwAsynchronous, 8}};

MessageNumber coupleCharacteristics(TMultiDoc &, TDgmShape &shape, const ImportValues &v, ImportGroupState &)
{
    auto &s = static_cast<TCouple &>(shape);
    const std::int16_t data = CodeOf(v.word(0), kCoupleData, -1);
    if (data < 0)
        return kErrUnexpectedParameter;
    std::int16_t type = s.fCoupleType;
    if (v.words.size() >= 5) {
        type = CodeOf(v.word(4), kCoupleTypes, -1);
        if (type < 0)
            return kErrUnexpectedParameter;
    }
    s.fDataType = data;
    s.fLeftRight = v.word(1) == pwRight;
    s.fUpDown = v.word(2) == pwDown;
    s.fBidirectional = v.word(3) == pwBiDirectional;
    s.fCoupleType = type;
    return kOk;
}

constexpr ImportStatementRule kCoupleRows[] = {
    {kwSequence, Integer<&TCouple::fMessageSequence>},
    {kwTextRectangle, Rect<&TCouple::fCoupleRect>},
    {kwCharacteristics, coupleCharacteristics},
    {kwRelativePosition,
     [](TMultiDoc &, TDgmShape &shape, const ImportValues &v, ImportGroupState &) {
         static_cast<TCouple &>(shape).fRelativeLinkPos = static_cast<float>(v.ints[0]) / 100.0F;
         return kOk;
     }},
};

// A couple on a link is placed on it once the diagram's links are made.
void finishCouple(TMultiDoc &doc, TDgmShape &shape)
{
    if (static_cast<TCouple &>(shape).fLinkID != 0)
        doc.PositionCouple(shape);
}

constexpr ImportStatementRule kStubRows[] = {
    {kwStubRectangle, Rect<&TStub::fStubRect>},
    {kwNumber, Integer<&TStub::fStubNumber>},
};

// A stub is the chart's square round its centre, and joins the list of its number at once: the
// links attached to it in the reference pass connect through that list.
void completeStub(TMultiDoc &doc, TDgmShape &shape)
{
    shape.CalcCenter();
    auto *chart = dynamic_cast<TSCDoc *>(&doc);
    auto &stub = static_cast<TStub &>(shape);
    if (!chart)
        return;
    const auto half = static_cast<std::int16_t>(chart->Rec.StubWidth / 2);
    stub.fStubRect.Left = static_cast<std::int16_t>(shape.fPos.X - half);
    stub.fStubRect.Top = static_cast<std::int16_t>(shape.fPos.Y - half);
    stub.fStubRect.Right = static_cast<std::int16_t>(shape.fPos.X + half);
    stub.fStubRect.Bottom = static_cast<std::int16_t>(shape.fPos.Y + half);
    EnterStubInList(*chart, stub);
}

// A stub's fan points towards its lines: down when one lies below it, and wider for several.
void finishStub(TMultiDoc &doc, TDgmShape &shape)
{
    auto &stub = static_cast<TStub &>(shape);
    const std::int16_t lines = IDlstCount(stub.fLinelst);
    bool lower = false;
    for (std::int16_t i = 1; i <= lines; ++i)
        if (const TDgmShape *line = doc.ShapeByID(GetIDlstItem(stub.fLinelst, i)))
            lower = lower || line->fPos.Y > stub.fPos.Y;
    stub.fFanDirection = lines == 0 ? 0 : static_cast<std::int16_t>((lower ? 1 : -1) * (lines == 1 ? 1 : 2));
}

// Process, store, external entity, flow ----------------------------------------------------------------

constexpr ImportStatementRule kProcessRows[] = {
    {kwTextRectangle, Rect<&TProcessShape::fProcTextRect>},
    {kwType, WordIs<&TProcessShape::fDataControl, pwControl>},
};

// The process's text sits in the square inside its circle.
void completeProcess(TMultiDoc &, TDgmShape &shape)
{
    auto &p = static_cast<TProcessShape &>(shape);
    shape.CalcCenter();
    const std::int32_t half = (std::int32_t(shape.fExtentRect.Bottom) - shape.fExtentRect.Top) / 2;
    const auto c = static_cast<std::int16_t>(std::trunc(0.707 * half));
    // Left, top, right, bottom: the listing writes rectangles top first, but the record does not.
    p.fProcTextRect.Left = static_cast<std::int16_t>(shape.fPos.X - c);
    p.fProcTextRect.Top = static_cast<std::int16_t>(shape.fPos.Y - c + 9);
    p.fProcTextRect.Right = static_cast<std::int16_t>(shape.fPos.X + c);
    p.fProcTextRect.Bottom = static_cast<std::int16_t>(shape.fPos.Y + c);
}

// Only a data flow explosion makes a process the parent of its child diagram.
constexpr ImportReferenceRule kProcessReferences[] = {
    {kwExplosionType, [](TMultiCmd &command, TDgmShape &shape, const ImportValues &v, ImportNodeIndex &index) {
         return static_cast<TProcessShape &>(shape).fExplosionType == kDFDExplosion
                    ? ResolveExplosionTarget(command, shape, v, index)
                    : kOk;
     }}};

constexpr ImportStatementRule kStoreRows[] = {{kwNumber, LowByte<&TStore::fBorderType>}};

constexpr ImportStatementRule kBorderRows[] = {{kwBorder, Border}};

constexpr ImportStatementRule kFlowRows[] = {
    {kwDisplayedName, Text<&TFlow::fDisplayedFlow, 0, true>},
    {kwFullDecomposition, WordIs<&TFlow::fFullDecomposition>},
    {kwLeftJustifyPerLine, WordIs<&TFlow::fLeftJustifyPerLine>},
    {kwFormatNamePerLine, WordIs<&TFlow::fFormatNamePerLine>},
    {kwDataFromDictionary, WordIs<&TFlow::fDataFromDictionary>},
    {kwRotate, LowByte<&TFlow::fRotate>},
    {kwTextRectangle, Rect<&TFlow::fTextRect>},
    {kwType, WordIs<&TFlow::fDataControl, pwControl>},
    {kwNameVisibility, WordIs<&TFlow::fVisibleName, pwVisible>},
};

} // namespace

void RegisterStructuredImportRules()
{
    static const ShapeImportRules module{.statements = {kModuleRows, ExplosionStatements()},
                                         .required = {kwExplosionType},
                                         .complete = completeModule,
                                         .references = {kModuleReferences}};
    static const ShapeImportRules link{.statements = {kLinkRows, LineStatements()},
                                       .required = {kwLineTermination, kwExtentRectangle, kwPointList},
                                       .takesName = false,
                                       .takesDisplayedName = false,
                                       .complete = CompleteImportedLine,
                                       .references = {LineReferences(), kLinkReferences}};
    static const ShapeImportRules couple{.statements = {kCoupleRows},
                                         .required = {kwExtentRectangle, kwCharacteristics, kwRelativePosition},
                                         .finishDiagram = finishCouple};
    static const ShapeImportRules stub{.statements = {kStubRows},
                                       .required = {kwExtentRectangle, kwNumber},
                                       .takesDisplayedName = false,
                                       .complete = completeStub,
                                       .finishDiagram = finishStub};
    static const ShapeImportRules process{.statements = {kProcessRows, ExplosionStatements()},
                                          .required = {kwExtentRectangle, kwExplosionType},
                                          .complete = completeProcess,
                                          .references = {kProcessReferences}};
    static const ShapeImportRules store{.statements = {kStoreRows}, .required = {kwExtentRectangle}};
    static const ShapeImportRules externalEntity{.statements = {kBorderRows, IconStatements()},
                                                 .required = {kwExtentRectangle}};
    static const ShapeImportRules flow{.statements = {kFlowRows, LineStatements()},
                                       .required = {kwPointList},
                                       .complete = CompleteImportedLine,
                                       .references = {LineReferences()}};
    RegisterShapeImportRules(kModuleType, module);
    RegisterShapeImportRules(kLinkType, link);
    RegisterShapeImportRules(kCoupleType, couple);
    RegisterShapeImportRules(kStubType, stub);
    RegisterShapeImportRules(kProcessType, process);
    RegisterShapeImportRules(kStoreType, store);
    RegisterShapeImportRules(kExtEntityType, externalEntity);
    RegisterShapeImportRules(kFlowType, flow);
}
