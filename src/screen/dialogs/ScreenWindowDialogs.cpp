#include "screen/dialogs/ScreenWindowDialogs.h"

#include "diagram/dialogs/DocumentCountsDialogs.h"
#include "runtime/messages/MsgB.h"
#include "runtime/dialogs/DialogForm.h"
#include "screen/model/TScreenDoc.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QVBoxLayout>

#include <array>
#include <cstring>

namespace {

using B = ScreenSettingBlock;

// A box without a byte stands for the document-wide Undefined Namespace option.
struct VerifyBox {
    const char *group;
    const char *caption;
    int byte; // -1: ErrUndefinedNamespace
};

constexpr std::array<VerifyBox, 10> kBoxes{{
    {"Verify Diagram", "Unnamed Object", B::ErrUnnamedObject},
    {"Verify Diagram", "Path Without Explosion", B::ErrPathWithoutExplosion},
    {"Verify Diagram", "Duplicate Name", B::ErrDuplicateName},
    {"Requirement References", "Invalid Reference", B::ErrInvalidRequirementReference},
    {"Requirement References", "Unallocated Target", B::ErrUnallocatedTarget},
    {"Dictionary References", "Mismatching Object Type", B::ErrMismatchingObjectType},
    {"Dictionary References", "Missing Reference", B::ErrMissingReference},
    {"Dictionary References", "Missing Entry", B::ErrMissingEntry},
    {"Dictionary References", "Invalid Object Reference", B::ErrInvalidObjectReference},
    {"Dictionary References", "Undefined Namespace", -1},
}};

ScreenDialogRunner &runner()
{
    static ScreenDialogRunner installed;
    return installed;
}

const std::vector<DocumentCountRow> &countRows()
{
    static const std::vector<DocumentCountRow> rows{
        {"Captions in Document:", 1},  {"Fields in Document:", 22}, {"Buttons in Document:", 24},
        {"Menus in Document:", 25},    {"Tables in Document:", 28}, {"Paths in Document:", 21},
        {"Pictures in Document:", 27}, {"Texts in Document:", 26},  {"Polygons in Document:", 8},
        {"Symbols in Document:", 7},   {"Objects in Document:", 0}, {"Number of Diagrams:", -1},
    };
    return rows;
}

const std::vector<BackgroundSwatchRow> &swatchRows()
{
    static const std::vector<BackgroundSwatchRow> rows{
        {"Caption", 1}, {"Field", 2}, {"Button", 3}, {"Menu", 5}, {"Organizer", 6}, {"Path", 7}, {"Symbol", 8},
    };
    return rows;
}

} // namespace

TCstmScreenDlg::TCstmScreenDlg(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("CstmScreenDlg"));
    setWindowTitle(QStringLiteral("Customize Verify Reports"));
    auto *layout = new QVBoxLayout(this);
    QVBoxLayout *groupLayout = nullptr;
    const char *groupName = nullptr;
    for (const VerifyBox &box : kBoxes) {
        if (!groupName || std::strcmp(groupName, box.group) != 0) {
            groupName = box.group;
            auto *group = new QGroupBox(QString::fromLatin1(box.group), this);
            groupLayout = new QVBoxLayout(group);
            layout->addWidget(group);
        }
        auto *check = new QCheckBox(QString::fromLatin1(box.caption));
        check->setObjectName(QString::fromLatin1(box.caption));
        groupLayout->addWidget(check);
    }
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

QCheckBox *TCstmScreenDlg::Box(const char *caption) const
{
    return findChild<QCheckBox *>(QString::fromLatin1(caption));
}

void TCstmScreenDlg::Fill(const TScreenDoc &document)
{
    for (const VerifyBox &box : kBoxes)
        if (QCheckBox *check = Box(box.caption))
            check->setChecked(box.byte < 0 ? document.ErrUndefinedNamespace
                                           : document.Settings.On(static_cast<B::Byte>(box.byte)));
}

void TCstmScreenDlg::Store(TScreenDoc &document) const
{
    for (const VerifyBox &box : kBoxes) {
        const QCheckBox *check = Box(box.caption);
        if (!check)
            continue;
        if (box.byte < 0)
            document.ErrUndefinedNamespace = check->isChecked();
        else
            document.Settings.Set(static_cast<B::Byte>(box.byte), check->isChecked());
    }
}

ScreenDialogRunner SetScreenDialogRunner(ScreenDialogRunner replacement)
{
    ScreenDialogRunner previous = std::move(runner());
    runner() = std::move(replacement);
    return previous;
}

int RunScreenDialog(QDialog &dialog)
{
    if (runner())
        return runner()(dialog);
    return dialog.exec() == QDialog::Accepted ? 1 : 0;
}

void RunScreenCustomizeVerifyReports(TScreenDoc &document)
{
    TCstmScreenDlg *dialog = nullptr;
    CreateDialogForm(dialog, document.fMainForm);
    LastError = 0;
    dialog->Fill(document);
    if (RunScreenDialog(*dialog) == 1) {
        document.BumpChangeCount();
        dialog->Store(document);
    }
    delete dialog;
    if (LastError != 0) {
        ShowLastError();
        LastError = 0;
    }
    if (document.fViewLink)
        document.fViewLink->Redraw();
}

void ShowScreenDocSize(TScreenDoc &document)
{
    TDocumentSizeDlg *dialog = nullptr;
    CreateDialogForm(dialog, "ScreenDocSize", countRows(), document.fMainForm);
    dialog->Init(document);
    RunScreenDialog(*dialog);
    delete dialog;
}

int ScreenDocSizeCount(TScreenDoc &document, const char *label)
{
    TDocumentSizeDlg dialog("ScreenDocSize", countRows());
    dialog.Init(document);
    return dialog.CountShown(QString::fromLatin1(label));
}

void ShowScreenDefaultBackground(TScreenDoc &document)
{
    TDefaultBackgroundDlg *dialog = nullptr;
    CreateDialogForm(dialog, document, "BackgroundColorScreen", swatchRows(), document.fMainForm);
    RunScreenDialog(*dialog);
    delete dialog;
}
