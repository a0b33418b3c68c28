/*
 * Start-up hook that passes straight on to the parameters dialog's registration.
 */
#include "diagram/DiagramParts.h"

#include "diagram/dialogs/TDiagramParameters.h"

void RegisterDiagramParts()
{
    RegisterDiagramParametersDialog();
}
