/*
 * Builds structure dialogs on the fixture's host, works their widgets and checks what OK or Cancel
 * leaves behind in it. A test sets doc->Method and the host's name, type code and next number
 * first, because the dialog reads them when it is built. After a click the host shows the result:
 * Old and New hold the values before and after, and writes gains one flag that tells whether the
 * type changed. The last test leaves the dialogs aside and fills a DetachList to its limit.
 */
#include "ClassEditSupport.h"

#include "classmodel/dialogs/ERDAttrValues.h"
#include "classmodel/dialogs/StructureAttributes.h"

#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

using namespace classedit;

class StructureDialogTest : public ClassEditFixture {};

TEST_F(StructureDialogTest, NumbersFromNames)
{
    host.nextNumber = 12;
    struct Case {
        const char *name;
        std::int16_t number;
    };
    const Case cases[] = {
        {"7", 7}, {"abc", 12}, {"0", 12}, {"12000", 9999}, {"32766", 9999}, {"-5", 1}, {"99999", 12},
    };
    // Numbers are held within 1 to 9999, so "12000" gives 9999 and "-5" gives 1. "0" and "99999",
    // which no 16-bit number can hold, count as no number and take host.nextNumber, 12.
    for (const Case &c : cases)
        EXPECT_EQ(StructureNumberForName(c.name, host), c.number) << c.name;
}

TEST_F(StructureDialogTest, NonNumericNameTakesTheNextNumberOnOk)
{
    doc->Method = 4;
    host.structureName = "Vehicle kinds";
    host.structureType = 10;
    host.nextNumber = 3;
    TOMTAttributes dialog(host);
    EXPECT_EQ(dialog.NumberEdit->value(), 3);
    dialog.OKBtn->click();
    EXPECT_EQ(host.structureName, "3");
    EXPECT_EQ(host.Old.EntryName, "Vehicle kinds");
    EXPECT_EQ(host.New.EntryName, "3");
    ASSERT_EQ(host.writes.size(), 1u);
    EXPECT_FALSE(host.writes[0]); // the type stayed: no recolouring
    EXPECT_TRUE(host.Changed);
}

TEST_F(StructureDialogTest, OMTTypeChangeAsksForRecolouring)
{
    doc->Method = 4;
    host.structureName = "4";
    host.structureType = 10;
    TOMTAttributes dialog(host);
    EXPECT_TRUE(dialog.findChild<QRadioButton *>(QStringLiteral("TypeBtn10"))->isChecked());
    // Moves the choice from code 10 to 12, so the flag recorded by OK must be true.
    dialog.findChild<QRadioButton *>(QStringLiteral("TypeBtn12"))->setChecked(true);
    dialog.OKBtn->click();
    EXPECT_EQ(host.structureType, 12);
    EXPECT_EQ(host.Old.RelationshipType, 10);
    EXPECT_EQ(host.New.RelationshipType, 12);
    ASSERT_EQ(host.writes.size(), 1u);
    EXPECT_TRUE(host.writes[0]);
}

TEST_F(StructureDialogTest, CoadYourdonWithAnOMTCodeKeepsIt)
{
    doc->Method = 2;
    doc->Protected = true;
    host.structureName = "2";
    host.structureType = 10;
    TCoadYourdonAttributes dialog(host);
    // Code 10 belongs to none of this dialog's buttons. OK must then keep the code instead of
    // storing a default.
    for (QRadioButton *button : dialog.TypeButtons)
        EXPECT_FALSE(button->isChecked());
    EXPECT_TRUE(dialog.OKBtn->isEnabled()); // this dialog's OK stays enabled
    dialog.OKBtn->click();
    EXPECT_EQ(host.structureType, 10);
}

TEST_F(StructureDialogTest, ShlaerMellorChangesTheNumberOnly)
{
    doc->Method = 1;
    host.structureName = "5";
    host.structureType = 1;
    TShlaerMellorAttributes dialog(host);
    EXPECT_TRUE(dialog.TypeButtons.empty());
    dialog.NumberEdit->setValue(8);
    dialog.OKBtn->click();
    EXPECT_EQ(host.Old.EntryName, "5");
    EXPECT_EQ(host.New.EntryName, "8");
    EXPECT_EQ(host.Old.RelationshipType, host.New.RelationshipType);
}

TEST_F(StructureDialogTest, ProtectedDisablesOkAndCancelWritesNothing)
{
    doc->Method = 26;
    doc->Protected = true;
    TUMLStructureDlg dialog(host);
    EXPECT_FALSE(dialog.OKBtn->isEnabled());
    dialog.CancelBtn->click();
    EXPECT_TRUE(host.writes.empty());
    EXPECT_FALSE(host.Changed);
}

TEST_F(StructureDialogTest, NotationsWithAndWithoutDialogs)
{
    for (std::int16_t method : {3, 5, 6, 12}) {
        doc->Method = method;
        EXPECT_EQ(MakeStructureDialog(host), nullptr) << method;
    }
    doc->Method = 8;
    // The caller owns the dialog that is returned, hence the unique_ptr.
    std::unique_ptr<QDialog> every(MakeStructureDialog(host));
    ASSERT_NE(every, nullptr);
    EXPECT_EQ(every->findChildren<QRadioButton *>().size(), 13);
    doc->Method = 7;
    std::unique_ptr<QDialog> ie(MakeStructureDialog(host));
    EXPECT_EQ(ie->windowTitle().toStdString(), "Structure Properties");
}

TEST(DetachList, NeverTakesMoreThanItsEntries)
{
    DetachList list;
    LastError = 0;
    // LineIDs start at 1, so once index 0 is removed the entry with LineID 2 moves into its place.
    for (int i = 0; i < DetachList::kCapacity; ++i)
        ASSERT_TRUE(list.Add({static_cast<std::int16_t>(i + 1), true, SPoint{1, 2}}));
    EXPECT_EQ(LastError, 0);
    EXPECT_FALSE(list.Add({200, false, SPoint{0, 0}}));
    EXPECT_EQ(LastError, kCustomMessage);
    EXPECT_EQ(list.Count(), DetachList::kCapacity);
    LastError = 0;
    // In a full list the last valid index is kCapacity - 1, so this one is just past the end.
    EXPECT_FALSE(list.RemoveAt(DetachList::kCapacity));
    EXPECT_FALSE(list.RemoveAt(-1));
    EXPECT_EQ(LastError, kCustomMessage);
    LastError = 0;
    EXPECT_TRUE(list.RemoveAt(0));
    EXPECT_EQ(list.At(0).LineID, 2);
    EXPECT_EQ(list.Count(), DetachList::kCapacity - 1);
}
