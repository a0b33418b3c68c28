#pragma once

#include "platform/FilePath.h"
#include "runtime/draw/MyBitmap.h"

#include <QtGlobal>

#include <cstddef>
#include <list>
#include <map>
#include <memory>
#include <string>

// Pictures read from files (LoadPictureFile), kept by path and file time so that drawing does not
// read a file again each time. A document names any number of files, and a damaged one any number
// of made-up names, each of which gives at least the "Picture Not Found" picture: the cache keeps
// the most recently used pictures only, within a count and a size of pixels.
class PictureFileCache {
public:
    explicit PictureFileCache(std::size_t maxPictures = 64, qint64 maxBytes = qint64(64) << 20);

    // The file's picture, read again when the file's time has changed since it was read. Shared: it
    // stays valid for its holder after the cache has let it go.
    std::shared_ptr<const TMyBitmap> Picture(const platform::FilePath &path);
    void Clear();

    std::size_t Count() const { return fEntries.size(); }
    qint64 Bytes() const { return fBytes; }
    // Files read since the cache was made.
    long Reads() const { return fReads; }

private:
    struct Entry {
        qint64 stamp = 0;
        qint64 bytes = 0;
        std::shared_ptr<const TMyBitmap> picture;
        std::list<platform::FilePath>::iterator use;
    };
    void trim();

    std::size_t fMaxPictures;
    qint64 fMaxBytes;
    std::map<platform::FilePath, Entry> fEntries;
    std::list<platform::FilePath> fUse; // most recently used first
    qint64 fBytes = 0;
    long fReads = 0;
};
