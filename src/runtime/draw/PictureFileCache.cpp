/*
 * Serves pictures from memory while the file's time stays the same, and reads the file otherwise.
 * The map holds the entries and the list their order of use; each entry keeps an iterator to its
 * own list node, so the two must change together. After a read, trim() drops entries from the back
 * of the list.
 */
#include "runtime/draw/PictureFileCache.h"

#include "platform/FilePath.h"
#include "platform/LocalPath.h"
#include "runtime/draw/Pictures.h"

#include <QDateTime>
#include <QFileInfo>

#include <algorithm>

namespace {

qint64 pictureFileCacheStamp(const platform::FilePath &path)
{
    const QFileInfo info(platform::localPath(path.toQString()));
    // -1 marks a missing file, so its text picture is cached too and replaced once the file
    // appears.
    return info.exists() ? info.lastModified().toMSecsSinceEpoch() : -1;
}

} // namespace

PictureFileCache::PictureFileCache(std::size_t maxPictures, qint64 maxBytes)
    : fMaxPictures(std::max<std::size_t>(maxPictures, 1)), fMaxBytes(maxBytes)
{}

std::shared_ptr<const TMyBitmap> PictureFileCache::Picture(const platform::FilePath &path)
{
    const qint64 stamp = pictureFileCacheStamp(path);
    auto found = fEntries.find(path);
    if (found != fEntries.end() && found->second.stamp == stamp && found->second.picture) {
        // Splicing moves the node without invalidating the iterator stored in the entry.
        fUse.splice(fUse.begin(), fUse, found->second.use);
        return found->second.picture;
    }
    ++fReads;
    std::unique_ptr<TMyBitmap> loaded = LoadPictureFile(path);
    std::shared_ptr<const TMyBitmap> picture = loaded ? std::shared_ptr<const TMyBitmap>(std::move(loaded))
                                                      : std::make_shared<const TMyBitmap>();
    if (found == fEntries.end()) {
        fUse.push_front(path);
        found = fEntries.emplace(path, Entry{}).first;
        found->second.use = fUse.begin();
    } else {
        // The old size leaves the total before the new one is added, or a changed file would count
        // twice.
        fBytes -= found->second.bytes;
        fUse.splice(fUse.begin(), fUse, found->second.use);
    }
    Entry &entry = found->second;
    entry.stamp = stamp;
    entry.picture = picture;
    entry.bytes = picture->image().sizeInBytes();
    fBytes += entry.bytes;
    trim();
    return picture;
}

void PictureFileCache::trim()
{
    // The picture just read stays even when it alone is over the size.
    while (fEntries.size() > 1 && (fEntries.size() > fMaxPictures || fBytes > fMaxBytes)) {
        const auto oldest = fEntries.find(fUse.back());
        fBytes -= oldest->second.bytes;
        fEntries.erase(oldest);
        fUse.pop_back();
    }
}

void PictureFileCache::Clear()
{
    fEntries.clear();
    fUse.clear();
    fBytes = 0;
}
