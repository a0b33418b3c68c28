/*
 * Sets up the code window's form by handing TEditForm the document kind 71 and a table of pop-up
 * menu items, each pairing a caption with a command number.
 */
#include "codegen/codewindows/TCodeForm.h"

#include "runtime/dialogs/EditCommandNumbers.h"

namespace {

// Order here is the order of the menu. Rows with an empty name, the caption "-" and command 0 are
// separators; "&" marks the access key, and a null last field means no shortcut is given.
constexpr EditPopupItem kCodePopupItems[] = {
    {"UndoCmd", "Undo", kUndoCmd, nullptr},
    {"CutCmd", "Cu&t", kCutCmd, "Ctrl+X"},
    {"CopyCmd", "&Copy", kCopyCmd, "Ctrl+C"},
    {"PasteCmd", "&Paste", kPasteCmd, "Ctrl+V"},
    {"", "-", 0, nullptr},
    {"SelectAllCmd", "Select &All", kSelectAllCmd, nullptr},
    {"AlignCmd", "Alig&n", 900, nullptr},
    {"ShiftLeftCmd", "Shift &Left", 901, nullptr},
    {"ShiftRightCmd", "Shift &Right", 902, nullptr},
    {"", "-", 0, nullptr},
    {"PasteKeyCmd", "Paste &Key From Dictionary Entry...", 856, nullptr},
    {"PasteCodeCmd", "Paste C&ode From Dictionary Entry...", 885, nullptr},
    {"PasteTemplateCmd", "Paste &Template", 857, nullptr},
    {"RequirementShowRequirementsCmd", "Show &Requirements...", 888, nullptr},
    {"InsertTagsCmd", "&Insert Script Tag...", 905, nullptr},
};

} // namespace

TCodeForm::TCodeForm(QWidget *parent) : TEditForm(71, kCodePopupItems, parent)
{
    setObjectName(QStringLiteral("CodeForm"));
}
