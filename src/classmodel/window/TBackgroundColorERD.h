#pragma once

#include <QDialog>

class TERDDoc;

// "Default Background Color" of class and data models: one swatch per slot of the document's
// default background table ("Caption" 1, "Entity" 2, "Relation" 3, "Subdiagram" 4, "Path" 6,
// "Symbol" 28). The Booch variant has no Relation swatch. A click on a swatch picks its colour.
class TBackgroundColorERD : public QDialog {
    Q_OBJECT
public:
    TBackgroundColorERD(TERDDoc &document, bool booch, QWidget *parent = nullptr);
    ~TBackgroundColorERD() override;

    // The swatch of a slot; null when the variant has none.
    QWidget *Swatch(int slot) const;
    // A click on the swatch of a slot (ImageClick).
    void ImageClick(int slot);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    class Table;
    Table *fTable;
};

// Opens the variant of the document's notation modally (the Booch one for notation 5; for OSA
// the ordinary one, since that notation has relations too) and frees it.
void ShowDefaultBackgroundColor(TERDDoc &document);
