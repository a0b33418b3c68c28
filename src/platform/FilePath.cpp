/*
 * Keeps a path as raw bytes, leaving conversions to and from other forms to the file name codec,
 * and splits and joins paths by searching those bytes for '/' and '.'. Nothing here asks the disk,
 * so "..", links and missing files get no special treatment. The operations return new values and
 * leave the path they are called on unchanged.
 */
#include "platform/FilePath.h"

#include "platform/FileNameCodec.h"

namespace platform {

FilePath FilePath::fromFileSystem(std::string bytes)
{
    return FilePath(std::move(bytes));
}

FilePath FilePath::fromQString(const QString &path)
{
    return FilePath(fileNameFromQString(path));
}

FilePath FilePath::fromRecorded(std::string_view recorded)
{
    return FilePath(fileNameFromRecorded(recorded));
}

QString FilePath::toQString() const
{
    return fileNameToQString(fBytes);
}

std::optional<std::string> FilePath::recorded() const
{
    std::string text;
    if (!fileNameToRecorded(fBytes, text))
        return std::nullopt;
    return text;
}

// The limit counts bytes of the recorded form, not letters: "&#1050;" takes 7 of them for one
// letter.
std::optional<std::string> FilePath::recorded(std::size_t limit) const
{
    std::optional<std::string> text = recorded();
    if (text && text->size() > limit)
        return std::nullopt;
    return text;
}

std::string FilePath::inMessage() const
{
    return fileNameInMessage(fBytes);
}

// A path ending in a slash has an empty last component.
FilePath FilePath::fileName() const
{
    const std::size_t slash = fBytes.find_last_of('/');
    return slash == std::string::npos ? *this : FilePath(fBytes.substr(slash + 1));
}

FilePath FilePath::folder() const
{
    const std::size_t slash = fBytes.find_last_of('/');
    if (slash == std::string::npos)
        return FilePath();
    // For "/x" the slash itself is the folder; cutting before it would give an empty path instead
    // of the root.
    return FilePath(slash == 0 ? std::string("/") : fBytes.substr(0, slash));
}

FilePath FilePath::operator/(const FilePath &name) const
{
    if (fBytes.empty())
        return name;
    if (name.fBytes.empty())
        return *this;
    // Exactly one slash is put at the joint: "/a/" and "/b" give "/a/b", as do "/a" and "b". A
    // leading slash in `name` therefore does not restart at the root.
    if (fBytes.back() == '/')
        return FilePath(fBytes + (name.fBytes.front() == '/' ? name.fBytes.substr(1) : name.fBytes));
    return FilePath(fBytes + (name.fBytes.front() == '/' ? name.fBytes : '/' + name.fBytes));
}

FilePath FilePath::appended(std::string_view suffix) const
{
    return FilePath(fBytes + std::string(suffix));
}

std::string FilePath::extension() const
{
    const std::size_t slash = fBytes.find_last_of('/');
    const std::size_t dot = fBytes.find_last_of('.');
    // A dot before the last slash belongs to a folder, so "a.b/c" has no extension.
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return {};
    return fBytes.substr(dot);
}

FilePath FilePath::withoutExtension() const
{
    return FilePath(fBytes.substr(0, fBytes.size() - extension().size()));
}

bool FilePath::isAbsolute() const
{
    if (fBytes.empty())
        return false;
    if (fBytes[0] == '/' || fBytes[0] == '\\')
        return true;
    return fBytes.size() >= 3 && fBytes[1] == ':' && (fBytes[2] == '\\' || fBytes[2] == '/')
           && ((fBytes[0] >= 'A' && fBytes[0] <= 'Z') || (fBytes[0] >= 'a' && fBytes[0] <= 'z'));
}

} // namespace platform
