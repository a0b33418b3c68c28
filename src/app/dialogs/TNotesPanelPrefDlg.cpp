/*
 * Edits the five notes panel options on a working copy. LoadFrom must run before the dialog is
 * shown, because the constructor fills in nothing from the options; StoreTo copies the answers
 * back after OK. Switches live in their controls, while the font lives in two fields that the Font
 * button and the two font type buttons change. AskNotesPanelPreferences makes these calls in the
 * right order and is the way in for other code.
 */
#include "app/dialogs/TNotesPanelPrefDlg.h"

#include "app/dialogs/TFontDlg.h"
#include "app/options/AppOptions.h"
#include "runtime/dialogs/DialogButtons.h"
#include "runtime/dialogs/DialogForm.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <memory>

TNotesPanelPrefDlg::TNotesPanelPrefDlg(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("NotesPanelPrefDlg"));
    setWindowTitle(QStringLiteral("Notes Panel Preferences"));
    auto *layout = new QVBoxLayout(this);
    auto *note = new QPlainTextEdit(
        QStringLiteral("Fixed width, proportional fonts are useful for aligning columns of text and source code while "
                       "non-proportional fonts are more compact.  Your preferences will apply to the Notes panel in "
                       "detail dialogs and in the stand alone Notes window."));
    note->setReadOnly(true);
    note->setFrameShape(QFrame::NoFrame);
    // Tall enough for the whole text at the default font: nothing to scroll for.
    note->setMinimumHeight(note->fontMetrics().lineSpacing() * 6 + 8);
    // Sizes are taken from the font's own metrics, so the note keeps its proportions with another
    // font: an average character 7 pixels wide gives a minimum width of 420.
    note->setMinimumWidth(note->fontMetrics().averageCharWidth() * 60);
    note->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    layout->addWidget(note);

    auto *fontType = new QGroupBox(QStringLiteral("Font Type"));
    auto *fontTypeLayout = new QVBoxLayout(fontType);
    // The controls are made without a parent and get one from the layouts. Both radio buttons end
    // up as children of the group box, which is what makes them exclude each other.
    FixedWidthFontsBtn = MakeNamedControl<QRadioButton>("FixedWidthFontsBtn", QStringLiteral("Fixed Width Fonts"));
    VariableWidthFontsBtn = MakeNamedControl<QRadioButton>("VariableWidthFontsBtn",
                                                           QStringLiteral("Variable Width Fonts"));
    fontTypeLayout->addWidget(FixedWidthFontsBtn);
    fontTypeLayout->addWidget(VariableWidthFontsBtn);
    auto *row = new QHBoxLayout;
    row->addWidget(fontType);
    FontBtn = MakeNamedControl<QPushButton>("FontBtn", QStringLiteral("Font"));
    row->addWidget(FontBtn, 0, Qt::AlignTop);
    layout->addLayout(row);

    LineWrappingCheckBox = MakeNamedControl<QCheckBox>("LineWrappingCheckBox", QStringLiteral("Line Wrapping"));
    AllowTabsCheckBox = MakeNamedControl<QCheckBox>("AllowTabsCheckBox", QStringLiteral("Allow Tabs"));
    layout->addWidget(LineWrappingCheckBox);
    layout->addWidget(AllowTabsCheckBox);
    AddOkCancelButtons(this, layout);

    connect(FontBtn, &QPushButton::clicked, this, &TNotesPanelPrefDlg::FontBtnClick);
    // Only a user's click switches the font, not the caller's filling.
    connect(FixedWidthFontsBtn, &QRadioButton::clicked, this, &TNotesPanelPrefDlg::WidthFontsBtnClick);
    connect(VariableWidthFontsBtn, &QRadioButton::clicked, this, &TNotesPanelPrefDlg::WidthFontsBtnClick);
}

void TNotesPanelPrefDlg::FontBtnClick()
{
    // Either font dialog gets the working fields, so its answer reaches the options record only
    // through StoreTo.
    if (FixedWidthFontsBtn->isChecked())
        AskProportionalFont(fNotesTextSize, fNotesTextFont);
    else
        AskDefaultFont(fNotesTextSize, fNotesTextFont);
}

void TNotesPanelPrefDlg::WidthFontsBtnClick()
{
    // Both buttons share this slot. Qt has already moved the check when it sends clicked, so
    // asking one button tells which kind was picked.
    fNotesTextFont = FixedWidthFontsBtn->isChecked() ? "Courier New" : "Times New Roman";
}

void TNotesPanelPrefDlg::LoadFrom(const AppOptionsRecType &o)
{
    // Both buttons are set because Qt does not let the checked button of an exclusive pair be
    // cleared directly; checking the other one clears it.
    FixedWidthFontsBtn->setChecked(o.NotesFixedWidthFont);
    VariableWidthFontsBtn->setChecked(!o.NotesFixedWidthFont);
    LineWrappingCheckBox->setChecked(o.NotesLineWrapping);
    AllowTabsCheckBox->setChecked(o.NotesAllowTabs);
    fNotesTextSize = o.NotesTextSize;
    fNotesTextFont = o.NotesTextFont;
}

void TNotesPanelPrefDlg::StoreTo(AppOptionsRecType &o) const
{
    o.NotesFixedWidthFont = FixedWidthFontsBtn->isChecked();
    o.NotesLineWrapping = LineWrappingCheckBox->isChecked();
    o.NotesAllowTabs = AllowTabsCheckBox->isChecked();
    o.NotesTextSize = fNotesTextSize;
    o.NotesTextFont = fNotesTextFont;
}

bool AskNotesPanelPreferences(AppOptionsRecType &options)
{
    TNotesPanelPrefDlg *dlg = nullptr;
    const std::unique_ptr<TNotesPanelPrefDlg> owner(CreateDialogForm(dlg));
    dlg->LoadFrom(options);
    // Leaving here on Cancel keeps the caller's options untouched, as StoreTo is the only step
    // that writes to them.
    if (dlg->exec() != QDialog::Accepted)
        return false;
    dlg->StoreTo(options);
    return true;
}
