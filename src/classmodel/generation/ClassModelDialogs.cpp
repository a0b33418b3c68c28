/*
 * Builds the dialogs that collect settings for generating class models, creating their controls in
 * code. The inheritance dialog is loaded by Init and written back by Store; its values are split
 * between the document's record and the dictionary's defaults, and the dictionary may be null. The
 * caller runs Init, shows the dialog and calls Store if it was accepted. The Ada dialog starts
 * from fixed values and keeps its count of checked packages current with a timer.
 */
#include "classmodel/generation/ClassModelDialogs.h"

#include "app/core/DocumentHelpers.h"
#include "classmodel/generation/CodeGenerationDialogs.h"
#include "classmodel/generation/ModelDialogRunner.h"
#include "classmodel/model/TERDDoc.h"
#include "dictionary/current/EntryCombos.h"
#include "dictionary/model/TDDEntry.h"
#include "dictionary/document/TDictDoc.h"
#include "platform/CodePage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The range is set before the value because a spin box clamps a value to the range it has at that
// moment; with Qt's default of 0 to 99, a larger starting value would be cut.
QSpinBox *SpinBox(QWidget *parent, const char *name, int low, int high, int value)
{
    auto *spin = new QSpinBox(parent);
    spin->setObjectName(QString::fromLatin1(name));
    spin->setRange(low, high);
    spin->setValue(value);
    return spin;
}

QCheckBox *CheckBox(QWidget *parent, const char *name, const char *caption)
{
    auto *box = new QCheckBox(QString::fromLatin1(caption), parent);
    box->setObjectName(QString::fromLatin1(name));
    return box;
}

} // namespace

// Lays out the controls with provisional values; Init replaces them with those of the document and
// the dictionary.
TGenerateERDDlg::TGenerateERDDlg(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("GenerateERDDlg"));
    setWindowTitle(QStringLiteral("Class Model From Inheritance"));
    setProperty("helpTopic", 10063);
    auto *layout = new QVBoxLayout(this);
    for (const char *line : {"Use this command to generate a class diagram from dictionary information",
                             "starting at the entry for the root class.  Inheritance is shown using the",
                             "designated method.  Preexistent objects in the Class diagram will be deleted."})
        layout->addWidget(new QLabel(QString::fromLatin1(line), this));
    auto *root = new QHBoxLayout;
    root->addWidget(new QLabel(QStringLiteral("Root Class:"), this));
    EntryName = new QComboBox(this);
    EntryName->setObjectName(QStringLiteral("EntryName"));
    EntryName->setEditable(true);
    // Without this, pressing Enter would add the typed name to the drop-down list.
    EntryName->setInsertPolicy(QComboBox::NoInsert);
    EntryName->setMaxVisibleItems(30);
    EntryName->lineEdit()->setMaxLength(100);
    root->addWidget(EntryName);
    DDSpeedButton = new QPushButton(QStringLiteral("..."), this);
    DDSpeedButton->setObjectName(QStringLiteral("DDSpeedButton"));
    // Keeps Enter from opening the dictionary picker when this button has the focus.
    DDSpeedButton->setAutoDefault(false);
    root->addWidget(DDSpeedButton);
    layout->addLayout(root);
    auto *grid = new QGridLayout;
    CollapseCheckBox = CheckBox(this, "CollapseCheckBox", "Collapse class with more than");
    CollapseLimitSpinEdit = SpinBox(this, "CollapseLimitSpinEdit", 1, 99, 4);
    grid->addWidget(CollapseCheckBox, 0, 0);
    grid->addWidget(CollapseLimitSpinEdit, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("subclasses"), this), 0, 2);
    HeightCheckBox = CheckBox(this, "HeightCheckBox", "Class height limit");
    HeightLimitSpinEdit = SpinBox(this, "HeightLimitSpinEdit", 1, 99, 3);
    grid->addWidget(HeightCheckBox, 1, 0);
    grid->addWidget(HeightLimitSpinEdit, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("inches"), this), 1, 2);
    SuppressClassCheckBox = CheckBox(this, "SuppressClassCheckBox", "Suppress class if height in inches over:");
    SuppressionLimitSpinEdit = SpinBox(this, "SuppressionLimitSpinEdit", 1, 10, 4);
    grid->addWidget(SuppressClassCheckBox, 2, 0);
    grid->addWidget(SuppressionLimitSpinEdit, 2, 1);
    layout->addLayout(grid);
    AddOkCancelRow(*this);
    connect(DDSpeedButton, &QPushButton::clicked, this, &TGenerateERDDlg::DDSpeedButtonClick);
    // Enter in the root class box closes the dialog as OK.
    connect(EntryName->lineEdit(), &QLineEdit::returnPressed, this, [this] { done(1); });
}

// Without a dictionary the two suppression controls keep the constructor's values, unchecked and
// 4.
void TGenerateERDDlg::Init(TERDDoc &document, TDataDoc *dictionary)
{
    // The list is filled before the text is set, since adding items to a combo box can change its
    // edit text. The stored name is in code page 1252 and is converted for Qt.
    FillEntryNameList(entrykind::ClassLike, EntryName);
    EntryName->setEditText(platform::fromCp1252(document.Rec.RootClass));
    DDSpeedButton->setEnabled(document.ListedInDictionary);
    CollapseCheckBox->setChecked(document.Rec.CollapseOnGenerate);
    // The spin box clamps what it is given: a stored 0 appears as 1, and Store then writes 1 back.
    CollapseLimitSpinEdit->setValue(document.Rec.CollapseLimit);
    HeightCheckBox->setChecked(document.Rec.LimitHeightOnGenerate);
    HeightLimitSpinEdit->setValue(document.Rec.HeightLimit);
    const bool uml = document.Method == Notation::UML;
    // Hidden outside UML but still filled below, so Store writes the dictionary's own values back
    // instead of the constructor's.
    SuppressClassCheckBox->setVisible(uml);
    SuppressionLimitSpinEdit->setVisible(uml);
    if (dictionary) {
        SuppressClassCheckBox->setChecked(dictionary->fDefaults.SuppressClass);
        SuppressionLimitSpinEdit->setValue(dictionary->fDefaults.SuppressionLimit);
    }
}

// Expects Init to have run with the same document and dictionary. If Init got null and a
// dictionary is passed here, the constructor's values would overwrite that dictionary's defaults.
void TGenerateERDDlg::Store(TERDDoc &document, TDataDoc *dictionary) const
{
    // The edit box accepts 100 characters but the record takes 60, so a longer name is shortened
    // here.
    document.Rec.RootClass = CutText(ComboText(*EntryName), 60);
    document.Rec.CollapseOnGenerate = CollapseCheckBox->isChecked();
    // The narrowing loses nothing, as the spin box cannot go above 99.
    document.Rec.CollapseLimit = static_cast<std::int16_t>(CollapseLimitSpinEdit->value());
    document.Rec.LimitHeightOnGenerate = HeightCheckBox->isChecked();
    document.Rec.HeightLimit = static_cast<std::int16_t>(HeightLimitSpinEdit->value());
    if (dictionary) {
        dictionary->fDefaults.SuppressClass = SuppressClassCheckBox->isChecked();
        dictionary->fDefaults.SuppressionLimit = static_cast<std::int16_t>(SuppressionLimitSpinEdit->value());
    }
}

void TGenerateERDDlg::DDSpeedButtonClick()
{
    std::string name;
    // If the picker is cancelled or gives an empty name, the root class already typed stays as it
    // is.
    if (PickDictionaryEntry(name) && !name.empty())
        EntryName->setEditText(platform::fromCp1252(name));
}

// Leaves the namespace and package lists empty, so the caller has to fill them before showing the
// dialog.
TClassModelForAdaDlg::TClassModelForAdaDlg(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("ClassModelForAdaDlg"));
    setWindowTitle(QStringLiteral("Class Model For Ada"));
    setProperty("helpTopic", 10183);
    auto *layout = new QVBoxLayout(this);
    auto *grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("Diagram Title:"), this), 0, 0);
    DiagramEdit = new QLineEdit(this);
    DiagramEdit->setObjectName(QStringLiteral("DiagramEdit"));
    DiagramEdit->setMaxLength(50);
    grid->addWidget(DiagramEdit, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Namespace:"), this), 1, 0);
    NamespaceComboBox = new QComboBox(this);
    NamespaceComboBox->setObjectName(QStringLiteral("NamespaceComboBox"));
    NamespaceComboBox->setMaxVisibleItems(30);
    grid->addWidget(NamespaceComboBox, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("White Space:"), this), 2, 0);
    WhitespaceTrackBar = MakeWhitespaceTrackBar(this);
    WhitespaceTrackBar->setValue(4);
    grid->addWidget(WhitespaceTrackBar, 2, 1);
    // The helper creates both controls and hands them back through its last two arguments; the
    // members cannot be used before this call.
    MakeSuppressionControls(this, 1, SuppressClassCheckBox, SuppressionLimitSpinEdit);
    SuppressClassCheckBox->setChecked(true);
    SuppressionLimitSpinEdit->setValue(4);
    grid->addWidget(SuppressClassCheckBox, 3, 0);
    grid->addWidget(SuppressionLimitSpinEdit, 3, 1);
    layout->addLayout(grid);
    layout->addWidget(new QLabel(QStringLiteral("Package To Include:"), this));
    PackageCheckListBox = new QListWidget(this);
    PackageCheckListBox->setObjectName(QStringLiteral("PackageCheckListBox"));
    layout->addWidget(PackageCheckListBox);
    SelectedClassesLabel = new QLabel(QStringLiteral("Selected Classes: 0 of 0"), this);
    SelectedClassesLabel->setObjectName(QStringLiteral("SelectedClassesLabel"));
    layout->addWidget(SelectedClassesLabel);
    auto *explain = new QLabel(QStringLiteral("Select one or more packages by clicking its checkbox.  Click Select "
                                              "Associated Packages to select packages with a direct relationship to "
                                              "one of those currently selected."),
                               this);
    // Lets the long text break over several lines; unwrapped, it would force the dialog as wide as
    // the whole sentence.
    explain->setWordWrap(true);
    layout->addWidget(explain);
    layout->addLayout(
        MakeActionButtons(*this,
                          {
                              {"Select Packages In Namespace", "SelectInNamespaceBtn", kSelectInNamespace},
                              {"Select Associated Packages", "SelectAssociatedBtn", kSelectAssociated},
                              {"Select Unused", "SelectUnusedBtn", kSelectUnused},
                              {"Select All", "SelectAllBtn", kSelectAll},
                              {"Deselect All", "DeselectAllBtn", kDeselectAll},
                              {"Select Non External Packages", "SelectNonExternalBtn", kSelectNonExternal},
                          },
                          2));
    AddOkCancelRow(*this);
    DiagramEdit->setFocus();
    // The dialog owns the timer, so ticking ends when the dialog is destroyed. The first tick
    // comes after one second; until then the label keeps its initial "0 of 0".
    Timer1 = new QTimer(this);
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, &TClassModelForAdaDlg::Timer1Timer);
    Timer1->start();
}

// Works out the count from the list at every tick, so it is right whether boxes were changed by
// hand or by the selection buttons, though it can lag by up to a second.
void TClassModelForAdaDlg::Timer1Timer()
{
    ShowCheckedCount(*SelectedClassesLabel, *PackageCheckListBox, QStringLiteral("Selected Classes:"));
}
