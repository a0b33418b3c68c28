#pragma once

// Registers the entry dialogs: the detail dialog dispatcher that every detail dialog is shown
// through, the route from a diagram shape's Details to the same dialogs, and the dialogs and
// pickers built so far.
void RegisterEntryDialogsParts();
