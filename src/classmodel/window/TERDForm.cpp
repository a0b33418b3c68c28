#include "classmodel/window/TERDForm.h"

#include "app/core/AppGlobals.h"
#include "app/core/TApp.h"
#include "app/core/DocumentFactory.h"
#include "app/core/FrameDocuments.h"
#include "runtime/services/ServiceSlot.h"
#include "classmodel/services/ERDCommandHooks.h"
#include "classmodel/view/TERDView.h"
#include "diagram/links/DroppedPictures.h"
#include "diagram/model/TMultiDoc.h"
#include "platform/CodePage.h"
#include "runtime/messages/MsgB.h"
#include "runtime/options/RuntimeOptions.h"
#include "runtime/dialogs/EditCommandNumbers.h"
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
    const char *label; // the sign drawn on the button, for tools without a picture of their own
    std::uint16_t tool;
    std::int16_t shapeType; // the class the tool needs; 0 none
    bool sketches;          // drawn through the sketch command
    bool needsProperties;   // made empty and filled in by the Properties dialog
};

constexpr std::array<ToolRow, 12> kToolRows{{
    {"SelectionArrowBtn", "Selection Arrow", "\xe2\x86\x96", ERDTool::Selection, 0, false, false},
    {"CaptionToolBtn", "Caption tool", "Cp", ERDTool::Caption, 1, false, true},
    {"SymbolToolBtn", "Symbol tool", "Sy", ERDTool::Symbol, 7, true, false},
    {"PolygonToolBtn", "Polygon tool", "Pl", ERDTool::Polygon, 8, true, false},
    {"EntityToolBtn", "Entity Tool", "E", ERDTool::Entity, 13, true, false},
    {"RelationToolBtn", "Relation tool", "\xe2\x97\x87", ERDTool::Relation, 14, true, false},
    {"SubdiagramToolBtn", "Subdiagram tool", "Sd", ERDTool::Subdiagram, 15, true, false},
    {"ConnectionToolBtn", "Connection tool", "\xe2\x80\x94", ERDTool::Connection, 16, true, false},
    {"StructureToolBtn", "Structure tool", "\xe2\x96\xb3", ERDTool::Structure, 17, true, false},
    {"PathToolBtn", "Path tool", "Pa", ERDTool::Path, 21, true, false},
    {"TextToolBtn", "Text tool", "T", ERDTool::Text, 26, false, false},
    {"ShapeToolBtn", "Shape tool", "\xe2\x96\xa1", ERDTool::Shape, 8, false, false},
}};

// The pop-up menu of the kind: the shared groups with the class's Presentation and unit code.
constexpr auto kPopupRows = JoinPopupRows(kPopupEditRows, kPopupSeparator, kPopupArrangeRows, kPopupSeparator,
                                          kPopupPropertyRows,
                                          std::array<DiagramPopupRow, 1>{{{893, "P&resentation..."}}},
                                          kPopupShapeDocumentRows, kPopupNamespaceRows,
                                          std::array<DiagramPopupRow, 1>{{{546, "Generate Class &Unit Code"}}},
                                          kPopupSeparator, kPopupLineStyleRows, kPopupSeparator, kPopupColorRows,
                                          kPopupBackgroundRows, kPopupSeparator, kPopupDiagramRows);

// The palette's pictures: a small drawing of what each tool makes. Tools whose shape a single
// sign shows well (arrow, diamond, line, triangle, square) keep that sign.
QIcon toolIcon(const ToolRow &row)
{
    QPixmap pixmap(20, 20);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::black, 1.2));
    switch (row.tool) {
    case ERDTool::Caption: // a framed note of a few lines
        painter.drawRect(QRectF(2.5, 4.5, 15, 11));
        for (const qreal y : {7.5, 10.0, 12.5})
            painter.drawLine(QPointF(5, y), QPointF(y == 12.5 ? 11 : 15, y));
        break;
    case ERDTool::Symbol: // a picture: a sun over hills
        DrawDiagramToolPicture(painter, DiagramToolPicture::Symbol);
        break;
    case ERDTool::Polygon: // an open polyline
        DrawDiagramToolPicture(painter, DiagramToolPicture::Polyline);
        break;
    case ERDTool::Entity: // a box of three compartments
        painter.drawRect(QRectF(3.5, 2.5, 13, 15));
        painter.drawLine(QPointF(3.5, 7.5), QPointF(16.5, 7.5));
        painter.drawLine(QPointF(3.5, 12.5), QPointF(16.5, 12.5));
        break;
    case ERDTool::Subdiagram: // a box holding a smaller diagram
        painter.drawRoundedRect(QRectF(2.5, 3.5, 15, 13), 2, 2);
        painter.drawRect(QRectF(5, 7, 4, 3));
        painter.drawRect(QRectF(11, 11, 4, 3));
        painter.drawLine(QPointF(9, 8.5), QPointF(13, 11));
        break;
    case ERDTool::Path: // a bent line with an arrowhead
        DrawDiagramToolPicture(painter, DiagramToolPicture::Path);
        break;
    case ERDTool::Text: { // a text cursor over a line of text
        QFont font = painter.font();
        font.setPixelSize(14);
        font.setFamily(QStringLiteral("Liberation Serif"));
        painter.setFont(font);
        painter.drawText(QRectF(0, 0, 20, 17), Qt::AlignCenter, QStringLiteral("Ab"));
        painter.drawLine(QPointF(3, 17.5), QPointF(17, 17.5));
        break;
    }
    default: {
        QFont font = painter.font();
        font.setPixelSize(11);
        font.setBold(true);
        painter.setFont(font);
        painter.drawText(pixmap.rect(), Qt::AlignCenter, QString::fromUtf8(row.label));
        break;
    }
    }
    return QIcon(pixmap);
}

} // namespace

TERDForm::TERDForm(QWidget *parent) : TDiagramKindForm(parent, "ERDForm", "ERD", QSize(600, 393))
{
    for (const ToolRow &row : kToolRows)
        AddTool(row.tool, toolIcon(row), QString::fromLatin1(row.hint), QString::fromLatin1(row.name));
    SetPopupRows(kPopupRows);

    if (OpenKindDocument<TERDDoc>(DocumentKind::DataModel, this, "MERD", 5))
        UpdateToolStates();
}

TERDDoc *TERDForm::ERDDocument() const
{
    return dynamic_cast<TERDDoc *>(Document());
}

TERDView *TERDForm::ERDView() const
{
    return dynamic_cast<TERDView *>(View());
}

void TERDForm::UpdateToolStates()
{
    const bool sketch = ERDSketchAvailable();
    for (const ToolRow &row : kToolRows) {
        QAbstractButton *button = Tools()->button(row.tool);
        if (!button)
            continue;
        const bool hasClass = row.shapeType == 0 || ShapeClassAvailable(row.shapeType);
        const bool properties = !row.needsProperties || ERDViewCommandAvailable(855);
        bool usable = hasClass && (!row.sketches || sketch) && properties;
        if (row.tool == ERDTool::Relation)
            usable = usable && fRelationAllowed;
        if (row.tool == ERDTool::Structure)
            usable = usable && fStructureAllowed;
        button->setEnabled(usable);
        QString hint = QString::fromLatin1(row.hint);
        // The same tool makes classes in a class model.
        if (row.tool == ERDTool::Entity && Document() && Document()->itsFileType == "CLAS")
            hint = QStringLiteral("Class tool");
        if (!hasClass || (row.sketches && !sketch) || !properties)
            hint += QStringLiteral(" (not available yet)");
        button->setToolTip(hint);
        if (!usable && button->isChecked())
            SelectTool(ERDTool::Selection);
    }
}

void TERDForm::EnableNotationTools(bool relationTool, bool structureTool)
{
    fRelationAllowed = relationTool;
    fStructureAllowed = structureTool;
    UpdateToolStates();
}

void TERDForm::ReadyView()
{
    TERDDoc *document = ERDDocument();
    if (!document || !BeginReadyView())
        return;
    const std::int16_t changes = document->fChangeCount;
    RestorePaletteWidthFromFile();
    document->EnableNotationTools();
    // A new model's first diagram is set up by the user at once (from templates it is named
    // "Main" unasked): without a title the window caption, the Table of Contents and the
    // diagram lists had nothing to show for it.
    SetUpFirstDiagram();
    document->ApplyDisplaySettings();
    // The pane's place is settled only once the window has its size: before that the splitter has
    // none to share, and the Table of Contents stayed hidden until it was switched off and on.
    ArrangeContents();
    RebuildContents();
    FinishReadyView(document->ReadFromFile ? 0 : changes);
}

void TERDForm::FormActivate()
{
    TDiagramKindForm::FormActivate();
    if (!ERDDocument())
        return;
    UpdateToolStates();
}

void RegisterClassModelWindows()
{
    RegisterDocumentKind(DocumentKind::DataModel, [](TDocument *, std::int16_t kind) -> std::unique_ptr<TDocument> {
        auto document = std::make_unique<TERDDoc>("MERD");
        document->IERDDoc(kind == DocumentKind::DataModel ? 0 : kind);
        return document;
    });
    RegisterDiagramKindWindow<TERDForm>(DocumentWindowKind::DataModel);
}
