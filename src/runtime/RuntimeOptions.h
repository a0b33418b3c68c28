#pragma once

#include <array>
#include <cstdint>
#include <string>

// The program options that the runtime library reads. The options record belongs to the
// application framework, above this library; the framework registers its source at start-up.
// Until then the runtime sees the options' factory values.

using TabStops = std::array<std::int16_t, 15>;

class RuntimeOptionSource {
public:
    virtual ~RuntimeOptionSource() = default;
    virtual std::string CustomFolder() const;          // "%%customfolder"
    virtual std::string DocumentTemplatesPath() const; // may begin with a folder macro
    virtual bool OpenToProjectFolder() const { return false; }
    virtual std::string ListImportFilePath() const { return {}; }
    virtual int ListFieldSectionFormat() const { return 1; } // 1 plain text, 2 HTML
    virtual bool NotifySameNameCompatibleTypes() const { return false; }
    virtual bool StripNamespaceOnDisplayName() const { return true; }
    virtual TabStops Tabs() const; // 2, 4, ..., 30
};

// Registers the source (not owned; null restores the factory values).
void SetRuntimeOptionSource(const RuntimeOptionSource *source);
const RuntimeOptionSource &RuntimeOptions();

// Shorthands for the options the message and name routines read.
bool NotifySameNameCompatibleTypesOption();
bool StripNamespaceOnDisplayNameOption();
TabStops TabsOption();
