// File and folder tags and anchor counters: paths relative to the script and report folders and
// full ones, WRITEFILE's pending output and anchor names, READFILE splicing (and its nesting
// limit), PROCESSFILE, and the counters' forms.
#include "platform/FilePath.h"
#include "ScriptRunFixture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <string>
#include <vector>

namespace filetagstest {

using scriptrun::RunResult;

// Runs file, folder and anchor tags in a temporary tree and checks both the script's output and
// the files left behind. The scripts folder serves as fScriptPath and the report folder as
// fDirectoryName, so a bare name shows by its result which of the two a tag looks in. Tests lay
// out their input with put(), run through runHere() or, where other folders or none are needed,
// run(), and read the results with get().
class FileTags : public scriptrun::ScriptRunTest {
protected:
    void SetUp() override
    {
        ScriptRunTest::SetUp();
        ASSERT_TRUE(root.isValid());
        QDir(root.path()).mkpath("scripts");
        QDir(root.path()).mkpath("report");
        // Both folder texts end in a slash, so a file name can be appended directly.
        scripts = root.path().toStdString() + "/scripts/";
        report = root.path().toStdString() + "/report/";
        // Fixed here because the files named by anchor tags get this extension, as in
        // anchor7-1.html.
        AppOptions->HTMLExt = ".html";
    }

    // The file is opened without text mode, so bytes land exactly as given and "\n" stays a single
    // byte. A failed ASSERT leaves only this function; the calling test goes on.
    static void put(const std::string &path, const std::string &text)
    {
        QFile out(QString::fromStdString(path));
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(text.data(), qint64(text.size()));
    }
    // A file that cannot be opened gives "<missing>", which keeps it apart from an empty file.
    // Line ends are not translated, so "\r\n" can be checked.
    static std::string get(const std::string &path)
    {
        QFile in(QString::fromStdString(path));
        return in.open(QIODevice::ReadOnly) ? in.readAll().toStdString() : std::string("<missing>");
    }
    static bool exists(const std::string &path) { return QFile::exists(QString::fromStdString(path)); }

    // The callback sets both folders on the interpreter that run() uses for this script.
    RunResult runHere(const std::string &script)
    {
        return run(script, [this](ScriptInterpreter &s) {
            s.fScriptPath = platform::FilePath::fromFileSystem(scripts);
            s.fDirectoryName = platform::FilePath::fromFileSystem(report);
        });
    }

    QTemporaryDir root;
    std::string scripts, report;
};

TEST_F(FileTags, FolderTagsResolveRelativeAndFullPaths)
{
    // Each file sits in one folder only: here.txt in the report folder and elsewhere.txt in the
    // scripts folder, so the bare names give "1" and "0".
    put(scripts + "Logo.gif", "GIF");
    put(report + "here.txt", "x");
    put(scripts + "elsewhere.txt", "y");
    const std::string full = scripts + "elsewhere.txt";
    // The cases share the files on disk, so their order matters: here.txt is deleted only after
    // the cases that look for it. COPYFILE prints 1 or 0 itself, so a copy followed by FILEEXISTS
    // reads "11", while DELETEFILE prints nothing.
    const struct {
        const char *what;
        std::string script;
        std::string output;
    } cases[] = {
        {"GETFILE leaves the quoted name", "<img src=%%GetFile\"Logo.gif\">", "<img src=\"Logo.gif\">"},
        {"FILEEXISTS looks in the report folder", "%%FileExists\"here.txt\"%%FileExists\"elsewhere.txt\"", "10"},
        {"a full path is used as it is", "%%FileExists\"" + full + "\"", "1"},
        {"a name without a dot is a variable", "%%SV\"f='here.txt'\"%%FileExists\"f\"", "1"},
        {"COPYFILE uses its paths as given",
         "%%CopyFile\"" + full + ";" + report + "copied.txt\"%%FileExists\"copied.txt\"", "11"},
        {"COPYFILE of a missing file", "%%CopyFile\"" + scripts + "none.txt;" + report + "none.txt\"", "0"},
        {"DELETEFILE in the report folder", "%%DeleteFile\"here.txt\"%%FileExists\"here.txt\"", "0"},
        {"folders read and moved",
         "%%ResetOutputPath\"sub/\"%%GetOutputPath|%%SetInputPath\"" + report + "\"%%GetInputPath",
         report + "sub/|" + report},
    };
    for (const auto &c : cases) {
        const RunResult result = runHere(c.script);
        EXPECT_EQ(result.error, 0) << c.what << ": " << result.message;
        EXPECT_EQ(result.output, c.output) << c.what;
    }
    // GETFILE printed just the quoted name, so this is the proof that it also copied the file from
    // the scripts folder to the report folder.
    EXPECT_EQ(get(report + "Logo.gif"), "GIF");
}

// Script and report folders named in letters beyond Windows-1252 (Cyrillic, Greek, CJK, an emoji): the
// files land in them under their own names, and a folder handed to the script is its text, the letters
// as references, which names the same folder again when the script gives it back.
TEST_F(FileTags, FoldersInAnyScriptKeepTheirLettersAndReadBackAsTheSameFolder)
{
    const QString named = root.path()
                          + QStringLiteral("/\u0417\u0432\u0456\u0442 \u03b1\u03b2 \u5831\u544a \U0001F4C1");
    ASSERT_TRUE(QDir().mkpath(named));
    const platform::FilePath folder = platform::FilePath::fromQString(named + "/");
    {
        QFile in(named + "/part.txt");
        ASSERT_TRUE(in.open(QIODevice::WriteOnly));
        in.write("spliced");
    }
    // WRITEFILE takes "page" out of the output, so the result begins with the 1 from FILEEXISTS.
    // One folder plays both parts here, which is why READFILE and WRITEFILE meet in it.
    const RunResult result = run(
        "page%%WriteFile\"page.html\"%%FileExists\"page.html\"|%%ReadFile\"part.txt\"|%%GetOutputPath|%%GetInputPath",
        [&](ScriptInterpreter &s) {
            s.fScriptPath = folder;
            s.fDirectoryName = folder;
        });
    EXPECT_EQ(result.error, 0) << result.message;
    QFile page(named + "/page.html");
    ASSERT_TRUE(page.open(QIODevice::ReadOnly));
    EXPECT_EQ(page.readAll().toStdString(), "page");
    EXPECT_EQ(result.output, "1|spliced|" + folder.inMessage() + "|" + folder.inMessage());
    // 0xD0 is the first UTF-8 byte of some of the Cyrillic letters in the folder name, such as
    // U+0417.
    EXPECT_EQ(folder.inMessage().find('\xd0'), std::string::npos) << "the script's text holds no UTF-8 bytes";
    // Reading the text back must give an equal path, or a script could not hand a folder it was
    // given to another tag.
    EXPECT_EQ(platform::FilePath::fromRecorded(folder.inMessage()), folder);
}

TEST_F(FileTags, WriteFileTakesThePendingOutput)
{
    // The anchor tag inside the quotes makes the file name. Its number loses the leading zeros and
    // its count goes up with each use, so the same tag text names anchor7-1.html and then
    // anchor7-2.html.
    const RunResult result = runHere("one\n%%WriteFile\"first.txt\"two\n%%WriteFile\"%%Anchor007\"three"
                                     "%%WriteFile\"%%Anchor007\"%%AnchorCount007|%%ResetAnchors%%AnchorCount007");
    EXPECT_EQ(result.error, 0) << result.message;
    // The "\n" of the script is written to the file as "\r\n".
    EXPECT_EQ(get(report + "first.txt"), "one\r\n");
    // The text between two WRITEFILEs goes to the second file only.
    EXPECT_EQ(get(report + "anchor7-1.html"), "two\r\n");
    EXPECT_EQ(get(report + "anchor7-2.html"), "three");
    // After two anchors the count reads 3, the number the next anchor would get; resetting brings
    // it back to 1.
    EXPECT_EQ(result.output, "3|1");
}

TEST_F(FileTags, WriteFileAsksBeforeReplacing)
{
    const bool saved = Interactive;
    // Interactive is a global, so its old value is saved and put back after the loop.
    Interactive = true;
    for (const BoxAnswer answer : {BoxAnswer::Ok, BoxAnswer::Cancel}) {
        // The file is written anew for each answer, since the Ok round replaces its text.
        put(report + "kept.txt", "old");
        std::vector<std::string> asked;
        // The handler refers to asked and answer, which live for one round of the loop, so it is
        // taken out again before the round ends.
        const MessageBoxHandler previous = SetMessageBoxHandler([&](const BoxRequest &request) {
            asked.push_back(request.text);
            return answer;
        });
        run("new%%WriteFile\"kept.txt\"",
            [this](ScriptInterpreter &s) { s.fDirectoryName = platform::FilePath::fromFileSystem(report); });
        SetMessageBoxHandler(previous);
        ASSERT_EQ(asked.size(), 1u);
        EXPECT_EQ(asked[0], "Replace existing file, " + report + "kept.txt?");
        // Ok replaces the old text and Cancel leaves the file as it was.
        EXPECT_EQ(get(report + "kept.txt"), answer == BoxAnswer::Ok ? "new" : "old");
    }
    Interactive = saved;
}

TEST_F(FileTags, ReadFileSplicesFilesIntoTheScript)
{
    // The spliced tag is evaluated, so "[%%GV"1+2"]" prints [3], and the file's "\n" comes out as
    // "\r\n".
    put(scripts + "part.inc", "[%%GV\"1+2\"]\n");
    // Prints one x per level before reading itself again, so the number of x's in the output
    // equals kMaxStackLevel when the run stops.
    put(scripts + "self.inc", "x%%ReadFile\"self.inc\"");
    const struct {
        const char *what;
        std::string script;
        std::string output;
        std::string message; // the start of the stopping message; empty: none
    } cases[] = {
        {"its tags run right after it", "a%%ReadFile\"part.inc\"b", "a[3]\r\nb", ""},
        {"a variable names the file", "%%SV\"f='part.inc'\"%%ReadFile\"f\"", "[3]\r\n", ""},
        {"a full path", "%%ReadFile\"" + scripts + "part.inc\"", "[3]\r\n", ""},
        {"twice in a row", "%%ReadFile\"part.inc\"%%ReadFile\"part.inc\"", "[3]\r\n[3]\r\n", ""},
        {"a missing file stops the run", "%%ReadFile\"none.inc\"", "", "FILE UNAVAILABLE"},
        {"a file that reads itself stops at the nesting limit", "%%ReadFile\"self.inc\"",
         std::string(std::size_t(ScriptInterpreter::kMaxStackLevel), 'x'), "FILES READ TOO DEEPLY"},
    };
    for (const auto &c : cases) {
        const RunResult result = runHere(c.script);
        EXPECT_EQ(result.output, c.output) << c.what;
        // Stopping messages are compared only over the length of the expected start. The output is
        // checked for stopped runs too, as the text printed before the stop is kept.
        if (c.message.empty())
            EXPECT_EQ(result.error, 0) << c.what << ": " << result.message;
        else
            EXPECT_EQ(result.message.substr(0, c.message.size()), c.message) << c.what;
    }
}

// The inner file shares the caller's variables: v goes from 1 to 2 inside and is still 2
// afterwards. Its own PROCESSFILE adds "leaf" before the closing bracket, which gives "<(2leaf)>2"
// before the missing file stops the run.
TEST_F(FileTags, ProcessFileRunsAFileInPlace)
{
    put(scripts + "inner.hs", "(%%SV\"v=v+1\"%%GV\"v\"%%ProcessFile\"leaf.hs\")");
    put(scripts + "leaf.hs", "leaf");
    const RunResult result = runHere("%%SV\"v=1\"<%%ProcessFile\"inner.hs\">%%GV\"v\"%%ProcessFile\"gone.hs\"");
    EXPECT_EQ(result.output, "<(2leaf)>2");
    // 16 is the length of "FILE UNAVAILABLE".
    EXPECT_EQ(result.message.substr(0, 16), "FILE UNAVAILABLE");
}

TEST_F(FileTags, AnchorCountersCountPerNumber)
{
    // ANCHOR and ANCHORCOUNTER advance the counter of their number, while ANCHORCOUNT shows the
    // next value without using it up: two uses of 012 print 1 and 2, then the count prints 3.
    // Exactly three characters must follow the name. If one is not a digit, as in 0x1, the tag
    // prints nothing and the run goes on; two or four digits give INVALID TAG.
    const struct {
        const char *script;
        const char *output;
        bool invalid;
    } cases[] = {
        {"%%Anchor007 %%Anchor007 %%AnchorCount007 %%Anchor008", "anchor7-1 anchor7-2 3 anchor8-1", false},
        {"%%AnchorCounter012 %%AnchorCounter012 %%AnchorCount012", "1 2 3", false},
        {"%%Anchor999%%ResetAnchors %%Anchor999", "anchor999-1 anchor999-1", false},
        {"[%%AnchorCount0x1][%%AnchorCounter1x2][%%AnchorCount001]", "[][][1]", false},
        {"%%AnchorCounter12", "", true},
        {"%%Anchor07", "", true},
        {"%%Anchor0071", "", true},
    };
    for (const auto &c : cases) {
        const RunResult result = run(c.script);
        // rfind with position 0 can match only at the start, so this is true just when the message
        // begins with INVALID TAG.
        EXPECT_EQ(result.message.rfind("INVALID TAG", 0) == 0, c.invalid) << c.script << ": " << result.message;
        EXPECT_EQ(result.output, c.output) << c.script;
    }
}

} // namespace filetagstest
