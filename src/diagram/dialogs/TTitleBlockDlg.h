#pragma once

#include "app/options/TitleBlock.h"
#include "platform/FilePath.h"

#include <QDialog>

#include <array>
#include <string>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTableWidget;
class TMultiDoc;

// "Title Block": edits a copy of a document's title block with a live sample; "Done" writes the
// copy back into the document, "Cancel" leaves the document's block as it was. The block can be
// exported to and imported from the option file or a title block file.
class TTitleBlockDlg : public QDialog {
    Q_OBJECT
public:
    explicit TTitleBlockDlg(QWidget *parent = nullptr);

    // With a document: copies its title block into the working record first. With null: fills
    // the controls again from the working record (after an import).
    void Init(TMultiDoc *document);
    void RedrawSample();

    // Loads a picture file (.bmp, .gif, .jpg) as the block's picture; error 2836 when it cannot
    // be read (the record unchanged).
    bool LoadPicture(const platform::FilePath &path);
    // Export and import without their small dialog: the option file's block or a file.
    bool Export(bool preferenceFile, const platform::FilePath &path);
    bool Import(bool preferenceFile, const platform::FilePath &path);
    // Applies the "Stretch" box: checked gives margins 0, unchecked -1 for bottom and right.
    void StretchChanged(bool checked);
    void SetRowCount(int rows);
    void SetColumnCount(int row, int columns);
    void SetCellKind(int row, int column, int kind);

    struct CellControls {
        QSpinBox *Width = nullptr;
        QComboBox *Kind = nullptr;
        QLabel *FieldLabel = nullptr;
        QComboBox *Field = nullptr;
        QLineEdit *Text = nullptr;
        QPushButton *Style = nullptr;
    };
    struct RowControls {
        QGroupBox *Group = nullptr;
        QSpinBox *Height = nullptr;
        std::array<QRadioButton *, 3> Columns{};
        std::array<CellControls, 3> Cells{};
    };

    QLabel *PaperSizeLabel = nullptr;
    QTableWidget *FieldGrid = nullptr;
    std::array<QRadioButton *, 4> RowRadios{}; // Row0 "No Rows" ... Row3
    std::array<RowControls, 3> Rows{};
    QRadioButton *NoneRadio = nullptr;
    QRadioButton *LeftSideRadio = nullptr;
    QRadioButton *RightSideRadio = nullptr;
    QSpinBox *PictureWidth = nullptr;
    QPushButton *ImageBtn = nullptr;
    QSpinBox *PictureMarginL = nullptr;
    QSpinBox *PictureMarginT = nullptr;
    QSpinBox *PictureMarginB = nullptr;
    QSpinBox *PictureMarginR = nullptr;
    // The captions of the bottom and right margins, shown and hidden with their boxes.
    QLabel *PictureMarginBLabel = nullptr;
    QLabel *PictureMarginRLabel = nullptr;
    QCheckBox *StretchCheckBox = nullptr;
    QRadioButton *EachPageRadio = nullptr;
    QRadioButton *OnePerDiagramRadio = nullptr;
    QCheckBox *FramePageCheckBox = nullptr;
    QCheckBox *FrameDiagramCheckBox = nullptr;
    std::array<QRadioButton *, 4> PositionRadios{}; // TopLeft, TopRight, BottomLeft, BottomRight
    QPushButton *ColorBtn = nullptr;
    QPushButton *ExportBtn = nullptr;
    QPushButton *ImportBtn = nullptr;
    QPushButton *OKBtn = nullptr;
    QPushButton *CancelBtn = nullptr;
    QLabel *Sample = nullptr;

    TitleBlockRec fTitleBlock;
    TMultiDoc *fDoc = nullptr;
    bool fCtrlEnabled = false;
    platform::FilePath fFileName; // the title block file chosen last

private:
    void build();
    void connectHandlers();
    void refillFieldBoxes();
    void gridEdited();
    void editCellStyle(int row, int column);
    void chooseImage();
    void chooseColour();
    void exportClicked();
    void importClicked();
    void showColour();
    void showRows();
};

// Opens the dialog on the document; true when it ended with "Done" (the document's title block
// replaced and its view redrawn). The caller counts the change.
bool RunTitleBlockDialog(TMultiDoc &document);
