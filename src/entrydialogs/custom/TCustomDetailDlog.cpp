/*
 * Edits the custom field values of one dictionary entry in a dialog of ten label and edit rows.
 * Init has to run before the dialog is shown: it parses the entry's details into the document's
 * buffers, fills the rows whose template field has a name and shrinks the window to fit them. OK
 * copies those rows back into the same buffers and writes the entry, while Cancel closes without
 * writing. The registered callback checks a request, then creates, fills and runs the dialog.
 */
#include "entrydialogs/custom/TCustomDetailDlog.h"

#include "dictionary/commands/DetailDispatch.h"
#include "dictionary/details/EntryDetails.h"
#include "dictionary/document/TDictDoc.h"
#include "entrydialogs/DetailDialogRegistry.h"
#include "platform/CodePage.h"
#include "runtime/text/ShortStrings.h"
#include "runtime/dialogs/DialogForm.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>
#include <memory>

namespace {

constexpr int kFirstRowTop = 40;
// Button position with all ten rows in use: 40 + 10 * 24 + 10 = 290. Init moves the buttons up
// from here when fewer rows are needed.
constexpr int kButtonTop = kFirstRowTop + TCustomDetailDlog::kRows * TCustomDetailDlog::kRowHeight + 10;
constexpr std::size_t kLabelLength = 11;

} // namespace

TCustomDetailDlog::TCustomDetailDlog(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("CustomDetailDlog"));
    setWindowTitle(QStringLiteral("Custom Details"));
    setFixedSize(400, kFullHeight);
    FieldNameLabel = new QLabel(QStringLiteral("Name:"), this);
    FieldNameLabel->setGeometry(10, 10, 90, 20);
    NameLabel = new QLabel(this);
    NameLabel->setObjectName(QStringLiteral("NameLabel"));
    NameLabel->setGeometry(105, 10, 285, 20);
    for (int k = 0; k < kRows; ++k) {
        const int top = kFirstRowTop + k * kRowHeight;
        Labels[k] = new QLabel(QStringLiteral("Field:"), this);
        Labels[k]->setObjectName(QStringLiteral("Label%1").arg(k + 1));
        Labels[k]->setGeometry(10, top + 2, 90, 20);
        Edits[k] = new QLineEdit(this);
        Edits[k]->setObjectName(QStringLiteral("Edit%1").arg(k + 1));
        Edits[k]->setGeometry(105, top, 285, 22);
    }
    TypesBtn = new QPushButton(QStringLiteral("Types"), this);
    TypesBtn->setGeometry(10, kButtonTop, 75, 25);
    TypesBtn->setAutoDefault(false);
    OKBtn = new QPushButton(QStringLiteral("OK"), this);
    OKBtn->setGeometry(230, kButtonTop, 75, 25);
    OKBtn->setDefault(true);
    CancelBtn = new QPushButton(QStringLiteral("Cancel"), this);
    CancelBtn->setGeometry(315, kButtonTop, 75, 25);
    CancelBtn->setAutoDefault(false);
    // The entry is written before the dialog closes, so the details are already stored when exec()
    // returns Accepted.
    connect(OKBtn, &QPushButton::clicked, this, [this] {
        OKBtnClick();
        accept();
    });
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(TypesBtn, &QPushButton::clicked, this, [this] { TypesBtnClick(); });
    // The size limits typing only: a longer stored value is shown whole and may be shortened, but
    // no edit makes a text longer than the size.
    for (int k = 0; k < kRows; ++k) {
        connect(Edits[k], &QLineEdit::textEdited, this, [this, k](const QString &now) {
            const auto slot = static_cast<std::size_t>(k);
            QString &before = fShown[slot];
            // Growth is refused only above the size. With size 5 and a stored text of 8
            // characters, deleting down to 6 is accepted, but typing a seventh is undone because 7
            // exceeds both 5 and the previous 6.
            if (now.size() > fSizes[slot] && now.size() > before.size()) {
                // Steps the cursor back by the number of characters the refused edit added, so it
                // stands where it was before typing. It is worked out before setText, which moves
                // the cursor to the end.
                const int cursor = std::max(0,
                                            Edits[k]->cursorPosition() - static_cast<int>(now.size() - before.size()));
                // setText does not emit textEdited, so restoring the old text does not call this
                // handler again.
                Edits[k]->setText(before);
                Edits[k]->setCursorPosition(cursor);
                return;
            }
            before = now;
        });
    }
}

void TCustomDetailDlog::Init(TDataDoc &dictionary, int whichTemplate, std::int32_t entryID)
{
    fDocument = &dictionary;
    // The number less 1 is used as an array index here and in OKBtnClick, so a number outside the
    // range is pulled to the nearest template.
    fWhichTemplate = std::clamp(whichTemplate, 1, kDetailTemplateCount);
    fID = entryID;
    // Cleared first because the loop below only ever sets it; a second Init with a template that
    // has no DataType field would otherwise keep the old row.
    fEditDataType = nullptr;
    const TDDEntry *entry = dictionary.EntryAt(entryID);
    NameLabel->setText(platform::fromCp1252(entry ? entry->Name.str() : std::string()));
    // Fills the Custom buffers that the loop below reads, so it has to come first.
    ParseEntryDetails(dictionary, entryID);
    const DetailTemplateType &tmpl = dictionary.fState.DetailTemplate[static_cast<std::size_t>(fWhichTemplate - 1)];
    int last = 0;
    for (int k = 0; k < kRows; ++k) {
        const DetailTemplateField &field = tmpl.Fields[static_cast<std::size_t>(k)];
        const bool named = !field.FieldName.empty();
        Labels[k]->setVisible(named);
        Edits[k]->setVisible(named);
        if (!named)
            continue;
        // Holds the 1-based number of the last named row. Unnamed rows before it stay as gaps,
        // because rows are hidden but not moved together.
        last = k + 1;
        const std::string &value = dictionary.fDetailBuffers.Custom[static_cast<std::size_t>(k + 1)];
        fSizes[static_cast<std::size_t>(k)] = std::max<int>(field.Size, 1);
        // Set before the text, since QLineEdit would cut a stored value longer than its limit. The
        // field size itself is enforced by the textEdited handler.
        Edits[k]->setMaxLength(std::max<int>(fSizes[static_cast<std::size_t>(k)], static_cast<int>(value.size())));
        Edits[k]->setText(platform::fromCp1252(value));
        fShown[static_cast<std::size_t>(k)] = Edits[k]->text();
        std::string caption = field.FieldName + ":";
        // Cuts the caption with its colon to 11 characters: "Description:" has 12 and is shown as
        // "Description".
        caption.resize(std::min(caption.size(), kLabelLength));
        Labels[k]->setText(platform::fromCp1252(caption));
        if (field.FieldName == "DataType")
            fEditDataType = Edits[k];
    }
    // Height of the unused rows at the bottom. With row 3 as the last one this is 24 * 7 = 168,
    // which puts the buttons at 122 and makes the window 162 high. Both are derived from the
    // constants, not from the current position, so calling Init again does not shrink the window
    // further.
    const int lower = kRowHeight * (kRows - last);
    for (QPushButton *b : {TypesBtn, OKBtn, CancelBtn})
        b->move(b->x(), kButtonTop - lower);
    setFixedSize(width(), kFullHeight - lower);
    TypesBtn->setVisible(fEditDataType != nullptr);
    Edits[0]->setFocus();
}

void TCustomDetailDlog::OKBtnClick()
{
    if (!fDocument)
        return;
    TDataDoc &dd = *fDocument;
    const DetailTemplateType &tmpl = dd.fState.DetailTemplate[static_cast<std::size_t>(fWhichTemplate - 1)];
    for (int k = 0; k < kRows; ++k) {
        // Slots of unnamed fields are left as they are in the buffers, which WriteEntryDetails is
        // called on afterwards.
        if (tmpl.Fields[static_cast<std::size_t>(k)].FieldName.empty())
            continue;
        std::string value = platform::toCp1252(Edits[k]->text());
        value.resize(std::min(value.size(), kDetailValueLength));
        dd.fDetailBuffers.Custom[static_cast<std::size_t>(k + 1)] = value;
    }
    WriteEntryDetails(dd, fID);
}

void TCustomDetailDlog::TypesBtnClick()
{
    if (!fDocument || !fEditDataType)
        return;
    std::string ns = NamespacePrefix(fDocument->EntryNameByID(fID));
    ns.resize(std::min<std::size_t>(ns.size(), 20));
    const std::string chosen = ChooseDataType(*fDocument, ns);
    // An empty choice leaves the field as it was.
    if (chosen.empty())
        return;
    fEditDataType->setText(platform::fromCp1252(chosen));
    // setText emits no textEdited, so the remembered text has to be updated by hand; otherwise the
    // next refused keystroke would bring back the text from before the choice.
    for (int k = 0; k < kRows; ++k) {
        if (Edits[k] == fEditDataType)
            fShown[static_cast<std::size_t>(k)] = fEditDataType->text();
    }
}

void RegisterCustomDetailDialog()
{
    RegisterDetailDialog(DetailDialog::CustomDetail, [](TDataDoc &dictionary, const DetailDialogRequest &request) {
        DetailDialogResult result;
        // Returns the untouched default result for an unknown entry or template number, before a
        // dialog is created.
        if (!dictionary.EntryAt(request.EntryID) || request.TemplateNumber < 1
            || request.TemplateNumber > kDetailTemplateCount)
            return result;
        TCustomDetailDlog *dlg = nullptr;
        std::unique_ptr<TCustomDetailDlog> owner(CreateDialogForm(dlg));
        dlg->Init(dictionary, request.TemplateNumber, request.EntryID);
        result.Accepted = dlg->exec() == QDialog::Accepted;
        return result;
    });
}
