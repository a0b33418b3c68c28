/*
 * Converts the properties texts of picture and list tags into records and back, and runs the
 * dialogs that edit them. Fields are known only by their number, so the reader and the writer of a
 * kind must keep the same order, and the numbers emptied in the edit functions must follow any
 * change to it. An edit reads the text, lets the dialog change the record, writes the text anew
 * and keeps a copy without the parts that belong to one tag as the start for the next new tag.
 */
#include "help/markup/HelpTagProperties.h"

#include "help/system/HelpSystem.h"
#include "help/utilities/HelpTextTools.h"
#include "platform/CodePage.h"

#include <QStringList>

namespace {

const QString kSep = QStringLiteral("//");

QString field(const QString &text, int n)
{
    return tobrinel::GetField(text, kSep, n);
}

std::string ansiField(const QString &text, int n)
{
    return platform::toCp1252(field(text, n));
}

// Text that is empty, not wholly a decimal number or too large for an int gives 0, so "12px" is 0
// and not 12.
int number(const QString &text)
{
    bool ok = false;
    const int value = text.toInt(&ok, 10);
    return ok ? value : 0;
}

// Only the number 1 is on; a missing field, "2" and "true" are off.
bool flag(const QString &text)
{
    return number(text) == 1;
}

QString flagText(bool on)
{
    return on ? QStringLiteral("1") : QStringLiteral("0");
}

QString ansi(const std::string &text)
{
    return platform::fromCp1252(text);
}

// A fonts or sizes field: exactly three parts give the Windows and Macintosh values, any other
// number of parts gives the first part for both.
std::pair<QString, QString> twoPlatforms(const QString &text)
{
    // "Arial;Geneva;" has three parts, the last one empty, and gives both fonts; "Arial;Geneva"
    // has two and gives Arial twice. Splitting an empty text still yields one part, so the first
    // index is valid.
    const QStringList parts = text.split(QLatin1Char(';'));
    if (parts.size() == 3)
        return {parts[0], parts[1]};
    return {parts[0], parts[0]};
}

} // namespace

// Accepts short texts: fields that are missing become zeros, off flags or the defaults below.
ImageProperties ParseImageProperties(const QString &text)
{
    ImageProperties p;
    p.Caption = UnescapeTagText(field(text, 1));
    p.PictureID = number(field(text, 2));
    // A missing, zero or negative style becomes 1.
    p.Style = std::max(1, number(field(text, 3)));
    // The first colour decides for the whole tag: when it is empty, colours, fonts, alignment,
    // margins and hotspots take fixed defaults, whatever the later fields hold.
    const bool styled = !field(text, 4).isEmpty();
    // Reads one caption line from six fields in a row: colour, fonts, sizes, bold, italic,
    // underline. Starting at 4 it uses 4 to 9, starting at 10 it uses 10 to 15.
    auto line = [&](int first, std::string &color, std::string &windowsFont, std::string &macFont,
                    std::int32_t &windowsSize, std::int32_t &macSize, bool &bold, bool &italic, bool &underline) {
        if (styled) {
            color = ansiField(text, first);
            const auto fonts = twoPlatforms(field(text, first + 1));
            windowsFont = platform::toCp1252(fonts.first);
            macFont = platform::toCp1252(fonts.second);
        } else {
            color = "Black";
            windowsFont = macFont = "Default";
        }
        // Sizes and flags are read even without a style, so in a short text they come out as 0 and
        // off.
        const auto sizes = twoPlatforms(field(text, first + 2));
        windowsSize = number(sizes.first);
        macSize = number(sizes.second);
        bold = flag(field(text, first + 3));
        italic = flag(field(text, first + 4));
        underline = flag(field(text, first + 5));
    };
    line(4, p.Color1, p.WindowsFont1, p.MacFont1, p.WindowsSize1, p.MacSize1, p.Bold1, p.Italic1, p.Underline1);
    line(10, p.Color2, p.WindowsFont2, p.MacFont2, p.WindowsSize2, p.MacSize2, p.Bold2, p.Italic2, p.Underline2);
    if (!styled) {
        p.Alignment = "Left";
        p.TopMargin = 10;
        p.LeftMargin = 0;
        p.BottomMargin = 10;
        p.RightMargin = 0;
        p.InsideMargin = 10;
        p.Hotspots.clear();
    } else {
        p.Alignment = ansiField(text, 16);
        p.TopMargin = number(field(text, 17));
        p.LeftMargin = number(field(text, 18));
        p.BottomMargin = number(field(text, 19));
        p.RightMargin = number(field(text, 20));
        p.InsideMargin = number(field(text, 21));
        // Taken as it stands, matching the writer, which does not escape this field either.
        p.Hotspots = field(text, 22);
    }
    return p;
}

// Writes 22 fields whose place in the list is the number the reader asks for. A record with an
// empty Color1 reads back as one without style and so loses its other settings.
QString ImagePropertiesToText(const ImageProperties &p)
{
    // Fonts end in a semicolon and sizes in ";0" so that each splits into the three parts
    // twoPlatforms needs: sizes 12 and 14 become "12;14;0". The third part is not read back.
    const QStringList fields = {
        EscapeTagText(p.Caption),
        QString::number(p.PictureID),
        QString::number(p.Style),
        ansi(p.Color1),
        ansi(p.WindowsFont1) + QLatin1Char(';') + ansi(p.MacFont1) + QLatin1Char(';'),
        QString::number(p.WindowsSize1) + QLatin1Char(';') + QString::number(p.MacSize1) + QStringLiteral(";0"),
        flagText(p.Bold1),
        flagText(p.Italic1),
        flagText(p.Underline1),
        ansi(p.Color2),
        ansi(p.WindowsFont2) + QLatin1Char(';') + ansi(p.MacFont2) + QLatin1Char(';'),
        QString::number(p.WindowsSize2) + QLatin1Char(';') + QString::number(p.MacSize2) + QStringLiteral(";0"),
        flagText(p.Bold2),
        flagText(p.Italic2),
        flagText(p.Underline2),
        ansi(p.Alignment),
        QString::number(p.TopMargin),
        QString::number(p.LeftMargin),
        QString::number(p.BottomMargin),
        QString::number(p.RightMargin),
        QString::number(p.InsideMargin),
        p.Hotspots,
    };
    return fields.join(kSep);
}

// The three texts each take four fields, starting at 3, 7 and 11: text, colour, bold, italic.
// There are no defaults here, so an empty text gives empty strings and flags that are off.
ListProperties ParseListProperties(const QString &text)
{
    ListProperties p;
    p.Bullet = ansiField(text, 1);
    p.BulletColor = ansiField(text, 2);
    p.Text1 = UnescapeTagText(field(text, 3));
    p.Color1 = ansiField(text, 4);
    p.Bold1 = flag(field(text, 5));
    p.Italic1 = flag(field(text, 6));
    p.Text2 = UnescapeTagText(field(text, 7));
    p.Color2 = ansiField(text, 8);
    p.Bold2 = flag(field(text, 9));
    p.Italic2 = flag(field(text, 10));
    p.Text3 = UnescapeTagText(field(text, 11));
    p.Color3 = ansiField(text, 12);
    p.Bold3 = flag(field(text, 13));
    p.Italic3 = flag(field(text, 14));
    p.LeadingBlank = flag(field(text, 15));
    p.InsideBlank = flag(field(text, 16));
    p.TrailingBlank = flag(field(text, 17));
    p.BackgroundColor = ansiField(text, 18);
    return p;
}

// The 18 entries stand in the order of the field numbers in ParseListProperties; one put in
// between would shift all that follow.
QString ListPropertiesToText(const ListProperties &p)
{
    const QStringList fields = {
        ansi(p.Bullet),
        ansi(p.BulletColor),
        EscapeTagText(p.Text1),
        ansi(p.Color1),
        flagText(p.Bold1),
        flagText(p.Italic1),
        EscapeTagText(p.Text2),
        ansi(p.Color2),
        flagText(p.Bold2),
        flagText(p.Italic2),
        EscapeTagText(p.Text3),
        ansi(p.Color3),
        flagText(p.Bold3),
        flagText(p.Italic3),
        flagText(p.LeadingBlank),
        flagText(p.InsideBlank),
        flagText(p.TrailingBlank),
        ansi(p.BackgroundColor),
    };
    return fields.join(kSep);
}

bool EditImageProperties(QString &text, ImagePropertiesDialog &dialog, RememberedTagProperties &remembered)
{
    // When the remembered text is empty too, the defaults of the parser fill the dialog.
    ImageProperties properties = ParseImageProperties(text.isEmpty() ? remembered.LastImageProperties : text);
    // Cancel leaves before anything is written, so neither the text nor the remembered settings
    // change.
    if (!dialog.run(properties))
        return false;
    text = ImagePropertiesToText(properties);
    // The remembered settings keep the ANSI rule: its free texts are emptied anyway.
    QString kept = platform::fromCp1252(platform::toCp1252(text));
    // Caption, picture number and hotspots belong to one picture. They are emptied in place, so
    // the other fields keep their numbers for the next parse.
    for (const int n : {1, 2, 22})
        kept = tobrinel::SetField(kept, kSep, n, QString());
    remembered.LastImageProperties = kept;
    return true;
}

bool EditListProperties(QString &text, ListPropertiesDialog &dialog, RememberedTagProperties &remembered)
{
    ListProperties properties = ParseListProperties(text.isEmpty() ? remembered.LastListProperties : text);
    if (!dialog.run(properties))
        return false;
    text = ListPropertiesToText(properties);
    // Needs no pass through the code page: once the three texts are emptied, what remains came
    // from 8-bit strings and flags.
    QString kept = text;
    // The three list texts; bullet, colours, styles and blank settings carry over to the next new
    // item.
    for (const int n : {3, 7, 11})
        kept = tobrinel::SetField(kept, kSep, n, QString());
    remembered.LastListProperties = kept;
    return true;
}
