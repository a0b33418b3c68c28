// The reader of XML that other tools write (Document From XML), given any bytes.
//
// Input: the bytes of a file. A tree read is written as the program writes files for other tools;
// that file must be read again (a file the program writes always opens) and give the same tree.
#include "FuzzSupport.h"

#include "runtime/xml/WellFormedXML.h"
#include "runtime/xml/XMLNode.h"

#include <QBuffer>

namespace {

bool plainName(std::string_view name)
{
    for (char c : name)
        if (static_cast<unsigned char>(c) >= 0x80 || c == '&')
            return false;
    return !name.empty();
}

// Names are written as they are stored: a name holding a letter beyond Windows-1252 (stored as
// its reference) has no form in the file. Documents use plain names only.
bool plainNames(const TXMLNode &node)
{
    if (!plainName(node.TagView()))
        return false;
    for (std::int32_t i = 1; i < node.AttributeCount(); ++i)
        if (!plainName(node.AttributeName(i)))
            return false;
    for (std::int32_t i = 1; i <= node.ChildCount(); ++i)
        if (!plainNames(*node.ChildAt(i)))
            return false;
    return true;
}

std::string written(const TXMLNode &document)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    XmlWriteOptions options;
    options.escapeMarkup = true;
    document.WriteXMLToOpenFile(buffer, options);
    return buffer.data().toStdString();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    fuzz::setUp();
    TXMLNode document(kXmlDocument);
    XmlReadRefusal refusal;
    const bool read = ReadWellFormedXML(std::string_view(reinterpret_cast<const char *>(data), size), document,
                                        refusal);
    fuzz::require(read == (document.ChildCount() == 1), "a refused file left a tree, or a read one none");
    fuzz::require(read || !refusal.reason.empty(), "a file was refused without a reason");
    if (!read || !plainNames(*document.ChildAt(1)))
        return 0;
    constexpr std::string_view kDeclaration = "xml version=\"1.0\" encoding=\"windows-1252\"";
    document.SetDeclaration(kDeclaration);
    const std::string first = written(document);
    TXMLNode again(kXmlDocument);
    fuzz::require(ReadWellFormedXML(first, again, refusal), "a file the program wrote did not read");
    again.SetDeclaration(kDeclaration);
    if (written(again) != first && qEnvironmentVariableIsSet("QV_FUZZ_SHOW"))
        std::fprintf(stderr, "first:\n%s\nsecond:\n%s\n", first.c_str(), written(again).c_str());
    fuzz::require(written(again) == first, "the file the program wrote read back as another tree");
    return 0;
}
