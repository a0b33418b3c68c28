/*
 * Sets up a private PostgreSQL server and runs SQL scripts in it through psql. A test calls
 * start() once and goes on to sql() only if the returned text is empty; the destructor stops the
 * server and the temporary folder goes with the object. The server's own programs pass through
 * asServer(), which changes the user when the test runs as root, while psql runs as the caller.
 * Both end in runProgram(), which turns a process into an exit code and its output.
 */
#pragma once

// A PostgreSQL server of a test's own, for scripts that are meant to run in a real database.

#include "SQLTestSupport.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFileInfo>
#include <QProcessEnvironment>

#include <pwd.h>
#include <unistd.h>

#include <algorithm>

namespace sqltest {

// One run of a program: exit code and everything it said.
inline ToolResult runProgram(const QString &program, const QStringList &arguments, int timeoutMs = 60000)
{
    ToolResult result;
    QProcess process;
    // Error messages land in the same output as normal ones, so a failed step can be reported with
    // its reason.
    process.setProcessChannelMode(QProcess::MergedChannels);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The C locale keeps messages untranslated whatever the machine's language is. LC_ALL takes
    // precedence over the other locale variables.
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
    environment.insert(QStringLiteral("LANG"), QStringLiteral("C"));
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    if (!process.waitForStarted(10000))
        return result;
    // Closing the input gives a program that reads from it an end of file instead of a wait until
    // the timeout.
    process.closeWriteChannel();
    // A program that runs too long is killed, and the second wait collects it. It then counts as
    // run but crashed, so its exit code becomes -1.
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished(5000);
    }
    result.ran = true;
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.output = process.readAll().toStdString();
    return result;
}

// A PostgreSQL cluster in a temporary folder, reached only through a socket in that folder, for
// the life of the object. The server refuses to run as root, so a test running as root runs the
// server's programs as "nobody", who then owns the folder.
class ThrowawayPostgres {
public:
    ThrowawayPostgres() = default;
    // A copy would stop the same server a second time from its own destructor.
    ThrowawayPostgres(const ThrowawayPostgres &) = delete;
    ThrowawayPostgres &operator=(const ThrowawayPostgres &) = delete;
    ~ThrowawayPostgres()
    {
        // This runs before the members are destroyed, so the data folder still exists while the
        // server stops. The immediate mode skips an orderly shutdown, as the data is thrown away,
        // and -w waits so that the folder is not removed under a running server.
        if (started_)
            asServer(binary("pg_ctl"), {QStringLiteral("-D"), data(), QStringLiteral("-m"), QStringLiteral("immediate"),
                                        QStringLiteral("-w"), QStringLiteral("stop")});
    }

    // Empty when the server runs; else why it cannot.
    std::string start()
    {
        bin_ = serverBinaries();
        if (bin_.isEmpty())
            return "no PostgreSQL server programs (initdb, pg_ctl) in /usr/lib/postgresql/*/bin or on the PATH";
        if (!qvtest::toolPresent("psql"))
            return "psql is not installed";
        psql_ = QStringLiteral("psql");
        if (!folder_.isValid())
            return "no temporary folder";
        if (::geteuid() == 0) {
            if (qvtest::toolPresent("runuser"))
                runuser_ = QStringLiteral("runuser");
            const passwd *nobody = ::getpwnam("nobody");
            if (runuser_.isEmpty() || !nobody)
                return "running as root without runuser or the user nobody to run the server as";
            // QTemporaryDir makes a folder that only its owner can enter, so without the change of
            // owner initdb could not create the data folder as nobody.
            if (::chown(QFile::encodeName(folder_.path()).constData(), nobody->pw_uid, nobody->pw_gid) != 0)
                return "the temporary folder cannot be given to nobody";
        }
        // The user named here is the one sql() logs in as, and trust lets it in without a
        // password. Skipping the sync saves time on data that need not survive a crash.
        const ToolResult init = asServer(binary("initdb"),
                                         {QStringLiteral("-D"), data(), QStringLiteral("-A"), QStringLiteral("trust"),
                                          QStringLiteral("-U"), QStringLiteral("postgres"),
                                          QStringLiteral("--no-locale"), QStringLiteral("-E"), QStringLiteral("UTF8"),
                                          QStringLiteral("--no-sync")});
        if (!init.ran || init.exitCode != 0)
            return "initdb failed: " + init.output;
        // The server listens on no network address, puts its socket into the folder and, with -F,
        // does not force writes to disk.
        const QString options = QStringLiteral("-k %1 -c listen_addresses='' -p %2 -F").arg(folder_.path()).arg(kPort);
        // The log file takes the server's output, which would otherwise go to the pipe that
        // runProgram() reads. With -w the call returns once the server accepts connections, so
        // sql() can follow at once.
        const ToolResult run = asServer(binary("pg_ctl"),
                                        {QStringLiteral("-D"), data(), QStringLiteral("-l"),
                                         folder_.filePath(QStringLiteral("server.log")), QStringLiteral("-o"), options,
                                         QStringLiteral("-w"), QStringLiteral("-t"), QStringLiteral("60"),
                                         QStringLiteral("start")});
        if (!run.ran || run.exitCode != 0)
            return "the server did not start: " + run.output;
        // Set only after a successful start, so the destructor does not try to stop a server that
        // never ran.
        started_ = true;
        return {};
    }

    // Runs SQL in a database, stopping at the first error.
    ToolResult sql(const std::string &database, const std::string &text)
    {
        // The script lies in a folder of the caller's own, not in the server's, because psql reads
        // it as the caller. The folder lasts until psql has finished.
        QTemporaryDir scripts;
        const QString file = scripts.filePath(QStringLiteral("script.sql"));
        QFile out(file);
        if (!out.open(QIODevice::WriteOnly))
            return {};
        const std::string lines = unixLines(text) + "\n";
        out.write(lines.data(), static_cast<qint64>(lines.size()));
        out.close();
        // Without ON_ERROR_STOP psql would go on after an error and still exit with 0. A host that
        // is a path means a socket folder, -X ignores personal settings, and -At prints bare rows
        // with columns split by a bar, such as 1|none.
        return runProgram(psql_, {QStringLiteral("-X"), QStringLiteral("-q"), QStringLiteral("-v"),
                                  QStringLiteral("ON_ERROR_STOP=1"), QStringLiteral("-h"), folder_.path(),
                                  QStringLiteral("-p"), QString::number(kPort), QStringLiteral("-U"),
                                  QStringLiteral("postgres"), QStringLiteral("-d"), QString::fromStdString(database),
                                  QStringLiteral("-At"), QStringLiteral("-f"), file});
    }

private:
    static constexpr int kPort = 5432; // no TCP: the number only names the socket in the folder

    static QString serverBinaries()
    {
        QDir versions(QStringLiteral("/usr/lib/postgresql"));
        QStringList found = versions.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        // The newest version comes first. The comparison is by number because as text "9" would
        // sort above "16"; a name that is no whole number counts as 0 and goes last.
        std::sort(found.begin(), found.end(), [](const QString &a, const QString &b) { return a.toInt() > b.toInt(); });
        for (const QString &version : found) {
            const QString bin = versions.filePath(version + QStringLiteral("/bin"));
            if (QFileInfo(bin + QStringLiteral("/initdb")).isExecutable()
                && QFileInfo(bin + QStringLiteral("/pg_ctl")).isExecutable())
                return bin;
        }
        // Elsewhere on the PATH (another system's packages).
        for (const QString &folder : qEnvironmentVariable("PATH").split(QLatin1Char(':'), Qt::SkipEmptyParts)) {
            if (QFileInfo(folder + QStringLiteral("/initdb")).isExecutable()
                && QFileInfo(folder + QStringLiteral("/pg_ctl")).isExecutable())
                return folder;
        }
        return QString();
    }
    QString binary(const char *name) const { return bin_ + QLatin1Char('/') + QLatin1String(name); }
    QString data() const { return folder_.filePath(QStringLiteral("data")); }
    ToolResult asServer(const QString &program, QStringList arguments) const
    {
        if (runuser_.isEmpty())
            return runProgram(program, arguments);
        // Prepending builds the command from back to front, giving: runuser -u nobody -- program
        // arguments. The double dash keeps runuser from reading options such as -D as its own.
        arguments.prepend(program);
        arguments.prepend(QStringLiteral("--"));
        arguments.prepend(QStringLiteral("nobody"));
        arguments.prepend(QStringLiteral("-u"));
        return runProgram(runuser_, arguments);
    }

    QTemporaryDir folder_;
    // These stay empty until start() fills them, and runuser_ remains empty unless the test runs
    // as root, which is how asServer() tells the two cases apart.
    QString bin_, psql_, runuser_;
    bool started_ = false;
};

} // namespace sqltest
