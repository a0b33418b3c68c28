/*
 * Builds the whole dialog in its constructor: widgets are created as children of the dialog, which
 * deletes them with itself, and nested layouts place them from top to bottom. The choices are kept
 * only in the public widget members, so a caller fills the namespace list before showing the
 * dialog and reads the settings back from the same widgets afterwards. Each of the three buttons
 * closes the dialog through done() with its own result code.
 */
#include "classmodel/generation/TModelFromNamespaceDlg.h"

#include "classmodel/generation/ModelDialogRunner.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QVBoxLayout>

TModelFromNamespaceDlg::TModelFromNamespaceDlg(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("ModelFromNamespaceDlg"));
    setWindowTitle(QStringLiteral("Class Model From Namespace"));
    auto *layout = new QVBoxLayout(this);
    auto *explain = new QLabel(QStringLiteral("Draws the classes, interfaces, components and forms that the dictionary "
                                              "holds in a namespace, with their inheritance, interfaces and inner "
                                              "classes. A code scanner can fill the dictionary from existing sources "
                                              "first."),
                               this);
    // Without wrapping, the text would stay on one line and force the dialog to that width.
    explain->setWordWrap(true);
    layout->addWidget(explain);

    auto *grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("Namespace:"), this), 0, 0);
    NamespaceComboBox = new QComboBox(this);
    NamespaceComboBox->setObjectName(QStringLiteral("NamespaceComboBox"));
    grid->addWidget(NamespaceComboBox, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Diagram Title:"), this), 1, 0);
    DiagramEdit = new QLineEdit(this);
    DiagramEdit->setObjectName(QStringLiteral("DiagramEdit"));
    DiagramEdit->setMaxLength(100);
    grid->addWidget(DiagramEdit, 1, 1);
    layout->addLayout(grid);
    // Each change of the current namespace overwrites the title, including one the user has typed.
    // Since the connection exists before the list has items, the first item added to the empty box
    // also fills the title. setText cuts a namespace longer than the 100 characters allowed above.
    connect(NamespaceComboBox, &QComboBox::currentTextChanged, DiagramEdit, &QLineEdit::setText);

    InheritedClassCheckBox = new QCheckBox(QStringLiteral("Include Inherited Classes"), this);
    InheritedClassCheckBox->setObjectName(QStringLiteral("InheritedClassCheckBox"));
    layout->addWidget(InheritedClassCheckBox);
    auto *interfaces = new QHBoxLayout;
    IncludeInterfacesCheckBox = new QCheckBox(QStringLiteral("Include Interfaces As:"), this);
    IncludeInterfacesCheckBox->setObjectName(QStringLiteral("IncludeInterfacesCheckBox"));
    InterfaceObjectsRadioButton = new QRadioButton(QStringLiteral("Objects"), this);
    InterfaceObjectsRadioButton->setObjectName(QStringLiteral("InterfaceObjectsRadioButton"));
    // Both radio buttons have the dialog as parent, which makes them exclusive without a button
    // group; another radio button with that parent would join them.
    InterfaceObjectsRadioButton->setChecked(true);
    InterfaceLollipopsRadioButton = new QRadioButton(QStringLiteral("Lollipops"), this);
    InterfaceLollipopsRadioButton->setObjectName(QStringLiteral("InterfaceLollipopsRadioButton"));
    interfaces->addWidget(IncludeInterfacesCheckBox);
    interfaces->addWidget(InterfaceObjectsRadioButton);
    interfaces->addWidget(InterfaceLollipopsRadioButton);
    layout->addLayout(interfaces);
    StripNamespaceCheckBox = new QCheckBox(QStringLiteral("Strip Local Namespace From Displayed Name"), this);
    StripNamespaceCheckBox->setObjectName(QStringLiteral("StripNamespaceCheckBox"));
    layout->addWidget(StripNamespaceCheckBox);
    auto *suppress = new QHBoxLayout;
    // The helper sets both members, which are null until then, so it has to run before they are
    // added to the row.
    MakeSuppressionControls(this, 1, SuppressClassCheckBox, SuppressionLimitSpinEdit);
    suppress->addWidget(SuppressClassCheckBox);
    suppress->addWidget(SuppressionLimitSpinEdit);
    layout->addLayout(suppress);
    auto *space = new QHBoxLayout;
    space->addWidget(new QLabel(QStringLiteral("White Space:"), this));
    WhitespaceTrackBar = MakeWhitespaceTrackBar(this);
    space->addWidget(WhitespaceTrackBar);
    layout->addLayout(space);

    auto *buttons = new QHBoxLayout;
    auto *label2 = new QLabel(QStringLiteral("Generate class model for:"), this);
    label2->setObjectName(QStringLiteral("Label2"));
    buttons->addWidget(label2);
    OKBtn = new QPushButton(QStringLiteral("Selected Namespace"), this);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    OKBtn->setDefault(true);
    AllButton = new QPushButton(QStringLiteral("Each Namespace"), this);
    AllButton->setObjectName(QStringLiteral("AllButton"));
    // Push buttons in a QDialog are auto-default and take over the Enter key when focused;
    // switching that off here and for Cancel leaves OKBtn as the default.
    AllButton->setAutoDefault(false);
    CancelBtn = new QPushButton(QStringLiteral("Cancel"), this);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    CancelBtn->setAutoDefault(false);
    buttons->addWidget(OKBtn);
    buttons->addWidget(AllButton);
    buttons->addWidget(CancelBtn);
    layout->addLayout(buttons);
    // Escape and the window's close box end in reject(), which gives 0, while Cancel gives 2. A
    // caller therefore has to compare with 1 and 6 instead of testing for non-zero.
    connect(OKBtn, &QPushButton::clicked, this, [this] { done(1); });
    connect(AllButton, &QPushButton::clicked, this, [this] { done(kEachNamespaceResult); });
    connect(CancelBtn, &QPushButton::clicked, this, [this] { done(2); });
}
