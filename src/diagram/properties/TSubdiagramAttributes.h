#pragma once

#include <QDialog>

class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QSpinBox;
class TAttrCmd;
class TPageShape;

// "Subdiagram Properties": a subdiagram shape's name, number, explosion target, style and
// stereotype. For the collapse's own command (892) the explosion choice is hidden and the shape
// explodes to a new diagram.
class TSubdiagramAttributes : public QDialog {
    Q_OBJECT
public:
    explicit TSubdiagramAttributes(QWidget *parent = nullptr);

    void FormCreate();
    void StereotypeButtonClick();
    void OKBtnClick();

    QLineEdit *EntryName = nullptr;
    QSpinBox *NumberSpinEdit = nullptr;
    QGroupBox *ExplodeGroupBox = nullptr;
    QListWidget *DgmListBox = nullptr;
    QLabel *OldDiagramTitle = nullptr;
    QRadioButton *StandardRadioButton = nullptr, *PackageRadioButton = nullptr;
    QRadioButton *AggregateRadioButton = nullptr, *ComponentRadioButton = nullptr;
    QPushButton *StereotypeButton = nullptr;
    QLabel *StereotypeLabel = nullptr;

private:
    TAttrCmd *fCommand = nullptr;
    TPageShape *fShape = nullptr;
};

// The explosion kind a subdiagram shape takes in a document of this type (5 class and
// entity-relationship, 6 state, 7 task, 8 object), 0 for other kinds.
std::int16_t SubdiagramExplosionKind(const std::string &fileType);
