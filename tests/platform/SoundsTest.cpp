// The sounds' promises on a machine without a working sound server: Beep lasts exactly its duration,
// the other sounds return at once, and nothing hangs, not even at exit.

#include "window/platform/Sounds.h"

#include <chrono>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>

namespace {

using Clock = std::chrono::steady_clock;

constexpr auto kBeepMargin = std::chrono::milliseconds(50);
constexpr qint64 kPromptMs = 100;

// A sound server that takes connections and never answers them.
class SilentServer {
public:
    SilentServer() {
        const QByteArray path = QFile::encodeName(dir_.filePath("native"));
        fd_ = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        qstrncpy(address.sun_path, path.constData(), sizeof(address.sun_path));
        if (::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0 &&
            ::listen(fd_, 16) == 0) {
            address_ = "unix:" + path;
        }
    }
    ~SilentServer() { ::close(fd_); }
    SilentServer(const SilentServer&) = delete;
    SilentServer& operator=(const SilentServer&) = delete;

    const QByteArray& Address() const { return address_; }

private:
    QTemporaryDir dir_;
    int fd_ = -1;
    QByteArray address_;
};

std::chrono::microseconds TimeOfBeep(int frequency, int duration) {
    const auto start = Clock::now();
    platform::Beep(frequency, duration);
    return std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start);
}

} // namespace

class SoundsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void beepLastsExactlyItsDurationWithoutASoundServer_data();
    void beepLastsExactlyItsDurationWithoutASoundServer();
    void beepAgainstAServerThatNeverAnswersStillEndsOnTime();
    void eventSoundsAndSoundFilesReturnAtOnce();
    void eventSoundsReturnAtOnceWhenTheServerNeverAnswers();
};

void SoundsTest::initTestCase() {
    // No sound server, whatever this machine runs; canberra must not reach the sound card by another way.
    qputenv("PULSE_SERVER", "unix:/nonexistent/orvantel/native");
    qputenv("CANBERRA_DRIVER", "pulse");
}

void SoundsTest::beepLastsExactlyItsDurationWithoutASoundServer_data() {
    QTest::addColumn<int>("frequency");
    QTest::addColumn<int>("duration");
    QTest::addColumn<int>("expected");
    QTest::newRow("0 ms") << 120 << 0 << 0;
    QTest::newRow("1 ms") << 120 << 1 << 1;
    QTest::newRow("300 ms") << 120 << 300 << 300;
    QTest::newRow("negative duration returns at once") << 120 << -5 << 0;
    QTest::newRow("inaudible frequency still takes its time") << 10 << 300 << 300;
}

void SoundsTest::beepLastsExactlyItsDurationWithoutASoundServer() {
    QFETCH(int, frequency);
    QFETCH(int, duration);
    QFETCH(int, expected);
    const auto took = TimeOfBeep(frequency, duration);
    QVERIFY2(took >= std::chrono::milliseconds(expected), "Beep returned early");
    QVERIFY2(took <= std::chrono::milliseconds(expected) + kBeepMargin, "Beep returned late");
}

void SoundsTest::beepAgainstAServerThatNeverAnswersStillEndsOnTime() {
    SilentServer server;
    QVERIFY(!server.Address().isEmpty());
    const QByteArray before = qgetenv("PULSE_SERVER");
    qputenv("PULSE_SERVER", server.Address());
    const auto took = TimeOfBeep(120, 300);
    qputenv("PULSE_SERVER", before);
    QVERIFY2(took >= std::chrono::milliseconds(300), "Beep returned early");
    QVERIFY2(took <= std::chrono::milliseconds(300) + kBeepMargin, "Beep waited for the server");
}

void SoundsTest::eventSoundsAndSoundFilesReturnAtOnce() {
    QTemporaryDir dir;
    QElapsedTimer clock;
    clock.start();
    platform::MessageBeep(platform::EventSound::Warning);
    platform::MessageBeep(platform::EventSound::Bell);
    platform::PlaySoundFileAsync(dir.filePath("help/seikai.wav")); // no such file
    platform::PlaySoundFileAsync(QString());
    QVERIFY(clock.elapsed() < kPromptMs);

    clock.restart();
    for (int i = 0; i < 100; ++i) {
        platform::MessageBeep(platform::EventSound::Bell);
    }
    QVERIFY2(clock.elapsed() < kPromptMs, "a burst of sounds held up the caller");
    QTest::qWait(300); // lets the fallbacks to the display's bell arrive and run
}

// Runs last: the sound worker may stay stuck in the server from here on, and the program must still
// end promptly.
void SoundsTest::eventSoundsReturnAtOnceWhenTheServerNeverAnswers() {
    SilentServer server;
    QVERIFY(!server.Address().isEmpty());
    qputenv("PULSE_SERVER", server.Address());
    QTest::qWait(100); // the worker has settled the requests of earlier tests
    QElapsedTimer clock;
    clock.start();
    for (int i = 0; i < 20; ++i) {
        platform::MessageBeep(platform::EventSound::Warning);
        platform::PlaySoundFileAsync(QStringLiteral("/nonexistent/seikai.wav"));
    }
    QVERIFY(clock.elapsed() < kPromptMs);
    QTest::qWait(200);
}

QTEST_MAIN(SoundsTest)
#include "SoundsTest.moc"
