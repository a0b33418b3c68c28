#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>

class QListWidget;

// "Documents and Guides (Double-click To View)": the entries of a folder, each shown by its name
// without extension; a double click opens one with the desktop's application and closes the list.
class TGuideDlg : public QDialog {
    Q_OBJECT
public:
    // Lists `folder` (FormCreate); a missing folder lists nothing.
    explicit TGuideDlg(const QString &folder, QWidget *parent = nullptr);

    void FormCreate(const QString &folder);
    void GuideListBoxDblClick();

    QListWidget *GuideListBox = nullptr;
    // The full path of each entry, in the list's order.
    QStringList paths;
};

// The folder "Documents and Guides" beside the program file.
QString HelpGuidesFolder();
// The General page's "Guides": the guides list of the program's folder, shown modally.
void GuidesBtnClick(QWidget *parent);
