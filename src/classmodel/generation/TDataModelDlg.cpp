/*
 * Builds the window for choosing the entities of a data model and ends each button click with a
 * result code. The click handler made by closingButton first stores the button's number in Tag,
 * then calls done, so a caller reads both after the dialog has returned. No selection is worked
 * out here: the caller changes the list between two showings, and the widgets keep their contents
 * because done hides the dialog without deleting it. A one-second timer polls the list for the
 * count label, so neither clicks nor outside changes have to report themselves.
 */
#include "classmodel/generation/TDataModelDlg.h"

#include "classmodel/generation/ModelDialogRunner.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSlider>
#include <QTimer>
#include <QVBoxLayout>

// Each widget has the dialog or the group box as its parent, so Qt deletes it with the dialog and
// the raw member pointers stay valid until then. The list and the combo boxes start empty; the
// command fills them before the first showing.
TDataModelDlg::TDataModelDlg(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("DataModelDlg"));
    setWindowTitle(QStringLiteral("Data Model From Dictionary"));
    auto *layout = new QVBoxLayout(this);
    auto *intro = new QLabel(
        QStringLiteral(
            "Build a data model from the dictionary.  Create separate diagrams containing related entities."),
        this);
    intro->setObjectName(QStringLiteral("Label6"));
    intro->setWordWrap(true);
    layout->addWidget(intro);
    auto *tool = new QLabel(QStringLiteral(
                                "Entities come from the current dictionary; a schema scanner can fill it from "
                                "an existing database first."),
                            this);
    tool->setObjectName(QStringLiteral("Label7"));
    tool->setWordWrap(true);
    layout->addWidget(tool);

    auto *top = new QGridLayout;
    top->addWidget(new QLabel(QStringLiteral("Diagram Title:"), this), 0, 0);
    DiagramEdit = new QComboBox(this);
    DiagramEdit->setObjectName(QStringLiteral("DiagramEdit"));
    DiagramEdit->setEditable(true);
    // Pressing Enter must not add the typed title to the list, which holds just what the command
    // put there; the title is read from the edit text.
    DiagramEdit->setInsertPolicy(QComboBox::NoInsert);
    top->addWidget(DiagramEdit, 0, 1);
    NamespaceLabel = new QLabel(QStringLiteral("Namespace:"), this);
    NamespaceLabel->setObjectName(QStringLiteral("NamespaceLabel"));
    top->addWidget(NamespaceLabel, 1, 0);
    NamespaceComboBox = new QComboBox(this);
    NamespaceComboBox->setObjectName(QStringLiteral("NamespaceComboBox"));
    top->addWidget(NamespaceComboBox, 1, 1);
    top->addWidget(new QLabel(QStringLiteral("White Space:"), this), 2, 0);
    WhitespaceTrackBar = MakeWhitespaceTrackBar(this);
    top->addWidget(WhitespaceTrackBar, 2, 1);
    layout->addLayout(top);

    auto *middle = new QHBoxLayout;
    auto *left = new QVBoxLayout;
    left->addWidget(new QLabel(QStringLiteral("Entities To Include:"), this));
    EntityCheckListBox = new QListWidget(this);
    EntityCheckListBox->setObjectName(QStringLiteral("EntityCheckListBox"));
    left->addWidget(EntityCheckListBox);
    SelectedEntitiesLabel = new QLabel(QStringLiteral("Selected Entities: 0 of 0"), this);
    SelectedEntitiesLabel->setObjectName(QStringLiteral("SelectedEntitiesLabel"));
    left->addWidget(SelectedEntitiesLabel);
    middle->addLayout(left, 2);

    auto *right = new QVBoxLayout;
    auto *filterLabel = new QLabel(QStringLiteral("Restrict Select/Deselect to Entity Names Containing Text:"), this);
    filterLabel->setWordWrap(true);
    right->addWidget(filterLabel);
    ContainsTextCombo = new QComboBox(this);
    ContainsTextCombo->setObjectName(QStringLiteral("ContainsTextCombo"));
    ContainsTextCombo->setEditable(true);
    ContainsTextCombo->setInsertPolicy(QComboBox::NoInsert);
    right->addWidget(ContainsTextCombo);
    // Results 6 and 7 are enough by themselves, so these two pass tag 0. The four buttons after
    // them share result 4 and are told apart by Tag: "Select Unused" ends with result 4 and Tag 4,
    // "Deselect Used" with result 4 and Tag 5.
    SelectAllBtn = closingButton("Select All", "SelectAllBtn", kSelectAllResult, 0);
    DeselectAllBtn = closingButton("Deselect All", "DeselectAllBtn", kDeselectAllResult, 0);
    SelectUnusedBtn = closingButton("Select Unused", "SelectUnusedBtn", kSelectionResult, kSelectUnused);
    DeselectUsedBtn = closingButton("Deselect Used", "DeselectUsedBtn", kSelectionResult, kDeselectUsed);
    SelectEntityWithRelBtn = closingButton("Select Entities with Relationships", "SelectEntityWithRelBtn",
                                           kSelectionResult, kSelectWithRelationships);
    SelectEntitiesInNamespaceBtn = closingButton("Select Entities In Namespace", "SelectEntitiesInNamespaceBtn",
                                                 kSelectionResult, kSelectInNamespace);
    for (QPushButton *b : {SelectAllBtn, DeselectAllBtn, SelectUnusedBtn, DeselectUsedBtn, SelectEntityWithRelBtn,
                           SelectEntitiesInNamespaceBtn})
        right->addWidget(b);

    auto *group = new QGroupBox(QStringLiteral("Associated Entities"), this);
    auto *groupLayout = new QVBoxLayout(group);
    auto *explain = new QLabel(
        QStringLiteral("Select one or more entity checkboxes below.  Select relationships on the right and click the "
                       "Select Entities button to automatically select other entities with a direct relationship to "
                       "one of those currently selected.  Repeat as needed to grow the family of entities to be "
                       "included on the diagram."),
        group);
    explain->setWordWrap(true);
    groupLayout->addWidget(explain);
    SelectAssociatedEntitiesBtn = closingButton("Select Entities", "SelectAssociatedEntitiesBtn", kSelectionResult,
                                                kSelectAssociated);
    // closingButton gives its button the dialog as parent; this one moves into the group box, next
    // to the two check boxes that steer it.
    SelectAssociatedEntitiesBtn->setParent(group);
    groupLayout->addWidget(SelectAssociatedEntitiesBtn);
    DependentEntitiesCheckBox = new QCheckBox(QStringLiteral("Dependent Entities"), group);
    DependentEntitiesCheckBox->setObjectName(QStringLiteral("DependentEntitiesCheckBox"));
    ReferencedEntitiesCheckBox = new QCheckBox(QStringLiteral("Referenced Entities"), group);
    ReferencedEntitiesCheckBox->setObjectName(QStringLiteral("ReferencedEntitiesCheckBox"));
    groupLayout->addWidget(DependentEntitiesCheckBox);
    groupLayout->addWidget(ReferencedEntitiesCheckBox);
    right->addWidget(group);
    middle->addLayout(right, 1);
    layout->addLayout(middle);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    OKBtn = closingButton("OK", "OKBtn", 1, 0);
    // Auto-default is off for the buttons closingButton makes, so OK remains the default and Enter
    // accepts the dialog even while another button has the focus.
    OKBtn->setDefault(true);
    CancelBtn = closingButton("Cancel", "CancelBtn", 2, 0);
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);
    layout->addLayout(buttons);

    Timer1 = new QTimer(this);
    // Ticks arrive through the event loop, so none can come before the constructor has finished.
    // The timer repeats until it is destroyed with the dialog.
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, &TDataModelDlg::Timer1Timer);
    Timer1->start();
}

QPushButton *TDataModelDlg::closingButton(const char *caption, const char *name, int result, int tag)
{
    auto *button = new QPushButton(QString::fromLatin1(caption), this);
    button->setObjectName(QString::fromLatin1(name));
    button->setAutoDefault(false);
    connect(button, &QPushButton::clicked, this, [this, result, tag] {
        // With tag 0 the earlier Tag stays, so Tag has a meaning only together with result 4.
        // After "Select Unused" and then "Select All", Tag is still 4 while the result is 6.
        if (tag != 0)
            Tag = tag;
        done(result);
    });
    return button;
}

// Counts the whole list afresh on each call instead of tracking changes, so it can also be called
// directly, as FillDialog does to show the right total before the first tick.
void TDataModelDlg::Timer1Timer()
{
    const QString text = QStringLiteral("Selected Entities: %1 of %2")
                             .arg(CheckedCount(*EntityCheckListBox))
                             .arg(EntityCheckListBox->count());
    if (SelectedEntitiesLabel->text() != text)
        SelectedEntitiesLabel->setText(text);
}
