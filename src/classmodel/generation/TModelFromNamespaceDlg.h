#pragma once

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSlider;
class QSpinBox;

// "Class Model From Namespace": the namespace (or every namespace) to draw a class diagram of,
// the diagram's title and what it shows. "Selected Namespace" closes with 1, "Each Namespace" 6,
// "Cancel" 2.
class TModelFromNamespaceDlg : public QDialog {
    Q_OBJECT
public:
    explicit TModelFromNamespaceDlg(QWidget *parent = nullptr);

    static constexpr int kEachNamespaceResult = 6;

    QComboBox *NamespaceComboBox = nullptr;
    QLineEdit *DiagramEdit = nullptr;
    QCheckBox *InheritedClassCheckBox = nullptr;
    QCheckBox *IncludeInterfacesCheckBox = nullptr;
    QRadioButton *InterfaceObjectsRadioButton = nullptr;
    QRadioButton *InterfaceLollipopsRadioButton = nullptr;
    QCheckBox *StripNamespaceCheckBox = nullptr;
    QCheckBox *SuppressClassCheckBox = nullptr;
    QSpinBox *SuppressionLimitSpinEdit = nullptr;
    QSlider *WhitespaceTrackBar = nullptr;
    QPushButton *OKBtn = nullptr;
    QPushButton *AllButton = nullptr;
    QPushButton *CancelBtn = nullptr;
};
