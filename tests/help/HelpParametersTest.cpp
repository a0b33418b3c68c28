/*
 * Checks how "name = value" lines become parameters, how "$$name$$" words in topic text are
 * replaced by them, and how conditions named that way follow their values. The first tests call
 * the parser, the replacer and the file reader directly on a view state. The last writes a
 * parameter file and a help file to a temporary folder, opens them in a form, then changes the
 * parameters and reloads, so the program path and both files must be in place before the form
 * opens the document.
 */
#include "help/control/HelpParameters.h"
#include "help/model/HelpDocument.h"
#include "help/model/HelpViewState.h"
#include "help/storage/HelpFile.h"
#include "help/window/THelpForm.h"
#include "platform/CodePage.h"
#include "runtime/files/Folders.h"
#include "runtime/messages/ScriptedMessageBoxes.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace helpparameterstest {

// ASSERT_TRUE returns only from this helper, so after a failed open the calling test still goes
// on. The QFile closes when it leaves scope, which writes the bytes out before the caller reads
// them.
void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Entries are counted from 1, so the loop runs up to and including ParameterCount and leaves slot
// 0 out.
std::vector<std::string> parameterLines(const HelpViewState &view)
{
    std::vector<std::string> lines;
    for (int n = 1; n <= view.ParameterCount; ++n)
        lines.push_back(view.ParameterNames[std::size_t(n)] + "=" + view.ParameterValues[std::size_t(n)]);
    return lines;
}

// Finds the tree by its object name and lists top-level nodes only; the titles compared in these
// tests therefore belong to topics that are not nested.
QStringList contentsTitles(const THelpForm &form)
{
    QStringList titles;
    const auto *tree = form.findChild<QTreeWidget *>(QStringLiteral("ContentsTreeView"));
    for (int k = 0; k < tree->topLevelItemCount(); ++k)
        titles.append(tree->topLevelItem(k)->text(0));
    return titles;
}

TEST(HelpParameters, LinesWithTheSeparatorBecomeParametersUpToTheTablesCapacity)
{
    auto view = std::make_unique<HelpViewState>();
    // The separator is an equals sign with a space on both sides. "$$A$$ = one = two" keeps only
    // "one", "$$B$$=x" is dropped for want of spaces, and an empty value or an empty name is still
    // stored.
    ParseParameterLines("$$A$$ = one = two\rno separator here\r$$B$$=x\r$$C$$ = \r = nameless\r$$A$$ = again", *view);
    EXPECT_EQ(parameterLines(*view), (std::vector<std::string>{"$$A$$=one", "$$C$$=", "=nameless", "$$A$$=again"}));
    std::string value;
    ASSERT_TRUE(GetParameterValue(*view, "$$A$$", value));
    EXPECT_EQ(value, "again") << "the last of two equal names wins";
    EXPECT_FALSE(GetParameterValue(*view, "$$a$$", value)) << "names are compared exactly";

    // Five lines more than the table holds. Parsing into the view used above also shows that a
    // parse starts over: had the four earlier entries stayed, slot 1000 would hold $$P996$$
    // instead of $$P1000$$.
    std::string many;
    for (int k = 1; k <= kMaxParameters + 5; ++k)
        many += "$$P" + std::to_string(k) + "$$ = " + std::to_string(k) + "\r";
    ParseParameterLines(many, *view);
    EXPECT_EQ(view->ParameterCount, kMaxParameters);
    EXPECT_EQ(view->ParameterNames[kMaxParameters], "$$P1000$$");
}

TEST(HelpParameters, NameWordsAreReplacedOnceAndUnknownWordsStay)
{
    auto view = std::make_unique<HelpViewState>();
    // The byte 0x80 is the euro sign in Windows-1252, so the Euro case checks that values are
    // converted from that code page and not taken as Latin-1 or UTF-8.
    ParseParameterLines("$$Name$$ = Ann\r$$Loop$$ = $$Name$$\r$$Euro$$ = \x80 5", *view);
    ParameterSources sources;
    sources.programFolder = QStringLiteral("/opt/tobrinel");
    int prompts = 0;
    // Counts its calls, so the check after the loop can show that the application is asked for
    // only where its word occurs, which is in one of the cases.
    sources.promptForApplication = [&prompts] {
        ++prompts;
        return QStringLiteral("/usr/bin/editor");
    };
    // Replacement is a single pass: $$Loop$$ yields $$Name$$, which is not looked up again. In
    // "$$Nobody$$Name$$" the marks that close the unknown word do not open the next one, so Name
    // stays as well.
    const std::vector<std::pair<QString, QString>> cases = {
        {QStringLiteral("Dear $$Name$$ and $$Nobody$$"), QStringLiteral("Dear Ann and $$Nobody$$")},
        {QStringLiteral("$$Loop$$ stays"), QStringLiteral("$$Name$$ stays")},
        {QStringLiteral("$$Name$$$$Name$$"), QStringLiteral("AnnAnn")},
        {QStringLiteral("$$Nobody$$Name$$"), QStringLiteral("$$Nobody$$Name$$")},
        {QStringLiteral("cost $$Euro$$"), QStringLiteral("cost \u20ac 5")},
        {QStringLiteral("$$TobrinelFolder$$Guide.tbnl"), QStringLiteral("/opt/tobrinel/Guide.tbnl")},
        {QStringLiteral("run $$PromptForApplication$$"), QStringLiteral("run /usr/bin/editor")},
        {QStringLiteral("only $$ one mark"), QStringLiteral("only $$ one mark")},
        {QStringLiteral(""), QStringLiteral("")},
    };
    for (const auto &[text, expected] : cases)
        EXPECT_EQ(ReplaceParameters(text, *view, sources), expected) << text.toStdString();
    EXPECT_EQ(prompts, 1);
}

TEST(HelpParameters, OnlyAPlainFileNameInTheProgramsFolderIsRead)
{
    QTemporaryDir dir;
    writeBytes(dir.filePath(QStringLiteral("Tobrinel.prm")), "$$Name$$ = Ann\n$$Pro$$ = TRUE\n");
    for (const char *name : {"Tobrinel.prm", "../Tobrinel.prm", "sub/Tobrinel.prm", "sub\\Tobrinel.prm", "/etc/passwd",
                             "C:Tobrinel.prm", "..", "a..b.prm"}) {
        SCOPED_TRACE(name);
        ScriptedMessageBoxes boxes;
        auto doc = std::make_unique<HelpDocument>();
        ResetHelpDocument(*doc);
        doc->ParameterFile = name;
        auto view = std::make_unique<HelpViewState>();
        // A count left over from an earlier read. It has to drop to 0 for a refused name, so old
        // parameters do not outlive the refusal.
        view->ParameterCount = 3;
        ReadParameterFile(*doc, *view, dir.path());
        const bool plain = std::string(name) == "Tobrinel.prm";
        EXPECT_EQ(IsPlainParameterFileName(name), plain);
        // Line feeds alone, as Linux programs write them, end the lines.
        EXPECT_EQ(view->ParameterCount, plain ? 2 : 0);
        EXPECT_EQ(boxes.count(), plain ? 0u : 1u);
    }
}

TEST(HelpParameters, DollarConditionsFollowTheirValuesAndReloadRebuildsTheTrees)
{
    QTemporaryDir dir;
    // Makes the temporary folder the program's folder, which is where the form looks for the
    // parameter file. The path outlives the form, hence the reset at the end of the test.
    SetProgramFilePath(dir.filePath(QStringLiteral("TobrinelRT")));
    const QString prm = dir.filePath(QStringLiteral("Tobrinel.prm"));
    writeBytes(prm, "$$Pro$$ = false\r\n$$Name$$ = Ann\r\n");
    {
        auto doc = std::make_unique<HelpDocument>();
        ResetHelpDocument(*doc);
        doc->FileName = dir.filePath(QStringLiteral("Guide.tbnl"));
        doc->ParameterFile = "Tobrinel.prm";
        // Three conditions that differ only in their marks: a full parameter name, the bare marks,
        // and a name without marks. Only the first may be set from the parameters; the second
        // starts true and the third false, so a wrong update of either would show.
        doc->ConditionalCount = 3;
        doc->ConditionalNameArray[1] = "$$Pro$$";
        doc->ConditionalNameArray[2] = "$$";
        doc->ConditionalNameArray[3] = "Pro";
        doc->ConditionalStates = {};
        doc->ConditionalStates[2] = true;
        const char *titles[] = {"Welcome", "Pro only", "Basic only"};
        const char *conditions[] = {"", "$$Pro$$", "not $$Pro$$"};
        for (int k = 0; k < 3; ++k) {
            // The count is raised before it is used as an index, so the topics land in slots 1 to
            // 3.
            TopicRec &topic = doc->TopicArray[++doc->TopicCount];
            topic.Title = QString::fromLatin1(titles[k]);
            topic.Body = QStringLiteral("Hello $$Name$$.");
            topic.Condition = conditions[k];
        }
        doc->TopicArray[1].ID = "Contents";
        // A stored index gives the reload something to discard once $$Pro$$ changes.
        doc->PreCompiledIndexWindows.present = true;
        doc->PreCompiledIndexWindows.text = QStringLiteral("Old<|>Welcome$|~");
        ASSERT_EQ(WriteHelpFile(*doc), HelpSaveOutcome::Saved);
    }
    ScriptedMessageBoxes boxes;
    THelpForm form;
    form.show();
    form.openDocument(dir.filePath(QStringLiteral("Guide.tbnl")));
    EXPECT_EQ(contentsTitles(form), (QStringList{QStringLiteral("Welcome"), QStringLiteral("Basic only")}));
    EXPECT_EQ(form.ParameterReplacement(QStringLiteral("Hello $$Name$$.")), QStringLiteral("Hello Ann."));
    EXPECT_TRUE(form.document().ConditionalStates[2]) << "a name of two characters is no parameter condition";

    // $$Pro$$ turns from false to true, so "Pro only" and "Basic only" trade places in the
    // contents. The form shows this only after ReloadParameters reads the file again.
    writeBytes(prm, "$$Pro$$ = True\n$$Name$$ = Bob\n");
    form.ReloadParameters();
    EXPECT_EQ(contentsTitles(form), (QStringList{QStringLiteral("Welcome"), QStringLiteral("Pro only")}));
    EXPECT_EQ(form.ParameterReplacement(QStringLiteral("$$Name$$")), QStringLiteral("Bob"));
    EXPECT_TRUE(form.document().ConditionalStates[1]);
    EXPECT_FALSE(form.document().ConditionalStates[3]) << "a name without the marks keeps its state";
    EXPECT_TRUE(form.document().PreCompiledIndexWindows.text.isEmpty())
        << "a changed condition makes the Index come from the index words";
    EXPECT_EQ(boxes.count(), 0u);
    SetProgramFilePath(QString());
}

} // namespace helpparameterstest
