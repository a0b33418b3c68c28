// Structure charts as a user exports and pastes them with other documents open in the program: the
// picture that Report > Generate > Image File From Diagram writes shows the chart's couples, and a
// couple copied from one chart's window and pasted into another chart's window shows there at once.

#include "apps/TemporaryProgramHome.h"
#include "apps/WiredProgram.h"

#include "app/core/AppGlobals.h"
#include "app/core/TApp.h"
#include "app/core/TFrameForm.h"
#include "app/clipboard/PrivateClipboard.h"
#include "app/options/AppOptions.h"
#include "diagram/model/ShapeIterators.h"
#include "diagram/services/DiagramEditRules.h"
#include "platform/CodePage.h"
#include "runtime/dialogs/EditCommandNumbers.h"
#include "runtime/dialogs/FilePickers.h"
#include "runtime/draw/DrawingImage.h"
#include "runtime/records/IDList.h"
#include "runtime/records/PointList.h"
#include "shapes/base/ShapeClasses.h"
#include "shapes/base/ShapeTypes.h"
#include "shapes/structured/TCouple.h"
#include "shapes/structured/TLink.h"
#include "shapes/structured/TModule.h"
#include "structured/sc/SCLinkEnds.h"
#include "structured/sc/TSCDoc.h"
#include "structured/sc/TSCForm.h"
#include "structured/sc/TSCView.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QImage>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace chartpictureandpaste {

class ChartPictureProgram {
public:
    ChartPictureProgram() { frame = StartWiredProgram(); }
    ~ChartPictureProgram()
    {
        SetFileDialogHandler(nullptr);
        DropPrivateClipboard();
        CloseWiredProgram(frame);
    }

    // A new document of the kind, every dialog its start opens answered OK.
    void newDocument(const char *command)
    {
        QTimer closer;
        QObject::connect(&closer, &QTimer::timeout, [] {
            if (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget()))
                dialog->accept();
        });
        closer.start(5);
        frame->NewChild(command);
        closer.stop();
    }
    TSCForm *newChart()
    {
        newDocument("NewDesignCmd");
        return qobject_cast<TSCForm *>(frame->ActiveDocumentWindow());
    }
    // The window comes to the front as a click on it brings it.
    void bringToFront(QWidget *window)
    {
        for (QMdiSubWindow *sub : frame->MdiArea()->subWindowList())
            if (sub->widget() == window || sub == window)
                frame->MdiArea()->setActiveSubWindow(sub);
        QCoreApplication::processEvents();
        frame->DoIdle();
    }
    // The menu item of the command, chosen as the user chooses it; the command stays the last one
    // (to be undone) until the next one commits it.
    void choose(CommandNumber number)
    {
        frame->DoIdle();
        QAction *item = frame->MenuItemForCommand(number);
        ASSERT_NE(item, nullptr) << number;
        ASSERT_TRUE(item->isEnabled()) << number;
        item->trigger();
        QCoreApplication::processEvents();
    }

    TemporaryProgramHome home;
    std::unique_ptr<TFrameForm> frame;
};

TModule *addModule(TSCDoc &doc, const std::string &name, SPoint at)
{
    std::unique_ptr<TDgmShape> shape = CloneShapeOfType(kModuleType);
    shape->fExtentRect = {static_cast<std::int16_t>(at.Y - 18), static_cast<std::int16_t>(at.X - 63),
                          static_cast<std::int16_t>(at.Y + 18), static_cast<std::int16_t>(at.X + 63)};
    shape->CalcCenter();
    shape->SetEntryName(name);
    shape->SetDisplayName(name);
    auto *module = static_cast<TModule *>(shape.get());
    if (!doc.AddShapeToDiagram(shape, true))
        return nullptr;
    SnapModuleToGrid(doc, *module, at);
    return module;
}

// A call from one module down to another with a control couple on it, joined as a drawn link is.
TCouple *addCallWithCouple(TSCDoc &doc, TModule &from, TModule &to, const std::string &couple)
{
    std::unique_ptr<TDgmShape> shape = CloneShapeOfType(kLinkType);
    auto *link = static_cast<TLink *>(shape.get());
    link->fPointlst = NewPointlstPair(from.fPos, to.fPos);
    link->CalcExtent();
    if (!doc.AddShapeToDiagram(shape, true))
        return nullptr;
    auto &rules = *doc.EditRules();
    for (bool calling : {true, false}) {
        TModule &node = calling ? from : to;
        if (!rules.CheckStructureLinkAttach(*link, node, calling))
            return nullptr;
        (calling ? link->fNode1ID : link->fNode2ID) = node.fIdentifier;
        AddToIDlst(node.fLinelst, link->fIdentifier, false);
        rules.AttachStructureLink(*link, node, calling);
    }
    CenterLinkEnds(doc, true, true);
    std::unique_ptr<TDgmShape> made = CloneShapeOfType(kCoupleType);
    auto *c = static_cast<TCouple *>(made.get());
    c->SetEntryName(couple);
    c->SetDisplayName(couple);
    c->fCoupleType = kControlCouple;
    doc.SetDefaultColors(*c);
    if (!doc.AddShapeToDiagram(made, true))
        return nullptr;
    c->fLinkID = link->fIdentifier;
    c->SetRelativeLinkPos(0.5f);
    AddToIDlst(link->fCoupleLst, c->fIdentifier, true);
    doc.PositionCouple(*c);
    return c;
}

// How many pixels of the picture (or of its rectangle) have exactly the colour.
int pixelsOf(const QImage &image, QRgb colour, QRect area = {})
{
    area = area.isNull() ? image.rect() : area.intersected(image.rect());
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            count += (image.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF) ? 1 : 0;
    return count;
}

QRgb rgbOf(SystemColor c)
{
    return qRgb(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

TEST(ChartPictureAndPaste, AChartsPictureExportedFromTheMenuShowsItsCouples)
{
    ChartPictureProgram p;
    TSCForm *form = p.newChart();
    ASSERT_NE(form, nullptr);
    TSCDoc &chart = *form->SCDocument();
    TModule *top = addModule(chart, "Main", {200, 60});
    TModule *low = addModule(chart, "Read", {200, 200});
    ASSERT_TRUE(top && low);
    TCouple *couple = addCallWithCouple(chart, *top, *low, "eof");
    ASSERT_NE(couple, nullptr);
    const QRgb coupleColour = rgbOf(couple->fColor);
    // Another document is open, and was in front last.
    p.newDocument("NewObjCmd");
    p.bringToFront(form);
    ASSERT_EQ(p.frame->ActiveDocumentWindow(), form);

    Options().ImageFileCmdScreenResolution = true;
    Options().ImageFileCmdInBlack = false;
    // Report > Generate > Image File From Diagram > BMP... (JPEG draws the same picture).
    const QString file = p.home.filePath(QStringLiteral("work/Chart.BMP"));
    SetFileDialogHandler([file](const FileDialogRequest &) { return QStringList{file}; });
    p.choose(1014);
    App->CommitLastCommand();
    const QImage written(file);
    ASSERT_FALSE(written.isNull());
    EXPECT_GT(pixelsOf(written, coupleColour), 0);
}

TCouple *onlyCouple(TSCDoc &doc)
{
    TCouple *found = nullptr;
    ShapeWalk walk;
    TDgmShape *shape = nullptr;
    while (EachDiagramShapeDo(doc, walk, shape))
        if (shape->Typ == kCoupleType)
            found = static_cast<TCouple *>(shape);
    return found;
}

TEST(ChartPictureAndPaste, ACouplePastedIntoAnotherChartsWindowShowsThereAtOnce)
{
    ChartPictureProgram p;
    TSCForm *from = p.newChart();
    ASSERT_NE(from, nullptr);
    TSCDoc &source = *from->SCDocument();
    TModule *top = addModule(source, "Main", {200, 60});
    TModule *low = addModule(source, "Read", {200, 200});
    ASSERT_TRUE(top && low);
    TCouple *couple = addCallWithCouple(source, *top, *low, "eof");
    ASSERT_NE(couple, nullptr);
    const QRgb coupleColour = rgbOf(couple->fColor);

    // The other chart holds shapes of its own, numbered as the copied ones are.
    TSCForm *into = p.newChart();
    ASSERT_NE(into, nullptr);
    TSCDoc &target = *into->SCDocument();
    for (const char *name : {"Left", "Middle", "Right"})
        ASSERT_NE(addModule(target, name,
                            {static_cast<std::int16_t>(name[0] == 'L'   ? 80
                                                       : name[0] == 'M' ? 500
                                                                        : 900),
                             500}),
                  nullptr);
    p.bringToFront(from);
    p.choose(kSelectAllCmd);
    p.choose(kCopyCmd);
    App->CommitLastCommand();

    p.bringToFront(into);
    ASSERT_EQ(p.frame->ActiveDocumentWindow(), into);
    p.choose(kPasteCmd);
    // Still to be undone, the paste shows the couple where it lies.
    TCouple *pasted = onlyCouple(target);
    ASSERT_NE(pasted, nullptr);
    const SRect at = pasted->fCoupleRect;
    const QRect shown(QPoint(at.Left, at.Top), QPoint(at.Right, at.Bottom));
    TSCView &view = *into->SCView();
    EXPECT_GT(pixelsOf(view.Image().picture(), coupleColour, shown.adjusted(-2, -2, 2, 2)), 0);

    // The next command takes the paste for good; the couple stays in sight.
    App->CommitLastCommand();
    QCoreApplication::processEvents();
    pasted = onlyCouple(target);
    ASSERT_NE(pasted, nullptr);
    const TDgmShape *link = target.ShapeByID(pasted->fLinkID);
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link->Typ, kLinkType);
    const SRect now = pasted->fCoupleRect;
    EXPECT_GT(pixelsOf(view.Image().picture(), coupleColour,
                       QRect(QPoint(now.Left, now.Top), QPoint(now.Right, now.Bottom)).adjusted(-2, -2, 2, 2)),
              0);
}

} // namespace chartpictureandpaste
