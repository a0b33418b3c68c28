/*
 * Builds and runs the window of a screen document: a tool palette made from a table, the splitter
 * rule for the Table of Contents, the pop-up rows and the document itself. A click on a tool leads
 * to SwitchBrowseMode, which starts or ends the browser held in fBrowser. While that browser runs,
 * eventFilter offers events to browseEvent first and passes on what it leaves. Document and view
 * are looked up afresh at each use and may be null. The browser works on both of them, so the
 * destructor ends it before they go.
 */
#include "screen/window/TScreenForm.h"

#include "diagram/view/DiagramCommandNumbers.h"
#include "app/core/AppGlobals.h"
#include "app/core/TApp.h"
#include "app/core/DocumentFactory.h"
#include "app/core/FrameDocuments.h"
#include "diagram/commands/TextRefit.h"
#include "diagram/view/DiagramWidget.h"
#include "runtime/messages/MsgB.h"
#include "runtime/options/RuntimeOptions.h"
#include "screen/view/TScreenAttrCmd.h"
#include "screen/view/TScreenView.h"

#include <QAbstractButton>
#include <QAction>
#include <QButtonGroup>
#include <QEvent>
#include <QFont>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QPen>
#include <QPixmap>
#include <QSplitter>
#include <QToolButton>

#include <algorithm>
#include <array>

namespace {

constexpr int kHidingSplitterPosition = 100;
constexpr std::int16_t kNewPaletteWidth = 150;

// One palette button. The tool number is also the button's id, which idClicked hands back to
// SwitchBrowseMode.
struct ToolRow {
    const char *name;
    const char *hint;
    std::uint16_t tool;
    // Why the tool cannot be chosen yet; null when it works.
    const char *unavailable;
};

constexpr const char *kWidgetsLater = "Screen widgets are not available in this version of Quorvane.";

// Buttons are added in this order. The size has to follow the rows: too many do not compile, too
// few leave a zeroed row with null texts. A reason in the last column does not settle the matter,
// as the constructor still asks widgetToolWorks.
constexpr std::array<ToolRow, 12> kToolRows{{
    {"SelectionArrowBtn", "Selection Arrow", ScreenTool::Selection, nullptr},
    {"CaptionToolBtn", "Caption tool", ScreenTool::Caption, nullptr},
    {"FieldToolBtn", "Field tool", ScreenTool::Field, kWidgetsLater},
    {"ButtonToolBtn", "Button tool", ScreenTool::Button, kWidgetsLater},
    {"MenuToolBtn", "Menu tool", ScreenTool::Menu, kWidgetsLater},
    {"OrganizerToolBtn", "Organizer tool", ScreenTool::Organizer, kWidgetsLater},
    {"BrowseToolBtn", "Browse tool", ScreenTool::Browse, nullptr},
    {"PathToolBtn", "Path tool", ScreenTool::Path, nullptr},
    {"TextToolBtn", "Text tool", ScreenTool::Text, nullptr},
    {"PolygonToolBtn", "Polygon tool", ScreenTool::Polygon, nullptr},
    {"ShapeToolBtn", "Shape tool", ScreenTool::Shape, nullptr},
    {"SymbolToolBtn", "Symbol tool", ScreenTool::Symbol, nullptr},
}};

// The palette's pictures: a small drawing of what each tool makes.
QIcon toolIcon(std::uint16_t tool)
{
    QPixmap pixmap(20, 20);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::black, 1.2));
    // Centres the text in a box 18 pixels high instead of 20, so its middle lies at 9 and the
    // letters sit one pixel above the icon's centre.
    const auto label = [&painter](const char *text, int pixels) {
        QFont font = painter.font();
        font.setPixelSize(pixels);
        painter.setFont(font);
        painter.drawText(QRectF(0, 0, 20, 18), Qt::AlignCenter, QString::fromLatin1(text));
    };
    switch (tool) {
    case ScreenTool::Selection:
        DrawDiagramToolPicture(painter, DiagramToolPicture::Arrow);
        break;
    case ScreenTool::Caption:
        DrawDiagramToolPicture(painter, DiagramToolPicture::Caption);
        break;
    case ScreenTool::Field:
        painter.drawRect(QRectF(1.5, 6.5, 17, 8));
        painter.drawLine(QPointF(4, 8.5), QPointF(4, 12.5));
        break;
    case ScreenTool::Button:
        painter.setBrush(QColor(225, 225, 225));
        painter.drawRoundedRect(QRectF(1.5, 5.5, 17, 10), 3, 3);
        break;
    case ScreenTool::Menu:
        painter.drawRect(QRectF(3.5, 2.5, 13, 15));
        for (const qreal y : {6.5, 10.5, 14.5})
            painter.drawLine(QPointF(5.5, y), QPointF(14.5, y));
        break;
    case ScreenTool::Organizer:
        painter.drawRect(QRectF(2.5, 5.5, 15, 12));
        // The two tabs run from 2.5 to 5.5 and so stand exactly on the page's upper edge at 5.5.
        painter.drawRect(QRectF(2.5, 2.5, 6, 3));
        painter.drawRect(QRectF(8.5, 2.5, 6, 3));
        break;
    case ScreenTool::Browse: {
        // The count given to drawPolygon must match the seven points.
        const QPointF hand[] = {{7, 17}, {7, 4}, {9, 3}, {10, 4}, {10, 10}, {15, 11}, {14, 17}};
        painter.drawPolygon(hand, 7);
        break;
    }
    case ScreenTool::Path:
        DrawDiagramToolPicture(painter, DiagramToolPicture::Path);
        break;
    case ScreenTool::Text:
        label("Ab", 14);
        break;
    case ScreenTool::Polygon:
        DrawDiagramToolPicture(painter, DiagramToolPicture::Polyline);
        break;
    case ScreenTool::Shape:
        DrawDiagramToolPicture(painter, DiagramToolPicture::Shape);
        break;
    case ScreenTool::Symbol:
        DrawDiagramToolPicture(painter, DiagramToolPicture::Symbol);
        break;
    // An unknown tool gets an empty, transparent icon.
    default:
        break;
    }
    return QIcon(pixmap);
}

// The tool's number doubles as the widget's kind in the question whether its properties can be
// edited.
bool widgetToolWorks(std::uint16_t tool)
{
    return ScreenWidgetPropertiesAvailable(static_cast<std::int16_t>(tool));
}

} // namespace

TScreenForm::TScreenForm(QWidget *parent) : TDiagramKindForm(parent, "ScreenForm", "Screen", QSize(500, 400))
{
    for (const ToolRow &row : kToolRows) {
        QToolButton *button = AddTool(row.tool, toolIcon(row.tool), QString::fromLatin1(row.hint),
                                      QString::fromLatin1(row.name));
        // A widget tool works once its widget's Properties are there.
        const bool works = !row.unavailable || widgetToolWorks(row.tool);
        // The Field row, for instance, carries a reason, but its button stays enabled once
        // widgetToolWorks says yes. Otherwise the reason is added to the hint after a colon, so
        // the tooltip explains the grey button.
        if (!works) {
            button->setEnabled(false);
            button->setToolTip(QString::fromLatin1(row.hint) + QStringLiteral(": ")
                               + QString::fromLatin1(row.unavailable));
        }
    }
    // After the base has set the view's tool.
    connect(Tools(), &QButtonGroup::idClicked, this,
            [this](int id) { SwitchBrowseMode(static_cast<std::uint16_t>(id)); });
    Diagram()->installEventFilter(this);
    // The rule of the dropped splitter needs one notice per drop, not one per step.
    Splitter()->setOpaqueResize(false);
    connect(Splitter(), &QSplitter::splitterMoved, this, [this](int position) { ScreenSplitterMoved(position); });

    SetPopupRows(StandardDiagramPopupRows());
    // A new screen window's palette; a file read into it brings its own width (ReadyView).
    if (OpenKindDocument<TScreenDoc>(DocumentKind::Screen, this, "MFRM", 12))
        SetPaletteWidth(kNewPaletteWidth);
}

TScreenForm::~TScreenForm()
{
    // Browse mode gives every object back before the document goes.
    if (fBrowser) {
        // Reached with a browser when the form is deleted without a closeEvent that ended browse
        // mode. The window is detached first, so that Leave does not call back into a form already
        // being destroyed.
        fBrowser->DetachWindow();
        fBrowser->Leave();
    }
    fBrowser.reset();
}

// Null when there is no document or it is of another kind; ScreenView follows the same rule, and
// callers test both.
TScreenDoc *TScreenForm::ScreenDocument() const
{
    return dynamic_cast<TScreenDoc *>(Document());
}

TScreenView *TScreenForm::ScreenView() const
{
    return dynamic_cast<TScreenView *>(View());
}

void TScreenForm::ScreenSplitterMoved(int position)
{
    TScreenDoc *document = ScreenDocument();
    if (!document)
        return;
    // Both branches send the same command, which works as a toggle. With the contents shown, 100
    // hides them and 101 changes nothing; with them hidden, any position shows them, 100 included.
    if (position == kHidingSplitterPosition && document->ShowPackageList)
        document->DoMenuCommand(kTableOfContentsCommand);
    else if (!document->ShowPackageList)
        document->DoMenuCommand(kTableOfContentsCommand);
    // The width is stored whatever happened above: 30 becomes 50, 900 becomes 400, and a drop at
    // 100 stores 100. Arranging comes last so that it uses the new width and contents state.
    SetPaletteWidth(static_cast<std::int16_t>(std::clamp(position, 50, 400)));
    ArrangeFormControls();
    // Counts each drop as a change to the document, even one that leaves the width as it was.
    document->BumpChangeCount();
}

void TScreenForm::ReadyKindContents()
{
    // With smart text adjustment on, text boxes follow the standard font they are shown in.
    if (TScreenDoc *document = ScreenDocument())
        AdjustAllShapeText(*document, ScreenView());
}

void TScreenForm::AdjustPopupMenu(QMenu &menu)
{
    TScreenDoc *document = ScreenDocument();
    for (QAction *item : menu.actions()) {
        // The action's data holds its command number; an action without data gives 0 and matches
        // neither case. Number 361 can only be restricted further here: an item already disabled
        // stays so, even with two diagrams. Number 860 is switched on regardless of its earlier
        // state.
        const int number = item->data().toInt();
        // The only screen is never deleted from here; the diagram's parameters always open.
        if (number == 361)
            item->setEnabled(item->isEnabled() && document && document->CountDiagrams() > 1);
        else if (number == 860)
            item->setEnabled(true);
    }
}

bool TScreenForm::eventFilter(QObject *watched, QEvent *event)
{
    // The order of the tests matters, as browseEvent relies on a running browser.
    if (fBrowser && fBrowser->Running() && browseEvent(watched, event))
        return true;
    return TDiagramForm::eventFilter(watched, event);
}

void RegisterScreenWindows()
{
    // Both kinds, the screen and its clipboard, are made as TScreenDoc and set up through
    // IScreenDoc.
    RegisterDiagramKindDocuments<TScreenDoc>(DocumentKind::Screen, kScreenDocumentKind, kScreenClipboardKind,
                                             &TScreenDoc::IScreenDoc);
    RegisterDiagramKindWindow<TScreenForm>(DocumentWindowKind::ScreenModel);
}
