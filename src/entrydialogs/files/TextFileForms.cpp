#include "entrydialogs/files/TextFileForms.h"

namespace {

constexpr EditPopupItem kSpecPopupItems[] = {
    {"CutCmd", "Cu&t", 103, "Ctrl+X"},
    {"CopyCmd", "&Copy", 104, "Ctrl+C"},
    {"PasteCmd", "&Paste", 105, "Ctrl+V"},
    {"SelectAllCmd", "Select &All", 110, nullptr},
    {"N1", "-", 0, nullptr},
    {"PasteKeyCmd", "Paste &Key", 856, nullptr},
    {"PasteTemplateCmd", "Paste &Template", 857, nullptr},
    {"RequirementShowRequirementsCmd", "Show &Requirements...", 888, nullptr},
};

} // namespace

TSpecForm::TSpecForm(QWidget *parent) : TEditForm(76, kSpecPopupItems, parent)
{
    setObjectName(QStringLiteral("SpecForm"));
}

TTestForm::TTestForm(QWidget *parent) : TEditForm(78, kSpecPopupItems, parent)
{
    setObjectName(QStringLiteral("TestForm"));
}
