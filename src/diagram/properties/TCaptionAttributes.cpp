/*
 * Edits a caption through the current attribute command. The constructor builds the controls and
 * FormCreate loads them from the caption, filling the command's Before and After with the same
 * values. The colour and font handlers then work on After alone, while the other controls keep
 * their state until OKBtnClick reads them and writes both After and the caption. Closing the
 * dialog also decides what happens to a caption without text: one already in the diagram is
 * removed through the command, a new one is left to the command that places it.
 */
#include "diagram/properties/TCaptionAttributes.h"

#include "app/dialogs/TFontDlg.h"
#include "diagram/commands/TAttrCmd.h"
#include "diagram/properties/PropertyDialogParts.h"
#include "diagram/model/TMultiDoc.h"
#include "diagram/view/TMultiView.h"
#include "runtime/messages/MsgB.h"
#include "runtime/dialogs/ColorPaletteDlg.h"
#include "runtime/draw/Palette.h"
#include "shapes/common/TCaption.h"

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

#include <algorithm>

namespace {

constexpr int kMaxCaptionMemo = 32000;

// Turns the editor's single line feeds into the CR LF pairs the caption is given, so an "a", a
// line feed and a "b" grow from three bytes to four.
std::string memoText(const QPlainTextEdit *edit)
{
    std::string text = FromDisplay(edit->toPlainText());
    std::string result;
    result.reserve(text.size());
    for (char c : text) {
        if (c == '\n')
            result += "\r\n";
        else
            result += c;
    }
    return result;
}

// The reverse of memoText: a CR is dropped only when an LF follows it, so a lone CR or LF stays in
// the text.
QString memoDisplay(const std::string &text)
{
    std::string plain;
    plain.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i)
        if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n'))
            plain += text[i];
    return ToDisplay(plain);
}

// Text that is not a whole number, or is too large for an int, gives 0; a readable value is held
// to the 16-bit range, so 40000 becomes 32767.
std::int16_t number(const QLineEdit *edit)
{
    bool ok = false;
    const int value = edit->text().trimmed().toInt(&ok);
    return static_cast<std::int16_t>(ok ? std::clamp(value, -32768, 32767) : 0);
}

template <class Control>
Control *named(const char *name, const QString &caption)
{
    auto *control = new Control(caption);
    control->setObjectName(QString::fromLatin1(name));
    return control;
}

} // namespace

TCaptionAttributes::TCaptionAttributes(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("CaptionAttributes"));
    setWindowTitle(QStringLiteral("Caption Properties"));
    fCommand = CurrentAttrCmd;
    // With no command, or a shape that is not a caption, this stays null and the handlers that
    // need it return early.
    fCaption = fCommand ? dynamic_cast<TCaption *>(fCommand->fShape) : nullptr;

    auto *layout = new QVBoxLayout(this);
    Edit = new QPlainTextEdit;
    Edit->setObjectName(QStringLiteral("Edit"));
    layout->addWidget(Edit);
    layout->addWidget(
        new QLabel(QStringLiteral("Use | in place of a carriage return to create multiple lines of text.")));

    auto *row = new QHBoxLayout;
    // Radio buttons exclude each other within one parent, so each set needs a group box of its
    // own; in a shared parent, picking a border would clear the justification.
    auto *justification = new QGroupBox(QStringLiteral("Justification"));
    auto *jl = new QVBoxLayout(justification);
    jl->addWidget(LeftRadio = named<QRadioButton>("LeftRadio", QStringLiteral("Left")));
    jl->addWidget(CenterRadio = named<QRadioButton>("CenterRadio", QStringLiteral("Center")));
    jl->addWidget(RightRadio = named<QRadioButton>("RightRadio", QStringLiteral("Right")));
    row->addWidget(justification);

    auto *border = new QGroupBox(QStringLiteral("Border"));
    auto *bl = new QGridLayout(border);
    bl->addWidget(NoneRadio = named<QRadioButton>("NoneRadio", QStringLiteral("None")), 0, 0);
    bl->addWidget(NoteRadio = named<QRadioButton>("NoteRadio", QStringLiteral("Note")), 1, 0);
    bl->addWidget(FramedRadio = named<QRadioButton>("FramedRadio", QStringLiteral("Framed")), 2, 0);
    bl->addWidget(LeftBorderRadio = named<QRadioButton>("LeftBorderRadio", QStringLiteral("Left")), 3, 0);
    bl->addWidget(PinRadio = named<QRadioButton>("PinRadio", QStringLiteral("Pin")), 0, 1);
    bl->addWidget(StapleRadio = named<QRadioButton>("StapleRadio", QStringLiteral("Staple")), 1, 1);
    bl->addWidget(AboveRadio = named<QRadioButton>("AboveRadio", QStringLiteral("Above")), 2, 1);
    bl->addWidget(BelowRadio = named<QRadioButton>("BelowRadio", QStringLiteral("Below")), 3, 1);
    row->addWidget(border);

    auto *style = new QGroupBox(QStringLiteral("Style"));
    auto *sl = new QVBoxLayout(style);
    sl->addWidget(BoldCheckBox = named<QCheckBox>("BoldCheckBox", QStringLiteral("Bold")));
    sl->addWidget(ItalicCheckBox = named<QCheckBox>("ItalicCheckBox", QStringLiteral("Italic")));
    sl->addWidget(UnderlineCheckBox = named<QCheckBox>("UnderlineCheckBox", QStringLiteral("Underline")));
    sl->addWidget(FontButton = named<QPushButton>("FontButton", QStringLiteral("Font")));
    row->addWidget(style);
    layout->addLayout(row);

    auto *colours = new QGridLayout;
    colours->addWidget(new QLabel(QStringLiteral("Text Color:")), 0, 0);
    colours->addWidget(TextColorGrid = MakeColorGrid("TextColorGrid"), 0, 1);
    colours->addWidget(TextColorBtn = MakeColorSample("TextColorBtn"), 0, 2);
    colours->addWidget(new QLabel(QStringLiteral("Fill Color:")), 1, 0);
    colours->addWidget(FillColorGrid = MakeColorGrid("FillColorGrid"), 1, 1);
    colours->addWidget(FillColorBtn = MakeColorSample("FillColorBtn"), 1, 2);
    layout->addLayout(colours);

    auto *place = new QGridLayout;
    place->addWidget(new QLabel(QStringLiteral("Left:")), 0, 0);
    place->addWidget(LeftEdit = named<QLineEdit>("LeftEdit", QString()), 0, 1);
    place->addWidget(new QLabel(QStringLiteral("Top:")), 0, 2);
    place->addWidget(TopEdit = named<QLineEdit>("TopEdit", QString()), 0, 3);
    place->addWidget(new QLabel(QStringLiteral("Width:")), 1, 0);
    place->addWidget(WidthEdit = named<QLineEdit>("WidthEdit", QString()), 1, 1);
    place->addWidget(new QLabel(QStringLiteral("Height:")), 1, 2);
    place->addWidget(HeightEdit = named<QLineEdit>("HeightEdit", QString()), 1, 3);
    place->addWidget(SizeToFitTextCheckBox = named<QCheckBox>("SizeToFitTextCheckBox",
                                                              QStringLiteral("Size To Fit Text")),
                     2, 0, 1, 2);
    place->addWidget(RestoreDefaultsBtn = named<QPushButton>("RestoreDefaultsBtn", QStringLiteral("Restore Defaults")),
                     2, 2, 1, 2);
    layout->addLayout(place);

    if (fCommand) {
        QDialogButtonBox *buttons = AddPropertyButtons(this, layout, *fCommand);
        // OK must store the controls before the dialog closes, so a direct link to accept is
        // removed and the lambda calls OKBtnClick first.
        disconnect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
        connect(buttons, &QDialogButtonBox::accepted, this, [this] {
            OKBtnClick();
            accept();
        });
    }
    connect(TextColorGrid, &TColorGrid::released, this, &TCaptionAttributes::TextColorGridMouseUp);
    connect(FillColorGrid, &TColorGrid::released, this, &TCaptionAttributes::FillColorGridMouseUp);
    connect(FontButton, &QPushButton::clicked, this, &TCaptionAttributes::FontButtonClick);
    connect(SizeToFitTextCheckBox, &QCheckBox::clicked, this, &TCaptionAttributes::SizeToFitTextCheckBoxClick);
    connect(RestoreDefaultsBtn, &QPushButton::clicked, this, &TCaptionAttributes::RestoreDefaultsBtnClick);
    // Runs last because it fills the controls made above. Setting a check box or radio button in
    // code does not emit clicked, so this load triggers none of the handlers connected to that
    // signal.
    FormCreate();
}

// Can run again on an open dialog, as RestoreDefaultsBtnClick does, and then replaces edits that
// were not yet written to the caption.
void TCaptionAttributes::FormCreate()
{
    if (!fCommand || !fCaption)
        return;
    TAttrCmd &c = *fCommand;
    TCaption &caption = *fCaption;
    Edit->setPlainText(memoDisplay(caption.fCaptionText));
    // Read back from the editor and not copied from the caption, so that Before has the line ends
    // OKBtnClick gives After and an untouched text does not differ in them.
    c.Before.CaptionText = memoText(Edit);
    // The position in this array is the stored caption style, and OKBtnClick uses the same order;
    // keep the two alike. A style out of range shows the nearest end, so 9 checks BelowRadio.
    QRadioButton *borders[] = {NoneRadio, NoteRadio,   FramedRadio, LeftBorderRadio,
                               PinRadio,  StapleRadio, AboveRadio,  BelowRadio};
    borders[std::clamp<int>(caption.fCaptionStyle, 0, 7)]->setChecked(true);
    SizeToFitTextCheckBox->setChecked(caption.fSizeToFitText);
    const SRect &e = caption.fExtentRect;
    c.OldTop = c.NewTop = e.Top;
    c.OldLeft = c.NewLeft = e.Left;
    c.OldWidth = c.NewWidth = static_cast<std::int16_t>(e.Right - e.Left);
    c.OldHeight = c.NewHeight = static_cast<std::int16_t>(e.Bottom - e.Top);
    LeftEdit->setText(QString::number(c.OldLeft));
    TopEdit->setText(QString::number(c.OldTop));
    WidthEdit->setText(QString::number(c.OldWidth));
    HeightEdit->setText(QString::number(c.OldHeight));
    WidthEdit->setEnabled(!caption.fSizeToFitText);
    HeightEdit->setEnabled(!caption.fSizeToFitText);
    BoldCheckBox->setChecked(caption.fStyle & kFontBold);
    ItalicCheckBox->setChecked(caption.fStyle & kFontItalic);
    UnderlineCheckBox->setChecked(caption.fStyle & kFontUnderline);
    c.Before.FontName = caption.fFont;
    c.Before.FontStyle = caption.fStyle;
    c.Before.FontSize = caption.fSize;
    c.Before.Color = caption.fColor;
    c.Before.Fill = caption.fFill;
    c.Before.Justification = caption.fJustification;
    c.Before.CaptionStyle = caption.fCaptionStyle;
    c.Before.SizeToFit = caption.fSizeToFitText;
    (caption.fJustification == -2  ? LeftRadio
     : caption.fJustification == 1 ? CenterRadio
                                   : RightRadio)
        ->setChecked(true);
    // Copied only once Before is complete. OKBtnClick relies on After for the font name, size and
    // colours, which it cannot read from a control.
    c.After = c.Before;
    ShowSampleColor(TextColorBtn, c.After.Color);
    ShowSampleColor(FillColorBtn, PaletteColor(c.After.Fill));
}

void TCaptionAttributes::TextColorGridMouseUp(int x, int y)
{
    if (!fCommand)
        return;
    fCommand->After.Color = PaletteColor(PaletteCellAt(x, y));
    ShowSampleColor(TextColorBtn, fCommand->After.Color);
}

void TCaptionAttributes::FillColorGridMouseUp(int x, int y)
{
    if (!fCommand)
        return;
    // The fill is kept as a palette cell number, not as a colour like the text, so it needs
    // PaletteColor to be shown.
    fCommand->After.Fill = static_cast<std::int16_t>(PaletteCellAt(x, y));
    ShowSampleColor(FillColorBtn, PaletteColor(fCommand->After.Fill));
}

void TCaptionAttributes::FontButtonClick()
{
    if (fCommand)
        AskDefaultFont(fCommand->After.FontSize, fCommand->After.FontName);
}

void TCaptionAttributes::SizeToFitTextCheckBoxClick()
{
    const bool fit = SizeToFitTextCheckBox->isChecked();
    WidthEdit->setEnabled(!fit);
    HeightEdit->setEnabled(!fit);
}

void TCaptionAttributes::RestoreDefaultsBtnClick()
{
    if (!fCommand || !fCaption || !fCommand->fMultiDoc)
        return;
    // Cleared first so that an error left by earlier work is not taken for one from
    // ApplyCaptionDefaults.
    LastError = 0;
    fCommand->fMultiDoc->ApplyCaptionDefaults(*fCaption);
    if (LastError != 0) {
        // The document kind keeps no caption defaults.
        ShowLastError();
        LastError = 0;
        return;
    }
    // The defaults went straight into the caption, so everything is loaded from it again.
    FormCreate();
}

void TCaptionAttributes::OKBtnClick()
{
    if (!fCommand || !fCaption)
        return;
    TAttrCmd &c = *fCommand;
    TCaption &caption = *fCaption;
    std::string text = memoText(Edit);
    // The limit counts stored bytes, in which a line break takes two.
    if (text.size() > kMaxCaptionMemo)
        text.resize(kMaxCaptionMemo);
    c.After.CaptionText = text;
    caption.SetCaptionText(text);
    QRadioButton *borders[] = {NoneRadio, NoteRadio,   FramedRadio, LeftBorderRadio,
                               PinRadio,  StapleRadio, AboveRadio,  BelowRadio};
    for (int i = 0; i < 8; ++i)
        if (borders[i]->isChecked())
            c.After.CaptionStyle = static_cast<std::int16_t>(i);
    caption.fCaptionStyle = c.After.CaptionStyle;
    c.After.SizeToFit = SizeToFitTextCheckBox->isChecked();
    caption.fSizeToFitText = c.After.SizeToFit;
    c.NewTop = number(TopEdit);
    c.NewLeft = number(LeftEdit);
    // Sizes are held between 18 and 576, so an empty or unreadable box gives 18 and 600 gives 576;
    // left and top have only the 16-bit range.
    c.NewWidth = std::clamp<std::int16_t>(number(WidthEdit), 18, 576);
    c.NewHeight = std::clamp<std::int16_t>(number(HeightEdit), 18, 576);
    // The extent keeps edges, not a size: left 100 and width 50 put the right edge at 150.
    caption.fExtentRect = {c.NewLeft, c.NewTop, static_cast<std::int16_t>(c.NewLeft + c.NewWidth),
                           static_cast<std::int16_t>(c.NewTop + c.NewHeight)};
    // Rebuilt from zero, so clearing a box removes its bit.
    std::uint8_t style = 0;
    if (BoldCheckBox->isChecked())
        style |= kFontBold;
    if (ItalicCheckBox->isChecked())
        style |= kFontItalic;
    if (UnderlineCheckBox->isChecked())
        style |= kFontUnderline;
    c.After.FontStyle = style;
    // Cut in After first, so that the command and the caption hold the same name.
    c.After.FontName = c.After.FontName.substr(0, kMaxCaptionFontName);
    caption.fFont = c.After.FontName;
    caption.fStyle = style;
    caption.fSize = c.After.FontSize;
    caption.fColor = c.After.Color;
    caption.fFill = c.After.Fill;
    // Justification is stored as -2 for left, 1 for centre and -1 for right; FormCreate shows any
    // value other than -2 and 1 as right.
    c.After.Justification = LeftRadio->isChecked() ? -2 : CenterRadio->isChecked() ? 1 : -1;
    caption.fJustification = c.After.Justification;
    // Fitting may change the extent set above, so the centre is computed after it.
    if (!text.empty() && caption.fSizeToFitText)
        caption.AdjustExtentForText(c.NewWidth);
    caption.CalcCenter();
    // Taken as changed until the last branch, where an empty caption still marked fFirstTime
    // leaves nothing to record.
    c.Changed = true;
    if (!text.empty()) {
        if (TMultiView *view = dynamic_cast<TMultiView *>(c.fView))
            view->MoveShapeIntoView(caption);
    } else if (!caption.fFirstTime) {
        // An emptied caption leaves the diagram through the command, so that undo brings it back.
        c.RemoveShapeThroughCommand();
    } else {
        c.Changed = false;
    }
}

// Escape and the window's close button end the dialog here too, so they cancel as the button does.
void TCaptionAttributes::reject()
{
    CancelBtnClick();
    QDialog::reject();
}

void TCaptionAttributes::CancelBtnClick()
{
    if (!fCommand || !fCaption)
        return;
    fCommand->Changed = false;
    // Before holds the text from loading, so typing or erasing in the dialog does not affect this
    // choice.
    if (!fCommand->Before.CaptionText.empty()) {
        if (TMultiView *view = dynamic_cast<TMultiView *>(fCommand->fView))
            view->MoveShapeIntoView(*fCaption);
    } else if (!fCaption->fFirstTime) {
        // A caption already in the diagram but without text is removed even on cancel. That is a
        // change to record, and After goes back to Before so that no other edit goes with it.
        fCommand->Changed = true;
        fCommand->After = fCommand->Before;
        fCommand->RemoveShapeThroughCommand();
    }
    // A new caption that never had text is dropped by its placing command (fCancelNewShape).
}
