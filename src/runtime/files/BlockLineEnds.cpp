/*
 * Rebuilds a text character by character with the other kind of line end, deciding at each CR or
 * LF by its neighbour where pairs matter.
 */
#include "runtime/files/BlockLineEnds.h"

#include <algorithm>

namespace {

constexpr char CR = '\r';
constexpr char LF = '\n';

} // namespace

void AnsiToTextBlock(const std::string &text, CharBlock &block)
{
    block = text;
    BlockToCRLineEnds(block);
}

void BlockToCRLineEnds(CharBlock &block)
{
    std::string out;
    out.reserve(block.size());
    for (std::size_t i = 0; i < block.size(); ++i) {
        const char c = block[i];
        // The look back is at the input, not at the output: CR LF LF gives two CRs, since the
        // second LF follows an LF.
        if (c != LF)
            out += c;
        else if (i > 0 && block[i - 1] != CR)
            out += CR;
        // an LF after CR completes the CR; an LF that opens the block is dropped
    }
    block = std::move(out);
}

void ExpandBlockCRToCRLF(CharBlock &block)
{
    const auto crs = std::count(block.begin(), block.end(), CR);
    if (crs == 0)
        return;
    std::string out;
    out.reserve(block.size() + static_cast<std::size_t>(crs));
    for (const char c : block) {
        out += c;
        if (c == CR)
            out += LF;
    }
    block = std::move(out);
}

std::string TextBlockToAnsi(const CharBlock &block)
{
    std::string out;
    out.reserve(block.size() + block.size() / 16);
    for (std::size_t i = 0; i < block.size(); ++i) {
        out += block[i];
        // The bounds test comes first so that a CR ending the block also gets its LF without
        // reading past the end. Text already in CR LF form comes out unchanged.
        if (block[i] == CR && (i + 1 >= block.size() || block[i + 1] != LF))
            out += LF;
    }
    return out;
}
