#include "help/window/HelpAuthoring.h"
#include "help/control/HelpParameters.h"
#include "help/dialogs/TDefaultDlg.h"
#include "help/dialogs/TParameterFileDlg.h"
#include "help/model/HelpDocument.h"
#include "help/model/HelpViewState.h"
#include "help/navigation/HelpNavigation.h"
#include "help/render/HelpRender.h"
#include "help/storage/HelpFile.h"
#include "help/utilities/HelpOptions.h"
#include "help/window/HelpPrinting.h"
#include "help/window/THelpForm.h"
#include "platform/CodePage.h"
#include "runtime/files/Folders.h"
#include "runtime/messages/QtMessageBoxes.h"
#include "runtime/messages/ScriptedMessageBoxes.h"
#include "runtime/dialogs/TFontDlg.h"

#include "HelpTestDialogs.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QHeaderView>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace helpdefaultstest {

using helptest::whenShown;

QString writeDocument(const QString &file, const std::function<void(HelpDocument &)> &fill)
{
    auto doc = std::make_unique<HelpDocument>();
    ResetHelpDocument(*doc);
    doc->FileName = file;
    doc->SaveRevisions = false;
    const int n = ++doc->TopicCount;
    doc->TopicArray[n].Title = QStringLiteral("Welcome");
    doc->TopicArray[n].Body = QStringLiteral("Welcome to the guide: %B[bold words] and plain ones.");
    doc->TopicArray[n].ID = "Contents";
    doc->TopicArray[n].Keywords[1] = QStringLiteral("greeting");
    fill(*doc);
    EXPECT_EQ(WriteHelpFile(*doc), HelpSaveOutcome::Saved);
    return file;
}

// The document as its file holds it now.
std::unique_ptr<HelpDocument> reread(const QString &file)
{
    auto doc = std::make_unique<HelpDocument>();
    ResetHelpDocument(*doc);
    doc->FileName = file;
    EXPECT_EQ(ReadHelpFile(*doc), HelpReadOutcome::Read);
    return doc;
}

// The help window with the document open; the program's folder is the test's own.
struct Window {
    QTemporaryDir dir;
    QString file;
    std::unique_ptr<THelpForm> form;
    explicit Window(const std::function<void(HelpDocument &)> &fill = [](HelpDocument &) {})
    {
        SetProgramFilePath(dir.filePath(QStringLiteral("TobrinelRT")));
        file = writeDocument(dir.filePath(QStringLiteral("Guide.tbnl")), fill);
        form = std::make_unique<THelpForm>();
        form->show();
        form->openDocument(file);
    }
    ~Window()
    {
        form.reset();
        SetProgramFilePath(QString());
    }
    HelpDocument &doc() { return form->editableDocument(); }
    // Runs Defaults from the General page's button, `act` working the dialog.
    void defaults(const std::function<void(TDefaultDlg *)> &act)
    {
        form->authoring().setAuthoringMode(true);
        form->pageControl()->setCurrentIndex(3);
        auto *button = form->generalPage()->findChild<QPushButton *>(QStringLiteral("DefaultsBtn"));
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(button->isEnabled());
        whenShown<TDefaultDlg>(act);
        button->click();
    }
};

// A control's value as text, and setting it from text: check boxes and radio buttons "1" or "0",
// the others their number or text.
QString controlValue(const QWidget *w)
{
    if (auto *box = qobject_cast<const QCheckBox *>(w))
        return box->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
    if (auto *radio = qobject_cast<const QRadioButton *>(w))
        return radio->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
    if (auto *spin = qobject_cast<const QSpinBox *>(w))
        return QString::number(spin->value());
    if (auto *edit = qobject_cast<const QLineEdit *>(w))
        return edit->text();
    if (auto *list = qobject_cast<const QComboBox *>(w))
        return list->currentText();
    return QStringLiteral("?");
}

void setControl(QWidget *w, const QString &value)
{
    if (auto *box = qobject_cast<QCheckBox *>(w))
        box->setChecked(value == QStringLiteral("1"));
    else if (auto *spin = qobject_cast<QSpinBox *>(w))
        spin->setValue(value.toInt());
    else if (auto *edit = qobject_cast<QLineEdit *>(w))
        edit->setText(value);
    else if (auto *list = qobject_cast<QComboBox *>(w))
        list->setCurrentIndex(list->findText(value));
}

// One control and the setting it shows: the value the document starts with and the one the
// author gives it.
struct Setting {
    QString control;
    QString first;
    QString second;
    std::function<QString(const HelpDocument &)> get;
    std::function<void(HelpDocument &, const QString &)> set;
};

Setting flag(const char *control, bool HelpDocument::*field, bool first)
{
    return {QString::fromLatin1(control), first ? QStringLiteral("1") : QStringLiteral("0"),
            first ? QStringLiteral("0") : QStringLiteral("1"),
            [field](const HelpDocument &d) { return (d.*field) ? QStringLiteral("1") : QStringLiteral("0"); },
            [field](HelpDocument &d, const QString &v) { d.*field = v == QStringLiteral("1"); }};
}

Setting number(const char *control, std::int16_t HelpDocument::*field, int first, int second)
{
    return {QString::fromLatin1(control), QString::number(first), QString::number(second),
            [field](const HelpDocument &d) { return QString::number(d.*field); },
            [field](HelpDocument &d, const QString &v) { d.*field = static_cast<std::int16_t>(v.toInt()); }};
}

Setting text(const char *control, std::string HelpDocument::*field, const char *first, const char *second)
{
    return {QString::fromLatin1(control), QString::fromLatin1(first), QString::fromLatin1(second),
            [field](const HelpDocument &d) { return platform::fromCp1252(d.*field); },
            [field](HelpDocument &d, const QString &v) { d.*field = platform::toCp1252(v); }};
}

Setting present(const char *control, PreCompiledIndex HelpDocument::*field)
{
    return {QString::fromLatin1(control), QStringLiteral("0"), QStringLiteral("1"),
            [field](const HelpDocument &d) { return (d.*field).present ? QStringLiteral("1") : QStringLiteral("0"); },
            [field](HelpDocument &d, const QString &v) { (d.*field).present = v == QStringLiteral("1"); }};
}

std::vector<Setting> everySetting()
{
    std::vector<Setting> rows = {
        flag("SaveRevisionsCheckBox", &HelpDocument::SaveRevisions, false),
        flag("UnderlineLinksCheckBox", &HelpDocument::UnderlineLinks, true),
        flag("UnderlineActionsCheckBox", &HelpDocument::UnderlineActions, false),
        flag("HideIndexCheckBox", &HelpDocument::HideIndex, false),
        flag("NoResizeCheckBox", &HelpDocument::OpenNoResize, true),
        flag("NoMinimizeCheckBox", &HelpDocument::OpenNoMinimize, false),
        flag("BackCheckBox", &HelpDocument::IncludeBack, true),
        flag("ForwardCheckBox", &HelpDocument::IncludeForward, false),
        flag("FindCheckBox", &HelpDocument::IncludeFind, true),
        flag("FontCheckBox", &HelpDocument::IncludeFont, false),
        flag("OpenCheckBox", &HelpDocument::IncludeOpen, true),
        flag("PrintCheckBox", &HelpDocument::IncludePrint, false),
        flag("AboutCheckBox", &HelpDocument::IncludeAbout, true),
        present("MacOSXIndexCheckBox", &HelpDocument::PreCompiledIndexMacOSX),
        present("WindowsIndexCheckBox", &HelpDocument::PreCompiledIndexWindows),
        number("HeightEdit", &HelpDocument::WindowHeight, 480, 1999),
        number("WidthEdit", &HelpDocument::WindowWidth, 700, 400),
        number("TopEdit", &HelpDocument::WindowTop, 0, 1000),
        number("LeftEdit", &HelpDocument::WindowLeft, 33, 12),
        number("ImageSizeLimitEdit", &HelpDocument::ImageSizeLimit, 9, 999),
        number("MacSizeEdit", &HelpDocument::MacintoshSize, 14, 18),
        text("MacFontEdit", &HelpDocument::MacintoshFont, "Helvetica", "Gen\xe8va"),
        text("ParameterFileEdit", &HelpDocument::ParameterFile, "", "Site.prm"),
    };
    const char *colors[][2] = {{"Red", "Dark Blue"}, {"Black", "Light Gray"}};
    for (int k = 0; k < TDefaultDlg::kStyleRows; ++k) {
        const QString row = k == 0 ? QStringLiteral("Header") : QString::number(k);
        const std::size_t entry = std::size_t(k + 1);
        for (const auto &flag : {std::pair{"Bold", &CustomTagData::Bold}, std::pair{"Italic", &CustomTagData::Italic},
                                 std::pair{"Underline", &CustomTagData::Underline}}) {
            const char *const name = flag.first;
            const auto member = flag.second;
            const bool first = (k + std::strlen(name)) % 2 == 0;
            rows.push_back({QStringLiteral("%1%2CheckBox").arg(QString::fromLatin1(name), row),
                            first ? QStringLiteral("1") : QStringLiteral("0"),
                            first ? QStringLiteral("0") : QStringLiteral("1"),
                            [entry, member](const HelpDocument &d) {
                                return d.CustomTagArray[entry].*member ? QStringLiteral("1") : QStringLiteral("0");
                            },
                            [entry, member](HelpDocument &d, const QString &v) {
                                d.CustomTagArray[entry].*member = v == QStringLiteral("1");
                            }});
        }
        rows.push_back(
            {QStringLiteral("Color%1ComboBox").arg(row), QString::fromLatin1(colors[k % 2][0]),
             QString::fromLatin1(colors[k % 2][1]),
             [entry](const HelpDocument &d) { return platform::fromCp1252(d.CustomTagArray[entry].Color); },
             [entry](HelpDocument &d, const QString &v) { d.CustomTagArray[entry].Color = platform::toCp1252(v); }});
        if (k > 0)
            rows.push_back(
                {QStringLiteral("Name%1").arg(k), QStringLiteral("Style%1").arg(k), QStringLiteral("Renamed%1").arg(k),
                 [entry](const HelpDocument &d) { return platform::fromCp1252(d.CustomTagArray[entry].TagName); },
                 [entry](HelpDocument &d, const QString &v) {
                     d.CustomTagArray[entry].TagName = platform::toCp1252(v);
                 }});
    }
    return rows;
}

TEST(HelpDefaults, EveryControlShowsItsSettingAndOkStoresTheAuthorsChoice)
{
    const std::vector<Setting> rows = everySetting();
    Window w([&](HelpDocument &doc) {
        for (const Setting &s : rows)
            s.set(doc, s.first);
    });
    ScriptedMessageBoxes boxes;
    w.defaults([&](TDefaultDlg *dlg) {
        EXPECT_EQ(dlg->windowTitle(), QStringLiteral("Defaults"));
        EXPECT_EQ(dlg->size(), QSize(751, 511));
        for (const Setting &s : rows) {
            QWidget *control = dlg->findChild<QWidget *>(s.control);
            ASSERT_NE(control, nullptr) << s.control.toStdString();
            EXPECT_EQ(controlValue(control), s.first) << s.control.toStdString();
            setControl(control, s.second);
        }
        dlg->OKBtn->click();
    });
    for (const Setting &s : rows)
        EXPECT_EQ(s.get(w.doc()), s.second) << s.control.toStdString();
    EXPECT_TRUE(w.form->edited());

    // Cancel keeps the document as it is.
    w.defaults([&](TDefaultDlg *dlg) {
        for (const Setting &s : rows)
            setControl(dlg->findChild<QWidget *>(s.control), s.first);
        dlg->CancelBtn->click();
    });
    for (const Setting &s : rows)
        EXPECT_EQ(s.get(w.doc()), s.second) << s.control.toStdString();
    EXPECT_EQ(boxes.count(), 0u);
}

TEST(HelpDefaults, LimitsAndOddStoredValuesComeBackSound)
{
    Window w([](HelpDocument &doc) {
        doc.CustomTagArray[1].Color = "Mauve"; // not one of the 23 names
        doc.CustomTagArray[4].Color = "red";   // names are compared with their case
        doc.WindowHeight = 300;                // below what the size field takes
    });
    ScriptedMessageBoxes boxes;
    w.defaults([](TDefaultDlg *dlg) {
        EXPECT_EQ(dlg->ColorComboBoxes[0]->currentText(), QStringLiteral("Black"));
        EXPECT_EQ(dlg->ColorComboBoxes[3]->currentText(), QStringLiteral("Black"));
        EXPECT_EQ(dlg->ColorComboBoxes[0]->count(), 23);
        EXPECT_EQ(dlg->HeightEdit->value(), 400);
        EXPECT_EQ(dlg->ImageSizeLimitEdit->maximum(), 999);
        EXPECT_EQ(dlg->ImageSizeLimitEdit->minimum(), 9);
        EXPECT_EQ(dlg->TopEdit->maximum(), 1000);
        EXPECT_EQ(dlg->NameEdits[1]->maxLength(), 14);
        dlg->NameEdits[1]->setText(QStringLiteral("AVeryLongStyleName"));
        dlg->MacSizeEdit->setText(QStringLiteral("twelve"));
        EXPECT_TRUE(dlg->ReopenLastProjectCheckBox->isHidden());
        EXPECT_TRUE(dlg->PreferencesLabel->isHidden());
        dlg->OKBtn->click();
    });
    EXPECT_EQ(w.doc().CustomTagArray[1].Color, "Black");
    EXPECT_EQ(w.doc().CustomTagArray[4].Color, "Black");
    EXPECT_EQ(w.doc().CustomTagArray[2].TagName, "AVeryLongStyle");
    EXPECT_EQ(w.doc().MacintoshSize, 0) << "a size that is not a number";
    EXPECT_EQ(w.doc().WindowHeight, 400);
}

TEST(HelpDefaults, WindowPlaceAndSizeChoicesAreOneOfTheirGroup)
{
    struct Case {
        bool center, topRight;
        const char *shown;
        const char *clicked;
        bool centerAfter, topRightAfter;
    };
    const Case cases[] = {
        {true, true, "CenterBtn", "TopRightBtn", false, true},
        {false, true, "TopRightBtn", "AtPositionBtn", false, false},
        {false, false, "AtPositionBtn", "CenterBtn", true, false},
    };
    for (const Case &c : cases) {
        Window w([&](HelpDocument &doc) {
            doc.OpenCenter = c.center;
            doc.OpenTopRight = c.topRight;
            doc.OpenFullScreen = c.center;
        });
        w.defaults([&](TDefaultDlg *dlg) {
            EXPECT_TRUE(dlg->findChild<QRadioButton *>(QString::fromLatin1(c.shown))->isChecked()) << c.shown;
            EXPECT_EQ(dlg->FullScreenBtn->isChecked(), c.center);
            EXPECT_EQ(dlg->SizeBtn->isChecked(), !c.center);
            dlg->findChild<QRadioButton *>(QString::fromLatin1(c.clicked))->setChecked(true);
            (c.center ? dlg->SizeBtn : dlg->FullScreenBtn)->setChecked(true);
            dlg->OKBtn->click();
        });
        EXPECT_EQ(w.doc().OpenCenter, c.centerAfter) << c.clicked;
        EXPECT_EQ(w.doc().OpenTopRight, c.topRightAfter) << c.clicked;
        EXPECT_EQ(w.doc().OpenFullScreen, !c.center);
    }
}

TEST(HelpDefaults, CustomTitlesAndTheHiddenIndexShapeThePagesAfterOk)
{
    Window w;
    const QTabWidget *pages = w.form->pageControl();
    auto *search = w.form->findChild<QLabel *>(QStringLiteral("SearchLabel"));
    ASSERT_NE(search, nullptr);
    w.defaults([](TDefaultDlg *dlg) {
        EXPECT_EQ(dlg->customTitles(), QStringLiteral("$|~$|~"));
        dlg->CustomContents->setText(QStringLiteral("Inhalt"));
        dlg->CustomIndex->setText(QStringLiteral("Stichwort"));
        dlg->CustomSearch->setText(QStringLiteral("Suche"));
        dlg->OKBtn->click();
    });
    EXPECT_EQ(w.doc().CustomTitles, QStringLiteral("Inhalt$|~Stichwort$|~Suche"));
    EXPECT_EQ(pages->tabText(0), QStringLiteral("Inhalt"));
    EXPECT_EQ(pages->tabText(1), QStringLiteral("Stichwort"));
    EXPECT_EQ(search->text(), QStringLiteral("Suche"));
    EXPECT_TRUE(pages->isTabVisible(1));

    w.defaults([](TDefaultDlg *dlg) {
        EXPECT_EQ(dlg->CustomIndex->text(), QStringLiteral("Stichwort"));
        dlg->CustomContents->clear();
        dlg->HideIndexCheckBox->setChecked(true);
        dlg->OKBtn->click();
    });
    EXPECT_EQ(pages->tabText(0), QStringLiteral("Contents")) << "an empty title keeps the page's own";
    EXPECT_FALSE(pages->isTabVisible(1));
}

TEST(HelpDefaults, TheLastHelpFileIsRememberedOnlyWhileItWas)
{
    const std::string before = AppOptions.LastOpenedDocument;
    for (const bool remembered : {true, false}) {
        Window w;
        AppOptions.LastOpenedDocument = remembered ? "Elsewhere" : "";
        w.defaults([&](TDefaultDlg *dlg) {
            EXPECT_EQ(dlg->ReopenLastProjectCheckBox->isChecked(), remembered);
            dlg->OKBtn->click();
        });
        EXPECT_EQ(AppOptions.LastOpenedDocument,
                  remembered ? platform::toCp1252(QFileInfo(w.file).absolutePath() + QStringLiteral("/Guide"))
                             : std::string());
    }
    AppOptions.LastOpenedDocument = before;
}

TEST(HelpDefaults, ReadOnlyChangeWritesTheDocumentOnceWithEverySettingOfThatOk)
{
    Window w;
    const std::int32_t revision = w.doc().Revision;
    const QByteArray bytes = [&] {
        QFile f(w.file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    w.defaults([](TDefaultDlg *dlg) { dlg->OKBtn->click(); });
    EXPECT_EQ(w.doc().Revision, revision) << "nothing changed that asks for a write";
    QFile same(w.file);
    ASSERT_TRUE(same.open(QIODevice::ReadOnly));
    EXPECT_EQ(same.readAll(), bytes);

    w.defaults([](TDefaultDlg *dlg) {
        dlg->ReadOnlyCheckBox->setChecked(true);
        dlg->CustomContents->setText(QStringLiteral("Inhalt"));
        dlg->NameEdits[2]->setText(QStringLiteral("Warning"));
        dlg->OKBtn->click();
    });
    EXPECT_EQ(w.doc().Revision, revision + 1);
    EXPECT_FALSE(w.form->authoring().SaveFileBtn->isEnabled());
    // The grey buttons say why, and so does the status line while the author works.
    for (QPushButton *b : {w.form->authoring().SaveFileBtn, w.form->authoring().SaveAsBtn}) {
        EXPECT_TRUE(b->toolTip().contains(QStringLiteral("read-only"))) << b->toolTip().toStdString();
        EXPECT_TRUE(b->toolTip().contains(QStringLiteral("\"Read Only\" under Defaults")));
    }
    w.form->authoring().setAuthoringMode(true);
    EXPECT_TRUE(w.form->statusText().contains(QStringLiteral("read-only"))) << w.form->statusText().toStdString();
    w.form->authoring().setAuthoringMode(false);
    EXPECT_FALSE(w.form->statusText().contains(QStringLiteral("read-only")));
    {
        const auto stored = reread(w.file);
        EXPECT_TRUE(stored->ReadOnly);
        // A ReadOnly document is not saved again by itself: what the same OK changed is in the file.
        EXPECT_EQ(stored->CustomTitles, QStringLiteral("Inhalt$|~$|~"));
        EXPECT_EQ(stored->CustomTagArray[3].TagName, "Warning");
    }

    w.defaults([](TDefaultDlg *dlg) {
        dlg->ReadOnlyCheckBox->setChecked(false);
        dlg->OKBtn->click();
    });
    EXPECT_EQ(w.doc().Revision, revision + 2);
    EXPECT_TRUE(w.form->authoring().SaveFileBtn->isEnabled());
    EXPECT_TRUE(w.form->authoring().SaveFileBtn->toolTip().isEmpty());
    EXPECT_FALSE(reread(w.file)->ReadOnly);
}

TEST(HelpDefaults, ParameterFileEditorWritesOnlyPlainNamesInTheProgramsFolder)
{
    struct Case {
        const char *typed;
        const char *written;   // the file name expected in the program's folder; null: nothing written
        const char *parameter; // the document's parameter file afterwards
        bool accept;           // OK in the editor
    };
    const Case cases[] = {
        {"", "Tobrinel.prm", "Tobrinel.prm", true},    {"Site.prm", "Site.prm", "Site.prm", true},
        {"Site.prm", nullptr, "Site.prm", false},      {"../escape.prm", nullptr, "Old.prm", true},
        {"sub/inner.prm", nullptr, "Old.prm", true},   {"/tmp/absolute.prm", nullptr, "Old.prm", true},
        {"C:\\windows.prm", nullptr, "Old.prm", true}, {"..", nullptr, "Old.prm", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        Window w([](HelpDocument &doc) { doc.ParameterFile = "Old.prm"; });
        const QDir folder = QFileInfo(ProgramFilePath()).absoluteDir();
        const QStringList before = folder.entryList(QDir::Files);
        ScriptedMessageBoxes boxes;
        const bool plain = c.parameter != std::string("Old.prm");
        w.defaults([&](TDefaultDlg *dlg) {
            dlg->ParameterFileEdit->setText(QString::fromLatin1(c.typed));
            if (plain)
                whenShown<TParameterFileDlg>([&](TParameterFileDlg *editor) {
                    EXPECT_TRUE(editor->windowTitle().startsWith(QStringLiteral("Parameter File: ")));
                    EXPECT_TRUE(editor->windowTitle().endsWith(QString::fromLatin1(c.parameter)));
                    editor->Memo->setPlainText(QStringLiteral("$$Edition$$ = Pro\n$$Beta$$ = true"));
                    (c.accept ? editor->OKBtn : editor->CancelBtn)->click();
                });
            dlg->EditParameterFileBtn->click();
            EXPECT_EQ(w.doc().ParameterFile, c.parameter) << "taken at once";
            // Defaults itself ends with Cancel: the name stays taken all the same.
            dlg->CancelBtn->click();
        });
        EXPECT_EQ(w.doc().ParameterFile, c.parameter);
        EXPECT_EQ(boxes.count(), plain ? 0u : 1u);
        if (!plain) {
            EXPECT_TRUE(BoxRequestText(boxes.last()).contains(QString::fromLatin1(c.typed)));
        }
        QStringList after = folder.entryList(QDir::Files);
        if (c.written) {
            EXPECT_EQ(after.size(), before.size() + 1);
            EXPECT_TRUE(after.contains(QString::fromLatin1(c.written)));
            // What the editor wrote is what the window reads as parameters.
            w.form->ReadParameterFile();
            std::string value;
            EXPECT_TRUE(GetParameterValue(w.form->viewState(), "$$Edition$$", value));
            EXPECT_EQ(value, "Pro");
            EXPECT_TRUE(GetParameterValue(w.form->viewState(), "$$Beta$$", value));
            EXPECT_EQ(value, "true");
        } else {
            EXPECT_EQ(after, before);
        }
        EXPECT_FALSE(QFileInfo::exists(QStringLiteral("/tmp/absolute.prm")));
    }
}

TEST(HelpDefaults, OkTakesOnlyAPlainParameterFileName)
{
    Window w([](HelpDocument &doc) { doc.ParameterFile = "Old.prm"; });
    ScriptedMessageBoxes boxes;
    w.defaults([&](TDefaultDlg *dlg) {
        for (const char *unsafe : {"../x.prm", "sub/x.prm", "/etc/passwd", "D:x.prm"}) {
            dlg->ParameterFileEdit->setText(QString::fromLatin1(unsafe));
            dlg->OKBtn->click();
            EXPECT_TRUE(dlg->isVisible()) << unsafe;
            EXPECT_EQ(w.doc().ParameterFile, "Old.prm") << unsafe;
        }
        dlg->ParameterFileEdit->setText(QStringLiteral("Site.prm"));
        dlg->OKBtn->click();
    });
    EXPECT_EQ(boxes.count(), 4u);
    EXPECT_EQ(w.doc().ParameterFile, "Site.prm");
    w.defaults([](TDefaultDlg *dlg) {
        dlg->ParameterFileEdit->clear();
        dlg->OKBtn->click();
    });
    EXPECT_EQ(w.doc().ParameterFile, "") << "none at all is taken";
    EXPECT_EQ(boxes.count(), 4u);
}

TEST(HelpDefaults, ParameterEditorShowsTheFileItEdits)
{
    Window w;
    {
        QFile prm(QFileInfo(ProgramFilePath()).absoluteDir().filePath(QStringLiteral("Tobrinel.prm")));
        ASSERT_TRUE(prm.open(QIODevice::WriteOnly));
        prm.write("$$Edition$$ = Home\r$$Port$$ = 80\r");
    }
    QString shown;
    w.defaults([&](TDefaultDlg *dlg) {
        dlg->ParameterFileEdit->clear();
        whenShown<TParameterFileDlg>([&](TParameterFileDlg *editor) {
            shown = editor->Memo->toPlainText();
            editor->CancelBtn->click();
        });
        dlg->EditParameterFileBtn->click();
        EXPECT_EQ(dlg->ParameterFileEdit->text(), QStringLiteral("Tobrinel.prm"));
        dlg->OKBtn->click();
    });
    EXPECT_EQ(shown, QStringLiteral("$$Edition$$ = Home\n$$Port$$ = 80\n"));
    EXPECT_EQ(w.doc().ParameterFile, "Tobrinel.prm");
}

// Chooses Liberation Mono 14 in "Default Fonts", or cancels it.
void answerFontDialog(bool choose)
{
    whenShown<TFontDlg>([choose](TFontDlg *dlg) {
        if (!choose) {
            emit dlg->FontListBox->itemClicked(dlg->FontListBox->item(0));
            dlg->reject();
            return;
        }
        const auto mono = dlg->FontListBox->findItems(QStringLiteral("Liberation Mono"), Qt::MatchFixedString);
        ASSERT_FALSE(mono.isEmpty());
        emit dlg->FontListBox->itemClicked(mono.first());
        const auto fourteen = dlg->SizeListBox->findItems(QStringLiteral("14"), Qt::MatchExactly);
        ASSERT_FALSE(fourteen.isEmpty());
        emit dlg->SizeListBox->itemClicked(fourteen.first());
        dlg->accept();
    });
}

TEST(HelpDefaults, FontsTakeEffectAtOnceAndAreSavedOnlyWhenChosenOnAWritableDocument)
{
    enum class From { Bar, DefaultsThenCancel, DefaultsThenOk };
    struct Case {
        const char *name;
        From from;
        bool choose;
        bool readOnly;
        bool applied;
        int writes;
    };
    const Case cases[] = {
        {"bar, chosen", From::Bar, true, false, true, 1},
        {"bar, cancelled", From::Bar, false, false, false, 0},
        {"bar, read-only document", From::Bar, true, true, true, 0},
        {"Defaults then Cancel", From::DefaultsThenCancel, true, false, true, 1},
        {"Defaults cancelled font", From::DefaultsThenCancel, false, false, false, 0},
        {"Defaults then OK, read-only", From::DefaultsThenOk, true, true, true, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Window w([&](HelpDocument &doc) {
            doc.WindowsFont = "Liberation Serif";
            doc.WindowsSize = 12;
            doc.ReadOnly = c.readOnly;
        });
        ScriptedMessageBoxes boxes;
        const std::int32_t revision = w.doc().Revision;
        const QImage before = TopicPicture(w.form->contentsPage());
        if (c.from == From::Bar) {
            answerFontDialog(c.choose);
            w.form->barButton(true, kBarFont)->click();
        } else {
            w.defaults([&](TDefaultDlg *dlg) {
                answerFontDialog(c.choose);
                dlg->WindowsFontBtn->click();
                (c.from == From::DefaultsThenOk ? dlg->OKBtn : dlg->CancelBtn)->click();
            });
        }
        const HelpDocument &doc = w.doc();
        EXPECT_EQ(doc.WindowsFont, c.applied ? "Liberation Mono" : "Liberation Serif");
        EXPECT_EQ(doc.WindowsSize, c.applied ? 14 : 12);
        EXPECT_EQ(doc.Revision, revision + c.writes) << "writes";
        EXPECT_EQ(reread(w.file)->WindowsFont, c.writes > 0 ? "Liberation Mono" : "Liberation Serif");
        EXPECT_EQ(w.form->readingTree(true)->font().family() == QStringLiteral("Liberation Mono"), c.applied);
        // The authoring pages show the font too, whether they were built before the change or after.
        w.form->authoring().setAuthoringMode(true);
        EXPECT_EQ(w.form->authoring().BodyMemo->font().family() == QStringLiteral("Liberation Mono"), c.applied);
        auto *title = w.form->findChild<QLabel *>(QStringLiteral("ContentsTitleLabel"));
        EXPECT_EQ(title->font().family() == QStringLiteral("Liberation Mono"), c.applied);
        EXPECT_TRUE(title->font().bold()) << "the title label takes the name only";
        // The link grid's rows grow with the font; its headings keep theirs.
        const QTableWidget *grid = w.form->authoring().GlobalStringGrid;
        EXPECT_EQ(grid->font().family() == QStringLiteral("Liberation Mono"), c.applied);
        EXPECT_NE(grid->horizontalHeader()->font().family(), QStringLiteral("Liberation Mono"));
        EXPECT_GE(grid->verticalHeader()->defaultSectionSize(), QFontMetrics(grid->font()).height());
        EXPECT_EQ(TopicPicture(w.form->contentsPage()) != before, c.applied) << "the topic is drawn again";
        EXPECT_EQ(boxes.count(), 0u);
    }
}

TEST(HelpDefaults, APartlyReadDocumentKeepsItsFileThroughFontAndDefaults)
{
    Window w;
    const QString damaged = w.dir.filePath(QStringLiteral("Damaged.tbnl"));
    QByteArray bytes("<Tobrinel><General><Version>4</Version></General><Topics Count=\"2\"><Topic><Title>0041"
                     "</Title></Topic><Topic><Level>deep</Level></Topic></Topics></Tobrinel>");
    {
        QFile out(damaged);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
    }
    ScriptedMessageBoxes boxes;
    w.form->openDocument(damaged);
    ASSERT_TRUE(w.doc().ReadInPart);
    answerFontDialog(true);
    w.form->barButton(true, kBarFont)->click();
    EXPECT_EQ(w.doc().WindowsFont, "Liberation Mono") << "the font holds for this reading";
    w.defaults([](TDefaultDlg *dlg) {
        dlg->ReadOnlyCheckBox->setChecked(true);
        dlg->OKBtn->click();
    });
    QFile in(damaged);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    EXPECT_EQ(in.readAll(), bytes) << "what was not read is not written away";
}

// The pages of a PDF file: its page objects, not the page tree's node.
int pdfPageCount(const QString &file)
{
    QFile pdf(file);
    if (!pdf.open(QIODevice::ReadOnly))
        return -1;
    const QString bytes = QString::fromLatin1(pdf.readAll());
    return int(bytes.count(QRegularExpression(QStringLiteral("/Type\\s*/Page(?![a-zA-Z])"))));
}

TEST(HelpDefaults, PrintPutsTheShownTopicOnOnePageUnderItsTitle)
{
    Window w([](HelpDocument &doc) {
        // A topic far longer than a page still prints on one page.
        QString body;
        for (int k = 0; k < 400; ++k)
            body += QStringLiteral("Line %1 of a long topic.\n").arg(k);
        doc.TopicArray[1].Title = QStringLiteral("Printing & Paper");
        doc.TopicArray[1].Body = body;
    });
    ScriptedMessageBoxes boxes;
    const QString pdf = w.dir.filePath(QStringLiteral("topic.pdf"));
    QString askedFor;
    bool answer = false;
    const HelpPrintDialogHandler previous = SetHelpPrintDialogHandler([&](QPrinter &printer) {
        askedFor = QStringLiteral("asked");
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        return answer;
    });
    QToolButton *print = w.form->barButton(true, kBarPrint);
    ASSERT_TRUE(print->isEnabled());
    print->click();
    EXPECT_EQ(askedFor, QStringLiteral("asked"));
    EXPECT_FALSE(QFileInfo::exists(pdf)) << "Cancel prints nothing";

    answer = true;
    print->click();
    EXPECT_EQ(pdfPageCount(pdf), 1);
    QFile file(pdf);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // The job's title is the title label's caption, stored in the PDF as UTF-16.
    const QString title = QStringLiteral("Printing & Paper");
    QByteArray utf16("\xfe\xff", 2);
    for (const QChar ch : title) {
        utf16.append(char(ch.unicode() >> 8));
        utf16.append(char(ch.unicode() & 0xff));
    }
    EXPECT_TRUE(bytes.contains(utf16) || bytes.contains(title.toLatin1())) << "the job title";
    EXPECT_EQ(boxes.count(), 0u);
    SetHelpPrintDialogHandler(previous);

    // The Index page shows nothing until a topic is picked there: nothing to print.
    EXPECT_FALSE(w.form->barButton(false, kBarPrint)->isEnabled());
}

} // namespace helpdefaultstest
