#pragma once

#include <memory>

class TMultiDoc;

// A copy of what a diagram kind keeps beside its diagrams (the state models' tables), taken
// before an import changes the document. Exchanging it with the document takes the import back,
// and exchanging it again puts the import in again.
class KindStateSnapshot {
public:
    virtual ~KindStateSnapshot() = default;
    virtual void SwapWith(TMultiDoc &document) = 0;
};

// A document whose kind keeps such tables answers it (as KindFileTrailer, asked by a cast).
class KindSnapshotSource {
public:
    virtual ~KindSnapshotSource() = default;
    virtual std::unique_ptr<KindStateSnapshot> TakeKindSnapshot() = 0;
};
