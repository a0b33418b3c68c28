/*
 * Configures the shared member detail frame for properties and events, without the data type
 * controls, and chooses the caption from the entry's name.
 */
#include "entrydialogs/members/TPropEventDtlDlg.h"

#include <QComboBox>
#include <QPushButton>

TPropEventDtlDlg::TPropEventDtlDlg(QWidget *parent) : TMemberDetailDlg(parent)
{
    setObjectName("TPropEventDtlDlg");
    Setup setup;
    setup.captionPrefix = "Event Details: ";
    setup.notes = kOperationNotes; // properties too: both take the operation notes template
    setup.fitCaption = true;
    setup.dataType = false;
    setup.templateReplacesAll = false;
    setup.focusOnGeneral = false;
    Configure(setup);
    StereotypesButton->setFocus();
}

std::string TPropEventDtlDlg::CaptionPrefix(const std::string &entryName) const
{
    // The $ may stand anywhere in the name: A$B gives the property caption, AB the event one.
    return entryName.find('$') != std::string::npos ? "Property Details: " : "Event Details: ";
}
