#pragma once

#include <QDialog>

#include <cstdint>
#include <string>
#include <vector>

class QCheckBox;
class QGroupBox;
class QListWidget;
class QPushButton;
class QRadioButton;
class TDocument;
class TRqtDoc;

// Show Requirements: the requirements of every open requirement document that reference the
// active document (its selection, its current diagram, or all of it), and the capture of a new
// requirement when none does.

// What Show Requirements looks for.
struct ShowRequirementsQuery {
    std::string FileName;   // the document's file name without folder, as reference lists record it
    std::string FileType;   // its four-character type
    std::string Title;      // the current diagram's title (diagram documents)
    std::int16_t Scope = 3; // 6 selected objects, 2 this diagram, 3 all diagrams
    bool Parents = true;
    bool Children = true;
    std::vector<std::string> SelectedNames; // as shown on the diagram
};

// The found names: entry names alone with one requirement document open, else file name, "|" and
// entry name; each once, in document and ID order.
std::vector<std::string> FindReferencingRequirements(const std::vector<TRqtDoc *> &documents,
                                                     const ShowRequirementsQuery &query);
// The open requirement documents, in the order the program holds them.
std::vector<TRqtDoc *> OpenRequirementDocuments();

// The command on the active document; `skipDialog` when Shift was held.
void DoShowRequirements(TDocument &document, bool skipDialog);

// Makes a new requirement in the current requirement document with a reference to the object
// (the whole diagram or file when `objectName` is empty).
void CaptureRequirement(const std::string &objectName, const std::string &diagramTitle, const std::string &fileName,
                        bool asParent, const std::string &fileType);
// The name a capture proposes: the object's name, else "Rqt" and the seconds since 1904.
std::string ProposedRequirementName(const std::string &objectName);

// Selects in the document every found name that belongs to it and brings its window forward.
void SelectRequirementEntries(TRqtDoc &document, const std::vector<std::string> &names);

// "Show Requirements": the scope (diagram documents only) and the reference kinds.
class TShowRequirementsDlg : public QDialog {
    Q_OBJECT
public:
    explicit TShowRequirementsDlg(QWidget *parent = nullptr);
    // `diagram` shows the scope group, set from `scope`.
    void Init(bool diagram, std::int16_t scope, bool parents, bool children);
    void OKBtnClick(std::int16_t &scope, bool &parents, bool &children) const;

    QGroupBox *ShowGroupBox = nullptr;
    QRadioButton *SelectedObjectsRadio = nullptr;
    QRadioButton *ThisDiagramRadio = nullptr;
    QRadioButton *AllDiagramsRadio = nullptr;
    QCheckBox *ParentCheckBox = nullptr;
    QCheckBox *ChildCheckBox = nullptr;
};

// "Requirement List": Goto Selected Entry (OK), Select All Entries (Yes), Cancel.
class TRqtListDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int kSelectAll = 2;
    explicit TRqtListDlg(const std::vector<std::string> &names, QWidget *parent = nullptr);
    QListWidget *RequirementListBox = nullptr;
};

// "Duplicate References, Select Target": which of several referenced files to use.
class TDupRefSelectionDlg : public QDialog {
    Q_OBJECT
public:
    explicit TDupRefSelectionDlg(const std::vector<std::string> &names, QWidget *parent = nullptr);
    QListWidget *RefListBox = nullptr;
};
// The chosen position (0-based); -1 on Cancel.
int SelectDuplicateTarget(const std::vector<std::string> &names);
