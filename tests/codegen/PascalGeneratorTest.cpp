/*
 * Checks the Pascal text generated for classes and free routines, one fragment at a time: class
 * declarations, forward declarations, headings and bodies. Tests fill the dictionary through
 * entry() and member(), then pascal() looks up the entry and returns the requested fragment as a
 * string. Most expectations compare exact text, while one test joins fragments into a complete
 * unit and gives it to CheckPascal. Entries with missing details are followed through the message
 * boxes they raise, which a recorder collects and which must be in place before the generation
 * starts.
 */
#include "CodeGenTestSupport.h"

#include "codegen/pascal/PascalGenerator.h"

using namespace codegentest;

namespace pascalgeneratortest {

class PascalGenerator : public CodeGenTest {
protected:
    // The base set-up runs first so that the language chosen here is the one in force when a test
    // begins.
    void SetUp() override
    {
        CodeGenTest::SetUp();
        CurrentLanguage = codelanguage::Pascal;
        doc.fDefaults.ReplaceTabsWithSpaces = false;
    }
    // Calls the Pascal generator directly by entry ID, without the checks of the driver behind
    // generate(). The name should therefore exist, since a failed lookup would pass the ID 0 on.
    std::string pascal(const std::string &name, std::int16_t fragment)
    {
        CharBlock out;
        GeneratePascalClass(doc, doc.FindEntryID(name), fragment, "account.pas", out);
        return out;
    }

    // Stores a class with members in all five visibility parts, given out of order so that the
    // tests can show the sorting. It only fills the dictionary; the caller picks the fragment.
    void account()
    {
        entry("TObject", entrykind::Class, {}, {}, {}, {});
        // TBank, marked with &, and TAccount$Total leave nothing in the generated class, and the *
        // before TAccount'FId doesn't change how that field is written.
        entry("TAccount", entrykind::Class,
              "^TObject + &TBank + *TAccount'FId + TAccount'FBalance + TAccount'Owner + TAccount'Items + "
              "TAccount$Total",
              {"TAccount.Create", "TAccount.Deposit", "TAccount.Total", "TAccount.Draw", "TAccount.Handle",
               "TAccount.Free"},
              {}, {});
        member("TAccount'FId", {{"DataType", "Integer"}, {"Access", "private"}});
        member("TAccount'FBalance", {{"DataType", "Double"}, {"Access", "protected"}});
        // For a property the data type is the raw text after the name, and no colon is added.
        // "String read FId" therefore gives "property Owner String read FId;", and an entry that
        // needs the colon must hold it, as TShop'Stock does.
        member("TAccount'Owner", {{"DataType", "String read FId"}, {"Access", "published"}, {"Qualify", "property"}});
        member("TAccount'Items",
               {{"DataType", "[I: Integer]: Integer read GetItem"}, {"Access", "public"}, {"Qualify", "property"}});
        member("TAccount.Create", {{"Access", "public"}, {"Qualify", "constructor"}});
        // A data type of one blank means that there is no result, so the method becomes a
        // procedure. TAccount.Draw has no data type at all and ends up the same way.
        member("TAccount.Deposit",
               {{"DataType", " "}, {"Arguments", "Amount: Integer"}, {"Access", "public"}, {"Qualify", "virtual"}});
        member("TAccount.Total", {{"DataType", "Integer"}, {"Access", "public"}, {"Qualify", "override, stdcall"}});
        member("TAccount.Draw", {{"Access", "protected"}, {"Qualify", "virtual, abstract"}});
        // The part after message: becomes the argument of the directive, giving "message
        // WM_PAINT;".
        member("TAccount.Handle",
               {{"Arguments", "var Msg"}, {"Access", "automated"}, {"Qualify", "message:WM_PAINT, dynamic"}});
        member("TAccount.Free", {{"Access", "private"}, {"Qualify", "destructor"}});
    }
};

TEST_F(PascalGenerator, ClassDeclarationInVisibilityOrder)
{
    account();
    // Each visibility word appears once, in the order automated, private, protected, public,
    // published. Inside a part the attributes come before the operations, and each group keeps its
    // dictionary order: Items is listed first under public, followed by Create, Deposit and Total.
    EXPECT_EQ(pascal("TAccount", kClassDeclaration), lines({
                                                         "{* &TAccount& *}",
                                                         "TAccount = class(TObject)",
                                                         "\tautomated",
                                                         "\t\tprocedure Handle(var Msg); message WM_PAINT; dynamic;",
                                                         "\tprivate",
                                                         "\t\tFId: Integer;",
                                                         "\t\tdestructor Free;",
                                                         "\tprotected",
                                                         "\t\tFBalance: Double;",
                                                         "\t\tprocedure Draw; virtual; abstract;",
                                                         "\tpublic",
                                                         "\t\tproperty Items[I: Integer]: Integer read GetItem;",
                                                         "\t\tconstructor Create;",
                                                         "\t\tprocedure Deposit(Amount: Integer); virtual;",
                                                         "\t\tfunction Total: Integer; override; stdcall;",
                                                         "\tpublished",
                                                         "\t\tproperty Owner String read FId;",
                                                         "END;",
                                                         "",
                                                     }));
}

TEST_F(PascalGenerator, MethodBodiesSkipAbstractOnes)
{
    account();
    // Draw is abstract and gets no body. The other headings carry the class name but drop their
    // directives: virtual, override, message, dynamic and also stdcall appear only in the class
    // declaration.
    EXPECT_EQ(pascal("TAccount", kOperationBodies), lines({"{* &TAccount.Create& *}",
                                                           "constructor TAccount.Create;",
                                                           "BEGIN",
                                                           "END;",
                                                           "",
                                                           "{* &TAccount.Deposit& *}",
                                                           "procedure TAccount.Deposit(Amount: Integer);",
                                                           "BEGIN",
                                                           "END;",
                                                           "",
                                                           "{* &TAccount.Total& *}",
                                                           "function TAccount.Total: Integer;",
                                                           "BEGIN",
                                                           "END;",
                                                           "",
                                                           "{* &TAccount.Handle& *}",
                                                           "procedure TAccount.Handle(var Msg);",
                                                           "BEGIN",
                                                           "END;",
                                                           "",
                                                           "{* &TAccount.Free& *}",
                                                           "destructor TAccount.Free;",
                                                           "BEGIN",
                                                           "END;",
                                                           ""}));
}

TEST_F(PascalGenerator, AUnitOfGeneratedTextCompiles)
{
    entry("TBase", entrykind::Class, {}, {"TBase.Run"}, {}, {});
    // The Implement text becomes a comment between BEGIN and END, so the body still does nothing
    // when compiled.
    member("TBase.Run", {{"DataType", "Integer"},
                         {"Arguments", "Times: Integer"},
                         {"Access", "public"},
                         {"Qualify", "virtual"},
                         {"Implement", "count the runs"}});
    // Run overrides the virtual method of TBase, so both need the same arguments and result type
    // for the unit to compile.
    entry("TShop", entrykind::Class, "^TBase + TShop'FStock + TShop'Stock", {"TShop.Run", "TShop.Reset", "TShop.Open"},
          {}, {});
    member("TShop'FStock", {{"DataType", "Integer"}, {"Access", "private"}});
    member("TShop'Stock", {{"DataType", ": Integer read FStock"}, {"Access", "published"}, {"Qualify", "property"}});
    member("TShop.Run",
           {{"DataType", "Integer"}, {"Arguments", "Times: Integer"}, {"Access", "public"}, {"Qualify", "override"}});
    member("TShop.Reset", {{"DataType", " "}, {"Access", "protected"}, {"Qualify", "virtual, abstract"}});
    member("TShop.Open", {{"Access", "public"}, {"Qualify", "constructor"}});
    // Kind 0 stores a routine that belongs to no class. Twice has a result type and becomes a
    // function; the blank data type makes Greet a procedure.
    entry("Twice", 0, {}, {}, {}, {{"DataType", "Integer"}, {"Arguments", "N: Integer"}});
    entry("Greet", 0, {}, {}, {}, {{"DataType", " "}});

    // The mode switch makes Free Pascal accept the Delphi class syntax used here. The order of the
    // pieces matters: TBase has to be declared before TShop names it as its parent, and the
    // prototypes belong to the interface part while the bodies follow implementation.
    std::string unit = "unit check;\r{$mode delphi}\rinterface\rtype\r";
    unit += pascal("TShop", kForwardClassDeclaration);
    unit += pascal("TBase", kClassDeclaration) + pascal("TShop", kClassDeclaration);
    unit += pascal("Twice", kFunctionPrototype) + pascal("Greet", kFunctionPrototype);
    unit += "implementation\r";
    unit += pascal("TBase", kOperationBodies) + pascal("TShop", kOperationBodies);
    unit += pascal("Twice", kFunctionWithBody) + pascal("Greet", kFunctionWithBody);
    unit += "end.\r";
    EXPECT_NE(unit.find("TShop = class;\r"), std::string::npos);
    EXPECT_NE(unit.find("function Twice(N: Integer): Integer;\r"), std::string::npos);
    EXPECT_NE(unit.find("function TBase.Run(Times: Integer): Integer;\rBEGIN\r{* count the runs *}\rEND;"),
              std::string::npos);
    // Inside the class declaration the method is called just Reset, so the name with its class in
    // front could only come from a body.
    EXPECT_EQ(unit.find("TShop.Reset;"), std::string::npos) << "an abstract method has no body";
    std::string messages;
    EXPECT_EQ(CheckPascal(unit, messages), 0) << messages;
}

TEST_F(PascalGenerator, RoutineHeadingsAndAMissingEntry)
{
    struct Case {
        Fields details;
        std::string heading;
    };
    // The data type decides between procedure and function, and a blank one counts as none. A
    // constructor or destructor qualifier replaces that word but leaves the rest alone, so a
    // result type is still written, as in "constructor Calc: Real;".
    const Case cases[] = {
        {{{"DataType", " "}}, "procedure Calc;"},
        {{}, "procedure Calc;"},
        {{{"Arguments", "A: Integer"}}, "procedure Calc(A: Integer);"},
        {{{"DataType", "Real"}}, "function Calc: Real;"},
        {{{"DataType", "Real"}, {"Arguments", "A: Real"}}, "function Calc(A: Real): Real;"},
        {{{"DataType", "Real"}, {"Qualify", "constructor"}}, "constructor Calc: Real;"},
        {{{"Arguments", "A: Real"}, {"Qualify", "destructor"}}, "destructor Calc(A: Real);"},
    };
    // A routine's calling conventions follow its heading in its body.
    entry("Twice", 0, {}, {}, {}, {{"DataType", "Integer"}, {"Qualify", "cdecl, register"}});
    // The conventions come out in a fixed order: "cdecl, register" is written as register first
    // and then cdecl.
    EXPECT_EQ(pascal("Twice", kFunctionWithBody),
              lines({"{* &Twice& *}", "function Twice: Integer; register; cdecl;", "BEGIN", "END;", ""}));
    int n = 0;
    for (const Case &c : cases) {
        // Numbering the part before the colon gives each case its own entry, Unit1:Calc to
        // Unit7:Calc, so nothing has to be removed between turns. That part is not written, so the
        // heading always reads Calc.
        const std::string name = "Unit" + std::to_string(++n) + ":Calc";
        entry(name, 0, {}, {}, {}, c.details);
        EXPECT_EQ(pascal(name, kFunctionPrototype), c.heading + "\r") << c.heading;
        // The forward form is the same heading, semicolon included, followed by a blank and
        // FORWARD.
        EXPECT_EQ(pascal(name, kForwardHeading), c.heading + " FORWARD;\r") << c.heading;
    }
    // Through the driver, fragment 5 of an entry that is not there asks nothing; fragment 4 asks.
    apptest::BoxRecorder boxes;
    EXPECT_EQ(generate("Nowhere", kForwardHeading), "");
    EXPECT_TRUE(boxes.seen.empty());
    EXPECT_EQ(generate("Nowhere", kFunctionPrototype), "");
    // The recorder was still empty after the first call, so this one box belongs to the prototype
    // request.
    EXPECT_EQ(boxes.seen.size(), 1u);
}

TEST_F(PascalGenerator, FieldsWithoutATypeAndMethodsWithoutAccessAreIncomplete)
{
    entry("TItem", entrykind::Class, "TItem'Size + TItem'Name", {"TItem.Show"}, {}, {});
    // Size has no data type and Show has no access word. Each gap raises a box and leaves out that
    // member alone.
    member("TItem'Size", {{"Access", "public"}});
    member("TItem'Name", {{"DataType", "String"}, {"Access", "public"}});
    member("TItem.Show", {{"DataType", " "}});
    apptest::BoxRecorder boxes;
    // With no parent in the composition the head is just "TItem = class", without parentheses.
    EXPECT_EQ(pascal("TItem", kClassDeclaration),
              lines({"{* &TItem& *}", "TItem = class", "\tpublic", "\t\tName: String;", "END;", ""}));
    // This has to be an ASSERT, because the next lines index the recorded boxes. The attribute is
    // reported before the operation.
    ASSERT_EQ(boxes.seen.size(), 2u);
    EXPECT_NE(boxes.seen[0].text.find("Incomplete dictionary entry.\r\rTItem'Size"), std::string::npos);
    EXPECT_NE(boxes.seen[1].text.find("Incomplete dictionary entry.\r\rTItem.Show"), std::string::npos);
}

} // namespace pascalgeneratortest
