/*
 * Supplies a minimal document type and a test fixture for tests that save and open real files.
 * SampleDocument writes the common head, a version and one text, and reads them back in the same
 * order. DocumentFixture gives each test its own folder and fresh options, and answers message
 * boxes from a queue while recording their text.
 */
#pragma once

#include "app/core/TDocument.h"
#include "app/options/AppOptions.h"
#include "runtime/files/BinaryStream.h"
#include "runtime/files/BlockIO.h"
#include "runtime/files/Folders.h"
#include "runtime/messages/MsgB.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include <deque>
#include <string>
#include <vector>

namespace doctest {

// A small document kind: the common part, then its own record (a version and a text).
class SampleDocument : public TDocument {
public:
    explicit SampleDocument(std::string type = "MDFD") : TDocument(std::move(type)) { IDocument(); }

    void DoRead() override
    {
        if (!ValidDocument())
            return;
        // Reads must follow the order of DoWrite(): head, version, text.
        DocumentVersion = fFile->readInt16();
        if (!CheckDocumentVersion())
            return;
        ReadStringBlock(*fFile, payload);
        // Reached only when head and version were accepted, so it counts completed reads.
        ++reads;
    }

    void DoWrite() override
    {
        TDocument::DoWrite();
        fFile->writeInt16(version);
        if (failAfterHead)
            WriteFailed = true; // what a short write on a full disk leaves behind
        WriteStringBlock(payload, *fFile);
    }

    void ProtectDocument() override { protectedSet = true; }

    std::string payload;
    std::int16_t version = ProgramVersion;
    bool failAfterHead = false;
    bool protectedSet = false;
    int reads = 0;
};

// A temporary folder, fresh options with a user name, and recorded boxes.
class DocumentFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        CreateAppOptions();
        *AppOptions = AppOptionsRecType();
        AppOptions->Name = "Ann Example";
        AppOptions->StdTextFont = "Arial";
        AppOptions->StdTextSize = 12;
        ProjectFolderPath = platform::FilePath::fromQString(dir.path());
        LastError = 0;
        SetMessageBoxHandler([this](const BoxRequest &request) {
            boxes.push_back(request.text);
            // With nothing queued each box is answered Yes; a test queues answers only where it
            // needs another.
            if (answers.empty())
                return BoxAnswer::Yes;
            const BoxAnswer answer = answers.front();
            answers.pop_front();
            return answer;
        });
    }

    void TearDown() override
    {
        // The handler refers to this fixture and must not outlive it.
        SetMessageBoxHandler(nullptr);
        LastError = 0;
        ProjectFolderPath = {};
    }

    std::string path(const std::string &name) const { return dir.path().toStdString() + "/" + name; }

    QTemporaryDir dir;
    std::vector<std::string> boxes;
    std::deque<BoxAnswer> answers;
};

} // namespace doctest
