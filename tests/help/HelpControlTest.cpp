/*
 * Exercises the ways to steer the help window from outside: control texts, the command line and a
 * control file polled by its date. ProcessControlText turns a text into calls on a window
 * interface, message boxes and clipboard replies; the first tests give it a recording window,
 * later ones a real form. Command line arguments are resolved to a document and a topic before a
 * form opens them. Tests with files create the program folder before their forms, because a form
 * settles at its creation whether it watches the control file.
 */
#include "help/control/HelpControl.h"
#include "help/window/HelpFormControl.h"
#include "help/model/HelpDocument.h"
#include "help/storage/HelpFile.h"
#include "help/utilities/HelpMessages.h"
#include "help/utilities/HelpOptions.h"
#include "help/window/THelpForm.h"
#include "platform/CodePage.h"
#include "runtime/files/Folders.h"
#include "runtime/messages/ScriptedMessageBoxes.h"

#include <QClipboard>
#include <QDateTime>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace helpcontroltest {

// Records what the control texts asked of the window, one entry a call.
class RecordingWindow : public HelpControlWindow {
public:
    std::vector<std::string> calls;
    void showWindow() override { calls.push_back("show"); }
    void hideWindow() override { calls.push_back("hide"); }
    void setCaption(const QString &caption) override { calls.push_back("caption " + caption.toStdString()); }
    void setCoordinate(Coordinate which, int pixels) override
    {
        // The order must match the Coordinate enumerators, because the value serves as the index;
        // a reordered enum would record a move under the wrong name.
        static const char *const names[] = {"top", "left", "width", "height"};
        calls.push_back(std::string(names[int(which)]) + " " + std::to_string(pixels));
    }
    void openHelpFile(const QString &name, const std::string &topicID) override
    {
        calls.push_back("open " + name.toStdString() + " | " + topicID);
    }
    void selectTopicByID(const std::string &id) override { calls.push_back("select " + id); }
    void reloadParameters() override { calls.push_back("reload"); }
    // The replies to TobrinelGetFile and TobrinelGetTopic in the case table are compared with
    // these two fixed answers.
    QString fileName() const override { return QStringLiteral("/srv/help/Guide.tbnl"); }
    std::string currentTopicID() const override { return "Setup"; }
};

QString clipboardText()
{
    return QGuiApplication::clipboard()->text();
}

QString boxText(const BoxRequest &box)
{
    // A request carries its text as UTF-8 or in code page 1252, and the UTF-8 text wins when there
    // is one.
    return box.utf8Text.empty() ? platform::fromCp1252(box.text) : QString::fromStdString(box.utf8Text);
}

// Put on the clipboard before each control text, so that an empty reply, which clears the
// clipboard, can be told from no reply at all.
const char *const kUntouched = "(untouched)";

struct ControlCase {
    const char *text;
    // Expected calls in their order. Reading the file name or the topic ID leaves no entry, so the
    // two Get commands expect an empty list.
    std::vector<std::string> calls;
    const char *clipboard; // kUntouched: the clipboard keeps what it held
    const char *box;       // the start of the box shown, or nullptr for none
    bool quit;
};

std::unique_ptr<HelpDocument> newDocument(const QString &file)
{
    auto doc = std::make_unique<HelpDocument>();
    ResetHelpDocument(*doc);
    doc->FileName = file;
    return doc;
}

void addTopic(HelpDocument &doc, const QString &title, const std::string &id, int level = 0)
{
    // Topics count from 1: the count is raised first, and its new value is the index of the new
    // topic.
    const int n = ++doc.TopicCount;
    doc.TopicArray[n].Title = title;
    doc.TopicArray[n].Body = title + QStringLiteral(" text.");
    doc.TopicArray[n].ID = id;
    doc.TopicArray[n].Level = static_cast<std::int16_t>(level);
}

// A program folder with Guide.tbnl (Welcome with ID Contents, Details with ID Setup) and Other.tbnl
// (Far with ID Far); the help program takes it for its own folder while the fixture lives.
struct ProgramFolder {
    QTemporaryDir dir;
    QString guide, other;

    ProgramFolder()
    {
        // Set before any name is resolved, so that names without a folder lead into the temporary
        // folder. No program file of that name is made; the tests need only its folder.
        SetProgramFilePath(dir.filePath(QStringLiteral("TobrinelRT")));
        guide = dir.filePath(QStringLiteral("Guide.tbnl"));
        other = dir.filePath(QStringLiteral("Other.tbnl"));
        auto doc = newDocument(guide);
        addTopic(*doc, QStringLiteral("Welcome"), "Contents");
        // Level 1 puts Details below Welcome, so Welcome is the first top-level item of the
        // contents tree, which the polling test selects.
        addTopic(*doc, QStringLiteral("Details"), "Setup", 1);
        EXPECT_EQ(WriteHelpFile(*doc), HelpSaveOutcome::Saved);
        auto far = newDocument(other);
        addTopic(*far, QStringLiteral("Far"), "Far");
        EXPECT_EQ(WriteHelpFile(*far), HelpSaveOutcome::Saved);
    }
    // The program path is shared by the whole process and would otherwise still point to a folder
    // that is deleted together with dir. Forms that use the folder must be declared after this
    // object, so that they are destroyed before it.
    ~ProgramFolder() { SetProgramFilePath(QString()); }
    QString path(const char *name) const { return dir.filePath(QString::fromUtf8(name)); }
    QString control() const { return path("TobrinelControlFile"); }

    // Writes the control file and gives it the date `secondsOn` after a fixed moment.
    void writeControl(const QByteArray &text, int secondsOn) const
    {
        QFile file(control());
        // A failed ASSERT leaves only this helper; the calling test goes on.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
        file.close();
        // Opened for reading too, because WriteOnly alone would empty the file again. The date is
        // set last, since writing the text would change it.
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        // Fixed dates make the polling independent of the clock: another secondsOn makes the file
        // look new, and the same one makes a changed text look unchanged.
        const QDateTime when = QDateTime::fromSecsSinceEpoch(1700000000 + secondsOn);
        ASSERT_TRUE(file.setFileTime(when, QFileDevice::FileModificationTime));
    }
};

TEST(HelpControl, ControlTextsActAsTheirCommandsAndReplyOnTheClipboard)
{
    // A command that is carried out or rejected as invalid replaces the clipboard, with an empty
    // text when it has nothing to answer. Topic IDs, two-line texts and numbers that don't parse
    // leave it alone. A value ends at the next "=", so "Title=A=B" gives the caption "A" and
    // "TobrinelFile:a=b=c" opens a at topic b. The ending ".tbnl" is dropped from document names
    // before the window sees them.
    const std::vector<ControlCase> cases = {
        // Commands begin with "Tobrinel" in that spelling; anything else is a topic ID.
        {"tobrinelwindow:show", {"select tobrinelwindow:show"}, kUntouched, nullptr, false},
        {"TOBRINELWINDOW:SHOW", {"select TOBRINELWINDOW:SHOW"}, kUntouched, nullptr, false},
        {"TobrinelWindow:show", {"show"}, "", nullptr, false},
        {"TobrinelWINDOW:Hide", {"hide"}, "", nullptr, false},
        {"TobrinelWindow:Title=A=B", {"caption A"}, "", nullptr, false},
        {"TobrinelWindow:title=Guide Builder", {"caption Guide Builder"}, "", nullptr, false},
        {"TobrinelWindow:Top=120", {"top 120"}, "", nullptr, false},
        {"TobrinelWindow:LEFT=-5", {"left -5"}, "", nullptr, false},
        {"TobrinelWindow:Width=640", {"width 640"}, "", nullptr, false},
        {"TobrinelWindow:Height=480", {"height 480"}, "", nullptr, false},
        {"TobrinelWindow:Left=12px", {}, kUntouched, "'12px' is not a valid integer value", false},
        {"TobrinelWindow:Top=", {}, kUntouched, "'' is not a valid integer value", false},
        {"TobrinelWindow:Blink", {}, "", nullptr, false},
        {"TobrinelWindow:Quit", {}, "", nullptr, true},
        {"TobrinelFile:C:\\Help\\Guide.tbnl=Setup", {"open C:\\Help\\Guide | Setup"}, "", nullptr, false},
        {"TobrinelFile:/srv/help/Guide.tbnl", {"open /srv/help/Guide | "}, "", nullptr, false},
        {"tobrinelFILE:Guide", {"select tobrinelFILE:Guide"}, kUntouched, nullptr, false},
        {"TobrinelTopic:ReadParameterFile", {"reload"}, "", nullptr, false},
        {"TobrinelTopic:readparameterfile", {"select readparameterfile"}, "", nullptr, false},
        {"TobrinelTopic:Setup", {"select Setup"}, "", nullptr, false},
        {"TobrinelGetFile", {}, "/srv/help/Guide.tbnl", nullptr, false},
        {"TobrinelGetTopic", {}, "Setup", nullptr, false},
        {"TobrinelGetFile extra", {}, "", "Invalid Tobrinel Command\r\rTobrinelGetFile extra\r\r", false},
        {"TobrinelShow", {}, "", "Invalid Tobrinel Command\r\rTobrinelShow\r\r", false},
        {"readparameterfile", {"reload"}, kUntouched, nullptr, false},
        // Two lines: a document and a topic ID; lines past the second stay in the topic ID.
        {"Guide\rSetup", {"open Guide | Setup"}, kUntouched, nullptr, false},
        {"Guide.tbnl\nSetup", {"open Guide | Setup"}, kUntouched, nullptr, false},
        {"/srv/help/Guide\rSetup\rMore", {"open /srv/help/Guide | Setup\rMore"}, kUntouched, nullptr, false},
        {"TobrinelGetTopic\rignored", {}, "Setup", nullptr, false},
        {"", {"select "}, kUntouched, nullptr, false},
        // Odd texts end in a plain outcome or a message, never worse.
        {"TobrinelWindow:", {}, "", nullptr, false},
        {"TobrinelWindow:Width=99999999999", {}, kUntouched, "'99999999999' is not a valid integer value", false},
        {"TobrinelWindow:Height=+7", {"height 7"}, "", nullptr, false},
        {"TobrinelFile:", {"open  | "}, "", nullptr, false},
        {"TobrinelFile:a=b=c", {"open a | b"}, "", nullptr, false},
        {"Tobrinel\r", {}, "", "Invalid Tobrinel Command", false},
        {"\r\r\r", {"open  | \r\r"}, kUntouched, nullptr, false},
        {"\n", {"open  | "}, kUntouched, nullptr, false},
    };
    for (const ControlCase &c : cases) {
        SCOPED_TRACE(c.text);
        // Window and boxes are made anew for each case, so calls and box counts start from
        // nothing.
        RecordingWindow window;
        ScriptedMessageBoxes boxes;
        QGuiApplication::clipboard()->setText(QString::fromLatin1(kUntouched));
        const bool quit = ProcessControlText(window, c.text);
        EXPECT_EQ(window.calls, c.calls);
        EXPECT_EQ(clipboardText(), QString::fromLatin1(c.clipboard));
        EXPECT_EQ(quit, c.quit);
        if (c.box) {
            // Asserted, not just expected, because last() below needs a box to return.
            ASSERT_EQ(boxes.count(), 1u);
            // Only the start is compared, since the box for an invalid command goes on with the
            // list of valid ones, which the next test checks in full.
            EXPECT_TRUE(boxText(boxes.last()).startsWith(QString::fromLatin1(c.box)))
                << boxText(boxes.last()).toStdString();
        } else {
            EXPECT_EQ(boxes.count(), 0u);
        }
    }
}

TEST(HelpControl, AnInvalidCommandListsTheValidOnes)
{
    RecordingWindow window;
    ScriptedMessageBoxes boxes;
    ProcessControlText(window, "TobrinelGetFile extra");
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_EQ(boxText(boxes.last()),
              QStringLiteral("Invalid Tobrinel Command\r\rTobrinelGetFile extra\r\rValid Commands:\r"
                             "  TobrinelWindow:Show\r  TobrinelWindow:Hide\r  TobrinelWindow:Quit\r"
                             "  TobrinelWindow:Title=YourText\r  TobrinelWindow:Top=PixelNumber\r"
                             "  TobrinelWindow:Left=PixelNumber\r  TobrinelWindow:Width=PixelNumber\r"
                             "  TobrinelWindow:Height=PixelNumber\r  TobrinelFile:Filename\r"
                             "  TobrinelFile:Filename=Topic\r  TobrinelTopic:Topic\r  TobrinelGetFile\r"
                             "  TobrinelGetTopic"));
}

TEST(HelpControl, TheCommandLineNamesADocumentAndATopicWithLinuxPaths)
{
    ProgramFolder program;
    const QString folder = program.dir.path();
    QDir(folder).mkdir(QStringLiteral("sub"));
    // Empty files are enough here, because the names only have to be found.
    for (const char *name : {"My Guide.tbnl", "sub/Guide.tbnl"}) {
        QFile file(program.path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    const QString previous = QDir::currentPath();
    // The working directory and the program folder are the same here. A bare "Guide" comes back as
    // it was given, while "sub/Guide" comes back with its full path.
    ASSERT_TRUE(QDir::setCurrent(folder));
    struct Case {
        QStringList arguments;
        QString document;
        std::string topic;
    };
    const QString at = folder + QLatin1Char('/');
    // The arguments are joined by spaces before they are split, so "My" and "Guide/Intro" give the
    // document "My Guide" and the topic Intro. What follows the last "/" is a topic only if the
    // text before it names a document that exists: "Guide/Setup" is split because Guide.tbnl is
    // there, but "sub/Guide" is not, because there is no sub.tbnl.
    const std::vector<Case> cases = {
        {{QStringLiteral("Guide/Setup")}, QStringLiteral("Guide"), "Setup"},
        {{QStringLiteral("Guide")}, QStringLiteral("Guide"), ""},
        // Quorvane's Help passes the full path with the extension.
        {{at + QStringLiteral("Guide.tbnl")}, at + QStringLiteral("Guide"), ""},
        {{at + QStringLiteral("Guide/Setup")}, at + QStringLiteral("Guide"), "Setup"},
        {{at + QStringLiteral("Guide.tbnl/Setup")}, at + QStringLiteral("Guide"), "Setup"},
        {{at + QStringLiteral("My"), QStringLiteral("Guide/Intro")}, at + QStringLiteral("My Guide"), "Intro"},
        {{QStringLiteral("sub/Guide")}, at + QStringLiteral("sub/Guide"), ""},
        {{QStringLiteral("sub/Guide.tbnl/Setup")}, at + QStringLiteral("sub/Guide"), "Setup"},
        // No document before the last "/": the whole text names one.
        {{at + QStringLiteral("Missing/Setup")}, at + QStringLiteral("Missing/Setup"), ""},
        {{QStringLiteral("C:\\Docs\\Guide.tbnl")}, QStringLiteral("C:\\Docs\\Guide"), ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.arguments.join(QLatin1Char(' ')).toStdString());
        const CommandLineStart start = ResolveCommandLine(c.arguments, folder, "");
        EXPECT_FALSE(start.embedded);
        EXPECT_EQ(start.document, c.document);
        EXPECT_EQ(start.topicID, c.topic);
    }
    for (const QStringList &embedding : {QStringList{QStringLiteral("-Embedding")},
                                         QStringList{QStringLiteral("/Automation"), QStringLiteral("-Embedding")}}) {
        // "Guide" is handed over as the last opened document, yet the result must stay empty: an
        // embedded start reopens nothing.
        const CommandLineStart start = ResolveCommandLine(embedding, folder, "Guide");
        EXPECT_TRUE(start.embedded);
        EXPECT_TRUE(start.document.isEmpty());
    }
    // The working directory belongs to the whole process, and the temporary folder is about to be
    // deleted.
    QDir::setCurrent(previous);
}

TEST(HelpControl, WithoutArgumentsTheLastDocumentRudedEdOrTobrinelOpensAtContents)
{
    ProgramFolder program;
    const QString at = program.dir.path() + QLatin1Char('/');
    // The last opened document is passed in code page 1252 and without its extension.
    const std::string guide = platform::toCp1252(at + QStringLiteral("Guide"));
    struct Case {
        std::string lastOpened;
        bool rudedEd;
        QString document;
    };
    // A last document that still exists wins over Ruded Ed. One that is gone leads to Tobrinel
    // even with Ruded Ed present, which counts only when there is no last document at all.
    // Tobrinel is the answer even though the folder holds no such file, so the caller has to cope
    // with a missing document.
    const std::vector<Case> cases = {
        {"", false, at + QStringLiteral("Tobrinel")},
        {guide, true, at + QStringLiteral("Guide")},
        {"/nowhere/Gone", true, at + QStringLiteral("Tobrinel")},
        {"", true, at + QStringLiteral("Ruded Ed")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.lastOpened + (c.rudedEd ? " with Ruded Ed" : ""));
        if (c.rudedEd) {
            QFile file(at + QStringLiteral("Ruded Ed.tbnl"));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        } else {
            // The cases share one folder, so a file made for an earlier case must not be left to
            // decide this one.
            QFile::remove(at + QStringLiteral("Ruded Ed.tbnl"));
        }
        const CommandLineStart start = ResolveCommandLine({}, program.dir.path(), c.lastOpened);
        EXPECT_EQ(start.document, c.document);
        EXPECT_EQ(start.topicID, "Contents");
    }
}

TEST(HelpControl, TheWindowStartsAtTheDocumentAndTopicItsCommandLineNames)
{
    ProgramFolder program;
    // One recorder serves all the blocks, so the box counts run on: the first failing name must
    // bring the count to 1, which also shows that the successful starts above it raised no box.
    ScriptedMessageBoxes boxes;
    {
        THelpForm form;
        form.show();
        ParseCommandLine(form, {program.path("Guide.tbnl") + QStringLiteral("/Setup")});
        EXPECT_EQ(form.documentPath(), program.guide);
        EXPECT_EQ(form.shownTitle(true), QStringLiteral("Details"));
    }
    for (const QString &bare : {program.guide, program.path("Guide")}) {
        // Named without a topic, the document opens at its first Contents topic, not a blank page.
        SCOPED_TRACE(bare.toStdString());
        THelpForm form;
        form.show();
        ParseCommandLine(form, {bare});
        EXPECT_EQ(form.documentPath(), program.guide);
        EXPECT_EQ(form.shownTitle(true), QStringLiteral("Welcome"));
        // Checked before the pointer is used. The tree must select the same topic as the page
        // shows.
        ASSERT_NE(form.readingTree(true)->currentItem(), nullptr);
        EXPECT_EQ(form.readingTree(true)->currentItem()->text(0), QStringLiteral("Welcome"));
    }
    {
        // The control file's "TobrinelFile:Filename" opens the same way.
        THelpForm form;
        form.show();
        HelpFormControl control(form);
        ProcessControlText(control, "TobrinelFile:" + program.guide.toStdString());
        EXPECT_EQ(form.documentPath(), program.guide);
        EXPECT_EQ(form.shownTitle(true), QStringLiteral("Welcome"));
    }
    {
        // A name that leads to no document is reported with its path, beside the program, in a
        // missing folder or through the control file, and no file is made; a start without a name
        // and nothing to reopen makes nothing and says nothing.
        THelpForm form;
        form.show();
        ParseCommandLine(form, {QStringLiteral("Fresh")});
        EXPECT_FALSE(QFileInfo::exists(program.path("Fresh.tbnl")));
        EXPECT_TRUE(form.documentPath().isEmpty());
        ASSERT_EQ(boxes.count(), 1u);
        // A name without a folder is looked up beside the program and given its extension, so
        // "Fresh" is reported as the full path of Fresh.tbnl.
        EXPECT_EQ(boxText(boxes.last()), GetHelpMessageText(1) + program.path("Fresh.tbnl"));
        const QString mistyped = program.path("Missng");
        ParseCommandLine(form, {mistyped + QStringLiteral(".tbnl")});
        ASSERT_EQ(boxes.count(), 2u);
        EXPECT_EQ(boxText(boxes.last()), GetHelpMessageText(1) + mistyped + QStringLiteral(".tbnl"));
        EXPECT_FALSE(QFileInfo::exists(mistyped + QStringLiteral(".tbnl")));
        const QString nowhere = program.path("Gone/Deeper/Guide");
        ParseCommandLine(form, {nowhere});
        ASSERT_EQ(boxes.count(), 3u);
        EXPECT_EQ(boxText(boxes.last()), GetHelpMessageText(1) + nowhere + QStringLiteral(".tbnl"));
        // Not even the first missing folder of the path may be created.
        EXPECT_FALSE(QFileInfo::exists(program.path("Gone")));
        HelpFormControl control(form);
        ProcessControlText(control, "TobrinelFile:" + program.path("Elsewhere").toStdString());
        ASSERT_EQ(boxes.count(), 4u);
        EXPECT_FALSE(QFileInfo::exists(program.path("Elsewhere.tbnl")));
        // A control text without a document name makes no nameless file.
        ProcessControlText(control, "TobrinelFile:=Setup");
        // The name before "=" is empty, so a box is shown and nothing opens, although a topic was
        // given.
        ASSERT_EQ(boxes.count(), 5u);
        EXPECT_FALSE(QFileInfo::exists(program.path(".tbnl")));
        EXPECT_TRUE(form.documentPath().isEmpty());
        // The document that is there still opens after all that.
        ParseCommandLine(form, {program.guide});
        EXPECT_EQ(form.documentPath(), program.guide);
    }
    {
        // A first start: no name, no last document, nothing beside the program.
        QFile::remove(program.path("Tobrinel.tbnl"));
        const std::string before = AppOptions.LastOpenedDocument;
        // Emptied so that there is no earlier document to reopen. The options are shared by the
        // whole process, hence the old value is put back at the end of the block.
        AppOptions.LastOpenedDocument.clear();
        THelpForm form;
        form.show();
        // Boxes from the blocks above are still counted, so the check compares with this number
        // and not with zero.
        const std::size_t shown = boxes.count();
        ParseCommandLine(form, {});
        EXPECT_FALSE(QFileInfo::exists(program.path("Tobrinel.tbnl")));
        EXPECT_TRUE(form.documentPath().isEmpty());
        EXPECT_EQ(boxes.count(), shown);
        AppOptions.LastOpenedDocument = before;
    }
    {
        THelpForm form;
        form.show();
        ParseCommandLine(form, {QStringLiteral("-Embedding")});
        EXPECT_TRUE(form.documentPath().isEmpty());
        EXPECT_FALSE(form.close()) << "the first request to close is refused";
        // The refusal holds for one request only; the second one closes the window.
        EXPECT_TRUE(form.close());
    }
}

TEST(HelpControl, TheControlFileIsPolledByItsDateAndItsDisappearanceEndsTheProgram)
{
    ProgramFolder program;
    ScriptedMessageBoxes boxes;
    {
        // A control file made after the start is never watched.
        THelpForm form;
        // The mode is settled when the form is built. No control file exists yet, so the poll
        // below does nothing although one has appeared by then.
        EXPECT_FALSE(form.controlFile().modeOn());
        program.writeControl("TobrinelFile:Guide", 10);
        form.controlFile().PollControlFile();
        EXPECT_TRUE(form.documentPath().isEmpty());
        form.close();
        EXPECT_TRUE(QFileInfo::exists(program.control())) << "a file the window was not started with stays";
    }
    // The file from the block above is still there with its date of 10 seconds, so this form
    // starts in control file mode. A later text needs another date to be read.
    THelpForm form;
    form.show();
    HelpControlFile &control = form.controlFile();
    ASSERT_TRUE(control.modeOn());
    EXPECT_TRUE(control.Timer1->isActive());
    EXPECT_EQ(control.Timer1->interval(), 1000);
    int quits = 0;
    // Counting the requests shows both that the commands below ask for no quit and that the
    // missing file asks for exactly one.
    control.setQuitHandler([&quits] { ++quits; });

    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    program.writeControl("TobrinelFile:Guide.tbnl=Setup\n", 20);
    // The window's own timer reads it within a second or so.
    QEventLoop loop;
    QTimer check;
    QObject::connect(&check, &QTimer::timeout, &loop, [&] {
        if (!form.documentPath().isEmpty())
            loop.quit();
    });
    check.start(20);
    QTimer::singleShot(5000, &loop, &QEventLoop::quit);
    loop.exec();
    EXPECT_EQ(form.documentPath(), program.guide);
    EXPECT_EQ(form.shownTitle(true), QStringLiteral("Details"));
    // Opening a file has nothing to answer, so the empty reply has replaced "before".
    EXPECT_EQ(clipboardText(), QString());

    // The same date again: the text is not read again, whatever it now holds.
    auto *tree = form.findChild<QTreeWidget *>(QStringLiteral("ContentsTreeView"));
    // Moves the page away from Details first. If the text written under the old date were read, it
    // would bring Details back and the title check would fail.
    tree->setCurrentItem(tree->topLevelItem(0));
    program.writeControl("TobrinelTopic:Setup", 20);
    control.PollControlFile();
    EXPECT_EQ(form.shownTitle(true), QStringLiteral("Welcome"));

    program.writeControl("TobrinelGetTopic\n", 21);
    control.PollControlFile();
    // The reply is the ID of the topic selected above, not its title: Welcome has the ID Contents.
    EXPECT_EQ(clipboardText(), QStringLiteral("Contents"));

    // Written by a Linux program: a document and a topic on two lines ended by line feeds.
    program.writeControl("Other\nFar\n", 22);
    control.PollControlFile();
    EXPECT_EQ(form.documentPath(), program.other);
    EXPECT_EQ(form.shownTitle(true), QStringLiteral("Far"));

    program.writeControl("TobrinelGetFile", 23);
    control.PollControlFile();
    EXPECT_EQ(clipboardText(), program.other);
    EXPECT_EQ(boxes.count(), 0u);
    EXPECT_EQ(quits, 0);

    // Removing the file is the signal to end. The handler runs once and the timer stops, so the
    // request isn't repeated every second.
    ASSERT_TRUE(QFile::remove(program.control()));
    control.PollControlFile();
    EXPECT_EQ(quits, 1);
    EXPECT_FALSE(control.Timer1->isActive());
}

TEST(HelpControl, QuitEndsAfterTheReplyAndClosingDeletesTheControlFile)
{
    ProgramFolder program;
    ScriptedMessageBoxes boxes;
    // The file has to exist before the form is built, or the form would not watch it.
    program.writeControl("", 1);
    THelpForm form;
    form.show();
    bool quit = false;
    form.controlFile().setQuitHandler([&quit] { quit = true; });
    program.writeControl("TobrinelWindow:Quit", 5);
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    // Polled directly, so the test needn't wait for the timer. The date went from 1 to 5 seconds,
    // which makes the text count as new.
    form.controlFile().PollControlFile();
    EXPECT_TRUE(quit);
    // The empty reply still goes out although the command ends the program, so a sender waiting on
    // the clipboard gets its answer.
    EXPECT_EQ(clipboardText(), QString());
    EXPECT_TRUE(form.close());
    // A form in control file mode removes the file on closing, unlike the unwatched file in the
    // polling test, which stays.
    EXPECT_FALSE(QFileInfo::exists(program.control()));
}

TEST(HelpControl, AnEmptyControlTextEndsControlFileMode)
{
    ProgramFolder program;
    program.writeControl("", 1);
    THelpForm form;
    int quits = 0;
    form.controlFile().setQuitHandler([&quits] { ++quits; });
    // Without its line end the text is empty, and that switches the mode off instead of being
    // taken as a topic ID.
    program.writeControl("\n", 2);
    form.controlFile().PollControlFile();
    EXPECT_FALSE(form.controlFile().modeOn());
    // With the mode off, a missing file is no longer a signal: the same removal that asks for a
    // quit in the polling test leaves the count at 0 here.
    QFile::remove(program.control());
    form.controlFile().PollControlFile();
    EXPECT_EQ(quits, 0);
}

} // namespace helpcontroltest
