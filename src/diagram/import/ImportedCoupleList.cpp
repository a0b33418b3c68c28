// Binds the couples an imported line names to that line.

#include "diagram/import/ImportedCoupleList.h"

#include "diagram/import/ImportStatementRows.h"
#include "diagram/import/ShapeImportRules.h"
#include "diagram/model/ShapeIterators.h"
#include "diagram/model/TMultiDoc.h"
#include "runtime/records/IDList.h"
#include "runtime/text/CharClasses.h"
#include "shapes/structured/TCouple.h"

#include <cstddef>
#include <string>
#include <string_view>

using namespace importrows;

namespace {

bool sameName(const TMultiDoc &doc, std::string_view a, const std::string &b)
{
    if (doc.CaseSensitive)
        return a == b;
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (LowerCaseByte(static_cast<unsigned char>(a[i])) != LowerCaseByte(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

} // namespace

MessageNumber ResolveImportedCoupleList(TMultiDoc &doc, TDgmShape &line, TypedBlock &coupleList, const ImportValues &v)
{
    for (std::size_t i = 0; i < v.pointNames.size() && i < v.points.size(); ++i) {
        TCouple *found = nullptr;
        ShapeWalk walk;
        TDgmShape *shape = nullptr;
        while (EachDiagramShapeDo(doc, walk, shape)) {
            auto *couple = dynamic_cast<TCouple *>(shape);
            if (!couple)
                continue;
            std::string scratch;
            if (couple->fLinkID == 0 && sameName(doc, couple->NameView(false, scratch), v.pointNames[i])
                && GrownExtentHolds(couple->fExtentRect, v.points[i]))
                found = couple;
        }
        if (!found)
            return kErrUndefinedCoupleReference;
        AddToIDlst(coupleList, found->fIdentifier, false);
        found->fLinkID = line.fIdentifier;
    }
    return kOk;
}
