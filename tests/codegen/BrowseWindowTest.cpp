/*
 * Tests a class browser: first its plain rules (row lookup, markers, button states, default member
 * text), then the live window over a small dictionary held in memory. The window tests share one
 * fixture, which builds the dictionary, binds a browse document to it and records message box
 * texts. A test sets a selection, calls a button handler or feeds the Entry Name dialog, then
 * reads the outcome from the dictionary, the list views and the global LastError. The selection
 * has to come first, because the handlers work on the active panel and its selected row.
 */
#include "AppTestSupport.h"

#include "app/core/AppGlobals.h"
#include "app/core/TApp.h"
#include "app/core/TFrameForm.h"
#include "app/core/DocumentFactory.h"
#include "app/documents/DocumentSlots.h"
#include "app/core/FrameDocuments.h"
#include "app/options/AppOptions.h"
#include "codegen/CodeGenParts.h"
#include "codegen/browse/TBrowseDoc.h"
#include "codegen/browse/TBrowseForm.h"
#include "codegen/browse/TNameEntry.h"
#include "codegen/codewindows/CodeWindowParts.h"
#include "dictionary/files/CodeWindowBinding.h"
#include "dictionary/document/TDictDoc.h"
#include "dictionary/services/DictionaryCommandServices.h"
#include "dictionary/view/TDictView.h"
#include "platform/CodePage.h"
#include "runtime/messages/MsgB.h"
#include "runtime/services/ServiceSlot.h"
#include "runtime/services/ServiceTable.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace browse_window_test {

using Names = std::vector<std::string>;

// --- Rows of the member lists -----------------------------------------------------------------------

// A browse document is made by the browse window's parts whichever of the code window parts and
// the browse parts is wired first: neither registers over the other.
TEST(BrowseKind, IsTheBrowseDocumentInEitherWiringOrder)
{
    for (const bool browseFirst : {false, true}) {
        SCOPED_TRACE(browseFirst ? "browse parts first" : "code window parts first");
        // The registrations made so far are moved out of the way so that this pass works with its
        // own two, and old refusals are dropped so that those read below come from this pass.
        SetAsideServiceTables();
        ClearRefusedServiceRegistrations();
        if (browseFirst) {
            RegisterBrowseWindow();
            RegisterCodeWindowParts();
        } else {
            RegisterCodeWindowParts();
            RegisterBrowseWindow();
        }
        // The maker is looked up while this pass's tables are in place. An empty maker gives a
        // null document, and dynamic_cast of null is null, so an unregistered kind fails the check
        // below without a crash.
        const DocumentMaker maker = DocumentKindMaker(DocumentKind::Browse);
        const std::unique_ptr<TDocument> document = maker ? maker(nullptr, DocumentKind::Browse) : nullptr;
        const bool madeByBrowseParts = dynamic_cast<TBrowseDoc *>(document.get()) != nullptr;
        // The refusals are copied and the tables put back before the first expectation, so later
        // tests find the usual registrations whatever happens here.
        const std::vector<std::string> refused = RefusedServiceRegistrations();
        PutBackServiceTables();
        ClearRefusedServiceRegistrations();
        EXPECT_TRUE(madeByBrowseParts);
        for (const std::string &entry : refused)
            EXPECT_EQ(entry.find("ServiceTable"), std::string::npos) << entry;
    }
}

// The first row begins 6 pixels down, and the pixels above it count as row 1 too. With rows 18
// high, y = 23 gives (23 - 6) / 18 = 0 full rows above, so row 1, while y = 24 gives 1, so row 2.
// A point far below, y = 400, is held to the last row, 3, and an empty list gives 0, meaning no
// row.
TEST(BrowseRows, ClicksFindTheirRowIncludingTheTopSixPixels)
{
    const struct {
        const char *what;
        int y, rowHeight, rows;
        int row;
    } cases[] = {
        {"top edge of the list", 0, 18, 3, 1},  {"inside the first 6 pixels", 5, 18, 3, 1},
        {"end of the first row", 23, 18, 3, 1}, {"start of the second row", 24, 18, 3, 2},
        {"below the last row", 400, 18, 3, 3},  {"an empty list", 10, 18, 0, 0},
    };
    for (const auto &c : cases)
        EXPECT_EQ(BrowseRowAt(c.y, c.rowHeight, c.rows), c.row) << c.what;
}

// Item indexes start at 0 and rows at 1, and a marker takes an index but no row. The markers here
// stand at 0, 3 and 4, so rows 1 to 3 are the items 1, 2 and 5.
TEST(BrowseRows, MarkersAreNoRowsButStandBeforeTheNext)
{
    const Names items{"*", "id", "name", "@", "*", "owner"};
    EXPECT_EQ(BrowseRowCount(items), 3);
    EXPECT_EQ(BrowseItemOfRow(items, 1), 1);
    EXPECT_EQ(BrowseItemOfRow(items, 3), 5);
    // Row 4 is past the end. The answer is -1 because 0 is a valid item index.
    EXPECT_EQ(BrowseItemOfRow(items, 4), -1);
    EXPECT_EQ(BrowseRowMarks(items, 1), "*");
    EXPECT_EQ(BrowseRowMarks(items, 2), "");
    // Adjacent markers are joined in list order and belong to the row after them, so "owner" gets
    // both.
    EXPECT_EQ(BrowseRowMarks(items, 3), "@*");
    EXPECT_TRUE(IsBrowseMarker("\xAE"));
}

// --- The buttons' rule ------------------------------------------------------------------------------

TEST(BrowseButtons, EnablingFollowsListSelectionProtectionAndLanguage)
{
    using S = BrowseButtonStates;
    // Fills the inputs that vary between the cases; the rest keep their defaults, and the special
    // cases adjust a field afterwards. The labels in the table give the language numbers: 1 is
    // C++, 2 Pascal, 3 Java, 6 Ada, 8 SQL and 9 Fortran.
    const auto inputs = [](BrowsePanel panel, bool classSelected, bool member, std::int16_t language) {
        BrowseButtonInputs in;
        in.Bound = true;
        in.Panel = panel;
        in.ClassSelected = classSelected;
        in.ClassKinds = entrykind::Class;
        in.MemberSelected = member;
        in.Language = language;
        return in;
    };
    BrowseButtonInputs isProtected = inputs(BrowsePanel::Class, true, false, 1);
    isProtected.Protected = true;
    BrowseButtonInputs unbound = inputs(BrowsePanel::Class, true, false, 1);
    unbound.Bound = false;
    BrowseButtonInputs readOnly = inputs(BrowsePanel::Class, true, false, 1);
    readOnly.TextReadOnly = true;
    BrowseButtonInputs noGenerate = inputs(BrowsePanel::Class, true, false, 1);
    noGenerate.NamespaceAccess = 2;
    BrowseButtonInputs module = inputs(BrowsePanel::Class, true, false, 6);
    module.ClassKinds = 1; // MODULE
    BrowseButtonInputs moduleSQL = module;
    moduleSQL.Language = 8;
    // S{} means every button is off. The selected C++ class turns on all six flags, and the other
    // rows are best read against it: read-only text drops the last two, Fortran or a namespace
    // without generation drops the last, and a module or a member row drops the second. The
    // effects add up, so a module in SQL loses both the second and the last.
    const struct {
        const char *what;
        BrowseButtonInputs in;
        S out;
    } cases[] = {
        {"protected dictionary", isProtected, S{}},
        {"no dictionary", unbound, S{}},
        {"class list, nothing selected", inputs(BrowsePanel::Class, false, false, 1),
         S{true, false, false, false, false, false}},
        {"class list, a C++ class", inputs(BrowsePanel::Class, true, false, 1), S{true, true, true, true, true, true}},
        {"class list, a Fortran class", inputs(BrowsePanel::Class, true, false, 9),
         S{true, true, true, true, true, false}},
        {"read-only text", readOnly, S{true, true, true, true, false, false}},
        {"namespace without generation", noGenerate, S{true, true, true, true, true, false}},
        {"an Ada module", module, S{true, false, true, true, true, true}},
        {"a module in SQL", moduleSQL, S{true, false, true, true, true, false}},
        {"operation row in C++", inputs(BrowsePanel::Operation, true, true, 1), S{true, false, true, true, true, true}},
        {"operation row in Java", inputs(BrowsePanel::Operation, true, true, 3),
         S{true, false, true, true, true, false}},
        {"operation list, no row", inputs(BrowsePanel::Operation, true, false, 1),
         S{true, false, false, false, false, false}},
        {"attribute row in C++", inputs(BrowsePanel::Attribute, true, true, 1),
         S{true, false, true, true, true, false}},
        {"attribute row in Pascal", inputs(BrowsePanel::Attribute, true, true, 2),
         S{true, false, true, true, true, false}},
        {"the text", inputs(BrowsePanel::Text, true, false, 1), S{}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(BrowseButtonRule(c.in), c.out) << c.what;
}

// --- Default details and the type list ---------------------------------------------------------------

TEST(EntryNameDetails, NewMembersStartWithTheirLanguagesDetails)
{
    // A details block runs from its "#...Details" line to "##", with a bare \r between lines and
    // none at the end. Where a type is filled in, attributes get the language's integer type and
    // operations get void; Delphi, Ada and REALBasic operations keep an empty DataType. PHP has no
    // DataType line, and languages 8 and 9 get no block.
    const struct {
        std::int16_t language;
        bool attribute;
        std::string text;
    } cases[] = {
        {1, true, "#C++Details\rDataType: int\rAccess: public\r##"},
        {1, false, "#C++Details\rDataType: void\rAccess: public\r##"},
        {2, false, "#DelphiDetails\rDataType:\rAccess: public\r##"},
        {3, true, "#JavaDetails\rDataType: int\rAccess: public\r##"},
        {4, true, "#PhpDetails\rAccess: public\r##"},
        {4, false, "#PhpDetails\rAccess: public\r##"},
        {5, true, "#VisualBasicDetails\rDataType: Integer\rAccess: public\r##"},
        {6, true, "#AdaDetails\rDataType: Integer\rAccess: public\r##"},
        {6, false, "#AdaDetails\rDataType:\rAccess: public\r##"},
        {11, true, "#CSharpDetails\rDataType: int\rAccess: default\r##"},
        {11, false, "#CSharpDetails\rDataType: void\rAccess: default\r##"},
        {13, false, "#REALBasicDetails\rDataType:\rAccess: public\r##"},
        {8, true, ""},
        {9, false, ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(NewMemberDetails(c.language, c.attribute), c.text)
            << c.language << (c.attribute ? " attribute" : " operation");
}

TEST(EntryNameDetails, TypeListFollowsTheListOrderAndSelectsTheLastClassLikeKind)
{
    int selected = -1;
    // The second argument is an output: the index of the item to select. The kinds start at index
    // 1, and the last class-like one, FORM at 4, is chosen.
    const Names items = EntryNameTypeItems(entrykind::ClassLike, selected);
    ASSERT_EQ(items.size(), 5u);
    EXPECT_EQ(items[1], "CLASS");
    EXPECT_EQ(items[2], "INTERFACE");
    EXPECT_EQ(items[3], "COMPONENT");
    EXPECT_EQ(items[4], "FORM");
    EXPECT_EQ(selected, 4);
    // selected still holds 4 from the call above, so reading 0 shows that the function sets it
    // even when nothing class-like is listed.
    const Names moduleOnly = EntryNameTypeItems(1, selected);
    EXPECT_EQ(moduleOnly.size(), 2u);
    EXPECT_EQ(selected, 0) << "MODULE selects nothing";
}

// --- The window over a dictionary ---------------------------------------------------------------------

class BrowseWindow : public apptest::FrameFixture {
protected:
    // Runs before each test on a new fixture object, so edits to the dictionary don't reach the
    // next test. The slots, options, message handler and registered kinds are shared by the whole
    // process, so they are reset here and undone in TearDown.
    void SetUp() override
    {
        FrameFixture::SetUp();
        ResetDocumentSlots();
        AppOptions.reset();
        CreateAppOptions();
        InstallDocumentCommands();
        RegisterCodeGenParts();
        // Every box is answered Yes at once and its text kept, so no test waits for a user and a
        // refusal can be checked by its wording. The lambda captures this fixture, so the handler
        // must be removed before the fixture goes.
        SetMessageBoxHandler([this](const BoxRequest &request) {
            boxes.push_back(request.text);
            return BoxAnswer::Yes;
        });
        dictionary = std::make_unique<TDataDoc>();
        dictionary->IDocument();
        ASSERT_TRUE(dictionary->InitDocRef());
        CurrentDictionarySlot = std::int16_t(DictionarySlots.SlotOf(dictionary.get()));
        dictionary->SetNewDocumentDefaults();
        // Language 1 gives new members the C++ details block. Tests that need another language
        // overwrite this default.
        dictionary->fDefaults.Language = 1;
        dictionary->fState.ConfirmDeletes = false;
        // Definition lists the operations, one per \r line, up to the details block. Composition
        // joins the attributes with " + "; a leading "*" is a marker and "^" names the base class.
        // Of Shape's members only draw and id get entries of their own. move and name exist just
        // as names in Shape, and the tests for missing entries rely on that.
        add("Shape", entrykind::Class, "draw\rmove\r#C++Details\r##", "*id + name");
        add("Shape.draw", entrykind::Operation, "#C++Details\rDataType: void\r##");
        add("Shape'id", entrykind::Attribute);
        add("Circle", entrykind::Class, "area", "^Shape + radius");
        add("Drawable", entrykind::Interface, "", "");
        // Table and Circle$size are not class-like, so neither is in the class list at first.
        // Table serves the test that widens the type filter, Circle$size the one that positions on
        // a property.
        add("Table", entrykind::Entity, "", "key");
        add("Circle$size", entrykind::Property);
        form = new TBrowseForm;
        form->resize(700, 500);
        doc = form->BrowseDocument();
        ASSERT_TRUE(doc);
        doc->BindDictionary(dictionary.get());
        doc->UpdateBrowseWindow(true);
    }
    // The form goes before the dictionary because its document still points there. This also runs
    // when an ASSERT has stopped SetUp early; form may then still be null, and deleting null does
    // nothing.
    void TearDown() override
    {
        delete form;
        dictionary.reset();
        SetMessageBoxHandler(nullptr);
        for (auto kind : {DocumentKind::Text, DocumentKind::Code, DocumentKind::Browse, DocumentKind::Specification,
                          DocumentKind::Test})
            UnregisterDocumentKind(kind);
        UnregisterDocumentWindowKind(DocumentWindowKind::Code);
        UnregisterDocumentWindowKind(DocumentWindowKind::Browse);
        ResetDictionaryCommandHooks();
        ResetDocumentSlots();
        AppOptions.reset();
        FrameFixture::TearDown();
    }

    // Writes the fields directly and so skips the list upkeep done by the Entry Name dialog:
    // adding "Shape'origin" this way does not put it into Shape's Composition. The visibility
    // update comes after the type is set, so it works on the finished entry.
    TDDEntry *add(const std::string &name, std::uint32_t type, const std::string &definition = {},
                  const std::string &composition = {})
    {
        TDDEntry *e = dictionary->AddEntry(name);
        e->Type = std::int32_t(type);
        e->Definition = definition;
        e->Composition = composition;
        dictionary->UpdateEntryVisibility(e->ID);
        return e;
    }
    // Gives 0 for a name without an entry, which the tests use as their check for absence.
    std::int32_t id(const std::string &name) const { return dictionary->FindEntryID(name); }
    // Selects a class without a click. The member rows are cleared because they were counted in
    // the previous class's lists; the update then fills the lists for the new class.
    void selectClass(const std::string &name)
    {
        doc->fActivePanel = BrowsePanel::Class;
        doc->SetSelectedClass(id(name));
        doc->ClearAttrOperSelects();
        doc->UpdateBrowseWindow(false);
    }
    // Rows count from 1 and skip markers; 0 means none. The panel is set first because
    // ActiveMemberView depends on it. Nothing is refreshed here, so a test that looks at the
    // buttons calls EnableBrowseButtons itself.
    void selectRow(BrowsePanel panel, std::int16_t row)
    {
        doc->fActivePanel = panel;
        doc->ActiveMemberView()->fSelectionIndex = row;
    }
    // Matches part of the text in any box recorded since SetUp or since the test last cleared the
    // list.
    bool boxSaid(const std::string &text) const
    {
        return std::any_of(boxes.begin(), boxes.end(),
                           [&](const std::string &box) { return box.find(text) != std::string::npos; });
    }
    // Runs the Entry Name dialog the next button opens: `fill` then the named button.
    void answerNameEntry(const std::string &name, const char *button = "OKBtn",
                         std::function<void(TNameEntry &)> check = {})
    {
        // A modal dialog holds its caller in an event loop of its own, so the answer must be
        // queued before the button is pressed; the zero timer then fires inside that loop. The
        // captures are copies because this helper has returned by that time.
        QTimer::singleShot(0, [name, button, check] {
            auto *dialog = dynamic_cast<TNameEntry *>(QApplication::activeModalWidget());
            ASSERT_TRUE(dialog) << "no Entry Name dialog";
            // The check runs before any typing and so sees what the dialog proposed. An empty name
            // leaves that proposal in place.
            if (check)
                check(*dialog);
            if (!name.empty())
                dialog->NameEdit->setText(QString::fromStdString(name));
            dialog->findChild<QPushButton *>(QString::fromLatin1(button))->click();
        });
    }
    // The Entry Name dialog as the browser's New button opens it, with the name typed and OK.
    void nameNew(const std::string &name, bool hasType = false, bool subclass = false)
    {
        // The dialog is never shown: Init and the OK handler are called directly, so no timer is
        // needed and the outcome can be read as soon as this returns. The id 0 with an empty old
        // name asks for a new entry, where a rename passes the old name.
        TNameEntry dialog;
        dialog.Init(doc, hasType, subclass, 0, {});
        if (subclass)
            dialog.fWhichType = 102;
        dialog.NameEdit->setText(QString::fromStdString(name));
        dialog.OKBtnClick();
    }

    std::unique_ptr<TDataDoc> dictionary;
    // The fixture deletes form in TearDown. doc is obtained from the form and is not deleted
    // separately.
    TBrowseForm *form = nullptr;
    TBrowseDoc *doc = nullptr;
    std::vector<std::string> boxes;
};

TEST_F(BrowseWindow, SelectingAClassListsItsMembersWithMarkersBeforeTheFirstAttribute)
{
    EXPECT_EQ(doc->fClassView->fCount, 3) << "class-like kinds of a new dictionary only";
    selectClass("Shape");
    EXPECT_EQ(doc->fOperationView->fList, (Names{"draw", "move"}));
    EXPECT_EQ(doc->fAttributeView->fList, (Names{"*", "id", "name"}));
    EXPECT_EQ(doc->fAttributeView->Rows(), 2);
    EXPECT_EQ(doc->fAttributeView->fMaxIndex, 2) << "the marker is not counted";

    // Drawable has no members, so this also shows that Shape's rows do not linger after a change
    // of class.
    selectClass("Drawable");
    EXPECT_TRUE(doc->fOperationView->fList.empty());
    EXPECT_TRUE(doc->fAttributeView->fList.empty());
}

TEST_F(BrowseWindow, ClickingTheClassListSelectsTheRowUnderThePoint)
{
    // The height is read from the dictionary so that the points are not tied to one value. 6 + 2 *
    // rowHeight + 2 lands two pixels into row 3.
    const int rowHeight = dictionary->RowHeight;
    // Classes in name order: Circle, Drawable, Shape.
    doc->fClassView->DoMouseCommand(SPoint{20, std::int16_t(6 + rowHeight * 2 + 2)});
    EXPECT_EQ(doc->SelectedClass(), id("Shape"));
    EXPECT_EQ(doc->fOperationView->fList, (Names{"draw", "move"}));
    doc->fClassView->DoMouseCommand(SPoint{20, 2});
    EXPECT_EQ(doc->SelectedClass(), id("Circle")) << "the top 6 pixels belong to the first row";
    // This would be row 11 of a list with three. BrowseRowAt alone gives the last row for such a
    // point, so the view's click handling has to tell the two apart.
    doc->fClassView->DoMouseCommand(SPoint{20, std::int16_t(6 + rowHeight * 10)});
    EXPECT_EQ(doc->SelectedClass(), 0) << "below the last row nothing is selected";
}

TEST_F(BrowseWindow, ChangingBrowseByTypeClearsTheSelectionAndTheMemberLists)
{
    selectClass("Shape");
    selectRow(BrowsePanel::Operation, 1);
    // Only the type filter changes and nothing is cleared by hand, so the update itself must
    // notice the new filter and drop the class and the row.
    dictionary->fDefaults.BrowseByType = std::int32_t(entrykind::ClassLike | entrykind::Entity);
    doc->UpdateBrowseWindow(false);
    EXPECT_EQ(doc->SelectedClass(), 0);
    EXPECT_TRUE(doc->fOperationView->fList.empty());
    EXPECT_EQ(doc->fOperationView->fSelectionIndex, 0);
    EXPECT_EQ(doc->fClassView->fCount, 4) << "the entity is listed now";
}

TEST_F(BrowseWindow, PositioningSelectsTheClassAndTheMemberRow)
{
    doc->PositionBrowseLists(id("Shape'id"));
    EXPECT_EQ(doc->SelectedClass(), id("Shape"));
    EXPECT_EQ(doc->fAttributeView->fSelectionIndex, 1);
    EXPECT_EQ(doc->fOperationView->fSelectionIndex, 0);

    // The attribute row set by the call above goes back to 0, so the two member lists do not both
    // keep a selection.
    doc->PositionBrowseLists(id("Shape.draw"));
    EXPECT_EQ(doc->fOperationView->fSelectionIndex, 1);
    EXPECT_EQ(doc->fAttributeView->fSelectionIndex, 0);

    doc->PositionBrowseLists(id("Circle$size"));
    EXPECT_EQ(doc->SelectedClass(), id("Shape")) << "a property entry changes nothing";

    doc->PositionBrowseLists(id("Circle"));
    EXPECT_EQ(doc->SelectedClass(), id("Circle"));
}

TEST_F(BrowseWindow, AnInheritedOperationIsFoundUnderItsBaseClass)
{
    // Circle lists "draw" too, whose entry exists only as Shape.draw.
    dictionary->EntryAt(id("Circle"))->Definition = "area\rdraw";
    selectClass("Circle");
    selectRow(BrowsePanel::Operation, 2);
    // Row 2 is draw. There is no Circle.draw, so the search follows "^Shape" in Circle's
    // Composition to Shape.draw. LastError is global and cleared first, so that the 0 below shows
    // the detour raised no error.
    LastError = 0;
    EXPECT_EQ(doc->fOperationView->GetEntryID(), id("Shape.draw"));
    EXPECT_EQ(LastError, 0);
    // Row 1 is area, which has an entry neither under Circle nor under Shape. The message names it
    // under the selected class, as Circle.area.
    selectRow(BrowsePanel::Operation, 1);
    EXPECT_EQ(doc->fOperationView->GetEntryID(), 0);
    EXPECT_EQ(LastError, kCustomMessage);
    EXPECT_NE(CustomMessage.find("Circle.area"), std::string::npos) << CustomMessage;
}

TEST_F(BrowseWindow, EditOnAnAttributeWithoutEntryCreatesItOnlyWhenAttributeEntriesArePreferred)
{
    // The order matters: the pass with true creates Shape'name and leaves it there, so running it
    // first would make the other pass fail.
    for (const bool prefer : {false, true}) {
        SCOPED_TRACE(prefer ? "preferred" : "not preferred");
        dictionary->fDefaults.PreferAttributeEntries = prefer;
        selectClass("Shape");
        selectRow(BrowsePanel::Attribute, 2); // "name", no entry
        std::int32_t shownID = -1;
        // Runs while EditBtnClick is still active, so the captured locals are alive. The dialog's
        // id is 0 in the first pass and the new entry's id in the second, which shows that the
        // entry is made before the dialog opens. Cancel does not take it back.
        answerNameEntry({}, "CancelBtn", [&](TNameEntry &d) {
            shownID = d.fDefaultID;
            EXPECT_EQ(d.NameEdit->text(), "Shape'name");
        });
        doc->EditBtnClick();
        EXPECT_EQ(id("Shape'name") != 0, prefer);
        EXPECT_EQ(shownID, id("Shape'name"));
    }
}

TEST_F(BrowseWindow, DeletingAnOperationRemovesItsNameAndAnyEntry)
{
    selectClass("Shape");
    selectRow(BrowsePanel::Operation, 1); // draw, with an entry
    doc->DeleteBtnClick();
    EXPECT_EQ(id("Shape.draw"), 0);
    EXPECT_EQ(dictionary->EntryAt(id("Shape"))->Definition.find("draw"), std::string::npos);
    EXPECT_EQ(doc->fOperationView->fList, (Names{"move"}));

    // Counted after the first deletion, which did remove an entry. With draw gone from the list,
    // move is now row 1.
    const std::int32_t entries = dictionary->fState.NumberOfEntries;
    selectRow(BrowsePanel::Operation, 1); // move, without an entry
    doc->DeleteBtnClick();
    EXPECT_TRUE(doc->fOperationView->fList.empty());
    EXPECT_EQ(dictionary->fState.NumberOfEntries, entries) << "no entry was deleted";
}

TEST_F(BrowseWindow, DeletingAnAttributeOfAComplexCompositionIsRefused)
{
    // The bracketed choice makes this more than a plain list joined by "+". id stands outside the
    // brackets, yet deleting it is refused as well, and its entry stays.
    dictionary->EntryAt(id("Shape"))->Composition = "id + [a | b]";
    selectClass("Shape");
    selectRow(BrowsePanel::Attribute, 1);
    doc->DeleteBtnClick();
    EXPECT_TRUE(boxSaid("attribute deletion is not supported")) << (boxes.empty() ? "" : boxes.back());
    EXPECT_NE(id("Shape'id"), 0);
}

TEST_F(BrowseWindow, ADictionaryGoingAwayEmptiesTheListsAndClicksSelectNothing)
{
    selectClass("Shape");
    selectRow(BrowsePanel::Operation, 1);
    // The dictionary object itself lives on in the fixture; only the binding goes. The clicks
    // below therefore run with a null fDataDict and have to leave the selections at 0.
    UnbindAllCodeWindows();
    EXPECT_EQ(doc->fDataDict, nullptr);
    EXPECT_EQ(doc->SelectedClass(), 0);
    EXPECT_TRUE(doc->fOperationView->fList.empty());
    EXPECT_EQ(doc->fClassView->EntryList(), nullptr) << "nothing is left that could draw the old dictionary";
    doc->fClassView->DoMouseCommand(SPoint{20, 8});
    doc->fOperationView->DoMouseCommand(SPoint{20, 8});
    EXPECT_EQ(doc->SelectedClass(), 0);
    EXPECT_EQ(doc->fOperationView->fSelectionIndex, 0);
    EXPECT_EQ(doc->ButtonStates(), BrowseButtonStates{});
}

TEST_F(BrowseWindow, ABrowseFileOpensInTheClassBrowserBoundToTheDictionaryThatListsIt)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("shapes.cpp"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("/* &Shape& */\r\n");
    // Closing writes out the buffered bytes, so the file is complete when the frame opens it.
    file.close();
    std::int32_t number = 0;
    std::string name = "shapes.cpp";
    dictionary->AddDocRef(number, name, "BROW");

    frame->OpenOldByType(platform::FilePath::fromRecorded(platform::toCp1252(path)), "BROW", false);
    auto *opened = qobject_cast<TBrowseForm *>(frame->ActiveDocumentWindow());
    ASSERT_TRUE(opened) << "browse files open in the class browser, not in a code window";
    TBrowseDoc *browse = opened->BrowseDocument();
    // This is a second browse window beside the fixture's form, and nothing here binds it by hand.
    // The "BROW" reference added above ties the file to the dictionary, and the binding is checked
    // once the menus have been set up.
    browse->DoSetupMenus();
    EXPECT_EQ(browse->fDataDict, dictionary.get());
    EXPECT_EQ(browse->fClassView->fCount, 3);

    // A dictionary service showing an entry's key moves the lists to the entry.
    browse->CodeApi()->PositionBrowseLists(id("Shape.draw"));
    EXPECT_EQ(browse->SelectedClass(), id("Shape"));
    EXPECT_EQ(browse->fOperationView->fSelectionIndex, 1);
}

TEST_F(BrowseWindow, MovingTheWindowIsAChangeWhenWindowChangesCount)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("moved.cpp"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("/* &Shape& */\r\n");
    file.close();
    // Qt holds back move events for hidden widgets until they are shown, so the frame must be
    // visible for the moves below to arrive at once.
    frame->show();
    // Switched on before the file opens, so that placing the window would count if it were taken
    // for a move. The processEvents call below delivers pending events before the check.
    AppOptions->ChangedIfWindowResized = true;
    frame->OpenOldByType(platform::FilePath::fromRecorded(platform::toCp1252(path)), "BROW", false);
    QCoreApplication::processEvents();
    auto *opened = qobject_cast<TBrowseForm *>(frame->ActiveDocumentWindow());
    ASSERT_TRUE(opened);
    auto *sub = qobject_cast<QMdiSubWindow *>(opened->parentWidget());
    ASSERT_TRUE(sub);
    TDocument *document = opened->Document();
    EXPECT_FALSE(document->HasChanges()) << "placing the new window is no change";
    for (const bool counted : {false, true}) {
        AppOptions->ChangedIfWindowResized = counted;
        document->fChangeCount = 0;
        sub->move(sub->pos() + QPoint(15, 10));
        EXPECT_EQ(document->HasChanges(), counted) << "Document Changed if Window Changed: " << counted;
    }
}

TEST_F(BrowseWindow, CodeGeneratesTheSelectedClassAtTheCaretAndKeyNeedsAnEntry)
{
    selectClass("Shape");
    doc->fActivePanel = BrowsePanel::Class;
    // The handler uses the active panel and then moves it to the text, which is why selectRow
    // further down has to set the panel again.
    doc->CodeBtnClick();
    const QString text = form->Memo->toPlainText();
    EXPECT_TRUE(text.contains(QStringLiteral("class Shape"))) << text.toStdString();
    EXPECT_EQ(doc->fActivePanel, BrowsePanel::Text) << "the text takes the focus afterwards";

    selectRow(BrowsePanel::Operation, 2); // move, without an entry
    // Emptied so that a match can only come from the Key button. move is just a name in Shape's
    // Definition, so there is no entry whose key could be pasted.
    boxes.clear();
    doc->KeyBtnClick();
    EXPECT_TRUE(boxSaid("Shape.move")) << (boxes.empty() ? "no box" : boxes.back());
    EXPECT_EQ(form->Memo->toPlainText(), text) << "nothing was pasted";
}

TEST_F(BrowseWindow, TheWindowKeepsItsMinimumSize)
{
    form->resize(100, 100);
    EXPECT_GE(form->width(), 430);
    EXPECT_GE(form->height(), 240);
}

TEST_F(BrowseWindow, ButtonsFollowTheListsAndProtection)
{
    selectClass("Shape");
    // The helpers write the selection fields directly, so the buttons are worked out again by hand
    // after each change.
    doc->EnableBrowseButtons();
    EXPECT_TRUE(form->SubclassBtn->isEnabled());
    EXPECT_TRUE(form->CodeBtn->isEnabled());
    selectRow(BrowsePanel::Attribute, 1);
    doc->EnableBrowseButtons();
    EXPECT_TRUE(form->EditBtn->isEnabled());
    EXPECT_FALSE(form->CodeBtn->isEnabled()) << "never on the attribute list";
    // Protection wins over the selection: the attribute row that has just enabled Edit is still
    // selected.
    dictionary->fState.isProtected = true;
    doc->EnableBrowseButtons();
    for (QPushButton *button :
         {form->NewBtn, form->SubclassBtn, form->EditBtn, form->DeleteBtn, form->KeyBtn, form->CodeBtn})
        EXPECT_FALSE(button->isEnabled()) << button->objectName().toStdString();
}

// --- Entry Name --------------------------------------------------------------------------------------

TEST_F(BrowseWindow, EntryNameProposesTheClassWithTheActiveListsQualifier)
{
    selectClass("Shape");
    // Operations are joined to their class by "." and attributes by "'". The cursor is expected at
    // the end, position 6 for "Shape.", so that typing continues the name.
    const struct {
        BrowsePanel panel;
        const char *proposal;
    } cases[] = {
        {BrowsePanel::Operation, "Shape."},
        {BrowsePanel::Attribute, "Shape'"},
        {BrowsePanel::Class, ""},
    };
    for (const auto &c : cases) {
        doc->fActivePanel = c.panel;
        TNameEntry dialog;
        dialog.Init(doc, c.panel == BrowsePanel::Class, false, 0, {});
        EXPECT_EQ(dialog.NameEdit->text().toStdString(), c.proposal);
        EXPECT_EQ(dialog.NameEdit->cursorPosition(), int(std::string(c.proposal).size()));
        // isHidden is asked and not isVisible, because the dialog is never shown and isVisible
        // would be false in every case.
        EXPECT_EQ(dialog.TypeListBox->isHidden(), c.panel != BrowsePanel::Class);
    }
}

// The cases add up in one dictionary: each gives Shape another member, and the text of the class
// is compared once, after the loop.
TEST_F(BrowseWindow, NewMembersGetTheirLanguagesDetailsAndJoinTheirClass)
{
    const struct {
        std::int16_t language;
        BrowsePanel panel;
        const char *name;
        const char *definition;
    } cases[] = {
        {6, BrowsePanel::Attribute, "Shape'colour", "#AdaDetails\rDataType: Integer\rAccess: public\r##"},
        {4, BrowsePanel::Operation, "Shape.erase", "#PhpDetails\rAccess: public\r##"},
        {11, BrowsePanel::Operation, "Shape.scale", "#CSharpDetails\rDataType: void\rAccess: default\r##"},
    };
    dictionary->fDefaults.PreferAttributeEntries = true;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        dictionary->fDefaults.Language = c.language;
        selectClass("Shape");
        doc->fActivePanel = c.panel;
        nameNew(c.name);
        EXPECT_EQ(LastError, 0);
        const TDDEntry *made = dictionary->EntryAt(id(c.name));
        ASSERT_TRUE(made);
        EXPECT_EQ(made->Definition, c.definition);
        EXPECT_NE(made->Type
                      & std::int32_t(c.panel == BrowsePanel::Attribute ? entrykind::Attribute : entrykind::Operation),
                  0);
    }
    const TDDEntry *shape = dictionary->EntryAt(id("Shape"));
    // The attribute goes to the end, after " +\r", under its full name. The operations keep the
    // order of the cases, and Shape's own details block stays C++ although the default language
    // changed in the loop.
    EXPECT_EQ(shape->Composition, "*id + name +\rShape'colour");
    EXPECT_EQ(shape->Definition, "draw\rmove\rShape.erase\rShape.scale\r#C++Details\r##")
        << "operations go before the details section";
}

TEST_F(BrowseWindow, PasteTemplatePutsTheTemplateBeforeTheDetails)
{
    dictionary->SetTextTemplate(1, "First", "Purpose:");
    dictionary->fState.PasteTemplate = true;
    selectClass("Shape");
    doc->fActivePanel = BrowsePanel::Operation;
    nameNew("Shape.rotate");
    const TDDEntry *made = dictionary->EntryAt(id("Shape.rotate"));
    ASSERT_TRUE(made);
    EXPECT_EQ(made->Definition, "Purpose:\r#C++Details\rDataType: void\rAccess: public\r##");
}

TEST_F(BrowseWindow, AnExistingAttributeEntryJoinsTheClassWithoutANewEntry)
{
    // The entry exists but Shape does not list it. Naming it therefore raises the rows from 2 to 3
    // while the number of entries stays the same.
    add("Shape'origin", entrykind::Attribute);
    const std::int32_t entries = dictionary->fState.NumberOfEntries;
    selectClass("Shape");
    doc->fActivePanel = BrowsePanel::Attribute;
    nameNew("Shape'origin");
    EXPECT_EQ(LastError, 0);
    EXPECT_EQ(dictionary->fState.NumberOfEntries, entries);
    EXPECT_EQ(doc->fAttributeView->Rows(), 3);

    nameNew("Shape'origin");
    EXPECT_EQ(LastError, 57) << "now the class lists it";
}

TEST_F(BrowseWindow, WithoutAttributeEntriesANewAttributeIsOnlyListedInTheClass)
{
    dictionary->fDefaults.PreferAttributeEntries = false;
    selectClass("Shape");
    doc->fActivePanel = BrowsePanel::Attribute;
    nameNew("Shape'width");
    EXPECT_EQ(LastError, 0);
    EXPECT_EQ(id("Shape'width"), 0);
    EXPECT_EQ(doc->fAttributeView->Rows(), 3);
}

TEST_F(BrowseWindow, AMemberOfAClassThatDoesNotExistMakesNoEntry)
{
    doc->fActivePanel = BrowsePanel::Class;
    const std::int32_t entries = dictionary->fState.NumberOfEntries;
    // The quote makes this an attribute of Ghost even though the class panel is active. The number
    // of entries is compared as well as the name, which would also catch an entry left under some
    // other name.
    nameNew("Ghost'x");
    EXPECT_EQ(LastError, 2094);
    EXPECT_EQ(id("Ghost'x"), 0) << "no entry is left behind that no class lists";
    EXPECT_EQ(dictionary->fState.NumberOfEntries, entries);
}

TEST_F(BrowseWindow, SubclassesInheritWithCaretAndImplementInterfacesWithBang)
{
    const struct {
        const char *base;
        const char *name;
        const char *composition;
    } cases[] = {
        {"Shape", "Square", "^Shape"},
        {"Drawable", "Sketch", "!Drawable"},
    };
    for (const auto &c : cases) {
        // The kind of the base picks the sign: Shape is a class and gives "^", Drawable is an
        // interface and gives "!". The new entry is a class in both cases.
        selectClass(c.base);
        nameNew(c.name, false, true);
        const TDDEntry *made = dictionary->EntryAt(id(c.name));
        ASSERT_TRUE(made) << c.name;
        EXPECT_EQ(made->Composition, c.composition);
        EXPECT_NE(made->Type & std::int32_t(entrykind::Class), 0);
        EXPECT_EQ(doc->SelectedClass(), made->ID) << "the class list selects the new class";
    }
}

TEST_F(BrowseWindow, NamingAMemberOfAnotherClassIsRefused)
{
    selectClass("Shape");
    doc->fActivePanel = BrowsePanel::Attribute;
    const std::int32_t entries = dictionary->fState.NumberOfEntries;
    // Circle exists, unlike Ghost in the test above, but it is not the selected class, so the
    // error is 2109 and not 2094.
    nameNew("Circle'edge");
    EXPECT_EQ(LastError, 2109);
    EXPECT_EQ(dictionary->fState.NumberOfEntries, entries);

    // Renaming an attribute into another class: shown at once, nothing renamed.
    TNameEntry rename;
    // The old id and name make this a rename. Its refusal comes as a message box, whereas a
    // refused new name is read from LastError.
    rename.Init(doc, false, false, id("Shape'id"), "Shape'id");
    rename.NameEdit->setText(QStringLiteral("Circle'edge"));
    rename.OKBtnClick();
    EXPECT_TRUE(boxSaid("The class name cannot be changed with this command."));
    EXPECT_NE(id("Shape'id"), 0);
}

TEST_F(BrowseWindow, RenamingAnOperationToOneTheClassHasIsRefused)
{
    selectClass("Shape");
    selectRow(BrowsePanel::Operation, 1);
    TNameEntry rename;
    rename.Init(doc, false, false, id("Shape.draw"), "Shape.draw");
    // move has no entry, so a search of the entries alone would miss the clash. The names listed
    // in Shape's Definition have to be checked too.
    rename.NameEdit->setText(QStringLiteral("Shape.move"));
    rename.OKBtnClick();
    EXPECT_TRUE(boxSaid("An operation with that name already exists."));
    EXPECT_NE(id("Shape.draw"), 0);
}

TEST_F(BrowseWindow, RenamingAMemberRenamesItInItsClassesList)
{
    // Each case builds on the one before, so "slide" from the first is still expected in the other
    // two. move has no entry, so its rename passes id 0 and has to work from the old name. The "*"
    // marker stays in front when id becomes key.
    const struct {
        BrowsePanel panel;
        std::int16_t row;
        const char *oldName, *newName;
        const char *composition, *definition;
    } cases[] = {
        {BrowsePanel::Operation, 2, "Shape.move", "Shape.slide", "*id + name", "draw\rslide\r#C++Details\r##"},
        {BrowsePanel::Operation, 1, "Shape.draw", "Shape.paint", "*id + name", "paint\rslide\r#C++Details\r##"},
        {BrowsePanel::Attribute, 1, "Shape'id", "Shape'key", "*key + name", "paint\rslide\r#C++Details\r##"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.newName);
        selectClass("Shape");
        selectRow(c.panel, c.row);
        TNameEntry rename;
        rename.Init(doc, false, false, id(c.oldName), c.oldName);
        rename.NameEdit->setText(QString::fromLatin1(c.newName));
        rename.OKBtnClick();
        const TDDEntry *shape = dictionary->EntryAt(id("Shape"));
        EXPECT_EQ(shape->Composition, c.composition);
        EXPECT_EQ(shape->Definition, c.definition);
    }
    EXPECT_NE(id("Shape.paint"), 0) << "the operation's entry took the new name";
    EXPECT_EQ(id("Shape.draw"), 0);
}

TEST_F(BrowseWindow, NewClassesTakeTheTypeChosenInTheList)
{
    doc->fActivePanel = BrowsePanel::Class;
    TNameEntry dialog;
    dialog.Init(doc, true, false, 0, {});
    dialog.TypeListBox->setCurrentRow(2); // INTERFACE
    dialog.NameEdit->setText(QStringLiteral("Printable"));
    dialog.OKBtnClick();
    const TDDEntry *made = dictionary->EntryAt(id("Printable"));
    ASSERT_TRUE(made);
    EXPECT_EQ(std::uint32_t(made->Type) & entrykind::Interface, entrykind::Interface);

    // Init sets up the same dialog object again. "printable" differs from the existing class only
    // in case and is still refused, so case does not make a name new.
    dialog.Init(doc, true, false, 0, {});
    dialog.NameEdit->setText(QStringLiteral("printable"));
    dialog.OKBtnClick();
    EXPECT_EQ(LastError, 57);
    // Blanks alone count as no name and get an error of their own, 55, not the 57 of a name
    // already taken.
    dialog.Init(doc, true, false, 0, {});
    dialog.NameEdit->setText(QStringLiteral("  "));
    dialog.OKBtnClick();
    EXPECT_EQ(LastError, 55);
}

} // namespace browse_window_test
