#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include "help/markup/HelpTagProperties.h"

#include <functional>

class QAction;
class QCheckBox;
class QEvent;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;
class THelpForm;
class TFindReplaceDlg;
class TFindTopicsDlg;
struct HelpDocument;

// The authoring mode of the help window: the topic editor of the Edit page and the document
// commands of the General page. The mode is entered from the window's Author menu ("Authoring
// Mode", Ctrl+Shift+A), which shows both pages.
//
// The editor knows the topic it shows by its position in the topic tree: node k (0-based, in
// absolute order) is topic k + 1. Titles may repeat, so a title never stands for the edited topic.
class HelpAuthoring : public QObject {
    Q_OBJECT
public:
    explicit HelpAuthoring(THelpForm &form);
    ~HelpAuthoring() override;

    HelpDocument &document() const;
    // Builds the Edit and General pages, as they would stand had they been built with the window:
    // they wait until the authoring mode first shows them, since most runs only read.
    void ensurePages();
    bool pagesBuilt() const { return m_pagesBuilt; }
    void setAuthoringMode(bool on);
    bool authoringMode() const { return m_mode; }

    // The topic of the selected node (0 when none) and selecting topic n (which loads it).
    int selectedTopic() const;
    void selectTopic(int n);
    // Between the fields and the topic table.
    void LoadTopicFields();
    void CommitTopicEdits();
    void SetTopicEditing(bool on);
    // Rebuilds the editor's tree and selects topic n (none for 0).
    void rebuildTree(int select);

    // The window's calls: after a document was read, and before it is saved or left.
    void documentOpened();
    void UpdateSaveButtons();
    void updateGeneralLabels();

    // Topic commands of the Edit page.
    void NewBtnClick();
    void DeleteBtnClick();
    void UpBtnClick();
    void DownBtnClick();
    void LeftBtnClick();
    void RightBtnClick();
    void MoveBtnClick();
    void TagsBtnClick();
    void TagsMenuItemClick(int number);
    void FindBtnClick();
    void FindTopicBtnClick();
    // "Link Definition" for words without a link; false when cancelled.
    bool DefineLink(QString &words);
    bool editTag(int number, QString &text);

    // Document commands of the General page.
    void NewFileBtnClick();
    void OpenFileBtnClick();
    void SaveFileBtnClick();
    void SaveAsBtnClick();
    void ReopenBtnClick();
    void VerifyBtnClick();
    void ImportBtnClick();
    void ListBtnClick();
    // "Group" on the Edit page and "Default IDs" on the General page.
    void GroupBtnClick();
    void DefaultIDBtnClick();
    // A key released with `focus` the window's focused control: the Edit page's keys.
    void FormKeyUp(QWidget *focus, int key);
    // The global link grid and the document's global links.
    void FillGlobalLinkGrid();
    void ReadGlobalLinkGrid();

    // Edit page.
    QTreeWidget *TopicTreeView = nullptr;
    QLineEdit *NameEdit = nullptr;
    QCheckBox *BodyLabelCheckBox = nullptr;
    QLineEdit *ConditionEdit = nullptr;
    QToolButton *TagsBtn = nullptr;
    QPlainTextEdit *BodyMemo = nullptr;
    QTableWidget *StringGrid = nullptr;
    QPlainTextEdit *KeywordMemo = nullptr;
    QLineEdit *IDEdit = nullptr;
    QToolButton *LeftBtn = nullptr, *RightBtn = nullptr, *DownBtn = nullptr, *UpBtn = nullptr, *FindBtn = nullptr;
    QPushButton *NewBtn = nullptr, *DeleteBtn = nullptr, *MoveBtn = nullptr, *GroupBtn = nullptr;
    QMenu *TagsPopupMenu = nullptr;
    // General page.
    QLabel *FileLabel = nullptr;
    QLabel *TopicCountLabel = nullptr;
    QTableWidget *GlobalStringGrid = nullptr;
    QPushButton *NewFileBtn = nullptr, *SaveFileBtn = nullptr, *OpenFileBtn = nullptr, *SaveAsBtn = nullptr,
                *ReopenBtn = nullptr, *ListBtn = nullptr, *ImportBtn = nullptr, *VerifyBtn = nullptr;
    QPushButton *DefaultIDsBtn = nullptr;
    QAction *AuthoringModeItem = nullptr;
    // Reads the parameter file again; Verify calls it before checking parameters. The window sets
    // it once it reads parameter files; until then the parameters read last are checked.
    std::function<void()> reloadParameters;
    QPointer<TFindReplaceDlg> findReplaceDialog;
    QPointer<TFindTopicsDlg> findTopicsDialog;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildEditPage();
    void buildGeneralPage();
    void installKeyHandling();
    void treeChanged(QTreeWidgetItem *current, QTreeWidgetItem *previous);
    void nameEdited(const QString &text);
    void BodyMemoMouseDown();
    void layOutBody();
    // Saves the document; false when the write failed (the old file stays).
    bool save();
    // Asks for a help document's name to write; empty when cancelled or replacing was refused.
    QString chooseSaveName();

    THelpForm &m_form;
    bool m_mode = false;
    bool m_pagesBuilt = false;
    int m_loadedTopic = 0; // the topic whose fields the editor holds; 0 none
    QString m_loadedTitle; // its title when loaded
    QString m_loadedBody;  // the body editor's text when loaded or last stored
    bool m_loading = false;
    bool m_fillingGlobalGrid = false;
    bool m_globalGridEdited = false;
    // The settings of the last picture and list item edited in this run, offered for the next new
    // tag of each kind.
    RememberedTagProperties m_rememberedTags;
};

// Why Save, Save As and Reopen are grey on a read-only document, and where that is changed.
QString ReadOnlyDocumentHint();
