#pragma once

#include <QDialog>

#include <cstdint>
#include <vector>

class QPlainTextEdit;
class TMultiDoc;

// The two small dialogs every diagram window has, each kind giving its own rows.

// "Size & Location": how many shapes of each kind a diagram document holds, how many diagrams,
// and the path of its file.
struct DocumentCountRow {
    const char *label; // "Processes in Document:" ...
    std::int16_t type; // a shape type; 0 every shape; -1 the number of diagrams
};

class TDocumentSizeDlg : public QDialog {
    Q_OBJECT
public:
    TDocumentSizeDlg(const char *objectName, std::vector<DocumentCountRow> rows, QWidget *parent = nullptr);
    void Init(TMultiDoc &document);
    // The count shown after a label; -1 for an unknown label.
    int CountShown(const QString &label) const;
    // Shows a count the kind keeps outside its shapes after its label.
    void SetCountShown(const char *label, int value);

    QPlainTextEdit *LocationStr = nullptr;

private:
    std::vector<DocumentCountRow> fRows;
};

// "Default Background Color": one swatch per slot of the document's background table; a click on
// one picks its colour from the palette, stores it and counts a change.
struct BackgroundSwatchRow {
    const char *caption;
    int slot; // 1 to 30
};

class TDefaultBackgroundDlg : public QDialog {
    Q_OBJECT
public:
    TDefaultBackgroundDlg(TMultiDoc &document, const char *objectName, std::vector<BackgroundSwatchRow> rows,
                          QWidget *parent = nullptr);
    ~TDefaultBackgroundDlg() override;

    QWidget *Swatch(int slot) const;
    void ImageClick(int slot);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    class Table;
    Table *fTable;
};
