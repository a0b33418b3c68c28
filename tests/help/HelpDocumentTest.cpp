/*
 * Checks the help document model: its reset, colour names, new tables, numbered records, topic
 * lists and the choice of picture to draw. The tables in a document count from 1 and store a
 * record when it is written, so the tests work at both ends of the ranges and at the numbers just
 * outside. The reset test fills a document through busyDocument, resets it and looks at the same
 * records again. The other tests build small documents or single records of their own and need
 * nothing from each other.
 */
#include "help/model/HelpDocument.h"

#include <gtest/gtest.h>

#include <memory>

namespace helpdocumenttest {

// A document that holds something in every part the reset names, and in some it leaves alone.
std::unique_ptr<HelpDocument> busyDocument()
{
    auto doc = std::make_unique<HelpDocument>();
    doc->Revision = 17;
    doc->WindowsFont = "Arial";
    doc->WindowsSize = 30;
    doc->MacintoshFont = "Geneva";
    doc->LinuxSize = 3;
    // Records are filled at the first and last places of several tables, and table 1000 lies far
    // beyond the TableCount of 1. A reset that cleared just the counted records would leave that
    // title behind.
    doc->TopicCount = 2;
    doc->TopicArray[2].Title = QStringLiteral("Old topic");
    doc->TableCount = 1;
    doc->TableArray[1].Title = QStringLiteral("Old table");
    doc->TableArray[1000].Title = QStringLiteral("Last table");
    doc->ImageCount = 500;
    doc->ImagePixelStringArray[500] = "FFFFFF";
    doc->ImageBackgroundLoad[500] = true;
    doc->ImageBitmaps[500] = QImage(1, 1, QImage::Format_RGB32);
    doc->ConditionalCount = 40;
    doc->ConditionalNameArray[40] = "Pro";
    doc->ConditionalStates[40] = true;
    doc->ActionCount = 1000;
    doc->ActionArray[1000].Title = QStringLiteral("Run");
    doc->ActionArray[1000].WindowsAction = 3;
    doc->ActionArray[1000].LinuxEdit4 = QStringLiteral("x");
    doc->CustomTagArray[1].Bold = true;
    doc->CustomTagArray[1].Color = "Red";
    doc->CustomTagArray[10].TagName = "Note";
    doc->CustomTagArray[10].Italic = true;
    doc->IncludeBack = doc->IncludeAbout = doc->IncludePrint = false;
    doc->ReadOnly = true;
    doc->GlobalLinkCount = 1;
    doc->GlobalLinksArray[1].MatchingWord = QStringLiteral("word");
    doc->ReadInPart = true;
    // Left alone by the reset.
    doc->UnderlineLinks = true;
    doc->WindowTop = 5;
    doc->ParameterFile = "Tobrinel.prm";
    doc->CustomTitles = QStringLiteral("A$|~B$|~C");
    return doc;
}

TEST(HelpDocumentReset, GivesTheDefaultsWhateverThePreviousDocumentHeld)
{
    auto doc = busyDocument();
    ResetHelpDocument(*doc);
    // An untouched document to compare with: it shows at the end that the kept CustomTitles came
    // from the old document and is not simply the default.
    const HelpDocument start;

    EXPECT_EQ(doc->Revision, 1);
    EXPECT_EQ(doc->WindowsFont, "Times New Roman");
    EXPECT_EQ(doc->WindowsSize, 12);
    EXPECT_EQ(doc->MacintoshFont, "Helvetica");
    EXPECT_EQ(doc->MacintoshSize, 14);
    EXPECT_EQ(doc->LinuxFont, "helvetica");
    EXPECT_EQ(doc->LinuxSize, 10);
    EXPECT_EQ(doc->TopicCount, 0);
    EXPECT_TRUE(doc->TopicArray[2].Title.isEmpty()) << "no record of the old document shows through";
    EXPECT_EQ(doc->TableCount, 0);
    EXPECT_TRUE(doc->TableArray[1].Title.isEmpty());
    EXPECT_TRUE(doc->TableArray[1000].Title.isEmpty());
    EXPECT_EQ(doc->ImageCount, 0);
    EXPECT_TRUE(doc->ImagePixelStringArray[500].empty());
    EXPECT_FALSE(doc->ImageBackgroundLoad[500]);
    EXPECT_TRUE(doc->ImageBitmaps[500].isNull());
    EXPECT_EQ(doc->ConditionalCount, 0);
    EXPECT_TRUE(doc->ConditionalNameArray[40].empty());
    EXPECT_FALSE(doc->ConditionalStates[40]);
    EXPECT_EQ(doc->ActionCount, 0);
    EXPECT_TRUE(doc->ActionArray[1000].Title.isEmpty());
    // Each platform entry holds pointers to members of the action record, so one loop reaches the
    // kind and edit fields of every platform, among them the WindowsAction 3 and LinuxEdit4 "x"
    // set before the reset.
    for (const ActionPlatformFields &platform : ActionPlatforms()) {
        EXPECT_EQ(doc->ActionArray[1000].*platform.kind, 0) << platform.prefix;
        for (auto edit : platform.edits)
            EXPECT_TRUE((doc->ActionArray[1000].*edit).isEmpty()) << platform.prefix;
    }
    // A cleared style is not blank throughout: its colour goes back to the name "Black", also for
    // style 1, which held "Red".
    for (int k = 1; k <= kCustomTagCount; ++k) {
        const CustomTagData &style = doc->CustomTagArray[static_cast<std::size_t>(k)];
        EXPECT_TRUE(style.TagName.empty()) << k;
        EXPECT_FALSE(style.Bold || style.Italic || style.Underline) << k;
        EXPECT_EQ(style.Color, "Black") << k;
    }
    EXPECT_TRUE(doc->IncludeBack && doc->IncludeForward && doc->IncludeFind && doc->IncludeFont && doc->IncludeOpen
                && doc->IncludePrint && doc->IncludeAbout);
    EXPECT_FALSE(doc->ReadOnly);
    EXPECT_EQ(doc->GlobalLinkCount, 0);
    EXPECT_TRUE(doc->GlobalLinksArray[1].MatchingWord.isEmpty());
    EXPECT_FALSE(doc->ReadInPart);

    // The settings the reset does not name wait for the next file.
    EXPECT_TRUE(doc->UnderlineLinks);
    EXPECT_EQ(doc->WindowTop, 5);
    EXPECT_EQ(doc->ParameterFile, "Tobrinel.prm");
    EXPECT_EQ(doc->CustomTitles, QStringLiteral("A$|~B$|~C"));
    EXPECT_EQ(start.CustomTitles, QStringLiteral("$|~$|~"));
}

TEST(HelpDocumentColors, NamesAreExactAndEverythingElseIsWhite)
{
    struct Case {
        const char *name;
        QColor rgb;
    };
    // The rows from "black" on are near misses: wrong case, a trailing space, a missing space, no
    // name at all, and the "Background" that new table cells carry. None of them is trimmed or
    // folded to a known name, so they come out white.
    const Case cases[] = {
        {"Black", QColor(0, 0, 0)},
        {"Light Gray", QColor(240, 255, 255)}, // not a grey, as the files have always had it
        {"Off White", QColor(250, 250, 250)},
        {"Dark Purple", QColor(255, 0, 255)},
        {"Brown", QColor(96, 0, 0)},
        {"Dark Yellow", QColor(128, 128, 0)},
        {"Dark Green", QColor(0, 128, 0)},
        {"black", QColor(255, 255, 255)},
        {"Black ", QColor(255, 255, 255)},
        {"DarkGreen", QColor(255, 255, 255)},
        {"", QColor(255, 255, 255)},
        {"Background", QColor(255, 255, 255)},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ColorByName(c.name), c.rgb) << c.name;
    ASSERT_EQ(ColorNames().size(), 23u);
    EXPECT_EQ(ColorNames().front(), "Black");
    // White is also the answer for an unknown name, so a listed name that has no colour behind it
    // would show up here as white. "White" itself cannot be told apart that way and is let
    // through.
    for (const std::string &name : ColorNames())
        EXPECT_TRUE(name == "White" || ColorByName(name) != QColor(255, 255, 255)) << name << " has a colour";
}

TEST(HelpDocumentTables, InitTableMakesANewTableOrOnlyTheCell)
{
    TableRec table;
    // The arguments after the table are its number, a row and a column. The number 3 goes into the
    // title, and a number other than 0 also sets the table's own fields, not just those of the
    // cell.
    ASSERT_TRUE(InitTable(table, 3, 1, 1));
    EXPECT_EQ(table.Title, QStringLiteral("Untitled Table 3"));
    EXPECT_EQ(table.Alignment, -2);
    EXPECT_EQ(table.BackgroundColor, "White");
    EXPECT_EQ(table.BorderColor, "Black");
    EXPECT_EQ(table.RowCount, 1);
    EXPECT_EQ(table.Rows[1].RowHeight, 20);
    EXPECT_EQ(table.Rows[1].ColumnCount, 1);
    const ColumnRec &cell = table.Rows[1].Columns[1];
    EXPECT_EQ(cell.ColumnWidth, 100);
    EXPECT_TRUE(cell.ImageStretch);
    EXPECT_FALSE(cell.IsPicture || cell.WrapLines || cell.Bold);
    EXPECT_EQ(cell.CellColor, "Background");
    EXPECT_EQ(cell.TextColor, "Black");
    EXPECT_EQ(cell.WindowsFont, "Times");
    EXPECT_EQ(cell.LinuxSize, 10);
    EXPECT_EQ(cell.HorizontalJustification, -2);
    EXPECT_EQ(cell.VerticalJustification, -2);

    // n = 0 keeps the table and prepares one more cell.
    table.Title = QStringLiteral("Prices");
    // With number 0 the call leaves RowCount alone, so the caller sets it before preparing a cell
    // in the new row.
    table.RowCount = 4;
    ASSERT_TRUE(InitTable(table, 0, 4, 10));
    EXPECT_EQ(table.Title, QStringLiteral("Prices"));
    EXPECT_EQ(table.RowCount, 4);
    EXPECT_EQ(table.Rows[4].Columns[10].ColumnWidth, 100);

    // Rows and cells outside the capacities are refused, not written.
    for (auto [row, column] : {std::pair{0, 1}, std::pair{101, 1}, std::pair{1, 0}, std::pair{1, 11}})
        EXPECT_FALSE(InitTable(table, 5, row, column)) << row << "," << column;
    // Number 5 would have renamed the table "Untitled Table 5", so the unchanged title shows that
    // row and column are checked before anything is written. The refused pairs lie just outside 1
    // to 100 rows and 1 to 10 columns.
    EXPECT_EQ(table.Title, QStringLiteral("Prices"));
}

TEST(HelpDocumentTables, NumbersOutsideATableAreRefused)
{
    HelpDocument doc;
    EXPECT_THROW(doc.TopicArray[kMaxTopics + 1], std::out_of_range);
    EXPECT_THROW(doc.TopicArray[0], std::out_of_range);
    // Indexing through a const reference takes the reading path: a record that was never written
    // comes back empty, and the store does not grow.
    const HelpDocument &read = doc;
    EXPECT_TRUE(read.TopicArray[kMaxTopics].Title.isEmpty()) << "an unwritten record reads empty";
    EXPECT_EQ(read.TopicArray.stored(), 0) << "and reading it stores nothing";
    EXPECT_THROW(doc.TopicArray[1].TopicLinks[kMaxTopicLinks + 1], std::out_of_range);
    // ClearAction takes a number outside the table without throwing, and it creates no record for
    // it, as the count of 0 stored actions shows.
    ClearAction(doc, 0);
    ClearAction(doc, kMaxActions + 1);
    EXPECT_EQ(doc.ActionArray.stored(), 0);
}

TEST(HelpDocumentTopics, ListsEndAtTheFirstEmptyEntryOrAtTheirCapacity)
{
    TopicRec topic;
    EXPECT_EQ(TopicLinkListLength(topic), 0);
    topic.TopicLinks[1].MatchingWord = QStringLiteral("a");
    topic.TopicLinks[2].MatchingWord = QStringLiteral("b");
    // Entry 3 is empty, so the list ends after two entries and the word in entry 4 does not count.
    topic.TopicLinks[4].MatchingWord = QStringLiteral("after the end");
    EXPECT_EQ(TopicLinkListLength(topic), 2);
    // With every keyword filled there is no empty entry to stop at, so the length has to end at
    // the capacity instead of running on to a number that would throw.
    for (int k = 1; k <= kMaxKeywords; ++k)
        topic.Keywords[k] = QStringLiteral("w");
    EXPECT_EQ(KeywordListLength(topic), kMaxKeywords);
}

TEST(HelpDocumentPictures, DrawingShowsThePictureOrAPlaceholder)
{
    HelpDocument doc;
    const QImage loading = PictureLoadingPlaceholder();
    const QImage missing = NoPicturePlaceholder();
    ASSERT_EQ(loading.size(), QSize(32, 32));
    ASSERT_EQ(missing.size(), QSize(32, 32));
    EXPECT_NE(loading, missing);
    // In a white, black or grey image the blue and red parts of a pixel are equal, so more blue
    // than red at the centre means something coloured was drawn there.
    EXPECT_GT(loading.pixelColor(16, 16).blue(), loading.pixelColor(16, 16).red()) << "drawn, not a blank";

    // Picture 1 has its pixel text but no bitmap yet, so it counts as loading. Picture 2 has a
    // bitmap, which is drawn as it is. Picture 3 also has pixel text, but its damage mark gives it
    // the no-picture image instead of the loading one.
    doc.ImagePixelStringArray[1] = "FFFFFF";
    QImage picture(1, 1, QImage::Format_RGB32);
    picture.fill(Qt::red);
    doc.ImagePixelStringArray[2] = "FF0000";
    doc.ImageBitmaps[2] = picture;
    doc.ImagePixelStringArray[3] = "zz";
    doc.ImageDamaged[3] = true;
    EXPECT_EQ(PictureToDraw(doc, 1), loading);
    EXPECT_EQ(PictureToDraw(doc, 2), picture);
    EXPECT_EQ(PictureToDraw(doc, 3), missing);
    // Number 4 has neither pixel text nor a bitmap, and 0 and -1 lie below the first record. They
    // get the placeholder and not an exception, so drawing code can pass on whatever number a
    // topic names.
    for (int n : {0, 4, 501, -1})
        EXPECT_EQ(PictureToDraw(doc, n), missing) << n;
}

} // namespace helpdocumenttest
