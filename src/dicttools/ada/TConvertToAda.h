#pragma once

#include "dicttools/ada/AdaConversionLists.h"
#include "dicttools/ada/TConvertToAdaDlg.h"

#include <string>
#include <vector>

class TConnection;
class TDataDoc;
class TDictDoc;
class TDocument;
class TMultiDoc;

// One run of "Convert To Ada...": prepares a UML project for Ada. It renames classes whose names do
// not suit Ada, gives every class relationship a unique, consistent name with its ends normalised,
// carries the renames into object models and requirement references, removes the dictionary
// entries the renames made obsolete, checks classes, members, packages and entry names, and writes
// the "ADA MIGRATION REPORT.". The documents and the dictionary change in place and cannot be
// undone; nothing is saved.
class TConvertToAda {
public:
    explicit TConvertToAda(TDataDoc &dictionary);

    // The whole command: the options dialog, the run over the program's open documents and the
    // report in the text window. False when the user cancelled (nothing changed).
    bool Doit();

    // The run over the documents given (the open ones), without the dialog; answers the report.
    // When class models the dictionary references are not open, their relation entries would be
    // deleted along with the others: the user is asked first, and declining changes nothing and
    // answers an empty report.
    std::string Run(AdaConversionOption option, const std::vector<TDocument *> &documents);

    // The stages, in the order the run calls them.
    void StartReport(const std::vector<TDocument *> &documents);
    void ConvertClassDoc(TMultiDoc &document);
    void RenameLongClassNames(TMultiDoc &document);
    void RenameRelationships(TMultiDoc &document);
    void NormalizeAdaConnectionEnds(TMultiDoc &document, TConnection &connection);
    void CheckClasses(TMultiDoc &document);
    void ConvertObjectDoc(TMultiDoc &document);
    void RequirementReferences(TDictDoc &requirements);
    void DictionaryValidity();
    // Builds the report and, last, gives the dictionary the language Ada.
    std::string FinishReport();

    const AdaConversionLists &Lists() const { return fLists; }

private:
    bool renamesClasses() const { return fOptions != AdaConversionOption::RenameRelationshipsOnly; }
    bool renamesRelationships() const { return fOptions != AdaConversionOption::AdaConversionOnly; }
    bool sameName(const std::string &a, const std::string &b, bool caseSensitive) const;
    // The position of the name in the renamed-class list; -1 when absent.
    int renamedIndex(const std::string &name, bool caseSensitive) const;
    // Deletes the dictionary's selection without its confirmations and member questions.
    void deleteSelectedQuietly();
    void progress(const char *caption, const std::string &message);
    // Class models the dictionary references that are not open.
    std::vector<std::string> missingClassModels() const;

    TDataDoc &fDataDoc;
    AdaConversionOption fOptions = AdaConversionOption::RenameRelationshipsOnly;
    AdaConversionLists fLists;
    std::vector<std::string> fMissingClassModels;
    int fProgressSteps = 0;
};

// Registers "Convert To Ada..." (552) with the application object.
class TApp;
void RegisterConvertToAdaCommand(TApp &app);
