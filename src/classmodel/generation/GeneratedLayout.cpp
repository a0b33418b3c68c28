/*
 * Gives newly generated classes their starting places, names, property codes, parameter texts and
 * final sizes. The row cursor and the text helpers work on their own arguments, while the sizing
 * step works on the current diagram after its classes exist. Sizing first lets the view measure
 * the classes when suppression is asked for, then corrects the special class types in a second
 * pass. Coordinates are 16-bit, so sums are capped at 32000 before they are narrowed.
 */
#include "classmodel/generation/GeneratedLayout.h"

#include "classmodel/commands/TERDCommand.h"
#include "classmodel/generation/ModelArrangement.h"
#include "classmodel/generation/TModelFromNamespace.h"
#include "classmodel/model/TERDDoc.h"
#include "classmodel/view/TERDView.h"
#include "diagram/model/ShapeIterators.h"
#include "runtime/draw/TextDrawing.h"
#include "shapes/classes/TEntity.h"

#include <algorithm>
#include <array>

namespace {

constexpr std::size_t kLongParameterText = 226;
constexpr std::size_t kLongParameterLine = 30;

// The halving is done in whole numbers before the multiplication: a text width of 81 gives 40 * 3
// + 10 = 130, the same as 80.
int ClassNameBoxWidth(const TEntity &box)
{
    return (TextWidthPadded(box.Name(true)) / 2) * 3 + 10;
}

// Only ever widens the box, to suit the longest of the lines separated by "|". A widest line of 60
// asks for 30 * 3 + 15 = 105. An empty text leaves the box alone.
void WidenToParameters(TEntity &box)
{
    const std::string text = box.ClassParameters();
    int widest = 0;
    std::size_t start = 0;
    // The test is "<=" so that an empty text or one ending in "|" still yields its last, empty
    // line; the break below ends the loop.
    while (start <= text.size()) {
        const std::size_t bar = text.find('|', start);
        const std::string line = text.substr(start, bar == std::string::npos ? std::string::npos : bar - start);
        widest = std::max<int>(widest, TextWidthPadded(line));
        if (bar == std::string::npos)
            break;
        start = bar + 1;
    }
    if (text.empty())
        return;
    const int wanted = (widest / 2) * 3 + 15;
    if (box.fExtentRect.Right - box.fExtentRect.Left < wanted)
        box.fExtentRect.Right = static_cast<std::int16_t>(std::min(32000, box.fExtentRect.Left + wanted));
}

// Keeps the left edge and never narrows the box, unlike SetHeight, which sets the height exactly
// and can shrink it.
void SetWidthAtLeast(TEntity &box, int width)
{
    if (box.fExtentRect.Right - box.fExtentRect.Left < width)
        box.fExtentRect.Right = static_cast<std::int16_t>(std::min(32000, box.fExtentRect.Left + width));
}

void SetHeight(TEntity &box, int height)
{
    box.fExtentRect.Bottom = static_cast<std::int16_t>(std::min(32000, box.fExtentRect.Top + height));
}

void TakeCalculatedExtent(TEntity &box)
{
    // An empty calculated rectangle means there is no usable measure, so the present extent is
    // kept.
    if (box.fCalculatedExtentRect.Right > box.fCalculatedExtentRect.Left)
        box.fExtentRect = box.fCalculatedExtentRect;
}

} // namespace

RowCursor::RowCursor(int pageWide, int pagesAcross)
    : fLimit(std::max(1, pageWide) * std::max(1, pagesAcross)), fAt{kGeneratedFirstX, kGeneratedFirstY}
{}

void RowCursor::Advance()
{
    int x = fAt.X + kGeneratedStepX;
    int y = fAt.Y;
    // A place is used only if a whole step still fits to its right. With a limit of 1000 the
    // centres in a row are 125, 375 and 625; 875 would need 1125, so the next class goes to 125 on
    // the row 350 lower. A very narrow limit gives one class per row.
    if (fLimit < x + kGeneratedStepX) {
        y = std::min(32000, y + kGeneratedStepY);
        x = kGeneratedFirstX;
    }
    fAt = SPoint{static_cast<std::int16_t>(std::min(32000, x)), static_cast<std::int16_t>(y)};
}

std::string UntitledDiagramName(TMultiDoc &document)
{
    for (int n = 1;; ++n) {
        const std::string name = "Untitled-" + std::to_string(n);
        // Both numbers are cleared for each try, and both must stay 0, because a name may be taken
        // by either a diagram or a table.
        std::int16_t diagram = 0;
        std::int16_t table = 0;
        document.FindDiagramOrTableByName(name, diagram, table);
        // More numbers than diagrams and tables cannot all be taken.
        if ((diagram == 0 && table == 0) || n > 2 * kMaxDiagrams)
            return name;
    }
}

std::int16_t ClassPropertyCode(const std::string &text)
{
    // The code is the position in this table plus one, so the order must not change: "External" is
    // at index 8 and gives 9, which is kExternalProperty. The comparison is exact, including case.
    static constexpr std::array<const char *, 10> kinds = {"Undefined", "Static",  "Virtual",   "Friend",   "Abstract",
                                                           "Leaf",      "Private", "Container", "External", "Struct"};
    for (std::size_t i = 0; i < kinds.size(); ++i)
        if (text == kinds[i])
            return static_cast<std::int16_t>(i + 1);
    return 1;
}

std::string GenericParameterText(const std::string &section)
{
    // The length is taken before line breaks are converted, so a CR LF pair counts as two
    // characters here.
    if (section.size() >= kLongParameterText)
        return "See details";
    std::string text;
    for (std::size_t i = 0; i < section.size(); ++i) {
        const char c = section[i];
        if (c == '\r' || c == '\n') {
            // A CR LF pair is one line break.
            if (c == '\r' && i + 1 < section.size() && section[i + 1] == '\n')
                ++i;
            text += '|';
        } else {
            text += c;
        }
    }
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t bar = text.find('|', start);
        const std::size_t length = (bar == std::string::npos ? text.size() : bar) - start;
        // Commas still count towards the line length, as they are removed only afterwards. A line
        // of 30 characters passes and one of 31 does not.
        if (length > kLongParameterLine)
            return "See details";
        if (bar == std::string::npos)
            break;
        start = bar + 1;
    }
    text.erase(std::remove(text.begin(), text.end(), ','), text.end());
    return text;
}

void SizeGeneratedClasses(TERDCommand &command, bool suppressClass, std::int16_t limitInches, bool leaveSuppressed)
{
    TERDDoc &doc = command.fERDDoc;
    TERDView &view = command.fERDView;
    auto boxes = [&] {
        std::vector<TEntity *> out;
        ShapeWalk walk;
        TDgmShape *shape = nullptr;
        while (EachDiagramShapeDo(doc, walk, shape))
            if (auto *box = dynamic_cast<TEntity *>(shape))
                out.push_back(box);
        return out;
    };
    if (suppressClass) {
        // The view must update, draw and size the classes before SuppressTallClasses, which judges
        // them by their measured height.
        doc.BumpChangeCount();
        if (DgmRec *record = doc.UsedDiagram(doc.CurrentLevel))
            record->WorkMark = -1;
        view.UpdateClassMembers();
        view.Draw();
        view.AutoSizeClasses();
        SuppressTallClasses(doc, limitInches);
        for (TEntity *box : boxes()) {
            if (box->fClassType != kParameterizedClass)
                continue;
            SetHeight(*box, 45);
            // Right is set directly, not through SetWidthAtLeast, so a box that was sized too wide
            // shrinks to its name before the parameters widen it again.
            box->fExtentRect.Right = static_cast<std::int16_t>(
                std::min(32000, box->fExtentRect.Left + ClassNameBoxWidth(*box)));
            WidenToParameters(*box);
        }
    }
    for (TEntity *box : boxes()) {
        const std::int16_t t = box->fClassType;
        if (t != kParameterizedClass && t != kAggregateClass && t != kUtilityClass && t != kComponentClass
            && t != kUMLComponentClass)
            continue;
        if (box->fClassPresentation == kPresentationSuppressed) {
            if (leaveSuppressed)
                continue;
            // The calculated extent replaces the whole rectangle, so the fixed height has to be
            // set after it.
            TakeCalculatedExtent(*box);
            SetHeight(*box, 45);
        } else if (t == kParameterizedClass) {
            SetWidthAtLeast(*box, ClassNameBoxWidth(*box));
            WidenToParameters(*box);
        } else {
            TakeCalculatedExtent(*box);
        }
        // The extent may have changed in the branches above, so the centre is worked out again
        // from it.
        box->CalcCenter();
    }
}
