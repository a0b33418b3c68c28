#include "entrydialogs/ada/AdaClassPage.h"

#include "dictionary/composition/AdaCodeSections.h"
#include "dictionary/composition/MemberLists.h"
#include "dictionary/details/DetailFields.h"
#include "dictionary/details/EntryDetails.h"
#include "dictionary/details/KeepDetailBuffers.h"
#include "dictionary/document/EntrySections.h"
#include "dictionary/document/TDictDoc.h"
#include "entrydialogs/ada/AdaDialogSupport.h"
#include "entrydialogs/classdialogs/ClassDialogTexts.h"
#include "entrydialogs/pickers/TypePickers.h"
#include "runtime/records/NameList.h"
#include "dicttools/ada/AdaClassKinds.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QTabWidget>

using namespace adadialogs;
namespace df = detailfield;

namespace {

constexpr std::int16_t kClassKind = 102;
constexpr std::uint32_t kRelationKind = 0x4;
constexpr const char *kParametersPrompt = "Click here to define Generic parameters";

// The kinds as the list shows them and as they are stored.
using KindItem = AdaClassKindName;
constexpr const auto &kKinds = kAdaClassKinds;
constexpr const char *kProperties[] = {"Undefined", "Static",  "Virtual",   "Friend",  "Abstract",
                                       "Leaf",      "Private", "Container", "External"};

bool sameIgnoringCase(const std::string &a, const std::string &b)
{
    return QString::fromLatin1(a.c_str()).compare(QString::fromLatin1(b.c_str()), Qt::CaseInsensitive) == 0;
}

std::string lower(std::string text)
{
    for (char &c : text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return text;
}

void hidePage(TEditClassDlog &dialog, std::int16_t kind)
{
    QWidget *page = dialog.Page(kind).Page;
    const int index = dialog.PageControl->indexOf(page);
    if (index >= 0)
        dialog.PageControl->setTabVisible(index, false);
}

std::string showable(std::string text)
{
    for (char &c : text)
        if (c == '\r')
            c = '\n';
    return text;
}

} // namespace

void AdaClassPage::Build(TEditClassDlog &dialog, QWidget *box)
{
    fDialog = &dialog;
    auto *grid = new QGridLayout(box);
    grid->setContentsMargins(0, 0, 0, 0);
    int row = 0;
    const auto add = [&](const char *labelName, const char *caption, QWidget *field) {
        auto *label = new QLabel(caption, box);
        label->setObjectName(labelName);
        grid->addWidget(label, row, 0);
        grid->addWidget(field, row, 1);
        ++row;
        return label;
    };
    PackageNameEdit = new QLineEdit(box);
    PackageNameEdit->setObjectName("PackageNameEdit");
    PackageNameEdit->setMaxLength(225);
    add("PackageNameLabel", "Package Name:", PackageNameEdit);
    ClassNameEdit = new QLineEdit(box);
    ClassNameEdit->setObjectName("ClassNameEdit");
    ClassNameEdit->setReadOnly(true);
    ClassNameLabel = add("ClassNameLabel", "Record Name:", ClassNameEdit);
    TypeListBox = new QComboBox(box);
    TypeListBox->setObjectName("TypeListBox");
    for (const KindItem &item : kKinds)
        TypeListBox->addItem(item.shown);
    TypeListBox->setEnabled(false);
    add("TypeLabel", "Class Kind:", TypeListBox);
    PropertyListBox = new QComboBox(box);
    PropertyListBox->setObjectName("PropertyListBox");
    for (const char *item : kProperties)
        PropertyListBox->addItem(item);
    PropertyListBox->setEnabled(false);
    add("PropertyLabel", "Class Property:", PropertyListBox);
    PositionComboBox = new QComboBox(box);
    PositionComboBox->setObjectName("PositionComboBox");
    PositionComboBox->setEditable(true);
    PositionComboBox->setInsertPolicy(QComboBox::NoInsert);
    PositionLabel = add("PositionLabel", "Position After:", PositionComboBox);
    grid->setColumnStretch(1, 1);
}

void AdaClassPage::Init(TEditClassDlog &dialog, TDataDoc &document, std::int32_t classID)
{
    fDialog = &dialog;
    fDocument = &document;
    fID = classID;
    KeepDetailBuffers keep(document);
    ParseEntryDetails(document, classID);
    fAccess = document.GetDetailValue(df::Access);
    fReference = document.GetDetailValue(df::Reference);
    PositionComboBox->setEditText(ToQ(document.GetDetailValue(df::When)));
    const std::string kind = document.GetDetailValue(df::Constraint);
    const std::string property = document.GetDetailValue(df::Property);

    dialog.ParametersLabel->setVisible(true);
    dialog.ParametersEdit->setVisible(true);
    dialog.ParametersEdit->setReadOnly(true);
    dialog.ParametersEdit->setText(kParametersPrompt);
    dialog.ParametersEdit->installEventFilter(this);
    bool found = false;
    fGenericParameters = GetEntrySection(document, classID, "GenericParametersCode", found);
    const auto hideParameters = [&dialog] {
        dialog.ParametersLabel->setVisible(false);
        dialog.ParametersEdit->setVisible(false);
    };
    const auto hideRecordName = [this] {
        ClassNameLabel->setVisible(false);
        ClassNameEdit->setVisible(false);
    };
    bool openOnClassPage = false;
    if (kind == "Simple" || kind == "Utility")
        hideParameters();
    if (kind == "Actual Parameterized") {
        hidePage(dialog, classdialogs::kAttributeKind);
        hidePage(dialog, classdialogs::kOperationKind);
        hideRecordName();
        for (QWidget *w :
             std::initializer_list<QWidget *>{dialog.SectionTabControl, dialog.SectionLabel, dialog.SectionEdit})
            w->setVisible(false);
        openOnClassPage = true;
    }
    if (kind == "Interface") {
        hidePage(dialog, classdialogs::kOperationKind);
        hideRecordName();
        hideParameters();
    }
    if (property == "Virtual" || property == "External") {
        hidePage(dialog, classdialogs::kAttributeKind);
        hidePage(dialog, classdialogs::kOperationKind);
        openOnClassPage = true;
    }

    PackageNameEdit->setText(ToQ(document.GetDetailValue(df::Alias)));
    ClassNameEdit->setText(ToQ(document.GetDetailValue(df::Physical)));
    int kindIndex = 0;
    for (int i = 0; i < static_cast<int>(std::size(kKinds)); ++i)
        if (sameIgnoringCase(kind, kKinds[i].shown))
            kindIndex = i;
    TypeListBox->setCurrentIndex(kindIndex);
    int propertyIndex = 0;
    for (int i = 0; i < static_cast<int>(std::size(kProperties)); ++i)
        if (sameIgnoringCase(property, kProperties[i]))
            propertyIndex = i;
    PropertyListBox->setCurrentIndex(propertyIndex);

    // Notes: the class's code sections, when the dictionary divides notes into them.
    fDivided = AdaCodeSectionsEnabled(document);
    if (fDivided) {
        const std::string notes = GetEntrySection(document, classID, "Notes", found);
        document.fAdaSectionBuffers.fill({});
        if (found)
            ReadAdaCodeSections(document, notes, kClassKind, true);
        else
            ReadAdaCodeSections(document, ReplaceChar(FromQ(dialog.Memo->toPlainText()), '\n', '\r'), kClassKind, true);
        fSections = document.fAdaSectionBuffers;
        dialog.Memo->setPlainText(ToQ(showable(AdaCodeSectionsText(document, kClassKind, true))));
    }
    FillPositionAfterList();
    connect(dialog.PageControl, &QTabWidget::currentChanged, this, [this](int) {
        if (fDialog && fDialog->PageControl->currentWidget() == fDialog->ClassPage)
            FillPositionAfterList();
    });
    if (openOnClassPage)
        dialog.PageControl->setCurrentWidget(dialog.ClassPage);
}

void AdaClassPage::FillPositionAfterList()
{
    if (!fDocument || !fDialog)
        return;
    TDataDoc &doc = *fDocument;
    KeepDetailBuffers keep(doc);
    const std::string className = EntryName(doc, fID);
    std::string container;
    std::string exportKey;
    for (std::int32_t id = 1; id <= doc.MaxID(); ++id) {
        const TDDEntry *entry = doc.EntryAt(id);
        if (!entry || (static_cast<std::uint32_t>(entry->Type) & kRelationKind) == 0)
            continue;
        const std::string object1 = GetEntryDetailValue(doc, id, df::Object1);
        const std::string object2 = doc.GetDetailValue(df::Object2);
        const std::string relation1 = doc.GetDetailValue(df::Relation1);
        const std::string relation2 = doc.GetDetailValue(df::Relation2);
        if (object1 == className && relation2 == "Aggregation-Value" && !object2.empty()) {
            container = object2;
            exportKey = lower(doc.GetDetailValue(df::Export2));
        } else if (object2 == className && relation1 == "Aggregation-Value" && !object1.empty()) {
            container = object1;
            exportKey = lower(doc.GetDetailValue(df::Export1));
        }
    }
    const QString kept = PositionComboBox->currentText();
    PositionComboBox->clear();
    PositionComboBox->setEditText(kept);
    const std::int32_t containerID = container.empty() ? 0 : doc.FindEntryID(container);
    PositionLabel->setVisible(containerID != 0);
    PositionComboBox->setVisible(containerID != 0);
    if (containerID == 0)
        return;
    const TDDEntry *owner = doc.EntryAt(containerID);
    bool hasState = false;
    for (const std::string &name : ParseAttributeNames(owner->Composition, false, false)) {
        const std::int32_t id = doc.FindEntryID(container + "'" + name);
        if (id == 0)
            continue;
        const std::string constraint = GetEntryDetailValue(doc, id, df::Constraint);
        const std::string access = doc.GetDetailValue(df::Access);
        if (constraint == "State")
            hasState = true;
        else if (constraint != "Exception" && access == exportKey)
            PositionComboBox->addItem(ToQ(name));
    }
    if (hasState)
        PositionComboBox->addItem(ToQ(GetEntryDetailValue(doc, containerID, df::Physical)));
    for (const std::string &name : ParseOperationNames(owner->Definition, false)) {
        const std::int32_t id = doc.FindEntryID(container + "." + name);
        if (id != 0 && GetEntryDetailValue(doc, id, df::Access) == exportKey)
            PositionComboBox->addItem(ToQ(name));
    }
    PositionComboBox->setEditText(kept);
}

void AdaClassPage::EditGenericParameters()
{
    if (const std::optional<std::string> edited = ::EditGenericParameters(fGenericParameters))
        fGenericParameters = *edited;
}

bool AdaClassPage::eventFilter(QObject *watched, QEvent *event)
{
    if (fDialog && watched == fDialog->ParametersEdit && event->type() == QEvent::MouseButtonPress) {
        EditGenericParameters();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

void AdaClassPage::Done(TEditClassDlog & /*dialog*/, TDataDoc &document, std::int32_t classID)
{
    document.SetDetailValue(df::When, FromQ(PositionComboBox->currentText()));
    document.SetDetailValue(df::Access, fAccess);
    document.SetDetailValue(df::Reference, fReference);
    document.SetDetailValue(df::Alias, FromQ(PackageNameEdit->text()));
    document.SetDetailValue(df::Physical, FromQ(ClassNameEdit->text()));
    const int kind = TypeListBox->currentIndex();
    if (kind >= 0 && kind < static_cast<int>(std::size(kKinds)))
        document.SetDetailValue(df::Constraint, kKinds[kind].stored);
    if (PropertyListBox->currentIndex() >= 0)
        document.SetDetailValue(df::Property, FromQ(PropertyListBox->currentText()));
    SetEntrySection(document, classID, "GenericParametersCode", fGenericParameters, false);
}

bool AdaClassPage::StoreNotes(TDataDoc &document, std::int32_t classID, const std::string &text)
{
    if (!fDivided)
        return false;
    document.fAdaSectionBuffers = fSections;
    ReadAdaCodeSections(document, text, kClassKind, false);
    fSections = document.fAdaSectionBuffers;
    StoreAdaCodeSections(document, classID, kClassKind);
    return true;
}
