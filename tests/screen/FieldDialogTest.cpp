// "Field Properties" on a screen document: what OK stores by the kind page, the sample a slider
// gets, the protected document, and undo and redo through the Properties command.

#include "ScreenTestSupport.h"

#include "screen/view/TScreenAttrCmd.h"
#include "screen/properties/TFieldProperty.h"
#include "screen/properties/ScreenWidgets.h"
#include "screen/widgets/TField.h"
#include "runtime/services/ServiceTable.h"
#include "platform/CodePage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTabWidget>

using namespace screentest;

namespace fielddialogtest {

class FieldDialogTest : public ScreenFrameFixture {
protected:
    void SetUp() override
    {
        ScreenFrameFixture::SetUp();
        useRealWidgets();
        BuildShapePrototypes();
        field = static_cast<TField *>(add(*doc, kFieldType, {100, 100, 200, 124}));
        view->SelectShape(*field, true);
        doc->UpdateSelectionState();
        command = std::make_unique<TScreenAttrCmd>(*view);
        command->fShape = field;
    }
    void TearDown() override
    {
        command.reset();
        for (std::int16_t type : {kFieldType, kButtonType, kMenuType}) {
            UnregisterScreenWidgetProperties(type);
            UnregisterShapeClass(type);
        }
        BuildShapePrototypes();
        ScreenFrameFixture::TearDown();
    }

    TField *field = nullptr;
    std::unique_ptr<TScreenAttrCmd> command;
};

TEST_F(FieldDialogTest, UnnamedFieldStaysUnnamedAndSidesAreHeldInRange)
{
    field->SetEntryName({});
    TFieldProperty dialog(nullptr, *command);
    dialog.NameEdit->setEditText({});
    struct Case {
        const char *width, *height, *left;
        SRect extent;
    };
    for (const Case &c : {Case{"1000", "5", "40", {40, 100, 616, 118}}, Case{"x", "30", "y", {0, 100, 18, 130}}}) {
        dialog.WidthEdit->setText(QString::fromLatin1(c.width));
        dialog.HeightEdit->setText(QString::fromLatin1(c.height));
        dialog.LeftEdit->setText(QString::fromLatin1(c.left));
        ASSERT_TRUE(dialog.Apply());
        EXPECT_EQ(field->EntryName(), "");
        EXPECT_EQ(field->fExtentRect, c.extent) << c.width;
    }
}

TEST_F(FieldDialogTest, SliderSampleThatIsNotANumberBecomesTheMiddle)
{
    struct Case {
        const char *sample;
        const char *stored;
    };
    for (const Case &c : {Case{"abc", "15"}, Case{"-5", "-5"}, Case{"", "15"}}) {
        TFieldProperty dialog(nullptr, *command);
        dialog.FieldTabPanel->setCurrentIndex(1);
        dialog.HMinValueEdit->setText(QStringLiteral("10"));
        dialog.HMaxValueEdit->setText(QStringLiteral("20"));
        dialog.HSliderStylePopup->setCurrentIndex(2);
        dialog.DisplayName->setText(QString::fromLatin1(c.sample));
        ASSERT_TRUE(dialog.Apply());
        EXPECT_EQ(field->DisplayName(), c.stored) << c.sample;
        EXPECT_EQ(field->fStyleValue, 2);
        EXPECT_EQ(field->fSliderStyle, 3);
        EXPECT_EQ(field->fMinValue, 10);
    }
}

TEST_F(FieldDialogTest, ChoicesComeFromThePageOfTheKindAndATextFieldKeepsItsRange)
{
    field->fStyleValue = 6;
    field->fChoice = "a,b";
    field->fMinValue = 3;
    field->fMaxValue = 9;
    TFieldProperty dialog(nullptr, *command);
    EXPECT_EQ(dialog.FieldTabPanel->currentIndex(), 5);
    EXPECT_EQ(dialog.SegmentedChoiceEdit->text(), QStringLiteral("a,b"));
    dialog.FieldTabPanel->setCurrentIndex(3);
    dialog.ChoiceEdit->setText(QStringLiteral("x,y,z"));
    dialog.ComboBoxTabNumberEdit->setText(QStringLiteral("4"));
    ASSERT_TRUE(dialog.Apply());
    EXPECT_EQ(field->fStyleValue, 4);
    EXPECT_EQ(field->fChoice, "x,y,z");
    EXPECT_EQ(field->fNumber, 4);

    TFieldProperty again(nullptr, *command);
    again.FieldTabPanel->setCurrentIndex(0);
    again.HMinValueEdit->setText(QStringLiteral("50"));
    ASSERT_TRUE(again.Apply());
    EXPECT_EQ(field->fMinValue, 3);
    EXPECT_EQ(field->fMaxValue, 9);
}

TEST_F(FieldDialogTest, CommentOverThreeLinesAndTheProtectedDocument)
{
    field->fComment = "one|two|three";
    doc->Protected = true;
    TFieldProperty dialog(nullptr, *command);
    EXPECT_FALSE(dialog.OKBtn->isEnabled());
    EXPECT_EQ(dialog.CommentsEdit->toPlainText(), QStringLiteral("one\ntwo\nthree"));
    dialog.CommentsEdit->setPlainText(QStringLiteral("a\nb\nc"));
    ASSERT_TRUE(dialog.Apply());
    EXPECT_EQ(field->fComment, "a|b|c");
}

TEST_F(FieldDialogTest, TheSampleFollowsTheNameUntilAnotherEditIsTyped)
{
    field->SetDisplayName({});
    TFieldProperty dialog(nullptr, *command);
    dialog.NameEdit->setEditText(QStringLiteral("Total_Amount"));
    const QString followed = dialog.DisplayName->text();
    EXPECT_FALSE(followed.isEmpty());
    emit dialog.TopEdit->textEdited(QStringLiteral("5"));
    dialog.NameEdit->setEditText(QStringLiteral("Other"));
    EXPECT_EQ(dialog.DisplayName->text(), followed);
}

TEST_F(FieldDialogTest, PropertiesUndoAndRedoThroughTheCommand)
{
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [] {
        auto *dialog = dynamic_cast<TFieldProperty *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        dialog->NameEdit->setEditText(QStringLiteral("Total"));
        dialog->FieldTabPanel->setCurrentIndex(4);
        dialog->WidthEdit->setText(QStringLiteral("150"));
        dialog->CalculationsEdit->setPlainText(QStringLiteral("x = 1\ny = 2"));
        dialog->OKBtn->click();
    });
    closer.start(5);
    command->Doit();
    ASSERT_TRUE(command->Changed);
    EXPECT_EQ(field->EntryName(), "Total");
    EXPECT_EQ(field->fStyleValue, 5);
    EXPECT_EQ(field->fCalculations, "x = 1|y = 2");
    command->Undoit();
    EXPECT_EQ(field->fStyleValue, 1);
    EXPECT_EQ(field->fExtentRect.Right - field->fExtentRect.Left, 100);
    EXPECT_EQ(field->fCalculations, "");
    command->Redoit();
    EXPECT_EQ(field->EntryName(), "Total");
    EXPECT_EQ(field->fExtentRect.Right - field->fExtentRect.Left, 150);
    command->Commit();
}

// A field's name is kept in Windows-1252: letters beyond it are refused with a message naming them
// before anything changes.
TEST_F(FieldDialogTest, NamesBeyondWindows1252AreRefusedBeforeAnythingChanges)
{
    const std::pair<QString, QString> names[] = {{QStringLiteral("Київ"), QStringLiteral("Київ")},
                                                 {QStringLiteral("OK你好"), QStringLiteral("你好")},
                                                 {QStringLiteral("Ελλάδα"), QStringLiteral("Ελάδα")},
                                                 {QStringLiteral("Go😀"), QStringLiteral("😀")}};
    field->SetEntryName("Keep");
    for (const auto &[typed, beyond] : names) {
        SCOPED_TRACE(typed.toStdString());
        boxes->seen.clear();
        TFieldProperty dialog(nullptr, *command);
        dialog.NameEdit->setEditText(typed);
        EXPECT_FALSE(dialog.Apply());
        EXPECT_EQ(field->EntryName(), "Keep");
        ASSERT_EQ(boxes->seen.size(), 1u);
        EXPECT_TRUE(
            platform::fromCp1252(boxes->seen[0].text).contains(QStringLiteral("A field name cannot hold ") + beyond))
            << boxes->seen[0].text;
    }
}

} // namespace fielddialogtest
