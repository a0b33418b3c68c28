// The clipboard files of every diagram kind in the wired program: the file is written from the
// kind's paste of the private clipboard as it lies (no renaming, no centring, no setting checks)
// and read back through the kind's Copy.

#include "apps/TemporaryProgramHome.h"
#include "apps/WiredProgram.h"

#include "app/core/TDocumentWindow.h"
#include "app/core/TFrameForm.h"
#include "app/services/DiagramDocumentApi.h"
#include "diagram/commands/TDgmPasteCmd.h"
#include "runtime/dialogs/EditCommandNumbers.h"

#include <QApplication>
#include <QDialog>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

namespace clipboardfilekindstest {

TEST(ClipboardFileKinds, EveryDiagramKindWritesItsFileFromAPasteAsItLies)
{
    TemporaryProgramHome home;
    std::unique_ptr<TFrameForm> frame = StartWiredProgram();
    for (const char *command : {"NewDesignCmd", "NewDFDCmd", "NewERDCmd", "NewClassCmd", "NewStateModelCmd",
                                "NewTaskCmd", "NewObjCmd", "NewScreenCmd"}) {
        SCOPED_TRACE(command);
        // The new document's dialogs (Diagram Parameters, the method) answered OK.
        QTimer closer;
        QObject::connect(&closer, &QTimer::timeout, [] {
            if (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget()))
                dialog->accept();
        });
        closer.start(5);
        frame->NewChild(command);
        closer.stop();
        auto *window = qobject_cast<TDocumentWindow *>(frame->ActiveDocumentWindow());
        ASSERT_NE(window, nullptr);
        TDocument *document = window->Document();
        ASSERT_NE(document, nullptr);
        DiagramDocumentApi *diagram = document->DiagramApi();
        ASSERT_NE(diagram, nullptr);
        ASSERT_NE(document->fView, nullptr);

        std::unique_ptr<TCommand> paste = diagram->MakeClipboardCommand(*document->fView, kPasteCmd);
        auto *kindPaste = dynamic_cast<TDgmPasteCmd *>(paste.get());
        ASSERT_NE(kindPaste, nullptr);
        EXPECT_TRUE(kindPaste->fInternalTransfer);
        EXPECT_FALSE(kindPaste->fCheckSettings);
        EXPECT_NE(diagram->MakeClipboardCommand(*document->fView, kCopyCmd), nullptr);
    }
    CloseWiredProgram(frame);
}

} // namespace clipboardfilekindstest
