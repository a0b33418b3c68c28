#pragma once

// Registers the attribute, operation and generic property and event detail dialogs,
// and the C# member dialogs, with the
// detail dialog dispatcher.
void RegisterMemberDetailDialogs();
