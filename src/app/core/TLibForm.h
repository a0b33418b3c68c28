#pragma once

#include <QWidget>

class QFileDialog;
class QTextEdit;

// A form that is never shown: it holds a scratch rich edit and the shared text open and save
// dialogs that other parts borrow. A file dialog costs a good part of the program's start-up and
// a rich edit brings a text document and its layout, so each is built when it is first asked for.
class TLibForm : public QWidget {
    Q_OBJECT
public:
    explicit TLibForm(QWidget *parent = nullptr);

    QFileDialog *SaveDialog();
    QFileDialog *OpenDialog();

    QTextEdit *ClipEdit();

private:
    QTextEdit *fClipEdit = nullptr;
    QFileDialog *fSaveDialog = nullptr;
    QFileDialog *fOpenDialog = nullptr;
};
