#pragma once

#include "statemodel/properties/StateAttributeDialogs.h"

#include <array>
#include <cstdint>

class QPushButton;
class QRadioButton;

// The icon an actor gets when it becomes one without an icon of its own.
constexpr std::int16_t kDefaultActorIcon = 1121;

// The entry type a use case diagram's state stands for after a change of kind: Process for the
// use case kinds and requirements, External Entity for actors, none otherwise.
std::int16_t UseCaseEntryType(std::int16_t stateType);
// Whether a change of kind keeps the state's size: between the two use case kinds, or from one of
// them to a requirement.
bool UseCaseKindKeepsSize(std::int16_t oldType, std::int16_t newType);

// "State Properties" of use case diagrams: names, the kind (actor, use case, marked use case,
// requirement) and an actor's icon.
class TUseCaseStateAttributes : public TSTDNameDialog {
    Q_OBJECT
public:
    explicit TUseCaseStateAttributes(QWidget *parent = nullptr);
    void OKBtnClick() override;
    void TypeRadioButtonClick();
    void IconBtnClick();

    QRadioButton *ActorRadio = nullptr;
    QRadioButton *UseCaseRadio = nullptr;
    QRadioButton *MarkedRadio = nullptr;
    QRadioButton *RequirementRadio = nullptr;
    QPushButton *IconBtn = nullptr;

private:
    std::int16_t checkedKind() const;
};
