/*
 * Defines the specification and test windows as two thin variants of TEditForm that differ in
 * window kind and object name. Both pass the same pop-up table, so a command added to it appears
 * in both windows.
 */
#include "entrydialogs/files/TextFileForms.h"

#include "runtime/dialogs/EditCommandNumbers.h"

namespace {

constexpr EditPopupItem kSpecPopupItems[] = {
    {"CutCmd", "Cu&t", kCutCmd, "Ctrl+X"},
    {"CopyCmd", "&Copy", kCopyCmd, "Ctrl+C"},
    {"PasteCmd", "&Paste", kPasteCmd, "Ctrl+V"},
    {"SelectAllCmd", "Select &All", kSelectAllCmd, nullptr},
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
