#pragma once

// Registers the document reference tools: the "Document References" dialog of the dictionary's
// command, and the "Document To XML" dialog that the diagram and dictionary exports ask.
void RegisterDocumentReferenceParts();
