// Whole trials played on the real window with mouse clicks and its real timers: Start, the countdown,
// the numbers and their display time, blue finds, red misses, the afterimage, the score and the
// automatic next trial; and the end of the game, whose message box leaves the timers running.
// The numbers are found from what the panels show, as a player finds them.
// The window keeps its settings file beside this test's executable, in a folder of its own; without
// one it opens with N = 3, a display time of 0.5 s, counting from 1, the afterimage and the no-miss
// option ticked and the guide sounds off.

#include "ShownWindow.h"
#include "app/Startup.h"
#include "window/GuardedApplication.h"
#include "window/PanelWidget.h"
#include "window/Unit1.h"
#include "window/platform/Timer.h"

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {

const QColor kWhite(255, 255, 255);
const QColor kBlack(0, 0, 0);
const QColor kBlue(0, 0, 255);
const QColor kRed(255, 0, 0);
const QColor kPaleYellow(255, 255, 153);

const QString kGameOver = QStringLiteral("終了です！\nご苦労様でした");

std::vector<window::PanelWidget*> BoardPanels(const TForm1& form) {
    std::vector<window::PanelWidget*> panels;
    for (int index = 0; index < 25; ++index) {
        panels.push_back(
            form.pnParent->findChild<window::PanelWidget*>(QStringLiteral("Panel%1").arg(index)));
    }
    return panels;
}

// The numbers on the board, each with the panel that shows it.
std::map<int, window::PanelWidget*> ShownNumbers(const TForm1& form) {
    std::map<int, window::PanelWidget*> shown;
    for (window::PanelWidget* panel : BoardPanels(form)) {
        if (!panel->Caption().isEmpty()) {
            shown[panel->Caption().toInt()] = panel;
        }
    }
    return shown;
}

bool IsClearedForATrial(const TForm1& form) {
    for (const window::PanelWidget* panel : BoardPanels(form)) {
        if (panel->Color() != kWhite || panel->FontColor() != kBlack || !panel->Caption().isEmpty()) {
            return false;
        }
    }
    return true;
}

struct PanelLook {
    QColor colour;
    QColor fontColour;
    QString caption;
    bool operator==(const PanelLook&) const = default;
};

PanelLook LookOf(const window::PanelWidget* panel) {
    return {panel->Color(), panel->FontColor(), panel->Caption()};
}

std::vector<PanelLook> BoardLook(const TForm1& form) {
    std::vector<PanelLook> look;
    for (const window::PanelWidget* panel : BoardPanels(form)) {
        look.push_back(LookOf(panel));
    }
    return look;
}

// How QCOMPARE names a look when it differs.
char* toString(const PanelLook& look) {
    const QString text = QStringLiteral("%1 on %2, text %3")
                             .arg(look.caption.isEmpty() ? QStringLiteral("\"\"") : look.caption,
                                  look.colour.name(), look.fontColour.name());
    return qstrdup(text.toUtf8().constData());
}

// Runs the event loop until `holds` is true and returns the milliseconds on `clock` at which it was
// seen to hold (never before it did), or -1 when `limitMs` on the clock passed first.
qint64 WaitUntil(const QElapsedTimer& clock, qint64 limitMs, const std::function<bool()>& holds) {
    for (;;) {
        if (holds()) {
            return clock.elapsed();
        }
        if (clock.elapsed() > limitMs) {
            return -1;
        }
        QTest::qWait(2);
    }
}

bool HoldsANumber(const window::PanelWidget* panel, const std::map<int, window::PanelWidget*>& numbers) {
    return std::any_of(numbers.begin(), numbers.end(),
                       [&](const auto& entry) { return entry.second == panel; });
}

window::PanelWidget* FirstPanelWithout(const TForm1& form,
                                       const std::map<int, window::PanelWidget*>& numbers) {
    for (window::PanelWidget* panel : BoardPanels(form)) {
        if (!HoldsANumber(panel, numbers)) {
            return panel;
        }
    }
    return nullptr;
}

// Watches the message boxes the window opens, keeps each one's text and modality, and closes them,
// the newest first, once `wanted` are open together (or after `patienceMs`, so that a missing box
// fails the test instead of hanging it). `whileFirstOpen` runs once while the first box is open, on
// a timer of its own, so that a box opening inside it cannot stop this watcher.
class StackedBoxCloser : public QObject {
public:
    StackedBoxCloser(int wanted, int patienceMs, std::function<void()> whileFirstOpen)
        : wanted_(wanted)
        , patienceMs_(patienceMs)
        , whileFirstOpen_(std::move(whileFirstOpen)) {
        connect(&poll_, &QTimer::timeout, this, &StackedBoxCloser::Look);
        poll_.start(5);
    }

    QStringList texts;
    std::vector<Qt::WindowModality> modalities;
    int mostOpenAtOnce = 0;

private:
    void Look() {
        QList<QMessageBox*> open;
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* box = qobject_cast<QMessageBox*>(widget);
            if (box != nullptr && box->isVisible()) {
                open.append(box);
            }
        }
        for (QMessageBox* box : open) {
            if (!Seen(box)) {
                seen_.append(box);
                texts.append(box->text());
                modalities.push_back(box->windowModality());
            }
        }
        mostOpenAtOnce = std::max(mostOpenAtOnce, static_cast<int>(open.size()));
        if (open.isEmpty()) {
            return;
        }
        if (!firstSeen_.isValid()) {
            firstSeen_.start();
            if (whileFirstOpen_) {
                QTimer::singleShot(0, this, whileFirstOpen_);
            }
        }
        closing_ = closing_ || static_cast<int>(open.size()) >= wanted_ || firstSeen_.elapsed() > patienceMs_;
        if (closing_) {
            if (auto* newest = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                newest->done(QMessageBox::Ok);
            }
        }
    }

    bool Seen(const QMessageBox* box) const {
        for (const QPointer<QMessageBox>& known : seen_) {
            if (known == box) {
                return true;
            }
        }
        return false;
    }

    int wanted_;
    int patienceMs_;
    std::function<void()> whileFirstOpen_;
    QTimer poll_;
    QElapsedTimer firstSeen_;
    QList<QPointer<QMessageBox>> seen_;
    bool closing_ = false;
};

// A click that comes the way a real one does, through the window, so that a modal box can refuse it.
void ClickThroughTheWindow(TForm1& form, QWidget* target) {
    QTest::mouseClick(form.windowHandle(), Qt::LeftButton, {}, target->mapTo(&form, target->rect().center()));
}

} // namespace

class TrialPlayTest : public QObject {
    Q_OBJECT

private slots:
    void init() { QFile::remove(SettingsPath()); }
    void cleanup() { QFile::remove(SettingsPath()); }

    void cleanTrialShowsNumbersThenAfterimageScoresEachFindAndStartsTheNextTrial();
    void missesTurnRedAndAfterAMissFindsShowButNeitherScoreNorWin();
    void gameOverMessageIsModalAndALimitTimeOutOpensASecondOneBehindIt();
};

void TrialPlayTest::cleanTrialShowsNumbersThenAfterimageScoresEachFindAndStartsTheNextTrial() {
    auto form = ShownWindow();
    QVERIFY(form);

    QElapsedTimer sinceStart;
    sinceStart.start();
    QTest::mouseClick(form->cmdStart, Qt::LeftButton);
    QVERIFY(WaitUntil(sinceStart, 1000, [&] { return form->ProgressBar1->isVisible(); }) >= 0);

    // Ten countdown steps of 200 ms, and the eleventh tick deals.
    const qint64 shownAt = WaitUntil(sinceStart, 4000, [&] { return !ShownNumbers(*form).empty(); });
    QVERIFY2(shownAt >= 2000, qPrintable(QStringLiteral("numbers shown after %1 ms").arg(shownAt)));
    QVERIFY2(shownAt <= 2400, qPrintable(QStringLiteral("numbers shown after %1 ms").arg(shownAt)));
    const auto numbers = ShownNumbers(*form);
    QCOMPARE(numbers.size(), std::size_t{3});
    for (int number = 1; number <= 3; ++number) {
        QVERIFY(numbers.count(number) == 1);
        QCOMPARE(LookOf(numbers.at(number)), (PanelLook{kWhite, kBlack, QString::number(number)}));
    }
    QVERIFY(!form->ProgressBar1->isVisible());
    QCOMPARE(form->ProgressBar2->value(), 0);

    // The display time, 0.5 s, runs from the deal, which came at least 2.2 s after Start.
    const qint64 hiddenAt =
        WaitUntil(sinceStart, shownAt + 2000, [&] { return ShownNumbers(*form).empty(); });
    QVERIFY2(hiddenAt >= 2690, qPrintable(QStringLiteral("numbers hidden after %1 ms").arg(hiddenAt)));
    for (window::PanelWidget* panel : BoardPanels(*form)) {
        const bool heldNumber = HoldsANumber(panel, numbers);
        QCOMPARE(LookOf(panel), (PanelLook{heldNumber ? kPaleYellow : kWhite, kBlack, QString()}));
    }

    // N = 3, 0.5 s, afterimage ticked: 6 points a find.
    for (int number = 1; number <= 3; ++number) {
        QTest::mouseClick(numbers.at(number), Qt::LeftButton);
        QCOMPARE(LookOf(numbers.at(number)), (PanelLook{kPaleYellow, kBlue, QString::number(number)}));
        QCOMPARE(form->lblTotalScore->text(), QString::number(6 * number));
    }

    // The won trial stays on the board for 700 ms; then the next one clears it and counts down.
    QElapsedTimer sinceWin;
    sinceWin.start();
    const qint64 clearedAt = WaitUntil(sinceWin, 2000, [&] { return IsClearedForATrial(*form); });
    QVERIFY2(clearedAt >= 690, qPrintable(QStringLiteral("cleared after %1 ms").arg(clearedAt)));
    QVERIFY2(clearedAt <= 1100, qPrintable(QStringLiteral("cleared after %1 ms").arg(clearedAt)));
    QVERIFY(WaitUntil(sinceWin, clearedAt + 1000, [&] { return form->ProgressBar1->isVisible(); }) >= 0);
    QCOMPARE(form->lblTotalScore->text(), QStringLiteral("18"));
}

void TrialPlayTest::missesTurnRedAndAfterAMissFindsShowButNeitherScoreNorWin() {
    auto form = ShownWindow();
    QVERIFY(form);
    form->chkNoMiss->setChecked(false);
    form->cmbLookTime->setEditText(QStringLiteral("1.0")); // time to click while the numbers show

    QElapsedTimer sinceStart;
    sinceStart.start();
    QTest::mouseClick(form->cmdStart, Qt::LeftButton);
    QVERIFY(WaitUntil(sinceStart, 4000, [&] { return !ShownNumbers(*form).empty(); }) >= 0);
    const auto numbers = ShownNumbers(*form);
    QCOMPARE(numbers.size(), std::size_t{3});
    window::PanelWidget* empty = FirstPanelWithout(*form, numbers);
    QVERIFY(empty);

    // Misses while the numbers show: the panels turn red and keep what they show.
    QTest::mouseClick(empty, Qt::LeftButton);
    QCOMPARE(LookOf(empty), (PanelLook{kRed, kBlack, QString()}));
    QTest::mouseClick(numbers.at(2), Qt::LeftButton);
    QCOMPARE(LookOf(numbers.at(2)), (PanelLook{kRed, kBlack, QStringLiteral("2")}));

    // When they vanish, the afterimage covers every panel that held a number, red or not.
    QVERIFY(WaitUntil(sinceStart, 6000, [&] { return ShownNumbers(*form).empty(); }) >= 0);
    for (window::PanelWidget* panel : BoardPanels(*form)) {
        const bool heldNumber = HoldsANumber(panel, numbers);
        QCOMPARE(LookOf(panel), (PanelLook{heldNumber       ? kPaleYellow
                                           : panel == empty ? kRed
                                                            : kWhite,
                                           kBlack, QString()}));
    }

    // After a miss the finds show in blue but earn nothing; a found number clicked again is a miss.
    QTest::mouseClick(numbers.at(1), Qt::LeftButton);
    QCOMPARE(LookOf(numbers.at(1)), (PanelLook{kPaleYellow, kBlue, QStringLiteral("1")}));
    QTest::mouseClick(numbers.at(1), Qt::LeftButton);
    QCOMPARE(LookOf(numbers.at(1)), (PanelLook{kRed, kBlue, QStringLiteral("1")}));
    QTest::mouseClick(numbers.at(2), Qt::LeftButton);
    QCOMPARE(LookOf(numbers.at(2)), (PanelLook{kPaleYellow, kBlue, QStringLiteral("2")}));
    QTest::mouseClick(numbers.at(3), Qt::LeftButton);
    QCOMPARE(LookOf(numbers.at(3)), (PanelLook{kPaleYellow, kBlue, QStringLiteral("3")}));
    QCOMPARE(form->lblTotalScore->text(), QStringLiteral(" "));

    // Finding the last number after a miss wins nothing: no next trial comes.
    const std::vector<PanelLook> answered = BoardLook(*form);
    QTest::qWait(900);
    QVERIFY(BoardLook(*form) == answered);
    QVERIFY(!form->ProgressBar1->isVisible());

    // With the no-miss option ticked, a miss starts the next trial 700 ms later.
    form->chkNoMiss->setChecked(true);
    const auto panels = BoardPanels(*form);
    const auto whitePanel = std::find_if(panels.begin(), panels.end(), [](const window::PanelWidget* panel) {
        return panel->Color() == kWhite;
    });
    QVERIFY(whitePanel != panels.end());
    window::PanelWidget* white = *whitePanel;
    QElapsedTimer sinceMiss;
    sinceMiss.start();
    QTest::mouseClick(white, Qt::LeftButton);
    QCOMPARE(LookOf(white), (PanelLook{kRed, kBlack, QString()}));
    const qint64 clearedAt = WaitUntil(sinceMiss, 2000, [&] { return IsClearedForATrial(*form); });
    QVERIFY2(clearedAt >= 690, qPrintable(QStringLiteral("cleared after %1 ms").arg(clearedAt)));
    QVERIFY2(clearedAt <= 1100, qPrintable(QStringLiteral("cleared after %1 ms").arg(clearedAt)));
    QVERIFY(WaitUntil(sinceMiss, clearedAt + 1000, [&] { return form->ProgressBar1->isVisible(); }) >= 0);
}

// The game clock's 600 ticks, the countdown and the limit clock's first 24 ticks are driven through
// the timers' own signals; the limit clock's last two ticks come from the running timer.
void TrialPlayTest::gameOverMessageIsModalAndALimitTimeOutOpensASecondOneBehindIt() {
    auto form = ShownWindow();
    QVERIFY(form);
    form->chkNoMiss->setChecked(false); // a miss must not start anything of its own here

    QTest::mouseClick(form->cmdStart, Qt::LeftButton);
    QVERIFY(form->tmrEndTimer->Enabled());
    for (int tick = 0; tick < 11; ++tick) {
        emit form->tmrStartCount->Tick();
    }
    const auto numbers = ShownNumbers(*form);
    QCOMPARE(numbers.size(), std::size_t{3});
    QVERIFY(form->tmrLimit->Enabled());
    emit form->tmrClearWhite->Tick();
    QVERIFY(ShownNumbers(*form).empty());
    for (int tick = 0; tick < 600; ++tick) {
        emit form->tmrEndTimer->Tick();
    }
    for (int tick = 0; tick < 24; ++tick) {
        emit form->tmrLimit->Tick();
    }
    QCOMPARE(form->ProgressBar2->value(), 24);

    // A click through the window reaches the board while no box is open.
    const auto panels = BoardPanels(*form);
    window::PanelWidget* missed = FirstPanelWithout(*form, numbers);
    QVERIFY(missed != panels[24]);
    ClickThroughTheWindow(*form, missed);
    QCOMPARE(missed->Color(), kRed);

    std::vector<PanelLook> beforeBlockedClick;
    std::vector<PanelLook> afterBlockedClick;
    StackedBoxCloser closer(2, 5000, [&] {
        beforeBlockedClick = BoardLook(*form);
        ClickThroughTheWindow(*form, panels[24]);
        afterBlockedClick = BoardLook(*form);
    });
    const std::vector<PanelLook> gameOverBoard = BoardLook(*form);
    QTest::mouseClick(form->cmdStart, Qt::LeftButton); // returns when both boxes are closed

    QCOMPARE(closer.texts, QStringList({kGameOver, kGameOver}));
    QCOMPARE(closer.mostOpenAtOnce, 2);
    for (Qt::WindowModality modality : closer.modalities) {
        QCOMPARE(modality, Qt::ApplicationModal);
    }
    QVERIFY(!beforeBlockedClick.empty());
    QVERIFY(afterBlockedClick == beforeBlockedClick);

    // The time-out ran while the first box was open: its text, its limit clock off and full, and a
    // Start that only showed the message, the board untouched.
    QCOMPARE(form->lblLimit->text(), QStringLiteral("時間切れ！"));
    QVERIFY(!form->tmrLimit->Enabled());
    QCOMPARE(form->ProgressBar2->value(), 25);
    QVERIFY(BoardLook(*form) == gameOverBoard);
    QVERIFY(!form->ProgressBar1->isVisible());
}

int main(int argc, char** argv) {
    app::UseDevicePixels();
    window::GuardedApplication application(argc, argv);
    app::DescribeApplication(application);
    TrialPlayTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "TrialPlayTest.moc"
