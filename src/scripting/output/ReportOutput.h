#pragma once

#include "platform/FilePath.h"

#include <QString>

#include <cstdint>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

// What a report run writes beside the report file: the names of its pictures and text pages, the
// entry headings of those pages, and the anchors that must work across the files of a report.

// The path for Qt's file calls: a path a script or an older record wrote the Windows way ("\", a
// drive letter, another case) as the file of this machine it names.
QString LocalScriptFile(const platform::FilePath &path);

// The picture name of a diagram or table title: at most 31 characters, every character that is not
// an ASCII letter or digit made "_", the extension of `imageFormat` (1 ".jpg", 3 ".gif", else
// ".bmp"), all in lower case.
std::string PictureFileName(const std::string &title, int imageFormat);
// The name under which a picture is written in `folder`: the base name, or the base name followed by 2, 3 ... when that
// name's ".NEW" file is already there. Answers the final name (with its own extension).
std::string UniquePictureFileName(const platform::FilePath &folder, const std::string &pictureName);
// The temporary name of a picture: its extension replaced by ".NEW".
std::string NewPictureFileName(const std::string &pictureName);
// A picture a tag asked for: its ".NEW" file in `folder` takes the picture's own name, so that it
// stays after the run. A move that fails (the picture's file is there already) is ignored.
void KeepPictureFile(const platform::FilePath &folder, const std::string &pictureName);
// Deletes every ".NEW" file of the folder (pictures no tag asked for).
void DeleteNewImageFiles(const platform::FilePath &folder);

// The page of a linked text file: its name without folder, cut to 225 characters, every "."
// made "_", then the extension option, all in lower case. Never leaves the report folder.
std::string HTMLPageName(const std::string &fileName, const std::string &extension);

// The anchored heading of an entry; with the rule when it replaces a marker and rules are on.
std::string EntryAnchorHeading(const std::string &name, bool horizontalRule);
// Replaces every marked entry name (Prefix name Suffix, the suffix starting less than 150
// characters after the prefix starts) by its heading. One pass; linear in the body.
std::string MarkEntryHeadings(const std::string &body, const std::string &prefix, const std::string &suffix,
                              bool horizontalRules);

// A picture of the report: the document's file name, the diagram number (minus the table number
// for a state table), the file's final name and its size.
struct ImageListRec {
    std::string Document;
    std::int16_t DgmID = 0;
    std::string ImageName;
    std::int16_t ImageWidth = 0, ImageHeight = 0;
};

class ReportImageList {
public:
    static constexpr std::size_t kMaxImages = 2500;
    void Clear() { fImages.clear(); }
    // False (message 2623 set) when the list is full.
    bool Add(const ImageListRec &image);
    const std::vector<ImageListRec> &Images() const { return fImages; }
    // The entry with exactly that document and identifier, nullptr when none.
    const ImageListRec *Find(const std::string &document, std::int16_t dgmID) const;
    // 1-based number of the entry whose document matches without case, 0 when none.
    int FindIndex(const std::string &document, std::int16_t dgmID) const;
    const ImageListRec *FindByName(const std::string &imageName) const;

private:
    std::vector<ImageListRec> fImages;
};

// Anchors defined in one file of a report and referenced from another as "#name": once every file
// is written, each quoted reference gains the name of the file that defines the anchor.
class TRelocateableAnchors {
public:
    explicit TRelocateableAnchors(bool caseSensitive = false) : fCaseSensitive(caseSensitive) {}
    // An anchor the script defined (not one written right after "#").
    void AddAnchor(const std::string &anchorName);
    // A file of the report is written: the anchors defined since the previous file belong to it.
    // The references name it by its file name (without folder) as report text.
    void AddFileName(const platform::FilePath &file);
    // Rewrites the references in every collected file of `folder`. False when a file could not
    // be written again.
    bool SubstituteUniqueAnchorNames(const platform::FilePath &folder) const;
    // The text of one file with its references rewritten; false when nothing changed.
    bool Substitute(std::string &text) const;

    const std::vector<std::string> &AnchorNames() const { return fAnchorNames; }
    const std::vector<std::string> &UniqueAnchorNames() const { return fUniqueAnchorNames; }

private:
    std::string key(const std::string &name) const;
    bool fCaseSensitive;
    std::vector<std::string> fAnchorNames, fUniqueAnchorNames;
    std::vector<platform::FilePath> fFileNames; // without folder
    std::set<platform::FilePath> fFileSet;
    std::unordered_map<std::string, std::size_t> fAnchorIndex; // key -> position in fAnchorNames
    std::unordered_map<std::string, bool> fUniqueSet;
    // The names of the anchors that belong to a file, made once for all files of a report.
    mutable std::unordered_map<std::string, std::size_t> fByName;
    mutable std::size_t fByNameAnchors = 0, fByNameUnique = 0, fLongest = 0;
};
