/*
 * Lets the user switch verification messages on and off, working from one table that ties each
 * check box to a document flag and to the message numbers it governs. The constructor makes a box
 * per row, Fill copies the flags into the boxes and Store copies them back. The static queries
 * search the same rows by key or by message number and need no dialog. The dialog does not write
 * to the document by itself: the caller fills it before showing it and calls Store when the result
 * is 1.
 */
#include "classmodel/doccommands/TCstmERDDlg.h"

#include "classmodel/model/TERDDoc.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include <array>
#include <cstring>

namespace {

// One row per switch. Exactly one of the two member pointers is set, because the flags live in two
// places: the record inside the document and the header the document inherits.
struct VerifySwitch {
    // The object name Box searches for, so it must be unique among the rows.
    const char *box;
    const char *caption;
    const char *key;
    int group; // 0 "Verify Diagram", 1 "Requirement References", 2 "Dictionary References"
    bool ERDDocRec::*recSetting;
    bool DiagramDocHeader::*docSetting;
    // Unused places are filled with zero, so 0 means "no message": {83, 95} is held as 83, 95, 0,
    // 0.
    std::array<std::int32_t, 4> messages;
};

// Row order is the order of the boxes within their group. The size must match the number of rows:
// a missing row would leave a null key for strcmp to read. A message number belongs in one row
// only, since the lookup stops at the first match.
const std::array<VerifySwitch, 21> kSwitches{{
    {"UnnamedObjectCheckBox",
     "Unnamed Object",
     "ErrUnnamedObject",
     0,
     &ERDDocRec::ErrUnnamedObject,
     nullptr,
     {216, 217, 218, 495}},
    {"UnnamedInverseRelationCheckBox",
     "Unnamed Inverse Relation",
     "ErrUnnamedInvalidRelation",
     0,
     &ERDDocRec::ErrUnnamedInvalidRelation,
     nullptr,
     {224}},
    {"UnnamedTerminationCheckBox",
     "Unnamed Termination",
     "ErrUnnamedTermination",
     0,
     &ERDDocRec::ErrUnnamedTermination,
     nullptr,
     {225}},
    {"UnattachedConnectionCheckBox",
     "Unattached Connection",
     "ErrUnattachedConnection",
     0,
     &ERDDocRec::ErrUnattachedConnection,
     nullptr,
     {226}},
    {"EntityClassWithoutConnectionCheckBox",
     "Entity/Class Without Connection",
     "ErrEntityWithoutConnection",
     0,
     &ERDDocRec::ErrEntityWithoutConnection,
     nullptr,
     {219}},
    {"PathWithoutExplosionCheckBox",
     "Path Without Explosion",
     "ErrPathWithoutExplosion",
     0,
     &ERDDocRec::ErrPathWithoutExplosion,
     nullptr,
     {265}},
    {"RelationWithoutConnectionsCheckBox",
     "Relation Without Connections",
     "ErrRelationWithoutConnections",
     0,
     &ERDDocRec::ErrRelationWithoutConnections,
     nullptr,
     {220}},
    {"SubdiagramWithoutConnectionCheckBox",
     "Subdiagram Without Connection",
     "ErrSubdiagramWithoutConnection",
     0,
     &ERDDocRec::ErrSubdiagramWithoutConnection,
     nullptr,
     {221}},
    {"ConnectionWithout1stCardinalityCheckBox",
     "Connection Without 1st Cardinality",
     "ErrConnectionWithout1stCardinality",
     0,
     &ERDDocRec::ErrConnectionWithout1stCardinality,
     nullptr,
     {222}},
    {"ConnectionWithout2ndCardinalityCheckBox",
     "Connection Without 2nd Cardinality",
     "ErrConnectionWithout2ndCardinality",
     0,
     &ERDDocRec::ErrConnectionWithout2ndCardinality,
     nullptr,
     {457}},
    {"StructureWithoutConnectionCheckBox",
     "Structure Without Connection",
     "ErrUnattachedSubtype",
     0,
     &ERDDocRec::ErrUnattachedSubtype,
     nullptr,
     {239}},
    {"DuplicateNameCheckBox",
     "Duplicate Name",
     "ErrDuplicateNameOnERD",
     0,
     &ERDDocRec::ErrDuplicateNameOnERD,
     nullptr,
     {240}},
    {"UnnamedConnectionCheckBox",
     "Unnamed Connection",
     "ErrUnnamedConnection",
     0,
     &ERDDocRec::ErrUnnamedConnection,
     nullptr,
     {440}},
    {"InvalidReferenceCheckBox",
     "Invalid Reference",
     "ErrInvalidRequirementReference",
     1,
     &ERDDocRec::ErrInvalidRequirementReference,
     nullptr,
     {387}},
    {"UnallocatedTargetCheckBox",
     "Unallocated Target",
     "ErrUnallocatedTarget",
     1,
     &ERDDocRec::ErrUnallocatedTarget,
     nullptr,
     {388}},
    {"MismatchingObjectTypeCheckBox",
     "Mismatching Object Type",
     "ErrMismatchingObjectType",
     2,
     &ERDDocRec::ErrMismatchingObjectType,
     nullptr,
     {89}},
    {"MissingReferenceCheckBox",
     "Missing Reference",
     "ErrMissingReference",
     2,
     &ERDDocRec::ErrMissingReference,
     nullptr,
     {94}},
    {"MissingEntryCheckBox", "Missing Entry", "ErrMissingEntry", 2, &ERDDocRec::ErrMissingEntry, nullptr, {93}},
    {"InvalidObjectReferenceCheckBox",
     "Invalid Object Reference",
     "ErrInvalidObjectReference",
     2,
     &ERDDocRec::ErrInvalidObjectReference,
     nullptr,
     {83, 95}},
    {"MismatchingInheritanceCheckBox",
     "Mismatching Inheritance",
     "ErrMismatchingInheritance",
     2,
     &ERDDocRec::ErrMismatchingInheritance,
     nullptr,
     {2115}},
    {"UndefinedNamespaceCheckBox",
     "Undefined Namespace",
     "ErrUndefinedNamespace",
     2,
     nullptr,
     &DiagramDocHeader::ErrUndefinedNamespace,
     {2732}},
}};

// Reads through whichever member pointer the row sets; a row with neither would dereference a null
// member pointer.
bool SwitchValue(const TERDDoc &document, const VerifySwitch &s)
{
    return s.recSetting ? document.Rec.*s.recSetting : document.*s.docSetting;
}

} // namespace

TCstmERDDlg::TCstmERDDlg(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("CstmERDDlg"));
    setWindowTitle(QStringLiteral("Customize Verify Reports"));
    setProperty("helpTopic", 10031);
    auto *layout = new QVBoxLayout(this);
    // The position of a title is the `group` value used in the table, so a new group needs a title
    // here and a larger size in both arrays.
    const std::array<const char *, 3> groupTitles{"Verify Diagram", "Requirement References", "Dictionary References"};
    std::array<QVBoxLayout *, 3> groups{};
    for (std::size_t g = 0; g < groups.size(); ++g) {
        auto *box = new QGroupBox(QString::fromLatin1(groupTitles[g]), this);
        groups[g] = new QVBoxLayout(box);
        layout->addWidget(box);
    }
    for (const VerifySwitch &s : kSwitches) {
        auto *box = new QCheckBox(QString::fromLatin1(s.caption), this);
        box->setObjectName(QString::fromLatin1(s.box));
        // Adding the box to the layout makes the group box its parent; Box still finds it because
        // findChild searches nested children too.
        groups[static_cast<std::size_t>(s.group)]->addWidget(box);
    }
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    auto *ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("OKBtn"));
    ok->setDefault(true);
    auto *cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("CancelBtn"));
    // Otherwise Cancel would become the default button while it has the focus, and Enter would
    // press it instead of OK.
    cancel->setAutoDefault(false);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, [this] { done(1); });
    // Cancel gives 2, while Escape or the window's close button gives Qt's 0. Callers must
    // therefore compare the result with 1 and not just test for nonzero.
    connect(cancel, &QPushButton::clicked, this, [this] { done(2); });
}

// Gives null for an unknown name. Fill and Store use the result unchecked because they take their
// names from the table the constructor built the boxes from.
QCheckBox *TCstmERDDlg::Box(const char *name) const
{
    return findChild<QCheckBox *>(QString::fromLatin1(name));
}

// Has to run before Store: new check boxes start unchecked, so storing an unfilled dialog would
// turn every switch off.
void TCstmERDDlg::Fill(const TERDDoc &document)
{
    for (const VerifySwitch &s : kSwitches)
        Box(s.box)->setChecked(SwitchValue(document, s));
}

void TCstmERDDlg::Store(TERDDoc &document) const
{
    for (const VerifySwitch &s : kSwitches) {
        const bool on = Box(s.box)->isChecked();
        // The same choice as in SwitchValue, so a flag is written to the place it is read from.
        if (s.recSetting)
            document.Rec.*s.recSetting = on;
        else
            document.*s.docSetting = on;
    }
}

// Collects the nonzero numbers of the row whose key matches exactly, case included:
// "ErrInvalidObjectReference" gives 83 and 95.
std::vector<std::int32_t> TCstmERDDlg::MessagesOf(const char *key)
{
    std::vector<std::int32_t> out;
    for (const VerifySwitch &s : kSwitches) {
        if (std::strcmp(s.key, key) != 0)
            continue;
        for (std::int32_t m : s.messages) {
            if (m != 0)
                out.push_back(m);
        }
    }
    return out;
}

// Finds the row that lists the message and returns the current value of its flag. Message 95 is
// decided by ErrInvalidObjectReference; 100 is in no row and gives true.
bool TCstmERDDlg::VerifyMessageEnabled(const TERDDoc &document, std::int32_t message)
{
    for (const VerifySwitch &s : kSwitches) {
        for (std::int32_t m : s.messages) {
            if (m == message)
                return SwitchValue(document, s);
        }
    }
    return true;
}
