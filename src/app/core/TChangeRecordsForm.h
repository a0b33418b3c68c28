#pragma once

#include <QDialog>
#include <QString>

#include <string>

class QLineEdit;
class QListWidget;
class QPushButton;
class TDocument;

// The Notes dialog: one line per editing session of the document, and this session's note.
class TChangeRecordsForm : public QDialog {
    Q_OBJECT
public:
    explicit TChangeRecordsForm(QWidget *parent = nullptr);

    void Init(TDocument *document);
    void OKBtnClick();
    void ClearButtonClick();

    // One list line: user, date, time and note of record i.
    static std::string ChangeLine(const TDocument &document, int i);

    QListWidget *ChangeListBox = nullptr;
    QLineEdit *CommentsEdit = nullptr;
    QPushButton *ClearButton = nullptr;
    TDocument *fDocument = nullptr;

private:
    void fill();

    QString shownNote_; // the last note as the edit first showed it
};

// Shows the Notes dialog for the document; true when it was closed with OK.
bool ShowChangeNotes(TDocument &document);
