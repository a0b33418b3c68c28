#pragma once

#include "app/core/AppGlobals.h"
#include "codegen/sql/SQLGenerator.h"
#include "codegen/sql/SQLNaming.h"
#include "codegen/sql/SQLParts.h"
#include "dictionary/details/EntryDetails.h"
#include "dictionary/document/EntrySections.h"
#include "dictionary/document/TDictDoc.h"
#include "dictionary/services/DictionaryCodeServices.h"
#include "runtime/messages/MsgB.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace sqltest {

constexpr std::int32_t kModule = 0x1;
constexpr std::int32_t kRelation = 0x4;
constexpr std::int32_t kEvent = 0x10;
constexpr std::int32_t kEntity = 0x1000;
constexpr std::int32_t kType = 0x400000;
constexpr std::int32_t kAttribute = 0x800000;
constexpr std::int32_t kView = 0x20000000;

constexpr int kDescribe = 1;
constexpr int kDataType = 41;
constexpr int kQualify = 44;
constexpr int kDefault = 48;
constexpr int kConstraint = 49;
constexpr int kPhysical = 51;
constexpr int kAltKey = 52;
constexpr int kIndexKey = 53;
constexpr int kAction = 54;
constexpr int kTrigName = 55;
constexpr int kAlias = 56;
constexpr int kParent = 57;
constexpr int kChild = 58;
constexpr int kComputed = 59;
constexpr int kReference = 60;
constexpr int kWhen = 61;

// A new SQL dictionary with the generator's hook registered, and helpers to fill it.
class SQLFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        CurrentLanguage = 8;
        doc.SetNewDocumentDefaults();
        doc.fDefaults.Language = 8;
        RegisterSQLParts();
    }
    void TearDown() override { ResetDictionaryCodeHooks(); }

    std::int32_t entry(const std::string &name, std::int32_t type, const std::string &composition = {},
                       const std::string &definition = {})
    {
        TDDEntry *e = doc.AddEntry(name);
        e->Type = type;
        e->Composition = composition;
        e->Definition = definition;
        e->DropCompositionNames();
        return e->ID;
    }
    void detail(std::int32_t id, int field, const std::string &value) { SetEntryDetailValue(doc, id, field, value); }
    void section(std::int32_t id, const std::string &name, const std::string &text)
    {
        SetEntrySection(doc, id, name, text, true);
    }
    // A column of a table.
    std::int32_t column(const std::string &table, const std::string &name, const std::string &type,
                        const std::string &qualify = {})
    {
        const std::int32_t id = entry(table + "'" + name, kAttribute);
        if (!type.empty())
            detail(id, kDataType, type);
        if (!qualify.empty())
            detail(id, kQualify, qualify);
        return id;
    }
    // One pass of one entry, without the script's opening statements.
    std::string pass(std::int32_t id, int fragment, std::vector<std::int32_t> referenced = {},
                     std::vector<std::int32_t> relations = {})
    {
        SQLScriptRun run;
        std::string out;
        GenerateSQLEntry(doc, run, id, fragment, std::move(referenced), std::move(relations), "TEST.SQL", out);
        return out;
    }
    std::string script(const std::vector<SQLScriptObject> &objects)
    {
        SQLScriptRun run;
        return GenerateSQLScript(doc, run, objects, "TEST.SQL");
    }
    // Every switch that adds statements off, so that a test turns on what it looks at.
    void allOff()
    {
        DDDefaultsRec &d = doc.fDefaults;
        for (bool *flag : {&d.SQLIncludePK, &d.SQLIncludeFK, &d.SQLIncludeAK, &d.SQLIncludeConstraints,
                           &d.SQLPKFKConstraintNames, &d.SQLUsePhysicalNames, &d.ReplaceTabsWithSpaces})
            *flag = false;
    }

    TDataDoc doc;
};

// The text after the banner and its two empty lines (the whole text when it has none).
inline std::string afterBanner(const std::string &script)
{
    const std::string rule(40, '=');
    const std::size_t first = script.find(rule);
    if (first == std::string::npos)
        return script;
    const std::size_t second = script.find(rule, first + 40);
    const std::size_t end = script.find("\r\r\r", second);
    return end == std::string::npos ? script : script.substr(end + 3);
}

// The script as a file would hold it: CR line ends become LF, as the tools read them.
inline std::string unixLines(std::string text)
{
    for (char &c : text)
        if (c == '\r')
            c = '\n';
    return text;
}

struct ToolResult {
    bool ran = false;
    int exitCode = -1;
    std::string output;
};

// Runs sqlite3 over a script in a fresh in-memory database, stopping at the first error, then the
// given queries.
inline ToolResult runSQLite(const std::string &script, const std::string &queries = {})
{
    ToolResult result;
    if (!qvtest::toolPresent("sqlite3"))
        return result;
    const QString program = QStringLiteral("sqlite3");
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, {QStringLiteral("-bail"), QStringLiteral(":memory:")});
    if (!process.waitForStarted(10000))
        return result;
    const std::string input = unixLines(script) + "\n" + queries + "\n";
    process.write(input.data(), static_cast<qint64>(input.size()));
    process.closeWriteChannel();
    process.waitForFinished(30000);
    result.ran = true;
    result.exitCode = process.exitCode();
    result.output = process.readAll().toStdString();
    return result;
}

} // namespace sqltest
