/*
 * Checks that choosing a topic in the contents tree paints it on the page, and that a topic with a
 * malformed tag gives one message instead of a drawing. A two-topic document is written to a
 * temporary folder and opened through the form, then the tree's current item is moved and the page
 * picture is searched by pixel colour. Scripted message boxes count what the form reports.
 */
#include "help/model/HelpDocument.h"
#include "help/render/HelpRender.h"
#include "help/storage/HelpFile.h"
#include "help/window/THelpForm.h"
#include "platform/CodePage.h"
#include "runtime/messages/ScriptedMessageBoxes.h"

#include <QTemporaryDir>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <memory>

namespace helprenderwindowtest {

QString writeDocument(const QString &folder)
{
    auto doc = std::make_unique<HelpDocument>();
    ResetHelpDocument(*doc);
    doc->FileName = folder + QStringLiteral("/Drawn.tbnl");
    doc->TopicCount = 2;
    // Topics count from 1 and tree items from 0, so TopicArray[1] is chosen below as
    // topLevelItem(0).
    doc->TopicArray[1].Title = QStringLiteral("Styled");
    doc->TopicArray[1].Body = QStringLiteral("Plain and %B[bold] and %R[red] text.");
    doc->TopicArray[2].Title = QStringLiteral("Broken");
    doc->TopicArray[2].Body = QStringLiteral("Before %A[Run it//seven] after");
    EXPECT_EQ(WriteHelpFile(*doc), HelpSaveOutcome::Saved);
    return doc->FileName;
}

// Needs one pixel of exactly this colour, so blended glyph edges do not count.
bool hasColour(const QImage &image, const QColor &colour)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y) == colour)
                return true;
    return false;
}

TEST(HelpRenderWindow, ChoosingATopicDrawsIt)
{
    QTemporaryDir dir;
    const QString file = writeDocument(dir.path());
    ScriptedMessageBoxes boxes;
    THelpForm form;
    form.resize(800, 500);
    form.openDocument(file);
    auto *list = form.findChild<QTreeWidget *>(QStringLiteral("ContentsTreeView"));
    ASSERT_NE(list, nullptr);
    list->setCurrentItem(list->topLevelItem(0));
    const QImage &picture = form.contentsPage().picture;
    ASSERT_FALSE(picture.isNull());
    EXPECT_TRUE(hasColour(picture, QColor(255, 0, 0)));
    EXPECT_TRUE(form.contentsPage().printEnabled);
    EXPECT_EQ(boxes.count(), 0u);

    // A topic whose action tag has no number is not drawn, and the message names the topic and the tag.
    list->setCurrentItem(list->topLevelItem(1));
    ASSERT_EQ(boxes.count(), 1u);
    // A box may carry its text in either field, so both are joined before searching.
    const QString shown = platform::fromCp1252(boxes.last().text) + QString::fromStdString(boxes.last().utf8Text);
    EXPECT_TRUE(shown.contains(QStringLiteral("Broken"))) << shown.toStdString();
    EXPECT_TRUE(shown.contains(QStringLiteral("%A[Run it//seven]"))) << shown.toStdString();
    EXPECT_FALSE(hasColour(form.contentsPage().picture, QColor(0, 0, 0)));
}

} // namespace helprenderwindowtest
