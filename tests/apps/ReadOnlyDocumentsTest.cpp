// Another user's class model (mode 644) in the wired program, as the user meets it: it opens
// read-only and says so, a drag leaves the class where it was and says why once, a Delete is
// refused at the first try with the read-only message, Document To XML writes the model's own
// Protected setting, nothing is left to lose at Close, and the file is never changed. The
// opening runs with another user's rights (uid 65534), which needs a test run as root.

#include "apps/TemporaryProgramHome.h"
#include "apps/WiredProgram.h"

#include "shapes/base/ShapeTypes.h"
#include "app/core/AppGlobals.h"
#include "shapes/base/ShapeTypes.h"
#include "app/core/TApp.h"
#include "app/core/TFrameForm.h"
#include "app/options/AppOptions.h"
#include "classmodel/model/TERDDoc.h"
#include "classmodel/view/TERDView.h"
#include "classmodel/window/TERDForm.h"
#include "diagram/model/ShapeIterators.h"
#include "shapes/base/ShapeTypes.h"
#include "diagram/view/DiagramWidget.h"
#include "diagram/window/TDiagramForm.h"
#include "platform/CodePage.h"
#include "shapes/base/ShapeTypes.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QTimer>

#include <gtest/gtest.h>

#include <vector>

#include <sys/stat.h>
#include <unistd.h>

using namespace apptest;

namespace readonlydocumentstest {

void settleEvents()
{
    QElapsedTimer clock;
    clock.start();
    do
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    while (clock.elapsed() < 30);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

int classCount(TMultiDoc &doc)
{
    int count = 0;
    ShapeWalk walk;
    TDgmShape *shape = nullptr;
    while (EachDocumentShapeDo(doc, walk, shape))
        count += shape->Typ == kEntityType ? 1 : 0;
    return count;
}

std::string fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string();
}

TEST(ReadOnlyDocuments, AnotherUsersClassModelKeepsItsClassesAgainstADragAndADelete)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to open as another user";
    TemporaryProgramHome home;
    std::unique_ptr<TFrameForm> frame = StartWiredProgram();
    Options().MouseDragSensitivity = 0;
    {
        QTimer closer;
        QObject::connect(&closer, &QTimer::timeout, [] {
            if (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget()))
                dialog->accept();
        });
        closer.start(5);
        frame->NewChild("NewClassCmd");
    }
    auto *form = qobject_cast<TERDForm *>(frame->ActiveDocumentWindow());
    ASSERT_NE(form, nullptr);
    std::unique_ptr<TDgmShape> made = form->ERDView()->ChooseShape(ERDTool::Entity);
    made->fExtentRect = SRect{100, 100, 200, 160};
    made->SetEntryName("Order");
    ASSERT_TRUE(form->ERDDocument()->AddShapeToDiagram(made, true));
    const QString path = home.filePath(QStringLiteral("work/Classes.CLS"));
    form->ERDDocument()->SaveAsFile(platform::FilePath::fromQString(path), false);
    for (QMdiSubWindow *sub : frame->MdiArea()->subWindowList())
        delete sub;
    settleEvents();
    for (const QString &folder : {home.filePath(QString()), home.filePath(QStringLiteral("work"))})
        ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0755), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0644), 0);
    const std::string before = fileBytes(path);

    BoxRecorder boxes;
    const uid_t owner = ::geteuid();
    ASSERT_EQ(::seteuid(65534), 0);
    frame->OpenOld(platform::FilePath::fromRecorded(platform::toCp1252(path)), false);
    ASSERT_EQ(::seteuid(owner), 0);
    form = qobject_cast<TERDForm *>(frame->ActiveDocumentWindow());
    ASSERT_NE(form, nullptr);
    TERDDoc *doc = form->ERDDocument();
    EXPECT_TRUE(doc->fReadOnly);
    EXPECT_TRUE(doc->Protected);
    EXPECT_NE(form->windowTitle().toStdString().find("[READONLY]"), std::string::npos);
    ASSERT_EQ(boxes.seen.size(), 1u);
    EXPECT_NE(boxes.seen[0].text.find("This user may not change"), std::string::npos) << boxes.seen[0].text;

    // A drag of the class, unselected and then selected: each says once that the document is read
    // only, however far it goes, and the class stays where it was. Once the press is delivered
    // before the moves, once the moves come quicker than the press's wait.
    ShapeWalk walk;
    TDgmShape *shape = nullptr;
    TDgmShape *order = nullptr;
    while (EachDocumentShapeDo(*doc, walk, shape))
        order = shape->Typ == kEntityType ? shape : order;
    ASSERT_NE(order, nullptr);
    const SRect kept = order->fExtentRect;
    QWidget *picture = form->Diagram()->Picture();
    const QPointF from = form->ERDView()->DiagramToImage(SPoint{150, 130});
    auto dragFrom = [&](const std::vector<SPoint> &moves, bool settleAfterPress) {
        QMouseEvent down(QEvent::MouseButtonPress, from, picture->mapToGlobal(from), Qt::LeftButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(picture, &down);
        if (settleAfterPress)
            settleEvents();
        QPointF at = from;
        for (SPoint p : moves) {
            at = form->ERDView()->DiagramToImage(p);
            QMouseEvent move(QEvent::MouseMove, at, picture->mapToGlobal(at), Qt::NoButton, Qt::LeftButton,
                             Qt::NoModifier);
            QApplication::sendEvent(picture, &move);
        }
        QMouseEvent up(QEvent::MouseButtonRelease, at, picture->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                       Qt::NoModifier);
        QApplication::sendEvent(picture, &up);
        settleEvents();
        App->CommitLastCommand();
    };
    const std::vector<SPoint> drag{{170, 150}, {250, 230}, {300, 260}};
    for (int step = 0; step < 4; ++step) {
        SCOPED_TRACE(step);
        form->ERDView()->SelectShape(*order, step % 2 == 1);
        doc->UpdateSelectionState();
        boxes.seen.clear();
        dragFrom(drag, step < 2);
        EXPECT_TRUE(order->fIsSelected);
        ASSERT_EQ(boxes.seen.size(), 1u);
        EXPECT_NE(boxes.seen[0].text.find("READONLY DOCUMENT"), std::string::npos) << boxes.seen[0].text;
    }
    // A press that does not move only selects, without a word.
    form->ERDView()->SelectShape(*order, false);
    doc->UpdateSelectionState();
    boxes.seen.clear();
    dragFrom({}, true);
    EXPECT_TRUE(order->fIsSelected);
    EXPECT_TRUE(boxes.seen.empty()) << boxes.seen[0].text;
    EXPECT_TRUE(order->fExtentRect == kept);
    EXPECT_FALSE(doc->HasChanges());

    // Delete on the selected class: refused with the same message, and nothing goes.
    form->ERDView()->SelectShape(*order, true);
    doc->UpdateSelectionState();
    boxes.seen.clear();
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    QApplication::sendEvent(form, &press);
    settleEvents();
    App->CommitLastCommand();
    EXPECT_EQ(classCount(*doc), 1);
    ASSERT_EQ(boxes.seen.size(), 1u);
    EXPECT_NE(boxes.seen[0].text.find("READONLY DOCUMENT"), std::string::npos) << boxes.seen[0].text;
    EXPECT_FALSE(doc->HasChanges());

    // Document To XML writes the model's own setting: the file does not say it is protected, so
    // neither does the XML (a model read from it would refuse every edit for good).
    const QString xml = home.filePath(QStringLiteral("work/Classes_cls.xml"));
    doc->WriteToXML(platform::toCp1252(xml));
    EXPECT_EQ(fileBytes(xml).find("<Protected>true</Protected>"), std::string::npos);
    EXPECT_NE(fileBytes(xml).find("<Protected>false</Protected>"), std::string::npos);
    EXPECT_TRUE(doc->Protected);

    // Nothing to lose: Close asks nothing, and the file is as it was.
    boxes.seen.clear();
    form->parentWidget()->close();
    settleEvents();
    EXPECT_TRUE(boxes.seen.empty()) << boxes.seen[0].text;
    EXPECT_TRUE(fileBytes(path) == before);
    CloseWiredProgram(frame);
}

} // namespace readonlydocumentstest
