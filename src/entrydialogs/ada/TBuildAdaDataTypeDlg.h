#pragma once

#include "entrydialogs/ada/AdaTypeDefinition.h"

#include <QDialog>

#include <cstdint>
#include <string>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QMenu;
class QRadioButton;
class QTabWidget;
class QTableWidget;
class TDataDoc;

// "Build Data Type": the type definition of an Ada type attribute, built from the Simple, Record
// and Array pages and read back into them. The grids start with their usual rows and grow when a
// definition has more, so that OK never shortens what was read.
class TBuildAdaDataTypeDlg : public QDialog {
    Q_OBJECT
public:
    explicit TBuildAdaDataTypeDlg(QWidget *parent = nullptr);

    // Fills the pages from the definition; a definition that cannot be read to its end shows
    // message 2774 and keeps what was read.
    void Init(TDataDoc &dictionary, const std::string &definition, std::int32_t entryID, bool isPublic);
    // Builds the definition from the active page; the caller reads Definition() after OK.
    void OKBtnClick();
    void TypesBtnClick();
    const std::string &Definition() const { return fDefinition; }

    // The pages' contents, and the pages filled from one.
    AdaTypeDefinition Collect() const;
    void Fill(const AdaTypeDefinition &definition);

    QTabWidget *PageControl = nullptr;
    QWidget *SimpleTab = nullptr;
    QWidget *RecordTab = nullptr;
    QWidget *ArrayTab = nullptr;
    QRadioButton *SimpleNoneRadio = nullptr;
    QRadioButton *SimpleSubtypeRadio = nullptr;
    QRadioButton *SimpleNewRadio = nullptr;
    QRadioButton *SimpleAccessRadio = nullptr;
    QRadioButton *SimpleAccessAllRadio = nullptr;
    QRadioButton *SimplePrivateRadio = nullptr;
    QRadioButton *SimpleLimitedPrivateRadio = nullptr;
    QComboBox *SubTypeComboBox = nullptr;
    QTableWidget *EnumerationStringGrid = nullptr;
    QLineEdit *DeltaEdit = nullptr;
    QLineEdit *DigitsEdit = nullptr;
    QLineEdit *RangeEdit = nullptr;
    QLineEdit *ModEdit = nullptr;
    QTableWidget *DiscriminantsStringGrid = nullptr;
    QTableWidget *ComponentsStringGrid = nullptr;
    QRadioButton *RecordNoneRadio = nullptr;
    QRadioButton *RecordPrivateRadio = nullptr;
    QRadioButton *RecordLimitedPrivateRadio = nullptr;
    QTableWidget *ArrayStringGrid = nullptr;
    QComboBox *ArrayTypeComboBox = nullptr;
    QCheckBox *AliasedCheckBox = nullptr;
    QRadioButton *ArrayNoneRadio = nullptr;
    QRadioButton *ArrayPrivateRadio = nullptr;
    QRadioButton *ArrayLimitedPrivateRadio = nullptr;
    QMenu *DataTypePopupMenu = nullptr;

public:
    // After a text that could not be read to its end: whether the user lets the built text replace
    // it (the question is asked once OK is pressed; No closes the dialog keeping the old text).
    bool ConfirmReplace();
    bool ReadCompletely() const { return fComplete; }

private:
    bool fComplete = true;
    void fillTypeLists();
    void showTypeMenu(QTableWidget *grid, const QPoint &at);

    TDataDoc *fDocument = nullptr;
    std::int32_t fID = 0;
    bool fPublic = true;
    std::string fDefinition;
};

// Shows the dialog on a definition; the built text on OK, nothing on Cancel.
bool EditAdaTypeDefinition(TDataDoc &dictionary, std::int32_t entryID, bool isPublic, std::string &definition);
