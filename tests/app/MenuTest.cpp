/*
 * Checks the main window's menus and tool bar against the tables that describe them and against
 * the state of the running program. The tests reach items of a TFrameForm by command number,
 * object name or caption, then compare texts, keys, enabled states and check marks. A typical
 * state test changes a handler, hook, document or window, calls MenuClick or SetupSpeedBtns, and
 * then reads the items, because the states are refreshed by those calls. Global hooks and pointers
 * are shared with the frame. The last test compares the help topics' menu paths with the table and
 * the live menus.
 */
#include "AppTestSupport.h"

#include "app/core/CommandNumbers.h"
#include "app/core/MenuTable.h"
#include "app/core/TFrameForm.h"
#include "app/core/ToolBarPictures.h"
#include "app/core/ProjectWindowPlaces.h"
#include "app/services/DictionaryServices.h"
#include "app/services/ToolWindowServices.h"

#include <QTimer>
#include <QAction>
#include <QImage>
#include <QMenu>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QMenuBar>
#include <QToolBar>
#include <QTemporaryDir>
#include <QTimer>
#include <set>
#include <vector>

using namespace apptest;

namespace {

// Entries with number 0 carry no command and are passed over. The set drops repeats, which is what
// lets the first test find a number used twice by comparing counts, and it yields the numbers in
// ascending order.
std::set<CommandNumber> numbersInTable()
{
    std::set<CommandNumber> numbers;
    for (const MenuEntry &entry : MainMenuTable()) {
        if (entry.number != 0)
            numbers.insert(entry.number);
    }
    return numbers;
}

using MenuFixture = FrameFixture;

} // namespace

TEST_F(MenuFixture, TableMapsEveryNumberOnceAndLeavesOutTheNeverDisabledFour)
{
    const std::set<CommandNumber> numbers = numbersInTable();
    // Counts entries where the set counts distinct numbers: were 101 on two entries, this count
    // would be one higher than the set's size and the comparison would fail.
    size_t numbered = 0;
    for (const MenuEntry &entry : MainMenuTable())
        numbered += entry.number != 0;
    EXPECT_EQ(numbered, numbers.size()) << "a number stands on two items";

    int mapped = 0;
    // A number of the table may lack an item in the frame's map, but then NeverDisabled must hold
    // for it. The total of 219 catches an item that silently drops out of the map or a new one
    // that joins it.
    for (CommandNumber n : numbers) {
        if (frame->MenuItemForCommand(n))
            ++mapped;
        else
            EXPECT_TRUE(NeverDisabled(n)) << n;
    }
    EXPECT_EQ(mapped, 219);
    // Asks for these four directly, so the check does not depend on whether the table lists them.
    for (CommandNumber n : {1, 409, 890, 891})
        EXPECT_EQ(frame->MenuItemForCommand(n), nullptr) << n;
}

// The frame runs a menu setup as it starts; what it shows from then on is what that setup left,
// however its items were made.
TEST(MenuStart, TheItemsStartAsAMenuSetupLeavesThem)
{
    // A plain TEST rather than the fixture, as the state straight after construction is what
    // counts here. The inner block ends the frame's life before the second reset, so the framework
    // is not reset under a living frame.
    ResetFramework();
    {
        TFrameForm frame;
        // With Timer1 stopped, no tick of it can come between the two snapshots.
        frame.Timer1()->stop();
        // Takes name, text and enabled state in the order findChildren gives, searching the
        // submenus' children too. Comparing two such lists therefore also notices an item added,
        // lost, renamed or moved.
        const auto states = [&frame] {
            std::vector<std::pair<QString, bool>> seen;
            for (const QAction *item : frame.menuBar()->findChildren<QAction *>())
                seen.emplace_back(item->objectName() + QLatin1Char('|') + item->text(), item->isEnabled());
            return seen;
        };
        const auto atStart = states();
        // Two empty lists would be equal as well, so the size is checked before the comparison can
        // mean anything.
        EXPECT_GT(atStart.size(), 240u);
        frame.MenuClick();
        EXPECT_EQ(states(), atStart);
    }
    ResetFramework();
}

TEST_F(MenuFixture, DisableCommandsLeavesTheKeptItemsAndTakesTheLineStyleSubmenu)
{
    // Items are switched on first, so that one found off afterwards was switched off by
    // DisableCommands and had not merely been off before.
    for (CommandNumber n : numbersInTable()) {
        if (QAction *item = frame->MenuItemForCommand(n))
            item->setEnabled(true);
    }
    QMenu *lineStyle = frame->SubmenuByCaption("Line Style");
    ASSERT_NE(lineStyle, nullptr);
    lineStyle->menuAction()->setEnabled(true);

    frame->DisableCommands();

    // The submenu's own action is counted apart from the numbered items and adds 1 when it is off.
    // The expected 209 is thus 208 numbered items and the submenu; of the 219 mapped items, 11
    // stay on.
    int disabled = !lineStyle->menuAction()->isEnabled();
    for (CommandNumber n : numbersInTable()) {
        QAction *item = frame->MenuItemForCommand(n);
        if (!item)
            continue;
        EXPECT_EQ(item->isEnabled(), KeptByDisableCommands(n)) << n;
        disabled += !item->isEnabled();
    }
    EXPECT_EQ(disabled, 209);
}

TEST_F(MenuFixture, ItemsCarryCaptionsShortcutsAndNumbers)
{
    // An empty shortcut text stands for an item without a key: it makes an empty key sequence,
    // which equals the shortcut of such an item.
    struct Case {
        CommandNumber number;
        const char *caption;
        const char *shortcut;
    };
    const Case cases[] = {
        {356, "New...", "Ctrl+Shift+N"},
        {30, "Save", "Ctrl+S"},
        {101, "Undo", "Ctrl+Z"},
        {896, "Alignment...", "Ctrl+L"},
        {714, "Scale 100%", "Ctrl+I"},
        {901, "Shift Left", "Ctrl+["},
        {902, "Shift Right", "Ctrl+]"},
        {888, "Show Requirements", "Ctrl+Shift+R"},
        {2607, "Diagram Manager...", "Ctrl+D"},
        {1893, "Xojo", ""},
        {1880, "Language", ""},
    };
    for (const Case &c : cases) {
        QAction *item = frame->MenuItemForCommand(c.number);
        ASSERT_NE(item, nullptr) << c.number;
        EXPECT_EQ(item->text(), QString::fromLatin1(c.caption)) << c.number;
        EXPECT_EQ(item->shortcut(), QKeySequence(QString::fromLatin1(c.shortcut))) << c.number;
        // An item that carries no data would give 0 here, so a missing number fails just as a
        // wrong one does.
        EXPECT_EQ(item->data().toInt(), c.number);
    }
    QStringList captions;
    for (QAction *top : frame->menuBar()->actions())
        captions << top->text();
    // The raw texts are compared, "&" included, so a moved access key fails as well as a changed
    // name or order.
    EXPECT_EQ(captions, (QStringList{"&File", "&Edit", "&Report", "&Window", "&Diagram", "&Table", "D&ictionary",
                                     "Re&quirement", "For&mat", "&Option", "&Help"}));
    EXPECT_EQ(frame->windowTitle(), "Quorvane");
    EXPECT_NE(frame->findChild<QObject *>("MdiArea"), nullptr);
    EXPECT_NE(frame->findChild<QObject *>("NewDeveloperPopupMenu"), nullptr);
    EXPECT_EQ(frame->findChild<QMenu *>("NewDeveloperPopupMenu")->actions().size(), 18);
}

// Every key of the table reads as the keys the user's desktop names, and no two items share one.
TEST_F(MenuFixture, EveryItemKeyIsTheKeyItsTableTextNames)
{
    int keyed = 0;
    QList<QKeySequence> seen;
    for (const MenuEntry &entry : MainMenuTable()) {
        if (!entry.shortcut)
            continue;
        ++keyed;
        // The number is tried first; an entry without a number, or one whose number has no mapped
        // item, is looked up by its object name. An entry with a key that can be found neither way
        // ends the test.
        QAction *item = entry.number != 0 ? frame->MenuItemForCommand(entry.number) : nullptr;
        if (!item && entry.objectName)
            item = frame->ItemByName(QString::fromLatin1(entry.objectName));
        ASSERT_NE(item, nullptr) << entry.path;
        const QKeySequence expected(QString::fromLatin1(entry.shortcut), QKeySequence::NativeText);
        // An empty sequence would equal the shortcut of an item that has no key, and the next
        // comparison would then pass without proving anything.
        EXPECT_FALSE(expected.isEmpty()) << entry.shortcut;
        EXPECT_EQ(item->shortcut(), expected) << entry.path;
        // Must come before the sequence is appended, or each one would find itself in the list.
        EXPECT_FALSE(seen.contains(expected)) << entry.shortcut;
        seen << expected;
    }
    EXPECT_EQ(keyed, 33);
}

TEST_F(MenuFixture, ToolBarButtonsFollowTheirMenuItems)
{
    EXPECT_EQ(ToolBarTable().size(), 23u);
    QAction *save = frame->ToolButton("SaveFile");
    ASSERT_NE(save, nullptr);
    EXPECT_EQ(save->toolTip(), "Save document");

    Log log;
    RecordingView *view = OpenWindow(*frame, "MDFD", &log);
    // The view's document enables Save; the button follows, Print stays off with its item.
    static_cast<RecordingDocument *>(view->fDocument)->enables = {cmdSave};
    // The document now enables cmdSave, but the button shows it after this call, which carries the
    // menu items' states over to the tool bar.
    frame->SetupSpeedBtns();
    EXPECT_TRUE(save->isEnabled());
    EXPECT_FALSE(frame->ToolButton("PrintFile")->isEnabled());
}

TEST_F(MenuFixture, WithNoDocumentOpenTheEditMenuOffersNothingToEdit)
{
    // The empty handler gives Global Search something to run. Without it the item would be off for
    // want of a handler, and the test could not show that it needs no document.
    App->RegisterCommand(cmdGlobalSearch, [] {});
    frame->MenuClick();
    for (CommandNumber n : {101, 103, 104, 105, 106, 110, 408})
        EXPECT_FALSE(frame->MenuItemForCommand(n)->isEnabled()) << n;
    QAction *globalSearch = nullptr;
    // Found by caption, so a changed text leaves the pointer null and stops the test at the
    // assertion below.
    for (QAction *item : frame->TopMenu("EditMenu")->actions()) {
        if (item->text() == "Global Search...")
            globalSearch = item;
    }
    ASSERT_NE(globalSearch, nullptr);
    EXPECT_TRUE(globalSearch->isEnabled());
    // A submenu none of whose items is enabled is disabled itself.
    EXPECT_FALSE(frame->SubmenuByCaption("Object")->menuAction()->isEnabled());
    EXPECT_FALSE(frame->SubmenuByCaption("Find/Replace")->menuAction()->isEnabled());
}

TEST_F(MenuFixture, WithNoDictionaryTheDictionaryCommandsAreOff)
{
    // With a handler registered, the missing dictionary is what keeps Glossary off in the first
    // half of the test.
    App->RegisterCommand(cmdGlossary, [] {});
    frame->SetupSpeedBtns();
    EXPECT_FALSE(frame->MenuItemForCommand(cmdGlossary)->isEnabled());
    EXPECT_FALSE(frame->MenuItemForCommand(cmdLanguageMenu)->isEnabled());
    EXPECT_FALSE(frame->ToolButton("GenerateCodeBtn")->isEnabled());
    // Numbers in this range without an item are skipped. None of the language items may be checked
    // while there is no dictionary to take a language from.
    for (CommandNumber n = 1881; n <= 1893; ++n) {
        if (QAction *item = frame->MenuItemForCommand(n)) {
            EXPECT_FALSE(item->isChecked()) << n;
        }
    }

    // The hook's answer is the one thing that changes between the two halves. SetupSpeedBtns alone
    // must then bring the menu items up to date, as MenuClick is not called here.
    DictionaryHooks.DictionaryIsCurrent.Replace([] { return true; });
    frame->SetupSpeedBtns();
    EXPECT_TRUE(frame->MenuItemForCommand(cmdGlossary)->isEnabled());
    EXPECT_TRUE(frame->MenuItemForCommand(cmdLanguageMenu)->isEnabled());
    EXPECT_TRUE(frame->MenuItemForCommand(1881)->isChecked()); // C/C++ at start
}

TEST_F(MenuFixture, CommandsWithoutAHandlerStayDisabled)
{
    // Project > Open is the application's command; until its part registers it, it is not offered.
    frame->MenuClick();
    EXPECT_FALSE(frame->MenuItemForCommand(cmdOpenProject)->isEnabled());
    EXPECT_FALSE(frame->MenuItemForCommand(cmdNewDictionary)->isEnabled());
    EXPECT_FALSE(frame->ItemByName("NewDFDCmd")->isEnabled());
    EXPECT_FALSE(frame->ItemByName("AboutCmd")->isEnabled());

    App->RegisterCommand(cmdOpenProject, [] {});
    App->RegisterCommand(cmdAbout, [] {});
    // No handler is registered for cmdNewDictionary or the new diagram item; of the three changes
    // made here, this hook is the one left to turn them on.
    Hooks.NewChild.Replace([](const std::string &) {});
    // Registering a handler is followed by another menu setup before the items are read, as the
    // setup is what works out the states.
    frame->MenuClick();
    EXPECT_TRUE(frame->MenuItemForCommand(cmdOpenProject)->isEnabled());
    EXPECT_TRUE(frame->MenuItemForCommand(cmdNewDictionary)->isEnabled());
    EXPECT_TRUE(frame->ItemByName("NewDFDCmd")->isEnabled());
    EXPECT_TRUE(frame->ItemByName("AboutCmd")->isEnabled());
    // Exit and the arrangement of windows are always there.
    EXPECT_TRUE(frame->ItemByName("ExitCmd")->isEnabled());
}

TEST_F(MenuFixture, SaveAllFollowsChangedDocumentsButNotTheReportWindow)
{
    Log log;
    RecordingView *view = OpenWindow(*frame, "TEXT", &log);
    frame->MenuClick();
    EXPECT_FALSE(frame->MenuItemForCommand(cmdSaveAll)->isEnabled());
    // Marks the view's document as the shared one before it is changed. The document then has a
    // change, yet Save All must stay off.
    SharedTextDocument = view->fDocument;
    view->fDocument->BumpChangeCount();
    frame->MenuClick();
    EXPECT_FALSE(frame->MenuItemForCommand(cmdSaveAll)->isEnabled());
    // The same changed document now counts as an ordinary one. Nothing else differs from the step
    // before, so this pointer alone decides whether Save All comes on. Clearing it also keeps the
    // global from pointing at this document after the test.
    SharedTextDocument = nullptr;
    frame->MenuClick();
    EXPECT_TRUE(frame->MenuItemForCommand(cmdSaveAll)->isEnabled());
}

TEST_F(MenuFixture, ItemsWithNothingBehindThemAreNotOffered)
{
    // Field editing belongs to the screen editor; the scrapbook and the arrangement of windows
    // need their windows.
    frame->MenuClick();
    // The casts give the list one element type, which the loop needs to deduce it.
    for (CommandNumber n : {CommandNumber(912), CommandNumber(913), CommandNumber(914), CommandNumber(cmdScrapbook)})
        EXPECT_FALSE(frame->MenuItemForCommand(n)->isEnabled()) << n;
    for (const char *name : {"TileCmd", "CascadeCmd"})
        EXPECT_FALSE(frame->ItemByName(name)->isEnabled()) << name;

    OpenWindow(*frame, "TEXT", &log);
    frame->MenuClick();
    for (const char *name : {"TileCmd", "CascadeCmd"})
        EXPECT_TRUE(frame->ItemByName(name)->isEnabled()) << name;

    // The scrapbook item follows its window, and goes off again when the window is gone.
    QTemporaryDir folder;
    ProjectFolderPath = platform::FilePath::fromQString(folder.path());
    // A plain widget is enough here: the item asks whether a scrapbook window exists, not what it
    // shows.
    auto scrapbook = std::make_unique<QWidget>();
    ScrapbookWindow = scrapbook.get();
    frame->MenuClick();
    EXPECT_TRUE(frame->MenuItemForCommand(cmdScrapbook)->isEnabled());
    // ScrapbookWindow is not cleared by hand. The item can go off only if the end of the widget is
    // noticed through that global.
    scrapbook.reset();
    frame->MenuClick();
    EXPECT_FALSE(frame->MenuItemForCommand(cmdScrapbook)->isEnabled());
    // The global outlives the test while the temporary folder is deleted with it, so the path is
    // taken back.
    ProjectFolderPath = {};
}

TEST_F(MenuFixture, WindowMenuListsTheOpenWindowsWithTheActiveOneChecked)
{
    frame->resize(900, 700);
    frame->show();
    Log log;
    RecordingView *first = OpenWindow(*frame, "TEXT", &log);
    RecordingView *second = OpenWindow(*frame, "MDFD", &log);
    DocumentFrameWindow(first->fDocument)->setWindowTitle("Notes & Ideas");
    DocumentFrameWindow(second->fDocument)->setWindowTitle("Process Model : Shop.DFD");
    QMenu *menu = frame->TopMenu("WindowMenu");
    ASSERT_NE(menu, nullptr);
    // Rebuilds the list on each call, then keeps just the actions named as window entries, so the
    // menu's fixed items do not count. The pairs hold the text and the check mark.
    auto listed = [&] {
        frame->BuildWindowList();
        std::vector<std::pair<QString, bool>> items;
        for (QAction *item : menu->actions()) {
            if (item->objectName().startsWith("WindowListItem"))
                items.push_back({item->text(), item->isChecked()});
        }
        return items;
    };
    // Sets the active window outright, so the expected check marks do not rest on which window was
    // opened last.
    frame->MdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow *>(DocumentFrameWindow(second->fDocument)));
    // An "&" in a title is doubled so that the menu shows it instead of taking it for an access
    // key: "Notes & Ideas" as the first window becomes "&1 Notes && Ideas", with 1 as its key.
    EXPECT_EQ(listed(), (std::vector<std::pair<QString, bool>>{{"&1 Notes && Ideas", false},
                                                               {"&2 Process Model : Shop.DFD", true}}));
    // Built again on every opening: no window twice, and a choice brings its window forward.
    ASSERT_EQ(listed().size(), 2u);
    // Looked up by name after the latest rebuild, because each call of the lambda builds the
    // entries again. Names count from 1, so this is the window at index 0 of the list.
    menu->findChild<QAction *>("WindowListItem1")->trigger();
    EXPECT_EQ(frame->MdiArea()->activeSubWindow(), DocumentFrameWindow(first->fDocument));
    EXPECT_TRUE(listed()[0].second);
}

TEST_F(MenuFixture, ToolBarButtonsShowPicturesWithTheirCaptionsAsTips)
{
    QToolBar *bar = frame->findChild<QToolBar *>("Toolbar");
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->toolButtonStyle(), Qt::ToolButtonIconOnly);
    EXPECT_EQ(bar->iconSize(), QSize(kToolBarIconSize, kToolBarIconSize));
    for (const ToolButtonEntry &entry : ToolBarTable()) {
        QAction *button = frame->ToolButton(entry.objectName);
        ASSERT_NE(button, nullptr) << entry.objectName;
        EXPECT_FALSE(button->icon().isNull()) << entry.objectName;
        EXPECT_EQ(button->toolTip(), QString::fromLatin1(entry.hint));
    }
    EXPECT_FALSE(QApplication::windowIcon().isNull()) << "the program's own picture";
}

// The built-in pictures share one drawn button face: each shows its own mask on it, the same
// however many were made before it, with the face's rounded corners left clear.
TEST_F(MenuFixture, BuiltInToolBarPicturesEachShowTheirOwnMaskOnTheFace)
{
    // Holds addresses of table entries beyond the loop, which relies on ToolBarTable giving access
    // to a lasting table and not a fresh copy on each call.
    std::vector<const ToolButtonEntry *> builtIn;
    for (const ToolButtonEntry &entry : ToolBarTable())
        if (entry.standardPixmap < 0)
            builtIn.push_back(&entry);
    // The last check compares the first two pictures, so there must be at least two.
    ASSERT_GE(builtIn.size(), 2u);
    const QSize side(kToolBarIconSize, kToolBarIconSize);
    // Converting to one format makes the images comparable, since images of different formats are
    // not equal, and gives each pixel its own alpha value for the checks below.
    const auto image = [&side](const ToolButtonEntry &entry) {
        return ToolBarIcon(entry).pixmap(side).toImage().convertToFormat(QImage::Format_ARGB32);
    };
    // One full round is drawn before any picture is made again. A mask left behind on the shared
    // face would then show in the second round and break the equality.
    std::vector<QImage> first;
    for (const ToolButtonEntry *entry : builtIn)
        first.push_back(image(*entry));
    for (std::size_t i = 0; i < builtIn.size(); ++i) {
        const QImage again = image(*builtIn[i]);
        EXPECT_EQ(again, first[i]) << builtIn[i]->objectName;
        EXPECT_LT(qAlpha(again.pixel(0, 0)), 255) << builtIn[i]->objectName << ": the corner is clear";
        // Counts pixels that are fully opaque and darker than middle grey. An opaque black pixel
        // counts; a clear one does not, though its grey value may be 0, and neither does an opaque
        // light one with grey 200.
        int dark = 0;
        for (int y = 0; y < again.height(); ++y)
            for (int x = 0; x < again.width(); ++x)
                dark += qAlpha(again.pixel(x, y)) == 255 && qGray(again.pixel(x, y)) < 128;
        EXPECT_GT(dark, 0) << builtIn[i]->objectName << ": the mask shows";
    }
    EXPECT_NE(first[0], first[1]);
}

namespace menutest {

// A caption as the user reads it: no access-key "&", no shortcut after a tab.
QString readCaption(QString text)
{
    // The order matters: a doubled "&" is parked as a control character before single ones are
    // removed, then put back as one "&". "Notes && &Ideas" with a tab and "Ctrl+N" after it loses
    // the key, then the access mark, and ends as "Notes & Ideas".
    text = text.section(QLatin1Char('\t'), 0, 0);
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    text.remove(QLatin1Char('&'));
    text.replace(QStringLiteral("\x01"), QStringLiteral("&"));
    return text.trimmed();
}

// Walks a menu depth first and adds to the caller's set. A submenu's own path goes in before its
// items: under the prefix "File", "&Open" gives "File > Open", which becomes the prefix for "File
// > Open > Document...". Separators and actions without text are skipped.
void collectMenuPaths(const QMenu *menu, const QString &prefix, std::set<QString> &paths)
{
    for (const QAction *action : menu->actions()) {
        if (action->isSeparator() || action->text().isEmpty())
            continue;
        const QString path = prefix + QStringLiteral(" > ") + readCaption(action->text());
        paths.insert(path);
        if (action->menu())
            collectMenuPaths(action->menu(), path, paths);
    }
}

} // namespace menutest

// The program's help names menu items by their paths ("File > Open > Document..."): each path it
// names is one the main window offers.
TEST_F(MenuFixture, EveryMenuPathTheHelpNamesIsOneTheProgramHas)
{
    std::set<QString> paths;
    // A table path has its levels parted by "|". Each level is added as it is reached, so
    // "Open|Document..." under "&File" gives both "File > Open" and "File > Open > Document...".
    for (const MenuEntry &entry : MainMenuTable()) {
        QString path = menutest::readCaption(QString::fromUtf8(entry.menu));
        for (const QString &part : QString::fromUtf8(entry.path).split(QLatin1Char('|'))) {
            path += QStringLiteral(" > ") + menutest::readCaption(part);
            paths.insert(path);
        }
    }
    // Adds what the running frame's menus hold. A path found in either source counts as offered,
    // and one found in both is kept once.
    for (const QAction *top : frame->menuBar()->actions())
        if (top->menu())
            menutest::collectMenuPaths(top->menu(), menutest::readCaption(top->text()), paths);

    // A bold run holding " > " names a menu path; it may wrap across the topic's lines.
    static const QRegularExpression bold(QStringLiteral("%B\\[([^\\]]*)\\]"));
    // Counts the menu paths compared, so that topics in which the pattern finds none fail at the
    // end instead of passing unread.
    int named = 0;
    for (const char *document : {"quorvane", "scripts"}) {
        // Starts from this source file's own folder, tests/app, and goes two levels up to
        // docs/help, so the source tree must be present where the test runs.
        const QDir topics(QFileInfo(QString::fromUtf8(__FILE__)).absolutePath() + QStringLiteral("/../../docs/help/")
                          + QString::fromLatin1(document));
        // A missing folder gives an empty list just as an empty one does; the assertion stops
        // both.
        const QStringList files = topics.entryList({QStringLiteral("*.topic")}, QDir::Files);
        ASSERT_FALSE(files.isEmpty()) << topics.absolutePath().toStdString();
        for (const QString &name : files) {
            QFile file(topics.filePath(name));
            ASSERT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text)) << name.toStdString();
            const QString text = QString::fromUtf8(file.readAll());
            for (auto match = bold.globalMatch(text); match.hasNext();) {
                // Folds line breaks and runs of blanks into single spaces, so a path wrapped after
                // its ">" still reads "File > Open". This has to happen before the search for " >
                // ", which would miss the wrapped form.
                const QString run = match.next().captured(1).simplified();
                if (!run.contains(QStringLiteral(" > ")))
                    continue;
                ++named;
                // The match is exact, including case and a closing "...", so a topic that leaves
                // the dots off an item's name fails.
                EXPECT_TRUE(paths.count(run) == 1)
                    << document << "/" << name.toStdString() << " names \"" << run.toStdString() << "\"";
            }
        }
    }
    EXPECT_GT(named, 0);
}
