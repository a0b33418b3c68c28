/*
 * Turns a member record into lines of text and back. Formatting passes each free-text value
 * through one filter, so a tab or line end inside it cannot be taken for the layout's own. Parsing
 * splits the text into lines and then into tab fields, gathering them in a record of its own. The
 * caller's record is replaced only at the end, once a Member line has named a known kind.
 */
#include "dictionary/model/MemberRecord.h"

#include <exception>

namespace {

// Each tab, CR or LF becomes one blank, so the length stays but the original character is lost: a
// value holding one does not compare equal after a round trip.
std::string storedValue(std::string text)
{
    for (char &c : text)
        if (c == '\t' || c == '\r' || c == '\n')
            c = ' ';
    return text;
}

// A text with n tabs gives n + 1 fields, empty ones included. "Initial" followed by a tab gives
// "Initial" and "", so an empty value still passes the parser's test for two fields.
std::vector<std::string> tabFields(const std::string &text)
{
    std::vector<std::string> fields;
    std::size_t at = 0;
    while (true) {
        const std::size_t tab = text.find('\t', at);
        fields.push_back(text.substr(at, tab == std::string::npos ? std::string::npos : tab - at));
        if (tab == std::string::npos)
            return fields;
        at = tab + 1;
    }
}

} // namespace

std::string FormatMemberRecord(const MemberRecord &record)
{
    std::string text = "Member\t" + std::string(record.Operation ? "operation" : "attribute") + "\r";
    const auto line = [&text](const char *key, const std::string &value) {
        text += std::string(key) + "\t" + storedValue(value) + "\r";
    };
    const auto flag = [&line](const char *key, bool value) { line(key, value ? "1" : "0"); };
    line("Name", record.Name);
    line("Type", record.Type);
    for (const MemberParameter &p : record.Parameters)
        text += "Parameter\t" + storedValue(p.Name) + "\t" + storedValue(p.Type) + "\t" + storedValue(p.Mode) + "\t"
                + storedValue(p.Default) + "\r";
    flag("Static", record.Static);
    flag("Const", record.Const);
    line("Initial", record.Initial);
    line("Access", record.Access);
    flag("Abstract", record.Abstract);
    flag("Virtual", record.Virtual);
    flag("Override", record.Override);
    // Written only when set; a text without this line reads back as false, the field's default.
    if (record.AdaOwnForm)
        flag("AdaOwnForm", true);
    for (const auto &[language, mark] : record.Views)
        text += "View\t" + std::to_string(language) + "\t" + storedValue(mark) + "\r";
    return text;
}

bool ParseMemberRecord(const std::string &text, MemberRecord &record)
{
    MemberRecord read;
    bool member = false;
    std::size_t at = 0;
    while (at < text.size()) {
        // CR and LF both end a line. A CR LF pair leaves an empty line between them, which has one
        // field and is skipped.
        std::size_t end = text.find_first_of("\r\n", at);
        if (end == std::string::npos)
            end = text.size();
        const std::vector<std::string> fields = tabFields(text.substr(at, end - at));
        at = end + 1;
        if (fields.size() < 2)
            continue;
        const std::string &key = fields[0];
        const std::string &value = fields[1];
        if (key == "Member") {
            member = value == "operation" || value == "attribute";
            read.Operation = value == "operation";
        } else if (key == "Name") {
            read.Name = value;
        } else if (key == "Type") {
            read.Type = value;
        } else if (key == "Parameter") {
            MemberParameter p;
            p.Name = value;
            // Fields missing at the end of a parameter line read as empty, and any past the fifth
            // are ignored.
            p.Type = fields.size() > 2 ? fields[2] : std::string();
            p.Mode = fields.size() > 3 ? fields[3] : std::string();
            p.Default = fields.size() > 4 ? fields[4] : std::string();
            read.Parameters.push_back(p);
        } else if (key == "Static") {
            read.Static = value == "1";
        } else if (key == "Const") {
            read.Const = value == "1";
        } else if (key == "Initial") {
            read.Initial = value;
        } else if (key == "Access") {
            read.Access = value;
        } else if (key == "Abstract") {
            read.Abstract = value == "1";
        } else if (key == "Virtual") {
            read.Virtual = value == "1";
        } else if (key == "Override") {
            read.Override = value == "1";
        } else if (key == "AdaOwnForm") {
            read.AdaOwnForm = value == "1";
        } else if (key == "View" && fields.size() > 2) {
            // std::stoi throws when the text does not start with a number or the number passes
            // int's range; only that View line is then dropped.
            try {
                read.Views[static_cast<std::int16_t>(std::stoi(value))] = fields[2];
            } catch (const std::exception &) {
                // A mark of no language is no mark: that language's details are taken as they stand.
            }
        }
    }
    if (!member)
        return false;
    record = std::move(read);
    return true;
}
