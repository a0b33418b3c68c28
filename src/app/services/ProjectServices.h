#pragma once

#include "app/services/ServiceSlot.h"
#include "runtime/QvTypes.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class QWidget;
class TDocument;

// The diagram settings a generated document gets from the New Project dialog's choices, named
// by their XML keys; a setting left unset keeps the document's own value.
struct GeneratedDocumentSettings {
    std::int16_t Method = 0; // 0: keep
    std::vector<std::pair<std::string, int>> Settings;
};

// What projects need of the document kinds and of the frame, registered by the parts that own
// them. A slot that is not registered makes the command that needs it say so.
struct ProjectServices {
    // Puts a project path on top of the recent projects and writes the options.
    ServiceSlot<void(const std::string &path)> AddReopenProject;
    // Opens a document file as the given FileTypeCode (the frame's open by type).
    ServiceSlot<void(const std::string &path, const std::string &type, bool readOnly)> OpenOldByType;
    // Makes a new untitled document of the type (the kind's New command); nil when it failed.
    ServiceSlot<TDocument *(const std::string &type)> NewDocument;
    // Chooses the current dictionary and requirement document for a diagram document.
    ServiceSlot<void(TDocument *document)> SetActiveDDandRqt;

    // New Project: the dictionary and requirement settings and the cross references.
    ServiceSlot<void(TDocument *document, bool caseSensitive)> SetCaseSensitive;
    // Language code; data models switch the SQL checks on, no class models the operation checks off.
    ServiceSlot<void(TDocument *dictionary, std::int16_t language, bool dataModels, bool classModels)>
        ConfigureNewDictionary;
    ServiceSlot<void(TDocument *holder, const std::string &fileName, const std::string &type)> AddDocRef;
    ServiceSlot<void(TDocument *document, const GeneratedDocumentSettings &settings)> ApplyDocumentSettings;
};

extern ProjectServices ProjectHooks;
