#pragma once

#include "shapes/nodes/TNode.h"

#include <cstdint>
#include <memory>
#include <string>

class TMyBitmap;

// State-model method codes (the document's method, copied into fMethod).
enum StateMethod : std::int16_t {
    kMealyMethod = 13,
    kMealyDictionaryMethod = 14,
    kMooreMethod = 15,
    kMooreDictionaryMethod = 16,
    kHarelMethod = 17,
    kHarelDictionaryMethod = 18,
    kStateTransitionGraphMethod = 19,
    kShlaerMellorStateMethod = 20,
    kPetriNetMethod = 24,
    kActivityMethod = 27,
    kUseCaseMethod = 28,
    kCausalLoopMethod = 29,
    kFlowChartMethod = 31,
    kBusinessProcessMethod = 32,
    kPertChartMethod = 33,
};

// State types of the methods other than flow charts, business process models and PERT charts.
enum StateKind : std::int16_t {
    kInitialState = 1,
    kStandardState = 2,
    kFinalState = 3,
    kAggregateState = 4,
    kComplexTransitionState = 5,
    kHistoryState = 6,
    kStubbedTransitionState = 7,
    kActivityState = 8,
    kSynchronizationState = 9,
    kDecisionState = 10,
    kSendState = 11,
    kReceiveState = 12,
    kObjectInstanceState = 13,
    kUseCaseState = 14,
    kActorState = 15,
    kUseCaseMarkedState = 16,
    kTimeSignalState = 17,
    kFlowFinalState = 18,
    kExpansionRegionState = 19,
    kSynchronizationVerticalState = 20,
    kObjectiveState = 21,
    kSubjectiveState = 22,
    kUnborderedState = 23,
    kInteractionState = 24,
    kRequirementState = 25,
};

// Business-process symbols (method 32) the geometry treats apart.
constexpr std::int16_t kBPMChoreographyTask = 64;
constexpr std::int16_t kBPMHorizontalPool = 110;
constexpr std::int16_t kBPMVerticalPool = 111;
// PERT chart types (method 33).
constexpr std::int16_t kPertLane = 1;
constexpr std::int16_t kPertTask = 2;

// Transparency rides in the entry type of flow charts and business process models.
constexpr std::int16_t kTransparentEntryType = 10000;

// The report keyword of a state type 1 to 25; 0 for any other.
MessageNumber StateTypeKeyword(std::int16_t stateType);

// The node of every state-model document. One class serves all fourteen methods: the states of
// Mealy, Moore, Harel and Shlaer/Mellor models and state transition graphs, the nodes of activity
// and use-case diagrams, causal-loop variables, flow-chart symbols, business-process events,
// activities, gateways, data, messages and pools, and PERT tasks and lanes. The method decides
// how a state is sized, centred, resized, reported and drawn; the state type picks the symbol.
class TState : public TExplodeNode {
public:
    TState();
    ~TState() override;

    void IState(const SRect &itsExtent);

    std::int16_t GetDictionaryType() const override;
    std::unique_ptr<TDgmShape> CloneShape() const override;
    void Draw() override;
    void CalcCenter() override;
    SRect CalcBodyRect() const override;
    void Document() override;
    void CalcExtent() override;
    void WriteToXML(TXMLNode *&DataNode) override;
    void WriteToFile(BinaryStream &aFile) override;
    void ReadFromXML(const std::string &NodeName, const TXMLNode *DataNode) override;
    void ReadFromFile(BinaryStream &aFile) override;
    // The knob of the flow-chart circles and business-process events does not matter: they grow
    // on all four sides and stay square. The step is taken by value, so a refused part is simply
    // not applied.
    void Resize(SPoint delta, std::int16_t WhichKnob) override;

    void ReInitExtent(std::int16_t DefStateHeight, std::int16_t DefStateWidth);
    SRect CalcNameRect() const;
    bool TerminatorState() const;
    void CreateConcurrencySections();
    // Writes into the first slot whose section has no name, so that a section in use is never
    // overwritten; nothing when all ten are named.
    void AddConcurrentSection(const std::string &SectionName, std::int16_t Position);
    void ResizeConcurrencySections();
    bool GetTransparent() const;
    void SetTransparent(bool IsTransparent);
    bool BPMEventGateway() const;
    // The reader of files before version 1200 (12-byte record).
    void ReadFromFile1100(BinaryStream &aFile);
    // The record as a program of `version` wrote it (from 1200 the 18-byte record; before it the
    // 12-byte one, with file name, key and picture from 1000 on). Tests and fuzz seeds use it.
    void WriteToFileForVersion(BinaryStream &aFile, std::int16_t version);

    // Business process models.
    // The marker icon of a business-process type (0 for none) and its event flags.
    struct BPMFlags {
        bool Start = false, Intermediate = false, Stop = false, Catching = false, Throwing = false,
             NonInterrupting = false;
    };
    static std::int16_t DrawBPMicon(std::int16_t StateType, BPMFlags &flags);
    void DrawBPMnameOutsideShape();
    void DrawBusinessProcessModel();

    std::string ActionName() const;
    void SetActionName(const std::string &text);
    // Used sections of the concurrency array.
    int UsedSectionCount() const;
    std::string SectionName(int slot) const;
    std::int16_t SectionPosition(int slot) const;
    std::int16_t EntryTypeProper() const { return std::int16_t(fEntryType % kTransparentEntryType); }

    TypedBlock fActionName; // string block; null for none
    TypedBlock fActionStrs; // name list (kind 3); filled by the editor, never stored
    bool fLeftJustifyActions = false;
    bool fNotUsed1 = false;
    std::int16_t fStateType = kStandardState;
    TypedBlock fConcurrency; // concurrency array (kind 4); null for none
    std::int16_t fEntryType = 0;
    SPoint fNameOffset{20, 5};
    std::unique_ptr<TMyBitmap> fPicture; // "Interaction" picture; empty or null for none

private:
    bool HasOutsideName() const;
    bool IsSquareResizer() const;
    void DrawOutsideName();
    void DrawTerminator();
    void DrawStateBox();
    void DrawActionLines(const SRect &area);
    void DrawIconState();
    void DrawActivitySymbol();
    void DrawExpansionPins();
    void DrawInteraction();
    void DrawCausalVariable();
    void DrawFlowChartSymbol();
    void DrawFlowChartFigure(const SRect &r, bool filled, SystemColor fill);
    void DrawPert();
    void ReadTail(BinaryStream &aFile, bool withFiles);
    void ReadPixelString(const std::string &value);

    // The picture's size from the XML element, until its pixels arrive.
    std::int32_t fXmlPictureHeight = 0;
    std::int32_t fXmlPictureWidth = 0;
};
