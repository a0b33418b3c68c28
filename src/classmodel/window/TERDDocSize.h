#pragma once

#include <QDialog>

#include <cstdint>

class QLabel;
class QPlainTextEdit;
class TERDDoc;

// "Size & Location": how many shapes of each kind a class or data model document holds, its
// diagrams and the path of its file.
class TERDDocSize : public QDialog {
    Q_OBJECT
public:
    explicit TERDDocSize(QWidget *parent = nullptr);
    void Init(TERDDoc &document);

    // The count shown after a label ("Captions in Document:" ...); -1 for an unknown label.
    int CountShown(const QString &label) const;
    QPlainTextEdit *LocationStr = nullptr;
};

// Shows the dialog for the document, modally, and frees it.
void ShowERDDocSize(TERDDoc &document);
