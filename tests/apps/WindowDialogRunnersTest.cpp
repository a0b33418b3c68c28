// Every diagram window shows its dialogs modally unless a runner answers them. The kinds whose
// dialogs end with codes of their own (the object window's Bar Properties, the structure chart's
// generation dialogs) get those codes back; the others learn only whether OK was pressed.

#include "objecttask/object/ObjectWindowDialogs.h"
#include "objecttask/task/TaskWindowDialogs.h"
#include "screen/dialogs/ScreenWindowDialogs.h"
#include "statemodel/dialogs/STDWindowDialogs.h"
#include "structured/dfd/DFDWindowDialogs.h"
#include "structured/sc/SCWindowDialogs.h"

#include <QDialog>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <utility>

namespace {

using Runner = std::function<int(QDialog &)>;

TEST(WindowDialogRunners, EachKindGetsItsDialogsOwnCodesOrOnlyOk)
{
    struct Case {
        const char *kind;
        Runner (*install)(Runner);
        int (*run)(QDialog &);
        int returned; // for a dialog that ends with its own code 6
    };
    const Case cases[] = {
        {"object", SetObjectDialogRunner, RunObjectDialog, 6}, {"structure chart", SetSCDialogRunner, RunSCDialog, 6},
        {"task", SetTaskDialogRunner, RunTaskDialog, 0},       {"data flow", SetDFDDialogRunner, RunDFDDialog, 0},
        {"screen", SetScreenDialogRunner, RunScreenDialog, 0}, {"state model", SetSTDDialogRunner, RunSTDDialog, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.kind);
        Runner installed = c.install({});
        QDialog dialog;
        QTimer::singleShot(0, &dialog, [&dialog] { dialog.done(6); });
        EXPECT_EQ(c.run(dialog), c.returned);
        c.install(std::move(installed));
    }
}

} // namespace
