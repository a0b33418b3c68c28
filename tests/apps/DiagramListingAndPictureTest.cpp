// Every diagram kind in the wired program, as a user meets its listing and its pictures: a diagram
// listed in the import language imports back into a new document of the kind, and the picture
// that Export makes of a diagram shows every shape the window shows. Then the structure chart's
// window: its default language follows it to the front, Library Links is offered, and deleting a
// diagram takes the path links to it out of the other open documents.

#include "apps/TemporaryProgramHome.h"
#include "apps/WiredProgram.h"

#include "app/core/AppGlobals.h"
#include "app/core/TApp.h"
#include "app/core/TDocumentWindow.h"
#include "app/core/TFrameForm.h"
#include "diagram/commands/TMultiCmd.h"
#include "diagram/import/ImportDefaults.h"
#include "diagram/import/TDgmImportCmd.h"
#include "diagram/model/ShapeIterators.h"
#include "diagram/model/TMultiDoc.h"
#include "diagram/services/DiagramEditRules.h"
#include "diagram/window/TDiagramForm.h"
#include "diagram/view/TMultiView.h"
#include "platform/CodePage.h"
#include "runtime/messages/MsgB.h"
#include "runtime/draw/DrawingImage.h"
#include "runtime/records/IDList.h"
#include "runtime/records/PointList.h"
#include "runtime/text/ReportBuffer.h"
#include "scripting/output/DiagramPictures.h"
#include "shapes/ShapeDocumentApi.h"
#include "shapes/base/ShapeClasses.h"
#include "shapes/base/ShapeTypes.h"
#include "shapes/common/TCaption.h"
#include "shapes/common/TPath.h"
#include "shapes/importlang/ImportWriter.h"
#include "shapes/objecttask/TObj.h"
#include "shapes/structured/TCouple.h"
#include "shapes/structured/TLink.h"
#include "shapes/structured/TModule.h"
#include "structured/sc/SCLinkEnds.h"
#include "structured/sc/TSCDoc.h"
#include "structured/sc/TSCForm.h"
#include "structured/sc/TSCView.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QImage>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace apptest;

namespace diagramlistingandpicture {

// Keeps one wired program running for the length of a test: the constructor starts it and the
// destructor closes it, so a test that leaves early on a failed ASSERT still shuts it down.
class KindProgram {
public:
    KindProgram() { frame = StartWiredProgram(); }
    ~KindProgram() { CloseWiredProgram(frame); }
    // A new document of the kind, every dialog its start opens answered OK.
    TMultiDoc *newDocument(const char *command)
    {
        // NewChild does not return while a start dialog runs its own event loop, so the answer has
        // to come from a timer firing inside that loop. It repeats every 5 ms, which also answers
        // several dialogs that open one after another.
        QTimer closer;
        QObject::connect(&closer, &QTimer::timeout, [] {
            if (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget()))
                dialog->accept();
        });
        closer.start(5);
        frame->NewChild(command);
        closer.stop();
        // Gives null when the window in front is not a diagram window, so callers check the result
        // before they use it.
        auto *form = dynamic_cast<TDiagramForm *>(frame->ActiveDocumentWindow());
        return form ? form->MultiDocument() : nullptr;
    }

    // The home is declared before the frame, so it exists before the constructor body starts the
    // program and is removed only after the frame member is gone.
    TemporaryProgramHome home;
    std::unique_ptr<TFrameForm> frame;
};

// Makes a shape by cloning the one registered for the type, fills it in and hands it to the
// document. Returns null when there is no shape to clone or the document does not take it;
// otherwise the pointer is for use only, not for deleting.
TDgmShape *place(TMultiDoc &doc, std::int16_t type, SRect extent, const std::string &name)
{
    std::unique_ptr<TDgmShape> shape = CloneShapeOfType(type);
    if (!shape)
        return nullptr;
    shape->fExtentRect = extent;
    shape->CalcCenter();
    // An empty name leaves the clone's own names alone, as for captions and links.
    if (!name.empty()) {
        shape->SetEntryName(name);
        shape->SetDisplayName(name);
    }
    shape->fMethod = doc.Method;
    // An object shape keeps a body rectangle besides its extent; both are set to the same area
    // here.
    if (auto *object = dynamic_cast<TObj *>(shape.get()))
        object->fBodyRect = extent;
    // Taken before the unique_ptr is handed over, since the shape is still needed after the
    // document has it.
    TDgmShape *raw = shape.get();
    if (!doc.AddShapeToDiagram(shape, true))
        return nullptr;
    // A module is aligned to the chart's grid once it is in the document, so its final place can
    // differ from the extent passed in. The cast requires that modules are placed only in
    // structure charts.
    if (auto *module = dynamic_cast<TModule *>(raw))
        SnapModuleToGrid(static_cast<TSCDoc &>(doc), *module, raw->fPos);
    return raw;
}

// A structure chart's call with a couple on it, joined as the chart's rules join a drawn link.
void addCall(TSCDoc &doc, TModule &from, TModule &to)
{
    // The extent passed here only gets the link into the document; the points between the two
    // module positions replace it, and CalcExtent then follows them.
    auto *link = static_cast<TLink *>(place(doc, kLinkType, from.fExtentRect, ""));
    ASSERT_NE(link, nullptr);
    link->fPointlst = NewPointlstPair(from.fPos, to.fPos);
    link->CalcExtent();
    auto &rules = *doc.EditRules();
    // The calling end is joined first and becomes fNode1ID, the called end becomes fNode2ID. At
    // each end the rules are asked first, then link and module are made to refer to each other,
    // and only then does AttachStructureLink run.
    for (bool calling : {true, false}) {
        TModule &node = calling ? from : to;
        ASSERT_TRUE(rules.CheckStructureLinkAttach(*link, node, calling));
        (calling ? link->fNode1ID : link->fNode2ID) = node.fIdentifier;
        AddToIDlst(node.fLinelst, link->fIdentifier, false);
        rules.AttachStructureLink(*link, node, calling);
    }
    // The ends are settled before the couple is added, because the couple is positioned on the
    // link.
    CenterLinkEnds(doc, true, true);
    auto *couple = static_cast<TCouple *>(place(doc, kCoupleType, {0, 0, 10, 10}, "record"));
    ASSERT_NE(couple, nullptr);
    // The reference goes both ways: the couple holds the link's number and the link lists the
    // couple. Both are set before PositionCouple runs.
    couple->fLinkID = link->fIdentifier;
    couple->SetRelativeLinkPos(0.5f);
    AddToIDlst(link->fCoupleLst, couple->fIdentifier, true);
    doc.PositionCouple(*couple);
}

// The command opens a new document of the kind, fileType is what that document must report as its
// own type, and node is the shape type placed twice in it. A node of 0 means the diagram gets its
// caption only.
struct Kind {
    const char *command;
    const char *fileType;
    std::int16_t node;
};

const Kind kKinds[] = {
    {"NewDesignCmd", "DESD", kModuleType},    {"NewDFDCmd", "MDFD", kProcessType},
    {"NewERDCmd", "MERD", kEntityType},       {"NewClassCmd", "CLAS", kEntityType},
    {"NewStateModelCmd", "MSTD", kStateType}, {"NewTaskCmd", "MTSK", kTaskType},
    {"NewObjCmd", "MOBJ", kObjType},          {"NewScreenCmd", "MFRM", 0},
};

// A diagram of the kind with a caption, two of its nodes and (in a structure chart) a call with a
// couple; its title is made for the kind.
void fill(TMultiDoc &doc, const Kind &kind, const std::string &title)
{
    // The ASSERTs here and in addCall end only the function they stand in; the calling test
    // carries on with whatever was filled in so far.
    DgmRec *record = doc.Diagram(doc.CurrentLevel);
    ASSERT_NE(record, nullptr);
    record->DiagramTitle = title;
    auto *caption = static_cast<TCaption *>(place(doc, kCaptionType, {20, 20, 60, 220}, ""));
    ASSERT_NE(caption, nullptr);
    caption->fCaptionText = "Listed and drawn";
    if (kind.node != 0) {
        // The two areas span 100 to 160 and 300 to 360 in one direction, so the nodes start well
        // apart and leave room for a call between them.
        TDgmShape *a = place(doc, kind.node, {100, 100, 160, 200}, "First");
        TDgmShape *b = place(doc, kind.node, {300, 100, 360, 200}, "Second");
        ASSERT_TRUE(a && b);
        if (kind.node == kModuleType)
            addCall(static_cast<TSCDoc &>(doc), static_cast<TModule &>(*a), static_cast<TModule &>(*b));
    }
    // The command is never run; it only gives RefitAllShapeText a document to work on. This comes
    // last so that it covers the caption text, which was written straight into its field.
    TMultiCmd command(0, nullptr, &doc);
    RefitAllShapeText(command);
}

// One diagram's header and shapes as the listing writes them.
std::string listed(TMultiDoc &doc, std::int16_t diagram)
{
    std::string out;
    // The shapes write through the current shape document, so this one is made current for as long
    // as the listing takes.
    const CurrentShapeDocumentScope scope(&doc.ShapeApi());
    // The walk covers the current level, so the level is switched to the wanted diagram and put
    // back at the end.
    const std::int16_t kept = doc.CurrentLevel;
    doc.CurrentLevel = diagram;
    AppendDiagramHeaderText(doc, diagram, out);
    // The report buffer is shared by the whole program. It is emptied first so that earlier text
    // does not slip into this listing, and copied to the result before it is emptied again.
    FreeReportBuffer();
    ShapeWalk walk;
    TDgmShape *shape = nullptr;
    while (EachDiagramShapeDo(doc, walk, shape)) {
        shape->Document();
        ReportAppend(ModuleGridPositionText(doc, *shape));
    }
    out += ReportBuffer;
    FreeReportBuffer();
    doc.CurrentLevel = kept;
    return out;
}

// Sends each kind through a full round trip: fill a document, write it as import text, import that
// into a second new document, then compare the listings of both. Shapes are compared in the order
// the walk meets them, so a changed order fails too.
TEST(DiagramListingAndPicture, EveryKindsListingImportsBackIntoANewDocumentOfTheKind)
{
    KindProgram p;
    for (const Kind &kind : kKinds) {
        SCOPED_TRACE(kind.fileType);
        TMultiDoc *src = p.newDocument(kind.command);
        ASSERT_NE(src, nullptr);
        ASSERT_EQ(src->itsFileType, kind.fileType);
        const std::string title = std::string("Listed ") + kind.fileType;
        fill(*src, kind, title);
        const std::string text = DiagramImportTextOf(*src);

        TMultiDoc *dst = p.newDocument(kind.command);
        ASSERT_NE(dst, nullptr);
        // Both documents must use the same method, or the listings could differ for a reason other
        // than the import.
        dst->Method = src->Method;
        TDgmImportCmd command(kImportDiagramsCommand, nullptr, dst);
        ASSERT_EQ(command.RunImport(text), kImportComplete) << command.Report() << "\n" << text;
        std::int16_t diagram = 0, table = 0;
        // The imported diagram is looked up by title because its number in the target need not
        // match the one in the source. For the first kind the title is "Listed DESD".
        dst->FindDiagramOrTableByName(title, diagram, table);
        ASSERT_GT(diagram, 0);
        EXPECT_EQ(listed(*dst, diagram), listed(*src, src->CurrentLevel));
    }
}

// Whether any pixel of the rectangle is not white.
bool inkIn(const QImage &image, QRect r)
{
    // Clipping keeps pixel() inside the image. A rectangle wholly outside becomes empty, the loops
    // do not run and the answer is no ink. The mask drops the alpha byte, so only the colour
    // counts.
    r = r.intersected(image.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if ((image.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF)
                return true;
    return false;
}

// The smallest rectangle that holds every pixel of the area that is not white.
QRect inkBounds(const QImage &image, QRect area)
{
    area = area.intersected(image.rect());
    // Starts empty and grows by one pixel at a time: ink at (5, 7) and (9, 8) gives x from 5 to 9
    // and y from 7 to 8. Without ink it stays empty, which the caller checks.
    QRect bounds;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if ((image.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF)
                bounds |= QRect(x, y, 1, 1);
    return bounds;
}

TEST(DiagramListingAndPicture, AnExportedPictureShowsEveryShapeTheWindowShows)
{
    KindProgram p;
    const int screen = QGuiApplication::primaryScreen() ? int(QGuiApplication::primaryScreen()->logicalDotsPerInch())
                                                        : 96;
    // Screen resolution, full scale and colour make the picture match the window pixel for pixel,
    // so a plain shift is enough to compare them.
    Options().ClipboardDPI = static_cast<std::int16_t>(screen);
    Options().ClipboardInBlack = false;
    Options().ClipboardAt100Scale = true;
    for (const Kind &kind : kKinds) {
        SCOPED_TRACE(kind.fileType);
        TMultiDoc *doc = p.newDocument(kind.command);
        ASSERT_NE(doc, nullptr);
        fill(*doc, kind, std::string("Drawn ") + kind.fileType);
        // Titles, grid lines and page breaks would count as ink though they belong to no shape,
        // and so would selection marks, hence the DeselectAll below.
        doc->ShowDiagramTitles = false;
        doc->ShowGridLines = false;
        doc->ShowPageBreaks = false;
        TMultiView *view = MultiViewOf(*doc);
        ASSERT_NE(view, nullptr);
        view->DeselectAll();
        doc->UpdateSelectionState();
        view->ForceRedraw();
        // A copy of its own, because the view is drawn again after the export.
        const QImage window = view->Image().picture().copy();

        QImage exported;
        {
            const ScratchPictureScope scope;
            std::string title;
            exported = WholeDiagramPicture(*doc, doc->CurrentLevel, title);
        }
        ASSERT_FALSE(exported.isNull());
        view->ForceRedraw();
        // The window's page furniture (title blocks) lies outside the shapes; the picture holds
        // only the shapes, moved to its corner.
        QRect drawn;
        ShapeWalk all;
        TDgmShape *shape = nullptr;
        while (EachDiagramShapeDo(*doc, all, shape)) {
            const SRect e = shape->GetExtent();
            // The margin of 3 pixels takes in line width beyond the extent: an extent from 100 to
            // 160 is searched from 97 to 163.
            drawn |= QRect(QPoint(e.Left, e.Top), QPoint(e.Right, e.Bottom)).adjusted(-3, -3, 3, 3);
        }
        const QRect windowInk = inkBounds(window, drawn);
        const QRect exportInk = inkBounds(exported, exported.rect());
        ASSERT_FALSE(windowInk.isEmpty());
        ASSERT_FALSE(exportInk.isEmpty());
        // Lines up the two images by the top left corner of their ink. With window ink starting at
        // (97, 97) and picture ink at (2, 2) the shift is (-95, -95), so a shape at 100 is looked
        // for at 5.
        const QPoint shift = exportInk.topLeft() - windowInk.topLeft();
        ShapeWalk walk;
        while (EachDiagramShapeDo(*doc, walk, shape)) {
            const SRect e = shape->GetExtent();
            const QRect r(QPoint(e.Left, e.Top), QPoint(e.Right, e.Bottom));
            // A shape that leaves no ink in the window is not demanded of the picture either.
            if (!inkIn(window, r))
                continue;
            EXPECT_TRUE(inkIn(exported, r.translated(shift)))
                << "shape type " << shape->Typ << " " << shape->EntryName();
        }
    }
}

// Every diagram kind's window makes its document's language the current one as it comes to the
// front; a document without one leaves the language as it was.
TEST(DiagramListingAndPicture, EveryDiagramKindsDefaultLanguageBecomesCurrentWhenItsWindowComesToTheFront)
{
    KindProgram p;
    for (const char *command : {"NewDFDCmd", "NewDesignCmd", "NewERDCmd", "NewClassCmd", "NewStateModelCmd",
                                "NewTaskCmd", "NewObjCmd", "NewScreenCmd"}) {
        TMultiDoc *named = p.newDocument(command);
        ASSERT_NE(named, nullptr) << command;
        auto *namedForm = dynamic_cast<TDiagramForm *>(p.frame->ActiveDocumentWindow());
        named->DefaultLanguage = 3;
        TMultiDoc *plain = p.newDocument(command);
        ASSERT_NE(plain, nullptr) << command;
        auto *plainForm = dynamic_cast<TDiagramForm *>(p.frame->ActiveDocumentWindow());
        ASSERT_TRUE(namedForm && plainForm) << command;
        // Set after both documents are made, so that whatever their opening did to the language
        // does not count. The value 3 can then only come from activating the first window.
        CurrentLanguage = 1;
        namedForm->FormActivate();
        EXPECT_EQ(CurrentLanguage, 3) << command;
        plainForm->FormActivate();
        EXPECT_EQ(CurrentLanguage, 3) << command;
    }
    // The language is global to the program, so it is put back for the tests that follow.
    CurrentLanguage = 1;
}

// The structure chart's window ----------------------------------------------------------------------

TSCForm *newChart(KindProgram &p)
{
    p.newDocument("NewDesignCmd");
    return qobject_cast<TSCForm *>(p.frame->ActiveDocumentWindow());
}

TEST(DiagramListingAndPicture, AChartsDefaultLanguageBecomesCurrentWhenItsWindowComesToTheFront)
{
    KindProgram p;
    TSCForm *java = newChart(p);
    ASSERT_NE(java, nullptr);
    java->SCDocument()->DefaultLanguage = 3;
    TSCForm *ada = newChart(p);
    ASSERT_NE(ada, nullptr);
    ada->SCDocument()->DefaultLanguage = 6;
    TSCForm *none = newChart(p);
    ASSERT_NE(none, nullptr);

    java->FormActivate();
    EXPECT_EQ(CurrentLanguage, 3);
    ada->FormActivate();
    EXPECT_EQ(CurrentLanguage, 6);
    // Must follow the activation of the chart with 6: a chart without a language shows that it
    // changes nothing only when a known value is already current.
    none->FormActivate();
    EXPECT_EQ(CurrentLanguage, 6);

    // Read from its file, a chart's language is the current one at once.
    const std::string file = platform::toCp1252(p.home.filePath("work/Java.SC"));
    java->SCDocument()->SaveAsFile(platform::FilePath::fromRecorded(file), false);
    CurrentLanguage = 1;
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [] {
        if (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget()))
            dialog->accept();
    });
    closer.start(5);
    // The windows are deleted so that OpenOld has to read the file instead of finding the chart
    // still open. The three form pointers must not be used from here on.
    for (QMdiSubWindow *sub : p.frame->MdiArea()->subWindowList())
        delete sub;
    // Objects released with deleteLater normally go only when an event loop runs; this removes
    // them now.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Set again because closing windows can bring others to the front, which changes the language.
    CurrentLanguage = 1;
    p.frame->OpenOld(platform::FilePath::fromRecorded(file), false);
    closer.stop();
    EXPECT_EQ(CurrentLanguage, 3);
}

TEST(DiagramListingAndPicture, LibraryLinksIsOfferedOnAChartAndSwitchesThem)
{
    KindProgram p;
    TSCForm *form = newChart(p);
    ASSERT_NE(form, nullptr);
    // Idle handling brings the menu items up to date, so it runs before the item's state is read
    // and again after the switch, before the check mark is read.
    p.frame->DoIdle();
    QAction *item = p.frame->MenuItemForCommand(865);
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(item->isEnabled());
    EXPECT_FALSE(item->isChecked());
    item->trigger();
    QCoreApplication::processEvents();
    EXPECT_TRUE(form->SCDocument()->Rec.ShowLibLinks);
    p.frame->DoIdle();
    EXPECT_TRUE(item->isChecked());
}

TEST(DiagramListingAndPicture, DeletingADiagramClearsThePathLinksToItInOtherOpenDocuments)
{
    KindProgram p;
    TSCForm *target = newChart(p);
    ASSERT_NE(target, nullptr);
    TSCDoc *chart = target->SCDocument();
    const std::string chartFile = platform::toCp1252(p.home.filePath("work/Target.SC"));
    // A path names its target by file name and diagram title, so both diagrams need titles that
    // the keys below can match.
    chart->Diagram(1)->DiagramTitle = "Top";
    const std::int16_t detail = chart->AddDiagram(0, "Detail", 0);
    ASSERT_GT(detail, 1);
    // Saved first so that the chart has the file name the paths refer to.
    chart->SaveAsFile(platform::FilePath::fromRecorded(chartFile), false);

    TSCForm *linking = newChart(p);
    ASSERT_NE(linking, nullptr);
    TSCDoc *other = linking->SCDocument();
    auto *path = static_cast<TPath *>(place(*other, kPathType, {100, 100, 140, 140}, "To Detail"));
    ASSERT_NE(path, nullptr);
    path->SetFileName("Target.SC");
    path->SetKey("Detail");
    // The control: it points to the same file but to the diagram that stays, so its key must
    // survive the deletion.
    auto *kept = static_cast<TPath *>(place(*other, kPathType, {200, 100, 240, 140}, "To Top"));
    kept->SetFileName("Target.SC");
    kept->SetKey("Top");
    const std::string otherFile = platform::toCp1252(p.home.filePath("work/Linking.SC"));

    // "Delete..." on the diagram Detail, answered Yes.
    chart->SetCurrentLevel(detail);
    SetMessageBoxHandler([](const BoxRequest &) { return BoxAnswer::Yes; });
    if (TMultiView *view = MultiViewOf(*chart))
        view->DoMenuCommand(361);
    SetMessageBoxHandler(nullptr);
    EXPECT_EQ(chart->UsedDiagram(detail), nullptr);
    EXPECT_EQ(path->Key(), "");
    EXPECT_EQ(kept->Key(), "Top");
    EXPECT_TRUE(other->HasChanges());

    // What the other document keeps is what its file keeps.
    other->SaveAsFile(platform::FilePath::fromRecorded(otherFile), false);
    // The number is noted while the shape still exists; once the windows are gone, path is no
    // longer valid and the number is the way to find the shape in the reopened document.
    const std::int16_t pathID = path->fIdentifier;
    for (QMdiSubWindow *sub : p.frame->MdiArea()->subWindowList())
        delete sub;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    p.frame->OpenOld(platform::FilePath::fromRecorded(otherFile), false);
    auto *reopened = qobject_cast<TSCForm *>(p.frame->ActiveDocumentWindow());
    ASSERT_NE(reopened, nullptr);
    const auto *again = dynamic_cast<const TPath *>(reopened->SCDocument()->ShapeByID(pathID));
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->Key(), "");
}

} // namespace diagramlistingandpicture
