#pragma once

#include "runtime/records/ObjOperationList.h"
#include "shapes/nodes/TNode.h"

#include <cstdint>
#include <string>

// Time bar kinds of a sequence diagram's lifeline, as the bar dialog offers them.
enum TimeBarKind : std::int16_t {
    kActivationBar = 1,
    kDeletionMark = 2,
    kRecursionBar = 3,
};

// Limits of what an object holds (and what its readers accept).
constexpr std::int16_t kMaxObjOperations = 100;
constexpr std::int16_t kMaxTimeBars = 1000;

// Concurrency of an object in the Communication and UML methods.
enum ObjConcurrency : std::int16_t {
    kSequentialObject = 1,
    kGuardedObject = 2,
    kSynchronousObject = 3,
    kActiveObject = 4,
};

// The object of object diagrams in the Standard, Sequence, Communication and Timing methods: a
// box (the body) naming an object or class instance, with its operations as small frames on the
// body's left and right edges; a collection draws stacked boxes, a class utility a shadow. In the
// Sequence method it has a lifeline with time bars (activation and recursion bars, deletion
// marks), in the Timing method the names of its states.
//
// The operations are a kind-5 list. Each operation's line list (the messages that reach it) is
// owned by the object through the record's line list number (ObjOperationList.h): the object
// frees the lists with itself, clones copy them, and files carry zeros in their place.
class TObj : public TNode {
public:
    TObj() = default;
    ~TObj() override;

    void IObj(const SRect &itsExtent);

    // The extent; in the Timing method with a timeline its right end is the timeline's.
    SRect GetExtent() const override;
    void Move(SPoint delta) override;
    std::unique_ptr<TDgmShape> CloneShape() const override;
    void Draw() override;
    SRect CalcBodyRect() const override { return fBodyRect; }
    void Document() override;
    void CalcExtent() override;
    void WriteToXML(TXMLNode *&DataNode) override;
    void WriteToFile(BinaryStream &aFile) override;
    void ReadFromXML(const std::string &NodeName, const TXMLNode *DataNode) override;
    void ReadFromFile(BinaryStream &aFile) override;
    // Grows or shrinks the body by the delta on both sides (the knob does not matter).
    void Resize(SPoint delta, std::int16_t WhichKnob) override;
    const TypedBlock *OperationList() const override { return fOperationRecs.isNull() ? nullptr : &fOperationRecs; }

    // The delta Resize applies: a side that would leave its limits gets 0, and the Sequence
    // method never changes the height.
    SPoint LimitResizeDelta(SPoint delta) const;

    // Operations ------------------------------------------------------------------------------
    std::int16_t OperationCount() const { return ObjOperationCount(fOperationRecs); }
    // Appends an operation and hands it `lines` (may be null); false when the object is full.
    bool AddOperation(ObjOperationRec operation, TypedBlock lines = {});
    // The line list of operation n (1-based); null when it has none or n is outside.
    const TypedBlock *OperationLines(std::int16_t n) const;
    // Gives operation n the list (null frees its list).
    void SetOperationLines(std::int16_t n, TypedBlock lines);
    // Replaces the whole operation list; the object takes over its line lists and frees its own.
    void SetOperations(TypedBlock operations);
    // The entry name, "." and the operation's name. Raises for a position outside the list.
    std::string GetOperationName(std::int16_t WhichOperation) const;
    // Widens one frame by DeltaH on each side; a width outside its limits sets DeltaH to 0.
    void OperationResize(std::int16_t WhichOperation, std::int16_t &DeltaH);
    // Moves the point onto the frame's outer edge.
    void ConfineToOperationEdge(std::int16_t WhichOperation, SPoint &thePoint) const;
    // Lays the frames out again, 16 pixels apart on each side; the body grows to fit them.
    void Resync();
    void FrameOperation(const ObjOperationRec &aObjOperation, bool Fill);

    // Timing method ---------------------------------------------------------------------------
    void TimingState(std::int16_t Index, std::int16_t &LinePosX, std::string &StateName, std::int16_t &LinePosY) const;
    std::int16_t EventStateLinePosY(const std::string &EventStr, std::string &StateName) const;
    bool TwoStateOffOn() const;
    void DrawTimingStates();

    // Time bars (1-based; positions outside the list are ignored) -----------------------------
    std::int16_t TimeBarCount() const;
    std::int16_t OnTimeBar(SPoint theMouse) const;
    bool ValidTimeBarEdge(std::int16_t BarID, SPoint theMouse) const;
    // The number of the new bar; 0 for an unknown kind or a full list.
    std::int16_t AddTimeBar(SPoint theMouse, std::int16_t BarType);
    void AddTimeBarAt(std::int16_t BarID, const SRect &TimeBar);
    void DeleteTimeBar(std::int16_t BarID);
    void GetTimeBar(std::int16_t BarID, SRect &TimeBar) const;
    void PutTimeBar(std::int16_t BarID, const SRect &TimeBar);
    void TimeBarResize(std::int16_t BarID, std::int16_t DeltaV);
    // The lifeline and the bars of a Sequence object; the sequence view calls it.
    void DrawTimeBar();

    // Files before version 800: operations of 102 bytes, no timing lists.
    void ReadFromFile740(BinaryStream &aFile);
    // What every layout holds first: the base record, the body, the icon or concurrency, the
    // flags and the two names.
    void ReadRecordHead(BinaryStream &aFile);
    // The record in the layout a file of `version` held (the readers' version tests and the fuzz
    // seeds are made with it); names of operations are cut to 41 characters before 800.
    void WriteToFileForVersion(BinaryStream &aFile, std::int16_t version);

    SRect fBodyRect;
    bool fCollectionOfObjects = false;
    TypedBlock fOperationRecs; // kind 5; null when the object has none
    TypedBlock fTimeRects;     // kind 6; null when none
    std::int16_t fConcurrency = kSequentialObject;
    bool fClassUtility = false;
    // Display switches the object document copies in; never stored with the shape.
    bool fShowStereotype = false;
    bool fUnderlineName = false;
    bool fSolidBox = false;
    TypedBlock fTimingStateNames;    // kind 3; top to bottom
    TypedBlock fTimingTimelineState; // kind 3; "event|state" per entry
    // Set by the timing view; not stored.
    std::int16_t fTimingTimelineRightEdge = 0;

private:
    void releaseOperationLines();
    void readOperationLineLists(BinaryStream &aFile);
    void readTimeBars(BinaryStream &aFile);
    void drawName(const SRect &body);
};
