/*
 * Searches the open requirement documents for entries whose parent or child references point at
 * the active document, then goes to a single hit, lists several, or offers to capture a new
 * requirement when there is none. DoShowRequirements drives this: it builds the query from the
 * document and the dialog and passes it to FindReferencingRequirements. Hits travel on as plain
 * strings, with "file|" in front when several documents are open, and goToFound and
 * SelectRequirementEntries split them again, so the three must agree on that form. The scope
 * numbers 6, 2 and 3 are likewise shared by query, dialog and diagram document.
 */
#include "requirements/references/ShowRequirements.h"

#include "app/core/AppGlobals.h"
#include "app/core/TApp.h"
#include "app/documents/DocumentPaths.h"
#include "diagram/model/DgmRec.h"
#include "diagram/model/TMultiDoc.h"
#include "dictionary/DictionaryFormApi.h"
#include "dictionary/form/EntryFormCommands.h"
#include "dictionary/view/TDictView.h"
#include "dicttools/window/TDictForm.h"
#include "platform/CodePage.h"
#include "requirements/document/TRqtDoc.h"
#include "requirements/references/RqtEntryEdits.h"
#include "requirements/model/RqtReferenceLines.h"
#include "runtime/records/CodeTables.h"
#include "runtime/messages/MsgB.h"
#include "runtime/text/TimeStamp.h"
#include "shapes/base/TDgmShape.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <set>

namespace {

constexpr MessageNumber kNoRequirements = 2550;
// Longest piece, in bytes, that a file name, title or object name brings into a captured reference
// line; a title of 250 bytes keeps its first 201.
constexpr std::size_t kCaptureValueLength = 201;

// The two check boxes of the dialog for windows that are not diagrams, kept while the program runs.
bool gParentsChecked = true;
bool gChildrenChecked = true;

// Folds a to z only. Accented letters of code page 1252 stay as they are, so two names that differ
// in the case of such a letter remain different even where case is ignored.
std::string upper(std::string text)
{
    for (char &c : text)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return text;
}

bool sameText(const std::string &a, const std::string &b, bool caseSensitive)
{
    return caseSensitive ? a == b : upper(a) == upper(b);
}

std::string cut(const std::string &text, std::size_t length)
{
    return text.substr(0, std::min(text.size(), length));
}

void goToFound(const std::string &found, std::size_t documents)
{
    // "PLAN.RQT|R1" with two documents open asks for PLAN.RQT and goes to R1; a plain "R1" asks
    // for a document with an empty name. If no document comes back, nothing happens.
    const std::size_t bar = found.find('|');
    TRqtDoc *document = documents <= 1 || bar == std::string::npos ? OpenRequirementDocument({})
                                                                   : OpenRequirementDocument(found.substr(0, bar));
    if (document)
        GotoRequirementEntry(*document, bar == std::string::npos ? found : found.substr(bar + 1));
}

} // namespace

std::vector<TRqtDoc *> OpenRequirementDocuments()
{
    std::vector<TRqtDoc *> documents;
    // The pointers are the program's own open documents, not copies. Without an App the list is
    // empty.
    if (App)
        for (TDocument *open : App->fDocumentList)
            if (auto *document = dynamic_cast<TRqtDoc *>(open))
                documents.push_back(document);
    return documents;
}

std::vector<std::string> FindReferencingRequirements(const std::vector<TRqtDoc *> &documents,
                                                     const ShowRequirementsQuery &query)
{
    std::vector<std::string> found;
    // Scope 6 accepts a reference only by a selected name, so with no names there is nothing to
    // find.
    if (query.Scope == 6 && query.SelectedNames.empty())
        return found;
    std::set<std::string> seen;
    for (TRqtDoc *document : documents) {
        // Each document compares by its own case rule, so the selected names are folded anew for
        // each one, and the same reference may match in one document and not in another.
        const bool cs = document->fState.CaseSensitive;
        std::set<std::string> selected;
        for (const std::string &name : query.SelectedNames)
            selected.insert(cs ? name : upper(name));
        const std::string fileName = RecordedDocumentName(document->fFilename);
        auto matches = [&](const entryrefs::TargetRef &ref) {
            // Without a positive ID the reference names no document that could be compared.
            if (ref.DocRefID <= 0)
                return false;
            std::string name;
            std::string type;
            document->GetDocumentReference(ref.DocRefID, name, type);
            if (!sameText(name, query.FileName, cs))
                return false;
            // The exception works one way: a MERD query also accepts references recorded as CLAS,
            // but a CLAS query does not accept MERD.
            if (type != query.FileType && !(query.FileType == "MERD" && type == "CLAS"))
                return false;
            // A reference without a target title is not tied to one diagram and passes. For the
            // title "Login", a reference to "Logout" is dropped in scope 2 or 6 but kept in scope
            // 3, where titles are not compared.
            if ((query.Scope == 2 || query.Scope == 6) && !ref.TargetStr.empty()
                && !sameText(ref.TargetStr, query.Title, cs))
                return false;
            return query.Scope != 6 || selected.count(cs ? ref.Name : upper(ref.Name)) != 0;
        };
        auto listMatches = [&](const TypedBlock &list) {
            // Positions in a reference list start at 1, and the first match ends the search.
            for (std::int64_t i = 1, n = entryrefs::Count(list, false); i <= n; ++i)
                if (matches(entryrefs::GetTargetRef(list, i)))
                    return true;
            return false;
        };
        // IDs run from 1 up to and including MaxID; slots without an entry are skipped.
        for (std::int32_t id = 1; id <= document->MaxID(); ++id) {
            const TDDEntry *entry = document->EntryAt(id);
            if (!entry)
                continue;
            bool hit = false;
            if (query.Parents) {
                // The parent references are stored as raw bytes in Composition, while References
                // is already a block. They are copied into a block of their own so that one
                // matcher reads both; an empty Composition leaves the block empty.
                TypedBlock parents;
                if (!entry->Composition.empty())
                    AllocBlockCopy(parents, entry->Composition.data(),
                                   static_cast<std::int64_t>(entry->Composition.size()));
                hit = listMatches(parents);
            }
            // The children are searched only when the parents gave no hit; one match is enough to
            // list the entry.
            if (!hit && query.Children)
                hit = listMatches(entry->References);
            if (!hit)
                continue;
            // The form depends on how many documents were searched, not on how many had hits, so
            // goToFound must be given the same count.
            std::string name = documents.size() == 1 ? entry->Name.str() : fileName + "|" + entry->Name;
            // Two open documents with the same file name in different folders can yield the same
            // string; it is listed once.
            if (seen.insert(name).second)
                found.push_back(std::move(name));
        }
    }
    return found;
}

std::string ProposedRequirementName(const std::string &objectName)
{
    return objectName.empty() ? "Rqt" + SecondsSince1904Text() : objectName;
}

void DoShowRequirements(TDocument &document, bool skipDialog)
{
    ShowRequirementsQuery query;
    query.FileName = RecordedDocumentName(document.fFilename);
    query.FileType = document.itsFileType;
    auto *diagram = dynamic_cast<TMultiDoc *>(&document);
    if (diagram)
        if (const DgmRec *record = diagram->UsedDiagram(diagram->CurrentLevel))
            query.Title = record->DiagramTitle;
    // Without a current requirement document the command ends silently, before the dialog.
    TRqtDoc *current = CurrentRqtDoc();
    if (!current)
        return;
    // A diagram document carries its own choices; other documents share the two flags kept while
    // the program runs, and their scope is 3.
    query.Scope = diagram ? diagram->ShowWhichRequirements : 3;
    query.Parents = diagram ? diagram->UseParentReferences : gParentsChecked;
    query.Children = diagram ? diagram->UseChildReferences : gChildrenChecked;
    // Shift or the document's setting suppresses the dialog, and the search then runs with the
    // stored choices.
    if (!skipDialog && current->fRqtDefaults.ShowRequirementsDialog) {
        TShowRequirementsDlg dialog;
        dialog.Init(diagram != nullptr, query.Scope, query.Parents, query.Children);
        if (dialog.exec() != QDialog::Accepted)
            return;
        // Read only after OK, so a cancelled dialog changes neither the query nor the stored
        // choices.
        dialog.OKBtnClick(query.Scope, query.Parents, query.Children);
        if (diagram) {
            diagram->ShowWhichRequirements = query.Scope;
            diagram->UseParentReferences = query.Parents;
            diagram->UseChildReferences = query.Children;
            // The choices live in the diagram document, so storing them counts as a change to it.
            diagram->BumpChangeCount();
        } else {
            gParentsChecked = query.Parents;
            gChildrenChecked = query.Children;
        }
    }
    // Scopes 2 and 6 need a diagram; other documents are searched as a whole.
    if (!diagram)
        query.Scope = 3;
    std::string proposed;
    if (diagram && query.Scope == 6) {
        std::set<std::string> kept;
        // Only the current diagram's shapes are read, unlike the removal of references, which
        // gathers the selection of all used diagrams.
        if (const TDgmShapeList *shapes = diagram->CurrentShapeList())
            for (std::int32_t i = 0; i < shapes->Count(); ++i) {
                const TDgmShape *shape = shapes->At(i);
                if (!shape || !shape->fIsSelected)
                    continue;
                const std::string name = shape->EntryName();
                // The first selected name that is not empty becomes the proposal for a capture.
                if (proposed.empty())
                    proposed = name;
                // Doubled names are dropped by the current document's case rule: "Pay" and "PAY"
                // count as one where case is ignored, and the first spelling is kept.
                if (kept.insert(current->fState.CaseSensitive ? name : upper(name)).second)
                    query.SelectedNames.push_back(name);
            }
    }
    const std::vector<TRqtDoc *> documents = OpenRequirementDocuments();
    const std::vector<std::string> found = FindReferencingRequirements(documents, query);
    if (found.size() == 1) {
        goToFound(found.front(), documents.size());
        return;
    }
    if (found.size() > 1) {
        TRqtListDlg list(found);
        const int answer = list.exec();
        if (answer == QDialog::Accepted) {
            if (const QListWidgetItem *item = list.RequirementListBox->currentItem())
                goToFound(platform::toCp1252(item->text()), documents.size());
        } else if (answer == TRqtListDlg::kSelectAll) {
            // Each document gets the whole list and picks out its own names.
            for (TRqtDoc *requirements : documents)
                SelectRequirementEntries(*requirements, found);
        }
        // Cancelling the list also ends here; the question about a new requirement comes only when
        // nothing was found.
        return;
    }
    if (AskYesNo(kNoRequirements))
        CaptureRequirement(proposed, query.Title, query.FileName, query.Parents, query.FileType);
}

void CaptureRequirement(const std::string &objectName, const std::string &diagramTitle, const std::string &fileName,
                        bool asParent, const std::string &fileType)
{
    TRqtDoc *document = CurrentRqtDoc();
    if (!document)
        return;
    auto *form = dynamic_cast<TDictForm *>(document->FormApi());
    if (!form) {
        ReportNotAvailable("The requirement window");
        return;
    }
    form->BringToFront();
    // An edit still pending is saved before the form is cleared for the new entry; if that save
    // fails, the form is left as it is.
    if (document->EntryEditPending) {
        DoEntryCommand(*document, kEntrySaveCommand);
        if (LastError != 0)
            return;
    }
    ClearEntryForm(*document);
    // The line is complete with its closing '\r' before the form is filled, each part cut to the
    // length limit.
    const std::string line = rqtrefs::QuotedLine(DocTypeTermText(fileType), cut(fileName, kCaptureValueLength),
                                                 cut(diagramTitle, kCaptureValueLength),
                                                 cut(objectName, kCaptureValueLength))
                             + '\r';
    form->SetNameText(ProposedRequirementName(objectName));
    if (!form->RunEntryNameBuilder(nullptr))
        return;
    // The new entry has to be saved first, because the reference is appended to the loaded entry.
    // If NewEntryMode is still on after the save, no entry was stored and the capture stops.
    if (document->NewEntryMode || document->EntryEditPending) {
        DoEntryCommand(*document, kEntrySaveCommand);
        if (LastError != 0 || document->NewEntryMode)
            return;
    }
    AppendRqtReferenceToLoadedEntry(asParent ? kAddParentReference : kAddChildReference, line);
    EntryFormTexts texts;
    // The definition dialog follows only when the form already holds a definition text.
    if (form->GetEntryFormTexts(texts) && !texts.Definition.empty())
        form->DoNamedSectionDlg({}, false);
}

void SelectRequirementEntries(TRqtDoc &document, const std::vector<std::string> &names)
{
    if (DictionaryFormApi *form = document.FormApi())
        form->BringToFront();
    const std::string own = RecordedDocumentName(document.fFilename);
    // The old selection is replaced, not extended.
    document.ClearSelectionChain();
    for (const std::string &found : names) {
        const std::size_t bar = found.find('|');
        const std::string file = bar == std::string::npos ? own : found.substr(0, bar);
        // A name without "|" counts as this document's own; "A.RQT|R1" is passed over while B.RQT
        // is handled.
        if (file != own)
            continue;
        // IDs start at 1, so 0 means that no entry has this name, and the name is skipped.
        if (const std::int32_t id = document.TDictDoc::FindEntryID(bar == std::string::npos ? found
                                                                                            : found.substr(bar + 1)))
            document.AddToSelection(id);
    }
    // The flags are brought up to date once the chain is complete, and before the view draws.
    document.UpdateSelectionFlags();
    if (TDictView *view = document.DictView())
        view->Draw();
}

// Dialogs --------------------------------------------------------------------------------------------

TShowRequirementsDlg::TShowRequirementsDlg(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("ShowRequirementsDlg"));
    setWindowTitle(QStringLiteral("Show Requirements"));
    auto *layout = new QVBoxLayout(this);
    ShowGroupBox = new QGroupBox(QStringLiteral("Show Requirements For"), this);
    auto *group = new QVBoxLayout(ShowGroupBox);
    SelectedObjectsRadio = new QRadioButton(QStringLiteral("Selected Objects"), ShowGroupBox);
    ThisDiagramRadio = new QRadioButton(QStringLiteral("This Diagram Only"), ShowGroupBox);
    AllDiagramsRadio = new QRadioButton(QStringLiteral("All Diagrams In Document"), ShowGroupBox);
    // Qt makes radio buttons of one parent exclusive, so the shared group box is what limits the
    // scope to one choice.
    for (QRadioButton *radio : {SelectedObjectsRadio, ThisDiagramRadio, AllDiagramsRadio})
        group->addWidget(radio);
    layout->addWidget(ShowGroupBox);
    layout->addWidget(new QLabel(QStringLiteral("Reference Type:"), this));
    ParentCheckBox = new QCheckBox(QStringLiteral("Parent References"), this);
    ParentCheckBox->setObjectName(QStringLiteral("ParentCheckBox"));
    ChildCheckBox = new QCheckBox(QStringLiteral("Child References"), this);
    ChildCheckBox->setObjectName(QStringLiteral("ChildCheckBox"));
    layout->addWidget(ParentCheckBox);
    layout->addWidget(ChildCheckBox);
    layout->addWidget(
        new QLabel(QStringLiteral("Press Shift key during Show Requirements command to skip this dialog."), this));
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    layout->addWidget(buttons);
    // The buttons only close the dialog; the caller fetches the choices with OKBtnClick after an
    // accepted exec.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

void TShowRequirementsDlg::Init(bool diagram, std::int16_t scope, bool parents, bool children)
{
    // The radios are set even when their group is hidden, so OKBtnClick gives back the scope that
    // went in. A scope other than 6, 2 or 3 checks none of them.
    ShowGroupBox->setVisible(diagram);
    SelectedObjectsRadio->setChecked(scope == 6);
    ThisDiagramRadio->setChecked(scope == 2);
    AllDiagramsRadio->setChecked(scope == 3);
    ParentCheckBox->setChecked(parents);
    ChildCheckBox->setChecked(children);
}

void TShowRequirementsDlg::OKBtnClick(std::int16_t &scope, bool &parents, bool &children) const
{
    // With no radio checked, scope keeps the value the caller passed.
    if (SelectedObjectsRadio->isChecked())
        scope = 6;
    else if (ThisDiagramRadio->isChecked())
        scope = 2;
    else if (AllDiagramsRadio->isChecked())
        scope = 3;
    parents = ParentCheckBox->isChecked();
    children = ChildCheckBox->isChecked();
}

TRqtListDlg::TRqtListDlg(const std::vector<std::string> &names, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("RqtListDlg"));
    setWindowTitle(QStringLiteral("Requirement List"));
    auto *layout = new QVBoxLayout(this);
    RequirementListBox = new QListWidget(this);
    RequirementListBox->setObjectName(QStringLiteral("RequirementListBox"));
    // Names are held in code page 1252 and converted for Qt; DoShowRequirements converts the
    // chosen one back before going to it.
    for (const std::string &name : names)
        RequirementListBox->addItem(platform::fromCp1252(name));
    // A preselected row gives the default button an entry to go to at once.
    if (!names.empty())
        RequirementListBox->setCurrentRow(0);
    layout->addWidget(RequirementListBox);
    auto *buttons = new QDialogButtonBox(this);
    QPushButton *go = buttons->addButton(QStringLiteral("Goto Selected Entry"), QDialogButtonBox::AcceptRole);
    QPushButton *all = buttons->addButton(QStringLiteral("Select All Entries"), QDialogButtonBox::ActionRole);
    buttons->addButton(QDialogButtonBox::Cancel);
    go->setDefault(true);
    layout->addWidget(buttons);
    connect(go, &QPushButton::clicked, this, &QDialog::accept);
    // An ActionRole button does not close the dialog by itself. The result 2 differs from Rejected
    // (0) and Accepted (1), so the caller can tell the three answers apart.
    connect(all, &QPushButton::clicked, this, [this] { done(kSelectAll); });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(RequirementListBox, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
}

TDupRefSelectionDlg::TDupRefSelectionDlg(const std::vector<std::string> &names, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("DupRefSelectionDlg"));
    setWindowTitle(QStringLiteral("Duplicate References, Select Target"));
    auto *layout = new QVBoxLayout(this);
    RefListBox = new QListWidget(this);
    RefListBox->setObjectName(QStringLiteral("RefListBox"));
    for (const std::string &name : names)
        RefListBox->addItem(platform::fromCp1252(name));
    if (!names.empty())
        RefListBox->setCurrentRow(0);
    layout->addWidget(RefListBox);
    // There is no Cancel button, but Escape still rejects the dialog, which SelectDuplicateTarget
    // reports as -1.
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(RefListBox, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
}

int SelectDuplicateTarget(const std::vector<std::string> &names)
{
    TDupRefSelectionDlg dialog(names);
    if (dialog.exec() != QDialog::Accepted)
        return -1;
    // An empty list has no current row, so OK gives -1 there as well.
    return dialog.RefListBox->currentRow();
}
