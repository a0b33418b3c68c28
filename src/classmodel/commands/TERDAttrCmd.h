#pragma once

#include "classmodel/dialogs/ERDPropertyHost.h"
#include "diagram/commands/TAttrCmd.h"

#include <functional>

class QDialog;
class TConnection;
class TERDDoc;
class TERDView;
class TEntity;

// The properties command of class and data models (Properties 855, Presentation 893). It opens
// the dialog that fits the shape, the document's notation and the current language, keeps the
// values before and after it, and undoes and redoes them exactly. On commit an edited
// connection's heads and style become the document's defaults for the next connection drawn, and
// the line ends the UML class dialog listed leave the class. Dialogs built elsewhere (captions,
// symbols, drawn lines, subdiagrams, paths) are the framework's.
class TERDAttrCmd : public TAttrCmd {
public:
    TERDAttrCmd(CommandNumber number, TERDView &view);
    ~TERDAttrCmd() override;

    void Doit() override;
    void Undoit() override;
    void Redoit() override;
    void Commit() override;

    // The dialogs' view of this command.
    class Host : public ERDPropertyHost {
    public:
        explicit Host(TERDAttrCmd &command) : fCommand(command) {}
        bool ChooseStereotype(std::string &stereotype) override;
        void PlaceRoleTexts(TConnection &connection) override;
        void SyncDictionaryEntry() override;
        std::int16_t AskRenameScope(bool newNameUsed, bool oldNameUsed) override;
        void RenameSameNamedShapes() override;
        void Redraw() override;
        std::int16_t NextStructureNumber() override;
        bool WriteStructure(const std::string &name, std::int16_t type, bool typeChanged) override;
        std::int16_t StructureType() const override;
        std::string StructureName() const override;
        void ReattachLines(TDgmShape &node) override;
        void SetExplosion(TDgmShape &node, std::int16_t kind, std::int16_t target) override;
        void RequestDetails() override;
        void RequestPresentation() override;
        void RefreshClassMembers() override;
        DetachList &LineEndsToDetach() override { return fCommand.Detach; }

    private:
        void shareNames();

        TERDAttrCmd &fCommand;
    };

    TERDView &fERDView;
    TERDDoc &fERDDoc;
    Host fHost{*this};
    DetachList Detach;
    // The dialog's entry synchronisation already took the requirement references and path links
    // to the renamed object along.
    bool RenameFollowed = false;

private:
    // Opens the shape's dialog; false when none was shown.
    bool openDialog(TDgmShape &shape);
    void runDialog(QDialog *dialog);
    void dropCancelledCaption();
    void applyConnection(TConnection &connection, const ERDAttrValues &values);
    void applyStructure(TDgmShape &structure, const ERDAttrValues &values, bool redo);
    void applyClass(TEntity &entity, const ERDAttrValues &values);
    bool applyValues(bool redo);
    // Requirement references and path links to the object follow its new entry name, once.
    void followRename(const std::string &newName, const std::string &oldName);
};

// Whether the properties command has a dialog for the shape (the sketch asks before it prompts).
bool ERDPropertiesDialogAvailable(const TERDDoc &document, const TDgmShape &shape, CommandNumber number);

// How the properties command shows its dialogs: modally by default; tests answer them.
using ERDDialogRunner = std::function<int(QDialog &)>;
void SetERDDialogRunner(ERDDialogRunner runner);
