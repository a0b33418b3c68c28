#pragma once

#include "diagram/commands/TAttrCmd.h"

#include <cstdint>
#include <functional>
#include <memory>

class TScreenAttrCmd;
class TScreenDoc;
class TScreenView;

// The properties of one screen widget (field, button, menu or organizer) as they were at one
// moment: each widget class supplies its own, taken before its dialog and again after OK, and
// written back by Undo (the before copy) and Redo (the after copy).
class ScreenWidgetSnapshot {
public:
    virtual ~ScreenWidgetSnapshot() = default;
    virtual void Restore(TDgmShape &widget) const = 0;
};

// What a widget type gives the Properties command: its snapshot and its dialog. The dialog
// answers whether OK changed something (the command then takes the after copy).
struct ScreenWidgetProperties {
    std::function<std::unique_ptr<ScreenWidgetSnapshot>(const TDgmShape &widget)> snapshot;
    std::function<bool(TScreenAttrCmd &command)> dialog;
};
void RegisterScreenWidgetProperties(std::int16_t type, ScreenWidgetProperties properties);
void UnregisterScreenWidgetProperties(std::int16_t type);
bool ScreenWidgetPropertiesAvailable(std::int16_t type);

// Properties of a screen object (855): captions, user symbols, paths and drawn shapes get the
// shared dialogs and copies; a widget its own dialog and snapshot. A widget moved by Undo or Redo
// takes the members of its panels along. A new object whose dialog changed nothing is marked so
// that the sketch that made it takes it out again.
class TScreenAttrCmd : public TAttrCmd {
public:
    explicit TScreenAttrCmd(TScreenView &view);
    ~TScreenAttrCmd() override;

    void Doit() override;
    bool RestoreAttributes(const AttrSet &set, bool redo) override;

    TScreenView &ScreenView() const { return fScreenView; }
    TScreenDoc &ScreenDoc() const { return fScreenDoc; }

    std::unique_ptr<ScreenWidgetSnapshot> fBeforeWidget;
    std::unique_ptr<ScreenWidgetSnapshot> fAfterWidget;

private:
    void restoreWidget(const ScreenWidgetSnapshot &snapshot);

    TScreenView &fScreenView;
    TScreenDoc &fScreenDoc;
};
