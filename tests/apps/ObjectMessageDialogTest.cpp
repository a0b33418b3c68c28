// A new message of an object diagram, drawn in the window as a user draws it: its dialog opens on
// the head at the receiver whichever way the message runs, and the name the user types goes into
// Name.

#include "apps/WiredProgram.h"
#include "apps/TemporaryProgramHome.h"

#include "app/core/AppGlobals.h"
#include "app/core/TApp.h"
#include "app/core/TFrameForm.h"
#include "diagram/model/ShapeIterators.h"
#include "diagram/view/DiagramWidget.h"
#include "diagram/view/TMultiView.h"
#include "diagram/window/TDiagramKindForm.h"
#include "objecttask/object/TOBJDoc.h"
#include "objecttask/object/TOBJView.h"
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
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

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

    // An object of the view centred on the point, with one operation row per name.
    TObj *object(const std::string &name, SPoint centre, const std::vector<std::string> &operations = {})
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
        QMouseEvent event(type, p, picture->mapToGlobal(p), Qt::LeftButton, down ? Qt::LeftButton : Qt::NoButton,
                          Qt::NoModifier);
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

} // namespace objectmessagedialog
