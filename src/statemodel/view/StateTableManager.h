#pragma once

#include "diagram/view/TIndexForm.h"

class TCellsView;
class TSTDDoc;

// The state tables of a state-model document as the Diagram Manager's table mode works on them:
// every change goes to the document at once, as the table window's own commands do it.
class StateTableManager : public DiagramManagerTables {
public:
    StateTableManager(TSTDDoc &document, TCellsView &view);

    std::int16_t TableCount() const override;
    bool TableUsed(std::int16_t table) const override;
    std::string TableNumber(std::int16_t table) const override;
    std::string TableName(std::int16_t table) const override;
    std::int16_t CurrentTable() const override;
    void MakeTableCurrent(std::int16_t table) override;
    void CreateTable() override;
    void ShowTableParameters(std::int16_t table) override;
    void DeleteTable(std::int16_t table) override;
    void PrintTable(std::int16_t table, bool showDialog) override;
    void RefreshTableWindow() override;

private:
    TSTDDoc &fDoc;
    TCellsView &fView;
};

// Command 2632: the "Diagram Manager" over the document's state tables, modal.
void ShowStateTableManager(TSTDDoc &document, TCellsView &view);
