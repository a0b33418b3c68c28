/*
 * Builds and edits the quoted reference lines of requirement documents, and takes entry names
 * apart and puts them together. A dialog choice enters BuildRequirementReferenceLine, which picks
 * a keyword by target code and leaves the quoting to RequirementReferenceLine.
 * AppendReferenceLineOnce can then add the result to a field's CR-separated text, and DeleteLineAt
 * takes a line out again. SplitEntryName and ComposeEntryName are an opposite pair for names.
 */
#include "dicttools/rqttools/RequirementReferenceLines.h"

#include "app/options/AppOptions.h"
#include "dictionary/document/TDictDoc.h"
#include "runtime/text/ShortStrings.h"

#include <algorithm>

namespace {

constexpr std::size_t kNamespaceLength = 20;

struct DiagramTarget {
    std::int16_t Code;
    const char *Keyword;
};
constexpr DiagramTarget kDiagramTargets[] = {
    {-1, "CLASS"}, {-2, "OBJECT"}, {-3, "STD"}, {-4, "TASK"}, {-5, "ERD"}, {-6, "DFD"}, {-7, "DESIGN"}, {-8, "SCREEN"},
};

} // namespace

std::string RequirementReferenceLine(const std::string &keyword, const std::string &first, const std::string &second,
                                     const std::string &third)
{
    // Kept whole: a cut line would lose its closing quotes and read back as a different
    // reference. A value too long for its slot is refused when the line is read.
    return keyword + " \"" + first + "\" \"" + second + "\" \"" + third + "\"";
}

void SplitDocumentAndObject(const std::string &selected, std::string &document, std::string &object)
{
    // Only the first bar splits: "Orders|Item|Key" gives "Orders" and "Item|Key". The document
    // string must not be the input string itself, as it is written before the object is cut from
    // the input.
    const std::size_t bar = selected.find('|');
    document = bar == std::string::npos ? selected : selected.substr(0, bar);
    object = bar == std::string::npos ? std::string() : selected.substr(bar + 1);
}

std::string BuildRequirementReferenceLine(const TDictDoc &requirements, const RequirementReferenceChoice &choice,
                                          const std::vector<std::string> &customApplications)
{
    const AppOptionsRecType &o = Options();
    const std::string &s = choice.Selected;
    for (const DiagramTarget &target : kDiagramTargets) {
        if (target.Code != choice.Target)
            continue;
        std::string document;
        std::string object;
        SplitDocumentAndObject(s, document, object);
        return RequirementReferenceLine(target.Keyword, document, object, {});
    }
    switch (choice.Target) {
    case -11:
        return RequirementReferenceLine("INHERIT", s, {}, {});
    case -12:
        return RequirementReferenceLine("INCLUDE", s, {}, {});
    case -13:
        return RequirementReferenceLine("EXTEND", s, {}, {});
    case -21:
        return RequirementReferenceLine("SPEC", s, o.CustomSpecEditor ? choice.Section : std::string(), {});
    case -22:
        return RequirementReferenceLine("TEST", s, o.CustomTestEditor ? choice.Section : std::string(), {});
    case -23: {
        std::int32_t number = 0;
        std::string name = s;
        std::string type;
        requirements.FindDocumentReference(number, name, type);
        // Both tests must hold for CODE. A lookup that leaves number at 0 gives BROWSE, and a
        // BROWSE line carries no section whatever the option says.
        const bool code = number != 0 && type == "CODE";
        return RequirementReferenceLine(code ? "CODE" : "BROWSE", s,
                                        code && o.CustomCodeEditor ? choice.Section : std::string(), {});
    }
    case -24:
        return RequirementReferenceLine("HTML", s, {}, {});
    case -25: {
        std::string document;
        std::string object;
        SplitDocumentAndObject(s, document, object);
        return RequirementReferenceLine("RQT", document, object, {});
    }
    case -26:
        return RequirementReferenceLine("DICTIONARY", s, {}, {});
    default:
        break;
    }
    if (choice.Target <= -101 && choice.Target >= -104) {
        // Code -101 gives index 0 and -104 gives index 3. A list too short for the index, or an
        // empty name in it, falls through to the empty line.
        const std::size_t application = static_cast<std::size_t>(-choice.Target - 101);
        if (application < customApplications.size() && !customApplications[application].empty())
            return RequirementReferenceLine(customApplications[application], s, choice.Section, {});
    }
    return {};
}

bool AppendReferenceLineOnce(std::string &text, const std::string &line)
{
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find('\r', start);
        if (end == std::string::npos)
            end = text.size();
        // After a closing CR the scan reaches an empty piece: "A\r" gives "A" and then start 2,
        // end 2. That piece is no line, so it must not match an empty line.
        if (text.compare(start, end - start, line) == 0 && !(end == text.size() && start == end))
            return false;
        start = end + 1;
    }
    if (!text.empty() && text.back() != '\r')
        text += '\r';
    text += line;
    return true;
}

std::string DeleteLineAt(const std::string &text, std::size_t position)
{
    position = std::min(position, text.size());
    // Searching from position - 1 keeps a CR with the line it ends. In "A\rB\rC", position 3 finds
    // the CR at 1, so the line starts at 2 and "A\rC" is left. Position 0 is handled apart because
    // 0 - 1 would wrap round.
    const std::size_t start = position == 0 ? 0 : text.rfind('\r', position - 1);
    const std::size_t lineStart = start == std::string::npos || position == 0 ? 0 : start + 1;
    const std::size_t end = text.find('\r', lineStart);
    if (end == std::string::npos) {
        // The last line goes with the line end before it.
        return text.substr(0, lineStart == 0 ? 0 : lineStart - 1);
    }
    return text.substr(0, lineStart) + text.substr(end + 1);
}

EntryNameParts SplitEntryName(const std::string &name, bool ownsMembers)
{
    EntryNameParts parts;
    std::string prefix = NamespacePrefix(name);
    // Cutting the prefix does not move the split, because rest is taken from the uncut name.
    if (prefix.size() > kNamespaceLength)
        prefix.resize(kNamespaceLength);
    parts.Namespace = prefix.empty() ? kNoNamespace : prefix;
    const std::string rest = StripNamespacePrefix(name);
    const std::size_t dot = rest.find('.');
    if (dot == std::string::npos) {
        if (ownsMembers)
            parts.Group = rest;
        else
            parts.Local = rest;
    } else {
        // The first dot splits, so "A.B.C" gives group "A" and local "B.C".
        parts.Group = rest.substr(0, dot);
        parts.Local = rest.substr(dot + 1);
    }
    return parts;
}

std::string ComposeEntryName(const EntryNameParts &parts)
{
    std::string name = parts.Local;
    if (!parts.Group.empty())
        name = parts.Local.empty() ? parts.Group : parts.Group + "." + parts.Local;
    // An empty namespace and kNoNamespace both mean no prefix, so a plain name taken apart by
    // SplitEntryName composes back to itself.
    if (!parts.Namespace.empty() && parts.Namespace != kNoNamespace)
        name = parts.Namespace + ":" + name;
    return name;
}
