#pragma once

#include "diagram/commands/TMultiCmd.h"
#include "platform/FilePath.h"

#include <cstdint>
#include <string>
#include <vector>

class TDataDoc;
class TSCDoc;

// Generate > Code "Batch..." of a structure chart: the code of the chart's modules, each entry once
// per file, from the current dictionary's generator in its current language, into a new file
// (framed per language) or at the cursor of an open code window.

// The name a generated file is proposed under and its include guard is made of: the file name
// without folder, cut to 200 characters and at its first "$", "'", "-" or "."; characters other
// than letters, digits and "_" become "_", so that the guard is an identifier.
std::string SCCodeBaseName(const std::string &fileName);

// What one press writes. `mode` 4 is a header, 3 a body; `newFile` frames the text with the
// language's opening and closing lines. False when the user stopped the run (the text is then
// to be discarded).
bool GenerateSCCode(TSCDoc &document, TDataDoc &dictionary, std::int16_t mode, bool newFile,
                    const std::string &baseName, const platform::FilePath &path, std::string &text);

class TSCGenerateCode : public TMultiCmd {
public:
    TSCGenerateCode(TSCDoc &document, TView *view);
    void Doit() override;

    // The files written in this run that are to be opened (each once).
    std::vector<platform::FilePath> fGeneratedFiles;

private:
    // One press of a generate button; mode 4 header, 3 body.
    void GenerateFile(TDataDoc &dictionary, std::int16_t mode);

    TSCDoc &fSCDoc;
    bool fIntoCodeWindow = false;
};

// Customize (547): the dictionary's code generation settings of the current language.
void CustomizeSCCodeGeneration();
