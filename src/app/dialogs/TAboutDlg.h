#pragma once

#include <QDialog>
#include <QUrl>

class QLabel;

// "About": the product and version, with links to the maker's web site and feedback page.
class TAboutDlg : public QDialog {
    Q_OBJECT
public:
    explicit TAboutDlg(QWidget *parent = nullptr);
    void FormCreate();
    void Label2Click();
    void FeedbackBtnClick();
    // The feedback page with its query fields.
    static QUrl FeedbackAddress();

    QLabel *ProductLabel = nullptr;
};

inline constexpr const char *kProductWord = "Quorvane";
inline constexpr const char *kProductVersion = "8.2";
