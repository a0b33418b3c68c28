#pragma once

#include "diagram/services/DiagramEditRules.h"

class TScreenDoc;

// What the shared mouse commands ask of screen models: a dragged shape or a placed text joins the
// panel organizer that now holds it, and a drag takes the members of selected organizers along.
class ScreenEditRules : public DiagramEditRules {
public:
    explicit ScreenEditRules(TScreenDoc &document) : fDocument(document) {}

    void AssignParentOrganizer(TDgmShape &shape) override;
    void SelectOrganizerContents() override;

private:
    TScreenDoc &fDocument;
};
