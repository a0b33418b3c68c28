// Report > Verify > "Convert To Ada..." in the wired program: offered only for Ada with a dictionary,
// and its report reaches the text window.

#include "AppTestSupport.h"
#include "apps/FirstStartQuestions.h"
#include "apps/WiredProgram.h"
#include "apps/TemporaryProgramHome.h"

#include "app/core/AppGlobals.h"
#include "app/core/TDocumentWindow.h"
#include "app/documents/DocumentSlots.h"
#include "app/options/AppOptions.h"
#include "diagram/import/TDiagramImport.h"
#include "diagram/model/TMultiDoc.h"
#include "dicttools/ada/TConvertToAdaDlg.h"
#include "quorvane/wiring/ProgramWiring.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTimer>

#include <memory>

namespace adaconversionmenutest {

// The wired program in a temporary home.
class AdaProgram {
public:
    AdaProgram() { frame = StartWiredProgram(); }
    ~AdaProgram()
    {
        SetConvertToAdaDialogRunner(nullptr);
        CloseWiredProgram(frame);
        CurrentLanguage = keptLanguage;
    }
    AdaProgram(const AdaProgram &) = delete;
    AdaProgram &operator=(const AdaProgram &) = delete;

    // A new document through File > New, its set-up questions turned down.
    TDocument *newDocument(const char *command)
    {
        QTimer closer;
        QObject::connect(&closer, &QTimer::timeout, [] {
            if (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget()))
                dialog->reject();
        });
        closer.start(5);
        frame->NewChild(command);
        auto *window = qobject_cast<TDocumentWindow *>(frame->ActiveDocumentWindow());
        return window ? window->Document() : nullptr;
    }

    QAction *convertItem() const
    {
        frame->MenuClick();
        QList<QAction *> actions = frame->menuBar()->actions();
        QAction *found = nullptr;
        for (const QString &caption :
             {QStringLiteral("Report"), QStringLiteral("Verify"), QStringLiteral("Convert To Ada...")}) {
            found = nullptr;
            for (QAction *a : actions)
                if (a->text().remove(QLatin1Char('&')) == caption)
                    found = a;
            if (!found)
                return nullptr;
            actions = found->menu() ? found->menu()->actions() : QList<QAction *>{};
        }
        return found;
    }

    std::int16_t keptLanguage = CurrentLanguage;
    TemporaryProgramHome home;
    std::unique_ptr<TFrameForm> frame;
};

} // namespace adaconversionmenutest

using namespace adaconversionmenutest;

TEST(AdaConversionMenu, OfferedForAdaWithADictionaryAndReportsIntoTheTextWindow)
{
    AdaProgram p;
    TDocument *model = p.newDocument("NewClassCmd");
    ASSERT_NE(model, nullptr);
    AsMultiDoc(model)->Method = 26;
    ASSERT_NE(p.newDocument("NewDDCmd"), nullptr);

    CurrentLanguage = 1;
    QAction *item = p.convertItem();
    ASSERT_NE(item, nullptr);
    EXPECT_FALSE(item->isEnabled());

    CurrentLanguage = 6;
    item = p.convertItem();
    ASSERT_NE(item, nullptr);
    ASSERT_TRUE(item->isEnabled());

    int shown = 0;
    SetConvertToAdaDialogRunner([&](TConvertToAdaDlg &dialog) {
        ++shown;
        dialog.ContinueBtn->click();
        return dialog.result();
    });
    item->trigger();
    EXPECT_EQ(shown, 1);
    ASSERT_NE(SharedTextDocument, nullptr);
    EXPECT_EQ(SharedTextWindowText().rfind("Relationships have been renamed in your class models.", 0), 0u)
        << SharedTextWindowText();
    EXPECT_EQ(AsMultiDoc(model)->DefaultLanguage, 6);
}
