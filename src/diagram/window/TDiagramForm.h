#pragma once

#include "app/core/TDocumentWindow.h"
#include "diagram/view/TMultiView.h"
#include "diagram/view/TPackageList.h"
#include "runtime/records/QvTypes.h"

#include <QIcon>
#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

class DiagramWidget;
class QButtonGroup;
class QLineEdit;
class QMenu;
class QScrollArea;
class QSplitter;
class QToolButton;
class TMultiDoc;
class PackageImageWidget;

// The window of a diagram document, from which every diagram kind's window derives.
//
//   +---------+-----------------------+---------------------------------------------+
//   | tools   | Table of Contents     |                                             |
//   | (kind's)| (PackageViewScrollBox |   DiagramWidget: the scrolling diagram,     |
//   |         |  > PackageViewImage)  |   its overlays and the in-place editor      |
//   | lock    |                       |                                             |
//   | + -     |                       |                                             |
//   +---------+-----------------------+---------------------------------------------+
//    \________ Palette ______________/ ^ Splitter
//
// How a kind uses it:
// - Make the window, then SetDiagramDocument (document, view): the window takes both, shows the
//   view in its DiagramWidget, makes the Table of Contents pane (PackageList()) and wires the
//   view's window controls (RebuildContents, ShowCurrentDiagramInContents, UpdateLockButtons) to it.
// - Add the palette's tools with AddTool (tool number, icon, hint, objectName): the buttons form
//   one exclusive group (Tools()); a click sets the view's Tool. SelectTool does it from code.
// - The pop-up menu (right mouse button over the diagram): the kind overrides BuildPopupMenu and
//   adds items with AddPopupCommand (number, caption). Before it opens, the main menu's enabling
//   runs (as for a main-menu click) and each item copies the enabled and checked state of the
//   main-menu item of its number; an item without one stays disabled. A chosen item is
//   dispatched like the main menu's (the active view first). PreparePopup (diagram point) runs
//   before, so a kind can select what lies under the mouse.
// - The diagram buttons: "+" (DiagramAddBtn) creates a diagram (command 350), "-"
//   (DiagramDeleteBtn) deletes the current one (command 361), the lock (DiagramLockBtn) toggles
//   the current diagram's lock; its "picture" property names the picture shown ("locked" or
//   "unlocked").
// - Closing asks the document (SaveBeforeClosing); activation sets the program-wide zoom and the
//   title (StuffTitle); resizing arranges the controls (ArrangeFormControls).
class TDiagramForm : public TDocumentWindow, public DiagramWindowControls {
    Q_OBJECT
public:
    explicit TDiagramForm(QWidget *parent = nullptr);
    ~TDiagramForm() override;

    void SetDiagramDocument(std::unique_ptr<TMultiDoc> document, std::unique_ptr<TMultiView> view);
    TMultiDoc *MultiDocument() const;
    TMultiView *MultiView() const;

    // Controls.
    QWidget *Palette() const { return fPalette; }
    QWidget *ToolPanel() const { return fToolPanel; }
    QButtonGroup *Tools() const { return fTools; }
    QScrollArea *PackageViewScrollBox() const { return fScrollBox; }
    QWidget *PackageViewImage() const;
    QSplitter *Splitter() const { return fSplitter; }
    DiagramWidget *Diagram() const { return fDiagram; }
    QLineEdit *TextEditor() const;
    QToolButton *DiagramAddBtn() const { return fAddBtn; }
    QToolButton *DiagramDeleteBtn() const { return fDeleteBtn; }
    QToolButton *DiagramLockBtn() const { return fLockBtn; }
    TPackageList &PackageList() { return fPackageList; }

    // Palette tools.
    QToolButton *AddTool(std::uint16_t tool, const QIcon &icon, const QString &hint, const QString &objectName);
    void SelectTool(std::uint16_t tool);

    // Pop-up menu.
    QMenu *MakePopupMenu(SPoint diagramPoint);
    void ShowPopupMenu(const QPoint &globalPosition);
    static QAction *AddPopupCommand(QMenu &menu, CommandNumber number, const QString &caption);

    // The layout after a resize (and when the pane is shown or hidden).
    void ArrangeFormControls();
    // Flips the current diagram's lock.
    void ToggleDiagramLock();

    // DiagramWindowControls.
    void RebuildContents() override;
    void ShowCurrentDiagramInContents() override;
    void UpdateLockButtons() override;
    void ArrangeContents() override;

    void FormActivate() override;
    // Runs a command as the main menu does (the buttons and the pop-up menu use it).
    void Dispatch(CommandNumber number);
    // A double click on the Table of Contents line its first press chose: a diagram row opens
    // Diagram Parameters (860), an object line the Properties (855) of the object of that name on
    // the current diagram; a name several objects bear (marked "~") gives message 2639.
    void PackageViewImageDblClick();

protected:
    // The kind's pop-up items; the base offers the commands every diagram has.
    virtual void BuildPopupMenu(QMenu &menu);
    virtual void PreparePopup(SPoint diagramPoint) { (void)diagramPoint; }
    // After the items took the main menu's states: a kind's own exceptions.
    virtual void AdjustPopupMenu(QMenu &menu) { (void)menu; }

    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    // Picture files dropped on a diagram window (one that accepts drops) become picture shapes.
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    void applyPaneGeometry();
    void paletteMoved();

    QSplitter *fSplitter = nullptr;
    QWidget *fPalette = nullptr;
    QWidget *fToolPanel = nullptr;
    QButtonGroup *fTools = nullptr;
    QScrollArea *fScrollBox = nullptr;
    PackageImageWidget *fPackageImage = nullptr;
    DiagramWidget *fDiagram = nullptr;
    QToolButton *fAddBtn = nullptr;
    QToolButton *fDeleteBtn = nullptr;
    QToolButton *fLockBtn = nullptr;
    TPackageList fPackageList;
    bool fArranging = false;
};

// The shown picture of the Table of Contents: paints the pane's image (building stale rows first)
// and hands mouse presses to it.
class PackageImageWidget : public QWidget {
    Q_OBJECT
public:
    PackageImageWidget(TDiagramForm *form, QWidget *parent);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    TDiagramForm *fForm;
};
