#pragma once

#include <QDialog>

#include <array>

class QCheckBox;
class QComboBox;
class QRadioButton;
struct HelpDocument;

// "Group Commands": a range of consecutive topics, from the starting to the ending topic (in either
// order), and the operations to run on it. The topic lists carry each entry's topic number, so two
// topics of one title stay two entries.
class TGroupDlg : public QDialog {
    Q_OBJECT
public:
    explicit TGroupDlg(const HelpDocument &doc, QWidget *parent = nullptr);

    // Fills both lists with every topic title in topic order; each list keeps its selected title
    // selected, and has no selection when that title is gone.
    void FillTopicLists();
    // The checked nesting button, -3 to 3.
    int nestingChange() const;

    QComboBox *FromComboBox = nullptr;
    QComboBox *ToComboBox = nullptr;
    QCheckBox *AlphabetizeCheckBox = nullptr;
    QCheckBox *DeleteCheckBox = nullptr;
    QCheckBox *CopyTitleToIndexCheckBox = nullptr;
    QCheckBox *GenerateDefaultIDCheckBox = nullptr;
    QCheckBox *MakeGlobalLinkForTopicTitleCheckBox = nullptr;
    QCheckBox *LinkMatchingWordsThroughGlobalLinksCheckBox = nullptr;
    QCheckBox *LinkFirstOccurranceOnlyCheckBox = nullptr;
    QCheckBox *ListIDToDiskCheckBox = nullptr;
    std::array<QRadioButton *, 7> NestingButtons{}; // Minus3Btn … Plus3Btn

private:
    const HelpDocument &m_doc;
};
