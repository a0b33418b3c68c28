// Documents exchanged with other XML tools, as a user exchanges them: every document kind made in the
// wired program, written by Document To XML, rewritten by Python's ElementTree and by xmllint in
// other encodings, and read back by Document From XML with every letter; and a cut export refused
// with the document it was meant to replace left as it was.

#include "AppTestSupport.h"
#include "apps/TemporaryProgramHome.h"
#include "apps/WiredProgram.h"

#include "../runtime/ModalHelper.h"

#include "app/core/DocumentFromXML.h"
#include "app/core/TApp.h"
#include "app/core/TDocument.h"
#include "app/core/TDocumentFromXMLDlg.h"
#include "app/core/TDocumentWindow.h"
#include "app/options/AppOptions.h"
#include "diagram/model/TMultiDoc.h"
#include "dictionary/document/TDictDoc.h"
#include "dictionary/model/TDDEntry.h"
#include "platform/CodePage.h"
#include "platform/FilePath.h"
#include "runtime/files/Folders.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>

#include <iostream>

using namespace apptest;

namespace xmlexchangetest {

// Letters of Latin-1, Greek, Cyrillic, CJK, an emoji, and every character that is markup in XML.
const QString kText = QStringLiteral("Caf\u00e9 Gr\u00f6\u00dfe \u03a9\u03bc\u03ad\u03b3\u03b1 "
                                     "\u041a\u0438\u0457\u0432 \u6771\u4eac \U0001F600 & <b> \"q\" 'a'");
// A file name a dictionary refers to, written as an attribute.
const QString kFileName = QStringLiteral("R&D/\u041f\u043b\u0430\u043d 'A' \"B\" <\u6771\u4eac> \U0001F600.dfd");

struct Kind {
    const char *newCommand;
    const char *extension; // as Document From XML names the document it makes
};

const Kind kKinds[] = {
    {"NewClassCmd", "cls"}, {"NewERDCmd", "erd"}, {"NewDFDCmd", "dfd"},    {"NewDesignCmd", "sc"},
    {"NewTaskCmd", "tsk"},  {"NewObjCmd", "obj"}, {"NewScreenCmd", "srn"}, {"NewStateModelCmd", "std"},
    {"NewDDCmd", "dd"},     {"NewRqtCmd", "rqt"},
};

std::string stored(const QString &text)
{
    return platform::toCp1252(text);
}

// The file as the XML exchange names it: the file system's own bytes.
std::string pathOf(const QString &file)
{
    return platform::FilePath::fromQString(file).bytes();
}

TDocument *activeDocument(TFrameForm &frame)
{
    auto *window = qobject_cast<TDocumentWindow *>(frame.ActiveDocumentWindow());
    return window ? window->Document() : nullptr;
}

// A new document of the kind, its dialogs answered OK, holding the table's texts: a diagram's
// title, comment and first title-block field; a dictionary's entry, its definition, a document
// reference, and for a requirement a reference line to that document.
TDocument *newDocument(TFrameForm &frame, const char *command)
{
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [] {
        if (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget()))
            dialog->accept();
    });
    closer.start(5);
    frame.NewChild(command);
    closer.stop();
    TDocument *document = activeDocument(frame);
    if (TMultiDoc *diagram = AsMultiDoc(document)) {
        DgmRec &record = diagram->DgmArray[std::size_t(diagram->CurrentLevel - 1)];
        record.DiagramTitle = stored(kText);
        record.Comment = stored(kText + QStringLiteral("\r") + kText);
        record.Fields[0] = stored(kText);
    } else if (auto *dictionary = dynamic_cast<TDictDoc *>(document)) {
        TDDEntry *entry = dictionary->AddEntry(stored(QStringLiteral("Omega_Gr\u00f6\u00dfe")));
        if (!entry)
            return nullptr;
        entry->Definition = stored(kText + QStringLiteral("\r") + kText);
        dictionary->fDocumentReferences.push_back({stored(kFileName), "MDFD"});
        dictionary->DocumentReferencesChanged();
        if (!entry->IsDictionaryEntry) {
            TypedBlock list = entryrefs::NewList(1, false);
            entryrefs::TargetRef ref;
            ref.DocRefID = 1;
            ref.TargetStr = stored(kText);
            ref.Name = stored(QStringLiteral("\u041a\u0438\u0457\u0432 & <x>"));
            entryrefs::SetTargetRef(list, 1, ref);
            entry->References = std::move(list);
        }
    }
    return document;
}

void closeDocument(TFrameForm &frame, const TDocument *document)
{
    for (QMdiSubWindow *sub : frame.MdiArea()->subWindowList()) {
        auto *window = qobject_cast<TDocumentWindow *>(sub->widget());
        if (window && window->Document() == document)
            delete sub;
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

QByteArray bytesOf(const QString &file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

// The export as another export of the same model would write it: the places of windows, which
// differ between two windows of one program, left out.
std::string comparable(const QString &file)
{
    QString text = QString::fromLatin1(bytesOf(file));
    static const QRegularExpression windowPlace(QStringLiteral("[^\\n]*<WindowRectangle [^\\n]*\\n"));
    text.remove(windowPlace);
    return text.toLatin1().toStdString();
}

// Runs a program; empty when it succeeded, else what it said.
QString run(const QString &program, const QStringList &arguments)
{
    // The log shows every rewrite a tool made (a script given inline is left out).
    QStringList shown{program};
    for (const QString &argument : arguments)
        shown << (argument.contains(QLatin1Char('\n')) ? QStringLiteral("<script>") : argument);
    std::cout << "[  TOOL    ] " << shown.join(QLatin1Char(' ')).toStdString() << std::endl;
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    if (!process.waitForFinished(60000))
        return QStringLiteral("%1 did not run: %2").arg(program, process.errorString());
    if (process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0)
        return QString();
    return QStringLiteral("%1 exit %2: %3")
        .arg(program)
        .arg(process.exitCode())
        .arg(QString::fromUtf8(process.readAll()));
}

// ElementTree reads `from`, checks that every wanted text stands whole in an element's text or an
// attribute value, and writes the tree to `to` in `encoding` (no declaration for "none").
const char *const kElementTree = R"(import sys, xml.etree.ElementTree as ET
source, target, encoding = sys.argv[1:4]
tree = ET.parse(source)
seen = [t for e in tree.getroot().iter() for t in [e.text or ''] + list(e.attrib.values())]
for want in sys.argv[4:]:
    if not any(want in t for t in seen):
        sys.exit('missing: ' + want)
if encoding == 'none':
    tree.write(target, encoding='UTF-8', xml_declaration=False)
else:
    tree.write(target, encoding=encoding, xml_declaration=True)
)";

struct Rewrite {
    const char *name;
    const char *tool; // "python3" or "xmllint"
    const char *encoding;
};

const Rewrite kRewrites[] = {
    {"ElementTree UTF-8", "python3", "UTF-8"},
    {"ElementTree UTF-8 without declaration", "python3", "none"},
    {"ElementTree UTF-16", "python3", "UTF-16"},
    {"ElementTree windows-1252", "python3", "windows-1252"},
    {"ElementTree ISO-8859-5", "python3", "ISO-8859-5"},
    {"xmllint UTF-8", "xmllint", "UTF-8"},
    {"xmllint UTF-16", "xmllint", "UTF-16"},
    {"xmllint windows-1252", "xmllint", "windows-1252"},
};

// Report > Import > Document From XML on every file of the dialog's folder, with "Name Documents
// Created From XML Replacing Existing Files".
void importNamingDocuments()
{
    OnNextModal([](QWidget *modal) {
        auto *dlg = qobject_cast<TDocumentFromXMLDlg *>(modal);
        ASSERT_NE(dlg, nullptr);
        dlg->SelectAllBtn->click();
        dlg->AutoNameFromXMLCheckBox->setChecked(true);
        dlg->OKBtn->click();
    });
    App->DocumentFromXML(platform::FilePath());
}

// Both marked when missing: the case is skipped, which fails it under CI.
bool toolsPresent()
{
    const bool python = qvtest::toolPresent("python3");
    const bool xmllint = qvtest::toolPresent("xmllint");
    return python && xmllint;
}

} // namespace xmlexchangetest

using namespace xmlexchangetest;

// One run per document kind, so that the kinds spread over the test program's shards.
class XmlExchange : public ::testing::TestWithParam<Kind> {};

INSTANTIATE_TEST_SUITE_P(EveryKind, XmlExchange, ::testing::ValuesIn(kKinds),
                         [](const ::testing::TestParamInfo<Kind> &info) { return std::string(info.param.extension); });

// The kind's export is read by ElementTree with every letter, rewritten by each tool in each
// encoding, and the document read back from the rewritten file writes the very export that the
// document read from the program's own file writes.
TEST_P(XmlExchange, TheKindComesBackWithEveryLetterThroughOtherToolsInEveryEncoding)
{
    if (!toolsPresent())
        return;
    TemporaryProgramHome home;
    std::unique_ptr<TFrameForm> frame = StartWiredProgram();
    BoxRecorder boxes;
    const QString folder = home.filePath(QStringLiteral("exchange"));
    QDir().mkpath(folder);
    {
        const Kind &kind = GetParam();
        SCOPED_TRACE(kind.newCommand);
        TDocument *original = newDocument(*frame, kind.newCommand);
        ASSERT_NE(original, nullptr);
        const QString own = folder + QStringLiteral("/Model_%1.xml").arg(QLatin1String(kind.extension));
        original->WriteToXML(pathOf(own));
        closeDocument(*frame, original);

        // The program's own file read back, and written again: what every rewrite must give.
        TDocument *read = DocumentsFromXMLFile(pathOf(own));
        ASSERT_NE(read, nullptr) << own.toStdString();
        const QString expected = folder + QStringLiteral("/expected.xml");
        read->WriteToXML(pathOf(expected));
        closeDocument(*frame, read);

        for (const Rewrite &rewrite : kRewrites) {
            SCOPED_TRACE(rewrite.name);
            const QString rewritten = folder + QStringLiteral("/rewritten.xml");
            QFile::remove(rewritten);
            QStringList wanted{kText};
            if (std::string_view(kind.extension) == "dd" || std::string_view(kind.extension) == "rqt")
                wanted << kFileName;
            const QString failed = std::string_view(rewrite.tool) == "python3"
                                       ? run(QStringLiteral("python3"),
                                             QStringList{QStringLiteral("-c"), QString::fromLatin1(kElementTree), own,
                                                         rewritten, QLatin1String(rewrite.encoding)}
                                                 + wanted)
                                       : run(QStringLiteral("xmllint"),
                                             {QStringLiteral("--encode"), QLatin1String(rewrite.encoding),
                                              QStringLiteral("--output"), rewritten, own});
            if (!failed.isEmpty()) {
                ADD_FAILURE() << failed.toStdString();
                continue;
            }
            boxes.seen.clear();
            TDocument *back = DocumentsFromXMLFile(pathOf(rewritten));
            if (!back) {
                ADD_FAILURE() << "not read back";
                continue;
            }
            for (const BoxRequest &box : boxes.seen)
                ADD_FAILURE() << box.text;
            const QString again = folder + QStringLiteral("/again.xml");
            back->WriteToXML(pathOf(again));
            closeDocument(*frame, back);
            EXPECT_EQ(comparable(again), comparable(expected));
        }
    }
    CloseWiredProgram(frame);
}

// A cut export (a disk filled, a copy broken off) imported with "Name Documents Created From XML
// Replacing Existing Files" is refused whole, with the place of its fault; no document opens and the
// model it was to replace keeps every byte.
TEST_P(XmlExchange, ACutExportIsRefusedAndTheDocumentItWouldReplaceKeepsEveryByte)
{
    TemporaryProgramHome home;
    std::unique_ptr<TFrameForm> frame = StartWiredProgram();
    {
        const Kind &kind = GetParam();
        SCOPED_TRACE(kind.newCommand);
        const QString folder = home.filePath(QStringLiteral("cut/%1").arg(QLatin1String(kind.extension)));
        QDir().mkpath(folder);
        const QString xml = folder + QStringLiteral("/Model_%1.xml").arg(QLatin1String(kind.extension));
        const QString model = QString::fromStdString(NameFromXMLFile(pathOf(xml)));
        TDocument *original = newDocument(*frame, kind.newCommand);
        ASSERT_NE(original, nullptr);
        original->SaveAsFile(platform::FilePath::fromQString(model), false);
        original->WriteToXML(pathOf(xml));
        closeDocument(*frame, original);
        const QByteArray saved = bytesOf(model);
        const QByteArray whole = bytesOf(xml);
        ASSERT_GT(saved.size(), 0);
        ASSERT_GT(whole.size(), 100);

        // Cut at 30, 60, 90 and 99 %, and just after a closing tag near the middle.
        std::vector<std::pair<std::string, qsizetype>> cuts;
        for (int percent : {30, 60, 90, 99})
            cuts.emplace_back(std::to_string(percent) + " %", whole.size() * percent / 100);
        const qsizetype closing = whole.lastIndexOf("</", whole.size() / 2);
        ASSERT_GT(closing, 0);
        cuts.emplace_back("after a closing tag", whole.indexOf('>', closing) + 1);

        LastDialogFolder = platform::FilePath::fromQString(folder);
        AppOptions->AutoNameFromXML = true;
        for (const auto &[name, size] : cuts) {
            SCOPED_TRACE(name);
            QFile cut(xml);
            ASSERT_TRUE(cut.open(QIODevice::WriteOnly | QIODevice::Truncate));
            cut.write(whole.left(size));
            cut.close();
            const std::size_t before = App->fDocumentList.size();
            BoxRecorder boxes;
            importNamingDocuments();
            QCoreApplication::processEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            EXPECT_EQ(App->fDocumentList.size(), before) << "nothing half-read stays open";
            EXPECT_EQ(bytesOf(model), saved);
            const std::string told = boxes.seen.empty() ? std::string() : boxes.seen[0].text;
            EXPECT_EQ(boxes.seen.size(), 1u) << told;
            EXPECT_NE(told.find("INVALID XML"), std::string::npos) << told;
            EXPECT_NE(told.find(", column "), std::string::npos) << told;
        }
        // The whole file replaces the model under that very name.
        QFile full(xml);
        ASSERT_TRUE(full.open(QIODevice::WriteOnly | QIODevice::Truncate));
        full.write(whole);
        full.close();
        importNamingDocuments();
        TDocument *made = activeDocument(*frame);
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->fFilename, platform::FilePath::fromQString(model));
        closeDocument(*frame, made);
    }
    CloseWiredProgram(frame);
}

// An export whose data does not hold together as the format says (a count no list can have, an
// entry whose ID comes twice, a root without a document), imported with "Replacing Existing
// Files": the document it would replace keeps every byte, and the one box names the file and
// what in it was wrong.
TEST_P(XmlExchange, UnexpectedDataReplacesNothingAndIsNamed)
{
    TemporaryProgramHome home;
    std::unique_ptr<TFrameForm> frame = StartWiredProgram();
    {
        const Kind &kind = GetParam();
        SCOPED_TRACE(kind.newCommand);
        const QString folder = home.filePath(QStringLiteral("odd/%1").arg(QLatin1String(kind.extension)));
        QDir().mkpath(folder);
        const QString xml = folder + QStringLiteral("/Model_%1.xml").arg(QLatin1String(kind.extension));
        const QString model = QString::fromStdString(NameFromXMLFile(pathOf(xml)));
        TDocument *original = newDocument(*frame, kind.newCommand);
        ASSERT_NE(original, nullptr);
        original->SaveAsFile(platform::FilePath::fromQString(model), false);
        original->WriteToXML(pathOf(xml));
        closeDocument(*frame, original);
        const QByteArray saved = bytesOf(model);
        const QByteArray whole = bytesOf(xml);
        static const QRegularExpression countOfChanges(QStringLiteral("<ChangeRecords Count=\"([0-9]+)\""));
        const QRegularExpressionMatch match = countOfChanges.match(QString::fromLatin1(whole));
        ASSERT_TRUE(match.hasMatch());
        const int changes = match.captured(1).toInt();
        const auto withCount = [&](const QByteArray &count) {
            QByteArray text = whole;
            return text.replace(match.captured(0).toLatin1(), "<ChangeRecords Count=\"" + count + "\"");
        };
        struct Case {
            std::string what;
            QByteArray bytes;
            std::string named; // what the box says of where
        };
        std::vector<Case> cases = {
            {"a change count of -1", withCount("-1"), "ChangeRecords"},
            {"a change count one too many", withCount(QByteArray::number(changes + 1)), "ChangeRecords"},
            {"a change count of 2^31-1", withCount("2147483647"), "ChangeRecords"},
            {"a root without a document", "<Quorvane/>", "holds no document"},
        };
        static const QRegularExpression entryStart(QStringLiteral("<Entry[ >]"));
        const qsizetype entry = QString::fromLatin1(whole).indexOf(entryStart);
        if (entry >= 0 && whole.indexOf("</Entry>", entry) > entry) {
            const qsizetype end = whole.indexOf("</Entry>", entry) + 8;
            QByteArray twice = whole;
            twice.insert(end, whole.mid(entry, end - entry));
            cases.push_back({"an entry whose ID comes twice", twice, "Omega_Gr"});
        }

        LastDialogFolder = platform::FilePath::fromQString(folder);
        AppOptions->AutoNameFromXML = true;
        for (const Case &c : cases) {
            SCOPED_TRACE(c.what);
            QFile odd(xml);
            ASSERT_TRUE(odd.open(QIODevice::WriteOnly | QIODevice::Truncate));
            odd.write(c.bytes);
            odd.close();
            BoxRecorder boxes;
            importNamingDocuments();
            QCoreApplication::processEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            EXPECT_EQ(bytesOf(model), saved) << "the existing document is not replaced";
            ASSERT_EQ(boxes.seen.size(), 1u);
            const std::string &told = boxes.seen[0].text;
            EXPECT_NE(told.find(c.named), std::string::npos) << told;
            EXPECT_NE(told.find("Model_"), std::string::npos) << "the file is named: " << told;
            for (QMdiSubWindow *sub : frame->MdiArea()->subWindowList())
                if (auto *window = qobject_cast<TDocumentWindow *>(sub->widget()); window && window->Document()) {
                    window->Document()->fChangeCount = 0;
                    delete sub;
                }
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }
    CloseWiredProgram(frame);
}
