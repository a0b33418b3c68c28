#pragma once

#include <QDialog>

class HelpAuthoring;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QTabBar;

// "Find & Replace": finds a text in the topic titles or bodies of the topic editor, one hit at a
// time, and replaces it in the shown topic or in every topic. Stays on top, not modal; its history
// and switches live in the program's options.
class TFindReplaceDlg : public QDialog {
    Q_OBJECT
public:
    TFindReplaceDlg(HelpAuthoring &editor, QWidget *parent = nullptr);

    // 1 the Find tab, 2 the Replace tab; the search starts again at topic 1.
    void PrepareSearch(int kind);
    void TabControlChange();
    void FindNextBtnClick();
    void ReplaceBtnClick();
    void ReplaceAllBtnClick();
    void CloseBtnClick();
    void RememberSearchTexts();
    void FillSearchHistory();
    // Finds the text in the shown body after its selection; true when found (then selected).
    bool FindInBody();
    int searchPosition() const { return m_position; }

    QTabBar *TabControl = nullptr;
    QComboBox *FindComboBox = nullptr;
    QCheckBox *WholeMatchCheckBox = nullptr;
    QRadioButton *NameRadioBtn = nullptr;
    QRadioButton *BodyRadioBtn = nullptr;
    QLabel *ReplaceWithLabel = nullptr;
    QComboBox *ReplaceComboBox = nullptr;
    QPushButton *ReplaceBtn = nullptr;
    QPushButton *ReplaceAllBtn = nullptr;
    QPushButton *FindNextBtn = nullptr;
    QPushButton *CloseBtn = nullptr;

private:
    void notFound();
    void moveTo(int topic);
    HelpAuthoring &m_editor;
    int m_position = 1;
};
