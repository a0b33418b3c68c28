#pragma once

#include "CommonShapeSupport.h"
#include "InkedPixels.h"

#include "runtime/RecordingCanvas.h"
#include "shapes/base/ShapeDrawing.h"
#include "shapes/states/StateShapeClasses.h"
#include "shapes/states/TIsA.h"
#include "shapes/states/TState.h"
#include "shapes/states/TTransition.h"

#include <QImage>

// A state-model document whose name settings the tests set.
class StateDocument : public FakeShapeDocument {
public:
    bool CenterJustifyNames() const override { return centreNames; }
    bool OpaqueLineNames() const override { return opaqueNames; }
    bool centreNames = false;
    bool opaqueNames = false;
};

// The state shapes registered for each test, and the colour switch put back afterwards.
class StateShapeTest : public CommonShapeTest {
protected:
    void SetUp() override
    {
        CommonShapeTest::SetUp();
        RegisterStateShapeClasses();
        ColorDrawing = true;
    }
    void TearDown() override
    {
        UnregisterStateShapeClasses();
        ColorDrawing = true;
        CommonShapeTest::TearDown();
    }

    // A state of a method and type with its extent, position in the middle.
    static std::unique_ptr<TState> state(std::int16_t method, std::int16_t type,
                                         const SRect &extent = {100, 100, 220, 180})
    {
        auto s = make<TState>(kStateType, extent);
        s->fMethod = method;
        s->fStateType = type;
        s->TDgmShape::CalcCenter();
        return s;
    }
};
