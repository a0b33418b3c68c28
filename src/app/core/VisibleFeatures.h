#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <map>

struct AppOptionsRecType;

// The areas of the menus and tool bar that the feature options show and hide.

// One row: the items (menu items, pop-up items, tool buttons and submenus, by object name) shown
// when the condition on the options holds and hidden otherwise.
struct FeatureRow {
    std::function<bool(const AppOptionsRecType &)> condition;
    QStringList items;
};
const std::vector<FeatureRow> &VisibleFeatureRows();

// The tool buttons that close up when others are hidden, in tool-bar order.
const QStringList &MovableToolButtons();

// The left edges of the visible movable buttons (hidden ones are absent) and of the colour grid
// ("ColorGrid"), for the buttons that `visible` answers true for.
std::map<QString, int> ToolBarLeftEdges(const std::function<bool(const QString &)> &visible);
