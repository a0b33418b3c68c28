/*
 * Lets the user compose an entry name from a namespace, a group and a local part, and pick a
 * template, in a modal dialog over an EntryNameRequest. The constructor fills the controls from
 * the request, or from the document's remembered choices, and decides which of them are visible.
 * OKBtnClick reads the controls back into the request and updates the remembered choices before
 * the dialog is accepted. Request and document are held by reference, so both must outlive the
 * dialog. Cancel bypasses OKBtnClick and leaves the request as it was.
 */
#include "requirements/dialogs/TEntryNameDlg.h"

#include "dictionary/document/TDictDoc.h"
#include "platform/CodePage.h"
#include "requirements/dialogs/TConvertTemplateDlg.h"
#include "requirements/model/EntryNameGroups.h"
#include "requirements/document/TRqtDoc.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Limit in characters on the two remembered strings; OKBtnClick cuts longer ones, so a
// 250-character group is remembered by its first 201.
constexpr std::size_t kStoredLength = 201;

// A combo box that asks for its list each time it opens.
class DropDownComboBox : public QComboBox {
public:
    DropDownComboBox(QWidget *parent, std::function<void()> onDropDown)
        : QComboBox(parent), fOnDropDown(std::move(onDropDown))
    {}
    void showPopup() override
    {
        // The callback runs before the base class opens the popup, so the popup shows the refilled
        // list.
        fOnDropDown();
        QComboBox::showPopup();
    }

private:
    std::function<void()> fOnDropDown;
};

// Selects the item whose text equals `text`; when there is none the current selection stays, so
// callers set their fallback index first.
void selectText(QComboBox *box, const std::string &text)
{
    const int at = box->findText(platform::fromCp1252(text), Qt::MatchExactly);
    if (at >= 0)
        box->setCurrentIndex(at);
}

} // namespace

TEntryNameDlg::TEntryNameDlg(TRqtDoc &document, EntryNameRequest &request, QWidget *parent)
    : QDialog(parent), fDictDoc(document), fRequest(request)
{
    setObjectName(QStringLiteral("EntryNameDlg"));
    setWindowTitle(QStringLiteral("Entry Name"));
    auto *layout = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    NamespaceLabel = new QLabel(QStringLiteral("Namespace:"), this);
    NamespaceLabel->setObjectName(QStringLiteral("NamespaceLabel"));
    NamespaceComboBox = new QComboBox(this);
    NamespaceComboBox->setObjectName(QStringLiteral("NamespaceComboBox"));
    form->addRow(NamespaceLabel, NamespaceComboBox);
    GroupNameComboBox = new DropDownComboBox(this, [this] { GroupNameComboBoxDropDown(); });
    GroupNameComboBox->setObjectName(QStringLiteral("GroupNameComboBox"));
    GroupNameComboBox->setEditable(true);
    form->addRow(QStringLiteral("Group Name:"), GroupNameComboBox);
    LocalNameEdit = new QLineEdit(this);
    LocalNameEdit->setObjectName(QStringLiteral("LocalNameEdit"));
    form->addRow(QStringLiteral("Local Name:"), LocalNameEdit);
    TemplateLabel = new QLabel(QStringLiteral("Template:"), this);
    TemplateLabel->setObjectName(QStringLiteral("TemplateLabel"));
    TemplateComboBox = new QComboBox(this);
    TemplateComboBox->setObjectName(QStringLiteral("TemplateComboBox"));
    form->addRow(TemplateLabel, TemplateComboBox);
    ConvertTemplateBtn = new QPushButton(QStringLiteral("Convert Template"), this);
    ConvertTemplateBtn->setObjectName(QStringLiteral("ConvertTemplateBtn"));
    form->addRow(QString(), ConvertTemplateBtn);
    layout->addLayout(form);
    EntryNameDialogOnNewCheckBox = new QCheckBox(QStringLiteral("Present this dialog when clicking New Entry button"),
                                                 this);
    EntryNameDialogOnNewCheckBox->setObjectName(QStringLiteral("EntryNameDialogOnNewCheckBox"));
    EntryNameDialogDefaultsCheckBox = new QCheckBox(QStringLiteral("Use last Namespace, Group Name and Template"),
                                                    this);
    EntryNameDialogDefaultsCheckBox->setObjectName(QStringLiteral("EntryNameDialogDefaultsCheckBox"));
    layout->addWidget(EntryNameDialogOnNewCheckBox);
    layout->addWidget(EntryNameDialogDefaultsCheckBox);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        OKBtnClick();
        accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(ConvertTemplateBtn, &QPushButton::clicked, this, &TEntryNameDlg::ConvertTemplateBtnClick);

    // The stored last choices stand in for an empty name field.
    EntryNameParts parts = request.Parts;
    // Remembered choices replace the namespace and group when the option is on and the name field
    // was empty; a name that is already there wins.
    const bool useLast = request.Defaults && request.NameFieldEmpty;
    if (useLast) {
        const std::string &last = document.fRqtDefaults.LastNamespaceAndGroup;
        // The first colon separates the two parts: "Sys:Motor" gives namespace "Sys" and group
        // "Motor", while "Motor" alone gives an empty namespace and group "Motor".
        const std::size_t colon = last.find(':');
        parts.Namespace = colon == std::string::npos ? std::string() : last.substr(0, colon);
        parts.Group = colon == std::string::npos ? last : last.substr(colon + 1);
    }
    if (parts.Namespace.empty())
        parts.Namespace = kNoNamespace;
    // Without namespaces to offer the row is hidden. GroupNameComboBoxDropDown and OKBtnClick test
    // for this and don't take a namespace from the empty box.
    if (request.Namespaces.empty()) {
        NamespaceLabel->setVisible(false);
        NamespaceComboBox->setVisible(false);
    } else {
        for (const std::string &name : request.Namespaces)
            NamespaceComboBox->addItem(platform::fromCp1252(name));
        // The last namespace is the fallback, kept when the wanted one is not in the list.
        NamespaceComboBox->setCurrentIndex(NamespaceComboBox->count() - 1);
        selectText(NamespaceComboBox, parts.Namespace);
    }
    GroupNameComboBox->setEditText(platform::fromCp1252(parts.Group));
    LocalNameEdit->setText(platform::fromCp1252(parts.Local));
    // A template is offered while the Definition is empty; once it has text, the convert button
    // takes the place of the template row.
    const bool templates = !request.DefinitionHasText;
    TemplateLabel->setVisible(templates);
    TemplateComboBox->setVisible(templates);
    ConvertTemplateBtn->setVisible(!templates);
    for (const std::string &name : request.Templates)
        TemplateComboBox->addItem(platform::fromCp1252(name));
    if (TemplateComboBox->count() > 0)
        TemplateComboBox->setCurrentIndex(0);
    if (request.Defaults)
        selectText(TemplateComboBox, document.fRqtDefaults.LastTemplate);
    EntryNameDialogOnNewCheckBox->setChecked(request.OnNew);
    EntryNameDialogDefaultsCheckBox->setChecked(request.Defaults);
    LocalNameEdit->setFocus();
}

// Refills the group list for the namespace chosen at this moment, so a change of namespace needs
// no handler of its own.
void TEntryNameDlg::GroupNameComboBoxDropDown()
{
    // Clearing the box also clears its edit line, so the typed text is kept here and put back
    // after the refill.
    const QString typed = GroupNameComboBox->currentText();
    const std::string nameSpace = NamespaceComboBox->isVisibleTo(this)
                                      ? platform::toCp1252(NamespaceComboBox->currentText())
                                      : std::string();
    GroupNameComboBox->clear();
    for (const std::string &group : GroupNamesInNamespace(fDictDoc, nameSpace))
        GroupNameComboBox->addItem(platform::fromCp1252(group));
    GroupNameComboBox->setEditText(typed);
}

// Runs the conversion dialog modally on the same document; the request is not touched here.
void TEntryNameDlg::ConvertTemplateBtnClick()
{
    TConvertTemplateDlg dialog(this);
    dialog.Init(fDictDoc, true, {}, CurrentDictionary());
    dialog.exec();
}

// Must run before accept(), because the caller reads the request as soon as exec() returns.
void TEntryNameDlg::OKBtnClick()
{
    EntryNameParts &parts = fRequest.Parts;
    parts.Namespace = NamespaceComboBox->isVisibleTo(this) || !fRequest.Namespaces.empty()
                          ? platform::toCp1252(NamespaceComboBox->currentText())
                          : std::string(kNoNamespace);
    parts.Group = platform::toCp1252(GroupNameComboBox->currentText());
    parts.Local = platform::toCp1252(LocalNameEdit->text());
    // Builds the form the constructor splits again: namespace "Sys" with group "Motor" is stored
    // as "Sys:Motor", and without a real namespace just "Motor".
    std::string last = parts.Group;
    if (!parts.Namespace.empty() && parts.Namespace != kNoNamespace)
        last = parts.Namespace + ":" + parts.Group;
    RqtDefaultsRec &defaults = fDictDoc.fRqtDefaults;
    const std::string chosenTemplate = platform::toCp1252(TemplateComboBox->currentText());
    const std::string storedLast = last.substr(0, std::min(last.size(), kStoredLength));
    const std::string storedTemplate = chosenTemplate.substr(0, std::min(chosenTemplate.size(), kStoredLength));
    // The comparison uses the shortened strings. Against the full text, an overlong name would
    // differ from its stored form on each OK and count as a change.
    if (defaults.LastNamespaceAndGroup != storedLast || defaults.LastTemplate != storedTemplate) {
        defaults.LastNamespaceAndGroup = storedLast;
        defaults.LastTemplate = storedTemplate;
        // The new defaults are set in a team document too, but there they don't raise the change
        // count.
        if (!fDictDoc.IsTeamDocument())
            fDictDoc.BumpChangeCount();
    }
    // With text in the Definition the template row is hidden, and the request gets an empty
    // template whatever the box holds.
    fRequest.Template = TemplateComboBox->isVisibleTo(this) || !fRequest.DefinitionHasText ? chosenTemplate
                                                                                           : std::string();
    fRequest.OnNew = EntryNameDialogOnNewCheckBox->isChecked();
    fRequest.Defaults = EntryNameDialogDefaultsCheckBox->isChecked();
}

// The request holds the user's answers when this returns true; on false its parts, template and
// options are unchanged.
bool AskEntryNameDialog(TRqtDoc &document, EntryNameRequest &request)
{
    TEntryNameDlg dialog(document, request);
    return dialog.exec() == QDialog::Accepted;
}
