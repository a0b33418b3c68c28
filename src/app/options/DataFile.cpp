#include "app/options/DataFile.h"

#include "platform/LocalPath.h"
#include "runtime/text/CharClasses.h"
#include "runtime/files/FileBytes.h"
#include "runtime/messages/MsgB.h"
#include "runtime/xml/XMLNode.h"

#include <algorithm>
#include <string_view>

namespace {

constexpr MessageNumber kDataFileError = 2842;
constexpr std::string_view kDataFileTag = "DataFile";

void reportWriteFailure(const platform::FilePath &file)
{
    std::string text;
    GetMessageText(kDataFileError, text);
    CustomMessage = text + file.inMessage();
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

// The name a variable was written under: its tag, or the name kept beside the neutral tag (which
// may be any text, the empty one too).
std::string storedName(const TXMLNode &variable)
{
    if (variable.TagView() == kNeutralItemTag) {
        for (std::int32_t i = 1; i < variable.AttributeCount(); ++i)
            if (variable.AttributeName(i) == kItemNameAttribute)
                return std::string(variable.AttributeValue(i));
    }
    return variable.Tag();
}

std::string_view trimmedEnd(std::string_view text)
{
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r' || text.back() == '\n'))
        text.remove_suffix(1);
    return text;
}

// A written file ends with the close of its root; a file cut anywhere before does not. (Values
// hold no raw "<", so nothing inside one can look like the close.)
bool rootCloses(std::string_view text)
{
    text = trimmedEnd(text);
    const std::string close = "</" + std::string(kDataFileTag) + ">";
    if (text.ends_with(close))
        return true;
    // An empty root written as one tag.
    const std::size_t last = text.rfind('<');
    return text.ends_with("/>") && last != std::string_view::npos && text.substr(last + 1).starts_with(kDataFileTag)
           && text.find_first_of(">", last) == text.size() - 1;
}

// Whether the last element of this tag that the text opens is closed again (or empty).
bool elementCloses(std::string_view text, const std::string &tag)
{
    const std::string open = "<" + tag;
    for (std::size_t at = text.rfind(open); at != std::string_view::npos;
         at = at ? text.rfind(open, at - 1) : std::string_view::npos) {
        const std::size_t after = at + open.size();
        if (after < text.size() && text[after] != '>' && text[after] != '/' && text[after] != ' ' && text[after] != '\t'
            && text[after] != '\r' && text[after] != '\n')
            continue; // a longer tag that begins with this one
        const std::size_t end = text.find('>', after);
        if (end == std::string_view::npos)
            return false;
        if (text[end - 1] == '/')
            return true;
        return text.find("</" + tag, end) != std::string_view::npos;
    }
    return false;
}

} // namespace

DataFileRead ReadDataFile(const platform::FilePath &fileName, StringList &names, StringList &values, StringList &types)
{
    names.clear();
    values.clear();
    types.clear();
    LastError = 0;
    std::string text;
    if (!ReadFileBytes(platform::localPath(fileName.toQString()), text))
        return DataFileRead::Missing;
    TXMLNode doc(kXmlDocument);
    doc.ReadXMLFileBytes(text);
    std::int32_t top = 0;
    TXMLNode *file = nullptr;
    std::string lastTag;
    bool rooted = false;
    while (doc.IterateChildren(top, file)) {
        if (file->fNodeType == kXmlComment || file->Tag() != kDataFileTag)
            continue;
        rooted = true;
        std::int32_t position = 0;
        TXMLNode *variable = nullptr;
        while (file->IterateChildren(position, variable)) {
            if (variable->fNodeType == kXmlComment || variable->fNodeType == kXmlText)
                continue;
            names.push_back(storedName(*variable));
            types.push_back(variable->Attribute("Type"));
            values.push_back(variable->GetValue());
            lastTag = variable->Tag();
        }
    }
    if (!rooted || rootCloses(text))
        return DataFileRead::Whole;

    // The file ends inside its root: what follows the cut is lost, and a variable the cut went
    // through may have only part of its value, so it is left out rather than passed on as it is.
    std::string said;
    if (!names.empty() && !elementCloses(text, lastTag)) {
        said = "The variable \"" + names.back() + "\" was cut off and is left out; ";
        names.pop_back();
        types.pop_back();
        values.pop_back();
    }
    said += std::to_string(names.size()) + " variable(s) before the cut were read";
    if (!names.empty())
        said += ", the last \"" + names.back() + "\"";
    said += ", and whatever followed is missing.";
    CustomMessage = "FILE READ IN PART" + MessageSeparator + "The file ends before its end.  " + said + MessageSeparator
                    + fileName.inMessage();
    LastError = kCustomMessage;
    ShowLastError();
    LastError = 0;
    return DataFileRead::InPart;
}

bool WriteDataFile(const platform::FilePath &fileName, const StringList *names, const StringList &values,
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
    if (!doc.WriteXMLFile(platform::localPath(fileName.toQString()))) {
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
