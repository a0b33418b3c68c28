#include "objecttask/task/TTaskForm.h"

#include "app/core/AppGlobals.h"
#include "app/core/TApp.h"
#include "app/documents/DocumentFactory.h"
#include "app/documents/FrameDocuments.h"
#include "diagram/links/DroppedPictures.h"
#include "objecttask/task/TTaskView.h"
#include "shapes/nodes/TNode.h"
#include "platform/FileNameText.h"
#include "runtime/MsgB.h"
#include "runtime/RuntimeOptions.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFont>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QPixmap>
#include <QUrl>

#include <algorithm>
#include <array>

namespace {

struct ToolRow {
    const char *name;
    const char *hint;
    std::uint16_t tool;
};

constexpr std::array<ToolRow, 15> kToolRows{{
    {"SelectionArrowBtn", "Selection Arrow", TaskTool::Selection},
    {"CaptionToolBtn", "Caption tool", TaskTool::Caption},
    {"TaskToolBtn", "Task tool", TaskTool::Task},
    {"SubdiagramToolBtn", "Subdiagram tool", TaskTool::Subdiagram},
    {"ConnectionToolBtn", "Connection tool", TaskTool::Connection},
    {"PathToolBtn", "Path tool", TaskTool::Path},
    {"ModuleToolBtn", "Module tool", TaskTool::Module},
    {"DeviceToolBtn", "Device tool", TaskTool::Device},
    {"ProcessorToolBtn", "Processor tool", TaskTool::Processor},
    {"ISRToolBtn", "ISR tool", TaskTool::ISR},
    {"ResourceToolBtn", "Resource tool", TaskTool::Resource},
    {"TextToolBtn", "Text tool", TaskTool::Text},
    {"PolygonToolBtn", "Polygon tool", TaskTool::Polygon},
    {"ShapeToolBtn", "Shape tool", TaskTool::Shape},
    {"SymbolToolBtn", "Symbol tool", TaskTool::Symbol},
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
    case TaskTool::Selection: {
        const QPointF arrow[] = {{5, 2}, {5, 16}, {8.5, 12.5}, {11, 18}, {13, 17}, {10.5, 11.5}, {15, 11.5}};
        painter.setBrush(Qt::black);
        painter.drawPolygon(arrow, 7);
        break;
    }
    case TaskTool::Caption:
        painter.drawRect(QRectF(2.5, 4.5, 15, 11));
        for (const qreal y : {7.5, 10.0, 12.5})
            painter.drawLine(QPointF(5, y), QPointF(y == 12.5 ? 11 : 15, y));
        break;
    case TaskTool::Task:
        painter.drawRoundedRect(QRectF(1.5, 5.5, 17, 9), 3, 3);
        break;
    case TaskTool::Subdiagram:
        painter.drawRect(QRectF(3.5, 3.5, 13, 13));
        painter.drawLine(QPointF(3.5, 7.5), QPointF(16.5, 7.5));
        break;
    case TaskTool::Connection: {
        painter.drawLine(QPointF(2, 15), QPointF(16, 5));
        const QPointF head[] = {{18, 3.5}, {12.5, 5}, {15.5, 9}};
        painter.setBrush(Qt::black);
        painter.drawPolygon(head, 3);
        break;
    }
    case TaskTool::Path: {
        const QPointF points[] = {{2.5, 16}, {2.5, 6}, {15, 6}};
        painter.drawPolyline(points, 3);
        const QPointF head[] = {{17.5, 6}, {13.5, 3.5}, {13.5, 8.5}};
        painter.setBrush(Qt::black);
        painter.drawPolygon(head, 3);
        break;
    }
    case TaskTool::Module:
        painter.drawRect(QRectF(2.5, 5.5, 15, 9));
        painter.drawLine(QPointF(5, 5.5), QPointF(5, 14.5));
        painter.drawLine(QPointF(15, 5.5), QPointF(15, 14.5));
        break;
    case TaskTool::Device:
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
        painter.drawLine(QPointF(10, 5), QPointF(8, 10));
        painter.drawLine(QPointF(8, 10), QPointF(12, 10));
        painter.drawLine(QPointF(12, 10), QPointF(10, 15));
        break;
    case TaskTool::Resource:
        painter.drawRect(QRectF(2.5, 6.5, 15, 11));
        painter.drawEllipse(QRectF(7, 1.5, 6, 6));
        break;
    case TaskTool::Text: {
        QFont font = painter.font();
        font.setPixelSize(14);
        painter.setFont(font);
        painter.drawText(QRectF(0, 0, 20, 17), Qt::AlignCenter, QStringLiteral("Ab"));
        break;
    }
    case TaskTool::Polygon: {
        const QPointF points[] = {{2.5, 15}, {7, 4}, {12, 12}, {17.5, 5}};
        painter.drawPolyline(points, 4);
        break;
    }
    case TaskTool::Shape:
        painter.drawRect(QRectF(3.5, 3.5, 13, 13));
        break;
    case TaskTool::Symbol: {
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

TTaskForm::TTaskForm(QWidget *parent) : TDiagramForm(parent)
{
    setObjectName(QStringLiteral("TaskForm"));
    setWindowTitle(QStringLiteral("Task"));
    setMinimumSize(600, 393);
    setAttribute(Qt::WA_Resized, false);
    setAcceptDrops(true);
    for (const ToolRow &row : kToolRows)
        AddTool(row.tool, toolIcon(row.tool), QString::fromLatin1(row.hint), QString::fromLatin1(row.name));

    DocumentMaker maker = DocumentKindMaker(DocumentKind::Task);
    std::unique_ptr<TDocument> made = maker ? maker(nullptr, DocumentKind::Task) : nullptr;
    std::unique_ptr<TTaskDoc> document(dynamic_cast<TTaskDoc *>(made.get()));
    if (!document)
        return;
    made.release();
    document->itsFileType = "MTSK";
    document->itsExplosionType = kTaskExplosion;
    document->fWindow = this;
    std::unique_ptr<TTaskView> view = document->MakeView();
    SetDiagramDocument(std::move(document), std::move(view));
}

TTaskForm::~TTaskForm()
{
    if (TTaskDoc *document = TaskDocument())
        document->fWindow = nullptr;
}

TTaskDoc *TTaskForm::TaskDocument() const
{
    return dynamic_cast<TTaskDoc *>(Document());
}

TTaskView *TTaskForm::TaskView() const
{
    return dynamic_cast<TTaskView *>(View());
}

QAbstractButton *TTaskForm::ToolButton(std::uint16_t tool) const
{
    return Tools()->button(tool);
}

std::int16_t TTaskForm::PaletteWidth() const
{
    return static_cast<std::int16_t>(
        std::clamp(const_cast<TTaskForm *>(this)->PackageList().Geometry().PaletteWidth, 0, 400));
}

void TTaskForm::SetPaletteWidth(std::int16_t width)
{
    PackageList().Geometry().PaletteWidth = std::clamp<int>(width, 50, 400);
    PackageList().ArrangePane();
}

void TTaskForm::ReadyView()
{
    TTaskDoc *document = TaskDocument();
    TTaskView *view = TaskView();
    if (!document || !view)
        return;
    fReady = true;
    if (document->ReadFromFile && document->fDocInfo.ContentsWidth >= 50 && document->fDocInfo.ContentsWidth <= 400)
        SetPaletteWidth(document->fDocInfo.ContentsWidth);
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
    document->fChangeCount = 0;
    view->ForceRedraw();
}

void TTaskForm::FormActivate()
{
    TDiagramForm::FormActivate();
    if (TTaskView *view = TaskView())
        view->fActiveHL = 3;
}

void TTaskForm::FormDeactivate()
{
    if (TTaskView *view = TaskView())
        view->fActiveHL = 2;
    TDiagramForm::FormDeactivate();
}

void TTaskForm::BuildPopupMenu(QMenu &menu)
{
    for (const PopupRow &row : kPopupRows) {
        if (!row.caption)
            menu.addSeparator();
        else
            AddPopupCommand(menu, row.command, QString::fromLatin1(row.caption));
    }
}

void TTaskForm::showEvent(QShowEvent *event)
{
    TDiagramForm::showEvent(event);
    if (!fReady)
        ReadyView();
}

void TTaskForm::keyPressEvent(QKeyEvent *event)
{
    TTaskView *view = TaskView();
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

void RegisterTaskWindows()
{
    RegisterDocumentKind(DocumentKind::Task, [](TDocument *, std::int16_t) -> std::unique_ptr<TDocument> {
        auto document = std::make_unique<TTaskDoc>();
        document->ITaskDoc(0);
        return document;
    });
    RegisterDocumentKind(kTaskClipboardKind, [](TDocument *source, std::int16_t) -> std::unique_ptr<TDocument> {
        if (auto *task = dynamic_cast<TTaskDoc *>(source))
            return TTaskDoc::MakeClipboardCopy(*task);
        auto clip = std::make_unique<TTaskDoc>();
        clip->ITaskDoc(kTaskClipboardKind);
        return clip;
    });
    RegisterDocumentWindowKind(DocumentWindowKind::TaskModel, [](QWidget *) -> TDocumentWindow * {
        auto *window = new TTaskForm;
        if (window->Document())
            return window;
        delete window;
        return nullptr;
    });
}
