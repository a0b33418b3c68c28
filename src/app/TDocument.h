#pragma once

#include "runtime/QvTypes.h"

#include <string>

class QWidget;
class TView;

// The base of every document. This holds what the command dispatch, the menus, the idle loop and
// Save All need; opening, saving and the file head are added by the document parts.
class TDocument {
public:
    explicit TDocument(std::string fileType);
    virtual ~TDocument(); // leaves the application's document list

    TDocument(const TDocument &) = delete;
    TDocument &operator=(const TDocument &) = delete;

    // Puts the document at the front of the application's list (newest first).
    void IDocument();

    virtual void DoMenuCommand(CommandNumber number);
    virtual void DoSetupMenus();
    virtual void BumpChangeCount();
    // Saves to the document's file (asks for a name when untitled). The base class cannot write
    // anything and says so.
    virtual void Save1Click();

    bool HasChanges() const { return fChangeCount != 0; }
    bool IsTeamDocument() const { return itsFileType == "TDIC" || itsFileType == "TRQT"; }
    // Text, code, browse, specification, test and HTML windows.
    bool IsTypeOfTextWindow() const;

    std::string fFilename;
    QWidget *fMainForm = nullptr;
    std::int16_t fChangeCount = 0;
    std::string itsFileType; // FileTypeCode, four characters
    bool fForClipboard = false;
    bool fReadOnly = false;
    TView *fView = nullptr;
};

// Documents of the diagram kinds (structure chart, data flow, data and class model, state, task,
// object and screen).
bool IsDiagramDocument(const TDocument *document);
