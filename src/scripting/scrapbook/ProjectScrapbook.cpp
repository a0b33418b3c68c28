/*
 * Reads, changes and writes a project's scrapbook, an XML file holding a list of items and a fixed
 * set of application slots. Changes go through UpdateScrapbook, which takes a lock, reads the file
 * afresh, lets the caller's function edit the contents in memory and writes them back. The find,
 * insert, move and indent functions are meant for use on such contents and touch no file. Items
 * are identified by their full title, including the leading blanks that express their depth.
 */
#include "scripting/scrapbook/ProjectScrapbook.h"

#include "platform/FileOps.h"
#include "platform/LocalPath.h"
#include "runtime/files/FileBytes.h"
#include "runtime/files/UserFolders.h"
#include "runtime/messages/MyException.h"
#include "runtime/text/CharClasses.h"
#include "runtime/xml/XMLNode.h"
#include "runtime/xml/XmlEncodingDeclaration.h"
#include "runtime/dialogs/FilePickers.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QThread>

#include <algorithm>
#include <new>

const char *const kScrapbookBuiltinTypes[6] = {"Note", "Model", "Bitmap", "GIF", "JPEG", "Chart"};

namespace {

// Element names in the order of the pointers in itemField: index i must mean the same field in
// both. Reading and writing share the two lists, so an entry added to one needs its partner at the
// same place, and the loop bound in WriteScrapbookFile has to follow.
const char *const kItemFields[7] = {"Title",       "ItemType",  "Comments", "MacintoshPath",
                                    "WindowsPath", "LinuxPath", "Diagram"};
// Runs parallel to applicationField in the same way. The slot's Name is kept in the file under
// "Title".
const char *const kApplicationFields[5] = {"Title", "Filter", "MacintoshPath", "WindowsPath", "LinuxPath"};

std::string *itemField(ScrapbookItem &item, int i)
{
    std::string *fields[7] = {&item.Title,       &item.ItemType,  &item.Comments, &item.MacintoshPath,
                              &item.WindowsPath, &item.LinuxPath, &item.Diagram};
    return fields[i];
}

std::string *applicationField(ScrapbookApplication &slot, int i)
{
    std::string *fields[5] = {&slot.Name, &slot.Filter, &slot.MacintoshPath, &slot.WindowsPath, &slot.LinuxPath};
    return fields[i];
}

// A text element read back from a CDATA section carries that node type.
bool isElement(const TXMLNode &node)
{
    return node.fNodeType == kXmlElement || node.fNodeType == kXmlCDATA;
}

// Copies the child elements whose tags are in names into the matching fields of the record.
// Unknown tags are ignored, a missing tag leaves the field at its default, and of repeated tags
// the last one wins.
template <std::size_t N, typename Record, typename Field>
void readFields(const TXMLNode &parent, Record &record, const char *const (&names)[N], Field field)
{
    std::int32_t position = 0;
    TXMLNode *child = nullptr;
    while (parent.IterateChildren(position, child)) {
        if (!isElement(*child))
            continue;
        for (std::size_t i = 0; i < N; ++i)
            if (child->TagView() == names[i])
                *field(record, int(i)) = child->GetValue();
    }
}

// How long a change waits for another user's change to finish before it gives up. A change takes
// milliseconds; a lock held longer by one holder belongs to a station that is stuck or gone. A lock
// passed on from one change to the next is not stuck: the wait starts again with each taking, up to
// a bound for a file that is never left alone.
constexpr int kLockWaitMs = 3000;
constexpr int kLockWaitInAllMs = 30000;

// Guards a scrapbook with a lock file beside it, named after it with ".lck" added. The lock is
// given back when the object goes out of scope, so early returns need no release of their own.
class ScrapbookLock {
public:
    explicit ScrapbookLock(const platform::FilePath &path)
        : fPath(platform::localPath(path.appended(".lck").toQString()))
    {}
    ~ScrapbookLock()
    {
        // A lock that was not obtained belongs to someone else and must not be released here.
        if (fTaken)
            platform::releaseLock(fPath);
    }
    // Tries until the lock is taken, fails or the wait runs out. Written means here that the lock
    // is held, not that a file was written.
    ScrapbookWrite Take()
    {
        QElapsedTimer waited;
        QElapsedTimer waitedInAll;
        waited.start();
        waitedInAll.start();
        QByteArray takingSeen;
        for (;;) {
            switch (platform::takeLock(fPath)) {
            case platform::LockResult::Taken:
                fTaken = true;
                return ScrapbookWrite::Written;
            case platform::LockResult::Failed:
                return ScrapbookWrite::Failed;
            case platform::LockResult::Held:
                break;
            }
            // Identifies the present taking of the lock. If it stays the same for more than 3000
            // ms, the result is Busy; if it changes every 100 ms, the short wait keeps restarting
            // and the 30000 ms bound ends the loop.
            const QByteArray taking = platform::lockTaking(fPath);
            if (taking != takingSeen) {
                takingSeen = taking;
                waited.restart();
            }
            if (waited.elapsed() > kLockWaitMs || waitedInAll.elapsed() > kLockWaitInAllMs)
                return ScrapbookWrite::Busy;
            QThread::msleep(5);
        }
    }

private:
    QString fPath;
    bool fTaken = false;
};

} // namespace

platform::FilePath ScrapbookFileName(const platform::FilePath &projectFolder)
{
    // Without a project folder the scrapbook is the user's own, never one in the current folder.
    const platform::FilePath folder = projectFolder.empty() ? GetUserProjectFolder() : projectFolder;
    return folder / platform::FilePath::fromFileSystem("ProjectScrapbook.scrp");
}

// Fills contents from the file and returns false with error set when that fails. A file that does
// not exist counts as an empty scrapbook, which lets the first change create it.
bool ReadScrapbookFile(const platform::FilePath &path, ScrapbookContents &contents, std::string &error)
{
    contents = ScrapbookContents{};
    const QString local = platform::localPath(path.toQString());
    if (!QFileInfo::exists(local))
        return true;
    try {
        TXMLNode document(kXmlDocument);
        document.ReadXMLFile(local);
        const TXMLNode *root = document.FindChild("Scrapbook");
        if (!root) {
            error = "The file is no Project Scrapbook: " + path.inMessage();
            return false;
        }
        std::int32_t position = 0;
        TXMLNode *child = nullptr;
        TXMLNode *last = nullptr;
        while (root->IterateChildren(position, child)) {
            if (child->fNodeType != kXmlElement)
                continue;
            // Remembers the last child element of the root, because the application slots are read
            // from that position alone, below.
            last = child;
            if (child->TagView() != "Items")
                continue;
            std::int32_t at = 0;
            TXMLNode *itemNode = nullptr;
            while (child->IterateChildren(at, itemNode)) {
                if (itemNode->fNodeType != kXmlElement || itemNode->TagView() != "Item")
                    continue;
                ScrapbookItem item;
                readFields(*itemNode, item, kItemFields, itemField);
                contents.Items.push_back(std::move(item));
            }
        }
        if (last && last->TagView() == "Applications") {
            std::int32_t at = 0;
            std::size_t slot = 0;
            TXMLNode *appNode = nullptr;
            // Slots beyond the eighth have no place in the window; they are left out.
            while (last->IterateChildren(at, appNode) && slot < ScrapbookContents::kApplications) {
                if (appNode->fNodeType != kXmlElement || appNode->TagView() != "Application")
                    continue;
                // Slots are filled in file order, starting at 0, and those without an entry keep
                // their defaults.
                readFields(*appNode, contents.Applications[slot++], kApplicationFields, applicationField);
            }
        }
    } catch (const MyException &e) {
        // Items read before the failure are dropped, so a caller does not mistake half a scrapbook
        // for a whole one.
        contents = ScrapbookContents{};
        error = "The Project Scrapbook cannot be read: " + path.inMessage() + " (" + e.what() + ")";
        return false;
    } catch (const std::bad_alloc &) {
        contents = ScrapbookContents{};
        error = "The Project Scrapbook is too large to read: " + path.inMessage();
        return false;
    }
    return true;
}

// Builds the whole document in memory and writes it in one call, returning that call's result.
// Callers that change an existing scrapbook go through UpdateScrapbook, since no lock is taken
// here.
bool WriteScrapbookFile(const platform::FilePath &path, const ScrapbookContents &contents)
{
    TXMLNode document(kXmlDocument);
    document.SetDeclaration(kWindows1252XmlDeclaration);
    TXMLNode *root = document.CreateChildNodeNameValue("Scrapbook", "");
    TXMLNode *items = root->CreateChildNodeNameValue("Items", "");
    items->SetAttribute("Count", std::to_string(contents.Items.size()));
    for (const ScrapbookItem &item : contents.Items) {
        TXMLNode *node = items->CreateChildNodeNameValue("Item", "");
        // The field table hands out pointers to non-const strings, so it is given a copy instead
        // of the caller's constant record.
        ScrapbookItem copy = item;
        for (int i = 0; i < 7; ++i)
            node->CreateChildNodeNameValue(kItemFields[i], *itemField(copy, i));
    }
    TXMLNode *apps = root->CreateChildNodeNameValue("Applications", "");
    // Empty slots are written too. Leaving them out would move the later slots forward on the next
    // read, as their position is their sole index.
    for (const ScrapbookApplication &slot : contents.Applications) {
        TXMLNode *node = apps->CreateChildNodeNameValue("Application", "");
        ScrapbookApplication copy = slot;
        for (int i = 0; i < 5; ++i)
            node->CreateChildNodeNameValue(kApplicationFields[i], *applicationField(copy, i));
    }
    apps->SetAttribute("Count", std::to_string(contents.Applications.size()));
    return document.WriteXMLFile(platform::localPath(path.toQString()));
}

// The change function receives contents just read under the lock, so it should look up its item by
// title there; an index from an earlier read may be out of date. It returns false to leave the
// file untouched.
ScrapbookWrite UpdateScrapbook(const platform::FilePath &path, const std::function<bool(ScrapbookContents &)> &change,
                               std::string &error)
{
    // Declared first and so destroyed last: the lock covers reading, changing and writing. Reading
    // before taking it could overwrite what another station wrote in between.
    ScrapbookLock lock(path);
    const ScrapbookWrite taken = lock.Take();
    if (taken == ScrapbookWrite::Busy) {
        error = "Another user is changing the Project Scrapbook; try again in a moment.";
        return taken;
    }
    if (taken == ScrapbookWrite::Failed) {
        error = "Unable to write Project Scrapbook file: \r\r" + path.inMessage();
        return taken;
    }
    ScrapbookContents contents;
    // An unreadable file ends the update here, before anything is written, so it is not replaced
    // by an empty scrapbook.
    if (!ReadScrapbookFile(path, contents, error))
        return ScrapbookWrite::Failed;
    // The result is Unchanged and error is not set, which lets the caller tell a declined change
    // from a failed one.
    if (!change(contents))
        return ScrapbookWrite::Unchanged;
    if (!WriteScrapbookFile(path, contents)) {
        error = "Unable to write Project Scrapbook file: \r\r" + path.inMessage();
        return ScrapbookWrite::Failed;
    }
    return ScrapbookWrite::Written;
}

// Compares the whole title, so "  Plan" and "Plan" are different items. Returns the index of the
// first match, or -1.
int FindScrapbookItem(const ScrapbookContents &contents, const std::string &title)
{
    for (std::size_t i = 0; i < contents.Items.size(); ++i)
        if (contents.Items[i].Title == title)
            return int(i);
    return -1;
}

// Puts the item behind the one titled after and returns its new index. When that one has a
// successor, the new item takes over its indentation: inserting "New" after "    Plan" gives "
// New". Otherwise the item is appended with its title as given.
int InsertScrapbookItem(ScrapbookContents &contents, const std::string &after, ScrapbookItem item)
{
    const int found = FindScrapbookItem(contents, after);
    if (found >= 0 && std::size_t(found) + 1 < contents.Items.size()) {
        std::string blanks, rest;
        SplitLeadingBlanks(after, blanks, rest);
        item.Title = blanks + item.Title;
        contents.Items.insert(contents.Items.begin() + found + 1, std::move(item));
        return found + 1;
    }
    contents.Items.push_back(std::move(item));
    return int(contents.Items.size()) - 1;
}

// Exchanges the item with the one delta places away and leaves those between them alone: in A, B,
// C, moving A by 2 gives C, B, A. An unknown title or a target outside the list returns false and
// changes nothing.
bool MoveScrapbookItem(ScrapbookContents &contents, const std::string &title, int delta)
{
    const int found = FindScrapbookItem(contents, title);
    const int other = found + delta;
    if (found < 0 || other < 0 || other >= int(contents.Items.size()))
        return false;
    std::swap(contents.Items[std::size_t(found)], contents.Items[std::size_t(other)]);
    return true;
}

// Returns the new title, because the old one no longer finds the item; an empty result means that
// the item was not found.
std::string IndentScrapbookItem(ScrapbookContents &contents, const std::string &title, bool deeper)
{
    const int found = FindScrapbookItem(contents, title);
    if (found < 0)
        return {};
    std::string &t = contents.Items[std::size_t(found)].Title;
    if (deeper) {
        t.insert(0, 4, ' ');
    } else {
        std::size_t blanks = 0;
        // Takes away up to four blanks and stops at other characters, so a title with two leading
        // blanks loses just those two.
        while (blanks < 4 && blanks < t.size() && t[blanks] == ' ')
            ++blanks;
        t.erase(0, blanks);
    }
    return t;
}

// Titles serve as keys, so one already used by another item is refused. The item at index is left
// out of the comparison, which lets it keep its own title. A title that is blank or "Untitled"
// apart from its indentation is refused as well.
bool ScrapbookTitleAcceptable(const ScrapbookContents &contents, int index, const std::string &title)
{
    std::string blanks, rest;
    SplitLeadingBlanks(title, blanks, rest);
    if (rest.empty() || rest == "Untitled")
        return false;
    for (std::size_t i = 0; i < contents.Items.size(); ++i)
        if (int(i) != index && contents.Items[i].Title == title)
            return false;
    return true;
}

// The loop runs to the end, so among slots of the same name the last one is returned, or -1 if
// there is none.
int FindScrapbookApplication(const ScrapbookContents &contents, const std::string &name)
{
    int found = -1;
    for (std::size_t i = 0; i < contents.Applications.size(); ++i)
        if (contents.Applications[i].Name == name)
            found = int(i);
    return found;
}

// Installs the new slots and carries renamed ones over to the items, which refer to an application
// by its name in ItemType.
void ReplaceScrapbookApplications(ScrapbookContents &contents,
                                  const std::array<ScrapbookApplication, ScrapbookContents::kApplications> &newSlots)
{
    // The old names must be saved before the slots are overwritten, as the items still carry them.
    std::array<std::string, ScrapbookContents::kApplications> oldNames;
    for (std::size_t i = 0; i < newSlots.size(); ++i)
        oldNames[i] = contents.Applications[i].Name;
    contents.Applications = newSlots;
    // Each item is retyped once, by the first slot whose old name it carries, so that two newSlots
    // swapping their names do not undo each other.
    for (ScrapbookItem &item : contents.Items) {
        for (std::size_t i = 0; i < newSlots.size(); ++i) {
            if (oldNames[i].empty() || item.ItemType != oldNames[i])
                continue;
            // An item whose application was removed, leaving the slot's name empty, becomes a
            // plain note.
            item.ItemType = newSlots[i].Name.empty() ? "Note" : newSlots[i].Name;
            break;
        }
    }
}

// Chooses a code by the file's extension, ignoring case: "plan.DFD" gives ".dfd" and so "MDFD". A
// path without a dot or with an unlisted extension gives an empty string.
std::string ScrapbookModelTypeCode(const std::string &path)
{
    const std::size_t dot = path.find_last_of('.');
    if (dot == std::string::npos)
        return {};
    std::string ext = path.substr(dot);
    // The parameter is unsigned char because tolower is undefined for negative values, which bytes
    // above 127 can have as plain char.
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    static const std::pair<const char *, const char *> codes[] = {
        {".dfd", "MDFD"}, {".cls", "MERD"}, {".erd", "MERD"}, {".tsk", "MTSK"},
        {".sc", "DESD"},  {".std", "MSTD"}, {".obj", "MOBJ"}, {".srn", "MFRM"},
    };
    for (const auto &[extension, code] : codes)
        if (ext == extension)
            return code;
    return {};
}

// Prefers the Linux path and falls back to the Windows path; the Macintosh path is not consulted.
// Without either, the result is an empty path and no search is made.
platform::FilePath ScrapbookItemFile(const ScrapbookItem &item)
{
    const std::string &own = item.LinuxPath.empty() ? item.WindowsPath : item.LinuxPath;
    if (own.empty())
        return {};
    // The item records the name as text; the file is found by the name the file system has.
    return FindPictureFile(own);
}
