#pragma once

#include <QDialog>

#include <array>
#include <cstdint>

class ERDPropertyHost;
class QCheckBox;
class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;
class QTabWidget;
class TEntity;
class TERDDoc;

// "Class Presentation": how one class shows its members (suppressed, normal, customized with the
// members chosen one by one, description, the two key views of data models, or a named rule) and
// whether it keeps its size. OK writes the class and the host's new values, so that the
// properties command can undo it; Cancel writes nothing. In a data model only the "Attributes"
// page can show.
class TClassPresentationDlg : public QDialog {
    Q_OBJECT
public:
    TClassPresentationDlg(ERDPropertyHost &host, TEntity &entity, QWidget *parent = nullptr);

    void PresentationClick();
    void RulesComboBoxChange();
    void PresentationRulesBtnClick();
    void ListClick(QListWidget *list, int row);
    void ShowAllClick();
    void HideAllClick();
    void OKBtnClick();

    // Presentation codes of the six buttons: 1 to 6.
    static constexpr int kButtonCount = 6;

    ERDPropertyHost &Host;
    TEntity &Entity;
    QLabel *ClassNameLabel = nullptr;
    std::array<QRadioButton *, kButtonCount> PresentationBtn{};
    QRadioButton *RulesBtn = nullptr;
    QComboBox *RulesComboBox = nullptr;
    QPushButton *PresentationRulesBtn = nullptr;
    QTabWidget *PageControl = nullptr;
    // Attributes, operations, properties, events.
    std::array<QWidget *, 4> Pages{};
    std::array<QListWidget *, 4> Lists{};
    QPushButton *ShowAllBtn = nullptr;
    QPushButton *HideAllBtn = nullptr;
    QCheckBox *AutoSizeOverride = nullptr;
    QPushButton *OKBtn = nullptr;
    QPushButton *CancelBtn = nullptr;

private:
    void fillLists();
    void fillRuleCombo();
    TERDDoc *document() const;

    bool fFilling = false;
};
