/*
 * Builds the parts that the help dialogs share and runs the font and file choosers. The choosers
 * are modal: they fill a request or form, run it and read the answer back. The builders make their
 * widgets children of the dialog or group passed in, so Qt deletes them with it, and most hand the
 * buttons back for the caller to connect; the button box connects its own.
 */
#include "help/dialogs/HelpDialogs.h"

#include "help/utilities/HelpMessages.h"
#include "runtime/dialogs/FilePickers.h"
#include "runtime/dialogs/TFontDlg.h"

#include <QRadioButton>
#include <QGroupBox>
#include <QDialogButtonBox>
#include <QDialog>
#include <QPushButton>
#include <QHBoxLayout>
#include <QListWidget>
#include <QVBoxLayout>
#include <memory>

HelpDialogWindow *HelpForm = nullptr;

QWidget *HelpDialogParent()
{
    return HelpForm ? HelpForm->dialogParent() : nullptr;
}

QString ChooseOpenFile(const QString &initial, const QString &filter)
{
    FileDialogRequest request;
    request.mode = FileDialogMode::OpenFile;
    request.title = QStringLiteral("Open");
    request.folder = initial;
    request.filter = filter;
    const QStringList chosen = RunFileDialog(request);
    return chosen.isEmpty() ? initial : chosen.first();
}

bool ChooseDefaultFont(std::int16_t &size, QString &name)
{
    TFontDlg *dlg = nullptr;
    // The same pointer lands in dlg and owner. The owner deletes the dialog on both returns, yet
    // keeps it alive after exec() so that its fields can be read.
    std::unique_ptr<TFontDlg> owner(CreateFixedDialog(dlg, HelpDialogParent()));
    dlg->setWindowTitle(QStringLiteral("Default Fonts"));
    dlg->Init(size, name);
    if (dlg->exec() != QDialog::Accepted)
        return false;
    size = dlg->fSampleSize;
    name = dlg->fSampleName;
    return true;
}

QHBoxLayout *NewOkCancelRow(QDialog *dialog, QPushButton *&ok, QPushButton *&cancel)
{
    // The row has no parent until the caller adds it to a layout, while its buttons belong to the
    // dialog at once.
    auto *row = new QHBoxLayout;
    row->addStretch(1);
    ok = new QPushButton(QStringLiteral("OK"), dialog);
    ok->setObjectName(QStringLiteral("OKBtn"));
    ok->setDefault(true);
    cancel = new QPushButton(QStringLiteral("Cancel"), dialog);
    cancel->setObjectName(QStringLiteral("CancelBtn"));
    row->addWidget(ok);
    row->addWidget(cancel);
    return row;
}

QListWidget *NewListWithButtons(QDialog *dialog, std::initializer_list<ListDialogButton> buttons, QPushButton *&done)
{
    // This becomes the dialog's own layout, so the dialog must not have one yet.
    auto *layout = new QHBoxLayout(dialog);
    auto *list = new QListWidget(dialog);
    list->setObjectName(QStringLiteral("List"));
    layout->addWidget(list, 1);
    auto *column = new QVBoxLayout;
    for (const ListDialogButton &b : buttons) {
        // The member is a reference, so this assignment sets the caller's pointer even though the
        // entry is const.
        b.button = new QPushButton(QString::fromLatin1(b.caption), dialog);
        b.button->setObjectName(QString::fromLatin1(b.name));
        // Push buttons in a QDialog are auto-default, so without this Enter would press a focused
        // one instead of "Done".
        b.button->setAutoDefault(false);
        column->addWidget(b.button);
    }
    // The stretch takes the spare height and pushes "Done" to the bottom.
    column->addStretch(1);
    done = new QPushButton(QStringLiteral("Done"), dialog);
    done->setObjectName(QStringLiteral("OKBtn"));
    done->setDefault(true);
    column->addWidget(done);
    layout->addLayout(column);
    return list;
}

QDialogButtonBox *NewOkCancelBox(QDialog *dialog)
{
    auto *box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
    box->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("OKBtn"));
    box->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("CancelBtn"));
    QObject::connect(box, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(box, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    return box;
}

QGroupBox *NewNestingGroup(QWidget *parent, std::array<QRadioButton *, 7> &buttons)
{
    auto *group = new QGroupBox(QStringLiteral("Change Nesting Level"), parent);
    group->setObjectName(QStringLiteral("NestingGroupBox"));
    auto *layout = new QHBoxLayout(group);
    const char *names[] = {"Minus3Btn", "Minus2Btn", "Minus1Btn", "ZeroBtn", "Plus1Btn", "Plus2Btn", "Plus3Btn"};
    const char *captions[] = {"-3", "-2", "-1", "0", "+1", "+2", "+3"};
    // Button k stands for level k - 3, so both arrays above must keep this order: index 0 is "-3"
    // and index 6 is "+3".
    for (std::size_t k = 0; k < buttons.size(); ++k) {
        buttons[k] = new QRadioButton(QString::fromLatin1(captions[k]), group);
        buttons[k]->setObjectName(QString::fromLatin1(names[k]));
        layout->addWidget(buttons[k]);
    }
    // Radio buttons of one parent exclude each other, so checking another one clears this.
    buttons[3]->setChecked(true);
    return group;
}
