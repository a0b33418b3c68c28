/*
 * Sets up the window of an object document: its tool palette with small drawn pictures, its pop-up
 * rows and its document. The constructor adds the tools and then opens the document, which reaches
 * the window through the link passed as this and can switch single tools on or off. The view's
 * tools and the display options are applied when the contents are ready, and the options again
 * when a Sequence window is activated.
 */
#include "objecttask/object/TObjectForm.h"

#include "objecttask/object/TOBJView.h"

#include <QAbstractButton>

#include <QPainter>

#include <array>

namespace {

// Rows without a picture (Object, Connection, Couple, Module) are drawn by drawObjectTool. A new
// row without one needs a case there, because its default branch draws nothing.
constexpr std::array<DiagramToolRow, 12> kToolRows{{
    {"SelectionArrowBtn", "Selection Arrow", ObjectTool::Selection, DiagramToolPicture::Arrow},
    {"CaptionToolBtn", "Caption tool", ObjectTool::Caption, DiagramToolPicture::Caption},
    {"ObjectToolBtn", "Object tool", ObjectTool::Object},
    {"SubdiagramToolBtn", "Subdiagram tool", ObjectTool::Subdiagram, DiagramToolPicture::Subdiagram},
    {"ConnectionToolBtn", "Connection tool", ObjectTool::Connection},
    {"PathToolBtn", "Path tool", ObjectTool::Path, DiagramToolPicture::Path},
    {"CoupleToolBtn", "Couple tool", ObjectTool::Couple},
    {"ModuleToolBtn", "Module tool", ObjectTool::Module},
    {"TextToolBtn", "Text tool", ObjectTool::Text, DiagramToolPicture::Text},
    {"PolygonToolBtn", "Polygon tool", ObjectTool::Polygon, DiagramToolPicture::Polyline},
    {"ShapeToolBtn", "Shape tool", ObjectTool::Shape, DiagramToolPicture::Shape},
    {"SymbolToolBtn", "Symbol tool", ObjectTool::Symbol, DiagramToolPicture::Symbol},
}};

// The pictures of the kind's own tools: a small drawing of what each makes.
void drawObjectTool(QPainter &painter, std::uint16_t tool)
{
    switch (tool) {
    case ObjectTool::Object:
        painter.drawRect(QRectF(3.5, 4.5, 13, 9));
        painter.drawLine(QPointF(6, 11), QPointF(14, 11));
        // The pen changes after the box is drawn, so only the line below it is dotted.
        painter.setPen(QPen(Qt::black, 1, Qt::DotLine));
        painter.drawLine(QPointF(10, 13.5), QPointF(10, 19));
        break;
    case ObjectTool::Connection: {
        painter.drawLine(QPointF(2, 10), QPointF(16, 10));
        const QPointF head[] = {{18, 10}, {13.5, 7.5}, {13.5, 12.5}};
        // The brush fills the arrow head; the line before it needs none.
        painter.setBrush(Qt::black);
        painter.drawPolygon(head, 3);
        break;
    }
    case ObjectTool::Couple:
        painter.drawEllipse(QRectF(3, 8, 4, 4));
        painter.drawLine(QPointF(7, 10), QPointF(17, 10));
        painter.drawLine(QPointF(17, 10), QPointF(14, 7.5));
        painter.drawLine(QPointF(17, 10), QPointF(14, 12.5));
        break;
    case ObjectTool::Module:
        painter.drawRect(QRectF(2.5, 5.5, 15, 9));
        painter.drawLine(QPointF(5, 5.5), QPointF(5, 14.5));
        painter.drawLine(QPointF(15, 5.5), QPointF(15, 14.5));
        break;
    default:
        break;
    }
}

} // namespace

TObjectForm::TObjectForm(QWidget *parent) : TDiagramKindForm(parent, "ObjectForm", "Object", QSize(584, 402))
{
    // Tools come before the document, since EnableTool skips a tool that has no button yet.
    AddKindTools(kToolRows, drawObjectTool);
    SetPopupRows(SeparatedDiagramPopupRows());
    OpenKindDocument<TOBJDoc>(kOBJDocumentKind, this, "MOBJ", 8);
}

// Null when there is no document or it is of another class; callers such as FormActivate test for
// this.
TOBJDoc *TObjectForm::OBJDocument() const
{
    return dynamic_cast<TOBJDoc *>(Document());
}

TOBJView *TObjectForm::OBJView() const
{
    return dynamic_cast<TOBJView *>(View());
}

void TObjectForm::EnableTool(std::uint16_t tool, bool enabled)
{
    if (QAbstractButton *button = ToolButton(tool))
        button->setEnabled(enabled);
}

// Precondition: the window already holds a TOBJDoc.
void TObjectForm::ReadyKindContents()
{
    TOBJDoc *document = OBJDocument();
    document->EnableViewTools();
    document->ApplyObjectDiagramOptions();
}

void TObjectForm::FormActivate()
{
    TDiagramKindForm::FormActivate();
    TOBJView *view = OBJView();
    // A sequence diagram follows the object diagram options, which may have changed meanwhile.
    if (TOBJDoc *document = OBJDocument(); view && document && document->Method == ObjectView::Sequence) {
        document->ApplyObjectDiagramOptions();
        view->ForceRedraw();
    }
}

void RegisterObjectWindows()
{
    // One call covers both the document and the clipboard kind, with IOBJDoc as the common
    // initialiser.
    RegisterDiagramKindDocuments<TOBJDoc>(kOBJDocumentKind, 0, kOBJClipboardKind, &TOBJDoc::IOBJDoc);
    RegisterDiagramKindWindow<TObjectForm>(DocumentWindowKind::ObjectModel);
}
