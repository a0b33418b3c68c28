// The document defaults the diagram editors share: default colours, caption defaults, text
// re-fitting, the document's switches every kind's Document Defaults shows, and the title block
// dialog with its files.
#include "DiagramFileSupport.h"
#include "platform/CodePage.h"
#include "EditTestSupport.h"
#include "runtime/ModalHelper.h"
#include "support/NamedPipe.h"

#include "app/options/AppOptions.h"
#include "diagram/commands/TDoColorBox.h"
#include "diagram/commands/TextRefit.h"
#include "diagram/dialogs/TAlignForm.h"
#include "diagram/dialogs/TCaptionDefaultsDlg.h"
#include "diagram/dialogs/TDefaultColorDlg.h"
#include "diagram/dialogs/TDocumentDefaultsDlg.h"
#include "diagram/dialogs/TTitleBlockDlg.h"
#include "diagram/storage/TitleBlockBinary.h"
#include "diagram/titleblock/TitleBlockFile.h"
#include "runtime/xml/XMLNode.h"
#include "runtime/dialogs/ColorPaletteDlg.h"
#include "shapes/common/TText.h"
#include "shapes/structured/TFlow.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QHeaderView>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <set>

using namespace diagramtest;
using namespace edittest;

namespace {

// Runs the shared defaults dialogs without a user and checks what they write to a document and to
// files. A test registers a handler with OnNextModal before it calls the code that opens a modal
// dialog; the handler works the controls and closes the dialog, and the test then compares the
// document with its earlier state. Most title block tests build the dialog directly instead, so
// that they can look at its working copy before anything reaches the document. The fixture gives
// its tests a fresh document behind a fake view and clears the scripted palette index, which is
// static and would otherwise carry over from one test to the next.
class DefaultsTest : public DiagramFileFixture {
protected:
    void SetUp() override
    {
        DiagramFileFixture::SetUp();
        doc = std::make_unique<EditTestDoc>();
        view.attach(*doc);
        TDefaultColorDlg::ScriptedPaletteIndex = 0;
    }
    void TearDown() override
    {
        TDefaultColorDlg::ScriptedPaletteIndex = 0;
        // Drops the document while the base fixture is still set up; left to the destructor, it
        // would go after the base TearDown has run.
        doc.reset();
        DiagramFileFixture::TearDown();
    }

    FakeView view;
    std::unique_ptr<EditTestDoc> doc;
};

// Default colours -------------------------------------------------------------------------------------------

TEST(DefaultColorVariants, EachKindAndNotationHasItsSwatches)
{
    struct Case {
        const char *fileType;
        std::int16_t method;
        const char *variant;
        std::size_t swatches;
    };
    // The 19 rows name 18 different variants, because MERD methods 5 and 12 share
    // TBoochDefaultColorERD. The file type alone does not settle the variant: MOBJ has four,
    // chosen by method.
    const Case cases[] = {
        {"MDFD", 21, "TDefaultColorDFD", 13},
        {"DESD", 0, "TDefaultColorSC", 22},
        {"MSTD", 13, "TDefaultColorSTD", 8},
        {"MTSK", 0, "TDefaultColorTask", 13},
        {"MFRM", 0, "TDefaultColorScreen", 9},
        {"MERD", 1, "TShlaerMellorDefaultColorERD", 10},
        {"CLAS", 2, "TCoadYourdonDefaultColorERD", 11},
        {"MERD", 4, "TOMTDefaultColorERD", 14},
        {"MERD", 5, "TBoochDefaultColorERD", 8},
        {"MERD", 12, "TBoochDefaultColorERD", 8},
        {"MERD", 6, "TChenDefaultColorERD", 9},
        {"MERD", 7, "TIEDefaultColorERD", 12},
        {"MERD", 8, "TDefaultColorERD", 23},
        {"MERD", 11, "TFusionDefaultColorERD", 11},
        {"CLAS", 26, "TUMLDefaultColorERD", 10},
        {"MOBJ", 9, "TDefaultColorOBJ", 12},
        {"MOBJ", 10, "TInteractionObjectColorDlog", 7},
        {"MOBJ", 26, "TBoochObjectColorDlog", 10},
        {"MOBJ", 11, "TFusionObjectColorDlog", 9},
    };
    for (const Case &c : cases) {
        const DefaultColorVariant *variant = DefaultColorVariantFor(c.fileType, c.method);
        // A fatal check, because the lines below dereference the variant.
        ASSERT_NE(variant, nullptr) << c.fileType << " " << c.method;
        EXPECT_STREQ(variant->name, c.variant);
        EXPECT_EQ(variant->swatches.size(), c.swatches) << c.variant;
        std::set<int> seen;
        for (const ColorSwatch &swatch : variant->swatches) {
            EXPECT_TRUE(swatch.slot >= 1 && swatch.slot <= 30);
            // insert reports false in second for a slot already in the set, so two swatches of one
            // variant that edit the same slot fail here.
            EXPECT_TRUE(seen.insert(swatch.slot).second) << c.variant << " slot " << swatch.slot;
            // Slots 1 to 30 without 10 to 15 leave 24 for a MERD variant, and the largest one
            // here, TDefaultColorERD, uses 23 of them. The rule is checked for MERD rows, not for
            // the CLAS ones.
            EXPECT_FALSE(swatch.slot >= 10 && swatch.slot <= 15 && std::string(c.fileType) == "MERD")
                << "slots 10 to 15 have no swatch in the class model dialogs";
        }
    }
    // Ties the table above to the full list: a variant added to the code without a row here
    // changes this count.
    EXPECT_EQ(AllDefaultColorVariants().size(), 18u);
    // Both a known file type with a method that has no variant and a file type without default
    // colours give null, so callers must check the result.
    EXPECT_EQ(DefaultColorVariantFor("MERD", 3), nullptr);
    EXPECT_EQ(DefaultColorVariantFor("TEXT", 0), nullptr);
}

TEST_F(DefaultsTest, DefaultColorCancelAfterSwatchEditsKeepsTheTable)
{
    // A copy, not a reference, so that it still holds the old colours if the command changes the
    // table.
    const auto before = doc->DefaultColor;
    TDoColorBox command(1809, nullptr, doc.get());
    // The index stands in for the user's choice from the palette, so Image1Click gets a colour
    // without a second modal dialog that nobody would answer.
    TDefaultColorDlg::ScriptedPaletteIndex = 5;
    OnNextModal([](QWidget *modal) {
        auto *dialog = static_cast<TDefaultColorDlg *>(modal);
        dialog->Image1Click(2);
        dialog->Image1Click(7);
        dialog->CancelBtn->click();
    });
    // Doit returns once the dialog has closed, so the handler has to be registered before it. Two
    // swatches were changed by then, and the cancel must discard both.
    command.Doit();
    EXPECT_EQ(doc->DefaultColor, before);
    EXPECT_FALSE(command.fCanUndo);
}

TEST_F(DefaultsTest, ApplyGloballyUndoAndRedo)
{
    // A data process (slot 2), a data flow drawn by hand in another colour, a shape the rule does
    // not name (a link in a data flow document keeps its colour).
    TExplodeNode *process = addNode(*doc, kProcessType, rectAt(10, 10, 40, 40));
    TExplodeNode *link = addNode(*doc, kLinkType, rectAt(100, 10, 40, 40));
    // Two distinct colours, so that a shape that was recoloured by mistake cannot pass for one
    // that was left alone.
    process->fColor = 0x123456;
    link->fColor = 0x654321;
    TDoColorBox command(1809, nullptr, doc.get());
    TDefaultColorDlg::ScriptedPaletteIndex = 3;
    OnNextModal([](QWidget *modal) {
        auto *dialog = static_cast<TDefaultColorDlg *>(modal);
        // The count of 13 is that of the data flow variant, which shows that the document's kind
        // picked the dialog's swatches before one is clicked by slot.
        ASSERT_EQ(dialog->Images.size(), 13u);
        dialog->Image1Click(2);
        dialog->GlobalBtn->click();
    });
    command.Doit();
    // The expected colour is the palette entry after a trip through RGB and back, not the raw
    // entry; the shape holds the converted value.
    const SystemColor chosen = FromRGBColor(ToRGBColor(PaletteSystemColor(3)));
    EXPECT_TRUE(command.fCanUndo);
    EXPECT_EQ(command.DialogResult, 6);
    EXPECT_EQ(process->fColor, chosen);
    EXPECT_EQ(link->fColor, 0x654321u) << "a slot without a swatch keeps its colour";
    // Undo has two things to put back: the colours of the shapes that were repainted and the
    // document's table. BeforeColors and AfterColors are the command's own copies of the table for
    // the two directions.
    command.Undoit();
    EXPECT_EQ(process->fColor, 0x123456u);
    EXPECT_EQ(doc->DefaultColor, command.BeforeColors);
    command.Redoit();
    EXPECT_EQ(process->fColor, chosen);
    EXPECT_EQ(doc->DefaultColor, command.AfterColors);
}

// Palettes -----------------------------------------------------------------------------------------------------

// A Document Defaults page that shows one of the document's switches, as a kind puts it.
class OneSwitchDefaults : public TDocumentDefaultsDlg {
public:
    // The layout is built on the page that addPage returns, which makes the page its Qt parent and
    // owner. The box name is the key for both addSwitch and the later lookup with Box.
    explicit OneSwitchDefaults(const char *box) : TDocumentDefaultsDlg("OneSwitchDefaults", nullptr)
    {
        addSwitch(new QVBoxLayout(addPage(QStringLiteral("Operation"))), box);
    }
    // The test calls storeSwitches itself, so OK has nothing left to do here.
    void OKBtnClick() override {}
    using TDocumentDefaultsDlg::showSwitches;
    using TDocumentDefaultsDlg::storeSwitches;
};

// Each kind names the switches it shows; the caption and the switch a name stands for are the same
// in every kind.
TEST_F(DefaultsTest, EverySwitchBoxShowsAndStoresItsOwnSwitch)
{
    // The switch is held as a pointer to member, so one loop can read and write any of them. The
    // 16 boxes cover 14 switches, since the three Opaque boxes all stand for OpaqueLineNames.
    const struct {
        const char *box;
        const char *caption;
        bool DiagramDocHeader::*setting;
    } switches[] = {
        {"AutoEntryCheckBox", "Automatic Dictionary Entry", &DiagramDocHeader::AutoEntry},
        {"PromptForAttributesCheckBox", "Prompt For Properties", &DiagramDocHeader::AttrPrompts},
        {"ConfineObjectSizeCheckBox", "Confine Object's Size", &DiagramDocHeader::ConfineObjects},
        {"CaseSensitiveCheckBox", "Case Sensitive", &DiagramDocHeader::CaseSensitive},
        {"CenterAttachmentsCheckBox", "Center Attachments", &DiagramDocHeader::CenterAttachments},
        {"NamesClingToLinesCheckBox", "Names Cling To Lines", &DiagramDocHeader::NamesCling},
        {"ClingAboveHorizontalCheckBox", "Cling Above Horizontal Segment", &DiagramDocHeader::ClingAboveHorizontal},
        {"PerpendicularLinesCheckBox", "Perpendicular Lines", &DiagramDocHeader::PerpendicularLines},
        {"HorizontalLinesCheckBox", "Horizontal Lines", &DiagramDocHeader::HorizontalLines},
        {"GlobalRenameCheckBox", "Prompt For Global Rename", &DiagramDocHeader::PromptGlobalRename},
        {"FullNumberingCheckBox", "Full Numbering", &DiagramDocHeader::FullNumbering},
        {"OpaqueConnectionNamesCheckBox", "Opaque Connection Names", &DiagramDocHeader::OpaqueLineNames},
        {"OpaqueFlowNamesCheckBox", "Opaque Flow Names", &DiagramDocHeader::OpaqueLineNames},
        {"OpaqueTransitionNamesCheckBox", "Opaque Transition Names", &DiagramDocHeader::OpaqueLineNames},
        {"SortContentsByDiagramNumberCheckBox", "Sort Contents By Diagram Number",
         &DiagramDocHeader::SortContentsByDiagramNumber},
        {"FormatContentsCheckBox", "Format Contents 1.1...Name", &DiagramDocHeader::FormatContents},
    };
    for (const auto &s : switches) {
        for (const bool on : {false, true}) {
            // Sets the whole table to the opposite value first and the tested switch last; the
            // reverse order would overwrite it. A box that reads another switch then shows the
            // wrong state. With on false, the tested switch is off, the rest are on, and the box
            // must be unchecked.
            for (const auto &other : switches)
                (*doc).*other.setting = !on;
            (*doc).*s.setting = on;
            OneSwitchDefaults dialog(s.box);
            QCheckBox *box = dialog.Box(s.box);
            ASSERT_NE(box, nullptr) << s.box;
            EXPECT_EQ(box->text(), QString::fromLatin1(s.caption)) << s.box;
            dialog.showSwitches(*doc);
            EXPECT_EQ(box->isChecked(), on) << s.box;
            // Flips the box before storing, so that a store that does nothing is noticed.
            box->setChecked(!on);
            dialog.storeSwitches(*doc);
            EXPECT_EQ((*doc).*s.setting, !on) << s.box;
            for (const auto &other : switches) {
                // Compares the member pointers, not the box names, so that the three boxes over
                // OpaqueLineNames are not treated as different switches.
                if (other.setting != s.setting) {
                    EXPECT_EQ((*doc).*other.setting, !on) << s.box << " changed " << other.box;
                }
            }
        }
    }
}

// Both questions block until a button closes the form, so a handler is registered anew before each
// call. The answer is the number of the clicked button, and 0 is kept for cancel, which lets a
// caller test for it before using the number. The cast in a handler must name the form that the
// next call opens.
TEST(AlignmentPalettes, ButtonsAnswerTheirNumbersAndCancelAnswersZero)
{
    OnNextModal([](QWidget *modal) { static_cast<TAlignForm *>(modal)->Buttons[6]->click(); });
    EXPECT_EQ(AskAlignment(), 2016);
    OnNextModal([](QWidget *modal) { static_cast<TAlignForm *>(modal)->CancelBtn->click(); });
    EXPECT_EQ(AskAlignment(), 0);
    OnNextModal([](QWidget *modal) { static_cast<TObjectSizeDlg *>(modal)->Buttons[4]->click(); });
    EXPECT_EQ(AskObjectSize(), 2024);
    OnNextModal([](QWidget *modal) { static_cast<TObjectSizeDlg *>(modal)->CancelBtn->click(); });
    EXPECT_EQ(AskObjectSize(), 0);
}

// Caption defaults ------------------------------------------------------------------------------------------------

TEST_F(DefaultsTest, CaptionDefaultsShowAndReadTheRadios)
{
    doc->DefaultCaptionNoteStyle = 3;
    doc->DefaultCaptionJustification = -1;
    // The style is a set of bits: 1 shows as bold and 2 as italic. Bit 4 is set here as well and
    // must come through the dialog unharmed.
    doc->DefaultCaptionStyle = 1 | 4;
    OnNextModal([](QWidget *modal) {
        auto *dialog = static_cast<TCaptionDefaultsDlg *>(modal);
        EXPECT_TRUE(dialog->BorderRadios[3]->isChecked());
        EXPECT_EQ(dialog->BorderRadios[3]->text(), QStringLiteral("Left"));
        // Justification is stored as a negative code: -1 checks the right radio here, and the left
        // radio is stored as -2 below.
        EXPECT_TRUE(dialog->RightRadio->isChecked());
        EXPECT_TRUE(dialog->BoldCheckBox->isChecked());
        EXPECT_FALSE(dialog->ItalicCheckBox->isChecked());
        // Changes three settings before cancelling, so that the checks after the call prove that
        // they were discarded.
        dialog->BorderRadios[7]->setChecked(true);
        dialog->LeftRadio->setChecked(true);
        dialog->ItalicCheckBox->setChecked(true);
        dialog->CancelBtn->click();
    });
    EXPECT_FALSE(ShowCaptionDefaults(*doc));
    EXPECT_EQ(doc->DefaultCaptionNoteStyle, 3);
    EXPECT_EQ(doc->DefaultCaptionJustification, -1);

    OnNextModal([](QWidget *modal) {
        auto *dialog = static_cast<TCaptionDefaultsDlg *>(modal);
        dialog->BorderRadios[7]->setChecked(true);
        dialog->LeftRadio->setChecked(true);
        dialog->ItalicCheckBox->setChecked(true);
        dialog->OKBtn->click();
    });
    // Read before the dialog runs, as the last check compares it with the count after OK: storing
    // new caption defaults is not counted as a change to the document.
    const std::int16_t changes = doc->fChangeCount;
    EXPECT_TRUE(ShowCaptionDefaults(*doc));
    EXPECT_EQ(doc->DefaultCaptionNoteStyle, 7);
    EXPECT_EQ(doc->DefaultCaptionJustification, -2);
    // The old 1 | 4 is 5; checking italic adds 2 and gives 7, so the bits are merged and bit 4 is
    // kept.
    EXPECT_EQ(doc->DefaultCaptionStyle, 1 | 2 | 4);
    EXPECT_EQ(doc->fChangeCount, changes);
}

// Text re-fitting -------------------------------------------------------------------------------------------------

TEST_F(DefaultsTest, RefitWidensAOneLineFlowNameOnlyWithSmartTextAdjustments)
{
    std::unique_ptr<TDgmShape> made = MakeShapeOfType(kFlowType, rectAt(0, 0, 200, 20));
    // The typed pointer is taken before the shape is handed to the document, because made cannot
    // be relied on for access after that.
    auto *flow = static_cast<TFlow *>(made.get());
    flow->fDisplayedFlow = "order details for the customer";
    // A box 40 wide and 12 high is too narrow for the name on one line, so a re-fit has a reason
    // to widen it.
    flow->fTextRect = rectAt(10, 10, 40, 12);
    ASSERT_TRUE(doc->AddShapeToDiagram(made, true));
    doc->fDocInfo.WindowsStdTextSize = 10;

    AppOptions->SmartTextAdjustments = false;
    // With the option off the call must leave the rectangle exactly as it was, even though the
    // text does not fit.
    AdjustAllShapeText(*doc, nullptr);
    EXPECT_EQ(flow->fTextRect, rectAt(10, 10, 40, 12));

    AppOptions->SmartTextAdjustments = true;
    AdjustAllShapeText(*doc, nullptr);
    EXPECT_GT(flow->fTextRect.Right - flow->fTextRect.Left, 40);
    // Wrapped at twice the old width (the box keeps a small margin round its text).
    EXPECT_LE(flow->fTextRect.Right - flow->fTextRect.Left, 90);
    // The option belongs to AppOptions and not to the document, so dropping doc would not switch
    // it off again.
    AppOptions->SmartTextAdjustments = false;
}

// The shapes every kind has and the flow, relation and connection fit their own text; every other
// shape, and a shape of those types that is not their class, is left to the kind.
TEST_F(DefaultsTest, RefitLeavesToTheKindOnlyTheShapesWithoutTheirOwnFit)
{
    const std::set<std::int16_t> ownFit = {kCaptionType,    kFlowType, kRelationType,
                                           kConnectionType, kPathType, kTextType};
    std::vector<std::unique_ptr<TDgmShape>> shapes;
    // Tries the whole range of types, so a new type between the two bounds is covered without a
    // change here; it then belongs in ownFit or is expected to go to the kind.
    for (std::int16_t type = kFirstShapeType; type <= kResourceType; ++type) {
        // The kinds' classes not linked into this program have no maker.
        std::unique_ptr<TDgmShape> made;
        // MakeShapeOfType throws for a type without a maker. The exception leaves made null, and
        // the type is then tested with the bare shape alone.
        try {
            made = MakeShapeOfType(type, rectAt(10, 10, 60, 40));
        } catch (const std::exception &) {
        }
        if (made) {
            made->fIdentifier = type;
            shapes.push_back(std::move(made));
        }
        // A plain TDgmShape that merely carries the type number. Its identifier is raised by 100
        // so that it can be told apart from the real shape of the same type, as with 5 and 105.
        auto bare = std::make_unique<TDgmShape>();
        bare->IShape(rectAt(10, 10, 60, 40));
        bare->Typ = type;
        bare->fIdentifier = static_cast<std::int16_t>(100 + type);
        shapes.push_back(std::move(bare));
    }
    std::set<std::int16_t> expected;
    for (const auto &shape : shapes) {
        // The identifier check comes first for a reason: the bare shape has the same Typ but is no
        // TText, and the cast would be invalid for it.
        if (shape->Typ == kTextType && shape->fIdentifier == kTextType)
            static_cast<TText &>(*shape).fTextStr = "abc";
        if (shape->fIdentifier > 100 || !ownFit.count(shape->Typ))
            expected.insert(shape->fIdentifier);
        // Shapes that RefitShapeText does not fit itself are passed to the document, whose test
        // double notes their identifiers in refitted.
        RefitShapeText(*doc, *shape);
    }
    // Compared as sets, so the order of the notes and any repeats do not matter.
    EXPECT_EQ(std::set<std::int16_t>(doc->refitted.begin(), doc->refitted.end()), expected);
    const auto text = std::find_if(shapes.begin(), shapes.end(),
                                   [](const auto &shape) { return shape->fIdentifier == kTextType; });
    ASSERT_NE(text, shapes.end());
    EXPECT_EQ((*text)->fExtentRect, (SRect{10, 10, 31, 22})) << "one line, seven pixels a letter";
}

// Title block dialog and files ------------------------------------------------------------------------------------

class TitleBlockDialogTest : public DefaultsTest {
protected:
    void SetUp() override
    {
        DefaultsTest::SetUp();
        doc->TitleBlock.RowCount = 1;
        doc->TitleBlock.Rows[0].Columns[0].Text = "Acme";
    }
};

TEST_F(TitleBlockDialogTest, StretchUncheckedGivesMinusOneMarginsAndShowsUnchecked)
{
    TTitleBlockDlg dialog;
    dialog.Init(doc.get());
    EXPECT_TRUE(dialog.StretchCheckBox->isChecked());
    // The check box's handler writes to fTitleBlock at once, with no OK needed. A margin of -1 in
    // both directions is how the block records that the picture is not stretched.
    dialog.StretchCheckBox->setChecked(false);
    EXPECT_EQ(dialog.fTitleBlock.PictureMarginB, -1);
    EXPECT_EQ(dialog.fTitleBlock.PictureMarginR, -1);
    // Copies from the dialog into the document, source first, so that the second dialog starts
    // from the stored -1 values.
    CopyTitleBlock(dialog.fTitleBlock, doc->TitleBlock);

    TTitleBlockDlg again;
    again.Init(doc.get());
    EXPECT_FALSE(again.StretchCheckBox->isChecked());
    // isHidden is asked rather than isVisible, because this dialog is never shown and isVisible
    // would be false for its children in any case.
    EXPECT_TRUE(again.PictureMarginB->isHidden());
}

TEST_F(TitleBlockDialogTest, FieldGridCaptionsAndMarginBoxesAreReadableAtTheDefaultSize)
{
    TTitleBlockDlg dialog;
    dialog.Init(doc.get());
    // The column widths and the grid height are wanted as laid out, so the dialog has to be shown
    // before they are measured.
    dialog.show();
    QHeaderView *header = dialog.FieldGrid->horizontalHeader();
    const QFontMetrics metrics(header->font());
    const int least[] = {64, 64, 154};
    for (int c = 0; c < 3; ++c) {
        const QString caption = dialog.FieldGrid->horizontalHeaderItem(c)->text();
        EXPECT_GE(dialog.FieldGrid->columnWidth(c), header->sectionSizeHint(c)) << caption.toStdString();
        // The size hint comes from the header itself, so the bare text width is checked too, and
        // strictly, to leave some room round the caption.
        EXPECT_GT(dialog.FieldGrid->columnWidth(c), metrics.horizontalAdvance(caption)) << caption.toStdString();
        EXPECT_GE(dialog.FieldGrid->columnWidth(c), least[c]) << caption.toStdString();
    }
    // A field name longer than its column widens it when the dialog is filled.
    doc->TitleBlock.DiagramParameterField[0] = "A Much Longer Field Name Than Any Column Holds";
    TTitleBlockDlg longer;
    longer.Init(doc.get());
    EXPECT_GT(longer.FieldGrid->columnWidth(0),
              QFontMetrics(longer.FieldGrid->font()).horizontalAdvance(QStringLiteral("A Much Longer Field Name")));

    // Three rows of cells below it leave the grid room for four fields.
    dialog.RowRadios[3]->setChecked(true);
    // The layout is redone through posted events; without this call the viewport could still
    // report its height from before the rows appeared.
    QCoreApplication::processEvents();
    EXPECT_GE(dialog.FieldGrid->viewport()->height(), 4 * dialog.FieldGrid->rowHeight(0));

    // The margin boxes carry captions, which come and go with the boxes they name.
    EXPECT_EQ(dialog.PictureMarginBLabel->buddy(), dialog.PictureMarginB);
    EXPECT_EQ(dialog.PictureMarginRLabel->buddy(), dialog.PictureMarginR);
    // Unchecking hides the captions along with the boxes, and checking brings them back, so a
    // caption is not left beside an empty place.
    dialog.StretchCheckBox->setChecked(false);
    EXPECT_TRUE(dialog.PictureMarginBLabel->isHidden());
    EXPECT_TRUE(dialog.PictureMarginRLabel->isHidden());
    dialog.StretchCheckBox->setChecked(true);
    EXPECT_FALSE(dialog.PictureMarginBLabel->isHidden());
}

TEST_F(TitleBlockDialogTest, NoRowsGiveAnEmptySampleAndEditableCellsKeepTheirText)
{
    TTitleBlockDlg dialog;
    dialog.Init(doc.get());
    EXPECT_GT(dialog.Sample->width(), 0);
    // The radio's index is the number of rows, so index 0 empties the block and the sample shrinks
    // to zero width.
    dialog.RowRadios[0]->setChecked(true);
    EXPECT_EQ(dialog.fTitleBlock.RowCount, 0);
    EXPECT_EQ(dialog.Sample->width(), 0);

    // Going back to one row must find the cell text again: it was kept while the block had no
    // rows.
    dialog.RowRadios[1]->setChecked(true);
    auto &cell = dialog.Rows[0].Cells[0];
    // Kind index 1 becomes FieldType 1 and hides the text box. The text stays in the cell, which
    // is why index 0 can show "Acme" again.
    cell.Kind->setCurrentIndex(1);
    EXPECT_EQ(dialog.fTitleBlock.Rows[0].Columns[0].FieldType, 1);
    EXPECT_TRUE(cell.Text->isHidden());
    cell.Kind->setCurrentIndex(0);
    EXPECT_EQ(cell.Text->text(), QStringLiteral("Acme"));
    EXPECT_EQ(dialog.fTitleBlock.Rows[0].Columns[0].Text, "Acme");
}

TEST_F(TitleBlockDialogTest, ExportImportRoundTripAndCancelAfterImport)
{
    TTitleBlockDlg dialog;
    dialog.Init(doc.get());
    dialog.Rows[0].Cells[0].Text->setText(QStringLiteral("Exported"));
    // Written straight to the block with no control involved, so the export must take its data
    // from fTitleBlock.
    dialog.fTitleBlock.DiagramParameterField[2] = "Approver";
    const std::string file = path("block.xml");
    ASSERT_TRUE(dialog.Export(false, platform::FilePath::fromFileSystem(file)));

    TTitleBlockDlg other;
    other.Init(doc.get());
    // This dialog was filled from the document and holds "Acme" until the import replaces it, so
    // the next checks cannot pass on old data.
    ASSERT_TRUE(other.Import(false, platform::FilePath::fromFileSystem(file)));
    EXPECT_EQ(other.fTitleBlock.Rows[0].Columns[0].Text, "Exported");
    EXPECT_EQ(other.fTitleBlock.DiagramParameterField[2], "Approver");
    EXPECT_EQ(other.Rows[0].Cells[0].Text->text(), QStringLiteral("Exported")) << "the controls are refilled";
    // Cancel: the document keeps its own block.
    EXPECT_EQ(doc->TitleBlock.Rows[0].Columns[0].Text, "Acme");

    // The option file's block.
    ASSERT_TRUE(other.Export(true, {}));
    EXPECT_EQ(AppOptions->TitleBlock.Record.Rows[0].Columns[0].Text, "Exported");
}

// A cell typed with the euro sign, Cyrillic, CJK and an emoji keeps every character, in the dialog
// and through an exported and imported title block file.
TEST_F(TitleBlockDialogTest, CellsKeepLettersBeyondLatin1ThroughExportAndImport)
{
    // Of the characters beyond ASCII here, cp1252 has a byte for the euro sign alone; the others
    // need a form that toCp1252 can write and the dialog can turn back.
    const QString typed = QString::fromUtf8("\u20ac5 \u041a\u0438\u0457\u0432 \u4f60\u597d \U0001F600");
    TTitleBlockDlg dialog;
    dialog.Init(doc.get());
    dialog.Rows[0].Cells[0].Text->setText(typed);
    // The block holds the converted string, not Unicode text, so code that reads a cell has to
    // convert it back before display.
    EXPECT_EQ(dialog.fTitleBlock.Rows[0].Columns[0].Text, platform::toCp1252(typed));
    const std::string file = path("letters.xml");
    ASSERT_TRUE(dialog.Export(false, platform::FilePath::fromFileSystem(file)));
    TTitleBlockDlg other;
    other.Init(doc.get());
    ASSERT_TRUE(other.Import(false, platform::FilePath::fromFileSystem(file)));
    EXPECT_EQ(other.Rows[0].Cells[0].Text->text(), typed);
}

TEST_F(TitleBlockDialogTest, RunTitleBlockDialogWritesBackOnlyOnDone)
{
    OnNextModal([](QWidget *modal) {
        auto *dialog = static_cast<TTitleBlockDlg *>(modal);
        dialog->Rows[0].Cells[0].Text->setText(QStringLiteral("Changed"));
        dialog->CancelBtn->click();
    });
    EXPECT_FALSE(RunTitleBlockDialog(*doc));
    // The document still reads "Acme", so the second run starts from the same state and differs
    // from the first in the closing button alone.
    EXPECT_EQ(doc->TitleBlock.Rows[0].Columns[0].Text, "Acme");
    OnNextModal([](QWidget *modal) {
        auto *dialog = static_cast<TTitleBlockDlg *>(modal);
        dialog->Rows[0].Cells[0].Text->setText(QStringLiteral("Changed"));
        dialog->OKBtn->click();
    });
    EXPECT_TRUE(RunTitleBlockDialog(*doc));
    EXPECT_EQ(doc->TitleBlock.Rows[0].Columns[0].Text, "Changed");
}

TEST_F(TitleBlockDialogTest, AFileThatIsNoTitleBlockIsRefusedAndChangesNothing)
{
    TitleBlockRec record;
    // These two values differ from those in the refused texts, so a partial import would show.
    record.RowCount = 2;
    record.DiagramParameterField[1] = "Kept";
    EXPECT_FALSE(ImportTitleBlockText("<Other Name=\"Other\"><RowCount>1</RowCount></Other>", record));
    // The refusal is reported through the global LastError as well as the false result.
    EXPECT_EQ(LastError, kCustomMessage);
    EXPECT_EQ(record.RowCount, 2);
    EXPECT_FALSE(ImportTitleBlockText("", record));
    EXPECT_FALSE(ImportTitleBlockFile(platform::FilePath::fromFileSystem(path("missing.xml")), record));
    EXPECT_EQ(record.DiagramParameterField[1], "Kept");
    // Clears the global, so that the errors provoked above do not look like the result of what
    // follows.
    LastError = 0;

    // Parameters without "Choice": every name lands in the first parameter.
    ASSERT_TRUE(ImportTitleBlockText("<TitleBlock><DiagramParameters Count=\"9\"><Field>A</Field><Field>B</Field>"
                                     "<Field>C</Field></DiagramParameters></TitleBlock>",
                                     record));
    // A, B and C are written to the same parameter in turn, so the last one stays. Parameter 1
    // keeps its old text because the import writes over the given record without clearing it
    // first.
    EXPECT_EQ(record.DiagramParameterField[0], "C");
    EXPECT_EQ(record.DiagramParameterField[1], "Kept");
}

TEST_F(TitleBlockDialogTest, PictureFilesAreLoadedOrRefusedWith2836)
{
    TTitleBlockDlg dialog;
    dialog.Init(doc.get());
    const std::string bad = path("broken.bmp");
    {
        QFile file(QString::fromStdString(bad));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("not a picture");
    }
    EXPECT_FALSE(dialog.LoadPicture(platform::FilePath::fromFileSystem(bad)));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find("valid bitmap"), std::string::npos);
    EXPECT_TRUE(dialog.fTitleBlock.PictureStr.empty());

    const std::string good = path("logo.bmp");
    QImage image(3, 2, QImage::Format_RGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(image.save(QString::fromStdString(good), "BMP"));
    EXPECT_TRUE(dialog.LoadPicture(platform::FilePath::fromFileSystem(good)));
    // The picture string takes six characters a pixel: 3 times 2 pixels make 36.
    EXPECT_EQ(dialog.fTitleBlock.PictureStr.size(), 3u * 2u * 6u);
    ASSERT_TRUE(dialog.fTitleBlock.PictureImage);
    EXPECT_EQ(dialog.fTitleBlock.PictureImage->width(), 3);
}

TEST_F(TitleBlockDialogTest, PicturesTheFilesCannotHoldAreRefused)
{
    TTitleBlockDlg dialog;
    dialog.Init(doc.get());
    // Wider than a diagram file or a title block file reads back: saved, it would be lost.
    const std::string wide = path("wide.bmp");
    // One pixel over the limit in width and a single pixel high, so the side length is what gets
    // it refused and not the amount of data.
    QImage image(kMaxTitleBlockPictureSide + 1, 1, QImage::Format_RGB32);
    image.fill(Qt::blue);
    ASSERT_TRUE(image.save(QString::fromStdString(wide), "BMP"));
    EXPECT_FALSE(dialog.LoadPicture(platform::FilePath::fromFileSystem(wide)));
    // Both forms of the picture, the string and the decoded image, must stay unset; one without
    // the other would leave the block at odds with itself.
    EXPECT_TRUE(dialog.fTitleBlock.PictureStr.empty());
    EXPECT_FALSE(dialog.fTitleBlock.PictureImage);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find("valid bitmap"), std::string::npos);
}

TEST_F(TitleBlockDialogTest, OnlyRegularFilesOfATitleBlocksSizeAreImported)
{
    TitleBlockRec record;
    record.DiagramParameterField[1] = "Kept";
    // A pipe is never waited on, a device that never ends is never read, and a file larger than
    // any title block is refused before it is read.
    qvtest::NamedPipe pipe(QString::fromStdString(path("pipe.xml")));
    ASSERT_TRUE(pipe.made());
    // Cleared before the call, so that the code found afterwards must come from this import.
    LastError = 0;
    EXPECT_FALSE(ImportTitleBlockFile(platform::FilePath::fromFileSystem(path("pipe.xml")), record));
    EXPECT_EQ(LastError, kCustomMessage);
    EXPECT_FALSE(ImportTitleBlockFile(platform::FilePath::fromFileSystem("/dev/zero"), record));
    {
        QFile big(QString::fromStdString(path("big.xml")));
        ASSERT_TRUE(big.open(QIODevice::WriteOnly));
        // The file opens with the right root element, so that its size, not its start, is the
        // reason for the refusal.
        ASSERT_TRUE(big.write("<TitleBlock>"));
        // The size is 4096 * 4096 * 6 + 2097152 = 102760448 bytes. qint64 keeps the sum in 64
        // bits, and resize leaves a hole that needs no data written.
        ASSERT_TRUE(big.resize(qint64(4096) * 4096 * 6 + (2 << 20))); // sparse: no disk used
    }
    LastError = 0;
    EXPECT_FALSE(ImportTitleBlockFile(platform::FilePath::fromFileSystem(path("big.xml")), record));
    EXPECT_NE(CustomMessage.find("larger than any title block"), std::string::npos) << CustomMessage;
    EXPECT_EQ(record.DiagramParameterField[1], "Kept");
    LastError = 0;

    // The picture dialog takes the same care.
    qvtest::NamedPipe picture(QString::fromStdString(path("pipe.bmp")));
    TTitleBlockDlg dialog;
    dialog.Init(doc.get());
    // Forgets earlier messages, so that the count of one belongs to the picture.
    boxes.clear();
    EXPECT_FALSE(dialog.LoadPicture(platform::FilePath::fromFileSystem(path("pipe.bmp"))));
    EXPECT_EQ(boxes.size(), 1u);
    // Leaves time for a reader to turn up at either pipe before both are asked; asking at once
    // could miss a late one.
    std::this_thread::sleep_for(std::chrono::milliseconds(350));
    EXPECT_FALSE(pipe.readerWaited());
    EXPECT_FALSE(picture.readerWaited());
}

} // namespace
