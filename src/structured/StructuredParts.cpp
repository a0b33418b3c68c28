/*
 * Calls the registration functions of the data flow diagrams, the SC windows and the structured
 * import rules, in one fixed order.
 */
#include "structured/StructuredParts.h"

#include "structured/dfd/DFDDocumentDefaults.h"
#include "structured/dfd/TDFDAttrCmd.h"
#include "structured/dfd/TDFDForm.h"
#include "structured/import/StructuredImportRules.h"
#include "structured/sc/TSCForm.h"

void RegisterStructuredParts()
{
    RegisterDFDWindows();
    RegisterDFDPropertiesCommand();
    RegisterDFDDocumentDefaultsCommand();
    RegisterSCWindows();
    RegisterStructuredImportRules();
}
