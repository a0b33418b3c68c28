// A requirement document's binary file (".RQT"), opened into a new requirement document. Whatever
// it holds, the opening either refuses it or gives a document whose tree holds together and whose
// walks end; such a document, saved by the program and opened again, gives the same body once
// more.
//
// Input: the file with its runs of zeros folded (ZeroRuns.h).
#include "FuzzSupport.h"
#include "FuzzDocument.h"
#include "ZeroRuns.h"

#include "app/core/DocumentFactory.h"
#include "app/documents/DocumentSlots.h"
#include "requirements/RequirementsParts.h"
#include "requirements/document/TRqtDoc.h"

#include <QFile>

namespace {

std::unique_ptr<TRqtDoc> newRequirements()
{
    FindFreeRqtSlot();
    std::unique_ptr<TDocument> made = MakeRequirementDocument(nullptr, DocumentKind::Requirement);
    return std::unique_ptr<TRqtDoc>(static_cast<TRqtDoc *>(made.release()));
}

std::string fileBytes(const std::string &path)
{
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

// The body: what follows the head and the change list.
std::string body(const std::string &file)
{
    if (file.size() < 140)
        return {};
    const auto b = [&](std::size_t i) { return std::uint32_t(std::uint8_t(file[136 + i])); };
    const std::size_t at = 140 + (b(0) << 24 | b(1) << 16 | b(2) << 8 | b(3));
    return at <= file.size() ? file.substr(at) : std::string();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    fuzz::setUp();
    fuzz::setUpOptions();
    ResetDocumentSlots();
    std::string bytes;
    if (!fuzz::unfoldZeroRuns(std::string_view(reinterpret_cast<const char *>(data), size), bytes, 16u << 20))
        return 0;
    const std::string file = fuzz::scratchFile("Requirements.rqt");
    fuzz::writeFile(file, bytes);

    auto doc = newRequirements();
    fuzz::require(doc != nullptr, "no registry slot for a requirement document");
    doc->DoOpen(platform::FilePath::fromFileSystem(file));
    LastError = 0;
    if (!OpenSucceeded)
        return 0;
    fuzz::require(doc->EntryTreeIsSound(), "the tree does not hold together after opening");
    fuzz::require(doc->SelectionChainIsSound(), "the selection does not hold together after opening");
    EntryWalk walk;
    TDDEntry *entry = nullptr;
    std::int32_t seen = 0;
    while (doc->BinaryEach(walk, doc->fState.StartID, entry))
        ++seen;
    fuzz::require(seen == doc->fState.NumberOfEntries, "the walk did not see every entry");

    const std::string first = fuzz::scratchFile("First.rqt");
    const std::string second = fuzz::scratchFile("Second.rqt");
    QFile::remove(QString::fromStdString(first));
    QFile::remove(QString::fromStdString(second));
    doc->SaveAsFile(platform::FilePath::fromFileSystem(first), false);
    auto again = newRequirements();
    fuzz::require(again != nullptr, "no registry slot for a second requirement document");
    again->DoOpen(platform::FilePath::fromFileSystem(first));
    fuzz::require(OpenSucceeded, "a requirement document saved by the program does not open");
    again->SaveAsFile(platform::FilePath::fromFileSystem(second), false);
    fuzz::require(body(fileBytes(first)) == body(fileBytes(second)), "saving what was opened changed the body");
    LastError = 0;
    return 0;
}
