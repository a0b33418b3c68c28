// The child-list import: the language, the level walk with its recursion breaking, and the
// diagrams it builds, adds or replaces, with library modules, orphans and the rule that a
// failed import leaves the document as it was.

#include "AppTestSupport.h"
#include "SCTestSupport.h"

#include "app/clipboard/PrivateClipboard.h"
#include "app/core/TFrameForm.h"

#include "structured/sc/SCImport.h"
#include "structured/sc/SCImportParse.h"
#include "structured/sc/SCWindowDialogs.h"

#include <QFile>
#include <QTimer>

#include <gtest/gtest.h>

#include <map>
#include <memory>

using namespace sctest;

namespace SCImportTest_ns {

// "A:B C;B:" for A calling B and C, and B calling nothing.
std::string calls(const ChildList &list)
{
    std::string out;
    for (std::size_t m = 0; m < list.Names.size(); ++m) {
        if (!out.empty())
            out += ';';
        out += list.Names[m] + ':';
        for (std::size_t i = 0; i < list.Calls[m].size(); ++i)
            out += (i ? " " : "") + list.Names[static_cast<std::size_t>(list.Calls[m][i])];
    }
    return out;
}

TEST(SCImportParse, TheLanguageReadsDefinitionsAndFindsItsFaults)
{
    const std::string longName(255, 'X');
    const std::string longestName(254, 'Y');
    const struct {
        const char *what;
        std::string text;
        bool end;
        MessageNumber error;
        std::string calls;
    } cases[] = {
        {"line ends", "CHILD LIST\rA CALLS B C\rB CALLS C\r", false, 0, "A:B C;B:C;C:"},
        {"keywords in any case", "child list\ra calls b\r", false, 0, "a:b;b:"},
        {"END after the header", "CHILD LIST END A CALLS B\r", false, 0, "A:B;B:"},
        {"no header", "A CALLS B\r", false, 22, ""},
        {"header broken by a line end", "CHILD\rLIST\rA CALLS B\r", false, 22, ""},
        {"nothing after CHILD", "CHILD", false, 22, ""},
        {"END termination over lines", "CHILD LIST\rA CALLS B\rC END B END", true, 0, "A:B C;B:;C:"},
        {"a module that calls nothing", "CHILD LIST END A END B CALLS A END", true, 0, "A:;B:A"},
        {"END is a name with line ends", "CHILD LIST\rA CALLS END\r", false, 0, "A:END;END:"},
        {"empty lines", "CHILD LIST\r\r\rA CALLS B\r\r", false, 0, "A:B;B:"},
        {"any word stands for CALLS", "CHILD LIST\rA USES B\r", false, 0, "A:B;B:"},
        {"CALLS among the called", "CHILD LIST\rA CALLS B CALLS C\r", false, 23, ""},
        {"a word too long", "CHILD LIST\rA CALLS " + longName + "\r", false, 24, ""},
        {"the longest word", "CHILD LIST\rA CALLS " + longestName + "\r", false, 0,
         "A:" + longestName + ";" + longestName + ":"},
        {"EXCLUDE before", "CHILD LIST\rEXCLUDE printf B\rA CALLS PRINTF C\rB CALLS C\r", false, 0, "A:C;C:"},
        {"EXCLUDE after", "CHILD LIST\rB CALLS C\rEXCLUDE B\rA CALLS B\r", false, 0, "B:C;C:;A:"},
        {"a repeated definition", "CHILD LIST\rA CALLS B\rA CALLS B C\r", false, 0, "A:B C;B:;C:"},
        {"a self call", "CHILD LIST\rA CALLS A B\r", false, 0, "A:B;B:"},
    };
    for (const auto &c : cases) {
        ChildList list;
        EXPECT_EQ(ParseChildList(c.text, {c.end, false}, list), c.error) << c.what;
        if (c.error == 0) {
            EXPECT_EQ(calls(list), c.calls) << c.what;
        }
    }
    ChildList self;
    ParseChildList("CHILD LIST\rA CALLS A\r", {}, self);
    ASSERT_EQ(self.SelfCalls.size(), 1u);
    EXPECT_EQ(self.SelfCalls.front(), 0);
}

TEST(SCImportParse, NamesAreOneModuleInCapitalsUnlessCaseSensitive)
{
    ChildList list;
    ParseChildList("CHILD LIST\rMain CALLS init INIT\r", {false, false}, list);
    EXPECT_EQ(calls(list), "Main:init;init:");
    ParseChildList("CHILD LIST\rMain CALLS init INIT\r", {false, true}, list);
    EXPECT_EQ(calls(list), "Main:init INIT;init:;INIT:");
}

TEST(SCImportParse, TheHeaderLengthIsTheHeadersOwn)
{
    EXPECT_EQ(ChildListHeaderLength("CHILD LIST\rA CALLS B\r"), 11u);
    EXPECT_EQ(ChildListHeaderLength("  CHILD  LIST\rA\r"), 14u);
    EXPECT_EQ(ChildListHeaderLength("CHILD LIST END A END"), 14u);
    EXPECT_EQ(ChildListHeaderLength("A CALLS B\r"), 0u);
}

ChildListLayout layOut(const std::string &text, const std::string &root, ChildList &list)
{
    EXPECT_EQ(ParseChildList(text, {}, list), 0);
    return LayOutChildList(list, root, ChildListGeometry{});
}

TEST(SCImportLayout, TheDeepestLevelWinsAndLoopsAreBroken)
{
    ChildList list;
    ChildListLayout layout = layOut("CHILD LIST\rA CALLS B C\rB CALLS C\r", "A", list);
    EXPECT_EQ(layout.Level, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(layout.Centre[0].Y, 36);
    EXPECT_EQ(layout.Centre[2].Y, 180);

    layout = layOut("CHILD LIST\rA CALLS B\rB CALLS A C\r", "A", list);
    EXPECT_EQ(layout.Calls[0], std::vector<int>{1});
    EXPECT_EQ(layout.Calls[1], std::vector<int>{2}) << "the call back to A is removed, C after it still walked";
    ASSERT_EQ(layout.Recursive.size(), 1u);
    EXPECT_EQ(layout.Recursive[0], std::make_pair(1, 0));
    EXPECT_EQ(layout.Level[2], 3);

    layout = layOut("CHILD LIST\rA CALLS A B\r", "A", list);
    EXPECT_EQ(layout.Recursive, (std::vector<std::pair<int, int>>{{0, 0}}));

    layout = layOut("CHILD LIST\rA CALLS B\rB CALLS C\r", "B", list);
    EXPECT_EQ(layout.Level, (std::vector<int>{0, 1, 2})) << "A is not reached from B";
}

TEST(SCImportLayout, RootsDepthAndPagesHaveTheirLimits)
{
    ChildList list;
    ChildListLayout layout = layOut("CHILD LIST\rA CALLS B\r", "Z", list);
    EXPECT_EQ(layout.Error, kCustomMessage);
    EXPECT_NE(layout.ErrorText.find("ROOT MODULE NOT FOUND"), std::string::npos);
    EXPECT_NE(layout.ErrorText.find("Z was not found"), std::string::npos);

    std::string chain = "CHILD LIST\r";
    for (int i = 0; i < 60; ++i)
        chain += "M" + std::to_string(i) + " CALLS M" + std::to_string(i + 1) + "\r";
    layout = layOut(chain, "M0", list);
    EXPECT_EQ(layout.Error, kCustomMessage);
    EXPECT_NE(layout.ErrorText.find("IMPORT TERMINATED"), std::string::npos);
    EXPECT_NE(layout.ErrorText.find("M0, M1, M2"), std::string::npos);
    EXPECT_LT(layout.ErrorText.size(), 400u);
    EXPECT_EQ(layout.ErrorText.substr(layout.ErrorText.size() - 3), "...");

    std::string wide = "CHILD LIST\rROOT CALLS";
    for (int i = 0; i < 200; ++i)
        wide += " W" + std::to_string(i);
    layout = layOut(wide + "\r", "ROOT", list);
    EXPECT_EQ(layout.Error, 18);
}

class SCImportTest : public SCFixture {
protected:
    void TearDown() override
    {
        SetSCDialogRunner({});
        SCFixture::TearDown();
    }

    bool import(const std::string &text, const std::string &roots, bool deleteExisting = false, bool orphans = false)
    {
        ChildListImportRequest request;
        request.Text = text;
        request.Roots = roots;
        request.DeleteExisting = deleteExisting;
        request.CreateOrphans = orphans;
        TImportChildList command(*doc, view.get());
        return ImportChildList(*doc, command, request);
    }

    std::vector<std::string> titles() const
    {
        std::vector<std::string> out;
        std::int16_t d = 0;
        while (doc->NextUsedDiagram(d))
            out.push_back(doc->UsedDiagram(d)->DiagramTitle);
        return out;
    }

    // The modules of diagram d by name.
    std::map<std::string, TModule *> modules(std::int16_t d)
    {
        std::map<std::string, TModule *> out;
        for (TDgmShape *shape : doc->ShapeTable())
            if (auto *module = dynamic_cast<TModule *>(shape); module && module->fMyLevel == d)
                out[module->EntryName()] = module;
        return out;
    }

    bool shown(const char *text) const
    {
        for (const std::string &box : boxes)
            if (box.find(text) != std::string::npos)
                return true;
        return false;
    }
};

TEST_F(SCImportTest, ARootsTreeIsLaidOutLevelByLevelWithItsCalls)
{
    make();
    doc->UsedDiagram(1)->DiagramTitle = "Mine";
    ASSERT_TRUE(import("CHILD LIST\rA CALLS B C\rB CALLS C\rX CALLS Y\r", "A"));
    EXPECT_EQ(titles(), (std::vector<std::string>{"Mine", "MAIN_A"}));
    const std::int16_t d = doc->CurrentLevel;
    auto m = modules(d);
    ASSERT_EQ(m.size(), 3u) << "X and Y are not reached from A";
    EXPECT_LT(m["A"]->fPos.Y, m["B"]->fPos.Y);
    EXPECT_LT(m["B"]->fPos.Y, m["C"]->fPos.Y);
    EXPECT_EQ(items(m["A"]->fChldlst), (std::vector<std::int16_t>{m["B"]->fIdentifier, m["C"]->fIdentifier}));
    EXPECT_EQ(items(m["C"]->fPrntlst), (std::vector<std::int16_t>{m["A"]->fIdentifier, m["B"]->fIdentifier}));
    int links = 0;
    for (TDgmShape *shape : doc->ShapeTable())
        if (auto *link = dynamic_cast<TLink *>(shape)) {
            ++links;
            EXPECT_EQ(link->fNode2Head, 2);
            TDgmShape *calling = doc->ShapeByID(link->fNode1ID);
            ASSERT_NE(calling, nullptr);
            EXPECT_EQ(link->Points().front().Y, static_cast<TModule *>(calling)->fModuleRect.Bottom);
        }
    EXPECT_EQ(links, 3);
    EXPECT_EQ(LastChildListImportFindings().Unused, (std::vector<std::string>{"X", "Y"}));
}

TEST_F(SCImportTest, RootListsNamespacesAndDeletion)
{
    make();
    addModule("Old", {72, 36});
    ASSERT_TRUE(import("CHILD LIST\rA CALLS B\rN:C CALLS B\r", "A, N:C", true));
    EXPECT_EQ(titles(), (std::vector<std::string>{"MAIN_A", "N:MAIN_C"}));
    EXPECT_EQ(doc->FindDocumentShapeByEntryName("Old"), nullptr);
    EXPECT_EQ(doc->Rec.RootModule, "A");
}

// The import used to reset the document before it knew the text was good, and a root that failed
// after the first one lost the user's diagrams too.
TEST_F(SCImportTest, AFailedImportKeepsTheDiagramsItFound)
{
    const struct {
        const char *what;
        const char *text;
        const char *roots;
        const char *message;
    } cases[] = {
        {"parse failure", "CHILD LIST\rA CALLS B CALLS C\r", "A", "INVALID FORMAT"},
        {"no header", "A CALLS B\r", "A", "CHILD LIST NOT FOUND"},
        {"a later root missing", "CHILD LIST\rA CALLS B\r", "A,Q", "ROOT MODULE NOT FOUND"},
    };
    for (const auto &c : cases) {
        make();
        boxes.clear();
        doc->UsedDiagram(1)->DiagramTitle = "Mine";
        addModule("Old", {72, 36});
        EXPECT_FALSE(import(c.text, c.roots, true)) << c.what;
        EXPECT_EQ(titles(), std::vector<std::string>{"Mine"}) << c.what;
        EXPECT_NE(doc->FindDocumentShapeByEntryName("Old"), nullptr) << c.what;
        EXPECT_TRUE(shown(c.message)) << c.what;
    }
}

TEST_F(SCImportTest, ModulesWithEnoughCallersBecomeLibraryModules)
{
    const std::string text = "CHILD LIST\rR CALLS A B C D L\rA CALLS L\rB CALLS L\rC CALLS L\rD CALLS K\r";
    for (const int limit : {0, 4}) {
        make();
        doc->Rec.LibraryLinkLimit = static_cast<std::int16_t>(limit);
        ASSERT_TRUE(import(text, "R", true));
        auto m = modules(1);
        EXPECT_EQ(m["L"]->fModuleType, kLibraryModule) << limit;
        EXPECT_EQ(m["K"]->fModuleType, limit == 0 ? kLibraryModule : kFunctionModule) << limit;
        EXPECT_EQ(m["R"]->fModuleType, kFunctionModule) << "a module nobody calls stays " << limit;
    }
}

TEST_F(SCImportTest, TheOrphansDiagramAndItsRefusals)
{
    make();
    ASSERT_TRUE(import("CHILD LIST\rA CALLS B\rX CALLS Y\r", "A", true, true));
    EXPECT_EQ(titles(), (std::vector<std::string>{"MAIN_A", "Orphans"}));
    std::int16_t orphans = 0, table = 0;
    doc->FindDiagramOrTableByName("Orphans", orphans, table);
    EXPECT_EQ(modules(orphans).size(), 2u);

    boxes.clear();
    ASSERT_TRUE(import("CHILD LIST\rA CALLS B\rX CALLS Y\r", "A", false, true));
    EXPECT_TRUE(shown("NO ORPHAN MODULES")) << "X and Y stand on the Orphans diagram already";

    boxes.clear();
    ASSERT_TRUE(import("CHILD LIST\rA CALLS B\rP CALLS Q\r", "A", false, true));
    EXPECT_TRUE(shown("ORPHAN DIAGRAM EXISTS"));
}

// The collapse moves shapes through the private clipboard, which belongs to the main window.
class SCImportCollapseTest : public SCImportTest {
protected:
    void SetUp() override
    {
        apptest::ResetFramework();
        SCImportTest::SetUp();
        frame = std::make_unique<TFrameForm>();
        frame->Timer1()->stop();
    }
    void TearDown() override
    {
        DropPrivateClipboard();
        view.reset();
        doc.reset();
        frame.reset();
        SCImportTest::TearDown();
        apptest::ResetFramework();
    }
    std::unique_ptr<TFrameForm> frame;
};

TEST_F(SCImportCollapseTest, WideCallsCollapseIntoChildDiagrams)
{
    make();
    doc->Rec.CollapseOnImport = true;
    doc->Rec.CollapseLimit = 1;
    ASSERT_TRUE(import("CHILD LIST\rA CALLS B\rB CALLS C D\rC CALLS E\r", "A", true));
    auto top = modules(1);
    ASSERT_TRUE(top.count("B"));
    EXPECT_EQ(top.count("C"), 0u) << "B's calls moved to its child diagram";
    const std::int16_t child = top["B"]->fChildDgm;
    ASSERT_NE(doc->UsedDiagram(child), nullptr);
    EXPECT_EQ(doc->UsedDiagram(child)->ParentDiagramID, 1);
    auto below = modules(child);
    EXPECT_TRUE(below.count("C") && below.count("D") && below.count("E"));
}

class SCImportFileTest : public SCImportTest {
protected:
    std::string write(const std::string &name, const std::string &text)
    {
        const std::string file = path(name);
        QFile out(QString::fromStdString(file));
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(text.data(), static_cast<qint64>(text.size()));
        return file;
    }
};

// From the second list file on, one character more than the header used to be dropped, so the
// first definition of each later file lost its first letter.
TEST_F(SCImportFileTest, ListFilesAreJoinedWithoutLosingAFirstDefinition)
{
    make();
    const std::string one = write("one.txt", "CHILD LIST\nMAIN CALLS INIT RUN\n");
    const std::string two = write("two.txt", "CHILD LIST\r\nRUN CALLS STEP\r\n");
    const std::string list = write("all.LIST", one + "\n" + path("gone.txt") + "\n" + two + "\n");
    std::string text;
    ASSERT_TRUE(ReadChildListFile(platform::FilePath::fromFileSystem(list), text));
    EXPECT_TRUE(shown("FILE NOT FOUND"));
    ChildList parsed;
    ASSERT_EQ(ParseChildList(text, {}, parsed), 0);
    EXPECT_EQ(calls(parsed), "MAIN:INIT RUN;INIT:;RUN:STEP;STEP:");

    boxes.clear();
    EXPECT_FALSE(ReadChildListFile(platform::FilePath::fromFileSystem(path("missing.txt")), text));
    EXPECT_TRUE(shown("FILE NOT FOUND"));
}

} // namespace SCImportTest_ns
