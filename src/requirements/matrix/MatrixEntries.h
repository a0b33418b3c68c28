#pragma once

#include "dictionary/templates/TemplateFields.h"
#include "requirements/matrix/MatrixRecords.h"

#include <string>
#include <vector>

// Reading one requirement entry into the matrix: its name, then the sections of its Definition,
// the "Details" section as field lines and every other section as one memo field.
namespace rqtmatrix {

struct DefinitionSection {
    std::string Name;
    std::string Text;
};

struct DefinitionScan {
    std::vector<DefinitionSection> Sections;
    // A "#" outside every section that neither begins a section name nor is a "##".
    bool InvalidSyntax = false;
    // Sections after the hundredth were dropped.
    bool SectionsCut = false;
};

// Scans a Definition (CR or CR LF line ends) for its sections.
DefinitionScan ScanDefinition(const std::string &definition);

// Fills the entry's field texts from one section.
void AddSection(const TemplateFieldsType &fields, MatrixEntryRec &entry, const std::string &sectionName,
                const std::string &sectionText);

// The whole entry: cleared, named, and filled from its Definition. True when sections were cut.
bool ReadMatrixEntry(const TemplateFieldsType &fields, MatrixEntryRec &entry, const std::string &name,
                     const std::string &definition);

} // namespace rqtmatrix
