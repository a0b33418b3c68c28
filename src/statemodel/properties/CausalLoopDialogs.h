#pragma once

#include "statemodel/properties/StateAttributeDialogs.h"

#include <array>
#include <string>

class QLabel;
class QLineEdit;
class QRadioButton;
class QSpinBox;
class QToolButton;

// The twelve link types of causal loop diagrams, in the order of their buttons; a link keeps the
// name as its action text.
const std::array<const char *, 12> &CausalLinkTypeNames();

// "Causal Loop State": names and the kind of variable (Objective, Subjective, Unbordered).
class TCausalLoopStateDlg : public TSTDNameDialog {
    Q_OBJECT
public:
    explicit TCausalLoopStateDlg(QWidget *parent = nullptr);
    void OKBtnClick() override;

    QRadioButton *ObjectiveRadio = nullptr;
    QRadioButton *SubjectiveRadio = nullptr;
    QRadioButton *UnborderedRadio = nullptr;
};

// "Causal Loop Transition": names, the link type, its direction and the sequence number the
// simulation runs the links in. A link not yet numbered gets its polarity box placed above the
// middle of the line as the dialog opens.
class TCausalLoopTransitionDlg : public TSTDNameDialog {
    Q_OBJECT
public:
    explicit TCausalLoopTransitionDlg(QWidget *parent = nullptr);
    void OKBtnClick() override;
    void TypeBtnClick(int type);

    QLineEdit *TerminationName = nullptr;
    QRadioButton *LeftRadio = nullptr;
    QRadioButton *RightRadio = nullptr;
    std::array<QToolButton *, 12> TypeButtons{};
    QLabel *TypeLabel = nullptr;
    QSpinBox *SequenceEdit = nullptr;

private:
    TTransition *fTransition = nullptr;
};

// The relationship shown for a line end's head in activity and use case diagrams, and back.
enum class ActivityRelationship { Association, Generalization, Transition, ObjectFlow, Aggregation };
ActivityRelationship ActivityHeadToChoice(std::int16_t head, std::int16_t lineStyle);
std::int16_t ActivityChoiceToHead(ActivityRelationship choice);
// The line style the two ends' choices give: the right end's Transition or Object Flow decides,
// else the left end's; plain (1511) when neither is one.
std::int16_t ActivityLineStyle(ActivityRelationship left, ActivityRelationship right);

// "Transition Properties" of activity and use case diagrams: the name, a description (the text
// shown), the termination name and the relationship at each end. No name check, scope or
// dictionary take part.
class TActivityTransitionAttributes : public TSTDNameDialog {
    Q_OBJECT
public:
    explicit TActivityTransitionAttributes(QWidget *parent = nullptr);
    void OKBtnClick() override;

    QLineEdit *DescriptionEdit = nullptr;
    QLineEdit *TerminationName = nullptr;
    std::array<QRadioButton *, 5> LeftChoices{};
    std::array<QRadioButton *, 5> RightChoices{};

private:
    TTransition *fTransition = nullptr;
    std::int16_t fNameWidth = 0;
    std::int16_t fTerminationWidth = 0;
};
