#pragma once

class TSTDDoc;

// Table of Contents (2631 from the table window, 2610 and 2631 from the diagram window): flips
// the document's ShowPackageList; the diagram window's contents pane and the table window's list
// of tables follow it.
void ToggleStateTableContents(TSTDDoc &document);
