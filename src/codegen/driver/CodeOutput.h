#pragma once

#include "codegen/templates/CodeText.h"
#include "dictionary/details/DetailFields.h"
#include "runtime/records/QvTypes.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_set>
#include <vector>

class TDataDoc;
struct LanguageSettingsRec;

// The conventions every code generator shares: the output is one growing block owned by the
// caller, each line ended by a single CR and indented by tabs; a line a generator builds itself
// holds at most 255 characters. Key lines tie generated units back to their entries, and the code
// file a unit went into is recorded as a document reference of the dictionary.

constexpr char kCodeLineEnd = '\r';
constexpr std::size_t kCodeLineLimit = 255;
// A file name longer than this gets no key line and no reference (message 2798).
constexpr std::size_t kCodeFileNameLimit = 225;

// The fragment of an entry's code a caller asks for.
enum CodeFragmentType : std::int16_t {
    kClassDeclaration = 1,
    kOperationBodies = 2,
    kFunctionWithBody = 3,
    kFunctionPrototype = 4,
    kForwardHeading = 5,
    kForwardClassDeclaration = 6,
    kOneOperationBody = 7,
    kTableLikeEntry = 8,
    kSQLCompletionPass = 9,
    kSQLDropPass = 10,
};

// Detail fields the generators read.
namespace codefield = detailfield;

// Set when the user answers No to "Continue?" after a missing or incomplete entry; every
// generator and member writer returns at once while it is set. Callers clear it before a run.
extern bool GenerationStopped;

// Starts a generation run: clears the stop flag and forgets which unavailable languages were
// already reported.
void BeginCodeGenerationRun();

// What one generator call works with: the dictionary, the language's settings, the output, the
// name of the target file (the key-line routine may rewrite it) and the names already reported
// as missing or incomplete, so each is asked about once per call.
struct CodeWriter {
    CodeWriter(TDataDoc &dictionary, CharBlock &output, std::string fileName);

    TDataDoc &Dictionary;
    const LanguageSettingsRec &Settings;
    CharBlock &Out;
    std::string FileName;
    std::unordered_set<std::string> Reported;

    // Appends text cut to the line limit, without a line end.
    void Text(const std::string &text);
    // Appends a built line and its CR; the line keeps its end when it has to be cut.
    void Line(const std::string &text);
    // A bare CR.
    void EndLine() { Out += kCodeLineEnd; }

    // The key line (when the dictionary writes keys) and the reference of the entry to the code
    // file (when it records references). Nothing at all unless GenerateCodeReferences is on, or
    // `forceReferences` asks for this one line.
    void KeyLine(int tabs, const std::string &entryName, std::int32_t entryID, bool forceReferences = false);
    // KeyPrefix, the name and KeySuffix with every "&" turned into "#": the mark of a class end.
    std::string ClosingKey(const std::string &name) const;
    // The reference of an entry to the file as an existing browse document, when one is recorded.
    void AddBrowseReference(std::int32_t entryID);

    // Description (Describe) and Implement comments of the entry parsed last, wrapped near 70.
    void DescriptionComment(int indent);
    std::string TrailingDescriptionComment() const;
    void ImplementComments(int tabs);
    // The Directives field and a CR, when it is set.
    void DirectivesLine();
    // The loaded function header followed by its macro expansion for the item.
    void FunctionHeader(const std::string &itemName, std::int32_t entryID);

    // A named section of the entry's Definition, trimmed, each line after `tabs` tabs; whether it
    // wrote any.
    bool EntrySection(std::int32_t entryID, const std::string &section, bool leadingLine, int tabs);
    // The section when the language's matching switch is on.
    void CodeSection(std::int32_t entryID, const std::string &section, bool leadingLine, int tabs);
    // "Notes" when InsertOperationNotes is on; whether it wrote any (the body the user gave).
    bool NotesSection(std::int32_t entryID, int tabs);

    // Ask once per name whether to go on; No sets the stop flag.
    void ReportMissing(const std::string &name);
    void ReportIncomplete(const std::string &name);
    // The member's entry parsed for its details, after its browse reference is recorded when
    // asked; 0 (reported as missing) when there is none.
    std::int32_t ParseMember(const std::string &name, bool browseReference = false);

    // Stores a default the generator filled into a field of the entry parsed last. A protected
    // dictionary keeps its text: the default is used for the code only.
    void StoreDefaultDetails(std::int32_t entryID);
};

// Asks whether to go on after an entry that is not there (no reported list: every time).
void AskMissingEntry(const std::string &name);

// Shared text helpers.
std::string CodeTabs(int count);
// The comment delimiters of the current language.
std::string CodeCommentStart(const TDataDoc &dictionary);
std::string CodeCommentEnd(const TDataDoc &dictionary);
// The Description of the namespace the name's prefix names; empty without prefix or namespace.
std::string NamespaceDescription(const TDataDoc &dictionary, const std::string &name);
// The lines of a comment text: a text under 80 characters is one line; a longer one is cut at the
// first blank at or after position 70, the blank dropped (no such blank: the rest is one line).
// With dropLeadingBlanks the blanks that begin a rest are dropped, and only blanks end the text.
std::vector<std::string> WrapCommentText(const std::string &text, bool dropLeadingBlanks);
// Tabs of the block from `from` on become two blanks each (what came before was converted by
// earlier calls, so a long run stays linear).
void CodeTabsToBlanks(CharBlock &block, std::size_t from);
