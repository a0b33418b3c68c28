#pragma once

// The default-font dialog is shared with the help program, so it lives with the runtime's dialogs.
#include "runtime/dialogs/TFontDlg.h"
