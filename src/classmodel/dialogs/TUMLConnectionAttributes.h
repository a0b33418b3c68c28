#pragma once

#include "classmodel/dialogs/ConnectionDialogBase.h"

#include <array>
#include <string>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QTabWidget;

// "Connection Properties" of UML: a "General" page (names, stereotype, constraint and the
// relationship of each end) and a "Left Role" and "Right Role" page (role name, multiplicity,
// constraint, qualifier, export control and property of each end).
class TUMLConnectionAttributes : public ConnectionDialogBase {
    Q_OBJECT
public:
    TUMLConnectionAttributes(ERDPropertyHost &host, TConnection &connection, QWidget *parent = nullptr);

    void FormCreate();
    void OKBtnClick() override;
    void NameEditChange();
    void StereotypesButtonClick();
    void ConstraintCheckBoxClick();

    struct RolePage {
        QLineEdit *RoleName = nullptr;
        QLineEdit *Multiplicity = nullptr;
        QLineEdit *Constraint = nullptr;
        QLineEdit *Qualifier = nullptr;
        std::array<QRadioButton *, 5> ExportControl{}; // codes 0 to 4
        std::array<QRadioButton *, 4> Property{};      // codes 1 to 4
    };

    QTabWidget *Pages = nullptr;
    QLineEdit *DisplayEdit = nullptr;
    QLineEdit *TerminationEdit = nullptr;
    QLabel *StereotypeLabel = nullptr;
    QPushButton *StereotypesBtn = nullptr;
    QCheckBox *ConstraintCheckBox = nullptr;
    QGroupBox *LeftRelationshipGroup = nullptr;
    QGroupBox *RightRelationshipGroup = nullptr;
    std::array<QRadioButton *, 8> LeftRelationship{};
    std::array<QRadioButton *, 8> RightRelationship{};
    RolePage LeftRole;
    RolePage RightRole;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QGroupBox *makeRelationshipGroup(const char *name, const QString &caption, std::array<QRadioButton *, 8> &buttons,
                                     bool rightEnd);
    QWidget *makeRolePage(const char *prefix, RolePage &page, int qualifierLength);

    bool fFirstTimeEdit = true;
    bool fBlankDisplayName = false;
    std::int16_t fLeftHead = 0, fRightHead = 0;
};
