#pragma once

// Registers the attribute, operation and generic property and event detail dialogs with the
// detail dialog dispatcher.
void RegisterMemberDetailDialogs();
