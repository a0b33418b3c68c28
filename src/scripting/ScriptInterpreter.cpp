/*
 * Runs a report script: text is copied to the output, "%%" tags are looked up and run, and "@@@"
 * blocks are copied unread. InitStructures resets the run, SetScript then loads the text, and
 * ProcessScript scans it from fScriptIndex, handing each keyword to ExecuteTag. Handlers share
 * that position, read their parameters from it, and may re-enter ProcessScript through RunLoop or
 * RunNestedScript, each of which takes a stack level. Output gathers in fReport and moves in
 * pieces to fPartialReport. A nonzero LastError stops the scan, while fEndEach ends one loop pass.
 * Script positions are 1-based, so the character at position p is fScript[p - 1].
 */
#include "scripting/ScriptInterpreter.h"
#include "platform/CharacterReferences.h"
#include "scripting/storage/TimerDrivenMethod.h"

#include "app/options/AppOptions.h"
#include "runtime/text/CharClasses.h"
#include "runtime/files/Folders.h"
#include "runtime/messages/MsgB.h"
#include "runtime/dialogs/DialogToolTimer.h"
#include "scripting/TagTable.h"
#include "scripting/dialogs/TScriptDebugDlg.h"

#include <QFileInfo>

#include <algorithm>
#include <cstring>
#include <unordered_set>

namespace {

// The interpreter whose InitStructures ran last, or null. It is not owned; EndRun clears it so
// that it never outlives its object.
ScriptInterpreter *gRunning = nullptr;

// Plain ASCII ranges keep the answer independent of the locale and make bytes above 127 end a
// keyword, as do "_" and quotes.
bool isKeywordChar(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

// Keywords are folded to upper case as they are read, so %%EndEach and %%ENDEACH both match the
// upper-case names compared here.
char upperAscii(char c)
{
    return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c;
}

// The loop tags that open a body a skip must count, so that it ends at the right %%EndEach.
const std::unordered_set<std::string> &beginEachKeywords()
{
    // A loop tag that takes its own %%EndEach must be listed here or match a pattern in opensBody.
    // Otherwise SkipToEndEach would take the inner %%EndEach for the end of the outer body and
    // resume in the middle of it.
    static const std::unordered_set<std::string> keywords{"BEGINEACHDIAGRAMDOCUMENT",
                                                          "BEGINEACHDOCUMENT",
                                                          "BEGINEACHDDDOCUMENT",
                                                          "BEGINEACHRQTDOCUMENT",
                                                          "BEGINEACHCODEENTRY",
                                                          "BEGINEACHSPECENTRY",
                                                          "BEGINEACHTESTENTRY",
                                                          "BEGINEACHHTMLENTRY",
                                                          "BEGINEACHDIAGRAM",
                                                          "BEGINEACHDIAGRAMINLIST",
                                                          "BEGINEACHDIAGRAMBYTITLE",
                                                          "BEGINEACHDIAGRAMBYNUMBER",
                                                          "BEGINEACHIMAGE",
                                                          "BEGINEACHTABLE",
                                                          "BEGINEACHTABLEBYTITLE",
                                                          "BEGINEACHTABLEBYNUMBER",
                                                          "BEGINEACHDFDDOCUMENT",
                                                          "BEGINEACHERDDOCUMENT",
                                                          "BEGINEACHCLASSDOCUMENT",
                                                          "BEGINEACHSCREENDOCUMENT",
                                                          "BEGINEACHSTDDOCUMENT",
                                                          "BEGINEACHOBJDOCUMENT",
                                                          "BEGINEACHDESIGNDOCUMENT",
                                                          "BEGINEACHTASKDOCUMENT",
                                                          "BEGINEACHSPECDOCUMENT",
                                                          "BEGINEACHCODEDOCUMENT",
                                                          "BEGINEACHNAMESPACE",
                                                          "BEGINEACHDATATYPEENTRY",
                                                          "BEGINEACHDDENTRY",
                                                          "BEGINEACHDDENTRYMASK",
                                                          "BEGINEACHENTRYREF",
                                                          "BEGINEACHRQTENTRY",
                                                          "BEGINEACHRQTMATRIXROW",
                                                          "BEGINEACHRQTMATRIXCOLUMN",
                                                          "BEGINEACHRQTPARENTREF",
                                                          "BEGINEACHRQTCHILDREF",
                                                          "BEGINEACHATTRIBUTE",
                                                          "BEGINEACHOPERATION",
                                                          "BEGINEACHIMAGEENTRY",
                                                          "BEGINEACHIMAGEPARENTRQT",
                                                          "BEGINEACHIMAGECHILDRQT",
                                                          "BEGINEACHIMAGEALLRQT",
                                                          "BEGINEACHOBJECTPARENTRQT",
                                                          "BEGINEACHOBJECTCHILDRQT",
                                                          "BEGINEACHOBJECTALLRQT",
                                                          "BEGINEACHIMAGECODE",
                                                          "BEGINEACHIMAGESPEC",
                                                          "BEGINEACHIMAGETEST",
                                                          "BEGINEACHIMAGEHTML",
                                                          "BEGINEACHREFERENCEDIMAGE",
                                                          "BEGINEACHENTRYATTRIBUTE",
                                                          "BEGINEACHENTRYPROPERTY",
                                                          "BEGINEACHENTRYOPERATION",
                                                          "BEGINEACHENTRYEVENT",
                                                          "BEGINEACHWHILE",
                                                          "BEGINEACHIF",
                                                          "BEGINEACHLIST",
                                                          "BEGINEACHSCRAPBOOK",
                                                          "BEGINEACHARRAY",
                                                          "BEGINEACHIMAGEOBJECT",
                                                          "BEGINEACHINHERITANCEGRAPH",
                                                          "BEGINEACHPTINRECT"};
    return keywords;
}

// Expects a keyword already in upper case, as ReadTagKeyword delivers it.
bool opensBody(const std::string &keyword)
{
    if (beginEachKeywords().count(keyword))
        return true;
    // BEGINEACHDDENTRY is 16 characters, so this accepts it with exactly three more characters
    // after it. BEGINEACHDDENTRYMASK has 20 and is found in the set above.
    if (keyword.size() == 19 && keyword.compare(0, 16, "BEGINEACHDDENTRY") == 0)
        return true;
    // TAGBEGINEACH alone is 12 characters; at least one more must follow for the tag to count as a
    // loop.
    return keyword.size() >= 13 && keyword.compare(0, 12, "TAGBEGINEACH") == 0;
}

// A text shorter than the prefix compares unequal, so no length check is needed first.
bool startsWith(const std::string &text, const char *prefix)
{
    return text.compare(0, std::strlen(prefix), prefix) == 0;
}

} // namespace

// A null table selects the standard one. A table passed in is only pointed to, so it must outlive
// the interpreter.
ScriptInterpreter::ScriptInterpreter(const ScriptTagTable *table) : fTable(table ? table : &StandardTagTable())
{
    fAnchors.fill(1);
    // The default step action; debugStep skips the call when this is empty.
    fDebugStep = DoDebugTag;
}

// Ending the run here keeps Running from returning a destroyed object.
ScriptInterpreter::~ScriptInterpreter()
{
    EndRun();
}

// Null when no run is registered. With several interpreters alive, the latest to call
// InitStructures is returned.
ScriptInterpreter *ScriptInterpreter::Running()
{
    return gRunning;
}

// Can be called more than once, since the destructor calls it again after an explicit end.
void ScriptInterpreter::EndRun()
{
    // Another interpreter may have registered itself since; its registration must stay.
    if (gRunning == this)
        gRunning = nullptr;
    // The purge needs the owner's address, so it has to come before the reset below, which
    // destroys the key it searches by.
    if (fMethodOwner && DialogToolTimer)
        DialogToolTimer->Purge(fMethodOwner.get());
    fMethodOwner.reset();
}

// Must run before SetScript and ProcessScript, because it sets the stack level they rely on and
// clears the error that would stop the scan. It does not touch the script text or the report,
// which SetScript replaces.
void ScriptInterpreter::InitStructures(TDataDoc *dataDoc)
{
    fForceRealMath = fNoBrowser = fDebug = fDisableDebug = fGotoNextTag = false;
    fWriteOutputFile = fNeedImages = fNeedTextFiles = true;
    fUserDialogTop = fUserDialogLeft = 0;
    fDialogFieldStart = fButtonTop = fButtonLeft = 0;
    fScriptDebugActivePage.clear();
    fTagTraceMade = false;
    fTagTrace.clear();
    fTagTracePrefix.clear();
    fDirectoryName = {};
    fWritesNoFiles = false;
    fQuotedStrInExpression.clear();
    ClearNameLists();
    fRandom.seed(std::random_device{}());
    fRelocateableAnchorsMade = false;
    fRelocateableAnchors.reset();

    gRunning = this;
    LastError = 0;

    fTagStackLevel = 0;
    for (TagStack &level : fTagStack)
        level = TagStack{};
    // Level 1 is the script itself; loops and nested scripts run on level 2 and above.
    fStackLevel = 1;
    // The order must be ascending: InitStackLevel copies fields from the level below, which has to
    // be reset already or values of the previous run would spread upwards.
    for (int level = 1; level <= kMaxStackLevel; ++level)
        InitStackLevel(level);

    ResetAnchors();
    fSplicedFiles.clear();
    for (std::string &response : fResponseStrs)
        response.clear();

    fSelectionStrs.clear();
    fVariableNames.clear();
    fVariableValues.clear();
    fVariableIndex.clear();
    fArrays.clear();
    fArrayIndex.clear();
    fDataBlock.clear();
    fXMLNodes.clear();
    fDataFileVariableNames.clear();
    fDataFileVariableTypes.clear();
    fDataFileVariableValues.clear();
    fEvaluationDepth = 0;

    fDataDoc = dataDoc;
    // The dictionary's case setting comes with the loops over its entries.
    fMyCaseSensitive = false;

    // An empty option, or no options object, leads to the default folder. Either way fScriptPath
    // ends in "/", so a file name can be appended directly.
    std::string scriptPath = AppOptions ? AppOptions->ScriptPath : std::string();
    if (!scriptPath.empty()) {
        fScriptPath = ExpandFolderMacros(scriptPath).appended("/");
    } else {
        // The default is the HTML SCRIPTS folder beside the program file, not one relative to the
        // current directory.
        const platform::FilePath scripts = platform::FilePath::fromQString(QFileInfo(ProgramFilePath()).absolutePath())
                                           / platform::FilePath::fromFileSystem("HTML SCRIPTS");
        fScriptPath = scripts.appended("/");
        // The option records the folder only when its field can hold it; the run uses it either way.
        if (AppOptions)
            if (const std::optional<std::string> recorded = scripts.recorded())
                AppOptions->ScriptPath = *recorded;
    }
}

// Discards the output so far and starts at position 1. The run's variables, selections and stack
// levels stay as they are.
void ScriptInterpreter::SetScript(std::string script)
{
    fScript = std::move(script);
    fScriptIndex = 1;
    fReport.clear();
    fPartialReport.clear();
    // Most output is about as long as its script: taking the room once saves copying it while it grows.
    fReport.reserve(kReportHandOver + 4096);
    // A script longer than the hand-over size is likely to fill fPartialReport, so a quarter more
    // than its length is reserved: 1,000,000 characters reserve 1,250,000.
    if (fScript.size() > kReportHandOver)
        fPartialReport.reserve(fScript.size() + fScript.size() / 4);
}

// The handed-over part is the older text and comes first. Both buffers stay unchanged, so this can
// be called during a run.
std::string ScriptInterpreter::Output() const
{
    return fPartialReport + fReport;
}

// Brings the whole output into fReport, for code that must see or change text already handed over.
// Appending to the older part and moving it back avoids inserting in front of fReport.
void ScriptInterpreter::JoinOutput()
{
    if (fPartialReport.empty())
        return;
    // The older text must stay in front, so fReport is appended to it and not the other way round.
    fPartialReport += fReport;
    fReport = std::move(fPartialReport);
    fPartialReport.clear();
}

void ScriptInterpreter::ResetAnchors()
{
    fAnchors.fill(1);
}

// --- Scanner ----------------------------------------------------------------------------------

bool ScriptInterpreter::TagStartsAt(std::int64_t index) const
{
    // The signed length allows comparison with positions of zero or less. The strict "index <
    // length" guarantees a second character: in a script of 5, position 5 cannot start a tag.
    const auto length = std::int64_t(fScript.size());
    return index >= 1 && index < length && fScript[std::size_t(index - 1)] == '%' && fScript[std::size_t(index)] == '%';
}

bool ScriptInterpreter::LiteralBlockStartsAt(std::int64_t index) const
{
    // All three characters must lie inside the script, so the last possible start is length - 2.
    const auto length = std::int64_t(fScript.size());
    return index >= 1 && index + 2 <= length && fScript.compare(std::size_t(index - 1), 3, "@@@") == 0;
}

// Expects fScriptIndex on the first "%" and leaves it on the first character after the keyword.
// For "%%EndEach," the result is ENDEACH and the position is at the comma. The keyword is empty
// when no letter or digit follows.
void ScriptInterpreter::ReadTagKeyword(std::string &keyword)
{
    keyword.clear();
    const auto length = std::int64_t(fScript.size());
    fScriptIndex += 2;
    while (fScriptIndex <= length) {
        const char c = fScript[std::size_t(fScriptIndex - 1)];
        if (!isKeywordChar(c))
            break;
        // Characters beyond the limit are dropped from the keyword but still passed over, so that
        // the tail of a long name does not reach the report as text.
        if (keyword.size() < kKeywordLength)
            keyword.push_back(upperAscii(c));
        ++fScriptIndex;
    }
}

// Expects fScriptIndex on the opening "@@@". Copying is for running text; the skips pass false, so
// that tags shown literally inside a block are neither counted nor taken as an end. In "@@@ab@@@c"
// the position goes from 1 to 4, "ab" is copied, and scanning resumes at 9.
void ScriptInterpreter::PassLiteralBlock(bool copy)
{
    const auto length = std::int64_t(fScript.size());
    fScriptIndex += 3;
    // The block ends at the next three "@", or where only the last two characters are left.
    std::int64_t end = fScriptIndex;
    const std::size_t found = fScript.find("@@@", std::size_t(fScriptIndex - 1));
    // Without a closing "@@@" the end is put at length - 1, but never before the block's start. In
    // "@@@abcd" that copies "ab" and leaves "cd" to be scanned as ordinary script.
    if (found == std::string::npos || std::int64_t(found) + 1 > length - 2)
        end = std::max(fScriptIndex, length - 1);
    else
        end = std::int64_t(found) + 1;
    if (copy && end > fScriptIndex)
        fReport.append(fScript, std::size_t(fScriptIndex - 1), std::size_t(end - fScriptIndex));
    fScriptIndex = end;
    // Passes up to three "@", and fewer at the end of an unclosed block, where other characters
    // must stay for the scanner.
    for (int i = 0; i < 3 && fScriptIndex <= length && fScript[std::size_t(fScriptIndex - 1)] == '@'; ++i)
        ++fScriptIndex;
}

// Records an anchor for relocation. Without a collection in fRelocateableAnchors there is nothing
// to record.
void ScriptInterpreter::AnchorWritten(const std::string &anchor)
{
    if (!fRelocateableAnchors)
        return;
    // "#" and the tag make a reference to the anchor, not its definition.
    if (fTagStart >= 2 && fTagStart - 2 < std::int64_t(fScript.size()) && fScript[std::size_t(fTagStart - 2)] == '#')
        return;
    fRelocateableAnchors->AddAnchor(anchor);
}

// A tag that writes files asks this first and must stop when it returns true. The error is then
// already set, which also ends ProcessScript.
bool ScriptInterpreter::RefuseFileWrite(const std::string &keyword)
{
    if (!fWritesNoFiles)
        return false;
    CustomMessage = "NO REPORT FOLDER" + MessageSeparator + "The script stopped at %%" + keyword
                    + ": a script that judges a field has no report folder and writes no files.";
    LastError = kCustomMessage;
    return true;
}

// Runs from the current position until the script ends, a tag sets fEndEach, or an error is set.
// It neither resets the position nor clears the report, so loops and nested scripts can call it
// again and add to the same output.
void ScriptInterpreter::ProcessScript()
{
    fEndEach = false;
    std::string result;
    std::string keyword;
    if (fScriptIndex < 1)
        fScriptIndex = 1;
    while (fScriptIndex <= std::int64_t(fScript.size()) && !fEndEach && LastError == 0) {
        if (TagStartsAt(fScriptIndex)) {
            fTagStart = fScriptIndex;
            ReadTagKeyword(keyword);
            ExecuteTag(keyword, result);
            // Bodies run by the handler have already written to fReport, so their output stands
            // before the tag's own result. The result is added even when the tag set an error.
            fReport += result;
            // Checked after tags only. From here on fReport may lack earlier output, so code
            // needing the whole text must use Output or JoinOutput.
            if (fReport.size() > kReportHandOver) {
                fPartialReport += fReport;
                fReport.clear();
            }
            // RunLoop stores the body's start plus one, and this step back makes up for that one.
            if (fEndEach)
                --fScriptIndex;
        } else if (LiteralBlockStartsAt(fScriptIndex)) {
            PassLiteralBlock(true);
        } else {
            // Plain text up to the next place a tag or a literal block may start, in one piece.
            const std::size_t from = std::size_t(fScriptIndex - 1);
            // The search starts one character on, so each turn makes progress and a lone "%" or
            // "@" passes as text. "50% off" is copied as "50" and then as "% off".
            std::size_t to = fScript.find_first_of("%@", from + 1);
            if (to == std::string::npos)
                to = fScript.size();
            fReport.append(fScript, from, to - from);
            fScriptIndex = std::int64_t(to) + 1;
        }
    }
}

// --- Parameters ---------------------------------------------------------------------------------

std::int64_t ScriptInterpreter::ReadTagParameter(std::string &param, bool expand)
{
    std::int64_t position = fScriptIndex;
    // A parameter supplied by an expression replaces the one in the script, so the position stays
    // where it is. It serves one read; the clear is needed because a moved-from string may still
    // hold text.
    if (!fQuotedStrInExpression.empty()) {
        param = std::move(fQuotedStrInExpression);
        fQuotedStrInExpression.clear();
    } else {
        param.clear();
        const auto length = std::int64_t(fScript.size());
        const std::size_t from = fScriptIndex >= 1 ? std::size_t(fScriptIndex - 1) : 0;
        const std::size_t open = from < fScript.size() ? fScript.find('"', from) : std::string::npos;
        // With no quote left, or one as the very last character, the parameter is empty and the
        // position goes past the end, which finishes the scan.
        if (open == std::string::npos || std::int64_t(open) + 1 >= length) {
            position = length + 1;
        } else {
            const std::size_t close = fScript.find('"', open + 1);
            if (close == std::string::npos) {
                // Without its closing quote the parameter runs to the script's last character, which it leaves.
                param.assign(fScript, open + 1, fScript.size() - open - 2);
                position = length + 1;
            } else {
                param.assign(fScript, open + 1, close - open - 1);
                // close is a 0-based offset, so adding 2 gives the 1-based position after the
                // quote. In %%X"ab"c the closing quote is at offset 6 and the result is 8, the
                // "c".
                position = std::int64_t(close) + 2;
            }
        }
    }
    if (expand)
        ExpandVariableReference(param);
    return position;
}

std::string ScriptInterpreter::TakeTagParameter(bool expand)
{
    std::string param;
    fScriptIndex = ReadTagParameter(param, expand);
    return param;
}

// Takes a parameter only if its quote stands right at the current position. ReadTagParameter
// searches forward, so calling it unconditionally would swallow the quoted text of a later tag.
std::string ScriptInterpreter::OptionalTagParameter(bool expand)
{
    if (!fQuotedStrInExpression.empty()
        || (fScriptIndex >= 1 && fScriptIndex <= std::int64_t(fScript.size())
            && fScript[std::size_t(fScriptIndex - 1)] == '"'))
        return TakeTagParameter(expand);
    return {};
}

// Removes the first field from a ";" list and returns it in field. Semicolons inside brackets do
// not separate: "a[1;2];b" gives "a[1;2]" and leaves "b". The last field empties params, so a
// final empty field cannot be told from the end of the list.
void ScriptInterpreter::TakeParameter(std::string &params, std::string &field)
{
    int depth = 0;
    std::size_t cut = std::string::npos;
    for (std::size_t i = 0; i < params.size(); ++i) {
        const char c = params[i];
        // A letter beyond the code page is held as "&#N;": its ";" ends no parameter.
        if (const std::size_t reference = c == '&' ? platform::cp1252ReferenceAt(params, i) : 0) {
            // One less than the reference's length, because the loop's own increment adds the last
            // step.
            i += reference - 1;
            continue;
        }
        if (c == '[')
            ++depth;
        else if (c == ']')
            --depth;
        else if (c == ';' && depth == 0) {
            cut = i;
            break;
        }
    }
    if (cut == std::string::npos) {
        field = std::move(params);
        params.clear();
    } else {
        field = params.substr(0, cut);
        params.erase(0, cut + 1);
    }
    // Expanding after the cut keeps a ";" in a variable's value from splitting the field.
    ExpandVariableReference(field);
}

void ScriptInterpreter::SkipLineBreak()
{
    // Script files are read with CR LF, but a script set in code (a tool script, a simulation's)
    // may end its lines with CR alone: only the line end itself is skipped.
    const auto at = [this](std::int64_t index) {
        // Positions outside the script read as a null character, so the tests below need no bounds
        // checks.
        return index >= 1 && index <= std::int64_t(fScript.size()) ? fScript[std::size_t(index - 1)] : '\0';
    };
    // A line feed without a carriage return before it is left in place.
    if (at(fScriptIndex) != '\r')
        return;
    ++fScriptIndex;
    if (at(fScriptIndex) == '\n')
        ++fScriptIndex;
}

// --- Levels and blocks --------------------------------------------------------------------------

void ScriptInterpreter::PushStackLevel()
{
    if (fStackLevel >= kMaxStackLevel) {
        LastError = 2616;
        ShowLastError();
        return;
    }
    ++fStackLevel;
    InitStackLevel(fStackLevel);
}

// Resets a level and lets it inherit the current document, view and entry positions from the level
// around it, so a body starts in its surroundings and its changes vanish with the level.
// ContinueLoop, the saved script and the dialog are not inherited. Levels are 1-based and others
// are ignored.
void ScriptInterpreter::InitStackLevel(int level)
{
    if (level < 1 || level > kMaxStackLevel)
        return;
    StackRec &rec = fScriptStackRec[std::size_t(level - 1)];
    rec.Document = nullptr;
    rec.View = nullptr;
    rec.IsParentRef = false;
    rec.ContinueLoop = true;
    rec.WhichDocumentLevel = rec.WhichDiagramLevel = 0;
    rec.WhichMatrixRow = rec.WhichMatrixColumn = rec.WhichEntry = 0;
    rec.WhichEntryRef = rec.WhichGraph = 0;
    rec.ScriptIndex = 0;
    rec.Script.clear();
    rec.ObjectName.clear();
    rec.UserDialog.reset();
    if (level >= 2) {
        const StackRec &outer = fScriptStackRec[std::size_t(level - 2)];
        rec.Document = outer.Document;
        rec.View = outer.View;
        rec.IsParentRef = outer.IsParentRef;
        rec.WhichDocumentLevel = outer.WhichDocumentLevel;
        rec.WhichDiagramLevel = outer.WhichDiagramLevel;
        rec.WhichMatrixRow = outer.WhichMatrixRow;
        rec.WhichMatrixColumn = outer.WhichMatrixColumn;
        rec.WhichEntry = outer.WhichEntry;
        rec.WhichEntryRef = outer.WhichEntryRef;
        rec.WhichGraph = outer.WhichGraph;
        rec.ObjectName = outer.ObjectName;
    }
}

// Runs the body at fScriptIndex once for each time nextPass returns true. nextPass gets the pass
// number from 1 and runs with the new level current, so the item it selects there is the one the
// body sees. With no pass at all, the body is simply skipped.
void ScriptInterpreter::RunLoop(const std::function<bool(std::int64_t pass)> &nextPass, bool honourContinueLoop)
{
    const int outerLevel = fStackLevel;
    PushStackLevel();
    if (fStackLevel == outerLevel)
        return;
    for (std::int64_t pass = 1;; ++pass) {
        // The hook comes before the error test, so an error it sets prevents the pass.
        if (fBeforeEachPass)
            fBeforeEachPass(*this);
        // nextPass is evaluated last: it must not advance to another item after an error or after
        // the loop was told to stop.
        if (LastError != 0 || (honourContinueLoop && !CurrentLevel().ContinueLoop) || !nextPass(pass))
            break;
        // One more than the body's start, because ProcessScript takes one off the position when
        // fEndEach is set; a position restored from here then lands on the body's first character.
        CurrentLevel().ScriptIndex = fScriptIndex + 1;
        ProcessScript();
        // A body without its %%EndEach ran to the end of the script; later passes would find
        // nothing to run, and a WHILE loop would never end.
        if (!fEndEach)
            break;
    }
    // The level is given back before the skip, so tags after the loop, and the debug step in the
    // skip, see the surrounding level again.
    --fStackLevel;
    SkipToEndEach();
}

// Moves past the %%EndEach that closes the current body, and past its line break. The depth starts
// at 1 for that body; one loop nested in it takes the count from 1 to 2, back to 1 and then to 0.
// Without a closing tag the position ends after the script.
void ScriptInterpreter::SkipToEndEach()
{
    int depth = 1;
    std::string keyword;
    const auto length = std::int64_t(fScript.size());
    while (fScriptIndex <= length && depth > 0) {
        if (TagStartsAt(fScriptIndex)) {
            ReadTagKeyword(keyword);
            if (keyword == "ENDEACH") {
                --depth;
                SkipLineBreak();
            } else if (opensBody(keyword)) {
                ++depth;
            }
        } else if (LiteralBlockStartsAt(fScriptIndex)) {
            // A %%EndEach shown inside a literal block must not lower the depth.
            PassLiteralBlock(false);
        } else {
            ++fScriptIndex;
        }
    }
    // A flag left set would end the enclosing ProcessScript as well, although its own body has not
    // finished.
    fEndEach = false;
    TraceTag("ENDEACH");
    if (fGotoNextTag) {
        --fScriptIndex;
        debugStep();
        ++fScriptIndex;
    }
}

// Decides whether the text after a BEGINSELECTION or NOTSELECTION tag runs. A kept block needs
// nothing more here: the scan goes on and ExecuteTag later reads past the %%EndSelection. A
// dropped block is skipped to the closing tag of the same name.
void ScriptInterpreter::DoSelectionBlock(const std::string &name, bool isBegin)
{
    TraceTag(std::string(isBegin ? "BEGINSELECTION" : "NOTSELECTION") + "\"" + name + "\"");
    if (fGotoNextTag)
        debugStep();
    bool skipped;
    // One of these characters makes the name an expression, and any result other than "0" counts
    // as true. If A=1 yields "0", BEGINSELECTION skips its block and NOTSELECTION keeps it. A
    // plain selection name must therefore avoid them, "-" included.
    if (name.find_first_of("#&()*+-/<=>^|") != std::string::npos) {
        const bool isZero = DoGetVariable(name) == "0";
        if (LastError != 0)
            return;
        skipped = isBegin ? isZero : !isZero;
    } else {
        skipped = isBegin ? !HasSelection(name) : HasSelection(name);
    }
    if (!skipped)
        return;
    const auto length = std::int64_t(fScript.size());
    std::string keyword;
    while (fScriptIndex <= length) {
        if (TagStartsAt(fScriptIndex)) {
            ReadTagKeyword(keyword);
            // Other tags, nested selections included, are passed without counting, since blocks
            // are paired by name and not by depth.
            if (keyword != "ENDSELECTION")
                continue;
            ++fScriptIndex; // the opening quote
            std::string endName;
            while (fScriptIndex <= length && fScript[std::size_t(fScriptIndex - 1)] != '"') {
                if (endName.size() < kKeywordLength)
                    endName.push_back(fScript[std::size_t(fScriptIndex - 1)]);
                ++fScriptIndex;
            }
            ++fScriptIndex; // the closing quote
            // This comparison respects case, unlike HasSelection, so both tags must spell the name
            // alike. If no closing tag matches, the rest of the script is skipped.
            if (endName == name) {
                TraceTag("ENDSELECTION\"" + endName + "\"");
                if (fGotoNextTag)
                    debugStep();
                return;
            }
        } else if (LiteralBlockStartsAt(fScriptIndex)) {
            PassLiteralBlock(false);
        } else {
            ++fScriptIndex;
        }
    }
}

// Handles tags that guard the rest of their line. If the selection named like the tag is set, only
// the tag itself disappears and the line runs; otherwise the line is dropped with its line end.
// False means the keyword is none of these, and ExecuteTag goes on to the tag table.
bool ScriptInterpreter::DoConditionalInclude(const std::string &keyword)
{
    static const std::unordered_set<std::string> lineTags{"USEDFD",  "USEERD",  "USESTD",       "USECLS",
                                                          "USEOBJ",  "USESC",   "USETSK",       "USESRN",
                                                          "USEDD",   "USERQT",  "USECODE",      "USESPEC",
                                                          "USEHTML", "USETEST", "USESCRAPBOOK", "USEGLOSSARY"};
    if (keyword.size() < 5 || keyword.compare(0, 3, "USE") != 0)
        return false;
    // USEFRM drops its line whatever the selections are.
    const bool always = keyword == "USEFRM";
    if (!always && !lineTags.count(keyword))
        return false;
    if (always || !HasSelection(keyword)) {
        // The rest of the line goes, whichever line end closes it.
        const std::size_t from = fScriptIndex >= 1 ? std::size_t(fScriptIndex - 1) : 0;
        std::size_t lineEnd = from < fScript.size() ? fScript.find_first_of("\r\n", from) : std::string::npos;
        if (lineEnd != std::string::npos && fScript[lineEnd] == '\r' && lineEnd + 1 < fScript.size()
            && fScript[lineEnd + 1] == '\n')
            ++lineEnd;
        // lineEnd is the 0-based offset of the last line-end character, so adding 2 gives the
        // 1-based start of the next line. In "ab", CR, LF, "cd" it is 3, and the position becomes
        // 5, the "c".
        fScriptIndex = lineEnd == std::string::npos ? std::int64_t(fScript.size()) + 1 : std::int64_t(lineEnd) + 2;
    }
    return true;
}

// Compares without case by a linear search, so a selection set as "UseDD" also answers for
// "USEDD".
bool ScriptInterpreter::HasSelection(const std::string &name) const
{
    const std::string lower = LowerCaseText(name);
    return std::any_of(fSelectionStrs.begin(), fSelectionStrs.end(),
                       [&](const std::string &s) { return LowerCaseText(s) == lower; });
}

// The check keeps a second spelling that differs only in case from being added; the first one
// stays.
void ScriptInterpreter::SetSelection(const std::string &name)
{
    if (!HasSelection(name))
        fSelectionStrs.push_back(name);
}

void ScriptInterpreter::ClearSelection(const std::string &name)
{
    const std::string lower = LowerCaseText(name);
    fSelectionStrs.erase(std::remove_if(fSelectionStrs.begin(), fSelectionStrs.end(),
                                        [&](const std::string &s) { return LowerCaseText(s) == lower; }),
                         fSelectionStrs.end());
}

void ScriptInterpreter::TraceTag(const std::string &text)
{
    if (!fDebug || fDisableDebug || !AppOptions || !AppOptions->TagTrace)
        return;
    fTagTraceMade = true;
    // Parameters follow the first quote and are cut off here, so that the tests below see the bare
    // tag name.
    const std::string name = text.substr(0, text.find('"'));
    // The lengths ask for at least one character after the prefix, so a bare BEGINEACH does not
    // indent.
    const bool opens = (startsWith(name, "BEGINEACH") && name.size() >= 10)
                       || (startsWith(name, "TAGBEGINEACH") && name.size() >= 13) || name == "BEGINSELECTION"
                       || name == "NOTSELECTION";
    const bool closes = name == "ENDEACH" || name == "ENDSELECTION";
    // The indent is taken back before the line is stored, which puts a closing tag level with its
    // opening tag. A closing tag without a partner leaves the prefix empty.
    if (closes)
        fTagTracePrefix.resize(fTagTracePrefix.size() >= 4 ? fTagTracePrefix.size() - 4 : 0);
    fTagTrace.push_back(fTagTracePrefix + text);
    if (opens)
        fTagTracePrefix += "    ";
}

void ScriptInterpreter::debugStep()
{
    if (fDebugStep)
        fDebugStep(*this);
}

// Runs a text as a script of its own in the middle of the current one. Its output joins the same
// report and its selections and variables are those of the run; only the text, the position and
// the stack level are restored afterwards.
void ScriptInterpreter::RunNestedScript(const std::string &text)
{
    const int outerLevel = fStackLevel;
    PushStackLevel();
    if (fStackLevel == outerLevel)
        return;
    const std::int64_t savedIndex = fScriptIndex;
    StackRec &level = CurrentLevel();
    // The level records the surrounding text and position while the nested text occupies fScript
    // and fScriptIndex.
    level.ScriptIndex = fScriptIndex;
    level.Script = fScript;
    std::string outerScript = std::move(fScript);
    fScript = text;
    fScriptIndex = 1;
    ProcessScript();
    // A stray %%EndEach in the nested text must not move the enclosing script's position.
    fScript = std::move(outerScript);
    fScriptIndex = savedIndex;
    // Otherwise the enclosing ProcessScript would take the nested %%EndEach for its own and stop.
    fEndEach = false;
    CurrentLevel().Script.clear();
    --fStackLevel;
}

// --- The tag table ---------------------------------------------------------------------------------

void ScriptInterpreter::ExecuteTag(const std::string &keywordIn, std::string &tagResult)
{
    std::string longKeyword;
    if (keywordIn.size() > kKeywordLength + 1)
        longKeyword = keywordIn.substr(0, kKeywordLength + 1);
    const std::string &keyword = longKeyword.empty() ? keywordIn : longKeyword;
    // The first letter spares most tags the four comparisons. An empty keyword is fine here, since
    // index 0 of an empty string yields a null character.
    const bool blockKeyword = (keyword[0] == 'E' || keyword[0] == 'B' || keyword[0] == 'N')
                              && (keyword == "ENDEACH" || keyword == "BEGINSELECTION" || keyword == "NOTSELECTION"
                                  || keyword == "ENDSELECTION");
    // These four are traced where their name or their end is known, in DoSelectionBlock,
    // SkipToEndEach and below. Tracing them here too would list them twice and upset the indent.
    if (!blockKeyword)
        TraceTag(keyword);
    if (fGotoNextTag && !blockKeyword && keyword != "DEBUG")
        debugStep();
    // The caller reuses one string for all tags, so a handler that writes nothing must not leave
    // the previous tag's result in it.
    tagResult.clear();
    if (DoConditionalInclude(keyword))
        return;
    if (keyword == "ENDSELECTION") {
        // Reached when the block was kept. Reading the name moves the position past it, so that it
        // does not appear in the report.
        const std::string name = TakeTagParameter(false);
        TraceTag("ENDSELECTION\"" + name + "\"");
        if (fGotoNextTag)
            debugStep();
        return;
    }
    if (const ScriptTagTable::Row *row = fTable->Find(keyword)) {
        row->handler(*this, keyword, tagResult);
        return;
    }
    // Tried only after the exact search fails, so a row with the full name wins over a joined
    // match.
    if (const TagHandler *joined = fTable->FindJoined(keyword)) {
        (*joined)(*this, keyword, tagResult);
        return;
    }
    std::string text;
    GetMessageText(2626, text);
    // The message names the unknown keyword, and the error code stops ProcessScript before the
    // next tag.
    CustomMessage = text + keyword;
    LastError = kCustomMessage;
}
