// Browse mode: the script text and its read-back through the script engine, the timers, the screen
// history, entering and leaving with every value given back, and the script files a run makes.

#include "platform/FilePath.h"
#include "screen/ScreenTestSupport.h"

#include "app/core/AppGlobals.h"
#include "app/core/TMidi.h"
#include "app/core/TApp.h"
#include "app/services/ScreenServices.h"
#include "runtime/programs/DocumentPrograms.h"
#include "runtime/text/NamedValues.h"
#include "runtime/draw/Palette.h"
#include "platform/MidiOutput.h"
#include "screen/browse/BrowseHooks.h"
#include "screen/browse/BrowseScript.h"
#include "screen/browse/BrowseState.h"
#include "screen/browse/ScreenBrowser.h"
#include "screen/properties/ScreenWidgets.h"
#include "screen/widgets/TButtonShape.h"
#include "screen/widgets/TField.h"
#include "screen/widgets/TMenuShape.h"
#include "screen/widgets/OrganizerPictures.h"
#include "screen/widgets/TOrganizerShape.h"
#include "scripting/ScriptInterpreter.h"
#include "scripting/services/ScreenBrowseServices.h"
#include "scripting/tags/BrowseTags.h"
#include "shapes/common/TCaption.h"
#include "shapes/common/TText.h"
#include "runtime/services/ServiceTable.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <sstream>

namespace browsemodetest {

// Splits at the carriage return that ends a script line. The delimiter is dropped and a final one
// adds no empty entry, so "a\rb\r" gives "a" and "b", and back() is the last statement rather than
// a blank.
std::vector<std::string> linesOf(const std::string &text)
{
    std::vector<std::string> lines;
    std::string line;
    std::istringstream in(text);
    while (std::getline(in, line, '\r'))
        lines.push_back(line);
    return lines;
}

// Finds the first line equal to the whole text. When there is none the result is lines.size(), so
// callers test presence with a less-than against the size before they index with it.
std::size_t indexOf(const std::vector<std::string> &lines, const std::string &line)
{
    return static_cast<std::size_t>(std::find(lines.begin(), lines.end(), line) - lines.begin());
}

// Runs the variable statements and widget items of a browse script through the report-script
// engine, with the presets set first, and answers the variables as the closing tag reads them.
struct EngineRun {
    ScriptInterpreter interpreter;
    // The whole run happens in the constructor: presets, script, processing. Once the object
    // exists, its variables hold the final values and can be looked up.
    explicit EngineRun(const BrowseScript &script)
    {
        interpreter.InitStructures(nullptr);
        // A script may name a preset in place of a literal, as in "F0 = BrowseValue_...", so the
        // presets must have their values before the statements are processed.
        for (const auto &[name, value] : script.Presets)
            interpreter.SetVariableValue(name, value);
        std::string body;
        // Keeps the lines that begin with the variable tag; rfind with position 0 is a prefix
        // test. The fixed tags, items such as "%%Beep" and the closing refresh tag are left out,
        // so a test does the read-back itself through lookup().
        for (const std::string &line : linesOf(script.Text))
            if (line.rfind("%%SV\"", 0) == 0)
                body += line + "\r\n";
        interpreter.SetScript(body);
        interpreter.ProcessScript();
    }
    ~EngineRun() { interpreter.EndRun(); }
    // Answers in the form the read-back expects: false for a variable the interpreter does not
    // know, with value left untouched, so that the object keeps what it has.
    bool operator()(const std::string &name, std::string &value) const
    {
        const int at = interpreter.FindVariable(name);
        if (at < 0)
            return false;
        value = interpreter.fVariableValues[static_cast<std::size_t>(at)];
        return true;
    }
    // The returned function holds a pointer to this run, so the EngineRun must outlive the
    // read-back that uses it.
    BrowseVariableLookup lookup() const
    {
        return [this](const std::string &name, std::string &value) { return (*this)(name, value); };
    }
};

// Shared ground of the tests: a document and view from the base fixture, real widgets, a temporary
// folder for script files, and a browser that start() creates or a test builds by hand when it
// needs a window or the real engine.
class BrowseMode : public screentest::ScreenFrameFixture {
protected:
    void SetUp() override
    {
        ScreenFrameFixture::SetUp();
        // The real widgets, organizers included, in place of the stand-ins.
        screentest::unregisterStandInOrganizers(standIns);
        useRealWidgets();
        // The display mode is a global that browsing changes. Starting from 2 gives the tests a
        // known value to find again after leaving, and TearDown sets it back for whatever runs
        // next.
        ScreenDisplayMode = 2;
        ASSERT_TRUE(folder.isValid());
    }
    void TearDown() override
    {
        // The browser was built on references to the document and view, so it has to go before the
        // base fixture takes its own things down.
        browser.reset();
        ScreenDisplayMode = 2;
        ScreenFrameFixture::TearDown();
    }

    // Adds a shape and returns it as T, made visible for browsing. If the type number does not
    // produce a T the result is null, and most callers use the pointer unchecked, so the type
    // constant and T must match. Extents are left, top, right, bottom.
    template <class T>
    T *widget(std::int16_t type, SRect extent, const std::string &name)
    {
        TDgmShape *shape = add(*doc, type, extent, name);
        auto *typed = dynamic_cast<T *>(shape);
        if (typed)
            typed->fBrowseVisible = true;
        return typed;
    }

    // Enters browse mode without a window and with a runner that plays the engine's part: it notes
    // the file, runs the variable statements and reads the results back into the shapes. Add and
    // set up the shapes first, since entering already picks a focus and fills the samples.
    ScreenBrowser &start()
    {
        browser = std::make_unique<ScreenBrowser>(*doc, *view, nullptr);
        browser->SetScriptFolder(platform::FilePath::fromQString(folder.path()));
        // A fixed stem in place of a varying one makes the script file name predictable, which the
        // test with an existing file of that name depends on.
        browser->ScriptFileStem = [] { return std::string("20260101_0000"); };
        browser->SetScriptRunner([this](const platform::FilePath &path, const BrowseScript &script) {
            ranFiles.push_back(path.bytes());
            // Whether the file exists has to be noted here, during the run, because it is removed
            // once the run is over.
            fileExisted = QFile::exists(path.toQString());
            EngineRun run(script);
            browser->RefreshFromScript(run.lookup());
            return true;
        });
        browser->Enter();
        return *browser;
    }

    // Builds script text straight from the document, so it needs no browser and no call of
    // start(). The timer count of 42 is a fixed mark that tests can look for in the text.
    BrowseScript scriptOf(TDgmShape &shape, const std::string &statements, SPoint hotspot = {0, 0})
    {
        BrowseScriptRequest request;
        request.Widget = &shape;
        request.Statements = statements;
        request.Hotspot = hotspot;
        request.TimerCount = 42;
        return BuildBrowseScript(*doc, request);
    }

    QTemporaryDir folder;
    std::unique_ptr<ScreenBrowser> browser;
    std::vector<std::string> ranFiles;
    bool fileExisted = false;
};

// The script text -------------------------------------------------------------------------------------------

TEST_F(BrowseMode, ScriptHasTheFixedTagsObjectsInOrderHotspotTimerItemsAndTheClosingTagLast)
{
    auto *field = widget<TField>(kFieldType, {10, 10, 110, 30}, "Name");
    field->fStyleValue = 1;
    field->fBrowseSample = "Ann";
    // Justification is translated between shape and script: -2 is written as 1, 1 as 2, and -1 as
    // 3. The field's -1 must therefore show up as "Name.Justification = 3".
    field->fJustification = -1;
    // The extent 10, 50, 110, 80 gives the position and size expected below: Left 10, Top 50,
    // Width 110 - 10 = 100 and Height 80 - 50 = 30.
    auto *button = widget<TButtonShape>(kButtonType, {10, 50, 110, 80}, "Go");
    // A button of style 4 carries a checked state, so its value is written as 'CHECKED' here, and
    // a click turns the state over in the leaving test.
    button->fStyleValue = 4;
    button->fChecked = true;
    button->fMode = 2;
    button->fPeriod = 10;
    button->fRunScriptOnHover = true;
    auto *menu = widget<TMenuShape>(kMenuType, {200, 10, 300, 40}, "Menu");
    menu->fIndex = 2;
    menu->fBrowseSample = "Open";

    // The statements are one string split at "|". This one holds four items: an assignment, an
    // empty item, a tag to pass through and the table cells request, of which two end up as lines.
    const BrowseScript script = scriptOf(*button, "Total = Total + 1||%%Beep|%%TableCells", {7, 9});
    const std::vector<std::string> lines = linesOf(script.Text);
    // Stops the test before the fixed positions are read; on a shorter text lines[2] or back()
    // would reach outside the vector.
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(lines[0], "%%NoDictionaryNeeded");
    EXPECT_EQ(lines[1], "%%NoBrowserImagesText");
    EXPECT_EQ(lines[2], "%%NoOutput");
    EXPECT_EQ(lines.back(), "%%RefreshBrowseScreen");
    // The closing tag is ended by a carriage return as well, which linesOf hides, so this is
    // checked on the raw text.
    EXPECT_EQ(script.Text.back(), '\r');

    const std::vector<std::string> expected = {
        "%%SV\"Name.Top = 10\"",
        "%%SV\"Name.Left = 10\"",
        "%%SV\"Name.Height = 20\"",
        "%%SV\"Name.Width = 100\"",
        "%%SV\"Name = 'Ann'\"",
        "%%SV\"Name.Visible = 1\"",
        "%%SV\"Name.Justification = 3\"",
        "%%SV\"Name.Color = '",
        "%%SV\"Go.Top = 50\"",
        "%%SV\"Go.Left = 10\"",
        "%%SV\"Go.Height = 30\"",
        "%%SV\"Go.Width = 100\"",
        "%%SV\"Go.Hover = 0\"",
        "%%SV\"Go = 'CHECKED'\"",
        "%%SV\"Go.Visible = 1\"",
        "%%SV\"Go.Mode = 2\"",
        "%%SV\"Go.Period = 10\"",
        "%%SV\"Go.Color = '",
    };
    // Only the first statement is searched for. The rest must follow line by line, so a missing,
    // additional or reordered statement among the two objects makes the comparison fail.
    std::size_t at = indexOf(lines, expected[0]);
    ASSERT_LT(at, lines.size());
    // A colour's value is the shape's own; its statement is checked up to the opening quote.
    for (const std::string &line : expected) {
        ASSERT_LT(at, lines.size()) << line;
        // An expected entry ending in an apostrophe is an unfinished colour statement and is
        // compared as a prefix; the others must match in full.
        if (line.back() == '\'')
            EXPECT_EQ(lines[at].rfind(line, 0), 0u) << lines[at];
        else
            EXPECT_EQ(lines[at], line);
        ++at;
    }
    // The menu's index statement keeps two blanks before "=".
    EXPECT_LT(indexOf(lines, "%%SV\"Menu.Index  = 2\""), lines.size());

    const std::size_t hotspot = indexOf(lines, "%%SV\"Go.HotspotX = 7\"");
    // The lines from the hotspot on are HotspotX, HotspotY, the timer count, the assignment, the
    // beep and the closing tag. The last of them is at hotspot + 5, which must exist before the
    // positions are read.
    ASSERT_LT(hotspot + 5, lines.size());
    EXPECT_EQ(lines[hotspot + 1], "%%SV\"Go.HotspotY = 9\"");
    EXPECT_EQ(lines[hotspot + 2], "%%SV\"BrowseTimerCount = 42\"");
    // Assignments become variable statements, "%%" items stay as they are, empty items and
    // "%%TableCells" are not written.
    EXPECT_EQ(lines[hotspot + 3], "%%SV\"Total = Total + 1\"");
    EXPECT_EQ(lines[hotspot + 4], "%%Beep");
    // With the closing tag at hotspot + 5 the text must have hotspot + 6 lines, which proves that
    // neither the empty item nor "%%TableCells" left a line behind.
    EXPECT_EQ(hotspot + 6, lines.size());
    // The menu was added last, yet its value still comes before the hotspot: object statements are
    // written ahead of those that belong to the run.
    EXPECT_LT(indexOf(lines, "%%SV\"Menu = 'Open'\""), hotspot);
}

TEST_F(BrowseMode, TableCellsAreWrittenColumnByColumnOnlyWhenAsked)
{
    auto *table = widget<TTable>(kTableType, {10, 10, 300, 200}, "Grid");
    table->fTableStyle = TTable::TableStyle;
    // Two columns, A and B. Together with the three rows they make six cells, while "Grid.Count"
    // below is 2, the number of columns.
    table->fFieldList = "A;1;5|B;1;5";
    table->fNumRows = 3;
    table->EmptyTableSampleData();
    auto *button = widget<TButtonShape>(kButtonType, {10, 250, 110, 280}, "Go");

    // Picks out the cell statements by their dots: "Grid.1.1" has two and "Grid.Count" one, while
    // a colour value such as '1.2.3' brings its statement to three. Names with ".Top" are left out
    // too.
    const auto cells = [](const std::vector<std::string> &lines) {
        std::vector<std::string> found;
        for (const std::string &line : lines)
            if (line.rfind("%%SV\"Grid.", 0) == 0 && std::count(line.begin(), line.end(), '.') == 2
                && line.find(".Top") == std::string::npos)
                found.push_back(line);
        return found;
    };
    EXPECT_TRUE(cells(linesOf(scriptOf(*button, "X = 1").Text)).empty());
    const std::vector<std::string> lines = linesOf(scriptOf(*button, "%%TableCells|X = 1").Text);
    // The variable names count column first and the sample texts row first, so "Grid.1.2 = '2-1'"
    // is column 1, row 2. The order runs down column 1 before column 2 begins.
    EXPECT_EQ(cells(lines), (std::vector<std::string>{"%%SV\"Grid.1.1 = '1-1'\"", "%%SV\"Grid.1.2 = '2-1'\"",
                                                      "%%SV\"Grid.1.3 = '3-1'\"", "%%SV\"Grid.2.1 = '1-2'\"",
                                                      "%%SV\"Grid.2.2 = '2-2'\"", "%%SV\"Grid.2.3 = '3-2'\""}));
    EXPECT_LT(indexOf(lines, "%%SV\"Grid.Count = 2\""), lines.size());
}

TEST_F(BrowseMode, ObjectIDVariablesOfCaptionsTextsAndShapesOnlyWithShapeIDs)
{
    auto *caption = dynamic_cast<TCaption *>(add(*doc, kCaptionType, {10, 10, 100, 40}));
    ASSERT_NE(caption, nullptr);
    caption->fCaptionText = "Hello";
    caption->fFont = "Arial";
    caption->fSize = 12;
    caption->fStyle = kFontBold | kFontUnderline;
    // Both values are shifted on their way into the script: justification 1 is written as 2, and
    // caption style 2 as border style 3.
    caption->fJustification = 1;
    caption->fCaptionStyle = 2;
    auto *button = widget<TButtonShape>(kButtonType, {10, 250, 110, 280}, "Go");
    const std::string id = "ObjectID" + std::to_string(caption->fIdentifier);

    // Must come before the setting is switched on: with it off, no ObjectID variable may appear
    // anywhere in the text.
    EXPECT_EQ(scriptOf(*button, "X = 1").Text.find("ObjectID"), std::string::npos);
    doc->Settings.Set(ScreenSettingBlock::BrowseUseShapeIDs, true);
    const std::vector<std::string> lines = linesOf(scriptOf(*button, "X = 1").Text);
    const std::size_t top = indexOf(lines, "%%SV\"" + id + ".Top = 10\"");
    // Eleven statements follow the Top line, at top + 1 to top + 11. The check also leaves room
    // for a line after them, as the caption's variables cannot be the end of the script.
    ASSERT_LT(top + 12, lines.size());
    const std::vector<std::string> expected = {
        "%%SV\"" + id + ".Left = 10\"",          "%%SV\"" + id + " = 'Hello'\"",
        "%%SV\"" + id + ".Color = '0.0.0'\"",    "%%SV\"" + id + ".Fill = " + std::to_string(caption->fFill) + "\"",
        "%%SV\"" + id + ".FontName = 'Arial'\"", "%%SV\"" + id + ".FontSize = 12\"",
        "%%SV\"" + id + ".Bold = 1\"",           "%%SV\"" + id + ".Italic = 0\"",
        "%%SV\"" + id + ".Underline = 1\"",      "%%SV\"" + id + ".Justification = 2\"",
        "%%SV\"" + id + ".BorderStyle = 3\"",
    };
    // The colour is set to 0 so that '0.0.0' can be expected. The script is then built again, and
    // the position found in the first text still holds because a changed value does not change the
    // number of lines.
    caption->fColor = 0;
    const std::vector<std::string> again = linesOf(scriptOf(*button, "X = 1").Text);
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(again[top + 1 + i], expected[i]);
}

TEST_F(BrowseMode, ValuesWithQuotesPercentsAndLineBreaksReadBackWhole)
{
    // Without shape IDs the text object would have no variable, and its value could not make the
    // trip through the engine.
    doc->Settings.Set(ScreenSettingBlock::BrowseUseShapeIDs, true);
    // The first four values each hold something with a meaning in the script: an apostrophe ends a
    // literal, a double quote ends a statement, "%%" begins a tag and a line break ends a line.
    // The last one is plain, for comparison.
    const std::vector<std::string> values = {"it's", "say \"hi\"", "100%% sure", "two\r\nlines", "plain"};
    std::vector<TField *> fields;
    for (std::size_t i = 0; i < values.size(); ++i) {
        auto *field = widget<TField>(kFieldType,
                                     {10, static_cast<std::int16_t>(10 + 40 * i), 110,
                                      static_cast<std::int16_t>(30 + 40 * i)},
                                     "F" + std::to_string(i));
        field->fStyleValue = 1;
        fields.push_back(field);
    }
    auto *text = dynamic_cast<TText *>(add(*doc, kTextType, {200, 10, 300, 30}));
    ASSERT_NE(text, nullptr);
    text->fTextStr = "%%NoOutput'\"";
    // Here the name itself has double quotes, so the variable on the left of the assignment needs
    // the same care as a value.
    auto *odd = widget<TField>(kFieldType, {200, 100, 300, 120}, "odd \"name\"");
    odd->fStyleValue = 1;

    // Entering fills fBrowseSample from the field's own text, so the samples under test have to be
    // set after this call or they would be overwritten.
    start();
    for (std::size_t i = 0; i < values.size(); ++i)
        fields[i]->fBrowseSample = values[i];
    odd->fBrowseSample = "x'y";
    // The requested statement sets F4, so one field must come back changed while the others come
    // back with the values they had when the script was built.
    const BrowseScript script = scriptOf(*fields[0], "F4 = 'done'");
    // No value ends a literal or a statement, or becomes a tag of its own.
    for (const std::string &line : linesOf(script.Text)) {
        if (line.rfind("%%SV\"", 0) != 0)
            continue;
        // Two double quotes are those that open and close the tag's argument; a third would mean
        // that a value or a name had leaked one. The search for "%%" starts at 2 to step over the
        // line's own tag.
        EXPECT_EQ(std::count(line.begin(), line.end(), '"'), 2) << line;
        EXPECT_EQ(line.find("%%", 2), std::string::npos) << line;
    }
    // The script text stays readable: the statement names the value it sets.
    EXPECT_NE(script.Text.find("%%SV\"F0 = BrowseValue_"), std::string::npos);

    // The values change in the objects by the engine's read-back; the unchanged ones come back as
    // they were.
    for (TField *field : fields)
        field->fBrowseSample = "changed";
    text->fTextStr = "changed";
    odd->fBrowseSample = "changed";
    // The run is a named object because the lookup passed on the next line points into it.
    EngineRun run(script);
    browser->RefreshFromScript(run.lookup());
    // Leaves out the last index, F4, whose value the statement replaced; it is checked on its own
    // below.
    for (std::size_t i = 0; i + 1 < values.size(); ++i)
        EXPECT_EQ(fields[i]->fBrowseSample, values[i]);
    EXPECT_EQ(fields[4]->fBrowseSample, "done");
    EXPECT_EQ(text->fTextStr, "%%NoOutput'\"");
    EXPECT_EQ(odd->fBrowseSample, "x'y");
}

// Read-back --------------------------------------------------------------------------------------------------

TEST_F(BrowseMode, ReadBackClampsAndConvertsAndKeepsWhatTheScriptDidNotSet)
{
    auto *button = widget<TButtonShape>(kButtonType, {10, 10, 110, 40}, "B");
    auto *field = widget<TField>(kFieldType, {10, 60, 110, 80}, "F");
    auto *menu = widget<TMenuShape>(kMenuType, {200, 10, 300, 40}, "M");
    // Two commands give the menu an index range of 1 to 2, which is what the out-of-range cases
    // below are clamped to.
    menu->fCommandList = "Open;1;Opens|Save;1;Saves";
    auto *list = widget<TTable>(kTableType, {200, 100, 300, 200}, "L");
    list->fTableStyle = TTable::ListStyle;
    list->fFieldList = "a|b|c";
    auto *pictures = widget<TTable>(kTableType, {400, 100, 500, 200}, "P");
    pictures->fTableStyle = TTable::ImageStyle;
    pictures->fFieldList = "x.png|y.png";
    start();
    // Set after entering, so that the period cases start from a value that is neither of the
    // limits 1 and 600.
    button->fPeriod = 7;
    // The number is used again at the end of the test, where the restarted period must begin at
    // 500.
    browser->SetTimerCount(500);

    // One variable as a script would leave it, and a check of the shape afterwards. The check is a
    // function because it has to look at the shape after the read-back, not when the table is
    // built.
    struct Case {
        std::string variable, value;
        std::function<bool()> holds;
    };
    // The cases run in this order on the same shapes, and some lean on the one before. "300.-4.7"
    // is clamped per part to 255, 0, 7, and the unreadable colour must then leave exactly that. A
    // width of 50 with Left at 10 puts the right edge at 60.
    const std::vector<Case> cases = {
        {"B.Mode", "5", [&] { return button->fMode == 0; }},
        {"B.Period", "0", [&] { return button->fPeriod == 1; }},
        {"B.Period", "900", [&] { return button->fPeriod == 600; }},
        {"B.Visible", "yes", [&] { return !button->fBrowseVisible; }},
        {"B.Visible", "1", [&] { return button->fBrowseVisible; }},
        {"B.Color", "300.-4.7", [&] { return button->fColor == MakeSystemColor(255, 0, 7); }},
        {"B.Color", "not a colour", [&] { return button->fColor == MakeSystemColor(255, 0, 7); }},
        {"F.Justification", "1", [&] { return field->fJustification == -2; }},
        {"F.Justification", "3", [&] { return field->fJustification == -1; }},
        {"F.Justification", "7", [&] { return field->fJustification == 1; }},
        {"M.Index", "9", [&] { return menu->fIndex == 2; }},
        {"M.Index", "-3", [&] { return menu->fIndex == 1; }},
        {"L.Index", "8", [&] { return list->fSelectedBrowseRow == 3 && list->fIndex == 1; }},
        {"P.Index", "0", [&] { return pictures->fIndex == 1; }},
        {"P.Transition", "12", [&] { return pictures->fTransition == 8; }},
        {"B.Top", "200", [&] { return button->fExtentRect.Top == 200 && button->fExtentRect.Left == 10; }},
        {"B.Width", "50", [&] { return button->fExtentRect.Right == 60; }},
    };
    for (const Case &c : cases) {
        // The lookup knows a single variable and answers false for the rest, which is how a script
        // that set nothing else looks to the read-back.
        browser->RefreshFromScript([&c](const std::string &name, std::string &value) {
            if (name != c.variable)
                return false;
            value = c.value;
            return true;
        });
        EXPECT_TRUE(c.holds()) << c.variable << " = " << c.value;
    }
    // A mode set from 0 restarts its period at the count of the read-back.
    button->fMode = 0;
    // This lookup writes "2" for whatever name it is asked, but answers true for B.Mode alone. A
    // read-back that used the text without heeding the answer would change the other properties as
    // well.
    browser->RefreshFromScript([](const std::string &name, std::string &value) {
        value = "2";
        return name == "B.Mode";
    });
    EXPECT_EQ(button->fMode, 2);
    // The button counts from 500, the timer count at the read-back, and not from an older run,
    // which would make it fire too early.
    EXPECT_EQ(browser->Timers().LastRun(*button), 500);
}

// Timers ----------------------------------------------------------------------------------------------------------

TEST_F(BrowseMode, TimersFireByTheirPeriodPastThe16BitCountAndGiveTheirModeBack)
{
    auto *repeat = widget<TButtonShape>(kButtonType, {10, 10, 110, 40}, "Repeat");
    repeat->fMode = 2;
    repeat->fPeriod = 10;
    repeat->fCalculations = "Ticks = Ticks + 1";
    auto *once = widget<TButtonShape>(kButtonType, {10, 60, 110, 90}, "Once");
    once->fMode = 1;
    once->fPeriod = 5;
    once->fCalculations = "Fired = 1";
    start();
    // Replaces the runner from start() by one that just collects texts. ranFiles serves as a run
    // counter here, and with no read-back the scripts cannot alter modes or periods.
    browser->SetScriptRunner([this](const platform::FilePath &, const BrowseScript &script) {
        ranFiles.push_back(script.Text);
        return true;
    });

    // Calls the tick directly n times and returns how many scripts ran meanwhile, so the result
    // does not depend on real time.
    const auto ticks = [this](int n) {
        const std::size_t before = ranFiles.size();
        for (int i = 0; i < n; ++i)
            browser->TimerTick();
        return ranFiles.size() - before;
    };
    EXPECT_EQ(ticks(100), 11u); // ten runs of the repeating button and one of the single shot
    // A single shot turns its mode off after firing, which is why it adds one run to the hundred
    // ticks and no more.
    EXPECT_EQ(once->fMode, 0);
    // Far beyond what 16 bits count (about 55 minutes of browsing), periods still hold.
    browser->SetTimerCount(32'760);
    browser->Timers().Restart(*repeat, 32'760);
    EXPECT_EQ(ticks(100), 10u);
    browser->SetTimerCount(70'000);
    browser->Timers().Restart(*repeat, 70'000);
    // Nine ticks bring the count to 70,009, one short of the period of ten; the next tick reaches
    // 70,010 and fires.
    EXPECT_EQ(ticks(9), 0u);
    EXPECT_EQ(ticks(1), 1u);
    EXPECT_EQ(browser->TimerCount(), 70'010);
    // The shape's own field holds just the low 16 bits, 70,010 - 65,536 = 4,474, so it cannot be
    // used to measure a period at such counts. The browser's timers keep the full number.
    EXPECT_EQ(repeat->fLastTimerRunCount, static_cast<std::int16_t>(70'010 & 0xFFFF));

    // Firing left the single shot at mode 0; leaving must put back the 1 it had on entering.
    browser->Leave();
    EXPECT_EQ(repeat->fMode, 2);
    EXPECT_EQ(repeat->fPeriod, 10);
    EXPECT_EQ(once->fMode, 1);
}

TEST_F(BrowseMode, TicksWhileAScriptRunsStartNoRunOfTheirOwn)
{
    auto *button = widget<TButtonShape>(kButtonType, {10, 10, 110, 40}, "Often");
    button->fMode = 2;
    button->fPeriod = 1;
    button->fCalculations = "X = 1";
    start();
    int runs = 0;
    // A message of the engine waits for the user while the timer goes on ticking.
    browser->SetScriptRunner([this, &runs](const platform::FilePath &, const BrowseScript &) {
        // The two ticks below arrive inside the run that the outer tick started. With a period of
        // 1 either of them would be due, so an unguarded tick would call this runner again without
        // end.
        ++runs;
        browser->TimerTick();
        browser->TimerTick();
        return true;
    });
    browser->TimerTick();
    EXPECT_EQ(runs, 1);
    // Three ticks were made and one counted: those during the run are dropped, not saved up for
    // later.
    EXPECT_EQ(browser->TimerCount(), 1);
    // Shows that the block is lifted once the run returns; the next ordinary tick runs the script
    // again.
    browser->TimerTick();
    EXPECT_EQ(runs, 2);
}

// A prototype's calculations are the document's, not the user's: a program tag in them (here
// EXECUTE of a library procedure, which runs before the tag returns) asks first, on a click as on a
// mere hover, and the answer holds for the document until its file changes.
TEST_F(BrowseMode, AProgramTheCalculationsStartIsAskedForOnClickAndHover)
{
    // The configuration folder is moved into the temporary one for this test, so an answer stored
    // by an earlier run cannot settle the question beforehand. The old value is put back at the
    // end.
    const QByteArray previousConfig = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(folder.filePath(QStringLiteral("config"))));
    const QString file = folder.filePath(QStringLiteral("Shared.SCR"));
    // An ASSERT in a lambda leaves the lambda and not the test. The file is closed when the lambda
    // returns, so the content is on disk before the next step.
    const auto writeDocument = [&file](const QByteArray &content) {
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(content);
    };
    writeDocument("the prototype as shared");
    doc->fFilename = platform::FilePath::fromQString(file);
    const QString mark = folder.filePath(QStringLiteral("mark.txt"));
    // The variable carries the path of the file whose lines marks() counts, so it must be set
    // before the first click can start anything.
    qputenv("QV_TOOL_PLUGIN_MARK", QFile::encodeName(mark));
    const std::string calculation = std::string("%%Execute\"'") + QV_TOOL_PLUGIN_PATH + "';'MarkToolRun'\"";
    auto *click = widget<TButtonShape>(kButtonType, {10, 10, 110, 40}, "Run");
    click->fCalculations = calculation;
    auto *hover = widget<TButtonShape>(kButtonType, {10, 100, 110, 130}, "Over");
    hover->fRunScriptOnHover = true;
    hover->fCalculations = calculation;
    // Built by hand because start() would install the test's own runner, which drops tags such as
    // Execute.
    browser = std::make_unique<ScreenBrowser>(*doc, *view, nullptr);
    browser->SetScriptFolder(platform::FilePath::fromQString(folder.path()));
    browser->Enter(); // the runner is the script engine itself
    // Counts the lines in the mark file, one for a run of the tool. A file that does not exist
    // counts as 0, which is the state expected after a refusal.
    const auto marks = [&mark] {
        QFile in(mark);
        return in.open(QIODevice::ReadOnly) ? in.readAll().count('\n') : 0;
    };
    // Counts the yes-or-no boxes alone, since the notice shown after a refusal lands in the same
    // list.
    const auto questions = [this] {
        return std::count_if(boxes->seen.begin(), boxes->seen.end(),
                             [](const BoxRequest &b) { return b.kind == BoxKind::YesNo; });
    };

    boxes->seen.clear();
    boxes->answers = {BoxAnswer::No};
    browser->Click({50, 20});
    // A hard stop, because the next line reads the last box and there may be none.
    ASSERT_EQ(questions(), 1);
    const std::string asked = boxes->seen.back().utf8Text;
    // The question must show what would be started, program and argument, and which document asks
    // for it.
    EXPECT_NE(asked.find(std::string(QV_TOOL_PLUGIN_PATH) + " \"MarkToolRun\""), std::string::npos) << asked;
    EXPECT_NE(asked.find(file.toStdString()), std::string::npos) << asked;
    EXPECT_EQ(marks(), 0);
    browser->Click({50, 20});
    EXPECT_EQ(questions(), 1) << "refused for the document: not asked again";
    EXPECT_EQ(marks(), 0);
    // But not ignored in silence: the click is told the document was refused and where to undo it.
    ASSERT_FALSE(boxes->seen.empty());
    EXPECT_EQ(boxes->seen.back().kind, BoxKind::Information);
    EXPECT_NE(boxes->seen.back().utf8Text.find("PROGRAM NOT STARTED"), std::string::npos)
        << boxes->seen.back().utf8Text;
    EXPECT_NE(boxes->seen.back().utf8Text.find(DocumentProgramAnswersFile().toStdString()), std::string::npos);

    // Saved again by whoever shares it: asked again, this time by a mere hover, and allowed.
    writeDocument("the prototype as changed");
    boxes->answers = {BoxAnswer::Yes};
    // The first move makes the button the hover shape; the script runs on the second.
    browser->MouseMove({50, 110});
    browser->MouseMove({60, 110});
    EXPECT_EQ(questions(), 2);
    EXPECT_EQ(marks(), 1);
    // Lets the event loop run until the hover's wait has ended, in steps of at most 50 ms, so the
    // click that follows is not made in the middle of it.
    while (browser->HoverWaiting())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    browser->Click({50, 20});
    EXPECT_EQ(questions(), 2);
    EXPECT_EQ(marks(), 2);

    browser.reset();
    qunsetenv("QV_TOOL_PLUGIN_MARK");
    qputenv("XDG_CONFIG_HOME", previousConfig);
}

// After a No, a click that would start the prototype's program says it was refused; a hover that
// would is no act of the user's, and a box on every pass of the mouse would bury the screen.
TEST_F(BrowseMode, ARefusedPrototypeSaysSoOnAClickButStaysQuietOnAHover)
{
    const QByteArray previousConfig = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(folder.filePath(QStringLiteral("config"))));
    const QString file = folder.filePath(QStringLiteral("Shared.SCR"));
    {
        // The inner block closes the file before the document is given its name and browsing
        // begins.
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write("a prototype refused");
    }
    doc->fFilename = platform::FilePath::fromQString(file);
    const std::string calculation = std::string("%%Execute\"'") + QV_TOOL_PLUGIN_PATH + "';'MarkToolRun'\"";
    auto *click = widget<TButtonShape>(kButtonType, {10, 10, 110, 40}, "Run");
    click->fCalculations = calculation;
    auto *hover = widget<TButtonShape>(kButtonType, {10, 100, 110, 130}, "Over");
    hover->fRunScriptOnHover = true;
    hover->fCalculations = calculation;
    browser = std::make_unique<ScreenBrowser>(*doc, *view, nullptr);
    browser->SetScriptFolder(platform::FilePath::fromQString(folder.path()));
    browser->Enter();

    boxes->seen.clear();
    boxes->answers = {BoxAnswer::No};
    browser->Click({50, 20});
    // The first click brings up the question and nothing else; the notice of a refusal belongs to
    // later clicks.
    ASSERT_EQ(boxes->seen.size(), 1u);
    EXPECT_EQ(boxes->seen.back().kind, BoxKind::YesNo);
    // Two moves are needed for the hover script to run, so a single one would let the silence
    // below pass for the wrong reason.
    browser->MouseMove({50, 110});
    browser->MouseMove({60, 110});
    while (browser->HoverWaiting())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    EXPECT_EQ(boxes->seen.size(), 1u) << "a hover neither asks nor tells";
    browser->Click({50, 20});
    ASSERT_EQ(boxes->seen.size(), 2u);
    EXPECT_EQ(boxes->seen.back().kind, BoxKind::Information);

    browser.reset();
    qputenv("XDG_CONFIG_HOME", previousConfig);
}

// Screens ---------------------------------------------------------------------------------------------------------

TEST_F(BrowseMode, ButtonsGoToChildScreensAndBackAndTheHistoryKeepsTheLatest)
{
    // The two buttons lie at the same place on different screens, so one and the same click goes
    // forward on the first screen and back on the second.
    const std::int16_t first = doc->CurrentLevel;
    const std::int16_t second = doc->AddDiagram(first, "Second", 0);
    auto *go = widget<TButtonShape>(kButtonType, {10, 10, 110, 40}, "Go");
    go->fStyleValue = 0;
    go->fChildDgm = second;
    doc->SetCurrentLevel(second);
    auto *back = widget<TButtonShape>(kButtonType, {10, 10, 110, 40}, "Back");
    back->fStyleValue = 0;
    back->fLastActiveForm = true;
    // Browsing starts on the current screen, so the document must be back on the first before
    // start().
    doc->SetCurrentLevel(first);

    start();
    // "Last Active Screen" on the start screen stays there.
    browser->GotoScreen(first);
    // Popping gives the start screen and still leaves one entry: the history does not run empty
    // while browsing.
    EXPECT_EQ(browser->PopScreenHistory(), first);
    EXPECT_EQ(browser->History().Size(), 1u);

    browser->Click({50, 20});
    EXPECT_EQ(doc->CurrentLevel, second);
    EXPECT_EQ(browser->BrowseNote(), "Goto Screen Second");
    browser->Click({50, 20});
    EXPECT_EQ(doc->CurrentLevel, first);
    EXPECT_EQ(browser->BrowseNote(), "Goto Last Active Screen");

    // Going forward more than a hundred times keeps the latest hundred screens.
    ScreenHistory history;
    // Screens 1 to 150 are entered in turn. With room for a hundred, the oldest fifty are dropped,
    // so the front is 51 and the back 150, and popping returns the newest first.
    history.Reset(1);
    for (int i = 2; i <= 150; ++i)
        history.Push(i);
    EXPECT_EQ(history.Size(), ScreenHistory::kCapacity);
    EXPECT_EQ(history.Screens().front(), 51);
    EXPECT_EQ(history.Pop(), 150);
    EXPECT_EQ(history.Pop(), 149);
}

// Entering and leaving -------------------------------------------------------------------------------------------

TEST_F(BrowseMode, DuplicateNamesAreRefusedWithOneLinePerName)
{
    const std::int16_t first = doc->CurrentLevel;
    doc->UsedDiagram(first)->DiagramTitle = "Main";
    // Two kinds of clash are set up: "Ok" on two screens and of the same type, and "Name" twice on
    // one screen. "Unique" must stay out of the message.
    widget<TButtonShape>(kButtonType, {10, 10, 110, 40}, "Ok");
    widget<TField>(kFieldType, {10, 60, 110, 80}, "Unique");
    const std::int16_t second = doc->AddDiagram(first, "Other", 0);
    doc->SetCurrentLevel(second);
    widget<TButtonShape>(kButtonType, {10, 10, 110, 40}, "Ok");
    widget<TField>(kFieldType, {10, 60, 110, 80}, "Name");
    widget<TField>(kFieldType, {10, 100, 110, 120}, "Name");

    // A name has one line listing the screen of each of its objects, so a name used twice on
    // "Other" mentions that screen twice. Lines end with a carriage return.
    EXPECT_EQ(DuplicateNameLines(*doc), "Duplicate object name \"Ok\" on diagram Main, on diagram Other\r"
                                        "Duplicate object name \"Name\" on diagram Other, on diagram Other\r");
    // This browser is not entered; the name check works on the document alone, shows one box and
    // returns false.
    ScreenBrowser refusing(*doc, *view, nullptr);
    boxes->seen.clear();
    EXPECT_FALSE(refusing.CheckUniqueNames());
    ASSERT_EQ(boxes->seen.size(), 1u);
    EXPECT_EQ(boxes->seen[0].text.rfind("Make object names unique before using Browse mode.\r\r", 0), 0u)
        << boxes->seen[0].text;
}

TEST_F(BrowseMode, LeavingGivesBackEveryValuePositionAndTheDisplayMode)
{
    auto *button = widget<TButtonShape>(kButtonType, {10, 10, 110, 40}, "Go");
    button->fStyleValue = 4;
    button->fChecked = false;
    // Changes position, size, colour, visibility and text, and reaches from the button into the
    // field, so that leaving has a value of each kind to give back on both shapes.
    button->fCalculations =
        "Go.Top = 300|Go.Left = 200|Go.Width = 40|Go.Color = '255.0.0'|Field.Visible = 0|Field = 'typed'";
    button->fColor = MakeSystemColor(0, 0, 255);
    auto *field = widget<TField>(kFieldType, {10, 60, 110, 80}, "Field");
    field->fStyleValue = 1;
    field->SetDisplayName("sample");
    field->fJustification = -2;
    auto *panel = widget<TTable>(kTableType, {300, 300, 500, 500}, "Panel");
    panel->fTableStyle = TTable::PanelStyle;
    panel->fFieldList = "One|Two";
    auto *member = widget<TButtonShape>(kButtonType, {320, 320, 380, 350}, "Member");
    // Ties the button to the panel's first page. It gets no statement of its own in the scripts,
    // so its movement below comes from the panel.
    member->fParentOrganizerID = panel->fIdentifier;
    member->fParentOrganizerPanel = 1;
    panel->fCalculations = "Panel.Top = 100|Panel.Left = 100";

    start();
    EXPECT_EQ(ScreenDisplayMode, 4);
    EXPECT_TRUE(doc->BrowseMode());
    // Entering takes the sample from the field's display name, which gives the script a starting
    // text that differs from 'typed'.
    EXPECT_EQ(field->fBrowseSample, "sample");
    browser->Click({50, 20});
    // One click both turns the check mark over and runs the calculations, in a single run.
    EXPECT_EQ(ranFiles.size(), 1u);
    EXPECT_TRUE(fileExisted);
    // The script file was there while the runner had it and is gone after the run, so browsing
    // leaves no files behind.
    EXPECT_FALSE(QFile::exists(QString::fromStdString(ranFiles[0])));
    EXPECT_TRUE(button->fChecked);
    EXPECT_EQ(button->fExtentRect.Top, 300);
    EXPECT_EQ(button->fExtentRect.Left, 200);
    // The right edge follows from the script's values: Left 200 plus Width 40 is 240.
    EXPECT_EQ(button->fExtentRect.Right, 240);
    EXPECT_EQ(button->fColor, MakeSystemColor(255, 0, 0));
    EXPECT_FALSE(field->fBrowseVisible);
    EXPECT_EQ(field->fBrowseSample, "typed");
    browser->RunBrowseScript(*panel, panel->fCalculations, {0, 0}, 0);
    EXPECT_EQ(panel->fExtentRect.Top, 100);
    // The panel went from 300 to 100, and the member moves by the same 200, from 320 to 120.
    EXPECT_EQ(member->fExtentRect.Top, 120);

    browser->Leave();
    EXPECT_EQ(ScreenDisplayMode, 2);
    EXPECT_FALSE(doc->BrowseMode());
    EXPECT_FALSE(button->fChecked);
    EXPECT_EQ(button->fExtentRect.Top, 10);
    EXPECT_EQ(button->fExtentRect.Left, 10);
    EXPECT_EQ(button->fExtentRect.Right, 110);
    EXPECT_EQ(button->fColor, MakeSystemColor(0, 0, 255));
    EXPECT_TRUE(field->fBrowseVisible);
    EXPECT_EQ(panel->fExtentRect.Top, 300);
    // The member was moved by way of its panel and not by its own variables, yet its position has
    // to be given back too.
    EXPECT_EQ(member->fExtentRect.Top, 320);
    EXPECT_EQ(member->fExtentRect.Left, 320);
    // After leaving, script tags must not find a browser to act on, as this one may be destroyed
    // next.
    EXPECT_EQ(ActiveScreenBrowseHost(), nullptr);
}

TEST_F(BrowseMode, ScriptFilesOfTheSameNameAreLeftAloneAndSwitchesStopRuns)
{
    auto *button = widget<TButtonShape>(kButtonType, {10, 10, 110, 40}, "Go");
    button->fCalculations = "X = 1";
    // The fixed stem from start() with the script extension: exactly the name the browser would
    // pick first.
    const QString existing = folder.path() + QStringLiteral("/20260101_0000.hs");
    {
        QFile file(existing);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("mine");
    }
    start();
    browser->RunBrowseScript(*button, button->fCalculations, {0, 0}, 0);
    ASSERT_EQ(ranFiles.size(), 1u);
    // The run has to move to another name and then remove that file alone; the earlier file keeps
    // its place and its content.
    EXPECT_NE(QString::fromStdString(ranFiles[0]), existing);
    EXPECT_FALSE(QFile::exists(QString::fromStdString(ranFiles[0])));
    QFile kept(existing);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("mine"));

    // Empty calculations run nothing; without scripts nothing is written.
    browser->RunBrowseScript(*button, "", {0, 0}, 0);
    doc->Settings.Set(ScreenSettingBlock::BrowseWithoutScript, true);
    browser->RunBrowseScript(*button, button->fCalculations, {0, 0}, 0);
    // Still the one run from the beginning, so neither the empty calculations nor the switched-off
    // scripts reached the runner.
    EXPECT_EQ(ranFiles.size(), 1u);
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files).size(), 1);
}

TEST_F(BrowseMode, WithoutAnEngineScriptsAreUnavailableOnceAndBrowsingGoesOn)
{
    auto *button = widget<TButtonShape>(kButtonType, {10, 10, 110, 40}, "Go");
    button->fCalculations = "X = 1";
    start();
    // An empty function stands for having no engine. It is set after start(), which would
    // otherwise install the test's runner.
    browser->SetScriptRunner({});
    boxes->seen.clear();
    browser->RunBrowseScript(*button, button->fCalculations, {0, 0}, 0);
    browser->RunBrowseScript(*button, button->fCalculations, {0, 0}, 0);
    // Two attempts and one box: the message is given the first time and held back after that.
    ASSERT_EQ(boxes->seen.size(), 1u);
    EXPECT_NE(boxes->seen[0].text.find("not available"), std::string::npos);
    EXPECT_TRUE(browser->Running());
    EXPECT_TRUE(QDir(folder.path()).entryList(QDir::Files).isEmpty());
}

TEST_F(BrowseMode, TabGoesThroughEditableFieldsByNumberAndStartsAgain)
{
    // The fields are added out of order, 5 before 2, so the walk can be right only if it follows
    // fNumber and not the order of creation.
    auto *second = widget<TField>(kFieldType, {10, 60, 110, 80}, "Second");
    second->fNumber = 5;
    auto *first = widget<TField>(kFieldType, {10, 10, 110, 30}, "First");
    first->fNumber = 2;
    auto *locked = widget<TField>(kFieldType, {10, 100, 110, 120}, "Locked");
    locked->fNumber = 3;
    // Number 3 lies between the two editable fields, so Tab has to step over it from 2 to 5.
    locked->fEditable = false;
    start();
    EXPECT_EQ(browser->TabIndex(), 2);
    EXPECT_EQ(doc->BrowseFocusShape, first);
    browser->Tab();
    EXPECT_EQ(browser->TabIndex(), 5);
    EXPECT_EQ(doc->BrowseFocusShape, second);
    browser->Tab();
    // Past the highest number the index becomes 0, meaning no field, and the next Tab begins again
    // at the lowest, 2.
    EXPECT_EQ(browser->TabIndex(), 0);
    browser->Tab();
    EXPECT_EQ(doc->BrowseFocusShape, first);
}

TEST_F(BrowseMode, HoverRunsWithPhasesOneTwoZeroAndMovesDuringTheWaitStartNothing)
{
    auto *button = widget<TButtonShape>(kButtonType, {10, 10, 110, 40}, "Hov");
    button->fRunScriptOnHover = true;
    button->fCalculations = "Seen = Hov.Hover";
    start();
    std::vector<std::string> hovers;
    browser->SetScriptRunner([&hovers](const platform::FilePath &, const BrowseScript &script) {
        // Takes the hover phase out of the script text. The text up to and including "= " is 17
        // characters long, and size - 18 also drops the closing quote, so a line ending in "= 1"
        // and a quote yields "1".
        for (const std::string &line : linesOf(script.Text))
            if (line.rfind("%%SV\"Hov.Hover = ", 0) == 0)
                hovers.push_back(line.substr(17, line.size() - 18));
        return true;
    });
    // The wait ends through the event loop, so events must be processed here; merely letting time
    // pass would not end it.
    const auto waitOut = [this] {
        while (browser->HoverWaiting())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    };
    // The first move over the button just makes it the hover shape. The second runs phase 1 and
    // begins the wait.
    browser->MouseMove({50, 20});
    EXPECT_EQ(browser->HoverShape(), button);
    EXPECT_TRUE(hovers.empty());
    browser->MouseMove({60, 20});
    EXPECT_TRUE(browser->HoverWaiting());
    // Two moves during the wait, one of them well away from the button, and the list still has the
    // single "1".
    browser->MouseMove({70, 20});
    browser->MouseMove({500, 500});
    EXPECT_EQ(hovers, (std::vector<std::string>{"1"}));
    waitOut();
    // One move outside after the wait is not enough to let go of the button; the following one
    // runs phase 0 and clears the hover shape.
    browser->MouseMove({500, 500});
    waitOut();
    EXPECT_EQ(browser->HoverShape(), button);
    browser->MouseMove({500, 500});
    waitOut();
    EXPECT_EQ(hovers, (std::vector<std::string>{"1", "2", "0"}));
    EXPECT_EQ(browser->HoverShape(), nullptr);
}

// A window that only records the script it was asked to present.
class PresentingWindow : public BrowseWindow {
public:
    void PresentScript(const platform::FilePath &path, const std::string &text) override
    {
        presented = text;
        // Noted inside the call because the file is deleted afterwards, as the test checks through
        // shownPath.
        existed = QFile::exists(path.toQString());
        shownPath = path;
    }
    std::string presented;
    platform::FilePath shownPath;
    bool existed = false;
};

TEST_F(BrowseMode, APresentedScriptIsShownAndRunsNothing)
{
    auto *button = widget<TButtonShape>(kButtonType, {10, 10, 110, 40}, "Go");
    button->fCalculations = "Go.Top = 300";
    doc->Settings.Set(ScreenSettingBlock::PresentScriptDuringBrowse, true);
    PresentingWindow window;
    // Created by hand, as start() passes no window and there would be nothing to present the
    // script to.
    browser = std::make_unique<ScreenBrowser>(*doc, *view, &window);
    browser->SetScriptFolder(platform::FilePath::fromQString(folder.path()));
    bool ran = false;
    // The runner assigns and returns true, so a single call would be noticed in ran.
    browser->SetScriptRunner([&ran](const platform::FilePath &, const BrowseScript &) { return ran = true; });
    browser->Enter();
    EXPECT_FALSE(browser->TimerRunning());
    browser->Click({50, 20});
    EXPECT_FALSE(ran);
    EXPECT_TRUE(window.existed);
    EXPECT_FALSE(QFile::exists(window.shownPath.toQString()));
    // The button's statement stands directly before the closing tag, which shows that the
    // presented text is the complete script.
    EXPECT_NE(window.presented.find("%%SV\"Go.Top = 300\"\r%%RefreshBrowseScreen\r"), std::string::npos);
    EXPECT_EQ(button->fExtentRect.Top, 10);
    browser.reset(); // leaves browse mode while its window is still there
}

TEST_F(BrowseMode, TabWalksTheCellsOfATableRowByRowAndThenLeavesIt)
{
    // Goes through the walk twice, without and with a display name on the table, as that must make
    // no difference to the cells. Each round needs a new document, and the browser of the round
    // before is already gone when the old one is released.
    for (const bool titled : {false, true}) {
        doc.reset();
        make(doc, view);
        auto *table = widget<TTable>(kTableType, {10, 10, 300, 200}, "Grid");
        table->SetDisplayName(titled ? "Grid" : "");
        table->fTableStyle = TTable::TableStyle;
        table->fFieldList = "A;1;5|B;1;5";
        table->fNumRows = 2;
        table->fNumber = 1;
        start();
        // Row first, then column. With two rows and two columns the walk is (1,1), (1,2), (2,1),
        // (2,2), and (0,0) then means that no cell is selected.
        const auto cell = [table] { return std::pair(table->fSelectedBrowseRow, table->fSelectedBrowseCol); };
        using Cell = std::pair<std::int16_t, std::int16_t>;
        EXPECT_EQ(doc->BrowseFocusShape, table) << titled;
        EXPECT_EQ(cell(), Cell(1, 1)) << titled;
        browser->Tab();
        EXPECT_EQ(cell(), Cell(1, 2)) << titled;
        browser->Tab();
        EXPECT_EQ(cell(), Cell(2, 1)) << titled;
        browser->Tab();
        EXPECT_EQ(cell(), Cell(2, 2)) << titled;
        browser->Tab();
        EXPECT_EQ(cell(), Cell(0, 0)) << titled;
        EXPECT_EQ(doc->BrowseFocusShape, nullptr) << titled;
        EXPECT_EQ(browser->TabIndex(), 0) << titled;
        // Leaving and destroying the browser here comes before the next round replaces the
        // document it was built on.
        browser->Leave();
        browser.reset();
    }
}

TEST_F(BrowseMode, WebPagesAndVideosSayOnceThatTheWindowCannotShowThem)
{
    start();
    boxes->seen.clear();
    browser->ShowWebPage({0, 0, 10, 10}, "page.html");
    browser->PlayVideo({0, 0, 10, 10}, platform::FilePath::fromFileSystem("film.avi"));
    ASSERT_EQ(boxes->seen.size(), 1u);
    EXPECT_NE(boxes->seen[0].text.find("not available"), std::string::npos);
    // The text names the page, so the one box belongs to the first request; the video that
    // followed was passed over without a second.
    EXPECT_NE(boxes->seen[0].text.find("page.html"), std::string::npos);
}

// A window that shows web pages and says when they are put away.
class WebPageWindow : public BrowseWindow {
public:
    // Returning true tells the browser that the page is up, so it does not put out its "not
    // available" message.
    bool ShowWebPage(const SRect &, const std::string &path) override
    {
        shown = path;
        pageUp = true;
        return true;
    }
    // Clears the flag when the browser puts the page away, which lets the test tell a page still
    // showing from one that was shown earlier.
    void HideMediaControls() override { pageUp = false; }
    std::string shown;
    bool pageUp = false;
};

TEST_F(BrowseMode, AShownWebPageGoesAwayWhenAnotherWidgetOrTheBackgroundTakesTheInput)
{
    auto *web = widget<TTable>(kTableType, {10, 10, 210, 160}, "Web");
    web->fTableStyle = TTable::InternetStyle;
    web->fFieldList = "https://example.com/";
    web->fIndex = 1;
    auto *field = widget<TField>(kFieldType, {300, 10, 400, 30}, "Name");
    field->fStyleValue = 1;
    WebPageWindow window;
    browser = std::make_unique<ScreenBrowser>(*doc, *view, &window);
    browser->Enter();
    // The page is opened twice: in the first round a field takes the input from it, in the second
    // a click on empty background does.
    for (const bool onField : {true, false}) {
        browser->Click({50, 50});
        EXPECT_TRUE(window.pageUp) << onField;
        EXPECT_EQ(window.shown, "https://example.com/");
        EXPECT_EQ(doc->BrowseFocusShape, web) << onField;
        browser->Click(onField ? SPoint{320, 20} : SPoint{500, 400});
        EXPECT_FALSE(window.pageUp) << (onField ? "a field took the input" : "a click on the background");
        EXPECT_EQ(doc->BrowseFocusShape, onField ? static_cast<TDgmShape *>(field) : nullptr) << onField;
        // Takes the input away from the field again, so that the second round starts from the same
        // state as the first.
        browser->Click({500, 400});
    }
    browser.reset();
}

// A window that another document window may cover, and whose keys the test holds.
class ActivatedWindow : public BrowseWindow {
public:
    bool IsActiveWindow() const override { return active; }
    // Stands in for the keyboard, so that the tick sees the quit keys as held without real key
    // events.
    bool QuitKeysHeld() const override { return quitKeys; }
    void ClickSelectionArrow() override { ++arrowClicks; }
    bool active = true;
    bool quitKeys = false;
    int arrowClicks = 0;
};

TEST_F(BrowseMode, TheTimerWaitsWhileAnotherWindowIsActiveAndMetaShiftEndsBrowsing)
{
    ActivatedWindow window;
    browser = std::make_unique<ScreenBrowser>(*doc, *view, &window);
    browser->Enter();
    window.active = false;
    browser->TimerTick();
    // A tick while another window is active is not counted, so the periods of timed widgets stand
    // still and do not come due together on return.
    EXPECT_EQ(browser->TimerCount(), 0);
    window.active = true;
    browser->TimerTick();
    EXPECT_EQ(browser->TimerCount(), 1);
    window.quitKeys = true;
    browser->TimerTick();
    // With the quit keys held the tick does not count; it asks the window to click the selection
    // arrow instead.
    EXPECT_EQ(browser->TimerCount(), 1);
    EXPECT_EQ(window.arrowClicks, 1);
    browser.reset(); // leaves browse mode while its window is still there
}

} // namespace browsemodetest

namespace browsemodetest {

// A window that records the videos it is asked to play.
class VideoWindow : public BrowseWindow {
public:
    // Returning true reports the video as playing. The path is kept as received, since the test is
    // about which file the row was resolved to.
    bool PlayVideo(const SRect &, const platform::FilePath &path) override
    {
        played.push_back(path);
        return true;
    }
    std::vector<platform::FilePath> played;
};

// A video organizer's row names a file beside the screen document: a click in browse mode plays
// that file, as the editor shows it, wherever the program's working folder is, and whatever script
// the folders holding the document are named in (the row records the name in Windows-1252).
TEST_F(BrowseMode, AVideoRowBesideTheDocumentPlaysWhenClicked)
{
    auto *video = widget<TTable>(kTableType, {10, 10, 210, 160}, "Video");
    ASSERT_NE(video, nullptr);
    video->fTableStyle = TTable::VideoStyle;
    video->fFieldList = "tone.wav|short.wav";
    // The empty name stands for the temporary folder itself. The other two use letters that
    // Windows-1252 does not have, so a path squeezed through that encoding would not lead back to
    // the file.
    for (const QString &sub : {QString(), QStringLiteral("Відео"), QStringLiteral("Βίντεο 映像 😀")}) {
        SCOPED_TRACE(sub.toStdString());
        const QString place = sub.isEmpty() ? folder.path() : folder.filePath(sub);
        ASSERT_TRUE(QDir().mkpath(place));
        const QString file = QDir(place).filePath(QStringLiteral("tone.wav"));
        QFile wav(file);
        ASSERT_TRUE(wav.open(QIODevice::WriteOnly));
        wav.write("RIFF");
        wav.close();
        // If the working folder held a file of this name, a lookup in the wrong place could also
        // succeed and prove nothing.
        ASSERT_FALSE(QFile::exists(QDir::current().filePath(QStringLiteral("tone.wav"))));
        doc->fFilename = platform::FilePath::fromQString(QDir(place).filePath(QStringLiteral("walk7.SRN")));
        App->AddDocument(doc.get());
        // Takes the document off the application's list at the end of the round, also when an
        // ASSERT leaves the test early, so the list does not keep a pointer to a document that is
        // gone.
        struct Unlist {
            TDocument *document;
            ~Unlist()
            {
                if (App)
                    App->RemoveDocument(document);
            }
        } unlist{doc.get()};

        // Selects the first row, tone.wav. The second row's file is not created, so choosing the
        // wrong row would end without a video.
        video->fIndex = 1;
        VideoWindow window;
        browser = std::make_unique<ScreenBrowser>(*doc, *view, &window);
        browser->Enter();
        browser->Click({50, 50});
        EXPECT_NE(browser->BrowseNote(), "Video File Not Found");
        ASSERT_EQ(window.played.size(), 1u) << browser->BrowseNote();
        EXPECT_EQ(window.played[0], platform::FilePath::fromQString(file));
        EXPECT_EQ(VideoNotice(window.played[0]), "Video: tone.wav");
        browser->Leave();
        browser.reset();
    }
}

// A MIDI output that counts its openings and closings and records what it is sent.
struct MidiLog {
    // Kept apart from the output itself, because the browser owns and destroys that object while
    // the counts are still needed afterwards.
    int opened = 0;
    int closed = 0;
    std::vector<std::uint32_t> sent;
};

class CountingMidi : public platform::MidiOutput {
public:
    explicit CountingMidi(MidiLog &log) : fLog(log) {}
    bool open(int) override
    {
        ++fLog.opened;
        return true;
    }
    void sendShortMessage(std::uint32_t message) override { fLog.sent.push_back(message); }
    void close() override { ++fLog.closed; }

private:
    MidiLog &fLog;
};

// A note a browse script plays goes to the MIDI output browse mode opened, which is closed when
// browsing ends: no second connection is opened and left open until the program ends.
TEST_F(BrowseMode, NotesPlayOnTheOutputBrowseModeOpenedAndItClosesWithIt)
{
    MidiLog log;
    // The factory is shared by all browsers and captures a local log, so it must be cleared before
    // this test ends.
    ScreenBrowser::MakeNoteOutput = [&log] { return std::make_unique<CountingMidi>(log); };
    // Registers the hooks unless an earlier test has done so. They are what lets the note tag find
    // the browser's output.
    if (!ScreenBrowseHooks.BrowseNoteOutput.Available())
        RegisterScreenBrowseHooks();
    // Drops an output that an earlier script may have left, so that a null at the end really means
    // this script opened none.
    ScriptNoteOutput().reset();
    start();
    EXPECT_EQ(log.opened, 1);
    {
        // Uses the interpreter directly because EngineRun passes on variable statements alone and
        // would drop the note tag.
        ScriptInterpreter interpreter;
        interpreter.InitStructures(nullptr);
        interpreter.SetScript("%%NotePlay\"5;60;100\"");
        interpreter.ProcessScript();
        interpreter.EndRun();
    }
    EXPECT_EQ(log.opened, 1) << "the note opened no output of its own";
    EXPECT_EQ(ScriptNoteOutput(), nullptr);
    // "5;60;100" appears as instrument 5, then note 60 on and off at 100. A change to program 0
    // comes before them.
    const std::vector<std::uint32_t> expected{TMidi::MIDIEncodeMessage(TMidi::kProgramChange, 0, 0),
                                              TMidi::MIDIEncodeMessage(TMidi::kProgramChange, 5, 0),
                                              TMidi::MIDIEncodeMessage(TMidi::kNoteOn, 60, 100),
                                              TMidi::MIDIEncodeMessage(TMidi::kNoteOff, 60, 100)};
    EXPECT_EQ(log.sent, expected);
    browser->Leave();
    // Exactly one closing for one opening, and it comes with leaving, not with the destruction of
    // the browser later on.
    EXPECT_EQ(log.closed, 1);
    ScreenBrowser::MakeNoteOutput = nullptr;
    ScriptNoteOutput().reset();
}

} // namespace browsemodetest
