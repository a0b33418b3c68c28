#pragma once

// What the system clipboard holds, for menu enabling and the clipboard window.
namespace platform {

bool clipboardHasBitmap();
bool clipboardHasText();

// Keeps every text area of the application (Ctrl+V, Shift+Insert, the middle button) from pasting
// a clipboard that offers no format at all, which is what the desktop's clipboard offers when no
// program owns it: the toolkit's text control reads the first format of that list without looking
// whether there is one, and the program falls over. Such a paste inserts nothing, as there is
// nothing to insert. Installed once for the application; later calls do nothing.
void guardTextPaste();

} // namespace platform
