// Generating C++ for a class model: N classes of 10 attributes and 10 operations each, the
// declarations into one block and then the bodies into another, as the class-model command does.
// The time should grow linearly with N (the tab replacement and the macro expansion after each
// call look only at what that call wrote).
#include "app/core/AppGlobals.h"
#include "codegen/CodeGenParts.h"
#include "codegen/driver/CodeOutput.h"
#include "codegen/driver/GenerateEntryCode.h"
#include "codegen/templates/CodeTemplates.h"
#include "dictionary/document/TDictDoc.h"
#include "runtime/messages/MsgB.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

constexpr int kMembers = 10;

// Both fill and the timed loop take their names from here, so every entry asked for exists.
std::string className(int i)
{
    return "Class" + std::to_string(i);
}

// Gives each class three kinds of entry text. Attributes, such as Class3'field0, are listed in the
// Composition; operations, such as Class3.run0, are listed one to a line at the head of the
// Definition, before its details block. Each member also gets an entry of its own with its C++
// details.
void fill(TDataDoc &doc, int classes)
{
    for (int c = 0; c < classes; ++c) {
        const std::string name = className(c);
        std::string composition;
        std::string operations;
        for (int m = 0; m < kMembers; ++m) {
            const std::string attribute = name + "'field" + std::to_string(m);
            composition += (m ? " + " : "") + attribute;
            TDDEntry *a = doc.AddEntry(attribute);
            // Odd fields are private and even ones public, so each class has five of both.
            a->Definition = "#C++Details\rDataType: int\rAccess: " + std::string(m % 2 ? "private" : "public") + "\r##";
            const std::string operation = name + ".run" + std::to_string(m);
            operations += operation + "\r";
            TDDEntry *o = doc.AddEntry(operation);
            o->Definition = "#GeneralDetails\rDescribe: Runs step " + std::to_string(m)
                            + " of the class.\r##\r#C++Details\rDataType: void\rArguments: int times\rAccess: public\r"
                              "Implement: do the work\r##";
        }
        TDDEntry *e = doc.AddEntry(name);
        e->Type = static_cast<std::int32_t>(entrykind::Class);
        e->Composition = composition;
        e->Definition = operations + "#GeneralDetails\rDescribe: A class of the model.\r##";
    }
}

void BM_GenerateCppClassModel(benchmark::State &state)
{
    const int classes = static_cast<int>(state.range(0));
    CurrentLanguage = 1;
    TDataDoc doc;
    doc.SetNewDocumentDefaults();
    // The settings changed are those of language 1, the one made current above.
    doc.LanguageSettings(1)->AddDescriptionComments = true;
    fill(doc, classes);
    RegisterCodeGenParts();
    SetMessageBoxHandler(nullptr);
    for (auto _ : state) {
        BeginCodeGenerationRun();
        // The blocks are new in each pass but shared by all classes within it. With 2000 classes
        // each one takes 2000 appending calls, so a call that went over the whole block again
        // would show as quadratic growth.
        CharBlock declarations;
        CharBlock bodies;
        for (int c = 0; c < classes; ++c)
            GenerateEntryCode(doc, className(c), kClassDeclaration, 0, 0,
                              platform::FilePath::fromFileSystem("/model/classes.h"), declarations);
        for (int c = 0; c < classes; ++c)
            GenerateEntryCode(doc, className(c), kOperationBodies, 0, 0,
                              platform::FilePath::fromFileSystem("/model/classes.cpp"), bodies);
        benchmark::DoNotOptimize(declarations.size() + bodies.size());
    }
    state.SetComplexityN(classes);
}
// The sizes double from step to step, so linear time should about double too; oN fits the times to
// a straight line through the class counts.
BENCHMARK(BM_GenerateCppClassModel)
    ->Arg(250)
    ->Arg(500)
    ->Arg(1000)
    ->Arg(2000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

} // namespace

BENCHMARK_MAIN();
