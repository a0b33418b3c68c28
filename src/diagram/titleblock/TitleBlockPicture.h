#pragma once

#include "platform/FilePath.h"

#include <string>

struct TitleBlockRec;

// What became of a picture file chosen for a title block.
enum class TitleBlockPictureLoad {
    Loaded,     // the record holds the picture and its pixel text
    NotOffered, // not a ".bmp", ".gif" or ".jpg" file: the record is left alone, nothing to say
    Unreadable, // no picture could be made of it: the record is left alone
};

// Reads the picture of a title block from a picture file (a stored Windows form is resolved). Only a regular file is
// read, and its stated size is checked before a pixel is decoded: a side beyond kMaxTitleBlockPictureSide could not be
// read back from the diagram file or the title block file the picture is saved in, and a damaged header must not make
// the program allocate for a picture it would then drop.
TitleBlockPictureLoad LoadTitleBlockPicture(const platform::FilePath &path, TitleBlockRec &record);
