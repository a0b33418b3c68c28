// Writes the seed corpora of Quorvane's fuzz targets with the program's own writers:
//   fuzz_make_seeds <corpus folder>
// The help program's seeds are written by fuzz_make_help_seeds (HelpSeeds.cpp), which links only
// what the help program links.
// Each target gets a few inputs in the layout its LLVMFuzzerTestOneInput reads (see there).
#include "platform/FilePath.h"
#include "../FuzzDiagramDocument.h"
#include "../FuzzDocument.h"
#include "../FuzzSupport.h"
#include "../ZeroRuns.h"
#include "SeedFolder.h"
#include "app/core/DocumentFactory.h"
#include "dictionary/storage/NewDictionaryDefaults.h"
#include "dicttools/teamwindow/TeamParts.h"

#include "app/options/AppOptions.h"
#include "app/options/DataFile.h"
#include "app/options/OptionFile.h"
#include "app/options/TitleBlock.h"
#include "app/project/ProjectDocs.h"
#include "dictionary/composition/MemberLists.h"
#include "dictionary/document/TDictDoc.h"
#include "dictionary/textlist/EntryTextList.h"
#include "dictionary/model/EntryRecord.h"
#include "diagram/model/TMultiDoc.h"
#include "diagram/storage/TitleBlockBinary.h"
#include "runtime/files/BinaryStream.h"
#include "runtime/files/BlockIO.h"
#include "runtime/files/FileBytes.h"
#include "runtime/records/IDList.h"
#include "runtime/records/NameList.h"
#include "runtime/records/ObjOperationList.h"
#include "runtime/records/PointList.h"
#include "runtime/text/PresentationRules.h"
#include "runtime/text/StringLists.h"
#include "runtime/text/TimeStamp.h"
#include "runtime/files/TypedBlock.h"
#include "runtime/xml/XMLNode.h"
#include "runtime/archives/ZipFolders.h"
#include "runtime/draw/MyBitmap.h"
#include "runtime/draw/PictureFile.h"
#include "runtime/draw/PixelText.h"
#include "diagram/commands/LineAttachment.h"
#include "diagram/commands/TMultiCmd.h"
#include "diagram/import/ImportDefaults.h"
#include "shapes/ShapeDocumentApi.h"
#include "shapes/lines/TLine.h"
#include "shapes/base/TDgmShape.h"
#include "shapes/storage/XmlLists.h"
#include "runtime/text/ReportBuffer.h"
#include "shapes/base/ShapeClasses.h"
#include "shapes/base/ShapeTypes.h"
#include "shapes/common/CommonShapeClasses.h"
#include "shapes/common/TCaption.h"
#include "shapes/common/TPict.h"
#include "shapes/classes/ClassShapeClasses.h"
#include "shapes/classes/TConnection.h"
#include "shapes/classes/TEntity.h"
#include "shapes/classes/TPageShape.h"
#include "shapes/classes/TRelation.h"
#include "shapes/lines/TLineSegment.h"
#include "shapes/structured/StructuredShapeClasses.h"
#include "shapes/structured/TCouple.h"
#include "shapes/structured/TExtEntity.h"
#include "shapes/structured/TFlow.h"
#include "shapes/structured/TLink.h"
#include "shapes/structured/TModule.h"
#include "shapes/structured/TProcessShape.h"
#include "shapes/structured/TStore.h"
#include "shapes/structured/TStub.h"
#include "shapes/states/StateShapeClasses.h"
#include "shapes/states/TIsA.h"
#include "shapes/states/TState.h"
#include "shapes/states/TTransition.h"

#include "classmodel/model/ERDDocRec.h"
#include "classmodel/model/TERDDoc.h"

#include <QBuffer>
#include <QFile>
#include <QDir>
#include <QFile>

#include <functional>

#include "app/documents/DocumentSlots.h"
#include "screen/document/TScreenDoc.h"
#include "screen/properties/ScreenWidgets.h"
#include "screen/widgets/TButtonShape.h"
#include "screen/widgets/TField.h"
#include "screen/widgets/TMenuShape.h"
#include "requirements/RequirementsParts.h"
#include "requirements/document/TRqtDoc.h"
#include "objecttask/object/TOBJDoc.h"
#include "statemodel/document/TSTDDoc.h"
#include "shapes/objecttask/TObj.h"
#include "shapes/objecttask/TObjConnect.h"

namespace {

// Gives this file one plain function with exactly three parameters. main also passes it by pointer
// to modelSeeds, so its signature has to stay equal to the one in that declaration.
void seed(const char *target, const char *name, const std::string &bytes)
{
    fuzz::writeSeed(target, name, bytes);
}

// The bytes a writer puts on a stream, behind one mode byte.
std::string streamSeed(int mode, const std::function<void(BinaryStream &)> &write)
{
    // The buffer writes into data as the stream is used, so data is complete once write returns.
    // Callers pass lambdas that capture by reference, which works because write is called here and
    // not kept.
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    BinaryStream stream(&buffer);
    write(stream);
    // The cast keeps the low eight bits, so a mode has to stay within 0 to 255 to reach the seed
    // unchanged.
    return std::string(1, char(mode)) + data.toStdString();
}

// A block of `count` items of a kind that has no list routines of its own: counted, patterned bytes.
TypedBlock patternBlock(std::int16_t kind, std::int64_t head, std::int64_t item, int countBytes, int count)
{
    // The size is the head plus the items: for kRectsRec that is 2 + 8 * 3 = 26 bytes. Kinds of a
    // fixed size pass the whole size as head with a count of 0.
    TypedBlock block;
    AllocBlock(block, head + item * count);
    // The letters a to z repeat through the block, with byte 26 being a again. This must come
    // before the count is stored, or the pattern would overwrite it.
    for (std::int64_t i = 0; i < block.allocatedSize(); ++i)
        block.setByteAt(i, std::uint8_t('a' + i % 26));
    // The count is stored at offset 0, except in kDocumentReferenceList, whose two count bytes sit
    // at offset 4 of its six-byte head. With countBytes 0 the block stays pure pattern.
    if (countBytes == 2)
        block.setInt16At(kind == kDocumentReferenceList ? 4 : 0, std::int16_t(count));
    else if (countBytes == 4)
        block.setInt32At(0, count);
    return block;
}

// Gives typedBlockSeeds a filled block for a kind. Kinds with routines of their own are built
// through them, the rest through patternBlock; a kind that no case names comes back as an empty
// block.
TypedBlock sampleBlock(std::int16_t kind)
{
    TypedBlock b;
    switch (kind) {
    case kStrBlock:
        return NewStrBlock("Customer Order");
    case kPointlst:
        AddToPointlst(b, {10, 20});
        AddToPointlst(b, {10, 80});
        AddToPointlst(b, {-5, 80});
        return b;
    case kKeyStrlst:
        AddListName(b, "Customer");
        AddListName(b, "Order.Line");
        AddListName(b, "zeta");
        return b;
    case kIDlst:
        AddToIDlst(b, 3, false);
        AddToIDlst(b, -7, false);
        AddToIDlst(b, 3, true);
        return b;
    case kLongIDlst:
        // 70000 is above 32767, the limit of a signed 16-bit number, so it needs the long form of
        // the list.
        AddToLongIDlst(b, 70000, false);
        AddToLongIDlst(b, -1, false);
        return b;
    case kStr255lst:
        AddToTextList(b, "first line");
        // 255 characters is the longest text whose length still fits in one byte.
        AddToTextList(b, std::string(255, 'x'));
        return b;
    case kLongKeyStrlst:
        // Unlike the lists above, which grow from an empty block, this one is set up by a call of
        // its own before names are added.
        NewLongNameList(b, 4);
        AddLongListName(b, "Alpha");
        AddLongListName(b, "beta");
        return b;
    case kObjOperationLst: {
        ObjOperationRec op;
        op.Name = "Open";
        op.OperationRect = {2, 4, 40, 16};
        op.ID = 1;
        AddObjOperation(b, op);
        // The same record is reused, so Close keeps the rectangle given to Open; just its name, ID
        // and public mark differ.
        op.Name = "Close";
        op.ID = 2;
        op.isPublic = true;
        AddObjOperation(b, op);
        return b;
    }
    case kTransitionRecList: {
        // The braces clear the whole row, so the two entries set below, at index 0 and far along
        // at 861, are its only values that are not zero.
        TransitionRecord row{};
        row[0] = 5;
        row[861] = 9;
        AddTransitionRecord(b, row);
        return b;
    }
    case kConcurrencyArray:
        return patternBlock(kind, 440, 0, 0, 0);
    case kRectsRec:
        return patternBlock(kind, 2, 8, 2, 3);
    case kIconType:
        return patternBlock(kind, 128, 0, 0, 0);
    case kEntryReferenceList:
        return patternBlock(kind, 2, 226, 2, 2);
    case kDocumentReferenceList:
        // Two records of 230 bytes behind a six-byte head make 466 bytes.
        return patternBlock(kind, 6, 230, 2, 2);
    case kTargetRefList:
        return patternBlock(kind, 2, 426, 2, 1);
    case kTeamContentRecord:
        return patternBlock(kind, 10, 1, 4, 12);
    case kFileChangeRecords:
        return patternBlock(kind, 4, 128, 4, 2);
    case kOldObjOperationLst:
        return patternBlock(kind, 2, 102, 2, 2);
    case kOldKeyStrlst:
        return patternBlock(kind, 2, 102, 2, 2);
    }
    return b;
}

// Writes each kind from 1 to 19 in a short and a long form, then a handful of seeds for single
// stream routines. The mode byte tells the two groups apart: 0 to 37 for the kinds, 38 to 45 for
// the routines.
void typedBlockSeeds()
{
    for (std::int16_t kind = 1; kind <= 19; ++kind) {
        for (int longForm = 0; longForm < 2; ++longForm) {
            // Kind and form share one number: kind 1 gives 0 and 1, kind 19 gives 36 and 37.
            const std::string bytes = streamSeed(2 * (kind - 1) + longForm, [&](BinaryStream &s) {
                TypedBlock block = sampleBlock(kind);
                if (kind == kOldObjOperationLst) {
                    // written by older versions only: its bytes as they stood on file
                    const std::int64_t length = block.allocatedSize();
                    // The length goes ahead of the block, in 32 or 16 bits according to the form.
                    // Here it is 2 + 2 * 102 = 206.
                    longForm ? s.writeInt32(std::int32_t(length)) : s.writeInt16(std::int16_t(length));
                    // The count is written through the stream and replaces the block's first two
                    // bytes, which is why the copy below starts at offset 2 and is two bytes
                    // shorter: 2 + 204 = 206. It must equal the count sampleBlock gives this kind.
                    s.writeInt16(2);
                    s.writeBytes(block.data() + 2, length - 2);
                } else if (longForm) {
                    WriteTypedBlockLong(block, kind, s);
                } else {
                    WriteTypedBlock(block, kind, s);
                }
            });
            const std::string name = "kind" + std::to_string(kind) + (longForm ? "-long" : "");
            seed("TypedBlocks", name.c_str(), bytes);
        }
    }
    // First mode number after those of the loop, 38. The 19 repeats the loop's upper bound; if one
    // changes without the other, mode numbers overlap or leave a gap.
    constexpr int modes = 2 * 19;
    seed("TypedBlocks", "headed-records", streamSeed(modes, [](BinaryStream &s) {
             TypedBlock refs = sampleBlock(kDocumentReferenceList);
             WriteHeadedRecordBlock(refs, s);
         }));
    // The length 11 is the two control bytes plus the nine characters of the text. An empty block
    // with a null pointer follows it in the same stream.
    seed("TypedBlocks", "raw", streamSeed(modes + 1, [](BinaryStream &s) {
             WriteRawBlock("\x01\x02raw bytes", 11, s);
             WriteRawBlock(nullptr, 0, s);
         }));
    seed("TypedBlocks", "raw-long",
         streamSeed(modes + 2, [](BinaryStream &s) { WriteRawBlockLong("long raw bytes", 14, s); }));
    seed("TypedBlocks", "raw-into", streamSeed(modes + 3, [](BinaryStream &s) { WriteRawBlock("record", 6, s); }));
    seed("TypedBlocks", "string-block",
         streamSeed(modes + 4, [](BinaryStream &s) { WriteStringBlock("first line\r\nsecond line\r\n", s); }));
    // A real name is stored at offset 2, just behind the count, over the pattern letters. The
    // second item keeps its pattern.
    seed("TypedBlocks", "short-name-list", streamSeed(modes + 5, [](BinaryStream &s) {
             TypedBlock old = sampleBlock(kOldKeyStrlst);
             old.setShortStringAt(2, kStr101Bytes, "Customer");
             WriteTypedBlock(old, kOldKeyStrlst, s);
         }));
    // The number written ahead of the text is a literal and does not follow the text's length, so
    // look at it again when the text changes.
    seed("TypedBlocks", "str-from-disk", streamSeed(modes + 6, [](BinaryStream &s) {
             const TypedBlock text = NewStrBlock("Order");
             s.writeInt16(6);
             WriteStrToDisk(s, text);
         }));
    // One value for each of five basic stream writers, with a negative coordinate and a negative
    // fraction. -1.25 is exact in binary, so no rounding enters the seed.
    seed("TypedBlocks", "primitives", streamSeed(modes + 7, [](BinaryStream &s) {
             s.writePoint({3, -4});
             s.writeRect({1, 2, 300, 400});
             s.writeColor(0x00336699);
             s.writeFixed(-1.25f);
             s.writeUInt8(7);
         }));
}

// Builds one small model that uses the different child-writing calls, then stores its text with
// two different paths. The first field is the XML, the second the path to look up in it.
void xmlSeeds()
{
    TXMLNode doc(kXmlDocument);
    TXMLNode *root = doc.CreateChildNode(0, kXmlElement);
    root->SetAttribute("Name", "Model");
    root->SetAttribute("Version", "13");
    root->CreateChildNodeNameValue("Title", "Orders & <Lines> \"quoted\"");
    // The two closing brackets are not followed directly by a greater-than sign, so they do not
    // end the CDATA section. xmlTreeSeeds has the case where they are.
    root->CreateChildCDATANodeNameValue("Notes", "free text\rwith ]] and <tags>");
    root->CreateChildNodeNameIntValue("Count", -12);
    root->CreateChildNodeNameBoolValue("Visible", true);
    root->CreateChildNodeNamePointValue("Origin", {5, 7});
    root->CreateChildNodeNameRectValue("Frame", {1, 2, 300, 400});
    TXMLNode *list = root->CreateChildNodeNameValue("Items", "");
    // The count is an ordinary attribute set by hand and has to match the two items added below.
    list->SetAttribute("Count", "2");
    list->CreateChildNodeNameValue("Item", "one");
    list->CreateChildNodeNameValue("Item", "two");
    root->CreateChildNode(0, kXmlComment)->SetValue("a comment");
    const std::string text = doc.WriteXMLToText();
    seed("XmlReader", "model", fuzz::joinFields({text, "Model.Items#2"}));
    seed("XmlReader", "attribute", fuzz::joinFields({text, "Model#Version"}));
    seed("XmlReader", "declared",
         fuzz::joinFields(
             {"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<A x='1'><B>caf\xC3\xA9 &amp; &#65;</B><C/></A>", "A.*"}));
}

// The readers against each other: a document's file form with CR LF line ends and elements read
// later, mixed content, CDATA and comments.
void xmlTreeSeeds()
{
    TXMLNode doc(kXmlDocument);
    TXMLNode *root = doc.CreateChildNode(0, kXmlElement);
    root->SetAttribute("Name", "Document");
    TXMLNode *tables = root->CreateChildNodeNameValue("Tables", "");
    // Makes three tables of the same form; the second has a title with an ampersand, which has to
    // be escaped in the text.
    for (int i = 1; i <= 3; ++i) {
        TXMLNode *table = tables->CreateChildNodeNameValue("Table", "");
        table->SetAttribute("ID", std::to_string(i));
        table->CreateChildNodeNameValue("Title", i == 2 ? "Q & A" : "Table " + std::to_string(i));
        // The sequence of two closing brackets and a greater-than sign would end a CDATA section,
        // so the writer cannot put this text into one section unchanged.
        table->CreateChildCDATANodeNameValue("Notes", "line one\rline two ]]> <b>");
        // A value of blanks alone shows whether a reader keeps or drops white space.
        table->CreateChildNodeNameValue("Blank", "   ");
    }
    root->CreateChildNode(0, kXmlComment)->SetValue("a comment");
    std::string text = doc.WriteXMLToText();
    std::string crlf;
    // Adds a line feed after each carriage return, so a CR b becomes a CR LF b. It suits text that
    // ends its lines with a lone CR; text that already had CR LF would come out as CR LF LF.
    for (const char c : text) {
        crlf.push_back(c);
        if (c == '\r')
            crlf.push_back('\n');
    }
    seed("XmlTrees", "tables-crlf", fuzz::joinFields({crlf, "Tables/Table"}));
    seed("XmlTrees", "tables-cr", fuzz::joinFields({text, "Document/Tables"}));
    seed("XmlTrees", "mixed",
         fuzz::joinFields({"<?xml version=\"1.0\"?>\n<R a='1' b=\"x&amp;y\">before<A>1</A>between<![CDATA[<raw>]]>"
                           "<B><C>deep\r\nline</C></B>after<!-- c --></R>",
                           "R/B"}));
    // Mixes lone LF and lone CR, inside text and between elements, and passes an empty path.
    seed("XmlTrees", "lone-line-ends", fuzz::joinFields({"<R>\n<A>one\ntwo\rthree</A>\r<A/></R>", ""}));
}

void titleBlockSeeds()
{
    // Row 0 has three columns set up, while row 1 gets a text without a column count of its own
    // being assigned. The choice text and the company text contain markup characters, so they need
    // escaping.
    TitleBlockRec record;
    record.RowCount = 2;
    record.Rows[0].ColCount = 3;
    record.Rows[0].Columns[1].FieldType = 1;
    record.Rows[0].Columns[1].Field = 4;
    record.Rows[1].Columns[0].Text = "Acme & <Co>";
    record.DiagramParameterField[0] = "Status";
    record.DiagramParameterChoice[0] = "<Draft|Final>";
    record.PicturePosition = 1;
    // Eighteen digits are three pixels of six digits, which matches the 3 by 1 size given to
    // HexToBitmap. Text and image are both set so that they describe the same picture.
    record.PictureStr = "FF0000FF000000FF00";
    record.PictureImage = HexToBitmap(3, 1, record.PictureStr);
    TXMLNode doc(kXmlDocument);
    WriteTitleBlockToXML(doc, record);
    seed("TitleBlockFile", "two-rows", fuzz::joinFields({doc.WriteXMLToText()}));
    // Both counts say 9, but just two fields follow and no rows, and there are no choices to go
    // with the fields.
    seed("TitleBlockFile", "no-choice",
         fuzz::joinFields({"<TitleBlock><DiagramParameters Count=\"9\"><Field>A</Field><Field>B</Field>"
                           "</DiagramParameters><RowCount>9</RowCount></TitleBlock>"}));
    seed("TitleBlockFile", "not-a-title-block", fuzz::joinFields({"<Other><RowCount>1</RowCount></Other>"}));
}

void optionSeeds()
{
    // OptionFileName is shared by the program's option code and names the file WriteOptions
    // writes, so it is pointed at a scratch file before anything is saved. It keeps this value
    // when the function returns.
    OptionFileName = fuzz::scratchFile("seed.ini");
    SetFactoryDefaults();
    // The reference leads to the options that WriteOptions saves, since that call takes no
    // argument. The factory defaults are set beforehand, so fields not touched here hold those.
    AppOptionsRecType &o = CreateAppOptions();
    o.Name = "Ada";
    o.UserNameList[0] = "Ada";
    o.UserNameList[1] = "Brian";
    o.Tools[0].Name = "Editor";
    o.Tools[0].Path = "/usr/bin/editor";
    o.ReopenFiles[0] = "C:\\Models\\Orders.DFD";
    o.NumReopenFiles = 1;
    o.GlobalFindText = "Customer*";
    WriteOptions();
    std::string bytes;
    // The seed is what stands on disk after the save, read back byte for byte.
    ReadFileBytes(QString::fromStdString(OptionFileName), bytes);
    seed("OptionFile", "options", bytes);
    seed("OptionFile", "foreign", "<?xml version=\"1.0\"?>\r\n<SomethingElse/>\r\n");
}

void userListSeeds()
{
    // Quotes a text the CSV way: the whole goes between quotes and a quote inside is doubled, so
    // Brian "B" is written as Brian ""B"".
    const auto quoted = [](const std::string &text) {
        std::string out = "\"";
        for (char c : text)
            out += c == '"' ? std::string("\"\"") : std::string(1, c);
        return out + "\"";
    };
    seed("UserList", "users",
         quoted("/home/ada/.config/Quorvane.ini") + "," + quoted("Ada") + "\r\n"
             + quoted("C:\\Users\\Brian \"B\"\\Quorvane.ini") + "," + quoted("Brian") + "\r\n");
}

void dataFileSeeds()
{
    const std::string file = fuzz::scratchFile("seed.data");
    // Names, values and types run in parallel, so entry n of each list belongs to the same
    // variable. Inside a value, $|~ separates the elements: Grid has six, which fits its 2 by 3
    // array, and Queue has two, which fits its list length.
    const StringList names{"Total", "Grid", "Queue"};
    const StringList values{"42", "1$|~2$|~3$|~4$|~5$|~6", "a$|~b"};
    const StringList types{DataVariableType("kg"), DataArrayType("m", {2, 3}), DataListType("", 2)};
    WriteDataFile(platform::FilePath::fromFileSystem(file), &names, values, types);
    std::string bytes;
    ReadFileBytes(QString::fromStdString(file), bytes);
    seed("DataFile", "values", bytes);
}

void textSeeds()
{
    // The last field of each of these seeds is a single byte behind the texts. The records seed
    // has two separators in a row, so one of its records is empty.
    seed("DelimitedTexts", "records", fuzz::joinFields({"Customer$|~Order$|~$|~Line", "$|~", "Invoice", "\x02"}));
    seed("DelimitedTexts", "parameters", fuzz::joinFields({"Open(int mode, char *name)", ",", "mode", "\x01"}));
    seed("DelimitedTexts", "list", fuzz::joinFields({"alpha,beta:gamma", ";", "BETA", "\x05"}));

    seed("NumberTexts", "integer", fuzz::joinFields({"-32766", "3,4,2"}));
    seed("NumberTexts", "float", fuzz::joinFields({"1.5", "10"}));
    // 2147483647 is the largest signed 32-bit number, so adding to it or multiplying it would
    // overflow.
    seed("NumberTexts", "version", fuzz::joinFields({"13.0.7", "2147483647,2"}));

    seed("WildcardPatterns", "pattern", fuzz::joinFields({"Cust*Or%er?", "The Customer Order", "Client", "\x03\x01"}));
    seed("WildcardPatterns", "words",
         fuzz::joinFields({"order", "order#ORDER orders", "line#", std::string("\x0a\x05", 2)}));

    std::string date, time;
    // The u suffix matters: 3,000,000,000 is above the signed 32-bit limit but fits an unsigned
    // one. Divided by 8 it is 375,000,000, and the same stamp gives both the date and the time
    // text.
    TimeStampDateText(3'000'000'000u / 8, date);
    TimeStampTimeText(3'000'000'000u / 8, time);
    // The stamp begins with a zero byte, so the length 5 has to be given; without it the string
    // would be empty.
    const std::string stamp("\x00\x10\x20\x30\x07", 5);
    // 2024 is a leap year, so the dates step over 29 February.
    seed("Dates", "iso",
         fuzz::joinFields({FormatIsoDate(QDate(2024, 2, 28)), "2024-02-29 2024-03-01", "2024-03-04", stamp}));
    seed("Dates", "local", fuzz::joinFields({date, "", time, stamp}));

    PresentationRuleArray rules{};
    // The braces clear the rules first. Rules 0 and 8 are then filled with a gap between them, and
    // rule 8 has neither name nor condition, just an entry in position 10.
    rules[0].RuleName = "Keys";
    rules[0].Condition = "Key = true";
    rules[0].Rules[0] = {"Name", "Bold", "1"};
    rules[8].Rules[10] = {"Type", "Colour", "Red"};
    std::string ruleText;
    FormatPresentationRules(rules, ruleText);
    // The values are matched to the record's fields by position, so a change in the order of its
    // fields changes the meaning of this line.
    PictureRec picture{"Logo", "Picture", "company logo", "Mac:Logo", "C:\\Logo.bmp", "/srv/logo.bmp", "Main"};
    std::string pictureText;
    FormatPictureRec(picture, pictureText);
    seed("PresentationRules", "rules", fuzz::joinFields({ruleText, pictureText}));
}

void pixelSeeds()
{
    auto bitmap = CreateSizedBitmap(4, 3);
    // The three colour parts differ, so the order of channels can be seen: the same pixel reads
    // 123456 in red-green-blue order and 563412 in the reverse.
    bitmap->image().setPixel(1, 1, qRgb(0x12, 0x34, 0x56));
    bitmap->image().setPixel(3, 2, qRgb(0, 0, 0));
    std::string text;
    BitmapToHexByPixels(*bitmap, text);
    seed("PixelStrings", "rgb-by-pixels", std::string("\x04\x03", 2) + text);
    BitmapToHex(*bitmap, text);
    seed("PixelStrings", "bgr-by-lines", std::string("\x04\x03", 2) + text);
    // Here a run repeats a whole pixel: 5 + 1 + 5 + 1 = 12 pixels, as many as the 4 by 3 size in
    // front.
    seed("PixelStrings", "runs", std::string("\x04\x03", 2) + "FFFFFF[5]123456FFFFFF[5]000000");
    IconMask mask{};
    // The first and the last bit of the mask are set, so both ends of its rows and columns are
    // covered. The size bytes, 20 hexadecimal each, say 32 by 32.
    SetIconMaskBit(mask, 0, 0, true);
    SetIconMaskBit(mask, 31, 31, true);
    IconMaskToHex(mask, text);
    seed("PixelStrings", "icon-mask", std::string("\x20\x20", 2) + text);
}

void documentSeeds()
{
    // Sets the options before a document is made. clipboardSeeds makes the same kind of document
    // without this call, and main runs it after this function.
    fuzz::setUpOptions();
    const std::string file = fuzz::scratchFile("seed.dfd");
    {
        fuzz::FuzzDocument doc;
        doc.payload = "first line\r\nsecond line";
        // The change count is raised before each of the two saves, so each save has a change to
        // record.
        doc.BumpChangeCount();
        doc.SaveAsFile(platform::FilePath::fromFileSystem(file), false);
        doc.BumpChangeCount();
        doc.SaveAsFile(platform::FilePath::fromFileSystem(file), false); // two sessions in the change list
        std::string bytes;
        ReadFileBytes(QString::fromStdString(file), bytes);
        seed("DocumentHead", "model", bytes);

        TXMLNode out(kXmlDocument);
        TXMLNode *root = out.CreateChildNode(0, kXmlElement);
        root->SetAttribute("Name", "Model");
        // Runs after both saves, so the information comes from a document that already has its
        // history.
        doc.WriteDocumentInfoXML(*root);
        seed("DocumentInfoXml", "info", out.WriteXMLToText());
    }

    TitleBlockRec title;
    // The defaults come first, so that the picture text set after them stands.
    SetTitleBlockDefaults(title);
    title.PictureStr = "FFFFFF000000123456ABCDEF";
    TXMLNode out(kXmlDocument);
    TXMLNode *root = out.CreateChildNode(0, kXmlElement);
    root->SetAttribute("Name", "Diagram");
    WriteTitleBlockToXML(*root, title);
    seed("TitleBlockXml", "defaults", out.WriteXMLToText());
}

void projectSeeds()
{
    // NumDocs must equal the number of entries filled. The entries are given by position, in the
    // field order of the record: the second has a read-only mark in its name and a folder, and
    // just the third fills the later rectangle and point.
    ProjectDocsType docs;
    docs.NumDocs = 3;
    docs.Doc[0] = {"Orders.DFD", "MDFD", "", {10, 20, 400, 600}, {0, 5}, 0, {}, {}, 0};
    docs.Doc[1] = {"Dictionary.DIC[READONLY]", "DICT", "C:\\Shared", {0, 0, 300, 300}, {}, 1, {}, {}, 0};
    docs.Doc[2] = {"States.STD", "MSTD", "", {5, 5, 200, 200}, {}, 0, {300, 5, 500, 400}, {2, 3}, 2};
    QByteArray bytes;
    EncodeProjectDocs(docs, bytes);
    seed("ProjectFile", "project", bytes.toStdString());
}

void zipSeeds()
{
    // Builds a small folder with one file at the top and one in a subfolder. mkpath creates the
    // parent as well, and the files must be there before ZipFolder runs.
    const QString folder = QString::fromStdString(fuzz::scratchFile("zipped"));
    QDir().mkpath(folder + QStringLiteral("/Models"));
    fuzz::writeFile((folder + QStringLiteral("/Project.PJ")).toStdString(), "project record");
    fuzz::writeFile((folder + QStringLiteral("/Models/Orders.DFD")).toStdString(), std::string(300, 'x'));
    // The archive has a scratch name of its own beside the folder and not inside it, so it does
    // not become part of what is zipped.
    const std::string archive = fuzz::scratchFile("zipped.zip");
    ZipFolder(platform::FilePath::fromFileSystem(archive), platform::FilePath::fromQString(folder));
    std::string bytes;
    ReadFileBytes(QString::fromStdString(archive), bytes);
    seed("ZipArchive", "project-folder", bytes);
}

void pictureSeeds()
{
    QImage image(6, 4, QImage::Format_RGB32);
    image.fill(qRgb(0xFF, 0xFF, 0xFF));
    image.setPixel(2, 1, qRgb(0x12, 0x34, 0x56));
    // The position in this table is the mode byte of the seed: 0 for bmp, 1 for gif, 2 for jpg.
    // Reordering the entries would put the wrong byte in front of a picture.
    const std::pair<const char *, PictureFileFormat> kinds[] = {{"bmp", PictureFileFormat::BMP},
                                                                {"gif", PictureFileFormat::GIF},
                                                                {"jpg", PictureFileFormat::JPEG}};
    for (std::size_t i = 0; i < std::size(kinds); ++i) {
        const QByteArray bytes = EncodePictureFile(image, kinds[i].second, 100);
        seed("PictureFiles", kinds[i].first, std::string(1, char(i)) + bytes.toStdString());
    }
    const QByteArray block = EncodePictureFile(image, PictureFileFormat::BMP, 100);
    seed("PictureFiles", "document-block", std::string(1, char(5)) + block.toStdString());
    // A chart naming its data file, and the data file.
    const std::string chart = fuzz::scratchFile("seed.chrt"), values = fuzz::scratchFile("seed.data");
    // The two charts' lists pair up by position: DataFile with Chart.data and Kind with Bar. The
    // values file has one list of three numbers. Both files are then stored in one seed, behind
    // mode byte 3.
    const StringList chartNames{"DataFile", "Kind"}, valueNames{"Sales"};
    WriteDataFile(platform::FilePath::fromFileSystem(chart), &chartNames, {"Chart.data", "Bar"},
                  {DataVariableType(""), DataVariableType("")});
    WriteDataFile(platform::FilePath::fromFileSystem(values), &valueNames, {"1$|~2$|~3"}, {DataListType("", 3)});
    std::string chartBytes, valueBytes;
    ReadFileBytes(QString::fromStdString(chart), chartBytes);
    ReadFileBytes(QString::fromStdString(values), valueBytes);
    seed("PictureFiles", "chart", std::string(1, char(3)) + fuzz::joinFields({chartBytes, valueBytes}));
}

// Saves one small document and stores the same bytes under two mode bytes, 0 and 6. The seed names
// describe the mode, not a difference in the file.
void clipboardSeeds()
{
    const std::string file = fuzz::scratchFile("seed.dfd");
    fuzz::FuzzDocument doc;
    doc.payload = "copied shapes";
    doc.SaveAsFile(platform::FilePath::fromFileSystem(file), false);
    std::string bytes;
    ReadFileBytes(QString::fromStdString(file), bytes);
    seed("ClipboardDocuments", "process-model", std::string(1, '\0') + bytes);
    seed("ClipboardDocuments", "screen", std::string(1, '\6') + bytes);
}

void lockSeeds()
{
    // The words between at signs go into the seed literally; nothing here replaces them. A real
    // host name or process number would tie the seed to one machine and one run.
    seed("LockFiles", "own", "@HOST@\n@SELF@\n");
    seed("LockFiles", "ended", "@HOST@\n@GONE@\n");
    seed("LockFiles", "other-machine", "fileserver\n1234\n");
}

void textSearchSeeds()
{
    // The text mixes CR LF, LF and CR line ends and has two matches side by side in OrderOrder.
    // The last field is a single byte.
    seed("GlobalTextSearch", "plain", fuzz::joinFields({"Order", "Customer\r\nOrder Line\nOrderOrder\rend", "\x02"}));
    seed("GlobalTextSearch", "wildcards", fuzz::joinFields({"ord*line", "customer\r\norder line [3]\r\n", "\x01"}));
    // The letter a stands three times as a word and once as the start of ab, so a whole-word
    // search and a plain search find different numbers of matches.
    seed("GlobalTextSearch", "words", fuzz::joinFields({"a", "a ab a\tb\na", "\x04"}));
}

// A shape with every base field set, as the shape seeds write it.
void fillSeedShape(TDgmShape &shape)
{
    // IShape comes first, so the assignments after it replace the values it set up.
    shape.IShape({10, 20, 110, 80});
    shape.Typ = 9;
    shape.fIdentifier = 42;
    shape.fPos = {60, 50};
    shape.fMyLevel = 2;
    shape.fColor = 0x336699;
    shape.fFill = 5;
    shape.fIsSelected = true;
    shape.fParentOrganizerID = 3;
    shape.fParentOrganizerPanel = 1;
    shape.fRunScriptOnHover = true;
    shape.fCodeLink = "src\\main.c";
    shape.fHTMLLink = "http://example.org/a?b=1&c=2";
    shape.SetEntryName("Check \"Order\"");
    shape.SetDisplayName("Check Order");
}

void shapeSeeds()
{
    // Writes one filled shape in several forms: as a binary base record, as XML together with the
    // list writers, and as report text. The two shorter binary seeds are cut out of the current
    // record instead of being written by a routine of their own.
    TDgmShape shape;
    fillSeedShape(shape);
    QByteArray record;
    {
        QBuffer buffer(&record);
        buffer.open(QIODevice::WriteOnly);
        BinaryStream stream(&buffer);
        shape.WriteToFile(stream);
    }
    // Drops the two bytes of the type code; the offsets used below count from here. The v1100 seed
    // keeps bytes 0 to 25 and goes on at byte 32, so six bytes between are left out.
    const std::string afterType = record.mid(2).toStdString();
    // The two leading bytes are the file version, high byte first: 0514 hexadecimal is 1300. In
    // the same way 044C is 1100 and 0320 is 800.
    seed("ShapeBaseRecord", "v1300", std::string("\x05\x14", 2) + afterType);
    // An older file: the 26-byte record and the links.
    seed("ShapeBaseRecord", "v1100", std::string("\x04\x4C", 2) + afterType.substr(0, 26) + afterType.substr(32));
    seed("ShapeBaseRecord", "v800", std::string("\x03\x20", 2) + afterType.substr(0, 26));

    TXMLNode doc(kXmlDocument);
    TXMLNode *root = doc.CreateChildNode(0, kXmlElement);
    root->SetAttribute("Name", "Diagram");
    // A second pointer is passed to WriteToXML, so root still points to the root element for the
    // list writers below, whatever the call does with its argument.
    TXMLNode *element = root;
    shape.WriteToXML(element);
    TypedBlock ids, points, strings, rects, operations, sections, lines;
    AddToIDlst(ids, 4, true);
    AddToIDlst(ids, -1, true);
    AddToPointlst(points, {1, 2});
    AddToPointlst(points, {300, -4});
    AddListName(strings, "first");
    AddListName(strings, "second & <third>");
    AddToRectArray(rects, {1, 2, 3, 4});
    AddToIDlst(lines, 7, true);
    ObjOperationRec op;
    op.Name = "Run";
    op.OperationRect = {5, 6, 70, 20};
    op.ID = 1;
    op.isPublic = true;
    // StoreLineList takes over the line list and returns a value that stands for it. The
    // operations block holds the same value, so the list may be freed just after
    // WriteObjectOperationsToXML has used it, as happens below.
    op.LineLst = StoreLineList(std::move(lines));
    AddObjOperation(operations, op);
    SetConcurrencySection(sections, 1, "First", 10);
    SetConcurrencySection(sections, 2, "Second", 20);
    WriteIDListToXML("IDs", root, ids);
    WritePointListToXML("PointList", root, points);
    WriteStringListToXML("Strings", root, strings);
    WriteRectArrayToXML("TimeBars", root, rects);
    WriteObjectOperationsToXML(root, operations);
    WriteConcurrencyArrayToXML(root, sections);
    seed("ShapeXmlLists", "lists", doc.WriteXMLToText());
    FreeLineList(op.LineLst);

    // ReportBuffer is shared text that Document adds to. It is emptied before, so the seed holds
    // this shape alone, and afterwards, so nothing is left for a later user.
    FreeReportBuffer();
    shape.Document();
    seed("DiagramImportTokens", "shape", ReportBuffer);
    FreeReportBuffer();
    // Hand-written tokens with awkward values: quotes inside a quoted text, a negative coordinate,
    // hexadecimal data with a single digit, and a comment whose quote is not closed.
    seed("DiagramImportTokens", "values",
         "DiagramType  DFD\r...Title  'say \"hi\"'\r...ExtentRectangle  1,2,3,4\r...hvPosition  12,34\r"
         "...PointList  1,2  -3,4\r...HexData\r$414243\r$4\r...Comment  \"open");
}

// Class models: saved files of the current and two older versions, with shapes and rules; records
// of every stored length; rules texts.
void classModelSeeds()
{
    // Rules are separated by $|~ and the parts of a rule by #. The same text goes into the
    // documents below and is also a seed by itself.
    const std::string rulesText = "Public members#A|B#Access,Equals,public;KeyType,Equals,Primary;$|~Keys#(A&~B)"
                                  "#KeyType,Equals,Primary;ClassMember,Equals,Operation;";
    for (const std::int16_t version : {std::int16_t(1300), std::int16_t(750), std::int16_t(600)}) {
        fuzz::setUpOptions();
        fuzz::setUpShapes();
        TERDDoc doc("CLAS");
        // The document is initialised before its record is touched; the settings below then
        // replace what the initialisation put there.
        doc.IERDDoc(0);
        doc.Rec.RootClass = "Shape";
        doc.Rec.ShowEvents = true;
        doc.Rec.AttributeColor = 9;
        doc.Rec.PresentationRules = true;
        doc.SetRulesText(rulesText);
        // Shapes write their current layout only, so the older files hold none.
        for (const char *name : {"Order", "Customer"}) {
            if (version != 1300)
                break;
            // AddShapeToDiagram takes the shape over, so name and display name are set while the
            // pointer is still held here.
            std::unique_ptr<TDgmShape> shape = CloneShapeOfType(13);
            shape->SetEntryName(name);
            shape->SetDisplayName(name);
            doc.AddShapeToDiagram(shape, true);
        }
        // Set after the document is filled and right before saving, because the save writes the
        // layout this number asks for.
        doc.FileVersion = version;
        const std::string file = fuzz::scratchFile("seed-model.cls");
        // The rounds share one scratch name. Removing the file keeps a round from saving over the
        // file of the round before and so from carrying its history along.
        QFile::remove(QString::fromStdString(file));
        doc.SaveAsFile(platform::FilePath::fromFileSystem(file), false);
        std::string bytes;
        ReadFileBytes(QString::fromStdString(file), bytes);
        seed("ClassModelDocument", ("file" + std::to_string(version)).c_str(), std::string(1, '\0') + bytes);

        ERDDocRec record = doc.Rec;
        const ERDRecordBytes stored = ERDRecordToBytes(record);
        std::string recordSeed(1, '\1');
        // High byte first: 1300 becomes 05 14 and 750 becomes 02 EE.
        recordSeed += char(std::uint16_t(version) >> 8);
        recordSeed += char(version & 0xFF);
        // An older record is a shorter one: just the first bytes, up to the length for that
        // version, are taken from the full record.
        recordSeed.append(reinterpret_cast<const char *>(stored.data()),
                          std::size_t(ERDRecordBytesForVersion(version)));
        seed("ClassModelDocument", ("record" + std::to_string(version)).c_str(), recordSeed);
    }
    seed("ClassModelDocument", "rules", std::string(1, '\2') + rulesText);
    // Two brackets open and none closes, an operator has nothing behind it, and the last part has
    // empty entries.
    seed("ClassModelDocument", "rules-unbalanced", std::string(1, '\2') + "R#((A|~#;;,");
}

// State models with tables and cells, with and without the simulation block, in the current
// form and the older table and cell forms.
void stateModelSeeds()
{
    struct Form {
        const char *name;
        std::int16_t version;
        bool simulation;
    };
    // The pairs differ in one thing at a time: the first two in the simulation block, the rest in
    // the file version.
    for (const Form form : {Form{"tables-simulation", 1300, true}, Form{"tables", 1300, false},
                            Form{"tables-version650", 650, false}, Form{"tables-version605", 605, false}}) {
        fuzz::setUpOptions();
        fuzz::setUpShapes();
        TSTDDoc doc;
        doc.ISTDDoc(kStateModelKind);
        doc.CurrentTable().Title = "Main";
        doc.WriteTableHeadings();
        // This cell lies farther out than the one filled next, so the table already covers both
        // before a pointer to a cell is kept.
        doc.GetOrMakeTableCell(10, 5);
        TCell *cell = doc.GetOrMakeTableCell(3, 2);
        cell->fEntryName = "DD:Start";
        cell->fDisplayName = "Start|motor";
        cell->fColor = 0x0000FF;
        // The new table becomes the current one: the title, the layout and the cell below go to
        // it, and not to Main.
        doc.NewStateTable(true);
        doc.CurrentTable().Title = "Second";
        doc.SetStateTableLayout(3);
        doc.GetOrMakeTableCell(4, 1)->fEntryName = "Idle";
        if (form.simulation)
            doc.SimulationData = "RunCount=1\rStartTime=0\r";
        doc.FileVersion = form.version;
        const std::string file = fuzz::scratchFile("seed-model.std");
        QFile::remove(QString::fromStdString(file));
        doc.SaveAsFile(platform::FilePath::fromFileSystem(file), false);
        std::string bytes;
        ReadFileBytes(QString::fromStdString(file), bytes);
        seed("StateModelFile", form.name, bytes);
    }
}

} // namespace

// Lines, captions and pictures as the diagram documents hold them (ShapeRecords).
void sharedShapeSeeds()
{
    // The classes have to be registered before MakeShapeOfType can make their shapes by type code.
    // structuredShapeSeeds and objectTaskShapeSeeds make this call again for themselves.
    RegisterCommonShapeClasses();
    auto binary = [](int mode, TDgmShape &shape) {
        std::string bytes = streamSeed(mode, [&](BinaryStream &s) { shape.WriteToFile(s); });
        bytes.erase(1, 2); // the loader reads the type code before the shape
        return bytes;
    };
    auto xml = [](int mode, TDgmShape &shape) {
        TXMLNode root(kXmlDocument);
        TXMLNode *node = &root;
        shape.WriteToXML(node);
        return std::string(1, char(mode)) + root.WriteXMLToText();
    };
    // made owns the shape and line refers into it. Assigning the next shape to made destroys this
    // one, so line must not be used after that; the same holds for the references further down.
    std::unique_ptr<TDgmShape> made = MakeShapeOfType(kLineSegmentType, {0, 0, 100, 60});
    auto &line = static_cast<TLineSegment &>(*made);
    line.SetPoints({{10, 10}, {60, 40}, {90, 10}});
    line.fNode1Head = 6;
    line.fNode2Head = 24;
    line.fSmoothing = true;
    // Comes after the points and the smoothing mark are set, since the smooth points are worked
    // out from them.
    line.EnsureSmoothPoints();
    line.SetDisplayName("guard|[else]");
    seed("ShapeRecords", "line.bin", binary(0, line));
    seed("ShapeRecords", "line.xml", xml(4, line));
    // The line is changed after its two seeds are written, so just the frame seed gets these
    // values. It uses the line's own mode, 0.
    line.fPolygonType = 99;
    line.fStyle = 12331;
    seed("ShapeRecords", "frame.bin", binary(0, line));

    made = MakeShapeOfType(kCaptionType, {0, 0, 100, 60});
    auto &caption = static_cast<TCaption &>(*made);
    // 240 letters, a line end of 2 and 11 more characters make 253, close below the 255 that one
    // length byte can count.
    caption.fCaptionText = std::string(240, 'c') + "\r\nsecond|line";
    caption.fCaptionStyle = 4;
    caption.fStyle = kFontBold;
    seed("ShapeRecords", "caption.bin", binary(1, caption));
    seed("ShapeRecords", "caption.xml", xml(5, caption));

    made = MakeShapeOfType(kPictType, {0, 0, 40, 30});
    auto &picture = static_cast<TPict &>(*made);
    QImage image(3, 2, QImage::Format_RGB888);
    image.fill(QColor(200, 30, 60));
    picture.fPicture = std::make_unique<TMyBitmap>(image);
    seed("ShapeRecords", "picture.bin", binary(3, picture));
    seed("ShapeRecords", "picture.xml", xml(6, picture));
    picture.fPictType = 1;
    picture.fCharPtr = "raw picture bytes";
    // Must equal the length of the text above, which is 17 characters.
    picture.fCharPtrLen = 17;
    seed("ShapeRecords", "rawpicture.bin", binary(3, picture));
}

// Structure chart and data flow shapes (StructuredShapeRecords): mode bits 0-2 the class, bit 3 XML,
// bits 4-5 the file version.
void structuredShapeSeeds()
{
    RegisterCommonShapeClasses();
    RegisterStructuredShapeClasses();
    // Byte 0 is the mode and stays in place; bytes 1 and 2 are the type code and are removed.
    auto binary = [](int mode, TDgmShape &shape) {
        std::string bytes = streamSeed(mode, [&](BinaryStream &s) { shape.WriteToFile(s); });
        bytes.erase(1, 2); // the loader reads the type code before the shape
        return bytes;
    };
    auto xml = [](int mode, TDgmShape &shape) {
        TXMLNode root(kXmlDocument);
        TXMLNode *node = &root;
        shape.WriteToXML(node);
        // Bit 3 marks the XML form, so class 7 becomes 15.
        return std::string(1, char(mode | 8)) + root.WriteXMLToText();
    };
    // The same shape as a file before version 1001 holds it: the base record without its organizer
    // fields and link strings.
    auto older = [&](int mode, TDgmShape &shape) {
        const std::string full = binary(mode, shape);
        // The qualified call writes the base part of the record alone, past the class's own
        // override, which gives its length.
        const std::string base = streamSeed(mode, [&](BinaryStream &s) { shape.TDgmShape::WriteToFile(s); });
        // Keeps the mode byte and 26 bytes of base record, then goes on where the class's own
        // fields begin. base still has the two type code bytes that full has lost, hence the minus
        // 2: with a base record of 60 bytes, base is 63 long and the fields begin at 61 in full.
        return full.substr(0, 1 + 26) + full.substr(base.size() - 2);
    };
    auto both = [&](const char *name, int mode, TDgmShape &shape) {
        seed("StructuredShapeRecords", (std::string(name) + ".bin").c_str(), binary(mode, shape));
        seed("StructuredShapeRecords", (std::string(name) + ".xml").c_str(), xml(mode, shape));
    };

    std::unique_ptr<TDgmShape> made = MakeShapeOfType(kModuleType, {0, 0, 100, 60});
    auto &module = static_cast<TModule &>(*made);
    // Head and body share the shape's area: the head takes 0 to 20 downwards, the body 20 to 60.
    module.fModuleRect = {0, 20, 100, 60};
    module.fHeadRect = {0, 0, 100, 20};
    module.fHeadType = true;
    module.fNumberingOn = true;
    module.fNumber = 3;
    module.fModuleType = kFunctionLoopModule;
    module.fExplosionType = kDesignExplosion;
    module.SetHeadName("head");
    module.SetDisplayName("Compute totals");
    module.SetFileName("sub.sc");
    module.SetKey("K");
    // The IDs in these lists name no shapes made here. The record is written by itself, so they
    // are plain numbers to be stored and read back.
    AddToIDlst(module.fChldlst, 4, false);
    AddToIDlst(module.fPrntlst, 5, false);
    AddToIDlst(module.fLinelst, 6, false);
    both("module", 0, module);

    made = MakeShapeOfType(kStubType, {0, 0, 30, 30});
    auto &stub = static_cast<TStub &>(*made);
    stub.fStubRect = {0, 0, 30, 30};
    stub.fStubNumber = 2;
    AddToIDlst(stub.fLinelst, 6, false);
    both("stub", 1, stub);

    made = MakeShapeOfType(kLinkType, {0, 0, 100, 100});
    auto &link = static_cast<TLink &>(*made);
    link.SetPoints({{50, 0}, {50, 100}});
    link.fLibraryLink = true;
    AddToIDlst(link.fCoupleLst, 7, false);
    AddToIDlst(link.fCoupleLst, 8, false);
    both("link", 2, link);

    made = MakeShapeOfType(kCoupleType, {0, 0, 20, 20});
    auto &couple = static_cast<TCouple &>(*made);
    couple.fLinkID = 3;
    couple.fCoupleType = kExceptionCouple;
    couple.fDataType = kObjectInstanceCarried;
    couple.fBidirectional = true;
    couple.fMessageSequence = 2;
    // 0.29 has no exact binary form, so a stored copy may differ slightly after rounding.
    couple.fRelativeLinkPos = 0.29f;
    couple.fPos = {60, 50};
    couple.fTip = {60, 64};
    couple.fTipLeft = {56, 58};
    couple.fTipRight = {64, 58};
    couple.fTip2 = {60, 36};
    couple.fCoupleRect = {56, 36, 64, 44};
    couple.fNamePos = {70, 54};
    // Four corners at a distance of 6 from the couple's position at 60, 50.
    couple.fExceptionRec = {{60, 44}, {66, 50}, {60, 56}, {54, 50}};
    couple.SetEntryName("Order.total");
    both("couple", 3, couple);

    made = MakeShapeOfType(kProcessType, {0, 0, 72, 72});
    auto &process = static_cast<TProcessShape &>(*made);
    process.Resize({0, 0}, 1);
    process.fNumber = 4;
    process.fExplosionType = kDFDExplosion;
    process.SetDisplayName("Check|order");
    AddToIDlst(process.fLinelst, 9, false);
    both("process", 4, process);

    made = MakeShapeOfType(kStoreType, {0, 0, 100, 36});
    auto &store = static_cast<TStore &>(*made);
    store.fBorderType = 6;
    store.fDataControl = true;
    store.SetDisplayName("Orders");
    both("store", 5, store);
    // Class 5 with 3 in bits 4 and 5 gives mode 53, the number for the version 900 form.
    seed("StructuredShapeRecords", "store-900.bin", older(5 | (3 << 4), store));

    made = MakeShapeOfType(kExtEntityType, {0, 0, 100, 100});
    auto &entity = static_cast<TExtEntity &>(*made);
    entity.fIconNum = 1001;
    entity.fBorder = false;
    entity.SetDisplayName("Bank");
    both("entity", 6, entity);

    made = MakeShapeOfType(kFlowType, {0, 0, 100, 100});
    auto &flow = static_cast<TFlow &>(*made);
    flow.SetPoints({{0, 50}, {100, 50}});
    flow.fTextRect = {20, 20, 80, 45};
    flow.fRotate = -90;
    flow.fDataFromDictionary = flow.fFormatNamePerLine = true;
    flow.fDisplayedFlow = "first|second third";
    flow.SetDisplayName("display");
    both("flow", 7, flow);
    std::string flow1000 = older(7 | (1 << 4), flow);
    // Takes the displayed text off the end of the record: its 18 characters and four bytes more,
    // 22 in total. It follows the text's length, so the text can change, but it depends on this
    // being the last field.
    flow1000.resize(flow1000.size() - 4 - flow.fDisplayedFlow.size());
    seed("StructuredShapeRecords", "flow-1000.bin", flow1000);
}

// Object and task diagram shapes (ObjectTaskShapeRecords): a mode byte (bits 0-3 the class, bit 4
// XML, bits 5-6 the file version) and a method byte, then the record.
#include "shapes/objecttask/ObjectTaskShapeClasses.h"
#include "shapes/objecttask/ObjectTaskSupport.h"
#include "shapes/objecttask/TObj.h"
#include "shapes/objecttask/TObjConnect.h"
#include "shapes/objecttask/TTask.h"
#include "shapes/objecttask/TTaskConnect.h"

void objectTaskShapeSeeds()
{
    RegisterCommonShapeClasses();
    RegisterObjectTaskShapeClasses();
    const char *target = "ObjectTaskShapeRecords";
    // The second prefix byte is the position of the method in this table, not its number: method 5
    // gives 2. The loop stops just on a match, so a method passed in must be listed here, and the
    // order must not change.
    auto prefix = [](int mode, std::int16_t method) {
        static constexpr std::int16_t methods[] = {9, 10, 5, 30, 26, 11, 1};
        int index = 0;
        while (methods[index] != method)
            ++index;
        return std::string{char(mode), char(index)};
    };
    // Written as a file of `version` holds it, without the type code the loader reads first.
    auto binary = [&](int mode, std::int16_t method, const std::function<void(BinaryStream &)> &write) {
        // streamSeed puts a mode byte of its own in front. Cutting three bytes removes that and
        // the two-byte type code, and the two-byte prefix takes their place.
        std::string bytes = streamSeed(0, write);
        return prefix(mode, method) + bytes.substr(3);
    };
    auto xml = [&](int mode, std::int16_t method, TDgmShape &shape) {
        TXMLNode root(kXmlDocument);
        TXMLNode *node = &root;
        shape.WriteToXML(node);
        // Bit 4 marks the XML form, so class 3 becomes 19.
        return prefix(mode | 16, method) + root.WriteXMLToText();
    };
    auto both = [&](const char *name, int mode, std::int16_t method, TDgmShape &shape) {
        seed(target, (std::string(name) + ".bin").c_str(),
             binary(mode, method, [&](BinaryStream &s) { shape.WriteToFile(s); }));
        seed(target, (std::string(name) + ".xml").c_str(), xml(mode, method, shape));
    };

    std::unique_ptr<TDgmShape> made = MakeShapeOfType(kObjType, {100, 100, 200, 160});
    auto &object = static_cast<TObj &>(*made);
    object.fMethod = kObjSequenceMethod;
    object.fBodyRect = {100, 100, 200, 160};
    object.SetEntryName("Account");
    object.SetDisplayName("savings|main");
    object.SetStereoType("entity");
    object.fCollectionOfObjects = true;
    object.fIconNum = 1001;
    ObjOperationRec op;
    op.Name = "Open";
    op.OldName = "Begin";
    op.ID = 1;
    op.isPublic = true;
    op.OperationRect = {80, 116, 120, 128};
    TypedBlock lines;
    AddToIDlst(lines, 7, false);
    // The line list is moved into the object, so lines is not to be used afterwards.
    object.AddOperation(op, std::move(lines));
    // op is reused: the old name Begin and the public mark of the first operation stay set for the
    // second.
    op.Name = "Fail";
    op.ID = 2;
    op.Placement = true;
    op.Exception = true;
    op.OperationRect = {180, 116, 220, 128};
    object.AddOperation(op);
    object.AddTimeBar({150, 200}, kActivationBar);
    object.AddTimeBar({150, 240}, kDeletionMark);
    AddToIDlst(object.fLinelst, 8, false);
    AddListName(object.fTimingStateNames, "Off");
    AddListName(object.fTimingStateNames, "On");
    AddListName(object.fTimingTimelineState, "e1|On");
    // The operation rectangles reach past the body, from 80 on the left and to 220 on the right of
    // a body from 100 to 200. The extent is computed once they and the bars are in place.
    object.CalcExtent();
    both("object", 1, kObjSequenceMethod, object);
    // Changed after the first pair of seeds, so these two settings appear just in the three object
    // seeds below.
    object.fConcurrency = kGuardedObject;
    object.fClassUtility = true;
    seed(target, "object-communication.bin",
         binary(1, kObjCommunicationMethod, [&](BinaryStream &s) { object.WriteToFile(s); }));
    // Bits 5 and 6 choose the version: 1 | (1 << 5) = 33 goes with 999, and 1 | (3 << 5) = 97
    // below goes with 740. Mode and version number must be changed together.
    seed(target, "object-999.bin",
         binary(1 | (1 << 5), kObjStandardMethod, [&](BinaryStream &s) { object.WriteToFileForVersion(s, 999); }));
    seed(target, "object-740.bin",
         binary(1 | (3 << 5), kObjStandardMethod, [&](BinaryStream &s) { object.WriteToFileForVersion(s, 740); }));

    made = MakeShapeOfType(kObjConnectType, {0, 0, 200, 100});
    auto &message = static_cast<TObjConnect &>(*made);
    message.SetPoints({{0, 50}, {200, 50}});
    message.SetEntryName("Account.open");
    message.SetDisplayName("now");
    message.SetTerminationName("end");
    message.fNode1ID = 1;
    message.fNode1OpID = 1;
    message.fNode1RelativePos = 0.25f;
    message.fNode2RelativePos = 0.75f;
    // 300 does not fit in one byte, so the number has to be stored in at least two.
    message.fMessageSequence = 300;
    message.fShowSignature = true;
    AddToIDlst(message.fCoupleLst, 4, false);
    message.fDisplayNameRect = {60, 20, 140, 40};
    both("message", 3, kObjStandardMethod, message);
    seed(target, "message-sequence.bin",
         binary(3, kObjSequenceMethod, [&](BinaryStream &s) { message.WriteToFile(s); }));

    made = MakeShapeOfType(kTaskConnectType, {0, 0, 200, 100});
    auto &connection = static_cast<TTaskConnect &>(*made);
    connection.SetPoints({{0, 50}, {100, 80}, {200, 50}});
    connection.SetEntryName("tick");
    connection.fTimePeriod = 20;
    connection.SetTimeUnits("ms");
    connection.fTimeRect = {60, 60, 100, 72};
    both("taskconnect", 2, kObjStandardMethod, connection);

    // Most of this shape is set through the base class; the cast is there for the one call that
    // belongs to the task class. It is valid because the type code above decides which class is
    // made.
    made = MakeShapeOfType(kTaskType, {0, 0, 100, 40});
    made->SetEntryName("Poll");
    made->SetDisplayName("Poll|inputs");
    static_cast<TTask &>(*made).SetFileName("poll.txt");
    both("task", 0, kObjStandardMethod, *made);

    made = MakeShapeOfType(kSimpleModuleType, {0, 0, 100, 40});
    auto &module = static_cast<TSimpleModule &>(*made);
    module.fLocalprocedure = true;
    module.fObjectInstance = true;
    module.SetDisplayName("helper");
    both("module", 4, kObjStandardMethod, module);

    made = MakeShapeOfType(kDeviceType, {0, 0, 100, 100});
    made->fIconNum = 1002;
    static_cast<TDevice &>(*made).fBorder = false;
    made->SetDisplayName("Disk");
    both("device", 5, kObjStandardMethod, *made);

    made = MakeShapeOfType(kProcessorType, {0, 0, 100, 100});
    auto &processor = static_cast<TProcessor &>(*made);
    processor.fUMLNode = true;
    processor.fExplosionType = kTaskExplosion;
    processor.fChildDgm = 2;
    processor.SetDisplayName("Main board");
    both("processor", 6, kObjStandardMethod, processor);
    // Class 6 and version choice 3 give 6 + 96 = 102, written in the layout of 740.
    seed(target, "processor-740.bin",
         binary(6 | (3 << 5), kObjStandardMethod, [&](BinaryStream &s) { processor.WriteToFileForVersion(s, 740); }));

    made = MakeShapeOfType(kISRType, {0, 0, 60, 60});
    made->SetDisplayName("Timer");
    both("isr", 7, kObjStandardMethod, *made);

    made = MakeShapeOfType(kResourceType, {0, 0, 60, 60});
    static_cast<TResource &>(*made).fResourceStyle = kInOutPortResource;
    made->SetDisplayName("Port");
    both("resource", 8, kObjStandardMethod, *made);
}

// Class boxes, connections, relationships and subdiagrams in every binary layout and as XML
// (ClassShapeRecords; the mode numbers are the target's).
void classShapeSeeds()
{
    RegisterClassShapeClasses();
    // Takes a writing function instead of a shape, because the older layouts are written through
    // WriteToFileForVersion with a number of their own.
    auto binary = [](int mode, const std::function<void(BinaryStream &)> &write) {
        std::string bytes = streamSeed(mode, write);
        bytes.erase(1, 2); // the loader reads the type code before the shape
        return bytes;
    };
    auto xml = [](int mode, TDgmShape &shape) {
        TXMLNode root(kXmlDocument);
        TXMLNode *node = &root;
        shape.WriteToXML(node);
        return std::string(1, char(mode)) + root.WriteXMLToText();
    };
    std::unique_ptr<TDgmShape> made = MakeShapeOfType(kEntityType, {10, 10, 160, 120});
    auto &box = static_cast<TEntity &>(*made);
    box.fMethod = 26;
    box.SetEntryName("Order");
    box.SetDisplayName("Order");
    box.fClassType = 2;
    box.fClassPresentation = 3;
    box.fMultiplicity = 2;
    box.fAutoSizeOverride = true;
    box.SetClassParameters("T|U");
    box.SetStereoType("entity");
    AddListName(box.fAttrCompartmentStr, "id");
    AddListName(box.fOperCompartmentStr, "print");
    AddListName(box.fPropertyCompartmentStr, "colour");
    AddListName(box.fEventCompartmentStr, "changed");
    AddListName(box.fPortStrs, "p|LeftBottom|Left");
    // Both interface rectangles lie outside the box, which covers 10 to 160 across and 10 to 120
    // down: the first to its right, the second below it at the left.
    box.AddInterface("ns:IPrint", {170, 20, 180, 30}, 2);
    box.AddInterface("IStore", {0, 130, 10, 140}, 3);
    AddToIDlst(box.fLinelst, 2, false);
    // The position in this list is the mode number, 0 to 6. An entry moved or inserted would pair
    // a layout with another layout's mode.
    const std::int16_t versions[] = {1300, 1100, 950, 905, 750, 650, 600};
    for (int i = 0; i < 7; ++i)
        seed("ClassShapeRecords", ("box-" + std::to_string(versions[i]) + ".bin").c_str(),
             binary(i, [&](BinaryStream &s) { box.WriteToFileForVersion(s, versions[i]); }));
    seed("ClassShapeRecords", "box.xml", xml(13, box));

    made = MakeShapeOfType(kConnectionType, {0, 0, 10, 10});
    auto &c = static_cast<TConnection &>(*made);
    c.fMethod = 26;
    c.SetPoints({{10, 10}, {80, 10}, {80, 60}});
    c.SetEntryName("1");
    c.SetDisplayName("owns");
    c.SetTerminationName("end");
    c.SetSecondCardinality("0..*");
    c.fNode1ExportControl = 3;
    c.fNode2Property = 6;
    AssignStrBlock(c.fRole1Name, "items");
    AssignStrBlock(c.fRole1Qualifier, "key");
    AssignStrBlock(c.fRole2Constraint, "ordered");
    c.SetStereoType("uses");
    // These continue the numbering at 7 and end at 9; the relationship takes 10, the subdiagram
    // 11, and the XML forms 13 to 16.
    const std::int16_t lineVersions[] = {1300, 700, 600};
    for (int i = 0; i < 3; ++i)
        seed("ClassShapeRecords", ("connection-" + std::to_string(lineVersions[i]) + ".bin").c_str(),
             binary(7 + i, [&](BinaryStream &s) { c.WriteToFileForVersion(s, lineVersions[i]); }));
    seed("ClassShapeRecords", "connection.xml", xml(14, c));

    made = MakeShapeOfType(kRelationType, {20, 20, 100, 60});
    auto &r = static_cast<TRelation &>(*made);
    r.SetEntryName("owns");
    r.SetDisplayName("owns");
    r.SetInverseName("owned by");
    r.fDisplayInverseRelations = true;
    seed("ClassShapeRecords", "relation.bin", binary(10, [&](BinaryStream &s) { r.WriteToFile(s); }));
    seed("ClassShapeRecords", "relation.xml", xml(15, r));

    made = MakeShapeOfType(kPageShapeType, {20, 20, 100, 90});
    auto &p = static_cast<TPageShape &>(*made);
    p.fStyle = 3;
    p.fNumber = 4;
    p.SetEntryName("Sub");
    p.SetStereoType("pkg");
    seed("ClassShapeRecords", "subdiagram.bin", binary(11, [&](BinaryStream &s) { p.WriteToFile(s); }));
    seed("ClassShapeRecords", "subdiagram.xml", xml(16, p));
}

// States, transitions and structure nodes (StateShapeRecords; the mode numbers are the target's):
// a state in the layouts of versions 1300, 1100 and 900 and as XML, with sections, an action, an
// icon and a picture; a transition with its label and causal sequence; a structure node.
void stateShapeSeeds()
{
    RegisterStateShapeClasses();
    auto binary = [](int mode, const std::function<void(BinaryStream &)> &write) {
        std::string bytes = streamSeed(mode, write);
        bytes.erase(1, 2); // the loader reads the type code before the shape
        return bytes;
    };
    auto xml = [](int mode, TDgmShape &shape) {
        TXMLNode root(kXmlDocument);
        TXMLNode *node = &root;
        shape.WriteToXML(node);
        return std::string(1, char(mode)) + root.WriteXMLToText();
    };
    std::unique_ptr<TDgmShape> made = MakeShapeOfType(kStateType, {10, 10, 130, 90});
    auto &state = static_cast<TState &>(*made);
    // The state is filled once and written in three binary layouts and as XML; after that it is
    // changed and used again for the choreography seed.
    state.fMethod = 27;
    state.fStateType = kInteractionState;
    state.SetEntryName("Pay");
    state.SetDisplayName("Pay|bill");
    state.SetActionName("charge");
    state.fIconNum = 1150;
    state.fEntryType = 13;
    state.fNumber = 4;
    state.fChildDgm = 2;
    state.fExplosionType = 6;
    state.AddConcurrentSection("upper", 12);
    state.AddConcurrentSection("lower", 40);
    state.SetFileName("pay.std");
    state.SetKey("K");
    AddToIDlst(state.fLinelst, 3, false);
    state.fPicture = CreateSizedBitmap(3, 2);
    state.fPicture->image().fill(QColor(10, 200, 30));
    // As with the class boxes, the position is the mode: 0, 1 and 2. The transition has 3, the
    // structure node 4, and the XML forms 5 to 7.
    const std::int16_t versions[] = {1300, 1100, 900};
    for (int i = 0; i < 3; ++i)
        seed("StateShapeRecords", ("state-" + std::to_string(versions[i]) + ".bin").c_str(),
             binary(i, [&](BinaryStream &s) { state.WriteToFileForVersion(s, versions[i]); }));
    seed("StateShapeRecords", "state.xml", xml(5, state));
    state.fMethod = 32;
    state.fStateType = 64;
    state.fEntryType = 10002;
    // The picture is replaced by an empty bitmap and not by a null pointer, so the state still has
    // a bitmap object while it is written.
    state.fPicture = std::make_unique<TMyBitmap>();
    seed("StateShapeRecords", "choreography.bin", binary(0, [&](BinaryStream &s) { state.WriteToFile(s); }));

    made = MakeShapeOfType(kTransitionType, {0, 0, 10, 10});
    auto &t = static_cast<TTransition &>(*made);
    t.fMethod = 29;
    t.SetPoints({{10, 10}, {90, 10}, {90, 60}});
    t.SetDisplayName("event");
    t.SetActionName("Increasing");
    t.SetTerminationName("out");
    t.fCausalSequence = 3;
    t.fDisplayNameRect = {40, 0, 80, 10};
    t.fActionNameRect = {40, 12, 80, 24};
    // Covers the two label rectangles above: 0 to 10 and 12 to 24 together make 0 to 24.
    t.fTransitionRect = {40, 0, 80, 24};
    t.fNode1ID = 2;
    seed("StateShapeRecords", "transition.bin", binary(3, [&](BinaryStream &s) { t.WriteToFile(s); }));
    seed("StateShapeRecords", "transition.xml", xml(6, t));

    made = MakeShapeOfType(kIsAType, {20, 20, 50, 44});
    auto &node = static_cast<TIsA &>(*made);
    node.fRelationshipType = 7;
    node.SetEntryName("Kind");
    AddToIDlst(node.fLinelst, 5, false);
    seed("StateShapeRecords", "structure.bin", binary(4, [&](BinaryStream &s) { node.WriteToFile(s); }));
    seed("StateShapeRecords", "structure.xml", xml(7, node));
}

void dictionarySeeds()
{
    TDataDoc doc;
    doc.SetInfoDefaults();
    doc.fState.TreeStructure = true;
    doc.SetTextTemplate(1, "Header", "first\rsecond");
    doc.fDocumentReferences = {{"orders.ERD", "MERD"}};
    // The names combine the separators an entry name can carry here: an apostrophe, a point and a
    // colon, next to plain names such as Order and Base that form their first part.
    const char *names[] = {"Order", "Order'date", "Order.ship", "Customer", "Base", "Base'id", "Item", "Sales:Line"};
    for (const char *name : names) {
        TDDEntry *e = doc.AddEntry(name);
        e->Definition = std::string("About ") + name + "\r<b>";
        e->Type = 0x1000;
    }
    // Entries are looked up again by name after the loop, so no pointer is kept from one AddEntry
    // to the next.
    doc.EntryAt(doc.FindEntryID("Order"))->Composition = "^Base\r";
    // The second argument goes with the kind of list: true here, where SetEntryReference fills it,
    // and false below, where SetTargetRef does.
    doc.EntryAt(doc.FindEntryID("Item"))->References = entryrefs::NewList(1, true);
    entryrefs::SetEntryReference(doc.EntryAt(doc.FindEntryID("Item"))->References, 1, {1, 14, "Item box"});
    TXMLNode tree(kXmlDocument);
    TXMLNode *root = tree.CreateChildNode(0, kXmlElement);
    root->SetAttribute("Name", "Quorvane");
    doc.BuildXML(*root);
    seed("DictionaryXml", "data-dictionary", tree.WriteXMLToText());

    TDictDoc rqt("MRQT");
    rqt.AddEntry("R1");
    TDDEntry *child = rqt.AddEntry("R1.1");
    TypedBlock parents = entryrefs::NewList(1, false);
    entryrefs::SetTargetRef(parents, 1, {0, ">R1", "R1"});
    // A requirement keeps its parents in the composition string as the raw bytes of a list. Such
    // bytes can include zeros, so pointer and length are passed together.
    child->Composition.assign(reinterpret_cast<const char *>(parents.data()),
                              static_cast<std::size_t>(parents.allocatedSize()));
    TXMLNode rqtTree(kXmlDocument);
    TXMLNode *rqtRoot = rqtTree.CreateChildNode(0, kXmlElement);
    rqtRoot->SetAttribute("Name", "Quorvane");
    rqt.BuildXML(*rqtRoot);
    seed("DictionaryXml", "requirements", rqtTree.WriteXMLToText());

    // The reference is taken after the last entry has been added to doc, and child is likewise
    // used with no later AddEntry on rqt.
    const TDDEntry &item = *doc.EntryAt(doc.FindEntryID("Item"));
    seed("DictionaryEntryRecord", "dictionary-entry",
         streamSeed(0, [&](BinaryStream &s) { WriteEntryRecord(item, s); }));
    seed("DictionaryEntryRecord", "requirement-entry",
         streamSeed(1, [&](BinaryStream &s) { WriteEntryRecord(*child, s); }));
    TDDEntry empty;
    InitEntry(empty, true);
    seed("DictionaryEntryRecord", "empty-entry", streamSeed(0, [&](BinaryStream &s) { WriteEntryRecord(empty, s); }));
}

// Text lists as the entry text list writes them (one per flags byte the target reads), with the
// keywords only the import knows.
void dictionaryImportSeeds()
{
    TDataDoc doc;
    doc.fDefaults.ListEntriesInComposition = true;
    doc.AddEntry("Order")->Composition = "Customer + {Line}\r";
    // The percent sign stands in ordinary text, though the list format starts its keywords with
    // one, and the definition ends with an empty line.
    doc.AddEntry("Customer")->Definition = "Buys 100% of it\r\r";
    doc.AddEntry("Line");
    doc.AddEntry("Old:Part")->Definition = "Open\rClose\r#Notes\rtext\r##";
    std::string list;
    EntryTextWriter writer(doc, list);
    // Order and Old:Part are the entries written directly. Order's composition names Customer and
    // Line, which is what the ListEntriesInComposition option set above applies to. Both calls
    // write into the same list.
    writer.WriteEntryAsText(*doc.EntryAt(doc.FindEntryID("Order")));
    writer.WriteEntryAsText(*doc.EntryAt(doc.FindEntryID("Old:Part")));
    const std::string extra = "\r%DFD \"a.dfd\"\r%NAMESPACE \"Sales\" \"d\" \"c:\\s\" \"\" \"Generate\"\r"
                              "%TEMPLATE 1 \"T\"\r#Details\rPriority: $$Integer\r##\r%PACKAGE \"p\"\r"
                              "%DICTIONARYREPORT \"x.rp\"\r%NAME A\r%REFERENCES\rDFD(PROCESS) \"a.dfd\" \"A\"\r";
    // The mode byte is zero, so it is made with a count of 1; as a plain literal it would be lost.
    seed("DictionaryImport", "list", std::string(1, '\x00') + list);
    // The first byte is a set of flags: 34 hexadecimal is 4 + 16 + 32. The extra text begins with
    // a line end, so its first keyword starts a line of its own.
    seed("DictionaryImport", "list-replace-mapped", std::string(1, '\x34') + list + extra);
    seed("DictionaryImport", "check-only", std::string(1, '\x02') + list + extra);
    // Flags 60 hexadecimal, 32 + 64, with a text of mistakes: a definition given twice, a template
    // number of 101, a bracket left open and an empty design name.
    seed("DictionaryImport", "errors",
         std::string(1, '\x60')
             + "%NAME A?\r%DEFINITION\rx\r%DEFINITION\ry\r%TEMPLATE 101 \"T\"\r"
               "%NAME B\r%COMPOSITION\r(C\r%DESIGN \"\"\r");
    doc.fState.PercentKeywordStyle = true;
    TDictDoc rqt("MRQT");
    rqt.AddEntry("R1")->Definition = "Shall work";
    std::string requirements;
    EntryTextWriter rqtWriter(rqt, requirements);
    rqtWriter.WriteEntryAsText(*rqt.EntryAt(rqt.FindEntryID("R1")));
    seed("DictionaryImport", "requirements", std::string(1, '\x01') + requirements);
}

// Compositions as the class dialogs write them (member lines with their marks, properties last),
// and the structured notation with every bracket, mark and comment.
void compositionSeeds()
{
    // The entry is built up by the program's own composition calls, so the seed has the line form
    // and marks they produce; the two texts below are written out by hand.
    TDDEntry entry;
    AppendCompositionLine(entry, "^", "Base");
    AppendCompositionLine(entry, "!", "Printable");
    AppendCompositionLine(entry, "*", "Order'Id");
    AppendCompositionLine(entry, "", "Order$Total");
    AddMemberToComposition(entry, "@", "Order'Customer");
    seed("Composition", "class-members", entry.Composition);
    seed("Composition", "structure",
         "Order'Id + Date + { Line <one per product> } + [ Cash | Card | Invoice ] + ( Note , Memo ) + &Peer #");
    seed("Composition", "operations", "Open(a, b)\rClose\rOrder-Changed\r#Notes\rtext\r##");
}

// Diagram documents as the program writes them: the binary file in its current form and in two
// older versions, and the XML form.
void diagramSeeds()
{
    fuzz::setUpOptions();
    fuzz::setUpShapes();
    // Fills a document with one of each thing the file can hold. It serves the three binary
    // versions and both XML documents, so a change here alters seeds of three fuzz targets.
    auto fill = [](TMultiDoc &doc) {
        DgmRec &first = *doc.Diagram(1);
        first.DiagramTitle = "Context";
        first.DiagramNumber = "0";
        first.Comment = "a comment\rsecond line";
        first.Fields[0] = "Rev A";
        auto add = [&doc](std::int16_t code, const std::string &name) -> TDgmShape * {
            std::unique_ptr<TDgmShape> shape = CloneShapeOfType(code);
            shape->SetEntryName(name);
            shape->SetDisplayName(name);
            TDgmShape *raw = shape.get();
            // The raw pointer is taken before this call because the document takes the shape over.
            // When the document refuses it, the result is null and the caller must leave it alone.
            return doc.AddShapeToDiagram(shape, true) ? raw : nullptr;
        };
        TDgmShape *from = add(kPathType, "From");
        TDgmShape *to = add(kCBarType, "To");
        auto *line = dynamic_cast<TLineSegment *>(add(kLineSegmentType, "joins"));
        // A dynamic_cast of a null pointer is null too, so this covers a refused shape as well as
        // one of another class.
        if (line && from && to) {
            line->SetPoints({{10, 10}, {60, 40}});
            // The ends are joined by identifier, read after both shapes are in the document.
            line->fNode1ID = from->fIdentifier;
            line->fNode2ID = to->fIdentifier;
        }
        add(kCaptionType, "A caption");
        const std::int16_t child = doc.AddDiagram(1, "Child", 1);
        // Shapes are added to the current level, so it is switched to the child for one text and
        // then set back to 1.
        doc.CurrentLevel = child;
        add(kTextType, "Text");
        doc.CurrentLevel = 1;
        doc.AddDiagram(1, "Gone", 2);
        // The diagram added last is number 3, after the first one and the child. Clearing it
        // leaves an empty record in the list.
        doc.ClearDiagramRecord(3);
        doc.fNoteText = "note";
        TypedBlock icon;
        AllocBlock(icon, 128);
        icon.setByteAt(0, 0xF0);
        doc.SetUserIcon(10000, std::move(icon));
        doc.NumberOfIcons = 1;
        QImage image(3, 2, QImage::Format_RGB32);
        image.fill(QColor(10, 20, 30));
        doc.SetPicture(11000, std::make_unique<TMyBitmap>(image));
        doc.SetPicture(11002, std::make_unique<TMyBitmap>(image));
        // Pictures 11000 and 11002 are set and 11001 is left out; the count is 3 because it runs
        // to the last one.
        doc.NumberOfPictures = 3;
        doc.TitleBlock.RowCount = 1;
        doc.TitleBlock.Rows[0].Columns[0].Text = "%%DIAGRAMTITLE";
        doc.TitleBlock.PicturePosition = 1;
        doc.TitleBlock.PictureImage = std::make_unique<TMyBitmap>(image);
        // Derives the pixel text from the image just set, so the two describe the same picture.
        doc.TitleBlock.PictureImage->GetPixelString(doc.TitleBlock.PictureStr);
    };
    for (const std::int16_t version : {std::int16_t(1300), std::int16_t(800), std::int16_t(700)}) {
        fuzz::FuzzDiagramDocument doc;
        fill(doc);
        doc.FileVersion = version;
        const std::string file = fuzz::scratchFile("seed-diagram.dfd");
        QFile::remove(QString::fromStdString(file));
        doc.SaveAsFile(platform::FilePath::fromFileSystem(file), false);
        std::string bytes;
        ReadFileBytes(QString::fromStdString(file), bytes);
        seed("DiagramDocumentFile", ("version" + std::to_string(version)).c_str(), bytes);
        // A clipboard document file is a diagram document of its kind: the same seeds feed the paste.
        seed("PasteClipboardDocument", ("version" + std::to_string(version)).c_str(), bytes);
    }
    TitleBlockRec title;
    title.RowCount = 2;
    title.Rows[0].ColCount = 3;
    title.Rows[1].Columns[0].Text = "%%PAGENUMBER of %%FILENAME";
    title.DiagramParameterField[0] = "Author";
    title.DiagramParameterChoice[0] = "Rev <A,B>";
    // Writes the record without a mode byte, which is why streamSeed does not serve here. It
    // captures the title by reference, so the second call below includes the picture added in
    // between.
    auto titleSeed = [&title]() {
        QByteArray data;
        QBuffer buffer(&data);
        buffer.open(QIODevice::WriteOnly);
        BinaryStream stream(&buffer);
        WriteTitleBlockRecord(title, stream);
        return data.toStdString();
    };
    seed("TitleBlockRecord", "plain", titleSeed());
    QImage logo(4, 3, QImage::Format_RGB32);
    logo.fill(QColor(90, 80, 70));
    title.PictureImage = std::make_unique<TMyBitmap>(logo);
    title.PictureImage->GetPixelString(title.PictureStr);
    seed("TitleBlockRecord", "picture", titleSeed());

    for (const char *type : {"MDFD", "MERD"}) {
        fuzz::FuzzDiagramDocument doc(type);
        fill(doc);
        doc.DoWriteToXML("NODETREE");
        // DoWriteToXML returns nothing here; its tree is fetched by this call and then owned by
        // the pointer. It is taken in the same round, before another document writes a tree.
        const std::unique_ptr<TXMLNode> tree = TakeDiagramXMLTree();
        seed("DiagramDocumentXml", type, tree->WriteXMLToText());
    }
}

// A team dictionary's shared file (its zero runs folded), as the first save creates it.
void teamFileSeeds()
{
    // Registers the team parts before a document of the team kind is made.
    RegisterTeamParts();
    std::unique_ptr<TDocument> made = MakeDataDictionary(nullptr, DocumentKind::TeamDictionary);
    auto &doc = static_cast<TDataDoc &>(*made);
    doc.fState.SaveHistory = true;
    for (const char *name : {"Order", "Customer", "Invoice", "Sales:Line"}) {
        TDDEntry *e = doc.AddEntry(name);
        e->Definition = std::string("Definition of ") + name + "\r";
        e->Composition = "Customer + Date\r";
    }
    doc.fDocumentReferences = {{"orders.ERD", "MERD"}};
    doc.fNoteText = "A shared note";
    const std::string path = fuzz::scratchFile("Shared.tdd");
    // With the old file gone, the save creates the shared file anew instead of working on an
    // existing one.
    QFile::remove(QString::fromStdString(path));
    doc.SaveAsFile(platform::FilePath::fromFileSystem(path), false);
    QFile file(QString::fromStdString(path));
    file.open(QIODevice::ReadOnly);
    const QByteArray bytes = file.readAll();
    // The file holds zero bytes, so the length is passed along with the data; a plain C string
    // would stop at the first one.
    seed("TeamFile", "new-team-dictionary",
         fuzz::foldZeroRuns(std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()))));
}

// Dictionary files (their zero runs folded) and the defaults in XML, as the program writes them.
void dictionaryFileSeeds()
{
    // Saves under a fresh scratch name and returns the file's bytes unfolded. The version 1200
    // seed below depends on that, since it works with offsets in the real file.
    const auto saved = [](TDataDoc &doc, const char *name) {
        const std::string path = fuzz::scratchFile(name);
        QFile::remove(QString::fromStdString(path));
        doc.SaveAsFile(platform::FilePath::fromFileSystem(path), false);
        QFile file(QString::fromStdString(path));
        file.open(QIODevice::ReadOnly);
        const QByteArray bytes = file.readAll();
        return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    };
    std::unique_ptr<TDocument> made = MakeDataDictionary(nullptr, DocumentKind::Dictionary);
    auto &empty = static_cast<TDataDoc &>(*made);
    seed("DictionaryFile", "new-dictionary", fuzz::foldZeroRuns(saved(empty, "Empty.dd")));

    std::unique_ptr<TDocument> furnished = MakeDataDictionary(nullptr, DocumentKind::Dictionary);
    auto &doc = static_cast<TDataDoc &>(*furnished);
    for (const char *name : {"Order", "Order'date", "Customer", "Base", "Sales:Line"}) {
        TDDEntry *e = doc.AddEntry(name);
        e->Definition = std::string("About ") + name + "\r";
        e->Composition = "Customer + Date\r";
        e->Type = 0x800;
    }
    doc.AddEntryReference(*doc.EntryAt(doc.FindEntryID("Order")), 1, 14, "Order box");
    // The ID is looked up once the last entry is in, and then serves the document's selection as
    // well as the entry.
    const std::int32_t order = doc.FindEntryID("Order");
    doc.fState.SelectionID = order;
    doc.EntryAt(order)->SelectionID = -1;
    doc.fDocumentReferences = {{"orders.ERD", "MERD"}};
    doc.fNoteText = "A note";
    doc.SetTextTemplate(1, "Header", "first\rsecond");
    doc.fNamespaces[2].Name = "Sales";
    SetNamespaceAccess(doc.fNamespaces[2], "ReadWrite");
    doc.fDefaults.NumberOfCodeFolders = 2;
    doc.fRootPaths[1].LinuxPath = "/shared";
    const std::string file = saved(doc, "Furnished.dd");
    seed("DictionaryFile", "furnished-dictionary", fuzz::foldZeroRuns(file));

    // The same as a version 1200 program wrote it: the namespace table of 1,001 records.
    std::string old = file;
    // Going through uint8 first keeps a byte above 7F from being extended to a negative number,
    // which would spoil the sum of the four parts.
    const auto b = [&](std::size_t i) { return std::uint32_t(std::uint8_t(old[136 + i])); };
    // Bytes 136 to 139 hold a length, high byte first, and the body begins that far behind byte
    // 140. Bytes 00 00 01 00 mean 256, so the body would begin at 396.
    const std::size_t body = 140 + (b(0) << 24 | b(1) << 16 | b(2) << 8 | b(3));
    // The version is stored low byte first at this place: 1200 is 04B0 hexadecimal, so B0 comes
    // before 04.
    old[body] = char(1200 & 0xFF);
    old[body + 1] = char(1200 >> 8);
    // Keeps the first 1,001 records of 934 bytes in the table that starts 11,795 bytes into the
    // body, and removes the next 3,736,000 bytes, which is 4,000 records. Folding has to wait
    // until this is done.
    old.erase(body + 11795 + 1001 * 934, 3736000);
    seed("DictionaryFile", "version-1200", fuzz::foldZeroRuns(old));

    TXMLNode tree(kXmlDocument);
    TXMLNode *root = tree.CreateChildNode(0, kXmlElement);
    root->SetAttribute("Name", "Quorvane");
    doc.BuildXML(*root);
    seed("DictionaryDefaultsXml", "furnished-dictionary", tree.WriteXMLToText());
}

// The diagram import: texts our own writers make from documents of each kind (the first byte
// chooses the kind the fuzz target imports into), and damaged variants of them.
void diagramImportSeeds()
{
    fuzz::setUpOptions();
    fuzz::setUpShapes();
    struct Kind {
        char byte;
        const char *type;
        std::int16_t node;
        std::int16_t line;
    };
    // Ties together the first byte of the seed, the document type, the shape used for both nodes
    // and the line that joins them. The line class must derive from TLine, or the cast below gives
    // null and the nodes stay unjoined.
    for (const Kind &kind : {Kind{0, "MDFD", kProcessType, kFlowType}, Kind{1, "MERD", kEntityType, kConnectionType},
                             Kind{3, "MSTD", kStateType, kTransitionType}, Kind{5, "MTSK", kTaskType, 31}}) {
        fuzz::FuzzDiagramDocument doc(kind.type);
        doc.fDocInfo.WindowsStdTextFont = "Arial";
        doc.fDocInfo.WindowsStdTextSize = 10;
        doc.Diagram(1)->DiagramTitle = "Context";
        doc.Diagram(1)->DiagramNumber = "1";
        auto add = [&doc](std::int16_t code, SRect extent, const std::string &name) -> TDgmShape * {
            std::unique_ptr<TDgmShape> shape = CloneShapeOfType(code);
            shape->fExtentRect = extent;
            // The centre is computed from the extent just assigned. The line further down uses
            // these centres as its end points; for First they are 130 and 140.
            shape->CalcCenter();
            shape->SetEntryName(name);
            shape->SetDisplayName(name);
            TDgmShape *raw = shape.get();
            return doc.AddShapeToDiagram(shape, true) ? raw : nullptr;
        };
        TDgmShape *a = add(kind.node, {100, 100, 160, 180}, "First");
        TDgmShape *b = add(kind.node, {100, 300, 160, 380}, "Second");
        auto *line = dynamic_cast<TLine *>(add(kind.line, {0, 0, 10, 10}, "joins"));
        if (a && b && line) {
            line->SetPoints({a->fPos, b->fPos});
            TMultiCmd command(0, nullptr, &doc);
            // AttachLine gets copies of the two centres, so the shapes' own positions cannot
            // change through them.
            SPoint p = a->fPos, q = b->fPos;
            AttachLine(command, *line, *a, true, p);
            AttachLine(command, *line, *b, false, q);
            // The extent is computed last, after attaching may have moved the ends of the line.
            line->CalcExtent();
        }
        auto *caption = dynamic_cast<TCaption *>(add(kCaptionType, {10, 10, 30, 200}, ""));
        if (caption)
            caption->fCaptionText = "A caption\r\nof two lines";
        const std::int16_t child = doc.AddDiagram(0, "Child", 0);
        doc.CurrentLevel = child;
        add(kTextType, {10, 10, 30, 100}, "Text");
        doc.CurrentLevel = 1;
        TypedBlock icon;
        AllocBlock(icon, 128);
        icon.setByteAt(0, 0xF0);
        doc.SetUserIcon(10000, std::move(icon));
        doc.NumberOfIcons = 1;
        const std::string text = std::string(1, kind.byte) + DiagramImportTextOf(doc);
        seed("DiagramImport", kind.type, text);
        // Keeps the first two thirds, so a text of 300 bytes is cut to 200, wherever that falls.
        // The kind byte at the front survives.
        std::string cut = text.substr(0, text.size() * 2 / 3);
        seed("DiagramImport", (std::string(kind.type) + "-cut").c_str(), cut);
    }
}

// The models' own files and the picture readers (ModelSeeds.cpp).
void modelSeeds(void (*seed)(const char *, const char *, const std::string &));

namespace {

// Requirement files (their zero runs folded), as the program writes them.
void requirementFileSeeds()
{
    const auto saved = [](TRqtDoc &doc, const char *name) {
        const std::string path = fuzz::scratchFile(name);
        QFile::remove(QString::fromStdString(path));
        doc.SaveAsFile(platform::FilePath::fromFileSystem(path), false);
        QFile file(QString::fromStdString(path));
        file.open(QIODevice::ReadOnly);
        const QByteArray bytes = file.readAll();
        return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    };
    // Starts with cleared slots, so documents made earlier in the run do not take up room here.
    ResetDocumentSlots();
    std::unique_ptr<TDocument> made = MakeRequirementDocument(nullptr, DocumentKind::Requirement);
    auto &empty = static_cast<TRqtDoc &>(*made);
    seed("RequirementFile", "new-requirements", fuzz::foldZeroRuns(saved(empty, "Empty.rqt")));

    // The first document still exists at this point, so a free slot is looked for before a second
    // one is made.
    FindFreeRqtSlot();
    std::unique_ptr<TDocument> furnished = MakeRequirementDocument(nullptr, DocumentKind::Requirement);
    auto &doc = static_cast<TRqtDoc &>(*furnished);
    doc.fDocumentReferences = {{"orders.DFD", "MDFD"}};
    // The reference list was assigned directly, so the document is told of the change.
    doc.DocumentReferencesChanged();
    for (const char *name : {"Core:Login", "Core:Logout", "Web:Pages.Home"}) {
        TDDEntry *e = doc.AddEntry(name);
        e->Definition = "#Details\rPriority: High\r##\r#Description\rAbout it.\r##\r";
        TypedBlock parents = entryrefs::NewList(1, false);
        entryrefs::SetTargetRef(parents, 1, {1, "Context", "Billing"});
        e->Composition.assign(reinterpret_cast<const char *>(parents.data()),
                              static_cast<std::size_t>(parents.allocatedSize()));
        e->References = entryrefs::NewList(1, false);
        // The entry's own references use the target form here, as the parents do; in
        // dictionarySeeds the References list is made with true and filled by SetEntryReference.
        entryrefs::SetTargetRef(e->References, 1, {-26, "Customer", ""});
    }
    doc.fNoteText = "A note";
    doc.fRqtDefaults.VerifyTemplates = "X";
    doc.SetTextTemplate(2, "Use Case", "#Description\r##\r");
    seed("RequirementFile", "furnished-requirements", fuzz::foldZeroRuns(saved(doc, "Furnished.rqt")));
    // Both documents are destroyed before the slots are reset, so their destructors run while the
    // slots are still as the documents left them.
    made.reset();
    furnished.reset();
    ResetDocumentSlots();
}

// Object documents of each file form: before 610 (short record, no bar switches), before 1000 (no
// events) and now, with objects, a message, bars, switches and events.
void objectDiagramSeeds()
{
    fuzz::setUpShapes();
    for (const std::int16_t version : {std::int16_t(1300), std::int16_t(900), std::int16_t(600)}) {
        TOBJDoc doc;
        doc.IOBJDoc(0);
        doc.Method = ObjectView::Sequence;
        doc.Rec.Reserved = 3;
        doc.SetAutoBars(1, true);
        TypedBlock events;
        AddListName(events, "20|H||1|500|H||1");
        AddListName(events, "Start|0 ms|100");
        doc.SetEventList(1, std::move(events));
        std::vector<TObj *> objects;
        for (const std::int16_t x : {std::int16_t(100), std::int16_t(300)}) {
            std::unique_ptr<TDgmShape> shape = CloneShapeOfType(kObjType);
            shape->SetEntryName(x == 100 ? "A" : "B");
            shape->fMethod = ObjectView::Sequence;
            shape->fPos = {x, 68};
            shape->SetExtentRect(18, 36);
            auto *object = static_cast<TObj *>(shape.get());
            object->fBodyRect = object->fExtentRect;
            // For version 600 the shape is not added and is destroyed at the end of this pass. The
            // list of objects then stays empty, and the message below is left out too.
            if (version >= 800) {
                // A narrow bar around the object's middle: for x = 100 it runs from 98 to 102
                // across and from 120 to 140 down. The message below is drawn at 120, where the
                // bars begin.
                object->AddTimeBarAt(1, SRect{static_cast<std::int16_t>(x - 2), 120, static_cast<std::int16_t>(x + 2),
                                              140});
                doc.AddShapeToDiagram(shape, true);
                // The document owns the shape from here on, so the plain pointer stays usable for
                // joining the message.
                objects.push_back(object);
            }
        }
        if (objects.size() == 2) {
            std::unique_ptr<TDgmShape> shape = CloneShapeOfType(kObjConnectType);
            auto *line = static_cast<TObjConnect *>(shape.get());
            line->SetEntryName("A.run");
            line->SetPoints({{100, 120}, {300, 120}});
            line->fNode1ID = objects[0]->fIdentifier;
            line->fNode2ID = objects[1]->fIdentifier;
            line->CalcExtent();
            doc.AddShapeToDiagram(shape, true);
            // The connection is recorded on both sides: the line knows its two objects, and each
            // object lists the line. The identifier is read after the line is in the document.
            AddToIDlst(objects[0]->fLinelst, line->fIdentifier, false);
            AddToIDlst(objects[1]->fLinelst, line->fIdentifier, false);
        }
        doc.FileVersion = version;
        const std::string file = fuzz::scratchFile("seed-objects.obj");
        QFile::remove(QString::fromStdString(file));
        doc.SaveAsFile(platform::FilePath::fromFileSystem(file), false);
        std::string bytes;
        ReadFileBytes(QString::fromStdString(file), bytes);
        seed("ObjectDiagramFile", ("version" + std::to_string(version)).c_str(), bytes);
    }
}

// Screen models: a new document and one with a caption, a closed shape and a path on two screens,
// its browse settings changed and one verification option off.
void screenFileSeeds()
{
    fuzz::setUpShapes();
    const auto saved = [](TScreenDoc &doc, const char *name) {
        const std::string file = fuzz::scratchFile(name);
        QFile::remove(QString::fromStdString(file));
        doc.SaveAsFile(platform::FilePath::fromFileSystem(file), false);
        std::string bytes;
        ReadFileBytes(QString::fromStdString(file), bytes);
        return bytes;
    };
    TScreenDoc empty;
    empty.IScreenDoc(kScreenDocumentKind);
    empty.SetPageCount(1, 1);
    seed("ScreenDocumentFile", "new-screen", saved(empty, "seed-empty.srn"));

    TScreenDoc doc;
    doc.IScreenDoc(kScreenDocumentKind);
    doc.SetPageCount(1, 1);
    // Two settings are moved one each way, one switched on and one off, so the file differs from
    // the new document's in both directions.
    doc.Settings.Set(ScreenSettingBlock::BrowseWithoutScript, true);
    doc.Settings.Set(ScreenSettingBlock::ErrDuplicateName, false);
    for (const std::int16_t type :
         {std::int16_t(kCaptionType), std::int16_t(kLineSegmentType), std::int16_t(kPathType)}) {
        std::unique_ptr<TDgmShape> shape = CloneShapeOfType(type);
        // Just the path shape gets a name; the caption and the line have empty ones.
        shape->SetEntryName(type == kPathType ? "Next" : "");
        shape->fPos = {120, 80};
        shape->SetExtentRect(20, 40);
        doc.AddShapeToDiagram(shape, true);
    }
    const std::int16_t second = doc.AddDiagram(doc.CurrentLevel, "Second", 0);
    // AddDiagram can fail, and then there is no second screen to switch to, so the level is
    // changed for a positive number alone.
    if (second > 0) {
        doc.SetCurrentLevel(second);
        std::unique_ptr<TDgmShape> shape = CloneShapeOfType(kCaptionType);
        shape->fPos = {60, 60};
        shape->SetExtentRect(10, 30);
        doc.AddShapeToDiagram(shape, true);
    }
    seed("ScreenDocumentFile", "furnished-screen", saved(doc, "seed-furnished.srn"));
}

// Fields, menus and buttons (ScreenWidgetRecords; the mode numbers are the target's): a combo box
// with choices, a pull-down menu with a submenu, an image button with a timer, each in binary and
// as XML.
void screenWidgetSeeds()
{
    RegisterScreenWidgets();
    auto binary = [](int mode, TDgmShape &shape) {
        std::string bytes = streamSeed(mode, [&shape](BinaryStream &s) { shape.WriteToFile(s); });
        bytes.erase(1, 2); // the loader reads the type code before the shape
        return bytes;
    };
    auto xml = [](int mode, TDgmShape &shape) {
        TXMLNode root(kXmlDocument);
        TXMLNode *node = &root;
        shape.WriteToXML(node);
        return std::string(1, char(mode)) + root.WriteXMLToText();
    };
    std::unique_ptr<TDgmShape> made = MakeShapeOfType(kFieldType, {10, 10, 130, 34});
    auto &field = static_cast<TField &>(*made);
    field.SetEntryName("Colour");
    field.SetDisplayName("Red");
    field.fStyleValue = 4;
    field.fChoice = "Red,Green,Blue";
    field.fMenuIsOpen = true;
    // Equals the bottom of the rectangle the field was made with, 34, the height to return to when
    // the open list closes.
    field.fExtentBottomMenuClosed = 34;
    field.fComment = "pick|one";
    seed("ScreenWidgetRecords", "field.bin", binary(0, field));
    seed("ScreenWidgetRecords", "field.xml", xml(3, field));

    made = MakeShapeOfType(kMenuType, {10, 10, 110, 37});
    auto &menu = static_cast<TMenuShape &>(*made);
    menu.SetEntryName("FileMenu");
    menu.fStyleValue = 0;
    // Items are separated by bars and their parts by semicolons. A colon puts a command below a
    // heading, so File has two commands and Help has none; one item has an empty last part.
    menu.fCommandList = "File:Open;2;Second|File:Close;3;|Help;1;Shows help";
    menu.fMenuIsOpen = true;
    menu.fHoverOverCmd = 1;
    // Built from the command list just set, and before writing, so the shape holds both the text
    // and the lists made from it.
    menu.BuildDisplayLists(menu.fCommandList);
    seed("ScreenWidgetRecords", "menu.bin", binary(1, menu));
    seed("ScreenWidgetRecords", "menu.xml", xml(4, menu));

    made = MakeShapeOfType(kButtonType, {10, 10, 110, 40});
    auto &button = static_cast<TButtonShape &>(*made);
    button.SetEntryName("Go");
    button.fStyleValue = 9;
    button.fImageFilename = "missing.bmp";
    button.fMode = 2;
    button.fIconNum = 1000;
    seed("ScreenWidgetRecords", "button.bin", binary(2, button));
    seed("ScreenWidgetRecords", "button.xml", xml(5, button));
}

// Texts other programs and people write for the imports and the generated code.
void outsideTextSeeds()
{
    // Puts the byte that carries the target's choices in front of the text. The calls write it as
    // a sum of bits where several are set.
    const auto with = [](std::uint8_t first, const std::string &rest) { return std::string(1, char(first)) + rest; };
    // The calls contain a routine that calls itself, and report is called by one routine while the
    // last line excludes it.
    seed("ChildListImport", "calls",
         with(0, fuzz::joinFields({"main", "CHILD LIST\rmain CALLS init run\rrun CALLS step report\rstep CALLS step\r"
                                           "EXCLUDE report\r"})));
    // Flags 1 + 8 + 16 = 25. Entries end with the word END instead of a line end, and D calls A,
    // so one of the two starting names is itself called.
    seed("ChildListImport", "end-terminated",
         with(1 | 8 | 16, fuzz::joinFields({"A,B", "CHILD LIST END A CALLS B C END B CALLS C END D CALLS A END"})));
    // The same routine appears as mid and MID, in a text with blank lines ahead of the heading and
    // a last line without a call.
    seed("ChildListImport", "case-and-collapse",
         with(2 | 4, fuzz::joinFields({"", "  \r\rCHILD LIST\rTop CALLS mid MID\rmid CALLS leaf\rleaf\r"})));
    seed("CausalEquations", "equations",
         "// growth\rbirths = population * rate\r\ngrid = ARRAY(3, 4)\nstock[i] = stock[i - 1] * 2\r"
         "y = POWER(x, 2) + SQRT(z)\rlabel = 'high'\rok = a >= 1.5\r");
    seed("CausalEquations", "refused", "x = -1\ry = SQRT(ABS(x))\rx = 'open\rlabel = 'a\"%%SV\"x = 1'\r");
    // The header has seven columns. The first row has a quoted cell with a line break in it; the
    // second has mostly empty cells and a letter in Effort, where the defaults above have a
    // number.
    seed("MatrixImport", "comma",
         with(0, fuzz::joinFields({"#Details\rPriority: Low\rEffort: 1\r#Notes\rkept\r",
                                   "Name,Priority,Effort,Count,Date,Done,Description\r\n"
                                   "Login,High,2.5,3,2026-01-02,true,\"Two\rlines\"\r\n"
                                   "Logout,,x,,,,\r"})));
    seed("MatrixImport", "tab", with(1 | 0x10, fuzz::joinFields({"", "Name\tComments\tOther\rA\tnote\tz\rB\r"})));
    // In this form each cell takes a pair of numbers and a line of text. One text spans two lines
    // and has doubled quotes inside, so reading line by line would lose the place.
    seed("MatrixImport", "dif",
         with(2, fuzz::joinFields({"#Details\rPriority: Low\r",
                                   "TABLE\r\n0,1\r\n\"\"\r\nDATA\r\n0,0\r\n\"\"\r\n-1,0\r\nBOT\r\n"
                                   "1,0\r\n\"Name\"\r\n1,0\r\n\"Effort\"\r\n-1,0\r\nBOT\r\n1,0\r\n"
                                   "\"Two\nlines \"\"quoted\"\"\"\r\n0,2.5\r\nV\r\n-1,0\r\nEOD\r\n"})));
    // Ten target bytes, four of them, counting from the seventh, being three zeros and a 7
    // between; the explicit length keeps the zeros from ending the string early.
    const std::string targets = std::string("\x01\x02\x03\x04\x05\x06\x00\x07\x00\x00", 10);
    seed("DataExchangeImport", "by-column-comma", with(1, targets + fuzz::joinFields({"0", "1,a,x\r2,b,y\r3,c\r,d,"})));
    // The rows have two, four and three cells, and end with CR LF, LF and CR in turn.
    seed("DataExchangeImport", "by-row-tab-default",
         with(2 | 4, targets + fuzz::joinFields({"none", "1\t2\r\na\tb\tc\tz\n\t\t\r"})));
    // Purpose has a text that refers to A and B, and B's text refers to Purpose, so replacing
    // placeholders without a limit would go round in a circle.
    seed("CodeTemplates", "header",
         fuzz::joinFields({"/* %%GetData\"FileName\" by %%GetData\"UserName\"\r\n   %%GetData\"Purpose\"\r\n"
                           "   %%GetData\"ComputerDate\" %%GetData\"ItemName\" %%GetData\"Name\" */\r\n",
                           "Keeps %%GetData\"A\" and %%GetData\"B\"", "%%GetData\"B\"%%GetData\"B\"",
                           "%%GetData\"Purpose\"", "Head.txt"}));
    seed("CodeTemplates", "open-quote",
         fuzz::joinFields({"a %%GetData\"FileName\r b %%GetData\"", "", "", "", "../Head.txt"}));
}

} // namespace

// Runs the seed functions one after the other in a single process, so shared state such as the
// option file name, the options and the registered shape classes carries over from one to the
// next. Keep that in mind before changing the order.
int main(int argc, char **argv)
{
    // Without an accepted corpus folder nothing is written, and the program ends with code 2.
    if (!fuzz::startSeedWriter(argc, argv))
        return 2;
    typedBlockSeeds();
    xmlSeeds();
    xmlTreeSeeds();
    titleBlockSeeds();
    optionSeeds();
    userListSeeds();
    dataFileSeeds();
    textSeeds();
    pixelSeeds();
    documentSeeds();
    projectSeeds();
    zipSeeds();
    pictureSeeds();
    clipboardSeeds();
    lockSeeds();
    dictionaryFileSeeds();
    requirementFileSeeds();
    objectDiagramSeeds();
    screenFileSeeds();
    screenWidgetSeeds();
    teamFileSeeds();
    textSearchSeeds();
    shapeSeeds();
    sharedShapeSeeds();
    classShapeSeeds();
    structuredShapeSeeds();
    stateShapeSeeds();
    objectTaskShapeSeeds();
    dictionarySeeds();
    compositionSeeds();
    dictionaryImportSeeds();
    diagramSeeds();
    classModelSeeds();
    stateModelSeeds();
    diagramImportSeeds();
    modelSeeds(seed);
    outsideTextSeeds();
    return 0;
}
