/*
 * Edits the options that select the contents list's object kinds, using one table for layout,
 * loading and storing. The constructor makes a check box for each table row and then calls
 * FormCreate to load the current options. OK copies the boxes back into the same options record in
 * memory; until then the options stay untouched, so Cancel needs no undo.
 */
#include "app/dialogs/TContentsFilterDlg.h"

#include "runtime/dialogs/DialogButtons.h"
#include "runtime/dialogs/DialogForm.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QVBoxLayout>

#include <memory>

using O = AppOptionsRecType;

// Each row ties a control name and caption to a member of the options record. Row order sets the
// place on screen, and CheckBoxes uses the same index, so a new kind needs a row here and a larger
// array size in the header too.
const ContentsFilterBox kContentsFilterBoxes[27] = {
    {"CaptionCheckBox", "Caption", &O::CaptionInContents},
    {"SubdiagramCheckBox", "Subdiagram", &O::PageInContents},
    {"CoupleCheckBox", "Couple", &O::CoupleInContents},
    {"ProcessCheckBox", "Process", &O::ProcessInContents},
    {"FlowStoreCheckBox", "Flow/Store", &O::FlowStoreInContents},
    {"ExtEntityCheckBox", "External Entity", &O::ExtEntityInContents},
    {"ModuleCheckBox", "Module", &O::ModuleInContents},
    {"EntityCheckBox", "Entity/Class", &O::EntityInContents},
    {"StateCheckBox", "State", &O::StateInContents},
    {"RelationCheckBox", "Relation", &O::RelationInContents},
    {"TransitionCheckBox", "Transition", &O::TransitionInContents},
    {"TaskConnectCheckBox", "Task Connection", &O::TaskConnectInContents},
    {"ObjectConnectCheckBox", "Object Connection", &O::ObjConnectInContents},
    {"CBarCheckBox", "CBar", &O::CBarInContents},
    {"PathCheckBox", "Path", &O::PathInContents},
    {"TaskCheckBox", "Task", &O::TaskInContents},
    {"ObjectCheckBox", "Object", &O::ObjInContents},
    {"DeviceCheckBox", "Device", &O::DeviceInContents},
    {"ProcessorCheckBox", "Processor", &O::ProcessorInContents},
    {"ISRCheckBox", "ISR", &O::ISRInContents},
    {"ResourceCheckBox", "Resource", &O::ResourceInContents},
    {"EntityConnectCheckBox", "Entity/Class Connection", &O::EntityConnectInContents},
    {"TextCheckBox", "Text", &O::TextInContents},
    {"FieldCheckBox", "Field", &O::FieldInContents},
    {"ButtonCheckBox", "Button", &O::ButtonInContents},
    {"MenuCheckBox", "Menu", &O::MenuInContents},
    {"TableCheckBox", "Organizer", &O::TableInContents},
};

TContentsFilterDlg::TContentsFilterDlg(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("ContentsFilterDlg"));
    setWindowTitle(QStringLiteral("Contents Filter"));
    auto *layout = new QVBoxLayout(this);
    auto *grid = new QGridLayout;
    int i = 0;
    for (const ContentsFilterBox &box : kContentsFilterBoxes) {
        auto *check = MakeNamedControl<QCheckBox>(box.name, QString::fromLatin1(box.caption));
        // Fills downwards, nine to a column, so 27 boxes make three columns. Index 10, Transition,
        // lands in row 1 of column 1, counting from 0.
        grid->addWidget(check, i % 9, i / 9);
        CheckBoxes << check;
        ++i;
    }
    layout->addLayout(grid);
    AddOkCancelButtons(this, layout);
    connect(this, &QDialog::accepted, this, &TContentsFilterDlg::OKBtnClick);
    // Must come after the loop: FormCreate walks CheckBoxes and would set nothing while the list
    // is empty.
    FormCreate();
}

void TContentsFilterDlg::FormCreate()
{
    const O &o = CreateAppOptions();
    for (int i = 0; i < CheckBoxes.size(); ++i)
        CheckBoxes[i]->setChecked(o.*kContentsFilterBoxes[i].option);
}

void TContentsFilterDlg::OKBtnClick()
{
    O &o = CreateAppOptions();
    // The index and the member access bind before the pointer-to-member operator, so the row's
    // option is chosen first and then applied to the record.
    for (int i = 0; i < CheckBoxes.size(); ++i)
        o.*kContentsFilterBoxes[i].option = CheckBoxes[i]->isChecked();
}

bool AskContentsFilter()
{
    TContentsFilterDlg *dlg = nullptr;
    // The form is created without a parent, so this owner deletes it on return. OKBtnClick has
    // stored the boxes by the time exec() returns.
    const std::unique_ptr<TContentsFilterDlg> owner(CreateDialogForm(dlg));
    return dlg->exec() == QDialog::Accepted;
}
