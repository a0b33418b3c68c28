#include "classmodel/dialogs/ClassValues.h"

#include "diagram/model/TMultiDoc.h"
#include "runtime/files/BlockIO.h"
#include "shapes/classes/TEntity.h"
#include "shapes/classes/TRelation.h"

#include <memory>

namespace {

std::shared_ptr<const TypedBlock> copyOf(const TypedBlock &list)
{
    if (list.isNull())
        return nullptr;
    return std::make_shared<const TypedBlock>(CopyTypedBlock(list, kKeyStrlst));
}

TypedBlock restored(const std::shared_ptr<const TypedBlock> &copy)
{
    return copy ? CopyTypedBlock(*copy, kKeyStrlst) : TypedBlock();
}

} // namespace

void ReadClassValues(const TEntity &e, ERDAttrValues &v)
{
    v.EntryName = KeptText(e.EntryName());
    v.DisplayName = KeptText(e.DisplayName());
    v.Stereotype = KeptText(e.StereoTypeText());
    v.ClassType = e.fClassType;
    v.ClassProperty = e.fClassProperty;
    v.FormalParameter = e.fClassFormalParameter;
    v.ClassParameters = KeptText(e.ClassParameters());
    v.ClassCardinality = KeptText(StrBlockText(e.fClassCardinality));
    v.ClassSpace = KeptText(StrBlockText(e.fClassSpace));
    v.ExportControl = e.fClassExportControl;
    v.Concurrency = e.fClassConcurrency;
    v.Persistence = e.fClassPersistence;
    v.Multiplicity = e.fMultiplicity;
    v.ExplosionKind = e.fExplosionType;
    v.ExplosionTarget = e.fChildDgm;
    v.ClassPresentation = e.fClassPresentation;
    v.AutoSizeOverride = e.fAutoSizeOverride;
}

void WriteClassValues(TEntity &e, const ERDAttrValues &v)
{
    e.SetEntryName(v.EntryName);
    e.SetDisplayName(v.DisplayName);
    e.SetStereoType(v.Stereotype);
    e.fClassType = v.ClassType;
    e.fClassProperty = v.ClassProperty;
    e.fClassFormalParameter = v.FormalParameter;
    e.SetClassParameters(v.ClassParameters);
    e.SetClassCardinality(v.ClassCardinality);
    e.SetClassSpace(v.ClassSpace);
    e.fClassExportControl = v.ExportControl;
    e.fClassConcurrency = v.Concurrency;
    e.fClassPersistence = v.Persistence;
    e.fMultiplicity = v.Multiplicity;
}

void ReadPresentationValues(const TEntity &e, ERDAttrValues &v)
{
    v.ClassPresentation = e.fClassPresentation;
    v.AutoSizeOverride = e.fAutoSizeOverride;
    v.Compartments = {copyOf(e.fAttrCompartmentStr), copyOf(e.fOperCompartmentStr), copyOf(e.fPropertyCompartmentStr),
                      copyOf(e.fEventCompartmentStr)};
}

void WritePresentationValues(TEntity &e, const ERDAttrValues &v)
{
    e.fClassPresentation = v.ClassPresentation;
    e.fAutoSizeOverride = v.AutoSizeOverride;
    e.fAttrCompartmentStr = restored(v.Compartments[0]);
    e.fOperCompartmentStr = restored(v.Compartments[1]);
    e.fPropertyCompartmentStr = restored(v.Compartments[2]);
    e.fEventCompartmentStr = restored(v.Compartments[3]);
}

void ReadRelationValues(const TRelation &r, ERDAttrValues &v)
{
    v.EntryName = KeptText(r.EntryName());
    v.DisplayName = KeptText(r.DisplayName());
    v.Texts[0] = KeptText(r.InverseName());
    v.TextWidths[0] = RectWidth(r.fTextRect);
    v.TextWidths[1] = RectWidth(r.fInverseTextRect);
}

void WriteRelationValues(TRelation &r, const ERDAttrValues &v, bool confineRelations)
{
    const std::int16_t nameWidth = RectWidth(r.fTextRect);
    const std::int16_t inverseWidth = RectWidth(r.fInverseTextRect);
    r.SetEntryName(v.EntryName);
    r.SetDisplayName(v.DisplayName);
    r.SetInverseName(v.Texts[0]);
    r.AdjustExtentForText(nameWidth, inverseWidth, confineRelations);
    r.CalcExtent();
}

void MarkShapeForRebuild(TMultiDoc *document, TDgmShape &shape)
{
    shape.fSequenceNumber = -1;
    if (document)
        if (DgmRec *record = document->UsedDiagram(shape.fMyLevel))
            record->WorkMark = -1;
}
