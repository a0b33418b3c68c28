/*
 * Exercises the connection dialogs for the generic, Booch, Jacobson, UML and Ada notations against
 * a test document and host. The first tests call the pure functions that turn stored method, head,
 * style and property codes into list rows. The others set up a connection, construct a dialog on
 * it, change its widgets, click OK or Cancel, then read back the connection's fields and the
 * host's records. Document method, connection fields and host switches have to be set before the
 * step that reads them, mostly before construction, because the dialog loads its widgets there.
 * The dialogs are driven without being shown.
 */
#include "ClassEditSupport.h"

#include "classmodel/dialogs/ConnectionHeadLists.h"
#include "classmodel/dialogs/TAdaConnectionAttrDlg.h"
#include "classmodel/dialogs/TBoochConnectionAttributes.h"
#include "classmodel/dialogs/TConnectionAttributes.h"
#include "classmodel/dialogs/TJacobsonConnectionAttributes.h"
#include "classmodel/dialogs/TUMLConnectionAttributes.h"
#include "runtime/files/BlockIO.h"
#include "runtime/records/NameList.h"
#include "runtime/text/ShortStrings.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

using namespace classedit;

namespace {

// One table row: the three arguments of GenericHeadRow in call order, then the list row expected,
// where -1 means no selection. The cases are filled in by position, and all fields are integers,
// so swapping two fields would still compile and quietly test something else.
struct HeadRowCase {
    std::int16_t method;
    std::int16_t head;
    std::int16_t style;
    int row;
};

} // namespace

TEST(ConnectionHeadLists, StoredHeadsSelectTheirItems)
{
    const HeadRowCase cases[] = {
        {11, 9, kStylePlain, 0},   // Fusion: a head without an item selects the first
        {4, 99, kStylePlain, 0},   // OMT likewise
        {4, 13, kStylePlain, 6},   // "*<>--"
        {7, 2, kStylePlain, 6},    // IE lists "<----" last
        {2, 2, kStyleWideGray, 2}, // Coad/Yourdon "<===="
        {2, 2, kStylePlain, 1},    // "<----"
        {2, 9, kStylePlain, 0},    // any other head: the first
        {1, 3, kStylePlain, 2},    // Shlaer/Mellor by position
        {3, 12, kStylePlain, 11},  // OSA: item n is head n
        {3, 13, kStylePlain, -1},  // beyond the list: nothing
        {6, 0, kStylePlain, -1},   // head 0: nothing
    };
    // The failure message carries method and head but not style. The two Coad/Yourdon cases for
    // head 2 therefore print the same "2 2" and are told apart by their expected rows, 2 and 1.
    for (const HeadRowCase &c : cases)
        EXPECT_EQ(GenericHeadRow(c.method, c.head, c.style), c.row) << c.method << " " << c.head;
}

TEST(ConnectionHeadLists, CoadYourdonDoubleArrowSetsTheLineStyle)
{
    // The second and third arguments are the rows chosen at the two ends, not heads. Row 2 at
    // either end is enough to make the whole line wide gray.
    EXPECT_EQ(GenericLineStyle(2, 2, 0, kStylePlain), kStyleWideGray);
    EXPECT_EQ(GenericLineStyle(2, 0, 2, kStylePlain), kStyleWideGray);
    // With row 2 at neither end the wide gray style is taken back to plain. Otherwise a line that
    // once had a double arrow would be read as having one again.
    EXPECT_EQ(GenericLineStyle(2, 1, 1, kStyleWideGray), kStylePlain);
    EXPECT_EQ(GenericLineStyle(4, 2, 2, kStyleDash), kStyleDash); // other notations keep it
}

TEST(ConnectionHeadLists, RelationshipReadingsByStyle)
{
    // A head alone doesn't identify a relationship. Booch head 2 stands for three of them and UML
    // head 25 for two, so the line style decides between them.
    EXPECT_EQ(BoochRelationshipRow(2, kStyleDash), 4);     // Instantiation
    EXPECT_EQ(BoochRelationshipRow(2, kStyleWideGray), 5); // Metaclass
    EXPECT_EQ(BoochRelationshipRow(2, kStylePlain), 1);    // Inheritance
    EXPECT_EQ(BoochRelationshipRow(7, kStylePlain), 0);    // Association
    EXPECT_EQ(UMLRelationshipRow(23, kStyleDash), 5);      // Realization
    EXPECT_EQ(UMLRelationshipRow(25, kStylePlain), 6);     // Navigation
    EXPECT_EQ(UMLRelationshipRow(25, kStyleDash), 4);      // Dependency
    // Property 6 is looked at before the head: head 2 with a plain line still gives row 3. With
    // property 1 the head decides, as the next line shows for head 7.
    EXPECT_EQ(JacobsonRow(2, kStylePlain, 6), 3);          // Attribute wins
    EXPECT_EQ(JacobsonRow(7, kStylePlain, 1), 2);
    EXPECT_EQ(AdaRelationshipRow(11), 1);
    EXPECT_EQ(AdaRelationshipRow(2), 3);
}

class ConnectionDialogTest : public ClassEditFixture {};

TEST_F(ConnectionDialogTest, FusionHeadWithoutItemOpensFirstAndWritesOne)
{
    doc->Method = 11;
    TConnection *c = addConnection();
    // Head 9 has no item under Fusion, so the list opens on row 0, while head 21 is found at row
    // 1. OK stores the head of the selected row, so 9 becomes 1 although nobody touched the list,
    // and 21 survives the round trip.
    c->fNode1Head = 9;
    c->fNode2Head = 21;
    TConnectionAttributes dialog(host, *c);
    EXPECT_EQ(dialog.LeftList->currentRow(), 0);
    EXPECT_EQ(dialog.RightList->currentRow(), 1);
    dialog.OKBtn->click();
    EXPECT_EQ(c->fNode1Head, 1);
    EXPECT_EQ(c->fNode2Head, 21);
    EXPECT_TRUE(host.Changed);
    // The old record must keep 9, the head really stored before, and not the 1 that the list
    // showed.
    EXPECT_EQ(host.Old.Node1Head, 9);
    EXPECT_EQ(host.New.Node1Head, 1);
}

// The lists follow the ends' places on the screen: each names the entity at its end, so a head
// chosen for the customer's end lands there even when the line was drawn from the other side.
TEST_F(ConnectionDialogTest, EndListsNameTheEntityAtTheirEnd)
{
    doc->Method = 6;
    TEntity *orders = addClass("ORDERS", 400, 80);
    TEntity *customer = addClass("CUSTOMER", 0, 80);
    TConnection *c = addConnection(orders->fIdentifier, customer->fIdentifier);
    // The line starts at ORDERS on the right (x 400) and ends at CUSTOMER on the left (x 100).
    // Node 1 is thus the right end, and the left list has to write fNode2Head.
    c->SetPoints({SPoint{400, 100}, SPoint{100, 100}});
    // Both heads start equal, so a head written to the wrong end shows up in the checks below.
    c->fNode1Head = c->fNode2Head = 1;
    {
        TConnectionAttributes dialog(host, *c);
        EXPECT_EQ(dialog.findChild<QLabel *>(QStringLiteral("LeftLabel"))->text(), QStringLiteral("Left (CUSTOMER):"));
        EXPECT_EQ(dialog.findChild<QLabel *>(QStringLiteral("RightLabel"))->text(), QStringLiteral("Right (ORDERS):"));
        dialog.LeftList->setCurrentRow(1); // "<----"
        dialog.OKBtn->click();
    }
    EXPECT_EQ(c->fNode2Head, 2) << "the customer's end";
    EXPECT_EQ(c->fNode1Head, 1);

    // An end attached to nothing keeps the plain caption.
    TConnection *loose = addConnection();
    TConnectionAttributes dialog(host, *loose);
    EXPECT_EQ(dialog.findChild<QLabel *>(QStringLiteral("LeftLabel"))->text(), QStringLiteral("Left:"));
}

TEST_F(ConnectionDialogTest, NoSelectionKeepsTheHead)
{
    // Under OSA a head beyond the list selects nothing; OK must not turn it into head 0, which the
    // next save would report and repair.
    doc->Method = 3;
    // Head 13 is one past the last OSA item, since head 12 sits at row 11. The right end has a
    // valid head, which shows that an end without a selection doesn't stop the other from being
    // written.
    TConnection *c = addConnection();
    c->fNode1Head = 13;
    c->fNode2Head = 2;
    TConnectionAttributes dialog(host, *c);
    EXPECT_EQ(dialog.LeftList->currentRow(), -1);
    dialog.OKBtn->click();
    EXPECT_EQ(c->fNode1Head, 13);
    EXPECT_EQ(c->fNode2Head, 2);
    EXPECT_EQ(host.New.Node1Head, 13);
}

TEST_F(ConnectionDialogTest, CoadYourdonDoubleArrowChoosesTheStyle)
{
    doc->Method = 2;
    TConnection *c = addConnection();
    {
        TConnectionAttributes dialog(host, *c);
        // Rows 1 and 2 both store head 2; only the line style separates "<----" from "<====". Row
        // 0 stores head 1.
        dialog.LeftList->setCurrentRow(2); // "<===="
        dialog.RightList->setCurrentRow(0);
        dialog.OKBtn->click();
    }
    EXPECT_EQ(c->fStyle, kStyleWideGray);
    EXPECT_EQ(c->fNode1Head, 2);
    EXPECT_EQ(c->fNode2Head, 1);
    {
        TConnectionAttributes dialog(host, *c);
        // Reopening finds the double arrow again from head 2 together with the wide gray style
        // written by the first dialog.
        EXPECT_EQ(dialog.LeftList->currentRow(), 2);
        // Neither end keeps row 2 now, so OK must also reset the style to plain, while both heads
        // are stored as 2.
        dialog.LeftList->setCurrentRow(1);
        dialog.RightList->setCurrentRow(1);
        dialog.OKBtn->click();
    }
    EXPECT_EQ(c->fStyle, kStylePlain);
    EXPECT_EQ(c->fNode2Head, 2);
}

TEST_F(ConnectionDialogTest, GenericWritesTextsAndCleansTheTermination)
{
    doc->Method = 4;
    TConnection *c = addConnection();
    TConnectionAttributes dialog(host, *c);
    dialog.NameEdit->setEditText(QStringLiteral("Owns"));
    dialog.Card1Edit->setText(QStringLiteral("1..*"));
    dialog.Card2Edit->setText(QStringLiteral("0..1"));
    dialog.TerminationEdit->setText(QStringLiteral("Far End"));
    dialog.OKBtn->click();
    EXPECT_EQ(c->EntryName(), "Owns");
    // The first cardinality is kept in the connection's display name, so that is where it is read
    // back; the second has its own accessor.
    EXPECT_EQ(c->DisplayName(), "1..*");
    EXPECT_EQ(c->SecondCardinality(), "0..1");
    // CleanName changes its argument in place. Using it for the expected value checks that the
    // dialog applies the same cleaning, without fixing here what the cleaned text looks like.
    std::string cleaned = "Far End";
    CleanName(cleaned);
    EXPECT_EQ(c->TerminationName(), cleaned);
    EXPECT_EQ(host.New.TerminationName, cleaned);
}

TEST_F(ConnectionDialogTest, PendingErrorWritesNothing)
{
    doc->Method = 4;
    TConnection *c = addConnection();
    c->SetEntryName("Kept");
    TConnectionAttributes dialog(host, *c);
    dialog.NameEdit->setEditText(QStringLiteral("Other"));
    // The error is raised after the edit and just before the click, so OK has a real change to
    // write and must hold it back because LastError is set.
    LastError = 90;
    dialog.OKBtn->click();
    EXPECT_EQ(c->EntryName(), "Kept");
    EXPECT_FALSE(host.Changed);
}

TEST_F(ConnectionDialogTest, UnnamedConnectionShowsTheAutomaticName)
{
    doc->Method = 26;
    TEntity *a = addClass("Order", 10, 10);
    TEntity *b = addClass("Item", 300, 10);
    TConnection *c = addConnection(a->fIdentifier, b->fIdentifier);
    std::string expected;
    doc->MakeLineEntryName(*c, expected);
    // Without this check, an empty automatic name would match an empty box and the comparison
    // below would prove nothing.
    ASSERT_FALSE(expected.empty());
    TUMLConnectionAttributes dialog(host, *c);
    EXPECT_EQ(dialog.NameEdit->currentText().toStdString(), expected);
    // The record for undo must say that the connection had no name, or undoing would give it the
    // automatic one as a real name.
    EXPECT_EQ(host.Old.EntryName, ""); // only the box shows it
}

TEST_F(ConnectionDialogTest, NameOfOnlyAPrefixBecomesEmpty)
{
    doc->Method = 4;
    TConnection *c = addConnection();
    // Starting from a real name shows that the empty name is written, and that the old one isn't
    // simply left in place.
    c->SetEntryName("Owns");
    TConnectionAttributes dialog(host, *c);
    dialog.NameEdit->setEditText(QStringLiteral("Sales:"));
    dialog.OKBtn->click();
    EXPECT_EQ(c->EntryName(), "");
}

TEST_F(ConnectionDialogTest, EnterInTheNameBoxRunsOk)
{
    doc->Method = 4;
    TConnection *c = addConnection();
    TConnectionAttributes dialog(host, *c);
    dialog.NameEdit->setEditText(QStringLiteral("Holds"));
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    // The key goes to the line edit inside the combo box, which is where typing arrives. sendEvent
    // returns after the event is handled, so the result can be checked at once.
    QApplication::sendEvent(dialog.NameEdit->lineEdit(), &enter);
    EXPECT_EQ(c->EntryName(), "Holds");
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

TEST_F(ConnectionDialogTest, ProtectedDocumentDisablesOk)
{
    doc->Method = 4;
    doc->Protected = true;
    TConnection *c = addConnection();
    TConnectionAttributes dialog(host, *c);
    EXPECT_FALSE(dialog.OKBtn->isEnabled());
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    // Enter is a second way to OK, so a disabled button isn't enough: the key must not write to a
    // protected document either.
    QApplication::sendEvent(dialog.NameEdit->lineEdit(), &enter);
    EXPECT_FALSE(host.Changed);
}

TEST_F(ConnectionDialogTest, BoochInstantiationWithMetaclass)
{
    doc->Method = 5;
    TConnection *c = addConnection();
    c->fNode2ExportControl = 3;
    TBoochConnectionAttributes dialog(host, *c);
    EXPECT_EQ(dialog.RightExportControl->currentText().toStdString(), "Private");
    EXPECT_EQ(dialog.LeftExportControl->currentIndex(), -1); // code 0 has no item
    // The two ends ask for different styles, dashed for Instantiation and wide gray for Metaclass,
    // but a line has one style. The right end's wins, and both ends store head 2.
    dialog.LeftRelationship->setCurrentIndex(4);             // Instantiation
    dialog.RightRelationship->setCurrentIndex(5);            // Metaclass
    dialog.RightProperty->setCurrentIndex(2);                // Virtual
    dialog.OKBtn->click();
    EXPECT_EQ(c->fStyle, kStyleWideGray);
    EXPECT_EQ(c->fNode1Head, 2);
    EXPECT_EQ(c->fNode2Head, 2);
    EXPECT_EQ(c->fNode1ExportControl, 0); // kept
    EXPECT_EQ(c->fNode2ExportControl, 3);
    // The stored property is not the list index: index 2 is saved as 3, and the untouched
    // connection had 1.
    EXPECT_EQ(c->fNode2Property, 3);
    EXPECT_EQ(host.New.Node2Property, 3);
    EXPECT_EQ(host.Old.Node2Property, 1);
}

TEST_F(ConnectionDialogTest, JacobsonAttributeEndAndDottedRight)
{
    doc->Method = 12;
    TConnection *c = addConnection();
    TJacobsonConnectionAttributes dialog(host, *c);
    dialog.LeftList->setCurrentRow(3);  // Attribute
    dialog.RightList->setCurrentRow(2); // dotted arrow
    dialog.OKBtn->click();
    // Attribute is told by property 6, with head 2 stored beside it. The left end therefore still
    // reads as Attribute although the right end has made the line dashed.
    EXPECT_EQ(c->fNode1Property, 6);
    EXPECT_EQ(c->fNode2Property, 1);
    EXPECT_EQ(c->fNode1Head, 2);
    EXPECT_EQ(c->fNode2Head, 2);
    EXPECT_EQ(c->fStyle, kStyleDash); // the right side's setting wins
}

TEST_F(ConnectionDialogTest, UMLConstraintAndNavigation)
{
    doc->Method = 26;
    TConnection *c = addConnection();
    // A dashed line with head 1 at both ends is what the dialog opens as a constraint, and it then
    // hides the relationship choices.
    c->fStyle = kStyleDash;
    c->fNode1Head = 1;
    c->fNode2Head = 1;
    TUMLConnectionAttributes dialog(host, *c);
    EXPECT_TRUE(dialog.ConstraintCheckBox->isChecked());
    // isHidden tells whether the group itself was hidden. isVisible would be false for every
    // widget here, because the dialog is never shown.
    EXPECT_TRUE(dialog.LeftRelationshipGroup->isHidden());
    EXPECT_TRUE(dialog.LeftRelationship[0]->isChecked());
    dialog.ConstraintCheckBox->click();
    EXPECT_FALSE(dialog.RightRelationshipGroup->isHidden());
    dialog.RightRelationship[6]->setChecked(true); // Navigation
    dialog.LeftRole.RoleName->setText(QStringLiteral("buyer"));
    dialog.RightRole.ExportControl[3]->setChecked(true);
    dialog.OKBtn->click();
    EXPECT_EQ(c->fNode2Head, 25);
    EXPECT_EQ(c->fNode1Head, 1);
    // Navigation and Dependency share head 25, so the dash left over from the constraint has to
    // go, or the line would read as Dependency.
    EXPECT_EQ(c->fStyle, kStylePlain);
    EXPECT_EQ(StrBlockText(c->fRole1Name), "buyer");
    EXPECT_EQ(c->fNode2ExportControl, 3);
    EXPECT_EQ(host.New.RoleName[0], "buyer");
    EXPECT_EQ(host.New.Node2ExportControl, 3);
    // One OK places the roles once and synchronizes once, however many fields changed.
    EXPECT_EQ(host.rolePlacings, 1);
    EXPECT_EQ(host.syncs, 1);
}

TEST_F(ConnectionDialogTest, UMLPictureClickSelectsItsChoice)
{
    TConnection *c = addConnection();
    TUMLConnectionAttributes dialog(host, *c);
    // The object names count from 1 and the array from 0, so picture 4 belongs to
    // LeftRelationship[3].
    auto *picture = dialog.findChild<QAbstractButton *>(QStringLiteral("LeftRelationshipBtn4Picture"));
    ASSERT_NE(picture, nullptr);
    picture->click();
    EXPECT_TRUE(dialog.LeftRelationship[3]->isChecked());
}

TEST_F(ConnectionDialogTest, NamespacedNameFillsDisplayedAsUntilAKeyThere)
{
    TConnection *c = addConnection();
    TUMLConnectionAttributes dialog(host, *c);
    dialog.NameEdit->setEditText(QStringLiteral("Sales:Owns"));
    EXPECT_EQ(dialog.DisplayEdit->text().toStdString(), DisplayNameOf("Sales:Owns"));
    // A real key event is sent because setText would change the text without any key press, and
    // the key press is what ends the automatic filling.
    QKeyEvent key(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
    QApplication::sendEvent(dialog.DisplayEdit, &key);
    const QString typed = dialog.DisplayEdit->text();
    dialog.NameEdit->setEditText(QStringLiteral("Sales:Holds"));
    EXPECT_EQ(dialog.DisplayEdit->text(), typed);
}

TEST_F(ConnectionDialogTest, CancelAfterStereotypeChangesNothing)
{
    TConnection *c = addConnection();
    c->SetStereoType("_old");
    // This is the stereotype the host hands back when the button is clicked, so it has to be set
    // before that.
    host.chosenStereotype = "_persistent";
    TUMLConnectionAttributes dialog(host, *c);
    dialog.StereotypesBtn->click();
    // The choice shows in the label at once but stays inside the dialog; the connection gets it on
    // OK, and Cancel drops it.
    EXPECT_EQ(dialog.StereotypeLabel->text().toStdString(), "_persistent");
    dialog.CancelBtn->click();
    EXPECT_EQ(c->StereoTypeText(), "_old");
    EXPECT_FALSE(host.Changed);
    EXPECT_EQ(host.New.Stereotype, "_old");
}

TEST_F(ConnectionDialogTest, StereotypeChosenThenOkIsWritten)
{
    TConnection *c = addConnection();
    host.chosenStereotype = "_persistent";
    TUMLConnectionAttributes dialog(host, *c);
    dialog.StereotypesBtn->click();
    dialog.OKBtn->click();
    EXPECT_EQ(c->StereoTypeText(), "_persistent");
    EXPECT_EQ(host.New.Stereotype, "_persistent");
    EXPECT_EQ(host.Old.Stereotype, "");
}

TEST_F(ConnectionDialogTest, StereotypesNeedADictionary)
{
    TConnection *c = addConnection();
    // Set before construction, since the button is already expected to be disabled when the dialog
    // opens.
    host.stereotypes = false;
    TUMLConnectionAttributes dialog(host, *c);
    EXPECT_FALSE(dialog.StereotypesBtn->isEnabled());
}

TEST_F(ConnectionDialogTest, DuplicateNameOnlyWarns)
{
    TConnection *first = addConnection();
    first->SetEntryName("Owns");
    TConnection *c = addConnection();
    TUMLConnectionAttributes dialog(host, *c);
    dialog.NameEdit->setEditText(QStringLiteral("Owns"));
    dialog.OKBtn->click();
    // The name is written in spite of the duplicate; the recorded message box is the only
    // consequence.
    EXPECT_EQ(c->EntryName(), "Owns");
    EXPECT_FALSE(boxes.empty());
}

TEST_F(ConnectionDialogTest, AdaUnattachedEndsAndRealOldExportControls)
{
    TEntity *a = addClass("Pkg.Parent", 10, 10);
    // Identifier 0 leaves the second end attached to nothing, and its button then reads
    // "Unattached". For the first end the button shows just the part of the name after the dot.
    TConnection *c = addConnection(a->fIdentifier, 0);
    // Head 23 at node 1 with head 1 at node 2 marks the first object as the one carrying the
    // relationship, and selects choice 0.
    c->fNode1Head = 23;
    c->fNode2Head = 1;
    c->fNode1ExportControl = 2;
    c->fNode2ExportControl = 4;
    TAdaConnectionAttrDlg dialog(host, *c);
    EXPECT_EQ(dialog.Object1Btn->text().toStdString(), "Parent");
    EXPECT_EQ(dialog.Object2Btn->text().toStdString(), "Unattached");
    EXPECT_TRUE(dialog.Object1Btn->isChecked());
    EXPECT_TRUE(dialog.Relationship[0]->isChecked());
    EXPECT_TRUE(dialog.ExportControlGroup->isHidden());
    // Undo gives back what the connection had, not 0.
    EXPECT_EQ(host.Old.Node1ExportControl, 2);
    EXPECT_EQ(host.Old.Node2ExportControl, 4);
    dialog.OKBtn->click();
    // Export controls don't apply to this relationship, so OK clears both ends even though their
    // group was hidden and untouched.
    EXPECT_EQ(c->fNode1ExportControl, 0);
    EXPECT_EQ(c->fNode2ExportControl, 0);
    EXPECT_EQ(host.New.Node1ExportControl, 0);
    EXPECT_TRUE(host.Changed);
}

TEST_F(ConnectionDialogTest, AdaDependencyAndNestedExportControls)
{
    TConnection *c = addConnection();
    c->fNode1Head = 1;
    c->fNode2Head = 25;
    // Code 4 is stored at node 1 while the relationship head is at node 2. The dialog still opens
    // with Implementation checked.
    c->fNode1ExportControl = 4;
    {
        TAdaConnectionAttrDlg dialog(host, *c);
        EXPECT_TRUE(dialog.Object2Btn->isChecked());
        EXPECT_TRUE(dialog.Relationship[3]->isChecked());
        EXPECT_TRUE(dialog.ImplementationBtn->isChecked());
        EXPECT_TRUE(dialog.PrivateBtn->isHidden());
        dialog.Relationship[2]->click(); // by value: Private shows
        EXPECT_FALSE(dialog.PrivateBtn->isHidden());
        dialog.PrivateBtn->setChecked(true);
        dialog.OKBtn->click();
    }
    // Choice 2 is stored as head 24 at the second object. The export control goes to that same end
    // as 3, and the stale 4 at node 1 is cleared.
    EXPECT_EQ(c->fNode2Head, 24);
    EXPECT_EQ(c->fNode1Head, 1);
    EXPECT_EQ(c->fNode2ExportControl, 3);
    EXPECT_EQ(c->fNode1ExportControl, 0);
    EXPECT_EQ(c->fStyle, kStylePlain);
}

TEST_F(ConnectionDialogTest, AdaChecksErrorsBeforeWritingMultiplicities)
{
    TConnection *c = addConnection();
    AssignStrBlock(c->fRole1Cardinality, "1");
    TAdaConnectionAttrDlg dialog(host, *c);
    dialog.Multiplicity1Edit->setText(QStringLiteral("0..*"));
    // The multiplicity is edited before the error is set, so writing it ahead of the error check
    // would leave "0..*" in the connection.
    LastError = 90;
    dialog.OKBtn->click();
    EXPECT_EQ(StrBlockText(c->fRole1Cardinality), "1");
    EXPECT_FALSE(host.Changed);
}

TEST_F(ConnectionDialogTest, AdaRenameScopeCancelAndAll)
{
    TConnection *c = addConnection();
    c->SetEntryName("Uses");
    {
        // The scope is the host's answer to how far a rename should reach. With 0 the whole OK is
        // called off, and the name stays as it was for the next dialog.
        host.scope = 0;
        TAdaConnectionAttrDlg dialog(host, *c);
        dialog.NameEdit->setEditText(QStringLiteral("Withs"));
        dialog.OKBtn->click();
    }
    EXPECT_EQ(c->EntryName(), "Uses");
    EXPECT_FALSE(host.Changed);
    {
        host.scope = 2;
        TAdaConnectionAttrDlg dialog(host, *c);
        dialog.NameEdit->setEditText(QStringLiteral("Withs"));
        dialog.OKBtn->click();
    }
    EXPECT_EQ(c->EntryName(), "Withs");
    // The host is shared by both dialogs, so a count of 1 also shows that the cancelled one
    // renamed nothing.
    EXPECT_EQ(host.renamesAll, 1);
}
