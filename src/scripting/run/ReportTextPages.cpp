// The steps of a report run around its text pages and referenced documents: the pages of the
// files that entries link to, and the documents the dictionary references opened before the run.
#include "app/core/AppGlobals.h"
#include "app/core/TApp.h"
#include "app/core/TFrameForm.h"
#include "app/core/TCodeDoc.h"
#include "app/documents/DocumentPaths.h"
#include "app/options/AppOptions.h"
#include "app/search/ProjectFileSearch.h"
#include "app/tools/ToolReportFolder.h"
#include "dictionary/current/CodeKeys.h"
#include "dictionary/files/EntryFiles.h"
#include "dictionary/document/TDictDoc.h"
#include "platform/CodePage.h"
#include "platform/LocalPath.h"
#include "runtime/files/ExchangeText.h"
#include "runtime/messages/MsgB.h"
#include "runtime/text/ReportText.h"
#include "scripting/output/ReportOutput.h"
#include "runtime/options/RuntimeOptions.h"
#include "runtime/dialogs/ProgressDlg.h"
#include "scripting/model/ModelTagSupport.h"
#include "scripting/output/TextPages.h"
#include "scripting/run/ReportRun.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QSaveFile>

namespace {

std::string upperAscii(std::string text)
{
    for (char &c : text)
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
    return text;
}

std::string extensionOf(const std::string &name)
{
    const std::size_t dot = name.rfind('.');
    return dot == std::string::npos ? std::string() : upperAscii(name.substr(dot));
}

// The open text window of the file, compared in capitals; null when none is open.
TCodeDoc *openTextWindow(const std::string &fileName)
{
    if (!App)
        return nullptr;
    const std::string wanted = scriptmodel::FileNameOnly(fileName);
    for (TDocument *document : App->fDocumentList) {
        auto *text = dynamic_cast<TCodeDoc *>(document);
        if (!text || !text->fMemo)
            continue;
        const std::string &type = text->itsFileType;
        if (type != "CODE" && type != "BROW" && type != "TEST" && type != "SPEC")
            continue;
        // The reference records the name as document text; the window's is the file system's.
        if (RecordedNameIsFile(wanted, DocumentFileName(text->fFilename)))
            return text;
    }
    return nullptr;
}

std::string withCrLf(const std::string &text)
{
    std::string out;
    out.reserve(text.size() + text.size() / 16);
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r'))
            out += '\r';
        out += text[i];
    }
    return out;
}

std::string markerOf(const std::string &marker)
{
    std::string encoded = marker;
    EncodeSpecialSymbols(encoded);
    return encoded;
}

// Asks message 2620 about the document `name`: true to go on without it.
bool goOnWithout(const std::string &name)
{
    CustomMessage = MessageTextForBox(2620) + name + "?";
    return AskYesNo(kCustomMessage);
}

} // namespace

bool ReportRun::WriteTextPages()
{
    if (!fDataDoc)
        return true;
    // The references as they are now: a page is never made of a reference added meanwhile.
    const std::vector<DocumentReference> references = fDataDoc->fDocumentReferences.Items();
    for (const DocumentReference &reference : references) {
        if (fCancelRequested && fCancelRequested()) {
            CustomMessage = "REPORT CANCELLED" + MessageSeparator + "The report run was cancelled.";
            LastError = kCustomMessage;
            return false;
        }
        const std::string &kind = reference.FileType;
        const bool wanted = (kind == "HTML" && HasSelection("UseHTML"))
                            || ((kind == "CODE" || kind == "BROW") && HasSelection("UseCODE"))
                            || (kind == "SPEC" && HasSelection("UseSPEC"))
                            || (kind == "TEST" && HasSelection("UseTEST"));
        // A name from a shared dictionary never leads out of the folders it is looked for in.
        if (!wanted || !IsPlainFileName(reference.FileName))
            continue;
        platform::FilePath path;
        if (!FindProjectFile(reference.FileName, path))
            continue;
        if (TCodeDoc *window = openTextWindow(reference.FileName)) {
            const std::string extension = extensionOf(reference.FileName);
            if ((kind == "SPEC" && extension != ".SPC") || (kind == "TEST" && extension != ".TST"))
                continue;
            std::string text = withCrLf(platform::toCp1252(window->fMemo->toPlainText()));
            CleanHTMLTags(text);
            EncodeSpecialSymbols(text);
            WriteTextPage(reference.FileName, kind, text);
            continue;
        }
        const AppOptionsRecType &o = Options();
        if ((kind == "SPEC" && o.CustomSpecEditor) || (kind == "TEST" && o.CustomTestEditor))
            continue;
        QFile file(LocalScriptFile(path));
        if (!file.open(QIODevice::ReadOnly)) {
            if (!goOnWithout(path.inMessage()))
                return false;
            continue;
        }
        std::string text = file.readAll().toStdString();
        if (kind != "HTML") {
            // Read in the encoding it is in (UTF-8 or Windows-1252), as the report's own text.
            text = ExchangeTextFromFile(text);
            CleanHTMLTags(text);
            EncodeSpecialSymbols(text);
        }
        WriteTextPage(reference.FileName, kind, text);
    }
    return true;
}

void ReportRun::WriteTextPage(const std::string &fileName, const std::string &kind, const std::string &text)
{
    if (ProgressDlg)
        progress("...processing..." + fileName);
    const AppOptionsRecType &o = Options();
    TextPageSettings settings;
    settings.horizontalRules = o.HorizontalRules;
    settings.preformatted = o.PreformatedSpec;
    settings.lineBreaks = o.LinebreaksSpec && HasSelection("AddBRforCR");
    settings.tabStops = TabsOption();
    settings.keyPrefix = markerOf(GetKeyPrefix(kind));
    settings.keySuffix = markerOf(GetKeySuffix(kind));
    if (kind == "CODE" || kind == "BROW") {
        settings.header = fFrames.CodeHeader;
        settings.footer = fFrames.CodeFooter;
    } else if (kind == "SPEC") {
        settings.header = fFrames.SpecHeader;
        settings.footer = fFrames.SpecFooter;
    } else if (kind == "TEST") {
        settings.header = fFrames.TestHeader;
        settings.footer = fFrames.TestFooter;
    }
    const std::string page = BuildTextPage(fileName, kind, text, settings);
    const QString folder = LocalScriptFile(fDirectoryName);
    // A folder made here is a report folder like the one the run makes for its report file.
    ToolReportFolder::prepare(folder);
    const std::string pageName = HTMLPageName(fileName, o.HTMLExt);
    // A page that cannot be written is passed over; the report links to it all the same.
    // The name is text, as the report's links give it: the file takes the letters it stands for.
    QSaveFile out(QDir(folder).filePath(platform::FilePath::fromRecorded(pageName).toQString()));
    if (out.open(QIODevice::WriteOnly) && out.write(page.data(), qint64(page.size())) == qint64(page.size()))
        (void)out.commit();
}

bool ReportRun::OpenDocumentReferences()
{
    if (!fDataDoc || !App || !FrameForm)
        return true;
    const AppOptionsRecType &o = Options();
    const std::vector<DocumentReference> references = fDataDoc->fDocumentReferences.Items();
    for (const DocumentReference &reference : references) {
        const std::string &kind = reference.FileType;
        if (kind == "HTML" || kind == "CODE" || kind == "BROW" || kind == "SPEC")
            continue;
        const std::pair<const char *, bool> included[] = {
            {"MDFD", o.HTMLforDFD},   {"MERD", o.HTMLforERD},    {"MSTD", o.HTMLforSTD},
            {"CLAS", o.HTMLforClass}, {"MOBJ", o.HTMLforOBJ},    {"DESD", o.HTMLforSC},
            {"MTSK", o.HTMLforTask},  {"MFRM", o.HTMLforScreen}, {"MRQT", o.HTMLforRqt},
        };
        bool take = false;
        for (const auto &[type, on] : included)
            if (kind == type)
                take = on;
        if (!take)
            continue;
        const std::string wanted = scriptmodel::FileNameOnly(reference.FileName);
        bool open = false;
        // The reference records the name as document text; an open document's is the file system's.
        for (TDocument *document : App->fDocumentList)
            if (document && RecordedNameIsFile(wanted, DocumentFileName(document->fFilename)))
                open = true;
        if (open)
            continue;
        platform::FilePath path;
        bool opened = false;
        if (IsPlainFileName(reference.FileName) && FindProjectFile(reference.FileName, path)) {
            const std::size_t before = App->fDocumentList.size();
            FrameForm->OpenOldByType(path, kind, false);
            opened = App->fDocumentList.size() > before;
        }
        if (!opened && !goOnWithout(reference.FileName))
            return false;
    }
    return true;
}
