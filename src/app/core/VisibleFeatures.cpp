#include "app/core/VisibleFeatures.h"

#include "app/core/AppGlobals.h"
#include "app/core/TApp.h"
#include "app/core/TFrameForm.h"
#include "app/options/AppOptions.h"

#include <QAction>
#include <QHash>
#include <QMenu>
#include <QMenuBar>
#include <QWidget>

#include <utility>
#include <vector>

namespace {

constexpr int kFirstMovableLeft = 52;
constexpr int kButtonStep = 24;

using O = AppOptionsRecType;

// The items of a name: menu items and submenus of the main menu, items of the New Document pop-up
// and tool buttons. Each name finds what a search for one child by name finds (a parent's own
// children first, then each child's). For many names the menus are indexed once, in that order:
// searching the whole menu tree once for each of some eighty names was a fair part of the start;
// a few names are searched for one by one, which is less than indexing the tree.
class NamedItems {
public:
    NamedItems(TFrameForm &frame, bool manyNames) : fFrame(frame), fIndexed(manyNames)
    {
        if (!fIndexed)
            return;
        index(frame.menuBar(), fMenuItems, fMenus);
        if (QMenu *popup = frame.NewDeveloperPopupMenu()) {
            QHash<QString, QMenu *> unused;
            index(popup, fPopupItems, unused);
        }
    }

    QList<QAction *> operator()(const QString &name) const
    {
        QList<QAction *> found;
        if (QAction *item = fIndexed ? fMenuItems.value(name) : fFrame.menuBar()->findChild<QAction *>(name))
            found << item;
        if (QMenu *menu = fIndexed ? fMenus.value(name) : fFrame.menuBar()->findChild<QMenu *>(name))
            found << menu->menuAction();
        if (QAction *button = fFrame.ToolButton(name))
            found << button;
        if (QMenu *popup = fFrame.NewDeveloperPopupMenu()) {
            if (QAction *item = fIndexed ? fPopupItems.value(name) : popup->findChild<QAction *>(name))
                found << item;
            for (QAction *item : popup->actions()) {
                if (item->objectName() == name && !found.contains(item))
                    found << item;
            }
        }
        return found;
    }

private:
    static void index(QObject *parent, QHash<QString, QAction *> &actions, QHash<QString, QMenu *> &menus)
    {
        if (!parent)
            return;
        const QObjectList &children = parent->children();
        for (QObject *child : children) {
            const QString name = child->objectName();
            if (auto *action = qobject_cast<QAction *>(child); action && !actions.contains(name))
                actions.insert(name, action);
            if (auto *menu = qobject_cast<QMenu *>(child); menu && !menus.contains(name))
                menus.insert(name, menu);
        }
        for (QObject *child : children)
            index(child, actions, menus);
    }

    TFrameForm &fFrame;
    bool fIndexed;
    QHash<QString, QAction *> fMenuItems;
    QHash<QString, QMenu *> fMenus;
    QHash<QString, QAction *> fPopupItems;
};

} // namespace

const std::vector<FeatureRow> &VisibleFeatureRows()
{
    static const std::vector<FeatureRow> rows = {
        {[](const O &o) { return o.ShowRequirementMatrix && o.ShowRequirements; }, {"RequirementMatrixCmd"}},
        {[](const O &o) { return o.ShowTeamDocuments; }, {"NewTeamDDBtn", "NewTeamDDCmd", "TeamCmd"}},
        {[](const O &o) { return o.ShowTeamDocuments && o.ShowRequirements; }, {"NewTeamRqtBtn", "NewTeamRqtCmd"}},
        {[](const O &o) { return o.ShowRequirements; },
         {"NewRqtBtn", "NewRqtCmd", "ShowRequirementsBtn", "RequirementMenu", "ListRequirementsCmd",
          "VerifyRequirementReferencesCmd", "VerifyRequirementsCmd", "ImportRequirementsCmd"}},
        {[](const O &o) { return o.ShowTaskModels; },
         {"NewTaskCmd", "NewTaskBtn", "ListTaskCommunicationCmd", "ListResourceUsageCmd"}},
        {[](const O &o) { return o.ShowDataModels; },
         {"GeneratePhysicalModelCmd", "SQLElementsCmd", "PhysicalModelCmd", "GenerateDataModelCmd", "NewERDCmd",
          "NewERDBtn", "GenerateForeignKeysCmd"}},
        {[](const O &o) { return o.ShowClassModels; },
         {"InheritanceCmd", "ClassModelFromAdaCmd", "VerifyConvertToAdaCmd", "NewClassCmd", "NewClassBtn",
          "GenerateDiagramCmd", "ModelFromNamespaceCmd", "ClassModelFromDictionaryCmd"}},
        {[](const O &o) { return o.ShowClassModels || o.ShowDataModels; },
         {"DgmPresentationCmd", "ListEntitySpecificationsCmd", "ListRelationSpecificationsCmd"}},
        {[](const O &o) { return o.ShowCodeGeneration; },
         {"OpenCodeReadonlyCmd", "GenerateCodeCmd", "CustomizeCodeCmd", "ClassUnitCodeCmd", "PasteCodeCmd",
          "PasteDataTypesCmd", "OpenCodeBtn", "OpenCodeCmd", "CodeWindowBtn", "NewCodeBtn", "NewCodeCmd",
          "NewBrowseBtn", "NewBrowseCmd"}},
        {[](const O &o) { return o.ShowTest; }, {"NewTestCmd", "NewTestBtn", "ShowTestBtn"}},
        {[](const O &o) { return o.ShowHTML; },
         {"NewHTMLBrowserCmd", "NewHTMLBrowserBtn", "ShowHTMLButton", "HTMLReportCmd"}},
        {[](const O &o) { return o.ShowStructureModels; },
         {"NewDesignCmd", "NewDesignBtn", "ListInterfaceSpecificationsCmd", "ListModulesByHeaderCmd",
          "ListChildListCmd", "ListParentListCmd", "ImportChildListCmd", "ShowChildModulesCmd", "ShowParentModulesCmd",
          "ShowLibraryLinksCmd"}},
        {[](const O &o) { return o.ShowObjectModels; }, {"NewObjCmd", "NewObjBtn"}},
        {[](const O &o) { return o.ShowScreenModels; }, {"NewScreenCmd", "NewScreenBtn"}},
        {[](const O &o) { return o.ShowStateModels; },
         {"NewStateModelCmd", "NewStateModelBtn", "CreateTableCmd", "VerifyTableCmd", "GenerateTableCmd",
          "SimulateCmd"}},
        {[](const O &o) { return o.ShowProcessModels; }, {"NewDFDCmd", "NewDFDBtn"}},
        {[](const O &o) { return o.ShowSpecification; }, {"NewSpecCmd", "NewSpecBtn", "SpecWindowBtn"}},
    };
    return rows;
}

const QStringList &MovableToolButtons()
{
    static const QStringList names = {
        "OpenCodeBtn",
        "SaveFile",
        "PrintFile",
        "NewProjectBtn",
        "OpenProjectBtn",
        "SaveProjectBtn",
        "CloseProjectBtn",
        "PropertiesDlogBtn",
        "DetailsDlogBtn",
        "PresentationDlogBtn",
        "CodeWindowBtn",
        "SpecWindowBtn",
        "ShowRequirementsBtn",
        "ShowHTMLButton",
        "ShowNotesButton",
        "ShowTestBtn",
        "ShowDictionaryEntryBtn",
        "MergeDictionaryEntriesBtn",
        "GlossaryBtn",
        "GenerateCodeBtn",
        "Help",
    };
    return names;
}

std::map<QString, int> ToolBarLeftEdges(const std::function<bool(const QString &)> &visible)
{
    std::map<QString, int> edges;
    int x = kFirstMovableLeft;
    for (const QString &name : MovableToolButtons()) {
        if (!visible(name))
            continue;
        edges[name] = x;
        x += kButtonStep;
    }
    edges[QStringLiteral("ColorGrid")] = x + kButtonStep;
    return edges;
}

void TApp::SetVisibleFeatures()
{
    if (!FrameForm || !AppOptions)
        return;
    TFrameForm &frame = *FrameForm;
    // The items of these rows are hidden here and nowhere else, and a frame's items are made shown.
    // Until a setting has hidden some, then, only the rows that hide need their items: a returning
    // user's start, which hides a row or two, does not look up the eighty or so items by name.
    static constexpr char kFeaturesHidden[] = "FeaturesHidden";
    const bool hiddenBefore = frame.property(kFeaturesHidden).toBool();
    std::vector<std::pair<const QString *, bool>> names; // and whether its items show
    bool hides = false;
    for (const FeatureRow &row : VisibleFeatureRows()) {
        const bool shown = row.condition(*AppOptions);
        hides = hides || !shown;
        if (shown && !hiddenBefore)
            continue;
        for (const QString &name : row.items)
            names.emplace_back(&name, shown);
    }
    constexpr std::size_t kFewNames = 8;
    const NamedItems itemsNamed(frame, names.size() > kFewNames);
    for (const auto &[name, shown] : names) {
        for (QAction *item : itemsNamed(*name))
            item->setVisible(shown);
    }
    frame.setProperty(kFeaturesHidden, hides);
    // Hidden buttons keep their place; the visible ones close up from the left.
    const auto edges = ToolBarLeftEdges([&frame](const QString &name) {
        const QAction *button = frame.ToolButton(name);
        return button && button->isVisible();
    });
    for (const auto &[name, left] : edges) {
        if (QAction *button = frame.ToolButton(name))
            button->setProperty("Left", left);
    }
    if (QWidget *grid = frame.ColorGrid())
        grid->setProperty("Left", edges.at(QStringLiteral("ColorGrid")));
}
