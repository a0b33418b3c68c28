/*
 * Lets the user choose how one class is drawn: by a fixed presentation, by a hand-picked set of
 * members, or by one of the document's presentation rules. The constructor reads the class into
 * Host.Old and copies that to Host.New, which collects the choices. Picking a rule changes
 * Host.New at once, while the radio buttons, member marks and AutoSize box are read when OK is
 * pressed. OK then writes Host.New to the class and has it rebuilt and redrawn; Cancel closes the
 * dialog without that write.
 */
#include "classmodel/presentation/TClassPresentationDlg.h"

#include "classmodel/dialogs/ClassValues.h"
#include "classmodel/dialogs/ERDPropertyHost.h"
#include "classmodel/model/TERDDoc.h"
#include "classmodel/presentation/TPresentationRulesDlg.h"
#include "dictionary/document/TDictDoc.h"
#include "platform/CodePage.h"
#include "runtime/records/NameList.h"
#include "shapes/classes/TEntity.h"
#include "runtime/dialogs/DialogButtons.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <memory>

namespace {

// Presentation codes above this base stand for a rule by its position: 103 is the third rule, at
// index 2 of the document's array. The radio buttons use the codes from 1 up.
constexpr int kRuleBase = 100;

// A null list holds no names, so with nothing stored for a compartment its members are listed as
// hidden.
bool listHolds(const std::shared_ptr<const TypedBlock> &list, const std::string &name, bool caseSensitive)
{
    return list && ListHasName(*list, name, caseSensitive);
}

// Reverses the row format fillLists writes: "+ Name" gives "Name", and rows starting with "-" are
// left out. The size test keeps substr(2) within the text. When no row is marked, the result is
// null instead of an empty block, which listHolds accepts.
std::shared_ptr<const TypedBlock> shownNames(const QListWidget *list)
{
    TypedBlock names;
    for (int i = 0; i < list->count(); ++i) {
        const std::string item = platform::toCp1252(list->item(i)->text());
        if (item.size() >= 2 && item[0] == '+')
            AddListName(names, item.substr(2));
    }
    if (names.isNull())
        return nullptr;
    return std::make_shared<const TypedBlock>(std::move(names));
}

} // namespace

TClassPresentationDlg::TClassPresentationDlg(ERDPropertyHost &host, TEntity &entity, QWidget *parent)
    : QDialog(parent), Host(host), Entity(entity)
{
    setObjectName(QStringLiteral("ClassPresentationDlg"));
    setWindowTitle(QStringLiteral("Class Presentation"));
    setModal(true);
    auto *layout = new QVBoxLayout(this);
    auto *nameRow = new QHBoxLayout;
    nameRow->addWidget(new QLabel(QStringLiteral("Name:"), this));
    ClassNameLabel = new QLabel(platform::fromCp1252(entity.EntryName()), this);
    ClassNameLabel->setObjectName(QStringLiteral("ClassNameLabel"));
    nameRow->addWidget(ClassNameLabel, 1);
    layout->addLayout(nameRow);

    auto *group = new QGroupBox(QStringLiteral("Show Entity/Class"), this);
    auto *groupLayout = new QGridLayout(group);
    // The order matters: a button's index plus one is the stored presentation code, so
    // "Customized" at index 2 is code 3. The fixed indexes used further down rely on it too.
    const char *captions[kButtonCount] = {
        "Suppressed", "Normal", "Customized", "Description", "Primary and Foreign Keys", "Primary Key and Attributes"};
    for (int i = 0; i < kButtonCount; ++i) {
        PresentationBtn[static_cast<std::size_t>(i)] = new QRadioButton(QString::fromLatin1(captions[i]), group);
        PresentationBtn[static_cast<std::size_t>(i)]->setObjectName(QStringLiteral("PresentationBtn%1").arg(i + 1));
        groupLayout->addWidget(PresentationBtn[static_cast<std::size_t>(i)], i, 0, 1, 3);
        connect(PresentationBtn[static_cast<std::size_t>(i)], &QRadioButton::clicked, this,
                [this] { PresentationClick(); });
    }
    // Shares the group box as parent with the buttons above, so Qt makes them exclusive: checking
    // this one clears the others.
    RulesBtn = new QRadioButton(QStringLiteral("Rules"), group);
    RulesBtn->setObjectName(QStringLiteral("RulesBtn"));
    RulesComboBox = new QComboBox(group);
    RulesComboBox->setObjectName(QStringLiteral("RulesComboBox"));
    PresentationRulesBtn = new QPushButton(QStringLiteral("Presentation Rules"), group);
    PresentationRulesBtn->setObjectName(QStringLiteral("PresentationRulesBtn"));
    groupLayout->addWidget(RulesBtn, kButtonCount, 0);
    groupLayout->addWidget(RulesComboBox, kButtonCount, 1);
    groupLayout->addWidget(PresentationRulesBtn, kButtonCount, 2);
    layout->addWidget(group);
    connect(RulesBtn, &QRadioButton::clicked, this, [this] { PresentationClick(); });
    // activated fires for a choice made by the user, not for setCurrentIndex, so filling the box
    // does not count as picking a rule.
    connect(RulesComboBox, QOverload<int>::of(&QComboBox::activated), this, [this](int) { RulesComboBoxChange(); });
    connect(PresentationRulesBtn, &QPushButton::clicked, this, [this] { PresentationRulesBtnClick(); });

    PageControl = new QTabWidget(this);
    PageControl->setObjectName(QStringLiteral("PageControl"));
    const char *pageNames[4] = {"Attributes", "Operations", "Properties", "Events"};
    for (std::size_t i = 0; i < Pages.size(); ++i) {
        Pages[i] = new QWidget(PageControl);
        Pages[i]->setObjectName(QString::fromLatin1(pageNames[i]) + QStringLiteral("Page"));
        auto *pageLayout = new QVBoxLayout(Pages[i]);
        Lists[i] = new QListWidget(Pages[i]);
        Lists[i]->setObjectName(QString::fromLatin1(pageNames[i]) + QStringLiteral("List"));
        pageLayout->addWidget(Lists[i]);
        PageControl->addTab(Pages[i], QString::fromLatin1(pageNames[i]));
        QListWidget *list = Lists[i];
        connect(list, &QListWidget::itemClicked, this,
                [this, list](QListWidgetItem *item) { ListClick(list, list->row(item)); });
    }
    layout->addWidget(PageControl);
    auto *showRow = new QHBoxLayout;
    ShowAllBtn = new QPushButton(QStringLiteral("Show All"), this);
    ShowAllBtn->setObjectName(QStringLiteral("ShowAllBtn"));
    HideAllBtn = new QPushButton(QStringLiteral("Hide All"), this);
    HideAllBtn->setObjectName(QStringLiteral("HideAllBtn"));
    showRow->addWidget(ShowAllBtn);
    showRow->addWidget(HideAllBtn);
    showRow->addStretch();
    layout->addLayout(showRow);
    connect(ShowAllBtn, &QPushButton::clicked, this, [this] { ShowAllClick(); });
    connect(HideAllBtn, &QPushButton::clicked, this, [this] { HideAllClick(); });
    AutoSizeOverride = new QCheckBox(QStringLiteral("AutoSize Override"), this);
    AutoSizeOverride->setObjectName(QStringLiteral("AutoSizeOverride"));
    layout->addWidget(AutoSizeOverride);
    AddOkCancelButtonRow(*this, *layout, OKBtn, CancelBtn);
    // The values are written before accept closes the dialog, so a caller that sees it accepted
    // finds the class already updated.
    connect(OKBtn, &QPushButton::clicked, this, [this] {
        OKBtnClick();
        accept();
    });
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);

    // Creation.
    OKBtn->setEnabled(!Host.Protected());
    // Old has to be read before it is copied to New and before the controls are set from it. A
    // rule code such as 103 matches none of the numbered buttons, which leaves RulesBtn as the one
    // to check.
    ReadPresentationValues(Entity, Host.Old);
    Host.New = Host.Old;
    const std::int16_t code = Host.Old.ClassPresentation;
    for (int i = 0; i < kButtonCount; ++i)
        PresentationBtn[static_cast<std::size_t>(i)]->setChecked(code == i + 1);
    RulesBtn->setChecked(code > kRuleBase);
    AutoSizeOverride->setChecked(Host.Old.AutoSizeOverride);
    const TERDDoc *doc = document();
    const bool dataModel = doc && doc->itsFileType == "MERD";
    // In the order of the pages. A data model can show just the Attributes page; without a class
    // or data model document, Attributes is also the one page shown.
    const bool shown[4] = {!doc || doc->Rec.ShowAttributes, !dataModel && doc && doc->Rec.ShowOperations,
                           !dataModel && doc && doc->Rec.ShowProperties, !dataModel && doc && doc->Rec.ShowEvents};
    for (int i = 0; i < 4; ++i)
        PageControl->setTabVisible(i, shown[i]);
    PresentationBtn[4]->setVisible(dataModel);
    PresentationBtn[5]->setVisible(dataModel);
    // The lists depend on the button states set above. Filling the rule box comes last and may
    // still replace a rule that has no name by Normal.
    fillLists();
    fillRuleCombo();
}

// Null when the host has no document or one of another kind, so callers test the result before
// using it.
TERDDoc *TClassPresentationDlg::document() const
{
    return dynamic_cast<TERDDoc *>(Host.Doc);
}

// Shows the member lists for Customized alone and refills them on each call. The marks come from
// Host.Old, the values read at opening, and not from the rows shown before.
void TClassPresentationDlg::fillLists()
{
    const bool customized = PresentationBtn[2]->isChecked();
    PageControl->setVisible(customized);
    ShowAllBtn->setVisible(customized);
    HideAllBtn->setVisible(customized);
    if (!customized)
        return;
    // The class is drawn once as Customized so that its member lists are current.
    const std::int16_t kept = Entity.fClassPresentation;
    // 3 is the code for Customized. The earlier code goes back right after the refresh, before the
    // early return below, so browsing the dialog does not change the presentation of the class.
    Entity.fClassPresentation = 3;
    MarkShapeForRebuild(Host.Doc, Entity);
    Host.RefreshClassMembers();
    Entity.fClassPresentation = kept;
    if (!CurrentDictionary())
        return;
    const bool caseSensitive = Host.Doc && Host.Doc->CaseSensitive;
    const TypedBlock *sources[4] = {&Entity.fAttributeStrs, &Entity.fOperationStrs, &Entity.fPropertyStrs,
                                    &Entity.fEventStrs};
    for (std::size_t i = 0; i < Lists.size(); ++i) {
        Lists[i]->clear();
        std::int16_t position = 1;
        std::string name;
        // NextListName moves the position on and ends the loop when the names run out. The entries
        // "*" and "@" among the attributes are not offered as rows.
        while (NextListName(position, *sources[i], name)) {
            if (i == 0 && (name == "*" || name == "@"))
                continue;
            // The mark and the blank after it form a two-character prefix that ListClick, Show
            // All, Hide All and shownNames depend on.
            const bool shown = listHolds(Host.Old.Compartments[i], name, caseSensitive);
            Lists[i]->addItem(platform::fromCp1252((shown ? "+ " : "- ") + name));
        }
    }
}

// Rules without a name are left out, so a row's index is not the rule's number: with just rules 1
// and 3 named, the second row is rule 3. That is why the selection is matched by name.
void TClassPresentationDlg::fillRuleCombo()
{
    fFilling = true;
    RulesComboBox->clear();
    const TERDDoc *doc = document();
    if (doc) {
        for (const RuleData &rule : doc->Rules())
            if (!rule.RuleName.empty())
                RulesComboBox->addItem(platform::fromCp1252(rule.RuleName));
    }
    // Qt selects the first item added to an empty box, so the selection is cleared before the
    // current rule is looked up.
    RulesComboBox->setCurrentIndex(-1);
    const int code = Host.New.ClassPresentation;
    // Limits the rule number to 1 up to kPresentationRuleCount before it becomes an index; code
    // 104 reads element 3.
    if (code > kRuleBase && doc && code - kRuleBase <= kPresentationRuleCount) {
        const std::string &name = doc->Rules()[static_cast<std::size_t>(code - kRuleBase - 1)].RuleName;
        if (!name.empty())
            RulesComboBox->setCurrentIndex(RulesComboBox->findText(platform::fromCp1252(name)));
    }
    // Rules was checked but its code leads to no named rule, for example 104 when the fourth rule
    // has no name. The class falls back to Normal, in the button and in Host.New alike.
    if (RulesComboBox->currentIndex() < 0 && RulesBtn->isChecked()) {
        PresentationBtn[1]->setChecked(true);
        Host.New.ClassPresentation = 2;
    }
    fFilling = false;
}

// Just shows or hides the lists; the code of the clicked button is not stored until OKBtnClick.
void TClassPresentationDlg::PresentationClick()
{
    fillLists();
}

// Starts from Normal and replaces it by the code of the rule whose name was chosen, so the third
// rule gives 103. If two rules share a name, the later one is taken.
void TClassPresentationDlg::RulesComboBoxChange()
{
    if (fFilling)
        return;
    Host.New.ClassPresentation = 2;
    const TERDDoc *doc = document();
    const QString chosen = RulesComboBox->currentText();
    if (doc && RulesComboBox->currentIndex() >= 0) {
        for (int i = 0; i < kPresentationRuleCount; ++i)
            if (platform::fromCp1252(doc->Rules()[static_cast<std::size_t>(i)].RuleName) == chosen)
                Host.New.ClassPresentation = static_cast<std::int16_t>(kRuleBase + i + 1);
    }
    if (Host.New.ClassPresentation > kRuleBase)
        RulesBtn->setChecked(true);
}

void TClassPresentationDlg::PresentationRulesBtnClick()
{
    TERDDoc *doc = document();
    if (!doc)
        return;
    // Opens the rules dialog at the rule now chosen, 103 giving rule 3, or at the first rule
    // otherwise. The box is refilled on a true result so that it shows the names as they now
    // stand.
    const int code = Host.New.ClassPresentation;
    if (ShowPresentationRulesDialog(*doc, code > kRuleBase ? code - kRuleBase : 1, this))
        fillRuleCombo();
}

// Flips the mark of one row, "+ Name" to "- Name" and back. The row text is the sole record of the
// choice until OK.
void TClassPresentationDlg::ListClick(QListWidget *list, int row)
{
    QListWidgetItem *item = list ? list->item(row) : nullptr;
    if (!item || item->text().isEmpty())
        return;
    QString text = item->text();
    text[0] = text[0] == QLatin1Char('+') ? QLatin1Char('-') : QLatin1Char('+');
    item->setText(text);
}

// Works on the page in front and leaves the other lists as they are. currentIndex is -1 when no
// page is current, which max turns into the first list.
void TClassPresentationDlg::ShowAllClick()
{
    QListWidget *list = Lists[static_cast<std::size_t>(std::max(0, PageControl->currentIndex()))];
    for (int i = 0; i < list->count(); ++i) {
        QString text = list->item(i)->text();
        if (!text.isEmpty())
            text[0] = QLatin1Char('+');
        list->item(i)->setText(text);
    }
}

void TClassPresentationDlg::HideAllClick()
{
    QListWidget *list = Lists[static_cast<std::size_t>(std::max(0, PageControl->currentIndex()))];
    for (int i = 0; i < list->count(); ++i) {
        QString text = list->item(i)->text();
        if (!text.isEmpty())
            text[0] = QLatin1Char('-');
        list->item(i)->setText(text);
    }
}

// A checked numbered button overrides a rule picked earlier. With Rules checked the loop changes
// nothing, so Host.New keeps the code set by the rule box or read at opening.
void TClassPresentationDlg::OKBtnClick()
{
    for (int i = 0; i < kButtonCount; ++i)
        if (PresentationBtn[static_cast<std::size_t>(i)]->isChecked())
            Host.New.ClassPresentation = static_cast<std::int16_t>(i + 1);
    if (RulesBtn->isChecked() && Host.New.ClassPresentation <= kRuleBase)
        Host.New.ClassPresentation = 2; // a rule without a name shows the class as Normal
    Host.New.AutoSizeOverride = AutoSizeOverride->isChecked();
    // Without a dictionary the lists are not filled, and reading them would wipe the stored names.
    // In that case, and for the other presentations, the compartments copied from Host.Old stay.
    if (CurrentDictionary() && PresentationBtn[2]->isChecked())
        for (std::size_t i = 0; i < Lists.size(); ++i)
            Host.New.Compartments[i] = shownNames(Lists[i]);
    // The class gets its new values and its rebuild mark before the redraw, so that the redraw
    // works from them.
    WritePresentationValues(Entity, Host.New);
    MarkShapeForRebuild(Host.Doc, Entity);
    Host.Changed = true;
    Host.Redraw();
}
