/*
 * Reads and writes raw bytes of team files on disk, so a test can check or change what is stored
 * without going through a document, and provides a fixture that makes, saves and reopens team
 * dictionaries. The fixture's SetUp has to run before a document is made, because newTeam takes
 * its maker from the kind that SetUp registers. A test can call created to get a closed file, then
 * opened with different user names to act as several stations on it.
 */
#pragma once

// The team file tests' helpers: a temporary folder of team files and stations made on it.
#include "DocumentTestSupport.h"

#include "app/core/TDocument.h"
#include "app/core/DocumentFactory.h"
#include "app/options/AppOptions.h"
#include "dictionary/document/TDictDoc.h"
#include "dictionary/services/DictionaryCommandServices.h"
#include "dictionary/services/DictionaryNamespaceServices.h"
#include "dictionary/services/DictionaryTeamServices.h"
#include "dictionary/storage/NewDictionaryDefaults.h"
#include "dicttools/services/DictToolsWindowServices.h"
#include "dicttools/team/TTeam.h"
#include "dicttools/teamwindow/TeamParts.h"
#include "dicttools/team/TeamRecords.h"
#include "runtime/messages/MyException.h"
#include "runtime/services/ServiceTable.h"

#include <QFile>
#include <QFileInfo>

#include <cstring>

using namespace doctest;
using namespace teamfile;

namespace {

// Builds the value from the highest byte down, so the result does not depend on the host's byte
// order: 01 02 00 00 gives 0x0201, which is 513. The caller must make sure that four bytes exist
// from at.
inline std::int32_t le32(const std::string &bytes, std::size_t at)
{
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i)
        v = (v << 8) | std::uint8_t(bytes[at + std::size_t(i)]);
    return std::int32_t(v);
}

inline std::int16_t le16(const std::string &bytes, std::size_t at)
{
    // Without the casts to uint8_t a signed char such as 0xFF would widen to -1, and the OR would
    // set the high bits too. FE FF gives 0xFFFE, which is -2.
    return std::int16_t(std::uint16_t(std::uint8_t(bytes[at]) | std::uint8_t(bytes[at + 1]) << 8));
}

// Gives an empty string when the file cannot be opened, and a shorter one than asked for when the
// file ends early.
inline std::string readAt(const std::string &path, std::int64_t offset, std::int64_t length)
{
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly) || !file.seek(offset))
        return {};
    return file.read(length).toStdString();
}

inline void writeAt(const std::string &path, std::int64_t offset, const std::string &bytes)
{
    // ReadWrite keeps the bytes around the patch, while WriteOnly alone would truncate the file.
    QFile file(QString::fromStdString(path));
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.seek(offset));
    ASSERT_EQ(file.write(bytes.data(), qint64(bytes.size())), qint64(bytes.size()));
}

inline TeamDocState stateIn(const std::string &path)
{
    const std::string bytes = readAt(path, TeamDocStateOffset(Kind::Dictionary), kTeamDocStateBytes);
    TeamDocState state;
    // A short read leaves the default state instead of unpacking past the end of the bytes.
    if (bytes.size() == std::size_t(kTeamDocStateBytes))
        UnpackTeamDocState(state, reinterpret_cast<const std::uint8_t *>(bytes.data()));
    return state;
}

inline void putState(const std::string &path, const TeamDocState &state)
{
    std::string bytes(kTeamDocStateBytes, '\0');
    PackTeamDocState(state, reinterpret_cast<std::uint8_t *>(bytes.data()));
    writeAt(path, TeamDocStateOffset(Kind::Dictionary), bytes);
}

inline TeamEntryData entryIn(const std::string &path, std::int32_t id)
{
    // Ids count from 1, so id 1 is at the start of the array and id 3 lies two records further on.
    const std::string bytes = readAt(
        path, TeamEntryArrayOffset(Kind::Dictionary) + std::int64_t(id - 1) * kTeamEntryDataBytes, kTeamEntryDataBytes);
    TeamEntryData entry;
    UnpackTeamEntryData(entry, reinterpret_cast<const std::uint8_t *>(bytes.data()));
    return entry;
}

class TeamFile : public DocumentFixture {
protected:
    void SetUp() override
    {
        DocumentFixture::SetUp();
        kinds.Replace(RegisterDocumentKind, DocumentKind::TeamDictionary, MakeDataDictionary);
        RegisterTeamParts();
        // The empty waiter makes lock retries follow each other without a pause.
        previousWaiter = SetLockRetryWaiter([](int) {});
    }
    void TearDown() override
    {
        SetLockRetryWaiter(previousWaiter);
        kinds.Restore();
        ResetDictionaryTeamHooks();
        DictionaryCommandHooks.ReadTeamCommon.Unregister();
        DictionaryCommandHooks.WriteTeamCommon.Unregister();
        DictionaryNamespaceHooks.TeamReadCommon.Unregister();
        DictionaryNamespaceHooks.TeamWriteCommon.Unregister();
        DictionaryNamespaceHooks.TeamContentRecord.Unregister();
        DictToolsWindowHooks.TeamDocumentClosing.Unregister();
        DocumentFixture::TearDown();
    }

    std::unique_ptr<TDataDoc> newTeam(const std::string &user = "Ann Example")
    {
        // The user name is a global option, so after two calls it holds the name of the later
        // station.
        AppOptions->Name = user;
        std::unique_ptr<TDocument> made = DocumentKindMaker(DocumentKind::TeamDictionary)(nullptr,
                                                                                          DocumentKind::TeamDictionary);
        return std::unique_ptr<TDataDoc>(static_cast<TDataDoc *>(made.release()));
    }

    // A team dictionary saved once with a few entries, then closed.
    std::string created(const std::string &name = "Shared.tdd")
    {
        auto doc = newTeam();
        for (const char *entry : {"Order", "Customer", "Invoice"}) {
            TDDEntry *e = doc->AddEntry(entry);
            e->Definition = std::string("Definition of ") + entry + "\r";
            e->Composition = "Customer + Date\r";
            e->Type = 0x800;
        }
        doc->fDocumentReferences = {{"orders.ERD", "MERD"}};
        doc->fNoteText = "A shared note";
        // Cleared first so that the check below reports this save and not an earlier one.
        WriteFailed = false;
        doc->SaveAsFile(platform::FilePath::fromFileSystem(path(name)), false);
        EXPECT_FALSE(WriteFailed);
        return path(name);
    }

    std::unique_ptr<TDataDoc> opened(const std::string &file, const std::string &user = "Ann Example")
    {
        auto doc = newTeam(user);
        doc->DoOpen(platform::FilePath::fromFileSystem(file));
        return doc;
    }

    // Needs a document whose TeamApi is a TTeam, since the cast result is dereferenced at once.
    static TTeam &team(TDataDoc &doc) { return *dynamic_cast<TTeam *>(doc.TeamApi()); }

    bool shown(const std::string &text) const
    {
        for (const std::string &box : boxes) {
            if (box.find(text) != std::string::npos)
                return true;
        }
        return false;
    }

    LockRetryWaiter previousWaiter;
    ServiceReplacement kinds;
};

} // namespace
