#pragma once

#include <string>

// The program options that the runtime library reads. The options record belongs to the
// application framework, above this library; the framework registers its source at start-up.
// Until then the runtime sees the options' factory values.
class RuntimeOptionSource {
public:
    virtual ~RuntimeOptionSource() = default;
    virtual std::string CustomFolder() const;          // "%%customfolder"
    virtual std::string DocumentTemplatesPath() const; // may begin with a folder macro
    virtual bool OpenToProjectFolder() const { return false; }
    virtual std::string ListImportFilePath() const { return {}; }
    virtual int ListFieldSectionFormat() const { return 1; } // 1 plain text, 2 HTML
};

// Registers the source (not owned; null restores the factory values).
void SetRuntimeOptionSource(const RuntimeOptionSource *source);
const RuntimeOptionSource &RuntimeOptions();
