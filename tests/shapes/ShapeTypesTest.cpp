/*
 * Checks the built-in shape type table: tags, report keywords, families and classes for sample
 * codes, then the totals over the whole range.
 */
#include "shapes/base/ShapeTypes.h"

#include <gtest/gtest.h>

TEST(ShapeTypes, TagsAndKeywordsOfTheTable)
{
    struct Row {
        std::int16_t code;
        const char *tag;
        const char *keyword;
        ShapeFamily family;
    };
    // Tag and keyword are separate names and may cross: "Module" is the keyword of code 2 but the
    // tag of code 33, so a lookup that mixed them up would give the wrong code.
    const Row rows[] = {
        {1, "Caption", "Caption", ShapeFamily::Unattachable}, {2, "DesignModule", "Module", ShapeFamily::Node},
        {4, "Couple", "Couple", ShapeFamily::None},           {8, "Line", "Polygon", ShapeFamily::Line},
        {13, "Class", "Entity", ShapeFamily::Node},           {23, "Rect", "Rectangle", ShapeFamily::Unattachable},
        {26, "Text", "Text", ShapeFamily::Unattachable},      {28, "Table", "Organizer", ShapeFamily::Unattachable},
        {33, "Module", "SimpleModule", ShapeFamily::Node},    {37, "Resource", "Resource", ShapeFamily::Node},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.code);
        EXPECT_EQ(ShapeXmlTag(row.code), row.tag);
        EXPECT_EQ(ShapeTypeOfXmlTag(row.tag), row.code);
        EXPECT_EQ(ShapeTypeKeywordText(row.code), row.keyword);
        EXPECT_EQ(ShapeFamilyOf(row.code), row.family);
    }
    for (std::int16_t code : {0, 5, 38, -1}) {
        EXPECT_EQ(ShapeXmlTag(code), "");
        EXPECT_FALSE(ShapeTypeHasClass(code));
    }
    EXPECT_FALSE(ShapeTypeHasClass(23));
    EXPECT_EQ(ShapeTypeOfXmlTag("caption"), 0) << "tags match exactly";
}

TEST(ShapeTypes, ThirtySixTagsAndThirtyFiveClasses)
{
    int tags = 0;
    int classes = 0;
    // Code 23 has a tag but no class, which accounts for the difference of one between the totals.
    // A new built-in row changes these numbers.
    for (std::int16_t code = 0; code <= 40; ++code) {
        tags += ShapeXmlTag(code).empty() ? 0 : 1;
        classes += ShapeTypeHasClass(code) ? 1 : 0;
    }
    EXPECT_EQ(tags, 36);
    EXPECT_EQ(classes, 35);
}
