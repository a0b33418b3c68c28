// Document Defaults of structure charts: sizes in eighths with the grid correction, the fit check
// that adds pages or refuses the sizes, the range check of typed sizes, arrows on links, and the
// language and module type lists.

#include "SCTestSupport.h"

#include "app/core/AppGlobals.h"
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

class SCDefaultsTest : public SCFixture {
protected:
    void TearDown() override
    {
        SetSCDialogRunner({});
        SCFixture::TearDown();
    }

    // Runs Document Defaults; `fill` edits the dialog (after looking at it), then OK.
    void defaults(const std::function<void(TSCDocumentDefaults &)> &fill)
    {
        SetSCDialogRunner([&fill](QDialog &shown) {
            auto &dialog = dynamic_cast<TSCDocumentDefaults &>(shown);
            fill(dialog);
            dialog.OKBtnClick();
            return 1;
        });
        doc->DoMenuCommand(854);
    }

    static void sizes(TSCDocumentDefaults &d, int mw, int mh, int gw, int gh)
    {
        d.ModuleWidthEdit->setText(QString::number(mw));
        d.ModuleHeightEdit->setText(QString::number(mh));
        d.GridWidthEdit->setText(QString::number(gw));
        d.GridHeightEdit->setText(QString::number(gh));
    }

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
    doc->Rec.ModuleType = 13;
    doc->DefaultLanguage = 7;
    CurrentLanguage = 1;
    defaults([](TSCDocumentDefaults &d) {
        EXPECT_EQ(d.ModuleWidthEdit->text(), "14");
        EXPECT_EQ(d.ModuleHeightEdit->text(), "4");
        EXPECT_EQ(d.GridWidthEdit->text(), "16");
        EXPECT_EQ(d.GridHeightEdit->text(), "8");
        EXPECT_EQ(d.ModuleTypeListBox->currentItem()->text(), "Function");
        EXPECT_EQ(d.DefaultLanguageComboBox->currentIndex(), -1);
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
            d.ModuleTypeListBox->setCurrentRow(11);
        });
        EXPECT_EQ(doc->DefaultLanguage, language.code) << language.entry;
        EXPECT_EQ(doc->Rec.ModuleType, 12);
    }
}

TEST_F(SCDefaultsTest, TheGridGrowsToTakeTheModule)
{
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
        EXPECT_EQ(doc->Rec.ModuleWidth, c.mw * 9);
        EXPECT_TRUE(shown("GRID SIZE CHANGED"));
    }
}

TEST_F(SCDefaultsTest, UnchangedSizesMoveNothingAndAWiderGridAddsPages)
{
    make();
    TModule *near = addModule("A", {72, 36});
    TModule *far = addModule("B", {360, 108});
    defaults([](TSCDocumentDefaults &) {});
    EXPECT_EQ(far->fPos.X, 360);
    EXPECT_TRUE(boxes.empty());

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
    doc->SetPageCount(10, 1);
    TModule *far = addModule("A", {5000, 36});
    const SPoint before = far->fPos;
    defaults([](TSCDocumentDefaults &d) {
        sizes(d, 14, 4, 400, 8);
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
    const std::int16_t second = doc->AddDiagram(0, "Two", 0);
    doc->SetCurrentLevel(second);
    TLink *other = addLink();
    for (const bool on : {false, true}) {
        defaults([on](TSCDocumentDefaults &d) { d.Box("ArrowsOnLinksCheckBox")->setChecked(on); });
        EXPECT_EQ(first->fNode2Head, on ? 2 : 1);
        EXPECT_EQ(other->fNode2Head, on ? 2 : 1);
    }
}

} // namespace SCDefaultsTest_ns
