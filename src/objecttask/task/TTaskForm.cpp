/*
 * Sets up the window of task diagrams by handing the shared form its tools, its pop-up rows and
 * the kind of document to open. The accessors narrow the shared document and view to the task
 * classes and give null when they are not of that kind. RegisterTaskWindows ties the document
 * class and the window class to their kind numbers.
 */
#include "objecttask/task/TTaskForm.h"

#include "objecttask/task/TTaskView.h"
#include "shapes/nodes/TNode.h"

#include <QPainter>

#include <array>

namespace {

// The six rows without a picture are drawn by drawTaskTool, so a new row of that sort needs a case
// there or its button stays blank. The array's count has to follow the rows.
constexpr std::array<DiagramToolRow, 15> kToolRows{{
    {"SelectionArrowBtn", "Selection Arrow", TaskTool::Selection, DiagramToolPicture::Arrow},
    {"CaptionToolBtn", "Caption tool", TaskTool::Caption, DiagramToolPicture::Caption},
    {"TaskToolBtn", "Task tool", TaskTool::Task},
    {"SubdiagramToolBtn", "Subdiagram tool", TaskTool::Subdiagram, DiagramToolPicture::Subdiagram},
    {"ConnectionToolBtn", "Connection tool", TaskTool::Connection, DiagramToolPicture::Connection},
    {"PathToolBtn", "Path tool", TaskTool::Path, DiagramToolPicture::Path},
    {"ModuleToolBtn", "Module tool", TaskTool::Module},
    {"DeviceToolBtn", "Device tool", TaskTool::Device},
    {"ProcessorToolBtn", "Processor tool", TaskTool::Processor},
    {"ISRToolBtn", "ISR tool", TaskTool::ISR},
    {"ResourceToolBtn", "Resource tool", TaskTool::Resource},
    {"TextToolBtn", "Text tool", TaskTool::Text, DiagramToolPicture::Text},
    {"PolygonToolBtn", "Polygon tool", TaskTool::Polygon, DiagramToolPicture::Polyline},
    {"ShapeToolBtn", "Shape tool", TaskTool::Shape, DiagramToolPicture::Shape},
    {"SymbolToolBtn", "Symbol tool", TaskTool::Symbol, DiagramToolPicture::Symbol},
}};

// The pictures of the kind's own tools: a small drawing of what each makes.
void drawTaskTool(QPainter &painter, std::uint16_t tool)
{
    // The drawings keep within 1.5 and 18.5 in both directions, so a new one should fit the same
    // square.
    switch (tool) {
    case TaskTool::Task:
        painter.drawRoundedRect(QRectF(1.5, 5.5, 17, 9), 3, 3);
        break;
    case TaskTool::Module:
        painter.drawRect(QRectF(2.5, 5.5, 15, 9));
        painter.drawLine(QPointF(5, 5.5), QPointF(5, 14.5));
        painter.drawLine(QPointF(15, 5.5), QPointF(15, 14.5));
        break;
    case TaskTool::Device:
        // The grey box is painted first and the white one over it, 2.5 units up and to the left,
        // which leaves a shadow at the right and bottom edges. The processor is drawn in the same
        // order.
        painter.setBrush(Qt::gray);
        painter.drawRect(QRectF(5, 5, 13, 12));
        painter.setBrush(Qt::white);
        painter.drawRect(QRectF(2.5, 2.5, 13, 12));
        break;
    case TaskTool::Processor:
        painter.setBrush(Qt::gray);
        painter.drawRoundedRect(QRectF(5, 5, 13, 12), 3, 3);
        painter.setBrush(Qt::white);
        painter.drawRoundedRect(QRectF(2.5, 2.5, 13, 12), 3, 3);
        break;
    case TaskTool::ISR:
        painter.drawEllipse(QRectF(3, 3, 14, 14));
        // The three strokes join end to end into a lightning bolt inside the circle.
        painter.drawLine(QPointF(10, 5), QPointF(8, 10));
        painter.drawLine(QPointF(8, 10), QPointF(12, 10));
        painter.drawLine(QPointF(12, 10), QPointF(10, 15));
        break;
    case TaskTool::Resource:
        painter.drawRect(QRectF(2.5, 6.5, 15, 11));
        painter.drawEllipse(QRectF(7, 1.5, 6, 6));
        break;
    default:
        break;
    }
}

} // namespace

TTaskForm::TTaskForm(QWidget *parent) : TDiagramKindForm(parent, "TaskForm", "Task", QSize(600, 393))
{
    AddKindTools(kToolRows, drawTaskTool);
    SetPopupRows(StandardDiagramPopupRows());
    // Comes last, when the tools and pop-up rows are already in place.
    OpenKindDocument<TTaskDoc>(DocumentKind::Task, this, "MTSK", kTaskExplosion);
}

TTaskDoc *TTaskForm::TaskDocument() const
{
    return dynamic_cast<TTaskDoc *>(Document());
}

TTaskView *TTaskForm::TaskView() const
{
    return dynamic_cast<TTaskView *>(View());
}

void RegisterTaskWindows()
{
    // ITaskDoc is passed along because a document that was only constructed is not ready for use;
    // the number given to it decides between an ordinary and a clipboard document.
    RegisterDiagramKindDocuments<TTaskDoc>(DocumentKind::Task, 0, kTaskClipboardKind, &TTaskDoc::ITaskDoc);
    RegisterDiagramKindWindow<TTaskForm>(DocumentWindowKind::TaskModel);
}
