// Documents opened read-only in the wired program, as the user meets them: an edit they cannot
// keep is refused with one "READONLY DOCUMENT" box (the arrow keys, Alignment, recolouring), and
// File > Save As, which the messages about read-only files point to, is offered; File > Save on
// one holding changes says why they cannot go to its file. The files are never changed.

#include "apps/FirstStartQuestions.h"
#include "apps/TemporaryProgramHome.h"
#include "apps/WiredProgram.h"

#include "app/core/AppGlobals.h"
#include "app/core/CommandNumbers.h"
#include "app/core/TApp.h"
#include "app/core/TDocumentWindow.h"
#include "app/core/TFrameForm.h"
#include "app/documents/DocumentSlots.h"
#include "classmodel/model/TERDDoc.h"
#include "classmodel/view/TERDView.h"
#include "classmodel/window/TERDForm.h"
#include "diagram/model/ShapeIterators.h"
#include "diagram/view/DiagramWidget.h"
#include "dictionary/document/TDictDoc.h"
#include "platform/CodePage.h"
#include "shapes/base/ShapeTypes.h"
#include "shapes/states/TState.h"
#include "runtime/messages/MsgB.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QFile>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace apptest;

namespace readonlymenustest {

std::string fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string();
}

class ReadOnlyMenus : public ::testing::Test {
protected:
    void SetUp() override { frame = StartWiredProgram(); }
    void TearDown() override { CloseWiredProgram(frame); }

    QString work(const QString &name) const { return home.filePath("work/" + name); }

    // A new document of the kind, its window active.
    TDocument *makeNew(const char *command)
    {
        FirstStartQuestionsTurnedDown dialogs;
        frame->NewChild(command);
        auto *window = qobject_cast<TDocumentWindow *>(frame->ActiveDocumentWindow());
        EXPECT_NE(window, nullptr) << command;
        return window ? window->Document() : nullptr;
    }

    void saveAndClose(TDocument &document, const QString &name)
    {
        document.SaveAsFile(platform::FilePath::fromQString(work(name)), false);
        for (QMdiSubWindow *sub : frame->MdiArea()->subWindowList())
            delete sub;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    TDocument *openReadOnly(const QString &name)
    {
        frame->OpenOld(platform::FilePath::fromRecorded(platform::toCp1252(work(name))), true);
        TDocument *document = App ? App->FindOpenDocument(platform::toCp1252(work(name))) : nullptr;
        EXPECT_NE(document, nullptr) << name.toStdString();
        EXPECT_TRUE(document && document->fReadOnly) << name.toStdString();
        return document;
    }

    bool offered(CommandNumber number)
    {
        frame->DoIdle();
        const QAction *item = frame->MenuItemForCommand(number);
        return item && item->isEnabled();
    }

    // The menu item chosen as the user chooses it; a dialog it opens is cancelled.
    void choose(CommandNumber number)
    {
        QTimer closer;
        QObject::connect(&closer, &QTimer::timeout, [] {
            if (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget()))
                dialog->reject();
        });
        closer.start(5);
        frame->DoIdle();
        QAction *item = frame->MenuItemForCommand(number);
        ASSERT_NE(item, nullptr) << number;
        ASSERT_TRUE(item->isEnabled()) << number;
        item->trigger();
        QCoreApplication::processEvents();
    }

    static bool saidReadOnly(const BoxRecorder &boxes)
    {
        return boxes.seen.size() == 1 && boxes.seen[0].text.find("READONLY DOCUMENT") != std::string::npos;
    }

    TemporaryProgramHome home; // first: set up before, and set back after, all the rest
    std::unique_ptr<TFrameForm> frame;
};

std::vector<SRect> classExtents(TMultiDoc &doc)
{
    std::vector<SRect> extents;
    ShapeWalk walk;
    TDgmShape *shape = nullptr;
    while (EachDocumentShapeDo(doc, walk, shape))
        if (shape->Typ == kEntityType)
            extents.push_back(shape->fExtentRect);
    return extents;
}

TEST_F(ReadOnlyMenus, AReadOnlyClassModelRefusesArrowKeysAlignmentAndColoursAndOffersSaveAs)
{
    auto *made = dynamic_cast<TERDDoc *>(makeNew("NewClassCmd"));
    ASSERT_NE(made, nullptr);
    auto *form = qobject_cast<TERDForm *>(frame->ActiveDocumentWindow());
    ASSERT_NE(form, nullptr);
    for (const auto &[name, extent] :
         {std::pair{"Order", SRect{100, 100, 200, 160}}, std::pair{"Line", SRect{300, 180, 400, 240}}}) {
        std::unique_ptr<TDgmShape> shape = form->ERDView()->ChooseShape(ERDTool::Entity);
        shape->fExtentRect = extent;
        shape->SetEntryName(name);
        ASSERT_TRUE(made->AddShapeToDiagram(shape, true));
    }
    saveAndClose(*made, "Classes.CLS");
    const std::string before = fileBytes(work("Classes.CLS"));

    auto *doc = dynamic_cast<TERDDoc *>(openReadOnly("Classes.CLS"));
    ASSERT_NE(doc, nullptr);
    form = qobject_cast<TERDForm *>(frame->ActiveDocumentWindow());
    ASSERT_NE(form, nullptr);
    form->ERDView()->SelectAll();
    doc->UpdateSelectionState();
    const std::vector<SRect> kept = classExtents(*doc);
    ASSERT_EQ(kept.size(), 2u);

    // The arrow keys, Alignment (Align Left chosen, had the palette been shown) and a colour.
    {
        BoxRecorder boxes;
        QKeyEvent right(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
        QApplication::sendEvent(form->Diagram(), &right);
        EXPECT_TRUE(saidReadOnly(boxes)) << (boxes.seen.empty() ? "no box" : boxes.seen[0].text);
    }
    for (const CommandNumber number : {CommandNumber(896), CommandNumber(126)}) {
        SCOPED_TRACE(number);
        BoxRecorder boxes;
        boxes.answers = {BoxAnswer::Ok};
        choose(number);
        EXPECT_TRUE(saidReadOnly(boxes)) << (boxes.seen.empty() ? "no box" : boxes.seen[0].text);
    }
    App->CommitLastCommand();
    const std::vector<SRect> after = classExtents(*doc);
    ASSERT_EQ(after.size(), kept.size());
    for (std::size_t i = 0; i < kept.size(); ++i)
        EXPECT_TRUE(after[i] == kept[i]) << i;
    EXPECT_FALSE(doc->HasChanges());

    // Save As is offered; Save only once there is something to say about.
    EXPECT_TRUE(offered(cmdSaveAs));
    EXPECT_FALSE(offered(cmdSave));
    doc->BumpChangeCount();
    EXPECT_TRUE(offered(cmdSave));
    {
        BoxRecorder boxes;
        choose(cmdSave);
        ASSERT_EQ(boxes.seen.size(), 1u);
        EXPECT_NE(boxes.seen[0].text.find("is open read only, so its changes cannot be saved to it.  They are kept "
                                          "and can be saved in another file with Save As."),
                  std::string::npos)
            << boxes.seen[0].text;
    }
    EXPECT_TRUE(doc->HasChanges());
    doc->fChangeCount = 0;
    EXPECT_TRUE(fileBytes(work("Classes.CLS")) == before);
}

TEST_F(ReadOnlyMenus, AReadOnlyDictionaryOffersSaveAsAndItsSaveSaysWhy)
{
    for (const auto &[command, name] :
         {std::pair{"NewDDCmd", QStringLiteral("Dict.DD")}, std::pair{"NewTeamDDCmd", QStringLiteral("Team.TDD")}}) {
        SCOPED_TRACE(command);
        TDocument *made = makeNew(command);
        ASSERT_NE(made, nullptr);
        saveAndClose(*made, name);
        const std::string before = fileBytes(work(name));
        auto *doc = dynamic_cast<TDictDoc *>(openReadOnly(name));
        ASSERT_NE(doc, nullptr);
        EXPECT_TRUE(offered(cmdSaveAs));
        EXPECT_FALSE(offered(cmdSave));
        ASSERT_NE(doc->AddEntry("Zeta"), nullptr);
        doc->BumpChangeCount();
        EXPECT_TRUE(offered(cmdSave));
        {
            BoxRecorder boxes;
            choose(cmdSave);
            ASSERT_EQ(boxes.seen.size(), 1u);
            EXPECT_NE(boxes.seen[0].text.find("is open read only, so its changes cannot be saved to it"),
                      std::string::npos)
                << boxes.seen[0].text;
        }
        EXPECT_TRUE(doc->HasChanges());
        doc->fChangeCount = 0;
        for (QMdiSubWindow *sub : frame->MdiArea()->subWindowList())
            delete sub;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(fileBytes(work(name)) == before);
    }
}

// Every command that would change a document of each read-only kind, chosen from its menu: one
// "READONLY DOCUMENT" box each, no change counted (so Exit has nothing to ask about), and the
// file never changed. Diagrams: Diagram > New, Duplicate, Delete, Lock and Unlock All Diagrams,
// and a state model's Generate > Table; dictionaries and requirements: Replace, Apply
// Namespace, Document Defaults and Default Colors.
struct ReadOnlyWalkKind {
    const char *newCommand;
    const char *file;
    std::vector<CommandNumber> refused;
    std::int16_t method = 0; // a diagram's method, when it matters to a command (0: the kind's own)
};

TEST_F(ReadOnlyMenus, EachReadOnlyKindRefusesItsChangingCommandsWithTheOneBox)
{
    const std::vector<ReadOnlyWalkKind> kinds{
        {"NewClassCmd", "Walk.CLS", {350, 364, 361, 2634, 2635}},
        {"NewStateModelCmd", "Walk.STD", {350, 364, 361, 2634, 543}, kMealyMethod},
        {"NewDDCmd", "Walk.DD", {402, 408, 854, 1809}},
        {"NewTeamDDCmd", "Walk.TDD", {402, 408, 854, 1809}},
        {"NewRqtCmd", "Walk.RQT", {402, 408, 854}},
    };
    for (const ReadOnlyWalkKind &kind : kinds) {
        SCOPED_TRACE(kind.newCommand);
        TDocument *made = makeNew(kind.newCommand);
        ASSERT_NE(made, nullptr);
        if (auto *diagram = dynamic_cast<TMultiDoc *>(made)) {
            // A second diagram, so that Delete is offered; a state model whose diagrams make tables.
            diagram->AddDiagram(0, "Second", 0);
            if (kind.method != 0)
                diagram->Method = kind.method;
        } else if (auto *dictionary = dynamic_cast<TDictDoc *>(made)) {
            ASSERT_NE(dictionary->AddEntry("Alpha"), nullptr);
        }
        const QString name = QString::fromLatin1(kind.file);
        saveAndClose(*made, name);
        const std::string before = fileBytes(work(name));
        ASSERT_FALSE(before.empty());

        TDocument *doc = openReadOnly(name);
        ASSERT_NE(doc, nullptr);
        if (auto *dictionary = dynamic_cast<TDictDoc *>(doc)) {
            EXPECT_NE(dictionary->FindEntryID("Alpha"), 0);
        }
        for (const CommandNumber number : kind.refused) {
            SCOPED_TRACE(number);
            // As the user comes back to the window after each box, with the entry selected.
            if (auto *sub = qobject_cast<QMdiSubWindow *>(doc->fMainForm->parentWidget()))
                frame->MdiArea()->setActiveSubWindow(sub);
            if (auto *dictionary = dynamic_cast<TDictDoc *>(doc)) {
                // Selected as a click in the list selects it; the menus follow the selection.
                dictionary->SelectAllEntries();
                frame->DisableCommands();
                dictionary->DoSetupMenus();
            }
            BoxRecorder boxes;
            boxes.answers = {BoxAnswer::Ok};
            choose(number);
            EXPECT_TRUE(saidReadOnly(boxes)) << (boxes.seen.empty() ? "no box" : boxes.seen[0].text);
            if (App)
                App->CommitLastCommand();
            EXPECT_FALSE(doc->HasChanges());
        }
        if (auto *diagram = dynamic_cast<TMultiDoc *>(doc)) {
            EXPECT_EQ(diagram->CountDiagrams(), 2);
            for (std::int16_t d = 1; d <= 2; ++d) {
                if (const DgmRec *record = diagram->UsedDiagram(d)) {
                    EXPECT_FALSE(record->Locked) << d;
                }
            }
        }
        {
            BoxRecorder boxes;
            for (QMdiSubWindow *sub : frame->MdiArea()->subWindowList())
                delete sub;
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            EXPECT_TRUE(boxes.seen.empty()) << boxes.seen[0].text;
        }
        EXPECT_TRUE(fileBytes(work(name)) == before);
    }
}

// Report > Merge from a diagram whose dictionary is open read-only: refused with the one box
// before anything is asked or counted; the dictionary's file is never changed.
TEST_F(ReadOnlyMenus, AMergeIntoAReadOnlyDictionaryIsRefusedAndCountsNothing)
{
    TDocument *dictionary = makeNew("NewDDCmd");
    ASSERT_NE(dictionary, nullptr);
    saveAndClose(*dictionary, "Merge.DD");
    const std::string before = fileBytes(work("Merge.DD"));
    auto *doc = dynamic_cast<TDictDoc *>(openReadOnly("Merge.DD"));
    ASSERT_NE(doc, nullptr);

    auto *model = dynamic_cast<TERDDoc *>(makeNew("NewClassCmd"));
    ASSERT_NE(model, nullptr);
    auto *form = qobject_cast<TERDForm *>(frame->ActiveDocumentWindow());
    ASSERT_NE(form, nullptr);
    std::unique_ptr<TDgmShape> shape = form->ERDView()->ChooseShape(ERDTool::Entity);
    shape->fExtentRect = SRect{100, 100, 200, 160};
    shape->SetEntryName("Order");
    ASSERT_TRUE(model->AddShapeToDiagram(shape, true));
    {
        BoxRecorder boxes;
        boxes.answers = {BoxAnswer::Ok};
        model->ListedInDictionary = true;
        EXPECT_EQ(CurrentDictionaryDocument(), doc) << "the read-only dictionary is the current one";
        model->DoMenuCommand(519);
        QCoreApplication::processEvents();
        frame->DoIdle();
        if (App)
            App->CompleteCommand(SPoint{});
        EXPECT_TRUE(saidReadOnly(boxes)) << (boxes.seen.empty() ? "no box" : boxes.seen[0].text);
    }
    EXPECT_FALSE(doc->HasChanges());
    EXPECT_EQ(doc->FindEntryID("Order"), 0);
    model->fChangeCount = 0;
    for (QMdiSubWindow *sub : frame->MdiArea()->subWindowList())
        delete sub;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(fileBytes(work("Merge.DD")) == before);
}

} // namespace readonlymenustest
