// "Menu Properties" on a screen document: the command grid and its row buttons, what OK stores,
// the clone master with its question and notes, and undo and redo through the Properties command.

#include "ScreenTestSupport.h"

#include "screen/view/TScreenAttrCmd.h"
#include "screen/properties/TMenuProperty.h"
#include "screen/properties/ScreenWidgets.h"
#include "screen/widgets/TButtonShape.h"
#include "screen/widgets/TMenuShape.h"
#include "runtime/services/ServiceTable.h"
#include "platform/CodePage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTableWidget>

using namespace screentest;

namespace menudialogtest {

class MenuDialogTest : public ScreenFrameFixture {
protected:
    void SetUp() override
    {
        ScreenFrameFixture::SetUp();
        useRealWidgets();
        BuildShapePrototypes();
        menu = static_cast<TMenuShape *>(add(*doc, kMenuType, {100, 100, 200, 127}));
        command = std::make_unique<TScreenAttrCmd>(*view);
        command->fShape = menu;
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

    static std::string commandCell(TMenuProperty &dialog, int row)
    {
        const QTableWidgetItem *item = dialog.CmdListBox->item(row - 1, 1);
        return item ? item->text().toStdString() : std::string();
    }

    TMenuShape *menu = nullptr;
    std::unique_ptr<TScreenAttrCmd> command;
};

TEST_F(MenuDialogTest, DefaultNameClampsAndARowWithoutActionStoredAsPerform)
{
    menu->fCommandList = "Open;;|Save;2;Second|a:b:c;1;t";
    TMenuProperty dialog(nullptr, *command);
    dialog.NameEdit->setEditText({});
    dialog.WidthEdit->setText(QStringLiteral("600"));
    dialog.HeightEdit->setText(QStringLiteral("5"));
    dialog.TopEdit->setText(QStringLiteral("x"));
    dialog.SelectRow(1);
    dialog.Apply();
    EXPECT_EQ(menu->EntryName(), "Menu" + std::to_string(menu->fIdentifier));
    EXPECT_EQ(menu->fExtentRect, (SRect{100, 0, 676, 18}));
    // Row 1 was shown with no action chosen; a name with more than one ":" keeps two parts.
    EXPECT_EQ(menu->fCommandList, "Open;1;|Save;2;Second|a:b;1;t");
    EXPECT_TRUE(command->Changed);
}

TEST_F(MenuDialogTest, RowButtonsCarryActionAndTitle)
{
    menu->fCommandList = "One;1;first|Two;2;Second|Three;3;";
    TMenuProperty dialog(nullptr, *command);
    EXPECT_FALSE(dialog.DeleteCmdBtn->isEnabled());

    dialog.SelectRow(1);
    dialog.DownCmd();
    EXPECT_EQ(dialog.SelectedRow(), 2);
    EXPECT_EQ(dialog.GridCommandList(), "Two;2;Second|One;1;first|Three;3;");
    dialog.UpCmd();
    EXPECT_EQ(dialog.SelectedRow(), 1);
    EXPECT_EQ(dialog.GridCommandList(), "One;1;first|Two;2;Second|Three;3;");

    dialog.SelectRow(2);
    dialog.CloneCmd();
    EXPECT_EQ(dialog.SelectedRow(), 3);
    EXPECT_EQ(dialog.GridCommandList(), "One;1;first|Two;2;Second|Two-Copy;2;Second|Three;3;");

    // Delete takes the selected row, also right after opening.
    TMenuProperty fresh(nullptr, *command);
    fresh.SelectRow(2);
    fresh.DeleteCmd();
    EXPECT_EQ(fresh.GridCommandList(), "One;1;first|Three;3;");
    EXPECT_EQ(fresh.fActions[200], "");
}

TEST_F(MenuDialogTest, CloneRowNearTheEndPushesTheLastRowOut)
{
    std::string list;
    for (int i = 1; i <= 200; ++i)
        list += (i > 1 ? "|C" : "C") + std::to_string(i) + ";1;";
    menu->fCommandList = list;
    TMenuProperty dialog(nullptr, *command);
    dialog.SelectRow(199);
    dialog.CloneCmd();
    EXPECT_EQ(commandCell(dialog, 200), "C199-Copy");
    EXPECT_EQ(dialog.GridCommandList().find("C200;"), std::string::npos);
    EXPECT_FALSE(dialog.CloneCmdBtn->isEnabled());
}

TEST_F(MenuDialogTest, CommandsBeyondTheGridAreKeptAfterIt)
{
    std::string list;
    for (int i = 1; i <= 203; ++i)
        list += (i > 1 ? "|C" : "C") + std::to_string(i) + ";1;t" + std::to_string(i);
    menu->fCommandList = list;
    TMenuProperty dialog(nullptr, *command);
    EXPECT_EQ(commandCell(dialog, 200), "C200");
    dialog.Apply();
    EXPECT_EQ(menu->CommandCount(), 203);
    EXPECT_EQ(menu->fCommandList, list);
}

TEST_F(MenuDialogTest, CloneMasterQuestionNotesAndCloneWithoutMaster)
{
    auto *master = static_cast<TMenuShape *>(add(*doc, kMenuType, {300, 100, 400, 127}, "Main"));
    (void)master;

    // Clone chosen without a master: stored as a popup.
    {
        TMenuProperty dialog(nullptr, *command);
        EXPECT_EQ(dialog.CloneMasterPopup->itemText(0), QStringLiteral("None"));
        EXPECT_EQ(dialog.CloneMasterPopup->findText(QStringLiteral("Main")), 1);
        dialog.LayoutRadios[4]->setChecked(true);
        dialog.Apply();
        EXPECT_EQ(menu->fStyleValue, 1);
        EXPECT_EQ(menu->fCloneMaster, "None");
    }
    // The master was "None": the question comes; No keeps "None".
    {
        boxes->seen.clear();
        boxes->answers = {BoxAnswer::No};
        TMenuProperty dialog(nullptr, *command);
        dialog.CloneMasterPopup->setCurrentIndex(1);
        dialog.Apply();
        ASSERT_EQ(boxes->seen.size(), 1u);
        EXPECT_NE(boxes->seen[0].text.find("diagram titled Main.  Continue?"), std::string::npos);
        EXPECT_EQ(menu->fCloneMaster, "None");
    }
    // Yes: own commands and calculations are discarded, each with its note.
    {
        menu->fCommandList = "A;1;x";
        menu->fCalculations = "y = 1";
        boxes->seen.clear();
        boxes->answers = {BoxAnswer::Yes};
        TMenuProperty dialog(nullptr, *command);
        dialog.CloneMasterPopup->setCurrentIndex(1);
        dialog.LayoutRadios[4]->setChecked(true);
        dialog.Apply();
        EXPECT_EQ(menu->fCloneMaster, "Main");
        EXPECT_EQ(menu->fStyleValue, 4);
        EXPECT_EQ(menu->fCommandList, "");
        EXPECT_EQ(menu->fCalculations, "");
        ASSERT_EQ(boxes->seen.size(), 3u);
        EXPECT_EQ(boxes->seen[1].text, "Unused Menu commands discarded for Cloned menu.");
        EXPECT_EQ(boxes->seen[2].text, "Unused Calculations discarded for Cloned menu.");
    }
    // A menu whose dialog never ran (empty master) gets its master without the question.
    {
        menu->fCloneMaster.clear();
        boxes->seen.clear();
        TMenuProperty dialog(nullptr, *command);
        dialog.CloneMasterPopup->setCurrentIndex(1);
        dialog.Apply();
        EXPECT_TRUE(boxes->seen.empty());
        EXPECT_EQ(menu->fCloneMaster, "Main");
    }
}

TEST_F(MenuDialogTest, BorderIsDisabledButKeptForThePopup)
{
    menu->fBorder = true;
    menu->fStyleValue = 0;
    TMenuProperty dialog(nullptr, *command);
    EXPECT_TRUE(dialog.BorderCheckBox->isEnabled());
    dialog.LayoutRadios[1]->setChecked(true);
    EXPECT_FALSE(dialog.BorderCheckBox->isEnabled());
    dialog.Apply();
    EXPECT_TRUE(menu->fBorder);
    EXPECT_EQ(menu->fStyleValue, 1);
}

TEST_F(MenuDialogTest, ProtectedDocumentAndUndoRedoThroughTheCommand)
{
    doc->Protected = true;
    {
        TMenuProperty dialog(nullptr, *command);
        EXPECT_FALSE(dialog.OKBtn->isEnabled());
    }
    doc->Protected = false;
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [] {
        auto *dialog = dynamic_cast<TMenuProperty *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        dialog->NameEdit->setEditText(QStringLiteral("Main"));
        dialog->LayoutRadios[0]->setChecked(true);
        dialog->CmdListBox->setItem(0, 1, new QTableWidgetItem(QStringLiteral("Go")));
        dialog->SelectRow(1);
        dialog->CmdActionPopup->setCurrentIndex(1);
        dialog->CmdScreenPopup->setCurrentIndex(0);
        dialog->OKBtn->click();
    });
    closer.start(5);
    command->Doit();
    ASSERT_TRUE(command->Changed);
    EXPECT_EQ(menu->EntryName(), "Main");
    EXPECT_EQ(menu->fStyleValue, 0);
    EXPECT_EQ(menu->fCommandList.substr(0, 5), "Go;2;");
    command->Undoit();
    EXPECT_EQ(menu->fStyleValue, 1);
    EXPECT_EQ(menu->fCommandList, "");
    command->Redoit();
    EXPECT_EQ(menu->fStyleValue, 0);
    EXPECT_EQ(menu->fCommandList.substr(0, 5), "Go;2;");
    command->Commit();
}

TEST_F(MenuDialogTest, AnOpenMenuIsDrawnOverTheShapesAfterIt)
{
    menu->fStyleValue = 0;
    menu->fCommandList = "One;1;a|Two;1;b|Three;1;c";
    menu->fMenuIsOpen = true;
    menu->fColor = 0;
    // A filled button drawn after the menu, where the open list lies.
    auto *button = static_cast<TButtonShape *>(add(*doc, kButtonType, {100, 130, 220, 200}));
    ASSERT_NE(button, nullptr);
    button->fStyleValue = 1;
    view->Draw();
    // The separator above the second entry, 27 below the first row of the list.
    const QPoint at = view->DiagramToImage(SPoint{110, 154});
    const QImage &image = view->Image().picture();
    ASSERT_TRUE(image.rect().contains(at));
    EXPECT_EQ(image.pixelColor(at), QColor(192, 192, 192));

    menu->fMenuIsOpen = false;
    menu->fExtentRect = {100, 100, 200, 127};
    view->Draw();
    // Closed, the button covers the place as it covers the rest of its body.
    const QImage &closed = view->Image().picture();
    EXPECT_EQ(closed.pixelColor(at), closed.pixelColor(view->DiagramToImage(SPoint{200, 180})));
}

// A menu's name is kept in Windows-1252: OK with letters beyond it is refused with a message naming
// them, and the dialog stays open with nothing changed.
TEST_F(MenuDialogTest, NamesBeyondWindows1252AreRefusedBeforeAnythingChanges)
{
    const std::pair<QString, QString> names[] = {{QStringLiteral("Київ"), QStringLiteral("Київ")},
                                                 {QStringLiteral("OK你好"), QStringLiteral("你好")},
                                                 {QStringLiteral("Ελλάδα"), QStringLiteral("Ελάδα")},
                                                 {QStringLiteral("Go😀"), QStringLiteral("😀")}};
    menu->SetEntryName("Keep");
    for (const auto &[typed, beyond] : names) {
        SCOPED_TRACE(typed.toStdString());
        boxes->seen.clear();
        TMenuProperty dialog(nullptr, *command);
        dialog.show();
        dialog.NameEdit->setEditText(typed);
        dialog.OKBtn->click();
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(menu->EntryName(), "Keep");
        EXPECT_FALSE(command->Changed);
        ASSERT_EQ(boxes->seen.size(), 1u);
        EXPECT_TRUE(
            platform::fromCp1252(boxes->seen[0].text).contains(QStringLiteral("A menu name cannot hold ") + beyond))
            << boxes->seen[0].text;
    }
}

} // namespace menudialogtest
