// Code and SQL generated from a class model diagram with its dictionary, end to end: the command
// with its dialogs answered by script, the files it writes (checked by the languages' own tools),
// where they go, what it refuses and what it never throws away.

#include "CodeGenTestSupport.h"
#include "codegen/sql/ThrowawayPostgres.h"
#include "classmodel/ClassModelTestSupport.h"
#include "support/TestSupport.h"

#include "app/core/TFrameForm.h"
#include "app/core/FrameDocuments.h"
#include "app/core/TCodeDoc.h"
#include "classmodel/ClassModelParts.h"
#include "classmodel/generation/ModelDialogRunner.h"
#include "classmodel/generation/TGenerateForeignKeys.h"
#include "codegen/driver/GeneratedCodeFiles.h"
#include "codegen/classmodel/TERDGenerateCode.h"
#include "codegen/driver/MemberTypes.h"
#include "codegen/sql/SQLGenerator.h"
#include "diagram/links/ShapeEntries.h"
#include "diagram/model/ShapeIterators.h"
#include "diagram/services/DiagramLinkServices.h"
#include "dictionary/DictionaryParts.h"
#include "dictionary/commands/EntryReplace.h"
#include "dicttools/compare/DictionaryComparison.h"
#include "runtime/records/CodeTables.h"
#include "runtime/xml/XMLNode.h"
#include "dictionary/details/EntryDetails.h"
#include "dictionary/composition/MemberLists.h"
#include "dictionary/merge/MergeDiagramObjects.h"
#include "dictionary/window/DataDocMenus.h"
#include "dictionary/document/EntrySections.h"
#include "entrydialogs/members/AttributeDetailDialogs.h"
#include "entrydialogs/members/CSharpDetailDialogs.h"
#include "entrydialogs/members/OperationDetailDialogs.h"
#include "entrydialogs/members/PhpXojoDetailDialogs.h"
#include "entrydialogs/sql/TRelationDetails.h"
#include "runtime/records/IDList.h"
#include "runtime/messages/ScriptedMessageBoxes.h"
#include "runtime/dialogs/FilePickers.h"
#include "runtime/text/ReportBuffer.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTimer>
#include <QFile>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>
#include <array>
#include <cctype>
#include <deque>
#include <map>
#include <set>
#include <sstream>

namespace classmodelgenerationtest {

using codegentest::Fields;

// Reads in binary, so the CR LF line ends that the tests compare stay in the text. A file that is
// missing or cannot be opened gives an empty string, the same as an empty file, so a test that
// needs to know whether a file was made asks QFile::exists or QFileInfo::exists as well.
std::string readFile(const std::string &path)
{
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll().toStdString();
}

// Writes the bytes as they are, replacing what the file held. ASSERT_TRUE leaves only this
// function when the file cannot be opened: the calling test is marked failed but goes on unless it
// looks for a fatal failure itself. The function returns void because the fatal assertions of
// GoogleTest need that.
void writeFile(const std::string &path, const std::string &text)
{
    QFile file(QString::fromStdString(path));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text.data(), static_cast<qint64>(text.size()));
}

// The search is exact: letter case, tabs, blanks and CR LF all count. Expected parts in the tests
// therefore carry the very white space that the generator writes, such as a tab before a member.
bool contains(const std::string &text, const std::string &part)
{
    return text.find(part) != std::string::npos;
}

// Runs a language tool on a file where it lies; the exit code, and its output in `messages`.
int runOn(const QString &program, QStringList arguments, const std::string &path, std::string &messages)
{
    // Asked before the start, so that a tool that is not installed gives -1 and a message that
    // names it. Callers compare the result with 0 and print the message, so the missing tool is
    // told apart from code that the tool refused.
    if (!qvtest::toolPresent(program.toLocal8Bit().constData())) {
        messages = program.toStdString() + " is not installed (scripts/setup.sh installs it)";
        return -1;
    }
    QProcess process;
    // The tool runs in the folder of the file. That lets javac find the sources of other classes
    // beside the one it is given and gnatmake find the other units, and it keeps what the tools
    // write inside the folder of the test.
    process.setWorkingDirectory(QFileInfo(QString::fromStdString(path)).absolutePath());
    // Compilers write their complaints to the error channel. Merged with the ordinary output, they
    // all reach the message in the order they were written.
    process.setProcessChannelMode(QProcess::MergedChannels);
    // The file is the last argument, given by its full path, after the options of the caller. The
    // list was taken by value, so the caller's own list does not grow.
    arguments << QString::fromStdString(path);
    process.start(program, arguments);
    process.waitForFinished(120000);
    // The text of the file follows the tool's output, so a failed check in a log shows the
    // generated code next to the complaint, although the folder of the test is gone by then.
    messages = process.readAll().toStdString() + "\n--- " + path + " ---\n" + readFile(path);
    // Three kinds of result come out of this function: the tool's own exit code, -2 when the
    // process crashed, and -1 from above when the tool is not there. None of the two negative
    // values can be taken for the 0 of success.
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -2;
}

// A folder no one may write into, even the superuser (immutable where the file system allows it,
// else read-only); writable again when it goes.
class LockedFolder {
public:
    // QProcess::execute gives 0 only when chattr ran and succeeded. A system without chattr, or a
    // file system without the immutable flag, gives something else, and then the folder's
    // permissions are reduced instead. Permissions alone do not hold back the superuser, which is
    // why the flag is tried first.
    explicit LockedFolder(const QString &folder) : fFolder(folder)
    {
        fImmutable = QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("+i"), folder}) == 0;
        if (!fImmutable)
            QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner);
    }
    // The immutable flag goes first, because the permissions of an immutable folder cannot be
    // changed while it is set. The permissions are then given back in both cases, which is
    // harmless when they were never reduced, and leaves a folder that can be deleted with the rest
    // of the test's files.
    ~LockedFolder()
    {
        if (fImmutable)
            QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("-i"), fFolder});
        QFile::setPermissions(fFolder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    // Tries to create a file rather than believing what the constructor attempted, since neither
    // way of locking works for every user and file system. A probe that could be made is removed
    // again, so the folder holds nothing new either way.
    bool locked() const
    {
        QFile probe(fFolder + QStringLiteral("/probe"));
        const bool writable = probe.open(QIODevice::WriteOnly);
        if (writable)
            probe.remove();
        return !writable;
    }

private:
    QString fFolder;
    // Remembers which way of locking worked, because only a folder that was made immutable has the
    // flag to take off again.
    bool fImmutable = false;
};

using DialogStep = std::function<int(QDialog &)>;

// Presses the named button of the dialog and gives the result it closed with.
DialogStep pressButton(const char *name)
{
    // The name is captured as a pointer, which stays good until the step runs because the callers
    // pass string literals. The step looks its button up in whatever dialog is shown when its turn
    // comes, so the steps of a test have to stand in the order the dialogs appear.
    return [name](QDialog &dialog) {
        auto *button = dialog.findChild<QPushButton *>(QString::fromLatin1(name));
        // A missing button fails the test and gives 2, the same result the dialog runner of the
        // fixture gives when it has no step left. The run then goes on to its end instead of
        // stopping at a null pointer.
        EXPECT_TRUE(button) << name;
        if (!button)
            return 2;
        // click() calls the connected slots before it returns, so the dialog's result is already
        // set when it is read on the next line.
        button->click();
        return dialog.result();
    };
}

class ClassModelGeneration : public classmodeltest::ClassModelFixture {
protected:
    void SetUp() override
    {
        // The base fixture is set up first, since the lines below already work on its diagram
        // document and its folder.
        ClassModelFixture::SetUp();
        make("CLAS", Notation::UML);
        // The diagram gets a file name although it is never saved here. The batch command proposes
        // the name of the code file from it: Shop.cls gives Shop.h in the save dialog.
        doc->fFilename = platform::FilePath::fromFileSystem(path("Shop.cls"));
        dictionary = std::make_unique<TDataDoc>("MDIC");
        dictionary->SetNewDocumentDefaults();
        dictionary->fFilename = platform::FilePath::fromFileSystem(path("Shop.dic"));
        // Registered dictionaries live in program-wide places, so they are emptied before the
        // dictionary of this test takes one. The same calls in the same order come back in tests
        // that build a TFrameForm, because the frame starts with empty places. The second argument
        // of the registration is the list of document references, which the data model tests pass
        // later.
        ResetDocumentSlots();
        FindFreeDictionarySlot();
        ASSERT_TRUE(RegisterDictionarySlot(dictionary.get(), nullptr));
        RegisterDictionaryParts();
        RegisterCodeGenParts();
        // Tabs stay tabs, because the expected texts in these tests contain them.
        dictionary->fDefaults.ReplaceTabsWithSpaces = false;
        // With this setting on, the finished files are handed to the opener, which is how the
        // opened list fills and how it can be compared with the result of run.
        dictionary->fDefaults.OpenGeneratedCode = true;
        // Batch output goes to a new file chosen in the save dialog. The test that inserts into an
        // open code window turns this off and expects no save dialog at all.
        dictionary->fDefaults.GenerateCodeNewDoc = true;
        keptProject = ProjectFolderPath;
        // Generated files whose place is not asked for land in the folder of the test, so
        // path("Account.cpp") finds what a class unit run wrote. The former value is a
        // program-wide setting and comes back in TearDown.
        ProjectFolderPath = platform::FilePath::fromFileSystem(path(""));
        keptInteractive = Interactive;
        Interactive = true;
        // Each box is recorded before it is answered. With no answer queued, a yes-or-no question
        // gets Yes and any other box gets Ok, so a test that expects a question it does not want
        // to agree to has to queue the answer. A queued answer goes to whichever box comes first,
        // whatever that box asks.
        keptBoxes = SetMessageBoxHandler([this](const BoxRequest &request) {
            asked.push_back(request.text);
            if (answers.empty())
                return request.kind == BoxKind::YesNo ? BoxAnswer::Yes : BoxAnswer::Ok;
            const BoxAnswer answer = answers.front();
            answers.pop_front();
            return answer;
        });
        // The request is kept for checks on the proposed name and the filter. An empty queue gives
        // an empty list, which the command takes as a cancelled dialog; the test of the cancelled
        // save relies on that.
        keptFiles = SetFileDialogHandler([this](const FileDialogRequest &request) {
            requests.push_back(request);
            if (saveAs.empty())
                return QStringList();
            const std::string chosen = saveAs.front();
            saveAs.pop_front();
            return QStringList{QString::fromStdString(chosen)};
        });
        // The dialog is counted even when no step is left for it. Without a step it closes with 2,
        // so the batch dialog, which comes back after each generation, ends the run once the
        // script is used up and cannot loop for ever.
        keptRunner = SetModelDialogRunner([this](QDialog &dialog) {
            ++dialogsShown;
            if (steps.empty())
                return 2;
            // The step leaves the queue before it is called. Should another dialog open while the
            // step is still running, that dialog takes the next step and not this one again.
            DialogStep step = std::move(steps.front());
            steps.pop_front();
            return step(dialog);
        });
        // Only the path is noted; no window opens. The test of inner classes puts an opener of its
        // own here, because there the code has to be in an open window.
        keptOpener = SetGeneratedFileOpener([this](const platform::FilePath &file) { opened.push_back(file.bytes()); });
    }
    void TearDown() override
    {
        // The handlers hold the address of this fixture, so the former ones go back before the
        // fixture's members are gone.
        SetGeneratedFileOpener(keptOpener);
        SetModelDialogRunner(keptRunner);
        SetFileDialogHandler(keptFiles);
        SetMessageBoxHandler(keptBoxes);
        Interactive = keptInteractive;
        ProjectFolderPath = keptProject;
        // This flag is program-wide too. Cleared here, a run that was stopped in one test cannot
        // make the next test's runs stop.
        GenerationStopped = false;
        // The place holds a plain pointer to the dictionary, so it is released before the
        // dictionary is destroyed.
        ReleaseDocumentSlot(dictionary.get());
        ResetDocumentSlots();
        dictionary.reset();
        // The base goes last, in the reverse order of SetUp, because the dictionary belongs to the
        // part built on top of it.
        ClassModelFixture::TearDown();
    }

    // The language is kept twice, as a program-wide value and as the default of the dictionary,
    // and both are changed here so that they agree. Tests that imitate a file last saved in
    // another language change the dictionary's value alone.
    void language(std::int16_t code)
    {
        CurrentLanguage = code;
        dictionary->fDefaults.Language = code;
    }
    // Gives the settings of the language that is current at the moment of the call. A test
    // therefore calls language first and changes suffixes afterwards; the other way round it would
    // change the settings of the language before.
    LanguageSettingsRec &settings() { return *dictionary->LanguageSettings(CurrentLanguage); }

    // The diagram a Chen data model of the name, listed in the SQL dictionary's document references.
    void startDataModel(const char *name)
    {
        // SQL becomes the language before the diagram is made. The document that make leaves in
        // doc replaces the class diagram of SetUp, so boxes drawn earlier are no longer part of
        // what is generated.
        language(codelanguage::SQL);
        make("MERD", Notation::Chen);
        doc->fFilename = platform::FilePath::fromFileSystem(path(name));
        doc->ListedInDictionary = true;
        // The reference is what tells the dictionary that this file is a data model.
        // DocumentReferencesChanged has to follow a direct change of the list.
        dictionary->fDocumentReferences.push_back({name, "MERD"});
        dictionary->DocumentReferencesChanged();
        // SetUp registered the dictionary without a list of references. It is released and
        // registered again with the list, so that the program can find the diagram among the
        // documents of the dictionary.
        ReleaseDocumentSlot(dictionary.get());
        ASSERT_TRUE(RegisterDictionarySlot(dictionary.get(), &dictionary->DocumentReferenceList()));
    }
    void startShopDataModel() { startDataModel("Shop.erd"); }
    // The SQL script of the diagram in the dialect, with drops on or off, written by the batch
    // command into the file.
    std::string generateScript(std::int16_t dialect, bool drops, const std::string &file)
    {
        // Both settings are read from the dictionary by the run, so they stay in force afterwards.
        // The two steps are needed because the batch dialog comes back after a script is written
        // and has to be closed with Done.
        dictionary->fDefaults.SQLDropTables = drops;
        dictionary->fDefaults.SQLDialect = dialect;
        steps = {pressButton("GenerateCodeButton"), pressButton("OKBtn")};
        saveAs = {path(file)};
        run(TERDGenerateCode::kBatch);
        // A run that wrote nothing gives an empty string here, provided no earlier run used the
        // same file name. Callers give each script a name of its own, apart from checks that write
        // one anew.
        return readFile(path(file));
    }
    // A table of a data model: its entry, with each column (its marks written before it) an
    // attribute entry of the type given, and its box at x, y.
    TEntity *drawTable(const std::string &name, const std::vector<std::pair<std::string, std::string>> &columns,
                       std::int16_t x, std::int16_t y)
    {
        // The columns are made first while the table's composition is put together, then the
        // table's entry, then its box. A column named *@PRODUCT_ID of PRODUCT_SUPPLIER becomes the
        // item *@PRODUCT_SUPPLIER'PRODUCT_ID and an entry PRODUCT_SUPPLIER'PRODUCT_ID without the
        // marks.
        TDataDoc &dd = *dictionary;
        std::string composition;
        for (const auto &[marked, type] : columns) {
            // The marks are whatever stands before the first character that is neither * nor @. In
            // *@PRODUCT_ID that is two characters, so the column is PRODUCT_ID, and the same two
            // characters go in front of the table's name in the composition.
            const std::string column = marked.substr(marked.find_first_not_of("*@"));
            composition += (composition.empty() ? "" : " +\r") + marked.substr(0, marked.size() - column.size()) + name
                           + "'" + column;
            TDDEntry *e = dd.AddEntry(name + "'" + column);
            e->Type = static_cast<std::int32_t>(entrykind::Attribute);
            // Detail 41 takes the type of the column as the script will write it, for instance
            // VARCHAR(40).
            SetEntryDetailValue(dd, e->ID, 41, type);
        }
        entry(name, entrykind::Entity, composition);
        // The box is 80 wide and 60 high. The casts are needed because adding to a 16-bit number
        // gives an int, which the braces would refuse to narrow.
        return addClass(name, SRect{x, y, static_cast<std::int16_t>(x + 80), static_cast<std::int16_t>(y + 60)});
    }

    // An entry with the general details and those of the current language.
    TDDEntry *entry(const std::string &name, std::uint32_t type, const std::string &composition = {},
                    const Fields &details = {}, const std::vector<std::string> &operations = {})
    {
        // Builds the Definition by hand, in the form the dialogs leave it: the operations of a
        // class one to a line, an empty general section, then the section of the current language
        // with one label and value to a line. For Account.deposit the last section reads DataType:
        // void, Access: public, and ends with ##. Because the section is named after the current
        // language, the call must come after language.
        TDDEntry *e = dictionary->AddEntry(name);
        e->Type = static_cast<std::int32_t>(type);
        e->Composition = composition;
        std::string definition;
        for (const std::string &operation : operations)
            definition += operation + "\r";
        // Lines inside an entry end with a lone CR, unlike the CR LF of written files. The
        // operations stand before the first section, which is why tests that add an operation
        // later put its name in front of the existing Definition.
        definition += "#GeneralDetails\r##\r#" + LanguageDetailsName(CurrentLanguage) + "Details\r";
        for (const auto &[label, value] : details)
            definition += label + ": " + value + "\r";
        e->Definition = definition + "##";
        // Has to follow any direct change of Composition, here and in the tests that rewrite the
        // text themselves, so that the entry does not go on with the names of the former text.
        e->DropCompositionNames();
        return e;
    }
    // A class with its box on the diagram, selected when asked.
    TEntity *classBox(const std::string &name, bool selected, std::uint32_t kind = entrykind::Class,
                      const std::string &composition = {}, const std::vector<std::string> &operations = {})
    {
        // The entry gets its composition and operations but no details. A class that needs
        // details, such as an Ada class with its Constraint, is made with entry and drawn with
        // addClass instead, or gets them afterwards.
        entry(name, kind, composition, {}, operations);
        // The counter spreads the boxes along one row. Each is 40 wide with 40 between: the third
        // one has n = 2 and reaches from 260 to 300. A test that starts a new diagram may set the
        // counter back to 0.
        const auto n = static_cast<std::int16_t>(boxes++);
        TEntity *box = addClass(name, SRect{static_cast<std::int16_t>(100 + 80 * n), 100,
                                            static_cast<std::int16_t>(140 + 80 * n), 200});
        // Only the class unit command, or a batch run with Selected on, looks at this mark. Tests
        // change it between runs to choose what the next one writes.
        box->fIsSelected = selected;
        return box;
    }
    // A line whose second end is the referenced end of this notation (a generalization's head), or
    // the head given.
    void references(TDgmShape &from, TDgmShape &to, const std::string &name, std::int16_t toHead = 23)
    {
        // The line is joined to its boxes by identifier, and each box also lists the line among
        // its own. Both sides are filled here, since code that walks from a box to its lines reads
        // the box's list and code that starts at the line reads its two node numbers.
        auto *line = static_cast<TConnection *>(addOfType(kConnectionType, SRect{0, 0, 10, 10}, name));
        line->fNode1ID = from.fIdentifier;
        line->fNode2ID = to.fIdentifier;
        // The first end carries head 1 and the second the head asked for. The order of the
        // arguments therefore matters: the dependent class or table comes first and the one it
        // refers to second.
        line->fNode1Head = 1;
        line->fNode2Head = toHead;
        line->SetPoints({from.fPos, to.fPos});
        // A line that leads from a box back to itself goes through both calls with the same list;
        // the tables that reference themselves are drawn that way.
        AddToIDlst(static_cast<TNode &>(from).fLinelst, line->fIdentifier, false);
        AddToIDlst(static_cast<TNode &>(to).fLinelst, line->fIdentifier, false);
    }

    // Makes a new command object for each run, so only the dictionary, the diagram, the queues and
    // the program-wide settings carry over from one run to the next. The last argument is true for
    // the class unit command alone. The result is the list of files the command wants opened, in
    // the order it gives them, which is empty for a run that wrote none.
    std::vector<std::string> run(CommandNumber number)
    {
        TERDGenerateCode command(number, *view, number == TERDGenerateCode::kClassUnit);
        command.Doit();
        std::vector<std::string> files;
        for (const platform::FilePath &file : command.OpenList())
            files.push_back(file.bytes());
        return files;
    }
    // Looks through the text of each box recorded since asked was last cleared, in any order. A
    // test that wants to know what one particular run said has to clear the list first.
    bool askedAbout(const std::string &part) const
    {
        for (const std::string &text : asked)
            if (contains(text, part))
                return true;
        return false;
    }

    // The registered place holds only a plain pointer to it. Whoever replaces the dictionary, as
    // the tests that reopen it from a file do, must release that place first and register the new
    // one.
    std::unique_ptr<TDataDoc> dictionary;
    // Assigned as a whole in the tests, so an answer that an earlier run left unused does not slip
    // into the next one.
    std::deque<BoxAnswer> answers;
    std::vector<std::string> asked;
    // File names for the save dialogs in the order they appear, given in full. A run that asks for
    // more files than are queued sees the remaining dialogs cancelled.
    std::deque<std::string> saveAs;
    std::vector<FileDialogRequest> requests;
    std::deque<DialogStep> steps;
    // Counts over the whole test, not per run, unless the test sets it back. After a first run
    // with one dialog and a second with two it stands at 3.
    int dialogsShown = 0;
    std::vector<std::string> opened;
    // The number of boxes drawn by classBox; boxes placed directly with addClass are not counted
    // unless the test raises it itself.
    int boxes = 0;

private:
    // The values and handlers that were in force before the test, put back by TearDown because
    // they belong to the whole program and not to this fixture.
    platform::FilePath keptProject;
    bool keptInteractive = false;
    MessageBoxHandler keptBoxes;
    FileDialogHandler keptFiles;
    ModelDialogRunner keptRunner;
    GeneratedFileOpener keptOpener;
};

// The class unit command generates the selected classes although the setting for it is off, and
// the setting must read off again afterwards. So the command may change it only for the length of
// its own run. Account shows the body of its operation and passes g++, while the interface has a
// declaration and nothing with a scope operator.
TEST_F(ClassModelGeneration, ClassUnitWritesEachSelectedClassWithItsBodyAndInterfacesWithout)
{
    language(codelanguage::Cpp);
    settings().BodyFileSuffix = ".cpp";
    classBox("Account", true, entrykind::Class, {}, {"Account.deposit"});
    entry("Account.deposit", entrykind::Operation, {}, {{"DataType", "void"}, {"Access", "public"}});
    classBox("Shape", true, entrykind::Interface);
    classBox("Unselected", false);
    dictionary->fDefaults.GenerateCodeSelected = false;

    const std::vector<std::string> files = run(TERDGenerateCode::kClassUnit);
    // The files come in the order of the boxes on the diagram, and the opener receives the same
    // list in the same order.
    EXPECT_EQ(files, (std::vector<std::string>{path("Account.cpp"), path("Shape.cpp")}));
    EXPECT_EQ(opened, files);
    EXPECT_FALSE(QFile::exists(QString::fromStdString(path("Unselected.cpp"))));
    EXPECT_FALSE(dictionary->fDefaults.GenerateCodeSelected) << "the setting is back as it was";

    const std::string account = readFile(path("Account.cpp"));
    EXPECT_TRUE(contains(account, "class Account")) << account;
    EXPECT_TRUE(contains(account, "Account::deposit(")) << account;
    EXPECT_TRUE(contains(account, "\r\n")) << "a written file ends its lines with CR LF";
    std::string messages;
    // The option -x c++ fixes the language whatever the suffix of the file, and -fsyntax-only
    // checks the code without writing an object file.
    EXPECT_EQ(runOn(QStringLiteral("g++"), {"-std=c++17", "-fsyntax-only", "-x", "c++"}, path("Account.cpp"), messages),
              0)
        << messages;
    const std::string shape = readFile(path("Shape.cpp"));
    EXPECT_TRUE(contains(shape, "Shape")) << shape;
    EXPECT_FALSE(contains(shape, "::")) << "an interface gets no body part: " << shape;
}

// A Pascal class unit has to be a whole unit, with its interface and implementation parts and the
// final END., since Free Pascal takes nothing less. For an interface the generator writes the
// unit's head without implementation and without the final END., and that file is not compiled
// here.
TEST_F(ClassModelGeneration, PascalClassUnitIsAUnitThatCompiles)
{
    language(codelanguage::Pascal);
    settings().BodyFileSuffix = ".pas";
    classBox("TShop", true, entrykind::Class, {}, {"TShop.Open"});
    entry("TShop.Open", entrykind::Operation, {}, {{"Access", "public"}, {"Qualify", "constructor"}});
    classBox("IShop", true, entrykind::Interface);

    run(TERDGenerateCode::kClassUnit);
    const std::string unit = readFile(path("TShop.pas"));
    // rfind with a start of 0 can only match at the very beginning, so a result of 0 means that
    // the text starts with these lines. The same form is used wherever a test checks how a file
    // begins.
    EXPECT_EQ(unit.rfind("UNIT TShop;\r\n\r\nINTERFACE\r\n\r\nTYPE\r\n\r\n", 0), 0u) << unit;
    EXPECT_TRUE(contains(unit, "IMPLEMENTATION\r\n\r\n")) << unit;
    EXPECT_TRUE(contains(unit, "END.\r\n")) << unit;
    std::string messages;
    // The option -Mdelphi selects the Delphi dialect, -s leaves out the assembler and linker, and
    // -vw shows warnings.
    EXPECT_EQ(runOn(QStringLiteral("fpc"), {"-Mdelphi", "-s", "-vw"}, path("TShop.pas"), messages), 0) << messages;
    const std::string interface = readFile(path("IShop.pas"));
    EXPECT_TRUE(contains(interface, "UNIT IShop;")) << interface;
    EXPECT_FALSE(contains(interface, "IMPLEMENTATION")) << interface;
    EXPECT_FALSE(contains(interface, "END.")) << interface;
}

// Three classes stand for three outcomes: Shop gets a specification and a body, Sign has a
// Constraint that gives no Ada package and is refused by name, and Plain has nothing that would
// need a body. The refusal of one class must not keep the others from being written.
TEST_F(ClassModelGeneration, AdaClassUnitWritesPackagesThatCompileAndSkipsClassesWithoutAnAdaForm)
{
    language(codelanguage::Ada);
    settings().ClassFileSuffix = ".ads";
    settings().BodyFileSuffix = ".adb";
    settings().SameClassAndBodyFile = false;
    dictionary->fDefaults.SeparateOperationFiles = false;
    // For Ada the Constraint says which kind of package the class is and the Alias gives the
    // package its name. The entries are made first with these details and the boxes drawn
    // afterwards, since classBox would make entries without them.
    entry("Shop", entrykind::Class, {}, {{"Constraint", "Simple"}, {"Alias", "Shop"}}, {"Shop.Open"});
    entry("Shop.Open", entrykind::Operation, {}, {{"Constraint", "Standard"}, {"Access", "public"}});
    entry("Sign", entrykind::Class, {}, {{"Constraint", "Aggregate"}, {"Alias", "Sign"}});
    entry("Plain", entrykind::Class, {}, {{"Constraint", "Simple"}, {"Alias", "Plain"}});
    for (const char *name : {"Shop", "Sign", "Plain"}) {
        const auto n = static_cast<std::int16_t>(boxes++);
        addClass(name,
                 SRect{static_cast<std::int16_t>(100 + 80 * n), 100, static_cast<std::int16_t>(140 + 80 * n), 200})
            ->fIsSelected = true;
    }
    // While this is set, the command first asks whether to validate the package relationships. The
    // one queued No answers that question and the run goes on to generate; the boxes after it get
    // the default answers.
    dictionary->AdaValidationPending = true;
    answers = {BoxAnswer::No};

    run(TERDGenerateCode::kClassUnit);
    EXPECT_TRUE(askedAbout("Package relationships should be validated"));
    EXPECT_TRUE(askedAbout("Class Sign is an unsupported type for Ada code generation."));
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(path("sign.ads"))));
    EXPECT_TRUE(contains(readFile(path("shop.ads")), "package Shop is\r\n")) << readFile(path("shop.ads"));
    std::string messages;
    // The option -gnatc has GNAT check syntax and meaning without producing code. The body brings
    // in its own specification, so checking shop.adb covers shop.ads too.
    EXPECT_EQ(runOn(QStringLiteral("gcc"), {"-c", "-gnatc"}, path("shop.adb"), messages), 0) << messages;
    // A package without subprograms or body declarations has no body file.
    EXPECT_TRUE(QFileInfo::exists(QString::fromStdString(path("plain.ads"))));
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(path("plain.adb"))));
}

// GNAT looks for a unit in a file named after it in small letters, so the package Tally_Pkg must
// be in tally_pkg.ads. The class is called Counter on purpose: a file counter.ads would mean that
// the name came from the class and not from its package.
TEST_F(ClassModelGeneration, AdaFilesAreNamedAfterTheirPackageSoThatGnatmakeFindsTheUnits)
{
    language(codelanguage::Ada);
    settings().ClassFileSuffix = ".ads";
    settings().BodyFileSuffix = ".adb";
    settings().SameClassAndBodyFile = false;
    dictionary->fDefaults.SeparateOperationFiles = false;
    entry("Counter", entrykind::Class, {}, {{"Constraint", "Simple"}, {"Alias", "Tally_Pkg"}}, {"Counter.Reset"});
    entry("Counter.Reset", entrykind::Operation, {}, {{"Constraint", "Standard"}, {"Access", "public"}});
    addClass("Counter")->fIsSelected = true;

    run(TERDGenerateCode::kClassUnit);
    EXPECT_TRUE(QFileInfo::exists(QString::fromStdString(path("tally_pkg.ads"))));
    EXPECT_TRUE(QFileInfo::exists(QString::fromStdString(path("tally_pkg.adb"))));
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(path("counter.ads")))) << "not the class's name";
    EXPECT_TRUE(contains(readFile(path("tally_pkg.ads")), "package Tally_Pkg is")) << readFile(path("tally_pkg.ads"));
    EXPECT_TRUE(askedAbout("CODE GENERATION COMPLETE")) << "each generated class is reported";
    // The checks on names and text above do not need the tool and have run by now. Without
    // gnatmake the test ends here with what it has shown.
    if (!qvtest::toolPresent("gnatmake"))
        return;
    std::string messages;
    EXPECT_EQ(runOn(QStringLiteral("gnatmake"), {"-gnatc", "-q"}, path("tally_pkg.adb"), messages), 0) << messages;
}

// The first half asks for subprograms in files of their own for an interface package, which has no
// bodies to put there, so the folder must stay free of .adb files. The second half puts
// specification and body into one file and expects the body's suffix for it and no .ads beside it.
TEST_F(ClassModelGeneration, AdaBodiesOnlyForPackageKindsAndOneFileTakesTheBodySuffix)
{
    language(codelanguage::Ada);
    settings().ClassFileSuffix = ".ads";
    settings().BodyFileSuffix = ".adb";
    settings().SameClassAndBodyFile = false;
    dictionary->fDefaults.SeparateOperationFiles = true;
    dictionary->fDefaults.SeparateSubprogramGeneration = 2;
    entry("Shape", entrykind::Class, {}, {{"Constraint", "Interface"}, {"Alias", "Shapes"}}, {"Shape.Draw"});
    entry("Shape.Draw", entrykind::Operation, {}, {{"Constraint", "Standard"}, {"Access", "public"}});
    addClass("Shape")->fIsSelected = true;

    run(TERDGenerateCode::kClassUnit);
    EXPECT_TRUE(QFileInfo::exists(QString::fromStdString(path("shapes.ads"))));
    // All files with the suffix are listed rather than one name tested, because a subunit would be
    // in a file named after the package and the subprogram together.
    const QStringList bodies = QDir(QString::fromStdString(path(""))).entryList({"*.adb"}, QDir::Files);
    EXPECT_TRUE(bodies.isEmpty()) << "an interface package has no body and no subunits: "
                                  << bodies.join(QLatin1Char(' ')).toStdString();

    // Specification and body in one file: the file is named with the body's suffix.
    settings().SameClassAndBodyFile = true;
    dictionary->fDefaults.SeparateOperationFiles = false;
    entry("Tools", entrykind::Class, {}, {{"Constraint", "Utility"}, {"Alias", "Tool_Box"}}, {"Tools.Run"});
    entry("Tools.Run", entrykind::Operation, {}, {{"Constraint", "Standard"}, {"Access", "public"}});
    addClass("Tools", SRect{300, 100, 340, 200})->fIsSelected = true;
    // Shape is still selected in this run. The checks below look only at the package Tool_Box.
    run(TERDGenerateCode::kClassUnit);
    const std::string both = readFile(path("tool_box.adb"));
    EXPECT_TRUE(contains(both, "package Tool_Box is")) << both;
    EXPECT_TRUE(contains(both, "package body Tool_Box is")) << both;
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(path("tool_box.ads"))));
}

// Two associations may share a name when they say the same thing. Holds from Shop to Item twice
// passes without a question; a third Holds from Item to Shop gives each end another meaning, and
// the command asks before it writes anything.
TEST_F(ClassModelGeneration, AdaAsksAboutRelationshipsOfOneNameThatDisagree)
{
    language(codelanguage::Ada);
    settings().ClassFileSuffix = ".ads";
    settings().BodyFileSuffix = ".adb";
    settings().SameClassAndBodyFile = false;
    entry("Shop", entrykind::Class, {}, {{"Constraint", "Simple"}, {"Alias", "Shop"}});
    entry("Item", entrykind::Class, {}, {{"Constraint", "Simple"}, {"Alias", "Item"}});
    TEntity *shop = addClass("Shop", SRect{100, 100, 140, 200});
    TEntity *item = addClass("Item", SRect{300, 100, 340, 200});
    shop->fIsSelected = item->fIsSelected = true;
    // The same association drawn twice is no ambiguity.
    references(*shop, *item, "Holds");
    references(*shop, *item, "Holds");
    run(TERDGenerateCode::kClassUnit);
    EXPECT_FALSE(askedAbout("Ambiguis relationships")) << (asked.empty() ? "" : asked.front());
    EXPECT_TRUE(QFileInfo::exists(QString::fromStdString(path("shop.ads"))));

    // Drawn the other way round with the same ends it names other properties at each end.
    QFile::remove(QString::fromStdString(path("shop.ads")));
    references(*item, *shop, "Holds");
    asked.clear();
    // The ambiguity must be the first box of this run, which is why the checks look at asked.front
    // and not at any box.
    answers = {BoxAnswer::No};
    run(TERDGenerateCode::kClassUnit);
    ASSERT_FALSE(asked.empty());
    EXPECT_TRUE(contains(asked.front(), "CODE GENERATION ERROR")) << asked.front();
    EXPECT_TRUE(contains(asked.front(), "different properties for Holds")) << asked.front();
    EXPECT_TRUE(contains(asked.front(), "Continue?")) << asked.front();
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(path("shop.ads")))) << "No stops the run";
}

// Header and body are two separate generations in one batch run: the dialog is shown for the
// header, for the body and once more for Done, which makes three. The two save names are used up
// in the same order. The body has to include the header under the name the user just saved it
// with.
TEST_F(ClassModelGeneration, BatchHeaderHasGuardsAndForwardsAndTheBodyIncludesIt)
{
    language(codelanguage::Cpp);
    settings().SameClassAndBodyFile = false;
    dictionary->fDefaults.GenerateForwards = true;
    classBox("Order", false, entrykind::Class, {}, {"Order.total"});
    entry("Order.total", entrykind::Operation, {}, {{"DataType", "int"}, {"Access", "public"}});
    classBox("Line", false);
    steps = {pressButton("GenerateHeaderButton"), pressButton("GenerateBodyButton"), pressButton("OKBtn")};
    saveAs = {path("Order.h"), path("Order.cpp")};

    const std::vector<std::string> files = run(TERDGenerateCode::kBatch);
    EXPECT_EQ(dialogsShown, 3);
    EXPECT_EQ(files, (std::vector<std::string>{path("Order.h"), path("Order.cpp")}));
    const std::string header = readFile(path("Order.h"));
    EXPECT_EQ(header.rfind("#ifndef Order_included\r\n#define Order_included\r\n\r\n", 0), 0u) << header;
    EXPECT_TRUE(contains(header, " Forward Declarations ")) << header;
    EXPECT_TRUE(contains(header, "class Line;")) << header;
    // The closing line with its CR LF is 29 characters long, so the last 29 characters of the
    // header must be exactly that line and nothing may follow the guard.
    EXPECT_TRUE(header.size() > 30 && header.substr(header.size() - 29) == "#endif /* Order_included */\r\n") << header;
    const std::string body = readFile(path("Order.cpp"));
    EXPECT_EQ(body.rfind("#include \"Order.h\"\r\n", 0), 0u) << body;
    EXPECT_TRUE(contains(body, "Order::total(")) << body;
    std::string messages;
    EXPECT_EQ(runOn(QStringLiteral("g++"), {"-std=c++17", "-fsyntax-only", "-x", "c++"}, path("Order.cpp"), messages),
              0)
        << messages;
    // The first request belongs to the header. Its proposed name is made of the diagram's file
    // name, Shop, and the suffix of a header.
    EXPECT_EQ(requests.front().filter, QStringLiteral("CODE (*.*)|*.*"));
    EXPECT_EQ(requests.front().fileName, QStringLiteral("Shop.h")) << "the diagram's name proposes the file";
}

// A header saved under a name in any script gets an include guard that is an identifier in the
// file's one encoding, not the name's UTF-8 bytes and its blank; names of equal length in other
// letters get other guards, so that one unit can include both headers.
TEST_F(ClassModelGeneration, AHeaderNamedInAnyScriptGetsAnIdentifierForItsGuard)
{
    struct Case {
        QString name;
        std::string guard;
    };
    // Each character that cannot stand in a plain identifier turns into its code: _u and four
    // hexadecimal digits, or _U and eight for a character beyond the first 65536. A blank becomes
    // an underscore and digits stay. So the two ideographs, a blank and the emoji of the last row
    // give _u6771, _u4EAC, _ and _U0001F600, joined without anything between them.
    const Case cases[] = {
        {QStringLiteral("\u0417\u0430\u043c\u043e\u0432\u043b\u0435\u043d\u043d\u044f \u041a\u0438\u0457\u0432 2"),
         "_u0417_u0430_u043C_u043E_u0432_u043B_u0435_u043D_u043D_u044F__u041A_u0438_u0457_u0432_2"},
        {QStringLiteral(
             "\u0420\u0430\u0445\u0443\u043d\u043e\u043a\u0444\u0430\u043a\u0442 \u041b\u044c\u0432\u0456\u0432 2"),
         "_u0420_u0430_u0445_u0443_u043D_u043E_u043A_u0444_u0430_u043A_u0442__u041B_u044C_u0432_u0456_u0432_2"},
        {QStringLiteral("\u6771\u4eac \U0001F600"), "_u6771_u4EAC__U0001F600"},
    };
    language(codelanguage::Cpp);
    settings().SameClassAndBodyFile = false;
    // Numbers the classes Order1, Order2 and Order3. The boxes stay on the diagram, so each later
    // header holds the classes of the earlier rows as well.
    int made = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        classBox("Order" + std::to_string(++made), false);
        steps = {pressButton("GenerateHeaderButton"), pressButton("OKBtn")};
        // The path is built as UTF-8 bytes, the form in which saveAs and readFile carry file
        // names, while the guard expected inside the file is plain ASCII.
        const std::string header = path((c.name + QStringLiteral(".h")).toUtf8().toStdString());
        saveAs = {header};
        run(TERDGenerateCode::kBatch);
        const std::string text = readFile(header);
        EXPECT_EQ(text.rfind("#ifndef " + c.guard + "_included\r\n#define " + c.guard + "_included\r\n", 0), 0u)
            << text;
        EXPECT_TRUE(contains(text, "#endif /* " + c.guard + "_included */")) << text;
        std::string messages;
        EXPECT_EQ(runOn(QStringLiteral("g++"), {"-std=c++17", "-fsyntax-only", "-x", "c++"}, header, messages), 0)
            << messages;
    }
}

// A language whose generator is registered is passed over, so the loop tests just those that have
// none at the time. For such a language both commands must refuse before they show a dialog, and
// no file with Order in its name may appear.
TEST_F(ClassModelGeneration, LanguagesWithoutAGeneratorWriteNothingAndSaySo)
{
    for (const std::int16_t code :
         {codelanguage::Java, codelanguage::PHP, codelanguage::CSharp, codelanguage::Xojo, codelanguage::Ada}) {
        if (LanguageGeneratorRegistered(code))
            continue;
        language(code);
        classBox("Order" + std::to_string(code), true);
        asked.clear();
        for (const CommandNumber number : {TERDGenerateCode::kClassUnit, TERDGenerateCode::kBatch})
            EXPECT_TRUE(run(number).empty()) << code;
        EXPECT_TRUE(askedAbout("not available yet")) << code;
        EXPECT_EQ(dialogsShown, 0) << code;
        EXPECT_TRUE(
            QDir(QString::fromStdString(path(""))).entryList(QDir::Files).filter(QStringLiteral("Order")).isEmpty());
    }
}

// The batch dialog alone writes nothing: Done closes it without a file dialog or a file. After a
// cancelled save there is no step left for the dialog that comes back, so it closes by itself, and
// the count reads 3, one from the first run and two from the second.
TEST_F(ClassModelGeneration, DoneFirstGeneratesNothingAndACancelledSaveIsNoError)
{
    language(codelanguage::Cpp);
    classBox("Order", false);
    steps = {pressButton("OKBtn")};
    EXPECT_TRUE(run(TERDGenerateCode::kBatch).empty());
    EXPECT_TRUE(requests.empty());
    EXPECT_TRUE(QDir(QString::fromStdString(path(""))).entryList({"*.cpp", "*.h"}).isEmpty());

    // The user cancels "Save Code As": nothing is written, no error is shown, and the generation
    // dialog comes back for another choice.
    settings().SameClassAndBodyFile = true;
    steps = {pressButton("GenerateBodyButton")};
    EXPECT_TRUE(run(TERDGenerateCode::kBatch).empty());
    EXPECT_EQ(requests.size(), 1u);
    EXPECT_EQ(dialogsShown, 3) << "the dialog is shown again after the cancelled save";
    EXPECT_FALSE(askedAbout("Unable to create document.")) << (asked.empty() ? "" : asked.front());
    EXPECT_TRUE(asked.empty());
    EXPECT_TRUE(QDir(QString::fromStdString(path(""))).entryList({"*.cpp", "*.h"}).isEmpty());
}

// The tables are drawn in the worst order, the most dependent one first, so only the connections
// can bring about the right order of the script. CREATE must run from CUSTOMER over ORDERS to
// ORDER_LINE and DROP the other way round, because a table cannot be created before, nor dropped
// while, another depends on it.
TEST_F(ClassModelGeneration, SQLCreatesReferencedTablesFirstAndRunsInSQLite)
{
    language(codelanguage::SQL);
    dictionary->fDefaults.SQLDropTables = true;
    TEntity *orderLine = classBox("ORDER_LINE", false, entrykind::Entity, "ORDER_LINE'LINE_NO");
    TEntity *order = classBox("ORDERS", false, entrykind::Entity, "ORDERS'ORDER_NO");
    TEntity *customer = classBox("CUSTOMER", false, entrykind::Entity, "CUSTOMER'CUSTOMER_NO");
    // The same table twice on the diagram is generated once.
    addClass("CUSTOMER", SRect{400, 400, 440, 500});
    for (const char *column : {"ORDER_LINE'LINE_NO", "ORDERS'ORDER_NO", "CUSTOMER'CUSTOMER_NO"}) {
        entry(column, entrykind::Attribute);
        SetEntryDetailValue(*dictionary, dictionary->FindEntryID(column), 41, "INTEGER");
    }
    // ORDER_LINE refers to ORDERS and ORDERS to CUSTOMER; the first argument is the dependent
    // table. These connections have no name and the tables no columns for the keys, so what
    // matters here is the order alone.
    references(*orderLine, *order, {});
    references(*order, *customer, {});
    steps = {pressButton("GenerateCodeButton")};
    saveAs = {path("shop.sql")};

    EXPECT_EQ(run(TERDGenerateCode::kBatch), (std::vector<std::string>{path("shop.sql")}));
    const std::string script = readFile(path("shop.sql"));
    const std::size_t createLine = script.find("CREATE TABLE ORDER_LINE");
    const std::size_t createOrder = script.find("CREATE TABLE ORDERS");
    const std::size_t createCustomer = script.find("CREATE TABLE CUSTOMER");
    ASSERT_NE(createCustomer, std::string::npos) << script;
    // Positions in the text stand for the order of execution. A name that was not found would give
    // the largest possible number, so CUSTOMER is asserted to be there before the comparisons.
    EXPECT_LT(createCustomer, createOrder) << script;
    EXPECT_LT(createOrder, createLine) << script;
    EXPECT_EQ(script.find("CREATE TABLE CUSTOMER", createCustomer + 1), std::string::npos) << script;
    const std::size_t dropLine = script.find("DROP TABLE ORDER_LINE");
    const std::size_t dropCustomer = script.find("DROP TABLE CUSTOMER");
    ASSERT_NE(dropLine, std::string::npos) << script;
    EXPECT_LT(dropLine, dropCustomer) << script;

    // The script begins with DROP statements, which fail in an empty database and would end
    // sqlite3 at once under -bail. The check starts at the first CREATE TABLE instead.
    std::string fresh = script.substr(script.find("CREATE TABLE"));
    std::string messages;
    QTemporaryDir scratch;
    const std::string check = scratch.filePath("check.sql").toStdString();
    writeFile(check, fresh);
    QProcess sqlite;
    if (!qvtest::toolPresent("sqlite3"))
        return;
    sqlite.setProcessChannelMode(QProcess::MergedChannels);
    // The script goes in through the standard input, and :memory: gives a database that leaves no
    // file. With -bail the first error ends the program with a code other than 0.
    sqlite.setStandardInputFile(QString::fromStdString(check));
    sqlite.start(QStringLiteral("sqlite3"), {QStringLiteral("-bail"), QStringLiteral(":memory:")});
    sqlite.waitForFinished(30000);
    EXPECT_EQ(sqlite.exitCode(), 0) << sqlite.readAll().toStdString() << "\n" << fresh;
}

// Runs the script in a fresh sqlite3 database with foreign keys enforced, then the statements;
// the exit code and what sqlite3 said.
int runInSQLite(const std::string &script, const std::string &statements, std::string &said)
{
    // The scratch folder is deleted when the function returns, and the database is in memory, so
    // no call sees anything of the call before. To test the effect of rows that are already there,
    // the caller passes them along in the statements.
    QTemporaryDir scratch;
    const std::string check = scratch.filePath("check.sql").toStdString();
    // sqlite3 does not enforce foreign keys unless it is told to, and the setting belongs to the
    // connection, so it stands before the script. Without it the rows that a key has to refuse
    // would go in.
    std::string text = "PRAGMA foreign_keys=ON;\n" + script + "\n" + statements + "\n";
    // A CR LF becomes two line feeds, which SQL does not mind, and a lone CR becomes a line end,
    // so that a comment starting with -- cannot swallow the statement after it.
    std::replace(text.begin(), text.end(), '\r', '\n');
    writeFile(check, text);
    QProcess sqlite;
    sqlite.setProcessChannelMode(QProcess::MergedChannels);
    sqlite.setStandardInputFile(QString::fromStdString(check));
    sqlite.start(QStringLiteral("sqlite3"), {QStringLiteral("-bail"), QStringLiteral(":memory:")});
    sqlite.waitForFinished(30000);
    said = sqlite.readAll().toStdString();
    // Because of -bail, any refused statement shows up here as a code other than 0. Tests that
    // expect a refusal also look for the foreign key message in the output, so that an error in
    // the script itself does not count as one.
    return sqlite.exitCode();
}

// Follows a user from drawing to a working database. The shapes are drawn without entries, the
// Details command makes the entries, and a replaced hook types in what the user would. ORDERS is
// handled before CUSTOMER all the way through, and still the script has to create CUSTOMER first.
// The last part proves in sqlite3 that the key cascades on delete and refuses an unknown customer.
TEST_F(ClassModelGeneration, ADataModelDrawnAsAUserDrawsItGivesTablesAndAnEnforcedForeignKey)
{
    ASSERT_NO_FATAL_FAILURE(startDataModel("Sales.erd"));

    // What the user types into the detail dialogs, by entry: the entities' columns and the
    // diamond's Relation Details.
    TDataDoc &dd = *dictionary;
    // Stands for the column's own detail dialog. The number of the entry is kept and the entry
    // looked up by it, so nothing depends on a pointer staying good while more entries are added.
    // Detail 41 is the type and 44 the qualifier, here notnull or nothing.
    auto columnOf = [&dd](const std::string &name, const std::string &type, const std::string &qualify) {
        const std::int32_t id = dd.AddEntry(name)->ID;
        dd.EntryAt(id)->Type = static_cast<std::int32_t>(entrykind::Attribute);
        SetEntryDetailValue(dd, id, 41, type);
        if (!qualify.empty())
            SetEntryDetailValue(dd, id, 44, qualify);
    };
    // Hides the member of the same name. It collects the entries whose details were opened, in the
    // order in which the command asked for them.
    std::vector<std::string> opened;
    // Replace gives back the hook that was there, which is restored after the loop. The new one
    // refers to local variables of this test, so it must not stay in place when the test ends.
    auto kept = DiagramLinkHooks.OpenEntryDetails.Replace([&](EntryDetailDialog, const std::string &name) {
        opened.push_back(name);
        const std::int32_t id = dd.FindEntryID(name);
        if (name == "CUSTOMER") {
            dd.EntryAt(id)->Composition = "*CUSTOMER'CUST_ID +\rCUSTOMER'NAME";
            dd.EntryAt(id)->DropCompositionNames();
            columnOf("CUSTOMER'CUST_ID", "INTEGER", "notnull");
            columnOf("CUSTOMER'NAME", "VARCHAR(40)", "");
        } else if (name == "ORDERS") {
            dd.EntryAt(id)->Composition = "*ORDERS'ORDER_ID +\r@ORDERS'CUST_ID";
            dd.EntryAt(id)->DropCompositionNames();
            columnOf("ORDERS'ORDER_ID", "INTEGER", "notnull");
            columnOf("ORDERS'CUST_ID", "INTEGER", "");
        } else if (name == "PLACES") {
            // Detail 57 names the referenced table with its key column, 58 the dependent table
            // with the column that holds the key. The action goes into a section of its own and
            // ends up behind the REFERENCES clause.
            SetEntryDetailValue(dd, id, 57, "CUSTOMER(CUST_ID)");
            SetEntryDetailValue(dd, id, 58, "ORDERS(CUST_ID)");
            SetEntrySection(dd, id, "ActionCode", "ON DELETE CASCADE", true);
        }
    });
    // Drawn child first, so that only the relation can put the customer table first.
    TEntity *orders = addClass("ORDERS", SRect{300, 100, 380, 160});
    TDgmShape *places = addOfType(kRelationType, SRect{200, 110, 260, 150}, "PLACES");
    TEntity *customer = addClass("CUSTOMER", SRect{100, 100, 180, 160});
    ASSERT_TRUE(orders && places && customer);
    references(*customer, *places, {});
    references(*places, *orders, {});
    for (TDgmShape *shape : {static_cast<TDgmShape *>(orders), places, static_cast<TDgmShape *>(customer)}) {
        // Details (Ctrl+E), "Create new entry" answered OK.
        doc->SingleSelected = true;
        // The command works on the selected shape of the document. Both fields are set by hand,
        // since no mouse click selects the shape here.
        doc->SelectedShape = shape;
        view->DoMenuCommand(886);
    }
    DiagramLinkHooks.OpenEntryDetails.Replace(std::move(kept));
    EXPECT_EQ(opened, (std::vector<std::string>{"ORDERS", "PLACES", "CUSTOMER"}));
    for (const char *table : {"CUSTOMER", "ORDERS"})
        EXPECT_TRUE(dd.EntryAt(dd.FindEntryID(table))->Type & entrykind::Entity) << table;

    // Generate Code, then the dialog comes back until Done.
    steps = {pressButton("GenerateCodeButton"), pressButton("OKBtn")};
    saveAs = {path("sales.sql")};
    run(TERDGenerateCode::kBatch);
    EXPECT_EQ(dialogsShown, 2);
    const std::string script = readFile(path("sales.sql"));
    const std::size_t createCustomer = script.find("CREATE TABLE CUSTOMER");
    ASSERT_NE(createCustomer, std::string::npos) << script;
    EXPECT_LT(createCustomer, script.find("CREATE TABLE ORDERS")) << script;
    // Written files end their lines with CR LF.
    EXPECT_TRUE(contains(script, "CONSTRAINT PLACES FOREIGN KEY (CUST_ID) REFERENCES CUSTOMER\r\n\tON DELETE CASCADE"))
        << script;

    if (!qvtest::toolPresent("sqlite3"))
        return;
    std::string said;
    // Customer 1 gets order 10 and is then deleted. The cascade takes the order with it, so the
    // count printed at the end is 0. Without the action sqlite3 would refuse the DELETE and the
    // exit code would not be 0.
    EXPECT_EQ(runInSQLite(script,
                          "INSERT INTO CUSTOMER VALUES (1, 'Ada');\n"
                          "INSERT INTO ORDERS VALUES (10, 1);\n"
                          "DELETE FROM CUSTOMER WHERE CUST_ID = 1;\n"
                          "SELECT 'orders left: ' || COUNT(*) FROM ORDERS;",
                          said),
              0)
        << said << "\n"
        << script;
    EXPECT_TRUE(contains(said, "orders left: 0")) << said;
    // No customer 99 exists in this fresh database, so the key must refuse the order. The exit
    // code alone could come from any error, hence the check of the message.
    EXPECT_NE(runInSQLite(script, "INSERT INTO ORDERS VALUES (11, 99);", said), 0) << script;
    EXPECT_TRUE(contains(said, "FOREIGN KEY constraint failed")) << said;
}

// A named connection drawn straight between two tables, with the referenced end marked and no
// entry of its own, is a foreign key over the referenced table's primary key; a relationship whose
// columns cannot be found is left out with a comment and a message, never written as
// FOREIGN KEY () REFERENCES, which no database parses.
TEST_F(ClassModelGeneration, ANamedConnectionWithoutAnEntryIsAForeignKeyOverTheReferencedPrimaryKey)
{
    // The columns carry the marks that the generator works from: * for the primary key and @ for a
    // column that holds a key. PLACES has no entry, so CUSTOMER'CUST_ID with its * gives the
    // referenced column and ORDERS'CUST_ID with its @ the dependent one. NOTE has no *, so
    // MENTIONS cannot become a key.
    language(codelanguage::SQL);
    TEntity *customer = classBox("CUSTOMER", false, entrykind::Entity, "*CUSTOMER'CUST_ID +\rCUSTOMER'NAME");
    TEntity *orders = classBox("ORDERS", false, entrykind::Entity, "*ORDERS'ORDER_ID +\r@ORDERS'CUST_ID");
    TEntity *note = classBox("NOTE", false, entrykind::Entity, "NOTE'TEXT");
    for (const char *column : {"CUSTOMER'CUST_ID", "CUSTOMER'NAME", "ORDERS'ORDER_ID", "ORDERS'CUST_ID", "NOTE'TEXT"}) {
        entry(column, entrykind::Attribute);
        SetEntryDetailValue(*dictionary, dictionary->FindEntryID(column), 41,
                            std::string(column).find("NAME") != std::string::npos ? "VARCHAR(40)" : "INTEGER");
    }
    references(*orders, *customer, "PLACES");
    // NOTE has no primary key: a key to it has no columns to take.
    references(*orders, *note, "MENTIONS");
    steps = {pressButton("GenerateCodeButton")};
    saveAs = {path("shop.sql")};
    run(TERDGenerateCode::kBatch);
    const std::string script = readFile(path("shop.sql"));
    EXPECT_TRUE(contains(script, "CONSTRAINT PLACES FOREIGN KEY (CUST_ID) REFERENCES CUSTOMER")) << script;
    EXPECT_FALSE(contains(script, "FOREIGN KEY ()")) << script;
    // The missing key is told twice: as a comment in the script for whoever reads the file, and in
    // a box for the user who runs the command. The rest of the script must still be complete and
    // run.
    EXPECT_TRUE(contains(script, "-- Foreign key MENTIONS left out: NOTE has no primary key")) << script;
    EXPECT_TRUE(askedAbout("MENTIONS (ORDERS to NOTE)")) << (asked.empty() ? "" : asked.front());

    if (!qvtest::toolPresent("sqlite3"))
        return;
    std::string said;
    EXPECT_EQ(runInSQLite(script, "INSERT INTO CUSTOMER VALUES (1, 'Ada');\nINSERT INTO ORDERS VALUES (10, 1);", said),
              0)
        << said << "\n"
        << script;
    EXPECT_NE(runInSQLite(script, "INSERT INTO ORDERS VALUES (11, 99);", said), 0) << script;
    EXPECT_TRUE(contains(said, "FOREIGN KEY constraint failed")) << said;
}

// Details (Ctrl+E) on a named connection or diamond makes its relationship's entry and opens
// Relation Details proposing what the drawing says: the referenced table with its primary key, the
// dependent one with the column that holds it (marked "@" and named after the table when every key
// is named ID). Nothing is stored before OK: Cancel leaves the details empty.
TEST_F(ClassModelGeneration, DetailsOfARelationshipProposeItsTablesAndColumnsAndStoreThemOnOKOnly)
{
    // Checks the proposals of the real Relation Details dialog for three drawings: two tables
    // joined directly, a table joined to itself, and a diamond between the tables of an existing
    // relationship. Each is opened twice, first cancelled and then confirmed. In between the two
    // stored details must be empty, which shows that a proposal is only shown and not written.
    ASSERT_NO_FATAL_FAILURE(startDataModel("Sales.erd"));
    TDataDoc &dd = *dictionary;
    entry("CUSTOMER", entrykind::Entity, "*CUSTOMER'ID +\rCUSTOMER'NAME");
    entry("ORDERS", entrykind::Entity, "*ORDERS'ID +\r@ORDERS'CUSTOMER_ID +\r@ORDERS'SHIP_TO_ID");
    entry("EMPLOYEE", entrykind::Entity, "*EMPLOYEE'ID +\rEMPLOYEE'NAME +\r@EMPLOYEE'MANAGER_ID");
    TEntity *customer = addClass("CUSTOMER", SRect{100, 100, 180, 160});
    TEntity *orders = addClass("ORDERS", SRect{300, 100, 380, 160});
    TEntity *employee = addClass("EMPLOYEE", SRect{500, 100, 580, 160});
    TDgmShape *shipsTo = addOfType(kRelationType, SRect{200, 200, 260, 240}, "SHIPS_TO");
    ASSERT_TRUE(customer && orders && employee && shipsTo);
    // Chen marks the referenced end with head 2.
    references(*orders, *customer, "PLACES", 2);
    references(*employee, *employee, "REPORTS_TO", 2);
    references(*orders, *shipsTo, {}, 1);
    references(*shipsTo, *customer, {}, 2);
    // Walks over all shapes of the document and gives the first connection with the name, or null
    // when there is none. The loop over the cases asserts that the shape was found before using
    // it.
    const auto lineNamed = [this](const std::string &name) {
        ShapeWalk walk;
        TDgmShape *shape = nullptr;
        while (EachDocumentShapeDo(*doc, walk, shape))
            if (shape->Typ == kConnectionType && shape->EntryName() == name)
                return shape;
        return static_cast<TDgmShape *>(nullptr);
    };

    struct Shown {
        std::string referenced, keys, dependent, columns;
    } shown;
    bool pressOK = false;
    // Builds and fills the dialog in the place where the program would show it, and copies its
    // four fields into shown. Whether OK is pressed is decided by a flag that the loop changes
    // between two openings; without OK the dialog is simply destroyed, like a cancelled one.
    auto kept = DiagramLinkHooks.OpenEntryDetails.Replace([&](EntryDetailDialog, const std::string &name) {
        TRelationDetails dialog;
        dialog.Init(dd, dd.FindEntryID(name));
        shown = {dialog.ReferencedEntityEdit->text().toStdString(),
                 dialog.CandidateKeysComboBox->currentText().toStdString(),
                 dialog.DependentEntityEdit->text().toStdString(),
                 dialog.ReferentialAttributesComboBox->currentText().toStdString()};
        if (pressOK)
            dialog.OKBtnClick();
    });
    // Selects the shape, runs the Details command and reads back the two stored details. The
    // reading comes after the hook has returned, so it sees what OK stored or that nothing was
    // stored.
    const auto details = [&](TDgmShape *shape) {
        doc->SingleSelected = true;
        doc->SelectedShape = shape;
        view->DoMenuCommand(886);
        const std::int32_t id = dd.FindEntryID(shape->EntryName());
        return std::pair{GetEntryDetailValue(dd, id, 57), GetEntryDetailValue(dd, id, 58)};
    };
    struct Case {
        TDgmShape *shape;
        Shown expected;
    };
    // The order of the rows matters. PLACES is confirmed first and takes CUSTOMER_ID, and only
    // then can the diamond SHIPS_TO be expected to propose the other marked column, SHIP_TO_ID.
    // EMPLOYEE has a single marked column, which must be proposed as the dependent one of the
    // table's reference to itself.
    const Case cases[] = {
        {lineNamed("PLACES"), {"CUSTOMER", "ID", "ORDERS", "CUSTOMER_ID"}},
        {lineNamed("REPORTS_TO"), {"EMPLOYEE", "ID", "EMPLOYEE", "MANAGER_ID"}},
        // The diamond's lines say which table is which; CUSTOMER_ID is PLACES' already, and the
        // column named after the relationship is SHIPS_TO's.
        {shipsTo, {"CUSTOMER", "ID", "ORDERS", "SHIP_TO_ID"}},
    };
    for (const Case &c : cases) {
        ASSERT_TRUE(c.shape);
        SCOPED_TRACE(c.shape->EntryName());
        pressOK = false;
        EXPECT_EQ(details(c.shape), (std::pair<std::string, std::string>{})) << "Cancel stores nothing";
        // The entry itself is made by the command before the dialog opens, so it exists even after
        // Cancel. Only its details wait for OK.
        EXPECT_NE(dd.FindEntryID(c.shape->EntryName()), 0);
        EXPECT_EQ(shown.referenced, c.expected.referenced);
        EXPECT_EQ(shown.keys, c.expected.keys);
        EXPECT_EQ(shown.dependent, c.expected.dependent);
        EXPECT_EQ(shown.columns, c.expected.columns);
        pressOK = true;
        EXPECT_EQ(details(c.shape), (std::pair{c.expected.referenced + "(" + c.expected.keys + ")",
                                               c.expected.dependent + "(" + c.expected.columns + ")"}));
    }
    // Details the user has filled stay as they are, and are what the dialog shows.
    SetEntryDetailValue(dd, dd.FindEntryID("PLACES"), 57, "CUSTOMER(NAME)");
    // These details differ from what the drawing suggests in both columns. A dialog that proposed
    // afresh would show ID again; it has to show NAME.
    SetEntryDetailValue(dd, dd.FindEntryID("PLACES"), 58, "ORDERS(SHIP_TO_ID)");
    pressOK = false;
    EXPECT_EQ(details(lineNamed("PLACES")),
              (std::pair<std::string, std::string>{"CUSTOMER(NAME)", "ORDERS(SHIP_TO_ID)"}));
    EXPECT_EQ(shown.keys, "NAME");
    DiagramLinkHooks.OpenEntryDetails.Replace(std::move(kept));
}

TEST_F(ClassModelGeneration, EntitiesRecordedAsClassesAreTablesOnADataModelAndAnEmptyRunSaysWhy)
{
    // The same kind of entry is judged by the diagram it is on. Recorded as a class, Invoice gives
    // no table on the class model of SetUp, while LEDGER does on the data model made afterwards.
    // The third part adds the case of nothing selected. Each time no table results, there must be
    // a message and no empty file.
    language(codelanguage::SQL);
    // A class model's classes are not tables: no file, and the message names them.
    classBox("Invoice", false, entrykind::Class, "Invoice'NUMBER");
    steps = {pressButton("GenerateCodeButton"), pressButton("OKBtn")};
    saveAs = {path("classes.sql")};
    run(TERDGenerateCode::kBatch);
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(path("classes.sql"))));
    EXPECT_TRUE(askedAbout("No SQL script was written")) << (asked.empty() ? "" : asked.back());
    EXPECT_TRUE(askedAbout("Invoice"));

    // On a data model the same kind of entry, as earlier versions made it through Details, is
    // a table.
    make("MERD", Notation::Chen);
    doc->fFilename = platform::FilePath::fromFileSystem(path("Old.erd"));
    dictionary->fDocumentReferences.push_back({"Old.erd", "MERD"});
    dictionary->DocumentReferencesChanged();
    // The new diagram is known to the dictionary only through its list of references, which SetUp
    // did not register, so the dictionary gives up its place and takes it again with the list.
    ReleaseDocumentSlot(dictionary.get());
    ASSERT_TRUE(RegisterDictionarySlot(dictionary.get(), &dictionary->DocumentReferenceList()));
    boxes = 0;
    classBox("LEDGER", false, entrykind::Class, "*LEDGER'ID");
    entry("LEDGER'ID", entrykind::Attribute, {}, {{"DataType", "INTEGER"}});
    steps = {pressButton("GenerateCodeButton"), pressButton("OKBtn")};
    saveAs = {path("old.sql")};
    asked.clear();
    run(TERDGenerateCode::kBatch);
    const std::string script = readFile(path("old.sql"));
    EXPECT_TRUE(contains(script, "CREATE TABLE LEDGER")) << script;
    EXPECT_FALSE(askedAbout("No SQL script was written"));

    // Nothing selected with Selected on: said, and no file.
    dictionary->fDefaults.GenerateCodeSelected = true;
    // The Selected button has to be set in the dialog itself, since the dialog decides what the
    // run covers. Then the step presses the button that starts the generation.
    steps = {[](QDialog &dialog) {
                 dialog.findChild<QRadioButton *>(QStringLiteral("SelectedRadioButton"))->setChecked(true);
                 return pressButton("GenerateCodeButton")(dialog);
             },
             pressButton("OKBtn")};
    saveAs = {path("none.sql")};
    run(TERDGenerateCode::kBatch);
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(path("none.sql"))));
    EXPECT_TRUE(askedAbout("no entity of the diagram is selected"));
}

// "Selected" with no class selected: the run says so and the files of an earlier run keep every
// byte, whether or not replacing code files is confirmed.
TEST_F(ClassModelGeneration, SelectedWithNothingSelectedWritesNothingAndSaysSo)
{
    // Returns a step that first sets the choice to Selected and then presses the given button. The
    // name of that button differs by language: for C++ a button for header or body, for Java
    // OKBtn, which starts the generation there.
    const auto selectedThen = [](const char *button) -> DialogStep {
        return [button](QDialog &dialog) {
            dialog.findChild<QRadioButton *>(QStringLiteral("SelectedRadioButton"))->setChecked(true);
            return pressButton(button)(dialog);
        };
    };
    const std::string earlier = "// an earlier run's file\r\n";
    language(codelanguage::Cpp);
    classBox("Order", false);
    // Both settings of the confirmation are tried, because with the confirmation off nothing would
    // ask before the earlier file is replaced by an empty one. The file must survive in both cases
    // since the run ends before it gets to writing.
    for (const bool confirm : {false, true}) {
        SCOPED_TRACE(confirm ? "replacement confirmed" : "replacement not confirmed");
        dictionary->fDefaults.ConfirmCodeReplacement = confirm;

        language(codelanguage::Cpp);
        settings().SameClassAndBodyFile = false;
        writeFile(path("Order.h"), earlier);
        dictionary->fDefaults.GenerateCodeSelected = true;
        steps = {selectedThen("GenerateHeaderButton"), pressButton("OKBtn")};
        saveAs = {path("Order.h")};
        asked.clear();
        run(TERDGenerateCode::kBatch);
        EXPECT_EQ(readFile(path("Order.h")), earlier);
        EXPECT_TRUE(askedAbout("no class of the diagram is selected")) << (asked.empty() ? "" : asked.back());

        language(codelanguage::Java);
        const std::string folder = path("java/");
        QDir().mkpath(QString::fromStdString(folder));
        // Java names its files itself and puts them into the project folder, so that folder is
        // moved to one of its own. The C++ half of the next round is not touched by this, because
        // its file is given with its full path through saveAs.
        ProjectFolderPath = platform::FilePath::fromFileSystem(folder);
        writeFile(folder + "Order.java", earlier);
        steps = {selectedThen("OKBtn")};
        asked.clear();
        run(TERDGenerateCode::kBatch);
        EXPECT_EQ(readFile(folder + "Order.java"), earlier);
        EXPECT_TRUE(askedAbout("no class of the diagram is selected")) << (asked.empty() ? "" : asked.back());
    }
}

TEST_F(ClassModelGeneration, ClassesComeBeforeTheClassesWhoseCompositionNamesThemAndCyclesEnd)
{
    using Listed = TERDGenerateCode::ListedClass;
    // Turns a list of who names whom into the question the function asks, whether the first class
    // names the second, and gives the resulting order as one string. With A naming B and B naming
    // C the answer has to be CBA: each class stands behind those it needs.
    const auto order = [](std::vector<Listed> classes, const std::multimap<std::string, std::string> &uses) {
        OrderByComposition(classes, [&](const Listed &a, const Listed &b) {
            const auto range = uses.equal_range(a.Name);
            return std::any_of(range.first, range.second, [&](const auto &use) { return use.second == b.Name; });
        });
        std::string names;
        for (const Listed &c : classes)
            names += c.Name;
        return names;
    };
    EXPECT_EQ(order({{"A"}, {"B"}, {"C"}}, {{"A", "B"}, {"B", "C"}}), "CBA");
    EXPECT_EQ(order({{"A"}, {"B"}, {"C"}}, {}), "ABC");
    // A cycle: the passes end, every class still there once.
    const std::string cycle = order({{"A"}, {"B"}, {"C"}}, {{"A", "B"}, {"B", "C"}, {"C", "A"}});
    // Only the length and the presence of the three letters are checked. Which order a cycle ends
    // in is the subject of the comparison with the swapping passes below.
    EXPECT_EQ(cycle.size(), 3u);
    for (const char c : std::string("ABC"))
        EXPECT_NE(cycle.find(c), std::string::npos);
}

// The order of the swapping passes as they were first written: from the front, the first class
// that names a later class swaps with the first such class, and the passes start again, at most
// n (n - 1) / 2 + 1 swaps in all.
std::string swappingPassesOrder(std::vector<TERDGenerateCode::ListedClass> classes,
                                const std::vector<std::vector<std::size_t>> &named)
{
    // The lists in named refer to classes by their place in the original order. The classes move
    // about during the passes, so the original place is looked up by name each time.
    std::map<std::string, std::size_t> index;
    for (std::size_t k = 0; k < classes.size(); ++k)
        index[classes[k].Name] = k;
    const auto names = [&](const TERDGenerateCode::ListedClass &a, const TERDGenerateCode::ListedClass &b) {
        const std::vector<std::size_t> &uses = named[index[a.Name]];
        return std::find(uses.begin(), uses.end(), index[b.Name]) != uses.end();
    };
    const std::size_t n = classes.size();
    // The limit is what ends a cycle. For three classes it is 3 * 2 / 2 + 1 = 4, for two it is 2:
    // A and B that name each other go from AB to BA and back to AB, and the passes stop there. The
    // inner condition keeps n - 1 from running below zero when there are no classes.
    std::size_t swapsLeft = n * (n - (n > 0 ? 1 : 0)) / 2 + 1;
    bool changed = true;
    // Each round makes one swap at most and then starts again from the front. With A naming B and
    // B naming C the order goes ABC, BAC, CAB, CBA; then nothing is left to swap and changed stays
    // false.
    while (changed && swapsLeft > 0) {
        changed = false;
        for (std::size_t i = 0; i + 1 < n && !changed; ++i)
            for (std::size_t j = i + 1; j < n && !changed; ++j)
                if (names(classes[i], classes[j])) {
                    // The two classes change places and those between them stay where they are,
                    // which can break an order that was already right. That is why the search
                    // begins again from the front after it.
                    std::swap(classes[i], classes[j]);
                    changed = true;
                    --swapsLeft;
                }
    }
    std::string order;
    for (const TERDGenerateCode::ListedClass &c : classes)
        order += c.Name;
    return order;
}

// The function under test must give the same order as the plain passes above, cycles included. A
// table covers the known shapes and 400 generated cases cover the rest. Keeping exactly that order
// matters because it decides where each class stands in the generated files.
TEST_F(ClassModelGeneration, OrderingByCompositionGivesTheOrderOfTheSwappingPassesWithAndWithoutCycles)
{
    using Listed = TERDGenerateCode::ListedClass;
    // The names are single letters from A on, so the order of the classes can be read as a word.
    const auto classesOf = [](std::size_t n) {
        std::vector<Listed> classes;
        for (std::size_t k = 0; k < n; ++k)
            classes.push_back({std::string(1, char('A' + k))});
        return classes;
    };
    // Uses the second form of the function, which takes for each class the places of the classes
    // it names, instead of a question asked about pairs. The classes are passed by value, so both
    // calculations start from the same order.
    const auto ordered = [](std::vector<Listed> classes, const std::vector<std::vector<std::size_t>> &named) {
        OrderByComposition(classes, named);
        std::string order;
        for (const Listed &c : classes)
            order += c.Name;
        return order;
    };
    // Chains, a diamond, self-reference, two- and three-cycles, a cycle behind a chain, a class
    // named by many.
    const std::vector<std::pair<std::size_t, std::vector<std::vector<std::size_t>>>> table = {
        {0, {}},
        {1, {{0}}},
        {3, {{1}, {2}, {}}},
        {3, {{2}, {}, {}}},
        {4, {{1, 2}, {3}, {3}, {}}},
        {2, {{1}, {0}}},
        {3, {{1}, {2}, {0}}},
        {5, {{4}, {0}, {1}, {2}, {3}}},
        {6, {{1}, {2}, {3}, {4}, {5}, {3}}},
        {6, {{5}, {5}, {5}, {5}, {5}, {}}},
        {7, {{}, {6}, {1}, {}, {2, 3}, {4}, {5}}},
    };
    // In each row the number is the count of classes and the lists say which places each of them
    // names. For example the fourth row, two places for the first class and one for the next two,
    // is the diamond.
    for (const auto &[n, named] : table) {
        SCOPED_TRACE(n);
        EXPECT_EQ(ordered(classesOf(n), named), swappingPassesOrder(classesOf(n), named));
    }
    // Every class names some others at random, in cycles and without: the same order each time.
    std::uint32_t seed = 12345;
    // A small generator with a fixed start, so that each run of the test sees the same cases and a
    // failure can be repeated from its round number. The upper half of the number is used because
    // the low bits of such a generator repeat in short periods.
    const auto next = [&seed](std::uint32_t below) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) % below;
    };
    for (int round = 0; round < 400; ++round) {
        // Between 1 and 11 classes. Eleven is also the limit up to which the hidden order below
        // gives each class a rank of its own.
        const std::size_t n = 1 + next(11);
        const bool acyclic = round % 2 == 0;
        std::vector<std::vector<std::size_t>> named(n);
        for (std::size_t k = 0; k < n; ++k)
            for (std::uint32_t e = next(3); e > 0; --e) {
                // The rank of class k is (7k + 3) mod 11. As 7 and 11 have no common factor, the
                // classes 0 to 10 get the ranks 3, 10, 6, 2, 9, 5, 1, 8, 4, 0 and 7, each once. In
                // the rounds without cycles a class may name only a class of higher rank, so no
                // chain can come back to its start. In the other rounds a class may even name
                // itself.
                const std::size_t to = next(static_cast<std::uint32_t>(n));
                // Without cycles a class names only classes after it in a fixed hidden order.
                if (!acyclic || (to * 7 + 3) % 11 > (k * 7 + 3) % 11)
                    named[k].push_back(to);
            }
        SCOPED_TRACE(round);
        EXPECT_EQ(ordered(classesOf(n), named), swappingPassesOrder(classesOf(n), named));
    }
}

// The chain is given with the referenced tables first, the opposite of what the function returns,
// so all 150 have to change places. The long chain also shows that the order does not depend on a
// limited number of passes.
TEST_F(ClassModelGeneration, SQLTableOrderHoldsForLongChainsAndEndsOnCycles)
{
    // A chain of 150 tables listed referenced first: table i references table i - 1.
    std::vector<SQLScriptObject> chain;
    for (std::int32_t id = 1; id <= 150; ++id)
        chain.push_back({id, id > 1 ? std::vector<std::int32_t>{id - 1} : std::vector<std::int32_t>{}, {0}});
    const std::vector<SQLScriptObject> ordered = OrderSQLObjects(chain);
    ASSERT_EQ(ordered.size(), chain.size());
    // Table 150 depends on 149 and so on down to 1. The result therefore has to start with 150,
    // and the entry at place i must be 150 - i.
    for (std::size_t i = 0; i < ordered.size(); ++i)
        EXPECT_EQ(ordered[i].EntryID, static_cast<std::int32_t>(150 - i)) << "referencing tables are dropped first";
    // A cycle among many tables ends with every table once.
    std::vector<SQLScriptObject> cycle;
    // Each table references the next one and the last references the first, so no order can
    // satisfy them all. What is required is that the function returns and that all 120 numbers are
    // still in the result.
    for (std::int32_t id = 1; id <= 120; ++id)
        cycle.push_back({id, {id == 120 ? 1 : id + 1}, {0}});
    std::vector<SQLScriptObject> result = OrderSQLObjects(cycle);
    std::set<std::int32_t> ids;
    for (const SQLScriptObject &o : result)
        ids.insert(o.EntryID);
    EXPECT_EQ(ids.size(), 120u);
}

// Checks the choice of the folder in three steps: the function that picks a default, the one that
// takes a folder stored in the dictionary, and the class unit command as a whole. A folder that
// turns out to be the program's own is passed over at each step.
TEST_F(ClassModelGeneration, CodeNeverGoesIntoTheProgramsFolder)
{
    const std::string programFolder = QCoreApplication::applicationDirPath().toStdString();
    const std::string home = QDir::homePath().toStdString() + "/";
    QTemporaryDir other;
    const std::string otherFolder = other.path().toStdString();
    struct Case {
        std::string project, diagram, dictionaryFile, expected;
    };
    // The candidates are tried in the order of the fields: project folder, then the folder of the
    // diagram, then that of the dictionary, then the home folder. In the third row the first two
    // are the program's folder, so the dictionary's folder is taken; in the last row all three
    // are, which leaves the home folder. The result ends with a slash.
    const std::vector<Case> cases{
        {path(""), path("a.cls"), otherFolder + "/b.dic", path("")},
        {programFolder, path("a.cls"), otherFolder + "/b.dic", path("")},
        {programFolder, programFolder + "/a.cls", otherFolder + "/b.dic", otherFolder + "/"},
        {"", "", "", home},
        {programFolder, programFolder + "/a.cls", programFolder + "/b.dic", home},
    };
    for (const Case &c : cases) {
        ProjectFolderPath = platform::FilePath::fromFileSystem(c.project);
        EXPECT_EQ(DefaultCodeFolder(platform::FilePath::fromFileSystem(c.diagram),
                                    platform::FilePath::fromFileSystem(c.dictionaryFile))
                      .bytes(),
                  c.expected)
            << c.project << " | " << c.diagram;
    }
    EXPECT_EQ(ResolveCodeFolder(programFolder, platform::FilePath::fromFileSystem(path(""))).bytes(), path(""))
        << "a stored folder naming the program's own";
    // A folder stored on Windows (drive letter, backslashes, other letter case) is this machine's.
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(path("Code/Sub"))));
    // Makes the Windows form of an existing folder: a drive letter in front, backslashes, and
    // CODE/sub where the folder is called Code/Sub. The result must come back in the spelling the
    // folder has on this machine.
    std::string windowsForm = "C:" + path("CODE/sub");
    std::replace(windowsForm.begin(), windowsForm.end(), '/', '\\');
    EXPECT_EQ(ResolveCodeFolder(windowsForm + "\\", platform::FilePath::fromFileSystem(home)).bytes(),
              path("Code/Sub/"));

    // The command itself, with the project folder set to the program's folder.
    language(codelanguage::Cpp);
    ProjectFolderPath = platform::FilePath::fromFileSystem(programFolder);
    classBox("Ledger", true);
    run(TERDGenerateCode::kClassUnit);
    EXPECT_TRUE(QFile::exists(QString::fromStdString(path("Ledger" + settings().BodyFileSuffix))));
    // Both places are checked, since a file in the right folder would not show that a second one
    // was not left in the program's folder.
    EXPECT_FALSE(QFile::exists(QString::fromStdString(programFolder + "/Ledger" + settings().BodyFileSuffix)));
}

TEST_F(ClassModelGeneration, CodeGoesIntoAProjectFolderNamedInAnyScript)
{
    // A desktop names its folders in the user's language; the code lands in that very folder.
    language(codelanguage::Cpp);
    // Counts the folders so that each gets class names of its own. It is raised when Ledger0 is
    // named, so the accented class of the same round carries the number 1.
    int n = 0;
    for (const char *name : {"Документы", "文档", "Έγγραφα"}) {
        const QString folder = QString::fromStdString(path("")) + QString::fromUtf8(name);
        ASSERT_TRUE(QDir().mkpath(folder));
        ProjectFolderPath = platform::FilePath::fromQString(folder);
        // Both arguments are empty paths, so the project folder alone decides. What is checked is
        // that the letters of its name come through unchanged as UTF-8.
        EXPECT_EQ(DefaultCodeFolder({}, {}).bytes(), folder.toStdString() + "/");
        const std::string className = "Ledger" + std::to_string(n++);
        classBox(className, true);
        run(TERDGenerateCode::kClassUnit);
        EXPECT_TRUE(QFile::exists(folder + "/" + QString::fromStdString(className + settings().BodyFileSuffix)))
            << name;
        // A class named with a letter of the dictionary's own code page: its file bears that letter
        // in the folder's encoding, beside the folder's own letters.
        const std::string accented = "Caf\xe9" + std::to_string(n);
        classBox(accented, true);
        run(TERDGenerateCode::kClassUnit);
        EXPECT_TRUE(QFile::exists(folder + QStringLiteral("/Caf\u00e9") + QString::number(n)
                                  + QString::fromStdString(settings().BodyFileSuffix)))
            << name << ": " << QDir(folder).entryList().join(QLatin1Char(' ')).toStdString();
    }
}

TEST_F(ClassModelGeneration, NamesThatWouldLeaveTheCodeFolderAreRefused)
{
    // The refused names are the empty one, the two that mean folders, and any with a slash or a
    // backslash. The backslash counts on each system, so that a dictionary moved between machines
    // behaves the same.
    for (const std::string bad : {"", ".", "..", "../x.cpp", "a/b.cpp", "a\\b.cpp"})
        EXPECT_FALSE(CheckCodeFileName(bad)) << bad;
    EXPECT_TRUE(CheckCodeFileName("Account.cpp"));

    // A class whose name holds a separator gets no file, and the run goes on.
    language(codelanguage::Cpp);
    settings().BodyFileSuffix = ".cpp";
    // The class with the slash comes first, so the file for Ledger also shows that the refusal did
    // not end the run.
    classBox("up/Account", true);
    classBox("Ledger", true);
    EXPECT_EQ(run(TERDGenerateCode::kClassUnit), (std::vector<std::string>{path("Ledger.cpp")}));
    EXPECT_TRUE(askedAbout("must not name another folder"));
    EXPECT_FALSE(QFile::exists(QString::fromStdString(path("up/Account.cpp"))));
}

// The old text must still be there after a write that failed, so the new text cannot have been
// written by emptying the old file first. The failed file also must not be in the list of files to
// open.
TEST_F(ClassModelGeneration, AFailedWriteKeepsTheOldFileAndIsReported)
{
    language(codelanguage::Cpp);
    settings().BodyFileSuffix = ".cpp";
    const std::string folder = path("locked");
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(folder)));
    writeFile(folder + "/Account.cpp", "old text");
    ProjectFolderPath = platform::FilePath::fromFileSystem(folder);
    classBox("Account", true);
    {
        // The block ends the lock before the file is read back and before the fixture cleans up
        // its folder.
        LockedFolder lock(QString::fromStdString(folder));
        // Where neither way of locking works, the test would prove nothing and is skipped. Leaving
        // the block this way unlocks the folder too.
        if (!lock.locked())
            GTEST_SKIP() << "no folder can be made unwritable here";
        EXPECT_TRUE(run(TERDGenerateCode::kClassUnit).empty()) << "nothing failed is opened";
    }
    EXPECT_EQ(readFile(folder + "/Account.cpp"), "old text");
    EXPECT_TRUE(askedAbout("could not be written")) << "the failure is reported";
}

TEST_F(ClassModelGeneration, ReplacingAskedByTheSettingButUnsavedEditsAlwaysAsk)
{
    language(codelanguage::Cpp);
    settings().BodyFileSuffix = ".cpp";
    classBox("Account", true);
    writeFile(path("Account.cpp"), "old text");
    struct Case {
        bool confirm;
        BoxAnswer answer;
        bool replaced;
    };
    // The three rows are: no confirmation wanted, so the file is replaced and the queued No is not
    // used; confirmation answered No, so the file stays; and answered Yes, so it is replaced.
    // Whether the question appeared must match the setting in each row.
    for (const Case c :
         {Case{false, BoxAnswer::No, true}, Case{true, BoxAnswer::No, false}, Case{true, BoxAnswer::Yes, true}}) {
        writeFile(path("Account.cpp"), "old text");
        dictionary->fDefaults.ConfirmCodeReplacement = c.confirm;
        asked.clear();
        // Assigning the queue also throws away the No that the first row leaves unused. Otherwise
        // it would answer the question of a later row.
        answers = {c.answer};
        run(TERDGenerateCode::kClassUnit);
        EXPECT_EQ(readFile(path("Account.cpp")) != "old text", c.replaced) << c.confirm;
        EXPECT_EQ(askedAbout("Replace existing file, Account.cpp?"), c.confirm);
    }
}

} // namespace classmodelgenerationtest

namespace classmodelgenerationtest {

// Confirmation is switched off, and still the command has to ask, because an open window holds
// edits that exist nowhere else. The first run answers No and must leave file, window and edit
// alone. The second answers Yes, and then the file is replaced and the old window goes.
TEST_F(ClassModelGeneration, AnOpenWindowWithUnsavedEditsIsNeverReplacedWithoutAsking)
{
    language(codelanguage::Cpp);
    settings().BodyFileSuffix = ".cpp";
    dictionary->fDefaults.ConfirmCodeReplacement = false;
    classBox("Account", true);
    writeFile(path("Account.cpp"), "old text\r\n");
    auto frame = std::make_unique<TFrameForm>();
    // Stops the frame's timer, so that nothing it does can fall between the steps of the test.
    frame->Timer1()->stop();
    InstallDocumentCommands();
    // Opens the file in a code window as the program does. The run later finds the window through
    // the file's path.
    frame->OpenOldByType(platform::FilePath::fromRecorded(path("Account.cpp")), "CODE", false);
    // The frame starts with empty dictionary places; the dictionary takes its place again.
    ResetDocumentSlots();
    FindFreeDictionarySlot();
    ASSERT_TRUE(RegisterDictionarySlot(dictionary.get(), nullptr));
    auto *window = dynamic_cast<TCodeDoc *>(FindCodeWindowOf(platform::FilePath::fromFileSystem(path("Account.cpp"))));
    ASSERT_TRUE(window && window->fMemo) << (asked.empty() ? std::string("no message") : asked.back());
    window->fMemo->appendPlainText(QStringLiteral("unsaved edit"));
    // The count of changes is what marks the window as unsaved. It is set by hand because the text
    // was added by the test and not typed by a user.
    window->fChangeCount = 1;

    answers = {BoxAnswer::No};
    run(TERDGenerateCode::kClassUnit);
    EXPECT_TRUE(askedAbout("changes that were not saved"));
    EXPECT_EQ(readFile(path("Account.cpp")), "old text\r\n") << "declining keeps the file";
    ASSERT_EQ(FindCodeWindowOf(platform::FilePath::fromFileSystem(path("Account.cpp"))), window)
        << "and the window with its edits";
    EXPECT_TRUE(window->fMemo->toPlainText().contains(QStringLiteral("unsaved edit")));

    asked.clear();
    answers = {BoxAnswer::Yes};
    EXPECT_EQ(run(TERDGenerateCode::kClassUnit), (std::vector<std::string>{path("Account.cpp")}));
    EXPECT_TRUE(askedAbout("changes that were not saved"));
    EXPECT_TRUE(contains(readFile(path("Account.cpp")), "class Account"));
    // A window that closes is deleted later by the event loop, which does not run in this test.
    // Sending the waiting deletions by hand makes the window really go, so that the search after
    // it can find nothing.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(FindCodeWindowOf(platform::FilePath::fromFileSystem(path("Account.cpp"))), nullptr)
        << "the old window was closed";
    // The remaining windows are deleted before the frame that holds them, and deletions still
    // waiting after that are sent at once, so none is left over for the next test.
    for (QMdiSubWindow *sub : frame->MdiArea()->subWindowList())
        delete sub;
    frame.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The two compilers judge a class with a base, an abstract operation and an array in Java, and one
// with a property and a constructor in C#. The bodies come from the Notes and GetMethod sections
// of the entries, because an operation that returns a value needs a return statement to compile.
TEST_F(ClassModelGeneration, JavaAndCSharpClassUnitsCompile)
{
    language(codelanguage::Java);
    settings().BodyFileSuffix = ".java";
    settings().InsertOperationNotes = true;
    TEntity *entity = classBox("Entity", true, entrykind::Class, "Entity'id", {"Entity.describe"});
    const std::int32_t entityID = dictionary->FindEntryID("Entity");
    // classBox makes an entry without details, so the access and the abstract qualifier of the
    // class are set afterwards under the current language, Java.
    SetEntryDetailValue(*dictionary, entityID, codefield::Access, "public");
    SetEntryDetailValue(*dictionary, entityID, codefield::Qualify, "abstract");
    entry("Entity'id", entrykind::Attribute, {}, {{"DataType", "long"}, {"Access", "protected"}});
    entry("Entity.describe", entrykind::Operation, {}, {{"DataType", "String"}, {"Qualify", "abstract"}});
    TEntity *order = classBox("Order", true, entrykind::Class, "^Entity + Order'lines", {"Order.describe"});
    // The qualifier makes the field an array of one dimension with an empty initial list.
    entry("Order'lines", entrykind::Attribute, {}, {{"DataType", "int"}, {"Qualify", "arraydim:1, initial:{}"}});
    entry("Order.describe", entrykind::Operation, {}, {{"DataType", "String"}});
    SetEntrySection(*dictionary, dictionary->FindEntryID("Order.describe"), "Notes", "return \"order\";", false);

    EXPECT_EQ(run(TERDGenerateCode::kClassUnit), (std::vector<std::string>{path("Entity.java"), path("Order.java")}));
    std::string messages;
    // Only Order.java is given to the compiler. It extends Entity, so javac looks for that class
    // in the same folder, and an error in either file fails the check.
    EXPECT_EQ(runOn(QStringLiteral("javac"), {"-Xlint:none"}, path("Order.java"), messages), 0) << messages;

    language(codelanguage::CSharp);
    settings().BodyFileSuffix = ".cs";
    // The Java classes have no C# details and are taken out of the selection, so that the second
    // run writes Till.cs alone.
    entity->fIsSelected = false;
    order->fIsSelected = false;
    classBox("Till", true, entrykind::Class, "Till$Total", {"Till.Till"});
    SetEntryDetailValue(*dictionary, dictionary->FindEntryID("Till"), codefield::Access, "public");
    entry("Till$Total", entrykind::Attribute, {}, {{"DataType", "int"}, {"Qualify", "property"}});
    SetEntrySection(*dictionary, dictionary->FindEntryID("Till$Total"), "GetMethod", "return 0;", false);
    entry("Till.Till", entrykind::Operation, {}, {});
    EXPECT_EQ(run(TERDGenerateCode::kClassUnit), (std::vector<std::string>{path("Till.cs")}));
    // Built as a library, since the class has no Main for a program to start with.
    EXPECT_EQ(runOn(QStringLiteral("mcs"), {"-target:library", "-out:till.dll"}, path("Till.cs"), messages), 0)
        << messages;
}

} // namespace classmodelgenerationtest

namespace classmodelgenerationtest {

// With new documents switched off, the code goes into a code window that is already open, at the
// caret. No save dialog appears, no file is written and no include guard is added, since the text
// becomes part of a file that has its own beginning. The file on disk stays as it was until the
// user saves the window.
TEST_F(ClassModelGeneration, BatchIntoAnExistingCodeWindowInsertsAtTheCaretWithoutFraming)
{
    language(codelanguage::Cpp);
    settings().SameClassAndBodyFile = false;
    dictionary->fDefaults.GenerateCodeNewDoc = false;
    classBox("Order", false);
    writeFile(path("target.cpp"), "// top\r\n");
    auto frame = std::make_unique<TFrameForm>();
    frame->Timer1()->stop();
    InstallDocumentCommands();
    frame->OpenOldByType(platform::FilePath::fromRecorded(path("target.cpp")), "CODE", false);
    ResetDocumentSlots();
    FindFreeDictionarySlot();
    ASSERT_TRUE(RegisterDictionarySlot(dictionary.get(), nullptr));
    auto *window = dynamic_cast<TCodeDoc *>(FindCodeWindowOf(platform::FilePath::fromFileSystem(path("target.cpp"))));
    ASSERT_TRUE(window && window->fMemo);
    // The caret is put at the end of the text, so the line that was there must still stand first
    // after the insertion.
    window->fMemo->moveCursor(QTextCursor::End);

    // Three dialogs follow one another: the generation dialog, the list of open code windows, and
    // the generation dialog again. The middle step chooses the only window in the list and gives
    // 1, the result of an accepted dialog.
    steps = {pressButton("GenerateHeaderButton"),
             [](QDialog &select) {
                 auto *list = select.findChild<QListWidget *>(QStringLiteral("CodeFileListBox"));
                 EXPECT_EQ(list->count(), 1);
                 list->setCurrentRow(0);
                 return 1;
             },
             pressButton("OKBtn")};
    EXPECT_TRUE(run(TERDGenerateCode::kBatch).empty()) << "nothing is opened: the window is open";
    EXPECT_EQ(dialogsShown, 3);
    EXPECT_TRUE(requests.empty()) << "no save dialog";
    const QString text = window->fMemo->toPlainText();
    EXPECT_TRUE(text.startsWith(QStringLiteral("// top"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("class Order"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("_included"))) << "no include guard: " << text.toStdString();
    EXPECT_EQ(readFile(path("target.cpp")), "// top\r\n") << "the window's file is not written";
    for (QMdiSubWindow *sub : frame->MdiArea()->subWindowList())
        delete sub;
    frame.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace classmodelgenerationtest

namespace classmodelgenerationtest {

// An inner class has no file of its own. The code of its parent contains a stub between two marks
// that carry the inner class's name, and the generated class has to take the place of everything
// between them. The test goes through the cases: no parent file yet, a stub in the middle of the
// text, a stub at the very start, and no stub at all.
TEST_F(ClassModelGeneration, AnInnerClassReplacesItsStubInTheParentsCodeWindow)
{
    language(codelanguage::Cpp);
    settings().BodyFileSuffix = ".cpp";
    TEntity *parent = classBox("Account", true, entrykind::Class, "Account'Entry");
    // The attribute with the type innerclass is what makes the parent's code contain the stub. The
    // class itself is the entry Account_Entry, the names of parent and inner class joined by an
    // underscore.
    entry("Account'Entry", 0, {}, {{"DataType", "innerclass"}, {"Access", "public"}});
    TEntity *inner = classBox("Account_Entry", true);
    // The Definition is replaced as a whole to give the class the qualifier inner in its C++
    // details, since classBox makes an entry without any.
    dictionary->EntryAt(dictionary->FindEntryID("Account_Entry"))->Definition = "#GeneralDetails\r##\r#"
                                                                                + LanguageDetailsName(1)
                                                                                + "Details\rQualify: inner\r##";
    auto frame = std::make_unique<TFrameForm>();
    frame->Timer1()->stop();
    InstallDocumentCommands();
    ResetDocumentSlots();
    FindFreeDictionarySlot();
    ASSERT_TRUE(RegisterDictionarySlot(dictionary.get(), nullptr));
    // Here a finished file is really opened in the frame, because the inner class is inserted into
    // the parent's window and not into its file. TearDown puts the former opener back.
    SetGeneratedFileOpener([&frame](const platform::FilePath &file) {
        frame->OpenOldByType(platform::FilePath::fromRecorded(file.bytes()), "CODE", false);
    });

    // Before its parent has a code file, the inner class is reported and skipped.
    parent->fIsSelected = false;
    run(TERDGenerateCode::kClassUnit);
    EXPECT_TRUE(askedAbout("A code file for the parent class must be generated first."));
    EXPECT_FALSE(QFile::exists(QString::fromStdString(path("Account_Entry.cpp")))) << "no file of its own";
    parent->fIsSelected = true;
    inner->fIsSelected = false;
    run(TERDGenerateCode::kClassUnit);
    parent->fIsSelected = false;
    inner->fIsSelected = true;
    asked.clear();
    run(TERDGenerateCode::kClassUnit);
    EXPECT_TRUE(asked.empty()) << asked.front();
    auto *window = dynamic_cast<TCodeDoc *>(FindCodeWindowOf(platform::FilePath::fromFileSystem(path("Account.cpp"))));
    ASSERT_TRUE(window && window->fMemo) << (asked.empty() ? std::string("-") : asked.back());
    const QString text = window->fMemo->toPlainText();
    // The stub is written without a blank before its brace and the generated class with one, so
    // the two can be told apart by that character. The end mark must be there once, not twice, or
    // a later run would not know which part to replace.
    EXPECT_FALSE(text.contains(QStringLiteral("class Entry{"))) << "the stub is gone:\n" << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("class Entry {"))) << "the generated class in its place:\n"
                                                                << text.toStdString();
    EXPECT_EQ(text.count(QStringLiteral("#Account_Entry#")), 1) << text.toStdString();
    EXPECT_TRUE(text.startsWith(QStringLiteral("/* &Account& */"))) << text.toStdString();

    // A stub at the very start of the text: the selection starts at the text's start.
    window->fMemo->setPlainText(QStringLiteral("/* &Account_Entry& */\nclass Entry{\n};/* #Account_Entry# */\ntail\n"));
    run(TERDGenerateCode::kClassUnit);
    const QString atStart = window->fMemo->toPlainText();
    EXPECT_TRUE(atStart.trimmed().startsWith(QStringLiteral("/* &Account_Entry& */"))) << atStart.toStdString();
    EXPECT_TRUE(atStart.contains(QStringLiteral("class Entry {"))) << atStart.toStdString();
    EXPECT_EQ(atStart.count(QStringLiteral("#Account_Entry#")), 1) << atStart.toStdString();
    EXPECT_TRUE(atStart.contains(QStringLiteral("tail"))) << atStart.toStdString();

    // Without a stub the class is reported and skipped, and the window's text stays.
    asked.clear();
    // This text holds the parent class but no marks. The command must say so and must not guess a
    // place, so the text is compared as a whole.
    window->fMemo->setPlainText(QStringLiteral("class Account {\n};\n"));
    run(TERDGenerateCode::kClassUnit);
    EXPECT_TRUE(askedAbout("no inner class stub was found"));
    EXPECT_EQ(window->fMemo->toPlainText(), QStringLiteral("class Account {\n};\n"));
    for (QMdiSubWindow *sub : frame->MdiArea()->subWindowList())
        delete sub;
    frame.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace classmodelgenerationtest

namespace classmodelgenerationtest {

// The first run puts everything into one file and has to give a complete unit named after the file
// the user chose, shop and not a class. The second run writes the bodies only, which start by
// including the declarations from a file of the same name with the suffix .inc and have no final
// END.
TEST_F(ClassModelGeneration, PascalBatchIsOneUnitOrAnIncludeAndItsBodies)
{
    language(codelanguage::Pascal);
    classBox("TShop", false, entrykind::Class, {}, {"TShop.Open"});
    entry("TShop.Open", entrykind::Operation, {}, {{"Access", "public"}, {"Qualify", "constructor"}});
    classBox("TStock", false);

    settings().SameClassAndBodyFile = true;
    // There is just one step, so the dialog that comes back after the generation finds none and
    // closes with 2, which ends the run as Done would.
    steps = {pressButton("GenerateBodyButton")};
    saveAs = {path("shop.pas")};
    run(TERDGenerateCode::kBatch);
    const std::string unit = readFile(path("shop.pas"));
    EXPECT_EQ(unit.rfind("UNIT shop;\r\n\r\nINTERFACE\r\n\r\nTYPE\r\n\r\n", 0), 0u) << unit;
    EXPECT_TRUE(contains(unit, "IMPLEMENTATION\r\n")) << unit;
    // END. with its CR LF is 6 characters long; the unit must end with exactly these.
    EXPECT_TRUE(unit.size() > 6 && unit.substr(unit.size() - 6) == "END.\r\n") << unit;
    std::string messages;
    EXPECT_EQ(runOn(QStringLiteral("fpc"), {"-Mdelphi", "-s", "-vw"}, path("shop.pas"), messages), 0) << messages;

    settings().SameClassAndBodyFile = false;
    steps = {pressButton("GenerateBodyButton"), pressButton("OKBtn")};
    saveAs = {path("stock.pas")};
    run(TERDGenerateCode::kBatch);
    const std::string body = readFile(path("stock.pas"));
    EXPECT_EQ(body.rfind("{$I stock.inc}\r\n\r\nIMPLEMENTATION\r\n\r\n", 0), 0u) << body;
    EXPECT_FALSE(contains(body, "END.")) << body;
}

} // namespace classmodelgenerationtest

namespace classmodelgenerationtest {

// PHP's class unit is a whole PHP file that PHP's parser accepts; Xojo's names its block file
// ".rbcode".
TEST_F(ClassModelGeneration, PhpAndXojoClassUnits)
{
    // The PHP file has to start with the opening tag, since anything before it would be sent out
    // as text. The access default gives no keyword, so the attribute reads static $count = 0
    // without public or private before it.
    language(codelanguage::PHP);
    TEntity *account = classBox("Account", true, entrykind::Class, "Account'count + Account'MAX", {"Account.deposit"});
    entry("Account'count", entrykind::Attribute, {}, {{"Access", "default"}, {"Qualify", "static,initial:0"}});
    entry("Account'MAX", entrykind::Attribute, {}, {{"Qualify", "const,initial:10"}});
    entry("Account.deposit", entrykind::Operation, {}, {{"Arguments", "$amount"}, {"Implement", "add it"}});
    EXPECT_EQ(run(TERDGenerateCode::kClassUnit), (std::vector<std::string>{path("Account.php")}));
    const std::string php = readFile(path("Account.php"));
    EXPECT_EQ(php.rfind("<?php\r\n\r\n", 0), 0u) << php;
    EXPECT_TRUE(contains(php, "\tstatic $count = 0;")) << php;
    EXPECT_TRUE(contains(php, "?>\r\n")) << php;
    std::string messages;
    // The option -l makes PHP parse the file without running it.
    EXPECT_EQ(runOn(QStringLiteral("php"), {"-l"}, path("Account.php"), messages), 0) << messages;

    language(codelanguage::Xojo);
    account->fIsSelected = false;
    classBox("Till", true, entrykind::Class, "Till$total", {"Till.Open"});
    entry("Till$total", entrykind::Property, {}, {});
    entry("Till.Open", entrykind::Operation, {}, {{"Access", "private"}});
    EXPECT_EQ(run(TERDGenerateCode::kClassUnit), (std::vector<std::string>{path("Till.rbcode")}));
    const std::string xojo = readFile(path("Till.rbcode"));
    EXPECT_TRUE(contains(xojo, "Class Till\r\n")) << xojo;
    // The blank at the end of the line is part of what the generator writes for a property, and
    // the type Integer is what a property without details gets.
    EXPECT_TRUE(contains(xojo, "Public Property total As Integer \r\n")) << xojo;
    EXPECT_TRUE(contains(xojo, "private Sub Open()\r\nEnd Sub\r\n")) << xojo;
    EXPECT_TRUE(contains(xojo, "End Class")) << xojo;
}

} // namespace classmodelgenerationtest

namespace classmodelgenerationtest {

// Compiles a file with the language's own tool where it lies; the tool's exit code.
int compile(std::int16_t language, const std::string &file, std::string &messages)
{
    // Picks the compiler by language; anything that is neither Java nor C# is taken as C++. The
    // libraries of mcs need no Main, and javac writes its class files next to the sources.
    if (language == codelanguage::Java)
        return runOn(QStringLiteral("javac"), {"-Xlint:none"}, file, messages);
    if (language == codelanguage::CSharp)
        return runOn(QStringLiteral("mcs"), {"-target:library", "-out:shop.dll"}, file, messages);
    // The file's own suffix says the language: a body proposed as .c would be compiled as C.
    return runOn(QStringLiteral("g++"), {"-std=c++17", "-fsyntax-only"}, file, messages);
}

// A new user's way: the classes are drawn, VipCustomer as a specialisation of Customer, with no
// Composition typed; the code of each language is generated and must name the base class and
// compile. The code command names the inheritance the dictionary lacks and merges it on Yes.
TEST_F(ClassModelGeneration, ADrawnGeneralizationReachesTheCodeOfEveryLanguageAndCompiles)
{
    // The base class exists only as an arrow on the drawing, so the command has to bring it into
    // the dictionary before the generators, which read the compositions, can name it. The first
    // run merges it on Yes. The runs after it must not ask again and must find the base class in
    // the other languages too.
    language(codelanguage::Cpp);
    TEntity *customer = classBox("Customer", false, entrykind::Class, "Customer'name", {"Customer.greet"});
    entry("Customer'name", entrykind::Attribute, {}, {{"DataType", "int"}, {"Access", "public"}});
    entry("Customer.greet", entrykind::Operation, {}, {{"DataType", "void"}, {"Access", "public"}});
    TEntity *vip = classBox("VipCustomer", false, entrykind::Class, "VipCustomer'discount");
    entry("VipCustomer'discount", entrykind::Attribute, {}, {{"DataType", "double"}, {"Access", "public"}});
    references(*vip, *customer, ""); // the generalisation arrow's head at Customer
    EXPECT_EQ(settings().BodyFileSuffix, ".cpp") << "a new dictionary's C++ bodies are C++ files";

    // C++: header and body, as the batch dialog proposes them.
    answers = {BoxAnswer::Yes};
    // The boxes are answered before the dialogs here: the one Yes is for the question about the
    // inheritance, and the steps then write header and body.
    steps = {pressButton("GenerateHeaderButton"), pressButton("GenerateBodyButton"), pressButton("OKBtn")};
    saveAs = {path("Shop.h"), path("Shop.cpp")};
    EXPECT_EQ(run(TERDGenerateCode::kBatch), (std::vector<std::string>{path("Shop.h"), path("Shop.cpp")}));
    EXPECT_TRUE(askedAbout("INHERITANCE NOT IN DICTIONARY"));
    EXPECT_TRUE(askedAbout("VipCustomer: Customer"));
    ASSERT_EQ(requests.size(), 2u);
    // The second request is the body's. A body proposed with the suffix .c would be compiled as C.
    EXPECT_EQ(requests[1].fileName, QStringLiteral("Shop.cpp")) << "the body is proposed with the C++ suffix";
    EXPECT_TRUE(CompositionMarksClass(dictionary->EntryAt(dictionary->FindEntryID("VipCustomer"))->Composition,
                                      "Customer", false));
    const std::string header = readFile(path("Shop.h"));
    EXPECT_TRUE(contains(header, "class VipCustomer : public Customer")) << header;
    // The base class must be complete before a class can derive from it, so it has to stand first
    // in the header.
    EXPECT_LT(header.find("class Customer"), header.find("class VipCustomer")) << header;
    std::string messages;
    EXPECT_EQ(compile(codelanguage::Cpp, path("Shop.cpp"), messages), 0) << messages;

    // Merged once, the question is not asked again.
    asked.clear();
    // Done alone is enough to show this, because the question belongs to the start of the command
    // and not to the writing of a file.
    steps = {pressButton("OKBtn")};
    run(TERDGenerateCode::kBatch);
    EXPECT_FALSE(askedAbout("INHERITANCE NOT IN DICTIONARY"));

    struct Case {
        std::int16_t language;
        std::vector<std::string> files;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {codelanguage::Java, {"Customer.java", "VipCustomer.java"}, "class VipCustomer extends Customer"},
        {codelanguage::CSharp, {"Shop.cs"}, "class VipCustomer : Customer"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.language);
        language(c.language); // the members keep the types they were given under C/C++
        // For Java and C# the button OKBtn starts the generation, unlike C++, where it is Done.
        // Java writes a file for each class and needs no name, so the queued one serves C# alone.
        steps = {pressButton("OKBtn")};
        saveAs = {path("Shop.cs")}; // the one file of all classes (C#)
        std::vector<std::string> expected;
        for (const std::string &file : c.files)
            expected.push_back(path(file));
        EXPECT_EQ(run(TERDGenerateCode::kBatch), expected);
        // The last file is the one with the derived class: VipCustomer.java for Java, and for C#
        // the single file that holds both classes.
        const std::string code = readFile(expected.back());
        EXPECT_TRUE(contains(code, c.expected)) << code;
        EXPECT_EQ(compile(c.language, expected.back(), messages), 0) << messages;
    }
}

// Java has no merge from an earlier run to lean on here. Cancel at the question ends the run with
// nothing written. No writes the classes as the dictionary has them, so VipCustomer has no extends
// and its composition stays empty.
TEST_F(ClassModelGeneration, NoWritesTheCodeWithoutTheDrawnBaseAndCancelWritesNothing)
{
    language(codelanguage::Java);
    TEntity *customer = classBox("Customer", true);
    TEntity *vip = classBox("VipCustomer", true);
    references(*vip, *customer, "");
    answers = {BoxAnswer::Cancel};
    EXPECT_TRUE(run(TERDGenerateCode::kClassUnit).empty());
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(path("VipCustomer.java"))));

    answers = {BoxAnswer::No};
    EXPECT_EQ(run(TERDGenerateCode::kClassUnit),
              (std::vector<std::string>{path("Customer.java"), path("VipCustomer.java")}));
    EXPECT_TRUE(dictionary->EntryAt(dictionary->FindEntryID("VipCustomer"))->Composition.empty());
    EXPECT_FALSE(contains(readFile(path("VipCustomer.java")), "extends"));
}

// Attributes made while the project's language was C/C++ keep their type when the language
// becomes Java or C#: the type of their C++ details is written as the language writes it. One
// whose type the language cannot write stops the run before any file, and says which.
TEST_F(ClassModelGeneration, AttributesMadeInAnotherLanguageKeepTheirTypesOrAreNamed)
{
    // The six attributes cover the kinds of type that need translation: plain numbers,
    // std::string, a C string, bool, and a pointer to a class of the model, which becomes a plain
    // reference in Java and C#. Two more are added at the end that cannot be translated, one for
    // its type and one for having none.
    language(codelanguage::Cpp);
    classBox("Account", true, entrykind::Class,
             "Account'count + Account'balance + Account'owner + Account'open + Account'title + Account'next");
    entry("Account'count", entrykind::Attribute, {}, {{"DataType", "int"}, {"Access", "public"}});
    entry("Account'balance", entrykind::Attribute, {}, {{"DataType", "double"}});
    entry("Account'owner", entrykind::Attribute, {}, {{"DataType", "std::string"}});
    entry("Account'open", entrykind::Attribute, {}, {{"DataType", "bool"}});
    entry("Account'title", entrykind::Attribute, {}, {{"DataType", "char *"}});
    entry("Account'next", entrykind::Attribute, {}, {{"DataType", "Account *"}});

    struct Case {
        std::int16_t language;
        const char *file;
        std::vector<std::string> fields;
    };
    const std::vector<Case> cases = {
        {codelanguage::Java,
         "Account.java",
         {"int count;", "double balance;", "String owner;", "boolean open;", "String title;", "Account next;"}},
        {codelanguage::CSharp,
         "Account.cs",
         {"int count;", "double balance;", "string owner;", "bool open;", "string title;", "Account next;"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file);
        language(c.language);
        EXPECT_EQ(run(TERDGenerateCode::kClassUnit), (std::vector<std::string>{path(c.file)}));
        const std::string code = readFile(path(c.file));
        // No field may come out with the type void; that would show that its type was lost on the
        // way.
        EXPECT_FALSE(contains(code, "void")) << code;
        for (const std::string &field : c.fields)
            EXPECT_TRUE(contains(code, field)) << field << "\n" << code;
        std::string messages;
        EXPECT_EQ(compile(c.language, path(c.file), messages), 0) << messages;
    }
    // C# is still the current language here, so the value read is the one in the C# details. They
    // were empty before the run; std::string has been carried over as string.
    EXPECT_EQ(GetEntryDetailValue(*dictionary, dictionary->FindEntryID("Account'owner"), codefield::DataType), "string")
        << "the carried type is kept in the member's details for the language";

    // A type with no form in the language, and a field with no type at all, are named before
    // anything is written.
    language(codelanguage::Cpp);
    entry("Account'history", entrykind::Attribute, {}, {{"DataType", "std::map<int, std::string>"}});
    entry("Account'note", entrykind::Attribute);
    TDDEntry *account = dictionary->EntryAt(dictionary->FindEntryID("Account"));
    // The new members are appended to the composition, separated by a plus sign and a CR as the
    // program writes it, and the names are then refreshed.
    account->Composition += " +\rAccount'history +\rAccount'note";
    account->DropCompositionNames();
    language(codelanguage::Java);
    // The file of the earlier Java run is removed, so that its absence shows that this run stopped
    // before writing.
    QFile::remove(QString::fromStdString(path("Account.java")));
    asked.clear();
    EXPECT_TRUE(run(TERDGenerateCode::kClassUnit).empty());
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(path("Account.java"))));
    EXPECT_TRUE(askedAbout("ATTRIBUTES WITHOUT A TYPE"));
    EXPECT_TRUE(askedAbout("Account'history"));
    EXPECT_TRUE(askedAbout("Account'note"));
    // Only the members that cannot be written may be named. A list that contained the others as
    // well would send the user to attributes that are fine.
    EXPECT_FALSE(askedAbout("Account'owner"));
}

} // namespace classmodelgenerationtest

namespace classmodelgenerationtest {

// A parameter list given in one language, as the language being generated writes it: types
// translated, what only says how a value is passed dropped, default values kept where the
// language has them (in its spelling; Java has none), unnamed parameters named; a type the
// language has no form of gives nothing.
TEST_F(ClassModelGeneration, ParameterListsAreWrittenAsTheGeneratedLanguageWritesThem)
{
    // The class makes Cart a type of the model, so that a pointer or reference to it can be
    // carried. Basket, in the last row, is no class of the model and must be refused.
    classBox("Cart", false);
    namespace cl = codelanguage;
    struct Case {
        const char *arguments;
        std::int16_t language;
        const char *expected;
        bool written;
    };
    // Each row is one list, the language to write it in, the expected text and whether it could be
    // written. A reference that only saves a copy disappears in Java, while int & stays a
    // reference where the language has one, as &$count in PHP and var in Pascal. That var
    // parameter loses its default, which Pascal does not allow there. A null pointer becomes Nil,
    // null or nothing at all, and 1.5f loses its f.
    const std::vector<Case> cases = {
        {"", cl::Java, "", true},
        {"int quantity", cl::Java, "int quantity", true},
        {"const std::string &name, bool exact = false", cl::Java, "String name, boolean exact", true},
        {"const std::string &name, bool exact = false", cl::CSharp, "string name, bool exact = false", true},
        {"const std::string &name = \"a\", bool exact = false", cl::Pascal,
         "const name: String = 'a'; exact: Boolean = False", true},
        {"Cart *next = nullptr, double rate = 1.5f", cl::Xojo, "next As Cart = Nil, rate As Double = 1.5", true},
        {"Cart *next = NULL, int &count", cl::PHP, "Cart $next = null, int &$count", true},
        {"int &count = 0, bool exact = true", cl::Pascal, "var count: Integer; exact: Boolean = True", true},
        {"next: Cart = nil; const title: String = 'it''s'", cl::CSharp, "Cart next = null, string title = \"it's\"",
         true},
        {"Cart *next, unsigned int count", cl::CSharp, "Cart next, uint count", true},
        {"Cart &other", cl::Java, "Cart other", true},
        {"int, double", cl::Java, "int arg1, double arg2", true},
        {"const char *title", cl::Java, "String title", true},
        {"final String name, long count", cl::Cpp, "std::string name, long count", true},
        {"std::map<int, std::string> index", cl::Java, "", false},
        {"int values[]", cl::CSharp, "", false},
        {"ref int total", cl::Cpp, "", false},
        {"Basket basket", cl::Java, "", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.arguments);
        // Starts with the opposite of what is expected, so the check after the call can pass only
        // if the function itself set the flag.
        bool written = !c.written;
        EXPECT_EQ(ArgumentsInLanguage(*dictionary, c.arguments, c.language, written), c.expected);
        EXPECT_EQ(written, c.written);
    }
}

// Operations made under C/C++ through their Details dialog keep their parameters and return types
// (a getter's constant reference included) when the project's language becomes Java or C#, and the
// code compiles; the C++ header includes the standard header of the std::string it uses. An
// operation whose signature the language cannot write stops the run before any file, and is named.
TEST_F(ClassModelGeneration, OperationsMadeUnderCppKeepTheirSignaturesInJavaAndCSharpAndCompile)
{
    // Five operations are entered through the real C++ dialog and then generated in C++, Java and
    // C#. They cover no result, a string, a pointer to the class itself, and a constant reference
    // as result, and plain and reference parameters. A sixth operation with a map in its list has
    // to stop the Java run before any file is written.
    language(codelanguage::Cpp);
    const std::vector<std::string> operations{"Cart.addItem", "Cart.getName", "Cart.find", "Cart.clear", "Cart.label"};
    classBox("Cart", true, entrykind::Class, "Cart'owner", operations);
    entry("Cart'owner", entrykind::Attribute, {}, {{"DataType", "std::string"}, {"Access", "public"}});
    for (const std::string &name : operations)
        entry(name, entrykind::Operation);
    struct Signature {
        const char *name;
        const char *returns;
        const char *arguments;
        bool constant;
    };
    for (const Signature &signature :
         {Signature{"Cart.addItem", "void", "int quantity", false}, Signature{"Cart.getName", "std::string", "", true},
          Signature{"Cart.find", "Cart *", "const std::string &name, bool exact", false},
          Signature{"Cart.clear", "void", "", false}, Signature{"Cart.label", "const std::string &", "", false}}) {
        // The dialog is used without being shown: Init loads the entry, the test changes the
        // fields and OKBtnClick stores them, as pressing OK would. A new dialog is made for each
        // operation.
        TCPlusOperIntfDlog dialog;
        dialog.Init(*dictionary, signature.name, false, false, dictionary->FindEntryID(signature.name));
        dialog.DataTypeEdit->setEditText(QString::fromLatin1(signature.returns));
        dialog.ArgumentsEdit->setText(QString::fromLatin1(signature.arguments));
        dialog.ConstCheckBox->setChecked(signature.constant);
        dialog.OKBtnClick();
    }
    ASSERT_EQ(GetEntryDetailValue(*dictionary, dictionary->FindEntryID("Cart.addItem"), codefield::Arguments),
              "int quantity");

    settings().SameClassAndBodyFile = false;
    steps = {pressButton("GenerateHeaderButton"), pressButton("GenerateBodyButton"), pressButton("OKBtn")};
    saveAs = {path("Cart.h"), path("Cart.cpp")};
    EXPECT_EQ(run(TERDGenerateCode::kBatch), (std::vector<std::string>{path("Cart.h"), path("Cart.cpp")}));
    const std::string header = readFile(path("Cart.h"));
    EXPECT_TRUE(contains(header, "#include <string>\r\n")) << header;
    // The include has to come before the class that uses std::string, or the header would not
    // compile on its own, which the next check tests by giving g++ the header alone.
    EXPECT_LT(header.find("#include <string>"), header.find("class Cart")) << header;
    EXPECT_TRUE(contains(header, "std::string getName()")) << header;
    std::string messages;
    EXPECT_EQ(runOn(QStringLiteral("g++"), {"-std=c++17", "-fsyntax-only", "-x", "c++"}, path("Cart.h"), messages), 0)
        << messages;
    EXPECT_EQ(compile(codelanguage::Cpp, path("Cart.cpp"), messages), 0) << messages;

    // These two get a body that returns null, valid for both result types in Java and in C#. The
    // body is used because InsertOperationNotes is turned on below. Cart.label has none, and its
    // class must compile all the same.
    for (const char *name : {"Cart.getName", "Cart.find"})
        SetEntrySection(*dictionary, dictionary->FindEntryID(name), "Notes", "return null;", false);
    struct Case {
        std::int16_t language;
        const char *file;
        std::vector<std::string> heads;
    };
    const std::vector<Case> cases = {
        {codelanguage::Java,
         "Cart.java",
         {"void addItem(int quantity)", "String getName()", "Cart find(String name, boolean exact)", "void clear()",
          "String label()"}},
        {codelanguage::CSharp,
         "Cart.cs",
         {"void addItem(int quantity)", "string getName()", "Cart find(string name, bool exact)", "void clear()",
          "string label()"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file);
        language(c.language);
        settings().InsertOperationNotes = true;
        EXPECT_EQ(run(TERDGenerateCode::kClassUnit), (std::vector<std::string>{path(c.file)}));
        const std::string code = readFile(path(c.file));
        for (const std::string &head : c.heads)
            EXPECT_TRUE(contains(code, head)) << head << "\n" << code;
        EXPECT_EQ(compile(c.language, path(c.file), messages), 0) << messages;
    }

    // A parameter whose type Java has no form of: the run names the operation and writes nothing.
    language(codelanguage::Cpp);
    entry("Cart.merge", entrykind::Operation, {}, {{"DataType", "void"}, {"Arguments", "std::map<int, int> items"}});
    TDDEntry *cart = dictionary->EntryAt(dictionary->FindEntryID("Cart"));
    // A class lists its operations in the first lines of its Definition, so the new one is put in
    // front of the text that is there.
    cart->Definition = "Cart.merge\r" + cart->Definition.str();
    language(codelanguage::Java);
    QFile::remove(QString::fromStdString(path("Cart.java")));
    asked.clear();
    EXPECT_TRUE(run(TERDGenerateCode::kClassUnit).empty());
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(path("Cart.java"))));
    EXPECT_TRUE(askedAbout("OPERATIONS WITHOUT A SIGNATURE"));
    EXPECT_TRUE(askedAbout("Cart.merge"));
    EXPECT_FALSE(askedAbout("Cart.addItem"));
}

// Members made under C/C++ through their Details dialogs, then the language switched to Java and C#:
// every member keeps the access it was given, a body the user left empty returns the default of
// its type, and a body the user wrote is the body; javac and mcs accept the class.
TEST_F(ClassModelGeneration, MembersMadeUnderCppKeepTheirAccessAndTheirBodiesCompileInJavaAndCSharp)
{
    // Follows eight operations and three attributes from the C++ dialogs to Java and C#. Each
    // access level is used by both kinds, and the results cover the types whose default value is
    // written differently: a number, a truth value, a character, a string and a class. Only
    // Customer.getName has a body of its own.
    language(codelanguage::Cpp);
    const std::vector<std::string> operations{"Customer.clear",   "Customer.count",   "Customer.isVip",
                                              "Customer.label",   "Customer.getName", "Customer.next",
                                              "Customer.initial", "Customer.ratio"};
    classBox("Customer", true, entrykind::Class, "Customer'name + Customer'visits + Customer'rank", operations);
    struct Member {
        const char *name;
        const char *type;
        const char *access;
    };
    for (const Member &a :
         {Member{"Customer'name", "std::string", "Private"}, Member{"Customer'visits", "int", "Protected"},
          Member{"Customer'rank", "double", "Public"}}) {
        entry(a.name, entrykind::Attribute);
        TCPlusAttrIntf dialog;
        dialog.Init(*dictionary, dictionary->FindEntryID(a.name));
        dialog.DataTypeEdit->setEditText(QString::fromLatin1(a.type));
        // The entry of the list is found by its text, so the test does not depend on the order of
        // the access levels in the dialog.
        dialog.AccessListBox->setCurrentIndex(dialog.AccessListBox->findText(QString::fromLatin1(a.access)));
        dialog.OKBtnClick();
    }
    for (const Member &o :
         {Member{"Customer.clear", "void", "Public"}, Member{"Customer.count", "int", "Private"},
          Member{"Customer.isVip", "bool", "Protected"}, Member{"Customer.label", "std::string", "Public"},
          Member{"Customer.getName", "std::string", "Public"}, Member{"Customer.next", "Customer *", "Public"},
          Member{"Customer.initial", "char", "Public"}, Member{"Customer.ratio", "double", "Private"}}) {
        entry(o.name, entrykind::Operation);
        TCPlusOperIntfDlog dialog;
        dialog.Init(*dictionary, o.name, false, false, dictionary->FindEntryID(o.name));
        dialog.DataTypeEdit->setEditText(QString::fromLatin1(o.type));
        dialog.AccessListBox->setCurrentIndex(dialog.AccessListBox->findText(QString::fromLatin1(o.access)));
        dialog.OKBtnClick();
    }
    // The dialog shows Private with a capital letter and stores private in small letters, the form
    // the generators read.
    ASSERT_EQ(GetEntryDetailValue(*dictionary, dictionary->FindEntryID("Customer.count"), codefield::Access),
              "private");
    // The user's own body: a second return after it would be unreachable, which javac rejects.
    SetEntrySection(*dictionary, dictionary->FindEntryID("Customer.getName"), "Notes", "return name;", false);

    struct Case {
        std::int16_t language;
        const char *file;
        std::vector<std::string> expected;
    };
    // Java writes the default value of each type itself: 0, false, null or '\0'. C# uses default
    // with the name of the type. The line return name; is the user's own body and must appear as
    // well, alone in its operation, since javac refuses a statement after a return.
    const std::vector<Case> cases = {
        {codelanguage::Java,
         "Customer.java",
         {"private String name;", "protected int visits;", "public double rank;", "public void clear()",
          "private int count()", "protected boolean isVip()", "public String label()", "public Customer next()",
          "public char initial()", "private double ratio()", "return 0;", "return false;", "return null;",
          "return '\\0';", "return name;"}},
        {codelanguage::CSharp,
         "Customer.cs",
         {"private string name;", "protected int visits;", "public double rank;", "public void clear()",
          "private int count()", "protected bool isVip()", "public string label()", "public Customer next()",
          "public char initial()", "private double ratio()", "return default(int);", "return default(bool);",
          "return default(string);", "return default(Customer);", "return default(char);", "return default(double);",
          "return name;"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file);
        language(c.language);
        settings().InsertOperationNotes = true;
        EXPECT_EQ(run(TERDGenerateCode::kClassUnit), (std::vector<std::string>{path(c.file)}));
        const std::string code = readFile(path(c.file));
        for (const std::string &line : c.expected)
            EXPECT_TRUE(contains(code, line)) << line << "\n" << code;
        EXPECT_FALSE(contains(code, "public int count()")) << code;
        std::string messages;
        EXPECT_EQ(compile(c.language, path(c.file), messages), 0) << messages;
    }
}

// The model a new user draws (Customer, VipCustomer under it, Order associated with it; the
// relations have no ends yet), members made through the C/C++ dialogs, then the language switched
// to Ada with GNAT's suffixes and Batch: every class is the kind its Ada dialog shows, the relations
// are no duplicates, every member is in its package with its type as Ada writes it, a child
// package has its specification and body in GNAT's file names, and GNAT accepts every file. A
// member Ada has no form of stops the next run before any file, named.
TEST_F(ClassModelGeneration, ADrawnModelSwitchedToAdaGivesPackagesGnatAccepts)
{
    // The longest way a class model can take here: members typed under C++, two named relations
    // without ends, then Ada with packages. The run has to finish without one of the refusals
    // listed below, and the six files are compared in part and then given to GNAT. A second run
    // with a type that Ada cannot write must leave no Ada file at all.
    language(codelanguage::Cpp);
    TEntity *customer = classBox("Customer", true, entrykind::Class, "Customer'name + Customer'visits",
                                 {"Customer.getName"});
    TEntity *vip = classBox("VipCustomer", true, entrykind::Class, "VipCustomer'discount", {"VipCustomer.addPoints"});
    TEntity *order = classBox("Order", true, entrykind::Class, "Order'total", {"Order.addItem", "Order.isEmpty"});
    struct Attribute {
        const char *name;
        const char *type;
        const char *access;
    };
    for (const Attribute &a :
         {Attribute{"Customer'name", "std::string", "Public"}, Attribute{"Customer'visits", "int", "Private"},
          Attribute{"VipCustomer'discount", "double", "Public"}, Attribute{"Order'total", "float", "Protected"}}) {
        entry(a.name, entrykind::Attribute);
        TCPlusAttrIntf dialog;
        dialog.Init(*dictionary, dictionary->FindEntryID(a.name));
        dialog.DataTypeEdit->setEditText(QString::fromLatin1(a.type));
        dialog.AccessListBox->setCurrentIndex(dialog.AccessListBox->findText(QString::fromLatin1(a.access)));
        dialog.OKBtnClick();
    }
    struct Signature {
        const char *name;
        const char *returns;
        const char *arguments;
    };
    for (const Signature &o :
         {Signature{"Customer.getName", "std::string", ""},
          Signature{"VipCustomer.addPoints", "void", "int points, bool &upgraded"},
          Signature{"Order.addItem", "void", "int quantity"}, Signature{"Order.isEmpty", "bool", ""}}) {
        entry(o.name, entrykind::Operation);
        TCPlusOperIntfDlog dialog;
        dialog.Init(*dictionary, o.name, false, false, dictionary->FindEntryID(o.name));
        dialog.DataTypeEdit->setEditText(QString::fromLatin1(o.returns));
        dialog.ArgumentsEdit->setText(QString::fromLatin1(o.arguments));
        dialog.OKBtnClick();
    }
    ASSERT_EQ(GetEntryDetailValue(*dictionary, dictionary->FindEntryID("Customer'visits"), codefield::Access),
              "private");
    // Both lines are named and end in the default head. Their entries are made as relationships,
    // so the validation finds them in the dictionary.
    references(*vip, *customer, "Upgrades");
    references(*order, *customer, "Places");
    constexpr std::uint32_t relationKind = 0x4;
    entry("Upgrades", relationKind);
    entry("Places", relationKind);

    language(codelanguage::Ada);
    settings().ClassFileSuffix = ".ads";
    settings().BodyFileSuffix = ".adb";
    settings().SameClassAndBodyFile = false;
    // The subprograms stay in the package body, so each package has just its two files.
    dictionary->fDefaults.SeparateOperationFiles = false;
    // The Class page's Package Name makes VipCustomer a child package of Customer.
    SetEntryDetailValue(*dictionary, dictionary->FindEntryID("VipCustomer"), codefield::Alias, "Customer.VipCustomer");
    dictionary->AdaValidationPending = true;
    answers = {BoxAnswer::Yes}; // validate the design
    // The Ada dialog has a choice between all classes and the selected ones. The step presses All
    // where the button exists and then OK, which starts the generation.
    steps = {[](QDialog &dialog) {
        if (auto *all = dialog.findChild<QRadioButton *>(QStringLiteral("AllRadioButton")))
            all->click();
        return pressButton("OKBtn")(dialog);
    }};
    run(TERDGenerateCode::kBatch);
    EXPECT_EQ(dialogsShown, 1) << "Batch shows the Ada generation dialog";
    EXPECT_TRUE(askedAbout("Package relationships should be validated"));
    for (const char *refusal : {"unsupported type", "Duplicate relationships", "ADA CODE NOT WRITTEN", "Invalid",
                                "has not been designated", "INCOMPLETE"})
        EXPECT_FALSE(askedAbout(refusal)) << refusal;

    struct File {
        const char *name;
        std::vector<std::string> parts;
    };
    // Shows how the model reads in Ada. The attributes with the access private or protected stand
    // behind the word private of their package. A string is an unbounded string as a component but
    // a plain String as a result, int is Integer, double is Long_Float, and a C++ reference
    // becomes an in out parameter.
    const std::vector<File> files = {
        {"customer.ads",
         {"with Ada.Strings.Unbounded;\r\n", "package Customer is\r\n",
          "\tname : Ada.Strings.Unbounded.Unbounded_String;\r\n", "\tfunction getName\r\n\t\treturn String;\r\n",
          "private\r\n", "\tvisits : Integer;\r\n"}},
        {"customer.adb", {"package body Customer is\r\n", "\tfunction getName\r\n\t\treturn String\r\n\t\tis\r\n"}},
        {"customer-vipcustomer.ads",
         {"package Customer.VipCustomer is\r\n", "\tdiscount : Long_Float;\r\n",
          "\tprocedure addPoints\r\n\t\t(points : in Integer;\r\n\t\tupgraded : in out Boolean);\r\n"}},
        {"customer-vipcustomer.adb", {"package body Customer.VipCustomer is\r\n", "\tprocedure addPoints\r\n"}},
        {"order.ads",
         {"package Order is\r\n", "\tprocedure addItem\r\n\t\t(quantity : in Integer);\r\n",
          "\tfunction isEmpty\r\n\t\treturn Boolean;\r\n", "private\r\n", "\ttotal : Float;\r\n"}},
        {"order.adb", {"package body Order is\r\n", "\tprocedure addItem\r\n"}},
    };
    for (const File &file : files) {
        SCOPED_TRACE(file.name);
        const std::string text = readFile(path(file.name));
        for (const std::string &part : file.parts)
            EXPECT_TRUE(contains(text, part)) << part << "\n" << text;
    }
    if (!qvtest::toolPresent("gnatmake"))
        return;
    for (const char *unit : {"customer.adb", "customer-vipcustomer.adb", "order.adb"}) {
        std::string messages;
        EXPECT_EQ(runOn(QStringLiteral("gnatmake"), {"-gnatc", "-q"}, path(unit), messages), 0) << messages;
    }

    // An attribute whose type Ada has no form of: the run names it and writes nothing.
    language(codelanguage::Cpp);
    entry("Order'lines", entrykind::Attribute, {}, {{"DataType", "std::vector<int>"}, {"Access", "public"}});
    dictionary->EntryAt(dictionary->FindEntryID("Order"))->Composition = "Order'total + Order'lines";
    dictionary->EntryAt(dictionary->FindEntryID("Order"))->DropCompositionNames();
    language(codelanguage::Ada);
    // The pattern with the question mark takes in .ads and .adb. The files of the first run are
    // removed, so that any Ada file found at the end comes from the second.
    for (const QString &file : QDir(QString::fromStdString(path(""))).entryList({"*.ad?"}, QDir::Files))
        QFile::remove(QString::fromStdString(path(file.toStdString())));
    asked.clear();
    dialogsShown = 0;
    steps = {pressButton("OKBtn")};
    EXPECT_TRUE(run(TERDGenerateCode::kBatch).empty());
    EXPECT_TRUE(askedAbout("ADA CODE NOT WRITTEN"));
    // The box names the member and gives its type as the user typed it under C++, so that it can
    // be found and changed.
    EXPECT_TRUE(askedAbout("Order'lines: Ada has no form of its type \"std::vector<int>\"")) << asked.back();
    EXPECT_TRUE(QDir(QString::fromStdString(path(""))).entryList({"*.ad?"}, QDir::Files).isEmpty());
}

// The same drawn model under the Ada settings a new dictionary starts with: specification and
// body in one ".2.ada" file, subprograms stubbed as separate. Split into GNAT's file names (as
// gnatchop does for such files), every unit is one GNAT accepts.
TEST_F(ClassModelGeneration, ADrawnModelUnderANewDictionarysAdaSettingsGivesUnitsGnatAccepts)
{
    // Checks what a user gets who changes no setting. The two ASSERT lines on the settings below
    // guard that assumption: if the defaults were others, the rest would test something else. GNAT
    // does not accept such files by name, so gnatchop takes them apart first.
    language(codelanguage::Cpp);
    TEntity *customer = classBox("Customer", false, entrykind::Class, "Customer'name", {"Customer.getName"});
    TEntity *vip = classBox("VipCustomer", false);
    TEntity *order = classBox("Order", false, entrykind::Class, "Order'total", {"Order.addItem"});
    for (const auto &[name, type] : {std::pair{"Customer'name", "std::string"}, std::pair{"Order'total", "double"}}) {
        entry(name, entrykind::Attribute);
        TCPlusAttrIntf dialog;
        dialog.Init(*dictionary, dictionary->FindEntryID(name));
        dialog.DataTypeEdit->setEditText(QString::fromLatin1(type));
        dialog.OKBtnClick();
    }
    struct Signature {
        const char *name;
        const char *returns;
        const char *arguments;
    };
    for (const Signature &o : {Signature{"Customer.getName", "const std::string &", ""},
                               Signature{"Order.addItem", "void", "int quantity"}}) {
        entry(o.name, entrykind::Operation);
        TCPlusOperIntfDlog dialog;
        dialog.Init(*dictionary, o.name, false, false, dictionary->FindEntryID(o.name));
        dialog.DataTypeEdit->setEditText(QString::fromLatin1(o.returns));
        dialog.ArgumentsEdit->setText(QString::fromLatin1(o.arguments));
        dialog.OKBtnClick();
    }
    references(*vip, *customer, "Upgrades");
    // Head 1 at both ends makes a plain association, unlike Upgrades with its default head.
    references(*customer, *order, "Places", 1);
    constexpr std::uint32_t relationKind = 0x4;
    entry("Upgrades", relationKind);
    entry("Places", relationKind);

    language(codelanguage::Ada);
    ASSERT_TRUE(settings().SameClassAndBodyFile);
    ASSERT_EQ(settings().BodyFileSuffix, ".2.ada");
    dictionary->AdaValidationPending = true;
    answers = {BoxAnswer::Yes};
    steps = {[](QDialog &dialog) {
        if (auto *all = dialog.findChild<QRadioButton *>(QStringLiteral("AllRadioButton")))
            all->click();
        return pressButton("OKBtn")(dialog);
    }};
    run(TERDGenerateCode::kBatch);
    for (const char *refusal : {"unsupported type", "Duplicate relationships", "ADA CODE NOT WRITTEN", "INCOMPLETE"})
        EXPECT_FALSE(askedAbout(refusal)) << refusal;
    const std::string customerFile = readFile(path("customer.2.ada"));
    // The bodies of the subprograms are stubs marked separate, so the text after is separate is in
    // a unit of its own behind the package body.
    for (const char *part : {"package Customer is\r\n", "\tfunction getName\r\n\t\treturn String;\r\n",
                             "package body Customer is\r\n", "\t\tis separate;\r\n"})
        EXPECT_TRUE(contains(customerFile, part)) << part << "\n" << customerFile;
    EXPECT_TRUE(contains(readFile(path("order.2.ada")), "\t\t(quantity : in Integer)"));
    EXPECT_TRUE(QFileInfo::exists(QString::fromStdString(path("vipcustomer.2.ada"))));

    if (!qvtest::toolPresent("gnatchop") || !qvtest::toolPresent("gnatmake"))
        return;
    const QString units = QString::fromStdString(path("units"));
    ASSERT_TRUE(QDir().mkpath(units));
    for (const char *file : {"customer.2.ada", "vipcustomer.2.ada", "order.2.ada"}) {
        QProcess chop;
        chop.setProcessChannelMode(QProcess::MergedChannels);
        // The option -w lets gnatchop replace files that are already there. It writes each unit
        // into the folder units under the name that GNAT expects.
        chop.start(QStringLiteral("gnatchop"), {QStringLiteral("-w"), QString::fromStdString(path(file)), units});
        ASSERT_TRUE(chop.waitForFinished(120000));
        ASSERT_EQ(chop.exitCode(), 0) << chop.readAll().toStdString();
    }
    // VipCustomer has no operations and so no body, which is why its specification is checked
    // instead.
    for (const char *unit : {"customer.adb", "vipcustomer.ads", "order.adb"}) {
        std::string messages;
        EXPECT_EQ(runOn(QStringLiteral("gnatmake"), {"-gnatc", "-q"}, path(std::string("units/") + unit), messages), 0)
            << messages;
    }
}

// A package whose text the generator could not complete (here an instantiation that names no
// generic package) is not written as if it were done: the class and what it lacks are named, and
// the complete packages of the run are written.
TEST_F(ClassModelGeneration, AnAdaPackageThatCannotBeCompletedIsNamedNotWritten)
{
    // Int_Stack is an instantiation without the generic package it should come from, so the text
    // cannot be finished. The message has to name the class, the file must not exist, and Plain in
    // the same run must be written as usual.
    language(codelanguage::Ada);
    settings().ClassFileSuffix = ".ads";
    settings().BodyFileSuffix = ".adb";
    settings().SameClassAndBodyFile = false;
    dictionary->fDefaults.SeparateOperationFiles = false;
    dictionary->AdaValidationPending = false;
    entry("Stack", entrykind::Class, {}, {{"Constraint", "Actual Parameterized"}, {"Alias", "Int_Stack"}});
    entry("Plain", entrykind::Class, {}, {{"Constraint", "Simple"}, {"Alias", "Plain"}});
    addClass("Stack", SRect{100, 100, 140, 200})->fIsSelected = true;
    addClass("Plain", SRect{300, 100, 340, 200})->fIsSelected = true;
    dictionary->fDefaults.GenerateCodeSelected = true;
    steps = {pressButton("OKBtn")};
    run(TERDGenerateCode::kBatch);
    EXPECT_TRUE(askedAbout("No generic package inherited from generic instantiation, Int_Stack."));
    EXPECT_TRUE(askedAbout("ADA CODE NOT WRITTEN"));
    EXPECT_TRUE(askedAbout("Stack: Stack")) << (asked.empty() ? std::string() : asked.back());
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(path("int_stack.ads"))));
    EXPECT_TRUE(QFileInfo::exists(QString::fromStdString(path("plain.ads"))));
}

} // namespace classmodelgenerationtest

namespace classmodelgenerationtest {

// Runs a program with arguments in a folder; its exit code and its output in `said`.
int runIn(const std::string &folder, const QString &program, const QStringList &arguments, std::string &said)
{
    // The same as runOn, with the folder and all arguments chosen by the caller. That allows
    // several files in one call and also running the program that was just built, given by its
    // path. The output does not include any source, so callers add the code to their messages
    // themselves.
    if (!qvtest::toolPresent(program.toLocal8Bit().constData())) {
        said = program.toStdString() + " is not installed (scripts/setup.sh installs it)";
        return -1;
    }
    QProcess process;
    process.setWorkingDirectory(QString::fromStdString(folder));
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    process.waitForFinished(180000);
    said = process.readAll().toStdString();
    // As in runOn, -2 means a crash, so a built program that crashes is not taken for one that
    // returned a failure code.
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -2;
}

// Every line of the text, without its line end.
std::vector<std::string> linesOf(const std::string &text)
{
    // Any CR is dropped and the text is split at the line feeds. A last line without an end is
    // kept, while a line feed at the very end adds no empty line. Empty lines in the middle stay,
    // so the numbers of the lines are those of the file.
    std::vector<std::string> lines;
    std::string line;
    for (const char c : text) {
        if (c == '\n') {
            lines.push_back(line);
            line.clear();
        } else if (c != '\r') {
            line += c;
        }
    }
    if (!line.empty())
        lines.push_back(line);
    return lines;
}

// Adds what the tests with several languages share: members entered through the C++ dialogs, and
// the model of a shop. The members are made before the language changes, because the question in
// these tests is what remains of them afterwards.
class LanguageSwitch : public ClassModelGeneration {
protected:
    struct Attribute {
        const char *name;
        const char *type;
        const char *access;
    };
    struct Operation {
        const char *name;
        const char *returns;
        const char *arguments;
        const char *access;
        // Both flags are off unless a row gives them, so most rows of a table need only the four
        // texts.
        bool pureVirtual = false;
        bool constant = false;
    };
    // The attributes and operations entered as a user enters them: Details under C/C++.
    void cppMembers(const std::vector<Attribute> &attributes, const std::vector<Operation> &operations)
    {
        // Each member gets its entry first and then a dialog of its own, as dialogs load from an
        // entry that exists. The access is chosen by its visible text, and OKBtnClick writes the
        // fields back.
        for (const Attribute &a : attributes) {
            entry(a.name, entrykind::Attribute);
            TCPlusAttrIntf dialog;
            dialog.Init(*dictionary, dictionary->FindEntryID(a.name));
            dialog.DataTypeEdit->setEditText(QString::fromLatin1(a.type));
            dialog.AccessListBox->setCurrentIndex(dialog.AccessListBox->findText(QString::fromLatin1(a.access)));
            dialog.OKBtnClick();
        }
        for (const Operation &o : operations) {
            entry(o.name, entrykind::Operation);
            TCPlusOperIntfDlog dialog;
            dialog.Init(*dictionary, o.name, false, false, dictionary->FindEntryID(o.name));
            dialog.DataTypeEdit->setEditText(QString::fromLatin1(o.returns));
            dialog.ArgumentsEdit->setText(QString::fromLatin1(o.arguments));
            dialog.AccessListBox->setCurrentIndex(dialog.AccessListBox->findText(QString::fromLatin1(o.access)));
            dialog.PureVirtualCheckBox->setChecked(o.pureVirtual);
            dialog.ConstCheckBox->setChecked(o.constant);
            dialog.OKBtnClick();
        }
    }
    // A classifier's own text: from its head line to its end, for checks that belong to it.
    static std::string block(const std::string &code, const std::string &head, const std::string &end)
    {
        // Cuts the text from the head to the next appearance of the end text behind it, or to the
        // end of the code. A head that is not there gives an empty string, so a check on the
        // content fails. With the head class Customer and the end text class followed by a blank,
        // the cut stops where the next class begins.
        const std::size_t from = code.find(head);
        if (from == std::string::npos)
            return {};
        const std::size_t to = code.find(end, from + head.size());
        return code.substr(from, to == std::string::npos ? std::string::npos : to - from);
    }
    std::vector<std::string> allFiles(const char *pattern) const
    {
        // Gives bare names without the folder, the form that the tools want when they are started
        // in that folder.
        std::vector<std::string> files;
        for (const QString &file :
             QDir(QString::fromStdString(path(""))).entryList({QString::fromLatin1(pattern)}, QDir::Files))
            files.push_back(file.toStdString());
        return files;
    }
    // The shop a new user draws: the abstract Party with a pure virtual describe, Customer and
    // VipCustomer under it, Order and Product, associations between them.
    void drawShop()
    {
        // Draws five classes that need each other in several ways: Customer holds pointers to
        // Order, Order holds Product by value, VipCustomer derives over two levels from the
        // abstract Party, and describe is declared once and redefined twice. None of the base
        // classes is typed into a composition; they are only drawn.
        language(codelanguage::Cpp);
        TEntity *party = classBox("Party", false, entrykind::Class, "Party'name + Party'visits",
                                  {"Party.describe", "Party.getName"});
        // This property makes the class abstract on the diagram. The pure virtual flag of
        // Party.describe below belongs to the operation and is a separate setting.
        party->fClassProperty = 5; // Property: Abstract
        TEntity *customer = classBox("Customer", false, entrykind::Class, "Customer'orders",
                                     {"Customer.describe", "Customer.addOrder"});
        TEntity *vip = classBox("VipCustomer", false, entrykind::Class, "VipCustomer'discount",
                                {"VipCustomer.describe"});
        TEntity *order = classBox("Order", false, entrykind::Class, "Order'items", {"Order.addItem", "Order.total"});
        TEntity *product = classBox("Product", false, entrykind::Class, "Product'price + Product'title",
                                    {"Product.setPrice"});
        cppMembers({{"Party'name", "std::string", "Protected"},
                    {"Party'visits", "int", "Protected"},
                    {"Customer'orders", "std::vector<Order *>", "Private"},
                    {"VipCustomer'discount", "double", "Public"},
                    {"Order'items", "std::list<Product>", "Private"},
                    {"Product'price", "double", "Private"},
                    {"Product'title", "std::string", "Public"}},
                   {{"Party.describe", "std::string", "int indent", "Public", true},
                    {"Party.getName", "const std::string &", "", "Public"},
                    {"Customer.describe", "std::string", "int indent", "Public"},
                    {"Customer.addOrder", "void", "Order & order", "Public"},
                    {"VipCustomer.describe", "std::string", "int indent", "Public"},
                    {"Order.addItem", "void", "const Product & product, int quantity", "Public"},
                    {"Order.total", "double", "", "Public", false, true},
                    {"Product.setPrice", "void", "double price", "Protected"}});
        references(*customer, *party, ""); // generalizations, drawn only
        references(*vip, *customer, "");
        // Head 1 keeps these two lines plain associations, so that they are not taken for
        // generalizations, which use the default head.
        references(*customer, *order, "Places", 1);
        references(*order, *product, "Contains", 1);
    }
};

// The shop drawn under C/C++ and generated there, then the language switched to each class
// language the program offers: every operation keeps its parameters and return type, every member
// its access, abstract stays abstract and a redefinition overrides; each language's own tools
// accept the code (Xojo, which has no compiler here, is compared member by member).
TEST_F(LanguageSwitch, TheDrawnShopKeepsEveryMemberInEveryLanguageAndCompiles)
{
    // One model goes through all languages in turn, and the dictionary carries over from one to
    // the next, so anything lost under one language shows up in those behind it. Each part
    // generates, compares the text and hands the result to the language's tool, or for Xojo
    // compares whole lines.
    drawShop();
    std::string said;

    // C/C++: header and body with the settings of a new dictionary (no forward declarations asked
    // for), and a program that derives from the abstract class.
    ASSERT_FALSE(dictionary->fDefaults.GenerateForwards);
    settings().SameClassAndBodyFile = false;
    // Only the first run is asked about the drawn generalizations. After the merge they are part
    // of the dictionary, and the later languages read them there.
    answers = {BoxAnswer::Yes}; // merge the drawn generalizations into the dictionary
    steps = {pressButton("GenerateHeaderButton"), pressButton("GenerateBodyButton"), pressButton("OKBtn")};
    saveAs = {path("Shop.h"), path("Shop.cpp")};
    EXPECT_EQ(run(TERDGenerateCode::kBatch), (std::vector<std::string>{path("Shop.h"), path("Shop.cpp")}));
    EXPECT_TRUE(askedAbout("INHERITANCE NOT IN DICTIONARY"));
    const std::string header = readFile(path("Shop.h"));
    ASSERT_TRUE(contains(header, "class VipCustomer : public Customer")) << header;
    // Customer uses Order, which is defined later in the header. A declaration has to come first
    // even though the user did not ask for forward declarations.
    EXPECT_LT(header.find("class Order;"), header.find("class Customer : public Party")) << header;
    EXPECT_TRUE(contains(header, "virtual std::string describe(int indent) = 0;")) << header;
    // The program derives a class from Party, which compiles as an override only if describe has
    // the expected signature and is virtual. describe(1) gives one blank and the word guest, so
    // the comparison holds and the program returns 0. A call with a product and a quantity checks
    // the parameters of addItem.
    writeFile(path("main.cpp"),
              "#include \"Shop.h\"\n"
              "class Guest : public Party {\n"
              "public:\n"
              "\tstd::string describe(int indent) override { return std::string(indent, ' ') + \"guest\"; }\n"
              "};\n"
              "int main()\n{\n"
              "\tGuest guest;\n\tParty &party = guest;\n"
              "\tOrder order;\n\tProduct product;\n\torder.addItem(product, 2);\n"
              "\tCustomer *customer = nullptr;\n\t(void)customer;\n"
              "\treturn party.describe(1) == \" guest\" ? 0 : 1;\n}\n");
    EXPECT_EQ(runIn(path(""), "g++", {"-std=c++17", "-fsyntax-only", "-x", "c++", "Shop.h"}, said), 0)
        << said << header;
    EXPECT_EQ(runIn(path(""), "g++", {"-std=c++17", "-o", "shop", "Shop.cpp", "main.cpp"}, said), 0) << said;
    EXPECT_EQ(runIn(path(""), path("shop").c_str(), {}, said), 0) << said;
    // An object of an abstract class must not compile, so here a result other than 0 is the right
    // one. It shows that the pure virtual operation is really in the header.
    writeFile(path("abstract.cpp"), "#include \"Shop.h\"\nParty party;\n");
    EXPECT_NE(runIn(path(""), "g++", {"-std=c++17", "-fsyntax-only", "abstract.cpp"}, said), 0)
        << "Party is abstract in C++";

    // Java: a file per class.
    language(codelanguage::Java);
    steps = {pressButton("OKBtn")};
    run(TERDGenerateCode::kBatch);
    const std::string party = readFile(path("Party.java"));
    for (const char *line : {"abstract class Party", "protected String name;", "protected int visits;",
                             "public abstract String describe(int indent);", "public String getName()"})
        EXPECT_TRUE(contains(party, line)) << line << "\n" << party;
    for (const auto &[file, line] : {std::pair{"Customer.java", "private java.util.List<Order> orders;"},
                                     std::pair{"Customer.java", "public void addOrder(Order order)"},
                                     std::pair{"Order.java", "public void addItem(Product product, int quantity)"},
                                     std::pair{"Order.java", "private java.util.List<Product> items;"},
                                     std::pair{"Product.java", "protected void setPrice(double price)"}})
        EXPECT_TRUE(contains(readFile(path(file)), line)) << line << "\n" << readFile(path(file));
    QStringList javaFiles;
    for (const std::string &file : allFiles("*.java"))
        javaFiles << QString::fromStdString(file);
    // All files go to the compiler in one call, because the classes refer to each other in both
    // directions.
    EXPECT_EQ(runIn(path(""), "javac", QStringList{"-Xlint:none"} + javaFiles, said), 0) << said;

    // C#: one file; a redefinition overrides (no CS0108, and a call through Party reaches it).
    language(codelanguage::CSharp);
    steps = {pressButton("OKBtn")};
    saveAs = {path("Shop.cs")};
    run(TERDGenerateCode::kBatch);
    const std::string csharp = readFile(path("Shop.cs"));
    EXPECT_TRUE(contains(csharp, "abstract class Party")) << csharp;
    EXPECT_TRUE(contains(csharp, "public abstract string describe(int indent);")) << csharp;
    // The search stays inside the text of one class, since the same line stands in both derived
    // classes and one of them would satisfy a search through the whole file.
    EXPECT_TRUE(contains(block(csharp, "class Customer", "class "), "public override string describe(int indent)"))
        << csharp;
    EXPECT_TRUE(contains(block(csharp, "class VipCustomer", "class "), "public override string describe(int indent)"))
        << csharp;
    EXPECT_EQ(runIn(path(""), "mcs", {"-target:library", "-out:shop.dll", "Shop.cs"}, said), 0) << said;
    // These are warnings about a member that hides an inherited one instead of overriding it. The
    // compiler still returns 0 with them, so the output itself has to be searched.
    EXPECT_FALSE(contains(said, "CS0108")) << said;
    EXPECT_FALSE(contains(said, "CS0114")) << said;

    // PHP: parameters and access as the model has them, seen by PHP's reflection; requiring the
    // file writes nothing.
    language(codelanguage::PHP);
    steps = {pressButton("OKBtn")};
    saveAs = {path("Shop.php")};
    run(TERDGenerateCode::kBatch);
    const std::string php = readFile(path("Shop.php"));
    EXPECT_EQ(runIn(path(""), "php", {"-l", "Shop.php"}, said), 0) << said << php;
    // PHP describes the classes itself: the script loads the file with its output caught, prints
    // how many characters that was, and then lists each method with its number of parameters and
    // its access, and each property. Inherited members are left out by comparing the declaring
    // class with the class at hand.
    writeFile(
        path("reflect.php"),
        "<?php\nob_start();\nrequire 'Shop.php';\n$out = ob_get_clean();\necho 'output ', strlen($out), \"\\n\";\n"
        "foreach (['Party', 'Customer', 'VipCustomer', 'Order', 'Product'] as $c) {\n"
        "\t$r = new ReflectionClass($c);\n\tif ($r->isAbstract()) echo $c, \" abstract\\n\";\n"
        "\tforeach ($r->getMethods() as $m) if ($m->getDeclaringClass()->getName() == $c)\n"
        "\t\techo $c, '.', $m->getName(), ' ', $m->getNumberOfParameters(), ' ',\n"
        "\t\t\t$m->isPublic() ? 'public' : ($m->isProtected() ? 'protected' : 'private'),\n"
        "\t\t\t$m->isAbstract() ? ' abstract' : '', \"\\n\";\n"
        "\tforeach ($r->getProperties() as $p) if ($p->getDeclaringClass()->getName() == $c)\n"
        "\t\techo $c, \"'\", $p->getName(), ' ',\n"
        "\t\t\t$p->isPublic() ? 'public' : ($p->isProtected() ? 'protected' : 'private'), \"\\n\";\n"
        "}\n");
    EXPECT_EQ(runIn(path(""), "php", {"reflect.php"}, said), 0) << said;
    std::vector<std::string> seen = linesOf(said);
    // Both lists are sorted, so the check is about which members exist and how, and not about the
    // order in which PHP lists them. A member too many is noticed as well as one too few.
    std::sort(seen.begin(), seen.end());
    std::vector<std::string> expected{"output 0",
                                      "Party abstract",
                                      "Party.describe 1 public abstract",
                                      "Party.getName 0 public",
                                      "Party'name protected",
                                      "Party'visits protected",
                                      "Customer.describe 1 public",
                                      "Customer.addOrder 1 public",
                                      "Customer'orders private",
                                      "VipCustomer.describe 1 public",
                                      "VipCustomer'discount public",
                                      "Order.addItem 2 public",
                                      "Order.total 0 public",
                                      "Order'items private",
                                      "Product.setPrice 1 protected",
                                      "Product'price private",
                                      "Product'title public"};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(seen, expected) << php;

    // Xojo: the declarations compared with the model, member by member.
    language(codelanguage::Xojo);
    steps = {pressButton("OKBtn")};
    run(TERDGenerateCode::kBatch);
    // Whole lines are compared and not parts of lines, so the blanks count: a property ends with a
    // blank, and an array of a class has two blanks before the type.
    const std::vector<std::pair<const char *, std::vector<std::string>>> xojo = {
        {"Party.rbcode",
         {"Class Party", "protected Property name As String ", "protected Property visits As Integer ",
          "public Function describe(indent As Integer) As String", "public Function getName() As String",
          "End Class // #Party#"}},
        {"Customer.rbcode",
         {"Class Customer inherits Party", "private Property orders() As  Order ",
          "public Function describe(indent As Integer) As String", "public Sub addOrder(order As Order)"}},
        {"VipCustomer.rbcode",
         {"Class VipCustomer inherits Customer", "public Property discount As Double ",
          "public Function describe(indent As Integer) As String"}},
        {"Order.rbcode",
         {"private Property items() As  Product ", "public Sub addItem(product As Product, quantity As Integer)",
          "public Function total() As Double"}},
        {"Product.rbcode",
         {"private Property price As Double ", "public Property title As String ",
          "protected Sub setPrice(price As Double)"}},
    };
    for (const auto &[file, lines] : xojo) {
        const std::string code = readFile(path(file));
        const std::vector<std::string> written = linesOf(code);
        for (const std::string &line : lines)
            EXPECT_NE(std::find(written.begin(), written.end(), line), written.end()) << line << "\n" << code;
        EXPECT_FALSE(contains(code, "End\r\n")) << "an attribute is no block of its own:\n" << code;
    }

    // Pascal/Delphi: one unit, without a question about any member, that Free Pascal accepts.
    language(codelanguage::Pascal);
    // The record is cleared so that the check after the run speaks of Pascal alone: no box may
    // call a member incomplete.
    asked.clear();
    settings().SameClassAndBodyFile = true;
    steps = {pressButton("GenerateBodyButton")};
    saveAs = {path("Shop.pas")};
    run(TERDGenerateCode::kBatch);
    EXPECT_FALSE(askedAbout("Incomplete")) << (asked.empty() ? std::string() : asked.front());
    const std::string pascal = readFile(path("Shop.pas"));
    // Order is declared ahead of the classes that use it. The constant reference becomes a const
    // parameter, the pure virtual operation virtual and abstract, and its redefinition override.
    // Members of one access level follow a single heading.
    for (const char *line :
         {"Order = class;", "Party = class", "\tprotected\r\n\t\tname: String;", "\t\tvisits: Integer;",
          "\t\tfunction describe(indent: Integer): String; virtual; abstract;", "\t\tfunction getName: String;",
          "Customer = class(Party)", "\t\torders: array of Order;",
          "\t\tfunction describe(indent: Integer): String; override;", "\t\tprocedure addOrder(order: Order);",
          "\t\tprocedure addItem(const product: Product; quantity: Integer);", "\t\tfunction total: Double;",
          "\t\tprocedure setPrice(price: Double);", "function Order.total: Double;"})
        EXPECT_TRUE(contains(pascal, line)) << line << "\n" << pascal;
    EXPECT_EQ(runIn(path(""), "fpc", {"-Mdelphi", "-s", "-vw", "Shop.pas"}, said), 0) << said << pascal;

    // Ada has no form of the standard containers: the run names each such member and writes no
    // package.
    language(codelanguage::Ada);
    settings().ClassFileSuffix = ".ads";
    settings().BodyFileSuffix = ".adb";
    settings().SameClassAndBodyFile = false;
    dictionary->fDefaults.SeparateOperationFiles = false;
    dictionary->AdaValidationPending = false;
    asked.clear();
    steps = {[](QDialog &dialog) {
        if (auto *all = dialog.findChild<QRadioButton *>(QStringLiteral("AllRadioButton")))
            all->click();
        return pressButton("OKBtn")(dialog);
    }};
    run(TERDGenerateCode::kBatch);
    // The containers of Customer and Order have no Ada form. Neither those packages nor the others
    // of the model may be written, as the search for Ada files shows, and each member is named
    // with its type.
    EXPECT_TRUE(askedAbout("ADA CODE NOT WRITTEN"));
    EXPECT_TRUE(askedAbout("Customer'orders: Ada has no form of its type \"std::vector<Order *>\""))
        << (asked.empty() ? std::string() : asked.back());
    EXPECT_TRUE(askedAbout("Order'items: Ada has no form of its type \"std::list<Product>\""));
    EXPECT_TRUE(allFiles("*.ad?").empty());

    language(codelanguage::Pascal);
    // A method named with a word Pascal reserves is named before anything is written.
    entry("Product.label", entrykind::Operation, {}, {{"DataType", "String"}, {"Access", "public"}});
    TDDEntry *productEntry = dictionary->EntryAt(dictionary->FindEntryID("Product"));
    // The operation is listed in the first line of the class's Definition, where the generator
    // finds it. The file of the earlier Pascal run is then removed, so that a file found at the
    // end could only come from this run.
    productEntry->Definition = "Product.label\r" + productEntry->Definition.str();
    QFile::remove(QString::fromStdString(path("Shop.pas")));
    asked.clear();
    steps = {pressButton("GenerateBodyButton")};
    saveAs = {path("Shop.pas")};
    run(TERDGenerateCode::kBatch);
    EXPECT_TRUE(askedAbout("RESERVED WORDS AS NAMES"));
    EXPECT_TRUE(askedAbout("Product.label: \"label\" is a reserved word of Pascal/Delphi"));
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(path("Shop.pas"))));
}

// A model made in Java (an abstract Shape with an abstract area, Circle under it, a Drawing that
// takes shapes and keeps a list of them) switched to C/C++: Shape is abstract with a pure virtual
// area, a shape is passed by reference (a Circle is not cut down to a Shape) and the list holds
// pointers; a program deriving from Shape compiles, links and runs.
TEST_F(LanguageSwitch, AJavaModelSwitchedToCppKeepsAbstractAndPassesObjectsByReference)
{
    // The way back from Java. Java has only references to objects, so the C++ code has to choose:
    // a parameter becomes a reference and the elements of a list become pointers. A copy would be
    // impossible anyway for an abstract class such as Shape.
    language(codelanguage::Java);
    TEntity *shape = classBox("Shape", false, entrykind::Class, {}, {"Shape.area"});
    SetEntryDetailValue(*dictionary, dictionary->FindEntryID("Shape"), codefield::Qualify, "abstract");
    TEntity *circle = classBox("Circle", false, entrykind::Class, "Circle'radius", {"Circle.area"});
    classBox("Drawing", false, entrykind::Class, "Drawing'shapes", {"Drawing.add", "Drawing.count"});
    // The members go through the Java dialogs, so their types are spelled as in Java and no C++
    // details exist when the language changes.
    for (const auto &[name, type] :
         {std::pair{"Circle'radius", "double"}, std::pair{"Drawing'shapes", "java.util.List<Shape>"}}) {
        entry(name, entrykind::Attribute);
        TJavaAttrIntf dialog;
        dialog.Init(*dictionary, dictionary->FindEntryID(name));
        dialog.DataTypeEdit->setEditText(QString::fromLatin1(type));
        dialog.AccessListBox->setCurrentIndex(dialog.AccessListBox->findText(QStringLiteral("private")));
        dialog.OKBtnClick();
    }
    struct Method {
        const char *name;
        const char *returns;
        const char *arguments;
        bool isAbstract;
    };
    // The abstract box is ticked for Shape.area alone. That has to turn into a pure virtual
    // operation in C++, and the same operation of Circle into an ordinary virtual one.
    for (const Method &m :
         {Method{"Shape.area", "double", "", true}, Method{"Circle.area", "double", "", false},
          Method{"Drawing.add", "void", "Shape s", false}, Method{"Drawing.count", "int", "", false}}) {
        entry(m.name, entrykind::Operation);
        TJavaOperIntfDlog dialog;
        dialog.Init(*dictionary, m.name, false, false, dictionary->FindEntryID(m.name));
        dialog.DataTypeEdit->setEditText(QString::fromLatin1(m.returns));
        dialog.ArgumentsEdit->setText(QString::fromLatin1(m.arguments));
        dialog.AccessListBox->setCurrentIndex(dialog.AccessListBox->findText(QStringLiteral("public")));
        dialog.AbstractCheckBox->setChecked(m.isAbstract);
        dialog.OKBtnClick();
    }
    references(*circle, *shape, "");
    std::string said;
    // Yes merges the drawn generalization during the Java run, so the C++ run needs no answer.
    answers = {BoxAnswer::Yes};
    steps = {pressButton("OKBtn")};
    run(TERDGenerateCode::kBatch);
    EXPECT_TRUE(contains(readFile(path("Shape.java")), "abstract class Shape"));
    EXPECT_EQ(runIn(path(""), "javac", {"Shape.java", "Circle.java", "Drawing.java"}, said), 0) << said;

    language(codelanguage::Cpp);
    settings().SameClassAndBodyFile = false;
    steps = {pressButton("GenerateHeaderButton"), pressButton("GenerateBodyButton"), pressButton("OKBtn")};
    saveAs = {path("Shapes.h"), path("Shapes.cpp")};
    EXPECT_EQ(run(TERDGenerateCode::kBatch), (std::vector<std::string>{path("Shapes.h"), path("Shapes.cpp")}));
    const std::string header = readFile(path("Shapes.h"));
    for (const char *line : {"virtual double area() = 0;", "void add(Shape &s);", "std::vector<Shape *> shapes;",
                             "class Circle : public Shape", "virtual double area();"})
        EXPECT_TRUE(contains(header, line)) << line << "\n" << header;
    // Square gives 4.0 for its area. The call through a reference to Shape reaches it only if area
    // is virtual, and then the program returns 0. Adding a Square to a Drawing shows that the
    // parameter accepts a derived object.
    writeFile(path("main.cpp"), "#include \"Shapes.h\"\n"
                                "class Square : public Shape {\npublic:\n\tdouble area() override { return 4.0; }\n};\n"
                                "int main()\n{\n\tSquare square;\n\tDrawing drawing;\n\tdrawing.add(square);\n"
                                "\tShape &shape = square;\n\treturn shape.area() == 4.0 ? 0 : 1;\n}\n");
    EXPECT_EQ(runIn(path(""), "g++", {"-std=c++17", "-o", "shapes", "Shapes.cpp", "main.cpp"}, said), 0)
        << said << header;
    EXPECT_EQ(runIn(path(""), path("shapes").c_str(), {}, said), 0) << said;
    writeFile(path("abstract.cpp"), "#include \"Shapes.h\"\nShape shape;\n");
    EXPECT_NE(runIn(path(""), "g++", {"-std=c++17", "-fsyntax-only", "abstract.cpp"}, said), 0)
        << "Shape is abstract in C++";
}

// An attribute whose type a language cannot write is named with that type and the language it
// came from; a standard container is written as the language's own.
TEST_F(LanguageSwitch, AnAttributeWithoutAFormIsNamedWithItsTypeAndContainersAreCarried)
{
    // One attribute can be carried to each of the four languages and the other cannot, and since
    // one is enough to stop the run, nothing is written. The box must name only the second, with
    // its C++ type and the language that lacks it.
    language(codelanguage::Cpp);
    classBox("Ledger", true, entrykind::Class, "Ledger'lines + Ledger'index");
    cppMembers({{"Ledger'lines", "std::vector<int>", "Public"}, {"Ledger'index", "std::map<int, Ledger *>", "Public"}},
               {});
    namespace cl = codelanguage;
    struct Case {
        std::int16_t language;
        const char *name;
        const char *lines;
    };
    for (const Case &c : {Case{cl::Java, "Java", "java.util.List<Integer>"},
                          Case{cl::CSharp, "C#", "System.Collections.Generic.List<int>"},
                          Case{cl::Pascal, "Pascal/Delphi", "array of Integer"}, Case{cl::Xojo, "Xojo", "Integer()"}}) {
        SCOPED_TRACE(c.language);
        language(c.language);
        asked.clear();
        EXPECT_TRUE(run(TERDGenerateCode::kClassUnit).empty());
        EXPECT_TRUE(askedAbout("ATTRIBUTES WITHOUT A TYPE"));
        EXPECT_TRUE(askedAbout("Ledger'index: its C/C++ type \"std::map<int, Ledger *>\" has no " + std::string(c.name)
                               + " form"))
            << (asked.empty() ? std::string() : asked.back());
        EXPECT_FALSE(askedAbout("Ledger'lines"));
        // The container has its form in the language, but a run that writes no code leaves the
        // details as they were.
        const std::int32_t lines = dictionary->FindEntryID("Ledger'lines");
        // Asks the translation directly, since the run gave no file to look into. The details of
        // the language stay empty all the same, because types are stored there only by a run that
        // writes code.
        EXPECT_EQ(CarriedAttributeType(*dictionary, lines, c.language), c.lines);
        EXPECT_EQ(GetEntryDetailValue(*dictionary, lines, codefield::DataType), "");
    }
}

// With Fortran, Basic or Visual Basic as the language the Code items of a class model are grey,
// and each says why, as the tool bar's button does; with a class language they say nothing.
TEST_F(ClassModelGeneration, TheGreyCodeItemsSayWhyForTheLanguagesWithoutClasses)
{
    // The menu items belong to the main frame, so one is built here. Like elsewhere, the
    // dictionary has to be registered again afterwards.
    auto frame = std::make_unique<TFrameForm>();
    frame->Timer1()->stop();
    ResetDocumentSlots();
    FindFreeDictionarySlot();
    ASSERT_TRUE(RegisterDictionarySlot(dictionary.get(), nullptr));
    std::int32_t number = 0;
    std::string name = "Shop.cls";
    // The number and the name are variables because the function may change them. The reference
    // makes the diagram a known document of the dictionary.
    dictionary->AddDocRef(number, name, "CLAS");
    classBox("Account", true);
    struct Case {
        std::int16_t language;
        const char *reason; // empty: no reason given
    };
    for (const Case &c :
         {Case{codelanguage::Fortran, "Fortran code is written from structure charts"},
          Case{codelanguage::Basic, "Basic code is written from structure charts"},
          Case{codelanguage::VisualBasic, "Visual Basic code is not generated"}, Case{codelanguage::Cpp, ""}}) {
        SCOPED_TRACE(c.language);
        language(c.language);
        // Sets up the menus anew for the language just chosen; the state of the items is read
        // after it.
        doc->DoSetupMenus();
        // Both Code items of the class model are checked. A grey item has to say why in its status
        // tip, and an item that can be used has an empty tip.
        for (const CommandNumber item : {542, 546}) {
            QAction *action = FrameForm->MenuItemForCommand(item);
            ASSERT_NE(action, nullptr);
            if (*c.reason) {
                EXPECT_FALSE(action->isEnabled()) << item;
                EXPECT_TRUE(action->statusTip().toStdString().find(c.reason) != std::string::npos)
                    << item << ": " << action->statusTip().toStdString();
            } else {
                EXPECT_TRUE(action->statusTip().isEmpty()) << item;
            }
        }
    }
}

// One model drawn under C/C++ (an abstract Shape with static and constant attributes and an
// overloaded scale, Circle under it with an overload of its own, Drawing and Canvas that refer to
// each other, parameters with default values) generated in every class language the program
// offers, edited under C/C++ (a parameter added, an operation renamed, a static attribute added)
// and generated again in each: every output names every member as the model holds it, and each
// language's own compiler takes it (Xojo, which has none here, is checked line by line).
class OneModel : public LanguageSwitch {
protected:
    // One row describes an attribute or an operation. Which of the two it is depends on the
    // arguments: null means an attribute, while an operation without parameters has an empty text.
    struct Member {
        const char *name;
        const char *type;
        const char *arguments; // nullptr for an attribute
        const char *access;
        bool isStatic = false;
        bool isConst = false; // the attribute's constness; an operation's pure virtual
        const char *initial = "";
    };
    void add(const Member &m)
    {
        // An attribute is finished inside this branch, so the code after it deals with operations
        // only.
        if (!m.arguments) {
            entry(m.name, entrykind::Attribute);
            TCPlusAttrIntf dialog;
            dialog.Init(*dictionary, dictionary->FindEntryID(m.name));
            dialog.DataTypeEdit->setEditText(QString::fromLatin1(m.type));
            dialog.AccessListBox->setCurrentIndex(dialog.AccessListBox->findText(QString::fromLatin1(m.access)));
            dialog.StaticCheckBox->setChecked(m.isStatic);
            dialog.ConstCheckBox->setChecked(m.isConst);
            dialog.OKBtnClick();
            // C++ keeps an attribute's first value in its Initialize detail.
            if (*m.initial)
                SetEntryDetailValue(*dictionary, dictionary->FindEntryID(m.name), codefield::Initialize, m.initial);
            // The first value was set after OK, since the dialog writes the details of the member
            // when it closes.
            return;
        }
        entry(m.name, entrykind::Operation);
        TCPlusOperIntfDlog dialog;
        dialog.Init(*dictionary, m.name, false, false, dictionary->FindEntryID(m.name));
        dialog.DataTypeEdit->setEditText(QString::fromLatin1(m.type));
        dialog.ArgumentsEdit->setText(QString::fromLatin1(m.arguments));
        dialog.AccessListBox->setCurrentIndex(dialog.AccessListBox->findText(QString::fromLatin1(m.access)));
        // The flag that means constant for an attribute means pure virtual for an operation, so
        // that one table can hold both.
        dialog.PureVirtualCheckBox->setChecked(m.isConst);
        dialog.StaticCheckBox->setChecked(m.isStatic);
        dialog.OKBtnClick();
    }
    // Under C/C++, as a user enters it.
    void drawModel()
    {
        // Shape has the operation scale twice. An entry name can exist only once in the
        // dictionary, so the second is called Shape.scale$2 there, and the generated code has to
        // use the plain name scale for both. Circle adds a third with another type of parameter.
        language(codelanguage::Cpp);
        shapeBox = classBox("Shape", false, entrykind::Class, "Shape'MAX_SIDE + Shape'count",
                            {"Shape.area", "Shape.scale", "Shape.scale$2"});
        shapeBox->fClassProperty = 5; // Abstract
        TEntity *circle = classBox("Circle", false, entrykind::Class, "Circle'radius", {"Circle.area", "Circle.scale"});
        classBox("Drawing", false, entrykind::Class, "Drawing'first + Drawing'canvas",
                 {"Drawing.add", "Drawing.count"});
        classBox("Canvas", false, entrykind::Class, "Canvas'drawing", {"Canvas.paint"});
        for (const Member &m : std::vector<Member>{
                 {"Shape'MAX_SIDE", "int", nullptr, "Public", true, true, "100"},
                 {"Shape'count", "int", nullptr, "Public", true, false, "0"},
                 {"Shape.area", "double", "", "Public", false, true},
                 {"Shape.scale", "void", "double factor", "Public"},
                 {"Shape.scale$2", "void", "double fx, double fy = 1.0", "Public"},
                 {"Circle'radius", "double", nullptr, "Private"},
                 {"Circle.area", "double", "", "Public"},
                 {"Circle.scale", "void", "int steps", "Public"},
                 {"Drawing'first", "Shape *", nullptr, "Private"},
                 {"Drawing'canvas", "Canvas *", nullptr, "Private"},
                 {"Drawing.add", "void", "Shape * s, bool redraw = true", "Public"},
                 {"Drawing.count", "int", "", "Public"},
                 {"Canvas'drawing", "Drawing *", nullptr, "Public"},
                 {"Canvas.paint", "void", "const std::string & title = \"main\"", "Public"},
             })
            add(m);
        // The Yes below is queued now and used by the first run, whichever language that is for.
        references(*circle, *shapeBox, ""); // a generalization, drawn only
        answers = {BoxAnswer::Yes};         // merged into the dictionary by the first run
    }
    // The edits, under C/C++: a parameter added to Drawing.add and Shape.scale, Drawing.count
    // renamed size, the static attribute Drawing'instances added.
    void editModel()
    {
        // The edits are made in the C++ dialogs and have to appear in the other languages, whose
        // details were already filled by the first round. Details left as they were would show up
        // as the old parameter list or the old name.
        language(codelanguage::Cpp);
        for (const auto &[name, arguments] : {std::pair{"Drawing.add", "Shape * s, bool redraw = true, int layer = 0"},
                                              std::pair{"Shape.scale", "double factor, bool keepCentre = false"}}) {
            TCPlusOperIntfDlog dialog;
            dialog.Init(*dictionary, name, false, false, dictionary->FindEntryID(name));
            dialog.ArgumentsEdit->setText(QString::fromLatin1(arguments));
            dialog.OKBtnClick();
        }
        // The new name comes first and the old one second.
        ASSERT_TRUE(RenameEntry(*dictionary, "Drawing.size", "Drawing.count"));
        TDDEntry *drawing = dictionary->EntryAt(dictionary->FindEntryID("Drawing"));
        // The class may still list the operation under its old name after the rename. In that case
        // the 13 characters of Drawing.count are replaced in its Definition; where the list is
        // right already, nothing is touched, so the search cannot come up empty.
        if (ParseOperationNames(drawing->Definition, true) != std::vector<std::string>{"Drawing.add", "Drawing.size"}) {
            // The class lists its operations in its Definition, as its dialog keeps it.
            std::string definition = drawing->Definition.str();
            definition.replace(definition.find("Drawing.count"), 13, "Drawing.size");
            drawing->Definition = definition;
        }
        drawing->Composition = "Drawing'first + Drawing'canvas + Drawing'instances";
        // The composition was written directly, so its names are refreshed before the new
        // attribute gets its entry.
        drawing->DropCompositionNames();
        add({"Drawing'instances", "int", nullptr, "Public", true, false, "0"});
    }
    void select(const std::vector<std::string> &names)
    {
        // Sets the mark of each shape of the current diagram to whether its name is in the list.
        // An empty list therefore clears the whole selection.
        ShapeWalk walk;
        TDgmShape *shape = nullptr;
        while (EachDiagramShapeDo(*doc, walk, shape))
            shape->fIsSelected = std::find(names.begin(), names.end(), shape->EntryName()) != names.end();
    }
    static bool compiler(const char *program) { return qvtest::toolPresent(program); }
    void expectLines(const std::string &code, const std::vector<std::string> &lines)
    {
        for (const std::string &line : lines)
            EXPECT_TRUE(contains(code, line)) << line << "\n" << code;
    }

    // Generates the model in the language and gives the output to its compiler.
    void generateIn(std::int16_t code, bool edited)
    {
        // The trace adds the language and the round to each failure below, since one test goes
        // through this function many times.
        SCOPED_TRACE(std::string(edited ? "edited, " : "") + CodeLanguageName(code));
        language(code);
        asked.clear();
        std::string said;
        // The two rounds write into separate folders, so the output of the first cannot be
        // mistaken for that of the second. Languages without a save dialog use the project folder,
        // which is moved along.
        const std::string folder = path(edited ? "edited/" : "first/");
        QDir().mkpath(QString::fromStdString(folder));
        ProjectFolderPath = platform::FilePath::fromFileSystem(folder);
        const auto file = [&](const char *name) { return readFile(folder + name); };
        switch (code) {
        case codelanguage::Cpp: {
            // The header holds the declarations with the default values. The body defines the
            // static attribute and repeats the operations without defaults, as C++ allows a
            // default only once.
            settings().SameClassAndBodyFile = false;
            steps = {pressButton("GenerateHeaderButton"), pressButton("GenerateBodyButton"), pressButton("OKBtn")};
            saveAs = {folder + "Model.h", folder + "Model.cpp"};
            run(TERDGenerateCode::kBatch);
            const std::string header = file("Model.h"), body = file("Model.cpp");
            expectLines(header,
                        {"static const int MAX_SIDE = 100;", "static int count;", "virtual double area() = 0;",
                         "void scale(double fx, double fy = 1.0);", "void scale(int steps);",
                         "class Circle : public Shape",
                         edited ? "void add(Shape * s, bool redraw = true, int layer = 0);"
                                : "void add(Shape * s, bool redraw = true);",
                         edited ? "int size();" : "int count();", "void paint(const std::string & title = \"main\");"});
            expectLines(body, {"int Shape::count = 0;", "void Shape::scale(double fx, double fy)",
                               edited ? "void Drawing::add(Shape * s, bool redraw, int layer)"
                                      : "void Drawing::add(Shape * s, bool redraw)"});
            if (edited)
                expectLines(header + body, {"static int instances;", "int Drawing::instances = 0;"});
            EXPECT_FALSE(contains(body, "= true)")) << "a definition repeats no default:\n" << body;
            // Each line of the program depends on something in the model. add(&circle) needs the
            // default of redraw, Shape::scale has to be called by its full name because Circle's
            // own scale hides it, and the pointer to a member has exactly the type of an operation
            // that returns int. count starts at 0 and MAX_SIDE is 100, so the sum is 100 and the
            // program returns 0.
            writeFile(folder + "main.cpp",
                      std::string("#include \"Model.h\"\nint main()\n{\n\tDrawing drawing;\n\tCircle circle;\n"
                                  "\tdrawing.add(&circle);\n\tcircle.scale(2);\n\tcircle.Shape::scale(1.0, 2.0);\n"
                                  "\tCanvas canvas;\n\tcanvas.paint();\n\tShape::count += Shape::MAX_SIDE;\n")
                          + (edited ? "\tint (Drawing::*named)() = &Drawing::size;\n\tDrawing::instances = 1;\n"
                                    : "\tint (Drawing::*named)() = &Drawing::count;\n")
                          + "\t(void)named;\n" + "\treturn Shape::count == 100 ? 0 : 1;\n}\n");
            if (!compiler("g++"))
                return;
            EXPECT_EQ(runIn(folder, "g++", {"-std=c++17", "-o", "model", "Model.cpp", "main.cpp"}, said), 0)
                << said << header << body;
            EXPECT_EQ(runIn(folder, QString::fromStdString(folder + "model"), {}, said), 0) << said;
            break;
        }
        case codelanguage::Java: {
            // Java has no default values, so the lists appear without them. A constant of the
            // class becomes static final with its value, and each class has a file of its own.
            steps = {pressButton("OKBtn")};
            run(TERDGenerateCode::kBatch);
            expectLines(file("Shape.java"), {"abstract class Shape", "public static final int MAX_SIDE = 100;",
                                             "public static int count = 0;", "public abstract double area();",
                                             "public void scale(double fx, double fy)"});
            expectLines(file("Circle.java"), {"public void scale(int steps)", "public double area()"});
            expectLines(file("Drawing.java"), {edited ? "public void add(Shape s, boolean redraw, int layer)"
                                                      : "public void add(Shape s, boolean redraw)",
                                               edited ? "public int size()" : "public int count()"});
            if (edited)
                expectLines(file("Drawing.java"), {"public static int instances = 0;"});
            expectLines(file("Canvas.java"), {"public void paint(String title)"});
            if (!compiler("javac"))
                return;
            EXPECT_EQ(runIn(folder, "javac", {"Shape.java", "Circle.java", "Drawing.java", "Canvas.java"}, said), 0)
                << said;
            break;
        }
        case codelanguage::CSharp: {
            steps = {pressButton("OKBtn")};
            saveAs = {folder + "Model.cs"};
            run(TERDGenerateCode::kBatch);
            const std::string csharp = file("Model.cs");
            expectLines(csharp, {"abstract class Shape", "public const int MAX_SIDE = 100;",
                                 "public static int count = 0;", "public void scale(double fx, double fy = 1.0)",
                                 "public void scale(int steps)", "public override double area()",
                                 edited ? "public void add(Shape s, bool redraw = true, int layer = 0)"
                                        : "public void add(Shape s, bool redraw = true)",
                                 "public void paint(string title = \"main\")"});
            // Circle.scale takes other parameters than the operations of Shape, so it overrides
            // nothing. Marked as an override it would not compile.
            EXPECT_FALSE(contains(csharp, "override void scale")) << "an overload overrides nothing\n" << csharp;
            // The caller leaves out the arguments that have defaults and uses the static
            // attribute, and from the second round on also the renamed operation and the new
            // attribute. mcs has to accept both files together.
            writeFile(folder + "Caller.cs",
                      std::string("class Caller {\n\tstatic int Main() {\n\t\tvar drawing = new Drawing();\n"
                                  "\t\tdrawing.add(new Circle());\n\t\tnew Canvas().paint();\n"
                                  "\t\tnew Circle().scale(1.0, 2.0);\n\t\tShape.count += Shape.MAX_SIDE;\n")
                          + (edited ? "\t\tdrawing.size();\n\t\tDrawing.instances = 1;\n" : "\t\tdrawing.count();\n")
                          + "\t\treturn Shape.count == 100 ? 0 : 1;\n\t}\n}\n");
            if (!compiler("mcs"))
                return;
            EXPECT_EQ(runIn(folder, "mcs", {"-out:model.exe", "Model.cs", "Caller.cs"}, said), 0) << said << csharp;
            break;
        }
        case codelanguage::PHP: {
            steps = {pressButton("OKBtn")};
            saveAs = {folder + "Model.php"};
            run(TERDGenerateCode::kBatch);
            if (!compiler("php"))
                return;
            // Prints each method with the names of its parameters and their defaults, then
            // constants and properties. Constants are listed with the inherited ones, so MAX_SIDE
            // is expected for Circle as well, while methods and properties are limited to the
            // declaring class.
            writeFile(folder + "reflect.php",
                      "<?php\nob_start();\nrequire 'Model.php';\necho strlen(ob_get_clean()) ? \"output\\n\" : '';\n"
                      "foreach (['Shape', 'Circle', 'Drawing', 'Canvas'] as $c) {\n"
                      "\t$r = new ReflectionClass($c);\n"
                      "\tforeach ($r->getMethods() as $m) if ($m->getDeclaringClass()->getName() == $c) {\n"
                      "\t\techo $c, '.', $m->getName();\n"
                      "\t\tforeach ($m->getParameters() as $p) echo ' ', $p->getName(),\n"
                      "\t\t\t$p->isOptional() ? '=' . var_export($p->getDefaultValue(), true) : '';\n"
                      "\t\techo \"\\n\";\n\t}\n"
                      "\tforeach ($r->getConstants() as $k => $v) echo $c, '::', $k, '=', $v, \"\\n\";\n"
                      "\tforeach ($r->getProperties() as $p) if ($p->getDeclaringClass()->getName() == $c)\n"
                      "\t\techo $c, \"'\", $p->getName(), $p->isStatic() ? ' static' : '', \"\\n\";\n"
                      "}\n");
            EXPECT_EQ(runIn(folder, "php", {"reflect.php"}, said), 0) << said << file("Model.php");
            std::vector<std::string> seen = linesOf(said);
            std::sort(seen.begin(), seen.end());
            // PHP has one method for each name, so the overloads of scale fall together into one.
            // Before the edits its list is fx and fy, the longer of the two; afterwards it is
            // factor and keepCentre. Circle's scale appears with the same list as its base class,
            // because PHP demands that a redefinition fits the inherited one.
            std::vector<std::string> expected{"Shape.area",
                                              edited ? "Shape.scale factor keepCentre=false" : "Shape.scale fx fy=1.0",
                                              "Shape::MAX_SIDE=100",
                                              "Shape'count static",
                                              "Circle.area",
                                              edited ? "Circle.scale factor keepCentre=false"
                                                     : "Circle.scale fx fy=1.0",
                                              "Circle::MAX_SIDE=100",
                                              "Circle'radius",
                                              edited ? "Drawing.add s redraw=true layer=0"
                                                     : "Drawing.add s redraw=true",
                                              edited ? "Drawing.size" : "Drawing.count",
                                              "Drawing'first",
                                              "Drawing'canvas",
                                              "Canvas.paint title='main'",
                                              "Canvas'drawing"};
            if (edited)
                expected.push_back("Drawing'instances static");
            std::sort(expected.begin(), expected.end());
            EXPECT_EQ(seen, expected) << file("Model.php");
            break;
        }
        case codelanguage::Xojo: {
            steps = {pressButton("OKBtn")};
            run(TERDGenerateCode::kBatch);
            const std::vector<std::pair<const char *, std::vector<std::string>>> expected = {
                {"Shape.rbcode",
                 {"public Const MAX_SIDE As Integer = 100 ", "public Shared Property count As Integer = 0 ",
                  "public Sub scale(fx As Double, fy As Double = 1.0)", "public Function area() As Double"}},
                {"Circle.rbcode", {"Class Circle inherits Shape", "public Sub scale(steps As Integer)"}},
                {"Drawing.rbcode",
                 {edited ? "public Sub add(s As Shape, redraw As Boolean = True, layer As Integer = 0)"
                         : "public Sub add(s As Shape, redraw As Boolean = True)",
                  edited ? "public Function size() As Integer" : "public Function count() As Integer",
                  "private Property first As Shape "}},
                {"Canvas.rbcode", {"public Sub paint(title As String = \"main\")"}},
            };
            // Compares whole lines, including the blank at the end of a property or a constant.
            for (const auto &[name, lines] : expected) {
                const std::vector<std::string> written = linesOf(file(name));
                for (const std::string &line : lines)
                    EXPECT_NE(std::find(written.begin(), written.end(), line), written.end()) << line << "\n"
                                                                                              << file(name);
            }
            if (edited) {
                const std::vector<std::string> written = linesOf(file("Drawing.rbcode"));
                EXPECT_NE(std::find(written.begin(), written.end(), "public Shared Property instances As Integer = 0 "),
                          written.end())
                    << file("Drawing.rbcode");
            }
            break;
        }
        case codelanguage::Pascal: {
            settings().SameClassAndBodyFile = true;
            steps = {pressButton("GenerateBodyButton")};
            saveAs = {folder + "Model.pas"};
            run(TERDGenerateCode::kBatch);
            const std::string pascal = file("Model.pas");
            // Only operations that share a name within one class carry the word overload. The tabs
            // before and the line end after Circle's scale show that it has none.
            expectLines(pascal, {"const MAX_SIDE = 100;", "class var count: Integer;",
                                 "procedure scale(fx: Double; fy: Double = 1.0); overload;",
                                 "function area: Double; virtual; abstract;", "function area: Double; override;",
                                 "\t\tprocedure scale(steps: Integer);\r\n",
                                 edited ? "procedure add(s: Shape; redraw: Boolean = True; layer: Integer = 0);"
                                        : "procedure add(s: Shape; redraw: Boolean = True);",
                                 edited ? "function size: Integer;" : "function count: Integer;",
                                 "procedure paint(const title: String = 'main');"});
            if (edited)
                expectLines(pascal, {"class var instances: Integer;"});
            if (!compiler("fpc"))
                return;
            EXPECT_EQ(runIn(folder, "fpc", {"-Mdelphi", "-s", "-vw", "Model.pas"}, said), 0) << said << pascal;
            break;
        }
        case codelanguage::Ada: {
            // Ada has no form of a member whose type is a class (an Ada class is a package): the
            // plain-typed Shape is generated.
            settings().ClassFileSuffix = ".ads";
            // The usual GNAT settings, made anew in each round because settings belong to the
            // current language.
            settings().BodyFileSuffix = ".adb";
            settings().SameClassAndBodyFile = false;
            dictionary->fDefaults.SeparateOperationFiles = false;
            dictionary->AdaValidationPending = false;
            // This diagram is no file the dictionary references, so the key lines of the runs
            // before leave Shape's kind to its code references alone; a class of a saved model
            // keeps its kind from the diagram's reference.
            dictionary->EntryAt(dictionary->FindEntryID("Shape"))->Type = static_cast<std::int32_t>(entrykind::Class);
            // A class unit run generates the selected classes, so Shape alone is selected for it
            // and the selection is cleared again right after, which leaves the diagram as the
            // batch runs of the other languages expect it.
            select({"Shape"});
            run(TERDGenerateCode::kClassUnit);
            select({});
            EXPECT_FALSE(askedAbout("ADA CODE NOT WRITTEN")) << (asked.empty() ? std::string() : asked.back());
            const std::string spec = file("shape.ads");
            expectLines(spec, {"package Shape is", "MAX_SIDE : Integer;", "count : Integer;",
                               "(fx : in Long_Float;\r\n\t\tfy : in Long_Float := 1.0);",
                               edited ? "(factor : in Long_Float;\r\n\t\tkeepCentre : in Boolean := False);"
                                      : "(factor : in Long_Float);"});
            if (!compiler("gnatmake"))
                return;
            // The body brings in the specification, so it is the better file to check. Where the
            // package has no body, the specification is checked by itself.
            const char *unit = QFileInfo::exists(QString::fromStdString(folder + "shape.adb")) ? "shape.adb"
                                                                                               : "shape.ads";
            EXPECT_EQ(runIn(folder, "gnatmake", {"-gnatc", "-q", unit}, said), 0) << said << spec;
            break;
        }
        default:
            // A language without a part in this switch fails the test, so that a new one cannot be
            // added to the list and pass unchecked.
            FAIL() << code;
        }
        // Reached for the languages whose part ends with break. It makes sure that the text
        // compared above came from this run and that the command did not refuse.
        EXPECT_FALSE(askedAbout("No code was written")) << (asked.empty() ? std::string() : asked.back());
    }

    // Set by drawModel; null until then.
    TEntity *shapeBox = nullptr;
};

TEST_F(OneModel, EditsReachEveryLanguageAfterEverySwitchAndEachCompilerTakesTheCode)
{
    drawModel();
    dictionary->fDefaults.GenerateCodeSelected = false;
    // C++ comes first, since the members were made there and the first run also merges the
    // generalization. Each language after it fills in its own details from the ones before.
    const std::vector<std::int16_t> languages{codelanguage::Cpp, codelanguage::Java, codelanguage::CSharp,
                                              codelanguage::PHP, codelanguage::Xojo, codelanguage::Pascal,
                                              codelanguage::Ada};
    for (const std::int16_t code : languages)
        generateIn(code, false);
    // The second round finds details in every language from the first. The edits made in C++ have
    // to win over them.
    editModel();
    for (const std::int16_t code : languages)
        generateIn(code, true);
    // Back to C/C++ after all the switches: the same code as right after the edits.
    const std::string header = readFile(path("edited/Model.h"));
    // Writes the same folder again after the other languages have had their turn. The header must
    // come out byte for byte as before, so none of the switches may have left a trace in the C++
    // details.
    generateIn(codelanguage::Cpp, true);
    EXPECT_EQ(readFile(path("edited/Model.h")), header);
}

// A run that stops before writing code ("RESERVED WORDS AS NAMES", "ATTRIBUTES WITHOUT A TYPE")
// leaves the dictionary as it found it: nothing carried into another language's details.
TEST_F(OneModel, ARunThatWritesNoCodeChangesNoEntry)
{
    // label is a reserved word of Pascal, so the operation makes the Pascal run stop. The run
    // comes at a moment when the Pascal details of the members are still empty, which is where
    // carried types would show up.
    drawModel();
    dictionary->fDefaults.GenerateCodeSelected = false;
    language(codelanguage::Cpp);
    entry("Circle.label", entrykind::Operation, {}, {{"DataType", "int"}, {"Access", "public"}});
    TDDEntry *circle = dictionary->EntryAt(dictionary->FindEntryID("Circle"));
    circle->Definition = "Circle.label\r" + circle->Definition.str();
    // The drawn generalization merged first, as the user agrees.
    answers = {BoxAnswer::Yes};
    // The merge changes the dictionary, so it is done in a run of its own before the state is
    // noted. The comparison then covers the refused run alone.
    steps = {pressButton("GenerateHeaderButton"), pressButton("OKBtn")};
    saveAs = {path("Model.h")};
    run(TERDGenerateCode::kBatch);
    // Collects the names and Definitions of the classes and members into a list, read by number of
    // entry each time it is called. The details of each language are part of the Definition, so
    // anything carried over would change the list.
    const auto definitions = [&] {
        std::vector<std::string> all;
        for (const char *name :
             {"Shape", "Circle", "Drawing", "Canvas", "Shape'MAX_SIDE", "Shape'count", "Shape.area", "Shape.scale",
              "Shape.scale$2", "Circle'radius", "Circle.area", "Circle.scale", "Circle.label", "Drawing'first",
              "Drawing'canvas", "Drawing.add", "Drawing.count", "Canvas'drawing", "Canvas.paint"})
            all.push_back(name + std::string("\n")
                          + dictionary->EntryAt(dictionary->FindEntryID(name))->Definition.str());
        return all;
    };
    const std::vector<std::string> before = definitions();
    language(codelanguage::Pascal);
    asked.clear();
    steps = {pressButton("GenerateBodyButton")};
    saveAs = {path("Model.pas")};
    run(TERDGenerateCode::kBatch);
    EXPECT_TRUE(askedAbout("Circle.label: \"label\" is a reserved word of Pascal/Delphi"));
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(path("Model.pas"))));
    EXPECT_EQ(definitions(), before);
}

// One model of five classes made through the C/C++ dialogs, then generated in C/C++, Java, C#, PHP,
// Xojo and Pascal/Delphi with one edit in each language's own Details dialog (a Java parameter
// renamed, a C# return type changed, a PHP parameter renamed, a Xojo default given, the Pascal
// attribute dialogs confirmed unchanged) and back in C/C++: each member keeps everything the
// languages before it gave it, and every output is taken by its language's own tool.
class MemberRecordWalk : public LanguageSwitch {
protected:
    // Unlike the fixture before, the first value is typed into the dialog's own field, so it is
    // stored together with the rest by OK.
    void cppAttribute(const char *name, const char *type, const char *access, bool isStatic, bool isConst,
                      const char *initial)
    {
        entry(name, entrykind::Attribute);
        TCPlusAttrIntf dialog;
        dialog.Init(*dictionary, dictionary->FindEntryID(name));
        dialog.DataTypeEdit->setEditText(QString::fromLatin1(type));
        dialog.AccessListBox->setCurrentIndex(dialog.AccessListBox->findText(QString::fromLatin1(access)));
        dialog.StaticCheckBox->setChecked(isStatic);
        dialog.ConstCheckBox->setChecked(isConst);
        dialog.InitialEdit->setText(QString::fromLatin1(initial));
        dialog.OKBtnClick();
    }
    void cppOperation(const char *name, const char *type, const char *arguments, bool pureVirtual = false)
    {
        entry(name, entrykind::Operation);
        TCPlusOperIntfDlog dialog;
        dialog.Init(*dictionary, name, false, false, dictionary->FindEntryID(name));
        dialog.DataTypeEdit->setEditText(QString::fromLatin1(type));
        dialog.ArgumentsEdit->setText(QString::fromLatin1(arguments));
        dialog.AccessListBox->setCurrentIndex(dialog.AccessListBox->findText("Public"));
        dialog.PureVirtualCheckBox->setChecked(pureVirtual);
        dialog.OKBtnClick();
    }
    // MAX_SIDE belongs to Rect here and count to Shape, so the static constant and the static
    // variable sit in a derived and in a base class. drawModel queues the Yes for the merge, and
    // the first run of the test uses it.
    void drawModel()
    {
        language(codelanguage::Cpp);
        TEntity *shape = classBox("Shape", false, entrykind::Class, "Shape'count",
                                  {"Shape.area", "Shape.scale", "Shape.scale$2", "Shape.moveBy"});
        shape->fClassProperty = 5; // Abstract
        TEntity *rect = classBox("Rect", false, entrykind::Class, "Rect'MAX_SIDE + Rect'side", {"Rect.area"});
        TEntity *circle = classBox("Circle", false, entrykind::Class, "Circle'radius", {"Circle.area"});
        classBox("Drawing", false, entrykind::Class, "Drawing'first", {"Drawing.find", "Drawing.count"});
        classBox("Canvas", false, entrykind::Class, "Canvas'drawing", {"Canvas.paint"});
        cppAttribute("Shape'count", "int", "Public", true, false, "0");
        cppAttribute("Rect'MAX_SIDE", "int", "Public", true, true, "200");
        cppAttribute("Rect'side", "double", "Private", false, false, "");
        cppAttribute("Circle'radius", "double", "Private", false, false, "");
        cppAttribute("Drawing'first", "Shape *", "Private", false, false, "");
        cppAttribute("Canvas'drawing", "Drawing *", "Public", false, false, "");
        cppOperation("Shape.area", "double", "", true);
        cppOperation("Shape.scale", "void", "double factor");
        cppOperation("Shape.scale$2", "void", "double fx, double fy");
        cppOperation("Shape.moveBy", "void", "double dx, double dy");
        cppOperation("Rect.area", "double", "");
        cppOperation("Circle.area", "double", "");
        cppOperation("Drawing.find", "Shape *", "const std::string & name, bool exact = false");
        cppOperation("Drawing.count", "int", "");
        cppOperation("Canvas.paint", "void", "const std::string & title = \"main\"");
        references(*rect, *shape, "");
        references(*circle, *shape, "");
        answers = {BoxAnswer::Yes}; // the drawn generalizations merged by the first run
        dictionary->fDefaults.GenerateCodeSelected = false;
    }
    std::string argumentsOf(const char *name)
    {
        // Reads the details of the current language, so the same call gives String name under Java
        // and const std::string & name under C++.
        return GetEntryDetailValue(*dictionary, dictionary->FindEntryID(name), codefield::Arguments);
    }
    void expectLines(const std::string &code, const std::vector<std::string> &lines)
    {
        for (const std::string &line : lines)
            EXPECT_TRUE(contains(code, line)) << line << "\n" << code;
    }
    // A tool's verdict: a tool that is not installed skips the test rather than passing it.
    void tool(const std::string &folder, const char *program, const QStringList &arguments)
    {
        if (!qvtest::toolPresent(program))
            return;
        // The output is kept for callers that compare it, as the PHP part does. It stays unchanged
        // when the tool is not there.
        std::string said;
        EXPECT_EQ(runIn(folder, program, arguments, said), 0) << program << ": " << said;
        lastSaid = said;
    }
    std::string folderFor(const std::string &name)
    {
        // Makes the folder and points the project folder at it, so that languages that ask for no
        // file name write there too. The path ends with a slash and file names can be appended
        // directly.
        const std::string folder = path(name + "/");
        QDir().mkpath(QString::fromStdString(folder));
        ProjectFolderPath = platform::FilePath::fromFileSystem(folder);
        return folder;
    }

    // C/C++: header, body and a caller that uses every member the model has, linked and run.
    void cpp(const std::string &name, bool end)
    {
        // With end false the C++ code must be as it was typed. With end true the edits made in
        // other languages have to be in it: the parameter renamed to key in Java with its default
        // still there, the result long from C#, deltaX from PHP and the default 0 of dy from Xojo.
        language(codelanguage::Cpp);
        const std::string folder = folderFor(name);
        settings().SameClassAndBodyFile = false;
        steps = {pressButton("GenerateHeaderButton"), pressButton("GenerateBodyButton"), pressButton("OKBtn")};
        saveAs = {folder + "Model.h", folder + "Model.cpp"};
        run(TERDGenerateCode::kBatch);
        const std::string header = readFile(folder + "Model.h"), body = readFile(folder + "Model.cpp");
        expectLines(header, {"static int count;", "static const int MAX_SIDE = 200;", "virtual double area() = 0;",
                             "void scale(double factor);", "void scale(double fx, double fy);",
                             "void paint(const std::string & title = \"main\");"});
        expectLines(body, {"int Shape::count = 0;"});
        // The spelling tells which parameters were written anew. An untouched parameter keeps the
        // blank between & and its name as the user typed it, and a changed one has the generator's
        // form without it.
        expectLines(header,
                    end ? std::vector<std::string>{"Shape * find(const std::string &key, bool exact = false);",
                                                   "long count();", "void moveBy(double deltaX, double dy = 0);"}
                        : std::vector<std::string>{"Shape * find(const std::string & name, bool exact = false);",
                                                   "int count();", "void moveBy(double dx, double dy);"});
        // The caller uses the defaults, both overloads and the static attributes. count starts at
        // 0 and MAX_SIDE is 200, so the program returns 0. At the end it also calls moveBy with
        // one argument, which works only with the default given in Xojo, and takes the long result
        // of count.
        writeFile(folder + "main.cpp",
                  std::string("#include \"Model.h\"\nint main()\n{\n\tDrawing drawing;\n\tdrawing.find(\"x\");\n"
                              "\tRect rect;\n\trect.moveBy(1.0, 2.0);\n\trect.scale(2.0);\n\trect.scale(1.0, 2.0);\n"
                              "\tShape::count += Rect::MAX_SIDE;\n")
                      + (end ? "\trect.moveBy(1.0);\n\tlong n = drawing.count();\n\t(void)n;\n" : "")
                      + "\treturn Shape::count == 200 ? 0 : 1;\n}\n");
        tool(folder, "g++", {"-std=c++17", "-o", "model", "Model.cpp", "main.cpp"});
        tool(folder, (folder + "model").c_str(), {});
        // Kept so that a test can compare the headers of two runs made under different
        // circumstances.
        cppHeader = header;
    }
    void java(bool renamed)
    {
        // The flag says whether the parameter of find has been renamed yet. The caller passes both
        // arguments, since Java has no defaults to leave one out.
        language(codelanguage::Java);
        const std::string folder = folderFor("java");
        steps = {pressButton("OKBtn")};
        run(TERDGenerateCode::kBatch);
        expectLines(readFile(folder + "Rect.java"), {"public static final int MAX_SIDE = 200;"});
        expectLines(readFile(folder + "Shape.java"), {"public static int count = 0;"});
        expectLines(readFile(folder + "Drawing.java"), {renamed ? "public Shape find(String key, boolean exact)"
                                                                : "public Shape find(String name, boolean exact)"});
        writeFile(folder + "Caller.java", "class Caller {\n\tpublic static void main(String[] args) {\n"
                                          "\t\tnew Drawing().find(\"x\", false);\n"
                                          "\t\tShape.count += Rect.MAX_SIDE;\n\t}\n}\n");
        tool(folder, "javac", {"Shape.java", "Rect.java", "Circle.java", "Drawing.java", "Canvas.java", "Caller.java"});
    }
    void csharp(bool edited)
    {
        // The rename made in Java comes before this part, so key is expected from the first call
        // on. Its default false has passed through Java, which cannot show it, and must be back
        // here.
        language(codelanguage::CSharp);
        const std::string folder = folderFor("csharp");
        steps = {pressButton("OKBtn")};
        saveAs = {folder + "Model.cs"};
        run(TERDGenerateCode::kBatch);
        const std::string code = readFile(folder + "Model.cs");
        expectLines(code, {"public const int MAX_SIDE = 200;", "public Shape find(string key, bool exact = false)",
                           edited ? "public long count()" : "public int count()"});
        writeFile(folder + "Caller.cs", "class Caller {\n\tstatic int Main() {\n\t\tvar d = new Drawing();\n"
                                        "\t\td.find(\"x\");\n\t\tlong n = d.count();\n"
                                        "\t\tShape.count += Rect.MAX_SIDE;\n\t\treturn Shape.count == 200 ? 0 : 1;\n"
                                        "\t}\n}\n");
        tool(folder, "mcs", {"-out:model.exe", "Model.cs", "Caller.cs"});
    }
    void php(bool edited)
    {
        language(codelanguage::PHP);
        const std::string folder = folderFor("php");
        // The overloads of scale are one PHP method, which runs each overload's own body.
        settings().InsertOperationNotes = true;
        SetEntrySection(*dictionary, dictionary->FindEntryID("Shape.scale"), "Notes", "echo 'one:', $factor, \"\\n\";",
                        false);
        SetEntrySection(*dictionary, dictionary->FindEntryID("Shape.scale$2"), "Notes",
                        "echo 'two:', $fx, ',', $fy, \"\\n\";", false);
        steps = {pressButton("OKBtn")};
        saveAs = {folder + "Model.php"};
        run(TERDGenerateCode::kBatch);
        // Turned off again, so a later PHP run begins from the same setting.
        settings().InsertOperationNotes = false;
        const std::string code = readFile(folder + "Model.php");
        expectLines(code,
                    {edited ? "function moveBy(float $deltaX, float $dy)" : "function moveBy(float $dx, float $dy)",
                     "const MAX_SIDE = 200;"});
        tool(folder, "php", {"-l", "Model.php"});
        if (IsSkipped())
            return;
        // The calls differ in the number of arguments: scale(2) has to run the body of the first
        // overload and scale(1, 3) that of the second. With MAX_SIDE at the end the output is
        // one:2, two:1,3 and 200, each on its own line.
        writeFile(folder + "run.php", "<?php\nrequire 'Model.php';\n$r = new Rect();\n$r->scale(2);\n"
                                      "$r->scale(1, 3);\n$r->moveBy(1.0, 2.0);\n(new Drawing())->find('x');\n"
                                      "echo Rect::MAX_SIDE, \"\\n\";\n");
        // Warnings and notices go to the error channel, which is merged into the output. Any of
        // them would make the comparison below fail.
        tool(folder, "php", {"-d", "error_reporting=E_ALL", "-d", "display_errors=stderr", "run.php"});
        EXPECT_EQ(lastSaid, "one:2\ntwo:1,3\n200\n") << code;
    }
    void xojo()
    {
        // Runs after the default of dy was given, so the line of moveBy carries deltaX from PHP
        // and the default from Xojo itself. Whole lines are compared, the blank at the end of an
        // attribute included.
        language(codelanguage::Xojo);
        const std::string folder = folderFor("xojo");
        steps = {pressButton("OKBtn")};
        run(TERDGenerateCode::kBatch);
        const std::vector<std::string> shape = linesOf(readFile(folder + "Shape.rbcode"));
        for (const char *line :
             {"public Shared Property count As Integer = 0 ", "public Sub moveBy(deltaX As Double, dy As Double = 0)"})
            EXPECT_NE(std::find(shape.begin(), shape.end(), line), shape.end()) << line << "\n"
                                                                                << readFile(folder + "Shape.rbcode");
        const std::vector<std::string> rect = linesOf(readFile(folder + "Rect.rbcode"));
        EXPECT_NE(std::find(rect.begin(), rect.end(), "public Const MAX_SIDE As Integer = 200 "), rect.end())
            << readFile(folder + "Rect.rbcode");
    }
    void pascal()
    {
        // Expects the edits of all languages before it. The name key has a const in front because
        // it is a constant reference in C++.
        language(codelanguage::Pascal);
        const std::string folder = folderFor("pascal");
        settings().SameClassAndBodyFile = true;
        steps = {pressButton("GenerateBodyButton")};
        saveAs = {folder + "Model.pas"};
        run(TERDGenerateCode::kBatch);
        const std::string code = readFile(folder + "Model.pas");
        expectLines(code, {"class var count: Integer;", "const MAX_SIDE = 200;",
                           "function find(const key: String; exact: Boolean = False): Shape;",
                           "procedure moveBy(deltaX: Double; dy: Double = 0);"});
        tool(folder, "fpc", {"-Mdelphi", "-s", "-vw", "Model.pas"});
    }
    // Ada: the plain-typed Shape, its overloads of scale among its subprograms.
    void ada(const std::string &name, bool separateFiles)
    {
        // Only Shape can be written in Ada, since the other classes have members whose type is a
        // class. It is selected and generated by itself, once with the subprograms in the body and
        // once in separate files.
        language(codelanguage::Ada);
        const std::string folder = folderFor(name);
        settings().ClassFileSuffix = ".ads";
        settings().BodyFileSuffix = ".adb";
        settings().SameClassAndBodyFile = false;
        dictionary->fDefaults.SeparateOperationFiles = separateFiles;
        dictionary->AdaValidationPending = false;
        // The runs before may have changed the recorded kind of the entry; it is set back to a
        // class, which the Ada run needs.
        dictionary->EntryAt(dictionary->FindEntryID("Shape"))->Type = static_cast<std::int32_t>(entrykind::Class);
        ShapeWalk walk;
        TDgmShape *box = nullptr;
        while (EachDiagramShapeDo(*doc, walk, box))
            box->fIsSelected = box->EntryName() == "Shape";
        asked.clear();
        run(TERDGenerateCode::kClassUnit);
        EXPECT_FALSE(askedAbout("ADA CODE NOT WRITTEN")) << (asked.empty() ? std::string() : asked.back());
        // The default was typed as 0 in Xojo. Long_Float is a real type in Ada and wants a decimal
        // point, so it must be written as 0.0.
        expectLines(readFile(folder + "shape.ads"), {"deltaX : in Long_Float;", "dy : in Long_Float := 0.0"});
        tool(folder, "gnatmake", {"-gnatc", "-q", "shape.adb"});
    }

    std::string cppHeader;
    std::string lastSaid;
};

TEST_F(MemberRecordWalk, EveryLanguageEditsOnlyWhatItCanSayAndEveryCompilerTakesTheCode)
{
    // Each language edits one thing that it can express, and the C++ run at the end has to show
    // all of them together. The order of the blocks is part of the test: each function is called
    // with the flags that fit the edits made so far.
    drawModel();
    cpp("cpp", false);
    if (HasFatalFailure() || IsSkipped())
        return;

    // Java has no default values: a parameter renamed there keeps its default in the model.
    language(codelanguage::Java);
    java(false);
    {
        TJavaOperIntfDlog dialog;
        dialog.Init(*dictionary, "Drawing.find", false, false, dictionary->FindEntryID("Drawing.find"));
        // The dialog shows what Java can say, so the default of exact is not there. Renaming name
        // to key without touching exact must not remove that default from the record.
        EXPECT_EQ(dialog.ArgumentsEdit->text().toStdString(), "String name, boolean exact");
        dialog.ArgumentsEdit->setText("String key, boolean exact");
        dialog.OKBtnClick();
    }
    java(true);

    // C#: the result type changed there.
    language(codelanguage::CSharp);
    csharp(false);
    {
        TCSharpOperIntfDlog dialog;
        dialog.Init(*dictionary, "Drawing.count", false, dictionary->FindEntryID("Drawing.count"));
        // Only the result type is changed, by the word long, which is a type in C++ too and has to
        // arrive there.
        dialog.DataTypeEdit->setEditText("long");
        dialog.OKBtnClick();
    }
    csharp(true);

    // PHP: its float is a double; renaming a parameter leaves every type as it was.
    language(codelanguage::PHP);
    php(false);
    {
        TPhpOperIntfDlog dialog;
        dialog.Init(*dictionary, "Shape.moveBy", dictionary->FindEntryID("Shape.moveBy"));
        // double is called float in PHP. Writing the list back must not turn the parameters into
        // float for the other languages, since the user changed a name and no type.
        EXPECT_EQ(dialog.ArgumentsEdit->text().toStdString(), "float $dx, float $dy");
        dialog.ArgumentsEdit->setText("float $deltaX, float $dy");
        dialog.OKBtnClick();
    }
    php(true);

    // Xojo: a default value given there.
    language(codelanguage::Xojo);
    {
        // The first dialog is confirmed without a change and has to leave the list without
        // defaults. The second, opened afresh on the stored values, adds one.
        TREALbasicOperIntfDlog dialog;
        dialog.Init(*dictionary, "Shape.moveBy", dictionary->FindEntryID("Shape.moveBy"));
        dialog.OKBtnClick();
        EXPECT_EQ(argumentsOf("Shape.moveBy"), "deltaX As Double, dy As Double");
        TREALbasicOperIntfDlog edit;
        edit.Init(*dictionary, "Shape.moveBy", dictionary->FindEntryID("Shape.moveBy"));
        edit.ArgumentsEdit->setText("deltaX As Double, dy As Double = 0");
        edit.OKBtnClick();
    }
    xojo();

    // Pascal/Delphi: its attribute dialog has no field for static, constant or a first value; OK
    // on it unchanged changes nothing.
    language(codelanguage::Pascal);
    pascal();
    for (const char *name : {"Shape'count", "Rect'MAX_SIDE"}) {
        const std::int32_t id = dictionary->FindEntryID(name);
        // Text and record are both compared with copies made before the dialog was opened. The
        // record is copied by value, so a change made in place would be noticed.
        const std::string before = dictionary->EntryAt(id)->Definition;
        const MemberRecord record = *dictionary->EntryAt(id)->Member;
        TStdAttrIntf dialog;
        dialog.Init(*dictionary, id);
        dialog.OKBtnClick();
        EXPECT_EQ(dictionary->EntryAt(id)->Definition.str(), before) << name;
        EXPECT_EQ(*dictionary->EntryAt(id)->Member, record) << name;
    }
    pascal();

    // The check of the whole walk: header, body and caller must contain what Java, C#, PHP and
    // Xojo changed, and still what C++ had from the start.
    cpp("end", true);
    for (const bool separate : {false, true})
        ada(separate ? "ada-separate" : "ada", separate);
}

// A constant made without a first value: the C++ body leaves its definition out and Java writes the
// field without final, each naming the member; both outputs compile.
TEST_F(MemberRecordWalk, AConstantWithoutAValueIsNamedAndTheCodeCompiles)
{
    // Java wants a value for each final field and C++ a value for the definition of a constant.
    // Without one, the code would not compile or link, so each language leaves out the part that
    // cannot be written and names the member in a box.
    drawModel();
    TDDEntry *rect = dictionary->EntryAt(dictionary->FindEntryID("Rect"));
    rect->Composition = "Rect'MAX_SIDE + Rect'side + Rect'LIMIT";
    rect->DropCompositionNames();
    asked.clear();
    cppAttribute("Rect'LIMIT", "double", "Public", true, true, "");
    EXPECT_TRUE(asked.empty()) << "a new attribute's dialog has nothing it cannot show: " << asked.front();
    // The caller in this run does not use LIMIT, so the program links although the constant is
    // declared and has no definition.
    cpp("limit", false);
    EXPECT_TRUE(contains(cppHeader, "static const double LIMIT;")) << cppHeader;
    EXPECT_TRUE(askedAbout("Rect'LIMIT is a static constant without a first value"));
    java(false);
    EXPECT_TRUE(askedAbout("Rect'LIMIT is final without an initial value"));
    EXPECT_TRUE(contains(readFile(path("java/Rect.java")), "public static double LIMIT;"));
}

// A dictionary saved before members had records (an older "CodeModel" section in some
// Definitions, one of them cut before its end mark), last saved with Java as its language, whose
// languages' details differ (Java's have no default values and no constant references, C/C++'s
// have them) gives the same code whichever language is generated first, C/C++ keeps every default
// and constant reference, and the user's own sections stay.
TEST_F(MemberRecordWalk, AnOlderDictionaryGivesTheSameCodeWhicheverLanguageComesFirst)
{
    // Makes the state of an older file by hand from a new one: the records are dropped, the
    // language of the dictionary is set to Java and old sections are added to two Definitions.
    // From that state the code is generated twice, once with Java first and once with C++ first,
    // and the two C++ headers must be equal.
    drawModel();
    cpp("made", false);
    if (HasFatalFailure() || IsSkipped())
        return;
    java(false);
    // Checks the starting point: the Java details have lost the defaults and the reference. A
    // record rebuilt from them alone would lose them for good, which is what the comparison later
    // is about.
    ASSERT_EQ(argumentsOf("Drawing.find"), "String name, boolean exact");
    ASSERT_EQ(argumentsOf("Canvas.paint"), "String title");
    // As an older version left it: no records, the file's language Java, a model's language named
    // in some Definitions.
    const auto dropRecords = [this] {
        for (std::int32_t id = 1; id <= dictionary->MaxID(); ++id)
            if (TDDEntry *e = dictionary->EntryAt(id))
                e->Member.reset();
    };
    dropRecords();
    dictionary->fDefaults.Language = codelanguage::Java;
    TDDEntry *find = dictionary->EntryAt(dictionary->FindEntryID("Drawing.find"));
    find->Definition = find->Definition.str() + "\r#CodeModel\rSource: 1\rL1: 0123456789abcdef 1\r##";
    // The old section runs straight into the user's Notes without its closing mark. Removing it
    // must stop at the next section, so that the text Mine. is still there at the end.
    TDDEntry *move = dictionary->EntryAt(dictionary->FindEntryID("Shape.moveBy"));
    move->Definition = move->Definition.str() + "\r#CodeModel\rSource: 1\rL1: 0123456789abcdef 1\r#Notes\rMine.##";
    // Keeps the Definitions as they are before the first run, by number, so that the second run
    // can start from the very same texts.
    std::map<std::int32_t, std::string> saved;
    for (std::int32_t id = 1; id <= dictionary->MaxID(); ++id)
        if (const TDDEntry *e = dictionary->EntryAt(id))
            saved[id] = e->Definition;

    java(false);
    cpp("java-first", false);
    const std::string afterJava = cppHeader;

    // Puts back the texts, the missing records and the language, which are the things the first
    // pair of runs has changed.
    for (const auto &[id, definition] : saved)
        dictionary->EntryAt(id)->Definition = definition;
    dropRecords();
    dictionary->fDefaults.Language = codelanguage::Java;
    cpp("cpp-first", false);
    // The same model has to give the same header, whichever language was first to build the
    // records.
    EXPECT_EQ(cppHeader, afterJava);
    const std::string moved = dictionary->EntryAt(dictionary->FindEntryID("Shape.moveBy"))->Definition;
    EXPECT_FALSE(contains(moved, "CodeModel")) << moved;
    bool found = false;
    EXPECT_EQ(GetEntrySection(*dictionary, dictionary->FindEntryID("Shape.moveBy"), "Notes", found), "Mine.");
    EXPECT_TRUE(found);
}

// A run that writes no code leaves the dictionary unchanged, its change count too; a run that
// writes code over a model it already wrote changes nothing either.
TEST_F(MemberRecordWalk, ARunThatChangesNothingLeavesTheDictionaryUnchanged)
{
    // The first run fills the details and merges the generalization, so it may change the
    // dictionary. The second writes the same files from the same model and has no reason to. The
    // count of changes is what makes the program ask about saving, so it has to stay at 0.
    drawModel();
    cpp("first", false);
    if (HasFatalFailure() || IsSkipped())
        return;
    dictionary->fChangeCount = 0;
    cpp("again", false);
    EXPECT_EQ(dictionary->fChangeCount, 0);
    // Pascal refuses the reserved word: no code, nothing changed.
    entry("Circle.label", entrykind::Operation, {}, {{"DataType", "int"}, {"Access", "public"}});
    TDDEntry *circle = dictionary->EntryAt(dictionary->FindEntryID("Circle"));
    circle->Definition = "Circle.label\r" + circle->Definition.str();
    // Set back after the new operation was added, so that only the refused run is measured.
    dictionary->fChangeCount = 0;
    language(codelanguage::Pascal);
    asked.clear();
    steps = {pressButton("GenerateBodyButton")};
    saveAs = {folderFor("refused") + "Model.pas"};
    run(TERDGenerateCode::kBatch);
    EXPECT_TRUE(askedAbout("reserved word of Pascal/Delphi"));
    EXPECT_EQ(dictionary->fChangeCount, 0);
}

// A member whose type Java cannot write (a map made in C/C++): Java's attribute dialog says so,
// naming the member, instead of showing it as a member without type or access; OK there leaves the
// record as it was, and changing only the type takes the type alone (the member stays public).
TEST_F(MemberRecordWalk, ADialogThatCannotShowTheMemberSaysSoAndTakesOnlyWhatChanged)
{
    // The member has a type that C++ can write and Java cannot. Three openings of the Java dialog
    // follow: the first is confirmed unchanged, the second changes the type, and the third only
    // loads the member to see whether the message still comes.
    drawModel();
    TDDEntry *drawing = dictionary->EntryAt(dictionary->FindEntryID("Drawing"));
    drawing->Composition = drawing->Composition.str() + " + Drawing'index";
    drawing->DropCompositionNames();
    cppAttribute("Drawing'index", "std::map<int, std::string>", "Public", false, false, "");
    const std::int32_t id = dictionary->FindEntryID("Drawing'index");
    ASSERT_NE(dictionary->EntryAt(id)->Member, nullptr);
    // A copy, because the record itself is looked up again after each dialog and may have been
    // replaced by then.
    const MemberRecord made = *dictionary->EntryAt(id)->Member;
    ASSERT_EQ(made.Access, "public");
    language(codelanguage::Java);
    asked.clear();
    {
        TJavaAttrIntf dialog;
        dialog.Init(*dictionary, id);
        dialog.OKBtnClick();
    }
    EXPECT_TRUE(askedAbout("MEMBER NOT SHOWN"));
    EXPECT_TRUE(askedAbout("Drawing'index: a type of this member has no form in Java"));
    EXPECT_EQ(dictionary->EntryAt(id)->Member->Type, made.Type);
    EXPECT_EQ(dictionary->EntryAt(id)->Member->Access, "public");
    {
        TJavaAttrIntf dialog;
        dialog.Init(*dictionary, id);
        // Only the type is edited. The access shown by the dialog was never the member's own, so
        // taking it over would change public into something else.
        dialog.DataTypeEdit->setEditText("String");
        dialog.OKBtnClick();
    }
    // The type typed in Java's spelling, String, is recorded as string, a form of its own that
    // does not belong to Java.
    EXPECT_EQ(dictionary->EntryAt(id)->Member->Type, "string");
    EXPECT_EQ(dictionary->EntryAt(id)->Member->Access, "public");
    asked.clear();
    {
        // Nothing is pressed here. The message belongs to the loading of the dialog, so Init is
        // enough to show that it no longer appears.
        TJavaAttrIntf dialog;
        dialog.Init(*dictionary, id);
    }
    EXPECT_FALSE(askedAbout("MEMBER NOT SHOWN")) << "a type Java writes is shown";
}

// The member record goes with its entry through every form the entry takes. One model made through
// the C/C++ dialogs and generated in C/C++, with a parameter renamed in Java's dialog (the record
// then holds what C/C++'s details do not say yet), is taken through each row's path after each
// language in turn was generated first; every language's output must then be the model's, byte
// for byte: the output of the same model never taken through a path, which each language's own
// tool compiles (C/C++ linked and run with a caller that leaves out every default). The rows of an
// older file (its records cut off, last saved with each language) start from a model generated in
// every language, whose details differ in what each language can say.
struct RecordPath {
    const char *name;
    // The language the older file was last saved with; 0 for a path of this version's files.
    std::int16_t olderLanguage = 0;
};

// GoogleTest finds this function by the type of its argument and uses it to print the parameter in
// messages. Without it the row would be shown as raw bytes.
void PrintTo(const RecordPath &row, std::ostream *out)
{
    *out << row.name;
    if (row.olderLanguage != 0)
        *out << " " << LanguageName(row.olderLanguage);
}

// Compares whole outputs instead of single lines. The model is generated once in all languages as
// the measure, and then again for each path and each language that could come first. A difference
// in any file fails the test and is reported by its first differing line.
class MemberRecordPaths : public MemberRecordWalk, public ::testing::WithParamInterface<RecordPath> {
protected:
    using Outputs = std::map<std::string, std::string>;

    // The first line where `got` leaves `wanted`, both shown.
    static std::string firstDifference(const std::string &got, const std::string &wanted)
    {
        // Compares line by line up to the longer of the two texts, with (none) for a line that one
        // of them lacks. Numbers start at 1, as an editor shows them. Line ends are not part of
        // the comparison, so texts that differ in nothing else give an empty answer.
        const std::vector<std::string> a = linesOf(got), b = linesOf(wanted);
        for (std::size_t i = 0; i < std::max(a.size(), b.size()); ++i) {
            const std::string x = i < a.size() ? a[i] : "(none)", y = i < b.size() ? b[i] : "(none)";
            if (x != y)
                return "line " + std::to_string(i + 1) + ": " + x + "\n   model: " + y;
        }
        return {};
    }

    // Every file of a folder, by name.
    static Outputs filesIn(const std::string &folder)
    {
        // Takes whatever lies in the folder, so the caller does not need to know which files a
        // language writes.
        Outputs files;
        const QDir dir(QString::fromStdString(folder));
        for (const QString &name : dir.entryList(QDir::Files, QDir::Name))
            files[name.toStdString()] = readFile(folder + name.toStdString());
        return files;
    }
    // One language's code of the model, in a folder of its own.
    Outputs generate(std::int16_t code, const std::string &tag)
    {
        // Each language has its own buttons, settings and file names, and Ada needs another
        // command, so they are handled case by case. The result is read from the folder of this
        // tag and language, which no other run uses.
        language(code);
        const std::string folder = folderFor(tag + "-" + std::to_string(code));
        if (code == codelanguage::Cpp) {
            settings().SameClassAndBodyFile = false;
            steps = {pressButton("GenerateHeaderButton"), pressButton("GenerateBodyButton"), pressButton("OKBtn")};
            saveAs = {folder + "Model.h", folder + "Model.cpp"};
        } else if (code == codelanguage::Pascal) {
            settings().SameClassAndBodyFile = true;
            steps = {pressButton("GenerateBodyButton")};
            saveAs = {folder + "Model.pas"};
        } else if (code == codelanguage::Ada) {
            settings().ClassFileSuffix = ".ads";
            settings().BodyFileSuffix = ".adb";
            settings().SameClassAndBodyFile = false;
            dictionary->fDefaults.SeparateOperationFiles = false;
            dictionary->AdaValidationPending = false;
            dictionary->EntryAt(dictionary->FindEntryID("Shape"))->Type = static_cast<std::int32_t>(entrykind::Class);
            ShapeWalk walk;
            TDgmShape *box = nullptr;
            while (EachDiagramShapeDo(*doc, walk, box))
                box->fIsSelected = box->EntryName() == "Shape";
            run(TERDGenerateCode::kClassUnit);
            // The selection made for Ada is taken away again with a second walk, as the first has
            // reached its end. The languages after it find no shape selected.
            ShapeWalk again;
            while (EachDiagramShapeDo(*doc, again, box))
                box->fIsSelected = false;
            return filesIn(folder);
        } else {
            steps = {pressButton("OKBtn")};
            if (code == codelanguage::CSharp)
                saveAs = {folder + "Model.cs"};
            if (code == codelanguage::PHP)
                saveAs = {folder + "Model.php"};
        }
        run(TERDGenerateCode::kBatch);
        return filesIn(folder);
    }
    // The order in which the languages are generated, and also the list of those that take a turn
    // at being first.
    static constexpr std::array<std::int16_t, 7> kLanguages{codelanguage::Cpp, codelanguage::Java, codelanguage::CSharp,
                                                            codelanguage::PHP, codelanguage::Xojo, codelanguage::Pascal,
                                                            codelanguage::Ada};
    std::map<std::int16_t, Outputs> generateAll(const std::string &tag)
    {
        std::map<std::int16_t, Outputs> all;
        for (const std::int16_t code : kLanguages)
            all[code] = generate(code, tag);
        return all;
    }

    // The dictionary given up for the one `made` (opened from a file or read from XML).
    void takeDictionary(std::unique_ptr<TDataDoc> made)
    {
        // The order matters. The old dictionary gives up its place while it still exists, the new
        // one takes over its file name, and only then does the assignment destroy the old one.
        // Pointers to entries of the old dictionary are no good after this call.
        ASSERT_NE(made, nullptr);
        ReleaseDocumentSlot(dictionary.get());
        ResetDocumentSlots();
        FindFreeDictionarySlot();
        made->fFilename = dictionary->fFilename;
        dictionary = std::move(made);
        ASSERT_TRUE(RegisterDictionarySlot(dictionary.get(), nullptr));
    }
    // Saves the dictionary and opens the file in its place; `cut` takes the member records off
    // the file first, as an earlier version wrote it.
    void reopen(const std::string &name, bool cut = false)
    {
        const std::string file = path(name);
        // The flag is program-wide and is set by a failed write, so it is cleared first to speak
        // of this save alone.
        WriteFailed = false;
        dictionary->SaveAsFile(platform::FilePath::fromFileSystem(file), false);
        ASSERT_FALSE(WriteFailed);
        if (cut) {
            const std::string bytes = readFile(file);
            // Looks for the last place where the mark stands, because the records are at the end
            // of the file and the same letters could appear in the text before. Everything from
            // the mark on is cut off, and what remains is a file without records.
            const std::size_t mark = bytes.rfind("QVMEMBERS");
            ASSERT_NE(mark, std::string::npos);
            writeFile(file, bytes.substr(0, mark));
        }
        auto opened = std::make_unique<TDataDoc>("MDIC");
        // The file is opened into a new dictionary, so nothing can survive in memory that the file
        // does not contain.
        opened->DoOpen(platform::FilePath::fromFileSystem(file));
        ASSERT_TRUE(OpenSucceeded) << name;
        takeDictionary(std::move(opened));
    }
    // Document To XML into a file, and a dictionary read back from it.
    void throughXML()
    {
        // Writes the tree to a file and reads it back as text, so the records have to be in the
        // XML itself. Children are counted from 1: the first child of the document is the root and
        // its first child holds the dictionary.
        TXMLNode tree(kXmlDocument);
        TXMLNode *root = tree.CreateChildNode(0, kXmlElement);
        root->SetAttribute("Name", "Quorvane");
        dictionary->BuildXML(*root);
        writeFile(path("Shop.xml"), tree.WriteXMLToText());
        TXMLNode back(kXmlDocument);
        back.ReadXMLFromText(readFile(path("Shop.xml")));
        const TXMLNode *group = back.ChildAt(1) ? back.ChildAt(1)->ChildAt(1) : nullptr;
        ASSERT_NE(group, nullptr);
        auto read = std::make_unique<TDataDoc>("MDIC");
        read->SetInfoDefaults();
        // The values have to be given their defaults before reading, and the tree of entries is
        // checked afterwards, since it was built from the file and not by adding entries one at a
        // time.
        read->ReadFromXML(const_cast<TXMLNode &>(*group));
        read->CheckEntryTreeAfterRead();
        takeDictionary(std::move(read));
    }
    std::vector<std::string> entryNames() const
    {
        std::vector<std::string> names;
        // Numbers of deleted entries can be free, so each one is asked for before its name is
        // taken.
        for (std::int32_t id = 1; id <= dictionary->MaxID(); ++id)
            if (const TDDEntry *e = dictionary->EntryAt(id))
                names.push_back(e->Name);
        return names;
    }
    void takePath(const RecordPath &row)
    {
        // Each path ends where it began: the renamed class and member get their old names back and
        // the pasted entries their old places in the model. The output can therefore be compared
        // with that of the untouched model, and any difference comes from the path.
        const std::string name = row.name;
        if (row.olderLanguage != 0) {
            language(row.olderLanguage);
            reopen("Older.dic", true);
        } else if (name == "dictionary file") {
            reopen("Again.dic");
        } else if (name == "Document To XML") {
            throughXML();
        } else if (name == "class renamed") {
            // The new text comes before the old one. After the first replacement the member must
            // be found as Board.find, so the renaming reached the members of the class and not
            // only the class.
            ReplaceTextInEntries(*dictionary, "Board", "Drawing", true, false, false, true, false);
            ASSERT_NE(dictionary->FindEntryID("Board.find"), 0);
            ReplaceTextInEntries(*dictionary, "Drawing", "Board", true, false, false, true, false);
        } else if (name == "member renamed") {
            ASSERT_TRUE(RenameEntry(*dictionary, "Drawing.lookup", "Drawing.find"));
            ASSERT_TRUE(RenameEntry(*dictionary, "Drawing.find", "Drawing.lookup"));
        } else if (name == "entries cut and pasted") {
            // Every member copied to another dictionary, deleted, and copied back as new entries.
            TDataDoc scratch("MDIC");
            scratch.SetNewDocumentDefaults();
            std::vector<std::string> members;
            for (const std::string &entry : entryNames())
                if (FirstQualifier(entry) != std::string::npos)
                    members.push_back(entry);
            CopyEntries(*dictionary, scratch, members, false);
            DeleteNamedEntries(*dictionary, members);
            ASSERT_EQ(dictionary->FindEntryID("Drawing.find"), 0);
            CopyEntries(scratch, *dictionary, members, false);
        }
        ASSERT_NE(dictionary->FindEntryID("Drawing.find"), 0) << name;
    }

    // The model as a user leaves it: made in C/C++, generated in every language (an older file)
    // or in C/C++ with find's parameter renamed in Java's dialog (this version's files).
    void startModel(bool older)
    {
        // An older file has details in each language but no records, so it is generated in all of
        // them first. For a file of this version it is enough to generate C++ and then rename a
        // parameter in Java, which leaves the record ahead of the C++ details.
        drawModel();
        if (older) {
            generateAll("start");
            return;
        }
        generate(codelanguage::Cpp, "start");
        language(codelanguage::Java);
        TJavaOperIntfDlog dialog;
        dialog.Init(*dictionary, "Drawing.find", false, false, dictionary->FindEntryID("Drawing.find"));
        dialog.ArgumentsEdit->setText("String key, boolean exact");
        dialog.OKBtnClick();
    }

    // Each language's own tool takes its output; C/C++ with a caller that leaves out every default.
    void compile(const std::map<std::int16_t, Outputs> &all, const std::string &tag)
    {
        // Gives the folder of a language under the tag, built the same way as in generate, so the
        // two have to change together.
        const auto folder = [&](std::int16_t code) { return path(tag + "-" + std::to_string(code) + "/"); };
        const std::string cpp = folder(codelanguage::Cpp);
        // The caller leaves out the defaults of find and paint, so it compiles only when both are
        // in the header. The sum of 0 and 200 makes the program return 0.
        writeFile(cpp + "main.cpp", "#include \"Model.h\"\nint main()\n{\n\tDrawing drawing;\n"
                                    "\tdrawing.find(\"x\");\n\tCanvas canvas;\n\tcanvas.paint();\n"
                                    "\tRect rect;\n\trect.moveBy(1.0, 2.0);\n\tShape::count += Rect::MAX_SIDE;\n"
                                    "\treturn Shape::count == 200 ? 0 : 1;\n}\n");
        if (qvtest::toolPresent("g++")) {
            tool(cpp, "g++", {"-std=c++17", "-o", "model", "Model.cpp", "main.cpp"});
            tool(cpp, (cpp + "model").c_str(), {});
        }
        if (qvtest::toolPresent("javac")) {
            QStringList sources;
            for (const auto &[name, text] : all.at(codelanguage::Java))
                sources << QString::fromStdString(name);
            tool(folder(codelanguage::Java), "javac", sources);
        }
        if (qvtest::toolPresent("mcs"))
            tool(folder(codelanguage::CSharp), "mcs", {"-target:library", "-out:model.dll", "Model.cs"});
        if (qvtest::toolPresent("php"))
            tool(folder(codelanguage::PHP), "php", {"-l", "Model.php"});
        if (qvtest::toolPresent("fpc"))
            tool(folder(codelanguage::Pascal), "fpc", {"-Mdelphi", "-s", "-vw", "Model.pas"});
        if (qvtest::toolPresent("gnatmake"))
            tool(folder(codelanguage::Ada), "gnatmake", {"-gnatc", "-q", "shape.adb"});
    }
};

// The start is saved to a file and its bytes are kept. From it the measure is generated once and
// compiled, and then each of the seven languages gets its turn as the first, beginning from the
// same bytes each time.
TEST_P(MemberRecordPaths, EveryLanguageWritesTheModelWhicheverLanguageWasGeneratedFirst)
{
    const RecordPath row = GetParam();
    const bool older = row.olderLanguage != 0;
    startModel(older);
    ASSERT_FALSE(HasFatalFailure());
    // The measure too is generated from a dictionary read from a file, so that it and the later
    // runs start from the same state.
    reopen("Start.dic");
    const std::string start = readFile(path("Start.dic"));
    const std::map<std::int16_t, Outputs> model = generateAll("model");
    const std::string header = model.at(codelanguage::Cpp).at("Model.h");
    for (const char *line : {older ? "Shape * find(const std::string & name, bool exact = false);"
                                   : "Shape * find(const std::string &key, bool exact = false);",
                             "void paint(const std::string & title = \"main\");"})
        EXPECT_TRUE(contains(header, line)) << line << "\n" << header;
    compile(model, "model");

    for (const std::int16_t first : kLanguages) {
        SCOPED_TRACE(std::string(row.name) + ", " + LanguageName(first) + " generated first");
        // Writes the kept bytes again before each round, so that no round depends on what an
        // earlier one left in the file.
        writeFile(path("Start.dic"), start);
        auto opened = std::make_unique<TDataDoc>("MDIC");
        opened->DoOpen(platform::FilePath::fromFileSystem(path("Start.dic")));
        ASSERT_TRUE(OpenSucceeded);
        takeDictionary(std::move(opened));
        const std::string tag = std::to_string(first);
        // In an older file the records are cut off first and the first language then has to
        // rebuild them. For the other paths the first language writes its code before the entries
        // go on their way, so the details it filled travel along.
        if (older) {
            takePath(row);
            generate(first, "first" + tag);
        } else {
            generate(first, "first" + tag);
            takePath(row);
        }
        ASSERT_FALSE(HasFatalFailure());
        const std::map<std::int16_t, Outputs> after = generateAll("after" + tag);
        for (const std::int16_t code : kLanguages)
            for (const auto &[file, text] : model.at(code)) {
                const auto found = after.at(code).find(file);
                // A missing file ends the test here, since the comparison after it needs the text.
                ASSERT_NE(found, after.at(code).end()) << file;
                EXPECT_TRUE(found->second == text)
                    << LanguageName(code) << " " << file << " differs from the model's:\n"
                    << firstDifference(found->second, text);
            }
    }
}

// One row for each way an entry can travel, and one for each language an older file may have been
// saved in. Each row runs as a test of its own.
INSTANTIATE_TEST_SUITE_P(
    EveryPath, MemberRecordPaths,
    ::testing::Values(RecordPath{"dictionary file"}, RecordPath{"Document To XML"}, RecordPath{"class renamed"},
                      RecordPath{"member renamed"}, RecordPath{"entries cut and pasted"},
                      RecordPath{"older file", codelanguage::Cpp}, RecordPath{"older file", codelanguage::Java},
                      RecordPath{"older file", codelanguage::CSharp}, RecordPath{"older file", codelanguage::PHP},
                      RecordPath{"older file", codelanguage::Xojo}, RecordPath{"older file", codelanguage::Pascal},
                      RecordPath{"older file", codelanguage::Ada}),
    [](const ::testing::TestParamInfo<RecordPath> &info) {
        // GoogleTest allows only letters and digits here and needs each name to be different. The
        // blanks and signs are dropped, so older file with Java becomes olderfileJava.
        std::string name = info.param.name;
        if (info.param.olderLanguage != 0)
            name += " " + LanguageName(info.param.olderLanguage);
        std::string id;
        for (const char c : name)
            if (std::isalnum(static_cast<unsigned char>(c)) != 0)
                id += c;
        return id;
    });

// A parameter added, removed or moved in Java's, PHP's and Xojo's dialogs: each parameter keeps
// what the languages before gave it (found by name, else by place and type), and where a default
// would stand before a parameter without one the user is asked, naming the member; every answer
// leaves code that g++ takes with a caller of the new list.
struct ListEdit {
    std::int16_t language;
    const char *edit;  // added, removed, moved
    const char *shown; // the list the dialog shows
    const char *given; // the list the user leaves there
    bool asked;        // whether the user is asked (answered Yes)
    const char *cpp;   // the C/C++ declaration afterwards
    const char *call;  // a call of it
};

void PrintTo(const ListEdit &edit, std::ostream *out)
{
    *out << LanguageName(edit.language) << ", " << edit.edit;
}

class MemberListEdits : public MemberRecordWalk, public ::testing::WithParamInterface<ListEdit> {};

TEST_P(MemberListEdits, EachParameterKeepsWhatItWasAndTheCodeCompiles)
{
    // The list of find is changed in the dialog of the other language and then read in C++. A
    // parameter that is still there keeps its C++ type and its constant reference. If a default
    // would end up before a parameter without one, which C++ does not allow, the user is asked.
    const ListEdit e = GetParam();
    drawModel();
    cpp("made", false);
    if (HasFatalFailure() || IsSkipped())
        return;
    language(e.language);
    const std::int32_t id = dictionary->FindEntryID("Drawing.find");
    asked.clear();
    // The three dialogs are separate classes with different arguments for Init, so each has its
    // own branch; what is done with them is the same.
    if (e.language == codelanguage::Java) {
        TJavaOperIntfDlog dialog;
        dialog.Init(*dictionary, "Drawing.find", false, false, id);
        EXPECT_EQ(dialog.ArgumentsEdit->text().toStdString(), e.shown);
        dialog.ArgumentsEdit->setText(QString::fromLatin1(e.given));
        dialog.OKBtnClick();
    } else if (e.language == codelanguage::PHP) {
        TPhpOperIntfDlog dialog;
        dialog.Init(*dictionary, "Drawing.find", id);
        EXPECT_EQ(dialog.ArgumentsEdit->text().toStdString(), e.shown);
        dialog.ArgumentsEdit->setText(QString::fromLatin1(e.given));
        dialog.OKBtnClick();
    } else {
        TREALbasicOperIntfDlog dialog;
        dialog.Init(*dictionary, "Drawing.find", id);
        EXPECT_EQ(dialog.ArgumentsEdit->text().toStdString(), e.shown);
        dialog.ArgumentsEdit->setText(QString::fromLatin1(e.given));
        dialog.OKBtnClick();
    }
    // The question has to come exactly in the rows that say so. It is answered Yes by the default
    // answer of the fixture, as nothing is queued at this point.
    EXPECT_EQ(askedAbout("DEFAULT BEFORE A PARAMETER WITHOUT ONE"), e.asked);
    if (e.asked) {
        EXPECT_TRUE(askedAbout("Drawing.find")) << (asked.empty() ? std::string() : asked.back());
    }
    language(codelanguage::Cpp);
    const std::string folder = folderFor("edited");
    settings().SameClassAndBodyFile = false;
    steps = {pressButton("GenerateHeaderButton"), pressButton("GenerateBodyButton"), pressButton("OKBtn")};
    saveAs = {folder + "Model.h", folder + "Model.cpp"};
    run(TERDGenerateCode::kBatch);
    const std::string header = readFile(folder + "Model.h");
    EXPECT_TRUE(contains(header, e.cpp)) << e.cpp << "\n" << header;
    // The call is the one of the row and passes what the new list demands, so the compiler also
    // checks the order and the types of the parameters.
    writeFile(folder + "main.cpp", std::string("#include \"Model.h\"\nint main()\n{\n\tDrawing drawing;\n\t") + e.call
                                       + ";\n\treturn 0;\n}\n");
    if (qvtest::toolPresent("g++")) {
        tool(folder, "g++", {"-std=c++17", "-o", "model", "Model.cpp", "main.cpp"});
        tool(folder, (folder + "model").c_str(), {});
    }
}

// Adding limit behind exact, which has the default false, would leave a default in the middle.
// After Yes the default is gone and the list reads name, bool exact, int limit. Removing a
// parameter raises no question, as what remains is valid. Where a parameter was moved, name is
// written anew and loses the blank that the user had typed after the &.
INSTANTIATE_TEST_SUITE_P(
    JavaPhpXojo, MemberListEdits,
    ::testing::Values(
        ListEdit{codelanguage::Java, "added", "String name, boolean exact", "String name, boolean exact, int limit",
                 true, "Shape * find(const std::string & name, bool exact, int limit);",
                 "drawing.find(\"x\", true, 3)"},
        ListEdit{codelanguage::Java, "removed", "String name, boolean exact", "String name", false,
                 "Shape * find(const std::string & name);", "drawing.find(\"x\")"},
        ListEdit{codelanguage::Java, "moved", "String name, boolean exact", "boolean exact, String name", true,
                 "Shape * find(bool exact, const std::string &name);", "drawing.find(true, \"x\")"},
        ListEdit{codelanguage::PHP, "added", "string $name, bool $exact = false",
                 "string $name, bool $exact = false, int $limit", true,
                 "Shape * find(const std::string & name, bool exact, int limit);", "drawing.find(\"x\", true, 3)"},
        ListEdit{codelanguage::PHP, "removed", "string $name, bool $exact = false", "bool $exact = false", false,
                 "Shape * find(bool exact = false);", "drawing.find()"},
        ListEdit{codelanguage::PHP, "moved", "string $name, bool $exact = false", "bool $exact = false, string $name",
                 true, "Shape * find(bool exact, const std::string &name);", "drawing.find(true, \"x\")"},
        ListEdit{codelanguage::Xojo, "added", "name As String, exact As Boolean = False",
                 "name As String, exact As Boolean = False, limit As Integer", true,
                 "Shape * find(const std::string & name, bool exact, int limit);", "drawing.find(\"x\", true, 3)"},
        ListEdit{codelanguage::Xojo, "removed", "name As String, exact As Boolean = False", "name As String", false,
                 "Shape * find(const std::string & name);", "drawing.find(\"x\")"},
        ListEdit{codelanguage::Xojo, "moved", "name As String, exact As Boolean = False",
                 "exact As Boolean = False, name As String", true, "Shape * find(bool exact, const std::string &name);",
                 "drawing.find(true, \"x\")"}),
    [](const ::testing::TestParamInfo<ListEdit> &info) {
        std::string id;
        for (const char c : LanguageName(info.param.language) + info.param.edit)
            if (std::isalnum(static_cast<unsigned char>(c)) != 0)
                id += c;
        return id;
    });

// A static constant without a first value, generated in Java while the dictionary window loads
// another entry's details as the message's box is up (as it does in the program): the field keeps
// static, and javac takes a caller of it.
TEST_F(MemberRecordWalk, AJavaConstantWithoutAValueStaysStaticWhileTheMessageIsUp)
{
    // The details of an entry are parsed into a place that the whole program shares. If the
    // generator still reads from it after a message box, it gets the details of whatever was
    // parsed meanwhile. The test causes just that and expects the field's own details to be used.
    drawModel();
    TDDEntry *rect = dictionary->EntryAt(dictionary->FindEntryID("Rect"));
    rect->Composition = "Rect'MAX_SIDE + Rect'side + Rect'LIMIT";
    rect->DropCompositionNames();
    cppAttribute("Rect'LIMIT", "double", "Public", true, true, "");
    const std::int32_t side = dictionary->FindEntryID("Rect'side");
    // Replaces the handler of the fixture, which TearDown puts back to what it was before the
    // test. While the box about the constant is up, the details of another attribute are parsed,
    // one that is not static.
    SetMessageBoxHandler([this, side](const BoxRequest &request) {
        asked.push_back(request.text);
        if (contains(request.text, "CONSTANT WITHOUT A VALUE"))
            ParseEntryDetails(*dictionary, side);
        return request.kind == BoxKind::YesNo ? BoxAnswer::Yes : BoxAnswer::Ok;
    });
    language(codelanguage::Java);
    const std::string folder = folderFor("java");
    steps = {pressButton("OKBtn")};
    run(TERDGenerateCode::kBatch);
    EXPECT_TRUE(askedAbout("Rect'LIMIT is final without an initial value"));
    const std::string code = readFile(folder + "Rect.java");
    EXPECT_TRUE(contains(code, "public static double LIMIT;")) << code;
    // Assigns to the field through its class. That compiles only if the field is static and not
    // final.
    writeFile(folder + "Caller.java", "class Caller {\n\tpublic static void main(String[] args) {\n"
                                      "\t\tRect.LIMIT = 2.0;\n\t}\n}\n");
    if (qvtest::toolPresent("javac"))
        tool(folder, "javac", {"Shape.java", "Rect.java", "Circle.java", "Drawing.java", "Canvas.java", "Caller.java"});
}

// The model most users draw: every key named ID. CUSTOMER, EMPLOYEE, ORDERS, PRODUCT, SUPPLIER,
// ORDER_LINE (a composite key), LINE_NOTE (which references it), PRODUCT_SUPPLIER (the table of a
// many-to-many); PLACES and SHIPS_TO between ORDERS and CUSTOMER (a connection and a diamond);
// EMPLOYEE references itself twice, by a connection and by a diamond. Every relationship is one
// foreign key in PostgreSQL (each script run twice, errors fatal) and in sqlite3; each refuses its
// bad row, and the good rows go in.
class ClassModelEveryKeyNamedID : public ClassModelGeneration {
protected:
    static constexpr std::int32_t kRelationEntry = 0x4; // the entry kind of a relationship
    void SetUp() override
    {
        // The fixture's SetUp makes a class model first; startShopDataModel then replaces it with
        // a data model for the tables below.
        ClassModelGeneration::SetUp();
        startShopDataModel();
        TDataDoc &dd = *dictionary;
        // Draws a table and remembers its box by name, since the relationships need the boxes at
        // both ends.
        const auto table = [&](const std::string &name, const std::vector<std::pair<std::string, std::string>> &columns,
                               std::int16_t x,
                               std::int16_t y) { tables.emplace(name, drawTable(name, columns, x, y)); };
        table("CUSTOMER", {{"*ID", "INTEGER"}, {"NAME", "VARCHAR(40)"}}, 100, 100);
        table("EMPLOYEE",
              {{"*ID", "INTEGER"}, {"NAME", "VARCHAR(40)"}, {"@MANAGER_ID", "INTEGER"}, {"@MENTOR_ID", "INTEGER"}}, 100,
              400);
        table("ORDERS",
              {{"*ID", "INTEGER"}, {"@CUSTOMER_ID", "INTEGER"}, {"@SHIP_TO_ID", "INTEGER"}, {"ORDER_DATE", "DATE"}},
              400, 100);
        table("PRODUCT", {{"*ID", "INTEGER"}, {"TITLE", "VARCHAR(60)"}}, 700, 400);
        table("SUPPLIER", {{"*ID", "INTEGER"}, {"NAME", "VARCHAR(40)"}}, 1000, 400);
        table("PRODUCT_SUPPLIER", {{"*@PRODUCT_ID", "INTEGER"}, {"*@SUPPLIER_ID", "INTEGER"}}, 850, 600);
        table("ORDER_LINE",
              {{"*@ORDER_ID", "INTEGER"}, {"*LINE_NO", "SMALLINT"}, {"@PRODUCT_ID", "INTEGER"}, {"QTY", "SMALLINT"}},
              700, 100);
        table("LINE_NOTE",
              {{"*ID", "INTEGER"}, {"@ORDER_ID", "INTEGER"}, {"@LINE_NO", "SMALLINT"}, {"TEXT", "VARCHAR(80)"}}, 1000,
              100);
        // Chen marks the referenced end with head 2. Connections without an entry stand for their
        // keys; the self connection's and the diamonds' Relation Details are filled as the user
        // fills them where the drawing cannot say which column is meant.
        references(*tables["ORDERS"], *tables["CUSTOMER"], "PLACES", 2);
        diamond("SHIPS_TO", "ORDERS", "CUSTOMER", 250, 250, "CUSTOMER(ID)", "ORDERS(SHIP_TO_ID)");
        references(*tables["EMPLOYEE"], *tables["EMPLOYEE"], "REPORTS_TO", 2);
        const std::int32_t reportsTo = dd.AddEntry("REPORTS_TO")->ID;
        dd.EntryAt(reportsTo)->Type = kRelationEntry;
        // EMPLOYEE has two columns for keys to itself, and the drawing cannot tell them apart. The
        // details say that this relationship uses MANAGER_ID, which leaves MENTOR_ID for the
        // diamond.
        SetEntryDetailValue(dd, reportsTo, 57, "EMPLOYEE(ID)");
        SetEntryDetailValue(dd, reportsTo, 58, "EMPLOYEE(MANAGER_ID)");
        diamond("MENTORS", "EMPLOYEE", "EMPLOYEE", 100, 550, "EMPLOYEE(ID)", "EMPLOYEE(MENTOR_ID)");
        // A diamond with empty Relation Details takes its tables from its lines.
        diamond("CONTAINS", "ORDER_LINE", "ORDERS", 550, 100, "", "");
        SetEntrySection(dd, dd.FindEntryID("CONTAINS"), "ActionCode", "ON DELETE CASCADE", true);
        references(*tables["ORDER_LINE"], *tables["PRODUCT"], "ORDERED", 2);
        // ORDER_LINE has a key of two columns, so this must give one foreign key over ORDER_ID and
        // LINE_NO together and not two keys.
        references(*tables["LINE_NOTE"], *tables["ORDER_LINE"], "ABOUT", 2);
        references(*tables["PRODUCT_SUPPLIER"], *tables["PRODUCT"], "SUPPLIED", 2);
        references(*tables["PRODUCT_SUPPLIER"], *tables["SUPPLIER"], "SUPPLIES", 2);
    }
    void diamond(const std::string &name, const std::string &dependent, const std::string &referenced, std::int16_t x,
                 std::int16_t y, const std::string &parent, const std::string &child)
    {
        TDgmShape *shape = addOfType(kRelationType,
                                     SRect{x, y, static_cast<std::int16_t>(x + 60), static_cast<std::int16_t>(y + 40)},
                                     name);
        // The line to the dependent table has head 1 and the one to the referenced table head 2,
        // so a diamond without details can be read from its lines.
        references(*tables[dependent], *shape, {}, 1);
        references(*shape, *tables[referenced], {}, 2);
        TDDEntry *e = dictionary->AddEntry(name);
        e->Type = kRelationEntry;
        if (!parent.empty())
            SetEntryDetailValue(*dictionary, e->ID, 57, parent);
        if (!child.empty())
            SetEntryDetailValue(*dictionary, e->ID, 58, child);
    }
    // The script of the model with drops on or off.
    std::string generate(bool drops, const std::string &file) { return generateScript(0, drops, file); }

    // Only points to the boxes; the diagram document owns them.
    std::map<std::string, TEntity *> tables;
    // Good rows, by position, then one bad row per relationship.
    const std::string good = "INSERT INTO CUSTOMER VALUES (1, 'Ada');\n"
                             "INSERT INTO CUSTOMER VALUES (2, 'Bob');\n"
                             "INSERT INTO EMPLOYEE VALUES (1, 'Boss', NULL, NULL);\n"
                             "INSERT INTO EMPLOYEE VALUES (2, 'Eve', 1, 1);\n"
                             "INSERT INTO ORDERS VALUES (10, 1, 2, '2026-01-02');\n"
                             "INSERT INTO PRODUCT VALUES (7, 'Pen');\n"
                             "INSERT INTO SUPPLIER VALUES (3, 'Acme');\n"
                             "INSERT INTO PRODUCT_SUPPLIER VALUES (7, 3);\n"
                             "INSERT INTO ORDER_LINE VALUES (10, 1, 7, 2);\n"
                             "INSERT INTO LINE_NOTE VALUES (5, 10, 1, 'fragile');\n";
    // Each row breaks one key, with 99 or another number that no good row has, while its other
    // values are valid or NULL. A refusal can then come only from the key that the row belongs to.
    const std::vector<std::pair<std::string, std::string>> bad{
        {"PLACES", "INSERT INTO ORDERS VALUES (11, 99, 1, '2026-01-02');"},
        {"SHIPS_TO", "INSERT INTO ORDERS VALUES (12, 1, 99, '2026-01-02');"},
        {"REPORTS_TO", "INSERT INTO EMPLOYEE VALUES (3, 'Sam', 99, NULL);"},
        {"MENTORS", "INSERT INTO EMPLOYEE VALUES (4, 'Kim', NULL, 99);"},
        {"CONTAINS", "INSERT INTO ORDER_LINE VALUES (99, 1, 7, 2);"},
        {"ORDERED", "INSERT INTO ORDER_LINE VALUES (10, 2, 99, 2);"},
        {"ABOUT", "INSERT INTO LINE_NOTE VALUES (6, 10, 9, 'lost');"},
        {"SUPPLIED", "INSERT INTO PRODUCT_SUPPLIER VALUES (99, 3);"},
        {"SUPPLIES", "INSERT INTO PRODUCT_SUPPLIER VALUES (7, 99);"},
    };
};

TEST_F(ClassModelEveryKeyNamedID, EveryRelationshipIsAForeignKeyThatHoldsInSQLite)
{
    // The first part compares the script with the nine keys that are expected, and the second lets
    // sqlite3 refuse a bad row for each. No key may stand on a column called just ID, which would
    // mean that a table's own key was taken for the reference.
    const std::string script = generate(false, "shop.sql");
    ASSERT_FALSE(script.empty());
    for (const char *key : {"CONSTRAINT PLACES FOREIGN KEY (CUSTOMER_ID) REFERENCES CUSTOMER (ID)",
                            "CONSTRAINT SHIPS_TO FOREIGN KEY (SHIP_TO_ID) REFERENCES CUSTOMER (ID)",
                            "CONSTRAINT REPORTS_TO FOREIGN KEY (MANAGER_ID) REFERENCES EMPLOYEE (ID)",
                            "CONSTRAINT MENTORS FOREIGN KEY (MENTOR_ID) REFERENCES EMPLOYEE (ID)",
                            "CONSTRAINT CONTAINS FOREIGN KEY (ORDER_ID) REFERENCES ORDERS (ID)",
                            "CONSTRAINT ORDERED FOREIGN KEY (PRODUCT_ID) REFERENCES PRODUCT (ID)",
                            "CONSTRAINT ABOUT FOREIGN KEY (ORDER_ID,LINE_NO) REFERENCES ORDER_LINE",
                            "CONSTRAINT SUPPLIED FOREIGN KEY (PRODUCT_ID) REFERENCES PRODUCT (ID)",
                            "CONSTRAINT SUPPLIES FOREIGN KEY (SUPPLIER_ID) REFERENCES SUPPLIER (ID)"})
        EXPECT_TRUE(contains(script, key)) << key << "\n" << script;
    EXPECT_FALSE(contains(script, "FOREIGN KEY (ID)")) << script;
    EXPECT_FALSE(askedAbout("left out")) << (asked.empty() ? "" : asked.back());

    if (!qvtest::toolPresent("sqlite3"))
        return;
    const std::string withDrops = generate(true, "again.sql");
    std::string said;
    // The script without drops creates the tables and the one with drops runs after it in the same
    // database. It has to drop all of them in an order that the keys allow and create them again
    // before the good rows go in.
    ASSERT_EQ(runInSQLite(script + "\n" + withDrops, good, said), 0) << said << "\n" << withDrops;
    for (const auto &[relation, insert] : bad) {
        // The good rows have to go in first, so that the bad row is refused for its own key. Each
        // call begins with an empty database.
        EXPECT_NE(runInSQLite(script, good + insert, said), 0) << relation;
        EXPECT_TRUE(contains(said, "FOREIGN KEY constraint failed")) << relation << ": " << said;
    }
}

TEST_F(ClassModelEveryKeyNamedID, EveryRelationshipIsAForeignKeyThatHoldsInPostgreSQL)
{
    // The server runs for this test only and goes when the object does. start gives an empty text
    // on success and otherwise the reason, which is shown when the test is skipped.
    sqltest::ThrowawayPostgres server;
    const std::string why = server.start();
    if (!why.empty())
        GTEST_SKIP() << "PostgreSQL cannot be started here (scripts/setup.sh installs it): " << why;
    const std::string createOnly = generate(false, "create.sql");
    const std::string full = generate(true, "full.sql");
    ASSERT_FALSE(createOnly.empty() || full.empty());
    ASSERT_EQ(server.sql("postgres", "CREATE DATABASE shop;").exitCode, 0);
    // The first script finds an empty database. The script with drops then runs twice, over the
    // tables of the first and over its own, so each DROP has something to drop.
    for (const std::string *text : {&createOnly, &full, &full}) {
        const sqltest::ToolResult result = server.sql("shop", *text);
        ASSERT_EQ(result.exitCode, 0) << result.output << "\n" << *text;
    }
    // PostgreSQL keeps names that are not quoted in small letters, so they are brought back to
    // capitals for the comparison. The type f stands for foreign keys.
    const sqltest::ToolResult keys =
        server.sql("shop", "SELECT upper(conname) FROM pg_constraint WHERE contype = 'f' ORDER BY 1;");
    std::vector<std::string> expected;
    for (const auto &[relation, insert] : bad)
        expected.push_back(relation);
    std::sort(expected.begin(), expected.end());
    std::string listed;
    for (const std::string &name : expected)
        listed += name + "\n";
    // Compares the complete list, so an extra key is found as well as a missing one.
    EXPECT_EQ(keys.output, listed);
    const sqltest::ToolResult filled = server.sql("shop", good);
    ASSERT_EQ(filled.exitCode, 0) << filled.output;
    for (const auto &[relation, insert] : bad) {
        const sqltest::ToolResult refused = server.sql("shop", insert);
        EXPECT_NE(refused.exitCode, 0) << relation;
        // The message gives the name of the constraint in small letters, which shows that this key
        // refused the row and not another.
        const std::string constraint = QString::fromStdString(relation).toLower().toStdString();
        EXPECT_TRUE(contains(refused.output, "violates foreign key constraint \"" + constraint + "\""))
            << relation << ": " << refused.output;
    }
}

// The shop as a user builds it with the program's commands: every key named ID, ORDERS placed by
// one customer (the connection PLACES) and shipped to another (the diamond SHIPS_TO, its Relation
// Details left empty), EMPLOYEE referencing itself by a connection and by a diamond, ORDER_LINE and
// USER (a reserved word, with the column GROUP) without columns for their keys, a many-to-many
// diamond SUPPLIES with its table PRODUCT_SUPPLIER and one, WATCHES, without. Report > Generate >
// Data Model > Foreign Keys... gives every relationship its column; then every dialect is written,
// and the SQL-99 script runs in PostgreSQL (twice over its own objects) and in sqlite3.
class ClassModelShopByCommands : public ClassModelGeneration {
protected:
    static constexpr std::int32_t kRelationEntry = 0x4;
    void SetUp() override
    {
        ClassModelGeneration::SetUp();
        // The command Foreign Keys belongs to the parts of the class model and has to be
        // registered before it can be run through the menu.
        RegisterClassModelParts();
        startShopDataModel();
        dictionary->fDefaults.EnhancedDataModel = true;
        TDataDoc &dd = *dictionary;
        const auto table = [&](const std::string &name, const std::vector<std::pair<std::string, std::string>> &columns,
                               std::int16_t x,
                               std::int16_t y) { tables.emplace(name, drawTable(name, columns, x, y)); };
        table("CUSTOMER", {{"*ID", "INTEGER"}, {"NAME", "VARCHAR(40)"}}, 100, 100);
        table("ORDERS",
              {{"*ID", "INTEGER"}, {"@CUSTOMER_ID", "INTEGER"}, {"@SHIP_TO_ID", "INTEGER"}, {"ORDER_DATE", "DATE"}},
              400, 100);
        table("PRODUCT", {{"*ID", "INTEGER"}, {"TITLE", "VARCHAR(60)"}}, 700, 400);
        table("SUPPLIER", {{"*ID", "INTEGER"}, {"NAME", "VARCHAR(40)"}}, 1000, 400);
        table("PRODUCT_SUPPLIER", {{"*@PRODUCT_ID", "INTEGER"}, {"*@SUPPLIER_ID", "INTEGER"}}, 850, 600);
        // ORDER_LINE has no columns for its two relationships, and neither has USER below. ORDERS
        // and EMPLOYEE have theirs. The command must add what is missing and must leave alone what
        // is there.
        table("ORDER_LINE", {{"*ID", "INTEGER"}, {"QTY", "SMALLINT"}}, 700, 100);
        table("EMPLOYEE",
              {{"*ID", "INTEGER"}, {"NAME", "VARCHAR(40)"}, {"@MANAGER_ID", "INTEGER"}, {"@MENTOR_ID", "INTEGER"}}, 100,
              400);
        table("USER", {{"*ID", "INTEGER"}, {"GROUP", "VARCHAR(20)"}}, 400, 600);
        // Chen marks the referenced end with head 2; a diamond's lines say the same at the tables.
        references(*tables["ORDERS"], *tables["CUSTOMER"], "PLACES", 2);
        // The entry of the diamond is made without details, so the command has to find out that
        // SHIPS_TO goes with SHIP_TO_ID and to write that down.
        diamond("SHIPS_TO", "ORDERS", "CUSTOMER", 1, 2, 250, 250);
        diamond("CONTAINS", "ORDER_LINE", "ORDERS", 1, 2, 550, 100);
        SetEntrySection(dd, dd.FindEntryID("CONTAINS"), "ActionCode", "ON DELETE CASCADE", true);
        references(*tables["ORDER_LINE"], *tables["PRODUCT"], "ORDERED", 2);
        references(*tables["EMPLOYEE"], *tables["EMPLOYEE"], "REPORTS_TO", 2);
        diamond("MENTORS", "EMPLOYEE", "EMPLOYEE", 1, 2, 100, 550);
        references(*tables["USER"], *tables["CUSTOMER"], "ACTS_FOR", 2);
        // Many-to-many: neither end referenced.
        diamond("SUPPLIES", "PRODUCT", "SUPPLIER", 1, 1, 850, 450);
        diamond("WATCHES", "USER", "PRODUCT", 1, 1, 550, 500);
    }
    void diamond(const std::string &name, const std::string &from, const std::string &to, std::int16_t fromHead,
                 std::int16_t toHead, std::int16_t x, std::int16_t y)
    {
        // Takes both heads as arguments, because a diamond for a many-to-many relationship has
        // head 1 on both sides.
        TDgmShape *shape = addOfType(kRelationType,
                                     SRect{x, y, static_cast<std::int16_t>(x + 60), static_cast<std::int16_t>(y + 40)},
                                     name);
        references(*tables[from], *shape, {}, fromHead);
        references(*shape, *tables[to], {}, toHead);
        dictionary->AddEntry(name)->Type = kRelationEntry;
    }
    std::string composition(const std::string &name) const
    {
        return dictionary->EntryAt(dictionary->FindEntryID(name))->Composition.str();
    }
    std::string generate(std::int16_t dialect, bool drops, const std::string &file)
    {
        return generateScript(dialect, drops, file);
    }

    std::map<std::string, TEntity *> tables;
    // The columns are named in each statement, as the command adds some to ORDER_LINE and USER.
    // USER and GROUP are reserved words and stand in quotes.
    const std::string good = "INSERT INTO CUSTOMER (ID, NAME) VALUES (1, 'Ada');\n"
                             "INSERT INTO CUSTOMER (ID, NAME) VALUES (2, 'Bob');\n"
                             "INSERT INTO EMPLOYEE (ID, NAME, MANAGER_ID, MENTOR_ID) VALUES (1, 'Boss', NULL, NULL);\n"
                             "INSERT INTO EMPLOYEE (ID, NAME, MANAGER_ID, MENTOR_ID) VALUES (2, 'Eve', 1, 1);\n"
                             "INSERT INTO ORDERS (ID, CUSTOMER_ID, SHIP_TO_ID, ORDER_DATE) VALUES (10, 1, 2, "
                             "'2026-01-02');\n"
                             "INSERT INTO PRODUCT (ID, TITLE) VALUES (7, 'Pen');\n"
                             "INSERT INTO SUPPLIER (ID, NAME) VALUES (3, 'Acme');\n"
                             "INSERT INTO PRODUCT_SUPPLIER (PRODUCT_ID, SUPPLIER_ID) VALUES (7, 3);\n"
                             "INSERT INTO ORDER_LINE (ID, QTY, PRODUCT_ID, ORDERS_ID) VALUES (5, 2, 7, 10);\n"
                             "INSERT INTO \"USER\" (ID, \"GROUP\", CUSTOMER_ID) VALUES (4, 'staff', 1);\n";
    // One bad row per foreign key, with the column that key must be on.
    struct Bad {
        std::string key, column, insert;
    };
    // Sorted by the name of the key, in the same order as the query lists them. A many-to-many
    // relationship with a table of its own gives two keys, named after the relationship and the
    // table each one refers to; WATCHES has no such table and is not here.
    const std::vector<Bad> bad{
        {"ACTS_FOR", "USER.CUSTOMER_ID", "INSERT INTO \"USER\" (ID, CUSTOMER_ID) VALUES (5, 99);"},
        {"CONTAINS", "ORDER_LINE.ORDERS_ID",
         "INSERT INTO ORDER_LINE (ID, QTY, PRODUCT_ID, ORDERS_ID) VALUES (6, 1, 7, 99);"},
        {"MENTORS", "EMPLOYEE.MENTOR_ID", "INSERT INTO EMPLOYEE (ID, NAME, MENTOR_ID) VALUES (4, 'Kim', 99);"},
        {"ORDERED", "ORDER_LINE.PRODUCT_ID",
         "INSERT INTO ORDER_LINE (ID, QTY, PRODUCT_ID, ORDERS_ID) VALUES (6, 1, 99, 10);"},
        {"PLACES", "ORDERS.CUSTOMER_ID", "INSERT INTO ORDERS (ID, CUSTOMER_ID, SHIP_TO_ID) VALUES (11, 99, 1);"},
        {"REPORTS_TO", "EMPLOYEE.MANAGER_ID", "INSERT INTO EMPLOYEE (ID, NAME, MANAGER_ID) VALUES (3, 'Sam', 99);"},
        {"SHIPS_TO", "ORDERS.SHIP_TO_ID", "INSERT INTO ORDERS (ID, CUSTOMER_ID, SHIP_TO_ID) VALUES (12, 1, 99);"},
        {"SUPPLIES_PRODUCT", "PRODUCT_SUPPLIER.PRODUCT_ID",
         "INSERT INTO PRODUCT_SUPPLIER (PRODUCT_ID, SUPPLIER_ID) VALUES (99, 3);"},
        {"SUPPLIES_SUPPLIER", "PRODUCT_SUPPLIER.SUPPLIER_ID",
         "INSERT INTO PRODUCT_SUPPLIER (PRODUCT_ID, SUPPLIER_ID) VALUES (7, 99);"},
    };
};

TEST_F(ClassModelShopByCommands, ForeignKeysCommandGivesEveryRelationshipItsOwnColumnAndEveryDialectOneKeyEach)
{
    // The command asks first; declining changes nothing.
    const std::string before = composition("ORDER_LINE");
    // With No the command must end before it touches an entry. ORDER_LINE is looked at because the
    // command would add columns to it.
    answers = {BoxAnswer::No};
    doc->DoMenuCommand(541);
    EXPECT_EQ(composition("ORDER_LINE"), before);

    const std::string report = path("keys.rp");
    // The report of failures would ask where it should be saved; this dialog gives a fixed path
    // instead. At the end the file must not exist, since nothing failed.
    ReportSaveDialog kept = SetReportSaveDialog(
        [&](const std::string &, const std::string &) { return platform::FilePath::fromFileSystem(report); });
    answers = {BoxAnswer::Yes};
    doc->DoMenuCommand(541);
    SetReportSaveDialog(kept);
    // No table's own key became another's copy; the missing columns were added after the table.
    EXPECT_EQ(composition("ORDERS"), "*ORDERS'ID +\r@ORDERS'CUSTOMER_ID +\r@ORDERS'SHIP_TO_ID +\rORDERS'ORDER_DATE");
    EXPECT_EQ(composition("EMPLOYEE"), "*EMPLOYEE'ID +\rEMPLOYEE'NAME +\r@EMPLOYEE'MANAGER_ID +\r@EMPLOYEE'MENTOR_ID");
    // The two columns are added at the end, marked with @ and named after the table they refer to
    // and its key: PRODUCT and ID give PRODUCT_ID.
    EXPECT_EQ(composition("ORDER_LINE"),
              "*ORDER_LINE'ID +\rORDER_LINE'QTY +\r@ORDER_LINE'PRODUCT_ID +\r@ORDER_LINE'ORDERS_ID");
    EXPECT_EQ(composition("USER"), "*USER'ID +\rUSER'GROUP +\r@USER'CUSTOMER_ID");
    EXPECT_EQ(GetEntryDetailValue(*dictionary, dictionary->FindEntryID("ORDER_LINE'ORDERS_ID"), 41), "INTEGER");
    TDataDoc &dd = *dictionary;
    // Puts the two stored details of a relationship side by side, the referenced table first.
    const auto mapping = [&](const std::string &relation) {
        const std::int32_t id = dd.FindEntryID(relation);
        return GetEntryDetailValue(dd, id, 57) + " " + GetEntryDetailValue(dd, id, 58);
    };
    EXPECT_EQ(mapping("SHIPS_TO"), "CUSTOMER(ID) ORDERS(SHIP_TO_ID)");
    EXPECT_EQ(mapping("CONTAINS"), "ORDERS(ID) ORDER_LINE(ORDERS_ID)");
    EXPECT_EQ(mapping("MENTORS"), "EMPLOYEE(ID) EMPLOYEE(MENTOR_ID)");
    // What it changed is told; nothing failed, so there is no failure report.
    ASSERT_FALSE(asked.empty());
    const std::string listed = asked.back();
    for (const char *change : {"ORDER_LINE: ORDERS_ID added", "ORDER_LINE: PRODUCT_ID added", "USER: CUSTOMER_ID added",
                               "SHIPS_TO: Relation Details CUSTOMER(ID) and ORDERS(SHIP_TO_ID)"})
        EXPECT_TRUE(contains(listed, change)) << change << "\n" << listed;
    EXPECT_FALSE(contains(listed, "ORDERS: ID")) << listed;
    EXPECT_FALSE(QFile::exists(QString::fromStdString(report)));

    // A second run changes nothing and says nothing after its question.
    const std::string definitions = composition("ORDER_LINE") + composition("USER") + mapping("CONTAINS");
    // Set to 0 so that the count shows the changes of the second run alone. One box is expected
    // from it, the question at the start.
    dd.fChangeCount = 0;
    asked.clear();
    answers = {BoxAnswer::Yes};
    doc->DoMenuCommand(541);
    EXPECT_EQ(composition("ORDER_LINE") + composition("USER") + mapping("CONTAINS"), definitions);
    EXPECT_EQ(asked.size(), 1u);
    EXPECT_EQ(dd.fChangeCount, 0);

    // Every dialect: one key per relationship, each on its own column; WATCHES left out and said;
    // what the database needs to read double-quoted names said at the head. Writing the scripts
    // changes nothing in the dictionary.
    struct Needs {
        std::int16_t dialect;
        const char *says;
    };
    // The box of ORDER_LINE shows the name as typed, with a blank the dictionary's name lost.
    tables["ORDER_LINE"]->SetDisplayName("ORDER LINE");
    // The number of a dialect and a text that its script must contain. Dialects whose database
    // reads quoted names without further help have no such text.
    const Needs dialects[] = {{0, ""},
                              {1, ""},
                              {2, "SET SQL DIALECT 3;"},
                              {3, ""},
                              {4, ""}, // reserved words in brackets
                              {5, ""},
                              {6, "DELIMIDENT=y"}};
    for (const Needs &n : dialects) {
        asked.clear();
        const std::string text = generate(n.dialect, false, "dialect" + std::to_string(n.dialect) + ".sql");
        SCOPED_TRACE("dialect " + std::to_string(n.dialect) + "\n" + text);
        // Counts how often a foreign key is written. The opening bracket is part of the search
        // text, so the comment about the key left out is not counted.
        std::size_t keys = 0;
        for (std::size_t at = text.find("FOREIGN KEY ("); at != std::string::npos;
             at = text.find("FOREIGN KEY (", at + 1))
            ++keys;
        EXPECT_EQ(keys, bad.size());
        EXPECT_FALSE(contains(text, "FOREIGN KEY (ID)"));
        EXPECT_TRUE(contains(text, "FOREIGN KEY (SHIP_TO_ID) REFERENCES CUSTOMER"));
        EXPECT_TRUE(contains(text, "FOREIGN KEY (CUSTOMER_ID) REFERENCES CUSTOMER"));
        EXPECT_TRUE(contains(text, "-- Foreign key WATCHES left out: a many-to-many relationship"));
        // The relationship without a table is named to the user with both its tables, besides the
        // comment in the script.
        EXPECT_TRUE(askedAbout("WATCHES (USER to PRODUCT)"));
        EXPECT_TRUE(askedAbout("ORDER LINE is written ORDER_LINE"));
        EXPECT_TRUE(contains(text, n.says));
        EXPECT_EQ(dd.fChangeCount, 0);
    }

    // Written before the check for sqlite3, since both databases use the first of them, and
    // PostgreSQL the second as well.
    const std::string createOnly = generate(0, false, "create.sql");
    const std::string full = generate(0, true, "full.sql");
    if (!qvtest::toolPresent("sqlite3"))
        return;
    std::string said;
    ASSERT_EQ(runInSQLite(createOnly, good, said), 0) << said << "\n" << createOnly;
    // The good rows and one bad row go into an empty database each time. The bad row must fail by
    // its key.
    for (const Bad &b : bad) {
        EXPECT_NE(runInSQLite(createOnly, good + b.insert, said), 0) << b.key;
        EXPECT_TRUE(contains(said, "FOREIGN KEY constraint failed")) << b.key << ": " << said;
    }

    sqltest::ThrowawayPostgres server;
    const std::string why = server.start();
    if (!why.empty())
        GTEST_SKIP() << "PostgreSQL cannot be started here (scripts/setup.sh installs it): " << why;
    ASSERT_EQ(server.sql("postgres", "CREATE DATABASE shop;").exitCode, 0);
    for (const std::string *text : {&createOnly, &full, &full}) {
        const sqltest::ToolResult result = server.sql("shop", *text);
        ASSERT_EQ(result.exitCode, 0) << result.output << "\n" << *text;
    }
    // For each key the query gives its name, its table and its column. That goes further than the
    // names alone: a key on the wrong column would have the right name and still be wrong.
    const sqltest::ToolResult keys = server.sql(
        "shop", "SELECT upper(c.conname) || ' ' || upper(t.relname) || '.' || upper(a.attname) FROM pg_constraint c "
                "JOIN pg_class t ON t.oid = c.conrelid JOIN pg_attribute a ON a.attrelid = c.conrelid AND a.attnum = "
                "ANY (c.conkey) WHERE c.contype = 'f' ORDER BY 1;");
    std::string expected;
    for (const Bad &b : bad)
        expected += b.key + " " + b.column + "\n";
    EXPECT_EQ(keys.output, expected);
    const sqltest::ToolResult filled = server.sql("shop", good);
    ASSERT_EQ(filled.exitCode, 0) << filled.output;
    for (const Bad &b : bad) {
        const sqltest::ToolResult refused = server.sql("shop", b.insert);
        EXPECT_NE(refused.exitCode, 0) << b.key;
        EXPECT_TRUE(contains(refused.output, "violates foreign key constraint \""
                                                 + QString::fromStdString(b.key).toLower().toStdString() + "\""))
            << b.key << ": " << refused.output;
    }
}

// One PostgreSQL server for every test of the program that needs one, started when first needed
// and stopped when the program ends.
class SharedPostgres : public ::testing::Environment {
public:
    // GoogleTest calls this after the last test. Destroying the object ends the server.
    void TearDown() override { server.reset(); }
    // Empty when the server runs; else why it cannot.
    std::string start()
    {
        // Started by the first test that asks. The reason for a failure is kept and given to the
        // later ones as well, so a server that cannot start is tried once and not again for each
        // test.
        if (!server) {
            server = std::make_unique<sqltest::ThrowawayPostgres>();
            why = server->start();
        }
        return why;
    }
    std::unique_ptr<sqltest::ThrowawayPostgres> server;
    std::string why;
};
// GoogleTest takes over the object and deletes it at the end, so the pointer here is only for use.
// The registration happens while the program starts, before the tests run.
SharedPostgres *const sharedPostgres = static_cast<SharedPostgres *>(
    ::testing::AddGlobalTestEnvironment(new SharedPostgres));

// The library as a database designer draws it in each notation of data models: PERSON and
// AUTHOR (IS_A), BOOK, SUBJECT, BRANCH, COPY with a two-column key (OF_BOOK, and two relationships
// to BRANCH: HELD_AT and OWNED_BY), MEMBER referencing itself (REFERRED_BY), LOAN (LENDS to COPY's
// two-column key, the diamond BORROWS to MEMBER, and a connection without a name to BRANCH),
// BOOK and AUTHOR many-to-many (WRITES) with their table BOOK_AUTHOR, and BOOK and SUBJECT
// many-to-many (COVERS) without one. The keys' columns carry physical names (Column Name) like the
// columns themselves, and PERSON's NAME is written FULL_NAME. Foreign Keys... and Physical Model
// run as the user runs them; then the scripts of the main and of the physical diagram are written
// in every dialect, and the SQL-99 ones run in PostgreSQL and sqlite3.
struct LibraryNotation {
    std::int16_t method;
    const char *name;
    std::int16_t one, many; // the line ends a user draws for the referenced and the dependent end
    // Notations that offer Physical Model go through the second half of the test, where a table is
    // made for the many-to-many relationship; the others end after the main diagram.
    bool physicalModel;     // the notation offers Physical Model
    bool manyToManyDiamonds;
};

// The numbers are the line heads that each notation uses for the one and the many side. Only Chen
// draws a many-to-many relationship as a diamond here; the other two use a connection with the
// many head at both ends.
const LibraryNotation kLibraryNotations[] = {
    {Notation::ShlaerMellor, "ShlaerMellor", 2, 3, true, false},
    {Notation::Chen, "Chen", 2, 1, false, true},
    {Notation::InformationEngineering, "InformationEngineering", 5, 7, true, false},
};

// Runs the same library in each notation and checks the result in all dialects and in two
// databases. The tables and keys expected are the same throughout, so the differences between the
// notations must not reach the script.
class LibraryByCommands : public ClassModelGeneration, public ::testing::WithParamInterface<LibraryNotation> {
protected:
    static constexpr std::int32_t kRelationEntry = 0x4;
    static std::string startServer() { return sharedPostgres->start(); }
    static std::unique_ptr<sqltest::ThrowawayPostgres> &server() { return sharedPostgres->server; }

    void SetUp() override
    {
        ClassModelGeneration::SetUp();
        // The commands Foreign Keys and Physical Model come with these parts.
        RegisterClassModelParts();
    }
    void startLibrary(const LibraryNotation &n)
    {
        // Like startDataModel, but with the notation of the row. Physical names are switched on,
        // so the scripts use the Column Name of a column where it has one. The title Main is the
        // one from which the physical diagram takes its name, Main-PHY.
        language(codelanguage::SQL);
        make("MERD", n.method);
        doc->fFilename = platform::FilePath::fromFileSystem(path("Library.erd"));
        doc->ListedInDictionary = true;
        dictionary->fDocumentReferences.push_back({"Library.erd", "MERD"});
        dictionary->DocumentReferencesChanged();
        ReleaseDocumentSlot(dictionary.get());
        ASSERT_TRUE(RegisterDictionarySlot(dictionary.get(), &dictionary->DocumentReferenceList()));
        dictionary->fDefaults.EnhancedDataModel = true;
        dictionary->fDefaults.SQLUsePhysicalNames = true;
        doc->UsedDiagram(doc->CurrentLevel)->DiagramTitle = "Main";
    }
    // A table whose key columns (and NAME, when given) carry the physical names given.
    void table(const std::string &name, const std::vector<std::pair<std::string, std::string>> &columns, std::int16_t x,
               std::int16_t y, const std::map<std::string, std::string> &physical)
    {
        // Detail 51 holds the physical name of a column. Columns without an entry in the map keep
        // their own name in the script.
        tables[name] = drawTable(name, columns, x, y);
        for (const auto &[column, written] : physical)
            SetEntryDetailValue(*dictionary, dictionary->FindEntryID(name + "'" + column), 51, written);
    }
    TConnection *relate(TDgmShape &a, TDgmShape &b, const std::string &name, std::int16_t headA, std::int16_t headB)
    {
        // Sets both heads freely, unlike references, because the notations draw the many side with
        // heads of their own.
        auto *line = static_cast<TConnection *>(addOfType(kConnectionType, SRect{0, 0, 10, 10}, name));
        line->fNode1ID = a.fIdentifier;
        line->fNode2ID = b.fIdentifier;
        line->fNode1Head = headA;
        line->fNode2Head = headB;
        line->SetPoints({a.fPos, b.fPos});
        AddToIDlst(static_cast<TNode &>(a).fLinelst, line->fIdentifier, false);
        AddToIDlst(static_cast<TNode &>(b).fLinelst, line->fIdentifier, false);
        return line;
    }
    void relationEntry(const std::string &name) { dictionary->AddEntry(name)->Type = kRelationEntry; }
    // A diamond whose line to `a` ends in headA and to `b` in headB.
    void diamond(const std::string &name, const std::string &a, const std::string &b, std::int16_t headA,
                 std::int16_t headB, std::int16_t x, std::int16_t y)
    {
        // The lines have head 1 at the diamond, and the heads that mean something stand at the
        // tables.
        TDgmShape *shape = addOfType(kRelationType,
                                     SRect{x, y, static_cast<std::int16_t>(x + 60), static_cast<std::int16_t>(y + 40)},
                                     name);
        relate(*tables[a], *shape, {}, headA, 1);
        relate(*shape, *tables[b], {}, 1, headB);
        relationEntry(name);
    }
    void drawLibrary(const LibraryNotation &n)
    {
        // The relationships are drawn in the ways a user may do it: by name only, with an entry,
        // as a diamond and without any name. COPY has two to BRANCH, so two columns of different
        // names are needed there. BOOK_AUTHOR exists as a table for WRITES, while COVERS has none.
        startLibrary(n);
        table("PERSON", {{"*ID", "INTEGER"}, {"NAME", "VARCHAR(40)"}}, 100, 100, {{"ID", "ID"}, {"NAME", "FULL_NAME"}});
        table("AUTHOR", {{"*ID", "INTEGER"}, {"PEN_NAME", "VARCHAR(40)"}}, 100, 300, {{"ID", "ID"}});
        table("BOOK", {{"*ISBN", "CHAR(13)"}, {"TITLE", "VARCHAR(80)"}}, 400, 300, {{"ISBN", "ISBN"}});
        table("SUBJECT", {{"*CODE", "CHAR(4)"}, {"LABEL", "VARCHAR(40)"}}, 700, 300, {{"CODE", "CODE"}});
        table("BOOK_AUTHOR", {{"*@ISBN", "CHAR(13)"}, {"*@AUTHOR_ID", "INTEGER"}}, 250, 500, {});
        table("BRANCH", {{"*BRANCH_NO", "INTEGER"}, {"CITY", "VARCHAR(40)"}}, 700, 600, {{"BRANCH_NO", "BRANCH_NO"}});
        table("COPY", {{"*ISBN", "CHAR(13)"}, {"*COPY_NO", "SMALLINT"}}, 400, 600,
              {{"ISBN", "ISBN"}, {"COPY_NO", "COPY_NO"}});
        table("MEMBER", {{"*ID", "INTEGER"}, {"NAME", "VARCHAR(40)"}}, 100, 900, {{"ID", "ID"}});
        table("LOAN", {{"*ID", "INTEGER"}, {"DUE", "DATE"}}, 400, 900, {{"ID", "ID"}});
        // Connections named in the drawing only, connections with an entry, a diamond, and a
        // connection the Connection tool drew without a name.
        relate(*tables["AUTHOR"], *tables["PERSON"], "IS_A", n.many, n.one);
        relate(*tables["COPY"], *tables["BOOK"], "OF_BOOK", n.many, n.one);
        relationEntry("OF_BOOK");
        relate(*tables["COPY"], *tables["BRANCH"], "HELD_AT", n.many, n.one);
        relationEntry("HELD_AT");
        relate(*tables["COPY"], *tables["BRANCH"], "OWNED_BY", n.many, n.one);
        relationEntry("OWNED_BY");
        relate(*tables["MEMBER"], *tables["MEMBER"], "REFERRED_BY", n.many, n.one);
        relate(*tables["LOAN"], *tables["COPY"], "LENDS", n.many, n.one);
        relationEntry("LENDS");
        diamond("BORROWS", "LOAN", "MEMBER", n.many, n.one, 250, 950);
        relate(*tables["LOAN"], *tables["BRANCH"], {}, n.many, n.one);
        // A notation with diamonds takes head 1 at both tables. The other notations use a direct
        // connection with the many head on both sides.
        if (n.manyToManyDiamonds) {
            diamond("WRITES", "BOOK", "AUTHOR", 1, 1, 250, 350);
            diamond("COVERS", "BOOK", "SUBJECT", 1, 1, 550, 350);
        } else {
            relate(*tables["BOOK"], *tables["AUTHOR"], "WRITES", n.many, n.many);
            relationEntry("WRITES");
            relate(*tables["BOOK"], *tables["SUBJECT"], "COVERS", n.many, n.many);
            relationEntry("COVERS");
        }
    }

    // Every entry of the dictionary as text, to see what a command changed.
    std::string dictionaryText() const
    {
        // The lines are collected in a set, so the text depends on the entries and not on their
        // numbers or order. An entry that Undo removes and Redo makes again under another number
        // counts as the same. Name, kind, composition and Definition are all part of it.
        std::set<std::string> lines;
        for (std::int32_t id = 1; id <= dictionary->MaxID(); ++id)
            if (const TDDEntry *e = dictionary->EntryAt(id))
                lines.insert(e->Name.str() + "|" + std::to_string(e->Type) + "|" + e->Composition.str() + "|"
                             + e->Definition.str() + "\n");
        std::string text;
        for (const std::string &line : lines)
            text += line;
        return text;
    }
    // The physical names of a table's columns, as a script writes them.
    std::vector<std::string> physicalColumns(const std::string &name) const
    {
        // Gives the name that a script writes for each column: the Column Name where there is one,
        // else the part of the entry's name behind the apostrophe. The columns come in the order
        // of the composition, and an unknown table gives an empty list.
        std::vector<std::string> out;
        const TDDEntry *entry = dictionary->EntryAt(dictionary->FindEntryID(name));
        if (!entry)
            return out;
        for (const std::string &column : ParseAttributeNames(entry->Composition.str(), false, true)) {
            std::string physical = GetEntryDetailValue(*dictionary, dictionary->FindEntryID(column), 51);
            out.push_back(physical.empty() ? column.substr(column.find('\'') + 1) : physical);
        }
        return out;
    }
    void foreignKeys()
    {
        // Clears the record first, so that the boxes seen afterwards are those of this call.
        answers = {BoxAnswer::Yes};
        asked.clear();
        doc->DoMenuCommand(541);
    }

    // Rows every key accepts, then one row per key that it must refuse.
    static std::string goodRows(bool physical)
    {
        // The rows come in the order in which the keys allow them: each referenced row before the
        // one that refers to it. NAME of PERSON is written FULL_NAME, its physical name. The table
        // BOOKSUBJECT exists only in the physical model.
        std::string rows = "INSERT INTO PERSON (ID, FULL_NAME) VALUES (1, 'Ada');\n"
                           "INSERT INTO AUTHOR (ID, PEN_NAME, PERSON_ID) VALUES (1, 'A', 1);\n"
                           "INSERT INTO BOOK (ISBN, TITLE) VALUES ('B1', 'Emma');\n"
                           "INSERT INTO SUBJECT (CODE, LABEL) VALUES ('S1', 'Novels');\n"
                           "INSERT INTO BRANCH (BRANCH_NO, CITY) VALUES (1, 'Bath');\n"
                           "INSERT INTO COPY (ISBN, COPY_NO, BRANCH_NO, BRANCH_BRANCH_NO) VALUES ('B1', 1, 1, 1);\n"
                           "INSERT INTO MEMBER (ID, NAME, MEMBER_ID) VALUES (1, 'Mo', NULL);\n"
                           "INSERT INTO MEMBER (ID, NAME, MEMBER_ID) VALUES (2, 'Jo', 1);\n"
                           "INSERT INTO LOAN (ID, ISBN, COPY_NO, MEMBER_ID, BRANCH_NO) VALUES (1, 'B1', 1, 1, 1);\n"
                           "INSERT INTO BOOK_AUTHOR (ISBN, AUTHOR_ID) VALUES ('B1', 1);\n";
        if (physical)
            rows += "INSERT INTO BOOKSUBJECT (ISBN, CODE) VALUES ('B1', 'S1');\n";
        return rows;
    }
    struct Key {
        std::string columns; // TABLE(COLUMN,...)>REFERENCED
        std::string refused; // a row the key refuses
    };
    static std::vector<Key> keysOf(bool physical)
    {
        // Each key is written as TABLE(COLUMNS)>REFERENCED, the form that the query below gives.
        // The refused rows leave the other key columns out or fill them with valid values, so only
        // the key of that row can refuse it. There are ten keys in the main diagram and twelve in
        // the physical one.
        std::vector<Key> keys{
            {"AUTHOR(PERSON_ID)>PERSON", "INSERT INTO AUTHOR (ID, PERSON_ID) VALUES (2, 99);"},
            {"BOOK_AUTHOR(AUTHOR_ID)>AUTHOR", "INSERT INTO BOOK_AUTHOR (ISBN, AUTHOR_ID) VALUES ('B1', 99);"},
            {"BOOK_AUTHOR(ISBN)>BOOK", "INSERT INTO BOOK_AUTHOR (ISBN, AUTHOR_ID) VALUES ('ZZ', 1);"},
            {"COPY(BRANCH_BRANCH_NO)>BRANCH",
             "INSERT INTO COPY (ISBN, COPY_NO, BRANCH_BRANCH_NO) VALUES ('B1', 4, 99);"},
            {"COPY(BRANCH_NO)>BRANCH", "INSERT INTO COPY (ISBN, COPY_NO, BRANCH_NO) VALUES ('B1', 3, 99);"},
            {"COPY(ISBN)>BOOK", "INSERT INTO COPY (ISBN, COPY_NO) VALUES ('ZZ', 2);"},
            {"LOAN(BRANCH_NO)>BRANCH", "INSERT INTO LOAN (ID, BRANCH_NO) VALUES (4, 99);"},
            {"LOAN(ISBN,COPY_NO)>COPY", "INSERT INTO LOAN (ID, ISBN, COPY_NO) VALUES (2, 'B1', 99);"},
            {"LOAN(MEMBER_ID)>MEMBER", "INSERT INTO LOAN (ID, MEMBER_ID) VALUES (3, 99);"},
            {"MEMBER(MEMBER_ID)>MEMBER", "INSERT INTO MEMBER (ID, NAME, MEMBER_ID) VALUES (3, 'Al', 99);"},
        };
        if (physical) {
            keys.push_back({"BOOKSUBJECT(CODE)>SUBJECT", "INSERT INTO BOOKSUBJECT (ISBN, CODE) VALUES ('B1', 'ZZ');"});
            keys.push_back({"BOOKSUBJECT(ISBN)>BOOK", "INSERT INTO BOOKSUBJECT (ISBN, CODE) VALUES ('ZZ', 'S1');"});
        }
        // Sorted by the same text as the query's list, so the two can be compared line by line.
        std::sort(keys.begin(), keys.end(), [](const Key &a, const Key &b) { return a.columns < b.columns; });
        return keys;
    }

    // Every dialect's script of the current diagram: one FOREIGN KEY per key, no table with two
    // columns of one name, nothing said about columns of one name. The SQL-99 script comes back.
    std::string everyDialect(const std::string &what, std::size_t keys)
    {
        std::string sql99;
        // The dialects are numbered from 0 to 6, and 0 is SQL-99, the one that both databases can
        // run.
        for (std::int16_t dialect = 0; dialect <= 6; ++dialect) {
            asked.clear();
            const std::string text = generateScript(dialect, false, what + std::to_string(dialect) + ".sql");
            SCOPED_TRACE(what + ", dialect " + std::to_string(dialect) + "\n" + text);
            // Counts the keys by the text in front of their columns. Keys left out for lack of
            // columns would lower the number, and an empty pair of brackets is looked for
            // separately.
            std::size_t written = 0;
            for (std::size_t at = text.find("FOREIGN KEY ("); at != std::string::npos;
                 at = text.find("FOREIGN KEY (", at + 1))
                ++written;
            EXPECT_EQ(written, keys);
            EXPECT_FALSE(contains(text, "FOREIGN KEY ()"));
            EXPECT_FALSE(askedAbout("two columns"));
            if (dialect == 0)
                sql99 = text;
        }
        return sql99;
    }
    // The SQL-99 script in PostgreSQL: its foreign keys, column by column, and each refusing its row.
    void holdsInPostgreSQL(const std::string &database, const std::string &script, bool physical)
    {
        const std::string why = startServer();
        if (!why.empty()) {
            ADD_FAILURE() << "PostgreSQL cannot be started here (scripts/setup.sh installs it): " << why;
            return;
        }
        sqltest::ThrowawayPostgres &pg = *server();
        ASSERT_EQ(pg.sql("postgres", "CREATE DATABASE " + database + ";").exitCode, 0);
        const sqltest::ToolResult made = pg.sql(database, script);
        ASSERT_EQ(made.exitCode, 0) << made.output << "\n" << script;
        // Builds table, columns and referenced table of each key into one text. The columns are
        // put in the order they have in the key, which matters for the key of two columns, ISBN
        // and COPY_NO.
        const sqltest::ToolResult listed = pg.sql(
            database, "SELECT upper(t.relname) || '(' || (SELECT string_agg(upper(a.attname), ',' ORDER BY "
                      "array_position(c.conkey, a.attnum)) FROM pg_attribute a WHERE a.attrelid = c.conrelid AND "
                      "a.attnum = ANY (c.conkey)) || ')>' || upper(r.relname) FROM pg_constraint c JOIN pg_class t "
                      "ON t.oid = c.conrelid JOIN pg_class r ON r.oid = c.confrelid WHERE c.contype = 'f' ORDER BY 1;");
        std::string expected, tries;
        for (const Key &key : keysOf(physical)) {
            expected += key.columns + "\n";
            // Each row is tried in a block of its own that catches the violation and reports
            // refused; a row that goes in reports accepted. Since the error is caught, one session
            // can try all rows, and another kind of error still ends it and shows in the exit
            // code.
            tries += "DO $$ BEGIN " + key.refused + " RAISE NOTICE 'accepted " + key.columns
                     + "'; EXCEPTION WHEN foreign_key_violation THEN RAISE NOTICE 'refused " + key.columns
                     + "'; END $$;\n";
        }
        EXPECT_EQ(listed.output, expected) << script;
        const sqltest::ToolResult rows = pg.sql(database, goodRows(physical) + tries);
        ASSERT_EQ(rows.exitCode, 0) << rows.output;
        for (const Key &key : keysOf(physical)) {
            EXPECT_TRUE(contains(rows.output, "refused " + key.columns)) << rows.output;
            EXPECT_FALSE(contains(rows.output, "accepted " + key.columns)) << rows.output;
        }
    }
    void holdsInSQLite(const std::string &script, bool physical)
    {
        if (!qvtest::toolPresent("sqlite3"))
            return;
        std::string said;
        // The good rows are tried alone first. If they did not go in, a refusal further down would
        // prove nothing.
        ASSERT_EQ(runInSQLite(script, goodRows(physical), said), 0) << said << "\n" << script;
        for (const Key &key : keysOf(physical)) {
            EXPECT_NE(runInSQLite(script, goodRows(physical) + key.refused, said), 0) << key.columns;
            EXPECT_TRUE(contains(said, "FOREIGN KEY constraint failed")) << key.columns << ": " << said;
        }
    }

    std::map<std::string, TEntity *> tables;
};

TEST_P(LibraryByCommands, EveryPathToSQLKeepsEveryKey)
{
    const LibraryNotation &n = GetParam();
    {
        // Off at first, so the scripts come from the main diagram. The number of the current
        // diagram is kept to return to it after Physical Model has switched to the new one.
        dictionary->fDefaults.GeneratePhysicalModels = false;
        drawLibrary(n);
        const std::int16_t logical = doc->CurrentLevel;

        // Foreign Keys can be undone and done again.
        const std::string drawn = dictionaryText();
        {
            // Used as an object here and not through the menu, because Undo and Redo need the same
            // command again. The whole dictionary is compared as text before and after each step.
            // The last Undo leaves it as drawn for the next part.
            TGenerateForeignKeys command(*view, false);
            command.Doit();
            EXPECT_TRUE(command.fCanUndo);
            const std::string done = dictionaryText();
            EXPECT_NE(done, drawn);
            command.Undoit();
            EXPECT_EQ(dictionaryText(), drawn);
            command.Redoit();
            EXPECT_EQ(dictionaryText(), done);
            command.Undoit();
            EXPECT_EQ(dictionaryText(), drawn);
        }
        {
            // An entry edited after the run is the user's: Undo leaves it and puts back the rest.
            TGenerateForeignKeys command(*view, false);
            command.Doit();
            TDDEntry *author = dictionary->EntryAt(dictionary->FindEntryID("AUTHOR"));
            const std::string drawnAuthor = "*AUTHOR'ID +\rAUTHOR'PEN_NAME";
            // The user adds a column of their own to a table that the command has changed. Undo
            // must not throw that away, so AUTHOR keeps its text, while COPY, which nobody
            // touched, goes back to the two columns it was drawn with.
            const std::string edited = author->Composition.str() + " +\rAUTHOR'BIO";
            author->Composition = edited;
            author->DropCompositionNames();
            command.Undoit();
            author = dictionary->EntryAt(dictionary->FindEntryID("AUTHOR"));
            EXPECT_EQ(author->Composition.str(), edited);
            EXPECT_EQ(dictionary->EntryAt(dictionary->FindEntryID("COPY"))->Composition.str(),
                      "*COPY'ISBN +\r*COPY'COPY_NO");
            // The edit is taken back by hand, so that the rest of the test starts from the drawn
            // state, which the comparison confirms.
            author->Composition = drawnAuthor;
            author->DropCompositionNames();
            EXPECT_EQ(dictionaryText(), drawn);
        }

        // Foreign Keys...: each new column named after its table or relationship, its physical name
        // its own; no table holds two columns of one physical name.
        foreignKeys();
        ASSERT_FALSE(asked.empty());
        for (const char *change :
             {"AUTHOR: PERSON_ID added", "COPY: BRANCH_NO added", "COPY: BRANCH_BRANCH_NO added",
              "MEMBER: MEMBER_ID added", "LOAN: MEMBER_ID added", "unnamed relationship from LOAN to BRANCH"})
            EXPECT_TRUE(askedAbout(change)) << change << "\n" << asked.back();
        for (const auto &[name, box] : tables) {
            std::vector<std::string> columns = physicalColumns(name);
            // After sorting, two equal names would stand side by side, and that is what
            // adjacent_find looks for. None found means that no table has two columns of one
            // physical name.
            std::sort(columns.begin(), columns.end());
            EXPECT_EQ(std::adjacent_find(columns.begin(), columns.end()), columns.end()) << name;
        }
        EXPECT_EQ(physicalColumns("AUTHOR"), (std::vector<std::string>{"ID", "PEN_NAME", "PERSON_ID"}));
        // COPY refers to BRANCH twice. The first column can be called BRANCH_NO like the key, and
        // the second needs another name, so the table is put in front: BRANCH_BRANCH_NO.
        EXPECT_EQ(physicalColumns("COPY"),
                  (std::vector<std::string>{"ISBN", "COPY_NO", "BRANCH_NO", "BRANCH_BRANCH_NO"}));
        // Foreign Keys twice: the second run changes nothing.
        const std::string once = dictionaryText();
        // On the second run the columns added by the first have to be recognised as those of the
        // relationships, or each run would add more.
        foreignKeys();
        EXPECT_EQ(dictionaryText(), once);

        const std::string main = everyDialect(std::string(n.name) + "-main", keysOf(false).size());
        // The connection has no name, so its constraint is named after the two tables, LOAN and
        // BRANCH.
        EXPECT_TRUE(contains(main, "CONSTRAINT FK_LOAN_BRANCH FOREIGN KEY (BRANCH_NO) REFERENCES BRANCH")) << main;
        EXPECT_TRUE(contains(main, "-- Foreign key COVERS left out: a many-to-many relationship")) << main;
        holdsInPostgreSQL(QString::fromLatin1(n.name).toLower().toStdString() + "_main", main, false);
        holdsInSQLite(main, false);
        if (!n.physicalModel)
            return;

        // Physical Model: the diagram Main-PHY holds the made table BOOKSUBJECT, BOOK_AUTHOR takes
        // WRITES, and every key of the main diagram is there too.
        // The program's merge (a report, not linked here) makes the entry of the new table.
        dictionary->AddEntry("BOOKSUBJECT")->Type = static_cast<std::int32_t>(entrykind::Entity);
        answers = {};
        // Runs Physical Model from the menu. It has to make a new diagram and switch to it, which
        // is why the current level must differ from the one noted before.
        doc->DoMenuCommand(549);
        ASSERT_NE(doc->CurrentLevel, logical);
        EXPECT_EQ(doc->UsedDiagram(doc->CurrentLevel)->DiagramTitle, "Main-PHY");
        EXPECT_EQ(physicalColumns("BOOKSUBJECT"), (std::vector<std::string>{"ISBN", "CODE"}));
        // The connection drawn without a name and its copy go by one name (the one the merge gives
        // it), so that they stay one relationship with one column.
        std::vector<std::string> loanBranch;
        // Goes through the shapes of the whole document, so it finds the line on the main diagram
        // and its copy on the physical one: two in all, and both must have the same name.
        for (const TDgmShape *s : doc->ShapeTable())
            if (const auto *line = dynamic_cast<const TConnection *>(s)) {
                const TDgmShape *a = doc->ShapeByID(line->fNode1ID);
                const TDgmShape *b = doc->ShapeByID(line->fNode2ID);
                if (a && b && a->EntryName() == "LOAN" && b->EntryName() == "BRANCH")
                    loanBranch.push_back(line->EntryName());
            }
        ASSERT_EQ(loanBranch.size(), 2u);
        EXPECT_FALSE(loanBranch[0].empty());
        EXPECT_EQ(loanBranch[0], loanBranch[1]);
        dictionary->fDefaults.GeneratePhysicalModels = true;
        // The physical diagram has a table for the second many-to-many relationship too, so there
        // are twelve keys and nothing is left out.
        const std::string physical = everyDialect(std::string(n.name) + "-phy", keysOf(true).size());
        EXPECT_FALSE(contains(physical, "left out")) << physical;
        holdsInPostgreSQL(QString::fromLatin1(n.name).toLower().toStdString() + "_phy", physical, true);
        holdsInSQLite(physical, true);

        // Back on the main diagram: Foreign Keys changes nothing more, and COVERS is told where its
        // table is.
        dictionary->fDefaults.GeneratePhysicalModels = false;
        // Goes back to the main diagram, where COVERS still has no table in the script. The
        // comment must now say that the table exists elsewhere and must no longer advise making
        // one.
        doc->SetCurrentLevel(logical);
        const std::string after = dictionaryText();
        foreignKeys();
        EXPECT_EQ(dictionaryText(), after);
        const std::string again = generateScript(0, false, std::string(n.name) + "-again.sql");
        EXPECT_TRUE(contains(again, "its table BOOKSUBJECT is not in this script")) << again;
        EXPECT_FALSE(contains(again, "Physical Model makes one")) << again;
    }
}

// Each notation is a test of its own, named after the notation, which consists of letters only as
// GoogleTest requires.
INSTANTIATE_TEST_SUITE_P(EachDataModelNotation, LibraryByCommands, ::testing::ValuesIn(kLibraryNotations),
                         [](const ::testing::TestParamInfo<LibraryNotation> &info) {
                             return std::string(info.param.name);
                         });

// A table and a column named after each word PostgreSQL reserves (its own list, pg_get_keywords)
// and each keyword of sqlite3 (its documented list): the SQL-99 script delimits those the
// databases refuse bare, and both take every table.
class ReservedWordTables : public LibraryByCommands {};

TEST_F(ReservedWordTables, EveryReservedWordOfPostgreSQLAndSQLiteIsATableAndAColumnInBoth)
{
    // Needs the server from the first step on, because PostgreSQL supplies its own list of words.
    // Unlike the tests that skip, this one fails when the server cannot be started.
    const std::string why = startServer();
    ASSERT_TRUE(why.empty()) << "PostgreSQL cannot be started here (scripts/setup.sh installs it): " << why;
    // The categories R and T are the words that PostgreSQL reserves, fully or except as names of
    // functions and types. The others can be used as names without quotes.
    const sqltest::ToolResult reserved =
        server()->sql("postgres", "SELECT upper(word) FROM pg_get_keywords() WHERE catcode IN ('R', 'T') ORDER BY 1;");
    ASSERT_EQ(reserved.exitCode, 0) << reserved.output;
    // A set, so that words in both lists become one table, and its order is the one in which the
    // databases are asked to list the tables.
    std::set<std::string> words;
    std::istringstream pgWords(reserved.output);
    for (std::string word; pgWords >> word;)
        words.insert(word);
    // Four words that must be in the list. If the query gave nothing or something else, the test
    // would otherwise go on with too few words and still pass.
    EXPECT_TRUE(words.count("LIMIT") && words.count("OFFSET") && words.count("WINDOW") && words.count("RETURNING"));
    std::istringstream sqliteWords(
        "ABORT ACTION ADD AFTER ALL ALTER ALWAYS ANALYZE AND AS ASC ATTACH AUTOINCREMENT BEFORE BEGIN "
        "BETWEEN BY CASCADE CASE CAST CHECK COLLATE COLUMN COMMIT CONFLICT CONSTRAINT CREATE CROSS CURRENT "
        "CURRENT_DATE CURRENT_TIME CURRENT_TIMESTAMP DATABASE DEFAULT DEFERRABLE DEFERRED DELETE DESC DETACH "
        "DISTINCT DO DROP EACH ELSE END ESCAPE EXCEPT EXCLUDE EXCLUSIVE EXISTS EXPLAIN FAIL FILTER FIRST "
        "FOLLOWING FOR FOREIGN FROM FULL GENERATED GLOB GROUP GROUPS HAVING IF IGNORE IMMEDIATE IN INDEX "
        "INDEXED INITIALLY INNER INSERT INSTEAD INTERSECT INTO IS ISNULL JOIN KEY LAST LEFT LIKE LIMIT MATCH "
        "MATERIALIZED NATURAL NO NOT NOTHING NOTNULL NULL NULLS OF OFFSET ON OR ORDER OTHERS OUTER OVER "
        "PARTITION PLAN PRAGMA PRECEDING PRIMARY QUERY RAISE RANGE RECURSIVE REFERENCES REGEXP REINDEX "
        "RELEASE RENAME REPLACE RESTRICT RETURNING RIGHT ROLLBACK ROW ROWS SAVEPOINT SELECT SET TABLE TEMP "
        "TEMPORARY THEN TIES TO TRANSACTION TRIGGER UNBOUNDED UNION UNIQUE UPDATE USING VACUUM VALUES VIEW "
        "VIRTUAL WHEN WHERE WINDOW WITH WITHOUT");
    for (std::string word; sqliteWords >> word;)
        words.insert(word);

    ASSERT_NO_FATAL_FAILURE(startDataModel("Words.erd"));
    int n = 0;
    std::string expected;
    for (const std::string &word : words) {
        // Each word names a table and its key column. The boxes stand twenty to a row, 100 apart:
        // number 45 is in the third row at x = 600 and y = 300.
        drawTable(word, {{"*" + word, "INTEGER"}, {"NOTE", "VARCHAR(10)"}},
                  static_cast<std::int16_t>(100 + n % 20 * 100), static_cast<std::int16_t>(100 + n / 20 * 100));
        expected += word + "\n";
        ++n;
    }
    const std::string script = generateScript(0, false, "words.sql");

    ASSERT_EQ(server()->sql("postgres", "CREATE DATABASE words;").exitCode, 0);
    const sqltest::ToolResult made = server()->sql("words", script);
    ASSERT_EQ(made.exitCode, 0) << made.output << "\n" << script;
    // Lists the tables that really exist afterwards, in capitals. The comparison would show a word
    // whose table was created under a changed name.
    const sqltest::ToolResult tablesMade = server()->sql(
        "words", "SELECT upper(relname) FROM pg_class WHERE relkind = 'r' AND relnamespace = 'public'::regnamespace "
                 "ORDER BY 1;");
    EXPECT_EQ(tablesMade.output, expected);

    if (!qvtest::toolPresent("sqlite3"))
        return;
    std::string said;
    // The same script, unchanged, has to create the same tables in sqlite3, whose list of reserved
    // words is another one.
    ASSERT_EQ(runInSQLite(script, "SELECT upper(name) FROM sqlite_master WHERE type = 'table' ORDER BY 1;", said), 0)
        << said << "\n"
        << script;
    EXPECT_EQ(said, expected);
}

} // namespace classmodelgenerationtest
