#pragma once

// Registers the organizer (type 28): its class, what the view's organizer rules read of it, its
// Properties snapshot and dialog.
void RegisterOrganizerWidget();
