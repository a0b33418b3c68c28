// What the structure chart view decides while it draws: the links a selected module calls through
// stand out when the document asks for it, and the couples of hidden library links are not drawn.

#include "SCTestSupport.h"

#include "runtime/draw/DrawingImage.h"
#include "runtime/records/PointList.h"
#include "shapes/structured/TCouple.h"

#include <QImage>

using namespace sctest;

namespace scviewdrawing {

class SCViewDrawingTest : public SCFixture {
protected:
    // Joins `from` as the calling end and `to` as the called end. Null when the rules refuse
    // either; the link shape itself still stays in the document.
    TLink *linkDown(TModule &from, TModule &to)
    {
        TLink *l = addLink();
        l->fPointlst = NewPointlstPair(from.fPos, to.fPos);
        l->CalcExtent();
        if (!join(*l, from, true) || !join(*l, to, false))
            return nullptr;
        return l;
    }

    // The couple sits halfway along the link (0.5), and PositionCouple runs only after the couple
    // and the link know each other by ID.
    TCouple *coupleOn(TLink &l, const std::string &name)
    {
        auto *c = static_cast<TCouple *>(addShape(*doc, kCoupleType, name));
        c->fLinkID = l.fIdentifier;
        c->SetRelativeLinkPos(0.5);
        AddToIDlst(l.fCoupleLst, c->fIdentifier, true);
        doc->PositionCouple(*c);
        return c;
    }

    // Replaces the selection. Passing true adds each shape to those already selected, so several
    // can be given.
    void select(std::initializer_list<TDgmShape *> shapes)
    {
        view->DeselectAll();
        for (TDgmShape *s : shapes)
            view->SelectShape(*s, true);
        doc->UpdateSelectionState();
    }

    // Forces a redraw first, so settings changed since the last picture are in the pixels
    // returned.
    QImage drawn()
    {
        view->ForceRedraw();
        return view->Image().picture();
    }

    // True at the first pixel that is not pure white. All four edges of the rectangle are
    // included, and points outside the image are skipped, so a rectangle wholly outside gives
    // false.
    static bool inkIn(const QImage &image, SRect r)
    {
        for (int y = r.Top; y <= r.Bottom; ++y)
            for (int x = r.Left; x <= r.Right; ++x)
                if (image.valid(x, y) && image.pixel(x, y) != qRgb(255, 255, 255))
                    return true;
        return false;
    }
};

TEST_F(SCViewDrawingTest, SelectedModulesHighlightTheLinksTheyCallThroughWhenAsked)
{
    make();
    TModule *top = addModule("Top", {200, 40});
    TModule *mid = addModule("Mid", {200, 200});
    TModule *low = addModule("Low", {200, 360});
    TLink *upper = linkDown(*top, *mid);
    TLink *lower = linkDown(*mid, *low);
    ASSERT_NE(upper, nullptr);
    ASSERT_NE(lower, nullptr);

    struct Case {
        bool highlightChildLinks;
        std::vector<TDgmShape *> selected;
        bool upperLit, lowerLit;
    };
    // With mid selected only the lower link lights, since mid is its calling end; the upper link
    // merely leads to mid. Low calls nothing, so it lights neither. The cases run on one chart, so
    // the third also shows that links lit by the second go dark again.
    const std::vector<Case> cases = {
        {true, {mid}, false, true}, {true, {top, mid}, true, true}, {true, {low}, false, false},
        {true, {}, false, false},   {false, {mid}, false, false},
    };
    for (const Case &c : cases) {
        doc->Rec.HighlightChildLinks = c.highlightChildLinks;
        view->DeselectAll();
        for (TDgmShape *s : c.selected)
            view->SelectShape(*s, true);
        doc->UpdateSelectionState();
        (void)drawn();
        // The flags are read after drawn() because the draw is what settles them.
        EXPECT_EQ(upper->fHighlight, c.upperLit) << c.selected.size() << " selected";
        EXPECT_EQ(lower->fHighlight, c.lowerLit) << c.selected.size() << " selected";
    }

    // A highlighted link is drawn red.
    doc->Rec.HighlightChildLinks = true;
    select({mid});
    const QImage image = drawn();
    // Halfway between the two module centres, clear of their boxes: for centres at 200 and 360
    // that is y = 280.
    const SPoint half{lower->fPos.X, static_cast<std::int16_t>((mid->fPos.Y + low->fPos.Y) / 2)};
    bool red = false;
    // Five columns are tried, so the line may lie up to two pixels off the module's centre.
    for (int x = half.X - 2; x <= half.X + 2; ++x)
        red = red || image.pixel(x, half.Y) == qRgb(255, 0, 0);
    EXPECT_TRUE(red);
}

TEST_F(SCViewDrawingTest, CouplesOfHiddenLibraryLinksAreNotDrawnAndKeepTheirOwnFlags)
{
    make();
    TModule *top = addModule("Top", {100, 40});
    TModule *lib = addModule("Lib", {100, 300});
    // Set before the link is joined, so that joining can mark it as a library link.
    lib->fModuleType = kLibraryModule;
    TLink *l = linkDown(*top, *lib);
    ASSERT_NE(l, nullptr);
    ASSERT_TRUE(l->fLibraryLink);
    TCouple *c = coupleOn(*l, "data");
    ASSERT_NE(c, nullptr);

    doc->Rec.ShowLibLinks = true;
    // Proves that the couple leaves ink in its rectangle when shown; without this the check for no
    // ink below could pass for the wrong reason.
    EXPECT_TRUE(inkIn(drawn(), c->fCoupleRect));

    doc->Rec.ShowLibLinks = false;
    EXPECT_FALSE(inkIn(drawn(), c->fCoupleRect));
    // Hiding follows from the link and must not be written into the couple's own flag.
    EXPECT_FALSE(c->fInvisible);

    // A couple hidden by the user stays hidden when library links are shown again.
    c->fInvisible = true;
    (void)drawn();
    EXPECT_TRUE(c->fInvisible);
}

} // namespace scviewdrawing
