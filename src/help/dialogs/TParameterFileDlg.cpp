/*
 * Edits the document's parameter file as plain text in a small window. EditParameterFile checks
 * the name, stores it in the document, loads the file if there is one, runs the window and writes
 * the text back on OK. Text passes between three forms on the way: Windows-1252 bytes with
 * carriage returns in the file, Unicode in between, and line feeds in the memo.
 */
#include "help/dialogs/TParameterFileDlg.h"

#include "help/control/HelpParameters.h"
#include "help/dialogs/HelpDialogs.h"
#include "help/model/HelpDocument.h"
#include "help/utilities/HelpMessages.h"
#include "help/utilities/HelpTextFiles.h"
#include "platform/CodePage.h"
#include "runtime/files/Folders.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>
#include <string>

TParameterFileDlg::TParameterFileDlg(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("ParameterFileDlg"));
    setWindowTitle(QStringLiteral("Parameter File"));
    auto *layout = new QVBoxLayout(this);
    Memo = new QPlainTextEdit(this);
    Memo->setObjectName(QStringLiteral("Memo"));
    Memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Without wrapping, one line on screen is one parameter line in the file.
    Memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    layout->addWidget(Memo, 1);
    auto *foot = new QHBoxLayout;
    NoteLabel = new QLabel(QStringLiteral("One parameter per line with format:\n$$ParameterName$$ = Parameter Value"),
                           this);
    NoteLabel->setObjectName(QStringLiteral("NoteLabel"));
    NoteLabel->setTextFormat(Qt::PlainText);
    NoteLabel->setStyleSheet(QStringLiteral("color: maroon"));
    foot->addWidget(NoteLabel, 1);
    OKBtn = new QPushButton(QStringLiteral("OK"), this);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    OKBtn->setDefault(true);
    CancelBtn = new QPushButton(QStringLiteral("Cancel"), this);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    foot->addWidget(OKBtn);
    foot->addWidget(CancelBtn);
    layout->addLayout(foot);
    resize(635, 274);
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

bool EditParameterFile(HelpDocument &doc, const QString &name)
{
    const std::string plain = platform::toCp1252(name);
    // The name must survive the trip to Windows-1252 and back. A Greek letter, for example, would
    // return as another character, and the document would then name a different file from the one
    // edited.
    if (!IsPlainParameterFileName(plain) || platform::fromCp1252(plain) != name) {
        ShowInformation(QStringLiteral("INVALID PARAMETER FILE NAME.  \"%1\" is not edited: the parameter file must "
                                       "be a file name in the program's folder, without folders or \"..\".")
                            .arg(name));
        return false;
    }
    // Set before the window opens, so the document keeps the new name even after Cancel.
    doc.ParameterFile = plain;
    const QString path = QDir(QFileInfo(ProgramFilePath()).absolutePath()).filePath(name);

    TParameterFileDlg *dlg = nullptr;
    std::unique_ptr<TParameterFileDlg> owner(CreateFixedDialog(dlg, HelpDialogParent()));
    std::string text;
    // A file that does not exist yet simply opens as an empty memo.
    if (QFileInfo(path).isFile() && ReadTextFile(path, kMacintoshLineEnds, text)) {
        QString shown = platform::fromCp1252(text);
        // The memo works with line feeds, so the carriage returns are exchanged here and put back
        // before writing.
        shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
        dlg->Memo->setPlainText(shown);
    }
    dlg->setWindowTitle(QStringLiteral("Parameter File: ") + QDir::toNativeSeparators(path));
    if (dlg->exec() != QDialog::Accepted)
        return false;
    // Lines end in carriage returns, as the parameter reader takes them whatever the options say.
    QString lines = dlg->Memo->toPlainText();
    // Ends the last line as well: "$$A$$ = 1" is written with a carriage return behind it, while
    // an empty memo stays an empty file.
    if (!lines.isEmpty())
        lines += QLatin1Char('\n');
    lines.replace(QLatin1Char('\n'), QLatin1Char('\r'));
    // The same line-end setting is used as for reading, so both directions agree on the carriage
    // returns.
    if (!WriteTextBuffer(platform::toCp1252(lines), path, kMacintoshLineEnds)) {
        ShowInformation(QStringLiteral("The parameter file could not be written: ") + QDir::toNativeSeparators(path));
        return false;
    }
    return true;
}
