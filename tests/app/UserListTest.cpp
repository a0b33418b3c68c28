/*
 * Tests the user list: how its text is parsed, how picking an entry at start decides the option
 * file and the user name, and how the name dialog writes its choice into the options. The parse
 * test works on plain strings. The others use a fixture that moves the configuration and program
 * paths into a temporary folder, then call CheckOptionFile, which loads AppOptions and may open a
 * modal list. That call blocks while the list is open, so the reaction to it has to be queued
 * beforehand.
 */
#include "app/options/TUserNameDlg.h"
#include "app/options/AppOptions.h"
#include "app/options/OptionFile.h"
#include "app/services/OptionFileServices.h"
#include "app/options/UserList.h"
#include "runtime/files/FileBytes.h"
#include "runtime/files/Folders.h"
#include "runtime/messages/MsgB.h"

#include <QApplication>
#include <QDir>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

namespace {

// Runs `act` on the next modal dialog as soon as it is shown.
void onNextDialog(std::function<void(QDialog &)> act)
{
    // The zero timer fires from the event loop, which the dialog's own modal loop keeps running.
    // If no modal dialog is up yet, the call queues itself again. `act` is captured by value
    // because this function has returned by then.
    QTimer::singleShot(0, [act] {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (!dialog) {
            onNextDialog(act);
            return;
        }
        act(*dialog);
    });
}

// Gives each test its own folder and puts back the process-wide state that the tests change:
// environment variable, program path and message box handler.
class UserListTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        previousConfig = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", (tmp.path() + "/config").toLocal8Bit());
        QDir().mkpath(tmp.path() + "/config");
        SetProgramFilePath(tmp.path() + "/Quorvane");
        ResetMessageGlobals();
        // Message boxes are answered OK at once, so none can block a test; the handler that was
        // set before is kept for TearDown.
        previousHandler = SetMessageBoxHandler([](const BoxRequest &) { return BoxAnswer::Ok; });
        OptionFileHooks = OptionFileServices();
        ChosenUserName.clear();
    }
    void TearDown() override
    {
        SetMessageBoxHandler(previousHandler);
        SetProgramFilePath(QString());
        qputenv("XDG_CONFIG_HOME", previousConfig);
        AppOptions.reset();
    }
    // The file lies beside the program path set in SetUp and shares its base name, Quorvane.
    void writeUserList(const std::string &text) { ASSERT_TRUE(WriteFileBytes(tmp.path() + "/Quorvane.Users", text)); }

    QTemporaryDir tmp;
    QByteArray previousConfig;
    MessageBoxHandler previousHandler;
};

} // namespace

TEST(UserListParse, LinesQuotesAndLimits)
{
    // Covers a comma and a tab as separators, an empty line between two entries, and doubled
    // quotes inside a field, which stand for one quote.
    auto recs = ParseUserList("\"C:\\a.ini\", \"Ann\"\r\n\r\n\"/b.ini\"\t\"Bob \"\"B\"\"\"\n");
    ASSERT_EQ(recs.size(), 3u); // the empty line is an entry, the final break adds none
    EXPECT_EQ(recs[0].PathName, "C:\\a.ini");
    EXPECT_EQ(recs[0].UserName, "Ann");
    EXPECT_EQ(recs[1].PathName, "");
    EXPECT_EQ(recs[2].UserName, "Bob \"B\"");

    auto unclosed = ParseUserList("\"p\",\"name");
    ASSERT_EQ(unclosed.size(), 1u);
    EXPECT_EQ(unclosed[0].UserName, "nam"); // the last character closes the field

    // A lone carriage return ends an entry too. 150 entries are written, but the expected size is
    // the limit itself.
    std::string many;
    for (int i = 0; i < 150; ++i)
        many += "\"f" + std::to_string(i) + "\",\"u\"\r";
    EXPECT_EQ(ParseUserList(many).size(), kMaxUserRecords);
    EXPECT_TRUE(ParseUserList("").empty());
}

TEST_F(UserListTest, PickingAUserChoosesItsOptionFileAndName)
{
    const std::string second = (tmp.path() + "/second.ini").toStdString();
    ASSERT_TRUE(WriteFileBytes(QString::fromStdString(second),
                               "<QuorvanePreferences><General><Name>Stored</Name><Organization>Org2</Organization>"
                               "</General></QuorvanePreferences>"));
    writeUserList("\"" + (tmp.path() + "/first.ini").toStdString() + "\",\"First\"\r\n\"" + second
                  + "\",\"A twenty-five char name!\"");
    // Must come before CheckOptionFile, which does not return until the list is closed. Row 0 is
    // preselected, so moving to row 1 shows that the user's choice counts.
    onNextDialog([](QDialog &dialog) {
        auto *list = dialog.findChild<QListWidget *>(QStringLiteral("ListBox"));
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->count(), 2);
        EXPECT_EQ(list->currentRow(), 0);
        list->setCurrentRow(1);
        dialog.findChild<QPushButton *>(QStringLiteral("OKBtn"))->click();
    });
    CheckOptionFile();
    EXPECT_EQ(OptionFileName, second);
    // The listed name has 24 characters and is cut to its first 20. It also wins over "Stored"
    // from the option file, while Org2 shows that the file was read.
    EXPECT_EQ(ChosenUserName, "A twenty-five char n");
    EXPECT_EQ(AppOptions->Name, "A twenty-five char n");
    EXPECT_EQ(AppOptions->Organization, "Org2");
}

TEST_F(UserListTest, ClosingTheListKeepsTheDefaultOptionFile)
{
    writeUserList("\"/x.ini\",\"X\"\r\n");
    // Rejecting the list is no error: the default option file is used and no user name is
    // recorded.
    onNextDialog([](QDialog &dialog) { dialog.reject(); });
    CheckOptionFile();
    EXPECT_EQ(OptionFileName, GetOptionFileName());
    EXPECT_EQ(ChosenUserName, "");
}

TEST_F(UserListTest, UserNameDialogListsNamesAndPicksOnClick)
{
    // AppOptions is reset after each test, so it has to be loaded here before anything is written
    // through it.
    CheckOptionFile();
    AppOptions->UserNameList[0] = "A";
    AppOptions->UserNameList[1] = "B";
    AppOptions->Name = "C";
    TUserNameDlg dialog;
    // Two listed names plus the current name "C", which is not among them, make three rows; the
    // added one is last and selected.
    ASSERT_EQ(dialog.NameListBox->count(), 3);
    EXPECT_EQ(dialog.NameListBox->item(2)->text(), "C");
    EXPECT_EQ(dialog.NameListBox->currentRow(), 2);
    dialog.show();
    QListWidgetItem *b = dialog.NameListBox->item(1);
    dialog.NameListBox->setCurrentItem(b);
    // Setting the current item does not emit itemClicked, so the signal is sent by hand to stand
    // for the mouse click.
    emit dialog.NameListBox->itemClicked(b);
    EXPECT_EQ(AppOptions->Name, "B");
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // Reading the options again replaces what is in memory, so "B" can only come from the file.
    ReadOptions();
    EXPECT_EQ(AppOptions->Name, "B"); // written to the option file
}

// Without a current name the dialog offers only the listed names, none of them chosen, and its OK
// then leaves the name empty in the options instead of picking an empty row.
TEST_F(UserListTest, UserNameDialogWithoutANameOffersNoEmptyRowAndItsOKKeepsTheName)
{
    CheckOptionFile();
    AppOptions->UserNameList[0] = "A";
    AppOptions->UserNameList[1] = "B";
    AppOptions->Name.clear();
    TUserNameDlg dialog;
    ASSERT_EQ(dialog.NameListBox->count(), 2);
    for (int i = 0; i < dialog.NameListBox->count(); ++i)
        EXPECT_FALSE(dialog.NameListBox->item(i)->text().isEmpty()) << i;
    EXPECT_TRUE(dialog.NameListBox->selectedItems().isEmpty());
    dialog.show();
    auto *ok = dialog.findChild<QPushButton *>(QStringLiteral("OKBtn"));
    ASSERT_NE(ok, nullptr);
    ok->click();
    EXPECT_EQ(AppOptions->Name, "");

    // A name chosen with the keyboard, then OK.
    AppOptions->Name = "Z";
    TUserNameDlg again;
    ASSERT_EQ(again.NameListBox->count(), 3);
    EXPECT_EQ(again.NameListBox->currentRow(), 2);
    // Moves the row without a click signal, so OK itself has to take the name from the current
    // row.
    again.NameListBox->setCurrentRow(0);
    again.show();
    again.findChild<QPushButton *>(QStringLiteral("OKBtn"))->click();
    EXPECT_EQ(AppOptions->Name, "A");
}
