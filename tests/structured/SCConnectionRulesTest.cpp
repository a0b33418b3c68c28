// The connection rules of structure charts: which link ends the rules refuse (with which
// message), and the child and parent lists kept for direct links and for calls through stubs.

#include "SCTestSupport.h"

using namespace sctest;

namespace {

// Builds small charts of modules, stubs and links and checks what joining and unjoining link ends
// does to them. In join() and unjoin() the last argument picks the end: true for the calling end,
// false for the called one. A refused join returns false and leaves its message number in the
// global LastError. Accepted joins are checked through the identifiers in the modules' child and
// parent lists and the fan direction of the stubs. The last test uses the same links to select a
// calling tree.
class SCConnectionRulesTest : public SCFixture {
protected:
    void SetUp() override
    {
        SCFixture::SetUp();
        make();
    }
};

using Ids = std::vector<std::int16_t>;

TEST_F(SCConnectionRulesTest, DirectLinksKeepChildAndParentListsAndLibraryFlags)
{
    TModule *a = addModule("A", {100, 40});
    TModule *b = addModule("B", {100, 200});
    // Type 2 on the called module is what sets the library flag of the link once both ends are
    // joined.
    b->fModuleType = 2;
    TLink *link = addLink();
    ASSERT_TRUE(join(*link, *a, true));
    ASSERT_TRUE(join(*link, *b, false));
    EXPECT_EQ(items(a->fChldlst), Ids{b->fIdentifier});
    EXPECT_EQ(items(b->fPrntlst), Ids{a->fIdentifier});
    EXPECT_TRUE(link->fLibraryLink);
    // Freeing one end is enough to clear the entries in both modules and the library flag, though
    // the link still hangs on A.
    unjoin(*link, false);
    EXPECT_EQ(IDlstCount(a->fChldlst), 0);
    EXPECT_EQ(IDlstCount(b->fPrntlst), 0);
    EXPECT_FALSE(link->fLibraryLink);
}

TEST_F(SCConnectionRulesTest, RefusalsGiveTheirMessages)
{
    TModule *a = addModule("A", {100, 40});
    TModule *b = addModule("B", {100, 200});
    TLink *first = addLink();
    ASSERT_TRUE(join(*first, *a, true));
    ASSERT_TRUE(join(*first, *b, false));

    // Already linked, in either direction.
    for (bool downwards : {true, false}) {
        TLink *again = addLink();
        // The first end is accepted because a link with a free end connects nothing yet; the
        // double connection shows only at the second.
        ASSERT_TRUE(join(*again, downwards ? *a : *b, true));
        EXPECT_FALSE(join(*again, downwards ? *b : *a, false));
        EXPECT_EQ(LastError, 458);
    }

    // Two stubs.
    TStub *s1 = addStub(0, {300, 100});
    TStub *s2 = addStub(0, {300, 250});
    TLink *stubs = addLink();
    ASSERT_TRUE(join(*stubs, *s1, true));
    EXPECT_FALSE(join(*stubs, *s2, false));
    EXPECT_EQ(LastError, 41);

    // A module that explodes takes no calling end, even with the other end free.
    TModule *exploding = addModule("X", {400, 40});
    exploding->fExplosionType = 4;
    TLink *free = addLink();
    EXPECT_FALSE(join(*free, *exploding, true));
    EXPECT_EQ(LastError, 179);
    // The same link, still free after the refusal, may end at this module: only calling from it is
    // refused.
    EXPECT_TRUE(join(*free, *exploding, false));
}

TEST_F(SCConnectionRulesTest, CallsThroughStubsAreKeptAndRemovedWithTheirLinks)
{
    TModule *a = addModule("A", {100, 40});
    TModule *b = addModule("B", {400, 300});
    // The two stubs share the number 7, which ties them together: A's call enters one and comes
    // out of the other to reach B.
    TStub *in = addStub(7, {100, 150});  // receives A's call
    TStub *out = addStub(7, {400, 200}); // calls B
    TLink *toStub = addLink();
    ASSERT_TRUE(join(*toStub, *a, true));
    ASSERT_TRUE(join(*toStub, *in, false));
    // The sign gives the stub's side and the size its number of links: -1 is one call received, 1
    // below is one call sent.
    EXPECT_EQ(in->fFanDirection, -1);
    TLink *fromStub = addLink();
    ASSERT_TRUE(join(*fromStub, *out, true));
    ASSERT_TRUE(join(*fromStub, *b, false)) << LastError;
    EXPECT_EQ(out->fFanDirection, 1);
    // The lists name the modules at the far ends and leave the stubs out, just as for a direct
    // link.
    EXPECT_EQ(items(a->fChldlst), Ids{b->fIdentifier});
    EXPECT_EQ(items(b->fPrntlst), Ids{a->fIdentifier});

    // A second direct link between the two is a double connection.
    TLink *direct = addLink();
    ASSERT_TRUE(join(*direct, *a, true));
    EXPECT_FALSE(join(*direct, *b, false));
    EXPECT_EQ(LastError, 458);

    // Taking either link away removes both entries; joining it again restores them.
    for (bool takeCaller : {true, false}) {
        // The first round frees A from the link into the stub, the second frees B from the link
        // out of it. Either one breaks the path, so both lists must empty.
        TLink &link = takeCaller ? *toStub : *fromStub;
        TDgmShape *module = takeCaller ? static_cast<TDgmShape *>(a) : b;
        unjoin(link, takeCaller);
        EXPECT_EQ(IDlstCount(a->fChldlst), 0) << takeCaller;
        EXPECT_EQ(IDlstCount(b->fPrntlst), 0) << takeCaller;
        ASSERT_TRUE(join(link, *module, takeCaller)) << LastError;
        EXPECT_EQ(items(a->fChldlst), Ids{b->fIdentifier}) << takeCaller;
    }
    // The stub end taken off.
    unjoin(*fromStub, true);
    // With its only link gone the stub belongs to neither side again.
    EXPECT_EQ(out->fFanDirection, 0);
    EXPECT_EQ(IDlstCount(a->fChldlst), 0);
    EXPECT_EQ(IDlstCount(b->fPrntlst), 0);
}

TEST_F(SCConnectionRulesTest, FanDirectionsOfOneNumberStayOnOneSide)
{
    TModule *a = addModule("A", {100, 40});
    TModule *c = addModule("C", {300, 40});
    TModule *b = addModule("B", {100, 400});
    TModule *d = addModule("D", {300, 400});
    TStub *in = addStub(3, {200, 150});
    TStub *out = addStub(3, {200, 250});
    // The sending stub calls two modules: fan +2.
    for (TModule *called : {b, d}) {
        TLink *link = addLink();
        ASSERT_TRUE(join(*link, *out, true));
        ASSERT_TRUE(join(*link, *called, false)) << LastError;
    }
    EXPECT_EQ(out->fFanDirection, 2);
    TLink *first = addLink();
    ASSERT_TRUE(join(*first, *a, true));
    ASSERT_TRUE(join(*first, *in, false)) << LastError;
    // A second call into a stub whose number already fans out is refused.
    TLink *second = addLink();
    ASSERT_TRUE(join(*second, *c, true));
    // A number may gather several calls or spread to several modules, but not both. The sending
    // side stands at 2 and one call already comes in, so C's is refused.
    EXPECT_FALSE(join(*second, *in, false));
    EXPECT_EQ(LastError, 4);
    // A calling end on a receiving stub, a called end on a sending one.
    TLink *wrong = addLink();
    // The fan of this stub is already negative, so it cannot begin a link; the sending stub below
    // cannot end one for the matching reason.
    EXPECT_FALSE(join(*wrong, *in, true));
    EXPECT_EQ(LastError, 41);
    EXPECT_FALSE(join(*wrong, *out, false));
    EXPECT_EQ(LastError, 41);
}

TEST_F(SCConnectionRulesTest, StubNumbersAreCheckedAgainstTheStubsOfThatNumber)
{
    TModule *a = addModule("A", {100, 40});
    TModule *b = addModule("B", {100, 400});
    TStub *out = addStub(5, {300, 100}); // sending, above
    TLink *toB = addLink();
    ASSERT_TRUE(join(*toB, *out, true));
    ASSERT_TRUE(join(*toB, *b, false));
    TStub *in = addStub(0, {300, 250}); // receiving, below the sending one
    TLink *fromA = addLink();
    ASSERT_TRUE(join(*fromA, *a, true));
    ASSERT_TRUE(join(*fromA, *in, false));
    // True means the number is refused. Number 5 belongs to a sending stub that sits higher on the
    // chart than this receiving one; 6, which no stub here uses, and 0 are accepted.
    EXPECT_TRUE(CheckStubNumber(*doc, *in, 5));
    EXPECT_EQ(LastError, 2);
    EXPECT_FALSE(CheckStubNumber(*doc, *in, 6));
    EXPECT_FALSE(CheckStubNumber(*doc, *in, 0));
}

TEST_F(SCConnectionRulesTest, ModulesLinkedLooksDownFromTheUpperModule)
{
    TModule *a = addModule("A", {100, 40});
    TModule *b = addModule("B", {100, 200});
    TLink *link = addLink();
    ASSERT_TRUE(join(*link, *a, true));
    ASSERT_TRUE(join(*link, *b, false));
    // Cleared so that the 3 read below must come from ModulesLinked and not from an earlier call.
    LastError = 0;
    // The lower module is passed first here and second further down; the link is found both ways.
    EXPECT_TRUE(ModulesLinked(*doc, b->fIdentifier, a->fIdentifier));
    EXPECT_EQ(LastError, 3);
    EXPECT_TRUE(ModulesLinked(*doc, a->fIdentifier, b->fIdentifier));
    // Identifier 0 stands for no module here, so nothing is linked to it.
    EXPECT_FALSE(ModulesLinked(*doc, 0, b->fIdentifier));
}

} // namespace

namespace {

TEST_F(SCConnectionRulesTest, StructuredSelectionTakesTheCallingTreeBelowAModule)
{
    TModule *root = addModule("Root", {100, 40});
    TModule *mid = addModule("Mid", {100, 200});
    TModule *leaf = addModule("Leaf", {100, 400});
    TModule *aside = addModule("Aside", {400, 200});
    TStub *in = addStub(2, {250, 300});
    // The called end is tried only when the calling end was accepted. A failure is reported, but
    // the link is returned all the same.
    auto link = [this](TDgmShape &from, TDgmShape &to) {
        TLink *l = addLink();
        EXPECT_TRUE(join(*l, from, true) && join(*l, to, false)) << LastError;
        return l;
    };
    TLink *rootMid = link(*root, *mid);
    TLink *midLeaf = link(*mid, *leaf);
    TLink *midStub = link(*mid, *in);
    // This link ends at a chosen module but starts outside the tree. It must stay out, since the
    // selection follows calls downwards and does not climb back to other callers.
    TLink *asideLeaf = link(*aside, *leaf);
    const std::vector<TDgmShape *> chosen = StructuredSelection(*doc, *mid);
    auto has = [&chosen](const TDgmShape *s) { return std::find(chosen.begin(), chosen.end(), s) != chosen.end(); };
    EXPECT_TRUE(has(mid) && has(leaf) && has(midLeaf) && has(midStub) && has(in));
    EXPECT_FALSE(has(root) || has(rootMid) || has(aside) || has(asideLeaf));
    // Mid, Leaf, the stub and the two links leaving Mid make five; the exact size also catches a
    // shape taken twice.
    EXPECT_EQ(chosen.size(), 5u);
}

} // namespace
