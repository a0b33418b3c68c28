/*
 * Runs a text report as a command: the routine registered for the command number writes its lines
 * into the global FastReport, and the collected text goes to the shared text window or to a file.
 * StartTextReport and RunTextReport create the command, Doit opens the fast report and calls the
 * routine, and the routine ends by calling AddText. A null FastReport afterwards tells Doit that
 * the text was handed over, and the line helpers write nothing while it is null.
 */
#include "reports/text/TDDTextCom.h"
#include "diagram/view/DiagramCommandNumbers.h"
#include "app/core/CommandNumbers.h"
#include "runtime/services/ServiceTable.h"

#include "app/core/AppGlobals.h"
#include "app/core/TApp.h"
#include "app/core/TDocument.h"
#include "app/dialogs/ReportDialogs.h"
#include "app/documents/DocumentSlots.h"
#include "app/core/SharedTextWindow.h"
#include "app/core/TCodeDoc.h"
#include "diagram/model/TMultiDoc.h"
#include "runtime/files/FileBytes.h"
#include "runtime/messages/MsgB.h"
#include "runtime/text/ReportBuffer.h"
#include "shapes/lines/TLine.h"

#include <algorithm>
#include <map>
#include <memory>

namespace {

// Counts the closing CR, so a text of 300 characters keeps its first 254 and the CR makes 255.
constexpr std::size_t kMaxReportLine = 255;

ServiceTable<CommandNumber, TextReportRoutine> &routines()
{
    // Built on the first call, so a registration made while other statics are being initialised
    // already finds the table.
    static ServiceTable<CommandNumber, TextReportRoutine> registered;
    return registered;
}

// Ends the fast report of this command, if one is being built, keeping what it wrote.
void finishFastReport()
{
    if (!FastReport)
        return;
    FastReport->Finish();
    delete FastReport;
    FastReport = nullptr;
}

} // namespace

TDDTextCom::TDDTextCom() : TCommand(0, nullptr)
{
    fCanUndo = false;
}

TDDTextCom::~TDDTextCom()
{
    // A command dropped while its report was being built must not leave the fast report behind.
    if (FastReport) {
        delete FastReport;
        FastReport = nullptr;
    }
}

void TDDTextCom::IDDTextCom(TDocument *dictDoc, TView *view, CommandNumber number, TMultiDoc *dgmDoc)
{
    fCommandNumber = number;
    fView = view;
    fDictDoc = dictDoc;
    fRqtDoc = CurrentRqtDocument();
    fDgmDoc = dgmDoc;
    fCanUndo = false;
    ListToDisk = false;
}

void TDDTextCom::Doit()
{
    // Saved here and put back before any error is shown, so only the report itself is built with
    // the changed separator.
    const std::string separator = MessageSeparator;
    MessageSeparator = ".  ";
    fDoneIt = true;
    LastError = 0;

    std::string addedText;
    if (fCommandNumber == kAddTextCommand) {
        // Copied out before the buffer is freed, then fed back through the fast report so that
        // AddText finds it where a routine's text would be.
        addedText = ToCRLineEnds(ReportBuffer);
        FreeReportBuffer();
    }
    delete FastReport;
    FastReport = new TFastReport;
    FastReport->Init();
    if (fCommandNumber == kAddTextCommand) {
        FastReport->AddShortString(addedText);
        // An entry holding an empty function counts as no routine, so the command ends undone
        // instead of throwing on the call.
        AddText();
    } else if (const auto found = routines().find(fCommandNumber); found != routines().end() && found->second) {
        // The copy keeps the function alive even if the routine unregisters its own number while
        // running.
        const TextReportRoutine routine = found->second;
        fDoneIt = routine(*this);
    } else {
        fDoneIt = false;
    }
    if (FastReport) {
        // A routine that neither delivered nor freed its text: nothing is shown.
        delete FastReport;
        FastReport = nullptr;
        FreeReportBuffer();
    }

    if (fDoneIt) {
        TCommand::Doit();
        // The window comes forward only when text went there: an empty report or one saved to disk
        // leaves it where it is.
        if (SharedTextDocument && !ReportBuffer.empty() && (!ListToDisk || fCommandNumber == kAddTextCommand))
            BringSharedTextWindowToFront();
    }
    MessageSeparator = separator;
    if (LastError != 0) {
        ShowLastError();
        LastError = 0;
    }
}

void TDDTextCom::AddText()
{
    finishFastReport();
    if (fCommandNumber == kAddTextCommand || !ListToDisk) {
        // The imports' reports (525) never replace the window's text: it may be the very text the
        // user just imported from, not saved anywhere else.
        const bool append = AppendTextToReport || fCommandNumber == kAddTextCommand;
        // An empty report leaves the window's present text alone, even in replace mode.
        if (!ReportBuffer.empty())
            PutTextInSharedTextWindow(ReportBuffer, append ? SharedTextPlacement::AppendAfterLineBreak
                                                           : SharedTextPlacement::Replace);
        return;
    }
    // The block stays for the caller's test whether anything was written.
    CharBlock block = ReportBuffer;
    SaveListReport(block, ReportFileTitle(fCommandNumber));
}

// Both values are read as well as raised, so the caller must set them before the first line and
// can then run several lines through. From 0 and 0, a line with head 0 at end 1 and head 2 at end
// 2 gives in 0 and out 2.
void TDDTextCom::GetDirectionFromNode1(const TLine &line, std::int16_t &outDirection, std::int16_t &inDirection)
{
    inDirection = std::max(inDirection, line.fNode1Head);
    outDirection = std::max(outDirection, line.fNode2Head);
}

void TDDTextCom::GetDirectionFromNode2(const TLine &line, std::int16_t &outDirection, std::int16_t &inDirection)
{
    outDirection = std::max(outDirection, line.fNode1Head);
    inDirection = std::max(inDirection, line.fNode2Head);
}

void RegisterTextReportRoutine(CommandNumber number, TextReportRoutine routine)
{
    routines().Register(number, std::move(routine));
}

void UnregisterTextReportRoutine(CommandNumber number)
{
    routines().Unregister(number);
}

bool TextReportRoutineAvailable(CommandNumber number)
{
    const auto found = routines().find(number);
    return found != routines().end() && found->second;
}

void ResetTextReportRoutines()
{
    routines().Clear();
}

void StartTextReport(TDocument *dictDoc, CommandNumber number, TMultiDoc *dgmDoc)
{
    TView *textView = nullptr;
    if (number != cmdMerge) {
        if (TCodeDoc *text = SharedTextWindow(true))
            textView = text->fView;
    }
    // Text collected beforehand is lost here; a caller that has filled the buffer for 525 must use
    // RunTextReport, which does not free it first.
    FreeReportBuffer();
    if (App)
        App->CommitLastCommand();
    auto command = std::make_unique<TDDTextCom>();
    command->IDDTextCom(dictDoc, textView, number, dgmDoc);
    if (App) {
        App->PostCommand(std::move(command));
        return;
    }
    command->Doit();
    if (command->fDoneIt)
        command->Commit();
}

void RunTextReport(TDocument *dictDoc, CommandNumber number, TMultiDoc *dgmDoc)
{
    TDDTextCom command;
    command.IDDTextCom(dictDoc, nullptr, number, dgmDoc);
    command.Doit();
    if (command.fDoneIt)
        command.Commit();
}

MessageNumber ReportFileTitle(CommandNumber number)
{
    static const std::map<CommandNumber, MessageNumber> titles{
        {kVerifyReferencesCommand, 513},
        {kVerifyRequirementReferencesCommand, 513},
        {kVerifyDiagramCommand, 514},
        {522, 511},
        {523, 508},
        {kBalanceDiagramCommand, 515},
        {527, 512},
        {kVerifyTableCommand, 516},
        {529, 528},
        {530, 529},
        {kListDiagramsCommand, 519},
        {553, 542},
    };
    const auto found = titles.find(number);
    return found == titles.end() ? MessageNumber(0) : found->second;
}

void AddReportLine(const std::string &text)
{
    // Without a running report the line is dropped, which also holds for lines added after
    // AddText.
    if (!FastReport)
        return;
    std::string line = text.substr(0, kMaxReportLine - 1);
    line += '\r';
    FastReport->AddShortStringValue(std::move(line));
}

std::string ReportMessageText(MessageNumber message)
{
    std::string text;
    GetMessageText(message, text);
    return text;
}

void AddFindingLine(MessageNumber message, const std::string &name)
{
    AddReportLine("   " + ReportMessageText(message) + name);
}
