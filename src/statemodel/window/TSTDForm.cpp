#include "statemodel/window/TSTDForm.h"

#include "app/core/AppGlobals.h"
#include "app/core/TApp.h"
#include "app/core/DocumentFactory.h"
#include "app/core/TFrameForm.h"
#include "app/core/FrameDocuments.h"
#include "diagram/services/DiagramLinkServices.h"
#include "runtime/messages/MsgB.h"
#include "runtime/options/RuntimeOptions.h"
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
#include <QCloseEvent>
#include <QTimer>

#include <array>

namespace {

constexpr std::array<DiagramToolRow, 10> kToolRows{{
    {"SelectionArrowBtn", "Selection Arrow", STDTool::Selection, DiagramToolPicture::Arrow},
    {"CaptionToolBtn", "Caption tool", STDTool::Caption, DiagramToolPicture::Caption},
    {"StateToolBtn", "State tool", STDTool::State},
    {"SubdiagramToolBtn", "Subdiagram tool", STDTool::Subdiagram, DiagramToolPicture::Subdiagram},
    {"ConnectionToolBtn", "Transition tool", STDTool::Transition},
    {"PathToolBtn", "Path tool", STDTool::Path, DiagramToolPicture::Path},
    {"TextToolBtn", "Text tool", STDTool::Text, DiagramToolPicture::Text},
    {"PolygonToolBtn", "Polygon tool", STDTool::Polygon, DiagramToolPicture::Polyline},
    {"ShapeToolBtn", "Shape tool", STDTool::Shape, DiagramToolPicture::Shape},
    {"SymbolToolBtn", "Symbol tool", STDTool::Symbol, DiagramToolPicture::Symbol},
}};

// The pictures of the kind's own tools: a small drawing of what each makes.
void drawSTDTool(QPainter &painter, std::uint16_t tool)
{
    switch (tool) {
    case STDTool::State:
        painter.drawRoundedRect(QRectF(1.5, 5.5, 17, 9), 4, 4);
        break;
    case STDTool::Transition: {
        painter.drawLine(QPointF(2, 15), QPointF(16, 5));
        painter.drawLine(QPointF(6, 8), QPointF(12, 8));
        const QPointF head[] = {{18, 3.5}, {12.5, 5}, {15.5, 9}};
        painter.setBrush(Qt::black);
        painter.drawPolygon(head, 3);
        break;
    }
    default:
        break;
    }
}

} // namespace

TSTDForm::TSTDForm(QWidget *parent) : TDiagramKindForm(parent, "STDForm", "State Model", QSize(500, 400))
{
    AddKindTools(kToolRows, drawSTDTool);
    SetPopupRows(StandardDiagramPopupRows());
    std::unique_ptr<TSTDDoc> document = MakeKindDocument<TSTDDoc>(kStateModelKind);
    if (!document)
        return;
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

void TSTDForm::ReadyView()
{
    TSTDDoc *document = StateDocument();
    if (!document || !BeginReadyView())
        return;
    document->fReady = true;
    SetUpFirstDiagram();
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
    // The frame makes the diagram's window the active one once it has shown, which is after this:
    // the table window made for it would open behind it. It comes to the front then.
    if (document->Rec.ShowDiagramTable != 1)
        QTimer::singleShot(0, this, [this] {
            if (auto *sub = fTable ? qobject_cast<QMdiSubWindow *>(fTable->parentWidget()) : nullptr)
                if (QMdiArea *area = sub->mdiArea(); area && sub->isVisible())
                    area->setActiveSubWindow(sub);
        });
    document->fChangeCount = 0;
    MultiView()->ForceRedraw();
}

void TSTDForm::FormDeactivate()
{
    // The table's caption names the file, which a save may just have given or changed.
    if (TSTDDoc *document = StateDocument())
        document->UpdateTableCaption();
    TDiagramKindForm::FormDeactivate();
}

void TSTDForm::closeEvent(QCloseEvent *event)
{
    TDiagramKindForm::closeEvent(event);
    if (!event->isAccepted() || !fTable)
        return;
    // The table window goes with the diagram window at once, not when the deferred deletion gets
    // to it: a command that closes documents one after another (New Project) would leave each
    // one's table on screen meanwhile.
    QWidget *frame = fTable->parentWidget() ? fTable->parentWidget() : fTable.data();
    frame->hide();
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
    DiagramLinkHooks.ShowStateTable.Register(ShowStateTable);
    RegisterDiagramKindWindow<TSTDForm>(DocumentWindowKind::StateModel);
}
