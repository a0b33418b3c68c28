// Our XML reader beside libxml2's xmlReadFile on the same files of 3, 12 and 50 MB: the time to
// read a file into a tree and free it, and the peak memory of a whole process doing only that.
// Also the writer's throughput and a check that reading and writing the 50 MB file gives back its
// bytes exactly.
#include "PairReport.h"

#include "runtime/xml/XMLNode.h"

#include <QFile>
#include <QTemporaryDir>
#include <libxml/parser.h>
#include <libxml/tree.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>

namespace {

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

struct Files {
    QTemporaryDir dir;
    std::map<int, std::string> bySize; // megabytes -> path

    const std::string &path(int megabytes)
    {
        auto found = bySize.find(megabytes);
        if (found != bySize.end())
            return found->second;
        const std::string path = (dir.path() + "/bench" + QString::number(megabytes) + ".xml").toStdString();
        makeDocument(size_t(megabytes) * 1000u * 1000u)->WriteXML(path);
        return bySize.emplace(megabytes, path).first->second;
    }
};

Files &files()
{
    static Files all;
    return all;
}

std::int64_t fileBytes(const std::string &path)
{
    return QFile(QString::fromStdString(path)).size();
}

// One read in this process, by `who`: "ours", "libxml2" or "none".
void readOnce(const std::string &who, const std::string &path)
{
    if (who == "ours") {
        TXMLNode doc(kXmlDocument);
        doc.ReadXML(path);
        benchmark::DoNotOptimize(doc.ChildCount());
    } else if (who == "libxml2") {
        xmlDocPtr doc = xmlReadFile(path.c_str(), nullptr, XML_PARSE_HUGE);
        benchmark::DoNotOptimize(doc);
        xmlFreeDoc(doc);
    }
}

// The peak resident memory of this process so far, in KiB ("VmHWM").
long peakKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    return -1;
}

// Runs this program again to read the file once and gives the child's peak resident memory in
// MiB: the whole process, as a user would see it. The child measures itself: the rusage of a
// spawned child counts the parent's memory it started from.
double childPeakMiB(const std::string &who, const std::string &path)
{
    const QString self = QFile::symLinkTarget(QStringLiteral("/proc/self/exe"));
    const std::string command = QStringLiteral("'%1' --read-once %2 '%3'")
                                    .arg(self, QString::fromStdString(who), QString::fromStdString(path))
                                    .toStdString();
    FILE *pipe = popen(command.c_str(), "r");
    if (!pipe)
        return -1;
    long kib = -1;
    if (std::fscanf(pipe, "%ld", &kib) != 1)
        kib = -1;
    if (pclose(pipe) != 0 || kib < 0)
        return -1;
    return double(kib) / 1024.0;
}

void BM_OurReader(benchmark::State &state)
{
    const std::string &path = files().path(int(state.range(0)));
    for (auto _ : state)
        readOnce("ours", path);
    state.SetBytesProcessed(state.iterations() * fileBytes(path));
}

void BM_Libxml2Reader(benchmark::State &state)
{
    const std::string &path = files().path(int(state.range(0)));
    for (auto _ : state)
        readOnce("libxml2", path);
    state.SetBytesProcessed(state.iterations() * fileBytes(path));
}

void peak(benchmark::State &state, const char *who)
{
    const std::string &path = files().path(int(state.range(0)));
    double mib = 0;
    for (auto _ : state) {
        mib = childPeakMiB(who, path);
        if (mib < 0)
            state.SkipWithError("the reading process failed");
    }
    state.counters["peak_MiB"] = mib;
    state.counters["idle_MiB"] = childPeakMiB("none", path);
}

void BM_OurPeakMemory(benchmark::State &state)
{
    peak(state, "ours");
}

void BM_Libxml2PeakMemory(benchmark::State &state)
{
    peak(state, "libxml2");
}

void BM_OurWriter(benchmark::State &state)
{
    TXMLNode doc(kXmlDocument);
    doc.ReadXML(files().path(50));
    QTemporaryDir dir;
    const std::string path = (dir.path() + "/out.xml").toStdString();
    for (auto _ : state)
        benchmark::DoNotOptimize(doc.WriteXML(path));
    state.SetBytesProcessed(state.iterations() * fileBytes(path));
}

QByteArray fileContents(const std::string &path)
{
    QFile file(QString::fromStdString(path));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Reads the 50 MB file and writes it again, twice. The first pass settles the layout of values
// that the generator wrote as CDATA inside plain elements; the second must give back exactly the
// bytes it read. The checksum of the first output lets two builds of the program be compared.
void checkRoundTrip()
{
    QTemporaryDir dir;
    const std::string once = (dir.path() + "/once.xml").toStdString();
    const std::string twice = (dir.path() + "/twice.xml").toStdString();
    {
        TXMLNode doc(kXmlDocument);
        doc.ReadXML(files().path(50));
        doc.WriteXML(once);
    }
    {
        TXMLNode doc(kXmlDocument);
        doc.ReadXML(once);
        doc.WriteXML(twice);
    }
    const QByteArray a = fileContents(once), b = fileContents(twice);
    std::uint64_t hash = 1469598103934665603ull; // FNV-1a
    for (char c : a)
        hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    char text[160];
    std::snprintf(text, sizeof text, "round trip of the 50 MB file: %s (%lld bytes, FNV-1a %016llx)",
                  a == b && !a.isEmpty() ? "the same bytes" : "DIFFERENT BYTES", static_cast<long long>(a.size()),
                  static_cast<unsigned long long>(hash));
    benchpair::notes().push_back(text);
}

const int kSizes[] = {3, 12, 50};

void registerAll()
{
    for (int mb : kSizes) {
        const std::string arg = std::string("/").append(std::to_string(mb));
        benchmark::RegisterBenchmark("BM_OurReader", BM_OurReader)
            ->Arg(mb)
            ->Unit(benchmark::kMillisecond)
            ->Repetitions(3)
            ->MinTime(0.1);
        benchmark::RegisterBenchmark("BM_Libxml2Reader", BM_Libxml2Reader)
            ->Arg(mb)
            ->Unit(benchmark::kMillisecond)
            ->Repetitions(3)
            ->MinTime(0.1);
        benchmark::RegisterBenchmark("BM_OurPeakMemory", BM_OurPeakMemory)
            ->Arg(mb)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(1)
            ->Repetitions(3);
        benchmark::RegisterBenchmark("BM_Libxml2PeakMemory", BM_Libxml2PeakMemory)
            ->Arg(mb)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(1)
            ->Repetitions(3);
        const std::string label = std::string("read ").append(std::to_string(mb)).append(" MB, ");
        benchpair::addPair(label + "time (ms)", "BM_OurReader" + arg, "BM_Libxml2Reader" + arg);
        benchpair::addPair(label + "process peak (MiB)", "BM_OurPeakMemory" + arg, "BM_Libxml2PeakMemory" + arg,
                           "peak_MiB");
    }
    benchmark::RegisterBenchmark("BM_OurWriter", BM_OurWriter)->Unit(benchmark::kMillisecond)->MinTime(1);
}

} // namespace

int main(int argc, char **argv)
{
    if (argc == 4 && std::strcmp(argv[1], "--read-once") == 0) {
        readOnce(argv[2], argv[3]);
        std::printf("%ld\n", peakKiB());
        return 0;
    }
    registerAll();
    checkRoundTrip();
    return benchpair::run(argc, argv);
}
