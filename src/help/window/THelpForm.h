#pragma once

#include <QMainWindow>
#include <QString>

class QLabel;

// The help program's main window. Until the topic pages and navigation are laid out it says which
// help document it was started on and, plainly, what it cannot show yet.
class THelpForm : public QMainWindow {
    Q_OBJECT
public:
    explicit THelpForm(QWidget *parent = nullptr);

    // Takes the document the program was started on. A missing file is reported with message 1
    // and its path; the window still opens.
    void openDocument(const QString &path);

    QString documentPath() const { return m_documentPath; }
    QString statusText() const;

private:
    QLabel *m_status = nullptr;
    QString m_documentPath;
};

// The program's one window, for the dialogs and the picture loader; null when none is open.
extern THelpForm *HelpForm;
