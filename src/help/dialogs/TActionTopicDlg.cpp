/*
 * Lets the user choose a topic title from the open document or from an external help file and
 * turns the choice into a single text. SetUp splits an existing text into file and title and fills
 * the list from the matching source; clicking the check box switches the source afterwards. The
 * check box, the file edit and the title list have to change together, because OKBtnClick builds
 * the result from them. PickActionTopic runs the dialog on the open document.
 */
#include "help/dialogs/TActionTopicDlg.h"

#include "help/HelpTopicServices.h"
#include "help/dialogs/HelpActionTable.h"
#include "help/dialogs/HelpDialogs.h"
#include "help/model/HelpDocument.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>
#include <memory>

// Keeps a reference to `doc`, which must outlive the dialog. `services` may be null; SetUp then
// takes its text unchanged.
TActionTopicDlg::TActionTopicDlg(const HelpDocument &doc, HelpTopicServices *services, QWidget *parent)
    : QDialog(parent), m_doc(doc), m_services(services)
{
    setObjectName(QStringLiteral("ActionTopicDlg"));
    setWindowTitle(QStringLiteral("Action Topic"));
    auto *grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral("Topic:"), this), 0, 0);
    TopicTitleComboBox = new QComboBox(this);
    TopicTitleComboBox->setObjectName(QStringLiteral("TopicTitleComboBox"));
    TopicTitleComboBox->setMinimumWidth(320);
    grid->addWidget(TopicTitleComboBox, 0, 1, 1, 2);
    ExternalBtn = new QCheckBox(QStringLiteral("External Help File"), this);
    ExternalBtn->setObjectName(QStringLiteral("ExternalBtn"));
    grid->addWidget(ExternalBtn, 1, 0);
    ExternalFileEdit = new QLineEdit(this);
    ExternalFileEdit->setObjectName(QStringLiteral("ExternalFileEdit"));
    // The path changes only through code, so it cannot drift away from the titles listed for it.
    ExternalFileEdit->setReadOnly(true);
    grid->addWidget(ExternalFileEdit, 1, 1, 1, 2);
    QHBoxLayout *buttons = NewOkCancelRow(this, OKBtn, CancelBtn);
    grid->addLayout(buttons, 2, 0, 1, 3);
    // Uses clicked and not toggled, because listExternal and SetUp set the box themselves and must
    // not open the file dialog by doing so.
    connect(ExternalBtn, &QCheckBox::clicked, this, &TActionTopicDlg::ExternalBtnClick);
    connect(OKBtn, &QPushButton::clicked, this, &TActionTopicDlg::OKBtnClick);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

QString TActionTopicDlg::documentFolder() const
{
    return m_doc.FileName.isEmpty() ? QString() : QFileInfo(m_doc.FileName).absolutePath();
}

// Topics are numbered from 1, so topic t lands at index t - 1. The clamp keeps the loop inside 1
// to kMaxTopics whatever the stored count is.
void TActionTopicDlg::listOwnTitles()
{
    TopicTitleComboBox->clear();
    const int count = std::clamp(m_doc.TopicCount, 0, kMaxTopics);
    for (int t = 1; t <= count; ++t)
        TopicTitleComboBox->addItem(m_doc.TopicArray[t].Title);
}

// Shows the path as given; both callers then replace it with the form made by ActionTopicText.
void TActionTopicDlg::listExternal(const QString &path)
{
    ExternalFileEdit->setText(path);
    ExternalBtn->setChecked(true);
    TopicTitleComboBox->clear();
    TopicTitleComboBox->addItems(ExternalHelpTitles(path));
}

// Matches the whole title with its case. An unknown title falls back to the first entry, and an
// empty list gives -1, which OKBtnClick turns into an empty result.
void TActionTopicDlg::select(const QString &title)
{
    const int index = TopicTitleComboBox->findText(title, Qt::MatchExactly | Qt::MatchCaseSensitive);
    TopicTitleComboBox->setCurrentIndex(index >= 0 ? index : (TopicTitleComboBox->count() > 0 ? 0 : -1));
}

void TActionTopicDlg::SetUp(const QString &given)
{
    // Parameter words are replaced before the text is split, so they may stand in the file part as
    // well as in the title.
    const QString text = m_services ? m_services->ParameterReplacement(given) : given;
    QString title;
    const QString file = ActionTopicFile(text, documentFolder(), title);
    // An empty file means that the topic belongs to the open document.
    if (!file.isEmpty()) {
        listExternal(file);
        // With an empty title the text is just the file in brackets, and mid and chopped take off
        // the first and last character: "[Other.tbnl]" becomes "Other.tbnl". OKBtnClick puts the
        // brackets back.
        ExternalFileEdit->setText(ActionTopicText(file, QString(), documentFolder()).mid(1).chopped(1));
    } else {
        ExternalBtn->setChecked(false);
        ExternalFileEdit->clear();
        listOwnTitles();
    }
    select(title);
}

void TActionTopicDlg::ExternalBtnClick()
{
    if (!ExternalBtn->isChecked()) {
        ExternalFileEdit->clear();
        listOwnTitles();
        return;
    }
    // Read before listExternal clears the list, so that the same title can be selected again in
    // the other file.
    const QString remembered = TopicTitleComboBox->currentText();
    const QString chosen = ChooseOpenFile(QString(), QStringLiteral("Help File(*.tbnl)|*.tbnl"));
    // The click has already checked the box, so cancelling has to uncheck it and go back to the
    // document's own titles.
    if (chosen.isEmpty()) {
        ExternalBtn->setChecked(false);
        ExternalFileEdit->clear();
        listOwnTitles();
        return;
    }
    listExternal(chosen);
    ExternalFileEdit->setText(ActionTopicText(chosen, QString(), documentFolder()).mid(1).chopped(1));
    select(remembered);
}

void TActionTopicDlg::OKBtnClick()
{
    const QString title = TopicTitleComboBox->currentIndex() >= 0 ? TopicTitleComboBox->currentText() : QString();
    m_result = title;
    if (!title.isEmpty() && ExternalBtn->isChecked()) {
        // The edit shows a file beside the document by its name, any other by its full path.
        QString rest;
        // Passing the shown name through ActionTopicFile in brackets resolves it against the
        // document's folder, as SetUp does. `rest` is not used, since the title comes from the
        // list.
        const QString file = ActionTopicFile(QLatin1Char('[') + ExternalFileEdit->text() + QLatin1Char(']'),
                                             documentFolder(), rest);
        m_result = ActionTopicText(file, title, documentFolder());
    }
    accept();
}

QString PickActionTopic(const QString &text)
{
    // Without a main form there is no document to list, and the answer is the same as for cancel.
    if (HelpForm == nullptr)
        return QString();
    TActionTopicDlg *dlg = nullptr;
    std::unique_ptr<TActionTopicDlg> owner(
        CreateFixedDialog(dlg, HelpForm->document(), HelpForm->topicServices(), HelpDialogParent()));
    dlg->SetUp(text);
    if (dlg->exec() != QDialog::Accepted)
        return QString();
    return dlg->result();
}
