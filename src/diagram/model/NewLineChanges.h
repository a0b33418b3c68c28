#pragma once

class TDgmShape;
class TMultiDoc;

// A new line counts its changes from its first press (each point of it is a change); when its
// first dialog is cancelled and it goes, the document is again as it was before the line, changed
// or not. The sketch command notes the line's start; whatever takes the cancelled line out gives
// the changes back.
void NoteNewLineStart(TMultiDoc &document, const TDgmShape *line);
void TakeBackCancelledNewLine(TMultiDoc &document, const TDgmShape *line);
