// What report scripts reach of browse mode: the screens, the history, the read-back and the
// organizers' media.

#include "screen/browse/BrowseHooks.h"

#include "screen/browse/ScreenBrowser.h"
#include "screen/document/TScreenDoc.h"
#include "screen/view/TScreenView.h"
#include "screen/widgets/TOrganizerShape.h"
#include "scripting/services/ScreenBrowseServices.h"
#include "shapes/base/ShapeTypes.h"

// The lambdas capture nothing and ask for the active browser at the time of the call, so one
// registration serves whichever browser is running then. With no active browser a hook does
// nothing or answers null, 0 or false.
void RegisterScreenBrowseHooks()
{
    ScreenBrowseServices &h = ScreenBrowseHooks;
    h.ActiveBrowseDocument.Register([]() -> TMultiDoc * {
        ScreenBrowser *browser = ScreenBrowser::Active();
        return browser ? &browser->Document() : nullptr;
    });
    h.CurrentBrowseScreen.Register([]() -> std::int16_t {
        ScreenBrowser *browser = ScreenBrowser::Active();
        return browser ? browser->CurrentScreen() : 0;
    });
    h.ShowBrowseScreen.Register([](std::int16_t screen) {
        if (ScreenBrowser *browser = ScreenBrowser::Active())
            browser->GotoScreen(screen);
    });
    // The caller names no screen; the one showing now goes on the history.
    h.PushScreenHistory.Register([] {
        if (ScreenBrowser *browser = ScreenBrowser::Active())
            browser->PushScreenHistory(browser->CurrentScreen());
    });
    h.PopScreenHistory.Register([]() -> std::int16_t {
        ScreenBrowser *browser = ScreenBrowser::Active();
        return browser ? browser->PopScreenHistory() : 0;
    });
    // The result tells the script side whether a browser was there to take the values.
    h.RefreshBrowseScreen.Register([](const BrowseVariableLookup &lookup) {
        ScreenBrowser *browser = ScreenBrowser::Active();
        if (!browser)
            return false;
        browser->RefreshFromScript(lookup);
        return true;
    });
    // Both checks come before the first assignment, so on false the caller's organizer is left as
    // it was. A shape found by name must also be a TTable.
    h.FindBrowseOrganizer.Register([](const std::string &entryName, ScreenBrowseOrganizer &organizer) {
        ScreenBrowser *browser = ScreenBrowser::Active();
        if (!browser)
            return false;
        auto *table = dynamic_cast<TTable *>(browser->Document().FindDocumentShapeOfType(entryName, kTableType));
        if (!table)
            return false;
        organizer.Style = table->fTableStyle;
        organizer.Items = table->Rows();
        // The table's extent is in diagram coordinates; the view converts it to the image
        // coordinates in which the organizer is shown.
        organizer.Shown = browser->View().DiagramToImage(table->fExtentRect);
        return true;
    });
    h.BrowseMediaHost.Register([]() -> QWidget * {
        ScreenBrowser *browser = ScreenBrowser::Active();
        return browser ? browser->MediaHost() : nullptr;
    });
    h.BrowseNoteOutput.Register([]() -> TMidi * {
        ScreenBrowser *browser = ScreenBrowser::Active();
        return browser ? browser->Midi() : nullptr;
    });
}
