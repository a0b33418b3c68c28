// The general tags: the report's name and author, dates and times in the user's formats, folders,
// the language code, run switches and the tags that rewrite or ignore output.
#include "app/core/AppGlobals.h"
#include "runtime/files/FolderOptions.h"
#include "platform/CodePage.h"
#include "app/options/AppOptions.h"
#include "app/options/OptionFile.h"
#include "app/services/ToolWindowServices.h"
#include "app/toolwindows/ToolWindowCommands.h"
#include "app/tools/ToolCommands.h"
#include "runtime/files/Folders.h"
#include "runtime/messages/MsgB.h"
#include "runtime/dialogs/ProgressDlg.h"
#include "scripting/ScriptInterpreter.h"
#include "scripting/ScriptTags.h"
#include "scripting/TagTable.h"

#include <QApplication>
#include <QLocale>
#include <QMetaObject>

#include <array>
#include <cstdio>
#include <utility>

namespace {

using F = TagFamily;

// Locale data put narrow no-break spaces into times ("8:32 AM"); the code page has none.
std::string toBytes(QString text)
{
    text.replace(QChar(0x202F), QLatin1Char(' '));
    return platform::toCp1252(text);
}

// The date and time tags here read the time through this function, so a clock set on the
// interpreter replaces the system's and gives repeatable output.
QDateTime now(const ScriptInterpreter &s)
{
    return s.fClock ? s.fClock() : QDateTime::currentDateTime();
}

// The separator of the user's short date format: its first character that is no letter.
char dateSeparator(const QLocale &locale)
{
    // "M/d/yy" gives a slash and "dd.MM.yy" a dot.
    const QString format = locale.dateFormat(QLocale::ShortFormat);
    for (const QChar c : format) {
        // Quotes are passed over because they only enclose literal text in a Qt format; characters
        // outside ASCII are skipped because the result must fit one char.
        if (!c.isLetter() && c != QLatin1Char('\'') && !c.isSpace() && c.unicode() < 128)
            return static_cast<char>(c.unicode());
    }
    // Used when the format holds nothing but letters, blanks, quotes and characters beyond ASCII.
    return '/';
}

// Keeps the last two digits and pads with a zero: 7 gives "07" and 2025 gives "25", which is how
// DATE shortens the year.
std::string twoDigits(int value)
{
    char text[8];
    std::snprintf(text, sizeof text, "%02d", value % 100);
    return text;
}

// The one table for both directions: GETLANGUAGE looks up the word for a code, SETLANGUAGE the
// code for a word. The codes have gaps at 7 and 12, so they must not be taken for indexes.
const std::array<std::pair<std::int16_t, const char *>, 11> &languageWords()
{
    static const std::array<std::pair<std::int16_t, const char *>, 11> words{{
        {1, "C/C++"},
        {2, "Pascal/Delphi"},
        {3, "Java"},
        {4, "PHP"},
        {5, "Visual Basic"},
        {6, "Ada"},
        {8, "SQL"},
        {9, "Fortran"},
        {10, "Basic"},
        {11, "CSharp"},
        {13, "REALbasic"},
    }};
    return words;
}

// The member pointer lets one function read whichever text option is asked for. Before the options
// exist it gives an empty string, so the tags need no test of their own.
std::string option(std::string AppOptionsRecType::*field)
{
    return AppOptions ? (*AppOptions).*field : std::string();
}

// Drops every line that holds only blanks, tabs and line ends; a CR LF pair keeps its CR.
std::string removeBlankLines(const std::string &text)
{
    // The text is cut after every single CR or LF, so a pair is seen as two pieces. "a\r\n\r\nb"
    // splits into "a\r", "\n", "\r", "\n" and "b"; the three middle pieces are blank, and "a\rb"
    // remains.
    std::string out;
    out.reserve(text.size());
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find_first_of("\r\n", start);
        // The line end belongs to its piece; a last line without one runs to the end of the text.
        // Either way end lies beyond start, so the loop moves on.
        end = end == std::string::npos ? text.size() : end + 1;
        bool blank = true;
        for (std::size_t i = start; i < end && blank; ++i) {
            const char c = text[i];
            blank = c == ' ' || c == '\t' || c == '\r' || c == '\n';
        }
        if (!blank)
            out.append(text, start, end - start);
        start = end;
    }
    return out;
}

// Taking the parameter moves the interpreter past it, though its value is dropped and no result is
// written.
void rawParameterOnly(ScriptInterpreter &s, const std::string &, std::string &)
{
    s.TakeTagParameter(false);
}

// For switches that are accepted in a script but change nothing at run time.
void nothing(ScriptInterpreter &, const std::string &, std::string &) {}

} // namespace

// Fills the table with handlers that get the interpreter, the keyword and the result string. A tag
// with output assigns the result; the others leave it as it came in. The lambdas capture nothing,
// so whatever a tag changes lives in the interpreter or in the program's globals.
void RegisterGeneralTags(ScriptTagTable &t)
{
    t.Add(F::General, "REPORTNAME",
          [](ScriptInterpreter &, const std::string &, std::string &r) { r = option(&AppOptionsRecType::ReportName); });
    t.Add(F::General, "USERNAME", [](ScriptInterpreter &, const std::string &, std::string &r) {
        // The name kept for HTML output goes first, and the general one is used only when that is
        // empty; ORGANIZATION below follows the same rule.
        r = option(&AppOptionsRecType::HTMLUserName);
        if (r.empty())
            r = option(&AppOptionsRecType::Name);
    });
    t.Add(F::General, "ORGANIZATION", [](ScriptInterpreter &, const std::string &, std::string &r) {
        r = option(&AppOptionsRecType::HTMLOrganization);
        if (r.empty())
            r = option(&AppOptionsRecType::Organization);
    });
    t.Add(F::General, "MODALRESULT",
          [](ScriptInterpreter &, const std::string &, std::string &r) { r = DialogResultText; });
    // Read from the script before the run starts; at run time only their parameter is passed over.
    for (const char *keyword : {"DESCRIPTION", "HELP", "SELECTIONBUTTON", "CODEFILEHEADER", "CODEFILEFOOTER",
                                "SPECFILEHEADER", "SPECFILEFOOTER", "TESTFILEHEADER", "TESTFILEFOOTER"})
        t.Add(F::General, keyword, rawParameterOnly);

    t.Add(F::ApplicationControl, "BEEP",
          [](ScriptInterpreter &, const std::string &, std::string &) { QApplication::beep(); });
    // The queued call returns at once, so the script goes on after this tag.
    t.Add(F::ApplicationControl, "QUIT", [](ScriptInterpreter &, const std::string &, std::string &) {
        // The program ends once control is back in its message loop.
        if (qApp)
            QMetaObject::invokeMethod(qApp, "closeAllWindows", Qt::QueuedConnection);
    });
    // Interactive belongs to the whole program, not to this interpreter, so the choice reaches
    // beyond the script that makes it.
    t.Add(F::ApplicationControl, "SHOWINFODIALOGS",
          [](ScriptInterpreter &, const std::string &, std::string &) { Interactive = true; });
    t.Add(F::ApplicationControl, "HIDEINFODIALOGS",
          [](ScriptInterpreter &, const std::string &, std::string &) { Interactive = false; });

    t.Add(F::BrowseDatesMedia, "TIME", [](ScriptInterpreter &s, const std::string &, std::string &r) {
        const QLocale locale;
        r = toBytes(locale.toString(now(s).time(), QLocale::ShortFormat));
    });
    t.Add(F::BrowseDatesMedia, "DATE", [](ScriptInterpreter &s, const std::string &, std::string &r) {
        const QDate date = now(s).date();
        // Only the separator follows the user's settings; the order is fixed as month, day, year.
        // With a dot, 9 March 2025 gives "03.09.25". COMPUTERDATE uses the whole of the user's
        // short format instead.
        const std::string separator(1, dateSeparator(QLocale()));
        r = twoDigits(date.month()) + separator + twoDigits(date.day()) + separator + twoDigits(date.year());
    });
    t.Add(F::BrowseDatesMedia, "SQLDATE", [](ScriptInterpreter &s, const std::string &, std::string &r) {
        // A fixed pattern, independent of the user's date format.
        r = toBytes(now(s).date().toString(QStringLiteral("yyyy-MM-dd")));
    });
    t.Add(F::BrowseDatesMedia, "DATETIMESECONDS", [](ScriptInterpreter &s, const std::string &, std::string &r) {
        // An underscore and the date alone, such as "_20250309"; no time of day goes in.
        r = "_" + toBytes(now(s).date().toString(QStringLiteral("yyyyMMdd")));
    });

    t.Add(F::LaunchingWindowObjects, "DEBUG", [](ScriptInterpreter &s, const std::string &k, std::string &) {
        // Tested first, so a run with debugging disabled passes over the tag even when no debugger
        // is connected, instead of being stopped below.
        if (s.fDisableDebug)
            return;
        // The debugger answers through the step seam; until it is built a run that asks for it stops.
        if (!s.fDebugStep) {
            StopUnavailableTag(k, "the script debugger and its tags");
            return;
        }
        // Set before the step, so that the step function already finds the run in debug mode.
        s.fDebug = true;
        s.fDebugStep(s);
    });
    // Works on the report as it stands when the tag is reached; blank lines written later stay.
    t.Add(F::LaunchingWindowObjects, "REMOVEBLANKLINES",
          [](ScriptInterpreter &s, const std::string &, std::string &) { s.fReport = removeBlankLines(s.fReport); });

    t.Add(F::FoldersAndLanguage, "PROJECTFOLDER",
          [](ScriptInterpreter &, const std::string &, std::string &r) { r = ProjectFolderPath.inMessage(); });
    t.Add(F::FoldersAndLanguage, "SETPROJECTFOLDER", [](ScriptInterpreter &s, const std::string &, std::string &) {
        // The folder is what DoGetVariable returns for the parameter. If either call leaves an
        // error, the old project folder stays in force.
        const std::string folder = s.DoGetVariable(s.TakeTagParameter(true));
        if (LastError != 0)
            return;
        // The folder is taken whole: a path cut short names another folder.
        ProjectFolderPath = platform::FilePath::fromRecorded(folder);
        // The scrapbook window reads its file from the project folder: hiding and showing it again
        // makes it read the new one.
        if (ScrapbookWindow && ScrapbookWindow->isVisible()) {
            DoPictureWindow();
            DoPictureWindow();
        }
    });
    t.Add(F::FoldersAndLanguage, "SCRAPBOOKFOLDER", [](ScriptInterpreter &, const std::string &, std::string &r) {
        r = ExpandFolderOption(option(&AppOptionsRecType::ScrapbookFolder)).inMessage();
    });
    t.Add(F::FoldersAndLanguage, "SIMULATIONFOLDER", [](ScriptInterpreter &, const std::string &, std::string &r) {
        r = ExpandFolderOption(option(&AppOptionsRecType::SimulationFolder)).inMessage();
    });
    t.Add(F::FoldersAndLanguage, "PREFERENCEFILE",
          [](ScriptInterpreter &, const std::string &, std::string &r) { r = OptionFileName; });
    t.Add(F::FoldersAndLanguage, "GETLANGUAGE", [](ScriptInterpreter &, const std::string &, std::string &r) {
        // Code 11 gives "CSharp"; a code missing from the table, such as 7, leaves the result
        // untouched.
        for (const auto &[code, word] : languageWords()) {
            if (code == CurrentLanguage)
                r = word;
        }
    });
    t.Add(F::FoldersAndLanguage, "SETLANGUAGE", [](ScriptInterpreter &s, const std::string &, std::string &) {
        const std::string word = s.TakeTagParameter(true);
        // The word must match exactly, including case: "CSharp" sets 11, while "csharp" changes
        // nothing and raises no error.
        for (const auto &[code, name] : languageWords()) {
            if (word == name)
                CurrentLanguage = code;
        }
    });

    t.Add(F::LoopEndAndSwitches, "NOBROWSER",
          [](ScriptInterpreter &s, const std::string &, std::string &) { s.fNoBrowser = true; });
    // REALMATH and INTEGERMATH write the same flag, so whichever the script reaches last decides.
    t.Add(F::LoopEndAndSwitches, "REALMATH",
          [](ScriptInterpreter &s, const std::string &, std::string &) { s.fForceRealMath = true; });
    t.Add(F::LoopEndAndSwitches, "INTEGERMATH",
          [](ScriptInterpreter &s, const std::string &, std::string &) { s.fForceRealMath = false; });
    // Sets the same flag as NOBROWSER and also closes the progress window.
    t.Add(F::LoopEndAndSwitches, "NOBROWSERIMAGESTEXT", [](ScriptInterpreter &s, const std::string &, std::string &) {
        s.fNoBrowser = true;
        ClosePleaseWait();
    });
    for (const char *keyword : {"NOOUTPUT", "NOIMAGES", "NOTEXTFILES", "NODICTIONARYNEEDED"})
        t.Add(F::LoopEndAndSwitches, keyword, nothing);
    t.Add(F::LoopEndAndSwitches, "COMMENT", [](ScriptInterpreter &s, const std::string &, std::string &) {
        // The comment's text is taken and dropped; skipping the line break after it keeps a
        // comment on its own line from leaving an empty line in the output.
        s.TakeTagParameter(true);
        s.SkipLineBreak();
    });
    t.Add(F::LoopEndAndSwitches, "HIDEPROGRESSDIALOG",
          [](ScriptInterpreter &, const std::string &, std::string &) { ClosePleaseWait(); });
    t.Add(F::LoopEndAndSwitches, "COMPUTERDATE", [](ScriptInterpreter &s, const std::string &, std::string &r) {
        r = toBytes(QLocale().toString(now(s).date(), QLocale::ShortFormat));
    });
    t.Add(F::LoopEndAndSwitches, "COMPUTERTIME", [](ScriptInterpreter &s, const std::string &, std::string &r) {
        // The user's long time format, where TIME uses the short one.
        r = toBytes(QLocale().toString(now(s).time(), QLocale::LongFormat));
    });

    // Applied before the run starts; at run time their parameter, if any, is passed over.
    for (const char *keyword : {"SETOUTPUTPATH", "CHANGEDEFAULTS"}) {
        t.Add(F::Files, keyword,
              [](ScriptInterpreter &s, const std::string &, std::string &) { s.OptionalTagParameter(true); });
    }
    t.Add(F::Files, "RESETANCHORS", [](ScriptInterpreter &s, const std::string &, std::string &) { s.ResetAnchors(); });

    t.Add(F::Retired, "API", [](ScriptInterpreter &, const std::string &, std::string &r) {
        // The sentence becomes the tag's output and the run goes on, whereas DEBUG without a
        // debugger calls StopUnavailableTag.
        r = "The programming interface and API tag are no longer supported.";
    });
}
