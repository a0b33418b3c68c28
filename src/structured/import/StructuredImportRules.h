#pragma once

// The diagram import's rules of the data flow shapes (process, store, external entity, flow) and
// of the structure chart's (module, link, couple, stub), registered from RegisterStructuredParts().
void RegisterStructuredImportRules();
