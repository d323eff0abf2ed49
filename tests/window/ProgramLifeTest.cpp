// The built program as a process: it ends with exit code 0 after writing its settings whichever
// termination signal asks it to close, ignores its command line, and starts again with what it saved.
// Each run uses a copy of the program in a fresh folder, since the settings file lands beside it.

#include <csignal>
#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QByteArray kDesignSettings =
    "This_Top=147\r\nThis_Left=59\r\ncmbMax=3\r\ncmbLookTime=0.5\r\nchkStart1=1\r\n"
    "chkAfterimage=1\r\nchkNoMiss=1\r\nchkSound=0\r\n";

constexpr int kWaitMilliseconds = 20000;

// True once `pid` catches `number`: from then on the signal asks the window to close.
bool CatchesSignal(qint64 pid, int number) {
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly)) {
        return false;
    }
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("SigCgt:")) {
            const qulonglong mask = line.mid(7).trimmed().toULongLong(nullptr, 16);
            return (mask >> (number - 1)) & 1U;
        }
    }
    return false;
}

class ProgramCopy {
public:
    ProgramCopy() : path_(folder_.filePath(QStringLiteral("orvantel"))) {
        QFile::copy(QStringLiteral(ORVANTEL_PROGRAM), path_);
        QFile::setPermissions(path_, QFile::permissions(QStringLiteral(ORVANTEL_PROGRAM)));
    }

    bool IsReady() const { return folder_.isValid() && QFile::exists(path_); }
    QString Folder() const { return folder_.path(); }
    QString SettingsPath() const { return folder_.filePath(QStringLiteral("Tesravini.ini")); }

    QByteArray Settings() const {
        QFile file(SettingsPath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(no settings file)");
    }

    void WriteSettings(const QByteArray& content) const {
        QFile file(SettingsPath());
        if (file.open(QIODevice::WriteOnly)) {
            file.write(content);
        }
    }

    // Starts the program from another working folder, waits until it handles `number`, then sends it.
    bool RunUntilSignal(QProcess& process, int number, const QStringList& arguments = {}) const {
        process.setWorkingDirectory(QDir::tempPath());
        process.setProcessChannelMode(QProcess::ForwardedChannels);
        process.start(path_, arguments);
        if (!process.waitForStarted(kWaitMilliseconds)) {
            return false;
        }
        QElapsedTimer waited;
        waited.start();
        while (!CatchesSignal(process.processId(), number)) {
            if (process.state() != QProcess::Running || waited.elapsed() > kWaitMilliseconds) {
                return false;
            }
            QTest::qWait(10);
        }
        ::kill(static_cast<pid_t>(process.processId()), number);
        return process.waitForFinished(kWaitMilliseconds);
    }

private:
    QTemporaryDir folder_;
    QString path_;
};

} // namespace

class ProgramLifeTest : public QObject {
    Q_OBJECT

private slots:
    void terminationSignalsCloseTheWindowAndEndWithExitCodeZero_data();
    void terminationSignalsCloseTheWindowAndEndWithExitCodeZero();
    void commandLineArgumentsChangeNothing();
    void secondStartRestoresWhatWasSaved();
    void signalDuringTheStartUpFileErrorBoxStillEndsTheProgram();
};

void ProgramLifeTest::terminationSignalsCloseTheWindowAndEndWithExitCodeZero_data() {
    QTest::addColumn<int>("number");
    QTest::newRow("SIGTERM") << SIGTERM;
    QTest::newRow("SIGINT") << SIGINT;
    QTest::newRow("SIGHUP") << SIGHUP;
}

void ProgramLifeTest::terminationSignalsCloseTheWindowAndEndWithExitCodeZero() {
    QFETCH(int, number);
    ProgramCopy program;
    QVERIFY(program.IsReady());
    QProcess process;
    QVERIFY(program.RunUntilSignal(process, number));
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 0);
    QCOMPARE(program.Settings(), kDesignSettings);
}

void ProgramLifeTest::commandLineArgumentsChangeNothing() {
    ProgramCopy program;
    QVERIFY(program.IsReady());
    QProcess process;
    // Were "-platform xcb" read, the program would look for an X display, of which there is none.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    process.setProcessEnvironment(environment);
    QVERIFY(program.RunUntilSignal(
        process, SIGTERM, {"-platform", "xcb", "-reverse", "--help", "-style", "windows", "game.ini"}));
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 0);
    QCOMPARE(program.Settings(), kDesignSettings);
}

void ProgramLifeTest::secondStartRestoresWhatWasSaved() {
    ProgramCopy program;
    QVERIFY(program.IsReady());
    const QByteArray saved =
        "This_Top=200\r\nThis_Left=100\r\ncmbMax=12\r\ncmbLookTime=1.5\r\nchkStart1=0\r\n"
        "chkAfterimage=1\r\nchkNoMiss=0\r\nchkSound=1\r\n";
    program.WriteSettings(saved);
    QProcess process;
    QVERIFY(program.RunUntilSignal(process, SIGTERM));
    QCOMPARE(process.exitCode(), 0);
    QCOMPARE(program.Settings(), saved);
}

void ProgramLifeTest::signalDuringTheStartUpFileErrorBoxStillEndsTheProgram() {
    ProgramCopy program;
    QVERIFY(program.IsReady());
    const QByteArray unreadable = "cmbMax=9\r\n";
    program.WriteSettings(unreadable);
    // The program cannot read its settings file (and, run as nobody, cannot write its folder either):
    // the "File Error" box opens during start-up, before any event loop has run.
    QVERIFY(::chmod(QFile::encodeName(program.SettingsPath()).constData(), 0) == 0);
    QVERIFY(::chmod(QFile::encodeName(program.Folder()).constData(), 0755) == 0);
    QProcess process;
    if (::geteuid() == 0) {
        process.setChildProcessModifier([] {
            constexpr uid_t kNobody = 65534;
            if (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0) {
                ::_exit(125);
            }
        });
    }
    QVERIFY(program.RunUntilSignal(process, SIGTERM));
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 0);
    QVERIFY(::chmod(QFile::encodeName(program.SettingsPath()).constData(), 0600) == 0);
    QCOMPARE(program.Settings(), unreadable);
}

QTEST_GUILESS_MAIN(ProgramLifeTest)
#include "ProgramLifeTest.moc"
