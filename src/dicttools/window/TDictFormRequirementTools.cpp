// The requirement tools of the entry window: Add Reference, Delete Reference and the entry name
// builder, and the Requirement Definition dialog.
#include "app/core/AppGlobals.h"
#include "app/core/TApp.h"
#include "app/documents/DocumentPaths.h"
#include "app/services/NotAvailable.h"
#include "dictionary/form/DictionaryFormState.h"
#include "dictionary/form/EntryFormCommands.h"
#include "dictionary/document/TDictDoc.h"
#include "dicttools/rqttools/RequirementReferenceLines.h"
#include "dicttools/services/DictToolsWindowServices.h"
#include "dicttools/window/EntryTextField.h"
#include "dicttools/window/TDictForm.h"
#include "dictionary/DictionaryFormApi.h"
#include "runtime/text/StringLists.h"
#include "runtime/text/TextMacros.h"
#include "platform/CodePage.h"
#include "runtime/messages/MsgB.h"

#include <QLineEdit>
#include <QTextBlock>
#include <QTextCursor>

namespace {

constexpr MessageNumber kNoDictionary = 2750;
// Counted in bytes of Cp1252 text, where one character takes one byte.
constexpr std::size_t kEntryNameLength = 200;

// A field's text with CR line ends, and back.
std::string crText(const EntryTextField *field)
{
    // The swap is one character for one, so the length and the offsets stay as they are: "A\nB"
    // becomes "A\rB" with B still at offset 2. DeleteReferenceClick relies on this when it uses
    // the caret position as an index into this text.
    std::string text = platform::toCp1252(field->toPlainText());
    for (char &c : text)
        if (c == '\n')
            c = '\r';
    return text;
}

QString shownText(std::string text)
{
    for (char &c : text)
        if (c == '\r')
            c = '\n';
    return platform::fromCp1252(text);
}

// Puts a line into the Parent or Child field of another requirement document's entry and saves
// it: the reverse of a reference to that entry.
void addReverseLine(TDictDoc &source, const std::string &sourceName, const std::string &documentName,
                    const std::string &entryName, bool intoParent)
{
    // Walks the whole list of open documents without stopping at the first match, so each open
    // requirement document with that file name and entry gets the line. A document that is not
    // open is not touched.
    if (!App)
        return;
    const std::string sourceFile = RecordedDocumentName(source.fFilename);
    for (TDocument *document : App->fDocumentList) {
        auto *other = dynamic_cast<TDictDoc *>(document);
        if (!other || other == &source || other->IsDataDictionary()
            || !RecordedNameIsFile(documentName, DocumentFileName(other->fFilename)))
            continue;
        const std::int32_t id = other->FindEntryID(entryName);
        // An id of 0 means the document has no entry of that name.
        if (id == 0)
            continue;
        // The line is added through the other document's own form, so the entry has to be selected
        // and shown there first; the texts read below are those of the entry just loaded. The
        // other window therefore changes its shown entry even when no line is added in the end.
        SelectEntryAlone(*other, id);
        ShowSelectedEntry(*other);
        DictionaryFormApi *form = other->FormApi();
        EntryFormTexts texts;
        if (!form || !form->GetEntryFormTexts(texts))
            continue;
        std::string &field = intoParent ? texts.Composition : texts.References;
        // Reduces each CR LF pair to a lone CR, the line end the reference line functions are
        // given elsewhere in this code: "A\r\nB" becomes "A\rB". The search resumes at the same
        // CR, so further LFs behind it are removed too.
        for (std::size_t at = field.find("\r\n"); at != std::string::npos; at = field.find("\r\n", at))
            field.erase(at + 1, 1);
        // When the line is not appended, the other entry is neither marked as edited nor saved.
        if (!AppendReferenceLineOnce(field, RequirementReferenceLine("RQT", sourceFile, sourceName, {})))
            continue;
        form->SetEntryFormTexts(texts);
        other->EntryEditPending = true;
        other->BumpChangeCount();
        DoEntryCommand(*other, kEntrySaveCommand);
    }
}

} // namespace

EntryTextField *TDictForm::ReferenceField() const
{
    // qobject_cast gives null both for an unset field and for a widget of another type, so the
    // Child field is the default until a text field has been recorded.
    auto *field = qobject_cast<EntryTextField *>(fReferenceField);
    return field ? field : ReferencesMemo;
}

void TDictForm::AddReferenceClick()
{
    TDictDoc *doc = DictDocument();
    if (!doc)
        return;
    // Both early exits below leave before the save at the end, so a missing dictionary or dialog
    // leaves the entry as it was.
    TDataDoc *dictionary = CurrentDictionary();
    if (!dictionary) {
        LastError = kNoDictionary;
        ShowLastError();
        // The error is cleared once shown, so it does not linger as the state of a later command.
        LastError = 0;
        return;
    }
    if (!DictToolsWindowHooks.AskAddReference.Available()) {
        ReportNotAvailable("The Add Reference dialog");
        return;
    }
    EntryTextField *field = ReferenceField();
    RequirementReferenceChoice choice;
    if (DictToolsWindowHooks.AskAddReference(*doc, *dictionary, choice) && !choice.Selected.empty()) {
        const std::string line = BuildRequirementReferenceLine(*doc, choice);
        std::string text = crText(field);
        // The field is rewritten only when a line was really appended, which spares an unchanged
        // entry the edit mark.
        if (!line.empty() && AppendReferenceLineOnce(text, line)) {
            field->setPlainText(shownText(text));
            doc->EntryEditPending = true;
            doc->BumpChangeCount();
        }
        // This does not depend on the append above: if the line already stood in this field, the
        // other document is still given its reverse line. The direction is mirrored, so a line in
        // the Child field here goes into the other entry's Parent field (Composition), and a line
        // in the Parent field goes into its Child field (References).
        if (choice.Target == -25 && !line.empty()) {
            std::string document;
            std::string object;
            SplitDocumentAndObject(choice.Selected, document, object);
            addReverseLine(*doc, platform::toCp1252(NameEdit->text()), document, object, field == ReferencesMemo);
        }
    }
    // The entry is saved whatever the dialog's answer.
    DoEntryCommand(*doc, kEntrySaveCommand);
}

void TDictForm::DeleteReferenceClick()
{
    TDictDoc *doc = DictDocument();
    if (!doc)
        return;
    EntryTextField *field = ReferenceField();
    const std::string text = crText(field);
    if (!text.empty()) {
        // The caret is read while the old text is still in the field, since setPlainText replaces
        // the text the position refers to. In "A\nB" a caret at 2 points at B, and the CR text has
        // B at the same offset.
        field->setPlainText(shownText(DeleteLineAt(text, static_cast<std::size_t>(field->textCursor().position()))));
        doc->EntryEditPending = true;
    }
    // Runs for an empty field too, where there was nothing to remove.
    DoEntryCommand(*doc, kEntrySaveCommand);
}

void TDictForm::DoEntryNameBtnClick()
{
    RunEntryNameBuilder(nullptr);
}

// Collects the name parts, namespaces and templates into one request, which the dialog edits in
// place, then applies the result to the form and the document. False means no document, no dialog
// or a cancelled one, and in each case nothing has been changed.
bool TDictForm::RunEntryNameBuilder(const std::string *localName)
{
    TDictDoc *doc = DictDocument();
    if (!doc)
        return false;
    if (!DictToolsWindowHooks.AskEntryName.Available()) {
        ReportNotAvailable("The Entry Name dialog");
        return false;
    }
    std::string current = platform::toCp1252(NameEdit->text());
    if (current.size() > kEntryNameLength)
        current.resize(kEntryNameLength);
    EntryNameRequest request;
    if (TDataDoc *dictionary = CurrentDictionary()) {
        QStringList names;
        const std::int32_t last = dictionary->NumberOfCodeFolders();
        // The folder count itself is a valid index here, so a count of 3 reads slots 0 to 3; the
        // size test stops earlier when the vector is shorter.
        for (std::int32_t i = 0; i <= last && static_cast<std::size_t>(i) < dictionary->fNamespaces.size(); ++i)
            names.append(platform::fromCp1252(dictionary->fNamespaces[static_cast<std::size_t>(i)].Name));
        SortStrings(names, dictionary->fState.CaseSensitive);
        for (const QString &name : names)
            request.Namespaces.push_back(platform::toCp1252(name));
        // Added after the sort so that it stays last whatever the other names are. Without a
        // current dictionary the list stays empty, and this choice is missing as well.
        request.Namespaces.emplace_back(kNoNamespace);
    }
    const TDDEntry *loaded = doc->EntryAt(doc->CurrentEntryID);
    // With no entry loaded the second argument is false, and the name is split as that of an entry
    // without members.
    request.Parts = SplitEntryName(current, loaded && doc->HasMemberEntries(*loaded));
    if (localName)
        request.Parts.Local = *localName;
    // Tells of the name field itself, so it stays true when only a proposed local name was filled
    // in above.
    request.NameFieldEmpty = current.empty();
    request.DefinitionHasText = !DefinitionMemo->toPlainText().isEmpty();
    // Templates are offered only for an empty definition, so choosing one cannot overwrite
    // existing text. Template numbers start at 1 and slots at 0, so template 1 is read from slot
    // 0; unnamed slots are left out.
    if (!request.DefinitionHasText) {
        request.Templates.emplace_back(kNoTemplate);
        for (int i = 1; i <= static_cast<int>(doc->fState.TextTemplate.size()); ++i)
            if (const std::string &name = doc->fState.TextTemplate[static_cast<std::size_t>(i - 1)].Name; !name.empty())
                request.Templates.push_back(name);
    }
    request.OnNew = doc->fState.EntryNameDialogOnNew;
    request.Defaults = doc->fState.EntryNameDialogDefaults;
    if (!DictToolsWindowHooks.AskEntryName(*doc, request))
        return false;

    const std::string name = ComposeEntryName(request.Parts);
    const bool templateChosen = !request.Template.empty() && request.Template != kNoTemplate;
    // A template with an unchanged name still counts as a change, provided the name is not empty.
    // With the same name and no template, the form is left alone and nothing is saved.
    if (name != current || (!name.empty() && templateChosen)) {
        NameEdit->setText(platform::fromCp1252(name));
        if (templateChosen && DefinitionMemo->toPlainText().isEmpty()) {
            std::string text;
            // Templates are matched by name, so if two slots share the chosen name, their texts
            // are joined in slot order.
            for (int i = 1; i <= static_cast<int>(doc->fState.TextTemplate.size()); ++i)
                if (doc->fState.TextTemplate[static_cast<std::size_t>(i - 1)].Name == request.Template)
                    text += doc->TextTemplateText(i);
            ExpandTextMacros(text);
            DefinitionMemo->setPlainText(shownText(text));
        }
        doc->EntryEditPending = true;
        DoEntryCommand(*doc, kEntrySaveCommand);
    }
    // The dialog's own options are kept apart from the entry: they are stored after OK even if the
    // name did not change.
    if (request.OnNew != doc->fState.EntryNameDialogOnNew || request.Defaults != doc->fState.EntryNameDialogDefaults) {
        DictionaryTeamSessionApi *team = doc->IsTeamDocument() ? doc->TeamSession() : nullptr;
        // For a team document the common data is read first, and the options are set only after
        // that, so the read cannot put older values over them. If the read fails, the new options
        // are dropped, yet the builder still returns true because the dialog ended with OK.
        if (!team || team->ReadCommon()) {
            doc->fState.EntryNameDialogOnNew = request.OnNew;
            doc->fState.EntryNameDialogDefaults = request.Defaults;
            if (team)
                team->WriteCommon(true);
            else
                doc->BumpChangeCount();
        }
    }
    return true;
}

// Lets the dialog edit a copy of the Definition text in the request. The field is replaced as a
// whole and the entry saved only when the dialog accepts; otherwise the field keeps its text and
// the result is false.
bool TDictForm::DoNamedSectionDlg(const std::string &fieldName, bool basedOnMatrixView)
{
    TDictDoc *doc = DictDocument();
    if (!doc)
        return false;
    if (!DictToolsWindowHooks.AskRequirementDefinition.Available()) {
        ReportNotAvailable("The Requirement Definition dialog");
        return false;
    }
    RequirementDefinitionRequest request;
    request.Caption = "Requirement Definition: " + platform::toCp1252(NameEdit->text());
    request.Text = crText(DefinitionMemo);
    request.FieldName = fieldName;
    request.BasedOnMatrixView = basedOnMatrixView;
    request.FontName = doc->fDocInfo.WindowsStdTextFont;
    request.FontSize = doc->fDocInfo.WindowsStdTextSize;
    if (!DictToolsWindowHooks.AskRequirementDefinition(*doc, request))
        return false;
    // The accepted text is not compared with the old one, so an unchanged definition is marked as
    // edited and saved too.
    DefinitionMemo->setPlainText(shownText(request.Text));
    doc->EntryEditPending = true;
    DoEntryCommand(*doc, kEntrySaveCommand);
    return true;
}
