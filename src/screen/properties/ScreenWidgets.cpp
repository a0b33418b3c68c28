/*
 * Sets up the button, field, menu and organizer widgets at startup and holds the undo state of the
 * first three. For each of those types RegisterScreenWidgets registers a factory and a pair of
 * callbacks, one that takes a snapshot and one that shows the Properties dialog; the organizer
 * does the same in its own function. A snapshot copies a widget's state when it is constructed,
 * and Restore writes the copy back, so the same class serves both undo and redo. Naming and
 * contents rules follow at the end, keyed by the same type codes.
 */
#include "screen/properties/ScreenWidgets.h"

#include "app/options/AppOptions.h"
#include "diagram/commands/ShapeLineRules.h"
#include "diagram/view/ShapeViewRules.h"
#include "screen/view/TScreenAttrCmd.h"
#include "screen/properties/TButtonProperty.h"
#include "screen/properties/TFieldProperty.h"
#include "screen/properties/TMenuProperty.h"
#include "screen/properties/OrganizerWidget.h"
#include "screen/widgets/ScreenWidgetImport.h"
#include "screen/widgets/TButtonShape.h"
#include "screen/widgets/TField.h"
#include "screen/widgets/TMenuShape.h"
#include "shapes/base/ShapeClasses.h"

namespace {

// Everything the button dialog and the icon manager may change, for undo and redo.
class ButtonSnapshot : public ScreenWidgetSnapshot {
public:
    // Copies the three platform font names although the dialog edits only the Windows one, so
    // Restore brings back all of them. fTexts is filled by position, and Restore reads it by the
    // same indexes: 0 calculations, 1 comment, 2 image file, then the Macintosh, Linux and Windows
    // fonts as 3, 4 and 5.
    explicit ButtonSnapshot(const TButtonShape &b)
        : fExtent(b.fExtentRect), fEntryName(b.EntryName()), fDisplayName(b.DisplayName()), fKey(b.Key()),
          fIsLargeIcon(b.fIsLargeIcon), fBrowseVisible(b.fBrowseVisible), fRunScriptOnHover(b.fRunScriptOnHover),
          fRecord(b.PackRecord()), fTexts{b.fCalculations,      b.fComment,       b.fImageFilename,
                                          b.fMacintoshTextFont, b.fLinuxTextFont, b.fWindowsTextFont}
    {}

    void Restore(TDgmShape &widget) const override
    {
        // The cast guards against a snapshot being applied to a shape of another class; in that
        // case nothing is written, not even the extent.
        auto *b = dynamic_cast<TButtonShape *>(&widget);
        if (!b)
            return;
        b->fExtentRect = fExtent;
        b->SetEntryName(fEntryName);
        b->SetDisplayName(fDisplayName);
        b->SetKey(fKey);
        b->fIsLargeIcon = fIsLargeIcon;
        b->fBrowseVisible = fBrowseVisible;
        b->fRunScriptOnHover = fRunScriptOnHover;
        // Unpacked before the texts are assigned, so the six saved strings have the last word over
        // anything the record sets.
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
    // The packed form of the button, held by value with a size fixed at compile time. Strings vary
    // in length and are kept beside it in fTexts.
    std::array<std::uint8_t, TButtonShape::kRecordSize> fRecord;
    std::array<std::string, 6> fTexts;
};

// Everything Field Properties may change, for undo and redo.
class FieldSnapshot : public ScreenWidgetSnapshot {
public:
    // The choice text sits between the calculations and the comment, as index 1. Restore depends
    // on that order, so a new text is best added at the end, with the array size raised to match.
    explicit FieldSnapshot(const TField &f)
        : fExtent(f.fExtentRect), fEntryName(f.EntryName()), fDisplayName(f.DisplayName()),
          fBrowseVisible(f.fBrowseVisible), fRunScriptOnHover(f.fRunScriptOnHover),
          fRecord(f.PackRecord()), fTexts{f.fCalculations, f.fChoice, f.fComment}
    {}

    void Restore(TDgmShape &widget) const override
    {
        auto *f = dynamic_cast<TField *>(&widget);
        if (!f)
            return;
        f->fExtentRect = fExtent;
        f->SetEntryName(fEntryName);
        f->SetDisplayName(fDisplayName);
        f->fBrowseVisible = fBrowseVisible;
        f->fRunScriptOnHover = fRunScriptOnHover;
        // As for the button, the record goes in first and the saved texts after it.
        f->UnpackRecord(fRecord);
        f->fCalculations = fTexts[0];
        f->fChoice = fTexts[1];
        f->fComment = fTexts[2];
    }

private:
    SRect fExtent;
    std::string fEntryName, fDisplayName;
    bool fBrowseVisible, fRunScriptOnHover;
    std::array<std::uint8_t, TField::kRecordSize> fRecord;
    std::array<std::string, 3> fTexts;
};

// Everything Menu Properties may change, for undo and redo.
class MenuSnapshot : public ScreenWidgetSnapshot {
public:
    // A menu is saved field by field, with no packed record. A menu property that the dialog
    // starts to change therefore needs a member here, a copy in this constructor and an assignment
    // in Restore, or undo will leave it as it was edited.
    explicit MenuSnapshot(const TMenuShape &m)
        : fExtent(m.fExtentRect), fEntryName(m.EntryName()), fDisplayName(m.DisplayName()),
          fBrowseVisible(m.fBrowseVisible), fRunScriptOnHover(m.fRunScriptOnHover), fBorder(m.fBorder),
          fCompressed(m.fCompressed),
          fStyle(m.fStyleValue), fTexts{m.fCloneMaster, m.fCommandList, m.fComment, m.fCalculations}
    {}

    void Restore(TDgmShape &widget) const override
    {
        auto *m = dynamic_cast<TMenuShape *>(&widget);
        if (!m)
            return;
        m->fExtentRect = fExtent;
        m->SetEntryName(fEntryName);
        m->SetDisplayName(fDisplayName);
        m->fBrowseVisible = fBrowseVisible;
        m->fRunScriptOnHover = fRunScriptOnHover;
        m->fBorder = fBorder;
        m->fCompressed = fCompressed;
        m->fStyleValue = fStyle;
        // The indexes follow the constructor's list: clone master, command list, comment,
        // calculations. Here the calculations come last, unlike in the button and field snapshots,
        // where they are index 0.
        m->fCloneMaster = fTexts[0];
        m->fCommandList = fTexts[1];
        m->fComment = fTexts[2];
        m->fCalculations = fTexts[3];
    }

private:
    SRect fExtent;
    std::string fEntryName, fDisplayName;
    bool fBrowseVisible, fRunScriptOnHover, fBorder, fCompressed;
    std::int16_t fStyle;
    std::array<std::string, 4> fTexts;
};

} // namespace

void RegisterScreenWidgets()
{
    // The return type is spelled out because the lambda makes a TButtonShape but must hand over a
    // pointer to the base class; without it the deduced type would be the derived pointer. The
    // caller owns the new shape.
    RegisterShapeClass(TButtonShape::kTypeCode, [](const SRect &extent) -> std::unique_ptr<TDgmShape> {
        auto button = std::make_unique<TButtonShape>();
        button->IButton(extent);
        return button;
    });
    RegisterScreenWidgetProperties(TButtonShape::kTypeCode,
                                   {[](const TDgmShape &widget) -> std::unique_ptr<ScreenWidgetSnapshot> {
                                        // A shape of the wrong class gives a null snapshot, so
                                        // whoever asks for one has to allow for null.
                                        const auto *button = dynamic_cast<const TButtonShape *>(&widget);
                                        return button ? std::make_unique<ButtonSnapshot>(*button) : nullptr;
                                    },
                                    [](TScreenAttrCmd &command) { return ShowButtonProperties(command); }});
    RegisterShapeClass(TField::kTypeCode, [](const SRect &extent) -> std::unique_ptr<TDgmShape> {
        auto field = std::make_unique<TField>();
        field->IField(extent);
        return field;
    });
    RegisterScreenWidgetProperties(TField::kTypeCode,
                                   {[](const TDgmShape &widget) -> std::unique_ptr<ScreenWidgetSnapshot> {
                                        const auto *field = dynamic_cast<const TField *>(&widget);
                                        return field ? std::make_unique<FieldSnapshot>(*field) : nullptr;
                                    },
                                    [](TScreenAttrCmd &command) { return ShowFieldProperties(command); }});
    // Construction takes two steps for each of these widgets: the default constructor, then a call
    // that receives the extent. A shape is returned only after both.
    RegisterShapeClass(TMenuShape::kTypeCode, [](const SRect &extent) -> std::unique_ptr<TDgmShape> {
        auto menu = std::make_unique<TMenuShape>();
        menu->IMenu(extent);
        return menu;
    });
    RegisterScreenWidgetProperties(TMenuShape::kTypeCode,
                                   {[](const TDgmShape &widget) -> std::unique_ptr<ScreenWidgetSnapshot> {
                                        const auto *menu = dynamic_cast<const TMenuShape *>(&widget);
                                        return menu ? std::make_unique<MenuSnapshot>(*menu) : nullptr;
                                    },
                                    [](TScreenAttrCmd &command) { return ShowMenuProperties(command); }});
    // The organizer registers its own line and view rules as well, since it needs settings the
    // others do not share, such as sizing to the pointer. That is why its type is absent from the
    // loop and the list below.
    RegisterOrganizerWidget();
    RegisterScreenWidgetImportRules();

    // A rename stays local only while the widgets of the name share their shown name.
    ShapeLineRules widget;
    widget.namesakes = NamesakeCheck::ShownName;
    // The same rule object is passed for each type and never moved from, so it is still whole on
    // the next pass.
    for (const std::int16_t type : {TField::kTypeCode, TButtonShape::kTypeCode, TMenuShape::kTypeCode})
        RegisterShapeLineRules(type, widget);
    // Each type names its own contents option as a pointer to member, so no setting is read at
    // this point.
    RegisterShapeViewRules(TField::kTypeCode, ContentsViewRules(29, &AppOptionsRecType::FieldInContents));
    RegisterShapeViewRules(TButtonShape::kTypeCode, ContentsViewRules(30, &AppOptionsRecType::ButtonInContents));
    RegisterShapeViewRules(TMenuShape::kTypeCode, ContentsViewRules(31, &AppOptionsRecType::MenuInContents));
}
