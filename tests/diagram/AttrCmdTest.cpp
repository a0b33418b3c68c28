// The properties command: undo and redo of the shared shapes, the name protocol and the checks
// its dialogs call.

#include "ViewTestSupport.h"

#include "app/documents/DocumentSlots.h"
#include "diagram/commands/TAttrCmd.h"
#include "diagram/services/DiagramEditServices.h"
#include "shapes/classes/TEntity.h"
#include "shapes/common/TCaption.h"
#include "shapes/nodes/TNode.h"
#include "shapes/structured/TCouple.h"

#include <map>
#include <set>

using namespace viewtest;

namespace {

// A dictionary that lists the document and records what it was asked to do.
struct FakeDictionary {
    bool caseSensitive = false;
    bool autoRename = true;
    std::set<std::string> entries;
    std::vector<std::pair<std::string, std::string>> renames;
    std::vector<bool> keptOld;
    std::vector<std::string> defined;
    std::vector<std::int16_t> definedKinds;

    void install()
    {
        DiagramEditServices &hooks = DiagramEditHooks;
        hooks.DictionaryReferencesDocument.Replace([](const std::string &) { return true; });
        hooks.DictionaryCaseSensitive.Replace([this] { return caseSensitive; });
        hooks.AutoRenameEntries.Replace([this] { return autoRename; });
        hooks.DictionaryHasEntry.Replace([this](const std::string &name) { return entries.count(name) > 0; });
        hooks.RenameEntry.Replace([this](const std::string &from, const std::string &to, bool keep) {
            renames.emplace_back(from, to);
            keptOld.push_back(keep);
            return true;
        });
        hooks.DefineObjectEntry.Replace(
            [this](const std::string &name, std::int16_t kind, const std::string &, const std::string &) {
                defined.push_back(name);
                definedKinds.push_back(kind);
                return true;
            });
    }
};

class AttrCmdTest : public ViewFixture {
protected:
    void SetUp() override
    {
        ViewFixture::SetUp();
        make();
        DiagramEditHooks = DiagramEditServices{};
    }
    void TearDown() override
    {
        DiagramEditHooks = DiagramEditServices{};
        ViewFixture::TearDown();
    }
};

} // namespace

TEST_F(AttrCmdTest, SubdiagramNumbersAreCheckedOnTheCurrentDiagramOnly)
{
    auto *first = dynamic_cast<TExplodeNode *>(addShape(kPageShapeType, {10, 10, 80, 80}));
    auto *second = dynamic_cast<TExplodeNode *>(addShape(kPageShapeType, {100, 10, 180, 80}));
    ASSERT_TRUE(first && second);
    first->fNumber = 3;
    second->fNumber = 0;
    const std::int16_t other = doc->AddDiagram(1, "Other", 0);
    doc->SetCurrentLevel(other);
    auto *elsewhere = dynamic_cast<TExplodeNode *>(addShape(kPageShapeType, {10, 10, 80, 80}));
    elsewhere->fNumber = 7;
    doc->SetCurrentLevel(1);

    struct Case {
        std::int16_t number;
        MessageNumber error;
    } cases[] = {{0, 0}, {3, 149}, {7, 0}, {99, 0}, {100, 150}, {-1, 150}};
    for (const Case &c : cases) {
        EXPECT_EQ(ValidateSubdiagramNumber(*doc, second, c.number), c.error == 0) << c.number;
        EXPECT_EQ(LastError, c.error) << c.number;
    }
    // The shape's own number is not a conflict.
    EXPECT_TRUE(ValidateSubdiagramNumber(*doc, first, 3));
}

TEST_F(AttrCmdTest, ScopeQuestionFollowsTheSettingAndGlobalChangeEndsUndo)
{
    TDgmShape *a = addBase(kStoreType, {10, 10, 40, 40});
    TDgmShape *b = addBase(kStoreType, {100, 10, 140, 40});
    a->SetEntryName("Orders");
    b->SetEntryName("Orders");
    a->fFirstTime = b->fFirstTime = false;
    TAttrCmd command(kPropertiesCommand, view.get());
    command.fShape = a;
    command.Before.EntryName = "Orders";
    command.After.EntryName = "Sales";

    doc->PromptGlobalRename = false;
    EXPECT_EQ(command.AskRenameScope(false, true), kRenameLocally);
    EXPECT_TRUE(boxes.empty());

    doc->PromptGlobalRename = true;
    SetMessageBoxHandler([](const BoxRequest &) { return BoxAnswer::Yes; });
    EXPECT_EQ(command.AskRenameScope(false, true), kRenameGlobally);
    a->SetEntryName("Sales");
    command.RenameSameNamedShapes();
    EXPECT_EQ(b->EntryName(), "Sales");
    EXPECT_FALSE(command.fCanUndo);

    SetMessageBoxHandler([](const BoxRequest &) { return BoxAnswer::Cancel; });
    EXPECT_EQ(command.AskRenameScope(false, true), kRenameCancelled);
    // A shape just placed is never asked about.
    a->fFirstTime = true;
    EXPECT_EQ(command.AskRenameScope(false, true), kRenameLocally);
}

// What a global rename carries over to the other shapes of the name, besides the name, for every
// shape type: objects and external entities their icon, classes their stereotype, and objects the
// calls of their operations.
TEST_F(AttrCmdTest, GlobalRenameCarriesWhatEachTypeSharesWithItsNamesakes)
{
    std::vector<std::string> renamedCalls;
    DiagramEditHooks.RenameOperationCalls.Replace(
        [&renamedCalls](TMultiDoc &, TDgmShape &object, const std::string &oldName) {
            renamedCalls.push_back(object.EntryName() + " from " + oldName);
        });
    for (std::int16_t type = kFirstShapeType; type <= kResourceType; ++type) {
        SCOPED_TRACE(type);
        TDgmShape *a = addBase(type, {10, 10, 40, 40});
        TDgmShape *b = addBase(type, {100, 10, 140, 40});
        ASSERT_TRUE(a && b);
        a->SetEntryName("Sales");
        b->SetEntryName("Orders");
        a->fIconNum = 42;
        b->fIconNum = 0;
        TAttrCmd command(kPropertiesCommand, view.get());
        command.fShape = a;
        command.Before.EntryName = "Orders";
        command.After.EntryName = "Sales";
        command.After.Stereotype = "boundary";
        command.RenameObjectCalls = true;
        renamedCalls.clear();
        command.RenameSameNamedShapes();
        EXPECT_EQ(b->EntryName(), "Sales");
        EXPECT_EQ(b->fIconNum, type == kObjType || type == kExtEntityType ? 42 : 0);
        EXPECT_EQ(b->GetStereoType(), type == kEntityType ? "<<boundary>>" : "");
        EXPECT_EQ(renamedCalls,
                  type == kObjType ? std::vector<std::string>{"Sales from Orders"} : std::vector<std::string>{});
        a->SetEntryName("");
        b->SetEntryName("");
    }
}

// Undo writes back the properties of the shapes every kind shares, each of its own class; every
// other shape, and a shared type's code on a shape of another class, is left to the kind.
TEST_F(AttrCmdTest, UndoKnowsEachSharedShapeByItsClass)
{
    const std::set<std::int16_t> shared = {kCaptionType,      kCoupleType,     kLineSegmentType, kPathType,
                                           kSimpleModuleType, kUserSymbolType, kPageShapeType};
    // Written whatever the class.
    const std::set<std::int16_t> anyClass = {kSimpleModuleType, kUserSymbolType};
    AttrSet set;
    set.EntryName = "Orders";
    for (std::int16_t type = kFirstShapeType; type <= kResourceType; ++type) {
        SCOPED_TRACE(type);
        TAttrCmd command(kPropertiesCommand, view.get());
        command.fShape = addBase(type, {10, 10, 40, 40});
        ASSERT_NE(command.fShape, nullptr);
        EXPECT_EQ(command.RestoreAttributes(set, false), anyClass.count(type) > 0);
        // The kinds' classes not linked into this program have no maker.
        try {
            command.fShape = addShape(type, {100, 10, 140, 40});
        } catch (const std::exception &) {
            continue;
        }
        ASSERT_NE(command.fShape, nullptr);
        EXPECT_EQ(command.RestoreAttributes(set, false), shared.count(type) > 0);
    }
}

TEST_F(AttrCmdTest, DictionaryEntryFollowsARenameButNotALetterCaseChange)
{
    FakeDictionary dictionary;
    dictionary.entries = {"Orders"};
    dictionary.install();
    TDgmShape *a = addBase(kStoreType, {10, 10, 40, 40});
    TAttrCmd command(kPropertiesCommand, view.get());
    command.fShape = a;

    command.Before.EntryName = "Orders";
    command.After.EntryName = "ORDERS";
    command.SyncDictionaryEntry();
    EXPECT_TRUE(dictionary.renames.empty());

    dictionary.caseSensitive = true;
    command.SyncDictionaryEntry();
    ASSERT_EQ(dictionary.renames.size(), 1u);

    // Another shape still named "Orders" keeps the old entry.
    dictionary.renames.clear();
    addBase(kStoreType, {100, 10, 140, 40})->SetEntryName("Orders");
    command.After.EntryName = "Sales";
    command.SyncDictionaryEntry();
    ASSERT_EQ(dictionary.keptOld.size(), 2u);
    EXPECT_TRUE(dictionary.keptOld.back());
}

TEST_F(AttrCmdTest, AutomaticEntryWithoutDictionaryReportsMessage90)
{
    TDgmShape *a = addBase(kStoreType, {10, 10, 40, 40});
    TAttrCmd command(kPropertiesCommand, view.get());
    command.fShape = a;
    command.After.EntryName = "Orders";
    doc->AutoEntry = false;
    command.SyncDictionaryEntry();
    EXPECT_EQ(LastError, 0);
    doc->AutoEntry = true;
    command.SyncDictionaryEntry();
    EXPECT_EQ(LastError, 90);
}

TEST_F(AttrCmdTest, AnOpenDictionaryListingTheDocumentIsFoundWithoutTheHooks)
{
    ResetDocumentSlots();
    TDocument dictionary("MDIC");
    TypedBlock references;
    ASSERT_TRUE(AppendDocumentReference(references, "Kind.dfd", "MDFD"));
    ASSERT_TRUE(RegisterDictionarySlot(&dictionary, &references));
    EXPECT_TRUE(CurrentDictionaryReferences(*doc));
    doc->fFilename = platform::FilePath::fromFileSystem("/tmp/Other.dfd");
    EXPECT_FALSE(CurrentDictionaryReferences(*doc));
    doc->fFilename = platform::FilePath::fromFileSystem("/tmp/Kind.dfd");

    // Listed, but the part that writes entries is missing: said so, and no message 90.
    TDgmShape *a = addBase(kStoreType, {10, 10, 40, 40});
    TAttrCmd command(kPropertiesCommand, view.get());
    command.fShape = a;
    command.After.EntryName = "Orders";
    doc->AutoEntry = true;
    boxes.clear();
    command.SyncDictionaryEntry();
    EXPECT_NE(LastError, 90);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find("not available"), std::string::npos);
    ReleaseDocumentSlot(&dictionary);
    ResetDocumentSlots();
}

// Automatic Dictionary Entry makes a data model's box an entity, as Details, Show Entry and Merge
// do; a view box stays a view and a class model's box a class.
TEST_F(AttrCmdTest, AutomaticEntriesOfADataModelsBoxesAreEntities)
{
    ResetDocumentSlots();
    TDocument dictionary("MDIC");
    TypedBlock references;
    ASSERT_TRUE(AppendDocumentReference(references, "Sales.erd", "MERD"));
    ASSERT_TRUE(AppendDocumentReference(references, "Shop.cls", "CLAS"));
    ASSERT_TRUE(RegisterDictionarySlot(&dictionary, &references));
    FakeDictionary fake;
    fake.install();
    doc->AutoEntry = true;
    const struct {
        const char *file;
        bool view;
        std::int16_t kind;
    } cases[] = {{"/tmp/Sales.erd", false, 13}, {"/tmp/Sales.erd", true, 110}, {"/tmp/Shop.cls", false, 102}};
    int n = 0;
    for (const auto &c : cases) {
        doc->fFilename = platform::FilePath::fromFileSystem(c.file);
        auto *box = dynamic_cast<TEntity *>(addShape(kEntityType, {10, 10, 80, 60}));
        ASSERT_TRUE(box);
        if (c.view)
            box->fClassType = kViewClass;
        TAttrCmd command(kPropertiesCommand, view.get());
        command.fShape = box;
        command.After.EntryName = "TABLE" + std::to_string(++n);
        command.SyncDictionaryEntry();
        ASSERT_EQ(fake.definedKinds.size(), static_cast<std::size_t>(n)) << c.file;
        EXPECT_EQ(fake.definedKinds.back(), c.kind) << c.file << " view " << c.view;
    }
    ReleaseDocumentSlot(&dictionary);
    ResetDocumentSlots();
}

TEST_F(AttrCmdTest, UndoOfAWidthOnlyCaptionChangeKeepsTopAndLeft)
{
    auto *caption = dynamic_cast<TCaption *>(addShape(kCaptionType, {50, 60, 150, 90}));
    ASSERT_TRUE(caption);
    caption->SetCaptionText("");
    TAttrCmd command(kPropertiesCommand, view.get());
    command.fShape = caption;
    command.Changed = true;
    command.OldTop = command.NewTop = 60;
    command.OldLeft = command.NewLeft = 50;
    command.OldHeight = command.NewHeight = 30;
    command.OldWidth = 100;
    command.NewWidth = 200;
    command.Before.FontSize = command.After.FontSize = 10;
    caption->fExtentRect = {70, 80, 270, 110}; // moved meanwhile; only the width is the command's
    command.Undoit();
    EXPECT_EQ(caption->fExtentRect.Left, 70);
    EXPECT_EQ(caption->fExtentRect.Top, 80);
    EXPECT_EQ(caption->fExtentRect.Right, 170);
    command.Redoit();
    EXPECT_EQ(caption->fExtentRect.Right - caption->fExtentRect.Left, 200);
}

TEST_F(AttrCmdTest, UndoRestoresACoupleWhoseEntryNameWasEmpty)
{
    auto *couple = dynamic_cast<TCouple *>(addShape(kCoupleType, {10, 10, 18, 18}));
    ASSERT_TRUE(couple);
    TAttrCmd command(kPropertiesCommand, view.get());
    command.fShape = couple;
    command.Changed = true;
    command.Before.EntryName = "";
    command.Before.CoupleType = kDataCouple;
    command.After.EntryName = "Flag";
    command.After.CoupleType = kControlCouple;
    couple->SetEntryName("Flag");
    couple->fCoupleType = kControlCouple;
    command.Undoit();
    EXPECT_EQ(couple->EntryName(), "");
    EXPECT_EQ(couple->fCoupleType, kDataCouple);
}

TEST_F(AttrCmdTest, NothingIsWrittenBackWithoutAChange)
{
    auto *caption = dynamic_cast<TCaption *>(addShape(kCaptionType, {50, 60, 150, 90}));
    caption->SetCaptionText("Kept");
    TAttrCmd command(kPropertiesCommand, view.get());
    command.fShape = caption;
    command.Undoit();
    command.Redoit();
    EXPECT_EQ(caption->fCaptionText, "Kept");
}

namespace {

// Opens the occurrence check the scope question runs.
struct AttrCmdTestOccurrences : TAttrCmd {
    using TAttrCmd::OccurrencesDiffer;
    using TAttrCmd::TAttrCmd;
};

} // namespace

// What another shape of the type and name must share for a rename to stay local: its shown name
// for most entry shapes, and also its icon (objects, external entities) or stereotype (entities);
// a flow's shown name only when flows do not take it from the dictionary. Every other type, and
// every type when nothing differs, never asks. The screen kind answers for its widgets
// (tests/screen).
TEST_F(AttrCmdTest, NamesakesDifferByWhatTheirTypeShares)
{
    const std::set<std::int16_t> byShownName{2, 10, 11, 12, 13, 14, 18, 19, 20, 29, 30, 33, 34, 35, 36, 37};
    const std::set<std::int16_t> screenWidgets{kFieldType, kButtonType, kMenuType, kTableType};
    for (std::int16_t type = kFirstShapeType; type <= kResourceType; ++type) {
        if (screenWidgets.count(type))
            continue;
        SCOPED_TRACE(type);
        TDgmShape *a = addBase(type, {10, 10, 40, 40});
        TDgmShape *b = addBase(type, {100, 10, 140, 40});
        ASSERT_TRUE(a && b);
        a->SetEntryName("Sales");
        b->SetEntryName("Sales");
        b->SetDisplayName("Shown");
        b->fIconNum = 3;
        b->SetStereoType("boundary");
        AttrCmdTestOccurrences command(kPropertiesCommand, view.get());
        command.fShape = a;
        command.After.DisplayName = "Shown";
        command.After.IconNumber = 3;
        command.After.Stereotype = b->StereoTypeText();
        EXPECT_FALSE(command.OccurrencesDiffer("Sales")) << "nothing differs";
        command.After.DisplayName = "Other";
        EXPECT_EQ(command.OccurrencesDiffer("Sales"), byShownName.count(type) > 0) << "shown name";
        command.FlowFromDictionary = true;
        EXPECT_EQ(command.OccurrencesDiffer("Sales"), byShownName.count(type) > 0 && type != kFlowType)
            << "shown name, flows from the dictionary";
        command.FlowFromDictionary = false;
        command.After.DisplayName = "Shown";
        command.After.IconNumber = 4;
        EXPECT_EQ(command.OccurrencesDiffer("Sales"), type == kObjType || type == kExtEntityType) << "icon";
        command.After.IconNumber = 3;
        command.After.Stereotype = "control";
        EXPECT_EQ(command.OccurrencesDiffer("Sales"), type == kEntityType) << "stereotype";
        a->SetEntryName("");
        b->SetEntryName("");
    }
}

// A changed shown name alone makes a rename ask its scope for every entry shape but a couple, and
// a flow whose shown name comes from the dictionary.
TEST_F(AttrCmdTest, AChangedShownNameAsksTheScopeByType)
{
    doc->PromptGlobalRename = true;
    const MessageBoxHandler previous = SetMessageBoxHandler([](const BoxRequest &) { return BoxAnswer::Yes; });
    std::string asked;
    for (std::int16_t type = kFirstShapeType; type <= kResourceType; ++type) {
        TDgmShape *a = addBase(type, {10, 10, 40, 40});
        ASSERT_NE(a, nullptr);
        a->SetEntryName("Sales");
        a->fFirstTime = false;
        for (const bool fromDictionary : {false, true}) {
            TAttrCmd command(kPropertiesCommand, view.get());
            command.fShape = a;
            command.FlowFromDictionary = fromDictionary;
            command.Before.EntryName = command.After.EntryName = "Sales";
            command.Before.DisplayName = "Old";
            command.After.DisplayName = "New";
            if (command.AskRenameScope(true, false) == kRenameGlobally)
                asked += std::to_string(type) + (fromDictionary ? "d " : " ");
        }
        a->SetEntryName("");
    }
    SetMessageBoxHandler(previous);
    // Each type that asked, "d" when its shown name comes from the dictionary.
    EXPECT_EQ(asked, "2 2d 9 9d 10 10d 11 11d 12 13 13d 14 14d 18 18d 19 19d 22 22d 24 24d 25 25d 28 28d 29 29d 30 "
                     "30d 33 33d 34 34d 35 35d 36 36d 37 37d ");
}

// A renamed class or object renames the group of entries it heads; any other shape its one entry.
// A new object's entry also lists its operations.
TEST_F(AttrCmdTest, ARenamedEntryShapeRenamesItsEntryOrItsGroupByType)
{
    FakeDictionary dictionary;
    dictionary.entries = {"Orders"};
    dictionary.install();
    std::vector<std::string> groups;
    std::vector<std::int16_t> operationsListed;
    DiagramEditServices &hooks = DiagramEditHooks;
    hooks.ReplaceTextInEntries.Replace([&groups](const std::string &to, const std::string &from) {
        groups.push_back(from + ">" + to);
        return true;
    });
    hooks.AddObjectOperationEntries.Replace(
        [&operationsListed](TMultiDoc &, TDgmShape &object) { operationsListed.push_back(object.Typ); });
    hooks.SelectAndShowEntry.Replace([](const std::string &) {});
    doc->AutoEntry = true;
    for (std::int16_t type = kFirstShapeType; type <= kResourceType; ++type) {
        SCOPED_TRACE(type);
        TDgmShape *a = addBase(type, {10, 10, 40, 40});
        ASSERT_NE(a, nullptr);
        groups.clear();
        dictionary.renames.clear();
        operationsListed.clear();
        TAttrCmd command(kPropertiesCommand, view.get());
        command.fShape = a;
        command.Before.EntryName = "Orders";
        command.After.EntryName = "Sales";
        command.SyncDictionaryEntry();
        const bool group = type == kEntityType || type == kObjType;
        EXPECT_EQ(groups, group ? std::vector<std::string>{"Orders>Sales"} : std::vector<std::string>{});
        EXPECT_EQ(dictionary.renames.size(), group ? 0u : 1u);
        EXPECT_EQ(operationsListed,
                  type == kObjType ? std::vector<std::int16_t>{kObjType} : std::vector<std::int16_t>{});
        LastError = 0;
    }
}

// Only subdiagram shapes hold the numbers a new subdiagram number must not repeat.
TEST_F(AttrCmdTest, OnlySubdiagramShapesHoldSubdiagramNumbers)
{
    for (std::int16_t type = kFirstShapeType; type <= kResourceType; ++type) {
        SCOPED_TRACE(type);
        make();
        auto node = std::make_unique<TExplodeNode>();
        node->IExplodeNode(SRect{10, 10, 80, 80});
        node->Typ = type;
        node->fNumber = 5;
        std::unique_ptr<TDgmShape> shape = std::move(node);
        ASSERT_TRUE(doc->AddShapeToDiagram(shape, true));
        EXPECT_EQ(ValidateSubdiagramNumber(*doc, nullptr, 5), type != kPageShapeType);
        LastError = 0;
    }
}
