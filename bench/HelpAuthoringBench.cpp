// Verify and Replace All on a help document at the table's limit of 2,500 topics. The bar: each
// takes at most one second on one core.

#include "help/authoring/HelpVerify.h"
#include "help/authoring/TopicSearch.h"
#include "help/model/HelpDocument.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// 2,500 topics, each with 50 links used by 50 link tags, an action tag and a table tag in its
// body; 2,500 global links, 500 actions, 100 tables and a few conditions.
std::unique_ptr<HelpDocument> largeDocument()
{
    auto doc = std::make_unique<HelpDocument>();
    ResetHelpDocument(*doc);
    doc->ConditionalCount = 2;
    doc->ConditionalNameArray[1] = "Beta";
    doc->ConditionalNameArray[2] = "Draft";
    // Topics, links, actions and tables are all numbered from 1 here, so the loops run up to and
    // including their limits.
    for (int n = 1; n <= kMaxTopics; ++n) {
        TopicRec &topic = doc->TopicArray[n];
        topic.Title = QStringLiteral("Topic %1").arg(n);
        topic.Level = static_cast<std::int16_t>(n % 3 == 0 ? 1 : 0);
        topic.Condition = n % 7 == 0 ? "Beta" : "";
        QString body = QStringLiteral("#ifcondition Draft\rA draft note.\r#endcondition\r");
        // Links go to the topics 2 to 51 places ahead, wrapping at the end, so each target exists
        // and none is the topic itself. For n = 2500 and k = 50, 2550 % 2500 + 1 gives Topic 51.
        for (int k = 1; k <= kMaxTopicLinks; ++k) {
            topic.TopicLinks[k] = TopicLink{QStringLiteral("word %1").arg(k),
                                            QStringLiteral("Topic %1").arg((n + k) % kMaxTopics + 1)};
            // arg() replaces only numbered markers such as %1, so %B and %@ stay in the text as
            // tags. Each sentence holds "word" twice, once plain and once inside the link tag.
            body += QStringLiteral("Some text about the word and %B[bold] things, see %@[word %1]. ").arg(k);
        }
        // The remainders keep the numbers within the 500 actions and 100 tables filled below:
        // topic 2500 names action 1, table 1 and global link 2500.
        body += QStringLiteral("%A[Run//%1] %T[%2] %@[global %3] $$Param$$").arg(n % 500 + 1).arg(n % 100 + 1).arg(n);
        topic.Body = body;
        // The 300 different keywords are each shared by eight or nine topics.
        topic.Keywords[1] = QStringLiteral("index %1").arg(n % 300);
    }
    doc->TopicCount = kMaxTopics;
    for (int k = 1; k <= kMaxGlobalLinks; ++k)
        doc->GlobalLinksArray[k] = TopicLink{QStringLiteral("global %1").arg(k), QStringLiteral("Topic %1").arg(k)};
    doc->GlobalLinkCount = kMaxGlobalLinks;
    for (int a = 1; a <= 500; ++a) {
        ActionRec &action = doc->ActionArray[a];
        action.Title = QStringLiteral("Action %1").arg(a);
        action.WindowsAction = 7;
        action.WindowsEdit1 = QStringLiteral("Topic %1").arg(a);
        action.MacOSXAction = 1;
        action.MacOSXEdit1 = QStringLiteral("$$Param$$/tool");
    }
    doc->ActionCount = 500;
    for (int t = 1; t <= 100; ++t) {
        // The table is set up with one row and one column before its only cell is written.
        InitTable(doc->TableArray[t], t, 1, 1);
        doc->TableArray[t].Rows[1].Columns[1].Text = QStringLiteral("cell $$Param$$");
    }
    doc->TableCount = 100;
    return doc;
}

void BM_VerifyEverySwitch(benchmark::State &state)
{
    const auto original = largeDocument();
    HelpVerifySwitches switches{};
    switches.fill(1);
    // Bodies, actions and table cells use $$Param$$, while $$Spare$$ occurs nowhere in the
    // document.
    const HelpParameterList parameters = {{"$$Param$$", "value"}, {"$$Spare$$", "x"}};
    for (auto _ : state) {
        state.PauseTiming();
        // Each pass works on its own copy of the document, made and destroyed while the clock is
        // stopped.
        auto doc = std::make_unique<HelpDocument>(*original);
        state.ResumeTiming();
        benchmark::DoNotOptimize(VerifyHelpDocument(*doc, switches, parameters));
        state.PauseTiming();
        doc.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_VerifyEverySwitch)->Unit(benchmark::kMillisecond);

void BM_ReplaceAll(benchmark::State &state)
{
    const auto original = largeDocument();
    for (auto _ : state) {
        state.PauseTiming();
        // A fresh copy is essential here: once a pass has turned "word" into "term", a second one
        // over the same document would have hardly anything left to replace.
        auto doc = std::make_unique<HelpDocument>(*original);
        state.ResumeTiming();
        benchmark::DoNotOptimize(ReplaceAllInTopics(*doc, QStringLiteral("word"), QStringLiteral("term"), true));
        state.PauseTiming();
        doc.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ReplaceAll)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
