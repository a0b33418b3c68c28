#pragma once

#include "runtime/records/QvTypes.h"

#include <QImage>

// The paper notes that captions of styles 4 and 5 lay over a diagram: pictures made for this
// program, kept as resources, black where they are see-through.
enum class NoteArtwork { Pinned, Stapled };

// The picture itself (a 24-bit image; null only if the resources are missing).
QImage NoteArtworkImage(NoteArtwork which);

// Lays the note half transparently over what the extent already shows. On a canvas that can be
// read back (an image on screen) what lies below is blended with the note; on one that cannot
// (a printer, an SVG file) the note is drawn at half opacity, which gives the same picture.
void DrawNoteArtwork(NoteArtwork which, const SRect &extent);
