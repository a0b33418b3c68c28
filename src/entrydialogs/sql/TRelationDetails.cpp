/*
 * Edits a foreign key as two strings of the form ENTITY(COL1,COL2), one for each end, plus a free
 * text of actions. The constructor builds the controls on the inherited page; LoadGeneral splits
 * each string into an entity box and a column combo, and StoreGeneral joins them again. While an
 * entity name is typed, the combo belonging to it gets new offers but keeps its own text. The
 * lookups need the inherited fDocument, which the edit handlers test for null and the load and
 * store methods take for granted.
 */
#include "entrydialogs/sql/TRelationDetails.h"

#include "dictionary/composition/MemberLists.h"
#include "dictionary/details/DetailFields.h"
#include "dictionary/details/EntryDetails.h"
#include "dictionary/details/KeepDetailBuffers.h"
#include "dictionary/details/ProposedDetails.h"
#include "dictionary/document/EntrySections.h"
#include "dictionary/document/TDictDoc.h"
#include "entrydialogs/sql/SQLDetailSupport.h"
#include "runtime/text/CharClasses.h"
#include "runtime/text/DelimitedFields.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>

using namespace sqldetail;

namespace {

constexpr std::size_t kValueLength = 250;
constexpr std::size_t kNameLength = 200;

QComboBox *typedCombo(QWidget *parent, const char *objectName)
{
    auto *combo = new QComboBox(parent);
    combo->setObjectName(objectName);
    combo->setEditable(true);
    // Enter in the combo must not add the typed list to the offers, which are to hold column names
    // of the entity only.
    combo->setInsertPolicy(QComboBox::NoInsert);
    // lineEdit() is null until the combo has been made editable, so this has to follow
    // setEditable.
    combo->lineEdit()->setMaxLength(int(kValueLength));
    return combo;
}

// Sets a combo box's offers, keeping its text.
void offer(QComboBox *combo, const std::vector<std::string> &items)
{
    // Saved before the list changes: clear() empties the edit text of an editable combo, and the
    // first item added to an empty one becomes current and would fill it.
    const QString text = combo->currentText();
    combo->clear();
    for (const std::string &item : items)
        combo->addItem(toQ(item));
    combo->setEditText(text);
}

} // namespace

std::string FilterColumnList(const std::string &typed)
{
    std::string list;
    // The list "ID, LINE NO" becomes "ID,LINENO": a blank inside a name joins its halves and does
    // not separate them. Commas are kept as typed, so "A,,B" keeps its empty place. The cast keeps
    // characters above 127 from reaching the test as negative numbers.
    for (const char c : typed)
        if (c == ',' || IsNameChar(static_cast<unsigned char>(c)))
            list += c;
    return list;
}

TRelationDetails::TRelationDetails(QWidget *parent) : TMemberDetailDlg(parent)
{
    setObjectName("TRelationDetails");
    Setup setup;
    setup.captionPrefix = "Relation Details: ";
    setup.notes = kNoNotesTemplate;
    setup.markOwner = false;
    setup.stereotype = false;
    setup.dataType = false;
    setup.description = false;
    setup.notesOptions = false;
    setup.focusOnGeneral = false;
    Configure(setup);
    HideStepping();
    PopupMenu1->setObjectName("PopupMenu2");
    setWindowTitle("Relation Details");

    ReferencedEntityEdit = AddLineField("ReferencedEntityEdit", "Referenced Entity:", int(kNameLength));
    QGridLayout *grid = GeneralGrid();
    int row = NextGeneralRow();
    auto *keysLabel = new QLabel("Candidate Keys:", General);
    keysLabel->setObjectName("CandidateKeysLabel");
    CandidateKeysComboBox = typedCombo(General, "CandidateKeysComboBox");
    grid->addWidget(keysLabel, row, 0);
    grid->addWidget(CandidateKeysComboBox, row, 1, 1, 2);
    DependentEntityEdit = AddLineField("DependentEntityEdit", "Dependent Entity:", int(kNameLength));
    row = NextGeneralRow();
    auto *attrsLabel = new QLabel("Referential Attributes:", General);
    attrsLabel->setObjectName("ReferentialAttributesLabel");
    ReferentialAttributesComboBox = typedCombo(General, "ReferentialAttributesComboBox");
    grid->addWidget(attrsLabel, row, 0);
    grid->addWidget(ReferentialAttributesComboBox, row, 1, 1, 2);
    row = NextGeneralRow();
    auto *codeLabel = new QLabel("Referential Actions:", General);
    codeLabel->setObjectName("CodeLabel");
    grid->addWidget(codeLabel, row, 0, 1, 3);
    row = NextGeneralRow();
    CodeMemo = new QPlainTextEdit(General);
    CodeMemo->setObjectName("CodeMemo");
    CodeMemo->setMinimumHeight(140);
    grid->addWidget(CodeMemo, row, 0, 1, 3);
    AttachEditMenu(CodeMemo, "CodePopupMenu", true);

    // textEdited is emitted for typing only, not when code sets the text. LoadGeneral therefore
    // has to refresh both offer lists itself.
    connect(ReferencedEntityEdit, &QLineEdit::textEdited, this, &TRelationDetails::ReferencedEntityEditChange);
    connect(DependentEntityEdit, &QLineEdit::textEdited, this, &TRelationDetails::DependentEntityEditChange);
    resize(520, 460);
}

void TRelationDetails::UpdateUniqueKeyAttrList(const std::string &Name, QComboBox *ComboBox)
{
    std::vector<std::string> offers;
    TDataDoc &doc = *fDocument;
    // The name is cut to the length the entity boxes accept, so a longer name from another caller
    // is looked up by its first 200 characters.
    const std::int32_t id = doc.FindEntryID(cutTo(Name, kNameLength));
    // With no entry for the name the vector stays empty, and offer still runs below. The combo
    // then loses the columns of the entity named before, which happens at many keystrokes while a
    // name is half typed.
    if (const TDDEntry *entity = doc.EntryAt(id)) {
        const std::string composition = entity->Composition;
        // Reading the columns' AltKey parses their details: the relation's own are kept.
        KeepDetailBuffers keep(doc);
        // Carries a "*" over to the next column and no further. From the items "*", "@", "ID",
        // "NAME", the star sets it, "@" is skipped without clearing it, and ID is offered; it is
        // then cleared, so NAME is offered only if it has an AltKey.
        bool primary = false;
        for (const std::string &item : ParseAttributeNames(composition, true, true)) {
            if (item == "*") {
                primary = true;
                continue;
            }
            if (item == "@")
                continue;
            bool offered = primary;
            if (!offered) {
                const std::int32_t column = doc.FindEntryID(item);
                // The ID is tested first, so a column without an entry of its own is never asked
                // for details; it can still be offered through a "*".
                offered = column != 0 && !GetEntryDetailValue(doc, column, detailfield::AltKey).empty();
            }
            if (offered)
                offers.push_back(MemberOf(item));
            primary = false;
        }
    }
    offer(ComboBox, offers);
}

// Reads only the composition and no column details, so it needs no KeepDetailBuffers. The loop has
// no test for the "*" and "@" marks and relies on the false passed to the parser, where the key
// list passes true.
void TRelationDetails::UpdateAttrList(const std::string &Name, QComboBox *ComboBox)
{
    std::vector<std::string> offers;
    const TDataDoc &doc = *fDocument;
    if (const TDDEntry *entity = doc.EntryAt(doc.FindEntryID(cutTo(Name, kNameLength))))
        for (const std::string &item : ParseAttributeNames(entity->Composition, false, true))
            offers.push_back(MemberOf(item));
    offer(ComboBox, offers);
}

void TRelationDetails::ReferencedEntityEditChange()
{
    if (fDocument)
        UpdateUniqueKeyAttrList(Text(ReferencedEntityEdit), CandidateKeysComboBox);
}

void TRelationDetails::DependentEntityEditChange()
{
    if (fDocument)
        UpdateAttrList(Text(DependentEntityEdit), ReferentialAttributesComboBox);
}

void TRelationDetails::LoadGeneral()
{
    std::string parentDetail = Detail(detailfield::Parent);
    std::string childDetail = Detail(detailfield::Child);
    // Empty details show what the command that opened the dialog proposes (the tables and columns
    // of the relationship as drawn); OK stores them, Cancel leaves the entry as it was.
    std::string parts[4];
    SplitNameAndArguments(parentDetail, parts[0], parts[1]);
    SplitNameAndArguments(childDetail, parts[2], parts[3]);
    // Tests the split parts because StoreGeneral writes "()" for blank boxes, which is not an
    // empty string. A single filled part is enough to keep the stored pair, so a stored parent is
    // never combined with a proposed child.
    if (parts[0].empty() && parts[1].empty() && parts[2].empty() && parts[3].empty()) {
        const std::string proposedParent = ProposedEntryDetail(*fDocument, fID, detailfield::Parent);
        const std::string proposedChild = ProposedEntryDetail(*fDocument, fID, detailfield::Child);
        if (!proposedParent.empty() || !proposedChild.empty()) {
            // Both ends are taken over together, even if one proposal is empty; nothing is lost,
            // as all stored parts were empty.
            parentDetail = proposedParent;
            childDetail = proposedChild;
        }
    }
    std::string name;
    std::string list;
    SplitNameAndArguments(parentDetail, name, list);
    SetText(ReferencedEntityEdit, name);
    SetText(CandidateKeysComboBox, list);
    std::string childName;
    std::string childList;
    SplitNameAndArguments(childDetail, childName, childList);
    SetText(DependentEntityEdit, childName);
    SetText(ReferentialAttributesComboBox, childList);
    // The combos already hold their lists here, and offer puts the text back after changing the
    // items, so stored columns stay visible even when the entity is unknown.
    UpdateUniqueKeyAttrList(name, CandidateKeysComboBox);
    UpdateAttrList(childName, ReferentialAttributesComboBox);
    bool found = false;
    SetBoxText(CodeMemo, GetEntrySection(*fDocument, fID, "ActionCode", found));
}

void TRelationDetails::StoreGeneral()
{
    // The entity ORDERS with the list "ID, LINE" is stored as "ORDERS(ID,LINE)". The parentheses
    // are written for a blank list too, and only the list is filtered, not the entity name.
    SetDetail(detailfield::Parent,
              Text(ReferencedEntityEdit) + "(" + FilterColumnList(Text(CandidateKeysComboBox)) + ")");
    SetDetail(detailfield::Child,
              Text(DependentEntityEdit) + "(" + FilterColumnList(Text(ReferentialAttributesComboBox)) + ")");
}

void TRelationDetails::WriteSections(TDataDoc &document)
{
    // The text goes to the document passed in, not to fDocument.
    SetEntrySection(document, fID, "ActionCode", BoxText(CodeMemo), true);
}
