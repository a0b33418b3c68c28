/*
 * Builds the structure property dialogs from tables of relationship types, one table for each
 * supported notation code. MakeStructureDialog picks a subclass by the host's notation; the
 * subclass only supplies its table, its protection rule and its object name, and the base class
 * does the rest. On opening, FormCreate loads the number and type from the host into the controls
 * and into both Old and New. OK puts the chosen values in New and asks the host to write them, and
 * only a successful write marks the command as changed.
 */
#include "classmodel/dialogs/StructureAttributes.h"

#include "classmodel/dialogs/ERDPropertyHost.h"
#include "runtime/text/NumberConversions.h"
#include "runtime/dialogs/DialogButtons.h"

#include <QBoxLayout>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

#include <algorithm>
#include <array>

namespace {

constexpr std::int16_t kLowestNumber = 1;
constexpr std::int16_t kHighestNumber = 9999;

// Empty on purpose: the notation still has a dialog, so StructureChoicesOf returns true for it,
// unlike for an unknown notation.
constexpr std::array<StructureChoice, 0> kShlaerMellor{};
constexpr std::array kCoadYourdon{StructureChoice{nullptr, "Gen Spec", 2}, StructureChoice{nullptr, "Whole Part", 3}};
constexpr std::array kOMT{
    StructureChoice{nullptr, "Gen Spec", 10},
    StructureChoice{nullptr, "Gen Spec (nondisjoint)", 11},
    StructureChoice{nullptr, "Ternary Association", 12},
    StructureChoice{nullptr, "Binary Link Attribute", 13},
    StructureChoice{nullptr, "Ternary Link Attribute", 14},
};
constexpr std::array kIE{StructureChoice{nullptr, "Generalization", 15}, StructureChoice{nullptr, "Composition", 16},
                         StructureChoice{nullptr, "Exclusivity", 17}};
constexpr std::array kFusion{StructureChoice{nullptr, "Gen Spec", 18},
                             StructureChoice{nullptr, "Gen Spec (nondisjoint)", 19}};
constexpr std::array kUML{StructureChoice{nullptr, "N-Ary", 20}, StructureChoice{nullptr, "Interface", 21},
                          StructureChoice{nullptr, "Splitter", 22}};
// Repeats types from the other tables under the same codes, so a type means the same whichever
// dialog shows it. Types 20 to 22 are not listed; a structure of such a type opens here with no
// button checked and keeps its type on OK unless one is chosen.
constexpr std::array kEvery{
    StructureChoice{"Shlaer/Mellor:", "Is A", 1},
    StructureChoice{"Coad/Yourdon:", "Gen Spec", 2},
    StructureChoice{nullptr, "Whole Part", 3},
    StructureChoice{"OMT:", "Gen Spec", 10},
    StructureChoice{nullptr, "Gen Spec (nondisjoint)", 11},
    StructureChoice{nullptr, "Ternary Association", 12},
    StructureChoice{nullptr, "Binary Link Attribute", 13},
    StructureChoice{nullptr, "Ternary Link Attribute", 14},
    StructureChoice{"Information Engineering:", "Generalization", 15},
    StructureChoice{nullptr, "Composition", 16},
    StructureChoice{nullptr, "Exclusivity", 17},
    StructureChoice{"Fusion:", "Gen Spec", 18},
    StructureChoice{nullptr, "Gen Spec (nondisjoint)", 19},
};

// Lets a constructor pass the table straight to the base class; an unknown notation simply yields
// an empty span.
std::span<const StructureChoice> choicesOrNone(std::int16_t method)
{
    std::span<const StructureChoice> choices;
    StructureChoicesOf(method, choices);
    return choices;
}

} // namespace

bool StructureChoicesOf(std::int16_t method, std::span<const StructureChoice> &choices)
{
    // The spans refer to constant tables that live as long as the program, so a dialog can keep
    // its span without copying the items.
    switch (method) {
    case 1:
        choices = kShlaerMellor;
        return true;
    case 2:
        choices = kCoadYourdon;
        return true;
    case 4:
        choices = kOMT;
        return true;
    case 7:
        choices = kIE;
        return true;
    case 8:
        choices = kEvery;
        return true;
    case 11:
        choices = kFusion;
        return true;
    case 26:
        choices = kUML;
        return true;
    default:
        choices = {};
        return false;
    }
}

std::int16_t StructureNumberForName(const std::string &name, ERDPropertyHost &host)
{
    std::int16_t number = 0;
    // A name that does not parse, or parses as 0, takes the host's next number. The clamp then
    // applies to either source: 12000 becomes 9999 and -3 becomes 1.
    if (!ParseSmallInt(name, number) || number == 0)
        number = host.NextStructureNumber();
    return std::clamp(number, kLowestNumber, kHighestNumber);
}

TStructureAttributes::TStructureAttributes(ERDPropertyHost &host, std::span<const StructureChoice> choices,
                                           bool okInProtected, QWidget *parent)
    : QDialog(parent), Host(host), fChoices(choices)
{
    setWindowTitle(QStringLiteral("Structure Properties"));
    setModal(true);
    auto *body = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    NumberEdit = new QSpinBox(this);
    NumberEdit->setObjectName(QStringLiteral("NumberEdit"));
    NumberEdit->setRange(kLowestNumber, kHighestNumber);
    NumberEdit->setValue(1);
    form->addRow(QStringLiteral("Number:"), NumberEdit);
    body->addLayout(form);
    // Without choices there is no group and TypeButtons stays empty, so the loops over fChoices in
    // FormCreate and OKBtnClick do nothing.
    if (!choices.empty()) {
        auto *group = new QGroupBox(QStringLiteral("Relationship"), this);
        group->setObjectName(QStringLiteral("RelationshipGroup"));
        auto *layout = new QVBoxLayout(group);
        for (const StructureChoice &choice : choices) {
            // Headings go into the layout but not into TypeButtons, which must keep one button per
            // choice in the same order: both loops below use one index for the two lists.
            if (choice.Heading)
                layout->addWidget(new QLabel(QString::fromLatin1(choice.Heading), group));
            auto *button = new QRadioButton(QString::fromLatin1(choice.Caption), group);
            button->setObjectName(QStringLiteral("TypeBtn%1").arg(choice.Type));
            layout->addWidget(button);
            TypeButtons.push_back(button);
        }
        body->addWidget(group);
    }
    AddOkCancelButtonRow(*this, *body, OKBtn, CancelBtn);
    // In a protected document OK stays disabled unless the subclass allows it; Cancel works either
    // way.
    OKBtn->setEnabled(okInProtected || !Host.Protected());
    // The values are written before the dialog closes, so the host is up to date when the caller
    // sees the accepted result.
    connect(OKBtn, &QPushButton::clicked, this, [this] {
        OKBtnClick();
        accept();
    });
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    // Must come last, since it fills NumberEdit and the buttons created above.
    FormCreate();
}

void TStructureAttributes::FormCreate()
{
    const std::int16_t type = Host.StructureType();
    // When no choice has the structure's type, no button ends up checked; OKBtnClick relies on the
    // old type in that case.
    for (std::size_t i = 0; i < fChoices.size(); ++i)
        TypeButtons[i]->setChecked(fChoices[i].Type == type);
    const std::string name = Host.StructureName();
    // The box may show a number that differs from the name. Old keeps the name as it was, so undo
    // restores that text and not the substituted number.
    NumberEdit->setValue(StructureNumberForName(name, Host));
    Host.Old.EntryName = name;
    Host.Old.RelationshipType = type;
    Host.New.EntryName = name;
    Host.New.RelationshipType = type;
}

void TStructureAttributes::OKBtnClick()
{
    // Starting from the old type keeps it when no button is checked, as with an empty choice list.
    std::int16_t type = Host.Old.RelationshipType;
    for (std::size_t i = 0; i < fChoices.size(); ++i)
        if (TypeButtons[i]->isChecked())
            type = fChoices[i].Type;
    const std::string name = std::to_string(NumberEdit->value());
    Host.New.EntryName = name;
    Host.New.RelationshipType = type;
    // The host is told whether the type differs from the one at opening, because a new type needs
    // more work than a new number. Changed is only ever set here, so a refused write leaves it as
    // it was.
    if (Host.WriteStructure(name, type, type != Host.Old.RelationshipType))
        Host.Changed = true;
}

TShlaerMellorAttributes::TShlaerMellorAttributes(ERDPropertyHost &host, QWidget *parent)
    : TStructureAttributes(host, choicesOrNone(1), false, parent)
{
    setObjectName(QStringLiteral("ShlaerMellorAttributes"));
}

// The one dialog that passes true for okInProtected: its OK button stays enabled in a protected
// document.
TCoadYourdonAttributes::TCoadYourdonAttributes(ERDPropertyHost &host, QWidget *parent)
    : TStructureAttributes(host, choicesOrNone(2), true, parent)
{
    setObjectName(QStringLiteral("CoadYourdonAttributes"));
}

TOMTAttributes::TOMTAttributes(ERDPropertyHost &host, QWidget *parent)
    : TStructureAttributes(host, choicesOrNone(4), false, parent)
{
    setObjectName(QStringLiteral("OMTAttributes"));
}

TIEAttributes::TIEAttributes(ERDPropertyHost &host, QWidget *parent)
    : TStructureAttributes(host, choicesOrNone(7), false, parent)
{
    setObjectName(QStringLiteral("IEAttributes"));
}

TIsaAttributes::TIsaAttributes(ERDPropertyHost &host, QWidget *parent)
    : TStructureAttributes(host, choicesOrNone(8), false, parent)
{
    setObjectName(QStringLiteral("IsaAttributes"));
}

TFusionAttributes::TFusionAttributes(ERDPropertyHost &host, QWidget *parent)
    : TStructureAttributes(host, choicesOrNone(11), false, parent)
{
    setObjectName(QStringLiteral("FusionAttributes"));
}

TUMLStructureDlg::TUMLStructureDlg(ERDPropertyHost &host, QWidget *parent)
    : TStructureAttributes(host, choicesOrNone(26), false, parent)
{
    setObjectName(QStringLiteral("UMLStructureDlg"));
}

QDialog *MakeStructureDialog(ERDPropertyHost &host, QWidget *parent)
{
    // The codes must match those of StructureChoicesOf: a notation added there but not here would
    // get no dialog. With a null parent the caller owns the returned dialog; otherwise Qt deletes
    // it along with the parent.
    switch (host.Method()) {
    case 1:
        return new TShlaerMellorAttributes(host, parent);
    case 2:
        return new TCoadYourdonAttributes(host, parent);
    case 4:
        return new TOMTAttributes(host, parent);
    case 7:
        return new TIEAttributes(host, parent);
    case 8:
        return new TIsaAttributes(host, parent);
    case 11:
        return new TFusionAttributes(host, parent);
    case 26:
        return new TUMLStructureDlg(host, parent);
    default:
        return nullptr;
    }
}
