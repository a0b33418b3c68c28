// Team requirement documents: one shared ".TRQ" file that several stations open, change and
// consolidate, the target lists of every entry carried through the team file.
#include "RqtTestSupport.h"

#include "app/core/AppGlobals.h"
#include "app/options/AppOptions.h"
#include "dictionary/services/DictionaryCommandServices.h"
#include "dictionary/services/DictionaryNamespaceServices.h"
#include "dictionary/services/DictionaryTeamServices.h"
#include "dictionary/storage/DictionaryBlocks.h"
#include "dicttools/services/DictToolsWindowServices.h"
#include "dicttools/team/TTeam.h"
#include "dicttools/teamwindow/TeamParts.h"
#include "dicttools/team/TeamRecords.h"
#include "requirements/model/RqtDefaultsRec.h"
#include "requirements/references/RqtReferenceParts.h"
#include "runtime/messages/MsgB.h"

#include <QFile>
#include <QFileInfo>

#include <map>
#include <optional>

using namespace rqttest;
using namespace teamfile;

namespace teamrqttest {

// Gives an empty string when the file can't be opened or the seek fails, and a shorter one when
// the file ends before length bytes. Callers that unpack a record therefore check the size first.
std::string readAt(const std::string &path, std::int64_t offset, std::int64_t length)
{
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly) || !file.seek(offset))
        return {};
    return file.read(length).toStdString();
}

// A requirement's parents as the list they are stored as.
TypedBlock fromBytes(const std::string &bytes)
{
    TypedBlock block;
    // No bytes means no parents: the block stays null instead of becoming an allocation of length
    // zero.
    if (!bytes.empty())
        AllocBlockCopy(block, bytes.data(), static_cast<std::int64_t>(bytes.size()));
    return block;
}

// What a station sees of one entry: Definition, parents and children.
struct Seen {
    std::string definition;
    std::vector<std::pair<std::int16_t, std::string>> parents;
    std::vector<std::pair<std::int16_t, std::string>> children;
    // Compares the definition and both lists, so a whole map of entries can be checked with a
    // single EXPECT_EQ.
    bool operator==(const Seen &) const = default;
};

// Walks the IDs from 1 to MaxID and skips those without an entry. Keying by name makes the result
// independent of the IDs a station uses; if two entries shared a name, the one with the higher ID
// would remain. The third text of a Ref is not compared: {2, "LoginForm", "Login form"} is seen as
// {2, "LoginForm"}.
std::map<std::string, Seen> entriesOf(const TRqtDoc &doc)
{
    std::map<std::string, Seen> entries;
    for (std::int32_t id = 1; id <= doc.MaxID(); ++id) {
        if (const TDDEntry *e = doc.EntryAt(id))
            entries[e->Name] = {e->Definition, refsOf(fromBytes(e->Composition)), refsOf(e->References)};
    }
    return entries;
}

// Runs several stations in one process, each as its own TRqtDoc on the same file. Waiting, the
// conflict dialog, the correction dialog and the free space check are replaced by callbacks, so a
// test sets the answers through keepOwn and edited and afterwards reads what was asked from
// questions and corrections.
class TeamRqtDocument : public RequirementFixture {
protected:
    void SetUp() override
    {
        RequirementFixture::SetUp();
        RegisterTeamParts();
        // Returns at once, so a retry for a busy lock costs no time.
        previousWaiter = SetLockRetryWaiter([](int) {});
        // The prompt and the correction capture this fixture. TearDown has to put the previous
        // callbacks back, or later calls would reach a destroyed object.
        previousPrompt = SetConsolidationPrompt([this](const ConsolidationQuestion &q) {
            questions.push_back(q);
            ConsolidationAnswer answer;
            answer.KeepOwn = keepOwn;
            // Without edited texts the station's own three texts go back unchanged.
            answer.Own = edited ? *edited : q.Own;
            return answer;
        });
        // Called with a message about a text; the empty return stands for the corrected text. A
        // test that expects its edited texts to parse checks that corrections stayed empty.
        previousCorrection = SetConsolidationCorrection([this](const std::string &message, const std::string &) {
            corrections.push_back(message);
            return std::string();
        });
        // Reports 2^40 bytes free whatever the disk holds, so the check does not depend on the
        // machine running the tests.
        previousProbe = SetTeamFreeSpaceProbe([](const platform::FilePath &) { return std::int64_t(1) << 40; });
    }
    void TearDown() override
    {
        SetLockRetryWaiter(previousWaiter);
        SetConsolidationPrompt(previousPrompt);
        SetConsolidationCorrection(previousCorrection);
        SetTeamFreeSpaceProbe(previousProbe);
        // The hooks are global and outlive the fixture, so what SetUp or a test registered is
        // removed here before the base class takes down its own part.
        ResetDictionaryTeamHooks();
        DictionaryCommandHooks.ReadTeamCommon.Unregister();
        DictionaryCommandHooks.WriteTeamCommon.Unregister();
        DictionaryNamespaceHooks.TeamReadCommon.Unregister();
        DictionaryNamespaceHooks.TeamWriteCommon.Unregister();
        DictionaryNamespaceHooks.TeamContentRecord.Unregister();
        DictToolsWindowHooks.TeamDocumentClosing.Unregister();
        DictionaryNamespaceHooks.RequirementReferencesText.Unregister();
        DictionaryNamespaceHooks.RequirementTextToReferences.Unregister();
        RequirementFixture::TearDown();
    }

    // AppOptions->Name is shared by every document in the process. It is set before the document
    // is made and afterwards holds the name of the station made last, even while earlier stations
    // are still open.
    static std::unique_ptr<TRqtDoc> newTeam(const std::string &user)
    {
        AppOptions->Name = user;
        FindFreeRqtSlot();
        std::unique_ptr<TDocument> made = MakeRequirementDocument(nullptr, DocumentKind::TeamRequirement);
        // Ownership moves from the base pointer to the derived one. The cast is unchecked and
        // relies on this document kind being made as a TRqtDoc.
        return std::unique_ptr<TRqtDoc>(static_cast<TRqtDoc *>(made.release()));
    }

    // A team requirement document saved once by Ann, then closed.
    std::string created()
    {
        // The document lives until this method returns, so Ann's side is gone before a test opens
        // the file again.
        auto doc = newTeam("Ann Example");
        EXPECT_NE(doc->TeamApi(), nullptr) << "a team document gets its team object when it is made";
        doc->fDocumentReferences = {{"Design.dd", "MDIC"}, {"Screens.frm", "MFRM"}};
        // The three entries differ in their lists: Login has a parent and a child, Audit just a
        // child, Report just a parent. The expected maps of the tests below repeat these values.
        addRequirement(*doc, "REQ:Login", {{1, "User", "User"}}, {{2, "LoginForm", "Login form"}}, "Users log in.\r");
        addRequirement(*doc, "REQ:Audit", {}, {{1, "AuditTrail", "Audit trail"}}, "Every change is kept.\r");
        addRequirement(*doc, "REQ:Report", {{1, "Order", "Order"}}, {}, "Monthly.\r");
        doc->fRqtDefaults.WarnOfDupTargetReferences = true;
        doc->fRqtDefaults.LastTemplate = "Standard";
        doc->fNoteText = "Shared requirements";
        // A failed write leaves this flag set, so it is cleared first to make the check below
        // speak of this save alone.
        WriteFailedFlag() = false;
        doc->SaveAsFile(platform::FilePath::fromFileSystem(path("Shared.trq")), false);
        EXPECT_FALSE(WriteFailedFlag());
        EXPECT_EQ(LastError, 0);
        return path("Shared.trq");
    }

    // The result of DoOpen is read from the global OpenSucceeded right after the call, before
    // another open can overwrite it. EXPECT is used because ASSERT can't leave a function that
    // returns a value.
    std::unique_ptr<TRqtDoc> opened(const std::string &file, const std::string &user)
    {
        auto doc = newTeam(user);
        doc->DoOpen(platform::FilePath::fromFileSystem(file));
        EXPECT_TRUE(OpenSucceeded) << user;
        return doc;
    }

    // Dereferences the cast without a test, so the document must already have its TTeam object.
    static TTeam &team(TRqtDoc &doc) { return *dynamic_cast<TTeam *>(doc.TeamApi()); }

    // Edits as the entry commands make them: the change is recorded with the entry present.
    static void change(TRqtDoc &doc, const std::string &name, const std::string &definition,
                       const std::optional<std::vector<Ref>> &children = std::nullopt)
    {
        // ID 0 means that no entry has this name. The ASSERT leaves this helper but not the
        // calling test, which goes on with the entry unchanged.
        const std::int32_t id = doc.FindEntryID(name);
        ASSERT_NE(id, 0) << name;
        // Recorded before the definition is altered. For a new entry the order is the reverse,
        // because its ID exists only after it has been made.
        team(doc).AddChangeRec(DictionaryTeamApi::kChanged, id);
        doc.EntryAt(id)->Definition = definition;
        // Leaving children out keeps the present list, while an empty vector replaces it with an
        // empty one.
        if (children)
            doc.EntryAt(id)->References = targetList(*children);
        doc.BumpChangeCount();
    }
    static void add(TRqtDoc &doc, const std::string &name, const std::vector<Ref> &parents,
                    const std::string &definition)
    {
        TDDEntry *entry = addRequirement(doc, name, parents, {}, definition);
        ASSERT_NE(entry, nullptr) << name;
        team(doc).AddChangeRec(DictionaryTeamApi::kAdded, entry->ID);
        doc.BumpChangeCount();
    }
    static bool save(TRqtDoc &doc)
    {
        // Success is judged by the global write flag, so it has to be cleared before the click; a
        // failure from an earlier save would otherwise be reported again.
        WriteFailedFlag() = false;
        doc.Save1Click();
        return !WriteFailedFlag();
    }

    bool keepOwn = true;
    // The answer's texts in the order parents, definition, children. Unset means the own texts are
    // returned.
    std::optional<std::array<std::string, 3>> edited;
    // One element for each conflict put to the user; empty after saves that could be merged
    // without asking.
    std::vector<ConsolidationQuestion> questions;
    std::vector<std::string> corrections;
    LockRetryWaiter previousWaiter;
    ConsolidationPrompt previousPrompt;
    ConsolidationCorrection previousCorrection;
    FreeSpaceProbe previousProbe;
};

} // namespace teamrqttest

using namespace teamrqttest;

// Reads the saved file back by offset, without opening it as a document, so a change of layout
// shows even if reading and writing still agree with each other.
TEST_F(TeamRqtDocument, TheFirstSaveLaysOutTheRequirementTeamFile)
{
    const std::string file = created();
    EXPECT_EQ(QFileInfo(QString::fromStdString(file)).size(), 56844948);
    // The settings start directly behind the packed document state, so their place moves if that
    // state changes its size.
    const std::int64_t settingsAt = kDocStateOffset + std::int64_t(ddblocks::kDictDocStateBytes);
    RqtDefaultsRec stored;
    const std::string settings = readAt(file, settingsAt, std::int64_t(rqtdefaults::kBytes));
    // Unpack reads through a bare pointer, so a short read must stop the test here.
    ASSERT_EQ(settings.size(), rqtdefaults::kBytes);
    rqtdefaults::Unpack(stored, reinterpret_cast<const std::uint8_t *>(settings.data()));
    EXPECT_TRUE(stored.WarnOfDupTargetReferences) << "the settings record follows the document state";
    EXPECT_EQ(stored.LastTemplate, "Standard");
    // The gap that remains between the end of the settings and the team state; each byte in it
    // must be zero.
    const std::string reserved = readAt(file, settingsAt + std::int64_t(rqtdefaults::kBytes),
                                        TeamDocStateOffset(Kind::Requirements) - settingsAt
                                            - std::int64_t(rqtdefaults::kBytes));
    EXPECT_EQ(reserved.find_first_not_of('\0'), std::string::npos) << "the dictionary's blocks stay reserved";

    TeamDocState state;
    const std::string stateBytes = readAt(file, TeamDocStateOffset(Kind::Requirements), kTeamDocStateBytes);
    ASSERT_EQ(stateBytes.size(), std::size_t(kTeamDocStateBytes));
    UnpackTeamDocState(state, reinterpret_cast<const std::uint8_t *>(stateBytes.data()));
    // An empty text means that the state has no complaint for this kind of document and this file
    // size.
    EXPECT_EQ(CheckTeamDocState(state, Kind::Requirements, QFileInfo(QString::fromStdString(file)).size()), "");
    EXPECT_EQ(state.ChangeArrayOffset, 55370947);
    EXPECT_EQ(state.StationTable[0].UserName, "Ann Example");
}

TEST_F(TeamRqtDocument, StationsShareEntriesTargetListsAndSettingsThroughTheFile)
{
    const std::string file = created();
    auto bob = opened(file, "Bob Other");
    ASSERT_NE(bob->TeamApi(), nullptr);
    // Bob never saw Ann's document, so these values can have reached him only through the file.
    std::map<std::string, Seen> expected{
        {"REQ:Audit", {"Every change is kept.\r", {}, {{1, "AuditTrail"}}}},
        {"REQ:Login", {"Users log in.\r", {{1, "User"}}, {{2, "LoginForm"}}}},
        {"REQ:Report", {"Monthly.\r", {{1, "Order"}}, {}}},
    };
    EXPECT_EQ(entriesOf(*bob), expected);
    EXPECT_TRUE(bob->fRqtDefaults.WarnOfDupTargetReferences);
    ASSERT_EQ(bob->fDocumentReferences.size(), 2u);
    EXPECT_EQ(bob->fNoteText, "Shared requirements");
    EXPECT_EQ(team(*bob).MyStationID(), 2);

    // Both stations work apart; each save consolidates the other's stored changes.
    auto ann = opened(file, "Ann Example");
    // Both documents are open before either saves. Bob stores Login and Logout first; Ann's save
    // then writes Report and takes in his two changes. Bob learns of Report only with his second
    // save, for which he has made no new edits.
    change(*bob, "REQ:Login", "Users log in with a token.\r", std::vector<Ref>{{2, "TokenForm", "Token form"}});
    add(*bob, "REQ:Logout", {{1, "Session", "Session"}}, "Users log out.\r");
    ASSERT_TRUE(save(*bob));
    change(*ann, "REQ:Report", "Weekly.\r");
    ASSERT_TRUE(save(*ann));
    // The stations touched different entries, so nothing had to be asked.
    EXPECT_TRUE(questions.empty());
    expected["REQ:Login"] = {"Users log in with a token.\r", {{1, "User"}}, {{2, "TokenForm"}}};
    expected["REQ:Logout"] = {"Users log out.\r", {{1, "Session"}}, {}};
    expected["REQ:Report"] = {"Weekly.\r", {{1, "Order"}}, {}};
    EXPECT_EQ(entriesOf(*ann), expected);
    ASSERT_TRUE(save(*bob));
    EXPECT_EQ(entriesOf(*bob), expected);

    // The settings go through the lock as the dictionary's defaults do.
    ASSERT_TRUE(team(*ann).ReadCommon());
    ann->fRqtDefaults.LastTemplate = "Changed";
    // Each ReadCommon is followed by a WriteCommon on the same station: true after a change, false
    // when the values were just looked at. Ann's pair is complete before Bob's begins.
    team(*ann).WriteCommon(true);
    ASSERT_TRUE(team(*bob).ReadCommon());
    EXPECT_EQ(bob->fRqtDefaults.LastTemplate, "Changed");
    team(*bob).WriteCommon(false);

    // A station that opens the file afresh shows that the merged entries are stored and not merely
    // held in the two open documents.
    auto cid = opened(file, "Cid Third");
    EXPECT_EQ(entriesOf(*cid), expected);
    EXPECT_EQ(QFileInfo(QString::fromStdString(file)).size(), 56844948) << "saved in place";
}

// Both stations start from the same stored Login entry and change it. Ann's save goes through
// without a question, so the conflict arises in Bob's, which has to ask once.
TEST_F(TeamRqtDocument, AConflictShowsAndTakesTargetListsAsText)
{
    const std::string file = created();
    auto ann = opened(file, "Ann Example");
    auto bob = opened(file, "Bob Other");
    change(*ann, "REQ:Login", "Ann's\r");
    ASSERT_TRUE(save(*ann));
    change(*bob, "REQ:Login", "Bob's\r");
    RegisterRequirementReferences(); // the reference language the dialog's texts are written in
    // Taken before the save, so the same text can serve both as the edited answer and as the value
    // expected in the question.
    const std::string parentsText =
        bob->ReferencesToText(fromBytes(bob->EntryAt(bob->FindEntryID("REQ:Login"))->Composition), false);
    ASSERT_NE(parentsText, "");
    // The dialog shows a requirement's parents in their text form, never the stored list bytes.
    edited = std::array<std::string, 3>{parentsText, "Merged\r", ""};
    ASSERT_TRUE(save(*bob));
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_EQ(questions[0].Own[0], parentsText);
    EXPECT_EQ(questions[0].Other[0], parentsText);
    EXPECT_NE(questions[0].Own[2], "") << "the children as text";
    EXPECT_TRUE(corrections.empty()) << (corrections.empty() ? std::string() : corrections[0]);
    auto cid = opened(file, "Cid Third");
    const std::map<std::string, Seen> seen = entriesOf(*cid);
    // The third edited text was empty, so the child LoginForm is gone, while the unchanged parents
    // text gives {1, "User"} again.
    EXPECT_EQ(seen.at("REQ:Login"), (Seen{"Merged\r", {{1, "User"}}, {}}))
        << "the edited parents parse back into the target list";
}
