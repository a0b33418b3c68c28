#pragma once

#include <functional>

class QDialog;
class TSTDDoc;

// The state model window's small dialogs: "Size & Location" (853) and "Default Background Color"
// (1851). Tests answer the dialogs through the runner; by default each runs modally.
using STDDialogRunner = std::function<int(QDialog &)>;
STDDialogRunner SetSTDDialogRunner(STDDialogRunner replacement);
int RunSTDDialog(QDialog &dialog);

void ShowSTDDocSize(TSTDDoc &document);
// The number the "Size & Location" dialog shows after a label; -1 for an unknown label.
int STDDocSizeCount(TSTDDoc &document, const char *label);
void ShowSTDDefaultBackground(TSTDDoc &document);
