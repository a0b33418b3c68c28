#include "codegen/codewindows/CodeWindowParts.h"

#include "app/core/AppGlobals.h"
#include "app/core/TApp.h"
#include "app/core/DocumentFactory.h"
#include "app/documents/DocumentPaths.h"
#include "app/core/FrameDocuments.h"
#include "codegen/codewindows/TCodeForm.h"
#include "codegen/codewindows/TCodeWindowDoc.h"
#include "dictionary/document/TDictDoc.h"
#include "dictionary/services/DictionaryCommandServices.h"
#include "runtime/text/ShortStrings.h"

namespace {

std::unique_ptr<TDocument> makeCodeWindowDocument(TDocument *, std::int16_t kind)
{
    auto document = std::make_unique<TCodeWindowDoc>(kind);
    document->ICodeDoc(kind);
    return document;
}

// The open code window of that file name (without folder), bound to the dictionary.
bool pasteKeyInWindow(TDataDoc &dictionary, const std::string &fileName)
{
    if (!App)
        return false;
    for (TDocument *open : App->fDocumentList) {
        TCodeWindowDoc *code = CodeWindowDocumentOf(open);
        if (!code || !RecordedNameIsFile(fileName, DocumentFileName(open->fFilename)))
            continue;
        code->BindDictionary(&dictionary);
        return code->DoPasteKeyFor(dictionary.CurrentEntryID);
    }
    return false;
}

} // namespace

void RegisterCodeWindowParts()
{
    // Text and report windows are code-window documents too: every text window searches,
    // replaces, aligns and references requirements the same way. Browse documents are code
    // documents as well, but with lists of their own: RegisterBrowseWindow() makes them.
    for (const std::int16_t kind :
         {DocumentKind::Text, DocumentKind::Code, DocumentKind::Specification, DocumentKind::Test})
        RegisterDocumentKind(kind, makeCodeWindowDocument);
    RegisterDocumentWindowKind(DocumentWindowKind::Code, [](QWidget *) { return new TCodeForm; });
    DictionaryCommandHooks.PasteKeyInWindow.Register(pasteKeyInWindow);
}
