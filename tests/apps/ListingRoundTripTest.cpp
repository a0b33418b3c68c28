// Every diagram kind that has a listing, drawn as a user draws it (the kind's tools pressed on its
// picture, each new shape's dialog given a name and OK), listed in the diagram import language and
// imported into a new document of the kind. Then every shape's stored record and the drawn picture
// are compared with the original's: positions within 1 pixel, texts, text rectangles and heads
// alike. The differences a round trip is known to make are named below, each with why it is
// accepted; any other one fails.

#include "apps/WiredProgram.h"
#include "apps/TemporaryProgramHome.h"

#include "app/core/AppGlobals.h"
#include "app/core/TApp.h"
#include "app/core/TFrameForm.h"
#include "diagram/commands/TMultiCmd.h"
#include "diagram/import/ImportDefaults.h"
#include "diagram/import/TDgmImportCmd.h"
#include "diagram/model/ShapeIterators.h"
#include "diagram/model/TMultiDoc.h"
#include "diagram/view/DiagramWidget.h"
#include "diagram/view/TMultiView.h"
#include "diagram/window/TDiagramKindForm.h"
#include "runtime/draw/DrawingImage.h"
#include "runtime/messages/MsgB.h"
#include "runtime/records/ObjOperationList.h"
#include "runtime/xml/XMLNode.h"
#include "shapes/base/ShapeTypes.h"
#include "shapes/base/TDgmShape.h"
#include "shapes/objecttask/TObj.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QImage>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

using namespace apptest;

namespace listingroundtrip {

// One press (or drag, when `to` differs from `from`) with a tool; a dialog it opens is given
// `name` in its name field and OK.
struct Step {
    std::uint16_t tool;
    SPoint from;
    SPoint to;
    const char *name;
    // When set, the press and release are on these shapes made before (counted from 0), and
    // `midway` presses between them.
    int fromShape = -1;
    int toShape = -1;
    bool midway = false;
    // An object's dialog names its first operation so; a line drawn with `onOperations` runs from
    // the first operation row of one object to that of the other, as messages of the Standard view
    // end only on operations.
    const char *operation = nullptr;
    bool onOperations = false;
    // Down from the rows' middles: a press on a message already there bends it.
    std::int16_t rowDY = 0;
};

struct Kind {
    const char *command;
    const char *fileType;
    std::vector<Step> steps;
};

// Tool numbers of the kinds' palettes.
constexpr std::uint16_t kCaption = 1, kModule = 2, kStub = 3, kLink = 4, kCouple = 5;
constexpr std::uint16_t kProcess = 9, kStore = 10, kExtEntity = 11, kFlow = 12;
constexpr std::uint16_t kEntity = 13, kERDConnection = 16;
constexpr std::uint16_t kState = 18, kTransition = 19;
constexpr std::uint16_t kTask = 29, kTaskConnection = 30;
constexpr std::uint16_t kObject = 31, kObjConnection = 32;
constexpr std::uint16_t kField = 22, kButton = 24;

const std::vector<Kind> &kinds()
{
    static const std::vector<Kind> all{
        {"NewDesignCmd",
         "DESD",
         {{kModule, {100, 60}, {100, 60}, "Main"},
          {kModule, {100, 220}, {100, 220}, "Read"},
          {kLink, {}, {}, "", 0, 1},
          {kCouple, {}, {}, "record", 0, 1, true},
          {kCaption, {300, 300}, {300, 300}, "A chart"},
          {kStub, {250, 220}, {250, 220}, ""},
          {kLink, {}, {}, "", 0, 5}}},
        {"NewDFDCmd",
         "MDFD",
         {{kProcess, {390, 199}, {390, 199}, "Validate Order"},
          {kExtEntity, {120, 199}, {120, 199}, "Customer"},
          {kStore, {390, 400}, {390, 400}, "Orders"},
          {kFlow, {}, {}, "order", 1, 0},
          {kFlow, {}, {}, "valid order", 0, 2},
          {kCaption, {500, 40}, {500, 40}, "Order taking"}}},
        {"NewERDCmd",
         "MERD",
         {{kEntity, {100, 100}, {100, 100}, "Customer"},
          {kEntity, {400, 100}, {400, 100}, "Order"},
          {kERDConnection, {}, {}, "places", 0, 1}}},
        {"NewClassCmd",
         "CLAS",
         {{kEntity, {100, 100}, {100, 100}, "Customer"},
          {kEntity, {400, 100}, {400, 100}, "Order"},
          {kERDConnection, {}, {}, "places", 0, 1}}},
        {"NewStateModelCmd",
         "MSTD",
         {{kState, {100, 100}, {100, 100}, "Idle"},
          {kState, {400, 100}, {400, 100}, "Busy"},
          {kTransition, {}, {}, "start", 0, 1}}},
        {"NewTaskCmd",
         "MTSK",
         {{kTask, {100, 100}, {100, 100}, "Reader"},
          {kTask, {400, 100}, {400, 100}, "Writer"},
          {kTaskConnection, {}, {}, "lines", 0, 1}}},
        {"NewObjCmd",
         "MOBJ",
         {{kObject, {100, 100}, {100, 100}, "Stock", -1, -1, false, "notify"},
          {kObject, {400, 100}, {400, 100}, "Order", -1, -1, false, "confirm"},
          {kObjConnection, {}, {}, "reserve", 0, 1, false, nullptr, true},
          {kObjConnection, {}, {}, "ship", 1, 0, false, nullptr, true, 5},
          {kCaption, {300, 300}, {300, 300}, "Stock and orders"}}},
        {"NewScreenCmd",
         "MFRM",
         {{kField, {100, 100}, {100, 100}, "Amount"},
          {kButton, {100, 200}, {100, 200}, "Pay"},
          {kCaption, {300, 40}, {300, 40}, "Checkout"}}},
    };
    return all;
}

// A difference a round trip makes by design: in documents of `fileType` ("*" any), in shapes of
// `type` (0 any), in the record fields whose paths hold `field`.
struct Accepted {
    const char *fileType;
    std::int16_t type;
    const char *field;
    const char *why;
};

const Accepted kAccepted[] = {
    {"*", 0, "@DiagramID", "the import makes a new diagram beside the new document's first one"},
    // A flow shows its displayed text (listed as "DisplayedName"); the listing writes no
    // "DisplayedAs" for lines, so the flow's second display name stays empty. Nothing drawn differs.
    {"MDFD", kFlowType, "/Flow/DisplayName", "a flow is drawn from its displayed text, which is listed"},
    // The rectangles of texts a line does not show (no role names, stereotype or termination name)
    // are not listed; they keep the prototype's until a text is given and fitted.
    {"*", kConnectionType, "NameRectangle@", "rectangles of role names the connection does not show"},
    {"*", kConnectionType, "StereoTypeRectangle@", "the rectangle of a stereotype the connection does not show"},
    {"*", kConnectionType, "DisplayNameRectangle@", "the rectangle of a name the connection does not show"},
    {"MSTD", kTransitionType, "TerminationNameRectangle@", "the rectangle of a termination name not shown"},
    {"MOBJ", kObjConnectType, "TerminationNameRectangle@", "the rectangle of a termination name not shown"},
    // A connection's sketch starts with the document's default heads and works out their arrow
    // tips; the dialog then leaves it without heads, and the tips stay stored though nothing draws
    // them. The imported connection never had heads, so its tips were never worked out. The
    // pictures are compared below.
    {"*", kConnectionType, "TipLeft@", "stored tips of heads the drawn connection no longer has"},
    {"*", kConnectionType, "TipRight@", "stored tips of heads the drawn connection no longer has"},
    // A drawn object keeps the press point as its position, while an imported one takes the
    // centre of its listed extent, which an operation row standing out of the body's left edge
    // moves left. Its body, rows and extent (and so its picture) are the same.
    {"MOBJ", kObjType, "/Object@H", "an imported object's position is its extent's centre"},
};

class Program {
public:
    Program() { frame = StartWiredProgram(); }
    ~Program() { CloseWiredProgram(frame); }

    // Runs `action` with every dialog it opens given `name` in its name field (when it has one and
    // it is empty), `operation` in its operation field likewise, and OK.
    void answering(const std::function<void()> &action, const std::string &name = {}, const std::string &operation = {})
    {
        QTimer closer;
        QObject::connect(&closer, &QTimer::timeout, [&name, &operation] {
            auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            if (!name.empty()) {
                if (auto *text = dialog->findChild<QPlainTextEdit *>(QStringLiteral("Edit"));
                    text && text->toPlainText().isEmpty())
                    text->setPlainText(QString::fromLatin1(name.c_str()));
                if (auto *edit = dialog->findChild<QLineEdit *>(QStringLiteral("OperationEdit"));
                    edit && !operation.empty() && edit->text().isEmpty())
                    edit->setText(QString::fromLatin1(operation.c_str()));
                for (const char *field : {"EntryName", "NameEdit", "CaptionText", "TextEdit"}) {
                    if (auto *edit = dialog->findChild<QLineEdit *>(QString::fromLatin1(field))) {
                        if (edit->text().isEmpty())
                            edit->setText(QString::fromLatin1(name.c_str()));
                        break;
                    }
                    if (auto *combo = dialog->findChild<QComboBox *>(QString::fromLatin1(field))) {
                        if (combo->isEditable() && combo->currentText().isEmpty())
                            combo->setEditText(QString::fromLatin1(name.c_str()));
                        break;
                    }
                }
            }
            if (auto *buttons = dialog->findChild<QDialogButtonBox *>())
                if (QPushButton *ok = buttons->button(QDialogButtonBox::Ok); ok && ok->isEnabled()) {
                    ok->click();
                    return;
                }
            if (auto *ok = dialog->findChild<QPushButton *>(QStringLiteral("OKBtn")); ok && ok->isEnabled()) {
                ok->click();
                return;
            }
            dialog->accept();
        });
        closer.start(5);
        action();
    }

    TDiagramKindForm *newDocument(const char *command)
    {
        answering([&] { frame->NewChild(command); });
        return qobject_cast<TDiagramKindForm *>(frame->ActiveDocumentWindow());
    }

    TemporaryProgramHome home;
    std::unique_ptr<TFrameForm> frame;
};

void mouse(TDiagramKindForm &form, QEvent::Type type, SPoint at, Qt::MouseButton button, Qt::MouseButtons buttons)
{
    QWidget *picture = form.Diagram()->Picture();
    const QPointF p = form.MultiView()->DiagramToImage(at);
    QMouseEvent event(type, p, picture->mapToGlobal(p), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(picture, &event);
}

std::vector<TDgmShape *> shapesOf(TMultiDoc &doc, std::int16_t diagram);

// The middle of an object's first operation row (its position when it has none).
SPoint firstOperationRow(const TDgmShape &shape)
{
    const auto *object = dynamic_cast<const TObj *>(&shape);
    if (!object || object->OperationCount() == 0)
        return shape.fPos;
    ObjOperationRec row;
    GetObjOperation(object->fOperationRecs, 1, row);
    return {static_cast<std::int16_t>((row.OperationRect.Left + row.OperationRect.Right) / 2),
            static_cast<std::int16_t>((row.OperationRect.Top + row.OperationRect.Bottom) / 2)};
}

// The tool chosen on the palette, then pressed on the picture, dragged and let go.
void draw(Program &p, TDiagramKindForm &form, Step step)
{
    if (step.fromShape >= 0 && step.toShape >= 0) {
        TMultiDoc &doc = *form.MultiDocument();
        const std::vector<TDgmShape *> made = shapesOf(doc, doc.CurrentLevel);
        ASSERT_LT(std::size_t(std::max(step.fromShape, step.toShape)), made.size());
        step.from = made[std::size_t(step.fromShape)]->fPos;
        step.to = made[std::size_t(step.toShape)]->fPos;
        if (step.onOperations) {
            step.from = firstOperationRow(*made[std::size_t(step.fromShape)]);
            step.to = firstOperationRow(*made[std::size_t(step.toShape)]);
            step.from.Y = static_cast<std::int16_t>(step.from.Y + step.rowDY);
            step.to.Y = static_cast<std::int16_t>(step.to.Y + step.rowDY);
        }
        if (step.midway) {
            step.from = {static_cast<std::int16_t>((step.from.X + step.to.X) / 2),
                         static_cast<std::int16_t>((step.from.Y + step.to.Y) / 2)};
            step.to = step.from;
        }
    }
    QAbstractButton *tool = form.ToolButton(step.tool);
    ASSERT_NE(tool, nullptr) << "tool " << step.tool;
    tool->click();
    p.answering(
        [&] {
            mouse(form, QEvent::MouseButtonPress, step.from, Qt::LeftButton, Qt::LeftButton);
            if (step.to.X != step.from.X || step.to.Y != step.from.Y)
                mouse(form, QEvent::MouseMove, step.to, Qt::NoButton, Qt::LeftButton);
            mouse(form, QEvent::MouseButtonRelease, step.to, Qt::LeftButton, Qt::NoButton);
            QCoreApplication::processEvents();
            // A line drawn point by point ends with a click on its last node, else a double click.
            TMultiView *view = form.MultiView();
            if (view->LineInProgress) {
                mouse(form, QEvent::MouseButtonPress, step.to, Qt::LeftButton, Qt::LeftButton);
                mouse(form, QEvent::MouseButtonRelease, step.to, Qt::LeftButton, Qt::NoButton);
                QCoreApplication::processEvents();
            }
            if (view->LineInProgress) {
                mouse(form, QEvent::MouseButtonDblClick, step.to, Qt::LeftButton, Qt::LeftButton);
                mouse(form, QEvent::MouseButtonRelease, step.to, Qt::LeftButton, Qt::NoButton);
                QCoreApplication::processEvents();
            }
            if (App)
                App->CommitLastCommand();
        },
        step.name, step.operation ? step.operation : "");
    if (QAbstractButton *arrow = form.ToolButton(0))
        arrow->click();
}

std::vector<TDgmShape *> shapesOf(TMultiDoc &doc, std::int16_t diagram)
{
    const std::int16_t kept = doc.CurrentLevel;
    doc.CurrentLevel = diagram;
    std::vector<TDgmShape *> out;
    ShapeWalk walk;
    TDgmShape *shape = nullptr;
    while (EachDiagramShapeDo(doc, walk, shape))
        out.push_back(shape);
    doc.CurrentLevel = kept;
    return out;
}

// A shape's stored record, field by field: "path" to text.
void flatten(const TXMLNode &node, const std::string &path, std::map<std::string, std::string> &out)
{
    const std::string here = path + "/" + node.Tag();
    for (std::int32_t i = 1; i < node.AttributeCount(); ++i)
        out[here + "@" + std::string(node.AttributeName(i))] = std::string(node.AttributeValue(i));
    std::map<std::string, int> seen;
    std::int32_t position = 0;
    TXMLNode *child = nullptr;
    bool children = false;
    while (node.IterateChildren(position, child)) {
        if (!child)
            continue;
        children = true;
        const int n = ++seen[child->Tag()];
        flatten(*child, n == 1 ? here : here + "#" + std::to_string(n), out);
    }
    if (!children && !node.GetValueStr().empty())
        out[here] = node.GetValueStr();
}

std::map<std::string, std::string> recordOf(TDgmShape &shape)
{
    TXMLNode document(kXmlDocument);
    TXMLNode *into = document.CreateChildNode(0, kXmlElement);
    into->SetAttribute("Name", "Diagram");
    TXMLNode *element = into;
    shape.WriteToXML(element);
    std::map<std::string, std::string> out;
    if (element && element != into)
        flatten(*element, "", out);
    return out;
}

bool integer(const std::string &text, long &value)
{
    if (text.empty())
        return false;
    char *end = nullptr;
    value = std::strtol(text.c_str(), &end, 10);
    return end && *end == '\0';
}

// The fields of two records that differ: a number by more than 1, any other text at all.
std::vector<std::string> differences(const std::map<std::string, std::string> &a,
                                     const std::map<std::string, std::string> &b)
{
    std::vector<std::string> out;
    for (const auto &[key, value] : a) {
        const auto other = b.find(key);
        if (other == b.end()) {
            out.push_back(key + ": " + value + " / (missing)");
            continue;
        }
        long x = 0, y = 0;
        if (integer(value, x) && integer(other->second, y) ? std::labs(x - y) > 1 : value != other->second)
            out.push_back(key + ": " + value + " / " + other->second);
    }
    for (const auto &[key, value] : b)
        if (!a.contains(key))
            out.push_back(key + ": (missing) / " + value);
    return out;
}

const Accepted *acceptedFor(const char *fileType, std::int16_t type, const std::string &difference)
{
    const std::string key = difference.substr(0, difference.find(':'));
    for (const Accepted &a : kAccepted) {
        const std::string field = a.field;
        if ((std::string(a.fileType) == "*" || std::string(a.fileType) == fileType) && (a.type == 0 || a.type == type)
            && key.find(field) != std::string::npos)
            return &a;
    }
    return nullptr;
}

// The diagram as its window draws it, without its selection, title, grid and page breaks.
QImage pictureOf(TMultiDoc &doc, std::int16_t diagram)
{
    doc.SetCurrentLevel(diagram);
    doc.ShowDiagramTitles = false;
    doc.ShowGridLines = false;
    doc.ShowPageBreaks = false;
    TMultiView *view = MultiViewOf(doc);
    if (!view)
        return {};
    view->DeselectAll();
    doc.UpdateSelectionState();
    view->ForceRedraw();
    return view->Image().picture().copy();
}

bool ink(const QImage &image, int x, int y)
{
    return image.rect().contains(x, y) && (image.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF;
}

// The pixels inked in `a` with no ink within 1 pixel in `b`, and their bounds.
int unmatched(const QImage &a, const QImage &b, QRect &where)
{
    int count = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            if (!ink(a, x, y))
                continue;
            bool near = false;
            for (int dy = -1; dy <= 1 && !near; ++dy)
                for (int dx = -1; dx <= 1 && !near; ++dx)
                    near = ink(b, x + dx, y + dy);
            if (!near) {
                ++count;
                where |= QRect(x, y, 1, 1);
            }
        }
    return count;
}

std::string rectText(const QRect &r)
{
    std::ostringstream s;
    s << r.left() << "," << r.top() << " " << r.width() << "x" << r.height();
    return s.str();
}

void roundTrip(Program &p, const Kind &kind)
{
    {
        TDiagramKindForm *form = p.newDocument(kind.command);
        ASSERT_NE(form, nullptr);
        TMultiDoc *src = form->MultiDocument();
        ASSERT_NE(src, nullptr);
        ASSERT_EQ(src->itsFileType, kind.fileType);
        src->Diagram(src->CurrentLevel)->DiagramTitle = std::string("Drawn ") + kind.fileType;
        std::size_t count = 0;
        for (const Step &step : kind.steps) {
            draw(p, *form, step);
            const std::size_t now = shapesOf(*src, src->CurrentLevel).size();
            EXPECT_GT(now, count) << "tool " << step.tool << " made nothing at " << step.from.X << "," << step.from.Y;
            count = now;
        }
        const std::string text = DiagramImportTextOf(*src);

        TDiagramKindForm *into = p.newDocument(kind.command);
        ASSERT_NE(into, nullptr);
        TMultiDoc *dst = into->MultiDocument();
        dst->Method = src->Method;
        TDgmImportCmd command(kImportDiagramsCommand, nullptr, dst);
        ASSERT_EQ(command.RunImport(text), kImportComplete) << command.Report() << "\n" << text;
        std::int16_t diagram = 0, table = 0;
        dst->FindDiagramOrTableByName(std::string("Drawn ") + kind.fileType, diagram, table);
        ASSERT_GT(diagram, 0);

        const QImage before = pictureOf(*src, src->CurrentLevel);
        const QImage after = pictureOf(*dst, diagram);
        std::vector<TDgmShape *> made = shapesOf(*src, src->CurrentLevel);
        std::vector<TDgmShape *> imported = shapesOf(*dst, diagram);
        ASSERT_EQ(imported.size(), made.size()) << text;
        for (std::size_t i = 0; i < made.size(); ++i) {
            ASSERT_EQ(imported[i]->Typ, made[i]->Typ) << "shape " << i;
            for (const std::string &difference : differences(recordOf(*made[i]), recordOf(*imported[i]))) {
                if (acceptedFor(kind.fileType, made[i]->Typ, difference))
                    continue;
                ADD_FAILURE() << "shape type " << made[i]->Typ << " \"" << made[i]->EntryName()
                              << "\" differs after the round trip: " << difference;
            }
        }
        ASSERT_FALSE(before.isNull());
        ASSERT_FALSE(after.isNull());
        QRect lost, gained;
        EXPECT_EQ(unmatched(before, after, lost), 0) << "drawn before, not after, at " << rectText(lost);
        EXPECT_EQ(unmatched(after, before, gained), 0) << "drawn after, not before, at " << rectText(gained);
    }
}

// Objects drawn in the Standard view (their operation rows grow the body below the press) and in
// the Sequence view (the lifeline below) come back from their listing where they were drawn, not
// at the middle of their extents.
TEST(ListingRoundTrip, ImportedObjectsKeepTheirPositions)
{
    for (const std::int16_t method : {std::int16_t(9), std::int16_t(10)}) {
        SCOPED_TRACE(method == 9 ? "Standard view" : "Sequence view");
        Program p;
        TDiagramKindForm *form = p.newDocument("NewObjCmd");
        ASSERT_NE(form, nullptr);
        TMultiDoc *src = form->MultiDocument();
        src->Method = method;
        src->Diagram(src->CurrentLevel)->DiagramTitle = "Placed objects";
        draw(p, *form, {kObject, {150, 156}, {150, 156}, "Till", -1, -1, false, "open"});
        draw(p, *form, {kObject, {400, 68}, {400, 68}, "Drawer", -1, -1, false, "close"});
        const std::vector<TDgmShape *> made = shapesOf(*src, src->CurrentLevel);
        ASSERT_EQ(made.size(), 2u);
        const std::string text = DiagramImportTextOf(*src);

        TDiagramKindForm *into = p.newDocument("NewObjCmd");
        ASSERT_NE(into, nullptr);
        TMultiDoc *dst = into->MultiDocument();
        dst->Method = method;
        TDgmImportCmd command(kImportDiagramsCommand, nullptr, dst);
        ASSERT_EQ(command.RunImport(text), kImportComplete) << command.Report() << "\n" << text;
        std::int16_t diagram = 0, table = 0;
        dst->FindDiagramOrTableByName("Placed objects", diagram, table);
        ASSERT_GT(diagram, 0);
        const std::vector<TDgmShape *> imported = shapesOf(*dst, diagram);
        ASSERT_EQ(imported.size(), made.size()) << text;
        for (std::size_t i = 0; i < made.size(); ++i) {
            EXPECT_EQ(imported[i]->EntryName(), made[i]->EntryName());
            EXPECT_EQ(imported[i]->fPos.X, made[i]->fPos.X) << made[i]->EntryName();
            EXPECT_EQ(imported[i]->fPos.Y, made[i]->fPos.Y) << made[i]->EntryName();
        }
    }
}

TEST(ListingRoundTrip, EveryKindsDrawnDiagramComesBackWithTheSameRecordsAndPicture)
{
    Program p;
    BoxRecorder boxes;
    for (const Kind &kind : kinds()) {
        SCOPED_TRACE(kind.fileType);
        roundTrip(p, kind);
    }
}

} // namespace listingroundtrip
