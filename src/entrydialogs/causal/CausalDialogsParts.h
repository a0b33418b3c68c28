#pragma once

// Registers Flow, Store and External Details and the causal-loop transition and state dialogs
// with the detail dialog dispatcher.
void RegisterCausalDialogs();
