#pragma once

#include <QDialog>

#include <string>
#include <vector>

class QCheckBox;
class QListWidget;
class TRqtDoc;

// The template and field selections of requirement verification in their stored form: one
// character per template slot (100) or per field of the list, "X" when checked and "0" otherwise.
namespace rqtverify {
// The used template slots (a name that is not empty), in slot order.
std::vector<int> UsedTemplateSlots(const TRqtDoc &document);
// Position `i` (from 1) of a stored selection is "X".
bool SelectionChecked(const std::string &selection, std::size_t i);
std::string TemplateSelection(const std::vector<int> &checkedSlots);
std::string FieldSelection(const std::vector<bool> &checked);
// The field and section names of the named templates, in their order, each name once (the last
// slot of a name is the one taken).
std::vector<std::string> FieldsOfTemplates(const TRqtDoc &document, const std::vector<std::string> &templateNames);
} // namespace rqtverify

// "Customize Verify Reports" of a requirement document: the switches of requirement verification
// and the templates and fields whose presence it checks.
class TCstmRqVDlg : public QDialog {
    Q_OBJECT
public:
    explicit TCstmRqVDlg(QWidget *parent = nullptr);

    // Shows the document's settings.
    void Init(TRqtDoc &document);
    // Stores what the dialog shows into the document (OK).
    void Store();
    // The fields list from the checked templates (also after every check or uncheck).
    void RebuildFieldList();
    void SelectAllFields(bool checked);

    QCheckBox *EmptyParentBox = nullptr;
    QCheckBox *EmptyDefinitionBox = nullptr;
    QCheckBox *EmptyChildBox = nullptr;
    QCheckBox *MissingFieldsBox = nullptr;
    QCheckBox *MissingValuesBox = nullptr;
    QCheckBox *ExtraFieldsBox = nullptr;
    QListWidget *TemplateCheckListBox = nullptr;
    QListWidget *FieldCheckListBox = nullptr;

private:
    TRqtDoc *fDocument = nullptr;
    bool fFilling = false;
};

// Command 538: the dialog on the document, within the team guards of a team document.
void RunCustomizeVerifyReports(TRqtDoc &document);
