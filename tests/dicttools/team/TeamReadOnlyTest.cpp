// A team dictionary this user may only read: another user's file, or one in a folder where this
// user may make no lock file. It opens read-only without the lock, says why it cannot be saved,
// and leaves the shared file and its folder as they were. The openings run with another user's
// rights (uid 65534), which needs a test run as root.
#include "TeamTestSupport.h"

#include <QDir>

#include <sys/stat.h>
#include <unistd.h>

namespace teamreadonlytest {

// Takes another user's rights until the end of the scope.
class AsOtherUser {
public:
    AsOtherUser() : fOwner(::geteuid()) { fTaken = ::seteuid(65534) == 0; }
    ~AsOtherUser()
    {
        if (fTaken)
            (void)::seteuid(fOwner);
    }
    AsOtherUser(const AsOtherUser &) = delete;
    AsOtherUser &operator=(const AsOtherUser &) = delete;
    bool taken() const { return fTaken; }

private:
    uid_t fOwner;
    bool fTaken = false;
};

class TeamReadOnly : public TeamFile {
protected:
    void SetUp() override
    {
        TeamFile::SetUp();
        if (::geteuid() != 0)
            GTEST_SKIP() << "needs root to open as another user";
        ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0755), 0);
        ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("shared")));
    }
    void TearDown() override
    {
        ::chmod(path("shared").c_str(), 0755);
        TeamFile::TearDown();
    }

    std::string folderBytes() const
    {
        return QDir(QString::fromStdString(path("shared")))
            .entryList(QDir::AllEntries | QDir::Hidden)
            .join('|')
            .toStdString();
    }
};

TEST_F(TeamReadOnly, AFileThisUserMayOnlyReadOpensReadOnlyWithoutTheLockAndSaysWhy)
{
    enum class Setting { OthersFile, ReadOnlyFolder, ReadOnlyFolderChosenReadOnly };
    const struct {
        Setting setting;
        const char *why;
    } cases[] = {
        {Setting::OthersFile, "This user may not change"},
        {Setting::ReadOnlyFolder, "may not make files in the folder"},
        {Setting::ReadOnlyFolderChosenReadOnly, nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(int(c.setting));
        const std::string file = created("shared/Shared.tdd");
        ASSERT_EQ(::chmod(file.c_str(), 0644), 0);
        if (c.setting == Setting::OthersFile) {
            // Root's file in a folder everyone may write: only the file refuses this user.
            ASSERT_EQ(::chmod(path("shared").c_str(), 0777), 0);
        } else {
            // This user's own file, in a folder where nobody but root makes files.
            ASSERT_EQ(::chown(file.c_str(), 65534, 65534), 0);
            ASSERT_EQ(::chmod(path("shared").c_str(), 0555), 0);
        }
        const std::string before = readAt(file, 0, 1 << 22);
        const std::string listed = folderBytes();
        boxes.clear();
        auto doc = newTeam("Bob Other");
        bool succeeded = false;
        {
            AsOtherUser other;
            ASSERT_TRUE(other.taken());
            doc->fReadOnly = c.setting == Setting::ReadOnlyFolderChosenReadOnly;
            doc->DoOpen(platform::FilePath::fromFileSystem(file));
            succeeded = OpenSucceeded;
        }
        EXPECT_TRUE(succeeded);
        EXPECT_TRUE(doc->fReadOnly);
        EXPECT_TRUE(doc->fState.isProtected);
        EXPECT_FALSE(doc->HoldsLock());
        EXPECT_EQ(doc->fState.NumberOfEntries, 3);
        EXPECT_NE(doc->FindEntryID("Invoice"), 0);
        EXPECT_FALSE(shown("locked by another user"));
        if (c.why) {
            ASSERT_EQ(boxes.size(), 1u);
            EXPECT_NE(boxes[0].find("READ ONLY"), std::string::npos) << boxes[0];
            EXPECT_NE(boxes[0].find(c.why), std::string::npos) << boxes[0];
            EXPECT_NE(boxes[0].find("without taking its lock"), std::string::npos) << boxes[0];
        } else {
            EXPECT_TRUE(boxes.empty()) << "the user asked for read-only: " << boxes[0];
        }

        // An edit stays in the document and Save says why it goes nowhere; Close asks.
        boxes.clear();
        doc->BumpChangeCount();
        doc->Save1Click();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_NE(boxes[0].find("is open read only, so its changes cannot be saved to it"), std::string::npos)
            << boxes[0];
        EXPECT_TRUE(doc->HasChanges());
        answers = {BoxAnswer::Cancel};
        EXPECT_FALSE(doc->SaveBeforeClosing());
        answers = {BoxAnswer::No};
        EXPECT_TRUE(doc->SaveBeforeClosing());
        doc.reset();

        EXPECT_TRUE(readAt(file, 0, 1 << 22) == before) << "the shared file is left as it was";
        EXPECT_EQ(folderBytes(), listed) << "no lock file, no journal, nothing new";
        ::chmod(path("shared").c_str(), 0755);
        QFile::remove(QString::fromStdString(file));
    }
}

} // namespace teamreadonlytest
