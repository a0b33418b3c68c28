#pragma once

#include "app/core/TDocumentWindow.h"
#include "dictionary/DictionaryFormApi.h"
#include "dicttools/window/DictFormLayout.h"
#include "dicttools/window/DoublePress.h"
#include "dicttools/window/EntryHistory.h"

#include <QPointer>

#include <array>
#include <cstdint>
#include <optional>
#include <string>

class DictListImage;
class EntryTextField;
class QCheckBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QToolButton;
class TDictDoc;
class TDictView;

// The window of a dictionary or requirement document: the entry list on the left, the loaded
// entry's name and its Composition, Definition and References fields on the right, and the
// buttons that make, save and delete entries, follow references and walk the history of shown
// entries. The window holds no entry data: the document's entry commands fill and read its fields
// through the form interface.
class TDictForm : public TDocumentWindow, public DictionaryFormApi {
    Q_OBJECT
public:
    // Makes the document of the kind NewDictionaryKind names (13, 17, 73 or 74); without a maker
    // for it the window stays without a document.
    explicit TDictForm(QWidget *parent = nullptr);
    ~TDictForm() override;

    TDictDoc *DictDocument() const;
    bool IsDictionary() const;

    // Controls (named as the window's parts are).
    QLabel *NameLabel = nullptr;
    QLineEdit *NameEdit = nullptr;
    QWidget *Palette = nullptr;
    QWidget *Splitter = nullptr;
    std::array<QCheckBox *, 3> FieldLabels{}; // CompositionLabel, DefinitionLabel, ReferencesLabel
    EntryTextField *CompositionMemo = nullptr;
    EntryTextField *DefinitionMemo = nullptr;
    EntryTextField *ReferencesMemo = nullptr;
    QPushButton *EntryNameBtn = nullptr;
    QWidget *Panel = nullptr;
    QPushButton *NewEntryBtn = nullptr;
    QPushButton *SaveEntryBtn = nullptr;
    QPushButton *DeleteBtn = nullptr;
    QToolButton *BackBtn = nullptr;
    QToolButton *ShowBtn = nullptr;
    QToolButton *ForwardBtn = nullptr;
    QPushButton *ReferenceBtn = nullptr;
    QPushButton *AddReference = nullptr;
    QPushButton *DeleteReference = nullptr;
    QMenu *PopupMenu1 = nullptr;

    DictListImage *ListImage() const;
    EntryHistory &History() { return fHistory; }
    DoublePressDetector &DoublePress() { return fDoublePress; }
    const DictFormLayout &Layout() const { return fLayout; }

    // Layout, splitter and check boxes.
    void FormResize();
    void SplitterMoved(int position);
    // The context menu as it would open now (the items' enabling set up).
    void PopupMenu1Popup();

    // Entry commands and keys.
    void NewEntryBtnClick();
    void SaveEntryBtnClick();
    void DeleteBtnClick();
    void LoadEntryBtnClick();
    void EnterInNameField();
    void InsertKey();
    void DeleteKey();
    void BackBtnClick();
    void ForwardBtnClick();
    void ShowBtnClick();
    void HistoryBtnEnable();
    // A press (or the second press of a double click) on a text field.
    void FieldPressed(EntryTextField *field);
    void ReferencesMemoDblClick(EntryTextField *field);
    void ReferenceBtnClick();
    void NameEditDblClick();
    // The requirement tools: a reference line picked into the Parent or Child field that last had
    // the focus, and the removal of the line at its caret; both save the entry.
    void AddReferenceClick();
    void DeleteReferenceClick();
    EntryTextField *ReferenceField() const;
    // The entry name builder, with a proposed local name or none: true when its dialog ended with OK.
    bool RunEntryNameBuilder(const std::string *localName);

    // The form interface ----------------------------------------------------------------------------
    void HistoryDelete(const std::string &name) override;
    void EmptyEntryForm() override;
    bool UsesTreeStructure() const override { return true; }
    bool GetEntryFormTexts(EntryFormTexts &texts) const override;
    bool SetEntryFormDefinition(const std::string &text) override;
    std::string NameText() const override;
    void SetNameText(const std::string &name) override;
    void SetEntryFormTexts(const EntryFormTexts &texts) override;
    void SetSaveEnabled(bool enabled) override;
    void SetDeleteEnabled(bool enabled) override;
    void SetEntryFieldsFont(const std::string &fontName, std::int16_t size) override;
    void FocusNameField() override;
    void ScrollFieldsToTop() override;
    void HistoryAdd(const std::string &name) override;
    void DoEntryNameBtnClick() override;
    void ClearChangedMark() override;
    void BringToFront() override;
    EditFieldState ActiveEditField() const override;
    // The selected text of the Composition or Definition field when it has the focus (Show Entry
    // takes an entry name from it); none while another control has the focus.
    std::optional<std::string> SelectedEntryFieldText() const override;
    void RunEditCommand(CommandNumber number) override;

    void FormActivate() override;
    void FormDeactivate() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    void buildControls();
    void editChange();
    void fieldEntered(QWidget *field);
    void setFieldText(EntryTextField *field, const std::string &text);
    std::string fieldText(const EntryTextField *field) const;
    EntryTextField *activeTextField() const;
    std::string trimmedSelection() const;
    void memoDblClick(EntryTextField *field);
    void showPopup(const QPoint &globalPos);
    void refreshToolButtons();
    void afterFieldPress(EntryTextField *field, DoublePressDetector::Press press);
    bool listPressEvent(QEvent *event);

    DictFormLayout fLayout;
    EntryHistory fHistory;
    DoublePressDetector fDoublePress;
    QWidget *fReferenceField = nullptr;
    // The selection a double press left (the third press would select the whole line).
    std::string fDoubleSelection;
    bool fFilling = false;
    bool fShownOnce = false;
    bool fClosing = false;
};

// Registers the dictionary window kind and the hooks the dictionary tools answer.
void RegisterDictionaryWindow();
