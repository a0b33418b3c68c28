#pragma once

#include "classmodel/commands/TERDCommand.h"

#include <cstdint>
#include <string>
#include <vector>

class TDataDoc;
class TDgmShape;
class TEntity;

// "From Namespace..." (545) of a UML class model: one class diagram per chosen namespace (or per
// namespace) of its classes, interfaces, components and forms, with generalisation, realisation,
// dependency and aggregation lines, optionally interfaces as lollipops. Not undoable.
class TModelFromNamespace : public TERDCommand {
public:
    static constexpr CommandNumber kNumber = 545;
    explicit TModelFromNamespace(TERDView &view);

    void Doit() override;
    // One namespace's diagram; false when nothing was built (no classes, too many of them).
    bool BuildNamespaceModel(const std::string &nameSpace, const std::string &title);
    // A line from one box to another: 11 aggregation, 23 generalisation (dotted when it realises
    // an interface), 25 dependency.
    void AddConnection(TDgmShape &from, TDgmShape &to, std::int16_t kind);
    // The interfaces as lollipops left of the class: at most 100, with a message when a class
    // names more.
    void AddLollipops(TEntity &box, const std::vector<std::string> &interfaces);

    TDataDoc *fDataDoc = nullptr;
};

// The title of a namespace's new diagram: namespace + ":" + the title (or "Untitled-" + the
// lowest number no diagram of the document uses with that namespace), made unique by a number
// when a diagram of the document already has it.
std::string NamespaceDiagramTitle(TMultiDoc &document, const std::string &nameSpace, const std::string &title);
// Every class box whose measured height exceeds `limitInches` inches is shown suppressed.
void SuppressTallClasses(TMultiDoc &document, std::int16_t limitInches);
