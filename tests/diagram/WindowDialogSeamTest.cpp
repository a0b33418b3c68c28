// A diagram window's dialogs go to the installed runner, else run modally; the modal default
// hands back the dialog's own code or only whether it was accepted, as the kind chose.

#include "diagram/dialogs/WindowDialogSeam.h"

#include <QDialog>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Runs the dialog modally through the seam and ends it with code once it shows.
int endModallyWith(const WindowDialogSeam &seam, int code)
{
    QDialog dialog;
    QTimer::singleShot(0, &dialog, [&dialog, code] { dialog.done(code); });
    return seam.Run(dialog);
}

TEST(WindowDialogSeamTest, TheModalDefaultPassesTheCodeTheKindAsksFor)
{
    using Modal = WindowDialogSeam::Modal;
    struct Case {
        Modal modal;
        int ended;
        int returned;
    };
    const Case cases[] = {
        {Modal::DialogCode, 1, 1},    {Modal::DialogCode, 0, 0},    {Modal::DialogCode, 6, 6},
        {Modal::AcceptedOrNot, 1, 1}, {Modal::AcceptedOrNot, 0, 0}, {Modal::AcceptedOrNot, 6, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "modal " << int(c.modal) << " ended with " << c.ended);
        const WindowDialogSeam seam(c.modal);
        EXPECT_EQ(endModallyWith(seam, c.ended), c.returned);
    }
}

TEST(WindowDialogSeamTest, AnInstalledRunnerAnswersUntilItIsTakenAway)
{
    WindowDialogSeam seam(WindowDialogSeam::Modal::AcceptedOrNot);
    EXPECT_FALSE(seam.Install([](QDialog &) { return 7; }));
    QDialog dialog;
    EXPECT_EQ(seam.Run(dialog), 7);
    // Installing another hands back the one it replaces; an empty one brings the modal default back.
    WindowDialogRunner previous = seam.Install({});
    ASSERT_TRUE(previous);
    EXPECT_EQ(previous(dialog), 7);
    EXPECT_EQ(endModallyWith(seam, 6), 0);
}

} // namespace
