#pragma once

#include "runtime/records/QvTypes.h"

#include <functional>
#include <memory>

class TCommand;
class TDgmShape;
class TERDDoc;
class TERDView;

// Where the class and data model document and view get the commands that other parts build:
// the sketching, properties, clipboard, defaults and presentation commands of this subsystem's
// commands and dialogs, and the code generation, model generators and lists of the subsystems
// above it (the Report menu's diagram reports come from the diagram layer's one table,
// DiagramReportCommands, as for every kind). Each registers its makers at start-up; until a number
// is registered the document and the view keep its menu item disabled, and a call says it is not
// available.

// A command of the view for a menu number (855 Properties, 893 Presentation, 103 Cut, 104 Copy,
// 105 Paste, 106 Delete, 866 Parent Attachments ...). `internalTransfer` marks the document's
// own transfers of shapes between diagrams, which neither use nor change the clipboard.
using ERDViewCommandMaker = std::function<std::unique_ptr<TCommand>(TERDView &, CommandNumber, bool internalTransfer)>;
void RegisterERDViewCommand(CommandNumber number, ERDViewCommandMaker maker);
void UnregisterERDViewCommand(CommandNumber number);
bool ERDViewCommandAvailable(CommandNumber number);
// Null (and "not available" said) when no maker is registered.
std::unique_ptr<TCommand> MakeERDViewCommand(TERDView &view, CommandNumber number, bool internalTransfer = false);

// The sketch command of the drawing tools: tracks `newShape` while it is drawn, or, when it is
// null, the line the view is drawing point by point (TMultiView::LineShape).
using ERDSketchMaker = std::function<std::unique_ptr<TCommand>(TERDView &, std::unique_ptr<TDgmShape> newShape)>;
void RegisterERDSketch(ERDSketchMaker maker);
bool ERDSketchAvailable();
std::unique_ptr<TCommand> MakeERDSketch(TERDView &view, std::unique_ptr<TDgmShape> newShape);

// A command of the document's menu that runs elsewhere (class lists, code generation, generators,
// Document Defaults, Customize Reports): it does its whole work when called.
using ERDDocumentCommand = std::function<void(TERDDoc &, CommandNumber)>;
void RegisterERDDocumentCommand(CommandNumber number, ERDDocumentCommand command);
void UnregisterERDDocumentCommand(CommandNumber number);
bool ERDDocumentCommandAvailable(CommandNumber number);
// False (and "not available" said) when none is registered.
bool RunERDDocumentCommand(TERDDoc &document, CommandNumber number);

// Forgets every registration (tests).
void ResetERDCommandHooks();
