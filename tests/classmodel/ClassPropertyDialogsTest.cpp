#include "ClassEditSupport.h"
#include "ClassModelTestSupport.h"

#include "classmodel/dialogs/ClassAttributeDialogs.h"
#include "classmodel/dialogs/ClassInterfaceEdits.h"
#include "classmodel/dialogs/TUMLClassAttributes.h"
#include "classmodel/commands/ClassModelCommands.h"
#include "classmodel/commands/TERDAttrCmd.h"
#include "app/documents/DocumentSlots.h"
#include "dictionary/document/TDictDoc.h"
#include "dictionary/services/DictionaryCommandServices.h"
#include "platform/CodePage.h"
#include "runtime/files/BlockIO.h"
#include "runtime/records/NameList.h"
#include "shapes/lines/TLine.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>
#include <QSpinBox>
#include <QKeyEvent>
#include <QApplication>

namespace classpropdlg {

// The recording host with the class dialogs' services.
class DialogHost : public classedit::RecordingHost {
public:
    bool DictionaryOpen() const override { return dictionaryOpen; }
    bool PickEntry(std::string &name) override
    {
        if (picked.empty())
            return false;
        name = picked;
        return true;
    }
    void ReattachLines(TDgmShape &) override { ++reattaches; }
    void RequestDetails() override { ++detailsRequests; }
    void RequestPresentation() override { ++presentationRequests; }

    bool dictionaryOpen = false;
    std::string picked;
    int reattaches = 0;
    int detailsRequests = 0;
    int presentationRequests = 0;
};

class ClassDialogTest : public classedit::ClassEditFixture {
protected:
    void SetUp() override
    {
        ClassEditFixture::SetUp();
        dialogHost.Doc = doc.get();
        CurrentLanguage = 1;
    }
    void TearDown() override
    {
        CurrentLanguage = 1;
        ClassEditFixture::TearDown();
    }

    // A relation diamond named `name`.
    TRelation *addRelation(const std::string &name)
    {
        auto shape = std::make_unique<TRelation>();
        shape->IRelation(SRect{300, 300, 380, 340});
        shape->Typ = kRelationType;
        shape->fMethod = doc->Method;
        shape->SetEntryName(name);
        TRelation *raw = shape.get();
        std::unique_ptr<TDgmShape> owned = std::move(shape);
        return doc->AddShapeToDiagram(owned, true) ? raw : nullptr;
    }

    void setName(ClassDialogBase &dialog, const char *name)
    {
        dialog.EntryName->setEditText(QString::fromLatin1(name));
    }

    DialogHost dialogHost;
};

} // namespace classpropdlg

using namespace classpropdlg;

TEST_F(ClassDialogTest, DotsBecomeTildesWhereTheNotationWantsThem)
{
    struct Case {
        std::int16_t method;
        const char *stored;
    };
    const Case cases[] = {{Notation::Booch, "Shop~Order"},
                          {Notation::Jacobson, "Shop~Order"},
                          {Notation::UML, "Shop~Order"},
                          {Notation::Fusion, "Shop.Order"},
                          {Notation::ShlaerMellor, "Shop.Order"}};
    for (const Case &c : cases) {
        doc->Method = c.method;
        TEntity *box = addClass("Order", 100, 100);
        std::unique_ptr<ClassDialogBase> dialog(MakeClassDialog(dialogHost, *box, 1));
        ASSERT_NE(dialog, nullptr) << c.method;
        setName(*dialog, "Shop.Order");
        dialog->OKBtn->click();
        EXPECT_EQ(box->EntryName(), c.stored) << c.method;
        EXPECT_EQ(dialogHost.New.EntryName, c.stored) << c.method;
    }
    doc->itsFileType = "MERD";
    TRelation *relation = addRelation("owns");
    TRelationAttributes dialog(dialogHost, *relation);
    setName(dialog, "has.part");
    dialog.InverseEdit->setText(QStringLiteral("is part of"));
    dialog.OKBtn->click();
    EXPECT_EQ(relation->EntryName(), "has.part");
    EXPECT_EQ(relation->InverseName(), "is part of");
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Relation Properties"));
}

// Names are kept in Windows-1252: a class or relation name with letters beyond it is refused with a
// message naming them, the dialog stays open with what was typed, and nothing reaches the shape
// (such a class was once saved with an empty name). Letters the code page has are kept.
TEST_F(ClassDialogTest, NamesBeyondWindows1252AreRefusedBeforeAnythingIsStored)
{
    struct Case {
        QString typed, beyond;
    };
    const Case cases[] = {{QStringLiteral("Київ"), QStringLiteral("Київ")},
                          {QStringLiteral("Plan你好"), QStringLiteral("你好")},
                          {QStringLiteral("Ελλάδα"), QStringLiteral("Ελάδα")},
                          {QStringLiteral("Smile😀"), QStringLiteral("😀")}};
    const std::int16_t methods[] = {Notation::UML, Notation::Booch, Notation::Fusion, Notation::Jacobson,
                                    Notation::ShlaerMellor};
    for (const std::int16_t method : methods) {
        doc->Method = method;
        for (const Case &c : cases) {
            SCOPED_TRACE(c.typed.toStdString() + " in notation " + std::to_string(method));
            TEntity *box = addClass("Order", 100, 100);
            std::unique_ptr<ClassDialogBase> dialog(MakeClassDialog(dialogHost, *box, 1));
            ASSERT_NE(dialog, nullptr);
            dialog->show();
            boxes.clear();
            dialog->EntryName->setEditText(c.typed);
            dialog->OKBtn->click();
            ASSERT_EQ(boxes.size(), 1u);
            const QString shown = platform::fromCp1252(boxes[0]);
            EXPECT_TRUE(shown.contains(QStringLiteral("INVALID NAME"))) << boxes[0];
            EXPECT_TRUE(shown.contains(QStringLiteral("A class name cannot hold ") + c.beyond)) << boxes[0];
            EXPECT_EQ(box->EntryName(), "Order");
            EXPECT_TRUE(dialog->isVisible()) << "the dialog stays open with what was typed";
            EXPECT_EQ(dialog->EntryName->currentText(), c.typed);
        }
    }

    doc->Method = Notation::UML;
    TEntity *box = addClass("Order", 100, 100);
    std::unique_ptr<ClassDialogBase> dialog(MakeClassDialog(dialogHost, *box, 1));
    boxes.clear();
    dialog->EntryName->setEditText(QStringLiteral("Größe"));
    dialog->OKBtn->click();
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(platform::fromCp1252(box->EntryName()), QStringLiteral("Größe"));

    doc->itsFileType = "MERD";
    TRelation *relation = addRelation("owns");
    TRelationAttributes relationDialog(dialogHost, *relation);
    relationDialog.show();
    boxes.clear();
    relationDialog.EntryName->setEditText(QStringLiteral("має"));
    relationDialog.OKBtn->click();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_TRUE(platform::fromCp1252(boxes[0]).contains(QStringLiteral("A relation name cannot hold має")));
    EXPECT_EQ(relation->EntryName(), "owns");
}

TEST_F(ClassDialogTest, EntityViewShowObjectsAndHiddenButtons)
{
    // A data model: "View" stores 20, the buttons are there but disabled without an entry.
    doc->itsFileType = "MERD";
    doc->Method = Notation::InformationEngineering;
    TEntity *entity = addClass("Customer", 100, 100);
    {
        TEntityAttributes dialog(dialogHost, *entity);
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Entity Properties"));
        EXPECT_FALSE(dialog.ViewCheckBox->isHidden());
        EXPECT_TRUE(dialog.ShowObjectsCheckBox->isHidden());
        EXPECT_FALSE(dialog.DetailsBtn->isHidden());
        EXPECT_FALSE(dialog.DetailsBtn->isEnabled());
        dialog.ViewCheckBox->click();
        dialog.OKBtn->click();
    }
    EXPECT_EQ(entity->fClassType, kViewClass);

    // Coad/Yourdon: "Show Objects" decides whatever "View" says.
    doc->Method = Notation::CoadYourdon;
    entity->fClassType = kViewClass;
    {
        TEntityAttributes dialog(dialogHost, *entity);
        EXPECT_TRUE(dialog.ViewCheckBox->isChecked());
        EXPECT_FALSE(dialog.ShowObjectsCheckBox->isHidden());
        dialog.ShowObjectsCheckBox->setChecked(true);
        dialog.OKBtn->click();
    }
    EXPECT_EQ(entity->fClassType, kClassAndObjects);

    // A class document: "Class Properties", no View, no Details or Presentation at all, type kept.
    doc->itsFileType = "CLAS";
    doc->Method = Notation::OMT;
    entity->fClassType = kSimpleClass;
    TEntityAttributes dialog(dialogHost, *entity);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Class Properties"));
    EXPECT_TRUE(dialog.ViewCheckBox->isHidden());
    EXPECT_TRUE(dialog.DetailsBtn->isHidden());
    EXPECT_TRUE(dialog.PresentationBtn->isHidden());
    dialog.OKBtn->click();
    EXPECT_EQ(entity->fClassType, kSimpleClass);
}

TEST_F(ClassDialogTest, JacobsonWithoutAChoiceKeepsTheType)
{
    doc->Method = Notation::Jacobson;
    TEntity *box = addClass("Clerk", 100, 100);
    box->fClassType = kSimpleClass;
    TJacobsonClassAttributes dialog(dialogHost, *box);
    EXPECT_EQ(dialog.TypeListBox->currentRow(), -1);
    dialog.OKBtn->click();
    EXPECT_EQ(box->fClassType, kSimpleClass);
    EXPECT_TRUE(dialogHost.Changed);
}

TEST_F(ClassDialogTest, FusionWritesNothingWhenAnErrorIsPending)
{
    doc->Method = Notation::Fusion;
    TEntity *box = addClass("Clerk", 100, 100);
    box->fClassType = kFusionClass;
    TFusionClassAttributes dialog(dialogHost, *box);
    dialog.TypeListBox->setCurrentRow(1);
    LastError = 2;
    dialog.OKBtn->click();
    LastError = 0;
    EXPECT_EQ(box->fClassType, kFusionClass);
    EXPECT_FALSE(dialogHost.Changed);
}

TEST_F(ClassDialogTest, BoochReattachesOnlyAroundParameterized)
{
    doc->Method = Notation::Booch;
    TEntity *box = addClass("Stack", 100, 100);
    box->fClassType = kSimpleClass;
    {
        TBoochClassAttributes dialog(dialogHost, *box, 1);
        EXPECT_EQ(dialog.TypeListBox->currentRow(), 0);
        dialog.TypeListBox->setCurrentRow(1);
        dialog.ParametersEdit->setText(QStringLiteral("T"));
        dialog.FormalBtn->setChecked(true);
        dialog.OKBtn->click();
    }
    EXPECT_EQ(box->fClassType, kParameterizedClass);
    EXPECT_EQ(box->ClassParameters(), "T");
    EXPECT_TRUE(box->fClassFormalParameter);
    EXPECT_EQ(dialogHost.reattaches, 1);

    box->fClassType = kMetaClass;
    dialogHost.reattaches = 0;
    TBoochClassAttributes dialog(dialogHost, *box, 1);
    dialog.TypeListBox->setCurrentRow(2);
    dialog.OKBtn->click();
    EXPECT_EQ(box->fClassType, kAggregateClass);
    EXPECT_EQ(dialogHost.reattaches, 0);
}

TEST_F(ClassDialogTest, RenameScopeAndItsCancel)
{
    doc->Method = Notation::OMT;
    TEntity *box = addClass("Order", 100, 100);
    addClass("Order", 300, 100);
    dialogHost.scope = 2;
    {
        TEntityAttributes dialog(dialogHost, *box);
        setName(dialog, "Purchase");
        dialog.OKBtn->click();
    }
    ASSERT_EQ(dialogHost.scopeAsked.size(), 1u);
    EXPECT_TRUE(dialogHost.scopeAsked[0].second); // another shape bears the old name
    EXPECT_EQ(dialogHost.renamesAll, 1);
    EXPECT_EQ(dialogHost.syncs, 1);
    EXPECT_EQ(box->fSequenceNumber, -1);

    dialogHost.scope = 0;
    dialogHost.Changed = false;
    TEntityAttributes dialog(dialogHost, *box);
    setName(dialog, "Sale");
    dialog.OKBtn->click();
    EXPECT_EQ(box->EntryName(), "Purchase");
    EXPECT_FALSE(dialogHost.Changed);
}

TEST_F(ClassDialogTest, CancelAfterTheDictionaryButtonChangesNothing)
{
    doc->Method = Notation::OMT;
    TEntity *box = addClass("Order", 100, 100);
    box->SetDisplayName("Order");
    dialogHost.dictionaryOpen = true;
    dialogHost.picked = "Sales:Invoice";
    TEntityAttributes dialog(dialogHost, *box);
    EXPECT_TRUE(dialog.DDSpeedButton->isEnabled());
    dialog.DDSpeedButton->click();
    EXPECT_EQ(dialog.EntryName->currentText(), QStringLiteral("Sales:Invoice"));
    EXPECT_EQ(dialog.DisplayName->text(), QStringLiteral("Invoice"));
    dialog.CancelBtn->click();
    EXPECT_EQ(box->EntryName(), "Order");
    EXPECT_EQ(box->DisplayName(), "Order");
    EXPECT_FALSE(dialogHost.Changed);
    EXPECT_EQ(dialogHost.New.EntryName, "Order");
}

TEST_F(ClassDialogTest, DisplayNameFollowsAnEmptyOneUntilTyped)
{
    doc->Method = Notation::OMT;
    TEntity *box = addClass("", 100, 100);
    TEntityAttributes dialog(dialogHost, *box);
    setName(dialog, "Ns:Order");
    EXPECT_FALSE(dialog.DisplayName->text().isEmpty());
    QKeyEvent key(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
    QApplication::sendEvent(dialog.DisplayName, &key);
    const QString typed = dialog.DisplayName->text();
    setName(dialog, "Other");
    EXPECT_EQ(dialog.DisplayName->text(), typed);
}

TEST_F(ClassDialogTest, EntityDetailsRunsOKAndAsksTheView)
{
    doc->itsFileType = "MERD";
    doc->Method = Notation::InformationEngineering;
    TEntity *entity = addClass("Customer", 100, 100);
    TEntityAttributes dialog(dialogHost, *entity);
    setName(dialog, "Client");
    dialog.DetailsBtnClick();
    EXPECT_EQ(dialogHost.detailsRequests, 1);
    EXPECT_EQ(entity->EntryName(), "Client");
    EXPECT_EQ(dialog.result(), 2);
}

// UML --------------------------------------------------------------------------------------------

TEST_F(ClassDialogTest, UMLAdaNewClassIsNamedFromItsPackageOrIdentifier)
{
    TEntity *box = addClass("", 100, 100);
    TUMLClassAttributes dialog(dialogHost, *box, 6);
    EXPECT_EQ(dialog.EntryName->currentText(), QStringLiteral("DefaultFromPackage"));
    EXPECT_FALSE(dialog.PageControl->isTabVisible(dialog.PageControl->indexOf(dialog.SpecificPage)));
    EXPECT_FALSE(dialog.PageControl->isTabVisible(dialog.PageControl->indexOf(dialog.InterfacesPage)));
    EXPECT_FALSE(dialog.PackageEdit->isHidden());
    dialog.OKBtn->click();
    EXPECT_EQ(box->EntryName(), "Class" + std::to_string(box->fIdentifier));
}

TEST_F(ClassDialogTest, UMLStereotypeFollowsInterfaceAndForm)
{
    TEntity *box = addClass("Shape", 100, 100);
    TUMLClassAttributes dialog(dialogHost, *box, 1);
    EXPECT_TRUE(dialog.PackageEdit->isHidden());
    EXPECT_EQ(dialog.StereotypeLabel->text(), QStringLiteral("None"));
    dialog.TypeListBox->setCurrentRow(5); // Interface
    dialog.TypeListBoxClick();
    EXPECT_EQ(dialogHost.New.Stereotype, "interface");
    dialog.TypeListBox->setCurrentRow(7); // Form
    dialog.TypeListBoxClick();
    EXPECT_EQ(dialogHost.New.Stereotype, "form");
    dialog.TypeListBox->setCurrentRow(0); // Simple Class
    dialog.TypeListBoxClick();
    EXPECT_EQ(dialogHost.New.Stereotype, "");
    dialogHost.New.Stereotype = "entity";
    dialog.TypeListBox->setCurrentRow(5);
    dialog.TypeListBoxClick();
    EXPECT_EQ(dialogHost.New.Stereotype, "entity");
    dialog.TypeListBox->setCurrentRow(1);
    dialog.TypeListBoxClick();
    EXPECT_FALSE(dialog.ParametersMemo->isHidden());
    dialog.OKBtn->click();
    EXPECT_EQ(box->StereoTypeText(), "entity");
    EXPECT_EQ(box->fClassType, kParameterizedClass);
    EXPECT_TRUE(dialogHost.TypeChanged);
    EXPECT_EQ(dialogHost.reattaches, 1);
}

TEST_F(ClassDialogTest, UMLComponentKeepsTheNameList)
{
    TEntity *box = addClass("Part", 100, 100);
    TUMLClassAttributes dialog(dialogHost, *box, 1);
    dialog.EntryName->addItem(QStringLiteral("Engine"));
    dialog.EntryName->addItem(QStringLiteral("Wheel"));
    dialog.EntryName->setEditText(QStringLiteral("Part"));
    dialog.TypeListBox->setCurrentRow(9); // UML Component
    dialog.TypeListBoxClick();
    EXPECT_EQ(dialog.EntryName->count(), 2);
    EXPECT_EQ(dialog.EntryName->currentText(), QStringLiteral("Part"));
    dialog.TypeListBox->setCurrentRow(0);
    dialog.TypeListBoxClick();
    EXPECT_EQ(dialog.EntryName->count(), 0); // no dictionary: nothing to list
    EXPECT_EQ(dialog.EntryName->currentText(), QStringLiteral("Part"));
}

TEST_F(ClassDialogTest, UMLAdaExternalSuppressesOnce)
{
    TEntity *box = addClass("Pkg", 100, 100);
    box->fClassPresentation = kPresentationNormal;
    {
        TUMLClassAttributes dialog(dialogHost, *box, 6);
        dialog.PropertyListBox->setCurrentRow(8); // External
        dialog.OKBtn->click();
    }
    EXPECT_EQ(box->fClassProperty, 9);
    EXPECT_EQ(box->fClassPresentation, kPresentationSuppressed);
    box->fClassPresentation = kPresentationNormal;
    TUMLClassAttributes dialog(dialogHost, *box, 6);
    dialog.OKBtn->click();
    EXPECT_EQ(box->fClassPresentation, kPresentationNormal);
}

TEST_F(ClassDialogTest, UMLSpecificPageFields)
{
    TEntity *box = addClass("Account", 100, 100);
    TUMLClassAttributes dialog(dialogHost, *box, 1);
    dialog.MultiplicityEdit->setValue(7);
    dialog.OtherPropertiesMemo->setText(QStringLiteral("persistent store"));
    dialog.ExportControl[2]->setChecked(true);
    dialog.Concurrency[2]->setChecked(true); // "Active" is code 4
    dialog.Persistence[0]->setChecked(true);
    dialog.OKBtn->click();
    EXPECT_EQ(box->fMultiplicity, 7);
    EXPECT_EQ(StrBlockText(box->fClassCardinality), "persistent store");
    EXPECT_EQ(box->fClassExportControl, 3);
    EXPECT_EQ(box->fClassConcurrency, 4);
    EXPECT_EQ(box->fClassPersistence, 1);
}

TEST_F(ClassDialogTest, WithACurrentDictionary)
{
    ResetDocumentSlots();
    TDataDoc dictionary;
    ASSERT_TRUE(dictionary.InitDocRef());
    ASSERT_EQ(CurrentDictionary(), &dictionary);
    ASSERT_NE(dictionary.AddEntry("Customer"), nullptr);

    // The entity's Details and Presentation need its entry.
    doc->itsFileType = "MERD";
    doc->Method = Notation::InformationEngineering;
    TEntity *entity = addClass("Customer", 100, 100);
    {
        TEntityAttributes dialog(dialogHost, *entity);
        EXPECT_TRUE(dialog.DetailsBtn->isEnabled());
        EXPECT_TRUE(dialog.PresentationBtn->isEnabled());
    }

    // An interface added without an entry gets one.
    doc->itsFileType = "CLAS";
    doc->Method = Notation::UML;
    dialogHost.dictionaryOpen = true;
    TEntity *box = addClass("Shape", 300, 100);
    {
        TUMLClassAttributes dialog(dialogHost, *box, 1);
        dialog.InterfaceComboBox->setEditText(QStringLiteral("IDraw"));
        dialog.AddInterfaceBtn->click();
        EXPECT_NE(dictionary.FindEntryID("IDraw"), 0);
        dialog.OKBtn->click();
    }
    EXPECT_EQ(box->InterfaceCount(), 1);

    // Ada: the package names the new class.
    TEntity *unnamed = addClass("", 500, 100);
    {
        TUMLClassAttributes dialog(dialogHost, *unnamed, 6);
        dialog.PackageEdit->setText(QStringLiteral("Billing.Accounts"));
        dialog.OKBtn->click();
    }
    EXPECT_EQ(unnamed->EntryName(), "Accounts");
    EXPECT_EQ(StrBlockText(unnamed->fClassSpace), "Billing.Accounts");
    ResetDocumentSlots();
}

// Interfaces and ports -----------------------------------------------------------------------------

TEST(ClassInterfaceEdits, ThreeLollipopsAlternateBesideTheClass)
{
    InterfaceRec record;
    const SRect extent{100, 100, 200, 160}; // middle height 130, left edge 100
    for (const char *name : {"IA", "IB", "IC"})
        ASSERT_TRUE(AppendInterface(record, name, extent));
    ASSERT_EQ(record.NumInterface, 3);
    const int expectedY[] = {130 + 18, 130 - 36, 130 + 36};
    for (int i = 0; i < 3; ++i) {
        const SRect &r = record.Items[static_cast<std::size_t>(i)].Rect;
        EXPECT_EQ((r.Left + r.Right) / 2, 60) << i;
        EXPECT_EQ((r.Top + r.Bottom) / 2, expectedY[i]) << i;
        EXPECT_EQ(r.Right - r.Left, 12);
        EXPECT_EQ(record.Items[static_cast<std::size_t>(i)].Side, 4);
    }
    RemoveInterface(record, 0);
    EXPECT_EQ(record.NumInterface, 2);
    EXPECT_EQ(record.Items[0].Name, "IB");
}

TEST(ClassInterfaceEdits, TheRecordNeverGrowsPastOneHundred)
{
    InterfaceRec record;
    for (int i = 0; i < kMaxInterfaces; ++i)
        ASSERT_TRUE(AppendInterface(record, "I" + std::to_string(i), SRect{0, 0, 10, 10}));
    LastError = 0;
    EXPECT_FALSE(AppendInterface(record, "One too many", SRect{0, 0, 10, 10}));
    EXPECT_EQ(LastError, kCustomMessage);
    EXPECT_EQ(record.NumInterface, kMaxInterfaces);
    LastError = 0;
}

TEST(ClassInterfaceEdits, PortStringsRoundTrip)
{
    EXPECT_EQ(MakePortString("p", 10, true), "p|RightMiddle|Left");
    EXPECT_EQ(MakePortString("q", 1, false), "q|TopMiddle|Right");
    const PortFields fields = ReadPortString("r|Nowhere|Right");
    EXPECT_EQ(fields.Name, "r");
    EXPECT_EQ(fields.Position, 0); // an unknown word reads as "TopLeft"
    EXPECT_FALSE(fields.FirstSide);
    EXPECT_EQ(MakePortString(std::string(300, 'n'), 0, true).size(), 200u);
}

TEST_F(ClassDialogTest, InterfacesAddRenameAndRemoveWithLines)
{
    dialogHost.dictionaryOpen = true;
    TEntity *box = addClass("Shape", 100, 100);
    TUMLClassAttributes dialog(dialogHost, *box, 1);
    EXPECT_TRUE(dialog.PageControl->isTabVisible(dialog.PageControl->indexOf(dialog.InterfacesPage)));
    for (const char *name : {"IDraw", "IPrint"}) {
        dialog.InterfaceComboBox->setEditText(QString::fromLatin1(name));
        dialog.AddInterfaceBtn->click();
    }
    ASSERT_EQ(dialog.InterfaceListBox->count(), 2);
    EXPECT_FALSE(dialog.RemoveInterfaceBtn->isEnabled());

    // Rename the second (no dictionary entry: only the list and the record change).
    dialog.InterfaceListBox->setCurrentRow(1);
    dialog.InterfaceListBoxClick();
    EXPECT_EQ(dialog.InterfaceComboBox->currentText(), QStringLiteral("IPrint"));
    dialog.InterfaceComboBox->setEditText(QStringLiteral("IOutput"));
    dialog.AddInterfaceBtn->click();
    EXPECT_EQ(dialog.InterfaceListBox->item(1)->text(), QStringLiteral("IOutput"));
    EXPECT_EQ(dialog.NewInterfaces().Items[1].Name, "IOutput");

    // Two lines end on the first lollipop; removing it lists both ends.
    const SRect circle = dialog.NewInterfaces().Items[0].Rect;
    const SPoint centre{static_cast<std::int16_t>((circle.Left + circle.Right) / 2),
                        static_cast<std::int16_t>((circle.Top + circle.Bottom) / 2)};
    TConnection *from = addConnection(box->fIdentifier, 0);
    from->SetPoints({centre, SPoint{0, 0}});
    TConnection *to = addConnection(0, box->fIdentifier);
    to->SetPoints({SPoint{0, 0}, centre});
    dialog.InterfaceListBox->setCurrentRow(0);
    dialog.InterfaceListBoxClick();
    dialog.RemoveInterfaceBtn->click();
    EXPECT_EQ(dialogHost.LineEndsToDetach().Count(), 2);
    EXPECT_EQ(dialog.NewInterfaces().NumInterface, 1);
    // Nothing reached the class yet, and Cancel forgets the ends to detach.
    EXPECT_EQ(box->InterfaceCount(), 0);
    dialog.CancelBtn->click();
    EXPECT_EQ(dialogHost.LineEndsToDetach().Count(), 0);
    EXPECT_EQ(box->InterfaceCount(), 0);
    EXPECT_EQ(from->fNode1ID, box->fIdentifier);
}

TEST_F(ClassDialogTest, InterfaceDefineOpensTheClassDetailsOfItsEntry)
{
    ResetDocumentSlots();
    TDataDoc dictionary;
    ASSERT_TRUE(dictionary.InitDocRef());
    ASSERT_NE(dictionary.AddEntry("IDraw"), nullptr);
    std::vector<DetailDialogRequest> shown;
    DictionaryCommandHooks.ShowDetailDialog.Replace([&](TDataDoc &, const DetailDialogRequest &request) {
        shown.push_back(request);
        // The class dialog renamed the entry.
        return DetailDialogResult{true, "IDrawable"};
    });
    dialogHost.dictionaryOpen = true;
    TEntity *box = addClass("Shape", 100, 100);
    TUMLClassAttributes dialog(dialogHost, *box, 1);
    for (const char *name : {"IDraw", "IPrint"}) {
        dialog.InterfaceComboBox->setEditText(QString::fromLatin1(name));
        dialog.AddInterfaceBtn->click();
    }
    dialog.InterfaceListBox->setCurrentRow(0);
    dialog.InterfaceListBoxClick();
    dialog.DefineBtn->click();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].Dialog, DetailDialog::EditClass);
    EXPECT_EQ(shown[0].EntryID, dictionary.FindEntryID("IDraw"));
    EXPECT_EQ(dialog.InterfaceListBox->item(0)->text(), QStringLiteral("IDrawable"));
    EXPECT_EQ(dialog.NewInterfaces().Items[0].Name, "IDrawable");
    // An interface whose entry is gone opens nothing.
    ASSERT_TRUE(dictionary.RemoveEntry("IPrint") || dictionary.FindEntryID("IPrint") == 0);
    dialog.InterfaceListBox->setCurrentRow(1);
    dialog.InterfaceListBoxClick();
    dialog.DefineBtn->click();
    EXPECT_EQ(shown.size(), 1u);
    DictionaryCommandHooks.ShowDetailDialog.Unregister();
    ResetDocumentSlots();
}

TEST_F(ClassDialogTest, InterfacesReachTheClassOnOKAndPendingTextIsOffered)
{
    dialogHost.dictionaryOpen = true;
    TEntity *box = addClass("Shape", 100, 100);
    SetMessageBoxHandler([this](const BoxRequest &request) {
        boxes.push_back(request.text);
        return BoxAnswer::Yes;
    });
    TUMLClassAttributes dialog(dialogHost, *box, 1);
    dialog.InterfaceComboBox->setEditText(QStringLiteral("IDraw"));
    dialog.OKBtn->click();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], "Add IDraw before closing dialog?");
    ASSERT_EQ(box->InterfaceCount(), 1);
    EXPECT_EQ(box->InterfaceName(1), "IDraw");
    ASSERT_NE(dialogHost.New.Interfaces, nullptr);
    EXPECT_EQ(dialogHost.New.Interfaces->NumInterface, 1);
    EXPECT_EQ(dialogHost.Old.Interfaces->NumInterface, 0);
}

TEST_F(ClassDialogTest, InterfacesPageHiddenWithoutADictionary)
{
    TEntity *box = addClass("Shape", 100, 100);
    TUMLClassAttributes dialog(dialogHost, *box, 1);
    EXPECT_FALSE(dialog.PageControl->isTabVisible(dialog.PageControl->indexOf(dialog.InterfacesPage)));
    EXPECT_TRUE(dialog.PageControl->isTabVisible(dialog.PageControl->indexOf(dialog.SpecificPage)));
}

TEST_F(ClassDialogTest, PortsAreEditedInTurnAndSurviveCancel)
{
    TEntity *box = addClass("Device", 100, 100);
    TUMLClassAttributes dialog(dialogHost, *box, 1);
    dialog.PortNameEdit->setText(QStringLiteral("in"));
    dialog.PortLocation[10]->click(); // Right Middle
    EXPECT_EQ(dialog.NameSideFirst->text(), QStringLiteral("Up"));
    dialog.NameSideFirst->setChecked(true);
    dialog.AddPortBtn->click();
    dialog.PortNameEdit->setText(QStringLiteral("out"));
    dialog.PortLocation[4]->click(); // Bottom Middle
    EXPECT_EQ(dialog.NameSideFirst->text(), QStringLiteral("Left"));
    dialog.NameSideSecond->setChecked(true);
    dialog.AddPortBtn->click();
    ASSERT_EQ(ListNameCount(box->fPortStrs), 2);
    EXPECT_EQ(GetListName(box->fPortStrs, 1), "in|RightMiddle|Left");
    EXPECT_EQ(GetListName(box->fPortStrs, 2), "out|BottomMiddle|Right");

    // Load the first, change it, click the second: the first keeps the change.
    dialog.PortListBox->setCurrentRow(0);
    dialog.PortListBoxClick();
    EXPECT_EQ(dialog.PortNameEdit->text(), QStringLiteral("in"));
    EXPECT_TRUE(dialog.PortLocation[10]->isChecked());
    dialog.PortNameEdit->setText(QStringLiteral("input"));
    dialog.PortListBox->setCurrentRow(1);
    dialog.PortListBoxClick();
    EXPECT_EQ(GetListName(box->fPortStrs, 1), "input|RightMiddle|Left");
    EXPECT_EQ(dialog.PortNameEdit->text(), QStringLiteral("out"));

    // An empty name adds nothing.
    dialog.PortListBox->setCurrentRow(-1);
    dialog.PortNameEdit->clear();
    dialog.AddPortBtn->click();
    EXPECT_EQ(ListNameCount(box->fPortStrs), 2);
    dialog.CancelBtn->click();
    EXPECT_EQ(ListNameCount(box->fPortStrs), 2);
}

// Through the properties command --------------------------------------------------------------------

namespace classpropdlg {

class ClassPropertiesCommandTest : public classmodeltest::ClassModelFixture {
protected:
    void SetUp() override
    {
        ClassModelFixture::SetUp();
        RegisterClassModelCommands();
        SetERDDialogRunner([this](QDialog &dialog) {
            ++dialogs;
            if (answer)
                answer(dialog);
            else
                dialog.reject();
            return dialog.result();
        });
    }
    void TearDown() override
    {
        SetERDDialogRunner(nullptr);
        ClassModelFixture::TearDown();
    }

    int dialogs = 0;
    std::function<void(QDialog &)> answer;
};

} // namespace classpropdlg

TEST_F(ClassPropertiesCommandTest, RenameUndoRedoThroughTheUMLDialog)
{
    make("CLAS", Notation::UML);
    TEntity *box = addClass("Order");
    doc->SelectedShape = box;
    answer = [](QDialog &dialog) {
        auto &uml = dynamic_cast<TUMLClassAttributes &>(dialog);
        uml.EntryName->setEditText(QStringLiteral("Purchase.Order"));
        uml.DisplayName->setText(QStringLiteral("Purchase Order"));
        uml.TypeListBox->setCurrentRow(2);
        uml.OKBtn->click();
    };
    TERDAttrCmd command(855, *view);
    command.Doit();
    EXPECT_EQ(dialogs, 1);
    EXPECT_TRUE(command.Changed);
    EXPECT_EQ(box->EntryName(), "Purchase~Order");
    EXPECT_EQ(box->DisplayName(), "Purchase Order");
    EXPECT_EQ(box->fClassType, kAggregateClass);
    command.Undoit();
    EXPECT_EQ(box->EntryName(), "Order");
    EXPECT_EQ(box->DisplayName(), "Order");
    EXPECT_EQ(box->fClassType, kSimpleClass);
    command.Redoit();
    EXPECT_EQ(box->EntryName(), "Purchase~Order");
    EXPECT_EQ(box->fClassType, kAggregateClass);
}

TEST_F(ClassPropertiesCommandTest, ChildDiagramNewAndNone)
{
    make("CLAS", Notation::UML);
    TEntity *box = addClass("Order");
    doc->SelectedShape = box;
    const std::int16_t level = box->fMyLevel;
    answer = [](QDialog &dialog) {
        auto &uml = dynamic_cast<TUMLClassAttributes &>(dialog);
        uml.DgmListBox->setCurrentRow(1); // New Diagram
        uml.DgmListBoxClick();
        uml.OKBtn->click();
    };
    {
        TERDAttrCmd command(855, *view);
        command.Doit();
        EXPECT_EQ(box->fExplosionType, kERDExplosion);
        EXPECT_GT(box->fChildDgm, 0);
        ASSERT_NE(doc->UsedDiagram(box->fChildDgm), nullptr);
        EXPECT_EQ(doc->UsedDiagram(box->fChildDgm)->ParentDiagramID, level);
        command.Commit();
    }
    answer = [](QDialog &dialog) {
        auto &uml = dynamic_cast<TUMLClassAttributes &>(dialog);
        uml.DgmListBox->setCurrentRow(0); // None
        uml.DgmListBoxClick();
        uml.OKBtn->click();
    };
    doc->SetCurrentLevel(box->fMyLevel);
    doc->SelectedShape = box;
    TERDAttrCmd command(855, *view);
    command.Doit();
    EXPECT_EQ(box->fExplosionType, kNoExplosion);
    EXPECT_EQ(box->fChildDgm, 0);
}

TEST_F(ClassPropertiesCommandTest, RelationAndEntityOpenTheirDialogs)
{
    make("MERD", Notation::Chen);
    TDgmShape *relation = addOfType(kRelationType, SRect{100, 100, 180, 140}, "owns");
    doc->SelectedShape = relation;
    QString caption;
    answer = [&caption](QDialog &dialog) {
        caption = dialog.windowTitle();
        auto &base = dynamic_cast<ClassDialogBase &>(dialog);
        base.EntryName->setEditText(QStringLiteral("holds"));
        base.OKBtn->click();
    };
    {
        TERDAttrCmd command(855, *view);
        command.Doit();
        EXPECT_EQ(caption, QStringLiteral("Relation Properties"));
        EXPECT_EQ(relation->EntryName(), "holds");
        command.Undoit();
        EXPECT_EQ(relation->EntryName(), "owns");
    }
    TEntity *entity = addClass("Customer", SRect{300, 100, 400, 160});
    doc->SelectedShape = entity;
    TERDAttrCmd command(855, *view);
    command.Doit();
    EXPECT_EQ(caption, QStringLiteral("Entity Properties"));
    EXPECT_EQ(entity->EntryName(), "holds");
    EXPECT_TRUE(ERDPropertiesDialogAvailable(*doc, *entity, 855));
    EXPECT_TRUE(ERDPropertiesDialogAvailable(*doc, *relation, 855));
}

TEST_F(ClassPropertiesCommandTest, GlobalRenameRenamesLikeNamedClasses)
{
    // A shape just placed is renamed alone without the scope question. The Properties menu
    // command marks the shape as placed before it runs this command; made here directly, the
    // classes are marked so as the menu would (that mark was why the test once renamed only one).
    for (const BoxAnswer scope : {BoxAnswer::Yes, BoxAnswer::No}) {
        make("CLAS", Notation::UML);
        doc->PromptGlobalRename = true;
        TEntity *first = addClass("Order");
        TEntity *second = addClass("Order", SRect{300, 100, 400, 160});
        TEntity *other = addClass("Invoice", SRect{500, 100, 600, 160});
        first->fFirstTime = second->fFirstTime = other->fFirstTime = false;
        doc->SelectedShape = first;
        std::vector<std::string> asked;
        MessageBoxHandler fixtureBoxes = SetMessageBoxHandler([&asked, scope](const BoxRequest &request) {
            asked.push_back(request.text);
            return scope; // Yes: every like-named class; No: this one only
        });
        answer = [](QDialog &dialog) {
            auto &uml = dynamic_cast<TUMLClassAttributes &>(dialog);
            uml.EntryName->setEditText(QStringLiteral("Purchase"));
            uml.OKBtn->click();
        };
        TERDAttrCmd command(855, *view);
        command.Doit();
        SetMessageBoxHandler(std::move(fixtureBoxes));
        ASSERT_FALSE(asked.empty());
        EXPECT_NE(asked.front().find("Multiple occurrences"), std::string::npos) << asked.front();
        EXPECT_TRUE(command.Changed);
        EXPECT_EQ(first->EntryName(), "Purchase");
        EXPECT_EQ(second->EntryName(), scope == BoxAnswer::Yes ? "Purchase" : "Order");
        EXPECT_EQ(other->EntryName(), "Invoice");
    }
}
