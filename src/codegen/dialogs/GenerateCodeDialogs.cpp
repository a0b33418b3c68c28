/*
 * Builds the two dialogs that choose what to generate code for and where to put it. Init loads the
 * choices from the dictionary's defaults into the controls, and ButtonClick or BtnClick writes
 * them back through storeChoices. No code is generated here: the number given to done tells the
 * caller which button was pressed. Init has to come before the dialog is shown, as the
 * constructors only lay out the controls and the handlers do nothing without a dictionary.
 */
#include "codegen/dialogs/GenerateCodeDialogs.h"

#include "app/core/AppGlobals.h"
#include "classmodel/generation/ModelDialogRunner.h"
#include "codegen/dialogs/CustomizeCodeGeneration.h"
#include "codegen/driver/GenerateEntryCode.h"
#include "dictionary/document/TDictDoc.h"
#include "platform/CodePage.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

namespace lang = codelanguage;

// Radio buttons with the same parent exclude one another by Qt's default, so the parent passed
// here decides which buttons form one choice.
QRadioButton *radio(QWidget *parent, const char *name, const QString &caption)
{
    auto *button = new QRadioButton(caption, parent);
    button->setObjectName(QString::fromLatin1(name));
    return button;
}

QPushButton *button(QWidget *parent, const char *name, const QString &caption)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    // In a dialog Qt makes push buttons auto-default, and Enter would press the one with the
    // focus. Switched off, Enter goes to the button marked with setDefault.
    b->setAutoDefault(false);
    return b;
}

QComboBox *namespaceList(QWidget *parent)
{
    auto *list = new QComboBox(parent);
    list->setObjectName(QStringLiteral("NamespaceComboBox"));
    list->setMaxVisibleItems(30);
    return list;
}

// Hands the two buttons back through the reference parameters. Their own group box as parent keeps
// this choice independent of the scope choice beside it.
QGroupBox *targetGroup(QWidget *parent, QRadioButton *&newButton, QRadioButton *&existingButton)
{
    auto *group = new QGroupBox(QStringLiteral("Put Code In Document"), parent);
    auto *layout = new QVBoxLayout(group);
    newButton = radio(group, "NewRadioButton", QStringLiteral("New"));
    existingButton = radio(group, "ExistingRadioButton", QStringLiteral("Existing"));
    layout->addWidget(newButton);
    layout->addWidget(existingButton);
    return group;
}

// The flag matters only for PHP, SQL and the languages without a case: PHP gives "Generate PHP
// Code" in the SQL dialog and "Generate Code" in the other, while C++ reads the same in both.
QString generationCaption(std::int16_t language, bool sqlDialog)
{
    switch (language) {
    case lang::Cpp:
        return QStringLiteral("Generate C/C++ Code");
    case lang::Pascal:
        return QStringLiteral("Generate Pascal/Delphi Code");
    case lang::PHP:
        return sqlDialog ? QStringLiteral("Generate PHP Code") : QStringLiteral("Generate Code");
    case lang::SQL:
        return sqlDialog ? QStringLiteral("Generate SQL Code") : QStringLiteral("Generate Code");
    case lang::Fortran:
        return QStringLiteral("Generate Fortran Code");
    case lang::Basic:
        return QStringLiteral("Generate Basic Code");
    default:
        return sqlDialog ? QStringLiteral("Generate SQL Code") : QStringLiteral("Generate Code");
    }
}

// The scope and target choices both dialogs store.
void storeChoices(TDataDoc &dataDoc, const QRadioButton &newButton, const QRadioButton &selected,
                  const QRadioButton &byNamespace, const QComboBox &list)
{
    DDDefaultsRec &settings = dataDoc.fDefaults;
    settings.GenerateCodeNewDoc = newButton.isChecked();
    // The button for all objects has no flag of its own: it is the choice when neither this flag
    // nor the namespace one is set.
    settings.GenerateCodeSelected = selected.isChecked();
    settings.GenerateCodeByNamespace = byNamespace.isChecked();
    // The list is empty when the dictionary has no code folders; the stored name is then kept and
    // not overwritten with an empty text.
    if (list.count() > 0)
        settings.GenCodeForNamespace = CutText(ComboText(list), kNamespaceChars);
}

} // namespace

// Call it after the other scope buttons are set: checking the namespace button here unchecks them.
// It also corrects the stored namespace when that can no longer be chosen.
void FillNamespaceControls(TDataDoc &dataDoc, QRadioButton &namespaceButton, QComboBox &list)
{
    DDDefaultsRec &settings = dataDoc.fDefaults;
    list.clear();
    // Without code folders there is nothing to choose from, so the stored name goes back to the
    // item for all namespaces and both controls disappear.
    if (dataDoc.NumberOfCodeFolders() == 0) {
        settings.GenCodeForNamespace = kAllNamespacesItem;
        namespaceButton.setChecked(false);
        namespaceButton.hide();
        list.hide();
        return;
    }
    // Added ahead of the sorted names so that it has index 0, which the fallback below relies on.
    list.addItem(QString::fromLatin1(kAllNamespacesItem));
    for (const std::string &name : SortedNamespaceNames(dataDoc, 0))
        list.addItem(platform::fromCp1252(name));
    // Both the items and the stored name are converted from code page 1252, so names with accented
    // letters still match. A name that is no longer in the list, for example of a removed folder,
    // falls back to the first item, in the settings too.
    int index = list.findText(platform::fromCp1252(settings.GenCodeForNamespace), Qt::MatchExactly);
    if (index < 0) {
        settings.GenCodeForNamespace = kAllNamespacesItem;
        index = 0;
    }
    list.setCurrentIndex(index);
    // Only ever checks the button; when the flag is off, the choice made by the caller stands.
    if (settings.GenerateCodeByNamespace)
        namespaceButton.setChecked(true);
}

// Generate Code ----------------------------------------------------------------------------------

TGenerateCodeDlg::TGenerateCodeDlg(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("GenerateCodeDlg"));
    setWindowTitle(QStringLiteral("Generate Code"));
    setProperty("helpTopic", 10062);
    auto *layout = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    layout->addLayout(top);
    top->addWidget(targetGroup(this, NewRadioButton, ExistingRadioButton));
    auto *scope = new QGroupBox(QStringLiteral("Generate Code For Objects"), this);
    auto *scopeLayout = new QVBoxLayout(scope);
    SelectedRadioButton = radio(scope, "SelectedRadioButton", QStringLiteral("Selected"));
    AllRadioButton = radio(scope, "AllRadioButton", QStringLiteral("In Diagram"));
    NamespaceRadioButton = radio(scope, "NamespaceRadioButton", QStringLiteral("Namespace:"));
    NamespaceComboBox = namespaceList(scope);
    scopeLayout->addWidget(SelectedRadioButton);
    scopeLayout->addWidget(AllRadioButton);
    auto *namespaceRow = new QHBoxLayout;
    namespaceRow->addWidget(NamespaceRadioButton);
    namespaceRow->addWidget(NamespaceComboBox, 1);
    scopeLayout->addLayout(namespaceRow);
    top->addWidget(scope);

    auto *buttons = new QHBoxLayout;
    layout->addLayout(buttons);
    OKBtn = button(this, "OKBtn", QStringLiteral("Done"));
    OKBtn->setDefault(true);
    GenerateHeaderButton = button(this, "GenerateHeaderButton", QStringLiteral("Generate Header"));
    GenerateBodyButton = button(this, "GenerateBodyButton", QStringLiteral("Generate Body"));
    CustomizeBtn = button(this, "CustomizeBtn", QStringLiteral("Customize"));
    buttons->addWidget(GenerateHeaderButton);
    buttons->addWidget(GenerateBodyButton);
    buttons->addWidget(CustomizeBtn);
    buttons->addStretch(1);
    buttons->addWidget(OKBtn);
    // Done closes with 1 and does not call ButtonClick. The header and body buttons store the
    // choices first, so the caller finds them in the defaults when it gets 6 or 7.
    connect(OKBtn, &QPushButton::clicked, this, [this] { done(1); });
    connect(GenerateHeaderButton, &QPushButton::clicked, this, [this] {
        ButtonClick();
        done(6);
    });
    connect(GenerateBodyButton, &QPushButton::clicked, this, [this] {
        ButtonClick();
        done(7);
    });
    // This dialog stays open after customizing, so the user can go on to generate with the new
    // settings.
    connect(CustomizeBtn, &QPushButton::clicked, this, [this] { CustomizeBtnClick(); });
}

// A separate header makes sense only when the language keeps class and body in different files.
// Without a dictionary or settings for the language, the header button is hidden and the other one
// reads "Generate Code".
void TGenerateCodeDlg::ShowHeaderButton()
{
    const LanguageSettingsRec *settings = fDataDoc ? fDataDoc->LanguageSettings(CurrentLanguage) : nullptr;
    const bool separate = settings && !settings->SameClassAndBodyFile;
    GenerateHeaderButton->setVisible(separate);
    GenerateBodyButton->setText(separate ? QStringLiteral("Generate Body") : QStringLiteral("Generate Code"));
}

void TGenerateCodeDlg::Init(TDataDoc &dataDoc)
{
    // Must be set before ShowHeaderButton, which reads the language settings through it.
    fDataDoc = &dataDoc;
    ShowHeaderButton();
    setWindowTitle(generationCaption(CurrentLanguage, false));
    const DDDefaultsRec &settings = dataDoc.fDefaults;
    (settings.GenerateCodeNewDoc ? NewRadioButton : ExistingRadioButton)->setChecked(true);
    (settings.GenerateCodeSelected ? SelectedRadioButton : AllRadioButton)->setChecked(true);
    // Comes last so that a stored namespace choice replaces the selected or diagram button checked
    // above.
    FillNamespaceControls(dataDoc, *NamespaceRadioButton, *NamespaceComboBox);
}

void TGenerateCodeDlg::ButtonClick()
{
    if (fDataDoc)
        storeChoices(*fDataDoc, *NewRadioButton, *SelectedRadioButton, *NamespaceRadioButton, *NamespaceComboBox);
}

void TGenerateCodeDlg::CustomizeBtnClick()
{
    if (!fDataDoc)
        return;
    CustomizeCodeGeneration(*fDataDoc, false);
    // The customize dialog may have changed whether header and body share a file, so the buttons
    // are worked out again.
    ShowHeaderButton();
}

// Generate SQL Code ------------------------------------------------------------------------------

TGenerateSQLDlg::TGenerateSQLDlg(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("GenerateSQLDlg"));
    setWindowTitle(QStringLiteral("Generate SQL Code"));
    setProperty("helpTopic", 10062);
    auto *layout = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    layout->addLayout(top);
    auto *scope = new QGroupBox(QStringLiteral("Generate Code For Objects"), this);
    auto *scopeLayout = new QVBoxLayout(scope);
    SelectedRadioButton = radio(scope, "SelectedRadioButton", QStringLiteral("Selected"));
    AllRadioButton = radio(scope, "AllRadioButton", QStringLiteral("All Diagrams"));
    NamespaceRadioButton = radio(scope, "NamespaceRadioButton", QStringLiteral("Namespace:"));
    NamespaceComboBox = namespaceList(scope);
    PhysicalModelsRadioButton = radio(scope, "PhysicalModelsRadioButton", QStringLiteral("Physical Models"));
    scopeLayout->addWidget(SelectedRadioButton);
    scopeLayout->addWidget(AllRadioButton);
    auto *namespaceRow = new QHBoxLayout;
    namespaceRow->addWidget(NamespaceRadioButton);
    namespaceRow->addWidget(NamespaceComboBox, 1);
    scopeLayout->addLayout(namespaceRow);
    scopeLayout->addWidget(PhysicalModelsRadioButton);
    top->addWidget(scope);
    top->addWidget(targetGroup(this, NewRadioButton, ExistingRadioButton));

    auto *buttons = new QHBoxLayout;
    layout->addLayout(buttons);
    OKBtn = button(this, "OKBtn", QStringLiteral("Done"));
    OKBtn->setDefault(true);
    GenerateCodeButton = button(this, "GenerateCodeButton", QStringLiteral("Generate Code"));
    CustomizeButton = button(this, "CustomizeButton", QStringLiteral("Customize"));
    buttons->addWidget(GenerateCodeButton);
    buttons->addWidget(CustomizeButton);
    buttons->addStretch(1);
    buttons->addWidget(OKBtn);
    // All three buttons close this dialog: Done with 1 and Generate Code with 7, both after
    // storing the choices, Customize with 4 without storing them.
    connect(OKBtn, &QPushButton::clicked, this, [this] {
        BtnClick();
        done(1);
    });
    connect(GenerateCodeButton, &QPushButton::clicked, this, [this] {
        BtnClick();
        done(7);
    });
    connect(CustomizeButton, &QPushButton::clicked, this, [this] {
        CustomizeButtonClick();
        done(4);
    });
}

void TGenerateSQLDlg::Init(TDataDoc &dataDoc)
{
    fDataDoc = &dataDoc;
    setWindowTitle(generationCaption(CurrentLanguage, true));
    const DDDefaultsRec &settings = dataDoc.fDefaults;
    (settings.GenerateCodeNewDoc ? NewRadioButton : ExistingRadioButton)->setChecked(true);
    (settings.GenerateCodeSelected ? SelectedRadioButton : AllRadioButton)->setChecked(true);
    // The physical models choice exists only for SQL. The scope buttons exclude one another, so
    // the last one checked wins: with the selected, physical and namespace flags all set, Init
    // ends on the namespace button if the dictionary has code folders.
    if (CurrentLanguage == lang::SQL) {
        PhysicalModelsRadioButton->setVisible(true);
        if (settings.GeneratePhysicalModels)
            PhysicalModelsRadioButton->setChecked(true);
    } else {
        PhysicalModelsRadioButton->hide();
    }
    FillNamespaceControls(dataDoc, *NamespaceRadioButton, *NamespaceComboBox);
}

void TGenerateSQLDlg::BtnClick()
{
    if (!fDataDoc)
        return;
    storeChoices(*fDataDoc, *NewRadioButton, *SelectedRadioButton, *NamespaceRadioButton, *NamespaceComboBox);
    // Shares its button group with the scope choices stored above, so at most one of the selected,
    // namespace and physical flags is stored as true.
    fDataDoc->fDefaults.GeneratePhysicalModels = PhysicalModelsRadioButton->isChecked();
}

void TGenerateSQLDlg::CustomizeButtonClick()
{
    if (fDataDoc)
        CustomizeCodeGeneration(*fDataDoc, false);
}
