#pragma once

// What every shape fuzz target asks of a shape it has read and used: its binary record, written
// and read back as a program of `readVersion` reads it, must be whole, and its XML element must be
// writable.

#include "runtime/files/BinaryStream.h"
#include "runtime/messages/MyException.h"
#include "runtime/xml/XMLNode.h"
#include "shapes/ShapeDocumentApi.h"
#include "shapes/base/ShapeClasses.h"
#include "shapes/base/TDgmShape.h"

#include <QBuffer>
#include <QByteArray>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string_view>

namespace fuzz {

inline void requireShapeReadsBack(TDgmShape &shape, std::int16_t readVersion)
{
    QByteArray bytes;
    {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        BinaryStream out(&buffer);
        shape.WriteToFile(out);
    }
    const std::int16_t keep = DocumentFileVersion;
    DocumentFileVersion = readVersion;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    BinaryStream in(&buffer);
    try {
        const std::int16_t code = in.readInt16();
        std::unique_ptr<TDgmShape> again = MakeShapeOfType(code, {});
        again->ReadFromFile(in);
    } catch (const MyException &e) {
        std::fprintf(stderr, "a written shape does not read back: %s\n", e.what());
        std::abort();
    }
    DocumentFileVersion = keep;

    TXMLNode root(kXmlDocument);
    TXMLNode *node = &root;
    shape.WriteToXML(node);
}

// Reads a shape's XML element, and the elements inside it, from `text`; false when there is no
// element or the shape refuses it (the document's loader reports that).
inline bool readShapeFromXml(TDgmShape &shape, std::string_view text)
{
    TXMLNode document(kXmlDocument);
    document.ReadXMLFromText(text);
    TXMLNode *element = document.ChildAt(1);
    if (!element)
        return false;
    try {
        shape.ReadFromXML(element->Tag(), element);
        std::int32_t position = 0;
        TXMLNode *child = nullptr;
        while (element->IterateChildren(position, child))
            shape.ReadFromXML(child->Tag(), child);
    } catch (const MyException &) {
        return false;
    }
    return true;
}

// Reads a fuzzed input into a shape: the binary record as a program of `version` reads it, or the
// XML element when `version` is 0. False when the reader refused it, as the document's loader would.
inline bool readFuzzedShape(TDgmShape &shape, std::int16_t version, const std::uint8_t *data, std::size_t size)
{
    if (version == 0)
        return readShapeFromXml(shape, std::string_view(reinterpret_cast<const char *>(data), size));
    QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    BinaryStream in(&buffer);
    DocumentFileVersion = version;
    try {
        shape.ReadFromFile(in);
    } catch (const MyException &) {
        return false;
    }
    return true;
}

} // namespace fuzz
