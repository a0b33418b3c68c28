#pragma once
// A class model of UML classes for the benchmarks, each class with 20 members (12 attributes, 8
// operations with details) over its dictionary, laid out in a grid whose area grows with the number
// of classes (8,000 classes fill 30 by 30 pages); its file, and the model opened into a view shown
// in a window of 1,200 by 800 pixels.

#include "app/core/AppGlobals.h"
#include "app/documents/DocumentSlots.h"
#include "app/options/AppOptions.h"
#include "app/services/ShapeServices.h"
#include "classmodel/model/TERDDoc.h"
#include "classmodel/view/TERDView.h"
#include "diagram/view/DiagramWidget.h"
#include "dictionary/DictionaryParts.h"
#include "dictionary/document/TDictDoc.h"
#include "runtime/messages/MsgB.h"
#include "runtime/draw/DrawingState.h"
#include "shapes/ShapeParts.h"
#include "shapes/base/ShapeClasses.h"
#include "shapes/base/ShapeTypes.h"

#include <QDir>

#include <algorithm>
#include <memory>
#include <string>

namespace classbench {

constexpr int kCellWide = 173, kCellHigh = 283;

inline int columnsFor(int classes)
{
    return classes <= 500 ? 25 : classes <= 2000 ? 50 : 100;
}

inline void setUpOnce()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    CreateAppOptions();
    InitDrawingState();
    RegisterShapeParts();
    BuildShapePrototypes();
    RegisterDictionaryParts();
    CurrentLanguage = 1;
    SetMessageBoxHandler([](const BoxRequest &) { return BoxAnswer::Yes; });
}

inline std::string fileFor(const QString &folder, int classes)
{
    return (folder + "/Model" + QString::number(classes) + ".cls").toStdString();
}

// The dictionary behind a model of `classes` classes: each class's entry lists its members, each
// member has its own entry with details.
inline std::unique_ptr<TDataDoc> makeDictionary(int classes, const std::string &modelFile)
{
    auto dd = std::make_unique<TDataDoc>("MDIC");
    dd->GrowEntryTable(classes * 21 + 16);
    ResetDocumentSlots();
    FindFreeDictionarySlot();
    RegisterDictionarySlot(dd.get(), nullptr);
    dd->fDocumentReferences.push_back({QDir(QString::fromStdString(modelFile)).dirName().toStdString(), "CLAS"});
    for (int c = 0; c < classes; ++c) {
        const std::string name = "Class" + std::to_string(c);
        std::string composition, definition;
        for (int a = 0; a < 12; ++a) {
            const std::string member = "attribute" + std::to_string(a);
            composition += (a == 0 ? "*" : "") + member + "\r";
            TDDEntry *e = dd->AddEntry(name + "'" + member);
            e->Type = 0x800000;
            e->Definition = "#C++Details\rAccess: private\rDataType: long\r##";
        }
        for (int o = 0; o < 8; ++o) {
            const std::string member = "operation" + std::to_string(o);
            definition += member + "\r";
            TDDEntry *e = dd->AddEntry(name + "." + member);
            e->Type = 0x1000000;
            e->Definition = "#C++Details\rAccess: public\rArguments: int count, long total\rDataType: bool\r##";
        }
        TDDEntry *owner = dd->AddEntry(name);
        owner->Type = 0x800;
        owner->Composition = composition;
        owner->Definition = definition;
    }
    return dd;
}

inline std::unique_ptr<TERDDoc> newModel()
{
    auto doc = std::make_unique<TERDDoc>("CLAS");
    doc->IERDDoc(0);
    doc->itsFileType = "CLAS";
    return doc;
}

// Writes the model of `classes` classes to its file.
inline bool writeModel(int classes, const std::string &file)
{
    auto doc = newModel();
    doc->fFilename = platform::FilePath::fromFileSystem(file);
    doc->Rec.ShowAttributeDataType = true;
    doc->Rec.ShowOperationSignature = true;
    auto view = doc->MakeView();
    DiagramWidget window; // as in the program: the picture follows a window, not the diagram
    view->AttachWidget(&window);
    const int across = columnsFor(classes), down = (classes + across - 1) / across;
    doc->SetPageCount(std::int16_t(std::clamp((across * kCellWide + 576) / 577, 1, 30)),
                      std::int16_t(std::clamp((down * kCellHigh + 756) / 757, 1, 30)));
    for (int c = 0; c < classes; ++c) {
        std::unique_ptr<TDgmShape> shape = view->CreateShape(kEntityType);
        shape->SetEntryName("Class" + std::to_string(c));
        const auto x = std::int16_t(8 + (c % across) * kCellWide), y = std::int16_t(8 + (c / across) * kCellHigh);
        shape->fExtentRect = SRect{x, y, std::int16_t(x + kCellWide - 23), std::int16_t(y + kCellHigh - 23)};
        shape->fMethod = 26;
        shape->CalcCenter();
        if (!doc->AddShapeToDiagram(shape, true))
            return false;
    }
    view->UpdateClassMembers();
    doc->SaveAsFile(platform::FilePath::fromFileSystem(file), false);
    view->AttachWidget(nullptr);
    return !WriteFailed && LastError == 0;
}

// A model opened from its file into a view shown in a window, with its dictionary.
struct Opened {
    std::unique_ptr<TDataDoc> dictionary;
    std::unique_ptr<TERDDoc> doc;
    std::unique_ptr<TERDView> view;
    std::unique_ptr<DiagramWidget> widget;

    // The window, the view, the model, the dictionary: in that order, as the program closes them.
    void close()
    {
        widget.reset();
        view.reset();
        doc.reset();
        dictionary.reset();
    }
    ~Opened() { close(); }
    Opened() = default;
    Opened(const Opened &) = delete;
    Opened &operator=(const Opened &) = delete;
};

inline bool openModel(Opened &o, const std::string &file)
{
    o.doc = newModel();
    o.view = o.doc->MakeView();
    o.widget = std::make_unique<DiagramWidget>();
    o.widget->resize(1200, 800);
    o.view->AttachWidget(o.widget.get());
    o.doc->DoOpen(platform::FilePath::fromFileSystem(file));
    if (!OpenSucceeded)
        return false;
    // The window sizes its picture to the diagram it shows first.
    if (const DgmRec *shown = o.doc->UsedDiagram(o.doc->CurrentLevel))
        o.doc->SetPageCount(shown->HPages, shown->VPages);
    o.view->UpdateClassMembers();
    o.view->ForceRedraw();
    return true;
}

} // namespace classbench
