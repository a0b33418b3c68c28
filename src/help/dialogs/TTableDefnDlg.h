#pragma once

#include "help/model/HelpDocument.h"

#include <QDialog>
#include <QPoint>

#include <functional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QScrollArea;
class QSpinBox;
class QWidget;

// "Table Definition": one table on a working copy, with its rows and cells and a live preview.
// Nothing reaches the document before OK.
class TTableDefnDlg : public QDialog {
    Q_OBJECT
public:
    explicit TTableDefnDlg(HelpDocument &doc, QWidget *parent = nullptr);

    // Copies table `number` into the working copy and shows its cell (1, 1).
    void Load(int number);
    const TableRec &workingCopy() const { return m_table; }
    int currentRow() const { return m_row; }
    int currentColumn() const { return m_column; }

    // Who opens the image library and "Get Properties From" (tests answer them). The library gets
    // the preselection and gives true with a chosen number; the properties chooser gives true with
    // a cell and the three exclusions.
    void setLibraryChooser(std::function<bool(int &)> chooser) { m_library = std::move(chooser); }
    struct CellChoice {
        int row = 0, column = 0;
        bool excludeAction = false, excludeText = false, excludePicture = false;
    };
    void setCellChooser(std::function<bool(const TableRec &, CellChoice &)> chooser)
    {
        m_cellChooser = std::move(chooser);
    }

    void AddRowBtnClick();
    void InsertRowBtnClick();
    void DeleteRowBtnClick();
    void AddColumnBtnClick();
    void InsertColumnBtnClick();
    void DeleteColumnBtnClick();
    void RowListBoxClick();
    void ColumnListBoxClick();
    void TableImageMouseDown(QPoint point, bool doubleClick);
    void ImageBtnClick();
    void CellPropertiesBtnClick();
    void OkBtnClick();
    // A cell control changed: the cell is stored and the preview drawn again.
    void ColumnEditingChange();
    // A table margin or colour changed.
    void TableChange();
    void TextRadioClick();
    void PictureRadioClick();
    void WindowsFontEditChange();
    void WindowsSizeEditChange();

    QLineEdit *TitleEdit = nullptr;
    QSpinBox *TopMargin = nullptr;
    QSpinBox *LeftMargin = nullptr;
    QSpinBox *BottomMargin = nullptr;
    QSpinBox *RightMargin = nullptr;
    QComboBox *BackgroundColorComboBox = nullptr;
    QComboBox *BorderColorComboBox = nullptr;
    QRadioButton *LeftRadio = nullptr;
    QRadioButton *CenterRadio = nullptr;
    QRadioButton *RightRadio = nullptr;
    QSpinBox *RowHeightEdit = nullptr;
    QListWidget *RowListBox = nullptr;
    QListWidget *ColumnListBox = nullptr;
    QPushButton *AddRowBtn = nullptr;
    QPushButton *InsertRowBtn = nullptr;
    QPushButton *DeleteRowBtn = nullptr;
    QPushButton *AddColumnBtn = nullptr;
    QPushButton *InsertColumnBtn = nullptr;
    QPushButton *DeleteColumnBtn = nullptr;
    QGroupBox *RowColGroupBox = nullptr;
    QSpinBox *ColumnWidth = nullptr;
    QComboBox *ActionComboBox = nullptr;
    QRadioButton *TextRadio = nullptr;
    QRadioButton *PictureRadio = nullptr;
    QComboBox *CellColorComboBox = nullptr;
    QPlainTextEdit *Memo = nullptr;
    QCheckBox *BoldCheckBox = nullptr;
    QCheckBox *WrapCheckBox = nullptr;
    QComboBox *TextColorComboBox = nullptr;
    QGroupBox *HorizontalGroup = nullptr;
    QRadioButton *HLeftRadio = nullptr;
    QRadioButton *HCenterRadio = nullptr;
    QRadioButton *HRightRadio = nullptr;
    QGroupBox *VerticalGroup = nullptr;
    QRadioButton *VTopRadio = nullptr;
    QRadioButton *VCenterRadio = nullptr;
    QRadioButton *VBottomRadio = nullptr;
    QComboBox *WindowsFontEdit = nullptr;
    QComboBox *WindowsSizeEdit = nullptr;
    QLineEdit *MacintoshFontEdit = nullptr;
    QLineEdit *MacintoshSizeEdit = nullptr;
    QWidget *FontPanel = nullptr; // the four font and size controls with their labels
    QSpinBox *CellTopEdit = nullptr;
    QSpinBox *CellLeftEdit = nullptr;
    QSpinBox *CellBottomEdit = nullptr;
    QSpinBox *CellRightEdit = nullptr;
    QPushButton *ImageBtn = nullptr;
    QCheckBox *ImageStretchCheckBox = nullptr;
    QPushButton *CellPropertiesBtn = nullptr;
    QScrollArea *TableScrollBox = nullptr;
    QLabel *TableImage = nullptr;
    QPushButton *TableDefnBtn = nullptr; // OK
    QPushButton *CancelBtn = nullptr;

private:
    void showCell();
    void storeCell();
    void runTableCommand(bool storeFirst, int rows, const std::function<bool()> &command);
    void storeTable();
    void setButtons();
    void redraw();
    void fillColumns();
    void pictureLayout(bool picture);

    HelpDocument &m_doc;
    TableRec m_table;
    int m_number = 0;
    int m_row = 1;
    int m_column = 1;
    bool m_guard = false;
    std::function<bool(int &)> m_library;
    std::function<bool(const TableRec &, CellChoice &)> m_cellChooser;
};

// Edits table `number` of the document; true on OK, with the table replaced.
bool EditHelpTable(HelpDocument &doc, int number);
