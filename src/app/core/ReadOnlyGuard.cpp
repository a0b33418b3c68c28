/*
 * Reports the refusal through the shared LastError number, set just before ShowLastError and
 * cleared afterwards so that it does not linger.
 */
#include "app/core/ReadOnlyGuard.h"

#include "app/core/AppGlobals.h"
#include "app/core/TDocument.h"
#include "runtime/messages/MsgB.h"

namespace {

constexpr MessageNumber kReadOnlyDocument = 16; // "READONLY DOCUMENT"

} // namespace

bool RefuseChangeToReadOnly(const TDocument *document)
{
    if (!document || !document->fReadOnly)
        return false;
    LastError = kReadOnlyDocument;
    ShowLastError();
    LastError = 0;
    return true;
}
