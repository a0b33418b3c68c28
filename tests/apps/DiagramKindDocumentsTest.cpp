// What each diagram kind's document decides in the parts every kind's document shares: the
// settings and colours a new document starts with, and in the wired program the report items
// (which numbers the kind runs as a report, which items wait for the dictionary to list the
// diagram and which only for their report), and a class model's stereotype lines through XML.

#include "apps/TemporaryProgramHome.h"
#include "apps/WiredProgram.h"

#include "app/core/AppGlobals.h"
#include "app/core/TApp.h"
#include "app/core/TDocumentWindow.h"
#include "app/core/TFrameForm.h"
#include "classmodel/model/TERDDoc.h"
#include "classmodel/view/TERDView.h"
#include "classmodel/window/TERDForm.h"
#include "diagram/model/ShapeIterators.h"
#include "diagram/model/TMultiDoc.h"
#include "diagram/view/DiagramWidget.h"
#include "platform/CodePage.h"
#include "shapes/classes/TEntity.h"
#include "classmodel/services/ERDCommandHooks.h"
#include "diagram/commands/DiagramReportCommands.h"
#include "reports/text/TDDTextCom.h"
#include "objecttask/object/TOBJDoc.h"
#include "objecttask/task/TTaskDoc.h"
#include "screen/document/TScreenDoc.h"
#include "statemodel/document/TSTDDoc.h"
#include "structured/dfd/TDFDDoc.h"
#include "structured/sc/TSCDoc.h"
#include "runtime/services/ServiceTable.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QImage>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace diagramkinddocumentstest {

struct NewDocument {
    const char *kind;
    std::function<std::unique_ptr<TMultiDoc>()> make;
    // DoubleClickDescriptions, GridOn, PerpendicularLines, CenterAttachments, NamesCling.
    std::array<bool, 5> drawing;
    // One slot of each colour table with the colour the kind gives it.
    int lineSlot;
    RGBColor line;
    int fillSlot;
    RGBColor fill;
};

template <class Document, class Init>
std::function<std::unique_ptr<TMultiDoc>()> maker(Init init)
{
    return [init] {
        auto document = std::make_unique<Document>();
        (document.get()->*init)(0);
        return std::unique_ptr<TMultiDoc>(std::move(document));
    };
}

TEST(DiagramKindDocuments, NewDocumentsStartWithTheirKindsDrawingSettingsAndColours)
{
    const std::array<bool, 5> rightAngles{false, true, true, false, false};
    const std::array<bool, 5> framework{true, false, false, true, true};
    const std::array<bool, 5> freeEnds{true, false, false, false, true};
    const std::vector<NewDocument> table{
        {"task", maker<TTaskDoc>(&TTaskDoc::ITaskDoc), rightAngles, 6, StoredColor(128, 0, 128), 10,
         StoredColor(240, 255, 240)},
        {"state", maker<TSTDDoc>(&TSTDDoc::ISTDDoc), rightAngles, 3, StoredColor(255, 0, 0), 4,
         StoredColor(198, 255, 255)},
        {"class", maker<TERDDoc>(&TERDDoc::IERDDoc), rightAngles, 29, StoredColor(255, 0, 0), 6,
         StoredColor(225, 225, 225)},
        {"object", maker<TOBJDoc>(&TOBJDoc::IOBJDoc), freeEnds, 9, StoredColor(128, 0, 128), 3,
         StoredColor(198, 255, 255)},
        {"data flow", maker<TDFDDoc>(&TDFDDoc::IDFDDoc), framework, 6, StoredColor(255, 0, 255), 10,
         StoredColor(225, 225, 225)},
        {"structure chart", maker<TSCDoc>(&TSCDoc::ISCDoc), freeEnds, 22, StoredColor(128, 0, 128), 12,
         StoredColor(225, 225, 225)},
        {"screen",
         maker<TScreenDoc>(&TScreenDoc::IScreenDoc),
         {false, false, false, true, true},
         5,
         StoredColor(0, 0, 255),
         9,
         StoredColor(225, 225, 225)},
    };
    for (const NewDocument &c : table) {
        SCOPED_TRACE(c.kind);
        const std::unique_ptr<TMultiDoc> document = c.make();
        const std::array<bool, 5> drawing{document->DoubleClickDescriptions, document->GridOn,
                                          document->PerpendicularLines, document->CenterAttachments,
                                          document->NamesCling};
        EXPECT_EQ(drawing, c.drawing);
        EXPECT_EQ(document->DefaultColor[std::size_t(c.lineSlot - 1)], c.line);
        EXPECT_EQ(document->BackgroundColor[std::size_t(c.fillSlot - 1)], c.fill);
        // The slots the kind names no colour for keep the framework's black lines and white fills.
        EXPECT_EQ(document->DefaultColor[30 - 1], kStoredBlack);
        EXPECT_EQ(document->BackgroundColor[30 - 1], kStoredWhite);
    }
}

struct KindReports {
    const char *newCommand;
    // Run as reports by the document.
    std::vector<CommandNumber> reports;
    // Enabled only while the current dictionary lists the diagram.
    std::vector<CommandNumber> dictionaryListed;
    // Enabled whenever their report is there.
    std::vector<CommandNumber> plain;
};

const std::vector<KindReports> &kinds()
{
    static const std::vector<KindReports> table{
        {"NewTaskCmd", {518, 519, 520, 526, 532, 533, 881, 882, 856}, {518, 519}, {520, 526, 533}},
        {"NewObjCmd", {518, 519, 520, 526, 532, 533, 501}, {518, 519, 501}, {520, 526, 533}},
        {"NewDesignCmd", {518, 519, 520, 532, 533, 501, 502, 503, 510, 856}, {518, 519}, {520, 533}},
        {"NewScreenCmd", {518, 519, 520, 532, 533}, {518, 519}, {520, 533}},
        // Verifying and balancing a data flow read the flows' entries.
        {"NewDFDCmd", {518, 519, 520, 526, 532, 533}, {518, 519, 520, 526}, {533}},
    };
    return table;
}

// Every report number any of the kinds offers.
constexpr CommandNumber kAllReports[] = {501, 502, 503, 510, 518, 519, 520, 526, 532, 533, 856, 881, 882};

TMultiDoc *openNewDiagram(TFrameForm &frame, const char *command)
{
    // The new document's dialogs (Diagram Parameters, the method) answered OK.
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [] {
        if (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget()))
            dialog->accept();
    });
    closer.start(5);
    frame.NewChild(command);
    closer.stop();
    auto *window = qobject_cast<TDocumentWindow *>(frame.ActiveDocumentWindow());
    return window ? AsMultiDoc(window->Document()) : nullptr;
}

bool contains(const std::vector<CommandNumber> &numbers, CommandNumber number)
{
    return std::find(numbers.begin(), numbers.end(), number) != numbers.end();
}

TEST(DiagramKindDocuments, EachKindRunsItsOwnReportNumbersAndNoOthers)
{
    TemporaryProgramHome home;
    std::unique_ptr<TFrameForm> frame = StartWiredProgram();
    auto ran = std::make_shared<std::vector<CommandNumber>>();
    ServiceReplacement reports;
    for (CommandNumber n : kAllReports)
        reports.Replace(RegisterDiagramReportCommand, n,
                        [ran](TMultiDoc &, CommandNumber number) { ran->push_back(number); });
    for (const KindReports &kind : kinds()) {
        SCOPED_TRACE(kind.newCommand);
        TMultiDoc *document = openNewDiagram(*frame, kind.newCommand);
        ASSERT_NE(document, nullptr);
        for (CommandNumber n : kAllReports) {
            ran->clear();
            document->DoMenuCommand(n);
            EXPECT_EQ(*ran, contains(kind.reports, n) ? std::vector<CommandNumber>{n} : std::vector<CommandNumber>{})
                << n;
        }
    }
    reports.Restore();
    CloseWiredProgram(frame);
}

TEST(DiagramKindDocuments, ListedItemsWaitForTheDictionaryAndSayWhy)
{
    TemporaryProgramHome home;
    std::unique_ptr<TFrameForm> frame = StartWiredProgram();
    ServiceReplacement reports;
    for (CommandNumber n : kAllReports)
        reports.Replace(RegisterDiagramReportCommand, n, [](TMultiDoc &, CommandNumber) {});
    for (const KindReports &kind : kinds()) {
        SCOPED_TRACE(kind.newCommand);
        TMultiDoc *document = openNewDiagram(*frame, kind.newCommand);
        ASSERT_NE(document, nullptr);
        for (const bool listed : {false, true}) {
            document->ListedInDictionary = listed;
            document->ListedInRequirements = listed;
            document->DoSetupMenus();
            for (CommandNumber n : kind.dictionaryListed) {
                QAction *item = frame->MenuItemForCommand(n);
                ASSERT_NE(item, nullptr) << n;
                EXPECT_EQ(item->isEnabled(), listed) << n;
                // A grey item says what to do to have the diagram listed.
                EXPECT_EQ(item->statusTip().isEmpty(), listed) << n;
            }
            for (CommandNumber n : kind.plain) {
                QAction *item = frame->MenuItemForCommand(n);
                ASSERT_NE(item, nullptr) << n;
                EXPECT_TRUE(item->isEnabled()) << n;
                EXPECT_TRUE(item->statusTip().isEmpty()) << n;
            }
            QAction *requirements = frame->MenuItemForCommand(532);
            ASSERT_NE(requirements, nullptr);
            EXPECT_EQ(requirements->isEnabled(), listed);
        }
    }
    reports.Restore();
    CloseWiredProgram(frame);
}

// The Report menu's items 518–533 of each kind, with no dictionary or requirement document open:
// with the diagram unlisted and listed, and with the diagram reports there and missing.
struct ReportItems {
    const char *newCommand;
    std::vector<CommandNumber> unlisted;
    std::vector<CommandNumber> listed;
    std::vector<CommandNumber> reportsMissing;
};

void listDiagram(TMultiDoc &document, bool listed)
{
    document.ListedInDictionary = listed;
    document.ListedInRequirements = listed;
    if (auto *model = dynamic_cast<TERDDoc *>(&document))
        model->ReferencedByRqtDoc = listed;
}

// The items the document enables from all grey, the diagram listed or not (the program's own menu
// set-up would take the listing from the open dictionary and requirement documents, of which there
// are none here).
std::vector<CommandNumber> enabledReportItems(TFrameForm &frame, TMultiDoc &document, bool listed)
{
    frame.DisableCommands();
    listDiagram(document, listed);
    document.DoSetupMenus();
    std::vector<CommandNumber> enabled;
    for (CommandNumber n = 518; n <= 533; ++n) {
        if (QAction *item = frame.MenuItemForCommand(n); item && item->isEnabled())
            enabled.push_back(n);
    }
    return enabled;
}

TEST(DiagramKindDocuments, ReportItemsAreEnabledByEachKindAsTheDiagramIsListed)
{
    const std::vector<ReportItems> table{
        {"NewTaskCmd", {520, 526, 533}, {518, 519, 520, 526, 532, 533}, {}},
        {"NewObjCmd", {520, 526, 533}, {518, 519, 520, 526, 532, 533}, {}},
        {"NewDesignCmd", {520, 533}, {518, 519, 520, 532, 533}, {}},
        {"NewScreenCmd", {520, 533}, {518, 519, 520, 532, 533}, {}},
        {"NewDFDCmd", {533}, {518, 519, 520, 526, 532, 533}, {}},
        // Class and data models offer the diagram reports always; without a dictionary nothing
        // references them for Merge and Verify Dictionary References.
        {"NewClassCmd", {520, 526, 533}, {520, 526, 532, 533}, {520, 526, 533}},
        {"NewERDCmd", {520, 526, 533}, {520, 526, 532, 533}, {520, 526, 533}},
        // State models wait for a current dictionary or requirement document, not for a listing.
        {"NewStateModelCmd", {520, 526, 528, 533}, {520, 526, 528, 533}, {528}},
    };
    TemporaryProgramHome home;
    std::unique_ptr<TFrameForm> frame = StartWiredProgram();
    for (const ReportItems &kind : table) {
        SCOPED_TRACE(kind.newCommand);
        TMultiDoc *document = openNewDiagram(*frame, kind.newCommand);
        ASSERT_NE(document, nullptr);
        EXPECT_EQ(enabledReportItems(*frame, *document, false), kind.unlisted);
        EXPECT_EQ(enabledReportItems(*frame, *document, true), kind.listed);
        {
            ServiceReplacement missing;
            for (CommandNumber n : {518, 519, 520, 526, 532, 533})
                missing.Replacing([n] {
                    UnregisterDiagramReportCommand(n);
                    UnregisterERDDocumentCommand(n);
                    UnregisterTextReportRoutine(n);
                });
            EXPECT_EQ(enabledReportItems(*frame, *document, true), kind.reportsMissing);
        }
        EXPECT_EQ(enabledReportItems(*frame, *document, true), kind.listed);
    }
    CloseWiredProgram(frame);
}

void settleDiagramEvents()
{
    QElapsedTimer clock;
    clock.start();
    do
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    while (clock.elapsed() < 30);
}

std::map<std::int16_t, const TEntity *> classesById(TMultiDoc &doc)
{
    std::map<std::int16_t, const TEntity *> classes;
    ShapeWalk walk;
    TDgmShape *shape = nullptr;
    while (EachDocumentShapeDo(doc, walk, shape))
        if (const auto *entity = dynamic_cast<const TEntity *>(shape))
            classes[entity->fIdentifier] = entity;
    return classes;
}

// A saved class model's stereotyped classes through Document To XML and Document From XML in the
// wired program: the model read back holds the same class records and shows the same boxes,
// stereotype lines included, at once (not only after it is saved and opened again).
TEST(DiagramKindDocuments, StereotypedClassesComeBackFromXmlWithTheirStereotypeLines)
{
    TemporaryProgramHome home;
    std::unique_ptr<TFrameForm> frame = StartWiredProgram();
    ASSERT_NE(openNewDiagram(*frame, "NewClassCmd"), nullptr);
    auto *form = qobject_cast<TERDForm *>(frame->ActiveDocumentWindow());
    ASSERT_NE(form, nullptr);
    TERDDoc *doc = form->ERDDocument();
    ASSERT_EQ(doc->Method, Notation::UML);
    struct Made {
        const char *name;
        const char *stereotype;
        SRect extent;
    };
    // Plain stereotypes, one with the "_" that is not shown, none, and texts that are markup in XML
    // or beyond ASCII.
    const Made made[] = {{"Order", "entity", {40, 40, 160, 140}},    {"Clerk", "_control", {200, 40, 320, 140}},
                         {"Plain", "", {360, 40, 480, 140}},         {"Markup", "a & <b>", {40, 200, 160, 300}},
                         {"Section", "x]]>y", {200, 200, 320, 300}}, {"Accent", "R\xE9sum\xE9", {360, 200, 480, 300}}};
    for (const Made &m : made) {
        std::unique_ptr<TDgmShape> shape = form->ERDView()->ChooseShape(ERDTool::Entity);
        shape->fExtentRect = m.extent;
        shape->CalcCenter();
        shape->SetDisplayName(m.name);
        shape->SetEntryName(m.name);
        shape->SetStereoType(m.stereotype);
        ASSERT_TRUE(doc->AddShapeToDiagram(shape, true));
    }
    // The model as the user has it: saved, and opened again from its file.
    const QString path = home.filePath(QStringLiteral("work/Classes.CLS"));
    doc->SaveAsFile(platform::FilePath::fromQString(path), false);
    for (QMdiSubWindow *sub : frame->MdiArea()->subWindowList())
        delete sub;
    settleDiagramEvents();
    frame->OpenOld(platform::FilePath::fromRecorded(platform::toCp1252(path)), false);
    form = qobject_cast<TERDForm *>(frame->ActiveDocumentWindow());
    ASSERT_NE(form, nullptr);
    doc = form->ERDDocument();
    const std::string xml = platform::toCp1252(home.filePath(QStringLiteral("work/Classes_cls.xml")));
    doc->WriteToXML(xml);
    App->DocumentFromXML(platform::FilePath::fromFileSystem(xml));
    frame->DoIdle();
    settleDiagramEvents();
    auto *back = qobject_cast<TERDForm *>(frame->ActiveDocumentWindow());
    ASSERT_NE(back, nullptr);
    ASSERT_NE(back, form);
    TERDDoc *read = back->ERDDocument();

    const auto before = classesById(*doc);
    const auto after = classesById(*read);
    ASSERT_EQ(before.size(), std::size(made));
    ASSERT_EQ(after.size(), before.size());
    for (const auto &[id, was] : before) {
        SCOPED_TRACE(was->Name(false));
        ASSERT_EQ(after.count(id), 1u);
        const TEntity *is = after.at(id);
        EXPECT_EQ(is->StereoTypeText(), was->StereoTypeText());
        EXPECT_EQ(is->GetStereoType(), was->GetStereoType());
        EXPECT_EQ(is->fShowStereotype, was->fShowStereotype);
        EXPECT_EQ(is->fMethod, was->fMethod);
        EXPECT_EQ(is->fClassType, was->fClassType);
        EXPECT_TRUE(is->fExtentRect == was->fExtentRect);
    }
    EXPECT_EQ(after.begin()->second->GetStereoType(), "<<entity>>");

    // The two pictures, in windows of one size scrolled to the top left, are the same.
    for (TERDForm *window : {form, back}) {
        window->parentWidget()->resize(900, 600);
        window->ERDView()->ForceRedraw();
    }
    frame->DoIdle();
    settleDiagramEvents();
    const QRect boxes(form->ERDView()->DiagramToImage(SPoint{30, 30}),
                      form->ERDView()->DiagramToImage(SPoint{490, 310}));
    const QImage wasPicture = form->Diagram()->Picture()->grab(boxes).toImage();
    const QImage isPicture = back->Diagram()->Picture()->grab(boxes).toImage();
    ASSERT_FALSE(wasPicture.isNull());
    EXPECT_TRUE(wasPicture == isPicture);
    CloseWiredProgram(frame);
}

} // namespace diagramkinddocumentstest
