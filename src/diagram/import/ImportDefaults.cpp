/*
 * Writes a diagram document as text in the import language. DiagramImportTextOf gives unnamed
 * shapes temporary names, appends a header and the shapes' own statements for each used diagram,
 * and ends with the table of icons and pictures. DefaultsLayoutOf decides by file type which
 * values the header's defaults line holds, and the document's edit rules supply the sizes. Shapes
 * write into the shared ReportBuffer, not into a string, so the buffer is emptied around each use.
 * CurrentLevel is moved from diagram to diagram and put back afterwards.
 */
#include "diagram/import/ImportDefaults.h"

#include "diagram/commands/ShapeReportRules.h"
#include "diagram/commands/TMultiCmd.h"
#include "diagram/model/ShapeIterators.h"
#include "diagram/model/ShapeModelRules.h"
#include "diagram/model/TMultiDoc.h"
#include "diagram/services/DiagramEditRules.h"
#include "diagram/services/SequenceBarSwitches.h"
#include "diagram/services/TimingEventLists.h"
#include "runtime/messages/MsgB.h"
#include "runtime/text/ReportBuffer.h"
#include "runtime/text/ShortStrings.h"
#include "runtime/xml/XMLNode.h"
#include "runtime/draw/MyBitmap.h"
#include "runtime/draw/PixelText.h"
#include "shapes/ShapeDocumentApi.h"
#include "shapes/base/TDgmShape.h"
#include "shapes/importlang/ImportTerms.h"
#include "shapes/importlang/ImportVocabulary.h"
#include "shapes/importlang/ImportWriter.h"
#include "shapes/storage/ShapeReport.h"

#include <utility>

namespace {

// Has to agree with the pwTiming row of kMethods, which gives "MOBJ" the same number.
constexpr std::int16_t kTimingMethod = 30;
constexpr MessageNumber kUnnamedListingPrefix = 2043; // "$Unnamed$-"
// A Comment or Fields line holds at most this much of its text.
constexpr std::size_t kPieceChars = 225;

struct MethodRow {
    const char *fileType;
    MessageNumber word;
    std::int16_t method;
};

// Read in both directions: DocumentMethodWord goes from number to word, MethodOfWord from word to
// number. Within one file type each word and each number occurs once, so the first match is the
// only one; a repeated entry would hide the later row. Across file types numbers do repeat, such
// as 26 for pwUML under three of them, so a lookup needs the file type too.
constexpr MethodRow kMethods[] = {
    {"MDFD", pwYourdonDeMarco, 21},
    {"MDFD", pwGaneSarson, 22},
    {"MDFD", pwActionDFD, 23},
    {"MERD", pwShlaerMellor, 1},
    {"MERD", pwCoadYourdon, 2},
    {"MERD", pwOSA, 3},
    {"MERD", pwOMT, 4},
    {"MERD", pwBooch, 5},
    {"MERD", pwChen, 6},
    {"MERD", pwInformationEngineering, 7},
    {"MERD", pwFusion, 11},
    {"MERD", pwJacobson, 12},
    {"MERD", pwUML, 26},
    {"CLAS", pwShlaerMellor, 1},
    {"CLAS", pwCoadYourdon, 2},
    {"CLAS", pwOSA, 3},
    {"CLAS", pwOMT, 4},
    {"CLAS", pwBooch, 5},
    {"CLAS", pwChen, 6},
    {"CLAS", pwInformationEngineering, 7},
    {"CLAS", pwFusion, 11},
    {"CLAS", pwJacobson, 12},
    {"CLAS", pwUML, 26},
    {"MSTD", pwMealy, 13},
    {"MSTD", pwMealyFromDictionary, 14},
    {"MSTD", pwMoore, 15},
    {"MSTD", pwMooreFromDictionary, 16},
    {"MSTD", pwHarel, 17},
    {"MSTD", pwHarelFromDictionary, 18},
    {"MSTD", pwStateTransitionGraph, 19},
    {"MSTD", pwShlaerMellorFromDictionary, 20},
    {"MSTD", pwPetriNetGraph, 24},
    {"MSTD", pwActivity, 27},
    {"MSTD", pwUseCase, 28},
    {"MSTD", pwCausalLoop, 29},
    {"MSTD", pwFlowChart, 31},
    {"MSTD", pwBusinessProcessModel, 32},
    {"MSTD", pwPertChart, 33},
    {"MOBJ", pwShlaerMellor, 1},
    {"MOBJ", pwBooch, 5},
    {"MOBJ", pwStandard, 9},
    {"MOBJ", pwInteraction, 10},
    {"MOBJ", pwFusion, 11},
    {"MOBJ", pwUML, 26},
    {"MOBJ", pwTiming, 30},
};

// The order of the keys is the order of the sizes on the defaults line. The values carry no labels
// there, so moving a key changes what each number means. A file type without sizes gives an empty
// list.
std::vector<DefaultSizeKey> sizeKeysOf(const std::string &type)
{
    using K = DefaultSizeKey;
    if (type == "MDFD")
        return {K::ProcessShapeDiameter, K::ExtEntityWidth, K::ExtEntityHeight, K::StoreWidth, K::StoreHeight};
    if (type == "MERD" || type == "CLAS")
        return {K::EntityWidth,    K::EntityHeight,    K::RelationWidth,
                K::RelationHeight, K::SubdiagramWidth, K::SubdiagramHeight};
    if (type == "MSTD")
        return {K::StateWidth, K::StateHeight, K::SubdiagramWidth, K::SubdiagramHeight};
    if (type == "MTSK")
        return {K::TaskWidth,    K::TaskHeight,    K::SubdiagramWidth, K::SubdiagramHeight, K::ModuleWidth,
                K::ModuleHeight, K::DeviceWidth,   K::DeviceHeight,    K::ProcessorWidth,   K::ProcessorHeight,
                K::ISRSize,      K::ResourceWidth, K::ResourceHeight};
    if (type == "DESD")
        return {K::ModuleWidth, K::ModuleHeight};
    return {};
}

// A document without edit rules of its own uses the default ones, so callers need no null check.
DiagramEditRules &rulesOf(TMultiDoc &doc)
{
    DiagramEditRules *rules = doc.EditRules();
    return rules ? *rules : DefaultEditRules();
}

// A property line is three dots, the keyword, two spaces, the values and a CR without a line feed.
// The values are written as given, so text has to be quoted by the caller.
void appendLine(std::string &out, MessageNumber keyword, const std::string &values)
{
    out += "...";
    out += ImportTermText(keyword);
    out += "  ";
    out += values;
    out += '\r';
}

// The cut to 250 characters comes before the quoting, so the quotes are extra. Pieces of
// kPieceChars are shorter and are never cut here.
void appendQuoted(std::string &out, MessageNumber keyword, const std::string &text)
{
    appendLine(out, keyword, QuoteShortString(text.substr(0, 250)));
}

// A long text as lines of one quoted piece each, which the import joins again: double quotes
// become single ones (a piece then never needs other quotes) and line feeds are dropped.
void appendPieces(std::string &out, MessageNumber keyword, const std::string &text)
{
    std::string clean;
    for (const char c : text)
        if (c != '\n')
            clean += c == '"' ? '\'' : c;
    // The pieces are counted after the line feeds are dropped: 500 remaining characters give lines
    // of 225, 225 and 50. An empty text writes no line.
    for (std::size_t at = 0; at < clean.size(); at += kPieceChars)
        appendQuoted(out, keyword, clean.substr(at, kPieceChars));
}

} // namespace

// The braced layouts are filled by position, so adding or moving a member of ImportDefaultsLayout
// means changing each of them. An unlisted type returns the struct's own defaults.
ImportDefaultsLayout DefaultsLayoutOf(const std::string &t)
{
    ImportDefaultsLayout l;
    if (t == "DESD") {
        l.keyword = kwDesignDefaults;
        l.headers = true;
    } else if (t == "MDFD") {
        l = {kwDFDDefaults, false, true, true, true, false, true, 2556};
    } else if (t == "MERD") {
        l = {kwERDDefaults, false, true, true, true, true, true, 2070};
    } else if (t == "CLAS") {
        l = {kwClassDefaults, false, true, true, true, true, true, 2601};
    } else if (t == "MSTD") {
        l = {kwSTDDefaults, false, true, true, true, false, true, 2548};
    } else if (t == "MTSK") {
        l = {kwTaskDefaults, false, true, false, true, false, true, 0};
    } else if (t == "MFRM") {
        l.keyword = kwScreenDefaults;
        l.smoothing = false;
    } else if (t == "MOBJ") {
        l = {kwOBJDefaults, false, false, true, true, false, false, 2545};
    }
    return l;
}

std::vector<std::int16_t> DocumentDefaultSizes(TMultiDoc &doc)
{
    DiagramEditRules &rules = rulesOf(doc);
    std::vector<std::int16_t> sizes;
    // Integer division by 9 drops the remainder: a size of 100 is written as 11.
    for (DefaultSizeKey key : sizeKeysOf(doc.itsFileType))
        sizes.push_back(static_cast<std::int16_t>(rules.DefaultSize(key) / 9));
    // A "DESD" line gets the grid spacing after module width and height, four numbers in all.
    if (doc.itsFileType == "DESD") {
        const SPoint grid = ModuleGridSpacing(doc);
        sizes.push_back(static_cast<std::int16_t>(grid.X / 9));
        sizes.push_back(static_cast<std::int16_t>(grid.Y / 9));
    }
    return sizes;
}

SPoint ModuleGridSpacing(TMultiDoc &doc)
{
    DiagramEditRules &rules = rulesOf(doc);
    const std::int16_t width = rules.DefaultSize(DefaultSizeKey::ModuleGridWidth);
    const std::int16_t height = rules.DefaultSize(DefaultSizeKey::ModuleGridHeight);
    // Each axis falls back on its own: a width of 0 takes the spacing from GridSize while a
    // positive height is still used.
    return {width > 0 ? width : TMultiCmd::GridSpacingX(doc.GridSize),
            height > 0 ? height : TMultiCmd::GridSpacingY(doc.GridSize)};
}

std::string ModuleGridPositionText(TMultiDoc &doc, const TDgmShape &shape)
{
    // Shapes that are not placed on the module grid give an empty string, which the caller can
    // append without a test.
    const ShapeModelRules *rules = ShapeModelRulesOf(shape.Typ);
    if (!rules || !rules->placedOnModuleGrid)
        return {};
    const SPoint grid = ModuleGridSpacing(doc);
    std::string out;
    // Positions count from 1: with a grid spacing of 100, an X of 0 gives 1 and an X of 250 gives
    // 250 / 100 + 1 = 3.
    appendLine(out, kwGridPosition,
               std::to_string(shape.fPos.X / grid.X + 1) + "  " + std::to_string(shape.fPos.Y / grid.Y + 1));
    return out;
}

MessageNumber DocumentMethodWord(const TMultiDoc &doc)
{
    for (const MethodRow &row : kMethods)
        if (doc.itsFileType == row.fileType && row.method == doc.Method)
            return row.word;
    // 0 means that the table has no row for this file type and method; the header then leaves the
    // word out.
    return 0;
}

std::int16_t MethodOfWord(const std::string &fileType, MessageNumber word)
{
    for (const MethodRow &row : kMethods)
        if (fileType == row.fileType && row.word == word)
            return row.method;
    // The methods in the table are all positive, so -1 cannot be mistaken for one.
    return -1;
}

bool DocumentShowsHeaders(const TMultiDoc &doc)
{
    return doc.DefaultModuleHeadType() != 0;
}

std::string DocumentStandardFont(const TMultiDoc &doc)
{
    return doc.fDocInfo.WindowsStdTextFont;
}

std::int16_t DocumentStandardSize(const TMultiDoc &doc)
{
    return doc.fDocInfo.WindowsStdTextSize;
}

// Appends to out without clearing it, and adds nothing for a diagram that is not in use.
void AppendDiagramHeaderText(TMultiDoc &doc, std::int16_t diagram, std::string &out)
{
    const DgmRec *record = doc.UsedDiagram(diagram);
    if (!record)
        return;
    const ImportDefaultsLayout layout = DefaultsLayoutOf(doc.itsFileType);
    const std::string &t = doc.itsFileType;
    // Lists the same eight file types as DefaultsLayoutOf, so a new type needs an entry in both
    // places.
    const MessageNumber kind = t == "DESD"   ? pwDESIGN
                               : t == "MDFD" ? pwDFD
                               : t == "MERD" ? pwERD
                               : t == "CLAS" ? pwCLASS
                               : t == "MSTD" ? pwSTD
                               : t == "MFRM" ? pwSCREEN
                               : t == "MTSK" ? pwTASK
                               : t == "MOBJ" ? pwOBJECT
                                             : 0;
    // The statement that opens a diagram carries no property prefix.
    out += '\r';
    out += ImportTermText(kwDiagramType);
    out += "  ";
    out += ImportTermText(kind);
    out += '\r';
    appendQuoted(out, kwTitle, record->DiagramTitle);
    appendQuoted(out, kwDiagramNumber, record->DiagramNumber);
    appendLine(out, kwhvPages, std::to_string(record->HPages) + "  " + std::to_string(record->VPages));
    if (layout.keyword) {
        std::string values;
        // Puts two spaces between values and none before the first.
        auto add = [&](const std::string &v) {
            if (!values.empty())
                values += "  ";
            values += v;
        };
        // The sizes come first and the words follow in a fixed order. For "DESD" that is module
        // width, module height, grid X, grid Y and then the headers word.
        for (std::int16_t size : DocumentDefaultSizes(doc))
            add(std::to_string(size));
        if (layout.headers)
            add(ImportTermText(DocumentShowsHeaders(doc) ? pwHeadersOn : pwHeadersOff));
        if (layout.confine)
            add(ImportTermText(doc.ConfineObjects ? pwConfineSizesOn : pwConfineSizesOff));
        if (layout.method)
            if (const MessageNumber w = DocumentMethodWord(doc))
                add(ImportTermText(w));
        add(QuoteShortString(DocumentStandardFont(doc)));
        add(std::to_string(DocumentStandardSize(doc)));
        // A "DESD" is written as unsmooth whatever its Smoothing says.
        if (layout.smoothing)
            add(ImportTermText(doc.itsFileType == "DESD" || !doc.Smoothing ? pwUnsmooth : pwSmooth));
        if (layout.logical)
            add(ImportTermText(record->ShowLogical ? pwLogical : pwPhysical));
        // Method 10 is the pwInteraction row of kMethods. A document that does not implement
        // SequenceBarSwitches is written with manual time bars.
        if (doc.itsFileType == "MOBJ" && doc.Method == 10) {
            const auto *bars = dynamic_cast<const SequenceBarSwitches *>(&doc);
            add(ImportTermText(bars && bars->AutoBarsOn(diagram) ? pwAutoTimeBars : pwManualTimeBars));
        }
        appendLine(out, layout.keyword, values);
    }
    if (doc.itsFileType == "MOBJ" && doc.Method == kTimingMethod)
        if (const auto *events = dynamic_cast<const TimingEventLists *>(&doc)) {
            const std::vector<std::string> items = events->TimingEventItems(diagram);
            if (!items.empty()) {
                // The number of items goes in front of the items, so three events give 3 followed
                // by three quoted strings. With no events the whole line is left out.
                std::string values = std::to_string(items.size());
                for (const std::string &item : items)
                    values += "  " + QuoteShortString(item);
                appendLine(out, kwEventTimes, values);
            }
        }
    appendPieces(out, kwComment, record->Comment);
    std::string fields;
    bool anyField = false;
    for (std::size_t i = 0; i < record->Fields.size(); ++i) {
        // Empty fields keep their separators so that the later ones hold their place: A, nothing
        // and C become A$|~$|~C.
        if (i)
            fields += "$|~";
        fields += record->Fields[i];
        anyField = anyField || !record->Fields[i].empty();
    }
    // Without this test, fields that are all empty would still write a line of bare separators.
    // The joined text is cut by length alone, so a separator can be split over two lines and the
    // pieces have to be joined before the fields are separated.
    if (anyField)
        appendPieces(out, kwFields, fields);
}

TemporaryListingNames::TemporaryListingNames(TMultiDoc &document) : fDoc(document)
{
    std::string prefix;
    GetMessageText(kUnnamedListingPrefix, prefix);
    // Goes up only when a name is given, and runs through the whole document, so the names end in
    // 1, 2, 3 without gaps or repeats between diagrams.
    int counter = 0;
    for (TDgmShape *shape : fDoc.ShapeTable())
        if (shape && (shape->DecendentOfNode() || NamedForListing(shape->Typ)) && shape->EntryName().empty())
            shape->SetEntryName(prefix + std::to_string(++counter));
}

TemporaryListingNames::~TemporaryListingNames()
{
    // Goes through every shape, including those that had a name already, so telling a temporary
    // name from a real one is left to ClearTemporaryName.
    for (TDgmShape *shape : fDoc.ShapeTable())
        if (shape)
            shape->ClearTemporaryName();
}

std::string DiagramImportTextOf(TMultiDoc &doc)
{
    std::string out;
    // Has to live until the shapes have written themselves. Locals are destroyed in reverse order,
    // so the document scope below ends before the names are cleared.
    const TemporaryListingNames names(doc);
    CurrentShapeDocumentScope scope(&doc.ShapeApi());
    const std::int16_t kept = doc.CurrentLevel;
    FreeReportBuffer();
    // Diagrams are numbered from 1, and unused numbers in between are skipped.
    for (std::int16_t d = 1; d <= std::min<std::int16_t>(doc.NumberOfLevels, kMaxDiagrams); ++d) {
        if (!doc.UsedDiagram(d))
            continue;
        // EachDiagramShapeDo is given no diagram number, so the level set here tells it which
        // diagram to walk.
        doc.CurrentLevel = d;
        AppendDiagramHeaderText(doc, d, out);
        // The buffer has to be empty before the walk, since all it holds afterwards is copied into
        // out as this diagram's shapes.
        FreeReportBuffer();
        ShapeWalk walk;
        TDgmShape *shape = nullptr;
        while (EachDiagramShapeDo(doc, walk, shape)) {
            shape->Document();
            // The grid position comes straight after the shape's own statements and before the
            // next shape, so that it belongs to this one.
            ReportAppend(ModuleGridPositionText(doc, *shape));
        }
        out += ReportBuffer;
        FreeReportBuffer();
    }
    doc.CurrentLevel = kept;
    AppendIconTableText(doc, out);
    return out;
}

void AppendIconTableText(TMultiDoc &doc, std::string &out)
{
    // The entries are collected in images first, because the table's opening line must precede
    // them and is written only if there is at least one.
    bool anyImage = false;
    std::string images;
    // The hexadecimal writer reports to the running report: it is borrowed for a moment so that
    // the data lands here, whether or not a report is being written.
    const auto hexData = [&](const std::uint8_t *data, std::int64_t size) {
        TFastReport *const running = FastReport;
        // With no running report the writer's output goes to ReportBuffer, where it is picked up.
        // The text that was there is saved before the buffer is emptied and put back afterwards.
        // FastReport is restored last, so that putting the text back does not reach the running
        // report.
        FastReport = nullptr;
        const std::string kept = ReportBuffer;
        FreeReportBuffer();
        WriteHexDataToReport(data, size);
        images += ReportBuffer;
        FreeReportBuffer();
        AppendToReportBlock(kept);
        FastReport = running;
    };
    // The number comes from the slot, not from a count of the icons found, so empty slots leave
    // gaps and the icons keep the numbers that shapes refer to.
    for (std::int16_t i = 0; i < kImageTableSlots; ++i) {
        const auto number = static_cast<std::int16_t>(kFirstUserIcon + i);
        if (const TypedBlock *icon = doc.UserIcon(number); icon && !icon->isNull()) {
            anyImage = true;
            images += '\r';
            appendLine(images, kwIcon, std::to_string(number));
            hexData(icon->data(), icon->allocatedSize());
        }
    }
    for (std::int16_t i = 0; i < kImageTableSlots; ++i) {
        const auto number = static_cast<std::int16_t>(kFirstPicture + i);
        if (const TMyBitmap *picture = doc.Picture(number); picture && !picture->isNull()) {
            anyImage = true;
            // The size goes in front of the pixels, as the pixel text does not show where a row
            // ends: a picture 32 wide and 16 high starts with 32|16|. The characters of this whole
            // text are then written as hexadecimal data.
            std::string text = std::to_string(picture->width()) + "|" + std::to_string(picture->height()) + "|";
            std::string pixels;
            BitmapToHexByPixels(*picture, pixels);
            text += pixels;
            images += '\r';
            // Pictures use the same keyword as icons, so the number alone tells them apart and the
            // two number ranges must not overlap.
            appendLine(images, kwIcon, std::to_string(number));
            hexData(reinterpret_cast<const std::uint8_t *>(text.data()), static_cast<std::int64_t>(text.size()));
        }
    }
    if (anyImage) {
        out += '\r';
        appendLine(out, kwDiagramType, ImportTermText(pwIconTable));
        out += images;
    }
}
