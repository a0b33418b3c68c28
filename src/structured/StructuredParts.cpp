#include "structured/StructuredParts.h"

#include "structured/dfd/TDFDForm.h"

void RegisterStructuredParts()
{
    RegisterDFDWindows();
}
