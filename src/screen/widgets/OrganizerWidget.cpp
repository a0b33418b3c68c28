/*
 * Plugs the organizer shape, TTable, into the program's tables under its type code: how to create
 * it, what the view reads of it, how sizing treats it, and its Properties dialog with the state
 * for undo. The registered functions take general shapes and cast them to TTable, with an empty
 * answer or no action for another class. The import function beside them changes one organizer by
 * one statement and answers 0 or an error number.
 */
#include "screen/widgets/OrganizerWidget.h"

#include "app/options/AppOptions.h"
#include "diagram/commands/ShapeLineRules.h"
#include "diagram/import/ImportStatementReader.h"
#include "diagram/view/ShapeViewRules.h"
#include "screen/commands/TScreenAttrCmd.h"
#include "screen/dialogs/TOrganizerProperty.h"
#include "screen/widgets/TOrganizerShape.h"
#include "shapes/base/ShapeClasses.h"
#include "shapes/importlang/ImportTerms.h"

#include <algorithm>

namespace {

constexpr MessageNumber kOk = 0;
constexpr MessageNumber kUnexpectedStatement = 2004;
constexpr MessageNumber kUnexpectedParameter = 2016;

// Everything the dialog may change, for undo and redo.
class OrganizerSnapshot : public ScreenWidgetSnapshot {
public:
    // PackRecord carries what the organizer's record holds; the extent, names, two flags and four
    // texts are copied beside it. The order in fTexts must match the indexes Restore uses. A new
    // dialog value that the record does not carry has to be added both here and in Restore, or
    // undo would lose it.
    explicit OrganizerSnapshot(const TTable &t)
        : fExtent(t.fExtentRect), fEntryName(t.EntryName()), fDisplayName(t.DisplayName()),
          fBrowseVisible(t.fBrowseVisible), fRunScriptOnHover(t.fRunScriptOnHover),
          fRecord(t.PackRecord()), fTexts{t.fCalculations, t.fFieldList, t.fComment, t.fImageFilename}
    {}

    void Restore(TDgmShape &widget) const override
    {
        auto *t = dynamic_cast<TTable *>(&widget);
        if (!t)
            return;
        t->fExtentRect = fExtent;
        t->SetEntryName(fEntryName);
        t->SetDisplayName(fDisplayName);
        t->fBrowseVisible = fBrowseVisible;
        t->fRunScriptOnHover = fRunScriptOnHover;
        t->UnpackRecord(fRecord);
        t->fCalculations = fTexts[0];
        t->fFieldList = fTexts[1];
        t->fComment = fTexts[2];
        t->fImageFilename = fTexts[3];
    }

private:
    SRect fExtent;
    std::string fEntryName, fDisplayName;
    bool fBrowseVisible, fRunScriptOnHover;
    std::array<std::uint8_t, TTable::kRecordSize> fRecord;
    std::array<std::string, 4> fTexts;
};

// Any word but On or Off is an error and leaves the flag as it was.
MessageNumber onOff(const ImportValues &v, bool &flag)
{
    if (v.word(0) != pwOn && v.word(0) != pwOff)
        return kUnexpectedParameter;
    flag = v.word(0) == pwOn;
    return kOk;
}

} // namespace

void RegisterOrganizerWidget()
{
    // An organizer is made in two steps: default construction, then ITable with the extent.
    RegisterShapeClass(TTable::kTypeCode, [](const SRect &extent) -> std::unique_ptr<TDgmShape> {
        auto table = std::make_unique<TTable>();
        table->ITable(extent);
        return table;
    });
    ShapeViewRules rules;
    rules.organizer = [](const TDgmShape &shape) {
        const auto *table = dynamic_cast<const TTable *>(&shape);
        return table ? table->Facts() : OrganizerFacts{};
    };
    // Sets the index and asks for no redraw itself.
    rules.showPanel = [](TDgmShape &shape, std::int16_t panel) {
        if (auto *table = dynamic_cast<TTable *>(&shape))
            table->fIndex = panel;
    };
    rules.contentsIcon = 32;
    // Names the option to look up, not its present value, so registration does not freeze the
    // setting.
    rules.listedInContents = &AppOptionsRecType::TableInContents;
    RegisterShapeViewRules(TTable::kTypeCode, rules);
    ShapeLineRules lineRules;
    lineRules.namesakes = NamesakeCheck::ShownName;
    // An organizer's corner follows the pointer while it is sized, and undo gives back the very
    // extent it had.
    lineRules.sizedToPointer = true;
    lineRules.sizingRestoresExactExtent = true;
    RegisterShapeLineRules(TTable::kTypeCode, std::move(lineRules));
    // The first function takes the state for undo, null for another class; the second runs the
    // dialog for the command.
    RegisterScreenWidgetProperties(TTable::kTypeCode,
                                   {[](const TDgmShape &widget) -> std::unique_ptr<ScreenWidgetSnapshot> {
                                        const auto *table = dynamic_cast<const TTable *>(&widget);
                                        return table ? std::make_unique<OrganizerSnapshot>(*table) : nullptr;
                                    },
                                    [](TScreenAttrCmd &command) { return ShowOrganizerProperties(command); }});
}

// Numbers and texts replace the old value as read, and flags go through onOff. An unknown keyword
// answers 2004 and changes nothing. Only command names add up over several statements.
MessageNumber ApplyOrganizerStatement(TTable &t, MessageNumber k, const ImportValues &v)
{
    switch (k) {
    case kwNumber:
        t.fNumber = v.ints[0];
        return kOk;
    case kwOrganizerStyle:
        t.fTableStyle = v.ints[0];
        return kOk;
    case kwRows:
        t.fNumRows = v.ints[0];
        return kOk;
    case kwScrollerStyle:
        t.fScrollerStyle = v.ints[0];
        return kOk;
    case kwOrganizerType:
        t.fOrganizerType = v.ints[0];
        return kOk;
    case kwImageTransition:
        t.fTransition = v.ints[0];
        return kOk;
    case kwHScroller:
        return onOff(v, t.fHScrollbar);
    case kwVScroller:
        return onOff(v, t.fVScrollbar);
    case kwFrameIcon:
        return onOff(v, t.fFrameIcon);
    case kwColorIcon:
        return onOff(v, t.fColorIcon);
    case kwScaleImage:
        return onOff(v, t.fScaleImage);
    case kwShowInBrowser:
        return onOff(v, t.fShowInBrowser);
    case kwBrowseVisible:
        return onOff(v, t.fBrowseVisible);
    case kwTransparentWhite:
        return onOff(v, t.fTransparentWhite);
    case kwHideOutsideArea:
        return onOff(v, t.fHideOutsideArea);
    case kwAllScreens:
        return onOff(v, t.fAllScreens);
    case kwRunScriptOnHover:
        return onOff(v, t.fRunScriptOnHover);
    case kwImageFilename:
        t.fImageFilename = v.string(0);
        return kOk;
    case kwComment:
        t.fComment = v.string(0);
        return kOk;
    case kwCalculations:
        t.fCalculations = v.string(0);
        return kOk;
    // Each name joins the list behind a bar: Name and then City give "Name|City". The test on the
    // list keeps a bar from standing before the first name.
    case kwCommandName:
        if (!t.fFieldList.empty())
            t.fFieldList += '|';
        t.fFieldList += v.string(0);
        return kOk;
    default:
        return kUnexpectedStatement;
    }
}
