#pragma once

// Registers what the SQL generator answers for the layers below it: the SQL names of the
// dictionary's key groups, entry replace and Save.
void RegisterSQLParts();
