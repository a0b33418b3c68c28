/*
 * Builds the form for a document's caption defaults and moves the values between its widgets and
 * the document. ShowCaptionDefaults drives it: it creates the dialog, sets the widgets from the
 * document, runs it modally, and after OK translates the widgets back into the stored codes.
 * Border, justification and style wait in the widgets until then. The font takes another path:
 * FontButtonClick asks for it and writes the answer to the document itself through fMultiDoc, so
 * the document has to outlive the dialog.
 */
#include "diagram/dialogs/TCaptionDefaultsDlg.h"

#include "app/dialogs/TFontDlg.h"
#include "diagram/model/TMultiDoc.h"
#include "runtime/dialogs/DialogForm.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <memory>

namespace {

// Applied when the chosen name is stored; a shorter name passes through substr unchanged.
constexpr std::size_t kCaptionFontLimit = 31;

// The position in both tables is the border style number that gets stored: entry 3 is
// LeftNoteRadio with the caption "Left" and stands for style 3. Reordering entries would change
// the meaning of saved documents, and both tables need one entry per element of BorderRadios
// because the constructor indexes them with the same counter.
constexpr const char *kBorderNames[] = {"NoneRadio", "NoteRadio",   "FramedRadio", "LeftNoteRadio",
                                        "PinRadio",  "StapleRadio", "AboveRadio",  "BelowRadio"};
constexpr const char *kBorderCaptions[] = {"None", "Note", "Framed", "Left", "Pin", "Staple", "Above", "Below"};

// The parent matters: Qt makes radio buttons with the same parent exclusive, so giving each group
// box its own buttons keeps the border choice and the justification choice independent.
QRadioButton *radio(const char *name, const char *caption, QWidget *parent)
{
    auto *button = new QRadioButton(QString::fromLatin1(caption), parent);
    button->setObjectName(QString::fromLatin1(name));
    return button;
}

QCheckBox *check(const char *name, const char *caption, QWidget *parent)
{
    auto *box = new QCheckBox(QString::fromLatin1(caption), parent);
    box->setObjectName(QString::fromLatin1(name));
    return box;
}

} // namespace

TCaptionDefaultsDlg::TCaptionDefaultsDlg(TMultiDoc &document, QWidget *parent) : QDialog(parent), fMultiDoc(&document)
{
    setObjectName(QStringLiteral("CaptionDefaultsDlg"));
    setWindowTitle(QStringLiteral("Caption Defaults"));
    auto *layout = new QVBoxLayout(this);
    auto *row = new QHBoxLayout;
    auto *border = new QGroupBox(QStringLiteral("Border"));
    auto *borderLayout = new QVBoxLayout(border);
    for (std::size_t i = 0; i < BorderRadios.size(); ++i) {
        BorderRadios[i] = radio(kBorderNames[i], kBorderCaptions[i], border);
        borderLayout->addWidget(BorderRadios[i]);
    }
    // Gives the group a selection from the start. A document whose style lies outside 0 to 7
    // leaves this one standing, and OK then stores 0.
    BorderRadios[0]->setChecked(true);
    row->addWidget(border);
    auto *right = new QVBoxLayout;
    auto *justification = new QGroupBox(QStringLiteral("Justification"));
    auto *justificationLayout = new QVBoxLayout(justification);
    LeftRadio = radio("LeftRadio", "Left", justification);
    CenterRadio = radio("CenterRadio", "Center", justification);
    RightRadio = radio("RightRadio", "Right", justification);
    // The fallback for a justification code other than -2, -1 or 1: with 0 in the document, Center
    // stays checked and OK stores 1.
    CenterRadio->setChecked(true);
    justificationLayout->addWidget(LeftRadio);
    justificationLayout->addWidget(CenterRadio);
    justificationLayout->addWidget(RightRadio);
    right->addWidget(justification);
    auto *style = new QGroupBox(QStringLiteral("Style"));
    auto *styleLayout = new QVBoxLayout(style);
    BoldCheckBox = check("BoldCheckBox", "Bold", style);
    ItalicCheckBox = check("ItalicCheckBox", "Italic", style);
    UnderlineCheckBox = check("UnderlineCheckBox", "Underline", style);
    styleLayout->addWidget(BoldCheckBox);
    styleLayout->addWidget(ItalicCheckBox);
    styleLayout->addWidget(UnderlineCheckBox);
    right->addWidget(style);
    FontButton = new QPushButton(QStringLiteral("Font"));
    FontButton->setObjectName(QStringLiteral("FontButton"));
    right->addWidget(FontButton);
    row->addLayout(right);
    layout->addLayout(row);
    auto *buttons = new QHBoxLayout;
    OKBtn = new QPushButton(QStringLiteral("OK"));
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    OKBtn->setDefault(true);
    CancelBtn = new QPushButton(QStringLiteral("Cancel"));
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);
    layout->addLayout(buttons);
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(FontButton, &QPushButton::clicked, this, &TCaptionDefaultsDlg::FontButtonClick);
}

void TCaptionDefaultsDlg::FontButtonClick()
{
    // The font dialog works on copies, so the document keeps its font and size unless the answer
    // is yes.
    std::int16_t size = fMultiDoc->DefaultCaptionSize;
    std::string name = fMultiDoc->DefaultCaptionFont;
    if (AskDefaultFont(size, name)) {
        fMultiDoc->DefaultCaptionSize = size;
        fMultiDoc->DefaultCaptionFont = name.substr(0, kCaptionFontLimit);
    }
}

bool ShowCaptionDefaults(TMultiDoc &doc)
{
    TCaptionDefaultsDlg *raw = nullptr;
    // The unique_ptr owns the form, so it is deleted on both the Cancel and the OK return.
    std::unique_ptr<TCaptionDefaultsDlg> dlg(CreateDialogForm(raw, doc));
    // The style indexes an array of eight, so it is checked before use; checking one radio
    // unchecks its siblings.
    if (doc.DefaultCaptionNoteStyle >= 0 && doc.DefaultCaptionNoteStyle < 8)
        dlg->BorderRadios[static_cast<std::size_t>(doc.DefaultCaptionNoteStyle)]->setChecked(true);
    // Justification is stored as a code, not as a position: -2 is left, -1 is right and 1 is
    // centre. The read-back below has to use the same three codes.
    if (doc.DefaultCaptionJustification == -2)
        dlg->LeftRadio->setChecked(true);
    else if (doc.DefaultCaptionJustification == -1)
        dlg->RightRadio->setChecked(true);
    else if (doc.DefaultCaptionJustification == 1)
        dlg->CenterRadio->setChecked(true);
    // The style byte is a set of bits: 1 bold, 2 italic, 4 underline. A value of 5 checks Bold and
    // Underline and leaves Italic clear.
    dlg->BoldCheckBox->setChecked(doc.DefaultCaptionStyle & 1);
    dlg->ItalicCheckBox->setChecked(doc.DefaultCaptionStyle & 2);
    dlg->UnderlineCheckBox->setChecked(doc.DefaultCaptionStyle & 4);
    // Leaving here keeps the document's border, justification and style as they were, since they
    // are written only below.
    if (dlg->exec() != QDialog::Accepted)
        return false;
    // The buttons are exclusive, so the first checked one is the answer and its index is the style
    // number.
    for (std::size_t i = 0; i < dlg->BorderRadios.size(); ++i)
        if (dlg->BorderRadios[i]->isChecked()) {
            doc.DefaultCaptionNoteStyle = static_cast<std::int16_t>(i);
            break;
        }
    if (dlg->LeftRadio->isChecked())
        doc.DefaultCaptionJustification = -2;
    else if (dlg->CenterRadio->isChecked())
        doc.DefaultCaptionJustification = 1;
    else if (dlg->RightRadio->isChecked())
        doc.DefaultCaptionJustification = -1;
    // The byte is rebuilt from the three boxes alone, so the result lies between 0 and 7: Italic
    // with Underline gives 2 | 4 = 6.
    doc.DefaultCaptionStyle = static_cast<std::uint8_t>((dlg->BoldCheckBox->isChecked() ? 1 : 0)
                                                        | (dlg->ItalicCheckBox->isChecked() ? 2 : 0)
                                                        | (dlg->UnderlineCheckBox->isChecked() ? 4 : 0));
    return true;
}
