#pragma once

#include "entrydialogs/classdialogs/TEditClassDlog.h"

#include <QObject>

#include <array>
#include <string>

class QComboBox;
class QLabel;
class QLineEdit;

// The Class page of an Ada class (a package): package name, record name, kind and property (shown,
// and stored back as they were), "Position After" among the declarations of the package that
// aggregates the class by value, the generic parameters and the class's Ada code sections in the
// Notes. The kind decides which member pages the package has.
class AdaClassPage : public QObject, public ClassPageExtension {
    Q_OBJECT
public:
    void Build(TEditClassDlog &dialog, QWidget *box) override;
    void Init(TEditClassDlog &dialog, TDataDoc &document, std::int32_t classID) override;
    void Done(TEditClassDlog &dialog, TDataDoc &document, std::int32_t classID) override;
    bool StoreNotes(TDataDoc &document, std::int32_t classID, const std::string &text) override;

    void EditGenericParameters();
    void FillPositionAfterList();
    const std::string &GenericParameters() const { return fGenericParameters; }

    QLineEdit *PackageNameEdit = nullptr;
    QLabel *ClassNameLabel = nullptr;
    QLineEdit *ClassNameEdit = nullptr;
    QComboBox *TypeListBox = nullptr;
    QComboBox *PropertyListBox = nullptr;
    QLabel *PositionLabel = nullptr;
    QComboBox *PositionComboBox = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    TEditClassDlog *fDialog = nullptr;
    TDataDoc *fDocument = nullptr;
    std::int32_t fID = 0;
    std::string fAccess;
    std::string fReference;
    std::string fGenericParameters;
    bool fDivided = false;
    std::array<std::string, 12> fSections;
};
