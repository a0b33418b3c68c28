#pragma once

// Registers the screen models: the screen document kinds, their "Screen" window and their
// clipboard copies.
void RegisterScreenParts();
