// What a user's presses and menu items do on a structure chart: double clicks that descend into a
// module's child diagram or reach the user's entry actions, the knob of a module, the Library
// Links switch, couples that follow a dragged module and a pasted couple that shows at once, and
// the "No Associated Data" dialog.

#include "AppTestSupport.h"
#include "SCTestSupport.h"

#include "app/clipboard/PrivateClipboard.h"
#include "app/core/AppGlobals.h"
#include "app/core/TApp.h"
#include "app/core/TFrameForm.h"
#include "app/options/AppOptions.h"
#include "diagram/dialogs/TNoDataDlg.h"
#include "diagram/services/DiagramWindowServices.h"
#include "runtime/draw/DrawingImage.h"
#include "runtime/records/PointList.h"
#include "shapes/ShapeDocumentApi.h"
#include "shapes/structured/TCouple.h"
#include "structured/sc/SCClipboardCommands.h"
#include "structured/sc/SCCommands.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QImage>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <memory>
#include <string>
#include <vector>

using namespace sctest;

namespace scchartpress {

// Plays a user's input on a structure chart without a mouse: tests set the global event flags and
// hand points to the view's DoMouseCommand, command numbers to DoMenuCommand, or run a drag or
// clipboard command directly. The outcome is read from the document, the recorded message boxes,
// the entry files noted through replaced hooks and the drawn picture. Several tests also save the
// chart and load it into a fresh document to see what the file keeps. Options, event flags, hooks
// and the clipboard are shared by the whole program, so TearDown restores or drops them after each
// test.
class SCChartPressTest : public SCFixture {
protected:
    void SetUp() override
    {
        apptest::ResetFramework();
        SCFixture::SetUp();
        frame = std::make_unique<TFrameForm>();
        // A running timer could fire inside the event loop of a modal dialog, which the couple
        // tool test enters.
        frame->Timer1()->stop();
        // Tests write straight into the global options, so the whole record is copied here and
        // assigned back in TearDown.
        keptOptions = Options();
        make();
        doc->SetPageCount(2, 2);
        doc->GridOn = false;
    }
    void TearDown() override
    {
        // The hook set by recordOpenedEntries holds this fixture's pointer, and the dialog runner
        // holds references to locals of a test body that has already returned. Neither may be
        // callable once the test is over.
        DiagramWindowHooks.OpenEntryFile.Unregister();
        DiagramWindowHooks.EntryHasSpecification.Unregister();
        SetNoDataDialogRunner(nullptr);
        EventShiftDown = EventAltDown = EventControlDown = EventDoubleClick = false;
        Options() = keptOptions;
        DropPrivateClipboard();
        // The view was made by the document and works on it, so it goes first.
        otherView.reset();
        other.reset();
        SCFixture::TearDown();
        frame.reset();
        apptest::ResetFramework();
    }

    // Joins two modules with a straight two-point link as the chart's own rules would, the
    // caller's end first. It returns null when the rules refuse an end. The link has been added to
    // the document by then, and if the called end is the one refused, the caller is already
    // joined, so tests stop on null.
    TLink *linkDown(TSCDoc &d, TModule &from, TModule &to)
    {
        auto *l = static_cast<TLink *>(addShape(d, kLinkType));
        l->fPointlst = NewPointlstPair(from.fPos, to.fPos);
        l->CalcExtent();
        auto &editRules = *d.EditRules();
        // True stands for the calling end, so fNode1ID becomes the caller and fNode2ID the called
        // module. Each end is checked before its identifier is written and before the module's
        // line list learns of the link.
        for (bool calling : {true, false}) {
            TModule &node = calling ? from : to;
            if (!editRules.CheckStructureLinkAttach(*l, node, calling))
                return nullptr;
            (calling ? l->fNode1ID : l->fNode2ID) = node.fIdentifier;
            AddToIDlst(node.fLinelst, l->fIdentifier, false);
            editRules.AttachStructureLink(*l, node, calling);
        }
        return l;
    }

    // Puts a named couple halfway along the link. Couple and link refer to each other, through
    // fLinkID and fCoupleLst, and both sides have to be filled in. PositionCouple comes last
    // because the link and the relative position must be known before the couple can be placed.
    static TCouple *coupleOn(TSCDoc &d, TLink &l, const std::string &name)
    {
        auto *c = static_cast<TCouple *>(addShape(d, kCoupleType, name));
        c->fLinkID = l.fIdentifier;
        c->SetRelativeLinkPos(0.5);
        AddToIDlst(l.fCoupleLst, c->fIdentifier, true);
        d.PositionCouple(*c);
        return c;
    }

    // Leaves exactly this shape selected; the document's selection state is refreshed afterwards
    // because the view's selection was changed directly and not by a press.
    void selectOnly(TDgmShape &shape)
    {
        view->DeselectAll();
        view->SelectShape(shape, true);
        doc->UpdateSelectionState();
    }

    // A double click of the selection arrow on the shape (its first press selected it).
    void doubleClick(TDgmShape &shape, SPoint at, bool control = false, bool alt = false)
    {
        selectOnly(shape);
        // The press reads these globals instead of taking arguments, so they are set just before
        // it and cleared just after; otherwise the next press in the test would count as a double
        // click too. Shift is left alone here, and a test that needs it sets it itself.
        EventDoubleClick = true;
        EventControlDown = control;
        EventAltDown = alt;
        view->DoMouseCommand(at);
        EventDoubleClick = EventControlDown = EventAltDown = false;
    }

    // The entry files the double clicks open, as "kind name".
    void recordOpenedEntries()
    {
        // The document must count as listed in a dictionary, or asking for associated data ends in
        // the "DICTIONARY UNAVAILABLE" box that the No Associated Data test provokes at its end.
        doc->ListedInDictionary = true;
        DiagramWindowHooks.OpenEntryFile.Replace([this](const std::string &name, EntryFileKind kind) {
            // Indexed by the numeric value of EntryFileKind, so the order has to follow that enum:
            // value 4 is recorded as "notes".
            static const char *const kinds[] = {"code", "spec", "test", "html", "notes"};
            opened.push_back(std::string(kinds[int(kind)]) + " " + name);
            return true;
        });
        // The name is ignored and the answer goes out through the reference, so every entry asked
        // about is reported as having a specification.
        DiagramWindowHooks.EntryHasSpecification.Replace([](const std::string &, bool &found) {
            found = true;
            return false;
        });
    }

    // Tells whether any pixel of the rectangle differs from opaque white. Both edges are included,
    // so a rectangle from 10 to 12 covers three columns. Points outside the picture are skipped,
    // and a rectangle wholly outside it gives false.
    static bool inkIn(const QImage &image, SRect r)
    {
        for (int y = r.Top; y <= r.Bottom; ++y)
            for (int x = r.Left; x <= r.Right; ++x)
                if (image.valid(x, y) && image.pixel(x, y) != qRgb(255, 255, 255))
                    return true;
        return false;
    }

    std::unique_ptr<TFrameForm> frame;
    AppOptionsRecType keptOptions;
    // Filled by the hook that recordOpenedEntries installs, in the order the files are opened; it
    // keeps growing until a test clears it.
    std::vector<std::string> opened;
    // A second chart for pasting into, held here and not in the test body so that TearDown can
    // free it after its view even when an assertion ends the test early.
    std::unique_ptr<TSCDoc> other;
    std::unique_ptr<TSCView> otherView;
};

TEST_F(SCChartPressTest, ADoubleClickOnAModuleWithAChildDiagramDescendsIntoIt)
{
    TModule *top = addModule("Main", {200, 40});
    ASSERT_NE(top, nullptr);
    const std::int16_t child = doc->AddDiagram(0, "Main", 1);
    ASSERT_GT(child, 1);
    // Both double clicks have to start on the top diagram, whichever level AddDiagram left
    // current.
    doc->SetCurrentLevel(1);
    // The module is tied to the diagram by hand: the explosion type says that it has a design
    // below it, fChildDgm says which diagram that is.
    top->fExplosionType = kDesignExplosion;
    top->fChildDgm = child;

    // Shift goes to the parent instead, and the top diagram has none.
    selectOnly(*top);
    EventShiftDown = true;
    EventDoubleClick = true;
    view->DoMouseCommand(top->fPos);
    EventShiftDown = EventDoubleClick = false;
    EXPECT_EQ(doc->CurrentLevel, 1);

    doubleClick(*top, top->fPos);
    EXPECT_EQ(doc->CurrentLevel, child);
    EXPECT_EQ(doc->Diagram(child)->ParentDiagramID, 1);
    // Descending also drops the selection on the diagram that was left.
    EXPECT_FALSE(top->fIsSelected);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(SCChartPressTest, DoubleClicksOnModulesAndCouplesReachTheUsersEntryActions)
{
    recordOpenedEntries();
    TModule *top = addModule("Main", {200, 40});
    TModule *low = addModule("Read", {200, 200});
    TLink *link = linkDown(*doc, *top, *low);
    ASSERT_NE(link, nullptr);
    TCouple *data = coupleOn(*doc, *link, "record");
    TCouple *local = coupleOn(*doc, *link, "helper");
    // Both couples start at the middle of the link. At 0.8 this one lies 128 units down a link 160
    // long instead of 80, so each press has a target of its own.
    local->SetRelativeLinkPos(0.8f);
    // The rectangle read below is only right once the couple has been placed again for its new
    // relative position.
    doc->PositionCouple(*local);
    local->fDataType = kLocalProcedureCarried;
    // The centre of the couple's rectangle: edges at 100 and 120 give 110. The sum of two 16-bit
    // values is an int, which brace initialisation refuses to narrow without the cast.
    const SPoint onData{static_cast<std::int16_t>((data->fCoupleRect.Left + data->fCoupleRect.Right) / 2),
                        static_cast<std::int16_t>((data->fCoupleRect.Top + data->fCoupleRect.Bottom) / 2)};
    const SPoint onLocal{static_cast<std::int16_t>((local->fCoupleRect.Left + local->fCoupleRect.Right) / 2),
                         static_cast<std::int16_t>((local->fCoupleRect.Top + local->fCoupleRect.Bottom) / 2)};

    // One double click and its full outcome: the shape to select, the point to press, the settings
    // in force, the complete list of files opened, and part of the text of the one box expected. A
    // null box means that no box may appear.
    struct Case {
        const char *what;
        TDgmShape *shape;
        SPoint at;
        bool control;
        bool descriptions;
        bool noDictionary;
        std::vector<std::string> opened;
        const char *box;
    };
    // Beside the link, which ends at the module's centre.
    const SPoint onLow{static_cast<std::int16_t>(low->fPos.X - 40), low->fPos.Y};
    // The second and third rows show that the document's descriptions setting and the user's
    // option each suffice alone to send a plain double click to the entry. The Ctrl rows take the
    // other action number, hence notes instead of HTML. The last row expects a message and no
    // file, because a local procedure couple has no entry to open.
    const Case cases[] = {
        {"Ctrl on a module", low, onLow, true, true, false, {"notes Read"}, nullptr},
        {"a module's description", low, onLow, false, true, false, {"html Read"}, nullptr},
        {"the option on a module", low, onLow, false, false, true, {"html Read"}, nullptr},
        {"Ctrl on a couple", data, onData, true, true, false, {"notes record"}, nullptr},
        {"a local procedure couple", local, onLocal, false, true, false, {}, "NO DICTIONARY ENTRY"},
    };
    // The two actions are given different values so that the kind of file opened tells which
    // option was consulted.
    Options().ControlDoubleclickAction = 3; // the entry's notes
    Options().DoubleclickAction = 2;        // the entry's HTML file
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Both records pile up from case to case, so each case starts with them empty.
        opened.clear();
        boxes.clear();
        doc->DoubleClickDescriptions = c.descriptions;
        Options().NoDoubleclickToDictionary = c.noDictionary;
        doubleClick(*c.shape, c.at, c.control);
        EXPECT_EQ(opened, c.opened);
        if (c.box) {
            ASSERT_EQ(boxes.size(), 1u);
            EXPECT_NE(boxes[0].find(c.box), std::string::npos) << boxes[0];
        } else {
            // The message after the check is evaluated only on failure, when there is a first box
            // to show, so front() is not reached on an empty list.
            EXPECT_TRUE(boxes.empty()) << boxes.front();
        }
        EXPECT_EQ(doc->CurrentLevel, 1);
    }
}

TEST_F(SCChartPressTest, AModulesSizeKnobSaysModulesTakeTheirSizeFromTheDocumentDefaults)
{
    TModule *module = addModule("Main", {200, 100});
    selectOnly(*module);
    SPoint knob{0, 0};
    bool found = false;
    // Looks for the knob by asking the view's own hit test, row by row from the top left, and
    // stops at the first point that answers. The search reaches 4 units beyond the extent on each
    // side: edges at 10 and 20 are searched from 6 to 24.
    for (std::int16_t y = module->fExtentRect.Top - 4; y <= module->fExtentRect.Bottom + 4 && !found; ++y)
        for (std::int16_t x = module->fExtentRect.Left - 4; x <= module->fExtentRect.Right + 4 && !found; ++x)
            if (view->PtOnSizeKnob({x, y}, *module)) {
                knob = {x, y};
                found = true;
            }
    ASSERT_TRUE(found);
    const SRect before = module->fModuleRect;
    view->DoMouseCommand(knob);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find("CANNOT RESIZE MODULE"), std::string::npos) << boxes[0];
    EXPECT_NE(boxes[0].find("Modules cannot resize individually, see module/grid size in Document Defaults."),
              std::string::npos)
        << boxes[0];
    // The press is answered by the message alone; the module's rectangle stays as it was.
    EXPECT_EQ(module->fModuleRect, before);
}

TEST_F(SCChartPressTest, LibraryLinksAreSwitchedByTheirMenuItemAndHiddenOnesCannotBeHit)
{
    TModule *top = addModule("Main", {200, 40});
    TModule *lib = addModule("Lib", {200, 280});
    // The type has to be set before the link is made, because joining a library module is what
    // marks the link as a library link.
    lib->fModuleType = kLibraryModule;
    TLink *link = linkDown(*doc, *top, *lib);
    ASSERT_NE(link, nullptr);
    ASSERT_TRUE(link->fLibraryLink);
    // Halfway down the link: modules at heights 40 and 280 give 160, well away from both, so a hit
    // there can only come from the link.
    const SPoint middle{top->fPos.X, static_cast<std::int16_t>((top->fPos.Y + lib->fPos.Y) / 2)};
    // The item belongs to the structure models, which a new installation's options leave hidden.
    Options().ShowStructureModels = true;
    ASSERT_NE(App, nullptr);
    // Carries the option just changed over to the menus; without it the item could still be
    // hidden.
    App->SetVisibleFeatures();
    QAction *item = FrameForm->MenuItemForCommand(865);
    ASSERT_NE(item, nullptr);
    ASSERT_TRUE(item->isVisible());

    // The starting state is set outright, so the checks below don't depend on the default of a new
    // document.
    doc->Rec.ShowLibLinks = false;
    view->DoSetupMenus();
    EXPECT_TRUE(item->isEnabled());
    EXPECT_FALSE(item->isChecked());
    EXPECT_NE(view->HitShapeAt(middle), link);

    view->DoMenuCommand(865);
    EXPECT_TRUE(doc->Rec.ShowLibLinks);
    EXPECT_TRUE(doc->HasChanges());
    // The item's tick and its enabled state are read only after another DoSetupMenus, which brings
    // the menu into line with the document.
    view->DoSetupMenus();
    EXPECT_TRUE(item->isChecked());
    EXPECT_EQ(view->HitShapeAt(middle), link);

    view->DoMenuCommand(865);
    EXPECT_FALSE(doc->Rec.ShowLibLinks);

    doc->Protected = true;
    view->DoSetupMenus();
    EXPECT_FALSE(item->isEnabled());

    // The switch is the document's: it comes back with the file.
    doc->Protected = false;
    // The switch was left off by the second command, so this third one turns it on and the file
    // has to carry true.
    view->DoMenuCommand(865);
    const std::string file = path("libs.SC");
    ASSERT_TRUE(save(*doc, file));
    TSCDoc reread;
    reread.ISCDoc(0);
    load(reread, file);
    EXPECT_TRUE(reread.Rec.ShowLibLinks);
}

TEST_F(SCChartPressTest, TheCoupleToolPutsCouplesOnALibraryLinkWhileLibraryLinksAreShown)
{
    TModule *top = addModule("Main", {200, 40});
    TModule *lib = addModule("Lib", {200, 280});
    lib->fModuleType = kLibraryModule;
    TLink *link = linkDown(*doc, *top, *lib);
    ASSERT_NE(link, nullptr);
    ASSERT_TRUE(link->fLibraryLink);
    const SPoint middle{top->fPos.X, static_cast<std::int16_t>((top->fPos.Y + lib->fPos.Y) / 2)};
    view->Tool = SCTool::Couple;
    // As in the program: while a press is handled no document is current for the shapes.
    CurrentShapeDocumentScope noneCurrent(nullptr);
    // Gathers the couples on the document's current diagram; the walk object holds the position
    // between steps, so each call needs a new one.
    auto couples = [](TSCDoc &d) {
        std::vector<TCouple *> found;
        ShapeWalk walk;
        TDgmShape *shape = nullptr;
        while (EachDiagramShapeDo(d, walk, shape))
            if (shape->Typ == kCoupleType)
                found.push_back(static_cast<TCouple *>(shape));
        return found;
    };
    // Hidden comes first because the couple made in the second pass stays on the link: in the
    // other order the pass that expects none would find one.
    for (bool shown : {false, true}) {
        SCOPED_TRACE(shown ? "library links shown" : "library links hidden");
        doc->Rec.ShowLibLinks = shown;
        // The press opens a modal dialog and doesn't return until it closes, so a timer has to
        // answer from inside the dialog's own event loop. It ticks every 5 milliseconds and does
        // nothing until a dialog is up.
        QTimer closer;
        QObject::connect(&closer, &QTimer::timeout, [] {
            auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            // The ampersand that marks a shortcut is taken out before comparing, so "&OK" matches
            // as well. Clicking the button runs whatever is connected to it; accept() is the way
            // out for a dialog without such a button.
            for (QPushButton *button : dialog->findChildren<QPushButton *>())
                if (button->text().remove('&') == QStringLiteral("OK")) {
                    button->click();
                    return;
                }
            dialog->accept();
        });
        closer.start(5);
        view->DoMouseCommand(middle);
        // Stopped at once, so that it can't answer a dialog it wasn't meant for.
        closer.stop();
        EXPECT_EQ(couples(*doc).size(), shown ? 1u : 0u);
        EXPECT_EQ(IDlstCount(link->fCoupleLst), shown ? 1 : 0);
    }

    // The couple is the link's in the file too.
    const std::string file = path("libcouple.SC");
    ASSERT_TRUE(save(*doc, file));
    TSCDoc reread;
    reread.ISCDoc(0);
    load(reread, file);
    const std::vector<TCouple *> again = couples(reread);
    ASSERT_EQ(again.size(), 1u);
    const auto *onLink = dynamic_cast<const TLink *>(reread.ShapeByID(again[0]->fLinkID));
    ASSERT_NE(onLink, nullptr);
    EXPECT_TRUE(onLink->fLibraryLink);
    EXPECT_EQ(IDlstCount(onLink->fCoupleLst), 1);
}

TEST_F(SCChartPressTest, DraggingAModuleDrawsItsCouplesWhereTheyNowAre)
{
    TModule *top = addModule("Main", {200, 40});
    TModule *low = addModule("Read", {200, 200});
    TLink *link = linkDown(*doc, *top, *low);
    ASSERT_NE(link, nullptr);
    TCouple *data = coupleOn(*doc, *link, "record");
    // Brings the picture up to date before the drag, so that any difference found later comes from
    // the drag.
    view->ForceRedraw();
    const SRect was = data->fCoupleRect;

    selectOnly(*low);
    TSCDragger drag(*view);
    drag.fDeltaX = 2 * doc->Rec.GridWidth;
    drag.fDeltaY = 0;
    drag.Doit();
    // The couple must really have moved, or the comparison of pictures would prove nothing.
    ASSERT_NE(data->fCoupleRect, was);
    // What the window shows after the drag is what a fresh drawing of the chart shows.
    const QImage afterDrag = view->Image().picture().copy();
    // The copy taken above has its own pixels, so drawing everything again leaves it as the drag
    // left it.
    view->ForceRedraw();
    EXPECT_TRUE(afterDrag == view->Image().picture());
    // Two pictures that both lacked the couple would also be equal, so its new rectangle is
    // checked for ink.
    EXPECT_TRUE(inkIn(afterDrag, data->fCoupleRect));

    drag.Undoit();
    EXPECT_EQ(data->fCoupleRect, was);
    const QImage afterUndo = view->Image().picture().copy();
    view->ForceRedraw();
    EXPECT_TRUE(afterUndo == view->Image().picture());
}

TEST_F(SCChartPressTest, ACouplePastedIntoAnotherChartShowsAtOnceAndAfterReopening)
{
    TModule *top = addModule("Main", {200, 40});
    TModule *low = addModule("Read", {200, 200});
    TLink *link = linkDown(*doc, *top, *low);
    ASSERT_NE(link, nullptr);
    coupleOn(*doc, *link, "record");
    view->SelectAll();
    doc->UpdateSelectionState();
    {
        // 104 is the copy command; the cut test in the clipboard tests uses 103 with the same
        // class.
        TSCCutCopyCmd copy(104, *view);
        copy.Doit();
        copy.Commit();
    }

    other = std::make_unique<TSCDoc>();
    other->ISCDoc(0);
    other->fDocInfo.WindowsStdTextFont = "Arial";
    other->fDocInfo.WindowsStdTextSize = 10;
    other->GridOn = false;
    otherView = other->MakeView();
    other->SetPageCount(2, 2);
    // Something already there, so that the pasted shapes get other numbers than they had.
    TModule *first = static_cast<TModule *>(addShape(*other, kModuleType, "Other"));
    // Placed far from the copied modules, since a paste that lands on an existing module is
    // refused.
    SnapModuleToGrid(*other, *first, {1300, 1000});
    addShape(*other, kCaptionType);
    addShape(*other, kCaptionType);
    {
        TSCPasteCmd paste(*otherView, true);
        paste.Doit();
        paste.Commit();
    }
    TCouple *pasted = nullptr;
    ShapeWalk walk;
    TDgmShape *shape = nullptr;
    while (EachDiagramShapeDo(*other, walk, shape))
        if (shape->Typ == kCoupleType)
            pasted = static_cast<TCouple *>(shape);
    ASSERT_NE(pasted, nullptr);
    // The pasted couple must name the link by its number in this chart. Had it kept the old
    // number, that could now belong to one of the captions or to nothing, which is why the type is
    // checked as well.
    const TDgmShape *pastedLink = other->ShapeByID(pasted->fLinkID);
    ASSERT_NE(pastedLink, nullptr);
    EXPECT_EQ(pastedLink->Typ, kLinkType);
    otherView->DeselectAll();
    otherView->ForceRedraw();
    EXPECT_TRUE(inkIn(otherView->Image().picture(), pasted->fCoupleRect));

    const SRect shown = pasted->fCoupleRect;
    const std::string file = path("pasted.SC");
    ASSERT_TRUE(save(*other, file));
    auto reread = std::make_unique<TSCDoc>();
    reread->ISCDoc(0);
    load(*reread, file);
    std::unique_ptr<TSCView> rereadView = reread->MakeView();
    reread->SetPageCount(2, 2);
    TCouple *again = nullptr;
    ShapeWalk rereadWalk;
    // The first walk has run to its end, so the reread chart gets a walk of its own.
    while (EachDiagramShapeDo(*reread, rereadWalk, shape))
        if (shape->Typ == kCoupleType)
            again = static_cast<TCouple *>(shape);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->fCoupleRect, shown);
    rereadView.reset();
}

TEST_F(SCChartPressTest, NoAssociatedDataMakesTheChosenChildDiagramOrFile)
{
    recordOpenedEntries();
    // With action 0 the double click leads to the dialog, where the actions of the earlier test
    // open a file directly.
    Options().DoubleclickAction = 0;
    Options().NoDoubleclickToDictionary = false;
    doc->DoubleClickDescriptions = true;
    doc->Diagram(1)->DiagramTitle = "Top";
    doc->Diagram(1)->DiagramNumber = "0";
    TModule *module = addModule("Read", {200, 200});
    module->fNumber = 3;

    std::vector<bool> childOffered;
    NoDataChoice answer = NoDataChoice::Notes;
    // Stands in for showing the dialog. The lambda reads answer by reference, so assigning it
    // later changes what the next dialog is told. A dialog of another class makes the cast throw
    // and fails the test.
    SetNoDataDialogRunner([&](QDialog &dialog) {
        auto &form = dynamic_cast<TNoDataDlg &>(dialog);
        EXPECT_EQ(form.windowTitle().toStdString(), "No Associated Data");
        childOffered.push_back(form.Choices[std::size_t(NoDataChoice::ChildDiagram)]->isEnabled());
        form.SetChoice(answer);
        // 1 is Qt's Accepted code, as if the user had pressed OK.
        return 1;
    });
    // A new module explodes into its description only; the notes leave that as it is.
    const std::int16_t plain = module->fExplosionType;
    EXPECT_NE(plain, kDesignExplosion);
    doubleClick(*module, module->fPos);
    EXPECT_EQ(opened, std::vector<std::string>{"notes Read"});
    EXPECT_EQ(module->fExplosionType, plain);
    EXPECT_EQ(module->fChildDgm, 0);

    answer = NoDataChoice::ChildDiagram;
    doubleClick(*module, module->fPos);
    ASSERT_EQ(module->fExplosionType, kDesignExplosion);
    const DgmRec *child = doc->UsedDiagram(module->fChildDgm);
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(child->DiagramTitle, "Read");
    // The top diagram is number 0 and the module number 3, and the child is plain "3", not "0.3".
    EXPECT_EQ(child->DiagramNumber, "3");
    EXPECT_EQ(child->ParentDiagramID, 1);
    // Two entries also prove that the dialog came up exactly once for each of the two double
    // clicks.
    EXPECT_EQ(childOffered, (std::vector<bool>{true, true}));
    EXPECT_TRUE(boxes.empty());

    // The next double click descends into it; the child diagram comes back with the file.
    const std::int16_t made = module->fChildDgm;
    doubleClick(*module, module->fPos);
    EXPECT_EQ(doc->CurrentLevel, made);
    const std::string file = path("child.SC");
    ASSERT_TRUE(save(*doc, file));
    TSCDoc reread;
    reread.ISCDoc(0);
    load(reread, file);
    // The module is looked up by its old identifier, which the file therefore has to preserve.
    const auto *again = dynamic_cast<const TModule *>(reread.ShapeByID(module->fIdentifier));
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->fExplosionType, kDesignExplosion);
    ASSERT_NE(reread.UsedDiagram(again->fChildDgm), nullptr);
    EXPECT_EQ(reread.UsedDiagram(again->fChildDgm)->DiagramNumber, "3");

    // Without its dictionary open the document says so instead.
    doc->SetCurrentLevel(1);
    doc->ListedInDictionary = false;
    boxes.clear();
    // Called directly, because a double click on this module would now descend into its child
    // diagram.
    view->OfferNewAssociatedData("Read", kDesignExplosion);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find("DICTIONARY UNAVAILABLE"), std::string::npos) << boxes[0];
}

TEST_F(SCChartPressTest, ReadingAChartMakesItsDefaultLanguageCurrent)
{
    doc->DefaultLanguage = 3;
    const std::string file = path("java.SC");
    ASSERT_TRUE(save(*doc, file));
    // Set to something other than 3, so that the change can only come from reading the file.
    CurrentLanguage = 1;
    TSCDoc reread;
    reread.ISCDoc(0);
    load(reread, file);
    EXPECT_EQ(reread.DefaultLanguage, 3);
    EXPECT_EQ(CurrentLanguage, 3);

    // A chart without a language of its own leaves the current one.
    doc->DefaultLanguage = 0;
    ASSERT_TRUE(save(*doc, file));
    TSCDoc plain;
    plain.ISCDoc(0);
    load(plain, file);
    // Still the 3 taken from the first reading; a stored 0 must not replace it.
    EXPECT_EQ(CurrentLanguage, 3);
    // The language is global, so it is not left at 3 for the tests that follow.
    CurrentLanguage = 1;
}

} // namespace scchartpress
