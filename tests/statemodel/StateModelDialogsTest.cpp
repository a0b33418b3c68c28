// The state model's dialogs: "Generate Table" (title checks, the multiple matrix's heading, the
// kinds it refuses), "Document Defaults" (method changes and what they convert, sizes in eighths
// with their ranges, names, font) and "Find Diagram Object" with "Shape Type" and "Find Cell".

#include "StateModelTestSupport.h"

#include "AppTestSupport.h"
#include "diagram/commands/TGotoCommand.h"
#include "diagram/commands/TMultiCmd.h"
#include "platform/CodePage.h"
#include "runtime/messages/MsgB.h"
#include "runtime/draw/TextDrawing.h"
#include "shapes/base/ShapeClasses.h"
#include "shapes/base/ShapeTypes.h"
#include "shapes/states/TState.h"
#include "shapes/states/TTransition.h"
#include "statemodel/dialogs/TFindDiagramObject.h"
#include "statemodel/window/TGenerateTableForm.h"
#include "statemodel/window/TSTDDocumentDefaults.h"
#include "statemodel/dialogs/TShapeTypeDlog.h"
#include "statemodel/dialogs/STDWindowDialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace statemodeltest;

namespace statemodeldialogstest {

// Runs the dialogs without a user. Dialog objects are filled in and their OK handlers called
// directly, or a dialog runner stands in when the code under test opens the dialog itself. Message
// boxes go to a recorder, which holds what was shown and hands out the answers a test has queued.
class StateModelDialogsTest : public StateModelFixture {
protected:
    void SetUp() override
    {
        StateModelFixture::SetUp();
        boxes = std::make_unique<apptest::BoxRecorder>();
        // Interactive is a global, so its old value is kept for TearDown. The recorder is already
        // in place when it is switched on.
        wasInteractive = Interactive;
        Interactive = true;
        make();
    }
    void TearDown() override
    {
        // Removes a runner that a test left set, so that it cannot act on a dialog of the next
        // test.
        SetSTDDialogRunner({});
        Interactive = wasInteractive;
        boxes.reset();
        StateModelFixture::TearDown();
    }

    TState *state(const std::string &name, std::int16_t type = kStandardState)
    {
        std::unique_ptr<TDgmShape> shape = CloneShapeOfType(kStateType);
        // The plain pointer is taken before the shape is handed to the document. It is good only
        // while that document lives, so a test that calls make() has to build its states again.
        auto *made = static_cast<TState *>(shape.get());
        made->fMethod = doc->Method;
        made->fStateType = type;
        made->SetEntryName(name);
        made->SetDisplayName(name);
        made->fPos = {200, 200};
        // The extent differs from the default state size of 36 by 72, so a method change that
        // resizes the state can be seen.
        made->ReInitExtent(90, 180);
        EXPECT_TRUE(doc->AddShapeToDiagram(shape, true));
        return made;
    }
    TTransition *link(TDgmShape *a, TDgmShape *b, const std::string &name, std::int16_t head1 = 1,
                      std::int16_t head2 = 2)
    {
        std::unique_ptr<TDgmShape> shape = CloneShapeOfType(kTransitionType);
        auto *line = static_cast<TTransition *>(shape.get());
        line->SetEntryName(name);
        // The line refers to its ends by identifier, not by pointer. The default heads, 1 and 2,
        // leave the first end bare and put an arrow on the second.
        line->fNode1ID = a->fIdentifier;
        line->fNode2ID = b->fIdentifier;
        line->fNode1Head = head1;
        line->fNode2Head = head2;
        EXPECT_TRUE(doc->AddShapeToDiagram(shape, true));
        return line;
    }
    static std::pair<int, int> size(const TDgmShape &shape)
    {
        // Height comes first, then width.
        return {shape.fExtentRect.Bottom - shape.fExtentRect.Top, shape.fExtentRect.Right - shape.fExtentRect.Left};
    }
    std::string shown(int row, int column) const
    {
        const TCell *cell = doc->GetTableCell(row, column);
        // A missing cell reads as empty text, so an expected "" does not tell a blank cell from an
        // absent one.
        return cell ? cell->fDisplayName : std::string();
    }

    // The Document Defaults dialog on the document, changed by `edit` and closed with OK.
    void defaults(const std::function<void(TSTDDocumentDefaults &)> &edit)
    {
        TMultiCmd command(854, nullptr, doc.get());
        TSTDDocumentDefaults dialog;
        dialog.Init(*doc, command);
        edit(dialog);
        // OK is called directly, so the edits are applied at once and a question it asks takes the
        // answer queued beforehand.
        dialog.OKBtnClick();
    }
    static void chooseMethod(TSTDDocumentDefaults &dialog, std::int16_t method)
    {
        // The list's rows are not method numbers: a new document has method 13 and shows row 0.
        dialog.MethodListBox->setCurrentRow(TSTDDocumentDefaults::RowOfMethod(method));
    }

    // The Generate Table dialog with its title and namespace, closed with OK.
    void generate(const std::string &title, const std::string &space = {},
                  const std::function<void(TGenerateTableForm &)> &edit = {})
    {
        TGenerateTableForm form;
        // The fixture's own options are passed in, and they hold the dialog's choices after OK,
        // which is where a test reads them.
        form.Init(*doc, options);
        form.TableTitleEdit->setText(QString::fromStdString(title));
        form.DefaultNamespaceComboBox->setEditText(QString::fromStdString(space));
        if (edit)
            edit(form);
        // Boxes are forgotten just before OK, so shownMessage speaks for this call alone.
        boxes->seen.clear();
        form.OKBtnClick();
    }
    bool shownMessage(MessageNumber number) const
    {
        // The recorder is searched by text, so the number is first turned into the words its box
        // would show.
        const std::string text = MessageTextForBox(number);
        for (const BoxRequest &box : boxes->seen)
            if (box.text == text)
                return true;
        return false;
    }

    std::unique_ptr<apptest::BoxRecorder> boxes;
    bool wasInteractive = false;
    StateTableGenerationOptions options;
};

// Generate Table -----------------------------------------------------------------------------------

TEST_F(StateModelDialogsTest, GenerateTableChecksItsTitleWithTheNamespaceBeforeIt)
{
    doc->CurrentTable().Title = "Pump";
    struct Case {
        const char *title;
        const char *space;
        bool made;
        const char *stored;
    };
    // The cases build on one another. "pump" clashes with "Pump" because case is ignored, "Pump"
    // in the namespace Ns is free and becomes "Ns:Pump", and "ns:pump" then clashes with the table
    // just made.
    for (const Case &c : {Case{"pump", "", false, ""}, Case{"Pump", "Ns", true, "Ns:Pump"},
                          Case{"ns:pump", "", false, ""}, Case{"Valve", "", true, "Valve"}}) {
        const std::int16_t before = doc->CountStateTables();
        generate(c.title, c.space);
        EXPECT_EQ(doc->CountStateTables(), before + (c.made ? 1 : 0)) << c.title << " " << c.space;
        EXPECT_EQ(shownMessage(2551), !c.made) << c.title;
        if (c.made) {
            EXPECT_EQ(doc->CurrentTable().Title, c.stored);
        }
        EXPECT_EQ(LastError, 0) << "the word is cleared once shown";
    }
    // An empty title is taken while no other table is untitled.
    const std::int16_t before = doc->CountStateTables();
    // The tables made so far all have titles, so the first empty one is accepted; the second then
    // meets it and is refused with the same message.
    generate("");
    EXPECT_EQ(doc->CountStateTables(), before + 1);
    EXPECT_TRUE(doc->CurrentTable().Title.empty());
    generate("");
    EXPECT_EQ(doc->CountStateTables(), before + 1);
    EXPECT_TRUE(shownMessage(2551));
}

TEST_F(StateModelDialogsTest, GenerateTableMakesTheChosenKindFromTheDiagram)
{
    TState *a = state("A");
    TState *b = state("B");
    link(a, b, "Go");
    generate("Steps");
    EXPECT_EQ(doc->CurrentTable().TableType, 3) << "a state transition table unless another kind is chosen";
    // The transition fills one row: the state it leaves in column 1 and the state it reaches in
    // column 4.
    EXPECT_EQ(shown(2, 1), "A");
    EXPECT_EQ(shown(2, 4), "B");
    EXPECT_EQ(doc->Rec.ShowDiagramTable, 0);

    // The multiple matrix moves its second heading past the inputs before the states go in.
    generate("Inputs", "", [](TGenerateTableForm &form) {
        form.MSTMRadioButton->setChecked(true);
        form.InputsEdit->setValue(3);
    });
    const StateTableRec &table = doc->CurrentTable();
    EXPECT_EQ(table.TableType, 6);
    // With three inputs the first heading covers columns 1 to 3, the state heading lands in column
    // 4 and the events start in column 5. The states go down column 4 from row 3.
    EXPECT_EQ(table.Marker(1), 3);
    EXPECT_EQ(shown(1, 1), "INPUTS");
    EXPECT_EQ(shown(1, 2), "");
    EXPECT_EQ(shown(1, 4), "STATE\\EVENT");
    EXPECT_EQ(shown(3, 4), "A");
    EXPECT_EQ(shown(1, 5), "Go");

    // The options go to the generator.
    doc->Rec.ShowDiagramTable = 1;
    a->SetEntryName("Ns:A");
    generate("Shown whole", "", [](TGenerateTableForm &form) {
        form.STMRadioButton->setChecked(true);
        form.StripNamespaceCheckBox->setChecked(false);
    });
    EXPECT_FALSE(options.StripNamespace);
    EXPECT_EQ(shown(2, 1), "Ns:A");
    EXPECT_EQ(doc->Rec.ShowDiagramTable, 0) << "both windows are shown";
}

TEST_F(StateModelDialogsTest, GenerateTableRefusesWhatTheDocumentCannotTake)
{
    // Without the dictionary only the event list of a dictionary method is refused.
    doc->Method = kMooreDictionaryMethod;
    const std::int16_t before = doc->CountStateTables();
    generate("Events", "", [](TGenerateTableForm &form) { form.EventListRadioButton->setChecked(true); });
    EXPECT_TRUE(shownMessage(2555));
    EXPECT_EQ(doc->CountStateTables(), before);
    // The same document still takes the default kind, so the refusal above depends on the kind of
    // table and not on the method alone.
    generate("Steps");
    EXPECT_EQ(doc->CountStateTables(), before + 1);

    // Marks each table slot as used, numbered from 1, and sets the count to match, so the next
    // request finds no free slot.
    for (std::int16_t t = 1; t <= kMaxStateTables; ++t)
        doc->Table(t)->Used = true;
    doc->Rec.NumberOfTables = kMaxStateTables;
    generate("One more");
    EXPECT_TRUE(shownMessage(260));
    EXPECT_EQ(doc->CountStateTables(), kMaxStateTables);
}

// Document Defaults ---------------------------------------------------------------------------------

TEST_F(StateModelDialogsTest, MethodChangesRetypeAndResizeEveryState)
{
    // The three lists run in parallel, one entry per state: its type before, its type after, and
    // whether its extent stays as it was.
    struct Case {
        std::int16_t from;
        std::vector<std::int16_t> types;
        std::int16_t to;
        std::vector<std::int16_t> expected;
        std::vector<bool> sizeKept;
    };
    // Types are mapped by the new method and do not come back the same way. Going to use cases,
    // type 2 becomes 14 and is resized, while 15 and 16 stay as they are. Going from use cases to
    // Harel, 14, 15 and 25 all become 2 and keep their extents.
    const std::vector<Case> cases{
        {kMealyMethod, {2, 8}, kBusinessProcessMethod, {2, 2}, {false, false}},
        {kMealyMethod, {2}, kFlowChartMethod, {2}, {false}},
        {kMealyMethod, {2}, kUseCaseMethod, {14}, {false}},
        {kUseCaseMethod, {14, 15, 25}, kHarelMethod, {2, 2, 2}, {true, true, true}},
        {kHarelMethod, {6, 2}, kUseCaseMethod, {14, 14}, {false, false}},
        {kMealyMethod, {15, 16}, kUseCaseMethod, {15, 16}, {true, true}},
        {kHarelMethod, {1, 7, 8}, kHarelDictionaryMethod, {1, 7, 2}, {true, true, true}},
        // A causal variable keeps the extent it had: its size is not one of the state sizes.
        {kMealyMethod, {2}, kCausalLoopMethod, {22}, {true}},
        {kMealyMethod, {2}, kActivityMethod, {8}, {false}},
    };
    for (const Case &c : cases) {
        make();
        doc->Method = c.from;
        // Neither value is what a method change leaves behind, so the checks below prove that the
        // simulation settings are emptied and the head default returns to 2.
        doc->SimulationData = "settings";
        doc->Head2Default = 5;
        std::vector<TState *> states;
        std::vector<std::pair<int, int>> sizes;
        for (std::int16_t type : c.types) {
            states.push_back(state("S" + std::to_string(states.size()), type));
            // The extent is noted before the dialog runs, because the states are changed in place.
            sizes.push_back(size(*states.back()));
        }
        boxes->seen.clear();
        boxes->answers.push_back(BoxAnswer::Ok);
        defaults([&](TSTDDocumentDefaults &dialog) { chooseMethod(dialog, c.to); });
        // The test stops here if no box was shown, since the next line reads the first one.
        ASSERT_EQ(boxes->seen.size(), 1u) << "the method question";
        EXPECT_EQ(boxes->seen[0].kind, BoxKind::OkCancel);
        EXPECT_EQ(doc->Method, c.to);
        EXPECT_TRUE(doc->SimulationData.empty());
        EXPECT_EQ(doc->Head2Default, 2);
        for (std::size_t i = 0; i < states.size(); ++i) {
            EXPECT_EQ(states[i]->fStateType, c.expected[i]) << c.to << " state " << i;
            EXPECT_EQ(states[i]->fMethod, c.to);
            // Compares two truth values, so a state that should have been resized but was not
            // fails as well.
            EXPECT_EQ(size(*states[i]) == sizes[i], c.sizeKept[i]) << c.to << " state " << i;
        }
    }
}

TEST_F(StateModelDialogsTest, MethodChangeQuestionDecidesWhetherAnythingIsApplied)
{
    // Without states nothing is asked.
    defaults([](TSTDDocumentDefaults &dialog) { chooseMethod(dialog, kMooreMethod); });
    EXPECT_TRUE(boxes->seen.empty());
    EXPECT_EQ(doc->Method, kMooreMethod);

    TState *a = state("A");
    // Adding the state may already have counted as a change, so the count is cleared to let
    // HasChanges speak for the dialog alone.
    doc->fChangeCount = 0;
    boxes->answers.push_back(BoxAnswer::Cancel);
    defaults([](TSTDDocumentDefaults &dialog) {
        chooseMethod(dialog, kUseCaseMethod);
        dialog.Box("CaseSensitiveCheckBox")->setChecked(true);
        // A width of 20 lies within the range and would be stored as 180, so the 72 found below
        // shows that the answer held it back and not the range check.
        dialog.SizeField("StateWidth")->setText(QStringLiteral("20"));
    });
    EXPECT_EQ(doc->Method, kMooreMethod);
    EXPECT_EQ(a->fStateType, kStandardState);
    EXPECT_FALSE(doc->CaseSensitive) << "Cancel applies nothing";
    EXPECT_EQ(doc->Rec.StateWidth, 72);
    EXPECT_TRUE(doc->HasChanges()) << "but the document is marked changed all the same";

    // Causal loops put arrow heads on every end that has one.
    TTransition *line = link(a, state("B"), "Go", 3, 1);
    boxes->answers.push_back(BoxAnswer::Ok);
    defaults([](TSTDDocumentDefaults &dialog) { chooseMethod(dialog, kCausalLoopMethod); });
    // The head of kind 3 becomes 2, while 1, which stands for no head, stays 1.
    EXPECT_EQ(line->fNode1Head, 2);
    EXPECT_EQ(line->fNode2Head, 1);
}

TEST_F(StateModelDialogsTest, SizesAreTypedInEighthsWithinTheirRanges)
{
    struct Case {
        const char *field;
        const char *text;
        // A pointer to the member lets one loop check whichever size the case names.
        std::int16_t StateModelRec::*setting;
        std::int16_t stored;
        // Zero means that no box may appear.
        MessageNumber message;
    };
    // One eighth is stored as 9 units, so 64 gives 576 and 2 gives 18. A refused size leaves the
    // default in place: 72 for the state width, 36 for its height and 54 for a subdiagram. Text
    // that is not a number also leaves the default but shows no message. 30000 eighths would be
    // 270000 units, more than a 16-bit field can hold, and is refused like 65.
    const std::vector<Case> cases{
        {"StateWidth", "100", &StateModelRec::StateWidth, 72, 247},
        {"StateWidth", "64", &StateModelRec::StateWidth, 576, 0},
        {"StateWidth", "2", &StateModelRec::StateWidth, 18, 0},
        {"StateWidth", "1", &StateModelRec::StateWidth, 72, 247},
        {"StateHeight", "65", &StateModelRec::StateHeight, 36, 248},
        {"SubdiagramWidth", "17", &StateModelRec::SubdiagramWidth, 54, 201},
        {"SubdiagramWidth", "16", &StateModelRec::SubdiagramWidth, 144, 0},
        {"SubdiagramHeight", "3", &StateModelRec::SubdiagramHeight, 54, 202},
        {"SubdiagramHeight", "abc", &StateModelRec::SubdiagramHeight, 54, 0},
        {"StateHeight", "30000", &StateModelRec::StateHeight, 36, 248},
    };
    for (const Case &c : cases) {
        // A new document for each case brings the defaults back, which the refused cases rely on.
        make();
        boxes->seen.clear();
        defaults(
            [&](TSTDDocumentDefaults &dialog) { dialog.SizeField(c.field)->setText(QString::fromLatin1(c.text)); });
        EXPECT_EQ(doc->Rec.*c.setting, c.stored) << c.field << " " << c.text;
        EXPECT_EQ(shownMessage(c.message), c.message != 0) << c.field << " " << c.text;
        if (c.message == 0) {
            EXPECT_TRUE(boxes->seen.empty()) << c.field << " " << c.text;
        }
    }

    // The last refused size is the one reported; the other settings are applied regardless.
    make();
    boxes->seen.clear();
    defaults([](TSTDDocumentDefaults &dialog) {
        dialog.SizeField("StateWidth")->setText(QStringLiteral("1"));
        dialog.SizeField("SubdiagramWidth")->setText(QStringLiteral("1"));
        dialog.GridSizeEdit->setValue(4);
    });
    // Two sizes are refused but one box appears, with the subdiagram's message and not the state
    // width's. The grid of 4 eighths is still stored, as 36.
    ASSERT_EQ(boxes->seen.size(), 1u);
    EXPECT_TRUE(shownMessage(201));
    EXPECT_EQ(doc->GridSize, 36);

    // A Pert chart takes its task size whatever the boxes said.
    make();
    // The state is needed for the method question to be asked, and the answer queued next is for
    // it.
    state("Task");
    boxes->answers.push_back(BoxAnswer::Ok);
    defaults([](TSTDDocumentDefaults &dialog) {
        dialog.SizeField("StateWidth")->setText(QStringLiteral("10"));
        chooseMethod(dialog, kPertChartMethod);
    });
    // The typed 10 would have given 90; the chart's own 162 by 81 replaces it.
    EXPECT_EQ(doc->Rec.StateWidth, 162);
    EXPECT_EQ(doc->Rec.StateHeight, 81);
}

TEST_F(StateModelDialogsTest, SwitchesNamesAndFontFollowTheDialog)
{
    TState *a = state("Waiting");
    const std::int16_t start = a->fNameOffset.X;
    // Half the width of the displayed name is the distance between a centred name and one that
    // starts at the offset. Turning the switch off takes it away and turning it on adds it back,
    // so the offset returns exactly to its start.
    const std::int32_t half = TextWidthPadded(a->Name(true)) / 2;
    ASSERT_TRUE(doc->DiagramDocHeader::CenterJustifyNames);
    defaults([](TSTDDocumentDefaults &dialog) { dialog.Box("CenterJustifyNamesCheckBox")->setChecked(false); });
    EXPECT_EQ(a->fNameOffset.X, start - half);
    defaults([](TSTDDocumentDefaults &dialog) { dialog.Box("CenterJustifyNamesCheckBox")->setChecked(true); });
    EXPECT_EQ(a->fNameOffset.X, start);

    // Cling Above follows Names Cling in being enabled, and keeps its own check.
    TMultiCmd command(854, nullptr, doc.get());
    // This dialog is driven by hand instead of through defaults(), because the enabled boxes have
    // to be looked at before OK.
    TSTDDocumentDefaults dialog;
    dialog.Init(*doc, command);
    dialog.Box("NamesClingToLinesCheckBox")->setChecked(true);
    // Checked while the box is still enabled. Disabling it afterwards must not clear the check,
    // and OK stores it even though NamesCling is off.
    dialog.Box("ClingAboveHorizontalCheckBox")->setChecked(true);
    dialog.Box("NamesClingToLinesCheckBox")->setChecked(false);
    EXPECT_FALSE(dialog.Box("ClingAboveHorizontalCheckBox")->isEnabled());
    dialog.Box("SortContentsByDiagramNumberCheckBox")->setChecked(false);
    EXPECT_FALSE(dialog.Box("FormatContentsCheckBox")->isEnabled());
    dialog.TableRadio->setChecked(true);
    dialog.Box("SmoothingCheckBox")->setChecked(true);
    dialog.fTextFont = "Courier New";
    dialog.fTextSize = 14;
    dialog.OKBtnClick();
    EXPECT_FALSE(doc->NamesCling);
    EXPECT_TRUE(doc->ClingAboveHorizontal);
    EXPECT_EQ(doc->Rec.ShowDiagramTable, 2);
    EXPECT_TRUE(doc->Smoothing);
    EXPECT_EQ(doc->fDocInfo.WindowsStdTextFont, "Courier New");
    EXPECT_EQ(doc->fDocInfo.WindowsStdTextSize, 14);

    // Opening again shows what was stored.
    TSTDDocumentDefaults again;
    again.Init(*doc, command);
    EXPECT_TRUE(again.TableRadio->isChecked());
    EXPECT_TRUE(again.Box("ClingAboveHorizontalCheckBox")->isChecked());
    // The stored 72 units are shown as 8 eighths.
    EXPECT_EQ(again.SizeField("StateWidth")->text(), QStringLiteral("8"));
    EXPECT_EQ(again.MethodListBox->currentRow(), 0);
    doc->Method = 99;
    again.Init(*doc, command);
    EXPECT_EQ(again.MethodListBox->currentRow(), 0) << "an unknown method shows the first row";
}

// The table window as the font step sees it: its grid repainted or not.
struct CountingTableWindow : FakeTableWindow {
    // Counts the call and does nothing else, so the number tells how often the font step asked for
    // a repaint.
    void Repaint() override { ++repaints; }
    int repaints = 0;
};

TEST_F(StateModelDialogsTest, OnlyANewStandardFontRefitsTheTextsAndRepaintsTheTable)
{
    CountingTableWindow window;
    // The document holds a plain pointer to a window on this test's stack. It has to be cleared at
    // the end, because the window is gone before TearDown destroys the document.
    doc->fTableWindow = &window;
    defaults([](TSTDDocumentDefaults &) {});
    EXPECT_EQ(window.repaints, 0) << "OK with the same font";
    defaults([](TSTDDocumentDefaults &dialog) { dialog.fTextSize = 12; });
    EXPECT_EQ(window.repaints, 1);
    EXPECT_EQ(doc->fDocInfo.WindowsStdTextSize, 12);
    // The name is longer than the document can hold; it is cut to 31 characters and still counts
    // as a new font.
    defaults([](TSTDDocumentDefaults &dialog) { dialog.fTextFont = std::string(40, 'F'); });
    EXPECT_EQ(window.repaints, 2);
    EXPECT_EQ(doc->fDocInfo.WindowsStdTextFont, std::string(31, 'F')) << "a font name keeps 31 characters";
    doc->fTableWindow = nullptr;
}

// Find ------------------------------------------------------------------------------------------------

TEST_F(StateModelDialogsTest, ObjectTypesAreStoredAsTheDocumentKindNamesThem)
{
    struct Case {
        const char *fileType;
        std::int16_t choice;
        std::int16_t stored;
    };
    // The same choice is stored differently by document kind: 2 becomes 33 in an MTSK or MDFD
    // document but stays 2 in DESD, and 16 becomes 31, 32 or 16.
    for (const Case &c : {Case{"MTSK", 2, 33}, Case{"MDFD", 2, 33}, Case{"DESD", 2, 2}, Case{"MTSK", 16, 31},
                          Case{"MOBJ", 16, 32}, Case{"MSTD", 16, 16}, Case{"MSTD", 0, 0}, Case{"MSTD", 101, 101}}) {
        EXPECT_EQ(TFindDiagramObject::ShapeTypeStored(c.choice, c.fileType), c.stored) << c.fileType << c.choice;
        // The way back needs no document kind, since the stored codes differ: 31 and 32 both show
        // as 16, and 33 shows as 2.
        EXPECT_EQ(TFindDiagramObject::ShapeTypeShown(c.stored), c.choice) << c.fileType << c.choice;
    }

    // Through the two dialogs: Module chosen in a state model is stored as the simple module; a
    // code without a button opens with nothing checked and survives OK.
    TFindDiagramObject find;
    find.Init(*doc, "Idle");
    SetSTDDialogRunner([](QDialog &dialog) {
        auto &types = dynamic_cast<TShapeTypeDlog &>(dialog);
        types.ButtonOf(2)->setChecked(true);
        return 1;
    });
    find.TypeBtnClick();
    EXPECT_EQ(find.fShapeType, 33);
    // No button stands for this code, so the dialog has nothing to check, and OK without a choice
    // must leave the code as it was.
    find.fShapeType = 19;
    SetSTDDialogRunner([](QDialog &dialog) {
        auto &types = dynamic_cast<TShapeTypeDlog &>(dialog);
        for (QRadioButton *button : types.findChildren<QRadioButton *>())
            EXPECT_FALSE(button->isChecked()) << button->text().toStdString();
        return 1;
    });
    find.TypeBtnClick();
    EXPECT_EQ(find.fShapeType, 19);
}

TEST_F(StateModelDialogsTest, FindStoresItsTextAndSettingsAndFindsTheState)
{
    state("Idle");
    TState *busy = state("Busy waiting");
    // The document's settings are the opposite of what the runner chooses, so the test sees both
    // what the dialog opens with and what OK stores.
    doc->GotoType = true;
    doc->WholeMatch = true;
    doc->GotoShapeType = 18;
    std::string lastFind = "Idle";
    SetSTDDialogRunner([](QDialog &dialog) {
        auto &find = dynamic_cast<TFindDiagramObject &>(dialog);
        EXPECT_EQ(find.Edit->text(), QStringLiteral("Idle"));
        EXPECT_TRUE(find.DisplayedRadioButton->isChecked());
        EXPECT_TRUE(find.WholeRadioButton->isChecked());
        EXPECT_EQ(find.fShapeType, 18);
        find.Edit->setText(QStringLiteral("busy"));
        find.NameRadioButton->setChecked(true);
        find.PartialRadioButton->setChecked(true);
        return 1;
    });
    ASSERT_TRUE(FindDiagramObjectDialog(*doc, lastFind));
    EXPECT_EQ(lastFind, "busy");
    EXPECT_FALSE(doc->GotoType);
    EXPECT_FALSE(doc->WholeMatch);
    // The search begins at 0 and finds "Busy waiting" from "busy", which takes both the partial
    // match just stored and a comparison that ignores case.
    EXPECT_EQ(TGotoCommand::FindAfter(*doc, 0, lastFind), busy);

    // Cancel stores nothing.
    SetSTDDialogRunner([](QDialog &dialog) {
        dynamic_cast<TFindDiagramObject &>(dialog).Edit->setText(QStringLiteral("other"));
        return 0;
    });
    EXPECT_FALSE(FindDiagramObjectDialog(*doc, lastFind));
    EXPECT_EQ(lastFind, "busy");

    // Find Cell keeps its text on Cancel too, and offers no object type.
    SetSTDDialogRunner([](QDialog &dialog) {
        auto &find = dynamic_cast<TFindDiagramObject &>(dialog);
        EXPECT_EQ(find.windowTitle(), QStringLiteral("Find Cell"));
        EXPECT_TRUE(find.TypeBtn->isHidden());
        EXPECT_EQ(find.Edit->text(), QStringLiteral("busy"));
        // The text is longer than the kept length, so this one Cancel shows two things: the text
        // is stored all the same, and it is cut to 255 characters.
        find.Edit->setText(QString(300, QLatin1Char('x')));
        return 0;
    });
    EXPECT_FALSE(FindCellDialog(lastFind));
    EXPECT_EQ(lastFind, std::string(255, 'x'));
}

} // namespace statemodeldialogstest
