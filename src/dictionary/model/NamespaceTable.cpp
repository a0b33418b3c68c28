#include "dictionary/model/NamespaceTable.h"

std::int16_t NamespaceRecordAccess(const NamespaceRec &record)
{
    // A damaged record with several flags gets the narrowest of them, never the widest.
    if (record.NoCode)
        return kAccessNoCode;
    if (record.ReadOnly)
        return kAccessReadOnly;
    if (record.ReadWrite)
        return kAccessReadWrite;
    return kAccessGenerate;
}
