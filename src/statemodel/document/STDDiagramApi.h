#pragma once

#include "diagram/model/MultiDocDiagramApi.h"

class TSTDDoc;

// What a state model answers beyond every diagram document: its table window, the arrangement of
// its two windows, and making one of its tables current.
class STDDiagramApi : public MultiDocDiagramApi {
public:
    explicit STDDiagramApi(TSTDDoc &document);

    QWidget *StateTableWindow() override;
    void ArrangeStateModelWindows() override;
    // An unused slot is refused.
    void SelectStateTable(std::int16_t table) override;

private:
    TSTDDoc &fStateDoc;
};
