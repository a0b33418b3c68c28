// The state model document: a new document's values, its 54-byte record after the diagram header
// (both header forms), the simulation block and its header flag, the repaired contents width, a
// file of a newer program, and the "STDDefaults" XML group.

#include "StateModelTestSupport.h"

#include "app/options/AppOptions.h"
#include "runtime/messages/MyException.h"
#include "runtime/xml/XMLNode.h"

using namespace statemodeltest;

namespace statemodeldocumenttest {

// Lengths of the two header forms. The state model's record starts right after the header, so each
// offset into a saved file depends on which form it has.
constexpr int kHeaderBytes = 580;
constexpr int kShortHeaderBytes = 388;

// Tests the saved form at byte level: a document is saved, its bytes are checked or patched, and a
// second document loads the result, so nothing can pass by staying in memory.
class StateModelDocumentTest : public StateModelFixture {
protected:
    // Holds for files with the 580-byte header; the older form is cut down by hand in the test
    // that needs it.
    static int recordOffset(const QByteArray &data) { return headerOffset(data) + kHeaderBytes; }

    static std::unique_ptr<TXMLNode> xmlTree(TSTDDoc &document, TXMLNode *&group)
    {
        document.DoWriteToXML("NODETREE");
        std::unique_ptr<TXMLNode> tree = TakeDiagramXMLTree();
        // The group points into the returned tree, so the caller has to keep the tree for as long
        // as it uses the group. It is null when the tree or the element is missing.
        group = tree && tree->ChildAt(1) ? tree->ChildAt(1)->FindChild("STDDocument") : nullptr;
        return tree;
    }
};

RGBColor colour(int r, int g, int b)
{
    // Moves each 8-bit part into the high byte of a 16-bit one, so 255 becomes 65280 and not
    // 65535.
    return RGBColor{std::uint16_t(r << 8), std::uint16_t(g << 8), std::uint16_t(b << 8)};
}

TEST_F(StateModelDocumentTest, NewDocumentIsMealyWithOneHeadedTableAndTheKindsDefaults)
{
    make();
    EXPECT_EQ(doc->itsFileType, "MSTD");
    EXPECT_EQ(doc->Method, 13);
    EXPECT_EQ(doc->Rec, StateModelRec());
    EXPECT_EQ(doc->Rec.StateHeight, 36);
    EXPECT_EQ(doc->Rec.StateWidth, 72);
    EXPECT_EQ(doc->Rec.ReservedA, 250);
    EXPECT_EQ(doc->Rec.TableContentsWidth, 200);
    EXPECT_FALSE(doc->Rec.TableVerifyToDisk);
    EXPECT_TRUE(doc->Rec.ErrUnnamedObject);
    EXPECT_TRUE(doc->SimulationData.empty());
    EXPECT_FALSE(doc->DoubleClickDescriptions);
    EXPECT_TRUE(doc->GridOn);
    EXPECT_TRUE(doc->PerpendicularLines);
    EXPECT_FALSE(doc->CenterAttachments);
    EXPECT_FALSE(doc->NamesCling);
    EXPECT_EQ(doc->DefaultColor[1], colour(0, 0, 255));
    EXPECT_EQ(doc->DefaultColor[2], colour(255, 0, 0));
    EXPECT_EQ(doc->BackgroundColor[1], colour(255, 255, 225));
    EXPECT_EQ(doc->BackgroundColor[3], colour(198, 255, 255));
    EXPECT_EQ(doc->BackgroundColor[4], colour(225, 225, 225));

    EXPECT_EQ(doc->CountStateTables(), 1);
    const StateTableRec &table = doc->CurrentTable();
    EXPECT_EQ(table.TableType, 0);
    EXPECT_EQ(doc->GetTableCell(1, 1)->fEntryName, "INPUTS");
    EXPECT_EQ(doc->GetTableCell(1, 2)->fDisplayName, "OUTPUTS");
    // The extra parentheses keep the commas within the braces from splitting the macro's
    // arguments.
    EXPECT_EQ(table.BoundsRectangle, (SRect{1, 1, 5, 10}));
    EXPECT_EQ(table.EditRow, 2);
    EXPECT_EQ(table.EditColumn, 1);
    // The cell pointer and the edit row and column describe the same place and have to agree.
    EXPECT_EQ(table.CurrentCell, doc->GetTableCell(2, 1));
}

TEST_F(StateModelDocumentTest, RecordIsFiftyFourBytesAfterTheHeaderAndReadsBack)
{
    make();
    // The two bytes differ, so the file shows their order: 01 at offset 2 and 02 at offset 3, high
    // byte first.
    doc->Rec.StateWidth = 0x0102;
    doc->Rec.TableRectangle = SRect{20, 10, 420, 310};
    doc->Rec.ShowDiagramTable = 2;
    // The first and the last switch are cleared to mark both ends of the block: 24 switches, one
    // byte each, at offsets 28 to 51. The two flags set after them differ from their defaults and
    // fill bytes 52 and 53.
    doc->Rec.Verify[0] = false;
    doc->Rec.Verify[23] = false;
    doc->Rec.TableVerifyToDisk = true;
    doc->Rec.ErrUnnamedObject = false;
    const std::string file = path("model.std");
    ASSERT_TRUE(save(*doc, file));
    const QByteArray data = bytes(file);
    const int at = recordOffset(data);
    // The length is checked first, since the loop below indexes the bytes directly.
    ASSERT_GE(data.size(), at + kStateModelRecordBytes);
    const StateModelRecordBytes expected = StateModelRecordToBytes(doc->Rec);
    for (int i = 0; i < kStateModelRecordBytes; ++i)
        EXPECT_EQ(static_cast<std::uint8_t>(data[at + i]), expected[std::size_t(i)]) << "byte " << i;
    EXPECT_EQ(static_cast<unsigned char>(data[at + 2]), 0x01);
    EXPECT_EQ(static_cast<unsigned char>(data[at + 3]), 0x02);
    EXPECT_EQ(wordAt(data, at + 12), 250);
    EXPECT_EQ(wordAt(data, at + 20), 10); // the table rectangle: top first
    EXPECT_EQ(wordAt(data, at + 22), 20);
    EXPECT_EQ(data[at + 28], 0);
    EXPECT_EQ(data[at + 29], 1);
    EXPECT_EQ(data[at + 51], 0);
    EXPECT_EQ(data[at + 52], 1);
    EXPECT_EQ(data[at + 53], 0);

    auto read = fresh();
    load(*read, file);
    EXPECT_EQ(read->Rec, doc->Rec);
    EXPECT_TRUE(read->MinimalMargins);

    // The older header form: the record follows the 388-byte header.
    QByteArray old = data;
    putWord(old, 0, 2);
    // Drops the last 192 bytes of the 580-byte header, so the record moves up to follow byte 388.
    old.remove(headerOffset(old) + kShortHeaderBytes, kHeaderBytes - kShortHeaderBytes);
    writeBytes(path("old.std"), old);
    auto older = fresh();
    load(*older, path("old.std"));
    EXPECT_EQ(older->Rec.StateWidth, 0x0102);
    EXPECT_EQ(older->Rec.TableRectangle, doc->Rec.TableRectangle);
}

TEST_F(StateModelDocumentTest, SimulationBlockFollowsTheRecordOnlyWhenTheHeaderSaysSo)
{
    make();
    doc->SimulationData = "Run\rSteps=10\r";
    ASSERT_TRUE(save(*doc, path("with.std")));
    EXPECT_TRUE(HasSimulationBlock(*doc));
    const QByteArray with = bytes(path("with.std"));
    const int at = recordOffset(with) + kStateModelRecordBytes;
    // Four bytes stand before the text: a zero word and then its length. "Run" and "Steps=10" with
    // a return after each make 4 + 9 = 13.
    EXPECT_EQ(wordAt(with, at), 0);
    EXPECT_EQ(wordAt(with, at + 2), 13);
    EXPECT_EQ(with.mid(at + 4, 13), QByteArray("Run\rSteps=10\r"));
    auto read = fresh();
    load(*read, path("with.std"));
    EXPECT_EQ(read->SimulationData, "Run\rSteps=10\r");

    doc->SimulationData.clear();
    ASSERT_TRUE(save(*doc, path("without.std")));
    EXPECT_FALSE(HasSimulationBlock(*doc));
    // Without the text the whole block goes, its four leading bytes included, so the file is 17
    // bytes shorter.
    EXPECT_EQ(bytes(path("without.std")).size(), with.size() - 4 - 13);
    auto plain = fresh();
    // The document is filled beforehand, so loading a file without the block has to clear the old
    // text and not just skip it.
    plain->SimulationData = "left over";
    load(*plain, path("without.std"));
    EXPECT_TRUE(plain->SimulationData.empty());
}

TEST_F(StateModelDocumentTest, ContentsWidthOutOfRangeOpensWithTwoHundred)
{
    make();
    const std::string file = path("width.std");
    ASSERT_TRUE(save(*doc, file));
    const QByteArray good = bytes(file);
    const int at = recordOffset(good) + 16;
    struct Case {
        std::int16_t stored, read;
    };
    // Both ends of the range, 50 and 400, are kept. A width outside it is replaced by 200 and not
    // moved to the nearer end: 49 and 401 both give 200.
    for (const Case c : {Case{20, 200}, Case{49, 200}, Case{50, 50}, Case{400, 400}, Case{401, 200}, Case{-5, 200}}) {
        QByteArray data = good;
        putWord(data, at, c.stored);
        writeBytes(path("w.std"), data);
        auto read = fresh();
        load(*read, path("w.std"));
        EXPECT_EQ(read->Rec.TableContentsWidth, c.read) << c.stored;
    }
}

TEST_F(StateModelDocumentTest, NewerFileIsRefusedAndTheDocumentKeepsNothingOfIt)
{
    make();
    const std::string file = path("newer.std");
    ASSERT_TRUE(save(*doc, file));
    QByteArray data = bytes(file);
    putWord(data, headerOffset(data), ProgramVersion + 100);
    writeBytes(file, data);
    auto read = fresh();
    // A value of its own marks the document, so a record read before the refusal would show.
    read->Rec.StateWidth = 99;
    // The test accepts a load that throws as well as one that returns; the error number and the
    // untouched width decide.
    try {
        load(*read, file);
    } catch (const std::exception &) {
    }
    EXPECT_EQ(LastError, 501);
    EXPECT_EQ(read->Rec.StateWidth, 99);
    // The error is a global, so it is cleared for the tests that follow.
    LastError = 0;
}

TEST_F(StateModelDocumentTest, DefaultsGroupCarriesEveryFieldButTheReservedWordsAndPassesOthersOn)
{
    make();
    doc->Rec.SubdiagramWidth = 63;
    doc->Rec.ShowDiagramTable = 1;
    doc->Rec.TableRectangle = SRect{5, 6, 7, 8};
    doc->Rec.Verify[20] = false;
    doc->Rec.TableVerifyToDisk = true;
    // Line ends change on the way: a lone return is written as return and line feed, an existing
    // pair stays one pair, and reading turns each pair into a single return. So "a\rb\r\nc" comes
    // back as "a\rb\rc", not as it started.
    doc->SimulationData = "a\rb\r\nc";
    doc->GridSize = 27;
    TXMLNode *group = nullptr;
    std::unique_ptr<TXMLNode> tree = xmlTree(*doc, group);
    ASSERT_NE(group, nullptr);
    TXMLNode *defaults = group->FindChild("STDDefaults");
    ASSERT_NE(defaults, nullptr);
    EXPECT_EQ(defaults->FindChild("SubdiagramWidth")->GetValue(), "63");
    EXPECT_EQ(defaults->FindChild("ErrEmptyCell")->GetValue(), "false");
    EXPECT_EQ(defaults->FindChild("TableVerifyToDisk")->GetValue(), "true");
    EXPECT_EQ(defaults->FindChild("SimulationData")->GetValue(), "a\r\nb\r\nc");
    EXPECT_EQ(defaults->FindChild("ReservedA"), nullptr);
    // The document settings come first, the state model's keys after them, SimulationData last.
    std::vector<std::string> names;
    std::int32_t position = 0;
    TXMLNode *child = nullptr;
    while (defaults->IterateChildren(position, child))
        names.emplace_back(child->TagView());
    ASSERT_FALSE(names.empty());
    EXPECT_EQ(names.back(), "SimulationData");
    // Gives a name's position in the group; a name that is absent counts as one past the last.
    const auto at = [&](const std::string &n) { return std::find(names.begin(), names.end(), n) - names.begin(); };
    EXPECT_LT(at("GridSize"), at("StateHeight"));
    EXPECT_LT(at("StateHeight"), at("ErrUnnamedState"));
    EXPECT_LT(at("ErrUnnamedPath"), at("ErrUnnamedObject"));

    auto read = fresh();
    // Reads from the group while the tree that owns it is still held. The reserved words were not
    // written, so the records match because a new document has the same ones.
    read->ReadFromXML(*group);
    EXPECT_EQ(read->Rec, doc->Rec);
    EXPECT_EQ(read->SimulationData, "a\rb\rc");
    EXPECT_EQ(read->GridSize, 27);
}

} // namespace statemodeldocumenttest
