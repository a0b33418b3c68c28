#pragma once

#include <QDialog>
#include <QString>

#include <array>
#include <cstdint>

class QLabel;
class QLineEdit;
class QPushButton;
class TDataDoc;

// "Custom Details": the values of the custom fields of an entry that has no detail dialog of its
// own. The names and sizes come from the template that applies to the entry; the values live in
// the entry's user detail section.
class TCustomDetailDlog : public QDialog {
    Q_OBJECT
public:
    static constexpr int kRows = 10;
    static constexpr int kRowHeight = 24;
    static constexpr int kFullHeight = 330;

    explicit TCustomDetailDlog(QWidget *parent = nullptr);

    void Init(TDataDoc &dictionary, int whichTemplate, std::int32_t entryID);
    void OKBtnClick();
    void TypesBtnClick();

    TDataDoc *fDocument = nullptr;
    int fWhichTemplate = 0;
    std::int32_t fID = 0;
    QLineEdit *fEditDataType = nullptr;

    QLabel *FieldNameLabel = nullptr;
    QLabel *NameLabel = nullptr;
    std::array<QLabel *, kRows> Labels{};
    std::array<QLineEdit *, kRows> Edits{};
    QPushButton *TypesBtn = nullptr;
    QPushButton *OKBtn = nullptr;
    QPushButton *CancelBtn = nullptr;

private:
    std::array<int, kRows> fSizes{};
    std::array<QString, kRows> fShown;
};

// Registers the dialog with the detail dialog dispatcher.
void RegisterCustomDetailDialog();
