#pragma once

#include <QImage>

#include <cstdint>
#include <string>

class TMultiDoc;
class TView;

// Pictures of whole diagrams for reports and for pictures of other models. A picture is drawn as
// the diagram's copy would draw it, into the program's own scratch picture: while a scope lives,
// copies reach neither the system clipboard nor the clipboard file, and the diagram objects the
// user copied last are still there to paste afterwards.
class ScratchPictureScope {
public:
    ScratchPictureScope();
    ~ScratchPictureScope();
    ScratchPictureScope(const ScratchPictureScope &) = delete;
    ScratchPictureScope &operator=(const ScratchPictureScope &) = delete;

private:
    TView *fKeptClipboard;
    bool fToSystem, fFileBusy;
    QImage fKeptPicture;
};

// The picture of diagram `diagram` of the document (inside a ScratchPictureScope) with its title;
// a null image when the document has no such diagram, no view, or the kind made no picture.
QImage WholeDiagramPicture(TMultiDoc &document, std::int16_t diagram, std::string &title);

// Registers the picture of a diagram of a model file, which the model is opened for hidden and
// read-only (scrapbook items and the picture tags of scripts use it).
void RegisterDiagramPictureService();
