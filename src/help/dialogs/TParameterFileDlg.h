#pragma once

#include <QDialog>
#include <QString>

class QLabel;
class QPlainTextEdit;
class QPushButton;
struct HelpDocument;

// "Parameter File": a plain text editor for the parameter file, one "$$Name$$ = Value" a line.
class TParameterFileDlg : public QDialog {
    Q_OBJECT
public:
    explicit TParameterFileDlg(QWidget *parent = nullptr);

    QPlainTextEdit *Memo = nullptr;
    QLabel *NoteLabel = nullptr;
    QPushButton *OKBtn = nullptr;
    QPushButton *CancelBtn = nullptr;
};

// "Edit" in Defaults: the document takes `name` as its parameter file at once, and the file of that
// name in the program's folder is edited (loaded when it exists, written on OK; Cancel writes
// nothing). Only a plain file name is taken: a name with folder parts or ".." could make the editor
// write any file of the machine, so it is refused with a message and nothing changes. False when
// the name was refused, the editor cancelled or the file could not be written (the user is told).
bool EditParameterFile(HelpDocument &doc, const QString &name);
