// "Button Properties" on a screen document: what OK stores, what it refuses, the protected
// document, Cancel of Select, and undo and redo through the Properties command.

#include "ScreenTestSupport.h"

#include "screen/view/TScreenAttrCmd.h"
#include "screen/properties/TButtonProperty.h"
#include "screen/properties/ScreenWidgets.h"
#include "screen/widgets/TButtonShape.h"
#include "runtime/services/ServiceTable.h"
#include "platform/CodePage.h"
#include "platform/FilePath.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>

using namespace screentest;

namespace buttondialogtest {

// Gives each test one selected button, 120 wide and 28 high, and a command aimed at it. Tests
// either build the dialog on that command and call Apply directly, or go through editAndOk when
// the command's own steps, such as undo, matter.
class ButtonDialogTest : public ScreenFrameFixture {
protected:
    // The order counts: the base fixture comes first because doc and view are used below it, and
    // the prototypes are built before the button is added. The command gets its shape by hand, so
    // it does not depend on how a menu would look up the selection.
    void SetUp() override
    {
        ScreenFrameFixture::SetUp();
        useRealWidgets();
        BuildShapePrototypes();
        button = static_cast<TButtonShape *>(add(*doc, kButtonType, {100, 100, 220, 128}));
        view->SelectShape(*button, true);
        doc->UpdateSelectionState();
        command = std::make_unique<TScreenAttrCmd>(*view);
        command->fShape = button;
    }
    // The command goes first, since it was built on the view and points at the button. The
    // prototypes are rebuilt after the button type is unregistered, so that they no longer reflect
    // it when the next test starts.
    void TearDown() override
    {
        command.reset();
        UnregisterScreenWidgetProperties(kButtonType);
        UnregisterShapeClass(kButtonType);
        BuildShapePrototypes();
        ScreenFrameFixture::TearDown();
    }

    // Opens the dialog through the command, lets `edit` fill it in, and presses OK.
    void editAndOk(const std::function<void(TButtonProperty &)> &edit)
    {
        // Doit does not return while the modal dialog is open, so the timer is started beforehand
        // and works from inside the dialog's event loop. It repeats every 5 ms: a tick that finds
        // no button dialog active does nothing and leaves the work to the next one.
        QTimer closer;
        QObject::connect(&closer, &QTimer::timeout, [&edit] {
            auto *dialog = dynamic_cast<TButtonProperty *>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            edit(*dialog);
            dialog->OKBtn->click();
        });
        closer.start(5);
        command->Doit();
    }

    // A plain pointer to the shape that was added to the document; the fixture does not delete it.
    TButtonShape *button = nullptr;
    std::unique_ptr<TScreenAttrCmd> command;
};

TEST_F(ButtonDialogTest, UnnamedButtonIsNamedByItsIdentifierAndSidesAreHeldInRange)
{
    // Out-of-range sides are moved to the nearest limit, not refused. Width 1000 becomes 576, so
    // the right edge is 40 + 576 = 616; height 5 becomes 18, so the bottom is 100 + 18 = 118. Top
    // was not edited and stays 100.
    TButtonProperty dialog(nullptr, *command);
    dialog.EntryName->setEditText({});
    dialog.WidthEdit->setText(QStringLiteral("1000"));
    dialog.HeightEdit->setText(QStringLiteral("5"));
    dialog.LeftEdit->setText(QStringLiteral("40"));
    ASSERT_TRUE(dialog.Apply());
    EXPECT_EQ(button->EntryName(), "Button" + std::to_string(button->fIdentifier));
    EXPECT_EQ(button->fExtentRect, (SRect{40, 100, 616, 118}));
}

TEST_F(ButtonDialogTest, NumbersThatAreNotWholeAreRefusedBeforeAnythingChanges)
{
    button->SetEntryName("Keep");
    TButtonProperty dialog(nullptr, *command);
    // The name and the style are valid edits made alongside the bad number. Finding both unchanged
    // after Apply shows that the numbers are checked before any field is stored, and the user gets
    // a single message.
    dialog.EntryName->setEditText(QStringLiteral("Other"));
    dialog.StyleRadios[1]->setChecked(true);
    dialog.TopEdit->setText(QStringLiteral("1.5"));
    EXPECT_FALSE(dialog.Apply());
    EXPECT_EQ(button->EntryName(), "Keep");
    EXPECT_EQ(button->fStyleValue, 3);
    EXPECT_EQ(boxes->seen.size(), 1u);
}

TEST_F(ButtonDialogTest, PeriodItemsAndAPeriodOutsideTheList)
{
    // Each listed period must map to its own index in the popup, so the list and the lookup have
    // to stay in step.
    for (std::size_t i = 0; i < kButtonTimerPeriods.size(); ++i)
        EXPECT_EQ(ButtonPeriodItem(kButtonTimerPeriods[i]), static_cast<int>(i));
    // 7 is not in the list, so the popup has no current item. Apply must take index -1 as "leave
    // the period alone"; using it as an index or a default would lose the stored 7.
    button->fPeriod = 7;
    TButtonProperty dialog(nullptr, *command);
    EXPECT_EQ(dialog.TimerPeriodPopup->currentIndex(), -1);
    ASSERT_TRUE(dialog.Apply());
    EXPECT_EQ(button->fPeriod, 7);
}

TEST_F(ButtonDialogTest, CommentOverThreeLinesIsStoredWithBars)
{
    // The shape keeps line breaks as bars while the editor shows real lines, so the text is
    // converted once on opening and once on Apply.
    button->fComment = "one|two|three";
    TButtonProperty dialog(nullptr, *command);
    EXPECT_EQ(dialog.CommentsEdit->toPlainText(), QStringLiteral("one\ntwo\nthree"));
    dialog.CommentsEdit->setPlainText(QStringLiteral("a\nb\nc"));
    ASSERT_TRUE(dialog.Apply());
    EXPECT_EQ(button->fComment, "a|b|c");
}

TEST_F(ButtonDialogTest, ProtectedDocumentDisablesOkAndCancelledSelectKeepsThePicture)
{
    // Set before the dialog is built, because the state of OK is checked straight after
    // construction.
    doc->Protected = true;
    button->fImageFilename = "old.bmp";
    TButtonProperty dialog(nullptr, *command);
    EXPECT_FALSE(dialog.OKBtn->isEnabled());
    // An empty path stands for a cancelled Select: both the file name and the style, still 3 from
    // the button's creation, must stay as they were.
    dialog.TakeChosenImage({});
    EXPECT_EQ(dialog.ImageEdit->text(), QStringLiteral("old.bmp"));
    EXPECT_TRUE(dialog.StyleRadios[3]->isChecked());
    // Choosing a real picture also switches the style to 9, so the radio buttons change without
    // being clicked.
    dialog.TakeChosenImage(platform::FilePath::fromFileSystem("/elsewhere/new.bmp"));
    EXPECT_EQ(dialog.ImageEdit->text(), QStringLiteral("/elsewhere/new.bmp"));
    EXPECT_TRUE(dialog.StyleRadios[9]->isChecked());
}

// A picture beside the document is named alone, so that it moves with the document; one elsewhere
// keeps its folder. The name is the file's own in any script, and OK records it whole.
TEST_F(ButtonDialogTest, APictureBesideTheDocumentIsNamedAloneInAnyScript)
{
    // The second pass starts with the picture that the first one stored in the button, so it also
    // shows that a new choice replaces an old one.
    for (const QString &folder : {QStringLiteral("/p/Проект"), QStringLiteral("/p/Έργο 項目 😀")}) {
        doc->fFilename = platform::FilePath::fromQString(folder + QStringLiteral("/Screen.SRN"));
        TButtonProperty dialog(nullptr, *command);
        dialog.TakeChosenImage(platform::FilePath::fromQString(folder + QStringLiteral("/Кнопка é.png")));
        EXPECT_EQ(dialog.ImageEdit->text(), QStringLiteral("Кнопка é.png"));
        dialog.TakeChosenImage(platform::FilePath::fromQString(QStringLiteral("/q/Інше/Кнопка.png")));
        EXPECT_EQ(dialog.ImageEdit->text(), QStringLiteral("/q/Інше/Кнопка.png"));
        ASSERT_TRUE(dialog.Apply());
        // The stored name is read back through fromRecorded, not compared as raw bytes, so the
        // test does not depend on how the letters are encoded in the record.
        EXPECT_EQ(platform::FilePath::fromRecorded(button->fImageFilename).toQString(),
                  QStringLiteral("/q/Інше/Кнопка.png"));
    }
}

TEST_F(ButtonDialogTest, PropertiesUndoAndRedoThroughTheCommand)
{
    // Covers a name, a size, a style and a text with a line break in one edit, so that undo has to
    // restore several kinds of field together. StyleRadios is indexed by the style value, hence 4
    // below.
    editAndOk([](TButtonProperty &dialog) {
        dialog.EntryName->setEditText(QStringLiteral("Go"));
        dialog.DisplayEdit->setText(QStringLiteral("Go on"));
        dialog.WidthEdit->setText(QStringLiteral("200"));
        dialog.StyleRadios[4]->setChecked(true);
        dialog.CalculationsEdit->setPlainText(QStringLiteral("x = 1\ny = 2"));
    });
    ASSERT_TRUE(command->Changed);
    EXPECT_EQ(button->EntryName(), "Go");
    EXPECT_EQ(button->fStyleValue, 4);
    EXPECT_EQ(button->fCalculations, "x = 1|y = 2");
    // Undo must bring back the state from before the dialog: style 3, width 220 - 100 = 120 and no
    // calculations. Redo then returns to width 200 without the dialog being opened again.
    command->Undoit();
    EXPECT_EQ(button->fStyleValue, 3);
    EXPECT_EQ(button->fExtentRect.Right - button->fExtentRect.Left, 120);
    EXPECT_EQ(button->fCalculations, "");
    command->Redoit();
    EXPECT_EQ(button->DisplayName(), "Go on");
    EXPECT_EQ(button->fExtentRect.Right - button->fExtentRect.Left, 200);
    command->Commit();
}

// A button's name is kept in Windows-1252: letters beyond it are refused with a message naming
// them before anything changes (such a name once became "Button1" without a word).
TEST_F(ButtonDialogTest, NamesBeyondWindows1252AreRefusedBeforeAnythingChanges)
{
    // Each pair holds the typed name and the letters the message must list. Letters that fit are
    // left out ("OK"), a repeated letter is listed once (the double lambda), and the emoji must
    // come through whole although it takes two QChars.
    const std::pair<QString, QString> names[] = {{QStringLiteral("Київ"), QStringLiteral("Київ")},
                                                 {QStringLiteral("OK你好"), QStringLiteral("你好")},
                                                 {QStringLiteral("Ελλάδα"), QStringLiteral("Ελάδα")},
                                                 {QStringLiteral("Go😀"), QStringLiteral("😀")}};
    button->SetEntryName("Keep");
    for (const auto &[typed, beyond] : names) {
        SCOPED_TRACE(typed.toStdString());
        // Emptied on each pass, so that the count of one below refers to this name alone.
        boxes->seen.clear();
        TButtonProperty dialog(nullptr, *command);
        dialog.EntryName->setEditText(typed);
        // Both fields get the same text, yet one message is expected, and it speaks of the button
        // name.
        dialog.DisplayEdit->setText(typed);
        EXPECT_FALSE(dialog.Apply());
        EXPECT_EQ(button->EntryName(), "Keep");
        ASSERT_EQ(boxes->seen.size(), 1u);
        EXPECT_TRUE(
            platform::fromCp1252(boxes->seen[0].text).contains(QStringLiteral("A button name cannot hold ") + beyond))
            << boxes->seen[0].text;
    }
}

} // namespace buttondialogtest
