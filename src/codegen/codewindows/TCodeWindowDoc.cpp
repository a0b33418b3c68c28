/*
 * Ties an open text window to the data dictionary that lists its file and moves text between the
 * two. Making the view only marks the binding as stale; the next menu set-up works it out and
 * fills fDataDict, without which the paste methods return at once. Generated code and templates
 * enter the editor through ReplaceSelection, while searches run over SearchText and show their hit
 * through SelectRange. Outside the editor the text is Windows-1252, so an offset in it serves as a
 * cursor position.
 */
#include "codegen/codewindows/TCodeWindowDoc.h"

#include "app/core/AppGlobals.h"
#include "app/core/TApp.h"
#include "app/core/TFrameForm.h"
#include "app/documents/DocumentPaths.h"
#include "app/core/CommandNumbers.h"
#include "app/core/MenuEnabling.h"
#include "app/options/AppOptions.h"
#include "app/printing/PrinterSetup.h"
#include "runtime/messages/MsgB.h"
#include "codegen/codewindows/CodeWindowDialogs.h"
#include "codegen/codewindows/TCodeView.h"
#include "codegen/driver/CodeOutput.h"
#include "codegen/driver/GenerateEntryCode.h"
#include "codegen/templates/CodeTemplates.h"
#include "dictionary/commands/DictionaryCommands.h"
#include "dictionary/form/DictionaryFormState.h"
#include "dictionary/current/CodeKeys.h"
#include "dictionary/current/EntryKinds.h"
#include "dictionary/files/EntryFiles.h"
#include "dictionary/document/TDictDoc.h"
#include "platform/CodePage.h"
#include "runtime/records/CodeTables.h"
#include "dictionary/document/ReferencesText.h"
#include "runtime/text/TextMacros.h"
#include "runtime/dialogs/EditControls.h"

#include <QFontMetrics>
#include <QMdiSubWindow>
#include <QPainter>
#include <QPagedPaintDevice>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>

namespace {

constexpr std::size_t kKeyLength = 255;
constexpr std::size_t kDocumentNameLength = 225;

// Windows-1252 text with any line end as the control's own line break.
QString controlTextOf(const std::string &text)
{
    // CR LF counts as one line end and a lone CR as another: "a\r\nb\rc" gives three lines.
    // Without skipping the LF, each CR LF would leave an empty line in the window.
    std::string lines;
    lines.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r') {
            lines += '\n';
            if (i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
        } else {
            lines += text[i];
        }
    }
    return platform::fromCp1252(lines);
}

void bringToFront(TDocument &document)
{
    QWidget *window = document.fMainForm;
    if (!window)
        return;
    // A minimized sub-window is restored before the form is raised, so that a selected hit can be
    // seen.
    if (auto *sub = qobject_cast<QMdiSubWindow *>(window->parentWidget()); sub && sub->isMinimized())
        sub->showNormal();
    if (FrameForm)
        FrameForm->BringToFront(window);
}

} // namespace

CodeSearchSettings OptionSearchSettings()
{
    CodeSearchSettings settings;
    if (!AppOptions)
        return settings;
    settings.Find = AppOptions->FindEdit;
    settings.CaseSensitive = AppOptions->FindCaseSensitive;
    settings.Wildcards = AppOptions->FindWildcards;
    settings.WholeWords = AppOptions->FindWholeWords;
    return settings;
}

std::int16_t PasteCodeFragment(std::uint32_t kinds)
{
    // The tests run in order of precedence: an entry that is both class-like and a module gets 1,
    // not 3.
    if (IsClassLikeEntry(kinds))
        return 1;
    if (IsTableLikeEntry(kinds))
        return 8;
    if (kinds & EntryKindBit("MODULE"))
        return 3;
    return 7;
}

bool PasteCodeOffered(std::uint32_t kinds, std::int16_t language)
{
    if (IsClassLikeEntry(kinds)
        && (language == 1 || language == 2 || language == 3 || language == 4 || language == 11 || language == 13))
        return true;
    if ((kinds & EntryKindBit("OPERATION")) && (language == 1 || language == 2))
        return true;
    // A class-like entry whose language failed the first test is not refused yet: if it is a
    // module as well, this test can still offer it.
    return (kinds & EntryKindBit("MODULE")) && language != 3 && language != 11 && language != 13 && language != 8;
}

bool RecordEntryKeyReference(TDataDoc &dictionary, std::int32_t entryID, const std::string &fileName,
                             const std::string &fileType, const std::string &target)
{
    TDDEntry *entry = dictionary.EntryAt(entryID);
    if (!entry)
        return false;
    std::int32_t number = 0;
    std::string name = fileName.substr(0, std::min(fileName.size(), kDocumentNameLength));
    std::string foundType;
    dictionary.FindDocumentReference(number, name, foundType);
    if (number == 0) {
        // The name is cut afresh so that the new reference starts from the file name, whatever the
        // lookup left in the variable.
        name = fileName.substr(0, std::min(fileName.size(), kDocumentNameLength));
        dictionary.AddDocRef(number, name, fileType);
        if (name.empty())
            return false;
    }
    // Entry references take the document number in 16 bits, so a larger one is turned away rather
    // than cut by the cast.
    if (number <= 0 || number > INT16_MAX)
        return false;
    // The target is cut before the comparison as well as before the insertion. A 300-character
    // target compared in full would miss its stored 220-character form and be added again on the
    // next call.
    const std::string cut = target.substr(0, std::min<std::size_t>(target.size(), 220));
    if (dictionary.HasEntryReference(entry->References, std::int16_t(number), kEntryKeyReference, cut))
        return false;
    dictionary.MarkEntryChanged(entryID);
    dictionary.AddEntryReference(*entry, std::int16_t(number), kEntryKeyReference, cut);
    // The kinds of an entry are derived from its references, so they are recalculated before its
    // visibility is brought up to date.
    entry->Type = static_cast<std::int32_t>(CalculateType(entry->References));
    dictionary.UpdateEntryVisibility(entryID);
    return true;
}

TCodeWindowDoc *CodeWindowDocumentOf(TDocument *document)
{
    return dynamic_cast<TCodeWindowDoc *>(document);
}

TCodeWindowDoc::TCodeWindowDoc(std::int16_t kind) : TCodeDoc(kind) {}

TCodeWindowDoc::~TCodeWindowDoc() = default;

TView *TCodeWindowDoc::DoMakeViews()
{
    auto *view = new TCodeView(this, fMemo);
    fEvaluateDict = true;
    StuffTitle();
    // Reset last, so that building the view and the title does not make the document look changed.
    fChangeCount = 0;
    return view;
}

void TCodeWindowDoc::evaluateBinding()
{
    // The active dictionary is set for this document before CurrentDictionary is asked, as the
    // answer could otherwise belong to another window.
    if (App)
        App->SetActiveDDandRqt(this);
    TDataDoc *dictionary = CurrentDictionary();
    // A dictionary that does not list this file leaves the pointer null, which turns the paste
    // methods off. The flag is cleared either way, so the test is not repeated at each menu
    // set-up.
    fDataDict = dictionary && IsDictionaryCodeFile(*dictionary, *this) ? dictionary : nullptr;
    fEvaluateDict = false;
}

void TCodeWindowDoc::DoSetupMenus()
{
    if (fEvaluateDict)
        evaluateBinding();
    TCodeDoc::DoSetupMenus();
    EnableCommand(cmdPrint, fMemo && HasPrinter());
}

void TCodeWindowDoc::DoMenuCommand(CommandNumber number)
{
    if (number == cmdPrint) {
        DoPrint();
        return;
    }
    TCodeDoc::DoMenuCommand(number);
}

void TCodeWindowDoc::DoPrint()
{
    if (!fMemo)
        return;
    platform::Printer &printer = SharedPrinter();
    const bool landscape = AppOptions && AppOptions->PrinterOrientation == TPrinterOrientation::poLandscape;
    printer.setPageOrientation(landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    // The printer object is shared, so a Selection range from an earlier print could otherwise
    // carry over.
    printer.setPrintRange(platform::Printer::AllPages);
    if (!RunPrintDialog(printer, true))
        return;
    if (AppOptions)
        AppOptions->PrinterOrientation = printer.pageLayout().orientation() == QPageLayout::Landscape
                                             ? TPrinterOrientation::poLandscape
                                             : TPrinterOrientation::poPortrait;
    printer.setDocName(DocumentFileName(fFilename).toQString());
    QTextDocument *text = fMemo->document();
    int first = 0;
    int last = text->blockCount() - 1;
    if (printer.printRange() == platform::Printer::Selection) {
        const QTextCursor cursor = fMemo->textCursor();
        first = text->findBlock(cursor.selectionStart()).blockNumber();
        last = text->findBlock(cursor.selectionEnd()).blockNumber();
    }
    QPainter painter;
    if (!painter.begin(printer.device())) {
        CustomMessage = "The printer could not be started.";
        LastError = kCustomMessage;
        ShowLastError();
        return;
    }
    // The font is made for the printer device so that its metrics are in printer pixels, the unit
    // of the page height below.
    const QFont font(fMemo->font(), printer.device());
    painter.setFont(font);
    const QFontMetrics metrics(font, printer.device());
    const int lineHeight = metrics.lineSpacing();
    const int pageHeight = printer.pageLayout().paintRectPixels(printer.resolution()).height();
    int y = metrics.ascent();
    for (int n = first; n <= last; ++n) {
        // y is a baseline. With a page height of 1000, a line spacing of 20 and an ascent of 15,
        // baselines run 15, 35 and so on to 995, so 50 lines fit; 1015 starts a new page.
        if (y > pageHeight) {
            printer.newPage();
            y = metrics.ascent();
        }
        std::string line = platform::toCp1252(text->findBlockByNumber(n).text());
        ExpandTabsToStops(line);
        painter.drawText(0, y, platform::fromCp1252(line));
        y += lineHeight;
    }
    painter.end();
}

void TCodeWindowDoc::DoWrite()
{
    const bool codeKind = itsFileType == "CODE" || itsFileType == "BROW";
    const bool expand = AppOptions
                        && (codeKind ? AppOptions->CodeTabsToSpacesOnSave : AppOptions->TextTabsToSpacesOnSave);
    if (expand && fMemo) {
        fIgnorTabChanges = true;
        for (QTextBlock block = fMemo->document()->begin(); block.isValid(); block = block.next()) {
            const QString text = block.text();
            if (!text.contains(QLatin1Char('\t')))
                continue;
            std::string line = platform::toCp1252(text);
            ExpandTabsToStops(line);
            // Each line is replaced inside its own block, so block.next() still leads to the
            // following line. Lines without a tab are not touched.
            QTextCursor cursor(block);
            cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
            cursor.insertText(platform::fromCp1252(line));
        }
        fIgnorTabChanges = false;
    }
    TCodeDoc::DoWrite();
}

std::string TCodeWindowDoc::SearchText() const
{
    // The editor gives each block end as one LF and Windows-1252 has one byte per character, so a
    // hit at offset 12 is cursor position 12.
    return fMemo ? platform::toCp1252(fMemo->toPlainText()) : std::string();
}

void TCodeWindowDoc::SelectRange(std::int64_t start, std::int64_t length)
{
    if (!fMemo)
        return;
    QTextCursor cursor = fMemo->textCursor();
    // The anchor goes to the start and the caret to the end, so a later FindSame starts behind
    // this hit.
    cursor.setPosition(int(start));
    cursor.setPosition(int(start + length), QTextCursor::KeepAnchor);
    fMemo->setTextCursor(cursor);
    fMemo->ensureCursorVisible();
}

void TCodeWindowDoc::ReplaceSelection(const std::string &text)
{
    if (!fMemo)
        return;
    // insertText removes a selection first; with none, the text goes in at the caret.
    fMemo->textCursor().insertText(controlTextOf(text));
    fMemo->ensureCursorVisible();
}

bool TCodeWindowDoc::FindSame()
{
    if (!fMemo)
        return false;
    const CodeSearchHit hit = FindCodeText(SearchText(), fMemo->textCursor().selectionEnd(), OptionSearchSettings());
    if (!hit.Found)
        return false;
    fMemo->setFocus();
    SelectRange(hit.Start, hit.Length);
    bringToFront(*this);
    return true;
}

void TCodeWindowDoc::FindKey(const std::string &key)
{
    std::string wanted = GetKeyPrefix(itsFileType) + key + GetKeySuffix(itsFileType);
    // The limit covers prefix, key and suffix together, so an overlong key loses its suffix first.
    wanted.resize(std::min(wanted.size(), kKeyLength));
    ShowKey(wanted, false);
}

bool TCodeWindowDoc::ShowKey(const std::string &key, bool caseSensitive)
{
    bringToFront(*this);
    // Fresh settings keep the user's own find text, wildcards and whole-word choice out of the key
    // lookup. The window has come to the front by now, even if the key is not found.
    CodeSearchSettings settings;
    settings.Find = key;
    settings.CaseSensitive = caseSensitive;
    const CodeSearchHit hit = FindCodeText(SearchText(), 0, settings);
    if (!hit.Found)
        return false;
    SelectRange(hit.Start, hit.Length);
    return true;
}

bool TCodeWindowDoc::DoPasteKey(const std::string & /*key*/)
{
    // The key passed in is not used: the dialog works from the dictionary's current entry.
    return fDataDict && DoPasteKeyFor(fDataDict->CurrentEntryID);
}

bool TCodeWindowDoc::DoPasteKeyFor(std::int32_t entryID)
{
    if (!fDataDict || !fDataDict->EntryAt(entryID))
        return false;
    TKeyDlg dialog(*this, *fDataDict, entryID, fMainForm);
    return dialog.exec() == QDialog::Accepted;
}

void TCodeWindowDoc::DoAddReferenceToLoadedEntry(std::int32_t entryID)
{
    if (!fDataDict)
        return;
    // The result is ignored, since false may just mean that the reference exists; the dictionary
    // goes to the entry either way.
    RecordEntryKeyReference(*fDataDict, entryID, RecordedDocumentName(fFilename), itsFileType, {});
    const std::string name = EntryDisplayName(*fDataDict, entryID);
    fDataDict->GotoEntryByName(name, name);
}

void TCodeWindowDoc::DoPasteCode(std::int32_t entryID)
{
    if (!fDataDict)
        return;
    const TDDEntry *entry = fDataDict->EntryAt(entryID);
    if (!entry)
        return;
    DoEntryCodeGenerate(entryID, PasteCodeFragment(std::uint32_t(entry->Type)));
}

void TCodeWindowDoc::DoEntryCodeGenerate(std::int32_t entryID, std::int16_t fragment)
{
    if (!fDataDict || !fDataDict->EntryAt(entryID))
        return;
    TDataDoc &dictionary = *fDataDict;
    const std::string name = EntryDisplayName(dictionary, entryID);
    BeginCodeGenerationRun();
    CharBlock output;
    // Visual Basic and SQL write no code into a code window.
    if (CurrentLanguage != codelanguage::VisualBasic && CurrentLanguage != codelanguage::SQL) {
        // Loading and releasing the function header belong together; a return between them would
        // leave it loaded.
        LoadFunctionHeader(dictionary);
        GenerateEntryCode(dictionary, name, fragment, 0, 0, fFilename, output);
        ReleaseFunctionHeader(dictionary);
    }
    // Generating can parse other entries on the way, so the dictionary is led back to this one by
    // the name taken beforehand.
    dictionary.GotoEntryByName(name, name);
    // A stopped run may have filled part of the output, which is dropped whole rather than
    // inserted half done.
    if (!output.empty() && !GenerationStopped)
        ReplaceSelection(output);
    RedrawDictionaryList(dictionary);
}

void TCodeWindowDoc::DoPasteTemplate()
{
    if (!fDataDict)
        return;
    std::string text;
    if (!ChooseTemplate(*fDataDict, text))
        return;
    ExpandBlockMacros(text);
    ReplaceSelection(text);
}
