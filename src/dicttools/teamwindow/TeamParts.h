#pragma once

// Registers the team layer: the team object of every new team dictionary, the reads and writes
// of its shared document-wide data, its entries' content records and the station leaving when a
// window closes.
void RegisterTeamParts();
