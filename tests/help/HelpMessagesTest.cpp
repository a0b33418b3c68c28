/*
 * Checks how help errors and questions reach the user. A scripted box object records each request
 * and supplies the answers, so nothing waits for a person, while the message number and custom
 * text travel through the globals HelpError and HelpCustomMessage. The same path is then followed
 * from the help window opening a document, and finally from the real program started as a separate
 * process, whose boxes are read back from a log file.
 */
#include "help/model/HelpDocument.h"
#include "help/storage/HelpFile.h"
#include "help/utilities/HelpMessages.h"
#include "help/window/THelpForm.h"
#include "platform/CodePage.h"
#include "runtime/messages/QtMessageBoxes.h"
#include "runtime/messages/ScriptedMessageBoxes.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace helpmessagestest {

// What the Qt boxes show for the request.
QString shownText(const BoxRequest &request)
{
    return BoxRequestText(request);
}

// HelpError and HelpCustomMessage are globals shared by the whole test program. They are cleared
// on both sides of a test, so neither a leftover nor a failed test can change what the next one
// shows.
struct HelpErrorFixture : ::testing::Test {
    void SetUp() override
    {
        HelpError = 0;
        HelpCustomMessage.clear();
    }
    void TearDown() override
    {
        HelpError = 0;
        HelpCustomMessage.clear();
    }
};

TEST_F(HelpErrorFixture, ShowsNumberedCustomAndFallbackTextsInTheInformationWindow)
{
    struct Case {
        std::int32_t number;
        QString custom;
        QString shown;
    };
    const QString accented = QStringLiteral("Datei \u00e4\u20ac fehlt: C:/\u00e9t\u00e9/Quorvane.tbnl");
    // Letters Windows-1252 has not: they reach the box whole.
    const QString polish = GetHelpMessageText(1) + QStringLiteral("/home/\u0142ukasz/Pomoc.tbnl");
    // The euro sign and the ellipsis exist in Windows-1252 and the last character does not, so one
    // path needs both kinds to survive.
    const QString mixed = GetHelpMessageText(1) + QStringLiteral("/data/\u20ac\u2026\u4e2d/Scripts.tbnl");
    const std::vector<Case> cases = {
        {16, {}, QStringLiteral("Text string not found.")},
        {kHelpCustomMessage, accented, accented},
        {kHelpCustomMessage, polish, polish},
        {kHelpCustomMessage, mixed, mixed},
        {kHelpCustomMessage, {}, QStringLiteral("Undefined error message.")},
        {9999, {}, QStringLiteral("Undefined error message.")},
    };
    for (const Case &c : cases) {
        // A new object for each case starts the count at zero, which the exact counts below rely
        // on.
        ScriptedMessageBoxes boxes;
        HelpError = c.number;
        HelpCustomMessage = c.custom;
        // Three calls give two boxes: ShowHelpError shows the text and keeps the number,
        // ShowHelpErrorOnce shows it again and clears the number, and the last call finds 0 and
        // stays silent.
        ShowHelpError();
        ASSERT_EQ(boxes.count(), 1u) << c.number;
        EXPECT_EQ(boxes.last().kind, BoxKind::Information);
        EXPECT_EQ(shownText(boxes.last()), c.shown) << c.number;
        EXPECT_EQ(HelpError, c.number) << "ShowHelpError keeps the error word";
        ShowHelpErrorOnce();
        EXPECT_EQ(HelpError, 0);
        ShowHelpError();
        EXPECT_EQ(boxes.count(), 2u) << "nothing is shown once the word is cleared";
    }
}

TEST_F(HelpErrorFixture, HandlersThatReadOnlyTheCodePageTextStillGetIt)
{
    ScriptedMessageBoxes boxes;
    HelpCustomMessage = QStringLiteral("Caf\u00e9 \u0142");
    HelpError = kHelpCustomMessage;
    ShowHelpErrorOnce();
    ASSERT_EQ(boxes.count(), 1u);
    // The first accented letter has the Windows-1252 byte E9. The other letter has none and
    // becomes a numeric reference to its code point, hexadecimal 142, which is 322 in decimal.
    EXPECT_EQ(boxes.last().text, "Caf\xe9 &#322;");
    EXPECT_EQ(QString::fromStdString(boxes.last().utf8Text), QStringLiteral("Caf\u00e9 \u0142"));
    // A request without the UTF-8 form shows its Windows-1252 text, as every Quorvane box does.
    EXPECT_EQ(BoxRequestText(BoxRequest{BoxKind::Warning, {}, "Caf\xe9\r\nline"}), QStringLiteral("Caf\u00e9\nline"));
}

TEST(HelpMessages, TableEntriesAndGaps)
{
    EXPECT_EQ(GetHelpMessageText(1), QStringLiteral("FILE NOT FOUND.  Unable to locate file: "));
    EXPECT_EQ(GetHelpMessageText(32),
              QStringLiteral("INVALID UNC PATH.  UNC paths refer to shared folders on networked "
                             "computers and use the form \\\\computer\\sharedfolder"));
    // Numbers without a text give an empty string here; the fallback wording tested above appears
    // only when the message is shown.
    for (std::int32_t gap : {0, 4, 10, 17, 26, 42, 44, -1})
        EXPECT_TRUE(GetHelpMessageText(gap).isEmpty()) << gap;
}

TEST_F(HelpErrorFixture, QuestionsAreAnsweredThroughTheSeam)
{
    // The answers are used up in order: No and Yes for the two AskHelpYesNo calls, then Cancel and
    // No for the two AskHelpYesNoCancel calls. Adding a question in between shifts every later
    // answer.
    ScriptedMessageBoxes boxes({BoxAnswer::No, BoxAnswer::Yes, BoxAnswer::Cancel, BoxAnswer::No});
    EXPECT_FALSE(AskHelpYesNo(13));
    EXPECT_EQ(boxes.last().kind, BoxKind::YesNo);
    EXPECT_EQ(shownText(boxes.last()), GetHelpMessageText(13));
    EXPECT_TRUE(AskHelpYesNo(13));

    HelpCustomMessage = QString(300, QChar(0x00e9));
    // Both flags start opposite to what Cancel must give, so the checks prove that both are
    // written. The last call likewise has to turn cancel back to false.
    bool yes = true, cancel = false;
    AskHelpYesNoCancel(kHelpCustomMessage, yes, cancel);
    EXPECT_FALSE(yes);
    EXPECT_TRUE(cancel);
    EXPECT_EQ(boxes.last().kind, BoxKind::YesNoCancel);
    EXPECT_EQ(shownText(boxes.last()), QString(kHelpQuestionLimit, QChar(0x00e9))) << "cut to the question limit";
    AskHelpYesNoCancel(43, yes, cancel);
    EXPECT_FALSE(yes);
    EXPECT_FALSE(cancel);
}

TEST_F(HelpErrorFixture, WindowReportsAMissingDocumentWithItsPathAndCreatesNothing)
{
    ScriptedMessageBoxes boxes;
    THelpForm form;
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Help"));
    const QString missing = QStringLiteral("/nonexistent/folder/Quorvane.tbnl");
    // A failed open shows its box, clears HelpError again and leaves both the document path and
    // the caption as they were.
    form.openDocument(missing);
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_EQ(shownText(boxes.last()), GetHelpMessageText(1) + missing);
    EXPECT_EQ(HelpError, 0);
    EXPECT_TRUE(form.documentPath().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(missing));
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Help"));

    QTemporaryDir dir;
    // A document without topics (an empty file is no document: it opens read in part, with a message).
    const QString present = dir.filePath(QStringLiteral("Scripts.tbnl"));
    auto empty = std::make_unique<HelpDocument>();
    ResetHelpDocument(*empty);
    empty->FileName = present;
    ASSERT_EQ(WriteHelpFile(*empty), HelpSaveOutcome::Saved);
    form.openDocument(present);
    // The count still stands at the one box from the missing file, so the successful open showed
    // nothing.
    EXPECT_EQ(boxes.count(), 1u);
    EXPECT_EQ(form.documentPath(), present);
    EXPECT_TRUE(form.statusText().contains(present));
}

TEST(TobrinelProgram, StartsHeadlessAndEndsCleanly)
{
    QProcess program;
    program.start(QStringLiteral(QV_TOBRINEL_PATH), {QStringLiteral("--version")});
    ASSERT_TRUE(program.waitForFinished(30000));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);
    // Only the beginning is compared, so the version number may change freely.
    EXPECT_TRUE(program.readAllStandardOutput().startsWith("TobrinelRT "));
}

TEST(TobrinelProgram, UnattendedStartShowsAMissingDocumentThroughTheSeamAndQuits)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString log = dir.filePath(QStringLiteral("boxes.log"));
    const QString missing = dir.filePath(QStringLiteral("\u0141\u00f3d\u017a \u20ac\u2026\u4e2d/Quorvane.tbnl"));
    // The child process gets the offscreen platform, so it needs no display, and a home and
    // configuration folder inside the temporary one, so the options it writes stay away from the
    // user's own.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("TOBRINEL_UNATTENDED_LOG"), log);
    environment.insert(QStringLiteral("HOME"), dir.path());
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.filePath(QStringLiteral("config")));
    QProcess program;
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(QV_TOBRINEL_PATH), {missing});
    ASSERT_TRUE(program.waitForFinished(30000));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);
    QFile boxes(log);
    ASSERT_TRUE(boxes.open(QIODevice::ReadOnly));
    const QString shown = QString::fromUtf8(boxes.readAll());
    // The whole log is compared, not just searched: a second box would add text and fail here. The
    // path's characters outside Windows-1252 must also come through the process arguments and the
    // UTF-8 log unchanged.
    EXPECT_EQ(shown, QStringLiteral("1: ") + GetHelpMessageText(1) + missing + QLatin1Char('\n'));
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("config/Brantock Software/TobrinelRT.ini"))))
        << "the options are kept between runs";
}

} // namespace helpmessagestest
