#pragma once

#include "runtime/records/QvTypes.h"

#include <string>

// Character blocks keep their lines ended by CR alone; plain files and controls end them in CR LF.
// These move a block between the two forms on its way to and from a file.

// Line ends made CR: CR LF and a lone LF become CR; a LF that opens the text is dropped.
void AnsiToTextBlock(const std::string &text, CharBlock &block);
void BlockToCRLineEnds(CharBlock &block);
// Every CR followed by a LF, whether or not one follows it already.
void ExpandBlockCRToCRLF(CharBlock &block);
// A CR not already followed by LF gets one.
std::string TextBlockToAnsi(const CharBlock &block);
