#pragma once

#include "platform/FilePath.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

class TDataDoc;

// Asks for a folder, starting at `start`, and answers it as the namespace table's Windows-1252
// fields record it (a letter beyond the code page as its reference). Nothing on Cancel, and nothing,
// the user told which folder `field` cannot record, when no record can hold it.
std::optional<std::string> PickRecordedFolder(const platform::FilePath &start, const std::string &field);
// Tells the user that `field` of the namespace table cannot hold the folder `record` whole: a folder
// cut short names another folder, so nothing is changed.
void ReportFolderTooLong(const std::string &record, const std::string &field);

// The working copy that the "Namespace" tab of Document Defaults edits: one namespace a row, in
// table order, eleven cells a row (the grid's columns, the hidden ones included). Nothing here
// reaches the dictionary before Store.
class NamespaceGrid {
public:
    enum Column : std::size_t {
        kName = 0,
        kShown = 1, // the path or the description, as "Show:" says
        kNoCode = 2,
        kRead = 3,
        kWrite = 4,
        kGenerate = 5,
        kMacintoshPath = 6,
        kHidden = 7, // the other of the description and the path
        kVisibleEntries = 8,
        kVisibleRqts = 9,
        kLinuxPath = 10,
        kColumnCount = 11,
    };
    static constexpr std::size_t kRows = 5000;
    using Row = std::array<std::string, kColumnCount>;

    NamespaceGrid();

    // Records 1 to NumberOfCodeFolders into rows 0 on, and the "Show:" choice.
    void Load(const TDataDoc &dictionary);
    // Every row with a namespace becomes the next record (cells cut to their widths, flags set
    // where a cell holds "X"); rows without one are dropped. Records past the last stay empty.
    void Store(TDataDoc &dictionary) const;

    Row &At(std::size_t row) { return fRows[row]; }
    const Row &At(std::size_t row) const { return fRows[row]; }
    // The rows before the first one without a namespace.
    std::size_t FilledRows() const;
    bool HasName(std::size_t row) const { return row < kRows && !fRows[row][kName].empty(); }

    std::string WindowsPath(std::size_t row) const;
    void SetWindowsPath(std::size_t row, const std::string &path);
    std::string Description(std::size_t row) const;
    void SetDescription(std::size_t row, const std::string &description);

    // An empty row at `row`, the rows below moving down. Refused (false, nothing moves) when the
    // last row holds a namespace, which would otherwise be pushed out of the table.
    bool InsertRow(std::size_t row);
    // Removes the row; the rows below move up and the last one becomes empty.
    void RemoveRow(std::size_t row);
    // A row dragged to another place: the rows between close up behind it.
    void MoveRow(std::size_t from, std::size_t to);

    // Whether a row holds exactly this name.
    bool NamespaceInUse(const std::string &name) const;
    // "NS" and the smallest number from 1 that no row holds, compared without regard to case.
    std::string ProposeNewName() const;
    // The name derived from a folder: its letters and digits (at most 20); while the table holds
    // it, its last character makes way for 1, 2, 3 ...
    std::string NameForFolder(const std::string &folder) const;

    // Sorts the rows before the first empty namespace by the lower-cased cell of the column,
    // keeping every row whole; rows of equal cells keep their order.
    void SortByColumn(std::size_t column);
    // "Show:" switched: the path and description cells of every named row change places.
    void SetShowPath(bool showPath);
    bool ShowPath() const { return fShowPath; }
    // A click in the N, R, W or G column: that one marked, the other three cleared.
    void SetAccess(std::size_t row, std::size_t column);
    bool HasAccess(std::size_t row) const;

    // Folder choice for a row, after the user chose `chosen` (a stored or local path): the path
    // made relative to the code base when inside it (a Windows-form path lower-cased, a local path
    // kept as it is, since a case-sensitive file system would lose it), a name derived when the
    // row has none, and "G" when no access is marked. A path longer than the table's field is
    // refused whole (the user told so) and the row is left as it was: the answer is false.
    bool TakeChosenFolder(std::size_t row, const std::string &chosen, const std::string &codeBase);

    // "ADJUST RELATIVE PATHS" answered Yes: every relative path made absolute with the old base
    // and then relative to the new one where it lies inside it.
    void AdjustRelativePaths(const std::string &oldBase, const std::string &newBase);

private:
    std::vector<Row> fRows;
    bool fShowPath = false;
};

// Path forms of the namespace table. A path in Windows form ("X:\..." or "\...") may be compared
// and kept in lower case; a local path of this machine keeps its case.
bool IsWindowsFormPath(const std::string &path);
// A chosen path as the table keeps it: lower-cased when in Windows form, else unchanged.
std::string TablePathCase(const std::string &path);
// The path made relative to the base when it lies inside it ("\" and the rest, the rest's
// separators in Windows form); the path itself otherwise. Compared without regard to case.
std::string RelativeToBase(const std::string &path, const std::string &base);
// A relative path ("\..." not starting a drive or share) joined to the base; others unchanged.
std::string AbsoluteFromBase(const std::string &path, const std::string &base);
// Whether the table treats a path as relative to the code base.
bool IsBaseRelativePath(const std::string &path);
