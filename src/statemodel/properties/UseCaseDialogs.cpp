#include "statemodel/properties/UseCaseDialogs.h"

#include "diagram/properties/PropertyDialogParts.h"
#include "runtime/records/CodeTables.h"
#include "runtime/dialogs/DialogButtons.h"
#include "shapes/states/TState.h"
#include "statemodel/window/TSTDAttrCmd.h"
#include "statemodel/document/TSTDDoc.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

constexpr std::int16_t kUseCaseProcessEntry = 9;
constexpr std::int16_t kExternalEntityEntry = 11;

bool useCaseKind(std::int16_t type)
{
    return type == kUseCaseState || type == kUseCaseMarkedState;
}

} // namespace

std::int16_t UseCaseEntryType(std::int16_t stateType)
{
    if (useCaseKind(stateType) || stateType == kRequirementState)
        return kUseCaseProcessEntry;
    if (stateType == kActorState)
        return kExternalEntityEntry;
    return 0;
}

bool UseCaseKindKeepsSize(std::int16_t oldType, std::int16_t newType)
{
    return useCaseKind(oldType) && (useCaseKind(newType) || newType == kRequirementState);
}

TUseCaseStateAttributes::TUseCaseStateAttributes(QWidget *parent)
    : TSTDNameDialog("UseCaseStateAttributes", QStringLiteral("State Properties"), true, parent)
{
    auto *group = new QGroupBox(QStringLiteral("Type"));
    auto *column = new QVBoxLayout(group);
    auto *actorRow = new QHBoxLayout;
    actorRow->addWidget(ActorRadio = MakeNamedControl<QRadioButton>("ActorRadio", QStringLiteral("Actor")));
    actorRow->addWidget(IconBtn = MakeNamedControl<QPushButton>("IconBtn", QStringLiteral("Icon")));
    actorRow->addStretch(1);
    column->addLayout(actorRow);
    column->addWidget(UseCaseRadio = MakeNamedControl<QRadioButton>("UseCaseRadio", QStringLiteral("Use Case")));
    column->addWidget(MarkedRadio = MakeNamedControl<QRadioButton>("MarkedRadio", QStringLiteral("Use Case - Marked")));
    column->addWidget(
        RequirementRadio = MakeNamedControl<QRadioButton>("RequirementRadio", QStringLiteral("Requirement")));
    Body()->addWidget(group);
    AddButtons();
    for (QRadioButton *radio : {ActorRadio, UseCaseRadio, MarkedRadio, RequirementRadio})
        connect(radio, &QRadioButton::toggled, this, &TUseCaseStateAttributes::TypeRadioButtonClick);
    connect(IconBtn, &QPushButton::clicked, this, &TUseCaseStateAttributes::IconBtnClick);
    if (fCommand) {
        // A kind of another method checks none of them.
        const std::int16_t type = fCommand->Old.StateType;
        ActorRadio->setChecked(type == kActorState);
        UseCaseRadio->setChecked(type == kUseCaseState);
        MarkedRadio->setChecked(type == kUseCaseMarkedState);
        RequirementRadio->setChecked(type == kRequirementState);
    }
    OpenNames(0);
    TypeRadioButtonClick();
}

std::int16_t TUseCaseStateAttributes::checkedKind() const
{
    if (ActorRadio->isChecked())
        return kActorState;
    if (UseCaseRadio->isChecked())
        return kUseCaseState;
    if (MarkedRadio->isChecked())
        return kUseCaseMarkedState;
    if (RequirementRadio->isChecked())
        return kRequirementState;
    return fCommand ? fCommand->Old.StateType : std::int16_t(0);
}

void TUseCaseStateAttributes::TypeRadioButtonClick()
{
    IconBtn->setEnabled(ActorRadio->isChecked());
    if (!fCommand)
        return;
    fCommand->New.StateType = checkedKind();
    const std::int16_t entry = UseCaseEntryType(fCommand->New.StateType);
    FillNames(entry == 0 ? 0 : ObjectKindFlag(entry));
}

void TUseCaseStateAttributes::IconBtnClick()
{
    if (!fCommand || !fShape)
        return;
    fCommand->EditIcon(true);
    fCommand->New.IconNumber = fShape->fIconNum;
    fCommand->New.LargeIcon = fShape->fIsLargeIcon;
}

void TUseCaseStateAttributes::OKBtnClick()
{
    auto *state = dynamic_cast<TState *>(fShape);
    if (!fCommand || !state)
        return;
    TSTDAttrCmd &c = *fCommand;
    c.New.EntryName = TypedEntryName(true);
    c.New.DisplayName = TypedDisplayName();
    c.New.StateType = checkedKind();
    // A state that was unnamed and now draws its name beside the symbol gets the name's place.
    if (fBlankDisplayName && (IsTerminatorStateType(c.New.StateType) || c.New.StateType == kActorState)) {
        if (c.fStateDoc.CenterJustifyNames)
            state->fNameOffset = SPoint{0, 28};
        else
            state->fNameOffset.X = 20;
    }
    const int scope = c.CheckNames();
    if (scope != kRenameCancelled) {
        state->SetEntryName(c.New.EntryName);
        state->SetDisplayName(c.New.DisplayName);
        state->fStateType = c.New.StateType;
        const bool kindChanged = c.New.StateType != c.Old.StateType;
        if (kindChanged) {
            c.New.EntryType = UseCaseEntryType(c.New.StateType);
            state->fEntryType = c.New.EntryType;
            if (c.New.StateType == kActorState && c.New.IconNumber == 0) {
                c.New.IconNumber = kDefaultActorIcon;
                state->fIconNum = kDefaultActorIcon;
            }
            if (!UseCaseKindKeepsSize(c.Old.StateType, c.New.StateType))
                state->ReInitExtent(c.fStateDoc.Rec.StateHeight, c.fStateDoc.Rec.StateWidth);
            c.New.Extent = state->fExtentRect;
        }
        if (kindChanged || c.New.LargeIcon != c.Old.LargeIcon)
            c.ReattachLinesOfNode(*state, false, true);
        c.Changed = true;
        c.SyncDictionaryEntry();
        if (scope == kRenameGlobally)
            c.RenameSameNamedShapes();
    }
    state->CalcExtent();
    c.New.Extent = state->fExtentRect;
}
