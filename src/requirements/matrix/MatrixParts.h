#pragma once

class TDictDoc;

// Registers the requirement matrix window with the main frame's tool windows.
void RegisterMatrixParts();

// A requirement document's window closes: the matrix showing that document is hidden.
void MatrixDocumentClosing(TDictDoc &document);
