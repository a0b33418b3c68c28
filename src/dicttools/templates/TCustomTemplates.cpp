/*
 * Edits a dictionary's detail templates, one tab at a time, in a working copy. LoadTemplate and
 * StoreTemplate move the rows between the widgets and the template that fWhichTemplate names, so a
 * store has to come before that number changes. ShowCustomDetailsTemplates makes the copy, runs
 * the dialog, compares the result with the dictionary and puts it back after OK. For a team
 * dictionary it reads the shared data before the copy is made and writes it after the dialog
 * closes.
 */
#include "dicttools/templates/TCustomTemplates.h"

#include "app/dialogs/EntryTypeDialogs.h"
#include "app/services/NotAvailable.h"
#include "dictionary/document/TDictDoc.h"
#include "dictionary/services/DictionaryCommandServices.h"
#include "platform/CodePage.h"
#include "runtime/records/CodeTables.h"
#include "runtime/messages/MsgB.h"
#include "runtime/dialogs/DialogForm.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabBar>

#include <algorithm>
#include <memory>

namespace {

constexpr MessageNumber kTypeAllocated = 2523;
constexpr MessageNumber kTypeAllocatedToTemplate = 2524;
// Loading and storing both clamp to this range, so a size outside it never leaves StoreTemplate.
constexpr int kMinimumSize = 1;
constexpr int kMaximumSize = 225;

// Changes only a to z; accented letters and other bytes stay as they are, whatever the locale.
std::string upper(std::string text)
{
    for (char &c : text) {
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    }
    return text;
}

} // namespace

TCustomTemplates::TCustomTemplates(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("CustomTemplates"));
    setWindowTitle(QStringLiteral("Custom Details Templates"));
    setFixedSize(420, 400);
    EnableTemplatesCheckBox = new QCheckBox(QStringLiteral("Enable Templates"), this);
    EnableTemplatesCheckBox->setGeometry(10, 8, 200, 20);
    TabSet = new QTabBar(this);
    TabSet->setObjectName(QStringLiteral("TabSet"));
    for (int i = 1; i <= kDetailTemplateCount; ++i)
        TabSet->addTab(QString::number(i));
    TabSet->setGeometry(10, 34, 400, 26);
    for (int k = 0; k < kRows; ++k) {
        // Rows are 26 pixels apart: the first starts at 68 and the tenth at 68 + 9 * 26 = 302,
        // which ends above the button at 335.
        const int top = 68 + k * 26;
        auto *nameLabel = new QLabel(QStringLiteral("Field Name:"), this);
        nameLabel->setGeometry(10, top + 2, 80, 20);
        Fields[k] = new QLineEdit(this);
        Fields[k]->setObjectName(QStringLiteral("Field%1").arg(k + 1));
        Fields[k]->setMaxLength(static_cast<int>(kNameLength));
        Fields[k]->setGeometry(92, top, 150, 22);
        auto *sizeLabel = new QLabel(QStringLiteral("Size:"), this);
        sizeLabel->setGeometry(255, top + 2, 40, 20);
        Sizes[k] = new QSpinBox(this);
        Sizes[k]->setObjectName(QStringLiteral("Size%1").arg(k + 1));
        Sizes[k]->setRange(kMinimumSize, kMaximumSize);
        Sizes[k]->setGeometry(300, top, 70, 22);
    }
    TypesBtn = new QPushButton(QStringLiteral("Use This Template for Types"), this);
    TypesBtn->setGeometry(10, 335, 200, 25);
    TypesBtn->setAutoDefault(false);
    OKBtn = new QPushButton(QStringLiteral("OK"), this);
    OKBtn->setGeometry(250, 365, 75, 25);
    OKBtn->setDefault(true);
    CancelBtn = new QPushButton(QStringLiteral("Cancel"), this);
    CancelBtn->setGeometry(335, 365, 75, 25);
    CancelBtn->setAutoDefault(false);
    // Connected after the tabs are added, because adding the first tab already makes the bar
    // report a current tab.
    connect(TabSet, &QTabBar::currentChanged, this, [this](int tab) { TabSetChange(tab); });
    connect(TypesBtn, &QPushButton::clicked, this, [this] { TypesBtnClick(); });
    // The rows are stored before accept() ends exec(), so the opener finds them in its copy.
    connect(OKBtn, &QPushButton::clicked, this, [this] {
        OKBtnClick();
        accept();
    });
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

// Must run before the dialog is shown. Both references are kept as pointers, so the document and
// the copy have to outlive the dialog.
void TCustomTemplates::Init(TDictDoc &document, DetailTemplates &workingCopy)
{
    fDocument = &document;
    fWorking = &workingCopy;
    fWhichTemplate = 1;
    EnableTemplatesCheckBox->setChecked(document.fState.EnableTemplates);
    {
        const QSignalBlocker quiet(TabSet);
        TabSet->setCurrentIndex(0);
    }
    LoadTemplate();
}

void TCustomTemplates::LoadTemplate()
{
    if (!fWorking)
        return;
    // Templates are numbered from 1 and the array from 0: template 3 is element 2.
    const DetailTemplateType &shown = (*fWorking)[static_cast<std::size_t>(fWhichTemplate - 1)];
    for (int k = 0; k < kRows; ++k) {
        const DetailTemplateField &field = shown.Fields[static_cast<std::size_t>(k)];
        Fields[k]->setText(platform::fromCp1252(field.FieldName.substr(0, kNameLength)));
        // A size outside the range shows as the nearest end, so a stored 0 appears as 1.
        Sizes[k]->setValue(std::clamp<int>(field.Size, kMinimumSize, kMaximumSize));
    }
}

void TCustomTemplates::StoreTemplate()
{
    if (!fWorking)
        return;
    DetailTemplateType &shown = (*fWorking)[static_cast<std::size_t>(fWhichTemplate - 1)];
    for (int k = 0; k < kRows; ++k) {
        DetailTemplateField &field = shown.Fields[static_cast<std::size_t>(k)];
        std::string name = platform::toCp1252(Fields[k]->text());
        // The limit is applied again in code page bytes; min() means the name is only ever
        // shortened, not padded.
        name.resize(std::min(name.size(), kNameLength));
        field.FieldName = name;
        field.Size = static_cast<std::int16_t>(std::clamp(Sizes[k]->value(), kMinimumSize, kMaximumSize));
    }
}

// Leaving a tab stores its rows first. Going from template 1 to newTab 2 stores into element 0,
// sets fWhichTemplate to 3 and loads element 2. The bar reports -1 when it has no current tab,
// which is ignored like the tab already shown.
void TCustomTemplates::TabSetChange(int newTab)
{
    if (newTab < 0 || newTab >= kDetailTemplateCount || newTab + 1 == fWhichTemplate)
        return;
    StoreTemplate();
    fWhichTemplate = newTab + 1;
    LoadTemplate();
    // The bar lags behind only when this method is called directly. Its signal is blocked so that
    // moving it does not call back here.
    if (TabSet->currentIndex() != newTab) {
        const QSignalBlocker quiet(TabSet);
        TabSet->setCurrentIndex(newTab);
    }
    Fields[0]->setFocus();
}

// Example: with mask 0111 and another template holding 0110, the overlap is 0110. The warning
// names the kind of bit 0010, and 0001 is left for the shown template.
void TCustomTemplates::AllocateTypes(std::uint32_t mask)
{
    if (!fWorking)
        return;
    for (int i = 1; i <= kDetailTemplateCount; ++i) {
        if (i == fWhichTemplate)
            continue;
        const auto taken = static_cast<std::uint32_t>((*fWorking)[static_cast<std::size_t>(i - 1)].Types);
        const std::uint32_t shared = mask & taken;
        if (shared == 0)
            continue;
        // Adding 1 to the complement gives the two's complement negative, and the AND with it
        // keeps only the lowest set bit: 0110 gives 0010.
        const std::uint32_t lowest = shared & (~shared + 1);
        std::string first;
        std::string second;
        GetMessageText(kTypeAllocated, first);
        GetMessageText(kTypeAllocatedToTemplate, second);
        CustomMessage = first + upper(ObjectKindName(ObjectKindFromFlag(lowest))) + second + std::to_string(i);
        LastError = kCustomMessage;
        ShowLastError();
        LastError = 0;
        // Taken out at once, so a kind that two other templates hold is warned about only for the
        // first of them.
        mask &= ~shared;
    }
    (*fWorking)[static_cast<std::size_t>(fWhichTemplate - 1)].Types = static_cast<std::int32_t>(mask);
}

void TCustomTemplates::TypesBtnClick()
{
    if (!fWorking)
        return;
    // The present types are the starting choice, and what AskEntryTypes leaves in mask is
    // allocated. The result goes straight into the working copy, without waiting for
    // StoreTemplate.
    auto mask = static_cast<std::uint32_t>((*fWorking)[static_cast<std::size_t>(fWhichTemplate - 1)].Types);
    AskEntryTypes(mask);
    AllocateTypes(mask);
}

void TCustomTemplates::OKBtnClick()
{
    // Only the shown template can still have unstored rows; the others were stored when their tabs
    // were left.
    StoreTemplate();
    if (fDocument)
        fDocument->fState.EnableTemplates = EnableTemplatesCheckBox->isChecked();
}

bool EditCustomTemplates(TDictDoc &document, DetailTemplates &workingCopy)
{
    TCustomTemplates *dlg = nullptr;
    std::unique_ptr<TCustomTemplates> owner(CreateDialogForm(dlg));
    dlg->Init(document, workingCopy);
    return dlg->exec() == QDialog::Accepted;
}

void ShowCustomDetailsTemplates(TDictDoc &document)
{
    const bool team = document.IsTeamDocument();
    if (team) {
        if (!DictionaryCommandHooks.ReadTeamCommon.Available()) {
            ReportNotAvailable("Sharing a team dictionary");
            return;
        }
        // A refused read ends the command before anything is copied or shown.
        if (!DictionaryCommandHooks.ReadTeamCommon(document))
            return;
    }
    DetailTemplates working = document.fState.DetailTemplate;
    // Kept because OK writes the check box straight into the document, which leaves nothing else
    // to compare with.
    const bool enabled = document.fState.EnableTemplates;
    if (EditCustomTemplates(document, working)) {
        const bool changed = enabled != document.fState.EnableTemplates;
        bool templatesChanged = false;
        // Both loops stop at the first difference, since one is enough to count as a change.
        for (std::size_t i = 0; i < working.size() && !templatesChanged; ++i) {
            const DetailTemplateType &a = working[i];
            const DetailTemplateType &b = document.fState.DetailTemplate[i];
            templatesChanged = a.Types != b.Types;
            for (std::size_t k = 0; k < a.Fields.size() && !templatesChanged; ++k)
                templatesChanged = a.Fields[k].FieldName != b.Fields[k].FieldName
                                   || a.Fields[k].Size != b.Fields[k].Size;
        }
        document.fState.DetailTemplate = working;
        if ((changed || templatesChanged) && !team)
            document.BumpChangeCount();
    }
    // Runs after Cancel as well as after OK; the templates are then the ones that were read.
    if (team && DictionaryCommandHooks.WriteTeamCommon.Available())
        DictionaryCommandHooks.WriteTeamCommon(document);
}

void RegisterCustomTemplatesDialog()
{
    DictionaryCommandHooks.CustomDetailsTemplates.Register(ShowCustomDetailsTemplates);
}
