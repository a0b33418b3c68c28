/*
 * Follows links from one document to another through OpenLinkedDocument and checks where each
 * ends: at the desktop, in the browser, in a document already open, in a new window, or in a
 * message. The fixture sets up a project folder and replaces the diagram, dictionary and code
 * services with small scripted ones that write to log. Targets handed to the desktop land in
 * opened, and the clipboard starts with a known text so that a test can see whether it was used.
 * Many tests register a dictionary first, because the namespace folders and the lookup of code
 * entries depend on it.
 */
#include "AppTestSupport.h"

#include "app/documents/DocumentSlots.h"
#include "app/core/FrameDocuments.h"
#include "app/search/LinkedDocuments.h"
#include "app/core/TCodeDoc.h"
#include "app/core/TEditForm.h"
#include "app/services/CodeDocumentApi.h"
#include "app/services/DiagramDocumentApi.h"
#include "app/services/DictionaryServices.h"
#include "platform/CodePage.h"
#include "platform/ShellOpen.h"
#include "runtime/files/Folders.h"
#include "runtime/services/ExternalToolServices.h"
#include "support/LaunchTargets.h"
#include "support/ProgramStarts.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QTemporaryDir>

namespace {

using apptest::BoxRecorder;

std::string clipboardText()
{
    return QGuiApplication::clipboard()->text().toStdString();
}

class LinkedDocuments : public apptest::FrameFixture {
protected:
    void SetUp() override
    {
        FrameFixture::SetUp();
        ResetDocumentSlots();
        CreateAppOptions();
        InstallDocumentCommands();
        ProjectFolderPath = platform::FilePath::fromQString(project.path());
        // Only ns1 is made. NamespaceFolders also names ns0, so a search has to get past a folder
        // that does not exist.
        QDir(project.path()).mkpath(QStringLiteral("ns1"));
        QGuiApplication::clipboard()->setText(QStringLiteral("untouched"));
        platform::setShellOpener([this](const QString &target) {
            opened.push_back(target.toStdString());
            return true;
        });
        // The first number is a diagram level and the second a state table, with 0 for none.
        // Context therefore leads to "level 2", Modes to "table 3", and any other name to a target
        // that is not found.
        apptest::Diagram.FindDiagramOrTableByName.Replace([](TDocument &, const std::string &name) {
            if (name == "Context")
                return std::pair<std::int16_t, std::int16_t>{2, 0};
            if (name == "Modes")
                return std::pair<std::int16_t, std::int16_t>{0, 3};
            return std::pair<std::int16_t, std::int16_t>{0, 0};
        });
        apptest::Diagram.SetCurrentLevel.Replace(
            [this](TDocument &, std::int16_t n) { log.push_back("level " + std::to_string(n)); });
        apptest::Diagram.SelectStateTable.Replace(
            [this](TDocument &, std::int16_t n) { log.push_back("table " + std::to_string(n)); });
        apptest::Dictionary.SelectObjectsNamed.Replace(
            [this](TDocument &, TDocument &, const std::string &name, std::int16_t kind) {
                log.push_back("objects " + name + " " + std::to_string(kind));
            });
        // Selecting cells always fails here. The failure is told through LastError, which the
        // caller has to turn into a message.
        apptest::Dictionary.SelectCellsNamed.Replace(
            [](TDocument &, TDocument &, const std::string &) { LastError = 2606; });
        apptest::Dictionary.NamespaceFolders.Replace([this](TDocument &) {
            return std::vector<std::string>{platform::toCp1252(project.path()) + "/ns0/",
                                            platform::toCp1252(project.path()) + "/ns1/"};
        });
        apptest::Code.PositionBrowseLists.Replace(
            [this](TDocument &, std::int32_t entry) { log.push_back("browse " + std::to_string(entry)); });
    }
    void TearDown() override
    {
        // The windows go first, while the slots and options they were opened with are still in
        // place. The loop runs over a list of its own, so deleting a window does not disturb it.
        for (QMdiSubWindow *sub : frame->MdiArea()->subWindowList())
            delete sub;
        platform::setShellOpener({});
        ResetDocumentSlots();
        ProjectFolderPath = {};
        AppOptions.reset();
        FrameFixture::TearDown();
    }

    // An open document of the type under that path (in the application's list).
    TDocument &openDocument(const std::string &type, const std::string &path)
    {
        // The vector owns the document and the application gets a bare pointer. The returned
        // reference stays good when the vector grows, since only the owning pointers move.
        documents.push_back(std::make_unique<apptest::ScriptedDocument>(type));
        documents.back()->fFilename = platform::FilePath::fromFileSystem(path);
        App->AddDocument(documents.back().get());
        return *documents.back();
    }
    // The dictionary belongs to the fixture, and TearDown empties the slot again.
    void useDictionary() { ASSERT_TRUE(RegisterDictionarySlot(&dictionary, nullptr)); }
    // Writes below the project folder; a subfolder must exist already, as ns1 does. The bytes are
    // on disk when the helper returns, because the file closes with its scope.
    void write(const QString &relative, const QByteArray &bytes)
    {
        QFile file(project.filePath(relative));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    // The first line of a message, up to the carriage return. With none in the text, find gives
    // npos and the whole text is returned.
    static std::string title(const BoxRequest &box) { return box.text.substr(0, box.text.find('\r')); }

    QTemporaryDir project;
    apptest::ScriptedDocument dictionary{"MDIC"};
    std::vector<std::unique_ptr<TDocument>> documents;
    std::vector<std::string> opened;
};

TEST_F(LinkedDocuments, HTMLPagesOpenWithTheirAnchorOrPutTheTargetOnTheClipboard)
{
    write(QStringLiteral("Intro.HTML"), "<html></html>");
    write(QStringLiteral("ns1/guide.htm"), "<html></html>");
    useDictionary();
    // A target that begins with # is joined to the address and leaves the clipboard alone. Any
    // other text goes on the clipboard, as Orders does, and the page opens without it. The file
    // names differ in case from those on disk, and GUIDE.HTM is found only in the namespace
    // folder.
    const struct {
        const char *file, *target, *opened, *clipboard;
    } cases[] = {
        {"intro.html", "#intro", "/Intro.HTML#intro", "untouched"},
        {"intro.html", "Orders", "/Intro.HTML", "Orders"},
        {"GUIDE.HTM", "", "/ns1/guide.htm", "untouched"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.file + std::string(" ") + c.target);
        BoxRecorder boxes;
        opened.clear();
        QGuiApplication::clipboard()->setText(QStringLiteral("untouched"));
        OpenLinkedDocument(c.file, "HTML", c.target, "", 0);
        ASSERT_EQ(opened.size(), 1u);
        const std::string expected = c.opened;
        // Only the end is compared, because the temporary folder has a different name on each run.
        EXPECT_EQ(opened[0].substr(opened[0].size() - expected.size()), expected);
        EXPECT_EQ(clipboardText(), c.clipboard);
        EXPECT_TRUE(boxes.seen.empty());
    }
}

TEST_F(LinkedDocuments, APageNamedLikeAProgramIsNeverStartedUnasked)
{
    write(QStringLiteral("setup.bat"), "echo hello\r\n");
    BoxRecorder boxes;
    boxes.answers = {BoxAnswer::No, BoxAnswer::No};
    OpenLinkedDocument("setup.bat", "HTML", "", "", 0);
    EXPECT_TRUE(opened.empty());
    ASSERT_EQ(boxes.seen.size(), 1u);
    EXPECT_NE(boxes.seen[0].text.find("setup.bat"), std::string::npos);
    // Pressing Enter without reading must not start the file, so No has to be the default.
    EXPECT_TRUE(boxes.seen[0].noByDefault);

    // A program under a page's name is known by its content.
    ASSERT_TRUE(QFile::copy(QCoreApplication::applicationFilePath(), project.filePath(QStringLiteral("manual.html"))));
    boxes.seen.clear();
    OpenLinkedDocument("manual.html", "HTML", "", "", 0);
    EXPECT_TRUE(opened.empty());
    ASSERT_EQ(boxes.seen.size(), 1u);
    // The name ends in .html, so only a look into the file can have told that it is a program.
    EXPECT_NE(boxes.seen[0].text.find("a program"), std::string::npos);

    boxes.seen.clear();
    OpenLinkedDocument("missing.html", "HTML", "", "", 0);
    ASSERT_EQ(boxes.seen.size(), 1u);
    EXPECT_EQ(boxes.seen[0].kind, BoxKind::Information);
    EXPECT_EQ(title(boxes.seen[0]), "CANNOT OPEN DOCUMENT");
}

// A requirement's HTML reference goes to the browser the options name (at first start the desktop's
// opener) or, with none, to the desktop: a launcher or program under any name goes to neither
// without a question that names it, No the default; a real document opens as before.
TEST_F(LinkedDocuments, AReferencedLauncherOrProgramIsAskedAboutWhicheverOpensIt)
{
    const std::vector<launchtargets::LaunchTarget> targets = launchtargets::makeLaunchTargets(project.path());
    // With no targets the loops below would pass without checking anything.
    ASSERT_FALSE(targets.empty());
    // The hook in place before the test is kept and put back at the end, because the loop replaces
    // it for each route.
    const auto kept = ExternalToolHooks.EditorOptions.Replace([] { return ExternalEditorOptions{}; });
    for (const bool browser : {true, false}) {
        // The choice of browser is set both in the options and in the hook's answer, so the two
        // agree.
        AppOptions->CustomHTMLBrowser = browser;
        ExternalToolHooks.EditorOptions.Replace([browser] {
            ExternalEditorOptions options;
            options.CustomHTMLBrowser = browser;
            options.HTMLBrowser = "/bin/sh"; // stands for xdg-open, which the first start sets
            return options;
        });
        for (const launchtargets::LaunchTarget &target : targets) {
            for (const BoxAnswer answer : {BoxAnswer::No, BoxAnswer::Yes}) {
                SCOPED_TRACE(target.name.toStdString() + (browser ? " to the browser" : " to the desktop")
                             + (answer == BoxAnswer::Yes ? ", Yes" : ", No"));
                BoxRecorder boxes;
                boxes.answers = {answer};
                qvtest::RecordedProgramStarts starts;
                opened.clear();
                OpenLinkedDocument(target.name.toStdString(), "HTML", "", "", 0);
                // The two routes leave their trace in different places: a browser is a program
                // start, while the desktop goes through the shell opener.
                const std::size_t handed = browser ? starts.starts().size() : opened.size();
                if (target.document) {
                    EXPECT_TRUE(boxes.seen.empty());
                    EXPECT_EQ(handed, 1u);
                    // A real document opens without a question, so the scripted answer is not used
                    // and the rest does not apply.
                    continue;
                }
                ASSERT_EQ(boxes.seen.size(), 1u);
                EXPECT_EQ(boxes.seen[0].kind, BoxKind::YesNo);
                EXPECT_TRUE(boxes.seen[0].noByDefault);
                // The name is trimmed for the search, so spaces around it do not decide the match.
                EXPECT_NE(boxes.seen[0].utf8Text.find(target.name.trimmed().toStdString()), std::string::npos);
                EXPECT_EQ(handed, answer == BoxAnswer::Yes ? 1u : 0u);
                if (browser && handed == 1) {
                    // Here the name is not trimmed: the browser must get the file that was asked
                    // about, with its name unchanged.
                    EXPECT_TRUE(starts.starts()[0].arguments.value(0).endsWith(target.name));
                }
            }
        }
    }
    ExternalToolHooks.EditorOptions.Replace(kept);
}

TEST_F(LinkedDocuments, AnOpenDocumentIsFoundByItsFileNameAndShowsItsTarget)
{
    BoxRecorder boxes;
    useDictionary();
    openDocument("MDFD", "/elsewhere/Flow.DFD");
    // flow.dfd finds Flow.DFD in a folder outside the project, since open documents are matched by
    // file name without regard to case. Context then gives level 2, and the entry is selected with
    // its kind, 9.
    OpenLinkedDocument("flow.dfd", "MDFD", "Context", "Sales:Order", 9);
    EXPECT_EQ(log, (apptest::Log{"level 2", "objects Sales:Order 9"}));
    EXPECT_TRUE(frame->MdiArea()->subWindowList().isEmpty()) << "not opened again";
    EXPECT_TRUE(boxes.seen.empty());

    log.clear();
    openDocument("MSTD", "/elsewhere/Modes.STD");
    // Modes gives table 3, and Order is then looked for in its cells. The table is still shown
    // although that second step fails.
    OpenLinkedDocument("modes.std", "MSTD", "Modes", "Order", 0);
    EXPECT_EQ(log, apptest::Log{"table 3"});
    ASSERT_EQ(boxes.seen.size(), 1u) << "no cells carry the name";
    EXPECT_EQ(title(boxes.seen[0]), "ENTRY NOT FOUND");
}

TEST_F(LinkedDocuments, EachFailureEndsInItsOwnMessage)
{
    useDictionary();
    // None of these files exists on disk. The documents count as open because they are in the
    // application's list, so no file needs to be read.
    openDocument("MDFD", "/p/flow.DFD");
    openDocument("TEXT", "/p/notes.dfd");
    openDocument("MRQT", "/p/needs.RQT");
    // An entry number of 0 means that the name is unknown, which is what R9 meets.
    apptest::Entries.FindEntryID.Replace([](TDocument &, const std::string &name) { return name == "R1" ? 4 : 0; });
    apptest::Entries.ShowEntry.Replace(
        [this](TDocument &, std::int32_t entry) { log.push_back("entry " + std::to_string(entry)); });
    // Each row fails at a different step: the diagram is unknown, the file is open under another
    // type, the entry is missing, or the file is neither open nor on disk. The R1 row succeeds,
    // which shows that the row before it left nothing behind.
    const struct {
        const char *file, *type, *target;
        const char *title; // "" when all goes well
    } cases[] = {
        {"flow.dfd", "MDFD", "NoSuchDiagram", "TARGET NOT FOUND"},
        {"notes.dfd", "MDFD", "Context", "DOCUMENT ALREADY OPEN"},
        {"needs.rqt", "MRQT", "R9", "ENTRY NOT FOUND"},
        {"needs.rqt", "MRQT", "R1", ""},
        {"nowhere.dfd", "MDFD", "Context", "CANNOT OPEN DOCUMENT"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.file + std::string(" ") + c.target);
        BoxRecorder boxes;
        OpenLinkedDocument(c.file, c.type, c.target, "", 0);
        if (*c.title == 0) {
            EXPECT_TRUE(boxes.seen.empty());
            continue;
        }
        ASSERT_EQ(boxes.seen.size(), 1u) << "one failure, one message";
        EXPECT_EQ(title(boxes.seen[0]), c.title);
    }
    // Only R1 reached an entry; R9 stopped before ShowEntry was called.
    EXPECT_EQ(log, apptest::Log{"entry 4"});
    // A failure must not leave its error code set, or a later operation could take it for its own.
    EXPECT_EQ(LastError, 0);
}

TEST_F(LinkedDocuments, ANamespaceWithoutCodeFilesSaysSoAndNothingElse)
{
    useDictionary();
    // Sales is namespace 1 and any other prefix gives -1, so the link's entry Sales:Order has a
    // namespace the dictionary knows.
    apptest::Dictionary.FindNamespaceIndex.Replace(
        [](TDocument &, const std::string &prefix) -> std::int16_t { return prefix == "Sales" ? 1 : -1; });
    apptest::Dictionary.CurrentEntry.Replace([](TDocument &) { return 12; });
    apptest::Dictionary.GetEntryCodeFolder.Replace([](TDocument &, std::int32_t) {
        return EntryCodeFolder{"/code/", 1};
    });
    BoxRecorder boxes;
    OpenLinkedDocument("order.cpp", "CODE", "", "Sales:Order", 0);
    // The search for the code file ends in this one message, with no general "cannot open" box
    // after it.
    ASSERT_EQ(boxes.seen.size(), 1u);
    EXPECT_EQ(title(boxes.seen[0]), "NO CODE");
}

TEST_F(LinkedDocuments, CodeTargetsAreLookedForOnlyWithADictionary)
{
    std::vector<std::string> keys;
    // Records the keys instead of searching, so the test sees what text would be looked for and
    // whether a search was made at all.
    apptest::Code.FindKey.Replace([&keys](TDocument &, const std::string &key) { keys.push_back(key); });
    openDocument("BROW", "/src/order.cpp");
    OpenLinkedDocument("order.cpp", "BROW", "", "Sales:Order", 0);
    EXPECT_TRUE(keys.empty()) << "no dictionary, no target";

    useDictionary();
    apptest::Dictionary.CurrentEntry.Replace([](TDocument &) { return 12; });
    // The same link as before, now with a dictionary. Sales:Order is cut to Order for the search,
    // and the current entry, 12, positions the browse lists.
    OpenLinkedDocument("order.cpp", "BROW", "", "Sales:Order", 0);
    EXPECT_EQ(keys, std::vector<std::string>{"Order"}) << "the entry name without its namespace";
    EXPECT_EQ(log, apptest::Log{"browse 12"});

    // With an outside code editor the key goes on the clipboard, and the window still shows it.
    AppOptions->CustomCodeEditor = true;
    openDocument("CODE", "/src/order.h");
    OpenLinkedDocument("order.h", "CODE", "", "Order", 0);
    EXPECT_EQ(clipboardText(), "Order");
    // The clipboard copy is an addition, not a replacement: the open window is still searched for
    // the same key.
    EXPECT_EQ(keys.back(), "Order");
}

TEST_F(LinkedDocuments, ABareNameOpensFromANamespaceFolderAndItsKeyIsSelected)
{
    useDictionary();
    // The file lies in ns1 in small letters, while the link names it in capitals and without a
    // folder.
    write(QStringLiteral("ns1/notes.txt"), "alpha\r\nbeta\r\ngamma\r\n");
    BoxRecorder boxes;
    OpenLinkedDocument("NOTES.TXT", "TEXT", "beta", "", 0);
    EXPECT_TRUE(boxes.seen.empty());
    const QList<QMdiSubWindow *> windows = frame->MdiArea()->subWindowList();
    ASSERT_EQ(windows.size(), 1);
    // A real editor window is opened here, so the result is read from its selection and not from
    // the log.
    auto *edit = qobject_cast<TEditForm *>(windows[0]->widget());
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->Memo->textCursor().selectedText(), QStringLiteral("beta"));

    // Followed again, the open window is used.
    OpenLinkedDocument("notes.txt", "TEXT", "gamma", "", 0);
    EXPECT_EQ(frame->MdiArea()->subWindowList().size(), 1);
    // The selection moves from beta to gamma in the same editor, so the second link searched the
    // open text again.
    EXPECT_EQ(edit->Memo->textCursor().selectedText(), QStringLiteral("gamma"));
}

} // namespace
