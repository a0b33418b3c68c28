// Browse mode's bookkeeping: the screen history, the button timers, the duplicate-name refusal and
// the values kept while the prototype runs.

#include "screen/browse/BrowseState.h"

#include "diagram/model/DgmRec.h"
#include "diagram/model/ShapeIterators.h"
#include "diagram/model/TMultiDoc.h"
#include "screen/document/TScreenDoc.h"
#include "screen/widgets/TButtonShape.h"
#include "screen/widgets/TField.h"
#include "screen/widgets/TMenuShape.h"
#include "screen/widgets/TOrganizerShape.h"
#include "shapes/base/ShapeTypes.h"
#include "shapes/common/TCaption.h"
#include "shapes/common/TText.h"
#include "shapes/lines/TLineSegment.h"

#include <algorithm>

namespace BrowseStateFile {

// Holds the bookkeeping of a prototype run: a bounded stack of visited screens, the count at which
// each timed button last ran, and a snapshot of shape values. KeepBrowseValues takes the snapshot
// and starts the timers again from 0; GiveBackBrowseValues copies the kept fields and maps back.
// The two are a pair: the second must follow the first, with the same BrowseUseShapeIDs setting,
// or it would copy back values that were not stored for this run. DuplicateNameLines stands apart
// from this state and builds a refusal text from the names of the document's shapes.
std::int16_t c16(long v)
{
    return static_cast<std::int16_t>(std::clamp<long>(v, -32768, 32767));
}

// A diagram number without a used record gives an empty title, so a message line can still be put
// together around it.
std::string diagramName(TMultiDoc &document, std::int16_t diagram)
{
    const DgmRec *record = document.UsedDiagram(diagram);
    return record ? record->DiagramTitle : std::string();
}

// The walk is finished before the caller sees a shape, so a caller may loop over the list again
// inside its own loop, as GiveBackBrowseValues does. The pointers are borrowed from the document
// and hold only as long as its shapes do.
std::vector<TDgmShape *> allShapes(TScreenDoc &document)
{
    std::vector<TDgmShape *> shapes;
    ShapeWalk walk;
    TDgmShape *shape = nullptr;
    while (EachDocumentShapeDo(document, walk, shape))
        shapes.push_back(shape);
    return shapes;
}

} // namespace BrowseStateFile

// Screen history ---------------------------------------------------------------------------------------

void ScreenHistory::Reset(std::int32_t current)
{
    // Whatever an earlier run left is dropped. From here on the history has at least one entry,
    // because Pop does not remove the last one.
    fScreens.assign(1, current);
}

void ScreenHistory::Push(std::int32_t screen)
{
    // Making room before adding keeps the size at kCapacity: with screens 1 to 100 stored, pushing
    // 101 leaves 2 to 101. The same screen may stand in the list more than once, as nothing is
    // compared.
    if (fScreens.size() >= kCapacity)
        fScreens.erase(fScreens.begin());
    fScreens.push_back(screen);
}

std::int32_t ScreenHistory::Pop()
{
    // 0 stands for no screen here, and ScreenBrowser::PopScreenHistory turns it into the current
    // one.
    if (fScreens.empty())
        return 0;
    const std::int32_t top = fScreens.back();
    // With 3 and 7 stored, the first call gives 7 and leaves 3; further calls give 3 again until
    // something is pushed.
    if (fScreens.size() > 1)
        fScreens.pop_back();
    return top;
}

// Timers -------------------------------------------------------------------------------------------------

void BrowseTimers::Restart(TButtonShape &button, std::int32_t count)
{
    fLastRun[&button] = count;
    // The map keeps the full count and the field its low half: 70000 is stored as 4464, and 40000
    // as -25536. Comparisons therefore have to go through LastRun and not through the field.
    button.fLastTimerRunCount = static_cast<std::int16_t>(static_cast<std::uint16_t>(count & 0xFFFF));
}

std::int32_t BrowseTimers::LastRun(const TButtonShape &button) const
{
    // A button without an entry counts from 0, the same start that KeepBrowseValues gives.
    const auto found = fLastRun.find(&button);
    return found == fLastRun.end() ? 0 : found->second;
}

// Finds and marks the due buttons but runs nothing; the caller runs their calculations from the
// returned list.
std::vector<TButtonShape *> BrowseTimers::Tick(TScreenDoc &document, std::int32_t count)
{
    std::vector<TButtonShape *> due;
    for (TDgmShape *shape : BrowseStateFile::allShapes(document)) {
        auto *button = dynamic_cast<TButtonShape *>(shape);
        if (!button || button->fMode < 1)
            continue;
        // The difference is taken in 64 bits so that it cannot overflow. A button with period 5
        // that last ran at 10 is passed over at 14 and due at 15; a period of 0 is due at every
        // tick.
        if (std::int64_t(count) - LastRun(*button) < button->fPeriod)
            continue;
        // Marking at this tick, before any calculations run, measures the next period from here
        // and not from the end of the script.
        Restart(*button, count);
        // Buttons in a higher mode stay on and come round again. The mode cleared here is restored
        // from fModeOriginal when browse mode ends.
        if (button->fMode == 1)
            button->fMode = 0;
        due.push_back(button);
    }
    return due;
}

// Duplicate names ------------------------------------------------------------------------------------------

std::string DuplicateNameLines(TMultiDoc &document)
{
    // One pass: each name collects the diagrams of its objects in object order.
    struct Bearers {
        std::size_t order = 0;
        std::vector<std::int16_t> diagrams;
    };
    std::unordered_map<std::string, Bearers> names;
    // Holds pointers to the map's own keys. An unordered_map does not move its elements when it
    // grows, and nothing is erased here, so they stay valid while names are added.
    std::vector<const std::string *> order;
    ShapeWalk walk;
    TDgmShape *shape = nullptr;
    while (EachDocumentShapeDo(document, walk, shape)) {
        std::string name = shape->EntryName();
        // Objects without an entry name are not compared with each other.
        if (name.empty())
            continue;
        auto [at, added] = names.try_emplace(std::move(name));
        if (added)
            order.push_back(&at->first);
        // One entry goes in per object, not per diagram, so two objects of one name on the same
        // diagram count as a duplicate and name that diagram twice.
        at->second.diagrams.push_back(shape->fMyLevel);
    }
    std::string lines;
    for (const std::string *name : order) {
        const Bearers &bearers = names.at(*name);
        if (bearers.diagrams.size() < 2)
            continue;
        // A name Ok borne on the diagrams Main and Help gives: Duplicate object name "Ok" on
        // diagram Main, on diagram Help.
        lines += "Duplicate object name \"" + *name + "\" on diagram "
                 + BrowseStateFile::diagramName(document, bearers.diagrams[0]);
        for (std::size_t i = 1; i < bearers.diagrams.size(); ++i)
            lines += ", on diagram " + BrowseStateFile::diagramName(document, bearers.diagrams[i]);
        lines += '\r';
    }
    return lines;
}

// Kept values ------------------------------------------------------------------------------------------------

void KeepBrowseValues(TScreenDoc &document, BrowseTimers &timers, KeptLooks *looks)
{
    const bool useShapeIDs = document.Settings.On(ScreenSettingBlock::BrowseUseShapeIDs);
    // Entries are keyed by button address, so those of an earlier run go before the loop enters
    // this document's buttons.
    timers.Clear();
    if (looks)
        *looks = {};
    for (TDgmShape *shape : BrowseStateFile::allShapes(document)) {
        if (looks) {
            looks->colours[shape] = shape->fColor;
            // The subtraction is made in 32 bits: edges at -20000 and 20000 are 40000 apart, more
            // than a signed 16-bit value holds.
            looks->sizes[shape] = {std::int32_t(shape->fExtentRect.Right) - shape->fExtentRect.Left,
                                   std::int32_t(shape->fExtentRect.Bottom) - shape->fExtentRect.Top};
        }
        shape->fOriginalTop = shape->fExtentRect.Top;
        shape->fOriginalLeft = shape->fExtentRect.Left;
        shape->fBrowseVisibleOriginal = shape->fBrowseVisible;
        shape->fBrowseSample = shape->DisplayName();
        if (auto *field = dynamic_cast<TField *>(shape)) {
            field->EnterBrowse();
        } else if (auto *button = dynamic_cast<TButtonShape *>(shape)) {
            button->fCheckedOriginal = button->fChecked;
            button->fModeOriginal = button->fMode;
            button->fPeriodOriginal = button->fPeriod;
            timers.Restart(*button, 0);
            // For these two styles the sample carries the state as a word, replacing the display
            // name set above for shapes in general.
            if (button->fStyleValue == 4 || button->fStyleValue == 5)
                button->fBrowseSample = button->fChecked ? "CHECKED" : "UNCHECKED";
        } else if (auto *menu = dynamic_cast<TMenuShape *>(shape)) {
            menu->EnterBrowse();
        } else if (auto *table = dynamic_cast<TTable *>(shape)) {
            table->fTransitionOriginal = table->fTransition;
            if (table->fTableStyle == TTable::TableStyle) {
                table->EmptyTableSampleData();
                table->fIndex = 1;
            }
            table->fScrollTopOffset = table->fScrollLeftOffset = 0;
        } else if (!useShapeIDs) {
            // Cuts the chain short for the remaining kinds of shape, so their kept fields are not
            // written. GiveBackBrowseValues tests the same setting before it reads them.
            continue;
        } else if (auto *caption = dynamic_cast<TCaption *>(shape); caption && shape->Typ == kCaptionType) {
            // The cast alone does not decide: a shape that casts to TCaption but carries another
            // type value goes on to the tests below.
            caption->fDisplayNameOriginal = caption->fCaptionText;
            caption->fColorOriginal = caption->fColor;
            caption->fFillOriginal = caption->fFill;
            caption->fFontNameOriginal = caption->fFont;
            caption->fFontSizeOriginal = caption->fSize;
            caption->fStyleOriginal = caption->fStyle;
            caption->fJustificationOriginal = caption->fJustification;
        } else if (auto *text = dynamic_cast<TText *>(shape); text && shape->Typ == kTextType) {
            text->fTextStrOriginal = text->fTextStr;
            text->fColorOriginal = text->fColor;
        } else if (auto *line = dynamic_cast<TLineSegment *>(shape)) {
            line->fDisplayNameOriginal = line->DisplayName();
            line->fColorOriginal = line->fColor;
            line->fFillOriginal = line->fFill;
        }
    }
}

void GiveBackBrowseValues(TScreenDoc &document, const KeptLooks *looks)
{
    const bool useShapeIDs = document.Settings.On(ScreenSettingBlock::BrowseUseShapeIDs);
    for (TDgmShape *shape : BrowseStateFile::allShapes(document)) {
        shape->fBrowseVisible = shape->fBrowseVisibleOriginal;
        if (looks) {
            // A shape without an entry in the maps keeps the colour and size it has now.
            if (const auto colour = looks->colours.find(shape); colour != looks->colours.end())
                shape->fColor = colour->second;
            if (const auto size = looks->sizes.find(shape); size != looks->sizes.end()) {
                // The size is rebuilt from the present corner, before the shape is moved home.
                // With Left at 50 and a kept width of 100, Right becomes 150, and the move below
                // then shifts both edges together.
                shape->fExtentRect.Right = BrowseStateFile::c16(long(shape->fExtentRect.Left) + size->second.first);
                shape->fExtentRect.Bottom = BrowseStateFile::c16(long(shape->fExtentRect.Top) + size->second.second);
                shape->CalcCenter();
            }
        }
        if (auto *field = dynamic_cast<TField *>(shape)) {
            field->LeaveBrowse();
        } else if (auto *button = dynamic_cast<TButtonShape *>(shape)) {
            button->fChecked = button->fCheckedOriginal;
            // This also turns a single-shot button back on after Tick has switched it off.
            button->fMode = button->fModeOriginal;
            button->fPeriod = button->fPeriodOriginal;
        } else if (auto *menu = dynamic_cast<TMenuShape *>(shape)) {
            menu->LeaveBrowse();
        } else if (auto *table = dynamic_cast<TTable *>(shape)) {
            table->fTransition = table->fTransitionOriginal;
            // Index, scroll offsets and selection have no kept value; they go to fixed starting
            // values.
            table->fIndex = 1;
            table->fScrollTopOffset = table->fScrollLeftOffset = 0;
            table->fSelectedBrowseRow = table->fSelectedBrowseCol = 0;
        } else if (useShapeIDs) {
            if (auto *caption = dynamic_cast<TCaption *>(shape); caption && shape->Typ == kCaptionType) {
                caption->fCaptionText = caption->fDisplayNameOriginal;
                caption->fColor = caption->fColorOriginal;
                caption->fFill = caption->fFillOriginal;
                caption->fFont = caption->fFontNameOriginal;
                caption->fSize = caption->fFontSizeOriginal;
                caption->fStyle = caption->fStyleOriginal;
                caption->fJustification = caption->fJustificationOriginal;
            } else if (auto *text = dynamic_cast<TText *>(shape); text && shape->Typ == kTextType) {
                text->fTextStr = text->fTextStrOriginal;
                text->fColor = text->fColorOriginal;
            } else if (auto *line = dynamic_cast<TLineSegment *>(shape)) {
                line->SetDisplayName(line->fDisplayNameOriginal);
                line->fColor = line->fColorOriginal;
                line->fFill = static_cast<std::int16_t>(line->fFillOriginal);
            }
        }
        // Members of panel organizers come back with their organizer, which moves them along.
        if (shape->fParentOrganizerID != 0)
            continue;
        // The way back from the present corner to the kept one: a shape kept at Left 20 and now at
        // 50 gets an X of -30.
        const SPoint delta{BrowseStateFile::c16(long(shape->fOriginalLeft) - shape->fExtentRect.Left),
                           BrowseStateFile::c16(long(shape->fOriginalTop) - shape->fExtentRect.Top)};
        if (delta.X == 0 && delta.Y == 0)
            continue;
        shape->Move(delta);
        shape->CalcCenter();
        auto *table = dynamic_cast<TTable *>(shape);
        if (!table || table->fTableStyle != TTable::PanelStyle)
            continue;
        // The members get the organizer's own shift, which keeps their places relative to it.
        // Their own kept corners are not used, as the outer loop passes over shapes that have a
        // parent organizer.
        for (TDgmShape *member : BrowseStateFile::allShapes(document)) {
            if (member != shape && member->fParentOrganizerID == shape->fIdentifier) {
                member->Move(delta);
                member->CalcCenter();
            }
        }
    }
}
