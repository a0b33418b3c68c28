#include "diagram/window/TDiagramForm.h"

#include "app/core/AppGlobals.h"
#include "app/core/TApp.h"
#include "app/core/TFrameForm.h"
#include "app/options/AppOptions.h"
#include "diagram/commands/DiagramWideCommands.h"
#include "diagram/commands/TAttrCmd.h"
#include "diagram/links/DroppedPictures.h"
#include "diagram/model/TMultiDoc.h"
#include "diagram/view/DiagramWidget.h"
#include "diagram/view/TMultiView.h"
#include "platform/FilePath.h"
#include "runtime/messages/MsgB.h"
#include "shapes/base/TDgmShape.h"
#include "runtime/draw/DrawingState.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QHBoxLayout>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPaintEvent>
#include <QPixmap>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QToolButton>
#include <QVBoxLayout>

#include <functional>

namespace {

bool isIconTool(const QString &objectName)
{
    return objectName == QLatin1String("ShapeToolBtn") || objectName == QLatin1String("SymbolToolBtn");
}

} // namespace

namespace {

constexpr CommandNumber kCreateDiagram = 350;
constexpr CommandNumber kDeleteDiagram = 361;
constexpr int kToolColumnWidth = 24;
constexpr int kDefaultPaletteWidth = 200;

// The lock button's two pictures, drawn once.
QIcon lockIcon(bool locked)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 1.5));
    // The shackle: closed over the body, or swung open to the right.
    if (locked)
        p.drawArc(QRectF(4, 1, 8, 9), 0, 180 * 16);
    else
        p.drawArc(QRectF(8, 0, 8, 9), 0, 180 * 16);
    p.setBrush(locked ? QColor(200, 160, 40) : QColor(220, 220, 220));
    p.drawRect(QRectF(3, 7, 10, 8));
    return QIcon(pixmap);
}

} // namespace

PackageImageWidget::PackageImageWidget(TDiagramForm *form, QWidget *parent) : QWidget(parent), fForm(form)
{
    setObjectName(QStringLiteral("PackageViewImage"));
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void PackageImageWidget::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    painter.fillRect(event->rect(), Qt::white);
    if (!fForm->MultiDocument())
        return;
    TPackageList &list = fForm->PackageList();
    list.EnsureDrawn(event->rect().top(), event->rect().bottom() + 1);
    painter.drawImage(event->rect(), list.Image(), event->rect());
}

void PackageImageWidget::mousePressEvent(QMouseEvent *event)
{
    if (!fForm->MultiDocument() || event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    const QPoint p = event->position().toPoint();
    fForm->PackageList().ClickAt(p.x(), p.y());
}

void PackageImageWidget::mouseDoubleClickEvent(QMouseEvent *event)
{
    // The first press of the double click went to the pane as a click and chose the line.
    if (!fForm->MultiDocument() || event->button() != Qt::LeftButton)
        return QWidget::mouseDoubleClickEvent(event);
    fForm->PackageViewImageDblClick();
}

TDiagramForm::TDiagramForm(QWidget *parent) : TDocumentWindow(parent)
{
    // The base window's plain image is not used: the diagram widget takes its place.
    Image()->hide();

    fSplitter = new QSplitter(Qt::Horizontal, this);
    fSplitter->setObjectName(QStringLiteral("Splitter"));
    fSplitter->setChildrenCollapsible(false);

    fPalette = new QWidget;
    fPalette->setObjectName(QStringLiteral("Palette"));
    auto *paletteLayout = new QHBoxLayout(fPalette);
    paletteLayout->setContentsMargins(0, 0, 0, 0);
    paletteLayout->setSpacing(1);

    auto *column = new QWidget;
    column->setObjectName(QStringLiteral("ToolColumn"));
    column->setFixedWidth(kToolColumnWidth);
    auto *columnLayout = new QVBoxLayout(column);
    columnLayout->setContentsMargins(0, 0, 0, 0);
    columnLayout->setSpacing(1);
    fToolPanel = new QWidget;
    fToolPanel->setObjectName(QStringLiteral("ToolPanel"));
    auto *toolLayout = new QVBoxLayout(fToolPanel);
    toolLayout->setContentsMargins(0, 0, 0, 0);
    toolLayout->setSpacing(1);
    fTools = new QButtonGroup(this);
    fTools->setExclusive(true);
    columnLayout->addWidget(fToolPanel);
    columnLayout->addStretch(1);

    auto makeButton = [column](const char *name, const QString &text, const QString &hint) {
        auto *button = new QToolButton(column);
        button->setObjectName(QString::fromLatin1(name));
        button->setText(text);
        button->setToolTip(hint);
        button->setFixedSize(kToolColumnWidth, kToolColumnWidth);
        return button;
    };
    fLockBtn = makeButton("DiagramLockBtn", QString(), QStringLiteral("Lock or unlock the diagram"));
    fLockBtn->setIcon(lockIcon(false));
    fLockBtn->setProperty("picture", QStringLiteral("unlocked"));
    fAddBtn = makeButton("DiagramAddBtn", QStringLiteral("+"), QStringLiteral("Create a diagram"));
    fDeleteBtn = makeButton("DiagramDeleteBtn", QStringLiteral("-"), QStringLiteral("Delete the diagram"));
    columnLayout->addWidget(fLockBtn);
    columnLayout->addWidget(fAddBtn);
    columnLayout->addWidget(fDeleteBtn);
    paletteLayout->addWidget(column);

    fScrollBox = new QScrollArea;
    fScrollBox->setObjectName(QStringLiteral("PackageViewScrollBox"));
    fScrollBox->setWidgetResizable(false);
    fScrollBox->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    fPackageImage = new PackageImageWidget(this, nullptr);
    fPackageImage->resize(1, 1);
    fScrollBox->setWidget(fPackageImage);
    paletteLayout->addWidget(fScrollBox, 1);

    fDiagram = new DiagramWidget;
    fDiagram->Picture()->installEventFilter(this);
    fSplitter->addWidget(fPalette);
    fSplitter->addWidget(fDiagram);
    fSplitter->setStretchFactor(0, 0);
    fSplitter->setStretchFactor(1, 1);
    layout()->addWidget(fSplitter);

    connect(fAddBtn, &QToolButton::clicked, this, [this] { Dispatch(kCreateDiagram); });
    connect(fDeleteBtn, &QToolButton::clicked, this, [this] { Dispatch(kDeleteDiagram); });
    connect(fLockBtn, &QToolButton::clicked, this, [this] { ToggleDiagramLock(); });
    connect(fTools, &QButtonGroup::idClicked, this, [this](int id) { SelectTool(static_cast<std::uint16_t>(id)); });
    connect(fSplitter, &QSplitter::splitterMoved, this, [this] { paletteMoved(); });
    connect(fScrollBox->verticalScrollBar(), &QScrollBar::valueChanged, this,
            [this](int value) { fPackageList.Geometry().ScrollY = value; });

    fPackageList.GeometryChanged = [this] { applyPaneGeometry(); };
    fPackageList.ImageChanged = [this] { fPackageImage->update(); };
    fPackageList.RepaintWanted = [this] { fPackageImage->update(); };
}

TDiagramForm::~TDiagramForm()
{
    if (TMultiView *view = MultiView())
        view->SetWindowControls(nullptr);
    fPackageList.GeometryChanged = nullptr;
    fPackageList.ImageChanged = nullptr;
    fPackageList.RepaintWanted = nullptr;
    // The view and document go before the widgets that show them.
    DropDocument();
}

void TDiagramForm::SetDiagramDocument(std::unique_ptr<TMultiDoc> document, std::unique_ptr<TMultiView> view)
{
    TMultiDoc *doc = document.get();
    TMultiView *multiView = view.get();
    SetDocument(std::move(document), std::move(view));
    if (!doc)
        return;
    if (multiView) {
        multiView->AttachWidget(fDiagram);
        multiView->SetWindowControls(this);
    }
    doc->fScroller = fDiagram;
    const int stored = doc->fDocInfo.ContentsWidth;
    fPackageList.Geometry().PaletteWidth = stored > TPackageList::kHiddenPaletteWidth ? stored : kDefaultPaletteWidth;
    fPackageList.Geometry().PaletteHeight = height();
    const std::int16_t changes = doc->fChangeCount;
    fPackageList.IPackageList(doc);
    // Showing the pane at its stored width is no change of the document.
    doc->fChangeCount = changes;
    UpdateLockButtons();
    doc->StuffTitle();
}

TMultiDoc *TDiagramForm::MultiDocument() const
{
    return AsMultiDoc(Document());
}

TMultiView *TDiagramForm::MultiView() const
{
    return dynamic_cast<TMultiView *>(View());
}

QWidget *TDiagramForm::PackageViewImage() const
{
    return fPackageImage;
}

QLineEdit *TDiagramForm::TextEditor() const
{
    return fDiagram->TextEditor();
}

QToolButton *TDiagramForm::AddTool(std::uint16_t tool, const QIcon &icon, const QString &hint,
                                   const QString &objectName)
{
    auto *button = new QToolButton(fToolPanel);
    button->setObjectName(objectName);
    button->setIcon(icon);
    button->setToolTip(hint);
    button->setCheckable(true);
    button->setAutoRaise(true);
    button->setFixedSize(kToolColumnWidth, kToolColumnWidth);
    fToolPanel->layout()->addWidget(button);
    fTools->addButton(button, tool);
    if (fTools->buttons().size() == 1)
        button->setChecked(true);
    if (isIconTool(objectName))
        button->installEventFilter(this);
    return button;
}

void TDiagramForm::SelectTool(std::uint16_t tool)
{
    if (QAbstractButton *button = fTools->button(tool))
        button->setChecked(true);
    if (TMultiView *view = MultiView()) {
        // Another tool ends the line being drawn point by point: left pending, the next press of
        // the line tool would continue it, and a click on a box would close it there.
        if (view->Tool != tool)
            view->FinishEditing();
        view->Tool = tool;
    }
}

// Pop-up menu ------------------------------------------------------------------------------------

QAction *TDiagramForm::AddPopupCommand(QMenu &menu, CommandNumber number, const QString &caption)
{
    QAction *item = menu.addAction(caption);
    item->setData(int(number));
    item->setObjectName(QStringLiteral("Popup%1").arg(number));
    return item;
}

void TDiagramForm::BuildPopupMenu(QMenu &menu)
{
    AddPopupCommand(menu, 110, QStringLiteral("Select All"));
    menu.addSeparator();
    AddPopupCommand(menu, 850, QStringLiteral("Bring to Front"));
    AddPopupCommand(menu, 851, QStringLiteral("Send to Back"));
    menu.addSeparator();
    AddPopupCommand(menu, 887, QStringLiteral("Code"));
    AddPopupCommand(menu, 889, QStringLiteral("Specification"));
    AddPopupCommand(menu, 904, QStringLiteral("Test"));
    AddPopupCommand(menu, 894, QStringLiteral("HTML"));
    menu.addSeparator();
    AddPopupCommand(menu, 2609, QStringLiteral("Parent"));
    AddPopupCommand(menu, 2610, QStringLiteral("Table of Contents"));
}

QMenu *TDiagramForm::MakePopupMenu(SPoint diagramPoint)
{
    PreparePopup(diagramPoint);
    auto *menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("PopupMenu"));
    BuildPopupMenu(*menu);
    // The main menu's own enabling decides, as if the user had opened it.
    if (FrameForm)
        FrameForm->MenuClick();
    // A submenu can be opened when any of its items can be chosen.
    const std::function<bool(QMenu &)> enable = [&enable](QMenu &items) {
        bool any = false;
        for (QAction *item : items.actions()) {
            if (item->isSeparator())
                continue;
            if (QMenu *submenu = item->menu()) {
                item->setEnabled(enable(*submenu));
            } else {
                const CommandNumber number = CommandNumber(item->data().toInt());
                const QAction *main = FrameForm ? FrameForm->MenuItemForCommand(number) : nullptr;
                item->setEnabled(main && main->isEnabled());
                item->setCheckable(main && main->isCheckable());
                item->setChecked(main && main->isChecked());
            }
            any = any || item->isEnabled();
        }
        return any;
    };
    enable(*menu);
    AdjustPopupMenu(*menu);
    connect(menu, &QMenu::triggered, this, [this](QAction *item) { Dispatch(CommandNumber(item->data().toInt())); });
    return menu;
}

void TDiagramForm::ShowPopupMenu(const QPoint &globalPosition)
{
    TMultiView *view = MultiView();
    const SPoint point = view ? view->MousePosition() : SPoint{0, 0};
    QMenu *menu = MakePopupMenu(point);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(globalPosition);
}

void TDiagramForm::Dispatch(CommandNumber number)
{
    if (FrameForm && FrameForm->ActiveDocumentWindow() == this) {
        FrameForm->DispatchCommand(number);
        return;
    }
    if (TView *view = View())
        view->DoMenuCommand(number);
    if (App)
        App->DoMenuCommand(number);
}

void TDiagramForm::PackageViewImageDblClick()
{
    TMultiDoc *doc = MultiDocument();
    TMultiView *view = MultiView();
    if (!doc || !view || fPackageList.SelectedLine < 1)
        return;
    int row = 0;
    int object = 0;
    fPackageList.LineToRow(row, object);
    const std::vector<PackageRow> &rows = fPackageList.Rows();
    if (row < 1 || row > static_cast<int>(rows.size()))
        return;
    const PackageRow &line = rows[static_cast<std::size_t>(row - 1)];
    if (object == 0) {
        Dispatch(kDiagramParametersCommand);
        return;
    }
    if (object > static_cast<int>(line.Objects.size()))
        return;
    const std::string name = line.Objects[static_cast<std::size_t>(object - 1)];
    if (!name.empty() && name.back() == '~') {
        LastError = 2639;
        ShowLastError();
        LastError = 0;
        return;
    }
    // The pane lists an object by its shown name, else by its entry name.
    TDgmShape *shape = doc->FindShapeByDisplayName(name);
    if (!shape)
        shape = doc->FindShapeByEntryName(name);
    if (!shape)
        return;
    view->DeselectAll();
    view->SelectShape(*shape, true);
    doc->UpdateSelectionState();
    view->RefreshHandles();
    shape->fFirstTime = false; // an existing object: cancelling its dialog never removes it
    Dispatch(kPropertiesCommand);
}

// Events -------------------------------------------------------------------------------------------

bool TDiagramForm::eventFilter(QObject *watched, QEvent *event)
{
    // A double click on the Shape or Symbol tool opens the Icon Manager on the document.
    if (event->type() == QEvent::MouseButtonDblClick && watched->isWidgetType() && isIconTool(watched->objectName())) {
        if (TMultiDoc *doc = MultiDocument())
            doc->ManageIcons();
        return true;
    }
    if (fDiagram && watched == fDiagram->Picture() && event->type() == QEvent::ContextMenu) {
        auto *menuEvent = static_cast<QContextMenuEvent *>(event);
        if (TMultiView *view = MultiView())
            view->SetMousePosition(view->ImageToDiagram(menuEvent->pos()));
        ShowPopupMenu(menuEvent->globalPos());
        return true;
    }
    return TDocumentWindow::eventFilter(watched, event);
}

void TDiagramForm::resizeEvent(QResizeEvent *event)
{
    TDocumentWindow::resizeEvent(event);
    if (MultiDocument())
        ArrangeFormControls();
}

void TDiagramForm::closeEvent(QCloseEvent *event)
{
    if (App)
        App->CommitLastCommand();
    TMultiDoc *document = MultiDocument();
    if (document) {
        document->EndTextEdit(false);
        if (!document->SaveBeforeClosing()) {
            event->ignore();
            return;
        }
    }
    if (App && document)
        App->DeleteDocument(this);
    event->accept();
}

void TDiagramForm::FormActivate()
{
    TDocumentWindow::FormActivate();
    if (TMultiDoc *document = MultiDocument()) {
        document->ApplyScaleFactor();
        document->StuffTitle();
    }
}

// The pane and the diagram buttons ----------------------------------------------------------------

void TDiagramForm::applyPaneGeometry()
{
    if (fArranging)
        return;
    fArranging = true;
    const PackagePaneGeometry &g = fPackageList.Geometry();
    const bool shown = g.ImageWidth > 0;
    fScrollBox->setVisible(shown);
    fPackageImage->resize(std::max(1, g.ImageWidth), std::max(1, g.ImageHeight));
    if (shown) {
        fPalette->setMinimumWidth(100);
        fPalette->setMaximumWidth(QWIDGETSIZE_MAX);
    } else {
        fPalette->setFixedWidth(TPackageList::kHiddenPaletteWidth);
    }
    QList<int> sizes = fSplitter->sizes();
    if (sizes.size() == 2 && sizes[0] != g.PaletteWidth) {
        const int total = sizes[0] + sizes[1];
        sizes[0] = g.PaletteWidth;
        sizes[1] = std::max(0, total - g.PaletteWidth);
        fSplitter->setSizes(sizes);
    }
    if (fScrollBox->verticalScrollBar()->value() != g.ScrollY)
        fScrollBox->verticalScrollBar()->setValue(g.ScrollY);
    fArranging = false;
}

void TDiagramForm::paletteMoved()
{
    if (fArranging || !MultiDocument())
        return;
    fPackageList.Geometry().PaletteWidth = fPalette->width();
    fPackageList.ArrangePane();
}

void TDiagramForm::ArrangeFormControls()
{
    TMultiDoc *document = MultiDocument();
    if (!document)
        return;
    fPackageList.Geometry().PaletteHeight = fPalette->height();
    fPackageList.ArrangePane();
    fPackageList.Draw();
    if (Options().ChangedIfWindowResized)
        document->BumpChangeCount();
    if (TMultiView *view = MultiView())
        view->ForceRedraw();
}

void TDiagramForm::ToggleDiagramLock()
{
    TMultiDoc *document = MultiDocument();
    if (!document)
        return;
    if (App)
        App->CommitLastCommand();
    TMultiView *view = MultiView();
    if (view)
        view->DeselectAll();
    DgmRec *record = document->UsedDiagram(document->CurrentLevel);
    if (!record)
        return;
    record->Locked = !record->Locked;
    UpdateLockButtons();
    if (view)
        view->ForceRedraw();
    document->BumpChangeCount();
    QApplication::beep();
}

void TDiagramForm::RebuildContents()
{
    fPackageList.Rebuild();
}

void TDiagramForm::ArrangeContents()
{
    fPackageList.ArrangePane();
    fPackageList.Draw();
}

void TDiagramForm::ShowCurrentDiagramInContents()
{
    fPackageList.ShowCurrentDiagram();
}

void TDiagramForm::UpdateLockButtons()
{
    TMultiDoc *document = MultiDocument();
    const DgmRec *record = document ? document->UsedDiagram(document->CurrentLevel) : nullptr;
    const bool locked = record && record->Locked;
    const QString picture = locked ? QStringLiteral("locked") : QStringLiteral("unlocked");
    if (fLockBtn->property("picture").toString() != picture) {
        fLockBtn->setIcon(lockIcon(locked));
        fLockBtn->setProperty("picture", picture);
    }
}

void TDiagramForm::dragEnterEvent(QDragEnterEvent *event)
{
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void TDiagramForm::dropEvent(QDropEvent *event)
{
    event->acceptProposedAction();
    std::vector<platform::FilePath> files;
    for (const QUrl &url : event->mimeData()->urls())
        if (url.isLocalFile())
            files.push_back(platform::FilePath::fromQString(url.toLocalFile()));
    if (TMultiDoc *document = AsMultiDoc(Document()))
        DropImageFiles(*document, files);
}
