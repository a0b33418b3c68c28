#include "app/options/DataFile.h"

#include "runtime/CharClasses.h"
#include "runtime/MsgB.h"
#include "runtime/XMLNode.h"

#include <algorithm>
#include <string_view>

namespace {

constexpr MessageNumber kDataFileError = 2842;
constexpr std::string_view kDataFileTag = "DataFile";

void reportWriteFailure(const std::string &fileName)
{
    std::string text;
    GetMessageText(kDataFileError, text);
    CustomMessage = text + fileName;
    LastError = kCustomMessage;
    ShowLastError();
    LastError = 0;
}

// Item names are any text, but an element's tag must be an XML name: an item whose name is not
// one is written under a neutral tag with its name in an attribute, so that it reads back as it
// was (a tag such as "my item" would read back as "my").
constexpr std::string_view kNeutralItemTag = "DataItem";
constexpr std::string_view kItemNameAttribute = "ItemName";

bool isXmlNameChar(unsigned char c, bool first)
{
    if (c >= 0x80 || c == '_' || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))
        return true;
    return !first && ((c >= '0' && c <= '9') || c == '.' || c == '-');
}

bool isXmlName(const std::string &name)
{
    if (name.empty())
        return false;
    for (std::size_t i = 0; i < name.size(); ++i)
        if (!isXmlNameChar(static_cast<unsigned char>(name[i]), i == 0))
            return false;
    return true;
}

} // namespace

void ReadDataFile(const std::string &fileName, StringList &names, StringList &values, StringList &types)
{
    names.clear();
    values.clear();
    types.clear();
    LastError = 0;
    TXMLNode doc(kXmlDocument);
    doc.ReadXML(fileName);
    std::int32_t top = 0;
    TXMLNode *file = nullptr;
    while (doc.IterateChildren(top, file)) {
        if (file->fNodeType == kXmlComment || file->Tag() != kDataFileTag)
            continue;
        std::int32_t position = 0;
        TXMLNode *variable = nullptr;
        while (file->IterateChildren(position, variable)) {
            if (variable->fNodeType == kXmlComment || variable->fNodeType == kXmlText)
                continue;
            const std::string stored = variable->Attribute(std::string(kItemNameAttribute));
            names.push_back(stored.empty() ? variable->Tag() : stored);
            types.push_back(variable->Attribute("Type"));
            values.push_back(variable->GetValue());
        }
    }
}

bool WriteDataFile(const std::string &fileName, const StringList *names, const StringList &values,
                   const StringList &types)
{
    TXMLNode doc(kXmlDocument);
    TXMLNode *file = doc.CreateChildNode(0, kXmlElement);
    file->SetAttribute("Name", kDataFileTag);
    if (names) {
        static const std::string none;
        for (size_t i = 0; i < names->size(); ++i) {
            // Lists shorter than the names give empty texts, never a read past their end.
            const std::string &name = (*names)[i];
            const bool plain = isXmlName(name);
            TXMLNode *variable = file->CreateChildNodeNameValue(plain ? name : std::string(kNeutralItemTag),
                                                                i < values.size() ? values[i] : none);
            variable->SetAttribute("Type", i < types.size() ? types[i] : none);
            if (!plain)
                variable->SetAttribute(std::string(kItemNameAttribute), name);
        }
    }
    if (!doc.WriteXML(fileName)) {
        reportWriteFailure(fileName);
        return false;
    }
    return true;
}

std::string DataVariableType(const std::string &unit)
{
    return "variable#" + StripOperatorChars(unit);
}

std::string DataArrayType(const std::string &unit, const std::vector<int> &sizes)
{
    std::string dims;
    for (size_t i = 0; i < sizes.size(); ++i) {
        if (i)
            dims += ',';
        dims += std::to_string(sizes[i]);
    }
    return "array#" + StripOperatorChars(unit) + "#" + dims;
}

std::string DataListType(const std::string &unit, int length)
{
    return "list#" + StripOperatorChars(unit) + "#" + std::to_string(length);
}
