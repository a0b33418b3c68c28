#pragma once

#include "app/core/TDocumentWindow.h"
#include "classmodel/model/TERDDoc.h"

#include <QPointer>

#include <array>
#include <cstdint>

class DiagramWidget;
class QAbstractButton;
class QButtonGroup;
class QLabel;
class QMenu;
class QSplitter;
class QToolButton;
class TERDView;

// The window of a class or data model: the tool palette with the diagram buttons and the Table
// of Contents pane at the left, the splitter, and the scrolling diagram at the right. It makes
// its document through the factory (kind 15), routes keys, drops and the pop-up menu, and asks
// before closing with unsaved changes.
class TERDForm : public TDocumentWindow, public ERDWindowLink {
    Q_OBJECT
public:
    explicit TERDForm(QWidget *parent = nullptr);
    ~TERDForm() override;

    TERDDoc *ERDDocument() const;
    TERDView *ERDView() const;
    DiagramWidget *Diagram() const { return fDiagram; }
    QSplitter *Splitter() const { return fSplitter; }
    QWidget *Palette() const { return fPalette; }
    QMenu *PopupMenu() const { return fPopup; }

    // The button of a tool number; null for a number without one.
    QAbstractButton *ToolButton(std::uint16_t tool) const;
    // ToolClick: the view's tool becomes the button's.
    void ToolClick(std::uint16_t tool);
    // Which tools can be used now: the drawing tools need the sketch command, the Relation and
    // Structure tools the notation's leave and every tool its shape class.
    void UpdateToolStates();

    // ERDWindowLink.
    void EnableNotationTools(bool relationTool, bool structureTool) override;
    std::int16_t PaletteWidth() const override;
    void SetPaletteWidth(std::int16_t width) override;

    // ERDSplitterMoved: a left edge of exactly 100 while the pane shows hides it; any move while
    // it is hidden shows it; the palette takes the left edge's width, 50 to 400.
    void SplitterMoved(int leftEdge);
    bool ContentsShown() const { return fContentsShown; }

    // The steps after the document was made or read: the stored place, the notation's tools,
    // the current diagram, its page counts and the display settings.
    void ReadyView();

    void FormActivate() override;
    void FormDeactivate() override;

    // PopupMenu1Popup: the main menu is set up first and every item copies its enabled state.
    void PopupMenu1Popup();

protected:
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void buildPalette();
    void buildPopupMenu();

    QSplitter *fSplitter = nullptr;
    QWidget *fPalette = nullptr;
    QLabel *fContents = nullptr;
    DiagramWidget *fDiagram = nullptr;
    QButtonGroup *fTools = nullptr;
    QMenu *fPopup = nullptr;
    bool fRelationAllowed = true;
    bool fStructureAllowed = true;
    bool fContentsShown = true;
    bool fReady = false;
    std::int16_t fPaletteWidth = 150;
};

// Registers the kind: the document maker of kind 15 and the data model window (the class model
// is the same window with the type "CLAS").
void RegisterClassModelWindows();
