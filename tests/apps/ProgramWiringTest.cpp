#include "quorvane/wiring/ProgramWiring.h"

#include "app/services/ShapeServices.h"
#include "shapes/base/ShapeClasses.h"
#include "shapes/base/TDgmShape.h"

#include <gtest/gtest.h>

TEST(ProgramWiring, TheShapesGiveAPrototypeOfEveryTypeCode)
{
    WireProgramServices();
    BuildShapePrototypes();
    for (const PrototypeSpec &spec : ShapePrototypeTable()) {
        SCOPED_TRACE(spec.typeCode);
        EXPECT_TRUE(ShapePrototypeRegistered(spec.typeCode));
        const TDgmShape *prototype = ShapePrototype(spec.typeCode);
        ASSERT_NE(prototype, nullptr);
        EXPECT_EQ(prototype->Typ, spec.typeCode);
        EXPECT_EQ(prototype->fExtentRect, spec.extent);
    }
    FreeShapePrototypes();
}
