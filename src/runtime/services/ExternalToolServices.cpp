#include "runtime/services/ExternalToolServices.h"

#include <utility>

namespace {
ExternalEditorOptionsSource optionsSource;
InsideEditorOpener insideOpener;
} // namespace

void SetExternalEditorOptionsSource(ExternalEditorOptionsSource source)
{
    optionsSource = std::move(source);
}

ExternalEditorOptions CurrentExternalEditorOptions()
{
    return optionsSource ? optionsSource() : ExternalEditorOptions{};
}

void RegisterInsideEditorOpener(InsideEditorOpener opener)
{
    insideOpener = std::move(opener);
}

bool OpenInInsideEditor(InsideEditorKind kind, const std::string &file, bool readOnly)
{
    if (!insideOpener)
        return false;
    insideOpener(kind, file, readOnly);
    return true;
}
