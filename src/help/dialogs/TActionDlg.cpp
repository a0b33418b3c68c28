/*
 * Edits one action in a dialog: a title and, on a Mac OS X tab and a Windows tab, a kind with up
 * to four texts. One table of kinds drives both tabs: it decides which radio buttons exist, which
 * fields show and what their labels say. The constructor builds the widgets, Fill copies a record
 * into them, and Read copies them back into a record once the dialog has been accepted. The
 * checked radio button is the state of a tab: ChangeAction derives the whole layout from it and
 * has to run after it changes. The pick buttons write into the same fields that Read collects.
 */
#include "help/dialogs/TActionDlg.h"

#include "help/dialogs/HelpActionTable.h"
#include "help/dialogs/HelpDialogs.h"
#include "help/dialogs/TActionTopicDlg.h"
#include "help/model/HelpDocument.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// One kind of action. Its index in the table is the kind number kept in the action record, so
// moving a row would change the meaning of existing actions.
struct KindText {
    const char *radio;
    const char *name; // the radio button's name after the platform
    bool macOSX, windows;
    // labels[0] belongs to the multi-line edit1 and labels[1] to labels[3] belong to edits[0] to
    // edits[2].
    const char *labels[4]; // null: hidden
};

// The kinds 0 to 9 with the labels of Edit1 to Edit4.
const std::array<KindText, 10> &kinds()
{
    // Kinds 1, 4 and 7 are tested by number in layOutTab and the click handlers, so rows cannot be
    // inserted before them. The size 10 is repeated in the radios array of PlatformTab and in the
    // range test in Fill; the three have to change together.
    static const std::array<KindText, 10> table = {{
        {"None", "NoneRadio", true, true, {nullptr, nullptr, nullptr, nullptr}},
        {"Executable", "ExecutableRadio", true, true, {"Executable Path:", "Parameter:", nullptr, nullptr}},
        {"Message",
         "MessageRadio",
         true,
         true,
         {"Text of Popup Message:", "Width,Height in Pixels (leave blank for default):", nullptr, nullptr}},
        {"Apple Event",
         "AppleEventRadio",
         true,
         false,
         {"Event Class:", "Event ID:", "Creator Code of Target Application:", "String Parameter:"}},
        {"COM Method",
         "COMMethodRadio",
         false,
         true,
         {"DLL File Path:", "COM Method Name:", "Parameter Value:", nullptr}},
        {"AppleScript", "AppleScriptRadio", true, false, {"Compiled AppleScript Path:", nullptr, nullptr, nullptr}},
        {"Movie", "MovieRadio", true, true, {"Movie Path:", nullptr, nullptr, nullptr}},
        {"Topic", "TopicRadio", true, true, {"Topic:", nullptr, nullptr, nullptr}},
        {"Clipboard", "ClipboardRadio", true, true, {"Clipboard:", nullptr, nullptr, nullptr}},
        {"URL", "URLRadio", true, true, {"URL:", nullptr, nullptr, nullptr}},
    }};
    return table;
}

// The open dialog on `start` with `filter`; the chosen file, or `start` when cancelled.
QString pickFile(const QString &start, const QString &filter)
{
    return ChooseOpenFile(start, filter);
}

} // namespace

TActionDlg::TActionDlg(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("ActionDlg"));
    setWindowTitle(QStringLiteral("Action Definition"));
    auto *layout = new QVBoxLayout(this);
    PageControl = new QTabWidget(this);
    PageControl->setObjectName(QStringLiteral("PageControl"));
    auto *general = new QWidget(PageControl);
    auto *generalLayout = new QGridLayout(general);
    generalLayout->addWidget(new QLabel(QStringLiteral("Title:"), general), 0, 0);
    TitleEdit = new QLineEdit(general);
    TitleEdit->setObjectName(QStringLiteral("TitleEdit"));
    generalLayout->addWidget(TitleEdit, 0, 1);
    // Row 1 holds no widget and takes the spare height, which keeps the title at the top of the
    // page.
    generalLayout->setRowStretch(1, 1);
    PageControl->addTab(general, QStringLiteral("General"));
    // The tabs are built before the connects below, because appBtn and docBtn are null until
    // buildTab creates them.
    buildTab(MacOSX, QStringLiteral("MacOSX"), false);
    buildTab(Windows, QStringLiteral("Windows"), true);
    layout->addWidget(PageControl);
    QHBoxLayout *buttons = NewOkCancelRow(this, OKBtn, CancelBtn);
    layout->addLayout(buttons);
    resize(726, 354);
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    // Connected only after the tabs are in place: adding the first page to a QTabWidget emits
    // currentChanged, and ChangeAction would then use labels and edits that are still null.
    connect(PageControl, &QTabWidget::currentChanged, this, &TActionDlg::ChangeAction);
    connect(MacOSX.appBtn, &QPushButton::clicked, this, &TActionDlg::MacOSXAppBtnClick);
    connect(Windows.appBtn, &QPushButton::clicked, this, &TActionDlg::WindowsAppBtnClick);
    connect(Windows.docBtn, &QPushButton::clicked, this, &TActionDlg::WindowsDocBtnClick);
    // No radio button is checked yet, so this gives both tabs the layout for no kind, with the
    // pick buttons hidden.
    ChangeAction();
}

// Creates the widgets of one page and stores them in `tab`. The prefix keeps the object names of
// the two pages apart, as in MacOSXEdit1 and WindowsEdit1.
void TActionDlg::buildTab(PlatformTab &tab, const QString &prefix, bool windows)
{
    auto *page = new QWidget(PageControl);
    auto *grid = new QGridLayout(page);
    auto *radios = new QGridLayout;
    auto *group = new QButtonGroup(page);
    // Counts the buttons really made, not the kinds, so a kind the platform lacks leaves no gap.
    // On Windows kind 3 is skipped, which makes Movie, kind 6, the fifth button: column is 4, so
    // it goes to row 1, place 0.
    int column = 0;
    for (std::size_t k = 0; k < kinds().size(); ++k) {
        const KindText &kind = kinds()[k];
        if (!(windows ? kind.windows : kind.macOSX))
            continue;
        auto *radio = new QRadioButton(QString::fromLatin1(kind.radio), page);
        radio->setObjectName(prefix + QString::fromLatin1(kind.name));
        group->addButton(radio, static_cast<int>(k));
        radios->addWidget(radio, column / 4, column % 4);
        ++column;
        // Stored by kind and not by place on the page; skipped kinds stay null, so code that reads
        // this array has to test for null.
        tab.radios[k] = radio;
        // clicked comes from the user and not from setChecked, which is why Fill calls
        // ChangeAction itself.
        connect(radio, &QRadioButton::clicked, this, &TActionDlg::ChangeAction);
    }
    grid->addLayout(radios, 0, 0, 1, 3);
    for (int i = 0; i < 4; ++i) {
        tab.labels[static_cast<std::size_t>(i)] = new QLabel(page);
        tab.labels[static_cast<std::size_t>(i)]->setObjectName(prefix + QStringLiteral("Label%1").arg(i + 1));
    }
    tab.edit1 = new QPlainTextEdit(page);
    tab.edit1->setObjectName(prefix + QStringLiteral("Edit1"));
    tab.edit1->setFixedHeight(70);
    grid->addWidget(tab.labels[0], 1, 0);
    grid->addWidget(tab.edit1, 2, 0, 1, 2);
    // Each of Edit2 to Edit4 takes two grid rows, the label above its field: i = 0 gives rows 3
    // and 4, i = 2 gives rows 7 and 8. The stretch on row 10 lies below them.
    for (int i = 0; i < 3; ++i) {
        auto *edit = new QLineEdit(page);
        edit->setObjectName(prefix + QStringLiteral("Edit%1").arg(i + 2));
        tab.edits[static_cast<std::size_t>(i)] = edit;
        grid->addWidget(tab.labels[static_cast<std::size_t>(i + 1)], 3 + 2 * i, 0);
        grid->addWidget(edit, 4 + 2 * i, 0, 1, 2);
    }
    // The caption is provisional; layOutTab sets the one for the kind whenever it shows the
    // button.
    tab.appBtn = new QPushButton(QStringLiteral("Pick Topic"), page);
    tab.appBtn->setObjectName(prefix + QStringLiteral("AppBtn"));
    // Push buttons in a QDialog are auto-default, so without this the Enter key could press the
    // pick button instead of OK.
    tab.appBtn->setAutoDefault(false);
    grid->addWidget(tab.appBtn, 2, 2, Qt::AlignTop);
    if (windows) {
        tab.docBtn = new QPushButton(QStringLiteral("Pick Document"), page);
        tab.docBtn->setObjectName(prefix + QStringLiteral("DocBtn"));
        tab.docBtn->setAutoDefault(false);
        // Row 4 is the row of Edit2, the parameter field, which is where WindowsDocBtnClick puts
        // the chosen document.
        grid->addWidget(tab.docBtn, 4, 2);
    }
    grid->setRowStretch(10, 1);
    PageControl->addTab(page, windows ? QStringLiteral("Windows") : QStringLiteral("Mac OS X"));
}

// Looks through the buttons by kind number. The answer is also -1 when the record held a kind this
// platform has no button for, and Read relies on that.
std::int16_t TActionDlg::checkedKind(const PlatformTab &tab) const
{
    for (std::size_t k = 0; k < tab.radios.size(); ++k)
        if (tab.radios[k] != nullptr && tab.radios[k]->isChecked())
            return static_cast<std::int16_t>(k);
    return -1;
}

// Puts the tab into its state for no kind first, then adjusts it to the checked kind, so the
// result does not depend on what was shown before.
void TActionDlg::layOutTab(PlatformTab &tab, bool windows)
{
    // With no kind checked the first two fields stay visible. An Apple Event, kind 3, on the
    // Windows tab ends this way, and its first two texts can still be seen.
    tab.labels[0]->setVisible(true);
    tab.edit1->setVisible(true);
    tab.labels[1]->setVisible(true);
    tab.edits[0]->setVisible(true);
    for (int i = 2; i < 4; ++i)
        tab.labels[static_cast<std::size_t>(i)]->setVisible(false);
    tab.edits[1]->setVisible(false);
    tab.edits[2]->setVisible(false);
    tab.appBtn->setVisible(false);
    // Null on the Mac OS X tab, which has no such button.
    if (tab.docBtn)
        tab.docBtn->setVisible(false);
    const std::int16_t kind = checkedKind(tab);
    if (kind < 0)
        return;
    const KindText &text = kinds()[static_cast<std::size_t>(kind)];
    for (int i = 0; i < 4; ++i) {
        QLabel *label = tab.labels[static_cast<std::size_t>(i)];
        // The first field is a different widget class and lies outside `edits`, so label i goes
        // with edits[i - 1]; i = 3 gives edits[2], which is Edit4.
        QWidget *field = i == 0 ? static_cast<QWidget *>(tab.edit1) : tab.edits[static_cast<std::size_t>(i - 1)];
        const bool shown = text.labels[i] != nullptr;
        if (shown)
            label->setText(QString::fromLatin1(text.labels[i]));
        label->setVisible(shown);
        // Hiding a field keeps its text, so switching to another kind and back loses nothing, and
        // Read also collects the hidden fields.
        field->setVisible(shown);
    }
    // A topic can be picked on both platforms; the file pickers belong to the Windows tab alone.
    if (kind == 7) {
        tab.appBtn->setText(QStringLiteral("Pick Topic"));
        tab.appBtn->setVisible(true);
    } else if (windows && kind == 1) {
        tab.appBtn->setText(QStringLiteral("Pick Executable"));
        tab.appBtn->setVisible(true);
        tab.docBtn->setVisible(true);
    } else if (windows && kind == 4) {
        tab.appBtn->setText(QStringLiteral("Pick DLL"));
        tab.appBtn->setVisible(true);
    }
}

void TActionDlg::ChangeAction()
{
    layOutTab(MacOSX, false);
    layOutTab(Windows, true);
}

void TActionDlg::Fill(const ActionRec &action)
{
    TitleEdit->setText(action.Title);
    auto fillTab = [](PlatformTab &tab, std::int16_t kind, const QString &e1, const QString &e2, const QString &e3,
                      const QString &e4) {
        // A kind the tab has no button for checks none, so that OK keeps it as it was.
        if (kind >= 0 && kind < 10 && tab.radios[static_cast<std::size_t>(kind)] != nullptr)
            tab.radios[static_cast<std::size_t>(kind)]->setChecked(true);
        // The first text is converted on the way in and again in Read, through ActionEdit1Stored;
        // the other three are copied as they are.
        tab.edit1->setPlainText(ActionEdit1Shown(e1));
        tab.edits[0]->setText(e2);
        tab.edits[1]->setText(e3);
        tab.edits[2]->setText(e4);
    };
    fillTab(MacOSX, action.MacOSXAction, action.MacOSXEdit1, action.MacOSXEdit2, action.MacOSXEdit3,
            action.MacOSXEdit4);
    fillTab(Windows, action.WindowsAction, action.WindowsEdit1, action.WindowsEdit2, action.WindowsEdit3,
            action.WindowsEdit4);
    // Checking a button from code sends no clicked signal, so the layout has to be brought up to
    // date here.
    ChangeAction();
}

// Writes the title, the two kinds and the eight texts and leaves the other members of `action`
// alone. Passing the record that Fill was given, or a copy of it, therefore keeps the parts this
// dialog does not show.
void TActionDlg::Read(ActionRec &action) const
{
    action.Title = TitleEdit->text();
    auto readTab = [this](const PlatformTab &tab, std::int16_t &kind, QString &e1, QString &e2, QString &e3,
                          QString &e4) {
        const std::int16_t checked = checkedKind(tab);
        // With no button checked the record keeps its kind: a Windows kind of 3 is still 3
        // afterwards, though its texts are taken from the fields.
        if (checked >= 0)
            kind = checked;
        // Has to follow the update of `kind`, since the conversion depends on the kind now chosen
        // and not on the old one.
        e1 = ActionEdit1Stored(kind, tab.edit1->toPlainText());
        e2 = tab.edits[0]->text();
        e3 = tab.edits[1]->text();
        e4 = tab.edits[2]->text();
    };
    readTab(MacOSX, action.MacOSXAction, action.MacOSXEdit1, action.MacOSXEdit2, action.MacOSXEdit3,
            action.MacOSXEdit4);
    readTab(Windows, action.WindowsAction, action.WindowsEdit1, action.WindowsEdit2, action.WindowsEdit3,
            action.WindowsEdit4);
}

// Lets a picker set through setTopicPicker replace the topic dialog. An empty answer means
// cancelled or no topic, and the text then stays as it was.
void TActionDlg::pickTopic(PlatformTab &tab)
{
    const QString current = tab.edit1->toPlainText();
    const QString chosen = m_topicPicker ? m_topicPicker(current) : PickActionTopic(current);
    if (!chosen.isEmpty())
        tab.edit1->setPlainText(chosen);
}

// One button serves three kinds: it picks a topic for 7, a library for 4 and otherwise a program,
// matching the captions layOutTab gives it.
void TActionDlg::WindowsAppBtnClick()
{
    const std::int16_t kind = checkedKind(Windows);
    if (kind == 7) {
        pickTopic(Windows);
        return;
    }
    // Programs have no extension here, so every file is offered; libraries are shared objects.
    const QString filter = kind == 4 ? QStringLiteral("Shared library (*.so)|*.so") : QStringLiteral("All files (*)|*");
    Windows.edit1->setPlainText(pickFile(Windows.edit1->toPlainText(), filter));
}

void TActionDlg::WindowsDocBtnClick()
{
    Windows.edits[0]->setText(pickFile(Windows.edits[0]->text(), QString()));
}

void TActionDlg::MacOSXAppBtnClick()
{
    // The button shows only for kind 7, but the method is public and can be called without it, so
    // the kind is tested again.
    if (checkedKind(MacOSX) == 7)
        pickTopic(MacOSX);
}
