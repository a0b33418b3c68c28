#pragma once

#include "diagram/view/DiagramCommandNumbers.h"
#include "diagram/commands/TMultiCmd.h"
#include "diagram/import/ImportDocumentSnapshot.h"
#include "diagram/import/ImportStatementReader.h"
#include "diagram/import/ShapeImportRules.h"
#include "diagram/services/DiagramImportServices.h"
#include "shapes/importlang/TDgmParser.h"

#include <bitset>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TDgmShape;

// Message numbers of the import.
constexpr MessageNumber kImportFormatError = 73;
constexpr MessageNumber kImportFormatOk = 74;
constexpr MessageNumber kImportComplete = 75;
constexpr MessageNumber kImportCreationError = 2001;
constexpr MessageNumber kImportReferenceError = 2002;
constexpr MessageNumber kImportTwice = 2027;
constexpr MessageNumber kImportFontChanged = 2057;
constexpr MessageNumber kDuplicateIconNumber = 2559;

// Reads a text in the diagram import language and builds from it diagrams, state tables, shapes
// and icons in the diagram document it runs on, in three passes over the text: a syntax pass that
// builds nothing, a creation pass and a reference pass that links lines to nodes, couples to
// links, messages to operations and exploding shapes to their child diagrams. Every group of the
// text leaves one line in the report.
//
// The import is one undoable step: the document's diagrams, shapes, icons and pictures are kept
// before the creation pass, and a creation or reference pass that fails puts them back, so a
// damaged text never leaves half an import behind.
class TDgmImportCmd : public TMultiCmd {
public:
    TDgmImportCmd(CommandNumber number, TView *view);
    TDgmImportCmd(CommandNumber number, TView *view, TMultiDoc *document);
    ~TDgmImportCmd() override;

    // The "Diagram Import" dialog, the text from a file or the shared text window, the passes, the
    // closing message and the report.
    void Doit() override;
    void Undoit() override;
    void Redoit() override;

    // The three passes over `text` (CR line ends), without dialog, file or message box. Answers
    // the closing message: 74 or 75 or 2057 on success, else 73, 2001, 2002, 2027, 2559 or 36.
    MessageNumber RunImport(const std::string &text);
    // The report of the last pass run: one line per group, each beginning with a CR.
    const std::string &Report() const { return fReport; }
    // The number of object groups the syntax pass counted.
    std::int32_t ObjectCount() const { return fObjectCount; }

private:
    enum class Pass : std::int16_t { Syntax = 1, Creation = 2, Reference = 3 };
    enum class GroupKind { Diagram, Object, Cell, IconTable };

    bool runPass(Pass pass);
    bool diagramGroup();
    bool objectGroup();
    bool iconTable();
    bool tableGroup(bool headerFailed);
    bool cellGroup();
    void readDefaults();
    bool readTableHeader(ImportedTableHeader &header);
    void makeDiagram(std::int16_t across, std::int16_t down, const std::string &number);
    void finishDiagramReferences();
    void finishSyntaxPass();
    void skipToNextDiagram();

    void next();
    bool atKeyword(MessageNumber keyword) const;
    bool endsGroup() const;
    void recordError(MessageNumber number, const std::string &text = {});
    // What the text should have said where the group's error was found ("expected ..."), for
    // the report line; recordError sets a plain one that a caller may make more precise.
    void explainError(const std::string &expected);
    // " - line N: expected ..." for the report line of a group with an error.
    std::string errorPlace() const;
    std::int32_t currentLine() const;
    void reportGroup(GroupKind kind);
    bool abortNow() const;

    std::unique_ptr<TDgmShape> makeShape(std::int16_t type);
    std::string groupErrorText() const;

    // One import run.
    TDgmParser fParser;
    std::int16_t fToken = 0;
    Pass fPass = Pass::Syntax;
    MessageNumber fLastError = 0;
    MessageNumber fGroupError = 0;
    std::string fGroupErrorText; // stands for the catalogue text where the import has its own
    std::string fGroupErrorExpected;
    std::int32_t fGroupErrorLine = 0;
    std::int32_t fGroupLine = 0; // where the object or cell group being read starts
    // The line breaks before `upTo` in `text`, where currentLine() counts on from.
    struct LineCount {
        const char *text = nullptr;
        std::int32_t upTo = 0;
        std::int32_t breaks = 0;
    };
    mutable LineCount fLineCount;
    std::string fGroupWord;
    std::string fGroupName;
    bool fResize = false;
    bool fFontChanged = false;
    bool fStopped = false; // a failure that ends the import at once
    bool fDiagramMade = false;
    std::int16_t fTableNumber = 0;
    std::vector<TDgmShape *> fNewShapes;
    std::vector<std::int16_t> fMadeDiagrams; // by the creation pass
    std::size_t fNextShape = 0;
    std::int32_t fObjectCount = 0;
    std::vector<std::string> fDiagramNames;
    std::vector<std::string> fTableNames;
    std::bitset<199> fSeen; // keywords 794 to 992 seen in the object group
    ImportValues fValues;
    ImportNodeIndex fNodeIndex;
    ImportReadContext fContext;
    std::string fReport;

    // Undo.
    ImportDocumentSnapshot fSnapshot;
    bool fChanged = false;
};
