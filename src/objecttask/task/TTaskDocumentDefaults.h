#pragma once

#include "runtime/records/QvTypes.h"

#include <QDialog>

#include <cstdint>
#include <map>
#include <string>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;
class TTaskCommand;
class TTaskDoc;

// "Document Defaults" of a task document: the operation switches, the presentation switches, the
// grid and the default sizes of new shapes (shown in eighths of an inch, kept in pixels: value
// div 9 and value x 9), the standard font and the caption defaults. OK stores every control; a
// size outside its range keeps the old value and the last refused size's message is shown once
// everything else was stored.
class TTaskDocumentDefaults : public QDialog {
    Q_OBJECT
public:
    explicit TTaskDocumentDefaults(QWidget *parent = nullptr);
    void Init(TTaskDoc &document, TTaskCommand &command);
    // Stores the controls into the document.
    void OKBtnClick();
    void NamesClingToLinesCheckBoxClick();
    void SortContentsByDiagramNumberCheckBoxClick();

    // A check box by its control name ("AutoEntryCheckBox" ...); null for an unknown name.
    QCheckBox *Box(const char *name) const;
    // A size field by its setting's name ("TaskWidth" ...); null for an unknown name.
    QLineEdit *SizeField(const char *setting) const;

    QTabWidget *Pages = nullptr;
    QSpinBox *GridSizeEdit = nullptr;
    QPushButton *FontButton = nullptr;
    QPushButton *CaptionDefaultsBtn = nullptr;
    QPushButton *OKBtn = nullptr;
    QPushButton *CancelBtn = nullptr;

    TTaskDoc *fDocument = nullptr;
    TTaskCommand *fCommand = nullptr;
    bool fOldConfineObjects = false;
    std::string fTextFont;
    std::int16_t fTextSize = 0;

private:
    std::map<std::string, QCheckBox *> fBoxes;
    std::map<std::string, QLineEdit *> fSizes;
    std::map<std::string, QString> fShownSizes;
};

// The size fields in the order OK reads them, with their ranges (pixels) and messages.
struct TaskSizeField {
    const char *setting; // the TaskSettingsRec field, also the field's name
    std::int16_t minimum;
    std::int16_t maximum;
    MessageNumber message;
};
const TaskSizeField *TaskSizeFields(std::size_t &count);
