#include "classmodel/window/TERDForm.h"

#include "app/core/AppGlobals.h"
#include "app/core/TApp.h"
#include "app/core/TFrameForm.h"
#include "app/documents/DocumentFactory.h"
#include "app/documents/FrameDocuments.h"
#include "app/options/AppOptions.h"
#include "classmodel/services/ERDCommandHooks.h"
#include "classmodel/view/TERDView.h"
#include "diagram/view/DiagramWidget.h"
#include "runtime/MsgB.h"
#include "shapes/base/ShapeClasses.h"

#include <QAction>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QSplitter>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <array>

namespace {

struct ToolRow {
    const char *name;
    const char *hint;
    const char *text;
    std::uint16_t tool;
    std::int16_t shapeType; // the class the tool needs; 0 none
    bool sketches;          // drawn through the sketch command
};

constexpr std::array<ToolRow, 12> kToolRows{{
    {"SelectionArrowBtn", "Selection Arrow", "\xe2\x86\x96", ERDTool::Selection, 0, false},
    {"CaptionToolBtn", "Caption tool", "Cap", ERDTool::Caption, 1, false},
    {"SymbolToolBtn", "Symbol tool", "Sym", ERDTool::Symbol, 7, true},
    {"PolygonToolBtn", "Polygon tool", "Pol", ERDTool::Polygon, 8, true},
    {"EntityToolBtn", "Entity Tool", "Ent", ERDTool::Entity, 13, true},
    {"RelationToolBtn", "Relation tool", "Rel", ERDTool::Relation, 14, true},
    {"SubdiagramToolBtn", "Subdiagram tool", "Sub", ERDTool::Subdiagram, 15, true},
    {"ConnectionToolBtn", "Connection tool", "Con", ERDTool::Connection, 16, true},
    {"StructureToolBtn", "Structure tool", "Str", ERDTool::Structure, 17, true},
    {"PathToolBtn", "Path tool", "Pth", ERDTool::Path, 21, true},
    {"TextToolBtn", "Text tool", "Txt", ERDTool::Text, 26, false},
    {"ShapeToolBtn", "Shape tool", "Shp", ERDTool::Shape, 8, false},
}};

struct PopupRow {
    const char *name;
    const char *caption;
    CommandNumber command;
    const char *submenu; // null: top level
};

constexpr PopupRow kPopupRows[] = {
    {"CutCmd", "Cu&t", 103, nullptr},
    {"CopyCmd", "&Copy", 104, nullptr},
    {"PasteCmd", "&Paste", 105, nullptr},
    {"SelectAllCmd", "&Select All", 110, nullptr},
    {"ObjectBringToFrontCmd", "Bring To &Front", 850, nullptr},
    {"ObjectSendToBackCmd", "Send To &Back", 851, nullptr},
    {"AlignmentCmd", "&Alignment...", 896, nullptr},
    {"ObjectSizeCmd", "Size...", 907, nullptr},
    {"ObjectAttributesCmd", "&Properties...", 855, nullptr},
    {"ObjectDetailsCmd", "&Details...", 886, nullptr},
    {"ObjectPresentationCmd", "P&resentation...", 893, nullptr},
    {"ObjectCodeCmd", "&Code...", 887, nullptr},
    {"ObjectSpecCmd", "&Specification...", 889, nullptr},
    {"RequirementShowRequirementsCmd", "Show &Requirements...", 888, nullptr},
    {"ObjectHTMLCmd", "&HTML...", 894, nullptr},
    {"ObjectNotesCmd", "&Notes...", 903, nullptr},
    {"ObjectTestCmd", "&Test...", 904, nullptr},
    {"ObjectLinksCmd", "Document Links...", 911, nullptr},
    {"ObjectDefineCmd", "Show Dictionary Entry", 864, nullptr},
    {"ApplyNamespaceCmd", "Appl&y Namespace...", 408, nullptr},
    {"GenerateClassUnitCodeCmd", "Generate Class &Unit Code", 546, nullptr},
    {"LineStylePlainCmd", "&Plain", 1511, "LineStyleMenu"},
    {"LineStyleDashCmd", "&Dash", 1512, "LineStyleMenu"},
    {"LineStyleParallelCmd", "&Parallel", 1513, "LineStyleMenu"},
    {"LineStyleWideCmd", "&Wide", 1514, "LineStyleMenu"},
    {"LineStyleWideGrayCmd", "Wide &Gray", 1516, "LineStyleMenu"},
    {"ColorGreenCmd", "&Green", 123, "ColorMenu"},
    {"ColorYellowCmd", "&Yellow", 124, "ColorMenu"},
    {"ColorGrayCmd", "Gr&ay", 125, "ColorMenu"},
    {"ColorRedCmd", "&Red", 126, "ColorMenu"},
    {"ColorPurpleCmd", "&Purple", 127, "ColorMenu"},
    {"ColorBlueCmd", "&Blue", 128, "ColorMenu"},
    {"ColorBlackCmd", "B&lack", 129, "ColorMenu"},
    {"ColorPickaColorCmd", "Pick a Color...", 131, "ColorMenu"},
    {"BackgroundColorCmd", "Background Color...", 1864, nullptr},
    {"CreateDiagramCmd", "Create Diagram...", 350, nullptr},
    {"DuplicateDiagramCmd", "Duplicate Diagram", 264, nullptr},
    {"DeleteDiagramCmd", "Delete Diagram...", 361, nullptr},
    {"DiagramParametersCmd", "Diagram Parameters...", 860, nullptr},
    {"ParentDiagramCmd", "Parent Diagram", 2609, nullptr},
};

constexpr const char *kNotAvailable = " (not available yet)";

} // namespace

TERDForm::TERDForm(QWidget *parent) : TDocumentWindow(parent)
{
    setObjectName(QStringLiteral("ERDForm"));
    setWindowTitle(QStringLiteral("ERD"));
    setMinimumSize(600, 393);
    setAcceptDrops(true);
    // The base's plain image is not used: the diagram widget shows the view.
    Image()->hide();

    fSplitter = new QSplitter(Qt::Horizontal, this);
    fSplitter->setObjectName(QStringLiteral("ERDSplitter"));
    fSplitter->setChildrenCollapsible(false);
    buildPalette();
    fDiagram = new DiagramWidget(fSplitter);
    fSplitter->addWidget(fPalette);
    fSplitter->addWidget(fDiagram);
    fSplitter->setStretchFactor(1, 1);
    fSplitter->setSizes({fPaletteWidth, 400});
    connect(fSplitter, &QSplitter::splitterMoved, this, [this](int position, int) { SplitterMoved(position); });
    layout()->addWidget(fSplitter);
    buildPopupMenu();

    // FormCreate: the document through the application's factory.
    DocumentMaker maker = DocumentKindMaker(DocumentKind::DataModel);
    std::unique_ptr<TDocument> made = maker ? maker(nullptr, DocumentKind::DataModel) : nullptr;
    auto *document = dynamic_cast<TERDDoc *>(made.get());
    if (!document)
        return;
    document->itsFileType = "MERD";
    document->itsExplosionType = 5;
    document->fWindow = this;
    document->fScroller = fDiagram;
    std::unique_ptr<TERDView> view = document->MakeView();
    TERDView *viewPtr = view.get();
    SetDocument(std::move(made), std::move(view));
    viewPtr->AttachWidget(fDiagram);
    document->fMainForm = this;
    UpdateToolStates();
}

TERDForm::~TERDForm()
{
    if (TERDDoc *document = ERDDocument())
        document->fWindow = nullptr;
    if (TERDView *view = ERDView())
        view->AttachWidget(nullptr);
}

TERDDoc *TERDForm::ERDDocument() const
{
    return dynamic_cast<TERDDoc *>(Document());
}

TERDView *TERDForm::ERDView() const
{
    return dynamic_cast<TERDView *>(View());
}

void TERDForm::buildPalette()
{
    fPalette = new QWidget(fSplitter);
    fPalette->setObjectName(QStringLiteral("Palette"));
    fPalette->setMinimumWidth(50);
    auto *column = new QVBoxLayout(fPalette);
    column->setContentsMargins(4, 4, 4, 4);
    auto *grid = new QGridLayout;
    grid->setSpacing(2);
    fTools = new QButtonGroup(this);
    fTools->setExclusive(true);
    int index = 0;
    for (const ToolRow &row : kToolRows) {
        auto *button = new QToolButton(fPalette);
        button->setObjectName(QString::fromLatin1(row.name));
        button->setText(QString::fromUtf8(row.text));
        button->setToolTip(QString::fromLatin1(row.hint));
        button->setCheckable(true);
        button->setFixedSize(32, 25);
        fTools->addButton(button, row.tool);
        grid->addWidget(button, index / 4, index % 4);
        ++index;
    }
    fTools->button(ERDTool::Selection)->setChecked(true);
    connect(fTools, &QButtonGroup::idClicked, this, [this](int id) { ToolClick(static_cast<std::uint16_t>(id)); });
    column->addLayout(grid);

    auto *diagramButtons = new QHBoxLayout;
    auto *add = new QPushButton(QStringLiteral("+"), fPalette);
    add->setObjectName(QStringLiteral("DiagramAddBtn"));
    auto *remove = new QPushButton(QStringLiteral("-"), fPalette);
    remove->setObjectName(QStringLiteral("DiagramDeleteBtn"));
    auto *lock = new QPushButton(QStringLiteral("Lock"), fPalette);
    lock->setObjectName(QStringLiteral("DiagramLockBtn"));
    for (QPushButton *button : {add, remove, lock}) {
        button->setFixedHeight(22);
        // The diagram commands come with the Table of Contents.
        button->setEnabled(false);
        button->setToolTip(button->toolTip() + QStringLiteral("Diagram commands are not available yet"));
        diagramButtons->addWidget(button);
    }
    column->addLayout(diagramButtons);

    fContents = new QLabel(QStringLiteral("Table of Contents\nnot available yet"), fPalette);
    fContents->setObjectName(QStringLiteral("PackageViewScrollBox"));
    fContents->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    fContents->setEnabled(false);
    column->addWidget(fContents, 1);
}

void TERDForm::buildPopupMenu()
{
    fPopup = new QMenu(this);
    fPopup->setObjectName(QStringLiteral("PopupMenu1"));
    QMenu *lineStyles = nullptr;
    QMenu *colours = nullptr;
    for (const PopupRow &row : kPopupRows) {
        QMenu *target = fPopup;
        if (row.submenu && std::string(row.submenu) == "LineStyleMenu") {
            if (!lineStyles) {
                lineStyles = fPopup->addMenu(QStringLiteral("Line Style"));
                lineStyles->setObjectName(QStringLiteral("LineStyleMenu"));
            }
            target = lineStyles;
        } else if (row.submenu) {
            if (!colours) {
                colours = fPopup->addMenu(QStringLiteral("Color"));
                colours->setObjectName(QStringLiteral("ColorMenu"));
            }
            target = colours;
        }
        QAction *item = target->addAction(QString::fromLatin1(row.caption));
        item->setObjectName(QString::fromLatin1(row.name));
        item->setData(static_cast<int>(row.command));
        connect(item, &QAction::triggered, this, [command = row.command] {
            // CmdClick: the item's command goes to the main window's handler.
            if (FrameForm) {
                if (QAction *main = FrameForm->MenuItemForCommand(command))
                    FrameForm->CommandClick(main);
            }
        });
    }
    connect(fPopup, &QMenu::aboutToShow, this, &TERDForm::PopupMenu1Popup);
}

void TERDForm::PopupMenu1Popup()
{
    if (FrameForm)
        FrameForm->MenuClick();
    const TERDDoc *document = ERDDocument();
    for (QAction *item : fPopup->findChildren<QAction *>()) {
        if (!item->data().isValid())
            continue;
        const CommandNumber command = static_cast<CommandNumber>(item->data().toInt());
        QAction *main = FrameForm ? FrameForm->MenuItemForCommand(command) : nullptr;
        bool enabled = main && main->isEnabled();
        if (command == 361)
            enabled = document && document->CountDiagrams() > 1 && main;
        if (command == 860)
            enabled = main != nullptr;
        item->setEnabled(enabled);
        if (main && main->isCheckable()) {
            item->setCheckable(true);
            item->setChecked(main->isChecked());
        }
    }
}

QAbstractButton *TERDForm::ToolButton(std::uint16_t tool) const
{
    return fTools ? fTools->button(tool) : nullptr;
}

void TERDForm::ToolClick(std::uint16_t tool)
{
    TERDView *view = ERDView();
    if (!view)
        return;
    view->FinishEditing();
    view->Tool = tool;
}

void TERDForm::UpdateToolStates()
{
    const bool sketch = ERDSketchAvailable();
    for (const ToolRow &row : kToolRows) {
        QAbstractButton *button = fTools->button(row.tool);
        if (!button)
            continue;
        bool usable = row.shapeType == 0 || ShapeClassAvailable(row.shapeType);
        if (row.sketches)
            usable = usable && sketch;
        if (row.tool == ERDTool::Relation)
            usable = usable && fRelationAllowed;
        if (row.tool == ERDTool::Structure)
            usable = usable && fStructureAllowed;
        button->setEnabled(usable);
        QString hint = QString::fromLatin1(row.hint);
        if (!usable && (row.sketches || row.shapeType != 0) && (!sketch || !ShapeClassAvailable(row.shapeType)))
            hint += QString::fromLatin1(kNotAvailable);
        button->setToolTip(hint);
        if (!usable && button->isChecked()) {
            fTools->button(ERDTool::Selection)->setChecked(true);
            ToolClick(ERDTool::Selection);
        }
    }
}

void TERDForm::EnableNotationTools(bool relationTool, bool structureTool)
{
    fRelationAllowed = relationTool;
    fStructureAllowed = structureTool;
    UpdateToolStates();
}

std::int16_t TERDForm::PaletteWidth() const
{
    return fPaletteWidth;
}

void TERDForm::SetPaletteWidth(std::int16_t width)
{
    fPaletteWidth = std::clamp<std::int16_t>(width, 50, 400);
    fSplitter->setSizes({fPaletteWidth, std::max(100, fSplitter->width() - fPaletteWidth)});
}

void TERDForm::SplitterMoved(int leftEdge)
{
    if (leftEdge == 100 && fContentsShown)
        fContentsShown = false;
    else if (!fContentsShown)
        fContentsShown = true;
    fContents->setVisible(fContentsShown);
    fPaletteWidth = static_cast<std::int16_t>(std::clamp(leftEdge, 50, 400));
    if (TERDDoc *document = ERDDocument()) {
        document->ShowPackageList = fContentsShown;
        document->BumpChangeCount();
    }
}

void TERDForm::ReadyView()
{
    TERDDoc *document = ERDDocument();
    TERDView *view = ERDView();
    if (!document || !view)
        return;
    fReady = true;
    if (document->ReadFromFile) {
        if (document->fDocInfo.ContentsWidth >= 50 && document->fDocInfo.ContentsWidth <= 400)
            SetPaletteWidth(document->fDocInfo.ContentsWidth);
        document->StuffTitle();
    }
    document->EnableNotationTools();
    const std::int16_t level = document->CurrentLevel;
    document->CurrentLevel = 0;
    document->SetCurrentLevel(level);
    if (const DgmRec *current = document->UsedDiagram(document->CurrentLevel)) {
        const MessageNumber kept = LastError;
        document->SetPageCount(current->HPages, current->VPages);
        LastError = kept;
    }
    document->ApplyDisplaySettings();
    document->fChangeCount = 0;
    view->ForceRedraw();
}

void TERDForm::FormActivate()
{
    TDocumentWindow::FormActivate();
    TERDDoc *document = ERDDocument();
    if (!document)
        return;
    if (TERDView *view = ERDView())
        view->fActiveHL = 3;
    if (document->DefaultLanguage != 0)
        CurrentLanguage = document->DefaultLanguage;
    UpdateToolStates();
}

void TERDForm::FormDeactivate()
{
    if (TERDView *view = ERDView())
        view->fActiveHL = 2;
    TDocumentWindow::FormDeactivate();
}

void TERDForm::showEvent(QShowEvent *event)
{
    TDocumentWindow::showEvent(event);
    if (!fReady)
        ReadyView();
}

void TERDForm::closeEvent(QCloseEvent *event)
{
    if (App)
        App->CommitLastCommand();
    if (FrameForm)
        FrameForm->BringToFront(this);
    TERDDoc *document = ERDDocument();
    if (document && !document->SaveBeforeClosing()) {
        event->ignore();
        return;
    }
    if (App && document)
        App->DeleteDocument(this);
    event->accept();
}

void TERDForm::keyPressEvent(QKeyEvent *event)
{
    TERDView *view = ERDView();
    if (!view)
        return TDocumentWindow::keyPressEvent(event);
    const bool editing = view->EditedTextShape() != nullptr;
    if ((event->key() == Qt::Key_Delete || event->key() == Qt::Key_Backspace) && !editing) {
        view->DoMenuCommand(106);
        if (App)
            App->DoMenuCommand(106);
        return;
    }
    if (event->key() == Qt::Key_F3) {
        view->DoMenuCommand(401);
        if (App)
            App->DoMenuCommand(401);
        return;
    }
    TDocumentWindow::keyPressEvent(event);
}

void TERDForm::dragEnterEvent(QDragEnterEvent *event)
{
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void TERDForm::dropEvent(QDropEvent *event)
{
    // Pictures dropped on the window become picture shapes once the diagram's picture import is
    // there; until then the drop says so.
    event->acceptProposedAction();
    ReportNotAvailable("Dropping pictures on class and data models");
}

void TERDForm::contextMenuEvent(QContextMenuEvent *event)
{
    fPopup->popup(event->globalPos());
}

void TERDForm::moveEvent(QMoveEvent *event)
{
    TDocumentWindow::moveEvent(event);
    if (fReady && AppOptions && AppOptions->ChangedIfWindowResized && ERDDocument())
        ERDDocument()->BumpChangeCount();
}

void TERDForm::resizeEvent(QResizeEvent *event)
{
    TDocumentWindow::resizeEvent(event);
    if (fReady && AppOptions && AppOptions->ChangedIfWindowResized && ERDDocument())
        ERDDocument()->BumpChangeCount();
}

void RegisterClassModelWindows()
{
    RegisterDocumentKind(DocumentKind::DataModel, [](TDocument *, std::int16_t kind) -> std::unique_ptr<TDocument> {
        auto document = std::make_unique<TERDDoc>("MERD");
        document->IERDDoc(kind == DocumentKind::DataModel ? 0 : kind);
        return document;
    });
    RegisterDocumentWindowKind(DocumentWindowKind::DataModel, [](QWidget *) -> TDocumentWindow * {
        auto *window = new TERDForm;
        return window->Document() ? window : (delete window, nullptr);
    });
}
