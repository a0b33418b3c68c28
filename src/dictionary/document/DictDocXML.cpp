// The XML form of a dictionary or requirement document: the group element, its settings keys,
// the template, colour and document-reference lists, and the entries.
#include "app/core/AppGlobals.h"
#include "app/core/DocumentFromXML.h"
#include "app/core/TApp.h"
#include "app/documents/DocumentPaths.h"
#include "app/documents/DocumentSlots.h"
#include "app/services/NotAvailable.h"
#include "dictionary/services/DictionaryCommandServices.h"
#include "dictionary/DictionaryWindowAndTeamApi.h"
#include "dictionary/model/EntryWindowFont.h"
#include "dictionary/document/TDictDoc.h"
#include "dictionary/model/EntryRecord.h"
#include "platform/CharacterReferences.h"
#include "runtime/files/ByteOrder.h"
#include "runtime/records/CodeTables.h"
#include "runtime/messages/MsgB.h"
#include "runtime/xml/XMLNode.h"
#include "runtime/xml/XmlEncodingDeclaration.h"

#include <algorithm>
#include <functional>

namespace {

constexpr MessageNumber kUnexpectedXMLData = 2743;
constexpr MessageNumber kXMLWriteFailed = 2590;
constexpr const char *kRootElement = "Quorvane";

// Settings texts are cut to their fields, never inside a letter's reference.
std::string cut(const std::string &text, std::size_t length)
{
    return platform::cutCp1252(text, length);
}

// Walks the children with position as the cursor, so the caller starts it at 0 and hands the same
// variable back for each step. Children that are neither elements nor CDATA are passed over, and
// null ends the walk.
const TXMLNode *nextElement(const TXMLNode &parent, std::int32_t &position)
{
    TXMLNode *child = nullptr;
    while (parent.IterateChildren(position, child)) {
        if (child && (child->fNodeType == kXmlElement || child->fNodeType == kXmlCDATA))
            return child;
    }
    return nullptr;
}

std::int32_t intValue(const TXMLNode &node)
{
    return node.GetBigIntValue();
}

// The settings keys in the order they are written. Each knows its field.
struct SettingsKey {
    const char *name;
    // The getter in field returns an untyped pointer, and WriteInfoXML and ReadInfoKey cast it by
    // kind alone. The kind must therefore match the member's real type: an Int32 row over a 16-bit
    // member would read and write past it.
    enum Kind { Int16, Int32, Bool, Text } kind;
    std::function<void *(DictDocState &)> field;
    std::size_t maxLength = 0;
};

#define QV_FIELD(f) [](DictDocState &s) -> void * { return &s.f; }

// WriteInfoXML and ReadInfoKey both walk this table, so one row gives a setting its writing and
// its reading. Writing follows the row order, reading looks up the name. A name is part of the
// file form: after a rename, files with the old key run into the unexpected-data error of
// ReadInfoKey.
const std::vector<SettingsKey> &settingsKeys()
{
    static const std::vector<SettingsKey> keys = {
        {"ListRange", SettingsKey::Int16, QV_FIELD(ListRange)},
        {"VerifyRange", SettingsKey::Int16, QV_FIELD(VerifyRange)},
        {"VerifyNamespace", SettingsKey::Int16, QV_FIELD(VerifyNamespace)},
        {"LevelsDeep", SettingsKey::Int16, QV_FIELD(LevelsDeep)},
        {"MaxID", SettingsKey::Int32, QV_FIELD(MaxID)},
        {"StartID", SettingsKey::Int32, QV_FIELD(StartID)},
        {"SelectionID", SettingsKey::Int32, QV_FIELD(SelectionID)},
        {"NumberOfEntries", SettingsKey::Int32, QV_FIELD(NumberOfEntries)},
        {"ListTypes", SettingsKey::Int32, QV_FIELD(ListTypes)},
        {"CaseSensitive", SettingsKey::Bool, QV_FIELD(CaseSensitive)},
        {"Protected", SettingsKey::Bool, QV_FIELD(isProtected)},
        {"WholeMatch", SettingsKey::Bool, QV_FIELD(WholeMatch)},
        {"MergeDialogs", SettingsKey::Bool, QV_FIELD(MergeDialogs)},
        {"MergeAllDocuments", SettingsKey::Bool, QV_FIELD(MergeAllDocuments)},
        {"ConfirmDeletes", SettingsKey::Bool, QV_FIELD(ConfirmDeletes)},
        {"UnsavedEntryWarning", SettingsKey::Bool, QV_FIELD(UnsavedEntryWarning)},
        {"CheckFormatOnly", SettingsKey::Bool, QV_FIELD(CheckFormatOnly)},
        {"AbortFirstError", SettingsKey::Bool, QV_FIELD(AbortFirstError)},
        {"UpdateDuplicates", SettingsKey::Bool, QV_FIELD(UpdateDuplicates)},
        {"IgnoreDuplicates", SettingsKey::Bool, QV_FIELD(IgnoreDuplicates)},
        {"IgnoreKeywordNotFound", SettingsKey::Bool, QV_FIELD(IgnoreKeywordNotFound)},
        {"ListDocRefs", SettingsKey::Bool, QV_FIELD(ListDocRefs)},
        {"SearchNameField", SettingsKey::Bool, QV_FIELD(SearchNameField)},
        {"SearchCompositionField", SettingsKey::Bool, QV_FIELD(SearchComPosField)},
        {"SearchDefinitionField", SettingsKey::Bool, QV_FIELD(SearchDefinitionField)},
        {"SearchReferencesField", SettingsKey::Bool, QV_FIELD(SearchReferencesField)},
        {"PercentKeywordStyle", SettingsKey::Bool, QV_FIELD(PercentKeywordStyle)},
        {"PasteTemplate", SettingsKey::Bool, QV_FIELD(PasteTemplate)},
        {"EntryGroup", SettingsKey::Bool, QV_FIELD(EntryGroup)},
        {"ListContents", SettingsKey::Bool, QV_FIELD(ListContents)},
        {"ImportFromDisk", SettingsKey::Bool, QV_FIELD(ImportFromDisk)},
        {"ImportErrorsToDisk", SettingsKey::Bool, QV_FIELD(ImportErrorsToDisk)},
        {"ListEntriesToDisk", SettingsKey::Bool, QV_FIELD(ListEntriesToDisk)},
        {"WhereUsedToDisk", SettingsKey::Bool, QV_FIELD(WhereUsedToDisk)},
        {"VerifyToDisk", SettingsKey::Bool, QV_FIELD(VerifyToDisk)},
        {"VerifyReferencesToDisk", SettingsKey::Bool, QV_FIELD(VerifyReferencesToDisk)},
        {"ListByType", SettingsKey::Bool, QV_FIELD(ListByType)},
        {"ListReplacements", SettingsKey::Bool, QV_FIELD(ListReplacements)},
        {"ListAdditions", SettingsKey::Bool, QV_FIELD(ListAdditions)},
        {"SaveHistory", SettingsKey::Bool, QV_FIELD(SaveHistory)},
        {"MonitorStatus", SettingsKey::Bool, QV_FIELD(MonitorStatus)},
        {"AppendTemplate", SettingsKey::Bool, QV_FIELD(AppendTemplate)},
        {"EnableTemplates", SettingsKey::Bool, QV_FIELD(EnableTemplates)},
        {"ListTextTemplates", SettingsKey::Bool, QV_FIELD(ListTextTemplates)},
        {"WriteCombinedDictionary", SettingsKey::Bool, QV_FIELD(WriteCombinedDictionary)},
        {"ListByNamespace", SettingsKey::Bool, QV_FIELD(ListByNamespace)},
        {"ListTargetReferences", SettingsKey::Bool, QV_FIELD(ListTargetReferences)},
        {"NamedSectionDialog", SettingsKey::Bool, QV_FIELD(NamedSectionDialog)},
        {"TreeStructure", SettingsKey::Bool, QV_FIELD(TreeStructure)},
        {"EntryNameDialogOnNew", SettingsKey::Bool, QV_FIELD(EntryNameDialogOnNew)},
        {"EntryNameDialogDefaults", SettingsKey::Bool, QV_FIELD(EntryNameDialogDefaults)},
        {"ShowProcessingMessages", SettingsKey::Bool, QV_FIELD(ShowProcessingMessages)},
        {"ErrEntryUndefinedNamespace", SettingsKey::Bool, QV_FIELD(ErrEntryUndefinedNamespace)},
        {"DefaultImportNamespace", SettingsKey::Bool, QV_FIELD(DefaultImportNamespace)},
        {"MapSQLSchemaNames", SettingsKey::Bool, QV_FIELD(MapSQLSchemaNames)},
        {"ImportNamespaceFrom", SettingsKey::Text, QV_FIELD(ImportNamespaceFrom), kKeyStringLength},
        {"ImportNamespaceTo", SettingsKey::Text, QV_FIELD(ImportNamespaceTo), kKeyStringLength},
        {"ListFrom", SettingsKey::Text, QV_FIELD(ListFrom), kKeyStringLength},
        {"ListTo", SettingsKey::Text, QV_FIELD(ListTo), kKeyStringLength},
        {"ListNamespacePrefix", SettingsKey::Text, QV_FIELD(ListNamespacePrefix), 20},
    };
    return keys;
}

#undef QV_FIELD

} // namespace

std::size_t DictionarySettingsKeyCount()
{
    return settingsKeys().size();
}

// MaxID outlives the reset because it bounds the IDs that fEntryTable holds, and the table is left
// as it is here. The template texts lie outside fState, so resetting the state does not reach them
// and they are cleared one by one.
void TDictDoc::SetInfoDefaults()
{
    const std::int32_t keptMaxID = fState.MaxID;
    fState = DictDocState{};
    fState.MaxID = keptMaxID;
    for (std::string &text : fTextTemplateTexts)
        text.clear();
}

void TDictDoc::WriteInfoXML(TXMLNode &node) const
{
    auto &state = const_cast<DictDocState &>(fState);
    // While ProtectDocument is in force, fState.isProtected is true whatever the document says,
    // and its own setting waits in fStoredProtected.
    const bool ownProtected = fProtectedForReading ? fStoredProtected : fState.isProtected;
    for (const SettingsKey &key : settingsKeys()) {
        void *field = key.field(state);
        switch (key.kind) {
        case SettingsKey::Int16:
            node.CreateChildNodeNameIntValue(key.name, *static_cast<std::int16_t *>(field));
            break;
        case SettingsKey::Int32:
            node.CreateChildNodeNameIntValue(key.name, *static_cast<std::int32_t *>(field));
            break;
        case SettingsKey::Bool:
            // A read-only opening protects the document only while it is open here: the XML
            // carries the document's own setting, as Save As does.
            node.CreateChildNodeNameBoolValue(key.name,
                                              field == &state.isProtected ? ownProtected : *static_cast<bool *>(field));
            break;
        case SettingsKey::Text:
            node.CreateChildNodeNameValue(key.name, *static_cast<std::string *>(field));
            break;
        }
    }
}

// An unknown key sets LastError without stopping the read, so the settings after it still arrive.
// MaxID is stored like the other rows, before the entry table has that size; ReadFromXML brings
// the two together afterwards.
void TDictDoc::ReadInfoKey(const TXMLNode &node, const std::string &key)
{
    for (const SettingsKey &row : settingsKeys()) {
        if (key != row.name)
            continue;
        void *field = row.field(fState);
        switch (row.kind) {
        case SettingsKey::Int16:
            *static_cast<std::int16_t *>(field) = static_cast<std::int16_t>(intValue(node));
            break;
        case SettingsKey::Int32:
            *static_cast<std::int32_t *>(field) = intValue(node);
            break;
        case SettingsKey::Bool:
            *static_cast<bool *>(field) = node.GetBoolValue();
            break;
        case SettingsKey::Text:
            *static_cast<std::string *>(field) = cut(node.GetValue(), row.maxLength);
            break;
        }
        return;
    }
    // Tolerated among the settings without an error; the lists themselves are read by ReadFromXML
    // as children of the group.
    if (key == "TextTemplates" || key == "DocumentReferences")
        return;
    LastError = kUnexpectedXMLData;
}

// Slots with no types and fields with no name are left out, so positions close up: templates in
// slots 1 and 3 are written as two elements and come back in slots 1 and 2.
void TDictDoc::WriteDetailTemplatesXML(TXMLNode &node) const
{
    TXMLNode *element = node.CreateChildNodeNameValue("DetailTemplates", {});
    int written = 0;
    for (const DetailTemplateType &t : fState.DetailTemplate) {
        if (t.Types == 0)
            continue;
        ++written;
        TXMLNode *templ = element->CreateChildNodeNameValue("Template", {});
        TXMLNode *fields = templ->CreateChildNodeNameValue("Fields", {});
        int fieldCount = 0;
        for (const DetailTemplateField &f : t.Fields) {
            if (f.FieldName.empty())
                continue;
            ++fieldCount;
            TXMLNode *field = fields->CreateChildNodeNameValue("Field", {});
            field->SetAttribute("FieldName", f.FieldName);
            field->SetAttribute("Size", std::to_string(f.Size));
        }
        fields->SetAttribute("Count", std::to_string(fieldCount));
        templ->CreateChildNodeNameIntValue("EntryTypes", t.Types);
    }
    element->SetAttribute("Count", std::to_string(written));
}

// Not const, because it first brings MacDefaultColors up to date from DefaultColors and then
// writes from the former.
void TDictDoc::WriteColorsXML(TXMLNode &node)
{
    for (int i = 0; i < kDictionaryColorCount; ++i)
        ColorToRGBColor(fState.DefaultColors[static_cast<std::size_t>(i)],
                        fState.MacDefaultColors[static_cast<std::size_t>(i)]);
    TXMLNode *element = node.CreateChildNodeNameValue("DefaultColors", {});
    element->SetAttribute("Count", std::to_string(kDictionaryColorCount));
    for (const RGBColor &c : fState.MacDefaultColors) {
        TXMLNode *color = element->CreateChildNodeNameValue("Color", {});
        // The components are 16 bits wide and the XML carries the high byte: 32896 is written as
        // 128.
        color->SetAttribute("Red", std::to_string(c.red >> 8));
        color->SetAttribute("Green", std::to_string(c.green >> 8));
        color->SetAttribute("Blue", std::to_string(c.blue >> 8));
    }
}

// A template's name is in fState and its text in fTextTemplateTexts under the same index; a slot
// without a name is skipped along with its text. Name has to be written before Text, since
// ReadTextTemplatesXML moves to the next slot when it meets Text.
void TDictDoc::WriteTextTemplatesXML(TXMLNode &node) const
{
    TXMLNode *element = node.CreateChildNodeNameValue("TextTemplates", {});
    int written = 0;
    for (int i = 0; i < kTextTemplateCount; ++i) {
        const TextTemplateType &t = fState.TextTemplate[static_cast<std::size_t>(i)];
        if (t.Name.empty())
            continue;
        ++written;
        TXMLNode *templ = element->CreateChildNodeNameValue("Template", {});
        templ->CreateChildNodeNameValue("Name", t.Name);
        templ->CreateChildNodeNameValue("Text", TextToCRLF(fTextTemplateTexts[static_cast<std::size_t>(i)]));
    }
    element->SetAttribute("Count", std::to_string(written));
}

// Count matters more here than in the other lists: ReadDocRefsXML requires it and sizes its list
// by it before it reads a Document.
void TDictDoc::WriteDocRefsXML(TXMLNode &node) const
{
    TXMLNode *element = node.CreateChildNodeNameValue("DocumentReferences", {});
    element->SetAttribute("Count", std::to_string(fDocumentReferences.size()));
    for (const DocumentReference &ref : fDocumentReferences) {
        TXMLNode *doc = element->CreateChildNodeNameValue("Document", {});
        doc->SetAttribute("FileName", ref.FileName);
        doc->SetAttribute("FileType", DocTypeToModelName(ref.FileType));
    }
}

// Fills the slots from the first on, in the order of the file; a slot beyond the last Template
// keeps what fState held. Other tags beside the templates are skipped silently, while an unknown
// tag inside a Template sets LastError.
void TDictDoc::ReadDetailTemplatesXML(const TXMLNode &node)
{
    std::int32_t position = 0;
    int k = 0;
    while (const TXMLNode *templ = nextElement(node, position)) {
        if (templ->Tag() != "Template")
            continue;
        if (++k > kDetailTemplateCount) {
            LastError = kUnexpectedXMLData;
            break;
        }
        DetailTemplateType &t = fState.DetailTemplate[static_cast<std::size_t>(k - 1)];
        std::int32_t inner = 0;
        while (const TXMLNode *child = nextElement(*templ, inner)) {
            const std::string tag = child->Tag();
            if (tag == "Fields") {
                std::int32_t fieldPosition = 0;
                int slot = 0;
                while (const TXMLNode *field = nextElement(*child, fieldPosition)) {
                    if (field->Tag() != "Field") {
                        LastError = kUnexpectedXMLData;
                        continue;
                    }
                    // This break leaves the field loop alone: the surplus fields are dropped, but
                    // the EntryTypes of the same template are still read.
                    if (++slot > kDetailTemplateFields) {
                        LastError = kUnexpectedXMLData;
                        break;
                    }
                    DetailTemplateField &f = t.Fields[static_cast<std::size_t>(slot - 1)];
                    f.FieldName = cut(field->Attribute("FieldName"), 10);
                    f.Size = static_cast<std::int16_t>(RequiredIntAttribute(*field, "Size"));
                }
            } else if (tag == "EntryTypes") {
                t.Types = intValue(*child);
            } else {
                LastError = kUnexpectedXMLData;
            }
        }
    }
}

void TDictDoc::ReadColorsXML(const TXMLNode &node)
{
    std::int32_t position = 0;
    int i = 0;
    while (const TXMLNode *color = nextElement(node, position)) {
        if (color->Tag() != "Color") {
            LastError = kUnexpectedXMLData;
            continue;
        }
        if (++i > kDictionaryColorCount)
            break;
        // Widens a byte to 16 bits by repeating it: 255 gives 65535 and 128 gives 32896, which
        // WriteColorsXML turns back into 128. Values out of range are clamped first, so 300 counts
        // as 255.
        const auto component = [&](const char *name) {
            const std::int32_t value = std::clamp(RequiredIntAttribute(*color, name), 0, 255);
            return static_cast<std::uint16_t>(value << 8 | value);
        };
        RGBColor &c = fState.MacDefaultColors[static_cast<std::size_t>(i - 1)];
        c.red = component("Red");
        c.green = component("Green");
        c.blue = component("Blue");
    }
    // Runs over the full table, not just the colours read: with fewer Color elements than slots,
    // the rest of DefaultColors is worked out again from the values MacDefaultColors already had.
    for (int j = 0; j < kDictionaryColorCount; ++j)
        fState.DefaultColors[static_cast<std::size_t>(j)] = RGBColorToColor(
            fState.MacDefaultColors[static_cast<std::size_t>(j)]);
}

void TDictDoc::ReadTextTemplatesXML(const TXMLNode &node)
{
    std::int32_t position = 0;
    // k is the slot being filled, counted from 1. It moves on at Text and not at Template, so a
    // Name must stand before the Text it belongs to.
    int k = 1;
    while (const TXMLNode *templ = nextElement(node, position)) {
        if (templ->Tag() != "Template")
            continue;
        std::int32_t inner = 0;
        while (const TXMLNode *child = nextElement(*templ, inner)) {
            const std::string tag = child->Tag();
            // After the Text of the last slot k is kTextTemplateCount + 1, so this test has to
            // come before k - 1 is used as an index.
            if (k > kTextTemplateCount) {
                LastError = kUnexpectedXMLData;
                return;
            }
            TextTemplateType &t = fState.TextTemplate[static_cast<std::size_t>(k - 1)];
            if (tag == "Name") {
                t.Name = cut(child->GetValue(), 40);
            } else if (tag == "Text") {
                std::string &text = fTextTemplateTexts[static_cast<std::size_t>(k - 1)];
                text = TextToCR(child->GetValue());
                t.Len = static_cast<std::int32_t>(text.size());
                ++k;
            } else {
                LastError = kUnexpectedXMLData;
            }
        }
    }
}

// Builds the new list aside and moves it into fDocumentReferences at the end, so an exception on
// the way leaves the old list whole. Count is checked before it sizes the vector, so a negative or
// huge number throws instead of becoming an allocation. Documents beyond Count are dropped and
// LastError is set.
void TDictDoc::ReadDocRefsXML(const TXMLNode &node)
{
    const std::int32_t count = RequiredIntAttribute(node, "Count");
    if (count < 0 || static_cast<std::size_t>(count) > kMaxDocumentReferences)
        throw XmlConversionError("\"Count\" of \"DocumentReferences\" is out of range: " + std::to_string(count));
    std::vector<DocumentReference> references(static_cast<std::size_t>(count));
    std::int32_t position = 0;
    std::size_t i = 0;
    while (const TXMLNode *doc = nextElement(node, position)) {
        if (doc->Tag() != "Document") {
            LastError = kUnexpectedXMLData;
            continue;
        }
        if (i >= references.size()) {
            LastError = kUnexpectedXMLData;
            break;
        }
        references[i].FileName = FittingXmlName(doc->Attribute("FileName"), 225,
                                                "\"FileName\" of document reference " + std::to_string(i + 1));
        references[i].FileType = ModelNameToDocType(doc->Attribute("FileType"));
        ++i;
    }
    fDocumentReferences = std::move(references);
    DocumentReferencesChanged();
}

void TDictDoc::WriteEntriesXML(TXMLNode &group) const
{
    TXMLNode *entries = group.CreateChildNodeNameValue("Entries", {});
    std::int32_t written = 0;
    for (const auto &slot : fEntryTable) {
        if (!slot)
            continue;
        WriteEntryXML(*slot, *entries);
        ++written;
    }
    entries->SetAttribute("Count", std::to_string(written));
}

// Places each entry by its own ID, not by its position in the file. An entry that cannot be placed
// is noted and freed by its unique_ptr, and the read goes on with the next.
void TDictDoc::ReadEntriesXML(const TXMLNode &node)
{
    HasSelection = false;
    SingleSelection = false;
    std::int32_t position = 0;
    while (const TXMLNode *element = nextElement(node, position)) {
        if (element->Tag() != "Entry") {
            LastError = kUnexpectedXMLData;
            continue;
        }
        std::unique_ptr<TDDEntry> entry(NewEntry());
        ReadEntryXML(*entry, *element);
        // An ID the table cannot hold grows the table when it can; an ID already taken, or one
        // no table may hold, is not stored.
        if (entry->ID >= 1 && entry->ID >= fState.MaxID && entry->ID < kMaxDictionaryEntries)
            GrowEntryTable(entry->ID + 1 - fState.MaxID);
        // Tested against fState.MaxID again, after any growth. With MaxID 100 the table takes IDs
        // 1 to 99; ID 150 asks for 150 + 1 - 100 = 51 more, and passes once MaxID is 151. Of two
        // entries with the same ID, the first in the file stays.
        if (entry->ID < 1 || entry->ID >= fState.MaxID || EntryAt(entry->ID)) {
            NoteUnexpectedXMLData("entry ID " + std::to_string(entry->ID) + " (\"" + std::string(entry->Name.view())
                                  + "\") "
                                  + (entry->ID >= 1 && entry->ID < fState.MaxID
                                         ? "comes twice; the second was left out"
                                         : "is outside the IDs a dictionary holds; it was left out"));
            continue;
        }
        // Depends on CaseSensitive, so the settings must have been read before the entries;
        // BuildXML writes them in that order.
        entry->Key = MakeEntryKey(entry->Name, fState.CaseSensitive);
        // Copied out first, since entry is null after the move and the team's change record still
        // needs the ID.
        const std::int32_t id = entry->ID;
        fEntryTable[static_cast<std::size_t>(id - 1)] = std::move(entry);
        if (fTeamApi)
            fTeamApi->AddChangeRec(DictionaryTeamApi::kAdded, id);
    }
    CheckEntryTreeAfterRead();
}

// An unsound tree is built anew, while a sound tree with a broken selection chain loses just the
// selection. A rebuild sets LastError only when it returns more than 0, the number
// CheckStoredTreeAfterRead calls dropped.
void TDictDoc::CheckEntryTreeAfterRead()
{
    // The links, root, count and selection come from the file; a file whose tree does not hold
    // together gets a new tree over the same entries, so that no walk can loop or miss one.
    RefreshTreeIndex();
    if (!EntryTreeIsSound()) {
        if (RebuildEntryTree() > 0)
            LastError = kUnexpectedXMLData;
    } else if (!SelectionChainIsSound()) {
        ClearSelection();
    }
    fLowestFreeHint = 1;
    ++fTreeVersion;
    UpdateAllEntryVisibility();
}

// Goes the way of CheckEntryTreeAfterRead with another soundness test, and returns the number
// dropped instead of setting LastError; 0 means the tree held or was rebuilt without loss.
std::int32_t TDictDoc::CheckStoredTreeAfterRead()
{
    RefreshTreeIndex();
    std::int32_t dropped = 0;
    if (!StoredTreeIsSound())
        dropped = RebuildEntryTree();
    else if (!SelectionChainIsSound())
        ClearSelection();
    fLowestFreeHint = 1;
    ++fTreeVersion;
    // A collapsed owner hides its members, which only the walk in name order finds; without one,
    // the walk gives each entry the status it has alone.
    const bool collapsed = std::any_of(fEntryTable.begin(), fEntryTable.end(), [](const auto &slot) {
        return slot && slot->ListStatus == kListCollapsedOwner;
    });
    if (collapsed)
        UpdateAllEntryVisibility();
    else
        ResetEntryVisibility();
    return dropped;
}

std::string TDictDoc::DefaultsElementName() const
{
    return IsDataDictionary() ? "DDDefaults" : "RQTDefaults";
}

// The settings go inside the defaults element, but the lists become its siblings in the group,
// which is where ReadFromXML looks for them. Detail templates are written for data dictionaries
// alone.
void TDictDoc::WriteDefaultsToXML(TXMLNode &group)
{
    TXMLNode *defaults = group.CreateChildNodeNameValue(DefaultsElementName(), {});
    WriteInfoXML(*defaults);
    if (IsDataDictionary())
        WriteDetailTemplatesXML(group);
    WriteColorsXML(group);
    WriteTextTemplatesXML(group);
    WriteDocRefsXML(group);
}

void TDictDoc::ReadDefaultsFromXML(const TXMLNode &node)
{
    std::int32_t position = 0;
    while (const TXMLNode *child = nextElement(node, position))
        ReadInfoKey(*child, child->Tag());
}

std::string TDictDoc::GroupElementName() const
{
    if (itsFileType == "MDIC")
        return "DDDocument";
    if (itsFileType == "MRQT")
        return "RQTDocument";
    if (itsFileType == "TDIC")
        return "TDDDocument";
    if (itsFileType == "TRQT")
        return "TRQDocument";
    return {};
}

// The ending tells the document kinds apart: a TDIC document stored as orders.abc proposes
// orders_tdd.xml, and a file type not listed here gets plain .xml.
platform::FilePath TDictDoc::DefaultXMLFileName() const
{
    std::string ending = ".xml";
    if (itsFileType == "MDIC")
        ending = "_dd.xml";
    else if (itsFileType == "MRQT")
        ending = "_rqt.xml";
    else if (itsFileType == "TDIC")
        ending = "_tdd.xml";
    else if (itsFileType == "TRQT")
        ending = "_trq.xml";
    return fFilename.withoutExtension().appended(ending);
}

// The order counts for a reader that goes through the group from the top: ReadEntriesXML uses the
// CaseSensitive and MaxID values that come with the defaults.
void TDictDoc::BuildXML(TXMLNode &root)
{
    TXMLNode *group = root.CreateChildNodeNameValue(GroupElementName(), {});
    WriteDocumentInfoXML(*group);
    WriteDefaultsToXML(*group);
    WriteEntriesXML(*group);
}

namespace {

// One slot for a tree written under the name NODETREE. It stays until TakeDictionaryXMLTree
// fetches it; a further such write frees the tree still waiting.
std::unique_ptr<TXMLNode> &dictionaryNodeTree()
{
    static std::unique_ptr<TXMLNode> tree;
    return tree;
}

} // namespace

// Hands ownership to the caller and leaves the slot null, so a second call without a new write in
// between returns null.
std::unique_ptr<TXMLNode> TakeDictionaryXMLTree()
{
    return std::move(dictionaryNodeTree());
}

// An empty name asks for the target through AskDictionaryToXML, and no tree is made when that is
// unavailable or gives no target. A path is written without a question, and NODETREE leaves the
// finished tree in memory for TakeDictionaryXMLTree.
void TDictDoc::DoWriteToXML(const std::string &fileName)
{
    // "NODETREE" asks for the tree in memory; anything else is the file system's path.
    const bool toNodeTree = fileName == "NODETREE";
    platform::FilePath target = platform::FilePath::fromFileSystem(fileName);
    bool asked = false;
    bool repeatBefore = false;
    if (target.empty()) {
        if (!DictionaryCommandHooks.AskDictionaryToXML.Available()) {
            ReportNotAvailable("Document To XML");
            return;
        }
        // XMLRepeatPending may change while the question is open, so its earlier value is kept:
        // the steps below must tell a flag set by this question from one that was already set.
        repeatBefore = XMLRepeatPending;
        target = DictionaryCommandHooks.AskDictionaryToXML(*this, DefaultXMLFileName());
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
    BuildXML(*root);
    if (toNodeTree) {
        dictionaryNodeTree() = std::move(tree);
        return;
    }
    XmlWriteOptions options;
    options.escapeMarkup = true;
    if (!tree->WriteXMLFile(DocumentLocalPath(target), options)) {
        std::string text;
        GetMessageText(kXMLWriteFailed, text);
        // The message is shown at once and LastError then set back to 0, so the failure is not
        // left standing for a later check. The return also keeps a failed write from starting the
        // export of the open documents.
        CustomMessage = text + target.inMessage();
        LastError = kCustomMessage;
        ShowLastError();
        LastError = 0;
        return;
    }
    // Starts the repeat when this question turned the flag on: false before and true now. With
    // true before, a repeat was already pending and a second one must not start from here.
    if (asked && !repeatBefore && XMLRepeatPending && App)
        App->RepeatDoWriteToXML(fFilename);
}

void TDictDoc::WriteToXML(const std::string &fileName)
{
    DoWriteToXML(fileName);
}

// Takes the group's children in the order of the file and sends each to its reader by tag. A tag
// not known here is offered to ReadKindElementXML; if that refuses it, LastError is set and the
// read goes on.
void TDictDoc::ReadFromXML(TXMLNode &group)
{
    HasSelection = false;
    SingleSelection = false;
    const std::int32_t rememberedMaxID = fState.MaxID;
    std::int32_t position = 0;
    while (const TXMLNode *child = nextElement(group, position)) {
        const std::string tag = child->Tag();
        if (tag == "DocumentInfo") {
            ReadDocumentInfoXML(*child);
        } else if (tag == "DDDefaults" || tag == "RQTDefaults") {
            ReadDefaultsFromXML(*child);
            // The defaults may just have overwritten MaxID with the file's number while the table
            // still has its old size. With 100 before and 500 in the file, MaxID goes back to 100
            // and the table is grown by 400, so that the two change together.
            const std::int32_t readMaxID = fState.MaxID;
            fState.MaxID = rememberedMaxID;
            GrowEntryTable(readMaxID - rememberedMaxID);
        } else if (tag == "DetailTemplates") {
            ReadDetailTemplatesXML(*child);
        } else if (tag == "DefaultColors") {
            ReadColorsXML(*child);
        } else if (tag == "TextTemplates") {
            ReadTextTemplatesXML(*child);
        } else if (tag == "DocumentReferences") {
            ReadDocRefsXML(*child);
        } else if (tag == "Entries") {
            ReadEntriesXML(*child);
        } else if (!ReadKindElementXML(*child, tag)) {
            LastError = kUnexpectedXMLData;
        }
    }
    // ReadEntriesXML has already done this for a group with Entries; this run covers a group
    // without them and whatever was read after them.
    CheckEntryTreeAfterRead();
    fState.Ver = kDictionaryProgramVersion;
    // Comes after the loop because DocumentInfo may have brought another font: RowHeight is worked
    // out from the size, 10 giving 16, and an open window's entry fields take the font over.
    SetEntryWindowFont(*this, fDocInfo.WindowsStdTextFont, fDocInfo.WindowsStdTextSize);
}
