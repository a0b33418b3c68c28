#pragma once

#include "classmodel/commands/TERDCommand.h"

#include <cstdint>
#include <string>
#include <vector>

class TClassModelForAdaDlg;
class TDataDoc;

// "From Ada..." (550) of a class model whose dictionary speaks Ada: draws the classes of the
// packages picked in "Class Model For Ada", labelled with their package names and shaped by their
// Ada class kind, with the associations the dictionary describes between them. Not undoable.
class TModelFromAda : public TERDCommand {
public:
    static constexpr CommandNumber kNumber = 550;
    static constexpr MessageNumber kTooManyObjects = 2777;
    static constexpr std::size_t kTitleChars = 50;

    explicit TModelFromAda(TERDView &view);

    void Doit() override;
    void FillDialog(TClassModelForAdaDlg &dialog);
    void ApplySelection(TClassModelForAdaDlg &dialog, int result);
    void SelectAssociatedPackages(TClassModelForAdaDlg &dialog);
    bool GenerateModel(const std::vector<std::string> &picked, const std::string &title);
    void AddAssociation(const std::string &name, const std::string &object1, const std::string &object2,
                        const std::string &relation1, const std::string &relation2, const std::string &export1,
                        const std::string &export2);

    TDataDoc *fDataDoc = nullptr;
    // Beside the dialog's package lines, position by position: the class each stands for.
    std::vector<std::string> fClassOfLine;
};

// The line-end code of an association end's relationship text, and whether it draws the line
// dashed; the export control code of its export text.
std::int16_t AdaRelationHead(const std::string &relation, bool &dashed);
std::int16_t AdaExportControl(const std::string &text);
