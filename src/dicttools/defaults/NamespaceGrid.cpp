/*
 * Holds the namespace table as rows of text cells while it is edited, and converts folder paths
 * between full form and form relative to the code base. Load copies the dictionary's records into
 * the rows, the editing methods change only the rows, and Store writes the named ones back, packed
 * together. The path and the description trade cells with the display choice, so the code reaches
 * them through accessors that consult it. A chosen folder passes through case folding, the
 * relative form and a length check before it touches a row.
 */
#include "dicttools/defaults/NamespaceGrid.h"

#include "app/documents/DocumentPaths.h"
#include "dictionary/document/TDictDoc.h"
#include "runtime/dialogs/FilePickers.h"
#include "runtime/messages/MsgB.h"
#include "platform/CodePage.h"
#include "platform/LocalPath.h"
#include "runtime/files/Folders.h"
#include "runtime/text/TextChars.h"

#include <algorithm>

namespace {

// Longest description, in bytes, that Store writes to a record; the tail of a longer one is
// dropped there.
constexpr std::size_t kDescriptionLength = 225;

std::string cut(const std::string &text, std::size_t limit)
{
    return text.size() > limit ? text.substr(0, limit) : text;
}

bool isSeparator(char c)
{
    return c == '\\' || c == '/';
}

bool sameFolderChar(char a, char b)
{
    // Either slash matches the other, so "C:/Src" and "c:\src" compare as the same folder.
    if (isSeparator(a) && isSeparator(b))
        return true;
    return textchars::lowerAscii(a) == textchars::lowerAscii(b);
}

std::string withoutTrailingSeparators(std::string path)
{
    // Stops at one character, so a path made only of separators keeps one instead of becoming
    // empty.
    while (path.size() > 1 && isSeparator(path.back()))
        path.pop_back();
    return path;
}

// The rest after the base, or nothing when the path does not lie inside it.
bool restInside(const std::string &path, const std::string &baseIn, std::string &rest)
{
    const std::string base = withoutTrailingSeparators(baseIn);
    // At least one character must follow the separator, so the base folder itself, with or without
    // a trailing slash, does not count as inside.
    if (base.empty() || path.size() <= base.size() + 1)
        return false;
    for (std::size_t i = 0; i < base.size(); ++i)
        if (!sameFolderChar(path[i], base[i]))
            return false;
    // The base must end at a folder boundary: with base "c:\src", the path "c:\srcold" matches all
    // six characters but is refused because 'o' follows them.
    if (!isSeparator(path[base.size()]))
        return false;
    // The separator stays at the front of the rest: "c:\src\app" against "c:\src" gives "\app",
    // the leading backslash being what later marks the path as relative.
    rest = path.substr(base.size());
    return true;
}

std::string mark(bool on)
{
    return on ? "X" : std::string();
}

bool marked(const std::string &cell)
{
    // Only a capital "X" alone in the cell counts; any other text reads as not marked.
    return cell == "X";
}

} // namespace

bool IsWindowsFormPath(const std::string &path)
{
    return (path.size() >= 2 && path[1] == ':') || (!path.empty() && path[0] == '\\');
}

std::string TablePathCase(const std::string &path)
{
    return IsWindowsFormPath(path) ? textchars::lowerAscii(path) : path;
}

bool IsBaseRelativePath(const std::string &path)
{
    // "\app" is relative and so is a lone "\", while "\\server\share" is a share and "c:\app" does
    // not begin with a backslash.
    return !path.empty() && path[0] == '\\' && (path.size() < 2 || (path[1] != '\\' && path[1] != ':'));
}

std::string RelativeToBase(const std::string &path, const std::string &base)
{
    std::string rest;
    bool inside = restInside(path, base, rest);
    // A second attempt, made only for a local path against a Windows-form base. If the local form
    // of the base cannot be recorded, the base itself is used again and the answer stays "not
    // inside".
    if (!inside && !IsWindowsFormPath(path) && IsWindowsFormPath(base)) {
        // A folder chosen on this machine against a base written on Windows.
        // Both are records of the table: the base made a folder of this machine is recorded again.
        const std::string localBase = platform::FilePath::fromQString(
                                          DocumentLocalPath(platform::FilePath::fromRecorded(base)))
                                          .recorded()
                                          .value_or(base);
        inside = restInside(path, localBase, rest);
    }
    if (!inside)
        return path;
    std::replace(rest.begin(), rest.end(), '/', '\\');
    return rest;
}

std::string AbsoluteFromBase(const std::string &path, const std::string &base)
{
    if (!IsBaseRelativePath(path))
        return path;
    std::string joined = withoutTrailingSeparators(base);
    if (!IsWindowsFormPath(joined)) {
        std::string rest = path;
        std::replace(rest.begin(), rest.end(), '\\', '/');
        return joined + rest;
    }
    return joined + path;
}

NamespaceGrid::NamespaceGrid() : fRows(kRows) {}

void NamespaceGrid::Load(const TDataDoc &dictionary)
{
    // Every row is emptied first, so rows beyond the dictionary's last record keep nothing from an
    // earlier Load.
    std::fill(fRows.begin(), fRows.end(), Row{});
    fShowPath = dictionary.fDefaults.ShowNamespacePath;
    const std::int32_t last = dictionary.NumberOfCodeFolders();
    // Records count from 1 and rows from 0, so record 1 goes to row 0. Records beyond kRows are
    // not loaded.
    for (std::int32_t i = 1; i <= last && static_cast<std::size_t>(i) <= kRows; ++i) {
        const NamespaceRec &record = dictionary.fNamespaces[static_cast<std::size_t>(i)];
        Row &row = fRows[static_cast<std::size_t>(i - 1)];
        row[kName] = record.Name;
        // fShowPath must already be set here, because it decides which of the two texts goes into
        // the visible cell. WindowsPath and Description read the cells back by the same rule.
        row[kShown] = fShowPath ? record.WindowsPath : record.Description;
        row[kHidden] = fShowPath ? record.Description : record.WindowsPath;
        row[kNoCode] = mark(record.NoCode);
        row[kRead] = mark(record.ReadOnly);
        row[kWrite] = mark(record.ReadWrite);
        row[kGenerate] = mark(record.Generate);
        row[kMacintoshPath] = record.MacintoshPath;
        row[kVisibleEntries] = mark(record.VisibleEntries);
        row[kVisibleRqts] = mark(record.VisibleRqts);
        row[kLinuxPath] = record.LinuxPath;
    }
}

void NamespaceGrid::Store(TDataDoc &dictionary) const
{
    dictionary.fDefaults.ShowNamespacePath = fShowPath;
    // One element more than the rows, because element 0 is not used: a full table fills 1 to
    // kRows.
    if (dictionary.fNamespaces.size() < kRows + 1)
        dictionary.fNamespaces.resize(kRows + 1);
    std::size_t count = 0;
    for (std::size_t r = 0; r < kRows; ++r) {
        // Skipping unnamed rows closes the gaps: with names in rows 0 and 2 only, they become
        // records 1 and 2.
        if (!HasName(r))
            continue;
        const Row &row = fRows[r];
        NamespaceRec &record = dictionary.fNamespaces[++count];
        // Reset before filling, so a field not assigned below takes its default rather than the
        // value of the namespace that held this position before.
        record = NamespaceRec{};
        record.Name = cut(row[kName], kNamespaceNameLength);
        record.Description = cut(Description(r), kDescriptionLength);
        record.WindowsPath = cut(WindowsPath(r), kNamespacePathLength);
        record.MacintoshPath = cut(row[kMacintoshPath], kNamespacePathLength);
        record.LinuxPath = cut(row[kLinuxPath], kNamespacePathLength);
        record.NoCode = marked(row[kNoCode]);
        record.ReadOnly = marked(row[kRead]);
        record.ReadWrite = marked(row[kWrite]);
        record.Generate = marked(row[kGenerate]);
        record.VisibleEntries = marked(row[kVisibleEntries]);
        record.VisibleRqts = marked(row[kVisibleRqts]);
    }
    // Clears the records left over when the table has become shorter, so no removed namespace
    // survives past the count.
    for (std::size_t i = count + 1; i < dictionary.fNamespaces.size(); ++i)
        dictionary.fNamespaces[i] = NamespaceRec{};
    // The count is at most kRows, 5000, which fits in 16 bits.
    dictionary.fDefaults.NumberOfCodeFolders = static_cast<std::int16_t>(count);
}

std::size_t NamespaceGrid::FilledRows() const
{
    std::size_t n = 0;
    // Stops at the first gap, so named rows below an unnamed one are not counted here, although
    // Store still writes them.
    while (n < kRows && HasName(n))
        ++n;
    return n;
}

std::string NamespaceGrid::WindowsPath(std::size_t row) const
{
    return fRows[row][fShowPath ? kShown : kHidden];
}

void NamespaceGrid::SetWindowsPath(std::size_t row, const std::string &path)
{
    fRows[row][fShowPath ? kShown : kHidden] = path;
}

std::string NamespaceGrid::Description(std::size_t row) const
{
    return fRows[row][fShowPath ? kHidden : kShown];
}

void NamespaceGrid::SetDescription(std::size_t row, const std::string &description)
{
    fRows[row][fShowPath ? kHidden : kShown] = description;
}

bool NamespaceGrid::InsertRow(std::size_t row)
{
    if (row >= kRows || HasName(kRows - 1))
        return false;
    // The last row goes before the new one comes in, which keeps the table at exactly kRows rows;
    // the check above made sure that it has no name.
    fRows.pop_back();
    fRows.insert(fRows.begin() + static_cast<std::ptrdiff_t>(row), Row{});
    return true;
}

void NamespaceGrid::RemoveRow(std::size_t row)
{
    if (row >= kRows)
        return;
    fRows.erase(fRows.begin() + static_cast<std::ptrdiff_t>(row));
    // Replaces the erased row at the end, since the other methods index up to kRows without
    // checking the vector's size.
    fRows.emplace_back();
}

void NamespaceGrid::MoveRow(std::size_t from, std::size_t to)
{
    if (from >= kRows || to >= kRows || from == to)
        return;
    Row moved = std::move(fRows[from]);
    fRows.erase(fRows.begin() + static_cast<std::ptrdiff_t>(from));
    // `to` is the row's index in the finished table: moving row 1 to 3 turns A B C D into A C D B.
    // After the erase, kRows - 1 is the end position, which insert accepts.
    fRows.insert(fRows.begin() + static_cast<std::ptrdiff_t>(to), std::move(moved));
}

bool NamespaceGrid::NamespaceInUse(const std::string &name) const
{
    // The comparison is exact, case included. An empty name matches as soon as one row is unnamed,
    // so callers test for empty first.
    return std::any_of(fRows.begin(), fRows.end(), [&](const Row &row) { return row[kName] == name; });
}

std::string NamespaceGrid::ProposeNewName() const
{
    std::vector<std::string> lowered;
    for (const Row &row : fRows)
        if (!row[kName].empty())
            lowered.push_back(textchars::lowerAscii(row[kName]));
    std::sort(lowered.begin(), lowered.end());
    // With "NS1" and "ns2" in the table the answer is "NS3". The search ends by 5001 at the
    // latest, because the table holds at most 5000 names.
    for (std::size_t n = 1;; ++n) {
        const std::string name = "NS" + std::to_string(n);
        if (!std::binary_search(lowered.begin(), lowered.end(), textchars::lowerAscii(name)))
            return name;
    }
}

std::string NamespaceGrid::NameForFolder(const std::string &folder) const
{
    // The folder is the table's record of it: the identifier is made of the letters it names.
    const std::string base = FileNameToIdentifier(platform::FilePath::fromRecorded(withoutTrailingSeparators(folder)));
    if (base.empty() || !NamespaceInUse(base))
        return base;
    // The number takes the place of the last character: when "Source" is taken, "Sourc1" is tried
    // next and then "Sourc2".
    const std::string stem = base.substr(0, base.size() - 1);
    for (std::size_t n = 1;; ++n) {
        const std::string name = cut(stem + std::to_string(n), kNamespaceNameLength);
        if (!NamespaceInUse(name))
            return name;
    }
}

void NamespaceGrid::SortByColumn(std::size_t column)
{
    if (column >= kColumnCount)
        return;
    const std::size_t filled = FilledRows();
    std::vector<std::pair<std::string, std::size_t>> keys;
    keys.reserve(filled);
    // Each key is a lower-cased copy paired with its row number, so the rows stay where they are
    // until the order is known and are then moved whole.
    for (std::size_t r = 0; r < filled; ++r)
        keys.emplace_back(textchars::lowerAscii(fRows[r][column]), r);
    std::stable_sort(keys.begin(), keys.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    std::vector<Row> sorted;
    sorted.reserve(filled);
    for (const auto &key : keys)
        sorted.push_back(std::move(fRows[key.second]));
    // Only the first `filled` rows are replaced; the first unnamed row and everything below it
    // keep their places.
    std::move(sorted.begin(), sorted.end(), fRows.begin());
}

void NamespaceGrid::SetShowPath(bool showPath)
{
    if (showPath == fShowPath)
        return;
    fShowPath = showPath;
    for (Row &row : fRows)
        if (!row[kName].empty())
            std::swap(row[kShown], row[kHidden]);
}

void NamespaceGrid::SetAccess(std::size_t row, std::size_t column)
{
    // The access columns are neighbours, kNoCode to kGenerate, so this range test and the loop
    // below rely on their order in the enum.
    if (row >= kRows || column < kNoCode || column > kGenerate)
        return;
    for (std::size_t c = kNoCode; c <= kGenerate; ++c)
        fRows[row][c].clear();
    fRows[row][column] = "X";
}

bool NamespaceGrid::HasAccess(std::size_t row) const
{
    for (std::size_t c = kNoCode; c <= kGenerate; ++c)
        if (marked(fRows[row][c]))
            return true;
    return false;
}

bool NamespaceGrid::TakeChosenFolder(std::size_t row, const std::string &chosen, const std::string &codeBase)
{
    if (row >= kRows || chosen.empty())
        return false;
    const std::string path = RelativeToBase(TablePathCase(chosen), codeBase);
    // Measured after the path is made relative, so a long folder inside the code base can still
    // fit. It comes before the first write, which leaves the row untouched on refusal.
    if (path.size() > kNamespacePathLength) {
        ReportFolderTooLong(path, "The namespace's code folder");
        return false;
    }
    SetWindowsPath(row, path);
    if (fRows[row][kName].empty())
        fRows[row][kName] = NameForFolder(path);
    if (!HasAccess(row))
        fRows[row][kGenerate] = "X";
    return true;
}

std::optional<std::string> PickRecordedFolder(const platform::FilePath &start, const std::string &field)
{
    const platform::FilePath folder = SelectFolder(start, true);
    if (folder.empty())
        return std::nullopt;
    std::string recorded;
    // An empty optional therefore means either Cancel or a folder that could not be recorded;
    // callers cannot tell them apart and keep what they had.
    if (!RecordDocumentPath(folder, field, recorded))
        return std::nullopt;
    return recorded;
}

void ReportFolderTooLong(const std::string &record, const std::string &field)
{
    CustomMessage = "PATH NOT RECORDED" + MessageSeparator + field + " records folders of at most "
                    + std::to_string(kNamespacePathLength) + " characters, and " + record + " has "
                    + std::to_string(record.size())
                    + ".  Nothing was changed: to record it, choose a folder with a shorter path.";
    // The text must be in CustomMessage before ShowLastError runs. LastError returns to 0
    // afterwards, so the reported message does not linger as a pending error.
    LastError = kCustomMessage;
    ShowLastError();
    LastError = 0;
}

void NamespaceGrid::AdjustRelativePaths(const std::string &oldBase, const std::string &newBase)
{
    for (std::size_t r = 0; r < kRows; ++r) {
        const std::string path = WindowsPath(r);
        if (path.empty())
            continue;
        // With old base "c:\old" and new base "c:\old\lib", "\lib\io" becomes "c:\old\lib\io" and
        // then "\io". With new base "d:\x" it stays "c:\old\lib\io". An absolute path skips the
        // first step but turns relative if the new base contains it.
        SetWindowsPath(r, cut(RelativeToBase(AbsoluteFromBase(path, oldBase), newBase), kNamespacePathLength));
    }
}
