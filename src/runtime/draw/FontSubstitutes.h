#pragma once

// The fonts that documents name (Times New Roman, Arial, Courier New) are shown in their
// metric-compatible stand-ins, so text measures the same as where the documents were made.
void EnsureFontSubstitutes();
