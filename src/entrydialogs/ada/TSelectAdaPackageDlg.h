#pragma once

#include <QDialog>

#include <string>

class QListWidget;
class QListWidgetItem;
class TDataDoc;

// "Select Ada Package": the packages of the dictionary by their Ada names, "+" before a public and
// "-" before a private one, and "Predefined Ada Types" last. One click chooses and closes; closing
// the window otherwise keeps the package it was given.
class TSelectAdaPackageDlg : public QDialog {
    Q_OBJECT
public:
    explicit TSelectAdaPackageDlg(QWidget *parent = nullptr);

    void Init(TDataDoc &DataDoc, const std::string &SelectedClassName);
    void ListBoxClick(QListWidgetItem *item);

    QListWidget *ListBox = nullptr;
    std::string fClassName;
    TDataDoc *fDataDoc = nullptr;
};

// The answer to the dictionary's SelectAdaPackage slot: the chosen class name, empty when the
// window was closed without a choice.
std::string SelectAdaPackage(TDataDoc &dictionary, const std::string &className);
