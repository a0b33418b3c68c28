#pragma once

// A small document kind for the targets that read documents: the common part of the file, then
// a version and one long text of its own, as every kind begins its file.

#include "app/core/TDocument.h"
#include "app/options/AppOptions.h"
#include "runtime/files/BinaryStream.h"
#include "runtime/files/BlockIO.h"

namespace fuzz {

class FuzzDocument : public TDocument {
public:
    explicit FuzzDocument(const char *type = "MDFD") : TDocument(type) { IDocument(); }

    void DoRead() override
    {
        if (!ValidDocument())
            return;
        DocumentVersion = fFile->readInt16();
        if (!CheckDocumentVersion())
            return;
        ReadStringBlock(*fFile, payload);
    }

    void DoWrite() override
    {
        TDocument::DoWrite();
        fFile->writeInt16(ProgramVersion);
        WriteStringBlock(payload, *fFile);
    }

    std::string payload;
};

inline void setUpOptions()
{
    CreateAppOptions();
    if (AppOptions->Name.empty()) {
        AppOptions->Name = "Fuzz";
        AppOptions->StdTextFont = "Arial";
        AppOptions->StdTextSize = 12;
    }
}

} // namespace fuzz
