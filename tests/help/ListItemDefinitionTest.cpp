/*
 * Checks how a list-item tag is edited: its text is parsed into ListProperties, Fill puts those
 * into the dialog's controls, Read collects them again, and the result is written back as tag
 * text. The first tests call Fill and Read on a dialog that is never shown, driven by tables that
 * pair each field with its control. The later ones run the real commands, from a plain string up
 * to the Tags menu and double clicks in an open help window. Those commands block while their
 * dialog is open, so a DialogWatch must be armed beforehand to act on it.
 */
#include "help/window/HelpAuthoring.h"
#include "help/dialogs/TActionDefnDlg.h"
#include "help/dialogs/TImageDefnDlg.h"
#include "help/dialogs/TListItemDefnDlg.h"
#include "help/dialogs/TTableRefDlg.h"
#include "help/markup/HelpTagProperties.h"
#include "help/model/HelpDocument.h"
#include "help/model/HelpViewState.h"
#include "help/storage/HelpFile.h"
#include "help/window/THelpForm.h"
#include "runtime/messages/ScriptedMessageBoxes.h"

#include <QToolButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace listitemdefinitiontest {

using BoolField = bool ListProperties::*;
using BoolControl = QCheckBox *TListItemDefnDlg::*;
using ColourField = std::string ListProperties::*;
using ColourControl = QComboBox *TListItemDefnDlg::*;

// Pairs a flag of ListProperties with its check box through pointers to members, so one loop can
// cover them all: `p.*f.field` is the value and `dlg.*f.control` the box. The name appears in
// failure messages.
struct FlagCase {
    const char *name;
    BoolField field;
    BoolControl control;
};
// A new flag with a check box needs a row here, or the round-trip test will not notice when it is
// wired to the wrong control.
const FlagCase kFlags[] = {
    {"Bold1", &ListProperties::Bold1, &TListItemDefnDlg::Bold1CheckBox},
    {"Italic1", &ListProperties::Italic1, &TListItemDefnDlg::Italic1CheckBox},
    {"Bold2", &ListProperties::Bold2, &TListItemDefnDlg::Bold2CheckBox},
    {"Italic2", &ListProperties::Italic2, &TListItemDefnDlg::Italic2CheckBox},
    {"Bold3", &ListProperties::Bold3, &TListItemDefnDlg::Bold3CheckBox},
    {"Italic3", &ListProperties::Italic3, &TListItemDefnDlg::Italic3CheckBox},
    {"LeadingBlank", &ListProperties::LeadingBlank, &TListItemDefnDlg::LeadingBlankCheckBox},
    {"InsideBlank", &ListProperties::InsideBlank, &TListItemDefnDlg::InsideBlankCheckBox},
    {"TrailingBlank", &ListProperties::TrailingBlank, &TListItemDefnDlg::TrailingBlankCheckBox},
};

// The same pairing for colours, where the control is a drop-down list and the value is a colour
// name.
struct ColourCase {
    const char *name;
    ColourField field;
    ColourControl control;
    const char *first; // the list's first entry, shown for a name it lacks
};
// The row order matters: the round-trip test refers to Color2 by its index, 3. The background list
// starts with White, the others with Black.
const ColourCase kColours[] = {
    {"BulletColor", &ListProperties::BulletColor, &TListItemDefnDlg::BulletColorComboBox, "Black"},
    {"BackgroundColor", &ListProperties::BackgroundColor, &TListItemDefnDlg::BackgroundColorComboBox, "White"},
    {"Color1", &ListProperties::Color1, &TListItemDefnDlg::Color1ComboBox, "Black"},
    {"Color2", &ListProperties::Color2, &TListItemDefnDlg::Color2ComboBox, "Black"},
    {"Color3", &ListProperties::Color3, &TListItemDefnDlg::Color3ComboBox, "Black"},
};

// `stored` goes in, `radio` is the button that must be checked, and `readBack` is what comes out.
// They differ where the stored name is unknown.
struct BulletCase {
    const char *stored;
    QRadioButton *TListItemDefnDlg::*radio;
    const char *readBack;
};
// The last three rows match no bullet and fall back to None. "dot" is among them because names are
// compared with regard to case.
const BulletCase kBullets[] = {
    {"None", &TListItemDefnDlg::NoneRadio, "None"}, {"Dot", &TListItemDefnDlg::DotRadio, "Dot"},
    {"Box", &TListItemDefnDlg::BoxRadio, "Box"},    {"Check", &TListItemDefnDlg::CheckRadio, "Check"},
    {"Bar", &TListItemDefnDlg::BarRadio, "Bar"},    {"Plus", &TListItemDefnDlg::PlusRadio, "Plus"},
    {"Star", &TListItemDefnDlg::NoneRadio, "None"}, {"", &TListItemDefnDlg::NoneRadio, "None"},
    {"dot", &TListItemDefnDlg::NoneRadio, "None"},
};

// Writes a help file with a single topic and returns its path, so that the call can stand as the
// argument of Window's constructor.
QString writeDocument(const QString &file, const QString &body)
{
    auto doc = std::make_unique<HelpDocument>();
    // The reset comes first, so that the values set below are the ones that get saved.
    ResetHelpDocument(*doc);
    doc->FileName = file;
    doc->SaveRevisions = false;
    doc->TopicCount = 1;
    doc->TopicArray[1].Title = QStringLiteral("One");
    doc->TopicArray[1].Body = body;
    // EXPECT is used because gtest's ASSERT macros return without a value and so cannot stand in a
    // function that returns one.
    EXPECT_EQ(WriteHelpFile(*doc), HelpSaveOutcome::Saved);
    return file;
}

// Runs `act` on the dialog the next turn of the event loop finds open: the one a command opened
// and waits on. The class name of every dialog met is recorded; none is recorded as "".
struct DialogWatch {
    // One entry for each armed watch that has fired, in order. Its size therefore tells whether
    // the expected number of dialogs came up.
    std::vector<std::string> met;
    void next(std::function<void(QDialog *)> act)
    {
        // A timer of zero fires when an event loop next turns, and that can be the loop of a
        // dialog opened in the meantime. The lambda keeps `this`, so the watch must live until
        // then.
        QTimer::singleShot(0, [this, act] {
            for (QWidget *w : QApplication::topLevelWidgets())
                if (auto *dlg = qobject_cast<QDialog *>(w); dlg != nullptr && dlg->isVisible()) {
                    // Recorded before `act` runs. The callers cast the dialog without a check, and
                    // the names kept here confirm afterwards that it was the right class.
                    met.emplace_back(dlg->metaObject()->className());
                    // The command is still waiting inside the dialog's loop, so `act` has to end
                    // it with accept or reject, or the command would never return.
                    act(dlg);
                    return;
                }
            // An empty entry proves that the timer fired and met no dialog, which differs from not
            // having fired at all.
            met.emplace_back();
        });
    }
};

struct Window {
    // Must be declared before `a`: members are initialised in the order of declaration, and the
    // reference is taken from the form.
    THelpForm form;
    HelpAuthoring &a;
    explicit Window(const QString &file) : a(form.authoring())
    {
        form.show();
        form.openDocument(file);
        a.setAuthoringMode(true);
        // Comes after the file is open, since topic 1 is the one that writeDocument stored in it.
        // The body is then ready for editing.
        a.selectTopic(1);
    }
    void caretAt(int position, int length = 0)
    {
        QTextCursor cursor(a.BodyMemo->document());
        // The first call sets the anchor and the second moves the caret away from it. With a
        // length of 0 both fall together and nothing is selected.
        cursor.setPosition(position);
        cursor.setPosition(position + length, QTextCursor::KeepAnchor);
        a.BodyMemo->setTextCursor(cursor);
    }
    // The mouse's double click on the body's character `position`, as the window system sends it;
    // `arm` runs once the events are in, before the event loop turns (a dialog watch set up then
    // meets the dialog the click opens).
    void doubleClick(int position, const std::function<void()> &arm = {})
    {
        QTextCursor at(a.BodyMemo->document());
        at.setPosition(position);
        // The rectangle is the caret's, in viewport coordinates, and stands at the left edge of
        // the character. Two pixels further right the point falls on the character itself.
        const QRect rect = a.BodyMemo->cursorRect(at);
        const QPointF local(rect.left() + 2, rect.center().y());
        // In a Qt scroll area the viewport receives the mouse, so the events go there and not to
        // the memo.
        QWidget *viewport = a.BodyMemo->viewport();
        const QPointF global = viewport->mapToGlobal(local);
        // `buttons` is what is held down after the event, hence NoButton for a release. sendEvent
        // delivers at once, so the event can live on the stack.
        const auto send = [&](QEvent::Type type, Qt::MouseButtons buttons) {
            QMouseEvent event(type, local, global, Qt::LeftButton, buttons, Qt::NoModifier);
            QApplication::sendEvent(viewport, &event);
        };
        // A double click arrives as four events, and the second press is replaced by the
        // double-click event.
        send(QEvent::MouseButtonPress, Qt::LeftButton);
        send(QEvent::MouseButtonRelease, Qt::NoButton);
        send(QEvent::MouseButtonDblClick, Qt::LeftButton);
        send(QEvent::MouseButtonRelease, Qt::NoButton);
        if (arm)
            arm();
        // Lets the dialog open and, inside its loop, the armed watch run. This returns after the
        // watch has closed the dialog; where no dialog opens, the watch notes an empty name.
        QApplication::processEvents();
    }
    QString body() const { return a.BodyMemo->toPlainText(); }
};

} // namespace listitemdefinitiontest

using namespace listitemdefinitiontest;

TEST(ListItemDefinition, TheDialogIsItsCaptionAndSize)
{
    TListItemDefnDlg dlg;
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("List Item Definition"));
    EXPECT_EQ(dlg.size(), QSize(516, 409));
    ASSERT_EQ(dlg.BulletColorComboBox->count(), 23);
    ASSERT_EQ(dlg.BackgroundColorComboBox->count(), 23);
    for (const ColourCase &c : kColours) {
        QStringList entries;
        for (int i = 0; i < (dlg.*c.control)->count(); ++i)
            entries << (dlg.*c.control)->itemText(i);
        QStringList names;
        // Rebuilt for each list, because the swap below changes it. The background list has the
        // first two colours the other way round, which puts White before Black.
        for (const std::string &name : ColorNames())
            names << QString::fromStdString(name);
        if (c.control == &TListItemDefnDlg::BackgroundColorComboBox)
            names.swapItemsAt(0, 1);
        EXPECT_EQ(entries, names) << c.name;
    }
}

TEST(ListItemDefinition, EveryControlShowsItsFieldAndGivesItBack)
{
    // One flag is set against all the others, once on and once off. If two controls were crossed,
    // or one field fed two boxes, the odd value would appear in the wrong place.
    for (const FlagCase &f : kFlags) {
        for (const bool on : {true, false}) {
            ListProperties p;
            for (const FlagCase &g : kFlags)
                p.*g.field = !on;
            // Has to follow the loop, which has just given this field the opposite value too.
            p.*f.field = on;
            TListItemDefnDlg dlg;
            dlg.Fill(p);
            for (const FlagCase &g : kFlags)
                EXPECT_EQ((dlg.*g.control)->isChecked(), p.*g.field) << f.name << " shown in " << g.name;
            const ListProperties read = dlg.Read();
            for (const FlagCase &g : kFlags)
                EXPECT_EQ(read.*g.field, p.*g.field) << f.name << " read into " << g.name;
        }
    }
    // Each colour list its own field: five different names go out and come back in place.
    const char *names[] = {"Red", "Light Yellow", "Dark Blue", "Green", "Brown"};
    ListProperties p;
    for (std::size_t i = 0; i < std::size(kColours); ++i)
        p.*kColours[i].field = names[i];
    TListItemDefnDlg dlg;
    dlg.Fill(p);
    for (std::size_t i = 0; i < std::size(kColours); ++i)
        EXPECT_EQ((dlg.*kColours[i].control)->currentText(), QString::fromLatin1(names[i])) << kColours[i].name;
    (dlg.Color2ComboBox)->setCurrentIndex(dlg.Color2ComboBox->findText(QStringLiteral("Purple")));
    const ListProperties read = dlg.Read();
    // Index 3 is Color2, the list changed to Purple above. The other four must keep their names,
    // which shows that one choice does not spill into another field.
    for (std::size_t i = 0; i < std::size(kColours); ++i)
        EXPECT_EQ(read.*kColours[i].field, i == 3 ? std::string("Purple") : std::string(names[i])) << kColours[i].name;

    // The texts.
    ListProperties t;
    t.Text1 = QStringLiteral("Heading");
    t.Text2 = QStringLiteral("after it");
    t.Text3 = QStringLiteral("body");
    // The same dialog is filled a second time, so Fill must also replace what an earlier call put
    // into the controls.
    dlg.Fill(t);
    EXPECT_EQ(dlg.Text1Edit->text(), t.Text1);
    EXPECT_EQ(dlg.Text2Edit->text(), t.Text2);
    EXPECT_EQ(dlg.Text3Edit->toPlainText(), t.Text3);
    dlg.Text1Edit->setText(QStringLiteral("New heading"));
    dlg.Text2Edit->setText(QStringLiteral("new second"));
    dlg.Text3Edit->setPlainText(QStringLiteral("new body"));
    const ListProperties texts = dlg.Read();
    EXPECT_EQ(texts.Text1, QStringLiteral("New heading"));
    EXPECT_EQ(texts.Text2, QStringLiteral("new second"));
    EXPECT_EQ(texts.Text3, QStringLiteral("new body"));
}

TEST(ListItemDefinition, TheBulletIsOneRadioButtonAndAnUnknownOneShowsAsNone)
{
    for (const BulletCase &b : kBullets) {
        ListProperties p;
        p.Bullet = b.stored;
        TListItemDefnDlg dlg;
        dlg.Fill(p);
        EXPECT_TRUE((dlg.*b.radio)->isChecked()) << b.stored;
        // An unknown bullet is not preserved: once read back, "Star" has become "None".
        EXPECT_EQ(dlg.Read().Bullet, b.readBack) << b.stored;
    }
    // A bullet chosen by the author replaces the one shown.
    ListProperties p;
    p.Bullet = "Dot";
    TListItemDefnDlg dlg;
    dlg.Fill(p);
    // Checking one radio button clears the one before it, so Read finds Plus and no longer Dot.
    dlg.PlusRadio->click();
    EXPECT_EQ(dlg.Read().Bullet, "Plus");
}

TEST(ListItemDefinition, AColourTheListsLackShowsAsTheirFirstEntry)
{
    // An unknown name, an empty one and one in the wrong case: "black" is not taken for "Black".
    for (const char *stored : {"Mauve", "", "black"}) {
        ListProperties p;
        for (const ColourCase &c : kColours)
            p.*c.field = stored;
        TListItemDefnDlg dlg;
        dlg.Fill(p);
        const ListProperties read = dlg.Read();
        for (const ColourCase &c : kColours) {
            EXPECT_EQ((dlg.*c.control)->currentText(), QString::fromLatin1(c.first)) << c.name << " " << stored;
            // Read returns what the list shows, so the stored name is lost: "Mauve" becomes White
            // for the background and Black for the others.
            EXPECT_EQ(read.*c.field, c.first) << c.name << " " << stored;
        }
    }
}

TEST(ListItemDefinition, BodyLinesAreBarsInTheTagAndLineBreaksInTheDialog)
{
    ListProperties p;
    // The double bar stands for an empty line, which must survive in both directions: four lines
    // in the dialog, one of them blank.
    p.Text3 = QStringLiteral("first|second||fourth");
    TListItemDefnDlg dlg;
    dlg.Fill(p);
    EXPECT_EQ(dlg.Text3Edit->toPlainText(), QStringLiteral("first\nsecond\n\nfourth"));
    EXPECT_EQ(dlg.Read().Text3, p.Text3);
    dlg.Text3Edit->setPlainText(QStringLiteral("one\ntwo"));
    // Setting the text leaves the caret at the start, so without this move the third line would be
    // inserted before "one".
    dlg.Text3Edit->moveCursor(QTextCursor::End);
    dlg.Text3Edit->insertPlainText(QStringLiteral("\nthree"));
    EXPECT_EQ(dlg.Read().Text3, QStringLiteral("one|two|three"));
    // Without wrapping, a line on the screen is a line in the tag, so the author sees where the
    // bars will fall.
    EXPECT_EQ(dlg.Text3Edit->lineWrapMode(), QPlainTextEdit::NoWrap);
}

// The texts pass through the system code page: its characters come back whole, and so do others,
// which the code page carries as character references.
TEST(ListItemDefinition, TheTextsKeepWindows1252Characters)
{
    // The first text has accents, a dash and a euro sign, which Windows-1252 contains; the Greek
    // omega of the second is not in it.
    const struct {
        QString stored;
        QString shown;
    } cases[] = {
        {QStringLiteral("Caf\u00e9 \u2013 \u20ac5 \u00fcber"), QStringLiteral("Caf\u00e9 \u2013 \u20ac5 \u00fcber")},
        {QStringLiteral("\u03a9 ohm"), QStringLiteral("\u03a9 ohm")},
    };
    for (const auto &c : cases) {
        ListProperties p;
        p.Text1 = c.stored;
        p.Text2 = c.stored;
        // The bar joins two copies, which shows that splitting into lines leaves the characters on
        // both sides whole.
        p.Text3 = c.stored + QStringLiteral("|") + c.stored;
        TListItemDefnDlg dlg;
        dlg.Fill(p);
        EXPECT_EQ(dlg.Text1Edit->text(), c.shown);
        const ListProperties read = dlg.Read();
        EXPECT_EQ(read.Text1, c.shown);
        EXPECT_EQ(read.Text2, c.shown);
        EXPECT_EQ(read.Text3, c.shown + QStringLiteral("|") + c.shown);
    }
    // Typed into the dialog, too.
    TListItemDefnDlg dlg;
    dlg.Text2Edit->setText(QStringLiteral("\u00e5ngstr\u00f6m \u4e2d"));
    EXPECT_EQ(dlg.Read().Text2, QStringLiteral("\u00e5ngstr\u00f6m \u4e2d"));
}

TEST(ListItemDefinition, TheCommandRunsTheDialogAndCancelKeepsTheText)
{
    ScriptedMessageBoxes boxes;
    DialogWatch watch;
    RememberedTagProperties remembered;
    // The fields are separated by double slashes: the bullet and its colour, then three texts,
    // each followed by its colour and two flags, then the leading, inside and trailing blanks, and
    // last the background colour.
    QString text = QStringLiteral("Box//Red//Step [1]//Black//1//0//x//Black//0//0//a|b//Blue//0//1//1//0//1//Gray");
    const QString before = text;
    // Changes a control before cancelling, so an edit that leaked into the text would be seen.
    watch.next([](QDialog *d) {
        auto *dlg = static_cast<TListItemDefnDlg *>(d);
        dlg->PlusRadio->setChecked(true);
        dlg->reject();
    });
    ListItemDefinitionDialog dialog;
    EXPECT_FALSE(EditListProperties(text, dialog, remembered));
    EXPECT_EQ(text, before);
    // Cancel also leaves the remembered settings alone, so an abandoned dialog cannot affect the
    // next new item.
    EXPECT_TRUE(remembered.LastListProperties.isEmpty());

    watch.next([](QDialog *d) {
        auto *dlg = static_cast<TListItemDefnDlg *>(d);
        EXPECT_TRUE(dlg->BoxRadio->isChecked());
        EXPECT_EQ(dlg->Text1Edit->text(), QStringLiteral("Step [1]"));
        EXPECT_EQ(dlg->Text3Edit->toPlainText(), QStringLiteral("a\nb"));
        EXPECT_EQ(dlg->BackgroundColorComboBox->currentText(), QStringLiteral("Gray"));
        // Typed with a slash on purpose, because slashes separate the fields and the text has to
        // be encoded.
        dlg->Text2Edit->setText(QStringLiteral("a/b"));
        dlg->accept();
    });
    EXPECT_TRUE(EditListProperties(text, dialog, remembered));
    EXPECT_EQ(watch.met, (std::vector<std::string>{"TListItemDefnDlg", "TListItemDefnDlg"}));
    // Characters with a meaning in the tag are replaced by codes: "[" by &#$1, "]" by &#$2 and "/"
    // by &#$3. So "Step [1]" becomes "Step ", &#$1, "1", &#$2, and "a/b" becomes "a", &#$3, "b".
    // The bar in the third text stays, since it marks a line break.
    EXPECT_EQ(text, QStringLiteral(
                        "Box//Red//Step &#$11&#$2//Black//1//0//a&#$3b//Black//0//0//a|b//Blue//0//1//1//0//1//Gray"));
    // The settings are kept without the three texts, whose places stay as empty fields. That is
    // why four slashes stand in a row.
    EXPECT_EQ(remembered.LastListProperties,
              QStringLiteral("Box//Red////Black//1//0////Black//0//0////Blue//0//1//1//0//1//Gray"));
}

// Item 12 of the Tags menu inserts a list-item tag that starts from the settings used last, and
// edits the tag the caret stands in.
TEST(ListItemDefinition, TheTagsMenuInsertsAndEditsListItems)
{
    // Declared before the window, so the folder outlives the form that has a file from it open.
    QTemporaryDir dir;
    ScriptedMessageBoxes boxes;
    Window w(writeDocument(dir.filePath(QStringLiteral("Lists.tbnl")), QStringLiteral("Steps: ")));
    w.a.TagsBtn->click();
    // The action is looked up by object name after the button was clicked, and the popup is then
    // closed. The action still works afterwards, as trigger() needs no open menu.
    QAction *item = w.a.TagsPopupMenu->findChild<QAction *>(QStringLiteral("TagItem12"));
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(item->isEnabled());
    w.a.TagsPopupMenu->close();

    DialogWatch watch;
    // "Steps: " has seven characters, so the caret stands at its end and the tag is appended.
    w.caretAt(7);
    watch.next([](QDialog *d) {
        auto *dlg = static_cast<TListItemDefnDlg *>(d);
        EXPECT_TRUE(dlg->NoneRadio->isChecked()) << "nothing remembered yet";
        dlg->DotRadio->setChecked(true);
        dlg->BulletColorComboBox->setCurrentText(QStringLiteral("Red"));
        dlg->InsideBlankCheckBox->setChecked(true);
        dlg->Text1Edit->setText(QStringLiteral("Open"));
        dlg->accept();
    });
    item->trigger();
    // The single 1 near the end is the inside blank, fourth from the last separator group's start;
    // the empty second and third texts leave four slashes in a row.
    const QString first = QStringLiteral(
        "%L[Dot//Red//Open//Black//0//0////Black//0//0////Black//0//0//0//1//0//White]");
    EXPECT_EQ(w.body(), QStringLiteral("Steps: ") + first);

    // A new item elsewhere starts with the last settings and no texts.
    w.caretAt(int(w.body().size()));
    watch.next([](QDialog *d) {
        auto *dlg = static_cast<TListItemDefnDlg *>(d);
        EXPECT_TRUE(dlg->DotRadio->isChecked());
        EXPECT_EQ(dlg->BulletColorComboBox->currentText(), QStringLiteral("Red"));
        EXPECT_TRUE(dlg->InsideBlankCheckBox->isChecked());
        EXPECT_TRUE(dlg->Text1Edit->text().isEmpty());
        dlg->Text1Edit->setText(QStringLiteral("Save"));
        dlg->accept();
    });
    // Calls the handler directly with the item's number, the same command that the action
    // triggered above.
    w.a.TagsMenuItemClick(12);
    const QString second = QStringLiteral(
        "%L[Dot//Red//Save//Black//0//0////Black//0//0////Black//0//0//0//1//0//White]");
    EXPECT_EQ(w.body(), QStringLiteral("Steps: ") + first + second);

    // With the caret inside the first tag the item edits that tag in place; Cancel leaves it.
    w.caretAt(12);
    watch.next([](QDialog *d) {
        auto *dlg = static_cast<TListItemDefnDlg *>(d);
        dlg->BoxRadio->setChecked(true);
        dlg->reject();
    });
    w.a.TagsMenuItemClick(12);
    EXPECT_EQ(w.body(), QStringLiteral("Steps: ") + first + second);
    w.caretAt(12);
    watch.next([](QDialog *d) {
        auto *dlg = static_cast<TListItemDefnDlg *>(d);
        EXPECT_EQ(dlg->Text1Edit->text(), QStringLiteral("Open"));
        dlg->BoxRadio->setChecked(true);
        dlg->Text3Edit->setPlainText(QStringLiteral("File\nOpen"));
        dlg->accept();
    });
    w.a.TagsMenuItemClick(12);
    // Box replaces Dot and the two lines become "File|Open", while the fields that were not
    // touched and the second tag stay as they were.
    EXPECT_EQ(w.body(),
              QStringLiteral(
                  "Steps: %L[Box//Red//Open//Black//0//0////Black//0//0//File|Open//Black//0//0//0//1//0//White]")
                  + second);
    // Four runs of the command, each meeting one dialog, including the cancelled one.
    EXPECT_EQ(watch.met.size(), 4u);
    EXPECT_EQ(boxes.count(), 0u);
}

// A double click in the body inside a picture, action, list-item or table tag opens that tag's
// dialog on its text; in plain text it only selects the word.
TEST(ListItemDefinition, ADoubleClickInATagOpensItsDialog)
{
    QTemporaryDir dir;
    ScriptedMessageBoxes boxes;
    const QString body = QStringLiteral(
        "%$[Tree//0] and %A[Run it//0] then %L[Dot//Black//Step] or %T[12] plain words");
    Window w(writeDocument(dir.filePath(QStringLiteral("Clicks.tbnl")), body));
    // `word` is where the click lands and `dialog` the class that must open. An empty name means
    // none, which is also what the watch records when it meets nothing.
    const struct {
        const char *word;
        const char *dialog;
    } cases[] = {
        {"Tree", "TImageDefnDlg"},
        {"Run", "TActionDefnDlg"},
        {"Step", "TListItemDefnDlg"},
        {"12", "TTableRefDlg"},
        {"plain", ""},
        {"and", ""},
    };
    for (const auto &c : cases) {
        // One past the start of the word's first occurrence, so the click lands inside the word
        // and not on its border.
        const int at = int(body.indexOf(QString::fromLatin1(c.word))) + 1;
        DialogWatch watch;
        // The watch is armed through the callback, after the mouse events are delivered. The
        // dialog is rejected at once, so the body can be compared with the original.
        w.doubleClick(at, [&watch] { watch.next([](QDialog *d) { d->reject(); }); });
        // The entry count is 1 even for plain text, so a failure here means that the timer did not
        // fire. It also guards the index below.
        ASSERT_EQ(watch.met.size(), 1u) << c.word;
        EXPECT_EQ(watch.met[0], c.dialog) << c.word;
        EXPECT_EQ(w.body(), body) << "Cancel keeps the tag: " << c.word;
    }
    // Plain text keeps the word the double click selected.
    w.doubleClick(int(body.indexOf(QStringLiteral("words"))) + 2);
    EXPECT_EQ(w.a.BodyMemo->textCursor().selectedText(), QStringLiteral("words"));

    // OK puts the dialog's text into the tag that was clicked.
    DialogWatch watch;
    w.doubleClick(int(body.indexOf(QStringLiteral("Step"))) + 1, [&watch] {
        watch.next([](QDialog *d) {
            auto *dlg = static_cast<TListItemDefnDlg *>(d);
            EXPECT_TRUE(dlg->DotRadio->isChecked());
            EXPECT_EQ(dlg->Text1Edit->text(), QStringLiteral("Step"));
            dlg->CheckRadio->setChecked(true);
            dlg->accept();
        });
    });
    ASSERT_EQ(watch.met, std::vector<std::string>{"TListItemDefnDlg"});
    // The short tag named three fields. Written back it has all eighteen, the missing ones filled
    // with empty texts, Black, zeros and a White background.
    EXPECT_EQ(w.body(), QString(body).replace(QStringLiteral("%L[Dot//Black//Step]"),
                                              QStringLiteral("%L[Check//Black//Step//Black//0//0////Black//0//0////"
                                                             "Black//0//0//0//0//0//White]")));
    EXPECT_EQ(boxes.count(), 0u);
}
