#include "codegen/codewindows/TCodeForm.h"

namespace {

constexpr EditPopupItem kCodePopupItems[] = {
    {"UndoCmd", "Undo", 101, nullptr},
    {"CutCmd", "Cu&t", 103, "Ctrl+X"},
    {"CopyCmd", "&Copy", 104, "Ctrl+C"},
    {"PasteCmd", "&Paste", 105, "Ctrl+V"},
    {"", "-", 0, nullptr},
    {"SelectAllCmd", "Select &All", 110, nullptr},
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
