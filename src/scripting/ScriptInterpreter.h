#pragma once

#include "scripting/NamedLists.h"
#include "platform/FilePath.h"
#include "runtime/text/PresentationRules.h"
#include "runtime/xml/XMLNode.h"
#include "scripting/output/ReportOutput.h"

#include <QDateTime>

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class TDocument;
class TMultiView;
class TDataDoc;
class TDictDoc;
class TMultiDoc;
class ScriptMethodOwner;
class ScriptTagTable;
struct UserDialogBuild;

// The report-script interpreter: a script is text copied to the output, except where a tag
// ("%%" and a keyword, perhaps a quoted parameter) stands; the tag runs and its text takes its place.
// One object serves one run and holds the whole state of it. The Generate HTML Report run, tool
// scripts and the other starters make one, call InitStructures, set the script and ProcessScript.
//
// Positions are 1-based, as script authors count them: fScriptIndex names the next character to
// read, and fScript[fScriptIndex - 1] is that character.

// One loop level: the context every data tag reads, and the position a loop body returns to.
struct StackRec {
    TDocument *Document = nullptr;
    std::int16_t WhichDocumentLevel = 0;
    TMultiView *View = nullptr;
    std::int16_t WhichDiagramLevel = 0;
    std::int64_t ScriptIndex = 0;
    std::int32_t WhichMatrixRow = 0;
    std::int32_t WhichMatrixColumn = 0;
    std::int32_t WhichEntry = 0;
    std::int16_t WhichEntryRef = 0;
    std::int16_t WhichGraph = 0;
    bool IsParentRef = false;
    bool ContinueLoop = true;
    std::string Script;
    std::string ObjectName;
    // The dialog that DIALOGBEGIN started at this level and DIALOGEND shows; null when none.
    std::shared_ptr<UserDialogBuild> UserDialog;
};

// The exchange area of the user tag library, one record per level.
struct TagStack {
    bool Looping = false;
    std::string Keyword;
};

// A named XML tree of a run (DOCUMENTXMLROOT, READXMLROOT), its name in lower case.
struct XMLNodeRec {
    std::string Name;
    std::unique_ptr<TXMLNode> Data;
};

// A named array of up to ten dimensions; elements in row-major order (last subscript fastest).
struct ScriptArray {
    std::string Name;
    std::string Dimensions; // sizes joined by ","
    std::vector<std::string> Values;
};

// Names of variables and arrays compare without regard to case (over the whole code page); the
// indexes find them without making a lower-case copy.
struct NoCaseHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const;
};
struct NoCaseEqual {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const;
};
using NoCaseIndex = std::unordered_map<std::string, int, NoCaseHash, NoCaseEqual>;

class ScriptInterpreter {
public:
    static constexpr int kMaxStackLevel = 100;
    static constexpr std::size_t kKeywordLength = 200;
    static constexpr std::size_t kReportHandOver = 100'000;
    static constexpr std::size_t kMaxArrays = 10'000;
    static constexpr int kMaxDimensions = 10;
    // The arrays of a run hold at most this many elements together: a script is outside input, and
    // a definition such as 100000,100000 would otherwise take all memory.
    static constexpr std::int64_t kMaxArrayElements = 8'000'000;
    static constexpr std::size_t kMaxTokens = 100;
    static constexpr std::size_t kMaxStaticStrings = 10;
    // Expressions may call tags whose parameters are expressions again; deeper than this the
    // evaluation stops with the GETVARIABLE error instead of exhausting the stack.
    static constexpr int kMaxEvaluationDepth = 64;
    // Tags called from expressions may evaluate expressions with tag calls again; an outermost
    // expression that leads to more calls than this stops with the GETVARIABLE error instead of
    // running for ever.
    static constexpr std::int64_t kMaxExpressionTagCalls = 100'000;

    explicit ScriptInterpreter(const ScriptTagTable *table = nullptr);
    virtual ~ScriptInterpreter();
    ScriptInterpreter(const ScriptInterpreter &) = delete;
    ScriptInterpreter &operator=(const ScriptInterpreter &) = delete;

    // The interpreter that is running, if any (the debugger and dialog tools reach it here).
    static ScriptInterpreter *Running();

    // --- A run ----------------------------------------------------------------------------
    // Resets everything but the script, its position, the output and the image list.
    void InitStructures(TDataDoc *dataDoc);
    // Sets the script (CR LF line ends, one byte a character), position 1 and an empty output.
    void SetScript(std::string script);
    // Runs fScript from fScriptIndex until its end, an executed %%EndEach or the last-error word.
    void ProcessScript();
    // The whole output gathered so far (the hand-over buffer and the working one joined).
    std::string Output() const;
    // Joins the output into fReport and empties fPartialReport, as readers of the whole output do.
    void JoinOutput();
    // Marks the end of a run: this object is no longer the running interpreter.
    void EndRun();

    // --- Scanner and loop machinery ----------------------------------------------------------
    bool TagStartsAt(std::int64_t index) const;
    bool LiteralBlockStartsAt(std::int64_t index) const;
    void ReadTagKeyword(std::string &keyword);
    void ExecuteTag(const std::string &keyword, std::string &tagResult);
    std::int64_t ReadTagParameter(std::string &param, bool expand);
    // Reads the parameter and moves fScriptIndex past it; the common form of the call.
    std::string TakeTagParameter(bool expand);
    // The parameter when the character after the keyword is a double quote, else empty and nothing read.
    std::string OptionalTagParameter(bool expand);
    void TakeParameter(std::string &params, std::string &field);
    void SkipLineBreak();
    void PushStackLevel();
    void InitStackLevel(int level);
    void SkipToEndEach();
    void DoSelectionBlock(const std::string &name, bool isBegin);
    bool DoConditionalInclude(const std::string &keyword);
    bool HasSelection(const std::string &name) const;
    void SetSelection(const std::string &name);
    void ClearSelection(const std::string &name);
    void TraceTag(const std::string &text);
    void PassLiteralBlock(bool copy);
    // Runs `text` as a nested script at a new level, sharing variables, selections and the output.
    void RunNestedScript(const std::string &text);
    // The loop of every counted block: runs the body once per pass while `nextPass` says so and the
    // level's ContinueLoop is true, then moves past the body and its %%EndEach.
    void RunLoop(const std::function<bool(std::int64_t pass)> &nextPass, bool honourContinueLoop = true);
    // Appends to the output buffer.
    void AppendOutput(std::string_view text) { fReport.append(text); }
    StackRec &CurrentLevel() { return fScriptStackRec[static_cast<std::size_t>(fStackLevel - 1)]; }
    void ResetAnchors();
    // An anchor tag wrote `anchor`: with relocatable anchors on, a tag not written right after
    // "#" defines it in the file being written.
    void AnchorWritten(const std::string &anchor);
    // True, with the run stopped by an error that names the tag, when the run may write no files
    // (fWritesNoFiles): the tag that asks writes nothing.
    bool RefuseFileWrite(const std::string &keyword);

    // --- Values -----------------------------------------------------------------------------
    void DoSetVariable(const std::string &assignment);
    std::string DoGetVariable(const std::string &expression);
    void SetVariableValue(const std::string &name, const std::string &value);
    std::string ValueOrName(const std::string &text) const;
    // Index into the variable lists, -1 when no variable has that name (case ignored).
    int FindVariable(const std::string &name) const;
    // Renames and sets the variable at `index` (the debugger's grid writes its rows back).
    void SetVariableAt(std::size_t index, const std::string &name, const std::string &value);
    int NameKind(const std::string &name) const;
    void ExpandVariableReference(std::string &param);
    std::int64_t StandardizedDimension(std::string &dimension);
    void CreateArray(const std::string &name, const std::string &dimension, const std::string &initialValue);
    void DefineArray(const std::string &param);
    std::int64_t DimensionToIndex(const std::string &dimension, const std::string &subscripts) const;
    std::string Dimension(const std::string &param);
    void DoSetArray(const std::string &param);
    std::string DoGetArray(const std::string &param);
    std::string DoGetArrayDimension(const std::string &param);
    std::string DoSumArray(const std::string &param);
    void DoBeginEachArray(const std::string &param);
    // -1 when no array has that name (case ignored).
    int FindArray(const std::string &name) const;

    // --- Named lists (NamedLists.cpp) ----------------------------------------------------------
    static constexpr std::size_t kMaxNameLists = 10'000;
    // The 1-based number of the last list made with exactly this name (cut to 201 characters); 0 when none.
    int GetNameListID(const std::string &name) const;
    // The list of that number; null outside 1..count.
    NameListRec *NameList(int id);
    // Appends an empty list of the name and gives its number; 0 when the run holds kMaxNameLists.
    int CreateNameList(const std::string &name);
    void ClearNameLists();

    // --- State (the fields the Parts name) ----------------------------------------------------
    std::string fScript;
    std::int64_t fScriptIndex = 1;
    std::string fReport;
    std::string fPartialReport;
    int fStackLevel = 1;
    std::array<StackRec, kMaxStackLevel> fScriptStackRec;
    bool fEndEach = false;
    std::vector<std::string> fSelectionStrs;
    std::string fQuotedStrInExpression;
    std::array<TagStack, kMaxStackLevel> fTagStack;
    int fTagStackLevel = 0;
    std::string fTagParameters, fTagReturn;
    bool fDebug = false, fDisableDebug = false, fGotoNextTag = false;
    bool fTagTraceMade = false;
    std::vector<std::string> fTagTrace;
    std::string fTagTracePrefix;
    std::string fDebugMethod;
    bool fWriteOutputFile = true, fNeedImages = true, fNeedTextFiles = true, fNoBrowser = false;
    bool fForceRealMath = false;
    std::int32_t fUserDialogTop = 0, fUserDialogLeft = 0;
    // The user dialog being built: the left edge of its fields, where its next button goes.
    std::int32_t fDialogFieldStart = 0, fButtonTop = 0, fButtonLeft = 0;
    // The page of the script debugger shown when it last closed in this run.
    std::string fScriptDebugActivePage;
    bool fMyCaseSensitive = false;
    // The folders a run reads its script files from and writes the report's files to, each with
    // its trailing separator (GETINPUTPATH and GETOUTPUTPATH hand them to the script so).
    platform::FilePath fScriptPath, fDirectoryName;
    // A run that only judges a text (a requirement matrix rule's script) has no output folder:
    // the tags that would write, copy or delete a file stop it with an error instead.
    bool fWritesNoFiles = false;
    // Asked before a tag starts a program or calls a library procedure (EXECUTE, TOOLnn, the user
    // tags), with the program or library and its argument or procedure (Windows-1252); false: the
    // tag starts nothing and the script goes on. Unset for scripts the user runs on purpose; a run
    // that a document's own calculations start sets it (browse mode).
    std::function<bool(const std::string &program, const std::string &argument)> fProgramCheck;
    TDataDoc *fDataDoc = nullptr;
    // The requirement document the requirement tags read while BEGINEACHRQTENTRY walks one that a
    // document loop chose; null: the current requirement document.
    TDictDoc *fRqtDoc = nullptr;
    std::array<std::int32_t, 1000> fAnchors{};
    std::array<std::string, 100> fResponseStrs;
    bool fRelocateableAnchorsMade = false;
    // The anchors of the report's files, from the first RELOCATEABLEANCHORS tag to the end of
    // the run; null without one.
    std::unique_ptr<TRelocateableAnchors> fRelocateableAnchors;
    // The files READFILE spliced into the script, by level, so that a file that reads itself
    // meets a nesting limit instead of growing the script without end.
    struct SplicedFile {
        int level;
        std::int64_t start, end; // 1-based, end exclusive
    };
    std::vector<SplicedFile> fSplicedFiles;
    // Where the tag being run starts (its first "%").
    std::int64_t fTagStart = 0;
    // The pictures of the run, made before the script runs; the picture tags read them and the
    // image-file tag keeps the files it names.
    ReportImageList fImageList;
    // The project scrapbook's items while BEGINEACHSCRAPBOOK runs, the current one (1-based, 0
    // outside the loop), and the number of the next picture file the scrapbook and chart tags write.
    std::vector<PictureRec> fScrapbookItems;
    std::int32_t fScrapbookIndex = 0;
    std::int32_t fPictureFileID = 1;
    // What was selected in the active diagram when the run started: the one selected object's
    // name, and the names of all selected objects joined by ";".
    std::string fSelectedObjectName, fSelectedObjects;
    // The diagram document active when the run started and its one selected object (0: none or
    // several), for the object XML tags.
    TMultiDoc *fStartDiagramDocument = nullptr;
    std::int16_t fStartSelectedID = 0;
    // The named XML trees of the run, at most kMaxXMLNodes.
    static constexpr std::size_t kMaxXMLNodes = 100;
    std::vector<XMLNodeRec> fXMLNodes;
    // What the dialog-tool queue holds for the methods this run queued (made by the first); gone at
    // the end of the run, so that a method still queued then is dropped.
    std::unique_ptr<ScriptMethodOwner> fMethodOwner;
    // The data-file lists of the run, kept at the same positions.
    std::vector<std::string> fDataFileVariableNames, fDataFileVariableTypes, fDataFileVariableValues;
    std::int32_t fNameListCount = 0;
    std::string fDataBlock;
    std::vector<std::string> fVariableNames, fVariableValues;
    std::vector<ScriptArray> fArrays;
    std::vector<NameListRec> fNameList; // in order of creation; fNameListCount is its size
    // The MATH tag's random numbers; seeded once per run.
    std::mt19937_64 fRandom;

    // Where the date and time tags read the clock; tests pin it.
    std::function<QDateTime()> fClock;
    // Called before every pass of every loop; the run's owner may stop a run that takes too long
    // (the Cancel button of a report run) by setting the last-error word here.
    std::function<void(ScriptInterpreter &)> fBeforeEachPass;
    // A stop in the script debugger: DEBUG, the tag table and the block routines in step mode and
    // the long-WHILE guard call it. The debugger's window by default; tests put in their own.
    std::function<void(ScriptInterpreter &)> fDebugStep;

private:
    friend class ScriptExpression;
    void debugStep();
    void rebuildVariableIndex();
    void rebuildArrayIndex();
    const ScriptTagTable *fTable;
    NoCaseIndex fVariableIndex;                          // name -> first variable of that name
    NoCaseIndex fArrayIndex;                             // name -> first array of that name
    std::unordered_map<std::string, int> fNameListIndex; // exact name -> last list of that name
    int fEvaluationDepth = 0;
    std::int64_t fExpressionTagCalls = 0;
};
