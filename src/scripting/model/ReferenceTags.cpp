// An entry's own files in scripts: the addresses of the report pages made of its code,
// specification, test and HTML files, the loops over the entries that have such a file, and the
// entry's part of its specification or test page.
#include "app/options/AppOptions.h"
#include "dictionary/files/EntryFiles.h"
#include "dictionary/document/TDictDoc.h"
#include "platform/CodePage.h"
#include "runtime/messages/MsgB.h"
#include "scripting/output/ReportOutput.h"
#include "scripting/ScriptInterpreter.h"
#include "scripting/TagTable.h"
#include "scripting/model/ModelTagSupport.h"
#include "scripting/model/ModelTags.h"
#include "scripting/output/ReportOutput.h"

#include <QFile>

namespace {

using F = TagFamily;
using namespace scriptmodel;

// A pair of quote characters, so a script that writes the address inside a tag gets an empty
// quoted value and not a gap.
const std::string kNoReference = "\"\"";

// Works on its own copy of the text. The cast to unsigned char is needed because tolower is
// undefined for negative char values, which bytes above 127 may be.
std::string lowered(std::string text)
{
    for (char &c : text)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

bool startsWithHttp(const std::string &name)
{
    return lowered(name.substr(0, 5)) == "http:";
}

} // namespace

namespace scriptmodel {

std::string PageNameOf(const std::string &fileName)
{
    return HTMLPageName(fileName, AppOptions ? AppOptions->HTMLExt : std::string(".html"));
}

// An HTML page keeps its case and takes no anchor. For the other four kinds the whole address is
// lowered, anchor included: page "Main.html" with anchor "Run" gives "main.html#run". Another kind
// gives an empty address, or just the two quotes when quoting is asked for.
std::string LinkURL(const std::string &kind, const std::string &fileName, bool quote, const std::string &anchor)
{
    std::string url;
    if (kind == "HTML") {
        url = PageNameOf(fileName);
    } else if (kind == "CODE" || kind == "BROW" || kind == "SPEC" || kind == "TEST") {
        // A web address is its own page.
        if (startsWithHttp(fileName))
            url = lowered(fileName);
        else
            url = lowered(PageNameOf(fileName) + (anchor.empty() ? std::string() : "#" + anchor));
    }
    return quote ? "\"" + url + "\"" : url;
}

// Both failures, no current entry and no reference of this kind, give the same quoted empty value.
// On success the key stored with the reference becomes the anchor on the page.
std::string EntryReferenceURL(ScriptInterpreter &s, const std::string &kind)
{
    TDDEntry *entry = CurrentEntry(s);
    if (!entry)
        return kNoReference;
    // The look-up reads the entry's references only; no file is searched for.
    const EntryFileFind found = FindEntryFile(*s.fDataDoc, false, entry->ID, false, kind);
    if (!found.Found)
        return kNoReference;
    return LinkURL(kind, found.FileName, true, found.Key);
}

// The entry's part of its specification (or test) page: the text after its heading up to the next
// entry's rule (or anchor, or the end of the preformatted text or page).
std::string EntryPageText(ScriptInterpreter &s, const std::string &kind, const std::string &extension)
{
    TDDEntry *entry = CurrentEntry(s);
    if (!entry)
        return {};
    const EntryFileFind found = FindEntryFile(*s.fDataDoc, false, entry->ID, false, kind);
    // The size test must come first: with a name shorter than the extension the unsigned
    // subtraction would wrap and compare would throw. The extension is matched with case.
    if (!found.Found || found.FileName.size() < extension.size()
        || found.FileName.compare(found.FileName.size() - extension.size(), extension.size(), extension) != 0)
        return {};
    QFile page(LocalScriptFile(s.fDirectoryName / platform::FilePath::fromRecorded(PageNameOf(found.FileName))));
    if (!page.open(QIODevice::ReadOnly)) {
        // Only a page that cannot be opened sets an error. A missing entry, reference or heading
        // gives empty text and leaves LastError alone.
        LastError = 2738;
        return {};
    }
    const std::string text = page.readAll().toStdString();
    const std::string heading = EntryAnchorHeading(found.Key, false);
    const std::size_t at = text.find(heading);
    if (at == std::string::npos)
        return {};
    std::string rest = text.substr(at + heading.size());
    std::size_t cut = std::string::npos;
    // The marks are tried in this order and the first one found ends the search, so a "<HR" wins
    // even when "<A NAME=" stands earlier in the text. With none of them the text runs to the end
    // of the page.
    for (const char *end : {"<HR", "<A NAME=", "</PRE", "</BODY"}) {
        cut = rest.find(end);
        if (cut != std::string::npos)
            break;
    }
    // The two characters before the mark are dropped as well: a mark at 10 keeps 8 characters. A
    // mark at 0 or 1 would make the subtraction wrap, so the text is emptied instead.
    if (cut != std::string::npos)
        rest.resize(cut >= 2 ? cut - 2 : 0);
    if (AppOptions && AppOptions->PreformatedSpec)
        rest = "<PRE>" + rest + "</PRE>\r\n";
    return rest;
}

} // namespace scriptmodel

namespace {

// One row ties together the three tags of a file kind, the kind's code for FindEntryFile and
// LinkURL, and the selection that must be on for its loops.
struct FileKind {
    const char *entryLoop;
    const char *imageLoop;
    const char *urlTag;
    const char *kind;
    const char *selection;
};
constexpr FileKind kFileKinds[] = {
    {"BEGINEACHCODEENTRY", "BEGINEACHIMAGECODE", "CODEREFERENCEURL", "CODE", "UseCODE"},
    {"BEGINEACHSPECENTRY", "BEGINEACHIMAGESPEC", "SPECREFERENCEURL", "SPEC", "UseSPEC"},
    {"BEGINEACHTESTENTRY", "BEGINEACHIMAGETEST", "TESTREFERENCEURL", "TEST", "UseTEST"},
    {"BEGINEACHHTMLENTRY", "BEGINEACHIMAGEHTML", "HTMLREFERENCEURL", "HTML", "UseHTML"},
};

// Whether the entry references a file of the kind (read through the current level).
bool hasFile(ScriptInterpreter &s, std::int32_t id, const std::string &kind)
{
    return FindEntryFile(*s.fDataDoc, false, id, false, kind).Found;
}

void fileEntryLoop(ScriptInterpreter &s, const FileKind &kind)
{
    s.SkipLineBreak();
    TDataDoc *dictionary = s.fDataDoc;
    // The body is skipped without an error when the kind is not selected for the run or no
    // dictionary is there.
    if (!s.HasSelection(kind.selection) || !dictionary) {
        s.SkipToEndEach();
        return;
    }
    // The walk and the entry live outside the lambda, so each pass goes on where the last one
    // stopped.
    EntryWalk walk;
    TDDEntry *entry = nullptr;
    s.RunLoop([&](std::int64_t) {
        // The loop body runs between passes and may close the dictionary, so this is asked before
        // the pointer is used.
        if (!DocumentIsOpen(dictionary))
            return false;
        // One pass may step over many entries: those without such a file are passed here, and the
        // body runs only for one that has it.
        while (dictionary->BinaryEach(walk, dictionary->fState.StartID, entry)) {
            if (hasFile(s, entry->ID, kind.kind)) {
                s.CurrentLevel().WhichEntry = entry->ID;
                return true;
            }
        }
        return false;
    });
}

} // namespace

void RegisterReferenceTags(ScriptTagTable &t)
{
    // The handlers keep a reference to their row. That holds after this function returns because
    // the table has static storage; a local table would leave them dangling.
    for (const FileKind &kind : kFileKinds) {
        t.Add(F::ModelLoops, kind.entryLoop,
              [&kind](ScriptInterpreter &s, const std::string &, std::string &) { fileEntryLoop(s, kind); });
        t.Add(F::DictionaryEntries, kind.urlTag, [&kind](ScriptInterpreter &s, const std::string &, std::string &r) {
            r = EntryReferenceURL(s, kind.kind);
        });
        t.Add(F::ImageLoops, kind.imageLoop, [&kind](ScriptInterpreter &s, const std::string &, std::string &) {
            RunImageEntryLoop(s, kind.selection, [&s, &kind](std::int32_t id) { return hasFile(s, id, kind.kind); });
        });
    }
    t.Add(F::DictionaryEntries, "ENTRYSPEC",
          [](ScriptInterpreter &s, const std::string &, std::string &r) { r = EntryPageText(s, "SPEC", ".SPC"); });
    t.Add(F::DictionaryEntries, "ENTRYTEST",
          [](ScriptInterpreter &s, const std::string &, std::string &r) { r = EntryPageText(s, "TEST", ".TST"); });
}
