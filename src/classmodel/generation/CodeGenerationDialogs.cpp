/*
 * Builds two modal choices of what code is generated for and keeps the answers in the dictionary's
 * defaults. Each constructor makes the controls, then Init must be called with the dictionary to
 * load the stored choice, and the OK handler writes the controls back to that same dictionary. The
 * document pointer kept by Init is what ties these steps together, since the OK handlers and the
 * Customize button all read it. Both dialogs end with result 1 for OK and 2 for Cancel.
 */
#include "classmodel/generation/CodeGenerationDialogs.h"

#include "app/core/AppGlobals.h"
#include "classmodel/generation/ModelDialogRunner.h"
#include "dictionary/document/TDictDoc.h"
#include "dictionary/services/DictionaryCommandServices.h"
#include "platform/CodePage.h"
#include "runtime/dialogs/DialogButtons.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// The dictionary's code generation settings belong to the code generators, which answer the
// Customize button through the dictionary's hook; without them the button says it is unavailable.
void ConnectCustomize(QDialog &dialog, QPushButton *button, TDataDoc *const &dataDoc, bool ada)
{
    // Availability is tested once, while the dialog is being built, so a hook installed later only
    // shows in the next dialog.
    if (!DictionaryCommandHooks.CustomizeCodeGeneration.Available()) {
        button->setEnabled(false);
        button->setToolTip(QStringLiteral("Customizing code generation is not available yet."));
        return;
    }
    // The constructors call this before Init has set the document, so the lambda keeps a reference
    // to the dialog's pointer member and reads it at each click. A captured copy would stay null
    // for good.
    QObject::connect(button, &QPushButton::clicked, &dialog, [&dataDoc, ada] {
        if (dataDoc)
            DictionaryCommandHooks.CustomizeCodeGeneration(*dataDoc, ada);
    });
}

} // namespace

// The dialog must already have a box layout, because its layout is cast to QBoxLayout without a
// check.
void AddOkCancelRow(QDialog &dialog, std::function<void()> onOK, const QString &okCaption)
{
    QPushButton *ok = nullptr;
    QPushButton *cancel = nullptr;
    AddOkCancelButtonRow(dialog, *static_cast<QBoxLayout *>(dialog.layout()), ok, cancel, okCaption);
    // An auto-default button takes over the Enter key when it has the focus. Turning that off
    // here, as on the Customize buttons, leaves Enter to OK.
    cancel->setAutoDefault(false);
    // The callback is copied into the lambda, so it may outlive the caller's own object. It runs
    // before the dialog closes, so the settings are stored by the time the command sees result 1.
    QObject::connect(ok, &QPushButton::clicked, &dialog, [&dialog, onOK] {
        if (onOK)
            onOK();
        dialog.done(1);
    });
    // Escape still ends a QDialog with 0, so a command should test for 1 and not for "other than
    // 2".
    QObject::connect(cancel, &QPushButton::clicked, &dialog, [&dialog] { dialog.done(2); });
}

TGenerateJavaCodeDlg::TGenerateJavaCodeDlg(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("GenerateJavaCodeDlg"));
    setWindowTitle(QStringLiteral("Generate Java Code"));
    setProperty("helpTopic", 10062);
    auto *layout = new QVBoxLayout(this);
    auto *group = new QGroupBox(QStringLiteral("Generate Code For Objects"), this);
    auto *groupLayout = new QVBoxLayout(group);
    SelectedRadioButton = new QRadioButton(QStringLiteral("Selected"), group);
    SelectedRadioButton->setObjectName(QStringLiteral("SelectedRadioButton"));
    InDiagramRadioButton = new QRadioButton(QStringLiteral("In Diagram"), group);
    InDiagramRadioButton->setObjectName(QStringLiteral("InDiagramRadioButton"));
    groupLayout->addWidget(SelectedRadioButton);
    groupLayout->addWidget(InDiagramRadioButton);
    layout->addWidget(group);
    CustomizeBtn = new QPushButton(QStringLiteral("Customize"), this);
    CustomizeBtn->setObjectName(QStringLiteral("CustomizeBtn"));
    CustomizeBtn->setAutoDefault(false);
    ConnectCustomize(*this, CustomizeBtn, fDataDoc, false);
    layout->addWidget(CustomizeBtn);
    AddOkCancelRow(*this, [this] { OKBtnClick(); });
}

void TGenerateJavaCodeDlg::Init(TDataDoc &dataDoc)
{
    // Languages other than these two keep the title given by the constructor.
    if (CurrentLanguage == 11)
        setWindowTitle(QStringLiteral("Generate C# Code"));
    else if (CurrentLanguage == 4)
        setWindowTitle(QStringLiteral("Generate PHP Code"));
    fDataDoc = &dataDoc;
    SelectedRadioButton->setChecked(dataDoc.fDefaults.GenerateCodeSelected);
    InDiagramRadioButton->setChecked(!dataDoc.fDefaults.GenerateCodeSelected);
}

// One button is enough to read: the two share a parent and so exclude each other.
void TGenerateJavaCodeDlg::OKBtnClick()
{
    if (fDataDoc)
        fDataDoc->fDefaults.GenerateCodeSelected = SelectedRadioButton->isChecked();
}

TGenerateAdaCodeDlg::TGenerateAdaCodeDlg(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("GenerateAdaCodeDlg"));
    setWindowTitle(QStringLiteral("Generate Code"));
    auto *layout = new QVBoxLayout(this);
    auto *group = new QGroupBox(QStringLiteral("Generate Code For Objects"), this);
    auto *groupLayout = new QVBoxLayout(group);
    SelectedRadioButton = new QRadioButton(QStringLiteral("Selected"), group);
    SelectedRadioButton->setObjectName(QStringLiteral("SelectedRadioButton"));
    AllRadioButton = new QRadioButton(QStringLiteral("All"), group);
    AllRadioButton->setObjectName(QStringLiteral("AllRadioButton"));
    NamespaceRadioButton = new QRadioButton(QStringLiteral("Namespace:"), group);
    NamespaceRadioButton->setObjectName(QStringLiteral("NamespaceRadioButton"));
    NamespaceComboBox = new QComboBox(group);
    NamespaceComboBox->setObjectName(QStringLiteral("NamespaceComboBox"));
    groupLayout->addWidget(SelectedRadioButton);
    groupLayout->addWidget(AllRadioButton);
    // The row only affects placement. The namespace button still has the group box as parent,
    // which keeps it exclusive with the two buttons above.
    auto *row = new QHBoxLayout;
    row->addWidget(NamespaceRadioButton);
    row->addWidget(NamespaceComboBox);
    groupLayout->addLayout(row);
    layout->addWidget(group);
    CustomizeBtn = new QPushButton(QStringLiteral("Customize"), this);
    CustomizeBtn->setObjectName(QStringLiteral("CustomizeBtn"));
    CustomizeBtn->setAutoDefault(false);
    ConnectCustomize(*this, CustomizeBtn, fDataDoc, true);
    layout->addWidget(CustomizeBtn);
    AddOkCancelRow(*this, [this] { OKBtnClick(); });
}

// Call it once for each dialog, since the names are appended to the combo box without clearing it.
void TGenerateAdaCodeDlg::Init(TDataDoc &dataDoc)
{
    fDataDoc = &dataDoc;
    DDDefaultsRec &settings = dataDoc.fDefaults;
    SelectedRadioButton->setChecked(settings.GenerateCodeSelected);
    AllRadioButton->setChecked(!settings.GenerateCodeSelected);
    // Without code folders only Selected and All remain. The hidden namespace button stays
    // unchecked, so OK then stores GenerateCodeByNamespace as false.
    if (dataDoc.NumberOfCodeFolders() == 0) {
        NamespaceRadioButton->setChecked(false);
        settings.GenCodeForNamespace = kAllNamespacesItem;
        NamespaceComboBox->hide();
        NamespaceRadioButton->hide();
        return;
    }
    // This entry goes in first, so index 0 is the fallback used below.
    NamespaceComboBox->addItem(QString::fromLatin1(kAllNamespacesItem));
    for (const std::string &name : SortedNamespaceNames(dataDoc, 0))
        NamespaceComboBox->addItem(platform::fromCp1252(name));
    int index = NamespaceComboBox->findText(platform::fromCp1252(settings.GenCodeForNamespace), Qt::MatchExactly);
    // The stored namespace is not in the list, for example after it was renamed, so the setting
    // and the box both go back to the first entry.
    if (index < 0) {
        settings.GenCodeForNamespace = kAllNamespacesItem;
        index = 0;
    }
    NamespaceComboBox->setCurrentIndex(index);
    // This comes last because checking the namespace button unchecks whichever of Selected and All
    // was set above.
    if (settings.GenerateCodeByNamespace)
        NamespaceRadioButton->setChecked(true);
}

void TGenerateAdaCodeDlg::OKBtnClick()
{
    if (!fDataDoc)
        return;
    DDDefaultsRec &settings = fDataDoc->fDefaults;
    // With a namespace chosen this stores false, so the next Init first checks All and then moves
    // the choice to the namespace.
    settings.GenerateCodeSelected = SelectedRadioButton->isChecked();
    settings.GenerateCodeByNamespace = NamespaceRadioButton->isChecked();
    // Without namespaces the box is empty and the choice stays "All Namespaces".
    if (NamespaceComboBox->count() > 0)
        settings.GenCodeForNamespace = CutText(ComboText(*NamespaceComboBox), kNamespaceChars);
}
