#pragma once

#include "diagram/dialogs/WindowDialogSeam.h"

#include <QDialog>

#include <array>
#include <cstdint>

class QRadioButton;

// What the "No Associated Data" dialog offers to create for an object that has neither a
// specification nor a child diagram, in the order its buttons stand.
enum class NoDataChoice : std::uint8_t { Specification, CodeFile, HTMLFile, ChildDiagram, Notes, TestFile };

// "No Associated Data": one choice of what to create (Specification at first); the child diagram
// only where the object can have one.
class TNoDataDlg : public QDialog {
    Q_OBJECT
public:
    explicit TNoDataDlg(bool childDiagram, QWidget *parent = nullptr);

    NoDataChoice Choice() const;
    void SetChoice(NoDataChoice choice);

    std::array<QRadioButton *, 6> Choices{};
};

// Shows the dialog (through the installed runner, else modally); true with the choice on OK.
bool AskNoAssociatedData(bool childDiagram, NoDataChoice &choice);
// Tests answer the dialog; returns the runner it replaces.
WindowDialogRunner SetNoDataDialogRunner(WindowDialogRunner runner);
