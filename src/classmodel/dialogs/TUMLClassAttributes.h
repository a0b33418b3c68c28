#pragma once

#include "classmodel/dialogs/ClassDialogBase.h"

#include <array>
#include <cstdint>
#include <memory>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;
class QTimer;
class TDataDoc;
class TEntity;
struct InterfaceRec;

// "Class Properties" of a UML class: the "General" page (names, stereotype, type, property, child
// diagram, parameters, package name), the "Specific" page (ports, multiplicity, non-graphic
// properties) and the "Interfaces" page. In Ada mode (language 6) the class is named from its
// package and the two editor pages are hidden; "Interfaces" is hidden too while the dictionary
// is not open. Interface edits reach the class on OK (their dictionary side at once); port edits
// reach it at once and stay after Cancel.
class TUMLClassAttributes : public ClassDialogBase {
    Q_OBJECT
public:
    TUMLClassAttributes(ERDPropertyHost &host, TEntity &entity, std::int16_t language, QWidget *parent = nullptr);
    ~TUMLClassAttributes() override;

    void StereotypesButtonClick();
    void TypeListBoxClick();
    void DgmListBoxClick();
    void PackageEditChange();
    void Timer1Timer();
    void DetailsBtnClick();
    void PresentationBtnClick();
    // Interfaces (TUMLClassInterfaces.cpp).
    void AddInterfaceBtnClick();
    void RemoveInterfaceBtnClick();
    void DefineBtnClick();
    void InterfaceListBoxClick();
    void InterfaceComboBoxDropDown();
    void InterfaceComboBoxChange();
    // Ports (TUMLClassInterfaces.cpp).
    void AddPortBtnClick();
    void RemovePortBtnClick();
    void PortListBoxClick();
    void ChangePortClick();

    // The interfaces as OK would write them.
    const InterfaceRec &NewInterfaces() const { return *fNewInterfaces; }

    TEntity &Entity;
    QTabWidget *PageControl = nullptr;
    QWidget *GeneralPage = nullptr;
    QWidget *SpecificPage = nullptr;
    QWidget *InterfacesPage = nullptr;
    QLabel *StereotypeLabel = nullptr;
    QPushButton *StereotypesButton = nullptr;
    QListWidget *TypeListBox = nullptr;
    QListWidget *PropertyListBox = nullptr;
    QListWidget *DgmListBox = nullptr;
    QLabel *ParametersLabel = nullptr;
    QLineEdit *ParametersMemo = nullptr;
    QRadioButton *FormalBtn = nullptr;
    QRadioButton *ActualBtn = nullptr;
    QLabel *LinebreakLabel = nullptr;
    QLabel *NotInCodeLabel = nullptr;
    QLabel *PackageLabel = nullptr;
    QLineEdit *PackageEdit = nullptr;
    QSpinBox *MultiplicityEdit = nullptr;
    QLineEdit *OtherPropertiesMemo = nullptr;
    std::array<QRadioButton *, 4> ExportControl{};
    std::array<QRadioButton *, 4> Concurrency{};
    std::array<QRadioButton *, 2> Persistence{};
    QComboBox *InterfaceComboBox = nullptr;
    QListWidget *InterfaceListBox = nullptr;
    QPushButton *AddInterfaceBtn = nullptr;
    QPushButton *RemoveInterfaceBtn = nullptr;
    QPushButton *DefineBtn = nullptr;
    QLineEdit *PortNameEdit = nullptr;
    std::array<QRadioButton *, 12> PortLocation{};
    QRadioButton *NameSideFirst = nullptr;
    QRadioButton *NameSideSecond = nullptr;
    QListWidget *PortListBox = nullptr;
    QPushButton *AddPortBtn = nullptr;
    QPushButton *RemovePortBtn = nullptr;
    QPushButton *DetailsBtn = nullptr;
    QPushButton *PresentationBtn = nullptr;
    QTimer *Timer1 = nullptr;

    void done(int result) override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    std::string TakeName() override;
    void ReadFields() override;
    void WriteFields() override;
    void AfterWrite() override;
    void FillNameList() override;

private:
    QWidget *makeGeneralPage();
    QWidget *makeSpecificPage();
    QWidget *makeInterfacesPage();
    void fillDiagramList();
    void fillInterfaces();
    void fillPorts();
    void interfaceSelectionRule();
    void storePortEditor();
    void loadPort(int row);
    void derivePackageProperties(TDataDoc &dictionary, const std::string &className);

    bool fAda = false;
    TDataDoc *fDataDoc = nullptr;
    bool fDropDownSelection = false;
    int fLoadedPort = 0;
    bool fPickedPackage = false;
    std::unique_ptr<InterfaceRec> fNewInterfaces;
};
