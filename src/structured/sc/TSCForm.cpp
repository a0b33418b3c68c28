#include "structured/sc/TSCForm.h"

#include "app/core/AppGlobals.h"
#include "structured/sc/TSCView.h"

#include <QMenu>
#include <QPainter>

#include <array>
#include <span>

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

// The chart's pop-up menu: the edit commands, the selected shape's dialogs, its line style and
// colour in submenus of their own, and the diagram commands.
constexpr auto kPopupHeadRows = JoinPopupRows(kPopupEditRows, kPopupSeparator,
                                              std::array<DiagramPopupRow, 12>{{{850, "Bring To &Front"},
                                                                               {851, "Send To &Back"},
                                                                               {855, "&Properties..."},
                                                                               {886, "&Details..."},
                                                                               {887, "&Code..."},
                                                                               {889, "&Specification..."},
                                                                               {888, "Show &Requirements..."},
                                                                               {894, "&HTML..."},
                                                                               {903, "&Notes..."},
                                                                               {904, "&Test..."},
                                                                               {911, "Document Links..."},
                                                                               {864, "Show Dictionary Entry"}}},
                                              kPopupSeparator, kPopupNamespaceRows);
constexpr std::array<DiagramPopupRow, 5> kPopupLineStyles{
    {{1511, "&Plain"}, {1512, "&Dash"}, {1513, "&Parallel"}, {1514, "&Wide"}, {1516, "Wide &Gray"}}};
constexpr std::array<DiagramPopupRow, 8> kPopupColors{{{123, "&Green"},
                                                       {124, "&Yellow"},
                                                       {125, "Gr&ay"},
                                                       {126, "&Red"},
                                                       {127, "&Purple"},
                                                       {128, "&Blue"},
                                                       {129, "B&lack"},
                                                       {131, "Pick a Color..."}}};
constexpr auto kPopupTailRows = JoinPopupRows(kPopupBackgroundRows, kPopupSeparator, kPopupDiagramRows);

void addPopupRows(QMenu &menu, std::span<const DiagramPopupRow> rows)
{
    for (const DiagramPopupRow &row : rows) {
        if (!row.caption)
            menu.addSeparator();
        else
            TDiagramForm::AddPopupCommand(menu, row.command, QString::fromLatin1(row.caption));
    }
}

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
    OpenKindDocument<TSCDoc>(DocumentKind::StructureChart, this);
}

void TSCForm::BuildPopupMenu(QMenu &menu)
{
    addPopupRows(menu, kPopupHeadRows);
    QMenu *lineStyle = menu.addMenu(QStringLiteral("&Line Style"));
    lineStyle->setObjectName(QStringLiteral("LineStyleMenu"));
    addPopupRows(*lineStyle, kPopupLineStyles);
    QMenu *color = menu.addMenu(QStringLiteral("Colo&r"));
    color->setObjectName(QStringLiteral("ColorMenu"));
    addPopupRows(*color, kPopupColors);
    addPopupRows(menu, kPopupTailRows);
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
