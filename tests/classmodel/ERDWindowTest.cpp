// The window in the frame: New and Open of both kinds, saving, closing and reopening, the tools and
// the menu enabling, and the kind's two dialogs.

#include "ClassFrameSupport.h"

#include "app/core/AppGlobals.h"
#include "app/core/TApp.h"
#include "app/core/TDocument.h"
#include "app/core/TFrameForm.h"
#include "app/documents/DocumentSlots.h"
#include "app/core/FrameDocuments.h"
#include "classmodel/ClassModelParts.h"
#include "classmodel/model/TERDDoc.h"
#include "classmodel/services/ERDCommandHooks.h"
#include "classmodel/view/TERDView.h"
#include "classmodel/dialogs/TBackgroundColorERD.h"
#include "classmodel/dialogs/TERDDocSize.h"
#include "classmodel/window/TERDForm.h"
#include "diagram/view/TPackageList.h"
#include "diagram/services/DiagramCommandServices.h"
#include "diagram/model/ShapeIterators.h"
#include "dictionary/links/DictionaryLinkParts.h"
#include "dictionary/document/TDictDoc.h"
#include "runtime/messages/MsgB.h"
#include "runtime/draw/DrawingState.h"
#include "shapes/ShapeParts.h"
#include "shapes/base/ShapeTypes.h"
#include "shapes/classes/TConnection.h"
#include "shapes/classes/TEntity.h"
#include "runtime/services/ServiceTable.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QMdiArea>
#include <QMenu>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTimer>

namespace {

// Opens class and data model windows inside a running application frame and checks what a user
// would see: enabled commands and tools, titles, message boxes and files read back. A test opens a
// window with newWindow, changes the document behind it and reads the outcome from the form, the
// menu or the recorded boxes. Menu state follows the document when frame->MenuClick() runs, so
// tests call it between a change and the enabled() checks that depend on it. Command hooks,
// document slots and CurrentLanguage are shared by the whole process, so what a test changes there
// has to be undone before the next one.
class ERDWindowTest : public apptest::FrameFixture {
protected:
    void SetUp() override
    {
        frame = classframetest::StartClassModelFrame();
        boxes = std::make_unique<apptest::BoxRecorder>();
        // A fatal failure here keeps the test body from running, so no test tries to save into a
        // directory that was never made. TearDown still runs.
        ASSERT_TRUE(dir.isValid());
    }
    void TearDown() override
    {
        // The order matters: windows close while the frame and the box recorder still exist, the
        // hooks are reset once no window uses them, and the framework is reset after the frame is
        // gone.
        closeAll();
        boxes.reset();
        ResetERDCommandHooks();
        frame.reset();
        apptest::ResetFramework();
    }

    // Gives null both when no document was made and when its main form is of another class, so
    // callers assert on the result before using it. The test does not own the form; closeAll
    // closes it through the frame.
    TERDForm *newWindow(const std::string &type)
    {
        TDocument *document = NewDocumentOfType(type);
        if (!document)
            return nullptr;
        return dynamic_cast<TERDForm *>(document->fMainForm);
    }

    void closeAll()
    {
        // TearDown also comes here when SetUp stopped before there was a frame.
        if (!frame)
            return;
        // subWindowList returns a list of its own, so closing windows inside the loop does not
        // disturb the iteration.
        for (QMdiSubWindow *sub : frame->MdiArea()->subWindowList()) {
            // With the change count at zero the document has nothing to save, so closing it need
            // not wait for an answer about unsaved changes.
            if (auto *form = dynamic_cast<TERDForm *>(sub->widget()); form && form->Document())
                form->Document()->fChangeCount = 0;
            sub->close();
        }
        // Lets the events posted by closing run before the caller looks at the windows or
        // documents again.
        QApplication::processEvents();
    }

    // Looks the document up by its full path among the open ones. Null means that it is not open,
    // which the reopening test uses to show that closing really removed it.
    TERDDoc *openedERD(const std::string &file)
    {
        for (TDocument *document : App->fDocumentList) {
            if (document->fFilename == platform::FilePath::fromFileSystem(file))
                return AsERDDoc(document);
        }
        return nullptr;
    }

    std::string path(const char *name) const { return (dir.path() + "/" + name).toStdString(); }

    // False stands for a disabled item and for a command with no menu item at all, so an
    // EXPECT_FALSE on it does not prove that the item exists.
    bool enabled(CommandNumber number) const
    {
        QAction *item = frame->MenuItemForCommand(number);
        return item && item->isEnabled();
    }

    // The directory and the files in it are removed when the fixture is destroyed, which comes
    // after TearDown has closed the windows.
    QTemporaryDir dir;
    // Held by pointer so that TearDown can end the recording at a chosen moment, after the windows
    // close and before the frame goes.
    std::unique_ptr<apptest::BoxRecorder> boxes;
};

TEST_F(ERDWindowTest, NewClassAndDataModelsGetTheirKindAndTools)
{
    // The windows as they are without the editing commands.
    ResetERDCommandHooks();
    TERDForm *classes = newWindow("CLAS");
    ASSERT_NE(classes, nullptr);
    EXPECT_EQ(classes->ERDDocument()->itsFileType, "CLAS");
    EXPECT_EQ(classes->ERDDocument()->Method, Notation::UML);
    EXPECT_NE(classes->ERDView(), nullptr);
    frame->MenuClick();
    EXPECT_TRUE(enabled(30)); // an untitled document can be saved
    EXPECT_TRUE(enabled(32));
    TERDForm *data = newWindow("MERD");
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->ERDDocument()->itsFileType, "MERD");

    // Without the sketch command the drawing tools stay off; the selection, text and shape tools
    // work, and the caption waits for its Properties dialog.
    EXPECT_TRUE(classes->ToolButton(ERDTool::Selection)->isEnabled());
    EXPECT_TRUE(classes->ToolButton(ERDTool::Text)->isEnabled());
    EXPECT_TRUE(classes->ToolButton(ERDTool::Shape)->isEnabled());
    EXPECT_FALSE(classes->ToolButton(ERDTool::Entity)->isEnabled());
    EXPECT_FALSE(classes->ToolButton(ERDTool::Caption)->isEnabled());
    // indexOf gives -1 when the text is absent, so any other value means the tool tip explains why
    // the tool is off.
    EXPECT_NE(classes->ToolButton(ERDTool::Entity)->toolTip().indexOf("not available"), -1);

    // The stub returns no command. Being registered is enough to make the drawing tools available,
    // and nothing is drawn here.
    RegisterERDSketch([](TERDView &, std::unique_ptr<TDgmShape>) { return std::unique_ptr<TCommand>(); });
    // Method is a plain field, so EnableNotationTools has to follow each change for the buttons to
    // match the new notation.
    classes->ERDDocument()->Method = Notation::Chen;
    classes->ERDDocument()->EnableNotationTools();
    EXPECT_TRUE(classes->ToolButton(ERDTool::Entity)->isEnabled());
    EXPECT_TRUE(classes->ToolButton(ERDTool::Relation)->isEnabled());
    EXPECT_FALSE(classes->ToolButton(ERDTool::Structure)->isEnabled());
    // Relation was on under Chen a moment ago, so this also shows that changing the notation turns
    // a tool off again.
    classes->ERDDocument()->Method = Notation::Booch;
    classes->ERDDocument()->EnableNotationTools();
    EXPECT_FALSE(classes->ToolButton(ERDTool::Relation)->isEnabled());
    EXPECT_FALSE(classes->ToolButton(ERDTool::Structure)->isEnabled());
}

// A new model's first diagram is set up at once: the user's title names the window and the
// Table of Contents row; Cancel leaves it untitled; a document made without the user (a new
// project, an XML import) gets "Main" unasked.
TEST_F(ERDWindowTest, NewModelsFirstDiagramGetsItsTitleAtOnce)
{
    int asked = 0;
    std::string answer = "Orders";
    bool confirm = true;
    // Stands in for the diagram parameters dialog. It captures the three locals by reference, so
    // the test can change the answer between windows, and the hook must be unregistered before
    // they go out of scope. The suggested title is expected to be "Untitled-1" for both models
    // that ask.
    DiagramCommandHooks.EditDiagramParameters.Replace([&](TMultiDoc &, DiagramParameterValues &values) {
        ++asked;
        EXPECT_EQ(values.Title, "Untitled-1");
        values.Title = answer;
        return confirm;
    });
    // The window is set up when it is first shown.
    frame->show();
    TERDForm *classes = newWindow("CLAS");
    ASSERT_NE(classes, nullptr);
    TERDDoc *doc = classes->ERDDocument();
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(doc->Diagram(doc->CurrentLevel)->DiagramTitle, "Orders");
    EXPECT_NE(classes->windowTitle().indexOf("Orders"), -1);
    ASSERT_EQ(classes->PackageList().RowCount(), 1);
    EXPECT_NE(classes->PackageList().Rows()[0].Name.find("Orders"), std::string::npos);
    EXPECT_EQ(doc->fChangeCount, 0) << "an untouched new model has nothing to save";

    // The hook still writes "Orders" into the values and then returns false, so the empty title
    // below shows that a cancelled dialog's values are dropped.
    confirm = false;
    TERDForm *cancelled = newWindow("CLAS");
    ASSERT_NE(cancelled, nullptr);
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(cancelled->ERDDocument()->Diagram(1)->DiagramTitle, "");

    GeneratingDocuments = true;
    TERDForm *generated = newWindow("MERD");
    // Put back before the assertion, because a failing ASSERT leaves the test at once and would
    // leave this global flag set for later tests.
    GeneratingDocuments = false;
    ASSERT_NE(generated, nullptr);
    EXPECT_EQ(generated->ERDDocument()->Diagram(1)->DiagramTitle, "Main");
    EXPECT_EQ(asked, 2) << "documents made without the user are not asked about";
    EXPECT_TRUE(boxes->seen.empty());
    DiagramCommandHooks.EditDiagramParameters.Unregister();
}

TEST_F(ERDWindowTest, SavedModelReopensWithItsShapesRecordAndRules)
{
    TERDForm *form = newWindow("CLAS");
    ASSERT_NE(form, nullptr);
    TERDDoc &doc = *form->ERDDocument();
    TERDView &view = *form->ERDView();
    doc.Rec.ShowEvents = true;
    doc.Rec.SQLKeyNotation = 3;
    doc.Rec.PresentationRules = true;
    // The text before the first # is the rule's name: after reopening, Rules()[0].RuleName has to
    // be "Public".
    doc.SetRulesText("Public#A#Access,Equals,public;");
    for (const char *name : {"Order", "Customer"}) {
        std::unique_ptr<TDgmShape> shape = view.CreateShape(kEntityType);
        shape->SetEntryName(name);
        shape->SetDisplayName(name);
        // Order spans 50 to 150 across and Customer 250 to 350, so the two boxes stand side by
        // side with a gap of 100.
        shape->fExtentRect = name[0] == 'O' ? SRect{50, 50, 150, 110} : SRect{250, 50, 350, 110};
        // The centre is derived from the rectangle, so it is calculated after fExtentRect is set.
        shape->CalcCenter();
        ASSERT_TRUE(doc.AddShapeToDiagram(shape, true));
    }
    // The shape was made above as kEntityType, so a static_cast is enough here. After reopening, a
    // dynamic_cast checks that the file gave back the same class.
    auto *order = static_cast<TEntity *>(doc.FindShapeByEntryName("Order"));
    order->AddInterface("IPrintable", SRect{160, 70, 172, 82}, 2);
    const std::string file = path("Orders.cls");
    doc.SaveAsFile(platform::FilePath::fromFileSystem(file), false);
    ASSERT_FALSE(doc.HasChanges());
    frame->MenuClick();
    EXPECT_FALSE(enabled(30)); // saved and unchanged
    EXPECT_TRUE(enabled(32));
    // The form is the widget inside an MDI subwindow, so its parent is what has to be closed.
    form->parentWidget()->close();
    QApplication::processEvents();
    // Without this check the lookup after OpenOld could find the document that was never closed,
    // and nothing would have been read from the file.
    ASSERT_EQ(openedERD(file), nullptr);

    // The path is built with fromRecorded here and with fromFileSystem in openedERD; the lookup
    // works only if both give the same path for this name.
    frame->OpenOld(platform::FilePath::fromRecorded(file), false);
    TERDDoc *read = openedERD(file);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->itsFileType, "CLAS");
    EXPECT_TRUE(read->Rec.ShowEvents);
    EXPECT_EQ(read->Rec.SQLKeyNotation, 3);
    EXPECT_EQ(read->Rules()[0].RuleName, "Public");
    auto *reread = dynamic_cast<TEntity *>(read->FindShapeByEntryName("Order"));
    ASSERT_NE(reread, nullptr);
    EXPECT_EQ(reread->fExtentRect, (SRect{50, 50, 150, 110}));
    // Interfaces are numbered from 1, unlike Rules(), whose first entry is 0.
    EXPECT_EQ(reread->InterfaceName(1), "IPrintable");
    EXPECT_NE(read->FindShapeByEntryName("Customer"), nullptr);
    // Reading a model must not count as a change, or closing an untouched file would offer to save
    // it.
    EXPECT_FALSE(read->HasChanges());
    EXPECT_NE(dynamic_cast<TERDForm *>(read->fMainForm), nullptr);
}

TEST_F(ERDWindowTest, PresentationSubmenuFollowsKindAndNotation)
{
    // One window per case; presentation is the state expected of both 1855 and 1856.
    struct Case {
        const char *type;
        std::int16_t method;
        bool presentation;
    };
    const Case cases[] = {{"CLAS", Notation::UML, true},
                          {"CLAS", Notation::OMT, false},
                          {"MERD", Notation::Chen, false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + std::to_string(c.method));
        TERDForm *form = newWindow(c.type);
        ASSERT_NE(form, nullptr);
        // Set after the window exists, whatever notation it started with, so the menu has to
        // follow the document's present Method.
        form->ERDDocument()->Method = c.method;
        frame->MenuClick();
        EXPECT_EQ(enabled(1855), c.presentation);
        EXPECT_EQ(enabled(1856), c.presentation);
        // Only the enhanced data model has the key presentations and the physical model.
        EXPECT_FALSE(enabled(1858));
        EXPECT_FALSE(enabled(1853));
        // The Properties and drawing commands wait for their makers.
        EXPECT_FALSE(enabled(855));
        EXPECT_TRUE(enabled(853));
        // Closes this case's window so that the next pass has only its own window for the menu to
        // follow.
        closeAll();
    }
}

TEST_F(ERDWindowTest, DocumentCommandsOfOtherPartsAreOffUntilRegistered)
{
    TERDForm *form = newWindow("CLAS");
    ASSERT_NE(form, nullptr);
    // Document Defaults is registered with the class model parts; taken away, it stands for any
    // command another part has not registered yet.
    ServiceReplacement documentDefaults;
    documentDefaults.Replacing([] { UnregisterERDDocumentCommand(854); });
    frame->MenuClick();
    EXPECT_FALSE(enabled(854));
    // The diagram reports are always offered in class and data models; until their part is
    // registered, choosing one says so (below).
    EXPECT_TRUE(enabled(520));
    EXPECT_TRUE(enabled(526));
    EXPECT_TRUE(enabled(533));
    int ran = 0;
    // The handler only counts its calls, so the test can tell an enabled item from a command that
    // really reaches its handler.
    documentDefaults.Replace(RegisterERDDocumentCommand, 854, [&ran](TERDDoc &, CommandNumber) { ++ran; });
    frame->MenuClick();
    EXPECT_TRUE(enabled(854));
    form->ERDDocument()->DoMenuCommand(854);
    EXPECT_EQ(ran, 1);
    // Unregistered and called anyway: a clear message, nothing else.
    boxes->seen.clear();
    // Calls the document directly, as the menu would. The recorder must hold exactly one box
    // before its text is read, and that text has to name the menu path of the command.
    form->ERDDocument()->DoMenuCommand(520);
    ASSERT_EQ(boxes->seen.size(), 1u);
    EXPECT_NE(boxes->seen[0].text.find("not available"), std::string::npos);
    EXPECT_NE(boxes->seen[0].text.find("Report > Verify > Diagram..."), std::string::npos) << boxes->seen[0].text;
}

// The pop-up's Duplicate Diagram is the main menu's Duplicate: on when it is on, and chosen there
// it duplicates the diagram.
TEST_F(ERDWindowTest, PopupDuplicateDiagramDuplicatesTheDiagram)
{
    TERDForm *form = newWindow("CLAS");
    ASSERT_NE(form, nullptr);
    TERDDoc &doc = *form->ERDDocument();
    const std::int16_t before = doc.CountDiagrams();
    // The caller owns the menu, so the unique_ptr deletes it at the end of the test.
    std::unique_ptr<QMenu> menu(form->MakePopupMenu(SPoint{0, 0}));
    QAction *duplicate = nullptr;
    for (QAction *item : menu->actions())
        if (item->text() == QStringLiteral("Duplicate Diagram"))
            duplicate = item;
    ASSERT_NE(duplicate, nullptr);
    // Checks the main menu's command first: if it were off, the pop-up item being on would no
    // longer be the same state.
    ASSERT_TRUE(enabled(364));
    EXPECT_TRUE(duplicate->isEnabled());
    duplicate->trigger();
    EXPECT_EQ(doc.CountDiagrams(), before + 1);
}

TEST_F(ERDWindowTest, SizeDialogCountsShapesByKind)
{
    TERDForm *form = newWindow("MERD");
    ASSERT_NE(form, nullptr);
    TERDDoc &doc = *form->ERDDocument();
    // Two entities, one relation and one connection: the dialog should show 2, 1 and 1, and 4
    // objects in all.
    for (std::int16_t type : {std::int16_t(kEntityType), std::int16_t(kEntityType), std::int16_t(kRelationType),
                              std::int16_t(kConnectionType)}) {
        std::unique_ptr<TDgmShape> shape = form->ERDView()->CreateShape(type);
        ASSERT_TRUE(doc.AddShapeToDiagram(shape, true));
    }
    // Only the name is set and nothing is saved; the dialog is expected to show this path as text.
    doc.fFilename = platform::FilePath::fromFileSystem("/tmp/Sales.erd");
    TERDDocSize dialog;
    dialog.Init(doc);
    EXPECT_EQ(dialog.CountShown("Entities/Classes in Document:"), 2);
    EXPECT_EQ(dialog.CountShown("Relations in Document:"), 1);
    EXPECT_EQ(dialog.CountShown("Conections in Document:"), 1);
    EXPECT_EQ(dialog.CountShown("Objects in Document:"), 4);
    EXPECT_EQ(dialog.CountShown("Number of Diagrams:"), 1);
    EXPECT_EQ(dialog.LocationStr->toPlainText(), QStringLiteral("/tmp/Sales.erd"));
}

TEST_F(ERDWindowTest, BackgroundDialogVariants)
{
    TERDForm *form = newWindow("CLAS");
    ASSERT_NE(form, nullptr);
    TERDDoc &doc = *form->ERDDocument();
    // The second argument chooses the variant; both dialogs are built on the same document so that
    // their swatches can be compared.
    TBackgroundColorERD plain(doc, false);
    TBackgroundColorERD booch(doc, true);
    EXPECT_EQ(plain.windowTitle(), QStringLiteral("Default Background Color"));
    for (int slot : {1, 2, 3, 4, 6, 28})
        EXPECT_NE(plain.Swatch(slot), nullptr) << slot;
    // Swatch gives null for a slot that the variant leaves out: slot 3 is there in the plain
    // dialog and missing in this one, while slot 2 is in both.
    EXPECT_EQ(booch.Swatch(3), nullptr);
    EXPECT_NE(booch.Swatch(2), nullptr);
}

} // namespace

namespace {

// A double click on a Table of Contents object line opens the Properties of the object of that
// name, selected alone; a name that several objects bear only says so.
TEST_F(ERDWindowTest, TableOfContentsDoubleClickOpensTheObjectsProperties)
{
    TERDForm *form = newWindow("CLAS");
    ASSERT_NE(form, nullptr);
    TERDDoc &doc = *form->ERDDocument();
    TERDView &view = *form->ERDView();
    std::int16_t left = 50;
    // Order occurs twice on purpose, to get a name that stands for more than one object. The left
    // edges run 50, 250, 450, so the shapes do not overlap.
    for (const char *name : {"Order", "Customer", "Order"}) {
        std::unique_ptr<TDgmShape> shape = view.CreateShape(kEntityType);
        shape->SetEntryName(name);
        shape->SetDisplayName(name);
        shape->fExtentRect = SRect{left, 50, std::int16_t(left + 100), 110};
        shape->CalcCenter();
        ASSERT_TRUE(doc.AddShapeToDiagram(shape, true));
        left = std::int16_t(left + 200);
    }
    std::vector<const TDgmShape *> opened;
    // Replaces the Properties command with a recorder. It stores the selected shape, or null
    // unless exactly one is selected, so a wrong or multiple selection shows up in opened.
    const auto properties = ReplaceFor(RegisterERDViewCommand, 855,
                                       [&opened](TERDView &v, CommandNumber, bool) -> std::unique_ptr<TCommand> {
                                           const TMultiDoc &d = *v.MultiDoc;
                                           opened.push_back(d.SingleSelected ? d.SelectedShape : nullptr);
                                           return nullptr;
                                       });
    frame->MenuClick();

    TPackageList &contents = form->PackageList();
    contents.ClickAt(2, 5); // opens the diagram's row
    ASSERT_FALSE(contents.Rows().empty());
    const PackageRow &row = contents.Rows().front();
    ASSERT_TRUE(row.Open);
    auto lineOf = [&row](const std::string &name) {
        for (std::size_t i = 0; i < row.Objects.size(); ++i)
            if (row.Objects[i] == name)
                return int(i) + 2; // the row itself is line 1
        return 0;
    };
    const int customer = lineOf("Customer");
    const int orders = lineOf("Order~");
    ASSERT_GT(customer, 0);
    ASSERT_GT(orders, 0) << "two objects named Order share one line, marked";

    contents.ClickAt(60, 5 + (customer - 1) * TPackageList::kLineHeight);
    form->PackageViewImageDblClick();
    ASSERT_EQ(opened.size(), 1u) << "the Properties command ran";
    EXPECT_EQ(opened[0], doc.FindShapeByDisplayName("Customer"));

    // Empties the record so that the single box counted below can only come from this double
    // click.
    boxes->seen.clear();
    contents.ClickAt(60, 5 + (orders - 1) * TPackageList::kLineHeight);
    form->PackageViewImageDblClick();
    // The count stays at 1 from the Customer step, so the shared name did not run the command
    // again.
    EXPECT_EQ(opened.size(), 1u) << "no Properties for a name of several objects";
    ASSERT_EQ(boxes->seen.size(), 1u);
    EXPECT_NE(boxes->seen[0].text.find("Multiple diagram objects have this name."), std::string::npos);
}

} // namespace

// Class unit code (546) is offered for a selected class only when its namespace lets code be
// generated.
TEST_F(ERDWindowTest, ClassUnitCodeNeedsANamespaceThatGeneratesCode)
{
    TERDForm *form = newWindow("CLAS");
    ASSERT_NE(form, nullptr);
    TERDDoc &doc = *form->ERDDocument();
    // The dictionary below lists the bare name "Orders.cls" while the document has the full path,
    // so the two are matched without the directory.
    doc.fFilename = platform::FilePath::fromFileSystem(path("Orders.cls"));
    // A local object, so its slot has to be released at the end of the test, before the dictionary
    // is destroyed.
    TDataDoc dictionary("MDIC");
    ResetDocumentSlots();
    dictionary.fDocumentReferences.push_back({"Orders.cls", "CLAS"});
    // Called after the list is edited directly and before InitDocRef, so that the dictionary works
    // with the new entry.
    dictionary.DocumentReferencesChanged();
    ASSERT_TRUE(dictionary.InitDocRef());
    // Matches the part before the colon in the class name "Sales:Order" below; this is what ties
    // the class to the namespace whose flags are switched.
    dictionary.fNamespaces[1].Name = "Sales";
    dictionary.fDefaults.NumberOfCodeFolders = 1;
    RegisterDictionaryLinkParts();
    // An empty handler is enough: the command must be registered to be offered, and this test
    // never runs it.
    const auto generateTable = ReplaceFor(RegisterERDDocumentCommand, 546, [](TERDDoc &, CommandNumber) {});
    const std::int16_t keptLanguage = CurrentLanguage;
    CurrentLanguage = 1;
    std::unique_ptr<TDgmShape> shape = form->ERDView()->CreateShape(kEntityType);
    shape->SetEntryName("Sales:Order");
    shape->SetDisplayName("Sales:Order");
    // The address is taken before the call because AddShapeToDiagram receives the unique_ptr
    // itself by reference and can take the shape out of it.
    TDgmShape *order = shape.get();
    ASSERT_TRUE(doc.AddShapeToDiagram(shape, true));
    form->ERDView()->SelectShape(*order, true);
    // Brings the document's own selection state in line with the view's selection, which the menu
    // needs to see a selected class.
    doc.UpdateSelectionState();
    NamespaceRec &sales = dictionary.fNamespaces[1];
    for (const bool generate : {false, true}) {
        SCOPED_TRACE(generate ? "generate" : "read-only");
        // The two flags move together: read-only without generation, then generation without
        // read-only. The test therefore covers these two combinations and not either flag alone.
        sales.ReadOnly = !generate;
        sales.Generate = generate;
        frame->MenuClick();
        EXPECT_EQ(enabled(546), generate);
    }
    CurrentLanguage = keptLanguage;
    ReleaseDocumentSlot(&dictionary);
}

// A class model saved under a name in any script is the one its dictionary lists, whether the list
// records the name with its letters as references (as this build writes it) or as the raw bytes an
// older build wrote: its code commands are offered, and its dictionary type is found.
TEST_F(ERDWindowTest, AModelNamedInAnyScriptIsTheOneItsDictionaryLists)
{
    TERDForm *form = newWindow("CLAS");
    ASSERT_NE(form, nullptr);
    TERDDoc &doc = *form->ERDDocument();
    const std::int16_t keptLanguage = CurrentLanguage;
    CurrentLanguage = 1;
    RegisterDictionaryLinkParts();
    const auto generateCode = ReplaceFor(RegisterERDDocumentCommand, 542, [](TERDDoc &, CommandNumber) {});
    // Latin, Cyrillic, Greek and Chinese letters, and an accented letter with a character beyond
    // U+FFFF, which takes four bytes in UTF-8.
    const char *names[] = {"Orders.cls", "\u0417\u0430\u043c\u043e\u0432\u043b\u0435\u043d\u043d\u044f.cls",
                           "\u03a0\u03b1\u03c1\u03b1\u03b3\u03b3\u03b5\u03bb\u03af\u03b5\u03c2.cls", "\u6ce8\u6587.cls",
                           "Caf\u00e9 \U0001F600.cls"};
    for (const char *name : names) {
        for (const bool older : {false, true}) {
            SCOPED_TRACE(std::string(name) + (older ? " (raw bytes)" : " (references)"));
            // The bare name, as a dictionary entry holds it; the document gets the full path in
            // the temporary directory on the next line.
            const platform::FilePath file = platform::FilePath::fromFileSystem(name);
            doc.fFilename = platform::FilePath::fromFileSystem(path(name));
            // recorded() may give no value, so it is checked before it is dereferenced for the
            // entry.
            const std::optional<std::string> recorded = file.recorded();
            ASSERT_TRUE(recorded.has_value());
            // Each pass has a dictionary of its own with a single entry, so a match cannot come
            // from the other way of writing the name.
            TDataDoc dictionary("MDIC");
            ResetDocumentSlots();
            dictionary.fDocumentReferences.push_back({older ? file.bytes() : *recorded, "CLAS"});
            dictionary.DocumentReferencesChanged();
            ASSERT_TRUE(dictionary.InitDocRef());
            EXPECT_EQ(doc.DictionaryFileType(), "CLAS");
            frame->MenuClick();
            EXPECT_TRUE(enabled(542));
            // Has to happen inside the loop, because this pass's dictionary is destroyed at the
            // closing brace.
            ReleaseDocumentSlot(&dictionary);
        }
    }
    CurrentLanguage = keptLanguage;
}

// Batch code (542) is offered for the languages whose batch dialog exists: the class languages, SQL
// and Ada (its dialog chooses the selected classes, all, or one namespace).
TEST_F(ERDWindowTest, BatchCodeIsOfferedForTheLanguagesWithABatchDialog)
{
    TERDForm *form = newWindow("CLAS");
    ASSERT_NE(form, nullptr);
    TERDDoc &doc = *form->ERDDocument();
    doc.fFilename = platform::FilePath::fromFileSystem(path("Orders.cls"));
    TDataDoc dictionary("MDIC");
    ResetDocumentSlots();
    dictionary.fDocumentReferences.push_back({"Orders.cls", "CLAS"});
    dictionary.DocumentReferencesChanged();
    ASSERT_TRUE(dictionary.InitDocRef());
    RegisterDictionaryLinkParts();
    const auto generateCode = ReplaceFor(RegisterERDDocumentCommand, 542, [](TERDDoc &, CommandNumber) {});
    const std::int16_t keptLanguage = CurrentLanguage;
    struct Case {
        std::int16_t language;
        bool offered;
    };
    for (const Case &c : std::vector<Case>{{1, true}, {3, true}, {6, true}, {11, true}, {9, false}, {10, false}}) {
        SCOPED_TRACE(c.language);
        // The language is a global that the menu takes into account on the next MenuClick, so one
        // window and one dictionary serve all the cases.
        CurrentLanguage = c.language;
        frame->MenuClick();
        EXPECT_EQ(enabled(542), c.offered);
    }
    CurrentLanguage = keptLanguage;
    ReleaseDocumentSlot(&dictionary);
}

// Only the presentation rules that have a name are offered, each enabled with the submenu.
TEST_F(ERDWindowTest, OnlyNamedPresentationRulesAreOffered)
{
    TERDForm *form = newWindow("CLAS");
    ASSERT_NE(form, nullptr);
    // One rule only, so the first rule's item, 1901, has a name to show and the second, 1902, has
    // none.
    form->ERDDocument()->SetRulesText("Public#A#Access,Equals,public;");
    frame->MenuClick();
    QAction *named = frame->MenuItemForCommand(1901);
    QAction *unnamed = frame->MenuItemForCommand(1902);
    ASSERT_NE(named, nullptr);
    // The item for a rule without a name still exists and is merely hidden, so the visibility
    // check below needs a real item to look at.
    ASSERT_NE(unnamed, nullptr);
    EXPECT_TRUE(named->isVisible());
    EXPECT_TRUE(named->isEnabled());
    // The item's caption is the rule's name, taken from the rules text set above.
    EXPECT_EQ(named->text(), QStringLiteral("Public"));
    EXPECT_FALSE(unnamed->isVisible());
}
