/*
 * Keeps one service table, built on first use and shared by reference.
 */
#include "runtime/dialogs/DialogServices.h"

DialogServices &RuntimeDialogServices()
{
    static DialogServices services;
    return services;
}
