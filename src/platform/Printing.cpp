#include "platform/Printing.h"

#include <QCoreApplication>
#include <QLibrary>
#include <QStringList>

#include <memory>
#include <vector>

namespace platform {

namespace {

struct PrintModule {
    QvMakePrinterFunction makePrinter = nullptr;
    QString error;
    QString onlyFolder;
    bool tried = false;
};

PrintModule &printModule()
{
    static PrintModule module;
    return module;
}

// Loads the module once: beside the program (an installation), in the library folder beside the
// program's folder, then where this build put it (the build tree's programs and tests).
const PrintModule &loadedPrintModule()
{
    PrintModule &module = printModule();
    if (module.tried)
        return module;
    module.tried = true;
    QStringList folders;
    if (!module.onlyFolder.isEmpty()) {
        folders << module.onlyFolder;
    } else {
        const QString programFolder = QCoreApplication::applicationDirPath();
        if (!programFolder.isEmpty())
            folders << programFolder << programFolder + QStringLiteral("/../lib/quorvane");
#ifdef QV_PRINT_MODULE_DIR
        folders << QStringLiteral(QV_PRINT_MODULE_DIR);
#endif
    }
    QStringList errors;
    for (const QString &folder : folders) {
        auto library = std::make_unique<QLibrary>(folder + QStringLiteral("/qv_print"));
        library->setLoadHints(QLibrary::PreventUnloadHint);
        if (!library->load()) {
            errors << library->errorString();
            continue;
        }
        module.makePrinter = reinterpret_cast<QvMakePrinterFunction>(library->resolve(kQvMakePrinter));
        if (module.makePrinter) {
            // Kept for the life of the process: printers made by the module live until its end. The
            // list is never destroyed, so nothing unloads the module at exit.
            static auto *kept = new std::vector<QLibrary *>;
            kept->push_back(library.release());
            return module;
        }
        errors << QStringLiteral("%1 lacks the printer's entry point").arg(library->fileName());
    }
    module.error = QStringLiteral("Nothing can be printed: the print module (qv_print) could not be loaded. %1")
                       .arg(errors.join(QStringLiteral("; ")));
    return module;
}

} // namespace

std::unique_ptr<Printer> makePrinter(Printer::PrinterMode mode)
{
    const PrintModule &module = loadedPrintModule();
    if (!module.makePrinter)
        return nullptr;
    return std::unique_ptr<Printer>(module.makePrinter(int(mode)));
}

QString printingModuleError()
{
    return printModule().error;
}

void setPrintingModuleFolder(const QString &folder)
{
    PrintModule &module = printModule();
    module = PrintModule{};
    module.onlyFolder = folder;
}

} // namespace platform
