/*
 * Checks the links from a shape to another diagram or file: when such a target counts as present,
 * which report lines describe it, and that a clone keeps its own key and line list. The base
 * behaviour is tested through a bare TExplodeNode and the rest through TPath. Reports are captured
 * as text while a fake document is current, and their lines end in a carriage return.
 */
#include "CommonShapeSupport.h"

#include "shapes/common/TPath.h"
#include "shapes/nodes/TNode.h"

namespace {

class NodeShapes : public CommonShapeTest {};

// An exploding node of a code this folder does not build, for the base behaviour alone.
std::unique_ptr<TExplodeNode> explodeNode(std::int16_t code)
{
    auto node = std::make_unique<TExplodeNode>();
    node->IExplodeNode({0, 0, 50, 50});
    node->Typ = code;
    return node;
}

TEST_F(NodeShapes, ExplosionTargets)
{
    struct Case {
        const char *file;
        const char *type;
        const char *key;
        bool target;
    };
    // A target needs a file name first, so 0003 with a key but no file is refused. MDFD needs a
    // key as well, while 0003 and 0009 do without one, and 0000 and 0010 fail here even with a
    // file.
    const Case cases[] = {{"spec.doc", "0003", "", true},    {"spec.doc", "MDFD", "", false},
                          {"spec.doc", "MDFD", "Top", true}, {"", "0003", "Top", false},
                          {"spec.doc", "0009", "", true},    {"spec.doc", "0000", "", false},
                          {"spec.doc", "0010", "", false}};
    for (const Case &c : cases) {
        auto node = explodeNode(kProcessType);
        node->SetFileName(c.file);
        node->SetFileType(c.type);
        node->SetKey(c.key);
        EXPECT_EQ(node->HasExplosionTarget(), c.target) << c.file << " " << c.type << " " << c.key;
    }
}

TEST_F(NodeShapes, ReportLinesOfAnExplodingNode)
{
    FakeShapeDocument doc;
    doc.titles[4] = "Child";
    CurrentShapeDocumentScope scope(&doc);
    auto node = explodeNode(kProcessType);
    // The child's title is left out for this type: fChildDgm is 4 and title 4 is Child, yet the
    // quotes stay empty.
    node->fExplosionType = kExternalExplosion;
    node->fChildDgm = 4;
    std::string report = CapturedReport([&] { node->Document(); });
    EXPECT_NE(report.find("...ExplosionType  ExternalExplosion  \"\"\r"), std::string::npos) << report;
    EXPECT_EQ(report.find("SpecificationPath"), std::string::npos);
    EXPECT_EQ(report.find("...Number"), std::string::npos);

    node->fExplosionType = kDFDExplosion;
    node->fNumber = 7;
    node->SetFileName("a.txt");
    report = CapturedReport([&] { node->Document(); });
    EXPECT_NE(report.find("...ExplosionType  DFDExplosion  \"Child\"\r"), std::string::npos) << report;
    EXPECT_NE(report.find("...SpecificationPath  \"a.txt\"  \"\"\r"), std::string::npos) << report;
    EXPECT_NE(report.find("...Number  7\r"), std::string::npos) << report;

    // The unknown type prints an empty keyword between its two separators, which gives the four
    // spaces before the title.
    node->fExplosionType = 10;
    report = CapturedReport([&] { node->Document(); });
    EXPECT_NE(report.find("...ExplosionType    \"Child\"\r"), std::string::npos) << "no keyword for 10";
}

TEST_F(NodeShapes, ClonesOwnTheirBlocks)
{
    auto path = make<TPath>(kPathType);
    path->SetKey("source key");
    path->SetFileName("file");
    AddToIDlst(path->fLinelst, 12, false);
    auto clone = path->CloneShape();
    auto &copy = static_cast<TPath &>(*clone);
    // Both changes go to the clone, so a shared key or line list would show up in the source
    // below.
    copy.SetKey("changed");
    RemoveFromIDlst(copy.fLinelst, 12);
    EXPECT_EQ(path->Key(), "source key");
    EXPECT_EQ(copy.FileName(), "file");
    EXPECT_TRUE(IDlstContains(path->fLinelst, 12));
    EXPECT_EQ(copy.fExplosionType, kPathExplosion);
    EXPECT_EQ(copy.FileType(), "MDFD");
}

TEST_F(NodeShapes, WritingAPathReportLeavesItsExplosionAlone)
{
    FakeShapeDocument doc;
    CurrentShapeDocumentScope scope(&doc);
    auto path = make<TPath>(kPathType);
    // The field holds another type than the one the report prints, so a Document that wrote
    // PathExplosion into the shape would be caught.
    path->fExplosionType = kDescriptionExplosion;
    const std::string report = CapturedReport([&] { path->Document(); });
    EXPECT_NE(report.find("...ExplosionType  PathExplosion"), std::string::npos) << report;
    EXPECT_EQ(path->fExplosionType, kDescriptionExplosion) << "the report does not change the document";
    EXPECT_NE(report.find("...PathStyle  DiagramPath\r"), std::string::npos) << report;
    EXPECT_NE(report.find("...FileType  "), std::string::npos) << report;
}

} // namespace
