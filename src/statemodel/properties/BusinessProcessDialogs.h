#pragma once

#include "runtime/records/QvTypes.h"
#include "statemodel/properties/StateAttributeDialogs.h"

#include <array>
#include <cstdint>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class TColorGrid;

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

// The six kinds of business process shapes: each a radio button and a list whose row is added to
// the kind's base code.
struct BPMKind {
    const char *caption;
    std::int16_t base;
    int rows;
};
const std::array<BPMKind, 6> &BPMKinds();
// The kind (0-5) and row of a state type; -1 for a type of none of them.
int BPMKindOfType(std::int16_t stateType, int &row);
// A pool is at least 200 pixels high and wide: the extent grows down and to the right.
SRect GrownPoolExtent(const SRect &extent);

// "Business Process Model Properties": names, the kind and its row, the activity marker, "No Fill",
// border and fill colour grids, a clone list, the lanes or participants of pools and activities,
// and on its "Child Diagram" page the child diagram.
class TBPMStateDlg : public TSTDNameDialog {
    Q_OBJECT
public:
    explicit TBPMStateDlg(QWidget *parent = nullptr);
    void OKBtnClick() override;
    void TypeRadioClick();
    void BorderColorGridMouseUp(int x, int y);
    void FillColorGridMouseUp(int x, int y);
    void CloneListBoxChange(int row);
    void LaneBtnClick();
    void DgmListBoxClick();

    std::array<QRadioButton *, 6> KindRadios{};
    std::array<QComboBox *, 6> KindLists{};
    QComboBox *MarkerComboBox = nullptr;
    QCheckBox *TransparentCheckBox = nullptr;
    TColorGrid *BorderColorGrid = nullptr;
    TColorGrid *FillColorGrid = nullptr;
    QLabel *BorderColorBtn = nullptr;
    QLabel *FillColorBtn = nullptr;
    QComboBox *CloneListBox = nullptr;
    QPushButton *LaneBtn = nullptr;
    QListWidget *DgmListBox = nullptr;

private:
    void showKind(std::int16_t stateType);
    int checkedKind() const;
};
