/*
 * Converts picture hotspots between their stored text, the lines shown for editing and frames on a
 * drawing canvas. The stored text separates hotspots by "|" and ends each with an action number; a
 * line ends with that action's title instead, so both directions look it up in the document.
 * Coordinates come in the order top, left, bottom, right throughout the texts. Frames are scaled
 * from picture size to a canvas of kHotspotCanvas a side, and points back again.
 */
#include "help/dialogs/Hotspots.h"

#include "help/model/HelpDocument.h"
#include "help/storage/HelpCodecs.h"

#include <algorithm>

namespace {

const QString &noAction()
{
    // Static, so the reference returned stays valid after the call.
    static const QString text = QStringLiteral("No Action");
    return text;
}

int actionCount(const HelpDocument &doc)
{
    return std::clamp(doc.ActionCount, 0, kMaxActions);
}

} // namespace

QString HotspotActionTitle(const HelpDocument &doc, int n)
{
    if (n < 1 || n > actionCount(doc) || doc.ActionArray[n].Title.isEmpty())
        return noAction();
    return doc.ActionArray[n].Title;
}

HotspotLine ParseHotspotLine(const QString &line)
{
    HotspotLine parsed;
    int *numbers[] = {&parsed.top, &parsed.left, &parsed.bottom, &parsed.right};
    qsizetype from = 0;
    for (int *number : numbers) {
        const qsizetype comma = line.indexOf(QLatin1Char(','), from);
        const QString field = line.mid(from, comma < 0 ? -1 : comma - from);
        *number = tbnl::StrToIntOrZero(field);
        // A line with too few commas ends here: the numbers not reached keep their initial values
        // and the title is empty.
        if (comma < 0) {
            from = line.size();
            break;
        }
        from = comma + 1;
    }
    // Only four commas are used up, so "10,20,30,40,Stop, then go" keeps the title "Stop, then
    // go".
    parsed.title = from < line.size() ? line.mid(from) : QString();
    return parsed;
}

QString HotspotLineText(const HotspotLine &line)
{
    return QStringLiteral("%1,%2,%3,%4,").arg(line.top).arg(line.left).arg(line.bottom).arg(line.right) + line.title;
}

QStringList HotspotTextToLines(const HelpDocument &doc, const QString &text)
{
    QStringList lines;
    // Splitting an empty string gives one empty part, which would become a hotspot of zeros.
    if (text.isEmpty())
        return lines;
    for (const QString &hotspot : text.split(QLatin1Char('|'))) {
        const QStringList fields = hotspot.split(QLatin1Char(','));
        HotspotLine line;
        int *numbers[] = {&line.top, &line.left, &line.bottom, &line.right};
        // Fields that are absent count as 0, so "1,2" gives top 1, left 2 and 0 for the rest.
        for (int k = 0; k < 4; ++k)
            *numbers[k] = k < fields.size() ? tbnl::StrToIntOrZero(fields[k]) : 0;
        line.title = HotspotActionTitle(doc, fields.size() > 4 ? tbnl::StrToIntOrZero(fields[4]) : 0);
        lines << HotspotLineText(line);
    }
    return lines;
}

QString HotspotLinesToText(const HelpDocument &doc, const QStringList &lines)
{
    QStringList kept;
    const int count = actionCount(doc);
    for (const QString &text : lines) {
        HotspotLine line = ParseHotspotLine(text);
        int action = 0;
        // Runs downwards and ends at the first match, so of two actions with one title the higher
        // number is stored.
        for (int n = count; n >= 1 && action == 0; --n)
            if (!doc.ActionArray[n].Title.isEmpty() && doc.ActionArray[n].Title == line.title)
                action = n;
        // A line whose title belongs to no action is left out of the stored text.
        if (action == 0)
            continue;
        kept << QStringLiteral("%1,%2,%3,%4,%5")
                    .arg(line.top)
                    .arg(line.left)
                    .arg(line.bottom)
                    .arg(line.right)
                    .arg(action);
    }
    return kept.join(QLatin1Char('|'));
}

QRect HotspotFrame(const HotspotLine &line, int width, int height)
{
    // At least 1, so an empty picture causes no division by zero; 64 bits keep the products below
    // from overflowing.
    const qint64 w = std::max(1, width);
    const qint64 h = std::max(1, height);
    const QPoint topLeft(static_cast<int>(qint64(line.left) * kHotspotCanvas / w),
                         static_cast<int>(qint64(line.top) * kHotspotCanvas / h));
    const QPoint bottomRight(static_cast<int>(qint64(line.right) * kHotspotCanvas / w),
                             static_cast<int>(qint64(line.bottom) * kHotspotCanvas / h));
    // QRect counts the bottom right point as inside, so the width is right - left + 1.
    return QRect(topLeft, bottomRight);
}

QPoint HotspotCanvasToPicture(QPoint canvas, int width, int height)
{
    // Multiplies before dividing, since dividing first would lose the fraction. Both directions
    // truncate, so a point converted there and back can land slightly nearer to 0.
    return QPoint(static_cast<int>(qint64(canvas.x()) * std::max(1, width) / kHotspotCanvas),
                  static_cast<int>(qint64(canvas.y()) * std::max(1, height) / kHotspotCanvas));
}
