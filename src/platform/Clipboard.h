#pragma once

// What the system clipboard holds, for menu enabling and the clipboard window.
namespace platform {

bool clipboardHasBitmap();
bool clipboardHasText();

} // namespace platform
