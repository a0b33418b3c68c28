#pragma once

#include "runtime/records/QvTypes.h"

#include <QDialog>

#include <string>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTableWidget;
class TOBJDoc;

// Timing diagrams: the "Events and Time" grid that edits the current diagram's events and the look
// of its two axes, and "Object Event State", which sets the state each object is in at an event.

// Longest event name and time text an event item keeps.
constexpr int kEventNameChars = 50;
constexpr int kEventTimeChars = 40;

// "Events and Time". Closing without "Done" or "Object Event States" changes nothing.
class TEventsTimeDlg : public QDialog {
    Q_OBJECT
public:
    explicit TEventsTimeDlg(TOBJDoc &document);

    // Fills the pages from the document's current diagram (the rows "Event 1" and "Event 2" when
    // it has no events).
    void Init();
    void EnableBtns();
    void AddBtnClick();
    void RemoveBtnClick();
    void UpBtnClick();
    void DownBtnClick();
    void EventColorClick();
    void TimeColorClick();
    // "Done": the events and layout into the diagram, every object's states in step.
    void OKBtnClick();
    // Stores as "Done" does, then "Object Event State" for every object.
    void ObjectEventStateBtnClick();
    // Writes the pages into the diagram's list; false (nothing written, the cell shown) when a
    // position is not a whole number, which the list could not be read back with.
    bool StoreData();

    QTabWidget *PageControl = nullptr;
    QTableWidget *EventTimeGrid = nullptr;
    QPushButton *AddBtn = nullptr;
    QPushButton *RemoveBtn = nullptr;
    QPushButton *UpBtn = nullptr;
    QPushButton *DownBtn = nullptr;
    QLineEdit *EventPositionEdit = nullptr;
    QRadioButton *EventHorizontalRadio = nullptr;
    QRadioButton *EventVerticalRadio = nullptr;
    QCheckBox *EventCenteredCheckBox = nullptr;
    QPushButton *EventColor = nullptr;
    QLineEdit *TimePositionEdit = nullptr;
    QRadioButton *TimeHorizontalRadio = nullptr;
    QRadioButton *TimeVerticalRadio = nullptr;
    QCheckBox *TimeCenteredCheckBox = nullptr;
    QPushButton *TimeColor = nullptr;
    QPushButton *OKBtn = nullptr;
    QPushButton *ObjectEventStateBtn = nullptr;
    int fEventColorID = 1;
    int fTimeColorID = 1;

private:
    void setRow(int row, const std::string &event, const std::string &time, const std::string &position);
    void paintColors();
    TOBJDoc &fObjDoc;
};

// "Object Event State": the objects and events of the current diagram; a state chosen acts on the
// object at once.
class TObjEventStateDlg : public QDialog {
    Q_OBJECT
public:
    TObjEventStateDlg(TOBJDoc &document, const std::string &defaultObject);

    void BuildStateCombobox();
    void StateComboBoxChange();
    void OKBtnClick();

    QComboBox *ObjectComboBox = nullptr;
    QComboBox *EventComboBox = nullptr;
    QComboBox *StateComboBox = nullptr;
    QPushButton *OKBtn = nullptr;

private:
    TOBJDoc &fObjDoc;
    bool fHandling = true;
};

// The press on the "Event" or "Time" label of a Timing diagram: opens "Events and Time" and
// answers true; false for a press anywhere else or another view.
bool TimingAxisPress(TOBJDoc &document, SPoint point);
// Runs "Object Event State" for the document (through the object dialogs' runner).
void ShowObjectEventStates(TOBJDoc &document, const std::string &defaultObject);
