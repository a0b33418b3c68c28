// Paths are never texts: in a home whose documents folder is "~/Документи", every command of the wired
// program that asks for a folder or a file, taken as a user takes it (the menu item, its dialog, the
// picker), writes under the real names the picker gave into the real folder, shows the real path,
// reads the file back, and leaves nothing on disk named after character references; a program kept
// in such a folder starts and is given the real names.

#include "AppTestSupport.h"
#include "apps/PathsInAnyScriptProgram.h"
#include "support/TestSupport.h"

#include "app/core/TApp.h"
#include "app/core/TDocument.h"
#include "app/core/TDocumentFromXMLDlg.h"
#include "app/core/TDocumentWindow.h"
#include "app/options/AppOptions.h"
#include "app/search/GlobalTextSearch.h"
#include "app/tools/TToolsForm.h"
#include "dicttools/docrefs/TDocumentToXMLDlg.h"
#include "diagram/model/TMultiDoc.h"
#include "platform/CodePage.h"
#include "runtime/dialogs/FilePickers.h"
#include "runtime/files/Folders.h"
#include "scripting/run/THTMLReportDlg.h"
#include "support/ProgramStarts.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProcess>
#include <QPushButton>
#include <QTimer>

#include <functional>
#include <iostream>

using namespace apptest;

namespace pathsinanyscripttest {

using pathsinanyscript::kNames;
using pathsinanyscript::kTitle;
using pathsinanyscript::Program;
using pathsinanyscript::referenceNamedEntries;

// Whether Python's standard XML reader parses the file and finds `text` among its element texts
// and attribute values; empty when it did, else what went wrong. Null when python3 is missing (the
// case is then marked skipped).
QString readByPython(const QString &file, const QString &text)
{
    if (!qvtest::toolPresent("python3"))
        return QString();
    const QString python = QStringLiteral("python3");
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(python,
                  {QStringLiteral("-c"),
                   QStringLiteral("import sys, xml.etree.ElementTree as ET\n"
                                  "want = sys.argv[2]\n"
                                  "root = ET.parse(sys.argv[1]).getroot()\n"
                                  "seen = [t for e in root.iter() for t in [e.text or ''] + list(e.attrib.values())]\n"
                                  "sys.exit(0 if any(want in t for t in seen) else 3)\n"),
                   file, text});
    process.waitForFinished(60000);
    if (process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0)
        return QStringLiteral("");
    return QStringLiteral("exit %1: %2").arg(process.exitCode()).arg(QString::fromUtf8(process.readAll()));
}

TEST(PathsInAnyScript, TheDocumentsFolderIsTheOneTheDesktopNames)
{
    Program p;
    EXPECT_EQ(GetUserDocumentsFolder().toQString(), p.documents);
}

// Save As, Document To XML (Pick Folder), Document From XML (Pick Folder), in folders and under file
// names of every script; the XML gives every letter back to the program and to Python's reader.
TEST(PathsInAnyScript, DocumentsGoToXMLAndComeBackInFoldersOfAnyScript)
{
    Program p;
    for (const QString &name : kNames) {
        SCOPED_TRACE(name.toStdString());
        const QString folder = p.documents + QStringLiteral("/\u041a\u0438\u0457\u0432/") + name;
        ASSERT_TRUE(QDir().mkpath(folder));
        TDocument *model = p.newClassModel();
        ASSERT_NE(model, nullptr);

        // File > Save As: the picker's name is the file's.
        const QString saved = folder + QLatin1Char('/') + name + QStringLiteral(".CLS");
        SetFileDialogHandler([&](const FileDialogRequest &) { return QStringList{saved}; });
        {
            BoxRecorder boxes;
            model->SaveAs1Click(false);
            EXPECT_TRUE(boxes.seen.empty()) << boxes.seen[0].text;
        }
        EXPECT_TRUE(QFileInfo(saved).isFile());
        EXPECT_EQ(model->fFilename, platform::FilePath::fromQString(saved));

        // Report > List > Document To XML, Pick Folder: the field shows the real path and the file
        // lands there.
        const QString xmlFolder = folder + QStringLiteral("/XML ") + name;
        ASSERT_TRUE(QDir().mkpath(xmlFolder));
        SetFileDialogHandler([&](const FileDialogRequest &) { return QStringList{xmlFolder}; });
        QString proposed, shown;
        {
            BoxRecorder boxes;
            EXPECT_TRUE(p.runAnswering<TDocumentToXMLDlg>({"Report", "List", "Document To XML"},
                                                          [&](TDocumentToXMLDlg &dialog) {
                                                              proposed = dialog.FolderPathEdit->text();
                                                              dialog.PickFolderBtn->click();
                                                              shown = dialog.FolderPathEdit->text();
                                                              dialog.OKBtn->click();
                                                          }));
            EXPECT_TRUE(boxes.seen.empty()) << boxes.seen[0].text;
        }
        EXPECT_TRUE(proposed.startsWith(folder + QLatin1Char('/') + name)) << proposed.toStdString();
        ASSERT_TRUE(shown.startsWith(xmlFolder + QLatin1Char('/') + name)) << shown.toStdString();
        EXPECT_TRUE(QFileInfo(shown).isFile()) << shown.toStdString();
        std::string xml;
        {
            QFile file(shown);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            xml = file.readAll().toStdString();
        }
        EXPECT_EQ(xml.rfind("<?xml version=\"1.0\" encoding=\"windows-1252\"?>", 0), 0u) << xml.substr(0, 80);

        // Read by another XML reader, every letter of the title back.
        const QString python = readByPython(shown, kTitle);
        if (!python.isNull()) {
            EXPECT_TRUE(python.isEmpty()) << python.toStdString();
        }

        // Report > Import > Document From XML, Pick Folder: the file is listed and read back.
        const std::size_t before = App->fDocumentList.size();
        SetFileDialogHandler([&](const FileDialogRequest &) { return QStringList{xmlFolder}; });
        QStringList listed;
        QString folderShown;
        {
            BoxRecorder boxes;
            EXPECT_TRUE(p.runAnswering<TDocumentFromXMLDlg>(
                {"Report", "Import", "Document From XML"}, [&](TDocumentFromXMLDlg &dialog) {
                    dialog.PickFolderBtn->click();
                    folderShown = dialog.FolderLabel->text();
                    for (int i = 0; i < dialog.XMLDocumentListBox->count(); ++i) {
                        listed << dialog.XMLDocumentListBox->item(i)->text();
                        dialog.XMLDocumentListBox->item(i)->setCheckState(Qt::Checked);
                    }
                    dialog.OKBtn->click();
                }));
            EXPECT_TRUE(boxes.seen.empty()) << boxes.seen[0].text;
        }
        EXPECT_EQ(folderShown, QStringLiteral("Folder: ") + xmlFolder);
        EXPECT_EQ(listed, QStringList{QFileInfo(shown).fileName()});
        ASSERT_EQ(App->fDocumentList.size(), before + 1) << "the document read from the XML";
        auto *read = dynamic_cast<TMultiDoc *>(App->fDocumentList.back());
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(platform::fromCp1252(read->DgmArray[0].DiagramTitle), kTitle);
        SetFileDialogHandler(nullptr);
        for (QMdiSubWindow *sub : p.frame->MdiArea()->subWindowList())
            delete sub;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    EXPECT_EQ(referenceNamedEntries(p.home.path()), QStringList());
}

// The HTML Report dialog's Pick: the field shows the real folder (and the default one, in the
// project's folder, too), and the report lands there.
TEST(PathsInAnyScript, HTMLReportsGoIntoFoldersOfAnyScript)
{
    Program p;
    const QString scripts = pathsinanyscript::makeScriptsFolder(p.documents, "%%NoDictionaryNeeded<p>Report</p>");
    ASSERT_FALSE(scripts.isEmpty());
    AppOptions->ScriptPath = platform::toCp1252(scripts);
    AppOptions->HTMLReportFolder.clear();
    const QString project = p.documents + QStringLiteral("/\u041a\u0438\u0457\u0432");
    ASSERT_TRUE(QDir().mkpath(project));
    ProjectFolderPath = platform::FilePath::fromQString(project);
    for (const QString &name : kNames) {
        SCOPED_TRACE(name.toStdString());
        const QString folder = project + QStringLiteral("/\u0417\u0432\u0456\u0442\u0438 ") + name;
        ASSERT_TRUE(QDir().mkpath(folder));
        SetFileDialogHandler([&](const FileDialogRequest &) { return QStringList{folder}; });
        QString proposed, shown;
        {
            // The command's dialog, as Report > Generate > HTML Report shows it.
            BoxRecorder boxes;
            THTMLReportDlg dialog;
            ASSERT_TRUE(dialog.Init(nullptr)) << (boxes.seen.empty() ? std::string() : boxes.seen[0].text);
            proposed = dialog.ReportFolderEdit->text();
            for (auto *button : dialog.findChildren<QPushButton *>())
                if (button->text() == QStringLiteral("Pick"))
                    button->click();
            shown = dialog.ReportFolderEdit->text();
            dialog.OkBtn->click();
            EXPECT_TRUE(boxes.seen.empty()) << boxes.seen[0].text;
        }
        EXPECT_EQ(proposed, project + QStringLiteral("/HTML Report"));
        EXPECT_EQ(shown, folder);
        EXPECT_TRUE(QFileInfo(folder + QStringLiteral("/project report.html")).isFile())
            << QDir(folder).entryList().join(QLatin1Char(' ')).toStdString();
    }
    SetFileDialogHandler(nullptr);
    EXPECT_EQ(referenceNamedEntries(p.home.path()), QStringList());
}

// Report > Tools...: the Tools dialog's own pickers choose a program kept in a folder of every
// script and a document for it; the tool, chosen from the Report menu, starts that program in its
// folder with the document's real name, and does so again after a restart, from the option file.
// A Global Search of the folder finds a word of the document in its letters.
TEST(PathsInAnyScript, ToolsInFoldersOfAnyScriptStartAndGetTheRealNames)
{
    Program p;
    const QString word = QStringLiteral("\u043f\u043e\u0448\u0443\u043a");
    for (const QString &name : kNames) {
        SCOPED_TRACE(name.toStdString());
        const QString programs = p.home.filePath(QStringLiteral("\u041f\u0440\u043e\u0433\u0440\u0430\u043c\u0438 ")
                                                 + name);
        const QString folder = p.documents + QLatin1Char('/') + name;
        ASSERT_TRUE(QDir().mkpath(programs));
        ASSERT_TRUE(QDir().mkpath(folder));
        const QString program = programs
                                + QStringLiteral("/\u0456\u043d\u0441\u0442\u0440\u0443\u043c\u0435\u043d\u0442");
        const QString document = folder + QStringLiteral("/\u041f\u043b\u0430\u043d ") + name + QStringLiteral(".SPC");
        for (const QString &file : {program, document}) {
            QFile out(file);
            ASSERT_TRUE(out.open(QIODevice::WriteOnly));
            out.write((QStringLiteral("\u0421\u043f\u0435\u0446\u0438\u0444\u0456\u043a\u0430\u0446\u0456\u044f: ")
                       + word + QStringLiteral(" ") + name + QStringLiteral("\n"))
                          .toUtf8());
        }
        ASSERT_TRUE(QFile::setPermissions(program, QFile::permissions(program) | QFileDevice::ExeOwner));

        const QString tool = QStringLiteral("Tool ") + name;
        {
            BoxRecorder boxes;
            EXPECT_TRUE(p.runAnswering<TToolsForm>({"Report", "Tools..."}, [&](TToolsForm &dialog) {
                dialog.pickFile = [&](const QString &filter, const QString &) {
                    return filter.startsWith(QStringLiteral("Programs")) ? program : document;
                };
                dialog.ListBox->setCurrentRow(0);
                dialog.NameEdit->setText(tool);
                dialog.PickPathButton->click();
                dialog.PickParametersButton->click();
                EXPECT_EQ(dialog.PathEdit->text(), program);
                EXPECT_EQ(dialog.ParametersEdit->text(), document);
                dialog.DoneButton->click();
            }));
            EXPECT_TRUE(boxes.seen.empty()) << boxes.seen[0].text;
        }
        for (int run = 0; run < 2; ++run) {
            SCOPED_TRACE(run == 0 ? "as picked" : "after a restart");
            if (run == 1)
                p.restart();
            qvtest::RecordedProgramStarts started;
            BoxRecorder boxes;
            QAction *item = p.item({"Report", tool});
            ASSERT_NE(item, nullptr);
            item->trigger();
            EXPECT_TRUE(boxes.seen.empty()) << boxes.seen[0].text;
            const std::vector<qvtest::ProgramStart> starts = started.starts();
            ASSERT_EQ(starts.size(), 1u);
            EXPECT_EQ(starts[0].program, program);
            EXPECT_EQ(starts[0].arguments, QStringList{document});
            EXPECT_EQ(starts[0].workingFolder, programs);
        }

        // Global Search finds the word of the document in its own letters, and names the file.
        std::atomic<bool> cancel{false};
        std::vector<std::string> hits;
        GlobalSearchSettings search;
        search.findText = platform::toCp1252(word.toUpper());
        SearchFiles(CollectSearchFiles({folder}, SearchFilterOf(".SPC")), search, cancel,
                    [&](auto &&lines, int) { hits.insert(hits.end(), lines.begin(), lines.end()); });
        ASSERT_EQ(hits.size(), 1u);
        EXPECT_TRUE(platform::fromCp1252(hits[0]).startsWith(document + QStringLiteral(" [1]"))) << hits[0];
    }
    EXPECT_EQ(referenceNamedEntries(p.home.path()), QStringList());
}

} // namespace pathsinanyscripttest
