#pragma once

// Offered before a document generates diagrams while the option NoReuseIDs is on: asks whether
// object IDs may be reused, turns the option off (and writes the option file) on Yes. Asked at most
// once per run, whatever the answer.
void AskEnableIDReuse();
