/*
 * Drives the dialog that edits the tool list, with ToolTestHost holding the program's list,
 * options and write count. The form works on its own copy, fTools: moving to another line stores
 * the edit fields there, and only Done carries the copy to the host, rebuilds the report menu and
 * writes the options. The file pickers and the load dialog are replaceable functions of the form,
 * so the tests answer them without opening a window. Message boxes are recorded in boxes.
 */
#include "ToolTestHost.h"

#include "app/tools/TToolsForm.h"
#include "app/services/AppHooks.h"
#include "app/tools/ToolCommands.h"
#include "runtime/messages/MsgB.h"

#include <QAction>
#include <QFile>
#include <QLineEdit>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QApplication>
#include <QKeyEvent>

#include <gtest/gtest.h>

namespace {

// Types text into a control key by key, as a user would.
void typeInto(QWidget *widget, const QString &text)
{
    for (QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &press);
    }
}

class ToolsFormFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The list counts from 0 and the dialog from 1, so these are tools 7 and 12.
        host.toolList[6] = {"Zip", "/usr/bin/zip", "-r"};
        host.toolList[11] = {"Twelve", "script", "Report"};
        host.options.ScriptPath = bytesOf(dir.path() + QStringLiteral("/Scripts"));
        previous = SetMessageBoxHandler([this](const BoxRequest &r) {
            boxes.push_back(r);
            return BoxAnswer::Ok;
        });
    }
    // The handler captures this fixture, so it must be taken out before the fixture is destroyed.
    void TearDown() override { SetMessageBoxHandler(previous); }

    // Takes the tool number as shown, from 1. The click handler is called by hand because moving
    // the current row in code is not a click.
    void clickLine(TToolsForm &form, int tool)
    {
        form.ListBox->setCurrentRow(tool - 1);
        form.ListBoxClick();
    }
    // Each call overwrites the same file, so a path from an earlier call then leads to the new
    // content. The QFile closes on return, which puts the data on disk before the caller reads it.
    QString writeOptionFile(const QByteArray &xml)
    {
        const QString path = dir.filePath(QStringLiteral("Other.ini"));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(xml);
        return path;
    }

    QTemporaryDir dir;
    ToolTestHost host;
    std::vector<BoxRequest> boxes;
    MessageBoxHandler previous;
};

TEST_F(ToolsFormFixture, ListLinesAndFirstTool)
{
    TToolsForm form;
    ASSERT_EQ(form.ListBox->count(), 99);
    // Numbers of one digit get two spaces in front and those of two digits none; a tool without a
    // name still keeps the space after its number.
    EXPECT_EQ(form.ListBox->item(6)->text(), QStringLiteral("  7 Zip"));
    EXPECT_EQ(form.ListBox->item(11)->text(), QStringLiteral("12 Twelve"));
    EXPECT_EQ(form.ListBox->item(98)->text(), QStringLiteral("99 "));
    EXPECT_EQ(form.ListBox->currentRow(), 0);
    EXPECT_EQ(form.fWhichTool, 1);
    EXPECT_TRUE(form.NameEdit->text().isEmpty());
    // A tool calls a shared library here, not a DLL.
    QString text;
    for (const QLabel *label : form.findChildren<QLabel *>())
        text += label->text();
    EXPECT_FALSE(text.contains("DLL")) << text.toStdString();
    EXPECT_TRUE(text.contains("shared library")) << text.toStdString();
}

TEST_F(ToolsFormFixture, EditingMovesBetweenToolsAndTypingRenamesTheLineAtOnce)
{
    TToolsForm form;
    clickLine(form, 7);
    EXPECT_EQ(form.PathEdit->text(), QStringLiteral("/usr/bin/zip"));
    EXPECT_EQ(form.ParametersEdit->text(), QStringLiteral("-r"));
    // With the old name selected, the first key replaces it; otherwise the typed text would be
    // added to "Zip".
    form.NameEdit->selectAll();
    typeInto(form.NameEdit, QStringLiteral("Pack"));
    EXPECT_EQ(form.ListBox->item(6)->text(), QStringLiteral("  7 Pack"));
    form.ParametersEdit->setText(QStringLiteral("-9 \"my file\""));
    clickLine(form, 2);
    EXPECT_EQ(form.fTools[6].Name, "Pack");
    EXPECT_EQ(form.fTools[6].Parameters, "-9 \"my file\"");
    EXPECT_EQ(host.toolList[6].Name, "Zip"); // nothing reaches the options before Done
}

TEST_F(ToolsFormFixture, DoneStoresRebuildsTheMenuAndWritesCancelKeepsEverything)
{
    QMenu report;
    report.addAction(QStringLiteral("Tools..."));
    // The hook hands out a local menu, so it is unregistered below before that menu goes out of
    // scope.
    Hooks.ReportMenu.Replace([&report] { return &report; });
    {
        TToolsForm form;
        form.NameEdit->setText(QStringLiteral("First"));
        form.PathEdit->setText(QStringLiteral("/bin/true"));
        form.CancelBtn->click();
        EXPECT_EQ(form.result(), QDialog::Rejected);
    }
    EXPECT_TRUE(host.toolList[0].Name.empty());
    EXPECT_EQ(host.writes, 0);
    // Cancel has left the menu with its single "Tools..." entry.
    EXPECT_EQ(report.actions().size(), 1);
    {
        TToolsForm form;
        form.NameEdit->setText(QStringLiteral("First"));
        form.PathEdit->setText(QStringLiteral("/bin/true"));
        form.DoneButton->click();
        EXPECT_EQ(form.result(), QDialog::Accepted);
    }
    Hooks.ReportMenu.Unregister();
    EXPECT_EQ(host.toolList[0].Name, "First");
    EXPECT_EQ(host.writes, 1);
    // "Tools..." stays first, followed by the named tools in list order: First (1), Zip (7) and
    // Twelve (12). Tools without a name get no entry.
    ASSERT_EQ(report.actions().size(), 4);
    EXPECT_EQ(report.actions().at(1)->text(), QStringLiteral("First"));
    EXPECT_EQ(report.actions().at(2)->text(), QStringLiteral("Zip"));
}

TEST_F(ToolsFormFixture, PickedProgramInTheScriptFolderIsStoredRelativeAndNamesTheTool)
{
    host.projectFolder = "/project";
    host.lastDialogFolder = "/project/tools";
    TToolsForm form;
    QString askedStart;
    QString answer = dir.path() + QStringLiteral("/Scripts/bin/convert.sh");
    // The answer is captured by reference, so assigning to it later changes what the next pick
    // returns.
    form.pickFile = [&](const QString &, const QString &start) {
        askedStart = start;
        return answer;
    };
    form.PickPathButton->click();
    EXPECT_EQ(askedStart, QStringLiteral("/project/tools"));
    // The script folder is cut off the front of the path, and the still empty name is filled with
    // the file name without its extension.
    EXPECT_EQ(form.PathEdit->text(), QStringLiteral("bin/convert.sh"));
    EXPECT_EQ(form.NameEdit->text(), QStringLiteral("convert"));
    EXPECT_EQ(form.ListBox->item(0)->text(), QStringLiteral("  1 convert"));
    // The folder of the picked file becomes the start of the next dialog.
    EXPECT_EQ(host.lastDialogFolder, bytesOf(dir.path() + QStringLiteral("/Scripts/bin")));

    answer = QStringLiteral("/opt/other/tool.bin");
    form.PickPathButton->click();
    // A program outside the script folder keeps its full path.
    EXPECT_EQ(form.PathEdit->text(), QStringLiteral("/opt/other/tool.bin"));
    EXPECT_EQ(form.NameEdit->text(), QStringLiteral("convert")); // a name is never replaced

    answer = QStringLiteral("/data/in put.txt");
    form.PickParametersButton->click();
    // The space in the file name brings no quotes with it, and picking a parameter leaves the
    // tool's name alone.
    EXPECT_EQ(form.ParametersEdit->text(), QStringLiteral("/data/in put.txt"));
    EXPECT_EQ(form.NameEdit->text(), QStringLiteral("convert"));
}

// Three tools with something to trip over: a Tools element inside General that must not be taken
// for the list, a name with the single byte E9, which is not valid UTF-8, a CDATA section, an
// unknown element, and two names that differ only in case.
const QByteArray kOtherTools = "<QuorvanePreferences>\n"
                               "\t<General>\n\t\t<Tools>ignored</Tools>\n\t</General>\n"
                               "\t<Tools Count=\"3\">\n"
                               "\t\t<Tool>\n\t\t\t<Name>Zip</Name>\n\t\t\t<Path>/usr/bin/zip</Path>\n\t\t</Tool>\n"
                               "\t\t<Tool>\n\t\t\t<Name>Caf\xe9</Name>\n\t\t\t<Path>script</Path>\n"
                               "\t\t\t<Parameters><![CDATA[a<b&c]]></Parameters>\n\t\t\t<Extra>x</Extra>\n\t\t</Tool>\n"
                               "\t\t<Tool>\n\t\t\t<Name>zip</Name>\n\t\t\t<Path>/bin/zip2</Path>\n\t\t</Tool>\n"
                               "\t</Tools>\n"
                               "</QuorvanePreferences>\n";

TEST_F(ToolsFormFixture, ReadingToolsOfAnotherOptionFile)
{
    ToolsArray tools;
    int count = 0;
    ASSERT_TRUE(ReadToolsOfOptionFile(writeOptionFile(kOtherTools), tools, count));
    EXPECT_EQ(count, 3);
    EXPECT_EQ(tools[0].Name, "Zip");
    EXPECT_EQ(tools[1].Name, "Caf\xe9");
    EXPECT_EQ(tools[1].Parameters, "a<b&c");
    EXPECT_EQ(tools[2].Path, "/bin/zip2");

    ASSERT_TRUE(ReadToolsOfOptionFile(writeOptionFile("<Other><Tools><Tool><Name>X</Name></Tool></Tools></Other>"),
                                      tools, count));
    // A file with another root element is read without failure but gives no tools, and the count
    // of 3 from the call before is reset.
    EXPECT_EQ(count, 0);

    // Damaged files give what can be made out of them, and nothing past the damage.
    const std::pair<QByteArray, int> damaged[] = {
        {"<QuorvanePreferences><Tools></Tool>", 0},
        {kOtherTools.left(kOtherTools.indexOf("\t\t<Tool>\n\t\t\t<Name>zip")), 2},
        {"\xff\xfe<<<", 0},
        {"", 0},
    };
    for (const auto &[text, expected] : damaged) {
        // Damage, and even an empty file, is not a failure: the result is true and no box appears.
        // A file that is not there returns false and shows one box.
        EXPECT_TRUE(ReadToolsOfOptionFile(writeOptionFile(text), tools, count)) << text.toStdString();
        EXPECT_EQ(count, expected) << text.toStdString();
    }
    EXPECT_TRUE(boxes.empty());

    EXPECT_FALSE(ReadToolsOfOptionFile(dir.filePath(QStringLiteral("missing.ini")), tools, count));
    EXPECT_EQ(count, 0);
    EXPECT_EQ(boxes.size(), 1u);
}

TEST_F(ToolsFormFixture, AddToolsChecksNewNamesAndFillsTheFirstFreeNumbers)
{
    // Takes numbers 1 to 4 and 6. With Zip at 7 from SetUp, the first free numbers are 5 and 8.
    for (int i : {0, 1, 2, 3, 5})
        host.toolList[size_t(i)].Name = "Tool" + std::to_string(i + 1);
    TToolsForm form;
    const QString file = writeOptionFile(kOtherTools);
    form.pickOptionFile = [&] { return file; };
    std::vector<Qt::CheckState> shown;
    // Accepts the dialog as it opens, so the tools added are the ones it had checked by itself.
    form.runLoadDialog = [&](TLoadToolsDlg &dialog) {
        for (int i = 0; i < dialog.ToolCheckListBox->count(); ++i)
            shown.push_back(dialog.ToolCheckListBox->item(i)->checkState());
        return true;
    };
    form.AddToolsBtn->click();
    // "Zip" exists already (tool 7); "zip" differs in case and is new.
    EXPECT_EQ(shown, (std::vector<Qt::CheckState>{Qt::Unchecked, Qt::Checked, Qt::Checked}));
    EXPECT_EQ(form.fTools[4].Name, "Caf\xe9");
    EXPECT_EQ(form.fTools[4].Parameters, "a<b&c");
    // The second new tool skips 6 and 7, which are taken, and lands at number 8.
    EXPECT_EQ(form.fTools[7].Name, "zip");
    // The stored byte E9 is shown as the character U+00E9.
    EXPECT_EQ(form.ListBox->item(4)->text(), QStringLiteral("  5 Caf\u00e9"));
    EXPECT_EQ(form.ListBox->currentRow(), 0);
}

TEST_F(ToolsFormFixture, AddToolsCancelledOrAllKnownAddsNothing)
{
    // All three names of the file are now in the list, "zip" included, since names are compared
    // with their case.
    host.toolList[0].Name = "Zip";
    host.toolList[1].Name = "Caf\xe9";
    host.toolList[2].Name = "zip";
    TToolsForm form;
    const QString file = writeOptionFile(kOtherTools);
    form.pickOptionFile = [&] { return file; };
    int checked = 0;
    form.runLoadDialog = [&](TLoadToolsDlg &dialog) {
        for (int i = 0; i < dialog.ToolCheckListBox->count(); ++i)
            checked += dialog.ToolCheckListBox->item(i)->checkState() == Qt::Checked;
        return true;
    };
    const ToolsArray before = form.fTools;
    form.AddToolsBtn->click();
    EXPECT_EQ(checked, 0);
    // This time a tool is checked by hand but the dialog is cancelled, so the check must have no
    // effect.
    form.runLoadDialog = [](TLoadToolsDlg &dialog) {
        dialog.ToolCheckListBox->item(0)->setCheckState(Qt::Checked);
        return false;
    };
    form.AddToolsBtn->click();
    for (size_t i = 0; i < before.size(); ++i)
        EXPECT_EQ(form.fTools[i].Name, before[i].Name) << i;
}

TEST_F(ToolsFormFixture, ToolsBeyondTheNinetyNinthAreNotWrittenAnywhere)
{
    // Fills every place, also the Zip from SetUp, so that all three tools of the file count as new
    // while only number 99 is free.
    for (auto &tool : host.toolList)
        tool.Name = "Taken";
    host.toolList[98].Name.clear();
    TToolsForm form;
    // The line to be filled is the current one, so the edit fields must follow when the tool
    // arrives; the last check looks at that.
    clickLine(form, 99);
    const QString file = writeOptionFile(kOtherTools);
    form.pickOptionFile = [&] { return file; };
    form.runLoadDialog = [](TLoadToolsDlg &) { return true; };
    form.AddToolsBtn->click();
    // Places are given in file order, so Zip gets the one that is left and the message counts the
    // remaining two.
    EXPECT_EQ(form.fTools[98].Name, "Zip");
    ASSERT_EQ(boxes.size(), 1u); // the other two did not fit, and the user is told
    EXPECT_NE(boxes[0].text.find("TOOL LIST FULL"), std::string::npos);
    EXPECT_NE(boxes[0].text.find("2 of the chosen tools"), std::string::npos);
    EXPECT_EQ(form.NameEdit->text(), QStringLiteral("Zip"));
}

} // namespace
