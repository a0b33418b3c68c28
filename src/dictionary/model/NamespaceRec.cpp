#include "dictionary/model/NamespaceRec.h"

std::string_view NamespaceAccessWord(const NamespaceRec &record)
{
    if (record.NoCode)
        return "NoCode";
    if (record.ReadOnly)
        return "ReadOnly";
    if (record.ReadWrite)
        return "ReadWrite";
    if (record.Generate)
        return "Generate";
    return {};
}

void SetNamespaceAccess(NamespaceRec &record, std::string_view word)
{
    record.NoCode = word == "NoCode";
    record.ReadWrite = word == "ReadWrite" || word == "Write";
    record.Generate = word == "Generate";
    // An unknown word must not leave every flag clear: that reads as Generate.
    record.ReadOnly = !record.NoCode && !record.ReadWrite && !record.Generate;
}
