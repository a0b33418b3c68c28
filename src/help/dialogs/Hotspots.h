#pragma once

#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>

struct HelpDocument;

// The hotspots of a picture as the Hotspot dialog works on them. Stored, they are one text of
// hotspots joined by "|", each "top,left,bottom,right,action number"; listed, each is a line whose
// fifth part is the action's title, or "No Action".

// The title a hotspot shows for action `n`: its title, or "No Action" for a number outside the
// table or an action without a title.
QString HotspotActionTitle(const HelpDocument &doc, int n);

// One listed hotspot. The first four fields are the numbers (0 for one that is not a number) and
// the rest of the line is the title, so a title may hold ",".
struct HotspotLine {
    int top = 0, left = 0, bottom = 0, right = 0;
    QString title;
};
HotspotLine ParseHotspotLine(const QString &line);
QString HotspotLineText(const HotspotLine &line);

// The stored text as list lines.
QStringList HotspotTextToLines(const HelpDocument &doc, const QString &text);
// The list lines back to the stored text: each title stands for the highest-numbered action with
// exactly that title; a line whose title names no action ("No Action" among them) is left out.
QString HotspotLinesToText(const HelpDocument &doc, const QStringList &lines);

// The canvas the picture is stretched over, and where a hotspot of a width x height picture is
// framed on it (values truncated toward zero). A size below 1 counts as 1.
constexpr int kHotspotCanvas = 200;
QRect HotspotFrame(const HotspotLine &line, int width, int height);
// The picture coordinate under a canvas point.
QPoint HotspotCanvasToPicture(QPoint canvas, int width, int height);
