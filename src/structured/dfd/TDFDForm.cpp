#include "structured/dfd/TDFDForm.h"

#include "runtime/dialogs/EditCommandNumbers.h"
#include "structured/dfd/TDFDView.h"

#include <QPainter>

#include <array>

namespace {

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

constexpr DiagramPopupRow kPopupRows[] = {
    {kCutCmd, "Cu&t"},
    {kCopyCmd, "&Copy"},
    {kPasteCmd, "&Paste"},
    {kSelectAllCmd, "&Select All"},
    {0, nullptr},
    {850, "Bring To &Front"},
    {851, "Send To &Back"},
    {896, "&Alignment..."},
    {907, "Size..."},
    {0, nullptr},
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
    {408, "Appl&y Namespace..."},
    {0, nullptr},
    {1511, "Line Style: &Plain"},
    {1512, "Line Style: &Dash"},
    {1513, "Line Style: &Parallel"},
    {1514, "Line Style: &Wide"},
    {1516, "Line Style: Wide &Gray"},
    {0, nullptr},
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
    SetPopupRows(kPopupRows);
    std::unique_ptr<TDFDDoc> document = MakeKindDocument<TDFDDoc>(DocumentKind::ProcessModel);
    if (!document)
        return;
    document->itsFileType = "MDFD";
    document->itsExplosionType = 1;
    document->fWindow = this;
    std::unique_ptr<TDFDView> view = document->MakeView();
    SetDiagramDocument(std::move(document), std::move(view));
}

TDFDForm::~TDFDForm()
{
    if (TDFDDoc *document = DFDDocument())
        document->fWindow = nullptr;
}

TDFDDoc *TDFDForm::DFDDocument() const
{
    return dynamic_cast<TDFDDoc *>(Document());
}

TDFDView *TDFDForm::DFDView() const
{
    return dynamic_cast<TDFDView *>(View());
}

void RegisterDFDWindows()
{
    RegisterDiagramKindDocuments<TDFDDoc>(DocumentKind::ProcessModel, 0, kDFDClipboardKind, &TDFDDoc::IDFDDoc);
    RegisterDiagramKindWindow<TDFDForm>(DocumentWindowKind::ProcessModel);
}
