#pragma once

#include "classmodel/dialogs/ERDAttrValues.h"

class TDgmShape;
class TEntity;
class TMultiDoc;
class TRelation;

// What the class, entity and relation dialogs and their command read of a shape and write back:
// the same fields both ways, so that undo and redo restore exactly what the dialog changed.

// Names, stereotype, class type, property, parameters, other properties, package, export control,
// concurrency, persistence, multiplicity, explosion, presentation and auto-size override.
void ReadClassValues(const TEntity &entity, ERDAttrValues &values);
// Writes the same fields but the explosion, the interfaces and the presentation, which have
// steps of their own.
void WriteClassValues(TEntity &entity, const ERDAttrValues &values);
// A class's presentation, auto-size override and copies of its four compartment lists.
void ReadPresentationValues(const TEntity &entity, ERDAttrValues &values);
void WritePresentationValues(TEntity &entity, const ERDAttrValues &values);

// A relation's names, inverse name (Texts[0]) and the widths of its two text rectangles.
void ReadRelationValues(const TRelation &relation, ERDAttrValues &values);
// Writes the names and the inverse name, then refits the text rectangles from the widths they had
// before the write.
void WriteRelationValues(TRelation &relation, const ERDAttrValues &values, bool confineRelations);

// The class is drawn again from its lists: its sequence number and its diagram's work mark -1.
void MarkShapeForRebuild(TMultiDoc *document, TDgmShape &shape);
