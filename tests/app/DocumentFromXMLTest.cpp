/*
 * Tests the import of documents from XML files, from the rule that derives a file name up to the
 * dialog run by the command. The tests write small XML files into a temporary folder, import them,
 * and then look at App's document list, the recorded message boxes and global flags that must be
 * back at rest. XMLModelDocument and XMLModelWindow stand in for a diagram kind, so the fixture
 * installs them before a test imports anything. The last tests use the same document class to open
 * a saved model without a window and to repeat an XML export over the open documents.
 */
#include "AppTestSupport.h"

#include "../runtime/ModalHelper.h"

#include "app/core/CommandNumbers.h"
#include "app/core/TDocumentFromXMLDlg.h"
#include "app/core/DocumentFactory.h"
#include "app/core/DocumentFromXML.h"
#include "app/documents/DocumentSlots.h"
#include "app/core/FrameDocuments.h"
#include "app/options/AppOptions.h"
#include "platform/CodePage.h"
#include "runtime/files/Folders.h"
#include "runtime/xml/XMLNode.h"
#include "runtime/services/ServiceTable.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTemporaryDir>

#include <stdexcept>

#include <sys/stat.h>

using namespace apptest;

namespace {

// A diagram kind as a later subsystem registers it: it reads the element's "DocumentInfo" and the
// text of its "Title" child, and writes that title after the common head.
class XMLModelDocument : public TDocument {
public:
    explicit XMLModelDocument(std::string type) : TDocument(std::move(type)) {}
    void ReadFromXML(TXMLNode &element) override
    {
        // The check comes before any field is set, so a "Broken" element leaves a document with an
        // empty title and no change counted. The exception's text ends up in the message box that
        // the damaged file test looks for.
        if (element.FindChild("Broken"))
            throw std::runtime_error("damaged element");
        if (const TXMLNode *info = element.FindChild("DocumentInfo"))
            ReadDocumentInfoXML(*info);
        if (const TXMLNode *title = element.FindChild("Title"))
            fTitle = title->GetValue();
        // An imported document counts as changed until it is saved. The command test relies on
        // this when it expects HasChanges() to be false for the one document that was saved under
        // a derived name.
        BumpChangeCount();
    }
    // Writes nothing and only counts the calls, which is all the repeated export test needs to see
    // which documents were reached.
    void WriteToXML(const std::string &) override { ++fWrites; }
    void DoWrite() override
    {
        TDocument::DoWrite();
        // The title goes out as bare bytes without a length, so it must stay the last thing in the
        // file: DoRead() takes everything that is left as the title.
        if (fFile)
            fFile->writeBytes(fTitle);
    }
    // Reads back what DoWrite() wrote. The head has to be dealt with by ValidDocument() first,
    // because the rest of the file is then taken as the title.
    void DoRead() override
    {
        if (!ValidDocument())
            return;
        // A document saved with an empty title has nothing after its head and ends here. The test
        // of invisible models uses exactly that to get a file its reader refuses.
        if (fFile->bytesLeft() == 0)
            throw std::runtime_error("no title");
        fTitle = fFile->readByteString(fFile->bytesLeft());
    }
    std::string fTitle;
    int fWrites = 0;
};

// A window around an XMLModelDocument, made the way a window factory must deliver it: with
// document and view already set.
class XMLModelWindow : public TDocumentWindow {
public:
    explicit XMLModelWindow(const std::string &type)
    {
        auto document = std::make_unique<XMLModelDocument>(type);
        document->IDocument();
        // The view gets a plain pointer to the document. It stays valid when SetDocument() takes
        // over both, since moving a unique_ptr does not move the object it owns.
        auto view = std::make_unique<TView>(document.get(), Image());
        SetDocument(std::move(document), std::move(view));
    }
};

class DocumentFromXML : public FrameFixture {
protected:
    void SetUp() override
    {
        FrameFixture::SetUp();
        ResetDocumentSlots();
        // Options are thrown away and made anew, so that a box ticked in one test cannot change
        // what the next one sees.
        AppOptions.reset();
        CreateAppOptions();
        InstallDocumentCommands();
        RegisterDocumentFileCommands();
        fakes.Replace(RegisterDocumentWindowKind, DocumentWindowKind::ProcessModel, [this](QWidget *) {
            ++windowsMade;
            return new XMLModelWindow("MDFD");
        });
        // The import dialog starts in this folder when it is given no path, so the command lists
        // the files a test has written.
        LastDialogFolder = platform::FilePath::fromQString(dir.path());
    }
    void TearDown() override
    {
        for (QMdiSubWindow *sub : frame->MdiArea()->subWindowList())
            delete sub;
        fakes.Restore();
        LastDialogFolder = {};
        ResetDocumentSlots();
        AppOptions.reset();
        FrameFixture::TearDown();
    }
    std::string folder() const { return platform::toCp1252(dir.path()); }
    // Writes a file below the temporary folder and returns its full path in code page 1252.
    // Missing folders are made on the way, so "nested/Deep_dfd.xml" works as a name. The file is
    // closed on return, before a caller can import it.
    std::string write(const QString &name, const std::string &text)
    {
        const QString path = dir.filePath(name);
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text.data(), qint64(text.size()));
        return platform::toCp1252(path);
    }
    // The title is put in as it is, without escaping, so it must not hold characters such as "<"
    // or "&".
    static std::string model(const std::string &title)
    {
        return "<DFDDocument><Title>" + title + "</Title></DFDDocument>";
    }
    std::vector<XMLModelDocument *> models() const
    {
        std::vector<XMLModelDocument *> found;
        for (TDocument *d : App->fDocumentList) {
            if (auto *m = dynamic_cast<XMLModelDocument *>(d))
                found.push_back(m);
        }
        return found;
    }
    QTemporaryDir dir;
    int windowsMade = 0;
    // The window and document kinds the tests stand in for, put back by TearDown().
    ServiceReplacement fakes;
};

// Joins the texts of all boxes for searching. The bar between them keeps a phrase from being found
// across the end of one box and the start of the next.
std::string messages(const BoxRecorder &boxes)
{
    std::string all;
    for (const BoxRequest &box : boxes.seen)
        all += box.text + "|";
    return all;
}

} // namespace

// Only the last underscore counts, so "a_b_tsk.XML" keeps its first one and becomes "a_b.tsk", and
// the ending .XML may be in capitals. Without an underscore, or with nothing after it as in
// "ending_.xml", the result is empty, which means untitled.
TEST(DocumentFromXMLNames, TheTextAfterTheLastUnderscoreOfTheFileNameBecomesTheExtension)
{
    const std::pair<const char *, const char *> cases[] = {
        {"/p/Model_sc.xml", "/p/Model.sc"},
        {"/p/Model_dfd.xml", "/p/Model.dfd"},
        {"/p/a_b_tsk.XML", "/p/a_b.tsk"},
        {"/p/notes.xml", ""},
        {"/p/ending_.xml", ""},
        // An "_" in a folder's name is no kind: the document stays untitled, in its own folder.
        {"/p/my_models/notes.xml", ""},
    };
    for (const auto &[xml, name] : cases)
        EXPECT_EQ(NameFromXMLFile(xml), name) << xml;
}

TEST_F(DocumentFromXML, EachDocumentElementMakesADocumentAndOthersAreReportedAndSkipped)
{
    BoxRecorder boxes;
    // Two good elements surround an unknown one and one whose kind is known but not available.
    // That "Second" is still imported shows that neither of them stops the file.
    const std::string path = write("two.xml", "<Documents>" + model("First")
                                                  + "<FooDocument/>"
                                                    "<SCDocument/>"
                                                  + model("Second") + "</Documents>");
    TDocument *last = DocumentsFromXMLFile(path);
    // Must be an ASSERT: the lines below call front() and back(), which need a list that is not
    // empty.
    ASSERT_EQ(models().size(), 2u);
    EXPECT_EQ(last, models().front()) << "the newest document is the last one made";
    EXPECT_EQ(models().front()->fTitle, "Second");
    EXPECT_EQ(models().back()->fTitle, "First");
    EXPECT_TRUE(models().front()->fFilename.empty());
    const std::string shown = messages(boxes);
    EXPECT_NE(shown.find("INVALID XML"), std::string::npos) << shown;
    EXPECT_NE(shown.find("two.xml\rholds an element <FooDocument>"), std::string::npos) << shown;
    EXPECT_NE(shown.find("Structure model"), std::string::npos) << "structure models are not available yet: " << shown;
    // Both are global, so a value left behind by a skipped element would spill into whatever runs
    // after the import.
    EXPECT_FALSE(GeneratingDocuments);
    EXPECT_EQ(LastError, 0);
}

TEST_F(DocumentFromXML, DamagedFilesAndElementsAreReportedAndTheRestGoesOn)
{
    BoxRecorder boxes;
    // A missing file and an empty one each give no document and exactly one box, hence the count
    // of two below.
    EXPECT_EQ(DocumentsFromXMLFile(folder() + "/missing.xml"), nullptr);
    EXPECT_EQ(DocumentsFromXMLFile(write("empty.xml", "")), nullptr);
    EXPECT_EQ(boxes.seen.size(), 2u);
    EXPECT_NE(messages(boxes).find("not a valid Quorvane document"), std::string::npos);

    boxes.seen.clear();
    // The first element makes the reader throw, the second is good, and the third holds an unknown
    // "Odd" entry in its document info.
    const std::string path = write("damaged.xml", "<Documents><DFDDocument><Broken/></DFDDocument>" + model("Kept")
                                                      + "<DFDDocument><DocumentInfo><Odd>1</Odd></DocumentInfo>"
                                                        "</DFDDocument></Documents>");
    DocumentsFromXMLFile(path);
    // All three documents exist: the damaged one stays open without its content, and the
    // unexpected entry is reported without giving up its document.
    EXPECT_EQ(models().size(), 3u);
    const std::string shown = messages(boxes);
    EXPECT_NE(shown.find("INVALID XML"), std::string::npos) << shown;
    // A well-formed file whose document its reader gave up on: the file, the element and why.
    EXPECT_NE(shown.find("damaged.xml\rIts element <DFDDocument> could not be read: damaged element."),
              std::string::npos)
        << shown;
    EXPECT_NE(shown.find("UNEXPECTED XML DATA"), std::string::npos) << shown;
    EXPECT_EQ(LastError, 0);
}

// A pipe, a device, a folder or a dangling link is named for what it is, as Open names it, and
// is never read: a pipe without a writer would keep the program waiting.
TEST_F(DocumentFromXML, SpecialFilesAreNamedForWhatTheyAre)
{
    const QString pipe = dir.filePath(QStringLiteral("Pipe_dfd.xml"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0644), 0);
    ASSERT_TRUE(QDir().mkpath(dir.filePath(QStringLiteral("Folder_dfd.xml"))));
    // "Gone.xml" is never created, so the link leads nowhere. The next link does lead somewhere,
    // to a device, and must be judged by its target.
    ASSERT_TRUE(
        QFile::link(dir.filePath(QStringLiteral("Gone.xml")), dir.filePath(QStringLiteral("Dangling_dfd.xml"))));
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), dir.filePath(QStringLiteral("Device_dfd.xml"))));
    const std::pair<const char *, const char *> cases[] = {{"Pipe_dfd.xml", "is a named pipe"},
                                                           {"Folder_dfd.xml", "is a folder"},
                                                           {"Dangling_dfd.xml", "is a link that leads nowhere"},
                                                           {"Device_dfd.xml", "is a device"}};
    for (const auto &[name, what] : cases) {
        SCOPED_TRACE(name);
        // A new recorder for each file, so the count of one box below holds for that file alone.
        BoxRecorder boxes;
        EXPECT_EQ(DocumentsFromXMLFile(folder() + "/" + name), nullptr);
        ASSERT_EQ(boxes.seen.size(), 1u);
        EXPECT_NE(boxes.seen[0].text.find("FILE WILL NOT OPEN"), std::string::npos) << boxes.seen[0].text;
        EXPECT_NE(boxes.seen[0].text.find(what), std::string::npos) << boxes.seen[0].text;
        // The box for invalid XML would mean that the content had been read and parsed, which must
        // not happen for these.
        EXPECT_EQ(boxes.seen[0].text.find("INVALID XML"), std::string::npos) << boxes.seen[0].text;
        EXPECT_TRUE(models().empty());
        EXPECT_EQ(LastError, 0);
    }
}

TEST_F(DocumentFromXML, DictionariesAndRequirementsNeedAFreePlace)
{
    BoxRecorder boxes;
    int dictionaryWindows = 0;
    fakes.Replace(RegisterDocumentWindowKind, DocumentWindowKind::Dictionary,
                  [&dictionaryWindows](QWidget *) -> TDocumentWindow * {
                      ++dictionaryWindows;
                      return nullptr;
                  });
    // Takes up the dictionary places before the import. The DDDocument is then turned down before
    // a window is asked for, while the TRQDocument, whose place is still free, reaches the
    // factory: one call for two elements.
    const auto open = FillDictionarySlots();
    DocumentsFromXMLFile(write("dd.xml", "<Documents><DDDocument/><TRQDocument/></Documents>"));
    EXPECT_EQ(dictionaryWindows, 1) << "only the requirement document found a place";
    EXPECT_EQ(NewDictionaryKind, 74);
    ASSERT_FALSE(boxes.seen.empty());
    EXPECT_NE(boxes.seen[0].text.find("a dictionary document is already open"), std::string::npos);
}

TEST_F(DocumentFromXML, TheCommandImportsTheCheckedFilesAndNamesTheLastDocumentOfEach)
{
    BoxRecorder boxes;
    // Switched on beforehand so that the check after the import can tell a restored value from one
    // that was never touched.
    AppOptions->UseDocumentTemplates = true;
    write("Model_dfd.xml", "<Documents>" + model("One") + model("Two") + "</Documents>");
    write("notes.xml", "<Documents>" + model("Untitled") + "</Documents>");
    write("nested/Deep_dfd.xml", "<Documents>" + model("Deep") + "</Documents>");
    write("readme.txt", "not listed");
    std::vector<std::string> listed;
    // Has to be set up before the command is dispatched, because DispatchCommand() returns only
    // after the dialog has been closed. Clicking OK is the last step, since it ends the dialog.
    OnNextModal([&listed](QWidget *modal) {
        auto *dlg = qobject_cast<TDocumentFromXMLDlg *>(modal);
        ASSERT_NE(dlg, nullptr);
        for (int i = 0; i < dlg->XMLDocumentListBox->count(); ++i)
            listed.push_back(platform::toCp1252(dlg->XMLDocumentListBox->item(i)->text()));
        dlg->SelectAllBtn->click();
        dlg->AutoNameFromXMLCheckBox->setChecked(true);
        dlg->OKBtn->click();
    });
    frame->DispatchCommand(cmdDocumentFromXML);
    EXPECT_EQ(listed, (std::vector<std::string>{"Model_dfd.xml", "notes.xml"})) << "nested folders are not listed";
    EXPECT_TRUE(AppOptions->AutoNameFromXML);
    EXPECT_TRUE(AppOptions->UseDocumentTemplates) << "switched off for the import only";
    // The newest comes first, so index 0 is "Untitled" from notes.xml, index 1 is "Two" and index
    // 2 is "One".
    ASSERT_EQ(models().size(), 3u);
    // Model_dfd.xml made "One" and "Two": only the last is named and saved.
    XMLModelDocument *two = models()[1];
    EXPECT_EQ(two->fTitle, "Two");
    EXPECT_EQ(two->fFilename, platform::FilePath::fromQString(dir.filePath("Model.dfd")));
    // Reading from XML had counted a change, so this holds only because the document was really
    // saved under its new name.
    EXPECT_FALSE(two->HasChanges());
    EXPECT_TRUE(QFileInfo::exists(dir.filePath("Model.dfd")));
    EXPECT_TRUE(models()[2]->fFilename.empty());
    EXPECT_TRUE(models()[0]->fFilename.empty()) << "notes.xml has no kind in its name";
    EXPECT_TRUE(boxes.seen.empty()) << messages(boxes);

    // The saved document reads back as a model of its kind.
    fakes.Replace(RegisterDocumentKind, DocumentKind::ProcessModel, [](TDocument *, std::int16_t) {
        auto document = std::make_unique<XMLModelDocument>("MDFD");
        document->IDocument();
        return document;
    });
    auto hidden = frame->OpenInvisibleReadonlyModel(platform::FilePath::fromQString(dir.filePath("Model.dfd")));
    ASSERT_NE(hidden, nullptr);
    EXPECT_EQ(static_cast<XMLModelDocument *>(hidden.get())->fTitle, "Two");
}

TEST_F(DocumentFromXML, NamingNeverReplacesTheFileOfAnOpenDocument)
{
    // Two windows on one file: whichever saved last would silently undo the other.
    BoxRecorder boxes;
    // Set in the options before the dialog opens, so the handler below need not tick the box.
    AppOptions->AutoNameFromXML = true;
    TDocument *mine = NewDocumentOfType("MDFD");
    ASSERT_NE(mine, nullptr);
    // Gives the open document the very name that "Model_dfd.xml" leads to. The file on disk has a
    // text of its own, which shows at once if anything writes over it.
    mine->fFilename = platform::FilePath::fromFileSystem(folder() + "/Model.dfd");
    write("Model.dfd", "my own model");
    write("Model_dfd.xml", "<Documents>" + model("Imported") + "</Documents>");
    OnNextModal([](QWidget *modal) {
        auto *dlg = qobject_cast<TDocumentFromXMLDlg *>(modal);
        ASSERT_NE(dlg, nullptr);
        dlg->SelectAllBtn->click();
        dlg->OKBtn->click();
    });
    frame->DispatchCommand(cmdDocumentFromXML);
    QFile kept(dir.filePath("Model.dfd"));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("my own model"));
    ASSERT_EQ(models().size(), 2u);
    // The import itself is kept: the new document stays open but untitled, and the user is told
    // why.
    EXPECT_TRUE(models()[0]->fFilename.empty());
    EXPECT_EQ(models()[0]->fTitle, "Imported");
    EXPECT_NE(messages(boxes).find("DOCUMENT ALREADY OPEN"), std::string::npos) << messages(boxes);
}

TEST_F(DocumentFromXML, NestedFoldersBoxRelistsAtOnceKeepingTheChecks)
{
    write("Model_dfd.xml", "<Documents/>");
    write("nested/Deep_dfd.xml", "<Documents/>");
    QDir().mkpath(dir.filePath("empty"));
    // The dialog is used directly and never shown, so the folder must be set and FillList() called
    // by hand.
    TDocumentFromXMLDlg dlg;
    dlg.fFolderPath = platform::FilePath::fromQString(dir.path());
    dlg.FillList();
    ASSERT_EQ(dlg.XMLDocumentListBox->count(), 1);
    dlg.XMLDocumentListBox->item(0)->setCheckState(Qt::Checked);

    dlg.ShowFilesInNestedFoldersCheckBox->click();
    // The file from the nested folder joins the list unchecked, while the check on the first file
    // survives the relisting in both directions.
    EXPECT_EQ(dlg.XMLDocumentListBox->count(), 2);
    EXPECT_EQ(dlg.CheckedFiles(), std::vector<platform::FilePath>{platform::FilePath::fromFileSystem("Model_dfd.xml")});
    dlg.ShowFilesInNestedFoldersCheckBox->click();
    EXPECT_EQ(dlg.XMLDocumentListBox->count(), 1);
    EXPECT_EQ(dlg.CheckedFiles(), std::vector<platform::FilePath>{platform::FilePath::fromFileSystem("Model_dfd.xml")});

    // A folder without XML files leaves Select All nothing to do.
    EXPECT_TRUE(dlg.SelectAllBtn->isEnabled());
    dlg.fFolderPath = platform::FilePath::fromQString(dir.path() + "/empty");
    dlg.FillList();
    EXPECT_FALSE(dlg.SelectAllBtn->isEnabled());
}

TEST_F(DocumentFromXML, CancelImportsNothingAndKeepsTheOptions)
{
    write("Model_dfd.xml", "<Documents>" + model("One") + "</Documents>");
    write("nested/Deep_dfd.xml", "<Documents>" + model("Deep") + "</Documents>");
    // Set before the dialog opens, so both files are listed although no box is clicked.
    AppOptions->ShowFilesInNestedFolders = true;
    int lines = 0;
    OnNextModal([&lines](QWidget *modal) {
        auto *dlg = static_cast<TDocumentFromXMLDlg *>(modal);
        lines = dlg->XMLDocumentListBox->count();
        dlg->SelectAllBtn->click();
        dlg->AutoNameFromXMLCheckBox->setChecked(true);
        dlg->CancelBtn->click();
    });
    // With an empty path the dialog falls back on the folder that SetUp() stored as the last one
    // used.
    App->DocumentFromXML(platform::FilePath());
    EXPECT_EQ(lines, 2) << "nested folders are listed when asked";
    EXPECT_TRUE(models().empty());
    // The box was ticked before Cancel. The option still being off shows that the dialog hands its
    // boxes over only on OK.
    EXPECT_FALSE(AppOptions->AutoNameFromXML);
}

TEST_F(DocumentFromXML, InvisibleModelsAreReadOnlyWindowlessAndNotOpenDocuments)
{
    BoxRecorder boxes;
    EXPECT_EQ(frame->OpenInvisibleReadonlyModel(platform::FilePath::fromRecorded(write("a.txt", "text"))), nullptr);
    // The ending .dfd is enough to ask for the model kind. None is registered at this point of the
    // test, and that is what the box reports.
    EXPECT_EQ(frame->OpenInvisibleReadonlyModel(platform::FilePath::fromRecorded(folder() + "/missing.dfd")), nullptr);
    EXPECT_NE(messages(boxes).find("TDFDDoc"), std::string::npos) << "an unregistered kind says so";

    fakes.Replace(RegisterDocumentKind, DocumentKind::ProcessModel, [](TDocument *, std::int16_t) {
        auto document = std::make_unique<XMLModelDocument>("MDFD");
        document->IDocument();
        return document;
    });
    // A saved model: the common head, then its title.
    XMLModelWindow source("MDFD");
    auto &written = static_cast<XMLModelDocument &>(*source.Document());
    written.fTitle = "Hidden";
    const std::string path = folder() + "/model.dfd";
    written.SaveAsFile(platform::FilePath::fromFileSystem(path), false);
    // Taken off the list so that the saved file does not belong to an open document, and so that
    // the list can be expected to be empty after the hidden opening.
    App->RemoveDocument(&written);
    // Noted after the save, so that the comparison below measures the hidden opening alone.
    const auto reopenFiles = AppOptions->NumReopenFiles;

    auto hidden = frame->OpenInvisibleReadonlyModel(platform::FilePath::fromRecorded(path));
    ASSERT_NE(hidden, nullptr);
    EXPECT_EQ(static_cast<XMLModelDocument *>(hidden.get())->fTitle, "Hidden");
    EXPECT_TRUE(hidden->fReadOnly);
    EXPECT_TRUE(hidden->fForClipboard);
    EXPECT_EQ(hidden->fFile, nullptr);
    EXPECT_TRUE(App->fDocumentList.empty());
    EXPECT_EQ(AppOptions->NumReopenFiles, reopenFiles);
    EXPECT_FALSE(HiddenOpening);

    // A file the kind's reader cannot read gives nothing.
    written.fTitle.clear();
    const std::string headOnly = folder() + "/head.DFD";
    written.SaveAsFile(platform::FilePath::fromFileSystem(headOnly), false);
    App->RemoveDocument(&written);
    EXPECT_EQ(frame->OpenInvisibleReadonlyModel(platform::FilePath::fromRecorded(headOnly)), nullptr);
}

TEST_F(DocumentFromXML, RepeatedExportWritesEveryOtherOpenDocument)
{
    std::vector<std::unique_ptr<XMLModelDocument>> open;
    // Exporting "/elsewhere/Orders.dfd" passes over documents with the same file name in whatever
    // folder, so the first and third are left out. "orders.dfd" differs in case and the untitled
    // one has no name to match, so both are written.
    for (const char *name : {"/a/Orders.dfd", "/b/orders.dfd", "/c/Orders.dfd", ""}) {
        open.push_back(std::make_unique<XMLModelDocument>("MDFD"));
        open.back()->IDocument();
        open.back()->fFilename = platform::FilePath::fromFileSystem(name);
    }
    // The repeat must be pending when the call starts, and the call clears it again.
    XMLRepeatPending = true;
    App->RepeatDoWriteToXML(platform::FilePath::fromFileSystem("/elsewhere/Orders.dfd"));
    EXPECT_EQ(open[0]->fWrites, 0);
    EXPECT_EQ(open[1]->fWrites, 1) << "the comparison counts letter case";
    EXPECT_EQ(open[2]->fWrites, 0);
    EXPECT_EQ(open[3]->fWrites, 1);
    EXPECT_FALSE(XMLRepeatPending);
}
