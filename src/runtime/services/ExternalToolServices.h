#pragma once

#include "platform/FilePath.h"
#include "runtime/services/ServiceSlot.h"

#include <string>

// What the tool runner needs from above the runtime library: the editor and browser options of the
// program options, and the windows that open code, specification and test files inside the main
// window. The application registers both at start-up.

struct ExternalEditorOptions {
    bool CustomHTMLBrowser = false;
    std::string HTMLBrowser;
    bool CustomCodeEditor = false;
    std::string CodeEditor;
    bool CustomSpecEditor = false;
    std::string SpecEditor;
    bool CustomTestEditor = false;
    std::string TestEditor;
};

enum class InsideEditorKind { Code, Specification, Test };

struct ExternalToolServices {
    // The current editor and browser options; unregistered, the factory values hold (no custom
    // browser or editor).
    ServiceSlot<ExternalEditorOptions()> EditorOptions;
    // Opens `file` (empty: a new untitled document filled from the kind's template) in a window of
    // the kind inside the main window, read-only when asked.
    ServiceSlot<void(InsideEditorKind kind, const platform::FilePath &file, bool readOnly)> OpenInsideEditor;
};
extern ExternalToolServices ExternalToolHooks;

ExternalEditorOptions CurrentExternalEditorOptions();
// False when no window of that kind can be made in this build.
bool OpenInInsideEditor(InsideEditorKind kind, const platform::FilePath &file, bool readOnly);
