#pragma once

#include "dictionary/services/DictionaryCommandServices.h"

#include <QDialog>

#include <array>
#include <cstdint>
#include <memory>
#include <string>

class MemberListPicture;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QTabWidget;
class TDataDoc;
class TEditCompositionMemberView;

// "Entity Attributes" of a data model that is not enhanced: an entity and the attribute entries
// its Composition lists by their own names, shared with any other entity. Attribute changes reach
// the dictionary when the field is committed; the Entity and Custom pages when Done is pressed.
class TEditEntityDlog : public QDialog {
    Q_OBJECT
public:
    explicit TEditEntityDlog(QWidget *parent = nullptr);
    ~TEditEntityDlog() override;

    void Init(TDataDoc *itsDocument, std::int32_t ID);
    const std::string &OldName() const { return fOldName; }

    void CommitEdits(QObject *sender);
    void NewAttribute();
    void RemoveSelectedAttribute();
    void ShowMemberDetails();
    void SelectAttribute(std::int32_t row);
    // A pick from the drop-down list of existing attributes.
    void PickAttribute(const std::string &name);
    void OKBtnClick();
    std::vector<std::string> AttributeNames() const;

    QLineEdit *NameEdit = nullptr;
    QPushButton *OKBtn = nullptr;
    QTabWidget *PageControl = nullptr;
    QComboBox *AttributeEdit = nullptr;
    QPushButton *NewBtn = nullptr;
    QPushButton *DeleteBtn = nullptr;
    QPushButton *DetailsBtn = nullptr;
    QScrollArea *AttributeBox = nullptr;
    MemberListPicture *AttributeImage = nullptr;
    QLineEdit *DescriptionEdit = nullptr;
    QLineEdit *ConstraintEdit = nullptr;
    QWidget *CustomPage = nullptr;
    std::array<QLabel *, 10> FieldLabel{};
    std::array<QLineEdit *, 10> FieldEdit{};

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void commitName();
    void commitAttribute();
    void addAttribute(const std::string &text, const std::string &marks, const std::string &name);
    void modifyAttribute(const std::string &text, const std::string &marks, const std::string &name);
    bool isDuplicate(const std::string &name) const;
    void clearSelection(bool clearField);
    void prefillField();
    void setFieldText(const std::string &text);
    std::string fieldText() const;
    void updateButtons();
    bool refuseWhenProtected() const;

    TDataDoc *fDocument = nullptr;
    std::int32_t fID = 0;
    std::string fOldName;
    std::string fNewName;
    std::string fOldAttribute;
    std::string fOldAttributeName;
    std::string fOldLeaderStr;
    std::int32_t fOldAttributeIndex = 0;
    std::unique_ptr<TEditCompositionMemberView> fEditAttributeView;
    int fWhichTemplate = 0;
    bool fDropDownSelection = false;
    bool fCommitting = false;
    QWidget *fActiveEditControl = nullptr;
};

DetailDialogResult ShowEditEntityDialog(TDataDoc &dictionary, const DetailDialogRequest &request);
