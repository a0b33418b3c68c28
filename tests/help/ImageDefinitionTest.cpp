/*
 * Checks how the clickable areas of a help picture are stored, listed, scaled and edited, first
 * through the conversion functions and then through the hotspot dialog and the picture definition
 * dialog. A hotspot is stored as top, left, bottom, right and action number, while the list shows
 * the action's title in place of the number, so each edit passes through a conversion in both
 * directions. The dialogs are driven without being shown, by setting their widgets and calling
 * their handlers. Callbacks stand in for the picture library and the nested hotspot dialog.
 */
#include "help/dialogs/Hotspots.h"
#include "help/dialogs/THotspotDlg.h"
#include "help/dialogs/TImageDefnDlg.h"
#include "help/model/HelpDocument.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>

#include <gtest/gtest.h>

namespace imagedefinitiontest {

// Actions 1 "Go", 2 "Next", 3 "Go", 4 deleted (no title), 5 "Back, then on"; a 120 by 80 picture 1.
HelpDocument hotspotDocument()
{
    HelpDocument doc;
    // The count includes action 4, which has no title. A deleted action keeps its number so that
    // the numbers after it stay valid.
    doc.ActionCount = 5;
    doc.ActionArray[1].Title = QStringLiteral("Go");
    doc.ActionArray[2].Title = QStringLiteral("Next");
    doc.ActionArray[3].Title = QStringLiteral("Go");
    doc.ActionArray[5].Title = QStringLiteral("Back, then on");
    QImage picture(120, 80, QImage::Format_RGB32);
    picture.fill(Qt::green);
    doc.ImageCount = 2;
    doc.ImageBitmaps[1] = picture;
    doc.ImagePixelStringArray[1] = "x";
    doc.ImageWidths[1] = 120;
    doc.ImageHeights[1] = 80;
    // Picture 2 still waits for the loader: its stored size is known, its bitmap is not there.
    doc.ImagePixelStringArray[2] = "x";
    doc.ImageWidths[2] = 300;
    doc.ImageHeights[2] = 150;
    doc.ImageBackgroundLoad[2] = true;
    return doc;
}

TEST(ImageDefinition, HotspotTextsBecomeListLinesAndComeBack)
{
    const HelpDocument doc = hotspotDocument();
    struct Case {
        const char *name;
        // The text is the stored form, line is what the list shows for it, and back is the stored
        // form made from that line again.
        QString text, line, back;
    } const cases[] = {
        {"action title", "5,10,40,90,2", "5,10,40,90,Next", "5,10,40,90,2"},
        {"deleted action", "5,10,40,90,4", "5,10,40,90,No Action", ""},
        {"number outside the table", "1,2,3,4,9", "1,2,3,4,No Action", ""},
        {"shared title: the highest number", "0,0,8,8,1", "0,0,8,8,Go", "0,0,8,8,3"},
        {"title with a comma", "0,0,4,6,5", "0,0,4,6,Back, then on", "0,0,4,6,5"},
        {"fields that are no numbers", "a,2,b,4,2", "0,2,0,4,Next", "0,2,0,4,2"},
    };
    for (const Case &c : cases) {
        // Only the first four commas separate fields, so a title may contain commas itself. Fields
        // that are no numbers become 0, and a line with No Action yields nothing on the way back.
        const QStringList lines = HotspotTextToLines(doc, c.text);
        ASSERT_EQ(lines.size(), 1) << c.name;
        EXPECT_EQ(lines.front(), c.line) << c.name;
        EXPECT_EQ(HotspotLinesToText(doc, lines), c.back) << c.name;
    }
    EXPECT_TRUE(HotspotTextToLines(doc, QString()).isEmpty());
    // Hotspots are joined by "|". Action 1 comes back as 3, because both are titled Go and the
    // highest number wins; 2 is unchanged; the hotspot for the untitled action 4 is dropped.
    EXPECT_EQ(HotspotLinesToText(doc, HotspotTextToLines(doc, "0,0,40,60,1|10,70,50,120,2|1,1,2,2,4")),
              QStringLiteral("0,0,40,60,3|10,70,50,120,2"));
}

TEST(ImageDefinition, HotspotFramesAndTheMouseUseThePicturesStoredSize)
{
    HotspotLine line = ParseHotspotLine(QStringLiteral("0,0,40,60,Go"));
    EXPECT_EQ(HotspotFrame(line, 120, 80).topLeft(), QPoint(0, 0));
    // Frames are drawn on a canvas of 200 by 200 whatever the picture's size. Bottom 40 of 80 and
    // right 60 of 120 are both half way, hence 100.
    EXPECT_EQ(HotspotFrame(line, 120, 80).bottomRight(), QPoint(100, 100));
    // The fifth field is missing, which gives an empty title and not an error. The same line is
    // used below with a size of 0, which then counts as 1: 7*200 is 1400 and 10*200 is 2000.
    line = ParseHotspotLine(QStringLiteral("10,7,33,50"));
    EXPECT_EQ(line.title, QString());
    EXPECT_EQ(HotspotFrame(line, 120, 80).topLeft(), QPoint(11, 25)); // 7*200/120, 10*200/80
    // The way back from canvas to picture also rounds down: 199*120/200 is 119.4 and gives 119,
    // and 100*80/200 is exactly 40.
    EXPECT_EQ(HotspotCanvasToPicture({199, 100}, 120, 80), QPoint(119, 40));
    // A picture without a size does not divide by nothing.
    EXPECT_EQ(HotspotFrame(line, 0, 0).topLeft(), QPoint(1400, 2000));
}

TEST(ImageDefinition, TheHotspotDialogEditsLinesAndDropsNoActionAtOK)
{
    const HelpDocument doc = hotspotDocument();
    THotspotDlg dlg(doc);
    dlg.SetUp(1, QStringLiteral("5,10,40,90,2|1,1,2,2,4"));
    ASSERT_EQ(dlg.HotspotList->count(), 2);
    // The limits follow the picture: vertical edges stop at its height, 80, and horizontal ones at
    // its width, 120.
    EXPECT_EQ(dlg.BottomEdit->maximum(), 80);
    EXPECT_EQ(dlg.RightEdit->maximum(), 120);
    EXPECT_EQ(dlg.HorizontalLabel->text(), QStringLiteral("Horizontal: 120"));
    EXPECT_FALSE(dlg.TopEdit->isVisibleTo(&dlg));
    EXPECT_FALSE(dlg.DeleteBtn->isEnabled());
    QStringList actions;
    for (int i = 0; i < dlg.ActionComboBox->count(); ++i)
        actions << dlg.ActionComboBox->itemText(i);
    // No Action takes index 0 and the untitled action 4 is skipped, so an index in this box is not
    // an action number: index 4 is action 5.
    EXPECT_EQ(actions, (QStringList{"No Action", "Go", "Next", "Go", "Back, then on"}));

    dlg.HotspotList->setCurrentRow(0);
    EXPECT_TRUE(dlg.TopEdit->isVisibleTo(&dlg));
    EXPECT_EQ(dlg.ActionComboBox->currentText(), QStringLiteral("Next"));
    // Changes go straight into the selected line of the list, so there is no separate step to
    // apply them.
    dlg.TopEdit->setValue(7);
    dlg.ActionComboBox->setCurrentIndex(4);
    EXPECT_EQ(dlg.HotspotList->item(0)->text(), QStringLiteral("7,10,40,90,Back, then on"));

    // A new hotspot covers the whole picture, has no action yet and becomes the selected line,
    // ready to be edited.
    dlg.AddBtnClick();
    ASSERT_EQ(dlg.HotspotList->count(), 3);
    EXPECT_EQ(dlg.HotspotList->item(2)->text(), QStringLiteral("0,0,80,120,No Action"));
    EXPECT_EQ(dlg.HotspotList->currentRow(), 2);
    const QRect frame = HotspotFrame(ParseHotspotLine(dlg.HotspotList->item(2)->text()), 120, 80);
    EXPECT_EQ(frame.topLeft(), QPoint(0, 0));
    EXPECT_EQ(frame.bottomRight(), QPoint(200, 200));
    // Index 1 is the first Go, action 1. The list keeps only the title, so the result below has
    // action 3.
    dlg.ActionComboBox->setCurrentIndex(1);
    dlg.HotspotList->setCurrentRow(1);
    dlg.DeleteBtnClick();
    EXPECT_EQ(dlg.HotspotList->count(), 2);
    // Deleting leaves no line selected, which disables the button until another one is chosen.
    EXPECT_FALSE(dlg.DeleteBtn->isEnabled());

    dlg.OKBtnClick();
    EXPECT_EQ(dlg.hotspots(), QStringLiteral("7,10,40,90,5|0,0,80,120,3"));
}

TEST(ImageDefinition, APictureStillLoadingIsEditedByItsStoredSize)
{
    const HelpDocument doc = hotspotDocument();
    THotspotDlg dlg(doc);
    dlg.SetUp(2, QString());
    // The bitmap of picture 2 is not there, so these sizes can come only from ImageWidths and
    // ImageHeights.
    EXPECT_EQ(dlg.pictureWidth(), 300);
    EXPECT_EQ(dlg.pictureHeight(), 150);
    EXPECT_EQ(dlg.BottomEdit->maximum(), 150);
    dlg.AddBtnClick();
    EXPECT_EQ(dlg.HotspotList->item(0)->text(), QStringLiteral("0,0,150,300,No Action"));
    // The middle of the canvas is the middle of the picture: 100*300/200 is 150 and 100*150/200 is
    // 75.
    dlg.ImageCanvasMouseMove({100, 100});
    EXPECT_EQ(dlg.HorizontalLabel->text(), QStringLiteral("Horizontal: 150"));
    EXPECT_EQ(dlg.VerticalLabel->text(), QStringLiteral("Vertical: 75"));

    // No picture at all: the edits reach 1000 and nothing is divided by nothing.
    THotspotDlg none(doc);
    // Number 0 stands for no picture. The hotspots are still loaded, and they come back unchanged
    // after a mouse move, a selection and OK.
    none.SetUp(0, QStringLiteral("1,2,3,4,2"));
    EXPECT_EQ(none.TopEdit->maximum(), 1000);
    none.ImageCanvasMouseMove({50, 50});
    none.HotspotList->setCurrentRow(0);
    none.OKBtnClick();
    EXPECT_EQ(none.hotspots(), QStringLiteral("1,2,3,4,2"));
}

TEST(ImageDefinition, TheDialogIsFilledAndReadBack)
{
    HelpDocument doc = hotspotDocument();
    ImageProperties p;
    // The "|" separates caption lines in storage and becomes a line break in the editor. The
    // accented letter checks that text outside ASCII survives the round trip.
    p.Caption = QStringLiteral("First line|Second \u00e9 line");
    p.PictureID = 1;
    p.Style = 7;
    p.Color1 = "Red";
    p.Color2 = "No Such Colour";
    // A font that is not installed must be kept as it is, or opening the definition on another
    // machine would change it. An unknown colour, by contrast, falls back to Black.
    p.WindowsFont1 = "Some Font Nobody Has";
    p.WindowsSize1 = 14;
    p.WindowsSize2 = 0;
    p.MacFont1 = "Geneva";
    p.MacSize1 = 0;
    p.MacSize2 = 12;
    p.Alignment = "Right";
    p.Bold1 = true;
    p.Underline2 = true;
    p.TopMargin = -3;
    p.InsideMargin = 12;
    p.Hotspots = QStringLiteral("0,0,40,60,2");

    TImageDefnDlg dlg(doc);
    dlg.Fill(p);
    EXPECT_EQ(dlg.CaptionEdit->toPlainText(), QStringLiteral("First line\nSecond \u00e9 line"));
    EXPECT_EQ(dlg.IDLabel->text(), QStringLiteral("Picture ID = 1"));
    EXPECT_TRUE(dlg.HotspotBtn->isVisibleTo(&dlg));
    // Styles are counted from 1 and the buttons from 0, so style 7 is button 6.
    EXPECT_TRUE(dlg.StyleBtns[6]->isChecked());
    EXPECT_EQ(dlg.Color2Popup->currentText(), QStringLiteral("Black")); // a name the list lacks
    EXPECT_EQ(dlg.MacSize1->text(), QStringLiteral("Default"));
    // Filling did not propose Macintosh fonts.
    EXPECT_EQ(dlg.MacFont1->text(), QStringLiteral("Geneva"));

    ImageProperties expected = p;
    expected.Color2 = "Black";
    // Reading starts from empty properties and not from p, so a value that matches below must have
    // come from the dialog.
    const ImageProperties back = dlg.Read(ImageProperties{});
    EXPECT_EQ(back.Caption, p.Caption);
    EXPECT_EQ(back.Color1, "Red");
    EXPECT_EQ(back.Color2, "Black");
    EXPECT_EQ(back.WindowsFont1, p.WindowsFont1);
    EXPECT_EQ(back.WindowsSize1, 14);
    EXPECT_EQ(back.MacSize2, 12);
    EXPECT_EQ(back.Alignment, "Right");
    EXPECT_TRUE(back.Bold1);
    EXPECT_TRUE(back.Underline2);
    EXPECT_EQ(back.TopMargin, -3);
    EXPECT_EQ(back.InsideMargin, 12);
    EXPECT_EQ(back.Style, 7);
    EXPECT_EQ(back.PictureID, 1);
    EXPECT_EQ(back.Hotspots, p.Hotspots);

    // Choosing a Windows font proposes it for the Macintosh; so does a size.
    dlg.FontNamePopup->setCurrentIndex(0);
    // The first entry of the font list is proposed as Default, replacing the Geneva that was
    // filled in.
    EXPECT_EQ(dlg.MacFont1->text(), QStringLiteral("Default"));
    dlg.FontSize2Popup->setCurrentText(QStringLiteral("20"));
    EXPECT_EQ(dlg.MacSize2->text(), QStringLiteral("20"));

    // The style buttons are one group; none down gives the default.
    dlg.SetStyle(3);
    // The argument is only the value to use when no button is down. Style 3 is set, so the 1 is
    // ignored; after SetStyle(0) the 5 is returned.
    EXPECT_EQ(dlg.GetStyle(1), 3);
    EXPECT_FALSE(dlg.StyleBtns[6]->isChecked());
    dlg.SetStyle(0);
    EXPECT_EQ(dlg.GetStyle(5), 5);
}

TEST(ImageDefinition, ThePictureComesFromTheLibraryAndTheHotspotsFromTheirDialog)
{
    HelpDocument doc = hotspotDocument();
    TImageDefnDlg dlg(doc);
    dlg.Fill(ImageProperties{});
    EXPECT_FALSE(dlg.HotspotBtn->isVisibleTo(&dlg));
    EXPECT_TRUE(dlg.IDLabel->text().isEmpty());

    // The start value of -1 cannot be a picture number, so the 0 found later proves that the
    // chooser was called and was given the current picture.
    int preselected = -1;
    // The chooser gets the picture's number by reference and returns whether a choice was made. On
    // false, whatever it left in the number is disregarded.
    dlg.setLibraryChooser([&](int &number) {
        preselected = number;
        number = 0; // Done with nothing selected: the picture stays
        return false;
    });
    dlg.ImageCanvasClick();
    EXPECT_EQ(preselected, 0);
    EXPECT_EQ(dlg.pictureNumber(), 0);
    EXPECT_FALSE(dlg.HotspotBtn->isVisibleTo(&dlg));

    dlg.setLibraryChooser([](int &number) {
        number = 2;
        return true;
    });
    dlg.ImageCanvasClick();
    EXPECT_EQ(dlg.pictureNumber(), 2);
    EXPECT_EQ(dlg.IDLabel->text(), QStringLiteral("Picture ID = 2"));
    EXPECT_TRUE(dlg.HotspotBtn->isVisibleTo(&dlg));

    int hotspotPicture = 0;
    dlg.setHotspotEditor([&](int picture, QString &text) {
        hotspotPicture = picture;
        text = QStringLiteral("1,1,5,5,2");
        return true;
    });
    dlg.HotspotBtnClick();
    EXPECT_EQ(hotspotPicture, 2);
    EXPECT_EQ(dlg.hotspots(), QStringLiteral("1,1,5,5,2"));
    // The editor changes the text before it returns false, so the check that follows shows that a
    // cancelled edit does not reach the dialog's own hotspots.
    dlg.setHotspotEditor([](int, QString &text) {
        text = QStringLiteral("changed then cancelled");
        return false;
    });
    dlg.HotspotBtnClick();
    EXPECT_EQ(dlg.hotspots(), QStringLiteral("1,1,5,5,2"));
}

} // namespace imagedefinitiontest
