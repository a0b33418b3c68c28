/*
 * Forwards requests for editor options and inside-editor windows to the shared hooks, reporting
 * when no window opener is registered.
 */
#include "runtime/services/ExternalToolServices.h"

ExternalToolServices ExternalToolHooks;

ExternalEditorOptions CurrentExternalEditorOptions()
{
    return ExternalToolHooks.EditorOptions();
}

bool OpenInInsideEditor(InsideEditorKind kind, const platform::FilePath &file, bool readOnly)
{
    if (!ExternalToolHooks.OpenInsideEditor.Available())
        return false;
    ExternalToolHooks.OpenInsideEditor(kind, file, readOnly);
    return true;
}
