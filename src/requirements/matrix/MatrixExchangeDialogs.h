#pragma once

#include "platform/FilePath.h"
#include "requirements/matrix/MatrixRecords.h"

#include <QDialog>

#include <string>
#include <vector>

class QButtonGroup;
class QCheckBox;
class QListWidget;
class QWidget;

// The dialogs of the matrix's List, Import and Report buttons. List and Import show the choices
// the settings file keeps and give them back on OK.

class TListMatrixDlg : public QDialog {
public:
    explicit TListMatrixDlg(QWidget *parent = nullptr);
    void SetChoices(const rqtmatrix::MatrixConfig &config);
    void GetChoices(rqtmatrix::MatrixConfig &config) const;

    QButtonGroup *EntriesGroup = nullptr; // 0 All, 1 Current Query
    QButtonGroup *FieldsGroup = nullptr;  // 0 All, 1 Current View
    QButtonGroup *FormatGroup = nullptr;  // the format numbers 1 to 3
};

class TImportMatrixDlg : public QDialog {
public:
    explicit TImportMatrixDlg(QWidget *parent = nullptr);
    void SetChoices(const rqtmatrix::MatrixConfig &config);
    void GetChoices(rqtmatrix::MatrixConfig &config) const;

    QButtonGroup *FormatGroup = nullptr;   // the format numbers 1 to 3
    QButtonGroup *NewGroup = nullptr;      // the action numbers 1 and 6
    QButtonGroup *ModifiedGroup = nullptr; // 2, 4, 5 and 6
    QButtonGroup *OtherGroup = nullptr;    // 3 and 6
    QCheckBox *ChangeReportCheck = nullptr;
};

// "Matrix Report": the matrix report scripts by their short names.
class TMatrixReportDlg : public QDialog {
public:
    explicit TMatrixReportDlg(QWidget *parent = nullptr);
    // Lists the short names, the default one (else the first) chosen.
    void SetScripts(const std::vector<std::string> &shortNames, const std::string &defaultName);
    // The chosen short name; empty when none.
    std::string Chosen() const;

    QListWidget *ListBox = nullptr;
};

// The short names of the matrix report scripts in the folder: ".HS" files (extension in any case)
// whose names begin with "RqtMatrix-" exactly, without the prefix and the extension, sorted
// ignoring case.
// A name is given as a record of the options holds it (letters beyond Windows-1252 as references).
std::vector<std::string> MatrixReportScripts(const platform::FilePath &folder);
