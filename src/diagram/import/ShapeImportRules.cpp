// The per-kind attribute rules of the diagram import.

#include "diagram/import/ShapeImportRules.h"

#include "diagram/commands/LineAttachment.h"
#include "diagram/commands/TMultiCmd.h"
#include "diagram/import/ImportStatementReader.h"
#include "diagram/model/ShapeIterators.h"
#include "diagram/model/TMultiDoc.h"
#include "diagram/services/DiagramImportServices.h"
#include "runtime/BlockIO.h"
#include "runtime/CharClasses.h"
#include "runtime/CodeTables.h"
#include "runtime/IDList.h"
#include "runtime/NameList.h"
#include "runtime/ObjOperationList.h"
#include "runtime/PointList.h"
#include "runtime/ShortStrings.h"
#include "runtime/draw/ClassPropertyMarks.h"
#include "runtime/draw/MyBitmap.h"
#include "shapes/base/ShapeTypes.h"
#include "shapes/classes/TConnection.h"
#include "shapes/classes/TEntity.h"
#include "shapes/classes/TPageShape.h"
#include "shapes/classes/TRelation.h"
#include "shapes/common/TCBar.h"
#include "shapes/common/TCaption.h"
#include "shapes/common/TPath.h"
#include "shapes/common/TPict.h"
#include "shapes/common/TText.h"
#include "shapes/common/TUserSymbol.h"
#include "shapes/importlang/ImportTerms.h"
#include "shapes/lines/TLine.h"
#include "shapes/lines/TLineSegment.h"
#include "shapes/objecttask/TObj.h"
#include "shapes/objecttask/TObjConnect.h"
#include "shapes/objecttask/TTask.h"
#include "shapes/objecttask/TTaskConnect.h"
#include "shapes/states/TIsA.h"
#include "shapes/states/TState.h"
#include "shapes/states/TTransition.h"
#include "shapes/storage/XmlLists.h"
#include "shapes/structured/TCouple.h"
#include "shapes/structured/TExtEntity.h"
#include "shapes/structured/TFlow.h"
#include "shapes/structured/TLink.h"
#include "shapes/structured/TModule.h"
#include "shapes/structured/TProcessShape.h"
#include "shapes/structured/TStore.h"
#include "shapes/structured/TStub.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr MessageNumber kOk = 0;
constexpr std::size_t kMaxName = 200;
constexpr std::size_t kMaxShortText = 255;
constexpr std::int16_t kMaxOperations = 100;
constexpr std::int16_t kAttachSlack = 2;
constexpr std::int16_t kLifelineBottom = 10000;
constexpr std::int16_t kSequenceMethod = 10;

std::string cut(const std::string &text, std::size_t limit)
{
    return text.size() > limit ? text.substr(0, limit) : text;
}

bool on(const ImportValues &v)
{
    return v.word(0) == pwOn;
}

// The explosion code of an explosion word; -1 for a word that names none.
std::int16_t explosionCode(MessageNumber w)
{
    switch (w) {
    case pwNoExplosion:
        return kNoExplosion;
    case pwDFDExplosion:
        return kDFDExplosion;
    case pwDescriptionExplosion:
        return kDescriptionExplosion;
    case pwDesignExplosion:
        return kDesignExplosion;
    case pwERDExplosion:
        return kERDExplosion;
    case pwSTDExplosion:
        return kSTDExplosion;
    case pwTaskExplosion:
        return kTaskExplosion;
    case pwObjectExplosion:
        return kObjectExplosion;
    case pwPathExplosion:
        return kPathExplosion;
    case pwExternalExplosion:
        return kExternalExplosion;
    case pwScreenExplosion:
        return kScreenExplosion;
    default:
        return -1;
    }
}

std::int16_t lineStyleCode(MessageNumber w)
{
    switch (w) {
    case pwPlain:
        return kStylePlain;
    case pwDash:
        return kStyleDash;
    case pwParallel:
        return kStyleParallel;
    case pwWide:
        return kStyleWide;
    case pwWideGray:
        return kStyleWideGray;
    default:
        return 0;
    }
}

// The code of a word in a table of (word, code) rows; `fallback` when the word is not there.
std::int16_t codeOf(MessageNumber w, std::initializer_list<std::pair<MessageNumber, std::int16_t>> rows,
                    std::int16_t fallback)
{
    for (const auto &row : rows)
        if (row.first == w)
            return row.second;
    return fallback;
}

// "ExplosionType", "SpecificationPath" and "Number" of every exploding node.
MessageNumber applyExplosion(TExplodeNode &node, MessageNumber k, const ImportValues &v)
{
    switch (k) {
    case kwExplosionType: {
        const std::int16_t code = explosionCode(v.word(0));
        if (code < 0)
            return kErrUnexpectedParameter;
        node.fExplosionType = code;
        return kOk;
    }
    case kwSpecificationPath:
        if (!v.string(0).empty())
            AssignStrBlock(node.fFileName, cut(v.string(0), kMaxShortText));
        if (!v.string(1).empty())
            AssignStrBlock(node.fKey, cut(v.string(1), kMaxShortText));
        return kOk;
    case kwNumber:
        node.fNumber = v.ints[0];
        return kOk;
    default:
        return kErrUnexpectedStatement;
    }
}

// "LargeIcon" and "Icon" of the nodes that draw a user icon.
MessageNumber applyIcon(TMultiDoc &doc, TDgmShape &shape, MessageNumber k, const ImportValues &v)
{
    if (k == kwLargeIcon) {
        shape.fIsLargeIcon = on(v);
        return kOk;
    }
    if (k == kwIcon) {
        const std::int16_t n = v.ints[0];
        if (n >= kFirstUserIcon && n < kFirstUserIcon + kImageTableSlots && !doc.UserIcon(n))
            return kOk; // the document has no such icon: the shape keeps its own
        shape.fIconNum = n;
        return kOk;
    }
    return kErrUnexpectedStatement;
}

// The statements every line takes.
MessageNumber applyLine(TLine &line, MessageNumber k, const ImportValues &v)
{
    switch (k) {
    case kwPointList:
        line.fPointlst.reset();
        for (SPoint p : v.points)
            AddToPointlst(line.fPointlst, p);
        return kOk;
    case kwSmoothing:
        line.fSmoothing = v.word(0) == pwSmooth;
        return kOk;
    case kwLineStyle: {
        const std::int16_t style = lineStyleCode(v.word(0));
        if (!style)
            return kErrUnexpectedParameter;
        line.fStyle = style;
        return kOk;
    }
    case kwLineTermination:
        line.fNode1Head = static_cast<std::int16_t>(v.word(0) - pwNoHead + 1);
        line.fNode2Head = static_cast<std::int16_t>(v.word(1) - pwNoHead + 1);
        return kOk;
    case kwLineAttachments:
        return kOk; // the reference pass
    default:
        return kErrUnexpectedStatement;
    }
}

// Termination names and the displayed-name rectangle of the lines that have them.
MessageNumber applyTermination(TLineWithTermination &line, MessageNumber k, const ImportValues &v)
{
    switch (k) {
    case kwTerminationName:
        AssignStrBlock(line.fTerminationName, cut(v.string(0), kMaxName));
        return kOk;
    case kwTerminationRectangle:
        line.fTerminationNameRect = v.rect;
        return kOk;
    case kwDisplayedRectangle:
        line.fDisplayNameRect = v.rect;
        return kOk;
    default:
        return applyLine(line, k, v);
    }
}

std::string joinedCaptionText(const std::string &text)
{
    // The report drops the line feeds of a caption; the caption keeps CR LF.
    std::string out;
    out.reserve(text.size() + text.size() / 16);
    for (char c : text) {
        out += c;
        if (c == '\r')
            out += '\n';
    }
    if (out.size() > kMaxCaptionText)
        out.resize(kMaxCaptionText);
    return out;
}

MessageNumber applyCaption(TCaption &s, MessageNumber k, const ImportValues &v)
{
    switch (k) {
    case kwSizeToFitText:
        s.fSizeToFitText = on(v);
        return kOk;
    case kwCaptionStyle:
        s.fCaptionStyle = v.ints[0];
        return kOk;
    case kwCharacters:
        if (!v.string(0).empty())
            s.fCaptionText = joinedCaptionText(v.string(0));
        return kOk;
    case kwFont:
        s.fFont = cut(v.string(0), kMaxCaptionFontName);
        return kOk;
    case kwStyle:
        for (MessageNumber w : v.words) {
            switch (w) {
            case pwBold:
                s.fStyle |= kFontBold;
                break;
            case pwItalic:
                s.fStyle |= kFontItalic;
                break;
            case pwUnderline:
                s.fStyle |= kFontUnderline;
                break;
            case pwOutline:
                s.fStyle |= kFontStrikeOut;
                break;
            case pwPlain:
                s.fStyle = 0;
                break;
            default:
                return kErrUnexpectedParameter;
            }
        }
        return kOk;
    case kwSize:
        s.fSize = v.ints[0];
        return kOk;
    case kwJustification:
        s.fJustification = codeOf(v.word(0), {{pwLeft, -2}, {pwRight, -1}, {pwCenter, 1}}, 0);
        return s.fJustification ? kOk : kErrUnexpectedParameter;
    default:
        return kErrUnexpectedStatement;
    }
}

MessageNumber applyModule(TModule &s, MessageNumber k, const ImportValues &v)
{
    switch (k) {
    case kwTextRectangle:
        s.fModuleRect = v.rect;
        return kOk;
    case kwHeaderRectangle:
        s.fHeadRect = v.rect;
        return kOk;
    case kwHeaderName:
        if (!v.string(0).empty())
            AssignStrBlock(s.fHeadName, cut(v.string(0), kMaxName));
        return kOk;
    case kwGridPosition:
        s.fGridPosition = {v.ints[0], v.ints[1]};
        return kOk;
    case kwModuleType:
        s.fModuleType = codeOf(v.word(0),
                               {{pwFunctionModule, 1},
                                {pwLibraryModule, 2},
                                {pwClassModule, 3},
                                {pwSubsystemModule, 4},
                                {pwGlobalDataModule, 5},
                                {pwISRModule, 6},
                                {pwMainProgramModule, 7},
                                {pwSpecificationModule, 8},
                                {pwBodyModule, 9},
                                {pwBodyAndSpecification, 10},
                                {pwFunctionLoop, 11},
                                {pwFunctionDecision, 12}},
                               s.fModuleType);
        return kOk;
    case kwComment:
    case kwParameter:
        return kOk;
    default:
        return applyExplosion(s, k, v);
    }
}

MessageNumber applyCouple(TCouple &s, MessageNumber k, const ImportValues &v)
{
    switch (k) {
    case kwSequence:
        s.fMessageSequence = v.ints[0];
        return kOk;
    case kwTextRectangle:
        s.fCoupleRect = v.rect;
        return kOk;
    case kwCharacteristics: {
        const std::int16_t data = codeOf(
            v.word(0),
            {{pwData, 0}, {pwObjectInstance, 1}, {pwProcedure, 2}, {pwLocalProcedure, 3}, {pwObjectOperation, 4}}, -1);
        if (data < 0)
            return kErrUnexpectedParameter;
        std::int16_t type = s.fCoupleType;
        if (v.words.size() >= 5) {
            type = codeOf(v.word(4),
                          {{pwData, 0},
                           {pwControl, 1},
                           {pwException, 3},
                           {pwSimple, 4},
                           {pwSynchronous, 5},
                           {pwBalking, 6},
                           {pwTimeout, 7},
                           {pwAsynchronous, 8}},
                          -1);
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
    case kwRelativePosition:
        s.fRelativeLinkPos = static_cast<float>(v.ints[0]) / 100.0F;
        return kOk;
    default:
        return kErrUnexpectedStatement;
    }
}

MessageNumber applyFlow(TFlow &s, MessageNumber k, const ImportValues &v)
{
    switch (k) {
    case kwDisplayedName:
        if (!v.string(0).empty())
            s.fDisplayedFlow = v.string(0);
        return kOk;
    case kwFullDecomposition:
        s.fFullDecomposition = on(v);
        return kOk;
    case kwLeftJustifyPerLine:
        s.fLeftJustifyPerLine = on(v);
        return kOk;
    case kwFormatNamePerLine:
        s.fFormatNamePerLine = on(v);
        return kOk;
    case kwDataFromDictionary:
        s.fDataFromDictionary = on(v);
        return kOk;
    case kwRotate:
        s.fRotate = static_cast<std::int8_t>(v.ints[0] & 0xFF);
        return kOk;
    case kwTextRectangle:
        s.fTextRect = v.rect;
        return kOk;
    case kwType:
        s.fDataControl = v.word(0) == pwControl;
        return kOk;
    case kwNameVisibility:
        s.fVisibleName = v.word(0) == pwVisible;
        return kOk;
    default:
        return applyLine(s, k, v);
    }
}

void assignList(TypedBlock &block, const std::vector<std::string> &names)
{
    block.reset();
    for (const std::string &name : names)
        AddListName(block, name);
}

MessageNumber applyEntity(TEntity &s, MessageNumber k, const ImportValues &v, ImportGroupState &state)
{
    switch (k) {
    case kwAutoSizeOverride:
        s.fAutoSizeOverride = true;
        return kOk;
    case kwMultiplicity:
        s.fMultiplicity = v.ints[0];
        return kOk;
    case kwPort:
        assignList(s.fPortStrs, v.names);
        return kOk;
    case kwAttributeCompartment:
        assignList(s.fAttrCompartmentStr, v.names);
        return kOk;
    case kwOperationCompartment:
        assignList(s.fOperCompartmentStr, v.names);
        return kOk;
    case kwPropertyCompartment:
        assignList(s.fPropertyCompartmentStr, v.names);
        return kOk;
    case kwEventCompartment:
        assignList(s.fEventCompartmentStr, v.names);
        return kOk;
    case kwInterfaceLollipop:
        assignList(s.fInterfaceStrs, v.names);
        return kOk;
    case kwNumInterfaceRect:
        if (v.ints[0] < 0)
            return kwNumInterfaceRect;
        s.fInterfaceRects.reset();
        s.fInterfaceSides.reset();
        state.declaredCount = v.ints[0];
        state.counter = 0;
        return kOk;
    case kwInterfaceRectangle:
        // Only within the declared count, and only once the count made the arrays.
        if (state.declaredCount < 0 || state.counter >= state.declaredCount)
            return kwInterfaceRectangle;
        ++state.counter;
        AddToRectArray(s.fInterfaceRects, v.rect);
        return kOk;
    case kwInterfaceSide:
        if (state.counter < 1 || state.counter > state.declaredCount)
            return kwInterfaceSide;
        while (IDlstCount(s.fInterfaceSides) < state.counter)
            AddToIDlst(s.fInterfaceSides, 0, true);
        SetIDlstItem(s.fInterfaceSides, static_cast<std::int16_t>(state.counter), v.ints[0]);
        return kOk;
    case kwClassPresentation:
        s.fClassPresentation = PresentationFromTerm(v.word(0));
        return kOk;
    case kwClassExportControl:
        s.fClassExportControl = AccessFromTerm(v.word(0));
        return kOk;
    case kwClassPersistence:
        s.fClassPersistence = v.word(0) == pwPersistent ? 1 : 2;
        return kOk;
    case kwClassConcurrency:
        s.fClassConcurrency = codeOf(v.word(0), {{pwSequential, 1}, {pwGuarded, 2}, {pwSynchronous, 3}, {pwActive, 4}},
                                     1);
        return kOk;
    case kwClassCardinality:
        AssignStrBlock(s.fClassCardinality, cut(v.string(0), kMaxShortText));
        return kOk;
    case kwClassSpace:
        AssignStrBlock(s.fClassSpace, cut(v.string(0), kMaxShortText));
        return kOk;
    case kwClassParameters:
        AssignStrBlock(s.fClassParameters, cut(v.string(0), kMaxShortText));
        return kOk;
    case kwStereoType:
        s.SetStereoType(v.string(0));
        return kOk;
    case kwProperty:
        s.fClassProperty = PropertyFromTerm(v.word(0));
        return kOk;
    case kwParameterization:
        s.fClassFormalParameter = v.word(0) == pwFormal;
        return kOk;
    case kwClassType:
        s.fClassType = codeOf(v.word(0), {{pwSimple, 1},
                                          {pwParameterized, 2},
                                          {pwAggregate, 3},
                                          {pwMeta, 4},
                                          {pwUtility, 5},
                                          {pwFusion, 6},
                                          {pwFusionAggregate, 7},
                                          {pwInterfaceUp, 8},
                                          {pwInterfaceLeft, 9},
                                          {pwInterfaceDown, 10},
                                          {pwInterfaceRight, 11},
                                          {pwEntityObject, 12},
                                          {pwControlObject, 13},
                                          {pwDesignElement, 14},
                                          {pwClassAndObjects, 15},
                                          {pwClassOnly, 16},
                                          {pwInterface, 17},
                                          {pwComponent, 18},
                                          {pwFORM, 19},
                                          {pwVIEW, 20},
                                          {pwActive, 21},
                                          {pwUMLComponent, 22}},
                              s.fClassType);
        return kOk;
    default:
        return applyExplosion(s, k, v);
    }
}

MessageNumber applyConnection(TConnection &s, MessageNumber k, const ImportValues &v)
{
    auto text = [&](TypedBlock &block) {
        AssignStrBlock(block, cut(v.string(0), kMaxName));
        return kOk;
    };
    switch (k) {
    case kwRoleOneName:
        return text(s.fRole1Name);
    case kwRoleTwoName:
        return text(s.fRole2Name);
    case kwRoleOneCardinality:
        return text(s.fRole1Cardinality);
    case kwRoleTwoCardinality:
        return text(s.fRole2Cardinality);
    case kwRoleOneConstraint:
        return text(s.fRole1Constraint);
    case kwRoleTwoConstraint:
        return text(s.fRole2Constraint);
    case kwRoleOneQualifier:
        return text(s.fRole1Qualifier);
    case kwRoleTwoQualifier:
        return text(s.fRole2Qualifier);
    case kwRoleOneNameRectangle:
        s.fRole1NameRect = v.rect;
        return kOk;
    case kwRoleTwoNameRectangle:
        s.fRole2NameRect = v.rect;
        return kOk;
    case kwRoleOneQualifierRectangle:
        s.fRole1QualifierRect = v.rect;
        return kOk;
    case kwRoleTwoQualifierRectangle:
        s.fRole2QualifierRect = v.rect;
        return kOk;
    case kwStereotypeRectangle:
        s.fStereoTypeRect = v.rect;
        return kOk;
    case kwStereoType:
        s.SetStereoType(v.string(0));
        return kOk;
    case kwProperties:
        s.fNode1Property = PropertyFromTerm(v.word(0));
        s.fNode2Property = PropertyFromTerm(v.word(1));
        return kOk;
    case kwExportControl:
        s.fNode1ExportControl = AccessFromTerm(v.word(0));
        s.fNode2ExportControl = AccessFromTerm(v.word(1));
        return kOk;
    case kwCardinalityOne:
        s.SetDisplayName(v.string(0));
        return kOk;
    case kwCardinalityTwo:
        return text(s.fCardinality2Name);
    case kwTextRectangle:
    case kwCardinalityOneRectangle:
        s.fDisplayNameRect = v.rect;
        return kOk;
    case kwCardinalityTwoRectangle:
        s.fCardinality2Rect = v.rect;
        return kOk;
    case kwCoupleList:
        return kOk;
    default:
        return applyTermination(s, k, v);
    }
}

MessageNumber applyState(TMultiDoc &doc, TState &s, MessageNumber k, const ImportValues &v)
{
    switch (k) {
    case kwLargeIcon:
        s.fIsLargeIcon = on(v);
        return kOk;
    case kwNameOffset:
        s.fNameOffset = v.points.empty() ? SPoint{} : v.points[0];
        return kOk;
    case kwConcurrencySection:
        s.AddConcurrentSection(v.string(0), v.ints[0]);
        return kOk;
    case kwStateType:
        if (v.words.empty()) {
            s.fStateType = v.ints[0];
            return kOk;
        }
        s.fStateType = codeOf(v.word(0),
                              {{pwInitial, 1},
                               {pwStandard, 2},
                               {pwFinal, 3},
                               {pwAggregate, 4},
                               {pwComplexTransition, 5},
                               {pwHistory, 6},
                               {pwStubbedTransition, 7},
                               {pwActivity, 8},
                               {pwSynchronization, 9},
                               {pwDecision, 10},
                               {pwSend, 11},
                               {pwReceive, 12},
                               {pwObjectInstance, 13},
                               {pwUseCase, 14},
                               {pwActor, 15},
                               {pwUseCaseMarked, 16},
                               {pwTimeSignal, 17},
                               {pwFlowFinal, 18},
                               {pwExpansionRegion, 19},
                               {pwSynchronizationVertical, 20},
                               {pwObjective, 21},
                               {pwSubjective, 22},
                               {pwUnbordered, 23},
                               {pwInteraction, 24},
                               {pwRequirement, 25}},
                              s.fStateType);
        return kOk;
    case kwEntryType:
        s.fEntryType = v.words.empty() ? v.ints[0] : TypeOfTermNumber(v.word(0));
        return kOk;
    case kwIcon: {
        const std::int16_t n = v.ints[0];
        const bool icon = n >= kFirstUserIcon && n < kFirstUserIcon + kImageTableSlots;
        const bool picture = n >= kFirstPicture && n < kFirstPicture + kImageTableSlots;
        if ((icon && !doc.UserIcon(n)) || (picture && !doc.Picture(n)))
            return kOk;
        s.fIconNum = n;
        if (s.fPos.X == 0 && s.fPos.Y == 0)
            s.CalcCenter();
        return kOk;
    }
    case kwAction:
        AssignStrBlock(s.fActionName, v.string(0));
        return kOk;
    case kwHexData: {
        std::unique_ptr<TMyBitmap> picture;
        LoadBitmapFromBlock(v.hex, static_cast<std::int32_t>(v.hex.size()), picture);
        s.fPicture = std::move(picture);
        return kOk;
    }
    case kwJustifyActions:
        s.fLeftJustifyActions = v.word(0) == pwLeft;
        return kOk;
    case kwExplosionType:
    case kwSpecificationPath:
        return applyExplosion(s, k, v);
    default:
        return kErrUnexpectedStatement;
    }
}

MessageNumber applyTransition(TTransition &s, MessageNumber k, const ImportValues &v)
{
    switch (k) {
    case kwAction:
        AssignStrBlock(s.fActionName, v.string(0));
        return kOk;
    case kwActionRectangle:
        s.fActionNameRect = v.rect;
        return kOk;
    case kwEventRectangle:
        s.fDisplayNameRect = v.rect;
        return kOk;
    case kwJustifyActions:
        s.fLeftJustifyActions = v.word(0) == pwLeft;
        return kOk;
    case kwCausalSequence:
        s.fCausalSequence = static_cast<std::uint8_t>(v.ints[0] & 0xFF);
        return kOk;
    case kwDisplayedRectangle:
        return kErrUnexpectedStatement;
    default:
        return applyTermination(s, k, v);
    }
}

MessageNumber applyObject(TObj &s, MessageNumber k, const ImportValues &v, ImportGroupState &state)
{
    switch (k) {
    case kwStateNames:
        assignList(s.fTimingStateNames, v.names);
        return kOk;
    case kwTimelineState:
        assignList(s.fTimingTimelineState, v.names);
        return kOk;
    case kwStereoType:
        s.SetStereoType(v.string(0));
        return kOk;
    case kwNumTimeRect:
        if (v.ints[0] < 0)
            return kwNumTimeRect;
        s.fTimeRects.reset();
        state.declaredCount = v.ints[0];
        state.counter = 0;
        return kOk;
    case kwTimeRectangle:
        if (state.declaredCount < 0 || state.counter >= state.declaredCount)
            return kwTimeRectangle;
        ++state.counter;
        AddToRectArray(s.fTimeRects, v.rect);
        return kOk;
    case kwConcurrency:
        s.fConcurrency = codeOf(v.word(0), {{pwSequential, 1}, {pwGuarded, 2}, {pwSynchronous, 3}, {pwActive, 4}},
                                s.fConcurrency);
        s.fClassUtility = v.word(1) == pwUtility;
        return kOk;
    case kwOperation: {
        if (state.operations >= kMaxOperations)
            return kwOperation;
        ObjOperationRec op;
        op.Name = cut(v.string(0), kMaxName);
        op.OldName = cut(v.string(1), kMaxName);
        op.ID = NewOperationID(s.fOperationRecs);
        op.Placement = false;
        op.isPublic = true;
        op.Exception = false;
        op.OperationRect = s.fBodyRect;
        AddObjOperation(s.fOperationRecs, op);
        ++state.operations;
        return kOk;
    }
    case kwOperationRectangle:
    case kwCharacteristics: {
        const std::int16_t n = ObjOperationCount(s.fOperationRecs);
        if (n < 1)
            return k;
        ObjOperationRec op;
        GetObjOperation(s.fOperationRecs, n, op);
        if (k == kwOperationRectangle) {
            op.OperationRect = v.rect;
        } else {
            op.Placement = v.word(0) == pwRight;
            op.isPublic = v.word(1) == pwPublic;
            op.Exception = v.word(2) == pwException;
        }
        SetObjOperation(s.fOperationRecs, n, op);
        return kOk;
    }
    case kwObjectRectangle:
        s.fBodyRect = v.rect;
        return kOk;
    case kwCollection:
        s.fCollectionOfObjects = v.word(0) == pwMultipleInstance;
        return kOk;
    case kwComment:
    case kwParameter:
        return kOk;
    default:
        return kErrUnexpectedStatement;
    }
}

MessageNumber applyPicture(TPict &s, MessageNumber k, const ImportValues &v)
{
    switch (k) {
    case kwType:
        s.fPictType = v.word(0) == pwWindows ? kBitmapPicture : 0;
        return kOk;
    case kwHexData:
        if (s.fPictType == kBitmapPicture) {
            std::unique_ptr<TMyBitmap> picture;
            LoadBitmapFromBlock(v.hex, static_cast<std::int32_t>(v.hex.size()), picture);
            s.fPicture = std::move(picture);
            s.fCharPtr.clear();
            s.fCharPtrLen = 0;
        } else {
            s.fCharPtr = v.hex;
            s.fCharPtrLen = static_cast<std::int32_t>(v.hex.size());
        }
        return kOk;
    default:
        return kErrUnexpectedStatement;
    }
}

MessageNumber applyKind(TMultiDoc &doc, MessageNumber k, TDgmShape &shape, const ImportValues &v,
                        ImportGroupState &state)
{
    switch (shape.Typ) {
    case kCaptionType:
        return applyCaption(static_cast<TCaption &>(shape), k, v);
    case kModuleType:
        return applyModule(static_cast<TModule &>(shape), k, v);
    case kLinkType:
        if (k == kwCoupleList)
            return kOk;
        return applyLine(static_cast<TLine &>(shape), k, v);
    case kCoupleType:
        return applyCouple(static_cast<TCouple &>(shape), k, v);
    case kStubType: {
        auto &s = static_cast<TStub &>(shape);
        if (k == kwStubRectangle)
            s.fStubRect = v.rect;
        else if (k == kwNumber)
            s.fStubNumber = v.ints[0];
        else
            return kErrUnexpectedStatement;
        return kOk;
    }
    case kUserSymbolType:
        return applyIcon(doc, shape, k, v);
    case kLineSegmentType: {
        auto &s = static_cast<TLineSegment &>(shape);
        switch (k) {
        case kwPolygonStyle:
            s.fStyle = v.ints[0];
            return kOk;
        case kwPolygonType:
            s.fPolygonType = v.ints[0];
            return kOk;
        case kwPointList:
        case kwLineStyle:
            return applyLine(s, k, v);
        default:
            return kOk; // a polygon passes over what it does not know
        }
    }
    case kProcessType: {
        auto &s = static_cast<TProcessShape &>(shape);
        if (k == kwTextRectangle) {
            s.fProcTextRect = v.rect;
            return kOk;
        }
        if (k == kwType) {
            s.fDataControl = v.word(0) == pwControl;
            return kOk;
        }
        return applyExplosion(s, k, v);
    }
    case kStoreType:
        if (k != kwNumber)
            return kErrUnexpectedStatement;
        static_cast<TStore &>(shape).fBorderType = static_cast<std::uint8_t>(v.ints[0] & 0xFF);
        return kOk;
    case kExtEntityType:
    case kDeviceType:
        if (k == kwBorder) {
            static_cast<TNode &>(shape).fBorder = v.word(0) == pwBorderOn;
            return kOk;
        }
        return applyIcon(doc, shape, k, v);
    case kFlowType:
        return applyFlow(static_cast<TFlow &>(shape), k, v);
    case kEntityType:
        return applyEntity(static_cast<TEntity &>(shape), k, v, state);
    case kRelationType: {
        auto &s = static_cast<TRelation &>(shape);
        switch (k) {
        case kwInverseRelationName:
            AssignStrBlock(s.fInverseRelationName, cut(v.string(0), kMaxName));
            return kOk;
        case kwRelationRectangle:
            s.fRelationRect = v.rect;
            return kOk;
        case kwDisplayedRectangle:
            s.fTextRect = v.rect;
            return kOk;
        case kwInverseRelationRectangle:
            s.fInverseTextRect = v.rect;
            return kOk;
        default:
            return kErrUnexpectedStatement;
        }
    }
    case kPageShapeType: {
        auto &s = static_cast<TPageShape &>(shape);
        if (k == kwSubdiagramStyle) {
            s.fStyle = codeOf(v.word(0), {{pwStandard, 1}, {pwPackage, 2}, {pwAggregate, 3}, {pwComponent, 4}},
                              s.fStyle);
            return kOk;
        }
        if (k == kwStereoType) {
            s.SetStereoType(v.string(0));
            return kOk;
        }
        return applyExplosion(s, k, v);
    }
    case kConnectionType:
        return applyConnection(static_cast<TConnection &>(shape), k, v);
    case kIsAType:
        if (k != kwStructureType)
            return kErrUnexpectedStatement;
        static_cast<TIsA &>(shape).fRelationshipType = codeOf(v.word(0),
                                                              {{pwIsA, 1},
                                                               {pwGenSpec, 2},
                                                               {pwWholePart, 3},
                                                               {pwOSAIsA, 4},
                                                               {pwOSAIsAUnion, 5},
                                                               {pwOSAIsAMutualExclusion, 6},
                                                               {pwOSAIsAPartition, 7},
                                                               {pwOSAIsAIntersection, 8},
                                                               {pwOSAIsAPartOf, 9},
                                                               {pwOMTGenSpec, 10},
                                                               {pwOMTGenSpecNonDisjoint, 11},
                                                               {pwOMTTernaryAssociation, 12},
                                                               {pwOMTBinaryLinkAttribute, 13},
                                                               {pwOMTTernaryLinkAttribute, 14},
                                                               {pwIEGeneralization, 15},
                                                               {pwIEComposition, 16},
                                                               {pwIEExclusivity, 17},
                                                               {pwFusionGenSpec, 18},
                                                               {pwFusionGenSpecNonDisjoint, 19},
                                                               {pwUMLNary, 20},
                                                               {pwUMLInterface, 21},
                                                               {pwUMLSplitter, 22}},
                                                              1);
        return kOk;
    case kStateType:
        return applyState(doc, static_cast<TState &>(shape), k, v);
    case kTransitionType:
        return applyTransition(static_cast<TTransition &>(shape), k, v);
    case kCBarType: {
        auto &s = static_cast<TCBar &>(shape);
        if (k == kwTextRectangle)
            s.fTextRect = v.rect;
        else if (k == kwCBarRectangle)
            s.fCBarRect = v.rect;
        else if (k == kwSpecificationPath)
            return applyExplosion(s, k, v);
        else
            return kErrUnexpectedStatement;
        return kOk;
    }
    case kPathType: {
        auto &s = static_cast<TPath &>(shape);
        switch (k) {
        case kwTextRectangle:
            s.fTextRect = v.rect;
            return kOk;
        case kwPathRectangle:
            s.fPathRect = v.rect;
            return kOk;
        case kwCharacters:
            if (!v.string(0).empty())
                s.fNotes = cut(v.string(0), kMaxShortText);
            return kOk;
        case kwFileType: {
            const std::string type = ModelNameToDocType(v.string(0));
            std::copy_n(type.begin(), std::min<std::size_t>(4, type.size()), s.fFileType);
            return kOk;
        }
        case kwPathStyle:
            s.fPathStyle = codeOf(v.word(0), {{pwDiagramPath, 1}, {pwTextNote, 2}, {pwAudioNote, 3}}, s.fPathStyle);
            return kOk;
        default:
            return applyExplosion(s, k, v);
        }
    }
    case kTextType:
        if (k != kwCharacters)
            return kErrUnexpectedStatement;
        if (!v.string(0).empty())
            static_cast<TText &>(shape).fTextStr = cut(v.string(0), kMaxShortText);
        return kOk;
    case kPictType:
        return applyPicture(static_cast<TPict &>(shape), k, v);
    case kTaskType:
    case kISRType:
        return applyExplosion(static_cast<TExplodeNode &>(shape), k, v);
    case kObjType:
        return applyObject(static_cast<TObj &>(shape), k, v, state);
    case kTaskConnectType: {
        auto &s = static_cast<TTaskConnect &>(shape);
        switch (k) {
        case kwTimeUnits:
            s.fTimeUnits = cut(v.string(0), 10);
            return kOk;
        case kwTimePeriod:
            s.fTimePeriod = v.ints[0];
            return kOk;
        case kwTimeRectangle:
            s.fTimeRect = v.rect;
            return kOk;
        default:
            return applyTermination(s, k, v);
        }
    }
    case kObjConnectType: {
        auto &s = static_cast<TObjConnect &>(shape);
        switch (k) {
        case kwShowSignature:
            s.fShowSignature = on(v);
            return kOk;
        case kwSignature:
            s.fSignature = v.string(0);
            return kOk;
        case kwEntryType:
            if (!v.words.empty())
                s.fEntryType = TypeOfTermNumber(v.word(0));
            return kOk;
        case kwSequence:
            s.fMessageSequence = v.ints[0];
            return kOk;
        case kwOperationPositions:
            s.fNode1RelativePos = static_cast<float>(v.ints[0]) / 100.0F;
            s.fNode2RelativePos = static_cast<float>(v.ints[1]) / 100.0F;
            return kOk;
        case kwCoupleList:
        case kwAttachedOperations:
            return kOk;
        default:
            return applyTermination(s, k, v);
        }
    }
    case kSimpleModuleType: {
        auto &s = static_cast<TSimpleModule &>(shape);
        if (k == kwCharacteristics) {
            s.fObjectInstance = v.word(0) == pwObjectInstance;
            return kOk;
        }
        if (k == kwScopeType) {
            s.fLocalprocedure = v.word(0) == pwLocal;
            return kOk;
        }
        if (k == kwParameter)
            return kOk;
        return applyExplosion(s, k, v);
    }
    case kProcessorType: {
        auto &s = static_cast<TProcessor &>(shape);
        if (k == kwBorder) {
            s.fBorder = v.word(0) == pwBorderOn;
            return kOk;
        }
        if (k == kwExplosionType)
            return applyExplosion(s, k, v);
        if (k == kwCharacteristics) {
            s.fUMLNode = v.word(0) == pwUML;
            return kOk;
        }
        return applyIcon(doc, s, k, v);
    }
    case kResourceType:
        if (k != kwResourceStyle)
            return kErrUnexpectedStatement;
        static_cast<TResource &>(shape).fResourceStyle = codeOf(v.word(0),
                                                                {{pwFlag, 1},
                                                                 {pwSemaphore, 2},
                                                                 {pwQueue, 3},
                                                                 {pwMailbox, 4},
                                                                 {pwInPort, 5},
                                                                 {pwOutPort, 6},
                                                                 {pwInOutPort, 7},
                                                                 {pwLock, 8},
                                                                 {pwInterface, 9}},
                                                                3);
        return kOk;
    default:
        return kErrUnexpectedStatement;
    }
}

bool isScreenWidget(std::int16_t type)
{
    return type == kFieldType || type == kButtonType || type == kMenuType || type == kTableType;
}

bool keepsNoEntryName(std::int16_t type)
{
    return type == kCaptionType || type == kLinkType || type == kUserSymbolType || type == kLineSegmentType
           || type == kRectangleType || type == kPictType;
}

bool keepsNoDisplayName(std::int16_t type)
{
    switch (type) {
    case kCaptionType:
    case kLinkType:
    case kStubType:
    case kUserSymbolType:
    case kPageShapeType:
    case kIsAType:
    case kFieldType:
    case kRectangleType:
    case kPictType:
    case kTableType:
    case kTaskConnectType:
        return true;
    default:
        return false;
    }
}

SystemColor colourOf(const ImportValues &v)
{
    return SystemColor(v.ints[0] & 0xFF) | SystemColor(v.ints[1] & 0xFF) << 8 | SystemColor(v.ints[2] & 0xFF) << 16;
}

} // namespace

MessageNumber ApplyImportStatement(TMultiDoc &doc, MessageNumber k, TDgmShape &shape, const ImportValues &v,
                                   ImportGroupState &state)
{
    switch (k) {
    case kwExtentRectangle:
        shape.fExtentRect = v.rect;
        return kOk;
    case kwhvPosition:
        shape.fPos = v.points.empty() ? SPoint{} : v.points[0];
        return kOk;
    case kwName:
        if (!keepsNoEntryName(shape.Typ) && !v.string(0).empty())
            shape.SetEntryName(v.string(0));
        return kOk;
    case kwDisplayedAs:
        if (!keepsNoDisplayName(shape.Typ) && !v.string(0).empty())
            shape.SetDisplayName(v.string(0));
        return kOk;
    case kwColor:
        shape.fColor = colourOf(v);
        return kOk;
    case kwFill:
        shape.fFill = v.ints[0];
        return kOk;
    case kwOrganizerID:
        shape.fParentOrganizerID = v.ints[0];
        return kOk;
    case kwOrganizerPanel:
        shape.fParentOrganizerPanel = v.ints[0];
        return kOk;
    case kwCodeLink:
    case kwSpecLink:
    case kwHTMLLink:
    case kwTestLink: {
        const std::string &text = v.string(0);
        if (text.empty())
            return kOk;
        std::string &link = k == kwCodeLink   ? shape.fCodeLink
                            : k == kwSpecLink ? shape.fSpecLink
                            : k == kwHTMLLink ? shape.fHTMLLink
                                              : shape.fTestLink;
        link = cut(text, kMaxShortText);
        return kOk;
    }
    case kwObjectID:
        if (v.ints[0] >= 1 && v.ints[0] <= kMaxShapeID && !doc.ShapeByID(v.ints[0]))
            state.wantedID = v.ints[0];
        return kOk;
    default:
        break;
    }
    if (isScreenWidget(shape.Typ)) {
        // A field has no explosion, whoever applies the rest.
        if (shape.Typ == kFieldType && (k == kwExplosionType || k == kwSpecificationPath))
            return kErrUnexpectedStatement;
        if (!DiagramImportHooks.ApplyWidgetStatement.Available()) {
            state.widgetUnavailable = true;
            return kErrUnexpectedStatement;
        }
        return DiagramImportHooks.ApplyWidgetStatement(shape, k, v);
    }
    return applyKind(doc, k, shape, v, state);
}

void CompleteImportedShape(TMultiDoc &doc, TDgmShape &shape)
{
    switch (shape.Typ) {
    case kModuleType: {
        auto &module = static_cast<TModule &>(shape);
        if (module.fGridPosition.X != 0 || module.fGridPosition.Y != 0) {
            const std::int16_t gw = TMultiCmd::GridSpacingX(doc.GridSize);
            const std::int16_t gh = TMultiCmd::GridSpacingY(doc.GridSize);
            const std::int32_t x = std::int32_t(module.fGridPosition.X) * gw - gw / 2;
            const std::int32_t y = std::int32_t(module.fGridPosition.Y) * gh - gh / 2;
            const SPoint centre{static_cast<std::int16_t>(std::clamp(x, -32000, 32000)),
                                static_cast<std::int16_t>(std::clamp(y, -32000, 32000))};
            shape.CalcCenter();
            const SPoint delta{static_cast<std::int16_t>(centre.X - shape.fPos.X),
                               static_cast<std::int16_t>(centre.Y - shape.fPos.Y)};
            shape.Move(delta);
        }
        shape.CalcCenter();
        return;
    }
    case kLinkType:
    case kLineSegmentType:
    case kFlowType:
    case kConnectionType:
    case kTaskConnectType:
    case kObjConnectType:
    case kTransitionType: {
        auto &line = static_cast<TLine &>(shape);
        shape.CalcCenter();
        if (pointListCount(line.fPointlst) >= 2)
            shape.CalcArrows(line.fSmoothing);
        if (shape.Typ == kTransitionType) {
            auto &t = static_cast<TTransition &>(shape);
            t.fTransitionRect.Top = t.fDisplayNameRect.Top;
            t.fTransitionRect.Left = std::min(t.fDisplayNameRect.Left, t.fActionNameRect.Left);
            t.fTransitionRect.Right = std::max(t.fDisplayNameRect.Right, t.fActionNameRect.Right);
            t.fTransitionRect.Bottom = t.fActionNameRect.Bottom;
        }
        return;
    }
    case kStubType:
        // The stub keeps the square the text gave it; the structure chart document keeps its list
        // of stubs by number.
        shape.CalcCenter();
        return;
    case kProcessType: {
        auto &p = static_cast<TProcessShape &>(shape);
        shape.CalcCenter();
        const std::int32_t half = (std::int32_t(shape.fExtentRect.Bottom) - shape.fExtentRect.Top) / 2;
        const auto c = static_cast<std::int16_t>(std::trunc(0.707 * half));
        p.fProcTextRect = {static_cast<std::int16_t>(shape.fPos.Y - c + 9), static_cast<std::int16_t>(shape.fPos.X - c),
                           static_cast<std::int16_t>(shape.fPos.Y + c), static_cast<std::int16_t>(shape.fPos.X + c)};
        return;
    }
    default:
        shape.CalcCenter();
        return;
    }
}

const MessageNumber *RequiredStatementsOf(std::int16_t type)
{
    static constexpr MessageNumber kNone[] = {0};
    static constexpr MessageNumber kExtent[] = {kwExtentRectangle, 0};
    static constexpr MessageNumber kCaption[] = {kwExtentRectangle, kwCharacters, 0};
    static constexpr MessageNumber kModule[] = {kwExplosionType, 0};
    static constexpr MessageNumber kLink[] = {kwLineTermination, kwExtentRectangle, kwPointList, 0};
    static constexpr MessageNumber kCouple[] = {kwExtentRectangle, kwCharacteristics, kwRelativePosition, 0};
    static constexpr MessageNumber kStub[] = {kwExtentRectangle, kwNumber, 0};
    static constexpr MessageNumber kSymbol[] = {kwExtentRectangle, kwIcon, 0};
    static constexpr MessageNumber kPolygon[] = {kwPointList, kwPolygonType, 0};
    static constexpr MessageNumber kExploding[] = {kwExtentRectangle, kwExplosionType, 0};
    static constexpr MessageNumber kLine[] = {kwPointList, 0};
    static constexpr MessageNumber kRelation[] = {kwExtentRectangle, kwRelationRectangle, 0};
    static constexpr MessageNumber kStructure[] = {kwExtentRectangle, kwStructureType, 0};
    static constexpr MessageNumber kCBar[] = {kwExtentRectangle, kwCBarRectangle, 0};
    static constexpr MessageNumber kPath[] = {kwExtentRectangle, kwPathRectangle, 0};
    static constexpr MessageNumber kPicture[] = {kwExtentRectangle, kwHexData, 0};
    static constexpr MessageNumber kResource[] = {kwExtentRectangle, kwResourceStyle, 0};
    switch (type) {
    case kCaptionType:
    case kTextType:
        return kCaption;
    case kModuleType:
        return kModule;
    case kLinkType:
        return kLink;
    case kCoupleType:
        return kCouple;
    case kStubType:
        return kStub;
    case kUserSymbolType:
        return kSymbol;
    case kLineSegmentType:
        return kPolygon;
    case kProcessType:
    case kEntityType:
    case kPageShapeType:
        return kExploding;
    case kStoreType:
    case kExtEntityType:
    case kStateType:
    case kFieldType:
    case kButtonType:
    case kMenuType:
    case kTableType:
    case kTaskType:
    case kObjType:
    case kSimpleModuleType:
    case kDeviceType:
    case kProcessorType:
    case kISRType:
        return kExtent;
    case kFlowType:
    case kConnectionType:
    case kTransitionType:
    case kTaskConnectType:
    case kObjConnectType:
        return kLine;
    case kRelationType:
        return kRelation;
    case kIsAType:
        return kStructure;
    case kCBarType:
        return kCBar;
    case kPathType:
        return kPath;
    case kPictType:
        return kPicture;
    case kResourceType:
        return kResource;
    default:
        return kNone;
    }
}

// Reference pass ------------------------------------------------------------------------------------

namespace {

bool sameName(const TMultiDoc &doc, std::string_view a, const std::string &b)
{
    if (doc.CaseSensitive)
        return a == b;
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (LowerCaseByte(static_cast<unsigned char>(a[i])) != LowerCaseByte(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

bool inGrown(const SRect &r, SPoint p)
{
    return p.X >= r.Left - kAttachSlack && p.X < r.Right + kAttachSlack && p.Y >= r.Top - kAttachSlack
           && p.Y < r.Bottom + kAttachSlack;
}

bool nodeCovers(const TDgmShape &node, SPoint p)
{
    SRect extent = node.fExtentRect;
    if ((node.Typ == kPageShapeType || node.Typ == kObjType || node.Typ == kSimpleModuleType)
        && node.fMethod == kSequenceMethod)
        extent.Bottom = kLifelineBottom;
    if (inGrown(extent, p))
        return true;
    if (node.Typ == kEntityType) {
        const auto &entity = static_cast<const TEntity &>(node);
        for (std::int16_t i = 1; i <= RectArrayCount(entity.fInterfaceRects); ++i)
            if (inGrown(RectArrayItem(entity.fInterfaceRects, i), p))
                return true;
    }
    return false;
}

std::string nameKey(const TMultiDoc &doc, std::string_view name)
{
    std::string key(name);
    if (!doc.CaseSensitive)
        for (char &c : key)
            c = static_cast<char>(LowerCaseByte(static_cast<unsigned char>(c)));
    return key;
}

void buildIndex(TMultiDoc &doc, ImportNodeIndex &index)
{
    index.clear();
    index.diagram = doc.CurrentLevel;
    ShapeWalk walk;
    TDgmShape *shape = nullptr;
    std::string scratch;
    while (EachDiagramShapeDo(doc, walk, shape)) {
        if (!DecendentOfNode(shape->Typ))
            continue;
        std::string_view shown = shape->NameView(false, scratch);
        if (shown.empty())
            shown = shape->NameView(true, scratch);
        index.byName[nameKey(doc, shown)].push_back(shape);
    }
}

// The last node of the current diagram of that name whose grown extent holds the point.
TDgmShape *findNode(TMultiDoc &doc, const TDgmShape &line, const std::string &name, SPoint p, ImportNodeIndex &index)
{
    if (index.diagram != doc.CurrentLevel)
        buildIndex(doc, index);
    const auto found = index.byName.find(nameKey(doc, name));
    if (found == index.byName.end())
        return nullptr;
    for (auto it = found->second.rbegin(); it != found->second.rend(); ++it)
        if ((*it)->Typ != line.Typ && nodeCovers(**it, p))
            return *it;
    return nullptr;
}

MessageNumber resolveAttachments(TMultiCmd &command, TLine &line, const ImportValues &v, ImportNodeIndex &index)
{
    TMultiDoc &doc = *command.fMultiDoc;
    const std::int16_t count = pointListCount(line.fPointlst);
    for (int end = 0; end < 2; ++end) {
        const std::string &name = v.string(static_cast<std::size_t>(end));
        if (name.empty())
            continue;
        if (count < 1)
            return kErrUndefinedNodeReference;
        const bool atStart = end == 0;
        SPoint point = pointListItem(line.fPointlst, atStart ? 1 : count);
        TDgmShape *node = findNode(doc, line, name, point, index);
        if (!node)
            return kErrUndefinedNodeReference;
        AttachLine(command, line, *node, atStart, point);
        if ((atStart ? line.fNode1ID : line.fNode2ID) != node->fIdentifier)
            return kErrUndefinedNodeReference; // the kind's rules refused the end
    }
    return kOk;
}

MessageNumber resolveCouples(TMultiDoc &doc, TDgmShape &line, TypedBlock &coupleList, const ImportValues &v)
{
    for (std::size_t i = 0; i < v.pointNames.size() && i < v.points.size(); ++i) {
        TCouple *found = nullptr;
        ShapeWalk walk;
        TDgmShape *shape = nullptr;
        while (EachDiagramShapeDo(doc, walk, shape)) {
            if (shape->Typ != kCoupleType)
                continue;
            auto *couple = static_cast<TCouple *>(shape);
            std::string scratch;
            if (couple->fLinkID == 0 && sameName(doc, couple->NameView(false, scratch), v.pointNames[i])
                && inGrown(couple->fExtentRect, v.points[i]))
                found = couple;
        }
        if (!found)
            return kErrUndefinedCoupleReference;
        AddToIDlst(coupleList, found->fIdentifier, false);
        found->fLinkID = line.fIdentifier;
    }
    return kOk;
}

MessageNumber resolveOperations(TMultiDoc &doc, TObjConnect &line, const ImportValues &v)
{
    for (int end = 0; end < 2; ++end) {
        std::string name = v.string(static_cast<std::size_t>(end));
        if (name.empty())
            continue;
        const std::int16_t nodeID = end == 0 ? line.fNode1ID : line.fNode2ID;
        TDgmShape *node = doc.ShapeByID(nodeID);
        const TypedBlock *operations = node ? node->OperationList() : nullptr;
        if (!operations)
            return kErrUndefinedOperationReference;
        const std::int16_t position = FindObjOperation(*operations, name, doc.CaseSensitive);
        if (position < 1)
            return kErrUndefinedOperationReference;
        ObjOperationRec op;
        GetObjOperation(*operations, position, op);
        (end == 0 ? line.fNode1OpID : line.fNode2OpID) = op.ID;
    }
    return kOk;
}

MessageNumber resolveExplosion(TMultiDoc &doc, TDgmShape &shape, const ImportValues &v)
{
    auto *node = dynamic_cast<TExplodeNode *>(&shape);
    if (!node || node->fExplosionType == kNoExplosion)
        return kOk;
    const bool linked = shape.Typ == kPageShapeType
                        || (shape.Typ == kModuleType && node->fExplosionType == kDesignExplosion)
                        || (shape.Typ == kProcessType && node->fExplosionType == kDFDExplosion);
    if (!linked)
        return kOk;
    std::int16_t diagram = 0, table = 0;
    doc.FindDiagramOrTableByName(v.string(0), diagram, table);
    const std::int16_t target = diagram ? diagram : table;
    if (!target || (diagram && diagram == shape.fMyLevel)) {
        node->fExplosionType = kNoExplosion;
        return kOk;
    }
    node->fChildDgm = target;
    if (DgmRec *child = doc.UsedDiagram(diagram)) {
        // A child must not become its own ancestor; such an explosion stays without a parent link.
        bool cycle = false;
        for (std::int16_t d = shape.fMyLevel, steps = 0; d != 0 && steps <= kMaxDiagrams; ++steps) {
            if (d == diagram) {
                cycle = true;
                break;
            }
            const DgmRec *record = doc.Diagram(d);
            d = record ? record->ParentDiagramID : 0;
        }
        if (!cycle)
            child->ParentDiagramID = shape.fMyLevel;
    }
    return kOk;
}

} // namespace

MessageNumber ResolveImportReferences(TMultiCmd &command, MessageNumber k, TDgmShape &shape, const ImportValues &v,
                                      ImportNodeIndex &index)
{
    TMultiDoc &doc = *command.fMultiDoc;
    if (shape.fMyLevel != doc.CurrentLevel && doc.UsedDiagram(shape.fMyLevel))
        doc.CurrentLevel = shape.fMyLevel;
    switch (k) {
    case kwLineAttachments:
        if (auto *line = dynamic_cast<TLine *>(&shape); line && shape.Typ != kLineSegmentType)
            return resolveAttachments(command, *line, v, index);
        return kOk;
    case kwCoupleList:
        if (shape.Typ == kLinkType)
            return resolveCouples(doc, shape, static_cast<TLink &>(shape).fCoupleLst, v);
        if (shape.Typ == kObjConnectType)
            return resolveCouples(doc, shape, static_cast<TObjConnect &>(shape).fCoupleLst, v);
        return kOk;
    case kwAttachedOperations:
        if (shape.Typ == kObjConnectType)
            return resolveOperations(doc, static_cast<TObjConnect &>(shape), v);
        return kOk;
    case kwExplosionType:
        return resolveExplosion(doc, shape, v);
    default:
        return kOk;
    }
}
