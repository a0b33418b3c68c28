/*
 * Supplies the dialogs of the object document window: the verify switches, the document size, the
 * default background and the bar properties. The first three are mostly tables of rows handed to
 * shared dialog helpers, while the bar dialog is built here by hand. Each is shown through the one
 * seam() object, so a runner installed with SetObjectDialogRunner answers for all of them.
 */
#include "objecttask/object/ObjectWindowDialogs.h"

#include "diagram/dialogs/WindowDialogSeam.h"
#include "objecttask/object/TOBJDoc.h"

#include <QCheckBox>
#include <QPushButton>
#include <QVBoxLayout>

#include <array>

namespace {

using SwitchBox = VerifySwitchBox<OBJSettingsRec>;
using R = OBJSettingsRec;

// The constructor, Fill and Store of TCstmObjDlg share this table, so a row added here is created,
// loaded and saved together. The array size must be raised with it: too small does not compile,
// too large leaves blank rows.
constexpr auto kBoxes = WithReferenceSwitchBoxes(std::array<SwitchBox, 11>{{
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
}});

// Built on first use and kept for the rest of the run, so a replaced runner stays in force until
// another is installed.
WindowDialogSeam &seam()
{
    // The Bar Properties buttons end the dialog with numbers of their own.
    static WindowDialogSeam installed(WindowDialogSeam::Modal::DialogCode);
    return installed;
}

// The dialog and OBJDocSizeCount read the same rows. The captions also serve as the labels callers
// look up, so rewording one affects those callers.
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

TCstmObjDlg::TCstmObjDlg(QWidget *parent) : TVerifySwitchDlg(parent, "CstmObjDlg", kBoxes) {}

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
    return seam().Run(dialog);
}

ObjectDialogRunner SetObjectDialogRunner(ObjectDialogRunner replacement)
{
    return seam().Install(std::move(replacement));
}

void RunObjectCustomizeVerifyReports(TOBJDoc &document)
{
    RunCustomizeVerifyDialog<TCstmObjDlg>(document, seam());
}

void ShowOBJDocSize(TOBJDoc &document)
{
    ShowDocumentSizeDialog(document, "ObjDocSize", countRows(), seam());
}

int OBJDocSizeCount(TOBJDoc &document, const char *label)
{
    return DocumentSizeDialogCount(document, "ObjDocSize", countRows(), label);
}

void ShowOBJDefaultBackground(TOBJDoc &document)
{
    ShowDefaultBackgroundDialog(document, "BackgroundColorObj", swatchRows(), seam());
}

int RunTimeBarDialog(bool barUnderPoint, QWidget *parent)
{
    // The dialog lives on the stack and is the parent of its layout and buttons, which Qt deletes
    // along with it.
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
        // The caption doubles as the object name, so a replacement runner can find a button by its
        // text.
        button->setObjectName(QString::fromLatin1(b.caption));
        // Without a bar under the point the remove button stays visible but disabled; the other
        // four can always be clicked.
        button->setEnabled(b.result != 3 || barUnderPoint);
        // New Activation Bar is the default button, so Enter ends the dialog with 1.
        button->setDefault(b.result == 1);
        const int result = b.result;
        // The number is captured by value, so each button ends the dialog with its own result.
        QObject::connect(button, &QPushButton::clicked, &dialog, [&dialog, result] { dialog.done(result); });
        layout->addWidget(button);
    }
    const int result = seam().Run(dialog);
    // Closing the dialog with Escape or the window frame gives Qt's 0 for rejected, which belongs
    // to no button; it is turned into 2, the number of Cancel. A 3 or 7 passes through unchanged.
    return result == 0 ? 2 : result;
}
