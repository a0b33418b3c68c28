#pragma once

#include "shapes/ShapeDocumentApi.h"

class TMultiDoc;

// The diagram document as its shapes see it. The document's settings carry the names of the
// shapes' questions, so the answers live in this small object that each document owns.
class MultiDocShapeApi final : public ShapeDocumentApi {
public:
    explicit MultiDocShapeApi(TMultiDoc &document) : fDocument(document) {}

    bool Verbose() const override;
    bool NamesCling() const override;
    bool ClingAboveHorizontal() const override;
    bool OpaqueLineNames() const override;
    bool CenterJustifyNames() const override;
    bool ShowObjectIDs() const override;
    bool ShowAttachmentKnobs() const override;
    bool Smoothing() const override;
    bool Protected() const override;
    std::int16_t Method() const override;
    std::int16_t IconTransparency() const override;
    // The kind's drawing settings (DiagramKindHooks): the data model's logical view, key marking
    // and short member lines.
    bool ShowLogicalNames() const override;
    std::int16_t SQLKeyNotation() const override;
    bool ShortLineHeight() const override;
    // The kinds' own answers (DiagramKindHooks).
    bool ShowLibLinks() const override;
    std::string DiagramNumberPrefix() const override;
    bool AppendClassToInstance() const override;

    TDgmShape *ShapeByID(std::int16_t id) const override;
    std::string DiagramTitle(std::int16_t number) const override;

    void PositionCouple(TDgmShape &couple) override;
    void ApplyCaptionDefaults(TDgmShape &caption) override;

    const std::uint8_t *UserIcon(std::int16_t number) const override;
    const TMyBitmap *UserPicture(std::int16_t number) const override;

private:
    TMultiDoc &fDocument;
};
