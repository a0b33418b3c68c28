/*
 * Edits the properties of one picture in a topic: caption, fonts, margins, placement, alignment,
 * picture number and hotspots. ImageDefinitionDialog::run drives it: Fill copies the properties
 * into the widgets, the dialog runs, and after OK Read builds a new set from them. The picture
 * number and the hotspot text have no edit of their own; they live in m_picture and m_hotspots and
 * change through the image library and the hotspot editor. m_guard tells a user's font choice from
 * one made by Fill.
 */
#include "help/dialogs/TImageDefnDlg.h"

#include "help/dialogs/HelpChoiceLists.h"
#include "help/dialogs/HelpDialogs.h"
#include "help/dialogs/ImageLibrary.h"
#include "help/dialogs/THotspotDlg.h"
#include "help/dialogs/TImageLibraryDlg.h"
#include "help/model/HelpDocument.h"
#include "help/storage/HelpCodecs.h"
#include "platform/CodePage.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

#include <limits>
#include <memory>

namespace {

// Side of the square canvas in pixels; the widget's fixed size and the painting both use it, so
// they cannot drift apart.
constexpr int kCanvas = 100;

// Holds no state of its own: painting and clicks go straight to the dialog, which knows the
// document and the picture number.
class PictureCanvas : public QWidget {
public:
    explicit PictureCanvas(TImageDefnDlg *dialog) : QWidget(dialog), m_dialog(dialog)
    {
        setObjectName(QStringLiteral("ImageCanvas"));
        setFixedSize(kCanvas, kCanvas);
        setCursor(Qt::PointingHandCursor);
        setToolTip(QStringLiteral("Click to choose the picture in the image library"));
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        m_dialog->paintCanvas(painter);
    }
    // The button is not looked at, so a press of any mouse button opens the library.
    void mousePressEvent(QMouseEvent *) override { m_dialog->ImageCanvasClick(); }

private:
    TImageDefnDlg *m_dialog;
};

// Enter in the caption presses OK, as in a one-line edit; Ctrl+Enter breaks the line.
class CaptionKeys : public QObject {
public:
    CaptionKeys(QPushButton *ok, QObject *parent) : QObject(parent), m_ok(ok) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress) {
            auto *key = static_cast<QKeyEvent *>(event);
            // Key_Return is the main key and Key_Enter the one on the number pad; both must act
            // alike.
            if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
                // The cast holds only because this filter is installed on the caption edit and on
                // nothing else; installing it on another kind of widget would break it.
                if (key->modifiers() & Qt::ControlModifier)
                    static_cast<QPlainTextEdit *>(watched)->insertPlainText(QStringLiteral("\n"));
                else
                    m_ok->click();
                // Swallows the key, otherwise the text edit would also insert its own line break
                // after OK was pressed.
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QPushButton *m_ok;
};

// A picture of where the caption (lines) stands beside the picture (a box) in style n.
QIcon styleIcon(int n)
{
    QPixmap pixmap(28, 28);
    pixmap.fill(Qt::white);
    QPainter p(&pixmap);
    p.setPen(Qt::black);
    QRect box;
    QRect caption;
    // Styles 7 and 8 stack the two: 7 has the caption above the box, 8 below it.
    if (n == 7 || n == 8) {
        box = QRect(8, n == 7 ? 14 : 3, 12, 11);
        caption = QRect(5, n == 7 ? 4 : 19, 18, 5);
    } else {
        // Styles 1 to 3 put the caption to the right of the box and 4 to 6 to the left.
        const bool captionLeft = n >= 4;
        box = QRect(captionLeft ? 15 : 3, 8, 10, 12);
        // Within each three the caption stands at the top, middle or bottom. Style 5 gives (5 - 1)
        // % 3 = 1, so its caption is on the left at y = 4 + 8 = 12, level with the middle of the
        // box.
        const int vertical = (n - 1) % 3;
        caption = QRect(captionLeft ? 3 : 16, 4 + vertical * 8, 9, 5);
    }
    p.fillRect(box, QColor(120, 160, 220));
    p.drawRect(box);
    // Every second row is drawn, so a caption 5 pixels high appears as three lines of text.
    for (int y = caption.top(); y <= caption.bottom(); y += 2)
        p.drawLine(caption.left(), y, caption.right(), y);
    return QIcon(pixmap);
}

QComboBox *popup(const char *name, const QStringList &items, QWidget *parent)
{
    auto *box = new QComboBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->addItems(items);
    return box;
}

QSpinBox *marginEdit(const char *name, QWidget *parent)
{
    auto *edit = new QSpinBox(parent);
    edit->setObjectName(QString::fromLatin1(name));
    // The full int range lets any stored margin pass through unchanged. With a narrower one
    // setValue would clamp the number, and OK would save the clamped value even if nobody touched
    // it.
    edit->setRange(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    return edit;
}

QCheckBox *check(const QString &text, const char *name, QWidget *parent)
{
    auto *box = new QCheckBox(text, parent);
    box->setObjectName(QString::fromLatin1(name));
    return box;
}

QStringList sizeTexts()
{
    // "Default" must keep this exact spelling, because sizeValue recognizes it by its text.
    return {QStringLiteral("Default"), "8", "9", "10", "11", "12", "14", "16", "18", "20", "22", "24", "26", "28"};
}

int sizeValue(const QString &text)
{
    // Size 0 is how the properties store "Default"; "12" becomes 12. The Macintosh sizes are typed
    // freely, so other text can arrive here too.
    return text == QLatin1String("Default") ? 0 : tbnl::StrToIntOrZero(text);
}

} // namespace

TImageDefnDlg::TImageDefnDlg(HelpDocument &doc, QWidget *parent) : QDialog(parent), m_doc(doc)
{
    setObjectName(QStringLiteral("ImageDefnDlg"));
    setWindowTitle(QStringLiteral("Image Definition"));
    auto *layout = new QGridLayout(this);

    auto *pictureColumn = new QVBoxLayout;
    ImageCanvas = new PictureCanvas(this);
    pictureColumn->addWidget(ImageCanvas);
    IDLabel = new QLabel(this);
    IDLabel->setObjectName(QStringLiteral("IDLabel"));
    pictureColumn->addWidget(IDLabel);
    HotspotBtn = new QPushButton(QStringLiteral("Hotspot"), this);
    HotspotBtn->setObjectName(QStringLiteral("HotspotBtn"));
    HotspotBtn->setAutoDefault(false);
    pictureColumn->addWidget(HotspotBtn);
    pictureColumn->addStretch(1);
    layout->addLayout(pictureColumn, 0, 0, 3, 1);

    auto *captionLabel = new QLabel(QStringLiteral("Caption:"), this);
    layout->addWidget(captionLabel, 0, 1);
    CaptionEdit = new QPlainTextEdit(this);
    CaptionEdit->setObjectName(QStringLiteral("CaptionEdit"));
    CaptionEdit->setFixedSize(449, 85);
    CaptionEdit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    layout->addWidget(CaptionEdit, 1, 1, 1, 2);

    const QStringList fonts = QStringList{QStringLiteral("Default")} + QFontDatabase::families();
    // One builder serves both font groups. The widget pointers are taken by reference, so each
    // call fills the dialog's own members; the suffix is only tested for being empty, which
    // selects the object names of the first or the second group.
    auto lineGroup = [&](const QString &title, QComboBox *&colour, QComboBox *&font, QComboBox *&size, QCheckBox *&bold,
                         QCheckBox *&italic, QCheckBox *&underline, QLineEdit *&macFont, QLineEdit *&macSize,
                         const char *suffix) {
        auto *group = new QGroupBox(title, this);
        auto *grid = new QGridLayout(group);
        const QString s = QString::fromLatin1(suffix);
        colour = popup(s.isEmpty() ? "ColorPopup" : "Color2Popup", HelpColourNames(), group);
        font = popup(s.isEmpty() ? "FontNamePopup" : "FontName2Popup", fonts, group);
        size = popup(s.isEmpty() ? "FontSizePopup" : "FontSize2Popup", sizeTexts(), group);
        bold = check(QStringLiteral("Bold"), s.isEmpty() ? "BoldCheckBox" : "Bold2CheckBox", group);
        italic = check(QStringLiteral("Italic"), s.isEmpty() ? "ItalicCheckBox" : "Italic2CheckBox", group);
        underline = check(QStringLiteral("Underline"), s.isEmpty() ? "UnderlineCheckBox" : "Underline2CheckBox", group);
        macFont = new QLineEdit(group);
        macFont->setObjectName(s.isEmpty() ? QStringLiteral("MacFont1") : QStringLiteral("MacFont2"));
        macSize = new QLineEdit(group);
        macSize->setObjectName(s.isEmpty() ? QStringLiteral("MacSize1") : QStringLiteral("MacSize2"));
        grid->addWidget(new QLabel(QStringLiteral("Color:"), group), 0, 0);
        grid->addWidget(colour, 0, 1);
        grid->addWidget(new QLabel(QStringLiteral("Windows Font:"), group), 1, 0);
        grid->addWidget(font, 1, 1);
        grid->addWidget(size, 1, 2);
        grid->addWidget(new QLabel(QStringLiteral("Macintosh Font:"), group), 2, 0);
        grid->addWidget(macFont, 2, 1);
        grid->addWidget(macSize, 2, 2);
        auto *styles = new QHBoxLayout;
        styles->addWidget(bold);
        styles->addWidget(italic);
        styles->addWidget(underline);
        grid->addLayout(styles, 3, 0, 1, 3);
        return group;
    };
    layout->addWidget(lineGroup(QStringLiteral("Line 1"), ColorPopup, FontNamePopup, FontSizePopup, BoldCheckBox,
                                ItalicCheckBox, UnderlineCheckBox, MacFont1, MacSize1, ""),
                      2, 1);
    layout->addWidget(lineGroup(QStringLiteral("Line 2..N"), Color2Popup, FontName2Popup, FontSize2Popup, Bold2CheckBox,
                                Italic2CheckBox, Underline2CheckBox, MacFont2, MacSize2, "2"),
                      2, 2);

    auto *right = new QGridLayout;
    TopMarginEdit = marginEdit("TopMarginEdit", this);
    LeftMarginEdit = marginEdit("LeftMarginEdit", this);
    BottomMarginEdit = marginEdit("BottomMarginEdit", this);
    RightMarginEdit = marginEdit("RightMarginEdit", this);
    InsideMarginEdit = marginEdit("InsideMarginEdit", this);
    const std::pair<const char *, QSpinBox *> margins[] = {{"Top Margin:", TopMarginEdit},
                                                           {"Left Margin:", LeftMarginEdit},
                                                           {"Bottom Margin:", BottomMarginEdit},
                                                           {"Right Margin:", RightMarginEdit},
                                                           {"Inside Margin:", InsideMarginEdit}};
    // The running grid row of the right-hand column, carried on from the margins through the style
    // buttons and the alignment to OK and Cancel.
    int row = 0;
    for (const auto &[label, edit] : margins) {
        right->addWidget(new QLabel(QString::fromLatin1(label), this), row, 0);
        right->addWidget(edit, row++, 1);
    }
    auto *styleGroup = new QButtonGroup(this);
    styleGroup->setExclusive(true);
    auto *styleRow = new QGridLayout;
    for (int n = 1; n <= 8; ++n) {
        auto *b = new QToolButton(this);
        b->setObjectName(QStringLiteral("Style%1Btn").arg(n));
        b->setCheckable(true);
        b->setAutoRaise(true);
        b->setIcon(styleIcon(n));
        b->setIconSize(QSize(28, 28));
        b->setToolTip(QStringLiteral("Caption placement %1").arg(n));
        // The group's id is the style number, 1 to 8, while StyleBtns counts from 0. SetStyle
        // finds the group again through the first button.
        styleGroup->addButton(b, n);
        StyleBtns[static_cast<std::size_t>(n - 1)] = b;
        // Two rows of four: style 6 lands in row 5 / 4 = 1, column 5 % 4 = 1.
        styleRow->addWidget(b, (n - 1) / 4, (n - 1) % 4);
    }
    right->addLayout(styleRow, row++, 0, 1, 2);
    right->addWidget(new QLabel(QStringLiteral("Alignment:"), this), row, 0);
    AlignmentPopup = popup("AlignmentPopup",
                           {QStringLiteral("Left"), QStringLiteral("Center"), QStringLiteral("Right")}, this);
    right->addWidget(AlignmentPopup, row++, 1);
    OKBtn = new QPushButton(QStringLiteral("OK"), this);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    OKBtn->setDefault(true);
    CancelBtn = new QPushButton(QStringLiteral("Cancel"), this);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    CancelBtn->setAutoDefault(false);
    right->setRowStretch(row++, 1);
    right->addWidget(OKBtn, row, 0);
    right->addWidget(CancelBtn, row, 1);
    layout->addLayout(right, 0, 3, 3, 1);
    // Installed only here because the filter keeps the pointer to OKBtn, which has to exist first.
    // The dialog is its parent and deletes it.
    CaptionEdit->installEventFilter(new CaptionKeys(OKBtn, this));

    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(HotspotBtn, &QPushButton::clicked, this, &TImageDefnDlg::HotspotBtnClick);
    // Connected after the popups have their items, since adding the first item already changes the
    // index and would call the handlers.
    connect(FontNamePopup, &QComboBox::currentIndexChanged, this, &TImageDefnDlg::FontNamePopupChange);
    connect(FontSizePopup, &QComboBox::currentIndexChanged, this, &TImageDefnDlg::FontSizePopupChange);
    connect(FontName2Popup, &QComboBox::currentIndexChanged, this, &TImageDefnDlg::FontName2PopupChange);
    connect(FontSize2Popup, &QComboBox::currentIndexChanged, this, &TImageDefnDlg::FontSize2PopupChange);
    // Hidden until Fill or ImageCanvasClick finds a picture to put hotspots on.
    HotspotBtn->setVisible(false);
}

void TImageDefnDlg::Fill(const ImageProperties &p)
{
    // With the guard down the font and size handlers do nothing, so the Macintosh fields get their
    // values from the properties alone and not from the Windows choices made below.
    m_guard = false;
    // The properties keep a caption on one line with a bar between its lines: "Front|Rear" is
    // shown as two lines, and Read joins them again. A bar typed by the user therefore also comes
    // back as a line break.
    CaptionEdit->setPlainText(QString(p.Caption).replace(QLatin1Char('|'), QLatin1Char('\n')));
    TopMarginEdit->setValue(p.TopMargin);
    LeftMarginEdit->setValue(p.LeftMargin);
    BottomMarginEdit->setValue(p.BottomMargin);
    RightMarginEdit->setValue(p.RightMargin);
    InsideMarginEdit->setValue(p.InsideMargin);
    SetStyle(p.Style);
    // Names are stored as code page 1252 bytes and shown as Unicode; Read converts the other way,
    // so both sides must change together.
    ChooseListText(ColorPopup, platform::fromCp1252(p.Color1), false);
    ChooseListText(Color2Popup, platform::fromCp1252(p.Color2), false);
    ChooseListText(FontNamePopup, platform::fromCp1252(p.WindowsFont1), true);
    ChooseListText(FontName2Popup, platform::fromCp1252(p.WindowsFont2), true);
    ChooseListText(FontSizePopup, FontSizeText(p.WindowsSize1), false);
    ChooseListText(FontSize2Popup, FontSizeText(p.WindowsSize2), false);
    BoldCheckBox->setChecked(p.Bold1);
    ItalicCheckBox->setChecked(p.Italic1);
    UnderlineCheckBox->setChecked(p.Underline1);
    Bold2CheckBox->setChecked(p.Bold2);
    Italic2CheckBox->setChecked(p.Italic2);
    Underline2CheckBox->setChecked(p.Underline2);
    MacFont1->setText(platform::fromCp1252(p.MacFont1));
    MacSize1->setText(FontSizeText(p.MacSize1));
    MacFont2->setText(platform::fromCp1252(p.MacFont2));
    MacSize2->setText(FontSizeText(p.MacSize2));
    ChooseListText(AlignmentPopup, platform::fromCp1252(p.Alignment), false);
    // No widget shows this text; it waits here for the hotspot editor and goes back out through
    // Read.
    m_hotspots = p.Hotspots;
    // Must come before the button is shown or hidden, because it sets the m_picture tested there.
    ShowPicture(p.PictureID);
    HotspotBtn->setVisible(m_picture != 0);
    m_guard = true;
}

ImageProperties TImageDefnDlg::Read(const ImageProperties &base) const
{
    // Starting from the given properties keeps whatever has no widget here, and supplies the
    // fallback for the style.
    ImageProperties p = base;
    p.Caption = CaptionEdit->toPlainText();
    // The pair goes first: replacing the line feed alone would leave a stray carriage return
    // before each bar.
    p.Caption.replace(QStringLiteral("\r\n"), QStringLiteral("|"));
    p.Caption.replace(QLatin1Char('\n'), QLatin1Char('|'));
    p.TopMargin = TopMarginEdit->value();
    p.LeftMargin = LeftMarginEdit->value();
    p.BottomMargin = BottomMarginEdit->value();
    p.RightMargin = RightMarginEdit->value();
    p.InsideMargin = InsideMarginEdit->value();
    // p.Style still holds the incoming style at this point. A stored style such as 0 or 12 presses
    // no button, so it is returned as it was.
    p.Style = GetStyle(p.Style);
    p.Color1 = platform::toCp1252(ColorPopup->currentText());
    p.Color2 = platform::toCp1252(Color2Popup->currentText());
    p.WindowsFont1 = platform::toCp1252(FontNamePopup->currentText());
    p.WindowsFont2 = platform::toCp1252(FontName2Popup->currentText());
    p.WindowsSize1 = sizeValue(FontSizePopup->currentText());
    p.WindowsSize2 = sizeValue(FontSize2Popup->currentText());
    p.Bold1 = BoldCheckBox->isChecked();
    p.Italic1 = ItalicCheckBox->isChecked();
    p.Underline1 = UnderlineCheckBox->isChecked();
    p.Bold2 = Bold2CheckBox->isChecked();
    p.Italic2 = Italic2CheckBox->isChecked();
    p.Underline2 = Underline2CheckBox->isChecked();
    p.MacFont1 = platform::toCp1252(MacFont1->text());
    // Read back through the same conversion as the popups, so "Default" in the text field is
    // stored as 0.
    p.MacSize1 = sizeValue(MacSize1->text());
    p.MacFont2 = platform::toCp1252(MacFont2->text());
    p.MacSize2 = sizeValue(MacSize2->text());
    p.Alignment = platform::toCp1252(AlignmentPopup->currentText());
    p.PictureID = m_picture;
    p.Hotspots = m_hotspots;
    return p;
}

void TImageDefnDlg::ShowPicture(int number)
{
    // 0 stands for no picture, and any number outside the range becomes 0. paintCanvas relies on
    // this when it uses m_picture as an array index. The Hotspot button is left to the callers,
    // which update it after this.
    m_picture = number >= 0 && number <= kMaxImages ? number : 0;
    IDLabel->setText(m_picture == 0 ? QString() : QStringLiteral("Picture ID = %1").arg(m_picture));
    ImageCanvas->update();
}

void TImageDefnDlg::paintCanvas(QPainter &painter) const
{
    painter.fillRect(QRect(0, 0, kCanvas, kCanvas), Qt::white);
    const auto n = static_cast<std::size_t>(m_picture);
    // A number without pixel data is drawn like no picture at all. Pixel data without a bitmap
    // means the picture is not decoded yet, and the loading placeholder below is drawn.
    if (m_picture == 0 || m_doc.ImagePixelStringArray[n].empty()) {
        painter.drawImage(34, 34, NoPicturePlaceholder());
        return;
    }
    if (m_doc.ImageBitmaps[n].isNull()) {
        painter.drawImage(34, 34, PictureLoadingPlaceholder());
        return;
    }
    const QImage &picture = m_doc.ImageBitmaps[n];
    // The picture's own size, centred on the canvas as the library centres it in a cell.
    const QRect drawn = ThumbnailPictureRect(QRect(0, 0, kCanvas, kCanvas), picture.width(), picture.height(),
                                             picture.size());
    painter.drawImage(drawn, picture);
}

void TImageDefnDlg::SetStyle(int n)
{
    // An exclusive group keeps one button down; a style outside 1 to 8 puts them all up.
    QButtonGroup *group = StyleBtns[0]->group();
    // Qt ignores a request to release the pressed button of an exclusive group, so the rule is
    // lifted while the buttons are set. Without this SetStyle(0) would leave the old style
    // pressed, and GetStyle would report it.
    group->setExclusive(false);
    for (int k = 1; k <= 8; ++k)
        StyleBtns[static_cast<std::size_t>(k - 1)]->setChecked(k == n);
    // Restored so that the user's next click releases the other buttons again.
    group->setExclusive(true);
}

int TImageDefnDlg::GetStyle(int defaultStyle) const
{
    // Counts in style numbers, 1 to 8; the result falls back to the caller's default only when no
    // button is down.
    for (int k = 1; k <= 8; ++k)
        if (StyleBtns[static_cast<std::size_t>(k - 1)]->isChecked())
            return k;
    return defaultStyle;
}

void TImageDefnDlg::ImageCanvasClick()
{
    // A copy goes to the library with the current number as its starting choice; m_picture changes
    // only after a pick is confirmed.
    int chosen = m_picture;
    // m_library, when set, takes the place of the library dialog and has to follow the same
    // contract: true for a pick, with the number left in its argument.
    const bool picked = m_library ? m_library(chosen) : ShowImageLibrary(m_doc, chosen);
    // A confirmed pick of 0 does not clear the picture; the current one stays.
    if (picked && chosen != 0)
        ShowPicture(chosen);
    else
        ImageCanvas->update(); // the library may have changed the picture shown
    HotspotBtn->setVisible(m_picture != 0);
}

void TImageDefnDlg::HotspotBtnClick()
{
    // The editor works on a copy, so cancelling it leaves m_hotspots alone. An accepted text is
    // still only held by this dialog and is lost if the dialog itself is cancelled.
    QString text = m_hotspots;
    // m_hotspotEditor, when set, replaces EditHotspots. The button is visible only for a nonzero
    // m_picture, so a click passes the number of a picture.
    const bool done = m_hotspotEditor ? m_hotspotEditor(m_picture, text) : EditHotspots(m_doc, m_picture, text);
    if (done)
        m_hotspots = text;
}

void TImageDefnDlg::FontNamePopupChange()
{
    // A Windows font picked by the user is copied to the Macintosh field as a starting value. The
    // copy goes one way: a name typed there afterwards stays until the Windows font is changed
    // again.
    if (m_guard)
        MacFont1->setText(FontNamePopup->currentText());
}

void TImageDefnDlg::FontSizePopupChange()
{
    // "Default" is copied as a word too, and sizeValue turns it back into 0 for both systems.
    if (m_guard)
        MacSize1->setText(FontSizePopup->currentText());
}

void TImageDefnDlg::FontName2PopupChange()
{
    if (m_guard)
        MacFont2->setText(FontName2Popup->currentText());
}

void TImageDefnDlg::FontSize2PopupChange()
{
    if (m_guard)
        MacSize2->setText(FontSize2Popup->currentText());
}

bool ImageDefinitionDialog::run(ImageProperties &properties)
{
    TImageDefnDlg *dlg = nullptr;
    // The owner deletes the dialog on both ways out; dlg is the plain pointer used meanwhile.
    std::unique_ptr<TImageDefnDlg> owner(CreateFixedDialog(dlg, m_doc, HelpDialogParent()));
    dlg->Fill(properties);
    if (dlg->exec() != QDialog::Accepted)
        return false;
    // The same properties serve as base and target. They are written only here, so a cancelled
    // dialog leaves the caller's values as they were.
    properties = dlg->Read(properties);
    return true;
}

bool EditHotspots(const HelpDocument &doc, int picture, QString &hotspots)
{
    THotspotDlg *dlg = nullptr;
    std::unique_ptr<THotspotDlg> owner(CreateFixedDialog(dlg, doc, HelpDialogParent()));
    // Has to precede exec, as the dialog opens without a list, picture or limits otherwise.
    dlg->SetUp(picture, hotspots);
    if (dlg->exec() != QDialog::Accepted)
        return false;
    // The dialog's text was rebuilt by its OK handler before exec returned; on Cancel the caller's
    // text is not touched.
    hotspots = dlg->hotspots();
    return true;
}
