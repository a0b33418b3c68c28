/*
 * Lets the user define a transition as equations, as a script or as control, with three radio
 * buttons deciding which of two text boxes is visible. LoadGeneral fills both boxes from the
 * entry's sections and picks the radio button from the Generate detail. StoreGeneral writes that
 * detail back and, for equations, also regenerates the script text. WriteSections then saves
 * whatever the two boxes hold, so it has to run after StoreGeneral for the regenerated script to
 * be the one written.
 */
#include "entrydialogs/causal/TCausalTransitionDetailsDlg.h"

#include "dictionary/current/EntryCombos.h"
#include "dictionary/current/EntryKinds.h"
#include "dictionary/details/DetailFields.h"
#include "dictionary/document/EntrySections.h"
#include "dictionary/document/TDictDoc.h"
#include "entrydialogs/causal/EquationScript.h"
#include "entrydialogs/sql/SQLDetailSupport.h"
#include "runtime/messages/MsgB.h"
#include "runtime/dialogs/EditControls.h"
#include "runtime/dialogs/ScriptTagReference.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTextCursor>

using namespace sqldetail;

namespace {

constexpr MessageNumber kInvalidExpression = 2845;
constexpr MessageNumber kMakeScriptQuestion = 2846;
// Prompt kept at index 0 of StateComboBox; StateComboBoxChange relies on that position to tell it
// from a variable name.
constexpr const char *kInsertVariable = "Insert Variable Name at Cursor";

QPlainTextEdit *codeMemo(QWidget *parent, const char *name)
{
    auto *memo = new QPlainTextEdit(parent);
    memo->setObjectName(name);
    memo->setMinimumHeight(170);
    // Without wrapping, each visible line is exactly one line of the text, and long ones scroll
    // sideways.
    memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    return memo;
}

// The context menu of a code text, with the line shifting and, on the script, the tag list.
void addCodeCommands(QMenu *menu, QPlainTextEdit *memo, bool scriptTags)
{
    menu->addSeparator();
    const struct {
        const char *caption;
        CommandNumber tag;
    } shifts[] = {{"Align", 900}, {"Shift &Left", 901}, {"Shift &Right", 902}};
    for (const auto &shift : shifts) {
        QAction *action = menu->addAction(shift.caption);
        // Copied because the lambda outlives both the loop variable and the local array; capturing
        // the reference would leave it dangling when the menu item is chosen.
        const CommandNumber tag = shift.tag;
        QObject::connect(action, &QAction::triggered, memo, [memo, tag] { ShiftSelectedLines(memo, tag); });
    }
    if (scriptTags) {
        menu->addSeparator();
        QAction *action = menu->addAction("&Insert Script Tag...");
        QObject::connect(action, &QAction::triggered, memo, [memo] { ShowInsertTagDialog(memo); });
    }
}

} // namespace

TCausalTransitionDetailsDlg::TCausalTransitionDetailsDlg(QWidget *parent) : TMemberDetailDlg(parent)
{
    setObjectName("TCausalTransitionDetailsDlg");
    Setup setup;
    setup.captionPrefix = "Causal Transition Details: ";
    setup.notes = kNoNotesTemplate;
    setup.markOwner = false;
    setup.stereotype = false;
    setup.dataType = false;
    Configure(setup);
    HideStepping();
    setWindowTitle("Causal Transition Details");

    QGridLayout *grid = GeneralGrid();
    int row = NextGeneralRow();
    auto *kinds = new QHBoxLayout;
    ExpressionRadio = new QRadioButton("Equations", General);
    ExpressionRadio->setObjectName("ExpressionRadio");
    ScriptRadio = new QRadioButton("Script", General);
    ScriptRadio->setObjectName("ScriptRadio");
    ControlRadio = new QRadioButton("Control", General);
    ControlRadio->setObjectName("ControlRadio");
    auto *group = new QButtonGroup(this);
    for (QRadioButton *radio : {ExpressionRadio, ScriptRadio, ControlRadio}) {
        group->addButton(radio);
        kinds->addWidget(radio);
        // The clicked signal comes from user clicks, not from setChecked, so LoadGeneral can
        // select a radio button without raising the question in RadioClick.
        connect(radio, &QRadioButton::clicked, this, &TCausalTransitionDetailsDlg::RadioClick);
    }
    kinds->addStretch(1);
    ExpressionRadio->setChecked(true);
    grid->addLayout(kinds, row, 0, 1, 3);
    row = NextGeneralRow();
    ExpressionMemo = codeMemo(General, "ExpressionMemo");
    ScriptMemo = codeMemo(General, "ScriptMemo");
    grid->addWidget(ExpressionMemo, row, 0, 1, 3);
    // Both memos share one grid cell, which works because showMemos leaves at most one of them
    // visible.
    grid->addWidget(ScriptMemo, row, 0, 1, 3);
    addCodeCommands(AttachEditMenu(ExpressionMemo, "PopupMenu1", true), ExpressionMemo, false);
    addCodeCommands(AttachEditMenu(ScriptMemo, "PopupMenu1", true), ScriptMemo, true);
    row = NextGeneralRow();
    StateComboBox = new QComboBox(General);
    StateComboBox->setObjectName("StateComboBox");
    grid->addWidget(StateComboBox, row, 0, 1, 3);
    // The activated signal fires only on a user's choice, so resetting the index in the handler
    // does not call it again.
    connect(StateComboBox, &QComboBox::activated, this, &TCausalTransitionDetailsDlg::StateComboBoxChange);
    showMemos();
    resize(560, 520);
}

void TCausalTransitionDetailsDlg::showMemos()
{
    ExpressionMemo->setVisible(ExpressionRadio->isChecked());
    ScriptMemo->setVisible(ScriptRadio->isChecked());
}

std::vector<QWidget *> TCausalTransitionDetailsDlg::GeneralFocusOrder() const
{
    return {DescriptionEdit};
}

void TCausalTransitionDetailsDlg::LoadGeneral()
{
    // While this is false, RadioClick still switches the memos but does not offer to replace the
    // script.
    fCtrlEnabled = false;
    ApplyNotesOptions(ExpressionMemo);
    ApplyNotesOptions(ScriptMemo);
    SetRichEditTabs(ScriptMemo);
    StateComboBox->clear();
    FillEntryNameList(EntryKindBit("STATE"), StateComboBox);
    // Inserted after the names are filled in, so that the prompt lands at index 0 whatever the
    // list contains.
    StateComboBox->insertItem(0, kInsertVariable);
    StateComboBox->setCurrentIndex(0);
    bool found = false;
    SetBoxText(ExpressionMemo, GetEntrySection(*fDocument, fID, "DataTypeCode", found));
    SetBoxText(ScriptMemo, GetEntrySection(*fDocument, fID, "ScriptCode", found));
    // An empty kind counts as equations, and any unrecognised value falls through to Script: "abc"
    // selects ScriptRadio, and StoreGeneral would then save it as "script".
    const std::string kind = Detail(detailfield::Generate);
    if (kind == "control")
        ControlRadio->setChecked(true);
    else if (kind == "expression" || kind.empty())
        ExpressionRadio->setChecked(true);
    else
        ScriptRadio->setChecked(true);
    // Needed here because setChecked does not trigger RadioClick.
    showMemos();
    fCtrlEnabled = true;
}

// Choosing Script while equations exist offers to translate them; answering no leaves the current
// script text alone.
void TCausalTransitionDetailsDlg::RadioClick()
{
    showMemos();
    if (fCtrlEnabled && ScriptRadio->isChecked() && !ExpressionMemo->toPlainText().isEmpty()
        && AskYesNo(kMakeScriptQuestion))
        MakeScript();
}

void TCausalTransitionDetailsDlg::StateComboBoxChange(int index)
{
    if (index <= 0)
        return;
    const QString name = StateComboBox->itemText(index);
    // Going back to the prompt lets the same variable be picked again for another insertion.
    StateComboBox->setCurrentIndex(0);
    // With Control chosen neither text shows: the name has nowhere visible to go.
    QPlainTextEdit *memo = ExpressionRadio->isChecked() ? ExpressionMemo
                           : ScriptRadio->isChecked()   ? ScriptMemo
                                                        : nullptr;
    if (!memo)
        return;
    // Inserts at the cursor, replacing any selected text.
    memo->textCursor().insertText(name);
    memo->setFocus();
}

bool TCausalTransitionDetailsDlg::MakeScript()
{
    const EquationTranslation translation = TranslateEquations(BoxText(ExpressionMemo));
    for (const std::string &line : translation.refused)
        ShowText(MessageTextForBox(kInvalidExpression) + "\r\n\r\n" + line);
    // Tested after the loop so that every refused line is reported: two bad lines give two
    // messages before the script is left alone.
    if (!translation.refused.empty())
        return false;
    SetBoxText(ScriptMemo, translation.script);
    return true;
}

// For equations the kind is stored whether or not the translation succeeds; if a line is refused,
// ScriptMemo keeps its earlier text.
void TCausalTransitionDetailsDlg::StoreGeneral()
{
    if (ControlRadio->isChecked()) {
        SetDetail(detailfield::Generate, "control");
    } else if (ExpressionRadio->isChecked()) {
        SetDetail(detailfield::Generate, "expression");
        MakeScript();
    } else {
        SetDetail(detailfield::Generate, "script");
    }
}

void TCausalTransitionDetailsDlg::WriteSections(TDataDoc &document)
{
    SetEntrySection(document, fID, "DataTypeCode", BoxText(ExpressionMemo), false);
    SetEntrySection(document, fID, "ScriptCode", BoxText(ScriptMemo), false);
}
