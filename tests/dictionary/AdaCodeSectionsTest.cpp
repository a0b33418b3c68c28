/*
 * Checks how marked sections of an entry's "Notes" move between three places: the stored notes,
 * the section buffers of the document, and a text field. Loading fills the buffers from the notes
 * and storing writes them back; showing and extracting do the same with the field, guided by the
 * current language's switches. The buffers belong to the document and not to an entry, so text
 * stays in them until a load, an extraction or the test replaces it. The last test checks the type
 * and operation lists that the pickers build from a package's entry and its details.
 */
#include "DictionaryTestSupport.h"

#include "app/core/AppGlobals.h"
#include "app/documents/DocumentSlots.h"
#include "dictionary/composition/AdaCodeSections.h"
#include "dictionary/details/EntryDetails.h"
#include "dictionary/document/EntrySections.h"
#include "platform/CodePage.h"

#include <QComboBox>
#include <QMenu>
#include <QTextEdit>
#include <gtest/gtest.h>

namespace {

using Names = std::vector<std::string>;

constexpr std::int16_t kClass = 102;
constexpr std::int16_t kAttribute = 105;

class AdaSections : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetDocumentSlots();
        // Language numbers count from one while fLanguages counts from zero, so 6 goes with the
        // fLanguages[5] that setSwitches writes.
        CurrentLanguage = 6;
    }
    void TearDown() override
    {
        ResetDocumentSlots();
        // The current language is a global, so it is put back for the tests that run afterwards.
        CurrentLanguage = 1;
    }
    // The switches are one comma-separated list in which field n, counted from one, belongs to
    // section n; only a field of exactly "1" turns its section on.
    void setSwitches(const std::string &switches) { doc.fLanguages[5].AddNotesToCode = switches; }

    TDataDoc doc;
};

TEST_F(AdaSections, LoadingOnlyThePackageSpecEmptiesTheOthers)
{
    TDDEntry *earlier = doc.AddEntry("Earlier");
    // Fills section 18 first, so that the load of Pkg below has an old text to clear; without it
    // the loop could not tell an emptied buffer from an untouched one.
    SetEntrySection(doc, earlier->ID, "Notes",
                    "$$$STATEATTRIBUTEDECLARATION$$$\rtype S is (A, B);\r$$$STATEATTRIBUTEDECLARATION$$$", false);
    LoadAdaCodeSections(doc, earlier->ID, kClass);
    EXPECT_EQ(AdaSectionBuffer(doc, 18), "type S is (A, B);");

    TDDEntry *pkg = doc.AddEntry("Pkg");
    // Text outside the marker pair is ignored, and the line breaks next to the markers are not
    // part of the section.
    SetEntrySection(doc, pkg->ID, "Notes", "intro\r$$$PACKAGESPEC$$$\rwith Ada.Text_IO;\r$$$PACKAGESPEC$$$\rmore",
                    false);
    LoadAdaCodeSections(doc, pkg->ID, kClass);
    for (int section = kFirstAdaSection; section <= kLastAdaSection; ++section)
        EXPECT_EQ(AdaSectionBuffer(doc, section), section == 10 ? "with Ada.Text_IO;" : "") << section;

    // A marker standing once, or three times, is not read.
    SetEntrySection(doc, pkg->ID, "Notes", "$$$PACKAGESPEC$$$\rx\r$$$PACKAGESPEC$$$\r$$$PACKAGESPEC$$$", false);
    // Buffer 10 still holds the spec of the previous load, so the empty result also shows that an
    // unreadable section is cleared, not kept.
    LoadAdaCodeSections(doc, pkg->ID, kClass);
    EXPECT_EQ(AdaSectionBuffer(doc, 10), "");
}

TEST_F(AdaSections, StoringWritesEveryMarkerPairOfTheKind)
{
    TDDEntry *pkg = doc.AddEntry("Pkg");
    SetEntrySection(doc, pkg->ID, "Notes", "old text", false);
    // All buffers are empty here, yet each section of the kind gets its two markers, and the
    // earlier notes text is replaced as a whole.
    StoreAdaCodeSections(doc, pkg->ID, kClass);
    bool found = false;
    EXPECT_EQ(GetEntrySection(doc, pkg->ID, "Notes", found),
              "$$$PACKAGESPECFILE$$$\r$$$PACKAGESPECFILE$$$\r$$$PACKAGEBODYFILE$$$\r$$$PACKAGEBODYFILE$$$\r"
              "$$$PACKAGESPEC$$$\r$$$PACKAGESPEC$$$\r$$$PACKAGEBODY$$$\r$$$PACKAGEBODY$$$\r"
              "$$$STATEATTRIBUTEDECLARATION$$$\r$$$STATEATTRIBUTEDECLARATION$$$\r"
              "$$$STATEATTRIBUTEPRIVATEPART$$$\r$$$STATEATTRIBUTEPRIVATEPART$$$");

    TDDEntry *attribute = doc.AddEntry("Pkg'Count");
    // The break inside the text has to survive the round trip, unlike the breaks beside the
    // markers.
    AdaSectionBuffer(doc, 12) = "Count : Integer := 0;\rpragma Atomic (Count);";
    StoreAdaCodeSections(doc, attribute->ID, kAttribute);
    // Clears the buffers so that the text found afterwards can only have come from the stored
    // notes.
    doc.fAdaSectionBuffers.fill({});
    LoadAdaCodeSections(doc, attribute->ID, kAttribute);
    EXPECT_EQ(AdaSectionBuffer(doc, 12), "Count : Integer := 0;\rpragma Atomic (Count);");
    EXPECT_EQ(AdaSectionBuffer(doc, 13), "");
}

TEST_F(AdaSections, SwitchesAndTheEditField)
{
    setSwitches("0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,1");
    // Section 18 alone does not enable the feature, though its own switch reads as on; section 8
    // below does.
    EXPECT_FALSE(AdaCodeSectionsEnabled(doc));
    EXPECT_TRUE(AdaSectionSwitchedOn(doc, 18));
    setSwitches("0,0,0,0,0,0,0,1");
    EXPECT_TRUE(AdaCodeSectionsEnabled(doc));
    setSwitches("1,0,0,0,0,0,0,11,1");
    EXPECT_FALSE(AdaSectionSwitchedOn(doc, 8)); // "11" is not "1"
    EXPECT_TRUE(AdaSectionSwitchedOn(doc, 9));
    // The list ends after nine fields, and a section without a field counts as off.
    EXPECT_FALSE(AdaSectionSwitchedOn(doc, 10));

    // Nine empty fields, then "1" for sections 10 and 11. Section 8 is off although its buffer
    // holds text.
    setSwitches(",,,,,,,,,1,1");
    AdaSectionBuffer(doc, 8) = "hidden";
    AdaSectionBuffer(doc, 10) = "spec line";
    QTextEdit field;
    // Section 8 is left out, while the empty section 11 still shows its markers so that there is a
    // place to type into.
    ShowAdaCodeSections(doc, &field, kClass);
    EXPECT_EQ(field.toPlainText(), QStringLiteral("$$$PACKAGESPEC$$$\nspec line\n$$$PACKAGESPEC$$$\n"
                                                  "$$$PACKAGEBODY$$$\n$$$PACKAGEBODY$$$"));
    field.setPlainText(QStringLiteral("$$$PACKAGESPEC$$$\nnew spec\n$$$PACKAGESPEC$$$\n"
                                      "$$$PACKAGESPECFILE$$$\nfile\n$$$PACKAGESPECFILE$$$"));
    // With false the switches decide what is taken; the call with true below takes section 8 from
    // the same field even though it is off.
    ExtractAdaCodeSections(doc, &field, kClass, false);
    EXPECT_EQ(AdaSectionBuffer(doc, 10), "new spec");
    EXPECT_EQ(AdaSectionBuffer(doc, 8), "hidden"); // switched off: not taken
    EXPECT_EQ(AdaSectionBuffer(doc, 11), "");      // not found: kept
    ExtractAdaCodeSections(doc, &field, kClass, true);
    EXPECT_EQ(AdaSectionBuffer(doc, 8), "file");
}

TEST_F(AdaSections, TypeAndOperationPickersAcrossPackages)
{
    TDDEntry *p = doc.AddEntry("P");
    // The Composition names the package's attributes and the Definition its operations, one to a
    // line. The two Missing names have no entry and must drop out of the lists.
    p->Composition = "P'Size + P'Mode + P'Value + P'Phase + P'Missing";
    p->Definition = "P.Open\rP.Map\rP.Missing";
    // Detail 56 becomes the prefix seen from other packages, and detail 51 is listed as a type of
    // its own.
    SetEntryDetailValue(doc, p->ID, 56, "Pkg_P");
    SetEntryDetailValue(doc, p->ID, 43, "public");
    SetEntryDetailValue(doc, p->ID, 51, "P_State");
    // Only attributes whose detail 49 is "Type" count as types, so P'Value and P'Phase stay out.
    // Detail 43 picks the leading sign: "#" for protected, "-" for private; the operations, with
    // none set, get "+".
    for (const auto &[name, constraint, access] : {std::tuple{"P'Size", "Type", "private"},
                                                   {"P'Mode", "Type", "protected"},
                                                   {"P'Value", "", "public"},
                                                   {"P'Phase", "State", ""},
                                                   {"P.Open", "", ""},
                                                   {"P.Map", "Generic", ""}}) {
        TDDEntry *e = doc.AddEntry(name);
        SetEntryDetailValue(doc, e->ID, 49, constraint);
        SetEntryDetailValue(doc, e->ID, 43, access);
    }
    doc.AddEntry("Q");
    EXPECT_EQ(AdaPackageTypes(doc, "Q'Field", "P"), (Names{"#Pkg_P.Mode", "-Pkg_P.Size", "+Pkg_P.P_State"}));
    // P'Other lies in P itself, so the same types come without the package prefix.
    EXPECT_EQ(AdaPackageTypes(doc, "P'Other", "P"), (Names{"#Mode", "-Size", "+P_State"}));
    EXPECT_EQ(AdaPackageOperations(doc, "Q.Run", "P", false), (Names{"+Pkg_P.Open", "+Pkg_P.Map"}));
    // The last argument keeps only operations whose detail 49 is "Generic", which leaves Map.
    EXPECT_EQ(AdaPackageOperations(doc, "P.Run", "P", true), Names{"+Map"});
    EXPECT_TRUE(AdaPackageTypes(doc, "Q", "Nowhere").empty());

    // The fillers below are given no document, so the dictionary has to be registered before they
    // can find it.
    ASSERT_TRUE(doc.InitDocRef());
    QComboBox combo;
    FillAdaTypeCombo(&combo, "Q'Field", "P");
    ASSERT_EQ(combo.count(), 3);
    EXPECT_EQ(combo.itemText(2), QStringLiteral("+Pkg_P.P_State"));
    // Filling again drops the three types already in the combo; the predefined types offer no
    // operations.
    FillAdaOperationCombo(&combo, "Q'Field", kPredefinedAdaTypes, false);
    EXPECT_EQ(combo.count(), 0);
    QMenu menu;
    std::string chosen;
    FillAdaTypeMenu(&menu, "Q'Field", "P", [&](const std::string &type) { chosen = type; });
    ASSERT_EQ(menu.actions().size(), 3);
    menu.actions()[0]->trigger();
    EXPECT_EQ(chosen, "#Pkg_P.Mode");
}

} // namespace
