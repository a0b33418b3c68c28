#pragma once

// The diagram import's rules of the class and data model shapes (class or entity box, relation,
// subdiagram, connection, generalisation node), registered from RegisterClassModelParts().
void RegisterClassModelImportRules();
