#pragma once

#include <QDialog>

#include <cstdint>
#include <map>
#include <string>

class QCheckBox;
class QPushButton;
class QSpinBox;
class QTabWidget;
class TMultiCmd;
class TScreenDoc;

// "Document Defaults" of a screen document: the operation and browse switches, the grid (shown in
// eighths of an inch, kept in pixels: value div 9 and value x 9), the standard font, the caption
// defaults and the Table of Contents order. OK stores every control; the text of every object is
// fitted again only when the font's name or size really changed.
class TScreenDocumentDefaults : public QDialog {
    Q_OBJECT
public:
    explicit TScreenDocumentDefaults(QWidget *parent = nullptr);
    // The command re-fits the text when the font changed; without one nothing is re-fitted.
    void Init(TScreenDoc &document, TMultiCmd *command = nullptr);
    void OKBtnClick();
    void SortContentsByDiagramNumberCheckBoxClick();

    // A check box by its control name ("AutoEntryCheckBox" ...); null for an unknown name.
    QCheckBox *Box(const char *name) const;

    QTabWidget *Pages = nullptr;
    QSpinBox *GridSizeEdit = nullptr;
    QPushButton *FontButton = nullptr;
    QPushButton *CaptionDefaultsBtn = nullptr;
    QPushButton *OKBtn = nullptr;
    QPushButton *CancelBtn = nullptr;

    TScreenDoc *fDocument = nullptr;
    TMultiCmd *fCommand = nullptr;
    // The working copy of the standard font that "Standard Font" edits.
    std::string fTextFont;
    std::int16_t fTextSize = 0;

private:
    std::map<std::string, QCheckBox *> fBoxes;
};
