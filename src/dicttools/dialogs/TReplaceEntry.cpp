/*
 * Asks for the find and replace texts of an entry rename and for the way names are matched.
 * AskReplaceEntry creates the dialog, has Init load the previous answers and runs it; OKBtnClick
 * stores the new ones. The two texts live outside the document, in DictionaryFindText and the
 * application options, while the match mode is kept as two flags in the document's state. The
 * replacing itself is up to the caller, which acts on a true result.
 */
#include "dicttools/dialogs/TReplaceEntry.h"

#include "app/options/AppOptions.h"
#include "dictionary/commands/EntryReplace.h"
#include "dictionary/document/TDictDoc.h"
#include "platform/CodePage.h"
#include "runtime/dialogs/DialogForm.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <memory>

namespace {

// Limits the text to a number of bytes; text within the limit comes back unchanged.
std::string cut(std::string text, std::size_t limit)
{
    if (text.size() > limit)
        text.resize(limit);
    return text;
}

} // namespace

TReplaceEntry::TReplaceEntry(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("ReplaceEntry"));
    setWindowTitle(QStringLiteral("Replace Entry"));
    auto *layout = new QVBoxLayout(this);
    auto *grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("Find what string in entry name?"), this), 0, 0);
    FindEdit = new QLineEdit(this);
    FindEdit->setObjectName(QStringLiteral("FindEdit"));
    FindEdit->setMaxLength(kTextLength);
    grid->addWidget(FindEdit, 1, 0);
    grid->addWidget(new QLabel(QStringLiteral("Replace what string in entry name?"), this), 2, 0);
    ReplaceEdit = new QLineEdit(this);
    ReplaceEdit->setObjectName(QStringLiteral("ReplaceEdit"));
    ReplaceEdit->setMaxLength(kTextLength);
    grid->addWidget(ReplaceEdit, 3, 0);
    FindEdit->setMinimumWidth(320);
    layout->addLayout(grid);
    auto *match = new QGroupBox(QStringLiteral("Match"), this);
    auto *row = new QHBoxLayout(match);
    // Sets the member passed by reference. Sharing the group box as parent is what makes the three
    // buttons exclusive, so checking one clears the others.
    const auto radio = [&](QRadioButton *&b, const char *name, const char *caption) {
        b = new QRadioButton(QString::fromLatin1(caption), match);
        b->setObjectName(QString::fromLatin1(name));
        row->addWidget(b);
    };
    radio(WholeBtn, "WholeBtn", "Whole");
    radio(PartialBtn, "PartialBtn", "Partial");
    radio(EntryGroupBtn, "EntryGroupBtn", "Entry Group");
    layout->addWidget(match);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    OKBtn = new QPushButton(QStringLiteral("OK"), this);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    OKBtn->setDefault(true);
    CancelBtn = new QPushButton(QStringLiteral("Cancel"), this);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);
    layout->addLayout(buttons);
    connect(OKBtn, &QPushButton::clicked, this, &TReplaceEntry::OKBtnClick);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

void TReplaceEntry::Init(TDictDoc &document)
{
    fDocument = &document;
    FindEdit->setText(platform::fromCp1252(DictionaryFindText));
    ReplaceEdit->setText(platform::fromCp1252(Options().ReplaceEdit));
    // The entry group flag takes precedence: with both flags set, "Entry Group" is shown and
    // WholeMatch is not looked at.
    if (document.fState.EntryGroup)
        EntryGroupBtn->setChecked(true);
    else
        (document.fState.WholeMatch ? WholeBtn : PartialBtn)->setChecked(true);
}

void TReplaceEntry::OKBtnClick()
{
    // The edit fields limit the characters typed, while this limits the bytes after conversion.
    // Both texts are stored even when no document has been set.
    DictionaryFindText = cut(platform::toCp1252(FindEdit->text()), kTextLength);
    Options().ReplaceEdit = cut(platform::toCp1252(ReplaceEdit->text()), kTextLength);
    if (fDocument) {
        // The change count goes up on each OK for a document that is not a team document, whether
        // or not an answer differs from before.
        if (!fDocument->IsTeamDocument())
            fDocument->BumpChangeCount();
        // Three choices fit in two flags: "Whole" stores EntryGroup false and WholeMatch true,
        // "Partial" stores false for both, and "Entry Group" stores true and false.
        fDocument->fState.EntryGroup = EntryGroupBtn->isChecked();
        fDocument->fState.WholeMatch = WholeBtn->isChecked();
    }
    accept();
}

// True means OK was pressed and the answers are already stored; Cancel returns false without
// storing them.
bool AskReplaceEntry(TDictDoc &document)
{
    TReplaceEntry *dialog = nullptr;
    std::unique_ptr<TReplaceEntry> owner(CreateDialogForm(dialog));
    dialog->Init(document);
    return dialog->exec() == QDialog::Accepted;
}
