#pragma once

class TDocument;

// The one guard of read-only documents. A command, or a dialog's button, that changes a document
// asks it before it shows a dialog or changes anything: a read-only document refuses with the one
// "READONLY DOCUMENT" box and the command does nothing. Behind it, the frame's command dispatch
// keeps whatever a command left on a read-only document uncounted (view settings, a grid), so
// that nothing is offered for saving that cannot go to its file.

// True (after the box) when `document` is read only; false, silently, for any other document or none.
bool RefuseChangeToReadOnly(const TDocument *document);
