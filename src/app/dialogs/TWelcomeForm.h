#pragma once

#include <QWidget>

class QCheckBox;

// "Welcome to Quorvane": shown at start-up when the user wants it; links to the maker's videos
// and papers and to the four guides beside the program. Closing only hides it.
class TWelcomeForm : public QWidget {
    Q_OBJECT
public:
    explicit TWelcomeForm(QWidget *parent = nullptr);
    void FormCreate();
    void ShowWelcomeCheckBoxClick();
    // Links 0 to 5: videos, papers, then the four guides.
    void OpenLink(int index);

    QCheckBox *ShowWelcomeCheckBox = nullptr;

protected:
    void closeEvent(QCloseEvent *event) override;
};

// The guides of the welcome window, in the folder "Documents and Guides" beside the program.
QString WelcomeGuidePath(int guide);
