// The custom details dialog: the rows of the entry's template, its values kept or stored, and the
// Types button of a "DataType" field.

#include "AppTestSupport.h"

#include "../runtime/ModalHelper.h"
#include "app/documents/DocumentSlots.h"
#include "dictionary/DictionaryParts.h"
#include "dictionary/commands/DetailDispatch.h"
#include "dictionary/details/EntryDetails.h"
#include "dictionary/document/TDictDoc.h"
#include "entrydialogs/EntryDialogsParts.h"
#include "entrydialogs/custom/TCustomDetailDlog.h"
#include "entrydialogs/pickers/TypePickers.h"
#include "runtime/messages/MsgB.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace custom_detail_dialog_test {

// The same bit goes into template 2's Types and into the test entry's Type; that match is what
// makes the template apply to the entry.
constexpr std::int32_t kStore = 0x200;

// Goes through the edit's own key handling, where the size limit on typing works; setText would
// not show that limit. sendEvent is synchronous, so the text is up to date when this returns and
// can be checked at once.
void typeKey(QWidget *target, int code, const QString &text)
{
    QKeyEvent press(QEvent::KeyPress, code, Qt::NoModifier, text);
    QCoreApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, code, Qt::NoModifier, text);
    QCoreApplication::sendEvent(target, &release);
}
// Kind given to the two entries that the Types picker has to choose from; the entry being edited
// keeps kStore and so is not listed itself.
constexpr std::int32_t kType = 0x400000;

// Gives each test a dictionary with one entry, "Sales:Stock", whose kind matches template 2. The
// tests name the template's fields first and then open the dialog, either directly through Init or
// through ShowCustomFieldNames.
class CustomDetailDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The slots are emptied before the parts register and before InitDocRef puts doc among
        // them, so nothing from an earlier test is found there.
        ResetDocumentSlots();
        RegisterDictionaryParts();
        RegisterEntryDialogsParts();
        ASSERT_TRUE(doc.InitDocRef());
        Interactive = true;
        LastError = 0;
        doc.fState.EnableTemplates = true;
        // Index 1 is template 2: the array counts from 0, while the number passed to the dialog's
        // Init counts from 1.
        doc.fState.DetailTemplate[1].Types = kStore;
        item = doc.AddEntry("Sales:Stock");
        item->Type = kStore;
        item->Definition = "A store";
    }
    void TearDown() override
    {
        // The edits of the test are dropped from the count before the slots are reset. doc is a
        // member, so it is destroyed only after this method has returned.
        doc.fChangeCount = 0;
        ResetDocumentSlots();
        apptest::ResetFramework();
        ResetDictionaryCommandHooks();
        LastError = 0;
    }
    // Names fields 1 to 10 of template 2 ("" leaves a slot free).
    void fields(const std::vector<std::pair<std::string, int>> &named)
    {
        // All ten slots are written, not just the named ones, so a case with fewer fields keeps
        // none from the case before it.
        for (std::size_t k = 0; k < 10; ++k)
            doc.fState.DetailTemplate[1].Fields[k] =
                k < named.size() ? DetailTemplateField{named[k].first, static_cast<std::int16_t>(named[k].second)}
                                 : DetailTemplateField{};
    }
    // Stores a value past the dialog and so past its size limit. The number k counts from 1. The
    // entry is parsed first because writing puts the whole set of buffers back, and they may still
    // hold another state.
    void setValue(int k, const std::string &value)
    {
        ParseEntryDetails(doc, item->ID);
        doc.fDetailBuffers.Custom[static_cast<std::size_t>(k)] = value;
        WriteEntryDetails(doc, item->ID);
    }
    // Parses again before reading, so the answer comes from the entry's text and not from what a
    // dialog left in the shared buffers.
    std::string value(int k)
    {
        ParseEntryDetails(doc, item->ID);
        return doc.fDetailBuffers.Custom[static_cast<std::size_t>(k)];
    }

    TDataDoc doc;
    TDDEntry *item = nullptr;
    apptest::BoxRecorder boxes;
};

TEST_F(CustomDetailDialogTest, RowsFollowTheTemplateAndNoEmptyRowIsLeftBelowTheLast)
{
    struct Case {
        const char *what;
        std::vector<std::pair<std::string, int>> named;
        std::vector<bool> visible;
        int lower; // pixels less than with ten rows
    };
    const std::vector<std::pair<std::string, int>> ten = {{"F1", 9}, {"F2", 9}, {"F3", 9}, {"F4", 9}, {"F5", 9},
                                                          {"F6", 9}, {"F7", 9}, {"F8", 9}, {"F9", 9}, {"F10", 9}};
    // A row is 24 pixels high and the rows below the last named one are taken off. Three fields
    // leave out seven rows, 7 * 24 = 168; with the gap the fourth row is the last, so six go, 144;
    // with no field all ten go, 240. The two free rows inside the gap keep their space.
    const Case cases[] = {
        {"three fields", {{"Owner", 20}, {"Place", 20}, {"Shelf", 5}}, {true, true, true}, 168},
        {"ten fields", ten, std::vector<bool>(10, true), 0},
        {"a gap", {{"Owner", 20}, {"", 0}, {"", 0}, {"Last", 9}}, {true, false, false, true}, 144},
        {"none", {}, {}, 240},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        fields(c.named);
        TCustomDetailDlog dlg;
        dlg.Init(doc, 2, item->ID);
        EXPECT_EQ(dlg.NameLabel->text(), QStringLiteral("Sales:Stock"));
        for (int k = 0; k < 10; ++k) {
            // Rows past the end of the visible list are expected to be hidden, so a case lists its
            // rows only up to the last named one.
            const bool shown = k < static_cast<int>(c.visible.size()) && c.visible[static_cast<std::size_t>(k)];
            // The dialog is not shown here, so isVisible would be false for every row; isVisibleTo
            // tells whether the row would appear along with the dialog.
            EXPECT_EQ(dlg.Edits[k]->isVisibleTo(&dlg), shown) << "row " << k + 1;
            EXPECT_EQ(dlg.Labels[k]->isVisibleTo(&dlg), shown) << "row " << k + 1;
        }
        EXPECT_EQ(dlg.height(), TCustomDetailDlog::kFullHeight - c.lower);
        EXPECT_LT(dlg.OKBtn->geometry().bottom(), dlg.height());
        // Without this test an empty list would give size() - 1, which wraps round to a huge
        // unsigned index.
        if (!c.named.empty()) {
            EXPECT_GT(dlg.OKBtn->y(), dlg.Edits[static_cast<std::size_t>(c.named.size() - 1)]->geometry().bottom());
        }
    }
}

// The tested field sits in the second row, behind "Owner", so fEditDataType must point to the row
// that bears the name and not simply to the first. "Datatype" differs in one letter's case and
// gets no button, and fEditDataType stays null. A name of ten letters still has room for its
// colon.
TEST_F(CustomDetailDialogTest, LabelsAreCutAndOnlyTheExactNameDataTypeBringsTheTypesButton)
{
    struct Case {
        const char *name;
        const char *label;
        bool types;
    };
    for (const Case c : {Case{"DataType", "DataType:", true}, Case{"Datatype", "Datatype:", false},
                         Case{"ABCDEFGHIJ", "ABCDEFGHIJ:", false}}) {
        SCOPED_TRACE(c.name);
        fields({{"Owner", 20}, {c.name, 40}});
        TCustomDetailDlog dlg;
        dlg.Init(doc, 2, item->ID);
        EXPECT_EQ(dlg.Labels[1]->text(), QString::fromLatin1(c.label));
        EXPECT_EQ(dlg.TypesBtn->isVisibleTo(&dlg), c.types);
        EXPECT_EQ(dlg.fEditDataType, c.types ? dlg.Edits[1] : nullptr);
    }
}

TEST_F(CustomDetailDialogTest, ValuesAreKeptOnCancelStoredOnOkAndLimitedOnlyWhereTyped)
{
    fields({{"Owner", 5}, {"Place", 20}});
    // Sixteen characters go into a field of size 5, which is possible here because the buffers are
    // written directly.
    setValue(1, "Longer than five");
    const std::string stored = item->Definition;

    // Cancel and an unchanged OK leave the entry's text as it is.
    for (const bool ok : {false, true}) {
        // The step is set up before the command is called, because ShowCustomFieldNames returns
        // only after the dialog has been closed.
        OnNextModal([ok](QWidget *modal) {
            auto *dlg = qobject_cast<TCustomDetailDlog *>(modal);
            ASSERT_NE(dlg, nullptr);
            EXPECT_EQ(dlg->Edits[0]->text(), QStringLiteral("Longer than five")) << "a stored value is shown whole";
            if (!ok)
                dlg->Edits[1]->setText(QStringLiteral("Dropped"));
            (ok ? dlg->OKBtn : dlg->CancelBtn)->click();
        });
        ShowCustomFieldNames(doc, item->ID);
        EXPECT_EQ(item->Definition, stored);
    }

    OnNextModal([](QWidget *modal) {
        auto *dlg = qobject_cast<TCustomDetailDlog *>(modal);
        ASSERT_NE(dlg, nullptr);
        // Shortening a long stored value is fine; typing stops at the field's size.
        dlg->Edits[0]->setFocus();
        // The caret goes to the end with nothing selected, so each Backspace takes one character:
        // 16 - 13 = 3 leaves "Lon".
        dlg->Edits[0]->end(false);
        for (int i = 0; i < 13; ++i)
            typeKey(dlg->Edits[0], Qt::Key_Backspace, {});
        EXPECT_EQ(dlg->Edits[0]->text(), QStringLiteral("Lon"));
        // The character travels in the event's text, so no real key code is needed. "g" and "e"
        // bring the text to five characters; "s" and "t" are then refused.
        for (const char c : std::string("gest"))
            typeKey(dlg->Edits[0], Qt::Key_unknown, QString(QChar(c)));
        EXPECT_EQ(dlg->Edits[0]->text(), QStringLiteral("Longe"));
        dlg->Edits[1]->setText(QStringLiteral("Hall"));
        dlg->OKBtn->click();
    });
    ShowCustomFieldNames(doc, item->ID);
    EXPECT_EQ(value(1), "Longe");
    EXPECT_EQ(value(2), "Hall");
    EXPECT_NE(item->Definition.find("#UserDetails"), std::string::npos);
}

TEST_F(CustomDetailDialogTest, TheTypesButtonPutsTheChosenTypeInTheDataTypeField)
{
    fields({{"DataType", 40}});
    // One entry shares the namespace Sales with the edited entry and one does not. With
    // ShowDataTypesMyNamespace on, the picker lists just the first, and without its namespace.
    doc.AddEntry("Sales:Money")->Type = kType;
    doc.AddEntry("Other:Euro")->Type = kType;
    doc.fDefaults.ShowDataTypesMyNamespace = true;
    for (const bool pick : {true, false}) {
        OnNextModal([pick](QWidget *modal) {
            auto *dlg = qobject_cast<TCustomDetailDlog *>(modal);
            ASSERT_NE(dlg, nullptr);
            dlg->Edits[0]->setText(QStringLiteral("Before"));
            // The inner step is set up inside the outer one, before the click, because the click
            // returns only when the picker has closed. The field can therefore be checked right
            // after it.
            OnNextModal([pick](QWidget *inner) {
                auto *types = qobject_cast<TDataTypesDlog *>(inner);
                ASSERT_NE(types, nullptr);
                // My namespace is the entry's.
                EXPECT_EQ(types->ListedNames(), std::vector<std::string>{"Money"});
                if (pick)
                    types->TypesListBox->setCurrentRow(0);
                // With no line chosen, OK in the picker leaves the field's text as it was.
                types->OKBtn->click();
            });
            dlg->TypesBtn->click();
            EXPECT_EQ(dlg->Edits[0]->text(), pick ? QStringLiteral("Money") : QStringLiteral("Before"));
            dlg->CancelBtn->click();
        });
        ShowCustomFieldNames(doc, item->ID);
    }
}

TEST_F(CustomDetailDialogTest, NoDialogWithoutATemplateThatApplies)
{
    fields({{"Owner", 20}});
    doc.fState.EnableTemplates = false;
    bool shown = false;
    // This step should not run during the command. If a dialog did appear, closing it would keep
    // the test from hanging, and the flag would report it.
    OnNextModal([&shown](QWidget *modal) {
        shown = true;
        modal->close();
    });
    ShowCustomFieldNames(doc, item->ID);
    QCoreApplication::processEvents();
    EXPECT_FALSE(shown);
    EXPECT_TRUE(boxes.seen.empty());
    // Leave no timer waiting for a later dialog.
    auto *dummy = new QDialog;
    // The step still waiting is used up on this dialog while the variable it refers to exists. The
    // timer ends exec if the step does not, and it is bound to the dummy, so deleting the dummy
    // cancels it.
    QTimer::singleShot(50, dummy, &QDialog::reject);
    dummy->exec();
    delete dummy;
}

} // namespace custom_detail_dialog_test
