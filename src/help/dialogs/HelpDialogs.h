#pragma once

#include "runtime/dialogs/DialogForm.h"

#include <QString>

#include <array>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <utility>

class QDialog;
class QDialogButtonBox;
class QGroupBox;
class QRadioButton;
class QHBoxLayout;
class QListWidget;
class QPushButton;
class QWidget;
struct HelpDocument;
class HelpTopicServices;

// How the help program makes its dialogs, and its small choosers.

// The help window as its dialogs see it: their parent, the document and topics that the
// action-topic picker lists, and what the Defaults dialog's buttons do to the window at once (the
// document whose parameter file Edit edits; "Windows Font" presses the window's Font button).
// THelpForm is the one the program makes.
class HelpDialogWindow {
public:
    virtual QWidget *dialogParent() = 0;
    virtual const HelpDocument &document() const = 0;
    virtual HelpTopicServices *topicServices() const = 0;
    virtual HelpDocument &editableDocument() = 0;
    virtual void FontBtnClick() = 0;

protected:
    ~HelpDialogWindow() = default;
};

// The program's one window, for the dialogs; null when none is open.
extern HelpDialogWindow *HelpForm;

// The parent of the program's dialogs: the help window when it is open.
QWidget *HelpDialogParent();

// Creates the form as the program's dialogs are made (placed by the user's option, with its dialog
// tools) and fixes its size at its designed size (or its layout's, when it has none): it cannot be
// resized. The caller shows
// it, reads it and frees it.
template <class Form, class... Args>
Form *CreateFixedDialog(Form *&form, Args &&...args)
{
    CreateDialogForm(form, std::forward<Args>(args)...);
    if (!form->testAttribute(Qt::WA_Resized))
        form->adjustSize();
    form->setFixedSize(form->size().expandedTo(form->minimumSizeHint()));
    return form;
}

// The right-aligned row of a dialog's "OK" (the default button) and "Cancel", named OKBtn and
// CancelBtn; the caller connects them and places the row.
QHBoxLayout *NewOkCancelRow(QDialog *dialog, QPushButton *&ok, QPushButton *&cancel);
// The same as a button box whose "OK" accepts the dialog and "Cancel" rejects it.
QDialogButtonBox *NewOkCancelBox(QDialog *dialog);
// A button of a list dialog's column: where it is kept, its name and its caption.
struct ListDialogButton {
    QPushButton *&button;
    const char *name;
    const char *caption;
};
// The body of the action and table lists: the list "List" filling the dialog's left, and at its
// right a column of `buttons` (never the default), a stretch and "Done" (OKBtn, the default). The
// caller connects them.
QListWidget *NewListWithButtons(QDialog *dialog, std::initializer_list<ListDialogButton> buttons, QPushButton *&done);

// Shows a list of the document's titled items (a dialog made on the document, with `Fill` and
// `selectedTitle`) with `current` selected; the title selected when it closed, else `current`.
template <class ListDialog>
QString ShowTitledList(HelpDocument &doc, const QString &current)
{
    ListDialog *dlg = nullptr;
    std::unique_ptr<ListDialog> owner(CreateFixedDialog(dlg, doc, HelpDialogParent()));
    dlg->Fill(current);
    dlg->exec();
    const QString selected = dlg->selectedTitle();
    return selected.isEmpty() ? current : selected;
}

// The group "Change Nesting Level" with its radio buttons "-3" … "+3" (Minus3Btn … Plus3Btn), "0"
// checked.
QGroupBox *NewNestingGroup(QWidget *parent, std::array<QRadioButton *, 7> &buttons);

// The shared open dialog on the folder `initial` with the filter (the system's form, "Text|*.txt");
// the chosen file, or `initial` when the user cancels.
QString ChooseOpenFile(const QString &initial, const QString &filter);
// "Default Fonts": size and name change only on OK; true then.
bool ChooseDefaultFont(std::int16_t &size, QString &name);
