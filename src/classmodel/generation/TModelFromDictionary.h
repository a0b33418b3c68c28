#pragma once

#include "classmodel/commands/TERDCommand.h"

#include <cstdint>
#include <string>
#include <vector>

class TClassModelFromDictionaryDlg;
class TDataDoc;
class TDgmShape;

// "From Dictionary..." (551) of a UML class model: draws the classes picked in "Class Model From
// Dictionary" with their inheritance, interface, aggregation and nesting links, sizes them and
// gathers linked classes on the grid; then merges the diagram into the dictionary. Not undoable.
class TModelFromDictionary : public TERDCommand {
public:
    static constexpr CommandNumber kNumber = 551;
    static constexpr MessageNumber kTooManyObjects = 2777;

    explicit TModelFromDictionary(TERDView &view);

    void Doit() override;
    // Fills the dialog's lists and settings from the dictionary and the document.
    void FillDialog(TClassModelFromDictionaryDlg &dialog);
    // One selection action of the dialog (results 3 to 7).
    void ApplySelection(TClassModelFromDictionaryDlg &dialog, int result);
    void SelectAssociatedClasses(TClassModelFromDictionaryDlg &dialog);
    // Builds the diagram; false (nothing drawn) when the classes are too many for 18 by 18 pages
    // or no diagram can be had.
    bool GenerateModel(const std::vector<std::string> &picked, const std::string &title, std::int16_t presentation);
    void AddLink(TDgmShape &from, TDgmShape &to, std::int16_t kind);

    TDataDoc *fDataDoc = nullptr;
};
