// Our XML reader beside libxml2 on the same 50 MB file, and the writer's throughput.
#include "runtime/XMLNode.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <libxml/parser.h>
#include <libxml/tree.h>

#include <memory>
#include <string>

namespace {

constexpr size_t kTargetBytes = 50u * 1000u * 1000u;

// A tree shaped like the system's documents: groups of records, each with typed values, a few
// texts that need CDATA, attributes and "Count" lists.
std::unique_ptr<TXMLNode> makeDocument(size_t targetBytes)
{
    auto doc = std::make_unique<TXMLNode>(kXmlDocument);
    TXMLNode *root = doc->CreateChildNode(0, kXmlElement);
    root->SetAttribute("Name", "Dictionary");
    size_t approx = 0;
    for (int group = 0; approx < targetBytes; ++group) {
        TXMLNode *entries = root->CreateChildNode(0, kXmlElement);
        entries->SetAttribute("Name", "Entries");
        for (int i = 0; i < 1000 && approx < targetBytes; ++i) {
            TXMLNode *entry = entries->CreateChildNode(0, kXmlElement);
            entry->SetAttribute("Name", "Entry");
            entry->SetAttribute("ID", std::to_string(group * 1000 + i));
            entry->CreateChildNodeNameValue("EntryName", "Customer_" + std::to_string(i));
            entry->CreateChildNodeNameIntValue("Kind", i % 17);
            entry->CreateChildNodeNameBoolValue("Locked", i % 3 == 0);
            entry->CreateChildNodeNameValue("Definition", "A customer record with an order list & a balance < 100");
            entry->CreateChildNodeNamePointValue("Origin", SPoint{static_cast<std::int16_t>(i), 20});
            TXMLNode *refs = entry->CreateChildNode(0, kXmlElement);
            refs->SetAttribute("Name", "References");
            refs->SetAttribute("Count", "3");
            for (int r = 0; r < 3; ++r)
                refs->CreateChildNodeNameValue("Reference", "Diagram " + std::to_string(r) + ".dfd");
            approx += 385; // bytes of one entry in the file
        }
        entries->SetAttribute("Count", std::to_string(entries->ChildCount()));
    }
    return doc;
}

struct SharedFile {
    QTemporaryDir dir;
    std::string path;
    int64_t bytes = 0;
    SharedFile()
    {
        path = (dir.path() + "/bench.xml").toStdString();
        makeDocument(kTargetBytes)->WriteXML(path);
        bytes = QFile(QString::fromStdString(path)).size();
    }
};

SharedFile &sharedFile()
{
    static SharedFile file;
    return file;
}

void BM_OurReader(benchmark::State &state)
{
    SharedFile &file = sharedFile();
    for (auto _ : state) {
        TXMLNode doc(kXmlDocument);
        doc.ReadXML(file.path);
        benchmark::DoNotOptimize(doc.ChildCount());
    }
    state.SetBytesProcessed(state.iterations() * file.bytes);
}

void BM_Libxml2Reader(benchmark::State &state)
{
    SharedFile &file = sharedFile();
    for (auto _ : state) {
        xmlDocPtr doc = xmlReadFile(file.path.c_str(), nullptr, XML_PARSE_HUGE);
        benchmark::DoNotOptimize(doc);
        xmlFreeDoc(doc);
    }
    state.SetBytesProcessed(state.iterations() * file.bytes);
}

void BM_OurWriter(benchmark::State &state)
{
    auto doc = makeDocument(kTargetBytes);
    QTemporaryDir dir;
    const std::string path = (dir.path() + "/out.xml").toStdString();
    for (auto _ : state)
        benchmark::DoNotOptimize(doc->WriteXML(path));
    state.SetBytesProcessed(state.iterations() * QFile(QString::fromStdString(path)).size());
}

} // namespace

BENCHMARK(BM_OurReader)->Unit(benchmark::kMillisecond)->MinTime(3);
BENCHMARK(BM_Libxml2Reader)->Unit(benchmark::kMillisecond)->MinTime(3);
BENCHMARK(BM_OurWriter)->Unit(benchmark::kMillisecond)->MinTime(3);

BENCHMARK_MAIN();
