#include "dicttools/DictWindowTestSupport.h"

#include "diagram/services/DiagramLinkServices.h"
#include "app/core/TDocument.h"
#include "app/core/DocumentFactory.h"
#include "app/core/FrameDocuments.h"
#include "app/core/TEditForm.h"
#include "codegen/CodeGenParts.h"
#include "codegen/codewindows/RequirementDialogs.h"
#include "codegen/codewindows/TCodeForm.h"
#include "codegen/codewindows/TCodeView.h"
#include "codegen/codewindows/TCodeWindowDoc.h"
#include "dictionary/form/EntryFormCommands.h"
#include "dictionary/services/DictionaryCommandServices.h"
#include "dictionary/services/DictionaryNamespaceServices.h"
#include "dictionary/links/AffectedRqtReferences.h"
#include "requirements/RequirementsParts.h"
#include "requirements/document/TRqtDoc.h"

#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTextCursor>

using namespace dictwindowtest;

namespace rqtwindowtest {

std::vector<std::pair<std::int16_t, std::string>> targetsOf(const TypedBlock &list)
{
    std::vector<std::pair<std::int16_t, std::string>> out;
    for (std::int64_t i = 1, n = entryrefs::Count(list, false); i <= n; ++i) {
        const entryrefs::TargetRef ref = entryrefs::GetTargetRef(list, i);
        out.emplace_back(ref.DocRefID, ref.TargetStr + "/" + ref.Name);
    }
    return out;
}

TypedBlock parentsOf(const TDDEntry &entry)
{
    TypedBlock block;
    if (!entry.Composition.empty())
        AllocBlockCopy(block, entry.Composition.data(), static_cast<std::int64_t>(entry.Composition.size()));
    return block;
}

class RqtWindow : public DictWindowFixture {
protected:
    void SetUp() override
    {
        DictWindowFixture::SetUp();
        RegisterRequirementsParts();
    }
    void TearDown() override
    {
        for (QMdiSubWindow *sub : frame->MdiArea()->subWindowList())
            if (auto *window = qobject_cast<TDictForm *>(sub->widget()); window && window->DictDocument())
                window->DictDocument()->EntryEditPending = false;
        DictWindowFixture::TearDown();
        ResetDictionaryNamespaceHooks();
        DiagramLinkHooks.AppendRqtReference.Unregister();
    }
    // A new requirement document in its window, listing a process model and a specification.
    TDictForm *newRequirements()
    {
        frame->NewChild("NewRqtCmd");
        const std::vector<TDictForm *> all = windows();
        if (all.empty() || !CurrentRqtDoc())
            return nullptr;
        CurrentRqtDoc()->fDocumentReferences = {{"Shop.DFD", "MDFD"}, {"Spec.SPC", "SPEC"}};
        CurrentRqtDoc()->DocumentReferencesChanged();
        // New entries are named in the window's name field, not through the Entry Name dialog.
        CurrentRqtDoc()->fState.EntryNameDialogOnNew = false;
        return all.back();
    }
    // Types the fields of a new entry and saves it.
    static void saveNew(TDictForm &window, const char *name, const char *parents, const char *children)
    {
        TDictDoc &doc = *window.DictDocument();
        DoEntryCommand(doc, kEntryNewCommand);
        window.NameEdit->setText(QString::fromLatin1(name));
        window.CompositionMemo->setPlainText(QString::fromLatin1(parents));
        window.ReferencesMemo->setPlainText(QString::fromLatin1(children));
        doc.EntryEditPending = true;
        DoEntryCommand(doc, kEntrySaveCommand);
    }
};

} // namespace rqtwindowtest

using namespace rqtwindowtest;

// Reference lines typed into the window are stored parsed, shown again as written, and survive the
// file; a line in error is shown and nothing is stored.
TEST_F(RqtWindow, ReferenceFieldsAreStoredAndReadBack)
{
    TDictForm *window = newRequirements();
    ASSERT_TRUE(window);
    TRqtDoc &doc = *CurrentRqtDoc();
    saveNew(*window, "Checkout", "dfd \"shop.dfd\" \"Context\" \"Pay\"\n^Agreed", "SPEC \"Spec.SPC\" \"\" \"\"");
    EXPECT_EQ(messages(), "");
    const TDDEntry *entry = doc.EntryAt(doc.TDictDoc::FindEntryID("CHECKOUT"));
    ASSERT_TRUE(entry);
    EXPECT_EQ(targetsOf(parentsOf(*entry)),
              (std::vector<std::pair<std::int16_t, std::string>>{{1, "Context/Pay"}, {0, "^Agreed/"}}));
    EXPECT_EQ(targetsOf(entry->References), (std::vector<std::pair<std::int16_t, std::string>>{{2, "/"}}));
    DoEntryCommand(doc, kEntryLoadCommand);
    EXPECT_EQ(text(window->CompositionMemo), "DFD \"Shop.DFD\" \"Context\" \"Pay\"\n^Agreed\n");

    const std::string file = path("Needs.RQT");
    doc.SaveAsFile(platform::FilePath::fromFileSystem(file), false);
    ASSERT_EQ(LastError, 0);
    const std::int32_t id = entry->ID;
    FindFreeRqtSlot();
    std::unique_ptr<TDocument> made = MakeRequirementDocument(nullptr, DocumentKind::Requirement);
    auto *back = static_cast<TRqtDoc *>(made.get());
    ASSERT_TRUE(back);
    back->DoOpen(platform::FilePath::fromFileSystem(file));
    ASSERT_TRUE(OpenSucceeded);
    const TDDEntry *reread = back->EntryAt(id);
    ASSERT_TRUE(reread);
    EXPECT_EQ(reread->Composition, entry->Composition);
    EXPECT_EQ(back->ReferencesToText(reread->References, false), "SPEC \"Spec.SPC\" \"\" \"\"\r");

    saveNew(*window, "Broken", "DFD \"Shop.DFD\" \"\" \"\"", "");
    EXPECT_NE(messages().find("A target string was not found"), std::string::npos) << messages();
    EXPECT_EQ(doc.TDictDoc::FindEntryID("BROKEN"), 0);
}

// A typed name with characters a name cannot hold (a blank) is stored without them, and the Name
// field then shows the stored name, as the list does.
TEST_F(RqtWindow, TheNameFieldShowsTheNameAsStored)
{
    TDictForm *window = newRequirements();
    ASSERT_TRUE(window);
    TRqtDoc &doc = *CurrentRqtDoc();
    saveNew(*window, "REQ-001 Login", "", "");
    const std::int32_t id = doc.TDictDoc::FindEntryID("REQ-001LOGIN");
    ASSERT_NE(id, 0);
    EXPECT_EQ(doc.EntryAt(id)->Name, "REQ-001Login");
    EXPECT_EQ(window->NameEdit->text(), QStringLiteral("REQ-001Login"));
}

// A line the Child or Parent field refuses is named in the message with its field and number, and
// plain words where a keyword belongs are named with the keywords that would do.
TEST_F(RqtWindow, ARefusedReferenceLineIsNamed)
{
    TDictForm *window = newRequirements();
    ASSERT_TRUE(window);
    saveNew(*window, "Checkout", "", "SPEC \"Spec.SPC\" \"\" \"\"\nthe customer pays at once");
    const std::string said = messages();
    EXPECT_NE(said.find("Unknown document type listed in parent or child reference."), std::string::npos) << said;
    EXPECT_NE(said.find("Child: line 2: the customer pays at once"), std::string::npos) << said;
    EXPECT_NE(said.find("\"the\" is no reference keyword"), std::string::npos) << said;
    EXPECT_NE(said.find("DFD"), std::string::npos) << said;
    EXPECT_EQ(CurrentRqtDoc()->TDictDoc::FindEntryID("CHECKOUT"), 0);

    saveNew(*window, "Paying", "DFD \"Shop.DFD\" \"\" \"\"", "");
    EXPECT_NE(messages().find("Parent: line 1: DFD \"Shop.DFD\""), std::string::npos) << messages();
}

// Adding a reference from another window saves the entry's pending edits first and files the line
// under Parent or Child.
TEST_F(RqtWindow, AppendedReferencesGoIntoTheirField)
{
    TDictForm *window = newRequirements();
    ASSERT_TRUE(window);
    TRqtDoc &doc = *CurrentRqtDoc();
    saveNew(*window, "Login", "", "");
    window->DefinitionMemo->setPlainText(QStringLiteral("Typed before"));
    doc.EntryEditPending = true;
    DiagramLinkHooks.AppendRqtReference(870, "DFD \"Shop.DFD\" \"Context\" \"Sign in\"\r");
    DiagramLinkHooks.AppendRqtReference(871, "SPEC \"Spec.SPC\" \"Login\" \"\"\r");
    const TDDEntry *entry = doc.EntryAt(doc.TDictDoc::FindEntryID("LOGIN"));
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->Definition, "Typed before");
    EXPECT_EQ(targetsOf(parentsOf(*entry)),
              (std::vector<std::pair<std::int16_t, std::string>>{{1, "Context/Sign in"}}));
    EXPECT_EQ(targetsOf(entry->References), (std::vector<std::pair<std::int16_t, std::string>>{{2, "Login/"}}));
    EXPECT_EQ(messages(), "");
}

// A rename on a diagram updates the references while the window holds unsaved edits: the edits
// are saved first, and the window then shows the new name, so a later save keeps it.
TEST_F(RqtWindow, ARenameWithUnsavedEditsKeepsBoth)
{
    TDictForm *window = newRequirements();
    ASSERT_TRUE(window);
    TRqtDoc &doc = *CurrentRqtDoc();
    saveNew(*window, "Pay", "DFD \"Shop.DFD\" \"Context\" \"Order\"", "");
    window->DefinitionMemo->setPlainText(QStringLiteral("Edited"));
    doc.EntryEditPending = true;
    AffectedRqtChange change;
    change.fileName = "Shop.DFD";
    change.fileType = "MDFD";
    change.oldName = "Order";
    change.newName = "Purchase";
    change.diagramTitle = "Context";
    EXPECT_TRUE(UpdateAffectedRqtReferencesIn(doc, change,
                                              [](const std::string &, std::vector<std::string> &,
                                                 const AffectedRqtChange &) { return true; }));
    const TDDEntry *entry = doc.EntryAt(doc.TDictDoc::FindEntryID("PAY"));
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->Definition, "Edited");
    DoEntryCommand(doc, kEntryLoadCommand);
    EXPECT_EQ(text(window->CompositionMemo), "DFD \"Shop.DFD\" \"Context\" \"Purchase\"\n");
    doc.EntryEditPending = true;
    DoEntryCommand(doc, kEntrySaveCommand);
    EXPECT_EQ(targetsOf(parentsOf(*doc.EntryAt(entry->ID))),
              (std::vector<std::pair<std::int16_t, std::string>>{{1, "Context/Purchase"}}));
}

namespace rqtwindowtest {

// A code window on a file beside the requirement window.
class RqtCodeWindow : public RqtWindow {
protected:
    void SetUp() override
    {
        RqtWindow::SetUp();
        InstallDocumentCommands();
        RegisterCodeGenParts();
    }
    void TearDown() override
    {
        for (auto kind : {DocumentKind::Code, DocumentKind::Browse, DocumentKind::Specification, DocumentKind::Test})
            UnregisterDocumentKind(kind);
        UnregisterDocumentWindowKind(DocumentWindowKind::Code);
        RqtWindow::TearDown();
    }
    TCodeWindowDoc *openCode(const std::string &name, const QByteArray &text)
    {
        const QString file = dir.filePath(QString::fromStdString(name));
        QFile out(file);
        if (!out.open(QIODevice::WriteOnly))
            return nullptr;
        out.write(text);
        out.close();
        frame->OpenOld(platform::FilePath::fromRecorded(platform::toCp1252(file)), false);
        auto *form = qobject_cast<TCodeForm *>(frame->ActiveDocumentWindow());
        return form ? CodeWindowDocumentOf(form->Document()) : nullptr;
    }
    static TCodeView &viewOf(TCodeWindowDoc &document)
    {
        return *static_cast<TCodeView *>(static_cast<TEditForm *>(document.fMainForm)->View());
    }
    // Answers the next "Requirement Entry" dialog with the name.
    static void answerName(const char *name)
    {
        QTimer::singleShot(0, [name] {
            auto *dialog = qobject_cast<TRqtEntryDlg *>(QApplication::activeModalWidget());
            ASSERT_TRUE(dialog);
            dialog->NameEdit->setText(QString::fromLatin1(name));
            dialog->OKBtn->click();
        });
    }
};

} // namespace rqtwindowtest

// Capture makes a requirement of the selected text with a parent reference to the file; a name in
// use is refused with 57 and changes nothing. Add Child Reference files the selection as a key.
TEST_F(RqtCodeWindow, CaptureAndAddReferenceFromACodeWindow)
{
    TDictForm *window = newRequirements();
    ASSERT_TRUE(window);
    TRqtDoc &doc = *CurrentRqtDoc();
    doc.fDocumentReferences.push_back({"pay.cpp", "CODE"});
    doc.DocumentReferencesChanged();
    TCodeWindowDoc *code = openCode("pay.cpp", "pay();\r\nrefund();");
    ASSERT_TRUE(code);
    code->fMemo->selectAll();

    answerName("Payfast");
    viewOf(*code).DoCapture();
    EXPECT_EQ(LastError, 0);
    const TDDEntry *entry = doc.EntryAt(doc.TDictDoc::FindEntryID("PAYFAST"));
    ASSERT_TRUE(entry) << messages();
    EXPECT_EQ(entry->Definition, "pay();\rrefund();");
    EXPECT_EQ(targetsOf(parentsOf(*entry)), (std::vector<std::pair<std::int16_t, std::string>>{{3, "/"}}));

    const std::int32_t count = doc.fState.NumberOfEntries;
    answerName("payfast");
    viewOf(*code).DoCapture();
    EXPECT_EQ(LastError, 57);
    LastError = 0;
    EXPECT_EQ(doc.fState.NumberOfEntries, count);

    DoEntryCommand(doc, kEntryLoadCommand);
    QTextCursor cursor = code->fMemo->textCursor();
    cursor.setPosition(0);
    cursor.setPosition(3, QTextCursor::KeepAnchor);
    code->fMemo->setTextCursor(cursor);
    viewOf(*code).DoAllocateRqt(871);
    entry = doc.EntryAt(doc.TDictDoc::FindEntryID("PAYFAST"));
    ASSERT_TRUE(entry);
    EXPECT_EQ(targetsOf(entry->References), (std::vector<std::pair<std::int16_t, std::string>>{{3, "pay/"}}));
}

// While the Requirement Definition dialog edits the Definition, the field is read-only; an empty
// one opens no dialog, so the field and a key typed into it say how it gets its text.
TEST_F(RqtWindow, TypingIntoAnEmptyDefinitionThatTheDialogEditsSaysHow)
{
    TDictForm *window = newRequirements();
    ASSERT_TRUE(window);
    TRqtDoc &doc = *CurrentRqtDoc();
    doc.fState.NamedSectionDialog = true;
    window->SetDefinitionReadOnly(true);
    DoEntryCommand(doc, kEntryNewCommand);
    ASSERT_TRUE(window->DefinitionMemo->isReadOnly());
    EXPECT_NE(window->DefinitionMemo->placeholderText().indexOf(QStringLiteral("Template")), -1);
    boxes.seen.clear();
    QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    QApplication::sendEvent(window->DefinitionMemo, &key);
    EXPECT_NE(messages().find("Requirement Definition dialog"), std::string::npos) << messages();
    EXPECT_TRUE(window->DefinitionMemo->toPlainText().isEmpty());

    window->SetDefinitionReadOnly(false);
    EXPECT_TRUE(window->DefinitionMemo->placeholderText().isEmpty());
}

// A new document saved while a requirement document is open is offered to it with a question that
// names it, so that it cannot be taken for the dictionary's question before it.
TEST_F(RqtWindow, TheOfferOfANewDocumentNamesTheRequirementDocument)
{
    ASSERT_TRUE(newRequirements());
    TRqtDoc &doc = *CurrentRqtDoc();
    doc.fFilename = platform::FilePath::fromFileSystem(path("Needs.RQT"));
    TDocument model("MDFD");
    model.fFilename = platform::FilePath::fromFileSystem(path("Orders.DFD"));
    boxes.seen.clear();
    ASSERT_TRUE(DictionaryCommandHooks.OfferRequirementReferences.Available());
    DictionaryCommandHooks.OfferRequirementReferences(model);
    EXPECT_NE(messages().find("requirement document \"Needs.RQT\""), std::string::npos) << messages();
    doc.fFilename = {};
}
