#include "AppTestSupport.h"

#include "app/core/CommandNumbers.h"
#include "app/services/DictionaryServices.h"

#include <set>

using namespace apptest;

using DispatchFixture = FrameFixture;

TEST_F(DispatchFixture, ChosenCommandGoesToViewDocumentThenApplicationThenCompletesThePostedCommand)
{
    RecordingView *view = OpenWindow(*frame, "MDFD", &log);
    App->RegisterCommand(855, [this] { log.push_back("app 855"); });
    view->postOn = 855;
    frame->MenuClick(); // the item is triggered only when enabled
    QAction *properties = frame->MenuItemForCommand(855);
    properties->setEnabled(true);
    properties->trigger();
    // A command the view posts is tracked once as a press and performed when the application ends
    // the dispatch.
    EXPECT_EQ(log, (Log{"view 855", "app 855", "doit"}));
    ASSERT_NE(view->posted, nullptr);
    EXPECT_EQ(view->posted->steps.size(), 2u);
    EXPECT_EQ(view->posted->steps.back().phase, TrackRelease);

    log.clear();
    frame->DispatchCommand(864);
    EXPECT_EQ(log, (Log{"view 864", "document 864"}));
}

TEST_F(DispatchFixture, ScriptMenuCommandShowsTheNumberEvenWhenNotInteractive)
{
    BoxRecorder boxes;
    OpenWindow(*frame, "MDFD", &log);
    Options().ScriptMenuCommand = true;
    Interactive = false;
    QAction *save = frame->MenuItemForCommand(cmdSave);
    save->setEnabled(true);
    save->trigger();
    Interactive = true;
    ASSERT_EQ(boxes.seen.size(), 1u);
    EXPECT_EQ(boxes.seen[0].text, "Script Menu Command Number: 30");
    EXPECT_EQ(log, (Log{"view 30", "document 30"}));
}

TEST_F(DispatchFixture, SpeedButtonDispatchesItsNumberAndSetsUpTheButtonsAgain)
{
    RecordingView *view = OpenWindow(*frame, "MDFD", &log);
    static_cast<RecordingDocument *>(view->fDocument)->enables = {855};
    frame->SetupSpeedBtns();
    QAction *button = frame->ToolButton("PropertiesDlogBtn");
    ASSERT_TRUE(button->isEnabled());
    static_cast<RecordingDocument *>(view->fDocument)->enables.clear();
    button->trigger();
    EXPECT_EQ(log, (Log{"view 855", "document 855"}));
    EXPECT_FALSE(button->isEnabled());
}

TEST_F(DispatchFixture, GenerateCodeButtonChoosesBatchOrClassUnit)
{
    bool batch = false;
    DictionaryHooks.DictionaryIsCurrent.Replace([] { return true; });
    DictionaryHooks.CodeBtnBatch.Replace([&batch](std::int16_t) { return batch; });
    struct Case {
        const char *type;
        std::int16_t language;
        bool batchSetting;
        CommandNumber expected;
    };
    const Case cases[] = {
        {"DESD", 1, false, 542}, {"MERD", 8, false, 542}, {"CLAS", 6, true, 546},
        {"CLAS", 1, true, 542},  {"CLAS", 1, false, 546},
    };
    RecordingView *view = OpenWindow(*frame, "CLAS", &log);
    for (const Case &c : cases) {
        view->fDocument->itsFileType = c.type;
        CurrentLanguage = c.language;
        batch = c.batchSetting;
        static_cast<RecordingDocument *>(view->fDocument)->enables = {c.expected};
        frame->SetupSpeedBtns();
        QAction *button = frame->ToolButton("GenerateCodeBtn");
        EXPECT_EQ(button->data().toInt(), c.expected) << c.type << " " << c.language;
        EXPECT_TRUE(button->isEnabled()) << c.type << " " << c.language;
    }
    CurrentLanguage = 1;
}

// Fortran and Basic code comes from structure charts and Visual Basic has none: on a class model
// the grey Generate code button says so in its tool tip; where it works it is the plain hint.
TEST_F(DispatchFixture, GreyGenerateCodeButtonSaysWhyForLanguagesWithoutClassCode)
{
    DictionaryHooks.DictionaryIsCurrent.Replace([] { return true; });
    DictionaryHooks.CodeBtnBatch.Replace([](std::int16_t) { return false; });
    struct Case {
        const char *type;
        std::int16_t language;
        bool enabled;
        const char *hint;
    };
    const Case cases[] = {
        {"CLAS", 9, false,
         "Generate code: Fortran code is written from structure charts (one subprogram per module), "
         "not from class models"},
        {"CLAS", 10, false,
         "Generate code: Basic code is written from structure charts (one subprogram per module), "
         "not from class models"},
        {"CLAS", 5, false, "Generate code: Visual Basic code is not generated"},
        {"DESD", 9, true, "Generate code"},
        {"CLAS", 1, true, "Generate code"},
    };
    RecordingView *view = OpenWindow(*frame, "CLAS", &log);
    for (const Case &c : cases) {
        view->fDocument->itsFileType = c.type;
        CurrentLanguage = c.language;
        static_cast<RecordingDocument *>(view->fDocument)->enables.clear();
        if (c.enabled)
            static_cast<RecordingDocument *>(view->fDocument)->enables = {542, 546};
        frame->SetupSpeedBtns();
        QAction *button = frame->ToolButton("GenerateCodeBtn");
        EXPECT_EQ(button->isEnabled(), c.enabled) << c.type << " " << c.language;
        EXPECT_EQ(button->toolTip().toStdString(), c.hint) << c.type << " " << c.language;
    }
    CurrentLanguage = 1;
}

TEST_F(DispatchFixture, LanguageCommandsSetTheCurrentLanguage)
{
    const std::pair<CommandNumber, std::int16_t> cases[] = {
        {1881, 1}, {1882, 2}, {1883, 3},  {1884, 4},  {1885, 5},  {1886, 6},
        {1888, 8}, {1889, 9}, {1890, 10}, {1891, 11}, {1893, 13},
    };
    for (const auto &[number, code] : cases) {
        App->DoMenuCommand(number);
        EXPECT_EQ(CurrentLanguage, code) << number;
    }
    CurrentLanguage = 1;
}

TEST_F(DispatchFixture, XojoOffersStereotypesOnlyWhenTheDictionaryLacksThem)
{
    BoxRecorder boxes;
    std::set<std::string> entries = {"_Module"};
    std::vector<std::string> created;
    DictionaryHooks.DictionaryIsCurrent.Replace([] { return true; });
    DictionaryHooks.CurrentDictionaryHasEntry.Replace(
        [&entries](const std::string &name) { return entries.count(name) != 0; });
    DictionaryHooks.CreateUndefinedEntries.Replace(
        [&created](const std::vector<std::string> &names, std::int16_t type) {
            EXPECT_EQ(type, 104);
            created = names;
        });
    QAction *xojo = frame->MenuItemForCommand(cmdLanguageXojo);
    xojo->setEnabled(true);
    xojo->trigger();
    EXPECT_TRUE(boxes.seen.empty());

    entries = {"_Window", "_Menu"};
    xojo->trigger();
    ASSERT_EQ(boxes.seen.size(), 1u);
    EXPECT_EQ(boxes.seen[0].kind, BoxKind::YesNo);
    EXPECT_EQ(created,
              (std::vector<std::string>{"_Module", "_Class", "_Interface", "_ExternalCode", "_DelegateDeclaration",
                                        "_ExternalMethod", "_Structure", "_Enumeration"}));
    CurrentLanguage = 1;
}
