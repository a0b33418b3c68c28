#include "statemodel/window/TSTDForm.h"

#include "app/core/AppGlobals.h"
#include "app/core/TApp.h"
#include "app/documents/DocumentFactory.h"
#include "app/core/TFrameForm.h"
#include "app/documents/FrameDocuments.h"
#include "diagram/services/DiagramLinkServices.h"
#include "runtime/MsgB.h"
#include "runtime/RuntimeOptions.h"
#include "shapes/nodes/TNode.h"
#include "statemodel/window/TSTDView.h"
#include "statemodel/window/TTableForm.h"
#include "statemodel/window/TableWindowPlacement.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QFont>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPainter>
#include <QPen>
#include <QPixmap>

#include <array>

namespace {

struct ToolRow {
    const char *name;
    const char *hint;
    std::uint16_t tool;
};

constexpr std::array<ToolRow, 10> kToolRows{{
    {"SelectionArrowBtn", "Selection Arrow", STDTool::Selection},
    {"CaptionToolBtn", "Caption tool", STDTool::Caption},
    {"StateToolBtn", "State tool", STDTool::State},
    {"SubdiagramToolBtn", "Subdiagram tool", STDTool::Subdiagram},
    {"ConnectionToolBtn", "Transition tool", STDTool::Transition},
    {"PathToolBtn", "Path tool", STDTool::Path},
    {"TextToolBtn", "Text tool", STDTool::Text},
    {"PolygonToolBtn", "Polygon tool", STDTool::Polygon},
    {"ShapeToolBtn", "Shape tool", STDTool::Shape},
    {"SymbolToolBtn", "Symbol tool", STDTool::Symbol},
}};

struct PopupRow {
    CommandNumber command;
    const char *caption;
};

constexpr PopupRow kPopupRows[] = {
    {103, "Cu&t"},
    {104, "&Copy"},
    {105, "&Paste"},
    {110, "&Select All"},
    {0, nullptr},
    {850, "Bring To &Front"},
    {851, "Send To &Back"},
    {896, "&Alignment..."},
    {907, "Size..."},
    {855, "&Properties..."},
    {886, "&Details..."},
    {887, "&Code..."},
    {889, "&Specification..."},
    {888, "Show &Requirements..."},
    {894, "&HTML..."},
    {903, "&Notes..."},
    {904, "&Test..."},
    {911, "Document Links..."},
    {864, "Show Dictionary Entry"},
    {0, nullptr},
    {408, "Appl&y Namespace..."},
    {1511, "Line Style: &Plain"},
    {1512, "Line Style: &Dash"},
    {1513, "Line Style: &Parallel"},
    {1514, "Line Style: &Wide"},
    {1516, "Line Style: Wide &Gray"},
    {123, "Color: &Green"},
    {124, "Color: &Yellow"},
    {125, "Color: Gr&ay"},
    {126, "Color: &Red"},
    {127, "Color: &Purple"},
    {128, "Color: &Blue"},
    {129, "Color: B&lack"},
    {131, "Color: Pick a Color..."},
    {1864, "Background Color..."},
    {0, nullptr},
    {350, "Create Diagram..."},
    {364, "Duplicate Diagram"},
    {361, "Delete Diagram..."},
    {860, "Diagram Parameters..."},
    {2609, "Parent Diagram"},
};

// The palette's pictures: a small drawing of what each tool makes.
QIcon toolIcon(std::uint16_t tool)
{
    QPixmap pixmap(20, 20);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::black, 1.2));
    switch (tool) {
    case STDTool::Selection: {
        const QPointF arrow[] = {{5, 2}, {5, 16}, {8.5, 12.5}, {11, 18}, {13, 17}, {10.5, 11.5}, {15, 11.5}};
        painter.setBrush(Qt::black);
        painter.drawPolygon(arrow, 7);
        break;
    }
    case STDTool::Caption:
        painter.drawRect(QRectF(2.5, 4.5, 15, 11));
        for (const qreal y : {7.5, 10.0, 12.5})
            painter.drawLine(QPointF(5, y), QPointF(y == 12.5 ? 11 : 15, y));
        break;
    case STDTool::State:
        painter.drawRoundedRect(QRectF(1.5, 5.5, 17, 9), 4, 4);
        break;
    case STDTool::Subdiagram:
        painter.drawRect(QRectF(3.5, 3.5, 13, 13));
        painter.drawLine(QPointF(3.5, 7.5), QPointF(16.5, 7.5));
        break;
    case STDTool::Transition: {
        painter.drawLine(QPointF(2, 15), QPointF(16, 5));
        painter.drawLine(QPointF(6, 8), QPointF(12, 8));
        const QPointF head[] = {{18, 3.5}, {12.5, 5}, {15.5, 9}};
        painter.setBrush(Qt::black);
        painter.drawPolygon(head, 3);
        break;
    }
    case STDTool::Path: {
        const QPointF points[] = {{2.5, 16}, {2.5, 6}, {15, 6}};
        painter.drawPolyline(points, 3);
        const QPointF head[] = {{17.5, 6}, {13.5, 3.5}, {13.5, 8.5}};
        painter.setBrush(Qt::black);
        painter.drawPolygon(head, 3);
        break;
    }
    case STDTool::Text: {
        QFont font = painter.font();
        font.setPixelSize(14);
        painter.setFont(font);
        painter.drawText(QRectF(0, 0, 20, 17), Qt::AlignCenter, QStringLiteral("Ab"));
        break;
    }
    case STDTool::Polygon: {
        const QPointF points[] = {{2.5, 15}, {7, 4}, {12, 12}, {17.5, 5}};
        painter.drawPolyline(points, 4);
        break;
    }
    case STDTool::Shape:
        painter.drawRect(QRectF(3.5, 3.5, 13, 13));
        break;
    case STDTool::Symbol: {
        painter.drawRect(QRectF(2.5, 3.5, 15, 13));
        painter.drawEllipse(QPointF(7, 7.5), 1.8, 1.8);
        const QPointF hills[] = {{3, 15.5}, {8, 10}, {11, 13}, {13.5, 11}, {17, 15.5}};
        painter.drawPolyline(hills, 5);
        break;
    }
    default:
        break;
    }
    return QIcon(pixmap);
}

} // namespace

TSTDForm::TSTDForm(QWidget *parent) : TDiagramForm(parent)
{
    setObjectName(QStringLiteral("STDForm"));
    setWindowTitle(QStringLiteral("State Model"));
    setMinimumSize(500, 400);
    setAttribute(Qt::WA_Resized, false);
    setAcceptDrops(true);
    for (const ToolRow &row : kToolRows)
        AddTool(row.tool, toolIcon(row.tool), QString::fromLatin1(row.hint), QString::fromLatin1(row.name));

    DocumentMaker maker = DocumentKindMaker(kStateModelKind);
    std::unique_ptr<TDocument> made = maker ? maker(nullptr, kStateModelKind) : nullptr;
    std::unique_ptr<TSTDDoc> document(dynamic_cast<TSTDDoc *>(made.get()));
    if (!document)
        return;
    made.release();
    document->itsFileType = "MSTD";
    document->itsExplosionType = kSTDExplosion;
    auto view = std::make_unique<TSTDView>(document.get());
    view->fActiveHL = 1;
    SetDiagramDocument(std::move(document), std::move(view));
}

TSTDForm::~TSTDForm()
{
    if (!fTable)
        return;
    // The table window belongs to the document and closes with the diagram window.
    fTable->ForgetDocument();
    QWidget *frame = fTable->parentWidget();
    if (qobject_cast<QMdiSubWindow *>(frame))
        frame->deleteLater();
    else
        fTable->deleteLater();
}

void TSTDForm::makeTableWindow()
{
    TSTDDoc *document = StateDocument();
    if (fTable || !document || document->IsClipboardCopy())
        return;
    fTable = new TTableForm(*document);
    QMdiArea *area = FrameForm ? FrameForm->MdiArea() : nullptr;
    if (area) {
        QMdiSubWindow *sub = area->addSubWindow(fTable);
        sub->resize(640, 360);
    }
}

void TSTDForm::ArrangeStateModelWindows()
{
    TSTDDoc *document = StateDocument();
    if (!fTable || !document)
        return;
    QWidget *tableFrame = fTable->parentWidget() ? fTable->parentWidget() : fTable.data();
    QWidget *diagramFrame = parentWidget() ? parentWidget() : this;
    const std::int16_t shown = document->Rec.ShowDiagramTable;
    tableFrame->setVisible(shown != 1);
    fTable->setVisible(shown != 1);
    diagramFrame->setVisible(shown != 2);
    if (shown != 1) {
        if (QMdiArea *area = FrameForm ? FrameForm->MdiArea() : nullptr)
            if (auto *sub = qobject_cast<QMdiSubWindow *>(tableFrame)) {
                // A small frame would leave part of the table window outside its window area.
                KeepInsideArea(*sub);
                area->setActiveSubWindow(sub);
            }
    }
}

TSTDDoc *TSTDForm::StateDocument() const
{
    return dynamic_cast<TSTDDoc *>(Document());
}

TSTDView *TSTDForm::StateView() const
{
    return dynamic_cast<TSTDView *>(View());
}

QAbstractButton *TSTDForm::ToolButton(std::uint16_t tool) const
{
    return Tools()->button(tool);
}

void TSTDForm::ReadyView()
{
    TSTDDoc *document = StateDocument();
    TSTDView *view = StateView();
    if (!document || !view)
        return;
    fReady = true;
    document->fReady = true;
    // A new document's first diagram is set up by the user at once; a title a template or an XML
    // file already gave is kept.
    const DgmRec *first = document->UsedDiagram(document->CurrentLevel);
    if (!document->ReadFromFile && first && first->DiagramTitle.empty())
        document->ApplyDiagramParams(UseDocumentTemplatesOption() ? 1 : 0);
    if (const DgmRec *current = document->UsedDiagram(document->CurrentLevel)) {
        const MessageNumber kept = LastError;
        document->SetPageCount(current->HPages, current->VPages);
        LastError = kept;
    }
    ArrangeContents();
    RebuildContents();
    document->StuffTitle();
    // A new document's first table starts as every new table does: headings and ten rows of five
    // columns.
    if (!document->ReadFromFile && document->CurrentTable().Cells.empty()) {
        document->WriteTableHeadings();
        document->GetOrMakeTableCell(10, 5);
        document->GetOrMakeTableCell(2, 1);
        document->SelectTableCell(CellKey(2, 1));
    }
    makeTableWindow();
    ArrangeStateModelWindows();
    document->fChangeCount = 0;
    view->ForceRedraw();
}

void TSTDForm::FormActivate()
{
    TDiagramForm::FormActivate();
    if (TSTDView *view = StateView())
        view->fActiveHL = 3;
}

void TSTDForm::FormDeactivate()
{
    // The table's caption names the file, which a save may just have given or changed.
    if (TSTDDoc *document = StateDocument())
        document->UpdateTableCaption();
    if (TSTDView *view = StateView())
        view->fActiveHL = 2;
    TDiagramForm::FormDeactivate();
}

void TSTDForm::BuildPopupMenu(QMenu &menu)
{
    for (const PopupRow &row : kPopupRows) {
        if (!row.caption)
            menu.addSeparator();
        else
            AddPopupCommand(menu, row.command, QString::fromLatin1(row.caption));
    }
}

void TSTDForm::showEvent(QShowEvent *event)
{
    TDiagramForm::showEvent(event);
    if (!fReady)
        ReadyView();
}

void TSTDForm::keyPressEvent(QKeyEvent *event)
{
    TSTDView *view = StateView();
    if (!view)
        return TDiagramForm::keyPressEvent(event);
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
    TDiagramForm::keyPressEvent(event);
}

void ShowStateTable(TMultiDoc &stateModel, std::int16_t table)
{
    auto *document = AsSTDDoc(&stateModel);
    if (!document || !document->Table(table) || !document->Table(table)->Used)
        return;
    document->SelectStateTable(table);
    auto *window = dynamic_cast<TTableForm *>(document->fTableWindow);
    if (!window)
        return;
    QWidget *frame = window->parentWidget() ? window->parentWidget() : window;
    frame->show();
    window->show();
    if (FrameForm)
        FrameForm->BringToFront(window);
}

void RegisterStateModelWindow()
{
    DiagramLinkHooks().ShowStateTable.Register(ShowStateTable);
    RegisterDocumentWindowKind(DocumentWindowKind::StateModel, [](QWidget *) -> TDocumentWindow * {
        auto *window = new TSTDForm;
        if (window->Document())
            return window;
        delete window;
        return nullptr;
    });
}
