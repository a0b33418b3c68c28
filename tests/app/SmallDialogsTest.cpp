#include "AppTestSupport.h"

#include "app/dialogs/EntryTypeDialogs.h"
#include "app/dialogs/ReportDialogs.h"
#include "app/dialogs/TDocumentDlg.h"
#include "app/dialogs/TFontDlg.h"
#include "app/dialogs/VerifyScope.h"
#include "app/services/DictionaryServices.h"
#include "runtime/dialogs/DialogOptions.h"

#include "runtime/ModalHelper.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QKeyEvent>
#include <QApplication>

#include <gtest/gtest.h>

#include <functional>

namespace {

template <class Dialog>
void smallDialogsTestOnDialog(std::function<void(Dialog *)> act)
{
    OnNextModal([act](QWidget *w) {
        auto *dlg = qobject_cast<Dialog *>(w);
        ASSERT_NE(dlg, nullptr);
        act(dlg);
    });
}

TEST(SmallDialogsTest, DiagramRangeAnswersByRadioAndStoresTheBoxesOnOk)
{
    ListToDisk = false;
    AppendTextToReport = false;
    smallDialogsTestOnDialog<TDgmRangeForm>([](TDgmRangeForm *d) { d->accept(); });
    EXPECT_EQ(AskDiagramRange(190), 4);

    const std::pair<int, int> picks[] = {{0, 2}, {1, 3}, {2, 4}};
    for (const auto &pick : picks) {
        const int button = pick.first;
        const int code = pick.second;
        smallDialogsTestOnDialog<TDgmRangeForm>([button](TDgmRangeForm *d) {
            QRadioButton *b[] = {d->ThisDiagramBtn, d->AllDiagramsBtn, d->ChildDiagramsBtn};
            b[button]->setChecked(true);
            d->ListToDiskBox->setChecked(true);
            d->accept();
        });
        EXPECT_EQ(AskDiagramRange(190), code);
    }
    EXPECT_TRUE(ListToDisk);

    smallDialogsTestOnDialog<TDgmRangeForm>([](TDgmRangeForm *d) {
        EXPECT_FALSE(d->ListToDiskBox->isVisibleTo(d));
        d->AppendTextBox->setChecked(true);
        d->reject();
    });
    EXPECT_EQ(AskDiagramRangeOnly(190), 1);
    EXPECT_FALSE(AppendTextToReport);
}

TEST(SmallDialogsTest, TableRangeOpensOnAllTables)
{
    ListToDisk = true;
    smallDialogsTestOnDialog<TTableRangeDlg>([](TTableRangeDlg *d) {
        EXPECT_TRUE(d->AllTablesBtn->isChecked());
        EXPECT_TRUE(d->ListToDiskBox->isChecked());
        d->ThisTableBtn->setChecked(true);
        d->ListToDiskBox->setChecked(false);
        d->accept();
    });
    EXPECT_EQ(AskTableRange(190), 2);
    EXPECT_FALSE(ListToDisk);
    smallDialogsTestOnDialog<TTableRangeDlg>([](TTableRangeDlg *d) {
        EXPECT_TRUE(d->AllTablesBtn->isChecked());
        d->accept();
    });
    EXPECT_EQ(AskTableRange(190), 3);
    smallDialogsTestOnDialog<TTableRangeDlg>([](TTableRangeDlg *d) { d->reject(); });
    EXPECT_EQ(AskTableRange(190), 1);
}

TEST(SmallDialogsTest, ListToDiskOptionGivesTheUnusedBoxOnlyOnOk)
{
    bool unused = false;
    smallDialogsTestOnDialog<TListDiskDlg>([](TListDiskDlg *d) {
        EXPECT_TRUE(d->SelectUnusedBox->isVisibleTo(d));
        d->SelectUnusedBox->setChecked(true);
        d->accept();
    });
    EXPECT_TRUE(AskListToDiskOption(190, unused));
    EXPECT_TRUE(unused);
    unused = false;
    smallDialogsTestOnDialog<TListDiskDlg>([](TListDiskDlg *d) {
        d->SelectUnusedBox->setChecked(true);
        d->reject();
    });
    EXPECT_FALSE(AskListToDiskOption(190, unused));
    EXPECT_FALSE(unused);
    smallDialogsTestOnDialog<TListDiskDlg>([](TListDiskDlg *d) {
        EXPECT_FALSE(d->SelectUnusedBox->isVisibleTo(d));
        d->accept();
    });
    EXPECT_TRUE(AskListToDisk(190));
}

TEST(SmallDialogsTest, DictionaryTypeKeepsACodeWithoutAButton)
{
    smallDialogsTestOnDialog<TDictionaryTypeDlog>([](TDictionaryTypeDlog *d) {
        for (QRadioButton *b : d->TypeButtons)
            EXPECT_FALSE(b->isChecked());
        d->accept();
    });
    EXPECT_EQ(AskDictionaryType(1), 1);
    smallDialogsTestOnDialog<TDictionaryTypeDlog>([](TDictionaryTypeDlog *d) {
        EXPECT_TRUE(d->TypeButtons[16]->isChecked()); // Attribute
        d->TypeButtons[11]->setChecked(true);         // Object Instance
        d->accept();
    });
    EXPECT_EQ(AskDictionaryType(105), 30);
    smallDialogsTestOnDialog<TDictionaryTypeDlog>([](TDictionaryTypeDlog *d) {
        d->TypeButtons[0]->setChecked(true);
        d->reject();
    });
    EXPECT_EQ(AskDictionaryType(105), 105);
}

TEST(SmallDialogsTest, EntryTypesDropBitsWithoutABoxOnlyOnOk)
{
    const std::uint32_t given = (1u << 6) | (1u << 0) | (1u << 31);
    std::uint32_t mask = given;
    smallDialogsTestOnDialog<TBrowseByTypeDlog>([](TBrowseByTypeDlog *d) { d->reject(); });
    AskEntryTypes(mask);
    EXPECT_EQ(mask, given);
    smallDialogsTestOnDialog<TBrowseByTypeDlog>([](TBrowseByTypeDlog *d) { d->accept(); });
    AskEntryTypes(mask);
    EXPECT_EQ(mask, 1u);
    smallDialogsTestOnDialog<TBrowseByTypeDlog>([](TBrowseByTypeDlog *d) {
        d->findChild<QPushButton *>("SelectAllBtn")->click();
        d->accept();
    });
    AskEntryTypes(mask);
    EXPECT_EQ(mask, 0x7FFF'FFFFu & ~((1u << 5) | (1u << 6) | (1u << 13) | (1u << 14)));
}

TEST(SmallDialogsTest, ScopeAnswersByButton)
{
    const std::pair<const char *, int> cases[] = {{"GloballyBtn", 2}, {"LocallyBtn", 1}, {"CancelBtn", 0}};
    for (const auto &[button, answer] : cases) {
        const QString name = button;
        OnNextModal([name](QWidget *w) { w->findChild<QPushButton *>(name)->click(); });
        EXPECT_EQ(AskScope(190), answer) << button;
    }
    OnNextModal([](QWidget *w) { w->close(); });
    EXPECT_EQ(AskScope(190), 0);
}

TEST(SmallDialogsTest, FontDialogReturnsTheSampleNotTheEdits)
{
    std::int16_t size = 10;
    std::string name = "No Such Font Anywhere";
    smallDialogsTestOnDialog<TFontDlg>([](TFontDlg *d) {
        EXPECT_EQ(d->FontListBox->currentRow(), 0);
        d->FontEdit->setText("Typed");
        d->SizeEdit->setText("99");
        d->accept();
    });
    EXPECT_TRUE(AskDefaultFont(size, name));
    EXPECT_EQ(name, "No Such Font Anywhere");
    EXPECT_EQ(size, 10);

    smallDialogsTestOnDialog<TFontDlg>([](TFontDlg *d) {
        EXPECT_EQ(d->FontListBox->currentItem(), nullptr);
        auto *twelve = d->SizeListBox->findItems("12", Qt::MatchExactly).first();
        emit d->SizeListBox->itemClicked(twelve);
        d->accept();
    });
    name = "Arial";
    EXPECT_TRUE(AskProportionalFont(size, name));
    EXPECT_EQ(name, "Arial");
    EXPECT_EQ(size, 12);

    smallDialogsTestOnDialog<TFontDlg>([](TFontDlg *d) { d->reject(); });
    EXPECT_FALSE(AskDefaultFont(size, name));
    EXPECT_EQ(size, 12);
}

TEST(SmallDialogsTest, FixedPitchFontsDrawnThroughStandInsCanBeChosen)
{
    // Courier New is drawn here with its metric stand-in, so the code font dialog offers it.
    std::int16_t size = 10;
    std::string name = "Courier New";
    smallDialogsTestOnDialog<TFontDlg>([](TFontDlg *d) {
        const auto courier = d->FontListBox->findItems("Courier New", Qt::MatchExactly);
        EXPECT_EQ(courier.size(), 1);
        EXPECT_TRUE(!courier.isEmpty() && d->FontListBox->currentItem() == courier.first());
        EXPECT_TRUE(d->FontListBox->findItems("Arial", Qt::MatchExactly).isEmpty()) << "fixed pitch only";
        const auto courierPlain = d->FontListBox->findItems("Courier", Qt::MatchExactly);
        if (!courierPlain.isEmpty())
            emit d->FontListBox->itemClicked(courierPlain.first());
        d->accept();
    });
    EXPECT_TRUE(AskProportionalFont(size, name));
    EXPECT_EQ(name, "Courier");
}

} // namespace

namespace {

void pressKey(QWidget *target, Qt::Key key)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(target, &press);
}

TEST(SmallDialogsTest, DocumentNamesEnterActsAsOkAndKeepsTheRowBeingEdited)
{
    TDocumentDlg::Names names{};
    names[0] = "First.dfd";
    // Enter while a row is being edited.
    smallDialogsTestOnDialog<TDocumentDlg>([](TDocumentDlg *d) {
        EXPECT_EQ(d->DocumentGrid->item(0, 0)->text(), "First.dfd");
        d->DocumentGrid->setCurrentCell(3, 0);
        d->DocumentGrid->editItem(d->DocumentGrid->item(3, 0));
        auto *editor = d->DocumentGrid->viewport()->findChild<QLineEdit *>();
        ASSERT_NE(editor, nullptr);
        editor->setText("Typed");
        pressKey(editor, Qt::Key_Return);
    });
    EXPECT_TRUE(AskDocumentNames(names));
    EXPECT_EQ(names[0], "First.dfd");
    EXPECT_EQ(names[3], "Typed");

    // Enter on the grid itself.
    smallDialogsTestOnDialog<TDocumentDlg>([](TDocumentDlg *d) {
        d->DocumentGrid->item(9, 0)->setText("Last");
        d->DocumentGrid->setFocus();
        pressKey(d->DocumentGrid, Qt::Key_Enter);
    });
    EXPECT_TRUE(AskDocumentNames(names));
    EXPECT_EQ(names[9], "Last");

    smallDialogsTestOnDialog<TDocumentDlg>([](TDocumentDlg *d) {
        d->DocumentGrid->item(0, 0)->setText("Dropped");
        d->reject();
    });
    EXPECT_FALSE(AskDocumentNames(names));
    EXPECT_EQ(names[0], "First.dfd");
}

TEST(SmallDialogsTest, EntryPassesScopeByRange)
{
    const std::vector<std::string> spaces{"Model", "Design"};
    struct Case {
        VerifyRangeSettings settings;
        VerifyEntryFacts entry;
        bool passes;
    };
    const Case cases[] = {
        {{2, 0, false}, {false, true, "Model:A"}, false}, // no such entry
        {{2, 0, false}, {true, false, "A"}, true},
        {{3, 0, false}, {true, false, "A"}, false},
        {{3, 0, false}, {true, true, "A"}, true},
        {{5, 1, false}, {true, false, "Model:A"}, true},
        {{5, 1, false}, {true, false, "MODEL:A"}, true}, // case ignored
        {{5, 1, true}, {true, false, "MODEL:A"}, false}, // exact case
        {{5, 2, false}, {true, false, "Model:A"}, false},
        {{5, 0, false}, {true, false, "Model:A"}, false}, // namespace 0: nothing passes
        {{5, 3, false}, {true, false, "Model:A"}, false}, // past the namespace count
        {{5, 1, false}, {true, false, "A"}, false},       // no prefix
        {{4, 1, false}, {true, true, "Model:A"}, false},  // unknown range
    };
    for (const Case &c : cases)
        EXPECT_EQ(EntryPassesScope(c.settings, spaces, c.entry), c.passes)
            << c.settings.VerifyRange << " " << c.settings.VerifyNamespace << " " << c.entry.name;
}

TEST(SmallDialogsTest, VerificationWithoutTheDictionaryToolsIsNotAvailable)
{
    apptest::ResetFramework();
    apptest::BoxRecorder boxes;
    apptest::RecordingDocument document("MRQT", nullptr);
    EXPECT_FALSE(ShowVerifyRqtDialog(&document));
    ASSERT_EQ(boxes.seen.size(), 1u);
    EXPECT_FALSE(EntryPassesScope(&document, nullptr, 1));

    apptest::Entries.ShowVerifyRqtDialog.Replace([](TDocument &) { return true; });
    apptest::Entries.VerifyRange.Replace([](TDocument &) { return VerifyRangeSettings{3, 0, false}; });
    apptest::Entries.VerifyEntry.Replace([](TDocument &, std::int32_t n) {
        return VerifyEntryFacts{n <= 2, n == 2, "E"};
    });
    EXPECT_TRUE(ShowVerifyRqtDialog(&document));
    EXPECT_FALSE(EntryPassesScope(&document, nullptr, 1));
    EXPECT_TRUE(EntryPassesScope(&document, nullptr, 2));
    EXPECT_FALSE(EntryPassesScope(&document, nullptr, 3));
    EXPECT_EQ(boxes.seen.size(), 1u);
    apptest::ResetFramework();
}

} // namespace
