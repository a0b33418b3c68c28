#pragma once

// Data flow documents and structure charts built in code, the report routines of the reports
// layer, a scripted dictionary for the primitives of entries and the range question answered by
// the test.

#include "structured/DFDTestSupport.h"

#include "AppTestSupport.h"
#include "app/documents/DocumentSlots.h"
#include "reports/balance/DiagramBalance.h"
#include "reports/kinds/KindReports.h"
#include "reports/text/ReportWalk.h"
#include "reports/text/TDDTextCom.h"
#include "reports/verify/DiagramVerify.h"
#include "runtime/records/IDList.h"
#include "runtime/messages/MsgB.h"
#include "runtime/text/ReportBuffer.h"
#include "runtime/records/PointList.h"
#include "app/dialogs/ReportDialogs.h"
#include "shapes/common/TCBar.h"
#include "shapes/nodes/TNode.h"
#include "runtime/services/ServiceTable.h"

#include <map>
#include <string>
#include <vector>

namespace reportstest {

class ReportFixture : public dfdtest::DFDFixture {
protected:
    void SetUp() override
    {
        DFDFixture::SetUp();
        reportRoutines.Replace(RegisterTextReportRoutine, 520, DoCommonVerifyDgm);
        reportRoutines.Replace(RegisterTextReportRoutine, 526, DoCommonBalanceDgm);
        reportRoutines.Replacing([] {
            RegisterStructureChartReports();
            RegisterDataFlowReports();
            RegisterClassModelReports();
            RegisterTaskReports();
            RegisterObjectReports();
            RegisterStateReports();
            RegisterScreenReports();
        });
        SetReportRangeAsker([this](MessageNumber title) {
            askedTitles.push_back(title);
            return range;
        });
        ResetDocumentSlots();
        apptest::Dictionary = apptest::DictionaryScript{};
        FreeReportBuffer();
        ListToDisk = false;
        AppendTextToReport = false;
    }
    void TearDown() override
    {
        SetReportRangeAsker(nullptr);
        SetReportCancelCheck(nullptr);
        SetDiagramReferenceResolver(nullptr);
        ResetTextReportRoutines();
        apptest::Dictionary = apptest::DictionaryScript{};
        ResetDocumentSlots();
        FreeReportBuffer();
        DFDFixture::TearDown();
    }

    // Runs the report command of the number on the document; answers the report text.
    std::string run(TMultiDoc &document, CommandNumber number)
    {
        FreeReportBuffer();
        TDDTextCom command;
        command.IDDTextCom(nullptr, nullptr, number, &document);
        command.Doit();
        done = command.fDoneIt;
        return ReportBuffer;
    }

    // A flow from `from` to `to` (either may be null), listed on its nodes; the head at `to` is an
    // arrow, the head at `from` plain unless `both`.
    TFlow *join(TMultiDoc &document, TDgmShape *from, TDgmShape *to, const std::string &name, bool both = false)
    {
        auto *flow = static_cast<TFlow *>(addShape(document, kFlowType, name));
        if (!flow)
            return nullptr;
        flow->fPointlst = NewPointlstPair({10, 10}, {60, 60});
        flow->fNode1ID = from ? from->fIdentifier : 0;
        flow->fNode2ID = to ? to->fIdentifier : 0;
        flow->fNode1Head = both ? kHeadSingleArrow : kHeadNone;
        flow->fNode2Head = kHeadSingleArrow;
        flow->fDisplayedFlow = name;
        if (from)
            AddToIDlst(static_cast<TNode *>(from)->fLinelst, flow->fIdentifier, true);
        if (to)
            AddToIDlst(static_cast<TNode *>(to)->fLinelst, flow->fIdentifier, true);
        return flow;
    }

    // A dictionary whose entries are made of the given parts (an entry not listed is undefined;
    // one listed without parts is a primitive), current for every document.
    void useDictionary(std::map<std::string, std::vector<std::string>> entries)
    {
        compositions = std::move(entries);
        apptest::Dictionary.EntryMakeupOf.Replace([this](TDocument &, const std::string &name) {
            EntryMakeup makeup;
            if (const auto found = compositions.find(name); found != compositions.end()) {
                makeup.kind = EntryMakeup::Kind::Entry;
                makeup.names = found->second;
            }
            return makeup;
        });
        RegisterDictionarySlot(&dictionary, nullptr);
        CurrentDictionarySlot = static_cast<std::int16_t>(DictionarySlots.SlotOf(&dictionary));
    }

    // The lines of a report (CR line ends), without the empty ones.
    static std::vector<std::string> lines(const std::string &report)
    {
        std::vector<std::string> out;
        std::string line;
        for (char c : report) {
            if (c == '\r') {
                if (!line.empty())
                    out.push_back(line);
                line.clear();
            } else {
                line += c;
            }
        }
        if (!line.empty())
            out.push_back(line);
        return out;
    }

    // The report's finding lines (three blanks in front).
    static std::vector<std::string> findings(const std::string &report)
    {
        std::vector<std::string> out;
        for (const std::string &line : lines(report))
            if (line.rfind("   ", 0) == 0)
                out.push_back(line);
        return out;
    }

    // A finding line as the report writes it while messages read as one line.
    static std::string finding(MessageNumber message, const std::string &name)
    {
        const std::string separator = MessageSeparator;
        MessageSeparator = ".  ";
        std::string text;
        GetMessageText(message, text);
        MessageSeparator = separator;
        return "   " + text + name;
    }

    int range = 2;
    bool done = false;
    std::vector<MessageNumber> askedTitles;
    std::map<std::string, std::vector<std::string>> compositions;
    apptest::ScriptedDocument dictionary{"MDIC"};
    // The text report routines the fixture and the tests put in place, put back when the test goes.
    ServiceReplacement reportRoutines;
};

} // namespace reportstest
