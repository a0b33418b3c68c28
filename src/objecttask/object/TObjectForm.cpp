#include "objecttask/object/TObjectForm.h"

#include "app/core/AppGlobals.h"
#include "app/core/TApp.h"
#include "app/documents/DocumentFactory.h"
#include "app/documents/FrameDocuments.h"
#include "diagram/links/DroppedPictures.h"
#include "objecttask/object/TOBJView.h"
#include "platform/FileNameText.h"
#include "runtime/MsgB.h"
#include "runtime/RuntimeOptions.h"
#include "shapes/base/ShapeClasses.h"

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
    {"SelectionArrowBtn", "Selection Arrow", ObjectTool::Selection},
    {"CaptionToolBtn", "Caption tool", ObjectTool::Caption},
    {"ObjectToolBtn", "Object tool", ObjectTool::Object},
    {"SubdiagramToolBtn", "Subdiagram tool", ObjectTool::Subdiagram},
    {"ConnectionToolBtn", "Connection tool", ObjectTool::Connection},
    {"PathToolBtn", "Path tool", ObjectTool::Path},
    {"CoupleToolBtn", "Couple tool", ObjectTool::Couple},
    {"ModuleToolBtn", "Module tool", ObjectTool::Module},
    {"TextToolBtn", "Text tool", ObjectTool::Text},
    {"PolygonToolBtn", "Polygon tool", ObjectTool::Polygon},
    {"ShapeToolBtn", "Shape tool", ObjectTool::Shape},
    {"SymbolToolBtn", "Symbol tool", ObjectTool::Symbol},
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
    case ObjectTool::Selection: {
        const QPointF arrow[] = {{5, 2}, {5, 16}, {8.5, 12.5}, {11, 18}, {13, 17}, {10.5, 11.5}, {15, 11.5}};
        painter.setBrush(Qt::black);
        painter.drawPolygon(arrow, 7);
        break;
    }
    case ObjectTool::Caption:
        painter.drawRect(QRectF(2.5, 4.5, 15, 11));
        for (const qreal y : {7.5, 10.0, 12.5})
            painter.drawLine(QPointF(5, y), QPointF(y == 12.5 ? 11 : 15, y));
        break;
    case ObjectTool::Object:
        painter.drawRect(QRectF(3.5, 4.5, 13, 9));
        painter.drawLine(QPointF(6, 11), QPointF(14, 11));
        painter.setPen(QPen(Qt::black, 1, Qt::DotLine));
        painter.drawLine(QPointF(10, 13.5), QPointF(10, 19));
        break;
    case ObjectTool::Subdiagram:
        painter.drawRect(QRectF(3.5, 3.5, 13, 13));
        painter.drawLine(QPointF(3.5, 7.5), QPointF(16.5, 7.5));
        break;
    case ObjectTool::Connection: {
        painter.drawLine(QPointF(2, 10), QPointF(16, 10));
        const QPointF head[] = {{18, 10}, {13.5, 7.5}, {13.5, 12.5}};
        painter.setBrush(Qt::black);
        painter.drawPolygon(head, 3);
        break;
    }
    case ObjectTool::Path: {
        const QPointF points[] = {{2.5, 16}, {2.5, 6}, {15, 6}};
        painter.drawPolyline(points, 3);
        const QPointF head[] = {{17.5, 6}, {13.5, 3.5}, {13.5, 8.5}};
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
    case ObjectTool::Text: {
        QFont font = painter.font();
        font.setPixelSize(14);
        painter.setFont(font);
        painter.drawText(QRectF(0, 0, 20, 17), Qt::AlignCenter, QStringLiteral("Ab"));
        break;
    }
    case ObjectTool::Polygon: {
        const QPointF points[] = {{2.5, 15}, {7, 4}, {12, 12}, {17.5, 5}};
        painter.drawPolyline(points, 4);
        break;
    }
    case ObjectTool::Shape:
        painter.drawRect(QRectF(3.5, 3.5, 13, 13));
        break;
    case ObjectTool::Symbol: {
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

TObjectForm::TObjectForm(QWidget *parent) : TDiagramForm(parent)
{
    setObjectName(QStringLiteral("ObjectForm"));
    setWindowTitle(QStringLiteral("Object"));
    setMinimumSize(584, 402);
    setAttribute(Qt::WA_Resized, false);
    setAcceptDrops(true);
    for (const ToolRow &row : kToolRows)
        AddTool(row.tool, toolIcon(row.tool), QString::fromLatin1(row.hint), QString::fromLatin1(row.name));

    DocumentMaker maker = DocumentKindMaker(kOBJDocumentKind);
    std::unique_ptr<TDocument> made = maker ? maker(nullptr, kOBJDocumentKind) : nullptr;
    std::unique_ptr<TOBJDoc> document(dynamic_cast<TOBJDoc *>(made.get()));
    if (!document)
        return;
    made.release();
    document->itsFileType = "MOBJ";
    document->itsExplosionType = 8;
    document->fWindow = this;
    std::unique_ptr<TOBJView> view = document->MakeView();
    SetDiagramDocument(std::move(document), std::move(view));
}

TObjectForm::~TObjectForm()
{
    if (TOBJDoc *document = OBJDocument())
        document->fWindow = nullptr;
}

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

QAbstractButton *TObjectForm::ToolButton(std::uint16_t tool) const
{
    return Tools()->button(tool);
}

std::int16_t TObjectForm::PaletteWidth() const
{
    return static_cast<std::int16_t>(
        std::clamp(const_cast<TObjectForm *>(this)->PackageList().Geometry().PaletteWidth, 0, 400));
}

void TObjectForm::SetPaletteWidth(std::int16_t width)
{
    PackageList().Geometry().PaletteWidth = std::clamp<int>(width, 50, 400);
    PackageList().ArrangePane();
}

void TObjectForm::ReadyView()
{
    TOBJDoc *document = OBJDocument();
    TOBJView *view = OBJView();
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
    document->EnableViewTools();
    document->ApplyObjectDiagramOptions();
    document->StuffTitle();
    document->fChangeCount = 0;
    view->ForceRedraw();
}

void TObjectForm::FormActivate()
{
    TDiagramForm::FormActivate();
    if (TOBJView *view = OBJView()) {
        view->fActiveHL = 3;
        if (TOBJDoc *document = OBJDocument(); document && document->Method == ObjectView::Sequence) {
            document->ApplyObjectDiagramOptions();
            view->ForceRedraw();
        }
    }
}

void TObjectForm::FormDeactivate()
{
    if (TOBJView *view = OBJView())
        view->fActiveHL = 2;
    TDiagramForm::FormDeactivate();
}

void TObjectForm::BuildPopupMenu(QMenu &menu)
{
    for (const PopupRow &row : kPopupRows) {
        if (!row.caption)
            menu.addSeparator();
        else
            AddPopupCommand(menu, row.command, QString::fromLatin1(row.caption));
    }
}

void TObjectForm::showEvent(QShowEvent *event)
{
    TDiagramForm::showEvent(event);
    if (!fReady)
        ReadyView();
}

void TObjectForm::keyPressEvent(QKeyEvent *event)
{
    TOBJView *view = OBJView();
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

void RegisterObjectWindows()
{
    RegisterDocumentKind(kOBJDocumentKind, [](TDocument *, std::int16_t) -> std::unique_ptr<TDocument> {
        auto document = std::make_unique<TOBJDoc>();
        document->IOBJDoc(0);
        return document;
    });
    RegisterDocumentKind(kOBJClipboardKind, [](TDocument *source, std::int16_t) -> std::unique_ptr<TDocument> {
        if (auto *objects = dynamic_cast<TOBJDoc *>(source))
            return TOBJDoc::MakeClipboardCopy(*objects);
        auto clip = std::make_unique<TOBJDoc>();
        clip->IOBJDoc(kOBJClipboardKind);
        return clip;
    });
    RegisterDocumentWindowKind(DocumentWindowKind::ObjectModel, [](QWidget *) -> TDocumentWindow * {
        auto *window = new TObjectForm;
        if (window->Document())
            return window;
        delete window;
        return nullptr;
    });
}
