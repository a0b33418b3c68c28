#pragma once

#include "diagram/dialogs/TDocumentDefaultsDlg.h"

#include <map>
#include <string>

class QBoxLayout;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class TDgmShape;
class TERDCommand;
class TERDDoc;
class TMultiDoc;

// "Document Defaults" of a class or data model document: operation switches, presentation,
// default sizes (shown in eighths of an inch, kept in pixels: value div 9 and value x 9), UML
// display switches, SQL key notation and class member display. OK stores every control; sizes
// out of their range keep the old value and one message (the last refused size) is shown.
class TERDDocumentDefaults : public TDocumentDefaultsDlg {
    Q_OBJECT
public:
    explicit TERDDocumentDefaults(QWidget *parent = nullptr);

    void Init(TERDDoc &document, TERDCommand &command);
    // Stores the controls into the document; the dialog then closes with OK.
    void OKBtnClick() override;
    // Converts the document's shapes to UML; the caller has set the document's Method to 26.
    void SwitchMethods(TERDDoc &document, TERDCommand &command);

    // The dependencies among the class member boxes, run when one of them is clicked:
    // kind 0 attributes, 1 operations, 2 properties, 3 events; box 0 "Show", 1 access, 2 type.
    void MemberBoxClicked(int kind, int box);
    // The palette index a colour panel shows (0 for an unknown name) and sets.
    int PanelColor(const QString &name) const;
    void SetPanelColor(const QString &name, int index);

    QComboBox *DefaultLanguageComboBox = nullptr;
    QRadioButton *DoubleclickSpecBtn = nullptr;
    QRadioButton *DoubleclickPropertyBtn = nullptr;
    QLineEdit *ClassWidth = nullptr;
    QLineEdit *ClassHeight = nullptr;
    QLineEdit *RelationWidth = nullptr;
    QLineEdit *RelationHeight = nullptr;
    QLineEdit *ChildDgmWidth = nullptr;
    QLineEdit *ChildDgmHeight = nullptr;
    QPushButton *PresentationRulesBtn = nullptr;
    QRadioButton *AsterikRadioButton = nullptr;
    QRadioButton *PKFKRadioButton = nullptr;
    QRadioButton *KeyIconsRadioButton = nullptr;

    TERDDoc *fDocument = nullptr;
    TERDCommand *fCommand = nullptr;
    bool fOldDisplayInverseRelations = false;
    bool fOldConfineRelations = false;

private:
    QPushButton *addPanel(QBoxLayout *page, const char *name);
    void pickColor(QPushButton *panel);
    std::map<std::string, QPushButton *> fPanels;
};

// Converts one shape of a class model in an older notation to UML (the document's Method is
// already 26): classes, subdiagrams, structures and the heads, roles and styles of connections.
void ConvertShapeToUML(TMultiDoc &document, TDgmShape &shape);
