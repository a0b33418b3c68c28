#pragma once

#include <cstdint>
#include <string>

class TDgmShape;

// What the diagram view asks of the diagram kinds above it while it draws and makes shapes. A
// diagram document derives from it (TMultiDoc does), and each kind overrides what it keeps; the
// answers here are the values a kind that keeps nothing of its own gets.

// The kind's settings the shapes read while a diagram is drawn.
struct KindDrawingSettings {
    bool LogicalView = true;            // data models: the current diagram's ShowLogical
    std::int16_t KeyMarking = 1;        // data models: 1 "* and @", 2 "PK and FK", 3 "Key Icons"
    bool ShortLines = false;            // class and data models: short member name line height
    bool AppendClassToInstance = false; // object models
};

class DiagramKindHooks {
public:
    virtual ~DiagramKindHooks() = default;

    // The kind's drawing settings for the current diagram (key notation and short lines of the
    // class and data models, the object models' class names on instances).
    virtual void FillKindDrawingSettings(KindDrawingSettings &) const {}
    // Called before each visible shape is drawn; the class model fills a class's physical name
    // and description from the dictionary here when the logical view is off.
    virtual void PrepareShapeToDraw(TDgmShape &, const KindDrawingSettings &) {}
    // Screen models in Browse mode: the grid is not drawn and only browse-visible shapes are.
    virtual bool BrowseMode() const { return false; }
    // The number of the dictionary's changes the diagram's texts were last refreshed at; kinds
    // that keep dictionary texts compare it with DgmRec::WorkMark. -1 without a dictionary.
    virtual std::int32_t DictionaryChangeCount() const { return -1; }
    // What the shapes ask of the document that only some kinds keep: the number prefix of
    // numbered nodes while the current diagram is drawn (data flows), whether library links show
    // (structure charts) and whether an object's class follows its instance name (object models).
    virtual std::string KindDiagramNumberPrefix() const { return {}; }
    virtual bool KindShowLibLinks() const { return false; }
    virtual bool KindAppendClassToInstance() const { return false; }

    // Defaults of new shapes that live in the kinds' own settings.
    // Structure charts: the head type of a new module and whether couples show their entry name.
    virtual std::int16_t DefaultModuleHeadType() const { return 1; }
    virtual bool DefaultCoupleShowsName() const { return false; }
    // Sets the fields of a new shape of the kind's own classes from the kind's document settings
    // (class boxes, connections, relations, objects and object connections); CreateShape calls
    // it after the shared defaults.
    virtual void ApplyKindShapeDefaults(TDgmShape &) {}
    // Class and data models whose AutoSizeEntities setting is on: the same-size commands leave
    // their self-sizing class boxes alone.
    virtual bool AutoSizesClassBoxes() const { return false; }
    // The diagram import has built (or added to) diagram d: kinds that keep tables of their own
    // over the diagram's shapes (the stub lists of structure charts) fill them as drawing would.
    virtual void KindDiagramImported(std::int16_t) {}
};
