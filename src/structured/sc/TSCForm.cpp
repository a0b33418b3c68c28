#include "structured/sc/TSCForm.h"

#include "app/core/AppGlobals.h"
#include "structured/sc/TSCView.h"

#include <QPainter>

#include <array>

namespace {

constexpr std::array<DiagramToolRow, 11> kToolRows{{
    {"SelectionArrowBtn", "Selection Arrow", SCTool::Selection, DiagramToolPicture::Arrow},
    {"CaptionToolBtn", "Caption tool", SCTool::Caption},
    {"ModuleToolBtn", "Module tool", SCTool::Module},
    {"StubToolBtn", "Stub tool", SCTool::Stub},
    {"LinkToolBtn", "Link tool", SCTool::Link},
    {"CoupleToolBtn", "Couple tool", SCTool::Couple},
    {"PathToolBtn", "Path tool", SCTool::Path},
    {"TextToolBtn", "Text tool", SCTool::Text},
    {"PolygonToolBtn", "Polygon tool", SCTool::Polygon, DiagramToolPicture::Polyline},
    {"ShapeToolBtn", "Shape tool", SCTool::Shape, DiagramToolPicture::Shape},
    {"SymbolToolBtn", "Symbol tool", SCTool::Symbol, DiagramToolPicture::Symbol},
}};

// A structure chart's shapes have no Properties, Code or line styles of their own.
constexpr auto kPopupRows = JoinPopupRows(
    std::array<DiagramPopupRow, 1>{{{kSelectAllCmd, "&Select All"}}}, kPopupSeparator,
    std::array<DiagramPopupRow, 2>{{{850, "Bring To &Front"}, {851, "Send To &Back"}}}, kPopupSeparator,
    std::array<DiagramPopupRow, 4>{
        {{886, "&Details..."}, {888, "Show &Requirements..."}, {903, "&Notes..."}, {864, "Show Dictionary Entry"}}},
    kPopupSeparator, kPopupColorRows, kPopupSeparator, kPopupDiagramRows);

// The pictures of the kind's own tools: a small drawing of what each makes.
void drawSCTool(QPainter &painter, std::uint16_t tool)
{
    switch (tool) {
    case SCTool::Caption:
        painter.drawRect(QRectF(2.5, 4.5, 15, 11));
        painter.drawLine(QPointF(5, 8), QPointF(15, 8));
        painter.drawLine(QPointF(5, 12), QPointF(12, 12));
        break;
    case SCTool::Module:
        painter.drawRect(QRectF(2.5, 6.5, 15, 8));
        break;
    case SCTool::Stub:
        painter.drawEllipse(QPointF(10, 10), 4.5, 4.5);
        break;
    case SCTool::Link:
        painter.drawLine(QPointF(10, 2), QPointF(10, 17));
        painter.drawLine(QPointF(10, 17), QPointF(7, 13));
        painter.drawLine(QPointF(10, 17), QPointF(13, 13));
        break;
    case SCTool::Couple:
        painter.drawEllipse(QPointF(5.5, 10), 3, 3);
        painter.drawLine(QPointF(8.5, 10), QPointF(17, 10));
        painter.drawLine(QPointF(17, 10), QPointF(13.5, 7));
        painter.drawLine(QPointF(17, 10), QPointF(13.5, 13));
        break;
    case SCTool::Path:
        painter.drawRect(QRectF(5.5, 5.5, 9, 9));
        painter.drawLine(QPointF(5.5, 5.5), QPointF(14.5, 14.5));
        break;
    case SCTool::Text: {
        QFont font = painter.font();
        font.setPixelSize(13);
        font.setBold(true);
        painter.setFont(font);
        painter.drawText(QRectF(0, 0, 20, 20), Qt::AlignCenter, QStringLiteral("A"));
        break;
    }
    default:
        break;
    }
}

} // namespace

TSCForm::TSCForm(QWidget *parent) : TDiagramKindForm(parent, "DesignForm", "Design", QSize(600, 393))
{
    AddKindTools(kToolRows, drawSCTool);
    SetPopupRows(kPopupRows);
    OpenKindDocument<TSCDoc>(DocumentKind::StructureChart, this);
}

TSCDoc *TSCForm::SCDocument() const
{
    return dynamic_cast<TSCDoc *>(Document());
}

TSCView *TSCForm::SCView() const
{
    return dynamic_cast<TSCView *>(View());
}

void RegisterSCWindows()
{
    RegisterDiagramKindDocuments<TSCDoc>(DocumentKind::StructureChart, 0, kSCClipboardKind, &TSCDoc::ISCDoc);
    RegisterDiagramKindWindow<TSCForm>(DocumentWindowKind::StructureModel);
}
