#pragma once

#include "platform/FilePath.h"

#include <string>
#include <string_view>

struct TitleBlockRec;

// Title block files: an XML file whose root is one "TitleBlock" element, written and read as the
// document's own title block element. They come from outside, so a file is read into a scratch
// record first: a file without a "TitleBlock" element, or one whose values cannot be read, is
// refused with a message (LastError set) and the record keeps what it held.

// Writes the record to the file (an existing file is replaced only when the write succeeds).
bool ExportTitleBlockFile(const TitleBlockRec &record, const platform::FilePath &path);
// Reads every top-level "TitleBlock" element of the text into the record, in order.
bool ImportTitleBlockText(std::string_view text, TitleBlockRec &record);
bool ImportTitleBlockFile(const platform::FilePath &path, TitleBlockRec &record);
