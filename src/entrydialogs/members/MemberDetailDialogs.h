#pragma once

// Registers the attribute, operation and generic property and event detail dialogs,
// and the C#, PHP and Xojo member dialogs, with the detail dialog dispatcher.
void RegisterMemberDetailDialogs();
