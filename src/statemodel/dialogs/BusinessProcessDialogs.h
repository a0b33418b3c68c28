#pragma once

#include "statemodel/dialogs/StateAttributeDialogs.h"

#include <array>
#include <cstdint>

class QLineEdit;
class QRadioButton;

// The relationships of a business process connection's end, in the order of their buttons.
enum class BPMRelationship {
    Association,
    Sequence,
    DataAssociation,
    MessageFlow,
    SequenceFlow,
    ConditionalFlow,
    DefaultFlow,
    ConversationLink,
    None // no button fits the head and style
};
// The button shown for an end's head on a line of the style.
BPMRelationship BPMHeadToChoice(std::int16_t head, std::int16_t lineStyle);
std::int16_t BPMChoiceToHead(BPMRelationship choice);
// The style the two ends' choices give: double for a conversation link, dotted for two
// associations or any data association or message flow, plain otherwise.
std::int16_t BPMLineStyle(BPMRelationship left, BPMRelationship right);

// "Business Process Model Connection": the name, a description (the text shown), the termination
// name and the relationship at each end. No name check, scope or dictionary take part.
class TBPMTransition : public TSTDNameDialog {
    Q_OBJECT
public:
    explicit TBPMTransition(QWidget *parent = nullptr);
    void OKBtnClick() override;

    QLineEdit *DescriptionEdit = nullptr;
    QLineEdit *TerminationName = nullptr;
    std::array<QRadioButton *, 8> LeftChoices{};
    std::array<QRadioButton *, 8> RightChoices{};

private:
    TTransition *fTransition = nullptr;
    std::int16_t fNameWidth = 0;
    std::int16_t fTerminationWidth = 0;
};
