/*
 * Connects the document reference dialogs to the dictionary and diagram command hooks. Both XML
 * hooks end in AskDocumentToXMLFile; the diagram's one converts the proposed path from bytes and
 * the answer back to bytes, while the dictionary's passes FilePath objects through.
 */
#include "dicttools/docrefs/DocRefParts.h"

#include "diagram/model/TMultiDoc.h"
#include "diagram/services/DiagramFileServices.h"
#include "dictionary/document/TDictDoc.h"
#include "dictionary/services/DictionaryCommandServices.h"
#include "dicttools/docrefs/TDocumentReferences.h"
#include "dicttools/docrefs/TDocumentToXMLDlg.h"

void RegisterDocumentReferenceParts()
{
    DictionaryCommandHooks.DocumentReferences.Register(ShowDocumentReferences);
    DictionaryCommandHooks.AskDictionaryToXML.Register([](TDictDoc &document, const platform::FilePath &proposed) {
        return AskDocumentToXMLFile(document, proposed);
    });
    // The diagram's hook still hands the path over as the file system's bytes.
    DiagramFileHooks.AskDocumentToXML.Register([](TMultiDoc &document, const std::string &proposed) {
        return AskDocumentToXMLFile(document, platform::FilePath::fromFileSystem(proposed)).bytes();
    });
}
