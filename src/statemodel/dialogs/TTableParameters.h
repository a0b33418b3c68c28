#pragma once

#include "statemodel/tables/TCell.h"

#include <QDialog>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QSpinBox;
class TSTDDoc;

// The "Table Parameters" dialog of the current state table: its number, title and namespace, its
// size in cells, its layout and the widths of its column groups. A new layout applies at once (its
// headings are rewritten); Cancel puts the old layout, its column groups and its heading row back.
class TTableParameters : public QDialog {
    Q_OBJECT
public:
    explicit TTableParameters(QWidget *parent = nullptr);
    ~TTableParameters() override;

    void Init(TSTDDoc &document);
    void UpdateColumnControls();
    // Stores what the dialog shows into the table; false when it stopped at an error (the
    // message is shown).
    bool OKBtnClick();
    void CancelBtnClick();
    void TableTypeListBoxClick();

    QLineEdit *DgmNumber = nullptr;
    QLineEdit *DgmTitle = nullptr;
    QComboBox *DefaultNamespaceComboBox = nullptr;
    QSpinBox *HorzSpinEdit = nullptr;
    QSpinBox *VertSpinEdit = nullptr;
    QListWidget *TableTypeListBox = nullptr;
    QSpinBox *InputSpinEdit = nullptr;
    QSpinBox *OutputSpinEdit = nullptr;
    QSpinBox *ProcessesSpinEdit = nullptr;
    QCheckBox *ScaleTableCheckBox = nullptr;

private:
    std::int16_t chosenLayout() const;

    TSTDDoc *fDocument = nullptr;
    std::int16_t fOldCellH = 0;
    std::int16_t fOldCellV = 0;
    std::int16_t fWasTableType = 0;
    // What Cancel brings back after a layout change: the column markers and the heading row.
    std::array<std::int16_t, 10> fWasMarkers{};
    std::vector<std::unique_ptr<TCell>> fWasHeadingRow;
    QLabel *fInputsLabel = nullptr;
    QLabel *fOutputsLabel = nullptr;
    QLabel *fProcessesLabel = nullptr;
};

// The dialog on the document's current table, modally (through the state model's dialog runner);
// the table window is refreshed afterwards. True when it was closed with OK.
bool RunTableParameters(TSTDDoc &document);
