#pragma once

// Registers what the diagram framework asks of the dictionary for the links between shapes,
// entries and requirement references (the type questions, namespace access, the affected
// requirement references, the check before a shape is deleted). The program's wiring calls it.
void RegisterDictionaryLinkParts();
