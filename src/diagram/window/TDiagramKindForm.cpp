#include "diagram/window/TDiagramKindForm.h"

#include "app/core/AppGlobals.h"
#include "app/core/TApp.h"
#include "diagram/model/TMultiDoc.h"
#include "runtime/messages/MsgB.h"
#include "runtime/options/RuntimeOptions.h"
#include "runtime/dialogs/EditCommandNumbers.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QFont>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QPen>
#include <QPixmap>

#include <algorithm>

namespace {

constexpr auto kStandardPopupRows = JoinPopupRows(kPopupEditRows, kPopupSeparator, kPopupArrangeRows,
                                                  kPopupPropertyRows, kPopupShapeDocumentRows, kPopupSeparator,
                                                  kPopupNamespaceRows, kPopupLineStyleRows, kPopupColorRows,
                                                  kPopupBackgroundRows, kPopupSeparator, kPopupDiagramRows);

constexpr auto kSeparatedPopupRows = JoinPopupRows(kPopupEditRows, kPopupSeparator, kPopupArrangeRows, kPopupSeparator,
                                                   kPopupPropertyRows, kPopupShapeDocumentRows, kPopupNamespaceRows,
                                                   kPopupSeparator, kPopupLineStyleRows, kPopupSeparator,
                                                   kPopupColorRows, kPopupBackgroundRows, kPopupSeparator,
                                                   kPopupDiagramRows);

} // namespace

std::span<const DiagramPopupRow> StandardDiagramPopupRows()
{
    return kStandardPopupRows;
}

std::span<const DiagramPopupRow> SeparatedDiagramPopupRows()
{
    return kSeparatedPopupRows;
}

void DrawDiagramToolPicture(QPainter &painter, DiagramToolPicture picture)
{
    switch (picture) {
    case DiagramToolPicture::Kind:
        break;
    case DiagramToolPicture::Arrow: {
        const QPointF arrow[] = {{5, 2}, {5, 16}, {8.5, 12.5}, {11, 18}, {13, 17}, {10.5, 11.5}, {15, 11.5}};
        painter.setBrush(Qt::black);
        painter.drawPolygon(arrow, 7);
        break;
    }
    case DiagramToolPicture::Caption:
        painter.drawRect(QRectF(2.5, 4.5, 15, 11));
        for (const qreal y : {7.5, 10.0, 12.5})
            painter.drawLine(QPointF(5, y), QPointF(y == 12.5 ? 11 : 15, y));
        break;
    case DiagramToolPicture::Subdiagram:
        painter.drawRect(QRectF(3.5, 3.5, 13, 13));
        painter.drawLine(QPointF(3.5, 7.5), QPointF(16.5, 7.5));
        break;
    case DiagramToolPicture::Connection: {
        painter.drawLine(QPointF(2, 15), QPointF(16, 5));
        const QPointF head[] = {{18, 3.5}, {12.5, 5}, {15.5, 9}};
        painter.setBrush(Qt::black);
        painter.drawPolygon(head, 3);
        break;
    }
    case DiagramToolPicture::Path: {
        const QPointF points[] = {{2.5, 16}, {2.5, 6}, {15, 6}};
        painter.drawPolyline(points, 3);
        const QPointF head[] = {{17.5, 6}, {13.5, 3.5}, {13.5, 8.5}};
        painter.setBrush(Qt::black);
        painter.drawPolygon(head, 3);
        break;
    }
    case DiagramToolPicture::Text: {
        QFont font = painter.font();
        font.setPixelSize(14);
        painter.setFont(font);
        painter.drawText(QRectF(0, 0, 20, 17), Qt::AlignCenter, QStringLiteral("Ab"));
        break;
    }
    case DiagramToolPicture::Polyline: {
        const QPointF points[] = {{2.5, 15}, {7, 4}, {12, 12}, {17.5, 5}};
        painter.drawPolyline(points, 4);
        break;
    }
    case DiagramToolPicture::Shape:
        painter.drawRect(QRectF(3.5, 3.5, 13, 13));
        break;
    case DiagramToolPicture::Symbol: {
        painter.drawRect(QRectF(2.5, 3.5, 15, 13));
        painter.drawEllipse(QPointF(7, 7.5), 1.8, 1.8);
        const QPointF hills[] = {{3, 15.5}, {8, 10}, {11, 13}, {13.5, 11}, {17, 15.5}};
        painter.drawPolyline(hills, 5);
        break;
    }
    }
}

QIcon MakeDiagramToolIcon(const std::function<void(QPainter &)> &draw)
{
    QPixmap pixmap(20, 20);
    pixmap.fill(Qt::transparent);
    {
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(Qt::black, 1.2));
        draw(painter);
    }
    return QIcon(pixmap);
}

TDiagramKindForm::TDiagramKindForm(QWidget *parent, const char *objectName, const char *caption, QSize minimumSize)
    : TDiagramForm(parent)
{
    setObjectName(QString::fromLatin1(objectName));
    setWindowTitle(QString::fromLatin1(caption));
    setMinimumSize(minimumSize);
    // The frame gives a new window its size; the minimum is no size of the window's own.
    setAttribute(Qt::WA_Resized, false);
    setAcceptDrops(true);
}

TDiagramKindForm::~TDiagramKindForm()
{
    if (fForgetWindow)
        fForgetWindow();
}

void TDiagramKindForm::AddKindTools(std::span<const DiagramToolRow> rows,
                                    void (*drawKind)(QPainter &painter, std::uint16_t tool))
{
    for (const DiagramToolRow &row : rows) {
        const QIcon icon = MakeDiagramToolIcon([&row, drawKind](QPainter &painter) {
            if (row.picture != DiagramToolPicture::Kind)
                DrawDiagramToolPicture(painter, row.picture);
            else if (drawKind)
                drawKind(painter, row.tool);
        });
        AddTool(row.tool, icon, QString::fromLatin1(row.hint), QString::fromLatin1(row.name));
    }
}

QAbstractButton *TDiagramKindForm::ToolButton(std::uint16_t tool) const
{
    return Tools()->button(tool);
}

std::int16_t TDiagramKindForm::PaletteWidth() const
{
    return static_cast<std::int16_t>(
        std::clamp(const_cast<TDiagramKindForm *>(this)->PackageList().Geometry().PaletteWidth, 0, 400));
}

void TDiagramKindForm::SetPaletteWidth(std::int16_t width)
{
    PackageList().Geometry().PaletteWidth = std::clamp<int>(width, 50, 400);
    PackageList().ArrangePane();
}

bool TDiagramKindForm::BeginReadyView()
{
    if (!MultiDocument() || !MultiView())
        return false;
    fReady = true;
    return true;
}

void TDiagramKindForm::RestorePaletteWidthFromFile()
{
    const TMultiDoc *document = MultiDocument();
    if (document->ReadFromFile && document->fDocInfo.ContentsWidth >= 50 && document->fDocInfo.ContentsWidth <= 400)
        SetPaletteWidth(document->fDocInfo.ContentsWidth);
}

void TDiagramKindForm::SetUpFirstDiagram()
{
    TMultiDoc *document = MultiDocument();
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
}

void TDiagramKindForm::FinishReadyView(std::int16_t changeCount)
{
    TMultiDoc *document = MultiDocument();
    document->StuffTitle();
    document->fChangeCount = changeCount;
    MultiView()->ForceRedraw();
}

void TDiagramKindForm::ReadyView()
{
    if (!BeginReadyView())
        return;
    RestorePaletteWidthFromFile();
    SetUpFirstDiagram();
    ArrangeContents();
    RebuildContents();
    ReadyKindContents();
    FinishReadyView();
}

void TDiagramKindForm::FormActivate()
{
    TDiagramForm::FormActivate();
    if (TMultiView *view = MultiView()) {
        view->fActiveHL = 3;
        // A document that names its language makes it the program's language while it is in front.
        if (view->MultiDoc && view->MultiDoc->DefaultLanguage != 0)
            CurrentLanguage = view->MultiDoc->DefaultLanguage;
    }
}

void TDiagramKindForm::FormDeactivate()
{
    if (TMultiView *view = MultiView())
        view->fActiveHL = 2;
    TDiagramForm::FormDeactivate();
}

void TDiagramKindForm::BuildPopupMenu(QMenu &menu)
{
    for (const DiagramPopupRow &row : fPopupRows) {
        if (!row.caption)
            menu.addSeparator();
        else
            AddPopupCommand(menu, row.command, QString::fromLatin1(row.caption));
    }
}

void TDiagramKindForm::showEvent(QShowEvent *event)
{
    TDiagramForm::showEvent(event);
    if (!fReady)
        ReadyView();
}

void TDiagramKindForm::keyPressEvent(QKeyEvent *event)
{
    TMultiView *view = MultiView();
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
