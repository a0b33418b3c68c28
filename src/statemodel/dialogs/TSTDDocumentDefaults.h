#pragma once

#include "runtime/records/QvTypes.h"

#include <QDialog>

#include <cstdint>
#include <map>
#include <string>

class QCheckBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;
class TMultiCmd;
class TSTDDoc;

// "Document Defaults" of a state model: the method, the editor's switches, which windows the
// document shows, the grid, the standard font and the default sizes of new states and subdiagrams
// (shown in eighths of an inch, kept in pixels). A change of method re-types and re-sizes every
// state once the user agreed; nothing here can be undone.
class TSTDDocumentDefaults : public QDialog {
    Q_OBJECT
public:
    explicit TSTDDocumentDefaults(QWidget *parent = nullptr);
    void Init(TSTDDoc &document, TMultiCmd &command);
    void OKBtnClick();
    void NamesClingToLinesCheckBoxClick();
    void SortContentsByDiagramNumberCheckBoxClick();

    // A check box by its control name ("AutoEntryCheckBox" ...); null for an unknown name.
    QCheckBox *Box(const char *name) const;
    // A size box by its setting ("StateWidth" ...); null for an unknown name.
    QLineEdit *SizeField(const char *setting) const;

    // The method retypes every state of the document and resets what depends on the method; the
    // document's Method already holds the new code.
    static void ApplyMethodChange(TSTDDoc &document, TMultiCmd &command);
    static bool HasStateShapes(TSTDDoc &document);
    // The method code of a row of the method list, and the row of a code (0 for an unknown one).
    static std::int16_t MethodOfRow(int row);
    static int RowOfMethod(std::int16_t method);

    QTabWidget *Pages = nullptr;
    QListWidget *MethodListBox = nullptr;
    QRadioButton *DiagramRadio = nullptr;
    QRadioButton *TableRadio = nullptr;
    QRadioButton *BothWindowsRadio = nullptr;
    QSpinBox *GridSizeEdit = nullptr;
    QPushButton *FontButton = nullptr;
    QPushButton *CaptionDefaultsBtn = nullptr;
    QPushButton *OKBtn = nullptr;
    QPushButton *CancelBtn = nullptr;

    TSTDDoc *fDocument = nullptr;
    TMultiCmd *fCommand = nullptr;
    std::int16_t fWasMethod = 0;
    bool fOldConfineObjects = false;
    std::string fTextFont;
    std::int16_t fTextSize = 0;

private:
    void applySettings();
    void moveStateNames(bool centred);
    MessageNumber applySizes();

    std::map<std::string, QCheckBox *> fBoxes;
    std::map<std::string, QLineEdit *> fSizes;
    std::map<std::string, QString> fShownSizes;
};

// Flips the document's transition smoothing and re-draws the arrows of every transition.
void ToggleTransitionSmoothing(TSTDDoc &document);
