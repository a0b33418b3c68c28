#include "dicttools/DictWindowTestSupport.h"
#include "platform/Printing.h"

#include "dictionary/form/EntryFormCommands.h"
#include "dictionary/services/DictionaryNamespaceServices.h"
#include "requirements/RequirementsParts.h"
#include "app/printing/PrinterSetup.h"
#include "app/services/ToolScriptServices.h"
#include "requirements/matrix/MatrixExchange.h"
#include "requirements/matrix/MatrixExchangeDialogs.h"
#include "requirements/matrix/MatrixImport.h"
#include "requirements/matrix/TMatrixForm.h"
#include "requirements/document/TRqtDoc.h"
#include "runtime/files/ExchangeText.h"
#include "runtime/files/FileBytes.h"
#include "platform/CodePage.h"
#include "runtime/dialogs/FilePickers.h"

#include <QApplication>
#include <QButtonGroup>
#include <QDialog>
#include <QFile>
#include <QFileInfo>
#include <QListWidget>
#include <QPagedPaintDevice>
#include <QRadioButton>

#include <gtest/gtest.h>

using namespace dictwindowtest;

namespace matriximporttest {

// A requirement document in its window with three entries of the standard template.
class MatrixImport : public DictWindowFixture {
protected:
    void SetUp() override
    {
        DictWindowFixture::SetUp();
        RegisterRequirementsParts();
        Options().ScriptPath = dir.path().toStdString();
        frame->NewChild("NewRqtCmd");
        doc = CurrentRqtDoc();
        ASSERT_TRUE(doc);
        doc->fState.EntryNameDialogOnNew = false;
        doc->fFilename = platform::FilePath::fromFileSystem(path("Plan.RQT"));
        for (const auto &[name, definition] : std::vector<std::pair<const char *, const char *>>{
                 {"Login", "#Details\rPriority: Low\rStatus: Open\r##\r#Description\rSign in.\r##\r"},
                 {"Backup", "#Details\rPriority: High\r##\r"},
                 {"Audit", "#Details\rPriority: Medium\r##\r"}})
            saveNew(name, definition);
        ASSERT_EQ(messages(), "");
    }
    void TearDown() override
    {
        SetFileDialogHandler({});
        if (doc)
            doc->EntryEditPending = false;
        DictWindowFixture::TearDown();
        // The parts registered in SetUp include the reference language; later tests expect none.
        ResetDictionaryNamespaceHooks();
    }

    void saveNew(const std::string &name, const std::string &definition)
    {
        DoEntryCommand(*doc, kEntryNewCommand);
        doc->FormApi()->SetNameText(name);
        doc->FormApi()->SetEntryFormDefinition(definition);
        doc->EntryEditPending = true;
        DoEntryCommand(*doc, kEntrySaveCommand);
    }
    std::string definitionOf(const std::string &name) const
    {
        const TDDEntry *entry = doc->EntryAt(doc->FindEntryID(name));
        return entry ? entry->Definition.str() : std::string("(none)");
    }
    rqtmatrix::ImportOutcome import(const std::string &text, std::int16_t newAction, std::int16_t modifiedAction,
                                    std::int16_t otherAction)
    {
        rqtmatrix::MatrixConfig choices;
        choices.NewEntryAction = newAction;
        choices.ModifiedEntryAction = modifiedAction;
        choices.OtherEntryAction = otherAction;
        TemplateFieldsType fields;
        BuildTemplateFieldList(*doc, fields);
        return rqtmatrix::ApplyImportTable(*doc, rqtmatrix::ReadImportTable(text, rqtmatrix::kCommaDelimited, fields),
                                           choices);
    }

    TRqtDoc *doc = nullptr;
};

} // namespace matriximporttest

using namespace matriximporttest;
using namespace rqtmatrix;

// "Update Fields" changes only the named fields of the Details section and keeps the other
// sections; new entries are added with their fields; the report lists each part.
TEST_F(MatrixImport, UpdateFieldsKeepsOtherFieldsAndSections)
{
    const std::string before = definitionOf("Backup");
    const ImportOutcome outcome = import("Name,Priority,Description\rLogin,High,Replaced?\r,x,y\rReport,Low,Weekly\r",
                                         kAddNew, kUpdateFields, kIgnore);
    EXPECT_EQ(messages(), "");
    EXPECT_FALSE(outcome.Refused);
    EXPECT_EQ(outcome.Modified, 1);
    EXPECT_EQ(outcome.Added, 1);
    EXPECT_EQ(definitionOf("Login"), "#Details\rPriority: High\rStatus: Open\r##\r#Description\rSign in.\r##\r");
    EXPECT_EQ(definitionOf("Report"), "#Details\rPriority: Low\r##\r#Description\rWeekly##\r");
    EXPECT_EQ(definitionOf("Backup"), before);
    EXPECT_EQ(outcome.Report, "Invalid Entry Names:\r\n\t\r\nAdded New Entries:\r\n\tReport\r\n"
                              "Updated Fields of Modified Entries:\r\n\tLogin\r\n"
                              "Ignored Other Entries:\r\n\tBackup\r\n\tAudit\r\n");
}

// "Ignore" for new entries lists them and adds nothing; "Replace" rebuilds the Definition from the
// row; "Delete" removes the entries the file does not name.
TEST_F(MatrixImport, IgnoreReplaceAndDeleteOthers)
{
    const ImportOutcome outcome = import("Name,Priority\rLogin,High\rNew One,Low\r", kIgnore, kReplaceFieldsAndSections,
                                         kDeleteOthers);
    EXPECT_EQ(messages(), "");
    EXPECT_EQ(doc->FindEntryID("NewOne"), 0);
    EXPECT_EQ(definitionOf("Login"), "#Details\rPriority: High\r##\r");
    EXPECT_EQ(doc->FindEntryID("Backup"), 0);
    EXPECT_EQ(doc->FindEntryID("Audit"), 0);
    EXPECT_EQ(outcome.Deleted, 2);
    EXPECT_EQ(outcome.Report, "Ignored New Entries:\r\n\tNewOne\r\nReplaced Modified Entries:\r\n\tLogin\r\n"
                              "Deleted Other Entries:\r\n\tBackup\r\n\tAudit\r\n");
}

// Through the window's Import button: the dialog's choices, the file, the change report. A file
// without a "Name" column is refused before anything changes, "Delete" chosen or not.
TEST_F(MatrixImport, TheImportButtonRefusesAFileWithoutNames)
{
    TMatrixForm form;
    form.Init(doc);
    const std::string file = path("Edited.csv");
    ASSERT_TRUE(WriteFileBytes(QString::fromStdString(file), "Title,Priority\r\nLogin,High\r\n"));
    QStringList asked;
    SetFileDialogHandler([&](const FileDialogRequest &request) {
        asked << request.filter;
        return QStringList{QString::fromStdString(file)};
    });
    QTimer::singleShot(0, [] {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        ASSERT_TRUE(dialog);
        dialog->findChild<QRadioButton *>(QStringLiteral("DeleteOtherRadio"))->setChecked(true);
        dialog->findChild<QRadioButton *>(QStringLiteral("CommaRadio"))->setChecked(true);
        dialog->accept();
    });
    form.ImportBtnClick();
    EXPECT_EQ(asked, QStringList{QStringLiteral("Comma Delimited (*.csv)|*.csv")});
    EXPECT_NE(messages().find("no column headed \"Name\""), std::string::npos) << messages();
    for (const char *name : {"Login", "Backup", "Audit"})
        EXPECT_NE(doc->FindEntryID(name), 0) << name;
    EXPECT_EQ(form.Model().Settings.Config.OtherEntryAction, kDeleteOthers);
}

// The List button writes the table where the user chose, and the choices are kept.
TEST_F(MatrixImport, TheListButtonWritesTheChosenFormat)
{
    TMatrixForm form;
    form.Init(doc);
    const std::string file = path("Out.txt");
    SetFileDialogHandler([&](const FileDialogRequest &request) {
        EXPECT_EQ(request.fileName, QStringLiteral("Matrix.txt"));
        return QStringList{QString::fromStdString(file)};
    });
    QTimer::singleShot(0, [] {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        ASSERT_TRUE(dialog);
        dialog->findChild<QRadioButton *>(QStringLiteral("TabRadio"))->setChecked(true);
        dialog->accept();
    });
    form.ListBtnClick();
    std::string bytes;
    ASSERT_TRUE(ReadFileBytes(QString::fromStdString(file), bytes));
    EXPECT_EQ(bytes.rfind("Name\tPriority\tStatus\tAuthor\t", 0), 0u) << bytes;
    EXPECT_NE(bytes.find("\rLogin\tLow\tOpen\t"), std::string::npos) << bytes;
    EXPECT_NE(bytes.find("\tSign in.\t"), std::string::npos) << bytes;
    EXPECT_EQ(messages(), "");
    EXPECT_EQ(form.Model().Settings.Config.ListFormat, kTabDelimited);
}

// An Author typed in Cyrillic (with CJK and an emoji) goes out through each of the three formats
// as the letters themselves, readable by a spreadsheet, and an edited file comes back as typed.
TEST_F(MatrixImport, LettersBeyondTheCodePageGoOutAndComeBackThroughEveryFormat)
{
    const QString author = QString::fromUtf8("\u041e\u043b\u0435\u043d\u0430 \u4f60\u597d \U0001F600");
    const QString edited = QString::fromUtf8("\u041e\u043a\u0441\u0430\u043d\u0430 \u4f60\u597d \U0001F600");
    saveNew("Kyiv", "#Details\rPriority: Low\rAuthor: " + platform::toCp1252(author) + "\r##\r");
    ASSERT_EQ(messages(), "");
    struct Format {
        const char *radio;
        const char *file;
    };
    for (const Format &format :
         {Format{"CommaRadio", "Out.csv"}, Format{"TabRadio", "Out.txt"}, Format{"DIFRadio", "Out.dif"}}) {
        SCOPED_TRACE(format.radio);
        const std::string file = path(format.file);
        SetFileDialogHandler([&](const FileDialogRequest &) { return QStringList{QString::fromStdString(file)}; });
        auto choose = [&format] {
            QTimer::singleShot(0, [&format] {
                auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
                ASSERT_TRUE(dialog);
                dialog->findChild<QRadioButton *>(QString::fromLatin1(format.radio))->setChecked(true);
                if (auto *update = dialog->findChild<QRadioButton *>(QStringLiteral("UpdateFieldsRadio")))
                    update->setChecked(true);
                if (auto *ignore = dialog->findChild<QRadioButton *>(QStringLiteral("IgnoreOtherRadio")))
                    ignore->setChecked(true);
                dialog->accept();
            });
        };
        TMatrixForm form;
        form.Init(doc);
        choose();
        form.ListBtnClick();
        std::string bytes;
        ASSERT_TRUE(ReadFileBytes(QString::fromStdString(file), bytes));
        ASSERT_EQ(bytes.rfind("\xEF\xBB\xBF", 0), 0u) << "UTF-8 with its mark";
        const QString text = QString::fromUtf8(bytes);
        EXPECT_TRUE(text.contains(author)) << bytes;
        EXPECT_FALSE(text.contains(QStringLiteral("&#"))) << bytes;

        // Edited in a spreadsheet and saved again (as UTF-8, with or without the mark).
        QString changed = text;
        changed.replace(author, edited);
        if (changed.startsWith(QChar(0xFEFF)))
            changed.remove(0, 1);
        ASSERT_TRUE(changed.startsWith(QStringLiteral("Name")) || changed.startsWith(QStringLiteral("TABLE")));
        ASSERT_TRUE(WriteFileBytes(QString::fromStdString(file), changed.toStdString()));
        choose();
        form.ImportBtnClick();
        EXPECT_NE(definitionOf("Kyiv").find("Author: " + platform::toCp1252(edited) + "\r"), std::string::npos)
            << definitionOf("Kyiv");
        EXPECT_EQ(messages(), "");
        // Back to the original for the next format.
        import("Name,Author\rKyiv," + platform::toCp1252(author) + "\r", kIgnore, kUpdateFields, kIgnore);
        ASSERT_NE(definitionOf("Kyiv").find(platform::toCp1252(author)), std::string::npos);
    }
    // A table of Latin-1 text alone stays Windows-1252, as it always was.
    EXPECT_EQ(ExchangeFileBytes("Gr\xf6\xdf"
                                "e"),
              "Gr\xf6\xdf"
              "e");
    EXPECT_EQ(ExchangeTextFromFile("Gr\xf6\xdf"
                                   "e"),
              "Gr\xf6\xdf"
              "e");
}

// An entry name in Cyrillic cannot be a name: it is refused with the letters named, and nothing
// is stored, instead of a name with its letters silently taken out.
TEST_F(MatrixImport, ANameWithLettersBeyondTheCodePageIsRefusedWithTheLettersNamed)
{
    const QString typed = QString::fromUtf8("Req \u041e\u043b\u0435\u043d\u0430");
    const std::int32_t entries = doc->fState.NumberOfEntries;
    saveNew(platform::toCp1252(typed), "#Details\rPriority: Low\r##\r");
    const std::string shown = messages();
    EXPECT_NE(shown.find("INVALID NAME"), std::string::npos) << shown;
    EXPECT_NE(platform::fromCp1252(shown).indexOf(QString::fromUtf8("\u041e\u043b\u0435\u043d\u0430")), -1) << shown;
    EXPECT_EQ(doc->fState.NumberOfEntries, entries);
    EXPECT_EQ(doc->FindEntryID("Req"), 0);
    doc->EntryEditPending = false;
}

namespace matriximporttest {

// A report run that records the options it ran with.
class RecordingRun : public ToolScriptRun {
public:
    explicit RecordingRun(std::vector<AppOptionsRecType> &runs, std::string folder)
        : fRuns(runs), fFolder(std::move(folder))
    {}
    std::string InitStructures() override { return fFolder; }
    void GenerateReport() override { fRuns.push_back(Options()); }
    void AskBeforeProgramsOf(const std::string &) override {}

private:
    std::vector<AppOptionsRecType> &fRuns;
    std::string fFolder;
};

} // namespace matriximporttest

// Report lists the "RqtMatrix-" scripts (the prefix exactly), runs the chosen one into "Matrix
// Report" with the matrix options, and puts every option back; it refuses without a browser and
// while another requirement document is current.
TEST_F(MatrixImport, TheReportButtonRunsAMatrixScriptAndRestoresTheOptions)
{
    for (const char *file : {"RqtMatrix-Summary.HS", "RqtMatrix-alpha.hs", "rqtmatrix-lower.hs", "RqtMatrix-.HS",
                             "Other.HS", "RqtMatrix-Notes.txt"})
        ASSERT_TRUE(WriteFileBytes(dir.filePath(QString::fromLatin1(file)), "x"));
    const std::string scripts = dir.path().toStdString() + "/";
    EXPECT_EQ(MatrixReportScripts(platform::FilePath::fromFileSystem(scripts)),
              (std::vector<std::string>{"alpha", "Summary"}));

    std::vector<AppOptionsRecType> runs;
    ToolScriptHooks.MakeToolScriptRun.Replace([&] { return std::make_unique<RecordingRun>(runs, scripts); });
    TMatrixForm form;
    form.Init(doc);
    Options().CustomHTMLBrowser = false;
    form.ReportBtnClick();
    EXPECT_NE(messages().find("no HTML browser is selected"), std::string::npos) << messages();
    EXPECT_TRUE(runs.empty());

    // A data dictionary open and a browser chosen.
    ASSERT_TRUE(newDictionary());
    ASSERT_EQ(CurrentRqtDoc(), doc);
    Options().CustomHTMLBrowser = true;
    Options().HTMLReportFolder = "/somewhere/else/";
    Options().HTMLforDFD = true;
    Options().DefaultScriptName = "Summary";
    const AppOptionsRecType before = Options();
    QString chosen;
    QTimer::singleShot(0, [&chosen] {
        auto *dialog = dynamic_cast<TMatrixReportDlg *>(QApplication::activeModalWidget());
        ASSERT_TRUE(dialog);
        chosen = dialog->ListBox->currentItem()->text();
        dialog->accept();
    });
    form.ReportBtnClick();
    EXPECT_EQ(chosen, QStringLiteral("Summary"));
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].ReportName, "Summary");
    EXPECT_EQ(runs[0].DefaultScriptName, "RqtMatrix-Summary");
    EXPECT_EQ(runs[0].HTMLReportFolder, ProjectFolderPath.bytes() + "/Matrix Report/");
    EXPECT_EQ(runs[0].DirectoryName, runs[0].HTMLReportFolder);
    EXPECT_FALSE(runs[0].HTMLforDFD);
    EXPECT_TRUE(runs[0].HTMLforRqt);
    EXPECT_EQ(runs[0].ImageFormat, 3);
    EXPECT_EQ(Options().HTMLReportFolder, before.HTMLReportFolder);
    EXPECT_TRUE(Options().HTMLforDFD);
    EXPECT_EQ(Options().DefaultScriptName, "Summary");

    // Another requirement document made current: the matrix no longer shows it.
    frame->NewChild("NewRqtCmd");
    ASSERT_NE(CurrentRqtDoc(), doc);
    boxes.seen.clear();
    form.ReportBtnClick();
    EXPECT_NE(messages().find("different than that used to generate the requirement matrix"), std::string::npos)
        << messages();
    EXPECT_EQ(runs.size(), 1u);
    ToolScriptHooks.MakeToolScriptRun.Unregister();
}

// Print writes the heading lines and one line per shown field; an empty matrix prints the headings.
TEST_F(MatrixImport, PrintingWritesTheShownRows)
{
    TMatrixForm form;
    form.Init(doc);
    const QString pdf = dir.filePath(QStringLiteral("matrix.pdf"));
    SetPrintDialogHandler([&](platform::Printer &printer) {
        printer.setOutputFormat(platform::Printer::PdfFormat);
        printer.setOutputFileName(pdf);
        return true;
    });
    form.PrintBtnClick();
    SetPrintDialogHandler(nullptr);
    EXPECT_GT(QFileInfo(pdf).size(), 1000);

    PrintHeading heading{"Plan.RQT", "All Data", "All Requirements", "Ann", "Works", "1/2/2026 10:00"};
    const std::vector<PrintLine> lines = MatrixPrintLines(form.Model(), heading);
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(lines[0].size(), 6u);
    EXPECT_EQ(lines[0][0].Text, "Requirements: ");
    EXPECT_TRUE(lines[0][0].Bold);
    EXPECT_EQ(lines[0][1].Text, "Plan.RQT  ");
    EXPECT_FALSE(lines[0][1].Bold);
    const std::size_t fields = form.Model().Columns.size();
    EXPECT_EQ(lines.size(), 4 + 3 * (fields + 1));
    EXPECT_EQ(lines[4][0].Text, "Name: ");

    MatrixModel empty;
    EXPECT_EQ(MatrixPrintLines(empty, heading).size(), 4u);
}
