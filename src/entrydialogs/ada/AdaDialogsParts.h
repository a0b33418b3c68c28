#pragma once

// Registers the Ada modelling dialogs: the attribute and operation details, "Select Ada Package"
// and the Ada settings of the class dialog's Class page.
void RegisterAdaDialogs();
