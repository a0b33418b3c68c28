// The named XML trees of a run and the tags that read XML: trees kept by lower-case name, values
// looked up by identifier, elements and attributes cut out of texts, and the XML of a diagram
// object named by an identifier a script gives (checked against the document's table).
#include "platform/FilePath.h"
#include "ScriptRunFixture.h"

#include "app/core/AppGlobals.h"
#include "app/core/TApp.h"
#include "app/documents/DocumentSlots.h"
#include "diagram/DiagramTestSupport.h"
#include "runtime/text/NamedValues.h"
#include "shapes/nodes/TNode.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <memory>
#include <string>

namespace xmltagstest {

using scriptrun::RunResult;

// Named values outlive a single run, so they are cleared both before and after every test;
// otherwise a tree or value stored under a name in one test could answer a lookup in the next.
// Within one test nothing is cleared between runs, so the rows of a case table have to read their
// own roots first.
class XmlTags : public scriptrun::ScriptRunTest {
protected:
    void SetUp() override
    {
        ScriptRunTest::SetUp();
        ClearNamedValues();
    }
    void TearDown() override
    {
        // Runs before the base class tears down, the reverse of the order in SetUp.
        ClearNamedValues();
        ScriptRunTest::TearDown();
    }

    // Puts a file with exactly these bytes into the script folder; without the text flag Qt leaves
    // line ends as they are. A failed ASSERT returns from this helper only, so the calling test
    // would still go on and fail later at its read.
    void write(const std::string &name, const std::string &text)
    {
        QFile file(folder.filePath(QString::fromStdString(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text.data(), qint64(text.size()));
    }

    // Runs with the folder as the script folder and the variables p, id and f set.
    RunResult runIn(const std::string &script)
    {
        return run(script, [&](ScriptInterpreter &s) {
            // The closing slash makes this a folder path, so a bare name such as a.xml in a script
            // is found inside it.
            s.fScriptPath = platform::FilePath::fromQString(folder.path() + "/");
            // The three variables cover the three ways a parameter can be held: p carries the
            // whole "root;identifier" pair, id only the identifier after the ';', and f only a
            // file name.
            s.SetVariableValue("p", "t;Model.Name");
            s.SetVariableValue("id", "Model.Name");
            s.SetVariableValue("f", "b.xml");
        });
    }

    // Each test gets its own fixture object and so an empty folder, which is removed again with
    // the object.
    QTemporaryDir folder;
};

TEST_F(XmlTags, RootsAreReadKeptByLowerCaseNameAndLookedUp)
{
    write("a.xml", "<Model><Name>First</Name><Item Kind=\"k1\">one</Item></Model>");
    write("b.xml", "<Model><Name>Second</Name></Model>");
    const struct {
        const char *what;
        const char *script;
        const char *output;
    } cases[] = {
        {"a value by identifier", "%%ReadXMLRoot\"Tree;a.xml\"[%%GetXMLStr\"tree;Model.Name\"]", "[First]"},
        {"a second read of the name in other case replaces the tree",
         "%%ReadXMLRoot\"Tree;a.xml\"%%ReadXMLRoot\"TREE;b.xml\"[%%GetXMLStr\"tree;Model.Name\"]", "[Second]"},
        {"an unknown root or identifier gives nothing",
         "%%ReadXMLRoot\"t;a.xml\"[%%GetXMLStr\"other;Model.Name\"][%%GetXMLStr\"t;Model.None\"]", "[][]"},
        {"without ';' root and identifier come from the variable", "%%ReadXMLRoot\"t;a.xml\"[%%GetXMLStr\"p\"]",
         "[First]"},
        {"the identifier may be a variable", "%%ReadXMLRoot\"t;a.xml\"[%%GetXMLStr\"t;id\"]", "[First]"},
        {"a value stored as custom data",
         "%%ReadXMLRoot\"t;a.xml\"%%GetXMLCustomData\"t;Model.Name;Kept\"[%%CustomDataToReport\"kept\"]", "[First]"},
        {"the file name may be held by a variable", "%%ReadXMLRoot\"t;f\"[%%GetXMLStr\"t;Model.Name\"]", "[Second]"},
    };
    // The square brackets in the scripts make an empty answer visible: "[][]" is two lookups that
    // both gave nothing. The error is checked as well, because an unknown root or identifier must
    // not stop the run.
    for (const auto &c : cases) {
        const RunResult result = runIn(c.script);
        EXPECT_EQ(result.error, 0) << c.what << ": " << result.message;
        EXPECT_EQ(result.output, c.output) << c.what;
    }
}

TEST_F(XmlTags, AMissingXmlFileStopsTheRun)
{
    const RunResult result = runIn("a%%ReadXMLRoot\"t;missing.xml\"b");
    EXPECT_EQ(result.error, kCustomMessage);
    EXPECT_NE(result.message.find("FILE UNAVAILABLE"), std::string::npos) << result.message;
    EXPECT_NE(result.message.find("missing.xml?"), std::string::npos) << result.message;
    // What was written before the failing tag stays in the output, while the "b" after it is never
    // reached.
    EXPECT_EQ(result.output, "a");
}

TEST_F(XmlTags, NodeAndAttributeValuesAreCutOutOfTexts)
{
    // The tags name the variable x as their last part, and its value is the text that gets
    // searched.
    const auto set = [](ScriptInterpreter &s) {
        s.SetVariableValue("x", "<Row Id=\"7\" Kind=\"\"><Name>Pump</Name></Row>");
    };
    const struct {
        const char *what;
        const char *tag;
        const char *output;
    } cases[] = {
        {"an element's text", "%%XMLNodeValue\"Name;x\"", "Pump"},
        {"a missing element", "%%XMLNodeValue\"Size;x\"", ""},
        {"elements are found with case", "%%XMLNodeValue\"name;x\"", ""},
        {"an attribute of the first start tag", "%%XMLNodeAttributeValue\"Row;Id;x\"", "7"},
        {"an empty attribute value", "%%XMLNodeAttributeValue\"Row;Kind;x\"", ""},
        {"a missing attribute", "%%XMLNodeAttributeValue\"Row;Size;x\"", ""},
        {"a missing element's attribute", "%%XMLNodeAttributeValue\"Col;Id;x\"", ""},
    };
    for (const auto &c : cases) {
        // An attribute that is empty and one that is missing both give "", so a script cannot tell
        // them apart by the output.
        const RunResult result = run(std::string("[") + c.tag + "]", set);
        EXPECT_EQ(result.error, 0) << c.what << ": " << result.message;
        EXPECT_EQ(result.output, std::string("[") + c.output + "]") << c.what;
    }
}

// Adds an open document with one shape to the named trees. The document is reachable in two ways,
// through the application's list and through the start document a test sets on the interpreter,
// and the tests below play these against each other.
class ObjectXml : public XmlTags {
protected:
    void SetUp() override
    {
        XmlTags::SetUp();
        SetFactoryDefaults();
        App = &app;
        doc = std::make_unique<diagramtest::TestDiagramDoc>("MDFD");
        doc->fFilename = platform::FilePath::fromRecorded("C:\\Model\\Flow.dfd");
        // Removing before adding leaves exactly one entry in the list, whether or not the document
        // had already entered itself. With two entries, the document loops would make two passes.
        app.RemoveDocument(doc.get());
        app.fDocumentList.push_back(doc.get());
        auto node = std::make_unique<TExplodeNode>();
        node->IExplodeNode(SRect{10, 10, 40, 40});
        node->Typ = 2;
        node->SetEntryName("Pump");
        std::unique_ptr<TDgmShape> shape = std::move(node);
        // The document may take the shape out of the unique_ptr, so a plain pointer is kept to
        // read the identifier after the shape has been added.
        TDgmShape *kept = shape.get();
        ASSERT_TRUE(doc->AddShapeToDiagram(shape, true));
        id = kept->fIdentifier;
    }
    void TearDown() override
    {
        // The list holds plain pointers, so it is emptied while the document still exists; the
        // fixture destroys doc only after TearDown.
        app.fDocumentList.clear();
        App = nullptr;
        ResetDocumentSlots();
        XmlTags::TearDown();
    }
    // Declared before doc, so that it is destroyed after it.
    TApp app;
    std::unique_ptr<diagramtest::TestDiagramDoc> doc;
    std::int16_t id = 0;
};

// Identifiers outside the shape table, and numbers that would wrap round to a small identifier,
// name no object.
TEST_F(ObjectXml, ObjectsAreFoundOnlyByIdentifiersInsideTheShapeTable)
{
    // Preconditions of the table below: the identifier names a real shape, and the shape table is
    // short enough for "32000" to lie outside it. For the wrapping case, an identifier of 1 gives
    // 65537, which is 1 again when cut to 16 bits.
    ASSERT_NE(doc->ShapeByID(id), nullptr);
    ASSERT_LT(doc->ShapeTable().size(), std::size_t(32000));
    const struct {
        std::string param;
        bool found;
    } cases[] = {
        {std::to_string(id), true},
        {"0", false},
        {std::to_string(65536 + id), false}, // would wrap round to the object's identifier
        {"99999999", false},
        {std::to_string(id) + "x", false},
        {"", false},
        {"32000", false},
    };
    for (const auto &c : cases) {
        const RunResult result = run("%%ObjectAtIDXML\"" + c.param + "\"",
                                     [&](ScriptInterpreter &s) { s.fStartDiagramDocument = doc.get(); });
        EXPECT_EQ(result.error, 0) << c.param << ": " << result.message;
        if (c.found) {
            EXPECT_NE(result.output.find("ID=\"" + std::to_string(id) + "\""), std::string::npos) << result.output;
            EXPECT_NE(result.output.find("\r\n"), std::string::npos) << "lines end in CR LF";
        } else {
            EXPECT_EQ(result.output, "") << c.param;
        }
    }
    // The selected object of the start, and nothing once its document is closed.
    const auto selected = [&](ScriptInterpreter &s) {
        s.fStartDiagramDocument = doc.get();
        s.fStartSelectedID = id;
    };
    EXPECT_NE(run("%%SelectedObjectXML", selected).output.find("<DesignModule "), std::string::npos);
    // Only the list is emptied; doc itself lives on and fStartDiagramDocument still points to it.
    // The empty output therefore shows that the tag goes by the list of open documents and not by
    // the pointer alone.
    app.fDocumentList.clear();
    EXPECT_EQ(run("%%SelectedObjectXML", selected).output, "");
}

// A document's tree is kept inside a document loop only, under its lower-case name: a second
// root of the same name in other case replaces the first.
TEST_F(ObjectXml, DocumentTreesAreKeptByLowerCaseNameInsideDocumentLoops)
{
    std::size_t trees = 0;
    std::string names;
    bool haveData = true;
    const auto keep = [&](ScriptInterpreter &s) {
        s.SetSelection("UseDFD");
        s.fScriptPath = platform::FilePath::fromQString(folder.path() + "/");
        // Runs before each pass and overwrites trees and names, so after the run they describe the
        // last pass. haveData is different: it gathers over all passes and stays false once a node
        // without data was seen.
        s.fBeforeEachPass = [&](ScriptInterpreter &r) {
            trees = r.fXMLNodes.size();
            names.clear();
            for (const XMLNodeRec &node : r.fXMLNodes) {
                names += node.Name + ";";
                haveData = haveData && node.Data != nullptr;
            }
        };
    };
    // The second, empty loop is needed because the trees are made during a pass of the first,
    // after its callback has run. Of the four roots, "Outside" is not kept and "Model" and "MODEL"
    // share one entry, which leaves two.
    const RunResult result = run("%%DocumentXMLRoot\"Outside\"%%BEGINEACHDFDDOCUMENT%%DocumentXMLRoot\"Model\""
                                 "%%DocumentXMLRoot\"MODEL\"%%DocumentXMLRoot\"Other\"%%ENDEACH"
                                 "%%BEGINEACHDFDDOCUMENT%%ENDEACH",
                                 keep);
    EXPECT_EQ(result.error, 0) << result.message;
    EXPECT_EQ(trees, std::size_t(2));
    EXPECT_EQ(names, "model;other;");
    EXPECT_TRUE(haveData);
}

} // namespace xmltagstest
