#pragma once

#include "platform/FilePath.h"

#include <QDialog>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QWidget;
class TDictDoc;
class TypedBlock;

// "Requirement Entry": the name of a requirement captured from a text window. Capture reads
// NameEdit after OK.
class TRqtEntryDlg : public QDialog {
    Q_OBJECT
public:
    explicit TRqtEntryDlg(QWidget *parent = nullptr);

    QLabel *Label1 = nullptr;
    QLineEdit *NameEdit = nullptr;
    QPushButton *OKBtn = nullptr;
    QPushButton *CancelBtn = nullptr;
};

// "Requirement Key": the key text of a requirement reference. Add Parent/Child Reference fills
// NameEdit and reads it after OK.
class TRqtKeyDlg : public QDialog {
    Q_OBJECT
public:
    explicit TRqtKeyDlg(QWidget *parent = nullptr);

    QLineEdit *NameEdit = nullptr;
    QPushButton *OKBtn = nullptr;
    QPushButton *CancelBtn = nullptr;
};

// The name typed into "Requirement Entry" (Windows-1252), nothing on Cancel.
std::optional<std::string> AskRequirementEntryName(QWidget *parent = nullptr);
// The key typed into "Requirement Key", which opens showing `shown`; nothing on Cancel.
std::optional<std::string> AskRequirementKey(const std::string &shown, QWidget *parent = nullptr);

// The document whose requirement references are removed, as the requirement document knows it.
struct RqtReferenceTarget {
    static constexpr std::int16_t kDiagram = 1;
    static constexpr std::int16_t kStateTable = 2;
    static constexpr std::int16_t kTextWindow = 3;

    platform::FilePath fileName; // the document's file
    std::int16_t targetType = kTextWindow;
    // Diagrams and tables: the title of the current diagram or table, and the names of the
    // selected objects of every diagram of the document.
    std::string title;
    std::vector<std::string> selectedObjects;
};

// "Remove Requirement Reference": takes the parent and/or child references to one document out
// of the chosen requirements of a requirement document.
class TRemoveRqtRefDlg : public QDialog {
    Q_OBJECT
public:
    // How much of the document a removal covers.
    static constexpr int kWholeDocument = 1;
    static constexpr int kThisDiagram = 2;
    static constexpr int kSelectedObjects = 3;

    TRemoveRqtRefDlg(TDictDoc &requirements, RqtReferenceTarget target, QWidget *parent = nullptr);

    // Removes the items of one target list that refer to the document and match the granularity
    // (titles and names compared exactly); a list left with no item is freed. Answers how many
    // went.
    std::int32_t DeleteRefs(TypedBlock &list, int granularity, const std::string &objectName,
                            const std::string &diagramTitle) const;
    // The granularity the radio buttons choose.
    int Granularity() const;
    // Removes what the dialog's choices say and reports how many requirements and references.
    void OKBtnClick();

    std::int16_t TargetType() const { return fTargetType; }
    // The document's index among the requirement document's document references (0: not listed).
    std::int16_t DocID() const { return fDocID; }

    QGroupBox *WhichGroupBox = nullptr;
    QRadioButton *SelectedRqtRadio = nullptr;
    QRadioButton *AllRqtRadio = nullptr;
    QGroupBox *TypeGroupBox = nullptr;
    QCheckBox *ParentRefCheckBox = nullptr;
    QCheckBox *ChildRefCheckBox = nullptr;
    QGroupBox *ObjectsGroupBox = nullptr;
    QRadioButton *SelectedObjectRadio = nullptr;
    QRadioButton *DiagramRadio = nullptr;
    QRadioButton *AllDiagramsRadio = nullptr;
    QPushButton *OKBtn = nullptr;
    QPushButton *CancelBtn = nullptr;

private:
    // Removes from one requirement's list at the chosen granularity; answers how many went.
    std::int32_t removeFrom(TypedBlock &list, int granularity) const;

    TDictDoc &fRequirements;
    RqtReferenceTarget fDocument;
    std::int16_t fTargetType = RqtReferenceTarget::kTextWindow;
    std::int16_t fDocID = 0;
};

// Shows the dialog for the document over the requirement document; the removal happens on OK.
void ShowRemoveRqtRefDialog(TDictDoc &requirements, const RqtReferenceTarget &target, QWidget *parent = nullptr);
