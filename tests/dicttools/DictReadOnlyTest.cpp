// Another user's dictionary (mode 644) as the user meets it in the dictionary window: it opens
// read-only and says so; the form's New, Save and Delete are refused; a change it holds all the
// same is kept in the window, Save and Save All say why it goes nowhere, and closing asks before
// it is dropped. The file is never changed. The
// opening runs with another user's rights (uid 65534), which needs a test run as root.
#include "DictWindowTestSupport.h"

#include "app/core/TApp.h"

#include <QFile>

#include <sys/stat.h>
#include <unistd.h>

namespace dictreadonlytest {

using namespace dictwindowtest;

std::string fileBytes(const std::string &path)
{
    QFile file(QString::fromStdString(path));
    return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string();
}

TEST_F(DictWindowFixture, AnotherUsersDictionaryOpensReadOnlyAndAsksBeforeAnEntryMadeInItIsDropped)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to open as another user";
    TDictForm *window = newDictionary();
    ASSERT_NE(window, nullptr) << messages();
    type(window->NameEdit, "Order");
    window->DefinitionMemo->setFocus();
    type(window->DefinitionMemo, "About orders");
    window->SaveEntryBtn->click();
    const std::string file = path("Dict.DD");
    window->DictDocument()->SaveAsFile(platform::FilePath::fromFileSystem(file), false);
    window->parentWidget()->close();
    settle();
    ASSERT_TRUE(windows().empty());
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0755), 0);
    ASSERT_EQ(::chmod(file.c_str(), 0644), 0);
    const std::string before = fileBytes(file);

    boxes.seen.clear();
    const uid_t owner = ::geteuid();
    ASSERT_EQ(::seteuid(65534), 0);
    frame->OpenOld(platform::FilePath::fromRecorded(file), false);
    ASSERT_EQ(::seteuid(owner), 0);
    ASSERT_EQ(windows().size(), 1u) << messages();
    window = windows()[0];
    TDictDoc *doc = window->DictDocument();
    EXPECT_TRUE(doc->fReadOnly);
    EXPECT_TRUE(doc->fState.isProtected);
    EXPECT_NE(window->windowTitle().toStdString().find("[READONLY]"), std::string::npos);
    ASSERT_EQ(boxes.seen.size(), 1u) << messages();
    EXPECT_NE(boxes.seen[0].text.find("This user may not change"), std::string::npos) << messages();

    // The form's New, Save and Delete are refused with the read-only message, once each, as a
    // drag in a read-only diagram is: nothing is listed, deleted or counted as a change.
    boxes.seen.clear();
    window->NewEntryBtn->click();
    ASSERT_EQ(boxes.seen.size(), 1u) << messages();
    EXPECT_NE(boxes.seen[0].text.find("READONLY DOCUMENT"), std::string::npos) << messages();
    type(window->NameEdit, "Zeta");
    window->DefinitionMemo->setFocus();
    type(window->DefinitionMemo, "About zeta");
    boxes.seen.clear();
    window->SaveEntryBtn->click();
    ASSERT_EQ(boxes.seen.size(), 1u) << messages();
    EXPECT_NE(boxes.seen[0].text.find("READONLY DOCUMENT"), std::string::npos) << messages();
    EXPECT_EQ(doc->FindEntryID("Zeta"), 0);
    const std::int32_t order = doc->FindEntryID("Order");
    ASSERT_NE(order, 0);
    doc->ClearSelectionChain();
    doc->AddToSelection(order);
    doc->UpdateSelectionFlags();
    boxes.seen.clear();
    window->DeleteBtnClick();
    ASSERT_EQ(boxes.seen.size(), 1u) << messages();
    EXPECT_NE(boxes.seen[0].text.find("READONLY DOCUMENT"), std::string::npos) << messages();
    EXPECT_EQ(doc->FindEntryID("Order"), order);
    EXPECT_FALSE(doc->HasChanges());
    // What was typed cannot be stored: leaving it says so once more and asks nothing.
    boxes.seen.clear();
    doc->SavePendingEntryEdit();
    ASSERT_EQ(boxes.seen.size(), 1u) << messages();
    EXPECT_EQ(boxes.seen[0].kind, BoxKind::Warning) << messages();
    EXPECT_FALSE(doc->EntryEditPending);

    // A change the document holds all the same (made here through the document itself).
    ASSERT_NE(doc->AddEntry("Zeta"), nullptr);
    doc->BumpChangeCount();

    // Save and Save All tell why nothing is written.
    boxes.seen.clear();
    doc->Save1Click();
    App->DoSaveAll();
    ASSERT_EQ(boxes.seen.size(), 2u) << messages();
    for (const BoxRequest &box : boxes.seen)
        EXPECT_NE(box.text.find("is open read only, so its changes cannot be saved"), std::string::npos) << box.text;

    // Closing asks; Cancel keeps the window and the entry, No drops them.
    boxes.seen.clear();
    boxes.answers = {BoxAnswer::Cancel};
    window->parentWidget()->close();
    settle();
    ASSERT_EQ(windows().size(), 1u) << "Cancel keeps the window";
    ASSERT_EQ(boxes.seen.size(), 1u) << messages();
    EXPECT_EQ(boxes.seen[0].kind, BoxKind::YesNoCancel);
    EXPECT_NE(boxes.seen[0].text.find("Save them in another file?"), std::string::npos) << messages();
    EXPECT_NE(doc->FindEntryID("Zeta"), 0);
    boxes.answers = {BoxAnswer::No};
    window->parentWidget()->close();
    settle();
    EXPECT_TRUE(windows().empty());
    EXPECT_TRUE(fileBytes(file) == before) << "the read-only file is left as it was";
}

// The user's own read-only file (0444) opens for editing, as before, and the opening says that
// it cannot be saved where it is.
TEST_F(DictWindowFixture, AReadOnlyFileOfTheUsersOwnOpensEditableAndSaysItCannotBeSavedThere)
{
    TDictForm *window = newDictionary();
    ASSERT_NE(window, nullptr) << messages();
    const std::string file = path("Own.DD");
    window->DictDocument()->SaveAsFile(platform::FilePath::fromFileSystem(file), false);
    window->parentWidget()->close();
    settle();
    ASSERT_EQ(::chmod(file.c_str(), 0444), 0);
    boxes.seen.clear();
    frame->OpenOld(platform::FilePath::fromRecorded(file), false);
    ASSERT_EQ(windows().size(), 1u) << messages();
    EXPECT_FALSE(windows()[0]->DictDocument()->fReadOnly);
    ASSERT_EQ(boxes.seen.size(), 1u) << messages();
    EXPECT_EQ(boxes.seen[0].kind, BoxKind::Information);
    EXPECT_NE(boxes.seen[0].text.find("is a read-only file: it is open for editing"), std::string::npos) << messages();
    ::chmod(file.c_str(), 0644);
}

} // namespace dictreadonlytest
