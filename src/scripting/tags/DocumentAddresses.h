#pragma once

#include <QString>

#include <functional>
#include <string>

class ScriptInterpreter;

// A document's question about a program it would start (the program and its argument, Windows-1252),
// as ScriptInterpreter::fProgramCheck asks it.
using AddressCheck = std::function<bool(const std::string &program, const std::string &argument)>;

// Whether a document's `target` may be handed to the desktop. A web or mail address and a local
// document file open at once; a name that leads nowhere never does (the user is told); anything
// else the desktop might run (a program, a launcher, another scheme's handler) goes to `check` as
// kOpenAddressCommand first, whose question says what it is. Without a check (the user's own
// scripts) the user is asked, naming what it is (MayHandOver).
bool MayOpenDocumentAddress(const QString &target, const AddressCheck &check);

// MayOpenDocumentAddress for `address` (Windows-1252) with the run's program check.
bool MayOpenAddress(const ScriptInterpreter &run, const std::string &address);

// An address a web page inside the document at `documentPath` would leave the web for (a link, a
// new window, a redirect to another scheme or to a local file): judged and asked about as the
// document's %%URL is, and opened by the desktop only when allowed.
void OpenPageDeparture(const QString &documentPath, const QString &address);
