#pragma once

#include <QSize>

#include <cstdint>
#include <functional>
#include <string>

class QWidget;
class TDocument;
class TDocumentWindow;

// The windows of the document kinds that other subsystems own. A window's creation makes its
// document through the factory (a dictionary window asks for NewDictionaryKind) and its view; the
// frame shows it, opens its file and records it. Until a kind registers, its New and Open
// commands say that it is not available yet.
enum class DocumentWindowKind {
    ProcessModel,   // TDFDForm
    DataModel,      // TERDForm (also the class model, with type "CLAS")
    StateModel,     // TSTDForm
    StructureModel, // TDesignForm
    TaskModel,      // TTaskForm
    ObjectModel,    // TObjectForm
    ScreenModel,    // TScreenForm
    Dictionary,     // TDictForm (dictionary, team dictionary, requirement, team requirement)
    Browse,         // TBrowseForm
    Code,           // TCodeForm
    Specification,  // TSpecForm
    Test,           // TTestForm
};

using DocumentWindowMaker = std::function<TDocumentWindow *(QWidget *frame)>;
void RegisterDocumentWindowKind(DocumentWindowKind kind, DocumentWindowMaker maker);
void UnregisterDocumentWindowKind(DocumentWindowKind kind);

// The kind number a new dictionary window passes to the factory (13, 73, 17 or 74).
extern std::int16_t NewDictionaryKind;
// The name of the Open Document dialog's filter entry the user chose last ("Class", "Text",
// "HTML Browser"); empty until one is chosen, when the dialog opens on "All Files". Kept by name:
// which place an entry has depends on the kinds shown.
extern std::string OpenFilterName;
// The entry of `filter` that the Open dialogs start on: the remembered one, else the first.
int RememberedOpenFilterEntry(const std::string &filter);
// Remembers entry `entry` of `filter` as the user's choice.
void RememberOpenFilterEntry(const std::string &filter, int entry);

// A new untitled document of the type code through its kind's New command (template included);
// nil, with the reason shown, when none could be made.
TDocument *NewDocumentOfType(const std::string &type);

// Registers the frame's New, Open, Open Code, Reopen and Help handlers and the window that opens
// code, specification and test files inside the main window.
void InstallDocumentCommands();

// Starts the help viewer (TobrinelRT beside the program) on the help document of that name in the
// program's folder; says "Tobrinel Not Found" with the expected path when the viewer is missing.
void LaunchHelpFile(const std::string &name);
// The size a new document window opens at inside a client area of `area`.
QSize NewDocumentWindowSize(const QSize &area);
