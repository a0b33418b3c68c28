/*
 * Edits the four file links of a shape (code, specification, test and HTML) together with two
 * program-wide options about links. Init copies the shape's records into the fields, the Pick
 * buttons replace a field's text by way of a file dialog, and only OK writes back to the shape and
 * the options. Fields show readable names while the shape holds recorded bytes, so text and
 * setText convert at each crossing, and the length limit is measured on the recorded form. Init
 * has to run before the dialog is shown, since it supplies the shape that OKBtnClick writes to.
 */
#include "diagram/dialogs/TObjectLinksDlg.h"

#include "app/options/AppOptions.h"
#include "platform/CharacterReferences.h"
#include "platform/CodePage.h"
#include "platform/FilePath.h"
#include "app/documents/DocumentPaths.h"
#include "runtime/files/Folders.h"
#include "runtime/dialogs/DialogForm.h"
#include "runtime/dialogs/FilePickers.h"
#include "runtime/messages/MsgB.h"
#include "shapes/base/TDgmShape.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>

namespace {

// A link is a record: the edit shows the name it reads as, and what is typed there is recorded so
// that it reads back as typed (text no record holds is kept as stored text).
std::string text(const QLineEdit *edit)
{
    const QString typed = edit->text();
    return platform::FilePath::fromQString(typed).recorded().value_or(platform::toCp1252(typed));
}

void setText(QLineEdit *edit, const std::string &value)
{
    edit->setText(platform::FilePath::fromRecorded(value).toQString());
}

// Accepts both separators and drops the last one: "docs\a.txt" gives "docs", and a bare "a.txt"
// gives an empty folder.
std::string folderOf(const std::string &path)
{
    const std::size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

// The counterpart of folderOf: "docs\a.txt" gives "a.txt", a bare name comes back whole, and a
// path ending in a separator gives an empty name.
std::string fileNameOf(const std::string &path)
{
    const std::size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// What a link field of a shape records, in bytes.
constexpr std::size_t kLinkLimit = 255;

// A link longer than its field is refused whole, saying why: cut, it would name another file or none.
bool objectLinkFits(const std::string &link, const std::string &field)
{
    // Counts bytes of the recorded link, not the letters seen in the field: 255 bytes pass, 256
    // are refused. A short-looking name can therefore fail when its letters are recorded as
    // references.
    if (link.size() <= kLinkLimit)
        return true;
    CustomMessage = "LINK TOO LONG" + MessageSeparator + "The shape's " + field + " records at most "
                    + std::to_string(kLinkLimit) + " bytes, and this one takes " + std::to_string(link.size())
                    + " (each letter beyond Windows-1252 takes several):\r\r" + link
                    + "\r\rNothing was changed.  Keep the file in the project folder or a namespace folder and "
                      "link it by its name alone (Strip Path When Picking Files), or give it a shorter path.";
    // ShowLastError takes no arguments; the error code and CustomMessage have to be set before the
    // call. The code is cleared afterwards so that no error stays pending once it was shown.
    LastError = kCustomMessage;
    ShowLastError();
    LastError = 0;
    return false;
}

// Made without a parent; the dialog takes ownership when the button's layout is added to it.
QPushButton *button(const char *name, const char *caption)
{
    auto *b = new QPushButton(QString::fromLatin1(caption));
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

} // namespace

// An empty chosen means nothing was picked and keeps the old link. Stripping applies to either
// one: with strip on, an old "docs\a.txt" and no pick still gives "a.txt".
std::string PickedLinkText(const std::string &oldText, const std::string &chosen, bool strip)
{
    const std::string result = chosen.empty() ? oldText : chosen;
    return strip ? fileNameOf(result) : result;
}

TObjectLinksDlg::TObjectLinksDlg(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("ObjectLinksDlg"));
    setWindowTitle(QStringLiteral("Document Links"));
    auto *layout = new QVBoxLayout(this);
    auto *grid = new QGridLayout;
    // The first two members are references to the dialog's own pointers, so the loop below sets
    // CodeLinkEdit and the others through the row, even though the rows themselves are const.
    struct Row {
        QLineEdit *&edit;
        QPushButton *&pickButton;
        const char *editName;
        const char *buttonName;
        const char *label;
    };
    const Row rows[] = {
        {CodeLinkEdit, CodeLinkPickBtn, "CodeLinkEdit", "CodeLinkPickBtn", "Code Link:"},
        {SpecLinkEdit, SpecLinkPickBtn, "SpecLinkEdit", "SpecLinkPickBtn", "Spec Link:"},
        {TestLinkEdit, TestLinkPickBtn, "TestLinkEdit", "TestLinkPickBtn", "Test Link:"},
        {HTMLLinkEdit, HTMLLinkPickBtn, "HTMLLinkEdit", "HTMLLinkPickBtn", "HTML Link:"},
    };
    int r = 0;
    for (const Row &row : rows) {
        row.edit = new QLineEdit;
        row.edit->setObjectName(QString::fromLatin1(row.editName));
        row.edit->setMinimumWidth(320);
        row.pickButton = button(row.buttonName, "Pick");
        grid->addWidget(new QLabel(QString::fromLatin1(row.label)), r, 0);
        grid->addWidget(row.edit, r, 1);
        grid->addWidget(row.pickButton, r, 2);
        ++r;
    }
    layout->addLayout(grid);
    StripPathCheckBox = new QCheckBox(QStringLiteral("Strip Path When Picking Files"));
    StripPathCheckBox->setObjectName(QStringLiteral("StripPathCheckBox"));
    SpecifyOpeningAppCheckBox = new QCheckBox(QStringLiteral("Specify Opening Application in Preferences"));
    SpecifyOpeningAppCheckBox->setObjectName(QStringLiteral("SpecifyOpeningAppCheckBox"));
    layout->addWidget(StripPathCheckBox);
    layout->addWidget(SpecifyOpeningAppCheckBox);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    CancelBtn = button("CancelBtn", "Cancel");
    OKBtn = button("OKBtn", "OK");
    // Enter in a link field then presses OK and not one of the Pick buttons, which a QDialog also
    // treats as candidates.
    OKBtn->setDefault(true);
    buttons->addWidget(CancelBtn);
    buttons->addWidget(OKBtn);
    layout->addLayout(buttons);

    connect(CodeLinkPickBtn, &QPushButton::clicked, this, [this] { CodeLinkPickBtnClick(); });
    connect(SpecLinkPickBtn, &QPushButton::clicked, this, [this] { SpecLinkPickBtnClick(); });
    connect(TestLinkPickBtn, &QPushButton::clicked, this, [this] { TestLinkPickBtnClick(); });
    connect(HTMLLinkPickBtn, &QPushButton::clicked, this, [this] { HTMLLinkPickBtnClick(); });
    // All four links are tested before OKBtnClick stores anything, so the shape gets all of them
    // or none. The chain stops at the first link that is too long, which gives one message per
    // click.
    connect(OKBtn, &QPushButton::clicked, this, [this] {
        // A typed link too long for its field keeps the dialog open, every link as it was typed.
        if (!objectLinkFits(text(CodeLinkEdit), "code link")
            || !objectLinkFits(text(SpecLinkEdit), "specification link")
            || !objectLinkFits(text(TestLinkEdit), "test link") || !objectLinkFits(text(HTMLLinkEdit), "HTML link"))
            return;
        OKBtnClick();
        accept();
    });
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

// Keeps a pointer to the shape, which must outlive the dialog's use. Read-only disables just the
// OK button: fields can still be edited and files picked, but the button can no longer store them.
void TObjectLinksDlg::Init(TDgmShape &shape, bool readOnly)
{
    fShape = &shape;
    const AppOptionsRecType &options = Options();
    StripPathCheckBox->setChecked(options.StripPathOnLinkFiles);
    SpecifyOpeningAppCheckBox->setChecked(options.SpecifyOpeningApp);
    OKBtn->setEnabled(!readOnly);
    setText(CodeLinkEdit, shape.fCodeLink);
    setText(SpecLinkEdit, shape.fSpecLink);
    setText(HTMLLinkEdit, shape.fHTMLLink);
    setText(TestLinkEdit, shape.fTestLink);
}

// Runs the file dialog for one field and puts the result in the edit; the shape is not touched
// until OK. The field name is used only in messages.
void TObjectLinksDlg::pick(QLineEdit *edit, const char *field)
{
    const std::string old = text(edit);
    FileDialogRequest request;
    request.mode = FileDialogMode::OpenFile;
    request.title = QStringLiteral("Pick");
    // Read before the file dialog opens: Shift held during the click starts in the project folder,
    // if one is set, and otherwise the dialog starts in the folder of the present link.
    const bool shift = QGuiApplication::keyboardModifiers() & Qt::ShiftModifier;
    // The old link is a record; its folder a path of this machine.
    request.folder = (shift && !ProjectFolderPath.empty() ? ProjectFolderPath
                                                          : platform::FilePath::fromRecorded(folderOf(old)))
                         .toQString();
    request.filter = QStringLiteral("All|*.*");
    const QStringList chosen = RunFileDialog(request);
    // The link is recorded in Windows-1252, a letter beyond it as its reference; only a name no text
    // can hold is refused, not linked under a name that finds another file or none.
    std::string path;
    // Cancelling leaves path empty and skips the recording step; PickedLinkText then falls back on
    // the old link.
    if (!chosen.isEmpty()
        && !RecordDocumentPath(platform::FilePath::fromQString(chosen.first()), std::string("The shape's ") + field,
                               path))
        return;
    const std::string link = PickedLinkText(old, path, StripPathCheckBox->isChecked());
    // Tested after stripping, so a long path whose file name alone fits is accepted. A refusal
    // leaves the field as it was.
    if (!objectLinkFits(link, field))
        return;
    setText(edit, link);
}

void TObjectLinksDlg::CodeLinkPickBtnClick()
{
    pick(CodeLinkEdit, "code link");
}

void TObjectLinksDlg::SpecLinkPickBtnClick()
{
    pick(SpecLinkEdit, "specification link");
}

void TObjectLinksDlg::TestLinkPickBtnClick()
{
    pick(TestLinkEdit, "test link");
}

void TObjectLinksDlg::HTMLLinkPickBtnClick()
{
    pick(HTMLLinkEdit, "HTML link");
}

// Stores the options even when no shape was set, then the links. It tests no lengths itself; the
// OK button's handler does that first, and any other caller must do the same.
void TObjectLinksDlg::OKBtnClick()
{
    AppOptionsRecType &options = Options();
    options.StripPathOnLinkFiles = StripPathCheckBox->isChecked();
    options.SpecifyOpeningApp = SpecifyOpeningAppCheckBox->isChecked();
    if (!fShape)
        return;
    fShape->fCodeLink = text(CodeLinkEdit);
    fShape->fSpecLink = text(SpecLinkEdit);
    fShape->fTestLink = text(TestLinkEdit);
    fShape->fHTMLLink = text(HTMLLinkEdit);
}

// True means OK on a writable shape, not that a link differs: nothing is compared with the old
// values. The dialog is freed on return.
bool ShowObjectLinks(TDgmShape &shape, bool readOnly)
{
    TObjectLinksDlg *raw = nullptr;
    std::unique_ptr<TObjectLinksDlg> dialog(CreateDialogForm(raw));
    dialog->Init(shape, readOnly);
    return dialog->exec() == QDialog::Accepted && !readOnly;
}
