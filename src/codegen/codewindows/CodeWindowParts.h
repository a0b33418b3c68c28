#pragma once

// Registers the code-family documents (kinds 71, 72, 76 and 78), the code window, and the
// dictionary's Paste Key hook.
void RegisterCodeWindowParts();
