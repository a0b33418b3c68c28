#pragma once

#include "app/core/TCommand.h"
#include "dictionary/model/DictDocState.h"

#include <array>
#include <memory>

class TDictDoc;

// A command of a dictionary window: bound to the dictionary document and its view. Creating one
// commits the application's last command.
class TDDCommand : public TCommand {
public:
    TDDCommand(CommandNumber number, TView *view, TDictDoc &document); // IDDCommand
    TDictDoc &fDictDoc;
};

// "Default Foreground..." (1809): the dictionary's 35 default colours through the "Default Colors"
// dialog; undoable.
class TDoDictColorBox : public TDDCommand {
public:
    TDoDictColorBox(TView *view, TDictDoc &document);
    void Doit() override;
    void Undoit() override;
    void Redoit() override;
    std::array<SystemColor, kDictionaryColorCount> fOldColors{};
    std::array<SystemColor, kDictionaryColorCount> fNewColors{};

private:
    void putColors(const std::array<SystemColor, kDictionaryColorCount> &colors);
};

// "Find..." (406): the "Find Entry" dialog.
class TDDGotoCommand : public TDDCommand {
public:
    TDDGotoCommand(TView *view, TDictDoc &document);
    void Doit() override;
};

// "Replace..." (402): the "Replace Entry" dialog, then the replace across entries.
class TDDReplaceCommand : public TDDCommand {
public:
    TDDReplaceCommand(TView *view, TDictDoc &document);
    void Doit() override;
};

// "Document Defaults..." (854).
class TDDDefaults : public TDDCommand {
public:
    TDDDefaults(TView *view, TDictDoc &document);
    void Doit() override;
};

// "Document References..." (863).
class TDocRef : public TDDCommand {
public:
    TDocRef(TView *view, TDictDoc &document);
    void Doit() override;
};

// The command object of a dictionary menu number (1809, 406, 402, 854, 863); null for any other.
std::unique_ptr<TDDCommand> MakeDictionaryCommand(CommandNumber number, TView *view, TDictDoc &document);
// Whether the dialog behind the command is there (its subsystem registered it).
bool DictionaryCommandAvailable(CommandNumber number, const TDictDoc &document);
// Posts and carries out a dictionary command (or, without an application, carries it out).
void RunDictionaryCommand(std::unique_ptr<TDDCommand> command);

// The replace command's checks and pass, for the dialog's answers: message 55, 451, 452 or 57 when
// refused, else the replace across entries. LastError holds the message (0 when done).
void ReplaceEntriesAsAsked(TDictDoc &document, std::string &replacement, const std::string &findText);

// "Template" (857): a text template chosen in the "Select Template" dialog pasted into the entry
// form's Definition.
void PasteTemplateIntoDefinition(TDictDoc &document);
