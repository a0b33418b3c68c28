/*
 * Checks how a document template is chosen from a folder by extension: several matches open a list
 * dialog, a single match is returned at once, and no match gives false with an empty path. The
 * fixture points the runtime's template folder query at a temporary directory, which each test
 * fills with empty files before it asks.
 */
#include "platform/CodePage.h"
#include "runtime/files/Folders.h"
#include "runtime/options/RuntimeOptions.h"
#include "runtime/services/RuntimeOptionServices.h"
#include "runtime/dialogs/DefaultsDlg.h"
#include "runtime/dialogs/DialogForm.h"
#include "runtime/dialogs/DialogOptions.h"

#include "ModalHelper.h"

#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class DocumentTemplateTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        RuntimeOptionQueries q;
        const std::string folder = platform::toCp1252(dir.path());
        // The folder string is captured by value because the query is called after SetUp has
        // returned.
        q.documentTemplatesPath.Replace([folder] { return folder; });
        // The queries in force before are kept so that TearDown can put them back for other tests.
        previous = SetRuntimeOptionQueries(q);
    }
    void TearDown() override { SetRuntimeOptionQueries(previous); }
    void touch(const char *name)
    {
        QFile f(dir.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    platform::FilePath pathOf(const char *name) const
    {
        return platform::FilePath::fromQString(dir.path() + QLatin1Char('/') + QLatin1String(name));
    }

    QTemporaryDir dir;
    RuntimeOptionQueries previous;
};

TEST_F(DocumentTemplateTest, SeveralTemplatesAskWithTheKindsCaption)
{
    // Extensions match whatever their case, so both dfd files are listed and the erd file is not.
    touch("Alpha.dfd");
    touch("Beta.DFD");
    touch("Gamma.erd");
    platform::FilePath path;
    std::string dialogName;
    OnNextModal([&](QWidget *w) {
        auto *dlg = qobject_cast<TDefaultsDlg *>(w);
        ASSERT_NE(dlg, nullptr);
        EXPECT_EQ(dlg->windowTitle(), "Select Process Model Template");
        // Read while the dialog is still open and checked after the call returns.
        dialogName = DialogNameOf(dlg); // tools know it by the caption it was made with
        ASSERT_EQ(dlg->ListBox->count(), 2);
        EXPECT_EQ(dlg->ListBox->currentRow(), 0);
        // Emitting the signal does not move the selection by itself, so row 1 is made current
        // first.
        dlg->ListBox->setCurrentRow(1);                              // the double click's first press selects the line
        emit dlg->ListBox->itemDoubleClicked(dlg->ListBox->item(1)); // acts as the button
    });
    EXPECT_TRUE(ChooseDocumentTemplate(".dfd", path, ""));
    EXPECT_EQ(path, pathOf("Beta.DFD"));
    EXPECT_EQ(dialogName, "SelectDocumentTemplate");

    // However it closes, the selected line is taken; a project names the document in the caption.
    OnNextModal([](QWidget *w) {
        EXPECT_EQ(w->windowTitle(), "Select Template for Orders.dfd");
        // Row 0 is current when the dialog opens, so closing it without a choice yields Alpha. The
        // expected path has the extension in capitals although the file was created as
        // "Alpha.dfd".
        w->close();
    });
    EXPECT_TRUE(ChooseDocumentTemplate(".DFD", path, "Orders.dfd"));
    EXPECT_EQ(path, pathOf("Alpha.DFD"));
}

TEST_F(DocumentTemplateTest, OneTemplateIsTakenWithoutAskingAndNoneGivesNothing)
{
    touch("Only.erd");
    // Starts with a path already in it, so that a result left unset would be noticed.
    platform::FilePath path = platform::FilePath::fromFileSystem("left over");
    // No modal callback is queued, as a single match opens no dialog.
    EXPECT_TRUE(ChooseDocumentTemplate(".ERD", path, ""));
    EXPECT_EQ(path, pathOf("Only.ERD"));
    EXPECT_FALSE(ChooseDocumentTemplate(".STD", path, ""));
    EXPECT_TRUE(path.empty());
}

} // namespace
