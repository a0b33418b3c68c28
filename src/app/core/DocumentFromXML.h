#pragma once

#include "platform/FilePath.h"

#include <span>
#include <string>
#include <string_view>

class TDocument;

// Makes the documents of one XML file: one new document per document element of its root (the
// kind's New command, then the kind reads the element). An unknown element, or a dictionary or
// requirement document when all ten places are taken, is reported and skipped; a root without a
// document is reported. Answers the last document made, nil when none, and nil when a document
// could be read only in part (unexpected data): then no file is to be replaced with it.
TDocument *DocumentsFromXMLFile(const platform::FilePath &path);
// The same for the file system's bytes of the path.
TDocument *DocumentsFromXMLFile(const std::string &path);

// A kind's XML reader that meets data its format does not allow sets LastError to the
// unexpected-data message and, where it can, names the fault here ("entry ID 12 ("Customer") comes
// twice"); the first fault of a document is kept. The import then says what and where, and
// replaces no file with that document.
void NoteUnexpectedXMLData(const std::string &what);

// The elements those files are read with left unread (TXMLNode::ReadXMLDeferring), for the
// documents to read one at a time: the state tables of a state model.
std::span<const std::string_view> DeferredXMLElements();

// The name a document made from `xmlPath` is saved under: the file's name without ".xml", the
// text after its last "_" becoming the extension ("Model_sc.xml" gives "Model.sc" in the same
// folder); empty when the name has no "_".
platform::FilePath NameFromXMLFile(const platform::FilePath &xmlPath);
// The same for the file system's bytes of the path.
std::string NameFromXMLFile(const std::string &xmlPath);
