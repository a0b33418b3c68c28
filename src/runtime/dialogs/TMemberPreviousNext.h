#pragma once

#include <QPointer>
#include <cstdint>
#include <vector>

class QDialog;
class TDataDoc;

// Lets the detail dialog of a class member step to the previous or next member of the same class
// (its Up and Down buttons). The opening code loads the navigator, shows the dialog for the member,
// and while fPosition is not 0 after the dialog has closed shows it again for CurrentMember.
class TMemberPreviousNext {
public:
    // Member kinds, as the detail dialogs pass them.
    static constexpr std::int16_t kAttributes = 105;
    static constexpr std::int16_t kOperations = 103;
    static constexpr std::int16_t kProperties = 106;
    static constexpr std::int16_t kEvents = 100;

    // Dialog pages remembered across a step.
    static constexpr std::int16_t kGeneralPage = 1;
    static constexpr std::int16_t kCustomPage = 2;
    static constexpr std::int16_t kNotesPage = 3;

    void LoadMembers(TDataDoc *dictionary, std::int32_t memberId, std::int16_t memberKind);
    void FreeMembers();
    void AttachForm(QDialog *form);
    void GoPrevious(std::int16_t page);
    void GoNext(std::int16_t page);
    std::int16_t GetAction() const { return fAction; }
    std::int32_t CurrentMember() const;
    bool GetSaveOption() const;
    void SetSaveOption(bool on);

    // What the dialog needs to set up its Up and Down buttons.
    bool CanGoPrevious() const { return fPosition > 1; }
    bool CanGoNext() const { return fPosition < fCount; }

    std::vector<std::int32_t> fMembers; // entry IDs in the order of the class's text; empty = none
    std::int16_t fPosition = 0;
    std::int16_t fCount = 0;
    std::int16_t fCurrent = 0;
    QPointer<QDialog> fForm;
    std::int16_t fAction = 0;

private:
    void step(std::int16_t page, std::int16_t position);
};

// The one navigator of the open member dialog, or null.
extern TMemberPreviousNext *MemberNavigator;
