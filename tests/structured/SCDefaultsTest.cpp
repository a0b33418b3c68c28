// Document Defaults of structure charts: sizes in eighths with the grid correction, the fit check
// that adds pages or refuses the sizes, the range check of typed sizes, arrows on links, and the
// language and module type lists.

#include "SCTestSupport.h"

#include "app/core/AppGlobals.h"
#include "runtime/records/PointList.h"
#include "shapes/structured/TCouple.h"
#include "structured/sc/SCDefaults.h"
#include "structured/sc/SCWindowDialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>

#include <gtest/gtest.h>

#include <functional>

using namespace sctest;

namespace SCDefaultsTest_ns {

// Each test sets up a chart with make(), edits Document Defaults through defaults(), then checks
// the stored record, the shapes and the message boxes. Sizes are typed in eighths and stored as
// nine units per eighth, so 14 typed is 126 in the record.
class SCDefaultsTest : public SCFixture {
protected:
    // The runner installed by defaults() holds a reference to its `fill` argument, which no longer
    // exists once that call has returned. An empty runner replaces it before the fixture is torn
    // down, so no later dialog can reach it.
    void TearDown() override
    {
        SetSCDialogRunner({});
        SCFixture::TearDown();
    }

    // Runs Document Defaults; `fill` edits the dialog (after looking at it), then OK.
    void defaults(const std::function<void(TSCDocumentDefaults &)> &fill)
    {
        // The cast is to a reference, so if the command opened some other dialog it would throw
        // std::bad_cast and fail the test instead of editing the wrong object. The OK handler runs
        // before 1 is returned, while the edited controls still exist.
        SetSCDialogRunner([&fill](QDialog &shown) {
            auto &dialog = dynamic_cast<TSCDocumentDefaults &>(shown);
            fill(dialog);
            dialog.OKBtnClick();
            return 1;
        });
        doc->DoMenuCommand(854);
    }

    // The arguments are eighths and go in as text, so values such as 0, -3 or 5000 reach the
    // dialog's own range check just as typed ones would.
    static void sizes(TSCDocumentDefaults &d, int mw, int mh, int gw, int gh)
    {
        d.ModuleWidthEdit->setText(QString::number(mw));
        d.ModuleHeightEdit->setText(QString::number(mh));
        d.GridWidthEdit->setText(QString::number(gw));
        d.GridHeightEdit->setText(QString::number(gh));
    }

    // Looks through every box gathered so far, not just the latest. Tests that loop over cases
    // therefore clear `boxes` first, or a message from an earlier case would satisfy the next one.
    bool shown(const char *text) const
    {
        for (const std::string &box : boxes)
            if (box.find(text) != std::string::npos)
                return true;
        return false;
    }
};

TEST_F(SCDefaultsTest, TheDialogShowsEighthsAndTheLists)
{
    make();
    // Type 13 lies one past the last module type. The dialog falls back to the first entry,
    // "Function", and OK then stores 1, so opening and confirming repairs the value.
    doc->Rec.ModuleType = 13;
    // Language 7 has no entry in the combo box, hence the index of -1. OK must keep 7 in that case
    // and not store a code made from -1; CurrentLanguage then follows the document and changes
    // from 1 to 7.
    doc->DefaultLanguage = 7;
    CurrentLanguage = 1;
    defaults([](TSCDocumentDefaults &d) {
        EXPECT_EQ(d.ModuleWidthEdit->text(), "14");
        EXPECT_EQ(d.ModuleHeightEdit->text(), "4");
        EXPECT_EQ(d.GridWidthEdit->text(), "16");
        EXPECT_EQ(d.GridHeightEdit->text(), "8");
        EXPECT_EQ(d.ModuleTypeListBox->currentItem()->text(), "Function");
        EXPECT_EQ(d.DefaultLanguageComboBox->currentIndex(), -1);
        // The format box can be used only while sorting is on. Clicking twice checks both
        // directions and leaves the sort box as it was found.
        d.Box("SortContentsByDiagramNumberCheckBox")->click();
        EXPECT_TRUE(d.Box("FormatContentsCheckBox")->isEnabled());
        d.Box("SortContentsByDiagramNumberCheckBox")->click();
        EXPECT_FALSE(d.Box("FormatContentsCheckBox")->isEnabled());
    });
    EXPECT_EQ(doc->Rec.ModuleType, 1);
    EXPECT_EQ(doc->DefaultLanguage, 7);
    EXPECT_EQ(CurrentLanguage, 7);

    const struct {
        const char *entry;
        std::int16_t code;
    } languages[] = {{"Fortran", 9}, {"PHP", 4}, {"REALbasic", 13}, {"C#", 11}};
    for (const auto &language : languages) {
        defaults([&](TSCDocumentDefaults &d) {
            d.DefaultLanguageComboBox->setCurrentText(QString::fromLatin1(language.entry));
            // List rows count from 0 and stored types from 1, so row 11 must come back as type 12.
            d.ModuleTypeListBox->setCurrentRow(11);
        });
        EXPECT_EQ(doc->DefaultLanguage, language.code) << language.entry;
        EXPECT_EQ(doc->Rec.ModuleType, 12);
    }
}

TEST_F(SCDefaultsTest, TheGridGrowsToTakeTheModule)
{
    // The first case needs 20 eighths for the module plus one, so the grid becomes 21 * 9 = 189
    // wide. The second needs 4 + 4 = 8 eighths of height, so the typed 6 becomes 72 units. The
    // other dimension stays as typed in both cases.
    const struct {
        int mw, mh, gw, gh;
        std::int16_t gridWidth, gridHeight;
    } cases[] = {
        {20, 4, 16, 8, 21 * 9, 8 * 9}, // module wider than the grid
        {14, 4, 16, 6, 16 * 9, 8 * 9}, // grid not four eighths higher than the module
    };
    for (const auto &c : cases) {
        make();
        boxes.clear();
        defaults([&](TSCDocumentDefaults &d) { sizes(d, c.mw, c.mh, c.gw, c.gh); });
        EXPECT_EQ(doc->Rec.GridWidth, c.gridWidth);
        EXPECT_EQ(doc->Rec.GridHeight, c.gridHeight);
        // The typed module width is stored as it is: when the two sizes conflict, the grid gives
        // way and not the module.
        EXPECT_EQ(doc->Rec.ModuleWidth, c.mw * 9);
        EXPECT_TRUE(shown("GRID SIZE CHANGED"));
    }
}

TEST_F(SCDefaultsTest, UnchangedSizesMoveNothingAndAWiderGridAddsPages)
{
    make();
    // Both modules sit in the centres of their cells: 72 is half of the 144 wide first column, and
    // 360 is 2 * 144 + 72 in the third.
    TModule *near = addModule("A", {72, 36});
    TModule *far = addModule("B", {360, 108});
    defaults([](TSCDocumentDefaults &) {});
    EXPECT_EQ(far->fPos.X, 360);
    EXPECT_TRUE(boxes.empty());

    // 32 eighths make a grid of 288, twice the old one, so X doubles from 72 to 144 and from 360
    // to 720. The row height is unchanged, so Y stays at 108 and only the horizontal page count
    // grows.
    defaults([](TSCDocumentDefaults &d) { sizes(d, 14, 4, 32, 8); });
    EXPECT_EQ(doc->Rec.GridWidth, 288);
    EXPECT_EQ(near->fPos.X, 144);
    EXPECT_EQ(far->fPos.X, 720);
    EXPECT_EQ(far->fPos.Y, 108);
    EXPECT_EQ(doc->UsedDiagram(doc->CurrentLevel)->HPages, 2);
    EXPECT_EQ(doc->UsedDiagram(doc->CurrentLevel)->VPages, 1);
    EXPECT_TRUE(shown("DIAGRAM PAGES INCREASED"));
}

TEST_F(SCDefaultsTest, SizesNeedingMoreThanThirtyPagesAreRefused)
{
    make();
    // A grid of 400 eighths is 3600 units, 25 times the old 144. A module near 5000 would land
    // near 124000, far past what thirty pages can hold.
    doc->SetPageCount(10, 1);
    TModule *far = addModule("A", {5000, 36});
    // The position is read back after the module is added, because addModule puts it on the grid
    // and it need not stand at exactly 5000.
    const SPoint before = far->fPos;
    defaults([](TSCDocumentDefaults &d) {
        sizes(d, 14, 4, 400, 8);
        // This switch is changed together with the refused sizes to show that the refusal covers
        // the sizes alone.
        d.Box("AutoEntryCheckBox")->setChecked(true);
    });
    EXPECT_EQ(doc->Rec.GridWidth, 144);
    EXPECT_EQ(far->fPos.X, before.X);
    EXPECT_TRUE(doc->AutoEntry) << "the other settings are stored";
    EXPECT_TRUE(shown("Modules will not fit"));
}

// A size of nothing would divide by zero when modules snap and scale; one past the chart's
// geometry would overflow its 16-bit coordinates.
TEST_F(SCDefaultsTest, TypedSizesOutsideTheirRangeKeepTheOldSize)
{
    // Each case has one bad size beside good ones. The module stands at 216, the centre of the
    // second column (144 + 72), so any rescaling would show in its position.
    const struct {
        const char *what;
        int mw, gw;
    } cases[] = {{"zero grid", 14, 0}, {"negative module", -3, 16}, {"huge grid", 14, 5000}};
    for (const auto &c : cases) {
        make();
        boxes.clear();
        TModule *module = addModule("A", {216, 36});
        defaults([&](TSCDocumentDefaults &d) { sizes(d, c.mw, 4, c.gw, 8); });
        EXPECT_EQ(doc->Rec.GridWidth, 144) << c.what;
        EXPECT_EQ(doc->Rec.ModuleWidth, 126) << c.what;
        EXPECT_EQ(module->fPos.X, 216) << c.what;
        EXPECT_TRUE(shown("INVALID MODULE SIZE")) << c.what;
    }
}

TEST_F(SCDefaultsTest, ArrowsOnLinksReachEveryDiagram)
{
    make();
    TLink *first = addLink();
    // The second diagram becomes the current one before the dialog runs, so `first` lies on a
    // diagram that is not current and must still be changed.
    const std::int16_t second = doc->AddDiagram(0, "Two", 0);
    doc->SetCurrentLevel(second);
    TLink *other = addLink();
    // Off comes first, so the second pass has to turn every head from 1 back to 2.
    for (const bool on : {false, true}) {
        defaults([on](TSCDocumentDefaults &d) { d.Box("ArrowsOnLinksCheckBox")->setChecked(on); });
        EXPECT_EQ(first->fNode2Head, on ? 2 : 1);
        EXPECT_EQ(other->fNode2Head, on ? 2 : 1);
    }
}

TEST_F(SCDefaultsTest, ResizedModulesTakeTheirLinksAndCouplesAlong)
{
    make();
    TModule *top = addModule("Top", {72, 36});
    TModule *low = addModule("Low", {72, 180});
    TLink *link = addLink();
    // The ends lie on the module edges: a module is 36 high, so the line leaves Top at 36 + 18 =
    // 54 and meets Low at 180 - 18 = 162.
    link->fPointlst = NewPointlstPair({72, 54}, {72, 162});
    link->CalcExtent();
    ASSERT_TRUE(join(*link, *top, true));
    ASSERT_TRUE(join(*link, *low, false));
    auto *couple = static_cast<TCouple *>(addShape(*doc, kCoupleType, "data"));
    // Couple and link refer to each other: the couple holds the link's ID and the link lists the
    // couple. The relative position 0.5 puts it halfway along the line, so it has to be worked out
    // again whenever the line moves.
    couple->fLinkID = link->fIdentifier;
    couple->SetRelativeLinkPos(0.5);
    AddToIDlst(link->fCoupleLst, couple->fIdentifier, true);
    doc->PositionCouple(*couple);
    const SPoint before = couple->fPos;

    // A grid twice as high puts the called module lower; the link's end and its couple follow.
    defaults([](TSCDocumentDefaults &d) { sizes(d, 14, 4, 16, 16); });
    ASSERT_EQ(doc->Rec.GridHeight, 144);
    EXPECT_EQ(link->Points().front(), (SPoint{top->fPos.X, top->fModuleRect.Bottom}));
    EXPECT_EQ(link->Points().back(), (SPoint{low->fPos.X, low->fModuleRect.Top}));
    EXPECT_GT(couple->fPos.Y, before.Y);
    // Positioning the couple once more must change nothing, which shows that the command had
    // already placed it by the moved link and not by the old one.
    const SPoint placed = couple->fPos;
    doc->PositionCouple(*couple);
    EXPECT_EQ(couple->fPos, placed);
    // The link's extent reaches a pixel beyond the line's own bounds, which lie a pixel outside its
    // points.
    EXPECT_EQ(link->GetExtent().Top, top->fModuleRect.Bottom - 2);
    EXPECT_EQ(link->GetExtent().Bottom, low->fModuleRect.Top + 2);

    // With headers the called end meets the head band above the module.
    defaults([](TSCDocumentDefaults &d) { d.Box("DisplayHeadersCheckBox")->setChecked(true); });
    ASSERT_TRUE(doc->Rec.HeaderType);
    EXPECT_EQ(link->Points().back(), (SPoint{low->fPos.X, low->fHeadRect.Top}));
    EXPECT_EQ(link->Points().front(), (SPoint{top->fPos.X, top->fModuleRect.Bottom}));
}

} // namespace SCDefaultsTest_ns
