#include "shapes/common/CommonShapeClasses.h"

#include "shapes/base/ShapeClasses.h"
#include "shapes/base/ShapeTypes.h"
#include "shapes/common/TCBar.h"
#include "shapes/common/TCaption.h"
#include "shapes/common/TPath.h"
#include "shapes/common/TPict.h"
#include "shapes/common/TText.h"
#include "shapes/common/TUserSymbol.h"
#include "shapes/lines/TLineSegment.h"

void RegisterCommonShapeClasses()
{
    RegisterShapeClassOf<TCaption, &TCaption::ICaption>(kCaptionType);
    RegisterShapeClassOf<TUserSymbol, &TUserSymbol::IUserSymbol>(kUserSymbolType);
    RegisterShapeClassOf<TLineSegment, &TLineSegment::ILineSegment>(kLineSegmentType);
    RegisterShapeClassOf<TCBar, &TCBar::ICBar>(kCBarType);
    RegisterShapeClassOf<TPath, &TPath::IPath>(kPathType);
    RegisterShapeClassOf<TText, &TText::IText>(kTextType);
    RegisterShapeClassOf<TPict, &TPict::IPict>(kPictType);
}
