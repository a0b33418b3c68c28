// "Path Properties": links to a diagram of another open diagram document.

#include "AppTestSupport.h"
#include "DiagramTestSupport.h"

#include "app/core/AppGlobals.h"
#include "app/core/TApp.h"
#include "runtime/draw/DrawingState.h"
#include "diagram/commands/TAttrCmd.h"
#include "diagram/properties/TExtChildDgmDlg.h"
#include "diagram/properties/TPathAttributes.h"
#include "platform/CodePage.h"
#include "runtime/messages/ScriptedMessageBoxes.h"
#include "runtime/dialogs/FilePickers.h"
#include "shapes/ShapeParts.h"
#include "shapes/base/ShapeClasses.h"
#include "shapes/base/ShapeTypes.h"
#include "shapes/common/TPath.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>

#include <algorithm>

namespace {

// Checks what the path properties dialog writes into a path shape when it links to a diagram of
// another open document or to a picked file. The dialog takes no arguments: it finds the shape
// through CurrentAttrCmd and the other documents through the application's list, so both have to
// be in place before it is made. Tests work its controls, call the click handlers themselves and
// read the result from the path after OKBtnClick.
class PathAttributes : public apptest::FrameFixture {
protected:
    void SetUp() override
    {
        FrameFixture::SetUp();
        // The drawing state and the shape parts are set up before the shape is made further down.
        InitDrawingState();
        RegisterShapeParts();
        target = std::make_unique<diagramtest::TestDiagramDoc>();
        target->fFilename = platform::FilePath::fromFileSystem("/tmp/Target.dfd");
        target->Diagram(1)->DiagramTitle = "Context";
        target->AddDiagram(1, "Orders", 1);
        // The document may already be in the application's list. A second entry could show it
        // twice in the dialog, and the first test expects exactly one row for it.
        if (std::find(App->fDocumentList.begin(), App->fDocumentList.end(), target.get()) == App->fDocumentList.end())
            App->fDocumentList.push_back(target.get());
        doc = std::make_unique<diagramtest::TestDiagramDoc>();
        std::unique_ptr<TDgmShape> shape = MakeShapeOfType(kPathType, {10, 10, 80, 60});
        // The plain pointer is taken before the shape is handed to the document, since the tests
        // need it afterwards.
        path = dynamic_cast<TPath *>(shape.get());
        doc->AddShapeToDiagram(shape, true);
        command = std::make_unique<TAttrCmd>(kPropertiesCommand, nullptr, doc.get());
        command->fShape = path;
        CurrentAttrCmd = command.get();
    }
    void TearDown() override
    {
        // The global is cleared before the command it points to is destroyed, so it does not
        // dangle.
        CurrentAttrCmd = nullptr;
        command.reset();
        // The application's list holds plain pointers, so both documents are taken out before they
        // are freed; the frame's own teardown runs after that and must not meet them.
        for (TDocument *gone : {static_cast<TDocument *>(target.get()), static_cast<TDocument *>(doc.get())}) {
            auto &list = App->fDocumentList;
            list.erase(std::remove(list.begin(), list.end(), gone), list.end());
        }
        doc.reset();
        target.reset();
        FrameFixture::TearDown();
    }

    std::unique_ptr<diagramtest::TestDiagramDoc> target, doc;
    TPath *path = nullptr;
    std::unique_ptr<TAttrCmd> command;
};

} // namespace

TEST_F(PathAttributes, DiagramWithoutObjectKeepsTheTitleAloneAndNoneIsNeverAKey)
{
    {
        TPathAttributes dialog;
        EXPECT_TRUE(dialog.MyAppRadioButton->isChecked());
        const QList<QListWidgetItem *> rows = dialog.DocListBox->findItems(QStringLiteral("Target.dfd"),
                                                                           Qt::MatchExactly);
        ASSERT_EQ(rows.size(), 1);
        dialog.DocListBox->setCurrentItem(rows.front());
        // Selecting a row in code is followed by the handler call, which stands in for the user's
        // click and brings the diagrams of that document into the second list.
        dialog.DocListBoxClick();
        const QList<QListWidgetItem *> orders = dialog.DgmListBox->findItems(QStringLiteral("Orders"),
                                                                             Qt::MatchExactly);
        ASSERT_EQ(orders.size(), 1);
        dialog.DgmListBox->setCurrentItem(orders.front());
        dialog.DgmListBoxClick();
        EXPECT_TRUE(dialog.ObjectNameComboBox->isEnabled());
        EXPECT_EQ(dialog.ObjectNameComboBox->currentText(), QString::fromLatin1(kNoneRowText));
        dialog.OKBtnClick();
    }
    // The dialog's block has ended, so this reads what the path itself holds. The object box still
    // showed the none row, and the key is the title alone, without that row's text.
    EXPECT_EQ(path->Key(), "Orders");
    EXPECT_EQ(path->FileName(), "Target.dfd");
    EXPECT_EQ(path->FileType(), "MDFD");
    EXPECT_TRUE(command->Changed);

    TPathAttributes dialog;
    // Picking the none row clears the link: the key becomes empty and does not take the row's
    // text.
    dialog.DgmListBox->setCurrentRow(0); // "<<None>>"
    dialog.DgmListBoxClick();
    dialog.OKBtnClick();
    EXPECT_EQ(path->Key(), "");
}

// A document named in any script is linked by its name as a link records it (a letter beyond
// Windows-1252 as its reference), which reads back as that very file; a name the link cannot
// hold whole is refused, naming the file, instead of being cut into another name.
TEST_F(PathAttributes, ALinkedDocumentNamedInAnyScriptIsRecordedWholeOrRefused)
{
    ScriptedMessageBoxes boxes;
    const QString names[] = {QStringLiteral("\u0417\u0430\u043c\u043e\u0432\u043b\u0435\u043d\u043d\u044f.dfd"),
                             QStringLiteral("\u6ce8\u6587 \U0001F600.dfd"), QStringLiteral("Caf\u00e9.dfd")};
    for (const QString &name : names) {
        SCOPED_TRACE(name.toStdString());
        const platform::FilePath file = platform::FilePath::fromQString(QStringLiteral("/tmp/") + name);
        EXPECT_TRUE(CheckListedFileName(file));
        // Round trip: the recorded form must read back as the same file name, also for letters
        // that Windows-1252 lacks and for one outside the basic Unicode plane.
        EXPECT_EQ(platform::FilePath::fromRecorded(ListedFileName(file)), file.fileName());
    }
    EXPECT_EQ(boxes.count(), 0u);
    // The name is just 34 characters long, but 30 of them are outside Windows-1252 and are
    // recorded as references, which take more room than the letter itself.
    const QString longName = QString(30, QChar(0x0416)) + QStringLiteral(".dfd");
    EXPECT_FALSE(CheckListedFileName(platform::FilePath::fromQString(QStringLiteral("/tmp/") + longName)));
    ASSERT_EQ(boxes.count(), 1u);
    // Box texts are in Windows-1252 form, so the text is converted back before looking for the
    // name; the message must show it whole.
    EXPECT_TRUE(platform::fromCp1252(boxes.requests()[0].text).contains(longName)) << boxes.requests()[0].text;
}

// An explosion to a custom application, its file picked in a folder of non-Latin letters: a name whose
// record fits the node's 255-byte field is kept whole; a longer one is refused, saying so, and the
// field is left as it was, never cut to a name of another file.
TEST_F(PathAttributes, APickedFileWhoseRecordDoesNotFitIsRefusedWholeNeverCut)
{
    const QString folder = QStringLiteral("/tmp/\u0414\u043e\u043a\u0443\u043c\u0435\u043d\u0442\u0438/");
    const QString fits = folder + QStringLiteral("\u041f\u043b\u0430\u043d.pdf");
    // This path is only 59 characters long, so it is refused for the length of its record, not for
    // its length on screen. It has 49 letters outside Windows-1252 where the path that fits has
    // 13.
    const QString tooLong = folder + QString(40, QChar(0x0416)) + QStringLiteral(".pdf");
    QString picked;
    // The handler reads the variable at the time of the call, so each pick below returns whatever
    // was last assigned to it.
    SetFileDialogHandler([&picked](const FileDialogRequest &) { return QStringList{picked}; });
    apptest::BoxRecorder boxes;
    {
        TPathAttributes dialog;
        dialog.AppRadioButtons[0]->setChecked(true);
        // Checking a radio button in code does not emit its clicked signal, so the handler is
        // called directly.
        dialog.ExplodeRadioClick();
        // With stripping off, the folder stays in the name, and its letters count towards the
        // length.
        dialog.StripPathCheckBox->setChecked(false);
        picked = fits;
        dialog.PickBtnClick();
        EXPECT_TRUE(boxes.seen.empty());
        EXPECT_EQ(dialog.DocumentNameEdit->text(), fits);
        picked = tooLong;
        dialog.PickBtnClick();
        ASSERT_EQ(boxes.seen.size(), 1u);
        // A search limited to position 0 tests that the text starts with these words.
        EXPECT_EQ(boxes.seen[0].text.rfind("FILE NAME TOO LONG", 0), 0u) << boxes.seen[0].text;
        EXPECT_NE(boxes.seen[0].text.find("Nothing was changed"), std::string::npos);
        EXPECT_EQ(dialog.DocumentNameEdit->text(), fits) << "the field keeps the name that fits";
        dialog.OKBtnClick();
    }
    // The handler refers to a local variable of this test, so it is removed before that variable
    // goes away.
    SetFileDialogHandler(nullptr);
    // The first application button is stored as file type "0001", and the name is the one accepted
    // before the refusal.
    EXPECT_EQ(path->FileType(), "0001");
    EXPECT_EQ(platform::fromCp1252(path->FileName()), fits);
}
