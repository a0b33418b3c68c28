// "Document To XML": the file asked for, Cancel and emptied paths, the other edition's refusal of
// deprecated features, and the export of every open document to one folder.

#include "DictWindowTestSupport.h"

#include "app/documents/DocumentSlots.h"
#include "dictionary/services/DictionaryCommandServices.h"
#include "dicttools/docrefs/TDocumentToXMLDlg.h"
#include "runtime/dialogs/FilePickers.h"

#include "../runtime/ModalHelper.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QLineEdit>

namespace documenttoxmltest {

using dictwindowtest::DictWindowFixture;

class DocumentToXMLTest : public DictWindowFixture {
protected:
    void SetUp() override
    {
        DictWindowFixture::SetUp();
        Options().DocumentToXMLHalvex = false;
        Options().ListOpenDocsToXML = false;
        Options().ListDocsToSameFolder = false;
        XMLRepeatPending = false;
    }
    TDataDoc &dictionary(const std::string &file)
    {
        TDictForm *window = newDictionary();
        auto &doc = *static_cast<TDataDoc *>(window->DictDocument());
        doc.fFilename = platform::FilePath::fromFileSystem(path(file));
        return doc;
    }
    static bool exists(const std::string &file) { return QFileInfo::exists(QString::fromStdString(file)); }
    // Answers the dialog: `act` sets it up, then OK is clicked.
    static void answer(std::function<void(TDocumentToXMLDlg &)> act)
    {
        OnNextModal([act](QWidget *modal) {
            auto *dialog = qobject_cast<TDocumentToXMLDlg *>(modal);
            ASSERT_NE(dialog, nullptr);
            act(*dialog);
        });
    }
};

TEST_F(DocumentToXMLTest, CancelOrAnEmptiedPathWritesNothing)
{
    TDataDoc &doc = dictionary("Shop.DD");
    ASSERT_TRUE(DictionaryCommandHooks.AskDictionaryToXML.Available());
    const std::string proposed = path("Shop_dd.xml");
    std::string shown;
    answer([&](TDocumentToXMLDlg &dialog) {
        shown = dialog.Path().bytes();
        dialog.CancelBtn->click();
    });
    doc.WriteToXML(std::string());
    EXPECT_EQ(shown, proposed);
    EXPECT_FALSE(exists(proposed));

    answer([](TDocumentToXMLDlg &dialog) {
        dialog.FolderPathEdit->clear();
        dialog.OKBtn->click();
    });
    doc.WriteToXML(std::string());
    EXPECT_FALSE(exists(proposed));
    EXPECT_TRUE(boxes.seen.empty()) << messages();

    answer([](TDocumentToXMLDlg &dialog) { dialog.OKBtn->click(); });
    doc.WriteToXML(std::string());
    EXPECT_TRUE(exists(proposed));
    EXPECT_TRUE(doc.fDeprecated) << "written for this edition, deprecated features allowed";
}

// The other edition reads no deprecated feature: a document using one is not written.
TEST_F(DocumentToXMLTest, TheOtherEditionRefusesADocumentWithDeprecatedFeatures)
{
    TDataDoc &doc = dictionary("Cased.DD");
    doc.fState.CaseSensitive = true;
    std::string left = "unset";
    answer([&](TDocumentToXMLDlg &dialog) {
        dialog.VessamorRadio->setChecked(true);
        dialog.OKBtn->click();
        left = dialog.Path().bytes();
    });
    doc.WriteToXML(std::string());
    EXPECT_EQ(left, "");
    EXPECT_FALSE(exists(path("Cased_dd.xml")));
    EXPECT_TRUE(doc.fDeprecated);
    EXPECT_TRUE(Options().DocumentToXMLHalvex) << "the choice is kept for next time";

    doc.fState.CaseSensitive = false;
    answer([](TDocumentToXMLDlg &dialog) {
        EXPECT_TRUE(dialog.VessamorRadio->isChecked());
        dialog.OKBtn->click();
    });
    doc.WriteToXML(std::string());
    EXPECT_TRUE(exists(path("Cased_dd.xml")));
    EXPECT_FALSE(doc.fDeprecated);
}

// Three open documents go to the folder chosen for the first, each under its own XML name; only
// the first dialog offers the two check boxes.
TEST_F(DocumentToXMLTest, AllOpenDocumentsGoToTheFolderOfTheFirst)
{
    TDataDoc &first = dictionary("One.DD");
    dictionary("Two.DD");
    dictionary("Three.DD");
    QDir(dir.path()).mkdir("out");
    const std::string out = path("out");
    // The option kept from an earlier export does not keep this one from going on.
    Options().ListOpenDocsToXML = true;
    int dialogs = 0;
    std::vector<bool> boxesShown;
    std::function<void(QWidget *)> act = [&](QWidget *modal) {
        auto *dialog = qobject_cast<TDocumentToXMLDlg *>(modal);
        ASSERT_NE(dialog, nullptr);
        boxesShown.push_back(!dialog->RepeatCheckBox->isHidden());
        if (++dialogs == 1) {
            dialog->RepeatCheckBox->setChecked(true);
            dialog->SameFolderCheckBox->setChecked(true);
            dialog->FolderPathEdit->setText(QString::fromStdString(out + "/One_dd.xml"));
        }
        if (dialogs < 3)
            OnNextModal(act);
        dialog->OKBtn->click();
    };
    OnNextModal(act);
    first.WriteToXML(std::string());
    EXPECT_EQ(dialogs, 3);
    EXPECT_EQ(boxesShown, (std::vector<bool>{true, false, false}));
    for (const char *name : {"One_dd.xml", "Two_dd.xml", "Three_dd.xml"})
        EXPECT_TRUE(exists(out + "/" + name)) << name;
    EXPECT_FALSE(XMLRepeatPending) << "the export of all documents is over";

    // The next export asks for this document alone again, with the boxes shown.
    answer([&](TDocumentToXMLDlg &dialog) {
        boxesShown.push_back(!dialog.RepeatCheckBox->isHidden());
        dialog.RepeatCheckBox->setChecked(false);
        dialog.CancelBtn->click();
    });
    first.WriteToXML(std::string());
    EXPECT_EQ(boxesShown.back(), true);
}

// A write that fails names the file.
TEST_F(DocumentToXMLTest, AFailedWriteNamesTheFile)
{
    TDataDoc &doc = dictionary("Shop.DD");
    const std::string target = path("no-such-folder/Shop_dd.xml");
    answer([&](TDocumentToXMLDlg &dialog) {
        dialog.FolderPathEdit->setText(QString::fromStdString(target));
        dialog.OKBtn->click();
    });
    doc.WriteToXML(std::string());
    ASSERT_EQ(boxes.seen.size(), 1u);
    EXPECT_NE(boxes.seen[0].text.find(target), std::string::npos) << messages();
}

// A folder picked with a name in any script gets the file under its real name; the field shows the
// real path (it once showed mojibake, and the write failed into a folder of reference letters).
TEST_F(DocumentToXMLTest, AFolderPickedInAnyScriptGetsTheFileUnderItsName)
{
    const QString names[] = {QStringLiteral("XML \u0395\u03bb\u03bb\u03ac\u03b4\u03b1"),
                             QStringLiteral("\u041a\u0438\u0457\u0432 \u6771\u4eac"),
                             QStringLiteral("Caf\u00e9 \U0001F600")};
    for (const QString &name : names) {
        SCOPED_TRACE(name.toStdString());
        // The document's own file name, as the file system gives it.
        const QString base = QFileInfo(QString::fromStdString(path("Shop.DD"))).absolutePath();
        TDataDoc &doc = dictionary("Shop.DD");
        doc.fFilename = platform::FilePath::fromQString((base + QLatin1Char('/') + name + QStringLiteral(".DD")));
        const QString folder = base + QStringLiteral("/picked ") + name;
        ASSERT_TRUE(QDir().mkpath(folder));
        const FileDialogHandler kept = SetFileDialogHandler(
            [&](const FileDialogRequest &) { return QStringList{folder}; });
        QString proposed, shown;
        answer([&](TDocumentToXMLDlg &dialog) {
            proposed = dialog.FolderPathEdit->text();
            dialog.PickFolderBtn->click();
            shown = dialog.FolderPathEdit->text();
            dialog.OKBtn->click();
        });
        doc.WriteToXML(std::string());
        SetFileDialogHandler(kept);
        // The proposal and the file keep the document's name, in the folder shown and then picked.
        EXPECT_EQ(proposed, base + QLatin1Char('/') + name + QStringLiteral("_dd.xml"));
        EXPECT_TRUE(shown.startsWith(folder + QLatin1Char('/') + name)) << shown.toStdString();
        EXPECT_EQ(QFileInfo(shown).fileName(), QFileInfo(proposed).fileName()) << shown.toStdString();
        EXPECT_TRUE(QFileInfo(shown).isFile()) << shown.toStdString() << messages();
        EXPECT_TRUE(boxes.seen.empty()) << messages();
        boxes.seen.clear();
    }
    for (const QString &entry :
         QDir(QString::fromStdString(path(""))).entryList(QDir::AllEntries | QDir::NoDotAndDotDot))
        EXPECT_FALSE(entry.contains(QStringLiteral("&#"))) << entry.toStdString();
}

} // namespace documenttoxmltest
