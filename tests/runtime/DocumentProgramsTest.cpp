#include "runtime/programs/DocumentPrograms.h"
#include "runtime/messages/MsgB.h"
#include "runtime/messages/ScriptedMessageBoxes.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace documentprogramstest {

// A per-user folder of the test's own, and documents in a folder beside it.
class DocumentPrograms : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        previousConfig = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir.filePath(QStringLiteral("config"))));
        ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("docs")));
        ResetMessageGlobals();
    }
    void TearDown() override
    {
        qputenv("XDG_CONFIG_HOME", previousConfig);
        ResetMessageGlobals();
    }
    QString document(const char *name, const QByteArray &content) const
    {
        const QString path = dir.filePath(QStringLiteral("docs/") + QString::fromUtf8(name));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(content);
        return QFileInfo(path).canonicalFilePath();
    }
    QByteArray answersText() const
    {
        QFile file(DocumentProgramAnswersFile());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QTemporaryDir dir;
    QByteArray previousConfig;
};

TEST_F(DocumentPrograms, TheFirstProgramOfADocumentIsAskedForAndTheAnswerHoldsUntilItChanges)
{
    EXPECT_TRUE(DocumentProgramAnswersFile().startsWith(dir.filePath(QStringLiteral("config/Brantock Software/"))));
    const QString guide = document("Guide.tbnl", "first content");
    const QString command = ProgramCommandLine(QStringLiteral("/usr/bin/xterm"), QStringLiteral("-e top"));
    EXPECT_EQ(command, QStringLiteral("/usr/bin/xterm \"-e top\""));

    ScriptedMessageBoxes boxes({BoxAnswer::No});
    EXPECT_FALSE(MayDocumentStartProgram(guide, command));
    ASSERT_EQ(boxes.count(), 1u);
    const QString asked = QString::fromStdString(boxes.last().utf8Text);
    EXPECT_EQ(boxes.last().kind, BoxKind::YesNo);
    EXPECT_TRUE(boxes.last().noByDefault);
    EXPECT_TRUE(asked.contains(guide)) << asked.toStdString();
    EXPECT_TRUE(asked.contains(command)) << asked.toStdString();
    // Refused is remembered too: the document asks no more, for any program (it is told so).
    EXPECT_FALSE(MayDocumentStartProgram(guide, QStringLiteral("/bin/true")));
    ASSERT_EQ(boxes.count(), 2u);
    EXPECT_EQ(boxes.last().kind, BoxKind::Information);
    EXPECT_TRUE(answersText().contains("refuse "));

    // Changed, it is another document: asked again, and this time allowed.
    document("Guide.tbnl", "second content");
    boxes.push(BoxAnswer::Yes);
    EXPECT_TRUE(MayDocumentStartProgram(guide, command));
    EXPECT_EQ(boxes.count(), 3u);
    EXPECT_EQ(boxes.last().kind, BoxKind::YesNo);
    EXPECT_TRUE(MayDocumentStartProgram(guide, command));
    EXPECT_EQ(boxes.count(), 3u);
    const QByteArray kept = answersText();
    EXPECT_TRUE(kept.contains("allow ")) << kept.constData();
    EXPECT_FALSE(kept.contains("refuse ")) << "one answer per document: " << kept.constData();

    // Another document of the same content is another document.
    const QString copy = document("Copy.tbnl", "second content");
    boxes.push(BoxAnswer::No);
    EXPECT_FALSE(MayDocumentStartProgram(copy, command));
    EXPECT_EQ(boxes.count(), 4u);
    EXPECT_EQ(boxes.last().kind, BoxKind::YesNo);
}

// An answer given in an earlier session (or by the other program) is found in the file; lines that
// do not read are passed over.
TEST_F(DocumentPrograms, AnswersOfEarlierSessionsAreReadFromTheFile)
{
    const QString guide = document("Shared Guide.tbnl", "shared");
    const QByteArray hash = QCryptographicHash::hash("shared", QCryptographicHash::Sha256).toHex();
    QDir().mkpath(QFileInfo(DocumentProgramAnswersFile()).absolutePath());
    QFile file(DocumentProgramAnswersFile());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("Quorvane document programs 1\ngarbage line\nallow 12 /x\nallow " + hash + " "
               + guide.toUtf8().toPercentEncoding("/") + "\n");
    file.close();
    ScriptedMessageBoxes boxes({BoxAnswer::No});
    EXPECT_TRUE(MayDocumentStartProgram(guide, QStringLiteral("/bin/true")));
    EXPECT_EQ(boxes.count(), 0u);
}

TEST_F(DocumentPrograms, WithNobodyToAskNothingStartsAndAnUnsavedDocumentAsksEachTime)
{
    const QString guide = document("Guide.tbnl", "content");
    {
        // A batch run asks nobody and starts nothing; a program without boxes the same.
        ScriptedMessageBoxes boxes;
        Interactive = false;
        EXPECT_FALSE(MayDocumentStartProgram(guide, QStringLiteral("/bin/true")));
        Interactive = true;
        EXPECT_EQ(boxes.count(), 0u);
    }
    const MessageBoxHandler previous = SetMessageBoxHandler({});
    EXPECT_FALSE(MayDocumentStartProgram(guide, QStringLiteral("/bin/true")));
    SetMessageBoxHandler(previous);
    EXPECT_TRUE(answersText().isEmpty()) << "no answer was given, so none is kept";

    ScriptedMessageBoxes boxes({BoxAnswer::Yes, BoxAnswer::Yes});
    EXPECT_TRUE(MayDocumentStartProgram(QString(), QStringLiteral("/bin/true")));
    EXPECT_TRUE(MayDocumentStartProgram(QString(), QStringLiteral("/bin/true")));
    EXPECT_EQ(boxes.count(), 2u);
    EXPECT_TRUE(QString::fromStdString(boxes.last().utf8Text).contains(QStringLiteral("not been saved")));
}

// A refusal is not silence: each later start says the document was refused and names the file and
// line that undo it. Deleting that line there asks again, also within the session that refused.
TEST_F(DocumentPrograms, ALaterStartOfARefusedDocumentSaysSoAndRemovingItsLineAsksAgain)
{
    const QString guide = document("Guide.tbnl", "content");
    const QString command = ProgramCommandLine(QStringLiteral("/usr/bin/xterm"), QStringLiteral("-e top"));
    ScriptedMessageBoxes boxes({BoxAnswer::No});
    EXPECT_EQ(AskDocumentProgram(guide, command), DocumentProgramAnswer::Refused);
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_EQ(AskDocumentProgram(guide, command), DocumentProgramAnswer::RefusedEarlier);
    EXPECT_EQ(boxes.count(), 1u) << "asking alone says nothing";
    EXPECT_FALSE(MayDocumentStartProgram(guide, QStringLiteral("/bin/true")));
    ASSERT_EQ(boxes.count(), 2u);
    EXPECT_EQ(boxes.last().kind, BoxKind::Information);
    const QString said = QString::fromStdString(boxes.last().utf8Text);
    for (const QString &named :
         {guide, QStringLiteral("/bin/true"), DocumentProgramAnswersFile(), QStringLiteral("\"refuse\"")})
        EXPECT_TRUE(said.contains(named)) << said.toStdString();
    EXPECT_EQ(RefusedProgramText(guide, QStringLiteral("/bin/true")), said);
    {
        // A batch run is told nothing.
        Interactive = false;
        EXPECT_FALSE(MayDocumentStartProgram(guide, command));
        Interactive = true;
        EXPECT_EQ(boxes.count(), 2u);
    }

    // The user does what the message says: the line goes, and the next start asks again.
    QByteArray kept = answersText();
    ASSERT_TRUE(kept.contains("refuse ")) << kept.constData();
    QList<QByteArray> lines = kept.split('\n');
    lines.removeIf([](const QByteArray &line) { return line.startsWith("refuse "); });
    {
        QFile file(DocumentProgramAnswersFile());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(lines.join('\n'));
    }
    boxes.push(BoxAnswer::Yes);
    EXPECT_TRUE(MayDocumentStartProgram(guide, command));
    ASSERT_EQ(boxes.count(), 3u);
    EXPECT_EQ(boxes.last().kind, BoxKind::YesNo);
    EXPECT_TRUE(MayDocumentStartProgram(guide, command));
    EXPECT_EQ(boxes.count(), 3u);
}

// What a document's commands read beside its file (a help document's parameter values) is part of
// what an answer covers: other values make other command lines, so they are asked about again.
// The same values, and a document that reads none, keep the answer given.
TEST_F(DocumentPrograms, AnAnswerCoversTheValuesTheCommandsReadBesideTheDocument)
{
    const QString guide = document("Guide.tbnl", "content");
    ScriptedMessageBoxes boxes({BoxAnswer::Yes});
    EXPECT_TRUE(MayDocumentStartProgram(guide, QStringLiteral("/opt/tool \"safe\""), "Target=safe"));
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_TRUE(QString::fromStdString(boxes.last().utf8Text).contains(QStringLiteral("parameter file")));
    EXPECT_TRUE(MayDocumentStartProgram(guide, QStringLiteral("/opt/tool \"safe\""), "Target=safe"));
    EXPECT_EQ(boxes.count(), 1u) << "the same values hold the answer";

    boxes.push(BoxAnswer::No);
    EXPECT_FALSE(MayDocumentStartProgram(guide, QStringLiteral("/bin/rm \"-rf\""), "Target=-rf"));
    ASSERT_EQ(boxes.count(), 2u);
    EXPECT_EQ(boxes.last().kind, BoxKind::YesNo);
    EXPECT_TRUE(QString::fromStdString(boxes.last().utf8Text).contains(QStringLiteral("/bin/rm \"-rf\"")));

    // The document alone is another answer again; it keeps the hash of its file alone, as answers
    // written before values were read beside it.
    boxes.push(BoxAnswer::Yes);
    EXPECT_TRUE(MayDocumentStartProgram(guide, QStringLiteral("/bin/true")));
    EXPECT_EQ(boxes.count(), 3u);
    const QByteArray fileHash = QCryptographicHash::hash("content", QCryptographicHash::Sha256).toHex();
    EXPECT_TRUE(answersText().contains("allow " + fileHash)) << answersText().constData();
}

} // namespace documentprogramstest
