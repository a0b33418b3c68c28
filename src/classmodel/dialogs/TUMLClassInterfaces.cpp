// The "Interfaces" page and the port editor of the UML class dialog.

#include "classmodel/dialogs/ClassInterfaceEdits.h"
#include "classmodel/dialogs/TUMLClassAttributes.h"

#include "classmodel/dialogs/ERDPropertyHost.h"
#include "diagram/services/DiagramEditServices.h"
#include "app/core/AppGlobals.h"
#include "app/core/TApp.h"
#include "app/core/TCommand.h"
#include "dictionary/composition/CompositionParser.h"
#include "dictionary/commands/DetailDispatch.h"
#include "dictionary/current/EntryCombos.h"
#include "dictionary/form/EntryFormCommands.h"
#include "dictionary/model/TDDEntry.h"
#include "dictionary/document/TDictDoc.h"
#include "platform/CodePage.h"
#include "runtime/messages/MsgB.h"
#include "runtime/records/NameList.h"
#include "shapes/classes/TEntity.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

namespace {

constexpr std::int16_t kInterfaceEntryKind = 107;
constexpr MessageNumber kDeleteInterfaceEntry = 2679;

// Gives the row's text in code page 1252, the encoding in which this file keeps names and compares
// them. A null item yields an empty string, so the result of item(row) can be passed in unchecked.
std::string itemText(const QListWidgetItem *item)
{
    return item ? platform::toCp1252(item->text()) : std::string();
}

} // namespace

// Interfaces -------------------------------------------------------------------------------------

void TUMLClassAttributes::fillInterfaces()
{
    InterfaceListBox->clear();
    // The stored count is clamped to 0..kMaxInterfaces before it drives the index into Items, so a
    // negative count lists nothing. Row i of the list is Items[i]; the handlers below rely on that
    // match when they use the current row as an index.
    const std::int16_t count = std::clamp<std::int16_t>(fNewInterfaces->NumInterface, 0, kMaxInterfaces);
    for (std::int16_t i = 0; i < count; ++i)
        InterfaceListBox->addItem(platform::fromCp1252(fNewInterfaces->Items[static_cast<std::size_t>(i)].Name));
    InterfaceComboBox->clear();
    FillEntryNameList(entrykind::Interface, InterfaceComboBox);
    // The row is cleared before the rule runs, so the page opens with a blank combo text and both
    // buttons disabled.
    InterfaceListBox->setCurrentRow(-1);
    interfaceSelectionRule();
    fDropDownSelection = false;
}

// Brings the combo text and the Remove and Define buttons into line with the current list row. It
// overwrites whatever was typed in the combo box, so callers must have read that text before they
// call it.
void TUMLClassAttributes::interfaceSelectionRule()
{
    const QListWidgetItem *selected = InterfaceListBox->currentRow() >= 0 ? InterfaceListBox->currentItem() : nullptr;
    InterfaceComboBox->setEditText(selected ? selected->text() : QString());
    RemoveInterfaceBtn->setEnabled(selected != nullptr);
    DefineBtn->setEnabled(selected != nullptr);
}

void TUMLClassAttributes::InterfaceListBoxClick()
{
    interfaceSelectionRule();
}

// Appends when no row is current and renames when one is. With three interfaces listed, row -1
// adds a fourth, while row 1 gives the second one the typed name.
void TUMLClassAttributes::AddInterfaceBtnClick()
{
    std::string name = platform::toCp1252(InterfaceComboBox->currentText());
    // The name is cleaned in place, so text that cleans down to nothing is dropped here without a
    // message, and the list and selection stay as they were.
    CleanName(name);
    if (name.empty())
        return;
    TDataDoc *dictionary = CurrentDictionary();
    const int row = InterfaceListBox->currentRow();
    if (row < 0) {
        // The list box gains its row only after the append succeeds, which keeps rows and Items in
        // step. LastError is reset once shown so that a later check does not report it again.
        if (!AppendInterface(*fNewInterfaces, name, Entity.fExtentRect)) {
            ShowLastError();
            LastError = 0;
            return;
        }
        InterfaceListBox->addItem(platform::fromCp1252(name));
        InterfaceListBox->setCurrentRow(InterfaceListBox->count() - 1);
        if (dictionary && dictionary->FindEntryID(name) == 0)
            CreateUndefinedEntries(*dictionary, {name}, kInterfaceEntryKind);
    } else if (row < fNewInterfaces->NumInterface) {
        const std::string old = itemText(InterfaceListBox->item(row));
        // The dictionary is touched only when the name really changes and the old name has an
        // entry. The hook is handed the new name first and the old name second.
        if (name != old && dictionary && dictionary->FindEntryID(old) != 0) {
            DiagramEditServices &hooks = DiagramEditHooks;
            if (hooks.ReplaceTextInEntries.Available())
                hooks.ReplaceTextInEntries(name, old);
            else
                ReportNotAvailable("Renaming the interface's dictionary entry");
        }
        InterfaceListBox->item(row)->setText(platform::fromCp1252(name));
        // The stored name is limited to 200 bytes: one of 230 bytes keeps its first 200.
        fNewInterfaces->Items[static_cast<std::size_t>(row)].Name = name.substr(0, std::min<std::size_t>(name.size(),
                                                                                                         200));
    }
    // With no current row the next click on the button appends again. If the row stayed current,
    // the next typed name would rename this interface instead.
    InterfaceListBox->setCurrentRow(-1);
    InterfaceListBox->clearSelection();
    InterfaceComboBox->setEditText(QString());
    interfaceSelectionRule();
    InterfaceComboBox->setFocus();
}

void TUMLClassAttributes::RemoveInterfaceBtnClick()
{
    const int row = InterfaceListBox->currentRow();
    if (row < 0 || row >= fNewInterfaces->NumInterface)
        return;
    // A copy is taken because the name is still needed for the dictionary lookup after
    // RemoveInterface has changed the array.
    const InterfaceItem item = fNewInterfaces->Items[static_cast<std::size_t>(row)];
    if (Host.Doc && !CollectLollipopLineEnds(*Host.Doc, Entity, item.Rect, Host.LineEndsToDetach())) {
        // The list is full: the interface stays, so no line is left pointing at a removed lollipop.
        ShowLastError();
        LastError = 0;
        return;
    }
    RemoveInterface(*fNewInterfaces, static_cast<std::int16_t>(row));
    // takeItem hands the item over to the caller, so it must be deleted here. Array and list drop
    // the same row, which keeps their numbering equal.
    delete InterfaceListBox->takeItem(row);
    // The interface's entry goes only when the user says so; its members leave every class with it.
    TDataDoc *dictionary = CurrentDictionary();
    // An id of 0 stands for no dictionary or no such entry; the question is then not asked.
    const std::int32_t id = dictionary ? dictionary->FindEntryID(item.Name) : 0;
    if (id != 0 && AskYesNo(kDeleteInterfaceEntry)) {
        // The clean-up steps run while the entry still exists: the team note uses its id and
        // DeleteClassMembers needs the entry itself. DeleteEntry must therefore stay last.
        dictionary->ClearSelectionChain();
        ClearEntryForm(*dictionary);
        dictionary->NoteEntryDeletedForTeam(id);
        if (TDDEntry *entry = dictionary->EntryAt(id))
            dictionary->DeleteClassMembers(*entry);
        dictionary->DeleteEntry(MakeEntryKey(item.Name, dictionary->fState.CaseSensitive), dictionary->fState.StartID,
                                dictionary->fState.NumberOfEntries);
        dictionary->BumpChangeCount();
    }
    InterfaceListBox->setCurrentRow(-1);
    interfaceSelectionRule();
}

void TUMLClassAttributes::DefineBtnClick()
{
    const int row = InterfaceListBox->currentRow();
    if (row < 0 || row >= fNewInterfaces->NumInterface)
        return;
    TDataDoc *dictionary = CurrentDictionary();
    const std::string name = fNewInterfaces->Items[static_cast<std::size_t>(row)].Name;
    const std::int32_t id = dictionary ? dictionary->FindEntryID(name) : 0;
    if (id == 0)
        return;
    // The class dialog edits the dictionary at once; the diagram's last command must not be
    // undone across it, so it is set aside while the dialog is open.
    std::unique_ptr<TCommand> lastCommand = App ? std::move(App->fLastCommand) : nullptr;
    const std::string shown = ShowClassDetails(*dictionary, id, true);
    // The saved command goes back whatever the dialog returned, replacing any command stored there
    // in the meantime.
    if (App)
        App->fLastCommand = std::move(lastCommand);
    // An empty result keeps the old name. The row is checked against the count once more because
    // the dialog ran since the first check.
    if (shown.empty() || row >= fNewInterfaces->NumInterface)
        return;
    fNewInterfaces->Items[static_cast<std::size_t>(row)].Name = shown;
    if (QListWidgetItem *item = InterfaceListBox->item(row))
        item->setText(platform::fromCp1252(shown));
}

void TUMLClassAttributes::InterfaceComboBoxDropDown()
{
    // Dropping the list row first makes the coming pick an addition rather than a rename of the
    // selected interface.
    InterfaceListBox->setCurrentRow(-1);
    if (InterfaceComboBox->currentIndex() < 0 && InterfaceComboBox->count() > 0)
        InterfaceComboBox->setCurrentIndex(0);
    fDropDownSelection = InterfaceComboBox->currentIndex() >= 0;
}

void TUMLClassAttributes::InterfaceComboBoxChange()
{
    // Picking an entry from the drop-down list adds it at once.
    InterfaceListBox->setCurrentRow(-1);
    fDropDownSelection = false;
    AddInterfaceBtnClick();
    // Leaving no entry current lets the next drop-down start again at the first one.
    InterfaceComboBox->setCurrentIndex(-1);
}

// Ports ------------------------------------------------------------------------------------------

void TUMLClassAttributes::fillPorts()
{
    PortListBox->clear();
    std::int16_t position = 1;
    std::string port;
    while (NextListName(position, Entity.fPortStrs, port))
        PortListBox->addItem(platform::fromCp1252(ReadPortString(port).Name));
    // Zero means that no port is in the editor, so storePortEditor has nothing to write back. Real
    // values are 1-based: list row 0 is port 1.
    fLoadedPort = 0;
    PortLocation[1]->setChecked(true); // "Top Middle"
    ChangePortClick();
    NameSideFirst->setChecked(true);
    RemovePortBtn->setEnabled(false);
}

// Writes the editor's fields back to port fLoadedPort, then blanks the name field whether or not a
// port was loaded. The location is the index of the checked button, or 0 if none is checked.
void TUMLClassAttributes::storePortEditor()
{
    if (fLoadedPort > 0 && fLoadedPort <= ListNameCount(Entity.fPortStrs)) {
        int position = 0;
        for (std::size_t i = 0; i < PortLocation.size(); ++i)
            if (PortLocation[i]->isChecked())
                position = static_cast<int>(i);
        const std::string name = platform::toCp1252(PortNameEdit->text());
        const std::string port = MakePortString(name, position, NameSideFirst->isChecked());
        SetListName(Entity.fPortStrs, static_cast<std::int16_t>(fLoadedPort), port);
        if (QListWidgetItem *item = PortListBox->item(fLoadedPort - 1))
            item->setText(platform::fromCp1252(ReadPortString(port).Name));
    }
    PortNameEdit->clear();
}

void TUMLClassAttributes::loadPort(int row)
{
    if (row < 0 || row >= ListNameCount(Entity.fPortStrs))
        return;
    fLoadedPort = row + 1;
    const PortFields fields = ReadPortString(GetListName(Entity.fPortStrs, static_cast<std::int16_t>(fLoadedPort)));
    PortNameEdit->setText(platform::fromCp1252(fields.Name));
    PortLocation[static_cast<std::size_t>(fields.Position)]->setChecked(true);
    // This reads the location buttons to choose the side captions, so it must follow the line that
    // checks one.
    ChangePortClick();
    (fields.FirstSide ? NameSideFirst : NameSideSecond)->setChecked(true);
}

void TUMLClassAttributes::PortListBoxClick()
{
    // Storing comes before loading because it still needs the previous fLoadedPort. With port 1
    // loaded, a click on row 2 saves port 1 and then loads port 3.
    storePortEditor();
    const int row = PortListBox->currentRow();
    loadPort(row);
    RemovePortBtn->setEnabled(row >= 0);
}

void TUMLClassAttributes::ChangePortClick()
{
    int position = 0;
    for (std::size_t i = 0; i < PortLocation.size(); ++i)
        if (PortLocation[i]->isChecked())
            position = static_cast<int>(i);
    const bool vertical = PortOnVerticalSide(position);
    NameSideFirst->setText(vertical ? QStringLiteral("Up") : QStringLiteral("Left"));
    NameSideSecond->setText(vertical ? QStringLiteral("Down") : QStringLiteral("Right"));
}

void TUMLClassAttributes::AddPortBtnClick()
{
    if (PortNameEdit->text().isEmpty()) {
        CustomMessage = "Empty Port Name";
        LastError = kCustomMessage;
        ShowLastError();
        LastError = 0;
        return;
    }
    const int row = PortListBox->currentRow();
    if (row < 0) {
        const std::string name = platform::toCp1252(PortNameEdit->text());
        AddListName(Entity.fPortStrs, name);
        PortListBox->addItem(PortNameEdit->text());
        // The new name is last in the list, so the count is its number: after two existing ports
        // it is 3. storePortEditor then replaces the bare name with the full string holding
        // location and side.
        fLoadedPort = ListNameCount(Entity.fPortStrs);
    } else {
        fLoadedPort = row + 1;
    }
    storePortEditor();
    // Without this reset, the next click in the list would write the blanked editor over the port
    // just stored.
    fLoadedPort = 0;
    PortListBox->setCurrentRow(-1);
    PortListBox->clearSelection();
    RemovePortBtn->setEnabled(false);
    Host.Redraw();
}

void TUMLClassAttributes::RemovePortBtnClick()
{
    const int row = PortListBox->currentRow();
    if (row < 0 || row >= ListNameCount(Entity.fPortStrs))
        return;
    DeleteListName(Entity.fPortStrs, static_cast<std::int16_t>(row + 1));
    delete PortListBox->takeItem(row);
    // Later ports move down by one after the deletion, so an old number could make the next store
    // overwrite a different port.
    fLoadedPort = 0;
    PortNameEdit->clear();
    PortListBox->setCurrentRow(-1);
    RemovePortBtn->setEnabled(false);
    Host.Redraw();
}
