/*
 * Keeps the text templates as one block: a 32-bit length, then the texts end to end with nothing
 * between them. The block cannot be split on its own, so the Len fields in fState.TextTemplate
 * must be loaded before ReadTemplateTexts runs. FitTemplateTexts sets those lengths and drops what
 * exceeds the limit, and the writer calls it first.
 */
#include "dictionary/storage/TextTemplateBlock.h"

#include "dictionary/document/TDictDoc.h"
#include "runtime/files/BinaryStream.h"
#include "runtime/messages/MsgB.h"
#include "runtime/messages/MyException.h"

namespace {
constexpr MessageNumber kExceededTemplateSpace = 2581;
}

void FitTemplateTexts(TDictDoc &document)
{
    std::int64_t total = 0;
    bool overflowed = false;
    for (int i = 0; i < kTextTemplateCount; ++i) {
        TextTemplateType &t = document.fState.TextTemplate[static_cast<std::size_t>(i)];
        std::string &text = document.fTextTemplateTexts[static_cast<std::size_t>(i)];
        t.Len = static_cast<std::int32_t>(text.size());
        // Once one text does not fit, all later ones go too, even short ones. With a limit of 100,
        // texts of 60, 50 and 10 bytes would leave only the first.
        if (overflowed || total + t.Len >= kTextTemplateBlockLimit) {
            if (t.Len > 0)
                overflowed = true;
            text.clear();
            t.Len = 0;
            continue;
        }
        total += t.Len;
    }
    if (overflowed) {
        LastError = kExceededTemplateSpace;
        ShowLastError();
        LastError = 0;
    }
}

void WriteTemplateTexts(TDictDoc &document, BinaryStream &stream)
{
    // Needed before writing, because the reader refuses a block whose length reaches the limit.
    FitTemplateTexts(document);
    std::int64_t total = 0;
    for (const std::string &text : document.fTextTemplateTexts)
        total += static_cast<std::int64_t>(text.size());
    std::string block;
    block.reserve(static_cast<std::size_t>(total));
    for (const std::string &text : document.fTextTemplateTexts)
        block += text;
    stream.writeInt32(static_cast<std::int32_t>(block.size()));
    if (!block.empty())
        stream.writeBytes(block);
}

void ReadTemplateTexts(TDictDoc &document, BinaryStream &stream)
{
    const std::int32_t length = stream.readInt32();
    if (length < 0 || length >= kTextTemplateBlockLimit)
        RaiseMyException("Read Failed");
    // Checked before the read, so a damaged length fails here.
    stream.requireBytes(length);
    const std::string block = stream.readByteString(length);
    // The texts are the file's: a slot the file leaves empty keeps nothing of what the document
    // held before (a new requirement document's own template, say).
    for (std::string &text : document.fTextTemplateTexts)
        text.clear();
    if (length == 0) {
        for (TextTemplateType &t : document.fState.TextTemplate)
            t.Len = 0;
        return;
    }
    std::int64_t at = 0;
    for (int i = 0; i < kTextTemplateCount; ++i) {
        TextTemplateType &t = document.fState.TextTemplate[static_cast<std::size_t>(i)];
        if (t.Len <= 0) {
            t.Len = 0;
            continue;
        }
        // The lengths may add up to less than the block, but never to more.
        if (at + t.Len > length)
            RaiseMyException("Read Failed");
        document.fTextTemplateTexts[static_cast<std::size_t>(i)] = block.substr(static_cast<std::size_t>(at),
                                                                                static_cast<std::size_t>(t.Len));
        at += t.Len;
    }
}
