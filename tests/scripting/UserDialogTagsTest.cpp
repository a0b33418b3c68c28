// Dialogs that scripts build for their user: the layout, the values going in and out of bound
// variables, properties, buttons and action scripts; and the two selection dialogs.
#include "ScriptRunFixture.h"

#include "runtime/text/NamedValues.h"
#include "scripting/dialogs/ScriptDialogRunner.h"
#include "scripting/dialogs/TCheckListBox.h"
#include "scripting/dialogs/TSelectionDlg.h"
#include "scripting/dialogs/TUserDlg.h"
#include "scripting/run/THTMLReportDlg.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>

#include <functional>
#include <string>
#include <vector>

namespace userdialogtagstest {

// Tests script-built dialogs without running them modally: the fixture replaces the script dialog
// runner with a function that counts the call and hands the dialog to the test's answer handler. A
// test sets answer and runs a script; the handler finds widgets through control(), checks or
// changes them and returns the dialog result. What the dialog stored is then read from the
// script's variables or output. control() compares the "tag" property: controls count from 1 in
// script order, a label has its control's number plus 10000, and the result is null when nothing
// matches.
QWidget *control(QDialog &d, int number)
{
    // A widget without the property reads as 0, so only numbers from 1 up identify a control.
    for (QWidget *w : d.findChildren<QWidget *>())
        if (w->property("tag").toInt() == number)
            return w;
    return nullptr;
}

// Named values and the dialog runner outlive a single test, so both are reset on the way in and on
// the way out.
class UserDialogTags : public scriptrun::ScriptRunTest {
protected:
    void SetUp() override
    {
        ScriptRunTest::SetUp();
        ClearNamedValues();
        // The function captures this fixture, so TearDown must put the previous runner back before
        // the fixture is destroyed. A test that sets no answer has its dialogs accepted untouched.
        previous = SetScriptDialogRunner([this](QDialog &d) {
            ++shown;
            return answer ? answer(d) : int(QDialog::Accepted);
        });
    }
    void TearDown() override
    {
        SetScriptDialogRunner(previous);
        ClearNamedValues();
        ScriptRunTest::TearDown();
    }
    // The value of a variable after a run of `script`.
    std::string after(const std::string &script, const std::string &variable)
    {
        // The variable is read at the end of the same run, after the dialog has stored its values.
        // Whatever the script writes would come before the value, so scripts passed here must
        // write nothing.
        const scriptrun::RunResult result = run(script + "%%GV\"" + variable + "\"");
        EXPECT_EQ(result.error, 0) << result.message;
        return result.output;
    }
    // Called while run() is still working, so a handler may capture locals of the test by
    // reference as long as it is replaced before they go out of scope.
    std::function<int(QDialog &)> answer;
    ScriptDialogRunner previous;
    int shown = 0;
};

TEST_F(UserDialogTags, ControlsAreLaidOutRowByRow)
{
    answer = [](QDialog &d) {
        EXPECT_TRUE(d.inherits("TUserDlg"));
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Orders"));
        EXPECT_EQ(d.width(), 300);
        // Rows start at y 10 and advance by the control's height plus 10: 10+20+10 = 40, 40+20+10
        // = 70, 70+80+10 = 160. Labels and static text sit 2 lower and are 4 less high than their
        // row, hence 162 and 16. Fields start at x 100 and end 10 short of the width of 300, so
        // they are 190 wide.
        const struct {
            int number;
            QRect geometry;
        } expected[] = {
            {1, QRect(100, 10, 190, 20)},     // edit text
            {10001, QRect(10, 12, 100, 16)},  // its label
            {2, QRect(100, 40, 190, 20)},     // integer
            {3, QRect(100, 70, 190, 80)},     // list, 80 high by its property
            {4, QRect(10, 162, 280, 16)},     // static text without a caption
            {5, QRect(100, 190, 190, 60)},    // memo, 60 high without a property
            {10005, QRect(10, 192, 100, 56)}, // its label
            {6, QRect(10, 260, 75, 25)},      // the first button starts the row
            {7, QRect(95, 260, 120, 25)},     // the next stands beside it, 120 wide
        };
        for (const auto &e : expected) {
            QWidget *w = control(d, e.number);
            // Reports the missing control and goes on, so one gap neither dereferences null nor
            // hides the results of the other rows.
            if (!w) {
                ADD_FAILURE() << "no control " << e.number;
                continue;
            }
            EXPECT_EQ(w->geometry(), e.geometry) << e.number;
        }
        const auto *ok = d.findChild<QPushButton *>(QStringLiteral("OKBtn"));
        // The dialog's own OK button shares the row of the script's buttons at y 260, with its
        // right edge at 212+75 = 287.
        EXPECT_EQ(ok->geometry(), QRect(212, 260, 75, 25));
        return int(QDialog::Accepted);
    };
    // The first field of lp is the list's height; for a button the width is the second field, as
    // in bp. The line breaks after the dialog tags must not reach the output, which is "after"
    // alone.
    const scriptrun::RunResult result = run("%%SV\"lp='80;visible'\"%%SV\"bp='x;120;visible'\"%%SV\"items='a;b'\""
                                            "%%DialogBegin\"'Orders';300;100\"\r\n"
                                            "%%DialogEditText\"'Name';name;noaction;noproperty\"\r\n"
                                            "%%DialogEditInteger\"'Count';count;noaction;noproperty\"\r\n"
                                            "%%DialogListBox\"'Pick';pick;noaction;lp;items\"\r\n"
                                            "%%DialogStaticText\"'';note;noaction;noproperty\"\r\n"
                                            "%%DialogEditMemo\"'Notes';notes;noaction;noproperty\"\r\n"
                                            "%%DialogButton\"'One';none;noaction;noproperty\"\r\n"
                                            "%%DialogButton\"'Two';none;noaction;bp\"\r\n"
                                            "%%DialogEnd\r\nafter");
    EXPECT_EQ(result.error, 0) << result.message;
    EXPECT_EQ(result.output, "after");
    // Without this count the test could pass with no dialog at all, because the geometry checks
    // live inside the handler.
    EXPECT_EQ(shown, 1);

    // A dialog is never narrower than 75.
    answer = [](QDialog &d) {
        EXPECT_EQ(d.width(), 75);
        return int(QDialog::Accepted);
    };
    EXPECT_EQ(run("%%DialogBegin\"'Small';50;10\"%%DialogEnd").error, 0);
}

TEST_F(UserDialogTags, PropertiesShowOrHideAFieldWithItsLabel)
{
    // The first field limits the text length and the second decides visibility, ignoring case. A
    // property that lacks the second field hides the control.
    const struct {
        const char *property;
        bool shown;
    } cases[] = {{"'10;visible'", true}, {"'10;hidden'", false}, {"'10;Visible'", true}, {"'10'", false}};
    for (const auto &c : cases) {
        answer = [&](QDialog &d) {
            // The dialog is never shown here, so isVisible() would be false for every control;
            // isHidden() tells whether the control itself was hidden.
            EXPECT_EQ(!control(d, 1)->isHidden(), c.shown) << c.property;
            EXPECT_EQ(!control(d, 10001)->isHidden(), c.shown) << c.property;
            EXPECT_EQ(static_cast<QLineEdit *>(control(d, 1))->maxLength(), 10) << c.property;
            return int(QDialog::Accepted);
        };
        run(std::string("%%SV\"p=") + c.property
            + "\"%%DialogBegin\"'P';300;100\"%%DialogEditText\"'Name';name;noaction;p\"%%DialogEnd");
    }
    answer = [](QDialog &d) {
        EXPECT_FALSE(control(d, 1)->isHidden());
        return int(QDialog::Accepted);
    };
    // The word that stands for no property is also recognised in mixed case, and the field then
    // stays visible.
    run("%%DialogBegin\"'P';300;100\"%%DialogEditText\"'Name';name;noaction;NoProperty\"%%DialogEnd");
}

TEST_F(UserDialogTags, ValuesGoInAndComeBackOut)
{
    answer = [](QDialog &d) {
        auto *edit = static_cast<QLineEdit *>(control(d, 1));
        EXPECT_EQ(edit->text(), QStringLiteral("Ann"));
        edit->setText(QStringLiteral("Bea"));
        auto *spin = static_cast<QSpinBox *>(control(d, 2));
        EXPECT_EQ(spin->value(), 41);
        spin->setValue(42);
        auto *checks = static_cast<QListWidget *>(control(d, 3));
        EXPECT_TRUE(checks->inherits("TCheckListBox"));
        // The variable ticks holds "b;c", so those items start checked. Checking a and clearing b
        // must store "a;c", in list order.
        EXPECT_EQ(CheckedItems(checks), "b;c");
        checks->item(0)->setCheckState(Qt::Checked);
        checks->item(1)->setCheckState(Qt::Unchecked);
        auto *list = static_cast<QListWidget *>(control(d, 4));
        EXPECT_EQ(list->count(), 3);
        EXPECT_TRUE(list->selectedItems().isEmpty()) << "a value that is no item selects nothing";
        static_cast<QPlainTextEdit *>(control(d, 5))->setPlainText(QStringLiteral("two\nlines"));
        return int(QDialog::Rejected); // the close box stores the values as well
    };
    const std::string script = "%%SV\"name='Ann'\"%%SV\"n=41\"%%SV\"ticks='b;c'\"%%SV\"pick='zz'\"%%SV\"items='a;b;c'\""
                               "%%DialogBegin\"'Values';300;100\""
                               "%%DialogEditText\"'Name';name;noaction;noproperty\""
                               "%%DialogEditInteger\"'N';n;noaction;noproperty\""
                               "%%DialogCheckList\"'Ticks';ticks;noaction;noproperty;items\""
                               "%%DialogListBox\"'Pick';pick;noaction;noproperty;items\""
                               "%%DialogEditMemo\"'Memo';memo;noaction;noproperty\""
                               "%%DialogEnd";
    // Each call runs the whole script again, so the dialog opens five times and every run starts
    // from the values set by %%SV.
    EXPECT_EQ(after(script, "name"), "Bea");
    EXPECT_EQ(after(script, "n"), "42");
    EXPECT_EQ(after(script, "ticks"), "a;c");
    // With nothing selected the list stores an empty value, so the earlier "zz" does not survive
    // the dialog.
    EXPECT_EQ(after(script, "pick"), "");
    EXPECT_EQ(after(script, "memo"), "two\nlines");
}

TEST_F(UserDialogTags, ButtonsDismissOrRunTheirActionAndStay)
{
    // The action is found by its name ignoring case: the script's buttons say both bump and Bump.
    // Traced through the handler, n goes from 5 to 6, is typed over with 10, becomes 11, and the
    // dismissing button makes it 12.
    StoreNamedValue("bump", "%%SV\"n=n+1\"");
    answer = [](QDialog &d) {
        bool closed = false;
        QObject::connect(&d, &QDialog::accepted, [&] { closed = true; });
        auto *spin = static_cast<QSpinBox *>(control(d, 1));
        static_cast<QPushButton *>(control(d, 2))->click();
        EXPECT_FALSE(closed) << "a button without a property keeps the dialog open";
        EXPECT_EQ(spin->value(), 6) << "the action's new value shows at once";
        spin->setValue(10);
        static_cast<QPushButton *>(control(d, 2))->click();
        EXPECT_EQ(spin->value(), 11) << "the action sees the value the user typed";
        static_cast<QPushButton *>(control(d, 3))->click();
        EXPECT_TRUE(closed) << "a dismissing button closes the dialog";
        // The dismissing click has already set the result, so the handler passes it on instead of
        // choosing one.
        return d.result();
    };
    const std::string script = "%%SV\"n=5\"%%SV\"bye='dismiss'\"%%DialogBegin\"'B';300;100\""
                               "%%DialogEditInteger\"'N';n;noaction;noproperty\""
                               "%%DialogButton\"'Bump';none;bump;noproperty\""
                               "%%DialogButton\"'Bye';none;Bump;bye\""
                               "%%DialogEnd";
    // The dismissing button runs its action before the dialog closes.
    EXPECT_EQ(after(script, "n"), "12");
    // The second field of a button stands where other controls name their variable. A variable
    // that happens to be called none must keep its value.
    EXPECT_EQ(after("%%SV\"none='kept'\"" + script, "none"), "kept") << "buttons have no value";
}

TEST_F(UserDialogTags, ControlTagsOutsideADialogStopTheRun)
{
    const scriptrun::RunResult result = run("a%%DialogEditText\"'Name';name;noaction;noproperty\"b");
    EXPECT_EQ(result.error, kCustomMessage);
    EXPECT_EQ(result.message.rfind("DIALOG ERROR", 0), 0u) << result.message;
    EXPECT_EQ(result.output, "a");
    EXPECT_EQ(run("%%DialogEnd").error, kCustomMessage);
    EXPECT_EQ(shown, 0);

    // A dialog the script never ends is never shown and leaves no loop level open.
    ScriptInterpreter interpreter;
    // The interpreter is driven by hand because the stack level has to be read between
    // ProcessScript and EndRun. Level 1 is what remains once the script is done; the open dialog
    // must not add to it.
    interpreter.InitStructures(nullptr);
    interpreter.SetScript("%%DialogBegin\"'Open';200;50\"%%DialogEditText\"'Name';name;noaction;noproperty\"x");
    interpreter.ProcessScript();
    EXPECT_EQ(LastError, 0) << CustomMessage;
    EXPECT_EQ(interpreter.Output(), "x");
    EXPECT_EQ(interpreter.fStackLevel, 1);
    EXPECT_EQ(shown, 0);
    interpreter.EndRun();
}

TEST_F(UserDialogTags, SelectionDialogsPickChoicesWhereTheyWereLeft)
{
    std::vector<QPoint> placed;
    // The cast holds only while the script opens nothing but selection dialogs, since the runner
    // receives every dialog.
    answer = [&](QDialog &d) {
        auto &form = static_cast<TSelectionDlg &>(d);
        placed.push_back(form.pos());
        EXPECT_EQ(form.windowTitle(), QStringLiteral("Selection"));
        EXPECT_EQ(form.QuestionMemo->text(), QStringLiteral("Which one?"));
        EXPECT_EQ(form.ListBox->count(), 3);
        EXPECT_EQ(form.ListBox->currentRow(), 0);
        form.move(150, 120);
        // Row 2 is Blue, so only the BeginSelection block for Blue writes its text and the output
        // is "1".
        form.ListBox->setCurrentRow(2);
        return int(QDialog::Accepted);
    };
    const scriptrun::RunResult result = run(
        "%%Selection\"Which one?;Red;Green;Blue\"%%Selection\"Which one?;Red;Green;Blue\""
        "%%BeginSelection\"Blue\"1%%EndSelection\"Blue\"%%BeginSelection\"Red\"2%%EndSelection\"Red\"");
    EXPECT_EQ(result.error, 0) << result.message;
    EXPECT_EQ(result.output, "1");
    // Stops the test here if a dialog was missed, since the next line reads the second entry. That
    // entry must be the place the first dialog was moved to.
    ASSERT_EQ(placed.size(), 2u);
    EXPECT_EQ(placed[1], QPoint(150, 120));

    answer = [&](QDialog &d) {
        auto &form = static_cast<TSelectionDlg &>(d);
        EXPECT_EQ(form.windowTitle(), QStringLiteral("Multiple Selection"));
        EXPECT_TRUE(form.ListBox->inherits("TCheckListBox"));
        EXPECT_EQ(CheckedItems(form.ListBox), "");
        form.ListBox->item(0)->setCheckState(Qt::Checked);
        // Red and Blue are checked, so both their blocks write and the one for Green is skipped,
        // giving "RB".
        form.ListBox->item(2)->setCheckState(Qt::Checked);
        return int(QDialog::Accepted);
    };
    // The parameter may name a variable that holds the question and the choices.
    EXPECT_EQ(run("%%SV\"q='Which?;Red;Green;Blue'\"%%MultipleSelection\"q\""
                  "%%BeginSelection\"Red\"R%%EndSelection\"Red\"%%BeginSelection\"Green\"G%%EndSelection\"Green\""
                  "%%BeginSelection\"Blue\"B%%EndSelection\"Blue\"")
                  .output,
              "RB");
}

// The report dialog's "+" button asks the script's question in the same Selection dialog.
TEST_F(UserDialogTags, TheReportDialogsPlusButtonAsksInTheSelectionDialog)
{
    THTMLReportDlg dialog;
    // The part before the first ";" is the question and the rest are the choices, so row 1 is
    // Green.
    dialog.fSelectionButtonStr = "Which?;Red;Green";
    answer = [](QDialog &d) {
        auto &form = static_cast<TSelectionDlg &>(d);
        EXPECT_EQ(form.QuestionMemo->text(), QStringLiteral("Which?"));
        form.ListBox->setCurrentRow(1);
        return int(QDialog::Accepted);
    };
    // click() calls its handlers before it returns, so the choice can be checked on the following
    // lines.
    dialog.SelectionBtn->click();
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(dialog.fSelectionButtonChoice, "Green");
}

} // namespace userdialogtagstest
