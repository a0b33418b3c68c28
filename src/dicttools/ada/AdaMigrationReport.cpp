/*
 * Turns the lists a conversion run has filled into the text of the migration report.
 * AdaMigrationReport is the way in: it asks AdaConversionNeedsSteps and then writes either one
 * line or the numbered steps of ListAdaMigrationErrors. The steps are gathered first and numbered
 * afterwards, so a list without names leaves no gap in the numbers. The members of OnceNameList
 * stand here too, since the report's lists depend on them to name a thing once however often the
 * run meets it.
 */
#include "dicttools/ada/AdaConversionLists.h"

#include <algorithm>

namespace {

constexpr char kLineEnd = '\r';

// One step of the report: written when its list holds names (or, for a step without a list,
// when its condition holds); the list's names follow the text one a line.
struct ReportStep {
    std::string Text;
    // Points to a list that belongs to someone else and must outlive the step; null marks a step
    // that has text alone.
    const std::vector<std::string> *Names = nullptr;
};

// Called without a text it writes an empty line, which is how the report spaces its parts.
void line(std::string &report, const std::string &text = {})
{
    report += text;
    report += kLineEnd;
}

} // namespace

bool OnceNameList::Add(const std::string &name)
{
    // The order of first meeting is kept by searching before appending instead of sorting. The
    // search is linear, so the cost of a call grows with the length of the list.
    if (Contains(name))
        return false;
    fNames.push_back(name);
    return true;
}

bool OnceNameList::Contains(const std::string &name) const
{
    // The comparison is exact: "Pump" and "PUMP" are two names here, also for a dictionary that
    // ignores case.
    return std::find(fNames.begin(), fNames.end(), name) != fNames.end();
}

bool AdaConversionNeedsSteps(const AdaConversionLists &lists)
{
    // MissingDocuments is not asked: documents that were not open do not by themselves call for
    // steps, and their names are printed when one of the lists tested here holds something. A new
    // list that should bring up the steps has to be added here as well as in
    // ListAdaMigrationErrors.
    return !lists.LongNames.empty() || !lists.UndefinedEntries.Empty() || !lists.BadClassTypeOrProperty.Empty()
           || !lists.InappropriateRelationships.Empty() || !lists.IncompleteAttributes.Empty()
           || !lists.IncompleteOperations.Empty() || !lists.DifferentMultiplicities.Empty()
           || !lists.InvalidDDEntries.Empty() || !lists.InconsistentPackages.Empty() || !lists.EmptyPackages.Empty();
}

std::string ListAdaMigrationErrors(const AdaConversionLists &lists, bool languageLacksDefaults)
{
    // Pairs each old name with the new one at the same position, for example: Renamed "Plant~Pump"
    // to "Pump". The loop stops at the shorter list, so an unpaired name is left out instead of
    // being read past the end.
    std::vector<std::string> renamed;
    for (std::size_t i = 0; i < lists.LongNames.size() && i < lists.NewNames.size(); ++i)
        renamed.push_back("Renamed \"" + lists.LongNames[i] + "\" to \"" + lists.NewNames[i] + "\"");

    // The steps hold pointers into lists and into renamed, so both must stay unchanged until the
    // report is written at the end of this method.
    std::vector<ReportStep> steps;
    // Adds a step when its list holds names and nothing otherwise. The order of the calls below is
    // the order of the steps in the report.
    const auto listed = [&](const OnceNameList &names, std::string text) {
        if (!names.Empty())
            steps.push_back({std::move(text), &names.Names()});
    };
    // Adds a step without names. Whether it belongs in the report is up to the caller, as the step
    // on the language defaults shows.
    const auto always = [&](std::string text) { steps.push_back({std::move(text), nullptr}); };

    listed(lists.MissingDocuments,
           "Your dictionary references Class or Object model documents that were not open when this report was "
           "generated and therefore may be incomplete.  Unused document references can be removed from the "
           "dictionary with the Document References command on the Option menu.");
    // This step tests the pairs made above and not LongNames, because the lines it prints are
    // those pairs. It is pushed directly since renamed is a plain vector, while listed takes a
    // OnceNameList.
    if (!renamed.empty())
        steps.push_back(
            {"This step is informing you of automated renaming, there is no user action required.  Unlike other "
             "languages, Ada tends to use very long operation (subprogram) names up to 69 characters.  Class names "
             "of 90 characters or more without their namespace prefix, and class names holding a period or a tilde, "
             "have been renamed.  Each new name is the last part of the class's package path, numbered where that "
             "name was taken.  If these class names are used in other documents (such as other Class or Object "
             "models), you will need to locate and rename them appropriately using the Find and Class Properties "
             "commands.",
             &renamed});
    listed(lists.BadClassTypeOrProperty,
           "The following list of classes has a Type or Property that is not applicable to Ada.  This will not "
           "affect code generation, but might confuse other Ada developers.  Refer to the Ada modeling guidelines, "
           "then use the Find command (Ctrl+F) and Class Properties dialog (Ctrl+W) to changes these.");
    listed(lists.DifferentMultiplicities,
           "The following list of named relationships has multiple occurrences with different multiplicities.  This "
           "will not affect code generation, but might confuse other Ada developers.  Use the Find command (Ctrl+F) "
           "and Ada Connection Properties dialog (Ctrl+W) to changes these.");
    listed(lists.InappropriateRelationships,
           "The following list of classes has a Generic/Instantiation relationship but are not Parameterized "
           "classes.  These probably need to be changed to a parent/child or parent/nested relationship.");
    listed(lists.UndefinedEntries,
           "The following list of classes has no dictionary entry.  Use the Merge command to add them to the "
           "dictionary and then use the Details command to complete their definition.");
    listed(lists.IncompleteAttributes,
           "The following list of incomplete attributes has been detected.  Use the Attribute Details dialog to "
           "define each class attribute.  To do this from the Dictionary window, double-click an attribute entry "
           "name to load that entry.  Now click the Details button in the tool bar to present the Attribute Details "
           "dialog.");
    listed(lists.IncompleteOperations,
           "The following list of incomplete operations has been detected.  Use the Operation Details dialog to "
           "define each class operation (subprogram).  To do this from the Dictionary window, double-click an "
           "operation entry name to load that entry.  Now click the Details button in the tool bar to present the "
           "Operation Details dialog.");
    listed(lists.InconsistentPackages,
           "The following list of classes has been detected with inconsistent package paths in the Package Name "
           "field of the Class Properties dialog.");
    // The flag adds its step to a report that has steps anyway; it does not bring about such a
    // report, since AdaConversionNeedsSteps does not see it.
    if (languageLacksDefaults)
        always("It appears that your Dictionary document was created prior to the addition of Ada support in "
               "Quorvane.  Here are some default options you may want to set before continuing your design.  With "
               "the Dictionary window active, choose the Document Defaults command from the Option menu.  On the "
               "Language panel, select Ada and enter the standard types in the Data Types list.  You may want to "
               "make changes on the Customize Code Generation dialog.  This command is on the Generate menu under "
               "the Report menu.  Set the Specification Suffix and Body Suffix fields to match your development "
               "environment (such as .1.ada and .2.ada for Apex or .ads and .adb for GNU).  These defaults are set "
               "for you in a newly created Dictionary document.  An alternative approach would be to list your "
               "dictionary to a text file and import your data into a new empty dictionary document with the same "
               "file name.");
    listed(lists.BadObjectNames,
           "The following list of bad object names was found in an Object model.  Use the Object Properties dialog "
           "to correct them.  Potential errors include a period in an object name or an object name of more than 89 "
           "characters without its namespace prefix.  ");
    listed(lists.BadOperationNames,
           "The following list of bad operation names was found in an Object model.  Use the Property dialog to "
           "correct them.  Potential errors include multiple periods or a space in name or a period as the last "
           "character.  ");
    listed(lists.InvalidDDEntries,
           "The following list of invalid dictionary entry names has been detected.  Dictionary names cannot contain "
           "spaces, more than one period, periods in a class name or a period as the last character of entry name.  "
           "Prior to renaming these entries, check the References field for usage on diagrams.  If used on a "
           "diagram, rename the object there from a Properties dialog and also apply rename to all associated "
           "dictionary entries.  ");
    listed(lists.EmptyPackages,
           "The following list of classes has been detected with an empty package path in the associated dictionary "
           "entry.  This can occur if the Package Name field is empty in the Class Properties dialog or if the class "
           "was created by merging an Object model and no instance of the class exists on a Class model.");
    // The three closing steps do not depend on the lists, so a stepped report has at least three
    // numbered steps. They stand last because they ask for work that follows the corrections:
    // merging, clearing old code references and removing unused entries.
    always("Once all identified errors have been corrected, activate each diagram document and choose the Merge "
           "command.  This ensures that each relationship on the diagram has an associated dictionary entry with "
           "up-to-date information.  It also updates information about each class, like its package name, type and "
           "property field.  Keep in mind that the code generator is driven by information stored in the "
           "Dictionary.  Diagram information is merely the human interface.");
    always("If you previously generated code for another language from your model, you need to remove existing Code "
           "or Browse references from all dictionary entries. With the Dictionary window active, choose the Document "
           "References command from the Option menu.  Now select and delete unneeded references to Code and Browse "
           "files.");
    always("Finally, you must clean your dictionary of any used entries.  To do this, activate the Dictionary window "
           "and choose Verify Dictionary from the Report menu.  Check the option, Select Unused Entries.  Click OK "
           "and unused entries will be selected in the Dictionary.  To delete these entries, click the Delete button "
           "at the bottom of the Dictionary window.  Repeat this process until no unused entries are detected.");

    // The head of the report: the title, a note on the relation names and the introduction, with
    // an empty line between them.
    std::string report;
    line(report, "ADA MIGRATION REPORT.");
    line(report);
    line(report, "Each connection between classes has been given a unique relation name.  If multiple occurrences of "
                 "the same relationship exist between the same two classes, then each shares the same relation "
                 "name.");
    line(report);
    line(report, "To prepare your project for Ada modeling and code generation, follow these instructions.");
    // Numbers are given while writing, so they run without gaps: when UndefinedEntries is the one
    // list with names and the defaults are in order, its step is 1 and the closing steps are 2 to
    // 4.
    int number = 0;
    for (const ReportStep &step : steps) {
        line(report);
        line(report, "STEP " + std::to_string(++number));
        line(report);
        line(report, step.Text);
        line(report);
        // The names follow the empty line behind the text, one a line; the empty line that opens
        // the next step closes them off.
        if (step.Names)
            for (const std::string &name : *step.Names)
                line(report, name);
    }
    // No empty line is written first: the step before it is a closing step without names, which
    // has just ended with one.
    line(report, "FINAL STEP.  When you run this report and see a congratulations message, your project is ready for "
                 "Ada modeling and code generation.");
    line(report);
    return report;
}

std::string AdaMigrationReport(const AdaConversionLists &lists, bool renameRelationshipsOnly,
                               bool languageLacksDefaults)
{
    // The steps win over the choice of option: a run that renamed relationships and found
    // differing multiplicities reports the steps and not the short line.
    if (AdaConversionNeedsSteps(lists))
        return ListAdaMigrationErrors(lists, languageLacksDefaults);
    // Nothing to correct, so one line is enough. After a run for relationships alone it asks for
    // the merge instead of congratulating, since the classes were not checked.
    std::string report;
    line(report, renameRelationshipsOnly
                     ? "Relationships have been renamed in your class models.  Now do a Merge command from each class "
                       "document."
                     : "Congratulations, your model appears to be ready for Ada design and code generation.");
    line(report);
    return report;
}
