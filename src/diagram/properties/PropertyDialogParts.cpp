/*
 * Builds the widgets that several property dialogs share and converts between what they show and
 * what is stored. Text passes through the Windows-1252 conversions in both directions, and the
 * name note previews what CleanName would keep of a typed name. The line-end helpers work on one
 * span of items: the lists are filled in its order, so a row number is an index into it and the
 * same span has to be passed to each helper.
 */
#include "diagram/properties/PropertyDialogParts.h"

#include "diagram/commands/TAttrCmd.h"
#include "diagram/model/TMultiDoc.h"
#include "platform/CodePage.h"
#include "runtime/records/NameList.h"
#include "runtime/dialogs/ColorPaletteDlg.h"
#include "runtime/dialogs/DialogButtons.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

QDialogButtonBox *AddPropertyButtons(QDialog *dialog, QBoxLayout *layout, const TAttrCmd &command)
{
    QDialogButtonBox *buttons = AddOkCancelButtons(dialog, layout);
    // A command without a document leaves OK as it was made.
    if (QPushButton *ok = buttons->button(QDialogButtonBox::Ok))
        ok->setEnabled(!(command.fMultiDoc && command.fMultiDoc->Protected));
    return buttons;
}

QLabel *MakeColorSample(const char *name)
{
    auto *sample = new QLabel(QStringLiteral("X"));
    sample->setObjectName(QString::fromLatin1(name));
    sample->setFixedSize(21, 21);
    sample->setAlignment(Qt::AlignCenter);
    sample->setAutoFillBackground(true);
    return sample;
}

void ShowSampleColor(QLabel *sample, SystemColor color)
{
    const QColor c = ToQColor(color);
    // Lightness runs from 0 to 255 and the letter takes the contrasting shade: a grey of 64 gets
    // white text, one of 192 gets black.
    sample->setStyleSheet(QStringLiteral("QLabel { background: %1; color: %2; border: 1px solid gray; }")
                              .arg(c.name(), c.lightness() < 128 ? QStringLiteral("white") : QStringLiteral("black")));
}

TColorGrid *MakeColorGrid(const char *name)
{
    auto *grid = new TColorGrid;
    grid->setObjectName(QString::fromLatin1(name));
    return grid;
}

QString ToDisplay(const std::string &text)
{
    return platform::fromCp1252(text);
}

std::string FromDisplay(const QString &text)
{
    return platform::toCp1252(text);
}

QString CleanedNameNoteText(const QString &typed)
{
    // The comparison is made on the stored bytes, the form CleanName works on, and not on the
    // displayed text.
    const std::string name = FromDisplay(typed);
    std::string kept = name;
    CleanName(kept);
    if (kept == name)
        return {};
    if (kept.empty())
        return QStringLiteral("This name keeps no character a name may hold: the object stays unnamed.");
    return QStringLiteral("The name is kept as \"%1\": blanks and other characters a name cannot hold are left out.")
        .arg(ToDisplay(kept));
}

QLabel *MakeCleanedNameNote(QLineEdit *nameBox)
{
    auto *note = new QLabel;
    note->setObjectName(QStringLiteral("CleanedNameNote"));
    note->setWordWrap(true);
    if (!nameBox) { // a box that cannot be typed into keeps the names it offers
        note->hide();
        return note;
    }
    const auto show = [note](const QString &typed) {
        const QString text = CleanedNameNoteText(typed);
        note->setText(text);
        note->setVisible(!text.isEmpty());
        // A wrapped note that appears in a dialog already shown needs more height than the dialog's
        // minimum size accounts for (it knows the note's height only for a width): the dialog grows
        // to hold every line of it instead of clipping the note.
        QWidget *dialog = note->window();
        // While the note has no parent, window() returns the note itself, as in the first call
        // below. A dialog not yet shown is left alone.
        if (text.isEmpty() || !dialog || dialog == note || !dialog->isVisible() || !dialog->layout())
            return;
        // The layout is redone first so that the heights count the note just shown. The dialog
        // only grows: a need of 260 at height 240 resizes it to 260, a need of 220 leaves it.
        dialog->layout()->activate();
        const int needed = dialog->layout()->hasHeightForWidth()
                               ? dialog->layout()->totalHeightForWidth(dialog->width())
                               : dialog->layout()->totalSizeHint().height();
        if (needed > dialog->height())
            dialog->resize(dialog->width(), needed);
    };
    show(nameBox->text());
    // The note is the connection's context object, so the connection ends with it and the captured
    // pointer is not used after its deletion.
    QObject::connect(nameBox, &QLineEdit::textChanged, note, show);
    return note;
}

QGroupBox *MakeLineEndLists(std::span<const LineEndItem> items, QListWidget *&left, QListWidget *&right)
{
    auto *style = new QGroupBox(QStringLiteral("Line Style"));
    auto *ends = new QFormLayout(style);
    ends->addRow(QStringLiteral("Left:"), left = new QListWidget);
    ends->addRow(QStringLiteral("Right:"), right = new QListWidget);
    left->setObjectName(QStringLiteral("LeftListBox"));
    right->setObjectName(QStringLiteral("RightListBox"));
    for (const LineEndItem &item : items) {
        left->addItem(QString::fromLatin1(item.left));
        right->addItem(QString::fromLatin1(item.right));
    }
    return style;
}

// The first match wins when two items share a kind.
int LineEndRow(std::span<const LineEndItem> items, std::int16_t kind, int unknownRow)
{
    for (std::size_t row = 0; row < items.size(); ++row)
        if (items[row].kind == kind)
            return static_cast<int>(row);
    return unknownRow;
}

std::int16_t LineEndOfRow(std::span<const LineEndItem> items, int row)
{
    if (row < 0 || static_cast<std::size_t>(row) >= items.size())
        return 1;
    return items[static_cast<std::size_t>(row)].kind;
}

int SelectedListRow(const QListWidget *list)
{
    // A list can have a current item that is not selected, so both are checked; passed on to
    // LineEndOfRow, the -1 gives kind 1.
    return list->currentItem() && list->currentItem()->isSelected() ? list->currentRow() : -1;
}
