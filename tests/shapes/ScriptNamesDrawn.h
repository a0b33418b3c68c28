#pragma once

// Names in every script for the shapes that wrap, cut and measure them: a letter the code page lacks
// is stored as its reference ("&#1108;"), and a shape works on the letters, never on that form.

#include "runtime/RecordingCanvas.h"

#include "platform/CodePage.h"

#include <QString>

#include <gtest/gtest.h>

namespace scriptnames {

inline const QString kNames[] = {
    QStringLiteral("\u041a\u043b\u0456\u0454\u043d\u0442 \u0437\u0430\u043c\u043e\u0432\u043b\u0435\u043d\u043d\u044f"
                   " \u041a\u0438\u0457\u0432"),
    QStringLiteral("\u03a0\u03b1\u03c1\u03b1\u03b3\u03b3\u03b5\u03bb\u03af\u03b1 \u03a0\u03b5\u03bb\u03ac\u03c4\u03b7"),
    QStringLiteral("\u9867\u5ba2\u6ce8\u6587\u7ba1\u7406\u6771\u4eac\u672c\u793e\u55b6\u696d\u90e8\u9580\u4e00\u89a7"),
    QStringLiteral("Plan \U0001F600 Kunde\U0001F600\U0001F600"),
    QStringLiteral("Caf\u00e9 J\u00f6rg Bestell\u00fcbersicht"),
};

// The widths (in the recording canvas's letters of 10 pixels) at which every name wraps.
inline const int kWidths[] = {60, 90, 130};

// The name, stored as the model stores it.
inline std::string stored(const QString &name)
{
    return platform::toCp1252(name);
}

// Every text the canvas drew, decoded, holds no reference (a cut one shows its digits and ";", a
// whole one its "&#"), and together they hold the name's letters in order: blanks and line breaks
// aside, nothing lost and nothing added inside it.
inline void expectDrawnOnTheLetters(const RecordingCanvas &canvas, const QString &name)
{
    QString joined;
    for (const std::string &text : canvas.texts) {
        const QString drawn = platform::fromCp1252(text);
        EXPECT_FALSE(drawn.contains(QStringLiteral("&#"))) << text;
        EXPECT_FALSE(drawn.contains(QLatin1Char(';'))) << text;
        joined += drawn;
    }
    QString letters = name;
    letters.remove(QLatin1Char(' '));
    joined.remove(QLatin1Char(' '));
    EXPECT_TRUE(joined.contains(letters)) << joined.toStdString() << " / " << letters.toStdString();
    EXPECT_GT(canvas.texts.size(), 1u) << "the name wraps at this width";
}

} // namespace scriptnames
