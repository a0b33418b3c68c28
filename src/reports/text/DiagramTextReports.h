#pragma once

#include "app/core/TCommand.h"
#include "runtime/records/QvTypes.h"

#include <cstdint>
#include <string>

class TMultiDoc;

// The plain-text List reports of the diagram kinds: interface specifications, child and parent
// lists and modules by header of structure charts, the unused module list after a child-list
// import, entity and relation specifications of class and data models, task communication and
// resource usage of task diagrams, interface specifications of object diagrams, and the key of
// the selected shape. Each writes the report buffer and then shows it in the shared text window or,
// with List To Disk, saves it as a report file. None can be undone.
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

// Registers the reports with the diagram kinds' report registry and the class model's commands.
void RegisterDiagramTextReports();
