#pragma once

#include "runtime/records/QvTypes.h"

#include <compare>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

class TDDTextCom;
class TDgmShape;
class TMultiDoc;

// The kinds' own parts of Report > Verify > Diagram..., Report > Balance > Diagram... and Verify
// Dictionary References, chosen by the document's file type ("DESD", "MDFD", "MERD" ...). The shared reports write the
// head, the completion line and the hand-over; the kind registered for the file type walks the diagrams with its rules.
// Each kind registers its answers from its own file in reports/kinds, so that a new kind adds its verifier without
// editing the shared reports. A file type takes one answer: a second registration is refused and recorded; a test puts
// a stand-in in place through ReplaceFor().

// Runs the kind's verification over the document: whether the report ran (false when the range
// was cancelled); empty when the document is not of the class the kind's rules read, which the
// report then names as not available.
using DiagramVerifier = std::function<std::optional<bool>(TMultiDoc &document)>;

// Runs the kind's balancing over the document under the report command: whether the report ran.
using DiagramBalancer = std::function<bool(TDDTextCom &command, TMultiDoc &document)>;

void RegisterDiagramVerifier(const std::string &fileType, DiagramVerifier verifier);
void UnregisterDiagramVerifier(const std::string &fileType);
// The verifier registered for the file type, or null.
const DiagramVerifier *DiagramVerifierOf(const std::string &fileType);

void RegisterDiagramBalancer(const std::string &fileType, DiagramBalancer balancer);
void UnregisterDiagramBalancer(const std::string &fileType);
// The balancer registered for the file type, or null.
const DiagramBalancer *DiagramBalancerOf(const std::string &fileType);

// Verify Dictionary References' reading of the superclasses that a shape of a type answering
// ShowsSuperclasses shows on its diagram, in documents of the file type (class and data models).
using ShownSuperclassReader =
    std::function<std::vector<const TDgmShape *>(TMultiDoc &document, const TDgmShape &classBox)>;

void RegisterShownSuperclassReader(const std::string &fileType, ShownSuperclassReader reader);
void UnregisterShownSuperclassReader(const std::string &fileType);
// The reader registered for the file type, or null: the document's superclasses are not checked.
const ShownSuperclassReader *ShownSuperclassReaderOf(const std::string &fileType);

// Whether Verify Dictionary References checks the operations of a document's objects as entries of
// their own ("Pump.start"), in documents of the file type (object diagrams in their standard view).
using OperationEntriesChecked = std::function<bool(const TMultiDoc &document)>;

void RegisterOperationEntriesChecked(const std::string &fileType, OperationEntriesChecked checked);
void UnregisterOperationEntriesChecked(const std::string &fileType);
// The answer registered for the file type, or null: the operations are not checked.
const OperationEntriesChecked *OperationEntriesCheckedOf(const std::string &fileType);

// The kinds' own sections of the List reports and of Key From Dictionary Entry (interface
// specifications, child and parent lists, entity and relation specifications, task communication
// ...), chosen by command number. The shared text report clears the buffer and hands the text over;
// the section writes it. A number may have a section of several kinds (Interface Specifications of
// structure charts and of object diagrams), each registered under its kind's name and each taking
// only documents of its kind's class; a number and kind take one section, a second registration is
// refused and recorded.
struct DiagramTextSectionKey {
    CommandNumber Number = 0;
    std::string Kind;

    auto operator<=>(const DiagramTextSectionKey &) const = default;
};
std::ostream &operator<<(std::ostream &out, const DiagramTextSectionKey &key);

// Writes the kind's section of the report of `number` into the report buffer: false when the
// document is not of the kind's class, so that another kind's section may take it.
using DiagramTextSection = std::function<bool(TMultiDoc &document, CommandNumber number)>;

void RegisterDiagramTextSection(CommandNumber number, const std::string &kind, DiagramTextSection section);
void UnregisterDiagramTextSection(CommandNumber number, const std::string &kind);
// Runs the section of the first kind (in the order of the kinds' names) that takes the document;
// false when none does.
bool RunDiagramTextSection(TMultiDoc &document, CommandNumber number);
