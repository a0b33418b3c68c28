// What the object dialogs take from and give to the current dictionary: the entries of an
// object's operations, "Details" on an operation, and the names offered to Sequence messages and
// to couples, read from the class entries.

#include "AppTestSupport.h"
#include "ObjectTestSupport.h"

#include "app/documents/DocumentSlots.h"
#include "diagram/services/DiagramEditServices.h"
#include "dictionary/DictionaryFormApi.h"
#include "dictionary/services/DictionaryWindowServices.h"
#include "dictionary/composition/MemberLists.h"
#include "dictionary/current/EntryCombos.h"
#include "dictionary/document/TDictDoc.h"
#include "dictionary/services/DictionaryCommandServices.h"
#include "objecttask/object/ObjectOperationEntries.h"
#include "objecttask/object/ObjectPropertyDialogs.h"
#include "objecttask/object/TObjAttrCmd.h"
#include "runtime/messages/MsgB.h"
#include "runtime/records/NameList.h"
#include "shapes/base/ShapeTypes.h"
#include "shapes/structured/TCouple.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

#include <functional>
#include <string>
#include <vector>

using namespace objtest;

namespace objectpropsdictionarytest {

// The order of the box is kept, so the comparisons in the tests check the sorting of the names as
// well as which names are offered.
std::vector<std::string> items(const QComboBox *box)
{
    std::vector<std::string> names;
    for (int i = 0; i < box->count(); ++i)
        names.push_back(box->itemText(i).toStdString());
    return names;
}

// Adds a current dictionary to the object fixture. The dictionary is a real document, while the
// windows that would wait for a user are replaced through hooks and a dialog runner.
class ObjectPropsDictionaryTest : public ObjectFixture {
protected:
    void SetUp() override
    {
        ObjectFixture::SetUp();
        boxes = std::make_unique<apptest::BoxRecorder>();
        // The slots are emptied before the new dictionary registers itself, so that it becomes the
        // current one, which the assertion below confirms.
        ResetDocumentSlots();
        dictionary = std::make_unique<TDataDoc>();
        ASSERT_TRUE(dictionary->InitDocRef());
        ASSERT_EQ(CurrentDictionary(), dictionary.get());
        // The name boxes of "Data" list the current dictionary's entries of a kind.
        DiagramEditHooks.EntryNamesOfKinds.Replace([](std::int32_t mask) {
            // The dictionary is looked up at each call and not captured, because a test may
            // replace it while the hook stays installed. With no current dictionary the box is
            // simply empty.
            const TDataDoc *current = CurrentDictionary();
            return current ? EntryNamesOfKinds(*current, static_cast<std::uint32_t>(mask)) : std::vector<std::string>();
        });
    }
    void TearDown() override
    {
        // The hooks go first, since some hold lambdas that refer to variables of a finished test.
        // View and document follow, and the slots are emptied while the dictionary still exists.
        ResetDictionaryCommandHooks();
        DiagramEditHooks.EntryNamesOfKinds.Unregister();
        DictionaryWindowHooks.ShowEntriesDialog.Unregister();
        view.reset();
        doc.reset();
        ResetDocumentSlots();
        dictionary.reset();
        boxes.reset();
        ObjectFixture::TearDown();
    }

    // A document of the view that the dictionary lists.
    void makeListed(std::int16_t method)
    {
        make(method);
        // The document's file name and the name given to the dictionary below have to agree, for
        // that is how the dictionary knows the document as one of its own.
        doc->fFilename = platform::FilePath::fromQString(fDir.filePath("Bank.OBJ"));
        std::int32_t number = 0;
        std::string name = "Bank.OBJ";
        dictionary->AddDocRef(number, name, "MOBJ");
        // The number is filled in by the call and stays 0 if the document was not listed. A
        // failure here leaves this helper but not the test that called it.
        ASSERT_GT(number, 0);
    }

    // The entry belongs to the dictionary, so the pointer is good only as long as that dictionary
    // is.
    TDDEntry *entry(const std::string &name, std::uint32_t type, const std::string &definition,
                    const std::string &composition = {})
    {
        TDDEntry *made = dictionary->AddEntry(name);
        made->Type = static_cast<std::int32_t>(type);
        made->Definition = definition;
        made->Composition = composition;
        return made;
    }

    template <class Dialog>
    void edit(TDgmShape &shape, const std::function<void(Dialog &)> &fill)
    {
        // The runner takes the place of showing the dialog: it lets the caller fill in the fields
        // and then presses OK, so that the dialog's own checks and storing take part. A dialog of
        // another type is left alone.
        SetObjectDialogRunner([&](QDialog &dialog) {
            if (auto *wanted = dynamic_cast<Dialog *>(&dialog)) {
                fill(*wanted);
                wanted->OKBtnClick();
            }
            // Whether the dialog was accepted is asked of the dialog and not assumed, so a refused
            // OK reaches the command as such.
            return dialog.result();
        });
        // The shape is handed to the command directly, which spares the tests a selection in the
        // view.
        TObjAttrCmd command(kPropertiesCommand, *view);
        command.fShape = &shape;
        command.Doit();
    }

    std::unique_ptr<apptest::BoxRecorder> boxes;
    std::unique_ptr<TDataDoc> dictionary;
};

// Types two operations into the dialog, one without an entry and one with, and looks at what the
// dictionary holds afterwards, once with automatic entries on and once off.
TEST_F(ObjectPropsDictionaryTest, NamedOperationsGetEntriesThatTheClassListsWhenAutoEntryIsOn)
{
    struct Case {
        bool autoEntry;
        bool entryMade;
    };
    for (const Case c : {Case{true, true}, Case{false, false}}) {
        // Each round needs a fresh dictionary, or the entry made in the first would still be found
        // in the second. The slots are emptied first, since the assignment destroys the dictionary
        // they knew.
        ResetDocumentSlots();
        dictionary = std::make_unique<TDataDoc>();
        ASSERT_TRUE(dictionary->InitDocRef());
        makeListed(ObjectView::Standard);
        doc->AutoEntry = c.autoEntry;
        TDDEntry *account = entry("Account", entrykind::Class, "");
        // An operation whose entry exists is listed in the class all the same.
        entry("Account.Close", entrykind::Operation, "");
        TObj *object = addObject("Account", {200, 200});
        // Typing names the current row. The New button then opens another row, so Close becomes a
        // second operation and does not overwrite Deposit.
        edit<TObjectAttributes>(*object, [](TObjectAttributes &d) {
            d.OperationEdit->setText("Deposit");
            d.NewBtnClick();
            d.OperationEdit->setText("Close");
        });
        EXPECT_EQ(dictionary->FindEntryID("Account.Deposit") != 0, c.entryMade) << c.autoEntry;
        // The class definition is read back as full names, hence Account.Deposit and not Deposit.
        // With the option off the list stays empty, although Account.Close has an entry.
        const std::vector<std::string> listed = ParseOperationNames(account->Definition, true);
        const std::vector<std::string> expected = c.entryMade
                                                      ? std::vector<std::string>{"Account.Deposit", "Account.Close"}
                                                      : std::vector<std::string>{};
        EXPECT_EQ(listed, expected) << c.autoEntry;
        if (c.entryMade) {
            const TDDEntry *made = dictionary->EntryAt(dictionary->FindEntryID("Account.Deposit"));
            ASSERT_NE(made, nullptr);
            // The type is a set of bits, so the kind is tested with a mask and not by equality.
            EXPECT_TRUE(static_cast<std::uint32_t>(made->Type) & entrykind::Operation);
        }
    }
}

TEST_F(ObjectPropsDictionaryTest, DetailsOpensTheOperationsEntryAndIsOnlyThereWithAnEntry)
{
    makeListed(ObjectView::Standard);
    entry("Account", entrykind::Class, "Account.Deposit\r#");
    entry("Account.Deposit", entrykind::Operation, "");
    std::vector<std::string> shown;
    // Notes the entry asked for instead of opening the detail window. The vector is compared after
    // the dialog has closed, so a second, unwanted opening would show too.
    DictionaryCommandHooks.ShowDetailDialog.Replace([&shown](TDataDoc &, const DetailDialogRequest &request) {
        shown.push_back(request.EntryName);
        return DetailDialogResult{};
    });
    TObj *object = addObject("Account", {200, 200});
    // The number passed is the row after which the new one goes: 0 makes row 1 and 1 makes row 2.
    // Rows count from 1 when they are named.
    NewObjectOperation(*object, 0);
    NameObjectOperation(*object, 1, "Deposit", true, false, false);
    NewObjectOperation(*object, 1);
    NameObjectOperation(*object, 2, "Audit", true, false, false);
    edit<TObjectAttributes>(*object, [](TObjectAttributes &d) {
        // The dialog opens on the first row, whose name together with the object's gives
        // Account.Deposit, which is an entry.
        EXPECT_TRUE(d.OperDDSpeedButton->isEnabled());
        EXPECT_TRUE(d.DetailsBtn->isEnabled());
        d.DetailsBtnClick();
        d.SelectOperation(2);
        EXPECT_FALSE(d.DetailsBtn->isEnabled()); // "Account.Audit" is no entry
    });
    EXPECT_EQ(shown, std::vector<std::string>{"Account.Deposit"});

    // A document the dictionary does not list has neither button.
    make(ObjectView::Standard);
    TObj *other = addObject("Account", {200, 200});
    // The dictionary and its Account entry are still there; what differs is that this document was
    // never added to it. The pick button is then disabled, while the Details button is hidden
    // altogether.
    edit<TObjectAttributes>(*other, [](TObjectAttributes &d) {
        EXPECT_FALSE(d.OperDDSpeedButton->isEnabled());
        EXPECT_TRUE(d.DetailsBtn->isHidden());
    });
}

TEST_F(ObjectPropsDictionaryTest, AnOperationPickedInTheDictionaryMustBeAnOperationName)
{
    makeListed(ObjectView::Standard);
    entry("Account", entrykind::Class, "");
    std::string preselected, answer;
    // Plays the window in which an entry is picked: it keeps the name it was opened on and hands
    // back the current case's answer as if the user had chosen it.
    DictionaryWindowHooks.ShowEntriesDialog.Replace([&](TDataDoc &, const std::string *preselect, std::string &chosen) {
        preselected = preselect ? *preselect : std::string();
        chosen = answer;
        return true;
    });
    TObj *object = addObject("Account", {200, 200});
    struct Case {
        const char *chosen;
        const char *operation; // what the row holds afterwards
        bool refused;
    };
    // The order matters. The first case puts Audit into the row, and the two refused ones must
    // leave it there, so each of them expects the earlier name.
    const Case cases[] = {
        {"Account.Audit", "Audit", false},
        {"Account", "Audit", true},        // a class is no operation
        {"Account-Opened", "Audit", true}, // nor an event
    };
    std::vector<std::string> rows;
    edit<TObjectAttributes>(*object, [&](TObjectAttributes &d) {
        for (const Case &c : cases) {
            answer = c.chosen;
            // Emptied for each case, so that a refusal shown for one is not taken for the next.
            boxes->seen.clear();
            d.OperDDSpeedButtonClick();
            // The window opens on the class, written in capitals, and does so even when the row
            // already holds an operation.
            EXPECT_EQ(preselected, "ACCOUNT") << c.chosen;
            EXPECT_EQ(d.OperationEdit->text().toStdString(), c.operation) << c.chosen;
            std::string refusal;
            GetMessageText(2603, refusal);
            // Only the text of the refusal is looked for, inside whatever the first box says. An
            // accepted name must not bring it up, so the check works in both directions.
            EXPECT_EQ(!boxes->seen.empty() && boxes->seen[0].text.find(refusal) != std::string::npos, c.refused)
                << c.chosen;
        }
    });
    // After OK the object itself holds the name from the row, and the refused picks have left no
    // trace in its record.
    ObjOperationRec first;
    GetObjOperation(object->fOperationRecs, 1, first);
    EXPECT_EQ(first.Name, "Audit");
}

TEST_F(ObjectPropsDictionaryTest, SequenceMessagesOfferTheTargetClasssOperationsOrEvents)
{
    makeListed(ObjectView::Sequence);
    // In a class definition each member ends with a carriage return and the list with a number
    // sign; a dot after the class name marks an operation and a hyphen an event. The caret in the
    // composition of Account names the class it inherits from.
    entry("Base", entrykind::Class, "Base.Audit\rBase-Closed\r#");
    entry("Account", entrykind::Class, "Account.withdraw\rAccount.Deposit(amount)\rAccount-Opened\r#", "^Base");
    // A class without an entry yields an empty list and no error.
    EXPECT_TRUE(MessageNameList("Nobody", true).empty());

    TObj *from = addObject("Clerk", {100, 68});
    TObj *to = addObject("Account", {300, 68});
    // The message runs from Clerk to Account, so Account is the target whose names are offered.
    // Clerk has no entry here and could add none.
    TObjConnect *line = addMessage("", from, to, {{100, 150}, {300, 150}});
    line->fEntryType = 103;
    std::vector<std::string> operations, events;
    edit<TObjConnectionAttributes>(*line, [&](TObjConnectionAttributes &d) {
        operations = items(d.EntryName);
        // The operations are read before the switch, because the same box is refilled with the
        // events.
        d.EventRadio->setChecked(true);
        d.OperationEventChange();
        events = items(d.EntryName);
        // The switch leaves the class name and the hyphen in the box, so that a user has just the
        // event's own name to add.
        EXPECT_EQ(d.EntryName->currentText(), "Account-");
        d.EntryName->setEditText("Account-Opened");
    });
    // Inherited (as the base names them) and own (without the class), sorted ignoring case.
    EXPECT_EQ(operations, (std::vector<std::string>{"Base.Audit", "Deposit", "withdraw"}));
    // The same rule holds for events: Base-Closed keeps its class because it is inherited, while
    // Opened loses it.
    EXPECT_EQ(events, (std::vector<std::string>{"Base-Closed", "Opened"}));
    EXPECT_EQ(line->EntryName(), "Account-Opened");
    // The type started at 103 and has to follow the choice made in the dialog.
    EXPECT_EQ(line->fEntryType, 19);
}

// Checks first the list of names by itself for three kinds of message, then the dialog that shows
// it.
TEST_F(ObjectPropsDictionaryTest, CouplesOfferTheOperationsAtTheEndsOfTheirMessage)
{
    makeListed(ObjectView::Communication);
    entry("Vault", entrykind::Class, "Vault.Open\rVault.Lock\r#");
    entry("Teller", entrykind::Class, "Teller.Count\r#");
    entry("Printer", entrykind::Class, "Printer.Print\r#");
    entry("Receipt", 1, "");
    entry("Amount", 1024, "");
    TObj *teller = addObject("Teller", {100, 200});
    TObj *vault = addObject("Vault", {300, 200});
    TObjConnect *attached = addMessage("m", teller, vault, {{136, 200}, {264, 200}});
    // The same call with no objects gives lines whose ends hang free, so that the termination name
    // is the one clue to what they reach.
    TObjConnect *loose = addMessage("n", nullptr, nullptr, {{100, 300}, {300, 300}});
    loose->SetTerminationName("Printer");
    TObjConnect *toData = addMessage("d", nullptr, nullptr, {{100, 400}, {300, 400}});
    toData->SetTerminationName("Receipt");
    // Each call adds another couple to the diagram. It knows its message by the identifier alone,
    // which is all that the name list needs to find the ends.
    const auto coupleOn = [&](TObjConnect *line) {
        auto *couple = static_cast<TCouple *>(addShape(*doc, kCoupleType, ""));
        couple->fLinkID = line->fIdentifier;
        couple->fRelativeLinkPos = 0.5f;
        couple->fDataType = 4;
        couple->fCoupleType = 4;
        return couple;
    };
    struct Case {
        TObjConnect *line;
        std::vector<std::string> names;
    };
    // For the attached message the operations of both ends are merged and sorted: Count comes from
    // Teller, Lock and Open from Vault.
    const Case cases[] = {
        {attached, {"Count", "Lock", "Open"}},
        {loose, {"Print"}},    // neither end attached: what the termination name names
        {toData, {"Receipt"}}, // a data entry offers itself
    };
    for (const Case &c : cases)
        EXPECT_EQ(CoupleNameList(*doc, *coupleOn(c.line)), c.names) << c.line->EntryName();

    // "Data" lists the data entries instead, and an operation type brings the operations back.
    TCouple *couple = coupleOn(attached);
    edit<TBoochCoupleAttributes>(*couple, [](TBoochCoupleAttributes &d) {
        // The two switches below show that the box is rebuilt each time the type changes and keeps
        // nothing of the earlier list.
        EXPECT_EQ(items(d.EntryName), (std::vector<std::string>{"Count", "Lock", "Open"}));
        d.TypeListBox->setCurrentRow(5);
        // Amount appears and Receipt does not, so the list depends on the kind of the entry. These
        // names come through the hook installed in SetUp.
        EXPECT_EQ(items(d.EntryName), std::vector<std::string>{"Amount"});
        d.TypeListBox->setCurrentRow(1);
        EXPECT_EQ(items(d.EntryName), (std::vector<std::string>{"Count", "Lock", "Open"}));
        d.EntryName->setEditText("Lock");
    });
    EXPECT_EQ(couple->EntryName(), "Lock");
    // The couple began with type 4; picking row 1 of the list has to be stored along with the
    // name.
    EXPECT_EQ(couple->fCoupleType, 5);
}

} // namespace objectpropsdictionarytest
