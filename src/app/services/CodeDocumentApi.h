#pragma once

#include <cstdint>
#include <string>

// What links ask of a code window's document, answered from TDocument::CodeApi(): finding and
// selecting a key, and moving a browse window's lists to a dictionary entry. The framework's own
// text windows answer none and are searched by the framework itself.
class CodeDocumentApi {
public:
    virtual ~CodeDocumentApi() = default;

    virtual void FindKey(const std::string &key) = 0;
    virtual void PositionBrowseLists(std::int32_t entry) = 0;
};

// Globals of the code windows that the start-up sets: the first item of the entry-type lists and
// the remembered choice of the Create Code dialog.
extern std::string UndefinedTypeText;
extern bool CreateCodeChoice;
