#include "runtime/messages/MsgB.h"
#include "runtime/options/RuntimeOptions.h"
#include "runtime/services/RuntimeOptionServices.h"
#include "runtime/messages/ScriptedMessageBoxes.h"

#include <gtest/gtest.h>

namespace {

const std::string kMessage20 = "ERROR OCCURRED\r\rAn error occurred on last operation.";

class MsgBTest : public ::testing::Test {
protected:
    void SetUp() override { ResetMessageGlobals(); }
    void TearDown() override
    {
        ResetMessageGlobals();
        SetRuntimeOptionQueries({});
    }
    ScriptedMessageBoxes boxes;
};

TEST_F(MsgBTest, StartUpValues)
{
    LastError = 5;
    CustomMessage = "x";
    Interactive = false;
    MessageSeparator = ".  ";
    ResetMessageGlobals();
    EXPECT_EQ(LastError, 0);
    EXPECT_EQ(CustomMessage, "");
    EXPECT_TRUE(Interactive);
    EXPECT_EQ(MessageSeparator, "\r\r");
}

TEST_F(MsgBTest, ShowLastErrorKeepsTheWordAndShowLastInfoClearsIt)
{
    LastError = 8;
    ShowLastError();
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_EQ(boxes.last().kind, BoxKind::Warning);
    EXPECT_EQ(boxes.last().text,
              "WARNING! DUPLICATE NAME\r\rAn object with that name already exists in this document.");
    EXPECT_EQ(LastError, 8);

    ShowLastInfo();
    EXPECT_EQ(boxes.last().kind, BoxKind::Information);
    EXPECT_EQ(LastError, 0);

    // Nothing to show: no box, nothing changes.
    ShowLastError();
    ShowLastInfo();
    EXPECT_EQ(boxes.count(), 2u);
}

TEST_F(MsgBTest, NumbersWithoutTextShowMessage20)
{
    const struct {
        MessageNumber number;
        std::string custom;
    } cases[] = {{12, ""}, {2159, ""}, {2562, ""}, {2765, ""}, {kCustomMessage, ""}, {-5, ""}, {2893, ""}};
    for (const auto &c : cases) {
        LastError = c.number;
        CustomMessage = c.custom;
        ShowLastError();
        EXPECT_EQ(boxes.last().text, kMessage20) << c.number;
        EXPECT_EQ(LastError, c.number);
    }
    EXPECT_TRUE(AskYesNo(0));
    EXPECT_EQ(boxes.last().text, kMessage20);
}

// Every box shows a long text whole, a question too: cut at 255 bytes a question lost its end
// ("Open the new proje").
TEST_F(MsgBTest, ComposedTextIsShownWholeInEveryBox)
{
    CustomMessage = std::string(300, 'q') + "  Open the new project now?";
    const std::string whole = CustomMessage;
    LastError = kCustomMessage;
    ShowLastError();
    EXPECT_EQ(boxes.last().text, whole);
    ShowLastInfo();
    EXPECT_EQ(boxes.last().text, whole);

    AskYesNo(kCustomMessage);
    EXPECT_EQ(boxes.last().text, whole);
    AskOkCancel(kCustomMessage);
    EXPECT_EQ(boxes.last().text, whole);
    bool yes = false, cancel = false;
    AskYesNoCancel(kCustomMessage, yes, cancel);
    EXPECT_EQ(boxes.last().text, whole);
    EXPECT_TRUE(AskYesNoText("Title", CustomMessage));
    EXPECT_EQ(boxes.last().text, whole);
    EXPECT_EQ(boxes.last().title, "Title");
    EXPECT_EQ(boxes.last().kind, BoxKind::ConfirmationForm);
}

TEST_F(MsgBTest, QuestionsReturnTheChosenAnswer)
{
    boxes.push(BoxAnswer::Ok);
    boxes.push(BoxAnswer::Cancel);
    boxes.push(BoxAnswer::Yes);
    boxes.push(BoxAnswer::No);
    EXPECT_TRUE(AskOkCancel(59));
    EXPECT_EQ(boxes.last().kind, BoxKind::OkCancel);
    EXPECT_EQ(boxes.last().text, "OK to delete the selected entry from the dictionary?");
    EXPECT_FALSE(AskOkCancel(59));
    EXPECT_TRUE(AskYesNo(59));
    EXPECT_FALSE(AskYesNo(59));
    EXPECT_EQ(boxes.last().kind, BoxKind::YesNo);

    const struct {
        BoxAnswer answer;
        bool yes, cancel;
    } cases[] = {{BoxAnswer::Yes, true, false}, {BoxAnswer::No, false, false}, {BoxAnswer::Cancel, false, true}};
    for (const auto &c : cases) {
        boxes.push(c.answer);
        bool yes = !c.yes, cancel = !c.cancel;
        AskYesNoCancel(2563, yes, cancel);
        EXPECT_EQ(boxes.last().kind, BoxKind::YesNoCancel);
        EXPECT_EQ(yes, c.yes);
        EXPECT_EQ(cancel, c.cancel);
    }

    boxes.push(BoxAnswer::Cancel);
    EXPECT_FALSE(AskYesNoText("T", "text"));
    EXPECT_EQ(LastError, 0); // questions never touch the word
}

TEST_F(MsgBTest, NonInteractiveShowsNothingAndAgreesExceptTheConfirmationForm)
{
    Interactive = false;
    boxes.setFallback(BoxAnswer::Cancel);
    LastError = 57;
    ShowLastError();
    ShowLastInfo();
    ShowDuplicateNameWarning();
    EXPECT_EQ(LastError, 57);
    EXPECT_TRUE(AskYesNo(59));
    EXPECT_TRUE(AskOkCancel(59));
    bool yes = false, cancel = true;
    AskYesNoCancel(59, yes, cancel);
    EXPECT_TRUE(yes);
    EXPECT_FALSE(cancel);
    EXPECT_EQ(boxes.count(), 0u);

    EXPECT_FALSE(AskYesNoText("Recalculate", "Recalculate the end dates?"));
    EXPECT_EQ(boxes.count(), 1u);
}

TEST_F(MsgBTest, NameNoticesKeepTheCallersWord)
{
    LastError = 57;
    ShowDuplicateNameWarning();
    EXPECT_EQ(boxes.last().kind, BoxKind::Warning);
    EXPECT_EQ(boxes.last().text.rfind("WARNING! DUPLICATE NAME\r\r", 0), 0u);
    EXPECT_EQ(LastError, 57);

    ShowCompatibleNameNotice(); // option off by default
    EXPECT_EQ(boxes.count(), 1u);

    RuntimeOptionQueries q;
    q.notifySameNameCompatibleTypes.Replace([] { return true; });
    SetRuntimeOptionQueries(q);
    ShowCompatibleNameNotice();
    ASSERT_EQ(boxes.count(), 2u);
    EXPECT_EQ(boxes.last().kind, BoxKind::Information);
    EXPECT_EQ(
        boxes.last().text,
        "DUPLICATE COMPATIBLE NAME\r\rAn object with that name and compatible type already exists in this document.");
    EXPECT_EQ(LastError, 57);
}

TEST_F(MsgBTest, ReportSeparatorMakesOneLineUntilItIsPutBack)
{
    MessageSeparator = ".  ";
    std::string line;
    GetMessageText(138, line);
    EXPECT_EQ(line, "UNDEFINED ENTRY.  Command aborted due to undefined dictionary entry...");
    MessageSeparator = "\r\r";
    LastError = 138;
    ShowLastError();
    EXPECT_EQ(boxes.last().text, "UNDEFINED ENTRY\r\rCommand aborted due to undefined dictionary entry...");
}

} // namespace
