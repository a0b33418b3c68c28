/*
 * Tests a text search over folders, from its plain functions up to the dialog and its place in the
 * main window. The function tests follow the data: FindText finds a place in one text,
 * SearchTextForHits makes result lines from a text, CollectSearchFiles and SearchFiles do the same
 * for files on disk, and ParseGlobalSearchResult reads a result line back into a path and a line
 * number. The dialog tests run on a frame fixture and share the global AppOptions, set to factory
 * defaults before each test, as well as global hooks that a test may replace.
 */
#include "AppTestSupport.h"

#include "app/options/AppOptions.h"
#include "app/search/GlobalTextSearch.h"
#include "app/search/TGlobalSearchDlg.h"
#include "app/search/TTextHitViewer.h"
#include "app/services/ToolWindowServices.h"
#include "app/toolwindows/ToolWindowCommands.h"
#include "app/core/ToolWindows.h"
#include "platform/CodePage.h"
#include "runtime/services/ExternalToolServices.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QTemporaryDir>

#include <functional>
#include <utility>

namespace {

// Opened without text mode, so the CR and LF bytes reach the disk exactly as given. The file is
// closed and flushed when the helper returns, before a test reads it. A failed open is recorded
// but leaves only this helper, and the calling test goes on.
void writeFile(const QString &path, const std::string &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes.data(), qint64(bytes.size()));
}

// Searches one text in memory under the fixed name "f.c", so expected lines need no real path.
// Each call starts with an empty list.
std::vector<std::string> hitsIn(const std::string &text, const GlobalSearchSettings &settings)
{
    std::vector<std::string> results;
    SearchTextForHits("f.c", text, settings, results);
    return results;
}

// The flags go by position: case, whole words, wildcards. So find("a*;", false, false, true) is a
// wildcard search in either case.
GlobalSearchSettings find(const std::string &text, bool caseSensitive = false, bool wholeWords = false,
                          bool wildcards = false)
{
    GlobalSearchSettings s;
    s.findText = text;
    s.caseSensitive = caseSensitive;
    s.wholeWords = wholeWords;
    s.wildcards = wildcards;
    return s;
}

// A window placed in an MDI area has its QMdiSubWindow as direct parent. The result is null when
// the window has no parent or the parent is something else.
QMdiSubWindow *subWindowHolding(const QWidget *window)
{
    return qobject_cast<QMdiSubWindow *>(window->parentWidget());
}

} // namespace

TEST(GlobalTextSearch, FindTextPlacesHits)
{
    // Places count from 1 and both ends are included: in "concat cat" the first "cat" covers
    // characters 4 to 6 and the second 8 to 10. A miss gives 0 for both. In the wildcard rows '*'
    // spans "bc" and '%' stands for the single "b".
    struct Case {
        const char *text, *sought;
        int start;
        bool wildcards, wholeWords;
        int place, end;
    } cases[] = {
        {"concat cat", "cat", 0, false, false, 4, 6},
        {"concat cat", "cat", 0, false, true, 8, 10},  // the whole word only
        {"concat cat", "cat", 6, false, false, 8, 10}, // from an offset
        {"cat9 cat_", "cat", 0, false, true, 6, 8},    // a digit touches; '_' is no letter or digit
        {"xcat catx", "cat", 0, false, true, 0, 0},
        {"x = abc;", "a*;", 0, true, false, 5, 8},
        {"x = abc;", "a%c", 0, true, false, 5, 7},
        {"nothing", "zzz", 0, false, false, 0, 0},
        {"short", "cat", 9, false, false, 0, 0}, // start beyond the text
    };
    for (const Case &c : cases) {
        // Starts at a value no case expects, so a miss passes only if FindText itself writes the
        // 0.
        int end = -1;
        EXPECT_EQ(FindText(c.text, c.sought, c.start, c.wildcards, true, c.wholeWords, end), c.place)
            << c.text << " / " << c.sought;
        EXPECT_EQ(end, c.end) << c.text << " / " << c.sought;
    }
}

TEST(GlobalTextSearch, ResultLinesNameFileLineAndTrimmedText)
{
    // Two hits on one line give two lines with the same number; case is ignored unless asked.
    EXPECT_EQ(hitsIn("first\r\n\t cat and CAT  \r\nlast", find("cat")),
              (std::vector<std::string>{"f.c [2]   cat and CAT", "f.c [2]   cat and CAT"}));
    // With exact case only the second word counts, so the line is listed once. The tab and spaces
    // around the text are trimmed, while the three spaces after the bracket belong to the result
    // format.
    EXPECT_EQ(hitsIn("first\r\n\t cat and CAT  \r\nlast", find("CAT", true)),
              (std::vector<std::string>{"f.c [2]   cat and CAT"}));
    EXPECT_EQ(hitsIn("concat cat", find("cat", false, true)), (std::vector<std::string>{"f.c [1]   concat cat"}));

    // Lines end in CR LF, a lone CR or a lone LF alike.
    EXPECT_EQ(hitsIn("a\nb\rc\r\nd hit", find("hit")), (std::vector<std::string>{"f.c [4]   d hit"}));
    EXPECT_EQ(hitsIn("\nhit", find("hit")), (std::vector<std::string>{"f.c [2]   hit"}));

    // A wildcard hit is on the line of its last character, and the next search starts after it.
    EXPECT_EQ(hitsIn("ab;\r\nab;", find("a*;", false, false, true)),
              (std::vector<std::string>{"f.c [1]   ab;", "f.c [2]   ab;"}));

    // The prefix, 400 letters and the word make 413 characters, well over the limit. The hit is
    // still listed, though the match itself lies in the part that is cut away.
    const std::string longLine(400, 'x');
    const auto cut = hitsIn(longLine + "hit", find("hit"));
    ASSERT_EQ(cut.size(), 1u);
    EXPECT_EQ(cut[0].size(), kResultLineLimit);

    // The limit counts characters: a folder named in Greek (its letters stored as references) keeps
    // the file's name, the line and the match, and a cut never halves a reference.
    const QString greek = QStringLiteral("/home/u/XML \u0395\u03bb\u03bb\u03ac\u03b4\u03b1/"
                                         "\u0395\u03bb\u03bb\u03ac\u03b4\u03b1.xml");
    // Shown, this line has 46 characters. Its stored form is longer, because each of the twelve
    // Greek letters takes a whole reference, so a limit counted in bytes could cut it too early.
    const std::string line = GlobalSearchResultLine(platform::toCp1252(greek), 3, "<a>hit</a>");
    EXPECT_EQ(platform::fromCp1252(line), greek + QStringLiteral(" [3]   <a>hit</a>"));
    const QString cyrillicLine = QString(200, QChar(0x41a));
    const QString shown = platform::fromCp1252(GlobalSearchResultLine("f.c", 1, platform::toCp1252(cyrillicLine)));
    EXPECT_EQ(shown.size(), qsizetype(kResultLineLimit));
    // Ten is the length of "f.c [1]   ", so the letters fill exactly what the limit leaves. Half a
    // reference at the cut would show up here as stray characters.
    EXPECT_EQ(shown, QStringLiteral("f.c [1]   ") + cyrillicLine.left(qsizetype(kResultLineLimit) - 10));
}

TEST(GlobalTextSearch, ResultLinesParseBack)
{
    std::string path;
    int line = 0;
    // Only the bracket holding the line number may split the line: "[b]" is not a number, and
    // "[3]" comes later, in the quoted text.
    ASSERT_TRUE(ParseGlobalSearchResult("/tmp/a [b]/x.c [12]   int a [3];", path, line));
    EXPECT_EQ(path, "/tmp/a [b]/x.c");
    EXPECT_EQ(line, 12);
    // A line is refused without a number, with number 0, since lines count from 1, or with nothing
    // before the bracket to name a file.
    EXPECT_FALSE(ParseGlobalSearchResult("no line number here", path, line));
    EXPECT_FALSE(ParseGlobalSearchResult("x.c [0]   zero", path, line));
    EXPECT_FALSE(ParseGlobalSearchResult(" [3]   no path", path, line));
}

TEST(GlobalTextSearch, AFolderNamedLikeALineNumberStillOpensTheFile)
{
    QTemporaryDir dir;
    QDir(dir.path()).mkpath(QStringLiteral("Backup [2]"));
    const QString file = dir.filePath(QStringLiteral("Backup [2]/x.c"));
    writeFile(file, "int a;\n");
    const std::string named = platform::toCp1252(file);
    std::string path;
    int line = 0;
    ASSERT_TRUE(ParseGlobalSearchResult(named + " [7]   int a [3];", path, line));
    EXPECT_EQ(path, named);
    EXPECT_EQ(line, 7);
    // A file that is gone is still named as best the line allows.
    ASSERT_TRUE(ParseGlobalSearchResult("/gone/Backup [2]/x.c [7]   int a;", path, line));
    // With no file on disk to decide, the first bracketed number wins, so the path ends before "
    // [2]" and the line becomes 2.
    EXPECT_EQ(path, "/gone/Backup");
    EXPECT_EQ(line, 2);
}

TEST(GlobalTextSearch, FilesOfFolderByExtension)
{
    QTemporaryDir dir;
    // Near misses stand beside the real matches: "e.cpp" only begins with the extension, "gc" ends
    // in the letter but has no dot, and ".c" has nothing before it.
    for (const char *name : {"a.c", "B.C", "c.h", "d.H", "e.cpp", "f.txt", "gc", ".c"})
        writeFile(dir.filePath(QString::fromLatin1(name)), "x");
    QDir(dir.path()).mkdir(QStringLiteral("sub"));
    writeFile(dir.filePath(QStringLiteral("sub/h.c")), "x");

    auto names = [&](const std::string &extensions) {
        QStringList found;
        for (const QString &f : CollectSearchFiles({dir.path()}, SearchFilterOf(extensions)))
            found << QFileInfo(f).fileName();
        found.sort();
        return found;
    };
    // Extensions match in either case, and sub/h.c is absent because a folder's subfolders are not
    // searched unless they are listed themselves.
    EXPECT_EQ(names(".c;.h"), (QStringList{"B.C", "a.c", "c.h", "d.H"}));
    EXPECT_EQ(names("c;h"), QStringList{}); // no dot: nothing
    // The filter is put in upper case and a slash becomes '*', while the separator and the space
    // after it stay.
    EXPECT_EQ(SearchFilterOf(".c; .h/x"), ".C; .H*X");
}

TEST(GlobalTextSearch, FolderTreeIsDepthFirst)
{
    QTemporaryDir dir;
    QDir root(dir.path());
    for (const char *sub : {"a/x", "a/y", "b"})
        root.mkpath(QString::fromLatin1(sub));
    writeFile(root.filePath(QStringLiteral("file.c")), "x");
    // A folder comes before its own subfolders, and these before its next sibling. The starting
    // folder and plain files are not in the list.
    EXPECT_EQ(FolderTreeOf(dir.path()),
              (QStringList{root.filePath("a"), root.filePath("a/x"), root.filePath("a/y"), root.filePath("b")}));
}

TEST(GlobalTextSearch, SearchSkipsBinaryListsUnreadableAndStopsOnCancel)
{
    QTemporaryDir dir;
    QDir root(dir.path());
    writeFile(root.filePath("text.c"), "int cat;\nint dog;\n");
    // The length is given because a string built from the bare literal would stop at the zero
    // byte, and the file would then no longer be binary.
    writeFile(root.filePath("blob.c"), std::string("cat\0cat", 7));
    // A folder whose name fits the filter is collected like a file, which makes the third entry.
    // It cannot be read as one, so the search has to report it.
    root.mkdir("folder.c");
    const QStringList files = CollectSearchFiles({dir.path()}, SearchFilterOf(".c"));
    ASSERT_EQ(files.size(), 3);

    std::atomic<bool> cancel{false};
    std::vector<std::string> hits;
    // Lines are added to the list rather than assigned, so the result holds however many calls
    // they arrive in.
    const GlobalSearchOutcome outcome = SearchFiles(files, find("cat"), cancel, [&](auto &&lines, int) {
        hits.insert(hits.end(), lines.begin(), lines.end());
    });
    EXPECT_EQ(hits, (std::vector<std::string>{platform::toCp1252(root.filePath("text.c")) + " [1]   int cat;"}));
    EXPECT_EQ(outcome.skippedBinaryFiles, 1);
    EXPECT_EQ(outcome.unreadable, (std::vector<std::string>{platform::toCp1252(root.filePath("folder.c"))}));

    // The flag is set before the search begins, so not even the first file may deliver lines.
    cancel = true;
    int calls = 0;
    const GlobalSearchOutcome stopped = SearchFiles(files, find("cat"), cancel, [&](auto &&, int) { ++calls; });
    EXPECT_TRUE(stopped.cancelled);
    EXPECT_EQ(calls, 0);
}

// Files are searched as the text they hold, UTF-8 or the program's own Windows-1252: a word typed in
// any script (stored with references for what the code page lacks) finds itself, in either case.
TEST(GlobalTextSearch, FindsWordsOfAnyScriptInUtf8AndWindows1252Files)
{
    QTemporaryDir dir;
    QDir root(dir.path());
    const QString line = QStringLiteral(
        "\u0421\u043f\u0435\u0446\u0438\u0444\u0456\u043a\u0430\u0446\u0456\u044f: "
        "\u043f\u043e\u0448\u0443\u043a \u03b1\u03bd\u03b1\u03b6\u03ae\u03c4\u03b7\u03c3\u03b7 "
        "\u691c\u7d22 \U0001F50D caf\u00e9");
    writeFile(root.filePath("utf8.SPC"), line.toUtf8().toStdString() + "\r\n");
    // The same text behind a UTF-8 byte order mark, which must not keep its words from being
    // found.
    writeFile(root.filePath("bom.SPC"), "\xef\xbb\xbf" + line.toUtf8().toStdString() + "\r\n");
    writeFile(root.filePath("old.SPC"), "caf\xe9 au lait\r\n");
    const QStringList files = CollectSearchFiles({dir.path()}, SearchFilterOf(".SPC"));
    ASSERT_EQ(files.size(), 3);
    struct Case {
        QString word;
        bool caseSensitive;
        int hits;
    };
    // The first two files hold the same line, so a word from it gives 2 hits. Only the last word
    // is also in old.SPC, which makes 3. The fourth row gives 0 because the text has a capital
    // first letter and exact case is asked.
    const Case cases[] = {
        {QStringLiteral("\u043f\u043e\u0448\u0443\u043a"), true, 2},
        {QStringLiteral("\u0441\u043f\u0435\u0446\u0438\u0444\u0456\u043a\u0430\u0446\u0456\u044f"), false, 2},
        {QStringLiteral("\u0421\u041f\u0415\u0426\u0418\u0424\u0406\u041a\u0410\u0426\u0406\u042f"), false, 2},
        {QStringLiteral("\u0441\u043f\u0435\u0446\u0438\u0444\u0456\u043a\u0430\u0446\u0456\u044f"), true, 0},
        {QStringLiteral("\u0391\u039d\u0391\u0396\u0389\u03a4\u0397\u03a3\u0397"), false, 2},
        {QStringLiteral("\u691c\u7d22"), true, 2},
        {QStringLiteral("\U0001F50D"), true, 2},
        {QStringLiteral("CAF\u00c9"), false, 3},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.word.toStdString());
        std::atomic<bool> cancel{false};
        std::vector<std::string> hits;
        SearchFiles(files, find(platform::toCp1252(c.word), c.caseSensitive), cancel,
                    [&](auto &&lines, int) { hits.insert(hits.end(), lines.begin(), lines.end()); });
        ASSERT_EQ(int(hits.size()), c.hits);
        // The hit line shows the letters, not the bytes of their encoding.
        for (const std::string &hit : hits) {
            // old.SPC holds a different line, so it is left out of this comparison.
            if (hit.find("old.SPC") == std::string::npos) {
                EXPECT_TRUE(platform::fromCp1252(hit).endsWith(line)) << hit;
            }
        }
    }
}

// Gives each dialog test a main frame and options at their defaults, so settings saved by one test
// do not reach the next.
class GlobalSearchWindowTest : public apptest::FrameFixture {
protected:
    void SetUp() override
    {
        FrameFixture::SetUp();
        CreateAppOptions();
        SetFactoryDefaults();
    }
    void TearDown() override
    {
        // A test may leave a hook that refers to its own local variables. These are gone once the
        // test body ends, so the hook is removed before the frame is taken down.
        ExternalToolHooks.OpenInsideEditor.Unregister();
        FrameFixture::TearDown();
    }
};

TEST_F(GlobalSearchWindowTest, SearchAppendsHitsAndReportsUnreadableFiles)
{
    apptest::BoxRecorder boxes;
    QTemporaryDir dir;
    QDir root(dir.path());
    writeFile(root.filePath("one.c"), "cat\r\nconcat cat\r\n");
    // This folder plays two parts: as a subfolder it becomes the second entry of the folder list,
    // and by its name it passes the ".c" filter and turns up as an unreadable file.
    root.mkdir("broken.c");

    TGlobalSearchDlg dlg;
    dlg.Init();
    dlg.AddFolder(dir.path(), true);
    dlg.AddFolder(dir.path(), true); // listed once, subfolders too
    EXPECT_EQ(dlg.FolderListBox->count(), 2);
    dlg.FindTextEdit->setText("cat");
    dlg.WholeWordsCheckBox->setChecked(true);
    dlg.FilterEdit->setText(".c");
    dlg.ResultsListBox->addItem("kept from before");

    dlg.SearchBtnClick();
    // The search runs on after the click returns, so the results are read only when Searching()
    // turns false.
    ASSERT_TRUE(apptest::WaitFor([&] { return !dlg.Searching(); }));
    ASSERT_EQ(dlg.ResultsListBox->count(), 3);
    EXPECT_EQ(dlg.ResultsListBox->item(0)->text(), "kept from before");
    EXPECT_EQ(dlg.ResultsListBox->item(2)->text(), root.filePath("one.c") + " [2]   concat cat");
    // The label counts the rows in the list, the earlier one included, not just the new hits.
    EXPECT_EQ(dlg.ResultsLabel->text(), "Search Results: 3");
    ASSERT_EQ(boxes.seen.size(), 1u);
    EXPECT_NE(boxes.seen[0].text.find("UNREADABLE FILE"), std::string::npos);
    EXPECT_NE(boxes.seen[0].text.find(platform::toCp1252(root.filePath("broken.c"))), std::string::npos);
}

TEST_F(GlobalSearchWindowTest, ClosingKeepsSettingsAndRetainsListsOnlyWhenAsked)
{
    TGlobalSearchDlg dlg;
    dlg.Init();
    dlg.FindTextEdit->setText("needle");
    dlg.CaseSensitiveCheckBox->setChecked(true);
    dlg.AddFolder("/tmp/a", false);
    dlg.ResultsListBox->addItem("/tmp/a/x.c [1]   needle");

    dlg.SaveCheckBox->setChecked(false);
    // Called directly, so the dialog object and its lists live on for the second round. With the
    // box unticked the search settings are still stored, but both lists are stored empty.
    dlg.FormClose();
    EXPECT_EQ(AppOptions->GlobalFindText, "needle");
    EXPECT_TRUE(AppOptions->GlobalCaseSensitive);
    EXPECT_EQ(AppOptions->GlobalFolderList, "");
    EXPECT_EQ(AppOptions->GlobalSearchResults, "");

    dlg.SaveCheckBox->setChecked(true);
    dlg.AddFolder("/tmp/b", false);
    dlg.FormClose();
    // Folders are joined with "$|~" between them. "/tmp/a" is still here because the first close
    // emptied only the stored options, not the list on screen.
    EXPECT_EQ(AppOptions->GlobalFolderList, "/tmp/a$|~/tmp/b");

    // A second dialog shares nothing with the first but AppOptions, so what it shows after Init
    // came through the stored strings.
    TGlobalSearchDlg next;
    next.Init();
    EXPECT_EQ(next.FolderListBox->count(), 2);
    EXPECT_EQ(next.ResultsListBox->count(), 1);
    EXPECT_TRUE(next.RemoveAllFoldersBtn->isEnabled());
    EXPECT_FALSE(next.RemoveFolderBtn->isEnabled());
}

TEST_F(GlobalSearchWindowTest, ClickingAHitSelectsItsLine)
{
    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath("code.c");
    writeFile(path, "zero\none\ntwo hit\nthree\n");

    // An open document of that file: its window comes forward and the line is selected.
    apptest::RecordingView *view = apptest::OpenWindow(*frame, "CODE", &log);
    // The file name is what links a result line to an open document, so the made-up document takes
    // the path of the real file.
    view->fDocument->fFilename = platform::FilePath::fromQString(path);
    auto *memo = new QPlainTextEdit(view->fDocument->fMainForm);
    memo->setPlainText("zero\none\ntwo hit\nthree\n");

    TGlobalSearchDlg dlg;
    dlg.ResultsListBox->addItem(path + " [3]   two hit");
    // The click handler takes no row, so the current row is set first.
    dlg.ResultsListBox->setCurrentRow(0);
    dlg.ResultsListBoxClick();
    // Qt gives a line break inside a selection as U+2029, so the selection covers the whole line
    // including its end.
    EXPECT_EQ(memo->textCursor().selectedText(), QString("two hit") + QChar(0x2029));

    // No window for the file and no code windows: a read-only view at the line.
    view->fDocument->fFilename = platform::FilePath::fromFileSystem("elsewhere.c");
    int asked = 0;
    ExternalToolHooks.OpenInsideEditor.Replace([&](InsideEditorKind, const platform::FilePath &, bool) { ++asked; });
    dlg.ResultsListBoxClick();
    EXPECT_EQ(asked, 1);
    TTextHitViewer *viewer = nullptr;
    // The viewer is not handed back to the caller, so it is looked up among the application's
    // top-level windows, passing over hidden ones.
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *v = qobject_cast<TTextHitViewer *>(w); v && v->isVisible())
            viewer = v;
    ASSERT_NE(viewer, nullptr);
    EXPECT_EQ(viewer->TextMemo->textCursor().selectedText(), QString("two hit") + QChar(0x2029));
    viewer->close();
}

// However the user puts the shown window away (its frame's close button, closing the dialog, or
// Escape), nothing of it stays in the main window's work area, and the menu item shows it again.
TEST_F(GlobalSearchWindowTest, PuttingTheWindowAwayLeavesNoFrameInTheWorkArea)
{
    // DoGlobalSearch gets its window through this hook, so the hook must be in place before the
    // first call.
    ToolWindowHooks.MakeGlobalSearchWindow.Replace([](QWidget *owner) -> QWidget * {
        auto *window = new TGlobalSearchDlg(owner);
        window->Init();
        return window;
    });
    QMdiArea *area = frame->MdiArea();
    ASSERT_NE(area, nullptr);
    // A frame released with deleteLater stays in the area until its deferred delete is handled. No
    // event loop runs here, so those events are sent by hand before counting.
    const auto framesLeft = [area] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return area->subWindowList().size();
    };
    // The three ways enter by different doors: the surrounding frame, the dialog's own close, and
    // reject(), which is what QDialog calls for Escape.
    const std::pair<const char *, std::function<void(TGlobalSearchDlg *)>> ways[] = {
        {"the frame's close button", [](TGlobalSearchDlg *dlg) { subWindowHolding(dlg)->close(); }},
        {"the dialog closed", [](TGlobalSearchDlg *dlg) { dlg->close(); }},
        {"Escape", [](TGlobalSearchDlg *dlg) { dlg->reject(); }},
    };
    for (const auto &[way, putAway] : ways) {
        DoGlobalSearch();
        auto *dlg = qobject_cast<TGlobalSearchDlg *>(GlobalSearchWindow.data());
        ASSERT_NE(dlg, nullptr) << way;
        ASSERT_TRUE(ToolWindowVisible(dlg)) << way;
        ASSERT_NE(subWindowHolding(dlg), nullptr) << way;
        EXPECT_EQ(framesLeft(), 1) << way;

        // Each round types its own text, so a value left in AppOptions by an earlier round cannot
        // pass for this one.
        dlg->FindTextEdit->setText(QString::fromLatin1(way));
        putAway(dlg);
        EXPECT_FALSE(ToolWindowVisible(dlg)) << way;
        EXPECT_EQ(framesLeft(), 0) << way;
        EXPECT_EQ(AppOptions->GlobalFindText, way) << "the settings are kept";
        EXPECT_EQ(GlobalSearchWindow.data(), dlg) << way << ": hidden, not freed";
    }
    // Putting the window away only hides it, and the rounds reuse it, so the test frees it at the
    // end.
    delete GlobalSearchWindow.data();
}
