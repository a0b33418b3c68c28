#include "app/clipboard/ClipboardDocFiles.h"

#include "app/clipboard/PrivateClipboard.h"
#include "app/core/AppGlobals.h"
#include "app/core/TApp.h"
#include "app/core/TCommand.h"
#include "app/core/TDocument.h"
#include "app/core/TFrameForm.h"
#include "app/core/TView.h"
#include "app/documents/DocumentPaths.h"
#include "app/core/FrameDocuments.h"
#include "app/options/AppOptions.h"
#include "app/printing/PrinterSetup.h"
#include "app/services/DiagramDocumentApi.h"
#include "app/services/NotAvailable.h"
#include "platform/CodePage.h"
#include "runtime/files/FileOperations.h"
#include "runtime/files/Folders.h"
#include "runtime/messages/MsgB.h"
#include "runtime/files/TMyFileStream.h"
#include "runtime/dialogs/EditCommandNumbers.h"

#include <QApplication>
#include <QFileInfo>
#include <QMdiSubWindow>

#include <algorithm>
#include <vector>

namespace {

constexpr MessageNumber kWriteFailed = 2590;
constexpr MessageNumber kUnreadableDocument = 2635;

// The clipboard file of each diagram kind, and the type of the new document it is written
// through (the frame's New command of that type: a class model's goes through the data model's).
struct ClipboardKind {
    const char *type;
    const char *fileName;
    const char *writtenAs;
};

constexpr ClipboardKind kClipboardKinds[] = {
    {"MDFD", "clipDoc.dfd", "MDFD"}, {"DESD", "clipDoc.sc", "DESD"},  {"MERD", "clipDoc.erd", "MERD"},
    {"CLAS", "clipDoc.erd", "MERD"}, {"MSTD", "clipDoc.std", "MSTD"}, {"MTSK", "clipDoc.tsk", "MTSK"},
    {"MOBJ", "clipDoc.obj", "MOBJ"}, {"MFRM", "clipDoc.srn", "MFRM"},
};

const ClipboardKind *clipboardKind(const std::string &type)
{
    const auto found = std::find_if(std::begin(kClipboardKinds), std::end(kClipboardKinds),
                                    [&type](const ClipboardKind &kind) { return type == kind.type; });
    return found == std::end(kClipboardKinds) ? nullptr : found;
}

// The settings of the document record that travel with a clipboard file, by their XML keys.
struct KindSettings {
    const char *type;
    std::vector<const char *> keys;
};

const std::vector<KindSettings> &kindSettings()
{
    static const std::vector<KindSettings> table{
        {"MDFD",
         {"ConfineObjects", "Smoothing", "ProcessShapeDiameter", "StoreHeight", "StoreWidth", "ExtEntityWidth",
          "ExtEntityHeight"}},
        {"DESD", {"GridWidth", "GridHeight", "ModuleWidth", "ModuleHeight", "ObjectNumbering", "HeaderType"}},
        {"MERD",
         {"ShowClassLeftJustified",
          "ShowClassStereotype",
          "ShowConnectionRoleCardinality",
          "ShowConnectionRoleExportControl",
          "ShowConnectionRoleName",
          "ShowConnectionRoleConstraint",
          "ShowConnectionRoleQualifier",
          "ShowConnectionStereotype",
          "ShowNamespaceOnLollipops",
          "SQLKeyNotation",
          "ShowAttributes",
          "ShowOperations",
          "ShowProperties",
          "ShowEvents",
          "ShowClassAttrDetails",
          "ShowClassOperDetails",
          "ShowClassPropertyDetails",
          "ShowClassEventDetails",
          "ShowAttributeDataType",
          "ShowOperationSignature",
          "ShowPropertyDataType",
          "ShowEventDataType",
          "DisplayInverseRelations",
          "ConfineRelations",
          "ConfineObjects",
          "Smoothing",
          "EntityHeight",
          "EntityWidth",
          "RelationHeight",
          "RelationWidth",
          "SubdiagramHeight",
          "SubdiagramWidth",
          "Method"}},
        {"MSTD",
         {"ConfineObjects", "Smoothing", "StateHeight", "StateWidth", "SubdiagramHeight", "SubdiagramWidth", "Method",
          "CenterJustifyNames", "OpaqueLineNames"}},
        {"MTSK",
         {"ConfineObjects", "Smoothing", "TaskHeight", "TaskWidth", "ModuleHeight", "ModuleWidth", "SubdiagramHeight",
          "SubdiagramWidth"}},
        // The object model's show-stereotypes switch has no key of its own in the document's XML;
        // the object model answers to "ShowStereotypes" for it.
        {"MOBJ",
         {"ConfineObjects", "Smoothing", "ObjectHeight", "ObjectWidth", "ModuleHeight", "ModuleWidth",
          "SubdiagramHeight", "SubdiagramWidth", "Method", "SolidBox", "UnderlineName", "OpaqueLineNames",
          "CoupleNameToDescription", "ShowStereotypes"}},
        {"MFRM", {}},
    };
    return table;
}

const std::vector<const char *> &settingsOf(const std::string &type)
{
    static const std::vector<const char *> none;
    // Class models share the data model's settings.
    const std::string kind = type == "CLAS" ? "MERD" : type;
    for (const KindSettings &row : kindSettings()) {
        if (kind == row.type)
            return row.keys;
    }
    return none;
}

// Set for the time of a write or read, so that the copy and paste they run start no other.
class BusyGuard {
public:
    BusyGuard() { ClipboardFileBusy = true; }
    ~BusyGuard() { ClipboardFileBusy = false; }
    BusyGuard(const BusyGuard &) = delete;
    BusyGuard &operator=(const BusyGuard &) = delete;
};

bool maintained()
{
    return AppOptions && AppOptions->MaintainClipboardFile && !ClipboardFileBusy;
}

// Makes the kind's command for the view, does and commits it, and frees it. False (said) when
// the kind has no such command.
bool runClipboardCommand(DiagramDocumentApi &diagram, TView &view, CommandNumber number)
{
    std::unique_ptr<TCommand> command = diagram.MakeClipboardCommand(view, number);
    if (!command) {
        ReportNotAvailable("Clipboard files of this kind of diagram", FeatureCount::Several);
        return false;
    }
    RunCommandAtOnce(std::move(command));
    return true;
}

void setFirstDiagramFrom(const DiagramPlace &place, DiagramDocumentApi &target)
{
    target.SetFirstDiagram(place.number, place.title);
    target.SetPageCount(place.pagesAcross, place.pagesDown);
}

// Closes the window of a document made for writing a clipboard file; the window takes its
// document with it.
void closeDocumentWindow(TDocument *document)
{
    QWidget *window = document->fMainForm;
    if (!window) {
        if (App)
            App->RemoveDocument(document);
        delete document;
        return;
    }
    if (auto *sub = qobject_cast<QMdiSubWindow *>(window->parentWidget()))
        delete sub;
    else
        delete window;
}

// A window-less model goes with its view and the view's image.
void freeHiddenModel(std::unique_ptr<TDocument> document)
{
    if (TView *view = document->fView) {
        document->fView = nullptr;
        if (App)
            App->ForgetView(view);
        delete view->fImage;
        delete view;
    }
}

// The document's diagram interface; a document without one says that clipboard files are not
// available for it.
DiagramDocumentApi *diagramOf(TDocument &document)
{
    DiagramDocumentApi *diagram = document.DiagramApi();
    if (!diagram)
        ReportNotAvailable("Clipboard files", FeatureCount::Several);
    return diagram;
}

} // namespace

std::string ClipboardDocPath(const std::string &fileType)
{
    const ClipboardKind *kind = clipboardKind(fileType);
    if (!kind)
        return {};
    // Documents name their files in Windows-1252. A settings folder the code page cannot spell
    // (a home such as "~/Łukasz") would turn into some other folder, where the clipboard files
    // could replace or delete a stranger's file: there the clipboard is not kept between runs.
    const QString folder = QFileInfo(GetOptionFileLocalPath()).absolutePath();
    if (folder.isEmpty() || !platform::holdsOnlyCp1252(folder))
        return {};
    const std::string optionFile = GetOptionFileName();
    const size_t cut = optionFile.find_last_of("/\\");
    return (cut == std::string::npos ? std::string() : optionFile.substr(0, cut + 1)) + kind->fileName;
}

bool ClipboardDocExists(const std::string &fileType)
{
    const platform::FilePath path = platform::FilePath::fromFileSystem(ClipboardDocPath(fileType));
    return !path.empty() && QFileInfo(DocumentLocalPath(path)).isFile();
}

void CopyDiagramSettings(const std::string &fileType, TDocument &source, TDocument &target)
{
    DiagramDocumentApi *from = source.DiagramApi();
    DiagramDocumentApi *to = target.DiagramApi();
    if (!from || !to)
        return;
    setFirstDiagramFrom(from->CurrentDiagram(), *to);
    for (const char *key : settingsOf(fileType))
        to->SetSetting(key, from->GetSetting(key));
}

bool WriteClipboardDoc(const std::string &fileType, const std::string &pathBytes, TDocument &source)
{
    const platform::FilePath path = platform::FilePath::fromFileSystem(pathBytes);
    const ClipboardKind *kind = clipboardKind(fileType);
    if (!kind || !diagramOf(source))
        return false;
    TDocument *document = NewDocumentOfType(kind->writtenAs);
    if (!document)
        return false; // the New command has said why
    DiagramDocumentApi *target = diagramOf(*document);
    if (!target) {
        document->fChangeCount = 0;
        closeDocumentWindow(document);
        return false;
    }
    CopyDiagramSettings(fileType, source, *document);
    // A file without the copied shapes would give a later paste nothing.
    if (!document->fView || !runClipboardCommand(*target, *document->fView, kPasteCmd)) {
        document->fChangeCount = 0;
        closeDocumentWindow(document);
        return false;
    }

    // Written beside the old file and put in place only when complete.
    document->fFile = std::make_unique<TMyFileStream>(DocumentLocalPath(path), kFileModeCreate);
    WriteFailed = !document->fFile->isOpen();
    if (!WriteFailed) {
        try {
            document->DoWrite();
        } catch (const std::exception &) {
            WriteFailed = true;
        }
    }
    bool written = !WriteFailed && document->fFile->commit();
    if (!written)
        document->fFile->discard();
    document->fFile.reset();
    document->fChangeCount = 0;
    closeDocumentWindow(document);
    if (!written) {
        CustomMessage = MessageTextForBox(kWriteFailed) + DocumentFileName(path).inMessage();
        LastError = kCustomMessage;
        ShowLastError();
        LastError = 0;
    }
    return written;
}

void SaveClipboardDoc()
{
    if (!maintained() || !ClipboardView || !ClipboardView->fDocument)
        return;
    QApplication::beep();
    const BusyGuard busy;
    TDocument &clipboard = *ClipboardView->fDocument;
    const std::string path = ClipboardDocPath(clipboard.itsFileType);
    // A file that could not be replaced would give a later paste objects of an older copy.
    if (!path.empty() && !WriteClipboardDoc(clipboard.itsFileType, path, clipboard))
        ForceDeleteFile(platform::FilePath::fromFileSystem(path));
}

void LoadClipboardDoc(const std::string &fileType)
{
    if (!maintained() || !ClipboardDocExists(fileType) || !FrameForm)
        return;
    QApplication::beep();
    FrameForm->GetActiveView();
    const BusyGuard busy;
    const platform::FilePath path = platform::FilePath::fromFileSystem(ClipboardDocPath(fileType));
    const bool keptHidden = HiddenOpening;
    HiddenOpening = true;
    std::unique_ptr<TDocument> opened = FrameForm->OpenInvisibleReadonlyModel(path);
    HiddenOpening = keptHidden;
    DiagramDocumentApi *diagram = opened ? diagramOf(*opened) : nullptr;
    if (opened && !diagram) {
        freeHiddenModel(std::move(opened));
        return;
    }
    if (!opened || !opened->fView) {
        if (opened)
            freeHiddenModel(std::move(opened));
        // The private clipboard stays as it was.
        CustomMessage = MessageTextForBox(kUnreadableDocument) + "\r\r" + path.inMessage();
        LastError = kCustomMessage;
        ShowLastError();
        LastError = 0;
        return;
    }
    TView &view = *opened->fView;
    const SRect extent = diagram->AllShapesExtent();
    if (view.fImage)
        view.fImage->resize(std::max<int>(extent.Right, 1), std::max<int>(extent.Bottom, 1));
    diagram->SelectAll(view);
    runClipboardCommand(*diagram, view, kCopyCmd);
    if (ClipboardView && ClipboardView->fDocument && ClipboardView->fDocument != opened.get())
        if (DiagramDocumentApi *clipboard = ClipboardView->fDocument->DiagramApi())
            setFirstDiagramFrom(diagram->CurrentDiagram(), *clipboard);
    freeHiddenModel(std::move(opened));
}
