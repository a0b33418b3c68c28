/*
 * Appends pieces of generated code to the caller's block and records in the dictionary which file
 * an entry's code went into. A run begins with BeginCodeGenerationRun; each CodeWriter then serves
 * one target file. ParseMember loads an entry's details, and the description, implement and
 * directive methods read whatever was loaded last, so the order of calls matters. Built lines are
 * cut to the length limit, while section text is copied whole. A No to a question sets
 * GenerationStopped, which the methods here do not test themselves.
 */
#include "codegen/driver/CodeOutput.h"

#include "codegen/driver/CompositionNames.h"
#include "codegen/driver/GenerateEntryCode.h"
#include "codegen/templates/CodeTemplates.h"
#include "dictionary/details/EntryDetails.h"
#include "dictionary/document/EntrySections.h"
#include "dictionary/document/ReferencesText.h"
#include "dictionary/document/TDictDoc.h"
#include "dictionary/view/TDictView.h"
#include "runtime/messages/MsgB.h"

#include <algorithm>

bool GenerationStopped = false;

namespace {

constexpr MessageNumber kMissingEntryMessage = 2500;
constexpr MessageNumber kIncompleteEntryMessage = 2501;
constexpr MessageNumber kContinueMessage = 2502;
constexpr MessageNumber kFileNameTooLong = 2798;
// KeyLine stores this kind with an empty target and AddBrowseReference with the entry's name as
// target, so only the target tells the two references apart.
constexpr std::int16_t kCodeKeyKind = 99;

// The settings of a language code without its own record: a dictionary always has all thirteen,
// so this only stands in for an out-of-range code.
const LanguageSettingsRec &settingsOf(const TDataDoc &dictionary)
{
    // Static because CodeWriter keeps the returned reference for its whole life; a local fallback
    // would be gone by the time Settings is read.
    static const LanguageSettingsRec none{};
    const LanguageSettingsRec *settings = dictionary.CurrentLanguageSettings();
    return settings ? *settings : none;
}

std::string cutTo(const std::string &text, std::size_t limit)
{
    return text.size() > limit ? text.substr(0, limit) : text;
}

std::string trimmedSection(const std::string &text)
{
    const char *blanks = " \t\r\n";
    const std::size_t first = text.find_first_not_of(blanks);
    if (first == std::string::npos)
        return {};
    const std::size_t last = text.find_last_not_of(blanks);
    return text.substr(first, last - first + 1);
}

void askToContinue(const std::string &name, MessageNumber reason)
{
    std::string text;
    std::string question;
    GetMessageText(reason, text);
    GetMessageText(kContinueMessage, question);
    // The message has three parts split by MessageSeparator: the reason, the entry name and the
    // question whether to continue.
    CustomMessage = text + MessageSeparator + name + MessageSeparator + question;
    if (!AskYesNo(kCustomMessage))
        GenerationStopped = true;
}

} // namespace

void BeginCodeGenerationRun()
{
    // The flag is global and stays set, so without this reset a No given in the last run would
    // also stop the next one.
    GenerationStopped = false;
    ForgetUnavailableLanguageReports();
    ForgetCompositionOffers();
}

// Text helpers ---------------------------------------------------------------------------------

std::string CodeTabs(int count)
{
    // A negative count is raised to 0 first; cast directly to an unsigned size it would ask for a
    // huge string.
    return std::string(static_cast<std::size_t>(std::max(count, 0)), '\t');
}

std::string CodeCommentStart(const TDataDoc &dictionary)
{
    return dictionary.GetCommentStart();
}

std::string CodeCommentEnd(const TDataDoc &dictionary)
{
    return dictionary.GetCommentEnd();
}

std::string NamespaceDescription(const TDataDoc &dictionary, const std::string &name)
{
    // For "Sales:Order" the part before the first colon, "Sales", is looked up. The index is
    // tested for a negative value before the cast, as the cast would turn it into a large positive
    // one.
    const std::size_t colon = name.find(':');
    if (colon == std::string::npos)
        return {};
    const std::int32_t index = dictionary.NamespaceIndexOf(name.substr(0, colon));
    if (index < 0 || static_cast<std::size_t>(index) >= dictionary.fNamespaces.size())
        return {};
    return dictionary.fNamespaces[static_cast<std::size_t>(index)].Description;
}

std::vector<std::string> WrapCommentText(const std::string &text, bool dropLeadingBlanks)
{
    constexpr std::size_t kWrapBelow = 80;
    constexpr std::size_t kCutFrom = 69; // position 70, counted from 1
    std::vector<std::string> lines;
    std::string rest = text;
    while (!rest.empty()) {
        if (rest.size() < kWrapBelow) {
            lines.push_back(rest);
            break;
        }
        // The search starts at index 69 and runs forward, so lines come out at 69 characters or
        // longer. With 100 characters and blanks at 65 and 72, the first line holds 72 characters,
        // the blank at 72 is dropped and the remaining 27 form the last line. Each round removes
        // at least 70 characters, so the loop ends.
        const std::size_t blank = rest.find(' ', kCutFrom);
        if (blank == std::string::npos) {
            lines.push_back(rest);
            break;
        }
        lines.push_back(rest.substr(0, blank));
        rest.erase(0, blank + 1);
        if (dropLeadingBlanks) {
            const std::size_t first = rest.find_first_not_of(' ');
            rest.erase(0, first == std::string::npos ? rest.size() : first);
        }
    }
    return lines;
}

void CodeTabsToBlanks(CharBlock &block, std::size_t from)
{
    // Leaves early when there is nothing to convert, which spares a rebuild of the tail on each
    // call.
    if (from >= block.size() || block.find('\t', from) == std::string::npos)
        return;
    std::string tail;
    // Twice the length covers the worst case, a tail made of tabs alone.
    tail.reserve((block.size() - from) * 2);
    for (std::size_t i = from; i < block.size(); ++i) {
        if (block[i] == '\t')
            tail += "  ";
        else
            tail += block[i];
    }
    block.resize(from);
    block += tail;
}

// CodeWriter -------------------------------------------------------------------------------------

CodeWriter::CodeWriter(TDataDoc &dictionary, CharBlock &output, std::string fileName)
    : Dictionary(dictionary), Settings(settingsOf(dictionary)), Out(output), FileName(std::move(fileName))
{}

void CodeWriter::Text(const std::string &text)
{
    Out += cutTo(text, kCodeLineLimit);
}

void CodeWriter::Line(const std::string &text)
{
    // One character less than in Text leaves room for the CR: at most 254 characters plus the line
    // end make 255.
    Out += cutTo(text, kCodeLineLimit - 1);
    Out += kCodeLineEnd;
}

void CodeWriter::KeyLine(int tabs, const std::string &entryName, std::int32_t entryID, bool forceReferences)
{
    if (!Dictionary.fDefaults.GenerateCodeReferences && !forceReferences)
        return;
    if (FileName.size() > kCodeFileNameLimit) {
        std::string text;
        GetMessageText(kFileNameTooLong, text);
        CustomMessage = text + FileName;
        LastError = kCustomMessage;
        ShowLastError();
        LastError = 0;
        return;
    }
    // The key is written before the checks below, so a protected dictionary or an empty file name
    // still gets its key line and loses only the reference. GenerateCodeKey decides here even when
    // forceReferences is set.
    if (Dictionary.fDefaults.GenerateCodeKey)
        Line(CodeTabs(tabs) + Settings.KeyPrefix + WithoutNamespace(entryName) + Settings.KeySuffix);

    // A protected dictionary takes no new references; a unit without a file has none to record.
    if (FileName.empty() || Dictionary.fState.isProtected)
        return;
    std::int32_t number = 0;
    std::string name = FileName;
    std::string type;
    Dictionary.FindDocumentReference(number, name, type);
    if (number == 0) {
        name = FileName;
        // Adding the reference starts from a clear last-error word; an error met earlier in the
        // run (a Composition that did not parse) is still to be shown after generation.
        const MessageNumber pending = LastError;
        // The type chosen here matters later: AddBrowseReference adds its references only to a
        // document recorded as "BROW".
        Dictionary.AddDocRef(number, name, Settings.UseBrowse ? "BROW" : "CODE");
        if (LastError == 0)
            LastError = pending;
        if (name.empty())
            return;
    }
    // From here on the writer uses the name as the dictionary gave it back, so later lookups and
    // header macros see the same spelling.
    FileName = name;
    TDDEntry *entry = Dictionary.EntryAt(entryID);
    // Generating the same entry into the same file again finds the reference already there and
    // changes nothing.
    if (!entry || Dictionary.HasEntryReference(entry->References, static_cast<std::int16_t>(number), kCodeKeyKind, {}))
        return;
    Dictionary.AddEntryReference(*entry, static_cast<std::int16_t>(number), kCodeKeyKind, {});
    Dictionary.MarkEntryChanged(entryID);
    // Type is derived from the references, so it has to be computed after the new one is added and
    // before visibility is updated and the view redrawn.
    entry->Type = static_cast<std::int32_t>(CalculateType(entry->References));
    Dictionary.UpdateEntryVisibility(entryID);
    if (TDictView *view = Dictionary.DictView())
        view->Draw();
}

std::string CodeWriter::ClosingKey(const std::string &name) const
{
    // The replacement covers prefix and suffix as well as the name: "//&", "Foo" and "&" give
    // "//#Foo#". Unlike KeyLine, this does not strip a namespace, so the name is used as passed.
    std::string key = Settings.KeyPrefix + name + Settings.KeySuffix;
    std::replace(key.begin(), key.end(), '&', '#');
    return key;
}

void CodeWriter::AddBrowseReference(std::int32_t entryID)
{
    if (FileName.empty() || Dictionary.fState.isProtected)
        return;
    std::int32_t number = 0;
    std::string name = FileName;
    std::string type;
    Dictionary.FindDocumentReference(number, name, type);
    // No document is created here. The file must already be recorded, which KeyLine does, or the
    // call has no effect.
    if (number == 0 || type != "BROW")
        return;
    TDDEntry *entry = Dictionary.EntryAt(entryID);
    if (!entry)
        return;
    std::string target = WithoutNamespace(entry->Name);
    const std::size_t q = FirstQualifier(target);
    if (q != std::string::npos)
        target.resize(q);
    const std::int64_t count = entryrefs::Count(entry->References, true);
    for (std::int64_t i = 1; i <= count; ++i) {
        const entryrefs::EntryReference item = entryrefs::GetEntryReference(entry->References, i);
        // All three fields are compared because an entry can refer to the same document under
        // another target, such as the empty one from KeyLine.
        if (item.ReferenceID == number && item.ObjectType == kCodeKeyKind && item.TargetString == target)
            return;
    }
    Dictionary.AddEntryReference(*entry, static_cast<std::int16_t>(number), kCodeKeyKind, target);
    Dictionary.MarkEntryChanged(entryID);
    entry->Type = static_cast<std::int32_t>(CalculateType(entry->References));
    Dictionary.UpdateEntryVisibility(entryID);
    if (TDictView *view = Dictionary.DictView())
        view->Draw();
}

void CodeWriter::DescriptionComment(int indent)
{
    if (!Settings.AddDescriptionComments)
        return;
    const std::string start = CodeCommentStart(Dictionary);
    const std::string end = CodeCommentEnd(Dictionary);
    // The indent is held between 0 and 2 tabs, so an indent of 5 still gives 2. An empty Describe
    // field yields no lines and therefore no output.
    const std::string tabs = CodeTabs(std::clamp(indent, 0, 2));
    for (const std::string &line : WrapCommentText(Dictionary.GetDetailValue(codefield::Describe), true))
        Line(tabs + start + line + end);
}

// Returned as one unwrapped piece with a leading blank, ready to be put behind code on the same
// line; the caller does the appending.
std::string CodeWriter::TrailingDescriptionComment() const
{
    const std::string describe = Dictionary.GetDetailValue(codefield::Describe);
    if (describe.empty() || !Settings.AddDescriptionComments)
        return {};
    return " " + CodeCommentStart(Dictionary) + describe + CodeCommentEnd(Dictionary);
}

// No language switch guards these comments, and blanks that begin a continued line are kept,
// unlike in DescriptionComment.
void CodeWriter::ImplementComments(int tabs)
{
    const std::string start = CodeCommentStart(Dictionary);
    const std::string end = CodeCommentEnd(Dictionary);
    for (const std::string &line : WrapCommentText(Dictionary.GetDetailValue(codefield::Implement), false))
        Line(CodeTabs(tabs) + start + line + end);
}

void CodeWriter::DirectivesLine()
{
    const std::string directives = Dictionary.GetDetailValue(codefield::Directives);
    if (!directives.empty())
        Line(directives);
}

void CodeWriter::FunctionHeader(const std::string &itemName, std::int32_t entryID)
{
    // Remembering the old end limits macro expansion to the header just added; code already in the
    // block is not scanned again.
    const std::size_t from = Out.size();
    AppendFunctionHeader(Dictionary, Out);
    if (Out.size() > from)
        ExpandTemplateMacros(Dictionary, Out, from, itemName, FileName, entryID);
}

bool CodeWriter::EntrySection(std::int32_t entryID, const std::string &section, bool leadingLine, int tabs)
{
    bool found = false;
    // Trimming comes first, so a section of blanks alone counts as empty and does not even write
    // the leading CR.
    const std::string text = trimmedSection(GetEntrySection(Dictionary, entryID, section, found));
    if (text.empty())
        return false;
    if (leadingLine)
        EndLine();
    const std::string indent = CodeTabs(tabs);
    // Line ends are converted before the loop, which looks for CR alone to place the tabs. With
    // one tab, lines a and b become tab, a, CR, tab, b, and the final CR comes from EndLine.
    const std::string lines = ToCodeLineEnds(text);
    Out += indent;
    for (const char c : lines) {
        Out += c;
        if (c == kCodeLineEnd)
            Out += indent;
    }
    EndLine();
    return true;
}

void CodeWriter::CodeSection(std::int32_t entryID, const std::string &section, bool leadingLine, int tabs)
{
    // Stays false for a section name not listed below, so such a name writes nothing.
    bool on = false;
    bool extraLine = false;
    if (section == "InterfaceDeclarations") {
        on = Settings.AddInterfaceDeclarations;
        extraLine = true;
    } else if (section == "ImplementationDeclarations") {
        on = Settings.AddImplementationDeclarations;
        extraLine = true;
    } else if (section == "ExternalComments") {
        on = Settings.AddExternalComments;
    } else if (section == "ExternalDeclarations") {
        on = Settings.AddExternalDeclarations;
    } else if (section == "InternalComments") {
        on = Settings.AddInternalComments;
    } else if (section == "InternalDeclarations") {
        on = Settings.AddInternalDeclarations;
    }
    if (!on)
        return;
    EntrySection(entryID, section, leadingLine, tabs);
    // This CR depends only on the switch: it is written even if the entry has no text in that
    // section.
    if (extraLine)
        EndLine();
}

bool CodeWriter::NotesSection(std::int32_t entryID, int tabs)
{
    return Settings.InsertOperationNotes && EntrySection(entryID, "Notes", false, tabs);
}

void CodeWriter::ReportMissing(const std::string &name)
{
    // Missing and incomplete names share one set, so a name reported for either reason is not
    // asked about again by this writer.
    if (Reported.insert(name).second)
        askToContinue(name, kMissingEntryMessage);
}

void CodeWriter::ReportIncomplete(const std::string &name)
{
    if (Reported.insert(name).second)
        askToContinue(name, kIncompleteEntryMessage);
}

// Parsing replaces the details held by the dictionary. A caller that still needs fields of the
// owning entry must read them before this call or parse that entry again.
std::int32_t CodeWriter::ParseMember(const std::string &name, bool browseReference)
{
    const std::int32_t id = Dictionary.FindEntryID(name);
    if (id == 0) {
        ReportMissing(name);
        return 0;
    }
    if (browseReference)
        AddBrowseReference(id);
    ParseEntryDetails(Dictionary, id);
    return id;
}

// The entry must be the one parsed last, since the details written are those the dictionary holds
// at the moment.
void CodeWriter::StoreDefaultDetails(std::int32_t entryID)
{
    if (Dictionary.fState.isProtected)
        return;
    WriteEntryDetails(Dictionary, entryID);
}

// For callers without a CodeWriter; a No sets GenerationStopped just as in ReportMissing.
void AskMissingEntry(const std::string &name)
{
    askToContinue(name, kMissingEntryMessage);
}
