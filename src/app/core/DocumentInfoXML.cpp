// The "DocumentInfo" element of every document's XML form.

#include "app/core/DocumentFromXML.h"
#include "app/core/TDocument.h"
#include "runtime/messages/MsgB.h"
#include "runtime/xml/XMLNode.h"

#include <limits>
#include <string>

namespace {

// Must equal the number DocumentsFromXMLFile compares LastError with; otherwise a document read
// only in part would be treated as fully read and could be saved under a name.
constexpr MessageNumber kUnexpectedXMLData = 2743;
// Far more sessions than a document gathers; a larger count is a damaged file.
constexpr std::int32_t kMaxXMLChangeRecs = 1'000'000;

// Marks the document as read in part without stopping the reader, so the remaining elements are
// still taken. It names no fault; NoteUnexpectedXMLData does that where the detail is known.
void unexpected()
{
    LastError = kUnexpectedXMLData;
}

// A whole number within [low, high]; anything else is unexpected data and leaves `out` as it was.
template <typename T>
bool readNumber(const TXMLNode &node, T &out, std::int64_t low = std::numeric_limits<T>::min(),
                std::int64_t high = std::numeric_limits<T>::max())
{
    std::int64_t value = 0;
    try {
        // The strict reading gives the 32 bits of the text; numbers above 2^31 come back negative.
        value = std::uint32_t(node.GetBigIntValue());
        // Only a range that reaches below zero gets the negative reading. The 32 bits of -1 first
        // give 4294967295: a signed field turns that back into -1, while a range starting at 0
        // keeps the large number and refuses it below.
        if (value > std::numeric_limits<std::int32_t>::max() && low < 0)
            value = std::int32_t(std::uint32_t(value));
    } catch (const XmlConversionError &) {
        unexpected();
        return false;
    }
    if (value < low || value > high) {
        unexpected();
        return false;
    }
    // The default limits are those of T, so the cast loses nothing; a 16-bit signed field refuses
    // 40000 instead of wrapping it.
    out = T(value);
    return true;
}

std::string cut(const std::string &text, std::size_t length)
{
    return text.substr(0, length);
}

// For text of blanks alone the search finds nothing, and npos + 1 wraps to 0, so the whole text is
// erased.
std::string trimTrailingBlanks(std::string text)
{
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

// Fields may come in any order. One that is missing leaves the record's initial value, a repeated
// one overwrites the earlier, and an unknown one only marks the data as unexpected.
void readChange(const TXMLNode &change, FileChangeRec &record)
{
    std::int32_t position = 0;
    TXMLNode *field = nullptr;
    while (change.IterateChildren(position, field)) {
        const std::string name = field->Tag();
        if (name == "UserName")
            record.UserName = cut(field->GetValue(), FileChangeRec::kUserNameChars);
        else if (name == "TimeStamp")
            readNumber(*field, record.TimeStamp);
        else if (name == "Comment")
            record.Comment = cut(field->GetValue(), FileChangeRec::kCommentChars);
        else
            unexpected();
    }
}

// Replaces `list` with the Change elements found, in two passes: the first counts them, the second
// fills a list of the agreed size. With a count of 5 and 3 elements, 3 records are made and the
// fault is noted; with a count of 2 and 3 elements, the first 2 are kept and nothing is noted.
void readChangeRecords(const TXMLNode &records, TypedBlock &list)
{
    // The list holds the records that are there: a count above them would make room for records
    // no element fills (a few bytes of XML asking for a list of a hundred megabytes).
    std::int32_t present = 0;
    std::int32_t position = 0;
    TXMLNode *child = nullptr;
    while (records.IterateChildren(position, child))
        if (child->Tag() == "Change")
            ++present;
    auto countFault = [&] {
        NoteUnexpectedXMLData("the ChangeRecords element of its DocumentInfo gives a count of \""
                              + records.Attribute("Count") + "\" but holds " + std::to_string(present)
                              + " Change elements");
    };
    std::int32_t count = 0;
    // The attribute's text is put into a scratch node so that it passes the same strict number
    // reading as an element's value.
    TXMLNode probe;
    probe.SetValue(records.Attribute("Count"));
    if (!readNumber(probe, count, 0, kMaxXMLChangeRecs)) {
        countFault();
        return; // the list as it was: a damaged count is refused, not guessed at
    }
    if (count > present) {
        countFault();
        count = present;
    }
    // The new list is built apart and moved over the old one at the end, so a failed
    // MakeChangeList leaves the document's records as they were.
    TypedBlock fresh;
    if (!MakeChangeList(fresh, count))
        return;
    std::int32_t filled = 0;
    // The position drives the walk, so it goes back to 0 for the second pass over the same
    // children.
    position = 0;
    while (records.IterateChildren(position, child)) {
        if (child->Tag() != "Change") {
            unexpected();
            continue;
        }
        // Children beyond the count have no record to go to and are left out.
        if (filled >= count)
            continue;
        FileChangeRec record;
        readChange(*child, record);
        // Records are numbered from 1, hence the increment before the call.
        SetChangeRecAt(fresh, ++filled, record);
    }
    list = std::move(fresh);
}

} // namespace

void TDocument::WriteDocumentInfoXML(TXMLNode &parent)
{
    // The stored rectangle and scroll position are brought up to date from the open window before
    // they are written. A clipboard copy writes the values it already holds.
    if (fMainForm && !fForClipboard)
        GetFormSize(fMainForm, fDocInfo.WindowRect, fDocInfo.WindowScroll);
    TXMLNode *info = parent.CreateChildNodeNameValue("DocumentInfo", {});
    info->CreateChildNodeNameIntValue("Version", DocumentVersion);
    info->CreateChildNodeNameIntValue("Revision", fDocInfo.Revision);
    info->CreateChildNodeNameIntValue("ContentsWidth", fDocInfo.ContentsWidth);
    info->CreateChildNodeNameRectValue("WindowRectangle", fDocInfo.WindowRect);
    info->CreateChildNodeNamePointValue("ScrollPosition", fDocInfo.WindowScroll);
    info->CreateChildNodeNameBoolValue("Deprecated", fDeprecated);
    info->CreateChildNodeNameIntValue("WindowsStandardTextSize", fDocInfo.WindowsStdTextSize);
    info->CreateChildNodeNameIntValue("MacintoshStandardTextSize", fDocInfo.MacintoshStdTextSize);
    info->CreateChildNodeNameIntValue("LinuxStandardTextSize", fDocInfo.LinuxStdTextSize);
    info->CreateChildNodeNameValue("WindowsStandardTextFont", fDocInfo.WindowsStdTextFont);
    info->CreateChildNodeNameValue("MacintoshStandardTextFont", fDocInfo.MacintoshStdTextFont);
    info->CreateChildNodeNameValue("LinuxStandardTextFont", fDocInfo.LinuxStdTextFont);
    // A team document's element ends here, without ChangeRecords.
    if (IsTeamDocument())
        return;
    const std::int32_t count = NumChangeRecs(fFileChangePtr);
    TXMLNode *records = info->CreateChildNodeNameValue("ChangeRecords", {});
    // The count has to match the Change elements written below, because readChangeRecords reports
    // a count above them as a fault.
    records->SetAttribute("Count", std::to_string(count));
    for (std::int32_t i = 1; i <= count; ++i) {
        const FileChangeRec record = ChangeRecAt(fFileChangePtr, i);
        TXMLNode *change = records->CreateChildNodeNameValue("Change", {});
        change->CreateChildNodeNameValue("UserName", trimTrailingBlanks(record.UserName));
        // The stamp goes out as a signed 32-bit number, and readNumber starts from the same 32
        // bits when it comes back.
        change->CreateChildNodeNameBigIntValue("TimeStamp", std::int32_t(record.TimeStamp));
        change->CreateChildNodeNameValue("Comment", record.Comment);
    }
}

// Takes the children in any order and goes on after a bad one, so a single damaged field costs
// only that field. Elements that are absent leave the document's present values alone.
void TDocument::ReadDocumentInfoXML(const TXMLNode &info)
{
    fSectionSettings.NumberOfSections = 0;
    std::int32_t position = 0;
    TXMLNode *child = nullptr;
    while (info.IterateChildren(position, child)) {
        const std::string name = child->Tag();
        try {
            // The element is recognised though nothing is taken from it; without this branch it
            // would reach the final else and mark every such document as read in part.
            if (name == "Version") {
                // The kind's own record carries the version.
            } else if (name == "Revision") {
                // The upper limit is one below the largest 32-bit value, which leaves room for the
                // increment. A stored 7 becomes 8, while a refused number leaves the revision as
                // it was, without counting up.
                if (readNumber(*child, fDocInfo.Revision, 0, std::numeric_limits<std::int32_t>::max() - 1))
                    ++fDocInfo.Revision; // reading counts as a new revision
            } else if (name == "ContentsWidth") {
                readNumber(*child, fDocInfo.ContentsWidth);
            } else if (name == "WindowRectangle") {
                fDocInfo.WindowRect = child->GetRectValue();
            } else if (name == "ScrollPosition") {
                fDocInfo.WindowScroll = child->GetPointValue();
            } else if (name == "Deprecated") {
                fDeprecated = child->GetBoolValue();
            } else if (name == "WindowsStandardTextSize") {
                readNumber(*child, fDocInfo.WindowsStdTextSize);
            } else if (name == "MacintoshStandardTextSize") {
                readNumber(*child, fDocInfo.MacintoshStdTextSize);
            } else if (name == "LinuxStandardTextSize") {
                readNumber(*child, fDocInfo.LinuxStdTextSize);
            } else if (name == "WindowsStandardTextFont") {
                fDocInfo.WindowsStdTextFont = cut(child->GetValue(), kDocInfoFontBytes - 1);
            } else if (name == "MacintoshStandardTextFont") {
                fDocInfo.MacintoshStdTextFont = cut(child->GetValue(), kDocInfoFontBytes - 1);
            } else if (name == "LinuxStandardTextFont") {
                fDocInfo.LinuxStdTextFont = cut(child->GetValue(), kDocInfoFontBytes - 1);
            } else if (name == "ChangeRecords") {
                // This reader catches a bad number itself and reports a wrong count in words, so
                // the import can tell the user what is wrong with the records.
                readChangeRecords(*child, fFileChangePtr);
            } else {
                unexpected();
            }
        } catch (const XmlConversionError &) {
            // Catches values that cannot be converted, such as a malformed rectangle. The
            // exception comes before the assignment, so the field keeps its old value and the loop
            // continues with the next child.
            unexpected();
        }
    }
}
