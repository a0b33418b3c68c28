#pragma once

#include "app/core/CommandNumbers.h"
#include "classmodel/commands/TERDCommand.h"
#include "dictionary/model/MemberRecord.h"
#include "platform/FilePath.h"
#include "runtime/records/QvTypes.h"
#include "runtime/text/CompactText.h"

#include <QSet>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class TDataDoc;
class TDgmShape;
struct SQLScriptRun;
struct SQLScriptObject;

// Code and SQL generated from the classes of a class or data model diagram: "Class Unit" (one
// file per class, the selected classes) and "Batch..." (the language's generation dialog, then one
// file for all classes or one per class), framed per language, written to files or into an open
// code window, and opened afterwards.
class TERDGenerateCode : public TERDCommand {
public:
    static constexpr CommandNumber kBatch = cmdCodeBatch;
    static constexpr CommandNumber kClassUnit = cmdCodeClassUnit;

    TERDGenerateCode(CommandNumber number, TERDView &view, bool classUnit);
    void Doit() override;

    // The files written in this run that are to be opened, in order (no duplicates).
    const std::vector<platform::FilePath> &OpenList() const { return fOpenList; }

    // One class of the run: its shape's name and identifier and its entry.
    struct ListedClass {
        std::string Name;
        std::int16_t ShapeID = 0;
        std::int32_t EntryID = 0;
    };

private:
    // Inheritance drawn on the diagram that the classes' Compositions do not hold is named to the
    // user, who may merge it into the dictionary first (the generators take a class's bases from
    // its Composition only). False when the user cancels the run.
    bool OfferDrawnInheritance();
    // Attributes without a type of their own for the language take one from their other
    // languages' details; when some have none, the user is told which and nothing is written.
    bool TypeAttributes();
    // Operations without a signature of their own for the language take the return type and
    // parameters given in another language; when the language cannot write one, the user is told
    // which operations and nothing is written.
    bool TypeOperations();
    // The Definitions of the run's classes and their members before anything was carried into
    // them, and putting them back when the run stops without writing code: a run that writes
    // nothing leaves the dictionary as it found it.
    void KeepRunEntries();
    void RestoreRunEntries();
    // The class boxes of the current diagram the run is for (the selected ones for Class Unit),
    // with their entries; boxes without an entry are left to the collection to report.
    std::vector<std::pair<TDgmShape *, std::int32_t>> ClassesOfRun();
    void RunBatchDialog();
    void GenerateClassFiles();
    // One package specification file and, when the class has a body, one body file per class that
    // passes the Ada design validation, each named after the class's package.
    void GenerateAdaFiles();
    // Relationships of one name must describe one association; each pair that does not is asked
    // about (message 2778), and No stops the run.
    void CheckAdaAssociations();
    // All classes into one file (or an open code window); the path written, empty when none.
    platform::FilePath GenerateOneFile(const platform::FilePath &proposedPath, int mode, std::int16_t partCode);
    void EmitClasses(std::int16_t partCode, const platform::FilePath &path, CharBlock &block);
    // The classes of the run whose names a class's members use before the class is declared.
    std::vector<std::size_t> ClassesUsedBeforeDeclared() const;
    void GenerateEntry(std::int16_t partCode, CharBlock &block, const platform::FilePath &path,
                       const ListedClass &listed);
    // Collects the classes of the current diagram in scope and order; false when the user stopped.
    bool CollectClasses(std::int16_t partCode);
    bool InScope(const TDgmShape &shape) const;
    // With "Selected" and no class of the diagram selected in scope: says that nothing is written
    // (no file is replaced with an empty one) and answers true.
    bool NothingSelectedToGenerate() const;
    // The file proposed for the code of the whole diagram, `suffix` (Windows-1252 text) added to
    // its name.
    platform::FilePath ProposedPath(const std::string &suffix) const;
    platform::FilePath ClassFolder(std::int32_t entryID) const;
    platform::FilePath DefaultFolder() const;
    // Handles an open window of the path before it is replaced; false when the class is skipped.
    bool ReleaseOpenWindow(const platform::FilePath &path, bool &replaceAgreed);
    void AddToOpenList(const platform::FilePath &path);
    // An inner class replaces its stub in the parent class's code window.
    void InsertInnerClass(const ListedClass &listed);
    // The tables a class references and the relationships that make the references, one entry per
    // relationship (two relationships between the same tables are two keys; a table may reference
    // itself): lines with a referenced end, and diamonds whose Relation Details, or else lines,
    // name the class as the dependent. names holds, for a relationship without an entry of its
    // own, its name (else empty). A many-to-many relationship gives its table of its own (an
    // entity of the run named after both tables or after the relationship, holding both keys) a
    // key to each table; without such a table it is left out, said at the first of its two tables.
    void RelatedTables(const ListedClass &listed, SQLScriptObject &object);
    // The table of its own of a many-to-many relationship between two tables among the run's
    // classes (or, outside the run, anywhere in the dictionary), or 0.
    std::int32_t AssociativeTable(const std::string &relationship, std::int32_t first, std::int32_t second,
                                  bool outsideTheRun = false) const;
    // Whether the class is a data model's entity box whose entry does not say table or view.
    bool DrawnAsTable(const ListedClass &listed) const;
    // Why a run wrote no SQL statement, for the user.
    std::string NothingGeneratedReason(const SQLScriptRun &run, bool noObjects) const;

    TDataDoc *fDataDoc = nullptr;
    bool fClassUnit = false;
    std::vector<platform::FilePath> fOpenList;
    // The case-folded paths of fOpenList.
    QSet<QString> fOpenListKeys;
    std::vector<ListedClass> fClasses;
    std::vector<std::pair<std::int32_t, CompactText>> fKeptEntries;
    // Each kept entry's whole stored record (its kind and references too), to tell a run that
    // changed it.
    std::vector<std::string> fKeptRecordBytes;
    // The member records and the dictionary's change count as the run found them: a run that in
    // the end changed no entry and no record leaves the dictionary unchanged (RunChangedNothing).
    std::map<std::int32_t, std::optional<MemberRecord>> fKeptRecords;
    bool RunChangedNothing() const;
    mutable platform::FilePath fDefaultFolder;
    mutable bool fDefaultFolderKnown = false;
};

// Reorders positions 0 .. count - 1 so that a class comes before the classes whose Composition
// names it (`names(a, b)`: the class at a names the class at b). Classes that name each other in a
// cycle end in some order; the passes always end.
// The predicate is asked once for each ordered pair of classes.
void OrderByComposition(
    std::vector<TERDGenerateCode::ListedClass> &classes,
    const std::function<bool(const TERDGenerateCode::ListedClass &, const TERDGenerateCode::ListedClass &)> &names);
// The same order from what each class names, given by position in `classes` as it comes in:
// `named[k]` holds the positions of the classes that the class at k names. It takes time in
// proportion to the classes, the names and the moves the order needs, so large models and models
// whose classes name each other in cycles are ordered at once.
void OrderByComposition(std::vector<TERDGenerateCode::ListedClass> &classes,
                        const std::vector<std::vector<std::size_t>> &named);

// Registers the generation commands of class and data models (542, 546) and Customize (547).
void RegisterClassModelCodeGeneration();

// The items one a line for a message, as many as fit in about `room` characters, then how many are
// left out.
std::string MessageLinesWithin(const std::vector<std::string> &items, std::size_t room);
