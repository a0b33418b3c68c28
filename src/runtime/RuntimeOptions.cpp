#include "runtime/RuntimeOptions.h"

#include "runtime/Folders.h"

namespace {
const RuntimeOptionSource factorySource;
const RuntimeOptionSource *currentSource = nullptr;
} // namespace

std::string RuntimeOptionSource::CustomFolder() const
{
    return GetUserDocumentsFolder();
}

std::string RuntimeOptionSource::DocumentTemplatesPath() const
{
    return "%%ApplicationFolder\\Document Templates";
}

void SetRuntimeOptionSource(const RuntimeOptionSource *source)
{
    currentSource = source;
}

const RuntimeOptionSource &RuntimeOptions()
{
    return currentSource ? *currentSource : factorySource;
}
