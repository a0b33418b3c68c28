#include "platform/FilePath.h"
#include "help/window/HelpAuthoring.h"
#include "help/dialogs/TConditionalDlg.h"
#include "help/dialogs/TGuideDlg.h"
#include "help/dialogs/TSelectFolderForm.h"
#include "help/dialogs/TVerifyDlg.h"
#include "help/dialogs/TVerifyOptionsDlg.h"
#include "help/model/HelpDocument.h"
#include "help/storage/HelpFile.h"
#include "help/utilities/HelpOptions.h"
#include "help/window/THelpForm.h"
#include "platform/ShellOpen.h"
#include "help/HelpParts.h"
#include "runtime/files/Folders.h"
#include "runtime/messages/QtMessageBoxes.h"
#include "runtime/messages/ScriptedMessageBoxes.h"
#include "runtime/services/DialogServices.h"
#include "runtime/dialogs/ExportPictureDlg.h"
#include "runtime/dialogs/FilePickers.h"

#include "HelpTestDialogs.h"

#include <QPlainTextEdit>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeView>
#include <QUrl>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace authoringdialogstest {

using helptest::whenShown;

QString writeDocument(const QString &file, const std::function<void(HelpDocument &)> &fill)
{
    auto doc = std::make_unique<HelpDocument>();
    ResetHelpDocument(*doc);
    doc->FileName = file;
    doc->SaveRevisions = false;
    fill(*doc);
    EXPECT_EQ(WriteHelpFile(*doc), HelpSaveOutcome::Saved);
    return file;
}

void touch(const QString &path)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
}

struct Window {
    THelpForm form;
    HelpAuthoring &a;
    explicit Window(const QString &file) : a(form.authoring())
    {
        form.show();
        form.openDocument(file);
        a.setAuthoringMode(true);
    }
    QPushButton *generalButton(const char *name) const
    {
        return form.generalPage()->findChild<QPushButton *>(QString::fromLatin1(name));
    }
};

// Names by slot ("" for an empty one) and states, slots 1..8.
struct Slots {
    std::vector<std::string> names;
    std::vector<bool> states;
};

Slots slotsOf(const HelpDocument &doc, int count)
{
    Slots s;
    for (int k = 1; k <= count; ++k) {
        s.names.push_back(doc.ConditionalNameArray[std::size_t(k)]);
        s.states.push_back(doc.ConditionalStates[std::size_t(k)]);
    }
    return s;
}

TEST(ConditionalsDialog, FillsAndReadsRowsByTagLeavingGapsBelowTheCount)
{
    auto doc = std::make_unique<HelpDocument>();
    ResetHelpDocument(*doc);
    doc->ConditionalCount = 7;
    doc->ConditionalNameArray[3] = "Pro";
    doc->ConditionalNameArray[7] = "Caf\xe9";
    doc->ConditionalStates[3] = true;
    doc->ConditionalStates[5] = true; // a state without a name is kept as it is

    TConditionalDlg dlg;
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Conditionals"));
    // Every row's two controls carry its number, and the fourth column starts at row 31.
    for (int tag = 1; tag <= TConditionalDlg::kRows; ++tag) {
        ASSERT_NE(dlg.nameEditOf(tag), nullptr) << tag;
        EXPECT_EQ(dlg.nameEditOf(tag)->objectName(), QStringLiteral("Name%1Edit").arg(tag));
        EXPECT_EQ(dlg.stateCheckBoxOf(tag)->objectName(), QStringLiteral("State%1CheckBox").arg(tag));
    }
    FillConditionalDlg(dlg, *doc);
    EXPECT_EQ(dlg.nameEditOf(3)->text(), QStringLiteral("Pro"));
    EXPECT_EQ(dlg.nameEditOf(7)->text(), QStringLiteral("Caf\u00e9"));
    EXPECT_TRUE(dlg.nameEditOf(1)->text().isEmpty());
    EXPECT_TRUE(dlg.stateCheckBoxOf(3)->isChecked());
    EXPECT_TRUE(dlg.stateCheckBoxOf(5)->isChecked());
    EXPECT_FALSE(dlg.stateCheckBoxOf(7)->isChecked());

    // The author clears row 7, types rows 2 and 40 and switches 40 on.
    dlg.nameEditOf(7)->clear();
    dlg.nameEditOf(2)->setText(QStringLiteral("Lite"));
    dlg.nameEditOf(40)->setText(QStringLiteral("Last"));
    dlg.stateCheckBoxOf(40)->setChecked(true);
    ReadConditionalDlg(dlg, *doc);
    EXPECT_EQ(doc->ConditionalCount, 40);
    const Slots s = slotsOf(*doc, 8);
    EXPECT_EQ(s.names, (std::vector<std::string>{"", "Lite", "Pro", "", "", "", "", ""}));
    EXPECT_EQ(s.states, (std::vector<bool>{false, false, true, false, true, false, false, false}));
    EXPECT_EQ(doc->ConditionalNameArray[40], "Last");
    EXPECT_TRUE(doc->ConditionalStates[40]);

    // Rows 3 and 7 only: the count is 7 with 1, 2, 4, 5 and 6 empty.
    TConditionalDlg again;
    again.nameEditOf(3)->setText(QStringLiteral("Pro"));
    again.nameEditOf(7)->setText(QStringLiteral("Beta"));
    ReadConditionalDlg(again, *doc);
    EXPECT_EQ(doc->ConditionalCount, 7);
    EXPECT_EQ(slotsOf(*doc, 7).names, (std::vector<std::string>{"", "", "Pro", "", "", "", "Beta"}));
    EXPECT_TRUE(doc->ConditionalNameArray[40].empty());
    EXPECT_FALSE(doc->ConditionalStates[40]);
}

TEST(ConditionalsDialog, TheGeneralPageButtonStoresOnOkOnly)
{
    QTemporaryDir dir;
    const QString file = writeDocument(dir.filePath(QStringLiteral("Cond.tbnl")), [](HelpDocument &doc) {
        doc.ConditionalCount = 1;
        doc.ConditionalNameArray[1] = "Pro";
    });
    ScriptedMessageBoxes boxes;
    Window w(file);
    QPushButton *button = w.generalButton("ConditionalsBtn");
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->isEnabled());

    whenShown<TConditionalDlg>([](TConditionalDlg *dlg) {
        dlg->nameEditOf(1)->setText(QStringLiteral("Changed"));
        dlg->reject();
    });
    button->click();
    EXPECT_EQ(w.form.document().ConditionalNameArray[1], "Pro") << "Cancel changes nothing";

    whenShown<TConditionalDlg>([](TConditionalDlg *dlg) {
        EXPECT_EQ(dlg->nameEditOf(1)->text(), QStringLiteral("Pro"));
        dlg->nameEditOf(1)->clear();
        dlg->nameEditOf(6)->setText(QStringLiteral("Beta"));
        dlg->stateCheckBoxOf(6)->setChecked(true);
        dlg->accept();
    });
    button->click();
    const HelpDocument &doc = w.form.document();
    EXPECT_EQ(doc.ConditionalCount, 6);
    EXPECT_TRUE(doc.ConditionalNameArray[1].empty());
    EXPECT_EQ(doc.ConditionalNameArray[6], "Beta");
    EXPECT_TRUE(doc.ConditionalStates[6]);
    EXPECT_TRUE(w.form.edited());
}

TEST(VerifyOptionsDialog, ShowsEverySwitchUnderItsCaptionInOrder)
{
    TVerifyOptionsDlg dlg;
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Verify Options"));
    const QStringList shown = {"Duplicate Topic Title",
                               "Invalid Topic Condition",
                               "Invalid Tag Syntax",
                               "Invalid Link",
                               "Invalid Link Definition",
                               "Topic Without Index Words",
                               "Unused Link Definition",
                               "Unused Image",
                               "Unused Action",
                               "Unused Table",
                               "Undefined Image Reference",
                               "Undefined Parameter Reference",
                               "Undefined Action Reference",
                               "Undefined Action Topic",
                               "Unused Condition",
                               "Unused Parameter",
                               "Undefined Table Reference",
                               "Delete Unused Link Definition",
                               "Delete Unused Image",
                               "Delete Unused Action",
                               "Delete Unused Table"};
    // The boxes in reading order: down the left column, then down the right one.
    std::vector<QCheckBox *> boxes(dlg.CheckBoxes.begin(), dlg.CheckBoxes.end());
    dlg.adjustSize();
    dlg.show();
    std::stable_sort(boxes.begin(), boxes.end(),
                     [](QCheckBox *l, QCheckBox *r) { return l->x() != r->x() ? l->x() < r->x() : l->y() < r->y(); });
    QStringList captions;
    for (QCheckBox *box : boxes)
        captions.append(box->text());
    EXPECT_EQ(captions, shown);
    // Each box stands for the switch it is named after.
    EXPECT_EQ(dlg.CheckBoxes[UndefinedTableReference]->objectName(), QStringLiteral("UndefinedTableReferenceCheckBox"));
    EXPECT_EQ(dlg.CheckBoxes[UndefinedTableReference]->text(), QStringLiteral("Undefined Table Reference"));
    EXPECT_EQ(dlg.CheckBoxes[DeleteUnusedImage]->objectName(), QStringLiteral("DeleteUnusedImageCheckBox"));
    EXPECT_EQ(dlg.CheckBoxes[TopicWithoutIndexWords]->text(), QStringLiteral("Topic Without Index Words"));

    TVerifyOptionsDlg::Switches in{};
    in[UnusedTable] = 1;
    in[DeleteUnusedAction] = 1;
    dlg.setSwitches(in);
    EXPECT_TRUE(dlg.CheckBoxes[UnusedTable]->isChecked());
    EXPECT_FALSE(dlg.CheckBoxes[UnusedAction]->isChecked());
    EXPECT_EQ(dlg.switches(), in);
    dlg.close();
}

TEST(VerifyOptionsDialog, VerifyAsksFirstAndKeepsTheChoiceInTheOptionsFile)
{
    QTemporaryDir dir;
    const QString file = writeDocument(dir.filePath(QStringLiteral("Verify.tbnl")), [](HelpDocument &doc) {
        doc.TopicCount = 1;
        doc.TopicArray[1].Title = QStringLiteral("Only");
        doc.TopicArray[1].Body = QStringLiteral("%Z[x]");
    });
    const AppOptionsRecType saved = AppOptions;
    ScriptedMessageBoxes boxes;
    Window w(file);
    const auto reports = [] {
        int n = 0;
        for (QWidget *top : QApplication::topLevelWidgets())
            if (auto *dlg = qobject_cast<TVerifyDlg *>(top); dlg && dlg->isVisible())
                ++n;
        return n;
    };
    AppOptions.Verify.fill(0);
    AppOptions.Verify[UnusedTable] = 1;

    // Cancel: nothing runs and the switches stay.
    whenShown<TVerifyOptionsDlg>([](TVerifyOptionsDlg *dlg) {
        EXPECT_TRUE(dlg->CheckBoxes[UnusedTable]->isChecked());
        EXPECT_FALSE(dlg->CheckBoxes[InvalidTagSyntax]->isChecked());
        dlg->CheckBoxes[InvalidTagSyntax]->setChecked(true);
        dlg->reject();
    });
    w.a.VerifyBtn->click();
    EXPECT_EQ(reports(), 0);
    EXPECT_EQ(AppOptions.Verify[InvalidTagSyntax], 0);

    // OK: the check runs with the boxes as set, and they become the options.
    whenShown<TVerifyOptionsDlg>([](TVerifyOptionsDlg *dlg) {
        dlg->CheckBoxes[UnusedTable]->setChecked(false);
        dlg->CheckBoxes[InvalidTagSyntax]->setChecked(true);
        dlg->accept();
    });
    w.a.VerifyBtn->click();
    ASSERT_EQ(reports(), 1);
    for (QWidget *top : QApplication::topLevelWidgets())
        if (auto *dlg = qobject_cast<TVerifyDlg *>(top); dlg && dlg->isVisible()) {
            EXPECT_TRUE(dlg->Memo->toPlainText().contains(QStringLiteral("invalid tag of the form %Z[")));
            dlg->close();
        }
    TVerifyOptionsDlg::Switches expected{};
    expected[InvalidTagSyntax] = 1;
    EXPECT_EQ(AppOptions.Verify, expected);

    // The options file carries them to the next run.
    const QString options = dir.filePath(QStringLiteral("TobrinelRT.ini"));
    ASSERT_TRUE(SaveHelpOptions(options));
    AppOptions = FactoryHelpOptions();
    ASSERT_TRUE(LoadHelpOptions(options));
    EXPECT_EQ(AppOptions.Verify, expected);
    whenShown<TVerifyOptionsDlg>([](TVerifyOptionsDlg *dlg) {
        EXPECT_TRUE(dlg->CheckBoxes[InvalidTagSyntax]->isChecked());
        EXPECT_FALSE(dlg->CheckBoxes[UnusedTable]->isChecked());
        dlg->reject();
    });
    w.a.VerifyBtn->click();
    AppOptions = saved;
}

// Replaces the desktop's opener for the life of the object, recording the local files it would open.
struct RecordedOpens {
    QStringList opened;
    platform::ShellOpener previous;
    RecordedOpens()
    {
        previous = platform::setShellOpener([this](const QString &target) {
            opened.append(QUrl(target).toLocalFile());
            return true;
        });
    }
    ~RecordedOpens() { platform::setShellOpener(previous); }
};

TEST(GuidesDialog, ListsLongerNamesWithoutExtensionAndOpensTheDoubleClickedOne)
{
    QTemporaryDir dir;
    const QString guides = dir.filePath(QStringLiteral("Documents and Guides"));
    ASSERT_TRUE(QDir().mkpath(guides + QStringLiteral("/Samples.v2")));
    for (const char *name : {"Tutorial.html", "Manual.pdf", "ab", "a.b", "run.sh", "x"})
        touch(guides + QLatin1Char('/') + QString::fromLatin1(name));
    ScriptedMessageBoxes boxes;
    RecordedOpens opens;

    TGuideDlg dlg(guides);
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Documents and Guides (Double-click To View)"));
    QStringList shown;
    for (int k = 0; k < dlg.GuideListBox->count(); ++k)
        shown.append(dlg.GuideListBox->item(k)->text());
    EXPECT_EQ(shown, (QStringList{"a", "Manual", "run", "Samples", "Tutorial"}));
    ASSERT_EQ(dlg.paths.size(), shown.size());
    EXPECT_EQ(dlg.paths.at(1), QDir(guides).absoluteFilePath(QStringLiteral("Manual.pdf")));

    // Nothing selected: nothing opens.
    dlg.GuideListBoxDblClick();
    EXPECT_TRUE(opens.opened.isEmpty());

    // A program file is refused with a message and the list stays.
    dlg.GuideListBox->setCurrentRow(2);
    dlg.GuideListBoxDblClick();
    EXPECT_TRUE(opens.opened.isEmpty());
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_TRUE(BoxRequestText(boxes.last()).contains(QStringLiteral("run.sh")));
    // Said as a refusal, with what the file is: the desktop was never asked.
    EXPECT_TRUE(BoxRequestText(boxes.last()).contains(QStringLiteral("was refused: it is a program or script file")))
        << BoxRequestText(boxes.last()).toStdString();
    EXPECT_FALSE(BoxRequestText(boxes.last()).contains(QStringLiteral("could not open")))
        << BoxRequestText(boxes.last()).toStdString();
    EXPECT_EQ(dlg.result(), 0);

    dlg.GuideListBox->setCurrentRow(1);
    dlg.GuideListBoxDblClick();
    EXPECT_EQ(opens.opened, (QStringList{dlg.paths.at(1)}));
    EXPECT_EQ(dlg.result(), int(QDialog::Accepted)) << "the list closes after opening";

    TGuideDlg missing(dir.filePath(QStringLiteral("No Such Folder")));
    EXPECT_EQ(missing.GuideListBox->count(), 0);
}

TEST(GuidesDialog, TheGeneralPageButtonListsTheFolderBesideTheProgram)
{
    QTemporaryDir dir;
    ASSERT_TRUE(QDir().mkpath(dir.filePath(QStringLiteral("Documents and Guides"))));
    touch(dir.filePath(QStringLiteral("Documents and Guides/Manual.pdf")));
    SetProgramFilePath(dir.filePath(QStringLiteral("TobrinelRT")));
    const QString file = writeDocument(dir.filePath(QStringLiteral("Guides.tbnl")), [](HelpDocument &) {});
    ScriptedMessageBoxes boxes;
    RecordedOpens opens;
    {
        Window w(file);
        QPushButton *button = w.generalButton("GuidesBtn");
        ASSERT_NE(button, nullptr);
        EXPECT_TRUE(button->isEnabled());
        whenShown<TGuideDlg>([](TGuideDlg *dlg) {
            ASSERT_EQ(dlg->GuideListBox->count(), 1);
            EXPECT_EQ(dlg->GuideListBox->item(0)->text(), QStringLiteral("Manual"));
            dlg->GuideListBox->setCurrentRow(0);
            emit dlg->GuideListBox->itemDoubleClicked(dlg->GuideListBox->item(0));
        });
        button->click();
    }
    SetProgramFilePath(QString());
    EXPECT_EQ(opens.opened,
              (QStringList{QDir(dir.path()).absoluteFilePath(QStringLiteral("Documents and Guides/Manual.pdf"))}));
}

// One use of Select Folder: what the form shows at the start, what the user does, what comes back.
struct FolderCase {
    const char *name;
    QString start;
    bool clearOnCancel;
    std::function<void(TSelectFolderForm *)> user;
    QString expected;
    bool uncAtStart;
    QString folderAtStart; // the tree's folder at the start (tree mode)
    int message;           // the message number shown, 0 for none
};

TEST(SelectFolderForm, BothModesAndEveryEnding)
{
    QTemporaryDir dir;
    const QString here = QDir(dir.path()).canonicalPath();
    const QString home = QDir::homePath();
    const QString missing = here + QStringLiteral("/missing");
    const auto ok = [](TSelectFolderForm *f) { f->accept(); };
    const auto cancel = [](TSelectFolderForm *f) { f->reject(); };
    const auto typed = [](const QString &text) {
        return [text](TSelectFolderForm *f) {
            f->UNCBtn->click();
            f->UNCFolderPath->setText(text);
            f->accept();
        };
    };
    const std::vector<FolderCase> cases = {
        {"a network path opens the typed mode and is kept",
         QStringLiteral("\\\\server\\share"),
         true,
         ok,
         QStringLiteral("\\\\server\\share"),
         true,
         {},
         0},
        {"a typed path without the leading backslashes", here, true, typed(QStringLiteral("server\\share")), QString(),
         false, here, 32},
        {"a typed relative folder", here, false, typed(QStringLiteral("relative/folder")), QString(), false, here, 32},
        {"a typed absolute path", here, true, typed(QStringLiteral("/mnt/shared")), QStringLiteral("/mnt/shared"),
         false, here, 0},
        {"a typed resource path is no folder", here, true, typed(QStringLiteral(":/icons")), QString(), false, here,
         32},
        {"an existing folder", here + QLatin1Char('/'), true, ok, here, false, here, 0},
        {"a missing folder starts at home", missing, true, ok, home, false, home, 0},
        {"a Windows drive path starts at home", QStringLiteral("C:\\Data"), true, ok, home, false, home, 0},
        {"Drive Letter goes to the home folder",
         QStringLiteral("\\\\server\\share"),
         true,
         [](TSelectFolderForm *f) {
             f->DriveBtn->click();
             f->accept();
         },
         home,
         true,
         {},
         0},
        {"Cancel clears when asked", here, true, cancel, QString(), false, here, 0},
        {"Cancel hands the start back otherwise", missing, false, cancel, missing, false, home, 0},
    };
    const QString currentBefore = QDir::currentPath();
    for (const FolderCase &c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedMessageBoxes boxes;
        whenShown<TSelectFolderForm>([&c](TSelectFolderForm *f) {
            EXPECT_EQ(f->windowTitle(), QStringLiteral("Select Folder"));
            EXPECT_EQ(f->uncMode(), c.uncAtStart);
            EXPECT_EQ(f->UNCFolderPath->isVisibleTo(f), c.uncAtStart);
            EXPECT_EQ(f->DirectoryListBox->isVisibleTo(f), !c.uncAtStart);
            EXPECT_EQ(f->NewFolderBtn->isVisibleTo(f), !c.uncAtStart);
            if (c.uncAtStart)
                EXPECT_EQ(f->UNCFolderPath->text(), c.start);
            else
                EXPECT_EQ(f->currentFolder(), c.folderAtStart);
            c.user(f);
        });
        EXPECT_EQ(ChooseFolder(c.start, c.clearOnCancel), c.expected);
        if (c.message == 0) {
            EXPECT_EQ(boxes.count(), 0u);
        } else {
            ASSERT_EQ(boxes.count(), 1u);
            EXPECT_TRUE(BoxRequestText(boxes.last()).startsWith(QStringLiteral("INVALID UNC PATH.")));
        }
        EXPECT_EQ(QDir::currentPath(), currentBefore) << "the process's folder never moves";
    }
}

TEST(SelectFolderForm, NewFolderMakesItInsideTheFolderShown)
{
    QTemporaryDir dir;
    const QString here = QDir(dir.path()).canonicalPath();
    touch(here + QStringLiteral("/blocker"));
    ScriptedMessageBoxes boxes;
    TSelectFolderForm form;
    form.setUp(here);
    ASSERT_EQ(form.currentFolder(), here);

    // Through the "Create New Folder" question, missing parents included.
    whenShown<TFolderNameDlg>([](TFolderNameDlg *dlg) {
        EXPECT_EQ(dlg->windowTitle(), QStringLiteral("Create New Folder"));
        dlg->NameEdit->setText(QStringLiteral("Reports/2026"));
        dlg->accept();
    });
    form.NewFolderBtn->click();
    EXPECT_TRUE(QFileInfo(here + QStringLiteral("/Reports/2026")).isDir());
    EXPECT_EQ(form.currentFolder(), here) << "the folder shown stays";
    EXPECT_EQ(boxes.count(), 0u);

    // Cancel makes nothing.
    whenShown<TFolderNameDlg>([](TFolderNameDlg *dlg) {
        dlg->NameEdit->setText(QStringLiteral("Never"));
        dlg->reject();
    });
    form.NewFolderBtn->click();
    EXPECT_FALSE(QFileInfo::exists(here + QStringLiteral("/Never")));

    // A file in the way: message 33.
    EXPECT_FALSE(form.CreateFolder(QStringLiteral("blocker/inner")));
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_TRUE(BoxRequestText(boxes.last()).startsWith(QStringLiteral("CANNOT CREATE FOLDER.")));

    // The new folder can be chosen at once.
    form.setCurrentFolder(here + QStringLiteral("/Reports/2026"));
    EXPECT_EQ(form.chosenFolder(), here + QStringLiteral("/Reports/2026"));
}

TEST(SelectFolderForm, ExportPicturesFolderButtonUsesItWhenTheProgramInstallsIt)
{
    QTemporaryDir dir;
    const QString here = QDir(dir.path()).canonicalPath();
    // The help program's parts put its own window in place of the file dialog's folder mode.
    auto &chooser = DialogHooks.chooseFolder;
    const auto previous = chooser.Replace(nullptr);
    RegisterHelpParts();
    ASSERT_TRUE(chooser.Available());
    ScriptedMessageBoxes boxes;
    TExportPictureDlg export_;
    export_.SetChoice({platform::FilePath::fromFileSystem("/nowhere/chart.bmp"), 2});
    whenShown<TSelectFolderForm>([here](TSelectFolderForm *f) {
        f->setCurrentFolder(here);
        f->accept();
    });
    export_.FolderBtn->click();
    EXPECT_EQ(export_.PathEdit->text(), here + QStringLiteral("/ImageFile.gif"));

    // Cancel: the chooser is asked to clear, and the path stays as it was.
    whenShown<TSelectFolderForm>([](TSelectFolderForm *f) { f->reject(); });
    export_.FolderBtn->click();
    EXPECT_EQ(export_.PathEdit->text(), here + QStringLiteral("/ImageFile.gif"));

    // A network path typed in comes back in its own form.
    whenShown<TSelectFolderForm>([](TSelectFolderForm *f) {
        f->UNCBtn->click();
        f->UNCFolderPath->setText(QStringLiteral("\\\\server\\pictures"));
        f->accept();
    });
    export_.FolderBtn->click();
    EXPECT_EQ(export_.PathEdit->text(), QStringLiteral("\\\\server\\pictures\\ImageFile.gif"));
    chooser.Replace(previous);

    // Without a cancel-clears request, the stored start comes back unchanged.
    chooser.Replace([](const QString &start, bool clear) {
        EXPECT_FALSE(clear);
        return start;
    });
    const platform::FilePath stored = platform::FilePath::fromRecorded("C:\\Stored\\Form");
    EXPECT_EQ(SelectFolder(stored, false), stored);
    chooser.Replace(previous);
}

} // namespace authoringdialogstest
