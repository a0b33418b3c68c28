/*
 * Runs three modal dialogs: one picks a single dictionary entry type, one picks a set of types
 * held as a bit mask, and one asks how far a change should reach. The Ask functions at the end
 * create a dialog, give it its starting value, run it and read the answer from its field. The two
 * type dialogs build their controls from the tables at the top, and a control's position in its
 * list is the only link to its code or bit. They change their answer only on OK, so cancelling
 * gives back the value passed in.
 */
#include "app/dialogs/EntryTypeDialogs.h"

#include "app/dialogs/ReportDialogs.h"
#include "platform/CodePage.h"
#include "runtime/messages/MsgB.h"
#include "runtime/dialogs/DialogButtons.h"
#include "runtime/dialogs/DialogForm.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <memory>

// Row order decides both the place in the dialog and the match with TypeButtons, so a row can be
// moved freely but caption and code must stay together. The captions also supply the control
// names: changing one renames its button.
const EntryTypeButton kDictionaryTypeButtons[24] = {
    {"Process", 9},     {"Flow", 12},       {"Store", 10},        {"External Entity", 11},
    {"Module", 2},      {"Couple", 4},      {"Entity/Class", 13}, {"Relation", 14},
    {"State", 18},      {"Event", 19},      {"Task", 29},         {"Object Instance", 30},
    {"Device", 34},     {"Processor", 35},  {"ISR", 36},          {"Resource", 37},
    {"Attribute", 105}, {"Operation", 103}, {"Property", 106},    {"Interface", 107},
    {"Component", 108}, {"Form", 109},      {"View", 110},        {"No Dictionary Entry", 0},
};

// The bit numbers have gaps (5, 6, 13 and 14 have no box), so a box's position must not be taken
// for its bit. Each number has to stay below 32 to fit the mask.
const EntryTypeBox kEntryTypeBoxes[27] = {
    {"Module", 0},     {"External", 1},   {"Relation", 2},    {"State", 3},      {"Event", 4},     {"Task", 7},
    {"Object", 8},     {"Store", 9},      {"Flow", 10},       {"Class", 11},     {"Entity", 12},   {"Device", 15},
    {"Processor", 16}, {"ISR", 17},       {"Resource", 18},   {"Couple", 19},    {"Process", 20},  {"Key", 21},
    {"Type", 22},      {"Attribute", 23}, {"Operation", 24},  {"Interface", 25}, {"Property", 26}, {"Component", 27},
    {"Form", 28},      {"View", 29},      {"Definition", 30},
};

namespace {

// Keeps only ASCII letters and digits of the caption, then adds the suffix: "Entity/Class" with
// "Btn" becomes "EntityClassBtn".
QString controlName(const char *caption, const char *suffix)
{
    QString name;
    for (const char *c = caption; *c; ++c)
        if ((*c >= 'A' && *c <= 'Z') || (*c >= 'a' && *c <= 'z') || (*c >= '0' && *c <= '9'))
            name += QLatin1Char(*c);
    return name + QLatin1String(suffix);
}

} // namespace

TDictionaryTypeDlog::TDictionaryTypeDlog(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("DictionaryTypeDlog"));
    setWindowTitle(QStringLiteral("Dictionary Type"));
    auto *layout = new QVBoxLayout(this);
    auto *grid = new QGridLayout;
    int i = 0;
    for (const EntryTypeButton &b : kDictionaryTypeButtons) {
        auto *radio = new QRadioButton(QString::fromLatin1(b.caption));
        radio->setObjectName(controlName(b.caption, "Btn"));
        // Fills downwards, twelve to a column: "Processor" at index 13 lands in row 1, column 1,
        // counted from 0.
        grid->addWidget(radio, i % 12, i / 12);
        TypeButtons << radio;
        ++i;
    }
    layout->addLayout(grid);
    AddOkCancelButtons(this, layout);
    // The signal comes on acceptance alone, so Cancel leaves fEntryType as Init set it.
    connect(this, &QDialog::accepted, this, &TDictionaryTypeDlog::OKBtnClick);
}

// A code that is not in the table checks no button. It is still kept in fEntryType, so OK without
// a choice returns it unchanged.
void TDictionaryTypeDlog::Init(std::int16_t entryType)
{
    fEntryType = entryType;
    for (int i = 0; i < TypeButtons.size(); ++i)
        if (kDictionaryTypeButtons[i].code == entryType)
            TypeButtons[i]->setChecked(true);
}

void TDictionaryTypeDlog::OKBtnClick()
{
    for (int i = 0; i < TypeButtons.size(); ++i)
        if (TypeButtons[i]->isChecked())
            fEntryType = kDictionaryTypeButtons[i].code;
}

TBrowseByTypeDlog::TBrowseByTypeDlog(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("BrowseByTypeDlog"));
    setWindowTitle(QStringLiteral("Choose Entry Types"));
    auto *layout = new QVBoxLayout(this);
    auto *grid = new QGridLayout;
    int i = 0;
    for (const EntryTypeBox &b : kEntryTypeBoxes) {
        auto *box = new QCheckBox(QString::fromLatin1(b.caption));
        box->setObjectName(controlName(b.caption, "CheckBox"));
        // Nine to a column, which spreads the 27 boxes over three columns.
        grid->addWidget(box, i % 9, i / 9);
        TypeBoxes << box;
        ++i;
    }
    layout->addLayout(grid);
    auto *row = new QHBoxLayout;
    auto *all = new QPushButton(QStringLiteral("Select All"));
    all->setObjectName(QStringLiteral("SelectAllBtn"));
    auto *none = new QPushButton(QStringLiteral("Deselect All"));
    none->setObjectName(QStringLiteral("DeselectAllBtn"));
    // Both buttons change only the boxes; the mask follows when the dialog is accepted.
    connect(all, &QPushButton::clicked, this, [this] { SetAll(true); });
    connect(none, &QPushButton::clicked, this, [this] { SetAll(false); });
    row->addWidget(all);
    row->addWidget(none);
    row->addStretch();
    layout->addLayout(row);
    AddOkCancelButtons(this, layout);
    connect(this, &QDialog::accepted, this, &TBrowseByTypeDlog::OKBtnClick);
}

void TBrowseByTypeDlog::Init(std::uint32_t mask)
{
    fMask = mask;
    // A mask of 17, bits 0 and 4, checks "Module" and "Event".
    for (int i = 0; i < TypeBoxes.size(); ++i)
        TypeBoxes[i]->setChecked(mask & (1u << kEntryTypeBoxes[i].bit));
}

void TBrowseByTypeDlog::SetAll(bool on)
{
    for (QCheckBox *box : TypeBoxes)
        box->setChecked(on);
}

void TBrowseByTypeDlog::OKBtnClick()
{
    // Built anew from the boxes, so bits that have no box do not survive OK. "Module" and "Store"
    // checked give 1 + 512 = 513.
    fMask = 0;
    for (int i = 0; i < TypeBoxes.size(); ++i)
        if (TypeBoxes[i]->isChecked())
            fMask |= 1u << kEntryTypeBoxes[i].bit;
}

TScopeForm::TScopeForm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("ScopeForm"));
    setWindowTitle(QStringLiteral("Scope"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Apply changes:")));
    MessageMemo = new QLabel;
    MessageMemo->setObjectName(QStringLiteral("MessageMemo"));
    MessageMemo->setWordWrap(true);
    layout->addWidget(MessageMemo);
    auto *row = new QHBoxLayout;
    // Listed in the order shown from left to right. The scope doubles as the answer of AskScope,
    // where 0 means cancelled.
    const struct {
        const char *name;
        const char *caption;
        int scope;
    } buttons[] = {{"GloballyBtn", "Globally", 2}, {"CancelBtn", "Cancel", 0}, {"LocallyBtn", "Locally", 1}};
    for (const auto &b : buttons) {
        auto *button = new QPushButton(QString::fromLatin1(b.caption));
        button->setObjectName(QString::fromLatin1(b.name));
        // Copied so that the click handler holds its own value; the button table is local and gone
        // once the constructor returns.
        const int scope = b.scope;
        connect(button, &QPushButton::clicked, this, [this, scope] {
            // Set before the dialog closes, so that the answer is in place when exec returns.
            fScope = scope;
            if (scope)
                accept();
            else
                reject();
        });
        row->addWidget(button);
    }
    layout->addLayout(row);
    resize(420, 160);
}

// The result of exec is not needed, because a cancelled dialog still holds the type passed in.
// CreateDialogForm sets dlg as well as returning the form; owner deletes it after the answer has
// been read.
std::int16_t AskDictionaryType(std::int16_t entryType)
{
    TDictionaryTypeDlog *dlg = nullptr;
    std::unique_ptr<TDictionaryTypeDlog> owner(CreateDialogForm(dlg));
    dlg->Init(entryType);
    dlg->exec();
    return dlg->fEntryType;
}

// The mask is both input and output: it is written back after a cancel too, but then with its old
// value.
void AskEntryTypes(std::uint32_t &mask)
{
    TBrowseByTypeDlog *dlg = nullptr;
    std::unique_ptr<TBrowseByTypeDlog> owner(CreateDialogForm(dlg));
    dlg->Init(mask);
    dlg->exec();
    mask = dlg->fMask;
}

// Returns 2 for globally, 1 for locally and 0 for cancelled.
int AskScope(MessageNumber message)
{
    TScopeForm *dlg = nullptr;
    std::unique_ptr<TScopeForm> owner(CreateDialogForm(dlg));
    std::string text;
    GetMessageText(message, text);
    // Message texts are in Windows-1252 and must be converted before Qt can show them.
    dlg->MessageMemo->setText(platform::fromCp1252(text));
    // Closing the window or pressing Escape runs no button handler, so the answer has to start out
    // as cancelled.
    dlg->fScope = 0;
    dlg->exec();
    return dlg->fScope;
}
