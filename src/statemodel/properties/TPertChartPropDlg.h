#pragma once

#include "statemodel/properties/StateAttributeDialogs.h"

#include <cstdint>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class TColorGrid;
class TSTDDoc;

// The smallest task number from 1 up that no other task of the current diagram has, and whether
// another task of the current diagram has the number.
std::int16_t NextFreeTaskNumber(TSTDDoc &document, const TDgmShape *edited);
bool TaskNumberUsed(TSTDDoc &document, const TDgmShape *edited, std::int16_t number);

// "Pert Chart Properties": a task's number, days, names, person, start and end dates (Choose Date
// works the end out from the start over work days and checks the person and the preceding tasks)
// and fill; a lane's displayed name and direction; the document's holidays, people and vacations
// (Holidays) and their month overview (Calendar).
class TPertChartPropDlg : public TSTDNameDialog {
    Q_OBJECT
public:
    explicit TPertChartPropDlg(QWidget *parent = nullptr);
    void OKBtnClick() override;
    void ChangeStateType();
    void ChooseDateClick();
    void FillColorGridMouseUp(int x, int y);
    // Holidays: "Holidays & Vacations" on the document's schedule; Calendar: the "Master Calendar".
    void HolidaysBtnClick();
    void CalendarBtnClick();
    // The Person list offers the schedule's named people, keeping the text typed there.
    void RebuildPersonEdit();
    // Cancel leaves the document's schedule as it was unless the dialog was already applied.
    void reject() override;

    QRadioButton *TaskRadio = nullptr;
    QRadioButton *LaneRadio = nullptr;
    QLineEdit *NumberEdit = nullptr;
    QLineEdit *DaysEdit = nullptr;
    QComboBox *PersonEdit = nullptr;
    QLineEdit *StartDateEdit = nullptr;
    QLineEdit *EndDateEdit = nullptr;
    QPushButton *ChooseDateBtn = nullptr;
    QPushButton *HolidaysBtn = nullptr;
    QPushButton *CalendarBtn = nullptr;
    QCheckBox *VerticalCheckBox = nullptr;
    TColorGrid *FillColorGrid = nullptr;
    QLabel *FillColorBtn = nullptr;

private:
    // Writes the dialog into the shape; false when the number was refused.
    void apply();
    QWidget *fTaskFields = nullptr;
};
