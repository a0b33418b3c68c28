// The References text of a data dictionary entry: one line per reference, written from the list
// and parsed back into it, and the entry kinds that follow from the list.
#include "dictionary/document/ReferencesText.h"

#include "dictionary/DictionaryWindowAndTeamApi.h"
#include "dictionary/document/TDictDoc.h"
#include "runtime/records/CodeTables.h"
#include "runtime/messages/MsgB.h"
#include "runtime/messages/MyException.h"
#include "runtime/text/ShortStrings.h"

#include <algorithm>
#include <set>

namespace {

// One object kind with its keyword and Type bit. Rows may share a keyword and a bit, as kinds 2
// and 33 do, so a keyword or a bit alone does not always lead back to one kind.
struct KindRow {
    std::int16_t kind;
    const char *keyword;
    std::uint32_t bit;
};

// Kind 32 has no keyword of its own; it is written as OPERATION, whose bit it sets, so that every
// text written here parses back.
constexpr KindRow kKinds[] = {
    {2, "MODULE", 0x1},
    {33, "MODULE", 0x1},
    {4, "COUPLE", 0x80000},
    {9, "PROCESS", 0x100000},
    {10, "STORE", 0x200},
    {11, "EXTERNAL", 0x2},
    {12, "FLOW", 0x400},
    {13, "ENTITY", 0x1000},
    {14, "RELATION", 0x4},
    {18, "STATE", 0x8},
    {19, "EVENT", 0x10},
    {22, "FIELD", 0x2000},
    {24, "BUTTON", 0x20},
    {25, "MENU", 0x40},
    {28, "TABLE", 0x4000},
    {29, "TASK", 0x80},
    {30, "OBJECT", 0x100},
    {32, "OPERATION", 0x1000000},
    {34, "DEVICE", 0x8000},
    {35, "PROCESSOR", 0x10000},
    {36, "ISR", 0x20000},
    {37, "RESOURCE", 0x40000},
    {99, "KEY", 0x200000},
    {102, "CLASS", 0x800},
    {103, "OPERATION", 0x1000000},
    {104, "TYPE", 0x400000},
    {105, "ATTRIBUTE", 0x800000},
    {106, "PROPERTY", 0x4000000},
    {107, "INTERFACE", 0x2000000},
    {108, "COMPONENT", 0x8000000},
    {109, "FORM", 0x10000000},
    {110, "VIEW", 0x20000000},
    {111, "DEFINITION", 0x40000000},
};

// Linear search of the table; the row returned is static and needs no release. Null means a kind
// outside the table, which each caller has to handle.
const KindRow *kindRow(std::int16_t kind)
{
    for (const KindRow &row : kKinds) {
        if (row.kind == kind)
            return &row;
    }
    return nullptr;
}

// The document types whose references ReferencesToText shortens to a bare kind word when only
// kinds are asked for.
bool isDiagramType(const std::string &type)
{
    static const char *const types[] = {"DESD", "MDFD", "MERD", "CLAS", "MTSK", "MOBJ", "MFRM", "MSTD"};
    return std::any_of(std::begin(types), std::end(types), [&](const char *t) { return type == t; });
}

// CheckDocRefTypeChange lets a document change freely between these types, even while entries
// refer to it.
bool isTextType(const std::string &type)
{
    return type == "TEXT" || type == "CODE" || type == "BROW" || type == "SPEC" || type == "TEST";
}

// The kinds that DeleteDocumentReference keeps on an entry, without a document, after the document
// they pointed to is gone.
bool isClassOrTableKind(std::int16_t kind)
{
    return kind == 102 || kind == 107 || kind == 108 || kind == 109 || kind == 13 || kind == 110;
}

// Changes only the ASCII letters a to z and leaves all other bytes alone, whatever the locale.
// Keywords are compared exactly with the upper-case table, so typed text has to pass through here
// first.
std::string upperAZ(std::string text)
{
    for (char &c : text) {
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    }
    return text;
}

// The next quoted string from `at`: double or single quotes; npos when there is none.
bool nextQuoted(const std::string &text, std::size_t &at, std::string &out)
{
    const std::size_t open = text.find_first_of("\"'", at);
    if (open == std::string::npos)
        return false;
    // The closing quote must be the same character as the opening one, so a name in double quotes
    // may hold an apostrophe. On failure neither `at` nor `out` has been changed.
    const std::size_t close = text.find(text[open], open + 1);
    if (close == std::string::npos)
        return false;
    out = text.substr(open + 1, close - open - 1);
    at = close + 1;
    return true;
}

// Joins the numbered text and the tail in CustomMessage. LastError becomes kCustomMessage, not the
// number passed, so callers can't test for that number afterwards.
void customMessage(MessageNumber number, const std::string &tail)
{
    std::string text;
    GetMessageText(number, text);
    CustomMessage = text + tail;
    LastError = kCustomMessage;
}

} // namespace

std::string ReferenceKindKeyword(std::int16_t kind)
{
    const KindRow *row = kindRow(kind);
    return row ? row->keyword : "UNKNOWN";
}

std::int16_t ReferenceKindOfKeyword(const std::string &keyword, const std::string &term)
{
    // Two rows carry MODULE, so the term has to choose between them before the table is searched.
    if (keyword == "MODULE")
        return term == "DESIGN" ? 33 : 2;
    for (const KindRow &row : kKinds) {
        // Kind 32 is passed over, so OPERATION gives 103. A reference of kind 32 that is written
        // and parsed back therefore becomes 103, with the same Type bit.
        if (keyword == row.keyword && row.kind != 32)
            return row.kind;
    }
    return 0;
}

std::uint32_t ReferenceKindBit(std::int16_t kind)
{
    const KindRow *row = kindRow(kind);
    return row ? row->bit : 0;
}

// ORs the bits together, so repeated kinds count once: kinds 13 and 102 give 0x1000 | 0x800 =
// 0x1800. A list without references gives 0.
std::uint32_t CalculateType(const TypedBlock &list)
{
    std::uint32_t type = 0;
    const std::int64_t count = entryrefs::Count(list, true);
    for (std::int64_t i = 1; i <= count; ++i) {
        const std::int16_t kind = entryrefs::GetEntryReference(list, i).ObjectType;
        // Tested here because ReferenceKindBit returns 0 for such a kind, which would vanish from
        // the union unnoticed.
        if (!kindRow(kind))
            RaiseMyException("CalculateType detected undefined type");
        type |= ReferenceKindBit(kind);
    }
    return type;
}

// Writes what TextToReferences reads: one line per reference, each ended by a carriage return.
// With kindsOnly, references to diagrams shrink to their kind word, so document and object names
// are lost and the text no longer gives back the same list.
std::string TDataDoc::ReferencesToText(const TypedBlock &list, bool kindsOnly) const
{
    std::string text;
    std::set<std::string> kindLines;
    const std::int64_t count = entryrefs::Count(list, true);
    for (std::int64_t i = 1; i <= count; ++i) {
        const entryrefs::EntryReference ref = entryrefs::GetEntryReference(list, i);
        std::string line;
        // ReferenceID 0 marks a kind held without a document; it is written as the keyword alone.
        if (ref.ReferenceID != 0) {
            std::string name, type;
            GetDocumentReference(ref.ReferenceID, name, type);
            std::string term = DocTypeTermText(type);
            if (term.empty())
                term = "UNKNOWN";
            std::string kindWord = ReferenceKindKeyword(ref.ObjectType);
            // For these two kinds the document's type picks the word, not the stored kind. A kind
            // 13 reference to a named CLAS document is written as CLASS and is parsed back as 102.
            if (ref.ObjectType == 13 || ref.ObjectType == 102)
                kindWord = type == "MERD" || name.empty() ? "ENTITY" : "CLASS";
            if (kindsOnly && isDiagramType(type)) {
                // Each kind word from a diagram appears once: three FLOW references to diagrams
                // give a single FLOW line.
                if (!kindLines.insert(kindWord).second)
                    continue;
                line = kindWord;
            } else {
                line = term + "(" + kindWord + ") " + QuoteShortString(name) + " " + QuoteShortString(ref.TargetString);
            }
        } else {
            line = ReferenceKindKeyword(ref.ObjectType);
        }
        // Cut before the carriage return is added, so even a shortened line keeps its end mark.
        if (line.size() > 255)
            line.resize(255);
        text += line + "\r";
    }
    return text;
}

// Splits a line into a keyword, an optional term and up to two quoted names. For example,
// design(module) "Main" "Init" gives term DESIGN, kind 33, document Main and object Init. On
// false, LastError holds the reason and the reference may be partly filled, so it must not be
// used.
bool TDataDoc::ParseReferenceLine(const std::string &line, entryrefs::EntryReference &reference) const
{
    reference = {};
    std::size_t at = line.find_first_not_of(' ');
    if (at == std::string::npos)
        at = line.size();
    std::size_t end = at;
    // The keyword runs to the first blank or through the first closing parenthesis, so a quoted
    // name may follow the parenthesis directly.
    while (end < line.size() && line[end] != ' ' && line[end] != ')')
        ++end;
    if (end < line.size() && line[end] == ')')
        ++end;
    const std::string keyword = upperAZ(line.substr(at, end - at));
    std::size_t rest = end;
    std::string documentName, objectName;
    if (nextQuoted(line, rest, documentName))
        nextQuoted(line, rest, objectName);
    else
        rest = end;
    // Cut before the lookup, so that the search and the error messages use the same name.
    if (documentName.size() > 225)
        documentName.resize(225);

    std::string term, kindWord = keyword;
    const std::size_t open = keyword.find('(');
    if (open != std::string::npos) {
        term = keyword.substr(0, open);
        const std::size_t close = keyword.find(')', open);
        kindWord = keyword.substr(open + 1, close == std::string::npos ? std::string::npos : close - open - 1);
    }
    // Four blanks stand for "no term given" and are tested again below to skip the document
    // lookup.
    const std::string type = term.empty() ? "    " : DocTypeFromTermText(term);
    const std::int16_t kind = ReferenceKindOfKeyword(kindWord, term);
    if (kind == 0) {
        LastError = 83;
        return false;
    }
    // Only blanks may follow the last quoted name, or the keyword when there is none: FLOW x is
    // refused with 2122.
    if (line.find_first_not_of(' ', rest) != std::string::npos) {
        LastError = 2122;
        return false;
    }
    reference.ObjectType = kind;
    reference.TargetString = objectName.substr(0, std::min<std::size_t>(objectName.size(), 220));
    // Without a term the line is complete, and ReferenceID keeps the 0 it got from the reset at
    // the top.
    if (type == "    ")
        return true;
    std::int32_t number = 0;
    // The lookup works on a copy, so documentName stays as typed for the messages below.
    std::string found = documentName, foundType;
    FindDocumentReference(number, found, foundType);
    if (number == 0) {
        if (documentName.empty())
            LastError = 2112;
        else
            customMessage(85, documentName);
        return false;
    }
    // A document of that name is not enough: its type must also be the one the term stands for.
    if (foundType != type) {
        customMessage(84, documentName);
        return false;
    }
    reference.ReferenceID = static_cast<std::int16_t>(number);
    return true;
}

// All or nothing: the first line that fails stops the parsing and an empty block is returned with
// LastError set. Text without any reference also gives an empty block, but with LastError 0, so
// callers must look at LastError to tell the two apart. Code 89 does not count as a failure.
TypedBlock TDataDoc::TextToReferences(const std::string &text, bool noCheck) const
{
    TypedBlock list;
    std::vector<entryrefs::EntryReference> items;
    LastError = 0;
    std::string line;
    // Parses the collected line and empties it for the next one. The result says whether to go on;
    // an empty line is skipped without an error.
    const auto takeLine = [&] {
        if (line.empty())
            return true;
        entryrefs::EntryReference ref;
        const bool ok = ParseReferenceLine(line, ref);
        line.clear();
        if (ok)
            items.push_back(ref);
        return LastError == 0 || LastError == 89;
    };
    bool going = true;
    for (std::size_t i = 0; i < text.size() && going; ++i) {
        const char c = text[i];
        if (c == '\r') {
            going = takeLine();
        } else if (c == '\n' || (c == ' ' && line.empty())) {
            // Line feeds are dropped, so CR LF text parses like CR text, but a line feed alone
            // does not end a line. Blanks are dropped only at the start of a line.
            continue;
        } else {
            line.push_back(c);
        }
    }
    // The last line may lack its carriage return and would otherwise be lost. After a failure
    // nothing more is parsed, so LastError keeps its reason.
    if (going)
        takeLine();
    if (items.empty() || (LastError != 0 && LastError != 89))
        return {};
    list = entryrefs::NewList(static_cast<std::int64_t>(items.size()), true);
    // List positions count from 1, the vector from 0.
    for (std::size_t i = 0; i < items.size(); ++i)
        entryrefs::SetEntryReference(list, static_cast<std::int64_t>(i + 1), items[i]);
    if (!noCheck && (LastError == 0 || LastError == 89)) {
        CheckReferenceList(list);
        if (LastError != 0 && LastError != 89)
            return {};
    }
    return list;
}

// Decides whether document `number` may change its type. On refusal newType is set back to
// oldType, so the caller's value is valid either way.
bool TDataDoc::CheckDocRefTypeChange(std::int32_t number, const std::string &oldType, std::string &newType)
{
    if (newType == oldType)
        return true;
    bool inUse = false;
    // No count of uses is kept, so the entries are searched until one refers to the document.
    for (const auto &slot : fEntryTable) {
        if (!slot)
            continue;
        const std::int64_t count = entryrefs::Count(slot->References, true);
        for (std::int64_t i = 1; i <= count && !inUse; ++i)
            inUse = entryrefs::GetEntryReference(slot->References, i).ReferenceID == number;
        if (inUse)
            break;
    }
    // Document numbers start at 1 and the marks at 0; a number beyond the marks counts as not new.
    const bool newMark = number >= 1 && static_cast<std::size_t>(number) <= NewReferenceMarks.size()
                         && NewReferenceMarks[static_cast<std::size_t>(number - 1)];
    // A switch between MERD and CLAS is allowed even in use: ReferencesToText takes ENTITY or
    // CLASS from the document's current type, so the entries' text follows the change.
    const bool modelSwitch = (oldType == "MERD" || oldType == "CLAS") && (newType == "MERD" || newType == "CLAS");
    if (IsTeamDocument() && fTeamApi && !inUse && !newMark && !modelSwitch
        && !(isTextType(oldType) && isTextType(newType))) {
        // Asked only for an unused document of a team dictionary that is not marked new. Declining
        // restores the type; accepting freezes the dictionary for others before the change goes
        // ahead.
        if (!AskYesNo(2153)) {
            newType = oldType;
            return false;
        }
        fTeamApi->FreezeForOthers();
    }
    if (inUse && !modelSwitch && !(isTextType(oldType) && isTextType(newType))) {
        LastError = 2092;
        ShowLastError();
        newType = oldType;
        return false;
    }
    return true;
}

void TDataDoc::DeleteDocumentReference(std::int32_t &number, std::string &name, std::string &fileType)
{
    // The number is passed on by reference to the base call, so the loop below works from its own
    // copy.
    const std::int32_t n = number;
    if (n < 1 || static_cast<std::size_t>(n) > fDocumentReferences.size())
        return;
    // The list itself goes as in any dictionary document; then the entries' references follow it.
    TDictDoc::DeleteDocumentReference(number, name, fileType);
    for (const auto &slot : fEntryTable) {
        if (!slot || slot->References.isNull())
            continue;
        TDDEntry &entry = *slot;
        const std::int64_t count = entryrefs::Count(entry.References, true);
        std::vector<entryrefs::EntryReference> kept;
        bool changed = false;
        for (std::int64_t i = 1; i <= count; ++i) {
            entryrefs::EntryReference ref = entryrefs::GetEntryReference(entry.References, i);
            // Later documents move down one place and their references must follow: when document
            // 3 goes, 4 becomes 3 and 5 becomes 4, while 1 and 2 stay.
            if (ref.ReferenceID > n) {
                --ref.ReferenceID;
                changed = true;
            } else if (ref.ReferenceID == n) {
                changed = true;
                if (!isClassOrTableKind(ref.ObjectType))
                    continue;
                // A class or table keeps its kind without the document, once.
                const bool blankThere = std::any_of(kept.begin(), kept.end(), [&](const entryrefs::EntryReference &k) {
                    return k.ReferenceID == 0 && k.ObjectType == ref.ObjectType;
                });
                // The kept items show only what came before, so the rest of the old list is
                // searched too. With two class references to the deleted document and no blank
                // one, the first turns blank and the second is dropped. If a blank one comes
                // later, both are dropped and that one stays.
                bool blankLater = false;
                for (std::int64_t j = i + 1; j <= count && !blankLater; ++j) {
                    const entryrefs::EntryReference other = entryrefs::GetEntryReference(entry.References, j);
                    blankLater = other.ReferenceID == 0 && other.ObjectType == ref.ObjectType;
                }
                if (blankThere || blankLater)
                    continue;
                // The object name belonged to the deleted document, so it is cleared along with
                // the number.
                ref.ReferenceID = 0;
                ref.TargetString.clear();
            }
            kept.push_back(ref);
        }
        // An entry without affected references keeps its list and is not noted as changed for the
        // team.
        if (!changed)
            continue;
        TypedBlock list = entryrefs::NewList(static_cast<std::int64_t>(kept.size()), true);
        for (std::size_t i = 0; i < kept.size(); ++i)
            entryrefs::SetEntryReference(list, static_cast<std::int64_t>(i + 1), kept[i]);
        // An emptied list is stored as a null block, the state that the loop above skips.
        entry.References = kept.empty() ? TypedBlock() : std::move(list);
        try {
            // Recomputed because a dropped reference may have been the last of its kind, whose bit
            // must then go. If CalculateType raises, the assignment never happens and the old Type
            // stands.
            entry.Type = static_cast<std::int32_t>(CalculateType(entry.References));
        } catch (const MyException &) {
            // A kind outside the table: the entry keeps its kinds.
        }
        UpdateEntryVisibility(entry.ID);
        NoteEntryChangedForTeam(entry.ID);
    }
}
