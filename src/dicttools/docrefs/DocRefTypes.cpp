/*
 * Maps four-letter document type codes to the dialog's radio buttons and file extensions to those
 * codes. An extension is taken from the bare file name, upper-cased, compared with the custom
 * editor extensions and then looked up in a fixed table.
 */
#include "dicttools/docrefs/DocRefTypes.h"

#include "app/options/AppOptions.h"

// The position in this table is the button number that DocRefTypeButtonOf returns. Also must be an
// empty string and not null when there is no second code, because its first character is read.
const std::array<DocRefTypeButton, kDocRefTypeButtonCount> kDocRefTypeButtons{{
    {"SCRadio", "Structure Model (.sc)", "DESD", ""},
    {"DFDRadio", "Process Model (.dfd)", "MDFD", ""},
    {"ERDRadio", "Data Model (.erd)", "MERD", ""},
    {"STDRadio", "State Model (.std)", "MSTD", ""},
    {"RQTRadio", "Requirements (.rqt)", "MRQT", "TRQT"},
    {"TextRadio", "Text (.txt)", "TEXT", "XXXX"},
    {"OBJRadio", "Object Model (.obj)", "MOBJ", ""},
    {"TSKRadio", "Task Model (.tsk)", "MTSK", ""},
    {"CLSRadio", "Class Model (.cls)", "CLAS", ""},
    {"CodeRadio", "Code File", "CODE", ""},
    {"BrowseRadio", "Browse (OO Code)", "BROW", ""},
    {"SPCRadio", "Specification (.spc)", "SPEC", ""},
    {"HTMLRadio", "HTML (.html)", "HTML", ""},
    {"TestRadio", "Test File", "TEST", ""},
    {"DDRadio", "Dictionary (.dd)", "MDIC", "TDIC"},
    {"SRNRadio", "Screen Model (.srn)", "MFRM", ""},
}};

namespace {

struct ExtensionType {
    const char *Extension;
    const char *Code;
};

// Entries must be upper-case and include the dot, since the file's extension is upper-cased before
// an exact comparison.
constexpr ExtensionType kExtensionTypes[] = {
    {".SC", "DESD"},  {".DFD", "MDFD"}, {".ERD", "MERD"}, {".CLS", "CLAS"}, {".STD", "MSTD"},  {".RQT", "MRQT"},
    {".TRQ", "TRQT"}, {".DD", "MDIC"},  {".TDD", "TDIC"}, {".TXT", "TEXT"}, {".TSK", "MTSK"},  {".OBJ", "MOBJ"},
    {".SRN", "MFRM"}, {".SPC", "SPEC"}, {".TST", "TEST"}, {".HTM", "HTML"}, {".HTML", "HTML"},
};

// The custom extension as it is compared: upper-cased, with its dot ("*.SPC" is kept as a pattern).
std::string customExtension(std::string extension)
{
    // Both "*.spc" and "spc" become ".SPC". An empty setting stays empty and so matches no file,
    // whose extension has at least its dot.
    extension = UpperAZ(std::move(extension));
    while (!extension.empty() && extension.front() == '*')
        extension.erase(extension.begin());
    if (!extension.empty() && extension.front() != '.')
        extension.insert(extension.begin(), '.');
    return extension;
}

} // namespace

std::string UpperAZ(std::string text)
{
    for (char &c : text)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return text;
}

std::string FileNamePart(const std::string &path)
{
    const std::size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

int DocRefTypeButtonOf(const std::string &code)
{
    // The check for a non-empty Also keeps an empty code from matching the first button without a
    // second code.
    for (std::size_t i = 0; i < kDocRefTypeButtons.size(); ++i)
        if (code == kDocRefTypeButtons[i].Code || (*kDocRefTypeButtons[i].Also && code == kDocRefTypeButtons[i].Also))
            return static_cast<int>(i);
    return -1;
}

std::string FileTypeFromExtension(const std::string &path)
{
    // The folder is cut off first so that a dot in it does not count: "v1.2/readme" has no
    // extension.
    const std::string name = FileNamePart(path);
    const std::size_t dot = name.rfind('.');
    if (dot == std::string::npos)
        return kUndecidedFileType;
    const std::string extension = UpperAZ(name.substr(dot));
    const AppOptionsRecType &options = Options();
    // The custom extensions come before the table and so win over it: with ".TXT" as the custom
    // specification extension, a text file is typed SPEC.
    if (options.CustomSpecEditor && extension == customExtension(options.SpecExtension))
        return "SPEC";
    if (options.CustomTestEditor && extension == customExtension(options.TestExtension))
        return "TEST";
    for (const ExtensionType &known : kExtensionTypes)
        if (extension == known.Extension)
            return known.Code;
    return kUndecidedFileType;
}
