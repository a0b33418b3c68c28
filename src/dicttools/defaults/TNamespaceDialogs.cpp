/*
 * Builds the two small dialogs used when a namespace row is edited and when a rename or deletion
 * may be carried further. Neither writes to the document: input stays in the widgets, and the OK
 * and Cancel buttons only close the dialog with an accepted or rejected result. In the edit
 * dialog, each text change runs through a filter that rewrites the field when something has to go,
 * with one shared flag stopping the rewrite from triggering itself. The folder choice reads the
 * document's namespace table to turn the shown path into an absolute one and the chosen folder
 * back into a relative one.
 */
#include "dicttools/defaults/TNamespaceDialogs.h"

#include "dicttools/defaults/NamespaceGrid.h"
#include "dictionary/document/TDictDoc.h"
#include "platform/CodePage.h"
#include "runtime/dialogs/FilePickers.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// Widgets hold UTF-16 text while paths are handled here as Windows-1252 strings, one byte per
// character, so a byte count such as the one in PathBtnClick is also a character count.
std::string bytes(const QString &text)
{
    return platform::toCp1252(text);
}

QString text(const std::string &bytes)
{
    return platform::fromCp1252(bytes);
}

// The buttons are created here but handed back through the reference parameters, so each dialog's
// own members point at them. The dialog is their Qt parent and deletes them.
void addButtons(QDialog *dialog, QVBoxLayout *layout, QPushButton *&ok, QPushButton *&cancel)
{
    auto *row = new QHBoxLayout;
    row->addStretch();
    ok = new QPushButton(QStringLiteral("OK"), dialog);
    ok->setObjectName(QStringLiteral("OKBtn"));
    ok->setDefault(true);
    cancel = new QPushButton(QStringLiteral("Cancel"), dialog);
    cancel->setObjectName(QStringLiteral("CancelBtn"));
    row->addWidget(ok);
    row->addWidget(cancel);
    layout->addLayout(row);
    QObject::connect(ok, &QPushButton::clicked, dialog, &QDialog::accept);
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
}

} // namespace

TEditCodeFolderDlg::TEditCodeFolderDlg(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("EditCodeFolderDlg"));
    setWindowTitle(QStringLiteral("Edit Namespace"));
    auto *layout = new QVBoxLayout(this);
    auto *grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("Namespace:"), this), 0, 0);
    NamespaceEdit = new QLineEdit(this);
    NamespaceEdit->setObjectName(QStringLiteral("NamespaceEdit"));
    NamespaceEdit->setMaxLength(kNameLength);
    grid->addWidget(NamespaceEdit, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Description:"), this), 1, 0);
    DescriptionEdit = new QPlainTextEdit(this);
    DescriptionEdit->setObjectName(QStringLiteral("DescriptionEdit"));
    DescriptionEdit->setMinimumSize(360, 60);
    grid->addWidget(DescriptionEdit, 1, 1);
    PathBtn = new QPushButton(QStringLiteral("Path"), this);
    PathBtn->setObjectName(QStringLiteral("PathBtn"));
    // Push buttons in a dialog are auto-default unless told otherwise. Without this, Enter would
    // open the folder choice while this button has the focus, instead of pressing OK.
    PathBtn->setAutoDefault(false);
    grid->addWidget(PathBtn, 2, 0);
    PathLabel = new QLabel(this);
    PathLabel->setObjectName(QStringLiteral("PathLabel"));
    grid->addWidget(PathLabel, 2, 1);
    layout->addLayout(grid);

    auto *access = new QGroupBox(QStringLiteral("Access"), this);
    auto *accessRow = new QHBoxLayout(access);
    // All four buttons get the group box as parent, which makes them mutually exclusive. None is
    // checked at first, so AccessColumn gives 0 until SetAccessColumn or the user picks one.
    const auto radio = [&](QRadioButton *&button, const char *name, const char *caption) {
        button = new QRadioButton(QString::fromLatin1(caption), access);
        button->setObjectName(QString::fromLatin1(name));
        accessRow->addWidget(button);
    };
    radio(NoCodeBtn, "NoCodeBtn", "No Code");
    radio(ReadBtn, "ReadBtn", "Read");
    radio(WriteBtn, "WriteBtn", "Write");
    radio(GenerateBtn, "GenerateBtn", "Generate");
    layout->addWidget(access);
    addButtons(this, layout, OKBtn, CancelBtn);

    // textChanged is also emitted when code sets the text, so values filled in by a caller pass
    // through the same filters as typing.
    connect(NamespaceEdit, &QLineEdit::textChanged, this, &TEditCodeFolderDlg::NamespaceEditChange);
    connect(DescriptionEdit, &QPlainTextEdit::textChanged, this, &TEditCodeFolderDlg::DescriptionEditChange);
    connect(PathBtn, &QPushButton::clicked, this, &TEditCodeFolderDlg::PathBtnClick);
}

// Rebuilds the name from the permitted characters and writes it back only if something was
// dropped. setText emits textChanged again, and fFiltering makes that nested call return at once.
void TEditCodeFolderDlg::NamespaceEditChange()
{
    if (fFiltering)
        return;
    fFiltering = true;
    const QString typed = NamespaceEdit->text();
    QString kept;
    for (const QChar c : typed) {
        const char16_t u = c.unicode();
        // The explicit ranges admit ASCII only; a Unicode letter test would let accented letters
        // through.
        if ((u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '~' || u == '_')
            kept += c;
    }
    if (kept != typed) {
        // The cursor is read before setText, which moves it to the end. Typing "-" into "abc"
        // after the "b" gives "ab-c" with the cursor at 3; one character is dropped, so it goes
        // back to 2, still after the "b".
        const int at = std::max(0, NamespaceEdit->cursorPosition() - static_cast<int>(typed.size() - kept.size()));
        NamespaceEdit->setText(kept);
        NamespaceEdit->setCursorPosition(at);
    }
    fFiltering = false;
    // The flag has to be cleared before this call, because DescriptionEditChange does nothing
    // while it is set.
    DescriptionEditChange();
}

void TEditCodeFolderDlg::DescriptionEditChange()
{
    if (fFiltering)
        return;
    fFiltering = true;
    const QString typed = DescriptionEdit->toPlainText();
    QString kept;
    for (const QChar c : typed)
        if (c != u'"' && c != u'[' && c != u']' && c != u'\r' && c != u'\n' && c != QChar::ParagraphSeparator)
            kept += c;
    // Cutting comes after filtering, so dropped characters don't use up the limit: 230 characters
    // including 10 quotes become 220 and nothing is cut.
    kept.truncate(kDescriptionLength);
    if (kept != typed) {
        DescriptionEdit->setPlainText(kept);
        // setPlainText puts the cursor back at the start, so without this step the next typed
        // character would land in front of the text.
        QTextCursor cursor = DescriptionEdit->textCursor();
        cursor.movePosition(QTextCursor::End);
        DescriptionEdit->setTextCursor(cursor);
    }
    fFiltering = false;
}

// Only the label changes here; the caller reads the new folder from it. Cancelling or choosing a
// folder that is too long leaves the previous path showing.
void TEditCodeFolderDlg::PathBtnClick()
{
    // The first namespace entry supplies the base folder. Testing for a missing document and an
    // empty table first keeps the index valid.
    const std::string base = fDataDoc && !fDataDoc->fNamespaces.empty() ? fDataDoc->fNamespaces[0].WindowsPath
                                                                        : std::string();
    const std::string start = AbsoluteFromBase(bytes(PathLabel->text()), base);
    // Cancelling keeps the folder shown; unlike the grid's own choice, the case is kept.
    // The dictionary keeps folders as text.
    const std::optional<std::string> chosen = PickRecordedFolder(ExpandToLocalPath(start),
                                                                 "The namespace's code folder");
    if (!chosen)
        return;
    const std::string relative = RelativeToBase(*chosen, base);
    // The limit applies to the path relative to the base, the form shown in the label, so a long
    // absolute path can still fit.
    if (relative.size() > kNamespacePathLength) {
        ReportFolderTooLong(relative, "The namespace's code folder");
        return;
    }
    PathLabel->setText(text(relative));
}

// Grid columns 2 to 5 map to buttons 0 to 3, so column 4 checks Write. Any other column leaves the
// current choice alone. The button order must match the one in AccessColumn.
void TEditCodeFolderDlg::SetAccessColumn(int column)
{
    QRadioButton *buttons[] = {NoCodeBtn, ReadBtn, WriteBtn, GenerateBtn};
    if (column >= 2 && column <= 5)
        buttons[column - 2]->setChecked(true);
}

// Inverse of SetAccessColumn: Generate is button 3 and gives 5. The result 0 means no button is
// checked, so callers must not take it for an access column.
int TEditCodeFolderDlg::AccessColumn() const
{
    const QRadioButton *buttons[] = {NoCodeBtn, ReadBtn, WriteBtn, GenerateBtn};
    for (int i = 0; i < 4; ++i)
        if (buttons[i]->isChecked())
            return i + 2;
    return 0;
}

TNamespaceChangeDlg::TNamespaceChangeDlg(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("NamespaceChangeDlg"));
    setWindowTitle(QStringLiteral("Namespace Change"));
    auto *layout = new QVBoxLayout(this);
    Memo = new QPlainTextEdit(this);
    Memo->setObjectName(QStringLiteral("Memo"));
    Memo->setReadOnly(true);
    Memo->setMinimumSize(460, 110);
    Memo->setPlainText(QStringLiteral(
        "When deleting or renaming a namespace, you have the option of applying that change to its definition "
        "only or throughout all open documents that use that namespace.  If you want to change or delete this "
        "namespace in project documents that are not currently open, click CANCEL now and open those "
        "documents first.  When applying a namespace change to existing dictionary entries, requirement entries "
        "or diagram objects, only those entry or object names that use the old namespace will be affected. "));
    layout->addWidget(Memo);
    // Each box starts checked, so pressing OK without touching anything asks for the change to be
    // applied to entries, requirements and diagram objects alike. The boxes only record the
    // choice; the caller has to read them and act on it.
    const auto box = [&](QCheckBox *&check, const char *name, const char *caption) {
        check = new QCheckBox(QString::fromLatin1(caption), this);
        check->setObjectName(QString::fromLatin1(name));
        check->setChecked(true);
        layout->addWidget(check);
    };
    box(DoRenameEntries, "DoRenameEntries", "Apply namespace change to dictionary entries");
    box(DoRenameRqts, "DoRenameRqts", "Apply namespace change to requirement entries in open documents");
    box(DoRenameObjects, "DoRenameObjects", "Apply namespace change to diagram objects/table cells in open documents");
    addButtons(this, layout, OKBtn, CancelBtn);
}
