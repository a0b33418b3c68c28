/*
 * Writes one dictionary entry as a Fortran or Basic subprogram: comments and key line, heading,
 * notes and closing line, in that order. Both languages share the one routine and differ in the
 * heading and the closing line. The registration function binds each language code to it with the
 * matching variant.
 */
#include "codegen/fortranbasic/FortranBasicGenerator.h"

#include "codegen/driver/CodeOutput.h"
#include "codegen/driver/GenerateEntryCode.h"
#include "dictionary/details/EntryDetails.h"
#include "dictionary/document/TDictDoc.h"

void GenerateFortranBasic(TDataDoc &dictionary, std::int32_t entryID, FortranBasicVariant variant,
                          const std::string &fileName, CharBlock &output)
{
    if (GenerationStopped)
        return;
    const TDDEntry *entry = dictionary.EntryAt(entryID);
    const std::string entryName = entry ? entry->Name.str() : std::string();
    // The entry is looked up again by its name, under the dictionary's case rule.
    const std::int32_t id = dictionary.FindEntryID(entryName);
    if (id == 0) {
        AskMissingEntry(entryName);
        return;
    }
    CodeWriter w(dictionary, output, fileName);
    const std::string name = WithoutNamespace(entryName);
    const bool fortran = variant == FortranBasicVariant::Fortran;
    // The data type and arguments read below come from the details parsed here, so this has to
    // come first.
    ParseEntryDetails(dictionary, id);
    w.DescriptionComment(0);
    w.DirectivesLine();
    w.FunctionHeader(name, id);
    w.KeyLine(0, entryName, id);

    const std::string dataType = dictionary.GetDetailValue(codefield::DataType);
    const std::string arguments = dictionary.GetDetailValue(codefield::Arguments);
    // A single space counts as no result type, just as an empty one does.
    const bool function = !dataType.empty() && dataType != " ";
    // With type "INTEGER", name "Total" and arguments "a, b", Fortran gets "INTEGER FUNCTION
    // Total(a, b)" and Basic "FUNCTION Total(a, b)", without the type. Empty arguments leave out
    // the parentheses too.
    std::string heading;
    if (function)
        heading = fortran ? dataType + " FUNCTION " + name : "FUNCTION " + name;
    else
        heading = (fortran ? "SUBROUTINE " : "SUB ") + name;
    if (!arguments.empty())
        heading += "(" + arguments + ")";
    w.Line(heading);
    w.ImplementComments(0);
    w.NotesSection(id, 0);
    // Fortran closes either kind with a plain END, while Basic's closing line has to match its
    // heading.
    w.Line(fortran ? "END" : function ? "END FUNCTION" : "END SUB");
    w.EndLine();
}

void RegisterFortranBasicGenerators()
{
    RegisterLanguageGenerator(codelanguage::Fortran, [](const LanguageRequest &request) {
        GenerateFortranBasic(request.Dictionary, request.EntryID, FortranBasicVariant::Fortran, request.FileName,
                             request.Output);
    });
    RegisterLanguageGenerator(codelanguage::Basic, [](const LanguageRequest &request) {
        GenerateFortranBasic(request.Dictionary, request.EntryID, FortranBasicVariant::Basic, request.FileName,
                             request.Output);
    });
}
