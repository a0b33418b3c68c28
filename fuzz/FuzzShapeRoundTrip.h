#pragma once

// What every shape fuzz target asks of a shape it has read and used: its binary record, written
// and read back as a program of `readVersion` reads it, must be whole, and its XML element must be
// writable.

#include "runtime/BinaryStream.h"
#include "runtime/MyException.h"
#include "runtime/XMLNode.h"
#include "shapes/ShapeDocumentApi.h"
#include "shapes/base/ShapeClasses.h"
#include "shapes/base/TDgmShape.h"

#include <QBuffer>
#include <QByteArray>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>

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

} // namespace fuzz
