/*
 * Tests the smaller dialogs opened from the preferences, checking what they show, what they store
 * on OK and what they leave alone on Cancel. Modal dialogs are driven from inside: a test first
 * queues a handler, then calls the code that opens the dialog, and the handler edits the widgets
 * and accepts or rejects. Other tests build a dialog directly and never run it modally. Results
 * are read back from the shared AppOptions object, which the fixture recreates for each of its
 * tests. Reads and writes of the option file are replaced by hooks that add to a log, so their
 * order can be compared.
 */
#include "AppTestSupport.h"

#include "app/dialogs/TChooseStyleDlg.h"
#include "app/dialogs/TContentsFilterDlg.h"
#include "app/dialogs/TFontDlg.h"
#include "app/dialogs/TMacPcDlg.h"
#include "app/dialogs/TNotesPanelPrefDlg.h"
#include "app/dialogs/TSelectCustomBrowserForm.h"
#include "app/options/AppOptions.h"
#include "runtime/dialogs/ColorPaletteDlg.h"
#include "runtime/dialogs/DialogOptions.h"
#include "runtime/dialogs/FilePickers.h"

#include "runtime/ModalHelper.h"

#include <QSet>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

namespace {

// Queues act for the next modal dialog, so it has to be called before the code that opens one. The
// dialog type is a template argument that callers must spell out, since a lambda gives the
// compiler nothing to deduce it from.
template <class Dialog>
void onDialog(std::function<void(Dialog *)> act)
{
    // The handler runs after this function has returned, so it keeps its own copy of act; a
    // reference would dangle.
    OnNextModal([act](QWidget *w) {
        auto *dlg = qobject_cast<Dialog *>(w);
        // A failed ASSERT returns from this lambda only. That keeps act from being called with a
        // null pointer, while the test body itself carries on.
        ASSERT_NE(dlg, nullptr) << w->metaObject()->className();
        act(dlg);
    });
}

// Gives each test fresh options and an empty log. A test that needs the read to deliver values
// replaces the ReadOptions hook again in its own body.
class PreferenceSubDialogs : public ::testing::Test {
protected:
    void SetUp() override
    {
        apptest::ResetFramework();
        ResetRuntimeDialogOptions();
        AppOptions.reset();
        CreateAppOptions();
        // These hooks only record the call, so the options keep whatever values the test put into
        // them.
        Hooks.ReadOptions.Replace([this] { log.push_back("read"); });
        Hooks.WriteOptions.Replace([this] { log.push_back("write"); });
    }
    void TearDown() override
    {
        // The browser test installs a handler that refers to its own local variables. They are
        // gone by now, so the handler must not outlive the test.
        SetFileDialogHandler(nullptr);
        apptest::ResetFramework();
        AppOptions.reset();
    }
    // Holds "read" and "write" in the order the hooks were called.
    std::vector<std::string> log;
};

TEST_F(PreferenceSubDialogs, FontSubstitutionsFillsFromTheReReadFileAndWritesOnOk)
{
    // What the option file holds: only the re-read puts it into the options.
    Hooks.ReadOptions.Replace([this] {
        log.push_back("read");
        // The fields are displayed name, displayed size, saved name and saved size. Index 1 is the
        // second row, so row 0 stays unset for the check of its defaults.
        AppOptions->FontSubstitute[1] = {"Geneva", 9, "Arial", 10};
        AppOptions->SmartTextAdjustments = true;
    });
    onDialog<TMacPcDlg>([](TMacPcDlg *d) {
        EXPECT_EQ(d->EditDisplayed[1]->text(), "Geneva");
        EXPECT_EQ(d->DisplaySize[1]->text(), "9");
        EXPECT_EQ(d->SavedSize[1]->text(), "10");
        // An unset row shows its size as "0", not as an empty field.
        EXPECT_EQ(d->DisplaySize[0]->text(), "0");
        EXPECT_TRUE(d->AdjustTextCheckBox->isChecked());
        EXPECT_EQ(d->EditDisplayed[0]->maxLength(), 32);
        EXPECT_EQ(d->SavedSize[4]->maxLength(), 2);
        d->AdjustTextCheckBox->setChecked(false);
        d->accept();
    });
    DoFontSubstitutionsCommand();
    // OK costs one read before the dialog is filled and one write after it closes.
    EXPECT_EQ(log, (std::vector<std::string>{"read", "write"}));
    EXPECT_FALSE(AppOptions->SmartTextAdjustments);
    EXPECT_TRUE(AppOptions->HasFontSubstitute);

    log.clear();
    onDialog<TMacPcDlg>([](TMacPcDlg *d) {
        d->EditSaved[2]->setText("Changed");
        d->reject();
    });
    DoFontSubstitutionsCommand();
    // Cancel writes nothing and reads a second time, where the OK run read only once. The edited
    // name therefore never reaches the options.
    EXPECT_EQ(log, (std::vector<std::string>{"read", "read"}));
    EXPECT_EQ(AppOptions->FontSubstitute[2].SavedName, "");
}

// A row counts as a substitute when either of its names is filled in; sizes alone do not count.
// Rows are numbered from zero, so row 2 is the third line of the dialog.
TEST_F(PreferenceSubDialogs, FontSubstitutionsMarksSubstitutesByNamesAlone)
{
    struct Case {
        int row;
        const char *displayed, *displayedSize, *saved, *savedSize;
        bool has;
    };
    const Case cases[] = {
        {2, "Monaco", "", "", "", true},  // only row 3, displayed side
        {4, "", "", "Courier", "", true}, // only the saved side of row 5
        {0, "", "12", "", "14", false},   // sizes without names
    };
    for (const Case &c : cases) {
        // Starts from the opposite of the expected value, so the check passes only if OKBtnClick
        // really sets the flag.
        AppOptions->HasFontSubstitute = !c.has;
        TMacPcDlg dlg;
        // Clears the names in all five rows, leaving the row of the case as the only one that can
        // decide the result.
        for (int i = 0; i < 5; ++i) {
            dlg.EditDisplayed[i]->clear();
            dlg.EditSaved[i]->clear();
        }
        dlg.EditDisplayed[c.row]->setText(c.displayed);
        dlg.DisplaySize[c.row]->setText(c.displayedSize);
        dlg.EditSaved[c.row]->setText(c.saved);
        dlg.SavedSize[c.row]->setText(c.savedSize);
        dlg.OKBtnClick();
        EXPECT_EQ(AppOptions->HasFontSubstitute, c.has) << c.row;
    }
}

// Leading digits count and the rest is dropped, so "1x" gives 1. Text without a number, such as
// "ab" or an empty field, gives 0 and does not keep the old size; starting from 3 makes that
// difference visible.
TEST_F(PreferenceSubDialogs, SubstitutionSizesAreStoredAsTheStrictParserLeavesThem)
{
    struct Case {
        const char *text;
        std::int16_t before, after;
    };
    const Case cases[] = {{"12", 3, 12}, {"-4", 3, -4}, {"1x", 3, 1}, {"ab", 3, 0}, {"", 3, 0}};
    for (const Case &c : cases) {
        AppOptions->FontSubstitute[0].DisplayedSize = c.before;
        TMacPcDlg dlg;
        dlg.DisplaySize[0]->setText(c.text);
        dlg.OKBtnClick();
        EXPECT_EQ(AppOptions->FontSubstitute[0].DisplayedSize, c.after) << c.text;
    }
}

TEST_F(PreferenceSubDialogs, ContentsFilterShowsAndStoresEachOptionOnlyOnOk)
{
    // Sets the options alternately on and off, beginning with on. A box wired to its neighbour's
    // option would then show the wrong state.
    for (std::size_t i = 0; i < std::size(kContentsFilterBoxes); ++i)
        AppOptions.get()->*kContentsFilterBoxes[i].option = i % 2 == 0;
    const AppOptionsRecType before = *AppOptions;

    onDialog<TContentsFilterDlg>([](TContentsFilterDlg *d) {
        ASSERT_EQ(d->CheckBoxes.size(), 27);
        for (int i = 0; i < d->CheckBoxes.size(); ++i) {
            // Compares by index, so the dialog's CheckBoxes must stay in the same order as
            // kContentsFilterBoxes.
            EXPECT_EQ(d->CheckBoxes[i]->isChecked(), i % 2 == 0) << i;
            d->CheckBoxes[i]->toggle();
        }
        d->reject();
    });
    EXPECT_FALSE(AskContentsFilter());
    for (const ContentsFilterBox &box : kContentsFilterBoxes)
        EXPECT_EQ(AppOptions.get()->*box.option, before.*box.option) << box.name;

    // The cancelled run left the options alone, so the boxes open in the first pattern again.
    // Toggling each one must store the exact reverse: index 0 goes from on to off, index 1 from
    // off to on.
    onDialog<TContentsFilterDlg>([](TContentsFilterDlg *d) {
        for (QCheckBox *box : d->CheckBoxes)
            box->toggle();
        d->accept();
    });
    EXPECT_TRUE(AskContentsFilter());
    for (std::size_t i = 0; i < std::size(kContentsFilterBoxes); ++i)
        EXPECT_EQ(AppOptions.get()->*kContentsFilterBoxes[i].option, i % 2 != 0) << kContentsFilterBoxes[i].name;
    EXPECT_TRUE(log.empty()); // the Preferences dialog writes, not this one
}

TEST_F(PreferenceSubDialogs, NotesPanelSwitchesTheFontKindAndKeepsTheSize)
{
    TNotesPanelPrefDlg dlg;
    AppOptions->NotesFixedWidthFont = true;
    AppOptions->NotesTextFont = "Lucida Console";
    AppOptions->NotesTextSize = 9;
    dlg.LoadFrom(*AppOptions);
    EXPECT_EQ(dlg.fNotesTextFont, "Lucida Console"); // filling is no click

    // A click on either kind button replaces the font name with that kind's default but leaves the
    // size at 9.
    dlg.VariableWidthFontsBtn->click();
    EXPECT_EQ(dlg.fNotesTextFont, "Times New Roman");
    EXPECT_EQ(dlg.fNotesTextSize, 9);
    dlg.FixedWidthFontsBtn->click();
    EXPECT_EQ(dlg.fNotesTextFont, "Courier New");
    EXPECT_EQ(dlg.fNotesTextSize, 9);
}

TEST_F(PreferenceSubDialogs, NotesPanelFontButtonOffersTheFontsOfTheChosenKind)
{
    TNotesPanelPrefDlg dlg;
    dlg.fNotesTextSize = 10;
    dlg.fNotesTextFont = "Courier New";
    // setChecked selects the kind without emitting clicked, unlike the click() calls in the
    // previous test.
    dlg.FixedWidthFontsBtn->setChecked(true);
    // The listed fonts may appear but need not. Together with the installed fixed-pitch families
    // they are the only names the dialog may offer.
    QStringList fixedPitch{"Fixedsys",       "Terminal",    "Courier",
                           "Lucida Console", "Courier New", "Lucida Sans Typewriter",
                           "OCR A Extended"};
    const QStringList installed = InstalledFontFamilies(true);
    fixedPitch << installed;
    onDialog<TFontDlg>([&](TFontDlg *d) {
        for (int i = 0; i < d->FontListBox->count(); ++i)
            EXPECT_TRUE(fixedPitch.contains(d->FontListBox->item(i)->text()))
                << d->FontListBox->item(i)->text().toStdString();
        // The desktop's own fixed-pitch families are offered too.
        for (const QString &family : installed)
            EXPECT_FALSE(d->FontListBox->findItems(family, Qt::MatchFixedString).isEmpty()) << family.toStdString();
        // Selecting an item from code does not emit itemClicked, so the signal is emitted by hand.
        // The size "14" must be in the list, because first() needs a non-empty result.
        emit d->SizeListBox->itemClicked(d->SizeListBox->findItems("14", Qt::MatchExactly).first());
        d->accept();
    });
    dlg.FontBtn->click();
    EXPECT_EQ(dlg.fNotesTextSize, 14);

    dlg.VariableWidthFontsBtn->setChecked(true);
    // Stays 0 if the dialog never opens, so the later check also proves that the handler ran.
    int listed = 0;
    onDialog<TFontDlg>([&](TFontDlg *d) {
        listed = d->FontListBox->count();
        d->reject();
    });
    dlg.FontBtn->click();
    EXPECT_GT(listed, 0);
    EXPECT_EQ(dlg.fNotesTextSize, 14);
}

TEST(FontFamilies, ListedByTheirPlainNamesEachOnce)
{
    const QStringList all = InstalledFontFamilies(false);
    ASSERT_FALSE(all.isEmpty());
    // Qt adds the foundry in square brackets when several foundries supply the same family, as in
    // "Name [Foundry]". The list must hold the name without it.
    for (const QString &family : all)
        EXPECT_FALSE(family.endsWith(']')) << family.toStdString();
    // A set drops duplicates, so equal sizes mean that no family is listed twice.
    EXPECT_EQ(all.size(), QSet<QString>(all.begin(), all.end()).size());
    const QStringList fixed = InstalledFontFamilies(true);
    EXPECT_TRUE(fixed.contains("Liberation Mono")) << "installed with the test fonts";
    EXPECT_FALSE(fixed.contains("Liberation Sans"));
}

TEST_F(PreferenceSubDialogs, NotesPanelStoresTheFiveOptionsOnlyOnOk)
{
    AppOptions->NotesFixedWidthFont = false;
    AppOptions->NotesLineWrapping = true;
    AppOptions->NotesAllowTabs = false;
    AppOptions->NotesTextSize = 11;
    AppOptions->NotesTextFont = "Arial";
    onDialog<TNotesPanelPrefDlg>([](TNotesPanelPrefDlg *d) {
        EXPECT_TRUE(d->VariableWidthFontsBtn->isChecked());
        EXPECT_TRUE(d->LineWrappingCheckBox->isChecked());
        // The click changes the font name inside the dialog at once; rejecting must keep that
        // change out of the options, where "Arial" stays.
        d->FixedWidthFontsBtn->click();
        d->AllowTabsCheckBox->setChecked(true);
        d->reject();
    });
    EXPECT_FALSE(AskNotesPanelPreferences(*AppOptions));
    EXPECT_FALSE(AppOptions->NotesFixedWidthFont);
    EXPECT_EQ(AppOptions->NotesTextFont, "Arial");

    onDialog<TNotesPanelPrefDlg>([](TNotesPanelPrefDlg *d) {
        d->FixedWidthFontsBtn->click();
        d->AllowTabsCheckBox->setChecked(true);
        d->LineWrappingCheckBox->setChecked(false);
        d->accept();
    });
    EXPECT_TRUE(AskNotesPanelPreferences(*AppOptions));
    EXPECT_TRUE(AppOptions->NotesFixedWidthFont);
    EXPECT_TRUE(AppOptions->NotesAllowTabs);
    EXPECT_FALSE(AppOptions->NotesLineWrapping);
    // Nobody picked this name: it is the default that came with the click on the fixed-width
    // button. The size of 11 is carried over unchanged.
    EXPECT_EQ(AppOptions->NotesTextFont, "Courier New");
    EXPECT_EQ(AppOptions->NotesTextSize, 11);
}

TEST_F(PreferenceSubDialogs, SelectBrowserSetsTheBrowserOnlyWhenOneIsPicked)
{
    AppOptions->CustomHTMLBrowser = false;
    AppOptions->HTMLBrowser = "old";
    std::vector<FileDialogRequest> requests;
    QStringList answer;
    // Captures by reference, so changing answer later changes what the next file dialog returns.
    // While it is empty, it stands for a cancelled file dialog.
    SetFileDialogHandler([&](const FileDialogRequest &r) {
        requests.push_back(r);
        return answer;
    });

    OnNextModal([](QWidget *w) { w->findChild<QPushButton *>("CancelBtn")->click(); });
    AskToConfigureBrowserDialog();
    EXPECT_TRUE(requests.empty());
    EXPECT_FALSE(AppOptions->CustomHTMLBrowser);
    EXPECT_EQ(AppOptions->HTMLBrowser, "old");

    // Cancelling the file dialog still closes the window, and changes nothing.
    onDialog<TSelectCustomBrowserForm>([](TSelectCustomBrowserForm *d) { d->OKBtn->click(); });
    AskToConfigureBrowserDialog();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].mode, FileDialogMode::OpenFile);
    // The stored browser "old" is not offered as the starting file name.
    EXPECT_TRUE(requests[0].fileName.isEmpty());
    EXPECT_EQ(requests[0].filter, kProgramFileFilter);
    EXPECT_TRUE(requests[0].programs) << "programs are the files that can be run, not *.EXE";
    EXPECT_FALSE(AppOptions->CustomHTMLBrowser);
    EXPECT_EQ(AppOptions->HTMLBrowser, "old");

    answer = {QStringLiteral("/usr/bin/firefox")};
    bool accepted = false;
    onDialog<TSelectCustomBrowserForm>([&](TSelectCustomBrowserForm *d) {
        d->OKBtn->click();
        // click() returns only after the button's handler has finished, file dialog included, so
        // the result is already set here.
        accepted = d->result() == QDialog::Accepted;
    });
    AskToConfigureBrowserDialog();
    EXPECT_TRUE(accepted);
    EXPECT_TRUE(AppOptions->CustomHTMLBrowser);
    EXPECT_EQ(AppOptions->HTMLBrowser, "/usr/bin/firefox");
}

TEST_F(PreferenceSubDialogs, StyleColourGridPicksTheCellUnderTheRelease)
{
    struct Case {
        int x, y, color;
    };
    // Colours are numbered from 1, row by row, with eight to a row: (30, 13) lies in the second
    // row, third column, giving 8 + 3 = 11. The far point (200, 200) is held to the last colour,
    // 32.
    const Case cases[] = {{5, 5, 1}, {95, 5, 8}, {5, 40, 25}, {200, 200, 32}, {30, 13, 11}};
    TChooseStyleDlg dlg;
    for (const Case &c : cases) {
        const QPointF at(c.x, c.y);
        // The release is sent without a press before it. No button is listed as held, since on a
        // release the button is already up.
        QMouseEvent release(QEvent::MouseButtonRelease, at, dlg.ColorGrid->mapToGlobal(at), Qt::LeftButton,
                            Qt::NoButton, Qt::NoModifier);
        // sendEvent delivers the event before it returns and does not take ownership, so the event
        // can live on the stack and the colour can be read at once.
        QApplication::sendEvent(dlg.ColorGrid, &release);
        EXPECT_EQ(dlg.fFontColorID, c.color) << c.x << "," << c.y;
    }
    EXPECT_FALSE(dlg.isVisible()); // a pick does not close the dialog
}

// Only -2, -1 and 1 come back as given. Other codes, here 0 and 7, select the centre button and
// are read back as 1.
TEST_F(PreferenceSubDialogs, StyleJustificationCodesRoundTrip)
{
    struct Case {
        int given;
        const char *checked;
        int readBack;
    };
    const Case cases[] = {{-2, "LeftRadio", -2},
                          {-1, "RightRadio", -1},
                          {1, "CenterRadio", 1},
                          {0, "CenterRadio", 1},
                          {7, "CenterRadio", 1}};
    for (const Case &c : cases) {
        TChooseStyleDlg dlg;
        dlg.SetJustification(c.given);
        EXPECT_TRUE(dlg.findChild<QRadioButton *>(c.checked)->isChecked()) << c.given;
        EXPECT_EQ(dlg.Justification(), c.readBack) << c.given;
    }
}

TEST_F(PreferenceSubDialogs, StyleFontButtonEditsTheItemFont)
{
    TChooseStyleDlg dlg;
    dlg.fFontSize = 8;
    dlg.fFontName = "Times New Roman";
    onDialog<TFontDlg>([](TFontDlg *d) {
        EXPECT_EQ(d->fSampleName, "Times New Roman");
        EXPECT_EQ(d->fSampleSize, 8);
        emit d->SizeListBox->itemClicked(d->SizeListBox->findItems("20", Qt::MatchExactly).first());
        d->accept();
    });
    dlg.FontBtn->click();
    EXPECT_EQ(dlg.fFontSize, 20);
    // Only a size was clicked in the font dialog, so the name it was opened with comes back
    // unchanged.
    EXPECT_EQ(dlg.fFontName, "Times New Roman");
}

} // namespace

// Each column of the substitutions is headed: the name columns "Font", the narrow ones "Size",
// each under its group's head.
TEST_F(PreferenceSubDialogs, FontSubstitutionColumnsAreHeaded)
{
    TMacPcDlg dlg;
    // isVisible is true only once the parent window is shown, and showing it also lays out the
    // widgets whose positions are compared below.
    dlg.show();
    for (const char *name : {"FontHead1", "SizeHead1", "FontHead2", "SizeHead2"}) {
        const auto *head = dlg.findChild<QLabel *>(QString::fromLatin1(name));
        ASSERT_NE(head, nullptr) << name;
        EXPECT_TRUE(head->isVisible()) << name;
    }
    const auto *size = dlg.findChild<QLabel *>("SizeHead1");
    EXPECT_EQ(size->text(), "Size");
    // Over its column, and above the first row.
    const QWidget *edit = dlg.DisplaySize[0];
    // The centre of the heading may be off by at most about half the width of the edit field,
    // which keeps it over its own column. The comparison relies on both widgets having the same
    // parent, as geometry is relative to it.
    EXPECT_LT(std::abs(size->geometry().center().x() - edit->geometry().center().x()), edit->width() / 2 + 1);
    EXPECT_LT(size->geometry().bottom(), edit->geometry().top());
    // Object names count from 1 while the arrays count from 0.
    EXPECT_EQ(dlg.EditDisplayed[0]->objectName(), "EditDisplayed1");
}

// The texts that point the user to a program name the programs of this system.
TEST_F(PreferenceSubDialogs, BrowserAndToolTextsNameThisSystemsPrograms)
{
    TSelectCustomBrowserForm form;
    QString text;
    // Joins the label texts into one string, so the checks hold wherever in the form a phrase
    // stands. Button captions are not included.
    for (const QLabel *label : form.findChildren<QLabel *>())
        text += label->text();
    EXPECT_FALSE(text.contains("Internet Explorer")) << text.toStdString();
    EXPECT_FALSE(text.contains(".EXE")) << text.toStdString();
    EXPECT_TRUE(text.contains("program file")) << text.toStdString();
}
