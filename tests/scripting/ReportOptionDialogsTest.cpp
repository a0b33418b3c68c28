// The report dialog's "G" and "Replacements" dialogs: what they list and what OK stores.
#include "dictionary/model/TDDEntry.h"
#include "dictionary/document/TDictDoc.h"
#include "scripting/run/ReportOptionDialogs.h"

#include <QListWidget>
#include <QTableWidget>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace reportoptiondialogstest {

TEST(ReportOptionDialogs, RootClassesAreTheClassLikeEntriesAndOkKeepsTheSelectedInListOrder)
{
    auto dictionary = std::make_unique<TDataDoc>("MDIC");
    dictionary->SetNewDocumentDefaults();
    // The entity and the attribute are there to be left out. The lower-case "order" shows that the
    // list is sorted without case: by byte value it would come after "Widget".
    const std::pair<const char *, std::uint32_t> entries[] = {
        {"order", entrykind::Class},   {"Shape", entrykind::Interface}, {"Widget", entrykind::Component},
        {"Main", entrykind::Form},     {"Customer", entrykind::Entity}, {"total", entrykind::Attribute},
        {"Account", entrykind::Class},
    };
    for (const auto &[name, kind] : entries)
        dictionary->AddEntry(name)->Type = std::int32_t(kind);
    const std::vector<std::string> classes = RootClassCandidates(*dictionary);
    EXPECT_EQ(classes, (std::vector<std::string>{"Account", "Main", "order", "Shape", "Widget"}));

    std::array<std::string, 100> stored{};
    stored[0] = "Widget";
    // A stored name without a matching row selects nothing, so it cannot come back from Chosen.
    stored[1] = "Gone";
    TRootClassesDlg dialog(classes, stored);
    ASSERT_EQ(dialog.ClassList->count(), 5);
    EXPECT_TRUE(dialog.ClassList->item(4)->isSelected());
    EXPECT_FALSE(dialog.ClassList->item(0)->isSelected());
    // "Main" is selected after "Widget" but stands above it, so it comes first in the result.
    dialog.ClassList->item(1)->setSelected(true);
    const std::array<std::string, 100> chosen = dialog.Chosen();
    EXPECT_EQ(chosen[0], "Main");
    EXPECT_EQ(chosen[1], "Widget");
    EXPECT_EQ(chosen[2], "") << "a class the dictionary lost is dropped";
}

TEST(ReportOptionDialogs, ReplacementsKeepFilledRowsCutToOneCharacterAndTenOfText)
{
    std::array<ReplacementRec, 50> stored{};
    stored[0] = {"&", "&amp;"};
    stored[1] = {"<", "&lt;"};
    TReplacementsDlg dialog(stored);
    ASSERT_EQ(dialog.Grid->rowCount(), 50);
    EXPECT_EQ(dialog.Grid->item(1, 1)->text(), QStringLiteral("&lt;"));
    // Clearing the character drops the row even though its text "&amp;" remains, and later rows
    // move up: grid row 1 becomes result 0 and row 3 becomes result 1.
    dialog.Grid->item(0, 0)->setText(QString());
    // Only the first letter is kept, stored as the single Windows-1252 byte E9. In the text,
    // "&eacute;" takes eight characters, leaving room for "an" to make ten.
    dialog.Grid->item(3, 0)->setText(QStringLiteral("\u00e9t\u00e9"));
    dialog.Grid->item(3, 1)->setText(QStringLiteral("&eacute;and more text"));
    const std::array<ReplacementRec, 50> rows = dialog.Replacements();
    EXPECT_EQ(rows[0].Ch, "<");
    EXPECT_EQ(rows[0].Text, "&lt;");
    EXPECT_EQ(rows[1].Ch, "\xE9");
    EXPECT_EQ(rows[1].Text, "&eacute;an");
    EXPECT_EQ(rows[2].Ch, "");
}

} // namespace reportoptiondialogstest
