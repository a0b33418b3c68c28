#include "dictionary/current/NamespaceTable.h"

std::int16_t NamespaceRecordAccess(const NamespaceRecord &record)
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

void SetNamespaceAccessWord(NamespaceRecord &record, const std::string &word)
{
    record.NoCode = word == "NoCode";
    record.ReadWrite = word == "Write" || word == "ReadWrite";
    record.Generate = word == "Generate";
    // An unknown word would otherwise clear every flag, which reads as "Generate".
    record.ReadOnly = !record.NoCode && !record.ReadWrite && !record.Generate;
}

std::string NamespaceAccessWord(const NamespaceRecord &record)
{
    switch (NamespaceRecordAccess(record)) {
    case kAccessNoCode:
        return "NoCode";
    case kAccessReadOnly:
        return "ReadOnly";
    case kAccessReadWrite:
        return "ReadWrite";
    default:
        return "Generate";
    }
}
