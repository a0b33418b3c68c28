// The detail dialogs of data flow and causal loop models: Flow Details (the Composition stored
// through the dictionary window's Save), Causal Transition Details with its equation translator,
// and Causal State Details with its grid and data files.

#include "platform/FilePath.h"
#include "app/documents/DocumentSlots.h"
#include "app/options/AppOptions.h"
#include "app/options/DataFile.h"
#include "dictionary/DictionaryFormApi.h"
#include "dictionary/services/DictionaryWindowServices.h"
#include "dictionary/DictionaryParts.h"
#include "dictionary/current/EntryKinds.h"
#include "dictionary/details/DetailFields.h"
#include "dictionary/details/EntryDetails.h"
#include "dictionary/form/EntryFormCommands.h"
#include "dictionary/document/EntrySections.h"
#include "dictionary/document/TDictDoc.h"
#include "entrydialogs/EntryDialogsParts.h"
#include "entrydialogs/causal/EquationScript.h"
#include "entrydialogs/causal/TCausalStateDetailsDlg.h"
#include "entrydialogs/causal/TCausalTransitionDetailsDlg.h"
#include "entrydialogs/causal/TFlowDetailsDlg.h"
#include "entrydialogs/services/EntryDialogCodeServices.h"
#include "runtime/messages/MsgB.h"
#include "runtime/messages/ScriptedMessageBoxes.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTextCursor>

#include <gtest/gtest.h>

#include <memory>

namespace causal_dialogs_test {

namespace df = detailfield;

// The dictionary window's entry form, as far as the Save command uses it.
class Form : public DictionaryFormApi {
public:
    void HistoryDelete(const std::string &) override {}
    void EmptyEntryForm() override {}
    bool UsesTreeStructure() const override { return false; }
    // Hands out a copy of texts and reports success, so a caller always finds an entry form.
    // Together with SetEntryFormTexts this makes a round trip: whatever was last shown is what the
    // next read returns. The refused save test depends on that when it looks for "shown before"
    // again.
    bool GetEntryFormTexts(EntryFormTexts &out) const override
    {
        out = texts;
        return true;
    }
    std::string NameText() const override { return name; }
    void SetNameText(const std::string &text) override { name = text; }
    void SetEntryFormTexts(const EntryFormTexts &shown) override { texts = shown; }
    void SetSaveEnabled(bool) override {}
    void SetDeleteEnabled(bool) override {}
    void FocusNameField() override {}
    void ScrollFieldsToTop() override {}
    void HistoryAdd(const std::string &) override {}
    void DoEntryNameBtnClick() override {}
    void ClearChangedMark() override { ++changedMarksCleared; }
    EditFieldState ActiveEditField() const override { return {}; }
    std::optional<std::string> SelectedEntryFieldText() const override { return std::nullopt; }
    void RunEditCommand(CommandNumber) override {}

    std::string name;
    EntryFormTexts texts;
    int changedMarksCleared = 0;
};

// Googletest builds a new fixture object for each test, so form, document and temporary folder are
// fresh every time. The options, document slots, hooks and LastError live outside the object and
// have to be put back by TearDown.
class CausalDialogs : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        // The options outlive the test, so the old folder is remembered here and written back in
        // TearDown.
        savedFolder = Options().SimulationFolder;
        // Only the path is set. Nothing here creates the sim folder; a test that puts files there
        // before opening a dialog has to make it first.
        Options().SimulationFolder = folder.path().toStdString() + "/sim";
        // The slots are emptied before the new document is registered, so no document of an
        // earlier test is found in its place.
        ResetDocumentSlots();
        RegisterDictionaryParts();
        RegisterEntryDialogsParts();
        doc = std::make_unique<TDataDoc>("MDIC");
        doc->SetNewDocumentDefaults();
        // The document gets the address of a fixture member. form is declared before doc, so it is
        // also destroyed after it and the pointer stays valid for the document's whole life.
        doc->SetWindowApi(&form);
        FindFreeDictionarySlot();
        // The slot receives a bare pointer while the unique_ptr keeps the ownership, so the slots
        // must be reset once the document is gone.
        RegisterDictionarySlot(doc.get(), nullptr);
    }
    void TearDown() override
    {
        doc.reset();
        ResetDocumentSlots();
        // StateDataFiles leaves an EditDataFile hook behind that refers to a vector on its own
        // stack. Without this reset a dialog in a later test could call it after that vector is
        // gone.
        ResetEntryDialogCodeHooks();
        Options().SimulationFolder = savedFolder;
        // A refused save leaves a nonzero error here, which would otherwise carry over into the
        // next test.
        LastError = 0;
    }

    // Writes type and composition straight into the entry instead of going through Save. A test
    // can therefore start from a composition such as "Customer + Item" without entries of those
    // names. The ID is returned because the dialogs and the detail functions work with it.
    std::int32_t entry(const std::string &name, const char *kind, const std::string &composition = {})
    {
        TDDEntry *e = doc->AddEntry(name);
        e->Type = static_cast<std::int32_t>(EntryKindBit(kind));
        e->Composition = composition;
        return e->ID;
    }
    // Reads from the document, not from a dialog's widgets, so a match proves that the value was
    // really stored.
    std::string detail(std::int32_t id, int number) { return GetEntryDetailValue(*doc, id, number); }
    // Pass found when the test must tell a removed section from one that is there with empty text;
    // the returned string alone does not say which it was.
    std::string section(std::int32_t id, const char *name, bool *found = nullptr)
    {
        bool present = false;
        std::string text = GetEntrySection(*doc, id, name, present);
        if (found)
            *found = present;
        return text;
    }
    QString simFolder() const { return folder.path() + "/sim/"; }

    QTemporaryDir folder;
    std::string savedFolder;
    Form form;
    std::unique_ptr<TDataDoc> doc;
};

// ---- the equation translator -------------------------------------------------------------------

TEST(EquationScript, TranslatesOrRefusesEachLine)
{
    // The rows fix several rules. An index on the left gives ArraySet, one on the right ArrayGet,
    // and blanks inside the index go: "i - 1" becomes "i-1". Commas between arguments become
    // semicolons, as in POWER(x, 2) to %%Math[POWER;x;2]. A leading minus, a nested call and a
    // blank between function name and bracket are refused.
    const struct {
        const char *line;
        const char *script; // nullptr: refused
    } cases[] = {
        {"births = population * rate", "%%SV\"births = population * rate\""},
        {"level = (inflow - outflow) / 2", "%%SV\"level = (inflow - outflow) / 2\""},
        {"grid = ARRAY(3, 4)", "%%ArrayDefine\"grid;3,4;?\""},
        {"stock[i] = stock[i - 1] * 2", "%%ArraySet\"stock;i;%%ArrayGet[stock;i-1] * 2\""},
        {"y = POWER(x, 2) + SQRT(z)", "%%SV\"y = %%Math[POWER;x;2] + %%Math[SQRT;z]\""},
        {"label = 'high'", "%%SV\"label = 'high'\""},
        {"// growth per year", "%%COMMENT\"growth per year\""},
        {"//", "%%COMMENT\"\""},
        {"//x", "%%COMMENT\"x\""},
        // Blanks are normalised; function names keep the case they were typed in.
        {"x=y+1", "%%SV\"x = y + 1\""},
        {"r = sqrt(x)", "%%SV\"r = %%Math[sqrt;x]\""},
        {"g = array(2)", "%%ArrayDefine\"g;2;?\""},
        // Six terms: an array expression, no definition.
        {"A = ARRAY(5) + 1", "%%SV\"A = %%Math[ARRAY;5] + 1\""},
        {"ok = a >= 1.5", "%%SV\"ok = a >= 1.5\""},
        {"x = -1", nullptr},
        {"y = SQRT (x)", nullptr},
        {"y = SQRT(ABS(x))", nullptr},
        {"x + 1 = y", nullptr},
        {"x = y +", nullptr},
        {"my_rate = 1", nullptr},
        {"x y = 1", nullptr},
        {"x = 'open", nullptr},
        {"f(x) = 1", nullptr},
        {"x", nullptr},
        // A double quote would end the script tag: the rest of the line could be read as tags.
        {"label = 'a\"%%SV\"x = 1'", nullptr},
        {"// say \"hi\"", nullptr},
        {"x = \"y\"", nullptr},
        // "%%" would start a tag of the equation's choosing inside the translated one.
        {"stock[%%ArrayGet[a;1]] = 1", nullptr},
        {"y = SQRT(%%Quit)", nullptr},
        {"label = 'a%%b'", nullptr},
        {"// run %%Quit", nullptr},
        {"share = 5 % 2", nullptr},
    };
    for (const auto &c : cases) {
        // Declared inside the loop so that text from one row cannot pass for the result of the
        // next.
        std::string script;
        const bool ok = TranslateEquationLine(c.line, script);
        if (c.script) {
            EXPECT_TRUE(ok) << c.line;
            EXPECT_EQ(script, c.script) << c.line;
        } else {
            EXPECT_FALSE(ok) << c.line << " gave " << script;
        }
    }
}

TEST(EquationScript, WholeTextSkipsEmptyLinesAndListsEveryRefusal)
{
    // The input mixes all three line ends: \r\n, \n and a bare \r. It splits into "a = 1", an
    // empty line, "b = -2", "c = a + 1" and "d e = 1". A refusal does not stop the lines after it
    // from being translated.
    const EquationTranslation t = TranslateEquations("a = 1\r\n\r\nb = -2\nc = a + 1\rd e = 1");
    // The two accepted lines are joined by one \r, with none at the end and no gap where the empty
    // or refused lines stood.
    EXPECT_EQ(t.script, "%%SV\"a = 1\"\r%%SV\"c = a + 1\"");
    EXPECT_EQ(t.refused, (std::vector<std::string>{"b = -2", "d e = 1"}));
    EXPECT_EQ(TranslateEquations("").script, "");
}

// ---- Causal Transition Details ----------------------------------------------------------------

TEST_F(CausalDialogs, TransitionKindsAndScriptSections)
{
    const std::int32_t id = entry("Grow", "EVENT");
    // An old script is planted first, so that its removal by the first OK can be seen.
    SetEntrySection(*doc, id, "ScriptCode", "%%SV\"old = 1\"", false);

    {
        // Equations with an empty text give an empty script: the section goes.
        TCausalTransitionDetailsDlg dialog;
        dialog.Init(*doc, id);
        EXPECT_TRUE(dialog.ExpressionRadio->isChecked());
        EXPECT_EQ(dialog.windowTitle().toStdString(), "Causal Transition Details: Grow");
        dialog.OKBtnClick();
        // Starts as true so that the expectation below holds only if the lookup itself reports the
        // section as absent.
        bool found = true;
        section(id, "ScriptCode", &found);
        EXPECT_FALSE(found);
        EXPECT_EQ(detail(id, df::Generate), "expression");
    }
    {
        // A refused line shows 2845 with the line, and the old script stays with the equations.
        SetEntrySection(*doc, id, "ScriptCode", "%%SV\"old = 1\"", false);
        ScriptedMessageBoxes boxes;
        TCausalTransitionDetailsDlg dialog;
        dialog.Init(*doc, id);
        dialog.ExpressionMemo->setPlainText("a = 1\nb = -2");
        dialog.OKBtnClick();
        ASSERT_EQ(boxes.requests().size(), 1u);
        EXPECT_NE(boxes.requests()[0].text.find("not syntactically valid"), std::string::npos);
        EXPECT_NE(boxes.requests()[0].text.find("b = -2"), std::string::npos);
        EXPECT_EQ(section(id, "ScriptCode"), "%%SV\"old = 1\"");
        // The equations are stored even though one of them was refused, so the typed text is not
        // lost. The memo's \n becomes \r in the section.
        EXPECT_EQ(section(id, "DataTypeCode"), "a = 1\rb = -2");
    }
    {
        // Switching to Script with equations present asks 2846; No keeps the script as it was.
        ScriptedMessageBoxes boxes({BoxAnswer::No});
        TCausalTransitionDetailsDlg dialog;
        dialog.Init(*doc, id);
        dialog.ExpressionMemo->setPlainText("a = 2");
        // click() emits clicked as a user's click would; setChecked() would emit only toggled and
        // could miss the handler.
        dialog.ScriptRadio->click();
        // An ASSERT, because the next line indexes the first request and must not run on an empty
        // list.
        ASSERT_EQ(boxes.requests().size(), 1u);
        EXPECT_EQ(boxes.requests()[0].kind, BoxKind::YesNo);
        EXPECT_EQ(dialog.ScriptMemo->toPlainText().toStdString(), "%%SV\"old = 1\"");
        // isHidden() is asked because the dialog is never shown: isVisible() would be false for
        // every widget in it and prove nothing.
        EXPECT_TRUE(dialog.ExpressionMemo->isHidden());
        // Yes translates.
        boxes.push(BoxAnswer::Yes);
        // Going back to Expression first makes the next click a real switch to Script again, which
        // uses the queued Yes.
        dialog.ExpressionRadio->click();
        dialog.ScriptRadio->click();
        EXPECT_EQ(dialog.ScriptMemo->toPlainText().toStdString(), "%%SV\"a = 2\"");
        dialog.OKBtnClick();
        EXPECT_EQ(detail(id, df::Generate), "script");
    }
    {
        // An unknown kind opens as Script and is stored as "script".
        SetEntryDetailValue(*doc, id, df::Generate, "simulate");
        TCausalTransitionDetailsDlg dialog;
        dialog.Init(*doc, id);
        EXPECT_TRUE(dialog.ScriptRadio->isChecked());
        dialog.OKBtnClick();
        EXPECT_EQ(detail(id, df::Generate), "script");
    }
}

TEST_F(CausalDialogs, TransitionInsertsStateNamesAtTheCaret)
{
    entry("Population", "STATE");
    entry("Rate", "STATE");
    const std::int32_t id = entry("Grow", "EVENT");
    TCausalTransitionDetailsDlg dialog;
    dialog.Init(*doc, id);
    ASSERT_EQ(dialog.StateComboBox->itemText(0).toStdString(), "Insert Variable Name at Cursor");
    const int rate = dialog.StateComboBox->findText("Rate");
    // Rules out both -1, which findText returns for no match, and 0, the prompt line that is not a
    // state name.
    ASSERT_GT(rate, 0);
    dialog.ExpressionMemo->setPlainText("x =  * 2");
    QTextCursor cursor = dialog.ExpressionMemo->textCursor();
    // Position 4 lies between the two blanks of "x =  * 2", after "x = ". Inserting "Rate" there
    // gives "x = Rate * 2" with one blank on each side.
    cursor.setPosition(4);
    // textCursor() returns a copy, so the moved caret counts only once it is set back into the
    // memo.
    dialog.ExpressionMemo->setTextCursor(cursor);
    dialog.StateComboBoxChange(rate);
    EXPECT_EQ(dialog.ExpressionMemo->toPlainText().toStdString(), "x = Rate * 2");
    // The box returns to its prompt, so the same name can be picked again as a new change.
    EXPECT_EQ(dialog.StateComboBox->currentIndex(), 0);
}

// ---- Causal State Details ---------------------------------------------------------------------

std::vector<std::string> column(const QTableWidget *grid, int c)
{
    std::vector<std::string> cells;
    for (int r = 0; r < grid->rowCount(); ++r)
        cells.push_back(grid->item(r, c) ? grid->item(r, c)->text().toStdString() : "<none>");
    return cells;
}

TEST_F(CausalDialogs, StateNewEntryDefaultsAndUnits)
{
    const std::int32_t id = entry("Level", "STATE");
    TCausalStateDetailsDlg dialog;
    dialog.Init(*doc, id);
    EXPECT_TRUE(dialog.NumericRadio->isChecked());
    EXPECT_TRUE(dialog.ReadModelRadio->isChecked());
    EXPECT_TRUE(dialog.WriteNoSaveRadio->isChecked());
    EXPECT_TRUE(dialog.SaveInSimulationOutputCheckBox->isChecked());
    // SetUp only chose a path, so a folder that exists at this point was made by the time Init
    // returned.
    EXPECT_TRUE(QFileInfo(dialog.DirectoryName()).isDir());
    dialog.UnitsEdit->setText("m/s");
    dialog.MinimumEdit->setText("-5");
    dialog.MaximumEdit->setText("10");
    dialog.NumericEdit->setText("3");
    dialog.OKBtnClick();
    // The slash typed in "m/s" is not stored.
    EXPECT_EQ(detail(id, df::Qualifier1), "ms");
    EXPECT_EQ(detail(id, df::Generate), "numeric");
    EXPECT_EQ(detail(id, df::Export1), "model");
    EXPECT_EQ(detail(id, df::Export2), "datanosave");
    EXPECT_EQ(detail(id, df::Qualifier2), "1");
    EXPECT_EQ(section(id, "DataTypeCode"), "3");

    // A switch to String keeps the stored minimum and maximum.
    TCausalStateDetailsDlg again;
    // A second dialog on the same entry starts from what the first one stored, so this also covers
    // reading the details back.
    again.Init(*doc, id);
    again.StringRadio->click();
    again.StringEdit->setText("text");
    again.OKBtnClick();
    EXPECT_EQ(detail(id, df::Generate), "string");
    // The minimum was typed as -5 and is held as "5", without its sign.
    EXPECT_EQ(detail(id, df::Constrain1), "5");
    EXPECT_EQ(detail(id, df::Constrain2), "10");
    // The same section held "3" for the numeric kind; the text of the newly chosen kind replaces
    // it.
    EXPECT_EQ(section(id, "DataTypeCode"), "text");
}

TEST_F(CausalDialogs, StateArrayGridFollowsTheDimensions)
{
    const std::int32_t id = entry("Grid", "STATE");
    ScriptedMessageBoxes boxes;
    TCausalStateDetailsDlg dialog;
    dialog.Init(*doc, id);
    dialog.ArrayRadio->click();
    dialog.SizeEdit->setText("2,3");
    // Setting the text from code does not emit editingFinished, so the test runs the resize
    // itself. The result says whether the size was accepted.
    ASSERT_TRUE(dialog.ArraySizeChanged());
    // 2 by 3 gives six rows, with the last index running fastest.
    EXPECT_EQ(column(dialog.ArrayData, 0), (std::vector<std::string>{"1,1", "1,2", "1,3", "2,1", "2,2", "2,3"}));
    for (int r = 0; r < 6; ++r)
        dialog.ArrayData->item(r, 1)->setText(QString::number(r + 1));
    dialog.SizeEdit->setText("3,3");
    ASSERT_TRUE(dialog.ArraySizeChanged());
    // Growing the first dimension adds rows at the end. Row 3 is "2,1" for both sizes, so the six
    // values keep their places and the three new cells are empty.
    EXPECT_EQ(column(dialog.ArrayData, 1), (std::vector<std::string>{"1", "2", "3", "4", "5", "6", "", "", ""}));

    // Oversized, negative or overflowing dimensions are refused and the grid stays.
    for (const char *size : {"1000,1000", "-2,3", "99999999999999999999", "400,300"}) {
        // Cleared on every round so that the count below belongs to this size alone.
        boxes.clear();
        dialog.SizeEdit->setText(size);
        EXPECT_FALSE(dialog.ArraySizeChanged()) << size;
        EXPECT_EQ(dialog.ArrayData->rowCount(), 9) << size;
        EXPECT_EQ(boxes.requests().size(), 1u) << size;
    }
    // The last refused text is still in the field and has to give way to a valid size before OK.
    dialog.SizeEdit->setText("3,3");
    dialog.OKBtnClick();
    EXPECT_EQ(detail(id, df::Generate), "array");
    EXPECT_EQ(detail(id, df::Constrain1), "3,3");
    // Nine cells are joined by eight "$|~" separators. The three empty cells at the end are
    // written too, so the count of values still matches the dimensions.
    EXPECT_EQ(section(id, "DataTypeCode"), "1$|~2$|~3$|~4$|~5$|~6$|~$|~$|~");

    TCausalStateDetailsDlg again;
    again.Init(*doc, id);
    EXPECT_TRUE(again.ArrayRadio->isChecked());
    EXPECT_EQ(column(again.ArrayData, 1), (std::vector<std::string>{"1", "2", "3", "4", "5", "6", "", "", ""}));
}

TEST_F(CausalDialogs, StateWithStoredOversizedDimensionsKeepsItsValues)
{
    const std::int32_t id = entry("Huge", "STATE");
    SetEntryDetailValue(*doc, id, df::Generate, "array");
    SetEntryDetailValue(*doc, id, df::Constrain1, "1000,1000");
    // Two values stand against dimensions that call for a million, which the grid cannot be built
    // for.
    SetEntrySection(*doc, id, "DataTypeCode", "a$|~b", false);
    ScriptedMessageBoxes boxes;
    TCausalStateDetailsDlg dialog;
    dialog.Init(*doc, id);
    EXPECT_EQ(boxes.requests().size(), 1u);
    // The rows come from the stored values instead of the refused dimensions, so nothing is
    // dropped on opening.
    EXPECT_EQ(column(dialog.ArrayData, 1), (std::vector<std::string>{"a", "b"}));
    dialog.OKBtnClick();
    // An OK without changes must write back exactly what was stored, dimensions included.
    EXPECT_EQ(detail(id, df::Constrain1), "1000,1000");
    EXPECT_EQ(section(id, "DataTypeCode"), "a$|~b");
}

TEST_F(CausalDialogs, StateListsStoreTheirLengthOfValues)
{
    const std::int32_t id = entry("Names", "STATE");
    TCausalStateDetailsDlg dialog;
    dialog.Init(*doc, id);
    dialog.ListRadio->click();
    dialog.ListLengthEdit->setText("3");
    dialog.ListLengthChanged();
    EXPECT_EQ(column(dialog.ArrayData, 0), (std::vector<std::string>{"1", "2", "3"}));
    dialog.ArrayData->item(0, 1)->setText("a");
    dialog.ArrayData->item(1, 1)->setText("b");
    dialog.ArrayData->item(2, 1)->setText("c");
    dialog.OKBtnClick();
    EXPECT_EQ(section(id, "DataTypeCode"), "a$|~b$|~c");
    EXPECT_EQ(detail(id, df::Constrain1), "3");

    TCausalStateDetailsDlg empty;
    empty.Init(*doc, id);
    empty.ListLengthEdit->setText("none");
    // Text that is not a number counts as length 0, which hides the grid and makes OK remove the
    // section instead of storing an empty one.
    empty.ListLengthChanged();
    EXPECT_EQ(empty.ListLengthEdit->text().toStdString(), "0");
    EXPECT_TRUE(empty.ArrayData->isHidden());
    empty.OKBtnClick();
    bool found = true;
    section(id, "DataTypeCode", &found);
    EXPECT_FALSE(found);
}

TEST_F(CausalDialogs, StateDataFiles)
{
    ASSERT_TRUE(QDir().mkpath(simFolder()));
    ASSERT_TRUE(
        WriteDataFile(platform::FilePath::fromFileSystem((simFolder() + "Known.data").toStdString()), nullptr, {}, {}));
    const std::int32_t id = entry("Level", "STATE");
    // No file of this name is created, while Known.data exists on disk. The two combo boxes thus
    // show the missing and the present case side by side.
    SetEntryDetailValue(*doc, id, df::Export1, "Gone.data");
    SetEntryDetailValue(*doc, id, df::Export2, "Known.data");
    std::vector<std::string> asked;
    // The asker is static and shared by all dialogs, and this one captures a local vector. The
    // previous one is kept so that it can be restored before the test ends.
    TCausalStateDetailsDlg::FileNameAsker kept = TCausalStateDetailsDlg::SetFileNameAsker([&](std::string &name) {
        // The string carries the suggestion in and the answer out. The answer "Rates" has no
        // extension; the file made from it is Rates.data.
        asked.push_back(name);
        name = "Rates";
        return true;
    });
    ScriptedMessageBoxes boxes;
    {
        TCausalStateDetailsDlg dialog;
        dialog.Init(*doc, id);
        EXPECT_EQ(dialog.ReadDataFileComboBox->itemText(0).toStdString(), "Create New File");
        EXPECT_TRUE(dialog.ReadDataFileRadio->isChecked());
        EXPECT_EQ(dialog.ReadDataFileComboBox->currentText().toStdString(), "Gone.data (missing)");
        EXPECT_EQ(dialog.WriteDataFileComboBox->currentText().toStdString(), "Known.data");

        // Create New File makes the empty file, says the editor is not there yet and selects it.
        dialog.WriteDataFileComboBox->setCurrentIndex(0);
        dialog.EditWriteFileBtnClick();
        EXPECT_EQ(asked, (std::vector<std::string>{"Untitled.data"}));
        EXPECT_TRUE(QFile::exists(simFolder() + "Rates.data"));
        EXPECT_EQ(dialog.WriteDataFileComboBox->currentText().toStdString(), "Rates.data");
        // The new file was made from the write side, yet the read side lists it as well.
        EXPECT_GE(dialog.ReadDataFileComboBox->findText("Rates.data"), 0);
        ASSERT_EQ(boxes.requests().size(), 1u);
        EXPECT_NE(boxes.requests()[0].text.find("not available"), std::string::npos);
        dialog.OKBtnClick();
    }
    // The missing file stays stored instead of turning into "model".
    EXPECT_EQ(detail(id, df::Export1), "Gone.data");
    EXPECT_EQ(detail(id, df::Export2), "Rates.data");

    // With the editor there, it opens on the file; a name holding a folder is refused.
    std::vector<std::string> edited;
    EntryDialogCodeHooks.EditDataFile.Replace(
        [&](const platform::FilePath &path) { edited.push_back(path.toQString().toStdString()); });
    TCausalStateDetailsDlg dialog;
    dialog.Init(*doc, id);
    dialog.EditWriteFileBtnClick();
    ASSERT_EQ(edited.size(), 1u);
    EXPECT_EQ(QString::fromStdString(edited[0]), simFolder() + "Rates.data");
    for (const char *bad : {"../Escape", "sub/File", "..\\Up"}) {
        boxes.clear();
        TCausalStateDetailsDlg::SetFileNameAsker([&](std::string &name) {
            name = bad;
            return true;
        });
        dialog.ReadDataFileComboBox->setCurrentIndex(0);
        dialog.EditReadFileBtnClick();
        EXPECT_EQ(boxes.requests().size(), 1u) << bad;
        // The count stays at the one earlier edit: a refused name never gets as far as the editor.
        EXPECT_EQ(edited.size(), 1u) << bad;
    }
    // From the sim folder, "../Escape" would land one level up, directly in the temporary folder,
    // so that is where the test looks.
    EXPECT_FALSE(QFile::exists(folder.path() + "/Escape.data"));
    TCausalStateDetailsDlg::SetFileNameAsker(kept);

    // With the report tools' "File Name" dialog registered, that dialog asks for the new name.
    std::vector<std::string> captions;
    EntryDialogCodeHooks.AskDataFileName.Replace([&](const std::string &caption, std::string &name) {
        captions.push_back(caption + ":" + name);
        name = "Flows";
        return true;
    });
    dialog.ReadDataFileComboBox->setCurrentIndex(0);
    dialog.EditReadFileBtnClick();
    EXPECT_EQ(captions, (std::vector<std::string>{"File Name:Untitled.data"}));
    EXPECT_TRUE(QFile::exists(simFolder() + "Flows.data"));
    // The hook captures the local captions vector, so it is taken out before that goes out of
    // scope.
    EntryDialogCodeHooks.AskDataFileName.Unregister();
}

// ---- Flow Details -----------------------------------------------------------------------------

TEST_F(CausalDialogs, FlowCompositionIsSavedThroughTheWindow)
{
    entry("Customer", "ELEMENT");
    const std::int32_t id = entry("Orders", "FLOW", "Customer");
    TFlowDetailsDlg dialog;
    // The prefix is set before FlowInit, and the title checked below joins it with the entry's
    // name.
    dialog.SetCaptionPrefix("Store Details: ");
    dialog.FlowInit(*doc, id);
    EXPECT_EQ(dialog.windowTitle().toStdString(), "Store Details: Orders");
    EXPECT_EQ(dialog.CompositionMemo->toPlainText().toStdString(), "Customer");
    dialog.DescriptionEdit->setText("what is ordered");
    EXPECT_TRUE(dialog.FlowOKBtnClick());
    EXPECT_EQ(detail(id, df::Describe), "what is ordered");
    EXPECT_EQ(doc->CurrentEntryID, id);
    // The name reaches the form only through SetNameText, which shows that the save went by way of
    // the window and did not just write to the entry.
    EXPECT_EQ(form.name, "Orders");

    dialog.CompositionMemo->setPlainText("Customer + Date");
    EXPECT_TRUE(dialog.FlowOKBtnClick());
    EXPECT_EQ(doc->EntryAt(id)->Composition, "Customer + Date");
}

TEST_F(CausalDialogs, FlowPickerInsertsTheChosenNameAtTheCaret)
{
    const std::int32_t id = entry("Orders", "FLOW", "Customer + Item");
    DictionaryWindowHooks.ShowEntriesDialog.Replace([](TDataDoc &, const std::string *, std::string &chosen) {
        chosen = "Date";
        return true;
    });
    TFlowDetailsDlg dialog;
    dialog.FlowInit(*doc, id);
    QTextCursor cursor = dialog.CompositionMemo->textCursor();
    // "Customer + " is 11 characters long, so 11 to 15 covers "Item" exactly. The chosen name
    // replaces this selection instead of being added beside it.
    cursor.setPosition(11);
    cursor.setPosition(15, QTextCursor::KeepAnchor); // "Item"
    dialog.CompositionMemo->setTextCursor(cursor);
    dialog.DDSpeedButtonClick();
    EXPECT_EQ(dialog.CompositionMemo->toPlainText().toStdString(), "Customer + Date");
    // TearDown resets the entry dialog hooks but not these, so the test has to do it itself.
    ResetDictionaryWindowHooks();
}

TEST_F(CausalDialogs, FlowStaysOpenWhenTheSaveRefuses)
{
    const std::int32_t id = entry("Orders", "FLOW", "Item");
    entry("Item", "ELEMENT");
    // Puts a known text in the form. The save has to place the new composition there, and after a
    // refusal the earlier text must be back.
    form.texts.Composition = "shown before";
    ScriptedMessageBoxes boxes;
    TFlowDetailsDlg dialog;
    dialog.FlowInit(*doc, id);
    // A Composition that holds the entry itself is refused by the dictionary.
    dialog.CompositionMemo->setPlainText("Orders");
    dialog.DescriptionEdit->setText("kept");
    EXPECT_FALSE(dialog.FlowOKBtnClick());
    EXPECT_NE(LastError, 0);
    EXPECT_FALSE(boxes.requests().empty());
    EXPECT_EQ(form.texts.Composition, "shown before");
    EXPECT_FALSE(doc->EntryEditPending);
    EXPECT_EQ(doc->EntryAt(id)->Composition, "Item");
    // The description is stored although the composition was refused; only the composition keeps
    // its old value.
    EXPECT_EQ(detail(id, df::Describe), "kept");

    // Corrected, the repeated OK stores everything again.
    dialog.CompositionMemo->setPlainText("Item + Item");
    EXPECT_TRUE(dialog.FlowOKBtnClick());
    EXPECT_EQ(doc->EntryAt(id)->Composition, "Item + Item");
}

} // namespace causal_dialogs_test
