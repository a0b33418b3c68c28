// The Browse tool's press on a screen view goes to the running browser; it stands with the window,
// which owns browse mode, since the view sits below it.

#include "screen/view/TScreenView.h"

#include "screen/browse/ScreenBrowser.h"
#include "screen/document/TScreenDoc.h"

void TScreenView::DoMouseCommand(SPoint imagePoint)
{
    if (Tool != ScreenTool::Browse) {
        TDiagramKindView::DoMouseCommand(imagePoint);
        return;
    }
    SPoint p;
    BeginPress(imagePoint, p);
    if (fScreenDoc->fForClipboard || !CurrentDiagram())
        return;
    if (ScreenBrowser *browser = ScreenBrowser::Active())
        browser->Click(p);
    else
        ClickPanelTab(p);
    ReportPressError();
}
