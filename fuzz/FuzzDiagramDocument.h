#pragma once

// A diagram document of the base kind, with the program's shape classes and prototypes, for the
// targets that read diagram files and their XML form.

#include "FuzzDocument.h"

#include "app/services/ShapeServices.h"
#include "diagram/model/TMultiDoc.h"
#include "shapes/ShapeParts.h"
#include "shapes/base/TDgmShape.h"

#include <string>

namespace fuzz {

class FuzzDiagramDocument : public TMultiDoc {
public:
    explicit FuzzDiagramDocument(const char *type = "MDFD") : TMultiDoc(type) { IMultiDoc(); }
};

inline void setUpShapes()
{
    static const bool done = [] {
        RegisterShapeParts();
        BuildShapePrototypes();
        return true;
    }();
    (void)done;
}

// Every shape of the document, counted through its diagrams.
inline std::int32_t countShapes(const TMultiDoc &doc)
{
    std::int32_t count = 0;
    for (const DgmRec &record : doc.DgmArray)
        if (record.Used && record.ShapeList)
            count += record.ShapeList->Count();
    return count;
}

// An exported text without its document information, which each reading changes (one more
// revision, this session's change record).
inline std::string withoutDocumentInfo(std::string text)
{
    const std::size_t from = text.find("<DocumentInfo>");
    const std::size_t to = text.find("</DocumentInfo>");
    if (from != std::string::npos && to != std::string::npos && to > from)
        text.erase(from, to - from);
    return text;
}

} // namespace fuzz
