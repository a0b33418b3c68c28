#pragma once

#include "dictionary/commands/DictionaryCommands.h"
#include "platform/FilePath.h"
#include "runtime/files/ExchangeText.h"
#include "runtime/records/QvTypes.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class TDictDoc;
class TDataDoc;
struct TDDEntry;

// The dictionary's Import command: reads a dictionary text list (the percent style of the entry
// text list) from the report text window or from a file ("*.LIST" files name further files whose
// texts are combined) into a data dictionary or a requirement document. A check pass runs over the
// whole text first; only when it finds no error, and a check alone was not asked for, an import
// pass merges the entries. Along the way it registers the documents the list names, maps
// namespaces, stores namespaces and text templates, converts attribute names for the enhanced data
// model and writes a report of errors, replacements and additions. The command cannot be undone.
//
// The text is outside input: every keyword, word, count and length is checked, a damaged list
// gives report errors, and a failed or check-only pass changes nothing in the document.
class TImportDict : public TDDCommand {
public:
    // number: 524 (dictionary) or 531 (requirements); the command cannot be undone.
    explicit TImportDict(TDictDoc &document, CommandNumber number = 524, TView *view = nullptr);
    ~TImportDict() override;

    // The whole command: saves the loaded entry's edits, the "Import Entries" dialog, the source,
    // the passes, the message and the report. Without the dialog it says it is not available.
    void Doit() override;
    static bool Available();

    // The passes over the source (Doit's work once the options are set): from the file at
    // SourcePath with ImportFromDisk, else from SourceText. Leaves the final message in Message
    // (0 when none is to be shown) and the report in Report.
    void Run();
    // One pass; true when no error was found.
    bool ParseSource();

    bool CheckPass = true;
    bool ReplacementsListed = false;
    bool AdditionsListed = false;
    bool ErrorsFound = false;
    bool ImportCancelled = false;
    bool AskConversion = false;
    bool ConvertNames = false;
    platform::FilePath SourcePath;
    std::string SourceText; // the text window's text
    std::vector<std::string> OldNames;
    std::vector<std::string> NewNames;

    MessageNumber Message = 0;
    std::string MessageText; // for kCustomMessage
    std::string Report;
    // Whether the report is to be shown or saved (FinishReport ran).
    bool ReportFinished = false;

    // Names of the combined file and of the report keyword lines.
    static constexpr const char *kCombinedFileName = "CombinedDictionary.rp";
    static constexpr std::size_t kSectionLimit = 1000000;

private:
    struct Keyword;
    struct PendingMessage {
        MessageNumber number = 0;
        std::string custom;
    };

    bool loadSource(std::string &text);
    // Reads one listing file; a refusal becomes the import's message.
    OutsideTextRead readListing(const QString &path, std::string &text);
    void buildKeywords();
    // The next keyword from fPosition: its code (0 none) and the position of its "%".
    int findKeyword(std::size_t from, std::size_t &at, std::size_t &after) const;
    void skipSeparators();
    std::string readNameWord();
    std::string readQuotedFileName();
    bool readQuotedValue(std::string &value);
    std::string readSection();
    void setPending(MessageNumber number, const std::string &custom = {});
    void takeLastError();
    bool stopNow() const;

    void onName();
    void onDefinition();
    void onComposition();
    void onReferences();
    void onDocument(int code);
    void onTemplate();
    void onNamespace();
    void onDictionaryReport();

    void storeParsedEntry();
    void reportLine(const std::string &text);
    void reportPending(const std::string &name);
    void finishNewEntry(TDDEntry &target, TDDEntry &parsed);
    void appendFirstTemplate(TDDEntry &entry) const;
    void checkConversion(TDDEntry &entry);
    void convertNames(TDDEntry &entry);
    bool entriesDiffer(const TDDEntry &a, const TDDEntry &b) const;
    void writeHeader();
    void finishReport();
    void applyRenames();
    void removeAddedReferences();
    std::string termText(MessageNumber number) const;

    TDictDoc &fDocument;
    TDataDoc *fData = nullptr; // the document when it is a data dictionary
    std::string fText;
    std::size_t fPosition = 0;
    bool fStopped = false;
    bool fFromList = false;
    std::string fRefusal; // why a listing file is no text this import can read
    std::string fCombined;
    std::unordered_map<std::string, int> fKeywords;
    std::unique_ptr<TDDEntry> fPending;
    PendingMessage fMessage;
    bool fSeenDefinition = false;
    bool fSeenComposition = false;
    bool fSeenReferences = false;
    std::size_t fStartReferences = 0;
    std::int16_t fStartChangeCount = 0;
    std::vector<std::string> fAddedReferences;
};
