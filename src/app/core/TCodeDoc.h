#pragma once

#include "app/core/TDocument.h"
#include "runtime/files/TextFileEncoding.h"

#include <QString>
#include <cstdint>
#include <string>

class QPlainTextEdit;

// The text-and-code document of the text, code, browse, specification and test windows: plain
// text kept in the window's text area, read from and written to a plain text file (lines end in
// CR LF on file; no common document head).
class TCodeDoc : public TDocument {
public:
    explicit TCodeDoc(std::int16_t kind);
    ~TCodeDoc() override;

    // The first text document (kind 14) made while none exists becomes the SharedTextDocument;
    // then the document joins the application's list.
    void ICodeDoc(std::int16_t kind);

    void DoMenuCommand(CommandNumber number) override;
    void DoSetupMenus() override;
    // The text is read from and written to fFile whole, as plain text: no common document head.
    // Lines end in CR LF on file. A UTF-8 file stays UTF-8 (see TextFileEncoding).
    void DoRead() override;
    void DoWrite() override;
    void ProtectDocument() override;
    // Before the text is written in Windows-1252, a character that it cannot hold makes the user
    // choose: save as UTF-8, or not save (the changes are kept).
    void Save1Click() override;

    // True when the window may close: read-only and unchanged documents at once; otherwise asks
    // (message 2563 and the file name) and saves on Yes; Cancel answers false.
    bool SaveBeforeClosing() override;
    // Renews the window's caption: the kind word, the file name, the caret's line and the count of
    // lines, and the read-only mark.
    void StuffTitle() override;
    // Finds the option FindEdit's text again after the selection; never wraps around. In the
    // program every text window is a code-window document, which searches by the full rules
    // (wildcards, whole words) instead.
    virtual bool FindSame();
    // Replaces the selected find text (option FindEdit) by option ReplaceEdit and finds the next
    // one; with no find text selected, finds it first. False when there is none.
    bool ReplaceSame();

    std::int16_t fKind;
    QPlainTextEdit *fMemo = nullptr;
    bool fIgnorTabChanges = false;
    // The file's encoding: Windows-1252 unless the file read was UTF-8, or the user chose UTF-8
    // for a text that Windows-1252 cannot hold.
    TextFileEncoding fEncoding;

private:
    void saveAs();
    void findAndTell(); // FindSame, telling the user when the text is not there
};

// The word a text window's title begins with: "SPECIFICATION", "REPORT" for the shared report
// document, "TEXT", else the type's term text ("CODE", "BROWSE", "TEST").
std::string TextKindTitleWord(const TCodeDoc &document);

// The type code and window caption of a text kind (14 "TEXT"/"Text", 71 "CODE"/"Code",
// 72 "BROW"/"Browse", 76 "SPEC"/"Specification", 78 "TEST"/"Test").
std::string TextKindFileType(std::int16_t kind);
QString TextKindCaption(std::int16_t kind);
