#pragma once

#include "classmodel/dialogs/ClassDialogBase.h"

#include <cstdint>

class QCheckBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QTimer;
class TEntity;
class TRelation;

// The class and entity dialogs of the notations other than UML, and the relation dialog. Each
// reads the shape when it is made; OK writes it through the steps of ClassDialogBase.

// "Entity Properties" (or "Class Properties" in a class document): "View" in data models,
// "Show Objects" under Coad/Yourdon, "Details" and "Presentation" in data models.
class TEntityAttributes : public ClassDialogBase {
    Q_OBJECT
public:
    TEntityAttributes(ERDPropertyHost &host, TEntity &entity, QWidget *parent = nullptr);

    void ViewCheckBoxClick();
    void DetailsBtnClick();
    void PresentationBtnClick();

    TEntity &Entity;
    QCheckBox *ViewCheckBox = nullptr;
    QCheckBox *ShowObjectsCheckBox = nullptr;
    QPushButton *DetailsBtn = nullptr;
    QPushButton *PresentationBtn = nullptr;

protected:
    void ReadFields() override;
    void WriteFields() override;
    void FillNameList() override;
    bool StripPickedPrefix() const override { return true; }
    const char *NameSubject() const override { return fDataModel ? "An entity name" : "A class name"; }

private:
    bool fDataModel = false;
};

// Fusion: "Standard" or "Aggregate" and "Property:".
class TFusionClassAttributes : public ClassDialogBase {
    Q_OBJECT
public:
    TFusionClassAttributes(ERDPropertyHost &host, TEntity &entity, QWidget *parent = nullptr);

    TEntity &Entity;
    QListWidget *TypeListBox = nullptr;
    QLineEdit *PropertyEdit = nullptr;

protected:
    void ReadFields() override;
    void WriteFields() override;
    void FillNameList() override;
};

// Booch: type, property, formal or actual parameters; under Ada the names are the packages.
class TBoochClassAttributes : public ClassDialogBase {
    Q_OBJECT
public:
    TBoochClassAttributes(ERDPropertyHost &host, TEntity &entity, std::int16_t language, QWidget *parent = nullptr);

    void Timer1Timer();

    TEntity &Entity;
    QListWidget *TypeListBox = nullptr;
    QListWidget *PropertyListBox = nullptr;
    QLineEdit *ParametersEdit = nullptr;
    QRadioButton *FormalBtn = nullptr;
    QRadioButton *ActualBtn = nullptr;
    QTimer *Timer1 = nullptr;

protected:
    std::string TakeName() override;
    void ReadFields() override;
    void WriteFields() override;
    void AfterWrite() override;
    void FillNameList() override;

private:
    bool fAda = false;
};

// Jacobson: the seven object kinds.
class TJacobsonClassAttributes : public ClassDialogBase {
    Q_OBJECT
public:
    TJacobsonClassAttributes(ERDPropertyHost &host, TEntity &entity, QWidget *parent = nullptr);

    TEntity &Entity;
    QListWidget *TypeListBox = nullptr;

protected:
    std::string TakeName() override;
    void ReadFields() override;
    void WriteFields() override;
    void FillNameList() override;
};

// "Relation Properties": the name and the inverse name.
class TRelationAttributes : public ClassDialogBase {
    Q_OBJECT
public:
    TRelationAttributes(ERDPropertyHost &host, TRelation &relation, QWidget *parent = nullptr);

    TRelation &Relation;
    QLineEdit *InverseEdit = nullptr;

protected:
    const char *NameSubject() const override { return "A relation name"; }
    void ReadFields() override;
    void WriteFields() override;
    void FillNameList() override;
};

// The dialog a class, entity or relation shape opens in the host's document: by the notation for
// a class or entity (Booch 5, Fusion 11, Jacobson 12, UML 26, the entity dialog otherwise), the
// relation dialog for a relation. Null for any other shape.
ClassDialogBase *MakeClassDialog(ERDPropertyHost &host, TDgmShape &shape, std::int16_t language,
                                 QWidget *parent = nullptr);
