/*
 * Checks the picture library of a help document: where thumbnails lie, how pictures are added,
 * replaced, deleted and packed, which files are accepted, and how the dialog drives all this.
 * Tests that need a document build it in memory, call the library functions or the dialog's
 * handlers directly, and then read the document's parallel arrays, which are indexed by picture
 * number from 1. Message boxes, the trim-or-scale window and the file dialog get prepared answers,
 * which must be in place before the call that asks. The file dialog handler and PictureHooks are
 * process-wide, so they are put back after use.
 */
#include "help/dialogs/ImageLibrary.h"
#include "help/dialogs/TImageLibraryDlg.h"
#include "help/model/HelpDocument.h"
#include "help/storage/HelpCodecs.h"
#include "platform/GifEncoder.h"
#include "runtime/draw/Pictures.h"
#include "runtime/services/PictureServices.h"
#include "runtime/messages/ScriptedMessageBoxes.h"
#include "runtime/dialogs/FilePickers.h"

#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QClipboard>
#include <QDataStream>
#include <QFile>
#include <QKeyEvent>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <utility>
#include <vector>

namespace imagelibrarytest {

QImage filled(int w, int h, QColor colour)
{
    // RGB32 has no alpha channel, so a filled picture is opaque whatever colour is passed.
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// Stores a small picture under `n` as the file reader leaves a decoded one.
void putPicture(HelpDocument &doc, int n, int w = 4, int h = 3, QColor colour = Qt::red)
{
    // The bitmap, the pixel string and the two sizes must describe the same picture, because the
    // tests decode the string with the stored width and height.
    const QImage picture = filled(w, h, colour);
    doc.ImageBitmaps[static_cast<std::size_t>(n)] = picture;
    doc.ImagePixelStringArray[static_cast<std::size_t>(n)] = tbnl::BitmapToPixelString(picture);
    doc.ImageWidths[static_cast<std::size_t>(n)] = w;
    doc.ImageHeights[static_cast<std::size_t>(n)] = h;
    // ImageCount is the highest number in use, not how many pictures there are: storing 2, 3, 5, 8
    // and 9 leaves it at 9. Taking the maximum keeps a refill of a lower number from cutting off
    // the higher ones.
    doc.ImageCount = std::max(doc.ImageCount, n);
}

// Builds a chooser that returns a fixed answer, so the trim-or-scale window never has to open. The
// answer is captured by value and outlives this call.
TrimScaleChooser answer(TrimScaleAnswer a)
{
    return [a] { return a; };
}

// Hands the open dialog `path` once.
class ChosenFile {
public:
    explicit ChosenFile(const QString &path)
    {
        // Setting a handler hands back the one it replaces, which is kept for the destructor. The
        // path is captured by value because the handler outlives the constructor's argument.
        // Objects of this class must end in the reverse order of their creation, or an older
        // handler would be put back too late.
        m_previous = SetFileDialogHandler([path](const FileDialogRequest &) { return QStringList{path}; });
    }
    ~ChosenFile() { SetFileDialogHandler(m_previous); }

private:
    FileDialogHandler m_previous;
};

// Cells are 100 pixels square and repeat every 116, after a margin of 16. The fourth therefore
// starts at 16 + 3 * 116 = 364, and the fifth wraps to the second row at 16 + 116 = 132.
TEST(ImageLibrary, ThumbnailsStandInRowsOfFourAndAClickSelectsByPositionAcrossGaps)
{
    HelpDocument doc;
    // The numbers 1, 4, 6 and 7 are left out, so position and picture number differ: the fourth
    // thumbnail is picture 8. A click that returned the position itself would show up at once.
    for (int n : {2, 3, 5, 8, 9})
        putPicture(doc, n);
    const std::vector<int> used = UsedPictures(doc);
    ASSERT_EQ(used, (std::vector<int>{2, 3, 5, 8, 9}));
    EXPECT_EQ(ThumbnailCell(1), QRect(16, 16, 100, 100));
    EXPECT_EQ(ThumbnailCell(4), QRect(364, 16, 100, 100));
    EXPECT_EQ(ThumbnailCell(5), QRect(16, 132, 100, 100));
    // Five pictures fill two rows, 116 + 132 = 248 pixels, which is less than the 342 passed in,
    // so 342 is the result. Thirteen need four rows and exceed it: 3 * 116 + 132 = 480. The 132 is
    // the last row with a margin above and below.
    EXPECT_EQ(ThumbnailAreaHeight(5, 342), 342);
    EXPECT_EQ(ThumbnailAreaHeight(13, 342), 3 * 116 + 132);

    TImageLibraryDlg dlg(doc);
    // A `selected` of 0 means that no picture is selected. The point (400, 50) lies in the column
    // from 364, hence position 4 and picture 8; (200, 150) hits position 6, where only five
    // pictures exist.
    struct Click {
        QPoint at;
        int selected;
    } const clicks[] = {
        {{50, 50}, 2},   // first cell
        {{400, 50}, 8},  // fourth cell of the first row
        {{60, 150}, 9},  // the second row's only picture
        {{200, 150}, 0}, // an empty cell of the second row
        {{450, 400}, 0}, // below the last row: the last row's empty fourth cell
        {{5, 5}, 2},     // the margin before the first cell belongs to it
    };
    // All clicks go to one dialog in turn, so the click on an empty cell after picture 9 also
    // proves that an old selection is cleared and its controls are switched off.
    for (const Click &click : clicks) {
        dlg.ImageMouseDown(click.at);
        EXPECT_EQ(dlg.selection(), click.selected) << click.at.x() << "," << click.at.y();
        EXPECT_EQ(dlg.DeleteBtn->isEnabled(), click.selected != 0);
        EXPECT_EQ(dlg.ExportToClipboardBtn->isEnabled(), click.selected != 0);
        // The dialog is never shown here, so isVisible would be false for each of its children.
        // isVisibleTo asks whether the check box would appear if the dialog did.
        EXPECT_EQ(dlg.BackgroundLoadCheckBox->isVisibleTo(&dlg), click.selected != 0);
    }
    // With no pictures there is no last row to fall back on, and even a point inside the first
    // cell gives 0.
    EXPECT_EQ(ThumbnailAt(0, {50, 50}), 0);
}

TEST(ImageLibrary, ThumbnailsShrinkToTheirCellButNeverGrow)
{
    const QRect cell = ThumbnailCell(1); // centre (66, 66)
    // Each side is cut to 100 on its own and the result is centred on (66, 66), so proportions are
    // not kept. For 250 by 50 the width becomes 100 and the height stays 50, giving left 66 - 50 =
    // 16 and top 66 - 25 = 41. For 40 by 30 nothing shrinks: 66 - 20 = 46 and 66 - 15 = 51.
    struct Case {
        int w, h;
        QRect drawn;
    } const cases[] = {
        {40, 30, QRect(46, 51, 40, 30)},
        {250, 250, QRect(16, 16, 100, 100)},
        {250, 50, QRect(16, 41, 100, 50)},
        {64, 48, QRect(34, 42, 64, 48)},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ThumbnailPictureRect(cell, c.w, c.h, QSize(c.w, c.h)), c.drawn) << c.w << "x" << c.h;
    // A picture still loading draws its 32 by 32 placeholder in the middle.
    EXPECT_EQ(ThumbnailPictureRect(cell, 400, 300, QSize(32, 32)), QRect(50, 50, 32, 32));
    EXPECT_EQ(ThumbnailLabel(7, QSize(64, 48)), QStringLiteral("ID = 7 64x48"));
    // The first row is in view without scrolling; position 9 opens the third row.
    EXPECT_EQ(ThumbnailScrollFor(1), 0);
    EXPECT_EQ(ThumbnailScrollFor(9), 200);
}

TEST(ImageLibrary, FittingAsksOnlyAboveTheLimitAndTrimsOrScalesAsAnswered)
{
    // Two corner pixels differ from the green fill so that a trimmed copy can be told from a
    // scaled or shifted one. Blue at (399, 199) lies outside the 200 columns that trimming keeps.
    QImage source = filled(400, 200, Qt::green);
    source.setPixelColor(0, 0, Qt::red);
    source.setPixelColor(399, 199, Qt::blue);
    // `question` scripts the message box, `window` the trim-or-scale chooser, and `boxes` is how
    // many message boxes must appear. The chooser's answer is picked to expose a wrong path: it is
    // Cancel where it must not be consulted and the picture is still stored, and Scale where the
    // question itself was cancelled.
    struct Case {
        const char *name;
        QSize size;
        std::vector<BoxAnswer> question;
        TrimScaleAnswer window;
        bool stored;
        QSize result;
        std::size_t boxes;
    } const cases[] = {
        {"under the limit", {150, 90}, {}, TrimScaleAnswer::Cancel, true, {150, 90}, 0},
        {"scale", {400, 200}, {BoxAnswer::Yes}, TrimScaleAnswer::Scale, true, {200, 100}, 1},
        {"trim", {400, 200}, {BoxAnswer::Yes}, TrimScaleAnswer::Trim, true, {200, 200}, 1},
        {"no keeps it whole", {400, 200}, {BoxAnswer::No}, TrimScaleAnswer::Cancel, true, {400, 200}, 1},
        {"cancel at the question", {400, 200}, {BoxAnswer::Cancel}, TrimScaleAnswer::Scale, false, {}, 1},
        {"cancel in the window", {400, 200}, {BoxAnswer::Yes}, TrimScaleAnswer::Cancel, false, {}, 1},
    };
    for (const Case &c : cases) {
        // The script has to exist before the add, which asks while it runs. A new document and
        // selection for each case keep the expected number at 1.
        ScriptedMessageBoxes boxes(c.question);
        HelpDocument doc;
        int selection = 0;
        const QImage picture = c.size == QSize(400, 200) ? source : filled(c.size.width(), c.size.height(), Qt::gray);
        EXPECT_EQ(AddLibraryPicture(doc, picture, selection, answer(c.window)), c.stored) << c.name;
        EXPECT_EQ(boxes.count(), c.boxes) << c.name;
        if (c.boxes > 0) {
            EXPECT_TRUE(QString::fromStdString(boxes.requests().front().utf8Text).startsWith("IMAGE TOO BIG."))
                << c.name;
        }
        // A cancelled add must leave no trace: no number is taken and the caller's selection is
        // not moved.
        if (!c.stored) {
            EXPECT_EQ(doc.ImageCount, 0) << c.name;
            EXPECT_EQ(selection, 0) << c.name;
            continue;
        }
        // An empty document gives out number 1. The assertion ends the test on failure, since the
        // checks below read slot 1.
        ASSERT_EQ(selection, 1) << c.name;
        EXPECT_EQ(doc.ImageBitmaps[1].size(), c.result) << c.name;
        EXPECT_EQ(doc.ImageWidths[1], c.result.width()) << c.name;
        EXPECT_EQ(doc.ImageHeights[1], c.result.height()) << c.name;
        // The stored string is the picture.
        std::string pixels = doc.ImagePixelStringArray[1];
        // Decoding works on a local copy, so the document's string stays as the add left it,
        // whatever the call does to its argument.
        EXPECT_EQ(tbnl::PixelStringToBitmap(c.result.width(), c.result.height(), pixels).size(), c.result) << c.name;
    }
    // Trimming keeps the top-left part, scaling all of it.
    ScriptedMessageBoxes yes({BoxAnswer::Yes, BoxAnswer::Yes});
    HelpDocument doc;
    int selection = 0;
    ASSERT_TRUE(AddLibraryPicture(doc, source, selection, answer(TrimScaleAnswer::Trim)));
    // The red corner survives at (0, 0), and (199, 199) is still green, as it was in the source.
    // That rules out a cut taken from the right or from the bottom corner.
    EXPECT_EQ(doc.ImageBitmaps[1].pixelColor(0, 0), QColor(Qt::red));
    EXPECT_EQ(doc.ImageBitmaps[1].pixelColor(199, 199), QColor(Qt::green));
    EXPECT_EQ(doc.ImageBitmaps[1].size(), QSize(200, 200));
}

TEST(ImageLibrary, AFreeNumberHoldsNothingAndTheTableStopsAtFiveHundred)
{
    HelpDocument doc;
    for (int n = 1; n <= 6; ++n)
        putPicture(doc, n);
    // 6: a picture whose pixels failed to decode keeps its string and no bitmap.
    doc.ImageBitmaps[6] = QImage();
    // The pixel string is still there, so the number counts as taken although nothing can be drawn
    // for it.
    doc.ImageDamaged[6] = true;
    // 5: a picture the loader has yet to decode.
    doc.ImageBitmaps[5] = QImage();
    doc.ImageBackgroundLoad[5] = true;
    // 4: deleted, so free; 3: deleted, but marked for background loading.
    DeleteLibraryPicture(doc, 4);
    DeleteLibraryPicture(doc, 3);
    // Set after the delete, so the flag stands whatever the delete does to it. The number now has
    // no picture but is still not free.
    doc.ImageBackgroundLoad[3] = true;
    // The search passes over 3 because of its flag and finds 4, the lowest number that holds
    // nothing. Numbers 5 and 6 have no bitmap either, so a search that looked at bitmaps alone
    // would be wrong.
    EXPECT_EQ(TakeFreeImageNumber(doc), 4);

    putPicture(doc, 4);
    // With 4 filled again, 1 to 6 are all taken, number 3 by its flag alone. The call goes one
    // past the end and raises ImageCount to 7 itself, before any picture is stored there.
    EXPECT_EQ(TakeFreeImageNumber(doc), 7);
    EXPECT_EQ(doc.ImageCount, 7);

    // A pixel string alone is enough to occupy a number, so the table can be filled without making
    // 500 bitmaps.
    HelpDocument full;
    for (int n = 1; n <= kMaxImages; ++n)
        full.ImagePixelStringArray[static_cast<std::size_t>(n)] = "x";
    full.ImageCount = kMaxImages;
    // Picture numbers start at 1, which leaves 0 free to say that there is no number left.
    EXPECT_EQ(TakeFreeImageNumber(full), 0);
    ScriptedMessageBoxes boxes;
    int selection = 0;
    // At 5 by 5 the picture is far below the size that raises the trim-or-scale question, so the
    // one box counted below can be nothing but the message about the full library.
    EXPECT_FALSE(AddLibraryPicture(full, filled(5, 5, Qt::red), selection, answer(TrimScaleAnswer::Cancel)));
    EXPECT_EQ(full.ImageCount, kMaxImages);
    ASSERT_EQ(boxes.count(), 1U);
    EXPECT_TRUE(QString::fromStdString(boxes.last().utf8Text).startsWith("IMAGE LIBRARY FULL."));
}

TEST(ImageLibrary, CompressPacksTheStoredStringsOnly)
{
    HelpDocument doc;
    // A single colour gives long runs of equal pixels, so the packed string is certain to be
    // shorter than the expanded one.
    putPicture(doc, 2, 30, 20, Qt::white);
    std::string expanded = doc.ImagePixelStringArray[2];
    // ExpandRuns rewrites the string it is given. `expanded` is a copy, so the document changes
    // only when the result is stored back on purpose.
    ASSERT_EQ(tbnl::ExpandRuns(expanded, 1'000'000), tbnl::PixelStringFault::None);
    doc.ImagePixelStringArray[2] = expanded; // as a decoded picture of an older document is kept
    const QImage before = doc.ImageBitmaps[2];
    CompressLibraryPictures(doc);
    EXPECT_LT(doc.ImagePixelStringArray[2].size(), expanded.size());
    // Packing must not touch the bitmap, and the packed string must still decode to exactly the
    // same pixels.
    EXPECT_EQ(doc.ImageBitmaps[2], before);
    std::string packed = doc.ImagePixelStringArray[2];
    EXPECT_EQ(tbnl::PixelStringToBitmap(30, 20, packed), before);

    // A picture still waiting for the loader keeps the string the loader copied.
    putPicture(doc, 3, 30, 20, Qt::white);
    doc.ImagePixelStringArray[3] = expanded;
    // A null bitmap together with the background flag marks a picture as waiting. Its string must
    // come through unchanged, although the same string was packed for picture 2.
    doc.ImageBitmaps[3] = QImage();
    doc.ImageBackgroundLoad[3] = true;
    CompressLibraryPictures(doc);
    EXPECT_EQ(doc.ImagePixelStringArray[3], expanded);
}

// A BMP header that claims a picture of w by h, with no pixels after it.
QByteArray bmpHeader(qint32 w, qint32 h)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    // QDataStream writes big-endian unless told otherwise, while BMP fields are little-endian. The
    // two letters go out through writeRawData because the stream operator would put a length
    // before them.
    out.setByteOrder(QDataStream::LittleEndian);
    out.writeRawData("BM", 2);
    // The file header takes 14 bytes and the information header 40, so pixels start at 54. The
    // size field also says 54, whatever the caller appends.
    out << quint32(54) << quint16(0) << quint16(0) << quint32(54);
    out << quint32(40) << w << h << quint16(1) << quint16(24) << quint32(0) << quint32(0) << qint32(2835)
        << qint32(2835) << quint32(0) << quint32(0);
    return bytes;
}

TEST(ImageLibrary, PictureFilesAreReadByTheirExtensionAndDefensively)
{
    QTemporaryDir dir;
    const QString folder = dir.path() + QStringLiteral("/");
    // The upper-case extension checks that the kind of file is recognised regardless of case.
    ASSERT_TRUE(filled(20, 10, Qt::blue).save(folder + "shot.JPG", "JPEG"));
    ASSERT_TRUE(filled(20, 10, Qt::blue).save(folder + "plain.bmp", "BMP"));
    ASSERT_TRUE(filled(20, 10, Qt::blue).save(folder + "drawn.gif", "PNG")); // mislabelled
    QFile text(folder + "notes.bmp");
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("This is a text file, not a picture.\n");
    text.close();
    QFile huge(folder + "huge.bmp");
    ASSERT_TRUE(huge.open(QIODevice::WriteOnly));
    // 10000 by 10000 pixels at 3 bytes would need 300 million bytes, yet the file holds 54. The
    // expected fault is TooLarge, so the claimed size has to be judged before the absent pixels
    // are.
    huge.write(bmpHeader(10000, 10000));
    huge.close();
    QFile cut(folder + "cut.bmp");
    ASSERT_TRUE(cut.open(QIODevice::WriteOnly));
    // This size is acceptable, but 2000 rows of 6000 bytes need 12,000,000 and 100 are there. The
    // fault is therefore Unreadable, not TooLarge.
    cut.write(bmpHeader(2000, 2000) + QByteArray(100, '\x7f'));
    cut.close();
    ASSERT_TRUE(filled(20, 10, Qt::blue).save(folder + "other.png", "PNG"));
    // A JPEG and a GIF cut off half way.
    for (const char *name : {"half.jpg", "half.gif"}) {
        // Dropping the first four letters of "half.jpg" leaves ".jpg", so the complete file
        // becomes "whole.jpg". Both are read later, which shows that the cut is what makes the
        // second one fail.
        const QString whole = folder + "whole" + QString::fromLatin1(name).mid(4);
        QImage noisy(60, 40, QImage::Format_RGB32);
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 60; ++x)
                noisy.setPixel(x, y, qRgb(x * 4, y * 6, (x * y) % 256));
        // Qt can read GIF but has no writer for it, hence the platform's encoder. The JPEG is
        // written to a buffer in memory by a lambda that is called on the spot.
        const QByteArray bytes = whole.endsWith(".gif") ? platform::encodeGif(noisy) : [&] {
            QByteArray jpeg;
            QBuffer buffer(&jpeg);
            buffer.open(QIODevice::WriteOnly);
            noisy.save(&buffer, "JPEG");
            return jpeg;
        }();
        ASSERT_FALSE(bytes.isEmpty());
        QFile full(whole);
        ASSERT_TRUE(full.open(QIODevice::WriteOnly));
        full.write(bytes);
        full.close();
        // The file closes when `out` goes out of scope at the end of the pass, so its bytes are on
        // disk before the table below is read.
        QFile out(folder + name);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes.left(bytes.size() / 2));
    }

    struct Case {
        const char *file;
        PictureReadFault fault;
    } const cases[] = {
        {"shot.JPG", PictureReadFault::None},
        {"plain.bmp", PictureReadFault::None},
        {"drawn.gif", PictureReadFault::Unreadable},
        {"notes.bmp", PictureReadFault::Unreadable},
        {"huge.bmp", PictureReadFault::TooLarge},
        {"cut.bmp", PictureReadFault::Unreadable},
        {"other.png", PictureReadFault::UnknownExtension},
        {"whole.jpg", PictureReadFault::None},
        {"half.jpg", PictureReadFault::Unreadable},
        {"whole.gif", PictureReadFault::None},
        {"half.gif", PictureReadFault::Unreadable},
    };
    for (const Case &c : cases) {
        PictureReadFault fault = PictureReadFault::None;
        const QImage picture = ReadLibraryPicture(folder + c.file, &fault);
        EXPECT_EQ(fault, c.fault) << c.file;
        // A null picture and a fault must go together: no fault without a null result, and no null
        // result without a fault.
        EXPECT_EQ(picture.isNull(), c.fault != PictureReadFault::None) << c.file;
    }

    // Through the dialog: a text file adds nothing and says nothing; a huge one says message 24.
    HelpDocument doc;
    // One dialog and one document serve all the blocks below. Each block has its own message boxes
    // and chosen file, which end at its closing brace.
    TImageLibraryDlg dlg(doc);
    dlg.setTrimScaleChooser(answer(TrimScaleAnswer::Cancel));
    {
        ScriptedMessageBoxes boxes;
        ChosenFile chosen(folder + "notes.bmp");
        dlg.AddBtnClick();
        EXPECT_EQ(boxes.count(), 0U);
        EXPECT_TRUE(UsedPictures(doc).empty());
    }
    // A picture of a kind the library does not read is named with the kinds it does; a file that
    // is no picture at all still says nothing.
    QFile list(folder + "notes.txt");
    ASSERT_TRUE(list.open(QIODevice::WriteOnly));
    list.write("not a picture\n");
    list.close();
    {
        ScriptedMessageBoxes boxes;
        ChosenFile chosen(folder + "other.png");
        dlg.AddBtnClick();
        ASSERT_EQ(boxes.count(), 1U);
        const QString said = QString::fromStdString(boxes.last().utf8Text);
        for (const char *word : {"PNG", "BMP", "GIF", "JPEG", "Add From Clipboard"})
            EXPECT_TRUE(said.contains(QString::fromLatin1(word))) << word << ": " << said.toStdString();
        EXPECT_TRUE(UsedPictures(doc).empty());
    }
    {
        ScriptedMessageBoxes boxes;
        ChosenFile chosen(folder + "notes.txt");
        dlg.AddBtnClick();
        EXPECT_EQ(boxes.count(), 0U);
        EXPECT_TRUE(UsedPictures(doc).empty());
    }
    {
        ScriptedMessageBoxes boxes;
        ChosenFile chosen(folder + "huge.bmp");
        dlg.AddBtnClick();
        ASSERT_EQ(boxes.count(), 1U);
        EXPECT_TRUE(QString::fromStdString(boxes.last().utf8Text).startsWith("INSUFFICIENT MEMORY."));
        EXPECT_TRUE(UsedPictures(doc).empty());
    }
    {
        ScriptedMessageBoxes boxes;
        ChosenFile chosen(folder + "shot.JPG");
        dlg.AddBtnClick();
        // Number 1 shows that the four refused files before it used up no number.
        EXPECT_EQ(UsedPictures(doc), std::vector<int>{1});
        EXPECT_EQ(dlg.selection(), 1);
        EXPECT_TRUE(dlg.ReplaceBtn->isEnabled());
    }
}

TEST(ImageLibrary, ReplaceKeepsTheNumberAndItsFlagAndDeleteFreesIt)
{
    HelpDocument doc;
    putPicture(doc, 1);
    putPicture(doc, 2);
    // Set before the replacement, to show that new pixels and sizes leave the flag alone.
    doc.ImageBackgroundLoad[2] = true;
    ScriptedMessageBoxes boxes;
    ASSERT_TRUE(ReplaceLibraryPicture(doc, 2, filled(30, 40, Qt::yellow), answer(TrimScaleAnswer::Cancel)));
    EXPECT_EQ(doc.ImageBitmaps[2].size(), QSize(30, 40));
    EXPECT_EQ(doc.ImageWidths[2], 30);
    EXPECT_TRUE(doc.ImageBackgroundLoad[2]);

    TImageLibraryDlg dlg(doc);
    dlg.setSelection(2);
    EXPECT_TRUE(dlg.BackgroundLoadCheckBox->isChecked());
    // click() acts like the user and fires the button's signals, so the new state has to reach the
    // document at once, without closing the dialog.
    dlg.BackgroundLoadCheckBox->click();
    EXPECT_FALSE(doc.ImageBackgroundLoad[2]);
    dlg.DeleteBtnClick();
    EXPECT_EQ(dlg.selection(), 0);
    EXPECT_FALSE(dlg.DeleteBtn->isEnabled());
    EXPECT_EQ(UsedPictures(doc), std::vector<int>{1});
    // Neither the replacement nor the delete asks anything: 30 by 40 is below the size limit, and
    // the delete goes through without a confirmation.
    EXPECT_EQ(boxes.count(), 0U);
}

TEST(ImageLibrary, ExportWritesTheSelectedPictureAndTheClipboardCarriesItBothWays)
{
    QTemporaryDir dir;
    HelpDocument doc;
    putPicture(doc, 2, 12, 7, Qt::blue);
    TImageLibraryDlg dlg(doc);
    dlg.setTrimScaleChooser(answer(TrimScaleAnswer::Cancel));
    dlg.setSelection(2);

    PictureServices &services = PictureHooks;
    // The hooks are global, so a copy is taken before they are changed. An ASSERT placed between
    // here and the restore could return early and leave them changed for later tests.
    const PictureServices saved = services;
    const std::string path = (dir.path() + QStringLiteral("/ImageFile.bmp")).toStdString();
    services.exportChoice.Unregister();
    services.storeExportChoice.Unregister();
    // The lambda holds `path` by reference, so the hook must be gone before this test returns; the
    // restore after the export sees to that.
    services.askExportPicture.Replace([&](PictureExportChoice &choice) {
        choice.path = platform::FilePath::fromFileSystem(path);
        choice.format = 1;
        return true;
    });
    dlg.ExportBtnClick();
    services = saved;
    const QImage written(QString::fromStdString(path));
    EXPECT_EQ(written.size(), QSize(12, 7));

    dlg.ExportToClipboardBtnClick();
    EXPECT_EQ(QApplication::clipboard()->image().size(), QSize(12, 7));
    ScriptedMessageBoxes boxes;
    // The picture just exported comes back as a new one. It takes number 1, the lowest free,
    // although 2 is already in use.
    dlg.AddFromClipboardBtnClick();
    EXPECT_EQ(UsedPictures(doc), (std::vector<int>{1, 2}));
    EXPECT_EQ(dlg.selection(), 1);
    QApplication::clipboard()->setText(QStringLiteral("no picture"));
    dlg.AddFromClipboardBtnClick();
    ASSERT_EQ(boxes.count(), 1U);
    EXPECT_TRUE(QString::fromStdString(boxes.last().utf8Text).startsWith("UNSUPPORTED FORMAT."));
    EXPECT_EQ(UsedPictures(doc).size(), 2U);
}

TEST(ImageLibrary, EscapeEndsAsDoneAndTheCallerTakesTheSelection)
{
    HelpDocument doc;
    putPicture(doc, 3);
    putPicture(doc, 7);
    // ShowImageLibrary does not return until the dialog ends, so the timer has to be set first. It
    // fires once the dialog's own event loop turns.
    QTimer::singleShot(0, [] {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (auto *dlg = qobject_cast<TImageLibraryDlg *>(w); dlg != nullptr && dlg->isVisible()) {
                EXPECT_EQ(dlg->selection(), 3); // the preselection
                // x = 150 lies in the second cell, from 132 to 232, which holds picture 7.
                dlg->ImageMouseDown({150, 50});
                QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
                QApplication::sendEvent(dlg, &escape);
                return;
            }
        }
        ADD_FAILURE() << "no library was shown";
    });
    // Carries the preselection in and the final choice out. Escape still returns true, so the
    // caller takes over 7.
    int selection = 3;
    EXPECT_TRUE(ShowImageLibrary(doc, selection));
    EXPECT_EQ(selection, 7);
}

} // namespace imagelibrarytest

// A header's width and height reach 2^31 each; rows that no file can hold are never whole, however
// large their product.
TEST(ImageLibrary, ABitmapHeaderOfHugeRowsIsNeverWhole)
{
    using imagelibrarytest::bmpHeader;
    // Two pixels of 3 bytes make 6, padded to a row of 8, so two rows need exactly 16 bytes. One
    // byte less is no longer whole.
    const QByteArray small = bmpHeader(2, 2) + QByteArray(16, '\x10');
    EXPECT_TRUE(PictureFileIsWhole(small, "bmp"));
    EXPECT_FALSE(PictureFileIsWhole(small.left(small.size() - 1), "bmp"));
    const qint32 most = std::numeric_limits<qint32>::max();
    const qint32 least = std::numeric_limits<qint32>::min();
    // The products pass different integer limits. The largest width makes rows of over 6.4
    // thousand million bytes, and times the height that exceeds a signed 64-bit number; 65536
    // columns overflow 32 bits only. The lowest height has no positive counterpart in 32 bits, so
    // its sign cannot simply be flipped there.
    for (const auto &[w, h] :
         {std::pair{most, most}, std::pair{most, least}, std::pair{most / 3, most}, std::pair{65536, most}}) {
        EXPECT_FALSE(PictureFileIsWhole(bmpHeader(w, h) + QByteArray(64, '\0'), "bmp")) << w << " x " << h;
    }
}
