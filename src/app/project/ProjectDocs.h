#pragma once

#include "app/core/ProjectWindowPlaces.h"
#include "runtime/records/QvTypes.h"

#include <QByteArray>
#include <array>
#include <cstdint>
#include <string>

// The project file (".PJ"): one fixed-size little-endian record that lists the documents and
// tool windows that were open, with the places of their windows. It has no document head.

inline constexpr int kMaxProjectDocs = 100;
inline constexpr qint64 kProjectFileSize = 48402;    // count + 100 slots of 484 bytes
inline constexpr qint64 kOldProjectFileSize = 28002; // count + 100 slots of 280 bytes
inline constexpr std::size_t kProjectNameCapacity = 225;
inline constexpr std::size_t kOldProjectNameCapacity = 123;

// Names of the tool windows that a slot can stand for instead of a document.
inline constexpr const char *kTeamWindowName = "Team Window";
inline constexpr const char *kClipboardWindowName = "Clipboard Window";
inline constexpr const char *kPictureWindowName = "Picture Window";
// Appended to a slot's name when its document was open read-only.
inline constexpr const char *kReadOnlyMark = "[READONLY]";

struct ProjectDocRec {
    std::string DocName;   // file name without folder (+ "[READONLY]"), or a tool window's name
    std::string DocType;   // FileTypeCode, four characters (empty for tool windows)
    std::string DocFolder; // empty when it is the project folder
    SRect WindowRect;
    SPoint WindowScroll;
    std::uint8_t WindowState = kWindowNormal;
    SRect SecondWindowRect; // state table or requirement matrix; Bottom 0: matrix not shown
    SPoint SecondWindowScroll;
    std::uint8_t SecondWindowState = kWindowNormal;

    friend bool operator==(const ProjectDocRec &, const ProjectDocRec &) = default;
};

struct ProjectDocsType {
    std::int16_t NumDocs = 0;
    std::array<ProjectDocRec, kMaxProjectDocs> Doc;
};

// The record as stored: exactly kProjectFileSize bytes. Slots beyond NumDocs are zeros, and
// names and folders are cut to 225 bytes. False (nothing made) when NumDocs is outside 0 to 100.
bool EncodeProjectDocs(const ProjectDocsType &docs, QByteArray &out);

enum class ProjectFileForm { Current, Old, Unknown };
ProjectFileForm ProjectFileFormOfSize(qint64 size);

// True when a record of the older form's size holds what an older project file holds: every used
// slot a name and folder of printable characters, a type code (or a tool window's name) and window
// states 0 to 2. A current file cut short to that size fails this, and is not taken for an old one.
bool LooksLikeOldProjectRecord(const QByteArray &bytes);

// Reads a stored record of either form (the older one converted slot by slot). Raises
// MyException("Read Failed") for a record of another size, a count outside 0 to 100 or a string
// longer than its field; the slots beyond the count are not looked at.
ProjectDocsType DecodeProjectDocs(const QByteArray &bytes);

// Splits a slot's name into the file name and whether it was open read-only: "[READONLY]" and
// whatever follows it are cut off.
std::string ProjectSlotFileName(const std::string &docName, bool &readOnly);
