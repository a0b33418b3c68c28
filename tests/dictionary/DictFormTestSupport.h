/*
 * Supplies a fake entry form that records calls and a fixture that binds it to a data dictionary.
 * The dictionary is given the form's address, so whatever a document command writes into the form
 * ends up in public fields that a test can read back. Tests create entries with add, bring one
 * into the form with load, and use type to play the user's input. The slots and window hooks are
 * global, so they are reset before the dictionary is made and again after it is gone.
 */
#pragma once

#include "DocumentTestSupport.h"

#include "app/documents/DocumentSlots.h"
#include "dictionary/DictionaryFormApi.h"
#include "dictionary/form/EntryFormCommands.h"
#include "dictionary/document/TDictDoc.h"
#include "dictionary/view/TDictView.h"
#include "runtime/messages/MsgB.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace dictformtest {

// A dictionary window's entry form that records what the document does with it.
class FakeForm : public DictionaryFormApi {
public:
    void HistoryDelete(const std::string &name) override { historyDeleted.push_back(name); }
    // Clears the name and texts only; the button states, histories and selected field text stay.
    // The counter lets a test tell a form that was emptied from one that was blank from the start.
    void EmptyEntryForm() override
    {
        name.clear();
        texts = {};
        ++emptied;
    }
    bool UsesTreeStructure() const override { return tree; }
    bool GetEntryFormTexts(EntryFormTexts &out) const override
    {
        // Hands out a copy and succeeds even when the texts are blank.
        out = texts;
        return true;
    }
    std::string NameText() const override { return name; }
    void SetNameText(const std::string &text) override { name = text; }
    void SetEntryFormTexts(const EntryFormTexts &shown) override { texts = shown; }
    void SetSaveEnabled(bool enabled) override { saveEnabled = enabled; }
    void SetDeleteEnabled(bool enabled) override { deleteEnabled = enabled; }
    void FocusNameField() override { ++nameFocused; }
    void ScrollFieldsToTop() override {}
    void HistoryAdd(const std::string &added) override { history.push_back(added); }
    void DoEntryNameBtnClick() override { ++nameDialogs; }
    void BringToFront() override { ++broughtToFront; }
    EditFieldState ActiveEditField() const override { return field; }
    std::optional<std::string> SelectedEntryFieldText() const override { return selectedFieldText; }
    void RunEditCommand(CommandNumber number) override { editCommands.push_back(number); }

    // The user types into the form.
    void type(const std::string &entryName, const std::string &definition = {}, const std::string &composition = {},
              const std::string &references = {})
    {
        // Writes the fields directly, so no setter runs. An argument left out blanks its text
        // instead of keeping the earlier one.
        name = entryName;
        texts.Definition = definition;
        texts.Composition = composition;
        texts.References = references;
    }

    std::string name;
    EntryFormTexts texts;
    bool tree = true;
    bool saveEnabled = false;
    bool deleteEnabled = false;
    int nameFocused = 0;
    int nameDialogs = 0;
    int emptied = 0;
    int broughtToFront = 0;
    std::vector<std::string> history;
    std::vector<std::string> historyDeleted;
    EditFieldState field;
    // The selection of the focused Composition or Definition field; none: another control.
    std::optional<std::string> selectedFieldText;
    std::vector<CommandNumber> editCommands;
};

// A data dictionary bound to a fake form and made the current dictionary, with a file folder and
// a message box script.
class DictFormFixture : public doctest::DocumentFixture {
protected:
    void SetUp() override
    {
        DocumentFixture::SetUp();
        ResetDocumentSlots();
        ResetDictionaryWindowHooks();
        Interactive = true;
        doc = makeDictionary("MDIC");
    }
    void TearDown() override
    {
        SetEntryScopeAsker(nullptr);
        // The dictionary has to go while its slot and the form still exist; the form is a fixture
        // member and outlives TearDown.
        doc.reset();
        ResetDocumentSlots();
        ResetDictionaryWindowHooks();
        DocumentFixture::TearDown();
    }

    // Every dictionary made here shares the one form. With current false it gets the defaults and
    // the form but takes no document slot.
    std::unique_ptr<TDataDoc> makeDictionary(const std::string &type, bool current = true)
    {
        auto made = std::make_unique<TDataDoc>(type);
        made->SetNewDocumentDefaults();
        made->SetWindowApi(&form);
        if (current) {
            FindFreeDictionarySlot();
            made->InitDocRef();
        }
        return made;
    }

    TDDEntry *add(const std::string &name, std::uint32_t type = 0, const std::string &definition = {},
                  const std::string &composition = {})
    {
        TDDEntry *e = doc->AddEntry(name);
        e->Type = static_cast<std::int32_t>(type);
        e->Definition = definition;
        e->Composition = composition;
        // AddEntry ran before the type was known, so the visibility is worked out again once the
        // fields are in.
        doc->UpdateEntryVisibility(e->ID);
        return e;
    }

    // Selects the entry alone and loads it into the form.
    void load(const std::string &name)
    {
        doc->ClearSelectionChain();
        // The name must belong to an entry, since FindEntryID gives 0 for an unknown one.
        doc->AddToSelection(doc->FindEntryID(name));
        DoEntryCommand(*doc, kEntryLoadCommand);
    }

    // Declared before doc, so that doc, which was given this address, is destroyed first.
    FakeForm form;
    std::unique_ptr<TDataDoc> doc;
};

} // namespace dictformtest
