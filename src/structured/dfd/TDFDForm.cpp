#include "structured/dfd/TDFDForm.h"

#include "app/core/AppGlobals.h"
#include "app/core/TApp.h"
#include "app/documents/DocumentFactory.h"
#include "app/documents/FrameDocuments.h"
#include "diagram/links/DroppedPictures.h"
#include "platform/FileNameText.h"
#include "runtime/MsgB.h"
#include "runtime/RuntimeOptions.h"
#include "shapes/base/ShapeClasses.h"
#include "structured/dfd/TDFDView.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFont>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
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

constexpr std::array<ToolRow, 12> kToolRows{{
    {"SelectionArrowBtn", "Selection Arrow", DFDTool::Selection},
    {"CaptionToolBtn", "Caption tool", DFDTool::Caption},
    {"ProcessToolBtn", "Process tool", DFDTool::Process},
    {"StoreToolBtn", "Store tool", DFDTool::Store},
    {"ExtEntityToolBtn", "External Entity tool", DFDTool::ExtEntity},
    {"FlowToolBtn", "Flow tool", DFDTool::Flow},
    {"CBarToolBtn", "CBar tool", DFDTool::CBar},
    {"PathToolBtn", "Path tool", DFDTool::Path},
    {"TextToolBtn", "Text tool", DFDTool::Text},
    {"PolygonToolBtn", "Polygon tool", DFDTool::Polygon},
    {"ShapeToolBtn", "Shape tool", DFDTool::Shape},
    {"SymbolToolBtn", "Symbol tool", DFDTool::Symbol},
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

// The palette's pictures: a small drawing of what each tool makes.
QIcon toolIcon(std::uint16_t tool)
{
    QPixmap pixmap(20, 20);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::black, 1.2));
    switch (tool) {
    case DFDTool::Selection: {
        const QPointF arrow[] = {{5, 2}, {5, 16}, {8.5, 12.5}, {11, 18}, {13, 17}, {10.5, 11.5}, {15, 11.5}};
        painter.setBrush(Qt::black);
        painter.drawPolygon(arrow, 7);
        break;
    }
    case DFDTool::Caption:
        painter.drawRect(QRectF(2.5, 4.5, 15, 11));
        for (const qreal y : {7.5, 10.0, 12.5})
            painter.drawLine(QPointF(5, y), QPointF(y == 12.5 ? 11 : 15, y));
        break;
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
    case DFDTool::Flow: {
        painter.drawLine(QPointF(2, 15), QPointF(16, 5));
        const QPointF head[] = {{18, 3.5}, {12.5, 5}, {15.5, 9}};
        painter.setBrush(Qt::black);
        painter.drawPolygon(head, 3);
        break;
    }
    case DFDTool::CBar:
        painter.setBrush(Qt::black);
        painter.drawRect(QRectF(9, 2, 2, 16));
        break;
    case DFDTool::Path: {
        const QPointF points[] = {{2.5, 16}, {2.5, 6}, {15, 6}};
        painter.drawPolyline(points, 3);
        const QPointF head[] = {{17.5, 6}, {13.5, 3.5}, {13.5, 8.5}};
        painter.setBrush(Qt::black);
        painter.drawPolygon(head, 3);
        break;
    }
    case DFDTool::Text: {
        QFont font = painter.font();
        font.setPixelSize(14);
        painter.setFont(font);
        painter.drawText(QRectF(0, 0, 20, 17), Qt::AlignCenter, QStringLiteral("Ab"));
        break;
    }
    case DFDTool::Polygon: {
        const QPointF points[] = {{2.5, 15}, {7, 4}, {12, 12}, {17.5, 5}};
        painter.drawPolyline(points, 4);
        break;
    }
    case DFDTool::Shape:
        painter.drawRect(QRectF(3.5, 3.5, 13, 13));
        break;
    case DFDTool::Symbol: {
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

TDFDForm::TDFDForm(QWidget *parent) : TDiagramForm(parent)
{
    setObjectName(QStringLiteral("DFDForm"));
    setWindowTitle(QStringLiteral("DFD"));
    setMinimumSize(600, 393);
    setAttribute(Qt::WA_Resized, false);
    setAcceptDrops(true);
    for (const ToolRow &row : kToolRows)
        AddTool(row.tool, toolIcon(row.tool), QString::fromLatin1(row.hint), QString::fromLatin1(row.name));

    DocumentMaker maker = DocumentKindMaker(DocumentKind::ProcessModel);
    std::unique_ptr<TDocument> made = maker ? maker(nullptr, DocumentKind::ProcessModel) : nullptr;
    std::unique_ptr<TDFDDoc> document(dynamic_cast<TDFDDoc *>(made.get()));
    if (!document)
        return;
    made.release();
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

QAbstractButton *TDFDForm::ToolButton(std::uint16_t tool) const
{
    return Tools()->button(tool);
}

std::int16_t TDFDForm::PaletteWidth() const
{
    return static_cast<std::int16_t>(
        std::clamp(const_cast<TDFDForm *>(this)->PackageList().Geometry().PaletteWidth, 0, 400));
}

void TDFDForm::SetPaletteWidth(std::int16_t width)
{
    PackageList().Geometry().PaletteWidth = std::clamp<int>(width, 50, 400);
    PackageList().ArrangePane();
}

void TDFDForm::ReadyView()
{
    TDFDDoc *document = DFDDocument();
    TDFDView *view = DFDView();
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

void TDFDForm::FormActivate()
{
    TDiagramForm::FormActivate();
    if (TDFDView *view = DFDView())
        view->fActiveHL = 3;
}

void TDFDForm::FormDeactivate()
{
    if (TDFDView *view = DFDView())
        view->fActiveHL = 2;
    TDiagramForm::FormDeactivate();
}

void TDFDForm::BuildPopupMenu(QMenu &menu)
{
    for (const PopupRow &row : kPopupRows) {
        if (!row.caption)
            menu.addSeparator();
        else
            AddPopupCommand(menu, row.command, QString::fromLatin1(row.caption));
    }
}

void TDFDForm::showEvent(QShowEvent *event)
{
    TDiagramForm::showEvent(event);
    if (!fReady)
        ReadyView();
}

void TDFDForm::keyPressEvent(QKeyEvent *event)
{
    TDFDView *view = DFDView();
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

void RegisterDFDWindows()
{
    RegisterDocumentKind(DocumentKind::ProcessModel, [](TDocument *, std::int16_t) -> std::unique_ptr<TDocument> {
        auto document = std::make_unique<TDFDDoc>();
        document->IDFDDoc(0);
        return document;
    });
    RegisterDocumentKind(kDFDClipboardKind, [](TDocument *source, std::int16_t) -> std::unique_ptr<TDocument> {
        if (auto *dfd = dynamic_cast<TDFDDoc *>(source))
            return TDFDDoc::MakeClipboardCopy(*dfd);
        auto clip = std::make_unique<TDFDDoc>();
        clip->IDFDDoc(kDFDClipboardKind);
        return clip;
    });
    RegisterDocumentWindowKind(DocumentWindowKind::ProcessModel, [](QWidget *) -> TDocumentWindow * {
        auto *window = new TDFDForm;
        if (window->Document())
            return window;
        delete window;
        return nullptr;
    });
}
