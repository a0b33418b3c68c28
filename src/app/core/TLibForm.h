#pragma once

#include <QWidget>

class QFileDialog;
class QTextEdit;

// A form that is never shown: it holds a scratch rich edit and the shared text open and save
// dialogs that other parts borrow.
class TLibForm : public QWidget {
    Q_OBJECT
public:
    explicit TLibForm(QWidget *parent = nullptr);

    QTextEdit *ClipEdit;
    QFileDialog *SaveDialog;
    QFileDialog *OpenDialog;
};
