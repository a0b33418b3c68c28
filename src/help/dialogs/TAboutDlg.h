#pragma once

#include <QDialog>
#include <QString>

class QLabel;
class QPushButton;

// "About": the help program's picture, its name and version as the caller passes them, and the
// maker's line. The maker's line is a link only when the options name the project's web page (an
// http or https address); otherwise it is plain text.
class TAboutDlg : public QDialog {
    Q_OBJECT
public:
    TAboutDlg(const QString &productName, const QString &version, QWidget *parent = nullptr);

    // What a click on the maker's line opens; empty when it opens nothing.
    QString webAddress() const { return m_webAddress; }
    // The click on the maker's line: opens the page in the system's browser. False when there is
    // none to open or the system would not.
    bool Label2Click();

    QLabel *Picture = nullptr;
    QLabel *AppNameLabel = nullptr;
    QLabel *Label1 = nullptr;
    QPushButton *FeedbackBtn = nullptr;
    QPushButton *OKBtn = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QString m_webAddress;
};

// A page address the About box may open: an absolute http or https address, else empty.
QString AboutBoxWebAddress(const QString &setting);

// Help > About.
void ShowHelpAbout(const QString &productName, const QString &version);
