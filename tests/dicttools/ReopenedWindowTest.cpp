// A dictionary read from its file shows the same list and fields as the one that was saved.

#include "DictWindowTestSupport.h"

#include "dictionary/view/TDictView.h"

namespace dictwindowtest {

namespace {

struct Shown {
    std::int16_t rowHeight = 0;
    QFont listFont;
    QFont fieldFont;
};

Shown shownFonts(TDictForm &window)
{
    TDictDoc *doc = window.DictDocument();
    return {doc->RowHeight, doc->DictView()->ListFont(), window.DefinitionMemo->font()};
}

} // namespace

class ReopenedWindowTest : public DictWindowFixture {
protected:
    // Saves and closes the window's dictionary, and opens it again.
    TDictForm *reopen(TDictForm *window, const std::string &name)
    {
        TDictDoc *doc = window->DictDocument();
        const std::string file = path(name);
        doc->SaveAsFile(platform::FilePath::fromFileSystem(file), false);
        EXPECT_EQ(doc->fChangeCount, 0);
        window->parentWidget()->close();
        settle();
        EXPECT_TRUE(windows().empty());
        frame->OpenOld(platform::FilePath::fromRecorded(file), false);
        settle();
        const std::vector<TDictForm *> open = windows();
        return open.size() == 1 ? open[0] : nullptr;
    }
    void addEntry(TDictForm *window, const std::string &name, const std::string &definition)
    {
        window->NewEntryBtn->click();
        window->NameEdit->setFocus();
        type(window->NameEdit, name);
        window->DefinitionMemo->setFocus();
        type(window->DefinitionMemo, definition);
        window->SaveEntryBtn->click();
        ASSERT_NE(window->DictDocument()->FindEntryID(name), 0) << messages();
    }
};

TEST_F(ReopenedWindowTest, AReopenedDictionaryListsAndShowsInTheFontOfANewOne)
{
    TDictForm *window = newDictionary();
    ASSERT_NE(window, nullptr) << messages();
    addEntry(window, "Order", "An order");
    const Shown fresh = shownFonts(*window);
    // Rows are the standard text size plus 6 pixels, and the list draws in that size.
    EXPECT_EQ(fresh.rowHeight, window->DictDocument()->fDocInfo.WindowsStdTextSize + 6);
    EXPECT_EQ(fresh.listFont.pointSize(), fresh.fieldFont.pointSize());

    window = reopen(window, "Fonts.DD");
    ASSERT_NE(window, nullptr) << messages();
    const Shown reread = shownFonts(*window);
    EXPECT_EQ(reread.rowHeight, fresh.rowHeight);
    EXPECT_EQ(reread.listFont.family(), fresh.listFont.family());
    EXPECT_EQ(reread.listFont.pointSize(), fresh.listFont.pointSize());
    EXPECT_EQ(reread.listFont.pixelSize(), fresh.listFont.pixelSize());
    EXPECT_EQ(reread.fieldFont.pointSize(), fresh.fieldFont.pointSize());
}

TEST_F(ReopenedWindowTest, TheSelectionAFileKeepsIsTheEntryTheFieldsShow)
{
    TDictForm *window = newDictionary();
    ASSERT_NE(window, nullptr) << messages();
    addEntry(window, "Alpha", "First");
    addEntry(window, "Beta", "Second");
    clickRow(*window, 2);
    ASSERT_EQ(platform::toCp1252(window->NameEdit->text()), "Beta");

    window = reopen(window, "Selection.DD");
    ASSERT_NE(window, nullptr) << messages();
    TDictDoc *doc = window->DictDocument();
    doc->UpdateSelectionFlags();
    ASSERT_TRUE(doc->SingleSelection);
    EXPECT_EQ(doc->SelectedEntryID, doc->FindEntryID("Beta"));
    EXPECT_EQ(platform::toCp1252(window->NameEdit->text()), "Beta");
    EXPECT_EQ(text(window->DefinitionMemo), "Second");
    EXPECT_EQ(doc->CurrentEntryID, doc->FindEntryID("Beta"));
    EXPECT_TRUE(window->DeleteBtn->isEnabled());
    EXPECT_FALSE(window->SaveEntryBtn->isEnabled()) << "loading is no edit";
    EXPECT_EQ(doc->fChangeCount, 0);

    // Without a selection nothing is highlighted and the fields stay empty.
    window->NewEntryBtn->click();
    window = reopen(window, "NoSelection.DD");
    ASSERT_NE(window, nullptr) << messages();
    doc = window->DictDocument();
    doc->UpdateSelectionFlags();
    EXPECT_FALSE(doc->HasSelection);
    EXPECT_TRUE(window->NameEdit->text().isEmpty());
    EXPECT_EQ(doc->CurrentEntryID, 0);
}

} // namespace dictwindowtest
