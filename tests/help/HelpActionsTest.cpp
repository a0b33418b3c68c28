/*
 * Runs a document's numbered actions through RunAction in a real THelpForm and checks what comes
 * out: programs started, library procedures called, boxes shown, targets handed to the desktop,
 * topics jumped to. ActionWindow writes two documents into a temporary folder and opens one.
 * ScriptedMessageBoxes answers and records the boxes, and a replaced shell opener records targets
 * instead of opening them. The echo program and the test library write to files named by
 * environment variables, which the tests read back. Those variables, the program path and the
 * opener belong to the whole process, so they are put back after use.
 */
#include "help/window/HelpActions.h"
#include "help/actions/TPopupMessageDlg.h"
#include "help/model/HelpDocument.h"
#include "help/storage/HelpFile.h"
#include "help/utilities/HelpMessages.h"
#include "help/window/THelpForm.h"
#include "platform/CodePage.h"
#include "platform/ShellOpen.h"
#include "runtime/programs/DocumentPrograms.h"
#include "runtime/files/Folders.h"
#include "runtime/messages/ScriptedMessageBoxes.h"

#include "support/ProgramStarts.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QThread>
#include <QTreeWidget>
#include <QUrl>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace helpactionstest {

// A box carries its text as UTF-8 or as Windows-1252 bytes; the UTF-8 text is taken whenever it is
// not empty.
QString boxText(const BoxRequest &box)
{
    return box.utf8Text.empty() ? platform::fromCp1252(box.text) : QString::fromStdString(box.utf8Text);
}

// A started program runs on its own and may write after RunAction has returned, so the file is
// tried every 20 ms until its last byte is a newline. After 20 seconds the result is empty, which
// fails the caller's comparison instead of hanging the test.
QByteArray waitForFile(const QString &path)
{
    const QDeadlineTimer deadline(20000);
    while (!deadline.hasExpired()) {
        QFile file(path);
        if (file.open(QIODevice::ReadOnly)) {
            const QByteArray bytes = file.readAll();
            if (bytes.endsWith('\n'))
                return bytes;
        }
        QThread::msleep(20);
    }
    return {};
}

// Reads once without waiting, for files that are complete by then, such as the mark left by a
// library call. A file that cannot be opened gives the same empty result as an empty one.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// What the three texts mean depends on `kind`: a program and its parameter, a library with its
// procedure and argument, a message and its size, or a single target. `untitled` leaves the title
// empty, and RunAction does nothing for such an action.
struct ActionText {
    int kind;
    QString edit1, edit2, edit3;
    bool untitled = false;
};

// The count goes up before it is used as the index, so after a reset the first topic lands in slot
// 1. An empty condition leaves the topic visible.
void addTopic(HelpDocument &doc, const QString &title, const std::string &id, int level = 0,
              const std::string &condition = {})
{
    TopicRec &topic = doc.TopicArray[++doc.TopicCount];
    topic.Title = title;
    topic.Body = title + QStringLiteral(" text.");
    topic.ID = id;
    topic.Level = static_cast<std::int16_t>(level);
    topic.Condition = condition;
}

// Guide.tbnl (Welcome, Details, and Hidden filtered out by a false condition) and Other.tbnl (Far)
// in a folder the help program takes for its own, with a per-user folder of its own; the window
// opens Guide. `actions` become the document's actions 1, 2, ... Unless `ask`, the user has already
// allowed Guide to start programs, as the first program action would have asked. Non-empty
// `parameters` are the text of Guide's parameter file "Guide.par" beside the program.
struct ActionWindow {
    // Declared first and so destroyed last: the folder is removed after the window that works in
    // it is gone.
    QTemporaryDir dir;
    std::unique_ptr<THelpForm> form;
    QByteArray previousConfig;

    explicit ActionWindow(const std::vector<ActionText> &actions, bool ask = false, const QByteArray &parameters = {})
    {
        // The program path and the configuration folder are set before the window exists and
        // before a question is answered, so what is stored for the user stays in this test's
        // folder and does not carry over to the next test.
        SetProgramFilePath(dir.filePath(QStringLiteral("TobrinelRT")));
        previousConfig = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir.filePath(QStringLiteral("config"))));
        auto doc = std::make_unique<HelpDocument>();
        ResetHelpDocument(*doc);
        doc->FileName = dir.filePath(QStringLiteral("Guide.tbnl"));
        doc->ConditionalCount = 1;
        doc->ConditionalNameArray[1] = "Never";
        // The false state is what filters out "Hidden", whose condition names this entry.
        doc->ConditionalStates[1] = false;
        addTopic(*doc, QStringLiteral("Welcome"), "Contents");
        addTopic(*doc, QStringLiteral("Details"), "Setup", 1);
        addTopic(*doc, QStringLiteral("Hidden"), "Hidden", 0, "Never");
        for (const ActionText &a : actions) {
            // The first element becomes action 1, so a test passes RunAction the position in its
            // list plus one.
            ActionRec &action = doc->ActionArray[++doc->ActionCount];
            if (!a.untitled)
                action.Title = QStringLiteral("Action %1").arg(doc->ActionCount);
            action.WindowsAction = static_cast<std::int16_t>(a.kind);
            action.WindowsEdit1 = a.edit1;
            action.WindowsEdit2 = a.edit2;
            action.WindowsEdit3 = a.edit3;
        }
        // Written before openDocument below, so that the parameter values are there when the
        // document is opened.
        if (!parameters.isEmpty()) {
            doc->ParameterFile = "Guide.par";
            writeParameters(parameters);
        }
        // EXPECT is used in place of ASSERT because an ASSERT returns from the function, which
        // GoogleTest does not allow in a constructor.
        EXPECT_EQ(WriteHelpFile(*doc), HelpSaveOutcome::Saved);
        auto other = std::make_unique<HelpDocument>();
        ResetHelpDocument(*other);
        other->FileName = dir.filePath(QStringLiteral("Other.tbnl"));
        addTopic(*other, QStringLiteral("Far"), "Far");
        EXPECT_EQ(WriteHelpFile(*other), HelpSaveOutcome::Saved);
        form = std::make_unique<THelpForm>();
        form->show();
        form->openDocument(dir.filePath(QStringLiteral("Guide.tbnl")));
        // Raises the question a first program action would raise and answers it with Yes. The "x"
        // merely stands for a command line, as the answer holds for the document. These scripted
        // boxes end with the block, so the question is not in a test's own count.
        if (!ask) {
            ScriptedMessageBoxes allow({BoxAnswer::Yes});
            EXPECT_TRUE(MayDocumentStartProgram(dir.filePath(QStringLiteral("Guide.tbnl")), QStringLiteral("x")));
        }
    }
    // The window goes first, while its program path and configuration folder are still in place;
    // after that both are put back for the tests that follow.
    ~ActionWindow()
    {
        form.reset();
        SetProgramFilePath(QString());
        qputenv("XDG_CONFIG_HOME", previousConfig);
    }
    QString path(const char *name) const { return dir.filePath(QString::fromUtf8(name)); }
    // Truncating replaces the earlier text, so a test can give the parameters new values while the
    // window is open and then call ReloadParameters.
    void writeParameters(const QByteArray &text) const
    {
        QFile file(path("Guide.par"));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text);
    }
};

TEST(HelpActions, AProgramGetsItsParameterAsOneArgumentWhateverItHolds)
{
    const qvtest::AllowRealPrograms realEcho({QStringLiteral(QV_ARGUMENT_ECHO_PATH)});
    // These are characters a shell would split at or expand: blanks, both kinds of quotes, a
    // variable, a semicolon, backticks and an ampersand. If they come back unchanged as one
    // argument, no shell has worked on them.
    const QString parameter = QStringLiteral("two words \"quoted\" 'single' $HOME;`x` & \u00e9");
    ActionWindow w({{kActionExecutable, QStringLiteral(QV_ARGUMENT_ECHO_PATH), parameter, {}},
                    {kActionExecutable, QStringLiteral(QV_ARGUMENT_ECHO_PATH), {}, {}}});
    ScriptedMessageBoxes boxes;
    const QString echo = w.path("echo.txt");
    // Set before the action runs, because the started program inherits its environment at that
    // moment and learns from it where to write.
    qputenv("QV_ARGUMENT_ECHO_FILE", QFile::encodeName(echo));
    RunAction(*w.form, 1);
    // The echo file starts with the number of arguments, then has one line for each.
    EXPECT_EQ(QString::fromUtf8(waitForFile(echo)), QStringLiteral("1\n") + parameter + QLatin1Char('\n'));
    // With the first output still there, waitForFile would return it at once in place of the
    // second program's.
    QFile::remove(echo);
    RunAction(*w.form, 2);
    EXPECT_EQ(waitForFile(echo), QByteArray("0\n")) << "an empty parameter passes no argument";
    qunsetenv("QV_ARGUMENT_ECHO_FILE");
    EXPECT_EQ(boxes.count(), 0u);
}

TEST(HelpActions, LibraryProceduresAreCalledWithAndWithoutTheirArgument)
{
    QTemporaryDir libraries;
    // Stored as a Windows library name: the library of that name beside it is called.
    const QString library = libraries.filePath(QStringLiteral("HelpActionLibrary.so"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(QV_HELP_ACTION_LIBRARY), library));
    // No file has this name. The library has to be found from it by ignoring case and by taking
    // ".so" for ".DLL".
    const QString dll = libraries.filePath(QStringLiteral("HELPACTIONLIBRARY.DLL"));
    // An executable action whose target is a library takes its second text as the procedure name.
    // A COM method action passes its third text as the argument, and calls without one when that
    // is empty. With no parameter file, "$$x$$" has no value and must arrive as written.
    ActionWindow w(
        {{kActionExecutable, dll, QStringLiteral("NoArgument"), {}},
         {kActionComMethod, library, QStringLiteral("WithArgument"), QStringLiteral("Gr\u00fc\u00dfe $$x$$")},
         {kActionComMethod, dll, QStringLiteral("NoArgument"), {}}});
    ScriptedMessageBoxes boxes;
    const QString mark = w.path("mark.txt");
    qputenv("QV_HELP_ACTION_MARK", QFile::encodeName(mark));
    for (int n = 1; n <= 3; ++n)
        RunAction(*w.form, n);
    qunsetenv("QV_HELP_ACTION_MARK");
    // The three lines in the order of the actions show that each call ran once. They are read
    // without waiting, since the calls are over when RunAction returns.
    EXPECT_EQ(QString::fromUtf8(readFile(mark)),
              QStringLiteral("no argument\nargument Gr\u00fc\u00dfe $$x$$\nno argument\n"));
    EXPECT_EQ(boxes.count(), 0u);
}

TEST(HelpActions, FailuresShowTheirMessagesAndTheProgramCarriesOn)
{
    QTemporaryDir libraries;
    const QString library = libraries.filePath(QStringLiteral("HelpActionLibrary.so"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(QV_HELP_ACTION_LIBRARY), library));
    // This file exists but cannot be loaded, and it has to give the same message 36 as a library
    // that is missing.
    const QString notALibrary = libraries.filePath(QStringLiteral("Broken.dll"));
    {
        QFile file(notALibrary);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("not a library");
    }
    struct Case {
        ActionText action;
        QString box; // empty: none
    };
    const QString com = QStringLiteral("ACTION FAILED.  COM automation is not available on this system.");
    // Message 34 stands for a program that does not start, 36 for a library that does not load and
    // 37 for a procedure the library lacks. A COM target that is no library gets the COM text. The
    // rows with an empty box must do nothing at all: no target, the two Apple kinds, no kind, and
    // the COM row with no third text.
    const std::vector<Case> cases = {
        {{kActionExecutable, QStringLiteral("/nonexistent/program"), QStringLiteral("x"), {}}, GetHelpMessageText(34)},
        {{kActionExecutable, QStringLiteral("C:\\Tools\\Missing.exe"), {}, {}}, GetHelpMessageText(34)},
        {{kActionExecutable, QStringLiteral("/nonexistent/Tools.dll"), QStringLiteral("Run"), {}},
         GetHelpMessageText(36)},
        {{kActionExecutable, notALibrary, QStringLiteral("Run"), {}}, GetHelpMessageText(36)},
        {{kActionExecutable, library, QStringLiteral("Missing"), {}}, GetHelpMessageText(37)},
        {{kActionComMethod, library, QStringLiteral("Missing"), QStringLiteral("v")}, GetHelpMessageText(37)},
        {{kActionComMethod, QStringLiteral("Word.Application"), QStringLiteral("TobrinelCommand"), QStringLiteral("v")},
         com},
        {{kActionComMethod, QStringLiteral("Word.Application"), QStringLiteral("tobrinelcommand"), {}}, {}},
        {{kActionExecutable, {}, QStringLiteral("x"), {}}, {}},
        {{kActionAppleEvent, QStringLiteral("x"), {}, {}}, {}},
        {{kActionAppleScript, QStringLiteral("x"), {}, {}}, {}},
        {{kActionNone, QStringLiteral("x"), {}, {}}, {}},
    };
    std::vector<ActionText> actions;
    for (const Case &c : cases)
        actions.push_back(c.action);
    // All cases share one window, and their order in the list gives the action numbers. The boxes
    // are made anew for each case, so a count of 1 belongs to that case alone.
    ActionWindow w(actions);
    for (std::size_t k = 0; k < cases.size(); ++k) {
        SCOPED_TRACE(cases[k].action.edit1.toStdString() + " " + cases[k].action.edit2.toStdString());
        ScriptedMessageBoxes boxes;
        RunAction(*w.form, int(k) + 1);
        if (cases[k].box.isEmpty()) {
            EXPECT_EQ(boxes.count(), 0u);
        } else {
            ASSERT_EQ(boxes.count(), 1u);
            EXPECT_EQ(boxText(boxes.last()), cases[k].box);
        }
        // HelpError is shared by the whole program, so a number left in it would still be there
        // when the next action starts.
        EXPECT_EQ(HelpError, 0) << "the error word is cleared once shown";
    }
    ScriptedMessageBoxes boxes;
    // Called directly, an empty target gives message 35, whereas the action with an empty first
    // text above shows no box.
    RunExternalTarget("", "x", "");
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_EQ(boxText(boxes.last()), GetHelpMessageText(35));
}

// A shared document's program action starts nothing on its first click: the command line is shown
// and the user asked. The answer holds for the document until its file changes.
TEST(HelpActions, AProgramActionAsksFirstAndTheAnswerHoldsUntilTheDocumentChanges)
{
    QTemporaryDir libraries;
    const QString library = libraries.filePath(QStringLiteral("HelpActionLibrary.so"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(QV_HELP_ACTION_LIBRARY), library));
    // The final `true` leaves the question open, so the first action below has to ask.
    ActionWindow w({{kActionExecutable, QStringLiteral(QV_ARGUMENT_ECHO_PATH), QStringLiteral("two words"), {}},
                    {kActionExecutable, library, QStringLiteral("NoArgument"), {}},
                    {kActionComMethod, library, QStringLiteral("WithArgument"), QStringLiteral("text")}},
                   true);
    const QString mark = w.path("mark.txt");
    qputenv("QV_HELP_ACTION_MARK", QFile::encodeName(mark));
    {
        // One answer is enough for three clicks, because the refusal given to action 1 also covers
        // actions 2 and 3.
        ScriptedMessageBoxes boxes({BoxAnswer::No});
        RunAction(*w.form, 1);
        ASSERT_EQ(boxes.count(), 1u);
        EXPECT_EQ(boxes.last().kind, BoxKind::YesNo);
        const QString asked = boxText(boxes.last());
        // The parameter is shown in quotes because it contains a blank, so the user can see that
        // it is a single argument.
        EXPECT_TRUE(asked.contains(QStringLiteral(QV_ARGUMENT_ECHO_PATH) + QStringLiteral(" \"two words\"")))
            << asked.toStdString();
        EXPECT_TRUE(asked.contains(w.path("Guide.tbnl"))) << asked.toStdString();
        // Refused for the document: its library procedures are not called either, and not asked
        // about. Each click says so, and where the refusal can be undone.
        RunAction(*w.form, 2);
        RunAction(*w.form, 3);
        const std::vector<BoxRequest> said = boxes.requests();
        // Checked with ASSERT before the loop: box 0 is the question, boxes 1 and 2 are the
        // notices for the two library calls.
        ASSERT_EQ(said.size(), 3u);
        for (std::size_t k = 1; k < said.size(); ++k) {
            EXPECT_EQ(said[k].kind, BoxKind::Information);
            const QString text = boxText(said[k]);
            EXPECT_TRUE(
                text.contains(library + (k == 1 ? QStringLiteral(": NoArgument") : QStringLiteral(": WithArgument"))))
                << text.toStdString();
            EXPECT_TRUE(text.contains(DocumentProgramAnswersFile())) << text.toStdString();
        }
        // The library writes this file when one of its procedures runs, so its absence proves that
        // neither was called.
        EXPECT_FALSE(QFileInfo::exists(mark));
    }
    // The document changes on disk (another author saved it): it is asked about again.
    {
        auto changed = std::make_unique<HelpDocument>();
        ResetHelpDocument(*changed);
        changed->FileName = w.path("Guide.tbnl");
        ASSERT_EQ(ReadHelpFile(*changed), HelpReadOutcome::Read);
        changed->SaveRevisions = false;
        // A topic's text is changed and the actions stay the same, so it is the change of the file
        // that ends the earlier answer. The window is not told to open the document again; the
        // next action has to notice.
        changed->TopicArray[1].Body = QStringLiteral("Changed.");
        ASSERT_EQ(WriteHelpFile(*changed), HelpSaveOutcome::Saved);
    }
    {
        ScriptedMessageBoxes boxes({BoxAnswer::Yes});
        // The question now names the library procedure, as action 2 is the first to run after the
        // change. The Yes covers action 3 too, which the unchanged box count shows.
        RunAction(*w.form, 2);
        ASSERT_EQ(boxes.count(), 1u);
        EXPECT_TRUE(boxText(boxes.last()).contains(library + QStringLiteral(": NoArgument")))
            << boxText(boxes.last()).toStdString();
        RunAction(*w.form, 3);
        EXPECT_EQ(boxes.count(), 1u) << "allowed for the document as it is now";
    }
    qunsetenv("QV_HELP_ACTION_MARK");
    // One line for each allowed call; a call made during the refused clicks would have added
    // another.
    EXPECT_EQ(QString::fromUtf8(readFile(mark)), QStringLiteral("no argument\nargument text\n"));
}

// The parameter file gives the action texts' "$$" words their values, so the same document may
// start another command line with another parameter file: the answer holds for the document with
// the values it was given for. Read again unchanged, it holds; changed, the next start asks again.
TEST(HelpActions, AChangedParameterFileAsksAgainBeforeItsCommandLineStarts)
{
    const qvtest::AllowRealPrograms realEcho({QStringLiteral(QV_ARGUMENT_ECHO_PATH)});
    // The action stores the word "$$Target$$" and the parameter file gives it the value "first".
    // `true` again leaves the question to the test.
    ActionWindow w({{kActionExecutable, QStringLiteral(QV_ARGUMENT_ECHO_PATH), QStringLiteral("$$Target$$"), {}}}, true,
                   "$$Target$$ = first\r");
    const QString echo = w.path("echo.txt");
    qputenv("QV_ARGUMENT_ECHO_FILE", QFile::encodeName(echo));
    {
        ScriptedMessageBoxes boxes({BoxAnswer::Yes});
        RunAction(*w.form, 1);
        ASSERT_EQ(boxes.count(), 1u);
        // The question shows the value and not the word it replaces, so the user judges the
        // command line that will really start.
        EXPECT_TRUE(boxText(boxes.last()).contains(QStringLiteral(" \"first\"")))
            << boxText(boxes.last()).toStdString();
        EXPECT_EQ(waitForFile(echo), QByteArray("1\nfirst\n"));
        // Removed so that the next wait sees the output of the second start and not this one.
        QFile::remove(echo);
        // Read again as it was: the answer holds.
        w.form->ReloadParameters();
        RunAction(*w.form, 1);
        EXPECT_EQ(boxes.count(), 1u);
        EXPECT_EQ(waitForFile(echo), QByteArray("1\nfirst\n"));
        QFile::remove(echo);
    }
    // Guide.tbnl itself is not touched here. The new value changes the command line, and that
    // alone has to end the earlier Yes.
    w.writeParameters("$$Target$$ = second\r");
    w.form->ReloadParameters();
    {
        ScriptedMessageBoxes boxes({BoxAnswer::Yes});
        RunAction(*w.form, 1);
        ASSERT_EQ(boxes.count(), 1u);
        EXPECT_EQ(boxes.last().kind, BoxKind::YesNo);
        EXPECT_TRUE(boxText(boxes.last()).contains(QStringLiteral(" \"second\"")))
            << boxText(boxes.last()).toStdString();
        EXPECT_EQ(waitForFile(echo), QByteArray("1\nsecond\n"));
    }
    qunsetenv("QV_ARGUMENT_ECHO_FILE");
}

TEST(HelpActions, PopupSizesFollowTheWidthRulesAndTheGivenSizes)
{
    // A height of 0 means that no height was given. With `fails` set, the layout has to carry a
    // failure text, and its sizes are not compared.
    struct Case {
        QString text, size;
        int width, height;
        bool fails;
    };
    // The longest line decides the width: up to 8 characters give 60, up to 50 give 120, up to 140
    // give 200, and more give 400. So "short", 60 letters and "x" give 200. In a given size, 10
    // and 5000 both become 22, while 22 and 1000 are kept. One number or three are ignored and the
    // width rules apply, but a part that is no number is a failure.
    const std::vector<Case> cases = {
        {QString(8, QLatin1Char('a')), {}, 60, 0, false},
        {QString(9, QLatin1Char('a')), {}, 120, 0, false},
        {QString(50, QLatin1Char('a')), {}, 120, 0, false},
        {QString(51, QLatin1Char('a')), {}, 200, 0, false},
        {QString(140, QLatin1Char('a')), {}, 200, 0, false},
        {QString(141, QLatin1Char('a')), {}, 400, 0, false},
        {QStringLiteral("short|") + QString(60, QLatin1Char('a')) + QStringLiteral("|x"), {}, 200, 0, false},
        {QStringLiteral("x"), QStringLiteral("300,80"), 300, 80, false},
        {QStringLiteral("x"), QStringLiteral("10,5000"), 22, 22, false},
        {QStringLiteral("x"), QStringLiteral("22,1000"), 22, 1000, false},
        {QStringLiteral("x"), QStringLiteral("300"), 60, 0, false},
        {QStringLiteral("x"), QStringLiteral("300,80,5"), 60, 0, false},
        {QStringLiteral("x"), QStringLiteral("wide,80"), 0, 0, true},
        {QStringLiteral("x"), QStringLiteral("300,"), 0, 0, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE((c.text.left(10) + QLatin1Char(' ') + c.size).toStdString());
        const PopupMessageLayout layout = LayoutPopupMessage(c.text, c.size);
        EXPECT_EQ(!layout.failure.isEmpty(), c.fails);
        if (c.fails)
            continue;
        EXPECT_EQ(layout.width, c.width);
        EXPECT_EQ(layout.height, c.height);
    }
    // The bar separates lines and becomes a carriage return and line feed in the text.
    EXPECT_EQ(LayoutPopupMessage(QStringLiteral("one|two"), {}).text, QStringLiteral("one\r\ntwo"));
}

TEST(HelpActions, AMessageShowsItsLinesInThePopupCentredOnTheMouse)
{
    // The third size is written with two capital letters O where zeros would stand, so it cannot
    // be read as a number.
    ActionWindow w({{kActionMessage, QStringLiteral("First|Second"), {}, {}},
                    {kActionMessage, QStringLiteral("Sized"), QStringLiteral("300,80"), {}},
                    {kActionMessage, QStringLiteral("Bad"), QStringLiteral("3OO,80"), {}}});
    ScriptedMessageBoxes boxes;
    // Called directly instead of through an action, so that the mouse position is a known point
    // and the place of the popup can be worked out.
    auto *popup = ShowPopupMessage(w.form.get(), QStringLiteral("First|Second"), {}, QPoint(500, 400));
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->isVisible());
    EXPECT_EQ(popup->Memo->toPlainText(), QStringLiteral("First\nSecond"));
    // Two lines make a height of 2 * 14 + 14 = 42. Half of 60 by 42 is 30 and 21, so the popup's
    // corner lies at 470, 379 for the point 500, 400.
    EXPECT_EQ(popup->size(), QSize(60, 2 * 14 + 14)) << "14 pixels a line and 14 more";
    EXPECT_EQ(popup->pos(), QPoint(500 - 30, 400 - 21));

    RunAction(*w.form, 2);
    // The pointer from the first call is used again, so this also proves that the action reused
    // that popup and did not make another.
    EXPECT_EQ(popup->size(), QSize(300, 80)) << "the window keeps one popup";
    EXPECT_EQ(popup->Memo->toPlainText(), QStringLiteral("Sized"));
    // Hidden first, so that the failed action can be seen not to bring the popup back.
    popup->hide();
    RunAction(*w.form, 3);
    EXPECT_FALSE(popup->isVisible());
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_EQ(boxText(boxes.last()), QStringLiteral("'3OO' is not a valid integer value"));
}

TEST(HelpActions, ClipboardMoviesAndAddressesGoToTheDesktop)
{
    // The document holds leave to start programs (ActionWindow without asking): what its actions
    // name goes to the desktop as the answer given for the document says.
    QTemporaryDir files;
    const QString movie = files.filePath(QStringLiteral("Intro.mp4"));
    const QString script = files.filePath(QStringLiteral("run.sh"));
    for (const QString &path : {movie, script}) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(path == script ? "#!/bin/sh\n" : "movie");
    }
    ActionWindow w({{kActionClipboard, QStringLiteral("Copied \u20ac"), {}, {}},
                    {kActionURL, QStringLiteral("https://example.org/guide?a=1&b=2"), {}, {}},
                    {kActionMovie, movie, {}, {}},
                    {kActionMovie, script, {}, {}}});
    ScriptedMessageBoxes boxes;
    QStringList opened;
    // Returning true reports a successful opening. The function holds a reference to the local
    // list, so the previous opener has to be put back before the list goes out of scope.
    platform::ShellOpener previous = platform::setShellOpener([&opened](const QString &target) {
        opened.append(target);
        return true;
    });
    for (int n = 1; n <= 4; ++n)
        RunAction(*w.form, n);
    platform::setShellOpener(previous);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("Copied \u20ac"));
    // Local paths arrive as "file:" addresses, and the web address keeps its query unchanged. The
    // script is handed over as well, because the document already has its leave.
    EXPECT_EQ(opened, (QStringList{QStringLiteral("https://example.org/guide?a=1&b=2"),
                                   QUrl::fromLocalFile(movie).toString(), QUrl::fromLocalFile(script).toString()}));
    EXPECT_EQ(boxes.count(), 0u);
}

// Web and mail addresses open at once; a "file:" address of a program or a launcher, or another
// scheme, asks first as a program action does, and opens nothing when refused. A file that is not
// there opens on no answer.
TEST(HelpActions, AddressesOtherThanWebAndMailAskFirst)
{
    QTemporaryDir files;
    const QString program = files.filePath(QStringLiteral("xterm"));
    const QString launcher = files.filePath(QStringLiteral("run.desktop"));
    // A copy of the running test program serves as a real executable under another name.
    ASSERT_TRUE(QFile::copy(QCoreApplication::applicationFilePath(), program));
    {
        QFile file(launcher);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("[Desktop Entry]\nExec=xterm\n");
    }
    // The checks below go by position: the first three open at once, the next three need a Yes,
    // and the last names a file that does not exist. The upper-case "HTTP" shows that the case of
    // the scheme does not count.
    const QStringList addresses{QStringLiteral("https://example.org/a"),
                                QStringLiteral("mailto:help@example.org"),
                                QStringLiteral("HTTP://example.org/b"),
                                QUrl::fromLocalFile(program).toString(),
                                QUrl::fromLocalFile(launcher).toString(),
                                QStringLiteral("ftp://example.org/setup.sh"),
                                files.filePath(QStringLiteral("guide.pdf"))};
    std::vector<ActionText> actions;
    for (const QString &address : addresses)
        actions.push_back({kActionURL, address, {}, {}});
    // Each round has its own window and folder, so the refusal of the first round is not
    // remembered in the second.
    for (const bool allow : {false, true}) {
        SCOPED_TRACE(allow ? "allowed" : "refused");
        ActionWindow w(actions, true);
        ScriptedMessageBoxes boxes;
        // The fallback answers every question, so this test need not know how many are asked.
        boxes.setFallback(allow ? BoxAnswer::Yes : BoxAnswer::No);
        QStringList opened;
        platform::ShellOpener previous = platform::setShellOpener([&opened](const QString &target) {
            opened.append(target);
            return true;
        });
        for (int n = 1; n <= int(addresses.size()); ++n)
            RunAction(*w.form, n);
        platform::setShellOpener(previous);
        ASSERT_GE(boxes.count(), 1u);
        // The first three addresses show no box, so the first one recorded must be about the
        // fourth, the program.
        EXPECT_TRUE(boxText(boxes.requests().front()).contains(addresses[3]))
            << boxText(boxes.requests().front()).toStdString();
        EXPECT_TRUE(boxText(boxes.requests().front()).contains(QStringLiteral("(a program)")))
            << boxText(boxes.requests().front()).toStdString();
        ASSERT_GE(opened.size(), 3);
        EXPECT_EQ(opened.mid(0, 3), addresses.mid(0, 3));
        // Allowed, six of the seven are handed over; refused, the first three.
        EXPECT_EQ(opened, allow ? addresses.mid(0, 6) : addresses.mid(0, 3))
            << opened.join(QLatin1Char(' ')).toStdString();
        // The missing file comes last, so the last box has to be about it in both rounds; even a
        // Yes to everything does not open it.
        EXPECT_TRUE(boxText(boxes.last()).contains(QStringLiteral("There is no file or folder")))
            << boxText(boxes.last()).toStdString();
    }
}

// A movie or an address the desktop only shows (a web address, a document file that is there and
// not executable) opens at once; one the desktop might run (a launcher, a program, another scheme)
// asks as a program does, and a file that is not there opens on no answer. Refused, nothing opens
// and each click says so.
TEST(HelpActions, MoviesAndAddressesTheDesktopMightRunAskFirst)
{
    QTemporaryDir files;
    // Writes a file and returns its path. The execute permission for the owner is added on
    // request, after the file is closed.
    auto make = [&files](const char *name, const QByteArray &content, bool executable) {
        const QString path = files.filePath(QString::fromUtf8(name));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        file.close();
        if (executable)
            file.setPermissions(file.permissions() | QFileDevice::ExeOwner);
        return path;
    };
    const QString movie = make("Intro.mp4", "movie", false);
    const QString launcher = make("Intro.desktop", "[Desktop Entry]\nExec=xterm\n", false);
    const QString program = make("intro", "#!/bin/sh\n", true);
    const QString missing = files.filePath(QStringLiteral("Later.mp4"));
    // `asks` marks the rows that must not open at once. The missing movie is among them: it
    // follows the refusal here and gets the same kind of notice as the other rows.
    const struct {
        int kind;
        QString target;
        bool asks;
    } cases[] = {
        {kActionMovie, movie, false},
        {kActionURL, QUrl::fromLocalFile(movie).toString(), false},
        {kActionURL, QStringLiteral("https://example.org/intro"), false},
        {kActionMovie, launcher, true},
        {kActionURL, QUrl::fromLocalFile(launcher).toString(), true},
        {kActionMovie, program, true},
        {kActionURL, QUrl::fromLocalFile(program).toString(), true},
        {kActionMovie, missing, true},
        {kActionURL, QStringLiteral("intro-player:play?file=1"), true},
    };
    std::vector<ActionText> actions;
    for (const auto &c : cases)
        actions.push_back({c.kind, c.target, {}, {}});
    ActionWindow w(actions, true);
    QStringList opened;
    platform::ShellOpener previous = platform::setShellOpener([&opened](const QString &target) {
        opened.append(target);
        return true;
    });
    // The single No goes to the first launcher row, the first one that asks. From then on the
    // document is refused, and `refused` switches the expected box from question to information.
    ScriptedMessageBoxes boxes({BoxAnswer::No});
    bool refused = false;
    for (std::size_t k = 0; k < std::size(cases); ++k) {
        SCOPED_TRACE(cases[k].target.toStdString());
        // Emptied for each action, so that the counts below concern that action alone.
        opened.clear();
        boxes.clear();
        RunAction(*w.form, int(k) + 1);
        if (!cases[k].asks) {
            EXPECT_EQ(boxes.count(), 0u);
            EXPECT_EQ(opened.size(), 1);
            continue;
        }
        EXPECT_TRUE(opened.isEmpty()) << opened.join(QLatin1Char(' ')).toStdString();
        ASSERT_EQ(boxes.count(), 1u);
        // The first asks; the later ones say the document was refused.
        EXPECT_EQ(boxes.last().kind, refused ? BoxKind::Information : BoxKind::YesNo);
        EXPECT_TRUE(boxText(boxes.last()).contains(cases[k].target)) << boxText(boxes.last()).toStdString();
        refused = true;
    }
    platform::setShellOpener(previous);
}

// What a target is decides, not its name: every program or launcher the desktop would run asks
// first through both actions, named as a document, without an extension, behind a link or with a
// blank after its name; refused, nothing is handed to the desktop.
TEST(HelpActions, ProgramsAndLaunchersAskFirstWhateverTheirNames)
{
    QTemporaryDir files;
    auto make = [&files](const QString &name, const QByteArray &content, bool executable) {
        const QString path = files.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        file.close();
        if (executable)
            file.setPermissions(file.permissions() | QFileDevice::ExeOwner);
        return path;
    };
    const QByteArray entry = "[Desktop Entry]\nType=Application\nExec=xterm\n";
    const QString bare = make(QStringLiteral("Launch"), entry, false);
    // The launcher's heading stands after a comment and an empty line, so a look at the first line
    // alone would miss it.
    const QString asText = make(QStringLiteral("Readme.txt"), "# shown first\n\n" + entry, false);
    const QString blank = make(QStringLiteral("launch.desktop "), entry, false);
    // The length is given because the bytes contain zeros; without it the array would end at the
    // first one. The same holds for the next file.
    const QString windows = make(QStringLiteral("setup.txt"), QByteArray("MZ\x90\0\3\0\0\0", 8), false);
    const QString elf = make(QStringLiteral("notes.txt"), QByteArray("\177ELF\2\1\1\0", 8), false);
    // The execute permission is missing here, so the script has to be recognised by its first
    // line.
    const QString script = make(QStringLiteral("Guide.pdf"), "#!/bin/sh\necho run\n", false);
    const QString named = make(QStringLiteral("Run.desktop"), entry, false);
    const QString marked = make(QStringLiteral("intro"), "#!/bin/sh\n", true);
    const QString link = files.filePath(QStringLiteral("Guide2.pdf"));
    // The link's own name looks like a document, but what it leads to is a launcher, and that
    // decides.
    ASSERT_TRUE(QFile::link(named, link));
    const QString movie = make(QStringLiteral("Intro.mp4"), "movie", false);
    // The counterpart to the launchers: a heading in brackets and an Exec line are not enough
    // without the right heading.
    const QString document = make(QStringLiteral("Plain.txt"), "[Not a launcher]\nExec=no\n", false);
    const QStringList programs{bare,   asText, blank,  windows, elf,
                               script, named,  marked, link,    QStringLiteral("/usr/bin/env")};
    std::vector<ActionText> actions;
    // Each target is tried twice, as a plain path in a movie action and as a "file:" address in an
    // address action.
    for (const QString &target : programs) {
        actions.push_back({kActionMovie, target, {}, {}});
        actions.push_back({kActionURL, QUrl::fromLocalFile(target).toString(), {}, {}});
    }
    actions.push_back({kActionMovie, movie, {}, {}});
    actions.push_back({kActionURL, QUrl::fromLocalFile(document).toString(), {}, {}});
    ActionWindow w(actions, true);
    QStringList opened;
    platform::ShellOpener previous = platform::setShellOpener([&opened](const QString &target) {
        opened.append(target);
        return true;
    });
    ScriptedMessageBoxes boxes;
    boxes.setFallback(BoxAnswer::No);
    for (std::size_t k = 0; k < actions.size(); ++k) {
        SCOPED_TRACE(actions[k].edit1.toStdString());
        opened.clear();
        boxes.clear();
        RunAction(*w.form, int(k) + 1);
        // The two plain documents were added last. Ten programs make twenty actions, so these are
        // k = 20 and 21 of 22.
        if (k + 2 >= actions.size()) {
            // Documents the desktop only shows open at once.
            EXPECT_EQ(boxes.count(), 0u);
            EXPECT_EQ(opened.size(), 1);
            continue;
        }
        EXPECT_TRUE(opened.isEmpty()) << opened.join(QLatin1Char(' ')).toStdString();
        // One box for each action, whether it is the first question or a later notice of the
        // refusal; the kind is not checked here.
        EXPECT_EQ(boxes.count(), 1u);
    }
    platform::setShellOpener(previous);
}

TEST(HelpActions, TopicActionsJumpInThisDocumentIntoAnotherAndNeverCreateOne)
{
    // The last action has a valid target but no title. A file name in square brackets before the
    // title leads to another document, looked for in Guide's folder.
    ActionWindow w({{kActionTopic, QStringLiteral("Details"), {}, {}},
                    {kActionTopic, QStringLiteral("[Other.tbnl]Far"), {}, {}},
                    {kActionTopic, QStringLiteral("[Missing.tbnl]Start"), {}, {}},
                    {kActionTopic, QStringLiteral("Hidden"), {}, {}},
                    {kActionTopic, QStringLiteral("No such topic"), {}, {}},
                    {kActionTopic, QStringLiteral("Welcome"), {}, {}, true}});
    ScriptedMessageBoxes boxes;
    THelpForm &form = *w.form;
    RunAction(form, 1);
    EXPECT_EQ(form.shownTitle(true), QStringLiteral("Details"));
    // Filtered out, missing, untitled, and numbers outside the table do nothing.
    for (const int n : {4, 5, 6, 0, 7, -1}) {
        // "Details" is still shown from action 1, so a jump to "Welcome" by the untitled action 6
        // would be noticed.
        RunAction(form, n);
        EXPECT_EQ(form.shownTitle(true), QStringLiteral("Details")) << n;
    }
    EXPECT_EQ(boxes.count(), 0u);

    // Run before action 2, which replaces Guide in the window and with it the table these action
    // numbers refer to.
    RunAction(form, 3);
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_EQ(boxText(boxes.last()), GetHelpMessageText(1) + w.path("Missing.tbnl"));
    // A jump into a missing document must not leave a new file behind, and Guide has to stay open.
    EXPECT_FALSE(QFileInfo::exists(w.path("Missing.tbnl")));
    EXPECT_EQ(form.documentPath(), w.path("Guide.tbnl"));

    // From the Index page the topic of the other document is shown there.
    form.findChild<QTabWidget *>(QStringLiteral("PageControl"))->setCurrentIndex(1);
    RunAction(form, 2);
    EXPECT_EQ(form.documentPath(), w.path("Other.tbnl"));
    // `true` asked for the title on the Contents page; `false` asks for the one on the Index page,
    // which is in front now.
    EXPECT_EQ(form.shownTitle(false), QStringLiteral("Far"));
    EXPECT_FALSE(form.ContentsPageActive());
}

TEST(HelpActions, ATopicActionIntoAnotherDocumentNeverWritesBackOneReadInPart)
{
    // Guide needs no actions here, because the damaged document brings its own.
    ActionWindow w({});
    const QString damaged = w.path("Damaged.tbnl");
    {
        QFile out(damaged);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        // Its action, then a topic level that is no number: the document is read in part.
        out.write("<Tobrinel><General><Version>4</Version></General><Actions "
                  "Count=\"1\"><Action><Title>47006F00</Title><WindowsAction>7</"
                  "WindowsAction><WindowsEdit1>5B004F0074006800650072002E00740062006E006C005D00460061007200</"
                  "WindowsEdit1></Action></Actions><Topics "
                  "Count=\"2\"><Topic><Title>4100</Title><ID>Contents</ID></Topic><Topic><Level>deep</Level></Topic></"
                  "Topics></Tobrinel>");
    }
    // Taken before the window opens the file, so that a write at any later point shows up in the
    // comparison.
    const QByteArray before = readFile(damaged);
    ScriptedMessageBoxes boxes;
    // The edited document is written over only with a Yes to the question leaving it asks.
    boxes.setFallback(BoxAnswer::No);
    w.form->openDocument(damaged);
    // These checks make sure the test reaches its point: the document counts as read in part, yet
    // its action, which stands before the broken topic level, came through whole and can be run.
    ASSERT_TRUE(w.form->document().ReadInPart);
    ASSERT_EQ(w.form->document().ActionCount, 1);
    ASSERT_EQ(w.form->document().ActionArray[1].Title, QStringLiteral("Go"));
    ASSERT_EQ(w.form->document().ActionArray[1].WindowsAction, 7);
    ASSERT_EQ(w.form->document().ActionArray[1].WindowsEdit1, QStringLiteral("[Other.tbnl]Far"));
    // Marks the document as edited, so that jumping away from it has something to ask about.
    w.form->setEdited();
    // Drops the boxes shown while opening, so that the first one recorded below is the question
    // raised by leaving the document.
    boxes.clear();
    RunAction(*w.form, 1);
    EXPECT_EQ(w.form->documentPath(), w.path("Other.tbnl"));
    EXPECT_EQ(w.form->shownTitle(true), QStringLiteral("Far"));
    // The jump has gone through and the damaged file still has the same bytes, so the rest that
    // could not be read is not lost.
    EXPECT_EQ(readFile(damaged), before);
    ASSERT_GE(boxes.count(), 1u);
    EXPECT_TRUE(
        QString::fromStdString(boxes.requests().front().utf8Text).contains(QStringLiteral("read only in part")));
}

} // namespace helpactionstest
