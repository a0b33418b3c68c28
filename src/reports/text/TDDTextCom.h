#pragma once

#include "app/core/TCommand.h"
#include "runtime/records/QvTypes.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>

class TDocument;
class TLine;
class TMultiDoc;

// The stacks of diagram balancing hold one balanced document and 49 levels of external child
// diagrams below it.
constexpr int kBalanceStackEntries = 50;

// The command behind every text report of the diagram, dictionary and requirement documents: it
// collects the report in the report buffer with the message separator ".  " (so that a quoted
// catalogue message reads as one line), runs the report routine of its number and delivers the
// text to the shared text window or to a report file. It is never undoable.
class TDDTextCom : public TCommand {
public:
    TDDTextCom();
    ~TDDTextCom() override;

    // `view`: the shared text window's view (null for Merge). Clears the List To Disk switch.
    void IDDTextCom(TDocument *dictDoc, TView *view, CommandNumber number, TMultiDoc *dgmDoc);

    void Doit() override;
    // Hands the collected text over: to the text window (number 525, or List To Disk off), else
    // to a report file. Every report routine calls it as its last step.
    void AddText();

    // Raise the two flow directions to the line's end kinds as seen from end 1 (or end 2) of
    // the line: `in` from the near end, `out` from the far end.
    static void GetDirectionFromNode1(const TLine &line, std::int16_t &outDirection, std::int16_t &inDirection);
    static void GetDirectionFromNode2(const TLine &line, std::int16_t &outDirection, std::int16_t &inDirection);

    TDocument *fDictDoc = nullptr;
    TDocument *fRqtDoc = nullptr;
    TMultiDoc *fDgmDoc = nullptr;
    // The working stacks of diagram balancing across documents.
    std::array<TMultiDoc *, kBalanceStackEntries> fDFDDocStack{};
    std::array<std::int32_t, kBalanceStackEntries> fParentProcessStack{};
    std::array<std::int32_t, kBalanceStackEntries> fDgmThread{};
    std::int32_t fDFDDocStackIndex = 0;
};

// What a report number runs: the routine fills the report buffer, calls AddText itself (or
// frees the buffer) and answers whether the report ran (false: cancelled).
using TextReportRoutine = std::function<bool(TDDTextCom &)>;
void RegisterTextReportRoutine(CommandNumber number, TextReportRoutine routine);
void UnregisterTextReportRoutine(CommandNumber number);
bool TextReportRoutineAvailable(CommandNumber number);
void ResetTextReportRoutines();

// Starts the report of `number` as a document's menu does: opens the shared text window when
// none is open (not for Merge), frees the report buffer, commits the last command, makes the
// command and posts it to the application, which performs it. Without an application object
// (batch runs, tests) the command is performed and committed here.
void StartTextReport(TDocument *dictDoc, CommandNumber number, TMultiDoc *dgmDoc);

// Runs the report at once, for work that reports inside its own run (the imports' 525): the
// command is performed, committed and freed here.
void RunTextReport(TDocument *dictDoc, CommandNumber number, TMultiDoc *dgmDoc);

// The title message of a report file of each number (0 when the number has none).
MessageNumber ReportFileTitle(CommandNumber number);

// One report line: cut to 254 characters and ended with CR, appended to the report being built.
void AddReportLine(const std::string &text);
// Three blanks, the catalogue text of the message (title, separator, text), the name and CR.
void AddFindingLine(MessageNumber message, const std::string &name);
// The catalogue text of a message as the report quotes it.
std::string ReportMessageText(MessageNumber message);
