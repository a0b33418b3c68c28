#pragma once

#include "platform/FilePath.h"

#include <string>
#include <string_view>

class TXMLNode;

// Why a file was not read: where the reading stopped (1-based; 0 when the fault has no place,
// such as an encoding no reader here knows) and what was wrong there, in stored text.
struct XmlReadRefusal {
    int line = 0;
    int column = 0;
    std::string reason;
};

// Reads an XML file that any tool may have written, as XML readers read it: the byte-order mark
// and the declaration decide the encoding (UTF-8 when neither names one and the bytes are valid
// UTF-8; the program's own older exports, Windows-1252 bytes without a declaration, still read),
// every entity and character reference is decoded, and a file that is not one whole well-formed
// document is refused. On success `document` (a document node, empty) holds the root element as
// the system's tree holds it: the tag as "Name", attributes in order, values in stored text (a
// letter beyond Windows-1252 as its reference) with CR LF line ends, as the system's own reader
// gives them; an element whose text came from CDATA is a CDATA element. On refusal `document`
// is left empty.
bool ReadWellFormedXML(std::string_view bytes, TXMLNode &document, XmlReadRefusal &refusal);

// The same for a file (a stored name, as TXMLNode::ReadXML takes it). A file that cannot be read
// is refused with its reason.
bool ReadWellFormedXMLFile(const platform::FilePath &file, TXMLNode &document, XmlReadRefusal &refusal);
