#pragma once

#include "DiagramTestSupport.h"

#include "app/services/ShapeServices.h"
#include "runtime/files/BinaryStream.h"
#include "runtime/files/TMyFileStream.h"
#include "shapes/ShapeParts.h"
#include "shapes/base/ShapeClasses.h"
#include "shapes/base/ShapeTypes.h"

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

namespace diagramtest {

// Documents written to and read from real files, with the program's shape classes and prototypes.
class DiagramFileFixture : public DiagramFixture {
protected:
    void SetUp() override
    {
        DiagramFixture::SetUp();
        RegisterShapeParts();
        BuildShapePrototypes();
        ASSERT_TRUE(fDir.isValid());
    }
    void TearDown() override
    {
        FreeShapePrototypes();
        UnregisterShapePrototypes();
        for (std::int16_t code = 1; code <= kLastShapeTypeCode; ++code)
            UnregisterShapeClass(code);
        DiagramFixture::TearDown();
    }

    std::string path(const std::string &name) const
    {
        return (fDir.path() + "/" + QString::fromStdString(name)).toStdString();
    }

    // Writes the document's binary file; false when a write failed.
    static bool save(TMultiDoc &doc, const std::string &file)
    {
        WriteFailed = false;
        doc.fFile = std::make_unique<TMyFileStream>(QString::fromStdString(file), kFileModeCreate);
        doc.DoWrite();
        const bool written = !WriteFailed && doc.fFile->commit();
        doc.fFile.reset();
        return written;
    }

    // Reads a binary file into a new document; raises what the reader raises.
    static void load(TMultiDoc &doc, const std::string &file)
    {
        doc.fFilename = platform::FilePath::fromFileSystem(file);
        doc.fFile = std::make_unique<TMyFileStream>(QString::fromStdString(file), kFileModeRead);
        try {
            doc.DoRead();
        } catch (...) {
            doc.fFile.reset();
            throw;
        }
        doc.fFile.reset();
    }

    static QByteArray bytes(const std::string &file)
    {
        QFile f(QString::fromStdString(file));
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }

    static void writeBytes(const std::string &file, const QByteArray &data)
    {
        QFile f(QString::fromStdString(file));
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(data);
    }

    // Where the settings record starts: after the head, the information, the section settings and
    // the change list (a 32-bit length and its bytes).
    static int headerOffset(const QByteArray &data)
    {
        const int at = 12 + 120 + 4;
        const auto b = [&](int i) { return std::uint32_t(static_cast<unsigned char>(data[i])); };
        const std::uint32_t length = b(at) << 24 | b(at + 1) << 16 | b(at + 2) << 8 | b(at + 3);
        return at + 4 + int(length);
    }

    static std::int16_t wordAt(const QByteArray &data, int at)
    {
        return std::int16_t(static_cast<unsigned char>(data[at]) << 8 | static_cast<unsigned char>(data[at + 1]));
    }

    static void putWord(QByteArray &data, int at, std::int16_t value)
    {
        data[at] = char(std::uint16_t(value) >> 8);
        data[at + 1] = char(value & 0xFF);
    }

    // A shape of a code made as the program makes it, added with a new identifier.
    static TDgmShape *addShape(TMultiDoc &doc, std::int16_t code, const std::string &name = {})
    {
        std::unique_ptr<TDgmShape> shape = CloneShapeOfType(code);
        shape->SetEntryName(name);
        shape->SetDisplayName(name);
        TDgmShape *raw = shape.get();
        return doc.AddShapeToDiagram(shape, true) ? raw : nullptr;
    }

    QTemporaryDir fDir;
};

} // namespace diagramtest
