/*
 * Turns the matrix's configuration, views and queries into XML text and back, and keeps that text
 * in "Matrix.xml" of the script folder under a lock file. WriteMatrixText builds a node tree with
 * addView and addQuery; ReadMatrixText parses one and lets Reader fill fresh settings, noting what
 * does not fit. A change runs as ReadMatrix with openForWriting, which takes the lock and keeps
 * it, then WriteMatrix, which writes and lets go; Release gives up a change without writing.
 * Failures on that path are shown through LastError, while a plain read fails without a message.
 */
#include "requirements/matrix/MatrixSettingsFile.h"

#include "app/core/TDocument.h"
#include "platform/FilePath.h"
#include "platform/FileOps.h"
#include "platform/SaveFile.h"
#include "runtime/messages/MsgB.h"
#include "runtime/xml/XMLNode.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <memory>
#include <string_view>
#include <vector>

namespace rqtmatrix {

namespace {

// Shown when a change cannot start: the script folder is missing, the lock cannot be taken, or the
// file exists but cannot be opened.
constexpr MessageNumber kConfigurationLocked = 2763;

// An element, or an element whose value the reader kept as CDATA.
bool isItem(const TXMLNode *node)
{
    // A null node counts as no item, so the loops below can pass the result of ChildAt straight
    // in.
    return node && (node->fNodeType == kXmlElement || node->fNodeType == kXmlCDATA);
}

// Visible is not written, so it is false again after reading; Used is not written either, because
// readView sets it for each view it accepts.
void addView(TXMLNode &views, const ViewRec &view)
{
    TXMLNode *node = views.CreateChildNode(0, kXmlElement);
    node->SetAttribute("Name", "View");
    node->CreateChildNodeNameValue("Name", view.Name);
    node->CreateChildNodeNameValue("Notes", view.Notes);
    node->CreateChildNodeNameValue("Project", view.Project);
    node->CreateChildNodeNameValue("User", view.User);
    node->CreateChildNodeNameBoolValue("AllProjects", view.AllProjects);
    node->CreateChildNodeNameBoolValue("AllUsers", view.AllUsers);
    TXMLNode *fields = node->CreateChildNode(0, kXmlElement);
    fields->SetAttribute("Name", "ViewFields");
    // The columns end at the first empty name, so Count is known only after the loop. With names
    // in slots 1 to 3 and slot 4 empty, three items are written and Count is 3, even if slot 5
    // holds a name.
    int count = 0;
    for (const ViewField &field : view.ViewFields) {
        if (field.FieldName.empty())
            break;
        TXMLNode *item = fields->CreateChildNode(0, kXmlElement);
        item->SetAttribute("Name", "ViewField");
        item->CreateChildNodeNameValue("FieldName", field.FieldName);
        item->CreateChildNodeNameIntValue("ColumnWidth", field.ColumnWidth);
        ++count;
    }
    fields->SetAttribute("Count", std::to_string(count));
    TXMLNode *sorts = node->CreateChildNode(0, kXmlElement);
    sorts->SetAttribute("Name", "SortFields");
    sorts->SetAttribute("Count", std::to_string(kSortKeys));
    // Unlike the columns, all sort keys are written, empty ones too. Their place is their rank:
    // with keys 1 and 3 set, leaving out key 2 would bring key 3 back as key 2.
    for (const SortFieldRec &key : view.SortFields) {
        TXMLNode *item = sorts->CreateChildNode(0, kXmlElement);
        item->SetAttribute("Name", "Sort");
        item->CreateChildNodeNameValue("FieldName", key.FieldName);
        item->CreateChildNodeNameBoolValue("AscendingOrder", key.AscendingOrder);
    }
}

// The tags written here must match those in readQuery, which passes over a tag it does not know
// without a warning.
void addQuery(TXMLNode &queries, const QueryRec &query)
{
    TXMLNode *node = queries.CreateChildNode(0, kXmlElement);
    node->SetAttribute("Name", "Query");
    node->CreateChildNodeNameValue("Name", query.Name);
    node->CreateChildNodeNameValue("Notes", query.Notes);
    node->CreateChildNodeNameValue("Project", query.Project);
    node->CreateChildNodeNameValue("User", query.User);
    node->CreateChildNodeNameBoolValue("AllProjects", query.AllProjects);
    node->CreateChildNodeNameBoolValue("AllUsers", query.AllUsers);
    node->CreateChildNodeNameBoolValue("CaseSensitive", query.CaseSensitive);
    node->CreateChildNodeNameValue("Condition", query.Condition);
    node->CreateChildNodeNameValue("QueryDisplay", query.QueryDisplay);
    TXMLNode *rules = node->CreateChildNode(0, kXmlElement);
    rules->SetAttribute("Name", "Rules");
    rules->SetAttribute("Count", std::to_string(kRules));
    // Undefined rules are written as well, because a rule carries no letter of its own and is
    // known by its place alone. Leaving one out would move the later rules up, and the stored
    // condition would then speak of other rules.
    for (const RuleRec &rule : query.Rules) {
        TXMLNode *item = rules->CreateChildNode(0, kXmlElement);
        item->SetAttribute("Name", "Rule");
        item->CreateChildNodeNameValue("FieldName", rule.FieldName);
        item->CreateChildNodeNameValue("Rule", rule.Rule);
        item->CreateChildNodeNameValue("Value", rule.Value);
    }
}

// A "Count" attribute: a number, or the reading fails.
bool readCount(const TXMLNode &node, int &count)
{
    // The text may start with a minus sign, so "-1" is read and left to the caller to judge, while
    // "", "-" and "2a" are refused. A refusal passes up through readView and readItems and makes
    // ReadMatrixText fail as a whole.
    const std::string text = node.Attribute("Count");
    std::size_t i = text.size() > 0 && text[0] == '-' ? 1 : 0;
    if (i >= text.size() || text.size() > 10)
        return false;
    for (std::size_t k = i; k < text.size(); ++k) {
        if (text[k] < '0' || text[k] > '9')
            return false;
    }
    count = std::stoi(text);
    return true;
}

// Lives for one ReadMatrixText call. The overflow flags gather over all views and queries, so a
// hundred surplus views still give a single warning line.
struct Reader {
    std::vector<std::string> &warnings;
    bool viewOverflow = false;
    bool queryOverflow = false;
    bool fieldOverflow = false;
    bool sortOverflow = false;
    bool ruleOverflow = false;
    bool unexpected = false;

    // Children are matched by tag, in any order. A setting without an element keeps the value that
    // config came with, which ReadMatrixText copies from the caller's settings.
    void readConfig(const TXMLNode &group, MatrixConfig &config)
    {
        std::int32_t pos = 0;
        TXMLNode *child = nullptr;
        while (group.IterateChildren(pos, child)) {
            if (!isItem(child))
                continue;
            const std::string_view tag = child->TagView();
            if (tag == "DefnDialogBasedOnView")
                config.DefnDialogBasedOnView = child->GetBoolValue();
            else if (tag == "ListByQuery")
                config.ListByQuery = child->GetBoolValue();
            else if (tag == "ListByView")
                config.ListByView = child->GetBoolValue();
            else if (tag == "ListFormatSelection")
                config.ListFormat = child->GetSmallIntValue();
            else if (tag == "ImportChangeReport")
                config.ImportChangeReport = child->GetBoolValue();
            else if (tag == "NewEntryAction")
                config.NewEntryAction = child->GetSmallIntValue();
            else if (tag == "ModifiedEntryAction")
                config.ModifiedEntryAction = child->GetSmallIntValue();
            else if (tag == "OtherEntryAction")
                config.OtherEntryAction = child->GetSmallIntValue();
        }
    }

    // Expects a view with default values, since elements missing from the file leave their fields
    // as they are. False means that a Count could not be read; the half-filled view is then
    // dropped by readItems.
    bool readView(const TXMLNode &node, ViewRec &view)
    {
        std::int32_t pos = 0;
        TXMLNode *child = nullptr;
        while (node.IterateChildren(pos, child)) {
            if (!isItem(child))
                continue;
            const std::string_view tag = child->TagView();
            if (tag == "Name")
                view.Name = child->GetValue();
            else if (tag == "Notes")
                view.Notes = child->GetValue();
            else if (tag == "Project")
                view.Project = child->GetValue();
            else if (tag == "User")
                view.User = child->GetValue();
            else if (tag == "AllProjects")
                view.AllProjects = child->GetBoolValue();
            else if (tag == "AllUsers")
                view.AllUsers = child->GetBoolValue();
            else if (tag == "ViewFields") {
                int count = 0;
                if (!readCount(*child, count))
                    return false;
                // Empties the slot just past the stated number, which ends the column list there
                // unless an item below fills that slot. A Count of 2 clears the third slot; a
                // Count of 20 has no slot after it, and a negative one touches nothing.
                if (count >= 0 && count < kMaxViewFields)
                    view.ViewFields[std::size_t(count)].FieldName.clear();
                // The slot comes from the child's position among all children of the group, not
                // from a count of accepted items. A child of another tag in position 2 is skipped
                // but still uses up slot 2, and the item in position 3 goes to slot 3.
                for (std::int32_t k = 1; k <= child->ChildCount(); ++k) {
                    const TXMLNode *item = child->ChildAt(k);
                    if (!isItem(item) || item->TagView() != "ViewField")
                        continue;
                    if (k > kMaxViewFields) {
                        fieldOverflow = true;
                        continue;
                    }
                    ViewField &field = view.ViewFields[std::size_t(k - 1)];
                    if (const TXMLNode *name = item->FindChild("FieldName"))
                        field.FieldName = name->GetValue();
                    if (const TXMLNode *width = item->FindChild("ColumnWidth"))
                        field.ColumnWidth = width->GetSmallIntValue();
                }
            } else if (tag == "SortFields") {
                int count = 0;
                if (!readCount(*child, count))
                    return false;
                // Same treatment as for the columns, with three slots: a Count of 1 clears the
                // second key, a Count of 3 clears none.
                if (count >= 0 && count < kSortKeys)
                    view.SortFields[std::size_t(count)].FieldName.clear();
                for (std::int32_t k = 1; k <= child->ChildCount(); ++k) {
                    const TXMLNode *item = child->ChildAt(k);
                    if (!isItem(item) || item->TagView() != "Sort")
                        continue;
                    // The loop goes on after an overflow instead of stopping; the surplus keys are
                    // dropped and the view itself is kept.
                    if (k > kSortKeys) {
                        sortOverflow = true;
                        continue;
                    }
                    SortFieldRec &key = view.SortFields[std::size_t(k - 1)];
                    if (const TXMLNode *name = item->FindChild("FieldName"))
                        key.FieldName = name->GetValue();
                    if (const TXMLNode *ascending = item->FindChild("AscendingOrder"))
                        key.AscendingOrder = ascending->GetBoolValue();
                }
            }
        }
        view.Used = true;
        return true;
    }

    // Missing elements leave the defaults of QueryRec, such as the condition "A" and
    // case-sensitive comparison. The condition is stored as it stands in the file, without a
    // syntax check, so it has to pass ConditionSyntaxValid before it is evaluated. The result is
    // true in every case and serves the form readItems expects.
    bool readQuery(const TXMLNode &node, QueryRec &query)
    {
        std::int32_t pos = 0;
        TXMLNode *child = nullptr;
        while (node.IterateChildren(pos, child)) {
            if (!isItem(child))
                continue;
            const std::string_view tag = child->TagView();
            if (tag == "Name")
                query.Name = child->GetValue();
            else if (tag == "Notes")
                query.Notes = child->GetValue();
            else if (tag == "Project")
                query.Project = child->GetValue();
            else if (tag == "User")
                query.User = child->GetValue();
            else if (tag == "AllProjects")
                query.AllProjects = child->GetBoolValue();
            else if (tag == "AllUsers")
                query.AllUsers = child->GetBoolValue();
            else if (tag == "CaseSensitive")
                query.CaseSensitive = child->GetBoolValue();
            else if (tag == "Condition")
                query.Condition = child->GetValue();
            else if (tag == "QueryDisplay")
                query.QueryDisplay = child->GetValue();
            else if (tag == "Rules") {
                // The Count of the rules is not consulted. A rule's slot follows from its
                // position, as with the columns, which keeps the rules in the order addQuery wrote
                // them.
                for (std::int32_t k = 1; k <= child->ChildCount(); ++k) {
                    const TXMLNode *item = child->ChildAt(k);
                    if (!isItem(item) || item->TagView() != "Rule")
                        continue;
                    if (k > kRules) {
                        ruleOverflow = true;
                        continue;
                    }
                    RuleRec &rule = query.Rules[std::size_t(k - 1)];
                    if (const TXMLNode *name = item->FindChild("FieldName"))
                        rule.FieldName = name->GetValue();
                    if (const TXMLNode *op = item->FindChild("Rule"))
                        rule.Rule = op->GetValue();
                    if (const TXMLNode *value = item->FindChild("Value"))
                        rule.Value = value->GetValue();
                }
            }
        }
        query.Used = true;
        return true;
    }

    // The items of the views' or the queries' group, numbered from 1: an item of another tag is
    // noted and skipped, and one past the table's size is counted as an overflow and dropped.
    template <typename Record, typename ReadOne>
    bool readItems(const TXMLNode &group, std::string_view tag, std::int32_t limit, std::int32_t &count,
                   std::vector<Record> &table, bool &overflow, ReadOne readOne)
    {
        // The count refers to MaxView or MaxQuery in the settings being filled, so it is both the
        // running ID and the final highest ID.
        count = 0;
        std::int32_t pos = 0;
        TXMLNode *child = nullptr;
        while (group.IterateChildren(pos, child)) {
            if (!isItem(child))
                continue;
            if (child->TagView() != tag) {
                unexpected = true;
                continue;
            }
            // Checked before the record is read, so surplus items are not parsed at all, and a bad
            // Count inside the 501st view does not make the reading fail.
            if (count >= limit) {
                overflow = true;
                continue;
            }
            // A new record for each item keeps values of the one before from showing through where
            // an element is missing.
            Record record;
            if (!readOne(*child, record))
                return false;
            // The increment comes first, so the first record lands in element 1 and element 0
            // stays unused. IDs come out without gaps: views written from slots 1 and 3 return as
            // IDs 1 and 2, so an ID does not identify a view across a save and a read.
            table[std::size_t(++count)] = std::move(record);
        }
        return true;
    }

    // False as soon as one view has an unreadable Count; the views read up to then are in the
    // settings passed in, which ReadMatrixText throws away.
    bool readViews(const TXMLNode &group, MatrixSettings &settings)
    {
        return readItems(group, "View", kMaxViews, settings.MaxView, settings.Views, viewOverflow,
                         [this](const TXMLNode &node, ViewRec &view) { return readView(node, view); });
    }

    bool readQueries(const TXMLNode &group, MatrixSettings &settings)
    {
        return readItems(group, "Query", kMaxQueries, settings.MaxQuery, settings.Queries, queryOverflow,
                         [this](const TXMLNode &node, QueryRec &query) { return readQuery(node, query); });
    }

    // The numbers in these texts are written out, so they must be changed together with kMaxViews,
    // kMaxQueries, kMaxViewFields, kSortKeys and kRules.
    void collectWarnings()
    {
        if (viewOverflow)
            warnings.push_back("Views after the 500th were ignored.");
        if (queryOverflow)
            warnings.push_back("Queries after the 500th were ignored.");
        if (fieldOverflow)
            warnings.push_back("View fields after the 20th of a view were ignored.");
        if (sortOverflow)
            warnings.push_back("Sort keys after the 3rd of a view were ignored.");
        if (ruleOverflow)
            warnings.push_back("Rules after the 7th of a query were ignored.");
        if (unexpected)
            warnings.push_back("Elements that are neither views nor queries were ignored.");
    }
};

// Looks at the top level only. It separates a parsed XML document from text that the parser took
// without an exception but that gave no element.
bool hasElement(const TXMLNode &document)
{
    std::int32_t pos = 0;
    TXMLNode *child = nullptr;
    while (document.IterateChildren(pos, child)) {
        if (isItem(child))
            return true;
    }
    return false;
}

// True for the empty text as well, which is what ReadMatrix passes on when a change starts without
// a file.
bool isBlank(std::string_view text)
{
    for (const char c : text) {
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n')
            return false;
    }
    return true;
}

// Shows one message with all warnings, joined by MessageSeparator. LastError goes back to 0
// afterwards because the reading itself succeeded.
void showWarnings(const std::vector<std::string> &warnings)
{
    if (warnings.empty())
        return;
    std::string text = "The requirement matrix configuration file holds more than the matrix keeps.";
    for (const std::string &warning : warnings)
        text += MessageSeparator + warning;
    CustomMessage = text;
    LastError = kCustomMessage;
    ShowLastError();
    LastError = 0;
}

// The path follows directly after the description and a blank, which is why the callers end theirs
// with a colon.
void reportWriteFailure(const std::string &what, const QString &path)
{
    CustomMessage = "WRITE FAILED" + MessageSeparator + what + " " + platform::FilePath::fromQString(path).inMessage();
    LastError = kCustomMessage;
    ShowLastError();
    LastError = 0;
}

// QSaveFile writes to a temporary file and puts it in place of the target on commit. Until then
// the earlier contents of the path stay, so a full disk or a short write does not leave half a
// file behind.
bool writeWhole(const QString &path, const std::string &bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (file.write(bytes.data(), qint64(bytes.size())) != qint64(bytes.size())) {
        file.cancelWriting();
        return false;
    }
    return platform::commitSaveFile(file);
}

} // namespace

// Works on memory alone and needs no lock. Slots that are not in use are skipped, so the file
// holds neither gaps nor IDs.
std::string WriteMatrixText(const MatrixSettings &settings)
{
    TXMLNode document(kXmlDocument);
    TXMLNode *root = document.CreateChildNode(0, kXmlElement);
    root->SetAttribute("Name", "RequirementMatrix");
    TXMLNode *config = root->CreateChildNode(0, kXmlElement);
    config->SetAttribute("Name", "Configuration");
    const MatrixConfig &c = settings.Config;
    config->CreateChildNodeNameBoolValue("DefnDialogBasedOnView", c.DefnDialogBasedOnView);
    config->CreateChildNodeNameBoolValue("ListByQuery", c.ListByQuery);
    config->CreateChildNodeNameBoolValue("ListByView", c.ListByView);
    config->CreateChildNodeNameIntValue("ListFormatSelection", c.ListFormat);
    config->CreateChildNodeNameBoolValue("ImportChangeReport", c.ImportChangeReport);
    config->CreateChildNodeNameIntValue("NewEntryAction", c.NewEntryAction);
    config->CreateChildNodeNameIntValue("ModifiedEntryAction", c.ModifiedEntryAction);
    config->CreateChildNodeNameIntValue("OtherEntryAction", c.OtherEntryAction);
    TXMLNode *views = root->CreateChildNode(0, kXmlElement);
    views->SetAttribute("Name", "Views");
    // MaxView is capped by the table's real size, since the caller could pass a shorter table.
    // With 11 elements and a MaxView of 500 the loop ends at 10; with an empty table the cap is -1
    // and the loop does not run.
    const std::int32_t maxView = std::min<std::int32_t>(settings.MaxView, std::int32_t(settings.Views.size()) - 1);
    for (std::int32_t id = 1; id <= maxView; ++id) {
        if (settings.Views[std::size_t(id)].Used)
            addView(*views, settings.Views[std::size_t(id)]);
    }
    TXMLNode *queries = root->CreateChildNode(0, kXmlElement);
    queries->SetAttribute("Name", "Queries");
    const std::int32_t maxQuery = std::min<std::int32_t>(settings.MaxQuery, std::int32_t(settings.Queries.size()) - 1);
    for (std::int32_t id = 1; id <= maxQuery; ++id) {
        if (settings.Queries[std::size_t(id)].Used)
            addQuery(*queries, settings.Queries[std::size_t(id)]);
    }
    return document.WriteXMLToText();
}

// Either replaces the settings completely and returns true, or returns false and leaves them
// untouched.
bool ReadMatrixText(std::string_view text, MatrixSettings &settings, std::vector<std::string> &warnings)
{
    TXMLNode document(kXmlDocument);
    try {
        document.ReadXMLFromText(text);
    } catch (const std::exception &) {
        return false;
    }
    // Blank text stands for a configuration without views and queries and is accepted, whereas
    // other text without an element is refused. Without this test such a file would read as empty
    // settings, and the next save would replace it.
    if (!isBlank(text) && !hasElement(document))
        return false;
    // Reading goes into a separate object, so a failure halfway through the views cannot leave the
    // caller with a mixture of old and new. Only the configuration starts from the caller's
    // values; views and queries start empty.
    MatrixSettings read;
    read.Config = settings.Config;
    Reader reader{warnings};
    std::int32_t pos = 0;
    TXMLNode *top = nullptr;
    while (document.IterateChildren(pos, top)) {
        if (!isItem(top) || top->TagView() != "RequirementMatrix")
            continue;
        std::int32_t inner = 0;
        TXMLNode *group = nullptr;
        while (top->IterateChildren(inner, group)) {
            if (!isItem(group))
                continue;
            if (group->TagView() == "Configuration")
                reader.readConfig(*group, read.Config);
            else if (group->TagView() == "Views") {
                if (!reader.readViews(*group, read))
                    return false;
            } else if (group->TagView() == "Queries") {
                if (!reader.readQueries(*group, read))
                    return false;
            }
        }
    }
    // Reached only when every group could be read, so a failed reading adds no warnings.
    reader.collectWarnings();
    settings = std::move(read);
    return true;
}

MatrixSettingsFile::MatrixSettingsFile(QString scriptFolder) : fFolder(std::move(scriptFolder)) {}

// Gives back a lock still held from a change that was never written, which would otherwise keep
// other users out.
MatrixSettingsFile::~MatrixSettingsFile()
{
    Release();
}

// The lock must go before fFolder changes, because LockPath is worked out from fFolder. In the
// other order Release would look for the lock in the new folder and leave the old one locked.
// Setting the same folder again keeps a change under way.
void MatrixSettingsFile::SetFolder(const QString &scriptFolder)
{
    if (scriptFolder != fFolder)
        Release();
    fFolder = scriptFolder;
}

QString MatrixSettingsFile::Path() const
{
    return QDir(fFolder).filePath(QStringLiteral("Matrix.xml"));
}

// Holds the contents that the last WriteMatrix replaced, one generation only.
QString MatrixSettingsFile::OldPath() const
{
    return QDir(fFolder).filePath(QStringLiteral("Matrix.old"));
}

QString MatrixSettingsFile::LockPath() const
{
    // The lock is named as every document's is.
    return LockFileName(platform::FilePath::fromQString(Path())).toQString();
}

// Can be called again while the lock is held and then does nothing. It shows no message;
// ReadMatrix and WriteMatrix report a failure themselves.
bool MatrixSettingsFile::takeHold()
{
    if (fHeld)
        return true;
    const QString lock = LockPath();
    fHeld = platform::takeLock(lock) == platform::LockResult::Taken;
    return fHeld;
}

// The test of fHeld keeps this object from removing a lock file that belongs to another user. It
// also makes repeated calls harmless, as when the destructor runs after WriteMatrix has already
// let go.
void MatrixSettingsFile::Release()
{
    if (!fHeld)
        return;
    platform::releaseLock(LockPath());
    fHeld = false;
}

// After success with openForWriting the lock stays held until WriteMatrix, Release, a change of
// folder or the destructor. After a failure in that mode it is not kept.
bool MatrixSettingsFile::ReadMatrix(MatrixSettings &settings, bool openForWriting)
{
    if (fFolder.isEmpty() || !QFileInfo(fFolder).isDir()) {
        if (openForWriting) {
            LastError = kConfigurationLocked;
            ShowLastError();
            LastError = 0;
        }
        return false;
    }
    // The lock is taken before the file is read, so what is read here is what WriteMatrix later
    // replaces. Reading first would let another user's save slip in between and be overwritten. A
    // plain read takes no lock, and neither this object's own lock nor a stale one stops it.
    if (openForWriting) {
        if (!takeHold()) {
            LastError = kConfigurationLocked;
            ShowLastError();
            LastError = 0;
            return false;
        }
    } else if (!fHeld && QFileInfo::exists(LockPath()) && !platform::lockIsStale(LockPath())) {
        // Another user is changing the file: the matrix shows no views and no queries meanwhile.
        return false;
    }
    QFile file(Path());
    std::string bytes;
    // A missing file ends a plain read but not a change: the bytes then stay empty, and
    // WriteMatrix creates the file later.
    if (file.exists()) {
        if (!file.open(QIODevice::ReadOnly)) {
            if (openForWriting) {
                // No change can follow from here, so the lock is given back before the message
                // appears and does not block others while the user reads it.
                Release();
                LastError = kConfigurationLocked;
                ShowLastError();
                LastError = 0;
            }
            return false;
        }
        const QByteArray data = file.readAll();
        bytes.assign(data.constData(), std::size_t(data.size()));
    } else if (!openForWriting) {
        return false;
    }
    std::vector<std::string> warnings;
    if (!ReadMatrixText(bytes, settings, warnings)) {
        if (openForWriting) {
            Release();
            CustomMessage = "The requirement matrix configuration file cannot be read: "
                            + platform::FilePath::fromQString(Path()).inMessage();
            LastError = kCustomMessage;
            ShowLastError();
            LastError = 0;
        }
        return false;
    }
    // Surplus items are already missing from the settings at this point. If these settings are
    // saved, the items disappear from "Matrix.xml" and remain in "Matrix.old" until the save after
    // that.
    showWarnings(warnings);
    return true;
}

// Normally called with the lock held since ReadMatrix; without it, the lock is taken just for this
// write. The result tells whether the main file was written and says nothing about the old copy.
bool MatrixSettingsFile::WriteMatrix(const MatrixSettings &settings)
{
    const std::string text = WriteMatrixText(settings);
    bool written = false;
    if (!fHeld && !takeHold()) {
        LastError = kConfigurationLocked;
        ShowLastError();
        LastError = 0;
        return false;
    }
    QFile current(Path());
    // The present file is copied before it is replaced. A failed copy is reported but does not
    // stop the write, so the user's changes are not lost for want of a backup. On the first save
    // there is nothing to copy.
    if (current.exists()) {
        bool kept = false;
        if (current.open(QIODevice::ReadOnly)) {
            const QByteArray previous = current.readAll();
            current.close();
            kept = writeWhole(OldPath(), std::string(previous.constData(), std::size_t(previous.size())));
        }
        if (!kept)
            reportWriteFailure("The old copy of the requirement matrix configuration could not be kept:", OldPath());
    }
    // Each '\r' of the XML text becomes "\r\n" in the file. The text must therefore come with
    // single '\r' line ends, as "\r\n" would turn into "\r\n\n". The reserve adds a twentieth,
    // 1000 bytes giving 1050, and merely saves reallocations.
    std::string fileText;
    fileText.reserve(text.size() + text.size() / 20);
    for (const char c : text) {
        fileText.push_back(c);
        if (c == '\r')
            fileText.push_back('\n');
    }
    written = writeWhole(Path(), fileText);
    if (!written)
        reportWriteFailure("The requirement matrix configuration could not be written:", Path());
    // The lock is released even if the write failed, so that others are not kept out. Another
    // attempt with the same settings takes it anew.
    Release();
    return written;
}

} // namespace rqtmatrix
