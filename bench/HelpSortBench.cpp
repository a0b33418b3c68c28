// Sorting the help program's lists (index words, topic titles): the O(n log n) sort that keeps the
// old exchange sort's order, beside that exchange sort itself. The growth pairs compare 200,000
// items with 50,000 in each mode: n log n gives about 4.5.
#include "PairReport.h"

#include "help/utilities/HelpSort.h"

#include <random>

namespace {

// Index words of a large document: many repeat with another letter case.
QStringList indexWords(int count)
{
    std::mt19937 random(17);
    QStringList words;
    words.reserve(count);
    for (int i = 0; i < count; ++i) {
        QString word = QStringLiteral("topic%1").arg(random() % std::uint32_t(count / 4 + 1));
        if (random() % 2)
            word[0] = QLatin1Char('T');
        words.append(word);
    }
    return words;
}

void exchangeSort(QStringList &list)
{
    for (qsizetype i = 0; i < list.size(); ++i)
        for (qsizetype j = i + 1; j < list.size(); ++j)
            if (list[j].compare(list[i], Qt::CaseInsensitive) < 0)
                list.swapItemsAt(i, j);
}

void BM_SortHelpStrings(benchmark::State &state)
{
    const QStringList words = indexWords(int(state.range(0)));
    const bool exact = state.range(1) != 0;
    for (auto _ : state) {
        QStringList list = words;
        SortHelpStrings(list, exact);
        benchmark::DoNotOptimize(list.constData());
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_SortHelpStrings)->ArgsProduct({{1000, 5000, 50000, 200000}, {0, 1}})->Unit(benchmark::kMillisecond);

void BM_PlainExchangeSort(benchmark::State &state)
{
    const QStringList words = indexWords(int(state.range(0)));
    for (auto _ : state) {
        QStringList list = words;
        exchangeSort(list);
        benchmark::DoNotOptimize(list.constData());
    }
}
BENCHMARK(BM_PlainExchangeSort)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    benchpair::addPair("exact, 200,000 against 50,000 items (n log n: 4.5)", "BM_SortHelpStrings/200000/1",
                       "BM_SortHelpStrings/50000/1");
    benchpair::addPair("folded, 200,000 against 50,000 items (n log n: 4.5)", "BM_SortHelpStrings/200000/0",
                       "BM_SortHelpStrings/50000/0");
    return benchpair::run(argc, argv);
}
