/*
 * Runs a batch of operations over a range of topics chosen in a modal dialog, and on a separate
 * command gives default IDs across the whole document. The editor's fields and the global link
 * grid are first stored in the document, and the dialog's answers are copied into a plain struct.
 * The chosen operations then work on the topic table in a fixed order, and the tree is rebuilt so
 * that the fields load again. Deleting shuts out the other choices. m_loadedTopic is 0 while the
 * table changes, so that old field text cannot be stored over the results.
 */
#include "help/authoring/GroupCommands.h"
#include "help/window/HelpAuthoring.h"
#include "help/dialogs/HelpDialogs.h"
#include "help/dialogs/HelpTopicLists.h"
#include "help/dialogs/TGroupDlg.h"
#include "help/model/HelpDocument.h"
#include "help/navigation/HelpNavigation.h"
#include "help/utilities/HelpMessages.h"
#include "help/utilities/HelpOptions.h"
#include "help/utilities/HelpTextFiles.h"
#include "help/window/THelpForm.h"
#include "platform/CodePage.h"
#include "runtime/dialogs/FilePickers.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>

#include <memory>
#include <string>

namespace {

// What the author chose in "Group Commands", read before the dialog goes.
struct GroupChoice {
    GroupRange range;
    // When set, the other choices are ignored: the range is deleted and the command ends.
    bool remove = false;
    // 0 leaves the nesting as it is.
    int nesting = 0;
    bool alphabetize = false;
    bool copyTitleToIndex = false;
    bool defaultIDs = false;
    bool globalLinkPerTitle = false;
    bool linkMatchingWords = false;
    bool firstOccurrenceOnly = false;
    bool listIDs = false;
};

// A message with a tail has no number of its own, so its text is put together here and shown under
// the custom number.
void showMessage(int number, const QString &tail = QString())
{
    if (tail.isEmpty()) {
        HelpError = number;
    } else {
        HelpCustomMessage = GetHelpMessageText(number) + tail;
        HelpError = kHelpCustomMessage;
    }
    ShowHelpErrorOnce();
}

// The hourglass for as long as a long operation runs.
struct WaitCursor {
    // Qt stacks override cursors, so each set needs exactly one restore; a copy would restore
    // twice, which is why copying is deleted.
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor &) = delete;
    WaitCursor &operator=(const WaitCursor &) = delete;
};

// Asks where the ID list goes and writes it there, replacing a file of that name; nothing on Cancel.
void listIDsToDisk(const HelpDocument &doc, GroupRange range)
{
    FileDialogRequest request;
    request.mode = FileDialogMode::SaveFile;
    request.title = QStringLiteral("Save As");
    request.folder = doc.FileName.isEmpty() ? QString() : QFileInfo(doc.FileName).absolutePath();
    request.fileName = QStringLiteral("ID List.txt");
    request.filter = QStringLiteral("Text file (*.txt)|*.txt");
    request.defaultSuffix = QStringLiteral("txt");
    const QStringList chosen = RunFileDialog(request);
    if (chosen.isEmpty())
        return;
    const QFileInfo info(chosen.first());
    QString path = WithoutExtension(info.absoluteFilePath());
    // When no file name is left, the list goes to "ID List" in the chosen folder.
    if (info.fileName().isEmpty() || QFileInfo(path).fileName().isEmpty())
        path = QDir(info.absolutePath()).filePath(QStringLiteral("ID List"));
    std::string text = GroupIDListText(doc, range);
    SaveTextFile(text, path + QStringLiteral(".txt"), true, AppOptions.TextLineEnds);
}

} // namespace

void HelpAuthoring::GroupBtnClick()
{
    ensurePages();
    CommitTopicEdits();
    ReadGlobalLinkGrid();
    HelpDocument &doc = document();
    // Kept because m_loadedTopic is zeroed below; the final rebuild selects this topic again if no
    // topic was moved.
    const int current = m_loadedTopic;

    GroupChoice choice;
    {
        TGroupDlg *dlg = nullptr;
        // The dialog dies with this block, so everything needed later is copied into choice before
        // it ends.
        std::unique_ptr<TGroupDlg> owner(CreateFixedDialog(dlg, doc, &m_form));
        dlg->FillTopicLists();
        // Both ends start at the topic being edited, or at topic 1 when none is loaded.
        SelectTopicNumber(dlg->FromComboBox, current != 0 ? current : 1);
        SelectTopicNumber(dlg->ToComboBox, current != 0 ? current : 1);
        if (dlg->exec() != QDialog::Accepted)
            return;
        const int from = SelectedTopicNumber(dlg->FromComboBox);
        const int to = SelectedTopicNumber(dlg->ToComboBox);
        // Without a topic at either end there is no range, and nothing is done.
        if (from < 1 || to < 1 || from > doc.TopicCount || to > doc.TopicCount)
            return;
        choice.range = MakeGroupRange(from, to);
        choice.remove = dlg->DeleteCheckBox->isChecked();
        choice.nesting = dlg->nestingChange();
        choice.alphabetize = dlg->AlphabetizeCheckBox->isChecked();
        choice.copyTitleToIndex = dlg->CopyTitleToIndexCheckBox->isChecked();
        choice.defaultIDs = dlg->GenerateDefaultIDCheckBox->isChecked();
        choice.globalLinkPerTitle = dlg->MakeGlobalLinkForTopicTitleCheckBox->isChecked();
        choice.linkMatchingWords = dlg->LinkMatchingWordsThroughGlobalLinksCheckBox->isChecked();
        choice.firstOccurrenceOnly = dlg->LinkFirstOccurranceOnlyCheckBox->isChecked();
        choice.listIDs = dlg->ListIDToDiskCheckBox->isChecked();
    }
    const GroupRange range = choice.range;

    if (choice.remove) {
        HelpCustomMessage = GetHelpMessageText(28) + QStringLiteral(" \"") + doc.TopicArray[range.first].Title
                            + QStringLiteral("\" to \"") + doc.TopicArray[range.last].Title
                            + QStringLiteral("\".  Continue?");
        if (!AskHelpYesNo(kHelpCustomMessage))
            return;
        // The editor lets go of its topic first: the topics it knew by number move.
        m_loadedTopic = 0;
        GroupDeleteTopics(doc, range);
        // Selects the topic that moved up into the gap, or the new last one. With topics 8 to 10
        // of ten gone, min(8, 7) gives 7; with 3 to 5 gone it gives 3.
        rebuildTree(std::min(range.first, doc.TopicCount));
        NewBtn->setDefault(true);
        return;
    }

    // The operations work on the topic table; the editor's fields were stored above and are filled
    // again from the table at the end, so the shown topic's results reach its fields.
    m_loadedTopic = 0;
    // Set once nesting or order has changed: the number in current may then belong to another
    // topic, so the start of the range is selected instead.
    bool reshaped = false;
    // A range that starts at topic 1 keeps its nesting, without a message.
    if (choice.nesting != 0 && range.first != 1) {
        if (const int message = GroupChangeNesting(doc, range, choice.nesting); message != 0)
            showMessage(message);
        else
            reshaped = true;
    }
    if (choice.alphabetize) {
        if (const int message = GroupAlphabetize(doc, range); message != 0)
            showMessage(message);
        else
            reshaped = true;
    }
    if (choice.copyTitleToIndex)
        GroupCopyTitleToIndex(doc, range);
    if (choice.defaultIDs)
        GroupDefaultIDs(doc, range);
    if (choice.globalLinkPerTitle) {
        for (const GroupMessage &m : GroupGlobalLinkPerTitle(doc, range))
            showMessage(m.number, m.number == 31 ? m.title : QString());
        // The new links went into the document's array; the grid must show them, or a later edit
        // there would read the old rows back over them.
        FillGlobalLinkGrid();
    }
    if (choice.linkMatchingWords) {
        WaitCursor hourglass;
        // The null button text leaves the dialog without a Cancel button, so the linking runs to
        // its end.
        QProgressDialog progress(QStringLiteral("Linking matching words..."), QString(), 0,
                                 range.last - range.first + 1, &m_form);
        progress.setObjectName(QStringLiteral("LinkProgress"));
        progress.setWindowTitle(QStringLiteral("Group Commands"));
        progress.setWindowModality(Qt::WindowModal);
        progress.setMinimumDuration(500);
        // For a modal progress dialog setValue also processes events, which keeps the bar painting
        // while this loop holds the thread.
        GroupLinkMatchingWords(doc, range, choice.firstOccurrenceOnly,
                               [&progress](int done, int) { progress.setValue(done); });
    }
    if (choice.listIDs)
        listIDsToDisk(doc, range);
    rebuildTree(reshaped ? range.first : current);
}

void HelpAuthoring::DefaultIDBtnClick()
{
    ensurePages();
    if (!AskHelpYesNo(27))
        return;
    // An ID typed into the field counts as the topic's: only topics still without one get theirs.
    CommitTopicEdits();
    HelpDocument &doc = document();
    GroupDefaultIDs(doc, GroupRange{1, doc.TopicCount});
    // The field is refreshed at once: still blank, it would be written over the new ID by the next
    // CommitTopicEdits.
    if (const int n = m_loadedTopic; n >= 1 && n <= doc.TopicCount)
        IDEdit->setText(platform::fromCp1252(doc.TopicArray[n].ID));
}
