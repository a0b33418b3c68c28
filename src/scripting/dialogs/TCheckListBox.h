#pragma once

#include <QListWidget>

#include <string>

// A list whose items carry check boxes. Scripts list it as "CheckList" and read and write it as
// the checked items' texts joined by ";".
class TCheckListBox : public QListWidget {
    Q_OBJECT
public:
    explicit TCheckListBox(QWidget *parent = nullptr);

    // Replaces the items by the ";"-separated fields of `items` (Windows-1252), all unchecked.
    void SetItems(const std::string &items);
    // Unchecks every item, then checks each ";" field of `value` that is an item.
    void SetChecked(const std::string &value);
    // The checked items in list order, joined by ";" (no trailing ";").
    std::string Checked() const;
};

// True for a list whose items carry check boxes, whether or not it is a TCheckListBox.
bool IsCheckList(const QListWidget *list);
// The same operations on any list with checkable items.
std::string CheckedItems(const QListWidget *list);
void CheckItems(QListWidget *list, const std::string &value);
