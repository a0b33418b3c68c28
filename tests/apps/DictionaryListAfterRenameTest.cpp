// The dictionary window's entry list after Edit > Find/Replace > Replace... renames entries so
// that they move in the sorted list: the list is drawn again at once, in the new order, and a
// click on a row opens the entry that row now names.

#include "apps/FirstStartQuestions.h"
#include "apps/TemporaryProgramHome.h"
#include "apps/WiredProgram.h"

#include "app/core/TDocumentWindow.h"
#include "app/core/TFrameForm.h"
#include "dictionary/document/TDictDoc.h"
#include "dictionary/view/TDictView.h"
#include "dicttools/window/TDictForm.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QMouseEvent>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

using namespace apptest;

namespace dictionarylistafterrenametest {

// Counts the paints of a widget.
class PaintCounter : public QObject {
public:
    int paints = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return QObject::eventFilter(watched, event);
    }
};

TEST(DictionaryListAfterRename, ReplaceRedrawsTheListInItsNewOrderAndARowOpensTheEntryItNames)
{
    TemporaryProgramHome home;
    std::unique_ptr<TFrameForm> frame = StartWiredProgram();
    {
        FirstStartQuestionsTurnedDown dialogs;
        frame->NewChild("NewDDCmd");
    }
    QCoreApplication::processEvents();
    auto *form = qobject_cast<TDictForm *>(frame->ActiveDocumentWindow());
    ASSERT_NE(form, nullptr);
    auto *doc = dynamic_cast<TDictDoc *>(form->Document());
    ASSERT_NE(doc, nullptr);
    for (const char *name : {"Author", "ISBN", "MaintainCatalogue", "MemberID", "Title"})
        doc->UpdateEntryVisibility(doc->AddEntry(name)->ID);
    TDictView *view = doc->DictView();
    ASSERT_NE(view, nullptr);
    view->ForceRedraw();
    QCoreApplication::processEvents();

    PaintCounter counter;
    view->Image()->installEventFilter(&counter);
    // "ISBN" becomes "Zbn13" (whole names): it moves from the second row to the last.
    QTimer answer;
    answer.setInterval(5);
    bool answered = false;
    QObject::connect(&answer, &QTimer::timeout, [&] {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (!dialog || answered)
            return;
        answered = true;
        dialog->findChild<QLineEdit *>(QStringLiteral("FindEdit"))->setText(QStringLiteral("ISBN"));
        dialog->findChild<QLineEdit *>(QStringLiteral("ReplaceEdit"))->setText(QStringLiteral("Zbn13"));
        dialog->findChild<QRadioButton *>(QStringLiteral("WholeBtn"))->setChecked(true);
        counter.paints = 0;
        dialog->findChild<QPushButton *>(QStringLiteral("OKBtn"))->click();
    });
    answer.start();
    QAction *replace = MenuItemAtPath(*frame, {"Edit", "Find/Replace", "Replace..."});
    ASSERT_TRUE(replace && replace->isEnabled());
    replace->trigger();
    answer.stop();
    ASSERT_TRUE(answered);
    QCoreApplication::processEvents();
    EXPECT_GT(counter.paints, 0) << "the list was not drawn again after the rename";
    view->Image()->removeEventFilter(&counter);

    const std::vector<std::string> rows = {"Author", "MaintainCatalogue", "MemberID", "Title", "Zbn13"};
    EXPECT_EQ(view->RowCount, static_cast<std::int32_t>(rows.size()));
    // The rows in the order the list draws them, and the first of them opened by a click.
    std::vector<std::string> drawn;
    EntryWalk walk;
    TDDEntry *e = nullptr;
    while (
        doc->EachVisible(walk, doc->fState.StartID, e, static_cast<std::uint32_t>(view->TypeMask), 1, view->RowCount))
        drawn.push_back(e->Name.str());
    EXPECT_EQ(drawn, rows);
    const QPointF at(60, 6 + doc->RowHeight / 2);
    QMouseEvent down(QEvent::MouseButtonPress, at, view->Image()->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(view->Image(), &down);
    QMouseEvent up(QEvent::MouseButtonRelease, at, view->Image()->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                   Qt::NoModifier);
    QCoreApplication::sendEvent(view->Image(), &up);
    QCoreApplication::processEvents();
    const TDDEntry *loaded = doc->EntryAt(doc->CurrentEntryID);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->Name.str(), rows.front());
    EXPECT_EQ(form->NameEdit->text().toStdString(), rows.front());
    CloseWiredProgram(frame);
}

} // namespace dictionarylistafterrenametest
