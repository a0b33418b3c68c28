#pragma once

#include "help/markup/HelpTagProperties.h"

#include <QDialog>
#include <QString>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QWidget;

// "List Item Definition": the properties of a list-item tag: the bullet and its colour, the
// background, the blank space around the item, and the three texts (heading, the text after it,
// and the body lines) with their styles and colours.
//
// The three texts are edited as Windows-1252 text, so a character outside that code page comes
// back as "?"; the body's line breaks are kept in the tag as "|".
class TListItemDefnDlg : public QDialog {
    Q_OBJECT
public:
    explicit TListItemDefnDlg(QWidget *parent = nullptr);

    void Fill(const ListProperties &properties);
    ListProperties Read() const;

    QRadioButton *NoneRadio = nullptr;
    QRadioButton *DotRadio = nullptr;
    QRadioButton *BoxRadio = nullptr;
    QRadioButton *CheckRadio = nullptr;
    QRadioButton *BarRadio = nullptr;
    QRadioButton *PlusRadio = nullptr;
    QComboBox *BulletColorComboBox = nullptr;
    QComboBox *BackgroundColorComboBox = nullptr;
    QCheckBox *LeadingBlankCheckBox = nullptr;
    QCheckBox *InsideBlankCheckBox = nullptr;
    QCheckBox *TrailingBlankCheckBox = nullptr;
    QLineEdit *Text1Edit = nullptr;
    QCheckBox *Bold1CheckBox = nullptr;
    QCheckBox *Italic1CheckBox = nullptr;
    QComboBox *Color1ComboBox = nullptr;
    QLineEdit *Text2Edit = nullptr;
    QCheckBox *Bold2CheckBox = nullptr;
    QCheckBox *Italic2CheckBox = nullptr;
    QComboBox *Color2ComboBox = nullptr;
    QPlainTextEdit *Text3Edit = nullptr;
    QCheckBox *Bold3CheckBox = nullptr;
    QCheckBox *Italic3CheckBox = nullptr;
    QComboBox *Color3ComboBox = nullptr;
    QPushButton *OKBtn = nullptr;
    QPushButton *CancelBtn = nullptr;
};

// The list-item command's dialog: fills "List Item Definition" from the record and writes it back
// on OK. The topic editor hands it to EditListProperties.
class ListItemDefinitionDialog : public ListPropertiesDialog {
public:
    bool run(ListProperties &properties) override;
};
