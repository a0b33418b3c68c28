#pragma once

#include "app/services/NotAvailable.h"
#include "platform/FilePath.h"
#include "runtime/records/QvTypes.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class QWidget;
class TDocument;

// What projects need of the document kinds and of the frame that concerns no one document,
// registered by the parts that own them. A slot that is not registered makes the command that
// needs it say so. What New Project asks of the documents it makes (case rule, settings,
// dictionary language, cross references) goes through their DiagramDocumentApi,
// DictionaryDocumentApi and EntryDocumentApi.
struct ProjectServices {
    // Puts a project path on top of the recent projects and writes the options.
    ServiceSlot<void(const platform::FilePath &path)> AddReopenProject;
    // Opens a document file as the given FileTypeCode (the frame's open by type).
    ServiceSlot<void(const platform::FilePath &path, const std::string &type, bool readOnly)> OpenOldByType;
    // Makes a new untitled document of the type (the kind's New command); nil when it failed.
    ServiceSlot<TDocument *(const std::string &type)> NewDocument;
    // True when NewDocument can make a document of the type in this build. Unregistered, every
    // kind is offered and NewDocument decides.
    ServiceSlot<bool(const std::string &type)> CanMakeDocument;
    // Chooses the current dictionary and requirement document for a diagram document.
    ServiceSlot<void(TDocument *document)> SetActiveDDandRqt;
};

extern ProjectServices ProjectHooks;
