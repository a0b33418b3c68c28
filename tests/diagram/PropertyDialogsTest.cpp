// The shared property dialogs, "Shape Properties" and the Icon Manager, driven through their
// handlers on a real diagram view.

#include "ViewTestSupport.h"

#include "diagram/commands/TAttrCmd.h"
#include "diagram/properties/TCaptionAttributes.h"
#include "diagram/properties/TCoupleAttributes.h"
#include "diagram/dialogs/TIconEditor.h"
#include "diagram/properties/TPathAttributes.h"
#include "diagram/properties/TShapePropertyDlg.h"
#include "diagram/properties/TSimpleModuleAttributes.h"
#include "diagram/properties/TSubdiagramAttributes.h"
#include "diagram/model/DocumentImages.h"
#include "runtime/dialogs/FilePickers.h"
#include "runtime/files/FileBytes.h"
#include "runtime/messages/MsgB.h"
#include "runtime/dialogs/ColorPaletteDlg.h"
#include "runtime/draw/MyBitmap.h"
#include "runtime/draw/Palette.h"
#include "shapes/common/TCaption.h"
#include "shapes/lines/TLineSegment.h"
#include "shapes/objecttask/TTask.h"
#include "shapes/structured/TCouple.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTimer>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

using namespace viewtest;

namespace {

// Fixture for the property dialogs. The dialogs take no arguments, so each test first calls
// commandFor, which publishes a command for one shape in the global CurrentAttrCmd, and only then
// builds the dialog. The handlers are called directly, and results are read from the shape and
// from the command.
class PropertyDialogsTest : public ViewFixture {
protected:
    void SetUp() override
    {
        ViewFixture::SetUp();
        make();
    }
    void TearDown() override
    {
        // The global points into the command this fixture owns, so it is cleared before the view
        // goes away and before the next test can find a stale pointer.
        CurrentAttrCmd = nullptr;
        ViewFixture::TearDown();
    }

    // Makes the command for `shape` and publishes it as the current one. Each call destroys the
    // command of the call before, so a reference returned earlier may not be used after the next
    // call.
    TAttrCmd &commandFor(TDgmShape *shape)
    {
        command = std::make_unique<TAttrCmd>(kPropertiesCommand, view.get());
        command->fShape = shape;
        CurrentAttrCmd = command.get();
        return *command;
    }

    // A missing shape list counts as zero shapes.
    int shapesOnDiagram() const { return doc->CurrentShapeList() ? doc->CurrentShapeList()->Count() : 0; }

    // The dialog's OK button, or null when the dialog has no button box or the box has no OK
    // button.
    static QPushButton *okOf(QDialog &dialog)
    {
        auto *buttons = dialog.findChild<QDialogButtonBox *>();
        return buttons ? buttons->button(QDialogButtonBox::Ok) : nullptr;
    }

    std::unique_ptr<TAttrCmd> command;
};

// An Icon Manager whose "Select Picture" question answers from the test.
class ScriptedIconEditor : public TIconEditor {
public:
    // Returns `answer` without asking. The tests below use 0 for a cancelled question and 2 for a
    // picture from a file.
    int AskPictureSource() override { return answer; }
    int answer = 0;
};

} // namespace

// The dialog a modal window is, by the shared dialogs' classes.
std::string propertyDialogsTestName(QWidget *modal)
{
    if (dynamic_cast<TCaptionAttributes *>(modal))
        return "caption";
    if (dynamic_cast<TCoupleAttributes *>(modal))
        return "couple";
    if (dynamic_cast<TIconEditor *>(modal))
        return "icon";
    if (dynamic_cast<TPathAttributes *>(modal))
        return "path";
    if (dynamic_cast<TShapePropertyDlg *>(modal))
        return "shape";
    if (dynamic_cast<TSimpleModuleAttributes *>(modal))
        return "module";
    if (dynamic_cast<TSubdiagramAttributes *>(modal))
        return "subdiagram";
    // A null widget ends here too, since every dynamic_cast of null gives null.
    return "other";
}

// Every shape type's Properties without a kind's command: the shared shapes open their own dialog,
// every other shape none.
TEST_F(PropertyDialogsTest, EachSharedShapeOpensItsOwnDialog)
{
    // Types that are absent from this map are expected to open no dialog at all.
    const std::map<std::int16_t, std::string> dialogs = {
        {kCaptionType, "caption"}, {kUserSymbolType, "icon"},   {kPageShapeType, "subdiagram"}, {kPathType, "path"},
        {kCoupleType, "couple"},   {kLineSegmentType, "shape"}, {kSimpleModuleType, "module"},
    };
    std::vector<std::string> shown;
    QTimer closer;
    closer.setInterval(5);
    // Doit does not return while a modal dialog is open, so the timer has to close it from inside
    // the dialog's own event loop. It records the name first and then rejects. The timer repeats,
    // so a second dialog opened by the same command would be recorded as well.
    QObject::connect(&closer, &QTimer::timeout, [&shown] {
        if (auto *modal = dynamic_cast<QDialog *>(QApplication::activeModalWidget())) {
            shown.push_back(propertyDialogsTestName(modal));
            modal->reject();
        }
    });
    for (std::int16_t type = kFirstShapeType; type <= kResourceType; ++type) {
        SCOPED_TRACE(type);
        // The kinds' classes not linked into this program have no maker.
        TDgmShape *shape = nullptr;
        try {
            shape = addShape(type, {10, 10, 100, 60});
        } catch (const std::exception &) {
            continue;
        }
        ASSERT_NE(shape, nullptr);
        // Marks the shape as already placed, so that rejecting its dialog does not count as
        // cancelling a new shape.
        shape->fFirstTime = false;
        TAttrCmd &c = commandFor(shape);
        shown.clear();
        closer.start();
        c.Doit();
        closer.stop();
        const auto found = dialogs.find(type);
        // The whole list is compared, so a shared shape must open exactly one dialog: a caption
        // gives {"caption"}, and a type outside the map gives an empty list.
        EXPECT_EQ(shown, found == dialogs.end() ? std::vector<std::string>{} : std::vector<std::string>{found->second});
        // Cleared before the command is destroyed, so the global never points to a freed command
        // between two types.
        CurrentAttrCmd = nullptr;
        command.reset();
    }
}

TEST_F(PropertyDialogsTest, ShapePropertiesStyleWordAndPolygonTypeFromTheControls)
{
    auto *segment = dynamic_cast<TLineSegment *>(addShape(kLineSegmentType, {10, 10, 100, 60}));
    ASSERT_TRUE(segment);
    segment->fPolygonType = 3;
    segment->fStyle = 0;
    TAttrCmd &c = commandFor(segment);
    {
        TShapePropertyDlg dialog;
        // Polygon types count from 1 and the Figures array from 0, so type 3 is entry 2.
        EXPECT_TRUE(dialog.Figures[2]->isChecked());
        // A style word of 0 still selects a text position, entry 4.
        EXPECT_TRUE(dialog.TextPositions[4]->isChecked());
        // ImageClick takes the polygon type itself, not the array index: 7 here is stored as type
        // 7 below.
        dialog.ImageClick(7);
        dialog.TextPositions[8]->setChecked(true);
        dialog.BorderWidths[1]->setChecked(true);
        dialog.Shadows[3]->setChecked(true);
        dialog.TransparentCheckBox->setChecked(true);
        // The point (30, 20) lies in palette cell 11, which is why the shape's colour is compared
        // with PaletteColor(11) below.
        dialog.BorderColorGridMouseUp(30, 20);
        dialog.OKBtnClick();
    }
    EXPECT_EQ(segment->fPolygonType, 7);
    // The choices made in the controls are packed into one style word, while the polygon type and
    // the colour have fields of their own.
    EXPECT_EQ(segment->fStyle, 10329);
    // The command's After record must agree with the shape.
    EXPECT_EQ(c.After.LineStyle, 10329);
    EXPECT_EQ(segment->fColor, PaletteColor(11));
    EXPECT_TRUE(c.Changed);

    // The interaction view: a frame with its operator, whatever else is chosen.
    doc->Method = 10;
    // This destroys the first command, so `c` may not be used from here on.
    TAttrCmd &frame = commandFor(segment);
    TShapePropertyDlg dialog;
    // isHidden is asked instead of isVisible because the dialog is never shown, and a child of an
    // unshown window is never visible.
    EXPECT_FALSE(dialog.InteractionFrameCheckBox->isHidden());
    dialog.InteractionFrameCheckBox->setChecked(true);
    // setChecked does not emit Qt's clicked signal, so the click handler is called by hand.
    dialog.InteractionFrameCheckBoxClick();
    EXPECT_TRUE(dialog.ShapePanel->isHidden());
    dialog.OperatorComboBox->setCurrentIndex(3); // "loop"
    dialog.OKBtnClick();
    EXPECT_EQ(segment->fPolygonType, 99);
    // Operator index 3 is stored as 3 * 1000 = 3000. Nothing of the earlier style word 10329
    // remains, and type 99 has replaced figure 7.
    EXPECT_EQ(segment->fStyle, 3000);
    EXPECT_EQ(frame.After.LineStyle, 3000);
}

TEST_F(PropertyDialogsTest, ColourGridsPickByCellAndOkIsOffInAProtectedDocument)
{
    EXPECT_EQ(PaletteCellAt(30, 20), 11);
    EXPECT_EQ(PaletteCellAt(200, 200), 32);
    // Cell numbers start at 1, so even the corner point gives a cell and not 0.
    EXPECT_EQ(PaletteCellAt(0, 0), 1);
    auto *segment = addShape(kLineSegmentType, {10, 10, 100, 60});
    auto *caption = addShape(kCaptionType, {10, 100, 100, 130});
    // Set before the dialogs are built, because their OK buttons are examined right after
    // construction.
    doc->Protected = true;
    commandFor(segment);
    TShapePropertyDlg shapeDialog;
    // Asserted because the next line would otherwise go through a null pointer.
    ASSERT_TRUE(okOf(shapeDialog));
    EXPECT_FALSE(okOf(shapeDialog)->isEnabled());
    TAttrCmd &c = commandFor(caption);
    TCaptionAttributes captionDialog;
    EXPECT_FALSE(okOf(captionDialog)->isEnabled());
    captionDialog.FillColorGridMouseUp(30, 20);
    // Picking a colour still reaches the command's After record in a protected document; it is OK
    // that is disabled. The caption's fill is kept as the cell number 11, whereas the shape dialog
    // stores the colour of that cell.
    EXPECT_EQ(c.After.Fill, 11);
}

TEST_F(PropertyDialogsTest, CaptionCancelAndEmptiedTextGoThroughTheCommand)
{
    auto *fresh = dynamic_cast<TCaption *>(addShape(kCaptionType, {10, 10, 100, 40}));
    // The caption must still count as new, because cancelling is tested here for a shape that has
    // just been placed.
    ASSERT_TRUE(fresh && fresh->fFirstTime);
    TAttrCmd &c = commandFor(fresh);
    {
        TCaptionAttributes dialog;
        dialog.Edit->setPlainText(QStringLiteral("typed"));
        dialog.CancelBtnClick();
    }
    EXPECT_FALSE(c.Changed);
    EXPECT_EQ(shapesOnDiagram(), 1); // its placing command drops it (fCancelNewShape)

    auto *caption = dynamic_cast<TCaption *>(addShape(kCaptionType, {10, 60, 100, 90}));
    // From here the caption counts as an existing one, so emptying its text is an edit that can be
    // undone.
    caption->fFirstTime = false;
    caption->SetCaptionText("Kept");
    // Kept so that the caption can be looked up after it has left the diagram.
    const std::int16_t id = caption->fIdentifier;
    TAttrCmd &emptied = commandFor(caption);
    {
        TCaptionAttributes dialog;
        dialog.Edit->clear();
        // OK with an empty text removes the caption through the command, which therefore reports a
        // change although no new text was entered.
        dialog.OKBtnClick();
    }
    EXPECT_TRUE(emptied.Changed);
    EXPECT_EQ(doc->ShapeByID(id), nullptr);
    emptied.Undoit();
    // Undo brings back the very same object, not a copy, so the command has to keep the removed
    // caption alive. The old text is still in it.
    ASSERT_EQ(doc->ShapeByID(id), caption);
    EXPECT_EQ(caption->fCaptionText, "Kept");
    emptied.Redoit();
    EXPECT_EQ(doc->ShapeByID(id), nullptr);
}

TEST_F(PropertyDialogsTest, InvertedCoupleShowsTheSideTheUserSees)
{
    auto *couple = dynamic_cast<TCouple *>(addShape(kCoupleType, {10, 10, 18, 18}));
    ASSERT_TRUE(couple);
    couple->fLeftRight = true;
    couple->fUpDown = false;
    couple->fInverted = true;
    TAttrCmd &c = commandFor(couple);
    TCoupleAttributes dialog;
    // With fInverted set, fLeftRight true is shown as Left and fUpDown false as Down.
    EXPECT_TRUE(dialog.LeftRadioButton->isChecked());
    EXPECT_TRUE(dialog.DownRadioButton->isChecked());
    dialog.RightRadioButton->setChecked(true);
    dialog.EntryName->setEditText(QStringLiteral("Flag"));
    dialog.OKBtnClick();
    // Right is written back as fLeftRight false, which matches the way true was shown as Left, so
    // opening and saving use the same reading.
    EXPECT_FALSE(couple->fLeftRight);
    EXPECT_EQ(couple->EntryName(), "Flag");
    EXPECT_TRUE(c.Changed);
}

TEST_F(PropertyDialogsTest, ModuleDisplayNameMirrorsTheEntryNameUntilTyped)
{
    auto *module = dynamic_cast<TSimpleModule *>(addShape(kSimpleModuleType, {10, 10, 80, 40}));
    ASSERT_TRUE(module);
    TAttrCmd &c = commandFor(module);
    TSimpleModuleAttributes dialog;
    // Text set in the entry name box is copied to the display name as long as the user has not
    // typed a display name.
    dialog.EntryName->setEditText(QStringLiteral("Parse"));
    EXPECT_EQ(dialog.DisplayName->text(), QStringLiteral("Parse"));
    dialog.DisplayName->setText(QStringLiteral("Parser"));
    // Setting the text from code sends no key press, so the handler is called by hand. It is what
    // ends the mirroring, and the next entry name must leave "Parser" alone.
    dialog.DisplayNameKeyPress();
    dialog.EntryName->setEditText(QStringLiteral("ParseAll"));
    EXPECT_EQ(dialog.DisplayName->text(), QStringLiteral("Parser"));
    dialog.ObjectInstanceCheckBox->setChecked(true);
    dialog.OKBtnClick();
    EXPECT_EQ(module->EntryName(), "ParseAll");
    EXPECT_EQ(module->DisplayName(), "Parser");
    EXPECT_TRUE(module->fObjectInstance);
    // One undo takes back everything the dialog stored, down to the empty entry name the module
    // started with.
    c.Undoit();
    EXPECT_FALSE(module->fObjectInstance);
    EXPECT_EQ(module->EntryName(), "");
}

TEST_F(PropertyDialogsTest, IconManagerStartAndFinishForPicturesAndIcons)
{
    for (int i = 0; i < 4; ++i) {
        QImage image(10, 10, QImage::Format_RGB32);
        // Each picture gets its own shade, so the four pictures differ from one another.
        image.fill(QColor(i * 40, 0, 0));
        // AddPicture returns the new picture's number, and 0 means that it was not added.
        ASSERT_NE(AddPicture(*doc, image), 0);
    }
    NewUserIcon(*doc);
    NewUserIcon(*doc);
    NewUserIcon(*doc);
    std::int16_t number = 0;
    bool large = false;
    {
        TIconEditor editor;
        // Pictures are numbered from 11000, so 11003 is the last of the four. The number alone
        // makes the dialog open on pictures rather than icons.
        editor.Start(doc.get(), false, 11003, true, false);
        EXPECT_TRUE(editor.PictureRadio->isChecked());
        EXPECT_EQ(editor.SelectedPictureID(), 11003);
        editor.LargeIconCheckBox->setChecked(true);
        // Finish hands the choice back through its two references, so the values outlive the
        // editor.
        editor.Finish(number, large);
    }
    EXPECT_EQ(number, 11003);
    EXPECT_TRUE(large);
    TIconEditor editor;
    editor.Start(doc.get(), false, 10002, true, true);
    EXPECT_TRUE(editor.IconRadio->isChecked());
    editor.Finish(number, large);
    EXPECT_EQ(number, 10002);
    // `large` still holds true from the first editor, so Finish must have written false here.
    EXPECT_FALSE(large);
}

TEST_F(PropertyDialogsTest, NewIconFillsAGapAndDeletingRenumbersShapes)
{
    NewUserIcon(*doc);
    NewUserIcon(*doc);
    NewUserIcon(*doc);
    // The icons are 10000 to 10002. Deleting the middle one moves 10002 down to 10001, so no gap
    // is left.
    DeleteUserIcon(*doc, 10001);
    // Icons now in 10000 and 10001; make the gap the Part's example describes.
    doc->SetUserIcon(10002, MakeUserIconBlock());
    doc->SetUserIcon(10001, TypedBlock());
    // The number covers the slots from 10000 up to the last one used, with the empty slot
    // included. Filling 10001 therefore leaves it at 3.
    doc->NumberOfIcons = 3;
    EXPECT_EQ(NewUserIcon(*doc), 10001);
    EXPECT_EQ(doc->NumberOfIcons, 3);

    NewUserIcon(*doc); // 10003
    TDgmShape *shapes[4];
    // One shape below the icon to be deleted, one on it, one above it, and one with a picture
    // number.
    const std::int16_t numbers[4] = {10000, 10001, 10003, 11002};
    for (int i = 0; i < 4; ++i) {
        shapes[i] = addBase(kUserSymbolType, {10, 10, 42, 42});
        shapes[i]->fIconNum = numbers[i];
    }
    ASSERT_TRUE(DeleteUserIcon(*doc, 10001));
    EXPECT_EQ(shapes[0]->fIconNum, 10000);
    // The shape that used the deleted icon is left with none. Higher icon numbers drop by one,
    // 10003 to 10002, and lower icons and pictures keep their numbers.
    EXPECT_EQ(shapes[1]->fIconNum, 0);
    EXPECT_EQ(shapes[2]->fIconNum, 10002);
    EXPECT_EQ(shapes[3]->fIconNum, 11002);

    for (int i = 0; i < 3; ++i) {
        QImage image(10, 10, QImage::Format_RGB32);
        image.fill(QColor(0, i * 60, 0));
        AddPicture(*doc, image);
    }
    shapes[0]->fIconNum = 11001;
    shapes[1]->fIconNum = 11002;
    // Pictures close up in the same way: 11001 becomes 11000 and 11002 becomes 11001, which leaves
    // slot 11002 empty.
    ASSERT_TRUE(DeletePicture(*doc, 11000));
    EXPECT_EQ(shapes[0]->fIconNum, 11000);
    EXPECT_EQ(shapes[1]->fIconNum, 11001);
    EXPECT_EQ(doc->NumberOfPictures, 2);
    EXPECT_EQ(doc->Picture(11002), nullptr);
}

TEST_F(PropertyDialogsTest, PictureIntakeCropsAndScales)
{
    struct Case {
        // Wide pictures are cut to a square of their height, 200 by 100 to 100 by 100 and 100 by
        // 40 to 40 by 40. The large square is scaled to 128 by 128, and 20 by 30 passes unchanged.
        int width, height, side, expectedWidth, expectedHeight;
    } cases[] = {{200, 100, 0, 100, 100}, {300, 300, 0, 128, 128}, {20, 30, 0, 20, 30}, {100, 40, 0, 40, 40}};
    for (const Case &c : cases) {
        QImage image(c.width, c.height, QImage::Format_RGB32);
        image.fill(Qt::white);
        // A mark in the middle column shows which part was kept.
        for (int y = 0; y < c.height; ++y)
            image.setPixel(c.width / 2, y, qRgb(255, 0, 0));
        const QImage prepared = PreparePicture(image);
        EXPECT_EQ(prepared.width(), c.expectedWidth) << c.width << "x" << c.height;
        EXPECT_EQ(prepared.height(), c.expectedHeight) << c.width << "x" << c.height;
    }
    QImage big(300, 300, QImage::Format_RGB32);
    big.fill(Qt::black);
    const QImage scaled = PreparePicture(big);
    // The mask drops the alpha byte, which is 0xFF in an RGB32 pixel. The picture is all black, so
    // a white corner can only come from the scaling.
    EXPECT_EQ(scaled.pixel(0, 0) & 0xFFFFFF, 0xFFFFFFu); // stretched from (1, 1)
    EXPECT_EQ(scaled.pixel(64, 64) & 0xFFFFFF, 0u);
    EXPECT_TRUE(PreparePicture(QImage()).isNull());
    EXPECT_TRUE(PreparePicture(QImage(20000, 2, QImage::Format_RGB32)).isNull());
    // Cleared first, so that the 2889 below is known to come from this call.
    LastError = 0;
    EXPECT_EQ(GetBitmap(platform::FilePath::fromFileSystem("/nonexistent/picture.bmp")), nullptr);
    EXPECT_EQ(LastError, 2889);

    // A GIF whose screen is 23300 pixels high around a frame of 6 by 4 is beyond the limit too.
    QTemporaryDir dir;
    const std::string screen = dir.filePath(QStringLiteral("screen.gif")).toStdString();
    const unsigned char gif[] = {0x47, 0x49, 0x46, 0x38, 0x37, 0x61, 0x06, 0x00, 0x04, 0x5b, 0x80, 0x00, 0x00,
                                 0xff, 0xff, 0xff, 0x12, 0x34, 0x56, 0x2c, 0x00, 0x00, 0x00, 0x00, 0x06, 0x00,
                                 0x04, 0x00, 0x00, 0x02, 0x05, 0x84, 0x6f, 0x81, 0xcb, 0x05, 0x00, 0x3b};
    // The length is passed explicitly because the bytes contain zeros, which would end a C string
    // early.
    ASSERT_TRUE(
        WriteFileBytes(QString::fromStdString(screen), std::string(reinterpret_cast<const char *>(gif), sizeof gif)));
    LastError = 0;
    // The screen height counts against the limit even though the frame itself is tiny.
    EXPECT_EQ(GetBitmap(platform::FilePath::fromFileSystem(screen)), nullptr);
    EXPECT_EQ(LastError, 2889);
    LastError = 0;
}

// Each refusal of the Icon Manager is shown at once and then forgotten: the dialog goes on, and
// the command that opened it must not show the same refusal again when it closes.
TEST_F(PropertyDialogsTest, IconManagerRefusesWhatItMayNotChange)
{
    // Checks for exactly one message box and a cleared LastError, then empties `boxes` for the
    // next refusal. The first check is an ASSERT, so boxes[0] is not read when there is none.
    const auto expectShownOnce = [&](const std::string &text) {
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_NE(boxes[0].find(text), std::string::npos) << boxes[0];
        EXPECT_EQ(LastError, 0);
        boxes.clear();
    };
    NewUserIcon(*doc);
    ScriptedIconEditor editor;
    // 1005 is not one of the document's own icons, which start at 10000, so painting on it is
    // refused.
    editor.Start(doc.get(), true, 1005, false, false);
    boxes.clear();
    LastError = 0;
    editor.PixelImageMouseDown(60, 60);
    expectShownOnce("CANNOT MODIFY ICON");
    editor.Start(doc.get(), true, 0, false, false);
    editor.PixelImageMouseDown(60, 60);
    expectShownOnce("NO ICON SELECTED");

    // Small-icon mode: the border is grey and cannot be painted.
    editor.Start(doc.get(), true, 10000, false, false);
    // Each icon pixel is drawn as a square of 6 by 6, so (0, 0) is in the border and 8 * 6 is the
    // corner of cell 8, inside it.
    EXPECT_EQ(editor.PixelPicture().pixelColor(0, 0), QColor(128, 128, 128));
    EXPECT_EQ(editor.PixelPicture().pixelColor(8 * 6, 8 * 6), QColor(Qt::white));
    editor.PixelImageMouseDown(2, 2);
    editor.PixelImageMouseUp();
    // The click at (2, 2) fell on cell (0, 0) in the border, so row 0 stays empty.
    EXPECT_EQ(UserIconRow(*doc->UserIcon(10000), 0), 0u);
    editor.PixelImageMouseDown(9 * 6, 10 * 6);
    editor.PixelImageMouseMove(10 * 6, 10 * 6);
    editor.PixelImageMouseUp();
    // The highest bit of a row is column 0. Dragging over columns 9 and 10 of row 10 sets
    // 0x00400000 and 0x00200000, together 0x00600000.
    EXPECT_EQ(UserIconRow(*doc->UserIcon(10000), 10), (0x80000000u >> 9) | (0x80000000u >> 10));

    // Cancelled picture selection.
    editor.PictureRadioClick();
    editor.answer = 0;
    LastError = 0;
    editor.NewBtnClick();
    expectShownOnce(MessageTextForBox(2889));

    doc->Protected = true;
    LastError = 0;
    editor.ExportBtnClick();
    expectShownOnce(MessageTextForBox(16));
}

// The Icon Manager takes a picture from a folder named in any script: the picker's name is the file's
// (it once came back as reference text, and "NO PICTURE SELECTED" followed).
TEST_F(PropertyDialogsTest, IconManagerTakesPicturesFromFoldersOfAnyScript)
{
    QTemporaryDir dir;
    // The names are written as escapes, so the test does not depend on the encoding of the source.
    const QString folder = dir.filePath(QStringLiteral("\u0414\u043e\u043a\u0443\u043c\u0435\u043d\u0442\u0438/"
                                                       "\u041a\u0438\u0457\u0432 \u6771\u4eac"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString picture = folder + QStringLiteral("/\u0417\u043d\u0430\u043a \u00e9.bmp");
    QImage image(12, 12, QImage::Format_RGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(image.save(picture, "BMP"));
    // Answers the file dialog with the test's picture and keeps the previous handler. The lambda
    // refers to the local `picture`, so the old handler has to be back in place before this test
    // ends.
    const FileDialogHandler kept = SetFileDialogHandler(
        [&](const FileDialogRequest &) { return QStringList{picture}; });
    ScriptedIconEditor editor;
    editor.Start(doc.get(), true, 0, false, false);
    boxes.clear();
    LastError = 0;
    const std::int16_t before = doc->NumberOfPictures;
    editor.PictureRadioClick();
    editor.answer = 2; // from a file
    editor.NewBtnClick();
    SetFileDialogHandler(kept);
    // boxes[0] is evaluated only when the check fails, which is when a box exists.
    EXPECT_TRUE(boxes.empty()) << boxes[0];
    EXPECT_EQ(doc->NumberOfPictures, before + 1);
}

TEST_F(PropertyDialogsTest, IconListShowsEveryOfferedBuiltInIconThenTheDocuments)
{
    NewUserIcon(*doc);
    TIconEditor editor;
    editor.Start(doc.get(), false, 0, false, false);
    const std::vector<std::int16_t> &tiles = editor.IconTiles();
    ASSERT_FALSE(tiles.empty());
    // The document's single icon, 10000, comes after the built-in ones, whose numbers are lower.
    EXPECT_EQ(tiles.back(), 10000);
    EXPECT_TRUE(std::is_sorted(tiles.begin(), tiles.end()));
    // Clicking a tile selects its icon; clicking it again clears the selection.
    editor.ImageMouseDown(45, 5);
    EXPECT_EQ(editor.SelectedIconNum(), tiles[1]);
    editor.ImageMouseDown(45, 5);
    EXPECT_EQ(editor.SelectedIconNum(), 0);
}
