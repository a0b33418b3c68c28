// Seeds of the help program's fuzz targets, written by its own writer:
//   fuzz_make_help_seeds <corpus folder>
// It links what the help program links and nothing of Quorvane's.
#include "SeedFolder.h"
#include "help/model/HelpDocument.h"
#include "help/storage/HelpFile.h"
#include "help/utilities/HelpOptions.h"

#include <QBuffer>
#include <QImage>

#include <tuple>

#include <memory>
#include <string>

namespace {

// Puts a single zero byte between the XML text and what follows it. In the calls below that is a
// width byte, a height byte and pixel text. The zero is built as std::string(1, '\0') because a
// "\0" literal converted from a C string would give an empty string.
std::string withPixels(const std::string &file, const std::string &sizeAndPixels)
{
    return file + std::string(1, '\0') + sizeAndPixels;
}

// Fills one document by hand. The counted arrays are used from index 1 here, so a count of 2 means
// slots 1 and 2, and each count must be kept equal to the slots filled. ResetHelpDocument runs
// first so the assignments land on a reset document.
std::unique_ptr<HelpDocument> everyKindOfRecord()
{
    auto doc = std::make_unique<HelpDocument>();
    ResetHelpDocument(*doc);
    doc->GlobalLinkCount = 1;
    doc->GlobalLinksArray[1] = {QStringLiteral("caf\u00e9"), QStringLiteral("Orders")};
    doc->ConditionalCount = 1;
    doc->ConditionalNameArray[1] = "Pro";
    doc->ImageCount = 2;
    // The pixel text uses digit runs, where F[6] means six F digits. Two by one pixels need 2 * 1
    // * 6 = 12 digits: FF0000 plus six more. The second image is 0[24], which is 2 * 2 * 6 digits.
    doc->ImagePixelStringArray[1] = "FF0000F[6]";
    doc->ImageWidths[1] = 2;
    doc->ImageHeights[1] = 1;
    doc->ImagePixelStringArray[2] = "0[24]";
    doc->ImageWidths[2] = doc->ImageHeights[2] = 2;
    doc->ImageBackgroundLoad[2] = true;
    doc->TopicCount = 2;
    doc->TopicArray[1].Title = QStringLiteral("Welcome");
    doc->TopicArray[1].ID = "Contents";
    doc->TopicArray[1].Condition = "Pro";
    doc->TopicArray[1].Body = QStringLiteral("See [@Orders] \u2192 [$1]");
    // The link's word and its target are both Orders, the title given to topic 2 below, so the
    // link has a topic to lead to.
    doc->TopicArray[1].TopicLinks[1] = {QStringLiteral("Orders"), QStringLiteral("Orders")};
    doc->TopicArray[1].Keywords[1] = QStringLiteral("start");
    doc->TopicArray[2].Title = QStringLiteral("Orders");
    doc->TopicArray[2].Level = 1;
    doc->ActionCount = 1;
    doc->ActionArray[1].Title = QStringLiteral("Site");
    doc->ActionArray[1].WindowsAction = 4;
    doc->ActionArray[1].WindowsEdit1 = QStringLiteral("https://example.org");
    doc->TableCount = 1;
    InitTable(doc->TableArray[1], 1, 1, 1);
    doc->TableArray[1].Rows[1].Columns[1].Text = QStringLiteral("Price");
    doc->CustomTagArray[2].TagName = "Note";
    doc->PreCompiledIndexWindows = {true, QStringLiteral("start|Welcome")};
    return doc;
}

void helpFileSeeds()
{
    const auto seed = fuzz::writeSeed;
    // The document and the tree are temporaries that live until this whole statement ends, so the
    // text is complete before either is destroyed.
    const std::string current = BuildHelpTree(*everyKindOfRecord())->WriteXMLToText();
    // The length 2 is passed so both size bytes are taken as they stand. They say 2 by 1, and the
    // pixel text after them again makes 12 digits.
    seed("HelpFile", "every-kind-of-record", withPixels(current, std::string("\x02\x01", 2) + "FF0000F[6]"));
    seed("HelpFile", "version-2-plain-texts",
         withPixels("<Tobrinel><General><Version>2</Version><TextSize>11</TextSize><TextFont>Arial</TextFont>"
                    "</General><Topics Count=\"1\"><Topic><Title>Plain</Title><Body>Text [B bold]</Body>"
                    "</Topic></Topics><Actions Count=\"1\"><Action><Title>Run</Title><LinuxAction>2</LinuxAction>"
                    "<LinuxEdit1>ls</LinuxEdit1></Action></Actions></Tobrinel>",
                    std::string("\x01\x01", 2) + "123456"));
    // Counts and contents disagree on purpose: three topics are announced and two follow, the
    // level is no number, and F[13] is one digit more than a 2 by 1 image needs. After the zero
    // byte, a 2 by 2 size needs 24 digits, but 6 + 17 gives 23, with a stray bracket between.
    seed("HelpFile", "counts-and-damage",
         withPixels("<Tobrinel><General><Version>4</Version><Images Count=\"1\"><Image ID=\"3\" X=\"2\" Y=\"1\" "
                    "Background=\"false\">F[13]</Image></Images></General><Topics Count=\"3\"><Topic><Title>4100"
                    "</Title><TopicLinks Count=\"1\"><TopicLink><MatchingWord>4100</MatchingWord></TopicLink>"
                    "</TopicLinks></Topic><Topic><Level>x</Level></Topic></Topics></Tobrinel>",
                    std::string("\x02\x02", 2) + "F[6]]0[17]"));
}

// Texts and files the help program takes from other programs and people: its control file and
// command line, parameter files, its preferences file, picture files and the source of a document.
void outsideInputSeeds()
{
    const auto seed = fuzz::writeSeed;
    // Commands end with a carriage return. One value holds an equals sign itself (A=B), one number
    // has letters behind it (12px), and the file command has a colon inside its path, so splitting
    // at the wrong separator shows up.
    seed("HelpControlText", "commands",
         fuzz::joinFields({"TobrinelWindow:Title=A=B\rTobrinelWindow:Top=120\rTobrinelWindow:Left=12px\r"
                           "TobrinelFile:C:\\Help\\Guide.tbnl=Setup\rTobrinelTopic:ReadParameterFile\rTobrinelGetFile\r"
                           "TobrinelGetTopic\rTobrinelWindow:Quit\r",
                           "Guide/Setup"}));
    seed("HelpControlText", "document-and-topic", fuzz::joinFields({"Guide\r\nSetup\r\n", "-Embedding"}));
    seed("HelpControlText", "topic", fuzz::joinFields({"READPARAMETERFILE", ""}));

    // The lines cover a value with a second equals sign, a name set twice, a line without a
    // separator and an empty value. The second field uses names that are set, one that is not, and
    // ends with an unpaired $$.
    seed("HelpParameterLines", "values",
         fuzz::joinFields({"$$Pro = true\rProduct = Quorvane = x\r$$Pro = FALSE\rno separator\rEmpty = \r",
                           "Run $$Product$$ from $$TobrinelFolder$$ or $$PromptForApplication$$ $$Missing$$ $$",
                           "Params.txt"}));
    seed("HelpParameterLines", "not-plain", fuzz::joinFields({"A = 1\r", "$$A$$$$A$$", "../etc/passwd"}));

    // Starts from the factory values and changes a few fields. These text lists start at index 0,
    // unlike the help document's arrays, and their counts are set by hand to match.
    AppOptionsRecType options = FactoryHelpOptions();
    options.LastOpenedDocument = "/srv/help/Guide";
    options.TextLineEnds = "Unix";
    options.FindTexts[0] = "order <total> & \"sum\"";
    options.FindCount = 1;
    // This is the single byte E9, which is not valid UTF-8 by itself, so the options writer has to
    // cope with text that is not UTF-8.
    options.ReplaceTexts[0] = "caf\xe9";
    options.ReplaceCount = 1;
    options.ExcludePicture = 1;
    seed("HelpOptionsFile", "options", HelpOptionsText(options));
    seed("HelpOptionsFile", "factory", HelpOptionsText(FactoryHelpOptions()));
    seed("HelpOptionsFile", "foreign", "<?xml version=\"1.0\"?>\r\n<SomethingElse/>\r\n");

    QImage picture(5, 3, QImage::Format_RGB32);
    // The factors keep the colour parts within a byte: x reaches 4, giving 200, and y reaches 2,
    // giving 160.
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(x, y, qRgb(x * 50, y * 80, 128));
    // The choice becomes the first byte of the seed. For the JPEG it is 2 | 0x80 = 0x82, which
    // sets the same high bit as the scaled-bmp seed further down.
    for (const auto &[name, format, choice] : {std::tuple{"bmp", "BMP", 0}, std::tuple{"jpg", "JPG", 2 | 0x80}}) {
        QByteArray bytes;
        // QBuffer writes straight into bytes without buffering of its own, so bytes can be read
        // while the buffer is still open. It must be declared after bytes, which it points to.
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        picture.save(&buffer, format);
        seed("HelpLibraryPictures", name, std::string(1, char(choice)) + bytes.toStdString());
    }
    QImage large(60, 50, QImage::Format_RGB32);
    large.fill(qRgb(10, 200, 30));
    QByteArray largeBytes;
    QBuffer largeBuffer(&largeBytes);
    largeBuffer.open(QIODevice::WriteOnly);
    large.save(&largeBuffer, "BMP");
    seed("HelpLibraryPictures", "scaled-bmp", std::string(1, char(0x80)) + largeBytes.toStdString());
    // A GIF of one pixel, and its trailer cut off.
    const std::string gif("GIF89a\x01\x00\x01\x00\x80\x00\x00\xff\x00\x00\x00\x00\x00,\x00\x00\x00\x00\x01\x00\x01\x00"
                          "\x00\x02\x02\x44\x01\x00;",
                          35);
    // The GIF text holds zero bytes, so it is built with its length of 35; without that it would
    // end at the first zero. The cut seed keeps 34 bytes.
    seed("HelpLibraryPictures", "gif", std::string(1, char(1)) + gif);
    seed("HelpLibraryPictures", "gif-cut", std::string(1, char(1)) + gif.substr(0, gif.size() - 1));

    // The first field holds the settings and each later field one topic, its header lines ended by
    // a blank line. The levels go 0, 1, 2, and the link name orders in the first topic stands for
    // the topic Orders.
    seed("HelpTopicSource", "document",
         fuzz::joinFields({"# settings\nFont: Arial\nSize: 10\nHeaderColor: Dark Blue\nCodeColor: Dark Green\n"
                           "ExpandContents: yes\nReadOnly: yes\nWindowWidth: 960\nWindowHeight: 680\n",
                           "Title: Welcome\nID: Contents\nLevel: 0\nIndex: contents; welcome\nLink: orders = Orders\n\n"
                           "# Welcome\n\nSee the %@[orders] and\nthe %B[bold] words.\n\n* a bullet that\n  goes on\n"
                           "- term :: text\n\n    example ] line\n",
                           "Title: Orders\nID: Orders\nLevel: 1\nAlias: sales = Orders\nCondition: $$Pro\n\nOrders "
                           "and %@[Welcome].\n",
                           "Title: Caf\xc3\xa9\nID: Cafe\nLevel: 2\n\n# Heading\n\nText.\n"}));
    // Several faults in one source: a size that is no number, an unknown setting, a first topic at
    // level 3, a topic without a title, a link to a topic that does not exist, a repeated title
    // and ID, and a link line without an equals sign.
    seed("HelpTopicSource", "faults",
         fuzz::joinFields({"Font: Arial\nSize: many\nUnknown: 1\n", "Title: A\nID: Other\nLevel: 3\n\nx\n",
                           "ID: A\n\n%@[Nowhere]\n",
                           "Title: A\nID: A\nLevel: 0\nLink: x\n\n    %B[tag in example]\n"}));
}

} // namespace

// startSeedWriter gets the command line before anything is written; when it refuses, the exit code
// is 2 and no seed function runs. The two seed functions share no state here, so their order is
// free.
int main(int argc, char **argv)
{
    if (!fuzz::startSeedWriter(argc, argv))
        return 2;
    helpFileSeeds();
    outsideInputSeeds();
    return 0;
}
