#pragma once

#include <QDialog>

#include <cstdint>
#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QListWidget;
class QSlider;
class QSpinBox;
class QTableWidget;
class QTimer;
class TDataDoc;

// "Class Model From Dictionary": the classes to draw, the diagram's title, presentation and
// white space. Selection buttons close the dialog with their results (3 to 7) for the command;
// "Class Clusters", "Undefined Classes" and "Select By Code File" work inside it.
class TClassModelFromDictionaryDlg : public QDialog {
    Q_OBJECT
public:
    explicit TClassModelFromDictionaryDlg(QWidget *parent = nullptr);

    enum Result {
        kSelectInNamespace = 3,
        kSelectAssociated = 4,
        kSelectUnused = 5,
        kSelectAll = 6,
        kDeselectAll = 7,
    };

    // The class-like entries of the current dictionary, in name order.
    void BuildClassList();
    void Timer1Timer();
    // "Class Clusters": ranks the listed classes by their descendants and checks the one taken.
    void FindBaseClassBtnClick();
    // "Undefined Classes": offers stubs for the class names Compositions use without an entry.
    void UndefinedClassesBtnClick();
    void SelectByFileBtnClick();

    // The undefined names of `names` join `classes` (or count once more there, by the dictionary's
    // case rule) with their counts in `references`.
    static void AddUndefinedClasses(const TDataDoc &dictionary, const std::vector<std::string> &names,
                                    std::vector<std::string> &classes, std::vector<int> &references);
    // How many classes descend from the class (through "!", "^" and "&" marks), each path counted;
    // a class met again on its own path (a cycle of marks) adds the mark but is not followed again.
    static int CountDescendantClasses(TDataDoc &dictionary, const std::string &name);
    // The presentation code of the chosen item: 1 Suppressed, 4 Description, 100 + k rule k, else 2.
    std::int16_t PresentationCode(const std::vector<std::string> &ruleNames) const;
    // The row of the class list showing the name; -1 when none does.
    int ClassRow(const std::string &name) const;

    QComboBox *DiagramEdit = nullptr;
    QComboBox *PresentationComboBox = nullptr;
    QListWidget *PackageCheckListBox = nullptr;
    QLabel *SelectedClassesLabel = nullptr;
    QComboBox *NamespaceComboBox = nullptr;
    QSlider *WhitespaceTrackBar = nullptr;
    QCheckBox *SuppressClassCheckBox = nullptr;
    QSpinBox *SuppressionLimitSpinEdit = nullptr;
    QCheckBox *InheritedClassesCheckBox = nullptr;
    QCheckBox *ImplementedInterfacesCheckBox = nullptr;
    QCheckBox *InheritedFromCheckBox = nullptr;
    QCheckBox *AggregatedClassesCheckBox = nullptr;
    QCheckBox *DeselectUsedClassesCheckBox = nullptr;
    QCheckBox *IgnoreUsedClassesCheckBox = nullptr;
    QCheckBox *InterfaceImplementationsCheckBox = nullptr;
    QCheckBox *AggregatingClassesCheckBox = nullptr;
    QCheckBox *NestedClassesCheckBox = nullptr;
    QTimer *Timer1 = nullptr;
};

// "Select Base Class": the classes and their descendant counts; a click takes the row.
class TSelectBaseClassDlg : public QDialog {
    Q_OBJECT
public:
    explicit TSelectBaseClassDlg(QWidget *parent = nullptr);
    void StringGridClick();
    QTableWidget *StringGrid = nullptr;
};

// "Undefined Referenced Classes": names Compositions use that are no entry, with their counts.
class TUndefinedClassesDlg : public QDialog {
    Q_OBJECT
public:
    explicit TUndefinedClassesDlg(QWidget *parent = nullptr);
    void SelectAllBtnClick();
    QListWidget *ClassCheckListBox = nullptr;
};

// "Select By File": the code files the listed classes come from; OK checks their classes.
class TSelectByFileDlg : public QDialog {
    Q_OBJECT
public:
    explicit TSelectByFileDlg(QWidget *parent = nullptr);
    void Init(TClassModelFromDictionaryDlg &dialog);
    void OKBtnClick();
    QListWidget *FileList = nullptr;

private:
    TClassModelFromDictionaryDlg *fDialog = nullptr;
};
