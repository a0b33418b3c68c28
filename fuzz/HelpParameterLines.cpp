// The parameter file of a help document is a text beside the program that anyone may edit: any
// lines fill the table within its capacity, any text has its parameter words replaced to an end,
// and a document naming any file reads only a plain name in the program's folder.
//
// Input: the parameter file's text, a text whose words are replaced, and the file name the
// document gives, parted by NULs.
#include "FuzzSupport.h"

#include "help/control/HelpParameters.h"
#include "help/model/HelpDocument.h"
#include "help/model/HelpViewState.h"
#include "help/utilities/HelpMessages.h"
#include "platform/CodePage.h"

#include <QDir>

#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    fuzz::setUp();
    static const QString folder = [] {
        const QString path = QString::fromStdString(fuzz::scratchFile("program"));
        QDir().mkpath(path);
        return path;
    }();
    const std::vector<std::string> parts = fuzz::fields(data, size, 3);
    auto view = std::make_unique<HelpViewState>();
    ParseParameterLines(parts[0], *view);
    fuzz::require(view->ParameterCount >= 0 && view->ParameterCount <= kMaxParameters, "a table past its capacity");

    ParameterSources sources;
    sources.programFolder = folder;
    sources.promptForApplication = [] { return QStringLiteral("/usr/bin/true"); };
    const QString text = QString::fromLatin1(parts[1].data(), qsizetype(parts[1].size()));
    const QString replaced = ReplaceParameters(text, *view, sources);
    if (!text.contains(QLatin1String("$$")))
        fuzz::require(replaced == text, "a text without parameter words changed");
    for (int n = 1; n <= view->ParameterCount && n <= 20; ++n) {
        std::string value;
        fuzz::require(GetParameterValue(*view, view->ParameterNames[std::size_t(n)], value),
                      "a parameter not found by its name");
    }

    // The file as a document names it.
    auto doc = std::make_unique<HelpDocument>();
    ResetHelpDocument(*doc);
    doc->ParameterFile = parts[2];
    const bool plain = IsPlainParameterFileName(parts[2]);
    const QString file = QDir(folder).filePath(platform::fromCp1252(parts[2]));
    const bool written = plain && parts[2].size() <= 100 && QFile(file).open(QIODevice::WriteOnly);
    if (written)
        fuzz::writeFile(file.toStdString(), parts[0]);
    doc->ConditionalCount = 2;
    doc->ConditionalNameArray[1] = "$$Pro";
    doc->ConditionalNameArray[2] = "Plain";
    auto read = std::make_unique<HelpViewState>();
    (void)ReadParameterFile(*doc, *read, folder);
    if (!plain)
        fuzz::require(read->ParameterCount == 0, "a file read that is no plain name in the program's folder");
    if (written)
        QFile::remove(file);
    HelpError = 0;
    HelpCustomMessage.clear();
    return 0;
}
