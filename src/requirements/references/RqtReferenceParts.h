#pragma once

// Registers the requirement references with the parts below: the reference-line language of the
// Parent and Child fields, appending references from diagram and text windows, Show Requirements,
// the Remove Requirement Reference dialog on diagrams, and the requirement tools of the entry
// window (Add Reference, Entry Name, Requirement Definition, Duplicate References).
void RegisterRequirementReferences();
