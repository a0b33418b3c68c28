#pragma once

#include "app/core/TCommand.h"
#include "runtime/records/QvTypes.h"

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

class TDgmShape;
class TLine;
class TMultiDoc;

// The plain-text List reports of the diagram kinds: interface specifications, child and parent
// lists and modules by header of structure charts, the unused module list after a child-list
// import, entity and relation specifications of class and data models, task communication and
// resource usage of task diagrams, interface specifications of object diagrams, and the key of
// the selected shape. The kind's section registered for the number (reports/services/
// DiagramKindReports.h) writes the report buffer; the command then shows it in the shared text
// window or, with List To Disk, saves it as a report file. None can be undone.
class TMultiTextCom : public TCommand {
public:
    TMultiTextCom(TMultiDoc &document, CommandNumber number);
    void Doit() override;

    // Hands the buffer over: a report file with List To Disk, else the shared text window (added
    // after its text with "Append Text To Report"); an empty buffer shows nothing.
    void AddText();

    TMultiDoc &fMultiDoc;
};

// The report head: a line end, the title, a line end, "DIAGRAMS IN DOCUMENT: ", the window title,
// "  DATE: ", the date, three blanks, the time and a line end (cut at 255 characters).
std::string DiagramReportHead(const TMultiDoc &document, MessageNumber title);

// The phrase (message number) of a class connection from end 1 to end 2 (`forward`) or back, by
// the document's notation and the ends' line-end kinds; 0 for none.
MessageNumber ConnectionPhrase(std::int16_t notation, std::int16_t head1, std::int16_t head2, std::int16_t style,
                               bool forward);
// The phrase of a structure by its relationship type, singular or plural.
MessageNumber StructurePhrase(std::int16_t relationshipType, bool plural);

// Starts the List report of the number on the document as a kind's menu does: the last command is
// committed and the report posted (the unused module list runs at once, inside the import).
void StartDiagramTextReport(TMultiDoc &document, CommandNumber number);
// Lets the kinds' Report menus run the List report of the number through the diagram layer's table
// of report commands; a number several kinds list is offered once.
void OfferDiagramTextReport(CommandNumber number);

// The pieces the kinds' sections are written with.

// The text of a message.
std::string ReportMessage(MessageNumber number);

struct TextReportItem {
    std::string Key;
    TDgmShape *Shape;
};

// Asks the range of diagrams (titled `rangeTitle`) and gathers the shapes that qualify on the chosen
// diagrams, going down through the nodes of `explosionKind`, in ascending key order (equal keys in
// the order gathered). False when the range was cancelled.
bool GatherTextReportItems(TMultiDoc &document, MessageNumber rangeTitle, std::int16_t explosionKind,
                           const std::function<bool(const TDgmShape &)> &qualifies,
                           const std::function<std::string(const TDgmShape &)> &keyOf,
                           std::vector<TextReportItem> &items);

// A shape's entry name and its name as displayed.
std::string ReportEntryName(const TDgmShape &shape);
std::string ReportDisplayedName(const TDgmShape &shape);

bool ShapeOfTypes(const TDgmShape &shape, std::initializer_list<std::int16_t> types);

// The shape at the other end of a line from `node`; null when that end is free.
TDgmShape *LineFarEnd(TMultiDoc &document, const TLine &line, std::int16_t node);
// The line-end kind of the line at `node`.
std::int16_t LineHeadAt(const TLine &line, std::int16_t node);
// Each line attached to the shape, when it is a node.
void ForEachAttachedLine(TMultiDoc &document, const TDgmShape &shape, const std::function<void(TLine &)> &visit);

// Key From Dictionary Entry: the key of the selected shape, only with exactly one shape of the
// kind's types selected.
void SelectedShapeKey(TMultiDoc &document, std::initializer_list<std::int16_t> types);
