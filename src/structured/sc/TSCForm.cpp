#include "structured/sc/TSCForm.h"

#include "app/core/AppGlobals.h"
#include "app/core/TApp.h"
#include "app/documents/DocumentFactory.h"
#include "app/documents/FrameDocuments.h"
#include "diagram/links/DroppedPictures.h"
#include "platform/FileNameText.h"
#include "runtime/MsgB.h"
#include "runtime/RuntimeOptions.h"
#include "structured/sc/TSCView.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QDragEnterEvent>
#include <QDropEvent>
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

constexpr std::array<ToolRow, 11> kToolRows{{
    {"SelectionArrowBtn", "Selection Arrow", SCTool::Selection},
    {"CaptionToolBtn", "Caption tool", SCTool::Caption},
    {"ModuleToolBtn", "Module tool", SCTool::Module},
    {"StubToolBtn", "Stub tool", SCTool::Stub},
    {"LinkToolBtn", "Link tool", SCTool::Link},
    {"CoupleToolBtn", "Couple tool", SCTool::Couple},
    {"PathToolBtn", "Path tool", SCTool::Path},
    {"TextToolBtn", "Text tool", SCTool::Text},
    {"PolygonToolBtn", "Polygon tool", SCTool::Polygon},
    {"ShapeToolBtn", "Shape tool", SCTool::Shape},
    {"SymbolToolBtn", "Symbol tool", SCTool::Symbol},
}};

struct PopupRow {
    CommandNumber command;
    const char *caption;
};

constexpr PopupRow kPopupRows[] = {
    {110, "&Select All"},
    {0, nullptr},
    {850, "Bring To &Front"},
    {851, "Send To &Back"},
    {0, nullptr},
    {886, "&Details..."},
    {888, "Show &Requirements..."},
    {903, "&Notes..."},
    {864, "Show Dictionary Entry"},
    {0, nullptr},
    {123, "Color: &Green"},
    {124, "Color: &Yellow"},
    {125, "Color: Gr&ay"},
    {126, "Color: &Red"},
    {127, "Color: &Purple"},
    {128, "Color: &Blue"},
    {129, "Color: B&lack"},
    {131, "Color: Pick a Color..."},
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
    case SCTool::Selection: {
        const QPointF arrow[] = {{5, 2}, {5, 16}, {8.5, 12.5}, {11, 18}, {13, 17}, {10.5, 11.5}, {15, 11.5}};
        painter.setBrush(Qt::black);
        painter.drawPolygon(arrow, 7);
        break;
    }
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
    case SCTool::Polygon: {
        const QPointF points[] = {{2.5, 15}, {7, 4}, {12, 12}, {17.5, 5}};
        painter.drawPolyline(points, 4);
        break;
    }
    case SCTool::Shape:
        painter.drawRect(QRectF(3.5, 3.5, 13, 13));
        break;
    case SCTool::Symbol: {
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

TSCForm::TSCForm(QWidget *parent) : TDiagramForm(parent)
{
    setObjectName(QStringLiteral("DesignForm"));
    setWindowTitle(QStringLiteral("Design"));
    setMinimumSize(600, 393);
    setAttribute(Qt::WA_Resized, false);
    setAcceptDrops(true);
    for (const ToolRow &row : kToolRows)
        AddTool(row.tool, toolIcon(row.tool), QString::fromLatin1(row.hint), QString::fromLatin1(row.name));

    DocumentMaker maker = DocumentKindMaker(DocumentKind::StructureChart);
    std::unique_ptr<TDocument> made = maker ? maker(nullptr, DocumentKind::StructureChart) : nullptr;
    std::unique_ptr<TSCDoc> document(dynamic_cast<TSCDoc *>(made.get()));
    if (!document)
        return;
    made.release();
    document->fWindow = this;
    std::unique_ptr<TSCView> view = document->MakeView();
    SetDiagramDocument(std::move(document), std::move(view));
}

TSCForm::~TSCForm()
{
    if (TSCDoc *document = SCDocument())
        document->fWindow = nullptr;
}

TSCDoc *TSCForm::SCDocument() const
{
    return dynamic_cast<TSCDoc *>(Document());
}

TSCView *TSCForm::SCView() const
{
    return dynamic_cast<TSCView *>(View());
}

QAbstractButton *TSCForm::ToolButton(std::uint16_t tool) const
{
    return Tools()->button(tool);
}

std::int16_t TSCForm::PaletteWidth() const
{
    return static_cast<std::int16_t>(
        std::clamp(const_cast<TSCForm *>(this)->PackageList().Geometry().PaletteWidth, 0, 400));
}

void TSCForm::SetPaletteWidth(std::int16_t width)
{
    PackageList().Geometry().PaletteWidth = std::clamp<int>(width, 50, 400);
    PackageList().ArrangePane();
}

void TSCForm::ReadyView()
{
    TSCDoc *document = SCDocument();
    TSCView *view = SCView();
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

void TSCForm::FormActivate()
{
    TDiagramForm::FormActivate();
    if (TSCView *view = SCView())
        view->fActiveHL = 3;
}

void TSCForm::FormDeactivate()
{
    if (TSCView *view = SCView())
        view->fActiveHL = 2;
    TDiagramForm::FormDeactivate();
}

void TSCForm::BuildPopupMenu(QMenu &menu)
{
    for (const PopupRow &row : kPopupRows) {
        if (!row.caption)
            menu.addSeparator();
        else
            AddPopupCommand(menu, row.command, QString::fromLatin1(row.caption));
    }
}

void TSCForm::showEvent(QShowEvent *event)
{
    TDiagramForm::showEvent(event);
    if (!fReady)
        ReadyView();
}

void TSCForm::keyPressEvent(QKeyEvent *event)
{
    TSCView *view = SCView();
    if (view && (event->key() == Qt::Key_Delete || event->key() == Qt::Key_Backspace) && !view->EditedTextShape()) {
        // The view posts the Delete command; the application's dispatch performs it.
        view->DoMenuCommand(106);
        if (App)
            App->DoMenuCommand(106);
        return;
    }
    if (view && event->key() == Qt::Key_F3) {
        view->DoMenuCommand(401);
        if (App)
            App->DoMenuCommand(401);
        return;
    }
    TDiagramForm::keyPressEvent(event);
}

void RegisterSCWindows()
{
    RegisterDocumentKind(DocumentKind::StructureChart, [](TDocument *, std::int16_t) -> std::unique_ptr<TDocument> {
        auto document = std::make_unique<TSCDoc>();
        document->ISCDoc(0);
        return document;
    });
    RegisterDocumentKind(kSCClipboardKind, [](TDocument *source, std::int16_t) -> std::unique_ptr<TDocument> {
        if (auto *sc = dynamic_cast<TSCDoc *>(source))
            return TSCDoc::MakeClipboardCopy(*sc);
        auto clip = std::make_unique<TSCDoc>();
        clip->ISCDoc(kSCClipboardKind);
        return clip;
    });
    RegisterDocumentWindowKind(DocumentWindowKind::StructureModel, [](QWidget *) -> TDocumentWindow * {
        auto *window = new TSCForm;
        if (window->Document())
            return window;
        delete window;
        return nullptr;
    });
}
