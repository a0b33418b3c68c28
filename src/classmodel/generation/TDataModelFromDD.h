#pragma once

#include "classmodel/commands/TERDCommand.h"

#include <cstdint>
#include <string>
#include <vector>

class TDataDoc;
class TDataModelDlg;
class TDgmShape;

// "Data Model From Dictionary" (548): builds a data model diagram from the current dictionary's
// entities, views and relationships, arranges it on a grid, tidies its lines and merges it into
// the dictionary. A diagram of the chosen title is emptied and rebuilt. Not undoable.
class TDataModelFromDD : public TERDCommand {
public:
    static constexpr CommandNumber kNumber = 548;
    explicit TDataModelFromDD(TERDView &view);

    void Doit() override;

    // The dialog's contents from the dictionary and the document.
    void FillDialog(TDataModelDlg &dialog);
    // One selection action of the dialog (result 4 with its Tag, 6 or 7).
    void ApplySelection(TDataModelDlg &dialog, int result);
    // The generation from the texts of the checked items; false when nothing was built (too many
    // entities for the page rule).
    bool Generate(const std::vector<std::string> &selected, const std::string &title);
    void AddRelationship(TDgmShape &parent, TDgmShape &child, const std::string &name);

    TDataDoc *fDataDoc = nullptr;
    std::vector<std::string> fRelationships;
};

// The item text of an entity or view and the entity name an item stands for (up to its first
// blank).
std::string DataModelItemText(const std::string &name, bool view, const std::string &physical);
std::string EntityNameOfItem(const std::string &item);
// A "Parent" or "Child" value before its first "("; `wholeWithout` gives all of it when there
// is none, else nothing.
std::string TableOfRelationEnd(const std::string &value, bool wholeWithout);
