/*
 * Makes the screen's button known to the rest of the program through callbacks.
 * RegisterScreenWidgets stores a factory, a snapshot maker and a property dialog under the
 * button's type code, then registers the organizer and the import statement handler. It has to run
 * before anything looks these entries up. A snapshot copies a button's state by value, and Restore
 * writes that copy back into a button.
 */
#include "screen/widgets/ScreenWidgets.h"

#include "diagram/services/DiagramImportServices.h"
#include "screen/commands/TScreenAttrCmd.h"
#include "screen/dialogs/TButtonProperty.h"
#include "screen/widgets/OrganizerWidget.h"
#include "screen/widgets/ScreenWidgetImport.h"
#include "screen/widgets/TButtonShape.h"
#include "shapes/base/ShapeClasses.h"

namespace {

// Everything the button dialog and the icon manager may change, for undo and redo.
class ButtonSnapshot : public ScreenWidgetSnapshot {
public:
    // The order of fTexts is fixed here and read back by index in Restore, so both lists must
    // change together.
    explicit ButtonSnapshot(const TButtonShape &b)
        : fExtent(b.fExtentRect), fEntryName(b.EntryName()), fDisplayName(b.DisplayName()), fKey(b.Key()),
          fIsLargeIcon(b.fIsLargeIcon), fBrowseVisible(b.fBrowseVisible), fRunScriptOnHover(b.fRunScriptOnHover),
          fRecord(b.PackRecord()), fTexts{b.fCalculations,      b.fComment,       b.fImageFilename,
                                          b.fMacintoshTextFont, b.fLinuxTextFont, b.fWindowsTextFont}
    {}

    void Restore(TDgmShape &widget) const override
    {
        auto *b = dynamic_cast<TButtonShape *>(&widget);
        // A shape of another class is left untouched.
        if (!b)
            return;
        b->fExtentRect = fExtent;
        b->SetEntryName(fEntryName);
        b->SetDisplayName(fDisplayName);
        b->SetKey(fKey);
        b->fIsLargeIcon = fIsLargeIcon;
        b->fBrowseVisible = fBrowseVisible;
        b->fRunScriptOnHover = fRunScriptOnHover;
        // The record brings back style, check state, fonts' sizes and flags, icon and child
        // screen. The three flags set above are not part of it, hence their own members.
        b->UnpackRecord(fRecord);
        b->fCalculations = fTexts[0];
        b->fComment = fTexts[1];
        b->fImageFilename = fTexts[2];
        b->fMacintoshTextFont = fTexts[3];
        b->fLinuxTextFont = fTexts[4];
        b->fWindowsTextFont = fTexts[5];
    }

private:
    SRect fExtent;
    std::string fEntryName, fDisplayName, fKey;
    bool fIsLargeIcon, fBrowseVisible, fRunScriptOnHover;
    std::array<std::uint8_t, TButtonShape::kRecordSize> fRecord;
    std::array<std::string, 6> fTexts;
};

} // namespace

void RegisterScreenWidgets()
{
    RegisterShapeClass(TButtonShape::kTypeCode, [](const SRect &extent) -> std::unique_ptr<TDgmShape> {
        auto button = std::make_unique<TButtonShape>();
        // IButton must follow construction, because the member defaults alone give style 0 and
        // empty font names.
        button->IButton(extent);
        return button;
    });
    RegisterScreenWidgetProperties(TButtonShape::kTypeCode,
                                   {[](const TDgmShape &widget) -> std::unique_ptr<ScreenWidgetSnapshot> {
                                        const auto *button = dynamic_cast<const TButtonShape *>(&widget);
                                        return button ? std::make_unique<ButtonSnapshot>(*button) : nullptr;
                                    },
                                    [](TScreenAttrCmd &command) { return ShowButtonProperties(command); }});
    RegisterOrganizerWidget();
    DiagramImportHooks.ApplyWidgetStatement.Register(ApplyScreenWidgetStatement);
}
