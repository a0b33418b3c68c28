/*
 * Refills entry-name boxes from the current dictionary and ties the dictionary button to whether
 * that dictionary references the document.
 */
#include "diagram/properties/DialogNameLists.h"

#include "diagram/properties/PropertyDialogParts.h"
#include "diagram/model/TMultiDoc.h"
#include "diagram/services/DiagramEditServices.h"

#include <QComboBox>
#include <QPushButton>

void FillEntryNameBox(QComboBox *box, std::uint32_t kindMask)
{
    // Clearing an editable box wipes its text, and the first item added becomes current, so the
    // typed text is saved here and put back last.
    const QString typed = box->currentText();
    box->blockSignals(true);
    box->clear();
    if (kindMask != 0 && DiagramEditHooks.EntryNamesOfKinds.Available())
        for (const std::string &name : DiagramEditHooks.EntryNamesOfKinds(static_cast<std::int32_t>(kindMask)))
            box->addItem(ToDisplay(name));
    box->setEditText(typed);
    box->blockSignals(false);
}

bool DocumentInDictionary(TMultiDoc *document)
{
    return document && CurrentDictionaryReferences(*document);
}

void EnableDictionaryButton(QPushButton *button, TMultiDoc *document)
{
    button->setEnabled(DocumentInDictionary(document));
}
