#include "help/utilities/HelpSort.h"
#include "platform/CodePage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <random>
#include <string>

namespace helpsorttest {

std::string folded(const QString &text)
{
    std::string key = platform::toCp1252(text);
    for (char &c : key)
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
    return key;
}

// The exchange sort the help program always used, as it stands: for each i, every later j whose
// key is less is exchanged with i at once.
QStringList exchangeSorted(QStringList list, bool exact)
{
    std::vector<std::string> keys;
    for (const QString &text : std::as_const(list))
        keys.push_back(folded(text));
    for (qsizetype i = 0; i < list.size(); ++i) {
        for (qsizetype j = i + 1; j < list.size(); ++j) {
            const bool less = exact ? list[j].compare(list[i]) < 0 : keys[std::size_t(j)] < keys[std::size_t(i)];
            if (less) {
                list.swapItemsAt(i, j);
                std::swap(keys[std::size_t(i)], keys[std::size_t(j)]);
            }
        }
    }
    return list;
}

TEST(HelpSort, ExactAndFoldedOrderOfTheFamiliarCase)
{
    QStringList list = {QStringLiteral("Banana"), QStringLiteral("apple")};
    SortHelpStrings(list, false);
    EXPECT_EQ(list, QStringList({QStringLiteral("apple"), QStringLiteral("Banana")}));
    list = {QStringLiteral("apple"), QStringLiteral("Banana")};
    SortHelpStrings(list, true);
    EXPECT_EQ(list, QStringList({QStringLiteral("Banana"), QStringLiteral("apple")}));
}

TEST(HelpSort, BothModesGiveTheExchangeSortsOrderOnRandomListsWithEqualKeys)
{
    // Few distinct letters, in both cases and with a non-ASCII one, so that many texts share a
    // folded key and several are identical.
    const QString letters = QStringLiteral("aAbB\u00e9");
    std::mt19937 random(802);
    for (int round = 0; round < 300; ++round) {
        QStringList list;
        const int count = int(random() % 40);
        for (int i = 0; i < count; ++i) {
            QString text;
            const int length = int(random() % 3);
            for (int k = 0; k < length; ++k)
                text += letters[qsizetype(random() % letters.size())];
            list.append(text);
        }
        for (bool exact : {false, true}) {
            QStringList sorted = list;
            SortHelpStrings(sorted, exact);
            ASSERT_EQ(sorted, exchangeSorted(list, exact))
                << "round " << round << " exact " << exact << ": " << list.join(QLatin1Char(',')).toStdString();
        }
    }
}

TEST(HelpSort, ExactModeOrdersLongTextsWithSharedBeginningsNulsAndSurrogatesAsTheExchangeSort)
{
    // Texts that agree in their first eight units and differ after them, texts that end where
    // another goes on with a NUL, characters outside the basic plane (surrogate pairs) and the
    // characters just below and above the surrogates.
    const QString pieces[] = {QStringLiteral("topic12"),    QStringLiteral("Topic"), QString(QChar(0)),
                              QStringLiteral("\U0001F600"), QString(QChar(0xFFFD)),  QString(QChar(0xD7FF)),
                              QStringLiteral("a"),          QStringLiteral("\u00e9")};
    std::mt19937 random(143);
    for (int round = 0; round < 300; ++round) {
        QStringList list;
        const int count = int(random() % 30);
        for (int i = 0; i < count; ++i) {
            QString text;
            const int parts = int(random() % 5);
            for (int k = 0; k < parts; ++k)
                text += pieces[random() % std::size(pieces)];
            list.append(text);
        }
        QStringList sorted = list;
        SortHelpStrings(sorted, true);
        ASSERT_EQ(sorted, exchangeSorted(list, true)) << "round " << round;
    }
}

TEST(HelpSort, ExactModeOnALargeListEqualsAPlainSortOfTheTexts)
{
    // Too long for the exchange sort; in exact mode texts that compare equal are the same text, so
    // a plain sort by QString::compare is the order. Long shared beginnings make the first bytes
    // of many keys tie.
    const QString pieces[] = {QStringLiteral("index entry "), QStringLiteral("Index"), QString(QChar(0)),
                              QStringLiteral("\U0001F600"),   QString(QChar(0x7FF)),   QString(QChar(0x800)),
                              QString(QChar(0xFFFF)),         QStringLiteral("z"),     QStringLiteral("\u00e9")};
    std::mt19937 random(5);
    QStringList list;
    for (int i = 0; i < 20000; ++i) {
        QString text;
        const int parts = int(random() % 6);
        for (int k = 0; k < parts; ++k)
            text += pieces[random() % std::size(pieces)];
        if (random() % 2)
            text += QString::number(random() % 5000);
        list.append(text);
    }
    QStringList expected = list;
    std::stable_sort(expected.begin(), expected.end(),
                     [](const QString &a, const QString &b) { return a.compare(b) < 0; });
    SortHelpStrings(list, true);
    ASSERT_EQ(list, expected);
}

TEST(HelpSort, ListsLongerThanTheOldTableAreSortedWhole)
{
    QStringList list;
    for (int i = 6000; i > 0; --i)
        list.append(QStringLiteral("word%1").arg(i, 5, 10, QLatin1Char('0')));
    SortHelpStrings(list, false);
    ASSERT_EQ(list.size(), 6000);
    EXPECT_EQ(list.first(), QStringLiteral("word00001"));
    EXPECT_EQ(list.last(), QStringLiteral("word06000"));
    EXPECT_TRUE(std::is_sorted(list.begin(), list.end()));
}

} // namespace helpsorttest
