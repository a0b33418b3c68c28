/*
 * Runs the picture library dialog: numbered thumbnails of the document's pictures in a scrolling
 * box, with commands that act on the selected one. The state it keeps is m_selection, a picture
 * number with 0 for none, which also indexes the document's picture tables. Places in the
 * thumbnail grid are a second numbering, counted from 1 over UsedPictures; painting, pressing and
 * scrolling convert between the two. When the number of pictures changes, layOut comes first, then
 * setButtons, then scrollToSelection if a picture was added. ShowImageLibrary runs the dialog
 * modally and hands the chosen number back.
 */
#include "help/dialogs/TImageLibraryDlg.h"

#include "help/dialogs/HelpDialogs.h"
#include "help/model/HelpDocument.h"
#include "help/storage/HelpCodecs.h"
#include "help/storage/HelpFile.h"
#include "help/utilities/HelpMessages.h"
#include "runtime/draw/Pictures.h"
#include "runtime/draw/MyBitmap.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QFileInfo>
#include <QImageReader>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <memory>

namespace {

// The scroll box has this fixed size in pixels, and layOut sizes the thumbnail area from the same
// two figures, so box and contents change together.
constexpr int kBoxWidth = 496;
constexpr int kBoxHeight = 342;

// The widget the thumbnails are drawn on; presses go to the dialog.
class ThumbnailImage : public QWidget {
public:
    // The dialog is kept in a pointer of its own because QScrollArea::setWidget moves this widget
    // under its viewport, after which parentWidget() is no longer the dialog.
    explicit ThumbnailImage(TImageLibraryDlg *dialog) : QWidget(dialog), m_dialog(dialog)
    {
        setObjectName(QStringLiteral("Image"));
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        m_dialog->paintThumbnails(painter);
    }
    // The position is in this widget's own coordinates, the ones paintThumbnails draws in, so the
    // scroll offset needs no correction.
    void mousePressEvent(QMouseEvent *event) override { m_dialog->ImageMouseDown(event->position().toPoint()); }

private:
    TImageLibraryDlg *m_dialog;
};

QPushButton *button(const QString &text, const char *name, QWidget *parent)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    // A QPushButton in a dialog is auto-default unless told otherwise and would take over Enter
    // when focused; with this off, Done stays the default button.
    b->setAutoDefault(false);
    return b;
}

} // namespace

TImageLibraryDlg::TImageLibraryDlg(HelpDocument &doc, QWidget *parent) : QDialog(parent), m_doc(doc)
{
    setObjectName(QStringLiteral("ImageLibraryDlg"));
    setWindowTitle(QStringLiteral("Image Library"));
    auto *layout = new QVBoxLayout(this);
    ScrollBox = new QScrollArea(this);
    ScrollBox->setObjectName(QStringLiteral("ScrollBox"));
    ScrollBox->setFixedSize(kBoxWidth, kBoxHeight);
    ScrollBox->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Image = new ThumbnailImage(this);
    ScrollBox->setWidget(Image);
    layout->addWidget(ScrollBox);

    auto *grid = new QGridLayout;
    AddBtn = button(QStringLiteral("Add"), "AddBtn", this);
    DeleteBtn = button(QStringLiteral("Delete"), "DeleteBtn", this);
    ReplaceBtn = button(QStringLiteral("Replace"), "ReplaceBtn", this);
    ExportBtn = button(QStringLiteral("Export"), "ExportBtn", this);
    CompressBtn = button(QStringLiteral("Compress"), "CompressBtn", this);
    AddFromClipboardBtn = button(QStringLiteral("Add From Clipboard"), "AddFromClipboardBtn", this);
    ExportToClipboardBtn = button(QStringLiteral("Export To Clipboard"), "ExportToClipboardBtn", this);
    BackgroundLoadCheckBox = new QCheckBox(QStringLiteral("Background Load"), this);
    BackgroundLoadCheckBox->setObjectName(QStringLiteral("BackgroundLoadCheckBox"));
    // Hidden while nothing is selected, without the buttons beside it changing their widths.
    QSizePolicy keepPlace = BackgroundLoadCheckBox->sizePolicy();
    keepPlace.setRetainSizeWhenHidden(true);
    BackgroundLoadCheckBox->setSizePolicy(keepPlace);
    OKBtn = button(QStringLiteral("Done"), "OKBtn", this);
    OKBtn->setDefault(true);
    grid->addWidget(AddBtn, 0, 0);
    grid->addWidget(DeleteBtn, 0, 1);
    grid->addWidget(ReplaceBtn, 0, 2);
    grid->addWidget(ExportBtn, 0, 3);
    grid->addWidget(CompressBtn, 0, 4);
    grid->addWidget(AddFromClipboardBtn, 1, 0, 1, 2);
    grid->addWidget(ExportToClipboardBtn, 1, 2, 1, 2);
    grid->addWidget(BackgroundLoadCheckBox, 1, 4);
    grid->addWidget(OKBtn, 2, 4);
    layout->addLayout(grid);
    resize(513, 430);

    connect(AddBtn, &QPushButton::clicked, this, &TImageLibraryDlg::AddBtnClick);
    connect(DeleteBtn, &QPushButton::clicked, this, &TImageLibraryDlg::DeleteBtnClick);
    connect(ReplaceBtn, &QPushButton::clicked, this, &TImageLibraryDlg::ReplaceBtnClick);
    connect(ExportBtn, &QPushButton::clicked, this, &TImageLibraryDlg::ExportBtnClick);
    connect(CompressBtn, &QPushButton::clicked, this, &TImageLibraryDlg::CompressBtnClick);
    connect(AddFromClipboardBtn, &QPushButton::clicked, this, &TImageLibraryDlg::AddFromClipboardBtnClick);
    connect(ExportToClipboardBtn, &QPushButton::clicked, this, &TImageLibraryDlg::ExportToClipboardBtnClick);
    // The signal is clicked and not toggled, so setButtons can set the box for another picture
    // without that being written back to the document as a user's change.
    connect(BackgroundLoadCheckBox, &QCheckBox::clicked, this, &TImageLibraryDlg::ToggleBackgroundLoad);
    // Done is the default and the cancel button alike: Enter and Escape both end the dialog as Done.
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    // Both calls use the scroll box, the thumbnail widget and the buttons, so they must follow the
    // creation of all of these.
    layOut();
    setButtons();
}

void TImageLibraryDlg::setSelection(int number)
{
    // A number outside 1 to kMaxImages becomes 0, so m_selection can index the picture tables
    // whenever it is not 0.
    m_selection = number >= 1 && number <= kMaxImages ? number : 0;
    setButtons();
    Image->update();
}

void TImageLibraryDlg::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A scroll bar clamps its value to its current range, and the range depends on the laid-out
    // size, so the preselection is brought into view here and not in setSelection, which runs
    // before the dialog shows.
    scrollToSelection();
}

void TImageLibraryDlg::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        // QDialog would answer Escape with reject, and ShowImageLibrary would then drop the
        // selection; accept keeps it.
        accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TImageLibraryDlg::layOut()
{
    // The height follows the number of pictures in use, not the highest picture number: pictures
    // 2, 5 and 9 need room for three cells.
    const int used = static_cast<int>(UsedPictures(m_doc).size());
    // The horizontal bar is switched off, so the width must leave room for the vertical one: with
    // a bar 16 pixels wide the area is 496 - 16 - 2 = 478 pixels.
    Image->setFixedSize(kBoxWidth - ScrollBox->verticalScrollBar()->sizeHint().width() - 2,
                        ThumbnailAreaHeight(used, kBoxHeight));
    Image->update();
}

void TImageLibraryDlg::setButtons()
{
    // A selection of a number that holds no picture (a preselection from a stale reference) counts
    // as none.
    const bool selected = m_selection >= 1 && m_selection <= kMaxImages
                          && !m_doc.ImagePixelStringArray[static_cast<std::size_t>(m_selection)].empty();
    // These four commands need a picture to work on. The handlers themselves check only for 0, so
    // the disabled buttons are what keeps them from a number whose slot is empty.
    DeleteBtn->setEnabled(selected);
    ReplaceBtn->setEnabled(selected);
    ExportBtn->setEnabled(selected);
    ExportToClipboardBtn->setEnabled(selected);
    BackgroundLoadCheckBox->setVisible(selected);
    if (selected)
        BackgroundLoadCheckBox->setChecked(m_doc.ImageBackgroundLoad[static_cast<std::size_t>(m_selection)]);
}

void TImageLibraryDlg::scrollToSelection()
{
    const std::vector<int> used = UsedPictures(m_doc);
    // The loop index counts from 0 and the grid from 1: with pictures 2, 5 and 9 and selection 5,
    // i is 1 and the scroll goes to place 2. A selection that is not in use matches nothing and
    // leaves the scroll position as it was.
    for (std::size_t i = 0; i < used.size(); ++i)
        if (used[i] == m_selection)
            ScrollBox->verticalScrollBar()->setValue(ThumbnailScrollFor(static_cast<int>(i) + 1));
}

void TImageLibraryDlg::paintThumbnails(QPainter &painter) const
{
    painter.fillRect(Image->rect(), Qt::white);
    const std::vector<int> used = UsedPictures(m_doc);
    for (std::size_t i = 0; i < used.size(); ++i) {
        const int n = used[i];
        const auto at = static_cast<std::size_t>(n);
        // The cell comes from the place in the list, while the picture's data, size and label come
        // from its number n.
        const QRect cell = ThumbnailCell(static_cast<int>(i) + 1);
        if (n == m_selection) {
            painter.setPen(Qt::blue);
            painter.setBrush(Qt::NoBrush);
            // An outline is drawn one pixel beyond a rectangle's width and height, so moving only
            // the left and top edges out by 1 puts the frame just outside the cell on all four
            // sides, where the thumbnail does not cover it.
            painter.drawRect(cell.adjusted(-1, -1, 0, 0));
        }
        // A picture can be in use while its bitmap is still null; the placeholder stands in, and
        // its size is then also the one used for the fit and the label.
        const QImage &picture = m_doc.ImageBitmaps[at].isNull() ? PictureLoadingPlaceholder() : m_doc.ImageBitmaps[at];
        painter.drawImage(ThumbnailPictureRect(cell, m_doc.ImageWidths[at], m_doc.ImageHeights[at], picture.size()),
                          picture);
        painter.setPen(Qt::black);
        // The label is 8 pixels wider than the cell on each side, so it stays centred under it
        // with more room for the text.
        const QRect label(cell.left() - 8, cell.bottom() + 4, kThumbnailCell + 16, 14);
        painter.drawText(label, Qt::AlignHCenter | Qt::AlignTop, ThumbnailLabel(n, picture.size()));
    }
}

void TImageLibraryDlg::ImageMouseDown(QPoint point)
{
    const std::vector<int> used = UsedPictures(m_doc);
    const int k = ThumbnailAt(static_cast<int>(used.size()), point);
    // ThumbnailAt gives a place counted from 1, or no positive number when the press hits no
    // thumbnail, which clears the selection. With pictures 2, 5 and 9, place 3 reads used[2] and
    // selects picture 9.
    m_selection = k > 0 ? used[static_cast<std::size_t>(k) - 1] : 0;
    setButtons();
    Image->update();
}

QString TImageLibraryDlg::chooseFile() const
{
    // The callers take an empty path as a cancelled choice and stop.
    return ChooseOpenFile(QString(), QStringLiteral("Bitmap (*.bmp)|*.bmp|GIF (*.gif)|*.gif|JPEG (*.jpg)|*.jpg"));
}

namespace {

// A picture from a file; one too large to take is refused with message 24, a pipe or device with
// what it is, and a picture of a kind the library does not read (PNG, TIFF, ".jpeg") with the
// kinds it reads and the clipboard's way in; anything else that does not read adds nothing, quietly.
QImage pictureFromFile(const QString &path)
{
    PictureReadFault fault = PictureReadFault::None;
    QImage picture = ReadLibraryPicture(path, &fault);
    if (fault == PictureReadFault::UnknownExtension) {
        // Qt lists its formats in lower case, hence the conversion: "scan.PNG" gives "png", which
        // is found, and the message names it as PNG. An extension that Qt cannot read either, or
        // none at all, brings no message.
        const QByteArray extension = QFileInfo(path).suffix().toLower().toLatin1();
        if (!extension.isEmpty() && QImageReader::supportedImageFormats().contains(extension)) {
            HelpCustomMessage = QStringLiteral("The picture was not added: the Image Library reads BMP (.bmp), GIF "
                                               "(.gif) and JPEG (.jpg) files.\n\nTo add a %1 picture, copy it in "
                                               "another program and choose Add From Clipboard.")
                                    .arg(QString::fromLatin1(extension).toUpper());
            HelpError = kHelpCustomMessage;
            ShowHelpErrorOnce();
        }
    } else if (fault == PictureReadFault::TooLarge) {
        HelpError = 24;
        ShowHelpErrorOnce();
    } else if (fault == PictureReadFault::NotAFile) {
        HelpCustomMessage = QStringLiteral("The picture was not read:\n") + NotAFileText(path);
        HelpError = kHelpCustomMessage;
        ShowHelpErrorOnce();
    }
    return picture;
}

} // namespace

void TImageLibraryDlg::AddBtnClick()
{
    const QString path = chooseFile();
    if (path.isEmpty())
        return;
    const QImage picture = pictureFromFile(path);
    // A null picture has already been reported where a report is due, so the handler just stops. A
    // false result from the library leaves the layout and the buttons as they were.
    if (picture.isNull() || !AddLibraryPicture(m_doc, picture, m_selection, m_chooser))
        return;
    // The thumbnail area must grow before the scroll, or the scroll bar's old range would cut off
    // the way to a picture in a new last row.
    layOut();
    setButtons();
    scrollToSelection();
}

void TImageLibraryDlg::ReplaceBtnClick()
{
    if (m_selection == 0)
        return;
    const QString path = chooseFile();
    if (path.isEmpty())
        return;
    const QImage picture = pictureFromFile(path);
    if (picture.isNull() || !ReplaceLibraryPicture(m_doc, m_selection, picture, m_chooser))
        return;
    // Replacing keeps the picture's number and the count of pictures, so a repaint is enough and
    // the layout stands.
    Image->update();
}

void TImageLibraryDlg::DeleteBtnClick()
{
    if (m_selection == 0)
        return;
    // The number is needed for the deletion and is cleared right after it, so that setButtons
    // finds nothing selected and disables the commands.
    DeleteLibraryPicture(m_doc, m_selection);
    m_selection = 0;
    layOut();
    setButtons();
}

void TImageLibraryDlg::ExportBtnClick()
{
    if (m_selection == 0)
        return;
    const QImage &picture = m_doc.ImageBitmaps[static_cast<std::size_t>(m_selection)];
    // The button is enabled by the stored pixel data, not by the bitmap, so the bitmap can still
    // be null here; there is then nothing to export.
    if (picture.isNull())
        return;
    const TMyBitmap bitmap(picture);
    ExportPicture(&bitmap);
}

void TImageLibraryDlg::AddFromClipboardBtnClick()
{
    // The clipboard gives a null image when it holds no picture, which is reported as message 40;
    // from there on the steps are those of AddBtnClick.
    const QImage picture = QApplication::clipboard()->image();
    if (picture.isNull()) {
        HelpError = 40;
        ShowHelpErrorOnce();
        return;
    }
    if (!AddLibraryPicture(m_doc, picture, m_selection, m_chooser))
        return;
    layOut();
    setButtons();
    scrollToSelection();
}

void TImageLibraryDlg::ExportToClipboardBtnClick()
{
    if (m_selection == 0)
        return;
    const QImage &picture = m_doc.ImageBitmaps[static_cast<std::size_t>(m_selection)];
    if (!picture.isNull())
        QApplication::clipboard()->setImage(picture);
}

void TImageLibraryDlg::CompressBtnClick()
{
    // The question's text travels through the shared HelpCustomMessage, so it must be set before
    // the call that asks with kHelpCustomMessage.
    HelpCustomMessage = QStringLiteral(
        "Compress Images\n\nThis command will compress images to reduce the help file size.  By default, "
        "compression is already applied to all images added with Tobrinel 4.0.1 or later.  Continue?");
    if (!AskHelpYesNo(kHelpCustomMessage))
        return;
    // Override cursors are stacked, so this one needs exactly one restore; a return added between
    // the two would leave the wait cursor on.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    CompressLibraryPictures(m_doc);
    QApplication::restoreOverrideCursor();
}

void TImageLibraryDlg::ToggleBackgroundLoad()
{
    // The flag belongs to the picture and goes straight into the document, without waiting for
    // Done.
    if (m_selection != 0)
        m_doc.ImageBackgroundLoad[static_cast<std::size_t>(m_selection)] = BackgroundLoadCheckBox->isChecked();
}

bool ShowImageLibrary(HelpDocument &doc, int &selection)
{
    TImageLibraryDlg *dlg = nullptr;
    std::unique_ptr<TImageLibraryDlg> owner(CreateFixedDialog(dlg, doc, HelpDialogParent()));
    dlg->setSelection(selection);
    // A dialog closed from the title bar, or ended as Done with nothing selected, gives false and
    // leaves the caller's `selection` untouched.
    if (dlg->exec() != QDialog::Accepted || dlg->selection() == 0)
        return false;
    selection = dlg->selection();
    return true;
}
