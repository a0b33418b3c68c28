/*
 * Checks that picture and list tag texts are parsed into property structs, written back to
 * "//"-separated text and edited through a dialog. The parsing tests feed in short or uneven texts
 * and check the fallback values, while the round-trip tests write a filled struct, parse it and
 * compare. The editing test replaces the real dialogs with scripted ones and passes one
 * RememberedTagProperties through successive calls, so its steps depend on their order: what the
 * first edit stores is what the next new tag starts from.
 */
#include "help/markup/HelpTagProperties.h"
#include "help/system/HelpSystem.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace helpmarkuppropertiestest {

TEST(HelpTagProperties, ShortPictureTextsTakeTheDefaults)
{
    // An empty text and texts of three fields both leave the later fields at their defaults. The
    // last text also shows that a style of 0 is read as 1.
    for (const QString &text : {QString(), QStringLiteral("Cap//5//1"), QStringLiteral("Cap//5//0")}) {
        const ImageProperties p = ParseImageProperties(text);
        EXPECT_EQ(p.Style, 1) << text.toStdString();
        EXPECT_EQ(p.Color1, "Black");
        EXPECT_EQ(p.Color2, "Black");
        EXPECT_EQ(p.WindowsFont1, "Default");
        EXPECT_EQ(p.MacFont2, "Default");
        EXPECT_EQ(p.WindowsSize1, 0);
        EXPECT_EQ(p.Alignment, "Left");
        // Top, bottom and inside margins default to 10, left and right to 0.
        EXPECT_EQ(std::vector<int>({p.TopMargin, p.LeftMargin, p.BottomMargin, p.RightMargin, p.InsideMargin}),
                  std::vector<int>({10, 0, 10, 0, 10}));
        EXPECT_FALSE(p.Bold1 || p.Italic1 || p.Underline1 || p.Bold2 || p.Italic2 || p.Underline2);
    }
    EXPECT_EQ(ParseImageProperties(QStringLiteral("Cap//5//1")).PictureID, 5);
    // A picture number that is not numeric reads as 0, and the negative style -3 falls back to 1,
    // just as 0 does.
    EXPECT_EQ(ParseImageProperties(QStringLiteral("Cap//x//-3")).PictureID, 0);
    EXPECT_EQ(ParseImageProperties(QStringLiteral("Cap//x//-3")).Style, 1);
}

TEST(HelpTagProperties, FontAndSizeFieldsOfOneTwoAndThreeParts)
{
    struct Case {
        const char *fonts;
        const char *sizes;
        std::string windowsFont, macFont;
        int windowsSize, macSize;
    };
    // The second part counts as the Mac value only when there are three parts. "Arial;Geneva;"
    // splits into "Arial", "Geneva" and an empty part, so Geneva is used; "Arial;Geneva" has two,
    // so the first part serves both systems. Sizes follow the same rule: "10;12;0" gives 10 and
    // 12, "10;12" gives 10 and 10.
    const std::vector<Case> cases = {
        {"Arial;Geneva;", "10;12;0", "Arial", "Geneva", 10, 12},
        {"Arial;Geneva", "10;12", "Arial", "Arial", 10, 10},
        {"Arial", "9", "Arial", "Arial", 9, 9},
    };
    for (const Case &c : cases) {
        // The last three fields, 1, 0 and 1, are bold, italic and underline of the first font.
        const QString text =
            QStringLiteral("c//1//2//Red//%1//%2//1//0//1").arg(QString::fromUtf8(c.fonts), QString::fromUtf8(c.sizes));
        const ImageProperties p = ParseImageProperties(text);
        EXPECT_EQ(p.WindowsFont1, c.windowsFont) << c.fonts;
        EXPECT_EQ(p.MacFont1, c.macFont) << c.fonts;
        EXPECT_EQ(p.WindowsSize1, c.windowsSize) << c.sizes;
        EXPECT_EQ(p.MacSize1, c.macSize) << c.sizes;
        EXPECT_EQ(p.Color1, "Red");
        EXPECT_TRUE(p.Bold1 && !p.Italic1 && p.Underline1);
    }
}

TEST(HelpTagProperties, PictureTextsRoundTripWithEscapesAndUnicode)
{
    ImageProperties p = ParseImageProperties(QString());
    p.Caption = QStringLiteral("a [b] c/d|\u4e2d\u6587 \u20ac \U0001F600");
    p.PictureID = 7;
    p.Style = 8;
    p.Color1 = "Blue";
    p.WindowsFont1 = "Arial";
    p.MacFont1 = "Geneva";
    p.WindowsSize1 = 10;
    p.MacSize1 = 12;
    p.Alignment = "Center";
    p.TopMargin = -5;
    p.Hotspots = QStringLiteral("1,2,3,4,5|6,7,8,9,1");
    const QString text = ImagePropertiesToText(p);
    // Brackets and slashes in the caption are escaped, so they can neither end the tag nor look
    // like a "//" separator. The "|" is written as it is.
    EXPECT_TRUE(text.startsWith(QStringLiteral("a &#$1b&#$2 c&#$3d|"))) << text.toStdString();
    // Fonts and sizes are written in the three-part form, without which the Mac values would be
    // lost on reading.
    EXPECT_TRUE(text.contains(QStringLiteral("//Arial;Geneva;//10;12;0//"))) << text.toStdString();
    EXPECT_TRUE(text.endsWith(QStringLiteral("//1,2,3,4,5|6,7,8,9,1")));
    const ImageProperties back = ParseImageProperties(text);
    EXPECT_EQ(back.Caption, p.Caption);
    EXPECT_EQ(back.Hotspots, p.Hotspots);
    // Comparing the second text with the first also covers fields not checked one by one, such as
    // the style and the negative top margin.
    EXPECT_EQ(ImagePropertiesToText(back), text);
}

TEST(HelpTagProperties, ListTextsReadWhatTheyHave)
{
    // Only four fields are given; the ones after them read as empty or false.
    const ListProperties few = ParseListProperties(QStringLiteral("Dot//Red//Head//Blue"));
    EXPECT_EQ(few.Bullet, "Dot");
    EXPECT_EQ(few.Text1, QStringLiteral("Head"));
    EXPECT_EQ(few.Color1, "Blue");
    EXPECT_TRUE(few.Text2.isEmpty() && few.Text3.isEmpty() && few.BackgroundColor.empty());
    EXPECT_FALSE(few.Bold1 || few.LeadingBlank || few.TrailingBlank);

    ListProperties p;
    p.Bullet = "Check";
    p.Text1 = QStringLiteral("[x] \u0141\u00f3d\u017a");
    p.Text3 = QStringLiteral("one|two/three");
    p.Bold3 = true;
    p.InsideBlank = true;
    p.BackgroundColor = "Off White";
    const QString text = ListPropertiesToText(p);
    // Empty fields are written too, so each value keeps its position: 18 fields although few were
    // set.
    EXPECT_EQ(tobrinel::CountFields(text, QStringLiteral("//")), 18);
    const ListProperties back = ParseListProperties(text);
    EXPECT_EQ(back.Text1, p.Text1);
    EXPECT_EQ(back.Text3, p.Text3);
    EXPECT_TRUE(back.Bold3 && back.InsideBlank && !back.Italic3);
    EXPECT_EQ(back.BackgroundColor, "Off White");
}

// Stands in for the two dialogs: records what it was shown and applies a change on OK.
class ScriptedImageDialog : public ImagePropertiesDialog {
public:
    bool ok = true;
    ImageProperties shown;
    std::function<void(ImageProperties &)> change;
    bool run(ImageProperties &properties) override
    {
        // Copied before the change is applied, so the tests see what the dialog was given and not
        // what it returned.
        shown = properties;
        if (ok && change)
            change(properties);
        return ok;
    }
};
class ScriptedListDialog : public ListPropertiesDialog {
public:
    bool ok = true;
    ListProperties shown;
    std::function<void(ListProperties &)> change;
    bool run(ListProperties &properties) override
    {
        shown = properties;
        if (ok && change)
            change(properties);
        return ok;
    }
};

TEST(HelpTagProperties, EditingRemembersTheSettingsWithoutTheFreeTexts)
{
    // Shared by all the edits below, for pictures and lists alike.
    RememberedTagProperties remembered;
    ScriptedImageDialog image;
    image.change = [](ImageProperties &p) {
        p.Caption = QStringLiteral("Caf\u00e9 \u4e2d");
        p.PictureID = 7;
        p.TopMargin = p.LeftMargin = p.BottomMargin = p.RightMargin = p.InsideMargin = 5;
        p.Hotspots = QStringLiteral("1,1,5,5,1");
    };
    QString tag;
    ASSERT_TRUE(EditImageProperties(tag, image, remembered));
    // With an empty tag and nothing remembered yet, the dialog starts from the parser's defaults.
    EXPECT_EQ(image.shown.PictureID, 0);
    EXPECT_EQ(image.shown.TopMargin, 10);
    EXPECT_EQ(ParseImageProperties(tag).Caption, QStringLiteral("Caf\u00e9 \u4e2d"));

    // A new tag starts from the remembered settings, without caption, picture or hotspots.
    QString fresh;
    // With no change set, the dialog confirms exactly what it was shown.
    image.change = nullptr;
    ASSERT_TRUE(EditImageProperties(fresh, image, remembered));
    EXPECT_TRUE(image.shown.Caption.isEmpty());
    EXPECT_EQ(image.shown.PictureID, 0);
    EXPECT_TRUE(image.shown.Hotspots.isEmpty());
    // The default left margin is 0, so 5 can only come from the first edit.
    EXPECT_EQ(image.shown.LeftMargin, 5);

    // An existing tag is edited from its own text; Cancel changes nothing.
    QString existing = tag;
    image.ok = false;
    EXPECT_FALSE(EditImageProperties(existing, image, remembered));
    EXPECT_EQ(existing, tag);
    // The remembered settings hold no picture, so 7 shows that the tag's own text was used.
    EXPECT_EQ(image.shown.PictureID, 7);

    ScriptedListDialog list;
    list.change = [](ListProperties &p) {
        p.Bullet = "Box";
        p.Text1 = QStringLiteral("\u4e2d");
        p.Text3 = QStringLiteral("a|b");
        p.TrailingBlank = true;
    };
    QString item;
    ASSERT_TRUE(EditListProperties(item, list, remembered));
    // The remembered list settings are themselves a tag text, so the same parser reads them back.
    const ListProperties kept = ParseListProperties(remembered.LastListProperties);
    EXPECT_EQ(kept.Bullet, "Box");
    EXPECT_TRUE(kept.TrailingBlank);
    EXPECT_TRUE(kept.Text1.isEmpty() && kept.Text3.isEmpty());
    EXPECT_EQ(ParseListProperties(item).Text1, QStringLiteral("\u4e2d"));
}

} // namespace helpmarkuppropertiestest
