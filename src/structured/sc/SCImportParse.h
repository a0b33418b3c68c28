#pragma once

#include "runtime/records/QvTypes.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

// The child-list language of the structure chart import, read into memory before the document
// is touched: "CHILD LIST" and a line end (or END), then one definition per module: its name, any
// one word (conventionally CALLS) and the names of the modules it calls, ended by a line end or,
// with END termination, by the word END. "EXCLUDE" definitions name modules to leave out.

// The modules of a parsed list, in the order the list first names them.
struct ChildList {
    std::vector<std::string> Names;
    // Per module, the modules it calls, each once, in the order first named.
    std::vector<std::vector<int>> Calls;
    // The modules that name themselves among their calls (recorded once per mention, no call made).
    std::vector<int> SelfCalls;
    bool CaseSensitive = false;

    // The module of the name (in capitals a-z unless case-sensitive); -1 when the list has none.
    int Find(const std::string &name) const;
    // Finds or adds the module.
    int Module(const std::string &name);
    // The comparison key of a name.
    std::string Key(const std::string &name) const;

private:
    std::unordered_map<std::string, int> fIndex;
};

struct ChildListSyntax {
    bool EndTermination = false; // CRTerminationOnImport: definitions end with END
    bool CaseSensitive = false;
};

// Reads the text (line ends already CR). Answers 0, or the message of the first fault: 22 (no
// CHILD LIST header), 23 (CALLS among the called names), 24 (a word of 255 characters or more).
MessageNumber ParseChildList(std::string_view text, const ChildListSyntax &syntax, ChildList &list);

// The length of the header of a list file: leading blanks and line ends, "CHILD", "LIST" and the
// line end or END after them; 0 when the text does not begin with a header.
std::size_t ChildListHeaderLength(std::string_view text);

// The grid and the page the layout places on (pixels).
struct ChildListGeometry {
    int GridWidth = 144;
    int GridHeight = 72;
    int PageWidth = 577;
    int PageHeight = 757;
};

constexpr int kMaxImportLevels = 50;

// The calling tree under one root, placed level by level. Error 0, 18 (more than 30 pages one
// way) or 30000 (root not in the list, or a chain deeper than 50 levels) with ErrorText holding
// the message.
struct ChildListLayout {
    MessageNumber Error = 0;
    std::string ErrorText;
    // Per module: its level (0 when the root does not reach it), the calls kept (recursive ones
    // removed) and its centre.
    std::vector<int> Level;
    std::vector<std::vector<int>> Calls;
    std::vector<SPoint> Centre;
    // (caller, called) of every call that closed a loop on the path from the root.
    std::vector<std::pair<int, int>> Recursive;
    std::int16_t PagesAcross = 1;
    std::int16_t PagesDown = 1;
};

ChildListLayout LayOutChildList(const ChildList &list, const std::string &rootName, const ChildListGeometry &geometry);
