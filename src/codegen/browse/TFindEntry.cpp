#include "codegen/browse/TFindEntry.h"

#include "app/dialogs/EntryTypeDialogs.h"
#include "app/options/AppOptions.h"
#include "dictionary/form/EntryFormCommands.h"
#include "dictionary/model/TDDEntry.h"
#include "dictionary/document/TDictDoc.h"
#include "dictionary/services/DictionaryCommandServices.h"
#include "dictionary/view/TDictView.h"
#include "platform/CodePage.h"
#include "runtime/messages/MsgB.h"
#include "runtime/text/TextSearch.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

std::int32_t FindEntryCursor = 0;

namespace {

// One field test, made ready once for a search over every entry: an empty text matches; a wildcard
// pattern is looked for in the field; else the text must equal the whole field (names) or be in
// it, whole words when asked. Fields are searched where they lie, without copies.
class FindEntryFieldSearch {
public:
    FindEntryFieldSearch(const std::string &sought, bool whole, bool isName)
        : fSought(sought), fWhole(whole), fIsName(isName), fWildcards(HasWildcards(sought)), fText(sought)
    {}

    bool Asked() const { return !fSought.empty(); }
    bool Matches(std::string_view field) const
    {
        if (fSought.empty())
            return true;
        if (fWildcards) {
            int start = 0, end = 0;
            return WildcardFind(fSought, std::string(field), fWhole, false, false, 1, start, end);
        }
        return fIsName ? fText.Matches(field, fWhole) : fText.InText(field, fWhole);
    }

private:
    std::string fSought;
    bool fWhole, fIsName, fWildcards;
    CaselessText fText;
};

TypedBlock parentReferences(const TDDEntry &entry)
{
    TypedBlock list;
    const std::string bytes = entry.Composition;
    if (!bytes.empty())
        AllocBlockCopy(list, bytes.data(), static_cast<std::int64_t>(bytes.size()));
    return list;
}

bool isRequirementDocument(const TDictDoc &document)
{
    return document.itsFileType == "MRQT" || document.itsFileType == "TRQT";
}

} // namespace

namespace {

// The criteria made ready for a search over many entries.
class FindEntrySearch {
public:
    FindEntrySearch(const TDictDoc &document, const FindEntryCriteria &criteria)
        : fDocument(document), fRequirements(isRequirementDocument(document)),
          fByType(!fRequirements && criteria.ByType), fTypes(criteria.Types),
          fName(criteria.Name, criteria.NameWhole, true),
          fComposition(criteria.Composition, criteria.CompositionWhole, false),
          fDefinition(criteria.Definition, criteria.DefinitionWhole, false),
          fReferences(criteria.References, criteria.ReferencesWhole, false)
    {}

    bool Matches(const TDDEntry &entry) const
    {
        if (fByType && (static_cast<std::uint32_t>(entry.Type) & fTypes) == 0)
            return false;
        if (!fName.Matches(entry.Name))
            return false;
        // A requirement keeps its Parent references as a list in the Composition slot; they are
        // searched as the window shows them.
        if (fComposition.Asked()) {
            if (fRequirements) {
                if (!fComposition.Matches(fDocument.ReferencesToText(parentReferences(entry), false)))
                    return false;
            } else if (!fComposition.Matches(entry.Composition)) {
                return false;
            }
        }
        if (!fDefinition.Matches(entry.Definition))
            return false;
        if (fReferences.Asked() && !fReferences.Matches(fDocument.ReferencesToText(entry.References, false)))
            return false;
        return true;
    }

private:
    const TDictDoc &fDocument;
    bool fRequirements, fByType;
    std::uint32_t fTypes;
    FindEntryFieldSearch fName, fComposition, fDefinition, fReferences;
};

} // namespace

bool FindEntryMatches(const TDictDoc &document, const TDDEntry &entry, const FindEntryCriteria &criteria)
{
    return FindEntrySearch(document, criteria).Matches(entry);
}

std::int32_t FindNextEntry(const TDictDoc &document, const FindEntryCriteria &criteria)
{
    const FindEntrySearch search(document, criteria);
    while (FindEntryCursor < document.MaxID()) {
        const std::int32_t id = ++FindEntryCursor;
        const TDDEntry *entry = document.EntryAt(id);
        if (entry && search.Matches(*entry))
            return id;
    }
    FindEntryCursor = 0;
    return 0;
}

TFindEntry::TFindEntry(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TFindEntry"));
    setWindowTitle(QStringLiteral("Find Entry"));
    auto *layout = new QVBoxLayout(this);
    auto *grid = new QGridLayout;
    auto row = [&](int at, QLabel *&label, const char *labelName, const char *caption, QLineEdit *&edit,
                   const char *editName, QCheckBox *&whole, const char *wholeName) {
        label = new QLabel(QString::fromLatin1(caption));
        label->setObjectName(QString::fromLatin1(labelName));
        edit = new QLineEdit;
        edit->setObjectName(QString::fromLatin1(editName));
        whole = new QCheckBox(QStringLiteral("Match Whole Words Only"));
        whole->setObjectName(QString::fromLatin1(wholeName));
        grid->addWidget(label, at, 0);
        grid->addWidget(edit, at, 1);
        grid->addWidget(whole, at, 2);
    };
    row(0, NameLabel, "NameLabel", "Name:", NameEdit, "NameEdit", NameFindWholeCheckBox, "NameFindWholeCheckBox");
    row(1, CompositionLabel, "CompositionLabel", "Composition:", CompositionEdit, "CompositionEdit",
        CompositionFindWholeCheckBox, "CompositionFindWholeCheckBox");
    row(2, DefinitionLabel, "DefinitionLabel", "Definition:", DefinitionEdit, "DefinitionEdit",
        DefinitionFindWholeCheckBox, "DefinitionFindWholeCheckBox");
    row(3, ReferencesLabel, "ReferencesLabel", "References:", ReferencesEdit, "ReferencesEdit",
        ReferencesFindWholeCheckBox, "ReferencesFindWholeCheckBox");
    grid->setColumnMinimumWidth(1, 260);
    layout->addLayout(grid);
    auto *types = new QHBoxLayout;
    ByTypeCheckBox = new QCheckBox(QStringLiteral("By Type"));
    ByTypeCheckBox->setObjectName(QStringLiteral("ByTypeCheckBox"));
    EntryTypesBtn = new QPushButton(QStringLiteral("Entry Types"));
    EntryTypesBtn->setObjectName(QStringLiteral("EntryTypesBtn"));
    types->addWidget(ByTypeCheckBox);
    types->addWidget(EntryTypesBtn);
    types->addStretch();
    layout->addLayout(types);
    auto *note = new QLabel(
        QStringLiteral("Wildcards: % = match any 1 character, ? =  1 alphanumeric, * = 0 or more characters."));
    note->setObjectName(QStringLiteral("Label1"));
    layout->addWidget(note);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    FindNextBtn = new QPushButton(QStringLiteral("Find Next"));
    FindNextBtn->setObjectName(QStringLiteral("FindNextBtn"));
    FindNextBtn->setDefault(true);
    CloseBtn = new QPushButton(QStringLiteral("Close"));
    CloseBtn->setObjectName(QStringLiteral("CloseBtn"));
    buttons->addWidget(FindNextBtn);
    buttons->addWidget(CloseBtn);
    layout->addLayout(buttons);
    connect(FindNextBtn, &QPushButton::clicked, this, [this] { FindNextBtnClick(); });
    connect(EntryTypesBtn, &QPushButton::clicked, this, [this] { EntryTypesBtnClick(); });
    connect(CloseBtn, &QPushButton::clicked, this, [this] { CloseBtnClick(); });
}

void TFindEntry::Init(TDictDoc &document)
{
    if (isRequirementDocument(document)) {
        CompositionLabel->setText(QStringLiteral("Parent:"));
        ReferencesLabel->setText(QStringLiteral("Child:"));
        EntryTypesBtn->hide();
        ByTypeCheckBox->hide();
    }
    FindEntryCursor = 0;
    fDictDoc = &document;
    const AppOptionsRecType &o = CreateAppOptions();
    NameEdit->setText(platform::fromCp1252(o.FindEntryNameEdit));
    CompositionEdit->setText(platform::fromCp1252(o.FindEntryCompositionEdit));
    DefinitionEdit->setText(platform::fromCp1252(o.FindEntryDefinitionEdit));
    ReferencesEdit->setText(platform::fromCp1252(o.FindEntryReferencesEdit));
    NameFindWholeCheckBox->setChecked(o.FindEntryNameWhole);
    CompositionFindWholeCheckBox->setChecked(o.FindEntryCompositionWhole);
    DefinitionFindWholeCheckBox->setChecked(o.FindEntryDefinitionWhole);
    ReferencesFindWholeCheckBox->setChecked(o.FindEntryReferencesWhole);
    fTypes = static_cast<std::uint32_t>(o.FindEntryTypes);
    ByTypeCheckBox->setChecked(o.FindEntryByType);
}

FindEntryCriteria TFindEntry::Criteria() const
{
    FindEntryCriteria c;
    c.Name = platform::toCp1252(NameEdit->text());
    c.Composition = platform::toCp1252(CompositionEdit->text());
    c.Definition = platform::toCp1252(DefinitionEdit->text());
    c.References = platform::toCp1252(ReferencesEdit->text());
    c.NameWhole = NameFindWholeCheckBox->isChecked();
    c.CompositionWhole = CompositionFindWholeCheckBox->isChecked();
    c.DefinitionWhole = DefinitionFindWholeCheckBox->isChecked();
    c.ReferencesWhole = ReferencesFindWholeCheckBox->isChecked();
    c.ByType = fDictDoc && !isRequirementDocument(*fDictDoc) && ByTypeCheckBox->isChecked();
    c.Types = fTypes;
    return c;
}

void TFindEntry::FindNextBtnClick()
{
    if (!fDictDoc)
        return;
    const FindEntryCriteria criteria = Criteria();
    const std::int32_t found = FindNextEntry(*fDictDoc, criteria);
    if (found != 0) {
        TDictView *view = fDictDoc->DictView();
        if (view)
            view->ScrollToEntry(found);
        fDictDoc->ClearSelectionChain();
        fDictDoc->AddToSelection(found);
        fDictDoc->UpdateSelectionFlags();
        ShowSelectedEntry(*fDictDoc);
        if (view)
            view->ForceRedraw();
        return;
    }
    const MessageNumber saved = LastError;
    LastError = 2830;
    ShowLastInfo();
    if (criteria.ByType && criteria.Types == 0) {
        LastError = 2829;
        ShowLastError();
    }
    LastError = saved;
}

void TFindEntry::EntryTypesBtnClick()
{
    AskEntryTypes(fTypes);
}

void TFindEntry::SaveData()
{
    AppOptionsRecType &o = CreateAppOptions();
    o.FindEntryNameEdit = platform::toCp1252(NameEdit->text());
    o.FindEntryCompositionEdit = platform::toCp1252(CompositionEdit->text());
    o.FindEntryDefinitionEdit = platform::toCp1252(DefinitionEdit->text());
    o.FindEntryReferencesEdit = platform::toCp1252(ReferencesEdit->text());
    o.FindEntryNameWhole = NameFindWholeCheckBox->isChecked();
    o.FindEntryCompositionWhole = CompositionFindWholeCheckBox->isChecked();
    o.FindEntryDefinitionWhole = DefinitionFindWholeCheckBox->isChecked();
    o.FindEntryReferencesWhole = ReferencesFindWholeCheckBox->isChecked();
    o.FindEntryTypes = static_cast<std::int32_t>(fTypes);
    o.FindEntryByType = ByTypeCheckBox->isChecked();
}

void TFindEntry::CloseBtnClick()
{
    SaveData();
    done(2);
}

void RunFindEntry(TDictDoc &document)
{
    TFindEntry dialog;
    dialog.Init(document);
    dialog.exec();
}

void RegisterFindEntry()
{
    DictionaryCommandHooks.FindEntry.Register([](TDictDoc &document) { RunFindEntry(document); });
}
