// A member renamed in the class dialog is renamed in the class boxes of the open class diagrams.

#include "AppTestSupport.h"
#include "diagram/DiagramTestSupport.h"

#include "app/core/AppGlobals.h"
#include "app/core/TApp.h"
#include "dictionary/document/TDictDoc.h"
#include "entrydialogs/classdialogs/ClassDialogTexts.h"
#include "entrydialogs/classdialogs/TEditClassDlog.h"
#include "runtime/records/NameList.h"
#include "runtime/draw/DrawingState.h"
#include "shapes/ShapeParts.h"
#include "shapes/base/ShapeClasses.h"
#include "shapes/base/ShapeTypes.h"
#include "shapes/classes/TEntity.h"

#include <QLineEdit>
#include <QPushButton>

#include <algorithm>

namespace class_dialog_diagram_test {

using namespace classdialogs;

// Checks that member renames committed in the class dialog reach the boxes of class diagrams the
// application has open. SetUp builds two diagrams, of types CLAS and MDFD, each with one box named
// A that lists the same members, and gives the dictionary a class A to match. The test commits
// edits in the dialog and then reads the boxes' name lists. The fixture owns the diagrams, while
// App->fDocumentList holds raw pointers to them, so TearDown takes them off that list before
// destroying them.
class ClassDialogDiagramTest : public apptest::FrameFixture {
protected:
    void SetUp() override
    {
        FrameFixture::SetUp();
        InitDrawingState();
        RegisterShapeParts();
        CurrentLanguage = 1;
        for (const char *type : {"CLAS", "MDFD"}) {
            auto diagram = std::make_unique<diagramtest::TestDiagramDoc>(type);
            std::unique_ptr<TDgmShape> shape = MakeShapeOfType(kEntityType, {10, 10, 120, 90});
            shape->SetEntryName("A");
            // The raw pointer is taken before the shape is handed to the diagram. The cast is
            // unchecked and relies on kEntityType producing a TEntity.
            auto *box = static_cast<TEntity *>(shape.get());
            for (const char *name : {"x", "keep"})
                AddListName(box->fAttributeStrs, name);
            AddListName(box->fOperationStrs, "run");
            AddListName(box->fEventStrs, "fired");
            boxes.push_back(box);
            diagram->AddShapeToDiagram(shape, true);
            App->fDocumentList.push_back(diagram.get());
            diagrams.push_back(std::move(diagram));
        }
        dictionary.SetNewDocumentDefaults();
        dictionary.fDefaults.PreferAttributeEntries = true;
        TDDEntry *a = dictionary.AddEntry("A");
        a->Type = static_cast<std::int32_t>(entrykind::Class);
        // The mark after the class name gives the member kind: ' for an attribute, . for an
        // operation and - for an event. Attributes stand in Composition, the other two in
        // Definition.
        a->Composition = "A'x +\rA'keep";
        a->Definition = "A.run\rA-fired\r";
        for (const char *member : {"A'x", "A'keep", "A.run", "A-fired"})
            dictionary.AddEntry(member);
    }
    void TearDown() override
    {
        for (auto &diagram : diagrams) {
            auto &list = App->fDocumentList;
            list.erase(std::remove(list.begin(), list.end(), diagram.get()), list.end());
        }
        diagrams.clear();
        FrameFixture::TearDown();
    }

    std::vector<std::unique_ptr<diagramtest::TestDiagramDoc>> diagrams;
    std::vector<TEntity *> boxes;
    TDataDoc dictionary;
};

TEST_F(ClassDialogDiagramTest, RenamedMembersFollowInTheOpenClassDiagrams)
{
    TEditClassDlog dialog;
    dialog.Init(&dictionary, dictionary.FindEntryID("A"));
    struct Case {
        std::int16_t kind;
        const char *to;
    };
    for (const Case &c : {Case{kAttributeKind, "y"}, Case{kOperationKind, "start"}, Case{kEventKind, "ended"}}) {
        // Positions count from 1, so this picks x among the attributes, and keep at position 2
        // must stay as it is.
        dialog.SelectMember(c.kind, 1);
        TEditClassDlog::MemberPage &page = dialog.Page(c.kind);
        if (page.Edit)
            page.Edit->setText(c.to);
        else
            page.Combo->setEditText(c.to);
        // Each edit is committed before the next member is selected.
        dialog.CommitEdits(dialog.DoneBtn);
    }
    TEntity &inClassDiagram = *boxes[0];
    EXPECT_EQ(GetListName(inClassDiagram.fAttributeStrs, 1), "y");
    EXPECT_EQ(GetListName(inClassDiagram.fAttributeStrs, 2), "keep");
    EXPECT_EQ(GetListName(inClassDiagram.fOperationStrs, 1), "start");
    EXPECT_EQ(GetListName(inClassDiagram.fEventStrs, 1), "ended");
    EXPECT_NE(dictionary.FindEntryID("A'y"), 0);
    EXPECT_EQ(dictionary.FindEntryID("A'x"), 0);
    // Only class diagrams are looked at.
    EXPECT_EQ(GetListName(boxes[1]->fAttributeStrs, 1), "x");

    // Renaming the class leaves the class boxes' names alone.
    dialog.NameEdit->setReadOnly(false);
    dialog.NameEdit->setText("B");
    dialog.CommitEdits(dialog.DoneBtn);
    // The member entry follows the class from A'y to B'y, although the box is still named A.
    EXPECT_NE(dictionary.FindEntryID("B'y"), 0);
    std::string scratch;
    EXPECT_EQ(std::string(inClassDiagram.NameView(false, scratch)), "A");
}

} // namespace class_dialog_diagram_test
