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
    DictionaryCommandHooks.AskDictionaryToXML.Register(
        [](TDictDoc &document, const std::string &proposed) { return AskDocumentToXMLFile(document, proposed); });
    DiagramFileHooks.AskDocumentToXML.Register(
        [](TMultiDoc &document, const std::string &proposed) { return AskDocumentToXMLFile(document, proposed); });
}
