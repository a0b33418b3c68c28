// What a user types or pastes in the wired program stays theirs: Ctrl+V into every kind of text
// field, whatever the clipboard holds (nothing at all, only a picture, five megabytes of text, bytes
// that are not UTF-8), inserts what a user expects and never ends the program; a value typed into
// a grid cell of a dialog is kept whichever way the user leaves the cell (another tab, another
// cell, Enter) before OK, and thrown away by Cancel alone.

#include "apps/FirstStartQuestions.h"
#include "apps/TemporaryProgramHome.h"
#include "apps/WiredProgram.h"

#include "app/core/AppGlobals.h"
#include "app/core/TApp.h"
#include "app/core/TDocumentWindow.h"
#include "app/core/TFrameForm.h"
#include "app/services/ToolWindowServices.h"
#include "dicttools/window/EntryTextField.h"
#include "dicttools/window/TDictForm.h"
#include "platform/FilePath.h"
#include "requirements/dialogs/TNamedSectionDlg.h"
#include "statemodel/dialogs/THolidaysDlg.h"
#include "support/PasteCases.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QMdiArea>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTableWidget>
#include <QMouseEvent>
#include <QTextEdit>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace apptest;
using namespace pastecases;

namespace typedtextkepttest {

// Runs `inside` on the modal dialog that `open` shows, then closes that dialog with `close`
// (reject when not given) unless `inside` closed it. With `wanted`, the dialogs of other classes
// that come first are answered with OK.
void withModal(const std::function<void()> &open, const std::function<void(QDialog &)> &inside,
               const std::function<void(QDialog &)> &close = {}, const char *wanted = nullptr)
{
    bool seen = false;
    QTimer poll;
    poll.setInterval(5);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (!dialog || seen)
            return;
        if (wanted && qstrcmp(dialog->metaObject()->className(), wanted) != 0) {
            if (auto *ok = dialog->findChild<QPushButton *>(QStringLiteral("OKBtn")))
                ok->click();
            else
                dialog->accept();
            return;
        }
        seen = true;
        poll.stop();
        dialog->activateWindow();
        inside(*dialog);
        if (dialog->isVisible()) {
            if (close)
                close(*dialog);
            else
                dialog->reject();
        }
    });
    poll.start();
    open();
    EXPECT_TRUE(seen) << "no dialog showed";
}

class TypedTextKept : public ::testing::Test {
protected:
    void SetUp() override
    {
        QDir().mkpath(home.filePath("work"));
        frame = StartWiredProgram();
    }
    void TearDown() override
    {
        QGuiApplication::clipboard()->clear();
        CloseWiredProgram(frame);
    }

    QWidget *newWindow(const char *command)
    {
        FirstStartQuestionsTurnedDown dialogs;
        frame->NewChild(command);
        QCoreApplication::processEvents();
        QWidget *window = frame->ActiveDocumentWindow();
        EXPECT_NE(window, nullptr) << command;
        return window;
    }

    TDictForm *newRequirementWindow()
    {
        auto *form = qobject_cast<TDictForm *>(newWindow("NewRqtCmd"));
        EXPECT_NE(form, nullptr);
        return form;
    }

    TemporaryProgramHome home; // first: set up before, and set back after, all the rest
    std::unique_ptr<TFrameForm> frame;
};

// Every kind of text field of the program's windows and dialogs takes Ctrl+V with every
// clipboard case.
TEST_F(TypedTextKept, PasteIntoEveryKindOfTextFieldKeepsTheProgramAndInsertsTheText)
{
    struct Place {
        const char *name;
        std::function<QWidget *()> open;                                      // a window whose fields are pasted into
        std::function<void(const std::function<void(QWidget &)> &)> inDialog; // or a dialog shown modally
    };
    const std::vector<Place> places = {
        {"text window", [this] { return newWindow("NewTextCmd"); }, {}},
        {"dictionary window", [this] { return newWindow("NewDDCmd"); }, {}},
        {"requirement window", [this] { return newWindow("NewRqtCmd"); }, {}},
        {"scrapbook's picture dialog",
         {},
         [this](const std::function<void(QWidget &)> &inside) {
             ProjectFolderPath = platform::FilePath::fromQString(home.filePath("work"));
             QAction *item = MenuItemAtPath(*frame, {"Window", "Project Scrapbook"});
             ASSERT_TRUE(item && item->isEnabled());
             item->trigger();
             QCoreApplication::processEvents();
             ASSERT_TRUE(ScrapbookWindow);
             // A picture pasted into the scrapbook is described in its dialog.
             QImage picture(16, 16, QImage::Format_RGB32);
             picture.fill(Qt::blue);
             QGuiApplication::clipboard()->setImage(picture);
             auto *paste = ScrapbookWindow->findChild<QPushButton *>(QStringLiteral("PasteBtn"));
             ASSERT_NE(paste, nullptr);
             withModal([paste] { paste->click(); }, [&](QDialog &dialog) { inside(dialog); }, {}, "TPictureParmsDlg");
         }},
        {"SQL Elements dialog",
         {},
         [this](const std::function<void(QWidget &)> &inside) {
             ASSERT_NE(newWindow("NewDDCmd"), nullptr);
             QAction *item = MenuItemAtPath(*frame, {"Dictionary", "SQL Elements..."});
             ASSERT_TRUE(item && item->isEnabled());
             withModal([item] { item->trigger(); }, [&](QDialog &dialog) { inside(dialog); });
         }},
        {"Requirement Definition dialog",
         {},
         [this](const std::function<void(QWidget &)> &inside) {
             TDictForm *form = newRequirementWindow();
             ASSERT_NE(form, nullptr);
             form->DefinitionMemo->setPlainText(QStringLiteral("#Details\nAssigned: \n##\n#Description\nText\n##\n"));
             withModal([form] { form->DoNamedSectionDlg(std::string(), false); },
                       [&](QDialog &dialog) {
                           // The Description tab's text area, then the Details tab's grid.
                           auto *tabs = dialog.findChild<QTabBar *>(QStringLiteral("TabControl"));
                           ASSERT_NE(tabs, nullptr);
                           tabs->setCurrentIndex(1);
                           inside(dialog);
                           tabs->setCurrentIndex(0);
                           // The grid's value cells take the paste in their editor.
                           auto *grid = dialog.findChild<QTableWidget *>(QStringLiteral("StringGrid"));
                           ASSERT_NE(grid, nullptr);
                           grid->setCurrentCell(0, 1);
                           grid->editItem(grid->item(0, 1));
                           QCoreApplication::processEvents();
                           auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
                           ASSERT_NE(editor, nullptr);
                           pasteEveryCase(editor, QStringLiteral("Requirement Definition grid cell"));
                       });
         }},
    };
    for (const Place &place : places) {
        SCOPED_TRACE(place.name);
        const QString where = QString::fromLatin1(place.name);
        auto pasteAll = [&where](QWidget &root) {
            const std::vector<QWidget *> fields = textFields(&root);
            EXPECT_FALSE(fields.empty()) << where.toStdString();
            for (QWidget *field : fields)
                pasteEveryCase(field, where,
                               qobject_cast<EntryTextField *>(field) ? EntryTextField::kMaxCharacters : -1);
        };
        if (place.open) {
            QWidget *root = place.open();
            ASSERT_NE(root, nullptr);
            pasteAll(*root);
        } else {
            place.inDialog(pasteAll);
        }
    }
}

// Each dialog with an editable grid: "Ann" typed into a cell, then the way the user leaves the
// cell, then OK (where the way out has not closed the dialog already); the stored text holds the
// value, unless the way out was Cancel.
TEST_F(TypedTextKept, AValueTypedIntoADialogsGridIsKeptWhicheverWayTheUserLeavesIt)
{
    auto press = [](QWidget *w, QPoint at) {
        const QPointF global = w->mapToGlobal(QPointF(at));
        QMouseEvent down(QEvent::MouseButtonPress, QPointF(at), global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(w, &down);
        QMouseEvent up(QEvent::MouseButtonRelease, QPointF(at), global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(w, &up);
        QCoreApplication::processEvents();
    };
    auto ok = [press](QDialog &dialog) {
        if (dialog.isVisible())
            if (auto *button = dialog.findChild<QPushButton *>(QStringLiteral("OKBtn")))
                press(button, button->rect().center());
    };
    struct WayOut {
        const char *name;
        std::function<void(QDialog &, QTableWidget &)> leave;
        bool kept;
    };
    const std::vector<WayOut> ways = {
        {"OK at once", [](QDialog &, QTableWidget &) {}, true},
        {"another tab",
         [press](QDialog &dialog, QTableWidget &) {
             if (auto *tabs = dialog.findChild<QTabBar *>()) {
                 press(tabs, tabs->tabRect(1).center());
                 ASSERT_EQ(tabs->currentIndex(), 1);
             }
         },
         true},
        {"another cell",
         [press](QDialog &, QTableWidget &grid) {
             const QModelIndex below = grid.model()->index(grid.currentRow() + 1, grid.currentColumn());
             press(grid.viewport(), grid.visualRect(below).center());
         },
         true},
        {"Enter",
         [](QDialog &, QTableWidget &) {
             pressKey(QApplication::focusWidget(), Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
         },
         true},
        {"Cancel",
         [press](QDialog &dialog, QTableWidget &) {
             auto *button = dialog.findChild<QPushButton *>(QStringLiteral("CancelBtn"));
             ASSERT_NE(button, nullptr);
             press(button, button->rect().center());
         },
         false},
    };

    TDictForm *form = newRequirementWindow();
    ASSERT_NE(form, nullptr);
    std::string schedule;
    struct GridDialog {
        const char *name;
        const char *grid;
        int row;
        int column;
        std::function<void()> start; // the stored text before the dialog
        std::function<void()> open;  // shows the dialog modally
        std::function<QString()> stored;
    };
    const std::vector<GridDialog> dialogs = {
        {"Requirement Definition", "StringGrid", 0, 1,
         [form] {
             form->DefinitionMemo->setPlainText(
                 QStringLiteral("#Details\nAssigned: \nSummary: \n##\n#Description\nText\n##\n"));
         },
         [form] { form->DoNamedSectionDlg(std::string(), false); },
         [form] { return form->DefinitionMemo->toPlainText(); }},
        {"Holidays & Vacations", "PersonGrid", 0, 0, [&schedule] { schedule = "FALSE=|"; },
         [&schedule] { EditPertSchedule(schedule); }, [&schedule] { return QString::fromStdString(schedule); }},
    };
    for (const GridDialog &d : dialogs) {
        for (const WayOut &way : ways) {
            SCOPED_TRACE(std::string(d.name) + ", " + way.name);
            d.start();
            withModal(
                d.open,
                [&](QDialog &dialog) {
                    auto *grid = dialog.findChild<QTableWidget *>(QString::fromLatin1(d.grid));
                    ASSERT_NE(grid, nullptr);
                    grid->setFocus();
                    grid->setCurrentCell(d.row, d.column);
                    // F2 opens the cell's editor, as a double click does.
                    pressKey(grid, Qt::Key_F2);
                    QCoreApplication::processEvents();
                    QWidget *editor = QApplication::focusWidget();
                    ASSERT_TRUE(qobject_cast<QLineEdit *>(editor));
                    pressKey(editor, Qt::Key_A, Qt::ShiftModifier, QStringLiteral("A"));
                    pressKey(editor, Qt::Key_N, Qt::NoModifier, QStringLiteral("n"));
                    pressKey(editor, Qt::Key_N, Qt::NoModifier, QStringLiteral("n"));
                    way.leave(dialog, *grid);
                },
                ok);
            const QString text = d.stored();
            EXPECT_EQ(text.contains(QStringLiteral("Ann")), way.kept) << text.toStdString();
        }
    }
}

} // namespace typedtextkepttest
