#pragma once

#include "requirements/templates/RqtTemplates.h"

#include <QDialog>

#include <string>
#include <vector>

class QComboBox;
class QLabel;
class QListWidget;
class QRadioButton;
class TDataDoc;
class TRqtDoc;

// "Convert Template": rebuilds the Definition of the loaded entry, or of every entry in the
// document's verification scope, against a template, field by field as the conversion list maps
// the old fields.
class TConvertTemplateDlg : public QDialog {
    Q_OBJECT
public:
    explicit TConvertTemplateDlg(QWidget *parent = nullptr);

    // `dictionary` numbers the namespaces of the scope (may be null).
    void Init(TRqtDoc &document, bool loadedEntryOnly, const std::string &defaultTemplate,
              TDataDoc *dictionary = nullptr);
    void BuildConversionList();
    void ConversionListBoxClick();
    void MapFieldComboBoxChange();
    // Rebuilds the Definitions; false with "<< No Template >>" (nothing to do).
    bool OKBtnClick();

    QComboBox *TemplateComboBox = nullptr;
    QListWidget *ConversionListBox = nullptr;
    QLabel *MapFieldLabel = nullptr;
    QComboBox *MapFieldComboBox = nullptr;
    QRadioButton *SaveBtn = nullptr;
    QRadioButton *DeleteBtn = nullptr;

    const std::vector<rqttemplates::FieldMapping> &Mappings() const { return fMappings; }

private:
    void ProcessLoadedEntry();
    void ProcessMultipleEntry();
    void showLine(int row);
    TRqtDoc *fDocument = nullptr;
    TDataDoc *fDictionary = nullptr;
    bool fLoadedEntryOnly = false;
    rqttemplates::DefinitionFields fLoadedFields;
    std::vector<std::string> fDefnFields;
    TemplateFieldsType fTemplateFields;
    std::vector<rqttemplates::FieldMapping> fMappings;
};

// "Apply Template to Requirement Entries": the scope (all, selected, in a namespace) for
// converting the document's entries to the template.
class TApplyTemplateDlg : public QDialog {
    Q_OBJECT
public:
    explicit TApplyTemplateDlg(QWidget *parent = nullptr);
    void Init(TRqtDoc &document, const std::string &templateName);
    // Stores the scope and runs "Convert Template" over it.
    void OKBtnClick();

    QRadioButton *AllEntriesBtn = nullptr;
    QRadioButton *SelectedEntriesBtn = nullptr;
    QRadioButton *NamespaceEntriesBtn = nullptr;
    QComboBox *NamespaceComboBox = nullptr;

private:
    TRqtDoc *fDocument = nullptr;
    std::string fTemplateName;
};

// The Entry Name dialog's "Convert Template" button: the dialog for the loaded entry.
void RunConvertTemplate(TRqtDoc &document, bool loadedEntryOnly, const std::string &defaultTemplate);
