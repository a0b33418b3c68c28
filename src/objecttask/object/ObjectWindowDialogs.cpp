#include "objecttask/object/ObjectWindowDialogs.h"

#include "app/core/AppGlobals.h"
#include "diagram/dialogs/DocumentCountsDialogs.h"
#include "objecttask/object/TOBJDoc.h"
#include "runtime/messages/MsgB.h"
#include "runtime/dialogs/DialogForm.h"
#include "structured/common/VerifySwitchBoxes.h"

#include <QCheckBox>
#include <QPushButton>
#include <QVBoxLayout>

#include <array>

namespace {

using SwitchBox = VerifySwitchBox<OBJSettingsRec>;
using R = OBJSettingsRec;

constexpr std::array<SwitchBox, 18> kBoxes{{
    {"Verify Diagram", "Unnamed Termination", &R::ErrUnnamedTermination},
    {"Verify Diagram", "Operation With No Messages", &R::ErrOperationWithNoMessages},
    {"Verify Diagram", "Message Into Private Operation", &R::ErrMessageIntoPrivateOperation},
    {"Verify Diagram", "No Messages Into Public Operation", &R::ErrNoMessagesIntoPublicOperation},
    {"Verify Diagram", "Message Into Exception Operation", &R::ErrMessageIntoException},
    {"Verify Diagram", "Connection/Object Mismatch", &R::ErrConnectionObjectMismatch},
    {"", "Unnamed Object", &R::UnnamedObjectCheck},
    {"", "Unattached Connection", &R::ErrUnattachedConnection},
    {"", "Node Without Connection", &R::ErrNodeWithoutConnection},
    {"", "Path Without Explosion", &R::ErrPathWithoutExplosion},
    {"", "Duplicate Name", &R::ErrDuplicateNameOnObject},
    {"Requirement References", "Invalid Reference", &R::ErrInvalidRequirementReference},
    {"Requirement References", "Unallocated Target", &R::ErrUnallocatedTarget},
    {"Dictionary References", "Mismatching Object Type", &R::ErrMismatchingObjectType},
    {"Dictionary References", "Missing Reference", &R::ErrMissingReference},
    {"Dictionary References", "Missing Entry", &R::ErrMissingEntry},
    {"Dictionary References", "Invalid Object Reference", &R::ErrInvalidObjectReference},
    {"Dictionary References", "Undefined Namespace", nullptr},
}};

ObjectDialogRunner &runner()
{
    static ObjectDialogRunner installed;
    return installed;
}

int runDialog(QDialog &dialog)
{
    if (runner())
        return runner()(dialog);
    return dialog.exec();
}

const std::vector<DocumentCountRow> &countRows()
{
    static const std::vector<DocumentCountRow> rows{
        {"Captions in Document:", 1},     {"Object Instances in Document:", 30}, {"Connections in Document:", 32},
        {"Couples in Document:", 4},      {"Modules in Document:", 33},          {"Paths in Document:", 21},
        {"Subdiagrams in Document:", 15}, {"Pictures in Document:", 27},         {"Texts in Document:", 26},
        {"Polygons in Document:", 8},     {"Symbols in Document:", 7},           {"Objects in Document:", 0},
        {"Number of Diagrams:", -1},
    };
    return rows;
}

const std::vector<BackgroundSwatchRow> &swatchRows()
{
    static const std::vector<BackgroundSwatchRow> rows{
        {"Caption", 1}, {"Object", 2}, {"Subdiagram", 3}, {"Path", 5}, {"Module", 9}, {"Symbol", 12},
    };
    return rows;
}

} // namespace

TCstmObjDlg::TCstmObjDlg(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("CstmObjDlg"));
    setWindowTitle(QStringLiteral("Customize Verify Reports"));
    LayOutVerifySwitchBoxes(*this, kBoxes);
}

QCheckBox *TCstmObjDlg::Box(const char *caption) const
{
    return findChild<QCheckBox *>(QString::fromLatin1(caption));
}

void TCstmObjDlg::Fill(const TOBJDoc &document)
{
    FillVerifySwitchBoxes(*this, kBoxes, document);
}

void TCstmObjDlg::Store(TOBJDoc &document) const
{
    StoreVerifySwitchBoxes(*this, kBoxes, document);
}

int RunObjectDialog(QDialog &dialog)
{
    return runDialog(dialog);
}

ObjectDialogRunner SetObjectDialogRunner(ObjectDialogRunner replacement)
{
    ObjectDialogRunner previous = std::move(runner());
    runner() = std::move(replacement);
    return previous;
}

void RunObjectCustomizeVerifyReports(TOBJDoc &document)
{
    TCstmObjDlg *dialog = nullptr;
    CreateDialogForm(dialog, document.fMainForm);
    LastError = 0;
    dialog->Fill(document);
    if (runDialog(*dialog) == 1) {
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

void ShowOBJDocSize(TOBJDoc &document)
{
    TDocumentSizeDlg *dialog = nullptr;
    CreateDialogForm(dialog, "ObjDocSize", countRows(), document.fMainForm);
    dialog->setWindowTitle(QStringLiteral("Size & Location"));
    dialog->Init(document);
    runDialog(*dialog);
    delete dialog;
}

int OBJDocSizeCount(TOBJDoc &document, const char *label)
{
    TDocumentSizeDlg dialog("ObjDocSize", countRows());
    dialog.Init(document);
    return dialog.CountShown(QString::fromLatin1(label));
}

void ShowOBJDefaultBackground(TOBJDoc &document)
{
    TDefaultBackgroundDlg *dialog = nullptr;
    CreateDialogForm(dialog, document, "BackgroundColorObj", swatchRows(), document.fMainForm);
    dialog->setWindowTitle(QStringLiteral("Default Background Color"));
    runDialog(*dialog);
    delete dialog;
}

int RunTimeBarDialog(bool barUnderPoint, QWidget *parent)
{
    QDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("TimeBarDlg"));
    dialog.setWindowTitle(QStringLiteral("Bar Properties"));
    auto *layout = new QVBoxLayout(&dialog);
    struct Button {
        const char *caption;
        int result;
    };
    constexpr Button kButtons[] = {{"New Activation Bar", 1},
                                   {"Remove Selected Bar", 3},
                                   {"New Recursion Bar", 6},
                                   {"New Deletion X", 7},
                                   {"Cancel", 2}};
    for (const Button &b : kButtons) {
        auto *button = new QPushButton(QString::fromLatin1(b.caption), &dialog);
        button->setObjectName(QString::fromLatin1(b.caption));
        button->setEnabled(b.result != 3 || barUnderPoint);
        button->setDefault(b.result == 1);
        const int result = b.result;
        QObject::connect(button, &QPushButton::clicked, &dialog, [&dialog, result] { dialog.done(result); });
        layout->addWidget(button);
    }
    const int result = runDialog(dialog);
    return result == 0 ? 2 : result;
}
