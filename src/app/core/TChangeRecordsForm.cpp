/*
 * Shows a document's change records in a list and lets the user edit the comment of the newest
 * one. ShowChangeNotes creates the dialog, binds it to a document through Init and runs it; fill
 * loads the list and the edit from the document's records. OK writes the note back, while clearing
 * the notes acts on the document at once. Record text is kept in code page 1252 and converted on
 * its way to and from the widgets.
 */
#include "app/core/TChangeRecordsForm.h"

#include "app/core/TDocument.h"
#include "app/documents/DocumentPaths.h"
#include "platform/CodePage.h"
#include "runtime/messages/MsgB.h"
#include "runtime/text/TimeStamp.h"
#include "runtime/dialogs/DialogButtons.h"
#include "runtime/dialogs/DialogForm.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>

namespace {

constexpr int kNoteEditChars = 60;

std::string lastComment(const TDocument &document)
{
    // Records are numbered from 1, so the count is also the number of the last one.
    return ChangeRecAt(document.fFileChangePtr, NumChangeRecs(document.fFileChangePtr)).Comment;
}

void setLastComment(TDocument &document, const std::string &text)
{
    const std::int32_t last = NumChangeRecs(document.fFileChangePtr);
    FileChangeRec record = ChangeRecAt(document.fFileChangePtr, last);
    record.Comment = text.substr(0, FileChangeRec::kCommentChars);
    SetChangeRecAt(document.fFileChangePtr, last, record);
}

} // namespace

TChangeRecordsForm::TChangeRecordsForm(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Notes"));
    setObjectName(QStringLiteral("ChangeRecordsForm"));
    auto *layout = new QVBoxLayout(this);
    ChangeListBox = new QListWidget(this);
    ChangeListBox->setObjectName(QStringLiteral("ChangeListBox"));
    ChangeListBox->setMinimumSize(420, 160);
    layout->addWidget(ChangeListBox);

    auto *noteRow = new QHBoxLayout;
    auto *label = new QLabel(QStringLiteral("Note:"), this);
    CommentsEdit = new QLineEdit(this);
    CommentsEdit->setObjectName(QStringLiteral("CommentsEdit"));
    CommentsEdit->setMaxLength(kNoteEditChars);
    label->setBuddy(CommentsEdit);
    noteRow->addWidget(label);
    noteRow->addWidget(CommentsEdit, 1);
    layout->addLayout(noteRow);

    QDialogButtonBox *buttons = AddOkCancelButtons(this, layout);
    ClearButton = buttons->addButton(QStringLiteral("Clear Notes"), QDialogButtonBox::ActionRole);
    ClearButton->setObjectName(QStringLiteral("ClearButton"));
    // Without this, Enter in the dialog could press this button instead of OK.
    ClearButton->setAutoDefault(false);
    connect(ClearButton, &QPushButton::clicked, this, &TChangeRecordsForm::ClearButtonClick);
    connect(this, &QDialog::accepted, this, &TChangeRecordsForm::OKBtnClick);
}

std::string TChangeRecordsForm::ChangeLine(const TDocument &document, int i)
{
    const FileChangeRec record = ChangeRecAt(document.fFileChangePtr, i);
    std::string date;
    std::string time;
    TimeStampDateText(record.TimeStamp, date);
    TimeStampTimeText(record.TimeStamp, time);
    // Pads by a single blank to keep columns in line: a 7-character date becomes 8, a 10-character
    // time 11.
    if (date.size() < 8)
        date.insert(0, 1, ' ');
    if (time.size() <= 10)
        time.insert(0, 1, ' ');
    return record.UserName.substr(0, 15) + " " + date + " " + time + "  " + record.Comment;
}

void TChangeRecordsForm::Init(TDocument *document)
{
    fDocument = document;
    setWindowTitle(QStringLiteral("Change Notes: ") + DocumentFileName(document->fFilename).toQString());
    fill();
}

void TChangeRecordsForm::fill()
{
    ChangeListBox->clear();
    const std::int32_t count = NumChangeRecs(fDocument->fFileChangePtr);
    for (std::int32_t i = 1; i <= count; ++i)
        ChangeListBox->addItem(platform::fromCp1252(ChangeLine(*fDocument, i)));
    CommentsEdit->setText(platform::fromCp1252(lastComment(*fDocument)));
    // Read back from the edit, not from the record, because the edit cuts text at 60 characters.
    // An 80-character note shows 60; OKBtnClick then sees no change and leaves all 80 stored. Once
    // the user edits it, the shown text replaces the whole note.
    shownNote_ = CommentsEdit->text();
}

void TChangeRecordsForm::OKBtnClick()
{
    // A note read from XML may be longer than the edit holds; left as shown, it is kept whole.
    if (CommentsEdit->text() == shownNote_)
        return;
    const std::string text = platform::toCp1252(CommentsEdit->text());
    // The change count goes up only when the text differs from the stored comment, so this test
    // must come before setLastComment.
    if (text != lastComment(*fDocument))
        fDocument->BumpChangeCount();
    setLastComment(*fDocument, text);
}

// Takes effect without waiting for OK, and Cancel does not bring the old records back. A new
// record is added right after clearing because setLastComment needs one to write into; fill then
// also renews shownNote_.
void TChangeRecordsForm::ClearButtonClick()
{
    if (!AskYesNo(2631))
        return;
    ClearChangeList(fDocument->fFileChangePtr);
    fDocument->AddNewChangeRec();
    setLastComment(*fDocument, "Cleared Notes");
    fill();
    fDocument->BumpChangeCount();
}

// False means only that the dialog was not accepted; the notes may have been cleared all the same.
bool ShowChangeNotes(TDocument &document)
{
    TChangeRecordsForm *form = nullptr;
    CreateDialogForm(form);
    std::unique_ptr<TChangeRecordsForm> owner(form);
    form->Init(&document);
    return form->exec() == QDialog::Accepted;
}
