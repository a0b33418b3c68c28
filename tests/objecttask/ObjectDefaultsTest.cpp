// Document Defaults of object documents: the view list (only while empty, old codes), the line
// defaults and numbering a view change resets, sizes with their ranges and messages, the
// automatic-bars question and the language codes.

#include "AppTestSupport.h"
#include "ObjectTestSupport.h"

#include "diagram/commands/TMultiCmd.h"
#include "objecttask/object/ObjectWindowDialogs.h"
#include "objecttask/object/TObjectDocumentDefaults.h"
#include "runtime/messages/MsgB.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>

#include <functional>

using namespace objtest;

namespace objectdefaultstest {

// Runs the Document Defaults dialog without showing it and checks what OK writes into the
// document. A test makes a document with make(), then defaults() loads a dialog from it, hands it
// to a lambda and presses OK, so a lambda that only checks values still commits them. Message
// boxes go to a recorder that gives queued answers and keeps the texts. The test of withdrawn
// views goes through the defaults command instead, with a dialog runner in place of the user.
class ObjectDefaultsTest : public ObjectFixture {
protected:
    void SetUp() override
    {
        ObjectFixture::SetUp();
        boxes = std::make_unique<apptest::BoxRecorder>();
    }
    void TearDown() override
    {
        boxes.reset();
        ObjectFixture::TearDown();
    }

    // Opens the dialog on the document, lets `fill` edit it, then OK.
    void defaults(const std::function<void(TObjectDocumentDefaults &)> &fill)
    {
        TMultiCmd command(854, view.get());
        // A new dialog for each call, so it shows what the document holds now and nothing left
        // from an earlier call.
        TObjectDocumentDefaults dialog;
        dialog.Init(*doc, command);
        fill(dialog);
        dialog.OKBtnClick();
    }

    // No box gives an empty text, which is what a case with message number 0 expects.
    std::string lastMessage() const { return boxes->seen.empty() ? std::string() : boxes->seen.back().text; }
    static std::string message(MessageNumber number)
    {
        std::string text;
        GetMessageText(number, text);
        return text;
    }

    std::unique_ptr<apptest::BoxRecorder> boxes;
};

TEST_F(ObjectDefaultsTest, ViewChangesOnlyWhileEmptyAndOldCodesOpenAsSequence)
{
    make(ObjectView::SequenceOld);
    // Not 1, so the reset to 1 below shows that OK counts the step from SequenceOld to Sequence as
    // a view change even with no row touched.
    doc->Head1Default = 3;
    defaults([](TObjectDocumentDefaults &d) {
        EXPECT_TRUE(d.MethodListBox->isEnabled());
        EXPECT_EQ(d.MethodListBox->currentRow(), 1);
    });
    EXPECT_EQ(doc->Method, ObjectView::Sequence);
    EXPECT_EQ(doc->Head1Default, 1);
    EXPECT_FALSE(doc->ObjectNumbering);

    defaults([](TObjectDocumentDefaults &d) {
        d.MethodListBox->setCurrentRow(3);
        EXPECT_EQ(d.SequenceObjectTopLabel->text(), "Timing Object Left:");
    });
    EXPECT_EQ(doc->Method, ObjectView::Timing);
    EXPECT_TRUE(doc->ObjectNumbering);

    addObject("Held", {100, 100});
    defaults([](TObjectDocumentDefaults &d) { EXPECT_FALSE(d.MethodListBox->isEnabled()); });
}

// Document Defaults on a document of a view no longer offered says so first, then opens on the
// Sequence view, which OK makes the document's view.
TEST_F(ObjectDefaultsTest, WithdrawnViewsAreToldThenOpenAsSequence)
{
    for (const std::int16_t withdrawn : {std::int16_t(1), ObjectView::SequenceOld, std::int16_t(26)}) {
        SCOPED_TRACE(withdrawn);
        make(withdrawn);
        boxes->seen.clear();
        // Neither a row nor Qt's -1 for no row, so a runner that was not called cannot pass.
        int shownRow = -2;
        std::size_t boxesBefore = 0;
        const ObjectDialogRunner kept = SetObjectDialogRunner([&](QDialog &dialog) {
            // Counted while the dialog would be on screen, which proves that the message came
            // before it.
            boxesBefore = boxes->seen.size();
            shownRow = dynamic_cast<TObjectDocumentDefaults &>(dialog).MethodListBox->currentRow();
            return 1;
        });
        MakeObjectDefaultsCommand(*view)->Doit();
        // Put back before the assertions: ASSERT_EQ leaves the test on failure, and the runner
        // refers to locals of this loop.
        SetObjectDialogRunner(kept);
        ASSERT_EQ(boxesBefore, 1u);
        EXPECT_NE(boxes->seen.front().text.find(message(2873)), std::string::npos) << boxes->seen.front().text;
        EXPECT_EQ(shownRow, 1);
        EXPECT_EQ(doc->Method, ObjectView::Sequence);
    }
    // An offered view opens without the message.
    make(ObjectView::Timing);
    boxes->seen.clear();
    const ObjectDialogRunner kept = SetObjectDialogRunner([](QDialog &) { return 0; });
    MakeObjectDefaultsCommand(*view)->Doit();
    SetObjectDialogRunner(kept);
    EXPECT_TRUE(boxes->seen.empty());
}

TEST_F(ObjectDefaultsTest, SizesOutsideTheirRangesKeepTheOldValueAndSayWhich)
{
    // `stored` is the value after OK, so a refused entry expects the new document's default;
    // `message` 0 means no box.
    struct Case {
        const char *field;
        const char *typed;
        std::int16_t stored;
        MessageNumber message;
    };
    // Entries count units of 9: 16 stores 16 * 9 = 144 and 4 stores 36. ObjectWidth 1 is refused
    // and stays 72 with message 434, while the non-number x keeps 36 without a message.
    const Case cases[] = {
        {"ObjectWidth", "1", 72, 434},     {"ObjectWidth", "16", 144, 0}, {"ObjectHeight", "17", 36, 435},
        {"ModuleWidth", "3", 72, 454},     {"ModuleWidth", "4", 36, 0},   {"SubdiagramHeight", "2", 18, 0},
        {"SubdiagramWidth", "1", 54, 201}, {"ModuleHeight", "x", 36, 0},
    };
    for (const Case &c : cases) {
        make(ObjectView::Standard);
        boxes->seen.clear();
        defaults([&c](TObjectDocumentDefaults &d) { d.SizeField(c.field)->setText(QString::fromLatin1(c.typed)); });
        const OBJSettingsRec &r = doc->Rec;
        const std::map<std::string, std::int16_t> stored{{"ObjectWidth", r.ObjectWidth},
                                                         {"ObjectHeight", r.ObjectHeight},
                                                         {"ModuleWidth", r.ModuleWidth},
                                                         {"ModuleHeight", r.ModuleHeight},
                                                         {"SubdiagramWidth", r.SubdiagramWidth},
                                                         {"SubdiagramHeight", r.SubdiagramHeight}};
        EXPECT_EQ(stored.at(c.field), c.stored) << c.field << " " << c.typed;
        EXPECT_EQ(lastMessage(), c.message ? message(c.message) : std::string()) << c.field << " " << c.typed;
    }
}

TEST_F(ObjectDefaultsTest, ActivationBarsAskBeforeChangingAndNoPutsTheBoxBack)
{
    make(ObjectView::Sequence);
    doc->SetAutoBars(doc->CurrentLevel, true);
    // Queued for the first question only; the second dialog's question gets Yes.
    boxes->answers.push_back(BoxAnswer::No);
    defaults([](TObjectDocumentDefaults &d) {
        QCheckBox *box = d.Box("AutoTimingBarsCheckBox");
        box->setChecked(false);
        // setChecked sends no mouse event, so the handler that asks is called by hand.
        d.AutoTimingBarsCheckBoxMouseUp();
        EXPECT_TRUE(box->isChecked());
    });
    EXPECT_TRUE(doc->AutoBarsOn(doc->CurrentLevel));
    EXPECT_EQ(lastMessage(), message(2633));
    defaults([](TObjectDocumentDefaults &d) {
        d.Box("AutoTimingBarsCheckBox")->setChecked(false);
        d.AutoTimingBarsCheckBoxMouseUp(); // Yes
    });
    EXPECT_FALSE(doc->AutoBarsOn(doc->CurrentLevel));
}

TEST_F(ObjectDefaultsTest, LanguagesStoreTheirCodesAndUnknownCodesStay)
{
    for (int row = 0; row < 12; ++row)
        EXPECT_EQ(ObjectRowOfLanguage(ObjectLanguageOfRow(row)), row);
    // Codes do not follow the row order: row 9 holds 6, and 7 belongs to no row.
    EXPECT_EQ(ObjectLanguageOfRow(9), 6); // Ada
    EXPECT_EQ(ObjectRowOfLanguage(7), -1);

    make(ObjectView::Standard);
    CurrentLanguage = 1;
    defaults([](TObjectDocumentDefaults &d) { d.DefaultLanguageComboBox->setCurrentIndex(9); });
    EXPECT_EQ(doc->DefaultLanguage, 6);
    EXPECT_EQ(CurrentLanguage, 6);
    // Row 0 stores 0 in the document but leaves CurrentLanguage at the language chosen before, 6.
    defaults([](TObjectDocumentDefaults &d) { d.DefaultLanguageComboBox->setCurrentIndex(0); });
    EXPECT_EQ(doc->DefaultLanguage, 0);
    EXPECT_EQ(CurrentLanguage, 6);
    // No row has code 12, so the box shows no choice, and OK must keep the code instead of storing
    // one for row -1.
    doc->DefaultLanguage = 12;
    defaults([](TObjectDocumentDefaults &d) { EXPECT_EQ(d.DefaultLanguageComboBox->currentIndex(), -1); });
    EXPECT_EQ(doc->DefaultLanguage, 12);
}

TEST_F(ObjectDefaultsTest, OkInTheSequenceViewGivesEveryObjectTheDefaultHeight)
{
    make(ObjectView::Sequence);
    TObj *object = addObject("Tall", {100, 100});
    object->fExtentRect.Top = 20;
    object->fExtentRect.Bottom = 180;
    defaults([](TObjectDocumentDefaults &) {});
    // The default height of 36 goes half to each side of the centre at 100, giving 82 to 118 in
    // place of 20 to 180.
    EXPECT_EQ(object->fExtentRect.Top, 100 - 18);
    EXPECT_EQ(object->fExtentRect.Bottom, 100 + 18);
    EXPECT_EQ(object->fBodyRect.Top, object->fExtentRect.Top);
}

} // namespace objectdefaultstest
