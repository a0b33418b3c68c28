#pragma once

#include "dicttools/rqttools/RequirementReferenceLines.h"

#include <QDialog>

#include <string>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class TDataDoc;
class TRqtDoc;

// "Add Reference": the targets a requirement can reference, by kind. The chosen kind is kept in
// the option DefaultTargetDocRef; the entry window turns the chosen line into a reference line.
class TAddRefDlg : public QDialog {
    Q_OBJECT
public:
    explicit TAddRefDlg(QWidget *parent = nullptr);

    // The loaded entry's name is left out of the use-case list.
    void Init(TRqtDoc &requirements, TDataDoc *dictionary, const std::string &loadedEntry);
    // The list for the option's present value.
    void FillList();
    // What was chosen (OK).
    RequirementReferenceChoice Choice() const;
    // The target kind of each combo item, in order.
    static const std::vector<std::pair<const char *, std::int16_t>> &Kinds();

    QComboBox *DocRefComboBox = nullptr;
    QLabel *RelationshipLabel = nullptr;
    QComboBox *RelationshipComboBox = nullptr;
    QLabel *SectionLabel = nullptr;
    QLineEdit *SectionEdit = nullptr;
    QLabel *ListLabel = nullptr;
    QListWidget *ListBox = nullptr;

private:
    void kindChanged(int index);
    void relationshipChanged(int index);
    void fillModels(const std::string &type);
    void fillDocumentReferences(const std::vector<std::string> &types);
    void fillForeignFiles(int application);

    TRqtDoc *fRequirements = nullptr;
    TDataDoc *fDictionary = nullptr;
    std::string fLoadedEntry;
    bool fFilling = false;
};

// The dialog as the entry window asks for it; true on OK with a line chosen.
bool AskRequirementReference(TRqtDoc &requirements, TDataDoc &dictionary, const std::string &loadedEntry,
                             RequirementReferenceChoice &choice);
