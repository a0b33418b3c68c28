#pragma once

class BinaryStream;

// Blocks a diagram kind keeps in its binary file after everything the shared document writes (the
// object models' activation-bar switches and timing events). A document that answers it is read
// and written with them; they are read while the document's FileVersion is still the file's own.
class KindFileTrailer {
public:
    virtual ~KindFileTrailer() = default;
    virtual void ReadKindTrailer(BinaryStream &file) = 0;
    virtual void WriteKindTrailer(BinaryStream &file) = 0;
};
