// The common part of every binary document file: the head, the document information, the section
// settings and the change list, read by opening a document of a small kind.
//
// Input: the file's bytes. A document that opened is walked through its change list, saved under
// another name and opened again; that must work and keep its change records. (The kind's own long
// text is not compared: long texts have their line ends made uniform on the way.)
#include "FuzzSupport.h"
#include "FuzzDocument.h"

#include "app/core/TDocument.h"
#include "app/documents/DocumentFileHead.h"

#include <QFile>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    fuzz::setUp();
    fuzz::setUpOptions();
    const std::string file = fuzz::scratchFile("Model.dfd");
    fuzz::writeFile(file, std::string_view(reinterpret_cast<const char *>(data), size));

    fuzz::FuzzDocument doc;
    doc.DoOpen(platform::FilePath::fromFileSystem(file));
    if (!OpenSucceeded)
        return 0;
    const std::int32_t count = NumChangeRecs(doc.fFileChangePtr);
    fuzz::require(count >= 0, "a negative number of change records");
    for (std::int32_t i = 0; i <= count + 1; ++i)
        (void)ChangeRecAt(doc.fFileChangePtr, i);

    const std::string copy = fuzz::scratchFile("Copy.dfd");
    QFile::remove(QString::fromStdString(copy));
    doc.SaveAsFile(platform::FilePath::fromFileSystem(copy), false);
    fuzz::FuzzDocument again;
    again.DoOpen(platform::FilePath::fromFileSystem(copy));
    fuzz::require(OpenSucceeded, "a document saved by the program does not open");
    fuzz::require(NumChangeRecs(again.fFileChangePtr) >= count, "change records lost on saving");
    return 0;
}
