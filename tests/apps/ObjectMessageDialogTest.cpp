// A new message of an object diagram, drawn in the window as a user draws it: its dialog opens on
// the head at the receiver whichever way the message runs, the name the user types goes into
// Name, and a Standard-view message is laid out at once as moving its objects lays it out.

#include "apps/WiredProgram.h"
#include "apps/TemporaryProgramHome.h"

#include "app/core/AppGlobals.h"
#include "app/core/TApp.h"
#include "app/core/TFrameForm.h"
#include "diagram/import/ImportDefaults.h"
#include "diagram/import/TDgmImportCmd.h"
#include "diagram/model/ShapeIterators.h"
#include "diagram/view/DiagramCommandNumbers.h"
#include "diagram/view/DiagramWidget.h"
#include "diagram/view/TMultiView.h"
#include "diagram/window/TDiagramKindForm.h"
#include "objecttask/object/TOBJDoc.h"
#include "objecttask/object/TOBJView.h"
#include "platform/CodePage.h"
#include "runtime/records/ObjOperationList.h"
#include "shapes/base/ShapeClasses.h"
#include "shapes/base/ShapeTypes.h"
#include "shapes/objecttask/TObj.h"
#include "shapes/objecttask/TObjConnect.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

using namespace apptest;

namespace objectmessagedialog {

class ObjectProgram {
public:
    ObjectProgram()
    {
        frame = StartWiredProgram();
        QTimer closer;
        QObject::connect(&closer, &QTimer::timeout, [] {
            if (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget()))
                dialog->accept();
        });
        closer.start(5);
        frame->NewChild("NewObjCmd");
        closer.stop();
        form = qobject_cast<TDiagramKindForm *>(frame->ActiveDocumentWindow());
        doc = form ? dynamic_cast<TOBJDoc *>(form->MultiDocument()) : nullptr;
    }
    ~ObjectProgram() { CloseWiredProgram(frame); }

    // An object of the view centred on the point, with one operation row per name, each on the
    // object's right edge when `rightSide`, else on its left.
    TObj *object(const std::string &name, SPoint centre, const std::vector<std::string> &operations = {},
                 bool rightSide = false)
    {
        std::unique_ptr<TDgmShape> made = CloneShapeOfType(kObjType);
        auto *object = static_cast<TObj *>(made.get());
        object->SetEntryName(name);
        object->SetDisplayName(name);
        object->fMethod = doc->Method;
        object->fPos = centre;
        object->SetExtentRect(25, 50);
        object->fBodyRect = object->fExtentRect;
        std::int16_t id = 0;
        for (const std::string &operation : operations) {
            ObjOperationRec op;
            op.Name = operation;
            op.ID = ++id;
            op.isPublic = true;
            op.Placement = rightSide;
            op.OperationRect = {0, 0, 40, 12};
            object->AddOperation(op);
        }
        object->Resync();
        object->CalcExtent();
        return doc->AddShapeToDiagram(made, true) ? object : nullptr;
    }

    static SPoint rowCentre(const TObj &object, std::int16_t n)
    {
        ObjOperationRec op;
        GetObjOperation(object.fOperationRecs, n, op);
        return {static_cast<std::int16_t>((op.OperationRect.Left + op.OperationRect.Right) / 2),
                static_cast<std::int16_t>((op.OperationRect.Top + op.OperationRect.Bottom) / 2)};
    }

    void mouse(QEvent::Type type, SPoint at)
    {
        QWidget *picture = form->Diagram()->Picture();
        const QPointF p = form->MultiView()->DiagramToImage(at);
        const bool down = type != QEvent::MouseButtonRelease;
        QMouseEvent event(type, p, picture->mapToGlobal(p), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                          down ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(picture, &event);
        QCoreApplication::processEvents();
    }

    // With the message tool: a click at `from`, then a double click at `to`; `inDialog` is run on
    // the dialog that opens.
    void drawMessage(SPoint from, SPoint to, const std::function<void(QDialog &)> &inDialog)
    {
        form->ToolButton(ObjectTool::Connection)->click();
        bool seen = false;
        int waited = 0;
        QTimer closer;
        QObject::connect(&closer, &QTimer::timeout, [&] {
            auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            if (!dialog || seen)
                return;
            // The user types once the dialog is in front.
            if (!dialog->isActiveWindow() && ++waited < 50)
                return;
            seen = true;
            inDialog(*dialog);
        });
        closer.start(20);
        mouse(QEvent::MouseButtonPress, from);
        mouse(QEvent::MouseButtonRelease, from);
        mouse(QEvent::MouseButtonPress, to);
        mouse(QEvent::MouseButtonRelease, to);
        mouse(QEvent::MouseButtonDblClick, to);
        mouse(QEvent::MouseButtonRelease, to);
        closer.stop();
        if (App)
            App->CommitLastCommand();
        EXPECT_TRUE(seen) << "no dialog opened for the new message";
    }

    // With the selection arrow: a click that selects the object, then a drag of it by `by`
    // from a point of its name band (away from its rows and handles).
    void dragObject(const TObj &object, SPoint by)
    {
        form->ToolButton(ObjectTool::Selection)->click();
        const SRect extent = object.GetExtent();
        const SPoint grip{static_cast<std::int16_t>(object.fPos.X + 10), static_cast<std::int16_t>(extent.Top + 8)};
        mouse(QEvent::MouseButtonPress, grip);
        mouse(QEvent::MouseButtonRelease, grip);
        if (App)
            App->CommitLastCommand();
        const SPoint to{static_cast<std::int16_t>(grip.X + by.X), static_cast<std::int16_t>(grip.Y + by.Y)};
        const SPoint halfway{static_cast<std::int16_t>(grip.X + by.X / 2),
                             static_cast<std::int16_t>(grip.Y + by.Y / 2)};
        mouse(QEvent::MouseButtonPress, grip);
        mouse(QEvent::MouseMove, halfway);
        mouse(QEvent::MouseMove, to);
        mouse(QEvent::MouseButtonRelease, to);
        if (App)
            App->CommitLastCommand();
    }

    TObjConnect *message() const
    {
        ShapeWalk walk;
        TDgmShape *shape = nullptr;
        TObjConnect *found = nullptr;
        while (EachDiagramShapeDo(*doc, walk, shape))
            if (auto *line = dynamic_cast<TObjConnect *>(shape))
                found = line;
        return found;
    }

    TemporaryProgramHome home;
    std::unique_ptr<TFrameForm> frame;
    TDiagramKindForm *form = nullptr;
    TOBJDoc *doc = nullptr;
};

QString selectedText(QDialog &dialog, const char *list)
{
    auto *box = dialog.findChild<QListWidget *>(QString::fromLatin1(list));
    if (!box || box->selectedItems().isEmpty())
        return QStringLiteral("(none)");
    return box->selectedItems().first()->text();
}

void clickOK(QDialog &dialog)
{
    if (auto *buttons = dialog.findChild<QDialogButtonBox *>())
        if (QPushButton *ok = buttons->button(QDialogButtonBox::Ok)) {
            ok->click();
            return;
        }
    dialog.accept();
}

// Drawn from right to left, a Standard-view message gets its head at the receiver on the left, as
// one drawn from left to right gets it on the right.
TEST(ObjectMessageDialog, AStandardMessageDrawnRightToLeftOpensWithItsHeadAtTheReceiver)
{
    for (const bool rightToLeft : {false, true}) {
        SCOPED_TRACE(rightToLeft ? "right to left" : "left to right");
        ObjectProgram p;
        ASSERT_NE(p.doc, nullptr);
        ASSERT_EQ(p.doc->Method, ObjectView::Standard);
        TObj *order = p.object("Order", {150, 200}, {"confirm"});
        TObj *stock = p.object("Stock", {450, 200}, {"notify"});
        ASSERT_TRUE(order && stock);
        const SPoint from = rightToLeft ? ObjectProgram::rowCentre(*stock, 1) : ObjectProgram::rowCentre(*order, 1);
        const SPoint to = rightToLeft ? ObjectProgram::rowCentre(*order, 1) : ObjectProgram::rowCentre(*stock, 1);
        QString left, right;
        p.drawMessage(from, to, [&](QDialog &dialog) {
            left = selectedText(dialog, "LeftListBox");
            right = selectedText(dialog, "RightListBox");
            clickOK(dialog);
        });
        EXPECT_EQ(left, rightToLeft ? QStringLiteral("<-----") : QStringLiteral("-------"));
        EXPECT_EQ(right, rightToLeft ? QStringLiteral("-------") : QStringLiteral("------>"));
        TObjConnect *message = p.message();
        ASSERT_NE(message, nullptr);
        EXPECT_EQ(message->fNode2ID, rightToLeft ? order->fIdentifier : stock->fIdentifier);
        EXPECT_EQ(message->fNode1Head, 1) << "no head at the sender";
        EXPECT_EQ(message->fNode2Head, 2) << "an arrow at the receiver";
    }
}

// In the Communication view the new connection's dialog takes what the user types into Name.
TEST(ObjectMessageDialog, ACommunicationConnectionsDialogTakesTheTypedNameInName)
{
    ObjectProgram p;
    ASSERT_NE(p.doc, nullptr);
    p.doc->Method = ObjectView::Communication;
    p.doc->EnableViewTools();
    TObj *a = p.object("Till", {150, 200});
    TObj *b = p.object("Drawer", {450, 200});
    ASSERT_TRUE(a && b);
    QString focused;
    p.drawMessage(a->fPos, b->fPos, [&](QDialog &dialog) {
        QWidget *focus = QApplication::focusWidget();
        focused = focus ? focus->objectName() : QStringLiteral("(none)");
        for (const QChar c : QStringLiteral("opens")) {
            QWidget *target = QApplication::focusWidget() ? QApplication::focusWidget() : &dialog;
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QApplication::sendEvent(target, &press);
            QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
            QApplication::sendEvent(target, &release);
        }
        clickOK(dialog);
    });
    TObjConnect *message = p.message();
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->EntryName(), "opens") << "the focus was in " << focused.toStdString();
}

// Where a message lies: its points and the rectangles of its two texts.
struct MessageLayout {
    std::vector<SPoint> points;
    SRect name;
    SRect termination;

    bool operator==(const MessageLayout &) const = default;
};

MessageLayout layoutOf(const TObjConnect &message)
{
    return {message.Points(), message.fDisplayNameRect, message.fTerminationNameRect};
}

void PrintTo(const MessageLayout &layout, std::ostream *out)
{
    *out << "points";
    for (const SPoint p : layout.points)
        *out << " " << p.X << "," << p.Y;
    const auto rect = [out](const char *what, const SRect &r) {
        *out << " " << what << " " << r.Left << "," << r.Top << "," << r.Right << "," << r.Bottom;
    };
    rect("name", layout.name);
    rect("termination", layout.termination);
}

// The operation name whose text a segment of the message crosses, empty when none: the text
// fills its row but for the 4-pixel margin each side, and the segment's own end on a row's edge
// is not a crossing.
std::string crossedOperation(const std::vector<SPoint> &points, const TObj &object)
{
    const std::int16_t count = object.OperationCount();
    for (std::int16_t n = 1; n <= count; ++n) {
        ObjOperationRec op;
        GetObjOperation(object.fOperationRecs, n, op);
        const SRect &r = op.OperationRect;
        const double left = r.Left + 4, right = r.Right - 4;
        for (std::size_t i = 1; i < points.size(); ++i) {
            const SPoint a = points[i - 1], b = points[i];
            for (int step = 0; step <= 400; ++step) {
                const double t = step / 400.0;
                const double x = a.X + (b.X - a.X) * t, y = a.Y + (b.Y - a.Y) * t;
                if (x > left && x < right && y > r.Top && y < r.Bottom)
                    return object.EntryName() + "." + op.Name;
            }
        }
    }
    return {};
}

// A Standard-view message drawn with the Connection tool from the middle of one operation name to
// the middle of another lies, as soon as it is made, where moving its objects puts it: each end on
// its operation's outer edge, its name centred on it; and so it runs clear of the operation names
// of both objects. Moving each object away and back leaves it as it was made.
TEST(ObjectMessageDialog, ANewStandardMessageLiesWhereMovingItsObjectsPutsIt)
{
    struct Placement {
        SPoint at;
        std::vector<std::string> operations;
        bool rightSide;
    };
    struct Case {
        const char *label;
        Placement a, b;
        std::int16_t fromRow, toRow;
        bool fromB; // drawn from B's row to A's
    };
    const Case cases[] = {
        {"side by side", {{150, 200}, {"confirm"}, true}, {{450, 200}, {"notify"}, false}, 1, 1, false},
        {"side by side, drawn right to left",
         {{150, 200}, {"confirm"}, true},
         {{450, 200}, {"notify"}, false},
         1,
         1,
         true},
        {"above and below", {{200, 100}, {"confirm"}, false}, {{200, 360}, {"notify"}, false}, 1, 1, false},
        {"below and above, off to the right",
         {{420, 360}, {"confirm"}, false},
         {{200, 100}, {"notify"}, true},
         1,
         1,
         false},
        {"several operations",
         {{150, 150}, {"open", "confirm", "close"}, true},
         {{480, 260}, {"check", "notify", "reserve"}, false},
         2,
         3,
         false},
        {"several operations, drawn right to left",
         {{150, 150}, {"open", "confirm", "close"}, true},
         {{480, 260}, {"check", "notify", "reserve"}, false},
         3,
         1,
         true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        ObjectProgram p;
        ASSERT_NE(p.doc, nullptr);
        ASSERT_EQ(p.doc->Method, ObjectView::Standard);
        TObj *a = p.object("Order", c.a.at, c.a.operations, c.a.rightSide);
        TObj *b = p.object("Stock", c.b.at, c.b.operations, c.b.rightSide);
        ASSERT_TRUE(a && b);
        const SPoint fromPoint = c.fromB ? ObjectProgram::rowCentre(*b, c.fromRow)
                                         : ObjectProgram::rowCentre(*a, c.fromRow);
        const SPoint toPoint = c.fromB ? ObjectProgram::rowCentre(*a, c.toRow) : ObjectProgram::rowCentre(*b, c.toRow);
        p.drawMessage(fromPoint, toPoint, [](QDialog &dialog) {
            if (auto *name = dialog.findChild<QComboBox *>(QStringLiteral("EntryName")))
                name->setEditText(QStringLiteral("reserve"));
            clickOK(dialog);
        });
        TObjConnect *message = p.message();
        ASSERT_NE(message, nullptr);
        ASSERT_EQ(message->fNode1ID, (c.fromB ? b : a)->fIdentifier);
        ASSERT_EQ(message->fNode2ID, (c.fromB ? a : b)->fIdentifier);
        const MessageLayout made = layoutOf(*message);

        EXPECT_EQ(crossedOperation(made.points, *a), "") << testing::PrintToString(made);
        EXPECT_EQ(crossedOperation(made.points, *b), "") << testing::PrintToString(made);

        // Each object moved away and back again.
        for (TObj *object : {a, b}) {
            const SPoint before = object->fPos;
            p.dragObject(*object, {40, 30});
            ASSERT_EQ(object->fPos.X, before.X + 40) << "the object was not dragged";
            p.dragObject(*object, {-40, -30});
            ASSERT_EQ(object->fPos.X, before.X);
            ASSERT_EQ(object->fPos.Y, before.Y);
        }
        ASSERT_EQ(p.message(), message);
        EXPECT_EQ(layoutOf(*message), made) << "as made, and after its objects went away and back";
    }
}

// A message stored by an earlier version with its ends on the inner edges of its operations
// (where those versions put a new message's ends) keeps the points it was stored with when its
// document is opened again or its listing imported: nothing lays it out again until the user moves
// one of its objects.
TEST(ObjectMessageDialog, AStoredStandardMessageKeepsItsPointsWhenOpenedOrImported)
{
    ObjectProgram p;
    ASSERT_NE(p.doc, nullptr);
    p.doc->Diagram(p.doc->CurrentLevel)->DiagramTitle = "Stored messages";
    TObj *a = p.object("Order", {150, 200}, {"confirm"}, true);
    TObj *b = p.object("Stock", {450, 200}, {"notify"}, false);
    ASSERT_TRUE(a && b);
    p.drawMessage(ObjectProgram::rowCentre(*a, 1), ObjectProgram::rowCentre(*b, 1), [](QDialog &dialog) {
        if (auto *name = dialog.findChild<QComboBox *>(QStringLiteral("EntryName")))
            name->setEditText(QStringLiteral("reserve"));
        clickOK(dialog);
    });
    TObjConnect *message = p.message();
    ASSERT_NE(message, nullptr);
    ObjOperationRec from, to;
    GetObjOperation(a->fOperationRecs, 1, from);
    GetObjOperation(b->fOperationRecs, 1, to);
    const std::vector<SPoint> stored{{from.OperationRect.Left, static_cast<std::int16_t>(from.OperationRect.Top + 6)},
                                     {to.OperationRect.Right, static_cast<std::int16_t>(to.OperationRect.Top + 6)}};
    message->SetPoints(stored);
    message->CalcExtent();

    const std::string listing = DiagramImportTextOf(*p.doc);
    const QString path = p.home.filePath(QStringLiteral("work/Stored.OBJ"));
    p.doc->SaveAsFile(platform::FilePath::fromQString(path), false);
    for (QMdiSubWindow *sub : p.frame->MdiArea()->subWindowList())
        delete sub;
    QCoreApplication::processEvents();

    p.frame->OpenOld(platform::FilePath::fromRecorded(platform::toCp1252(path)), false);
    auto *opened = qobject_cast<TDiagramKindForm *>(p.frame->ActiveDocumentWindow());
    ASSERT_NE(opened, nullptr);
    p.form = opened;
    p.doc = dynamic_cast<TOBJDoc *>(opened->MultiDocument());
    ASSERT_NE(p.doc, nullptr);
    ASSERT_NE(p.message(), nullptr);
    EXPECT_EQ(p.message()->Points(), stored) << "opened";

    TOBJDoc *into = p.doc;
    TDgmImportCmd command(kImportDiagramsCommand, nullptr, into);
    ASSERT_EQ(command.RunImport(listing), kImportComplete) << command.Report() << "\n" << listing;
    std::int16_t diagram = 0, table = 0;
    into->FindDiagramOrTableByName("Stored messages", diagram, table);
    ASSERT_GT(diagram, 0);
    int messages = 0;
    ShapeWalk walk;
    TDgmShape *shape = nullptr;
    while (EachDocumentShapeDo(*into, walk, shape))
        if (auto *line = dynamic_cast<TObjConnect *>(shape); line && line->fMyLevel == diagram) {
            ++messages;
            EXPECT_EQ(line->Points(), stored) << "imported\n" << listing;
        }
    EXPECT_EQ(messages, 1);
}

} // namespace objectmessagedialog
