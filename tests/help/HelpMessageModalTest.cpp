/*
 * Opens the modal message window once per button, presses that button from a timer callback and
 * compares the answer ShowMessageModal returns with the expected one. The callback copies text,
 * caption and default state into locals while the window is up, and the expectations on them run
 * after the modal call has returned.
 */
#include "help/dialogs/TMessageModal.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

namespace helpmessagemodaltest {

// Each button ends the window with its own answer, and the text reaches the memo whole.
TEST(HelpMessageModal, EachButtonGivesItsAnswer)
{
    struct Case {
        int button;
        MessageModalAnswer answer;
    };
    const Case cases[] = {{1, MessageModalAnswer::Yes}, {2, MessageModalAnswer::No}, {3, MessageModalAnswer::None}};
    const QString text = QStringLiteral("Replace the picture \u201cLogo\u201d?\nIt is used by 3 topics.");
    for (const Case &c : cases) {
        QString shown;
        QString caption;
        bool yesIsDefault = false;
        // ShowMessageModal blocks until the window closes, so the click has to be queued before
        // the call; the zero timeout fires once the window's event loop runs.
        QTimer::singleShot(0, [&] {
            for (QWidget *w : QApplication::topLevelWidgets()) {
                auto *dlg = qobject_cast<TMessageModal *>(w);
                if (dlg == nullptr || !dlg->isVisible())
                    continue;
                shown = dlg->MessageText->toPlainText();
                caption = dlg->windowTitle();
                yesIsDefault = dlg->Btn1->isDefault();
                QPushButton *buttons[] = {dlg->Btn1, dlg->Btn2, dlg->Btn3};
                buttons[c.button - 1]->click();
                return;
            }
            ADD_FAILURE() << "no Message window was shown";
        });
        EXPECT_EQ(ShowMessageModal(text), c.answer) << "button " << c.button;
        EXPECT_EQ(shown, text);
        EXPECT_EQ(caption, QStringLiteral("Message"));
        EXPECT_TRUE(yesIsDefault);
    }
}

} // namespace helpmessagemodaltest
