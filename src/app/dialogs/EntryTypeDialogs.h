#pragma once

#include "runtime/records/QvTypes.h"

#include <QDialog>
#include <QList>

#include <cstdint>

class QCheckBox;
class QLabel;
class QRadioButton;

// Dictionary commands ask for one entry type ("Dictionary Type") or a set of them ("Choose Entry
// Types"); property changes ask whether they apply locally or globally ("Scope").

class TDictionaryTypeDlog : public QDialog {
    Q_OBJECT
public:
    explicit TDictionaryTypeDlog(QWidget *parent = nullptr);
    void Init(std::int16_t entryType);
    void OKBtnClick();

    QList<QRadioButton *> TypeButtons; // in the order of their codes' table
    std::int16_t fEntryType = 0;
};

class TBrowseByTypeDlog : public QDialog {
    Q_OBJECT
public:
    explicit TBrowseByTypeDlog(QWidget *parent = nullptr);
    void Init(std::uint32_t mask);
    void OKBtnClick();
    void SetAll(bool on);

    QList<QCheckBox *> TypeBoxes;
    std::uint32_t fMask = 0;
};

class TScopeForm : public QDialog {
    Q_OBJECT
public:
    explicit TScopeForm(QWidget *parent = nullptr);

    QLabel *MessageMemo = nullptr;
    int fScope = 0; // 2 globally, 1 locally, 0 cancelled
};

// The chosen entry type code (the given one on Cancel).
std::int16_t AskDictionaryType(std::int16_t entryType);
// The chosen entry type mask (unchanged on Cancel).
void AskEntryTypes(std::uint32_t &mask);
// 2 globally, 1 locally, 0 cancelled; `message` is the explanation shown.
int AskScope(MessageNumber message);

// The tables behind the two type dialogs: caption and code, caption and mask bit.
struct EntryTypeButton {
    const char *caption;
    std::int16_t code;
};
struct EntryTypeBox {
    const char *caption;
    int bit;
};
extern const EntryTypeButton kDictionaryTypeButtons[24];
extern const EntryTypeBox kEntryTypeBoxes[27];
