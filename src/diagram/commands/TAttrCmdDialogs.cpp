/*
 * Answers each shared dialog request, and the icon editor, with a not-available report that
 * carries the feature's title; no function here writes Before, After or Changed.
 */
#include "app/services/ServiceSlot.h"
#include "diagram/commands/TAttrCmd.h"

#include <QListWidget>

void TAttrCmd::ShowCaptionProperties()
{
    ReportNotAvailable("Caption Properties");
}

void TAttrCmd::ShowCoupleProperties()
{
    ReportNotAvailable("Couple Properties");
}

void TAttrCmd::ShowModuleProperties()
{
    ReportNotAvailable("Module Properties");
}

void TAttrCmd::ShowPathProperties()
{
    ReportNotAvailable("Path Properties");
}

void TAttrCmd::ShowSubdiagramProperties()
{
    ReportNotAvailable("Subdiagram Properties");
}

void TAttrCmd::ShowShapeProperties()
{
    ReportNotAvailable("Shape Properties");
}

void TAttrCmd::EditIcon(bool)
{
    ReportNotAvailable("Icon Manager");
}

// Only empties the list, and a null list is accepted; no row is added or selected.
void FillExplosionTargetList(TAttrCmd &, QListWidget *list, bool, bool)
{
    if (list)
        list->clear();
}
