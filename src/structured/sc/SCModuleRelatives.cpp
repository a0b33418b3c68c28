/*
 * Lists the parents or children of a module by name and shows them in a read-only dialog.
 * ShowSCModuleRelatives takes the name from the selected module, and SCModuleRelativesText gathers
 * the relatives of every module in the document that bears that name. The text is built once,
 * before the dialog runs.
 */
#include "structured/sc/SCModuleRelatives.h"

#include "diagram/model/ShapeIterators.h"
#include "platform/CodePage.h"
#include "runtime/records/IDList.h"
#include "runtime/text/ShortStrings.h"
#include "shapes/base/ShapeTypes.h"
#include "shapes/structured/TModule.h"
#include "structured/sc/SCWindowDialogs.h"
#include "structured/sc/TSCDoc.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include <vector>

// Merges the relatives of all modules with the same name, in the order met. If one Pay has the
// parent Main and another has Main and Batch, the answer is "Main, Batch". It is empty when no
// module matches or none has relatives.
std::string SCModuleRelativesText(TSCDoc &document, const std::string &name, bool parents)
{
    const bool exact = document.CaseSensitive;
    std::vector<std::string> names;
    ShapeWalk walk;
    TDgmShape *shape = nullptr;
    while (EachDocumentShapeDo(document, walk, shape)) {
        const auto *module = dynamic_cast<const TModule *>(shape);
        if (!module || !SameShortString(module->EntryName(), name, exact))
            continue;
        std::int16_t position = 1, id = 0;
        const TypedBlock &list = parents ? module->fPrntlst : module->fChldlst;
        while (NextIDlstItem(position, list, id)) {
            const TDgmShape *relative = document.ShapeByID(id);
            // An ID in the list that no longer finds a shape is passed over.
            if (!relative)
                continue;
            const std::string relativeName = relative->EntryName();
            // Whole names are compared: a name that is part of one already listed still counts.
            bool listed = false;
            for (const std::string &known : names)
                listed = listed || SameShortString(known, relativeName, exact);
            if (!listed)
                names.push_back(relativeName);
        }
    }
    std::string text;
    for (const std::string &n : names) {
        if (!text.empty())
            text += ", ";
        text += n;
    }
    return text;
}

void ShowSCModuleRelatives(TSCDoc &document, bool parents)
{
    // Anything but a single selected module gives null here, and no dialog opens.
    const auto *module = dynamic_cast<const TModule *>(document.SingleSelected ? document.SelectedShape : nullptr);
    if (!module)
        return;
    QDialog dialog;
    dialog.setObjectName(parents ? QStringLiteral("ShowParentDialog") : QStringLiteral("ShowChildDialog"));
    dialog.setWindowTitle(parents ? QStringLiteral("Parent Modules") : QStringLiteral("Child Modules"));
    auto *layout = new QVBoxLayout(&dialog);
    // Names are held as code page 1252 bytes and must be converted for Qt, or accented letters
    // would show wrongly.
    auto *label = new QLabel(platform::fromCp1252(module->EntryName()), &dialog);
    label->setObjectName(QStringLiteral("ModuleNameLabel"));
    layout->addWidget(label);
    auto *memo = new QPlainTextEdit(&dialog);
    memo->setObjectName(QStringLiteral("Memo"));
    memo->setReadOnly(true);
    memo->setPlainText(platform::fromCp1252(SCModuleRelativesText(document, module->EntryName(), parents)));
    layout->addWidget(memo);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    layout->addWidget(buttons);
    dialog.resize(360, 240);
    RunSCDialog(dialog);
}
