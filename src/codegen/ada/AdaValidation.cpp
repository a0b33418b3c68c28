/*
 * Decides whether a class can be generated as Ada. ValidateAdaDesign first compares the relation
 * entries pair by pair, if the dictionary's pending flag is on and the user agrees, and then
 * checks the class itself and the classes it aggregates. Findings about pairs are questions, and a
 * No sets GenerationStopped; findings about classes set Result to false. LastError carries the
 * outcome of the questions to the end of the run, where it decides whether the pending flag stays
 * on.
 */
#include "codegen/ada/AdaValidation.h"

#include "codegen/ada/AdaModel.h"
#include "codegen/driver/CodeOutput.h"
#include "dictionary/document/TDictDoc.h"
#include "runtime/messages/MsgB.h"
#include "runtime/dialogs/ProgressDlg.h"

#include <QApplication>

#include <algorithm>
#include <map>
#include <utility>

namespace {

constexpr MessageNumber kValidateQuestion = 2800;
constexpr MessageNumber kContinue = 2502;
constexpr MessageNumber kDuplicate = 2779;
constexpr MessageNumber kMixedAggregation = 2780;
constexpr MessageNumber kCircularDependency = 2781;
constexpr MessageNumber kGenericDependency = 2782;
constexpr MessageNumber kRedundantDependency = 2783;
constexpr MessageNumber kNestedDependency = 2784;
constexpr MessageNumber kParentDependency = 2785;

const char *const kValue = "Aggregation-Value";
const char *const kReference = "Aggregation-Reference";
const char *const kDependency = "Dependency";
const char *const kGeneralization = "Generalization";

std::string message(MessageNumber number)
{
    std::string text;
    GetMessageText(number, text);
    return text;
}

// One end of B as it lies against an end of A.
struct End {
    // The pointers lead into the relation being compared, so an End must not outlive it.
    const std::string *Relation;
    const std::string *Export;
    const std::string *Multiplic;
};

class Validation {
public:
    Validation(TDataDoc &dictionary, bool show) : doc(dictionary), show(show) {}

    bool Result = true;

    void CheckRelationPairs(const AdaRelations &relations);
    void CheckAdaClass(std::int32_t classID, const AdaRelations &relations);

private:
    void comparePair(const AdaRelation &a, const AdaRelation &b);
    void askRelation(MessageNumber number, const AdaRelation &a, const AdaRelation &b);
    void cycle(std::int32_t classID, const AdaRelations &relations);
    void nestedUnit(std::int32_t classID, const AdaRelations &relations);
    void report(const std::string &text);
    bool inSet(std::int32_t id) const { return std::find(set.begin(), set.end(), id) != set.end(); }

    TDataDoc &doc;
    bool show;
    std::vector<std::int32_t> set;
};

// LastError is set again after the question and left that way on purpose: ValidateAdaDesign keeps
// AdaValidationPending on when it finds a value there. A Yes therefore lets the run go on, but the
// pairs are offered for checking again next time.
void Validation::askRelation(MessageNumber number, const AdaRelation &a, const AdaRelation &b)
{
    LastError = kCustomMessage;
    CustomMessage = message(number) + a.Name + " and " + b.Name + message(kContinue);
    if (!AskYesNo(kCustomMessage))
        GenerationStopped = true;
    LastError = kCustomMessage;
}

void Validation::comparePair(const AdaRelation &a, const AdaRelation &b)
{
    // A relation whose ends are not known yet (drawn and not merged) relates no classes: it can be
    // neither a duplicate of another nor at odds with one.
    if (a.Object1.empty() || a.Object2.empty() || b.Object1.empty() || b.Object2.empty())
        return;
    // B may be drawn the other way round, so its ends are first matched to those of A. If A joins
    // Order to Item and B joins Item to Order, b1 takes the values of B's end 2 and b2 those of
    // its end 1. After that, b1 and a's end 1 describe the same class.
    End b1{};
    End b2{};
    if (b.Object1 == a.Object1 && b.Object2 == a.Object2) {
        b1 = {&b.Relation1, &b.Export1, &b.Multiplic1};
        b2 = {&b.Relation2, &b.Export2, &b.Multiplic2};
    } else if (b.Object2 == a.Object1 && b.Object1 == a.Object2) {
        b1 = {&b.Relation2, &b.Export2, &b.Multiplic2};
        b2 = {&b.Relation1, &b.Export1, &b.Multiplic1};
    } else {
        return;
    }
    // All six values must agree for a duplicate. The later tests are then skipped, so the user
    // gets one question for this comparison and not several.
    if (a.Relation1 == *b1.Relation && a.Export1 == *b1.Export && a.Multiplic1 == *b1.Multiplic
        && a.Relation2 == *b2.Relation && a.Export2 == *b2.Export && a.Multiplic2 == *b2.Multiplic) {
        askRelation(kDuplicate, a, b);
        return;
    }
    auto mixed = [](const std::string &x, const std::string &y) {
        return (x == kValue && y == kReference) || (x == kReference && y == kValue);
    };
    if (mixed(a.Relation1, *b1.Relation) || mixed(a.Relation2, *b2.Relation))
        askRelation(kMixedAggregation, a, b);
    // The export that goes with a dependency stands at the opposite end of the relation, so
    // Relation1 is read with Export2 and Relation2 with Export1. The test succeeds when A and B
    // are both public dependencies and run in opposite directions.
    if ((a.Relation1 == kDependency && a.Export2 == "Public" && *b2.Relation == kDependency && *b1.Export == "Public")
        || (a.Relation2 == kDependency && a.Export1 == "Public" && *b1.Relation == kDependency
            && *b2.Export == "Public"))
        askRelation(kCircularDependency, a, b);
    if ((a.Relation1 == kGeneralization && *b2.Relation == kDependency)
        || (a.Relation2 == kGeneralization && *b1.Relation == kDependency))
        askRelation(kGenericDependency, a, b);
    auto publicAndImplementation = [](const std::string &x, const std::string &y) {
        return (x == "Public" && y == "Implementation") || (x == "Implementation" && y == "Public");
    };
    bool redundant = false;
    if (a.Relation1 == kDependency && *b1.Relation == kDependency)
        redundant = publicAndImplementation(a.Export2, *b2.Export);
    else if (a.Relation2 == kDependency && *b2.Relation == kDependency)
        redundant = publicAndImplementation(a.Export1, *b1.Export);
    if (redundant)
        askRelation(kRedundantDependency, a, b);
    // This looks for the aggregation in A and the dependency in B alone. The opposite case is
    // found when the caller passes the two relations in the other order.
    if ((a.Relation1 == kValue || a.Relation2 == kValue) && (b.Relation1 == kDependency || b.Relation2 == kDependency))
        askRelation(kNestedDependency, a, b);
    if ((a.Relation1 == kReference && *b1.Relation == kDependency)
        || (a.Relation2 == kReference && *b2.Relation == kDependency))
        askRelation(kParentDependency, a, b);
}

void Validation::CheckRelationPairs(const AdaRelations &relations)
{
    // Only relations between the same two classes can meet a check, so each relation is compared
    // with those of its own pair of classes; the order of the questions stays that of comparing
    // every relation with every other one in ID order.
    const std::vector<AdaRelation> &all = relations.All();
    std::map<std::pair<std::string, std::string>, std::vector<std::size_t>> byPair;
    // Putting the smaller name first gives Order/Item and Item/Order the same key. The pair
    // returned by minmax refers to the strings of the relation, and the map makes its own copies
    // for the key.
    auto key = [](const AdaRelation &r) { return std::minmax(r.Object1, r.Object2); };
    for (std::size_t i = 0; i < all.size(); ++i)
        byPair[key(all[i])].push_back(i);
    for (const AdaRelation &a : all) {
        if (GenerationStopped)
            return;
        for (const std::size_t j : byPair[key(a)]) {
            if (GenerationStopped)
                return;
            // A relation is in its own group too, and this test keeps it from being compared with
            // itself. Each pair comes up in both orders, which the one-sided tests of comparePair
            // rely on.
            if (all[j].Name != a.Name)
                comparePair(a, all[j]);
        }
    }
}

// The message is shown only when the caller asked for messages and the program is interactive;
// Result is set to false in either case. LastError is cleared because Result alone carries this
// failure.
void Validation::report(const std::string &text)
{
    LastError = kCustomMessage;
    CustomMessage = text;
    if (show && Interactive)
        ShowLastError();
    Result = false;
    LastError = 0;
}

void Validation::CheckAdaClass(std::int32_t classID, const AdaRelations &relations)
{
    if (classID == 0)
        return;
    const AdaEntry cls = ReadAdaEntry(doc, classID);
    const std::string &kind = cls.Constraint;
    if (kind != "Interface" && kind != "Utility" && kind != "Simple" && kind != "Formal Parameterized"
        && kind != "Actual Parameterized") {
        report("Class " + cls.Name + " is an unsupported type for Ada code generation.");
        return;
    }
    if (cls.Property == "External") {
        report("Class " + cls.Name + " is marked as External.  Code cannot be generated for a stubbed package.");
        return;
    }
    if (cls.Property == "Virtual") {
        report("Class " + cls.Name + " is marked as Virtual.  Code cannot be generated for a virtual package.");
        return;
    }
    set.push_back(classID);
    cycle(classID, relations);
    // The set must hold the whole aggregation tree before nestedUnit runs, since that method asks
    // whether a container belongs to it. After a failure the walk may be of no use for that, so
    // the check ends here.
    if (!Result)
        return;
    const std::vector<std::int32_t> walked = set;
    for (const std::int32_t id : walked)
        nestedUnit(id, relations);
}

// Follows the aggregations, by value and by reference, of which the class is the owner, and
// collects the classes met in the set. A class is entered before its relations are followed, and
// one already entered is reported instead of walked again, so the recursion ends.
void Validation::cycle(std::int32_t classID, const AdaRelations &relations)
{
    if (!inSet(classID))
        set.push_back(classID);
    const std::string name = AdaEntryName(doc, classID);
    for (const std::size_t i : relations.Of(name)) {
        const AdaRelation &r = relations.All()[i];
        for (int end = 1; end <= 2; ++end) {
            const bool here = end == 1 ? r.Object1 == name : r.Object2 == name;
            const std::string &other = end == 1 ? r.Object2 : r.Object1;
            const std::string &kind = end == 1 ? r.Relation1 : r.Relation2;
            // The kind at the class's own end says that it holds the other class. The same
            // relation seen from the part's side is passed over here.
            if (!here || other.empty() || (kind != kValue && kind != kReference))
                continue;
            const std::int32_t x = FindAdaClass(doc, other);
            if (x == 0)
                continue;
            if (inSet(x))
                report("A circular aggregation was found containing class " + name + ".");
            else
                cycle(x, relations);
        }
    }
}

void Validation::nestedUnit(std::int32_t classID, const AdaRelations &relations)
{
    const std::string name = AdaEntryName(doc, classID);
    const std::string kind = ReadAdaEntry(doc, classID).Constraint;
    for (const std::size_t i : relations.Of(name)) {
        const AdaRelation &r = relations.All()[i];
        const bool atOne = r.Object1 == name;
        const std::int32_t x = FindAdaClass(doc, atOne ? r.Object2 : r.Object1);
        if (x == 0)
            continue;
        const std::string &own = atOne ? r.Relation1 : r.Relation2;
        const std::string &other = atOne ? r.Relation2 : r.Relation1;
        // A value aggregation at the other end makes x the container of this class. That is fine
        // when x is in the set, as both are then generated together. If Order holds Item by value
        // and only Item is asked for, Order is not in the set and Item is reported.
        if (other == kValue && !inSet(x))
            report("Class " + name + " is part of a nested unit that cannot be independently generated.");
        if (kind == "Actual Parameterized" && own == kValue)
            report("Actual parameterized class " + name + " cannot nest other classes.");
    }
}

} // namespace

bool ValidateAdaDesign(TDataDoc &dictionary, std::int32_t classID, bool showMessages)
{
    Validation validation(dictionary, showMessages);
    LastError = 0;
    // Cancel leaves the flag on and refuses the class. No turns the flag off and skips the
    // comparison of pairs, but the class checks below still run.
    if (dictionary.AdaValidationPending) {
        bool yes = false;
        bool cancel = false;
        AskYesNoCancel(kValidateQuestion, yes, cancel);
        if (cancel)
            return false;
        if (!yes)
            dictionary.AdaValidationPending = false;
    }
    const AdaRelations relations(dictionary);
    bool waiting = false;
    if (dictionary.AdaValidationPending) {
        if (qobject_cast<QApplication *>(QCoreApplication::instance())) {
            TProgressDlg *wait = ShowPleaseWait();
            wait->SetLabel(QStringLiteral("Validating Design..."));
            wait->SetMessage(QStringLiteral("Design integrity needs to be validated ONLY when the dictionary is "
                                            "modified.  This process may take a minute for large models."));
            // The comparison runs without returning to the event loop, so the dialog has to be
            // painted now to be seen with its text.
            wait->repaint();
            waiting = true;
        }
        validation.CheckRelationPairs(relations);
    }
    if (validation.Result)
        validation.CheckAdaClass(classID, relations);
    if (waiting)
        ClosePleaseWait();
    // Either a failed class or a question asked about a pair keeps the flag on. LastError is read
    // here and cleared only afterwards, so that the caller does not take a leftover value for a
    // failure.
    dictionary.AdaValidationPending = !validation.Result || LastError != 0;
    LastError = 0;
    return validation.Result;
}
