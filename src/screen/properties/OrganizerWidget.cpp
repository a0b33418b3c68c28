/*
 * Hooks the organizer widget, whose class here is TTable, into shared registries keyed by its type
 * code. RegisterOrganizerWidget supplies a factory, view rules, line rules and a pair of
 * Properties callbacks, mostly as lambdas that do their work when a shape is handed to them and
 * not at registration. For undo and redo, the first Properties callback builds an
 * OrganizerSnapshot from a widget, and Restore later writes that state back onto a widget of the
 * same class.
 */
#include "screen/properties/OrganizerWidget.h"

#include "app/options/AppOptions.h"
#include "diagram/commands/ShapeLineRules.h"
#include "diagram/view/ShapeViewRules.h"
#include "screen/view/TScreenAttrCmd.h"
#include "screen/properties/TOrganizerProperty.h"
#include "screen/widgets/TOrganizerShape.h"
#include "shapes/base/ShapeClasses.h"

namespace {

// Everything the dialog may change, for undo and redo.
class OrganizerSnapshot : public ScreenWidgetSnapshot {
public:
    // The position of each text in fTexts is its only label, so this list and the indexes in
    // Restore must change together: 0 is the calculations, 1 the field list, 2 the comment and 3
    // the image file name.
    explicit OrganizerSnapshot(const TTable &t)
        : fExtent(t.fExtentRect), fEntryName(t.EntryName()), fDisplayName(t.DisplayName()),
          fBrowseVisible(t.fBrowseVisible), fRunScriptOnHover(t.fRunScriptOnHover),
          fRecord(t.PackRecord()), fTexts{t.fCalculations, t.fFieldList, t.fComment, t.fImageFilename}
    {}

    void Restore(TDgmShape &widget) const override
    {
        // A shape of another class is left untouched.
        auto *t = dynamic_cast<TTable *>(&widget);
        if (!t)
            return;
        t->fExtentRect = fExtent;
        t->SetEntryName(fEntryName);
        t->SetDisplayName(fDisplayName);
        t->fBrowseVisible = fBrowseVisible;
        t->fRunScriptOnHover = fRunScriptOnHover;
        // The texts are assigned after the record is unpacked, so the snapshot's own copies stand
        // whatever UnpackRecord writes.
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

} // namespace

void RegisterOrganizerWidget()
{
    RegisterShapeClass(TTable::kTypeCode, [](const SRect &extent) -> std::unique_ptr<TDgmShape> {
        auto table = std::make_unique<TTable>();
        table->ITable(extent);
        return table;
    });
    ShapeViewRules rules;
    // A shape that is not a TTable yields default facts, so the caller gets a value either way.
    rules.organizer = [](const TDgmShape &shape) {
        const auto *table = dynamic_cast<const TTable *>(&shape);
        return table ? table->Facts() : OrganizerFacts{};
    };
    rules.showPanel = [](TDgmShape &shape, std::int16_t panel) {
        if (auto *table = dynamic_cast<TTable *>(&shape))
            table->fIndex = panel;
    };
    rules.contentsIcon = 32;
    // This is a pointer to member, not a value: the option is read from an options object when it
    // is needed, so a later change of the setting still counts.
    rules.listedInContents = &AppOptionsRecType::TableInContents;
    RegisterShapeViewRules(TTable::kTypeCode, rules);
    ShapeLineRules lineRules;
    lineRules.namesakes = NamesakeCheck::ShownName;
    // An organizer's corner follows the pointer while it is sized, and undo gives back the very
    // extent it had.
    lineRules.sizedToPointer = true;
    lineRules.sizingRestoresExactExtent = true;
    RegisterShapeLineRules(TTable::kTypeCode, std::move(lineRules));
    RegisterScreenWidgetProperties(TTable::kTypeCode,
                                   {[](const TDgmShape &widget) -> std::unique_ptr<ScreenWidgetSnapshot> {
                                        const auto *table = dynamic_cast<const TTable *>(&widget);
                                        return table ? std::make_unique<OrganizerSnapshot>(*table) : nullptr;
                                    },
                                    [](TScreenAttrCmd &command) { return ShowOrganizerProperties(command); }});
}
