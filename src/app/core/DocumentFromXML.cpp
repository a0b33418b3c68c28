// Documents made again from their XML form: the Document From XML command.

#include "app/core/DocumentFromXML.h"

#include "app/core/AppGlobals.h"
#include "app/core/TApp.h"
#include "app/core/TDocument.h"
#include "app/core/TFrameForm.h"
#include "app/core/TDocumentFromXMLDlg.h"
#include "app/documents/DocumentPaths.h"
#include "app/documents/DocumentSlots.h"
#include "app/core/FrameDocuments.h"
#include "app/options/AppOptions.h"
#include "platform/FileAccess.h"
#include "platform/FilePath.h"
#include "runtime/files/Folders.h"
#include "runtime/dialogs/InputState.h"
#include "runtime/messages/MsgB.h"
#include "runtime/xml/WellFormedXML.h"
#include "runtime/xml/XMLNode.h"
#include "runtime/dialogs/DialogForm.h"

#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <exception>
#include <string_view>

namespace {

constexpr MessageNumber kInvalidXML = 2739;
constexpr MessageNumber kNoDictionaryPlace = 2741;
constexpr MessageNumber kNoRequirementPlace = 2742;

enum class Place { None, Dictionary, Requirement };

// The document elements of the XML form and the documents they make.
struct XMLDocumentKind {
    std::string_view element;
    const char *type;
    Place place;
};

constexpr XMLDocumentKind kXMLDocumentKinds[] = {
    {"SCDocument", "DESD", Place::None},         {"DFDDocument", "MDFD", Place::None},
    {"ERDDocument", "MERD", Place::None},        {"CLSDocument", "CLAS", Place::None},
    {"TSKDocument", "MTSK", Place::None},        {"OBJDocument", "MOBJ", Place::None},
    {"STDDocument", "MSTD", Place::None},        {"ScreenDocument", "MFRM", Place::None},
    {"DDDocument", "MDIC", Place::Dictionary},   {"TDDDocument", "TDIC", Place::Dictionary},
    {"RQTDocument", "MRQT", Place::Requirement}, {"TRQDocument", "TRQT", Place::Requirement},
};

constexpr MessageNumber kImportUnexpectedData = 2743;

// The first fault the reader of the document being made named (NoteUnexpectedXMLData).
std::string &unexpectedDataNote()
{
    static std::string note;
    return note;
}

void show(MessageNumber number)
{
    LastError = number;
    ShowLastError();
    LastError = 0;
}

// Whether a dictionary (requirement document) can still be opened: makes a free place current.
bool placeFree(Place place)
{
    if (place == Place::Dictionary) {
        FindFreeDictionarySlot();
        return !DictionarySlots.Taken(CurrentDictionarySlot);
    }
    if (place == Place::Requirement) {
        FindFreeRqtSlot();
        return !RqtSlots.Taken(CurrentRqtSlot);
    }
    return true;
}

// The title line of the box for a file that is not what the command reads.
std::string invalidXMLText()
{
    std::string text;
    GetMessageText(kInvalidXML, text);
    return text;
}

void discard(TDocument &document)
{
    document.fChangeCount = 0;
    if (document.fMainForm) {
        // Closing frees the document with its window: done once the import has returned.
        QTimer::singleShot(0, document.fMainForm, [window = QPointer<QWidget>(document.fMainForm)] {
            if (window)
                window->close();
        });
    }
}

const TXMLNode *rootElement(const TXMLNode &tree)
{
    for (std::int32_t i = 1; i <= tree.ChildCount(); ++i) {
        if (const TXMLNode *child = tree.ChildAt(i); child && child->fNodeType == kXmlElement)
            return child;
    }
    return nullptr;
}

// Restores a value when the import ends, however it ends.
template <typename T>
class KeepValue {
public:
    KeepValue(T &variable, T during) : fVariable(variable), fKept(variable) { fVariable = during; }
    ~KeepValue() { fVariable = fKept; }
    KeepValue(const KeepValue &) = delete;
    KeepValue &operator=(const KeepValue &) = delete;

private:
    T &fVariable;
    T fKept;
};

} // namespace

void NoteUnexpectedXMLData(const std::string &what)
{
    LastError = kImportUnexpectedData;
    if (unexpectedDataNote().empty())
        unexpectedDataNote() = what;
}

std::span<const std::string_view> DeferredXMLElements()
{
    // The state tables of a state model: its document reads each as it comes to it.
    static constexpr std::string_view kStateTable[] = {"STDDocument", "Tables", "Table"};
    return kStateTable;
}

std::string NameFromXMLFile(const std::string &xmlPath)
{
    return NameFromXMLFile(platform::FilePath::fromFileSystem(xmlPath)).bytes();
}

platform::FilePath NameFromXMLFile(const platform::FilePath &xmlPath)
{
    // Only the file's own name is looked at: an "_" in a folder's name says nothing about the
    // document's kind, and taking the text after it would aim the save at another folder.
    const std::string base = SplitDocumentName(xmlPath).first.bytes();
    const std::size_t mark = base.rfind('_');
    if (mark == std::string::npos || mark + 1 == base.size())
        return {};
    const platform::FilePath name = platform::FilePath::fromFileSystem(base.substr(0, mark) + "."
                                                                       + base.substr(mark + 1));
    return FolderOfPath(xmlPath) / name;
}

TDocument *DocumentsFromXMLFile(const std::string &path)
{
    return DocumentsFromXMLFile(platform::FilePath::fromFileSystem(path));
}

TDocument *DocumentsFromXMLFile(const platform::FilePath &path)
{
    const int keptCursor = CurrentScreenCursor();
    SetScreenCursor(kCursorHourglass);
    TDocument *last = nullptr;
    // A pipe, a device, a folder or a link that leads nowhere is named for what it is, as Open
    // names it, and never read: a pipe would keep the program waiting for its writer.
    if (const std::string what = platform::notAFileKind(DocumentLocalPath(path)); !what.empty()) {
        CustomMessage = "FILE WILL NOT OPEN" + MessageSeparator + path.inMessage() + "\ris " + what
                        + ", not an XML document file.";
        show(kCustomMessage);
        SetScreenCursor(keptCursor);
        return nullptr;
    }
    // The file is read whole before any document is made from it: a cut or broken file opens
    // nothing, so nothing half-read can be saved over a good document.
    TXMLNode tree(kXmlDocument);
    XmlReadRefusal refusal;
    const TXMLNode *root = ReadWellFormedXMLFile(path, tree, refusal) ? rootElement(tree) : nullptr;
    bool failed = false;
    if (!root) {
        const std::string invalid = invalidXMLText();
        std::string where;
        if (refusal.line > 0)
            where = " at line " + std::to_string(refusal.line) + ", column " + std::to_string(refusal.column);
        CustomMessage = invalid + MessageSeparator + path.inMessage() + " is not a whole, well-formed XML document"
                        + where + ": " + refusal.reason + ".  Nothing was read from it.";
        show(kCustomMessage);
    } else {
        KeepValue generating(GeneratingDocuments, true);
        std::int32_t position = 0;
        TXMLNode *element = nullptr;
        bool anyElement = false;
        while (root->IterateChildren(position, element)) {
            if (element->fNodeType != kXmlElement)
                continue;
            anyElement = true;
            const std::string tag = element->Tag();
            const XMLDocumentKind *kind = nullptr;
            for (const XMLDocumentKind &row : kXMLDocumentKinds) {
                if (row.element == tag)
                    kind = &row;
            }
            if (!kind) {
                CustomMessage = invalidXMLText() + MessageSeparator + path.inMessage() + "\rholds an element <" + tag
                                + ">, which is no document this program makes; it was skipped.";
                show(kCustomMessage);
                continue;
            }
            if (!placeFree(kind->place)) {
                show(kind->place == Place::Dictionary ? kNoDictionaryPlace : kNoRequirementPlace);
                continue;
            }
            TDocument *document = NewDocumentOfType(kind->type);
            if (!document)
                continue;
            LastError = 0;
            unexpectedDataNote().clear();
            bool read = true;
            try {
                document->ReadFromXML(*element);
            } catch (const std::exception &e) {
                read = false;
                if (LastError == 0) {
                    // The file is well-formed; what its reader stopped at is the user's only lead.
                    const std::string reason = e.what();
                    CustomMessage = invalidXMLText() + MessageSeparator + path.inMessage() + "\rIts element <" + tag
                                    + "> could not be read" + (reason.empty() ? "" : ": " + reason)
                                    + ".  Nothing of it was kept.";
                    LastError = kCustomMessage;
                }
            }
            if (read && LastError == kImportUnexpectedData) {
                // Read in part: the window shows what could be read, but no file is replaced with it.
                std::string text;
                GetMessageText(kImportUnexpectedData, text);
                const std::string &what = unexpectedDataNote();
                CustomMessage = text + "\r\r" + path.inMessage() + "\rin its " + tag + " element"
                                + (what.empty() ? std::string() : ": " + what)
                                + ".\r\rThe document holds what could be read; no file was replaced with it.";
                LastError = kCustomMessage;
                failed = true;
            }
            if (LastError != 0)
                ShowLastError();
            LastError = 0;
            if (!read) {
                // Half a document is no document: its window goes, and nothing of the file is
                // saved under a name.
                discard(*document);
                failed = true;
                continue;
            }
            last = document;
        }
        if (!anyElement) {
            std::string invalid;
            GetMessageText(kInvalidXML, invalid);
            CustomMessage = invalid + MessageSeparator + path.inMessage() + " holds no document: its " + root->Tag()
                            + " element is empty.  Nothing was read from it.";
            show(kCustomMessage);
        }
    }
    SetScreenCursor(keptCursor);
    return failed ? nullptr : last;
}

void TApp::DocumentFromXML(const platform::FilePath &path)
{
    if (!path.empty()) {
        DocumentsFromXMLFile(path);
        return;
    }
    TDocumentFromXMLDlg *dlg = nullptr;
    CreateDialogForm(dlg, FrameForm);
    dlg->Init();
    // Cancel imports nothing: the checked lines are only a choice until OK confirms it.
    const bool confirmed = dlg->exec() == QDialog::Accepted;
    const std::vector<platform::FilePath> files = confirmed ? dlg->CheckedFiles() : std::vector<platform::FilePath>();
    const platform::FilePath folder = dlg->fFolderPath;
    delete dlg;

    AppOptionsRecType &options = CreateAppOptions();
    // New documents made here are filled from the XML, not from templates.
    KeepValue noTemplates(options.UseDocumentTemplates, false);
    for (const platform::FilePath &file : files) {
        const platform::FilePath xmlPath = folder / file;
        TDocument *last = DocumentsFromXMLFile(xmlPath);
        if (!last || !options.AutoNameFromXML)
            continue;
        const platform::FilePath name = NameFromXMLFile(xmlPath);
        if (name.empty())
            continue;
        if (DocumentFileIsOpen(name)) {
            // Its window would write its own contents over the import at its next save.
            SetFileMessage(2110, name);
            show(LastError);
            continue;
        }
        last->fFilename = name;
        // A failed save reports itself and leaves the document marked as changed.
        last->Save1Click();
        last->StuffTitle();
    }
}
