/*
 * Drives the data file editor through its own buttons, fields and grid, on files in a temporary
 * folder, and checks the lists it holds in memory as well as the file it writes. Names, values and
 * types are parallel lists, where one index is one item. A type text carries kind, units and
 * dimensions parted by #, and a value text joins its elements with $|~. Edits sit in the shown
 * fields until a step such as SaveData, a change of selection or OK stores them, so several tests
 * look at the lists on both sides of that step.
 */
#include "platform/FilePath.h"
#include "app/options/DataFile.h"
#include "runtime/messages/MsgB.h"
#include "scripting/datafiles/DataFileEditorDlg.h"

#include "runtime/ModalHelper.h"

#include <QDir>
#include <QFile>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace datafileeditortest {

// An editor on a data file of a temporary folder, with every message box recorded and answered OK.
class DataFileEditor : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The handler found here is kept and put back in TearDown, because the new one captures
        // this fixture and must not outlive it.
        fKeptBoxes = SetMessageBoxHandler([this](const BoxRequest &r) {
            boxes.push_back(r.text);
            return BoxAnswer::Ok;
        });
        // This makes a name but no file, so a test that does not write it first opens the editor
        // on a file that does not exist.
        path = dir.filePath(QStringLiteral("test.data")).toStdString();
    }
    void TearDown() override { SetMessageBoxHandler(fKeptBoxes); }

    // Types into a field as a user does: the text, then leaving the field.
    static void type(QLineEdit *edit, const QString &text)
    {
        // setText alone does not emit textEdited, which Qt keeps for typing by the user, and
        // editingFinished comes from Return or loss of focus. Both are emitted by hand so that the
        // editor's handlers run as they would for a user.
        edit->setText(text);
        emit edit->textEdited(text);
        emit edit->editingFinished();
    }
    std::vector<std::string> labels(const TDataFileEditorDlg &editor) const
    {
        std::vector<std::string> result;
        for (int r = 0; r < editor.ArrayData->rowCount(); ++r)
            result.push_back(editor.ArrayData->item(r, 0)->text().toStdString());
        return result;
    }
    static void setCell(TDataFileEditorDlg &editor, int row, const char *value)
    {
        editor.ArrayData->item(row, 1)->setText(QString::fromLatin1(value));
    }
    void read(StringList &names, StringList &values, StringList &types) const
    {
        ReadDataFile(platform::FilePath::fromFileSystem(path), names, values, types);
    }

    QTemporaryDir dir;
    std::string path;
    std::vector<std::string> boxes;

private:
    MessageBoxHandler fKeptBoxes;
};

} // namespace datafileeditortest

using namespace datafileeditortest;

TEST_F(DataFileEditor, NewItemsAreNumberedVariablesAndDuplicateCopiesTypeAndValues)
{
    TDataFileEditorDlg editor;
    editor.Init(platform::FilePath::fromFileSystem(path));
    EXPECT_EQ(editor.windowTitle().toStdString(), "Data File: " + path);
    editor.NewNameBtn->click();
    EXPECT_EQ(editor.Names(), (std::vector<std::string>{"Variable1"}));
    EXPECT_EQ(editor.Types()[0], "variable");
    EXPECT_EQ(editor.NameEdit->text(), QStringLiteral("Variable1"));
    EXPECT_TRUE(editor.VariableRadio->isChecked());
    editor.NewNameBtn->click();
    EXPECT_EQ(editor.Names()[1], "Variable2");

    type(editor.NameEdit, QStringLiteral("Speed"));
    EXPECT_EQ(editor.NameListBox->item(1)->text(), QStringLiteral("Speed")) << "the list follows the typing";
    editor.ArrayRadio->click();
    type(editor.SizeEdit, QStringLiteral("2"));
    setCell(editor, 0, "4");
    setCell(editor, 1, "5");
    // No SaveData call comes before this click, so Duplicate itself has to store the shown fields
    // first. The cells 4 and 5 reach the copy as 4$|~5, and the copy becomes the selected item at
    // index 2.
    editor.DuplicateNameBtn->click();
    ASSERT_EQ(editor.Names().size(), 3u);
    EXPECT_EQ(editor.Names()[2], "SpeedCopy");
    EXPECT_EQ(editor.Types()[2], editor.Types()[1]);
    EXPECT_EQ(editor.Values()[2], "4$|~5");
    EXPECT_EQ(editor.NameEdit->text(), QStringLiteral("SpeedCopy"));
    EXPECT_EQ(editor.SelectedItem(), 2);

    // Deleting leaves nothing selected, not a neighbour of the removed item, so the buttons that
    // need a selection are disabled.
    editor.DeleteNameBtn->click();
    EXPECT_EQ(editor.Names().size(), 2u);
    EXPECT_EQ(editor.SelectedItem(), -1);
    EXPECT_FALSE(editor.DeleteNameBtn->isEnabled());
    EXPECT_FALSE(editor.DuplicateNameBtn->isEnabled());
}

TEST_F(DataFileEditor, DimensionTextsSizeAndLabelTheGrid)
{
    struct Case {
        const char *radio;
        const char *typed;
        std::vector<std::string> labels;
        const char *fieldAfter;
    };
    // Labels run with the last index fastest: 2,3 gives 2 * 3 = 6 rows from 1,1 to 2,3. Spaces and
    // a trailing comma do not change the count. Text without a number gives an array one row and a
    // list two. The size field of a list is rewritten to the size used, so 1 becomes 2, while that
    // of an array keeps the text as typed.
    const std::vector<Case> cases{
        {"ArrayRadio", "2,3", {"1,1", "1,2", "1,3", "2,1", "2,2", "2,3"}, "2,3"},
        {"ArrayRadio", " 2, 3,", {"1,1", "1,2", "1,3", "2,1", "2,2", "2,3"}, " 2, 3,"},
        {"ArrayRadio", "3", {"1", "2", "3"}, "3"},
        {"ArrayRadio", "x", {"1"}, "x"},
        {"ListRadio", "1", {"1", "2"}, "2"},
        {"ListRadio", "abc", {"1", "2"}, "2"},
        {"ListRadio", "4", {"1", "2", "3", "4"}, "4"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.radio) + " '" + c.typed + "'");
        TDataFileEditorDlg editor;
        editor.Init(platform::FilePath::fromFileSystem(path));
        editor.NewNameBtn->click();
        // The button is looked up by its Qt object name, so the strings of the table must match
        // the names set in the dialog; findChild returns null for an unknown one.
        editor.findChild<QRadioButton *>(QString::fromLatin1(c.radio))->click();
        type(editor.SizeEdit, QString::fromLatin1(c.typed));
        EXPECT_EQ(labels(editor), c.labels);
        EXPECT_EQ(editor.SizeEdit->text().toStdString(), c.fieldAfter);
    }
}

TEST_F(DataFileEditor, GrowingKeepsValuesShrinkingDropsTheTailAndEmptyElementsKeepTheirDelimiters)
{
    TDataFileEditorDlg editor;
    editor.Init(platform::FilePath::fromFileSystem(path));
    editor.NewNameBtn->click();
    editor.ArrayRadio->click();
    type(editor.SizeEdit, QStringLiteral("3"));
    editor.SaveData();
    // N elements take N - 1 separators, so three empty elements are stored as two separators and
    // not as an empty text. The element count can be read back from the value.
    EXPECT_EQ(editor.Values()[0], "$|~$|~") << "three empty elements";
    setCell(editor, 0, "a");
    setCell(editor, 1, "b");
    setCell(editor, 2, "c");
    type(editor.SizeEdit, QStringLiteral("5"));
    ASSERT_EQ(editor.ArrayData->rowCount(), 5);
    EXPECT_EQ(editor.ArrayData->item(2, 1)->text(), QStringLiteral("c"));
    EXPECT_EQ(editor.ArrayData->item(4, 1)->text(), QString());
    editor.SaveData();
    EXPECT_EQ(editor.Values()[0], "a$|~b$|~c$|~$|~");
    EXPECT_EQ(editor.Types()[0], "array##5");
    type(editor.SizeEdit, QStringLiteral("2"));
    editor.SaveData();
    EXPECT_EQ(editor.Values()[0], "a$|~b");

    // Growing again shows the dropped rows empty, not the old values.
    type(editor.SizeEdit, QStringLiteral("3"));
    EXPECT_EQ(editor.ArrayData->item(2, 1)->text(), QString());

    // A dimension far beyond what a grid can hold is refused with a message, not a frozen program.
    type(editor.SizeEdit, QStringLiteral("30000,30000"));
    // The request would be 30000 * 30000 = 900 million rows; the grid stops at its limit instead.
    EXPECT_EQ(editor.ArrayData->rowCount(), kDataEditorMaxRows);
    EXPECT_FALSE(boxes.empty());
}

// One too-large dimension is reported once: not at each key while it is typed, and not again when
// the field is left or the next field is. Each size is one a dimension can hold; the last two keys
// each give a product beyond the grid.
TEST_F(DataFileEditor, ATooLargeDimensionIsReportedOnce)
{
    TDataFileEditorDlg editor;
    editor.Init(platform::FilePath::fromFileSystem(path));
    editor.NewNameBtn->click();
    editor.ArrayRadio->click();
    boxes.clear();
    QString typed;
    // Each key sends textEdited without editingFinished, so the editor sees the partial texts as
    // well. The last two keys ask for 300 * 3000 = 900,000 and 300 * 30000 = 9,000,000 rows, and
    // the second must not bring a second box.
    for (const QChar key : QStringLiteral("300,30000")) {
        typed += key;
        editor.SizeEdit->setText(typed);
        emit editor.SizeEdit->textEdited(typed);
    }
    emit editor.SizeEdit->editingFinished();
    emit editor.UnitsEdit->editingFinished();
    std::size_t tooLarge = 0;
    for (const std::string &text : boxes)
        tooLarge += text.find("too large") != std::string::npos;
    EXPECT_EQ(tooLarge, 1u);
    EXPECT_EQ(editor.ArrayData->rowCount(), kDataEditorMaxRows);
}

// The fields show an item only while the list marks it: the list made its first row current
// without selecting it (as its focus does) shows nothing; selecting the row shows it.
TEST_F(DataFileEditor, NothingSelectedShowsNoItem)
{
    {
        StringList names{"Speed", "Mass"}, values{"4", "9"}, types{"variable", "variable"};
        ASSERT_TRUE(WriteDataFile(platform::FilePath::fromFileSystem(path), &names, values, types));
    }
    TDataFileEditorDlg editor;
    editor.Init(platform::FilePath::fromFileSystem(path));
    QItemSelectionModel *selection = editor.NameListBox->selectionModel();
    // NoUpdate moves the current row without touching the selection, so the list has a current
    // item and no marked one. An editor that went by the current row would show Speed here.
    selection->setCurrentIndex(editor.NameListBox->model()->index(0, 0), QItemSelectionModel::NoUpdate);
    EXPECT_EQ(editor.SelectedItem(), -1);
    EXPECT_TRUE(editor.NameEdit->isHidden());
    EXPECT_TRUE(editor.ValueEdit->isHidden());
    EXPECT_FALSE(editor.DeleteNameBtn->isEnabled());

    editor.NameListBox->item(0)->setSelected(true);
    EXPECT_EQ(editor.SelectedItem(), 0);
    EXPECT_FALSE(editor.NameEdit->isHidden());
    EXPECT_EQ(editor.NameEdit->text(), QStringLiteral("Speed"));
    editor.NameListBox->setCurrentRow(1);
    EXPECT_EQ(editor.SelectedItem(), 1);
    EXPECT_EQ(editor.ValueEdit->text(), QStringLiteral("9"));
}

TEST_F(DataFileEditor, NamesAndUnitsAreCleanedAndUnsafeTextsRoundTripThroughTheFile)
{
    {
        TDataFileEditorDlg editor;
        editor.Init(platform::FilePath::fromFileSystem(path));
        editor.NewNameBtn->click();
        // Names lose + and =, and units lose the slash: a+b=c is stored as abc and m/s as ms. The
        // value is not cleaned and has to come back from the file character for character.
        type(editor.NameEdit, QStringLiteral("a+b=c"));
        type(editor.UnitsEdit, QStringLiteral("m/s"));
        type(editor.ValueEdit, QStringLiteral("<x & \"y\">"));
        // Adding an item moves the selection, so the fields of the first item are stored here
        // without a SaveData call.
        editor.NewNameBtn->click();
        type(editor.NameEdit, QStringLiteral("my 2nd <item>"));
        editor.ListRadio->click();
        type(editor.SizeEdit, QStringLiteral("3"));
        setCell(editor, 0, "1&2");
        // Row 1 stays empty, so the stored text has two separators side by side between the first
        // and the last element.
        setCell(editor, 2, "]]>");
        // 300 letters go in and 200 are stored, the limit on units.
        type(editor.UnitsEdit, QString(300, QLatin1Char('u')));
        editor.OKBtn->click();
        EXPECT_EQ(editor.result(), QDialog::Accepted);
    }
    StringList names, values, types;
    read(names, values, types);
    ASSERT_EQ(names.size(), 2u);
    EXPECT_EQ(names[0], "abc");
    EXPECT_EQ(types[0], "variable#ms");
    EXPECT_EQ(values[0], "<x & \"y\">");
    EXPECT_EQ(names[1], "my 2nd item");
    EXPECT_EQ(types[1], "list#" + std::string(200, 'u') + "#3");
    EXPECT_EQ(values[1], "1&2$|~$|~]]>");

    // Reopened, the editor shows what was saved.
    TDataFileEditorDlg again;
    again.Init(platform::FilePath::fromFileSystem(path));
    again.NameListBox->setCurrentRow(1);
    EXPECT_TRUE(again.ListRadio->isChecked());
    EXPECT_EQ(again.ArrayData->item(0, 1)->text(), QStringLiteral("1&2"));
    EXPECT_EQ(again.ArrayData->item(2, 1)->text(), QStringLiteral("]]>"));
}

TEST_F(DataFileEditor, UpAndDownMoveTheItemWithItsUnstoredEdits)
{
    const StringList names{"A", "B", "C"};
    ASSERT_TRUE(WriteDataFile(platform::FilePath::fromFileSystem(path), &names, {"1", "2", "3"},
                              {"variable#", "variable#", "variable#"}));
    TDataFileEditorDlg editor;
    editor.Init(platform::FilePath::fromFileSystem(path));
    editor.NameListBox->setCurrentRow(1);
    type(editor.ValueEdit, QStringLiteral("edited"));
    // The move swaps A and B in the lists, and the shown fields now belong to index 0. If the
    // editor kept the old index 1, the next store would write the edit into A.
    editor.UpBtn->click();
    EXPECT_EQ(editor.Names(), (StringList{"B", "A", "C"}));
    EXPECT_EQ(editor.NameListBox->currentRow(), 0);
    EXPECT_EQ(editor.SelectedItem(), 0);
    EXPECT_FALSE(editor.UpBtn->isEnabled());
    EXPECT_TRUE(editor.DownBtn->isEnabled());
    EXPECT_EQ(editor.Values()[0], "2") << "not stored before the move";
    // Changing the selection stores the fields, so the edit lands on B at index 0. C is the last
    // item, so Down is disabled.
    editor.NameListBox->setCurrentRow(2);
    EXPECT_EQ(editor.Values()[0], "edited") << "the shown fields went with the moved item";
    EXPECT_FALSE(editor.DownBtn->isEnabled());
    editor.NameListBox->setCurrentRow(1);
    editor.DownBtn->click();
    EXPECT_EQ(editor.Names(), (StringList{"B", "C", "A"}));
    EXPECT_EQ(editor.NameEdit->text(), QStringLiteral("A"));
}

TEST_F(DataFileEditor, FailedWriteKeepsTheEditorOpenWithItsEditsAndCancelWritesNothing)
{
    const StringList names{"Kept"};
    ASSERT_TRUE(WriteDataFile(platform::FilePath::fromFileSystem(path), &names, {"1"}, {"variable#"}));
    QFile original(QString::fromStdString(path));
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    const QByteArray before = original.readAll();
    original.close();

    {
        TDataFileEditorDlg editor;
        editor.Init(platform::FilePath::fromFileSystem(path));
        editor.NewNameBtn->click();
        editor.CancelBtn->click();
    }
    QFile same(QString::fromStdString(path));
    ASSERT_TRUE(same.open(QIODevice::ReadOnly));
    EXPECT_EQ(same.readAll(), before) << "Cancel leaves the file as it was";
    same.close();

    // The folder goes away under the open editor: the write fails, even for a privileged user.
    const QString folder = dir.filePath(QStringLiteral("sub"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const std::string inner = (folder + QStringLiteral("/inner.data")).toStdString();
    ASSERT_TRUE(WriteDataFile(platform::FilePath::fromFileSystem(inner), &names, {"1"}, {"variable#"}));
    TDataFileEditorDlg editor;
    editor.Init(platform::FilePath::fromFileSystem(inner));
    editor.NameListBox->setCurrentRow(0);
    type(editor.ValueEdit, QStringLiteral("2"));
    const QString moved = dir.filePath(QStringLiteral("moved"));
    ASSERT_TRUE(QDir().rename(folder, moved));
    // A plain file now takes the folder's name. The path below it cannot be opened and the folder
    // cannot be created anew, so the write fails whatever rights the user has.
    QFile blocker(folder);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    boxes.clear();
    // OK stores the field into the lists before it tries to write, so after the failure both the
    // list and the field hold 2, and a second click can save it.
    editor.OKBtn->click();
    EXPECT_NE(editor.result(), QDialog::Accepted) << "the editor never closes as if saved";
    ASSERT_FALSE(boxes.empty());
    EXPECT_NE(boxes[0].find("DATAFILE ERROR"), std::string::npos) << boxes[0];
    EXPECT_EQ(editor.Values()[0], "2") << "the edit is still there";
    EXPECT_EQ(editor.ValueEdit->text(), QStringLiteral("2"));

    // The folder is back: the same OK now saves the edit.
    ASSERT_TRUE(QFile::remove(folder));
    // The blocking file had to go first, as its name is the one the folder takes back.
    ASSERT_TRUE(QDir().rename(moved, folder));
    editor.OKBtn->click();
    EXPECT_EQ(editor.result(), QDialog::Accepted);
    StringList n, v, t;
    ReadDataFile(platform::FilePath::fromFileSystem(inner), n, v, t);
    EXPECT_EQ(v, (StringList{"2"}));
}

TEST_F(DataFileEditor, EditDataFileRunsTheEditorModallyAndOkSaves)
{
    // The callback is set before EditDataFile, since that call does not return until the dialog is
    // closed.
    OnNextModal([](QWidget *modal) {
        auto *editor = qobject_cast<TDataFileEditorDlg *>(modal);
        if (!editor) {
            ADD_FAILURE() << "another dialog opened";
            // Closing the unexpected dialog lets the modal call return, so the test fails instead
            // of hanging.
            modal->close();
            return;
        }
        editor->NewNameBtn->click();
        // setText is used without the signals of type(), so OK has to read the field itself to
        // save 12.5.
        editor->ValueEdit->setText(QStringLiteral("12.5"));
        editor->OKBtn->click();
    });
    EditDataFile(platform::FilePath::fromFileSystem(path));
    StringList names, values, types;
    read(names, values, types);
    EXPECT_EQ(names, (StringList{"Variable1"}));
    EXPECT_EQ(values, (StringList{"12.5"}));
}

// Letters beyond the code page typed into names, units, values and list items come back as typed
// after OK and reopening, the file holding them as character references (never "?").
TEST_F(DataFileEditor, LettersBeyondTheCodePageSurviveSaveAndReopen)
{
    const QString kyiv = QString::fromUtf8("\u041a\u0438\u0457\u0432");
    const QString hello = QString::fromUtf8("\u041f\u0440\u0438\u0432\u0435\u0442 \u4f60\u597d");
    const QString emoji = QString::fromUtf8("\U0001F600 ok");
    {
        TDataFileEditorDlg editor;
        editor.Init(platform::FilePath::fromFileSystem(path));
        editor.NewNameBtn->click();
        type(editor.NameEdit, kyiv + QStringLiteral("+1"));
        editor.ListRadio->click();
        type(editor.SizeEdit, QStringLiteral("3"));
        type(editor.UnitsEdit, QString::fromUtf8("\u043c/\u0441"));
        // The cells are set directly because setCell takes its text as Latin-1, which has no
        // Cyrillic.
        editor.ArrayData->item(0, 1)->setText(kyiv);
        editor.ArrayData->item(1, 1)->setText(hello);
        editor.ArrayData->item(2, 1)->setText(emoji);
        editor.NewNameBtn->click();
        type(editor.ValueEdit, hello + QStringLiteral(" Gr\u00f6\u00dfe"));
        editor.OKBtn->click();
        EXPECT_EQ(editor.result(), QDialog::Accepted);
    }
    QFile file(QString::fromStdString(path));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // The check covers the whole file, so no part of it, fixed parts included, may contain a
    // question mark.
    EXPECT_FALSE(bytes.contains('?')) << bytes.toStdString();
    // The numbers are decimal code points: U+041A is 1050, U+0438 is 1080, U+0457 is 1111 and
    // U+0432 is 1074. The separator follows them unencoded.
    EXPECT_TRUE(bytes.contains("&#1050;&#1080;&#1111;&#1074;$|~")) << bytes.toStdString();

    TDataFileEditorDlg again;
    again.Init(platform::FilePath::fromFileSystem(path));
    ASSERT_EQ(again.NameListBox->count(), 2);
    EXPECT_EQ(again.NameListBox->item(0)->text(), kyiv + QStringLiteral("1"));
    again.NameListBox->setCurrentRow(0);
    EXPECT_EQ(again.UnitsEdit->text(), QString::fromUtf8("\u043c\u0441"));
    EXPECT_EQ(again.ArrayData->item(0, 1)->text(), kyiv);
    EXPECT_EQ(again.ArrayData->item(1, 1)->text(), hello);
    EXPECT_EQ(again.ArrayData->item(2, 1)->text(), emoji);
    again.NameListBox->setCurrentRow(1);
    // Letters inside the code page and letters beyond it share one value here, so both ways of
    // storing have to work within the same text.
    EXPECT_EQ(again.ValueEdit->text(), hello + QStringLiteral(" Gr\u00f6\u00dfe"));
}
