#pragma once

#include <cstdint>

class ConnectionDialogBase;
class ERDPropertyHost;
class QWidget;
class TConnection;

// The connection dialog of the host's notation and the current language: Booch (5), Jacobson
// (12), UML (26; the Ada dialog when the language is Ada, 6), the generic dialog otherwise.
ConnectionDialogBase *MakeConnectionDialog(ERDPropertyHost &host, TConnection &connection, std::int16_t language,
                                           QWidget *parent = nullptr);
