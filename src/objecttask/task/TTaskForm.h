#pragma once

#include "diagram/window/TDiagramKindForm.h"
#include "objecttask/task/TTaskDoc.h"

#include <cstdint>

class TTaskView;

// The window of a task document ("TaskForm", caption "Task"): the diagram window with the kind's
// fifteen tools. It makes its document through the factory (kind 19), routes Delete, Backspace
// and F3, file drops and the kind's pop-up menu, and finishes the view once the document was made
// or read; a new document's first diagram is set up through Diagram Parameters.
class TTaskForm : public TDiagramKindForm, public TaskWindowLink {
    Q_OBJECT
public:
    explicit TTaskForm(QWidget *parent = nullptr);

    TTaskDoc *TaskDocument() const;
    TTaskView *TaskView() const;

    std::int16_t PaletteWidth() const override { return TDiagramKindForm::PaletteWidth(); }
};

// Registers the kind: the document makers of kinds 19 and 1026 and the task model window.
void RegisterTaskWindows();
