#pragma once

#include "runtime/messages/MsgB.h"

#include <QString>

// The program's message boxes: standard Qt message boxes of the asked kind and the "Confirmation"
// form. Installed once from main(); before that (and in tests) boxes go to whatever handler is set.
void InstallQtMessageBoxes();

// Shows one box and waits for the answer. From a thread other than the UI thread the box is handed
// to the UI thread and the caller blocks until it is answered, so the UI thread must keep its event
// loop running meanwhile (wait for a worker in a local event loop, not by joining it). Without a
// QApplication nothing is shown and the unattended answer (OK / Yes) is given.
BoxAnswer ShowQtMessageBox(const BoxRequest &request);

// Stored texts end lines with CR alone or CR LF; Qt labels want LF.
QString MessageBoxText(const std::string &bytes);
// What a box shows for the request: its UTF-8 text when it has one, else its Windows-1252 text.
QString BoxRequestText(const BoxRequest &request);
