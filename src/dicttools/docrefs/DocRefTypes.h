#pragma once

#include <array>
#include <string>

// The kinds of document a dictionary's reference list names: the type buttons of the "Document
// References" dialog and the kind a file's extension gives when it is added.

struct DocRefTypeButton {
    const char *Name;    // the radio button's object name
    const char *Caption; // its caption
    const char *Code;    // the FileTypeCode it sets
    const char *Also;    // a further code that checks it ("" for none)
};

inline constexpr std::size_t kDocRefTypeButtonCount = 16;
extern const std::array<DocRefTypeButton, kDocRefTypeButtonCount> kDocRefTypeButtons;

// The undecided type: the extension names no kind of document.
inline constexpr const char *kUndecidedFileType = "    ";

// The button a stored code checks; -1 for none (no button checked means "TEXT").
int DocRefTypeButtonOf(const std::string &code);

// The kind a file's extension gives, compared without regard to case; the custom specification
// and test extensions count while their editors are switched on. Undecided: four blanks.
std::string FileTypeFromExtension(const std::string &path);

// The file name of a path without its folder ("\" and "/" both separate).
std::string FileNamePart(const std::string &path);

// A to Z upper-cased, the other bytes kept (names compare this way without regard to case).
std::string UpperAZ(std::string text);
