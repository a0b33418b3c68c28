/*
 * Drives the dialogs that list, define and refer to help actions, and the one that picks an
 * action's topic, by filling them, calling their click handlers and reading back the result.
 * Actions and topics sit in arrays of a HelpDocument, numbered from 1 up to a count, and an action
 * with an empty title is a free number. Whatever would open a second window is answered by the
 * test: callbacks replace the nested dialogs, FileAnswer the file picker and ScriptedMessageBoxes
 * the questions. These have to be in place before the click that needs them. Only the topic test
 * writes files, in a temporary folder.
 */
#include "help/HelpTopicServices.h"
#include "help/dialogs/HelpActionTable.h"
#include "help/dialogs/TActionDefnDlg.h"
#include "help/dialogs/TActionDlg.h"
#include "help/dialogs/TActionListDlg.h"
#include "help/dialogs/TActionTopicDlg.h"
#include "help/model/HelpDocument.h"
#include "help/storage/HelpFile.h"
#include "runtime/messages/ScriptedMessageBoxes.h"
#include "runtime/dialogs/FilePickers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <vector>

namespace actiondialogstest {

// Actions 1 Run, 2 (free), 3 Help.
HelpDocument actionDocument()
{
    // Number 2 lies within the count but has no title, which makes it a gap for the tests of
    // adding and releasing.
    HelpDocument doc;
    doc.ActionCount = 3;
    doc.ActionArray[1].Title = QStringLiteral("Run");
    doc.ActionArray[3].Title = QStringLiteral("Help");
    return doc;
}

QStringList listed(const QListWidget *list)
{
    QStringList items;
    for (int i = 0; i < list->count(); ++i)
        items << list->item(i)->text();
    return items;
}

// Answers the open dialog with `answer` (none: cancelled) and keeps what it was asked.
class FileAnswer {
public:
    // Installs a handler that answers every file request the same way until the object goes out of
    // scope. The handler writes to this object's filters, so it must not outlive it; the
    // destructor puts the previous handler back, which also lets tests limit an answer to one
    // block.
    explicit FileAnswer(QStringList answer)
    {
        m_previous = SetFileDialogHandler([this, answer](const FileDialogRequest &request) {
            filters << request.filter;
            return answer;
        });
    }
    ~FileAnswer() { SetFileDialogHandler(m_previous); }
    QStringList filters;

private:
    FileDialogHandler m_previous;
};

TEST(ActionDialogs, AddTakesTheFirstFreeNumberOrOnePastTheCountAndEditsIt)
{
    HelpDocument doc = actionDocument();
    TActionListDlg dlg(doc);
    dlg.Fill(QStringLiteral("Help"));
    EXPECT_EQ(dlg.selectedTitle(), QStringLiteral("Help"));
    QString edited;
    // The editor works on the record itself, so a title set here lands in the document. The old
    // title is copied first to show which name the new action had on arrival.
    dlg.setActionEditor([&](ActionRec &action) {
        edited = action.Title;
        action.Title = QStringLiteral("Open Guide");
        return true;
    });
    dlg.AddBtnClick();
    EXPECT_EQ(edited, QStringLiteral("Untitled-2"));
    EXPECT_EQ(doc.ActionArray[2].Title, QStringLiteral("Open Guide"));
    // The list runs by action number, so the action that took number 2 appears between Run and
    // Help, not at the end.
    EXPECT_EQ(listed(dlg.List), (QStringList{"Run", "Open Guide", "Help"}));
    EXPECT_EQ(dlg.selectedTitle(), QStringLiteral("Open Guide"));

    dlg.setActionEditor([](ActionRec &) { return false; }); // Cancel keeps the new title
    dlg.AddBtnClick();
    // Numbers 1 to 3 all have titles by now, so the second add raises the count to 4 and names the
    // action after its number.
    EXPECT_EQ(doc.ActionCount, 4);
    EXPECT_EQ(doc.ActionArray[4].Title, QStringLiteral("Untitled-4"));

    // Every number has a title and the count is at its limit, so there is neither a gap nor room
    // at the end. AddUntitledAction then returns 0, which can't be mistaken for an action since
    // numbers start at 1.
    HelpDocument full;
    full.ActionCount = kMaxActions;
    for (int n = 1; n <= kMaxActions; ++n)
        full.ActionArray[n].Title = QStringLiteral("A");
    EXPECT_EQ(AddUntitledAction(full), 0);
    EXPECT_EQ(full.ActionCount, kMaxActions);
}

TEST(ActionDialogs, DeleteAsksFirstAndDoneReleasesTheNumbersAtTheEnd)
{
    HelpDocument doc = actionDocument();
    // These fields are filled so that the test can tell a cleared record from one that has only
    // lost its title. Leftovers would otherwise turn up in the next action to take the number.
    doc.ActionArray[3].WindowsAction = 9;
    doc.ActionArray[3].WindowsEdit1 = QStringLiteral("https://example.org");
    TActionListDlg dlg(doc);
    dlg.Fill(QStringLiteral("Help"));
    {
        // Kept in its own block so the No answer is gone before the Yes answer is installed.
        ScriptedMessageBoxes boxes({BoxAnswer::No});
        dlg.DeleteBtnClick();
        ASSERT_EQ(boxes.count(), 1U);
        EXPECT_TRUE(QString::fromStdString(boxes.last().utf8Text).startsWith("ACTION DELETE."));
        EXPECT_EQ(doc.ActionArray[3].Title, QStringLiteral("Help"));
    }
    ScriptedMessageBoxes yes({BoxAnswer::Yes});
    dlg.DeleteBtnClick();
    EXPECT_TRUE(doc.ActionArray[3].Title.isEmpty());
    EXPECT_EQ(doc.ActionArray[3].WindowsAction, 0);
    EXPECT_TRUE(doc.ActionArray[3].WindowsEdit1.isEmpty());
    EXPECT_FALSE(dlg.EditBtn->isEnabled());
    // Deleting frees the number but doesn't shorten the array; only OK does. Number 3 is now free
    // and 2 was already, so the count then drops from 3 to 1.
    EXPECT_EQ(doc.ActionCount, 3);
    dlg.OKBtnClick();
    EXPECT_EQ(doc.ActionCount, 1); // 2 and 3 are free at the end

    // A free number in the middle keeps the count and is taken again.
    HelpDocument middle = actionDocument();
    // Releasing works from the end and stops at the first titled action. Here that's number 3, so
    // the gap at 2 stays and the next add fills it.
    ReleaseTrailingActions(middle);
    EXPECT_EQ(middle.ActionCount, 3);
    EXPECT_EQ(AddUntitledAction(middle), 2);
}

TEST(ActionDialogs, TheDefinitionShowsLabelsByKindAndStoresEdit1ByKind)
{
    ActionRec action;
    action.Title = QStringLiteral("Tell");
    action.WindowsAction = 2;
    // A message is stored on one line, with a bar where the dialog shows a line break.
    action.WindowsEdit1 = QStringLiteral("First|Second");
    action.MacOSXAction = 3;
    action.MacOSXEdit3 = QStringLiteral("ttxt");
    action.LinuxAction = 6;
    action.LinuxEdit1 = QStringLiteral("kept.mov");
    TActionDlg dlg;
    dlg.Fill(action);
    EXPECT_EQ(dlg.Windows.edit1->toPlainText(), QStringLiteral("First\nSecond"));
    EXPECT_EQ(dlg.Windows.labels[0]->text(), QStringLiteral("Text of Popup Message:"));
    // The dialog is never shown, so isVisible would be false for all its widgets. isHidden tells
    // whether the widget itself was hidden, which is what the kind decides.
    EXPECT_TRUE(dlg.Windows.appBtn->isHidden());
    EXPECT_FALSE(dlg.MacOSX.edits[2]->isHidden());
    EXPECT_EQ(dlg.MacOSX.labels[3]->text(), QStringLiteral("String Parameter:"));

    // A null label1 means that the first field is hidden, a null button that there's nothing to
    // pick. Kind 9 has a label but no button, so the two are checked separately. The kind is also
    // the index of its radio button.
    struct Case {
        int kind;
        const char *label1, *button;
        bool edit2, edit3, document;
    } const cases[] = {
        {0, nullptr, nullptr, false, false, false},
        {1, "Executable Path:", "Pick Executable", true, false, true},
        {4, "DLL File Path:", "Pick DLL", true, true, false},
        {7, "Topic:", "Pick Topic", false, false, false},
        {9, "URL:", nullptr, false, false, false},
    };
    for (const Case &c : cases) {
        dlg.Windows.radios[static_cast<std::size_t>(c.kind)]->click();
        if (c.label1 != nullptr) {
            EXPECT_EQ(dlg.Windows.labels[0]->text(), QString::fromLatin1(c.label1)) << c.kind;
        } else {
            EXPECT_TRUE(dlg.Windows.edit1->isHidden()) << c.kind;
        }
        EXPECT_EQ(!dlg.Windows.appBtn->isHidden(), c.button != nullptr) << c.kind;
        if (c.button != nullptr) {
            EXPECT_EQ(dlg.Windows.appBtn->text(), QString::fromLatin1(c.button)) << c.kind;
        }
        // The array starts at the second field, because the first is the separate multi-line
        // edit1: edits[0] is Edit2 and edits[1] is Edit3.
        EXPECT_EQ(!dlg.Windows.edits[0]->isHidden(), c.edit2) << c.kind;
        EXPECT_EQ(!dlg.Windows.edits[1]->isHidden(), c.edit3) << c.kind;
        EXPECT_EQ(!dlg.Windows.docBtn->isHidden(), c.document) << c.kind;
    }

    // A Message keeps its lines; another kind keeps only its first line.
    dlg.Windows.radios[2]->click();
    dlg.Windows.edit1->setPlainText(QStringLiteral("One\nTwo"));
    dlg.MacOSX.radios[1]->click();
    // The second line is there to be dropped: kind 1 takes a single path, so Read stores
    // "/usr/bin/tool" without "--stray". The Windows side, still a message, joins its two lines as
    // "One|Two".
    dlg.MacOSX.edit1->setPlainText(QStringLiteral("/usr/bin/tool\n--stray"));
    dlg.TitleEdit->setText(QStringLiteral("Renamed"));
    dlg.Read(action);
    EXPECT_EQ(action.Title, QStringLiteral("Renamed"));
    EXPECT_EQ(action.WindowsEdit1, QStringLiteral("One|Two"));
    EXPECT_EQ(action.MacOSXAction, 1);
    EXPECT_EQ(action.MacOSXEdit1, QStringLiteral("/usr/bin/tool"));
    EXPECT_EQ(action.LinuxEdit1, QStringLiteral("kept.mov")); // untouched
}

TEST(ActionDialogs, PickButtonsOfferAllFilesOrSharedLibrariesAndCancelKeepsTheText)
{
    ActionRec action;
    action.WindowsAction = 1;
    action.WindowsEdit1 = QStringLiteral("/opt/app/run");
    action.WindowsEdit2 = QStringLiteral("--manual");
    TActionDlg dlg;
    dlg.Fill(action);
    {
        // An empty list of files stands for Cancel. The document button is clicked first, so
        // filters[1] belongs to the executable button.
        FileAnswer cancelled({});
        dlg.WindowsDocBtnClick();
        dlg.WindowsAppBtnClick();
        EXPECT_EQ(dlg.Windows.edits[0]->text(), QStringLiteral("--manual"));
        EXPECT_EQ(dlg.Windows.edit1->toPlainText(), QStringLiteral("/opt/app/run"));
        ASSERT_EQ(cancelled.filters.size(), 2);
        EXPECT_EQ(cancelled.filters[1], QStringLiteral("All files (*)|*"));
    }
    // The same button now asks for another type of file: its handler goes by the kind selected at
    // the moment of the click.
    dlg.Windows.radios[4]->click();
    FileAnswer chosen({QStringLiteral("/usr/lib/libhelp.so")});
    dlg.WindowsAppBtnClick();
    EXPECT_EQ(chosen.filters.front(), QStringLiteral("Shared library (*.so)|*.so"));
    EXPECT_EQ(dlg.Windows.edit1->toPlainText(), QStringLiteral("/usr/lib/libhelp.so"));

    // Changing the kind leaves the text of the first field alone, so the topic picker is handed
    // the library path chosen just before. For this kind the button calls the picker callback and
    // replaces the text with its answer.
    dlg.Windows.radios[7]->click();
    QString asked;
    dlg.setTopicPicker([&](const QString &text) {
        asked = text;
        return QStringLiteral("Setup");
    });
    dlg.WindowsAppBtnClick();
    EXPECT_EQ(asked, QStringLiteral("/usr/lib/libhelp.so"));
    EXPECT_EQ(dlg.Windows.edit1->toPlainText(), QStringLiteral("Setup"));
}

TEST(ActionDialogs, ActionTopicListsThisDocumentOrAnotherBesideItOrElsewhere)
{
    QTemporaryDir dir;
    QDir(dir.path()).mkdir(QStringLiteral("other"));
    // Returns nothing because ASSERT_EQ leaves its function with a plain return. Topics are
    // numbered from 1 and the titles from 0, hence the shift by one.
    auto writeGuide = [](const QString &path, const QStringList &titles) {
        HelpDocument guide;
        guide.FileName = path;
        guide.SaveRevisions = false;
        guide.TopicCount = static_cast<int>(titles.size());
        for (int t = 1; t <= guide.TopicCount; ++t)
            guide.TopicArray[t].Title = titles[t - 1];
        ASSERT_EQ(WriteHelpFile(guide), HelpSaveOutcome::Saved);
    };
    writeGuide(dir.path() + QStringLiteral("/Guide.tbnl"), {"Intro", "Setup", "\u00dcbersicht"});
    writeGuide(dir.path() + QStringLiteral("/other/Far.tbnl"), {"Away"});

    HelpDocument doc;
    // Main.tbnl is never written; its name only supplies the folder in which a bare file name such
    // as Guide.tbnl is looked up.
    doc.FileName = dir.path() + QStringLiteral("/Main.tbnl");
    doc.TopicCount = 2;
    doc.TopicArray[1].Title = QStringLiteral("Welcome");
    doc.TopicArray[2].Title = QStringLiteral("Setup");
    AllShownServices services;

    // The text is a title, or a file in square brackets followed by a title. A title that isn't
    // found falls back to the first topic, so "Missing" becomes "Welcome". If the file can't be
    // read, its name stays in the field but there are no titles, and the result is empty instead
    // of a reference to nowhere.
    struct Case {
        QString text;
        QStringList titles;
        QString selected, file, result;
    } const cases[] = {
        {"Setup", {"Welcome", "Setup"}, "Setup", "", "Setup"},
        {"Missing", {"Welcome", "Setup"}, "Welcome", "", "Welcome"},
        {"[Guide.tbnl]Setup", {"Intro", "Setup", "\u00dcbersicht"}, "Setup", "Guide.tbnl", "[Guide.tbnl]Setup"},
        {"[" + dir.path() + "/other/Far.tbnl]Away",
         {"Away"},
         "Away",
         dir.path() + "/other/Far.tbnl",
         "[" + dir.path() + "/other/Far.tbnl]Away"},
        {"[Nowhere.tbnl]Gone", {}, "", "Nowhere.tbnl", ""},
    };
    for (const Case &c : cases) {
        TActionTopicDlg dlg(doc, &services);
        dlg.SetUp(c.text);
        QStringList titles;
        for (int i = 0; i < dlg.TopicTitleComboBox->count(); ++i)
            titles << dlg.TopicTitleComboBox->itemText(i);
        EXPECT_EQ(titles, c.titles) << c.text.toStdString();
        EXPECT_EQ(dlg.TopicTitleComboBox->currentText(), c.selected) << c.text.toStdString();
        EXPECT_EQ(dlg.ExternalFileEdit->text(), c.file) << c.text.toStdString();
        EXPECT_EQ(dlg.ExternalBtn->isChecked(), !c.file.isEmpty()) << c.text.toStdString();
        dlg.OKBtnClick();
        EXPECT_EQ(dlg.result(), c.result) << c.text.toStdString();
    }

    // Checking "External Help File" picks a file; one elsewhere keeps its full path.
    TActionTopicDlg dlg(doc, &services);
    dlg.SetUp(QStringLiteral("Setup"));
    {
        // The click opens the picker at once, so the answer has to be in place first. Choosing the
        // file also refills the titles, which is why "Away" is current without a further step.
        FileAnswer chosen({dir.path() + QStringLiteral("/other/Far.tbnl")});
        dlg.ExternalBtn->click();
    }
    EXPECT_EQ(dlg.ExternalFileEdit->text(), dir.path() + QStringLiteral("/other/Far.tbnl"));
    EXPECT_EQ(dlg.TopicTitleComboBox->currentText(), QStringLiteral("Away"));
    {
        FileAnswer cancelled({});
        dlg.ExternalBtn->click(); // unchecking lists this document again
        EXPECT_FALSE(dlg.ExternalBtn->isChecked());
        EXPECT_EQ(dlg.TopicTitleComboBox->count(), 2);
        // With no file chosen, the box goes back to unchecked and the field stays empty, so the
        // dialog isn't left in external mode without a file.
        dlg.ExternalBtn->click(); // checking, then cancelling the file
        EXPECT_FALSE(dlg.ExternalBtn->isChecked());
        EXPECT_TRUE(dlg.ExternalFileEdit->text().isEmpty());
    }
}

TEST(ActionDialogs, ActionReferenceBuildsTheTagTextFromTheChosenTitle)
{
    HelpDocument doc = actionDocument();
    doc.ActionCount = 4;
    // Numbers 1 and 4 now share a title, and 2 is still free. The dialog finds the number again
    // from the title alone, so "Start here//1" comes back as "Start here//4".
    doc.ActionArray[4].Title = QStringLiteral("Run");
    // A tag is a text, two slashes and an action number. A missing number, or the number of a free
    // action, comes back as 0. The text ends at the first pair of slashes: in "a//b//3" the rest,
    // "b//3", isn't a number, so the result is "a//0".
    struct Case {
        QString tag;
        QString text, shown, back;
    } const cases[] = {
        {"Start here//1", "Start here", "Run", "Start here//4"}, // a shared title is the higher number
        {"See help//3", "See help", "Help", "See help//3"},
        {"No number", "No number", "", "No number//0"},
        {"Freed//2", "Freed", "", "Freed//0"},
        {"a//b//3", "a", "", "a//0"},
    };
    for (const Case &c : cases) {
        TActionDefnDlg dlg(doc);
        dlg.Fill(c.tag);
        EXPECT_EQ(dlg.TextEdit->text(), c.text) << c.tag.toStdString();
        EXPECT_EQ(dlg.ActionComboBox->currentText(), c.shown) << c.tag.toStdString();
        EXPECT_EQ(dlg.TagText(), c.back) << c.tag.toStdString();
    }
    TActionDefnDlg dlg(doc);
    dlg.Fill(QStringLiteral("x//3"));
    QString handed;
    // Takes the place of the action list dialog: it gets the current title and returns the chosen
    // one. It also names action 2 in the document, as a user could while the list is open.
    dlg.setActionList([&](const QString &title) {
        handed = title;
        doc.ActionArray[2].Title = QStringLiteral("New One");
        return QStringLiteral("New One");
    });
    dlg.ActionListBtnClick();
    EXPECT_EQ(handed, QStringLiteral("Help"));
    EXPECT_EQ(dlg.ActionComboBox->count(), 4);
    // The box must be refilled after the list closes to know "New One". The title then leads to
    // number 2, and the text "x" is kept.
    EXPECT_EQ(dlg.TagText(), QStringLiteral("x//2"));
}

} // namespace actiondialogstest
