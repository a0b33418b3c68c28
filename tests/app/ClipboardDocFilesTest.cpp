/*
 * Tests that the private clipboard is kept in one file per group of document kinds and can be read
 * back from it. A save opens a new document window, gives it the clipboard's diagram place and
 * settings, pastes with command 105, writes the file and closes the window. A load reads the file
 * into a windowless document, selects all and copies with command 104. Fake makers and scripted
 * diagram handlers stand in for the real documents and note what ran, and the configuration folder
 * is a temporary one.
 */
#include "AppTestSupport.h"
#include "DocumentTestSupport.h"

#include "app/clipboard/ClipboardDocFiles.h"
#include "app/clipboard/PrivateClipboard.h"
#include "app/core/DocumentFactory.h"
#include "app/core/FrameDocuments.h"
#include "app/printing/PrinterSetup.h"
#include "app/services/DiagramDocumentApi.h"
#include "platform/CodePage.h"
#include "support/TestSupport.h"
#include "runtime/services/ServiceTable.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTemporaryDir>

#include <map>

namespace {

using apptest::BoxRecorder;

// A diagram document of the test: its shapes are the payload text, its current diagram and its
// settings are plain fields that its scripted diagram interface reads and writes.
class ModelDocument : public doctest::SampleDocument {
public:
    explicit ModelDocument(std::string type) : SampleDocument(std::move(type)) {}
    // The base here is SampleDocument, not ScriptedDocument, so the same rule is repeated: no
    // filled diagram slot, no interface.
    DiagramDocumentApi *DiagramApi() override { return apptest::Diagram.AnyRegistered() ? &fDiagram : nullptr; }
    apptest::ScriptedDiagramApi fDiagram{*this};
    // What the CurrentDiagram handler reports as the source of a save.
    DiagramPlace current{1, "Context", 1, 1};
    // Receives what SetFirstDiagram and SetPageCount write, apart from `current`, so a test can
    // compare what was sent with what arrived.
    DiagramPlace first;
    std::map<std::string, std::string> settings;
};

ModelDocument &model(TDocument &document)
{
    // A cast to a reference throws std::bad_cast for another type of document, so a mix-up fails
    // the test right here.
    return dynamic_cast<ModelDocument &>(document);
}

// Copy (104): the view's shapes become a new private clipboard, and the copy then saves the
// clipboard file as the replace commands do. Paste (105): the private clipboard's shapes go into
// the view's document.
class ClipboardCommand : public TCommand {
public:
    ClipboardCommand(CommandNumber number, TView *view, int *saves) : TCommand(number, view), fSaves(saves) {}
    void Doit() override
    {
        ModelDocument &target = model(*fView->fDocument);
        // Any number other than 105 is treated as a copy.
        if (fCommandNumber == 105) {
            target.payload = model(*ClipboardView->fDocument).payload;
            return;
        }
        auto *copy = new ModelDocument(target.itsFileType);
        // Takes the copy out of App's document list, which the tests expect to be empty after a
        // save or a load.
        App->RemoveDocument(copy);
        copy->fForClipboard = true;
        copy->payload = target.payload;
        auto *view = new TView(copy, nullptr);
        copy->fView = view;
        App->SetClipboard(view, target.itsFileType);
        // Counted before the save is tried. During a load the nested save is turned away, yet the
        // copy still shows up as 1.
        ++*fSaves;
        SaveClipboardDoc();
    }
    int *fSaves;
};

class ClipboardFiles : public apptest::FrameFixture {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(config.isValid());
        keptConfig = qgetenv("XDG_CONFIG_HOME");
        // Set before the options are created, because the clipboard files are looked up in the
        // folder of the options file. Set later, the test could work in the user's own
        // configuration.
        qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
        // Comes before all the handlers below, since its reset empties the diagram script.
        FrameFixture::SetUp();
        CreateAppOptions();
        AppOptions->Name = "Ann Example";
        AppOptions->MaintainClipboardFile = true;
        InstallDocumentCommands();
        for (auto [window, kind] :
             {std::pair{DocumentWindowKind::ProcessModel, "MDFD"}, std::pair{DocumentWindowKind::DataModel, "MERD"}}) {
            const std::string type = kind;
            // The type is captured by value: the maker runs long after this turn of the loop and
            // its local string have ended.
            fakes.Replace(RegisterDocumentWindowKind, window, [this, type](QWidget *) {
                auto *made = new TDocumentWindow;
                auto document = std::make_unique<ModelDocument>(type);
                auto view = std::make_unique<TView>(document.get(), made->Image());
                made->SetDocument(std::move(document), std::move(view));
                // One entry per window made, which shows whether a save went through the maker and
                // whether a load left it alone.
                newWindows.push_back(type);
                return made;
            });
        }
        for (std::int16_t kind : {DocumentKind::ProcessModel, DocumentKind::DataModel})
            fakes.Replace(RegisterDocumentKind, kind, [](TDocument *, std::int16_t) {
                // Makes the document a file is read into. Both kinds are constructed as "MDFD".
                return std::unique_ptr<TDocument>(std::make_unique<ModelDocument>("MDFD"));
            });
        // A document read from a file has no window, so this gives it a view whose image widget is
        // a child of the frame.
        apptest::Diagram.ReadyHiddenModel.Replace(
            [](TDocument &document, QWidget *frame) { document.fView = new TView(&document, new QWidget(frame)); });
        apptest::Diagram.CurrentDiagram.Replace([](TDocument &d) { return model(d).current; });
        apptest::Diagram.SetFirstDiagram.Replace([](TDocument &d, std::int16_t number, const std::string &title) {
            model(d).first.number = number;
            model(d).first.title = title;
        });
        apptest::Diagram.SetPageCount.Replace([](TDocument &d, std::int16_t across, std::int16_t down) {
            model(d).first.pagesAcross = across;
            model(d).first.pagesDown = down;
        });
        // Looking up a key that is missing adds it to the map with an empty value, so a read can
        // make the source's settings grow.
        apptest::Diagram.GetSetting.Replace(
            [](TDocument &d, const std::string &key) { return model(d).settings[key]; });
        apptest::Diagram.SetSetting.Replace([this](TDocument &d, const std::string &key, const std::string &value) {
            model(d).settings[key] = value;
            // Notes each call, so a key set twice counts twice toward the expected totals.
            copiedKeys.push_back(key);
        });
        apptest::Diagram.MakeClipboardCommand.Replace([this](TView &view, CommandNumber number) {
            // Noted when the command is requested, whether or not it is run afterwards.
            commands.push_back(number);
            return std::unique_ptr<TCommand>(std::make_unique<ClipboardCommand>(number, &view, &copies));
        });
        apptest::Diagram.AllShapesExtent.Replace([](TDocument &) { return SRect{0, 0, 300, 400}; });
        // Select-all goes into the same list as 0, which lets a test check its place relative to
        // the commands: {0, 104} is select, then copy.
        apptest::Diagram.SelectAll.Replace([this](TView &) { commands.push_back(0); });
    }

    void TearDown() override
    {
        // The clipboard and the windows go first, while the frame, App and the fakes still exist.
        DropPrivateClipboard();
        // subWindowList returns its own list, so deleting the windows does not disturb the loop.
        for (QMdiSubWindow *sub : frame->MdiArea()->subWindowList())
            delete sub;
        fakes.Restore();
        AppOptions.reset();
        FrameFixture::TearDown();
        // qgetenv gives a null array for an unset variable and an empty one for a variable set to
        // nothing, so isNull restores either case as it was.
        if (keptConfig.isNull())
            qunsetenv("XDG_CONFIG_HOME");
        else
            qputenv("XDG_CONFIG_HOME", keptConfig);
    }

    // Puts a copy of a document of `type` with these shapes on the private clipboard, as a copy
    // command does (without its save).
    ModelDocument &copyToClipboard(const std::string &type, const std::string &shapes)
    {
        auto *copy = new ModelDocument(type);
        App->RemoveDocument(copy);
        copy->fForClipboard = true;
        copy->payload = shapes;
        // Differs in every field from the default place {1, "Context", 1, 1}, so a value that was
        // not carried over shows up.
        copy->current = {7, "Orders", 3, 2};
        // The "0" shows that values are copied and not just switched on. ShowAttributes is there
        // to be left out when a process model is written.
        copy->settings = {{"Smoothing", "1"}, {"ConfineObjects", "0"}, {"ShowAttributes", "1"}};
        auto *view = new TView(copy, nullptr);
        copy->fView = view;
        App->SetClipboard(view, type);
        return *copy;
    }

    QString clipFile(const char *name) const
    {
        return QFileInfo(QString::fromStdString(GetOptionFileName())).dir().filePath(QLatin1String(name));
    }

    QTemporaryDir config;
    QByteArray keptConfig;
    std::vector<std::string> newWindows;
    std::vector<std::string> copiedKeys;
    std::vector<CommandNumber> commands;
    // Commands hold this counter's address and raise it through the pointer.
    int copies = 0;
    // Remembers the makers it replaced, so that Restore in TearDown can put them back for later
    // tests.
    ServiceReplacement fakes;
};

TEST_F(ClipboardFiles, CopiedShapesSurviveInTheKindsFileAndComeBackWithTheirDiagram)
{
    const struct {
        const char *type;
        const char *file;
        const char *writtenAs;
        std::size_t keys;
    } cases[] = {{"MDFD", "clipDoc.dfd", "MDFD", 7},
                 {"CLAS", "clipDoc.erd", "MERD", 33},
                 {"MERD", "clipDoc.erd", "MERD", 33}};
    // CLAS and MERD share clipDoc.erd, and a CLAS clipboard is written as a MERD document. The
    // lists, counter and file are cleared on each turn so that one case cannot pass on the results
    // of the one before.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.type);
        BoxRecorder boxes;
        newWindows.clear();
        copiedKeys.clear();
        commands.clear();
        copies = 0;
        QFile::remove(clipFile(c.file));
        copyToClipboard(c.type, "three shapes");

        SaveClipboardDoc();
        EXPECT_FALSE(ClipboardFileBusy);
        ASSERT_TRUE(QFileInfo::exists(clipFile(c.file)));
        EXPECT_TRUE(ClipboardDocExists(c.type));
        EXPECT_EQ(newWindows, std::vector<std::string>{c.writtenAs}) << "written through the kind's New command";
        // The clipboard was filled directly, without a command, so the paste into the new document
        // is the only one requested.
        EXPECT_EQ(commands, std::vector<CommandNumber>{105});
        EXPECT_EQ(copiedKeys.size(), c.keys);
        EXPECT_TRUE(frame->MdiArea()->subWindowList().isEmpty()) << "the writing window is closed";
        EXPECT_EQ(App->fDocumentList.size(), 0u);
        EXPECT_TRUE(boxes.seen.empty());

        // A later run: nothing on the private clipboard until the file is read back.
        DropPrivateClipboard();
        commands.clear();
        LoadClipboardDoc(c.type);
        EXPECT_FALSE(ClipboardFileBusy);
        ASSERT_NE(ClipboardView, nullptr);
        ModelDocument &pasted = model(*ClipboardView->fDocument);
        EXPECT_EQ(pasted.payload, "three shapes");
        EXPECT_EQ(commands, (std::vector<CommandNumber>{0, 104})) << "all shapes selected, then copied";
        EXPECT_EQ(copies, 1);
        // The list was not cleared after the save, so the one entry is the save's window and the
        // load added none.
        EXPECT_EQ(newWindows.size(), 1u) << "the copy made while reading did not write the file again";
        EXPECT_EQ(App->fDocumentList.size(), 0u) << "the file's document is gone";
        EXPECT_TRUE(boxes.seen.empty());
    }
}

TEST_F(ClipboardFiles, WrittenDocumentTakesTheCurrentDiagramAndTheKindsSettings)
{
    ModelDocument *written = nullptr;
    // Replaces the fixture's handler but still stores the pages, as the checks on `first` below
    // need them.
    apptest::Diagram.SetPageCount.Replace([&written](TDocument &d, std::int16_t across, std::int16_t down) {
        written = &model(d);
        model(d).first.pagesAcross = across;
        model(d).first.pagesDown = down;
    });
    copyToClipboard("MDFD", "shapes");
    std::map<std::string, std::string> settings;
    DiagramPlace first;
    // Read what the new document received before its window closes.
    apptest::Diagram.MakeClipboardCommand.Replace([&](TView &view, CommandNumber) {
        // Copied by value, because the document is gone by the time SaveClipboardDoc returns.
        settings = model(*view.fDocument).settings;
        first = model(*view.fDocument).first;
        // The place and settings have arrived by now, so an empty command can end the paste
        // without losing anything the test checks.
        return std::unique_ptr<TCommand>();
    });
    SaveClipboardDoc();
    // Only compared with null: the document it points to was closed along with its window.
    ASSERT_NE(written, nullptr);
    EXPECT_EQ(first.number, 7);
    EXPECT_EQ(first.title, "Orders");
    EXPECT_EQ(first.pagesAcross, 3);
    EXPECT_EQ(first.pagesDown, 2);
    EXPECT_EQ(settings["Smoothing"], "1");
    EXPECT_EQ(settings["ConfineObjects"], "0");
    // Uses count because operator[] would insert the missing key.
    EXPECT_EQ(settings.count("ShowAttributes"), 0u) << "a data model setting is not a process model's";
}

TEST_F(ClipboardFiles, WithTheOptionOffOrWhileBusyTheFilesAreNotTouched)
{
    copyToClipboard("MDFD", "shapes");
    AppOptions->MaintainClipboardFile = false;
    SaveClipboardDoc();
    EXPECT_FALSE(QFileInfo::exists(clipFile("clipDoc.dfd")));

    AppOptions->MaintainClipboardFile = true;
    ClipboardFileBusy = true;
    SaveClipboardDoc();
    EXPECT_FALSE(QFileInfo::exists(clipFile("clipDoc.dfd")));
    ClipboardFileBusy = false;

    // The same save with both obstacles removed. It shows that the files were missing above
    // because of the option and the busy flag, not because of the setup.
    SaveClipboardDoc();
    ASSERT_TRUE(QFileInfo::exists(clipFile("clipDoc.dfd")));
    TView *kept = ClipboardView;
    // Each turn has a single obstacle. With false the option is off and the flag clear; with true
    // the option is on but the flag is set.
    for (bool option : {false, true}) {
        AppOptions->MaintainClipboardFile = option;
        ClipboardFileBusy = option;
        LoadClipboardDoc("MDFD");
        EXPECT_EQ(ClipboardView, kept);
        EXPECT_TRUE(commands.size() == 1) << "only the paste of the write ran";
    }
    ClipboardFileBusy = false;
    // The loop left the option on and the flag is now clear, so only the kind can be what stops
    // this load.
    LoadClipboardDoc("MDIC");
    EXPECT_EQ(ClipboardView, kept) << "no clipboard file for dictionaries";
}

TEST_F(ClipboardFiles, AFailedWriteLeavesNoStaleFileAndSaysSo)
{
    BoxRecorder boxes;
    {
        // Plants a file from an earlier copy, so the test can tell a removed file from one that
        // was never there.
        QFile old(clipFile("clipDoc.dfd"));
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("objects of an earlier copy");
    }
    copyToClipboard("MDFD", std::string(4000, 'x'));
    {
        // The 4000 characters of shapes cannot fit in 1000 bytes, so the write fails partway. The
        // limit ends with the block, before the checks run.
        qvtest::ScopedFileSizeLimit full(1000);
        SaveClipboardDoc();
    }
    EXPECT_FALSE(QFileInfo::exists(clipFile("clipDoc.dfd"))) << "a later paste must not get the earlier copy";
    EXPECT_FALSE(ClipboardFileBusy);
    ASSERT_EQ(boxes.seen.size(), 1u);
    EXPECT_NE(boxes.seen[0].text.find("clipDoc.dfd"), std::string::npos);
    // The filter matches any file name containing "clipDoc", so a leftover with an added prefix or
    // suffix is caught too.
    EXPECT_EQ(QDir(QFileInfo(clipFile("clipDoc.dfd")).path()).entryList(QDir::Files).filter("clipDoc").size(), 0)
        << "no temporary file is left behind";
    EXPECT_TRUE(frame->MdiArea()->subWindowList().isEmpty());
}

TEST_F(ClipboardFiles, AnUnreadableFileIsReportedAndTheClipboardStays)
{
    BoxRecorder boxes;
    {
        QFile bad(clipFile("clipDoc.dfd"));
        ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
        bad.write("not a document");
    }
    TDocument &kept = copyToClipboard("MDFD", "kept shapes");
    LoadClipboardDoc("MDFD");
    // Compares addresses: the very same document must still be on the clipboard, not an equal
    // copy.
    EXPECT_EQ(ClipboardView->fDocument, &kept);
    // The failure comes before select-all and copy, so neither was requested.
    EXPECT_TRUE(commands.empty());
    ASSERT_EQ(boxes.seen.size(), 1u);
    EXPECT_NE(boxes.seen[0].text.find("UNREADABLE DOCUMENT"), std::string::npos);
    EXPECT_FALSE(ClipboardFileBusy);
}

TEST_F(ClipboardFiles, AKindWithoutTheDiagramInterfaceSaysClipboardFilesAreNotAvailable)
{
    copyToClipboard("MDFD", "shapes");
    // Emptying the script makes DiagramApi return null, also for the document already on the
    // clipboard.
    apptest::Diagram = apptest::DiagramScript{};
    BoxRecorder boxes;
    SaveClipboardDoc();
    EXPECT_FALSE(QFileInfo::exists(clipFile("clipDoc.dfd")));
    EXPECT_TRUE(newWindows.empty()) << "no document is made for the file";
    ASSERT_EQ(boxes.seen.size(), 1u);
    EXPECT_NE(boxes.seen[0].text.find("NOT AVAILABLE"), std::string::npos);
    EXPECT_FALSE(ClipboardFileBusy);
}

} // namespace
