/*
 * Answers the questions shapes ask about their document by forwarding each one to the TMultiDoc it
 * refers to. It keeps no copy of a setting, so an answer reflects the document at the moment of
 * the call. General settings are read straight from the document, while those that depend on the
 * diagram kind are fetched through its kind functions.
 */
#include "diagram/model/MultiDocShapeApi.h"

#include "diagram/model/TMultiDoc.h"

namespace {

// Fills a new settings object for every question, starting from the defaults of
// KindDrawingSettings, so nothing has to be refreshed when a setting changes.
KindDrawingSettings kindSettings(const TMultiDoc &document)
{
    KindDrawingSettings settings;
    document.FillKindDrawingSettings(settings);
    return settings;
}

} // namespace

bool MultiDocShapeApi::ShowLogicalNames() const
{
    return kindSettings(fDocument).LogicalView;
}
std::int16_t MultiDocShapeApi::SQLKeyNotation() const
{
    return kindSettings(fDocument).KeyMarking;
}
bool MultiDocShapeApi::ShortLineHeight() const
{
    return kindSettings(fDocument).ShortLines;
}
bool MultiDocShapeApi::Verbose() const
{
    // The qualified name selects the member as DiagramDocHeader has it, even if a class derived
    // from it declares the same name.
    return fDocument.DiagramDocHeader::Verbose;
}
bool MultiDocShapeApi::NamesCling() const
{
    return fDocument.DiagramDocHeader::NamesCling;
}
bool MultiDocShapeApi::ClingAboveHorizontal() const
{
    return fDocument.DiagramDocHeader::ClingAboveHorizontal;
}
bool MultiDocShapeApi::OpaqueLineNames() const
{
    return fDocument.DiagramDocHeader::OpaqueLineNames;
}
bool MultiDocShapeApi::CenterJustifyNames() const
{
    return fDocument.DiagramDocHeader::CenterJustifyNames;
}
bool MultiDocShapeApi::ShowObjectIDs() const
{
    return fDocument.DiagramDocHeader::ShowObjectIDs;
}
bool MultiDocShapeApi::ShowAttachmentKnobs() const
{
    return fDocument.DiagramDocHeader::ShowAttachmentKnobs;
}
bool MultiDocShapeApi::Smoothing() const
{
    return fDocument.DiagramDocHeader::Smoothing;
}
bool MultiDocShapeApi::Protected() const
{
    return fDocument.DiagramDocHeader::Protected;
}
std::int16_t MultiDocShapeApi::Method() const
{
    return fDocument.DiagramDocHeader::Method;
}
std::int16_t MultiDocShapeApi::IconTransparency() const
{
    return fDocument.IconTransparency;
}

TDgmShape *MultiDocShapeApi::ShapeByID(std::int16_t id) const
{
    return fDocument.ShapeByID(id);
}

std::string MultiDocShapeApi::DiagramTitle(std::int16_t number) const
{
    const DgmRec *record = fDocument.UsedDiagram(number);
    // A number without a used diagram gives an empty title.
    return record ? record->DiagramTitle : std::string();
}

void MultiDocShapeApi::PositionCouple(TDgmShape &couple)
{
    fDocument.PositionCouple(couple);
}

void MultiDocShapeApi::ApplyCaptionDefaults(TDgmShape &caption)
{
    fDocument.ApplyCaptionDefaults(caption);
}

const std::uint8_t *MultiDocShapeApi::UserIcon(std::int16_t number) const
{
    const TypedBlock *icon = fDocument.UserIcon(number);
    // The caller gets a bare pointer without a length, so a block shorter than the 32 rows of 4
    // bytes is answered with null. The document keeps ownership of the bytes.
    return icon && icon->allocatedSize() >= 128 ? icon->data() : nullptr;
}

const TMyBitmap *MultiDocShapeApi::UserPicture(std::int16_t number) const
{
    return fDocument.Picture(number);
}

bool MultiDocShapeApi::ShowLibLinks() const
{
    return fDocument.KindShowLibLinks();
}

std::string MultiDocShapeApi::DiagramNumberPrefix() const
{
    return fDocument.KindDiagramNumberPrefix();
}

bool MultiDocShapeApi::AppendClassToInstance() const
{
    return fDocument.KindAppendClassToInstance();
}
