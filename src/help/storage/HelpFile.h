#pragma once

#include "help/model/HelpDocument.h"
#include "runtime/xml/XMLNode.h"

#include <QString>

#include <memory>
#include <string_view>

// The help document file (".tbnl"): an XML tree with the root "Tobrinel", written as Version 4 and
// read from Version 1 on. Unicode texts are hex digits of their UTF-16 code units (plain text in
// older versions), pictures are packed pixel strings (help/storage/HelpCodecs.h).
//
// Failures follow the help program's convention: the routine fills HelpCustomMessage, sets
// HelpError to kHelpCustomMessage and returns; the level that talks to the user shows it.

constexpr std::int16_t kHelpFileVersion = 4;

enum class HelpReadOutcome {
    Read,       // the whole file
    Missing,    // no file: the model stays as the reset left it
    ReadInPart, // the document holds what could be read; doc.ReadInPart and the message say what not
};

// Reads doc.FileName into the model. The caller resets the model first (ResetHelpDocument) and has
// stopped the picture loader of the previous document. Pictures without the background flag are
// decoded here; the caller starts the picture loader for the others.
//
// Every element position, Count and ID is checked against the tables' capacities. What a table
// cannot take, the element holding a number that is not a number (a field, or a record or list whose
// Count or ID it is) and a damaged picture are left out and named in the message; everything else,
// before and after, is read. The document is then marked as read in part.
HelpReadOutcome ReadHelpFile(HelpDocument &doc);
// The same for a file's text already in memory (tests, the fuzz target).
HelpReadOutcome ReadHelpText(HelpDocument &doc, std::string_view text);
// The same for a document's element tree built elsewhere: `document` holds the root "Tobrinel";
// `whole` says whether the text it was read from ends with the root's closing tag.
HelpReadOutcome ReadHelpTree(HelpDocument &doc, const TXMLNode &document, bool whole);

// The element tree of the model in the current version: a document node whose one child is the root.
std::unique_ptr<TXMLNode> BuildHelpTree(const HelpDocument &doc);

enum class HelpSaveKind {
    Requested, // the user asked for it (Save, Save As)
    Automatic, // the program saves on its own (leaving a document, closing the window)
};

struct HelpSaveOptions {
    HelpSaveKind kind = HelpSaveKind::Requested;
    XmlLineEnds lineEnds = XmlLineEnds::CRLF; // the XML line-end convention of the options
};

enum class HelpSaveOutcome {
    Saved,
    Failed,     // nothing replaced: the old file is as it was (HelpError says why)
    NotWritten, // an automatic save of a document read in part: its file is left alone
};

// Writes the model to doc.FileName in the current version. When SaveRevisions is on, a copy of the
// old file is made first (SaveRevisionCopy); then the file is replaced atomically, and Revision grows
// by 1 (the file holds the number before it). A copy that cannot be made or a write that fails stops
// the save and keeps the old file. The editor's pending changes must be in the model already.
HelpSaveOutcome WriteHelpFile(HelpDocument &doc, const HelpSaveOptions &options = {});

// The path on a line of its own, then that it is no regular file (platform::examinePath's NotAFile):
// what the open, the save and the revision copy refuse.
QString NotAFileText(const QString &fileName);

// "Revisions" beside the document (beside the program when the name has no folder), and the copy's
// name in it: the file's name, "#" and the revision number.
QString RevisionFolder(const QString &fileName);
QString RevisionCopyPath(const QString &fileName, std::int32_t revision);

// Copies the document's file into its revision folder under doc.Revision, or the next free number
// when a copy of that number exists already (a file read again after saves). Nothing to copy when
// the file does not exist yet. False, with HelpError set, when the copy cannot be made.
bool SaveRevisionCopy(const HelpDocument &doc);

// A help document is read whole, and a large one passes through buffers of tens of megabytes. Left
// to itself the C library maps each such buffer fresh from the system and gives it back when freed,
// so every opening pays again for the memory's first touch (on virtual machines the larger part of
// the time). Called once at the program's start, this keeps buffers up to 256 MB in the heap, to be
// used again by the next document. Does nothing where the C library has no such setting.
void KeepLargeBuffersInHeap();
