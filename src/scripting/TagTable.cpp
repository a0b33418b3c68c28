/*
 * Keeps the table that turns a script keyword into the handler to run. Exact keywords are stored
 * as rows, while keywords made of a prefix followed by a number or a name sit in a separate list
 * and are matched by prefix. The shared table is filled once: a catalogue first gives keywords
 * handlers that stop the report with a message, then the registration calls can replace these with
 * working ones. A lookup can therefore tell a keyword that is known but unavailable from an
 * unknown one, which gives nullptr. The stop functions report through the shared CustomMessage and
 * LastError.
 */
#include "scripting/TagTable.h"

#include "runtime/messages/MsgB.h"
#include "scripting/ScriptTags.h"
#include "scripting/model/ModelTags.h"
#include "scripting/tags/BrowseTags.h"
#include "scripting/tags/ScrapbookTags.h"

#include <algorithm>
#include <cctype>

// Replaces the handler in place when the keyword already has a row, which is how a row from
// AddUnavailable becomes a working one. The family must match the one in the row: with another
// family the call returns without a change or an error, and a stub stays a stub. BEEP, for
// example, is catalogued under ApplicationControl, so only an Add with that family can replace its
// handler.
void ScriptTagTable::Add(TagFamily family, const std::string &keyword, TagHandler handler)
{
    auto found = fRows.find(keyword);
    if (found != fRows.end()) {
        // Each keyword stands in one family only; the first family of the chain keeps it.
        if (found->second.family != family)
            return;
        // Keyword, family and order stay as they are, so the row keeps the place in Rows() that
        // its first registration gave it. When the same family adds a keyword twice, the later
        // handler wins.
        found->second.handler = std::move(handler);
        found->second.available = true;
        return;
    }
    // The lookup above found nothing, so this insertion takes place and uses up one order number.
    // Because numbers are handed out only for new rows, they stay unique.
    fRows.emplace(keyword, Row{keyword, family, fNextOrder++, std::move(handler), true});
}

// Gives the keywords rows whose handler only reports that the tag is unavailable, with the
// available flag set to false. The text in what lands in the middle of a sentence built by
// StopUnavailableTag, just before "are not available yet", so it has to be a plural phrase such as
// "string tags".
void ScriptTagTable::AddUnavailable(TagFamily family, std::initializer_list<const char *> keywords,
                                    const std::string &what)
{
    for (const char *keyword : keywords) {
        // An existing row is left alone, whether it is a stub or a working one. This call can
        // therefore not take a working handler away, and a keyword listed twice keeps the family
        // and text of its first listing.
        if (fRows.count(keyword))
            continue;
        // The handler is stored and runs long after this call has returned, so the lambda captures
        // its own copy of the text. A captured reference would dangle, since the catalogue passes
        // literals that live only as temporary strings during the call.
        fRows.emplace(keyword, Row{keyword, family, fNextOrder++,
                                   [what](ScriptInterpreter &, const std::string &k, std::string &) {
                                       StopUnavailableTag(k, what);
                                   },
                                   false});
    }
}

// Registers a prefix that is followed by exactly the given number of digits, or by any non-empty
// text when digits is 0. Prefix and digits together identify an entry, so a working handler
// replaces its stub only if both agree. Registering TOOL with 3 digits next to the catalogue's
// TOOL with 2 would add a second entry and leave the first in force for TOOL05.
void ScriptTagTable::AddJoined(const std::string &prefix, int digits, TagHandler handler)
{
    for (Joined &joined : fJoined) {
        if (joined.prefix == prefix && joined.digits == digits) {
            joined.handler = std::move(handler);
            return;
        }
    }
    // Growing the list may move its entries, so a pointer obtained from FindJoined should not be
    // kept across a later registration.
    fJoined.push_back({prefix, digits, std::move(handler)});
}

// Unlike AddUnavailable, this overwrites: AddJoined replaces whatever handler has the same prefix
// and digits. Called after a working handler was registered, it would put the stub back, so the
// stubs have to come first.
void ScriptTagTable::AddJoinedUnavailable(const std::string &prefix, int digits, const std::string &what)
{
    AddJoined(prefix, digits,
              [what](ScriptInterpreter &, const std::string &k, std::string &) { StopUnavailableTag(k, what); });
}

// Matches the whole keyword exactly, including case, and does not look at the joined prefixes.
// Stub rows are returned too, so a result other than nullptr means the keyword is known; whether
// it works is told by the row's available flag.
const ScriptTagTable::Row *ScriptTagTable::Find(const std::string &keyword) const
{
    auto found = fRows.find(keyword);
    return found == fRows.end() ? nullptr : &found->second;
}

// Tries each prefix and keeps the longest one that fits. For ANCHORCOUNT001 the prefix ANCHOR
// leaves COUNT001, which is not three digits, ANCHORCOUNT leaves 001 and fits, and ANCHORCOUNTER
// is no prefix of it. The order of registration therefore does not decide between prefixes of
// different length.
const TagHandler *ScriptTagTable::FindJoined(const std::string &keyword) const
{
    // A name after TAGBEGINEACH must not be read as a name after TAG: the longer prefix wins.
    const Joined *best = nullptr;
    for (const Joined &joined : fJoined) {
        // At least one character must follow the prefix. With the catalogue's entries, a bare TAG
        // matches nothing, and TAGBEGINEACH with no name after it is read as TAG followed by the
        // name BEGINEACH.
        if (keyword.size() <= joined.prefix.size() || keyword.compare(0, joined.prefix.size(), joined.prefix) != 0)
            continue;
        const std::string_view rest = std::string_view(keyword).substr(joined.prefix.size());
        if (joined.digits > 0) {
            // Both the length and the characters must fit: QUESTION07 is accepted, while QUESTION7
            // and QUESTION007 are not. This also keeps BEGINEACHDDENTRYMASK away from the prefix
            // BEGINEACHDDENTRY, since MASK is not three digits.
            if (rest.size() != std::size_t(joined.digits)
                || !std::all_of(rest.begin(), rest.end(), [](char c) { return c >= '0' && c <= '9'; }))
                continue;
            // Numbered tools run from 1 to 99.
            if (joined.prefix == "TOOL" && rest == "00")
                continue;
        }
        // Two matching prefixes of equal length are the same text, so a tie can arise only between
        // entries that differ in digits. The strict comparison then keeps the one registered
        // first.
        if (!best || joined.prefix.size() > best->prefix.size())
            best = &joined;
    }
    return best ? &best->handler : nullptr;
}

// Returns pointers to the table's own rows, stubs included, in the order in which the keywords
// were first registered. The joined prefixes have no row and so do not appear.
std::vector<const ScriptTagTable::Row *> ScriptTagTable::Rows() const
{
    std::vector<const Row *> rows;
    rows.reserve(fRows.size());
    for (const auto &entry : fRows)
        rows.push_back(&entry.second);
    // Order numbers are unique, so no two rows compare equal and an unstable sort still gives one
    // fixed result.
    std::sort(rows.begin(), rows.end(), [](const Row *a, const Row *b) { return a->order < b->order; });
    return rows;
}

// Does not throw: it leaves the message and the error code in the shared variables and returns to
// the handler. A later call overwrites both.
void StopUnavailableTag(const std::string &keyword, const std::string &what)
{
    // For BEEP the part after the separator reads "The report generation stopped at %%BEEP:
    // application automation tags are not available yet in this version of the program." Both
    // percent signs appear in the text, because it is joined from strings and not run through a
    // format.
    CustomMessage = "TAG NOT AVAILABLE YET" + MessageSeparator + "The report generation stopped at %%" + keyword + ": "
                    + what + " are not available yet in this version of the program.";
    LastError = kCustomMessage;
}

// Signals the stop in the same way as StopUnavailableTag, through CustomMessage and LastError, but
// takes its wording from the message table.
void StopInvalidTag(const std::string &keyword)
{
    std::string text;
    GetMessageText(2626, text);
    // The keyword is appended directly, so any space or punctuation before it has to be part of
    // the message text.
    CustomMessage = text + keyword;
    LastError = kCustomMessage;
}

namespace {

// Every keyword of the chain, family by family in the order of the chain, with what the families
// not built yet will bring. Families that are built replace their rows afterwards.
void addCatalogue(ScriptTagTable &t)
{
    using F = TagFamily;
    // The sequence of these calls sets the order numbers and with them the sequence of Rows().
    // Moving a call, or a keyword inside a list, changes that sequence, and a keyword placed under
    // another family can then be replaced only by a registration that names the new family.
    t.AddUnavailable(F::ImageMaps, {"IMAGEMAP", "IMAGEMAPNAME"}, "image maps");
    t.AddUnavailable(F::General,
                     {"REPORTNAME", "USERNAME", "MODALRESULT", "EXECUTE", "ORGANIZATION", "DESCRIPTION", "HELP",
                      "SELECTIONBUTTON", "CODEFILEHEADER", "CODEFILEFOOTER", "SPECFILEHEADER", "SPECFILEFOOTER",
                      "TESTFILEHEADER", "TESTFILEFOOTER"},
                     "external programs run from scripts");
    t.AddUnavailable(F::ScriptDialogs,
                     {"DIALOGBEGIN", "DIALOGEDITTEXT", "DIALOGEDITINTEGER", "DIALOGSTATICTEXT", "DIALOGLISTBOX",
                      "DIALOGCHECKLIST", "DIALOGEDITMEMO", "DIALOGBUTTON", "DIALOGEND"},
                     "dialogs built by scripts");
    t.AddUnavailable(F::ApplicationControl,
                     {"APPDIALOGCONTROLS", "APPDIALOGREADCONTROL", "APPDIALOGWRITECONTROL", "APPDIALOGCLICKCONTROL",
                      "APPMENUCOMMAND", "APPNEXTWINDOWSCRIPT", "APPRUNWINDOWSCRIPT", "URL", "WAIT", "BEEP", "QUIT",
                      "SHOWINFODIALOGS", "HIDEINFODIALOGS", "DOCUMENTOPEN", "DOCUMENTCLOSE", "DOCUMENTSAVE",
                      "DOCUMENTSHOW"},
                     "application automation tags");
    // A family may be spread over several calls when its keywords need different texts. MESSAGE
    // and BUILDINHERITANCEGRAPHS still belong to ApplicationControl, and only the explanation
    // shown at the stop differs.
    t.AddUnavailable(F::ApplicationControl, {"MESSAGE"}, "message dialogs of scripts");
    t.AddUnavailable(F::ApplicationControl, {"BUILDINHERITANCEGRAPHS"}, "inheritance graph pictures");
    t.AddUnavailable(F::SelectionsAndVariables,
                     {"SETSELECTION", "CLEARSELECTION", "SELECTION", "MULTIPLESELECTION", "ISSELECTION",
                      "BEGINSELECTION", "NOTSELECTION", "SETVARIABLE", "SV", "GETVARIABLE", "GV"},
                     "selection dialogs");
    t.AddUnavailable(F::BrowseDatesMedia,
                     {"REFRESHBROWSESCREEN",
                      "GLOBAL",
                      "GOTOSCREEN",
                      "TIME",
                      "DATE",
                      "SQLDATE",
                      "SCREENOFFSETX",
                      "SCREENOFFSETY",
                      "DATETIMESECONDS",
                      "NOTEPLAY",
                      "VIDEOPLAY",
                      "VIDEOPLAYONCE",
                      "VIDEOREPEAT",
                      "VIDEOSTOP",
                      "VIDEOSHOW",
                      "VIDEOHIDE",
                      "VIDEOPOSITION",
                      "VIDEOVOLUME",
                      "VIDEOLEFT",
                      "VIDEOTOP",
                      "VIDEOWIDTH",
                      "VIDEOHEIGHT",
                      "AUDIOPLAY",
                      "AUDIOREPEAT",
                      "AUDIOSTOP",
                      "AUDIOPOSITION",
                      "AUDIOVOLUME",
                      "HTMLSHOW",
                      "HTMLSHOWBROWSER",
                      "HTMLHIDE",
                      "HTMLLEFT",
                      "HTMLTOP",
                      "HTMLWIDTH",
                      "HTMLHEIGHT"},
                     "screen browse and media tags");
    t.AddUnavailable(F::MathAndArrays,
                     {"MATH", "DATABLOCK", "ARRAYDEFINE", "DEFINEARRAY", "BEGINEACHARRAY", "ARRAYSET", "SETARRAY",
                      "ARRAYGET", "GETARRAY", "ARRAYGETDIMENSION", "ARRAYDIMENSION", "ARRAYSUM"},
                     "math tags");
    t.AddUnavailable(F::ScriptLoops, {"BEGINEACHWHILE", "BEGINEACHIF", "BEGINEACHPTINRECT"}, "script loops");
    t.AddUnavailable(F::LaunchingWindowObjects,
                     {"BEGINEACHIMAGEOBJECT", "OBJECTENTRYNAME", "OBJECTENTRYNAMESPACE", "CURRENTOBJECT",
                      "SELECTEDOBJECTNAME", "SELECTEDOBJECTXML", "XMLNODEVALUE", "XMLNODEATTRIBUTEVALUE",
                      "OBJECTATIDXML", "SELECTEDOBJECTS", "SELECTEDENTRIES", "SELECTEDREQUIREMENTS",
                      "OBJECTDISPLAYNAME"},
                     "object and selection tags");
    // These three single keywords share the family of the list before them, so their handlers must
    // be registered under LaunchingWindowObjects although their texts name other subjects.
    t.AddUnavailable(F::LaunchingWindowObjects, {"DEBUG"}, "the script debugger and its tags");
    t.AddUnavailable(F::LaunchingWindowObjects, {"CHARTFILE"}, "chart tags");
    t.AddUnavailable(F::LaunchingWindowObjects, {"REMOVEBLANKLINES"}, "output tags");
    t.AddUnavailable(F::Strings,
                     {"STRNTHFIELD", "STRCOUNTFIELDS", "STRFINDFIELD", "STRREPLACE", "STRCHR", "STRORD", "STRWRITE",
                      "STRLEN", "SETFIELD", "GETFIELD", "STRTYPE", "STRTOCLIPBOARD", "STRFROMCLIPBOARD", "STRUPPERCASE",
                      "STRLOWERCASE", "STRNOWHITESPACE", "STRCOPY", "STRPOS", "STRPOSWILDCARDS"},
                     "string tags");
    t.AddUnavailable(F::ImagesAndDocuments,
                     {"IMAGENAMESPACE",
                      "IMAGETITLE",
                      "IMAGENAME",
                      "IMAGECOMMENT",
                      "IMAGEFIELDLABEL",
                      "SETIMAGEFIELDLABEL",
                      "IMAGEFIELDVALUE",
                      "SETIMAGEFIELDVALUE",
                      "RELOCATEABLEANCHORS",
                      "IMAGENUMBER",
                      "IMAGEANCHOR",
                      "IMAGEFILE",
                      "IMAGETYPE",
                      "IMAGEWIDTH",
                      "IMAGEHEIGHT",
                      "INHERITANCEGRAPHTITLE",
                      "INHERITANCEGRAPHFILE",
                      "BEGINEACHINHERITANCEGRAPH",
                      "DOCUMENTMETHOD",
                      "DOCUMENTTITLE"},
                     "document, diagram and picture tags");
    t.AddUnavailable(F::FoldersAndLanguage,
                     {"PROJECTFOLDER", "SETPROJECTFOLDER", "SCRAPBOOKFOLDER", "SIMULATIONFOLDER", "PREFERENCEFILE",
                      "GETLANGUAGE", "SETLANGUAGE"},
                     "folder tags");
    t.AddUnavailable(F::XmlRoots, {"DOCUMENTXMLROOT", "READXMLROOT"}, "XML tags");
    t.AddUnavailable(F::DictionaryEntries,
                     {"ENTRYANCHOR",
                      "ENTRYANCHORWITHFILENAME",
                      "CODEREFERENCEURL",
                      "SPECREFERENCEURL",
                      "TESTREFERENCEURL",
                      "HTMLREFERENCEURL",
                      "BEGINEACHENTRYATTRIBUTE",
                      "BEGINEACHENTRYPROPERTY",
                      "BEGINEACHENTRYOPERATION",
                      "BEGINEACHENTRYEVENT",
                      "ENTRYDETAILS",
                      "ENTRYDETAILFIELD",
                      "RQTDETAILFIELD",
                      "ENTRYDEFINITIONSECTION",
                      "RQTDEFINITIONSECTION",
                      "SETENTRYDEFINITIONSECTION",
                      "SETRQTDEFINITIONSECTION",
                      "SETENTRYDETAILFIELD",
                      "SETRQTDETAILFIELD",
                      "HASDEFINITIONSECTION",
                      "HASENTRYDEFINITIONSECTION",
                      "HASRQTDEFINITIONSECTION",
                      "ENTRYNAME",
                      "ENTRYNAMESPACE",
                      "LOADEDENTRYNAME",
                      "ENTRYSPEC",
                      "ENTRYTEST",
                      "LOCALENTRYNAME",
                      "GLOSSARYNAME",
                      "BASEENTRYNAME",
                      "ENTRYCOMPOSITION",
                      "ENTRYDEFINITION",
                      "ENTRYREFERENCES"},
                     "dictionary entry tags");
    t.AddUnavailable(F::RequirementMatrix,
                     {"RQTMATRIXROWCOUNT",
                      "RQTMATRIXCOLUMNCOUNT",
                      "RQTMATRIXCOLUMNNAME",
                      "RQTMATRIXCOLUMNTYPE",
                      "RQTMATRIXCELL",
                      "RQTMATRIXROW",
                      "RQTMATRIXCOLUMN",
                      "RQTMATRIXVIEW",
                      "RQTMATRIXQUERY",
                      "ENTRYREFANCHOR",
                      "ENTRYREFDOCUMENTTYPE",
                      "ENTRYREFDOCUMENTTITLE",
                      "ENTRYREFTARGET",
                      "ENTRYREFOBJECTTYPE",
                      "RQTREFANCHOR",
                      "RQTREFDOCUMENTTYPE",
                      "RQTREFDOCUMENTTITLE",
                      "RQTREFTARGET",
                      "RQTREFTARGETOBJECT",
                      "RQTANCHOR",
                      "RQTANCHORWITHFILENAME",
                      "RQTNAME",
                      "RQTNAMESPACE",
                      "LOADEDRQTNAME",
                      "RQTPARENT",
                      "RQTDEFINITION",
                      "RQTCHILD"},
                     "requirement, reference and matrix tags");
    t.AddUnavailable(F::ModelLoops,
                     {"BEGINEACHDIAGRAMDOCUMENT",
                      "CURRENTDIAGRAM",
                      "CURRENTTABLE",
                      "BEGINEACHDIAGRAM",
                      "BEGINEACHDIAGRAMINLIST",
                      "BEGINEACHDIAGRAMBYTITLE",
                      "BEGINEACHDIAGRAMBYNUMBER",
                      "BEGINEACHIMAGE",
                      "BEGINEACHCODEENTRY",
                      "BEGINEACHSPECENTRY",
                      "BEGINEACHTESTENTRY",
                      "BEGINEACHHTMLENTRY",
                      "BEGINEACHTABLE",
                      "BEGINEACHTABLEBYTITLE",
                      "BEGINEACHTABLEBYNUMBER",
                      "BEGINEACHDFDDOCUMENT",
                      "BEGINEACHERDDOCUMENT",
                      "BEGINEACHCLASSDOCUMENT",
                      "BEGINEACHSCREENDOCUMENT",
                      "BEGINEACHSTDDOCUMENT",
                      "BEGINEACHDESIGNDOCUMENT",
                      "BEGINEACHOBJDOCUMENT",
                      "BEGINEACHTASKDOCUMENT",
                      "BEGINEACHSPECDOCUMENT",
                      "BEGINEACHCODEDOCUMENT",
                      "BEGINEACHRQTDOCUMENT",
                      "BEGINEACHDDDOCUMENT",
                      "BEGINEACHRQTENTRY",
                      "BEGINEACHRQTMATRIXROW",
                      "BEGINEACHRQTMATRIXCOLUMN",
                      "BEGINEACHDOCUMENT",
                      "ACTIVEDICTIONARY",
                      "BEGINEACHNAMESPACE",
                      "NAMESPACE",
                      "BEGINEACHDATATYPEENTRY",
                      "CURRENTENTRY",
                      "BEGINEACHDDENTRY",
                      "BEGINEACHDDENTRYMASK",
                      "BEGINEACHENTRYREF",
                      "BEGINEACHRQTPARENTREF",
                      "BEGINEACHRQTCHILDREF"},
                     "loops over the documents, diagrams and entries of the model");
    t.AddUnavailable(F::LoopEndAndSwitches,
                     {"ENDEACH", "CONTINUEEACH", "NOBROWSER", "REALMATH", "INTEGERMATH", "NOBROWSERIMAGESTEXT",
                      "NOOUTPUT", "NOIMAGES", "NOTEXTFILES", "NODICTIONARYNEEDED", "COMMENT", "HIDEPROGRESSDIALOG",
                      "COMPUTERDATE", "COMPUTERTIME"},
                     "run switches");
    t.AddUnavailable(F::ImageLoops,
                     {"BEGINEACHIMAGEENTRY", "BEGINEACHIMAGECODE", "BEGINEACHIMAGESPEC", "BEGINEACHIMAGETEST",
                      "BEGINEACHIMAGEHTML", "BEGINEACHIMAGEPARENTRQT", "BEGINEACHIMAGECHILDRQT", "BEGINEACHIMAGEALLRQT",
                      "BEGINEACHOBJECTPARENTRQT", "BEGINEACHOBJECTCHILDRQT", "BEGINEACHOBJECTALLRQT",
                      "BEGINEACHREFERENCEDIMAGE"},
                     "loops over the entries and requirements of pictures");
    t.AddUnavailable(F::Files,
                     {"GETFILE",      "SETOUTPUTPATH",     "CHANGEDEFAULTS", "RESETOUTPUTPATH", "GETOUTPUTPATH",
                      "DATAFILEREAD", "DATAFILEWRITE",     "DATAFILECLEAR",  "DATAFILEADD",     "DATAFILEADDASNAME",
                      "DATAFILEGET",  "DATAFILEGETASNAME", "DELETEFILE",     "FILEEXISTS",      "WRITEFILE",
                      "READFILE",     "COPYFILE",          "PROCESSFILE",    "SETINPUTPATH",    "GETINPUTPATH",
                      "RESETANCHORS"},
                     "file and data file tags");
    t.AddUnavailable(F::NamedLists,
                     {"LISTCREATE", "LISTADD", "LISTDELETE", "LISTSEARCH", "LISTCOUNT", "LISTGET", "LISTSET",
                      "LISTCLEAR", "LISTALPHABETIZE", "LISTID", "BEGINEACHLIST", "LISTCOPY"},
                     "named lists");
    t.AddUnavailable(F::Scrapbook,
                     {"BEGINEACHSCRAPBOOK", "SCRAPBOOKTITLE", "SCRAPBOOKTYPE", "SCRAPBOOKFILENAME", "SCRAPBOOKDIAGRAM",
                      "SCRAPBOOKCOMMENTS", "SCRAPBOOKINDENTATION", "SCRAPBOOKIMAGEFILE"},
                     "scrapbook tags");
    t.AddUnavailable(F::CustomDataAndXml,
                     {"CUSTOMDATAREAD", "CUSTOMDATAWRITE", "CUSTOMDATASET", "CUSTOMDATAADD", "CUSTOMDATATOREPORT",
                      "CUSTOMDATAPROCESS", "GETXMLCUSTOMDATA", "CUSTOMDATASTRCOPY", "GETXMLSTR", "SETCUSTOMDATA"},
                     "custom data and XML tags");
    // The row keeps the keyword known: Find returns it and its handler names the tag in the
    // message, where a keyword without a row would give nullptr.
    t.AddUnavailable(F::Retired, {"API"}, "retired tags");

    // The plain keyword BEGINEACHDDENTRY has a row of its own above. This entry takes only the
    // form with three digits, such as BEGINEACHDDENTRY001, so the two do not compete.
    t.AddJoinedUnavailable("BEGINEACHDDENTRY", 3, "loops over the entries of the model");
    t.AddJoinedUnavailable("QUESTION", 2, "questions and responses");
    t.AddJoinedUnavailable("RESPONSE", 2, "questions and responses");
    t.AddJoinedUnavailable("TOOL", 2, "registered tools run from scripts");
    // With digits 0 any name may follow, so TAG also fits each keyword that starts with
    // TAGBEGINEACH. FindJoined settles this by length, 12 characters against 3, and the two
    // entries may stand in either order.
    t.AddJoinedUnavailable("TAG", 0, "procedures of the user tag library");
    t.AddJoinedUnavailable("TAGBEGINEACH", 0, "procedures of the user tag library");
    // All three anchor prefixes must ask for digits. If ANCHOR took any text, a malformed keyword
    // such as ANCHORCOUNT1 would be read as ANCHOR followed by the name COUNT1 instead of matching
    // nothing.
    t.AddJoinedUnavailable("ANCHOR", 3, "anchor counters");
    t.AddJoinedUnavailable("ANCHORCOUNT", 3, "anchor counters");
    t.AddJoinedUnavailable("ANCHORCOUNTER", 3, "anchor counters");
}

// The catalogue has to come first. Rows added before it would take their order numbers from the
// registration calls and not from the catalogue, and joined handlers registered before it would be
// overwritten by its stubs. Each registration must also use the catalogue's family for a keyword,
// or Add ignores it.
ScriptTagTable buildStandardTable()
{
    ScriptTagTable table;
    addCatalogue(table);
    // The families built so far, each from its own file.
    RegisterGeneralTags(table);
    RegisterVariableTags(table);
    RegisterStringTags(table);
    RegisterMathTags(table);
    RegisterListTags(table);
    RegisterMessageTag(table);
    RegisterEntryTags(table);
    RegisterDocumentTags(table);
    RegisterReferenceTags(table);
    RegisterRequirementLoops(table);
    RegisterRequirementTags(table);
    RegisterPictureTags(table);
    RegisterFileTags(table);
    RegisterNumberedTags(table);
    RegisterCustomDataTags(table);
    RegisterXmlTags(table);
    RegisterDataFileTags(table);
    RegisterScrapbookTags(table);
    RegisterBrowseTags(table);
    RegisterImageMapTag(table);
    RegisterWindowScriptTag(table);
    RegisterAppControlTags(table);
    RegisterDialogTags(table);
    return table;
}

} // namespace

// Gives out the one shared table, built on the first call. It is const from then on, so the
// pointers from Find, FindJoined and Rows stay valid until the program's static objects are
// destroyed.
const ScriptTagTable &StandardTagTable()
{
    // The language guarantees that this initialisation runs once, even when several threads arrive
    // together. The registration functions it calls must not call StandardTagTable themselves,
    // because entering the initialisation again before it has finished is undefined behaviour;
    // they have to work on the table passed to them.
    static const ScriptTagTable table = buildStandardTable();
    return table;
}
