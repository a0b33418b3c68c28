#pragma once

// Installs the Consolidation, Consolidation Error, History and Message dialogs as the answers of
// the team layer's and the team window's questions.
void RegisterTeamDialogs();
