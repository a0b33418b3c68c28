#pragma once

#include "scripting/scrapbook/ProjectScrapbook.h"

#include <QDialog>

#include <array>

class QLineEdit;

// "Scrapbook Applications": the names, file filters and paths of the eight applications that open
// scrapbook items. The paths of other platforms are kept as they were.
class TScrapbookAppDlg : public QDialog {
    Q_OBJECT
public:
    using Slots = std::array<ScrapbookApplication, ScrapbookContents::kApplications>;

    explicit TScrapbookAppDlg(const Slots &applications, QWidget *parent = nullptr);

    Slots Applications() const;
    void PickBtnClick(int row);

    std::array<QLineEdit *, ScrapbookContents::kApplications> NameEdits{}, FilterEdits{}, PathEdits{};

private:
    Slots fApplications;
};
