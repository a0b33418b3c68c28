#pragma once

#include "diagram/commands/TAttrCmd.h"
#include "runtime/records/QvTypes.h"

#include <cstdint>
#include <string>

class TTaskDoc;
class TTaskView;

// What the task shape dialogs edit, kept once before the dialog and once as accepted.
struct TaskShapeValues {
    std::string EntryName;
    std::string DisplayName;
    bool Border = true;
    bool UMLNode = false;
    std::int16_t ExplosionKind = 0;
    // The processor's child diagram: its number, 0 none, -1 a new diagram (before it is made).
    std::int16_t ChildDiagram = 0;
    std::int16_t ResourceStyle = 3;
    std::int16_t Head1 = 1;
    std::int16_t Head2 = 1;
    std::int16_t TimePeriod = 0;
    std::string TimeUnits;
    std::string TerminationName;
    std::int16_t NameWidth = 0;
    std::int16_t TerminationWidth = 0;
};

// The Properties command of task diagrams (855): tasks, ISRs, devices, processors, resources and
// task connections get their own dialogs, every other shape the shared ones. One level of undo; a
// new shape whose dialog is cancelled is marked so that its creator takes it out again.
class TTaskAttrCmd : public TAttrCmd {
public:
    TTaskAttrCmd(CommandNumber number, TTaskView &view);

    void Doit() override;
    bool UsesOwnDialog() const override;
    // Undo and redo wait while an error is pending.
    bool OwnValuesRestorable() const override;
    void WriteOwnValues(bool redo) override;

    // The dialogs' side: the values go into New, then Accept writes them (false when the rename
    // scope question was cancelled; nothing changes then). A connection takes them without the
    // name protocol.
    bool Accept();
    static bool OwnsDialog(std::int16_t type);
    // After a connection's dialog: its line-end kinds and line style become the document's
    // defaults for the next connection.
    void RememberConnectionStyle();

    TTaskDoc &TaskDoc() const { return fTaskDoc; }
    TaskShapeValues Old;
    TaskShapeValues New;

private:
    void apply(const TaskShapeValues &values);

    TTaskView &fTaskView;
    TTaskDoc &fTaskDoc;
};
