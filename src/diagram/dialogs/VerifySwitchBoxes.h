#pragma once

#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QString>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>

// The "Customize Verify Reports" dialogs of the structured diagram kinds show one check box per
// verify switch of the kind's settings record, grouped as the kind's table lists them. A row
// without a flag stands for the document-wide Undefined Namespace switch.
template <class Rec>
struct VerifySwitchBox {
    const char *group;
    const char *caption;
    bool Rec::*flag; // null: the shared Undefined Namespace setting
};

// The boxes every kind's dialog ends with: its requirement and dictionary references.
template <class Rec>
inline constexpr std::array<VerifySwitchBox<Rec>, 7> kReferenceSwitchBoxes{{
    {"Requirement References", "Invalid Reference", &Rec::ErrInvalidRequirementReference},
    {"Requirement References", "Unallocated Target", &Rec::ErrUnallocatedTarget},
    {"Dictionary References", "Mismatching Object Type", &Rec::ErrMismatchingObjectType},
    {"Dictionary References", "Missing Reference", &Rec::ErrMissingReference},
    {"Dictionary References", "Missing Entry", &Rec::ErrMissingEntry},
    {"Dictionary References", "Invalid Object Reference", &Rec::ErrInvalidObjectReference},
    {"Dictionary References", "Undefined Namespace", nullptr},
}};

// A kind's own boxes followed by the reference boxes.
template <class Rec, std::size_t N>
constexpr std::array<VerifySwitchBox<Rec>, N + kReferenceSwitchBoxes<Rec>.size()>
WithReferenceSwitchBoxes(const std::array<VerifySwitchBox<Rec>, N> &own)
{
    std::array<VerifySwitchBox<Rec>, N + kReferenceSwitchBoxes<Rec>.size()> boxes{};
    std::copy(kReferenceSwitchBoxes<Rec>.begin(), kReferenceSwitchBoxes<Rec>.end(),
              std::copy(own.begin(), own.end(), boxes.begin()));
    return boxes;
}

// Lays the boxes out in their groups, each named by its caption, followed by OK and Cancel.
template <class Boxes>
void LayOutVerifySwitchBoxes(QDialog &dialog, const Boxes &boxes)
{
    auto *layout = new QVBoxLayout(&dialog);
    QGroupBox *group = nullptr;
    QVBoxLayout *groupLayout = nullptr;
    const char *groupName = nullptr;
    for (const auto &box : boxes) {
        if (!groupName || std::strcmp(groupName, box.group) != 0) {
            groupName = box.group;
            group = new QGroupBox(QString::fromLatin1(box.group), &dialog);
            groupLayout = new QVBoxLayout(group);
            layout->addWidget(group);
        }
        auto *check = new QCheckBox(QString::fromLatin1(box.caption), group);
        check->setObjectName(QString::fromLatin1(box.caption));
        groupLayout->addWidget(check);
    }
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(buttons);
}

// Shows the document's switches in the boxes.
template <class Boxes, class Document>
void FillVerifySwitchBoxes(const QDialog &dialog, const Boxes &boxes, const Document &document)
{
    for (const auto &box : boxes)
        if (auto *check = dialog.findChild<QCheckBox *>(QString::fromLatin1(box.caption)))
            check->setChecked(box.flag ? document.Rec.*box.flag : document.ErrUndefinedNamespace);
}

// Stores every box into its switch.
template <class Boxes, class Document>
void StoreVerifySwitchBoxes(const QDialog &dialog, const Boxes &boxes, Document &document)
{
    for (const auto &box : boxes) {
        const auto *check = dialog.findChild<QCheckBox *>(QString::fromLatin1(box.caption));
        if (!check)
            continue;
        if (box.flag)
            document.Rec.*box.flag = check->isChecked();
        else
            document.ErrUndefinedNamespace = check->isChecked();
    }
}

// The "Customize Verify Reports" dialog of a kind, named by the kind and laid out from its boxes;
// the kind fills and stores them.
class TVerifySwitchDlg : public QDialog {
    Q_OBJECT
public:
    // The box of a caption ("Unnamed Object" ...); null for another caption.
    QCheckBox *Box(const char *caption) const { return findChild<QCheckBox *>(QString::fromLatin1(caption)); }

protected:
    template <class Boxes>
    TVerifySwitchDlg(QWidget *parent, const char *objectName, const Boxes &boxes) : QDialog(parent)
    {
        setObjectName(QString::fromLatin1(objectName));
        setWindowTitle(QStringLiteral("Customize Verify Reports"));
        LayOutVerifySwitchBoxes(*this, boxes);
    }
};
