// The XML form of every diagram document ("Document To XML", "Document From XML"): the group
// element of the kind, its information, defaults, title block, diagrams with their objects and
// the user icons. Unknown elements set 2743 and are passed over; what would reach past a table (an
// identifier outside the shape table or taken twice, a count beyond the 1000 records) is damage:
// the document is emptied again and the import reports the file as invalid.
// These are TMultiDoc's XML members; they stand with the other file forms of the document.

#include "diagram/model/TMultiDoc.h"
#include "platform/FilePath.h"

#include "app/options/AppOptions.h"
#include "app/core/TApp.h"
#include "app/core/AppGlobals.h"
#include "app/documents/DocumentPaths.h"
#include "app/documents/DocumentSlots.h"
#include "diagram/model/DiagramViewLink.h"
#include "diagram/model/ShapeIterators.h"
#include "diagram/model/ShapeModelRules.h"
#include "diagram/services/DiagramFileServices.h"
#include "runtime/text/CharBlockOps.h"
#include "runtime/dialogs/InputState.h"
#include "runtime/messages/MsgB.h"
#include "runtime/messages/MyException.h"
#include "runtime/xml/XMLNode.h"
#include "runtime/xml/XmlEncodingDeclaration.h"
#include "runtime/draw/PixelText.h"
#include "shapes/ShapeDocumentApi.h"
#include "shapes/base/ShapeClasses.h"
#include "shapes/base/ShapeTypes.h"
#include "shapes/base/TDgmShape.h"

#include <algorithm>
#include <charconv>
#include <memory>
#include <string_view>

namespace {

// An element, whether its text came as plain text or as a CDATA section: the writer puts a text
// with markup characters, or of blanks only, in a CDATA section, and the reader marks such an
// element with its own node type.
bool isElement(const TXMLNode &node)
{
    return node.fNodeType == kXmlElement || node.fNodeType == kXmlCDATA;
}

// Set in LastError by the readers below while reading goes on. It is a remark about the file,
// unlike RaiseMyException, which ends the import and empties the document.
constexpr MessageNumber kUnexpectedXMLData = 2743;
constexpr MessageNumber kXMLWriteFailed = 2590;
constexpr MessageNumber kMethodNotSupported = 2810;
constexpr const char *kRootElement = "Quorvane";
// Given as the file name, this exact text asks DoWriteToXML to keep the finished tree in memory
// for TakeDiagramXMLTree instead of writing a file.
constexpr const char *kNodeTree = "NODETREE";
constexpr int kDefaultCaptionFontChars = 31;

std::unique_ptr<TXMLNode> &nodeTree()
{
    // One slot for the whole program. A second export with NODETREE replaces a tree that has not
    // been taken yet, and the slot stays null until the first such export.
    static std::unique_ptr<TXMLNode> tree;
    return tree;
}

// Ties a document type to the tag of its group element, the tag of its defaults element and the
// ending of its proposed export file name.
struct KindNames {
    std::string_view type;
    const char *group;
    const char *defaults;
    const char *suffix;
};

// The tags are written to files and compared when reading, so changing one makes existing exports
// of that kind unreadable under the old tag. A type not listed here falls back to the general
// names in XMLGroupName, XMLDefaultsName and DefaultXMLFileName.
constexpr KindNames kKinds[] = {
    {"DESD", "SCDocument", "SCDefaults", "_sc.xml"},    {"MDFD", "DFDDocument", "DFDDefaults", "_dfd.xml"},
    {"MERD", "ERDDocument", "ERDDefaults", "_erd.xml"}, {"CLAS", "CLSDocument", "CLSDefaults", "_cls.xml"},
    {"MTSK", "TSKDocument", "TSKDefaults", "_tsk.xml"}, {"MOBJ", "OBJDocument", "OBJDefaults", "_obj.xml"},
    {"MSTD", "STDDocument", "STDDefaults", "_std.xml"}, {"MFRM", "ScreenDocument", "ScreenDefaults", "_srn.xml"},
};

// Returns a pointer into the constant table, which stays valid for the whole run, or null for an
// unlisted type. Callers must test for null and supply their own fallback.
const KindNames *kindOf(const std::string &type)
{
    for (const KindNames &kind : kKinds)
        if (kind.type == type)
            return &kind;
    return nullptr;
}

// Lets ReadFromXML accept the defaults element of another kind, so the settings common to all
// kinds can be taken over from it.
bool isDefaultsGroup(std::string_view tag)
{
    return std::any_of(std::begin(kKinds), std::end(kKinds), [&](const KindNames &k) { return tag == k.defaults; });
}

// Describes one 16-bit header field by key and pointer to member, so the same entry serves writing
// and reading. The bounds are inclusive and apply when reading; the writer puts out the field as
// it stands.
struct IntKey {
    const char *key;
    std::int16_t DiagramDocHeader::*field;
    int low;
    int high;
};

// The integer keys, in the order they are written; values outside their range are left out when
// read (the field keeps its value).
constexpr IntKey kLeadingIntKeys[] = {
    {"LastID", &DiagramDocHeader::LastID, 0, kMaxShapeID},
    {"LevelsDeep", &DiagramDocHeader::LevelsDeep, -32768, 32767},
    {"CurrentLevel", &DiagramDocHeader::CurrentLevel, 0, kMaxDiagrams},
    {"MaxID", &DiagramDocHeader::MaxID, 1, kMaxShapeID},
    {"NumberOfLevels", &DiagramDocHeader::NumberOfLevels, 1, kMaxDiagrams},
    {"GotoShapeType", &DiagramDocHeader::GotoShapeType, -32768, 32767},
    {"GridSize", &DiagramDocHeader::GridSize, -32768, 32767},
    {"Head1Default", &DiagramDocHeader::Head1Default, -32768, 32767},
    {"Head2Default", &DiagramDocHeader::Head2Default, -32768, 32767},
    {"LineStyleDefault", &DiagramDocHeader::LineStyleDefault, -32768, 32767},
    {"NumberOfIcons", &DiagramDocHeader::NumberOfIcons, 0, kImageTableSlots},
    {"ShowWhichRequirements", &DiagramDocHeader::ShowWhichRequirements, -32768, 32767},
    {"Method", &DiagramDocHeader::Method, -32768, 32767},
    {"PageHigh", &DiagramDocHeader::PageHigh, -32768, 32767},
    {"PageWide", &DiagramDocHeader::PageWide, -32768, 32767},
};

// Kept apart from the leading keys because the writer places these after the caption style and
// font. The reader looks in both tables, so the order in the file does not matter to it.
constexpr IntKey kCaptionIntKeys[] = {
    {"DefaultCaptionSize", &DiagramDocHeader::DefaultCaptionSize, -32768, 32767},
    {"DefaultCaptionJustification", &DiagramDocHeader::DefaultCaptionJustification, -32768, 32767},
    {"DefaultCaptionNoteStyle", &DiagramDocHeader::DefaultCaptionNoteStyle, -32768, 32767},
};

// The counterpart of IntKey for flags. It has no bounds, as the reader stores whatever
// GetBoolValue returns.
struct BoolKey {
    const char *key;
    bool DiagramDocHeader::*field;
};

// An entry here is enough for a flag to be both written and read. The writer treats Protected
// specially, because its value in memory may belong to a read-only opening.
constexpr BoolKey kBoolKeys[] = {
    {"AutoNumbering", &DiagramDocHeader::AutoNumbering},
    {"PageNumbers", &DiagramDocHeader::PageNumbers},
    {"Protected", &DiagramDocHeader::Protected},
    {"DoubleClickDescriptions", &DiagramDocHeader::DoubleClickDescriptions},
    {"AttrPrompts", &DiagramDocHeader::AttrPrompts},
    {"GotoType", &DiagramDocHeader::GotoType},
    {"AutoEntry", &DiagramDocHeader::AutoEntry},
    {"WholeMatch", &DiagramDocHeader::WholeMatch},
    {"FullNumbering", &DiagramDocHeader::FullNumbering},
    {"CaseSensitive", &DiagramDocHeader::CaseSensitive},
    {"ShowDiagramTitles", &DiagramDocHeader::ShowDiagramTitles},
    {"ObjectNumbering", &DiagramDocHeader::ObjectNumbering},
    {"GridOn", &DiagramDocHeader::GridOn},
    {"ConfineObjects", &DiagramDocHeader::ConfineObjects},
    {"MinimalMargins", &DiagramDocHeader::MinimalMargins},
    {"CenterAttachments", &DiagramDocHeader::CenterAttachments},
    {"NamesCling", &DiagramDocHeader::NamesCling},
    {"HorizontalLines", &DiagramDocHeader::HorizontalLines},
    {"ClingAboveHorizontal", &DiagramDocHeader::ClingAboveHorizontal},
    {"SortContentsByDiagramNumber", &DiagramDocHeader::SortContentsByDiagramNumber},
    {"FormatContents", &DiagramDocHeader::FormatContents},
    {"PerpendicularLines", &DiagramDocHeader::PerpendicularLines},
    {"PromptGlobalRename", &DiagramDocHeader::PromptGlobalRename},
    {"DiagramReportToDisk", &DiagramDocHeader::DiagramReportToDisk},
    {"DiagramVerifyToDisk", &DiagramDocHeader::DiagramVerifyToDisk},
    {"DiagramBalanceToDisk", &DiagramDocHeader::DiagramBalanceToDisk},
    {"DiagramListToDisk", &DiagramDocHeader::DiagramListToDisk},
    {"Verbose", &DiagramDocHeader::Verbose},
    {"DiagramImportFromDisk", &DiagramDocHeader::DiagramImportFromDisk},
    {"DiagramImportCheckFormatOnly", &DiagramDocHeader::DiagramImportCheckFormatOnly},
    {"DiagramImportAbortFirstError", &DiagramDocHeader::DiagramImportAbortFirstError},
    {"DiagramImportUpdateDuplicates", &DiagramDocHeader::DiagramImportUpdateDuplicates},
    {"DiagramImportErrorsToDisk", &DiagramDocHeader::DiagramImportErrorsToDisk},
    {"UseParentReferences", &DiagramDocHeader::UseParentReferences},
    {"UseChildReferences", &DiagramDocHeader::UseChildReferences},
    {"DiagramImportReplaceDuplicateIcons", &DiagramDocHeader::DiagramImportReplaceDuplicateIcons},
    {"Smoothing", &DiagramDocHeader::Smoothing},
    {"PageOrientation", &DiagramDocHeader::PageOrientation},
    {"ShowPackageList", &DiagramDocHeader::ShowPackageList},
    {"ShowPageBreaks", &DiagramDocHeader::ShowPageBreaks},
    {"ShowGridLines", &DiagramDocHeader::ShowGridLines},
    {"SelectedDiagram", &DiagramDocHeader::SelectedDiagram},
    {"ErrUndefinedNamespace", &DiagramDocHeader::ErrUndefinedNamespace},
    {"OpaqueLineNames", &DiagramDocHeader::OpaqueLineNames},
    {"ShowAttachmentKnobs", &DiagramDocHeader::ShowAttachmentKnobs},
    {"ShowObjectIDs", &DiagramDocHeader::ShowObjectIDs},
    {"CenterJustifyNames", &DiagramDocHeader::CenterJustifyNames},
};

// A decimal number, or false (nothing read) for anything else.
bool parseInt(std::string_view text, int &value)
{
    // An empty text is refused here, which makes an element without a value count as no number.
    if (text.empty())
        return false;
    // from_chars skips no blanks and takes no plus sign, so "-5" is a number but " 5" and "+5" are
    // not. The end must also be the end of the text, which refuses "12px", and a number too large
    // for int comes back as an error.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
}

// The element's value as a number in low..high; false (field untouched) otherwise.
bool rangedValue(const TXMLNode &node, int low, int high, int &value)
{
    // A separate variable is needed because from_chars stores the digits it has read even when
    // other characters follow: "12px" leaves 12 in v although parseInt returns false. The caller's
    // value must stay untouched in that case.
    int v = 0;
    if (!parseInt(node.GetValue(), v) || v < low || v > high)
        return false;
    value = v;
    return true;
}

// Unlike rangedValue, this pulls a number that is out of range to the nearest bound instead of
// refusing it. With bounds 0 and 10, "25" gives 10 and "-3" gives 0, while a text that is no
// number gives the fallback. The bounds must fit 16 bits, as the result is narrowed.
std::int16_t attributeNumber(const TXMLNode &node, const char *name, int low, int high, std::int16_t otherwise)
{
    int v = 0;
    if (!parseInt(node.Attribute(name), v))
        return otherwise;
    return static_cast<std::int16_t>(std::clamp(v, low, high));
}

// Turns the style bits into words separated by blanks: 5 is 1 + 4 and becomes "Bold Underline",
// and 0 becomes an empty text. ReadDocSettingsFromXML searches for the same words, so both places
// must change together.
std::string captionStyleWords(std::uint8_t style)
{
    std::string words;
    for (const auto &[bit, word] : {std::pair{1, "Bold"}, std::pair{2, "Italic"}, std::pair{4, "Underline"}}) {
        if (style & bit) {
            if (!words.empty())
                words += ' ';
            words += word;
        }
    }
    return words;
}

// The stored component word's 8-bit value; a word whose low byte is not 0 is no stored colour of
// ours and is written as full intensity.
int componentValue(std::uint16_t word)
{
    // The 8-bit value sits in the high byte: 0x8000 gives 128, which componentWord turns back into
    // 0x8000. A word such as 0xFFFF has a low byte other than 0 and gives 255, which comes back as
    // 0xFF00.
    return (word & 0xFF) != 0 ? 255 : word >> 8;
}

void writeColours(TXMLNode &defaults, const char *key, const std::array<RGBColor, kDefaultColorSlots> &colours)
{
    // The colours are written without a slot number, so their order in the list is their slot.
    // Leaving one out would shift those after it when read.
    TXMLNode *list = defaults.CreateChildNodeNameValue(key, {});
    list->SetAttribute("Count", std::to_string(kDefaultColorSlots));
    for (const RGBColor &colour : colours) {
        TXMLNode *node = list->CreateChildNodeNameValue("Color", {});
        node->SetAttribute("Red", std::to_string(componentValue(colour.red)));
        node->SetAttribute("Green", std::to_string(componentValue(colour.green)));
        node->SetAttribute("Blue", std::to_string(componentValue(colour.blue)));
    }
}

std::uint16_t componentWord(const TXMLNode &node, const char *name)
{
    // The result of parseInt is not needed: with no number to read, v stays 0 and the component is
    // dark. A value above 255 is limited first, so "300" becomes 255 and is stored as 0xFF00
    // instead of overflowing the 16-bit word.
    int v = 0;
    parseInt(node.Attribute(name), v);
    return static_cast<std::uint16_t>(std::clamp(v, 0, 255) << 8);
}

void readColours(const TXMLNode &list, std::array<RGBColor, kDefaultColorSlots> &colours)
{
    // Slots are filled in the order of the Color elements; the Count attribute is not consulted. A
    // list with fewer colours than slots leaves the remaining slots as they were, and an unknown
    // element uses up no slot.
    std::size_t slot = 0;
    std::int32_t position = 0;
    TXMLNode *child = nullptr;
    while (list.IterateChildren(position, child)) {
        if (child->fNodeType != kXmlElement)
            continue;
        if (child->TagView() != "Color") {
            LastError = kUnexpectedXMLData;
            continue;
        }
        if (slot >= colours.size())
            continue; // more than thirty: the excess is passed over
        colours[slot++] = RGBColor{componentWord(*child, "Red"), componentWord(*child, "Green"),
                                   componentWord(*child, "Blue")};
    }
}

// Packs each row of four bytes into a 32-bit number with the first byte highest, so the text does
// not depend on the byte order of the machine. The block must hold four bytes for every row;
// WriteUserIconsToXML checks its size before calling.
std::string iconBytesToHex(const TypedBlock &icon)
{
    IconMask mask{};
    const std::uint8_t *b = icon.data();
    for (int row = 0; row < kIconMaskSize; ++row)
        mask[std::size_t(row)] = std::uint32_t(b[row * 4]) << 24 | std::uint32_t(b[row * 4 + 1]) << 16
                                 | std::uint32_t(b[row * 4 + 2]) << 8 | std::uint32_t(b[row * 4 + 3]);
    std::string text;
    IconMaskToHex(mask, text);
    return text;
}

// The reverse of iconBytesToHex, with the same byte order. The mask starts as zeros before the
// text is converted into it. If the block cannot be allocated, it is returned without any bytes
// being written to it.
TypedBlock hexToIconBytes(const std::string &text)
{
    IconMask mask{};
    HexToIconMask(text, mask);
    TypedBlock icon;
    if (!AllocBlock(icon, 128))
        return icon;
    std::uint8_t *b = icon.data();
    for (int row = 0; row < kIconMaskSize; ++row) {
        const std::uint32_t bits = mask[std::size_t(row)];
        // Highest byte first: a row of 0x80000001 is stored as 80 00 00 01, which iconBytesToHex
        // packs into the same number again.
        b[row * 4] = std::uint8_t(bits >> 24);
        b[row * 4 + 1] = std::uint8_t(bits >> 16);
        b[row * 4 + 2] = std::uint8_t(bits >> 8);
        b[row * 4 + 3] = std::uint8_t(bits);
    }
    return icon;
}

// Decides for the writer alone whether the two presentation elements are put out.
// ReadDiagramFromXML accepts them in every kind of document.
bool keepsPresentation(const std::string &type)
{
    return type == "MERD" || type == "CLAS";
}

} // namespace

// Hands the tree kept by a NODETREE export to the caller, who then owns it. Moving it out empties
// the slot, so a second call without a new export returns null.
std::unique_ptr<TXMLNode> TakeDiagramXMLTree()
{
    return std::move(nodeTree());
}

// Names ----------------------------------------------------------------------------------------------

std::string TMultiDoc::XMLGroupName() const
{
    const KindNames *kind = kindOf(itsFileType);
    return kind ? kind->group : "DiagramDocument";
}

std::string TMultiDoc::XMLDefaultsName() const
{
    const KindNames *kind = kindOf(itsFileType);
    return kind ? kind->defaults : "DiagramDefaults";
}

// Proposes the export name from the document's own: a MERD document stored as orders.erd gets
// orders_erd.xml. The suffix keeps exports of documents that differ only in their kind apart.
platform::FilePath TMultiDoc::DefaultXMLFileName() const
{
    const KindNames *kind = kindOf(itsFileType);
    return fFilename.withoutExtension().appended(kind ? kind->suffix : ".xml");
}

// Writing ----------------------------------------------------------------------------------------------

void TMultiDoc::WriteToXML(const std::string &fileName)
{
    DoWriteToXML(fileName);
}

// Builds the whole tree first and then either keeps it or writes it. The target is the given name,
// the tree slot for NODETREE, or, for an empty name, the file chosen by the user. A failed write
// is reported here, and LastError is cleared afterwards, so the caller does not learn of it from
// LastError.
void TMultiDoc::DoWriteToXML(const std::string &fileName)
{
    // The frame names the file as the file system's bytes, or asks for the tree (kNodeTree).
    const bool keepTree = fileName == kNodeTree;
    platform::FilePath target = keepTree ? platform::FilePath() : platform::FilePath::fromFileSystem(fileName);
    bool asked = false;
    bool repeatBefore = false;
    if (target.empty() && !keepTree) {
        if (!DiagramFileHooks.AskDocumentToXML.Available()) {
            ReportNotAvailable("Document To XML");
            return;
        }
        // Remembered before asking, because the question may switch XMLRepeatPending on. Comparing
        // the two states shows whether a repeated export starts at this document or was already
        // under way.
        repeatBefore = XMLRepeatPending;
        target = platform::FilePath::fromFileSystem(
            DiagramFileHooks.AskDocumentToXML(*this, DefaultXMLFileName().bytes()));
        asked = true;
        if (target.empty()) {
            // Nothing written here: an export of every open document does not start from it.
            if (!repeatBefore)
                XMLRepeatPending = false;
            return;
        }
    }

    auto tree = std::make_unique<TXMLNode>(kXmlDocument);
    // Other tools read the export: its bytes are Windows-1252, and the file says so.
    tree->SetDeclaration(kWindows1252XmlDeclaration);
    TXMLNode *root = tree->CreateChildNode(0, kXmlElement);
    root->SetAttribute("Name", kRootElement);
    TXMLNode *group = root->CreateChildNodeNameValue(XMLGroupName(), {});
    WriteDocumentInfoXML(*group);
    WriteDefaultsToXML(*group);
    WriteTitleBlockToXML(*group, TitleBlock);
    // The diagrams follow the defaults for a reason: the reader sizes its shape table from the
    // MaxID in the defaults and needs it before the first object arrives.
    TXMLNode *diagrams = group->CreateChildNodeNameValue("Diagrams", {});
    std::int16_t count = 0;
    WriteDiagramsToXML(*diagrams, count);
    // The attribute is set after the children, since the number of records is known only once they
    // are written.
    diagrams->SetAttribute("Count", std::to_string(count));
    TXMLNode *icons = group->CreateChildNodeNameValue("UserSymbolIcons", {});
    WriteUserIconsToXML(*icons);
    // A tree kept for the caller is whole; a file gets the kind's large elements one at a time.
    WriteKindGroupsToXML(*group, !keepTree);

    // The tree goes into the slot complete, without a file, an hourglass or any message. A tree
    // left there by an earlier call is destroyed by the assignment.
    if (keepTree) {
        nodeTree() = std::move(tree);
        return;
    }
    const int keptCursor = CurrentScreenCursor();
    SetScreenCursor(kCursorHourglass);
    XmlWriteOptions options;
    options.escapeMarkup = true;
    // Supplies the contents of the elements that were left as placeholders. The function captures
    // this document, so it may be called only while the document exists; here it is used up within
    // WriteXMLFile.
    options.makeElement = [this](const TXMLNode &placeholder, TXMLNode &element) {
        MakeKindElementXML(placeholder, element);
    };
    const bool written = tree->WriteXMLFile(DocumentLocalPath(target), options);
    SetScreenCursor(keptCursor);
    // The tree is no longer needed once the file is written, so its memory is released before a
    // message is shown or the export is repeated for other documents.
    tree.reset();
    if (!written) {
        std::string text;
        GetMessageText(kXMLWriteFailed, text);
        CustomMessage = text + target.inMessage();
        LastError = kCustomMessage;
        ShowLastError();
        LastError = 0;
        return;
    }
    // The repetition starts only from the document where the user asked for it. When the flag was
    // already set before the question, this call is itself part of a repeated export and must not
    // start another.
    if (asked && !repeatBefore && XMLRepeatPending && App)
        App->RepeatDoWriteToXML(fFilename);
}

void TMultiDoc::WriteDefaultsToXML(TXMLNode &group)
{
    TXMLNode *defaults = group.CreateChildNodeNameValue(XMLDefaultsName(), {});
    WriteDocSettingsToXML(*defaults);
    WriteKindSettingsToXML(*defaults);
}

// Writes the settings every kind shares, taking the fields from the key tables through their
// member pointers. Settings without a table entry are written by hand, and each of them needs its
// own branch in ReadDocSettingsFromXML.
void TMultiDoc::WriteDocSettingsToXML(TXMLNode &defaults)
{
    for (const IntKey &k : kLeadingIntKeys)
        defaults.CreateChildNodeNameIntValue(k.key, this->*k.field);
    defaults.CreateChildNodeNameIntValue("ScaleFactor", ScaleFactor);
    defaults.CreateChildNodeNameIntValue("DefaultLanguage", DefaultLanguage);
    defaults.CreateChildNodeNamePointValue("ClipSize", ClipSize);
    defaults.CreateChildNodeNameRectValue("Margin", Margin);
    // A read-only opening protects the document only while it is open here: the XML carries the
    // document's own setting, as Save As does.
    const bool ownProtected = fProtectedForReading ? fStoredProtected : Protected;
    for (const BoolKey &k : kBoolKeys)
        defaults.CreateChildNodeNameBoolValue(k.key,
                                              k.field == &DiagramDocHeader::Protected ? ownProtected : this->*k.field);
    defaults.CreateChildNodeNameValue("DefaultCaptionStyle", captionStyleWords(DefaultCaptionStyle));
    defaults.CreateChildNodeNameValue("DefaultCaptionFont", DefaultCaptionFont);
    for (const IntKey &k : kCaptionIntKeys)
        defaults.CreateChildNodeNameIntValue(k.key, this->*k.field);
    writeColours(defaults, "DefaultColor", DefaultColor);
    writeColours(defaults, "BackgroundColor", BackgroundColor);
}

// Writes every record up to NumberOfLevels, used or not, because the reader numbers the records by
// position. Dropping unused record 2 would turn record 3 into 2 and make the ParentDiagramID
// values point at the wrong diagrams.
void TMultiDoc::WriteDiagramsToXML(TXMLNode &diagrams, std::int16_t &count)
{
    count = 0;
    // The visible diagram's scroll position lives in the window while it is shown. It is copied
    // into the record first, so that the export carries the current one.
    if (DgmRec *current = UsedDiagram(CurrentLevel); current && fViewLink && fViewLink->HasScrollBars())
        current->ScrollPosition = fViewLink->ScrollBarPositions();
    CurrentShapeDocumentScope scope(&ShapeApi());
    // WriteDiagramToXML and the shape list work on CurrentLevel, so the loop moves it through the
    // records. The level the user is looking at is put back at the end.
    const std::int16_t keptLevel = CurrentLevel;
    const std::int16_t last = std::min<std::int16_t>(NumberOfLevels, kMaxDiagrams);
    for (std::int16_t d = 1; d <= last; ++d) {
        CurrentLevel = d;
        TXMLNode *diagram = diagrams.CreateChildNodeNameValue("Diagram", {});
        WriteDiagramToXML(*diagram);
        TXMLNode *objects = diagram->CreateChildNodeNameValue("DiagramObjects", {});
        std::int32_t written = 0;
        // An unused record, or one without a shape list, still gets its DiagramObjects element,
        // with a Count of 0.
        if (UsedDiagram(d) && CurrentShapeList()) {
            ShapeWalk walk;
            TDgmShape *shape = nullptr;
            while (EachDiagramShapeDo(*this, walk, shape)) {
                // Each shape gets a fresh copy of the pointer, so objects keeps pointing at the
                // container for the next shape and for the Count attribute.
                TXMLNode *node = objects;
                shape->WriteToXML(node);
                ++written;
            }
        }
        objects->SetAttribute("Count", std::to_string(written));
        WriteKindDiagramXML(*diagram, d, DiagramXmlPlace::AfterObjects);
        ++count;
    }
    CurrentLevel = keptLevel;
}

// Works on the record at CurrentLevel, which the caller must have set to an existing record.
// Objects are not written here; WriteDiagramsToXML adds them after this returns.
void TMultiDoc::WriteDiagramToXML(TXMLNode &diagram)
{
    const DgmRec &record = *Diagram(CurrentLevel);
    diagram.SetAttribute("Used", record.Used ? "true" : "false");
    diagram.SetAttribute("ParentDiagramID", std::to_string(record.ParentDiagramID));
    diagram.SetAttribute("HPages", std::to_string(record.HPages));
    diagram.SetAttribute("VPages", std::to_string(record.VPages));
    diagram.CreateChildNodeNamePointValue("ScrollPosition", record.ScrollPosition);
    diagram.CreateChildNodeNameValue("DiagramNumber", record.DiagramNumber);
    diagram.CreateChildNodeNameValue("DiagramTitle", record.DiagramTitle);
    if (keepsPresentation(itsFileType)) {
        diagram.CreateChildNodeNameIntValue("DiagramPresentation", record.DiagramPresentation);
        diagram.CreateChildNodeNameBoolValue("ShowLogical", record.ShowLogical);
    }
    // Line ends in the comment are stored as CR and are written as CR LF. AnsiToTextBlock takes
    // the text back in when reading.
    diagram.CreateChildNodeNameValue("Comment", ExpandCRToCRLF(record.Comment));
    TXMLNode *fields = diagram.CreateChildNodeNameValue("Fields", {});
    fields->SetAttribute("Count", std::to_string(kTitleBlockFieldCount));
    for (const std::string &field : record.Fields)
        fields->CreateChildNodeNameValue("Field", field);
    WriteKindDiagramXML(diagram, CurrentLevel, DiagramXmlPlace::AfterFields);
    diagram.CreateChildNodeNameBoolValue("Locked", record.Locked);
}

void TMultiDoc::WriteUserIconsToXML(TXMLNode &icons)
{
    // The stored number is limited to the size of the icon table, so the loop stays within its
    // slots even if the field is out of range.
    const std::int16_t count = std::clamp<std::int16_t>(NumberOfIcons, 0, kImageTableSlots);
    icons.SetAttribute("Count", std::to_string(count));
    for (std::int16_t i = 0; i < count; ++i) {
        TXMLNode *symbol = icons.CreateChildNodeNameValue("Symbol", {});
        // An empty slot keeps its place but carries no picture.
        const TypedBlock *icon = UserIcon(static_cast<std::int16_t>(kFirstUserIcon + i));
        // iconBytesToHex reads the block without checking its length, so a missing or shorter one
        // must be kept out here.
        if (icon && icon->allocatedSize() >= 128)
            symbol->CreateChildNodeNameValue("IconLoRes", iconBytesToHex(*icon));
    }
}

// Reading ---------------------------------------------------------------------------------------------

void TMultiDoc::ReadFromXML(TXMLNode &group)
{
    // Remembered before anything is read, because the handler below rebuilds the tables at this
    // size after a failed import.
    const std::int16_t tableSize = static_cast<std::int16_t>(ShapeTable().size());
    // The XML form is always the current program's.
    DocumentFileVersion = ProgramVersion;
    // The scope for the current shape document lies inside the try block, so it has already ended
    // when the handler starts to free the diagrams.
    try {
        CurrentShapeDocumentScope scope(&ShapeApi());
        std::int32_t position = 0;
        TXMLNode *child = nullptr;
        while (group.IterateChildren(position, child)) {
            if (!isElement(*child))
                continue;
            const std::string_view tag = child->TagView();
            if (tag == "DocumentInfo") {
                ReadDocumentInfoXML(*child);
            } else if (tag == XMLDefaultsName() || isDefaultsGroup(tag)) {
                // While the defaults are read, MaxID serves as the wish for the table size.
                // Starting from the present size means that a file without the key asks for no
                // change.
                MaxID = static_cast<std::int16_t>(ShapeTable().size());
                ReadDefaultsFromXML(*child);
            } else if (tag == "TitleBlock") {
                ReadTitleBlockFromXML(*child, TitleBlock);
            } else if (tag == "Diagrams") {
                // The table takes the file's MaxID before any object arrives.
                const std::int16_t wanted = MaxID;
                // MaxID goes back to the real size before the table is resized. With 500 entries,
                // a file value of 800 makes the table grow, while 300 leaves it at 500: it is not
                // made smaller.
                MaxID = static_cast<std::int16_t>(ShapeTable().size());
                if (wanted > MaxID && !SetShapeTableSize(wanted))
                    RaiseMyException("Read Failed");
                ReadDiagramsFromXML(*child);
            } else if (tag == "UserSymbolIcons") {
                ReadUserIconsFromXML(*child);
            } else if (!ReadKindGroupFromXML(*child)) {
                LastError = kUnexpectedXMLData;
            }
        }
    } catch (const std::exception &) {
        // Nothing half-read stays behind: the document is new and empty again.
        const MessageNumber kept = LastError;
        FreeDiagrams();
        // Assigns only the header part of the document, which brings all the settings back to
        // their defaults. MaxID is one of them, so it is set again below, before AllocateTables,
        // and a document that had no table keeps the default.
        static_cast<DiagramDocHeader &>(*this) = DiagramDocHeader();
        MaxID = tableSize > 0 ? tableSize : MaxID;
        SetTitleBlockDefaults(TitleBlock);
        AllocateTables();
        LastError = kept;
        throw;
    }
    // From here on MaxID and the size of the shape table agree again, also when the file had no
    // Diagrams element.
    MaxID = static_cast<std::int16_t>(ShapeTable().size());
    NumberOfLevels = std::clamp<std::int16_t>(NumberOfLevels, 1, kMaxDiagrams);
    if (ScaleFactor < 1 || ScaleFactor > 8)
        ScaleFactor = 4;
    // The level from the file may be 0 or name an unused record. The first used diagram is shown
    // then, or level 1 if there is none.
    if (!UsedDiagram(CurrentLevel)) {
        std::int16_t first = 0;
        CurrentLevel = NextUsedDiagram(first) ? first : 1;
    }
    FileVersion = ProgramVersion;
    // A document can be read without a window, so the page count, scroll bars and redraw depend on
    // the link. LastError is kept across the calls so that a remark about unexpected data survives
    // them.
    if (fViewLink) {
        const MessageNumber kept = LastError;
        if (const DgmRec *current = UsedDiagram(CurrentLevel)) {
            SetPageCount(current->HPages, current->VPages);
            if (fViewLink->HasScrollBars())
                fViewLink->SetScrollBarPositions(current->ScrollPosition);
        }
        LastError = kept;
        fViewLink->Redraw();
        fViewLink->RebuildContents();
    }
    UpdateSelectionState();
    StuffTitle();
}

// The settings of the kind get the first look at each element, so a kind can claim a key before
// the common settings do. What neither knows ends as unexpected data in ReadDocSettingsFromXML.
void TMultiDoc::ReadDefaultsFromXML(TXMLNode &defaults)
{
    std::int32_t position = 0;
    TXMLNode *child = nullptr;
    while (defaults.IterateChildren(position, child)) {
        if (isElement(*child) && !ReadKindSettingFromXML(*child))
            ReadDocSettingsFromXML(*child);
    }
}

// Applies one setting. A key found in a table returns at once, whether or not its value was
// accepted, so a number out of range is ignored without setting LastError; a GridSize of 40000
// leaves the field as it was.
void TMultiDoc::ReadDocSettingsFromXML(const TXMLNode &key)
{
    const std::string_view name = key.TagView();
    int value = 0;
    for (const IntKey &k : kLeadingIntKeys) {
        if (name == k.key) {
            if (rangedValue(key, k.low, k.high, value))
                this->*k.field = static_cast<std::int16_t>(value);
            return;
        }
    }
    for (const IntKey &k : kCaptionIntKeys) {
        if (name == k.key) {
            if (rangedValue(key, k.low, k.high, value))
                this->*k.field = static_cast<std::int16_t>(value);
            return;
        }
    }
    for (const BoolKey &k : kBoolKeys) {
        if (name == k.key) {
            this->*k.field = key.GetBoolValue();
            return;
        }
    }
    try {
        if (name == "ScaleFactor") {
            if (rangedValue(key, 1, 8, value))
                ScaleFactor = static_cast<std::uint8_t>(value);
        } else if (name == "DefaultLanguage") {
            // Out of range values keep the present setting, as with the table keys; a language of
            // 14 is ignored.
            if (rangedValue(key, 0, 13, value))
                DefaultLanguage = static_cast<std::int16_t>(value);
        } else if (name == "ClipSize") {
            ClipSize = key.GetPointValue();
        } else if (name == "Margin") {
            Margin = key.GetRectValue();
        } else if (name == "DefaultCaptionStyle") {
            // The words are looked for separately, so their order and separators do not matter but
            // their case does. "Underline Bold" gives 4 + 1 = 5, and a text without any of the
            // words clears the style.
            const std::string &words = key.GetValue();
            DefaultCaptionStyle = 0;
            if (words.find("Bold") != std::string::npos)
                DefaultCaptionStyle |= 1;
            if (words.find("Italic") != std::string::npos)
                DefaultCaptionStyle |= 2;
            if (words.find("Underline") != std::string::npos)
                DefaultCaptionStyle |= 4;
        } else if (name == "DefaultCaptionFont") {
            DefaultCaptionFont = key.GetValue().substr(0, kDefaultCaptionFontChars);
        } else if (name == "DefaultColor") {
            readColours(key, DefaultColor);
        } else if (name == "BackgroundColor") {
            readColours(key, BackgroundColor);
        } else {
            LastError = kUnexpectedXMLData;
        }
    } catch (const XmlConversionError &) {
        // A point or rectangle that is not one: the setting keeps its value.
        LastError = kUnexpectedXMLData;
    }
}

// Numbers the diagrams by their position among the Diagram elements; unknown elements take no
// number. NumberOfLevels ends as the larger of its key and the records read: a key of 2 with 5
// records gives 5, a key of 5 with 2 records stays 5.
void TMultiDoc::ReadDiagramsFromXML(const TXMLNode &diagrams)
{
    // Holds the level read from the defaults, since the loop uses CurrentLevel to tell
    // ReadDiagramFromXML which record to fill.
    const std::int16_t keptLevel = CurrentLevel;
    std::int16_t d = 0;
    std::int32_t position = 0;
    TXMLNode *child = nullptr;
    while (diagrams.IterateChildren(position, child)) {
        if (child->fNodeType != kXmlElement)
            continue;
        if (child->TagView() != "Diagram") {
            LastError = kUnexpectedXMLData;
            continue;
        }
        if (d >= kMaxDiagrams)
            break; // records beyond the table are passed over
        CurrentLevel = ++d;
        ReadDiagramFromXML(*child);
    }
    CurrentLevel = keptLevel;
    // The records read are the document's, whatever its key said.
    NumberOfLevels = std::max<std::int16_t>(std::clamp<std::int16_t>(NumberOfLevels, 1, kMaxDiagrams), d);
}

// Fills the record at CurrentLevel. The attributes come first, as the objects below are accepted
// only if the record is already marked as used and has its shape list.
void TMultiDoc::ReadDiagramFromXML(const TXMLNode &diagram)
{
    DgmRec &record = *Diagram(CurrentLevel);
    record.Used = diagram.Attribute("Used") == "true";
    record.ParentDiagramID = attributeNumber(diagram, "ParentDiagramID", 0, kMaxDiagrams, 0);
    // A diagram cannot be its own parent; walking up the parents would not end. Such a link is
    // dropped and the diagram stands at the top.
    if (record.ParentDiagramID == CurrentLevel)
        record.ParentDiagramID = 0;
    record.HPages = attributeNumber(diagram, "HPages", kMinPages, kMaxPages, 1);
    record.VPages = attributeNumber(diagram, "VPages", kMinPages, kMaxPages, 1);
    // A record normally has no shape list yet. Record 1 may already have an empty one, as in a new
    // document; any other existing list means the record is already filled, and reading stops.
    if (!record.ShapeList)
        record.ShapeList = std::make_unique<TDgmShapeList>();
    else if (CurrentLevel != 1 || !record.ShapeList->IsEmpty())
        RaiseMyException("Read Failed"); // a record read twice

    std::int32_t position = 0;
    TXMLNode *child = nullptr;
    while (diagram.IterateChildren(position, child)) {
        if (!isElement(*child))
            continue;
        const std::string_view tag = child->TagView();
        if (tag == "ScrollPosition") {
            try {
                record.ScrollPosition = child->GetPointValue();
            } catch (const XmlConversionError &) {
                LastError = kUnexpectedXMLData;
            }
        } else if (tag == "DiagramNumber") {
            record.DiagramNumber = child->GetValue().substr(0, 200);
        } else if (tag == "DiagramTitle") {
            record.DiagramTitle = child->GetValue().substr(0, 200);
        } else if (tag == "Comment") {
            AnsiToTextBlock(child->GetValue(), record.Comment);
        } else if (tag == "DiagramPresentation") {
            // The two presentation elements, Locked and the texts are optional: a missing element
            // leaves the field of the record as it was.
            record.DiagramPresentation = child->GetSmallIntValue();
        } else if (tag == "ShowLogical") {
            record.ShowLogical = child->GetBoolValue();
        } else if (tag == "Locked") {
            record.Locked = child->GetBoolValue();
        } else if (tag == "DiagramObjects") {
            ReadDiagramObjectsFromXML(*child);
        } else if (tag == "Fields") {
            // Fields are matched by position. Those beyond the size of the array are passed over,
            // and missing ones leave the rest of the array unchanged.
            std::size_t k = 0;
            std::int32_t at = 0;
            TXMLNode *field = nullptr;
            while (child->IterateChildren(at, field)) {
                if (isElement(*field) && field->TagView() == "Field" && k < record.Fields.size())
                    record.Fields[k++] = field->GetValue();
            }
        } else if (!ReadKindDiagramXML(*child, CurrentLevel)) {
            LastError = kUnexpectedXMLData;
        }
    }
}

// Creates a shape for each known element, fills it, and enters it in the diagram's list and then
// in the shape table. A failure in either step raises an exception, and ReadFromXML then frees
// what was already added.
void TMultiDoc::ReadDiagramObjectsFromXML(const TXMLNode &objects)
{
    if (!UsedDiagram(CurrentLevel)) {
        if (objects.ChildCount() > 0)
            LastError = kUnexpectedXMLData; // objects of an unused record go nowhere
        return;
    }
    std::int32_t position = 0;
    TXMLNode *child = nullptr;
    while (objects.IterateChildren(position, child)) {
        if (child->fNodeType != kXmlElement)
            continue;
        const std::string tag = child->Tag();
        const std::int16_t type = ShapeTypeOfXmlTag(tag);
        // Tested before cloning, because a type without a class or prototype has nothing to be
        // copied from. The element is passed over together with its parts.
        if (!ShapeTypeHasClass(type) || !ShapePrototype(type)) {
            LastError = kUnexpectedXMLData;
            continue;
        }
        std::unique_ptr<TDgmShape> shape = CloneShapeOfType(type);
        shape->Typ = type;
        // The shape first sees its own element, where its attributes are, and then each child
        // element under the child's tag. Both calls go to the same method, which tells them apart
        // by the tag.
        shape->ReadFromXML(tag, child);
        std::int32_t at = 0;
        TXMLNode *part = nullptr;
        while (child->IterateChildren(at, part)) {
            if (isElement(*part))
                shape->ReadFromXML(part->Tag(), part);
        }
        // The plain pointer is taken beforehand because AddShapeToDiagram receives the owning
        // pointer itself and may empty it. The table entry needs the shape after that, with its
        // identifier already read.
        TDgmShape *added = shape.get();
        if (!AddShapeToDiagram(shape, false))
            RaiseMyException("Read Failed");
        // One shape per identifier, within the table the defaults sized.
        if (!SetShapeTableEntry(added))
            RaiseMyException("Read Failed");
    }
}

// The position of an element decides its slot: with three Symbol elements of which the second is
// empty, the third still goes to kFirstUserIcon + 2 and NumberOfIcons becomes 3. This replaces the
// value read from the defaults.
void TMultiDoc::ReadUserIconsFromXML(const TXMLNode &icons)
{
    std::int16_t k = 0;
    std::int32_t position = 0;
    TXMLNode *child = nullptr;
    while (icons.IterateChildren(position, child)) {
        if (child->fNodeType != kXmlElement)
            continue;
        // Elements beyond the last slot are not read, so k, and with it NumberOfIcons, cannot
        // exceed kImageTableSlots.
        if (k >= kImageTableSlots)
            break;
        const std::int16_t number = static_cast<std::int16_t>(kFirstUserIcon + k);
        ++k;
        if (child->TagView() != "Symbol")
            continue;
        std::int32_t at = 0;
        TXMLNode *part = nullptr;
        while (child->IterateChildren(at, part)) {
            if (part->fNodeType != kXmlElement)
                continue;
            // IconLoRes is the picture that is stored. IconHiRes is known but not used, so it is
            // passed over without setting LastError.
            if (part->TagView() == "IconLoRes")
                SetUserIcon(number, hexToIconBytes(part->GetValue()));
            else if (part->TagView() != "IconHiRes")
                LastError = kUnexpectedXMLData;
        }
    }
    // The positions present are the icons, whatever the "Count" said.
    NumberOfIcons = k;
}

// The other edition's export --------------------------------------------------------------------------

void TMultiDoc::CheckDeprecatedFeatures()
{
    fDeprecated = false;
    LastError = 0;
    bool methodOk = true;
    if (itsFileType == "MDFD") {
        // Kinds without a branch here accept every method, as methodOk starts as true.
        methodOk = Method == 21 || Method == 22;
    } else if (itsFileType == "MERD") {
        std::string extension = fFilename.extension();
        // The cast to unsigned char is needed because toupper is undefined for negative values,
        // which a plain char may have for letters outside ASCII.
        for (char &c : extension)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        // For this kind the expected method depends on the file name: orders.erd must have method
        // 7, and a name with any other extension must have 26.
        methodOk = extension == ".ERD" ? Method == 7 : Method == 26;
    } else if (itsFileType == "MSTD") {
        methodOk = (Method >= 13 && Method <= 18) || (Method >= 27 && Method <= 29) || (Method >= 31 && Method <= 33);
    }
    if (!methodOk) {
        LastError = kMethodNotSupported;
    } else {
        // The shapes are looked at only when the method is accepted. The walk does not stop at the
        // first refusal, so with several refused shapes the message of the last one is shown.
        ShapeWalk walk;
        TDgmShape *shape = nullptr;
        while (EachDocumentShapeDo(*this, walk, shape)) {
            const ShapeModelRules *rules = ShapeModelRulesOf(shape->Typ);
            if (rules && rules->otherEditionRefusesIn && itsFileType == rules->otherEditionRefusesIn)
                LastError = rules->otherEditionRefusal;
        }
    }
    if (LastError != 0) {
        fDeprecated = true;
        ShowLastError();
        LastError = 0;
    }
    // Each entry pairs a condition with its message. Those that apply are shown one after another
    // in this order, so a document can bring up several notices.
    const std::pair<bool, MessageNumber> notices[] = {
        {Protected, 2811},      {!DoubleClickDescriptions, 2815}, {!AttrPrompts, 2816}, {CaseSensitive, 2812},
        {ConfineObjects, 2813}, {!MinimalMargins, 2817},          {Verbose, 2814},      {!AutoNumbering, 2818},
    };
    for (const auto &[applies, message] : notices) {
        if (!applies)
            continue;
        LastError = message;
        ShowLastInfo();
        LastError = 0;
    }
}
