/*
 * Binds the typed view and document, which must outlive the command's use.
 */
#include "classmodel/commands/TERDCommand.h"

#include "classmodel/model/TERDDoc.h"
#include "classmodel/view/TERDView.h"

TERDCommand::TERDCommand(CommandNumber number, TERDView &view)
    : TMultiCmd(number, &view), fERDView(view), fERDDoc(view.ERDDoc())
{}
