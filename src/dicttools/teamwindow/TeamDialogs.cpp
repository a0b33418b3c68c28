/*
 * Supplies the modal dialogs of the team functions: choosing between two versions of an entry,
 * correcting a text, viewing a history and entering a message. RegisterTeamDialogs hands them over
 * as callbacks, so the code that asks needs no widgets. Each dialog lives on the stack, blocks
 * until it is closed and has its fields read before it is destroyed. Document texts pass through
 * toMemo on the way in and fromMemo on the way out.
 */
#include "dicttools/teamwindow/TeamDialogs.h"

#include "dicttools/team/TTeam.h"
#include "dicttools/teamwindow/TTeamForm.h"
#include "platform/CodePage.h"
#include "runtime/dialogs/DialogForm.h"

#include <QApplication>
#include <QDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Line ends are carriage returns in the document and line feeds in the memo.
QString toMemo(const std::string &text)
{
    std::string lines = text;
    // Replaces one character by one, so a carriage return followed by a line feed would show as
    // two line ends.
    for (char &c : lines) {
        if (c == '\r')
            c = '\n';
    }
    return platform::fromCp1252(lines);
}

// Reverses toMemo, so an edited text goes back with the document's line ends and in its code page.
std::string fromMemo(const QPlainTextEdit *memo)
{
    std::string text = platform::toCp1252(memo->toPlainText());
    for (char &c : text) {
        if (c == '\n')
            c = '\r';
    }
    return text;
}

// The parent owns the memo, so callers never delete it.
QPlainTextEdit *memo(QWidget *parent, const std::string &text, bool editable, bool wrap = true)
{
    auto *edit = new QPlainTextEdit(parent);
    edit->setPlainText(toMemo(text));
    edit->setReadOnly(!editable);
    edit->setLineWrapMode(wrap ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
    return edit;
}

// Shows own texts on the left and the other version on the right. Both buttons have the same
// caption; the column tells them apart, and the result code carries the choice.
ConsolidationAnswer askConsolidation(const ConsolidationQuestion &question)
{
    QDialog dialog(QApplication::activeWindow());
    dialog.setWindowTitle(QStringLiteral("Consolidation"));
    dialog.resize(624, 393);
    auto *grid = new QGridLayout(&dialog);
    grid->addWidget(new QLabel(QStringLiteral("Entry:  ") + platform::fromCp1252(question.EntryName), &dialog), 0, 0, 1,
                    2);
    grid->addWidget(new QLabel(platform::fromCp1252(question.OwnLabel), &dialog), 1, 0);
    grid->addWidget(new QLabel(platform::fromCp1252(question.OtherLabel), &dialog), 1, 1);
    // Only the own memos are remembered, because only they are read back.
    std::array<QPlainTextEdit *, 3> own{};
    for (int i = 0; i < 3; ++i) {
        own[std::size_t(i)] = memo(&dialog, question.Own[std::size_t(i)], question.OwnEditable);
        grid->addWidget(own[std::size_t(i)], 2 + i, 0);
        grid->addWidget(memo(&dialog, question.Other[std::size_t(i)], false), 2 + i, 1);
    }
    auto *keepOwn = new QPushButton(QStringLiteral("Apply Change Above"), &dialog);
    auto *keepOther = new QPushButton(QStringLiteral("Apply Change Above"), &dialog);
    keepOwn->setDefault(true);
    grid->addWidget(keepOwn, 5, 0);
    grid->addWidget(keepOther, 5, 1);
    QObject::connect(keepOwn, &QPushButton::clicked, &dialog, &QDialog::accept);
    // Choosing the right column ends as a rejection, and so does Escape or closing the window:
    // KeepOwn is then false.
    QObject::connect(keepOther, &QPushButton::clicked, &dialog, &QDialog::reject);
    PositionDialog(&dialog);
    ConsolidationAnswer answer;
    answer.KeepOwn = dialog.exec() == QDialog::Accepted;
    // The own texts are returned whichever button was used.
    for (std::size_t i = 0; i < 3; ++i)
        answer.Own[i] = fromMemo(own[i]);
    return answer;
}

// The window hints leave out the close button. The result of exec is not examined, so whatever the
// memo holds when the dialog ends is returned, cut to 32000 bytes.
std::string askCorrection(const std::string &message, const std::string &text)
{
    QDialog dialog(QApplication::activeWindow(), Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    dialog.setWindowTitle(QStringLiteral("Consolidation Error"));
    dialog.resize(400, 202);
    auto *layout = new QVBoxLayout(&dialog);
    auto *label = new QLabel(platform::fromCp1252(message), &dialog);
    // Keeps Qt from taking a message with angle brackets for rich text.
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignHCenter);
    layout->addWidget(label);
    QPlainTextEdit *edit = memo(&dialog, text, true, false);
    edit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    edit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    layout->addWidget(edit);
    auto *apply = new QPushButton(QStringLiteral("Apply Change Above"), &dialog);
    apply->setDefault(true);
    layout->addWidget(apply);
    QObject::connect(apply, &QPushButton::clicked, &dialog, &QDialog::accept);
    PositionDialog(&dialog);
    dialog.exec();
    return fromMemo(edit).substr(0, 32000);
}

// Stacks the three texts in array order, read-only.
void showHistory(const std::string &name, const std::array<std::string, 3> &texts)
{
    QDialog dialog(QApplication::activeWindow());
    dialog.setWindowTitle(QStringLiteral("History"));
    dialog.resize(470, 449);
    auto *layout = new QVBoxLayout(&dialog);
    auto *label = new QLabel(QStringLiteral("Entry:  ") + platform::fromCp1252(name), &dialog);
    label->setTextFormat(Qt::PlainText);
    layout->addWidget(label);
    for (const std::string &text : texts)
        layout->addWidget(memo(&dialog, text, false));
    auto *ok = new QPushButton(QStringLiteral("OK"), &dialog);
    ok->setDefault(true);
    layout->addWidget(ok);
    QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
    PositionDialog(&dialog);
    dialog.exec();
}

TeamMessageAnswer askMessage()
{
    QDialog dialog(QApplication::activeWindow());
    dialog.setWindowTitle(QStringLiteral("Message"));
    dialog.resize(513, 63);
    auto *layout = new QHBoxLayout(&dialog);
    layout->addWidget(new QLabel(QStringLiteral("Send To:"), &dialog));
    auto *edit = new QLineEdit(&dialog);
    // Matches the 200 bytes to which MessageBtnClick cuts the text.
    edit->setMaxLength(200);
    layout->addWidget(edit, 1);
    TeamMessageAnswer answer;
    const auto button = [&](const char *caption, TeamMessageAnswer::Choice choice) {
        auto *b = new QPushButton(QString::fromLatin1(caption), &dialog);
        layout->addWidget(b);
        // All three buttons, Cancel included, accept the dialog; the recorded choice tells them
        // apart. The answer can be captured by reference because exec returns before it goes out
        // of scope.
        QObject::connect(b, &QPushButton::clicked, &dialog, [&dialog, &answer, choice] {
            answer.Chosen = choice;
            dialog.accept();
        });
        return b;
    };
    button("Selected User", TeamMessageAnswer::SelectedUser)->setDefault(true);
    button("Team", TeamMessageAnswer::Team);
    button("Cancel", TeamMessageAnswer::Cancel);
    PositionDialog(&dialog);
    // Escape or closing the window presses no button and is turned into Cancel here.
    if (dialog.exec() != QDialog::Accepted)
        answer.Chosen = TeamMessageAnswer::Cancel;
    answer.Text = platform::toCp1252(edit->text());
    return answer;
}

} // namespace

// Has to run before the Team window can show a history or send a message, since its handlers skip
// a dialog that is not set.
void RegisterTeamDialogs()
{
    SetConsolidationPrompt(askConsolidation);
    SetConsolidationCorrection(askCorrection);
    SetTeamHistoryDialog(showHistory);
    SetTeamMessageDialog(askMessage);
}
