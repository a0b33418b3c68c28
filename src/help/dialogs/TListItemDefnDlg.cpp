/*
 * Edits the properties of a list item: bullet, colours, blank lines and three texts with their
 * styles. ListItemDefinitionDialog::run drives it: Fill puts the record into the controls, the
 * dialog runs, and on OK Read builds a new record from the controls. Fill and Read must mirror
 * each other, so a new property needs a line in both. Colours and bullets travel as words, and the
 * texts pass through the code page in both directions. The third text has several lines, which the
 * record holds as one string with "|" between them.
 */
#include "help/dialogs/TListItemDefnDlg.h"

#include "help/dialogs/HelpChoiceLists.h"
#include "help/dialogs/HelpDialogs.h"
#include "help/model/HelpDocument.h"
#include "platform/CodePage.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <memory>
#include <string>
#include <utility>

namespace {

// A background is mostly white, so its list offers white first; the rest keep their order.
QStringList backgroundNames()
{
    QStringList names = HelpColourNames();
    // White must be among the names, since move needs a valid index. Being first, it is also what
    // `choose` falls back to for an unknown background.
    names.move(names.indexOf(QStringLiteral("White")), 0);
    return names;
}

QComboBox *colourList(const char *name, const QStringList &names, QWidget *parent)
{
    auto *box = new QComboBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->addItems(names);
    return box;
}

QCheckBox *check(const char *caption, const char *name, QWidget *parent)
{
    auto *box = new QCheckBox(QString::fromLatin1(caption), parent);
    box->setObjectName(QString::fromLatin1(name));
    return box;
}

// A stored colour the list lacks shows as the list's first entry.
void choose(QComboBox *box, const std::string &name)
{
    // findText gives -1 for a name that is not there, and max turns that into entry 0. An index of
    // -1 would leave the box without a choice, and `chosen` would then return an empty name. Case
    // counts, so "white" does not find "White".
    box->setCurrentIndex(
        std::max(0, box->findText(QString::fromStdString(name), Qt::MatchExactly | Qt::MatchCaseSensitive)));
}

std::string chosen(const QComboBox *box)
{
    return box->currentText().toStdString();
}

// The texts are edited as the system code page holds them.
QString throughCodePage(const QString &text)
{
    // The round trip limits a text to what code page 1252 can hold: a euro sign has a place there
    // and comes back unchanged, while a character without one comes back as whatever the
    // conversion put in its place.
    return platform::fromCp1252(platform::toCp1252(text));
}

} // namespace

TListItemDefnDlg::TListItemDefnDlg(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("ListItemDefnDlg"));
    setWindowTitle(QStringLiteral("List Item Definition"));
    resize(516, 409);
    auto *layout = new QVBoxLayout(this);

    auto *bulletGroup = new QGroupBox(QStringLiteral("Bullet"), this);
    auto *bulletRow = new QHBoxLayout(bulletGroup);
    auto *bullets = new QButtonGroup(this);
    // Each entry holds the address of a member pointer, so the loop can store the new button in
    // the member. The caption also makes the object name: "Dot" becomes "DotRadio".
    const std::pair<const char *, QRadioButton **> radios[] = {
        {"None", &NoneRadio},   {"Dot", &DotRadio}, {"Box", &BoxRadio},
        {"Check", &CheckRadio}, {"Bar", &BarRadio}, {"Plus", &PlusRadio},
    };
    for (const auto &[caption, radio] : radios) {
        *radio = new QRadioButton(QString::fromLatin1(caption), bulletGroup);
        (*radio)->setObjectName(QString::fromLatin1(caption) + QStringLiteral("Radio"));
        // A button group is exclusive by default, so checking one bullet unchecks the others; Fill
        // and Read both count on that.
        bullets->addButton(*radio);
        bulletRow->addWidget(*radio);
    }
    NoneRadio->setChecked(true);
    BulletColorComboBox = colourList("BulletColorComboBox", HelpColourNames(), bulletGroup);
    bulletRow->addWidget(BulletColorComboBox);
    layout->addWidget(bulletGroup);

    auto *spaceRow = new QHBoxLayout;
    auto *blankGroup = new QGroupBox(QStringLiteral("Blank Line"), this);
    auto *blankRow = new QHBoxLayout(blankGroup);
    LeadingBlankCheckBox = check("Leading", "LeadingBlankCheckBox", blankGroup);
    InsideBlankCheckBox = check("Inside", "InsideBlankCheckBox", blankGroup);
    TrailingBlankCheckBox = check("Trailing", "TrailingBlankCheckBox", blankGroup);
    blankRow->addWidget(LeadingBlankCheckBox);
    blankRow->addWidget(InsideBlankCheckBox);
    blankRow->addWidget(TrailingBlankCheckBox);
    spaceRow->addWidget(blankGroup);
    spaceRow->addStretch(1);
    spaceRow->addWidget(new QLabel(QStringLiteral("Background:"), this));
    BackgroundColorComboBox = colourList("BackgroundColorComboBox", backgroundNames(), this);
    spaceRow->addWidget(BackgroundColorComboBox);
    layout->addLayout(spaceRow);

    auto *texts = new QGridLayout;
    // Makes the style controls for text n and stores them through the references, which are the
    // dialog's members. The number goes into the object names: 2 gives "Bold2CheckBox",
    // "Italic2CheckBox" and "Color2ComboBox". The row has no parent yet, so the caller must add it
    // to a layout.
    const auto styleRow = [this](int n, QCheckBox *&bold, QCheckBox *&italic, QComboBox *&colour) {
        const std::string suffix = std::to_string(n);
        bold = check("Bold", ("Bold" + suffix + "CheckBox").c_str(), this);
        italic = check("Italic", ("Italic" + suffix + "CheckBox").c_str(), this);
        colour = colourList(("Color" + suffix + "ComboBox").c_str(), HelpColourNames(), this);
        auto *row = new QHBoxLayout;
        row->addWidget(bold);
        row->addWidget(italic);
        row->addWidget(colour);
        return row;
    };
    Text1Edit = new QLineEdit(this);
    Text1Edit->setObjectName(QStringLiteral("Text1Edit"));
    texts->addWidget(Text1Edit, 0, 1);
    texts->addLayout(styleRow(1, Bold1CheckBox, Italic1CheckBox, Color1ComboBox), 0, 2);
    texts->addWidget(new QLabel(QStringLiteral("-"), this), 1, 0);
    Text2Edit = new QLineEdit(this);
    Text2Edit->setObjectName(QStringLiteral("Text2Edit"));
    texts->addWidget(Text2Edit, 1, 1);
    texts->addLayout(styleRow(2, Bold2CheckBox, Italic2CheckBox, Color2ComboBox), 1, 2);
    Text3Edit = new QPlainTextEdit(this);
    Text3Edit->setObjectName(QStringLiteral("Text3Edit"));
    // Without wrapping, each line on the screen is a real line of the text, and so each visible
    // break is one that Read keeps as "|".
    Text3Edit->setLineWrapMode(QPlainTextEdit::NoWrap);
    Text3Edit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Text3Edit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    texts->addWidget(Text3Edit, 2, 1);
    auto *text3Styles = styleRow(3, Bold3CheckBox, Italic3CheckBox, Color3ComboBox);
    // The third text is tall, so its style row sits in a column with a stretch below it, which
    // holds the row at the top, level with the first line.
    auto *text3Column = new QVBoxLayout;
    text3Column->addLayout(text3Styles);
    text3Column->addStretch(1);
    texts->addLayout(text3Column, 2, 2);
    // Extra height goes to the third text and extra width to the text column, so the single-line
    // fields and the style controls keep their natural size.
    texts->setRowStretch(2, 1);
    texts->setColumnStretch(1, 1);
    layout->addLayout(texts, 1);

    QHBoxLayout *buttons = NewOkCancelRow(this, OKBtn, CancelBtn);
    // Cancel does not become the default button when it gets the focus.
    CancelBtn->setAutoDefault(false);
    layout->addLayout(buttons);
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

void TListItemDefnDlg::Fill(const ListProperties &p)
{
    const std::pair<const char *, QRadioButton *> bullets[] = {
        {"Dot", DotRadio}, {"Box", BoxRadio}, {"Bar", BarRadio}, {"Plus", PlusRadio}, {"Check", CheckRadio}};
    // A bullet word that matches none of the five, "None" and an empty one included, selects the
    // None button. The comparison is exact, so "dot" counts as unknown too.
    QRadioButton *bullet = NoneRadio;
    for (const auto &[word, radio] : bullets)
        if (p.Bullet == word)
            bullet = radio;
    bullet->setChecked(true);
    choose(BulletColorComboBox, p.BulletColor);
    choose(BackgroundColorComboBox, p.BackgroundColor);
    choose(Color1ComboBox, p.Color1);
    choose(Color2ComboBox, p.Color2);
    choose(Color3ComboBox, p.Color3);
    LeadingBlankCheckBox->setChecked(p.LeadingBlank);
    InsideBlankCheckBox->setChecked(p.InsideBlank);
    TrailingBlankCheckBox->setChecked(p.TrailingBlank);
    Bold1CheckBox->setChecked(p.Bold1);
    Italic1CheckBox->setChecked(p.Italic1);
    Bold2CheckBox->setChecked(p.Bold2);
    Italic2CheckBox->setChecked(p.Italic2);
    Bold3CheckBox->setChecked(p.Bold3);
    Italic3CheckBox->setChecked(p.Italic3);
    Text1Edit->setText(throughCodePage(p.Text1));
    Text2Edit->setText(throughCodePage(p.Text2));
    // The bars of the record become line breaks for editing: "one|two" shows as two lines. Read
    // turns them back.
    Text3Edit->setPlainText(throughCodePage(p.Text3).replace(QLatin1Char('|'), QLatin1Char('\n')));
}

ListProperties TListItemDefnDlg::Read() const
{
    ListProperties p;
    // "None" stands unless one of the five other buttons is checked. The words must be the same as
    // in Fill, or a bullet would be lost between reading and the next filling.
    p.Bullet = "None";
    const std::pair<const char *, const QRadioButton *> bullets[] = {
        {"Dot", DotRadio}, {"Box", BoxRadio}, {"Bar", BarRadio}, {"Plus", PlusRadio}, {"Check", CheckRadio}};
    for (const auto &[word, radio] : bullets)
        if (radio->isChecked()) {
            p.Bullet = word;
            break;
        }
    p.BulletColor = chosen(BulletColorComboBox);
    p.BackgroundColor = chosen(BackgroundColorComboBox);
    p.Color1 = chosen(Color1ComboBox);
    p.Color2 = chosen(Color2ComboBox);
    p.Color3 = chosen(Color3ComboBox);
    p.LeadingBlank = LeadingBlankCheckBox->isChecked();
    p.InsideBlank = InsideBlankCheckBox->isChecked();
    p.TrailingBlank = TrailingBlankCheckBox->isChecked();
    p.Bold1 = Bold1CheckBox->isChecked();
    p.Italic1 = Italic1CheckBox->isChecked();
    p.Bold2 = Bold2CheckBox->isChecked();
    p.Italic2 = Italic2CheckBox->isChecked();
    p.Bold3 = Bold3CheckBox->isChecked();
    p.Italic3 = Italic3CheckBox->isChecked();
    p.Text1 = throughCodePage(Text1Edit->text());
    p.Text2 = throughCodePage(Text2Edit->text());
    // A line break is kept as "|": carriage returns become bars and line feeds go.
    QString body = Text3Edit->toPlainText();
    // The pair goes first so that it becomes one bar: "a\r\nb" gives "a|b", where replacing the
    // single characters first would give "a||b". A line feed on its own, which is how toPlainText
    // separates lines, becomes a bar as well. A bar typed by the user is kept as it is and shows
    // as a line break at the next Fill.
    body.replace(QStringLiteral("\r\n"), QStringLiteral("|"));
    body.replace(QLatin1Char('\r'), QLatin1Char('|'));
    body.replace(QLatin1Char('\n'), QLatin1Char('|'));
    p.Text3 = throughCodePage(body);
    return p;
}

bool ListItemDefinitionDialog::run(ListProperties &properties)
{
    TListItemDefnDlg *dlg = nullptr;
    // The dialog is deleted when `owner` goes out of scope, on OK and on Cancel alike, so Read has
    // to run before the return.
    std::unique_ptr<TListItemDefnDlg> owner(CreateFixedDialog(dlg, HelpDialogParent()));
    dlg->Fill(properties);
    if (dlg->exec() != QDialog::Accepted)
        return false;
    // The whole record is replaced, and only on OK; Cancel returns with the caller's properties
    // unchanged. Read starts from a fresh ListProperties, so a property without a control in the
    // dialog would come back with its default value.
    properties = dlg->Read();
    return true;
}
