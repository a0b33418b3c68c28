#include "DictFormTestSupport.h"
#include "support/TestSupport.h"

#include "app/core/TDocument.h"
#include "app/services/DocumentServices.h"
#include "dictionary/DictionaryDocumentParts.h"
#include "app/documents/DocumentSlots.h"
#include "dictionary/files/DocumentReferenceOffer.h"
#include "dictionary/document/TDictDoc.h"

#include <QString>
#include <gtest/gtest.h>

namespace documentreferenceoffertest {

using dictformtest::DictFormFixture;

class DocumentReferenceOffer : public DictFormFixture {
protected:
    void TearDown() override
    {
        DocumentHooks.OfferDocumentReferences.Unregister();
        DictFormFixture::TearDown();
    }

    // The dictionary's reference to a file name: its number (0 when none) and type.
    std::pair<std::int32_t, std::string> reference(const std::string &fileName) const
    {
        std::int32_t number = 0;
        std::string name = fileName;
        std::string type;
        doc->FindDocumentReference(number, name, type);
        return {number, number ? type : std::string()};
    }
};

// Saving a new diagram is what the wired program routes through the hook: without the reference
// the diagram's shapes cannot open their entries' details.
TEST_F(DocumentReferenceOffer, SavedDiagramIsReferencedFromTheCurrentDictionaryOnYes)
{
    RegisterDictionaryDocumentParts();
    ASSERT_TRUE(DocumentHooks.OfferDocumentReferences.Available());
    TDocument model("MCLS");
    model.fFilename = platform::FilePath::fromFileSystem(path("bank.CLS"));
    doc->fFilename = platform::FilePath::fromFileSystem(path("Bank Terms.DD"));
    answers = {BoxAnswer::Yes};
    DocumentHooks.OfferDocumentReferences(model);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find("reference this new document"), std::string::npos) << boxes[0];
    // A requirement document's question follows with the same words: each names its document.
    EXPECT_NE(boxes[0].find("dictionary \"Bank Terms.DD\""), std::string::npos) << boxes[0];
    EXPECT_EQ(reference("bank.CLS"), (std::pair<std::int32_t, std::string>{1, "MCLS"}));

    // Saved again under the same name: already referenced, nothing is asked or added.
    boxes.clear();
    OfferDocumentReferences(model);
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(doc->fDocumentReferences.size(), 1u);
}

TEST_F(DocumentReferenceOffer, NoQuestionOrReferenceWhereNoneIsDue)
{
    struct Case {
        const char *type;
        const char *file;
        BoxAnswer answer;
        std::size_t questions;
    };
    const Case cases[] = {
        {"MCLS", "refused.CLS", BoxAnswer::No, 1}, // asked, refused
        {"MDIC", "other.DD", BoxAnswer::Yes, 0},   // a dictionary is never offered
        {"TDIC", "team.TDD", BoxAnswer::Yes, 0},
        {"MCLS", "", BoxAnswer::Yes, 0}, // still untitled
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.type + std::string(" ") + c.file);
        boxes.clear();
        TDocument other(c.type);
        if (*c.file)
            other.fFilename = platform::FilePath::fromFileSystem(path(c.file));
        answers = {c.answer};
        OfferDocumentReferences(other);
        EXPECT_EQ(boxes.size(), c.questions);
        EXPECT_TRUE(doc->fDocumentReferences.empty());
    }
}

// The dictionary records a document's name in Windows-1252, a letter the code page lacks as its
// character reference: a class model saved under a Cyrillic, CJK or Greek name is offered and
// referenced, and is found again by the name the file system gives it. (Such names were once
// refused with "PATH NOT RECORDED", and the model's classes got no entries.)
TEST_F(DocumentReferenceOffer, NamesOfEveryScriptAreRecordedAndFound)
{
    struct Case {
        QString name;
        std::string recorded;
    };
    const Case cases[] = {
        {QStringLiteral("\u043f\u043b\u0430\u043d \u041a\u0438\u0457\u0432.CLS"),
         "&#1087;&#1083;&#1072;&#1085; &#1050;&#1080;&#1111;&#1074;.CLS"},
        {QStringLiteral("\u6771\u4eac.CLS"), "&#26481;&#20140;.CLS"},
        {QStringLiteral("\u03c3\u03c7\u03ad\u03b4\u03b9\u03bf.CLS"), "&#963;&#967;&#941;&#948;&#953;&#959;.CLS"},
        {QStringLiteral("Caf\u00e9.CLS"), "Caf\xe9.CLS"},
    };
    std::int32_t number = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.recorded);
        boxes.clear();
        TDocument plan("MCLS");
        plan.fFilename = platform::FilePath::fromQString(
            (QStringLiteral("/home/u/\u0414\u043e\u043a\u0443\u043c\u0435\u043d\u0442\u0438/") + c.name));
        answers = {BoxAnswer::Yes};
        OfferDocumentReferences(plan);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_NE(boxes[0].find("reference this new document"), std::string::npos) << boxes[0];
        ++number;
        ASSERT_EQ(doc->fDocumentReferences.size(), std::size_t(number));
        EXPECT_EQ(doc->fDocumentReferences.back().FileName, c.recorded);
        EXPECT_EQ(reference(c.recorded), (std::pair<std::int32_t, std::string>{number, "MCLS"}));
        // Found by the file system's name too, which is how the model's shapes ask.
        EXPECT_EQ(reference(c.name.toUtf8().toStdString()), (std::pair<std::int32_t, std::string>{number, "MCLS"}));
        EXPECT_TRUE(doc->ReferencesDocument(plan));
        // Saved again: already referenced, nothing is asked.
        boxes.clear();
        OfferDocumentReferences(plan);
        EXPECT_TRUE(boxes.empty());
    }
}

// A name whose record is longer than the list's 225 bytes is not offered cut short, which would
// name another file: the user is told, and nothing is asked or added.
TEST_F(DocumentReferenceOffer, ANameTheListCannotHoldWholeIsRefused)
{
    TDocument plan("MCLS");
    // 40 Cyrillic letters take 280 bytes as references.
    plan.fFilename = platform::FilePath::fromQString(QStringLiteral("/home/u/") + QString(40, QChar(0x041a))
                                                     + QStringLiteral(".CLS"));
    answers = {BoxAnswer::Yes};
    OfferDocumentReferences(plan);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find("PATH NOT RECORDED"), std::string::npos) << boxes[0];
    EXPECT_EQ(boxes[0].find("reference this new document"), std::string::npos) << boxes[0];
    EXPECT_TRUE(doc->fDocumentReferences.empty());
}

TEST_F(DocumentReferenceOffer, WithoutACurrentDictionaryNothingIsAsked)
{
    doc.reset();
    ResetDocumentSlots();
    TDocument model("MCLS");
    model.fFilename = platform::FilePath::fromFileSystem(path("bank.CLS"));
    answers = {BoxAnswer::Yes};
    OfferDocumentReferences(model);
    EXPECT_TRUE(boxes.empty());
}

// References added one at a time leave the file's list as making it anew from all of them does,
// and they are found again whatever the case of a-z, as a duplicate is refused.
TEST_F(DocumentReferenceOffer, AddedReferencesListAsMadeAnewAndAreFoundWithoutCase)
{
    const auto listBytes = [](const TypedBlock &list) {
        std::string bytes;
        for (int i = 0; i < DocumentReferenceCount(list); ++i)
            bytes += DocumentReferenceName(list, i) + "|" + DocumentReferenceType(list, i) + "\n";
        return std::to_string(DocumentReferenceCount(list)) + "\n" + bytes;
    };
    for (int i = 0; i < 40; ++i) {
        std::int32_t number = 0;
        std::string name = "/work/Code/Class" + std::to_string(i) + (i % 2 ? ".cpp" : ".H");
        doc->AddDocRef(number, name, i % 3 ? "CODE" : "MCLS");
        ASSERT_EQ(number, i + 1 + (i > 20 ? 1 : 0));
        if (i == 20) // a reference put in without the list being told: the next one makes it anew
            doc->fDocumentReferences.push_back({"/work/Code/Outside.cpp", "CODE"});
    }
    const std::string grown = listBytes(doc->DocumentReferenceList());
    doc->DocumentReferencesChanged();
    EXPECT_EQ(grown, listBytes(doc->DocumentReferenceList()));
    EXPECT_EQ(reference("/WORK/code/class7.CPP"), (std::pair<std::int32_t, std::string>{8, "CODE"}));
    EXPECT_EQ(reference("/work/Code/Class7.cp").first, 0);
    EXPECT_EQ(reference("/work/Code/Outside.cpp").first, 22);
    std::int32_t number = 0;
    std::string duplicate = "/WORK/CODE/CLASS3.CPP";
    answers = {BoxAnswer::Ok};
    doc->AddDocRef(number, duplicate, "CODE");
    EXPECT_TRUE(duplicate.empty());
    EXPECT_EQ(doc->fDocumentReferences.size(), 41u);
}

} // namespace documentreferenceoffertest
