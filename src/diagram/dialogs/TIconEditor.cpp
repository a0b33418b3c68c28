/*
 * Lets the user pick, draw, import, delete and export the icons and pictures a document offers its
 * shapes. Start takes the document and the current choice, the caller runs the dialog, and Finish
 * hands back the number chosen. The icon and picture radio buttons decide which of two selections
 * and which pair of drawing methods is in force. Those methods paint into two off-screen images,
 * and refreshImages puts the images on the labels that also receive the mouse. Edits go into the
 * document at once, not at OK.
 */
#include "diagram/dialogs/TIconEditor.h"
#include "platform/LocalPath.h"
#include "platform/FilePath.h"
#include "runtime/files/FolderOptions.h"

#include "app/core/BuiltInIcons.h"
#include "app/options/AppOptions.h"
#include "diagram/model/DocumentImages.h"
#include "diagram/model/TMultiDoc.h"
#include "platform/Clipboard.h"
#include "runtime/files/FileBytes.h"
#include "runtime/files/Folders.h"
#include "runtime/messages/MsgB.h"
#include "runtime/draw/Pictures.h"
#include "runtime/dialogs/DialogForm.h"
#include "runtime/dialogs/FilePickers.h"
#include "runtime/draw/MyBitmap.h"

#include <QCheckBox>
#include <QClipboard>
#include <QDateTime>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr MessageNumber kReadOnlyDocument = 16;
constexpr MessageNumber kNoIconSelected = 418;
constexpr MessageNumber kCannotModifyIcon = 419;
constexpr MessageNumber kNoPictureSelected = 2889;
constexpr MessageNumber kSelectPictureFirst = 2890;
// A list tile is a 32-pixel icon with 4 pixels around it; four tiles of 40 and 4 more pixels make
// the list width of 164. In the pixel editor 32 cells of 6 pixels make the side of 192. The mouse
// code divides by the same constants, so drawing and hit testing must change together.
constexpr int kTile = 40;
constexpr int kListWidth = 164;
constexpr int kCell = 6;
constexpr int kEditorSide = 192;
const QColor kGrey(128, 128, 128);

// The dialog goes on after a refusal, so the word is cleared once the user has seen it: left
// set, the command that opened the dialog would show the same refusal again after OK.
void showAndClear()
{
    ShowLastError();
    LastError = 0;
}

// For refusals decided in this dialog. Where a called function has already left its reason in
// LastError, showAndClear is used alone, so that the reason is not overwritten.
void showMessage(MessageNumber number)
{
    LastError = number;
    showAndClear();
}

// Creates a control without a parent; the layout or scroll area it is put into gives it one, and
// with that an owner.
template <class Control>
Control *named(const char *name, const QString &caption)
{
    auto *control = new Control(caption);
    control->setObjectName(QString::fromLatin1(name));
    return control;
}

// The 32 rows of an icon number: a document icon or a built-in one.
bool iconRows(const TMultiDoc *doc, std::int16_t number, IconMask &mask)
{
    // Both failing paths leave `mask` untouched, so callers pass one that is already cleared. A
    // number in the document's range is not looked up among the built-in icons, even when the
    // document has no such icon.
    if (number >= kFirstUserIcon && number <= kLastUserIcon) {
        const TypedBlock *icon = doc ? doc->UserIcon(number) : nullptr;
        if (!icon)
            return false;
        for (int row = 0; row < 32; ++row)
            mask[std::size_t(row)] = UserIconRow(*icon, row);
        return true;
    }
    if (std::optional<IconMask> builtIn = GetBuiltInIcon(number)) {
        mask = *builtIn;
        return true;
    }
    return false;
}

// The "Select Picture" question.
class TSelectPictureDlg : public QDialog {
public:
    // The dialog's result is the choice: 1 for the clipboard, 2 for image files, 0 for Cancel.
    // Closing it with Escape also gives 0, as that is QDialog::Rejected.
    TSelectPictureDlg()
    {
        setObjectName(QStringLiteral("SelectPictureDlg"));
        setWindowTitle(QStringLiteral("Select Picture"));
        auto *layout = new QVBoxLayout(this);
        auto *text = new QLabel(QStringLiteral(
            "Pictures can be copied into the Icon Manager from the clipboard or from an image file on disk.  Large "
            "pictures get scaled to 128x128 pixels and presented on diagrams as 32x32 or 64x64 pixel images."));
        text->setWordWrap(true);
        layout->addWidget(text);
        auto *hint = new QLabel(
            QStringLiteral("Use the Shift or Ctrl key to select many image files at once.  Use "
                           "images with the same horizonal and vertical size to avoid distortion."));
        hint->setWordWrap(true);
        layout->addWidget(hint);
        auto *buttons = new QHBoxLayout;
        auto *clipboard = named<QPushButton>("ClipboardBtn", QStringLiteral("Clipboard"));
        // Tested once, as the dialog is built; a bitmap copied while it is open does not enable
        // the button.
        clipboard->setEnabled(platform::clipboardHasBitmap());
        auto *file = named<QPushButton>("ImageFileBtn", QStringLiteral("Image File"));
        auto *cancel = named<QPushButton>("CancelBtn", QStringLiteral("Cancel"));
        buttons->addWidget(clipboard);
        buttons->addWidget(file);
        buttons->addWidget(cancel);
        layout->addLayout(buttons);
        connect(clipboard, &QPushButton::clicked, this, [this] { done(1); });
        connect(file, &QPushButton::clicked, this, [this] { done(2); });
        connect(cancel, &QPushButton::clicked, this, [this] { done(0); });
    }
};

} // namespace

TIconEditor::TIconEditor(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("IconEditor"));
    setWindowTitle(QStringLiteral("Icon Manager"));
    auto *layout = new QHBoxLayout(this);

    auto *left = new QVBoxLayout;
    PixelImage = named<QLabel>("PixelImage", QString());
    PixelImage->setFixedSize(kEditorSide, kEditorSide);
    // A QLabel has no click signal, so eventFilter picks up the mouse events of both labels.
    // Without mouse tracking, moves arrive only while a button is held, which is what a drawing
    // stroke needs.
    PixelImage->installEventFilter(this);
    left->addWidget(PixelImage);
    left->addWidget(
        PixelEditingLabel = named<QLabel>("PixelEditingLabel", QStringLiteral("Pixel editing is not undoable.")));
    left->addWidget(SelectionLabel = named<QLabel>("SelectionLabel", QString()));
    auto *kind = new QHBoxLayout;
    kind->addWidget(IconRadio = named<QRadioButton>("IconRadio", QStringLiteral("Pixel Icon")));
    kind->addWidget(PictureRadio = named<QRadioButton>("PictureRadio", QStringLiteral("Picture")));
    left->addLayout(kind);
    // Radio buttons exclude each other within one parent. The four transparency buttons belong to
    // this group box and the icon and picture pair to the dialog, so a choice in one set leaves
    // the other alone.
    TransparencyColorGroupBox = named<QGroupBox>("TransparencyColorGroupBox", QStringLiteral("Transparency Color"));
    auto *transparency = new QHBoxLayout(TransparencyColorGroupBox);
    transparency->addWidget(NoneRadio = named<QRadioButton>("NoneRadio", QStringLiteral("None")));
    transparency->addWidget(WhiteRadio = named<QRadioButton>("WhiteRadio", QStringLiteral("White")));
    transparency->addWidget(BlackRadio = named<QRadioButton>("BlackRadio", QStringLiteral("Black")));
    transparency->addWidget(FirstRadio = named<QRadioButton>("FirstRadio", QStringLiteral("First")));
    left->addWidget(TransparencyColorGroupBox);
    left->addWidget(LargeIconCheckBox = named<QCheckBox>("LargeIconCheckBox", QStringLiteral("Large")));
    left->addWidget(
        PictureToBitmapBtn = named<QPushButton>("PictureToBitmapBtn", QStringLiteral("Make Pixel Icon from Picture")));
    layout->addLayout(left);

    auto *right = new QVBoxLayout;
    IconScrollBox = new QScrollArea;
    IconScrollBox->setObjectName(QStringLiteral("IconScrollBox"));
    IconScrollBox->setFixedWidth(kListWidth + 20);
    Image = named<QLabel>("Image", QString());
    Image->installEventFilter(this);
    // The scroll area does not resize its widget by default; refreshImages sizes the label to the
    // list, and the scroll range follows from that.
    IconScrollBox->setWidget(Image);
    right->addWidget(IconScrollBox, 1);
    auto *buttons = new QGridLayout;
    buttons->addWidget(NewBtn = named<QPushButton>("NewBtn", QStringLiteral("New")), 0, 0);
    buttons->addWidget(DeleteBtn = named<QPushButton>("DeleteBtn", QStringLiteral("Delete")), 0, 1);
    buttons->addWidget(ExportBtn = named<QPushButton>("ExportBtn", QStringLiteral("Export")), 1, 0);
    buttons->addWidget(NoneBtn = named<QPushButton>("NoneBtn", QStringLiteral("None")), 1, 1);
    buttons->addWidget(OKBtn = named<QPushButton>("OKBtn", QStringLiteral("OK")), 2, 0, 1, 2);
    OKBtn->setDefault(true);
    right->addLayout(buttons);
    layout->addLayout(right);
    resize(411, 344);

    // OK and None only close the dialog with different results; storing the outcome is left to the
    // caller, who reads it through Finish.
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(NoneBtn, &QPushButton::clicked, this, [this] { done(kIconEditorNone); });
    connect(NewBtn, &QPushButton::clicked, this, &TIconEditor::NewBtnClick);
    connect(DeleteBtn, &QPushButton::clicked, this, &TIconEditor::DeleteBtnClick);
    // `clicked` is not emitted by setChecked, so code that switches the mode itself, such as
    // Start, has to call showList afterwards.
    connect(IconRadio, &QRadioButton::clicked, this, &TIconEditor::IconRadioClick);
    connect(PictureRadio, &QRadioButton::clicked, this, &TIconEditor::PictureRadioClick);
    connect(ExportBtn, &QPushButton::clicked, this, &TIconEditor::ExportBtnClick);
    connect(PictureToBitmapBtn, &QPushButton::clicked, this, &TIconEditor::PictureToBitmapBtnClick);
}

bool TIconEditor::eventFilter(QObject *watched, QEvent *event)
{
    const auto *mouse = dynamic_cast<QMouseEvent *>(event);
    if (mouse && (watched == PixelImage || watched == Image)) {
        const QPoint at = mouse->position().toPoint();
        // The second press of a double click arrives as a double-click event, not as a press, so a
        // quick double click on a tile toggles its selection only once.
        if (watched == Image && event->type() == QEvent::MouseButtonPress) {
            ImageMouseDown(at.x(), at.y());
            return true;
        }
        if (watched == PixelImage) {
            if (event->type() == QEvent::MouseButtonPress)
                PixelImageMouseDown(at.x(), at.y());
            else if (event->type() == QEvent::MouseMove)
                PixelImageMouseMove(at.x(), at.y());
            else if (event->type() == QEvent::MouseButtonRelease)
                PixelImageMouseUp();
            // Every mouse event of the pixel editor ends here, including kinds that trigger
            // nothing, so the label itself does not handle them.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TIconEditor::Start(TMultiDoc *itsMultiDoc, bool smallIcon, std::int16_t iconNum, bool showLargeCheckbox,
                        bool largeIcon)
{
    // Call this before the dialog is run. The fields are set ahead of showList because the drawing
    // methods read them: the small-icon flag greys the editor's border, and the check box flag
    // decides whether "Large" appears.
    fMultiDoc = itsMultiDoc;
    fSmallIcon = smallIcon;
    LargeIconCheckBox->setChecked(largeIcon);
    fShowLargeIconCheckbox = showLargeCheckbox;
    OKBtn->setEnabled(!(fMultiDoc && fMultiDoc->Protected));
    // Icons and pictures share one number range, with pictures above the last document icon. The
    // number therefore also decides the mode, and the other selection starts at 0, meaning none. A
    // negative number counts as no icon.
    if (iconNum > kLastUserIcon) {
        fSelectedPictureID = iconNum;
        fSelectedIconNum = 0;
        PictureRadio->setChecked(true);
    } else {
        fSelectedIconNum = iconNum > 0 ? iconNum : 0;
        fSelectedPictureID = 0;
        IconRadio->setChecked(true);
    }
    const std::int16_t transparency = fMultiDoc ? fMultiDoc->IconTransparency : 0;
    QRadioButton *transparencies[] = {NoneRadio, WhiteRadio, BlackRadio, FirstRadio};
    // The array order is the stored code, 0 None to 3 First, and Finish must keep to it. A value
    // outside the range is clamped, so 7 would check "First" and -1 "None".
    transparencies[std::clamp<int>(transparency, 0, 3)]->setChecked(true);
    showList();
}

void TIconEditor::Finish(std::int16_t &iconNum, bool &largeIcon)
{
    // The checked mode decides which selection is returned, and 0 means nothing is selected there.
    // "Large" is answered only for a picture, so a check mark left over from picture mode does not
    // reach an icon.
    iconNum = IconRadio->isChecked() ? fSelectedIconNum : static_cast<std::int16_t>(fSelectedPictureID);
    largeIcon = iconNum > kLastUserIcon && LargeIconCheckBox->isChecked();
    if (!fMultiDoc)
        return;
    // The transparency belongs to the document, not to the chosen picture. How the dialog was
    // closed is not tested here, so calling Finish is what stores it.
    fMultiDoc->IconTransparency = NoneRadio->isChecked()    ? 0
                                  : WhiteRadio->isChecked() ? 1
                                  : BlackRadio->isChecked() ? 2
                                                            : 3;
}

void TIconEditor::AddIcons(const TMultiDoc &clipboardDocument, const std::vector<TDgmShape *> &clipShapes)
{
    // Without a document there is nowhere to copy the images, and the call does nothing. The list
    // is not redrawn here.
    if (fMultiDoc)
        AddImagesFromDocument(*fMultiDoc, clipboardDocument, clipShapes);
}

// Drawing -----------------------------------------------------------------------------------------------

void TIconEditor::refreshImages()
{
    if (IconRadio->isChecked())
        SelectionLabel->setText(fSelectedIconNum ? QStringLiteral("Icon %1").arg(fSelectedIconNum)
                                                 : QStringLiteral("No icon selected"));
    else
        SelectionLabel->setText(fSelectedPictureID ? QStringLiteral("Picture %1").arg(fSelectedPictureID)
                                                   : QStringLiteral("No picture selected"));
    // Painting into fList or fPixels shows nothing until the image is copied to its label, so a
    // method that draws has to end with this step or its own setPixmap.
    Image->setPixmap(QPixmap::fromImage(fList));
    Image->resize(fList.size());
    PixelImage->setPixmap(QPixmap::fromImage(fPixels));
}

void TIconEditor::showList()
{
    // The drawing methods also show and hide the controls of their mode, so this is the call to
    // make after a change of mode as well as of content.
    if (IconRadio->isChecked()) {
        drawIconList();
        drawPixelEditor();
    } else {
        drawPictureList();
        drawPictureView();
    }
    refreshImages();
}

void TIconEditor::paintCell(int index)
{
    if (index < 0 || index >= static_cast<int>(fTiles.size()))
        return;
    const std::int16_t number = fTiles[std::size_t(index)];
    // Tiles run left to right, four to a row: index 5 is column 1 of row 1, so its icon starts at
    // 44, 44.
    const QRect tile((index % 4) * kTile + 4, (index / 4) * kTile + 4, 32, 32);
    QPainter painter(&fList);
    // The background is filled first, which also wipes the old drawing when a single tile is
    // repainted after a stroke. A number without rows leaves a plain tile.
    painter.fillRect(tile, number == fSelectedIconNum ? kGrey : QColor(Qt::white));
    IconMask mask{};
    if (iconRows(fMultiDoc, number, mask))
        for (int row = 0; row < 32; ++row)
            for (int column = 0; column < 32; ++column)
                if (IconMaskBit(mask, column, row))
                    painter.fillRect(tile.left() + column, tile.top() + row, 1, 1, Qt::black);
}

void TIconEditor::drawIconList()
{
    // fTiles maps a tile's position to its icon number. ImageMouseDown and PixelImageMouseUp rely
    // on it, so it is rebuilt in the order in which the tiles are painted.
    fTiles.clear();
    // Every offered built-in icon (all of 1000 to 1204 that shapes can show), then the document's.
    for (std::int16_t n = 1; n <= CountBuiltInIcons(); ++n) {
        std::int16_t number = 0;
        if (GetNthBuiltInIcon(n, number))
            fTiles.push_back(number);
    }
    for (std::int16_t number = kFirstUserIcon; number <= kLastUserIcon; ++number)
        if (fMultiDoc && fMultiDoc->UserIcon(number))
            fTiles.push_back(number);
    // Rounds up to whole rows: 13 icons need (13 + 3) / 4 = 4 rows, 160 pixels high. At least one
    // row is kept so that an empty list still gives a valid image to paint on.
    const int rows = std::max<int>(1, (static_cast<int>(fTiles.size()) + 3) / 4);
    fList = QImage(kListWidth, rows * kTile, QImage::Format_RGB32);
    fList.fill(Qt::white);
    for (int i = 0; i < static_cast<int>(fTiles.size()); ++i)
        paintCell(i);
}

void TIconEditor::drawPictureList()
{
    // The count comes from the document and is held to the size of its image table before it sets
    // the image height and the loop.
    const int count = fMultiDoc ? std::clamp<int>(fMultiDoc->NumberOfPictures, 0, kImageTableSlots) : 0;
    const int rows = std::max(1, (count + 3) / 4);
    fList = QImage(kListWidth, rows * kTile, QImage::Format_RGB32);
    fList.fill(Qt::white);
    QPainter painter(&fList);
    for (int k = 0; k < count; ++k) {
        const TMyBitmap *picture = fMultiDoc->Picture(static_cast<std::int16_t>(kFirstPicture + k));
        const QRect tile((k % 4) * kTile + 4, (k / 4) * kTile + 4, 32, 32);
        // A slot without a picture stays blank instead of being closed up, because ImageMouseDown
        // works out the picture number from the tile's position alone.
        if (picture)
            painter.drawImage(tile, picture->image());
        if (kFirstPicture + k == fSelectedPictureID) {
            painter.setPen(Qt::black);
            // The frame lies just outside the picture: in the first tile the picture covers pixels
            // 4 to 35 and the lines run at 3 and 36.
            painter.drawRect(tile.adjusted(-1, -1, 0, 0));
        }
    }
}

void TIconEditor::drawPixelEditor()
{
    PixelEditingLabel->show();
    TransparencyColorGroupBox->hide();
    ExportBtn->hide();
    LargeIconCheckBox->hide();
    fPixels = QImage(kEditorSide, kEditorSide, QImage::Format_RGB32);
    fPixels.fill(Qt::white);
    IconMask mask{};
    // With no icon selected, or one that has no rows, the editor stays white.
    if (fSelectedIconNum == 0 || !iconRows(fMultiDoc, fSelectedIconNum, mask))
        return;
    QPainter painter(&fPixels);
    for (int row = 0; row < 32; ++row)
        for (int column = 0; column < 32; ++column) {
            QColor colour = IconMaskBit(mask, column, row) ? QColor(Qt::black) : QColor(Qt::white);
            // A small icon uses only the middle 16 by 16 cells, rows and columns 8 to 23. The
            // border is greyed whatever its bits are, and PixelImageMouseMove refuses to draw
            // there.
            if (fSmallIcon && (row < 8 || row > 23 || column < 8 || column > 23))
                colour = kGrey;
            painter.fillRect(column * kCell, row * kCell, kCell, kCell, colour);
        }
}

void TIconEditor::drawPictureView()
{
    PixelEditingLabel->hide();
    TransparencyColorGroupBox->show();
    ExportBtn->show();
    LargeIconCheckBox->setVisible(fShowLargeIconCheckbox);
    fPixels = QImage(kEditorSide, kEditorSide, QImage::Format_RGB32);
    fPixels.fill(Qt::white);
    const TMyBitmap *picture = fMultiDoc && fSelectedPictureID > 0
                                   ? fMultiDoc->Picture(static_cast<std::int16_t>(fSelectedPictureID))
                                   : nullptr;
    if (!picture)
        return;
    QPainter painter(&fPixels);
    // The picture is stretched to the square without regard to its proportions, leaving one white
    // pixel at the top and left.
    painter.drawImage(QRect(1, 1, kEditorSide - 1, kEditorSide - 1), picture->image());
}

// Choosing ------------------------------------------------------------------------------------------------

void TIconEditor::ImageMouseDown(int x, int y)
{
    // The list is 164 pixels wide but its tiles end at 160. Without this test a click in the last
    // strip would give column 4, which is the first tile of the next row.
    if (x < 0 || y < 0 || x >= 4 * kTile)
        return;
    // A click at 90, 50 is column 2 of row 1, so index 1 * 4 + 2 = 6.
    const int index = (y / kTile) * 4 + x / kTile;
    if (IconRadio->isChecked()) {
        const std::int16_t number = index < static_cast<int>(fTiles.size()) ? fTiles[std::size_t(index)] : 0;
        // Clicking the selected icon again clears the selection, as does a click past the last
        // tile, where the number is 0.
        fSelectedIconNum = number == fSelectedIconNum ? 0 : number;
        drawIconList();
        drawPixelEditor();
    } else {
        const std::int32_t number = kFirstPicture + index;
        const bool exists = fMultiDoc && fMultiDoc->Picture(static_cast<std::int16_t>(number));
        // The same rule as for icons: the selected picture or an empty slot clears the selection.
        fSelectedPictureID = number == fSelectedPictureID || !exists ? 0 : number;
        drawPictureList();
        drawPictureView();
    }
    refreshImages();
}

void TIconEditor::IconRadioClick()
{
    // After a click the button is checked already; this matters when the method is called
    // directly, since showList goes by the button.
    IconRadio->setChecked(true);
    showList();
}

void TIconEditor::PictureRadioClick()
{
    PictureRadio->setChecked(true);
    showList();
}

// Editing ----------------------------------------------------------------------------------------------------

bool TIconEditor::refuseInProtected()
{
    // Answers true when the edit must not go on. That includes having no document, which is
    // refused without a message, so after a false answer callers may use fMultiDoc without testing
    // it.
    if (fMultiDoc && fMultiDoc->Protected) {
        showMessage(kReadOnlyDocument);
        return true;
    }
    return !fMultiDoc;
}

bool TIconEditor::editingAllowed()
{
    // True means that icon mode is on, one of the document's own icons is selected and the
    // document can be changed. Picture mode is refused silently; the other refusals show a
    // message, and the first that applies wins.
    if (!IconRadio->isChecked())
        return false;
    if (fSelectedIconNum == 0) {
        showMessage(kNoIconSelected);
        return false;
    }
    if (fSelectedIconNum < kFirstUserIcon) {
        showMessage(kCannotModifyIcon);
        return false;
    }
    return !refuseInProtected();
}

void TIconEditor::PixelImageMouseDown(int x, int y)
{
    if (!editingAllowed())
        return;
    const int column = x / kCell, row = y / kCell;
    if (column < 0 || column > 31 || row < 0 || row > 31)
        return;
    // The first cell sets the whole stroke: starting on white draws black and starting on black
    // erases, whatever cells the drag crosses later.
    fDrawState = fPixels.pixelColor(column * kCell, row * kCell) == QColor(Qt::white);
    // Cell indexes run from 0 to 1023, so 1024 matches none and the pressed cell is not skipped as
    // already done.
    fOldIndex = 1024;
    fDrawing = true;
    // Paints the pressed cell, so a click without a drag works too. The stroke's state has to be
    // set before this call.
    PixelImageMouseMove(x, y);
}

void TIconEditor::PixelImageMouseMove(int x, int y)
{
    if (!fDrawing || !fMultiDoc)
        return;
    TypedBlock *icon = fMultiDoc->UserIcon(fSelectedIconNum);
    // Negative positions are refused before the division, since -3 / 6 is 0 and a drag just
    // outside the left edge would paint column 0.
    if (!icon || x < 0 || y < 0)
        return;
    const int column = x / kCell, row = y / kCell;
    if (column > 31 || row > 31)
        return;
    const std::int16_t index = static_cast<std::int16_t>(row * 32 + column);
    // Many moves fall within one cell; only entering another one writes and repaints.
    if (index == fOldIndex)
        return;
    if (fSmallIcon && (row < 8 || row > 23 || column < 8 || column > 23))
        return;
    std::uint32_t bits = UserIconRow(*icon, row);
    // The highest bit is the leftmost column: column 0 is 0x80000000, column 8 is 0x00800000 and
    // column 31 is 1.
    const std::uint32_t bit = 0x80000000u >> column;
    bits = fDrawState ? bits | bit : bits & ~bit;
    // Writes straight into the document's icon, which is why closing the dialog with Cancel does
    // not bring the old pixels back.
    SetUserIconRow(*icon, row, bits);
    QPainter painter(&fPixels);
    painter.fillRect(column * kCell, row * kCell, kCell, kCell, fDrawState ? Qt::black : Qt::white);
    // The painter has to let go of fPixels before the image is copied to the label.
    painter.end();
    fOldIndex = index;
    PixelImage->setPixmap(QPixmap::fromImage(fPixels));
}

void TIconEditor::PixelImageMouseUp()
{
    // A release also arrives after a press that was refused; no stroke is open then and nothing
    // needs repainting.
    if (!fDrawing)
        return;
    fDrawing = false;
    // During the stroke only the editor was updated; now the icon's one tile in the list is
    // repainted, without rebuilding the list.
    const auto found = std::find(fTiles.begin(), fTiles.end(), fSelectedIconNum);
    if (found != fTiles.end())
        paintCell(static_cast<int>(found - fTiles.begin()));
    refreshImages();
}

void TIconEditor::NewBtnClick()
{
    if (PictureRadio->isChecked()) {
        SelectNewPicture();
        return;
    }
    if (refuseInProtected())
        return;
    const std::int16_t number = NewUserIcon(*fMultiDoc);
    // 0 means that no icon was made; the reason shown is the one in LastError.
    if (number == 0) {
        showAndClear();
        return;
    }
    fSelectedIconNum = number;
    showList();
}

int TIconEditor::AskPictureSource()
{
    TSelectPictureDlg *dialog = nullptr;
    CreateDialogForm(dialog);
    const int choice = dialog->exec();
    delete dialog;
    return choice;
}

void TIconEditor::SelectNewPicture()
{
    // Asked before the source dialog opens, so nobody picks files for a document that cannot take
    // them.
    if (refuseInProtected())
        return;
    const int choice = AskPictureSource();
    std::vector<std::unique_ptr<TMyBitmap>> loaded;
    // Counts the files chosen, whether or not they could be loaded; the message below depends on
    // it.
    std::size_t paths = 0;
    if (choice == 2) {
        AppOptionsRecType *options = AppOptions.get();
        // The option records its folder as Windows-1252 text; a folder it cannot hold is not kept.
        if (options && options->DefaultIconFolder.empty()) {
            // While no folder is remembered, the picker starts in "Icons" under the script folder,
            // provided that folder exists.
            const QString icons = QDir(platform::localPath(ExpandFolderOption(options->ScriptPath).toQString()))
                                      .filePath(QStringLiteral("Icons"));
            if (!options->ScriptPath.empty() && QFileInfo(icons).isDir())
                if (const std::optional<std::string> recorded = platform::FilePath::fromQString(icons).recorded())
                    options->DefaultIconFolder = *recorded;
        }
        const std::vector<platform::FilePath> chosen = ChooseOpenFiles(options ? platform::FilePath::fromRecorded(
                                                                           options->DefaultIconFolder)
                                                                               : platform::FilePath(),
                                                                       "Images (*.bmp;*.gif;*.jpg)|*.bmp;*.gif;*.jpg");
        for (const platform::FilePath &path : chosen) {
            if (path.empty())
                continue;
            ++paths;
            // The folder of the chosen files is remembered, so the next import starts there.
            if (options)
                if (const std::optional<std::string> recorded = path.folder().recorded())
                    options->DefaultIconFolder = *recorded;
            // A file that yields no bitmap is skipped and the others are still added.
            if (std::unique_ptr<TMyBitmap> bitmap = GetBitmap(path))
                loaded.push_back(std::move(bitmap));
        }
    } else if (choice == 1) {
        if (QClipboard *clipboard = QGuiApplication::clipboard()) {
            const QImage image = clipboard->image();
            if (!image.isNull())
                loaded.push_back(std::make_unique<TMyBitmap>(image.convertToFormat(QImage::Format_RGB32)));
        }
    }
    if (loaded.empty()) {
        // Cancel, an empty clipboard or a single unreadable file gets the message; when several
        // files were chosen and none loaded, the method ends silently.
        if (paths < 2)
            showMessage(kNoPictureSelected);
        return;
    }
    for (const std::unique_ptr<TMyBitmap> &bitmap : loaded) {
        // Cleared for each picture so that an older error is not shown as the reason for this
        // refusal. The first refusal ends the loop; pictures added before it stay, and the last of
        // them is selected.
        LastError = 0;
        const std::int16_t number = AddPicture(*fMultiDoc, bitmap->image());
        if (number == 0) {
            showAndClear();
            break;
        }
        fSelectedPictureID = number;
    }
    showList();
}

void TIconEditor::DeleteBtnClick()
{
    if (IconRadio->isChecked()) {
        if (!editingAllowed())
            return;
        DeleteUserIcon(*fMultiDoc, fSelectedIconNum);
        // The number no longer stands for an icon, so the selection must go before the list is
        // redrawn.
        fSelectedIconNum = 0;
    } else {
        if (refuseInProtected())
            return;
        if (fSelectedPictureID == 0) {
            showMessage(kSelectPictureFirst);
            return;
        }
        DeletePicture(*fMultiDoc, static_cast<std::int16_t>(fSelectedPictureID));
        fSelectedPictureID = 0;
    }
    showList();
}

void TIconEditor::PictureToBitmapBtnClick()
{
    if (refuseInProtected())
        return;
    // The picture selection survives a switch to icon mode, so this works from either mode as long
    // as the picture still exists.
    if (fSelectedPictureID == 0 || !fMultiDoc->Picture(static_cast<std::int16_t>(fSelectedPictureID))) {
        CustomMessage =
            "Make Pixel Icon from Picture\r\rTo generate a black and white Pixel Icon, first add and select "
            "a picture.  Non-white colors will be converted to black.";
        LastError = kCustomMessage;
        ShowLastInfo();
        return;
    }
    // The mode changes before the conversion, so the failing path redraws as well; otherwise the
    // panels would still show the picture under the icon button.
    IconRadio->setChecked(true);
    const std::int16_t number = MakeIconFromPicture(*fMultiDoc, static_cast<std::int16_t>(fSelectedPictureID));
    if (number == 0) {
        showAndClear();
        showList();
        return;
    }
    fSelectedIconNum = number;
    showList();
}

void TIconEditor::ExportBtnClick()
{
    if (refuseInProtected())
        return;
    const TMyBitmap *picture = fSelectedPictureID > 0
                                   ? fMultiDoc->Picture(static_cast<std::int16_t>(fSelectedPictureID))
                                   : nullptr;
    if (!picture) {
        showMessage(kSelectPictureFirst);
        return;
    }
    if (AppOptionsRecType *options = AppOptions.get()) {
        // Proposes a file name in the "Icons" folder, stamped to the minute, with the extension of
        // the preferred format: 2 gives .gif, 3 gives .jpg and other values .bmp. Without that
        // folder, or when the path cannot be recorded, the earlier name stays. The export itself
        // runs either way.
        const QString icons = QDir(platform::localPath(ExpandFolderOption(options->ScriptPath).toQString()))
                                  .filePath(QStringLiteral("Icons"));
        if (!options->ScriptPath.empty() && QFileInfo(icons).isDir()) {
            const std::string stamp =
                QDateTime::currentDateTime().toString(QStringLiteral("_yyyyMMdd_hhmm")).toStdString();
            const std::string extension = options->SaveImageFormat == 2   ? ".gif"
                                          : options->SaveImageFormat == 3 ? ".jpg"
                                                                          : ".bmp";
            const platform::FilePath file = platform::FilePath::fromQString(icons)
                                            / platform::FilePath::fromFileSystem("ImageFile" + stamp + extension);
            if (const std::optional<std::string> recorded = file.recorded())
                options->SaveImageFile = *recorded;
        }
    }
    ExportPicture(picture);
}

void ManageIcons(TMultiDoc &document)
{
    TIconEditor *editor = nullptr;
    CreateDialogForm(editor);
    // Opened without a shape: no icon is preselected, the "Large" box stays hidden, and "None" is
    // hidden below because there is no shape to take an icon from.
    editor->Start(&document, false, 0, false, false);
    editor->NoneBtn->hide();
    const int result = editor->exec();
    if (result == QDialog::Accepted)
        document.BumpChangeCount();
    std::int16_t number = 0;
    bool large = false;
    // The number and the size are not used here; the call is made for the transparency it stores,
    // and must come before the dialog is deleted.
    editor->Finish(number, large);
    delete editor;
    // Drawn again however the dialog was closed, as edits have already reached the document.
    if (document.fViewLink)
        document.fViewLink->Redraw();
}
