// "Convert To Ada...": its options dialog, the renaming of classes and relationships in class
// models, the renames carried into object models and requirement references, the dictionary's
// clean-up and checks, and the migration report.

#include "classmodel/ClassModelTestSupport.h"

#include "app/documents/DocumentSlots.h"
#include "dictionary/DictionaryFormApi.h"
#include "dictionary/DictionaryParts.h"
#include "dictionary/DictionaryWindowAndTeamApi.h"
#include "dictionary/details/DetailFields.h"
#include "dictionary/details/EntryDetails.h"
#include "dictionary/model/TDDEntry.h"
#include "dictionary/document/TDictDoc.h"
#include "dicttools/ada/AdaIdentifiers.h"
#include "dicttools/ada/TConvertToAda.h"
#include "runtime/files/BlockIO.h"
#include "runtime/messages/ScriptedMessageBoxes.h"
#include "runtime/services/RuntimeDictionaryServices.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>

using namespace classmodeltest;

namespace adaconversiontest {

namespace DS = RuntimeDictionaryServices;

// entry() stores these values in an entry's Type. The numbers have to match what the conversion
// tests for, because a wrong one makes it treat the entry as another kind.
constexpr std::uint32_t kClassKind = 0x800;
constexpr std::uint32_t kRelationKind = 0x4;
constexpr std::uint32_t kAttributeKind = 0x800000;
constexpr std::uint32_t kOperationKind = 0x1000000;

// Line-end codes of the Ada connection dialog.
constexpr std::int16_t kPlain = 1;
// The case table of the normalising test also uses the bare heads 2 and 27, which are both
// expected to end up as kNavigation.
constexpr std::int16_t kByReference = 11;
constexpr std::int16_t kGeneralization = 23;
constexpr std::int16_t kByValue = 24;
constexpr std::int16_t kNavigation = 25;

// Cuts the report at its carriage returns, so "a\r\r" gives the lines "a" and "", and an empty
// report gives no lines at all. Text after the last carriage return fails the expectation and is
// left out of the result.
std::vector<std::string> reportLines(const std::string &report)
{
    std::vector<std::string> lines;
    std::string current;
    for (const char c : report) {
        if (c == '\r') {
            lines.push_back(current);
            current.clear();
        } else {
            current += c;
        }
    }
    EXPECT_TRUE(current.empty()) << "the report's last line ends with a carriage return";
    return lines;
}

// Compares whole lines exactly, so a name counts as found when it stands alone on its line, not
// when it is part of a sentence.
bool holds(const std::vector<std::string> &lines, const std::string &line)
{
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// Gives each test one class model, one dictionary that refers to it, and helpers to fill both.
// Language, hooks and document slot are state outside the fixture, so SetUp keeps the old values
// or registers the document, and TearDown undoes it.
class AdaConversion : public ClassModelFixture {
protected:
    void SetUp() override
    {
        ClassModelFixture::SetUp();
        // Kept before the next line overwrites it; TearDown puts it back so that later tests don't
        // inherit language 6.
        keptLanguage = CurrentLanguage;
        CurrentLanguage = 6;
        make("CLAS", Notation::UML);
        // The same file name goes into the dictionary's references below, which ties this open
        // model to its reference. A test that needs a model that is not open adds a reference with
        // another name.
        doc->fFilename = platform::FilePath::fromFileSystem(path("Orders.cls"));
        dictionary = std::make_unique<TDataDoc>("MDIC");
        // Slots left over from earlier tests are cleared first, so that registering the dictionary
        // starts from a known state.
        ResetDocumentSlots();
        FindFreeDictionarySlot();
        ASSERT_TRUE(RegisterDictionarySlot(dictionary.get(), nullptr));
        dictionary->fDocumentReferences.push_back({"Orders.cls", "CLAS"});
        // Replace hands back the hooks it displaces, so swapping in an empty set and at once
        // putting the old one back reads the current hooks without changing them. It happens
        // before RegisterDictionaryParts so that TearDown returns to the state from before that
        // call.
        keptHooks = DS::Replace({});
        DS::Replace(keptHooks);
        RegisterDictionaryParts();
        // A dictionary made with Ada support: its Ada data types are there.
        dictionary->LanguageSettings(6)->DataTypes[0] = "Integer";
        // Both this suffix and the data type above are needed: if either is missing or different,
        // the report carries the notice about a dictionary made before Ada support.
        dictionary->LanguageSettings(6)->ClassFileSuffix = ".ads";
    }
    void TearDown() override
    {
        // A runner set by a test captures that test's local variables by reference, so it must not
        // outlive the test.
        SetConvertToAdaDialogRunner(nullptr);
        // The slot was given a plain pointer to the dictionary, so it is released before the
        // dictionary is destroyed.
        ReleaseDocumentSlot(dictionary.get());
        dictionary.reset();
        DS::Replace(keptHooks);
        CurrentLanguage = keptLanguage;
        ClassModelFixture::TearDown();
    }

    // Members belong to a class through their names: "Order'Number" is an attribute of Order and
    // "Order.Ship" an operation. Composition lists the attributes and Definition the operations,
    // with a carriage return between items.
    TDDEntry *entry(const std::string &name, std::uint32_t type, const std::string &composition = {},
                    const std::string &definition = {})
    {
        TDDEntry *e = dictionary->AddEntry(name);
        e->Composition = composition;
        e->Definition = definition;
        e->Type = static_cast<std::int32_t>(type);
        return e;
    }
    // The entry is looked up by name, so it has to be added with entry() first; FindEntryID gives
    // 0 for an unknown name, which is also what has() relies on.
    void detail(const std::string &name, int field, const std::string &value)
    {
        SetEntryDetailValue(*dictionary, dictionary->FindEntryID(name), field, value);
    }
    std::string detailOf(const std::string &name, int field)
    {
        return GetEntryDetailValue(*dictionary, dictionary->FindEntryID(name), field);
    }
    bool has(const std::string &name) const { return dictionary->FindEntryID(name) != 0; }

    TEntity *klass(const std::string &name, const std::string &package = {}, std::int16_t type = kSimpleClass)
    {
        // The position follows from the model's last identifier, so that shapes added later are
        // drawn elsewhere: with LastID 3 the rectangle runs from 130 to 190 in its first and third
        // values.
        const auto n = static_cast<std::int16_t>(doc->LastID);
        TEntity *e = addClass(name, SRect{static_cast<std::int16_t>(100 + 10 * n), 100,
                                          static_cast<std::int16_t>(160 + 10 * n), 200});
        e->SetClassSpace(package);
        e->fClassType = type;
        return e;
    }
    // Joins two classes by their identifiers. The default name "Old" differs from every name the
    // conversion makes, so a rename shows up in the test.
    TConnection *connect(const TEntity *a, const TEntity *b, std::int16_t head1, std::int16_t head2,
                         std::int16_t export1 = 0, std::int16_t export2 = 0, const std::string &name = "Old")
    {
        TDgmShape *shape = addOfType(kConnectionType, SRect{100, 200, 200, 300}, name);
        // The cast holds because a shape made with kConnectionType is a TConnection; it is not
        // checked at run time.
        auto *c = static_cast<TConnection *>(shape);
        c->fNode1ID = a->fIdentifier;
        c->fNode2ID = b->fIdentifier;
        c->fNode1Head = head1;
        c->fNode2Head = head2;
        c->fNode1ExportControl = export1;
        c->fNode2ExportControl = export2;
        return c;
    }

    static void cardinalities(TConnection &line, const std::string &end1, const std::string &end2)
    {
        AssignStrBlock(line.fRole1Cardinality, end1);
        AssignStrBlock(line.fRole2Cardinality, end2);
    }

    // Puts the fixture's class model in front of the documents passed in, so a test names just the
    // extra ones. Each call builds a new TConvertToAda, so its lists start empty and describe that
    // run alone.
    std::string run(AdaConversionOption option, std::vector<TDocument *> documents = {})
    {
        documents.insert(documents.begin(), doc.get());
        TConvertToAda conversion(*dictionary);
        std::string report = conversion.Run(option, documents);
        // Copied out because the conversion object ends with this function, while the tests look
        // at the lists afterwards.
        lists = conversion.Lists();
        return report;
    }

    std::unique_ptr<TDataDoc> dictionary;
    DS::Hooks keptHooks;
    std::int16_t keptLanguage = 0;
    // Holds the result of the latest run(); a test that calls TConvertToAda directly reads that
    // object's Lists() instead.
    AdaConversionLists lists;
};

// The dialog ----------------------------------------------------------------------------------------

TEST_F(AdaConversion, TheDialogOffersThreeChoicesWithRenamingOnlyFirstAndCancelChangesNothing)
{
    TEntity *a = klass("Sales~Order");
    connect(a, klass("Customer"), kPlain, 2);
    entry("OldRelation", kRelationKind);
    detail("OldRelation", detailfield::Relation1, "Association");
    // Taken after the dictionary has been filled, so that a change made by the cancelled
    // conversion would show as a higher count.
    const std::int32_t changes = dictionary->fChangeCount;

    int shown = 0;
    // Takes the place of showing the dialog to a user: it checks the state the dialog opens with,
    // then works the buttons and returns the dialog's result as a real session would.
    SetConvertToAdaDialogRunner([&](TConvertToAdaDlg &dialog) {
        ++shown;
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Convert To Ada"));
        EXPECT_EQ(dialog.Option(), AdaConversionOption::RenameRelationshipsOnly);
        EXPECT_TRUE(dialog.findChild<QRadioButton *>(QStringLiteral("AdaConversionOnlyBtn")));
        EXPECT_TRUE(dialog.findChild<QRadioButton *>(QStringLiteral("AdaConversionAndRenameRelationshipsBtn")));
        EXPECT_EQ(dialog.ContinueBtn->text(), QStringLiteral("Continue"));
        EXPECT_EQ(dialog.findChildren<QLabel *>().size(), 6);
        EXPECT_TRUE(dialog.findChildren<QLabel *>().front()->text().startsWith(QStringLiteral("CAUTION!")));
        // Choosing the option that does most before cancelling gives the checks below something to
        // catch: were Cancel ignored, the class would be renamed and the relation entry deleted.
        dialog.SetOption(AdaConversionOption::AdaConversionAndRenameRelationships);
        dialog.CancelBtn->click();
        return dialog.result();
    });
    TConvertToAda conversion(*dictionary);
    EXPECT_FALSE(conversion.Doit());
    // Shows that the runner was really called; without this, the expectations inside it could be
    // skipped unnoticed.
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(a->EntryName(), "Sales~Order");
    EXPECT_TRUE(has("OldRelation"));
    EXPECT_EQ(dictionary->fDefaults.Language, 0);
    EXPECT_EQ(dictionary->fChangeCount, changes);
    EXPECT_EQ(doc->DefaultLanguage, 0);
}

// Relationships -------------------------------------------------------------------------------------

TEST_F(AdaConversion, RenamingRelationshipsOnlyNamesEqualConnectionsAlikeAndReportsOneLine)
{
    TEntity *order = klass("Order");
    TEntity *line = klass("Line");
    TEntity *odd = klass("Odd.Name");
    TEntity *item = klass("Item");
    // The part end is Line: it has the by-value head and export control 1, while Order has the
    // plain end.
    TConnection *forth = connect(order, line, kPlain, kByValue, 0, 1);
    // The same relationship drawn the other way round.
    TConnection *back = connect(line, order, kByValue, kPlain, 1, 0);
    // Another partner class makes this a different relationship, and its number starts at 1 again:
    // "RelationOrderItem1", not "RelationOrderItem2".
    TConnection *other = connect(order, item, kPlain, kNavigation, 1, 0);
    entry("Relation1", kRelationKind);
    // This detail is what marks the entry for deletion. Its name and kind are not enough, as the
    // entry below shows.
    detail("Relation1", detailfield::Relation1, "Aggregation-Value");
    entry("Plain", kRelationKind); // no Relation1 detail: kept

    const std::string report = run(AdaConversionOption::RenameRelationshipsOnly);
    // With nothing to list, this sentence and an empty line are the whole report, without the "ADA
    // MIGRATION REPORT." heading that appears once there is something to list.
    EXPECT_EQ(report, "Relationships have been renamed in your class models.  Now do a Merge command from each "
                      "class document.\r\r");
    EXPECT_EQ(forth->EntryName(), "RelationOrderLine1");
    // This connection has Line at end 1 but still gets the name that begins with Order, so the
    // name doesn't depend on the direction in which the line was drawn.
    EXPECT_EQ(back->EntryName(), forth->EntryName());
    EXPECT_EQ(other->EntryName(), "RelationOrderItem1");
    EXPECT_FALSE(has("Relation1"));
    EXPECT_TRUE(has("Plain"));
    // Class names, packages and the dictionary's names are left alone.
    EXPECT_EQ(odd->EntryName(), "Odd.Name");
    EXPECT_TRUE(StrBlockText(odd->fClassSpace).empty());
    // The language becomes Ada in model and dictionary even with this option, which leaves class
    // names alone.
    EXPECT_EQ(doc->DefaultLanguage, 6);
    EXPECT_EQ(dictionary->fDefaults.Language, 6);
}

// Calls the normalising step directly, without Run, so each row shows what happens to one
// connection with no renaming or reporting around it.
TEST_F(AdaConversion, ConnectionEndsAreNormalisedForAda)
{
    struct Case {
        std::int16_t head1, head2, export1, export2;
        std::int16_t wantHead1, wantHead2, wantExport1, wantExport2, wantStyle;
    };
    // By-value ends keep the export control at the head's end, navigation keeps it at the plain
    // end, and by-reference and generalization lines lose both. By value, 2 becomes 1 and 3 stays;
    // for navigation, 3 becomes 1 and 4 stays, and the last row turns 0 into 1. Navigation is also
    // the one result drawn dashed.
    const Case cases[] = {
        // The plain end first: the other end decides.
        {kPlain, kByReference, 2, 3, kPlain, kByReference, 0, 0, kStylePlain},
        {kPlain, kGeneralization, 1, 1, kPlain, kGeneralization, 0, 0, kStylePlain},
        {kPlain, kByValue, 2, 2, kPlain, kByValue, 0, 1, kStylePlain},
        {kPlain, kByValue, 2, 3, kPlain, kByValue, 0, 3, kStylePlain},
        {kPlain, 2, 3, 2, kPlain, kNavigation, 1, 0, kStyleDash},
        {kPlain, 27, 4, 2, kPlain, kNavigation, 4, 0, kStyleDash},
        // A head at end 1: end 2 becomes the plain end and the roles are mirrored.
        {kByValue, 7, 4, 2, kByValue, kPlain, 4, 0, kStylePlain},
        {kGeneralization, kByValue, 3, 3, kGeneralization, kPlain, 0, 0, kStylePlain},
        {2, kPlain, 0, 0, kNavigation, kPlain, 0, 1, kStyleDash},
    };
    TEntity *a = klass("A");
    // In the second row the generalization head is at end 2, which is B; in the eighth it is at
    // end 1, which is A. The differing class types let the list at the end tell the two apart.
    TEntity *b = klass("B", {}, kParameterizedClass);
    // One object serves all rows, so its lists gather what each row adds.
    TConvertToAda conversion(*dictionary);
    for (const Case &c : cases) {
        TConnection *line = connect(a, b, c.head1, c.head2, c.export1, c.export2);
        conversion.NormalizeAdaConnectionEnds(*doc, *line);
        // Names the row in a failure message by its starting heads, such as "1/11". The two
        // by-value rows that start from a plain end both read "1/24".
        const std::string which = std::to_string(c.head1) + "/" + std::to_string(c.head2);
        EXPECT_EQ(line->fNode1Head, c.wantHead1) << which;
        EXPECT_EQ(line->fNode2Head, c.wantHead2) << which;
        EXPECT_EQ(line->fNode1ExportControl, c.wantExport1) << which;
        EXPECT_EQ(line->fNode2ExportControl, c.wantExport2) << which;
        EXPECT_EQ(line->fStyle, c.wantStyle) << which;
    }
    // Of the two generalisations' generic ends, B is a parameterized class and A is not.
    EXPECT_EQ(conversion.Lists().InappropriateRelationships.Names(), std::vector<std::string>{"A"});
}

TEST_F(AdaConversion, EqualRelationshipsWithOtherMultiplicitiesAreListedOnce)
{
    TEntity *order = klass("Order");
    TEntity *line = klass("Line");
    // The first of three connections that count as the same relationship; its multiplicities are
    // what the other two are measured against.
    TConnection *one = connect(order, line, kPlain, kByValue, 0, 1);
    cardinalities(*one, "1", "0..*");
    TConnection *two = connect(line, order, kByValue, kPlain, 1, 0);
    cardinalities(*two, "0..*", "1"); // crosswise the same: fine
    TConnection *three = connect(order, line, kPlain, kByValue, 0, 1);
    // One end agrees with the first connection, but "1..5" stands against "0..*" at the other.
    // That single difference puts the shared name on the list.
    cardinalities(*three, "1", "1..5");

    const std::string report = run(AdaConversionOption::RenameRelationshipsOnly);
    EXPECT_EQ(three->EntryName(), one->EntryName());
    // The name appears once although three connections carry it, so a relationship is listed by
    // name and not by line.
    EXPECT_EQ(lists.DifferentMultiplicities.Names(), std::vector<std::string>{one->EntryName()});
    const std::vector<std::string> lines = reportLines(report);
    ASSERT_FALSE(lines.empty());
    // An entry in one of the lists is enough to bring the full report with its heading, even when
    // only relationships are renamed.
    EXPECT_EQ(lines.front(), "ADA MIGRATION REPORT.");
    EXPECT_TRUE(holds(lines, one->EntryName()));
}

// Class names ---------------------------------------------------------------------------------------

TEST_F(AdaConversion, ClassesWithTildesOrDotsTakeTheirPackagesLastNameAcrossTheDictionary)
{
    // Has no package of its own, so the tilde is read as the separator: "Sales~Order" gives the
    // package path "Sales.Order", and its last name "Order" becomes the class name.
    TEntity *tilde = klass("Sales~Order");
    tilde->fSequenceNumber = 0;           // drawn once already
    TEntity *taken = klass("Store~Item"); // "Item" is another class already
    taken->SetDisplayName("Store Item");
    // Here a package path is given, and its last name "Invoice" is used.
    TEntity *dotted = klass("Billing.Invoice", "Finance.Billing.Invoice");
    // The name has neither tilde nor dot, so it stays although the class has a package path.
    TEntity *keep = klass("Customer", "Sales.Customer");
    // Added after "Store~Item" and still blocks the name: names in use count wherever they stand
    // in the model, so the earlier class becomes "Item1".
    klass("Item");
    // The old name occurs here as the entry's own name, as the prefix of its attribute and
    // operation, and inside both texts; a rename has to reach each of these places or the
    // references break.
    entry("Sales~Order", kClassKind, "Sales~Order'Number", "Sales~Order.Ship");
    entry("Sales~Order'Number", kAttributeKind);
    entry("Sales~Order.Ship", kOperationKind);
    entry("Item", kClassKind);
    // Another class mentions the operation in its definition, which shows that the replacement
    // goes through the texts of other entries too.
    entry("Customer", kClassKind, {}, "Sales~Order.Ship");

    const std::string report = run(AdaConversionOption::AdaConversionAndRenameRelationships);
    EXPECT_EQ(StrBlockText(tilde->fClassSpace), "Sales.Order");
    EXPECT_EQ(tilde->EntryName(), "Order");
    EXPECT_EQ(taken->EntryName(), "Item1");
    EXPECT_EQ(dotted->EntryName(), "Invoice");
    EXPECT_EQ(keep->EntryName(), "Customer");
    // A displayed name that repeated the class name follows it; one of its own stays.
    EXPECT_EQ(tilde->DisplayName(), "Order");
    EXPECT_EQ(dotted->DisplayName(), "Invoice");
    EXPECT_EQ(taken->DisplayName(), "Store Item");
    // Drawn again from the new names.
    EXPECT_EQ(tilde->fSequenceNumber, -1);
    EXPECT_TRUE(has("Order") && has("Order'Number") && has("Order.Ship"));
    EXPECT_FALSE(has("Sales~Order"));
    EXPECT_EQ(dictionary->EntryAt(dictionary->FindEntryID("Customer"))->Definition, "Order.Ship");

    const std::vector<std::string> lines = reportLines(report);
    EXPECT_TRUE(holds(lines, "Renamed \"Sales~Order\" to \"Order\""));
    EXPECT_TRUE(holds(lines, "Renamed \"Store~Item\" to \"Item1\""));
    EXPECT_TRUE(holds(lines, "Renamed \"Billing.Invoice\" to \"Invoice\""));
}

// Two shapes in two models stand for one class. The first rename has already moved the dictionary
// entry when the second shape is met, so the new name must be reused and not be taken for a clash.
TEST_F(AdaConversion, ASecondModelShowingARenamedClassTakesTheSameNameWithoutASecondReplacement)
{
    TEntity *first = klass("Sales~Order");
    entry("Sales~Order", kClassKind);
    // The plain pointer stays valid after the move below, because kept then owns the same
    // document.
    TERDDoc *firstDoc = doc.get();
    std::unique_ptr<TERDDoc> kept = std::move(doc);
    std::unique_ptr<TERDView> keptView = std::move(view);
    // Fills the fixture's doc and view with a second model; the first would be destroyed here had
    // it not been moved out.
    make("CLAS", Notation::UML);
    doc->fFilename = platform::FilePath::fromFileSystem(path("More.cls"));
    TEntity *second = klass("Sales~Order");

    TConvertToAda conversion(*dictionary);
    // Run is called directly to fix the order, first model before second; run() would put the
    // fixture's current model in front.
    conversion.Run(AdaConversionOption::AdaConversionOnly, {firstDoc, doc.get()});
    EXPECT_EQ(first->EntryName(), "Order");
    EXPECT_EQ(second->EntryName(), "Order");
    EXPECT_EQ(conversion.Lists().LongNames, std::vector<std::string>{"Sales~Order"});
    EXPECT_TRUE(has("Order"));
    EXPECT_FALSE(has("Sales~Order"));
    // "Order1" would mean that the second shape had been treated as a different class competing
    // for the same name.
    EXPECT_FALSE(has("Order1"));
    // Assigning the first view destroys the second one, and the reset then destroys the first.
    // Each view thus goes while its document still exists, and only afterwards is the first
    // document released; the second stays in doc for TearDown.
    view = std::move(keptView);
    view.reset();
    kept.reset();
}

TEST_F(AdaConversion, RenamedClassesAreLegalAdaIdentifiers)
{
    // The tilde in each class name forces a rename, and the package's last name then breaks one
    // Ada rule: a reserved word, a leading digit, a doubled or trailing underscore, or too great a
    // length. "Ok_Name" is already legal and must come through unchanged.
    const std::vector<std::pair<std::string, std::string>> classes = {
        {"A~Type", "Lib.Type"},
        {"B~x", "Lib.9lives"},
        {"C~y", "Lib.Two__Parts"},
        {"D~z", "Lib.Trailing_"},
        {"E~w", "Lib.Body"},
        {"F~v", "Lib.Ok_Name"},
        {"G~u", "Lib." + std::string(95, 'L')},
    };
    std::vector<TEntity *> shapes;
    for (const auto &[name, package] : classes)
        shapes.push_back(klass(name, package));
    run(AdaConversionOption::AdaConversionOnly);

    // Declares one type for each new name, so that a real Ada compiler can judge the names and not
    // just the project's own check.
    std::string source = "package Names is\n";
    for (const TEntity *shape : shapes) {
        const std::string name = shape->EntryName();
        EXPECT_TRUE(IsAdaIdentifier(name)) << name;
        EXPECT_LE(name.size(), 90u);
        source += "   type " + name + " is null record;\n";
    }
    source += "end Names;\n";
    EXPECT_EQ(shapes[5]->EntryName(), "Ok_Name");

    // The compiler part needs GNAT; without it the test ends here, with the checks above already
    // made.
    if (!qvtest::toolPresent("gcc") || !qvtest::toolPresent("gnat"))
        return;
    const QString gcc = QStringLiteral("gcc");
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile file(dir.filePath(QStringLiteral("names.ads")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(source.c_str());
    // Closing writes out the buffered text, which must be on disk before the compiler reads it.
    file.close();
    QProcess compiler;
    compiler.setWorkingDirectory(dir.path());
    // With -gnats GNAT checks the syntax alone. That is enough here, since a malformed identifier
    // or a reserved word used as a name is already a syntax error.
    compiler.start(gcc, {QStringLiteral("-c"), QStringLiteral("-gnats"), QStringLiteral("names.ads")});
    ASSERT_TRUE(compiler.waitForFinished(60000));
    EXPECT_EQ(compiler.exitCode(), 0) << compiler.readAllStandardError().toStdString() << source;
}

TEST_F(AdaConversion, AdaIdentifiersAreMadeFromAnyName)
{
    // Underscores that are doubled or at either end disappear, and blanks and hyphens become
    // underscores. A leading digit gets "Class_" in front, a reserved word in any case gets
    // "_Class" behind, and an empty name becomes "Class".
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"Order", "Order"},     {"Two__Parts", "Two_Parts"}, {"_x_", "x"},  {"9lives", "Class_9lives"},
        {"type", "type_Class"}, {"A b-c", "A_b_c"},          {"", "Class"}, {"Record", "Record_Class"},
    };
    for (const auto &[from, want] : cases) {
        EXPECT_EQ(AdaIdentifierFrom(from, 87), want) << from;
        EXPECT_TRUE(IsAdaIdentifier(AdaIdentifierFrom(from, 87))) << from;
    }
    // Cutting to four characters would leave "abc_", which is illegal because of its last
    // underscore; shortening must therefore be followed by another clean-up.
    EXPECT_TRUE(IsAdaIdentifier(AdaIdentifierFrom("abc_" + std::string(90, 'x'), 4)));
    EXPECT_FALSE(IsAdaIdentifier("Access"));
    EXPECT_FALSE(IsAdaIdentifier("A__B"));
}

// Class checks ---------------------------------------------------------------------------------------

TEST_F(AdaConversion, ClassChecksListIncompleteMembersUndefinedClassesAndUnsuitableKinds)
{
    klass("Order", "Sales.Order");
    klass("Ghost", "Sales.Ghost");
    klass("Helper", "Sales.Helper", kMetaClass);
    klass("Order", "Other.Order"); // the same class with another package path
    // Items are named without their class: "Number" is looked up as "Order'Number", and the "+"
    // before "Date" is not part of the name, as the entry "Order'Date" below shows.
    entry("Order", kClassKind, "Number\r+Date", "Ship\rCancel\rDone.");
    entry("Order'Number", kAttributeKind);
    detail("Order'Number", detailfield::Constraint, "Integer");
    entry("Order'Date", kAttributeKind); // no Constraint
    entry("Order.Ship", kOperationKind);
    detail("Order.Ship", detailfield::Constraint, "Standard");
    detail("Order.Ship", detailfield::Access, "public");
    // Has the same Constraint as Ship, so the capital letter in its access value is the one thing
    // that makes it incomplete.
    entry("Order.Cancel", kOperationKind);
    detail("Order.Cancel", detailfield::Constraint, "Standard");
    detail("Order.Cancel", detailfield::Access, "Public"); // compared as stored
    // The entry exists, so Helper is not reported as undefined; what puts it on a list is its
    // kind, kMetaClass.
    entry("Helper", kClassKind);

    const std::string report = run(AdaConversionOption::AdaConversionOnly);
    EXPECT_EQ(lists.IncompleteAttributes.Names(), std::vector<std::string>{"Order'Date"});
    EXPECT_EQ(lists.IncompleteOperations.Names(), std::vector<std::string>{"Order.Cancel"});
    EXPECT_EQ(lists.UndefinedEntries.Names(), std::vector<std::string>{"Ghost"});
    EXPECT_EQ(lists.BadClassTypeOrProperty.Names(), std::vector<std::string>{"Helper"});
    EXPECT_EQ(lists.InconsistentPackages.Names(), std::vector<std::string>{"Order"});

    const std::vector<std::string> lines = reportLines(report);
    EXPECT_TRUE(holds(lines, "Order'Date"));
    EXPECT_TRUE(holds(lines, "Order.Cancel"));
    // Steps are numbered in the order they are written, each followed by its names.
    const auto at = [&](const std::string &line) {
        // Gives the position of the line in the report, or the number of lines if it isn't there.
        return std::find(lines.begin(), lines.end(), line) - lines.begin();
    };
    EXPECT_LT(at("STEP 1"), at("STEP 2"));
    EXPECT_LT(at("Ghost"), at("Order'Date"));
    EXPECT_EQ(lines.back(), "");
    // The final step is followed by one empty line, so it is the last line but one.
    EXPECT_EQ(lines[lines.size() - 2], "FINAL STEP.  When you run this report and see a congratulations message, your "
                                       "project is ready for Ada modeling and code generation.");
}

// Object models and requirement references -------------------------------------------------------

TEST_F(AdaConversion, ObjectModelsTakeTheRenamedClassesAndListBadNames)
{
    klass("Sales~Order");
    entry("Sales.Order", 0x100); // the object entry of the dotted form
    diagramtest::TestDiagramDoc interaction("MOBJ");
    interaction.Method = 10;
    interaction.SetPageCount(1, 1);
    const auto add = [](TMultiDoc &model, std::int16_t type, const std::string &name, const std::string &shown = {}) {
        auto shape = std::make_unique<TDgmShape>();
        shape->Typ = type;
        shape->fExtentRect = SRect{10, 10, 40, 60};
        shape->SetEntryName(name);
        shape->SetDisplayName(shown);
        // Kept before the call, since the model may take the shape out of the unique_ptr. A
        // refused shape gives null, which the assertion after the last add() catches.
        TDgmShape *raw = shape.get();
        return model.AddShapeToDiagram(shape, true) ? raw : nullptr;
    };
    TDgmShape *object = add(interaction, 30, "Sales.Order");
    TDgmShape *plain = add(interaction, 30, "Sales~Order");
    TDgmShape *message = add(interaction, 32, "Sales~Order.Ship");
    // The operation is in the displayed name here. The part before the quote loses its blanks and
    // is joined to the new class name, giving "OrderCancelNow", while "'(reason)" stays behind as
    // the displayed name.
    TDgmShape *shown = add(interaction, 32, "Sales~Order", "Cancel Now'(reason)");
    TDgmShape *bad = add(interaction, 32, "A.b.c");
    diagramtest::TestDiagramDoc booch("MOBJ");
    booch.Method = 5;
    booch.SetPageCount(1, 1);
    // In this model the member follows a quote, and the conversion is expected to turn it into a
    // dot as well as replace the class name.
    TDgmShape *couple = add(booch, 4, "Sales~Order'Total");
    ASSERT_TRUE(object && plain && message && shown && bad && couple);

    run(AdaConversionOption::AdaConversionOnly, {&interaction, &booch});
    EXPECT_EQ(object->EntryName(), "Order");
    EXPECT_EQ(plain->EntryName(), "Order");
    EXPECT_EQ(message->EntryName(), "Order.Ship");
    EXPECT_EQ(shown->EntryName(), "OrderCancelNow");
    EXPECT_EQ(shown->DisplayName(), "'(reason)");
    EXPECT_EQ(couple->EntryName(), "Order.Total");
    EXPECT_EQ(interaction.DefaultLanguage, 6);
    // The entry of the dotted object name is gone.
    EXPECT_FALSE(has("Sales.Order"));
    // A name with two dots can't be split into one class and one operation, so it is listed for
    // the user.
    EXPECT_EQ(lists.BadOperationNames.Names(), std::vector<std::string>{"A.b.c"});
}

TEST_F(AdaConversion, RequirementTargetsKeepTheirOperationBehindTheNewClassName)
{
    klass("Sales~Order");
    TDictDoc requirements("MRQT");
    // Targets refer to these documents by position, counted from 1: the class model is 1 and the
    // text file 2.
    requirements.fDocumentReferences.push_back({"Orders.cls", "CLAS"});
    requirements.fDocumentReferences.push_back({"Notes.txt", "TEXT"});
    TDDEntry *need = requirements.AddEntry("Need1");
    ASSERT_TRUE(need);
    need->IsDictionaryEntry = false;
    // Makes room for the three targets that are set below.
    need->References = entryrefs::NewList(3, false);
    entryrefs::SetTargetRef(need->References, 1, {1, "Main", "Sales~Order.Ship"});
    entryrefs::SetTargetRef(need->References, 2, {1, "Main", "sales~order"});
    entryrefs::SetTargetRef(need->References, 3, {2, "Main", "Sales~Order"});

    run(AdaConversionOption::AdaConversionOnly, {&requirements});
    EXPECT_EQ(entryrefs::GetTargetRef(need->References, 1).Name, "Order.Ship");
    EXPECT_EQ(entryrefs::GetTargetRef(need->References, 2).Name, "Order");       // not case sensitive
    EXPECT_EQ(entryrefs::GetTargetRef(need->References, 3).Name, "Sales~Order"); // a text file
}

// The dictionary -------------------------------------------------------------------------------------

TEST_F(AdaConversion, TheDictionaryLosesNamesAdaCannotUseAndListsTheRest)
{
    entry("Order", kClassKind);
    // The alias holds the package path. Having one keeps Order off the list of empty packages,
    // while Bare, which has none, goes on it.
    detail("Order", detailfield::Alias, "Sales.Order");
    entry("Bare", kClassKind);
    // A class entry with a dot in its name is deleted, as is the name below that ends in a dot.
    // Names with two inner dots or a blank are kept and listed instead.
    entry("Pkg.Thing", kClassKind);
    entry("Ends.", 0x1);
    entry("Two.dots.here", 0x1);
    entry("Has blank", 0x1);

    const std::string report = run(AdaConversionOption::AdaConversionOnly);
    EXPECT_FALSE(has("Pkg.Thing"));
    EXPECT_FALSE(has("Ends."));
    EXPECT_TRUE(has("Two.dots.here"));
    EXPECT_EQ(lists.EmptyPackages.Names(), std::vector<std::string>{"Bare"});
    EXPECT_EQ(lists.InvalidDDEntries.Names(), (std::vector<std::string>{"Has blank", "Two.dots.here"}));
    EXPECT_TRUE(holds(reportLines(report), "Two.dots.here"));
}

// Running the conversion again is something users will do, since the report asks for it, so
// results of the first run must count as finished input for the second.
TEST_F(AdaConversion, ASecondRunChangesNothingMore)
{
    TEntity *order = klass("Sales~Order");
    TEntity *line = klass("Line", "Sales.Line");
    TConnection *link = connect(order, line, kPlain, kByValue, 0, 1);
    entry("Sales~Order", kClassKind);

    run(AdaConversionOption::AdaConversionAndRenameRelationships);
    const std::string firstName = link->EntryName();
    EXPECT_EQ(order->EntryName(), "Order");
    EXPECT_EQ(firstName, "RelationOrderLine1");

    run(AdaConversionOption::AdaConversionAndRenameRelationships);
    EXPECT_EQ(order->EntryName(), "Order");
    EXPECT_EQ(link->EntryName(), firstName);
    // The list comes from the second run alone, so it being empty means that no class was renamed
    // again.
    EXPECT_TRUE(lists.LongNames.empty());
    EXPECT_EQ(link->fStyle, kStylePlain);
    // The by-value end had export control 1 from the start; normalising it twice must leave that
    // value standing.
    EXPECT_EQ(link->fNode2ExportControl, 1);
}

TEST_F(AdaConversion, TheCongratulationsComeWhenNothingIsLeftToDo)
{
    // A class with a package path, an entry under its name and an alias in that entry leaves none
    // of the lists with anything to report. Leaving out the entry would list it as undefined, and
    // leaving out the alias as an empty package.
    TEntity *order = klass("Order", "Sales.Order");
    entry("Order", kClassKind);
    detail("Order", detailfield::Alias, "Sales.Order");
    (void)order;
    EXPECT_EQ(run(AdaConversionOption::AdaConversionOnly),
              "Congratulations, your model appears to be ready for Ada design and code generation.\r\r");
}

TEST_F(AdaConversion, ADictionaryWithoutAdaDefaultsIsToldHowToSetThem)
{
    klass("Ghost");
    // Takes away one of the two Ada defaults that SetUp provides; the suffix is still right, so
    // this alone must bring the notice.
    dictionary->LanguageSettings(6)->DataTypes[0].clear();
    const std::string report = run(AdaConversionOption::AdaConversionOnly);
    EXPECT_NE(report.find("It appears that your Dictionary document was created prior to the addition of Ada"),
              std::string::npos);
    dictionary->LanguageSettings(6)->DataTypes[0] = "Integer";
    // The data type is back and only the suffix is off: ".ada" doesn't count as an Ada default,
    // ".ads" does.
    dictionary->LanguageSettings(6)->ClassFileSuffix = ".ada";
    EXPECT_NE(run(AdaConversionOption::AdaConversionOnly).find("It appears that your Dictionary"), std::string::npos);
    dictionary->LanguageSettings(6)->ClassFileSuffix = ".ads";
    EXPECT_EQ(run(AdaConversionOption::AdaConversionOnly).find("It appears that your Dictionary"), std::string::npos);
}

// Team dictionaries ----------------------------------------------------------------------------------

class FakeAdaTeam : public DictionaryTeamApi, public DictionaryTeamSessionApi {
public:
    // Records the call in order of arrival, so a test can look for a certain change code with a
    // certain entry.
    void AddChangeRec(std::int16_t changeCode, std::int32_t entryID) override
    {
        changes.emplace_back(changeCode, entryID);
    }
    void FreezeForOthers() override {}
    // Counts each attempt, also a refused one, and answers with readable, by which a test decides
    // whether the team file can be had.
    bool ReadCommon() override
    {
        ++reads;
        return readable;
    }
    // Keeps the argument as well as the fact of the call, so a test can check both how often the
    // file was written and whether the time stamp was raised.
    void WriteCommon(bool bumpTimeStamp) override { writes.push_back(bumpTimeStamp); }

    bool readable = true;
    int reads = 0;
    std::vector<bool> writes;
    std::vector<std::pair<std::int16_t, std::int32_t>> changes;
};

TEST_F(AdaConversion, ATeamDictionaryTakesAdaUnderItsLockAndKeepsItsLanguageWhenTheTeamFileIsRefused)
{
    FakeAdaTeam team;
    dictionary->itsFileType = "TDIC";
    dictionary->SetTeamApi(&team);
    TEntity *order = klass("Sales~Order");
    connect(order, klass("Line"), kPlain, kByValue);
    entry("OldRelation", kRelationKind);
    detail("OldRelation", detailfield::Relation1, "Association");
    // Fetched now, because after the deletion the name no longer leads to an identifier.
    const std::int32_t relationID = dictionary->FindEntryID("OldRelation");

    team.readable = false;
    run(AdaConversionOption::AdaConversionAndRenameRelationships);
    EXPECT_EQ(team.reads, 1);
    // A refused read must not be followed by a write, and the language must then stay as it was.
    EXPECT_TRUE(team.writes.empty());
    EXPECT_EQ(dictionary->fDefaults.Language, 0);
    // What was done stays done, and the team file learns of the deleted entry.
    EXPECT_EQ(order->EntryName(), "Order");
    EXPECT_FALSE(has("OldRelation"));
    EXPECT_NE(std::find(team.changes.begin(), team.changes.end(),
                        std::make_pair(std::int16_t{DictionaryTeamApi::kDeleted}, relationID)),
              team.changes.end());

    team.readable = true;
    run(AdaConversionOption::AdaConversionOnly);
    EXPECT_EQ(dictionary->fDefaults.Language, 6);
    // Exactly one write, with a new time stamp, comes from the second run; the refused first run
    // added none.
    EXPECT_EQ(team.writes, std::vector<bool>{true});
    // The fake is a local variable, while the dictionary lives until TearDown, so the link is cut
    // before the fake goes.
    dictionary->SetTeamApi(nullptr);
}

// Class models that are not open ----------------------------------------------------------------------

TEST_F(AdaConversion, RelationEntriesOfClassModelsThatAreNotOpenAreDeletedOnlyWhenTheUserAgrees)
{
    dictionary->fDocumentReferences.push_back({"Closed.cls", "CLAS"});
    dictionary->fDocumentReferences.push_back({"Objects.obj", "MOBJ"});
    TEntity *tilde = klass("Sales~Order");
    connect(tilde, klass("Line"), kPlain, kByValue);
    // No connection in the open model uses this entry, so it could belong to the closed one; that
    // is why the user is asked before it is deleted.
    entry("RelationElsewhere", kRelationKind);
    detail("RelationElsewhere", detailfield::Relation1, "Association");

    {
        ScriptedMessageBoxes boxes({BoxAnswer::No});
        // Answering No stops the whole conversion, not just the deletion: the report is empty and
        // the class keeps its name.
        EXPECT_EQ(run(AdaConversionOption::AdaConversionAndRenameRelationships), "");
        ASSERT_EQ(boxes.count(), 1u);
        EXPECT_NE(boxes.last().text.find("Closed.cls"), std::string::npos);
        // The question names class models alone, because object models hold no connections that
        // could need the relation entries.
        EXPECT_EQ(boxes.last().text.find("Objects.obj"), std::string::npos);
    }
    EXPECT_TRUE(has("RelationElsewhere"));
    EXPECT_EQ(tilde->EntryName(), "Sales~Order");
    EXPECT_EQ(dictionary->fDefaults.Language, 0);

    {
        // Class names alone touch no relation entry: nothing to ask.
        ScriptedMessageBoxes boxes({BoxAnswer::No});
        const std::vector<std::string> lines = reportLines(run(AdaConversionOption::AdaConversionOnly));
        EXPECT_EQ(boxes.count(), 0u);
        // Here the report takes over from the question and lists the documents that were not open,
        // object models included.
        EXPECT_TRUE(holds(lines, "Closed.cls"));
        EXPECT_TRUE(holds(lines, "Objects.obj"));
        EXPECT_TRUE(has("RelationElsewhere"));
    }
    {
        // Each set of scripted answers lives in its own block, so the count starts from zero for
        // every run.
        ScriptedMessageBoxes boxes({BoxAnswer::Yes});
        run(AdaConversionOption::RenameRelationshipsOnly);
        EXPECT_EQ(boxes.count(), 1u);
        EXPECT_FALSE(has("RelationElsewhere"));
    }
}

} // namespace adaconversiontest
