#pragma once

#include <QString>

#include <optional>
#include <string>
#include <string_view>

// A path is not a text. Document text is Windows-1252 bytes and the screen is Unicode, but a path is
// whatever bytes the file system names a file by (UTF-8 here), so FilePath converts to neither on its
// own: the compiler stops every place that would hand a path to a text field, a message or a Qt call
// (or take one from them) without saying how. There are three ways across, and only three:
//  - the file system and Qt's file, process and desktop calls: fromQString and toQString;
//  - a document's or the option file's Windows-1252 field that records a path: fromRecorded reads
//    every form an older build stored (plain Windows-1252, raw UTF-8, "&#1050;" references for the
//    letters the code page lacks, "\" and drive letters), recorded writes the references form;
//  - a message: inMessage, the path as message text, never cut.
// The codec behind these (platform/FileNameCodec.h) is the platform's own: nothing else includes it.
namespace platform {

class FilePath {
public:
    FilePath() = default;

    // The file system's own bytes: what a directory listing, the command line or a picker gives.
    static FilePath fromFileSystem(std::string bytes);
    static FilePath fromQString(const QString &path);
    // A path recorded in a Windows-1252 field, in any form a build of this program ever stored.
    static FilePath fromRecorded(std::string_view recorded);

    const std::string &bytes() const { return fBytes; }
    bool empty() const { return fBytes.empty(); }
    void clear() { fBytes.clear(); }

    // For Qt's file, process and desktop calls and for a field that shows the path.
    QString toQString() const;

    // The path as a Windows-1252 field records it, a letter the code page lacks as its reference;
    // nothing for a name no text can hold (a C1 control, a stray byte that is no letter).
    std::optional<std::string> recorded() const;
    // As recorded, but also nothing when the record would not fit `limit` bytes: a record that is
    // cut names another file, so a field that cannot hold the path must refuse it whole.
    std::optional<std::string> recorded(std::size_t limit) const;

    // The path inside a Windows-1252 message text, whole.
    std::string inMessage() const;

    // The last component, and the folder that holds the file.
    FilePath fileName() const;
    FilePath folder() const;
    // `name` (one or more components) inside this folder.
    FilePath operator/(const FilePath &name) const;
    // The path with `suffix` (ASCII: ".BAK", "~", "1") added to its last component.
    FilePath appended(std::string_view suffix) const;
    // The last component's extension with its dot ("" when none), and the path without it.
    std::string extension() const;
    FilePath withoutExtension() const;
    // Starts at the root ("/x"), or is stored the Windows way from a root ("C:\x", "\\server\x").
    bool isAbsolute() const;

    friend bool operator==(const FilePath &, const FilePath &) = default;
    friend auto operator<=>(const FilePath &, const FilePath &) = default;

private:
    explicit FilePath(std::string bytes) : fBytes(std::move(bytes)) {}
    std::string fBytes;
};

} // namespace platform
