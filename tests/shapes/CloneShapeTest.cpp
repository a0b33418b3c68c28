/*
 * Checks how shapes are made from type codes and what a clone takes from its source. Codes are
 * tried without a class, with test classes and through the application's table of prototypes, and
 * the error text tells an unknown code from a known one whose class is absent. A shape with many
 * fields set is then cloned, and the copy is compared field by field, by its data blocks and by
 * its stored forms. Test classes are registered through a scoped object, so they are gone again
 * when a test ends.
 */
#include "ShapeTestSupport.h"

#include "app/services/ShapeServices.h"
#include "runtime/files/BlockIO.h"
#include "runtime/xml/XMLNode.h"
#include "shapes/ShapeParts.h"
#include "shapes/base/ShapeTypes.h"

#include <gtest/gtest.h>

namespace {

// Text of what a call raised: "" when it raised nothing, else the kind and the message.
template <typename Call>
std::string raised(Call call)
{
    // ShapeNotAvailable gets its own prefix so that the tests can tell a known code without a
    // class from an undefined one. Any other kind of exception passes through and fails the test.
    try {
        call();
    } catch (const ShapeNotAvailable &e) {
        return std::string("not available: ") + e.what();
    } catch (const MyException &e) {
        return e.what();
    }
    return {};
}

// A shape whose fields are moved away from their start values, both those a clone takes and those
// it leaves. A field that belongs to the second group would otherwise look the same either way, so
// a new field should get a value here too.
std::unique_ptr<TTestShape> fullShape()
{
    auto s = NewTestShape(kProcessType, {10, 20, 110, 80});
    s->fIsSelected = true;
    s->fWasSelected = true;
    s->fInvisible = true;
    s->fWasInvisible = true;
    s->fIdentifier = 4711;
    // The centre of the extent: (10 + 110) / 2 is 60 and (20 + 80) / 2 is 50.
    s->fPos = {60, 50};
    s->fWasPos = {1, 2};
    s->fMyLevel = 3;
    s->fFirstTime = false;
    s->SetEntryName("Entry");
    s->SetDisplayName("Shown");
    s->fColor = 0x332211;
    s->fOldColor = 0x010203;
    s->fFill = 7;
    s->fOldFill = 8;
    s->fCancelNewShape = true;
    s->fSequenceNumber = 12;
    s->fIconNum = 1001;
    s->fMethod = 26;
    s->fBkgdColor = 0x445566;
    s->fCounter = 9;
    s->SetStereoType("stereo");
    s->fWasExtentRect = {1, 1, 2, 2};
    s->fCodeLink = "code.c";
    s->fSpecLink = "spec.txt";
    s->fHTMLLink = "http://example.org/";
    s->fTestLink = "test.c";
    s->fIsLargeIcon = true;
    s->fParentOrganizerID = 44;
    s->fParentOrganizerPanel = 2;
    s->fParentOrganizerPanelInvisible = true;
    s->fBrowseVisible = false;
    s->fBrowseSample = "sample";
    s->fOriginalTop = 5;
    s->fOriginalLeft = 6;
    s->fRunScriptOnHover = true;
    AddToPointlst(s->fPoints, {1, 2});
    AddToPointlst(s->fPoints, {3, 4});
    return s;
}

// The three stored forms of a shape, for comparing two shapes.
struct StoredForms {
    std::string binary;
    std::string xml;
    std::string report;
};

// Two shapes that give equal results here can't be told apart by a file, an XML document or a
// report. The report part needs a current document, which the calling test sets before its first
// call.
StoredForms storedForms(TDgmShape &shape)
{
    StoredForms forms;
    ShapeMemoryStream out;
    shape.WriteToFile(out.stream);
    forms.binary = out.data.toStdString();
    TXMLNode root;
    TXMLNode *node = &root;
    shape.WriteToXML(node);
    forms.xml = root.WriteXMLToText();
    forms.report = CapturedReport([&] { shape.Document(); });
    return forms;
}

} // namespace

TEST(CloneShape, EveryTypeCodeAnswersWithItsClassOrItsError)
{
    // Runs past both ends of the valid codes 1 to 37. Inside that range, 5 and 23 are gaps and
    // have to answer like a code outside it.
    for (std::int16_t code = -1; code <= 40; ++code) {
        SCOPED_TRACE(code);
        const std::string error = raised([&] { MakeShapeOfType(code, {}); });
        if (code < 1 || code > 37 || code == 5 || code == 23) {
            EXPECT_EQ(error, "Undefined Type in CloneShape");
        } else {
            // A reverse search limited to position 0 is a test for "starts with". The message must
            // also name the class, so that the missing one can be identified.
            EXPECT_EQ(error.rfind("not available: ", 0), 0u) << error;
            EXPECT_NE(error.find(ShapeClassName(code)), std::string::npos) << error;
        }
    }
}

TEST(CloneShape, RegisteredClassesAreMadeWithTheirCodeAndExtent)
{
    // Each code from 1 to 37 except the gaps 5 and 23.
    ScopedTestShapeClasses classes{1,  2,  3,  4,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16, 17, 18, 19,
                                   20, 21, 22, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36, 37};
    for (std::int16_t code = 1; code <= 37; ++code) {
        SCOPED_TRACE(code);
        // Even with the other classes registered, a gap raises the undefined error and must not
        // reach the cast below.
        if (!ShapeTypeHasClass(code)) {
            EXPECT_EQ(raised([&] { MakeShapeOfType(code, {}); }), "Undefined Type in CloneShape");
            continue;
        }
        std::unique_ptr<TDgmShape> shape = MakeShapeOfType(code, {1, 2, 3, 4});
        ASSERT_NE(dynamic_cast<TTestShape *>(shape.get()), nullptr);
        EXPECT_EQ(shape->Typ, code);
        EXPECT_EQ(shape->fExtentRect, (SRect{1, 2, 3, 4}));
        EXPECT_TRUE(shape->fFirstTime);
    }
}

TEST(CloneShape, ABaseShapeOfAnUnusedCodeCannotBeCloned)
{
    for (std::int16_t code : {0, 5, 23, 38}) {
        TDgmShape shape;
        shape.IShape({});
        // Set by hand after the initialiser, since MakeShapeOfType would refuse these codes before
        // there was a shape to clone.
        shape.Typ = code;
        EXPECT_EQ(raised([&] { shape.CloneShape(); }), "Undefined Type in CloneShape");
    }
}

TEST(CloneShape, TheApplicationHoldsOnePrototypePerCodeAndUnbuiltClassesAreNotAvailable)
{
    RegisterShapeParts();
    // The test class stands in for the program's own class of one code.
    ScopedTestShapeClasses classes{kProcessType};
    // Comes after both registrations, so that the test class is in place when the process
    // prototype is made.
    BuildShapePrototypes();
    for (const PrototypeSpec &spec : ShapePrototypeTable()) {
        SCOPED_TRACE(spec.typeCode);
        TDgmShape *prototype = ShapePrototype(spec.typeCode);
        // A prototype exists even where the class is absent. Type and extent can be read from it;
        // only cloning it raises the error.
        ASSERT_NE(prototype, nullptr);
        EXPECT_EQ(prototype->Typ, spec.typeCode);
        EXPECT_EQ(prototype->fExtentRect, spec.extent);
        const std::string error = raised([&] { CloneShapeOfType(spec.typeCode); });
        if (spec.typeCode == kProcessType || ShapeClassAvailable(spec.typeCode))
            EXPECT_EQ(error, "");
        else
            EXPECT_EQ(error.rfind("not available: ", 0), 0u) << error;
    }
    std::unique_ptr<TDgmShape> process = CloneShapeOfType(kProcessType);
    EXPECT_NE(dynamic_cast<TTestShape *>(process.get()), nullptr);
    EXPECT_EQ(process->Typ, kProcessType);
    for (std::int16_t code : {0, 5, 23, 38})
        EXPECT_EQ(raised([&] { CloneShapeOfType(code); }), "Undefined Type in CloneShape");
    // Once the prototypes are freed and unregistered, looking one up gives null and no stale
    // pointer.
    FreeShapePrototypes();
    UnregisterShapePrototypes();
    EXPECT_EQ(ShapePrototype(kProcessType), nullptr);
}

TEST(CloneShape, CopiesTheFieldsACloneTakesAndLeavesTheOthersAtTheirStart)
{
    ScopedTestShapeClasses classes{kProcessType};
    auto source = fullShape();
    std::unique_ptr<TDgmShape> made = source->CloneShape();
    const auto &c = static_cast<const TTestShape &>(*made);

    EXPECT_EQ(c.fExtentRect, source->fExtentRect);
    EXPECT_TRUE(c.fIsSelected && c.fWasSelected && c.fInvisible && c.fWasInvisible);
    EXPECT_EQ(c.fIdentifier, 4711) << "a clone keeps its source's ID";
    EXPECT_EQ(c.fPos, source->fPos);
    EXPECT_EQ(c.Typ, kProcessType);
    EXPECT_EQ(c.fMyLevel, 3);
    // Set to false in the source because a newly made shape starts with true; the clone has to
    // follow its source here.
    EXPECT_FALSE(c.fFirstTime);
    EXPECT_EQ(c.EntryName(), "Entry");
    EXPECT_EQ(c.DisplayName(), "Shown");
    EXPECT_EQ(c.fColor, 0x332211u);
    EXPECT_EQ(c.fOldColor, 0x010203u);
    EXPECT_EQ(c.fFill, 7);
    EXPECT_TRUE(c.fCancelNewShape);
    EXPECT_EQ(c.fSequenceNumber, 12);
    EXPECT_EQ(c.fIconNum, 1001);
    EXPECT_EQ(c.fMethod, 26);
    EXPECT_EQ(c.fCodeLink, "code.c");
    EXPECT_EQ(c.fSpecLink, "spec.txt");
    EXPECT_EQ(c.fHTMLLink, "http://example.org/");
    EXPECT_EQ(c.fTestLink, "test.c");
    EXPECT_TRUE(c.fIsLargeIcon);
    EXPECT_EQ(c.fParentOrganizerID, 44);
    EXPECT_EQ(c.fParentOrganizerPanel, 2);
    EXPECT_TRUE(c.fParentOrganizerPanelInvisible);
    EXPECT_TRUE(c.fRunScriptOnHover);
    EXPECT_EQ(pointListCount(c.fPoints), 2);
    // Stored with the shape, so copied too: a clone must store like its source.
    EXPECT_FALSE(c.fBrowseVisible);
    EXPECT_EQ(c.StereoTypeText(), "stereo");

    // Not copied: they keep the initialiser's values.
    EXPECT_EQ(c.fWasPos, (SPoint{}));
    // The old fill was 8 in the source, yet the clone has 0, although the old colour above is
    // taken along. The two look like a pair but are treated differently.
    EXPECT_EQ(c.fOldFill, 0);
    EXPECT_EQ(c.fBkgdColor, 0u);
    EXPECT_EQ(c.fCounter, 0);
    EXPECT_EQ(c.fWasExtentRect, (SRect{}));
    EXPECT_EQ(c.fBrowseSample, "");
    EXPECT_EQ(c.fOriginalTop, 0);
    EXPECT_EQ(c.fOriginalLeft, 0);
}

TEST(CloneShape, ACloneSharesNoBlockWithItsSource)
{
    ScopedTestShapeClasses classes{kProcessType};
    auto source = fullShape();
    std::unique_ptr<TDgmShape> made = source->CloneShape();
    auto &c = static_cast<TTestShape &>(*made);
    // Different addresses show that each block was copied. The edits below then check the same
    // from the outside: changing the clone in place must leave the source as it was.
    EXPECT_NE(c.fEntryName.data(), source->fEntryName.data());
    EXPECT_NE(c.fDisplayName.data(), source->fDisplayName.data());
    EXPECT_NE(c.fPoints.data(), source->fPoints.data());
    EXPECT_NE(c.fStereoType.data(), source->fStereoType.data());

    c.SetEntryName("Changed");
    c.fEntryName.setByteAt(1, 'X');
    // List positions count from 1, so this replaces the clone's first point, which is {1, 2} in
    // the source.
    SetPointlstItem(c.fPoints, {9, 9}, 1);
    EXPECT_EQ(source->EntryName(), "Entry");
    EXPECT_EQ(pointListItem(source->fPoints, 1), (SPoint{1, 2}));
}

TEST(CloneShape, ACloneOutlivesItsFreedSourceAndStoresAndReportsAlike)
{
    ScopedTestShapeClasses classes{kProcessType};
    FakeShapeDocument document;
    CurrentShapeDocumentScope scope(&document);
    auto source = fullShape();
    // Taken while the source still exists; the clone's forms are taken only after it has been
    // freed, so a block they still shared would show up.
    const StoredForms before = storedForms(*source);
    std::unique_ptr<TDgmShape> clone = source->CloneShape();
    // Free() ends the shape itself, so the unique_ptr has to give it up first or it would be
    // destroyed twice.
    source.release()->Free();
    const StoredForms after = storedForms(*clone);
    // Together with the field test this sets a rule: a field that a clone leaves at its start must
    // not show in a stored form or a report.
    EXPECT_EQ(after.binary, before.binary);
    EXPECT_EQ(after.xml, before.xml);
    EXPECT_EQ(after.report, before.report);
}
