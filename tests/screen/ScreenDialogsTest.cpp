// The screen document's dialogs: Document Defaults (grid in eighths, the sort and format boxes,
// the browse switches, the standard font), Size & Location over every screen and a pending paste,
// and Customize Verify Reports with the report filter that its options drive.

#include "ScreenTestSupport.h"

#include "diagram/model/VerifyFindings.h"
#include "screen/dialogs/TScreenDocumentDefaults.h"

#include <QCheckBox>
#include <QSpinBox>

using namespace screentest;

namespace screendialogstest {

class ScreenDialogsTest : public ScreenFrameFixture {};

TEST_F(ScreenDialogsTest, DocumentDefaultsShowsTheGridInEighthsAndStoresEveryBox)
{
    doc->GridSize = 17;
    doc->SortContentsByDiagramNumber = true;
    doc->FormatContents = true;
    TScreenDocumentDefaults dialog;
    // Init takes the document's values into the boxes, so the document is set up before it.
    dialog.Init(*doc);
    EXPECT_EQ(dialog.GridSizeEdit->value(), 1);
    EXPECT_TRUE(dialog.Box("FormatContentsCheckBox")->isEnabled());
    // Unchecking the sort box disables the format box at once, without waiting for OK.
    dialog.Box("SortContentsByDiagramNumberCheckBox")->setChecked(false);
    EXPECT_FALSE(dialog.Box("FormatContentsCheckBox")->isEnabled());
    dialog.Box("BrowseWithoutScriptCheckBox")->setChecked(true);
    dialog.Box("UseShapeIDsCheckBox")->setChecked(true);
    dialog.Box("PerpendicularLinesCheckBox")->setChecked(true);
    // Reset last, so the count checked below can come from OK alone.
    doc->fChangeCount = 0;
    dialog.OKBtnClick();
    // The grid box was not touched, so this is what the shown 1 is stored as: 9, not the 17 the
    // document started with.
    EXPECT_EQ(doc->GridSize, 9);
    EXPECT_FALSE(doc->SortContentsByDiagramNumber);
    // Disabled, the format box still keeps its state.
    EXPECT_TRUE(doc->FormatContents);
    EXPECT_TRUE(doc->Settings.On(ScreenSettingBlock::BrowseWithoutScript));
    EXPECT_TRUE(doc->Settings.On(ScreenSettingBlock::BrowseUseShapeIDs));
    // Its box was not touched, so storing its neighbours must not switch it on.
    EXPECT_FALSE(doc->Settings.On(ScreenSettingBlock::PresentScriptDuringBrowse));
    EXPECT_TRUE(doc->PerpendicularLines);
    EXPECT_GT(doc->fChangeCount, 0);
}

TEST_F(ScreenDialogsTest, DocumentDefaultsStoresTheFontOnlyWhenItChanged)
{
    TScreenDocumentDefaults dialog;
    dialog.Init(*doc);
    // Forty characters go in and 31 come out: the stored name is cut. The size was left alone and
    // stays 10.
    dialog.fTextFont = std::string(40, 'F');
    dialog.OKBtnClick();
    EXPECT_EQ(doc->fDocInfo.WindowsStdTextFont, std::string(31, 'F'));
    EXPECT_EQ(doc->fDocInfo.WindowsStdTextSize, 10);

    // Cancel: the command stores nothing.
    TScreenDefaults command(*view);
    doc->GridSize = 27;
    // Plays the user: changes the grid box, then returns 0 for Cancel. The edit gives the command
    // a new value that it could store by mistake.
    SetScreenDialogRunner([](QDialog &shown) {
        if (auto *grid = shown.findChild<QSpinBox *>(QStringLiteral("GridSizeEdit")))
            grid->setValue(7);
        return 0;
    });
    command.Doit();
    EXPECT_EQ(doc->GridSize, 27);
}

TEST_F(ScreenDialogsTest, SizeAndLocationCountsEveryScreenAndAPendingPaste)
{
    add(*doc, kCaptionType, {100, 100, 200, 150});
    const std::int16_t first = doc->CurrentLevel;
    // The first screen has one caption, the second a caption and a path, so the totals 2, 1, 3 and
    // 2 come out only if both screens are counted.
    const std::int16_t second = doc->AddDiagram(first, "Second", 0);
    ASSERT_GT(second, 0);
    doc->SetCurrentLevel(second);
    TDgmShape *caption = add(*doc, kCaptionType, {100, 100, 200, 150});
    add(*doc, kPathType, {300, 100, 318, 118});
    struct Row {
        const char *label;
        int count;
    };
    for (const Row &row : {Row{"Captions in Document:", 2}, Row{"Paths in Document:", 1},
                           Row{"Objects in Document:", 3}, Row{"Number of Diagrams:", 2}})
        EXPECT_EQ(ScreenDocSizeCount(*doc, row.label), row.count) << row.label;

    view->SelectShape(*caption, true);
    doc->UpdateSelectionState();
    TScreenCutCopyCmd copy(kCopyCmd, *view);
    run(copy);
    TScreenPasteCmd paste(*view, true);
    // Done but not committed: the pasted caption still belongs to the command, yet it counts,
    // taking the captions from 2 to 3 and the objects from 3 to 4.
    paste.Doit();
    EXPECT_EQ(ScreenDocSizeCount(*doc, "Captions in Document:"), 3);
    EXPECT_EQ(ScreenDocSizeCount(*doc, "Objects in Document:"), 4);
    paste.Undoit();
}

TEST_F(ScreenDialogsTest, EachVerificationOptionFiltersItsFindings)
{
    using B = ScreenSettingBlock;
    struct Row {
        const char *caption;
        // An int and not the enum, because -1 has to fit; hence the cast where it is used.
        int byte; // -1: the shared Undefined Namespace setting
        VerifyFinding finding;
    };
    const Row rows[] = {
        {"Unnamed Object", B::ErrUnnamedObject, VerifyFinding::UnnamedObject},
        {"Path Without Explosion", B::ErrPathWithoutExplosion, VerifyFinding::PathWithoutExplosion},
        {"Duplicate Name", B::ErrDuplicateName, VerifyFinding::DuplicateName},
        {"Invalid Reference", B::ErrInvalidRequirementReference, VerifyFinding::InvalidRequirementReference},
        {"Unallocated Target", B::ErrUnallocatedTarget, VerifyFinding::UnallocatedTarget},
        {"Mismatching Object Type", B::ErrMismatchingObjectType, VerifyFinding::MismatchingObjectType},
        {"Missing Reference", B::ErrMissingReference, VerifyFinding::MissingReference},
        {"Missing Entry", B::ErrMissingEntry, VerifyFinding::MissingEntry},
        {"Invalid Object Reference", B::ErrInvalidObjectReference, VerifyFinding::InvalidObjectReference},
        {"Undefined Namespace", -1, VerifyFinding::UndefinedNamespace},
    };
    for (const Row &row : rows) {
        // An unchecked option stays off in its document, so each row gets a new one, or the check
        // on the other rows would fail.
        make(doc, view);
        // This setting lies outside the setting block, so the test switches it on itself.
        doc->ErrUndefinedNamespace = true;
        EXPECT_TRUE(doc->ReportsFinding(row.finding)) << row.caption;
        // Unchecked in the dialog, the option's findings are left out and no other's are.
        SetScreenDialogRunner([&row](QDialog &shown) {
            auto *box = shown.findChild<QCheckBox *>(QString::fromLatin1(row.caption));
            // A missing box ends as Cancel. The finding is then still reported and the test fails
            // below instead of following a null pointer.
            if (!box)
                return 0;
            box->setChecked(false);
            return 1;
        });
        TScreenErrDlog command(*view);
        command.Doit();
        EXPECT_FALSE(doc->ReportsFinding(row.finding)) << row.caption;
        if (row.byte >= 0) {
            EXPECT_FALSE(doc->Settings.On(static_cast<B::Byte>(row.byte))) << row.caption;
        }
        // Rows are told apart by address. The nine others must still be reported, so two options
        // tied to one setting would show up here.
        for (const Row &other : rows) {
            if (&other != &row) {
                EXPECT_TRUE(doc->ReportsFinding(other.finding)) << row.caption << " / " << other.caption;
            }
        }
        EXPECT_GT(doc->fChangeCount, 0) << row.caption;
    }
}

} // namespace screendialogstest
