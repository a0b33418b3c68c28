// Message signatures built from the Arguments and DataType details of the message's dictionary
// entry in the current language.

#include "ObjectTestSupport.h"

#include "app/documents/DocumentSlots.h"
#include "app/services/NotAvailable.h"
#include "dictionary/DictionaryParts.h"
#include "dictionary/details/EntryDetails.h"
#include "dictionary/document/TDictDoc.h"

using namespace objtest;

namespace {

// Puts a dictionary document of its own into a free dictionary slot, on top of the object document
// support it inherits, so that signatures are built from entries the test writes itself. The test
// adds the entries, gives each message a stale signature, has the document rebuild it and compares
// the text. The slot gets a plain pointer while the fixture keeps ownership, so the slots are
// reset before the dictionary is destroyed.
class ObjectSignatureTest : public ObjectFixture {
protected:
    void SetUp() override
    {
        ObjectFixture::SetUp();
        ResetDocumentSlots();
        RegisterDictionaryParts();
        dictionary = std::make_unique<TDataDoc>("MDIC");
        dictionary->SetNewDocumentDefaults();
        FindFreeDictionarySlot();
        RegisterDictionarySlot(dictionary.get(), nullptr);
    }
    void TearDown() override
    {
        ResetDocumentSlots();
        dictionary.reset();
        ResetAllHooks();
        ObjectFixture::TearDown();
    }

    void entry(const std::string &name, const std::string &details)
    {
        TDDEntry *e = dictionary->AddEntry(name);
        e->Type = 1 << 3;
        // Without details the Definition is left alone, which is how "B.bare" becomes an entry
        // with neither Arguments nor DataType.
        if (!details.empty())
            e->Definition = "#" + LanguageDetailsName(CurrentLanguage) + "Details\r" + details + "##";
    }

    std::unique_ptr<TDataDoc> dictionary;
};

TEST_F(ObjectSignatureTest, SignaturesJoinArgumentsAndDataType)
{
    entry("B.full", "DataType: int\rArguments: a, b\r");
    entry("B.typed", "DataType: int\r");
    entry("B.bare", "");
    make(ObjectView::Sequence);
    struct Case {
        const char *name;
        bool shown;
        const char *signature;
    };
    for (const Case c : {Case{"B.full", true, "(a, b):int"}, Case{"B.typed", true, ":int"}, Case{"B.bare", true, ""},
                         Case{"B.full", false, ""}, Case{"Nowhere", true, ""}}) {
        TObjConnect *message = addMessage(c.name, nullptr, nullptr, {{10, 10}, {100, 10}});
        message->fShowSignature = c.shown;
        // An empty result has to be written too: a hidden signature, a bare entry and a name
        // without an entry must each replace this text.
        message->fSignature = "stale";
        doc->BuildMessageSignature(*message);
        EXPECT_EQ(message->fSignature, c.signature) << c.name << " " << c.shown;
    }
}

} // namespace
