/*
 * Drives the dictionary window with simulated clicks and keys and compares what the fields,
 * buttons and message boxes show with what the document holds. A typical test makes a dictionary,
 * adds entries through the fields or straight on the document, clicks a list row to load one, and
 * then acts on it. Entries added on the document need UpdateScrollRange before a row is clicked.
 * Expected questions get their answers queued in boxes.answers beforehand, and boxes.seen is
 * cleared where only the next messages count. The window and document pointers are fetched again
 * after a dictionary has been closed and reopened.
 */
#include "DictWindowTestSupport.h"

#include "app/services/DictionaryServices.h"
#include "dictionary/form/EntryFormCommands.h"
#include "dicttools/window/DictWindowHistory.h"

#include <QCheckBox>
#include <QClipboard>
#include <QTextCursor>
#include <QGuiApplication>
#include <QMenu>
#include <QToolButton>

namespace dictwindowtest {

// A dictionary just made has its document, form and view pointing at one another, and its view is
// the frame's active one. It starts in new entry mode with nothing typed and nothing loaded, which
// is why both Save and Delete are off.
TEST_F(DictWindowFixture, NewDictionaryOpensTheEntryWindowAttachedToItsDocument)
{
    TDictForm *window = newDictionary();
    ASSERT_NE(window, nullptr) << messages();
    TDictDoc *doc = window->DictDocument();
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->itsFileType, "MDIC");
    EXPECT_EQ(doc->FormApi(), static_cast<DictionaryFormApi *>(window));
    EXPECT_EQ(window->View(), doc->DictView());
    EXPECT_EQ(frame->GetActiveView(), doc->DictView());
    EXPECT_TRUE(doc->NewEntryMode);
    EXPECT_FALSE(window->SaveEntryBtn->isEnabled());
    EXPECT_FALSE(window->DeleteBtn->isEnabled());
    EXPECT_FALSE(window->EntryNameBtn->isVisible());
    EXPECT_TRUE(window->History().Enabled());
    EXPECT_GE(window->width(), 652);
    EXPECT_GE(window->height(), 308);
    EXPECT_TRUE(boxes.seen.empty()) << messages();
}

// Takes one entry through its whole life. The file is written, closed and opened again halfway, so
// the second half checks what was read from disk and not what the first window still held in
// memory.
TEST_F(DictWindowFixture, CreatesEditsSavesReloadsAndDeletesAnEntryThroughTheWindow)
{
    TDictForm *window = newDictionary();
    ASSERT_NE(window, nullptr) << messages();
    type(window->NameEdit, "Order");
    window->DefinitionMemo->setFocus();
    type(window->DefinitionMemo, "First line\nSecond line");
    EXPECT_TRUE(window->SaveEntryBtn->isEnabled());
    window->SaveEntryBtn->click();
    TDictDoc *doc = window->DictDocument();
    const std::int32_t id = doc->FindEntryID("Order");
    ASSERT_NE(id, 0) << messages();
    // The field's lines become CR line ends once.
    EXPECT_EQ(doc->EntryAt(id)->Definition, "First line\rSecond line");
    EXPECT_FALSE(window->SaveEntryBtn->isEnabled());
    EXPECT_TRUE(window->DeleteBtn->isEnabled());
    // Saving a new entry also puts it in the history, so the delete at the end of this test has a
    // name to take out.
    EXPECT_EQ(window->History().Names().back(), "Order");

    const std::string file = path("Orders.DD");
    doc->SaveAsFile(platform::FilePath::fromFileSystem(file), false);
    // A successful save sets the change count back to zero; the close that follows therefore has
    // no unsaved changes to ask about.
    ASSERT_EQ(doc->fChangeCount, 0);
    window->parentWidget()->close();
    settle();
    ASSERT_TRUE(windows().empty());

    // The second document comes only from the file. The old window and doc pointers belong to the
    // closed window, so both are set anew before they are used.
    frame->OpenOld(platform::FilePath::fromRecorded(file), false);
    ASSERT_EQ(windows().size(), 1u) << messages();
    window = windows()[0];
    doc = window->DictDocument();
    ASSERT_EQ(doc->fState.NumberOfEntries, 1);
    clickRow(*window, 1);
    EXPECT_EQ(platform::toCp1252(window->NameEdit->text()), "Order");
    EXPECT_EQ(text(window->DefinitionMemo), "First line\nSecond line");
    // The stored CR must come back as one paragraph break. A line end taken for two breaks would
    // give 3 blocks here.
    EXPECT_EQ(window->DefinitionMemo->document()->blockCount(), 2);
    EXPECT_FALSE(window->SaveEntryBtn->isEnabled());

    // An edit, saved again, keeps one line end per line.
    window->DefinitionMemo->moveCursor(QTextCursor::End);
    window->DefinitionMemo->setFocus();
    type(window->DefinitionMemo, "\nThird");
    EXPECT_TRUE(doc->EntryEditPending);
    window->SaveEntryBtn->click();
    EXPECT_EQ(doc->EntryAt(doc->FindEntryID("Order"))->Definition, "First line\rSecond line\rThird");

    // The click removes the loaded entry from the document, empties the fields and turns Delete
    // off, since no entry is loaded any more.
    window->DeleteBtn->click();
    EXPECT_EQ(doc->FindEntryID("Order"), 0);
    EXPECT_EQ(doc->fState.NumberOfEntries, 0);
    EXPECT_TRUE(window->NameEdit->text().isEmpty());
    EXPECT_TRUE(window->DefinitionMemo->toPlainText().isEmpty());
    EXPECT_FALSE(window->DeleteBtn->isEnabled());
    EXPECT_TRUE(window->History().Names().empty()) << "the deleted entry left the history";
}

// Return in the name field and Insert both save the entry and empty the form for the next one. A
// refused name must leave the entry count and the typed texts alone, so that the user can correct
// them.
TEST_F(DictWindowFixture, EnterAndInsertSaveOnlyAValidNewName)
{
    TDictForm *window = newDictionary();
    ASSERT_NE(window, nullptr);
    TDictDoc *doc = window->DictDocument();
    type(window->NameEdit, "Order");
    key(window->NameEdit, Qt::Key_Return, QStringLiteral("\r"));
    ASSERT_NE(doc->FindEntryID("Order"), 0) << messages();
    EXPECT_TRUE(window->NameEdit->text().isEmpty()) << "Enter empties the fields for the next entry";

    // The cases share one dictionary, which already holds "Order", so the count goes from 1 to 2
    // with "Customer" and to 3 with "Invoice". "ORDER" is refused as a duplicate of "Order": names
    // that differ only in case count as the same.
    const struct {
        bool insert;
        const char *name;
        bool saved;
        const char *message; // what the command says, or nothing
    } cases[] = {
        {false, "", false, "INVALID ENTRY NAME"},
        {false, "Order", false, "DUPLICATE ENTRY NAME"},
        {false, "Customer", true, nullptr},
        {true, "", false, "INVALID ENTRY NAME"},
        {true, "ORDER", false, "DUPLICATE ENTRY NAME"},
        {true, "Invoice", true, nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.insert ? "Insert " : "Enter ") + c.name);
        // Starts the case from an empty form, because a refused case before it leaves its name and
        // text in the fields. The boxes are cleared afterwards, so that only the messages of the
        // tested key are counted.
        DoEntryCommand(*doc, kEntryNewCommand);
        boxes.seen.clear();
        window->NameEdit->setFocus();
        // A real key press reaches the field first; setText then replaces the space it typed, so
        // the field holds exactly the name of the case.
        key(window->NameEdit, Qt::Key_Space, QStringLiteral(" "));
        window->NameEdit->setText(QString::fromLatin1(c.name));
        window->DefinitionMemo->setPlainText(QStringLiteral("kept text"));
        const std::int32_t before = doc->fState.NumberOfEntries;
        // Insert is sent to the Definition field, to show that it saves from there too. Return
        // goes to the name field, because in the Definition field it starts a new line.
        if (c.insert)
            key(window->DefinitionMemo, Qt::Key_Insert);
        else
            key(window->NameEdit, Qt::Key_Return, QStringLiteral("\r"));
        EXPECT_EQ(doc->fState.NumberOfEntries, before + (c.saved ? 1 : 0));
        if (c.saved) {
            EXPECT_TRUE(boxes.seen.empty()) << messages();
            EXPECT_EQ(doc->EntryAt(doc->FindEntryID(c.name))->Definition, "kept text");
            EXPECT_TRUE(window->NameEdit->text().isEmpty());
            EXPECT_TRUE(window->DefinitionMemo->toPlainText().isEmpty());
            EXPECT_TRUE(doc->NewEntryMode);
        } else {
            ASSERT_EQ(boxes.seen.size(), 1u) << messages();
            EXPECT_NE(boxes.seen[0].text.find(c.message), std::string::npos) << boxes.seen[0].text;
            EXPECT_EQ(platform::toCp1252(window->NameEdit->text()), c.name);
            EXPECT_EQ(text(window->DefinitionMemo), "kept text");
        }
    }
}

// The same key means different things by focus: on the list it deletes the selected entries, in a
// text field it edits text. The isProtected flag stops the deletion even when the list has the
// focus.
TEST_F(DictWindowFixture, DeleteAndBackspaceOnTheListDeleteTheSelectedEntries)
{
    TDictForm *window = newDictionary();
    ASSERT_NE(window, nullptr);
    TDictDoc *doc = window->DictDocument();
    for (const char *name : {"Alpha", "Beta"})
        doc->AddEntry(name);
    doc->DictView()->UpdateScrollRange();
    clickRow(*window, 2);
    EXPECT_EQ(platform::toCp1252(window->NameEdit->text()), "Beta");
    // A click on a row leaves the focus on the list's scroll bar, not on the image that took the
    // press, so the scroll bar is where the list keys are sent.
    QWidget *focus = window->ListImage()->ScrollBar();
    EXPECT_EQ(window->focusWidget(), focus);
    key(focus, Qt::Key_Backspace);
    EXPECT_EQ(doc->FindEntryID("Beta"), 0);
    EXPECT_NE(doc->FindEntryID("Alpha"), 0);

    // In a text field Delete edits the text.
    clickRow(*window, 1);
    window->DefinitionMemo->setFocus();
    key(window->DefinitionMemo, Qt::Key_Delete);
    EXPECT_NE(doc->FindEntryID("Alpha"), 0);

    // A protected dictionary deletes nothing.
    clickRow(*window, 1);
    // Set after the click, so that the entry is loaded and selected and the flag alone makes the
    // difference from the Backspace case above.
    doc->fState.isProtected = true;
    window->ListImage()->ScrollBar()->setFocus();
    key(window->ListImage()->ScrollBar(), Qt::Key_Delete);
    EXPECT_NE(doc->FindEntryID("Alpha"), 0);
}

// After a press in the list the keys walk it as presses would: the next entry is loaded, and the
// edits of the entry loaded before are kept.
TEST_F(DictWindowFixture, ListKeysLoadEntriesAndKeepTheEditsOfTheEntryLeft)
{
    TDictForm *window = newDictionary();
    ASSERT_NE(window, nullptr);
    TDictDoc *doc = window->DictDocument();
    // With the warning off, leaving an edited entry stores the edit without a question. The check
    // at the end that no box was shown depends on this.
    doc->fState.UnsavedEntryWarning = false;
    for (const char *name : {"Alpha", "Beta", "Gamma"})
        doc->AddEntry(name);
    doc->DictView()->UpdateScrollRange();
    clickRow(*window, 1);
    QWidget *list = window->focusWidget();
    ASSERT_EQ(list, window->ListImage()->ScrollBar());
    key(list, Qt::Key_Down);
    EXPECT_EQ(platform::toCp1252(window->NameEdit->text()), "Beta");
    EXPECT_TRUE(window->DeleteBtn->isEnabled());

    window->DefinitionMemo->setFocus();
    type(window->DefinitionMemo, "Edited");
    ASSERT_TRUE(doc->EntryEditPending);
    list->setFocus();
    // Moving down from the edited "Beta" does two things in one step: it stores "Edited" in Beta
    // and then loads "Gamma". Save is off afterwards because the newly loaded entry has no edits.
    key(list, Qt::Key_Down);
    EXPECT_EQ(platform::toCp1252(window->NameEdit->text()), "Gamma");
    EXPECT_EQ(doc->EntryAt(doc->FindEntryID("Beta"))->Definition, "Edited");
    EXPECT_FALSE(window->SaveEntryBtn->isEnabled());

    key(list, Qt::Key_Home);
    EXPECT_EQ(platform::toCp1252(window->NameEdit->text()), "Alpha");
    // The list image itself, reached with Tab, takes the keys too.
    window->ListImage()->setFocus();
    key(window->ListImage(), Qt::Key_End);
    EXPECT_EQ(platform::toCp1252(window->NameEdit->text()), "Gamma");
    EXPECT_EQ(doc->SelectedEntryID, doc->FindEntryID("Gamma"));
    EXPECT_TRUE(boxes.seen.empty()) << messages();
}

// A press on the list must not block while it waits to see whether a drag begins. The handler
// returns at once, the press stays pending, and the entry is loaded later from the event loop.
TEST_F(DictWindowFixture, TheListPressWaitsTheDragSensitivityOnATimer)
{
    // Overrides the 0 from SetUp, which the other tests use. It is set before the window is made.
    Options().MouseDragSensitivity = 2;
    TDictForm *window = newDictionary();
    ASSERT_NE(window, nullptr);
    TDictDoc *doc = window->DictDocument();
    doc->AddEntry("Alpha");
    doc->DictView()->UpdateScrollRange();
    QWidget *image = window->ListImage();
    // The point lies 6 pixels below the offset of 6 that clickRow uses for the first row, so it
    // falls on "Alpha".
    const QPointF at(40, 12);
    QMouseEvent press(QEvent::MouseButtonPress, at, image->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QElapsedTimer clock;
    clock.start();
    QCoreApplication::sendEvent(image, &press);
    // The two time limits bracket the wait: under 150 ms shows that the handler did not sleep, and
    // at least 190 ms by the end of the loop shows that the wait was kept. The bound of 2000 ms
    // ends the loop if the press never stops pending, so the test fails and does not hang.
    EXPECT_LT(clock.elapsed(), 150) << "the press returns at once";
    EXPECT_TRUE(window->Mouse()->PressPending());
    EXPECT_TRUE(window->NameEdit->text().isEmpty());
    while (window->Mouse()->PressPending() && clock.elapsed() < 2000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_GE(clock.elapsed(), 190);
    EXPECT_EQ(platform::toCp1252(window->NameEdit->text()), "Alpha");
    // The release is sent only after the entry has been checked, so the loading comes from the
    // wait and not from letting the button go.
    QMouseEvent release(QEvent::MouseButtonRelease, at, image->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QCoreApplication::sendEvent(image, &release);
}

// The history is a list with a current place. Back and Forward move the place without changing the
// list, while showing another entry from the middle drops the names after that place.
TEST_F(DictWindowFixture, BackForwardAndShowWalkTheEntriesShown)
{
    TDictForm *window = newDictionary();
    ASSERT_NE(window, nullptr);
    TDictDoc *doc = window->DictDocument();
    TDDEntry *alpha = doc->AddEntry("Alpha");
    alpha->Definition = "See Gamma here";
    doc->AddEntry("Beta");
    doc->AddEntry("Gamma");
    doc->DictView()->UpdateScrollRange();
    clickRow(*window, 1);
    clickRow(*window, 2);
    EXPECT_TRUE(window->BackBtn->isEnabled());
    EXPECT_FALSE(window->ForwardBtn->isEnabled());
    window->BackBtn->click();
    EXPECT_EQ(platform::toCp1252(window->NameEdit->text()), "Alpha");
    EXPECT_TRUE(window->ForwardBtn->isEnabled());
    window->ForwardBtn->click();
    EXPECT_EQ(platform::toCp1252(window->NameEdit->text()), "Beta");
    // Walking back and forward added no names: two clicks, two names.
    EXPECT_EQ(window->History().Names(), (std::vector<std::string>{"Alpha", "Beta"}));

    // New stands after the last entry: Back returns to it.
    window->NewEntryBtn->click();
    EXPECT_TRUE(window->NameEdit->text().isEmpty());
    window->BackBtn->click();
    EXPECT_EQ(platform::toCp1252(window->NameEdit->text()), "Beta");

    // "..." shows the entry named by the selection of the Definition field.
    window->BackBtn->click();
    EXPECT_EQ(platform::toCp1252(window->NameEdit->text()), "Alpha");
    window->DefinitionMemo->setFocus();
    QTextCursor cursor = window->DefinitionMemo->textCursor();
    // In "See Gamma here" the characters from 4 up to, not including, 9 are "Gamma".
    cursor.setPosition(4);
    cursor.setPosition(9, QTextCursor::KeepAnchor);
    window->DefinitionMemo->setTextCursor(cursor);
    // Called directly so that the buttons are set for the new selection before ShowBtn is checked.
    window->HistoryBtnEnable();
    EXPECT_TRUE(window->ShowBtn->isEnabled());
    EXPECT_EQ(window->SelectedEntryFieldText(), std::optional<std::string>("Gamma"));
    window->NameEdit->setFocus();
    // Only the selection of the focused field counts. With the focus in the name field there is
    // none, although "Gamma" is still selected in the Definition; the focus must therefore go back
    // before Show is clicked.
    EXPECT_EQ(window->SelectedEntryFieldText(), std::nullopt);
    window->DefinitionMemo->setFocus();
    window->ShowBtn->click();
    EXPECT_EQ(platform::toCp1252(window->NameEdit->text()), "Gamma");
    // The place was at "Alpha" when "Gamma" was shown, so "Beta", which stood after it, is cut off
    // and "Gamma" takes its place.
    EXPECT_EQ(window->History().Names(), (std::vector<std::string>{"Alpha", "Gamma"}));
}

// The Edit menu's window history names the entry a dictionary window shows, and brings it back.
TEST_F(DictWindowFixture, TheWindowHistoryRecordsAndBringsBackTheEntryShown)
{
    TDictForm *window = newDictionary();
    ASSERT_NE(window, nullptr);
    TDictDoc *doc = window->DictDocument();
    EXPECT_EQ(DictionaryWindowHistoryTarget(*doc->DictView()), "") << "no entry loaded";
    doc->AddEntry("Alpha");
    doc->AddEntry("Beta");
    doc->DictView()->UpdateScrollRange();
    clickRow(*window, 2);
    EXPECT_EQ(DictionaryWindowHistoryTarget(*doc->DictView()), "Beta");

    clickRow(*window, 1);
    // The target is looked up by name: a name that is found is loaded and gives true. An unknown
    // name gives false, creates nothing and leaves the entry shown as it was.
    EXPECT_TRUE(ShowDictionaryWindowHistoryTarget(*doc, "Beta"));
    EXPECT_EQ(platform::toCp1252(window->NameEdit->text()), "Beta");
    // An entry deleted since is not made again.
    EXPECT_FALSE(ShowDictionaryWindowHistoryTarget(*doc, "Gone"));
    EXPECT_EQ(doc->FindEntryID("Gone"), 0);
    EXPECT_EQ(platform::toCp1252(window->NameEdit->text()), "Beta");
}

// In the Definition field two quick presses are how a word is selected, so they must not leave the
// entry; the third press goes to the entry named by the selection.
TEST_F(DictWindowFixture, ARepeatedDoublePressInTheDefinitionGoesToTheSelectedName)
{
    TDictForm *window = newDictionary();
    ASSERT_NE(window, nullptr);
    TDictDoc *doc = window->DictDocument();
    doc->AddEntry("Alpha")->Definition = "uses Target";
    doc->AddEntry("Target");
    doc->DictView()->UpdateScrollRange();
    clickRow(*window, 1);
    int now = 36000;
    // The clock stands still, so the presses count as following at once however slowly the test
    // runs.
    window->DoublePress().SetClock([&now] { return now; });
    QTextCursor cursor = window->DefinitionMemo->textCursor();
    // Positions 5 to 11 of "uses Target" hold "Target".
    cursor.setPosition(5);
    cursor.setPosition(11, QTextCursor::KeepAnchor);
    window->DefinitionMemo->setTextCursor(cursor);
    window->FieldPressed(window->DefinitionMemo);
    window->FieldPressed(window->DefinitionMemo);
    EXPECT_EQ(platform::toCp1252(window->NameEdit->text()), "Alpha") << "a double press does nothing here";
    window->FieldPressed(window->DefinitionMemo);
    EXPECT_EQ(platform::toCp1252(window->NameEdit->text()), "Target");
}

// Unlike the Definition field, the References field acts on the second press. With an edit
// pending, that press gives the message that the entry must be saved first; a single press says
// nothing.
TEST_F(DictWindowFixture, FollowingAReferenceOfAnEditedEntryAsksToSaveFirst)
{
    TDictForm *window = newDictionary();
    ASSERT_NE(window, nullptr);
    TDictDoc *doc = window->DictDocument();
    doc->AddEntry("Alpha");
    doc->DictView()->UpdateScrollRange();
    clickRow(*window, 1);
    window->DefinitionMemo->setFocus();
    type(window->DefinitionMemo, "x");
    ASSERT_TRUE(doc->EntryEditPending);
    window->ReferencesMemo->setPlainText(QStringLiteral("CLASS \"Model.CLS\" \"Alpha\""));
    boxes.seen.clear();
    int now = 36000;
    window->DoublePress().SetClock([&now] { return now; });
    window->FieldPressed(window->ReferencesMemo);
    EXPECT_TRUE(boxes.seen.empty());
    window->FieldPressed(window->ReferencesMemo);
    ASSERT_EQ(boxes.seen.size(), 1u);
    EXPECT_NE(boxes.seen[0].text.find("must be saved before double-clicking"), std::string::npos) << messages();
}

// The character limit applies to typing and pasting, not to loading. A stored text that is already
// longer must appear whole, because cutting it on display would lose its end at the next save.
TEST_F(DictWindowFixture, FieldsShowLinesAndKeepTheMillionCharacterLimitWhereTextEnters)
{
    TDictForm *window = newDictionary();
    ASSERT_NE(window, nullptr);
    TDictDoc *doc = window->DictDocument();
    // Ten thousand lines of a hundred characters and a line end: just over the limit.
    std::string big;
    // Each line has 100 letters and one CR, which makes 10,000 times 101, or 1,010,000 characters.
    for (int i = 0; i < 10000; ++i)
        big += std::string(100, 'a') + "\r";
    ASSERT_GT(big.size(), std::size_t(EntryTextField::kMaxCharacters));
    TDDEntry *entry = doc->AddEntry("Big");
    entry->Definition = big;
    entry->Composition = "a +\rb";
    doc->DictView()->UpdateScrollRange();
    clickRow(*window, 1);
    // A loaded entry is shown whole.
    EXPECT_EQ(window->DefinitionMemo->CharacterCount(), int(big.size()));
    EXPECT_EQ(window->CompositionMemo->document()->blockCount(), 2);
    window->DefinitionMemo->setFocus();
    window->DefinitionMemo->moveCursor(QTextCursor::End);
    type(window->DefinitionMemo, "b");
    // The field is already over the limit, so the typed "b" is refused and the count does not
    // move.
    EXPECT_EQ(window->DefinitionMemo->CharacterCount(), int(big.size()));
    // Saving unchanged texts gives the stored texts back.
    EntryFormTexts texts;
    window->GetEntryFormTexts(texts);
    // The form hands its lines over with CR LF between them, although the entry holds a lone CR.
    EXPECT_EQ(texts.Composition, "a +\r\nb");

    QString nearlyFull;
    // Fills the field to two characters below the limit, with a line end at every hundredth place.
    // Of the pasted "12345" only "12" then fits, and the text ends in "rr12".
    while (nearlyFull.size() < EntryTextField::kMaxCharacters - 2)
        nearlyFull += nearlyFull.size() % 100 == 99 ? QLatin1Char('\n') : QLatin1Char('r');
    nearlyFull[nearlyFull.size() - 1] = QLatin1Char('r');
    window->ReferencesMemo->setPlainText(nearlyFull);
    window->ReferencesMemo->moveCursor(QTextCursor::End);
    QGuiApplication::clipboard()->setText(QStringLiteral("12345"));
    window->ReferencesMemo->paste();
    EXPECT_EQ(window->ReferencesMemo->CharacterCount(), EntryTextField::kMaxCharacters);
    EXPECT_TRUE(window->ReferencesMemo->toPlainText().endsWith(QStringLiteral("rr12")));
}

// Two questions can stand in the way of closing: one for the edited entry and one for the changed
// dictionary. A Yes to the first whose save is refused must stop the close and keep the typed
// name.
TEST_F(DictWindowFixture, ClosingWithAnEditedEntryAsks2754WhenTheWarningIsOn)
{
    TDictForm *window = newDictionary();
    ASSERT_NE(window, nullptr);
    TDictDoc *doc = window->DictDocument();
    doc->fState.UnsavedEntryWarning = true;
    doc->AddEntry("Alpha");
    doc->AddEntry("Beta");
    doc->DictView()->UpdateScrollRange();
    clickRow(*window, 1);
    // Renaming to a name that exists: Yes tries to save, the save is refused, the window stays.
    window->NameEdit->setFocus();
    key(window->NameEdit, Qt::Key_End);
    window->NameEdit->setText(QStringLiteral("Beta"));
    ASSERT_TRUE(doc->EntryEditPending);
    boxes.seen.clear();
    boxes.answers = {BoxAnswer::Yes};
    // The result of close() is false when the window refuses to go. The first box is the question,
    // the second the reason why its Yes could not be carried out.
    EXPECT_FALSE(window->parentWidget()->close());
    ASSERT_GE(boxes.seen.size(), 2u) << messages();
    EXPECT_NE(boxes.seen[0].text.find("The loaded entry has changed"), std::string::npos) << messages();
    EXPECT_NE(boxes.seen[1].text.find("DUPLICATE ENTRY NAME"), std::string::npos) << messages();
    ASSERT_EQ(windows().size(), 1u);
    EXPECT_EQ(platform::toCp1252(window->NameEdit->text()), "Beta") << "the typed text is kept";

    // No drops the edit; the dictionary's own question (declined) lets the window go.
    boxes.seen.clear();
    // The first No answers the question about the entry, the second the one about the dictionary.
    boxes.answers = {BoxAnswer::No, BoxAnswer::No};
    EXPECT_TRUE(window->parentWidget()->close());
    settle();
    EXPECT_TRUE(windows().empty());
    EXPECT_NE(messages().find("The loaded entry has changed"), std::string::npos) << messages();
}

// Here the hook itself must refresh the view: the test never calls UpdateScrollRange, yet the row
// count has to be 2 afterwards.
TEST_F(DictWindowFixture, CreatingUndefinedEntriesRefreshesTheList)
{
    TDictForm *window = newDictionary();
    ASSERT_NE(window, nullptr);
    TDictDoc *doc = window->DictDocument();
    ASSERT_TRUE(DictionaryHooks.CreateUndefinedEntries.Available());
    DictionaryHooks.CreateUndefinedEntries({"_Window", "_Menu"}, 104);
    EXPECT_NE(doc->FindEntryID("_Window"), 0);
    EXPECT_NE(doc->FindEntryID("_Menu"), 0);
    EXPECT_EQ(doc->DictView()->RowCount, 2);
}

TEST_F(DictWindowFixture, TheContextMenuFollowsTheMainMenu)
{
    TDictForm *window = newDictionary();
    ASSERT_NE(window, nullptr);
    window->DictDocument()->AddEntry("Alpha");
    window->DictDocument()->DictView()->UpdateScrollRange();
    clickRow(*window, 1);
    window->DefinitionMemo->setFocus();
    // Sets the state of the items without opening the menu on screen. The definition field has the
    // focus at this point, and the comparison is made for that state.
    window->PopupMenu1Popup();
    for (QAction *item : window->PopupMenu1->actions()) {
        if (item->isSeparator())
            continue;
        const CommandNumber number = CommandNumber(item->data().toInt());
        SCOPED_TRACE(number);
        EXPECT_TRUE(item->isVisible());
        const QAction *main = frame->MenuItemForCommand(number);
        // An item whose command has no entry in the main menu must be disabled, since main is then
        // null and the expected value false.
        EXPECT_EQ(item->isEnabled(), main && main->isEnabled());
    }
    QAction *selectAll = window->PopupMenu1->findChild<QAction *>(QStringLiteral("SelectAllCmd"));
    ASSERT_NE(selectAll, nullptr);
}

// The list width is held between limits, whatever position the splitter is given, and the width in
// use is written to the document.
TEST_F(DictWindowFixture, TheSplitterKeepsTheListWidthInTheDocument)
{
    TDictForm *window = newDictionary();
    ASSERT_NE(window, nullptr);
    window->resize(900, 500);
    // 20 is below the least width, so 50 is used. Later 900 is too much for a window 900 wide and
    // becomes 600, and the fields start 12 pixels further right, at 612.
    window->SplitterMoved(20);
    EXPECT_EQ(window->Palette->width(), 50);
    EXPECT_EQ(window->DictDocument()->fDocInfo.ContentsWidth, 50);
    window->SplitterMoved(900);
    EXPECT_EQ(window->Palette->width(), 600);
    EXPECT_EQ(window->CompositionMemo->x(), 612);
    // Unchecking every field collapses them all.
    for (QCheckBox *box : window->FieldLabels)
        box->setChecked(false);
    EXPECT_EQ(window->CompositionMemo->height(), 0);
    EXPECT_EQ(window->ReferencesMemo->height(), 0);
    // With only the second box checked, the Definition field gets all the height the collapsed
    // fields gave up.
    window->FieldLabels[1]->setChecked(true);
    EXPECT_EQ(window->DefinitionMemo->height(), window->Panel->y() - window->CompositionMemo->y() - 39);
}

} // namespace dictwindowtest

namespace dictwindowtest {

// An open inheritance window of the dictionary.
class InheritanceWindowStub : public DictionaryInheritanceWindowApi {
public:
    void UpdateClassList() override {}
    // Only counts the calls, so that the test can tell one close from none or several.
    void CloseWindow() override { ++closed; }
    int closed = 0;
};

// Closing the dictionary window must close the inheritance windows that hold a slot in its
// document, once each, and take the dictionary out of its place as the current one.
TEST_F(DictWindowFixture, ClosingTheWindowClosesTheDictionarysInheritanceWindows)
{
    TDictForm *window = newDictionary();
    ASSERT_NE(window, nullptr);
    auto *doc = dynamic_cast<TDataDoc *>(window->DictDocument());
    ASSERT_NE(doc, nullptr);
    InheritanceWindowStub inheritance;
    // The document is handed a pointer to a local object, so the window is closed here, while the
    // stub still exists.
    ASSERT_TRUE(doc->TakeInheritanceSlot(3, &inheritance));
    // Without changes the close asks nothing, so no answer has to be queued.
    doc->fChangeCount = 0;
    EXPECT_TRUE(window->parentWidget()->close());
    settle();
    EXPECT_EQ(inheritance.closed, 1);
    EXPECT_TRUE(windows().empty());
    EXPECT_EQ(CurrentDictionaryDocument(), nullptr) << "the dictionary left its place";
}

} // namespace dictwindowtest
