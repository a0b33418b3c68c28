// Programs kept in folders of any script start, and are given the real names: in a home whose
// documents folder is "~/Документи", every command that starts another program or hands a file to
// the desktop (the custom applications of Preferences, reached by a dictionary reference and by an
// explosion, the outside editors, a report script's EXECUTE and TOOLnn, a tool of the Report menu,
// the browser a finished report opens in, the desktop's opener for an object link, the help viewer
// beside the program) starts a program that lies in a folder named in Cyrillic, Greek, CJK or an
// emoji, and that program receives the document's name in its own letters.

#include "apps/PathsInAnyScriptProgram.h"
#include "support/TestSupport.h"

#include "app/core/TApp.h"
#include "app/core/TDocument.h"
#include "app/core/TDocumentWindow.h"
#include "app/dialogs/TPreferencesDlg.h"
#include "app/options/AppOptions.h"
#include "classmodel/model/TERDDoc.h"
#include "classmodel/view/TERDView.h"
#include "classmodel/window/TERDForm.h"
#include "diagram/dialogs/TObjectLinksDlg.h"
#include "diagram/links/LinkFileOpener.h"
#include "diagram/view/DiagramNavigation.h"
#include "dictionary/document/TDictDoc.h"
#include "dictionary/navigation/ReferenceNavigation.h"
#include "platform/FilePath.h"
#include "runtime/dialogs/FilePickers.h"
#include "runtime/files/Folders.h"
#include "scripting/run/THTMLReportDlg.h"
#include "shapes/nodes/TNode.h"
#include "support/ProgramStarts.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QThread>

using namespace apptest;

namespace pathsinanyscriptprogramstest {

// The one line that names the path type: the project folder, as the project's Open sets it.
void setProjectFolder(const QString &folder)
{
    ProjectFolderPath = platform::FilePath::fromQString(folder);
}

// A path as a Windows-1252 field of a document, a script or the option file records it.
std::string recordedPath(const QString &path)
{
    return platform::FilePath::fromQString(path).recorded().value_or(std::string());
}

// The folder names of the table that name no Latin-1 folder: Cyrillic, Greek, CJK and an emoji.
const QString kScripts[] = {pathsinanyscript::kNames[0], pathsinanyscript::kNames[1], pathsinanyscript::kNames[2],
                            pathsinanyscript::kNames[3]};

const QString kProgramsFolder = QStringLiteral("\u041f\u0440\u043e\u0433\u0440\u0430\u043c\u0438 ");

using ProgramsHome = pathsinanyscript::Program;
using pathsinanyscript::referenceNamedEntries;

// Option > Preferences..., the Applications page: clicks the Pick buttons named, in order, each
// picking the file the next entry of `picked` names, and OK.
void pickInPreferences(ProgramsHome &p, const QStringList &buttons, const QStringList &picked)
{
    qsizetype next = 0;
    SetFileDialogHandler(
        [&](const FileDialogRequest &) { return next < picked.size() ? QStringList{picked[next++]} : QStringList(); });
    BoxRecorder boxes;
    EXPECT_TRUE(p.runAnswering<TPreferencesDlg>({"Option", "Preferences..."}, [&](TPreferencesDlg &dialog) {
        for (const QString &name : buttons) {
            auto *button = dialog.findChild<QPushButton *>(name);
            EXPECT_NE(button, nullptr) << name.toStdString();
            if (button)
                button->click();
        }
        if (auto *ok = dialog.findChild<QPushButton *>(QStringLiteral("OKBtn")))
            ok->click();
    }));
    EXPECT_TRUE(boxes.seen.empty()) << boxes.seen[0].text;
    EXPECT_EQ(next, picked.size());
    SetFileDialogHandler(nullptr);
}

// Report > Generate > HTML Report's dialog, its Pick answered with `folder`, then OK; no box shown.
void runHTMLReportInto(const QString &folder)
{
    SetFileDialogHandler([&](const FileDialogRequest &) { return QStringList{folder}; });
    BoxRecorder boxes;
    THTMLReportDlg dialog;
    ASSERT_TRUE(dialog.Init(nullptr)) << (boxes.seen.empty() ? std::string() : boxes.seen[0].text);
    for (auto *button : dialog.findChildren<QPushButton *>())
        if (button->text() == QStringLiteral("Pick"))
            button->click();
    dialog.OkBtn->click();
    EXPECT_TRUE(boxes.seen.empty()) << boxes.seen[0].text;
    SetFileDialogHandler(nullptr);
}

// A program the test writes: a shell script that writes each of its arguments on a line of the
// file beside it named after it with ".args" added, so that a real start shows what it was given.
bool writeRecordingProgram(const QString &program)
{
    QDir().mkpath(QFileInfo(program).absolutePath());
    QFile out(program);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    out.write("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$0.args.part\" && mv \"$0.args.part\" "
              "\"$0.args\"\n");
    out.close();
    return QFile::setPermissions(program, QFile::permissions(program) | QFileDevice::ExeOwner);
}

// What the recording program received, one argument a line, once it has run (within five seconds).
std::string receivedArguments(const QString &program)
{
    QFile file(program + QStringLiteral(".args"));
    const QDeadlineTimer deadline(5000);
    while (!file.exists() && !deadline.hasExpired()) {
        QCoreApplication::processEvents();
        QThread::msleep(20);
    }
    if (!file.open(QIODevice::ReadOnly))
        return "<the program did not run>";
    const std::string text = file.readAll().toStdString();
    file.close();
    file.remove();
    return text;
}

// The arguments as the recording program writes them.
std::string argumentLines(const QStringList &arguments)
{
    std::string text;
    for (const QString &argument : arguments)
        text += argument.toStdString() + "\n";
    return text;
}

// A plain document the desktop would open with its viewer.
bool writeDocument(const QString &file)
{
    QDir().mkpath(QFileInfo(file).absolutePath());
    QFile out(file);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    out.write("%PDF-1.4\n% \xd0\x9f\xd0\xbb\xd0\xb0\xd0\xbd\n%%EOF\n");
    return true;
}

// One start as recorded: the program and its arguments.
std::string startText(const std::vector<qvtest::ProgramStart> &starts)
{
    std::string text;
    for (const qvtest::ProgramStart &start : starts)
        text += start.describe() + "\n";
    return text;
}

// Option > Preferences picks four custom applications, each kept in a folder of another script; each
// starts, after a restart too, when a dictionary entry's reference (-101 to -104) or a diagram's
// explosion (0001 to 0004) names a document of a project folder of that script, and is given the
// document's real name.
TEST(PathsInAnyScriptPrograms, CustomApplicationsInFoldersOfAnyScriptGetTheRealNames)
{
    ProgramsHome p;
    QStringList programs, documents, folders;
    for (const QString &name : kScripts) {
        programs << p.home.filePath(kProgramsFolder + name
                                    + QStringLiteral("/\u043f\u0435\u0440\u0435\u0433\u043b\u044f\u0434 ") + name);
        folders << p.documents + QLatin1Char('/') + name;
        documents << folders.back() + QStringLiteral("/\u041f\u043b\u0430\u043d ") + name + QStringLiteral(".pdf");
        ASSERT_TRUE(writeRecordingProgram(programs.back()));
        ASSERT_TRUE(writeDocument(documents.back()));
    }
    pickInPreferences(p, {"App1PickButton", "App2PickButton", "App3PickButton", "App4PickButton"}, programs);
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run == 0 ? "as picked" : "after a restart");
        if (run == 1)
            p.restart();
        for (int i = 0; i < 4; ++i) {
            SCOPED_TRACE(kScripts[i].toStdString());
            EXPECT_EQ(platform::FilePath::fromRecorded(AppOptions->CustomApp[std::size_t(i)].Path).toQString(),
                      programs[i]);
            setProjectFolder(folders[i]);
            const std::string document = recordedPath(QFileInfo(documents[i]).fileName());
            {
                // A dictionary entry's reference to custom application i + 1, double-clicked.
                qvtest::AllowRealPrograms real({programs[i]});
                BoxRecorder boxes;
                TDataDoc dictionary;
                ParsedEntryReference reference;
                reference.number = -101 - i;
                reference.target = document;
                OpenParsedReference(dictionary, reference);
                EXPECT_TRUE(boxes.seen.empty()) << boxes.seen[0].text;
                EXPECT_EQ(receivedArguments(programs[i]), argumentLines({documents[i]})) << "reference " << -101 - i;
            }
            {
                // A diagram's explosion to custom application i + 1, the file named as the explosion
                // dialog records a picked file.
                qvtest::RecordedProgramStarts starts;
                BoxRecorder boxes;
                TExplodeNode node;
                node.IExplodeNode(SRect{10, 10, 40, 40});
                node.SetFileName(recordedPath(documents[i]));
                node.SetFileType("000" + std::to_string(i + 1));
                OpenExplosionTarget(node);
                EXPECT_TRUE(boxes.seen.empty()) << boxes.seen[0].text;
                ASSERT_EQ(starts.starts().size(), 1u) << startText(starts.starts());
                EXPECT_EQ(starts.starts()[0].program.toStdString(), programs[i].toStdString());
                EXPECT_EQ(argumentLines(starts.starts()[0].arguments), argumentLines({documents[i]}));
            }
        }
    }
    EXPECT_EQ(referenceNamedEntries(p.home.path()), QStringList());
}

// A diagram's explosion to a file outside the program's kinds (0006) opens a plain document of a
// folder of any script on the desktop under its real name; an explosion to a custom application
// (0001) given a program of such a folder asks first, naming it, as it does for a Latin name. The
// node's file is recorded as the explosion dialog records what it shows.
TEST(PathsInAnyScriptPrograms, ExplosionsToOutsideFilesOfAnyScriptAreJudgedByTheRealFile)
{
    ProgramsHome p;
    const QString viewer = p.home.filePath(kProgramsFolder
                                           + QStringLiteral("/\u043f\u0435\u0440\u0435\u0433\u043b\u044f\u0434"));
    ASSERT_TRUE(writeRecordingProgram(viewer));
    AppOptions->CustomApp[0] = {"Viewer", "*.*", recordedPath(viewer)};
    for (const QString &name : kScripts) {
        SCOPED_TRACE(name.toStdString());
        const QString folder = p.documents + QLatin1Char('/') + name;
        const QString document = folder + QStringLiteral("/\u041f\u043b\u0430\u043d ") + name + QStringLiteral(".pdf");
        // Short enough that its record fits the node's 255-byte field.
        const QString launcher = folder + QStringLiteral("/\u0437.sh");
        ASSERT_TRUE(writeDocument(document));
        ASSERT_TRUE(writeRecordingProgram(launcher));
        TExplodeNode node;
        node.IExplodeNode(SRect{10, 10, 40, 40});
        {
            qvtest::RecordedProgramStarts starts;
            BoxRecorder boxes;
            boxes.answers = {BoxAnswer::Ok}; // "Open the file … with the application the desktop associates with it?"
            node.SetFileName(platform::toCp1252(document));
            node.SetFileType("0006");
            OpenExplosionTarget(node);
            std::string said;
            for (const BoxRequest &box : boxes.seen)
                said += box.text + "\n";
            EXPECT_EQ(starts.starts().size(), 1u) << said;
            if (starts.starts().size() == 1) {
                EXPECT_EQ(starts.starts()[0].kind, platform::ProgramStartKind::DesktopOpen);
                EXPECT_EQ(starts.starts()[0].target.toStdString(), document.toStdString());
            }
        }
        {
            qvtest::RecordedProgramStarts starts;
            BoxRecorder boxes;
            boxes.answers = {BoxAnswer::No};
            node.SetFileName(platform::toCp1252(launcher));
            node.SetFileType("0001");
            OpenExplosionTarget(node);
            ASSERT_EQ(boxes.seen.size(), 1u)
                << "the question before a program goes to the application: " << startText(starts.starts());
            EXPECT_EQ(boxes.seen[0].kind, BoxKind::YesNo);
            EXPECT_NE(platform::fromCp1252(boxes.seen[0].text).indexOf(QFileInfo(launcher).fileName()), -1)
                << boxes.seen[0].text;
            EXPECT_TRUE(starts.starts().empty()) << startText(starts.starts());
        }
    }
    EXPECT_EQ(referenceNamedEntries(p.home.path()), QStringList());
}

// Option > Preferences picks outside code, specification and test editors kept in folders of every
// script; File > Open of a document of such a folder starts the editor with the document's real name.
TEST(PathsInAnyScriptPrograms, OutsideEditorsInFoldersOfAnyScriptOpenTheRealNames)
{
    ProgramsHome p;
    for (const QString &name : kScripts) {
        SCOPED_TRACE(name.toStdString());
        const QString programs = p.home.filePath(kProgramsFolder + name);
        const QString folder = p.documents + QLatin1Char('/') + name;
        struct Editor {
            const char *button;
            QString program, document;
        };
        const Editor editors[] = {
            {"PickCodeEditorButton", programs + QStringLiteral("/\u043a\u043e\u0434"),
             folder + QStringLiteral("/\u041a\u043e\u0434 ") + name + QStringLiteral(".cpp")},
            {"PickSpecEditorButton", programs + QStringLiteral("/\u0441\u043f\u0435\u0446"),
             folder + QStringLiteral("/\u0421\u043f\u0435\u0446 ") + name + QStringLiteral(".SPC")},
            {"PickTestEditorButton", programs + QStringLiteral("/\u0442\u0435\u0441\u0442"),
             folder + QStringLiteral("/\u0422\u0435\u0441\u0442 ") + name + QStringLiteral(".TST")},
        };
        QStringList buttons, picked;
        for (const Editor &editor : editors) {
            ASSERT_TRUE(writeRecordingProgram(editor.program));
            ASSERT_TRUE(writeDocument(editor.document));
            buttons << QString::fromLatin1(editor.button);
            picked << editor.program;
        }
        pickInPreferences(p, buttons, picked);
        EXPECT_TRUE(AppOptions->CustomCodeEditor && AppOptions->CustomSpecEditor && AppOptions->CustomTestEditor);
        for (const Editor &editor : editors) {
            SCOPED_TRACE(editor.button);
            SetFileDialogHandler([&](const FileDialogRequest &) { return QStringList{editor.document}; });
            qvtest::AllowRealPrograms real({editor.program});
            BoxRecorder boxes;
            QAction *open = p.item({"File", "Open", "Document..."});
            ASSERT_NE(open, nullptr);
            open->trigger();
            EXPECT_TRUE(boxes.seen.empty()) << boxes.seen[0].text;
            EXPECT_EQ(receivedArguments(editor.program), argumentLines({editor.document}));
            SetFileDialogHandler(nullptr);
        }
    }
    EXPECT_EQ(referenceNamedEntries(p.home.path()), QStringList());
}

// A report script kept in a folder of any script starts, with EXECUTE, a program beside it and one of
// the user's tools with TOOLnn, each given a document's real name as the script writes it (the
// script file in UTF-8, as an editor of this desktop saves it); the tool of the Report menu starts too.
TEST(PathsInAnyScriptPrograms, ReportScriptsStartProgramsOfAnyScriptWithTheRealNames)
{
    ProgramsHome p;
    for (const QString &name : kScripts) {
        SCOPED_TRACE(name.toStdString());
        const QString scripts = p.documents + QStringLiteral("/\u0421\u043a\u0440\u0438\u043f\u0442\u0438 ") + name;
        const QString beside = scripts + QStringLiteral("/\u0456\u043d\u0434\u0435\u043a\u0441");
        const QString tool = p.home.filePath(
            kProgramsFolder + name + QStringLiteral("/\u0456\u043d\u0441\u0442\u0440\u0443\u043c\u0435\u043d\u0442"));
        const QString document = p.documents + QLatin1Char('/') + name + QStringLiteral("/\u041f\u043b\u0430\u043d ")
                                 + name + QStringLiteral(".txt");
        ASSERT_TRUE(writeRecordingProgram(beside));
        ASSERT_TRUE(writeRecordingProgram(tool));
        ASSERT_TRUE(writeDocument(document));
        AppOptions->Tools[0] = {
            platform::toCp1252(QStringLiteral("\u0406\u043d\u0441\u0442\u0440\u0443\u043c\u0435\u043d\u0442 ") + name),
            recordedPath(tool), recordedPath(document)};
        const QString project = p.documents + QStringLiteral("/\u041a\u0438\u0457\u0432");
        const QString report = project + QStringLiteral("/\u0417\u0432\u0456\u0442 ") + name;
        ASSERT_TRUE(QDir().mkpath(report));
        {
            QFile script(scripts + QStringLiteral("/Run.HS"));
            ASSERT_TRUE(script.open(QIODevice::WriteOnly));
            script.write(("%%NoDictionaryNeeded<p>Run</p>%%Execute\"'" + QFileInfo(beside).fileName() + "';" + document
                          + "\"%%Tool01")
                             .toUtf8());
        }
        AppOptions->ScriptPath = recordedPath(scripts);
        AppOptions->HTMLReportFolder.clear();
        setProjectFolder(project);
        {
            qvtest::AllowRealPrograms real({beside, tool});
            runHTMLReportInto(report);
            EXPECT_EQ(receivedArguments(beside), argumentLines({document})) << "EXECUTE";
            EXPECT_EQ(receivedArguments(tool), argumentLines({document})) << "TOOL01";
        }

        // The same tool from the Report menu, after a restart: the program really starts.
        p.restart();
        qvtest::AllowRealPrograms real({tool});
        BoxRecorder boxes;
        QAction *item = p.item({"Report", platform::fromCp1252(AppOptions->Tools[0].Name)});
        ASSERT_NE(item, nullptr);
        item->trigger();
        EXPECT_TRUE(boxes.seen.empty()) << boxes.seen[0].text;
        EXPECT_EQ(receivedArguments(tool), argumentLines({document})) << "the Report menu's tool";
    }
    EXPECT_EQ(referenceNamedEntries(p.home.path()), QStringList());
}

// Option > Preferences picks a web browser kept in a folder of any script; a finished HTML report in
// a folder of another script opens in it under the report's real name.
TEST(PathsInAnyScriptPrograms, AFinishedReportOpensInABrowserOfAnyScript)
{
    ProgramsHome p;
    const QString scripts = pathsinanyscript::makeScriptsFolder(p.documents, "%%NoDictionaryNeeded<p>Report</p>");
    ASSERT_FALSE(scripts.isEmpty());
    for (const QString &name : kScripts) {
        SCOPED_TRACE(name.toStdString());
        const QString browser = p.home.filePath(kProgramsFolder + name
                                                + QStringLiteral("/\u0431\u0440\u0430\u0443\u0437\u0435\u0440"));
        ASSERT_TRUE(writeRecordingProgram(browser));
        pickInPreferences(p, {"PickHTMLBrowserButton"}, {browser});
        EXPECT_TRUE(AppOptions->CustomHTMLBrowser);
        AppOptions->ScriptPath = recordedPath(scripts);
        AppOptions->HTMLReportFolder.clear();
        AppOptions->ShowReport = true;
        const QString project = p.documents + QStringLiteral("/\u041a\u0438\u0457\u0432");
        const QString folder = project + QStringLiteral("/\u0417\u0432\u0456\u0442 ") + name;
        ASSERT_TRUE(QDir().mkpath(folder));
        setProjectFolder(project);
        {
            qvtest::AllowRealPrograms real({browser});
            runHTMLReportInto(folder);
            EXPECT_EQ(receivedArguments(browser), argumentLines({folder + QStringLiteral("/project report.html")}));
        }
        AppOptions->ShowReport = false;
    }
    EXPECT_EQ(referenceNamedEntries(p.home.path()), QStringList());
}

// An object link to a plain document of a folder of any script goes to the desktop's opener under its
// real name; with "Specify Opening Application" on, to the custom application whose filter lists it,
// kept in a folder of any script.
TEST(PathsInAnyScriptPrograms, ObjectLinksHandTheRealNamesToTheDesktopAndToApplications)
{
    ProgramsHome p;
    for (const QString &name : kScripts) {
        SCOPED_TRACE(name.toStdString());
        const QString document = p.documents + QLatin1Char('/') + name
                                 + QStringLiteral("/\u041a\u0430\u0440\u0442\u0438\u043d\u043a\u0430 Caf\u00e9 ") + name
                                 + QStringLiteral(".pdf");
        ASSERT_TRUE(writeDocument(document));
        AppOptions->SpecifyOpeningApp = false;
        {
            qvtest::RecordedProgramStarts starts;
            BoxRecorder boxes;
            boxes.answers = {BoxAnswer::Ok}; // "Open the file … with the application the desktop associates with it?"
            EXPECT_TRUE(OpenLinkFile(recordedPath(document), "Order"));
            std::string shown;
            for (const BoxRequest &box : boxes.seen)
                shown += box.text + "\n";
            ASSERT_EQ(starts.starts().size(), 1u) << shown;
            EXPECT_EQ(starts.starts()[0].kind, platform::ProgramStartKind::DesktopOpen);
            EXPECT_EQ(starts.starts()[0].target.toStdString(), document.toStdString());
            for (const BoxRequest &box : boxes.seen)
                EXPECT_EQ(box.text.find("CANNOT"), std::string::npos) << box.text;
        }
        const QString viewer = p.home.filePath(kProgramsFolder + name + QStringLiteral("/\u0432\u0456\u0434 ") + name);
        ASSERT_TRUE(writeRecordingProgram(viewer));
        pickInPreferences(p, {"App2PickButton"}, {viewer});
        AppOptions->CustomApp[1].Filter = "*.pdf";
        AppOptions->SpecifyOpeningApp = true;
        {
            qvtest::AllowRealPrograms real({viewer});
            BoxRecorder boxes;
            EXPECT_TRUE(OpenLinkFile(recordedPath(document), "Order"));
            EXPECT_TRUE(boxes.seen.empty()) << boxes.seen[0].text;
            EXPECT_EQ(receivedArguments(viewer), argumentLines({document}));
        }
        AppOptions->SpecifyOpeningApp = false;
    }
    EXPECT_EQ(referenceNamedEntries(p.home.path()), QStringList());
}

// The whole way of an object link as a user takes it: a class of a new class model is given a
// specification link through Edit > Object > Document Links... (its Pick) to a plain document of a
// folder of any script; the model is saved there, the program ends and starts again, the model is
// opened, and Edit > Object > Specification hands the document to the desktop under its real name.
TEST(PathsInAnyScriptPrograms, AnObjectLinkPickedSavedAndReopenedOpensTheRealDocument)
{
    ProgramsHome p;
    // The four scripts, and a folder name so long that its letters, recorded, may not fit the link.
    QStringList names(std::begin(kScripts), std::end(kScripts));
    names << QString(40, QChar(0x0416));
    for (const QString &name : names) {
        const bool mayBeRefused = name.size() == 40;
        SCOPED_TRACE(name.toStdString());
        const QString folder = p.documents + QLatin1Char('/') + name;
        const QString document = folder + QStringLiteral("/\u0421\u0445\u0435\u043c\u0430 ") + name
                                 + QStringLiteral(".pdf");
        const QString model = folder + QStringLiteral("/\u041c\u043e\u0434\u0435\u043b\u044c ") + name
                              + QStringLiteral(".CLS");
        ASSERT_TRUE(writeDocument(document));
        ASSERT_NE(p.newClassModel(), nullptr);
        auto *form = qobject_cast<TERDForm *>(p.frame->ActiveDocumentWindow());
        ASSERT_NE(form, nullptr);
        TERDDoc *doc = form->ERDDocument();
        std::unique_ptr<TDgmShape> made = form->ERDView()->ChooseShape(ERDTool::Entity);
        made->fExtentRect = {40, 40, 160, 140};
        made->CalcCenter();
        made->SetDisplayName("Order");
        made->SetEntryName("Order");
        TDgmShape *shape = made.get();
        ASSERT_TRUE(doc->AddShapeToDiagram(made, true));
        SelectAndShowShape(*doc, shape->fIdentifier);
        ASSERT_TRUE(doc->SingleSelected && doc->SelectedShape == shape);

        SetFileDialogHandler([&](const FileDialogRequest &) { return QStringList{document}; });
        QString shown;
        {
            BoxRecorder boxes;
            EXPECT_TRUE(
                p.runAnswering<TObjectLinksDlg>({"Edit", "Object", "Document Links..."}, [&](TObjectLinksDlg &dialog) {
                    dialog.SpecLinkPickBtn->click();
                    shown = dialog.SpecLinkEdit->text();
                    dialog.OKBtn->click();
                }));
            if (mayBeRefused && !boxes.seen.empty()) {
                // Refused whole, saying why; never a link that names another file.
                EXPECT_TRUE(shown.isEmpty()) << shown.toStdString();
                EXPECT_NE(boxes.seen[0].text.find("Nothing was changed"), std::string::npos) << boxes.seen[0].text;
                for (QMdiSubWindow *sub : p.frame->MdiArea()->subWindowList())
                    delete sub;
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                continue;
            }
            EXPECT_TRUE(boxes.seen.empty()) << boxes.seen[0].text;
        }
        EXPECT_EQ(shown.toStdString(), document.toStdString());
        SetFileDialogHandler([&](const FileDialogRequest &) { return QStringList{model}; });
        {
            BoxRecorder boxes;
            doc->SaveAs1Click(false);
            EXPECT_TRUE(boxes.seen.empty()) << boxes.seen[0].text;
        }
        ASSERT_TRUE(QFileInfo(model).isFile());

        p.restart();
        SetFileDialogHandler([&](const FileDialogRequest &) { return QStringList{model}; });
        {
            BoxRecorder boxes;
            QAction *open = p.item({"File", "Open", "Document..."});
            ASSERT_NE(open, nullptr);
            open->trigger();
            EXPECT_TRUE(boxes.seen.empty()) << boxes.seen[0].text;
        }
        SetFileDialogHandler(nullptr);
        form = qobject_cast<TERDForm *>(p.frame->ActiveDocumentWindow());
        ASSERT_NE(form, nullptr);
        doc = form->ERDDocument();
        shape = nullptr;
        for (TDgmShape *each : doc->ShapeTable())
            if (each && each->EntryName() == "Order")
                shape = each;
        ASSERT_NE(shape, nullptr);
        SelectAndShowShape(*doc, shape->fIdentifier);
        {
            qvtest::RecordedProgramStarts starts;
            BoxRecorder boxes;
            boxes.answers = {BoxAnswer::Ok}; // "Open the file … with the application the desktop associates with it?"
            QAction *open = p.item({"Edit", "Object", "Specification"});
            ASSERT_NE(open, nullptr);
            open->trigger();
            std::string said;
            for (const BoxRequest &box : boxes.seen)
                said += box.text + "\n";
            ASSERT_EQ(starts.starts().size(), 1u) << said;
            EXPECT_EQ(starts.starts()[0].kind, platform::ProgramStartKind::DesktopOpen);
            EXPECT_EQ(starts.starts()[0].target.toStdString(), document.toStdString());
        }
        for (QMdiSubWindow *sub : p.frame->MdiArea()->subWindowList())
            delete sub;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    EXPECT_EQ(referenceNamedEntries(p.home.path()), QStringList());
}

// The program kept in a folder of any script: Help > Application Help starts the help viewer beside it
// with the help document beside it, under their real names.
TEST(PathsInAnyScriptPrograms, HelpStartsBesideAProgramKeptInAFolderOfAnyScript)
{
    ProgramsHome p;
    for (const QString &name : kScripts) {
        SCOPED_TRACE(name.toStdString());
        const QString folder = p.home.filePath(kProgramsFolder + name + QStringLiteral("/Quorvane ") + name);
        const QString viewer = folder + QStringLiteral("/TobrinelRT");
        ASSERT_TRUE(writeRecordingProgram(viewer));
        {
            QFile help(folder + QStringLiteral("/Quorvane.tbnl"));
            ASSERT_TRUE(help.open(QIODevice::WriteOnly));
            help.write("<Tobrinel><Topic><ID>Contents</ID></Topic></Tobrinel>\n");
        }
        SetProgramFilePath(folder + QStringLiteral("/Quorvane"));
        {
            qvtest::AllowRealPrograms real({viewer});
            BoxRecorder boxes;
            QAction *help = p.item({"Help", "Application Help"});
            ASSERT_NE(help, nullptr);
            help->trigger();
            EXPECT_TRUE(boxes.seen.empty()) << boxes.seen[0].text;
            EXPECT_EQ(receivedArguments(viewer), argumentLines({folder + QStringLiteral("/Quorvane.tbnl/Contents")}));
        }
        SetProgramFilePath(p.home.filePath(QStringLiteral("program/Quorvane")));
    }
    EXPECT_EQ(referenceNamedEntries(p.home.path()), QStringList());
}

} // namespace pathsinanyscriptprogramstest
