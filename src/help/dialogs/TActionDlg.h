#pragma once

#include <QDialog>
#include <QString>

#include <array>
#include <cstdint>
#include <functional>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
struct ActionRec;

// "Action Definition": an action's title and its Mac OS X and Windows kinds with their texts. The
// labels and fields follow the kind; the Mac OS 9 and Linux parts are kept as they were.
class TActionDlg : public QDialog {
    Q_OBJECT
public:
    // One platform's tab.
    struct PlatformTab {
        std::array<QRadioButton *, 10> radios{}; // by kind; null where the platform has none
        std::array<QLabel *, 4> labels{};
        QPlainTextEdit *edit1 = nullptr;
        std::array<QLineEdit *, 3> edits{}; // Edit2 to Edit4
        QPushButton *appBtn = nullptr;      // Pick Executable / Pick DLL / Pick Topic
        QPushButton *docBtn = nullptr;      // Pick Document (Windows only)
    };

    explicit TActionDlg(QWidget *parent = nullptr);

    void Fill(const ActionRec &action);
    // The title and both platforms' kinds and texts written into `action`.
    void Read(ActionRec &action) const;

    // Lays each tab out for its checked kind.
    void ChangeAction();
    void WindowsAppBtnClick();
    void WindowsDocBtnClick();
    void MacOSXAppBtnClick();

    // The checked kind of a tab; -1 when none.
    std::int16_t checkedKind(const PlatformTab &tab) const;

    // Who picks a topic for a Topic action (given the current text; empty for none). Defaults to the
    // Action Topic dialog on the open document.
    void setTopicPicker(std::function<QString(const QString &)> picker) { m_topicPicker = std::move(picker); }

    QTabWidget *PageControl = nullptr;
    QLineEdit *TitleEdit = nullptr;
    PlatformTab MacOSX;
    PlatformTab Windows;
    QPushButton *OKBtn = nullptr;
    QPushButton *CancelBtn = nullptr;

private:
    void buildTab(PlatformTab &tab, const QString &prefix, bool windows);
    void layOutTab(PlatformTab &tab, bool windows);
    void pickTopic(PlatformTab &tab);

    std::function<QString(const QString &)> m_topicPicker;
};
