#pragma once

#include "diagram/view/DiagramCommandNumbers.h"
#include "classmodel/commands/TERDCommand.h"

// The commands that act on a class or data model document as a whole; none can be undone.

// "Document Defaults..." (854): the "Document Defaults" dialog. A class model in an older
// notation is first offered the conversion to UML (message 2872); No shows no dialog.
class TERDDefaults : public TERDCommand {
public:
    static constexpr CommandNumber kNumber = kDocumentDefaultsCmd;
    explicit TERDDefaults(TERDView &view);
    void Doit() override;
};

// "Parent Attachments" (866): copies into the current diagram, as horizontal lines from x 100 to
// 280 one under the other, the connections attached in the parent diagram to the subdiagram shape
// that stands for it, each named after the node at its other end.
class TConnectionsFromParent : public TERDCommand {
public:
    static constexpr CommandNumber kNumber = kParentAttachmentsCommand;
    explicit TConnectionsFromParent(TERDView &view);
    void Doit() override;
};

// "Customize Reports..." (538): the document's verification switches.
class TERDErrDlog : public TERDCommand {
public:
    static constexpr CommandNumber kNumber = kCustomizeReportsCmd;
    explicit TERDErrDlog(TERDView &view);
    void Doit() override;
};
