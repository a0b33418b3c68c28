#pragma once

// A document and view of every diagram kind whose view shares the press and the Edit menu, made
// as the program makes them (screens sit above every other kind, so all of them can be made in
// the screens' tests).

#include "classmodel/model/TERDDoc.h"
#include "classmodel/view/TERDView.h"
#include "diagram/window/TDiagramKindView.h"
#include "objecttask/object/TOBJDoc.h"
#include "objecttask/object/TOBJView.h"
#include "objecttask/task/TTaskDoc.h"
#include "objecttask/task/TTaskView.h"
#include "screen/document/TScreenDoc.h"
#include "screen/view/TScreenView.h"
#include "statemodel/document/TSTDDoc.h"
#include "statemodel/window/TSTDView.h"
#include "structured/dfd/TDFDDoc.h"
#include "structured/dfd/TDFDView.h"
#include "structured/sc/TSCDoc.h"
#include "structured/sc/TSCView.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace diagramkinds {

struct KindUnderTest {
    std::string name;
    std::function<std::unique_ptr<TMultiDoc>()> makeDocument;
    std::function<std::unique_ptr<TDiagramKindView>(TMultiDoc &)> makeView;
};

// A kind whose document `start` makes; its view is the kind's own.
template <class Doc, class View>
KindUnderTest kindOf(std::string name, std::function<std::unique_ptr<Doc>()> start)
{
    return {std::move(name), [start] { return std::unique_ptr<TMultiDoc>(start()); },
            [](TMultiDoc &document) -> std::unique_ptr<TDiagramKindView> {
                return std::make_unique<View>(static_cast<Doc *>(&document));
            }};
}

inline std::vector<KindUnderTest> kinds()
{
    return {
        kindOf<TTaskDoc, TTaskView>("task",
                                    [] {
                                        auto d = std::make_unique<TTaskDoc>();
                                        d->ITaskDoc(0);
                                        return d;
                                    }),
        kindOf<TSTDDoc, TSTDView>("state",
                                  [] {
                                      auto d = std::make_unique<TSTDDoc>();
                                      d->ISTDDoc(kStateModelKind);
                                      return d;
                                  }),
        kindOf<TOBJDoc, TOBJView>("object",
                                  [] {
                                      auto d = std::make_unique<TOBJDoc>();
                                      d->IOBJDoc(0);
                                      return d;
                                  }),
        kindOf<TDFDDoc, TDFDView>("data flow",
                                  [] {
                                      auto d = std::make_unique<TDFDDoc>();
                                      d->IDFDDoc(0);
                                      return d;
                                  }),
        kindOf<TSCDoc, TSCView>("structure chart",
                                [] {
                                    auto d = std::make_unique<TSCDoc>();
                                    d->ISCDoc(0);
                                    return d;
                                }),
        kindOf<TERDDoc, TERDView>("class",
                                  [] {
                                      auto d = std::make_unique<TERDDoc>("CLAS");
                                      d->IERDDoc(0);
                                      d->itsFileType = "CLAS";
                                      return d;
                                  }),
        kindOf<TScreenDoc, TScreenView>("screen",
                                        [] {
                                            auto d = std::make_unique<TScreenDoc>();
                                            d->IScreenDoc(kScreenDocumentKind);
                                            return d;
                                        }),
    };
}

inline const KindUnderTest &kindNamed(const std::vector<KindUnderTest> &all, const std::string &name)
{
    for (const KindUnderTest &kind : all)
        if (kind.name == name)
            return kind;
    ADD_FAILURE() << "no kind " << name;
    return all.front();
}

} // namespace diagramkinds
