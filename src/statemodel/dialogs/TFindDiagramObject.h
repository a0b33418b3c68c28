#pragma once

#include <QDialog>

#include <cstdint>
#include <string>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class TMultiDoc;

// "Find Diagram Object": the text the Find command of every diagram looks for, whether it is
// matched against the entry name or the displayed name, wholly or in part, and the kind of object
// ("Object Type"). The state table window uses it as "Find Cell" for the text alone.
class TFindDiagramObject : public QDialog {
    Q_OBJECT
public:
    explicit TFindDiagramObject(QWidget *parent = nullptr);

    // Fills the dialog from the program's last find text and the document's find settings.
    void Init(TMultiDoc &document, const std::string &lastFindText);
    void TypeBtnClick();
    // Stores the text (at most 255 characters) in `lastFindText` and, when opened for a document,
    // the document's find settings (neither undoable nor a change of the document).
    void OKBtnClick(std::string &lastFindText);
    // The dialog as "Find Cell": no document and no object type.
    void UseForCells(const std::string &lastFindText);

    // The object type code "Shape Type" opens on, for a stored code; the code a choice is stored
    // as in a document of the given file type.
    static std::int16_t ShapeTypeShown(std::int16_t code);
    static std::int16_t ShapeTypeStored(std::int16_t choice, const std::string &fileType);

    QLineEdit *Edit = nullptr;
    QRadioButton *NameRadioButton = nullptr;
    QRadioButton *DisplayedRadioButton = nullptr;
    QRadioButton *WholeRadioButton = nullptr;
    QRadioButton *PartialRadioButton = nullptr;
    QPushButton *TypeBtn = nullptr;
    QPushButton *OKBtn = nullptr;
    QPushButton *CancelBtn = nullptr;

    TMultiDoc *fDocument = nullptr;
    std::int16_t fShapeType = 0;
};

// The "Find Diagram Object" dialog for a document: true after OK, with the settings stored.
bool FindDiagramObjectDialog(TMultiDoc &document, std::string &lastFindText);
// "Find Cell": the text is stored in `lastFindText` whether or not OK was pressed; true after OK.
bool FindCellDialog(std::string &lastFindText);
