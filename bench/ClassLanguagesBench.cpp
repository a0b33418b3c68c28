// Generating C#, Java, PHP and Xojo for a class model: N classes of 10 attributes, 2 properties
// and 10 operations each, C# and PHP into one block, Java and Xojo one block per class, as the
// class-model command writes them. The time should grow linearly with N.
#include "app/core/AppGlobals.h"
#include "codegen/CodeGenParts.h"
#include "codegen/driver/CodeOutput.h"
#include "codegen/driver/GenerateEntryCode.h"
#include "dictionary/details/EntryDetails.h"
#include "dictionary/document/TDictDoc.h"
#include "runtime/messages/MsgB.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

// Builds a dictionary in memory for the requested language and size, then times generating the
// declaration of each class from it. The four benchmarks differ just in the language they pass on,
// which selects the details written into the entries, the settings, the output path and whether
// the classes share a block. Filling happens before the loop, so generation alone is measured. The
// size is handed to the library, which fits the times to a straight line.
constexpr int kMembers = 10;

std::string className(int i)
{
    return "Shop:Class" + std::to_string(i);
}

void fill(TDataDoc &doc, std::int16_t language, int classes)
{
    // Members carry details for the one language being generated, so the heading has to come from
    // the same language number as the settings.
    const std::string details = "#" + LanguageDetailsName(language) + "Details\r";
    for (int c = 0; c < classes; ++c) {
        const std::string name = className(c);
        // Each class after the first begins its composition with a reference to the one before, so
        // the classes form a chain: Class2 starts with ^Shop:Class1, Class0 with its first
        // attribute.
        std::string composition = c ? "^" + className(c - 1) : std::string();
        std::string operations;
        for (int m = 0; m < kMembers; ++m) {
            const std::string attribute = name + "'field" + std::to_string(m);
            // The separator is left out when nothing precedes, which happens just for the first
            // attribute of the first class.
            composition += (composition.empty() ? "" : " + ") + attribute;
            // Even attributes are public and odd ones private, each with its own number as initial
            // value: field3 is private and starts at 3.
            doc.AddEntry(attribute)->Definition = details + "DataType: int\rAccess: "
                                                  + std::string(m % 2 ? "private" : "public")
                                                  + "\rQualify: static, initial:" + std::to_string(m) + "\r##";
            const std::string operation = name + ".run" + std::to_string(m);
            operations += operation + "\r";
            doc.AddEntry(operation)->Definition = "#GeneralDetails\rDescribe: Runs step " + std::to_string(m)
                                                  + " of the class.\r##\r" + details
                                                  + "DataType: void\rArguments: int times\rAccess: public\r"
                                                    "Implement: do the work\r##";
        }
        for (int p = 0; p < 2; ++p) {
            const std::string property = name + "$Value" + std::to_string(p);
            // The attributes are already in the composition, so the separator needs no test here.
            composition += " + " + property;
            doc.AddEntry(property)->Definition = details
                                                 + "DataType: int\rQualify: property\r##\r#GetMethod\rreturn 0;\r##";
        }
        TDDEntry *e = doc.AddEntry(name);
        e->Type = static_cast<std::int32_t>(entrykind::Class);
        e->Composition = composition;
        e->Definition = operations + "#GeneralDetails\rDescribe: A class of the model.\r##\r" + details
                        + "Access: public\r##";
    }
}

void generateModel(benchmark::State &state, std::int16_t language)
{
    const int classes = static_cast<int>(state.range(0));
    // A global setting that must agree with the language whose settings and details are filled in
    // below.
    CurrentLanguage = language;
    TDataDoc doc;
    doc.SetNewDocumentDefaults();
    doc.LanguageSettings(language)->AddDescriptionComments = true;
    doc.fDefaults.GenerateCodeReferences = true;
    doc.fDefaults.GenerateCodeKey = true;
    doc.fRootPaths[0].WindowsPath = "C:\\model\\";
    fill(doc, language, classes);
    RegisterCodeGenParts();
    SetMessageBoxHandler(nullptr);
    // Java and Xojo start each class with an empty block; C# and PHP let one block grow over all
    // classes.
    const bool blockPerClass = language == codelanguage::Java || language == codelanguage::Xojo;
    // A language other than the three named takes the last path, that of C#.
    const char *path = language == codelanguage::Java   ? "/model/shop/Class.java"
                       : language == codelanguage::PHP  ? "/model/Shop.php"
                       : language == codelanguage::Xojo ? "/model/Class.rbcode"
                                                        : "/model/Shop.cs";
    for (auto _ : state) {
        // Called once per iteration, ahead of the first class, so each iteration is a generation
        // run of its own.
        BeginCodeGenerationRun();
        std::size_t written = 0;
        CharBlock code;
        for (int c = 0; c < classes; ++c) {
            if (blockPerClass)
                code.clear();
            GenerateEntryCode(doc, className(c), kClassDeclaration, 0, 0, platform::FilePath::fromFileSystem(path),
                              code);
            // In a shared block this adds the earlier classes again: three classes of 100
            // characters give 100 + 200 + 300. The sum just keeps the result in use and is not the
            // size of the output.
            written += code.size();
        }
        benchmark::DoNotOptimize(written);
    }
    // The linear fit requested at registration needs this N; without it the library could not
    // relate the times to the number of classes.
    state.SetComplexityN(classes);
}

void BM_GenerateCSharpClassModel(benchmark::State &state)
{
    generateModel(state, codelanguage::CSharp);
}
void BM_GenerateJavaClassModel(benchmark::State &state)
{
    generateModel(state, codelanguage::Java);
}

void BM_GeneratePhpClassModel(benchmark::State &state)
{
    generateModel(state, codelanguage::PHP);
}
void BM_GenerateXojoClassModel(benchmark::State &state)
{
    generateModel(state, codelanguage::Xojo);
}

// Each size doubles the one before, so linear growth shows as times that double as well.
BENCHMARK(BM_GenerateCSharpClassModel)
    ->Arg(250)
    ->Arg(500)
    ->Arg(1000)
    ->Arg(2000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);
BENCHMARK(BM_GenerateJavaClassModel)
    ->Arg(250)
    ->Arg(500)
    ->Arg(1000)
    ->Arg(2000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);
BENCHMARK(BM_GeneratePhpClassModel)
    ->Arg(250)
    ->Arg(500)
    ->Arg(1000)
    ->Arg(2000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);
BENCHMARK(BM_GenerateXojoClassModel)
    ->Arg(250)
    ->Arg(500)
    ->Arg(1000)
    ->Arg(2000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

} // namespace

BENCHMARK_MAIN();
