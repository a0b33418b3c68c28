/*
 * Passes the calls of control texts on to the help window. The window is held by reference and not
 * owned, so it must outlive this object; THelpForm makes the object for itself and keeps it.
 */
#pragma once

#include "help/control/HelpControl.h"

#include <QString>

#include <string>

class THelpForm;

// THelpForm as the control texts drive it.
class HelpFormControl : public HelpControlWindow {
public:
    explicit HelpFormControl(THelpForm &form) : m_form(form) {}
    void showWindow() override;
    void hideWindow() override;
    void setCaption(const QString &caption) override;
    void setCoordinate(Coordinate which, int pixels) override;
    void openHelpFile(const QString &name, const std::string &topicID) override;
    void selectTopicByID(const std::string &id) override;
    void reloadParameters() override;
    QString fileName() const override;
    std::string currentTopicID() const override;

private:
    // Bound at construction and never replaced.
    THelpForm &m_form;
};
