// Seeds of the help program's fuzz targets, written by its own writer:
//   fuzz_make_help_seeds <corpus folder>
// It links what the help program links and nothing of Quorvane's.
#include "SeedFolder.h"
#include "help/model/HelpDocument.h"
#include "help/storage/HelpFile.h"

#include <memory>
#include <string>

namespace {

std::string withPixels(const std::string &file, const std::string &sizeAndPixels)
{
    return file + std::string(1, '\0') + sizeAndPixels;
}

std::unique_ptr<HelpDocument> everyKindOfRecord()
{
    auto doc = std::make_unique<HelpDocument>();
    ResetHelpDocument(*doc);
    doc->GlobalLinkCount = 1;
    doc->GlobalLinksArray[1] = {QStringLiteral("caf\u00e9"), QStringLiteral("Orders")};
    doc->ConditionalCount = 1;
    doc->ConditionalNameArray[1] = "Pro";
    doc->ImageCount = 2;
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
    const std::string current = BuildHelpTree(*everyKindOfRecord())->WriteXMLToText();
    seed("HelpFile", "every-kind-of-record", withPixels(current, std::string("\x02\x01", 2) + "FF0000F[6]"));
    seed("HelpFile", "version-2-plain-texts",
         withPixels("<Tobrinel><General><Version>2</Version><TextSize>11</TextSize><TextFont>Arial</TextFont>"
                    "</General><Topics Count=\"1\"><Topic><Title>Plain</Title><Body>Text [B bold]</Body>"
                    "</Topic></Topics><Actions Count=\"1\"><Action><Title>Run</Title><LinuxAction>2</LinuxAction>"
                    "<LinuxEdit1>ls</LinuxEdit1></Action></Actions></Tobrinel>",
                    std::string("\x01\x01", 2) + "123456"));
    seed("HelpFile", "counts-and-damage",
         withPixels("<Tobrinel><General><Version>4</Version><Images Count=\"1\"><Image ID=\"3\" X=\"2\" Y=\"1\" "
                    "Background=\"false\">F[13]</Image></Images></General><Topics Count=\"3\"><Topic><Title>4100"
                    "</Title><TopicLinks Count=\"1\"><TopicLink><MatchingWord>4100</MatchingWord></TopicLink>"
                    "</TopicLinks></Topic><Topic><Level>x</Level></Topic></Topics></Tobrinel>",
                    std::string("\x02\x02", 2) + "F[6]]0[17]"));
}

} // namespace

int main(int argc, char **argv)
{
    if (!fuzz::startSeedWriter(argc, argv))
        return 2;
    helpFileSeeds();
    return 0;
}
