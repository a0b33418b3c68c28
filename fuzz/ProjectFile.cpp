// The project file's record of open documents and windows, in either stored form.
//
// Input: the file's bytes. A record read is encoded again and must decode to the same record.
#include "FuzzSupport.h"

#include "app/project/ProjectDocs.h"
#include "runtime/messages/MyException.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    fuzz::setUp();
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    (void)ProjectFileFormOfSize(bytes.size());
    // Telling an older file from a damaged one reads only what the record holds.
    (void)LooksLikeOldProjectRecord(bytes);
    ProjectDocsType docs;
    try {
        docs = DecodeProjectDocs(bytes);
    } catch (const MyException &) {
        return 0; // a refused file: reported when the project is opened
    }
    fuzz::require(docs.NumDocs >= 0 && docs.NumDocs <= kMaxProjectDocs, "a document count beyond the record");
    for (int i = 0; i < docs.NumDocs; ++i) {
        bool readOnly = false;
        (void)ProjectSlotFileName(docs.Doc[std::size_t(i)].DocName, readOnly);
    }
    QByteArray stored;
    fuzz::require(EncodeProjectDocs(docs, stored), "a record read cannot be written");
    const ProjectDocsType again = DecodeProjectDocs(stored);
    fuzz::require(again.NumDocs == docs.NumDocs, "the document count changed on saving");
    for (int i = 0; i < docs.NumDocs; ++i)
        fuzz::require(again.Doc[std::size_t(i)] == docs.Doc[std::size_t(i)], "a document slot changed on saving");
    return 0;
}
