#pragma once

#include "app/core/TEditForm.h"
#include "codegen/browse/TBrowseDoc.h"

#include <QPointer>

class MousePressDriver;
class QLabel;
class QPushButton;
class QScrollArea;
class QSplitter;
class BrowseListImage;

// The class browser ("Browse"): a code text under a panel with the classes of the bound
// dictionary, the operations and the attributes of the selected class, and six buttons that
// make, name, delete, key or generate the selected entry.
class TBrowseForm : public TEditForm {
    Q_OBJECT
public:
    explicit TBrowseForm(QWidget *parent = nullptr);
    ~TBrowseForm() override;

    TBrowseDoc *BrowseDocument() const;

    void FormActivate() override;
    void FormDeactivate() override;
    void FocusBrowseText();

    QWidget *Panel = nullptr;
    QWidget *BtnPanel = nullptr;
    QPushButton *NewBtn = nullptr;
    QPushButton *SubclassBtn = nullptr;
    QPushButton *EditBtn = nullptr;
    QPushButton *DeleteBtn = nullptr;
    QPushButton *KeyBtn = nullptr;
    QPushButton *CodeBtn = nullptr;
    QLabel *Label1 = nullptr;
    ClassListImage *ClassImage = nullptr;
    QScrollArea *OperationScrollBox = nullptr;
    BrowseListImage *OperationImage = nullptr;
    QScrollArea *AttributeScrollBox = nullptr;
    BrowseListImage *AttributeImage = nullptr;
    QSplitter *Splitter = nullptr;

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void moveEvent(QMoveEvent *event) override;

private:
    void listPress(BrowsePanel panel, MousePressDriver *driver, QWidget *focus, QMouseEvent *event);
    void listRelease(MousePressDriver *driver, QMouseEvent *event);
    void redrawLists();
    void applyButtons(const BrowseButtonStates &states);
    // With "Document Changed if Window Changed" on, moving or resizing the window counts as a
    // change of the document.
    void countWindowChange();

    QPointer<QWidget> fFrame; // the sub-window the form moves with, watched for moves

    MousePressDriver *fClassMouse = nullptr;
    MousePressDriver *fOperationMouse = nullptr;
    MousePressDriver *fAttributeMouse = nullptr;
};

// Registers the browse window and its document kind.
void RegisterBrowseWindow();
