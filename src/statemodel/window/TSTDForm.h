#pragma once

#include "diagram/window/TDiagramKindForm.h"
#include "statemodel/document/TSTDDoc.h"
#include "statemodel/window/TTableForm.h"

#include <QPointer>

#include <cstdint>

class TSTDView;

// The diagram window of a state model ("STDForm", caption "State Model"): the diagram window with
// the kind's ten tools. It makes its document through the factory (kind 16), routes Delete,
// Backspace and F3, file drops and the kind's pop-up menu, and finishes the view once the document
// was made or read; a new document's first diagram is set up through Diagram Parameters.
class TSTDForm : public TDiagramKindForm {
    Q_OBJECT
public:
    explicit TSTDForm(QWidget *parent = nullptr);
    ~TSTDForm() override;

    TSTDDoc *StateDocument() const;
    TSTDView *StateView() const;

    void ReadyView() override;
    // The document's table window; null before the view is ready and without the frame.
    TTableForm *TableWindow() const { return fTable; }
    // Shows the two windows as the document's ShowDiagramTable says: 1 the diagram only, 2 the
    // table only, otherwise both with the table in front.
    void ArrangeStateModelWindows();

    void FormDeactivate() override;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void makeTableWindow();

    QPointer<TTableForm> fTable;
};

// Registers the state model window for New > State Model and ".STD" files, and the link that
// shows a table of a state model.
void RegisterStateModelWindow();
// Makes the table current in the document's table window and brings that window up.
void ShowStateTable(TMultiDoc &stateModel, std::int16_t table);
