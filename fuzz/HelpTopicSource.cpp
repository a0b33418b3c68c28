// The source of a help document (its settings and one text file per topic) is written by hand and
// merged like code: any settings and topic texts read or are refused with their reasons, and a
// document built from them is written as a help file that reads back whole and the same.
//
// Input: "document.txt", then three topic files, parted by NULs.
#include "FuzzSupport.h"

#include "help/authoring/HelpSource.h"
#include "help/model/HelpDocument.h"
#include "help/storage/HelpFile.h"
#include "help/utilities/HelpMessages.h"

#include <QDir>
#include <QTemporaryDir>

#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    fuzz::setUp();
    const std::vector<std::string> parts = fuzz::fields(data, size, 4);
    QStringList errors;
    HelpSourceSettings settings;
    (void)ParseHelpSourceSettings(QString::fromUtf8(parts[0]), settings, errors);
    for (std::size_t t = 1; t < parts.size(); ++t) {
        HelpSourceTopic topic;
        const QString text = QString::fromUtf8(parts[t]);
        if (ParseHelpSourceTopic(text, QStringLiteral("a.topic"), topic, errors))
            (void)HelpSourceBody(topic.body, topic.file, errors);
    }

    QTemporaryDir folder;
    fuzz::require(folder.isValid(), "no scratch folder");
    fuzz::writeFile(folder.filePath(QStringLiteral("document.txt")).toStdString(), parts[0]);
    for (std::size_t t = 1; t < parts.size(); ++t)
        fuzz::writeFile(folder.filePath(QStringLiteral("%1.topic").arg(t)).toStdString(), parts[t]);
    auto doc = std::make_unique<HelpDocument>();
    ResetHelpDocument(*doc);
    errors.clear();
    if (BuildHelpDocumentFromSource(folder.path(), *doc, errors)) {
        fuzz::require(errors.isEmpty(), "a sound source with problems");
        const std::string written = BuildHelpTree(*doc)->WriteXMLToText();
        auto again = std::make_unique<HelpDocument>();
        ResetHelpDocument(*again);
        fuzz::require(ReadHelpText(*again, written) == HelpReadOutcome::Read,
                      "a document built from source does not read whole");
        fuzz::require(BuildHelpTree(*again)->WriteXMLToText() == written,
                      "a document built from source reads otherwise");
        (void)VerifyShippedHelpDocument(*again);
    }
    HelpError = 0;
    HelpCustomMessage.clear();
    return 0;
}
