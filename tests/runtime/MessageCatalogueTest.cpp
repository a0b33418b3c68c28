#include "runtime/messages/MsgB.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Restores the message globals whatever a test did to them.
class MessageCatalogueTest : public ::testing::Test {
protected:
    void SetUp() override { ResetMessageGlobals(); }
    void TearDown() override { ResetMessageGlobals(); }
};

std::string lookup(int number, std::string text = {})
{
    GetMessageText(MessageNumber(number), text);
    return text;
}

const std::string kUntouched = "\x7f untouched";

enum class Form { None, Empty, Single, Titled };

// Looked up with a separator that no text holds, so titled entries show themselves.
Form formOf(int number)
{
    const std::string marker = "<<SEP>>";
    const std::string saved = MessageSeparator;
    MessageSeparator = marker;
    const std::string text = lookup(number, kUntouched);
    MessageSeparator = saved;
    if (text == kUntouched)
        return Form::None;
    if (text.empty())
        return Form::Empty;
    return text.find(marker) == std::string::npos ? Form::Single : Form::Titled;
}

TEST_F(MessageCatalogueTest, EachBankHoldsItsEntriesInTheirForms)
{
    struct BankShape {
        int first, last, entries, titled, single, empty;
    };
    const BankShape banks[] = {
        {0, 498, 444, 272, 172, 0},    {500, 999, 253, 11, 242, 0}, {1000, 1377, 336, 0, 336, 0},
        {2000, 2199, 186, 83, 102, 1}, {2200, 2369, 73, 0, 73, 0},  {2500, 2699, 185, 118, 66, 1},
        {2700, 2892, 192, 177, 14, 1},
    };
    int all = 0;
    for (const BankShape &b : banks) {
        int titled = 0, single = 0, empty = 0;
        for (int n = b.first; n <= b.last; ++n) {
            switch (formOf(n)) {
            case Form::Titled:
                ++titled;
                break;
            case Form::Single:
                ++single;
                break;
            case Form::Empty:
                ++empty;
                break;
            case Form::None:
                break;
            }
        }
        SCOPED_TRACE(b.first);
        EXPECT_EQ(titled, b.titled);
        EXPECT_EQ(single, b.single);
        EXPECT_EQ(empty, b.empty);
        EXPECT_EQ(titled + single + empty, b.entries);
        all += titled + single + empty;
    }
    EXPECT_EQ(all, 1669);
}

TEST_F(MessageCatalogueTest, NumbersWithoutEntryLeaveTheTextAlone)
{
    const std::vector<int> outside = {0,    -1,   -32768, 12,   499,  548,  793,  923,   1087, 1088,
                                      1118, 1182, 1187,   1203, 1204, 1293, 1323, 1378,  1999, 2010,
                                      2077, 2222, 2318,   2370, 2499, 2505, 2893, 30000, 32767};
    for (int n : outside) {
        SCOPED_TRACE(n);
        EXPECT_EQ(lookup(n), "");
        EXPECT_EQ(lookup(n, "Describe"), "Describe");
    }
    for (int n = 1378; n < 2000; ++n)
        ASSERT_EQ(lookup(n, kUntouched), kUntouched) << n;
    for (int n = 2370; n < 2500; ++n)
        ASSERT_EQ(lookup(n, kUntouched), kUntouched) << n;
    for (int n = 2893; n <= 32767; ++n)
        ASSERT_EQ(lookup(n, kUntouched), kUntouched) << n;
}

TEST_F(MessageCatalogueTest, EmptyEntriesClearTheText)
{
    for (int n : {2159, 2562, 2765})
        EXPECT_EQ(lookup(n, "something"), "") << n;
}

TEST_F(MessageCatalogueTest, TitledEntriesUseTheSeparatorInForce)
{
    EXPECT_EQ(lookup(20), "ERROR OCCURRED\r\rAn error occurred on last operation.");
    MessageSeparator = ".  ";
    EXPECT_EQ(lookup(20), "ERROR OCCURRED.  An error occurred on last operation.");
    // The second separator of these two follows the one in force as well.
    EXPECT_EQ(lookup(2844).substr(lookup(2844).size() - 18), ".  Missing entry: ");
    MessageSeparator = "\r\r";
    const std::string t = lookup(2860);
    EXPECT_EQ(t.rfind("SIMULATION ERROR\r\rSimulation aborted", 0), 0u);
    EXPECT_EQ(t.substr(t.size() - 25), "model\r\rIncomplete entry: ");
}

TEST_F(MessageCatalogueTest, TextsKeepTheirBlanksAndLineBreaks)
{
    const struct {
        int number;
        std::string text;
    } cases[] = {
        {22, "CHILD LIST NOT FOUND"},
        {57, "DUPLICATE ENTRY NAME.  "},
        {272, "BEGIN VERIFY: "},
        {277, " CALLS"},
        {276, "  DATE: "},
        {477, " is a subtype of "},
        {2043, "$Unnamed$-"},
        {35, "FILE WILL NOT OPEN\r\rThe referenced file could not be opened.  It may be locked by another user.   "},
        {2147, "CAUTION\r\rThis command saves to disk, removes change records, and disables other \r\n"
               "users until the team document is closed and reopened.  Proceed?"},
        {2588, "INVALID PAGE SIZE\r\rCustom page sizes can range from 250 to 6000 screen pixels at 72 dpi.\r\n"
               "This results in approximately 3.5\" to 84\" on the printed page.  Original value restored"},
        {2573,
         "INVALID FOLDER\r\rA valid folder path must originate on drive C and not terminate with a \\ character."},
        {2712, "SETVARIABLE ERROR\r\rInvalid parameter "},
        {2713, "GETVARIABLE ERROR\r\rInvalid parameter "},
        {2827, "To use the programming interface and online help, Quorvane and\rTobrinel must be registered as COM "
               "servers by an Administrative user.\rThis can be done later from the Preferences dialog.\r\rClick YES "
               "to register them now?"},
        {2871, "UNREADABLE FILE\r\rThis file(s) could not be searched.  It may be in use by another application.\r\r"},
        {2615, "UNEXPECTED %%ENDEACH\r\rYour script must have an extra %%EndEach that does not match with a "
               "%%BeginEach... type tag."},
    };
    for (const auto &c : cases)
        EXPECT_EQ(lookup(c.number), c.text) << c.number;
}

// The texts the diagram editors, the import and the dictionary show, word for word: each paste
// refusal names its own reason.
TEST_F(MessageCatalogueTest, EditorAndDictionaryMessagesSayWhatTheyMean)
{
    const struct {
        int number;
        const char *title;
        const char *text;
    } cases[] = {
        {112, "INCOMPATIBLE CLIPBOARD", "Clipboard incompatible because of a different smoothing default."},
        {151, "INCOMPATIBLE CLIPBOARD", "Clipboard incompatible because of a different entity/class height."},
        {152, "INCOMPATIBLE CLIPBOARD", "Clipboard incompatible because of a different entity/class width."},
        {153, "INCOMPATIBLE CLIPBOARD", "Clipboard incompatible because of a different relation height."},
        {154, "INCOMPATIBLE CLIPBOARD", "Clipboard incompatible because of a different relation width."},
        {155, "INCOMPATIBLE CLIPBOARD", "Clipboard incompatible because of a different diagram object height."},
        {156, "INCOMPATIBLE CLIPBOARD", "Clipboard incompatible because of a different diagram object width."},
        {203, "INCOMPATIBLE CLIPBOARD",
         "Clipboard incompatible because of different Display Inverse Relations default."},
        {204, "INCOMPATIBLE CLIPBOARD", "Clipboard incompatible because of different Confine Relations default."},
        {205, "INCOMPATIBLE CLIPBOARD", "Clipboard incompatible because of different Confine Objects default."},
        {2049, "INCOMPATIBLE CLIPBOARD", "Clipboard incompatible because of a different method."},
        {2610, "INCOMPATIBLE CLIPBOARD", "Clipboard incompatible because of different UML defaults."},
        {2722, "INCOMPATIBLE CLIPBOARD",
         "Clipboard incompatible because of different Data Model Key Notations in the SQL Defaults panel of "
         "Document Defaults."},
        {2863, "INCOMPATIBLE CLIPBOARD", "Clipboard incompatible because of different Class defaults."},
        {2864, "INCOMPATIBLE CLIPBOARD", "Clipboard incompatible because of different Left Justified defaults."},
        {36, "TOO MANY OBJECTS", "The maximum number of objects allowed in a document has been exceeded."},
        {149, "NUMBER USED", "Numbers must be unique."},
        {150, "INVALID DIAGRAM NUMBER", "A diagram number must be 1 to 99 or 0 to indicate no number."},
        {130, "MAXIMUM DEPTH REACHED", "Lower level diagrams cannot be created."},
        {73, "IMPORT ERROR", "A format error was encountered while importing data.  See Report window for details."},
        {2001, "IMPORT ERROR",
         "An error was encountered while creating objects or diagrams.  See end of Report file for more information."},
        {2002, "IMPORT ERROR",
         "An error was encountered while establishing references between objects and/or diagrams.  See end of "
         "Report file for more information."},
        {2027, "IMPORT ERROR", "The same diagram or table cannot be imported twice."},
        {2743, "UNEXPECTED XML DATA", "The XML file contained unexpected data."},
        {2888, "RECURSIVE LOOP", "Command failed due to recursion between dictionary entries involving entry: "},
        {138, "UNDEFINED ENTRY", "Command aborted due to undefined dictionary entry..."},
        {157, "DICTIONARY UNAVAILABLE", "A dictionary entry alias refers to a dictionary that is not currently open: "},
        // The limits the program has, not the older ones.
        {420, "TOO MANY ICONS", "Only 1000 user defined icons are allowed in a document."},
    };
    for (const auto &c : cases)
        EXPECT_EQ(lookup(c.number), std::string(c.title) + "\r\r" + c.text) << c.number;
}

TEST_F(MessageCatalogueTest, TermTablesHoldTheirWords)
{
    const struct {
        int number;
        const char *word;
    } cases[] = {
        {794, "BorderStyle"},      {922, "RelativePosition"},
        {924, "CoupleList"},       {992, "CausalSequence"},
        {993, "NoType"},           {1086, "DependencySocketHead"},
        {1089, "ScreenExplosion"}, {1377, "UMLComponent"},
        {2180, "Describe"},        {2199, "Qualifier2"},
        {2200, "DataType"},        {2221, "Property"},
        {890, "Property"},         {1192, "Property"},
        {947, "Action"},           {2213, "Action"},
        {1351, "Physical"},        {2210, "Physical"},
        {2216, "Parent"},          {370, "PARENT"},
        {2319, "internal"},        {2320, "protected internal"},
        {2369, "partial"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(lookup(c.number), c.word) << c.number;
}

TEST_F(MessageCatalogueTest, TableBuiltByReusingOneTextRepeatsTheWordBeforeAGap)
{
    std::string text;
    std::vector<std::string> keywords;
    for (int n = 794; n <= 992; ++n) {
        GetMessageText(MessageNumber(n), text);
        keywords.push_back(text);
    }
    EXPECT_EQ(keywords[923 - 794], "RelativePosition");
    std::vector<std::string> values;
    for (int n = 993; n <= 1377; ++n) {
        GetMessageText(MessageNumber(n), text);
        values.push_back(text);
    }
    EXPECT_EQ(values[1087 - 993], "DependencySocketHead");
    EXPECT_EQ(values[1088 - 993], "DependencySocketHead");
    EXPECT_EQ(values[1323 - 993], "UMLSplitter");
}

// Texts a caller completes with a name must stop where the name goes.
TEST_F(MessageCatalogueTest, OpenEndedTextsEndWhereTheCallerAppends)
{
    const std::vector<std::pair<int, int>> ranges = {
        {15, 15},     {35, 35},     {41, 41},     {80, 80},     {84, 85},     {88, 89},     {93, 95},     {102, 103},
        {118, 129},   {131, 135},   {138, 139},   {141, 141},   {143, 144},   {157, 157},   {175, 175},   {187, 187},
        {216, 222},   {224, 229},   {240, 240},   {249, 255},   {258, 259},   {264, 265},   {268, 268},   {271, 271},
        {334, 334},   {336, 336},   {339, 340},   {342, 342},   {350, 355},   {358, 359},   {387, 388},   {392, 396},
        {413, 413},   {416, 416},   {439, 448},   {457, 458},   {530, 534},   {2012, 2015}, {2086, 2086}, {2088, 2088},
        {2106, 2106}, {2115, 2115}, {2148, 2148}, {2167, 2167}, {2504, 2504}, {2508, 2508}, {2518, 2519}, {2523, 2523},
        {2543, 2543}, {2590, 2591}, {2599, 2600}, {2620, 2620}, {2625, 2626}, {2629, 2629}, {2640, 2640}, {2646, 2646},
        {2658, 2658}, {2666, 2666}, {2673, 2673}, {2683, 2683}, {2688, 2688}, {2707, 2707}, {2712, 2713}, {2726, 2726},
        {2732, 2732}, {2768, 2768}, {2776, 2776}, {2778, 2785}, {2788, 2790}, {2792, 2792}, {2796, 2798}, {2802, 2802},
        {2807, 2807}, {2834, 2834}, {2842, 2842}, {2844, 2845}, {2847, 2849}, {2855, 2855}, {2860, 2860}, {2871, 2871},
        {2888, 2888}};
    auto endsWith = [](const std::string &s, const std::string &tail) {
        return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
    };
    for (const auto &[first, last] : ranges) {
        for (int n = first; n <= last; ++n) {
            ASSERT_EQ(formOf(n), Form::Titled) << n;
            const std::string t = lookup(n);
            EXPECT_TRUE(endsWith(t, " ") || endsWith(t, ":") || endsWith(t, "...") || endsWith(t, "%%")
                        || endsWith(t, "\r\r"))
                << n << ": " << t;
        }
    }
}

TEST_F(MessageCatalogueTest, EveryTextIsPrintableAsciiWithinTheLongestLength)
{
    std::size_t longest = 0;
    for (int n = 0; n <= 2892; ++n) {
        const std::string t = lookup(n);
        longest = std::max(longest, t.size());
        for (unsigned char c : t)
            ASSERT_TRUE((c >= 32 && c < 127) || c == '\r' || c == '\n') << n;
    }
    EXPECT_EQ(longest, 256u);
}

} // namespace
