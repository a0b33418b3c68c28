#pragma once

// Registers the SQL detail dialogs (Trigger Details, SQL Procedure, View Attributes, Relation
// Details) with the detail dialog dispatcher.
void RegisterSQLDetailDialogs();
