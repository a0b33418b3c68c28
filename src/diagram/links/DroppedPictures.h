#pragma once

#include "platform/FilePath.h"

#include <string>
#include <vector>

class TMultiDoc;

// Picture files dropped from the desktop onto a diagram window become picture shapes: each file
// that is a readable picture within the picture limits goes to the clipboard and is pasted into
// the current diagram; any other file shows "Unsupported image file!" and the next one follows.
// Answers how many pictures were pasted.
int DropImageFiles(TMultiDoc &document, const std::vector<platform::FilePath> &files);
