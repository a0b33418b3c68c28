#include "classmodel/ClassModelParts.h"

#include "classmodel/window/TERDForm.h"

void RegisterClassModelParts()
{
    RegisterClassModelWindows();
}
