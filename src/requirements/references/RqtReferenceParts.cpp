/*
 * Fills hook slots of the dictionary, diagram and entry-window services with lambdas that lead
 * into the requirement code, so a service can reach that code through its hook. Four local
 * functions register one group of hooks each, and RegisterRequirementReferences runs them in turn.
 * The lambdas capture nothing: what they work on comes in as arguments or is looked up when the
 * hook fires, like the current requirement document. Handlers that need a TRqtDoc cast the
 * document they are given and answer false when it is of another kind.
 */
#include "requirements/references/RqtReferenceParts.h"

#include "app/documents/DocumentPaths.h"
#include "app/services/RequirementServices.h"
#include "codegen/codewindows/RequirementDialogs.h"
#include "diagram/model/DgmRec.h"
#include "diagram/model/TMultiDoc.h"
#include "diagram/services/DiagramLinkServices.h"
#include "diagram/services/DiagramWindowServices.h"
#include "dictionary/services/DictionaryCommandServices.h"
#include "dictionary/services/DictionaryNamespaceServices.h"
#include "dicttools/services/DictToolsWindowServices.h"
#include "platform/CodePage.h"
#include "requirements/dialogs/TAddRefDlg.h"
#include "requirements/dialogs/TEntryNameDlg.h"
#include "requirements/dialogs/TNamedSectionDlg.h"
#include "requirements/document/TRqtDoc.h"
#include "requirements/references/RqtEntryEdits.h"
#include "requirements/model/RqtReferenceLines.h"
#include "requirements/references/ShowRequirements.h"
#include "runtime/messages/MsgB.h"
#include "shapes/base/TDgmShape.h"

#include <QFont>
#include <QPlainTextEdit>
#include <QGuiApplication>

namespace {

void registerReferenceLanguage()
{
    // The application names are asked for at each conversion, not once at registration, so both
    // directions work with the names valid at that moment.
    DictionaryNamespaceHooks.RequirementReferencesText.Register([](TDictDoc &document, const TypedBlock &list) {
        return rqtrefs::ReferencesToText(document, list, rqtrefs::CurrentApplicationNames());
    });
    DictionaryNamespaceHooks.RequirementTextToReferences.Register([](TDictDoc &document, const std::string &text) {
        TypedBlock list = rqtrefs::TextToReferences(document, text, rqtrefs::CurrentApplicationNames());
        // A doubled target is kept; only a document that asks to be warned hears of it.
        const auto *requirements = dynamic_cast<const TRqtDoc *>(&document);
        // Only the duplicate code is cleared; another LastError stays set for the caller. A
        // document that is not a TRqtDoc gives a null pointer here and counts as not asking for
        // the warning.
        if (LastError == rqtrefs::kDuplicateTarget
            && !(requirements && requirements->fRqtDefaults.WarnOfDupTargetReferences))
            LastError = 0;
        return list;
    });
}

void registerAppending()
{
    // This hook carries no entry ID, so the reference goes to the loaded entry; the hook below
    // names its entry.
    DiagramLinkHooks.AppendRqtReference.Register([](std::int16_t command, const std::string &reference) {
        AppendRqtReferenceToLoadedEntry(command, reference);
    });
    DiagramWindowHooks.AppendRequirementReference.Register(
        [](std::int16_t command, std::int32_t entry, const std::string &reference) {
            AppendRqtReferenceToEntry(command, entry, reference);
        });
}

// The whole document's selected objects, as the removal by selected objects reads them.
std::vector<std::string> selectedObjectNames(TMultiDoc &document)
{
    std::vector<std::string> names;
    std::int16_t index = 0;
    // The call itself moves index on, so the continue below goes to the next diagram and cannot
    // stall the loop.
    while (document.NextUsedDiagram(index)) {
        const DgmRec *diagram = document.UsedDiagram(index);
        if (!diagram || !diagram->ShapeList)
            continue;
        // Names are not made unique: two selected shapes both named "Order" give two equal names.
        for (std::int32_t i = 0; i < diagram->ShapeList->Count(); ++i)
            if (const TDgmShape *shape = diagram->ShapeList->At(i); shape && shape->fIsSelected)
                names.push_back(shape->EntryName());
    }
    return names;
}

void registerShowAndRemove()
{
    // Shift is read when the command runs and becomes skipDialog; the text hook below leaves that
    // decision to its caller.
    DiagramWindowHooks.ShowRequirements.Register([](TMultiDoc &document) {
        DoShowRequirements(document, QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ShiftModifier));
    });
    RequirementHooks.ShowRequirementsForText.Register(
        [](TDocument &document, bool skipDialog) { DoShowRequirements(document, skipDialog); });
    DiagramWindowHooks.RemoveRequirementReferences.Register([](TMultiDoc &document) {
        TRqtDoc *requirements = CurrentRqtDoc();
        if (!requirements)
            return;
        RqtReferenceTarget target;
        target.fileName = document.fFilename;
        target.targetType = RqtReferenceTarget::kDiagram;
        // Without a diagram at the current level the title keeps the default of
        // RqtReferenceTarget.
        if (const DgmRec *diagram = document.UsedDiagram(document.CurrentLevel))
            target.title = diagram->DiagramTitle;
        target.selectedObjects = selectedObjectNames(document);
        ShowRemoveRqtRefDialog(*requirements, target);
    });
    DictionaryCommandHooks.SelectDuplicateTarget.Register(
        [](const std::vector<std::string> &names) { return SelectDuplicateTarget(names); });
}

void registerEntryWindowTools()
{
    DictToolsWindowServices &hooks = DictToolsWindowHooks;
    // The request serves as input and output: its Text seeds the dialog and is overwritten only
    // after an accepted dialog, so a refusal or a cancel hands it back unchanged.
    hooks.AskRequirementDefinition.Register([](TDictDoc &document, RequirementDefinitionRequest &request) {
        auto *requirements = dynamic_cast<TRqtDoc *>(&document);
        if (!requirements)
            return false;
        TNamedSectionDlg dialog(*requirements);
        dialog.setWindowTitle(platform::fromCp1252(request.Caption));
        // An empty font name or a size of 0 leaves the memo its own font.
        if (!request.FontName.empty() && request.FontSize > 0)
            dialog.Memo->setFont(QFont(platform::fromCp1252(request.FontName), request.FontSize));
        dialog.fDefinitionStr = request.Text;
        // A false Init ends the request before the dialog is shown.
        if (!dialog.Init(request.FieldName, request.BasedOnMatrixView))
            return false;
        if (dialog.exec() != QDialog::Accepted)
            return false;
        request.Text = dialog.fDefinitionStr;
        return true;
    });
    hooks.AskEntryName.Register([](TDictDoc &document, EntryNameRequest &request) {
        auto *requirements = dynamic_cast<TRqtDoc *>(&document);
        return requirements && AskEntryNameDialog(*requirements, request);
    });
    hooks.AskAddReference.Register([](TDictDoc &document, TDataDoc &dictionary, RequirementReferenceChoice &choice) {
        auto *requirements = dynamic_cast<TRqtDoc *>(&document);
        if (!requirements)
            return false;
        // With no entry loaded the dialog gets an empty entry name.
        const TDDEntry *loaded = requirements->EntryAt(requirements->CurrentEntryID);
        return AskRequirementReference(*requirements, dictionary, loaded ? loaded->Name.str() : std::string(), choice);
    });
}

} // namespace

void RegisterRequirementReferences()
{
    // The four groups fill different hooks, so their order is free.
    registerReferenceLanguage();
    registerAppending();
    registerShowAndRemove();
    registerEntryWindowTools();
}
