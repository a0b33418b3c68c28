/*
 * Sets up the window for data flow diagrams and registers it together with its document makers.
 * The constructor fills the tool palette from a table, adds the pop-up rows and opens the document
 * last, when the window's tools are in place. RegisterDFDWindows has to run before such documents
 * or windows can be made by kind.
 */
#include "structured/dfd/TDFDForm.h"

#include "structured/dfd/TDFDView.h"

#include <QPainter>

#include <array>

namespace {

// Rows without a picture are the ones drawDFDTool draws, so a new row without one also needs a
// case there, or its button stays blank.
constexpr std::array<DiagramToolRow, 12> kToolRows{{
    {"SelectionArrowBtn", "Selection Arrow", DFDTool::Selection, DiagramToolPicture::Arrow},
    {"CaptionToolBtn", "Caption tool", DFDTool::Caption, DiagramToolPicture::Caption},
    {"ProcessToolBtn", "Process tool", DFDTool::Process},
    {"StoreToolBtn", "Store tool", DFDTool::Store},
    {"ExtEntityToolBtn", "External Entity tool", DFDTool::ExtEntity},
    {"FlowToolBtn", "Flow tool", DFDTool::Flow, DiagramToolPicture::Connection},
    {"CBarToolBtn", "CBar tool", DFDTool::CBar},
    {"PathToolBtn", "Path tool", DFDTool::Path, DiagramToolPicture::Path},
    {"TextToolBtn", "Text tool", DFDTool::Text, DiagramToolPicture::Text},
    {"PolygonToolBtn", "Polygon tool", DFDTool::Polygon, DiagramToolPicture::Polyline},
    {"ShapeToolBtn", "Shape tool", DFDTool::Shape, DiagramToolPicture::Shape},
    {"SymbolToolBtn", "Symbol tool", DFDTool::Symbol, DiagramToolPicture::Symbol},
}};

// The pictures of the kind's own tools: a small drawing of what each makes.
void drawDFDTool(QPainter &painter, std::uint16_t tool)
{
    switch (tool) {
    case DFDTool::Process:
        painter.drawEllipse(QRectF(2.5, 2.5, 15, 15));
        break;
    case DFDTool::Store:
        painter.drawLine(QPointF(2, 6.5), QPointF(18, 6.5));
        painter.drawLine(QPointF(2, 13.5), QPointF(18, 13.5));
        break;
    case DFDTool::ExtEntity:
        painter.drawRect(QRectF(3.5, 4.5, 13, 11));
        break;
    case DFDTool::CBar:
        // The bar is filled, unlike the outlines of the other tools, because it is only 2 units
        // wide.
        painter.setBrush(Qt::black);
        painter.drawRect(QRectF(9, 2, 2, 16));
        break;
    default:
        break;
    }
}

} // namespace

TDFDForm::TDFDForm(QWidget *parent) : TDiagramKindForm(parent, "DFDForm", "DFD", QSize(600, 393))
{
    AddKindTools(kToolRows, drawDFDTool);
    SetPopupRows(SeparatedDiagramPopupRows());
    OpenKindDocument<TDFDDoc>(DocumentKind::ProcessModel, this, "MDFD", 1);
}

TDFDDoc *TDFDForm::DFDDocument() const
{
    // Null while there is no document or when it is of another kind, so callers must check.
    return dynamic_cast<TDFDDoc *>(Document());
}

TDFDView *TDFDForm::DFDView() const
{
    return dynamic_cast<TDFDView *>(View());
}

void RegisterDFDWindows()
{
    // Ordinary and clipboard documents share one initialiser; IDFDDoc tells them apart by the
    // number it is given.
    RegisterDiagramKindDocuments<TDFDDoc>(DocumentKind::ProcessModel, 0, kDFDClipboardKind, &TDFDDoc::IDFDDoc);
    RegisterDiagramKindWindow<TDFDForm>(DocumentWindowKind::ProcessModel);
}
